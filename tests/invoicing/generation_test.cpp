// The metered invoice run on the fixture water company: the invoices and rows
// each choice of phases and meters gives, the questions and refusals before
// anything is written, and what a failure inside one invoice leaves.

#include "generation_fixture.h"

#include "core/context.h"
#include "core/locale_settings.h"
#include "invoicing/metered/generation.h"
#include "invoicing/metered/generation_meters.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>

using namespace kx::invoicing::metered;
namespace ui = kx::platform::ui;
using kx::platform::Value;

namespace {

class Generation : public kx::test::BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        target = dbs.makeEmpty(QStringLiteral("vesi%1.mdb").arg(made++));
        db = open(target);
        kx::test::buildVesilCompany(db);
    }
    void TearDown() override {
        while (kx::platform::db::Workspace::depth() > 0) kx::platform::db::Workspace::rollback();
        if (db.isOpen()) db.close();
    }

    // The run as the window hands it over, with the meters as listed.
    GenerationRun run(Phases phases, const QList<int>& selected = {}) {
        GenerationRun r;
        r.boxes.text = {"",           "14.12.2026", "14 pv netto", "28.12.2026", "Vesimaksut",
                        "Talvi 2026", "8"};
        r.arviotAlkaen = "1.1.2026";
        r.phases = phases;
        int row = 0;
        for (const MeterListRow& m : HaeMittarit(db, {}, false))
            r.meters.append({m.mittariId, m.mittarinumero, m.laskutusryhma, m.asiakasnumero,
                             selected.contains(++row)});
        r.today = QDate(2026, 12, 14);
        return r;
    }
    QStringList invoices(int from = 502) {
        return kx::test::rowsOf(
            db,
            QStringLiteral("SELECT Laskunro, As_nro, Paivays, Erapv, Toimituspv, Maksuehto, "
                           "Toimitus, Viitteemme2, Viiv_korko, Viitteenne2, ALV_netto, Alv_mk, "
                           "Yht_mk, Maksamatta, Maksut_mk, Pankkiviite FROM Laskut WHERE "
                           "Laskunro >= %1 ORDER BY Laskunro")
                .arg(from),
            {0, 1});
    }
    QStringList rows(int from = 502) {
        return kx::test::rowsOf(
            db,
            QStringLiteral("SELECT Lasku_nro, Rivi, Tuotekoodi, Nimike, Yks, Maara, Yks_hinta, "
                           "Alv_pros, Yht_mk, Al_veroton, Alv_mk, MittariId, EntinenLukema, "
                           "UusiLukema, Paiva1, Paiva2, Al_pros, Al_mk, Tilityslaji FROM Ajorivit "
                           "WHERE Lasku_nro >= %1 ORDER BY Lasku_nro, Rivi")
                .arg(from),
            {0, 1, 11});
    }
    QStringList marks() {
        return kx::test::rowsOf(
            db, QStringLiteral("SELECT LukemaID, Laskutettu FROM Lukemat ORDER BY LukemaID"),
            {0, 1});
    }
    qint64 count(const QString& sql) {
        kx::platform::db::Recordset rs =
            db.openRecordset(sql, kx::platform::db::RecordsetType::Snapshot);
        return rs.value(0).toInt();
    }

    QString target;
    int made = 0;
    kx::platform::db::Database db;
    ui::ScriptedPrompts prompts;
};

const QString kHead = "14 pv netto|Vesimaksut|Talvi 2026|8.00";
QString header(int nro, int asiakas, const QString& mittari, const QString& net, const QString& vat,
               const QString& total, const QString& viite) {
    return QStringLiteral("%1|%2|2026-12-14|2026-12-28|2026-12-14|%3|%4|%5|%6|%6|0.00|%7")
        .arg(nro)
        .arg(asiakas)
        .arg(kHead, mittari, net + "|" + vat, total, viite);
}

const QString kLeftOut1310 =
    "\n\nTasauslaskutuksesta jäivät pois mittarit, joilla ei ole uutta lukemaa: 1310. Niiden "
    "arviot vähennetään, kun niille on tallennettu uusi lukema.";

TEST_P(Generation, EachChoiceOfPhasesAndMetersGivesItsInvoices) {
    if (IsSkipped()) return;
    const QString basic = "1|PERUS|Perusmaksu|kk|1.00|10.00|24.00|10.00|8.06|1.94";
    // 0.375 goes up to 0.38 and 0.125 down to 0.12: a half to the even digit.
    const QString extra =
        "|MUU|Laskutuslisä|kpl|1.00|0.38|24.00|0.38|0.25|0.12|3|-|-|-|-|0.00|0.00|-";
    // Two balancing fee rows times two readings; the second reading was stored
    // without its consumption and bills 120 - 112.5.
    const QStringList balancing = {
        "502|1|TASAUS|Vesi, tasaus|m3|12.50|2.48|24.00|31.00|25.00|6.00|2|100.00|112.50|"
        "2025-12-31|2026-06-30|0.00|0.00|-",
        "502|2|TASAUS|Vesi, tasaus|m3|7.50|2.48|24.00|18.60|15.00|3.60|2|112.50|120.00|"
        "2026-06-30|2026-11-30|0.00|0.00|-",
        "502|3| TASAUS|Vesi, tasaus 2|kuutio|12.50|2.48|24.00|31.00|25.00|6.00|2|100.00|112.50|"
        "2025-12-31|2026-06-30|0.00|0.00|-",
        "502|4| TASAUS|Vesi, tasaus 2|kuutio|7.50|2.48|24.00|18.60|15.00|3.60|2|112.50|120.00|"
        "2026-06-30|2026-11-30|0.00|0.00|-",
    };
    struct Case {
        const char* name;
        Phases phases;
        QList<int> selected;
        QString result;
        QStringList invoices, rows, marks;
    };
    const QStringList unbilled = {"1|0", "2|0", "3|501"};
    const Case cases[] = {
        // The meter never invoiced stays so when it is the one selected.
        {"selected never-invoiced meter",
         {.muutmaksut = true},
         {1},
         "Laskujen muodostus valmis. Muodostettiin 0 laskua.",
         {},
         {},
         unbilled},
        // Meter 3 has no basic fee and uses no number.
        {"basic fees of every meter",
         {.perusmaksut = true},
         {},
         "Laskujen muodostus valmis. Muodostettiin 1 lasku.",
         {header(502, 101, "1205", "8.06", "1.94", "10.00", "5021")},
         {"502|" + basic + "|2|-|-|-|-|0.00|0.00|-"},
         unbilled},
        {"one selected meter",
         {.perusmaksut = true, .muutmaksut = true},
         {3},
         "Laskujen muodostus valmis. Muodostettiin 1 lasku.",
         {header(502, 102, "1310", "0.25", "0.12", "0.38", "5021")},
         {"502|1" + extra},
         unbilled},
        // Balancing, estimates and other fees. Meter 1310 has no new
        // reading: it is not balanced and its estimates are not credited
        // (they once were, in full, to every meter left unread), the run
        // names it, and its standing rows are billed as usual.
        {"balancing with estimates",
         {.arviolaskutus = true, .tasauslaskutus = true, .muutmaksut = true},
         {},
         "Laskujen muodostus valmis. Muodostettiin 2 laskua." + kLeftOut1310,
         {header(502, 101, "1205", "80.00", "19.20", "99.20", "5021"),
          header(503, 102, "1310", "90.25", "21.72", "111.98", "5034")},
         balancing + QStringList{"503|1|ARVIO|Vesi, arvio|m3|45.00|2.48|24.00|111.60|90.00|21.60|"
                                 "3|-|-|-|-|0.00|0.00|-",
                                 "503|2" + extra},
         {"1|502", "2|502", "3|501"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const GenerationOutcome out = MuodostaLaskut(db, run(c.phases, c.selected));
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_EQ(prompts.last().prompt, c.result);
        EXPECT_EQ(prompts.last().title, "Laskujen muodostus");
        EXPECT_EQ(out.invoices, c.invoices.size());
        EXPECT_EQ(out.nextNumber, 502 + c.invoices.size());
        EXPECT_EQ(invoices(), c.invoices);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(marks(), c.marks);
        prompts.clear();
    }
}

TEST_P(Generation, TheConfirmationListsThePhasesAndTheDeductionDate) {
    if (IsSkipped()) return;
    prompts.answer(ui::answer::Cancel);
    GenerationRun r = run({true, true, false, true});
    EXPECT_FALSE(MuodostaLaskut(db, r).started);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt,
              "Arviolaskutus laskutusperusteiden mukaisesti\n"
              "Tasauslaskutus mittarilukemien perusteella\n"
              "Muut maksut laskutusperusteiden mukaisesti\n"
              "\nArviolaskutetut määrät vähennetään 1.1.2026 alkaen.\n"
              "\nJatketaanko?");
    EXPECT_EQ(prompts.last().style, ui::style::OkCancel | ui::style::Question);
    EXPECT_TRUE(invoices().isEmpty());
}

// Each check stops the run with its message before anything is written.
TEST_P(Generation, ChecksStopBeforeAnythingIsWritten) {
    if (IsSkipped()) return;
    struct Case {
        const char* name;
        std::function<void(GenerationRun&)> change;
        QString message;
    };
    const Case cases[] = {
        {"blank marker", [](GenerationRun& r) { r.boxes.text[5] = "  "; },
         "Merkitse tieto kohtaan 'Laskutus ajalta'."},
        {"no phase", [](GenerationRun& r) { r.phases = {}; },
         "Valitse laskutettavat maksulajiryhmät kohdasta 'Laskujen muodostusvaihe'"},
        {"no deduction date", [](GenerationRun& r) { r.arviotAlkaen = "32.13.2026"; },
         "Merkitse tasauslaskutusta varten päiväys, mistä alkaen arviot vähennetään."},
        {"invoice date", [](GenerationRun& r) { r.boxes.text[1] = "joskus"; },
         "Tarkista kohta 'Laskun päiväys': 'joskus' ei ole päivämäärä.\nLaskuja ei muodostettu."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        GenerationRun r = run({.tasauslaskutus = true, .perusmaksut = true});
        c.change(r);
        EXPECT_FALSE(MuodostaLaskut(db, r).started);
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().prompt, c.message);
        EXPECT_TRUE(invoices().isEmpty());
    }
    // Without a balancing fee type the run stops after the confirmation, and
    // the readings are not tidied either.
    prompts.clear();
    db.execute("UPDATE Tuotteet SET Ryhma = 'MUU' WHERE Tuotekoodi = 'TASAUS'");
    db.execute("INSERT INTO Lukemat (MittariID, Laskutettu) VALUES (3, 0)");
    EXPECT_TRUE(MuodostaLaskut(db, run({.tasauslaskutus = true})).started);
    EXPECT_EQ(prompts.last().prompt,
              "Tasauslaskutuksen maksulajia ei löydy. Maksulajitiedot on tarkistettava ennen kuin "
              "voidaan muodostaa tasauslaskut.\n\nTasauslaskutus laskuttaa ne tuotteet, joiden "
              "kentässä 'Maksulajin ryhmä' (Perustiedot > Tuotteet) on TASAUS. Kentän koodit: "
              "PERUSMAKSU, ARVIO, TASAUS ja MUU.");
    EXPECT_EQ(count("SELECT Count(*) FROM Lukemat"), 4);
    EXPECT_TRUE(invoices().isEmpty());
}

// The marker reaches the database as a value: its quote is an ordinary letter.
TEST_P(Generation, AnEarlierBatchWithTheMarkerIsWarnedOf) {
    if (IsSkipped()) return;
    GenerationRun r = run({.perusmaksut = true});
    r.boxes.text[5] = "Kevät '26";
    prompts.answer(ui::answer::Ok);  // the confirmation; the warning gets its default, No
    EXPECT_FALSE(MuodostaLaskut(db, r).started);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.last().prompt,
              "Tälle ajalle on jo tehty 1 laskua. Varmista asia ennen kuin jatkat laskujen "
              "muodostusta. Muodostetuissa laskuissa näkyy sama merkintä kuin kohdassa "
              "'Laskutus ajalta'.\n\nLaskutettuja mittareita 1 kpl, laskuttamatta 1 kpl. Jo "
              "laskutetut mittarit ohitetaan.\n\nJatketaanko?");
    EXPECT_EQ(ui::defaultButtonOf(prompts.last().style), 2);
    EXPECT_TRUE(invoices().isEmpty());
    // Yes makes the batch with the same marker.
    prompts.clear();
    prompts.answer(ui::answer::Ok);
    prompts.answer(ui::answer::Yes);
    EXPECT_EQ(MuodostaLaskut(db, r).invoices, 1);
    EXPECT_EQ(count("SELECT Count(*) FROM Laskut WHERE Viitteemme2 = 'Kevät ''26'"), 2);
}

// A failure inside an invoice used to leave its rows behind without a header
// when the user chose to continue; now the invoice is rolled back and the run
// goes on with the next meter.
TEST_P(Generation, AFailureInTheSecondInvoiceLeavesNothingOfIt) {
    if (IsSkipped()) return;
    struct Case {
        int answer;
        QString last;
        int invoices;
    };
    const Case cases[] = {
        {ui::answer::Ignore, "Laskujen muodostus valmis. Muodostettiin 1 lasku." + kLeftOut1310, 1},
        {ui::answer::Cancel,
         "Laskujen muodostus epäonnistui. Käsiteltiin 1 laskua. Uusia laskuja ei muodostettu.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TearDown();
        SetUp();
        GenerationRun r = run({.arviolaskutus = true, .tasauslaskutus = true, .muutmaksut = true});
        ASSERT_EQ(r.meters[2].mittarinumero, "1310");
        r.meters[2].asiakasnumero = "kolme";  // the second header cannot be written
        prompts.answer(ui::answer::Ok);
        prompts.answer(c.answer);
        const GenerationOutcome out = MuodostaLaskut(db, r);
        EXPECT_EQ(out.invoices, c.invoices);
        EXPECT_EQ(prompts.last().prompt, c.last);
        EXPECT_EQ(invoices().size(), 1);
        EXPECT_EQ(count("SELECT Count(*) FROM Ajorivit WHERE Lasku_nro = 502"), 4);
        EXPECT_EQ(count("SELECT Count(*) FROM Ajorivit WHERE Lasku_nro > 502"), 0);
        EXPECT_EQ(marks(), (QStringList{"1|502", "2|502", "3|501"}));
        prompts.clear();
    }
}

// The clean-up before balancing: readings with nothing in them go, readings
// without a start get the start of the previous year, and estimate rows
// written without their meter get the one their invoice names.
TEST_P(Generation, BalancingTidiesTheReadingsAndEstimateRowsFirst) {
    if (IsSkipped()) return;
    db.execute("INSERT INTO Lukemat (MittariID, Laskutettu) VALUES (3, 0)");  // empty: deleted
    db.execute(
        "INSERT INTO Lukemat (MittariID, Paivays, Lukema, Kulutus, Laskutettu) VALUES (3, "
        "#11/30/2026#, 8, 8, 0)");  // no start: from 1.1.2025 and 0
    db.execute(
        "INSERT INTO Lukemat (MittariID, EdPaivays, Paivays, Lukema, Kulutus, Laskutettu) VALUES "
        "(3, #01/01/2026#, #11/30/2026#, 9, 9, 0)");  // start date but no reading: never billed
    db.execute(
        "INSERT INTO Laskut (Laskunro, As_nro, Paivays, Viitteenne2) VALUES (499, 102, "
        "#02/01/2026#, '1310')");
    db.execute(
        "INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Maara, Yht_mk, Al_veroton, Alv_mk) "
        "VALUES (499, 1, 'ARVIO', 5, 12.40, 10, 2.40)");
    db.execute("INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi) VALUES (499, 2, 'PERUS')");
    db.execute(
        "INSERT INTO Laskutusrivit (MittariID, Rivi, MaksulajiID, Nimike, Yksikko) VALUES (3, 3, "
        "'TASAUS', 'Tasaus', 'm3')");
    GenerationRun r = run({.tasauslaskutus = true}, {3});
    prompts.answer(ui::answer::Ok);
    EXPECT_EQ(MuodostaLaskut(db, r).invoices, 1);
    EXPECT_EQ(count("SELECT Count(*) FROM Ajorivit WHERE Lasku_nro = 499 AND MittariId = 3"), 2);
    EXPECT_EQ(kx::test::rowsOf(db,
                               "SELECT LukemaID, EdPaivays, EdLukema, Laskutettu FROM Lukemat "
                               "WHERE LukemaID > 3 ORDER BY LukemaID",
                               {0, 3}),
              (QStringList{"5|2025-01-01|0.00|502", "6|2026-01-01|-|0"}));
    // Deducted: the two estimates of meter 3 since the date, now both its own,
    // each at the price it was invoiced at (the row stored without a price at
    // the fee type's present one).
    EXPECT_EQ(rows(),
              (QStringList{"502|1|TASAUS|Tasaus|m3|8.00|2.48|24.00|19.84|16.00|3.84|3|0.00|8.00|"
                           "2025-01-01|2026-11-30|0.00|0.00|-",
                           "502|2|ARVIO|Vesi, arvio|m3|-5.00|2.48|24.00|-12.40|-10.00|-2.40|3|"
                           "-|-|-|-|0.00|0.00|-",
                           "502|3|ARVIO|Vesi, arvio|m3|-40.00|2.30|24.00|-92.00|-74.19|-17.81|3|"
                           "-|-|-|-|0.00|0.00|-"}));
}

// After a price change the deduction row of the estimates took the fee
// type's new price while crediting the amounts invoiced at the old one: the
// paper, the e-invoice and the invoice window showed -40 m3 at 2,48 against
// a row total of -92,00, and the window recomputed it. A deduction row now
// carries the price its estimates were invoiced at, one row per price, so
// that each row's quantity times its price is what it credits.
TEST_P(Generation, ADeductionRowCarriesThePriceItsEstimatesWereInvoicedAt) {
    if (IsSkipped()) return;
    // Meter 3: 40 m3 estimated at 2,30 in January; the price went up to 2,48
    // and June's 45 m3 were estimated at it; then the meter was read.
    db.execute(
        "INSERT INTO Laskut (Laskunro, As_nro, Paivays, Viitteenne2, Yht_mk) VALUES (498, 102, "
        "#06/01/2026#, '1310', 111.60)");
    db.execute(
        "INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Nimike, Yks, Maara, Yks_hinta, "
        "Alv_pros, Yht_mk, Al_veroton, Alv_mk, MittariId) VALUES (498, 1, 'ARVIO', 'Vesi, arvio', "
        "'m3', 45, 2.48, 24, 111.60, 90, 21.60, 3)");
    db.execute(
        "INSERT INTO Laskutusrivit (MittariID, Rivi, MaksulajiID, Nimike, Yksikko) VALUES (3, 3, "
        "'TASAUS', 'Tasaus', 'm3')");
    db.execute(
        "INSERT INTO Lukemat (MittariID, Rivi, EdPaivays, EdLukema, Paivays, Lukema, Kulutus, "
        "Laskutettu) VALUES (3, 2, #12/31/2025#, 50, #11/30/2026#, 140, 90, 0)");
    prompts.answer(ui::answer::Ok);
    EXPECT_EQ(MuodostaLaskut(db, run({.tasauslaskutus = true}, {3})).invoices, 1);
    EXPECT_EQ(rows(),
              (QStringList{"502|1|TASAUS|Tasaus|m3|90.00|2.48|24.00|223.20|180.00|43.20|3|50.00|"
                           "140.00|2025-12-31|2026-11-30|0.00|0.00|-",
                           "502|2|ARVIO|Vesi, arvio|m3|-45.00|2.48|24.00|-111.60|-90.00|-21.60|3|"
                           "-|-|-|-|0.00|0.00|-",
                           "502|3|ARVIO|Vesi, arvio|m3|-40.00|2.30|24.00|-92.00|-74.19|-17.81|3|"
                           "-|-|-|-|0.00|0.00|-"}));
    // Every row's quantity times its price is its total, so the rows add up
    // to the invoice whoever recomputes them.
    EXPECT_EQ(count("SELECT Count(*) FROM Ajorivit WHERE Lasku_nro = 502 AND "
                    "Round(Maara * Yks_hinta, 2) <> Yht_mk"),
              0);
    EXPECT_EQ(kx::test::rowsOf(db, "SELECT Yht_mk FROM Laskut WHERE Laskunro = 502"),
              QStringList{"19.60"});
}

// Two months' runs on one day. Balancing once deducted the estimates by
// their invoice dates: a December balancing and a January estimate both
// dated 2.1.2027 netted against each other, so the January balancing
// deducted nothing of January's 40 m³; and a meter without a new reading had
// its whole estimate credited back. Each estimate is now deducted once, by
// the balancing of its own period, in whichever order the two runs of the
// day come; a meter left unread waits, named, until it is read.
TEST_P(Generation, EachEstimateIsDeductedOnceByTheBalancingOfItsPeriod) {
    if (IsSkipped()) return;
    struct Case {
        const char* name;
        bool estimateFirst;  // on 2.1.2027 the January estimate before the December balancing
    };
    for (const Case& c : {Case{"balancing first", false}, Case{"estimate first", true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Two meters billed 40 m³ a month in advance (99,20 at 2,48 with VAT).
        for (const char* sql : {
                 "INSERT INTO Mittarit (MittariID, Mittarinumero, Laskutusryhma, Asiakasnumero) "
                 "VALUES (4, '1400', 'Normaali', 104)",
                 "INSERT INTO Mittarit (MittariID, Mittarinumero, Laskutusryhma, Asiakasnumero) "
                 "VALUES (5, '1500', 'Normaali', 101)",
             }) {
            db.execute(QString::fromUtf8(sql));
        }
        for (int meter : {4, 5}) {
            db.execute(
                "INSERT INTO Laskutusrivit (MittariID, Rivi, MaksulajiID, Nimike, Yksikko, Maara, "
                "Yksikkohinta, Alvprosentti, Yhteensa, Al_veroton, Alv) VALUES (?, 1, 'TASAUS', "
                "'Vesi, tasaus', 'm3', 0, 2.48, 24, 0, 0, 0)",
                {meter});
            db.execute(
                "INSERT INTO Laskutusrivit (MittariID, Rivi, MaksulajiID, Nimike, Yksikko, Maara, "
                "Yksikkohinta, Alvprosentti, Yhteensa, Al_veroton, Alv) VALUES (?, 2, 'ARVIO', "
                "'Vesi, arvio', 'm3', 40, 2.48, 24, 99.20, 80, 19.20)",
                {meter});
        }
        auto reading = [&](int meter, const char* from, int was, const char* to, int is) {
            db.execute(
                "INSERT INTO Lukemat (MittariID, EdPaivays, EdLukema, Paivays, Lukema, "
                "Kulutus, Laskutettu) VALUES (?, ?, ?, ?, ?, ?, 0)",
                {meter, QDate::fromString(from, Qt::ISODate), was,
                 QDate::fromString(to, Qt::ISODate), is, is - was});
        };
        // A run of meters 1400 and 1500 on a day, with its marker.
        auto runOn = [&](const QString& day, const QString& marker, Phases phases,
                         const QString& since) {
            GenerationRun r = run(phases);
            r.boxes.text[1] = day;
            r.boxes.text[3] = day;
            r.boxes.text[5] = marker;
            r.arviotAlkaen = since;
            for (MeterLine& m : r.meters)
                m.selected = m.mittarinumero == "1400" || m.mittarinumero == "1500";
            r.today = QDate::fromString(day, "d.M.yyyy");
            prompts.clear();
            MuodostaLaskut(db, r);
            return prompts.last().prompt;
        };
        const Phases estimate{.arviolaskutus = true};
        const Phases balancing{.tasauslaskutus = true};
        runOn("1.12.2026", "Joulukuu 2026", estimate, "1.12.2025");
        reading(4, "2026-11-30", 100, "2026-12-31", 145);
        reading(5, "2026-11-30", 200, "2026-12-31", 235);
        // Both runs on 2.1.2027; the January balancing deducts from that day on.
        if (c.estimateFirst) runOn("2.1.2027", "Tammikuu 2027", estimate, "1.12.2025");
        runOn("2.1.2027", "Tasaus 12/2026", balancing, "1.12.2026");
        if (!c.estimateFirst) runOn("2.1.2027", "Tammikuu 2027", estimate, "1.12.2025");
        // January: only meter 1400 is read.
        reading(4, "2026-12-31", 145, "2027-01-31", 175);
        EXPECT_EQ(runOn("1.2.2027", "Tasaus 1/2027", balancing, "2.1.2027"),
                  "Laskujen muodostus valmis. Muodostettiin 1 lasku.\n\nTasauslaskutuksesta "
                  "jäivät pois mittarit, joilla ei ole uutta lukemaa: 1500. Niiden arviot "
                  "vähennetään, kun niille on tallennettu uusi lukema.");
        // Meter 1500 read in February: its January estimate is deducted then.
        reading(5, "2026-12-31", 235, "2027-02-28", 265);
        runOn("1.3.2027", "Tasaus 2/2027", balancing, "2.1.2027");
        QStringList billed = kx::test::rowsOf(
            db,
            "SELECT L.Viitteemme2, L.Viitteenne2, Sum(A.Maara), Sum(A.Yht_mk) FROM Ajorivit AS A "
            "INNER JOIN Laskut AS L ON A.Lasku_nro = L.Laskunro WHERE L.Laskunro > 501 GROUP BY "
            "L.Viitteemme2, L.Viitteenne2, A.Tuotekoodi ORDER BY L.Viitteemme2, L.Viitteenne2, "
            "A.Tuotekoodi");
        EXPECT_EQ(billed, (QStringList{
                              "Joulukuu 2026|1400|40.00|99.20",
                              "Joulukuu 2026|1500|40.00|99.20",
                              "Tammikuu 2027|1400|40.00|99.20",
                              "Tammikuu 2027|1500|40.00|99.20",
                              // 30 m³ less January's 40: 74,40 − 99,20.
                              "Tasaus 1/2027|1400|-40.00|-99.20",
                              "Tasaus 1/2027|1400|30.00|74.40",
                              "Tasaus 12/2026|1400|-40.00|-99.20",
                              "Tasaus 12/2026|1400|45.00|111.60",
                              "Tasaus 12/2026|1500|-40.00|-99.20",
                              "Tasaus 12/2026|1500|35.00|86.80",
                              "Tasaus 2/2027|1500|-40.00|-99.20",
                              "Tasaus 2/2027|1500|30.00|74.40",
                          }));
        // Every estimate of the two meters is deducted, each by one balancing.
        EXPECT_EQ(count("SELECT Count(*) FROM Ajorivit WHERE MittariId > 3 AND Maara > 0 AND "
                        "Tuotekoodi = 'ARVIO' AND (TOIM_LASKUNRO IS NULL OR TOIM_LASKUNRO = 0)"),
                  0);
    }
}

// A company that uses RF references gets the national reference in RF form.
TEST_P(Generation, ReferencesTakeTheRfFormWhenTheCompanyUsesIt) {
    if (IsSkipped()) return;
    GenerationRun r = run({.perusmaksut = true});
    r.rfViite = true;
    EXPECT_EQ(MuodostaLaskut(db, r).invoices, 1);
    EXPECT_EQ(kx::test::rowsOf(db, "SELECT Pankkiviite FROM Laskut WHERE Laskunro = 502"),
              QStringList{"RF435021"});
}

// A balancing whose consumption came to its estimates exactly made an
// invoice of 0,00, printed with a giro. No invoice is made of rows that come
// to 0,00: the run names the meter, and its reading and estimate wait for
// the next balancing.
TEST_P(Generation, ABalancingOfZeroMakesNoInvoiceAndTheRunSaysWhich) {
    if (IsSkipped()) return;
    db.execute(
        "INSERT INTO Mittarit (MittariID, Mittarinumero, Laskutusryhma, Asiakasnumero) "
        "VALUES (4, '1400', 'Normaali', 104)");
    db.execute(
        "INSERT INTO Laskutusrivit (MittariID, Rivi, MaksulajiID, Nimike, Yksikko, Maara, "
        "Yksikkohinta, Alvprosentti, Yhteensa, Al_veroton, Alv) VALUES (4, 1, 'TASAUS', "
        "'Vesi, tasaus', 'm3', 0, 2.48, 24, 0, 0, 0)");
    db.execute(
        "INSERT INTO Laskutusrivit (MittariID, Rivi, MaksulajiID, Nimike, Yksikko, Maara, "
        "Yksikkohinta, Alvprosentti, Yhteensa, Al_veroton, Alv) VALUES (4, 2, 'ARVIO', "
        "'Vesi, arvio', 'm3', 40, 2.48, 24, 99.20, 80, 19.20)");
    auto runOn = [&](const QString& day, const QString& marker, Phases phases) {
        GenerationRun r = run(phases);
        r.boxes.text[1] = day;
        r.boxes.text[3] = day;
        r.boxes.text[5] = marker;
        r.arviotAlkaen = QStringLiteral("1.12.2026");
        for (MeterLine& m : r.meters) m.selected = m.mittarinumero == "1400";
        r.today = QDate::fromString(day, "d.M.yyyy");
        prompts.clear();
        return MuodostaLaskut(db, r);
    };
    EXPECT_EQ(runOn("1.12.2026", "Joulukuu 2026", {.arviolaskutus = true}).invoices, 1);
    // 40 m³ used, 40 m³ estimated: 99,20 less 99,20.
    db.execute(
        "INSERT INTO Lukemat (MittariID, EdPaivays, EdLukema, Paivays, Lukema, Kulutus, "
        "Laskutettu) VALUES (4, #11/30/2026#, 100, #12/31/2026#, 140, 40, 0)");
    const qint64 before = count("SELECT Count(*) FROM Laskut");
    const GenerationOutcome out = runOn("2.1.2027", "Tasaus 12/2026", {.tasauslaskutus = true});
    EXPECT_EQ(out.invoices, 0);
    EXPECT_EQ(prompts.last().prompt,
              "Laskujen muodostus valmis. Muodostettiin 0 laskua.\n\nLaskua ei muodostettu, koska "
              "sen summa on 0,00: mittarit 1400.");
    EXPECT_EQ(count("SELECT Count(*) FROM Laskut"), before);
    EXPECT_EQ(count("SELECT Count(*) FROM Laskut WHERE Yht_mk = 0"), 0);
    EXPECT_EQ(count("SELECT Count(*) FROM Lukemat WHERE MittariID = 4 AND Laskutettu = 0"), 1);
    EXPECT_EQ(count("SELECT Count(*) FROM Ajorivit WHERE MittariId = 4 AND Tuotekoodi = 'ARVIO' "
                    "AND (TOIM_LASKUNRO IS NULL OR TOIM_LASKUNRO = 0)"),
              1);
}

KX_BACKENDS(Generation);

}  // namespace
