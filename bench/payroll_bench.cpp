// The pay calculation's cost: computePay for an employee with 10 and with
// 1,000 stored pays in the year (each pay stored in a transaction of its
// own, as "laske" stores it), and batches of 1,000 and 10,000 new pays over
// 100 employees computed as the batch calculation of imported pays computes
// them, in one transaction (each classified, withheld, contributed and
// stored). Prints microseconds per pay, the growth from the small batch to
// the large one (target: at most 11 times for ten times the pays) and two
// ratios: to a raw indexed SELECT SUM(Verollinen) ... WHERE HenkiloId = ? on
// the same file, and to the raw work a batch's pay needs at the least, done
// with the engine's own prepared statements in one transaction on a company
// of the same size: the employee's row, the tax period's sums and the
// insert of the pay with its results (the company's rates and the pay types
// read once). The small mode recalculates a pay 3 times with 10 and 100 pays
// in the year and runs batches of 10 and 30 pays; it fails only when pays
// are not stored, and in full mode a missed growth target is the exit status.

#include "bench_mode.h"
#include "bench_payroll.h"
#include "bench_raw.h"
#include "bench_starter.h"
#include "payroll/compute_pay.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_script.h"
#include "platform/db/workspace.h"

#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

using namespace kx::platform;
using namespace kx::payroll;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

struct Company {
    QTemporaryDir dir;
    QString path;
    db::Database db;
    explicit Company(int employees) {
        path = dir.filePath(QStringLiteral("bench.mdb"));
        db = db::Database::create(path);
        kx::bench::runStarter(db, QStringLiteral("PALKA"));
        db::Transaction tx;
        db.execute(
            QStringLiteral("INSERT INTO Yhtio (Nimi, SotuMaksuPros, TelPros, TelPros53, "
                           "TyottVakuutuspros, TELRaja) VALUES ('Oy', 1.87, 7.15, 8.65, 1.5, 60)"));
        db.execute(QStringLiteral(
            "INSERT INTO Palkkalajit (PalkkalajiNro, Palkkalaji, Verollisuus, "
            "Laskentatapa) VALUES ('1', 'Kuukausipalkka', 'RAHAPALKKA', 'KUUKAUSIPALKKA')"));
        db.execute(
            QStringLiteral("INSERT INTO Palkkalajit (PalkkalajiNro, Palkkalaji, Verollisuus, "
                           "Laskentatapa) VALUES ('9', 'Km', 'KILOMETRIKORVAUS', 'KIINTEÄ')"));
        for (int e = 1; e <= employees; ++e)
            db.execute(QStringLiteral("INSERT INTO Palkansaajat (HenkiloId, Nimi, Sotu, AyJsmPros) "
                                      "VALUES (?, ?, '150390-', 1.5)"),
                       {e, QStringLiteral("Tekijä %1").arg(e)});
        tx.commit();
    }
    void storedPays(int henkilo, int count) {
        db::Transaction tx;
        for (int i = 0; i < count; ++i)
            db.execute(
                QStringLiteral("INSERT INTO Palkat (HenkiloId, Maksupv, Verollinen, Veropaivia, "
                               "Ennakonpidatys, VahEnnenEnnPid) VALUES (?, ?, 2000, 1, 300, 0)"),
                {henkilo, QDate(2025, 1, 1).addDays(i % 300)});
        tx.commit();
    }
};

// The raw engine's indexed sum for the same employee, per query.
double rawSumMicros(const QString& path, int henkilo, int repeats) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    kx::bench::likeTheDataLayer(raw);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "SELECT SUM(Verollinen) FROM Palkat WHERE HenkiloId = ?", -1, &st,
                       nullptr);
    const auto start = Clock::now();
    for (int i = 0; i < repeats; ++i) {
        sqlite3_bind_int(st, 1, henkilo);
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_reset(st);
    }
    const double us = seconds(start) * 1e6 / repeats;
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return us;
}

const int kRawRepeats = kx::bench::sized(2000, 100);

sqlite3_stmt* prepared(sqlite3* raw, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw, sql, -1, &st, nullptr) != SQLITE_OK)
        kx::bench::fail("raw statement: %s", sqlite3_errmsg(raw));
    return st;
}

void stepThrough(sqlite3_stmt* st) {
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) kx::bench::fail("raw statement: %s", sqlite3_errstr(rc));
    sqlite3_reset(st);
}

// The raw work of a batch of pays, per pay: what the calculation must read
// and write for each pay, through prepared statements in one transaction.
double rawBatchMicros(int pays) {
    Company c(100);
    const QByteArray path = c.path.toUtf8();
    c.db.close();
    sqlite3* raw = kx::bench::openRawForWriting(path.constData());
    const auto exec = [raw](const char* sql) {
        if (sqlite3_exec(raw, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            kx::bench::fail("raw %s: %s", sql, sqlite3_errmsg(raw));
    };
    const auto start = Clock::now();
    exec("BEGIN IMMEDIATE");
    sqlite3_stmt* rates = prepared(raw,
                                   "SELECT SotuMaksuPros, TelPros, TelPros53, TyottVakuutuspros, "
                                   "TELRaja, Vuosi FROM Yhtio ORDER BY ID");
    stepThrough(rates);
    sqlite3_stmt* types = prepared(raw,
                                   "SELECT PalkkalajiNro, Palkkalaji, Verollisuus, Laskentatapa "
                                   "FROM Palkkalajit WHERE Palkkalaji <> '' ORDER BY PalkkalajiId");
    stepThrough(types);
    sqlite3_stmt* employee =
        prepared(raw,
                 "SELECT Sotu, AyJsm, AyJsmPros, Elakeprosentti, Lahdeverovahennys, Tyoaikamuoto "
                 "FROM Palkansaajat WHERE HenkiloId = ?");
    sqlite3_stmt* period = prepared(
        raw,
        "SELECT SUM(Verollinen), SUM(VahEnnenEnnPid), SUM(Ennakonpidatys), "
        "SUM(Veropaivia) FROM Palkat WHERE HenkiloId = ? AND Maksupv >= ? AND Maksupv <= ? "
        "AND PalkkaId <> 0");
    sqlite3_stmt* insert = prepared(
        raw,
        "INSERT INTO Palkat (HenkiloId, Maksupv, Kuukausi, Veropaivia, Veromuoto, "
        "ElmPerinta, Suorituslaji, Perusprosentti, Lisaprosentti, Tuloraja, Lisaelakepros, "
        "Lisaelake_tapros, SotuMaksuPros, VakPoikkeus, TulolajiKoodi, Brutto, Luontaisetu, "
        "Verollinen, VahEnnenEnnPid, Paivaraha, KmKorvaus, MuuVeroton, VerotonLuontoisetu, "
        "MuuPidatys, VahSvMaksusta, Ennakonpidatys, AYJasenmaksu, Elakevakuutus, "
        "Lisaelakemaksu, TyottVakuutus, Maksetaan, Lisaelakemaksu_ta) VALUES (?, "
        "'2025-11-30', 1, 30, 'KUMULATIIVINEN', 'TYEL', '', 20, 40, 36400, 0, 0, 1.87, '', "
        "'', 2500, 0, 2500, 0, 0, 45.1, 0, 0, 0, 0, 500, 37.5, 178.75, 0, 19.75, 1809.1, "
        "0)");
    for (int i = 0; i < pays; ++i) {
        const int henkilo = 1 + i % 100;
        sqlite3_bind_int(employee, 1, henkilo);
        stepThrough(employee);
        sqlite3_bind_int(period, 1, henkilo);
        sqlite3_bind_text(period, 2, "2025-01-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(period, 3, "2025-11-30", -1, SQLITE_STATIC);
        stepThrough(period);
        sqlite3_bind_int(insert, 1, henkilo);
        stepThrough(insert);
    }
    exec("COMMIT");
    const double us = seconds(start) * 1e6 / pays;
    for (sqlite3_stmt* st : {rates, types, employee, period, insert}) sqlite3_finalize(st);
    if (sqlite3_close(raw) != SQLITE_OK) kx::bench::fail("raw close: %s", sqlite3_errmsg(raw));
    return us;
}

// One pay recalculated again and again, the employee having history pays.
void employeeWith(int history) {
    Company c(1);
    c.storedPays(1, history);
    PayInput in = kx::bench::monthlyPayOf(1);
    in.palkkaId = computePay(c.db, in).palkkaId;
    const int repeats = kx::bench::sized(300, 3);
    const auto start = Clock::now();
    for (int i = 0; i < repeats; ++i)
        if (!computePay(c.db, in).stored) kx::bench::fail("the pay was not stored again");
    const double us = seconds(start) * 1e6 / repeats;
    const double raw = rawSumMicros(c.path, 1, kRawRepeats);
    std::printf(
        "computePay, %5d pays in the year: %9.1f us per pay; raw indexed SUM %7.1f us; ratio "
        "%.1f\n",
        history, us, raw, us / raw);
}

double batch(int pays) {
    Company c(100);
    const auto start = Clock::now();
    {
        PayBatch run(c.db);
        for (int i = 0; i < pays; ++i)
            if (!run.compute(kx::bench::monthlyPayOf(1 + i % 100)).stored)
                kx::bench::fail("pay %d of the batch of %d was not stored", i + 1, pays);
        run.commit();
    }
    const double total = seconds(start);
    db::Recordset stored = c.db.openRecordset(QStringLiteral("SELECT COUNT(*) FROM Palkat"),
                                              db::RecordsetType::Snapshot);
    if (stored.value(0).toInt() != pays)
        kx::bench::fail("the batch of %d stored %lld pays", pays,
                        static_cast<long long>(stored.value(0).toInt()));
    stored.close();
    const double raw = rawSumMicros(c.path, 1, kRawRepeats);
    const double rawWork = rawBatchMicros(pays);
    const double us = total * 1e6 / pays;
    std::printf(
        "batch of %5d new pays: %9.1f us per pay; raw indexed SUM %7.1f us; ratio %.1f; raw work "
        "of a pay %7.1f us; ratio %.1f\n",
        pays, us, raw, us / raw, rawWork, us / rawWork);
    return total;
}

}  // namespace

int main() {
    employeeWith(10);
    employeeWith(kx::bench::sized(1000, 100));
    const int smallCount = kx::bench::sized(1000, 10);
    const int largeCount = kx::bench::sized(10000, 30);
    const double small = batch(smallCount);
    const double large = batch(largeCount);
    std::printf("batch growth %s / %s pays: %.2fx (target at most %gx)\n",
                kx::bench::grouped(largeCount).c_str(), kx::bench::grouped(smallCount).c_str(),
                large / small, 1.1 * largeCount / smallCount);
    return kx::bench::smallMode() || large / small <= 1.1 * largeCount / smallCount ? 0 : 1;
}
