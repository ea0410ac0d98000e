// The demo company's pays were worked out by hand; calculating them again
// gives the same stored pays.

#include "payroll/compute_pay.h"
#include "payroll_fixture.h"

using namespace kx::payroll;
using kx::platform::Value;
namespace db = kx::platform::db;

namespace {

class DemoPays : public kx::test::PayrollCompany {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        path = folder.file("Palkat001" + db::databaseExtension());
        ASSERT_TRUE(
            QFile::copy(kx::test::dataPath("demo/PALKA_demo" + db::databaseExtension()), path));
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db = db::Database::open(path);
    }
    // The pay as the pay slip would gather it from its stored record.
    PayInput stored(std::int64_t id) {
        db::Recordset p = db.openRecordset(
            "SELECT HenkiloId, Maksupv, Kuukausi, Veropaivia, Veromuoto, ElmPerinta, Suorituslaji, "
            "SotuMaksuPros, Perusprosentti, Lisaprosentti, Tuloraja, VerolaskAlkPv, VakPoikkeus "
            "FROM Palkat WHERE PalkkaId = ?",
            db::RecordsetType::Snapshot, {Value(id)});
        PayInput in;
        in.palkkaId = id;
        in.henkiloId = p.value(0).toInt();
        in.maksupv = p.value(1).toDate();
        in.kuukausi = int(p.value(2).toInt());
        in.veropaivia = int(p.value(3).toInt());
        in.veromuoto = p.value(4).toText();
        in.elmPerinta = p.value(5).toText();
        in.suorituslaji = p.value(6).toText();
        in.sotuMaksuPros = Money::fromReal(p.value(7).toDouble());
        in.perusprosentti = Money::fromReal(p.value(8).toDouble());
        in.lisaprosentti = Money::fromReal(p.value(9).toDouble());
        in.tuloraja = p.value(10).toMoney();
        in.verolaskAlkPv = p.value(11).toDate();
        in.vakPoikkeus = p.value(12).toText();
        for (db::Recordset r = db.openRecordset(
                 "SELECT Palkkalajit.PalkkalajiNro, Erittely.Tulolaji, Erittely.Mk FROM Erittely, "
                 "Palkkalajit "
                 "WHERE Erittely.PalkkalajiId = Palkkalajit.PalkkalajiId AND Erittely.PalkkaId = ? "
                 "ORDER BY Erittely.RiviNro",
                 db::RecordsetType::Snapshot, {Value(id)});
             !r.eof(); r.moveNext())
            in.rows.push_back(
                {r.value(0).toText(), r.value(1).toText(), r.value(2).toMoney().toText(2)});
        return in;
    }
};

}  // namespace

TEST_F(DemoPays, RecalculatingGivesTheStoredSums) {
    for (std::int64_t id : {1, 2}) {
        SCOPED_TRACE(id);
        const QString before = payRow(id);
        ASSERT_FALSE(before.isEmpty());
        const PayResult r = computePay(db, stored(id));
        EXPECT_TRUE(r.stored);
        EXPECT_EQ(payRow(id).toStdString(), before.toStdString());
    }
}
