// The data layer's own cost, measured against the raw SQLite API doing the
// same work in the same run:
//   - reading every row of a large table through a snapshot Recordset and
//     summing its CURRENCY column as Money (target: at most 1.5 times raw);
//   - adding the same number of rows in one transaction through
//     AddNew/Update (target: at most 2 times raw prepared inserts);
//   - translating one typical statement of a batch from Jet SQL, its
//     expressions typed from the catalogue (reported in microseconds).
// KX_BENCH_ROWS sets the row count (1,000,000 by default).

#include "platform/db/database.h"
#include "platform/db/jet_dialect.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_dialect.h"
#include "platform/db/workspace.h"
#include "platform/money.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QDate>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace kx::platform;
using namespace kx::platform::db;

namespace {

const char* const kTableDdl =
    "CREATE TABLE [%1] ([ID] COUNTER PRIMARY KEY, [Nimi] TEXT(40), [Pvm] DATETIME, [Summa] "
    "CURRENCY, [Maara] LONG)";

struct Data {
    QTemporaryDir dir;
    QString readPath, writePath;
    int rows = 0;
    std::vector<QString> names;
    std::vector<QDate> dates;
    std::vector<Money> sums;
    std::vector<int> counts;
    Money total;
};

Data& data() {
    static Data d;
    return d;
}

sqlite3* openRaw(const QString& path) {
    sqlite3* db = nullptr;
    // The flags the data layer opens its connections with, so that only the
    // layer's own work differs.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    return db;
}

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

int dateText(const QDate& d, char* out) {
    return std::snprintf(out, 16, "%04d-%02d-%02d", d.year(), d.month(), d.day());
}

// The raw insert of the rows, also used to fill the table that is read.
void rawInsert(sqlite3* db, const char* table) {
    const Data& d = data();
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* s = nullptr;
    const std::string sql = std::string("INSERT INTO \"") + table +
                            "\" (\"Nimi\", \"Pvm\", \"Summa\", \"Maara\") VALUES (?, ?, ?, ?)";
    check(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), db);
    char date[16];
    for (int i = 0; i < d.rows; ++i) {
        const QString& name = d.names[size_t(i)];
        sqlite3_bind_text16(s, 1, name.utf16(), int(name.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, date, dateText(d.dates[size_t(i)], date), SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 3, d.sums[size_t(i)].toDouble());
        sqlite3_bind_int(s, 4, d.counts[size_t(i)]);
        check(sqlite3_step(s), db);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

void prepareData() {
    Data& d = data();
    const QByteArray env = qgetenv("KX_BENCH_ROWS");
    d.rows = env.isEmpty() ? 1000000 : env.toInt();
    for (int i = 0; i < d.rows; ++i) {
        d.names.push_back(QStringLiteral("Asiakas %1 Oy").arg(i));
        d.dates.push_back(QDate(2020, 1, 1).addDays(i % 1500));
        d.sums.push_back(Money::fromCents((i * 7919LL) % 1000000 - 300000));
        d.counts.push_back(i % 1000);
        d.total += d.sums.back();
    }
    d.readPath = d.dir.filePath("luku.mdb");
    d.writePath = d.dir.filePath("kirjoitus.mdb");
    for (const QString& path : {d.readPath, d.writePath}) {
        Database db = Database::create(path);
        db.execute(QString::fromLatin1(kTableDdl).arg("Rivit"));
        db.close();
    }
    sqlite3* raw = openRaw(d.readPath);
    installJetFunctions(raw);
    rawInsert(raw, "Rivit");
    sqlite3_close_v2(raw);
}

void fail(benchmark::State& state, const char* what) { state.SkipWithError(what); }

void SnapshotRead(benchmark::State& state) {
    const Data& d = data();
    Database db = Database::open(d.readPath);
    const QString summa = QStringLiteral("Summa");
    for (auto _ : state) {
        Recordset rs = db.openRecordset("SELECT * FROM [Rivit]", RecordsetType::Snapshot);
        Money sum;
        for (; !rs.eof(); rs.moveNext()) sum += rs.value(summa).toMoney();
        if (sum != d.total) fail(state, "wrong sum");
        benchmark::DoNotOptimize(sum);
    }
}

void RawRead(benchmark::State& state) {
    const Data& d = data();
    sqlite3* db = openRaw(d.readPath);
    installJetFunctions(db);
    const QByteArray sql = translateJet("SELECT * FROM [Rivit]", Dialect::SQLite).toUtf8();
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr), db);
        Money sum;
        while (sqlite3_step(s) == SQLITE_ROW) sum += Money::fromReal(sqlite3_column_double(s, 3));
        sqlite3_finalize(s);
        if (sum != d.total) fail(state, "wrong sum");
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close_v2(db);
}

// A fresh empty table for each pass, outside the timing.
void freshTable(Database& db, const char* table) {
    db.execute(QStringLiteral("DROP TABLE [%1]").arg(table));
    db.execute(QString::fromLatin1(kTableDdl).arg(table));
}

void AddNewInsert(benchmark::State& state) {
    const Data& d = data();
    Database db = Database::open(d.writePath);
    db.execute(QString::fromLatin1(kTableDdl).arg("Uudet"));
    const QString nimi = QStringLiteral("Nimi"), pvm = QStringLiteral("Pvm"),
                  summa = QStringLiteral("Summa"), maara = QStringLiteral("Maara");
    for (auto _ : state) {
        Transaction tx;
        Recordset rs = db.openRecordset("Uudet");
        for (int i = 0; i < d.rows; ++i) {
            rs.addNew();
            rs.setValue(nimi, d.names[size_t(i)]);
            rs.setValue(pvm, d.dates[size_t(i)]);
            rs.setValue(summa, d.sums[size_t(i)]);
            rs.setValue(maara, d.counts[size_t(i)]);
            rs.update();
        }
        rs.close();
        tx.commit();
        state.PauseTiming();
        if (db.openRecordset("SELECT COUNT(*) FROM [Uudet]").value(0).toInt() != d.rows)
            fail(state, "rows lost");
        freshTable(db, "Uudet");
        state.ResumeTiming();
    }
}

void RawInsert(benchmark::State& state) {
    const Data& d = data();
    sqlite3* db = openRaw(d.writePath);
    installJetFunctions(db);
    check(
        sqlite3_exec(
            db, translateJet(QString::fromLatin1(kTableDdl).arg("Raaka"), Dialect::SQLite).toUtf8(),
            nullptr, nullptr, nullptr),
        db);
    for (auto _ : state) {
        rawInsert(db, "Raaka");
        state.PauseTiming();
        check(sqlite3_exec(db, "DROP TABLE \"Raaka\"", nullptr, nullptr, nullptr), db);
        check(
            sqlite3_exec(
                db,
                translateJet(QString::fromLatin1(kTableDdl).arg("Raaka"), Dialect::SQLite).toUtf8(),
                nullptr, nullptr, nullptr),
            db);
        state.ResumeTiming();
    }
    sqlite3_close_v2(db);
}

// The catalogue's types of the columns the statement names, as the data
// layer's connection keeps them after the first look-up.
class BenchSchema : public jet::Schema {
  public:
    std::optional<FieldType> columnType(const QString& table,
                                        const QString& column) const override {
        static const std::map<QString, FieldType> laskut = {
            {"laskunro", FieldType::Long},  {"pvm", FieldType::Date},
            {"erapv", FieldType::Date},     {"nimi", FieldType::Text},
            {"hinta", FieldType::Currency}, {"maara", FieldType::Long},
            {"summa", FieldType::Currency}};
        if (table.compare(u"Laskut", Qt::CaseInsensitive) != 0) return std::nullopt;
        const auto it = laskut.find(column.toLower());
        if (it == laskut.end()) return std::nullopt;
        return it->second;
    }
};

// Every statement of a batch goes through the translator (a connection
// remembers texts it has seen, but a batch's texts often differ by their
// literals).
void Translate(benchmark::State& state) {
    const BenchSchema schema;
    const QString statement = QStringLiteral(
        "UPDATE Laskut SET Erapv = Pvm + 14, Summa = Hinta * Maara, Nimi = Nimi & ' ' & "
        "Format(Pvm, 'dd.mm.yyyy') WHERE Laskunro = 1042 AND [Erapv] < #12/31/2024# AND Nimi "
        "LIKE 'A*'");
    for (auto _ : state)
        benchmark::DoNotOptimize(translateJet(statement, Dialect::SQLite, &schema));
}

// Keeps each benchmark's time per pass so the ratios can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double ratio(const std::string& ours, const std::string& raw) const {
        const auto a = find(ours), b = find(raw);
        return b > 0 ? a / b : 0.0;
    }
    double find(const std::string& prefix) const {
        for (const auto& [name, t] : times)
            if (name.rfind(prefix, 0) == 0) return t;
        return 0.0;
    }
    std::map<std::string, double> times;
};

}  // namespace

BENCHMARK(RawRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(SnapshotRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(RawInsert)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(AddNewInsert)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(Translate)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    prepareData();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("rows: %d\n", data().rows);
    std::printf("snapshot read ratio: %.2f (target 1.50 or less)\n",
                reporter.ratio("SnapshotRead", "RawRead"));
    std::printf("addnew insert ratio: %.2f (target 2.00 or less)\n",
                reporter.ratio("AddNewInsert", "RawInsert"));
    std::printf("translate one statement: %.1f us\n", reporter.find("Translate"));
    benchmark::Shutdown();
    return 0;
}
