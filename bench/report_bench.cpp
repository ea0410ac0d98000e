// The report engine's cost against reading the same rows: a list report
// with one group and Sum over a generated table (date, text, Currency) of
// 5,000 and of 50,000 rows. Prints run()'s time against a snapshot
// Recordset reading the same rows, at both sizes, and run()'s 50,000 /
// 5,000 ratio (linear growth: at most 11).

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/money.h"
#include "platform/report/report.h"

#include <benchmark/benchmark.h>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

using namespace kx::platform;
using namespace kx::platform::db;

namespace {

const char* const kDefinition = R"(kxreport 1
[data]
from = Viennit
sort = +{Viennit.Pvm}
[group 1]
by = {Viennit.Tili}
[detail]
field x=0 format="d.m.yyyy" : {Viennit.Pvm}
field x=30 : {Viennit.Selite}
field x=80 format="#,##0.00" : {Viennit.Summa}
[group-footer 1]
field x=0 : {Viennit.Tili}
field x=80 format="#,##0.00" : Sum({Viennit.Summa})
[report-footer]
field x=80 format="#,##0.00" : Sum({Viennit.Summa})
)";

struct Fixture {
    QTemporaryDir dir;
    std::map<int, QString> databases;  // rows -> file
    QString definition;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

QString database(int rows) {
    Fixture& f = fixture();
    if (f.databases.count(rows)) return f.databases[rows];
    const QString path = f.dir.filePath(QStringLiteral("viennit%1.mdb").arg(rows));
    Database db = Database::create(path);
    db.execute(QStringLiteral(
        "CREATE TABLE [Viennit] ([Pvm] DATETIME, [Tili] TEXT(10), [Selite] TEXT(40), "
        "[Summa] CURRENCY)"));
    Transaction tx;
    for (int i = 0; i < rows; ++i)
        db.execute(QStringLiteral("INSERT INTO [Viennit] VALUES (?, ?, ?, ?)"),
                   {Value(QDate(2024, 1, 1).addDays(i % 366)),
                    Value(QStringLiteral("%1").arg(1900 + i % 40)),
                    Value(QStringLiteral("Vienti %1").arg(i)),
                    Value(Money::fromCents(i % 100000 - 30000))});
    tx.commit();
    db.close();
    f.databases[rows] = path;
    return path;
}

void SnapshotRead(benchmark::State& state) {
    Database db = Database::open(database(int(state.range(0))));
    for (auto _ : state) {
        Recordset rs = db.openRecordset(
            QStringLiteral("SELECT [Pvm], [Tili], [Selite], [Summa] FROM [Viennit]"),
            RecordsetType::Snapshot);
        Money sum;
        for (; !rs.eof(); rs.moveNext()) {
            benchmark::DoNotOptimize(rs.value(0));
            benchmark::DoNotOptimize(rs.value(1));
            benchmark::DoNotOptimize(rs.value(2));
            sum += rs.value(3).toMoney();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void ReportRun(benchmark::State& state) {
    Database db = Database::open(database(int(state.range(0))));
    report::Report r = report::Report::open(fixture().definition);
    report::RunContext context;
    context.db = db;
    context.locale = QLocale(QLocale::Finnish, QLocale::Finland);
    for (auto _ : state) {
        auto doc = report::run(r, context);
        benchmark::DoNotOptimize(doc->rows().size());
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double time(const std::string& prefix) const {
        for (const auto& [name, t] : times)
            if (name.rfind(prefix, 0) == 0) return t;
        return 0.0;
    }
    std::map<std::string, double> times;
};

}  // namespace

BENCHMARK(SnapshotRead)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(ReportRun)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Fixture& f = fixture();
    f.definition = f.dir.filePath(QStringLiteral("LISTA.RPT"));
    QFile file(f.definition);
    if (!file.open(QIODevice::WriteOnly) || file.write(kDefinition) < 0) return 1;
    file.close();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* rows : {"5000", "50000"}) {
        const double run = reporter.time(std::string("ReportRun/") + rows);
        const double read = reporter.time(std::string("SnapshotRead/") + rows);
        std::printf(
            "report run at %s rows: %.1f ms against %.1f ms reading the snapshot (%.2f times)\n",
            rows, run, read, read > 0 ? run / read : 0.0);
    }
    const double small = reporter.time("ReportRun/5000");
    std::printf("report run 50,000 / 5,000 rows: %.2f (linear growth: 11 or less)\n",
                small > 0 ? reporter.time("ReportRun/50000") / small : 0.0);
    benchmark::Shutdown();
    return 0;
}
