// The English invoicing demo company keeps the rules its data must: every
// invoice agrees with its rows, payments and exchange rate, every customer's
// language has its words, and the references, business ID and account pass
// their checks.

#include "common/test_support.h"
#include "core/hetu_ytunnus.h"
#include "core/iban.h"
#include "core/viite.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"

#include <gtest/gtest.h>
#include <QMap>
#include <QSet>

using kx::platform::Money;
using kx::platform::Rounding;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace {

class EnglishDemoCompany : public ::testing::Test {
  protected:
    void SetUp() override {
        db_ = Database::open(
            kx::test::dataPath("demo/INVOI_demo" + kx::platform::db::databaseExtension()),
            {.readOnly = true});
    }
    Recordset rows(const QString& sql) { return db_.openRecordset(sql, RecordsetType::Snapshot); }
    QMap<int, Money> sums(const QString& table, const QString& column) {
        QMap<int, Money> out;
        for (Recordset rs = rows("SELECT * FROM " + table); !rs.eof(); rs.moveNext())
            out[static_cast<int>(rs.value("invoice_id").toInt())] += rs.value(column).toMoney();
        return out;
    }
    Database db_;
};

}  // namespace

TEST_F(EnglishDemoCompany, EveryInvoiceAgreesWithItsRowsPaymentsAndRate) {
    const QMap<int, Money> net = sums("invoice_rows", "total_excl_vat");
    const QMap<int, Money> vat = sums("invoice_rows", "vat");
    const QMap<int, Money> total = sums("invoice_rows", "total_incl_vat");
    const QMap<int, Money> paid = sums("payments", "payment");
    int invoices = 0, fullyPaid = 0, partPaid = 0, unpaid = 0, late = 0;
    QSet<QString> currencies;
    for (Recordset rs = rows("SELECT * FROM invoices"); !rs.eof(); rs.moveNext(), ++invoices) {
        const int no = static_cast<int>(rs.value("invoice_id").toInt());
        SCOPED_TRACE(no);
        const Money sum = rs.value("total_incl_vat").toMoney();
        EXPECT_EQ(rs.value("total_excl_vat").toMoney(), net.value(no));
        EXPECT_EQ(rs.value("vat").toMoney(), vat.value(no));
        EXPECT_EQ(sum, total.value(no));
        EXPECT_EQ(rs.value("payments_total").toMoney(), paid.value(no));
        EXPECT_EQ(rs.value("unpaid").toMoney(), sum - paid.value(no));
        EXPECT_EQ(rs.value("currency_value").toMoney(),
                  sum.multipliedBy(rs.value("currency_rate").toMoney(), Rounding::HalfEven)
                      .rounded(2, Rounding::HalfEven));
        EXPECT_TRUE(kx::core::ViiteOk(rs.value("bank_reference").toText()));
        EXPECT_EQ(rs.value("due_date").toDate(),
                  rs.value("date").toDate().addDays(rs.value("payment_terms").toText().toInt()));
        currencies << rs.value("currency_code").toText();
        if (paid.value(no) == Money())
            ++unpaid;
        else if (paid.value(no) == sum)
            ++fullyPaid;
        else
            ++partPaid;
    }
    for (Recordset rs = rows("SELECT p.[date], i.due_date FROM payments p INNER JOIN invoices i ON "
                             "p.invoice_id = i.invoice_id");
         !rs.eof(); rs.moveNext())
        if (rs.value(0).toDate() > rs.value(1).toDate()) ++late;
    EXPECT_GE(invoices, 12);
    EXPECT_GT(fullyPaid, 0);
    EXPECT_GT(partPaid, 0);
    EXPECT_GT(unpaid, 0);
    EXPECT_GE(late, 2);
    EXPECT_GE(currencies.size(), 4);
    QSet<QString> rates;
    for (Recordset rs = rows("SELECT vat_percent FROM invoice_rows"); !rs.eof(); rs.moveNext())
        rates << rs.value(0).toText();
    EXPECT_EQ(rates, (QSet<QString>{"25.5", "14", "10", "0"}));
}

TEST_F(EnglishDemoCompany, EveryCustomerLanguageHasEveryWord) {
    QSet<QString> languages;
    for (Recordset rs = rows("SELECT language_code FROM customers"); !rs.eof(); rs.moveNext())
        languages << rs.value(0).toText();
    EXPECT_TRUE(languages.contains("SVE"));
    EXPECT_GE(languages.size(), 4);
    QSet<QString> dictionary;
    for (Recordset rs = rows("SELECT * FROM dictionary"); !rs.eof(); rs.moveNext()) {
        dictionary << rs.value("language_code").toText();
        for (int i = 0; i < rs.fieldCount(); ++i)
            EXPECT_FALSE(rs.value(i).toText().trimmed().isEmpty())
                << rs.value("language_code").toText().toStdString() << " " << i;
    }
    EXPECT_TRUE(dictionary.contains(languages)) << "a customer's language without its words";
}

TEST_F(EnglishDemoCompany, TheSellersIdsAndAccountPassTheirChecks) {
    Recordset company =
        rows("SELECT info_1, info_2, bank_account_1, bank_account_2, currency_code FROM company");
    ASSERT_FALSE(company.eof());
    EXPECT_TRUE(kx::core::YtunnusOk(company.value(0).toText().section(u' ', -1)));
    EXPECT_EQ(company.value(1).toText().section(u' ', -1), "FI07375462");
    EXPECT_TRUE(kx::core::IBANOk(company.value(2).toText()));
    EXPECT_EQ(company.value(3).toText(), "NDEAFIHH");
    EXPECT_EQ(company.value(4).toText(), "EUR");
    for (Recordset rs = rows("SELECT email FROM customers"); !rs.eof(); rs.moveNext())
        EXPECT_TRUE(rs.value(0).toText().endsWith(".invalid"))
            << rs.value(0).toText().toStdString();
    // Every invoice's currency has its rate in the rate list.
    EXPECT_TRUE(
        rows("SELECT * FROM invoices WHERE currency_code NOT IN (SELECT code FROM currencies)")
            .eof());
    EXPECT_TRUE(
        rows("SELECT * FROM delivery_addresses d WHERE NOT EXISTS (SELECT * FROM customers c "
             "WHERE c.customer_id = d.customer_id)")
            .eof());
}
