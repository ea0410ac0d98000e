#pragma once

// A purchase-ledger company for one test: the shipped demo company, or the
// empty template with the test's own rows, copied into a fresh working
// folder and made the current database; scripted prompts and Finnish
// regional settings.

#include "common/schema_check.h"
#include "common/screenshot.h"
#include "common/test_support.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"
#include "purchases/entry.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <QStringList>

namespace kx::test {

class PurchaseCompany : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        core::TyoKansio = folder.path();
    }
    void TearDown() override {
        db = platform::db::Database();
        core::resetContext();
        core::setUserLocale(std::nullopt);
    }

    // The shipped demo company, or (empty name) the empty template.
    void open(const QString& demo = QStringLiteral("OSTOT_demo")) {
        const QString source = demo.isEmpty()
                                   ? dataPath("templates/OSTOT" + platform::db::databaseExtension())
                                   : dataPath("demo/" + demo + platform::db::databaseExtension());
        path = folder.file("Ostot001" + platform::db::databaseExtension());
        ASSERT_TRUE(QFile::copy(source, path)) << source.toStdString();
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        core::TietokantaPolku = path;
        db = platform::db::Database::open(path);
    }
    void run(const QString& sql) { db.execute(sql); }

    // One column's values of a query, as text, in order.
    QStringList column(const QString& sql) {
        QStringList out;
        for (platform::db::Recordset rs =
                 db.openRecordset(sql, platform::db::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            out << rs.value(0).toText();
        return out;
    }
    qint64 count(const QString& table) {
        return column("SELECT COUNT(*) FROM " + table).value(0).toLongLong();
    }

    TempFolder folder;
    platform::ui::ScriptedPrompts prompts;
    platform::db::Database db;
    QString path;
};

// An empty purchase ledger with supplier 3 and its invoices 1 (100.00) and
// 2 (40.00), for typing payments.
class PaymentLedger : public PurchaseCompany {
  protected:
    void SetUp() override {
        PurchaseCompany::SetUp();
        open(QString());
        run(QStringLiteral("INSERT INTO OASIAKK (HAKUNRO, NIMI) VALUES (3, 'Toimittaja Oy')"));
        invoice(1, 100);
        invoice(2, 40);
    }
    void invoice(int nro, int total) {
        db.execute(QStringLiteral("INSERT INTO OSTOLASK (NRO, LASKUNRO, PAIVAYS, AS_NRO_HAK, LASKU_MK, "
                                  "MAKSUT_MK, MAKSAMATTA) VALUES (?, ?, ?, 3, ?, 0, ?)"),
                   {nro, QStringLiteral("L%1").arg(nro), QDate(2026, 5, 4),
                    platform::Money::fromUnits(total), platform::Money::fromUnits(total)});
    }
    // A payment row as typed into the grid.
    purchases::PaymentCells row(const QString& nro, const QString& date, const QString& account,
                                const QString& voucher, const QString& amount) {
        purchases::PaymentCells r;
        r[purchases::kPayInvoice] = nro;
        r[purchases::kPayDate] = date;
        r[purchases::kPayAccount] = account;
        r[purchases::kPayVoucher] = voucher;
        r[purchases::kPayText] = QStringLiteral("maksu");
        r[purchases::kPayAmount] = amount;
        return r;
    }
    // "paid/unpaid" of the invoice; fails the test when MAKSUT_MK is not the
    // sum of its payments or MAKSAMATTA not the rest of its total.
    QString sums(int nro) {
        using platform::Money;
        const QString where = QStringLiteral(" FROM OSTOLASK WHERE NRO = %1").arg(nro);
        const Money paid = Money::parse(column("SELECT MAKSUT_MK" + where).value(0)).value_or(Money());
        const Money open = Money::parse(column("SELECT MAKSAMATTA" + where).value(0)).value_or(Money());
        const Money total = Money::parse(column("SELECT LASKU_MK" + where).value(0)).value_or(Money());
        Money payments;
        for (const QString& m :
             column(QStringLiteral("SELECT MAKSUT_MK FROM OMAKSUT WHERE LASKU_NRO = %1").arg(nro)))
            payments += Money::parse(m).value_or(Money());
        EXPECT_EQ(paid, payments) << nro;
        EXPECT_EQ(open, total - paid) << nro;
        return paid.toText(2) + u'/' + open.toText(2);
    }
};

}  // namespace kx::test
