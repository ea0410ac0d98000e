#pragma once

// A payroll company for the pay import tests, with one-value queries.

#include "core/context.h"
#include "core/locale_settings.h"
#include "payroll/payroll_fixture.h"

#include <QLocale>

namespace kx::test {

class ImportCompany : public PayrollCompany {
  protected:
    // The first value of a query as text; "<none>" without a row.
    QString text(const QString& sql) {
        platform::db::Recordset rs = db.openRecordset(sql, platform::db::RecordsetType::Snapshot);
        return rs.eof() ? QStringLiteral("<none>") : rs.text(0);
    }
    int count(const QString& sql) { return text(sql).toInt(); }
    // The first column of every row of a query, as texts.
    QStringList texts(const QString& sql) {
        platform::db::Recordset rs = db.openRecordset(sql, platform::db::RecordsetType::Snapshot);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) out << rs.text(0);
        return out;
    }
};

// The same company as the payroll program's own, for the import windows:
// its folder, program kind and database, Finnish number formats.
class ImportWindowCompany : public ImportCompany {
  protected:
    void SetUp() override {
        ImportCompany::SetUp();
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        core::TyoKansio = folder.path();
        core::OhjelmaKoodi = QStringLiteral("PALKA");
        core::TietokantaPolku = path;
        core::IkkunaTiedosto = folder.file(QStringLiteral("kx4700_test.wnd"));
    }
    void TearDown() override {
        core::setUserLocale(std::nullopt);
        core::TyoKansio.clear();
        core::OhjelmaKoodi.clear();
        core::TietokantaPolku.clear();
        core::IkkunaTiedosto.clear();
        ImportCompany::TearDown();
    }
};

}  // namespace kx::test
