// The age refresh before a TyEL report: only the pays of the period whose
// stored age differs are rewritten.

#include "payroll/files/tyel_ages.h"
#include "payroll/payroll_fixture.h"

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

class TyelAges : public PayrollCompany {
  protected:
    void pay(int id, int henkilo, const char* date, const char* age) {
        run(QStringLiteral(
                "INSERT INTO Palkat (PalkkaId, HenkiloId, Maksupv, Palkansaajan_ika) VALUES (%1, "
                "%2, #%3#, %4)")
                .arg(id)
                .arg(henkilo)
                .arg(QString::fromLatin1(date), QString::fromLatin1(age)));
    }
    QString ages() {
        platform::db::Recordset rs =
            db.openRecordset("SELECT PalkkaId, Palkansaajan_ika FROM Palkat ORDER BY PalkkaId",
                             platform::db::RecordsetType::Snapshot);
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.value(0).toText() + u"="_s + rs.value(1).toText();
        return out.join(u' ');
    }
};

TEST_F(TyelAges, WritesExactlyTheDifferingAgesOfThePeriod) {
    employee(1, u"150560-123A"_s);  // born May 1960
    employee(2, u"010170-123A"_s);  // born January 1970
    employee(3, QString());
    pay(1, 1, "05/31/2025", "0");     // 64 until May is over
    pay(2, 1, "06/30/2025", "64");    // 65 from June
    pay(3, 2, "02/28/2025", "55");    // right already
    pay(4, 3, "03/31/2025", "NULL");  // no code: unknown, stays
    pay(5, 1, "12/31/2024", "0");     // outside the period

    const auto refreshed =
        payroll::files::refreshTyelAges(db, QDate(2025, 1, 1), QDate(2025, 12, 31));
    EXPECT_EQ(refreshed.changed, 2);
    EXPECT_TRUE(refreshed.invalidCodes);
    EXPECT_EQ(ages(), u"1=64 2=65 3=55 4= 5=0"_s);

    const auto again = payroll::files::refreshTyelAges(db, QDate(2025, 1, 1), QDate(2025, 12, 31));
    EXPECT_EQ(again.changed, 0);
}

}  // namespace
}  // namespace kx::test
