// Bank statements and receipt exports as vouchers: TITO statements put
// together field by field after the banks' published record description
// (basic record T00, 322 characters; transaction record T10, 188), receipt
// CSV lines after the service's export layout, read into rows, checked and
// posted in one transaction whose failure leaves journal and totals alone.

#include "bookkeeping/journal/journal_batch.h"
#include "bookkeeping/statements/booked_rows.h"
#include "bookkeeping/statements/kept_rows.h"
#include "bookkeeping/statements/receipt_csv.h"
#include "bookkeeping/statements/tito_statement.h"
#include "chart_fixture.h"
#include "core/settings_texts.h"
#include "platform/db/workspace.h"
#include "platform/secrets/secrets.h"
#include "platform/windows1252.h"
#include "tito_records.h"

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;
namespace st = kx::bookkeeping::statements;
using kx::platform::Money;
namespace answer = kx::platform::ui::answer;

namespace {

using namespace kx::test::tito;

const QString kAccount = u"12345600000785"_s;  // FI21 1234 5600 0007 85

class Statements : public kx::test::ChartCompany {
  public:
    void SetUp() override {
        ChartCompany::SetUp();
        open(u"KIRJA"_s);
        addAccounts({
            {"1910", "Pankki", "1", "0"},   {"2370", "Tilikauden voitto", "1", "T"},
            {"3000", "Myynti", "5", "V"},   {"4000", "Ostot", "5", "V"},
            {"7680", "Pankkikulut", "5", "V"},
        });
    }
    void map(const QString& bank, const QString& ledger = u"1910"_s) {
        db.execute(u"INSERT INTO Titotilit (Tilinumero, Pankkitilinumero) VALUES (?, ?)"_s,
                   {ledger, bank});
    }
    // A voucher of one sale on 1910 dated date.
    void journalOn(const QString& date) {
        bk::VoucherRow a, b;
        a[bk::VcAccount] = u"1910"_s;
        a[bk::VcDebit] = u"10,00"_s;
        b[bk::VcAccount] = u"3000"_s;
        b[bk::VcCredit] = u"10,00"_s;
        const bk::VoucherHeader h{date, QString::number(bk::highestVoucher(db, n) + 1)};
        bk::TallennaVienti(db, n, tulos, h, a, 1);
        bk::TallennaVienti(db, n, tulos, h, b, 2);
    }
    // Rows as "date|voucher|type|description|debit|credit" in Finnish number form.
    static QStringList grid(const QList<st::StatementRow>& rows) {
        const QLocale fi(QLocale::Finnish, QLocale::Finland);
        QStringList out;
        for (const st::StatementRow& r : rows)
            out << QStringList{r.date, r.voucher, r.type, r.description,
                               r.amount > Money() ? r.amount.format(fi, 2) : QString(),
                               r.amount < Money() ? (-r.amount).format(fi, 2) : QString()}
                       .join(u'|');
        return out;
    }
    int journalRows() { return rows(u"SELECT COUNT(*) FROM Päiväkirja"_s).first().toInt(); }
    void expectTotalsFollowJournal(const std::string& step) {
        EXPECT_EQ(bk::storedTotals(db, n), bk::recomputeTotals(db, n, tulos)) << step;
    }
    const bk::JournalNames& n = bk::journalNames(false);
    const QString tulos = u"2370"_s;
};

// ---- reading -------------------------------------------------------------------------

TEST_F(Statements, ReadsTheLayoutIntoRowsAndHeaderFigures) {
    map(u"FI21 1234 5600 0007 85"_s);
    const QStringList lines{
        t00(kAccount, u"240301"_s, u"240331"_s, 100000),
        t10(1, u"240304"_s, u"VIITESIIRTO"_s, 12345, u"Asiakas Oy"_s),
        u"T11055"_s + QString(49, u' '),
        QString(),
        t10(2, u"240305"_s, u"PALVELUMAKSU"_s, -1250, u"Pankki"_s),
        t10(3, u"240306"_s, u"NOLLA"_s, 0, u"Kukaan"_s),
        u"t10 lower case is no record"_s,
        t10(4, u"240307"_s, u"TILISIIRTO"_s, -30000, u"Toimittaja Oy"_s, u'0'),
        t10(4, u"240307"_s, u"LASKU 1"_s, -10000, u"Toimittaja Oy"_s, u'1'),
        t10(4, u"240307"_s, u"LASKU 2 J{rjest|"_s, -20000, u"Toimittaja Oy"_s, u'1'),
        u"T40"_s + QString(40, u' '),
    };
    const QStringList expected{
        u"04.03.2024|1|7|VIITESIIRTO Asiakas Oy||123,45"_s,
        u"05.03.2024|2|7|PALVELUMAKSU Pankki|12,50|"_s,
        u"07.03.2024|4|7|LASKU 1 Toimittaja Oy|100,00|"_s,
        u"07.03.2024|5|7|LASKU 2 Järjestö Toimittaja Oy|200,00|"_s,
    };
    for (const char* end : {"\r\n", "\n"}) {
        SCOPED_TRACE(end);
        prompts.clear();
        const st::Statement s = st::LueTiliote(db, file(lines, end));
        EXPECT_TRUE(s.complete);
        EXPECT_EQ(grid(s.rows), expected);
        EXPECT_EQ(s.bankAccount, kAccount);
        EXPECT_EQ(s.ledgerAccount, u"1910"_s);
        EXPECT_EQ(s.ledgerName, u"Pankki"_s);
        EXPECT_EQ(s.opening, Money::fromUnits(1000));
        EXPECT_EQ(s.moneyIn, *Money::parse(u"123.45"_s));
        EXPECT_EQ(s.moneyOut, *Money::parse(u"312.50"_s));
        EXPECT_EQ(s.closing(), *Money::parse(u"810.95"_s));
        EXPECT_EQ(s.voucherRange(), u"1-5"_s);
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().prompt,
                  u"Luetaan tiliote ajalta: 01.03.2024 - 31.03.2024\n\nPankkitili: 12345600000785"_s);
        EXPECT_EQ(prompts.last().title, u"Tositetiliotteen kirjaus"_s);
    }
}

// An amount field like "-000000000000X05000" was read as 50,00 without a
// word: only its digits were taken. A field that is not a sign and 18
// digits is refused with its line of the file, every such line at once,
// and nothing of the statement is read until the file is corrected.
TEST_F(Statements, AnAmountThatIsNoNumberIsRefusedWithItsLine) {
    map(kAccount);
    const auto withAmount = [](QString line, int start, const QString& field) {
        return line.replace(start - 1, 19, field.leftJustified(19, u' '));
    };
    const QString good = t10(1, u"240304"_s, u"VIITESIIRTO"_s, 5000, u"Asiakas"_s);
    const struct {
        const char* name;
        const char16_t* field;
    } cases[] = {
        {"a letter among the digits", u"-000000000000X05000"},
        {"no sign", u"0000000000000005000"},
        {"a decimal comma", u"+00000000000050,000"},
        {"a digit short", u"+00000000000005000"},
        {"blanks inside", u"+000000000 00005000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        const QString field = QString::fromUtf16(c.field);
        const st::Statement s = st::LueTiliote(
            db, file({t00(kAccount, u"240301"_s, u"240331"_s, 0), good,
                      withAmount(t10(2, u"240305"_s, u"MAKSU"_s, -1250, u"Pankki"_s), 88, field)}));
        EXPECT_FALSE(s.complete);
        EXPECT_TRUE(s.rows.isEmpty());
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().prompt,
                  u"Tiliotteen summa ei ole luku:\n\nrivi 3: "_s + field.trimmed() +
                      u"\n\nSumma on etumerkki ja 18 numeroa. Tiliotetta ei luettu: korjaa "
                      "tiedosto ja lue tiliote uudelleen."_s);
        EXPECT_EQ(prompts.last().title, u"Tositetiliotteen kirjaus"_s);
    }
    // Every field that is no number is named, the opening and the balance too.
    prompts.clear();
    const st::Statement s = st::LueTiliote(
        db,
        file({withAmount(t00(kAccount, u"240301"_s, u"240331"_s, 0), 72, u"+0000000000000001O0"_s),
              good, withAmount(t40(u"240304"_s, 5000), 13, u"X"_s)}));
    EXPECT_FALSE(s.complete);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().prompt.startsWith(
        u"Tiliotteen summa ei ole luku:\n\nrivi 1: +0000000000000001O0\nrivi 3: X\n\n"_s));
    EXPECT_EQ(journalRows(), 0);
}

// Two deposits of 500 000 000 000 000 euros each fit the amount field, but
// not the money-in total together: the second is said to be too large and
// counts as 0, and the read goes on to the end.
TEST_F(Statements, AnAmountTakingATotalBeyondTheRangeIsRefusedAsTooLarge) {
    map(u"FI21 1234 5600 0007 85"_s);
    QFile f(kx::test::fixturePath(u"statements/tito_sum_beyond_range.txt"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const st::Statement s = st::LueTiliote(db, f.readAll());
    EXPECT_TRUE(s.complete);
    EXPECT_EQ(grid(s.rows), (QStringList{u"04.03.2024|1|7|VIITESIIRTO Asiakas Oy||500000000000000,00"_s,
                                         u"06.03.2024|2|7|PALVELUMAKSU Pankki|12,50|"_s}));
    EXPECT_EQ(s.moneyIn, Money::fromUnits(500000000000000));
    EXPECT_EQ(s.closing(), *Money::parse(u"500000000000987.50"_s));
    EXPECT_EQ(s.voucherRange(), u"1-2"_s);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.last().prompt, u"Summa +050000000000000000 on liian suuri."_s);
    EXPECT_EQ(prompts.last().title, u"Tositetiliotteen kirjaus"_s);
}

// A statement that lost a record (or holds one twice) read without a word.
// Each statement's balance record is compared with its opening balance and
// its rows; a difference is told, and the rows are still offered.
TEST_F(Statements, TheClosingBalanceRecordIsComparedWithTheRows) {
    map(u"FI21 1234 5600 0007 85"_s);
    const QString opening = t00(kAccount, u"240301"_s, u"240331"_s, 100000);
    const QString deposit = t10(1, u"240304"_s, u"VIITESIIRTO"_s, 12345, u"Asiakas Oy"_s);
    const QString fee = t10(2, u"240305"_s, u"PALVELUMAKSU"_s, -1250, u"Pankki"_s);
    const struct {
        const char* name;
        QStringList lines;
        int rows;
        QStringList told;  // the balance messages
    } cases[] = {
        {"the balance follows the rows", {opening, deposit, fee, t40(u"240305"_s, 111095)}, 2, {}},
        {"a lost fee",
         {opening, deposit, t40(u"240305"_s, 111095)},
         1,
         {u"Tiliotteen loppusaldo 1110,95 (05.03.2024) ei täsmää alkusaldoon ja tapahtumiin: "
          u"1000,00 + 123,45 - 0,00 = 1123,45.\n\nTiliotteelta voi puuttua tapahtumia. "
          u"Tarkista tiliote pankin tiedoista."_s}},
        {"the last balance record of the day counts",
         {opening, deposit, t40(u"240304"_s, 112345), fee, t40(u"240305"_s, 111095)}, 2, {}},
        {"each of two statements against its own rows",
         {opening, deposit, t40(u"240304"_s, 112345),
          t00(kAccount, u"240305"_s, u"240331"_s, 112345), fee, t40(u"240305"_s, 111000)},
         2,
         {u"Tiliotteen loppusaldo 1110,00 (05.03.2024) ei täsmää alkusaldoon ja tapahtumiin: "
          u"1123,45 + 0,00 - 12,50 = 1110,95.\n\nTiliotteelta voi puuttua tapahtumia. "
          u"Tarkista tiliote pankin tiedoista."_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        const st::Statement s = st::LueTiliote(db, file(c.lines));
        EXPECT_TRUE(s.complete);
        EXPECT_EQ(s.rows.size(), c.rows);
        EXPECT_EQ(promptTexts().filter(u"loppusaldo"_s), c.told);
    }
}

// Two statements of one account whose second opening balance and rows stay
// within the currency's range, but whose sum does not, ended in an escaping
// overflow when the window summed them: the read is refused with the
// reader's own message instead.
TEST_F(Statements, TwoStatementsWhoseSumPassesTheRangeAreRefused) {
    map(u"FI21 1234 5600 0007 85"_s);
    const qint64 half = 50000000000000000;  // 500 000 000 000 000,00 in cents
    const st::Statement s = st::LueTiliote(
        db, file({t00(kAccount, u"240301"_s, u"240315"_s, 0),
                  t10(1, u"240304"_s, u"VIITESIIRTO"_s, half, u"Asiakas Oy"_s),
                  t00(kAccount, u"240316"_s, u"240331"_s, half),
                  t10(2, u"240320"_s, u"PALVELUMAKSU"_s, -1250, u"Pankki"_s)}));
    EXPECT_FALSE(s.complete);
    EXPECT_EQ(prompts.last().prompt, u"Summa +050000000000000000 on liian suuri."_s);
    EXPECT_EQ(promptTexts().filter(u"Ylivuoto"_s), QStringList());
}

TEST_F(Statements, EachBasicRecordNeedsItsOwnMapping) {
    struct Case {
        const char* name;
        const char* stored;  // the mapping as the user wrote it; nullptr none
        QStringList lines;
        int rows;
        bool complete;
        QString lastMessage;
    };
    const QString other = u"15723500012345"_s;
    const Case cases[] = {
        {"hyphenated domestic form", "123456-785",
         {t00(kAccount, u"240301"_s, u"240331"_s, 0), t10(1, u"240304"_s, u"A"_s, -100, u"B"_s)},
         1, true, u"Luetaan tiliote ajalta: 01.03.2024 - 31.03.2024\n\nPankkitili: 12345600000785"_s},
        {"no mapping", nullptr,
         {t00(kAccount, u"240301"_s, u"240331"_s, 0), t10(1, u"240304"_s, u"A"_s, -100, u"B"_s)},
         0, false,
         u"Pankkitiliä 12345600000785 vastaavaa kirjanpitotiliä ei löytynyt.\n\nTallenna "
         "tilinumero kohdassa 'Muokkaa'/'Pankkitilinumerot'"_s},
        {"a second basic record of another account", "FI2112345600000785",
         {t00(kAccount, u"240301"_s, u"240331"_s, 0), t10(1, u"240304"_s, u"A"_s, -100, u"B"_s),
          t00(other, u"240301"_s, u"240331"_s, 0), t10(2, u"240305"_s, u"C"_s, -100, u"D"_s)},
         1, false,
         u"Aineistossa on toisen pankkitilin 15723500012345 tiliote. Lue kunkin pankkitilin "
         "tiliote erikseen."_s},
        {"two basic records of one account", "FI2112345600000785",
         {t00(kAccount, u"240301"_s, u"240315"_s, 0), t10(1, u"240304"_s, u"A"_s, -100, u"B"_s),
          t00(kAccount, u"240316"_s, u"240331"_s, 500), t10(2, u"240320"_s, u"C"_s, 200, u"D"_s)},
         2, true, u"Luetaan tiliote ajalta: 16.03.2024 - 31.03.2024\n\nPankkitili: 12345600000785"_s},
        {"a transaction before any basic record", "FI2112345600000785",
         {t10(1, u"240304"_s, u"A"_s, -100, u"B"_s)},
         0, false, u"Luetusta aineistosta ei löytynyt perustietuetta."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute(u"DELETE FROM Titotilit"_s);
        if (c.stored) map(QString::fromLatin1(c.stored));
        prompts.clear();
        const st::Statement s = st::LueTiliote(db, file(c.lines));
        EXPECT_EQ(s.rows.size(), c.rows);
        EXPECT_EQ(s.complete, c.complete);
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_EQ(prompts.last().prompt, c.lastMessage);
    }
}

TEST_F(Statements, MappedAccountWithoutChartRowStopsTheRead) {
    map(kAccount, u"1999"_s);
    const st::Statement s = st::LueTiliote(
        db, file({t00(kAccount, u"240301"_s, u"240331"_s, 0), t10(1, u"240304"_s, u"A"_s, -1, u"B"_s)}));
    EXPECT_FALSE(s.complete);
    EXPECT_TRUE(s.rows.isEmpty());
    EXPECT_TRUE(prompts.last().prompt.startsWith(
        u"Pankkitiliä 12345600000785 vastaavaa kirjanpitotiliä ei löytynyt kirjanpidon tilikartasta."_s));
}

TEST_F(Statements, MonthWarningComparesWithTheJournalsLastMonth) {
    map(kAccount);
    journalOn(u"15.12.2023"_s);
    const struct {
        const char* booked;
        QString warning;
    } cases[] = {
        {"240115", {}},
        {"240215", u"Tositetiliotteelta luettu päiväys on uudempi kuin seuraava kirjauskuukausi."_s},
        {"231115", u"Tositetiliotteelta luettu päiväys on vanhempi kuin edellinen kirjauskuukausi."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.booked);
        const st::Statement s = st::LueTiliote(
            db, file({t00(kAccount, u"231101"_s, u"240229"_s, 0),
                      t10(1, QString::fromLatin1(c.booked), u"A"_s, -100, u"B"_s)}));
        EXPECT_EQ(s.monthWarning, c.warning);
        EXPECT_EQ(s.voucherRange(), u"2-2"_s);
    }
}

TEST_F(Statements, ReadsFortyThousandTransactionsWhole) {
    map(kAccount);
    QStringList lines{t00(kAccount, u"240301"_s, u"240331"_s, 0)};
    for (int i = 1; i <= 40000; ++i) lines << t10(i, u"240310"_s, u"MAKSU"_s, -(i % 7 + 1), u"X"_s);
    const st::Statement s = st::LueTiliote(db, file(lines, "\n"));
    EXPECT_EQ(s.rows.size(), 40000);
    EXPECT_EQ(s.voucherRange(), u"1-40000"_s);
    EXPECT_EQ(s.rows.last().voucher, u"40000"_s);
}

// ---- check and posting ---------------------------------------------------------------

TEST_F(Statements, PostingWritesTwoRowsPerTransactionAndFollowsTheTotals) {
    map(kAccount);
    journalOn(u"01.03.2024"_s);
    st::Statement s = st::LueTiliote(
        db, file({t00(kAccount, u"240301"_s, u"240331"_s, 0),
                  t10(1, u"240304"_s, u"VIITESIIRTO"_s, 12345, u"Asiakas"_s),
                  t10(2, u"240305"_s, u"PALVELUMAKSU"_s, -1250, u"Pankki"_s)}));
    ASSERT_EQ(s.rows.size(), 2);
    s.rows[0].account = u" 3000 "_s;
    s.rows[1].account = u"7680"_s;
    s.rows[1].code = u" 399 "_s;
    QString name;
    ASSERT_TRUE(st::TarkistaRivit(db, s.rows, s.ledgerAccount, &name, true, 202401, 202412,
                                  u"Tositetiliotteen kirjaus"_s)
                    .ok);
    EXPECT_EQ(s.rows[0].account, u"3000"_s);  // trimmed by the check
    const st::PostResult p = st::KirjaaTiliote(db, n, tulos, s.rows, s.ledgerAccount, name);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.first, 2);
    EXPECT_EQ(p.last, 3);
    EXPECT_EQ(rows(u"SELECT Tosite, Rivi, Tili, Selite, Tyvikoodi, Tositelaji, [Vienti mk] FROM "
                   "Päiväkirja WHERE Tosite > 1 ORDER BY Tosite, Rivi"_s),
              // A row without a code keeps the empty one, as the VAT reports compare codes.
              (QStringList{u"2|1|3000|VIITESIIRTO Asiakas||7|-123.45"_s,
                           u"2|2|1910|VIITESIIRTO Asiakas||7|123.45"_s,
                           u"3|1|7680|PALVELUMAKSU Pankki|399|7|12.5"_s,
                           u"3|2|1910|PALVELUMAKSU Pankki||7|-12.5"_s}));
    expectTotalsFollowJournal("posted");
}

// The journal's day and amount took a statement row for a booked one even
// when the row had an archive reference of its own that the books never
// saw. A row with a reference is booked only when that reference is; a row
// without one is matched by day and amount, but only to a journal row that
// no remembered reference claims.
TEST_F(Statements, ARowWithAnArchiveReferenceIsBookedOnlyWhenThatReferenceIs) {
    map(kAccount);
    st::Statement s =
        st::LueTiliote(db, file({t00(kAccount, u"240301"_s, u"240331"_s, 0),
                                 t10(1, u"240304"_s, u"VIITESIIRTO"_s, 12345, u"Asiakas"_s)}));
    ASSERT_EQ(s.rows.size(), 1);
    s.rows[0].account = u"3000"_s;
    ASSERT_TRUE(st::KirjaaTiliote(db, n, tulos, s.rows, s.ledgerAccount, u"Pankki"_s).ok);
    journalOn(u"04.03.2024"_s);  // voucher 2: 1910 debit 10,00, booked by hand

    struct Row {
        const char16_t* archiveRef;
        const char16_t* amount;  // money in as a negative counter entry
        int booked;
    };
    const struct {
        const char* name;
        std::vector<Row> rows;  // one statement read
    } cases[] = {
        {"its own reference", {{u"240304123456000001", u"-123.45", 1}}},
        {"another reference, equal amount", {{u"240304999999000007", u"-123.45", 0}}},
        {"no reference, the journal row the reference claims", {{u"", u"-123.45", 0}}},
        {"another reference, the amount booked by hand", {{u"240304999999000008", u"-10", 0}}},
        {"no reference, the payment booked by hand, once", {{u"", u"-10", 2}, {u"", u"-10", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<st::StatementRow> rows;
        for (const Row& row : c.rows) {
            st::StatementRow r;
            r.date = u"04.03.2024"_s;
            r.archiveRef = QString::fromUtf16(row.archiveRef);
            r.amount = *Money::parse(QString::fromUtf16(row.amount));
            rows << r;
        }
        st::findBookedRows(db, u"1910"_s, rows);
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].bookedVoucher, c.rows[size_t(i)].booked) << "row " << i + 1;
    }
}

TEST_F(Statements, AFailedPostingOrNothingToPostLeavesJournalAndTotals) {
    journalOn(u"01.03.2024"_s);
    const auto before = bk::storedTotals(db, n);
    const int rowsBefore = journalRows();
    QList<st::StatementRow> rows(3);
    for (int i = 0; i < 3; ++i) {
        rows[i].date = u"05.03.2024"_s;
        rows[i].type = u"7"_s;
        rows[i].account = i == 2 ? u"9999"_s : u"3000"_s;  // the third is outside the chart
        rows[i].amount = Money::fromUnits(-(i + 1));
    }
    EXPECT_FALSE(st::KirjaaTiliote(db, n, tulos, rows, u"1910"_s, u"Pankki"_s).ok);
    EXPECT_EQ(journalRows(), rowsBefore);
    EXPECT_EQ(bk::storedTotals(db, n), before);

    // An error of the database half-way (a unique description, so the
    // second transaction's bank row is refused) rolls the whole posting back.
    rows[2].account = u"3000"_s;
    db.execute(u"CREATE UNIQUE INDEX kertaalleen ON Päiväkirja (Selite)"_s);
    EXPECT_FALSE(st::KirjaaTiliote(db, n, tulos, rows, u"1910"_s, u"Pankki"_s).ok);
    EXPECT_EQ(journalRows(), rowsBefore);
    EXPECT_EQ(bk::storedTotals(db, n), before);
    db.execute(u"DROP INDEX kertaalleen ON Päiväkirja"_s);

    for (auto& r : rows) r.amount = Money();
    prompts.clear();
    EXPECT_FALSE(st::KirjaaTiliote(db, n, tulos, rows, u"1910"_s, u"Pankki"_s).ok);
    EXPECT_EQ(prompts.last().prompt,
              u"Tiliotteella ei ole kirjattavia tapahtumia. Mitään ei kirjattu."_s);
    EXPECT_EQ(journalRows(), rowsBefore);
}

TEST_F(Statements, CheckRefusesTheFirstWrongRow) {
    struct Case {
        const char* name;
        QStringList accounts, dates;
        QString counter;
        int failedRow;
        QString message;
    };
    const Case cases[] = {
        {"all right", {u"3000"_s, u"4000"_s}, {u"15.01.2024"_s, u"20.01.2024"_s}, u"1910"_s, 0, {}},
        {"no counter account", {u"3000"_s}, {u"15.01.2024"_s}, u""_s, 0,
         u"Merkitse vastatili kohtaan 'Pankkitili tai muu vastatili kirjanpidossa'. Tarkista, "
         "että tili löytyy tilikartasta ja tallenna tilinumero lisäksi tarvittaessa kohdassa "
         "'Muokkaa'/'Pankkitilinumerot'"_s},
        {"empty account", {u"3000"_s, u" "_s}, {u"15.01.2024"_s, u"15.01.2024"_s}, u"1910"_s, 2,
         u"Tilinumero puuttuu."_s},
        {"unknown account", {u"3999"_s}, {u"15.01.2024"_s}, u"1910"_s, 1, u"Tiliä ei löydy."_s},
        {"bad date", {u"3000"_s}, {u"32.01.2024"_s}, u"1910"_s, 1, u"Päivämäärä on virheellinen."_s},
        {"before the year", {u"3000"_s}, {u"31.12.2023"_s}, u"1910"_s, 1,
         u"Viennin päiväys on aikaisempi kuin tilivuoden alkupäivä."_s},
        {"after the year", {u"3000"_s}, {u"01.01.2025"_s}, u"1910"_s, 1,
         u"Viennin päiväys on myöhempi kuin tilivuoden päättymispäivä."_s},
        {"another month", {u"3000"_s, u"3000"_s}, {u"31.01.2024"_s, u"01.02.2024"_s}, u"1910"_s, 2,
         u"Tositten päiväykset ovat eri kuukausilta."_s},
        {"same month of another year", {u"3000"_s, u"3000"_s},
         {u"15.01.2024"_s, u"15.01.2025"_s}, u"1910"_s, 2,
         u"Tositten päiväykset ovat eri kuukausilta."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<st::StatementRow> rows;
        for (int i = 0; i < c.accounts.size(); ++i) {
            st::StatementRow r;
            r.account = c.accounts[i];
            r.date = c.dates[i];
            r.type = u"7"_s;
            r.amount = Money::fromUnits(1);
            rows << r;
        }
        prompts.clear();
        const int last = c.name == std::string("same month of another year") ? 202512 : 202412;
        const st::RowCheck check = st::TarkistaRivit(db, rows, c.counter, nullptr, true, 202401,
                                                     last, u"Tositetiliotteen kirjaus"_s);
        EXPECT_EQ(check.ok, c.message.isEmpty());
        EXPECT_EQ(check.failedRow, c.failedRow);
        if (!c.message.isEmpty()) {
            ASSERT_FALSE(prompts.shown().empty());
            EXPECT_EQ(prompts.last().prompt, c.message);
        }
    }
}

// ---- receipts ------------------------------------------------------------------------

// A receipt export line: key, date, description, cost centre, project, account, debit, credit.
QString receipt(const QString& key, const QString& date, const QString& text,
                const QString& account, const QString& debit, const QString& credit,
                const QString& costCentre = {}, const QString& project = {}) {
    return QStringList{u"1"_s, u"eTasku"_s, key, date, u"x"_s, text, costCentre, u""_s,
                       project, u""_s, account, debit, credit}
        .join(u';');
}

TEST_F(Statements, ReceiptLinesGroupByKeyAndKeepTheAmountRule) {
    journalOn(u"10.03.2024"_s);
    const QStringList lines{
        u"id;lähde;kuitti;päivä;x;selite;kp;x;projekti;x;tili;debet;kredit"_s,
        receipt(u"R1"_s, u"12.3.2024"_s, u"Kahvi"_s, u"4000"_s, u"12,50"_s, u"0"_s, u"K1"_s, u"P1"_s),
        receipt(u"R1"_s, u"12.3.2024"_s, u"Kahvi"_s, u"1910"_s, u"0"_s, u"12,50"_s),
        receipt(u"R2"_s, u"13.3.2024"_s, u"Molemmat"_s, u"4000"_s, u"12,50"_s, u"3,00"_s),
        receipt(u"R2"_s, u"13.3.2024"_s, u"Miinus"_s, u"4000"_s, u"-5,00"_s, u"0"_s),
        receipt(u"R2"_s, u"13.3.2024"_s, u"Paperi"_s, u"4999"_s, u"1 234,50"_s, u"0"_s),
        receipt(u"R2"_s, u"13.3.2024"_s, u"Paperi"_s, u"1910"_s, u"0"_s, u"1 234,50"_s),
        receipt(u"R1"_s, u"14.3.2024"_s, u"Taas R1"_s, u"4000"_s, u"1,00"_s, u"0"_s),
        u"1;2;R3;14.3.2024;x;lyhyt;;;;;4000;1,00"_s,  // twelve fields
    };
    const st::ReceiptRead r = st::LueKuitit(db, kx::platform::encodeWindows1252(lines.join(u"\r\n"_s)));
    QStringList got;
    for (const st::StatementRow& row : r.rows)
        got << QStringList{row.voucher, row.date, row.account, row.accountName, row.description,
                           row.costCentre, row.project, row.amount.toText(2)}
                   .join(u'|');
    EXPECT_EQ(got, (QStringList{u"2|12.03.2024|4000|Ostot|Kahvi|K1|P1|12.50"_s,
                                u"2|12.03.2024|1910|Pankki|Kahvi|||-12.50"_s,
                                u"3|13.03.2024|4999||Paperi|||1234.50"_s,
                                u"3|13.03.2024|1910|Pankki|Paperi|||-1234.50"_s,
                                u"4|14.03.2024|4000|Ostot|Taas R1|||1.00"_s}));
    EXPECT_EQ(r.vouchers, u"2 - 4"_s);
    EXPECT_EQ(r.dates, u"12.03.2024 - 14.03.2024"_s);
    EXPECT_EQ(r.message, u"Tiliä ei löydy tilikartasta: 4999\r\n\r\nEnnen kuin kirjaat, varmista, "
                         "että nämä viennit voidaan kirjata."_s);
}

// A receipt amount such as "12X5" was read as the 12,00 it begins with. A
// debit or credit that is no amount refuses the export with every such
// line named, and no row is read; the heading line is no line of amounts.
TEST_F(Statements, AReceiptAmountThatIsNoNumberRefusesTheExport) {
    const QStringList lines{
        u"id;lähde;kuitti;päivä;x;selite;kp;x;projekti;x;tili;debet;kredit"_s,
        receipt(u"R1"_s, u"12.3.2024"_s, u"Kahvi"_s, u"4000"_s, u"12X5"_s, u"0"_s),
        receipt(u"R1"_s, u"12.3.2024"_s, u"Kahvi"_s, u"1910"_s, u"0"_s, u"12,50"_s),
        receipt(u"R2"_s, u"13.3.2024"_s, u"Paperi"_s, u"4000"_s, u"5,00"_s, u""_s),
        receipt(u"R2"_s, u"13.3.2024"_s, u"Paperi"_s, u"1910"_s, u"nolla"_s, u"5,00"_s),
    };
    const st::ReceiptRead r =
        st::LueKuitit(db, kx::platform::encodeWindows1252(lines.join(u"\r\n"_s)));
    EXPECT_TRUE(r.rows.isEmpty());
    EXPECT_EQ(r.message,
              u"Aineiston summa ei ole luku:\r\n\r\nrivi 2: 12X5\r\nrivi 5: nolla"
              "\r\n\r\nAineistoa ei luettu: korjaa tiedosto ja lue se uudelleen."_s);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, r.message);
}

TEST_F(Statements, ReceiptDateWarningIsShownWithoutMissingAccounts) {
    journalOn(u"10.12.2023"_s);
    const st::ReceiptRead r = st::LueKuitit(
        db, kx::platform::encodeWindows1252(
                receipt(u"A"_s, u"1.2.2024"_s, u"x"_s, u"4000"_s, u"1,00"_s, u"0"_s)));
    EXPECT_EQ(r.message, u"Aineistosta luettu päiväys on uudempi kuin seuraava kirjauskuukausi."
                         "\r\n\r\nEnnen kuin kirjaat, varmista, että nämä viennit voidaan kirjata."_s);
    EXPECT_EQ(prompts.last().prompt, r.message);
}

TEST_F(Statements, ReceiptVouchersAreRenumberedAfterOnePostedMeanwhile) {
    journalOn(u"10.03.2024"_s);
    const st::ReceiptRead r = st::LueKuitit(
        db, kx::platform::encodeWindows1252(
                QStringList{receipt(u"A"_s, u"12.3.2024"_s, u"a"_s, u"4000"_s, u"10,00"_s, u"0"_s),
                            receipt(u"A"_s, u"12.3.2024"_s, u"a"_s, u"1910"_s, u"0"_s, u"10,00"_s),
                            receipt(u"B"_s, u"13.3.2024"_s, u"b"_s, u"4000"_s, u"5,00"_s, u"0"_s),
                            receipt(u"B"_s, u"13.3.2024"_s, u"b"_s, u"1910"_s, u"0"_s, u"5,00"_s)}
                    .join(u'\n')));
    ASSERT_EQ(r.rows.first().voucher, u"2"_s);
    journalOn(u"11.03.2024"_s);  // voucher 2 is taken meanwhile
    const st::PostResult p = st::KirjaaKuitit(db, n, tulos, r.rows);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.first, 3);
    EXPECT_EQ(p.last, 4);
    EXPECT_EQ(rows(u"SELECT Tosite, Rivi, Tili, [Vienti mk] FROM Päiväkirja WHERE Tosite > 2 "
                   "ORDER BY Tosite, Rivi"_s),
              (QStringList{u"3|1|4000|10"_s, u"3|2|1910|-10"_s, u"4|1|4000|5"_s,
                           u"4|2|1910|-5"_s}));
    expectTotalsFollowJournal("receipts");
}

// Two receipts of 10,005 read from the export: each row is taken as 10,00
// where it is read, the journal holds what the rows showed and the chart's
// totals are the journal's.
TEST_F(Statements, ReceiptHalfCentsAreRoundedOnceWhereTheyAreRead) {
    QFile f(kx::test::fixturePath(u"statements/receipts_half_cents.csv"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const st::ReceiptRead r = st::LueKuitit(db, f.readAll());
    EXPECT_EQ(grid(r.rows), (QStringList{u"12.03.2026|1||Kahvi|10,00|"_s,
                                         u"12.03.2026|1||Kahvi||10,00"_s,
                                         u"13.03.2026|2||Kahvi|10,00|"_s,
                                         u"13.03.2026|2||Kahvi||10,00"_s}));
    ASSERT_TRUE(st::KirjaaKuitit(db, n, tulos, r.rows).ok);
    EXPECT_EQ(rows(u"SELECT SUM([Vienti mk]) FROM Päiväkirja WHERE Tili = '4000'"_s),
              QStringList{u"20"_s});
    EXPECT_EQ(rows(u"SELECT Debet, Saldo FROM Tilit WHERE Tilinumero = '4000'"_s),
              QStringList{u"20|20"_s});
    expectTotalsFollowJournal("receipts of 10,005");
}

// A batch whose rows carry more decimals than the totals moves each account
// by what its rows move one by one, the same as the recomputation.
TEST_F(Statements, ABatchOfRowsWithFourDecimalsMovesTheTotalsAsItsRowsDo) {
    const QDate d(2024, 3, 12);
    const auto row = [&](int voucher, int rivi, const char* account, const char* amount) {
        return bk::NewJournalRow{voucher, rivi, d, {}, QString::fromLatin1(account), u"x"_s,
                                 {}, {}, {}, {}, *Money::parse(QString::fromLatin1(amount))};
    };
    run(u"UPDATE Tilit SET Avaussaldo = 100 WHERE Tilinumero = '1910'"_s);
    const QList<bk::NewJournalRow> batch{
        row(1, 1, "4000", "10.005"), row(1, 2, "4000", "10.005"), row(1, 3, "4000", "0.0049"),
        row(1, 4, "1910", "-20.0149"), row(2, 1, "3000", "-0.015"), row(2, 2, "1910", "0.015")};
    {
        kx::platform::db::WriteTransaction t(db);
        EXPECT_EQ(bk::appendJournalRows(db, n, tulos, batch), -1);
        t.commit();
    }
    expectTotalsFollowJournal("rows of four decimals");
    EXPECT_EQ(rows(u"SELECT Tilinumero, Debet, Kredit, Saldo FROM Tilit WHERE Tilinumero IN "
                   "('1910', '3000', '4000') ORDER BY Tilinumero"_s),
              (QStringList{u"1910|0.02|-20.01|80.01"_s, u"3000|0|-0.02|-0.02"_s,
                           u"4000|20|0|20"_s}));
}

TEST_F(Statements, ReceiptSettingsNeverHoldAClearPassword) {
    kx::platform::secrets::setKeyFolder(folder.path() + u"/keys"_s);
    const QString path = st::receiptSettingsFile();
    auto fileText = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save);
        st::tallennaKuittiTunnukset(path, {u"käyttäjä"_s, u"salainen"_s, save, false});
        EXPECT_FALSE(fileText().contains(u"salainen"_s));
        const kx::runtime::KatreAccount back = st::lueKuittiTunnukset(path);
        EXPECT_EQ(back.password, save ? u"salainen"_s : QString());
        EXPECT_EQ(back.savePassword, save);
    }
    // An earlier version's plain value is read once and rewritten protected.
    kx::core::TallennaTiedostoAsetus(path, u"Salasana"_s, u"vanhasalasana"_s);
    kx::core::TallennaTiedostoAsetus(path, u"TallennaSalasana"_s, u"1"_s);
    EXPECT_EQ(st::lueKuittiTunnukset(path).password, u"vanhasalasana"_s);
    EXPECT_FALSE(fileText().contains(u"vanhasalasana"_s));
    EXPECT_EQ(st::lueKuittiTunnukset(path).password, u"vanhasalasana"_s);
    kx::platform::secrets::setKeyFolder({});
}

}  // namespace

namespace {

// ---- kept rows ---------------------------------------------------------------------------

st::StatementRow keptRow(const char* date, const QString& account, const QString& description,
                         int cents) {
    st::StatementRow r;
    r.date = QString::fromLatin1(date);
    r.type = u"7"_s;
    r.account = account;
    r.description = description;
    r.costCentre = account.isEmpty() ? QString() : u"K1"_s;
    r.amount = Money::fromCents(cents);
    return r;
}

TEST_F(Statements, KeptRowsTeachAccountsMatchingDescriptionsAsStored) {
    const QString apostrophe = u"Kahvila O'Hara"_s;
    // Posted twice: the apostrophe's description is stored once and found again.
    for (int voucher : {5, 9})
        EXPECT_TRUE(st::TallennaTiliote(db,
                                        {keptRow("04.03.2024", u"7680"_s, u"Palvelumaksu"_s, 250),
                                         keptRow("05.03.2024", u"4000"_s, apostrophe, 1200),
                                         keptRow("06.03.2024", u"4000"_s, u"Nolla"_s, 0)},
                                        voucher));
    EXPECT_EQ(rows(u"SELECT Tosite, Tili, Selite FROM Tositetiliote ORDER BY Rivi"_s),
              (QStringList{u"5|7680|Palvelumaksu"_s, u"5|4000|Kahvila O'Hara"_s}));
    // A later kept row of the same description wins.
    EXPECT_TRUE(st::TallennaTiliote(
        db, {keptRow("20.03.2024", u"3000"_s, u"PALVELUMAKSU"_s, -100)}, 0));
    EXPECT_EQ(prompts.last().title, u"Tositetiliotteen kirjaus"_s);

    QList<st::StatementRow> fresh{keptRow("25.03.2024", {}, u"palvelumaksu"_s, 300),
                                  keptRow("25.03.2024", {}, apostrophe, 300),
                                  keptRow("25.03.2024", u"1910"_s, apostrophe, 300),
                                  keptRow("25.03.2024", {}, u"Tuntematon"_s, 300)};
    st::TaydennaTilitiedot(db, fresh);
    QStringList got;
    for (const auto& r : fresh) got << r.account + u'|' + r.costCentre;
    EXPECT_EQ(got, (QStringList{u"3000|K1"_s, u"4000|K1"_s, u"1910|K1"_s, u"|"_s}));

    const QList<st::StatementRow> kept = st::LueEdellTiliote(db);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().date, u"20.03.2024"_s);
    EXPECT_EQ(kept.first().amount, Money::fromCents(-100));
    EXPECT_TRUE(kept.first().costCentre.isEmpty());

    // Nothing to keep, and a failure half-way, leave the table as it was.
    const QStringList before = rows(u"SELECT Tosite, Tili, Selite FROM Tositetiliote"_s);
    EXPECT_FALSE(st::TallennaTiliote(db, {}, 0));
    db.execute(u"CREATE UNIQUE INDEX kertaalleen ON Tositetiliote (Päiväys)"_s);
    prompts.clear();
    EXPECT_FALSE(st::TallennaTiliote(db,
                                     {keptRow("21.03.2024", u"3000"_s, u"Yksi"_s, 100),
                                      keptRow("21.03.2024", u"3000"_s, u"Toinen"_s, 100)},
                                     0));
    EXPECT_FALSE(prompts.shown().empty());
    EXPECT_EQ(rows(u"SELECT Tosite, Tili, Selite FROM Tositetiliote"_s), before);
}

}  // namespace
