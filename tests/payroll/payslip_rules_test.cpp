// The pay slip's plain rules: the typed pay-type number, the row defaults by
// calculation method and average hourly earnings, the garnishment bands and
// their messages, the header's key filters and sum normalisation.

#include "payroll/payslip/garnishment.h"
#include "payroll/payslip/payslip_data.h"
#include "payroll/payslip/row_defaults.h"
#include "payroll_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace kx::payroll::payslip;
using kx::platform::Money;
using kx::test::eur;

namespace {

const QLocale kFi(QLocale::Finnish, QLocale::Finland);

TEST(PayTypeNumber, TypedCellsRoundHalfToEven) {
    const struct {
        const char* typed;
        std::optional<int> number;
    } cases[] = {{"12", 12}, {"7.5", 8},  {"6.5", 6}, {"7,5", 7},       {"abc", 0},
                 {"", 0},    {" 25", 25}, {"-3", -3}, {"32767", 32767}, {"32768", std::nullopt},
                 {"1e3", 1}, {"8.5x", 8}};
    for (const auto& c : cases)
        EXPECT_EQ(payTypeNumber(QString::fromLatin1(c.typed)), c.number) << c.typed;
    EXPECT_EQ(payTypeNotFoundMessage(25), u"Palkkalajia ' 25' ei löydy!"_s);
    EXPECT_EQ(payTypeNotFoundMessage(-2), u"Palkkalajia '-2' ei löydy!"_s);
}

TEST(RowDefaults, EveryCalculationMethod) {
    const EmployeeWages wages{eur("3200"), eur("20.00")};
    const struct {
        const char16_t* method;
        const char* peruste;
        bool garnishment;
        const char* quantity;
        const char* price;
    } cases[] = {
        {u"KUUKAUSIPALKKA", "0", false, "1", "3200"},
        {u"TUNTIPALKKA", "0", false, "1", "20"},
        {u"PROSLISÄ", "0.5", false, "1", "10"},
        {u"PROSLISÄ", "0.1225", false, "1", "2.45"},  // 2.45 exactly
        {u"PROSLISÄ", "0.1", false, "1", "2"},
        {u"PROSLISÄ", "0.5", false, "1", "10"},
        {u"ULOSOTTO", "0", true, "0", "0"},
        {u"KIINTEÄ", "45.5", false, "1", "45.5"},
        {u"LOMARAHA", "12", false, "1", "12"},
        {u"", "7", false, "1", "7"},
        {u"kuukausipalkka", "9", false, "1", "9"},  // compared exactly
    };
    for (const auto& c : cases) {
        const PayTypeMethod type{QString::fromUtf16(c.method), eur(c.peruste), {}};
        const RowDefault d = rowDefault(type, wages);
        SCOPED_TRACE(QString::fromUtf16(c.method).toStdString() + " " + c.peruste);
        EXPECT_EQ(d.garnishment, c.garnishment);
        EXPECT_EQ(d.quantity, eur(c.quantity));
        EXPECT_EQ(d.price, eur(c.price));
    }
}

TEST(RowDefaults, PercentagePriceRoundsHalfToEven) {
    const PayTypeMethod type{u"PROSLISÄ"_s, eur("0.5"), {}};
    EXPECT_EQ(rowDefault(type, {Money(), eur("20.25")}).price, eur("10.12"));  // 10.125
    EXPECT_EQ(rowDefault(type, {Money(), eur("20.35")}).price, eur("10.18"));  // 10.175
}

TEST(RowDefaults, AverageHourlyEarnings) {
    const Money kta = eur("18.3333"), holiday = eur("19.1234");
    EXPECT_EQ(averagedPrice(u"KTA", eur("1.5"), kta), eur("27.5000"));  // 27.49995
    EXPECT_EQ(averagedPrice(u"KTA", eur("1"), kta), kta);
    EXPECT_EQ(averagedPrice(u"KTA/VUOSILOMA", eur("1.5"), holiday), holiday);
    EXPECT_EQ(averagedPrice(u"", eur("1.5"), kta), eur("1.5"));
    EXPECT_EQ(averagedPrice(u"kta", eur("1.5"), kta), eur("1.5"));
    EXPECT_TRUE(paidAtAverage(u"KTA"));
    EXPECT_TRUE(paidAtAverage(u"KTA/VUOSILOMA"));
    EXPECT_FALSE(paidAtAverage(u"kta"));
}

struct GarnishmentCase {
    const char* name;
    QDate date;
    int days;
    const char* share;
    const char* net;
    GarnishmentOutcome outcome;
    const char* rate;
    const char* base;
    const char16_t* message;
};

TEST(Garnishment, BandsRatesAndMessages) {
    const QDate d2024(2024, 5, 31);
    const GarnishmentCase cases[] = {
        {"N = P", d2024, 20, "35", "700", GarnishmentOutcome::Written, "0.6667", "0",
         u"Nettopalkka = 700,00\nSuojaosuus = 700,00\nUlosotto = 0,6667 * (700,00 - 700,00)"},
        {"N = 2P", d2024, 20, "35", "1400", GarnishmentOutcome::Written, "0.6667", "700",
         u"Nettopalkka = 1400,00\nSuojaosuus = 700,00\nUlosotto = 0,6667 * (1400,00 - 700,00)"},
        {"just above 2P", d2024, 20, "35", "1400.01", GarnishmentOutcome::Written, "0.3333",
         "1400.01", u"Nettopalkka = 1400,01\n2*Suojaosuus = 1400,00\nUlosotto = 0,3333 * 1400,01"},
        {"3000/700", d2024, 20, "35", "3000", GarnishmentOutcome::Written, "0.36", "3000",
         u"Nettopalkka = 3000,00\n4*Suojaosuus = 2800,00\nUlosotto = 0,36 * 3000,00"},
        {"5000/1000", d2024, 10, "100", "5000", GarnishmentOutcome::Written, "0.39", "5000",
         u"Nettopalkka = 5000,00\n4,5*Suojaosuus = 4500,00\nUlosotto = 0,39 * 5000,00"},
        {"5.5P", d2024, 10, "100", "5500", GarnishmentOutcome::Written, "0.42", "5500",
         u"Nettopalkka = 5500,00\n5*Suojaosuus = 5000,00\nUlosotto = 0,42 * 5500,00"},
        {"6P", d2024, 10, "100", "6000", GarnishmentOutcome::Written, "0.46", "6000",
         u"Nettopalkka = 6000,00\n5,5*Suojaosuus = 5500,00\nUlosotto = 0,46 * 6000,00"},
        {"above 6P", d2024, 10, "100", "6000.01", GarnishmentOutcome::Written, "0.50", "6000.01",
         u"Nettopalkka = 6000,01\n6*Suojaosuus = 6000,00\nUlosotto = 0,50 * 6000,01"},
        {"N < P", d2024, 20, "35", "699.99", GarnishmentOutcome::NotWritten, "0", "0",
         u"Nettopalkka ei ylitä suojaosuutta.\n\nNettopalkka = 699,99\nSuojaosuus = 700,00"},
        {"no share", d2024, 20, "0", "1000", GarnishmentOutcome::NotWritten, "0", "0",
         u"Ulosottoa ei laskettu: palkansaajan suojaosuus puuttuu.\n\nNettopalkka = 1000,00"},
        {"no tax days", d2024, 0, "35", "1000", GarnishmentOutcome::NotWritten, "0", "0",
         u"Ulosottoa ei laskettu: veropäivät puuttuu.\n\nNettopalkka = 1000,00"},
        {"neither", d2024, 0, "0", "0", GarnishmentOutcome::NotWritten, "0", "0",
         u"Ulosottoa ei laskettu: palkansaajan suojaosuus ja veropäivät puuttuvat.\n\n"
         u"Nettopalkka = 0,00"},
        {"2008 within 4P", QDate(2008, 6, 30), 20, "35", "2800", GarnishmentOutcome::Written,
         "0.3333", "2800",
         u"Nettopalkka = 2800,00\n2*Suojaosuus = 1400,00\nUlosotto = 0,3333 * 2800,00"},
        {"2008 above 4P", QDate(2008, 6, 30), 20, "35", "2800.01", GarnishmentOutcome::NotWritten,
         "0", "0",
         u"Ulosottoa ei laskettu: maksupäivälle 30.6.2008 ei ole ulosoton laskentasääntöä.\n\n"
         u"Nettopalkka = 2800,01\nSuojaosuus = 700,00"},
        {"2007", QDate(2007, 1, 15), 20, "35", "1000", GarnishmentOutcome::NotWritten, "0", "0",
         u"Ulosottoa ei laskettu: maksupäivälle 15.1.2007 ei ole ulosoton laskentasääntöä.\n\n"
         u"Nettopalkka = 1000,00\nSuojaosuus = 700,00"},
        {"no date", QDate(), 20, "35", "3000", GarnishmentOutcome::NoDate, "0", "0", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Garnishment g = computeGarnishment({c.date, c.days, eur(c.share), eur(c.net)}, kFi);
        EXPECT_EQ(g.outcome, c.outcome);
        EXPECT_EQ(g.rate, eur(c.rate));
        EXPECT_EQ(g.base, eur(c.base));
        EXPECT_EQ(g.message, QString::fromUtf16(c.message));
    }
    // The worked example's row amount.
    const Garnishment g = computeGarnishment({d2024, 20, eur("35"), eur("3000")}, kFi);
    EXPECT_EQ(g.rate.multipliedBy(g.base, kx::platform::Rounding::HalfEven), eur("1080"));
    EXPECT_EQ(kGarnishmentTitle, u"Ulosoton laskentaperusteet"_s);
}

TEST(Garnishment, TaxDaysReadAsTheirLeadingNumber) {
    EXPECT_EQ(taxDaysFromText(u"20"), 20);
    EXPECT_EQ(taxDaysFromText(u"20.5"), 20);
    EXPECT_EQ(taxDaysFromText(u"21.5"), 22);
    EXPECT_EQ(taxDaysFromText(u""), 0);
    EXPECT_EQ(taxDaysFromText(u"pv"), 0);
}

TEST(HeaderFields, KeyFiltersByTag) {
    const struct {
        const char16_t* tag;
        const char16_t* accepted;
        const char16_t* refused;
    } cases[] = {
        {u"num", u"0123456789,.- \b", u"aX/+"},
        {u"date", u"0123456789. \b", u",-a"},
        {u"ptili", u"0123456789- \b", u".,a"},
        {u"date pakollinen", u"a.,1x", u""},
        {u"", u"a.,1x", u""},
    };
    for (const auto& c : cases) {
        const QString tag = QString::fromUtf16(c.tag);
        for (QChar ch : QString::fromUtf16(c.accepted))
            EXPECT_TRUE(keyAccepted(tag, ch)) << tag.toStdString() << " " << int(ch.unicode());
        for (QChar ch : QString::fromUtf16(c.refused))
            EXPECT_FALSE(keyAccepted(tag, ch)) << tag.toStdString() << " " << int(ch.unicode());
    }
}

TEST(HeaderFields, SumsKeepTheDecimalComma) {
    const struct {
        const char16_t* typed;
        const char* value;
    } cases[] = {
        {u"1.234,56", "1234.56"},
        {u"1 234,56", "1234.56"},
        {u"1\u00a0234,56", "1234.56"},
        {u"12.5", "12.5"},
        {u"12,5", "12.5"},
        {u"", "0"},
        {u"abc", "0"},
        {u"-7,25", "-7.25"},
        {u"1.234.567,8", "1234567.8"},
        {u"3,5e", "3.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sumFromText(QString::fromUtf16(c.typed)), std::optional(eur(c.value)))
            << QString::fromUtf16(c.typed).toStdString();
    const QString group = kFi.groupSeparator();
    EXPECT_EQ(normaliseSum(u"1.234,56", kFi), u"1"_s + group + u"234,56"_s);
    EXPECT_EQ(normaliseSum(u"12.5", kFi), u"12,50"_s);
    EXPECT_EQ(normaliseSum(u"", kFi), u"0,00"_s);
    // A number no amount holds is not read as nothing.
    EXPECT_EQ(sumFromText(u"99999999999999999999"), std::nullopt);
    EXPECT_EQ(normaliseSum(u"99999999999999999999", kFi), u"99999999999999999999"_s);
}

TEST(HeaderFields, SocialSecurityReductionOfTheAllowance) {
    EXPECT_EQ(socialSecurityReduction(eur("1.87"), eur("1000")), eur("18.70"));
    EXPECT_EQ(socialSecurityReduction(eur("1.87"), eur("0")), eur("0"));
    EXPECT_EQ(socialSecurityReduction(eur("1.5"), eur("333.33")), eur("5.00"));
}

TEST(StartData, BatchNumberRule) {
    const struct {
        std::optional<std::int64_t> kuukausi;
        int batch;
    } cases[] = {{0, 1}, {100, 1}, {std::nullopt, 1}, {1, 1}, {12, 12}, {99, 99}, {-5, 1}};
    for (const auto& c : cases) EXPECT_EQ(batchNumber(c.kuukausi), c.batch);
}

class PayslipData : public kx::test::PayrollCompany {};

TEST_F(PayslipData, StartDataFromTheFirstRowOrDefaults) {
    StartData none = readStartData(db);
    EXPECT_EQ(none.kuukausi, 1);
    EXPECT_FALSE(none.maksupv.isValid());
    EXPECT_TRUE(none.ajalta.isEmpty());
    run("INSERT INTO Maksutiedot (Maksupv, Kuukausi, Veropaivia, Tyopaivia, Ajalta, Ajalta_pv1) "
        "VALUES (#05/31/2024#, 100, 21, 22, 'Toukokuu', #05/01/2024#)");
    StartData s = readStartData(db);
    EXPECT_EQ(s.maksupv, QDate(2024, 5, 31));
    EXPECT_EQ(s.kuukausi, 1);
    EXPECT_EQ(s.veropaivia, 21);
    EXPECT_EQ(s.tyopaivia, 22);
    EXPECT_EQ(s.ajalta, u"Toukokuu"_s);
    EXPECT_EQ(s.ajaltaPv1, QDate(2024, 5, 1));
    EXPECT_FALSE(s.kausiPv1.isValid());
    run("UPDATE Maksutiedot SET Kuukausi = 5");
    EXPECT_EQ(readStartData(db).kuukausi, 5);
}

TEST_F(PayslipData, DeletionTakesRowsAndPayTogether) {
    employee(1, "010170-123A");
    storedPay(1, "05/31/2024", "1000", 20, "200");
    storedPay(1, "06/30/2024", "1000", 20, "200");
    const auto count = [&](const std::string& sql) {
        return db
            .openRecordset(QString::fromStdString(sql), kx::platform::db::RecordsetType::Snapshot)
            .value(0)
            .toInt();
    };
    const std::int64_t first = count("SELECT MIN(PalkkaId) FROM Palkat");
    run(QStringLiteral(
            "INSERT INTO Erittely (PalkkaId, PalkkalajiId, RiviNro, Mk) VALUES (%1, 1, 1, "
            "100)")
            .arg(first));
    run(QStringLiteral(
            "INSERT INTO Erittely (PalkkaId, PalkkalajiId, RiviNro, Mk) VALUES (%1, 4, 2, "
            "50)")
            .arg(first));
    EXPECT_EQ(receivedDailyAllowance(db, first), eur("50"));
    EXPECT_EQ(receivedDailyAllowance(db, first + 1), eur("0"));
    deletePay(db, first);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Palkat"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Erittely"), 0);

    // A delete whose second statement fails loses nothing: the pay's rows,
    // deleted first, come back.
    const std::int64_t second = first + 1;
    run(QStringLiteral(
            "INSERT INTO Erittely (PalkkaId, PalkkalajiId, RiviNro, Mk) VALUES (%1, 1, 1, "
            "100)")
            .arg(second));
    run("DROP TABLE Palkat");
    EXPECT_ANY_THROW(deletePay(db, second));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Erittely WHERE PalkkaId = " + std::to_string(second)), 1);
}

}  // namespace
