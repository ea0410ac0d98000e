// The VAT breakdown of the e-invoice beside the invoice form and the
// invoice list: a 0 % sale gives its reason (code and texts) or stops the
// batch, and the VAT of a rate is the same amount in the message, on the
// form and in the ledger also where the rows' sum and the base times the
// rate differ by a cent.

#include "documents/document_support.h"
#include "finvoice_fixture.h"

#include "banking/finvoice_encoding.h"
#include "invoicing/einvoice/finvoice_check.h"
#include "invoicing/einvoice/finvoice_split.h"
#include "invoicing/einvoice/finvoice_writer.h"
#include "invoicing/einvoice/vat_breakdown.h"

#include <QFile>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;
using namespace kx::invoicing;
using namespace kx::banking;
using kx::platform::Money;

namespace {

QStringList messagesOf(const FinvoiceResult& result) {
    return finvoiceMessages(singleByteText(kx::test::readFileBytes(result.filePath)));
}

QString messageOf(const FinvoiceResult& result, int invoice) {
    for (const QString& message : messagesOf(result))
        if (message.contains(u"<InvoiceNumber>"_s + QString::number(invoice) +
                             u"</InvoiceNumber>"_s))
            return message;
    return {};
}

QString valid(const QString& message) {
    return schemaProblems(singleByteBytes(finvoiceDocumentHeader() + message));
}

// The VAT breakdown of one rate, as the message carries it.
QString breakdownOf(const QString& message, const QString& rate) {
    static const QRegularExpression spec(
        u"<VatSpecificationDetails>.*?</VatSpecificationDetails>"_s,
        QRegularExpression::DotMatchesEverythingOption);
    for (auto it = spec.globalMatch(message); it.hasNext();) {
        const QString text = it.next().captured(0);
        if (text.contains(u"<VatRatePercent>"_s + rate + u"</VatRatePercent>"_s)) return text;
    }
    return {};
}

}  // namespace

class FinvoiceVat : public kx::test::FinvoiceCompany {};

// Invoice 1002 sells at 0 % to customer 202. Its reason used to be missing
// from the message; a reason that cannot be told now stops the batch.
TEST_F(FinvoiceVat, AZeroRateSaleGivesItsReasonOrStopsTheBatch) {
    const struct {
        const char* name;
        const char* vatNumber;    // Asiakk.YTunnus, SQL literal
        const char* invoiceType;  // Laskut.Laskutyyppi, SQL literal
        const char* code;
        QStringList texts;
    } cases[] = {
        {"domestic buyer",
         "'2345671-3'",
         "Null",
         "E",
         {"Arvonlisäverolain mukaan veroton myynti (AVL 4 luku)"}},
        {"buyer with a Swedish VAT number",
         "'SE556677889901'",
         "'TOIMITUS'",
         "K",
         {"Yhteisömyynti, AVL 72 a §",
          "Käännetty verovelvollisuus, ostaja suorittaa veron (AVL 2 a §)",
          "Intra-Community supply of goods (2006/112/EC 138)"}},
        // Services sold to such a buyer are the buyer's reverse charge, not
        // the exempt supply of goods, which the message said of them; the
        // code stays that of an intra-Community supply.
        {"services to a buyer with a German VAT number",
         "'DE812345673'",
         "'EU-PALVELU'",
         "K",
         {"Palvelun myynti toiseen EU-maahan (AVL 65 §)",
          "Käännetty verovelvollisuus, ostaja suorittaa veron",
          "Reverse charge (2006/112/EC 44, 196)"}},
        {"domestic reverse charge",
         "'FI23456713'",
         "'käännetty'",
         "AE",
         {"Käännetty verovelvollisuus, ostaja suorittaa veron (AVL 8 c §)", "Reverse charge"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute(u"UPDATE Asiakk SET YTunnus = "_s + QString::fromUtf8(c.vatNumber) +
                   u" WHERE Asiakasnum = 202"_s);
        db.execute(u"UPDATE Laskut SET Laskutyyppi = "_s + QString::fromUtf8(c.invoiceType) +
                   u" WHERE Laskunro = 1002"_s);
        const FinvoiceResult result = MuodostaFinvoice(db, kx::test::quietFinvoiceRequest());
        ASSERT_EQ(result.writtenNumbers(), (QList<qint64>{1001, 1002, 1003, 1004, 1005}));
        const QString message = messageOf(result, 1002);
        EXPECT_EQ(valid(message), QString()) << message.toStdString();
        QString expected =
            u"<VatSpecificationDetails>\r\n"
            "<VatBaseAmount AmountCurrencyIdentifier=\"EUR\">1,25</VatBaseAmount>\r\n"
            "<VatRatePercent>0,00</VatRatePercent>\r\n<VatCode>"_s +
            QString::fromUtf8(c.code) +
            u"</VatCode>\r\n<VatRateAmount AmountCurrencyIdentifier=\"EUR\">0,00"
            "</VatRateAmount>\r\n"_s;
        for (const QString& text : c.texts)
            expected += u"<VatFreeText>"_s + text + u"</VatFreeText>\r\n"_s;
        expected += u"</VatSpecificationDetails>"_s;
        EXPECT_EQ(breakdownOf(message, u"0,00"_s), expected);
        // A taxed rate carries no reason.
        EXPECT_FALSE(breakdownOf(messageOf(result, 1001), u"24,00"_s).contains(u"VatCode"_s));
    }
}

TEST_F(FinvoiceVat, AZeroRateRowWithoutAKnownReasonWritesNothingAndNamesInvoiceAndRow) {
    const FinvoiceResult first = MuodostaFinvoice(db, kx::test::quietFinvoiceRequest());
    const QByteArray earlier = kx::test::readFileBytes(first.filePath);
    ASSERT_FALSE(earlier.isEmpty());
    // Reverse charge without the buyer's business ID or VAT number.
    db.execute(u"UPDATE Asiakk SET YTunnus = Null WHERE Asiakasnum = 202"_s);
    db.execute(u"UPDATE Laskut SET Laskutyyppi = 'KÄÄNNETTY' WHERE Laskunro = 1002"_s);

    kx::invoicing::FinvoiceRequest request = kx::test::quietFinvoiceRequest();
    request.showDialogs = true;
    prompts.clear();
    const FinvoiceResult result = MuodostaFinvoice(db, request);
    EXPECT_FALSE(result.result);
    EXPECT_TRUE(result.invoices.isEmpty());
    EXPECT_TRUE(result.filePath.isEmpty());
    // The day's earlier batch is left as it was.
    EXPECT_EQ(kx::test::readFileBytes(folder.file(u"finvoice20240321.xml"_s)), earlier);
    const QString said =
        u"Lasku 1002, rivi 1: alv 0 %:n perustetta ei tiedetä. Käännetty verovelvollisuus vaatii "
        "ostajan Y-tunnuksen tai alv-tunnuksen.\r\n\r\nVerkkolaskuja ei kirjoitettu. Korjaa "
        "laskujen tiedot."_s;
    // After the fixture's invoice without a date, the refusal.
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].prompt, u"Virhe!  Laskun päiväys puuttuu, lasku nro 1006"_s);
    EXPECT_EQ(prompts.last().prompt, said);
    EXPECT_TRUE(result.messages.endsWith(said + u"\r\n"_s)) << result.messages.toStdString();
    // Nothing of the refused run is stored either.
    kx::platform::db::Recordset rs =
        db.openRecordset(u"SELECT Toimituspv FROM Laskut WHERE Laskunro = 1001"_s,
                         kx::platform::db::RecordsetType::Snapshot);
    EXPECT_FALSE(rs.value(0).isNull());  // stored by the first run only
}

// Three rows of 0,10 at 24 %: each row's VAT is 0,02 to the cent, so the
// rate's VAT is 0,06, where the base times the rate (0,30 × 24 %) would be
// 0,07. The rows are stored to the cent, as the invoice window and the
// batches store them, and also with four decimals (0,024), as an older or
// imported invoice may hold them.
TEST_F(FinvoiceVat, TheVatOfARateIsTheSumOfItsRowsInTheMessageOnTheFormAndInTheLedger) {
    for (const char* rowVat : {"0.02", "0.024"}) {
        SCOPED_TRACE(rowVat);
        db.execute(u"DELETE FROM Ajorivit WHERE Lasku_nro = 1009"_s);
        db.execute(u"DELETE FROM Laskut WHERE Laskunro = 1009"_s);
        db.execute(
            u"INSERT INTO Laskut (Laskunro, As_nro, Paivays, Erapv, Toimituspv, Maksuehto, "
            "Pankkiviite, ALV_netto, Alv_mk, Yht_mk, Maksut_mk, Maksamatta) VALUES (1009, 201, "
            "#03/09/2024#, #03/23/2024#, #03/09/2024#, '14 pv netto', '10090', 0.30, 0.06, 0.36, "
            "0, "
            "0.36)"_s);
        for (int row = 1; row <= 3; ++row)
            db.execute(
                u"INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Nimike, Yks, Maara, "
                "Yks_hinta, Al_pros, Al_mk, Al_veroton, Alv_pros, Alv_mk, Yht_mk) VALUES "
                "(1009, "_s +
                QString::number(row) + u", 'NASTA', 'Nasta', 'kpl', 1, 0.10, 0, 0, 0.10, 24, "_s +
                QString::fromLatin1(rowVat) + u", 0.12)"_s);

        // The message.
        FinvoiceRequest request = kx::test::quietFinvoiceRequest();
        kx::platform::report::SqlCondition only{u"WHERE LASKUT.LASKUNRO = 1009"_s, {}};
        request.selection.condition = only;
        const FinvoiceResult result = MuodostaFinvoice(db, request);
        ASSERT_EQ(result.writtenNumbers(), (QList<qint64>{1009}));
        const QString message = messageOf(result, 1009);
        EXPECT_EQ(valid(message), QString()) << message.toStdString();
        const QString spec = breakdownOf(message, u"24,00"_s);
        EXPECT_TRUE(spec.contains(
            u"<VatBaseAmount AmountCurrencyIdentifier=\"EUR\">0,30</VatBaseAmount>"_s))
            << spec.toStdString();
        EXPECT_TRUE(spec.contains(
            u"<VatRateAmount AmountCurrencyIdentifier=\"EUR\">0,06</VatRateAmount>"_s))
            << spec.toStdString();
        EXPECT_TRUE(message.contains(
            u"<InvoiceTotalVatAmount AmountCurrencyIdentifier=\"EUR\">0,06</InvoiceTotalVatAmount>"_s));
        EXPECT_EQ(
            message.count(u"<RowVatAmount AmountCurrencyIdentifier=\"EUR\">0,02</RowVatAmount>"_s),
            3);

        // The invoice form: its table of rates, and the VAT total.
        const QString pdf = folder.file(u"1009.pdf"_s);
        kx::test::runToPdf(kx::test::dataPath(u"reports/Myynti/LASKVK1.RPT"_s), db,
                           u"{Laskut.Laskunro} = 1009"_s, {}, pdf);
        const QString form = kx::test::pdfText(pdf);
        static const QRegularExpression formRate(u"24 %\\s+0,30\\s+0,06\\s+0,36"_s);
        EXPECT_TRUE(formRate.match(form).hasMatch()) << form.toStdString();
        EXPECT_FALSE(form.contains(u"0,07"_s)) << form.toStdString();

        // The invoice list of the ledger: its table of rates.
        // The runner gives its VAT sub-report the list's selection too.
        const QString listPdf = folder.file(u"lista.pdf"_s);
        kx::platform::report::Report list =
            kx::platform::report::Report::open(kx::test::dataPath(u"reports/Myynti/LLUETT.RPT"_s));
        list.setSelection(u"{Laskut.Laskunro} = 1009"_s);
        list.subreport(u"Alv_erittely - 01"_s).setSelection(u"{Laskut.Laskunro} = 1009"_s);
        kx::platform::report::writePdf(
            *kx::platform::report::run(list, kx::test::documentContext(db)), listPdf);
        const QString listed = kx::test::pdfText(listPdf);
        static const QRegularExpression listRate(u"24 %\\s+0,30\\s+0,06\\s+0,36"_s);
        EXPECT_TRUE(listRate.match(listed).hasMatch()) << listed.toStdString();
        EXPECT_FALSE(listed.contains(u"0,07"_s)) << listed.toStdString();
    }
}

TEST(VatByRate, EachRowToTheCentThenSummedRatesAscending) {
    auto m = [](const char* text) { return *Money::parse(QString::fromLatin1(text)); };
    const std::vector<VatRateTotal> totals =
        vatByRate({{m("24"), m("0.10"), m("0.024")},
                   {m("14"), m("1.00"), m("0.14")},
                   {m("24"), m("0.10"), m("0.025")},  // a half goes to the even cent
                   {m("24"), m("0.10"), m("0.0249")},
                   {m("0"), m("0"), m("0")},  // a row without an amount
                   {m("0"), m("5.00"), m("0")}});
    ASSERT_EQ(totals.size(), 3u);
    EXPECT_EQ(totals[0].rate, m("0"));
    EXPECT_EQ(totals[0].net, m("5.00"));
    EXPECT_EQ(totals[1].rate, m("14"));
    EXPECT_EQ(totals[1].vat, m("0.14"));
    EXPECT_EQ(totals[2].rate, m("24"));
    EXPECT_EQ(totals[2].net, m("0.30"));
    // 0,02 + 0,02 + 0,02; the unrounded sum 0,0739 and the base times the
    // rate 0,072 both give 0,07.
    EXPECT_EQ(totals[2].vat, m("0.06"));
}
