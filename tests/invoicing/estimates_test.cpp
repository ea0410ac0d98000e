// The estimate review: the new estimate of one billing period, the rows and
// readings it is computed from, the search, the save with the meters'
// totals, the window and its report.

#include "invoicing/metered/estimates.h"
#include "core/context.h"
#include "invoicing/metered/estimates_window.h"
#include "invoicing/metered/generation.h"
#include "generation_fixture.h"
#include "metered_fixture.h"
#include "platform/grid/spread_grid.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QtTest/QTest>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

using invoicing::metered::EstimateLine;
using invoicing::metered::Laske_arvio;
using platform::Money;

// The parse result is dereferenced unchecked, so a literal must be a well-formed amount with a
// decimal point, such as "45.62".
Money m(const char* t) { return *Money::parse(QString::fromLatin1(t)); }

TEST(EstimateFormula, ConsumptionPerDayTimesTheDaysOfOneBillingPeriod) {
    struct Case {
        const char* kulutus;
        qint64 paivat;
        int kertoja, desimaalit;
        const char* arvio;
    };
    // Zero or negative days and a zero multiplier give 0 instead of a division by zero or a
    // negative estimate.
    for (const Case& c : {Case{"100", 200, 4, 0, "46"}, Case{"100", 200, 4, 2, "45.62"},
                          Case{"100", 200, 12, 0, "15"}, Case{"100", 200, 12, 4, "15.2083"},
                          Case{"100", 0, 4, 0, "0"}, Case{"100", -5, 4, 0, "0"},
                          Case{"100", 200, 0, 0, "0"}, Case{"36.5", 365, 1, 1, "36.5"}}) {
        SCOPED_TRACE(std::string(c.kulutus) + " " + std::to_string(c.paivat));
        EXPECT_EQ(Laske_arvio(m(c.kulutus), c.paivat, c.kertoja, c.desimaalit), m(c.arvio));
    }
    // The grid format follows the same decimals setting: no separator at all for 0, and two fixed
    // decimals for 2.
    EXPECT_EQ(invoicing::metered::estimateFormat(0), u"#0"_s);
    EXPECT_EQ(invoicing::metered::estimateFormat(2), u"#0.00"_s);
}

// Rows are counted from 1, and 0 means no match. The search starts after the given row and wraps,
// so "12" after row 4 comes round to row 2. "0" finds nothing although 1001 contains it, because a
// number must match from its start.
TEST(EstimateSearch, NumbersByTheirStartNamesByTheirContentWrappingPastTheStart) {
    const QStringList numerot{u"1001"_s, u"1202"_s, u"1203"_s, u"1205"_s};
    const QStringList nimet{QString(), u"Berg Bertta"_s, u"Abcd Oy"_s, u"Bergström"_s};
    using invoicing::metered::searchEstimateRow;
    // The start row itself is not offered again: "abc" after row 3 gives 0, although row 3 holds
    // the one match. Empty text passes over row 1, whose name is null, and stops at row 2. Names
    // match whatever their case, as "berg" finds "Berg Bertta".
    struct Case {
        const char* text;
        int start, found;
    };
    for (const Case& c : {Case{"12", 0, 2}, Case{"12", 2, 3}, Case{"12", 4, 2}, Case{"0", 0, 0},
                          Case{"abc", 0, 3}, Case{"berg", 2, 4}, Case{"berg", 4, 2},
                          Case{"abc", 3, 0}, Case{"", 0, 2}, Case{"9", 0, 0}}) {
        SCOPED_TRACE(std::string(c.text) + " after " + std::to_string(c.start));
        EXPECT_EQ(searchEstimateRow(numerot, nimet, QString::fromLatin1(c.text), c.start), c.found);
    }
}

class Estimates : public MeteredDb {
  protected:
    void SetUp() override {
        MeteredDb::SetUp();
        // A skip inside the base SetUp returns from that function alone, so it has to be asked for
        // here before the fixture is run against a database that may not be there.
        if (IsSkipped()) return;
        runFixture(u"company.sql"_s);
    }
    // Returns a pointer into the caller's list, so it holds only while that list lives unchanged.
    // Null means that the row is absent, which the group check below relies on.
    const EstimateLine* lineOf(const QList<EstimateLine>& lines, qint64 rowId) {
        for (const EstimateLine& l : lines)
            if (l.rowId == rowId) return &l;
        return nullptr;
    }
};

TEST_P(Estimates, EachEstimateRowWithItsMetersLatestQualifyingReading) {
    // Meter 2 gets two estimate rows and a latest reading that spans no days
    // (an earlier one does not stand in for it);
    // meter 1 one row and no completed reading at all.
    const qint64 a = billingRow(2, 3, u"VESIARVIO"_s, u"10"_s, u"2.48"_s);
    const qint64 b = billingRow(2, 4, u"VESIARVIO"_s, u"5"_s, u"2.48"_s);
    // Both dates are the same day, so the period spans 0 days. It is also the meter's latest
    // reading, which leaves meter 2 without a usable one.
    reading(2, u"2024-07-31"_s, u"120"_s, u"2024-07-31"_s, u"121"_s, u"1"_s, 0);
    db.execute(u"DELETE FROM Lukemat WHERE MittariID = 1"_s);
    // Inserted last but expected first in the list, so the order cannot come from the order of
    // insertion.
    const qint64 c = billingRow(1, 2, u"VESIARVIO"_s, u"3"_s, u"2.48"_s);
    const QList<EstimateLine> lines = invoicing::metered::HaeMittarit(db, {});
    // Three rows are added here and the fourth is the fixture's own row for meter 3. The check is
    // fatal because the lines below index up to 3.
    ASSERT_EQ(lines.size(), 4);
    // Ordered by meter, then row number.
    EXPECT_EQ(lines[0].rowId, c);
    EXPECT_EQ(lines[1].rowId, a);
    EXPECT_EQ(lines[2].rowId, b);
    const EstimateLine* three = &lines[3];
    EXPECT_EQ(three->mittarinumero, u"1303"_s);
    EXPECT_EQ(three->nimi, u"Carlsson Oy"_s);
    EXPECT_EQ(three->tyyppi.toUpper(), u"ARVIO"_s);
    EXPECT_EQ(three->nykyinenArvio, 12.5);
    // A fatal check, since the period and consumption below have a meaning only when a reading was
    // found.
    ASSERT_TRUE(three->hasReading);
    EXPECT_EQ(three->edPaivays, QDate(2023, 6, 15));
    EXPECT_EQ(three->paivays, QDate(2024, 1, 1));
    // 15.6.2023 to 1.1.2024 is 200 days, counting one of the two end days. This is the divisor of
    // the estimate formula.
    EXPECT_EQ(three->paivat, 200);
    EXPECT_EQ(three->kulutus, Money::fromUnits(100));
    // A row without a qualifying reading stays in the list and is merely marked, so it can be told
    // from a row that was filtered out.
    for (const qint64 id : {a, b, c}) EXPECT_FALSE(lineOf(lines, id)->hasReading) << id;
    // A group keeps its customers' meters only.
    const QList<EstimateLine> koti = invoicing::metered::HaeMittarit(db, {u"KOTI"_s});
    // The three rows added for meters 1 and 2 remain, and the row of Carlsson Oy drops out.
    EXPECT_EQ(koti.size(), 3);
    EXPECT_EQ(lineOf(koti, three->rowId), nullptr);
}

TEST_P(Estimates, TheSaveRewritesTheRowsAndBringsTheMetersTotalsBack) {
    // A price of 2.5 makes the stored amounts traceable: 45 * 2.50 = 112.50 with VAT, of which
    // 112.50 / 1.24 = 90.73 is net and the remaining 21.77 is VAT.
    db.execute(u"UPDATE Laskutusrivit SET Yksikkohinta = 2.5 WHERE MaksulajiID = 'VESIARVIO'"_s);
    // The fixture has a single row of this kind, so the query needs no ordering to pick the right
    // one.
    const qint64 id =
        valueOf(u"SELECT ID FROM Laskutusrivit WHERE MaksulajiID = 'VESIARVIO'"_s).toInt();
    const auto saved = invoicing::metered::tallennaArviot(db, {{id, Money::fromUnits(45)}});
    EXPECT_TRUE(saved.saved);
    EXPECT_EQ(saved.rows, 1);
    platform::db::Recordset row = db.openRecordset(
        u"SELECT Maara, Yhteensa, Al_veroton, Alv FROM Laskutusrivit WHERE ID = ?"_s,
        platform::db::RecordsetType::Snapshot, {std::int64_t(id)});
    EXPECT_EQ(row.value(0).toDouble(), 45.0);
    EXPECT_EQ(row.value(1).toMoney(), m("112.50"));
    EXPECT_EQ(row.value(2).toMoney(), m("90.73"));
    EXPECT_EQ(row.value(3).toMoney(), m("21.77"));
    // Meter 3: its basic fee and the new estimate; meter 2's zero rows correct its totals too.
    platform::db::Recordset meter =
        db.openRecordset(u"SELECT Al_veroton, Alv, Yhteensa FROM Mittarit WHERE MittariID = 3"_s,
                         platform::db::RecordsetType::Snapshot);
    // The new estimate's 90.73 net and 21.77 VAT are added to a basic fee of 10.00 and 2.40. The
    // meter's total is therefore 112.50 + 12.40 = 124.90, summed from its rows and not just taken
    // from the rewritten one.
    EXPECT_EQ(meter.value(0).toMoney(), m("100.73"));
    EXPECT_EQ(meter.value(1).toMoney(), m("24.17"));
    EXPECT_EQ(meter.value(2).toMoney(), m("124.90"));
    EXPECT_EQ(saved.meters, 1);
}

// The save once took every row's price as a price with VAT: in a company
// pricing without VAT, 15 m³ at 2,00 + 25,5 % became 23,90 + 6,10 instead of
// 30,00 + 7,65, and the next estimate invoice billed 30,00 in all. The save
// now follows the company's prices as the run and the billing-basis form do.
TEST_P(Estimates, TheSaveBillsThePriceAsTheCompanyPricesIt) {
    // Modes 1 and 4 add VAT on top of the price: 15 * 2.00 = 30.00 net, 7.65 VAT, 37.65 in all.
    // Modes 0 and 2 take 30.00 as the total and split it: 30.00 / 1.255 = 23.90 net and 6.10 VAT.
    struct Case {
        const char* mode;  // Yhtio.ALV_Laskenta
        const char* net;
        const char* vat;
        const char* total;
    };
    for (const Case& c : {Case{"1", "30.00", "7.65", "37.65"}, Case{"4", "30.00", "7.65", "37.65"},
                          Case{"0", "23.90", "6.10", "30.00"}, Case{"2", "23.90", "6.10", "30.00"}}) {
        SCOPED_TRACE(c.mode);
        // The rounds share one database. Without clearing the invoices and their lines, the check
        // at the end of a later round would also find the lines billed by the earlier ones.
        db.execute(u"DELETE FROM Ajorivit"_s);
        db.execute(u"DELETE FROM Laskut"_s);
        db.execute(u"UPDATE Yhtio SET ALV_Laskenta = ?"_s, {QString::fromLatin1(c.mode)});
        // Price and rate are set again in each round, so a round does not depend on what the
        // previous save or invoicing run left in the row.
        db.execute(
            u"UPDATE Laskutusrivit SET Yksikkohinta = 2, Alvprosentti = 25.5 WHERE MaksulajiID = "
            "'VESIARVIO'"_s);
        const qint64 id =
            valueOf(u"SELECT ID FROM Laskutusrivit WHERE MaksulajiID = 'VESIARVIO'"_s).toInt();
        // The save must come after the mode, price and rate are in place, because it computes the
        // row's amounts from them. A failed save ends the test, since the invoice below bills the
        // saved row.
        ASSERT_TRUE(invoicing::metered::tallennaArviot(db, {{id, Money::fromUnits(15)}}).saved);
        const QString saved = kx::test::rowsOf(db,
                                               u"SELECT Al_veroton, Alv, Yhteensa FROM "
                                               "Laskutusrivit WHERE ID = "_s +
                                                   QString::number(id))
                                  .join(u'/');
        EXPECT_EQ(saved, QString::fromLatin1(c.net) + u"|"_s + QString::fromLatin1(c.vat) +
                             u"|"_s + QString::fromLatin1(c.total));
        // The estimate invoice of meter 1303 bills what the row says.
        invoicing::metered::GenerationRun run;
        // The due date agrees with the terms: 14 days from 1.2.2027 is 15.2.2027. The mode is part
        // of the text, which tells the rounds apart.
        run.boxes.text = {"", "1.2.2027", "14 pv netto", "15.2.2027", "Vesimaksut",
                          u"Arvio "_s + QString::fromLatin1(c.mode), "8"};
        run.phases.arviolaskutus = true;
        run.meters = {{u"3"_s, u"1303"_s, u"NORMAALI"_s, u"103"_s, true}};
        // A fixed day keeps the run independent of the clock, and it equals the invoice date in
        // the boxes.
        run.today = QDate(2027, 2, 1);
        // The run explains a refusal in a prompt, so the last prompt is printed with the failure.
        // It is read only when the assertion fails, so an empty prompt list does no harm on
        // success.
        ASSERT_EQ(invoicing::metered::MuodostaLaskut(db, run).invoices, 1)
            << prompts.last().prompt.toStdString();
        // Comparing the whole list also checks that exactly one estimate line was billed, with
        // net, VAT and total in the same order as in the saved row.
        EXPECT_EQ(kx::test::rowsOf(db, u"SELECT Al_veroton, Alv_mk, Yht_mk FROM Ajorivit "
                                       "WHERE Tuotekoodi = 'VESIARVIO'"_s),
                  QStringList{QString::fromLatin1(c.net) + u"|"_s + QString::fromLatin1(c.vat) +
                              u"|"_s + QString::fromLatin1(c.total)});
    }
}

TEST_P(Estimates, AFailedSaveKeepsNothingOfIt) {
    const qint64 id =
        valueOf(u"SELECT ID FROM Laskutusrivit WHERE MaksulajiID = 'VESIARVIO'"_s).toInt();
    // The meters' totals cannot be written: the rewritten row goes back too.
    db.execute(u"DROP TABLE Mittarit"_s);
    // The prompt comes up inside the save, so its answer has to be queued before the call.
    prompts.answer(platform::ui::answer::Cancel);
    const auto saved = invoicing::metered::tallennaArviot(db, {{id, Money::fromUnits(45)}});
    EXPECT_FALSE(saved.saved);
    EXPECT_EQ(prompts.shown().size(), 1u);
    // 12.5 is the quantity from the fixture. Finding 45 here would mean that the row had been kept
    // without the matching meter totals.
    EXPECT_EQ(
        valueOf(u"SELECT Maara FROM Laskutusrivit WHERE ID = ?"_s, {std::int64_t(id)}).toDouble(),
        12.5);
}

TEST_P(Estimates, TheReportPrintsTheNewEstimateOfTheLatestPeriod) {
    // An older period of meter 3 is not the one the report shows.
    reading(3, u"2023-01-01"_s, u"300"_s, u"2023-06-15"_s, u"400"_s, u"100"_s, 940);
    platform::report::Report r = platform::report::Report::open(
        QStringLiteral(KX_SOURCE_DATA_DIR "/reports/Vesi/Arviomuutos.rpt"));
    // The report file's own formula texts are replaced before the run, 4 periods a year and 2
    // decimals, the same settings as the 45.62 case of the formula test.
    for (platform::report::Formula& f : r.formulas()) {
        if (f.name() == u"{@Laskutuskertoja_vuodessa}"_s) f.setText(u"4"_s);
        if (f.name() == u"{@Pyoristys_desim}"_s) f.setText(u"2"_s);
    }
    // The date condition drops periods of zero or negative length, so the report does not divide
    // by their days.
    r.setSelection(u"{Tuotteet.Ryhma} = 'ARVIO' AND {Lukemat.Paivays} > {Lukemat.EdPaivays}"_s);
    platform::report::RunContext c;
    c.db = db;
    // The expected cells depend on this locale: the decimal comma in 12,5 and dates such as
    // 15.6.2023. Setting it here makes the result the same on a machine with another locale.
    c.locale = QLocale(QLocale::Finnish, QLocale::Finland);
    c.printDate = QDate(2024, 12, 14);
    r.addSortField(u"{Mittarit.Katuosoite}"_s, platform::report::SortDirection::Ascending);
    r.addSortField(u"{Laskutusrivit.Rivi}"_s, platform::report::SortDirection::Ascending);
    const auto doc = platform::report::run(r, c);
    QStringList rows;
    for (const platform::report::TabularRow& row : doc->rows()) {
        QStringList cells;
        for (const platform::report::TabularCell& cell : row.cells) cells << cell.text;
        rows << cells.join(u'|');
    }
    // The joined text serves the negative check and is printed on failure, so a changed cell can
    // be seen beside its neighbours.
    const QString all = rows.join(u'\n');
    EXPECT_TRUE(
        rows.contains(u"1303|Teollisuuskatu 3|Carlsson Oy|VESIARVIO|Vesi, arvio|12,5|"
                      "15.6.2023|1.1.2024|200|100|45,62"_s))
        << all.toStdString();
    // The two dates are adjacent cells in a printed row, so this text would appear if the older
    // period were printed on any row.
    EXPECT_FALSE(all.contains(u"1.1.2023|15.6.2023"_s)) << all.toStdString();
}

KX_BACKENDS(Estimates);

class EstimateWindow : public MeteredDb {
  protected:
    // The order matters: the base opens the database, the fixture and price are written, the
    // global path is set, and only then is the window made and loaded, because it reads the
    // company through that path. The base's skip is checked first, as in the fixture above.
    void SetUp() override {
        MeteredDb::SetUp();
        if (IsSkipped()) return;
        if (server()) GTEST_SKIP() << "the window opens the company by its file";
        runFixture(u"company.sql"_s);
        db.execute(
            u"UPDATE Laskutusrivit SET Yksikkohinta = 2.5 WHERE MaksulajiID = 'VESIARVIO'"_s);
        core::TietokantaPolku = target;
        window = std::make_unique<invoicing::metered::frmArvio>();
        window->Form_Load();
    }
    void TearDown() override {
        // The window goes before the database it was loaded from. After a skipped SetUp the
        // pointer is still null, and resetting it does nothing.
        window.reset();
        MeteredDb::TearDown();
    }
    std::unique_ptr<invoicing::metered::frmArvio> window;
};

// Grid cells are addressed by column and then row, with rows from 1. Column 12 is the current
// estimate, 15 the days and 17 the new estimate. The window starts with 4 periods and no decimals,
// hence 46.
TEST_P(EstimateWindow, ChoicesRecomputeTheNewEstimateAndTheSaveStoresIt) {
    auto* grid = window->vaSpread1;
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->text(15, 1), u"200"_s);
    EXPECT_EQ(grid->text(17, 1), u"46"_s);
    window->Combo3->setCurrentIndex(2);
    // The choice is set in code and the recomputation is called explicitly, so the test does not
    // depend on which signal the combo box sends.
    window->HaeArviot();
    EXPECT_EQ(grid->text(17, 1), u"45,62"_s);
    // With 12 periods a year and no decimals, 15.2083 is shown as 15.
    window->Combo2->setCurrentIndex(4);
    window->Combo3->setCurrentIndex(0);
    window->HaeArviot();
    EXPECT_EQ(grid->text(17, 1), u"15"_s);
    EXPECT_EQ(grid->text(12, 1), u"12,5"_s);  // only the save changes it
    EXPECT_EQ(window->Combo1->count(), 2);
    // No group is selected at first, which is why the row of a YRITYS customer is already in the
    // grid.
    EXPECT_EQ(window->Combo1->currentIndex(), -1);
    // What is saved is the estimate as shown: 15 * 2.50 = 37.50 for the row, and with the basic
    // fee of 12.40 the meter comes to 49.90. The grid's current estimate then takes over the new
    // value.
    window->tallenna();
    EXPECT_EQ(prompts.last().prompt, u"Uudet kulutusarviot tallennettu"_s);
    EXPECT_EQ(grid->text(12, 1), u"15"_s);
    EXPECT_EQ(
        valueOf(u"SELECT Yhteensa FROM Laskutusrivit WHERE MaksulajiID = 'VESIARVIO'"_s).toMoney(),
        m("37.50"));
    EXPECT_EQ(valueOf(u"SELECT Yhteensa FROM Mittarit WHERE MittariID = 3"_s).toMoney(),
              m("49.90"));
}

TEST_P(EstimateWindow, AGroupReadsTheGridAgainAndF3FindsTheNextMatch) {
    auto* grid = window->vaSpread1;
    window->Combo1->setCurrentIndex(window->Combo1->findText(u"KOTI"_s));
    window->HaeMittarit();
    // The one estimate row belongs to a YRITYS customer, so the KOTI group empties the grid
    // instead of leaving the old rows in it.
    EXPECT_EQ(grid->rowCount(), 0);
    window->Combo1->setCurrentIndex(window->Combo1->findText(u"YRITYS"_s));
    window->HaeMittarit();
    ASSERT_EQ(grid->rowCount(), 1);
    // Setting the text is enough to run the search, and "carl" finds "Carlsson Oy" whatever the
    // case.
    window->txtSearch->setText(u"carl"_s);
    EXPECT_EQ(grid->selectedRows(), QList<int>{1});
    // The only match: F3 finds nothing else and leaves nothing selected.
    window->searchNext();
    EXPECT_TRUE(grid->selectedRows().isEmpty());
}

// The search hit was selected by QTableView's own selectRow, which reads the
// keys held at that moment: with Shift down (a capital letter typed, a Shift
// click just made) the hit stretched a selection from the last row and the
// grid showed none, so F3 found nothing to go on from.
TEST_P(EstimateWindow, ASearchHitIsSelectedWhateverKeysAreHeld) {
    auto* grid = window->vaSpread1;
    window->Combo1->setCurrentIndex(window->Combo1->findText(u"YRITYS"_s));
    window->HaeMittarit();
    ASSERT_EQ(grid->rowCount(), 1);
    // The grid must be shown and its events handled before the cell's rectangle is taken, or the
    // click could miss the cell.
    window->show();
    QApplication::processEvents();
    // The model counts rows from 0, while the grid's own calls count from 1, so this is the row
    // reported as 1 below.
    const QPoint cell = grid->visualRect(grid->model()->index(0, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell);
    QApplication::processEvents();
    // Proves the precondition: without Shift still registered the search below would pass without
    // testing anything.
    ASSERT_TRUE(QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    window->txtSearch->setText(u"carl"_s);
    EXPECT_EQ(grid->selectedRows(), QList<int>{1});
    // The held modifier is state of the whole application, so a plain click clears it for the
    // tests that follow.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
}

KX_BACKENDS(EstimateWindow);

}  // namespace
}  // namespace kx::test
