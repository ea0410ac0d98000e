// The balance check on journals of 100,000 and 1,000,000 generated rows over
// 1,000 accounts: on a clean journal and with 1 % of the accounts' stored
// totals stale, each the median of a few runs in milliseconds, with the
// growth from the small journal to the large one (aim at most 11x) and the
// ratio to a raw "SELECT Tili, SUM([Vienti mk]) ... GROUP BY Tili" of the
// same run (aim at most 3x).

#include "bench_bookkeeping.h"
#include "bench_timing.h"
#include "bookkeeping/companies/balance_check.h"
#include "core/context.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace kx::platform;
namespace bk = kx::bookkeeping;

namespace {

using kx::bench::msSince;
using kx::bench::median;

constexpr int kAccounts = 1000;
constexpr int kRuns = 3;

struct Times {
    double clean = 0, stale = 0, raw = 0;
};

using kx::bench::finnishAccount;

Times run(int rows) {
    QTemporaryDir dir;
    const QString path = kx::bench::finnishCompany(
        dir, [rows](db::Database& db) { kx::bench::fillFinnishJournal(db, kAccounts, rows); });
    db::Database db = db::Database::open(path);
    ui::ScriptedPrompts prompts;
    bk::Saldotarkistus(db, true);  // the first run writes the totals
    std::vector<double> clean, stale, raw;
    for (int r = 0; r < kRuns; ++r) {
        auto start = std::chrono::steady_clock::now();
        bk::Saldotarkistus(db, true);
        clean.push_back(msSince(start));

        for (int a = r; a < kAccounts; a += 100)
            db.execute(QStringLiteral("UPDATE Tilit SET Saldo = Saldo + 1 WHERE Tilinumero = ?"),
                       {finnishAccount(a)});
        start = std::chrono::steady_clock::now();
        const bk::BalanceFindings f = bk::Saldotarkistus(db, true);
        stale.push_back(msSince(start));
        if (f.correctedAccounts < kAccounts / 100 - 1) std::fprintf(stderr, "nothing repaired\n");

        start = std::chrono::steady_clock::now();
        db::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT Tili, SUM([Vienti mk]) FROM Päiväkirja WHERE Tosite > 0 GROUP BY Tili"),
            db::RecordsetType::Snapshot);
        int n = 0;
        for (; !rs.eof(); rs.moveNext()) ++n;
        raw.push_back(msSince(start));
        if (n == 0) std::fprintf(stderr, "no sums\n");
    }
    return {median(clean), median(stale), median(raw)};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const Times small = run(100000);
    const Times large = run(1000000);
    std::printf("balance check, 1,000 accounts      10^5 rows    10^6 rows\n");
    std::printf("clean journal (ms)               %10.1f %12.1f\n", small.clean, large.clean);
    std::printf("1 %% stale totals (ms)            %10.1f %12.1f\n", small.stale, large.stale);
    std::printf("raw GROUP BY (ms)                %10.1f %12.1f\n", small.raw, large.raw);
    std::printf("growth 10^6 / 10^5: clean %.1fx, stale %.1fx (aim at most 11x)\n",
                large.clean / small.clean, large.stale / small.stale);
    std::printf("against the raw GROUP BY at 10^6: clean %.1fx, stale %.1fx (aim at most 3x)\n",
                large.clean / large.raw, large.stale / large.raw);
    return 0;
}
