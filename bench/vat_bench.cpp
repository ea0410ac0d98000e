// The VAT return and the EU sales summary at size, on file databases:
// - the figures of one month (May) from a journal of 10^6 rows over a year,
//   indexed on its date, against a raw grouped SUM of the same rows through
//   the engine in the same run (the aim: at most 1.5 times as long);
// - the EU sales summary of a month of 10^4 and of 10^5 invoices, and the
//   growth between them (linear is 10; the aim is at most 11).
// Each time is the median of five runs. The small mode takes the month from
// 1,200 journal rows and summarises 100 and 300 invoices of 100 customers,
// two runs each.

#include "bench_mode.h"
#include "bench_raw.h"
#include "bench_starter.h"
#include "bench_timing.h"
#include "filings/vat/eu_summary.h"
#include "filings/vat/vat_return.h"
#include "platform/db/database.h"
#include "platform/db/jet_text.h"
#include "platform/ui/prompt.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace kx::platform;
using kx::bench::median;
using kx::bench::msSince;

namespace {

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        kx::bench::fail("sqlite: %s", sqlite3_errmsg(db));
}

const int kRuns = kx::bench::sized(5, 2);
const int kJournalRows = kx::bench::sized(1000000, 1200);
const int kCustomers = kx::bench::sized(1000, 100);

sqlite3* openRaw(const QString& path) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr),
          db);
    kx::bench::likeTheDataLayer(db);
    // The text columns compare as the data layer compares them, so the raw
    // sum does the same work on the same rows.
    check(sqlite3_create_collation(db, "JETTEXT", SQLITE_UTF8, nullptr,
                                   [](void*, int al, const void* a, int bl, const void* b) {
                                       return db::jet::compareText(static_cast<const char*>(a), al,
                                                                   static_cast<const char*>(b), bl);
                                   }),
          db);
    return db;
}

// The rows go in through the engine at once: the data layer's inserts are
// measured by their own benchmark.
void fill(const QString& path, const char* sql) {
    sqlite3* raw = openRaw(path);
    check(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), raw);
    sqlite3_close(raw);
}

double rawGroupedSum(const QString& path) {
    sqlite3* raw = openRaw(path);
    sqlite3_stmt* s = nullptr;
    check(
        sqlite3_prepare_v2(
            raw,
            "SELECT P.\"Tyvikoodi\", T.\"Tilikoodi\", SUM(P.\"Vienti mk\") FROM \"Päiväkirja\" P "
            "JOIN \"Tilit\" T ON P.\"Tili\" = T.\"Tilinumero\" WHERE P.\"Päiväys\" >= '2024-05-01' "
            "AND P.\"Päiväys\" < '2024-06-01' AND ((P.\"Tyvikoodi\" > '300' AND P.\"Tyvikoodi\" < "
            "'400') OR substr(T.\"Tilikoodi\", 1, 3) IN ('309', '310', '311', '312', '313', '314', "
            "'319', '320', '331', '332', '333')) GROUP BY P.\"Tyvikoodi\", T.\"Tilikoodi\"",
            -1, &s, nullptr),
        raw);
    const auto start = std::chrono::steady_clock::now();
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) ++rows;
    const double ms = msSince(start);
    sqlite3_finalize(s);
    sqlite3_close(raw);
    if (rows == 0) kx::bench::fail("the raw sum found no rows");
    return ms;
}

struct Figures {
    double ours = 0, raw = 0;
};

Figures vatReturn() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KP012024.mdb"));
    {
        db::Database db = db::Database::create(path);
        kx::bench::runStarter(db, QStringLiteral("KIRJA"));
        db.execute(
            QStringLiteral("INSERT INTO Tilit (Tilinumero, Tilikoodi) VALUES ('2939', Null), "
                           "('2940', Null), ('3360', '311'), ('3000', Null), ('4000', '313')"));
    }
    const QByteArray journal =
        QStringLiteral(
            "INSERT INTO \"Päiväkirja\" (\"Tosite\", \"Päiväys\", \"Tili\", \"Tyvikoodi\", "
            "\"Vienti mk\") "
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
            .arg(kJournalRows - 1)
            .toUtf8() +
         "SELECT i, date('2024-01-01', '+' || (i % 366) || ' days'), "
         "CASE i % 5 WHEN 0 THEN '2939' WHEN 1 THEN '2940' WHEN 2 THEN '3360' WHEN 3 THEN '3000' "
         "ELSE '4000' END, CASE i % 5 WHEN 0 THEN '301' WHEN 1 THEN '307' ELSE NULL END, "
        "((i % 1000) - 500) / 4.0 FROM n";
    fill(path, journal.constData());
    db::Database db = db::Database::open(path);
    kx::filings::vat::VatReturnRequest request;
    request.period = 4;
    request.year = QStringLiteral("2024");
    request.businessId = QStringLiteral("7654321-0");
    request.producerId = QStringLiteral("2345678-0");  // field 014 of the record
    request.clock = QDateTime(QDate(2024, 6, 12), QTime(9, 0));
    std::vector<double> ours, raw;
    for (int run = 0; run < kRuns; ++run) {
        auto start = std::chrono::steady_clock::now();
        const auto r = kx::filings::vat::HaeAlvTiedotKirjanpidosta(db, request);
        ours.push_back(msSince(start));
        if (!r.complete()) kx::bench::fail("no return: %s", qPrintable(r.refusal));
        raw.push_back(rawGroupedSum(path));
    }
    return {median(ours), median(raw)};
}

double euSummary(int invoices) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Laskut001.mdb"));
    {
        db::Database db = db::Database::create(path);
        kx::bench::runStarter(db, QStringLiteral("LASKU"));
        db.execute(
            QStringLiteral("INSERT INTO Yhtio (Nimi, YTunnus) VALUES ('Myynti Oy', '7654321-0')"));
    }
    const QByteArray sql =
        QStringLiteral(
            "INSERT INTO \"Asiakk\" (\"Asiakasnum\", \"Nimi\", \"YTunnus\") "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
            "SELECT i, 'Asiakas ' || i, CASE i % 4 WHEN 0 THEN 'DE' WHEN 1 THEN 'SE' WHEN 2 THEN "
            "'FR' "
            "ELSE 'NO' END || (100000000 + i) FROM n;"
            "INSERT INTO \"Laskut\" (\"Laskunro\", \"As_nro\", \"Paivays\", \"Laskutyyppi\", "
            "\"ALV_netto\") "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "SELECT i, 1 + i % %2, date('2026-05-01', '+' || (i % 31) || ' days'), "
            "CASE i % 3 WHEN 0 THEN 'EU-TAVARA' WHEN 1 THEN 'eu-palvelu' ELSE 'EU-KOLMIKANTA' END, "
            "(i % 500) + 0.5 FROM n;")
            .arg(invoices)
            .arg(kCustomers)
            .toUtf8();
    fill(path, sql.constData());
    db::Database db = db::Database::open(path);
    kx::filings::vat::EuSummaryRequest request;
    request.month = QStringLiteral("5");
    request.year = QStringLiteral("2026");
    request.fileName = dir.filePath(QStringLiteral("alv.txt"));
    request.producerId = QStringLiteral("2345678-0");  // field 014 of every record
    request.clock = QDateTime(QDate(2026, 6, 12), QTime(9, 0));
    request.memberStates = kx::filings::vat::readMemberStates(
        QStringLiteral(KX_BENCH_SCHEMA_DIR) + QStringLiteral("/../vat/eu_member_states.txt"));
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const auto s = kx::filings::vat::MuodostaYhteenvetoilmoitus(db, request);
        times.push_back(msSince(start));
        if (!s.complete) kx::bench::fail("no summary: %s", qPrintable(s.refusal));
    }
    return median(times);
}

}  // namespace

int main(int argc, char** argv) {
    using kx::bench::grouped;
    QCoreApplication app(argc, argv);
    ui::ScriptedPrompts prompts;
    const Figures f = vatReturn();
    std::printf(
        "VAT return of May from %s journal rows: %.1f ms, raw grouped SUM %.1f ms, "
        "%.2fx (aim: at most 1.5x)\n",
        grouped(kJournalRows).c_str(), f.ours, f.raw, f.ours / f.raw);
    const int smallCount = kx::bench::sized(10000, 100);
    const int largeCount = kx::bench::sized(100000, 300);
    const double small = euSummary(smallCount);
    const double large = euSummary(largeCount);
    std::printf(
        "EU sales summary of %s invoices: %.1f ms, of %s: %.1f ms, growth %.2fx "
        "(aim: at most %gx)\n",
        grouped(smallCount).c_str(), small, grouped(largeCount).c_str(), large, large / small,
        1.1 * largeCount / smallCount);
    return 0;
}
