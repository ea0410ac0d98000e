// What each message carries (one table over the test company's batch), the
// writer's results in its modes, the metered kind, and the cash discount.

#include "finvoice_fixture.h"

#include "common/schema_check.h"

#include "banking/finvoice_encoding.h"
#include "core/context.h"
#include "dispatch/openers.h"
#include "invoicing/einvoice/finvoice_check.h"
#include "invoicing/einvoice/finvoice_content.h"
#include "invoicing/einvoice/finvoice_openers.h"
#include "invoicing/einvoice/finvoice_split.h"
#include "invoicing/einvoice/finvoice_writer.h"
#include "invoicing/einvoice/frm_send_finvoices.h"
#include "platform/db/recordset.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <libxml/parser.h>
#include <libxml/xpath.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx::invoicing;
using namespace kx::banking;
using kx::platform::Money;

namespace {

// The text an XML reader reads at the path: entities decoded, "" when the
// path finds nothing.
QString readBack(const QByteArray& document, const char* xpath) {
    xmlDocPtr doc = xmlReadMemory(document.constData(), int(document.size()), "m.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return u"<not xml>"_s;
    xmlXPathContextPtr context = xmlXPathNewContext(doc);
    xmlXPathObjectPtr result =
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath), context);
    QString text;
    if (result) {
        xmlChar* s = xmlXPathCastToString(result);
        text = QString::fromUtf8(reinterpret_cast<const char*>(s));
        xmlFree(s);
        xmlXPathFreeObject(result);
    }
    xmlXPathFreeContext(context);
    xmlFreeDoc(doc);
    return text;
}

struct MappingCase {
    const char* name;
    int invoice;
    const char* xpath;
    const char* expected;
};

}  // namespace

class FinvoiceMapping : public kx::test::FinvoiceCompany,
                        public ::testing::WithParamInterface<MappingCase> {
  protected:
    QByteArray document(int number) {
        const FinvoiceResult result = MuodostaFinvoice(db, kx::test::quietFinvoiceRequest());
        for (const QString& m :
             finvoiceMessages(singleByteText(kx::test::readFileBytes(result.filePath))))
            if (messageInvoiceNumber(m) == number)
                return singleByteBytes(finvoiceDocumentHeader() + m);
        return {};
    }
};

TEST_P(FinvoiceMapping, TheMessageCarriesTheValue) {
    const MappingCase& c = GetParam();
    EXPECT_EQ(readBack(document(c.invoice), c.xpath), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinvoiceMapping,
    ::testing::Values(
        MappingCase{"Invoice", 1001, "/Finvoice/InvoiceDetails/InvoiceTypeCode", "INV01"},
        MappingCase{"CreditNoteCode", 1003, "/Finvoice/InvoiceDetails/InvoiceTypeCode", "INV02"},
        MappingCase{"CreditNoteText", 1003, "/Finvoice/InvoiceDetails/InvoiceTypeText", "HYVITYSLASKU"},
        MappingCase{"CreditNoteTotal", 1003, "/Finvoice/InvoiceDetails/InvoiceTotalVatIncludedAmount", "-124,00"},
        MappingCase{"CreditNoteHasNoBarcode", 1003, "count(/Finvoice/VirtualBankBarcode)", "0"},
        // A credit note's message asked for payment (a due date, the negative
        // total as the instructed amount, the due date as the payment day)
        // while its print says there is nothing to pay. It asks none now.
        MappingCase{"CreditNoteHasNoDueDate", 1003, "count(//InvoiceDueDate)", "0"},
        MappingCase{"CreditNoteHasNoOverdueInterest", 1003, "count(//PaymentOverDueFineDetails)", "0"},
        MappingCase{"CreditNoteInstructsNothing", 1003, "/Finvoice/EpiDetails/EpiPaymentInstructionDetails/EpiInstructedAmount", "0,00"},
        MappingCase{"CreditNotePaymentDayIsItsDate", 1003, "/Finvoice/EpiDetails/EpiPaymentInstructionDetails/EpiDateOptionDate", "20240303"},
        // It still carried the terms "14 pv netto", which tell when to pay,
        // and the status NOTPAID, on which the buyer's bank offers it for
        // payment.
        MappingCase{"CreditNoteHasNoTermsToPay", 1003, "count(//PaymentTermsFreeText)", "0"},
        MappingCase{"CreditNoteIsNoOpenItem", 1003, "/Finvoice/PaymentStatusDetails/PaymentStatusCode", "PAID"},
        MappingCase{"InvoiceKeepsItsTerms", 1004, "/Finvoice/InvoiceDetails/PaymentTermsDetails/PaymentTermsFreeText", "14 pv netto"},
        MappingCase{"InvoiceIsOpen", 1001, "/Finvoice/PaymentStatusDetails/PaymentStatusCode", "NOTPAID"},
        MappingCase{"InvoiceInstructsItsTotal", 1001, "/Finvoice/EpiDetails/EpiPaymentInstructionDetails/EpiInstructedAmount", "124,00"},
        MappingCase{"InvoiceDueDate", 1001, "/Finvoice/InvoiceDetails/PaymentTermsDetails/InvoiceDueDate", "20240331"},
        MappingCase{"DirectPayment", 1004, "/Finvoice/InvoiceDetails/InvoiceTypeCode", "INV09"},
        MappingCase{"DirectPaymentText", 1004, "/Finvoice/InvoiceDetails/InvoiceTypeText", "LASKU"},
        MappingCase{"LowestRateFirst", 1001, "/Finvoice/InvoiceDetails/VatSpecificationDetails[1]/VatRatePercent", "14,00"},
        MappingCase{"SameRateSummed", 1001, "/Finvoice/InvoiceDetails/VatSpecificationDetails[2]/VatBaseAmount", "87,65"},
        MappingCase{"ZeroNetRowAddsNoRate", 1001, "count(/Finvoice/InvoiceDetails/VatSpecificationDetails)", "2"},
        MappingCase{"ZeroRateListed", 1002, "/Finvoice/InvoiceDetails/VatSpecificationDetails/VatRatePercent", "0,00"},
        MappingCase{"PriceTwoDecimals", 1001, "/Finvoice/InvoiceRow[1]/UnitPriceAmount", "12,50"},
        MappingCase{"PriceFourDecimals", 1001, "/Finvoice/InvoiceRow[2]/UnitPriceAmount", "12,3450"},
        MappingCase{"ZeroPriceRemoved", 1001, "count(/Finvoice/InvoiceRow[4]/UnitPriceAmount)", "0"},
        MappingCase{"PostingProposalFourCharacters", 1001, "/Finvoice/InvoiceRow[1]/RowNormalProposedAccountIdentifier", "3000"},
        MappingCase{"CashDiscountDate", 1001, "/Finvoice/InvoiceDetails/PaymentTermsDetails/CashDiscountDate", "20240309"},
        MappingCase{"CashDiscountBase", 1001, "/Finvoice/InvoiceDetails/PaymentTermsDetails/CashDiscountBaseAmount", "124,00"},
        MappingCase{"CashDiscountPercent", 1001, "/Finvoice/InvoiceDetails/PaymentTermsDetails/CashDiscountPercent", "2,00"},
        MappingCase{"CashDiscountAmount", 1001, "/Finvoice/InvoiceDetails/PaymentTermsDetails/CashDiscountAmount", "2,48"},
        MappingCase{"HalfCentToEven", 1002, "/Finvoice/InvoiceDetails/PaymentTermsDetails/CashDiscountAmount", "0,12"},
        MappingCase{"NoCashDiscount", 1003, "count(/Finvoice/InvoiceDetails/PaymentTermsDetails/CashDiscountDate)", "0"},
        MappingCase{"OverdueInterest", 1001, "/Finvoice/InvoiceDetails/PaymentTermsDetails/PaymentOverDueFineDetails/PaymentOverDueFinePercent", "7,5"},
        MappingCase{"AmpersandAndLessThanInARow", 1001, "/Finvoice/InvoiceRow[1]/ArticleName", "Huolto <ja> & korjaus"},
        MappingCase{"AmpersandInAName", 1001, "/Finvoice/BuyerPartyDetails/BuyerOrganisationName", "Alfa & Omega Oy"},
        MappingCase{"FreeTextEscaped", 1001, "/Finvoice/InvoiceDetails/InvoiceFreeText", "Kiitos tilauksesta <tervetuloa> & hyvää jatkoa"},
        MappingCase{"QuotesKept", 1001, "/Finvoice/InvoiceDetails/BuyerReferenceIdentifier", "Viite \"A\""},
        MappingCase{"EuroSignInIso885915", 1001, "/Finvoice/InvoiceDetails/SellerReferenceIdentifier", "Tilaus 5 €"},
        MappingCase{"NationalReferenceScheme", 1001, "/Finvoice/EpiDetails/EpiPaymentInstructionDetails/EpiRemittanceInfoIdentifier/@IdentificationSchemeName", "SPY"},
        MappingCase{"NationalReferenceIn20Digits", 1001, "/Finvoice/EpiDetails/EpiPaymentInstructionDetails/EpiRemittanceInfoIdentifier", "00000000000000010016"},
        MappingCase{"RfReferenceScheme", 1002, "/Finvoice/EpiDetails/EpiPaymentInstructionDetails/EpiRemittanceInfoIdentifier/@IdentificationSchemeName", "ISO"},
        MappingCase{"RfReferenceWithoutBlanks", 1002, "/Finvoice/EpiDetails/EpiPaymentInstructionDetails/EpiRemittanceInfoIdentifier", "RF13000000001002"},
        MappingCase{"RfBarcodeVersion5", 1002, "substring(/Finvoice/VirtualBankBarcode, 1, 1)", "5"},
        MappingCase{"RfBarcodeReferenceField", 1002, "substring(/Finvoice/VirtualBankBarcode, 26, 23)", "13000000000000000001002"},
        MappingCase{"NationalBarcodeVersion4", 1001, "substring(/Finvoice/VirtualBankBarcode, 1, 1)", "4"},
        MappingCase{"BillingAddressName", 1002, "/Finvoice/BuyerPartyDetails/BuyerOrganisationName", "Beeta Ky, reskontra"},
        MappingCase{"BillingAddressStreet", 1002, "/Finvoice/BuyerPartyDetails/BuyerPostalAddressDetails/BuyerStreetName", "PL 55"},
        MappingCase{"GoodsToTheCustomersOwnAddress", 1002, "/Finvoice/DeliveryPartyDetails/DeliveryPostalAddressDetails/DeliveryStreetName", "Beetakatu 3"},
        MappingCase{"DeliveryAddress", 1001, "/Finvoice/DeliveryPartyDetails/DeliveryOrganisationName", "Alfa & Omega, varasto"},
        MappingCase{"NoDeliveryDateIsTheInvoiceDate", 1001, "/Finvoice/DeliveryDetails/DeliveryDate", "20240301"},
        MappingCase{"NoBuyerContactIsADash", 1002, "/Finvoice/BuyerContactPersonName", "-"},
        MappingCase{"CleanedCompanyNameInPayment", 1001, "/Finvoice/EpiDetails/EpiPartyDetails/EpiBeneficiaryPartyDetails/EpiNameAddressDetails", "Testi Kumppani Oy"},
        MappingCase{"OwnBillingSubjectInPayment", 1002, "/Finvoice/EpiDetails/EpiPaymentInstructionDetails/EpiPaymentInstructionId", "Jäsenmaksu"},
        MappingCase{"CompanysSubjectWhenNone", 1001, "/Finvoice/EpiDetails/EpiPaymentInstructionDetails/EpiPaymentInstructionId", "Palvelut"},
        MappingCase{"FactoringAgreementFromSettings", 1005, "/Finvoice/FactoringAgreementDetails/FactoringAgreementIdentifier", "SOP-42"},
        MappingCase{"FactoringListFromSettings", 1005, "/Finvoice/FactoringAgreementDetails/TransmissionListIdentifier", "SL-7"},
        MappingCase{"NoFactoringForOthers", 1001, "count(/Finvoice/FactoringAgreementDetails)", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the writer's results -----------------------------------------------------

class FinvoiceRun : public kx::test::FinvoiceCompany {
  protected:
    FinvoiceRequest request() { return kx::test::quietFinvoiceRequest(); }
    QString batchPath() { return folder.file(u"finvoice20240321.xml"_s); }
};

TEST_F(FinvoiceRun, CheckOnlyAnswersByTheBillersDataAndWritesNothing) {
    FinvoiceRequest r = request();
    r.checkOnly = true;
    r.returnMessages = true;
    EXPECT_TRUE(MuodostaFinvoice(db, r).result);
    EXPECT_FALSE(QFile::exists(batchPath()));
    db.execute(u"UPDATE Yhtio SET Nimi = Null"_s);
    const FinvoiceResult result = MuodostaFinvoice(db, r);
    EXPECT_FALSE(result.result);
    EXPECT_EQ(result.messages, u"Laskuttajan nimi puuttuu.\r\n"_s);
    EXPECT_FALSE(QFile::exists(batchPath()));
}

TEST_F(FinvoiceRun, WithMessagesAskedForABuyersFindingStillWritesAndAnswersTrue) {
    db.execute(u"UPDATE Asiakk SET IBAN1 = Null WHERE Asiakasnum = 202"_s);
    FinvoiceRequest r = request();
    r.returnMessages = true;
    r.selection.filter = FinvoiceFilter::invoice(1002);
    const FinvoiceResult result = MuodostaFinvoice(db, r);
    EXPECT_TRUE(result.result);
    EXPECT_EQ(result.writtenNumbers(), QList<qint64>{1002});
    EXPECT_TRUE(result.messages.contains(u"Asiakkaan tai asiakkaiden verkkolaskuosoite puuttuu.\r\n"_s));
    EXPECT_TRUE(result.messageText.contains(u"<InvoiceNumber>1002</InvoiceNumber>"_s));
}

// Nothing written is no success, also when the caller takes the messages.
TEST_F(FinvoiceRun, NothingWrittenAnswersFalseAlsoWithMessagesAsked) {
    FinvoiceRequest r = request();
    r.returnMessages = true;
    r.selection.filter = FinvoiceFilter::invoice(1007);  // zero total
    const FinvoiceResult result = MuodostaFinvoice(db, r);
    EXPECT_FALSE(result.result);
    EXPECT_TRUE(result.filePath.isEmpty());
    EXPECT_FALSE(QFile::exists(batchPath()));
}

TEST_F(FinvoiceRun, ABoundConditionSelectsWhateverTheBillingMethod) {
    FinvoiceRequest r = request();
    r.selection.condition = kx::platform::report::SqlCondition{
        u"LASKUT.LASKUNRO = ?"_s, {kx::platform::Value(std::int64_t(1008))}};
    EXPECT_EQ(MuodostaFinvoice(db, r).writtenNumbers(), QList<qint64>{1008});
}

// A second run of the same day used to write over the day's batch without a
// word, though the invoices in it may have been sent already. Without
// dialogs the second batch goes beside the first; the style sheets the
// folder has are kept.
TEST_F(FinvoiceRun, ASecondRunTheSameDayWritesBesideTheBatchAndKeepsTheStyleSheets) {
    kx::test::writeFileBytes(folder.file(u"finvoice.css"_s), "own look");
    MuodostaFinvoice(db, request());
    const QByteArray earlier = kx::test::readFileBytes(batchPath());
    FinvoiceRequest r = request();
    r.selection.filter = FinvoiceFilter::invoice(1002);
    const FinvoiceResult second = MuodostaFinvoice(db, r);
    EXPECT_EQ(second.filePath, folder.file(u"finvoice20240321_2.xml"_s));
    EXPECT_EQ(kx::test::readFileBytes(batchPath()), earlier);
    EXPECT_EQ(finvoiceMessages(singleByteText(kx::test::readFileBytes(second.filePath))).size(), 1);
    EXPECT_EQ(kx::test::readFileBytes(folder.file(u"finvoice.css"_s)), "own look");
    EXPECT_TRUE(QFile::exists(folder.file(u"finvoice.xsd"_s)));
}

// With dialogs the user is asked: Yes replaces the day's batch, No writes the
// new one beside it, Cancel writes nothing and keeps the earlier batch.
TEST_F(FinvoiceRun, ASecondRunTheSameDayAsksWhetherTheDaysBatchIsReplaced) {
    const struct {
        int answer;
        const char* written;
        bool replaced;
    } cases[] = {{kx::platform::ui::answer::Yes, "finvoice20240321.xml", true},
                 {kx::platform::ui::answer::No, "finvoice20240321_2.xml", false},
                 {kx::platform::ui::answer::Cancel, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        QFile::remove(batchPath());
        QFile::remove(folder.file(u"finvoice20240321_2.xml"_s));
        MuodostaFinvoice(db, request());
        const qsizetype first =
            finvoiceMessages(singleByteText(kx::test::readFileBytes(batchPath()))).size();
        ASSERT_GT(first, 1);
        FinvoiceRequest r = request();
        r.showDialogs = true;
        r.selection.filter = FinvoiceFilter::invoice(1002);
        prompts.answer(c.answer);
        const FinvoiceResult second = MuodostaFinvoice(db, r);
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_TRUE(prompts.last().prompt.startsWith(u"Tämän päivän verkkolaskutiedosto "_s +
                                                     batchPath() + u" on jo olemassa."_s))
            << prompts.last().prompt.toStdString();
        const QString written =
            *c.written ? folder.file(QString::fromLatin1(c.written)) : QString();
        EXPECT_EQ(second.filePath, written);
        EXPECT_EQ(second.result, !written.isEmpty());
        EXPECT_EQ(finvoiceMessages(singleByteText(kx::test::readFileBytes(batchPath()))).size(),
                  c.replaced ? 1 : first);
    }
}

TEST_F(FinvoiceRun, AMissingTemplateWritesNothingAndAnswersFalse) {
    kx::core::SovellusKansio = folder.file(u"program/"_s);
    QDir().mkpath(kx::core::SovellusKansio);
    kx::test::writeFileBytes(kx::core::SovellusKansio + u"finvoice.fld"_s, "");
    FinvoiceRequest r = request();
    r.returnMessages = true;
    EXPECT_FALSE(MuodostaFinvoice(db, r).result);
    EXPECT_EQ(prompts.last().prompt, u"Verkkolaskun määrittelytiedostoa 'Finvoice.fld' ei löydy."_s);
    EXPECT_FALSE(QFile::exists(batchPath()));
}

// A run the user abandons part-way answers false and leaves the day's earlier
// batch whole.
TEST_F(FinvoiceRun, AnAbandonedRunAnswersFalseAndKeepsTheEarlierBatch) {
    MuodostaFinvoice(db, request());
    const QByteArray earlier = kx::test::readFileBytes(batchPath());
    db.execute(u"DROP TABLE Ajorivit"_s);
    const FinvoiceResult result = MuodostaFinvoice(db, request());
    EXPECT_FALSE(result.result);
    EXPECT_EQ(kx::test::readFileBytes(batchPath()), earlier);
}

TEST_F(FinvoiceRun, ADomesticBarcodeAccountGoesAsItsIban) {
    db.execute(u"UPDATE Yhtio SET P_tili_1 = 'Pankki 123456-785'"_s);
    FinvoiceRequest r = request();
    r.selection.filter = FinvoiceFilter::invoice(1001);
    const FinvoiceResult result = MuodostaFinvoice(db, r);
    EXPECT_TRUE(result.messageText.contains(
        u"<VirtualBankBarcode>421123456000007850001240000000000000000000010016240331</VirtualBankBarcode>"_s));
}

// The company's free text is stored whole, and its first 512 characters,
// all the message's element takes, go into each invoice.
TEST_F(FinvoiceRun, TheFreeTextIsKeptWholeAndItsFirst512CharactersSent) {
    const QString text = u"abcdefghij"_s.repeated(60);
    db.execute(u"UPDATE Yhtio SET LASKUN_TEKSTI1 = ?"_s, {text});
    {
        kx::platform::db::Recordset rs = db.openRecordset(u"SELECT LASKUN_TEKSTI1 FROM Yhtio"_s);
        EXPECT_EQ(rs.value(0).toText(), text);
    }
    FinvoiceRequest r = request();
    r.selection.filter = FinvoiceFilter::invoice(1001);
    const FinvoiceResult result = MuodostaFinvoice(db, r);
    EXPECT_TRUE(result.messageText.contains(u"<InvoiceFreeText>"_s + text.left(512) +
                                            u"</InvoiceFreeText>"_s));
}

// Regression: the e-invoice took the seller's account from IBAN1 while the
// forms, the barcode and the company form kept it in P_tili_1, so a company
// that filled only the form's account sent e-invoices without one (or with
// another). Every road now reads P_tili_1.
TEST_F(FinvoiceRun, TheSellersAccountIsTheOneTheFormsAndTheBarcodePrint) {
    db.execute(
        u"UPDATE Yhtio SET IBAN1 = 'FI2112345600000785', "
        "P_tili_1 = 'FI49 5000 9420 0287 30', IBAN6 = Null"_s);
    FinvoiceRequest r = request();
    r.selection.filter = FinvoiceFilter::invoice(1001);
    const FinvoiceResult result = MuodostaFinvoice(db, r);
    EXPECT_TRUE(result.messageText.contains(
        u"<EpiAccountID IdentificationSchemeName=\"IBAN\">FI4950009420028730</EpiAccountID>"_s))
        << result.messageText.left(400).toStdString();
    EXPECT_FALSE(result.messageText.contains(u"FI2112345600000785"_s));
}

// Sending used to write "-" into the company's own contact person when it
// had none. The message carries "-"; the company record stays as it was.
TEST_F(FinvoiceRun, AMissingContactPersonIsADashInTheMessageOnly) {
    db.execute(u"UPDATE Yhtio SET YHTEYSHENKILO = Null"_s);
    FinvoiceRequest r = request();
    r.selection.filter = FinvoiceFilter::invoice(1001);
    const FinvoiceResult result = MuodostaFinvoice(db, r);
    EXPECT_TRUE(
        result.messageText.contains(u"<SellerContactPersonName>-</SellerContactPersonName>"_s));
    kx::platform::db::Recordset rs = db.openRecordset(u"SELECT YHTEYSHENKILO FROM Yhtio"_s);
    EXPECT_TRUE(rs.value(0).isNull()) << rs.value(0).toText().toStdString();
}

// An overpaid invoice (124,00 paid 134,00) was sent as PARTLYPAID asking
// for its whole total again. Its status and the payment it asks follow what
// is open: paid in full or more asks nothing and carries no barcode, paid in
// part asks the open amount, unpaid the total.
struct PaymentStateCase {
    const char* name;
    const char* open;
    const char* status;
    const char* instructed;
    const char* barcodes;
};
class FinvoicePaymentState : public kx::test::FinvoiceCompany,
                             public ::testing::WithParamInterface<PaymentStateCase> {};

TEST_P(FinvoicePaymentState, TheStatusAndTheAmountAskedFollowWhatIsOpen) {
    const PaymentStateCase& c = GetParam();
    const QString open = QString::fromLatin1(c.open);
    db.execute(u"UPDATE Laskut SET Maksamatta = ?, Maksut_mk = 124 - ? WHERE Laskunro = 1001"_s,
               {kx::platform::Value(open), kx::platform::Value(open)});
    FinvoiceRequest r = kx::test::quietFinvoiceRequest();
    r.selection.filter = FinvoiceFilter::invoice(1001);
    const FinvoiceResult result = MuodostaFinvoice(db, r);
    ASSERT_EQ(result.writtenNumbers(), QList<qint64>{1001});
    const QStringList messages =
        finvoiceMessages(singleByteText(kx::test::readFileBytes(result.filePath)));
    const QByteArray document = singleByteBytes(finvoiceDocumentHeader() + messages.value(0));
    EXPECT_EQ(schemaProblems(document), QString());
    EXPECT_EQ(readBack(document, "/Finvoice/PaymentStatusDetails/PaymentStatusCode"),
              QString::fromLatin1(c.status));
    EXPECT_EQ(
        readBack(document, "/Finvoice/EpiDetails/EpiPaymentInstructionDetails/EpiInstructedAmount"),
        QString::fromLatin1(c.instructed));
    EXPECT_EQ(readBack(document, "count(/Finvoice/VirtualBankBarcode)"),
              QString::fromLatin1(c.barcodes));
    EXPECT_EQ(readBack(document, "/Finvoice/InvoiceDetails/InvoiceTotalVatIncludedAmount"),
              u"124,00"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinvoicePaymentState,
    ::testing::Values(PaymentStateCase{"Unpaid", "124", "NOTPAID", "124,00", "1"},
                      PaymentStateCase{"PaidInPart", "24", "PARTLYPAID", "24,00", "1"},
                      PaymentStateCase{"PaidInFull", "0", "PAID", "0,00", "0"},
                      PaymentStateCase{"Overpaid", "-10", "PAID", "0,00", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinvoiceRun, TheMeteredKindsCarryTheMeterAndItsReadings) {
    kx::core::OhjelmaKoodi = u"VESIL"_s;
    runFixture(u"meters.sql"_s);
    FinvoiceRequest r = request();
    r.selection.filter = FinvoiceFilter::invoice(2001);
    const FinvoiceResult result = MuodostaFinvoice(db, r);
    ASSERT_EQ(result.writtenNumbers(), QList<qint64>{2001});
    const QStringList messages = finvoiceMessages(singleByteText(kx::test::readFileBytes(result.filePath)));
    const QByteArray document = singleByteBytes(finvoiceDocumentHeader() + messages.value(0));
    EXPECT_EQ(schemaProblems(document), QString());
    EXPECT_EQ(readBack(document, "/Finvoice/InvoiceRow/RowFreeText"),
              u"Uusi lukema 31.12.2023: 1234,5 - Edellinen lukema 30.06.2023: 1100 - Kulutus: 134,5 m3"_s);
    EXPECT_EQ(readBack(document, "/Finvoice/InvoiceRow/StartDate"), u"20230630"_s);
    EXPECT_EQ(readBack(document, "/Finvoice/InvoiceRow/EndDate"), u"20231231"_s);
    EXPECT_EQ(readBack(document, "/Finvoice/DeliveryPartyDetails/DeliveryOrganisationName"),
              u"Vesimittari Koivukuja"_s);
}

// A meter without its full address used to leave an empty or half delivery
// party in the message, which the Finvoice schema refuses: the party needs a
// name, a street, a town and a post code, or it is left out.
TEST_F(FinvoiceRun, AMeterWithoutItsFullAddressLeavesTheDeliveryPartyOut) {
    kx::core::OhjelmaKoodi = u"VESIL"_s;
    runFixture(u"meters.sql"_s);
    struct Case {
        const char* name;
        const char* meter;  // Null for the SQL word NULL
        const char* street;
        const char* code;
        const char* town;
        bool party;
    };
    const Case cases[] = {
        {"whole address", "'Vesimittari Koivukuja'", "'Koivukuja 4'", "'00950'", "'HELSINKI'",
         true},
        {"no street", "'Vesimittari Koivukuja'", "NULL", "'00950'", "'HELSINKI'", false},
        {"an empty street", "'Vesimittari Koivukuja'", "''", "'00950'", "'HELSINKI'", false},
        {"no town", "'Vesimittari Koivukuja'", "'Koivukuja 4'", "'00950'", "NULL", false},
        {"no name", "NULL", "'Koivukuja 4'", "'00950'", "'HELSINKI'", false},
        {"nothing", "NULL", "NULL", "NULL", "NULL", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute(u"UPDATE Mittarit SET Mittarinimi = %1, Katuosoite = %2, Postinumero = %3, "
                   "Postitoimipaikka = %4 WHERE MittariID = 7"_s.arg(QLatin1String(c.meter),
                                                                   QLatin1String(c.street),
                                                                   QLatin1String(c.code),
                                                                   QLatin1String(c.town)));
        FinvoiceRequest r = request();
        r.selection.filter = FinvoiceFilter::invoice(2001);
        const FinvoiceResult result = MuodostaFinvoice(db, r);
        ASSERT_EQ(result.writtenNumbers(), QList<qint64>{2001});
        const QStringList messages =
            finvoiceMessages(singleByteText(kx::test::readFileBytes(result.filePath)));
        ASSERT_EQ(messages.size(), 1);
        const QByteArray document = singleByteBytes(finvoiceDocumentHeader() + messages.first());
        EXPECT_EQ(kx::test::schemaProblems(document, u"finvoice/Finvoice2.01.xsd"_s), QString())
            << messages.first().toStdString();
        EXPECT_EQ(readBack(document, "count(/Finvoice/DeliveryPartyDetails)"),
                  c.party ? u"1"_s : u"0"_s);
        // The rows keep their readings whatever the meter's address.
        EXPECT_EQ(readBack(document, "/Finvoice/InvoiceRow/EndDate"), u"20231231"_s);
    }
}

// ---- cash discount --------------------------------------------------------------

struct DiscountCase {
    const char* terms;
    const char* total;
    int days;  // -1: no discount
    const char* percent;
    const char* amount;
};

class CashDiscountTerms : public ::testing::TestWithParam<DiscountCase> {};

TEST_P(CashDiscountTerms, GiveTheDayThePercentageAndTheAmount) {
    const DiscountCase& c = GetParam();
    const QDate date(2024, 3, 1);
    const CashDiscount d = LaskeKassaAlennus(*Money::parse(QString::fromUtf8(c.total)), date,
                                             QString::fromUtf8(c.terms));
    if (c.days < 0) {
        EXPECT_FALSE(d.date.isValid());
        EXPECT_TRUE(d.amount.isZero());
        return;
    }
    EXPECT_EQ(d.date, date.addDays(c.days));
    EXPECT_EQ(d.percent.toText(2), QString::fromUtf8(c.percent));
    EXPECT_EQ(d.amount.toText(2), QString::fromUtf8(c.amount));
}

INSTANTIATE_TEST_SUITE_P(
    Terms, CashDiscountTerms,
    ::testing::Values(DiscountCase{"14 pv netto, 7 pv -2 %", "100", 7, "2.00", "2.00"},
                      DiscountCase{"30 pv netto, 8 pv 2 %", "1000", 8, "2.00", "20.00"},
                      DiscountCase{"14 pv netto, 7 pv 10 %", "1.25", 7, "10.00", "0.12"},
                      DiscountCase{"14 pv netto", "100", -1, "", ""},
                      DiscountCase{"8 pv 2 %, 30 pv netto", "100", -1, "", ""},
                      DiscountCase{"14 pv netto, 0 pv 2 %", "100", -1, "", ""}));

// ---- windows and commands -------------------------------------------------------

class FinvoiceWindows : public kx::test::FinvoiceCompany {};

TEST_F(FinvoiceWindows, TheSendWindowNamesTheMissingFieldsAndKeepsItsChoice) {
    frmSendFinvoices window;
    window.cmdLaheta_Click();
    EXPECT_EQ(prompts.last().prompt, u"Merkitse Käyttäjätunnus, Salasana"_s);
    EXPECT_EQ(window.tag(), QString());
    prompts.answer(kx::platform::ui::answer::Ok);
    window.cmdTesti_Click();
    EXPECT_EQ(prompts.last().prompt, u"Merkitse käyttäjätunnus, salasana"_s);
    window.Text0[1]->setText(u"u"_s);
    window.Text0[2]->setText(u"p"_s);
    prompts.answer(kx::platform::ui::answer::Ok);
    window.cmdTesti_Click();
    EXPECT_EQ(window.choice().tag, u"TEST"_s);
    EXPECT_TRUE(window.choice().test());
    window.cmdPeruuta_Click();
    EXPECT_EQ(window.choice().tag, QString());
}

TEST_F(FinvoiceWindows, TheReceiverNotificationCommandReachesItsWindow) {
    kx::dispatch::resetOpeners();
    EXPECT_EQ(kx::dispatch::findOpener(u"frmElaskuVOIlm"_s), nullptr);
    registerFinvoiceOpeners();
    EXPECT_NE(kx::dispatch::findOpener(u"frmElaskuVOIlm"_s), nullptr);
    kx::dispatch::resetOpeners();
}
