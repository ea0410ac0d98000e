// The fleet billing's grid operations: the pasted table cleaned and counted,
// the billed locators totalled from the billing rows, and each fleet company
// matched to a billing customer, stopped and resumed.

#include "billing_test_support.h"
#include "common/test_support.h"
#include "core/locale_settings.h"
#include "platform/db/database.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "tools/billing/fleet.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kx::tools::billing;
using namespace Qt::Literals::StringLiterals;
namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using kx::platform::grid::SpreadGrid;
using kx::test::u8;

namespace {

class Fleet : public ::testing::Test {
  protected:
    void SetUp() override {
        kx::core::setUserLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        d = kx::test::billingDatabaseCopy(folder.file(u"Sisar_TEST.mdb"_s));
        fleetGrid.setColumnCount(fleet::Columns);
        fleetGrid.setRowCount(30);
        resultGrid.setColumnCount(fleetResult::Columns);
        settings = kx::tools::billing::defaultBillingSettings();
        settings.aliasGroups = {{4101, u"Kuljetusyhtymä"_s, u"12 KK LASKUTUSJAKSO"_s,
                                 {u"Itä-Kuljetus Oy"_s, u"Savon Linja"_s}},
                                {4102, u"Konepalvelu"_s, u"3 KK LASKUTUSJAKSO"_s, {u"Länsikone"_s}}};
    }
    void TearDown() override {
        d.close();
        kx::core::setUserLocale(std::nullopt);
    }
    void paste(const QStringList& rows) {
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows[r].split(u';');
            for (int c = 0; c < cells.size(); ++c) fleetGrid.setText(c + 1, r + 1, cells[c]);
        }
    }
    QStringList column(const SpreadGrid& g, int col) const {
        QStringList out;
        for (int r = 1; r <= g.lastDataRow(); ++r) out << g.text(col, r);
        return out;
    }
    QStringList resultRows() const {
        QStringList out;
        for (int r = 1; r <= resultGrid.rowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 9; ++c) cells << resultGrid.text(c, r);
            out << cells.join(u'|');
        }
        return out;
    }

    kx::test::TempFolder folder;
    db::Database d;
    SpreadGrid fleetGrid, resultGrid;
    BillingSettings settings;
    ui::ScriptedPrompts prompts;
};

TEST_F(Fleet, CleanupKeepsTheCompaniesRows) {
    paste({u"Yhtiö;C_id;App;Db"_s, u"A;12;x;m1"_s, u"A;12;x;m99"_s, u"B; 7 ;x;m990"_s,
           u";;;"_s, u"Summa;yht;;"_s, u"C;-3.5;x;m2"_s, u"D;;x;m2"_s});
    fleetGrid.setText(1, 5, u"Väli"_s);  // a row with a name and no company number
    cleanFleetTable(fleetGrid);
    EXPECT_EQ(u8(column(fleetGrid, 1)), u8(QStringList{u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(u8(column(fleetGrid, 4)), u8(QStringList{u"m1"_s, u"m990"_s, u"m2"_s}));
}

TEST_F(Fleet, CountsNumberTheCompaniesRowsAndFillTheirResultRows) {
    paste({u"A;1"_s, u"A;1"_s, u"B;2"_s, u"A;1"_s});
    countFleetLocators(fleetGrid, resultGrid);  // before any matching: column 12 only
    EXPECT_EQ(u8(column(fleetGrid, fleet::Lkm)), u8(QStringList{u"1"_s, u"2"_s, u"1"_s, u"1"_s}));
    resultGrid.setRowCount(3);
    resultGrid.setText(fleetResult::NimiPaik, 1, u"A"_s);
    resultGrid.setText(fleetResult::NimiPaik, 2, u"B"_s);
    resultGrid.setText(fleetResult::NimiPaik, 3, u"X"_s);
    countFleetLocators(fleetGrid, resultGrid);
    EXPECT_EQ(resultGrid.text(fleetResult::LkmPaik, 1), u"2"_s);
    EXPECT_EQ(resultGrid.text(fleetResult::LkmPaik, 2), u"1"_s);
    EXPECT_EQ(resultGrid.text(fleetResult::LkmPaik, 3), QString());  // another name there
}

TEST_F(Fleet, BilledCountSumsTheQuantitiesAndRoundsOnce) {
    const struct {
        int customer;
        double quantity;
        const char* total;
        const char* paiva2;
    } rows[] = {{10, 2, "20", ""},  {10, 3, "30", "2026-01-01"}, {10, 1, "10", ""},
                {11, 0.5, "5", ""}, {11, 0.5, "5", ""},          {12, 1.5, "15", ""},
                {14, 2.5, "25", ""}, {14, 4, "0", ""}};
    for (const auto& r : rows) {
        const QString date = QString::fromLatin1(r.paiva2);
        d.execute(u"INSERT INTO Laskutusrivit (Asiakasnum, Maara, Yhteensa, Paiva2) VALUES (?, ?, ?, ?)"_s,
                  {r.customer, r.quantity, QString::fromLatin1(r.total),
                   date.isEmpty() ? kx::platform::Value() : kx::platform::Value(QDate::fromString(date, Qt::ISODate))});
    }
    resultGrid.setRowCount(7);
    const char* const numbers[] = {"10", "11", "12", "13", "", "12abc", "14"};
    for (int r = 0; r < 7; ++r) resultGrid.setText(1, r + 1, QString::fromLatin1(numbers[r]));
    resultGrid.setText(fleetResult::LkmLask, 5, u"vanha"_s);
    resultGrid.setText(fleetResult::NimiPaik, 5, u"ei numeroa"_s);
    countBilledLocators(d, resultGrid);
    EXPECT_EQ(u8(column(resultGrid, fleetResult::LkmLask)),
              u8(QStringList{u"3"_s, u"1"_s, u"2"_s, u"0"_s, u"vanha"_s, u"2"_s, u"2"_s}));
}

TEST_F(Fleet, CompaniesAreMatchedAboveTheThresholdAndAliasesCount) {
    for (const auto& [n, name, group] :
         {std::tuple{21, "Abcdefgh Oy", "RYHMA"}, {22, "Qwertyu", ""}, {23, "Zzzz", "Z"}})
        d.execute(u"INSERT INTO Asiakk (Asiakasnum, Nimi, Asiakasryhma) VALUES (?, ?, ?)"_s,
                  {n, QString::fromUtf8(name), QString::fromUtf8(group)});
    paste({u"Oy Abcdefgx;1"_s, u"Oy Abcdefgx;1"_s, u"Qwertyz;2"_s, u"Itä-Kuljetus Oy;3"_s});
    countFleetLocators(fleetGrid, resultGrid);
    const FleetCandidates c = readFleetCandidates(d, settings);
    EXPECT_EQ(c.compared, (QStringList{{}, u"ABCDEFGH"_s, u"QWERTYU"_s, u"ZZZZ"_s, u"ITÄKULJETUS"_s,
                                       u"SAVONLINJA"_s, u"LÄNSIKONE"_s}));
    EXPECT_TRUE(matchFleetCompanies(c, fleetGrid, resultGrid, settings, {}));
    EXPECT_EQ(u8(resultRows()),
              u8(QStringList{u"21|Oy Abcdefgx|Abcdefgh Oy|ABCDEFGX|ABCDEFGH|0.875|RYHMA||"_s,
                             u"|Qwertyz||QWERTYZ|QWERTYU|0.857|||"_s,
                             u"4101|Itä-Kuljetus Oy|Kuljetusyhtymä|ITÄKULJETUS|ITÄKULJETUS|1.000|"
                             "12 KK LASKUTUSJAKSO||"_s}));
    EXPECT_EQ(fleetGrid.text(fleet::LaskId, 1), u"21"_s);
    EXPECT_EQ(fleetGrid.text(fleet::Sim, 2), QString());  // only a company's first row
    EXPECT_EQ(fleetGrid.text(fleet::LaskRyhma, 4), u"12 KK LASKUTUSJAKSO"_s);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(Fleet, AStoppedRunResumesOrStartsAgain) {
    d.execute(u"INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (1, 'Alfa')"_s);
    paste({u"Alfa;1"_s, u"Alfa;1"_s, u"Beta;2"_s, u"Gamma;3"_s, u"Delta;4"_s});
    countFleetLocators(fleetGrid, resultGrid);
    const FleetCandidates c = readFleetCandidates(d, settings);
    int checks = 0;
    QList<int> shown;
    FleetRunHooks hooks;
    hooks.progress = [&](int row) { shown << row; };
    hooks.takeStop = [&] { return ++checks == 4; };  // asked during the third company
    EXPECT_FALSE(matchFleetCompanies(c, fleetGrid, resultGrid, settings, hooks));
    EXPECT_EQ(prompts.last().prompt, u"Keskeytys. Voit jatkaa klikkaamalla toiminnan uudelleen käyntiin."_s);
    EXPECT_EQ(resultGrid.rowCount(), 3);
    EXPECT_EQ(shown, (QList<int>{1, 2, 3, 4}));

    prompts.answer(ui::answer::Ok);
    shown.clear();
    EXPECT_TRUE(matchFleetCompanies(c, fleetGrid, resultGrid, settings, hooks));
    EXPECT_TRUE(prompts.last().prompt.startsWith(
        u"Paikantimien laskutusyhtiö on selvitetty riville 5 saakka.\r\n\r\nJatketaanko"_s));
    EXPECT_EQ(shown, QList<int>{5});
    EXPECT_EQ(u8(column(resultGrid, fleetResult::NimiPaik)),
              u8(QStringList{u"Alfa"_s, u"Beta"_s, u"Gamma"_s, u"Delta"_s}));

    prompts.answer(ui::answer::Cancel);
    shown.clear();
    EXPECT_TRUE(matchFleetCompanies(c, fleetGrid, resultGrid, settings, hooks));
    EXPECT_EQ(shown, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(resultGrid.rowCount(), 4);
}

}  // namespace
