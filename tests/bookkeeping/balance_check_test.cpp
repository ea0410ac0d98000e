// The balance check: totals, the result account, row numbering, undated
// entries, main groups and the quiet run, on a small Finnish company; and
// random damage to the stored totals repaired in one run.

#include "bookkeeping/companies/balance_check.h"
#include "companies_fixture.h"

#include <random>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;

namespace {

class BalanceCheck : public kx::test::CompanyFolder {
  public:
    void SetUp() override {
        CompanyFolder::SetUp();
        db = company(u"KP012024.MDB"_s, u"Demo Oy"_s, 2024, true);
    }
};

struct CheckCase {
    const char* name;
    const char* setup;    // SQL run after the fixture, ";\n" between statements
    bool quiet;
    const char* account;  // whose totals are compared
    const char* totals;   // Avaussaldo|Debet|Kredit|Saldo after the check
    const char* rows;     // Rivi of the journal in (Tosite, [Vienti nro]) order, or ""
    QStringList messages;
};

TEST_F(BalanceCheck, TableOfCases) {
    const QString ok = u"Tilitiedot ja tilien saldot tarkistettu.  Ei virheitä."_s;
    const QString fixed = u"Tilitiedot ja tilien saldot tarkistettu."_s;
    const QString renumbered = u"Päiväkirjan vientien rivinumerot tarkistettu."_s;
    const QString groupsTooMany =
        u"Tilikartan pääryhmat on merkitty virheellisesti. Tarkista, että tilikartasta löytyy "
        "vain kolme pääryhmää: 'VASTAAVAA', 'VASTATTAVAA' ja 'TULOSLASKELMA'"_s;
    const QString unbalanced =
        u"Kirjauspäiväkirjan vienneissä kirjausero: debet- ja kreditvientien summat eivät "
        "täsmää.  Virhe on selvitettävä ennen kirjanpidon jatkamista."_s;
    const QString onResult = u"Tilikauden yli/alijäämätilille on tehty vientejä.  Virhe on "
                             "korjattava ennen kirjanpidon jatkamista."_s;
    const CheckCase cases[] = {
        {"clean", "", false, "1910", "1000|0|0|1000", "", {ok}},
        {"balance sheet 130.00",
         "INSERT INTO Tilit (Tilinumero, [Tase/tulos], Avaussaldo, Käyttökoodi, Pääryhmä) VALUES "
         "('1920', '1', 100, '0', '1');\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (1, 1, "
         "#03/01/2024#, ' 1920 ', 50);\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (1, 2, "
         "#03/01/2024#, '3000', -50);\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (2, 1, "
         "#03/02/2024#, '1920', -20);\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (2, 2, "
         "#03/02/2024#, '3000', 20)",
         false, "1920", "100|50|-20|130", "1,2,1,2", {fixed}},
        {"income statement 30.00",
         "UPDATE Tilit SET Avaussaldo = 999 WHERE Tilinumero = '4000';\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (1, 1, "
         "#03/01/2024#, '4000', 50);\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (1, 2, "
         "#03/01/2024#, '4000', -20);\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (1, 3, "
         "#03/01/2024#, '1910', -30)",
         false, "4000", "999|50|-20|30", "1,2,3", {fixed}},
        {"result account carries the income statement",
         "UPDATE Tilit SET Avaussaldo = 55 WHERE Tilinumero = '2370';\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (1, 1, "
         "#03/01/2024#, '1910', 80);\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (1, 2, "
         "#03/01/2024#, '3000', -80)",
         false, "2370", "0|0|-80|-80", "1,2", {fixed}},
        {"rows 1, 2, 5 become 1, 2, 3",
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (1, 1, "
         "#03/01/2024#, '1910', 0);\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (1, 2, "
         "#03/01/2024#, '1910', 0);\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (1, 5, "
         "#03/01/2024#, '1910', 0);\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (2, 2, "
         "#03/01/2024#, '1910', 0);\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (2, 3, "
         "#03/01/2024#, '1910', 0)",
         false, "1910", "1000|0|0|1000", "1,2,3,1,2", {ok, renumbered}},
        {"quiet run that renumbers says nothing",
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (1, 4, "
         "#03/01/2024#, '1910', 0)",
         true, "1910", "1000|0|0|1000", "1", {}},
        {"four main groups", "UPDATE Tilit SET Pääryhmä = '4' WHERE Tilinumero = '4000'", true,
         "1910", "1000|0|0|1000", "", {groupsTooMany}},
        {"entries on the result account end the check",
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (1, 7, "
         "#03/01/2024#, '2370', 5);\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (1, 8, "
         "#03/01/2024#, '1910', -5)",
         false, "1910", "1000|0|-5|995", "7,8", {unbalanced, onResult}},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute(u"DELETE FROM Päiväkirja"_s);
        db.execute(u"DELETE FROM Tilit"_s);
        run(QString::fromUtf8(kChart));
        if (*c.setup) run(QString::fromUtf8(c.setup));
        prompts.clear();
        bk::Saldotarkistus(db, c.quiet);
        EXPECT_EQ(totals(db, QString::fromUtf8(c.account)), QString::fromUtf8(c.totals));
        EXPECT_EQ(rows(u"SELECT Rivi FROM Päiväkirja ORDER BY Tosite, [Vienti nro]"_s).join(u','),
                  QString::fromUtf8(c.rows));
        EXPECT_EQ(promptTexts(), c.messages);
    }
}

TEST_F(BalanceCheck, UndatedEntriesGetTheDateBeforeThemInOneMessageAlsoWhenQuiet) {
    entry(db, 1, 1, u"1910"_s, 0, QString());
    entry(db, 1, 2, u"1910"_s, 0, u"2024-04-02"_s);
    entry(db, 2, 1, u"1910"_s, 0, QString());
    const bk::BalanceFindings f = bk::Saldotarkistus(db, true, {}, QDate(2024, 12, 1));
    EXPECT_EQ(rows(u"SELECT Päiväys FROM Päiväkirja ORDER BY [Vienti nro]"_s),
              (QStringList{u"2024-12-01"_s, u"2024-04-02"_s, u"2024-04-02"_s}));
    EXPECT_EQ(f.datedEntries, (QList<int>{1, 3}));
    const QStringList shown = promptTexts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].count(u"Viennin päiväys puuttuu, vienti nro "_s), 2);
    EXPECT_TRUE(shown[0].contains(u"vienti nro 3.  Ohjelma merkitsee päiväykseksi edellisen "
                                  "viennin päiväyksen: 2.4.2024"_s));
    EXPECT_EQ(shown[1], u"Puuttuvat päiväykset lisätty päiväkirjaan."_s);
}

TEST_F(BalanceCheck, EnglishEditionGoesOnPastEntriesOnTheResultAccount) {
    db = make(u"BOOKK"_s, u"BK012024.MDB"_s);
    run(u"INSERT INTO accounts (account, balance_or_pl, openingbalance, debit, credit, balance, "
        "usagecode, maingroup) VALUES ('1910', '1', 0, 0, 0, 0, '0', '1');\n"
        "INSERT INTO accounts (account, balance_or_pl, openingbalance, debit, credit, balance, "
        "usagecode, maingroup) VALUES ('2370', '1', 0, 0, 0, 0, 'T', '2');\n"
        "INSERT INTO accounts (account, balance_or_pl, openingbalance, debit, credit, balance, "
        "usagecode, maingroup) VALUES ('3000', '2', 0, 0, 0, 0, '0', '3');\n"
        "INSERT INTO journal (receipt, row, transactiondate, account, debit_credit) VALUES (1, 1, "
        "#03/01/2024#, '2370', 5);\n"
        "INSERT INTO journal (receipt, row, transactiondate, account, debit_credit) VALUES (1, 2, "
        "#03/01/2024#, '3000', -5)"_s);
    const bk::BalanceFindings f = bk::Saldotarkistus(db, false);
    EXPECT_TRUE(f.entriesOnResultAccount);
    EXPECT_TRUE(f.completed);
    EXPECT_EQ(rows(u"SELECT debit, credit, balance FROM accounts WHERE account = '2370'"_s),
              QStringList{u"0|-5|-5"_s});
    EXPECT_EQ(promptTexts().last().trimmed(), u"Accounts and account balances checked."_s);
}

TEST_F(BalanceCheck, RandomDamageIsRepairedAndASecondRunWritesNothing) {
    std::mt19937 random(20240517);
    std::uniform_int_distribution<int> cents(-50000, 50000);
    const QStringList accounts{u"1910"_s, u"2250"_s, u"3000"_s, u"4000"_s};
    for (int v = 1; v <= 40; ++v) {
        const double a = cents(random) / 100.0;
        entry(db, v, 1, accounts[v % 4], a);
        entry(db, v, 2, accounts[(v + 1) % 4], -a);
    }
    bk::Saldotarkistus(db, true);
    const QStringList sound = rows(u"SELECT Tilinumero, Debet, Kredit, Saldo FROM Tilit"_s);
    for (int round = 0; round < 5; ++round) {
        for (const QString& field : {u"Debet"_s, u"Kredit"_s, u"Saldo"_s})
            db.execute(u"UPDATE Tilit SET [%1] = ? WHERE Tilinumero = ?"_s.arg(field),
                       {kx::platform::Money::fromCents(cents(random)),
                        accounts[static_cast<qsizetype>(random() % 4)]});
        const bk::BalanceFindings repaired = bk::Saldotarkistus(db, true);
        EXPECT_GT(repaired.correctedAccounts, 0);
        EXPECT_EQ(rows(u"SELECT Tilinumero, Debet, Kredit, Saldo FROM Tilit"_s), sound);
        const bk::BalanceFindings again = bk::Saldotarkistus(db, true);
        EXPECT_EQ(again.correctedAccounts, 0);
        EXPECT_EQ(again.renumberedRows, 0);
    }
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(BalanceCheck, AStopKeepsTheTotalsCorrectedBeforeIt) {
    entry(db, 1, 3, u"1910"_s, 10);
    entry(db, 1, 4, u"3000"_s, -10);
    const bk::BalanceFindings f = bk::Saldotarkistus(db, false, [] { return true; });
    EXPECT_TRUE(f.cancelled);
    EXPECT_EQ(totals(db, u"1910"_s), u"1000|10|0|1010"_s);
    // the walk stopped before the row numbers
    EXPECT_EQ(rows(u"SELECT Rivi FROM Päiväkirja ORDER BY [Vienti nro]"_s),
              (QStringList{u"3"_s, u"4"_s}));
    EXPECT_EQ(promptTexts(), QStringList{u"Tarkistuslaskenta keskeytetty."_s});
}

}  // namespace
