// The annual wage return for 100 and 1,000 earners with twelve pays of five
// rows each on the SQLite kind: the build (pay updates, selections, records)
// and the save into TYVI and the record file. Prints milliseconds per
// earner, the growth from 100 to 1,000 earners (target: at most 11 times)
// and the save against raw prepared inserts of the same rows in one
// transaction in the same run (target: at most 2 times). The small mode runs
// 10 and 30 earners.

#include "bench_mode.h"
#include "bench_raw.h"
#include "bench_starter.h"
#include "bench_timing.h"
#include "core/context.h"
#include "filings/employer/annual_return.h"
#include "payroll/inputs/tax_service_settings.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

#include <QApplication>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <chrono>
#include <cstdio>

using namespace kx::platform;
namespace employer = kx::filings::employer;

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point from) { return kx::bench::msSince(from) / 1000.0; }

struct Company {
    QTemporaryDir dir;
    QString path;
    db::Database db;
    explicit Company(int earners) {
        path = dir.filePath(QStringLiteral("bench.mdb"));
        db = db::Database::create(path);
        kx::bench::runStarter(db, QStringLiteral("PALKA"));
        db::Transaction tx;
        db.execute(QStringLiteral("INSERT INTO Yhtio (Nimi, LYTunnus, Yhteyshenkilo, Puhelin) "
                                  "VALUES ('Oy', '1234567-1', 'Äijälä', '040')"));
        const char* classes[] = {"RAHAPALKKA", "VAPAA AUTOETU", "KILOMETRIKORVAUS",
                                 "ATERIAKORVAUS", "SAATU PÄIVÄRAHA"};
        for (int t = 0; t < 5; ++t)
            db.execute(QStringLiteral("INSERT INTO Palkkalajit (PalkkalajiId, PalkkalajiNro, "
                                      "Verollisuus) VALUES (?, ?, ?)"),
                       {t + 1, QString::number(t + 1), QString::fromUtf8(classes[t])});
        int payId = 0;
        for (int e = 1; e <= earners; ++e) {
            db.execute(QStringLiteral("INSERT INTO Palkansaajat (HenkiloId, Nimi, Sotu, "
                                      "Sivutoimi, Elmperinta) VALUES (?, ?, '010190-123M', 'E', "
                                      "'TYEL')"),
                       {e, QStringLiteral("Tekijä Nro%1").arg(e)});
            for (int m = 1; m <= 12; ++m) {
                db.execute(QStringLiteral(
                               "INSERT INTO Palkat (PalkkaId, HenkiloId, Maksupv, Veromuoto, "
                               "Verollinen, Brutto, Ennakonpidatys, SotuMaksuPros, Elakevakuutus, "
                               "TyottVakuutus) VALUES (?, ?, ?, 'PERUSPROSENTTI', 3000, 2800, "
                               "600, 1.34, 200, 40)"),
                           {++payId, e, QDate(2025, m, 28)});
                for (int t = 1; t <= 5; ++t)
                    db.execute(QStringLiteral("INSERT INTO Erittely (PalkkaId, PalkkalajiId, "
                                              "Kpl, Mk) VALUES (?, ?, 10, 55.5)"),
                               {payId, t});
            }
        }
        tx.commit();
    }
    double build(employer::VuosiIlmoitus& built) {
        const auto start = Clock::now();
        built = employer::MuodostaVuosiIlmoitus(db, 2025, QDateTime::currentDateTime());
        return seconds(start);
    }
    double save(const employer::VuosiIlmoitus& built) {
        const auto start = Clock::now();
        if (!employer::TallennaVuosiIlmoitus(db, 2025, dir.filePath(QStringLiteral("Vuilm.txt")),
                                             employer::earnerGrid(built),
                                             employer::summaryGrid(built), true))
            kx::bench::fail("the save failed");
        return seconds(start);
    }
    // The same rows through the engine alone: one prepared insert, one
    // transaction, into a table of the same columns.
    double rawInserts(const employer::VuosiIlmoitus& built) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        kx::bench::likeTheDataLayer(raw);
        sqlite3_exec(raw,
                     "CREATE TABLE Raaka (TunnusId INTEGER PRIMARY KEY, Tietuetunnus TEXT, Tunnus "
                     "TEXT, Vuosi INTEGER, Kk INTEGER, Selite TEXT, Tieto TEXT)",
                     nullptr, nullptr, nullptr);
        const auto start = Clock::now();
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO Raaka (TunnusId, Tietuetunnus, Tunnus, Vuosi, Selite, Tieto) "
                           "VALUES (?, ?, ?, ?, ?, ?)",
                           -1, &s, nullptr);
        int id = 0;
        auto insert = [&](const employer::RecordGridData& grid, const char* record) {
            for (const QStringList& column : grid.columns)
                for (int row = 0; row < grid.codes.size(); ++row) {
                    sqlite3_bind_int(s, 1, ++id);
                    sqlite3_bind_text(s, 2, record, -1, SQLITE_STATIC);
                    const QString& code = grid.codes[row];
                    const QString& text = grid.descriptions[row];
                    const QString value = column.value(row);
                    sqlite3_bind_text16(s, 3, code.utf16(), int(code.size() * 2), SQLITE_TRANSIENT);
                    sqlite3_bind_int(s, 4, 2025);
                    sqlite3_bind_text16(s, 5, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
                    sqlite3_bind_text16(s, 6, value.utf16(), int(value.size() * 2),
                                        SQLITE_TRANSIENT);
                    sqlite3_step(s);
                    sqlite3_reset(s);
                }
        };
        insert(employer::earnerGrid(built), "VSPSERIE");
        insert(employer::summaryGrid(built), "VSPSVYHT");
        sqlite3_finalize(s);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        const double t = seconds(start);
        sqlite3_close_v2(raw);
        return t;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kx::core::SovellusKansio = QStringLiteral(KX_BENCH_SCHEMA_DIR "/../../");
    ui::ScriptedPrompts prompts;  // no question is asked of these pays
    // Field 014 of every record names the software's producer.
    kx::payroll::inputs::TaxServiceSettings settings;
    settings.producerBusinessId = QStringLiteral("2345678-0");
    kx::payroll::inputs::setTaxServiceSettings(settings);
    double perEarner[2] = {0, 0};
    const int sizes[2] = {kx::bench::sized(100, 10), kx::bench::sized(1000, 30)};
    for (int i = 0; i < 2; ++i) {
        Company company(sizes[i]);
        employer::VuosiIlmoitus built;
        const double build = company.build(built);
        if (!built.complete) kx::bench::fail("the build of %d earners stopped", sizes[i]);
        const double first = company.save(built);  // nothing to replace yet
        const double save = company.save(built);
        const double raw = company.rawInserts(built);
        perEarner[i] = (build + save) * 1000.0 / sizes[i];
        std::printf("%d earners: build %.1f ms, save %.1f ms (replacing the year's rows; the "
                    "first save %.1f ms), %.3f ms per earner; raw inserts %.1f ms, save / raw "
                    "%.1f (target at most 2)\n",
                    sizes[i], build * 1000.0, save * 1000.0, first * 1000.0, perEarner[i],
                    raw * 1000.0, raw > 0 ? save / raw : 0.0);
    }
    const double growth = double(sizes[1]) / sizes[0];
    std::printf("growth %s / %s earners: %.1f (target at most %g)\n",
                kx::bench::grouped(sizes[1]).c_str(), kx::bench::grouped(sizes[0]).c_str(),
                perEarner[0] > 0 ? perEarner[1] * growth / perEarner[0] : 0.0, 1.1 * growth);
    return 0;
}
