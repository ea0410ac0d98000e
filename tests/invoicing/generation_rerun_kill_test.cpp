// The metered invoice run killed part-way and run again. Each invoice is
// committed on its own, so a kill leaves part of a period invoiced; running
// the period again used to invoice every meter again once the question was
// answered Yes, billing the meters already done twice. Now the run bills
// only the meters still without an invoice of the period, and the question
// says how many are done and how many remain.

#include "common/kill_child.h"
#include "core/locale_settings.h"
#include "generation_fixture.h"
#include "invoicing/metered/generation.h"
#include "invoicing/metered/generation_meters.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <chrono>

using namespace kx::invoicing::metered;
namespace ui = kx::platform::ui;
namespace db = kx::platform::db;

namespace {

class GenerationRerun : public ::testing::Test {
  protected:
    void SetUp() override {
        kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        path = folder.file("vesi.mdb");
        db::Database made = db::Database::create(path);
        kx::test::buildVesilCompany(made);
        // Four more meters with their basic fee, so a kill has a batch to cut.
        for (int m = 4; m <= 7; ++m) {
            made.execute(
                "INSERT INTO Mittarit (MittariID, Mittarinumero, Mittarinimi, "
                "Laskutusryhma, Asiakasnumero) VALUES (?, ?, 'Talo', 'Normaali', 101)",
                {m, QStringLiteral("20%1").arg(m)});
            made.execute(
                "INSERT INTO Laskutusrivit (MittariID, Rivi, MaksulajiID, Nimike, "
                "Yksikko, Maara, Yksikkohinta, Alvprosentti, Yhteensa, Al_veroton, Alv) "
                "VALUES (?, 1, 'PERUS', 'Perusmaksu', 'kk', 1, 10, 24, 10, 8.06, 1.94)",
                {m});
        }
        made.close();
        pristine = kx::test::readFileBytes(path);
    }
    void TearDown() override { kx::core::setUserLocale(std::nullopt); }

    GenerationRun run(db::Database& d) {
        GenerationRun r;
        r.boxes.text = {"",           "14.12.2026", "14 pv netto", "28.12.2026", "Vesimaksut",
                        "Talvi 2026", "8"};
        r.phases = {.arviolaskutus = true, .perusmaksut = true, .muutmaksut = true};
        for (const MeterListRow& m : HaeMittarit(d, {}, false))
            r.meters.append(
                {m.mittariId, m.mittarinumero, m.laskutusryhma, m.asiakasnumero, false});
        r.today = QDate(2026, 12, 14);
        return r;
    }
    // Runs the period in a child, killed after its second grid row (two
    // invoices committed) or after delay.
    kx::test::ChildEnd killedRun(bool atSecondRow,
                                 std::chrono::microseconds delay = std::chrono::microseconds(-1)) {
        return kx::test::runKilledChild(
            [&] {
                prompts.answer(ui::answer::Ok);
                prompts.answer(ui::answer::Yes);
                db::Database d = db::Database::open(path);
                GenerationRun r = run(d);
                if (atSecondRow)
                    r.progress = [](int done, int) {
                        if (done == 3) kx::test::killThisProcess();
                    };
                MuodostaLaskut(d, r);
            },
            delay);
    }
    // Invoices of the period per meter, as "meter:count", meters in order.
    QStringList perMeter() {
        db::Database d = db::Database::open(path);
        QStringList out;
        db::Recordset rs = d.openRecordset(
            "SELECT A.MittariId, COUNT(*) FROM (SELECT DISTINCT Lasku_nro, MittariId FROM "
            "Ajorivit) AS A INNER JOIN Laskut AS L ON A.Lasku_nro = L.Laskunro WHERE "
            "L.Viitteemme2 = 'Talvi 2026' GROUP BY A.MittariId ORDER BY A.MittariId",
            db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1:%2").arg(rs.value(0).toInt()).arg(rs.value(1).toInt());
        return out;
    }
    // Fails the test for an invoice whose header differs from its rows.
    void expectHeadersMatchRows() {
        db::Database d = db::Database::open(path);
        db::Recordset rs = d.openRecordset(
            "SELECT L.Laskunro FROM Laskut AS L WHERE L.Viitteemme2 = 'Talvi 2026' AND "
            "L.Yht_mk <> (SELECT SUM(A.Yht_mk) FROM Ajorivit AS A WHERE A.Lasku_nro = L.Laskunro)",
            db::RecordsetType::Snapshot);
        EXPECT_TRUE(rs.eof()) << "invoice " << rs.value(0).toText().toStdString();
    }
    // Runs the period to its end, answering the question about earlier invoices.
    GenerationOutcome rerun() {
        prompts.clear();
        prompts.answer(ui::answer::Ok);
        prompts.answer(ui::answer::Yes);
        db::Database d = db::Database::open(path);
        return MuodostaLaskut(d, run(d));
    }
    QString question() const {
        for (const auto& p : prompts.shown())
            if (p.prompt.startsWith("Tälle ajalle")) return p.prompt;
        return {};
    }

    const QStringList everyMeterOnce = {"2:1", "3:1", "4:1", "5:1", "6:1", "7:1"};
    kx::test::TempFolder folder;
    QString path;
    QByteArray pristine;
    ui::ScriptedPrompts prompts;
};

}  // namespace

TEST_F(GenerationRerun, ARunKilledMidBatchAndRunAgainBillsEachMeterOnce) {
    ASSERT_TRUE(killedRun(true).killed);
    EXPECT_EQ(perMeter(), (QStringList{"2:1", "3:1"}));

    const GenerationOutcome again = rerun();
    EXPECT_EQ(again.invoices, 4);
    EXPECT_EQ(perMeter(), everyMeterOnce);
    // The question counts the two invoices made before the kill, the two
    // meters they billed and the four still without an invoice.
    EXPECT_EQ(question(),
              "Tälle ajalle on jo tehty 2 laskua. Varmista asia ennen kuin jatkat laskujen "
              "muodostusta. Muodostetuissa laskuissa näkyy sama merkintä kuin kohdassa "
              "'Laskutus ajalta'.\n\nLaskutettuja mittareita 2 kpl, laskuttamatta 4 kpl. Jo "
              "laskutetut mittarit ohitetaan.\n\nJatketaanko?");
    expectHeadersMatchRows();

    // A third run finds nothing left to bill.
    EXPECT_EQ(rerun().invoices, 0);
    EXPECT_EQ(perMeter(), everyMeterOnce);
}

TEST_F(GenerationRerun, KillsAtRandomPointsNeverBillAMeterTwice) {
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(killedRun(false).exitCode, 0);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    EXPECT_EQ(perMeter(), everyMeterOnce);
    for (const auto delay : kx::test::killDelays(span, 5)) {
        QFile::remove(path + "-journal");
        kx::test::writeFileBytes(path, pristine);
        killedRun(false, delay);
        expectHeadersMatchRows();
        rerun();
        EXPECT_EQ(perMeter(), everyMeterOnce) << "killed after " << delay.count() << " us";
        expectHeadersMatchRows();
    }
}
