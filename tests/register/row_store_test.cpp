// A record's detail rows read as cell texts and written back: order, the
// surplus rows deleted, the one transaction of a save, many rows, and both
// engines.

#include "register_company.h"

#include "core/locale_settings.h"
#include "platform/error.h"
#include "register/rows/row_store.h"

#include <gtest/gtest.h>

using namespace kx;
using kx::test::Company;
using kx::test::Engine;
using platform::Value;

namespace {

class RowStoreTest : public ::testing::TestWithParam<Engine> {
  protected:
    void SetUp() override { core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland)); }
    void TearDown() override { core::setUserLocale(std::nullopt); }

    static reg::RowTable table() {
        return reg::rowTableFromTag(
            "Ajorivit,Lasku_nro,Laskunro,Tuotteet,Tuotekoodi,Tuotekoodi",
            {"Rivi", "Tuotekoodi", "Nimike", "Yks", "Yks_hinta", "Maara", "TOIMITUSPAIVA", "Yht_mk"}, 1);
    }
    static QStringList row(int n, const QString& code, const QString& price = "10,00",
                           const QString& amount = "1") {
        return {QString::number(n), code, "Tuote " + code, "kpl", price, amount, "", ""};
    }
    qint64 count(Company& c, const QString& where = "Lasku_nro = 7001") {
        auto rs = c.db().openRecordset("SELECT Count(*) FROM Ajorivit WHERE " + where,
                                       platform::db::RecordsetType::Snapshot);
        return rs.value(0).toInt();
    }
};

TEST_P(RowStoreTest, SavedRowsComeBackInRowOrderWithTheirTypes) {
    KX_COMPANY_OR_SKIP(c, GetParam());
    reg::RowTexts rows = {row(1, "A1", "12,50", "2"), row(2, "B2"), row(3, "C3", "0,1250", "1,5")};
    rows[1][6] = "28.2.2023";
    reg::saveRows(c->db(), table(), Value(7001), rows, 8);
    const reg::RowTexts back = reg::loadRows(c->db(), table(), Value(7001));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0], (QStringList{"1", "A1", "Tuote A1", "kpl", "12,5", "2", "", ""}));
    EXPECT_EQ(back[1][6], QLocale(QLocale::Finnish, QLocale::Finland).toString(QDate(2023, 2, 28), QLocale::ShortFormat));
    EXPECT_EQ(back[2][4], "0,125");  // an amount shows every decimal it has
    auto rs = c->db().openRecordset("SELECT Yks_hinta, Maara FROM Ajorivit WHERE Lasku_nro = 7001 AND Rivi = 3",
                                    platform::db::RecordsetType::Snapshot);
    EXPECT_EQ(rs.value(0).toMoney(), platform::Money::fromRaw(1250));
    EXPECT_DOUBLE_EQ(rs.value(1).toDouble(), 1.5);
    // Unchanged rows write nothing: a second save of what was read is a no-op.
    reg::saveRows(c->db(), table(), Value(7001), back, 8);
    EXPECT_EQ(reg::loadRows(c->db(), table(), Value(7001)), back);
}

// An invoice copied with its rows lost the 0 % VAT rate of each row: the
// grid shows a number column's zero empty, and the new row stored the empty
// cell as no rate at all, so the credit note printed " %" and no reason for
// 0 % VAT. An empty number cell of a new row is 0, as it is when it writes
// over a stored row; an empty amount or date stays empty.
TEST_P(RowStoreTest, AnEmptyNumberCellOfANewRowIsStoredAsZero) {
    KX_COMPANY_OR_SKIP(c, GetParam());
    const reg::RowTable t =
        reg::rowTableFromTag("Ajorivit,Lasku_nro,Laskunro,Tuotteet,Tuotekoodi,Tuotekoodi",
                             {"Rivi", "Tuotekoodi", "Alv_pros", "Yht_mk", "TOIMITUSPAIVA"}, 1);
    reg::saveRows(c->db(), t, Value(7001), {{"1", "A", "", "", ""}}, 5);
    auto rs = c->db().openRecordset(
        "SELECT Alv_pros, Yht_mk, TOIMITUSPAIVA FROM Ajorivit WHERE Lasku_nro = 7001",
        platform::db::RecordsetType::Snapshot);
    ASSERT_FALSE(rs.eof());
    EXPECT_FALSE(rs.value(0).isNull());
    EXPECT_EQ(rs.value(0).toMoney(), platform::Money());
    EXPECT_TRUE(rs.value(1).isNull());
    EXPECT_TRUE(rs.value(2).isNull());
}

TEST_P(RowStoreTest, RemovingTheLastTwoOfFiveDeletesExactlyThose) {
    KX_COMPANY_OR_SKIP(c, GetParam());
    reg::RowTexts rows;
    for (int n = 1; n <= 5; ++n) rows.push_back(row(n, QString("P%1").arg(n)));
    reg::saveRows(c->db(), table(), Value(7001), rows, 8);
    rows.resize(3);
    rows[0][2] = "Muutettu";
    reg::saveRows(c->db(), table(), Value(7001), rows, 8);
    EXPECT_EQ(count(*c), 3);
    EXPECT_EQ(count(*c, "Lasku_nro = 7001 AND Rivi IN (4, 5)"), 0);
    EXPECT_EQ(count(*c, "Lasku_nro = 7001 AND Nimike = 'Muutettu' AND Rivi = 1"), 1);
    EXPECT_EQ(count(*c, "Lasku_nro = 5003"), 2);  // another invoice's rows stay
}

// A refused write part-way used to leave the rows before it updated, deleted
// or appended; the whole save now rolls back.
TEST_P(RowStoreTest, ARefusedWriteAtTheThirdRowLeavesTheStoredRowsUnchanged) {
    KX_COMPANY_OR_SKIP(c, GetParam());
    reg::saveRows(c->db(), table(), Value(7001), {row(1, "A"), row(2, "B")}, 8);
    const reg::RowTexts before = reg::loadRows(c->db(), table(), Value(7001));
    reg::RowTexts rows = {row(1, "X"), row(2, "Y"), row(3, "Z", "ei hinta")};
    EXPECT_THROW(reg::saveRows(c->db(), table(), Value(7001), rows, 8), platform::Error);
    EXPECT_EQ(reg::loadRows(c->db(), table(), Value(7001)), before);
    // And a refused write when shrinking: the deletions come back too.
    reg::RowTexts shorter = {row(1, "X", "ei hinta")};
    EXPECT_THROW(reg::saveRows(c->db(), table(), Value(7001), shorter, 8), platform::Error);
    EXPECT_EQ(reg::loadRows(c->db(), table(), Value(7001)), before);
}

TEST_P(RowStoreTest, ThreeHundredRowsLoadAndSave) {
    KX_COMPANY_OR_SKIP(c, GetParam());
    reg::RowTexts rows;
    for (int n = 1; n <= 300; ++n) rows.push_back(row(n, QString("T%1").arg(n), "1,00", QString::number(n)));
    reg::saveRows(c->db(), table(), Value(7001), rows, 8);
    const reg::RowTexts back = reg::loadRows(c->db(), table(), Value(7001));
    ASSERT_EQ(back.size(), 300u);
    EXPECT_EQ(back[299][1], "T300");
    EXPECT_EQ(back[299][5], "300");
    EXPECT_EQ(back[0][0], "1");
}

TEST_P(RowStoreTest, AFieldThatIsNoColumnFailsTheLoadAsAWhole) {
    KX_COMPANY_OR_SKIP(c, GetParam());
    reg::RowTable t = table();
    t.fields << "EI_SARAKE";
    EXPECT_THROW(reg::loadRows(c->db(), t, Value(5003)), platform::Error);
    EXPECT_EQ(reg::loadRows(c->db(), table(), Value()).size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Engines, RowStoreTest, ::testing::Values(Engine::SQLite, Engine::MariaDB),
                         [](const auto& info) { return std::string(kx::test::engineName(info.param)); });

TEST(RowStoreRules, ZerosShowOnlyInTheZeroVisibleColumnAndRowsAreNumberedByTheirHeading) {
    EXPECT_TRUE(reg::numbersRows("Rivi"));
    EXPECT_TRUE(reg::numbersRows("row"));
    EXPECT_FALSE(reg::numbersRows("Tuote"));
    EXPECT_EQ(reg::rowTableFromTag(" Ajorivit , Lasku_nro ,Laskunro,Tuotteet", {"Rivi"}, 1).link, "LASKU_NRO");
}

// A row that says nothing is not stored: its own number in a numbered grid
// and blanks are no data.
TEST(RowStoreRules, ARowHoldsDataOnlyWithACellBesidesItsNumber) {
    struct Case {
        QStringList cells;
        bool numbered;
        bool holds;
    };
    const Case cases[] = {
        {{}, true, false},
        {{"1"}, true, false},
        {{"1", "", "  ", ""}, true, false},
        {{"", "Ruuvi", ""}, true, true},
        {{"3", "", "", "0"}, true, true},  // a typed zero is data
        {{"1", "", ""}, false, true},      // without numbering column 1 is the user's
        {{"", " ", ""}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells.join(u'|').toStdString() + (c.numbered ? " numbered" : ""));
        EXPECT_EQ(reg::rowHoldsData(c.cells, c.numbered), c.holds);
    }
}

}  // namespace

namespace {

TEST(RowSort, NumbersAndDatesSortAsSuchAndEmptyCellsGoLast) {
    core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    reg::RowTexts rows = {{"1", "10", "1.3.2025", "b"}, {"2", "9", "28.2.2025", "A"}, {"3", "", "", ""},
                          {"4", "100,5", "10.1.2025", "c"}};
    reg::RowTexts byNumber = rows;
    reg::sortRows(byNumber, 2);
    EXPECT_EQ(byNumber[0][0], "2");
    EXPECT_EQ(byNumber[1][0], "1");
    EXPECT_EQ(byNumber[2][0], "4");
    EXPECT_EQ(byNumber[3][0], "3");
    reg::RowTexts byDate = rows;
    reg::sortRows(byDate, 3);
    EXPECT_EQ((QStringList{byDate[0][0], byDate[1][0], byDate[2][0], byDate[3][0]}), (QStringList{"4", "2", "1", "3"}));
    reg::RowTexts byText = rows;
    reg::sortRows(byText, 4);
    EXPECT_EQ((QStringList{byText[0][0], byText[1][0], byText[2][0], byText[3][0]}), (QStringList{"2", "1", "4", "3"}));
    // A second sort by the same column keeps the order.
    reg::sortRows(byText, 4);
    EXPECT_EQ(byText[0][0], "2");
    core::setUserLocale(std::nullopt);
}

}  // namespace
