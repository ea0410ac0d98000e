// The reading-entry window: the unbilled rows it lists, the one UPDATE each
// finished cell writes, the consumption it computes, its locks and sorts.

#include "invoicing/metered/readings_window.h"
#include "core/context.h"
#include "dispatch/handover.h"
#include "invoicing/metered/meters.h"
#include "metered_fixture.h"
#include "platform/grid/spread_grid.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

using invoicing::metered::ReadingUpdate;
using platform::Money;

Money m(const char* t) { return *Money::parse(QString::fromLatin1(t)); }

TEST(ReadingUpdate, FourFormsByTheDatesTheRowHolds) {
    struct Case {
        bool start, end;
        const char* sql;
    };
    for (const Case& c :
         {Case{true, true,
               "UPDATE Lukemat SET EdPaivays = ?, EdLukema = ?, Paivays = ?, Lukema = ?, "
               "Kulutus = ? WHERE LukemaID = ?"},
          Case{true, false,
               "UPDATE Lukemat SET EdPaivays = ?, EdLukema = ?, Lukema = ?, Kulutus = ? WHERE "
               "LukemaID = ?"},
          Case{false, true,
               "UPDATE Lukemat SET EdLukema = ?, Paivays = ?, Lukema = ?, Kulutus = ? WHERE "
               "LukemaID = ?"},
          Case{false, false,
               "UPDATE Lukemat SET EdLukema = ?, Lukema = ?, Kulutus = ? WHERE LukemaID = ?"}}) {
        ReadingUpdate u;
        if (c.start) u.edPaivays = QDate(2024, 1, 1);
        if (c.end) u.paivays = QDate(2024, 6, 30);
        EXPECT_EQ(invoicing::metered::readingUpdateSql(u), QString::fromLatin1(c.sql));
    }
}

class ReadingWindow : public MeteredDb {
  protected:
    void SetUp() override {
        MeteredDb::SetUp();
        if (IsSkipped()) return;
        if (server()) GTEST_SKIP() << "the window opens the company by its file";
        runFixture(u"company.sql"_s);
        core::TietokantaPolku = target;
        dispatch::LatausKeskeytetty = false;
    }
    void TearDown() override {
        window.reset();
        dispatch::LatausKeskeytetty = false;
        MeteredDb::TearDown();
    }
    void load() {
        window = std::make_unique<invoicing::metered::MittLukemat>();
        window->Form_Load();
    }
    struct Stored {
        QDate edPaivays, paivays;
        Money edLukema, lukema, kulutus;
    };
    Stored stored(qint64 id) {
        platform::db::Recordset rs = db.openRecordset(
            u"SELECT EdPaivays, Paivays, EdLukema, Lukema, Kulutus FROM Lukemat WHERE LukemaID = ?"_s,
            platform::db::RecordsetType::Snapshot, {std::int64_t(id)});
        return {rs.value(0).toDate(), rs.value(1).toDate(), rs.value(2).toMoney(),
                rs.value(3).toMoney(), rs.value(4).toMoney()};
    }
    int rowOf(qint64 id) {
        for (int r = 1; r <= grid()->rowCount(); ++r)
            if (grid()->text(1, r) == QString::number(id)) return r;
        return 0;
    }
    platform::grid::SpreadGrid* grid() { return window->vaSpread1; }
    std::unique_ptr<invoicing::metered::MittLukemat> window;
};

TEST_P(ReadingWindow, ListsTheUnbilledRowsWithTheirMeterAndCustomer) {
    // A row of a Null stamp and one whose meter has no customer stay out.
    reading(3, u"2024-01-01"_s, u"500"_s, {}, {}, {}, platform::Value());
    meter(9, u"9999"_s, 999);
    reading(9, u"2024-01-01"_s, u"0"_s, {}, {}, {}, 0);
    load();
    EXPECT_FALSE(dispatch::LatausKeskeytetty);
    ASSERT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(grid()->text(2, 1), u"1202"_s);
    EXPECT_EQ(grid()->text(3, 1), u"Berg Bertta"_s);
    EXPECT_EQ(grid()->text(5, 1), u"01.01.2024"_s);
    EXPECT_EQ(grid()->text(6, 1), u"100,00"_s);
    EXPECT_EQ(grid()->text(9, 1), u"12,50"_s);
    // The second row's stored consumption is Null; the grid shows it computed.
    EXPECT_EQ(grid()->text(9, 2), u"7,50"_s);
    EXPECT_EQ(window->Text1->text(), u"20"_s);
    EXPECT_TRUE(grid()->isLocked(5, 1));
    EXPECT_TRUE(grid()->isLocked(6, 1));
    EXPECT_FALSE(grid()->isLocked(7, 1));
    EXPECT_FALSE(grid()->isLocked(8, 1));
}

TEST_P(ReadingWindow, WithoutRowsItSaysSoAndAsksToBeUnloaded) {
    db.execute(u"UPDATE Lukemat SET Laskutettu = 5"_s);
    load();
    EXPECT_TRUE(dispatch::LatausKeskeytetty);
    ASSERT_EQ(prompts.shown().size(), 1u);
    // The message says where the first readings are typed.
    EXPECT_TRUE(prompts.last().prompt.startsWith(
        u"Lukematietoja ei löydy. Tallenna ensin alkulukemat kohdassa Perustiedot › "
        "Mittarilukemat."_s))
        << prompts.last().prompt.toStdString();
}

TEST_P(ReadingWindow, AFinishedCellWritesTheRowWithItsConsumption) {
    const qint64 id = reading(3, u"2024-01-01"_s, u"500"_s, {}, {}, {}, 0);
    load();
    const int row = rowOf(id);
    ASSERT_GT(row, 0);
    grid()->setText(7, row, u"30.06.2024"_s);
    grid()->setText(8, row, u"512,25"_s);
    Stored s = stored(id);
    EXPECT_EQ(s.paivays, QDate(2024, 6, 30));
    EXPECT_EQ(s.lukema, m("512.25"));
    EXPECT_EQ(s.kulutus, m("12.25"));
    EXPECT_EQ(s.edPaivays, QDate(2024, 1, 1));
    // A negative reading, an empty one and 0 store consumption 0.
    for (const char* text : {"-3", "", "0"}) {
        grid()->setText(8, row, QString::fromLatin1(text));
        EXPECT_EQ(stored(id).kulutus, Money()) << text;
        EXPECT_EQ(grid()->text(9, row), u"0,00"_s) << text;
    }
    // An emptied date cell keeps the stored date, the readings are still written.
    grid()->setText(7, row, QString());
    grid()->setText(8, row, u"520"_s);
    s = stored(id);
    EXPECT_EQ(s.paivays, QDate(2024, 6, 30));
    EXPECT_EQ(s.lukema, m("520"));
    EXPECT_EQ(s.kulutus, m("20"));
    EXPECT_EQ(window->Text1->text(), u"40"_s);
}

// A reading below the last one was stored as a negative consumption without
// a word, and a date such as 31.13.2026 stayed on screen while the row kept
// its stored date. A lower reading now asks: a changed meter starts from 0,
// a mistake is not stored; a wrong date is refused and the stored one shown.
TEST_P(ReadingWindow, ALowerReadingAsksAndAWrongDateIsRefused) {
    const qint64 id = reading(3, u"2024-01-01"_s, u"500"_s, {}, {}, {}, 0);
    load();
    const int row = rowOf(id);
    ASSERT_GT(row, 0);
    // A reading is stored with its day.
    grid()->setText(7, row, u"31.05.2024"_s);
    grid()->setText(8, row, u"512"_s);
    ASSERT_EQ(stored(id).kulutus, m("12"));
    struct Case {
        const char* what;
        int answer;
        const char* edLukema;  // stored afterwards
        const char* lukema;
        const char* kulutus;
    };
    for (const Case& c : {Case{"a mistake", platform::ui::answer::No, "500", "512", "12"},
                          Case{"a changed meter", platform::ui::answer::Yes, "0", "490", "490"}}) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        prompts.answer(c.answer);
        grid()->setText(8, row, u"490"_s);
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_TRUE(prompts.last().prompt.startsWith(
            u"Uusi lukema 490,00 on pienempi kuin edellinen lukema 500,00 (mittari 1303)."_s))
            << prompts.last().prompt.toStdString();
        const Stored s = stored(id);
        EXPECT_EQ(s.edLukema, m(c.edLukema));
        EXPECT_EQ(s.lukema, m(c.lukema));
        EXPECT_EQ(s.kulutus, m(c.kulutus));
        EXPECT_EQ(grid()->number(8, row), m(c.lukema));
        EXPECT_EQ(grid()->number(9, row), m(c.kulutus));
    }
    // Dates: completed as every date box completes them, or refused.
    prompts.clear();
    grid()->setText(7, row, u"30.6.2024"_s);
    EXPECT_EQ(stored(id).paivays, QDate(2024, 6, 30));
    EXPECT_EQ(grid()->text(7, row), u"30.06.2024"_s);
    for (const char* wrong : {"31.13.2026", "32.1.2026", "1.1.20266"}) {
        SCOPED_TRACE(wrong);
        prompts.clear();
        grid()->setText(7, row, QString::fromLatin1(wrong));
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_TRUE(prompts.last().prompt.contains(u"virheellinen"_s))
            << prompts.last().prompt.toStdString();
        EXPECT_EQ(grid()->text(7, row), u"30.06.2024"_s);
        EXPECT_EQ(stored(id).paivays, QDate(2024, 6, 30));
    }
}

// A reading typed where the row has no date was stored as a reading of no
// day: no completed reading, billed from no date. It is refused in words and
// the cell shows what is stored; with a date it is stored.
TEST_P(ReadingWindow, AReadingWithoutADateIsRefused) {
    const qint64 id = reading(3, u"2024-01-01"_s, u"500"_s, {}, {}, {}, 0);
    load();
    const int row = rowOf(id);
    ASSERT_GT(row, 0);
    prompts.clear();
    grid()->setText(8, row, u"512"_s);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt,
              u"Uusi pvm puuttuu. Lukemaa ei tallenneta ilman lukupäivää."_s);
    EXPECT_EQ(grid()->text(8, row), QString());
    platform::db::Recordset rs =
        db.openRecordset(u"SELECT Lukema, Paivays FROM Lukemat WHERE LukemaID = ?"_s,
                         platform::db::RecordsetType::Snapshot, {std::int64_t(id)});
    EXPECT_TRUE(rs.value(0).isNull());
    EXPECT_TRUE(rs.value(1).isNull());
    grid()->setText(7, row, u"30.06.2024"_s);
    grid()->setText(8, row, u"512"_s);
    const Stored s = stored(id);
    EXPECT_EQ(s.paivays, QDate(2024, 6, 30));
    EXPECT_EQ(s.lukema, m("512"));
    EXPECT_EQ(s.kulutus, m("12"));
}

TEST_P(ReadingWindow, TheStartReadingRecomputesTheConsumptionAndLocksOnceTyped) {
    const qint64 id = reading(3, u"2023-01-01"_s, u"0"_s, {}, u"80"_s, u"80"_s, 0);
    load();
    const int row = rowOf(id);
    ASSERT_GT(row, 0);
    EXPECT_TRUE(grid()->isLocked(5, row));
    EXPECT_FALSE(grid()->isLocked(6, row));
    grid()->setText(6, row, u"30"_s);
    EXPECT_EQ(grid()->text(9, row), u"50,00"_s);
    const Stored s = stored(id);
    EXPECT_EQ(s.edLukema, m("30"));
    EXPECT_EQ(s.kulutus, m("50"));
    EXPECT_TRUE(grid()->isLocked(6, row));
}

TEST_P(ReadingWindow, HeadingsSortByTheirKeys) {
    reading(1, u"2024-01-01"_s, u"50"_s, {}, {}, {}, 0);
    load();
    ASSERT_EQ(grid()->rowCount(), 3);
    window->headingClicked(3);  // by name
    EXPECT_EQ(grid()->text(3, 1), u"Aalto Aino"_s);
    window->headingClicked(9);  // by consumption, the smallest first
    EXPECT_EQ(grid()->text(9, 1), u"0,00"_s);
    EXPECT_EQ(grid()->text(9, 3), u"12,50"_s);
    // Sorted rows keep their start cells' locks by their content.
    const int open = rowOf(valueOf(u"SELECT Max(LukemaID) FROM Lukemat"_s).toInt());
    EXPECT_FALSE(grid()->isLocked(7, open));
    EXPECT_TRUE(grid()->isLocked(6, open));
}

KX_BACKENDS(ReadingWindow);

class DistrictHeatingReadings : public ReadingWindow {
  protected:
    QString kind() const override { return QStringLiteral("KAUKO"); }
};

TEST_P(DistrictHeatingReadings, ShowAndStoreFourDecimals) {
    const qint64 id = reading(3, u"2024-01-01"_s, u"500.1234"_s, {}, {}, {}, 0);
    load();
    const int row = rowOf(id);
    EXPECT_EQ(grid()->text(6, row), u"500,1234"_s);
    grid()->setText(7, row, u"30.06.2024"_s);
    grid()->setText(8, row, u"501,5"_s);
    EXPECT_EQ(grid()->text(9, row), u"1,3766"_s);
    EXPECT_EQ(stored(id).kulutus, m("1.3766"));
    grid()->setText(8, row, u"-1"_s);
    EXPECT_EQ(grid()->text(9, row), u"0,0000"_s);
}

KX_BACKENDS(DistrictHeatingReadings);

}  // namespace
}  // namespace kx::test
