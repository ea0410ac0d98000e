// A pay is computed at the rates of its own year: a 3 000,00 pay in 2025 and
// in 2026 with the company's rates of that year (the program's shipped rates
// brought in as the rates window saves them), the contributions worked out
// by hand below; and a pay of a year whose rates the company lacks stops
// with its message and stores nothing.

#include "core/context.h"
#include "core/files.h"
#include "core/locale_settings.h"
#include "payroll/compute_pay.h"
#include "payroll/inputs/payroll_rates.h"
#include "payroll_fixture.h"

#include <QFile>

using namespace kx::payroll;
using namespace Qt::StringLiterals;
using kx::test::eur;
namespace in = kx::payroll::inputs;

namespace {

class YearlyRates : public kx::test::PayrollCompany {
  protected:
    // The rates files are written with the Finnish decimal comma, as the
    // Finnish edition requires of the user's number format.
    void SetUp() override {
        PayrollCompany::SetUp();
        kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    }
    void TearDown() override {
        kx::core::setUserLocale(std::nullopt);
        PayrollCompany::TearDown();
    }
    void useRatesOf(int year) {
        const QString path = in::shippedRatesPath(year);
        ASSERT_FALSE(path.isEmpty());
        in::saveRates(db, in::readRatesText(kx::core::readTextFile(path)).values);
    }
    int storedPays() {
        return int(db.openRecordset("SELECT COUNT(*) FROM Palkat",
                                    kx::platform::db::RecordsetType::Snapshot)
                       .value(0)
                       .toInt());
    }
};

// 20 % withheld on a tax card whose limit the pay stays under.
PayInput monthly(std::int64_t henkilo, QDate date, const char* healthBox) {
    PayInput in = kx::test::PayrollCompany::pay(henkilo, date, u"KIINTEÄ TULORAJA"_s);
    in.perusprosentti = eur("20");
    in.lisaprosentti = eur("40");
    in.tuloraja = eur("40000");
    in.veropaivia = 31;
    in.sotuMaksuPros = eur(healthBox);
    in.rows = {{u"1"_s, u"201"_s, u"3000,00"_s}};
    return in;
}

}  // namespace

TEST_F(YearlyRates, ThreeThousandAtEachYearsRates) {
    employee(1, "150190-123N");  // 35 in 2025, 36 in 2026
    employee(2, "100270-234N");  // 55 in 2025, 56 in 2026
    const struct {
        int year;
        QDate paid;
        int henkilo;
        const char* tyel;         // employee's TyEL: 3 000,00 x rate
        const char* tvr;          // employee's unemployment insurance
        const char* net;          // 3 000,00 - 600,00 - TyEL - TVR
        const char* health;       // the employer's health-insurance rate on the pay
        const char* healthEuros;  // 3 000,00 x that rate, reported by the employer
    } cases[] = {
        // 2025: 7,15 % / 8,65 %, 0,59 %, 1,87 %
        {2025, {2025, 3, 14}, 1, "214.50", "17.70", "2167.80", "1.87", "56.10"},
        {2025, {2025, 3, 14}, 2, "259.50", "17.70", "2122.80", "1.87", "56.10"},
        // 2026: 7,30 % at every age, 0,89 %, 1,91 %
        {2026, {2026, 3, 13}, 1, "219.00", "26.70", "2154.30", "1.91", "57.30"},
        {2026, {2026, 3, 13}, 2, "219.00", "26.70", "2154.30", "1.91", "57.30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year * 10 + c.henkilo);
        useRatesOf(c.year);
        // The box still holds the other year's rate; the calculation takes
        // the company's.
        const PayResult r = computePay(db, monthly(c.henkilo, c.paid, "1.5"));
        ASSERT_EQ(r.stoppedAt, PayStop::None);
        ASSERT_TRUE(r.stored);
        EXPECT_EQ(r.sums[sum::Brutto], eur("3000"));
        EXPECT_EQ(r.sums[sum::Ennakonpidatys], eur("600"));
        EXPECT_EQ(r.sums[sum::Elakevakuutus], eur(c.tyel));
        EXPECT_EQ(r.sums[sum::TyottVakuutus], eur(c.tvr));
        EXPECT_EQ(r.sums[sum::Maksetaan], eur(c.net));
        EXPECT_EQ(r.sotuMaksuPros, eur(c.health));
        // The reports take the employer's contribution from the stored pay.
        const double euros =
            db.openRecordset(
                  "SELECT SotuMaksuPros * Verollinen / 100 FROM Palkat WHERE PalkkaId = ?",
                  kx::platform::db::RecordsetType::Snapshot, {kx::platform::Value(r.palkkaId)})
                .value(0)
                .toDouble();
        EXPECT_EQ(kx::platform::Money::fromReal(euros).rounded(2), eur(c.healthEuros));
    }
}

TEST_F(YearlyRates, APayOfAYearWithoutRatesStopsAndSaysWhereToFetchThem) {
    employee(1, "150190-123N");
    useRatesOf(2025);
    const int before = storedPays();
    const struct {
        QDate paid;
        const char* message;
    } cases[] = {
        {{2031, 1, 15},
         "Palkkaa ei laskettu. Yhtiön laskentatiedot ovat vuodelta 2025, palkan maksupäivä on "
         "vuonna 2031. Vuoden 2031 laskentatiedot (sairausvakuutusmaksu, TyEL- ja "
         "työttömyysvakuutusmaksut, TyEL ansion alaraja) puuttuvat.\r\n\r\nHae vuoden 2031 "
         "laskentatiedot kohdasta Verotiedot > Laskentatietojen haku ja laske palkka sen jälkeen "
         "uudelleen."},
        {{2024, 12, 31},
         "Palkkaa ei laskettu. Yhtiön laskentatiedot ovat vuodelta 2025, palkan maksupäivä on "
         "vuonna 2024. Vuoden 2024 laskentatiedot (sairausvakuutusmaksu, TyEL- ja "
         "työttömyysvakuutusmaksut, TyEL ansion alaraja) puuttuvat.\r\n\r\nHae vuoden 2024 "
         "laskentatiedot kohdasta Verotiedot > Laskentatietojen haku ja laske palkka sen jälkeen "
         "uudelleen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paid.toString(Qt::ISODate).toStdString());
        const PayResult r = computePay(db, monthly(1, c.paid, "1.87"));
        EXPECT_EQ(r.stoppedAt, PayStop::RatesYear);
        EXPECT_FALSE(r.stored);
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(r.messages[0].text.toStdString(), std::string(c.message));
        EXPECT_EQ(r.messages[0].title, u"Palkkojen laskenta"_s);
        EXPECT_EQ(storedPays(), before);
    }
    // With the year's rates brought in the same pay is computed.
    useRatesOf(2026);
    EXPECT_TRUE(computePay(db, monthly(1, {2026, 1, 15}, "1.87")).stored);
    EXPECT_EQ(storedPays(), before + 1);
}

// Regression: once the company held next year's rates, a pay of last
// December could not be calculated again (it was refused for want of its
// year's rates) though the rates of its year are at hand: the working
// folder's rates file the rates window saved for that year, else the one
// the program ships. Each year's pay now takes its own year's rates.
TEST_F(YearlyRates, LastDecembersPayIsRecalculatedAtLastYearsRates) {
    employee(1, "150190-123N");
    const QString saved = kx::core::TyoKansio;
    kx::core::TyoKansio = folder.path() + u'/';
    // Next year's rates as a user types them: the TyEL share 7,50 %, the
    // unemployment insurance 1,00 %.
    in::RateColumn next =
        in::readRatesText(kx::core::readTextFile(in::shippedRatesPath(2026))).values;
    next[1] = u"2027"_s;
    next[5] = next[6] = u"7,50"_s;
    next[7] = u"1,00"_s;
    in::saveRates(db, next);
    const struct {
        const char* name;
        QDate paid;
        const char* ownFile2026;  // the working folder's copy of 2026's TyEL share; "": none
        const char* tyel;
        const char* tvr;
    } cases[] = {
        {"next year's pay at the company's rates", {2027, 1, 15}, "", "225.00", "30.00"},
        {"last December's pay at the shipped rates of its year",
         {2026, 12, 15},
         "",
         "219.00",
         "26.70"},
        {"last December's pay at the working folder's rates of its year",
         {2026, 12, 15},
         "7,40",
         "222.00",
         "26.70"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder.file(in::ratesFileName(2026)));
        if (*c.ownFile2026) {
            in::RateColumn own =
                in::readRatesText(kx::core::readTextFile(in::shippedRatesPath(2026))).values;
            own[5] = own[6] = QString::fromLatin1(c.ownFile2026);
            kx::core::writeTextFile(folder.file(in::ratesFileName(2026)), in::writeRatesText(own));
        }
        const PayResult r = computePay(db, monthly(1, c.paid, "1.91"));
        ASSERT_EQ(r.stoppedAt, PayStop::None);
        EXPECT_EQ(r.sums[sum::Elakevakuutus], eur(c.tyel));
        EXPECT_EQ(r.sums[sum::TyottVakuutus], eur(c.tvr));
    }
    kx::core::TyoKansio = saved;
}
