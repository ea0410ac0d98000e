// The Finvoice batch of the shipped demo company: every message it writes
// is valid against the shipped schema, and the payment status of each
// follows the demo's payments.

#include "finvoice_fixture.h"

#include "invoicing/einvoice/finvoice_check.h"
#include "banking/finvoice_encoding.h"
#include "invoicing/einvoice/finvoice_split.h"
#include "invoicing/einvoice/finvoice_writer.h"
#include "platform/db/database_file.h"

#include <QFile>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;
using namespace kx::invoicing;
using namespace kx::banking;

namespace {

// Keeps the settings, folders and clock of FinvoiceCompany and swaps only the database underneath
// for a copy of the demo, so the shipped file itself is not written to.
class DemoFinvoice : public kx::test::FinvoiceCompany {
  protected:
    void SetUp() override {
        FinvoiceCompany::SetUp();
        // The database made by the base SetUp has to be closed before its file is removed and
        // replaced.
        db.close();
        const QString demo =
            kx::test::dataPath(u"demo/LASKU_demo"_s + kx::platform::db::databaseExtension());
        // QFile::copy() does not overwrite an existing file and would return false.
        QFile::remove(dbPath);
        ASSERT_TRUE(QFile::copy(demo, dbPath));
        // The copy takes over the source's permissions, so a read-only demo file would give a
        // database that cannot be written.
        QFile(dbPath).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db = kx::platform::db::Database::open(dbPath);
    }
};

TEST_F(DemoFinvoice, EveryMessageIsValidAndCarriesTheLedgersPaymentStatus) {
    const FinvoiceResult result = MuodostaFinvoice(db, kx::test::quietFinvoiceRequest());
    ASSERT_FALSE(result.filePath.isEmpty()) << result.messages.toStdString();
    const QStringList messages =
        finvoiceMessages(singleByteText(kx::test::readFileBytes(result.filePath)));
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(messages.isEmpty());
    static const QRegularExpression status(u"<PaymentStatusCode>([A-Z]+)</PaymentStatusCode>"_s);
    static const QRegularExpression number(u"<InvoiceNumber>([0-9]+)</InvoiceNumber>"_s);
    for (const QString& message : messages) {
        // Empty text means no schema problem. The messages come without their header, so it is put
        // back before the check.
        EXPECT_EQ(schemaProblems(singleByteBytes(finvoiceDocumentHeader() + message)), QString())
            << message.toStdString();
        const QString invoice = number.match(message).captured(1);
        kx::platform::db::Recordset rs =
            db.openRecordset(u"SELECT Yht_mk, Maksamatta FROM Laskut WHERE Laskunro = ?"_s,
                             kx::platform::db::RecordsetType::Snapshot,
                             {static_cast<std::int64_t>(invoice.toLongLong())});
        ASSERT_FALSE(rs.eof()) << invoice.toStdString();
        const kx::platform::Money total = rs.value(0).toMoney();
        const kx::platform::Money open = rs.value(1).toMoney();
        // Zero is tested first, so an invoice with a zero total counts as PAID. For a total of
        // 124,00: 124,00 open is NOTPAID, 24,00 open is PARTLYPAID.
        const QString expected = open.isZero()   ? u"PAID"_s
                                 : open == total ? u"NOTPAID"_s
                                                 : u"PARTLYPAID"_s;
        EXPECT_EQ(status.match(message).captured(1), expected) << invoice.toStdString();
    }
}

}  // namespace
