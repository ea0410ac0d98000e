// Batch invoice generation at 1,000 and 10,000 customers with three billing
// rows each, on a file database: milliseconds per invoice and the growth
// from the small run to the large one (linear is 10; the aim is at most 11,
// and about a millisecond per invoice or less).

#include "invoicing/contracts/billing_grid.h"
#include "invoicing/contracts/contract_batch.h"
#include "bench_starter.h"
#include "platform/db/database.h"
#include "platform/db/schema_script.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

using namespace kx::platform;
using namespace kx::invoicing;

namespace {

double runBatch(int customers) {
    QTemporaryDir dir;
    db::Database db = db::Database::create(dir.filePath(QStringLiteral("bench.mdb")));
    kx::bench::runStarter(db, QStringLiteral("SOPIM"));
    {
        db::Transaction tx;
        for (int c = 1; c <= customers; ++c) {
            db.execute(QStringLiteral("INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (?, ?)"),
                       {c, QStringLiteral("Asiakas %1").arg(c)});
            for (int r = 1; r <= 3; ++r)
                db.execute(QStringLiteral(
                               "INSERT INTO Laskutusrivit (Asiakasnum, Rivi, Tuotekoodi, Nimike, "
                               "Yksikko, Maara, Yksikkohinta, Alvprosentti, Al_veroton, Alv, "
                               "Yhteensa) VALUES (?, ?, ?, 'Jäsenmaksu', 'kk', 1, 10, 25.5, "
                               "10, 2.55, 12.55)"),
                           {c, r, QStringLiteral("M%1").arg(r)});
        }
        tx.commit();
    }
    BatchRun run;
    for (const BillingGridRow& g :
         HaeAsiakkaat(db, {QStringLiteral("15.3.2026"), {}, {}, true}).rows)
        run.rows.append({g.numero, g.id, g.tuotekoodi, true});
    run.boxes.text = {QString(),
                      QStringLiteral("15.3.2026"),
                      QStringLiteral("14 pv netto"),
                      QStringLiteral("29.3.2026"),
                      QStringLiteral("Jäsenmaksut"),
                      QStringLiteral("Maaliskuu 2026"),
                      QStringLiteral("8")};
    ui::ScriptedPrompts prompts;  // the confirmation and the report take their defaults
    const auto start = std::chrono::steady_clock::now();
    const BatchOutcome out = MuodostaLaskut(db, run);
    const auto end = std::chrono::steady_clock::now();
    if (!out.completed || out.invoices != customers) {
        std::fprintf(stderr, "the batch of %d customers did not complete (%d invoices)\n",
                     customers, out.invoices);
        std::exit(1);
    }
    db.close();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double small = runBatch(1000);
    const double large = runBatch(10000);
    std::printf("MuodostaLaskut, 1,000 customers x 3 rows:  %8.1f ms, %.3f ms per invoice\n", small,
                small / 1000);
    std::printf("MuodostaLaskut, 10,000 customers x 3 rows: %8.1f ms, %.3f ms per invoice\n", large,
                large / 10000);
    std::printf("10,000 / 1,000 ratio: %.2f (linear 10, at most 11)\n", large / small);
    return 0;
}
