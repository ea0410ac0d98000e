// The Finvoice writer on the test company: the batch file, its messages
// against the shipped schema, the golden batch, and the run's results.

#include "finvoice_fixture.h"

#include "banking/finvoice_encoding.h"
#include "core/context.h"
#include "invoicing/einvoice/finvoice_check.h"
#include "invoicing/einvoice/finvoice_split.h"
#include "invoicing/einvoice/finvoice_writer.h"
#include "invoicing/einvoice/schema_lengths.h"
#include "platform/db/recordset.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;
using namespace kx::invoicing;
using namespace kx::banking;
namespace answer = kx::platform::ui::answer;

namespace {

FinvoiceRequest quietRequest() { return kx::test::quietFinvoiceRequest(); }

QString batchText(const QString& path) { return singleByteText(kx::test::readFileBytes(path)); }

}  // namespace

class FinvoiceWriter : public kx::test::FinvoiceCompany {};

TEST_F(FinvoiceWriter, WritesTheDaysBatchOfTheEInvoicingCustomersInNumberOrder) {
    const FinvoiceResult result = MuodostaFinvoice(db, quietRequest());
    EXPECT_EQ(result.filePath, folder.file(u"finvoice20240321.xml"_s));
    EXPECT_EQ(result.writtenFile, result.filePath);
    // 1006 has no date, 1007 a zero total, 1008 a paper-invoice customer.
    EXPECT_EQ(result.writtenNumbers(), (QList<qint64>{1001, 1002, 1003, 1004, 1005}));
    EXPECT_EQ(result.batchTotal.toText(2), u"311.25"_s);
    EXPECT_TRUE(result.result);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, u"Virhe!  Laskun päiväys puuttuu, lasku nro 1006"_s);
}

TEST_F(FinvoiceWriter, EveryMessageTheSplitterTakesOutIsValidAgainstTheShippedSchema) {
    const FinvoiceResult result = MuodostaFinvoice(db, quietRequest());
    const QStringList messages = finvoiceMessages(batchText(result.filePath));
    ASSERT_EQ(messages.size(), 5);
    for (const QString& message : messages) {
        const QByteArray document = singleByteBytes(finvoiceDocumentHeader() + message);
        EXPECT_EQ(schemaProblems(document), QString()) << message.toStdString();
    }
}

// The whole batch for a fixed clock, byte for byte. A change of the template or
// of the mapping shows here first; write the file anew with KX_UPDATE_GOLDEN=1
// and read the difference before committing it.
TEST_F(FinvoiceWriter, TheBatchForAFixedClockMatchesTheGoldenFile) {
    const FinvoiceResult result = MuodostaFinvoice(db, quietRequest());
    const QByteArray written = kx::test::readFileBytes(result.filePath);
    const QString golden = kx::test::fixturePath(u"finvoice/golden_batch.xml"_s);
    if (qEnvironmentVariableIsSet("KX_UPDATE_GOLDEN")) kx::test::writeFileBytes(golden, written);
    EXPECT_EQ(written, kx::test::readFileBytes(golden));
}

TEST_F(FinvoiceWriter, EachEnvelopeNamesSenderThenIntermediatorThenReceiverThenItsIntermediator) {
    const FinvoiceResult result = MuodostaFinvoice(db, quietRequest());
    const QString batch = batchText(result.filePath);
    static const QRegularExpression partyId(u"<eb:PartyId>([^<]*)</eb:PartyId>"_s);
    QStringList ids;
    for (auto it = partyId.globalMatch(batch); it.hasNext();) ids << it.next().captured(1);
    ASSERT_EQ(ids.size(), 20);
    const QStringList receivers{u"003715728600"_s, u"003723456713"_s, u"003715728600"_s,
                                u"FI0740010310007217"_s, u"003730124573"_s};
    const QStringList receiverBics{u"003723327487"_s, u"003723327487"_s, u"003723327487"_s,
                                   u"NDEAFIHH"_s, u"003723327487"_s};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ids[4 * i], u"FI2112345600000785"_s);
        EXPECT_EQ(ids[4 * i + 1], u"NDEAFIHH"_s);
        EXPECT_EQ(ids[4 * i + 2], receivers[i]);
        EXPECT_EQ(ids[4 * i + 3], receiverBics[i]);
    }
}

// The payment status used to say NOTPAID whatever the ledger held, and a
// 0 % row lost its VAT rate and amount with the empty elements.
TEST_F(FinvoiceWriter, PaymentStatusFollowsTheLedgerAndEveryRowStatesItsVat) {
    db.execute(u"UPDATE Laskut SET Maksut_mk = 20, Maksamatta = 42 WHERE Laskunro = 1004"_s);
    db.execute(u"UPDATE Laskut SET Maksut_mk = 248, Maksamatta = 0 WHERE Laskunro = 1005"_s);
    const FinvoiceResult result = MuodostaFinvoice(db, quietRequest());
    const QStringList messages = finvoiceMessages(batchText(result.filePath));
    ASSERT_EQ(messages.size(), 5);
    static const QRegularExpression status(u"<PaymentStatusCode>([A-Z]+)</PaymentStatusCode>"_s);
    QStringList statuses;
    for (const QString& message : messages) {
        statuses << status.match(message).captured(1);
        EXPECT_EQ(schemaProblems(singleByteBytes(finvoiceDocumentHeader() + message)), QString());
        EXPECT_EQ(message.count(u"<InvoiceRow>"_s), message.count(u"<RowVatRatePercent>"_s));
        EXPECT_EQ(message.count(u"<InvoiceRow>"_s), message.count(u"<RowVatAmount "_s));
    }
    // The credit note 1003 leaves the buyer nothing to pay.
    EXPECT_EQ(statuses,
              (QStringList{u"NOTPAID"_s, u"NOTPAID"_s, u"PAID"_s, u"PARTLYPAID"_s, u"PAID"_s}));
    EXPECT_TRUE(messages[1].contains(
        u"<RowVatRatePercent>0,00</RowVatRatePercent>\r\n<RowVatAmount AmountCurrencyIdentifier=\"EUR\">0,00</RowVatAmount>"_s));
}

TEST_F(FinvoiceWriter, ALongBillingSubjectIsCutToItsElementAndKeptWholeInTheFreeText) {
    // A 41-character subject used to go whole into EpiPaymentInstructionId
    // (35 at most), and the message failed the schema.
    const QString subject = u"Huoltosopimus 2027 kiinteistö Ratakatu 12"_s;
    ASSERT_EQ(subject.size(), 41);
    db.execute(u"UPDATE LASKUT SET LASKUTUSAIHE = ? WHERE LASKUNRO = 1001"_s, {subject});
    // The company's VAT text is no VAT number: the seller's tax code is the
    // VAT number its business ID 0737546-2 makes.
    db.execute(u"UPDATE Yhtio SET ALVTEKSTI = 'ALV 25,5 %'"_s);
    const FinvoiceResult result = MuodostaFinvoice(db, quietRequest());
    const QStringList messages = finvoiceMessages(batchText(result.filePath));
    ASSERT_EQ(messages.size(), 5);
    const QString& first = messages[0];
    EXPECT_EQ(schemaProblems(singleByteBytes(finvoiceDocumentHeader() + first)), QString());
    EXPECT_TRUE(first.contains(u"<EpiPaymentInstructionId>"_s + subject.left(35) +
                               u"</EpiPaymentInstructionId>"_s))
        << first.toStdString();
    EXPECT_TRUE(first.contains(QRegularExpression(u"<InvoiceFreeText>[^<]*"_s +
                                                  QRegularExpression::escape(subject))))
        << first.toStdString();
    for (const QString& message : messages) {
        EXPECT_TRUE(message.contains(
            u"<SellerOrganisationTaxCode>FI07375462</SellerOrganisationTaxCode>"_s));
        EXPECT_FALSE(message.contains(u"ALV 25,5 %"_s));
    }
}

TEST_F(FinvoiceWriter, ASchemaFaultIsToldInFinnishNamingTheField) {
    const FinvoiceResult result = MuodostaFinvoice(db, quietRequest());
    QString message = finvoiceMessages(batchText(result.filePath)).value(0);
    static const QRegularExpression instruction(
        u"<EpiPaymentInstructionId>[^<]*</EpiPaymentInstructionId>"_s);
    ASSERT_TRUE(message.contains(instruction)) << message.toStdString();
    message.replace(instruction, u"<EpiPaymentInstructionId>"_s + QString(41, u'x') +
                                     u"</EpiPaymentInstructionId>"_s);
    const QString problems = schemaProblems(singleByteBytes(finvoiceDocumentHeader() + message));
    EXPECT_TRUE(problems.startsWith(u"Kenttä EpiPaymentInstructionId (rivi "_s))
        << problems.toStdString();
    EXPECT_TRUE(problems.endsWith(u"teksti on 41 merkkiä, enintään 35 sallitaan."_s))
        << problems.toStdString();
}

TEST_F(FinvoiceWriter, EveryTextIsFittedToTheLengthItsElementAllows) {
    // A delivery name of 50 characters (the register takes 60) used to go
    // whole into DeliveryOrganisationName, which takes 35, and the message
    // failed the schema.
    const QString name = u"Alfa & Omega, keskusvarasto ja lähettämö Ylöjärvi"_s;
    ASSERT_EQ(name.size(), 49);
    db.execute(u"UPDATE Toimitusosoitteet SET Nimi = ? WHERE Asiakasnumero = 201"_s, {name});
    const FinvoiceResult result = MuodostaFinvoice(db, quietRequest());
    const QStringList messages = finvoiceMessages(batchText(result.filePath));
    ASSERT_EQ(messages.size(), 5);
    int delivered = 0;
    for (const QString& message : messages) {
        EXPECT_EQ(schemaProblems(singleByteBytes(finvoiceDocumentHeader() + message)), QString());
        if (!message.contains(u"<DeliveryOrganisationName>Alfa"_s)) continue;
        ++delivered;
        // The cut counts "&" as the one character it is.
        EXPECT_TRUE(message.contains(u"<DeliveryOrganisationName>Alfa &amp; Omega, "
                                     u"keskusvarasto ja lähe</DeliveryOrganisationName>"_s))
            << message.toStdString();
    }
    EXPECT_GT(delivered, 0);
    EXPECT_EQ(schemaLengthOf(u"EpiPaymentInstructionId"_s), 35);
    EXPECT_EQ(schemaLengthOf(u"InvoiceNumber"_s), 20);
    EXPECT_EQ(schemaLengthOf(u"EpiInstructedAmount"_s), 0);
}

// The fitting counted the two halves of a character beyond the basic plane
// (an emoji in a customer's name) as two characters: a text was cut between
// them and half a character went out, or a text that fitted was cut.
TEST(FinvoiceSchemaLengths, TheCutCountsCharactersNotTheirHalves) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    ASSERT_EQ(emoji.size(), 2);
    const auto element = [](const QString& text) {
        return u"<DeliveryOrganisationName>"_s + text + u"</DeliveryOrganisationName>"_s;
    };
    struct Case {
        QString given, expected;
    };
    const Case cases[] = {
        // 34 letters and the emoji are 35 characters: all of it stays.
        {QString(34, u'a') + emoji + u"xyz"_s, QString(34, u'a') + emoji},
        // The 35th character is the last letter; the emoji after it goes whole.
        {QString(35, u'a') + emoji, QString(35, u'a')},
        // 33 letters and the emoji fit, though the text has 35 halves.
        {QString(33, u'a') + emoji, QString(33, u'a') + emoji},
    };
    for (const Case& c : cases) {
        const QString fitted = fittedToSchemaLengths(element(c.given));
        EXPECT_EQ(fitted, element(c.expected)) << fitted.toStdString();
    }
}
