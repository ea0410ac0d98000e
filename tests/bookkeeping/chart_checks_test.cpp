#include "bookkeeping/checks/chart_checks.h"
#include "chart_fixture.h"
#include "platform/error.h"

using namespace kx::bookkeeping::checks;

namespace {

// An account: its number and its groups at levels 1 to 6 ("" none).
struct Acc {
    const char* number;
    std::vector<const char*> groups;
};

class ChartChecksTest : public kx::test::ChartCompany {
  protected:
    void SetUp() override {
        ChartCompany::SetUp();
        fresh(0);
    }
    // An empty chart in a database of its own (one per case of a table).
    void fresh(int n) {
        db = kx::platform::db::Database();
        open(QStringLiteral("KIRJA"), QStringLiteral("KP%1.mdb").arg(n, 6, 10, QLatin1Char('0')));
        db.execute(QStringLiteral("DELETE FROM Tilit"));
        for (int level = 1; level <= 6; ++level)
            db.execute(QStringLiteral("DELETE FROM [Tiliryhmä%1]").arg(level));
    }
    // The chart, with a group row for every group number it uses (named
    // "R" + level + number) unless listed in missing.
    void chart(const std::vector<Acc>& accounts, const QStringList& missing = {}) {
        for (const Acc& a : accounts) {
            QList<kx::platform::Value> values{QString::fromUtf8(a.number)};
            for (int level = 1; level <= 6; ++level) {
                const QString g = level <= int(a.groups.size())
                                      ? QString::fromUtf8(a.groups[level - 1])
                                      : QString();
                values << (g.isEmpty() ? kx::platform::Value() : kx::platform::Value(g));
                const QString key = QString::number(level) + QLatin1Char(':') + g;
                if (!g.isEmpty() && !missing.contains(key) &&
                    rows(QStringLiteral("SELECT 1 FROM [Tiliryhmä%1] WHERE Tiliryhmä = '%2'")
                             .arg(level)
                             .arg(g))
                        .isEmpty())
                    db.execute(QStringLiteral("INSERT INTO [Tiliryhmä%1] (Tiliryhmä, "
                                              "[Tiliryhmän nimi], Piilotettu) VALUES (?, ?, '1')")
                                   .arg(level),
                               {g, QStringLiteral("R%1 %2").arg(level).arg(g)});
            }
            db.execute(QStringLiteral("INSERT INTO Tilit (Tilinumero, [Tilin nimi], Tiliryhmä1, "
                                      "Tiliryhmä2, Tiliryhmä3, Tiliryhmä4, Tiliryhmä5, "
                                      "Tiliryhmä6) VALUES (?, 'Tili', ?, ?, ?, ?, ?, ?)"),
                       values);
        }
    }
    QStringList level(int n) {
        return rows(QStringLiteral("SELECT Tilinumero, Tiliryhmä%1 FROM Tilit ORDER BY Tilinumero")
                        .arg(n));
    }
    QStringList groups(int n) {
        return rows(QStringLiteral("SELECT * FROM [Tiliryhmä%1] ORDER BY Tiliryhmä").arg(n));
    }
};

TEST_F(ChartChecksTest, OrderCheckFollowsTheAccountNumbers) {
    struct Case {
        const char* what;
        std::vector<Acc> accounts;
        bool inOrder;
    };
    const std::vector<Case> cases = {
        {"11 after 1010", {{"1000", {"1", "10"}}, {"1010", {"1", "10"}}, {"1100", {"1", "11"}}},
         true},
        {"199 before 1999",
         {{"1999", {"1", "19", ""}}, {"2000", {"2", "20", "199"}}},
         false},
        {"group before previous group", {{"3000", {"", "30"}}, {"3100", {"", "25"}}}, false},
        {"one group split by an account without",
         {{"1000", {"1", "10"}}, {"1050", {"1", ""}}, {"1060", {"1", "10"}}},
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        fresh(++n);
        chart(c.accounts);
        db.close();
        EXPECT_EQ(TarkistaTiliryhmienJarjestys(path), c.inOrder) << c.what;
        db = kx::platform::db::Database::open(path);
    }
}

TEST_F(ChartChecksTest, OrderCheckLeavesAMissingGroupRowToItsCaller) {
    chart({{"1000", {"1"}}}, {QStringLiteral("1:1")});
    db.close();
    EXPECT_THROW(TarkistaTiliryhmienJarjestys(path), kx::platform::Error);
}

TEST_F(ChartChecksTest, CorrectionBringsEveryRunToItsProposal) {
    std::vector<Acc> accounts;
    for (int n = 3000; n <= 3009; ++n) accounts.push_back({nullptr, {"3", "30"}});
    std::vector<std::string> numbers;
    for (int n = 3000; n <= 3009; ++n) numbers.push_back(std::to_string(n));
    for (std::size_t i = 0; i < accounts.size(); ++i) accounts[i].number = numbers[i].c_str();
    accounts.push_back({"3010", {"3", "31"}});
    accounts.push_back({"1000", {"1", "", "", "7"}});
    accounts.push_back({"1500", {"1", "14"}});
    chart(accounts);
    db.close();
    EXPECT_TRUE(TilikartanTarkistus(path, false));
    db = kx::platform::db::Database::open(path);
    EXPECT_EQ(groups(2).size(), 3);
    EXPECT_TRUE(groups(2).contains(QStringLiteral("31|R2 31|1")));  // fix false writes nothing
    db.close();

    EXPECT_TRUE(TilikartanTarkistus(path, true));
    db = kx::platform::db::Database::open(path);
    const QStringList l2 = level(2);
    EXPECT_TRUE(l2.contains(QStringLiteral("3010|301")));  // 30 sorts before 3009
    EXPECT_TRUE(l2.contains(QStringLiteral("1500|15")));   // renumbered though in order
    EXPECT_TRUE(l2.contains(QStringLiteral("3000|30")));
    EXPECT_TRUE(level(4).contains(QStringLiteral("1000|1000")));  // whole number at level 4
    EXPECT_TRUE(groups(2).contains(QStringLiteral("301|R2 31|1")));
    db.close();
    EXPECT_TRUE(TarkistaTiliryhmienJarjestys(path));
}

TEST_F(ChartChecksTest, ATakenNumberTriesTheAccountNumberAndADuplicateAsks) {
    // At level 2 the proposal 15 is taken, so 1500 is tried, which is taken too.
    chart({{"1400", {"1", "15"}}, {"1500", {"1", "16"}}, {"1600", {"1", "1500"}}});
    prompts.answer(kx::platform::ui::answer::No);
    db.close();
    EXPECT_FALSE(TilikartanTarkistus(path, true));
    ASSERT_FALSE(prompts.shown().empty());
    const auto& shown = prompts.last();
    EXPECT_EQ(shown.title, QStringLiteral("Tilikartan tarkistus"));
    EXPECT_TRUE(shown.prompt.startsWith(QStringLiteral("Virhetilanne 3022: ")));
    EXPECT_TRUE(shown.prompt.contains(
        QStringLiteral("1500 Tili Tiliryhmä2 R2 16 Tiliryhmän numero: 16 - Korjausehdotus: 15")));
    EXPECT_TRUE(shown.prompt.endsWith(QStringLiteral("Jatketaanko tilikartan tarkistusta?")));
    // A stopped correction leaves the chart as it was.
    db = kx::platform::db::Database::open(path);
    EXPECT_TRUE(level(2).contains(QStringLiteral("1500|16")));
    EXPECT_TRUE(level(2).contains(QStringLiteral("1400|15")));
}

TEST_F(ChartChecksTest, OrphanAccountsAreFoundAndGivenTheirGroup) {
    struct Case {
        const char* what;
        std::vector<Acc> accounts;
        bool withoutFix;
        QStringList level2After;
        QStringList groups2After;
    };
    const std::vector<Case> cases = {
        {"leading accounts lack the group",
         {{"3000", {"3"}}, {"3010", {"3"}}, {"3100", {"3", "31"}}, {"3110", {"3", "31"}}},
         false,
         {"3000|3000", "3010|3000", "3100|31", "3110|31"},
         {"3000|R1 3|0", "31|R2 31|1"}},
        {"a gap after the first account changes nothing",
         {{"3000", {"3", "30"}}, {"3050", {"3"}}, {"3100", {"3", "31"}}},
         false,
         {"3000|30", "3050|~", "3100|31"},
         {"30|R2 30|1", "31|R2 31|1"}},
        {"no finding",
         {{"3000", {"3", "30"}}, {"3100", {"3", "31"}}},
         true,
         {"3000|30", "3100|31"},
         {"30|R2 30|1", "31|R2 31|1"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        fresh(++n);
        chart(c.accounts);
        const QStringList before = level(2);
        db.close();
        EXPECT_EQ(TarkistaOrpotilit(path, false), c.withoutFix) << c.what;
        db = kx::platform::db::Database::open(path);
        EXPECT_EQ(level(2), before) << c.what;  // without fix nothing is written
        db.close();
        EXPECT_TRUE(TarkistaOrpotilit(path, true)) << c.what;
        db = kx::platform::db::Database::open(path);
        EXPECT_EQ(level(2), c.level2After) << c.what;
        EXPECT_EQ(groups(2), c.groups2After) << c.what;
    }
}

TEST_F(ChartChecksTest, OrphanCheckAnswersFalseOnADatabaseError) {
    chart({{"3000", {"3"}}, {"3100", {"3", "31"}}}, {QStringLiteral("1:3")});
    db.close();
    prompts.answer(kx::platform::ui::answer::Cancel);
    EXPECT_FALSE(TarkistaOrpotilit(path, true));
}

// A chart with a heading: every account holds the heading's key "0" at level
// 6, and the level-6 table is empty. Each check passes over it.
TEST_F(ChartChecksTest, AHeadingsKeyAtLevelSixIsNoGroup) {
    chart({{"1000", {"1", "10", "", "", "", "0"}},
           {"1100", {"1", "11", "", "", "", "0"}},
           {"3000", {"3", "30", "", "", "", "0"}}},
          {QStringLiteral("6:0")});
    const QStringList six = level(6);
    db.close();
    EXPECT_TRUE(TarkistaTiliryhmienJarjestys(path));
    EXPECT_TRUE(TilikartanTarkistus(path, true));
    EXPECT_TRUE(TarkistaOrpotilit(path, false));
    EXPECT_TRUE(TarkistaOrpotilit(path, true));
    EXPECT_TRUE(prompts.shown().empty());
    db = kx::platform::db::Database::open(path);
    EXPECT_EQ(level(6), six);  // still "0" everywhere
    EXPECT_TRUE(groups(6).isEmpty());
}

TEST_F(ChartChecksTest, OneNumberOnTwoRunsIsLeftAfterTheQuestion) {
    struct Case {
        const char* what;
        int answer;
        bool result;
        QStringList level2After;
    };
    const Case cases[] = {
        // 1050's run becomes 105; the second run of 10 would become 1100.
        {"go on", kx::platform::ui::answer::Yes, true, {"1000|10", "1050|105", "1100|10"}},
        {"stop", kx::platform::ui::answer::No, false, {"1000|10", "1050|11", "1100|10"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh(++n);
        chart({{"1000", {"1", "10"}}, {"1050", {"1", "11"}}, {"1100", {"1", "10"}}});
        db.close();
        prompts.clear();
        prompts.answer(c.answer);
        EXPECT_EQ(TilikartanTarkistus(path, true), c.result);
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_TRUE(prompts.last().prompt.startsWith(QStringLiteral("Virhetilanne 3022: ")));
        EXPECT_TRUE(prompts.last().prompt.contains(
            QStringLiteral("1100 Tili Tiliryhmä2 R2 10 Tiliryhmän numero: 10")));
        db = kx::platform::db::Database::open(path);
        EXPECT_EQ(level(2), c.level2After);
        EXPECT_TRUE(groups(2).contains(QStringLiteral("10|R2 10|1")));
    }
}

}  // namespace
