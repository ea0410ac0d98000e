// The camt.054 reader of the reference-payment window: every fixture is
// first checked against its official schema, then read.

#include "common/test_support.h"
#include "invoicing/bankfiles/camt054.h"
#include "purchases/purchase_fixture.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QStringList>

namespace kx::test {
namespace {

using namespace kx::invoicing::bankfiles;
using platform::Money;

// Builds small camt.054 messages as text in two schema versions and passes them, along with two
// stored samples, to lueCamt054Tiedosto, then checks the rows in rivit and the problems in
// ongelmat. The text is nested by document, entry and tx, and the Version handed down through them
// picks the namespace and the spots where the two layouts differ. For the samples and the table,
// schemaProblems runs before the reader, so a failure there separates a bad fixture from a bad
// reading. The helpers break the text into lines because problems are checked by line number and
// by the raw line.
enum class Version { V02, V08 };

// Has to agree with schema(), as validation matches elements by their namespace. Whatever is not
// V02 gets the 08 text in both functions, so a further version needs a branch in each.
QString ns(Version v) {
    return v == Version::V02 ? QStringLiteral("urn:iso:std:iso:20022:tech:xsd:camt.054.001.02")
                             : QStringLiteral("urn:iso:std:iso:20022:tech:xsd:camt.054.001.08");
}
QString schema(Version v) {
    return v == Version::V02 ? QStringLiteral("iso20022/camt.054.001.02.xsd")
                             : QStringLiteral("iso20022/camt.054.001.08.xsd");
}

// The defaults make a euro payment of 10.00 with no reference. The tests fill the members by
// position, as in Tx{ref, amount, ccy}, so their order here is part of how they are used.
struct Tx {
    QString ref;
    QString amount = QStringLiteral("10.00");
    QString ccy = QStringLiteral("EUR");
    QString name = QStringLiteral("Maksaja Oy");
    QString archive = QStringLiteral("ARK1");
};

// The parts are written in the order references, amounts, parties, remittance, dates, because the
// schema fixes the sequence of the child elements and would reject another.
QString tx(Version v, const Tx& t) {
    QString out =
        QStringLiteral("<TxDtls>\n<Refs><AcctSvcrRef>%1</AcctSvcrRef></Refs>\n").arg(t.archive);
    // The indicator is CRDT whatever the entry says, so a DBIT entry of version 08 holds a
    // transaction marked CRDT.
    if (v == Version::V08)
        out += QStringLiteral("<Amt Ccy=\"%1\">%2</Amt><CdtDbtInd>CRDT</CdtDbtInd>\n")
                   .arg(t.ccy, t.amount);
    out += QStringLiteral("<AmtDtls><TxAmt><Amt Ccy=\"%1\">%2</Amt></TxAmt></AmtDtls>\n")
               .arg(t.ccy, t.amount);
    // Version 08 wraps the payer's name in a Pty element, where version 02 has it directly under
    // Dbtr.
    out += v == Version::V02
               ? QStringLiteral("<RltdPties><Dbtr><Nm>%1</Nm></Dbtr></RltdPties>\n").arg(t.name)
               : QStringLiteral("<RltdPties><Dbtr><Pty><Nm>%1</Nm></Pty></Dbtr></RltdPties>\n")
                     .arg(t.name);
    // The reference goes in unescaped, which lets a test put a comment, a CDATA section or a
    // character reference inside it; a bare & or < would break the document. Without a reference
    // the transaction carries free text instead, and the tests expect neither a row nor a problem
    // from it.
    if (!t.ref.isEmpty())
        out +=
            QStringLiteral("<RmtInf><Strd><CdtrRefInf><Ref>%1</Ref></CdtrRefInf></Strd></RmtInf>\n")
                .arg(t.ref);
    else
        out += QStringLiteral("<RmtInf><Ustrd>Lasku 1001</Ustrd></RmtInf>\n");
    // One day before the booking date that entry() writes, so the two date cells of a row can be
    // told apart.
    out += QStringLiteral(
        "<RltdDts><AccptncDtTm>2024-01-01T09:00:00</AccptncDtTm></RltdDts>\n</TxDtls>\n");
    return out;
}

// Reading the braces of Entry{{{plain, rf}}} from the outside: the entry, its details, and one
// NtryDtls list with two transactions. Entry{{{plain}, {second}}} would be two lists of one.
struct Entry {
    std::vector<std::vector<Tx>> details;  // one list per NtryDtls
    QString direction = QStringLiteral("CRDT");
    QString status = QStringLiteral("BOOK");
    bool reversal = false;
};

// The entry's own amount is fixed at 10.00 whatever its transactions add up to. With plain at
// 10.00 and rf at 5.00 they make 15.00, and the table still expects both rows and no problem.
QString entry(Version v, const Entry& e) {
    QString out =
        QStringLiteral("<Ntry>\n<Amt Ccy=\"EUR\">10.00</Amt>\n<CdtDbtInd>%1</CdtDbtInd>\n")
            .arg(e.direction);
    // Stands between the direction and the status, as the schema's sequence demands, and is left
    // out when false.
    if (e.reversal) out += QStringLiteral("<RvslInd>true</RvslInd>\n");
    // Version 08 puts the status code in a Cd element of its own, which the table's nested status
    // case reads.
    out += v == Version::V02 ? QStringLiteral("<Sts>%1</Sts>\n").arg(e.status)
                             : QStringLiteral("<Sts><Cd>%1</Cd></Sts>\n").arg(e.status);
    // The ESCT code becomes the Tietue cell and this date the booking date, as the test of the row
    // texts shows.
    out += QStringLiteral(
        "<BookgDt><Dt>2024-01-02</Dt></BookgDt>\n"
        "<BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>RCDT</Cd><SubFmlyCd>ESCT</SubFmlyCd></Fmly></Domn>"
        "</BkTxCd>\n");
    for (const std::vector<Tx>& d : e.details) {
        out += QStringLiteral("<NtryDtls>\n");
        for (const Tx& t : d) out += tx(v, t);
        out += QStringLiteral("</NtryDtls>\n");
    }
    return out + QStringLiteral("</Ntry>\n");
}

// One account with its entries; the IBAN is expected in the Pankkitili cell of the rows read from
// them.
struct Notification {
    QString iban;
    std::vector<Entry> entries;
};

QByteArray document(Version v, const std::vector<Notification>& notifications) {
    QString out = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document xmlns=\"%1\">\n"
                      "<BkToCstmrDbtCdtNtfctn>\n<GrpHdr><MsgId>M1</MsgId>"
                      "<CreDtTm>2024-01-02T10:00:00</CreDtTm></GrpHdr>\n")
                      .arg(ns(v));
    // Gives the notifications the running Ids N1, N2 and so on, so that two in one message differ.
    int n = 0;
    for (const Notification& nt : notifications) {
        out += QStringLiteral(
                   "<Ntfctn>\n<Id>N%1</Id><CreDtTm>2024-01-02T10:00:00</CreDtTm>\n"
                   "<Acct><Id><IBAN>%2</IBAN></Id></Acct>\n")
                   .arg(++n)
                   .arg(nt.iban);
        for (const Entry& e : nt.entries) out += entry(v, e);
        out += QStringLiteral("</Ntfctn>\n");
    }
    out += QStringLiteral("</BkToCstmrDbtCdtNtfctn>\n</Document>\n");
    return out.toUtf8();
}

// Every element with the prefix "c", the namespace bound to it.
QByteArray prefixed(const QByteArray& xml) {
    // The pattern needs a letter after the bracket or its slash, so <Ntry> becomes <c:Ntry> and
    // </Ntry> becomes </c:Ntry>, while the XML declaration, which starts with <?, stays as it is.
    QString text = QString::fromUtf8(xml);
    text.replace(QRegularExpression(QStringLiteral("<(/?)([A-Za-z])")),
                 QStringLiteral("<\\1c:\\2"));
    // Must follow the first replacement, as it looks for the name already prefixed. Without it the
    // prefix c would be bound to no namespace.
    text.replace(QStringLiteral("<c:Document xmlns="), QStringLiteral("<c:Document xmlns:c="));
    return text.toUtf8();
}

// Two accounts are needed to show which notification a row came from; with one, a reader that kept
// the first account throughout would pass.
const QString kIban = QStringLiteral("FI2112345600000785");
const QString kIban2 = QStringLiteral("FI7433010001222090");

QStringList refs(const LukuTulos& r) {
    QStringList out;
    for (const Viitemaksu& row : r.rivit) out << row.solu(sarake::Viite);
    return out;
}

TEST(Camt054Reader, FinnishSampleGivesItsBookedCredits) {
    const QByteArray bytes =
        readFileBytes(fixturePath("invoicing/bankfiles/FI_camt_054_sample.xml"));
    ASSERT_EQ(schemaProblems(bytes, schema(Version::V02)), QString());
    const LukuTulos read = lueCamt054Tiedosto(bytes, "/p/sample.xml");
    EXPECT_TRUE(read.ongelmat.empty());
    // The credit notes that the two first transfers deduct used to be
    // dropped with their references; each reference is now a row of its
    // own amount, and the company's own payment out (a debit) is no row.
    ASSERT_EQ(read.rivit.size(), 7u);
    const Viitemaksu& first = read.rivit[0];
    // Compares the whole row, cell by cell in column order. Dates come out as dd.MM.yyyy, and the
    // amount's text keeps the decimal point of the file.
    EXPECT_EQ(
        QStringList(first.solut.begin(), first.solut.end()),
        (QStringList{"DMCT", "FI7433010001222090", "29.07.2017", "28.07.2017",
                     "D091029N987654321S001", "3900", "PAYERS NAME1", "2500.00", "", "", ""}));
    EXPECT_EQ(first.maara, Money::fromUnits(2500));
    EXPECT_EQ(refs(read),
              (QStringList{"3900", "12344", "43216", "3900", "43216", "RF7812345", "RF0812344"}));
    // A deducted credit note is a negative amount, so adding up a transfer's rows gives what was
    // really paid.
    EXPECT_EQ(read.rivit[1].maara, -Money::fromUnits(600));
    // Both rows come from the same transfer and share its archive id; the second has /2 added,
    // which keeps the two apart.
    EXPECT_EQ(read.rivit[1].solu(sarake::ArkTunnus), "D091029N987654321S001/2");
    EXPECT_EQ(read.rivit[3].solu(sarake::Tietue), "PMDD");
    EXPECT_EQ(read.rivit[5].maara, Money::fromUnits(3500));
    EXPECT_EQ(read.rivit[6].maara, -Money::fromUnits(1000));
}

// A transfer that pays an invoice less a credit note named only by its
// document number used to be dropped whole: the block without a reference
// was passed over and the reference's amount did not add up to the
// transfer. The credit note comes off what the reference is paid.
TEST(Camt054Reader, CreditNoteByItsNumberReducesTheReference) {
    const QByteArray bytes = readFileBytes(
        fixturePath("invoicing/bankfiles/layouts/camt_credit_note_by_number.xml"));
    ASSERT_EQ(schemaProblems(bytes, schema(Version::V02)), QString());
    const LukuTulos read = lueCamt054Tiedosto(bytes, "/p/camt.xml");
    EXPECT_TRUE(read.ongelmat.empty());
    ASSERT_EQ(read.rivit.size(), 1u);
    EXPECT_EQ(read.rivit[0].solu(sarake::Viite), "9544208");
    // The invoice's 1371.13 less the credit note's 628.68 leaves 742.45, the amount of the
    // transfer.
    EXPECT_EQ(read.rivit[0].maara, Money::fromCents(74245));
    EXPECT_EQ(read.rivit[0].solu(sarake::Maksu), "742.45");

    // A credit note larger than what it is said to reduce is no payment to
    // guess at: the transaction is a problem and nothing of it is taken.
    QByteArray wrong = bytes;
    // With 600.00 in place of 628.68 the reference comes to 771.13, which is 28.68 more than the
    // 742.45 transferred.
    wrong.replace("<CdtNoteAmt Ccy=\"EUR\">628.68", "<CdtNoteAmt Ccy=\"EUR\">600.00");
    // The changed file still fits the schema, so the problem below comes from the sums and not
    // from the file's form.
    ASSERT_EQ(schemaProblems(wrong, schema(Version::V02)), QString());
    const LukuTulos off = lueCamt054Tiedosto(wrong, "/p/camt.xml");
    EXPECT_TRUE(off.rivit.empty());
    ASSERT_EQ(off.ongelmat.size(), 1u);
    // The text names the reference, the credit note and both sums, so a user can find the payment
    // by hand. The difference is the transfer less the references: 742.45 - 771.13 = -28.68.
    EXPECT_EQ(off.ongelmat[0].odotettiin,
              QString::fromUtf8("viitteiden 9544208 summat vähennettyinä hyvityslaskuilla "
                                "9582095 (600.00) yhteensä tapahtuman summa 742.45 (viitteissä "
                                "771.13, ero -28.68); tapahtumaa ei kirjata"));
}

TEST(Camt054Reader, FixturesTable) {
    // Written with leading zeros, which the rows are expected to lose: 0000010016 is read as
    // 10016.
    const Tx plain{QStringLiteral("0000010016")};
    const Tx second{QStringLiteral("10029"), QStringLiteral("20.50")};
    const Tx rf{QStringLiteral("RF18539007547034"), QStringLiteral("5.00")};
    const Tx usd{QStringLiteral("10032"), QStringLiteral("7.00"), QStringLiteral("USD")};
    // The reversal, debit and pending entries all hold the reference 10029. In the case that has
    // both a debit and a pending entry it is expected once, so a pending entry taken by mistake
    // would show up as a second 10029.
    Entry reversal{{{second}}};
    reversal.reversal = true;
    Entry debit{{{second}}};
    debit.direction = QStringLiteral("DBIT");
    Entry pending{{{second}}};
    pending.status = QStringLiteral("PDNG");
    // The three bytes of the UTF-8 byte-order mark, put in front of one case's bytes.
    const QByteArray bom("\xEF\xBB\xBF");

    // A case gives the file and what must come out of it: the references in file order, the
    // account of each row, and the number of problems. In the case of texts in parts, 0000, 0100
    // and 16 join to 0000010016 and are read as 10016, and &#53; is the digit 5 that completes
    // RF18539007547034.
    const struct {
        const char* name;
        Version version;
        QByteArray bytes;
        QStringList refs;
        QStringList ibans;
        // The dollar transaction counts as one problem, while the euro transaction in the same
        // entry is still read. A transaction without a reference and a pending entry are passed
        // over and count as none.
        int problems;
    } cases[] = {
        {"nested status",
         Version::V08,
         document(Version::V08, {{kIban, {Entry{{{plain, rf}}}}}}),
         {"10016", "RF18539007547034"},
         {kIban, kIban},
         0},
        {"prefix",
         Version::V02,
         prefixed(document(Version::V02, {{kIban, {Entry{{{plain}}}}}})),
         {"10016"},
         {kIban},
         0},
        {"byte-order mark",
         Version::V02,
         bom + document(Version::V02, {{kIban, {Entry{{{plain}}}}}}),
         {"10016"},
         {kIban},
         0},
        {"batch in two details",
         Version::V02,
         document(Version::V02, {{kIban, {Entry{{{plain, Tx{}}, {second}}}}}}),
         {"10016", "10029"},
         {kIban, kIban},
         0},
        // A reversal used to be dropped; it is the negative of its payment.
        {"reversal",
         Version::V02,
         document(Version::V02, {{kIban, {Entry{{{plain}}}, reversal}}}),
         {"10016", "10029"},
         {kIban, kIban},
         0},
        {"two notifications",
         Version::V02,
         document(Version::V02, {{kIban, {Entry{{{plain}}}}}, {kIban2, {Entry{{{second}}}}}}),
         {"10016", "10029"},
         {kIban, kIban2},
         0},
        // A debit of a received transfer takes the payment back.
        {"debit and pending",
         Version::V08,
         document(Version::V08, {{kIban, {debit, pending, Entry{{{rf}}}}}}),
         {"10029", "RF18539007547034"},
         {kIban, kIban},
         0},
        // A text written in parts (a comment, a CDATA section, a character
        // reference) reads as the whole of it.
        {"texts in parts",
         Version::V02,
         document(
             Version::V02,
             {{kIban,
               {Entry{{{Tx{QStringLiteral(" 0000<!-- viite -->0100<![CDATA[16]]> ")},
                        Tx{QStringLiteral("RF18&#53;39007547034"), QStringLiteral("5.00")}}}}}}}),
         {"10016", "RF18539007547034"},
         {kIban, kIban},
         0},
        {"USD credit",
         Version::V02,
         document(Version::V02, {{kIban, {Entry{{{usd, plain}}}}}}),
         {"10016"},
         {kIban},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray body = c.bytes;
        // The mark is taken off for the schema check alone; the reader below gets c.bytes with the
        // mark still in front.
        if (body.startsWith(bom)) body = body.mid(bom.size());
        // An ASSERT, so a fixture that breaks its schema ends the whole test. The comparisons
        // below are EXPECTs and let the later cases run.
        ASSERT_EQ(schemaProblems(body, schema(c.version)), QString());
        const LukuTulos read = lueCamt054Tiedosto(c.bytes, "/p/camt.xml");
        EXPECT_EQ(refs(read), c.refs);
        QStringList ibans;
        for (const Viitemaksu& row : read.rivit) ibans << row.solu(sarake::Pankkitili);
        EXPECT_EQ(ibans, c.ibans);
        EXPECT_EQ(static_cast<int>(read.ongelmat.size()), c.problems);
    }
}

TEST(Camt054Reader, RowTextsAndTheUsdProblem) {
    const Tx usd{QStringLiteral("10032"), QStringLiteral("7.00"), QStringLiteral("USD")};
    const QByteArray bytes =
        document(Version::V02, {{kIban, {Entry{{{usd, Tx{QStringLiteral("10016")}}}}}}});
    const LukuTulos read = lueCamt054Tiedosto(bytes, "/p/camt.xml");
    ASSERT_EQ(read.rivit.size(), 1u);
    EXPECT_EQ(QStringList(read.rivit[0].solut.begin(), read.rivit[0].solut.end()),
              (QStringList{"ESCT", kIban, "02.01.2024", "01.01.2024", "ARK1", "10016", "Maksaja Oy",
                           "10.00", "", "", ""}));
    ASSERT_EQ(read.ongelmat.size(), 1u);
    const LukuOngelma& p = read.ongelmat[0];
    EXPECT_EQ(p.tiedosto, "/p/camt.xml");
    // Line numbers count from 1, hence the index p.rivi - 1. The ASSERT keeps it from going below
    // zero, and value() gives an empty string past the end, which would then fail the comparison.
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    ASSERT_GT(p.rivi, 0);
    EXPECT_EQ(p.raakaRivi, lines.value(p.rivi - 1).trimmed());
    // In a version 02 document the transaction's currency stands on its AmtDtls line alone, so
    // this ties the problem to the amount and not to the start of the entry.
    EXPECT_TRUE(p.raakaRivi.contains("USD")) << p.raakaRivi.toStdString();
    EXPECT_EQ(p.odotettiin, "hyvitys euroina (tapahtuman valuutta USD), viite 10032 jätetty pois");
}

TEST(Camt054Reader, BrokenFileIsOneProblemWithItsLine) {
    QByteArray bytes = document(Version::V02, {{kIban, {Entry{{{Tx{QStringLiteral("10016")}}}}}}});
    // The fixture has a single entry, so this makes one mismatched end tag. entry() writes it on a
    // line of its own, which lets the test find it by the exact text of the line.
    bytes.replace("</Ntry>", "</Ntr>");
    const LukuTulos read = lueCamt054Tiedosto(bytes, "/p/broken.xml");
    EXPECT_TRUE(read.rivit.empty());
    ASSERT_EQ(read.ongelmat.size(), 1u);
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    // indexOf counts from 0 and the reported line from 1.
    const int at = static_cast<int>(lines.indexOf(QStringLiteral("</Ntr>"))) + 1;
    EXPECT_EQ(read.ongelmat[0].rivi, at);
    EXPECT_EQ(read.ongelmat[0].raakaRivi, "</Ntr>");
    EXPECT_TRUE(read.ongelmat[0].odotettiin.startsWith("hyvin muodostettu XML"));
}

// The file is read entry by entry: a fault far after entries that read well
// still gives none of them, only the fault, so that half a file is never
// booked as if it were the whole.
TEST(Camt054Reader, AFaultAfterGoodEntriesGivesNoneOfThem) {
    // The last entry has no reference and gives no row, so the uncut file is expected to yield two
    // rows from its three entries.
    QByteArray bytes = document(
        Version::V02, {{kIban, {Entry{{{Tx{QStringLiteral("10016")}}}}}},
                       {kIban2, {Entry{{{Tx{QStringLiteral("10029")}}}}, Entry{{{Tx{}}}}}}});
    const LukuTulos good = lueCamt054Tiedosto(bytes, "/p/good.xml");
    // Shows that the file reads well before it is cut, so the empty result further down can only
    // come from the cut.
    ASSERT_EQ(refs(good), (QStringList{"10016", "10029"}));
    EXPECT_EQ(good.rivit[0].solu(sarake::Pankkitili), kIban);
    EXPECT_EQ(good.rivit[1].solu(sarake::Pankkitili), kIban2);

    // The last </Ntfctn> comes after all three entries, so each of them is complete and what is
    // missing is the closing tags of the notification, the message and the document.
    const qsizetype cut = bytes.lastIndexOf("</Ntfctn>");
    bytes.truncate(cut);
    const LukuTulos cutOff = lueCamt054Tiedosto(bytes, "/p/cut.xml");
    EXPECT_TRUE(cutOff.rivit.empty());
    ASSERT_EQ(cutOff.ongelmat.size(), 1u);
    EXPECT_TRUE(cutOff.ongelmat[0].odotettiin.startsWith("hyvin muodostettu XML"));
    EXPECT_GT(cutOff.ongelmat[0].rivi, 0);
}

TEST(Camt054Reader, DeclaredEncodingAndNoDocumentType) {
    QByteArray latin = document(Version::V02, {{kIban,
                                                {Entry{{{Tx{QStringLiteral("10016"), "1.00", "EUR",
                                                            QString::fromUtf8("Äijälä Oy")}}}}}}});
    latin.replace("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"");
    // The declaration and the bytes have to change together. Here the text is encoded anew with
    // one byte for each letter, so ä is no longer valid UTF-8 and the name comes out right only if
    // the reader follows the declared encoding.
    latin = QString::fromUtf8(latin).toLatin1();
    const LukuTulos read = lueCamt054Tiedosto(latin, "l.xml");
    ASSERT_EQ(read.rivit.size(), 1u);
    EXPECT_EQ(read.rivit[0].solu(sarake::Nimi), QString::fromUtf8("Äijälä Oy"));

    QByteArray withEntity =
        document(Version::V02, {{kIban, {Entry{{{Tx{QStringLiteral("10016")}}}}}}});
    // The trailing space limits the match to the opening tag. The entity is declared but used
    // nowhere, so the refusal must come from the DOCTYPE itself and not from an entity being
    // expanded.
    withEntity.replace("<Document ", "<!DOCTYPE Document [<!ENTITY x \"RF\">]>\n<Document ");
    const LukuTulos refused = lueCamt054Tiedosto(withEntity, "e.xml");
    EXPECT_TRUE(refused.rivit.empty());
    ASSERT_EQ(refused.ongelmat.size(), 1u);
    EXPECT_EQ(refused.ongelmat[0].odotettiin, "XML ilman DOCTYPE-määrittelyä");
}

}  // namespace
}  // namespace kx::test
