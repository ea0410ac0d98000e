// The employer's returns from the pays: the pay updates of a period, the
// periodic return VSRTASKV and its report formulas.

#include "filings/efiling/record_text.h"
#include "filings/employer/pay_updates.h"
#include "filings/employer/periodic_return.h"
#include "dispatch/openers.h"

#include "filings/employer_fixture.h"

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings::employer;
using kx::filings::efiling::AlustaTaulukkoTA_ALV;
using kx::filings::efiling::FillRptFormulas;
using kx::filings::efiling::HaeData;
using kx::filings::efiling::loadFieldTable;
using platform::Money;
using platform::Value;

const QDateTime kNow(QDate(2025, 4, 9), QTime(8, 7, 6));

class PayUpdates : public EmployerCompany {};

TEST_F(PayUpdates, PeriodsComeFromTheYearOrTheDatesAndABadYearIsRefused) {
    const struct {
        const char *from, *to, *year;
        QDate first, last;  // invalid: refused
    } cases[] = {
        {"", "", "2025", {2025, 1, 1}, {2025, 12, 31}},
        {"1.1.2000", "5.5.2000", "2008", {2008, 1, 1}, {2008, 12, 31}},
        {"", "", "2099", {2099, 1, 1}, {2099, 12, 31}},
        {"", "", "2005", {}, {}},
        {"", "", "2100", {}, {}},
        {"", "", "vuosi", {}, {}},
        {"15.3.2020", "x", "", {2020, 3, 15}, {2099, 12, 31}},
        {"x", "2020-05-31", "", {2008, 1, 1}, {2020, 5, 31}},
    };
    for (const auto& c : cases) {
        prompts.clear();
        const auto period = maksukausi(QString::fromLatin1(c.from), QString::fromLatin1(c.to),
                                       QString::fromLatin1(c.year));
        ASSERT_EQ(period.has_value(), c.first.isValid()) << c.year << " " << c.from;
        if (period) {
            EXPECT_EQ(period->from, c.first) << c.from;
            EXPECT_EQ(period->to, c.last) << c.to;
            EXPECT_TRUE(prompts.shown().empty());
        } else {
            ASSERT_EQ(prompts.shown().size(), 1u);
            EXPECT_TRUE(prompts.last().prompt.startsWith(u"Vuosi "_s + QString::fromLatin1(c.year)));
        }
    }
    // A refused year changes nothing.
    earner(1, u"A"_s, QString(), Value());
    EXPECT_FALSE(PaivitaSuorituslajit(database, {}, {}, u"2005"_s));
    EXPECT_EQ(value(u"SELECT Sivutoimi FROM Palkansaajat"_s), u"Null"_s);
}

TEST_F(PayUpdates, PaymentTypesAndPensionCodesComeFromThePayOrItsEarner) {
    const struct {
        Value paySl, payElm, veromuoto, earnerSl, sivutoimi, earnerElm;
        const char *sl, *elm;
    } cases[] = {
        {u"P=Palkka"_s, u"TYEL"_s, u"PERUS"_s, u""_s, u"E"_s, u"TYEL"_s, "P", "TYEL"},
        {u" 1 "_s, u"TYEL"_s, u"PERUS"_s, u""_s, u"E"_s, u"TYEL"_s, " 1 ", "TYEL"},
        {Value(), Value(), u"PERUS"_s, u""_s, u"K"_s, u"YEL"_s, "1Y", "YEL"},
        {u""_s, u""_s, u"PERUS"_s, Value(), Value(), u"TYEL"_s, "P", "TYEL"},
        {Value(), u"MYEL"_s, u"PERUS"_s, u" H=Hallitus "_s, u"E"_s, u"TYEL"_s, "H", "MYEL"},
        {Value(), Value(), u"PERUS"_s, u""_s, u"E"_s, Value(), "P", ""},
        {Value(), Value(), u"LÄHDEVERO EI SOTUA"_s, u""_s, u"K"_s, u"YEL"_s, "Null", "Null"},
        {Value(), Value(), Value(), u""_s, u"K"_s, u"YEL"_s, "Null", "Null"},
    };
    int id = 0;
    for (const auto& c : cases) {
        ++id;
        earner(id, u"E"_s + QString::number(id), QString(), c.sivutoimi, c.earnerSl, c.earnerElm);
        Pay p;
        p.henkilo = id;
        p.maksupv = QDate(2025, 3, 28);
        p.veromuoto = c.veromuoto;
        p.suorituslaji = c.paySl;
        p.elmPerinta = c.payElm;
        pay(p);
    }
    // A pay of another year stays as it was.
    Pay other;
    other.henkilo = 1;
    other.maksupv = QDate(2024, 12, 31);
    const int otherId = pay(other);
    ASSERT_TRUE(PaivitaSuorituslajit(database, {}, {}, u"2025"_s));
    for (int i = 1; i <= id; ++i) {
        const auto& c = cases[i - 1];
        const QString where = u" FROM Palkat WHERE HenkiloId = %1 AND Maksupv > #1/1/2025#"_s.arg(i);
        EXPECT_EQ(value(u"SELECT Suorituslaji"_s + where), QString::fromUtf8(c.sl)) << i;
        EXPECT_EQ(value(u"SELECT ElmPerinta"_s + where), QString::fromUtf8(c.elm)) << i;
    }
    EXPECT_EQ(value(u"SELECT Suorituslaji FROM Palkat WHERE PalkkaId = %1"_s.arg(otherId)),
              u"Null"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Palkansaajat WHERE Sivutoimi IS NULL"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT Sivutoimi FROM Palkansaajat WHERE HenkiloId = 4"_s), u"E"_s);
}

TEST_F(PayUpdates, EveryAllowanceRowCountsAndANullPercentIsZero) {
    earner(1, u"A"_s, QString(), u"E"_s);
    const struct {
        Value percent;
        Value stored;
        std::vector<const char*> allowances;
        const char* reduction;
    } cases[] = {
        {1.5, Value(), {"1000"}, "15"},
        {1.34, Value(), {"500", "300"}, "10.72"},
        {2.0, Value(), {"1000.25"}, "20"},  // 20.005: half to even
        {Value(), money("12"), {"800"}, "0"},
        {1.5, money("12"), {}, "0"},
        {1.5, Value(), {}, "Null"},
    };
    std::vector<int> ids;
    for (const auto& c : cases) {
        Pay p;
        p.henkilo = 1;
        p.maksupv = QDate(2025, 5, 15);
        p.sotuPros = c.percent;
        p.vahSv = c.stored;
        const int id = pay(p);
        for (const char* mk : c.allowances) row(id, "SAATU PÄIVÄRAHA", mk);
        row(id, "RAHAPALKKA", "2000");
        ids.push_back(id);
    }
    ASSERT_TRUE(PaivitaSvMaksuvahennys(database, u"1.5.2025"_s, u"31.5.2025"_s, QString()));
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(value(u"SELECT VahSvMaksusta FROM Palkat WHERE PalkkaId = %1"_s.arg(ids[i])),
                  QString::fromLatin1(cases[i].reduction))
            << i;
}

TEST_F(PayUpdates, TheAnnualReturnReportRunsBothRoutinesOnItsCriteria) {
    earner(1, u"A"_s, QString(), u"K"_s);
    Pay march;
    march.henkilo = 1;
    march.maksupv = QDate(2025, 3, 28);
    march.sotuPros = 2.0;
    const int inside = pay(march);
    row(inside, "SAATU PÄIVÄRAHA", "100");
    march.maksupv = QDate(2025, 4, 1);
    const int outside = pay(march);
    row(outside, "SAATU PÄIVÄRAHA", "100");
    registerPayUpdateRoutines();
    for (const char* routine : {"PaivitaSuorituslajit", "PaivitaSvMaksuvahennys"}) {
        const dispatch::Opener* opener = dispatch::findOpener(QString::fromLatin1(routine));
        ASSERT_TRUE(opener) << routine;
        dispatch::OpenRequest request;
        request.show = dispatch::ShowKind::Run;
        request.values = {u"1.1.2025"_s, u"31.3.2025"_s, QString()};
        EXPECT_TRUE(opener->open(request).accepted) << routine;
        dispatch::unregisterOpener(QString::fromLatin1(routine));
    }
    const QString of = u" FROM Palkat WHERE PalkkaId = %1"_s;
    EXPECT_EQ(value(u"SELECT Suorituslaji"_s + of.arg(inside)), u"1"_s);
    EXPECT_EQ(value(u"SELECT VahSvMaksusta"_s + of.arg(inside)), u"2"_s);
    EXPECT_EQ(value(u"SELECT Suorituslaji"_s + of.arg(outside)), u"Null"_s);
    EXPECT_EQ(value(u"SELECT VahSvMaksusta"_s + of.arg(outside)), u"Null"_s);
}

TEST(PeriodicReturn, PeriodsAndTheContributionsHalfCent) {
    const struct {
        int pituus, kausi;
        const char* year;
        QDate first, last;
    } cases[] = {{0, 1, "2024", {2024, 2, 1}, {2024, 2, 29}},
                 {1, 2, "2025", {2025, 7, 1}, {2025, 9, 30}},
                 {2, -1, "2025", {2025, 1, 1}, {2025, 12, 31}},
                 {0, 12, "2025", {}, {}},
                 {0, 0, "20x5", {}, {}}};
    for (const auto& c : cases) {
        const auto days = verokaudenPaivat({c.pituus, c.kausi, QString::fromLatin1(c.year)});
        ASSERT_EQ(days.has_value(), c.first.isValid()) << c.kausi;
        if (days) {
            EXPECT_EQ(days->first, c.first);
            EXPECT_EQ(days->second, c.last);
        }
    }
    EXPECT_EQ(sairausvakuutusmaksu(2, *Money::parse(u"1000.25"), Money()).toText(), u"20.01"_s);
    EXPECT_EQ(sairausvakuutusmaksu(1.34, *Money::parse(u"1000"), Money()).toText(), u"13.40"_s);
    EXPECT_EQ(sairausvakuutusmaksu(0, *Money::parse(u"1000"), Money()).toText(), u"0.00"_s);
    EXPECT_EQ(normalisoiYtunnus(u"12345678"_s), u"1234567-8"_s);
    EXPECT_EQ(normalisoiYtunnus(u"1234567-1"_s), u"1234567-1"_s);
}

class PeriodicReturnFigures : public EmployerCompany {
  protected:
    void SetUp() override {
        EmployerCompany::SetUp();
        for (int i = 1; i <= 8; ++i) earner(i, u"E"_s + QString::number(i), QString(), u"E"_s);
        const QDate march(2025, 3, 28);
        const int first = pay({1, march, u"PERUSPROSENTTI"_s, "3000", "600", "100", 1.34});
        row(first, "SAATU PÄIVÄRAHA", "500");
        row(first, "SAATU PÄIVÄRAHA", "300");
        pay({2, march, u"PERUSPROSENTTI"_s, "500", "100", "0", 0.0});
        pay({3, march, u"TYÖKORVAUS EI SOTUA"_s, "1000", "150", "50", 1.34});
        pay({4, march, u"LÄHDEVERO JA SOTU"_s, "2000", "700", "0", 1.34});
        pay({5, march, u"LÄHDEVERO EI SOTUA"_s, "1000", "350", "0", 1.34});
        pay({6, march, u"PERUSPROSENTTI"_s, "1000.25", "200", "0", 2.0});
        // April: the reduction above the contribution.
        const int april = pay({7, QDate(2025, 4, 25), u"PERUSPROSENTTI"_s, "100", "10", "0", 2.0});
        row(april, "SAATU PÄIVÄRAHA", "1000");
        // May: source tax only.
        pay({8, QDate(2025, 5, 25), u"LÄHDEVERO EI SOTUA"_s, "800", "280", "0", 1.34});
        // Last year, with an allowance and no reduction stored yet.
        const int last = pay({1, QDate(2024, 12, 20), u"PERUSPROSENTTI"_s, "100", "0", "0", 2.0});
        row(last, "SAATU PÄIVÄRAHA", "1000");
        lastYear = last;
    }
    std::map<QString, QString> figures(const Verokausi& kausi) {
        const auto values = MuodostaKausiveroilmoitus(database, kausi, u"T"_s, kNow);
        std::map<QString, QString> byCode;
        if (!values) return byCode;
        auto grid = AlustaTaulukkoTA_ALV(loadFieldTable(u"VSRTASKV"_s));
        kirjoitaArvot(grid, *values);
        for (const auto& r : grid) byCode[r.code] = r.value;
        return byCode;
    }
    int lastYear = 0;
};

TEST_F(PeriodicReturnFigures, MonthSumsEveryKindOfPay) {
    auto f = figures({0, 2, u"2025"_s});
    EXPECT_EQ(f[u"000"_s], u"VSRTASKV"_s);
    EXPECT_EQ(f[u"198"_s], u"09042025080706"_s);
    EXPECT_EQ(f[u"014"_s], QString::fromLatin1(kProducerId) + u"_PA"_s);
    EXPECT_EQ(f[u"048"_s], u"KALVENTO PALKAT4700"_s);
    EXPECT_EQ(f[u"049"_s], u"09080706"_s);
    EXPECT_EQ(f[u"010"_s], kEmployerId);
    EXPECT_EQ(f[u"011"_s], u"5"_s);
    EXPECT_EQ(f[u"050"_s], u"K"_s);
    EXPECT_EQ(f[u"052"_s], u"3"_s);
    EXPECT_EQ(f[u"053"_s], u"2025"_s);
    EXPECT_EQ(f[u"056"_s], QString());
    EXPECT_EQ(f[u"601"_s], u"5400,25"_s);
    EXPECT_EQ(f[u"602"_s], u"1050,00"_s);
    EXPECT_EQ(f[u"605"_s], u"3000,00"_s);
    EXPECT_EQ(f[u"606"_s], u"1050,00"_s);
    EXPECT_EQ(f[u"609"_s], u"3900,25"_s);
    // 38,86 + 20,01 + 26,80 less the reduction 10,72 of both allowance rows.
    EXPECT_EQ(f[u"610"_s], u"74,95"_s);
    EXPECT_EQ(f[u"999"_s], u"1"_s);
}

TEST_F(PeriodicReturnFigures, NegativeContributionSourceTaxOnlyAndAnEmptyPeriod) {
    auto april = figures({0, 3, u"2025"_s});
    EXPECT_EQ(april[u"609"_s], u"100,00"_s);
    EXPECT_EQ(april[u"610"_s], u"-18,00"_s);
    EXPECT_EQ(april[u"605"_s], QString());
    EXPECT_EQ(april[u"606"_s], QString());

    auto may = figures({0, 4, u"2025"_s});
    for (const char* code : {"601", "602", "609", "610"})
        EXPECT_EQ(may[QString::fromLatin1(code)], u"0,00"_s) << code;
    EXPECT_EQ(may[u"605"_s], u"800,00"_s);
    EXPECT_EQ(may[u"606"_s], u"280,00"_s);

    prompts.clear();
    EXPECT_FALSE(MuodostaKausiveroilmoitus(database, {0, 5, u"2025"_s}, u"T"_s, kNow));
    EXPECT_EQ(prompts.last().prompt, u"Valitulta verokaudelta ei löydy palkkoja."_s);
    EXPECT_EQ(prompts.last().title, u"T"_s);
}

TEST_F(PeriodicReturnFigures, QuarterAndYearReadTheirMonthsAndTheYearUpdatesOnlyItsPays) {
    auto q1 = figures({1, 0, u"2025"_s});
    EXPECT_EQ(q1[u"050"_s], u"Q"_s);
    EXPECT_EQ(q1[u"052"_s], u"1"_s);
    EXPECT_EQ(q1[u"601"_s], u"5400,25"_s);
    auto q2 = figures({1, 1, u"2025"_s});
    EXPECT_EQ(q2[u"601"_s], u"100,00"_s);

    auto year = figures({2, -1, u"2025"_s});
    EXPECT_EQ(year[u"050"_s], u"V"_s);
    EXPECT_EQ(year[u"605"_s], u"3800,00"_s);
    EXPECT_EQ(value(u"SELECT VahSvMaksusta FROM Palkat WHERE HenkiloId = 7"_s), u"20"_s);
    EXPECT_EQ(value(u"SELECT VahSvMaksusta FROM Palkat WHERE PalkkaId = %1"_s.arg(lastYear)),
              u"Null"_s);

    // The print's formulas of the record.
    auto grid = AlustaTaulukkoTA_ALV(loadFieldTable(u"VSRTASKV"_s));
    kirjoitaArvot(grid, *MuodostaKausiveroilmoitus(database, {0, 2, u"2025"_s}, u"T"_s, kNow));
    const QStringList formulas =
        FillRptFormulas({true, u"Kahvila Oy"_s, kEmployerId, QString(), QString()},
                        HaeData(grid, true, {u"601"_s, u"699"_s, {}}));
    EXPECT_TRUE(formulas.contains(u"T601=5400.25"_s));
    EXPECT_TRUE(formulas.contains(u"T610=74.95"_s));
    EXPECT_TRUE(formulas.contains(u"T050='K'"_s));
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

// Field 014 carried "_PA" alone when no producer ID was set, and then the
// return stopped at "Ohjelmiston tuottajan y-tunnus puuttuu" and could not
// even be printed. A small company cannot know that ID: the return is
// computed as with it, field 014 only left out.
TEST_F(PeriodicReturnFigures, WithoutTheProducerIdTheReturnIsComputedWithoutField014) {
    std::map<QString, QString> with = figures({0, 2, u"2025"_s});
    ASSERT_FALSE(with.empty());
    EXPECT_TRUE(with[u"014"_s].endsWith(u"_PA"_s));
    payroll::inputs::setTaxServiceSettings({});
    prompts.clear();
    std::map<QString, QString> without = figures({0, 2, u"2025"_s});
    EXPECT_TRUE(prompts.shown().empty()) << prompts.last().prompt.toStdString();
    EXPECT_EQ(without[u"014"_s], QString());
    // Everything else as with the producer.
    for (const char* code : {"014"}) {
        with.erase(QString::fromLatin1(code));
        without.erase(QString::fromLatin1(code));
    }
    EXPECT_EQ(without, with);
}

}  // namespace
}  // namespace kx::test
