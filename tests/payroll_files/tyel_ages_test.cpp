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

TEST_F(TyelAges, SelectionSumsThePaysWithinTheAgesAndSystems) {
    employee(1, u"150557-123A"_s, u"TyosuhteenAlku"_s,
             u"#02/01/2020#"_s);  // born 1957: upper age 68
    employee(2, u"010170-123A"_s);
    const auto paid = [this](int id, int henkilo, const char* date, int age, const char* system,
                             const char* sum) {
        run(QStringLiteral(
                "INSERT INTO Palkat (PalkkaId, HenkiloId, Maksupv, Palkansaajan_ika, ElmPerinta, "
                "Verollinen) VALUES (%1, %2, #%3#, %4, '%5', %6)")
                .arg(id)
                .arg(henkilo)
                .arg(QString::fromLatin1(date))
                .arg(age)
                .arg(QString::fromLatin1(system), QString::fromLatin1(sum)));
    };
    paid(1, 1, "03/31/2025", 67, "TEL", "100.25");
    paid(2, 1, "06/30/2025", 68, "TEL", "1000");  // at the upper age: not reported
    paid(3, 1, "07/31/2025", 67, "TYEL", "5");    // a monthly system
    paid(4, 2, "04/30/2025", 55, "TYEL-V", "5.25");
    paid(5, 2, "04/30/2024", 54, "TEL", "7");  // another year

    const auto annual = payroll::files::selectTyelEmployees(db, payroll::files::TyelKind::Annual,
                                                            QDate(2025, 1, 1), QDate(2025, 12, 31));
    ASSERT_EQ(annual.size(), 2u);
    EXPECT_EQ(annual[0].name, u"Tekijä 1"_s);
    EXPECT_EQ(annual[0].employmentStart, QDate(2020, 2, 1));
    EXPECT_EQ(annual[0].earnings, eur("100.25"));
    EXPECT_EQ(annual[1].earnings, eur("5.25"));

    const auto monthly = payroll::files::selectTyelEmployees(db, payroll::files::TyelKind::Monthly,
                                                             QDate(2025, 7, 1), QDate(2025, 7, 31));
    ASSERT_EQ(monthly.size(), 1u);
    EXPECT_EQ(monthly[0].earnings, eur("5"));
}

// One read of the period gives what the refresh and the selection after it
// give: the same ages written, the same employees and sums.
TEST_F(TyelAges, OneReadPreparesWhatTheRefreshAndTheSelectionGive) {
    employee(1, u"150557-123A"_s, u"TyosuhteenAlku, PaattSyy"_s, u"#02/01/2020#, '3=Muu'"_s);
    employee(2, u"010170-123A"_s);
    employee(3, QString());
    const auto paid = [this](int id, int henkilo, const char* date, const char* system,
                             const char* sum) {
        run(QStringLiteral("INSERT INTO Palkat (PalkkaId, HenkiloId, Maksupv, Palkansaajan_ika, "
                           "ElmPerinta, Verollinen) VALUES (%1, %2, #%3#, 0, '%4', %5)")
                .arg(id)
                .arg(henkilo)
                .arg(QString::fromLatin1(date), QString::fromLatin1(system),
                     QString::fromLatin1(sum)));
    };
    paid(1, 1, "03/31/2025", "TEL", "100.25");
    paid(2, 1, "06/30/2025", "TEL", "1000");  // 68 from June: not reported
    paid(3, 1, "07/31/2025", "TYEL", "5");
    paid(4, 2, "04/30/2025", "tyel-v", "5.25");
    paid(5, 2, "04/15/2025", "TYEL-V", "1");
    paid(6, 3, "04/30/2025", "TEL", "9");     // no code: no age, not reported
    paid(7, 99, "04/30/2025", "TEL", "9");    // no earner row
    paid(8, 2, "04/30/2024", "TEL", "7");     // another year
    const QDate first(2025, 1, 1);
    const QDate last(2025, 12, 31);
    using payroll::files::TyelKind;
    for (TyelKind kind : {TyelKind::Annual, TyelKind::Monthly}) {
        run("UPDATE Palkat SET Palkansaajan_ika = 0");
        const auto prepared = payroll::files::prepareTyelReport(db, kind, first, last);
        const QString preparedAges = ages();
        run("UPDATE Palkat SET Palkansaajan_ika = 0");
        const auto refreshed = payroll::files::refreshTyelAges(db, first, last);
        const auto selected = payroll::files::selectTyelEmployees(db, kind, first, last);
        EXPECT_EQ(preparedAges, ages());
        EXPECT_EQ(prepared.refresh.changed, refreshed.changed);
        EXPECT_EQ(prepared.refresh.invalidCodes, refreshed.invalidCodes);
        const auto same = [&](const payroll::files::TyelPreparation& p) {
            ASSERT_EQ(p.employees.size(), selected.size());
            for (std::size_t i = 0; i < selected.size(); ++i) {
                EXPECT_EQ(p.employees[i].name, selected[i].name);
                EXPECT_EQ(p.employees[i].identityCode, selected[i].identityCode);
                EXPECT_EQ(p.employees[i].employmentStart, selected[i].employmentStart);
                EXPECT_EQ(p.employees[i].endReason, selected[i].endReason);
                EXPECT_EQ(p.employees[i].earnings, selected[i].earnings);
            }
        };
        same(prepared);
        // Again with every age right: nothing to write, the same selection.
        const auto again = payroll::files::prepareTyelReport(db, kind, first, last);
        EXPECT_EQ(again.refresh.changed, 0);
        EXPECT_EQ(again.refresh.invalidCodes, refreshed.invalidCodes);
        EXPECT_EQ(ages(), preparedAges);
        same(again);
    }
    const auto annual = payroll::files::prepareTyelReport(db, TyelKind::Annual, first, last);
    ASSERT_EQ(annual.employees.size(), 2u);
    EXPECT_EQ(annual.employees[0].earnings, eur("100.25"));
    EXPECT_EQ(annual.employees[0].endReason, u"3=Muu"_s);
    EXPECT_EQ(annual.employees[1].earnings, eur("6.25"));
}

}  // namespace
}  // namespace kx::test
