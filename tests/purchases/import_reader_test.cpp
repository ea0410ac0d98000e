// The Finvoice reader: the official samples, several messages in one text,
// the character sets, the computed columns, the summary row and bad input.

#include "finvoice_messages.h"
#include "purchase_fixture.h"
#include "purchases/import.h"

#include <QFile>
#include <array>

using namespace Qt::StringLiterals;
using kx::purchases::ImportGrid;
using kx::purchases::readFinvoiceBytes;
using kx::purchases::readFinvoiceText;
using kx::test::kRow100;
using kx::test::kRow24;
using kx::test::message;
namespace p = kx::purchases;

namespace {

QByteArray fixtureBytes(const QString& relative) {
    QFile f(kx::test::fixturePath(relative));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
    return f.readAll();
}

class FinvoiceReader : public kx::test::PurchaseCompany {};

}  // namespace

struct SampleCase {
    const char* file;
    const char* schema;
    const char* number;
    const char* date;
    const char* seller;
    const char* account;
    const char* toPay;
    const char* booked;
    const char* difference;
    int lines;
    const char* businessId;
};

TEST_F(FinvoiceReader, OfficialSamplesValidateAndReadByTheSameElementNames) {
    // The rows of the first three carry net and VAT but no RowAmount: each
    // row's total is net plus VAT, so they book the whole invoice (they used
    // to be read as booking nothing, the whole invoice a difference).
    const SampleCase cases[] = {
        {"Finvoice_2.01_example.xml", "finvoice/Finvoice2.01.xsd", "2013000018", "20130814",
         "Pullin Musiikki oy ", "FI2757800750155448", "165,54", "165,54", "0", 1, "9876543-0"},
        {"finvoice_201_example.xml", "finvoice/Finvoice2.01.xsd", "123456", "20160208",
         "Pullin Musiikki oy", "FI7429501800000014", "124,00", "124", "0", 1, "6666666-5"},
        {"finvoice_30_example.xml", "finvoice/Finvoice3.0.xsd", "123456", "20181203",
         "Pullin Musiikki oy", "FI7429501800000014", "124,00", "124", "0", 1, "6666666-5"},
        {"Verkkoyhtion_loppulaskuesimerkki_yritys_20190405.xml", "finvoice/Finvoice3.0.xsd",
         "302437956", "20181227", "LASKUTTAJA OY", "FI0050000198765432", "9,21", "9,21", "0", 3, "9876543-0"},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = fixtureBytes(u"purchases/finvoice/"_s + QString::fromLatin1(c.file));
        EXPECT_EQ(kx::test::schemaProblems(bytes, QString::fromLatin1(c.schema)), QString());
        ImportGrid grid;
        const p::ReadOutcome outcome = readFinvoiceBytes(bytes, grid);
        EXPECT_EQ(outcome.problem, QString());
        ASSERT_EQ(outcome.invoicesAdded, 1);
        ASSERT_EQ(grid.invoices.size(), 1u);
        const auto& cell = grid.invoices[0].cell;
        EXPECT_EQ(cell[p::kColInvoiceNo], QString::fromUtf8(c.number));
        EXPECT_EQ(cell[p::kColDate], QString::fromUtf8(c.date));
        EXPECT_EQ(cell[14], QString::fromUtf8(c.date));  // "Toimituspv"
        EXPECT_EQ(cell[7], QString::fromUtf8(c.seller));
        EXPECT_EQ(cell[p::kColAccount], QString::fromUtf8(c.account));
        EXPECT_EQ(cell[p::kColToPay], QString::fromUtf8(c.toPay));
        EXPECT_EQ(cell[p::kColBooked], QString::fromUtf8(c.booked));
        EXPECT_EQ(cell[p::kColDifference], QString::fromUtf8(c.difference));
        EXPECT_EQ(cell[p::kColStatus], QString());
        // "Laskuttajan y-tunnus": the business ID, not the VAT number beside it.
        EXPECT_EQ(cell[23], QString::fromUtf8(c.businessId));
        EXPECT_TRUE(grid.invoices[0].mark);
        EXPECT_EQ(static_cast<int>(grid.lines.size()), c.lines);
        for (const auto& line : grid.lines) EXPECT_EQ(line.cell[p::kLineGridRow], u"1"_s);
        EXPECT_TRUE(grid.invoices[0].message.startsWith(u"<Finvoice "_s));
        EXPECT_TRUE(grid.invoices[0].message.endsWith(u"</Finvoice>"_s));
    }
}

TEST_F(FinvoiceReader, TwoMessagesBehindEnvelopesDeclarationAndStyleSheetLine) {
    const QString first = message(u"A-1"_s, u"124,00"_s, {kRow100, kRow24});
    const QString second = message(u"A-2"_s, u"50,00"_s, {kRow24}, QString(), false);
    const QString envelope =
        u"<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        u"<SOAP-ENV:Header><eb:MessageHeader xmlns:eb=\"http://www.oasis-open.org/committees/ebxml-msg/schema/msg-header-2_0.xsd\"/>"
        u"</SOAP-ENV:Header><SOAP-ENV:Body/></SOAP-ENV:Envelope>\r\n"_s;
    const QString text =
        u"<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n"
        u"<?xml-stylesheet type=\"text/xsl\" href=\"Finvoice.xsl\"?>\r\n"_s +
        envelope + first + u"\r\n"_s + envelope + second;
    ImportGrid grid;
    ASSERT_EQ(readFinvoiceText(text, grid).invoicesAdded, 2);
    ASSERT_EQ(grid.invoices.size(), 2u);
    EXPECT_EQ(grid.invoices[0].cell[p::kColInvoiceNo], u"A-1"_s);
    EXPECT_EQ(grid.invoices[1].cell[p::kColInvoiceNo], u"A-2"_s);
    // Each row keeps its own message.
    EXPECT_EQ(grid.invoices[0].message, first);
    EXPECT_EQ(grid.invoices[1].message, second);
    EXPECT_EQ(grid.invoices[0].cell[p::kColAccount], u"FI21 1234 5600 0007 85"_s);
    // 124,00 to pay, rows of 100,00 and 24,00: booked 124, no difference,
    // whether the amount to pay stands before or after the rows.
    EXPECT_EQ(grid.invoices[0].cell[p::kColBooked], u"124"_s);
    EXPECT_EQ(grid.invoices[0].cell[p::kColDifference], u"0"_s);
    EXPECT_EQ(grid.invoices[1].cell[p::kColBooked], u"24"_s);
    EXPECT_EQ(grid.invoices[1].cell[p::kColDifference], u"26"_s);

    ASSERT_EQ(grid.lines.size(), 3u);
    const auto& l = grid.lines[0].cell;
    const QString expected[] = {u""_s, u"1"_s, u"4000"_s, u"12"_s, u"Kärry"_s,
                                u"24"_s, u"19,35"_s, u"80,65"_s, u"100,00"_s};
    for (int c = 1; c <= p::kLineColumns; ++c)
        EXPECT_EQ(l[c], expected[c - 1]) << "column " << c;
    EXPECT_EQ(grid.lines[1].cell[p::kLineGridRow], u"1"_s);
    EXPECT_EQ(grid.lines[2].cell[p::kLineGridRow], u"2"_s);
    EXPECT_EQ(p::importHeaders()[p::kColBooked], u"Kirjattu"_s);
    EXPECT_EQ(p::importHeaders()[p::kColDifference], u"Kirjausero"_s);
    EXPECT_EQ(p::lineHeaders()[p::kLineGridRow], u"Laskutaulukon rivi "_s);
}

TEST_F(FinvoiceReader, InvoiceWithoutAmountRowsGetsItsOwnSummaryRow) {
    // The first invoice has rows; the second has only a text row, which is
    // dropped, so it gets a summary row of its own.
    const QString text =
        message(u"S-1"_s, u"124,00"_s, {kRow100, kRow24}) +
        message(u"S-2"_s, u"124,00"_s, {{{u"ArticleName"_s, u"Tekstirivi"_s}}});
    ImportGrid grid;
    ASSERT_EQ(readFinvoiceText(text, grid).invoicesAdded, 2);
    ASSERT_EQ(grid.lines.size(), 3u);
    const auto& summary = grid.lines[2].cell;
    EXPECT_EQ(summary[p::kLineGridRow], u"2"_s);
    EXPECT_EQ(summary[p::kLineText], u"HYVITYSLASKU"_s);
    EXPECT_EQ(summary[p::kLineVatPercent], u"24"_s);
    EXPECT_EQ(summary[p::kLineVat], u"24,00"_s);
    EXPECT_EQ(summary[p::kLineNet], u"100"_s);
    EXPECT_EQ(summary[p::kLineTotal], u"124,00"_s);
    EXPECT_EQ(summary[p::kLineAccount], QString());
    EXPECT_EQ(grid.invoices[1].cell[p::kColBooked], u"124"_s);
    EXPECT_EQ(grid.invoices[1].cell[p::kColDifference], u"0"_s);
}

TEST_F(FinvoiceReader, ZeroRowsGoAndRowsOfEitherSignStay) {
    const std::vector<std::pair<QString, QString>> credit = {
        {u"ArticleName"_s, u"Hyvitys"_s}, {u"RowVatExcludedAmount"_s, u"-80,65"_s},
        {u"RowAmount"_s, u"-100,00"_s}};
    const std::vector<std::pair<QString, QString>> zero = {
        {u"ArticleName"_s, u"Nolla"_s}, {u"RowAmount"_s, u"0,00"_s},
        {u"RowVatRatePercent"_s, u"0"_s}};
    ImportGrid grid;
    ASSERT_EQ(readFinvoiceText(message(u"H-1"_s, u"-100,00"_s, {zero, credit}), grid).invoicesAdded,
              1);
    ASSERT_EQ(grid.lines.size(), 1u);
    EXPECT_EQ(grid.lines[0].cell[p::kLineText], u"Hyvitys"_s);
    EXPECT_EQ(grid.invoices[0].cell[p::kColBooked], u"-100"_s);
    EXPECT_EQ(grid.invoices[0].cell[p::kColDifference], u"0"_s);
}

// A credit note's instruction asks 0,00: its amount to pay was read as 0,
// against rows of -50,20, a difference of the whole credit. The credit's
// total is taken, with its rows and when it has none (its summary row).
TEST_F(FinvoiceReader, ACreditNoteIsToPayItsTotalWithRowsOrWithout) {
    const QByteArray credit = fixtureBytes(u"purchases/finvoice/hyvityslasku_30.xml"_s);
    QByteArray withoutRows = credit;
    withoutRows.remove(withoutRows.indexOf("  <InvoiceRow>"),
                       withoutRows.lastIndexOf("</InvoiceRow>") + 14 -
                           withoutRows.indexOf("  <InvoiceRow>"));
    ASSERT_FALSE(withoutRows.contains("InvoiceRow"));
    for (const auto& [bytes, lines] : {std::pair{credit, 2u}, std::pair{withoutRows, 1u}}) {
        SCOPED_TRACE(lines);
        ImportGrid grid;
        ASSERT_EQ(p::readFinvoiceBytes(bytes, grid, QString()).invoicesAdded, 1);
        ASSERT_EQ(grid.lines.size(), lines);
        EXPECT_EQ(grid.invoices[0].cell[p::kColToPay], u"-50,20"_s);
        EXPECT_EQ(p::finvoiceAmount(grid.invoices[0].cell[p::kColBooked].replace(u'.', u',')),
                  kx::platform::Money::fromCents(-5020));
        EXPECT_EQ(grid.invoices[0].cell[p::kColDifference], u"0"_s);
    }
}

TEST_F(FinvoiceReader, AmountsKeepTheirDecimalCommaWhateverTheLocale) {
    kx::core::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(p::finvoiceAmount(u"124,00"_s), kx::platform::Money::fromUnits(124));
    EXPECT_EQ(p::finvoiceAmount(u"1 234,5"_s), kx::platform::Money::fromCents(123450));
    EXPECT_EQ(p::finvoiceAmount(u"abc"_s), kx::platform::Money());
    ImportGrid grid;
    readFinvoiceText(message(u"L-1"_s, u"124,00"_s, {kRow100, kRow24}), grid);
    ASSERT_EQ(grid.invoices.size(), 1u);
    EXPECT_EQ(grid.invoices[0].cell[p::kColBooked], u"124"_s);
    EXPECT_EQ(grid.invoices[0].cell[p::kColDifference], u"0"_s);
}

TEST_F(FinvoiceReader, Iso885915AndUtf8CopiesReadAlike) {
    const QString body = message(u"E-1"_s, u"10,00"_s, {{{u"ArticleName"_s, u"Öljy €"_s},
                                                          {u"RowAmount"_s, u"10,00"_s}}});
    QByteArray latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n";
    for (const QChar ch : body) latin += ch == u'€' ? '\xA4' : static_cast<char>(ch.unicode());
    const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body.toUtf8();
    const QByteArray bom = "\xEF\xBB\xBF" + body.toUtf8();
    const QByteArray undeclared = body.toUtf8();
    for (const QByteArray& bytes : {latin, utf8, bom, undeclared}) {
        ImportGrid grid;
        EXPECT_EQ(readFinvoiceBytes(bytes, grid).problem, QString());
        ASSERT_EQ(grid.invoices.size(), 1u);
        EXPECT_EQ(grid.invoices[0].cell[7], u"Äänekosken Kärry Oy"_s);
        ASSERT_EQ(grid.lines.size(), 1u);
        EXPECT_EQ(grid.lines[0].cell[p::kLineText], u"Öljy €"_s);
    }
}

TEST_F(FinvoiceReader, BadInputSaysWhyAndChangesNothing) {
    ImportGrid grid;
    readFinvoiceText(message(u"K-1"_s, u"124,00"_s, {kRow100}), grid);
    ASSERT_EQ(grid.invoices.size(), 1u);
    const QString intact = message(u"K-2"_s, u"1,00"_s, {kRow24});
    struct Bad {
        QByteArray bytes;
        const char* says;
    };
    const Bad cases[] = {
        {(intact + u"<Finvoice><InvoiceNumber>K-3</Invoice></Finvoice>"_s).toUtf8(),
         "kelvollista XML"},
        // An entity is no value: it is neither fetched nor expanded.
        {"<!DOCTYPE Finvoice [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<Finvoice><InvoiceNumber>&x;</InvoiceNumber></Finvoice>",
         "kelvollista XML"},
        {"<?xml version=\"1.0\"?><Lasku>ei verkkolasku</Lasku>", "ei ole Finvoice"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Finvoice>\xC4</Finvoice>", "UTF-8"},
        {"<?xml version=\"1.0\" encoding=\"X-NONE-SUCH\"?><Finvoice/>", "X-NONE-SUCH"},
        {"<finvoice><InvoiceNumber>P-1</InvoiceNumber></finvoice>", "ei ole Finvoice"},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.says);
        const p::ReadOutcome outcome = readFinvoiceBytes(bad.bytes, grid);
        EXPECT_TRUE(outcome.problem.contains(QString::fromUtf8(bad.says))) << outcome.problem.toStdString();
        EXPECT_EQ(outcome.invoicesAdded, 0);
        ASSERT_EQ(grid.invoices.size(), 1u);
        EXPECT_EQ(grid.invoices[0].cell[p::kColInvoiceNo], u"K-1"_s);
        EXPECT_EQ(grid.lines.size(), 1u);
    }
    // An empty text is quietly nothing.
    EXPECT_EQ(readFinvoiceText(QString(), grid).problem, QString());
}

struct RowCase {
    const char* file;
    const char* number;
    const char* booked;
    const char* difference;
    std::vector<std::array<const char*, 4>> rows;  // text, net, VAT, total
};

TEST_F(FinvoiceReader, EveryRowWithAnAmountIsReadWithItsNetVatAndTotal) {
    // Rows that give only their total and VAT percent (consumer invoices), a
    // negative advance row among them: net = total / (1 + rate), VAT the rest.
    // Such rows used to be dropped, the advance row too, so the rows did not
    // total the invoice.
    const RowCase cases[] = {
        {"kulutuslasku_ennakkorivi_30.xml", "778899", "200", "0",
         {{"Sähkön myynti 1.11.-30.11.2018", "241,94", "58,06", "300,00"},
          {"Ennakkomaksu", "-80,65", "-19,35", "-100,00"}}},
        {"Verkkoyhtion_kulutuslaskuesimerkki_20190405.xml", "", "57,12", "0", {}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes =
            fixtureBytes(u"purchases/finvoice/"_s + QString::fromLatin1(c.file));
        EXPECT_EQ(kx::test::schemaProblems(bytes, u"finvoice/Finvoice3.0.xsd"_s), QString());
        ImportGrid grid;
        ASSERT_EQ(readFinvoiceBytes(bytes, grid).invoicesAdded, 1);
        const auto& cell = grid.invoices[0].cell;
        if (*c.number) EXPECT_EQ(cell[p::kColInvoiceNo], QString::fromUtf8(c.number));
        EXPECT_EQ(cell[p::kColBooked], QString::fromUtf8(c.booked));
        EXPECT_EQ(cell[p::kColDifference], QString::fromUtf8(c.difference));
        // Whatever the rows, net plus VAT is the total of each.
        kx::platform::Money total;
        for (const auto& line : grid.lines) {
            EXPECT_EQ(p::finvoiceAmount(line.cell[p::kLineNet]) +
                          p::finvoiceAmount(line.cell[p::kLineVat]),
                      p::finvoiceAmount(line.cell[p::kLineTotal]))
                << line.cell[p::kLineText].toStdString();
            total += p::finvoiceAmount(line.cell[p::kLineTotal]);
        }
        EXPECT_EQ(total, p::finvoiceAmount(cell[p::kColToPay]));
        if (c.rows.empty()) {
            EXPECT_EQ(grid.lines.size(), 9u);  // the nine rows that carry an amount
            continue;
        }
        ASSERT_EQ(grid.lines.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const auto& l = grid.lines[i].cell;
            EXPECT_EQ(l[p::kLineText], QString::fromUtf8(c.rows[i][0]));
            EXPECT_EQ(l[p::kLineNet], QString::fromUtf8(c.rows[i][1]));
            EXPECT_EQ(l[p::kLineVat], QString::fromUtf8(c.rows[i][2]));
            EXPECT_EQ(l[p::kLineTotal], QString::fromUtf8(c.rows[i][3]));
        }
    }
}

TEST_F(FinvoiceReader, ARowWithoutRowAmountTotalsItsNetAndVat) {
    // 2.01 and 3.0 rows often give net and VAT only; such a row used to
    // book nothing, the whole invoice left as "Kirjausero".
    const std::vector<std::pair<QString, QString>> netAndVat = {
        {u"ArticleName"_s, u"Huolto"_s}, {u"RowVatRatePercent"_s, u"25,5"_s},
        {u"RowVatAmount"_s, u"25,50"_s}, {u"RowVatExcludedAmount"_s, u"100,00"_s}};
    const std::vector<std::pair<QString, QString>> netOnly = {
        {u"ArticleName"_s, u"Osat"_s}, {u"RowVatRatePercent"_s, u"25,5"_s},
        {u"RowVatExcludedAmount"_s, u"10,00"_s}};
    ImportGrid grid;
    ASSERT_EQ(readFinvoiceText(message(u"N-1"_s, u"138,05"_s, {netAndVat, netOnly}), grid)
                  .invoicesAdded,
              1);
    ASSERT_EQ(grid.lines.size(), 2u);
    EXPECT_EQ(grid.lines[0].cell[p::kLineTotal], u"125,5"_s);
    EXPECT_EQ(grid.lines[1].cell[p::kLineVat], u"2,55"_s);
    EXPECT_EQ(grid.lines[1].cell[p::kLineTotal], u"12,55"_s);
    EXPECT_EQ(grid.invoices[0].cell[p::kColBooked], u"138,05"_s);
    EXPECT_EQ(grid.invoices[0].cell[p::kColDifference], u"0"_s);
}

TEST_F(FinvoiceReader, OnlyTheFinvoiceElementOpensAMessage) {
    // An element whose name only begins with "Finvoice" used to be cut as a
    // message of its own, so the first invoice showed the second's message.
    const QString senderInfo =
        u"<FinvoiceSenderInfo Version=\"2.0\"><MessageDetails><MessageIdentifier>1"
        u"</MessageIdentifier></MessageDetails></FinvoiceSenderInfo>\r\n"_s;
    const QString first = message(u"C-1"_s, u"24,00"_s, {kRow24});
    const QString second = message(u"C-2"_s, u"50,00"_s, {kRow24});
    ImportGrid grid;
    ASSERT_EQ(readFinvoiceText(senderInfo + first + u"\r\n"_s + second, grid).invoicesAdded, 2);
    ASSERT_EQ(grid.invoices.size(), 2u);
    EXPECT_EQ(grid.invoices[0].message, first);
    EXPECT_EQ(grid.invoices[1].message, second);
    EXPECT_EQ(p::cutFinvoiceMessages(senderInfo + first).size(), 1u);
}

TEST_F(FinvoiceReader, ABatchOfMessagesEachBehindItsOwnDeclarationIsRead) {
    // An operator's batch: the SOAP envelope at the very top, then each
    // ISO-8859-15 message with its own declaration. Read as UTF-8 for want
    // of a declaration at the top, it used to be refused whole.
    const QByteArray bytes = fixtureBytes(u"purchases/finvoice/operaattorin_erakansio_30.xml"_s);
    // Each part validates against its own schema.
    const qsizetype firstMessage = bytes.indexOf("<?xml");
    const qsizetype secondEnvelope = bytes.indexOf("<SOAP-ENV:Envelope", firstMessage);
    ASSERT_GT(firstMessage, 0);
    ASSERT_GT(secondEnvelope, firstMessage);
    EXPECT_EQ(kx::test::schemaProblems(bytes.left(firstMessage), u"soap/envelope.xsd"_s), QString());
    EXPECT_EQ(kx::test::schemaProblems(bytes.mid(firstMessage, secondEnvelope - firstMessage),
                                       u"finvoice/Finvoice3.0.xsd"_s),
              QString());
    // The same with the style-sheet line the published messages carry
    // after their declaration: it names no encoding and cuts nothing.
    QByteArray styled = bytes;
    styled.replace("encoding=\"ISO-8859-15\"?>\n",
                   "encoding=\"ISO-8859-15\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"Finvoice.xsl\"?>\n");
    ASSERT_NE(styled, bytes);
    for (const QByteArray& file : {bytes, styled}) {
        ImportGrid grid;
        const p::ReadOutcome outcome = readFinvoiceBytes(file, grid);
        EXPECT_EQ(outcome.problem, QString());
        ASSERT_EQ(outcome.invoicesAdded, 2);
        for (const auto& invoice : grid.invoices) {
            EXPECT_EQ(invoice.cell[p::kColInvoiceNo], u"123456"_s);
            EXPECT_EQ(invoice.cell[20], u"Jyväskylä"_s);  // "Laskuttajan postitoimip."
            EXPECT_TRUE(invoice.message.startsWith(u"<Finvoice "_s));
        }
    }
}
