// The payroll report sums, the cost-centre spread, the average hourly
// earnings and the cost-centre list on a file company and on a server
// company alike.

#include "common/odbc_test_helper.h"
#include "common/test_support.h"
#include "payroll/holiday_pay.h"
#include "payroll/report_sums.h"
#include "payroll/window/kphaku.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/jet_mariadb_session.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_script.h"
#include "platform/grid/spread_grid.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <memory>

using namespace Qt::StringLiterals;
using kx::platform::Money;
using kx::platform::Value;
namespace db = kx::platform::db;

namespace {

class PayrollOnEachEngine : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (GetParam()) {
            if (!kx::test::testServerConnectionText()) GTEST_SKIP() << "no test server";
            scratch = std::make_unique<kx::test::ScratchDatabase>(db::mariadbSessionStatements());
            database =
                db::Database::openServer(*kx::test::testServerConnectionText(scratch->name()));
        } else {
            database = db::Database::create(folder.file("Palkat001" + db::databaseExtension()));
        }
        const QString script = QStringLiteral(KX_SOURCE_DATA_DIR "/schema/PALKA.sql");
        db::runJetScript(database, QString::fromUtf8(kx::test::readFileBytes(script)), "PALKA.sql",
                         QFileInfo(script).absolutePath());
        run(u"INSERT INTO Yhtio (Nimi) VALUES ('Palkka Oy')"_s);
        run(u"INSERT INTO Palkkalajit (PalkkalajiNro, Palkkalaji, KTA1, Laskentaperuste) "
            "VALUES ('110', 'Tuntipalkka', 'KTA TUNTIPALKKA', 1)"_s);
        run(u"INSERT INTO Kustannuspaikat (KpNro, KpNimi, JakoOsuus91) VALUES ('20', 'B', 3)"_s);
        run(u"INSERT INTO Kustannuspaikat (KpNro, KpNimi, JakoOsuus91) VALUES ('10', 'A', 1)"_s);
        const std::pair<QDate, int> pays[] = {{QDate(2025, 8, 15), 1000},
                                              {QDate(2025, 11, 28), 2000}};
        for (const auto& [date, sum] : pays) {
            database.execute(
                u"INSERT INTO Palkat (HenkiloId, Maksupv, Brutto, Verollinen, "
                "SotuMaksuPros) VALUES (1, ?, ?, ?, 2)"_s,
                {Value(date), Value(sum), Value(sum)});
            db::Recordset id = database.openRecordset(u"SELECT MAX(PalkkaId) FROM Palkat"_s,
                                                      db::RecordsetType::Snapshot);
            database.execute(
                u"INSERT INTO Erittely (RiviNro, PalkkaId, PalkkalajiId, Kp, Kpl, Mk) "
                "SELECT 1, ?, PalkkalajiId, '91', 100, ? FROM Palkkalajit"_s,
                {id.value(0), Value(sum)});
        }
    }
    void TearDown() override {
        if (database.isOpen()) database.close();
    }
    void run(const QString& sql) { database.execute(sql); }
    Value one(const QString& sql) {
        db::Recordset rs = database.openRecordset(sql, db::RecordsetType::Snapshot);
        return rs.eof() ? Value() : rs.value(0);
    }

    kx::test::TempFolder folder;
    std::unique_ptr<kx::test::ScratchDatabase> scratch;
    db::Database database;
};

}  // namespace

TEST_P(PayrollOnEachEngine, SumsSpreadAverageAndList) {
    const kx::payroll::PaySelection autumn{u"[Palkat].[Maksupv] >= ?"_s,
                                           {Value(QDate(2025, 9, 1))}};
    kx::payroll::HaePalkkasummat(database, autumn);
    EXPECT_EQ(one(u"SELECT Brutto FROM Yhtio"_s).toMoney(), Money::fromUnits(2000));
    EXPECT_DOUBLE_EQ(one(u"SELECT SotuMaksu FROM Yhtio"_s).toDouble(), 4000);
    kx::payroll::JaaKustannuspaikoille(database, autumn);
    EXPECT_DOUBLE_EQ(one(u"SELECT SUM(Mk) FROM KpErittely WHERE Kustpaikka = '20'"_s).toDouble(),
                     1500);
    EXPECT_DOUBLE_EQ(one(u"SELECT SUM(Mk) FROM KpErittely WHERE Kustpaikka = '10'"_s).toDouble(),
                     500);

    kx::payroll::KtaInput in;
    in.role = u"KTA"_s;
    in.maksupv = QDate(2025, 11, 28);
    in.henkiloId = 1;
    in.setting = u"EDELLINEN NELJÄNNES"_s;
    EXPECT_DOUBLE_EQ(kx::payroll::LaskeKTA(database, in).average, 10.0);
    EXPECT_DOUBLE_EQ(
        kx::payroll::LaskeVuosilomakerroin(database, 1, {QDate(2025, 4, 1), QDate(2026, 3, 31)}),
        31.0);  // two months qualify by their hours: four days

    kx::payroll::KPHaku list;
    EXPECT_EQ(list.HaeKPaikat(database), 2);
    EXPECT_EQ(list.Grid1->text(1, 1), u"10"_s);
    EXPECT_EQ(list.Grid1->text(2, 2), u"B"_s);
}

INSTANTIATE_TEST_SUITE_P(Engines, PayrollOnEachEngine, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "MariaDB" : "SQLite";
                         });
