// The employees' tax-calculation start date set when the register opens.

#include "kind_company.h"

#include "register/actions/tax_dates.h"

namespace kx::test {
namespace {

class TaxDates : public KindCompany {
  protected:
    void SetUp() override { open(QStringLiteral("PALKA")); }
    QStringList dates() {
        return column("SELECT HenkiloId & ':' & Format(VerolaskAlkPv, 'yyyy-mm-dd') FROM Palkansaajat "
                      "ORDER BY HenkiloId");
    }
};

TEST_F(TaxDates, Cases) {
    struct Case {
        const char* name;
        const char* start1;  // employee 1, employed
        const char* start2;  // employee 2, employed
        QStringList expected;
    };
    const Case cases[] = {
        {"a start date of 2 January 2000 keeps everything", "2000-01-02", "",
         {"1:2000-01-02", "2:", "3:1999-05-01"}},
        {"a later start date keeps everything", "2025-03-01", "1999-02-01",
         {"1:2025-03-01", "2:1999-02-01", "3:1999-05-01"}},
        {"only old or empty dates: the employed get this year's 1 January", "2000-01-01", "",
         {"1:2026-01-01", "2:2026-01-01", "3:1999-05-01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run("DELETE FROM Palkansaajat");
        auto date = [](const char* d) { return *d ? platform::Value(QDate::fromString(d, Qt::ISODate)) : platform::Value(); };
        run("INSERT INTO Palkansaajat (HenkiloId, Nimi, VerolaskAlkPv) VALUES (1, 'A', ?)", {date(c.start1)});
        run("INSERT INTO Palkansaajat (HenkiloId, Nimi, VerolaskAlkPv) VALUES (2, 'B', ?)", {date(c.start2)});
        // An ended employment keeps its date.
        run("INSERT INTO Palkansaajat (HenkiloId, Nimi, VerolaskAlkPv, TyosuhteenPaatt) VALUES "
            "(3, 'C', #5/1/1999#, #12/31/2024#)");
        reg::PaivitaVerolaskAlkuPaiva(db, QDate(2026, 12, 17));
        EXPECT_EQ(dates(), c.expected);
        // The second opening changes nothing.
        EXPECT_EQ(reg::PaivitaVerolaskAlkuPaiva(db, QDate(2026, 12, 17)), 0);
        EXPECT_EQ(dates(), c.expected);
    }
}

TEST_F(TaxDates, EmptyTableChangesNothingAndShowsNothing) {
    EXPECT_EQ(reg::PaivitaVerolaskAlkuPaiva(db, QDate(2026, 12, 17)), 0);
    EXPECT_TRUE(prompts.shown().empty());
}

}  // namespace
}  // namespace kx::test
