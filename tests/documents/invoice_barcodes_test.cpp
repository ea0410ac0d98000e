// The stored bank barcodes of sales invoices ask for what is still open on
// each invoice, the amount the giro of the invoice form prints.

#include "core/barcode_selection.h"
#include "documents/document_support.h"
#include "invoicing/delivery/postitus_run.h"
#include "platform/db/recordset.h"
#include "platform/report/barcode_symbol.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Value;
using kx::platform::db::Database;

namespace {

class InvoiceBarcodes : public ::testing::Test {
  protected:
    void SetUp() override {
        const QString path = folder_.file(u"Laskut001"_s + kx::platform::db::databaseExtension());
        ASSERT_TRUE(QFile::copy(kx::test::demoCompanyPath(u"LASKU"_s), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db_ = Database::open(path);
    }
    // The amount field of an invoice's stored barcode, as "euros,cents".
    QString storedAmount(int invoice) {
        kx::platform::db::Recordset rs = db_.openRecordset(
            u"SELECT Viivakoodi FROM Laskut WHERE Laskunro = ?"_s,
            kx::platform::db::RecordsetType::Snapshot, {Value(std::int64_t(invoice))});
        const auto digits = kx::platform::report::bankBarcodeDigits(rs.value(0).toText());
        if (!digits) return u"none"_s;
        return QString::number(digits->mid(17, 6).toInt()) + u","_s + digits->mid(23, 2);
    }
    // The routine's answer: the normalised condition, or "VIRHE".
    QString barcodes(QString criteria, const QList<Value>& parameters) {
        kx::core::LaskeViivakoodit(db_, criteria, parameters);
        return criteria;
    }
    kx::test::TempFolder folder_;
    Database db_;
};

// The barcode of a part-paid invoice used to ask for the invoice total, so a
// payer who scanned it paid the part already paid a second time.
TEST_F(InvoiceBarcodes, APartPaidInvoiceAsksForItsOpenAmount) {
    const QString condition = barcodes(
        u"WHERE Laskunro IN (?, ?, ?)"_s,
        {Value(std::int64_t(1002)), Value(std::int64_t(1003)), Value(std::int64_t(1005))});
    EXPECT_EQ(condition, u"WHERE LASKUNRO IN (?, ?, ?)"_s);
    EXPECT_EQ(storedAmount(1002), u"128,87"_s);  // 228,87 less 100,00 paid
    EXPECT_EQ(storedAmount(1003), u"207,01"_s);  // nothing paid
    EXPECT_EQ(storedAmount(1005), u"433,40"_s);  // two payments
    // The invoices outside the condition keep what they had.
    EXPECT_EQ(storedAmount(1008), u"none"_s);
}

TEST_F(InvoiceBarcodes, TheSendingRunStoresTheSameOpenAmount) {
    kx::invoicing::recomputeBarcodes(db_, {1008});
    EXPECT_EQ(storedAmount(1008), u"397,14"_s);  // 597,14 less 200,00 paid
}

TEST_F(InvoiceBarcodes, NoMatchingInvoiceAndACustomerConditionComputeNothing) {
    EXPECT_EQ(barcodes(u"Laskunro = ?"_s, {Value(std::int64_t(9))}),
              u"VIRHE"_s);
    EXPECT_EQ(barcodes(u"and Asiakk.Nimi = ?"_s, {Value(u"x"_s)}),
              u"AND ASIAKK.NIMI = ?"_s);
    EXPECT_EQ(storedAmount(1002), u"none"_s);
}

TEST(InvoiceBarcodeAmount, IsTheTotalLessWhatIsPaid) {
    using kx::platform::Money;
    EXPECT_EQ(
        kx::core::barcodeAmount(Value(Money::fromCents(22887)), Value(Money::fromUnits(100))),
        Money::fromCents(12887));
    // Nothing paid yet: a Null paid total counts as nothing.
    EXPECT_EQ(kx::core::barcodeAmount(Value(Money::fromUnits(50)), Value()),
              Money::fromUnits(50));
}

}  // namespace
