// Billing-cycle conditions and the next invoice number.

#include "invoicing/contracts/billing_cycle.h"
#include "contract_fixture.h"

#include <gtest/gtest.h>

using namespace kx::invoicing;
using kx::platform::Value;

namespace {

// The years since the start date at which a row falls due, in steps of 2, 3 and 4. The lists are
// finite: a start further back than the last value is not picked even if the step would fit.
const QString k24 = "(0,2,4,6,8,10,12,14,16,18,20,22,24,26,28,30,32,34,36,38,40,42,44,46,48,50)";
const QString k36 = "(0,3,6,9,12,15,18,21,24,27,30,33,36,39,42,45,48,51)";
const QString k48 = "(0,4,8,12,16,20,24,28,32,36,40,44,48,52)";

// Cycle in months, billing year and billing month, in the order TeeKkJaksoRajaus takes them.
struct CycleCase {
    long kkjakso, vv, kk;
    QString expected;
};

// An empty text means that there is no condition, as for the months 0 and 13 and the cycles 0 and
// 6. For the quarterly cycle the month picks one of three sets: 12 falls in the same set as 3. A
// negative cycle adds the product-code test to the month. Texts are compared exactly, down to the
// space that ends the plain yearly condition.
const CycleCase kCases[] = {
    {3, 2026, 1, "MONTH(Paiva1) IN (1,4,7,10) AND Right(Tuotekoodi,2) = '-3'"},
    {3, 2026, 2, "MONTH(Paiva1) IN (2,5,8,11) AND Right(Tuotekoodi,2) = '-3'"},
    {3, 2026, 3, "MONTH(Paiva1) IN (3,6,9,12) AND Right(Tuotekoodi,2) = '-3'"},
    {3, 2026, 12, "MONTH(Paiva1) IN (3,6,9,12) AND Right(Tuotekoodi,2) = '-3'"},
    {3, 2026, 0, ""},
    {3, 2026, 13, ""},
    {6, 2026, 5, ""},
    {0, 2026, 5, ""},
    {12, 2026, 7, "MONTH(Paiva1) = 7 "},
    {-12, 2026, 7, "MONTH(Paiva1) = 7 AND Right(Tuotekoodi,3) = '-12'"},
    {24, 2026, 5, "MONTH(Paiva1) = 5 AND ( 2026 - YEAR(Paiva1) ) IN " + k24},
    {36, 2026, 5, "MONTH(Paiva1) = 5 AND ( 2026 - YEAR(Paiva1) ) IN " + k36},
    {48, 2026, 5, "MONTH(Paiva1) = 5 AND ( 2026 - YEAR(Paiva1) ) IN " + k48},
};

TEST(TeeKkJaksoRajaus, GivesTheConditionTextOfEachCycle) {
    for (const CycleCase& c : kCases) {
        SCOPED_TRACE(QString("%1 %2/%3").arg(c.kkjakso).arg(c.kk).arg(c.vv).toStdString());
        EXPECT_EQ(TeeKkJaksoRajaus(c.kkjakso, c.vv, c.kk, "Paiva1"), c.expected);
    }
    // The field name replaces the placeholder everywhere, inside YEAR( ) too.
    EXPECT_EQ(TeeKkJaksoRajaus(24, 2026, 5, "Alku"),
              "MONTH(Alku) = 5 AND ( 2026 - YEAR(Alku) ) IN " + k24);
}

class CycleOnEngine : public kx::test::ContractDb {};

// Each condition run on the engine picks the rows whose start date and
// product code make them due in the billing month.
TEST_P(CycleOnEngine, SelectsTheRowsDueInTheBillingMonth) {
    if (IsSkipped()) return;
    customer(1, "A");
    struct Row {
        QString code, start;
    };
    const Row rows[] = {{"Q-3", "2025-01-10"}, {"Q-3", "2025-02-10"},  {"Q-3", "2025-03-10"},
                        {"T", "2025-07-01"},   {"V-12", "2024-07-01"}, {"T", "2026-05-01"},
                        {"T", "2024-05-01"},   {"T", "2023-05-01"},    {"T", "1975-05-01"},
                        {"T", "1972-05-01"},   {"T", "2022-05-01"}};
    QList<qint64> ids;
    // The IDs are kept in the order of rows, so ids[3] below is the row at index 3, T from July
    // 2025.
    for (const Row& r : rows) ids << billingRow(1, 1, r.code, "10", r.start);
    // The condition is pasted straight after WHERE, so this works only for cycles and months that
    // give a condition; an empty one would break the SQL.
    auto picked = [&](long cycle, long vv, long kk) {
        QList<qint64> out;
        auto rs = db.openRecordset("SELECT ID FROM Laskutusrivit WHERE " +
                                       TeeKkJaksoRajaus(cycle, vv, kk, "Paiva1") + " ORDER BY ID",
                                   kx::platform::db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) out << rs.value(0).toInt();
        return out;
    };
    // April belongs to 1, 4, 7 and 10. The July rows match by month as well but are left out,
    // since their codes don't end in -3.
    EXPECT_EQ(picked(3, 2026, 4), (QList<qint64>{ids[0]}));
    EXPECT_EQ(picked(3, 2026, 11), (QList<qint64>{ids[1]}));
    EXPECT_EQ(picked(3, 2026, 12), (QList<qint64>{ids[2]}));
    // The yearly cycle looks at the month alone, so the starts in 2025 and 2024 both come.
    EXPECT_EQ(picked(12, 2026, 7), (QList<qint64>{ids[3], ids[4]}));
    EXPECT_EQ(picked(-12, 2026, 7), (QList<qint64>{ids[4]}));
    // The starts are 0, 2 and 4 years back. 1972 is 54 years back, an even number but beyond the
    // 50 that ends the list.
    EXPECT_EQ(picked(24, 2026, 5), (QList<qint64>{ids[5], ids[6], ids[10]}));
    // 36 months in 2026: 2026, 2023 ... 1975, but not 1972 (55 years back).
    EXPECT_EQ(picked(36, 2026, 5), (QList<qint64>{ids[5], ids[7], ids[8]}));
    EXPECT_EQ(picked(48, 2026, 5), (QList<qint64>{ids[5], ids[10]}));
}

TEST_P(CycleOnEngine, NextInvoiceNumber) {
    if (IsSkipped()) return;
    EXPECT_EQ(SeuraavaLaskuNro(db), 1001);  // empty
    struct Case {
        int greatest;
        long next;
    };
    // The next number is the greatest plus one, so 5 gives 6. A greatest of 0 is treated like an
    // empty table and gives 1001, not 1.
    for (const Case c : {Case{0, 1001}, Case{5, 6}, Case{1000, 1001}, Case{1001, 1002}}) {
        SCOPED_TRACE(c.greatest);
        db.execute("DELETE FROM Laskut");
        db.execute("INSERT INTO Laskut (Laskunro) VALUES (?)", {c.greatest});
        EXPECT_EQ(SeuraavaLaskuNro(db), c.next);
    }
}

KX_BACKENDS(CycleOnEngine);

}  // namespace
