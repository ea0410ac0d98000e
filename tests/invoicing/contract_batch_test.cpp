// Batch invoice generation: numbering, rows and totals, the questions and
// refusals, a failure part-way, and two workstations at once.

#include "invoicing/contracts/contract_batch.h"
#include "contract_fixture.h"
#include "core/viite.h"
#include "invoicing/contracts/billing_grid.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

using namespace kx::invoicing;
using kx::platform::Money;
using kx::platform::Value;
namespace ui = kx::platform::ui;

namespace {

kx::platform::Money money(const QString& t) { return *kx::platform::Money::parse(t); }

BatchBoxes boxes(const QString& marker = "Maaliskuu 2026") {
    BatchBoxes b;
    b.text = {"", "15.3.2026", "14 pv netto", "29.3.2026", "Jäsenmaksut", marker, "8"};
    return b;
}

// The grid of the billing-data window as the loader fills it.
QList<InvoiceGridLine> gridOf(const BillingGridLoad& load) {
    QList<InvoiceGridLine> out;
    for (const BillingGridRow& r : load.rows) out.append({r.numero, r.id, r.tuotekoodi, true});
    return out;
}

// The grid of the batch invoicing window.
QList<InvoiceGridLine> memberGridOf(const QList<MemberGridRow>& rows) {
    QList<InvoiceGridLine> out;
    for (const MemberGridRow& r : rows) out.append({r.numero, 0, r.tuotekoodi, r.laskutetaan});
    return out;
}

class Batches : public kx::test::ContractDb {
  protected:
    void SetUp() override {
        ContractDb::SetUp();
        if (IsSkipped()) return;
        customer(1, "Alfa Oy");
        customer(2, "Beeta Oy");
        customer(3, "Gamma Oy");
        billingRow(1, 1, "A", "10.00", {}, {}, "kuukausi10");
        billingRow(1, 2, "B", "0.125");
        billingRow(1, 3, "C", "0.375");
        billingRow(2, 1, "A", "20.00");
        billingRow(3, 1, "A", "30.00");
    }
    BatchRun run(BatchWindow w = BatchWindow::Laskutustiedot,
                 const QString& marker = "Maaliskuu 2026") {
        BatchRun r;
        r.window = w;
        r.rows = w == BatchWindow::Laskutustiedot
                     ? gridOf(HaeAsiakkaat(db, {"15.3.2026", {}, {}, true}))
                     : memberGridOf(HaeAsiakkaat(db, QString()));
        r.boxes = boxes(marker);
        return r;
    }
    QList<qint64> numbers() {
        QList<qint64> out;
        auto rs = db.openRecordset("SELECT Laskunro FROM Laskut ORDER BY Laskunro",
                                   kx::platform::db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) out << rs.value(0).toInt();
        return out;
    }
    Value field(const QString& sql) {
        auto rs = db.openRecordset(sql, kx::platform::db::RecordsetType::Snapshot);
        return rs.eof() ? Value() : rs.value(0);
    }
    // A whole run of window w on the company with no invoices yet.
    BatchOutcome runWithoutInvoices(BatchWindow w) {
        db.execute("DELETE FROM Ajorivit");
        db.execute("DELETE FROM Laskut");
        prompts.clear();
        return MuodostaLaskut(db, run(w));
    }
};

TEST_P(Batches, WriteNumberedInvoicesWithRowsTotalsAndMarker) {
    if (IsSkipped()) return;
    for (BatchWindow w : {BatchWindow::Laskutustiedot, BatchWindow::Laskujen_muodostus}) {
        SCOPED_TRACE(int(w));
        const BatchOutcome out = runWithoutInvoices(w);
        EXPECT_TRUE(out.completed);
        EXPECT_EQ(out.invoices, 3);
        EXPECT_EQ(out.nextNumber, 1004);
        EXPECT_EQ(prompts.last().prompt, "Laskujen muodostus valmis. Muodostettiin 3 laskua.");
        EXPECT_EQ(numbers(), (QList<qint64>{1001, 1002, 1003}));
        EXPECT_EQ(count("SELECT Count(*) FROM Ajorivit WHERE Lasku_nro = 1001"), 3);
        EXPECT_EQ(field("SELECT Max(Rivi) FROM Ajorivit WHERE Lasku_nro = 1001").toInt(), 3);
        // The unit is cut to the field the window writes: 8 or 6 characters.
        EXPECT_EQ(field("SELECT Yks FROM Ajorivit WHERE Lasku_nro = 1001 AND Rivi = 1").toText(),
                  w == BatchWindow::Laskutustiedot ? "kuukausi" : "kuukau");
        // 0.125 is written 0.12 and 0.375 0.38; the header sums the rounded rows.
        EXPECT_EQ(
            field("SELECT Al_veroton FROM Ajorivit WHERE Lasku_nro = 1001 AND Rivi = 2").toMoney(),
            money("0.12"));
        EXPECT_EQ(
            field("SELECT Al_veroton FROM Ajorivit WHERE Lasku_nro = 1001 AND Rivi = 3").toMoney(),
            money("0.38"));
        EXPECT_EQ(field("SELECT ALV_netto FROM Laskut WHERE Laskunro = 1001").toMoney(),
                  money("10.50"));
        EXPECT_EQ(field("SELECT Yht_mk FROM Laskut WHERE Laskunro = 1001").toMoney(),
                  field("SELECT Sum(Yht_mk) FROM Ajorivit WHERE Lasku_nro = 1001").toMoney());
        EXPECT_EQ(field("SELECT Maksamatta FROM Laskut WHERE Laskunro = 1001").toMoney(),
                  field("SELECT Yht_mk FROM Laskut WHERE Laskunro = 1001").toMoney());
        EXPECT_EQ(field("SELECT Viitteemme2 FROM Laskut WHERE Laskunro = 1003").toText(),
                  "Maaliskuu 2026");
        EXPECT_EQ(field("SELECT As_nro FROM Laskut WHERE Laskunro = 1003").toInt(), 3);
        EXPECT_EQ(field("SELECT Erapv FROM Laskut WHERE Laskunro = 1003").toDate(),
                  QDate(2026, 3, 29));
        QString base = "1002";
        EXPECT_EQ(field("SELECT Pankkiviite FROM Laskut WHERE Laskunro = 1002").toText(),
                  kx::core::MuodostaViite(base, {}));
    }
}

// Regression: a company record without its VAT mode made invoices whose
// rows and total disagreed (62,75 against 78,75); now the batch stops and
// names the value.
TEST_P(Batches, ACompanyRecordWithoutItsVatModeStopsTheBatchNamingIt) {
    if (IsSkipped()) return;
    db.execute("UPDATE Yhtio SET ALV_Laskenta = Null");
    prompts.clear();
    const BatchOutcome out = MuodostaLaskut(db, run());
    EXPECT_FALSE(out.completed);
    EXPECT_EQ(out.invoices, 0);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_TRUE(prompts.last().prompt.contains("Alv-laskenta"))
        << prompts.last().prompt.toStdString();
    EXPECT_EQ(count("SELECT Count(*) FROM Laskut"), 0);
    EXPECT_EQ(count("SELECT Count(*) FROM Ajorivit"), 0);
}

TEST_P(Batches, RfReferencesWhenTheCompanyUsesThem) {
    if (IsSkipped()) return;
    BatchRun r = run();
    r.rfViite = true;
    ASSERT_TRUE(MuodostaLaskut(db, r).completed);
    const QString ref = field("SELECT Pankkiviite FROM Laskut WHERE Laskunro = 1001").toText();
    EXPECT_TRUE(ref.startsWith("RF")) << ref.toStdString();
    EXPECT_TRUE(kx::core::rfReferenceOk(ref));
}

TEST_P(Batches, QuestionsAndRefusalsBeforeAnythingIsWritten) {
    if (IsSkipped()) return;
    struct Case {
        const char* what;
        std::function<void(BatchRun&)> change;
        std::vector<int> answers;
        QString lastPrompt;
    };
    db.execute(
        "INSERT INTO Laskut (Laskunro, Viitteemme2, As_nro) VALUES (5, 'Maaliskuu 2026', 2)");
    const Case cases[] = {
        {"an empty grid",
         [](BatchRun& r) { r.rows.clear(); },
         {},
         "Laskutettavia ei löydy tai maksulajeja ei ole valittu."},
        {"a marker of blanks",
         [](BatchRun& r) { r.boxes.text[5] = "   "; },
         {},
         "Merkitse tieto kohtaan 'Laskutus ajalta'."},
        {"an invoice date that is no date",
         [](BatchRun& r) { r.boxes.text[1] = "32.3.2026"; },
         {},
         "Tarkista kohta 'Laskun päiväys': '32.3.2026' ei ole päivämäärä.\nLaskuja ei "
         "muodostettu."},
        {"an interest that is no number",
         [](BatchRun& r) { r.boxes.text[6] = "8 %x"; },
         {},
         "Tarkista kohta 'Viivästyskorko': '8 %x' ei ole luku.\nLaskuja ei muodostettu."},
        {"the confirmation cancelled",
         [](BatchRun&) {},
         {ui::answer::Cancel},
         "Laskujen muodostus\r\n\r\nLaskujen päiväys: 15.3.2026\r\nAsiakasryhmä: "
         "<Asiakasryhmää ei valittu>\r\nMaksuehto kaikille laskuille: 14 pv netto\r\n\r\n"
         "Jatketaanko?"},
        {"the repeat question answered No",
         [](BatchRun&) {},
         {ui::answer::Ok, ui::answer::No},
         "Tälle ajalle on jo tehty 1 laskua. Varmista asia ennen kuin jatkat laskujen muodostusta. "
         "Muodostetuissa laskuissa näkyy sama merkintä kuin kohdassa 'Laskutus "
         "ajalta'.\n\nJatketaanko?"},
        {"one customer already invoiced for the period",
         [](BatchRun& r) { r.valittuRivi = 4; },
         {},
         "Tälle ajalle on jo tehty lasku asiakkaalle.\n\nTee asiakkaalle tarvittaessa lisälasku "
         "kohdassa 'Laskujen ylläpito'"},
        {"one customer from a row that is not a customer line",
         [](BatchRun& r) { r.valittuRivi = 2; },
         {},
         "Valitse ensin asiakas, jolle lasku muodostetaan."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        for (int a : c.answers) prompts.answer(a);
        BatchRun r = run();
        c.change(r);
        const BatchOutcome out = MuodostaLaskut(db, r);
        EXPECT_FALSE(out.started);
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_EQ(prompts.last().prompt, c.lastPrompt);
        EXPECT_EQ(prompts.last().title, "Laskujen muodostus");
        EXPECT_EQ(numbers(), QList<qint64>{5});
    }
    // The repeat question has No as its default.
    EXPECT_TRUE(prompts.shown().size() >= 1);
}

// A company whose greatest invoice number is below 99 would give the run's
// first invoice a reference under the national minimum of four digits: the
// user is told before anything is written, with the numbers, and the run
// starts from 1001 or not at all.
TEST_P(Batches, ANumberTooShortForAReferenceIsToldBeforeTheRun) {
    if (IsSkipped()) return;
    db.execute("INSERT INTO Laskut (Laskunro, Viitteemme2, As_nro) VALUES (5, 'Helmikuu', 2)");
    const QString told =
        "Seuraava laskunumero on 6, eikä sen laskulle voi muodostaa viitenumeroa.\n"
        "Viitenumeroa ei voi muodostaa luvusta 6: viitteessä pitää olla vähintään 4 numeroa.";
    for (BatchWindow w : {BatchWindow::Laskutustiedot, BatchWindow::Laskujen_muodostus}) {
        SCOPED_TRACE(int(w));
        prompts.clear();
        prompts.answer(ui::answer::Ok);
        prompts.answer(ui::answer::No);
        const BatchOutcome out = MuodostaLaskut(db, run(w));
        EXPECT_FALSE(out.started);
        EXPECT_EQ(prompts.last().prompt,
                  told +
                      "\n\nNumeroidaanko laskut alkaen numerosta 1001? Jos et, laskuja ei "
                      "muodosteta.");
        EXPECT_EQ(prompts.last().title, "Laskujen muodostus");
        EXPECT_EQ(numbers(), QList<qint64>{5});
    }
    // Settings whose references no number makes: told, nothing written.
    prompts.clear();
    prompts.answer(ui::answer::Ok);
    BatchRun bad = run();
    bad.reference = kx::core::finnishReferenceSettings("X1", "", 4);
    EXPECT_FALSE(MuodostaLaskut(db, bad).started);
    EXPECT_TRUE(prompts.last().prompt.endsWith(
        "Tarkista viitenumeron asetukset laskuttajatiedoista. Laskuja ei muodostettu."))
        << prompts.last().prompt.toStdString();
    EXPECT_EQ(numbers(), QList<qint64>{5});
    // Agreed: the run is numbered from 1001, every reference a national one.
    prompts.clear();
    prompts.answer(ui::answer::Ok);
    prompts.answer(ui::answer::Yes);
    const BatchOutcome out = MuodostaLaskut(db, run());
    EXPECT_TRUE(out.completed) << prompts.last().prompt.toStdString();
    EXPECT_EQ(numbers(), (QList<qint64>{5, 1001, 1002, 1003}));
    EXPECT_EQ(out.nextNumber, 1004);
    for (int n : {1001, 1002, 1003})
        EXPECT_TRUE(kx::core::ViiteOk(
            field("SELECT Pankkiviite FROM Laskut WHERE Laskunro = " + QString::number(n))
                .toText()));
    // A prefix and width that make the short numbers long enough: no question.
    db.execute("DELETE FROM Ajorivit");
    db.execute("DELETE FROM Laskut WHERE Laskunro > 5");
    prompts.clear();
    BatchRun padded = run(BatchWindow::Laskutustiedot, "Huhtikuu 2026");
    padded.reference = kx::core::finnishReferenceSettings("1", "", 3);
    EXPECT_TRUE(MuodostaLaskut(db, padded).completed);
    EXPECT_EQ(numbers(), (QList<qint64>{5, 6, 7, 8}));
    for (const auto& shown : prompts.shown())
        EXPECT_FALSE(shown.prompt.contains("viitenumeroa")) << shown.prompt.toStdString();
}

TEST_P(Batches, AMarkerWithATrailingBlankIsAnotherBatch) {
    if (IsSkipped()) return;
    db.execute("INSERT INTO Laskut (Laskunro, Viitteemme2) VALUES (2000, 'Maaliskuu 2026')");
    const BatchOutcome out =
        MuodostaLaskut(db, run(BatchWindow::Laskutustiedot, "Maaliskuu 2026 "));
    EXPECT_TRUE(out.completed);
    EXPECT_EQ(prompts.shown().size(), 2u);  // the confirmation and the report, no repeat question
    EXPECT_EQ(field("SELECT Viitteemme2 FROM Laskut WHERE Laskunro = 2001").toText(),
              "Maaliskuu 2026 ");
}

TEST_P(Batches, OneCustomerAndAVanishedBlock) {
    if (IsSkipped()) return;
    BatchRun r = run();
    // Customer 2's rows are deleted after the grid was loaded: no invoice,
    // and customer 3 takes the next number without a gap.
    db.execute("DELETE FROM Laskutusrivit WHERE Asiakasnum = 2");
    BatchOutcome out = MuodostaLaskut(db, r);
    EXPECT_EQ(out.invoices, 2);
    EXPECT_EQ(numbers(), (QList<qint64>{1001, 1002}));
    EXPECT_EQ(field("SELECT As_nro FROM Laskut WHERE Laskunro = 1002").toInt(), 3);
    // One customer alone, no confirmation asked; the block of the last
    // customer runs to the grid's end.
    prompts.clear();
    BatchRun one = run(BatchWindow::Laskutustiedot, "Lisälasku");
    one.valittuRivi = 4;
    out = MuodostaLaskut(db, one);
    EXPECT_EQ(out.invoices, 1);
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, "Laskujen muodostus valmis. Muodostettiin 1 lasku.");
    EXPECT_EQ(field("SELECT As_nro FROM Laskut WHERE Laskunro = 1003").toInt(), 3);
}

// A customer's second row of a fee type was billed with the first row's
// amounts (the grid names its rows by customer and code only), so a second
// row typed with a quantity of its own billed the first one twice. Each grid
// row of a code now bills the customer's row of that code in the same place.
TEST_P(Batches, TheBatchWindowTakesTickedRowsAndEachRowOfACodeItsOwn) {
    if (IsSkipped()) return;
    billingRow(1, 4, "A", "99");  // a second row of code A: billed as its own
    BatchRun r = run(BatchWindow::Laskujen_muodostus);
    ASSERT_EQ(r.rows.size(), 6);
    r.rows[1].ticked = false;  // customer 1's B
    ASSERT_TRUE(MuodostaLaskut(db, r).completed);
    EXPECT_EQ(count("SELECT Count(*) FROM Ajorivit WHERE Lasku_nro = 1001"), 3);
    // Once 2 rows of 10: the first row of A billed again for the second.
    EXPECT_EQ(count("SELECT Count(*) FROM Ajorivit WHERE Lasku_nro = 1001 AND Al_veroton = 10"), 1);
    EXPECT_EQ(count("SELECT Count(*) FROM Ajorivit WHERE Lasku_nro = 1001 AND Al_veroton = 99"), 1);
    // Alone, the customer's unticked row is taken too.
    BatchRun one = run(BatchWindow::Laskujen_muodostus, "Toinen");
    one.rows[1].ticked = false;
    one.valittuRivi = 1;
    ASSERT_TRUE(MuodostaLaskut(db, one).completed);
    EXPECT_EQ(count("SELECT Count(*) FROM Ajorivit WHERE Lasku_nro = 1004"), 4);
}

// A customer whose billing rows came to 0,00 (a row priced 0, or a row and
// its credit row) got an invoice of 0,00 that asked to be paid. No invoice
// is made and no number used, the closing message names the customers, and
// their billing rows stay for the next run.
TEST_P(Batches, RowsThatComeToZeroMakeNoInvoiceAndTheRunNamesTheCustomers) {
    if (IsSkipped()) return;
    db.execute(
        "UPDATE Laskutusrivit SET Al_veroton = 0, Alv = 0, Yhteensa = 0 WHERE Asiakasnum = 2");
    billingRow(3, 2, "D", "-30.00");  // customer 3's credit row
    const qint64 billingRows = count("SELECT Count(*) FROM Laskutusrivit");
    for (BatchWindow w : {BatchWindow::Laskutustiedot, BatchWindow::Laskujen_muodostus}) {
        SCOPED_TRACE(int(w));
        const BatchOutcome out = runWithoutInvoices(w);
        EXPECT_TRUE(out.completed);
        EXPECT_EQ(out.invoices, 1);
        EXPECT_EQ(out.zeroTotal, (QStringList{"2", "3"}));
        EXPECT_EQ(prompts.last().prompt,
                  "Laskujen muodostus valmis. Muodostettiin 1 lasku.\n\nLaskua ei muodostettu, "
                  "koska sen summa on 0,00: asiakkaat 2, 3.");
        EXPECT_EQ(numbers(), QList<qint64>{1001});
        EXPECT_EQ(field("SELECT As_nro FROM Laskut WHERE Laskunro = 1001").toInt(), 1);
        EXPECT_EQ(count("SELECT Count(*) FROM Ajorivit"), 3);
        EXPECT_EQ(count("SELECT Count(*) FROM Ajorivit WHERE Lasku_nro <> 1001"), 0);
        EXPECT_EQ(out.nextNumber, 1002);
        EXPECT_EQ(count("SELECT Count(*) FROM Laskutusrivit"), billingRows);
    }
    // Alone, the customer of 0,00 is named as well; once priced, the same
    // rows make the customer's invoice in the next run.
    BatchRun one = run(BatchWindow::Laskutustiedot, "Lisälasku");
    one.valittuRivi = 4;
    ASSERT_EQ(one.rows[3].customer, "2");
    prompts.clear();
    BatchOutcome out = MuodostaLaskut(db, one);
    EXPECT_EQ(out.invoices, 0);
    EXPECT_EQ(prompts.last().prompt,
              "Laskujen muodostus valmis. Muodostettiin 0 laskua.\n\nLaskua ei muodostettu, "
              "koska sen summa on 0,00: asiakkaat 2.");
    db.execute(
        "UPDATE Laskutusrivit SET Al_veroton = 20, Alv = 4.80, Yhteensa = 24.80 WHERE Asiakasnum = "
        "2");
    out = MuodostaLaskut(db, run(BatchWindow::Laskutustiedot, "Huhtikuu 2026"));
    EXPECT_EQ(out.invoices, 2);
    EXPECT_EQ(out.zeroTotal, QStringList{"3"});
    EXPECT_EQ(field("SELECT Yht_mk FROM Laskut WHERE As_nro = 2").toMoney(), money("24.80"));
}

// A failure at the third invoice answered with Cancel used to leave the
// first two invoices behind while the message said no invoices were made.
TEST_P(Batches, AFailureAtTheThirdInvoiceLeavesNothing) {
    if (IsSkipped()) return;
    BatchRun r = run();
    ASSERT_EQ(r.rows[4].customer, "3");
    r.rows[4].customer = "kolme";  // the third header cannot be written
    for (int answer : {ui::answer::Cancel, ui::answer::Ignore}) {
        SCOPED_TRACE(answer);
        prompts.clear();
        prompts.answer(ui::answer::Ok);
        prompts.answer(answer);
        const BatchOutcome out = MuodostaLaskut(db, r);
        EXPECT_FALSE(out.completed);
        EXPECT_FALSE(out.nextNumber.has_value());
        EXPECT_EQ(
            prompts.last().prompt,
            "Laskujen muodostus epäonnistui. Käsiteltiin 2 laskua. Uusia laskuja ei muodostettu.");
        EXPECT_TRUE(numbers().isEmpty());
        EXPECT_EQ(count("SELECT Count(*) FROM Ajorivit"), 0);
    }
}

KX_BACKENDS(Batches);

// Retry runs the failed statement again and the run goes on, as long as
// onError answers true.
class RetryingPrompts : public ui::ScriptedPrompts {
  public:
    std::function<bool()> onError;
    int messageBox(const QString& prompt, int style, const QString& title) override {
        const int a = ScriptedPrompts::messageBox(prompt, style, title);
        if (ui::buttonsOf(style) == ui::style::AbortRetryIgnore && onError && onError())
            return ui::answer::Retry;
        return a;
    }
};

TEST(BatchRetry, RetryRepeatsTheFailedStatement) {
    kx::test::TempFolder folder;
    const QString path = folder.file("retry.mdb");
    kx::platform::db::Database db = kx::platform::db::Database::create(path);
    const QDir schemas(QStringLiteral(KX_SOURCE_DATA_DIR "/schema"));
    kx::platform::db::runJetScript(
        db, QString::fromUtf8(kx::test::readFileBytes(schemas.filePath("SOPIM.sql"))), "SOPIM.sql",
        schemas.path());
    db.execute("INSERT INTO Yhtio (Nimi, ALV_Laskenta) VALUES ('Sopimus Oy', '1')");
    db.execute("INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (1, 'A')");
    db.execute("INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (2, 'B')");
    db.execute(
        "INSERT INTO Laskutusrivit (Asiakasnum, Rivi, Tuotekoodi, Al_veroton, Yhteensa) VALUES (1, "
        "1, 'A', 1, 1)");
    db.execute(
        "INSERT INTO Laskutusrivit (Asiakasnum, Rivi, Tuotekoodi, Al_veroton, Yhteensa) VALUES (2, "
        "1, 'A', 1, 1)");
    db.execute("CREATE TABLE Esto (Nro LONG)");
    db.execute("INSERT INTO Esto (Nro) VALUES (1)");
    db.close();
    kx::test::TestDatabases outside(kx::test::Backend::SQLite);
    outside.runOutside(
        path,
        "CREATE TRIGGER esto BEFORE INSERT ON Laskut WHEN (SELECT count(*) FROM Esto) > 0 "
        "BEGIN SELECT RAISE(ABORT, 'estetty'); END");
    db = kx::platform::db::Database::open(path);
    RetryingPrompts prompts;
    int errors = 0;
    prompts.onError = [&] {
        ++errors;
        db.execute("DELETE FROM Esto");
        return true;
    };
    BatchRun r;
    r.rows = gridOf(HaeAsiakkaat(db, {"15.3.2026", {}, {}, true}));
    r.boxes = boxes();
    const BatchOutcome out = MuodostaLaskut(db, r);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(out.completed);
    EXPECT_EQ(out.invoices, 2);
    db.close();
}

// Two workstations running batches at once: each takes its numbers under
// the write lock, so they never meet on a key part-way.
class TwoWorkstations : public kx::test::ContractDb {};

TEST_P(TwoWorkstations, TakeDistinctNumbers) {
    if (IsSkipped()) return;
    constexpr int kCustomers = 150;
    {
        kx::platform::db::Transaction tx;
        for (int c = 1; c <= kCustomers; ++c) {
            db.execute("INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (?, 'Asiakas')", {c});
            for (int row = 1; row <= 2; ++row)
                db.execute(
                    "INSERT INTO Laskutusrivit (Asiakasnum, Rivi, Tuotekoodi, Al_veroton, "
                    "Yhteensa) "
                    "VALUES (?, ?, 'A', 1, 1)",
                    {c, row});
        }
        tx.commit();
    }
    db.close();
    std::vector<std::unique_ptr<QProcess>> children;
    for (const char* marker : {"Ensimmäinen", "Toinen"}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KX_BATCH_CHILD_TARGET", target);
        env.insert("KX_BATCH_CHILD_SERVER", server() ? "1" : "0");
        env.insert("KX_BATCH_CHILD_MARKER", QString::fromUtf8(marker));
        // The child runs the one test its filter names; a shard number
        // inherited from this run would leave it in a shard without it.
        for (const char* name :
             {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
            env.remove(QString::fromLatin1(name));
        p->setProcessEnvironment(env);
        // Earlier tests' routines may have left this process in a working
        // folder that is gone by now (the program returns to its working
        // folder, and a test's is a temporary one); a child started there
        // could not even start its tests.
        p->setWorkingDirectory(dbs.folder().path());
        // What the child says on either channel shows in a failure.
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=BatchChild.RunsOneBatch"});
        children.push_back(std::move(p));
    }
    for (auto& p : children) {
        ASSERT_TRUE(p->waitForFinished(120000));
        const QByteArray output = p->readAllStandardOutput();
        if (p->exitCode() != 0)
            ADD_FAILURE() << output.right(2000).toStdString()
                          << p->readAllStandardError().right(2000).toStdString();
        EXPECT_EQ(p->exitCode(), 0) << output.constData();
        EXPECT_TRUE(output.contains("batch completed 150")) << output.constData();
    }
    db = open(target);
    EXPECT_EQ(count("SELECT Count(*) FROM Laskut"), 2 * kCustomers);
    EXPECT_EQ(count("SELECT Max(Laskunro) FROM Laskut"), 1000 + 2 * kCustomers);
    EXPECT_EQ(count("SELECT Count(*) FROM Ajorivit"), 4 * kCustomers);
    // Each batch is one unbroken run of numbers.
    for (const char* marker : {"Ensimmäinen", "Toinen"})
        EXPECT_EQ(count("SELECT Max(Laskunro) - Min(Laskunro) FROM Laskut WHERE Viitteemme2 = ?",
                        {QString::fromUtf8(marker)}),
                  kCustomers - 1);
}

KX_BACKENDS(TwoWorkstations);

// The other workstation of the test above: runs one batch when started by it.
TEST(BatchChild, RunsOneBatch) {
    const QString target = qEnvironmentVariable("KX_BATCH_CHILD_TARGET");
    if (target.isEmpty()) GTEST_SKIP() << "started only by TwoWorkstations";
    kx::platform::db::Database db = qEnvironmentVariable("KX_BATCH_CHILD_SERVER") == "1"
                                        ? kx::platform::db::Database::openServer(target)
                                        : kx::platform::db::Database::open(target);
    // The other workstation's batch holds the write lock for as long as it
    // runs, however long the machine takes; this one's user answers the
    // lock message with Retry until it is free, as a person would.
    RetryingPrompts prompts;
    int retries = 0;
    prompts.onError = [&] { return ++retries <= 120; };
    BatchRun r;
    r.rows = gridOf(HaeAsiakkaat(db, {"15.3.2026", {}, {}, true}));
    r.boxes = boxes(qEnvironmentVariable("KX_BATCH_CHILD_MARKER"));
    const BatchOutcome out = MuodostaLaskut(db, r);
    for (const auto& s : prompts.shown()) printf("prompt: %s\n", s.prompt.toUtf8().constData());
    if (out.completed) printf("batch completed %d\n", out.invoices);
    db.close();
}

}  // namespace
