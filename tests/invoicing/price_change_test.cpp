// Fee-type price changes: the fee-type list, the run over the billing rows
// and the meters' totals, its questions and refusals, the window and the
// report.

#include "invoicing/metered/price_change.h"
#include "core/context.h"
#include "invoicing/metered/price_change_window.h"
#include "metered_fixture.h"
#include "platform/grid/spread_grid.h"
#include "platform/report/report.h"

#include <QCheckBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

using invoicing::metered::PriceChangeResult;
using invoicing::metered::Vesi_hintamuutos;
using platform::Money;
namespace ui = platform::ui;

// The parse result is used without a check, so pass only literals that are valid amounts, written
// with a decimal point.
Money m(const char* t) { return *Money::parse(QString::fromLatin1(t)); }

// Messages about the outcome of a run begin with this heading, followed by a blank line and their
// own sentence.
const QString kHeading =
    u"Maksulajien uusien hintojen päivitys mittarikohtaisiin laskutustietoihin."_s;

class PriceChange : public MeteredDb {
  protected:
    // A skip in the base SetUp only returns from the base, so it must be looked for here before
    // the company's data is loaded into a database that may not be there.
    void SetUp() override {
        MeteredDb::SetUp();
        if (IsSkipped()) return;
        runFixture(u"company.sql"_s);
        // Start-up titles the program's messages with its menu heading.
        platform::ui::setApplicationTitle(u"Vesilaskutus"_s);
    }
    // The title is global to the process, so it is cleared before the next test.
    void TearDown() override {
        platform::ui::setApplicationTitle({});
        MeteredDb::TearDown();
    }
    struct Amounts {
        Money hinta;
        double alv;
        Money yhteensa, veroton, vero;
    };
    // Reads the row from the database, so it shows what a run really stored. The selected columns
    // must stay in the order of the fields in Amounts, which is filled by position.
    Amounts rowOf(qint64 id) {
        platform::db::Recordset rs = db.openRecordset(
            u"SELECT Yksikkohinta, Alvprosentti, Yhteensa, Al_veroton, Alv FROM Laskutusrivit "
            "WHERE ID = ?"_s,
            platform::db::RecordsetType::Snapshot, {std::int64_t(id)});
        return {rs.value(0).toMoney(), rs.value(1).toDouble(), rs.value(2).toMoney(),
                rs.value(3).toMoney(), rs.value(4).toMoney()};
    }
    // Returns net, VAT and total in that order; the expected lists and the index 2 used for the
    // total rely on it.
    QList<Money> meterTotals(int meter) {
        platform::db::Recordset rs = db.openRecordset(
            u"SELECT Al_veroton, Alv, Yhteensa FROM Mittarit WHERE MittariID = ?"_s,
            platform::db::RecordsetType::Snapshot, {meter});
        return {rs.value(0).toMoney(), rs.value(1).toMoney(), rs.value(2).toMoney()};
    }
};

// Covers a changed price, a changed VAT rate and an unchanged row in one run. For the first, 12 x
// 3.10 = 37.20, which at 24 % splits into 30.00 net and 7.20 VAT. For the second, 2 x 5.00 stays
// 10.00, but at 25.5 % the net falls from 8.06 to 7.97 and the VAT rises from 1.94 to 2.03.
TEST_P(PriceChange, ChangedRowsAreRewrittenCountedAndTheMetersTotalsFollow) {
    // JATEVESI stays at 3.10 and 24 %: meter 2's row already has both.
    db.execute(u"UPDATE Tuotteet SET Yks_hinta = 3.10 WHERE Tuotekoodi = 'JATEVESI'"_s);
    const qint64 changed = billingRow(3, 3, u"JATEVESI"_s, u"12"_s, u"2.90"_s);
    // A fee type without a price but with another VAT keeps the row's price.
    db.execute(u"UPDATE Tuotteet SET Yks_hinta = 0, Alv_pros = 25.5 WHERE Tuotekoodi = 'MUU'"_s);
    const qint64 vatOnly =
        billingRow(1, 2, u"MUU"_s, u"2"_s, u"5.00"_s, 24, u"10"_s, u"8.06"_s, u"1.94"_s);
    // Meter 3's stored totals are wrong before the run, with its other rows unchanged.
    db.execute(u"UPDATE Mittarit SET Yhteensa = 1 WHERE MittariID = 1"_s);
    // PUUTTUU is not in the fee-type list. Beside codes that are, it is passed over and does not
    // stop the run.
    const PriceChangeResult r = Vesi_hintamuutos(db, {u"JATEVESI"_s, u"MUU"_s, u"PUUTTUU"_s});
    EXPECT_EQ(r.outcome, PriceChangeResult::Outcome::Done);
    EXPECT_EQ(r.rows, 2);
    const Amounts a = rowOf(changed);
    EXPECT_EQ(a.hinta, m("3.10"));
    EXPECT_EQ(a.yhteensa, m("37.20"));
    EXPECT_EQ(a.veroton, m("30.00"));
    EXPECT_EQ(a.vero, m("7.20"));
    const Amounts b = rowOf(vatOnly);
    EXPECT_EQ(b.hinta, m("5.00"));
    EXPECT_EQ(b.alv, 25.5);
    EXPECT_EQ(b.yhteensa, m("10.00"));
    EXPECT_EQ(b.veroton, m("7.97"));
    EXPECT_EQ(b.vero, m("2.03"));
    // Each sum joins the meter's untouched rows, 35.00, 8.40 and 43.40, with the rewritten row:
    // 43.40 + 37.20 = 80.60.
    EXPECT_EQ(meterTotals(3), (QList<Money>{m("65.00"), m("15.60"), m("80.60")}));
    EXPECT_EQ(meterTotals(1), (QList<Money>{m("17.97"), m("4.43"), m("22.40")}));
    // Meter 2 had no row changed; its rows' sums are 0 and its totals already are.
    EXPECT_EQ(meterTotals(2), (QList<Money>{Money(), Money(), Money()}));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt,
              kHeading + u"\n\nMaksulajin hintamuutos päivitettiin 2 laskutusriville."_s);
    // The message is titled with the program's own name, as its menu heading
    // gives it, never with the kind's placeholder word.
    EXPECT_EQ(prompts.last().title, u"Vesilaskutus"_s);
}

// A company whose prices exclude VAT keeps net billing bases: the price
// change used to write the VAT-inclusive price into them, so the next batch
// billed the VAT twice.
TEST_P(PriceChange, ABasisTakesThePriceInTheCompanysOwnVatTreatment) {
    // In modes 0 and 2 the price includes VAT: 3 x 2.00 = 6.00, of which 4.84 is net and 1.16 VAT.
    // In modes 1 and 4 the net price is the base: 3 x 1.61 = 4.83, plus 24 % or 1.16, gives 5.99.
    // The two ways differ by a cent, so the order of rounding matters.
    struct Case {
        const char* mode;
        const char* hinta;  // the basis's unit price after the run
        const char* yhteensa;
        const char* veroton;
        const char* vero;
        int rows;  // rows changed: the net basis already at the net price stays
    };
    // MUU costs 2.00 with VAT and 1.61 without; 3 pieces at 24 %.
    const Case cases[] = {
        {"0", "2.00", "6.00", "4.84", "1.16", 2},
        {"2", "2.00", "6.00", "4.84", "1.16", 2},
        {"1", "1.61", "5.99", "4.83", "1.16", 1},
        {"4", "1.61", "5.99", "4.83", "1.16", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Rows from the previous round are removed, so the count of changed rows covers just the
        // two added below.
        db.execute(u"DELETE FROM Laskutusrivit WHERE MaksulajiID = 'MUU'"_s);
        // The run is given no mode, so it has to take it from the company's own record; changing
        // it here is enough.
        db.execute(u"UPDATE Yhtio SET ALV_Laskenta = ?"_s, {QString::fromLatin1(c.mode)});
        const qint64 old = billingRow(1, 5, u"MUU"_s, u"3"_s, u"1.50"_s);
        // This row already holds the net price and its amounts. It is rewritten to 2.00 in modes 0
        // and 2, giving 2 changed rows, and left alone in modes 1 and 4, giving 1.
        const qint64 atNet = billingRow(3, 5, u"MUU"_s, u"3"_s, u"1.61"_s, 24, u"5.99"_s,
                                        u"4.83"_s, u"1.16"_s);
        prompts.clear();
        const PriceChangeResult r = Vesi_hintamuutos(db, {u"MUU"_s});
        EXPECT_EQ(r.outcome, PriceChangeResult::Outcome::Done);
        EXPECT_EQ(r.rows, c.rows);
        for (const qint64 id : {old, atNet}) {
            const Amounts a = rowOf(id);
            EXPECT_EQ(a.hinta, m(c.hinta));
            EXPECT_EQ(a.alv, 24);
            EXPECT_EQ(a.yhteensa, m(c.yhteensa));
            EXPECT_EQ(a.veroton, m(c.veroton));
            EXPECT_EQ(a.vero, m(c.vero));
        }
        // The meter's totals are the sums of its bases, as the run leaves them.
        EXPECT_EQ(meterTotals(1)[2], m("12.40") + m(c.yhteensa));
    }
}

// Correcting totals does not depend on a row having changed. Meter 3 is zeroed, no row is
// rewritten, and its totals still come back as 35.00 + 8.40 = 43.40. The meter count is 1 because
// it counts corrected meters, not those looked at.
TEST_P(PriceChange, UnchangedRowsAreNotCountedAndAMeterIsCorrectedAnyway) {
    db.execute(u"UPDATE Mittarit SET Al_veroton = 0, Alv = 0, Yhteensa = 0 WHERE MittariID = 3"_s);
    // A price of 0 with the same VAT leaves the rows as they are.
    db.execute(u"UPDATE Tuotteet SET Yks_hinta = 0 WHERE Tuotekoodi = 'VESIARVIO'"_s);
    const PriceChangeResult r = Vesi_hintamuutos(db, {u"PERUS"_s, u"VESIARVIO"_s});
    EXPECT_EQ(r.rows, 0);
    EXPECT_EQ(r.meters, 1);
    EXPECT_EQ(meterTotals(3), (QList<Money>{m("35.00"), m("8.40"), m("43.40")}));
    EXPECT_EQ(prompts.last().prompt,
              kHeading + u"\n\nMaksulajin hintamuutos päivitettiin 0 laskutusriville."_s);
}

TEST_P(PriceChange, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        QStringList codes;
        bool withoutRows;
        const char* message;
        PriceChangeResult::Outcome outcome;
    };
    // The order matters: the last case deletes the billing rows and nothing puts them back, so a
    // case that needs rows must come before it.
    for (const Case& c : {Case{"nothing chosen",
                               {},
                               false,
                               "Valitse ensin päivitettävät maksulajit.",
                               PriceChangeResult::Outcome::NothingChosen},
                          Case{"no such fee type",
                               {u"PUUTTUU"_s},
                               false,
                               "Maksulajeja ei löydy.",
                               PriceChangeResult::Outcome::NoFeeTypes},
                          Case{"no billing rows",
                               {u"PERUS"_s},
                               true,
                               "Laskutustietoja ei löydy.",
                               PriceChangeResult::Outcome::NoBillingRows}}) {
        SCOPED_TRACE(c.name);
        if (c.withoutRows) db.execute(u"DELETE FROM Laskutusrivit"_s);
        prompts.clear();
        EXPECT_EQ(Vesi_hintamuutos(db, c.codes).outcome, c.outcome);
        // A refusal shows one plain notice and asks nothing, so no answer is queued for it.
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().prompt, QString::fromUtf8(c.message));
        EXPECT_EQ(prompts.last().style, ui::style::Information);
    }
}

// Without the meter table the run cannot finish. Rows given the new price of 20 before the failure
// must not remain, so the count of 0 shows that the run is kept as a whole or not at all. The
// queued Cancel answers the prompt the failure raises.
TEST_P(PriceChange, AFailureKeepsNothingOfTheRun) {
    db.execute(u"UPDATE Tuotteet SET Yks_hinta = 20 WHERE Tuotekoodi = 'PERUS'"_s);
    db.execute(u"DROP TABLE Mittarit"_s);
    prompts.answer(ui::answer::Cancel);
    EXPECT_EQ(Vesi_hintamuutos(db, {u"PERUS"_s}).outcome, PriceChangeResult::Outcome::Failed);
    EXPECT_EQ(count(u"SELECT Count(*) FROM Laskutusrivit WHERE Yksikkohinta = 20"_s), 0);
}

TEST_P(PriceChange, TheListShowsNetPricesInTheNetModesAndOnlyUsedFeeTypesWhenAsked) {
    using invoicing::metered::HaeMaksulajit;
    const auto codes = [](const QList<invoicing::metered::FeeTypeLine>& lines) {
        QStringList out;
        for (const auto& l : lines) out << l.koodi;
        return out;
    };
    const auto all = HaeMaksulajit(db, false, u"0"_s);
    EXPECT_EQ(codes(all),
              (QStringList{u"JATEVESI"_s, u"MUU"_s, u"PERUS"_s, u"VESI"_s, u"VESIARVIO"_s}));
    EXPECT_EQ(all[2].hinta, m("12.40"));
    for (const char* mode : {"1", "4"})
        EXPECT_EQ(HaeMaksulajit(db, false, QString::fromLatin1(mode))[2].hinta, m("10.00"));
    EXPECT_EQ(codes(HaeMaksulajit(db, true, u"0"_s)),
              (QStringList{u"JATEVESI"_s, u"PERUS"_s, u"VESI"_s, u"VESIARVIO"_s}));
    db.execute(u"DELETE FROM Laskutusrivit"_s);
    EXPECT_TRUE(HaeMaksulajit(db, true, u"0"_s).isEmpty());
}

TEST_P(PriceChange, TheReportListsTheRowsOfTheChosenFeeTypes) {
    db.execute(u"UPDATE Tuotteet SET Yks_hinta = 3.10 WHERE Tuotekoodi = 'VESI'"_s);
    // Opens the definition afresh for each run, so no selection carries over. The Finnish locale
    // gives the decimal commas in the expected rows, and the fixed print date keeps the output the
    // same from day to day. Cells are joined with a bar, so an expected row also fixes the order
    // of the columns.
    const auto runWith = [&](const QStringList& codes) {
        platform::report::Report r = platform::report::Report::open(
            QStringLiteral(KX_SOURCE_DATA_DIR "/reports/Vesi/Hintamuutos.rpt"));
        r.setSelection(invoicing::metered::priceChangeSelection(codes));
        platform::report::RunContext c;
        c.db = db;
        c.locale = QLocale(QLocale::Finnish, QLocale::Finland);
        c.printDate = QDate(2024, 12, 14);
        QStringList rows;
        const auto doc = platform::report::run(r, c);
        for (const auto& row : doc->rows()) {
            QStringList cells;
            for (const auto& cell : row.cells) cells << cell.text;
            rows << cells.join(u'|');
        }
        return rows;
    };
    // A quote inside a code is doubled; left single, it would end the string early and break the
    // formula.
    EXPECT_EQ(invoicing::metered::priceChangeSelection({u"VESI"_s, u"O'K"_s}),
              u"{Laskutusrivit.MaksulajiId} IN ['VESI', 'O''K']"_s);
    const QStringList vesi = runWith({u"VESI"_s});
    const QString text = vesi.join(u'\n');
    EXPECT_TRUE(vesi.contains(u"1202|Berg Bertta|Vesi, tasaus|0|2,48|24|0,00|3,10|24|0,00|*"_s))
        << text.toStdString();
    EXPECT_FALSE(text.contains(u"PERUS"_s)) << text.toStdString();
    // Where prices exclude VAT the rows are net: the net price is the new one
    // (2,00 against the 2,48 the row holds), the VAT added to the net total.
    db.execute(u"UPDATE Yhtio SET ALV_Laskenta = '1'"_s);
    db.execute(u"UPDATE Laskutusrivit SET Maara = 12.5 WHERE MaksulajiID = 'VESI'"_s);
    // The new total is 12.5 x 2.00 = 25.00 net, with 24 % added 31.00. The price set to 3.10 above
    // does not show here: without its VAT it would be 2.50, so the report takes the net price from
    // its own value. The old total stays 0,00, as changing the quantity did not touch the stored
    // sum.
    const QStringList net = runWith({u"VESI"_s});
    EXPECT_TRUE(net.contains(u"1202|Berg Bertta|Vesi, tasaus|12,5|2,48|24|0,00|2,00|24|31,00|*"_s))
        << net.join(u'\n').toStdString();
    // Puts the mode and the quantities back, so the run without a selection starts from the same
    // data as the first one.
    db.execute(u"UPDATE Yhtio SET ALV_Laskenta = '0'"_s);
    db.execute(u"UPDATE Laskutusrivit SET Maara = 0 WHERE MaksulajiID = 'VESI'"_s);
    // Nothing chosen: every billing row of a meter.
    const QString every = runWith({}).join(u'\n');
    for (const char* code : {"PERUS", "VESI", "JATEVESI", "VESIARVIO"})
        EXPECT_TRUE(every.contains(QString::fromLatin1(code))) << every.toStdString();
}

// The cases above are parameterised by database backend and run only through this instantiation.
KX_BACKENDS(PriceChange);

class PriceChangeWindow : public PriceChange {
  protected:
    // The window is given a path and not a connection, so the path has to be set before Form_Load.
    // With a server there is no such file, and the test is skipped.
    void SetUp() override {
        PriceChange::SetUp();
        if (IsSkipped()) return;
        if (server()) GTEST_SKIP() << "the window opens the company by its file";
        core::TietokantaPolku = target;
        window = std::make_unique<invoicing::metered::Vesilaskut_hintamuutokset>();
        window->Form_Load();
    }
    // The window goes first, while the database it works on is still there. TearDown also runs
    // after a skip, when the pointer is empty and reset does nothing.
    void TearDown() override {
        window.reset();
        PriceChange::TearDown();
    }
    std::unique_ptr<invoicing::metered::Vesilaskut_hintamuutokset> window;
};

// The question comes before the check of the ticks, so two prompts appear: the warning, then,
// after Yes, the refusal from the run itself. The warning's default button is the second, No, so
// pressing Enter changes nothing.
TEST_P(PriceChangeWindow, NothingTickedAsksFirstThenRefuses) {
    ASSERT_EQ(window->vaSpread2->rowCount(), 5);
    EXPECT_EQ(window->vaSpread2->text(3, 3), u"PERUS"_s);
    EXPECT_TRUE(window->tickedCodes().isEmpty());
    prompts.answer(ui::answer::Yes);
    window->paivitaHintamuutokset();
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_TRUE(prompts.shown()[0].prompt.endsWith(u"\n\nJatketaanko?"_s));
    // The warning once named a report no menu has ("Raportit › Maksulajit");
    // it names the window's own button, which shows the changes.
    EXPECT_TRUE(prompts.shown()[0].prompt.contains(
        u"Tulosta ennen päivitystä raportti tämän ikkunan painikkeella 'Näytä hintamuutokset'."_s))
        << prompts.shown()[0].prompt.toStdString();
    // The ampersand marks the button's shortcut key and is taken out before comparing with the
    // name quoted in the warning.
    EXPECT_EQ(window->Command1->text().remove(u'&'), u"Näytä hintamuutokset"_s);
    EXPECT_EQ(prompts.shown()[0].style,
              ui::style::YesNo + ui::style::Exclamation + ui::style::DefaultButton2);
    EXPECT_EQ(prompts.last().prompt, u"Valitse ensin päivitettävät maksulajit."_s);
}

// Each fee type is priced at 20, so the rows at 20 tell which ones a run reached. With all five
// ticked, No leaves 0. With only PERUS ticked, Yes gives 2, its own rows, although the others had
// a new price waiting too.
TEST_P(PriceChangeWindow, NoChangesNothingAndTicksChooseTheFeeTypes) {
    db.execute(u"UPDATE Tuotteet SET Yks_hinta = 20"_s);
    window->Maksulajivalinnat(1, 1);
    EXPECT_EQ(window->tickedCodes().size(), 5);
    prompts.answer(ui::answer::No);
    window->paivitaHintamuutokset();
    EXPECT_EQ(prompts.last().prompt,
              kHeading + u"\n\nKeskeytys - laskutustietoja ei päivitetty."_s);
    EXPECT_EQ(count(u"SELECT Count(*) FROM Laskutusrivit WHERE Yksikkohinta = 20"_s), 0);
    window->Maksulajivalinnat(1, 0);
    // Column 1 is the tick and row 3 is PERUS, the third code in the sorted list.
    window->vaSpread2->setText(1, 3, u"1"_s);
    EXPECT_EQ(window->tickedCodes(), QStringList{u"PERUS"_s});
    prompts.answer(ui::answer::Yes);
    window->paivitaHintamuutokset();
    EXPECT_EQ(count(u"SELECT Count(*) FROM Laskutusrivit WHERE Yksikkohinta = 20"_s), 2);
    // Only fee types in use; a new fill drops the ticks.
    window->cbNaytaVainXMaksulajit->setChecked(true);
    // The fill is called directly after setting the box, so the new list is in place before it is
    // counted. It leaves 4 fee types, as MUU has no billing rows.
    window->HaeMaksulajit();
    EXPECT_EQ(window->vaSpread2->rowCount(), 4);
    EXPECT_TRUE(window->tickedCodes().isEmpty());
}

// A derived suite does not inherit the instantiation of its base, so it needs its own.
KX_BACKENDS(PriceChangeWindow);

}  // namespace
}  // namespace kx::test

#include "invoicing/metered/estimates_window.h"
#include "platform/report/preview_window.h"

#include <QApplication>
#include <QComboBox>

namespace kx::test {
namespace {

// Both windows' report buttons reach the runner with their values, and the
// shipped definitions run on the company.
class MeteredReports : public PriceChangeWindow {
  protected:
    // Previews are top-level windows of their own and do not go away with the window that opened
    // them. They are removed here because previewText takes the first one with a matching caption,
    // which could otherwise be left from an earlier test.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<platform::report::PreviewWindow*>(w)) w->deleteLater();
        QApplication::processEvents();
        PriceChangeWindow::TearDown();
    }
    // Finds an open preview by its title and flattens it to lines of bar-separated cells. Without
    // a match it returns a text that no expected row fits, so a report that never opened shows up
    // in the failure output.
    static QString previewText(const QString& caption) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<platform::report::PreviewWindow*>(w);
                p && p->windowTitle() == caption) {
                QStringList rows;
                for (const auto& row : p->document().rows()) {
                    QStringList cells;
                    for (const auto& cell : row.cells) cells << cell.text;
                    rows << cells.join(u'|');
                }
                return rows.join(u'\n');
            }
        return u"(no preview)"_s;
    }
};

TEST_P(MeteredReports, EstimatesAndPriceChangesOpenTheirReports) {
    // The tick is set straight into the grid: row 4 of the sorted list. The row found and the
    // missing Perusmaksu together show that the tick reached the report's selection.
    window->vaSpread2->setText(1, 4, u"1"_s);  // VESI
    window->naytaHintamuutokset();
    const QString prices = previewText(u"Laskutustietojen hintamuutokset"_s);
    EXPECT_TRUE(prices.contains(u"1202|Berg Bertta|Vesi, tasaus"_s)) << prices.toStdString();
    EXPECT_FALSE(prices.contains(u"Perusmaksu"_s)) << prices.toStdString();
    invoicing::metered::frmArvio estimates;
    estimates.Form_Load();
    estimates.Combo3->setCurrentIndex(2);
    estimates.naytaRaportti(0);
    const QString text = previewText(u"Kulutusarvioiden muutos"_s);
    EXPECT_TRUE(text.contains(u"|200|100|45,62"_s)) << text.toStdString();
    // A report that cannot run would be expected to leave a message, so an empty prompt list
    // covers both buttons at once.
    EXPECT_TRUE(prompts.shown().empty()) << prompts.last().prompt.toStdString();
}

// The backend skip in the inherited SetUp holds for this suite too.
KX_BACKENDS(MeteredReports);

}  // namespace
}  // namespace kx::test
