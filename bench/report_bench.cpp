// The report engine's cost against reading the same rows: a list report
// with one group and Sum over a generated table (date, text, Currency) of
// 5,000 and of 50,000 rows. Prints run()'s time against a snapshot
// Recordset reading the same rows, at both sizes, the time per page of the
// list laid out and written to PDF, and the 50,000 / 5,000 ratio of the
// whole run (linear growth: at most 11). Then a one-page invoice form to
// PDF: the median of 100 runs (aim: under 10 ms).

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/money.h"
#include "platform/report/report.h"

#include <benchmark/benchmark.h>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <vector>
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
[page-header]
height = 8
field x=0 w=80 h=5 : 'Viennit'
field x=150 w=35 h=5 align=right : 'Sivu ' & PageNumber & ' (' & TotalPageCount & ')'
[detail]
height = 4.5
field x=0 w=25 format="d.m.yyyy" : {Viennit.Pvm}
field x=30 w=50 : {Viennit.Selite}
field x=80 w=30 align=right format="#,##0.00" : {Viennit.Summa}
[group-footer 1]
height = 6
field x=0 w=25 : {Viennit.Tili}
field x=80 w=30 align=right format="#,##0.00" : Sum({Viennit.Summa})
[report-footer]
height = 6
field x=80 w=30 align=right format="#,##0.00" : Sum({Viennit.Summa})
)";

// One invoice: header, ten rows, the total and the giro with its barcode.
const char* const kInvoice = R"(kxreport 1
[report]
title = Lasku
margins = 10 10 0 15
[formulas]
Koodi = '421123456000007850001000000000000000000000001232241231'
[page-header]
height = 40
text x=110 w=40 h=7 font=bold,14 : LASKU
field x=150 w=35 h=5 align=right : 'Sivu ' & PageNumber & ' (' & TotalPageCount & ')'
text x=0 y=20 w=90 h=16 : Testi Oy
[detail]
height = 60
text x=0 y=0 w=80 h=5 : Tuote 1
text x=0 y=5 w=80 h=5 : Tuote 2
text x=0 y=10 w=80 h=5 : Tuote 3
text x=0 y=15 w=80 h=5 : Tuote 4
text x=0 y=20 w=80 h=5 : Tuote 5
text x=0 y=25 w=80 h=5 : Tuote 6
text x=0 y=30 w=80 h=5 : Tuote 7
text x=0 y=35 w=80 h=5 : Tuote 8
text x=0 y=40 w=80 h=5 : Tuote 9
text x=0 y=45 w=80 h=5 : Tuote 10
field x=150 y=50 w=30 h=5 align=right font=bold format="#,##0.00" : 100
[report-footer]
height = 101.6
at-bottom
line x=0 y=0 w=185
text x=2 y=2 w=20 h=7 font=6 : Saajan tilinumero Mottagarens kontonummer
box x=0 y=10 w=185 h=60 weight=0.3
barcode x=20 y=84 w=110 h=13 symbology=fi-bank : {@Koodi}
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

// The list laid out and written to PDF; pages are counted for ms per page.
void ReportToPdf(benchmark::State& state) {
    Database db = Database::open(database(int(state.range(0))));
    report::Report r = report::Report::open(fixture().definition);
    report::RunContext context;
    context.db = db;
    context.locale = QLocale(QLocale::Finnish, QLocale::Finland);
    const QString file = fixture().dir.filePath(QStringLiteral("lista.pdf"));
    int pages = 0;
    for (auto _ : state) {
        auto doc = report::run(r, context);
        report::writePdf(*doc, file);
        pages = doc->pageCount();
    }
    state.counters["pages"] = pages;
}

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
            for (const auto& [name, c] : r.counters) counters[r.benchmark_name()][name] = c.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double counter(const std::string& prefix, const char* name) const {
        for (const auto& [n, c] : counters)
            if (n.rfind(prefix, 0) == 0) return c.count(name) ? c.at(name) : 0.0;
        return 0.0;
    }
    std::map<std::string, std::map<std::string, double>> counters;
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
BENCHMARK(ReportToPdf)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The median of 100 runs of the one-page invoice form to PDF, in ms.
double invoiceFormMedian() {
    Fixture& f = fixture();
    const QString definition = f.dir.filePath(QStringLiteral("LASKU.RPT"));
    QFile file(definition);
    if (!file.open(QIODevice::WriteOnly) || file.write(kInvoice) < 0) return -1;
    file.close();
    report::Report r = report::Report::open(definition);
    report::RunContext context;
    context.locale = QLocale(QLocale::Finnish, QLocale::Finland);
    const QString pdf = f.dir.filePath(QStringLiteral("lasku.pdf"));
    std::vector<double> ms;
    for (int i = 0; i < 100; ++i) {
        QElapsedTimer t;
        t.start();
        report::writePdf(*report::run(r, context), pdf);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return (ms[49] + ms[50]) / 2;
}

int main(int argc, char** argv) {
    // Text is measured with the platform's fonts, which need the GUI side.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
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
    for (const char* rows : {"5000", "50000"}) {
        const std::string name = std::string("ReportToPdf/") + rows;
        const double pages = reporter.counter(name, "pages");
        std::printf("list of %s rows to PDF: %.0f pages, %.2f ms per page\n", rows, pages,
                    pages > 0 ? reporter.time(name) / pages : 0.0);
    }
    const double small = reporter.time("ReportToPdf/5000");
    std::printf("list to PDF 50,000 / 5,000 rows: %.2f (linear growth: 11 or less)\n",
                small > 0 ? reporter.time("ReportToPdf/50000") / small : 0.0);
    std::printf("one-page invoice form to PDF: median %.2f ms over 100 runs (aim: under 10)\n",
                invoiceFormMedian());
    benchmark::Shutdown();
    return 0;
}
