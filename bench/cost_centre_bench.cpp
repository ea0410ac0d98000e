// The cost-centre spread of pay rows: JaaKustannuspaikoille over 10^5 and
// 10^6 pay rows with 20 cost centres, a quarter of the rows coded "91" to
// "94" (each spread over all 20), so that every pay row makes 5.75 work
// rows on average. Prints milliseconds, the growth from the small run to
// the large one (target: at most 11 times for ten times the rows) and two
// ratios: to a raw read of the same join on the same file, and to the raw
// work the spread needs at the least, that read and a prepared insert of
// each work row in one transaction (into an empty table of the same shape
// beside the work table), with the engine's own calls; and, as the floor of
// any spread that stores its rows, the engine's own INSERT ... SELECT of the
// same rows against the join read. The small mode
// spreads 200 and 600 pay rows; it fails only when rows are not written, and
// in full mode a missed growth target is the exit status.

#include "bench_mode.h"
#include "bench_raw.h"
#include "bench_starter.h"
#include "payroll/report_sums.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"

#include <sqlite3.h>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace kx::platform;

namespace {

using Clock = std::chrono::steady_clock;

double millis(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

struct Company {
    QTemporaryDir dir;
    QString path;
    db::Database db;
    explicit Company(int rows) {
        path = dir.filePath(QStringLiteral("bench.mdb"));
        db = db::Database::create(path);
        kx::bench::runStarter(db, QStringLiteral("PALKA"));
        db::Transaction tx;
        for (int k = 1; k <= 20; ++k)
            db.execute(
                QStringLiteral("INSERT INTO Kustannuspaikat (KpNro, KpNimi, JakoOsuus91, "
                               "JakoOsuus92, JakoOsuus93, JakoOsuus94) VALUES (?, ?, ?, ?, ?, ?)"),
                {QString::number(100 + k), QStringLiteral("Paikka %1").arg(k), k, 1, 21 - k,
                 k % 3});
        const int rowsPerPay = 10;
        for (int p = 1; p <= rows / rowsPerPay; ++p)
            db.execute(QStringLiteral(
                           "INSERT INTO Palkat (PalkkaId, HenkiloId, Maksupv) VALUES (?, 1, ?)"),
                       {p, QDate(2025, 1, 1).addDays(p % 365)});
        for (int r = 0; r < rows; ++r) {
            const QString kp =
                r % 4 == 0 ? QString::number(91 + (r / 4) % 4) : QString::number(101 + r % 20);
            db.execute(
                QStringLiteral("INSERT INTO Erittely (RiviNro, PalkkaId, PalkkalajiId, Selitys, "
                               "Tili, Kp, Mk) VALUES (?, ?, 1, 'Rivi', '5000', ?, ?)"),
                {r % rowsPerPay + 1, r / rowsPerPay + 1, kp, Money::fromCents(10000 + r % 997)});
        }
        tx.commit();
    }
};

double rawJoinMillis(const QString& path) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    kx::bench::likeTheDataLayer(raw);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw,
                       "SELECT Erittely.PalkkaId, Erittely.PalkkalajiId, Erittely.Selitys, "
                       "Erittely.Mk, Erittely.Tili, Erittely.Kp FROM Erittely, Palkat "
                       "WHERE Erittely.PalkkaId = Palkat.PalkkaId",
                       -1, &st, nullptr);
    const auto start = Clock::now();
    long long sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        sum += sqlite3_column_int64(st, 0);
        sqlite3_column_text(st, 2);
        sqlite3_column_text(st, 5);
    }
    const double ms = millis(start);
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return sum > 0 ? ms : ms;
}

// A raw connection of the company file with an empty table RawWork of the
// work table's shape beside the work table, dropped again at the end.
struct RawWork {
    sqlite3* raw;
    explicit RawWork(const QString& path)
        : raw(kx::bench::openRawForWriting(path.toUtf8().constData())) {
        kx::bench::mustSucceed(raw, sqlite3_exec(raw,
                                                 "CREATE TABLE RawWork AS SELECT * FROM "
                                                 "KpErittely WHERE 0",
                                                 nullptr, nullptr, nullptr));
    }
    ~RawWork() {
        kx::bench::mustSucceed(raw,
                               sqlite3_exec(raw, "DROP TABLE RawWork", nullptr, nullptr, nullptr));
        sqlite3_close(raw);
    }
    RawWork(const RawWork&) = delete;
    RawWork& operator=(const RawWork&) = delete;
};

// The raw work of the spread: the join read once, every work row inserted
// with a prepared statement, all in one transaction; the parts are the
// row's amount times the share, as computed.
double rawSpreadMillis(const QString& path) {
    RawWork work(path);
    sqlite3* raw = work.raw;
    const auto must = [raw](int rc) { kx::bench::mustSucceed(raw, rc); };
    const auto start = Clock::now();
    must(sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    struct Centre {
        std::string code;
        double share[4];
    };
    std::vector<Centre> centres;
    double totals[4] = {};
    sqlite3_stmt* st = nullptr;
    must(sqlite3_prepare_v2(raw,
                            "SELECT KpNro, JakoOsuus91, JakoOsuus92, JakoOsuus93, JakoOsuus94 "
                            "FROM Kustannuspaikat",
                            -1, &st, nullptr));
    while (sqlite3_step(st) == SQLITE_ROW) {
        Centre c{reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), {}};
        for (int k = 0; k < 4; ++k) totals[k] += c.share[k] = sqlite3_column_double(st, k + 1);
        centres.push_back(c);
    }
    sqlite3_finalize(st);
    for (Centre& c : centres)
        for (int k = 0; k < 4; ++k)
            if (totals[k] > 0) c.share[k] /= totals[k];
    sqlite3_stmt* insert = nullptr;
    must(sqlite3_prepare_v2(raw,
                            "INSERT INTO RawWork (PalkkaId, PalkkalajiId, Selitys, Tili, "
                            "Kustpaikka, Mk) VALUES (?, ?, ?, ?, ?, ?)",
                            -1, &insert, nullptr));
    must(sqlite3_prepare_v2(raw,
                            "SELECT Erittely.PalkkaId, Erittely.PalkkalajiId, Erittely.Selitys, "
                            "Erittely.Mk, Erittely.Tili, Erittely.Kp FROM Erittely, Palkat "
                            "WHERE Erittely.PalkkaId = Palkat.PalkkaId",
                            -1, &st, nullptr));
    const auto write = [&](const char* kp, int kpBytes, double mk) {
        sqlite3_bind_int64(insert, 1, sqlite3_column_int64(st, 0));
        sqlite3_bind_int64(insert, 2, sqlite3_column_int64(st, 1));
        sqlite3_bind_text(insert, 3, reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                          sqlite3_column_bytes(st, 2), SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, reinterpret_cast<const char*>(sqlite3_column_text(st, 4)),
                          sqlite3_column_bytes(st, 4), SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, kp, kpBytes, SQLITE_STATIC);
        sqlite3_bind_double(insert, 6, mk);
        must(sqlite3_step(insert));
        sqlite3_reset(insert);
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        const double mk = sqlite3_column_double(st, 3);
        if (mk == 0) continue;
        const char* kp = reinterpret_cast<const char*>(sqlite3_column_text(st, 5));
        const int kpBytes = sqlite3_column_bytes(st, 5);
        if (kpBytes == 2 && kp[0] == '9' && kp[1] >= '1' && kp[1] <= '4') {
            const int column = kp[1] - '1';
            for (const Centre& c : centres)
                write(c.code.data(), int(c.code.size()), mk * c.share[column]);
        } else {
            write(kp, kpBytes, mk);
        }
    }
    sqlite3_finalize(st);
    sqlite3_finalize(insert);
    must(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr));
    const double ms = millis(start);
    return ms;
}

// The least the engine itself needs to write the same work rows: one
// INSERT ... SELECT of the spread, computed inside the engine without a row
// coming out of it (the parts unrounded), in one transaction. No program that
// stores a row per pay row and cost centre gets below it.
double rawInEngineMillis(const QString& path) {
    RawWork work(path);
    sqlite3* raw = work.raw;
    const auto must = [raw](int rc) { kx::bench::mustSucceed(raw, rc); };
    const auto start = Clock::now();
    must(sqlite3_exec(
        raw,
        "BEGIN IMMEDIATE; "
        "INSERT INTO RawWork (PalkkaId, PalkkalajiId, Selitys, Tili, Kustpaikka, Mk) "
        "SELECT e.PalkkaId, e.PalkkalajiId, e.Selitys, e.Tili, e.Kp, e.Mk FROM Erittely e, Palkat "
        "p WHERE e.PalkkaId = p.PalkkaId AND e.Mk <> 0 AND e.Kp NOT IN ('91', '92', '93', '94') "
        "UNION ALL "
        "SELECT e.PalkkaId, e.PalkkalajiId, e.Selitys, e.Tili, k.KpNro, e.Mk * CASE e.Kp "
        "WHEN '91' THEN k.JakoOsuus91 / t.s1 WHEN '92' THEN k.JakoOsuus92 / t.s2 "
        "WHEN '93' THEN k.JakoOsuus93 / t.s3 ELSE k.JakoOsuus94 / t.s4 END "
        "FROM Erittely e, Palkat p, Kustannuspaikat k, (SELECT Sum(JakoOsuus91) AS s1, "
        "Sum(JakoOsuus92) AS s2, Sum(JakoOsuus93) AS s3, Sum(JakoOsuus94) AS s4 FROM "
        "Kustannuspaikat) t WHERE e.PalkkaId = p.PalkkaId AND e.Mk <> 0 AND e.Kp IN ('91', '92', "
        "'93', '94'); "
        "COMMIT",
        nullptr, nullptr, nullptr));
    const double ms = millis(start);
    return ms;
}

double spread(int rows) {
    Company c(rows);
    const auto start = Clock::now();
    kx::payroll::JaaKustannuspaikoille(c.db, {});
    const double ms = millis(start);
    // Every pay row makes at least one cost centre's row.
    db::Recordset written =
        c.db.openRecordset(QStringLiteral("SELECT COUNT(*) FROM KpErittely WHERE PalkkaId <> -1"),
                           db::RecordsetType::Snapshot);
    if (written.value(0).toInt() < rows)
        kx::bench::fail("%d pay rows spread into %lld rows", rows,
                        static_cast<long long>(written.value(0).toInt()));
    written.close();
    const double raw = rawJoinMillis(c.path);
    const double rawWork = rawSpreadMillis(c.path);
    const double inEngine = rawInEngineMillis(c.path);
    std::printf(
        "JaaKustannuspaikoille, %8d pay rows: %10.0f ms; raw join read %8.0f ms; ratio %.1f; raw "
        "read and inserts %8.0f ms; ratio %.1f\n",
        rows, ms, raw, ms / raw, rawWork, ms / rawWork);
    std::printf(
        "  the engine's own INSERT ... SELECT of the same work rows: %8.0f ms, %.1f times the raw "
        "join read (the least any spread that stores them can take)\n",
        inEngine, inEngine / raw);
    return ms;
}

}  // namespace

int main() {
    const int smallRows = kx::bench::sized(100000, 200);
    const int largeRows = kx::bench::sized(1000000, 600);
    const double small = spread(smallRows);
    const double large = spread(largeRows);
    std::printf("growth from %s to %s pay rows: %.1fx (target at most %gx)\n",
                kx::bench::grouped(smallRows).c_str(), kx::bench::grouped(largeRows).c_str(),
                large / small, 1.1 * largeRows / smallRows);
    return kx::bench::smallMode() || large / small <= 1.1 * largeRows / smallRows ? 0 : 1;
}
