// The previous-year monthly comparison: the months a range covers, the
// period, range and twelve-month checks, a start after the end and Null
// month columns.

#include "bookkeeping/precompute/month_comparison.h"
#include "companies_fixture.h"

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;

namespace {

class MonthComparison : public kx::test::CompanyFolder {
  public:
    void SetUp() override {
        CompanyFolder::SetUp();
        db = company(u"KP012024.MDB"_s, u"Demo Oy"_s, 2024, true);
        // Month n holds 2^(n-1), so every sum names its months.
        QStringList sets;
        for (int m = 0; m < 12; ++m)
            sets << u"%1 = %2"_s.arg(month(m)).arg(1 << m);
        run(u"UPDATE Tilit SET Ed_kausi_kkyht = -1, "_s + sets.join(u", "_s));
        run(u"UPDATE Tilit SET ED_MAALIS = NULL WHERE Tilinumero = '3000'"_s);
    }
    static QString month(int i) {
        static const char* names[] = {"ED_TAMMI", "ED_HELMI", "ED_MAALIS", "ED_HUHTI",
                                      "ED_TOUKO", "ED_KESA",  "ED_HEINA",  "ED_ELO",
                                      "ED_SYYS",  "ED_LOKA",  "ED_MARRAS", "ED_JOULU"};
        return QString::fromLatin1(names[i]);
    }
    QString sum(const char* account) {
        return rows(u"SELECT Ed_kausi_kkyht FROM Tilit WHERE Tilinumero = '"_s +
                    QString::fromLatin1(account) + u"'"_s)
            .value(0);
    }
};

struct ComparisonCase {
    const char* name;
    const char* periodStart;  // the company record's period, ISO dates ("" = Null)
    const char* periodEnd;
    QDate start, end;
    const char* sum4000;  // Ed_kausi_kkyht of 4000 afterwards
    const char* sum3000;  // of 3000, whose March is Null
    const char* message;  // "" when stored
};

TEST_F(MonthComparison, TableOfCases) {
    const ComparisonCase cases[] = {
        {"one month whatever the days", "2024-01-01", "2024-12-31", {2024, 3, 10},
         {2024, 3, 12}, "4", "0", ""},
        {"December to January", "2024-06-01", "2025-05-31", {2024, 12, 15}, {2025, 1, 10},
         "2049", "2049", ""},
        {"July to June", "2024-07-01", "2025-06-30", {2024, 7, 1}, {2025, 6, 30}, "4095",
         "4091", ""},
        {"a thirteenth month", "2024-07-01", "2025-12-31", {2024, 7, 1}, {2025, 7, 1}, "-1",
         "-1",
         "Voit tulostaa tämän vertailuraportin enintään 12 kuukaudelta.\r\n\r\nTarkista "
         "päiväysrajaus: 1.7.2024 - 1.7.2025"},
        {"a day before the period", "2024-01-01", "2024-12-31", {2023, 12, 31},
         {2024, 3, 1}, "-1", "-1",
         "Valittu aikaväli ei kuulu tilikauteen. Tarkista raportin rajaus: 31.12.2023 - "
         "1.3.2024"},
        {"a day after the period", "2024-01-01", "2024-12-31", {2024, 3, 1}, {2025, 1, 1},
         "-1", "-1",
         "Valittu aikaväli ei kuulu tilikauteen. Tarkista raportin rajaus: 1.3.2024 - "
         "1.1.2025"},
        {"a bad period", "2024-12-31", "2024-01-01", {2024, 3, 1}, {2024, 3, 2}, "-1", "-1",
         "Tarkista tilikauden alku- ja päättymispäivät: 31.12.2024 - 1.1.2024"},
        {"a missing period", "", "2024-12-31", {2024, 3, 1}, {2024, 3, 2}, "-1", "-1",
         "Tarkista tilikauden alku- ja päättymispäivät:  - 31.12.2024"},
        {"a start after the end", "2024-01-01", "2024-12-31", {2024, 5, 1}, {2024, 3, 1},
         "-1", "-1", "Tarkista päiväysrajaus: 1.5.2024 - 1.3.2024"},
    };
    for (const ComparisonCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto date = [](const char* iso) {
            return *iso ? kx::platform::Value(QDate::fromString(QString::fromLatin1(iso),
                                                                Qt::ISODate))
                        : kx::platform::Value();
        };
        db.execute(u"UPDATE [Määrittelyt] SET [Tilivuoden alkupv] = ?, [Tilivuoden päättpv] = ?"_s,
                   {date(c.periodStart), date(c.periodEnd)});
        const qsizetype shown = promptTexts().size();
        const bk::MonthComparison r = bk::VertailuKuukaudet(db, c.start, c.end);
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(r.stored, message.isEmpty());
        EXPECT_EQ(promptTexts().mid(shown), message.isEmpty() ? QStringList{} : QStringList{message});
        EXPECT_EQ(sum("4000"), QString::fromLatin1(c.sum4000));
        EXPECT_EQ(sum("3000"), QString::fromLatin1(c.sum3000));
        // The Null column is 0 afterwards, whatever the checks said.
        EXPECT_EQ(rows(u"SELECT ED_MAALIS FROM Tilit WHERE Tilinumero = '3000'"_s).value(0),
                  u"0"_s);
    }
}

}  // namespace
