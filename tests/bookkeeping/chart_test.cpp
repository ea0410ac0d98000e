// The chart of accounts loaded into grid rows and saved back: a fixture
// chart with a heading, three main groups, groups on levels 1 to 5, empty
// totals, profit-and-loss accounts and the codes the grid turns into
// captions; the save cases of the chart; the English round trip; removing
// accounts.

#include "bookkeeping/chart/chart_commands.h"
#include "bookkeeping/chart/chart_names.h"
#include "bookkeeping/chart/chart_save.h"
#include "chart_fixture.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;
namespace answer = kx::platform::ui::answer;

namespace {

// The expected lists below quote this data literally, so a changed row changes several tests.
// Credits are stored negative and the balance is the plain sum: account 1000 has 100 + 50 - 20 =
// 130. Account 1010 has Null totals, 2370 has a Null name, and group 100 has '1' in its last
// column where the other groups have '0'; each of these drives an expectation of its own.
const char kFinnishChart[] = R"(
INSERT INTO [Pääryhmät] VALUES ('0', 'ESIMERKKI OY', '0');
INSERT INTO [Pääryhmät] VALUES ('1', 'VASTAAVAA', '0');
INSERT INTO [Pääryhmät] VALUES ('2', 'VASTATTAVAA', '0');
INSERT INTO [Pääryhmät] VALUES ('3', 'TULOSLASKELMA', '0');
INSERT INTO [Tiliryhmä1] VALUES ('A', 'Rahoitusomaisuus', '0');
INSERT INTO [Tiliryhmä2] VALUES ('10', 'Rahat', '0');
INSERT INTO [Tiliryhmä2] VALUES ('20', 'Oma pääoma', '0');
INSERT INTO [Tiliryhmä2] VALUES ('30', 'Liikevaihto', '0');
INSERT INTO [Tiliryhmä2] VALUES ('40', 'Ostot', '0');
INSERT INTO [Tiliryhmä3] VALUES ('100', 'Käteinen', '1');
INSERT INTO [Tiliryhmä3] VALUES ('101', 'Pankit', '0');
INSERT INTO [Tiliryhmä4] VALUES ('B1', 'Kotimaiset', '0');
INSERT INTO [Tiliryhmä5] VALUES ('B11', 'Päätilit', '0');
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, Saldo, Ed_kausi, Käyttökoodi, Tilikoodi, AlvPros, Pääryhmä, Tiliryhmä1, Tiliryhmä2, Tiliryhmä3, Tiliryhmä4, Tiliryhmä5, Tiliryhmä6) VALUES ('1000', 'Kassa', '1', 100, 50, -20, 130, 90, 'X', '304', Null, '1', 'A', '10', '100', '', '', '0');
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, Saldo, Ed_kausi, Käyttökoodi, Tilikoodi, AlvPros, Pääryhmä, Tiliryhmä1, Tiliryhmä2, Tiliryhmä3, Tiliryhmä4, Tiliryhmä5, Tiliryhmä6) VALUES ('1010', 'Pankki', '1', 200, Null, Null, Null, Null, Null, '306', Null, '1', 'A', '10', '101', 'B1', 'B11', '0');
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, Saldo, Ed_kausi, Käyttökoodi, Tilikoodi, AlvPros, Pääryhmä, Tiliryhmä1, Tiliryhmä2, Tiliryhmä3, Tiliryhmä4, Tiliryhmä5, Tiliryhmä6) VALUES ('2000', 'Oma pääoma', '1', -300, 0, 0, -300, 0, 'E', '301', Null, '2', '', '20', '', '', '', '0');
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, Saldo, Ed_kausi, Käyttökoodi, Tilikoodi, AlvPros, Pääryhmä, Tiliryhmä1, Tiliryhmä2, Tiliryhmä3, Tiliryhmä4, Tiliryhmä5, Tiliryhmä6) VALUES ('2370', Null, '1', Null, 0, 0, 0, 0, 'T', Null, Null, '2', '', '20', '', '', '', '0');
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, Saldo, Ed_kausi, Käyttökoodi, Tilikoodi, AlvPros, Pääryhmä, Tiliryhmä1, Tiliryhmä2, Tiliryhmä3, Tiliryhmä4, Tiliryhmä5, Tiliryhmä6) VALUES ('3000', 'Myynti', '5', Null, 0, -500, -500, -4000, 'V', '332', 25.5, '3', '', '30', '', '', '', '0');
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, Saldo, Ed_kausi, Käyttökoodi, Tilikoodi, AlvPros, Pääryhmä, Tiliryhmä1, Tiliryhmä2, Tiliryhmä3, Tiliryhmä4, Tiliryhmä5, Tiliryhmä6) VALUES ('4000', 'Ostot', '5', Null, 80, 0, 80, 1500, '0', 'OSTOT', 24, '3', '', '40', '', '', '', '0')
)";

// Joins the cells of one row, columns counted from 1, so that an empty cell still leaves its
// separator. A group row therefore ends in "||" after its kind in column 7, where columns 8 and 9
// are empty.
QString rowText(const bk::ChartGridRow& r) {
    QStringList cells;
    for (int c = 1; c <= bk::kGridColumns; ++c) cells << r[c];
    return cells.join(u'|');
}

QStringList texts(const bk::ChartRows& rows) {
    QStringList out;
    for (const auto& r : rows) out << rowText(r);
    return out;
}

class Chart : public kx::test::ChartCompany {
  public:
    // SaveCases also calls this by hand to rebuild the company between its cases, so everything a
    // case relies on has to be created here.
    void SetUp() override {
        ChartCompany::SetUp();
        open(u"KIRJA"_s);
        run(QString::fromUtf8(kFinnishChart));
    }
    // Everything the save may touch, to compare before and after.
    QStringList snapshot() {
        // Each query has a fixed order, because the lists are compared line by line and an
        // unordered result could differ without any change in the data.
        QStringList all = rows(u"SELECT * FROM Tilit ORDER BY Tilinumero"_s);
        all << rows(u"SELECT * FROM [Pääryhmät] ORDER BY [Pääryhmä]"_s);
        for (int k = 1; k <= 5; ++k)
            all << rows(u"SELECT * FROM [Tiliryhmä%1] ORDER BY [Tiliryhmä]"_s.arg(k));
        return all;
    }
    // Returns the first row whose column 1 is exactly the number, so "2" finds the main group and
    // not 20 or 2000. Heading and main group 1 both show as "1", and for that number the heading
    // is found. The save cases use the result as an index without testing for -1, so they may only
    // ask for numbers the chart has.
    int find(const bk::ChartRows& rows, const QString& number) {
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i][1] == number) return i;
        return -1;
    }
};

}  // namespace

TEST_F(Chart, LoadsGroupsAboveTheirAccountsWithCaptions) {
    // The heading is stored as '0' but shown as 1. A group row appears only where the group
    // changes: 10 stands once, above 100, and is not repeated before 101. Null amounts show as
    // 0.00, the nameless 2370 shows its number as its name, and the usage codes X and 0 show no
    // caption.
    const QStringList expected{
        u"1|ESIMERKKI OY|||||Pääryhmä||"_s,
        u"1|VASTAAVAA|||||Pääryhmä||"_s,
        u"A|Rahoitusomaisuus|||||Tiliryhmä *||"_s,
        u"10|Rahat|||||Tiliryhmä **||"_s,
        u"100|Käteinen|||||Tiliryhmä ***||1"_s,
        u"1000|Kassa|100.00|90.00||304|Tili|0.00|"_s,
        u"101|Pankit|||||Tiliryhmä ***||"_s,
        u"B1|Kotimaiset|||||Tiliryhmä ****||"_s,
        u"B11|Päätilit|||||Tiliryhmä *****||"_s,
        u"1010|Pankki|200.00|0.00||306 Vero EU-palveluostoista|Tili|0.00|"_s,
        u"2|VASTATTAVAA|||||Pääryhmä||"_s,
        u"20|Oma pääoma|||||Tiliryhmä **||"_s,
        u"2000|Oma pääoma|-300.00|0.00|Ed. tilik. tulos|301 Alv velka|Tili|0.00|"_s,
        u"2370|2370|0.00|0.00|Tilikauden tulos||Tili|0.00|"_s,
        u"3|TULOSLASKELMA|||||Pääryhmä||"_s,
        u"30|Liikevaihto|||||Tiliryhmä **||"_s,
        u"3000|Myynti|0.00|-4000.00|Liikevaihtotili|332 Marg.verosaatava|Tili|25.50|"_s,
        u"40|Ostot|||||Tiliryhmä **||"_s,
        u"4000|Ostot|0.00|1500.00||OSTOT Normaali alv|Tili|24.00|"_s,
    };
    EXPECT_EQ(texts(bk::loadChart(db, false)), expected);
}

TEST_F(Chart, AnEmptyChartGetsItsStartAccountAtOnce) {
    run(u"DELETE FROM Tilit"_s);
    const bk::ChartRows loaded = bk::loadChart(db, false);
    ASSERT_EQ(loaded.size(), 1);
    // The start account stands for the main group 1, which the chart's
    // main-group table already names: one main-group row, without amounts.
    EXPECT_EQ(rowText(loaded[0]), u"1|VASTAAVAA|||||Pääryhmä||"_s);
    // The load itself wrote this account into the emptied table, so loading a chart is not a
    // read-only step when there are no accounts.
    EXPECT_EQ(rows(u"SELECT Tilinumero, [Tilin nimi], Pääryhmä, [Tase/tulos] FROM Tilit"_s),
              QStringList{u"1|VASTAAVAA|1|1"_s});
    // Without the main group in its table the row is the account itself.
    run(u"DELETE FROM Tilit;\nDELETE FROM [Pääryhmät]"_s);
    // With the main-group table empty too, the same start account is shown from its own record,
    // which is why the amount columns now hold 0.00 instead of being blank.
    const bk::ChartRows fresh = bk::loadChart(db, false);
    ASSERT_EQ(fresh.size(), 1);
    EXPECT_EQ(rowText(fresh[0]), u"1|VASTAAVAA|0.00|0.00|||Pääryhmä|0.00|"_s);
}

// Each case changes the loaded rows (or the database meanwhile), answers the
// final question and checks what the tables hold afterwards.
TEST_F(Chart, SaveCases) {
    // The change runs on the loaded rows before the snapshot and the save; the check runs after
    // the save and gets that snapshot, which only the refused case needs.
    struct Case {
        const char* name;
        std::function<void(Chart&, bk::ChartRows&)> change;
        int answer;
        bk::ChartSave result;
        std::function<void(Chart&, const QStringList& before)> check;
    };
    // The position in this list is the level of the row: 0 is a main group, 1 to 5 are the group
    // levels and 6 is an account. The cases pass these positions to groupRow.
    const QStringList kinds = bk::rowKinds(false);
    // Fills only number, name and kind, and leaves the amounts and captions empty as in a freshly
    // typed row. With kind 6 it makes an account, as the new-account case does.
    auto groupRow = [&](const QString& number, const QString& name, int kind) {
        bk::ChartGridRow r;
        r[1] = number;
        r[2] = name;
        r[7] = kinds[kind];
        return r;
    };
    const Case cases[] = {
        {"unchanged: totals made 0, balances recomputed, heading and groups kept",
         [](Chart&, bk::ChartRows&) {}, answer::Ok, bk::ChartSave::Committed,
         [](Chart& t, const QStringList&) {
             // The Null totals of 1010 come back as 0 and its balance as 200 + 0 + 0 = 200. Usage
             // code X of account 1000 has no caption in the grid, so the save reads an empty cell
             // and stores 0. The group columns are worked out again from the rows above each
             // account and must equal the fixture's.
             EXPECT_EQ(
                 t.rows(u"SELECT Tilinumero, [Tase/tulos], Debet, Kredit, Saldo, Pääryhmä, "
                        "Tiliryhmä1, Tiliryhmä2, Tiliryhmä3, Tiliryhmä4, Tiliryhmä5, "
                        "Tiliryhmä6, Käyttökoodi, Tilikoodi FROM Tilit ORDER BY Tilinumero"_s),
                 (QStringList{u"1000|1|50|-20|130|1|A|10|100|||0|0|304"_s,
                              u"1010|1|0|0|200|1|A|10|101|B1|B11|0|0|306"_s,
                              u"2000|1|0|0|-300|2||20||||0|E|301"_s,
                              u"2370|1|0|0|0|2||20||||0|T|"_s,
                              u"3000|5|0|-500|-500|3||30||||0|V|332"_s,
                              u"4000|5|80|0|80|3||40||||0|0|OSTOT"_s}));
             // The heading goes back under its stored number 0 although the grid shows 1;
             // otherwise it would collide with the main group 1.
             EXPECT_EQ(t.rows(u"SELECT * FROM [Pääryhmät] ORDER BY [Pääryhmä]"_s),
                       (QStringList{u"0|ESIMERKKI OY|0"_s, u"1|VASTAAVAA|0"_s, u"2|VASTATTAVAA|0"_s,
                                    u"3|TULOSLASKELMA|0"_s}));
             // Group 100 keeps its '1' in the last column, which travels through column 9 of the
             // grid.
             EXPECT_EQ(t.rows(u"SELECT * FROM [Tiliryhmä3] ORDER BY [Tiliryhmä]"_s),
                       (QStringList{u"100|Käteinen|1"_s, u"101|Pankit|0"_s}));
         }},
        {"two groups of one level: only the second is kept",
         [&](Chart& t, bk::ChartRows& rows) {
             // Row 39 goes in directly before row 40, both on level 2, with no account between
             // them. The search upwards from account 4000 meets 40 first, so no account belongs to
             // 39 and it is not stored.
             rows.insert(t.find(rows, u"40"_s), groupRow(u"39"_s, u"Tyhjä"_s, 2));
         },
         answer::Ok, bk::ChartSave::Committed,
         [](Chart& t, const QStringList&) {
             EXPECT_EQ(t.rows(u"SELECT [Tiliryhmä] FROM [Tiliryhmä2] ORDER BY [Tiliryhmä]"_s),
                       (QStringList{u"10"_s, u"20"_s, u"30"_s, u"40"_s}));
         }},
        {"a group after the last account is not stored",
         [&](Chart&, bk::ChartRows& rows) { rows << groupRow(u"50"_s, u"Loppu"_s, 2); }, answer::Ok,
         bk::ChartSave::Committed,
         [](Chart& t, const QStringList&) {
             // The groups stored are those that accounts find above themselves, and nothing stands
             // below this row to find it.
             EXPECT_EQ(t.rows(u"SELECT COUNT(*) FROM [Tiliryhmä2] WHERE [Tiliryhmä] = '50'"_s),
                       QStringList{u"0"_s});
         }},
        {"a two-character main group is refused and nothing is saved",
         [](Chart& t, bk::ChartRows& rows) { rows[t.find(rows, u"3"_s)][1] = u"33"_s; }, answer::Ok,
         bk::ChartSave::Abandoned,
         [](Chart& t, const QStringList& before) {
             // The row check run before the save accepts "33", so the refusal comes from the save
             // itself. The snapshot covers the accounts, the main groups and the five group
             // tables, and so shows that no part of the save stayed behind.
             EXPECT_EQ(t.snapshot(), before);
             EXPECT_TRUE(t.prompts.last().prompt.startsWith(u"Tallennus epäonnistui."_s));
         }},
        {"an emptied opening balance keeps the stored one; a P&L balance is kept",
         [](Chart& t, bk::ChartRows& rows) {
             // Column 3 is the opening balance. Cleared, it leaves the stored 100 of account 1000
             // alone instead of writing 0. For 3000 the text "10,00", with a decimal comma, is
             // stored as 10, yet the balance stays at -500 and does not become -490: the opening
             // amount is not added to a profit-and-loss account.
             rows[t.find(rows, u"1000"_s)][3].clear();
             rows[t.find(rows, u"3000"_s)][3] = u"10,00"_s;
         },
         answer::Ok, bk::ChartSave::Committed,
         [](Chart& t, const QStringList&) {
             EXPECT_EQ(t.rows(u"SELECT Avaussaldo, Saldo FROM Tilit WHERE Tilinumero IN "
                              "('1000', '3000') ORDER BY Tilinumero"_s),
                       (QStringList{u"100|130"_s, u"10|-500"_s}));
         }},
        {"totals changed in the database meanwhile are kept",
         [](Chart& t, bk::ChartRows&) {
             // The grid was loaded before this update and knows nothing of it. The save has to
             // take debit and credit from the table at that moment, which gives 100 + 1000 - 20 =
             // 1080.
             t.run(u"UPDATE Tilit SET Debet = 1000 WHERE Tilinumero = '1000'"_s);
         },
         answer::Ok, bk::ChartSave::Committed,
         [](Chart& t, const QStringList&) {
             EXPECT_EQ(
                 t.rows(u"SELECT Debet, Kredit, Saldo FROM Tilit WHERE Tilinumero = '1000'"_s),
                 QStringList{u"1000|-20|1080"_s});
         }},
        {"a new account takes its groups from the rows above it",
         [&](Chart& t, bk::ChartRows& rows) {
             // The row is placed just before main group 2, so the nearest rows above it are
             // account 1010 and its groups. It inherits main group 1, level 3 group 101 and level
             // 5 group B11, and its opening 5 becomes its balance because it has no totals yet.
             bk::ChartGridRow r = groupRow(u"1020"_s, u"Säästötili"_s, 6);
             r[3] = u"5"_s;
             rows.insert(t.find(rows, u"2"_s), r);
         },
         answer::Ok, bk::ChartSave::Committed,
         [](Chart& t, const QStringList&) {
             EXPECT_EQ(t.rows(u"SELECT [Tilin nimi], Avaussaldo, Saldo, Pääryhmä, Tiliryhmä3, "
                              "Tiliryhmä5, [Tase/tulos] FROM Tilit WHERE Tilinumero = '1020'"_s),
                       QStringList{u"Säästötili|5|5|1|101|B11|1"_s});
         }},
        // "Muutokset tallennettu." used to come with a warning and a Cancel
        // that undid the save it had just reported: it is told, with the
        // information icon and one OK, once the change is kept.
        {"the save is told as done, with the information icon and one OK",
         [](Chart& t, bk::ChartRows& rows) {
             rows[t.find(rows, u"1000"_s)][2] = u"Käteiskassa"_s;
         },
         answer::Cancel, bk::ChartSave::Committed,
         [](Chart& t, const QStringList&) {
             // The case answers Cancel on purpose: the result is still Committed and the new name
             // is in the table, so the answer to this message has no effect on the save.
             EXPECT_EQ(t.prompts.last().prompt, u"Muutokset tallennettu."_s);
             EXPECT_EQ(t.prompts.last().style, kx::platform::ui::style::Information);
             EXPECT_EQ(t.rows(u"SELECT [Tilin nimi] FROM Tilit WHERE Tilinumero = '1000'"_s),
                       QStringList{u"Käteiskassa"_s});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the untouched fixture, as the one before it may have committed changes.
        // Tearing down first keeps the calls paired with the SetUp the framework made before the
        // test and the TearDown it makes after it.
        TearDown();
        SetUp();
        bk::ChartRows rows = bk::loadChart(db, false);
        c.change(*this, rows);
        // Taken after the change, so that an update a case makes in the database counts as the
        // state before the save. Edits to the loaded rows are not in it, since they live only in
        // memory until the save.
        const QStringList before = snapshot();
        // The check must pass before the save, and it may fill in empty row kinds in the rows it
        // is given. An ASSERT leaves the whole test, so after a failure here the remaining cases
        // do not run.
        ASSERT_TRUE(bk::TilitOk(rows, false).ok);
        // The answer has to be queued before the save, which asks its question while it runs.
        prompts.answer(c.answer);
        EXPECT_EQ(bk::TallennaTilit(db, rows, false, true), c.result);
        c.check(*this, before);
    }
}

TEST_F(Chart, TheCheckStopsAtTheFirstFaultAndFillsEmptyKinds) {
    const QStringList kinds = bk::rowKinds(false);
    struct Case {
        QString number, name, kind;
        bool ok;
        int col;
        QString filled;
    };
    // The column reported is that of the first fault: 1 for a blank number, 7 for a
    // three-character number marked as an account, 2 for a blank name. The last three rows have no
    // kind and get one: "12" becomes level 3 and "5555" an account. "7" named vastaavaa becomes a
    // main group, although suggestedKind gives level 2 for the one-digit "1".
    const Case cases[] = {
        {u" "_s, u"Nimi"_s, QString(), false, 1, QString()},
        {u"123"_s, u"Nimi"_s, kinds[6], false, 7, kinds[6]},
        {u"1234"_s, u" "_s, kinds[6], false, 2, kinds[6]},
        {u"7"_s, u"vastaavaa"_s, QString(), true, 0, kinds[0]},
        {u"12"_s, u"Muut"_s, QString(), true, 0, kinds[3]},
        {u"5555"_s, u"Tili"_s, QString(), true, 0, kinds[6]},
    };
    for (const Case& c : cases) {
        bk::ChartRows rows(1);
        rows[0][1] = c.number;
        rows[0][2] = c.name;
        rows[0][7] = c.kind;
        const bk::ChartCheck check = bk::TilitOk(rows, false);
        EXPECT_EQ(check.ok, c.ok) << c.number.toStdString();
        EXPECT_EQ(check.col, c.col) << c.number.toStdString();
        // A row that fails may be left with its kind unfilled, so the kind is compared only for
        // accepted rows.
        if (c.ok) {
            EXPECT_EQ(rows[0][7], c.filled);
        }
    }
    // Prompts gather over all the cases, so the first one belongs to the blank number.
    EXPECT_TRUE(prompts.shown().front().prompt.endsWith(u"\n\nTallennus keskeytyy."_s));
}

TEST_F(Chart, RemovingAccounts) {
    // Three accounts without amounts differ only in their journal rows: 5000 has voucher 4, 5100
    // voucher -1 and 5200 voucher 0. The Null amounts of 5100 must count as zero for it to be
    // removable.
    run(u"INSERT INTO Tilit (Tilinumero, [Tilin nimi], Avaussaldo, Debet, Kredit) VALUES "
        "('5000', 'Palkat', 0, 0, 0);\n"
        "INSERT INTO Tilit (Tilinumero, [Tilin nimi], Avaussaldo, Debet, Kredit) VALUES "
        "('5100', 'Lomapalkat', Null, Null, Null);\n"
        "INSERT INTO Tilit (Tilinumero, [Tilin nimi], Avaussaldo, Debet, Kredit) VALUES "
        "('5200', 'Sivukulut', 0, 0, 0);\n"
        "INSERT INTO Päiväkirja (Rivi, Tosite, Tili, [Vienti mk]) VALUES (1, 4, '5000', 0);\n"
        "INSERT INTO Päiväkirja (Rivi, Tosite, Tili) VALUES (1, -1, '5100');\n"
        "INSERT INTO Päiväkirja (Rivi, Tosite, Tili, [Vienti mk]) VALUES (1, 0, '5200', 10)"_s);
    struct Case {
        QString number;
        bk::AccountDeletion result;
    };
    // Account 1000 has an opening balance as well as totals and reports the totals, so these are
    // judged first. 4000 has only a debit, which is enough to refuse. 5000 is refused although its
    // posting is 0, while 5200 goes although its row carries 10: the voucher number decides, not
    // the amount. The text with quotes must be compared as a plain number and match no account.
    const Case cases[] = {
        {u"1000"_s, bk::AccountDeletion::HasTotals},    // posted to
        {u"4000"_s, bk::AccountDeletion::HasTotals},    // a debit only
        {u"5000"_s, bk::AccountDeletion::HasPostings},  // a voucher names it
        {u"2000"_s, bk::AccountDeletion::HasOpening},
        {u"5100"_s, bk::AccountDeletion::Deleted},  // only the placeholder row
        {u"5200"_s, bk::AccountDeletion::Deleted},  // voucher 0 is no voucher
        {u"9999"_s, bk::AccountDeletion::NoAccount},
        {u"1' OR '1'='1"_s, bk::AccountDeletion::NoAccount},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bk::deleteAccount(db, false, c.number), c.result) << c.number.toStdString();
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM Tilit WHERE Tilinumero IN ('5100', '5200')"_s),
              QStringList{u"0"_s});
    // Six accounts from the fixture and three added here make nine; the two deletions leave seven,
    // so no refused case removed anything.
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM Tilit"_s), QStringList{u"7"_s});
    // The suggestion follows the length of the number: one to three characters give levels 2 to 4,
    // four give an account, and five give -1, no suggestion. The first pair is spelled out so that
    // the type of the braced ones after it can be deduced.
    for (const auto& [number, kind] :
         {std::pair{u"1"_s, 2}, {u"12"_s, 3}, {u"123"_s, 4}, {u"1234"_s, 6}, {u"12345"_s, -1}})
        EXPECT_EQ(bk::suggestedKind(number), kind);
}

TEST_F(Chart, ANumberBelowOneLeavesTheGridAndTheTableKeepsIt) {
    run(u"INSERT INTO Tilit (Tilinumero, [Tilin nimi], Avaussaldo) VALUES ('0101', 'Vanha', 7)"_s);
    bk::ChartRows rows = bk::loadChart(db, false);
    // Makes sure the account was loaded, since the next line uses the result of find as an index.
    ASSERT_GE(find(rows, u"0101"_s), 0);
    rows[find(rows, u"0101"_s)][2] = u"Muutettu"_s;
    prompts.answer(answer::Ok);
    EXPECT_EQ(bk::TallennaTilit(db, rows, false, true), bk::ChartSave::Committed);
    // The save changes the rows passed to it: the row is gone from them afterwards. The table
    // still has the old name and the opening 7, so the edit made above is dropped while the save
    // as a whole counts as committed.
    EXPECT_LT(find(rows, u"0101"_s), 0);
    EXPECT_EQ(this->rows(u"SELECT [Tilin nimi], Avaussaldo FROM Tilit WHERE Tilinumero = '0101'"_s),
              QStringList{u"Vanha|7"_s});
}

// Unlike Chart, this fixture opens no company by itself, so each test has to call open before it
// runs any SQL.
class EnglishChart : public kx::test::ChartCompany {};

TEST_F(EnglishChart, ClosedFlagCodeAndHiddenTitleComeBackAsStored) {
    open(u"BOOKK"_s);
    run(uR"(INSERT INTO MainGroup VALUES ('1', 'Assets', '0');
INSERT INTO MainGroup VALUES ('2', 'Liabilities', '0');
INSERT INTO MainGroup VALUES ('3', 'Income statement', '0');
INSERT INTO Group2 VALUES ('10', 'Current assets', '1');
INSERT INTO Accounts (Account, AccountName, Balance_Or_PL, OpeningBalance, Debit, Credit, Balance, usagecode, AccountCode, VATRate, Closed, MainGroup, Group1, Group2, Group3, Group4, Group5) VALUES ('1000', 'Cash', '1', 10, 0, 0, 10, 'E', '100', 0, '1', '1', '', '10', '', '', '');
INSERT INTO Accounts (Account, AccountName, Balance_Or_PL, OpeningBalance, Debit, Credit, Balance, usagecode, AccountCode, VATRate, Closed, MainGroup, Group1, Group2, Group3, Group4, Group5) VALUES ('2000', 'Equity', '1', -10, 0, 0, -10, Null, 'S1', 0, Null, '2', '', '', '', '', '');
INSERT INTO Accounts (Account, AccountName, Balance_Or_PL, OpeningBalance, Debit, Credit, Balance, usagecode, AccountCode, VATRate, Closed, MainGroup, Group1, Group2, Group3, Group4, Group5) VALUES ('3000', 'Sales', '5', 0, 0, -70, -70, 'V', 'VO1', 20, Null, '3', '', '', '', '', ''))"_s);
    const QString before = rows(u"SELECT * FROM Accounts ORDER BY Account"_s).join(u'\n');
    bk::ChartRows loaded = bk::loadChart(db, true);
    // Column 9 has two uses: a group with a hidden title shows "Hide title", while a closed
    // account shows its stored 1. The Null in Closed of accounts 2000 and 3000 shows as empty.
    EXPECT_EQ(
        texts(loaded),
        (QStringList{u"1|Assets|||||Main group||"_s, u"10|Current assets|||||Group 2||Hide title"_s,
                     u"1000|Cash|10.00|0.00|Prev. period earnings|100 Sales, Zero rated|"
                     "Account|0.00|1"_s,
                     u"2|Liabilities|||||Main group||"_s,
                     u"2000|Equity|-10.00|0.00||S1 - Sales, Standard rate|Account|0.00|"_s,
                     u"3|Income statement|||||Main group||"_s,
                     u"3000|Sales|0.00|0.00|Sales account|VO1 - Output VAT Standard rate|"
                     "Account|20.00|"_s}));
    ASSERT_TRUE(bk::TilitOk(loaded, true).ok);
    EXPECT_EQ(bk::TallennaTilit(db, loaded, true, false), bk::ChartSave::Committed);
    EXPECT_TRUE(prompts.shown().empty()) << "the English edition commits without asking";
    const QStringList after = rows(
        u"SELECT Account, AccountCode, Closed, usagecode, "
        "Balance_Or_PL FROM Accounts ORDER BY Account"_s);
    // The captions are turned back into codes: "100 Sales, Zero rated" into 100 and "Prev. period
    // earnings" into E. The Null usage code of 2000 does not survive and becomes 0, whereas its
    // Null closed flag still reads as empty.
    EXPECT_EQ(after, (QStringList{u"1000|100|1|E|1"_s, u"2000|S1||0|1"_s, u"3000|VO1||V|5"_s}));
    // The words "Hide title" have to be stored as the flag 1 again, not as text.
    EXPECT_EQ(rows(u"SELECT * FROM Group2"_s), QStringList{u"10|Current assets|1"_s});
    EXPECT_EQ(texts(bk::loadChart(db, true)), texts(loaded));
    EXPECT_FALSE(before.isEmpty());
}

TEST_F(EnglishChart, AChartOfManyRowsSavesWholeTheSearchLimitIsPerAccount) {
    // The upward search for an account's groups has a limit of its own; a
    // chart whose rows together pass it still saves.
    open(u"BOOKK"_s);
    run(uR"(INSERT INTO MainGroup VALUES ('1', 'Assets', '0');
INSERT INTO Group2 VALUES ('10', 'Current assets', '0');
INSERT INTO Accounts (Account, AccountName, Balance_Or_PL, OpeningBalance, Debit, Credit, Balance, usagecode, AccountCode, VATRate, Closed, MainGroup, Group1, Group2, Group3, Group4, Group5) VALUES ('1000', 'Cash', '1', 0, 0, 0, 0, Null, Null, 0, Null, '1', '', '10', '', '', ''))"_s);
    const bk::ChartRows small = bk::loadChart(db, true);
    ASSERT_EQ(small.size(), 3);
    // The main group stands only at the top, while each of the 6000 accounts gets its own group
    // row directly above it, 12001 rows in all. The numbers run from 1000 to 6999, so none
    // repeats; only 1000 is in the table already and the others are new.
    bk::ChartRows rows{small[0]};
    for (int i = 0; i < 6000; ++i) {
        rows.append(small[1]);
        bk::ChartGridRow account = small[2];
        account[1] = QString::number(1000 + i);
        rows.append(account);
    }
    EXPECT_EQ(bk::TallennaTilit(db, rows, true, false), bk::ChartSave::Committed);
    // The smallest and largest group both being 10 shows that no account was stored with another
    // group or with an empty text. The method is called through this because the local rows hides
    // its name.
    EXPECT_EQ(this->rows(u"SELECT COUNT(*), MIN(Group2), MAX(Group2) FROM Accounts"_s),
              QStringList{u"6000|10|10"_s});
}
