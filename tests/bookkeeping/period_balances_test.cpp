// The period computation: start and end balances by the entry dates, the
// result account, marker rows of open and closed accounts, the recorded
// range, cancel and a second run while one runs, on a small Finnish company
// and the English tables.

#include "bookkeeping/openers.h"
#include "bookkeeping/precompute/period_balances.h"
#include "dispatch/openers.h"
#include "companies_fixture.h"

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;

namespace {

class PeriodBalances : public kx::test::CompanyFolder {
  public:
    void SetUp() override {
        CompanyFolder::SetUp();
        db = company(u"KP012024.MDB"_s, u"Demo Oy"_s, 2024, true);
    }
    QString figures(const QString& account) {
        return rows(u"SELECT AlkuSaldo, LoppuSaldo FROM Tilit WHERE Tilinumero = '"_s + account +
                    u"'"_s)
            .value(0);
    }
    QStringList markers() {
        return rows(u"SELECT Tili, Päiväys FROM Päiväkirja WHERE Tosite = -1 ORDER BY Tili"_s);
    }
};

const QDate kStart(2024, 3, 1);
const QDate kEnd(2024, 3, 31);

struct PeriodCase {
    const char* name;
    const char* setup;           // SQL after the fixture, ";\n" between statements
    const char* account;         // whose AlkuSaldo|LoppuSaldo are compared
    const char* expected;
    const char* markerAccounts;  // accounts holding a marker row, comma-joined
    bool missingResult;
};

TEST_F(PeriodBalances, TableOfCases) {
    const PeriodCase cases[] = {
        {"on the start only in the end sum, before in both, after in neither",
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (1, 1, "
         "#02/15/2024#, '1910', 50);\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (2, 1, "
         "#03/01/2024#, '1910', 100);\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (3, 1, "
         "#03/31/2024 18:30:00#, '1910', 5);\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (4, 1, "
         "#04/01/2024#, '1910', 7);\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili) VALUES (5, 1, #02/01/2024#, '1910')",
         "1910", "1050|1155", "1910,2250,2370,3000,4000", false},
        {"income statement account without entries",
         "", "3000", "0|0", "1910,2250,2370,3000,4000", false},
        {"balance sheet account without entries keeps its opening",
         "", "2250", "-500|-500", "1910,2250,2370,3000,4000", false},
        {"1,000.00 less 200.00 gives 800.00 on the result account",
         "UPDATE Tilit SET Avaussaldo = 55 WHERE Tilinumero = '2370';\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (1, 1, "
         "#02/01/2024#, '4000', 1000);\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (2, 1, "
         "#03/10/2024#, '3000', -200);\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (2, 2, "
         "#03/10/2024#, '2370', 9)",
         "2370", "1000|800", "1910,2250,2370,3000,4000", false},
        {"a closed account loses its marker but counts in the result",
         "UPDATE Tilit SET Suljettu = '1' WHERE Tilinumero = '4000';\n"
         "INSERT INTO Päiväkirja (Tosite, Päiväys, Tili) VALUES (-1, #01/01/2024#, '4000');\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (1, 1, "
         "#03/02/2024#, '4000', 30)",
         "2370", "0|30", "1910,2250,2370,3000", false},
        {"a marker row is moved, never doubled",
         "INSERT INTO Päiväkirja (Tosite, Päiväys, Tili) VALUES (-1, #01/01/2023#, '1910')",
         "1910", "1000|1000", "1910,2250,2370,3000,4000", false},
        {"no result account: told, still done",
         "UPDATE Tilit SET Käyttökoodi = '0' WHERE Tilinumero = '2370';\n"
         "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) VALUES (1, 1, "
         "#03/05/2024#, '3000', -40)",
         "2370", "0|0", "1910,2250,2370,3000,4000", true},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        run(QString::fromUtf8(c.setup));
        const bk::PeriodComputation r = bk::KaudenLaskenta(db, false, kStart, kEnd);
        EXPECT_TRUE(r.done);
        EXPECT_EQ(r.missingResultAccount, c.missingResult);
        EXPECT_EQ(promptTexts().contains(u"Tilikauden voitto/tappiotiliä ei löydy!"_s),
                  c.missingResult);
        EXPECT_EQ(figures(QString::fromUtf8(c.account)), QString::fromUtf8(c.expected));
        QStringList accounts;
        for (const QString& m : markers()) {
            accounts << m.section(u'|', 0, 0);
            EXPECT_TRUE(m.section(u'|', 1).startsWith(u"2024-03-01"_s) ||
                        m.section(u'|', 1).startsWith(u"1.3.2024"_s))
                << m.toStdString();
        }
        EXPECT_EQ(accounts.join(u','), QString::fromUtf8(c.markerAccounts));
        EXPECT_EQ(rows(u"SELECT [Jakson alkupv], [Jakson loppupv] FROM Määrittelyt"_s),
                  QStringList{u"1.3.2024|31.3.2024"_s});
    }
}

TEST_F(PeriodBalances, CancelLeavesTheFileByteIdentical) {
    entry(db, 1, 1, u"1910"_s, 10, u"2024-03-02"_s);
    db.close();
    const QByteArray before = digest(path);
    {
        kx::platform::db::Database d = kx::platform::db::Database::open(path);
        int asked = 0;
        const bk::PeriodComputation r =
            bk::KaudenLaskenta(d, false, kStart, kEnd, [&asked] { return ++asked == 3; });
        EXPECT_TRUE(r.cancelled);
        EXPECT_FALSE(r.done);
    }
    EXPECT_EQ(promptTexts(), QStringList{u"Laskenta keskeytetty."_s});
    EXPECT_EQ(digest(path), before);
    EXPECT_FALSE(bk::kaudenLaskentaKaynnissa());
}

TEST_F(PeriodBalances, SecondRunWhileOneRunsIsRefused) {
    bk::PeriodComputation inner;
    bool once = false;
    const bk::PeriodComputation outer = bk::KaudenLaskenta(db, false, kStart, kEnd, [&] {
        if (!once) {
            once = true;
            EXPECT_TRUE(bk::kaudenLaskentaKaynnissa());
            inner = bk::KaudenLaskenta(db, false, kStart, kEnd);
        }
        return false;
    });
    EXPECT_TRUE(outer.done);
    EXPECT_TRUE(inner.refused);
    EXPECT_FALSE(inner.done);
    EXPECT_EQ(promptTexts(),
              QStringList{u"Raportin laskenta käynnissä. Odota, että edellinen raportti "
                          "valmistuu ja yritä sen jälkeen uudelleen."_s});
    EXPECT_FALSE(bk::kaudenLaskentaKaynnissa());
}

TEST_F(PeriodBalances, EnglishTablesWithoutMarkerRows) {
    TearDown();
    kx::test::ChartCompany::SetUp();
    make(u"BOOKK"_s, u"DEMO2024.MDB"_s);
    run(u"INSERT INTO accounts (account, balance_or_pl, openingbalance, usagecode) VALUES "
        "('1910', '1', 100, '0');\n"
        "INSERT INTO accounts (account, balance_or_pl, openingbalance, usagecode) VALUES "
        "('2370', '1', 0, 'T');\n"
        "INSERT INTO accounts (account, balance_or_pl, openingbalance, usagecode) VALUES "
        "('3000', '2', 0, '0');\n"
        "INSERT INTO journal (receipt, transactiondate, account, debit_credit) VALUES "
        "(1, #02/10/2024#, '3000', -60);\n"
        "INSERT INTO journal (receipt, transactiondate, account, debit_credit) VALUES "
        "(2, #03/10/2024#, '1910', 25)"_s);
    const qint64 entries = rows(u"SELECT COUNT(*) FROM journal"_s).value(0).toLongLong();
    const bk::PeriodComputation r = bk::KaudenLaskenta(db, true, kStart, kEnd);
    EXPECT_TRUE(r.done);
    EXPECT_EQ(rows(u"SELECT account, balance1, balance2 FROM accounts ORDER BY account"_s),
              (QStringList{u"1910|100|125"_s, u"2370|-60|-60"_s, u"3000|-60|-60"_s}));
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM journal"_s).value(0).toLongLong(), entries);
    EXPECT_EQ(rows(u"SELECT PeriodDate1, PeriodDate2 FROM company"_s).size(), 1);
}

}  // namespace

namespace {

// The report road reaches each computation by its name with the dialog's
// short-date texts; an unreadable text is told and computes nothing.
TEST_F(PeriodBalances, TheReportRoadReachesTheComputationsByName) {
    bk::registerBookkeepingOpeners();
    for (const char* name :
         {"KaudenLaskenta", "VertailuKuukaudet", "AlvTiedotTositteille", "LaskeKustannuspaikat"})
        EXPECT_NE(kx::dispatch::findOpener(QString::fromLatin1(name)), nullptr) << name;
    db.close();
    kx::dispatch::OpenRequest request;
    request.values = {u"1.3.2024"_s, u"31.3.2024"_s};
    EXPECT_TRUE(kx::dispatch::findOpener(u"KaudenLaskenta"_s)->open(request).accepted);
    request.values = {u"1.3.2024"_s, u"32.3.2024"_s};
    EXPECT_FALSE(kx::dispatch::findOpener(u"KaudenLaskenta"_s)->open(request).accepted);
    EXPECT_EQ(promptTexts(), QStringList{u"Tarkista päiväysrajaus: 1.3.2024 - 32.3.2024"_s});
    db = kx::platform::db::Database::open(path);
    EXPECT_EQ(figures(u"1910"_s), u"1000|1000"_s);
    EXPECT_EQ(rows(u"SELECT [Jakson alkupv], [Jakson loppupv] FROM Määrittelyt"_s),
              QStringList{u"1.3.2024|31.3.2024"_s});
}

}  // namespace
