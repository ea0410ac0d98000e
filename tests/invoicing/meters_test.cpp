// The meters' reading periods: the housekeeping that opens the next period,
// the dispatcher's warning when it cannot, and the row rules shared by the
// metered windows.

#include "invoicing/metered/meters.h"
#include "dispatch/dispatcher.h"
#include "dispatch/openers.h"
#include "invoicing/metered/estimates_window.h"
#include "invoicing/metered/meters_openers.h"
#include "invoicing/metered/price_change_window.h"
#include "invoicing/metered/readings_window.h"
#include "metered_fixture.h"
#include "platform/grid/spread_grid.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

using invoicing::metered::HousekeepingResult;
using invoicing::metered::PaivitaMittarilukemat;
using platform::Money;
using platform::Value;

const QDate kToday(2024, 12, 14);

struct Row {
    int mittari;
    QString edPaivays, edLukema, paivays, lukema;
    Value laskutettu;
    Value rivi;
};

// A row the run added: meter, Rivi, start date, start reading.
struct Added {
    int mittari;
    qint64 rivi;
    QString edPaivays;
    QString edLukema;
    bool operator==(const Added&) const = default;
};

void PrintTo(const Added& a, std::ostream* os) {
    *os << a.mittari << "/" << a.rivi << "/" << a.edPaivays.toStdString() << "/"
        << a.edLukema.toStdString();
}

struct HousekeepingCase {
    const char* name;
    QList<int> meters;
    QList<Row> rows;
    int flag;
    QList<Added> added;
};

class Housekeeping : public MeteredDb {
  protected:
    void SetUp() override {
        MeteredDb::SetUp();
        if (IsSkipped()) return;
        customer(1, u"Asiakas"_s);
    }
    void load(const HousekeepingCase& c) {
        for (const int m : c.meters) meter(m, QString::number(1000 + m), 1);
        for (const Row& r : c.rows)
            reading(r.mittari, r.edPaivays, r.edLukema, r.paivays, r.lukema, {}, r.laskutettu,
                    r.rivi);
    }
    // The rows above the highest key before the run.
    QList<Added> addedSince(qint64 lastKey) {
        QList<Added> out;
        platform::db::Recordset rs = db.openRecordset(
            u"SELECT MittariID, Rivi, EdPaivays, EdLukema, Paivays, Lukema, Kulutus, Laskutettu "
            "FROM Lukemat WHERE LukemaID > ? ORDER BY LukemaID"_s,
            platform::db::RecordsetType::Snapshot, {std::int64_t(lastKey)});
        for (; !rs.eof(); rs.moveNext()) {
            // A new row is open and unbilled, its end left unset.
            EXPECT_TRUE(rs.value(4).isNull());
            EXPECT_TRUE(rs.value(5).isNull());
            EXPECT_TRUE(rs.value(6).isNull());
            EXPECT_EQ(rs.value(7).toInt(), 0);
            out << Added{int(rs.value(0).toInt()), rs.value(1).toInt(),
                         rs.value(2).toDate().toString(Qt::ISODate),
                         rs.value(3).toMoney().toText(4)};
        }
        return out;
    }
    qint64 lastKey() { return valueOf(u"SELECT Max(LukemaID) FROM Lukemat"_s).toInt(); }
};

const QList<HousekeepingCase> kCases = {
    {"NoMeterAtAll", {}, {}, -1, {}},
    {"NoCompletedReadingAnywhere",
     {1, 2},
     {{1, "", "", "2024-06-30", "5", 0, 1}, {2, "2024-01-01", "3", "", "", 900, 1}},
     0,
     {}},
    // A meter added while the company's first period was still open had no
    // row, and the grid left it out: a meter without any row gets one once
    // the company has begun its readings.
    {"AMeterWithoutRowsBeforeAnyCompletedReading",
     {1, 2},
     {{1, "2024-01-01", "3400", "", "", 0, 1}},
     0,
     {{2, 1, "2023-01-01", "0.0000"}}},
    {"LatestCompletedReadingUnbilled",
     {1},
     {{1, "2023-01-01", "0", "2023-12-31", "10", 901, 1},
      {1, "2024-01-01", "10", "2024-06-30", "20", 0, 2}},
     0,
     {}},
    {"AllBilledContinuesFromTheLatest",
     {1},
     {{1, "2024-01-01", "10", "2024-06-30", "25.1234", 902, 2},
      {1, "2023-01-01", "0", "2023-12-31", "10", 901, 1}},
     0,
     {{1, 3, "2024-06-30", "25.1234"}}},
    {"ANullRowNumberCountsAsZero",
     {1},
     {{1, "2024-01-01", "10", "2024-06-30", "20", 902, {}}},
     0,
     {{1, 1, "2024-06-30", "20.0000"}}},
    {"NoCompletedReadingStartsFromZeroLastYear",
     {1, 2},
     {{1, "2024-01-01", "10", "2024-06-30", "20", 902, 1},
      {2, "", "", "2024-06-30", "7", 903, 4},
      {2, "2024-01-01", "", "", "", 904, 5}},
     0,
     {{1, 2, "2024-06-30", "20.0000"}, {2, 1, "2023-01-01", "0.0000"}}},
    {"AnOpenRowWithNullStampBlocksOnlyAMeterWithAReading",
     {1, 2},
     {{1, "2024-01-01", "10", "2024-06-30", "20", 902, 1},
      {1, "2024-06-30", "20", "", "", {}, 2},
      {2, "2024-01-01", "0", "", "", {}, 1}},
     0,
     {{2, 1, "2023-01-01", "0.0000"}}},
};

class HousekeepingCases : public Housekeeping {};

TEST_P(HousekeepingCases, OpenTheNextPeriodOfEveryMeterThatNeedsOne) {
    for (const HousekeepingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        db.execute(u"DELETE FROM Lukemat"_s);
        db.execute(u"DELETE FROM Mittarit"_s);
        load(c);
        const qint64 before = lastKey();
        const HousekeepingResult r = PaivitaMittarilukemat(db, {kToday});
        EXPECT_EQ(r.flag, c.flag);
        EXPECT_EQ(r.added, c.added.size());
        EXPECT_EQ(addedSince(before), c.added);
        EXPECT_TRUE(prompts.shown().empty());
    }
}

TEST_P(HousekeepingCases, ASecondRunAddsNothing) {
    load(kCases[6]);
    EXPECT_EQ(PaivitaMittarilukemat(db, {kToday}).added, 2);
    const qint64 before = lastKey();
    const HousekeepingResult again = PaivitaMittarilukemat(db, {kToday});
    EXPECT_EQ(again.flag, 0);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(lastKey(), before);
}

TEST_P(HousekeepingCases, AFailureLeftByTheUserGivesItsNumber) {
    load(kCases[4]);
    db.execute(u"DROP TABLE Lukemat"_s);
    prompts.answer(platform::ui::answer::Cancel);
    const HousekeepingResult r = PaivitaMittarilukemat(db, {kToday});
    EXPECT_GT(r.flag, 0);
    EXPECT_EQ(r.added, 0);
    ASSERT_EQ(prompts.shown().size(), 1u);
}

KX_BACKENDS(HousekeepingCases);

// The menu command runs the housekeeping first and opens nothing when it
// cannot prepare the readings.
class ReadingCommand : public MeteredDb {
  protected:
    void SetUp() override {
        MeteredDb::SetUp();
        if (IsSkipped()) return;
        core::TietokantaPolku = target;
        dispatch::resetOpeners();
        invoicing::metered::registerMeterWindows();
    }
    void TearDown() override {
        dispatch::resetOpeners();
        MeteredDb::TearDown();
    }
    void run() {
        shell::CommandArguments a;
        a.otsikko = u"Mittarilukemat"_s;
        a.commandText = u"MITTARILUKEMAT"_s;
        dispatch::SuoritaToiminto(a);
    }
};

TEST_P(ReadingCommand, WithoutMetersTheCommandWarnsAndOpensNothing) {
    if (server()) GTEST_SKIP() << "the command opens the company by its file";
    run();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt,
              u"Mittarilukemia ei voi tallentaa. Tarkista, onko mittaritiedot tallennettu ja onko "
              "alkulukemat tallennettu."_s);
    EXPECT_EQ(prompts.last().title, u"Mittarilukemien tallennus"_s);
    EXPECT_EQ(prompts.last().style, platform::ui::style::Exclamation);
}

KX_BACKENDS(ReadingCommand);

TEST(MeterRules, ConsumptionAndRowAmounts) {
    using invoicing::metered::kulutus;
    using invoicing::metered::rowAmounts;
    const auto m = [](const char* t) { return *Money::parse(QString::fromLatin1(t)); };
    EXPECT_EQ(kulutus(m("100"), m("112.5")), m("12.5"));
    EXPECT_EQ(kulutus(m("100"), m("90")), m("-10"));
    EXPECT_EQ(kulutus(m("100"), m("0")), Money());
    EXPECT_EQ(kulutus(m("100"), m("-3")), Money());
    struct AmountCase {
        const char *maara, *hinta;
        double alv;
        const char *yhteensa, *veroton, *vero;
    };
    for (const AmountCase& c : {AmountCase{"12.5", "2.48", 24, "31.00", "25.00", "6.00"},
                                AmountCase{"45", "2.50", 24, "112.50", "90.73", "21.77"},
                                AmountCase{"12", "3.10", 24, "37.20", "30.00", "7.20"},
                                AmountCase{"1", "0.125", 0, "0.12", "0.12", "0.00"},
                                AmountCase{"1", "0.375", 0, "0.38", "0.38", "0.00"},
                                AmountCase{"3", "10", 25.5, "30.00", "23.90", "6.10"}}) {
        SCOPED_TRACE(c.maara);
        const auto a = rowAmounts(m(c.maara), m(c.hinta), c.alv);
        EXPECT_EQ(a.yhteensa, m(c.yhteensa));
        EXPECT_EQ(a.alVeroton, m(c.veroton));
        EXPECT_EQ(a.alv, m(c.vero));
    }
    EXPECT_TRUE(invoicing::metered::neverInvoiced(u"Ei LaskuTETA"_s));
    EXPECT_FALSE(invoicing::metered::neverInvoiced(u"EI LASKUTETA 2"_s));
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

class MeteredFixture : public MeteredDb {};

TEST_P(MeteredFixture, TheWaterCompanyLoadsAndOpensItsBilledMetersPeriods) {
    runFixture(u"company.sql"_s);
    EXPECT_EQ(count(u"SELECT Count(*) FROM Mittarit"_s), 3);
    EXPECT_EQ(valueOf(u"SELECT Laskutettu FROM Lukemat WHERE MittariID = 2 AND Rivi = 2"_s).toInt(),
              0);
    // Meter 2 still has unbilled readings; meters 1 and 3 continue from their billed ones.
    const HousekeepingResult r = PaivitaMittarilukemat(db, {kToday});
    EXPECT_EQ(r.flag, 0);
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(valueOf(u"SELECT EdLukema FROM Lukemat WHERE MittariID = 3 AND Rivi = 2"_s).toMoney(),
              Money::fromUnits(500));
}

KX_BACKENDS(MeteredFixture);

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

// The menu commands open their windows on the company.
class MeterCommands : public ReadingCommand {};

TEST_P(MeterCommands, TheReadingCommandPreparesTheRowsAndOpensTheWindows) {
    if (server()) GTEST_SKIP() << "the command opens the company by its file";
    runFixture(u"company.sql"_s);
    const qint64 before = count(u"SELECT Count(*) FROM Lukemat"_s);
    run();
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(count(u"SELECT Count(*) FROM Lukemat"_s), before + 2);
    EXPECT_TRUE(invoicing::metered::mittLukematWindow()->isVisible());
    invoicing::metered::mittLukematWindow()->close();
    for (const char* command : {"FUNCTION=ARVIOMUUTOS", "FUNCTION=HINTAMUUTOS"}) {
        shell::CommandArguments a;
        a.otsikko = QString::fromLatin1(command);
        a.commandText = QString::fromLatin1(command);
        dispatch::SuoritaToiminto(a);
    }
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_TRUE(invoicing::metered::frmArvioWindow()->isVisible());
    EXPECT_EQ(invoicing::metered::frmArvioWindow()->vaSpread1->rowCount(), 1);
    EXPECT_TRUE(invoicing::metered::hintamuutoksetWindow()->isVisible());
    invoicing::metered::frmArvioWindow()->close();
    invoicing::metered::hintamuutoksetWindow()->close();
}

KX_BACKENDS(MeterCommands);

}  // namespace
}  // namespace kx::test
