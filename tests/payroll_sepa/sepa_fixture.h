#pragma once

// A payroll company with the bank data of a salary payment run: the company
// row's address and bank, and pays of a date with their earners, in a fresh
// working folder made the current database, under Finnish regional settings
// and scripted prompts.

#include "common/schema_check.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "payroll/payroll_fixture.h"
#include "platform/ui/prompt.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSet>

namespace kx::test {

class SalaryRun : public PayrollCompany {
  protected:
    void SetUp() override {
        PayrollCompany::SetUp();
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        core::TyoKansio = folder.path();
        core::TietokantaPolku = path;
        run("UPDATE Yhtio SET YhtionLahiosoite = 'Tehtaankatu 1 & 2', YhtionPostitmp = '00140 "
            "HELSINKI', LYTunnus = '1234567-8', Pankkitili = 'FI21 1234 5600 0007 85', BIC = "
            "'NDEAFIHH'");
    }
    void TearDown() override {
        PayrollCompany::TearDown();
        core::resetContext();
        core::setUserLocale(std::nullopt);
    }
    // A pay of the earner on the date; the earner row is made on first use.
    void salary(int id, const QString& name, const QString& date, int batch, const QString& amount,
                const QString& bank, const QString& account) {
        if (!earners.contains(id))
            db.execute("INSERT INTO Palkansaajat (HenkiloId, Nimi, Sotu, Lahiosoite, Posti) VALUES "
                       "(?, ?, '010190-123F', 'Kotikatu 3', '00100 HELSINKI')",
                       {platform::Value(id), platform::Value(name)});
        earners.insert(id);
        db.execute("INSERT INTO Palkat (HenkiloId, Nimi, Maksupv, Kuukausi, Ajalta, Maksetaan, "
                   "Pankki, TiliNro) VALUES (?, ?, ?, ?, 'maaliskuu 2024', ?, ?, ?)",
                   {platform::Value(id), platform::Value(name),
                    platform::Value(QDate::fromString(date, "d.M.yyyy")), platform::Value(batch),
                    platform::Value(eur(amount.toLatin1().constData())), platform::Value(bank),
                    platform::Value(account)});
    }
    // The one value of a query, as text.
    QString scalar(const QString& sql) {
        return db.openRecordset(sql, platform::db::RecordsetType::Snapshot).value(0).toText();
    }
    // The fixed clock of the runs: 28.3.2024 at 14.05.06.78.
    static QDateTime clock() { return QDateTime(QDate(2024, 3, 28), QTime(14, 5, 6, 780)); }

    platform::ui::ScriptedPrompts prompts;
    QSet<int> earners;
};

}  // namespace kx::test
