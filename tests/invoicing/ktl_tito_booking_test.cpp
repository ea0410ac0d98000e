// Reference-payment (KTL), TITO and semicolon-separated files written by
// hand from the banks' published record layouts, read and booked: a
// correction, a file of direct debits only, a totals record that disagrees,
// another account, payment and value dates apart, and amounts beyond the
// money range.

#include "bankfile_booking_fixture.h"
#include "invoicing/bankfiles/csv_reader.h"
#include "invoicing/bankfiles/ktl.h"
#include "invoicing/bankfiles/tito.h"
#include "platform/windows1252.h"

namespace kx::test {
namespace {

using namespace kx::invoicing::bankfiles;
namespace answer = platform::ui::answer;

const QLocale kFi(QLocale::Finnish, QLocale::Finland);

QByteArray file(const QStringList& lines) {
    return platform::encodeWindows1252(lines.join("\r\n") + "\r\n");
}

// Batch record 0, 90 characters: 1 "0" | 2-7 creation date YYMMDD | 8-11
// time HHMM | 12-13 bank | 14-22 the biller's service id | 23 currency "1"
// | 24-90 blanks.
const QString kHeader =
    QStringLiteral("0") + "240103" + "0800" + "12" + "000012345" + "1" + QString(67, u' ');

// Payment record 3 (reference payment) or 5 (direct debit), 90 characters:
//  1 kind | 2-15 account (14, machine form) | 16-21 booking date YYMMDD |
//  22-27 payment date YYMMDD | 28-43 archive id (16) | 44-63 reference (20,
//  zero-filled) | 64-75 payer's name (12) | 76 currency "1" | 77 name
//  source | 78-87 amount in cents (10) | 88 correction "0"/"1" | 89 channel
//  | 90 feedback code of a direct debit.
QString payment(QChar kind, const QString& account, const QString& archive, const QString& ref,
                const QString& cents, QChar correction = u'0', QChar feedback = u' ',
                const QString& name = QStringLiteral("MAKSAJA OY")) {
    return QString(kind) + account + "240103" + "240102" + archive.leftJustified(16, u' ') +
           ref.rightJustified(20, u'0') + name.leftJustified(12, u' ') + "1" + "A" +
           cents.rightJustified(10, u'0') + correction + "A" + feedback;
}

// Totals record 9, 90 characters: 1 "9" | 2-7 count of reference payments
// | 8-18 their amount in cents (11) | 19-24 count of corrections | 25-35
// their amount (11) | 36-40 count of failed direct debits (5), blank in
// the older layout | 41-90 blanks.
QString totals(int payments, const QString& cents, int corrections, const QString& corrCents,
               std::optional<int> failed = std::nullopt) {
    return QStringLiteral("9") + QString::number(payments).rightJustified(6, u'0') +
           cents.rightJustified(11, u'0') + QString::number(corrections).rightJustified(6, u'0') +
           corrCents.rightJustified(11, u'0') +
           (failed ? QString::number(*failed).rightJustified(5, u'0') : QString(5, u' ')) +
           QString(50, u' ');
}

const QString kOwn = QStringLiteral("12345600000785");    // FI21 1234 5600 0007 85
const QString kOther = QStringLiteral("33010001222090");  // FI74 3301 0001 2220 90

TEST_F(BankFileBooking, KtlTable) {
    const struct {
        const char* name;
        QStringList lines;
        std::optional<int> accountAnswer;
        QStringList notes;
        QStringList open;
        QStringList problems;
        bool blocked;
    } cases[] = {
        // A correction used to be noted and left the payment it cancels booked.
        {"correction",
         {kHeader, payment(u'3', kOwn, "A1", "10016", "10000"),
          payment(u'3', kOwn, "A1", "10016", "10000", u'1'), totals(1, "10000", 1, "10000")},
         std::nullopt,
         {"Kirjattu", "Oikaisu. Kirjattu -100,00", ""},
         {"1001|100", "1002|200", "1003|0", "1005|-40"},
         {},
         false},
        {"correction of an earlier file's payment",
         {kHeader, payment(u'3', kOwn, "A9", "10032", "5000", u'1'), totals(0, "0", 1, "5000")},
         std::nullopt,
         {"Oikaisu. Kirjattu -50,00", ""},
         {"1001|100", "1002|200", "1003|50", "1005|-40"},
         {},
         false},
        // A file of direct debits only used to be no format at all.
        {"direct debits only",
         {kHeader, payment(u'5', kOwn, "D1", "10029", "5000", u'0', u'0'),
          payment(u'5', kOwn, "D2", "10016", "10000", u'0', u'1'), totals(2, "15000", 0, "0")},
         std::nullopt,
         {"Alisuoritus. Kirjattu 50,00 / 200,00", "Suoraveloitus ei onnistunut", "", ""},
         {"1001|100", "1002|150", "1003|0", "1005|-40"},
         {},
         false},
        // A failed direct debit is counted apart in positions 36-40; such a
        // file used to be refused as a mismatch.
        {"failed direct debit counted apart",
         {kHeader, payment(u'5', kOwn, "D1", "10029", "5000", u'0', u'0'),
          payment(u'5', kOwn, "D2", "10016", "10000", u'0', u'1'), totals(1, "5000", 0, "0", 1)},
         std::nullopt,
         {"Alisuoritus. Kirjattu 50,00 / 200,00", "Suoraveloitus ei onnistunut", "", ""},
         {"1001|100", "1002|150", "1003|0", "1005|-40"},
         {},
         false},
        {"failed direct debits miscounted",
         {kHeader, payment(u'5', kOwn, "D1", "10029", "5000", u'0', u'0'),
          payment(u'5', kOwn, "D2", "10016", "10000", u'0', u'1'), totals(1, "5000", 0, "0", 0)},
         std::nullopt,
         {},
         {"1001|100", "1002|200", "1003|0", "1005|-40"},
         {QString::fromUtf8("summatietue, joka täsmää tiedoston tapahtumiin: tietueessa maksut 1 "
                            "kpl 50.00, oikaisut 0 kpl 0.00, epäonnistuneet 0 kpl; luettu maksut 1 "
                            "kpl 50.00, oikaisut 0 kpl 0.00, epäonnistuneet 1 kpl. Tiedostoa ei "
                            "kirjata.")},
         true},
        {"another account",
         {kHeader, payment(u'3', kOther, "A1", "10016", "10000"), totals(1, "10000", 0, "0")},
         answer::Yes,
         {"Kirjattu", ""},
         {"1001|0", "1002|200", "1003|0", "1005|-40"},
         {},
         false},
        // The totals record used to be passed over unread.
        {"totals record disagrees",
         {kHeader, payment(u'3', kOwn, "A1", "10016", "10000"), totals(1, "9000", 0, "0")},
         std::nullopt,
         {},
         {"1001|100", "1002|200", "1003|0", "1005|-40"},
         {QString::fromUtf8("summatietue, joka täsmää tiedoston tapahtumiin: tietueessa maksut 1 "
                            "kpl 90.00, oikaisut 0 kpl 0.00, epäonnistuneet 0 kpl; luettu maksut 1 "
                            "kpl 100.00, oikaisut 0 kpl 0.00, epäonnistuneet 0 kpl. Tiedostoa ei "
                            "kirjata.")},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        const QByteArray bytes = file(c.lines);
        for (const QString& line : c.lines) ASSERT_EQ(line.size(), 90) << line.toStdString();
        EXPECT_EQ(TunnistaMuoto(bytes, "/pankki/viite.txt"), Tiedostomuoto::Ktl);
        LukuTulos read = lueKtlTiedosto(bytes, "/pankki/viite.txt", kFi);
        EXPECT_EQ(problems(read), c.problems);
        EXPECT_EQ(read.estaaKirjauksen, c.blocked);
        // The window never books a file that disagrees with its totals.
        if (c.blocked) read.rivit.clear();
        const ViitekirjausTulos result = book(read.rivit, c.accountAnswer);
        EXPECT_EQ(result.tallennettu, !c.notes.isEmpty());
        EXPECT_EQ(notes(read.rivit), c.notes);
        EXPECT_EQ(openAmounts(), c.open);
    }
}

// The payer's name is positions 64-75; the currency code and the name's
// source that follow it used to end up in the name.
TEST(KtlLayout, NameCurrencyAndSourceApart) {
    const QString line = payment(u'3', kOwn, "A1", "10016", "12550", u'0', u' ', "[IJ[L[ OY");
    LukuTulos read = lueKtlTiedosto(file({kHeader, line}), "k", kFi);
    ASSERT_EQ(read.rivit.size(), 1u);
    EXPECT_EQ(read.rivit[0].solu(sarake::Nimi), QString::fromUtf8("ÄIJÄLÄ OY   "));
    QString dollars = line;
    dollars[75] = u'2';
    read = lueKtlTiedosto(file({kHeader, dollars}), "k", kFi);
    EXPECT_TRUE(read.rivit.empty());
    ASSERT_EQ(read.ongelmat.size(), 1u);
    EXPECT_EQ(read.ongelmat[0].odotettiin,
              QString::fromUtf8("merkissä 76 rahayksikön koodi 1 (euro), tietueessa \"2\""));
}

// A T10 basic transaction record, 188 characters:
//  1-3 "T10" | 4-6 record length 188 | 7-12 transaction number | 13-30
//  archive id (18) | 31-36 booking date | 37-42 value date | 43-48 payment
//  date | 49 transaction code | 50-52 posting code | 53-87 posting text
//  (35) | 88-106 amount: sign and 18 digits of cents | 107 receipt code |
//  108 channel | 109-143 payer's name (35) | 144 name source | 145-158
//  account | 159 account changed | 160-179 reference (20) | 180-187 form
//  number | 188 level.
QString t10(const QString& archive, const QString& amount, const QString& ref,
            const QString& name) {
    return QStringLiteral("T10188") + "000001" + archive.leftJustified(18, u' ') + "240103" +
           "240102" + "240101" + "1" + "710" + QStringLiteral("VIITESIIRTO").leftJustified(35) +
           amount + " " + "A" + name.leftJustified(35, u' ') + "A" + QString(14, u' ') + " " +
           ref.rightJustified(20, u'0') + QString(8, u' ') + "0";
}

// Statement record T00 (the positions read): 1-3 "T00" | 4-6 length |
// 7-9 version | 10-23 account (14).
const QString kT00 = QStringLiteral("T00322100") + kOwn + QString(299, u' ');

TEST_F(BankFileBooking, TitoTable) {
    const QString longName = QStringLiteral("MAKSAJA PITKÄNIMINEN OSAKEYHTIÖ AB");
    const QStringList lines = {
        kT00,
        t10("240103AR0000000001", "+000000000000005000", "10029", longName),
        // Beyond the money range: used to be no figure a reader could refuse.
        t10("240103AR0000000002", "+999999999999999999", "10016", "X"),
    };
    for (const QString& line : lines.mid(1)) ASSERT_EQ(line.size(), 188);
    const QByteArray bytes = file(lines);
    EXPECT_EQ(TunnistaMuoto(bytes, "/pankki/tito.txt"), Tiedostomuoto::Tito);
    LukuTulos read = lueTitoTiedosto(bytes, "/pankki/tito.txt", kFi);
    EXPECT_EQ(problems(read), (QStringList{"merkeissä 88-106 summa, joka mahtuu rahasummaksi"}));
    ASSERT_EQ(read.ongelmat.size(), 1u);
    EXPECT_EQ(read.ongelmat[0].rivi, 3);
    EXPECT_EQ(read.ongelmat[0].tiedosto, "/pankki/tito.txt");
    ASSERT_EQ(read.rivit.size(), 1u);
    const Viitemaksu& row = read.rivit[0];
    // The payment date used to be read from the value date's positions.
    EXPECT_EQ(row.solu(sarake::Kirjauspv), "03.01.24");
    EXPECT_EQ(row.solu(sarake::Maksupv), "01.01.24");
    EXPECT_EQ(row.arvopv, "02.01.24");
    EXPECT_EQ(row.solu(sarake::Nimi), longName.leftJustified(35));
    EXPECT_EQ(row.solu(sarake::Pankkitili), kOwn);
    book(read.rivit);
    EXPECT_EQ(notes(read.rivit), (QStringList{"Alisuoritus. Kirjattu 50,00 / 200,00", ""}));
    EXPECT_EQ(openAmounts(), (QStringList{"1001|100", "1002|150", "1003|0", "1005|-40"}));
}

// An amount beyond the money range used to throw out of the reader and
// take the window down.
TEST_F(BankFileBooking, CsvAmountsBeyondTheMoneyRangeAreProblems) {
    const QStringList lines = {
        "Kirjauspäivä;Arvopäivä;Määrä;Laji;Selitys;Saaja/Maksaja;Tili;Viite;Viesti;Arkistotunnus",
        "03.01.2024;02.01.2024;1e30;710;VIITESIIRTO;Maksaja;FI;10016;;C1",
        "03.01.2024;02.01.2024;123456789012345678;710;VIITESIIRTO;Maksaja;FI;10016;;C2",
        "03.01.2024;02.01.2024;30,00;710;VIITESIIRTO;Maksaja;FI;10029;;C3",
    };
    LukuTulos read =
        lueCsvTiedosto(file(lines), "/pankki/tapahtumat.csv", "FI2112345600000785", kFi);
    EXPECT_EQ(problems(read), (QStringList{"kentässä 3 summa rahana (\"1e30\")",
                                           "kentässä 3 summa rahana (\"123456789012345678\")"}));
    ASSERT_EQ(read.ongelmat.size(), 2u);
    EXPECT_EQ(read.ongelmat[0].rivi, 2);
    EXPECT_EQ(read.ongelmat[1].rivi, 3);
    EXPECT_EQ(read.ongelmat[1].raakaRivi, lines[2]);
    EXPECT_EQ(read.ongelmat[0].tiedosto, "/pankki/tapahtumat.csv");
    ASSERT_EQ(read.rivit.size(), 1u);
    book(read.rivit);
    EXPECT_EQ(openAmounts(), (QStringList{"1001|100", "1002|170", "1003|0", "1005|-40"}));
}

// A file of no format the program reads used to give an empty grid.
TEST(CsvLayout, AFileOfNoKnownFormatSaysSo) {
    const LukuTulos read = lueCsvTiedosto("jotain aivan muuta\r\ntoinen rivi\r\n", "/p/x.txt",
                                          "FI2112345600000785", kFi);
    EXPECT_TRUE(read.rivit.empty());
    ASSERT_EQ(read.ongelmat.size(), 1u);
    EXPECT_EQ(read.ongelmat[0].tiedosto, "/p/x.txt");
    EXPECT_TRUE(read.ongelmat[0].odotettiin.endsWith("tiedoston muotoa ei tunnistettu"));
}

// A payment made on the 2nd and booked by the bank on the 3rd was stored as
// paid on the 3rd: every reader's payment date was dropped for the booking
// day. A payment is dated by the day the file says it was paid, the booking
// day is kept beside it, and a file that gives no payment date dates the
// payment by its booking day.
TEST_F(BankFileBooking, APaymentIsDatedByTheDayItWasPaidAndKeepsItsBookingDay) {
    const struct {
        const char* name;
        std::function<LukuTulos(const QByteArray&)> read;
        QStringList lines;
        QString stored;  // "paid|booked"
    } cases[] = {
        {"KTL",
         [](const QByteArray& b) { return lueKtlTiedosto(b, "/pankki/viitteet.txt", kFi); },
         {kHeader, payment(u'3', kOwn, "D1", "10016", "10000"), totals(1, "10000", 0, "0")},
         "2024-01-02|2024-01-03"},
        // A camt.054 transaction without its acceptance time leaves ".." in
        // the payment date's column.
        {"no payment date",
         [](const QByteArray&) {
             LukuTulos t;
             Viitemaksu r;
             r.solu(sarake::Tietue) = "VCOM";
             r.solu(sarake::Pankkitili) = "FI2112345600000785";
             r.solu(sarake::Kirjauspv) = "03.01.2024";
             r.solu(sarake::Maksupv) = "..";
             r.solu(sarake::ArkTunnus) = "D2";
             r.solu(sarake::Viite) = "10016";
             r.solu(sarake::Maksu) = "100.00";
             r.maara = *platform::Money::parse(u"100.00");
             t.rivit.push_back(r);
             return t;
         },
         {},
         "2024-01-03|2024-01-03"},
        {"TITO",
         [](const QByteArray& b) { return lueTitoTiedosto(b, "/pankki/tito.txt", kFi); },
         {kT00, t10("240103AR0000000009", "+000000000000010000", "10016", "MAKSAJA OY")},
         "2024-01-01|2024-01-03"},
        {"CSV",
         [](const QByteArray& b) {
             return lueCsvTiedosto(b, "/pankki/tapahtumat.csv", "FI2112345600000785", kFi);
         },
         {"Kirjauspäivä;Maksupäivä;Määrä;Laji;Selitys;Saaja/Maksaja;Tili;Viite;Viesti;"
          "Arkistotunnus",
          "03.01.2024;02.01.2024;100,00;710;VIITESIIRTO;Maksaja;FI;10016;;C9"},
         "2024-01-02|2024-01-03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        LukuTulos read = c.read(file(c.lines));
        ASSERT_EQ(read.rivit.size(), 1u) << problems(read).join("\n").toStdString();
        book(read.rivit);
        EXPECT_EQ(notes(read.rivit), (QStringList{"Kirjattu", ""}));
        EXPECT_EQ(ledger.column("SELECT Format(Maksupv, 'yyyy-mm-dd') & '|' & "
                                "Format(Kirjauspv, 'yyyy-mm-dd') FROM Maksut WHERE Lasku_nro = "
                                "1001"),
                  QStringList{c.stored});
    }
}

}  // namespace
}  // namespace kx::test
