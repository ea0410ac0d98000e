// The contributions of a pay: TyEL bands by age and payment year, the
// additional pension, the union fee, unemployment insurance, the
// health-insurance percentage, part-owners, entrepreneurs and the codes.

#include "payroll/contributions.h"
#include "payroll_fixture.h"

using namespace kx::payroll;
using kx::test::eur;

namespace {

struct Case {
    const char* name;
    const char* sotu;
    QDate date;
    const char* system = "TYEL";
    const char* base = "3000";
    // expected
    const char* pension = "0";
    const char* unemployment = "0";
    const char* codes = "";
    const char* status = nullptr;  // when given, the status line begins so
    const char* percent = "1.87";  // the stored health-insurance percentage
};

PayResult contribute(const Case& c, Employee employee = {}, const char* method = "KUMULATIIVINEN",
                     PaySums* out = nullptr) {
    PayInput pay;
    pay.maksupv = c.date;
    pay.elmPerinta = QString::fromUtf8(c.system);
    pay.veromuoto = QString::fromUtf8(method);
    pay.sotuMaksuPros = eur("1.87");
    pay.lisaelakepros = eur("1");
    pay.lisaelakeTapros = eur("2");
    employee.sotu = QString::fromUtf8(c.sotu);
    const CompanyRates company{eur("1.87"), eur("7.15"), eur("8.65"), eur("1.5"), eur("60")};
    PayResult r;
    r.sotuMaksuPros = pay.sotuMaksuPros;
    PaySums sums{};
    computeContributions({pay, employee, company, eur(c.base), eur(c.base), false}, sums, r);
    r.sums = sums;
    if (out) *out = sums;
    return r;
}

}  // namespace

TEST(PayContributions, PensionAndUnemploymentByAgeAndYear) {
    const Case cases[] = {
        {"35 in 2025",
         "150190-",
         {2025, 3, 15},
         "TYEL",
         "3000",
         "214.50",
         "45",
         "",
         "Ikä 35 v. eläkemaksu 17-52 ja 63-69 vuotiaalta 7,15 %."},
        {"June 1972 in June", "150672-", {2025, 6, 15}, "TYEL", "1000", "71.50", "15", ""},
        {"June 1972 in July",
         "150672-",
         {2025, 7, 15},
         "TYEL",
         "1000",
         "86.50",
         "15",
         "",
         "Ikä 53 v. eläkemaksu 53-62 vuotiaalta 8,65 %."},
        {"U 68 at 67", "150157-", {2025, 1, 15}, "TYEL", "1000", "71.50", "0", "5"},
        {"U 68 at 68",
         "150157-",
         {2025, 7, 15},
         "TYEL",
         "1000",
         "0",
         "0",
         "2 3 5",
         "Ei eläkemaksua, ikä yli 67. Ei sv-maksua, ikä yli 67.",
         "0"},
        {"U 69 at 68", "150160-", {2028, 7, 15}, "TYEL", "1000", "71.50", "0", "2 5", nullptr, "0"},
        {"U 70 at 69", "150165-", {2034, 7, 15}, "TYEL", "1000", "71.50", "0", "2 5", nullptr, "0"},
        {"17 in 2016",
         "150698-",
         {2016, 1, 15},
         "TYEL",
         "1000",
         "0",
         "15",
         "",
         "Ikä 17 v. Ei eläkemaksua."},
        {"17 in 2017", "150699-", {2017, 1, 15}, "TYEL", "1000", "71.50", "15", ""},
        {"60 in 2016",
         "150655-",
         {2016, 1, 15},
         "TYEL",
         "1000",
         "86.50",
         "15",
         "",
         "Ikä 60 v. 53-67 vuotiaan eläkemaksu 8,65 %."},
        {"YEL",
         "150390-",
         {2025, 3, 15},
         "YEL",
         "1000",
         "0",
         "0",
         "3 4 5",
         "YEL/MYEL - ei eläke-, työttömyys- eikä tapaturmavakuutusmaksun alainen."},
        {"TYEL-KK under the limit",
         "150390-",
         {2025, 3, 15},
         "TYEL-KK",
         "40",
         "2.86",
         "0.60",
         "3",
         "Verotettava tulo 40,00. TyEL -alaraja 60,00. Tarkista 'El.maksuperintä'."},
        {"no system",
         "150390-",
         {2025, 3, 15},
         "",
         "40",
         "0",
         "0",
         "3",
         "Verotettava tulo 40,00. TyEL -alaraja 60,00."},
        {"17 before August 2022", "150605A", {2022, 7, 31}, "TYEL", "1000", "71.50", "15", ""},
        {"17 from August 2022",
         "150605A",
         {2022, 8, 1},
         "TYEL",
         "1000",
         "71.50",
         "0",
         "5",
         "Ei tyött.vak.maksua, ikä alle 18."},
        {"64", "150660-", {2025, 3, 15}, "TYEL", "1000", "71.50", "15", ""},
        {"65",
         "150659-",
         {2025, 3, 15},
         "TYEL",
         "1000",
         "71.50",
         "0",
         "5",
         "Ei tyött.vak.maksua, ikä yli 64."},
        {"no identity code",
         "",
         {2025, 3, 15},
         "TYEL",
         "1000",
         "0",
         "0",
         "2 3 5",
         "Ei eläkemaksua, ikä alle 17.",
         "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PayResult r = contribute(c);
        EXPECT_EQ(r.sums[sum::Elakevakuutus], eur(c.pension));
        EXPECT_EQ(r.sums[sum::TyottVakuutus], eur(c.unemployment));
        EXPECT_EQ(r.vakPoikkeus, QString::fromUtf8(c.codes));
        if (c.status) {
            EXPECT_TRUE(r.status.startsWith(QString::fromUtf8(c.status))) << r.status.toStdString();
        }
        EXPECT_EQ(r.sotuMaksuPros, eur(c.percent));
    }
}

TEST(PayContributions, AdditionalPensionGoesWithTheTyelBand) {
    const PayResult r = contribute({"35", "150190-", {2025, 3, 15}});
    EXPECT_EQ(r.sums[sum::Elakevakuutus], eur("214.50"));
    EXPECT_EQ(r.sums[sum::Lisaelakemaksu], eur("30"));
    EXPECT_EQ(r.sums[sum::Lisaelakemaksu_ta], eur("60"));
}

TEST(PayContributions, AMalformedIdentityCodeGivesNoPensionAndNoError) {
    const PayResult r = contribute({"malformed", "AB", {2025, 3, 15}});
    EXPECT_EQ(r.sums[sum::Elakevakuutus], Money());
    EXPECT_EQ(r.age, 0);
    EXPECT_TRUE(r.status.contains("Ei eläkemaksua, ikä alle 17."));
}

TEST(PayContributions, UnionFeeIsFixedOrAPercentageOfTheTaxableIncome) {
    Employee e;
    e.ayJsmPros = eur("1.5");
    EXPECT_EQ(unionFee(e, eur("2000")), eur("30"));
    e.ayJsm = eur("25");
    EXPECT_EQ(unionFee(e, eur("2000")), eur("25"));
}

TEST(PayContributions, PartOwners) {
    Employee owner;
    owner.elakeprosentti = eur("0.5");
    PayResult r = contribute({"0.5 under YEL", "150385-", {2025, 3, 15}, "YEL", "4000"}, owner);
    EXPECT_EQ(r.sums[sum::TyottVakuutus], eur("20"));
    ASSERT_FALSE(r.messages.empty());
    EXPECT_TRUE(r.messages.back().text.startsWith("Palkansaaja on osaomistaja."));
    owner.elakeprosentti = eur("150");
    r = contribute({"150 under YEL", "150385-", {2025, 3, 15}, "YEL", "4000"}, owner);
    EXPECT_EQ(r.sums[sum::TyottVakuutus], Money());
    r = contribute({"150 under TYEL", "150385-", {2025, 3, 15}, "TYEL", "4000"}, owner);
    EXPECT_EQ(r.sums[sum::TyottVakuutus], eur("60"));
}

TEST(PayContributions, WorkCompensationCarriesNoEmployeeContributions) {
    const PayResult r =
        contribute({"work compensation", "150390-", {2025, 3, 15}}, {}, "TYÖKORVAUS EI SOTUA");
    EXPECT_EQ(r.vakPoikkeus, "1");
    EXPECT_EQ(r.sums[sum::Elakevakuutus], Money());
    EXPECT_EQ(r.sums[sum::Lisaelakemaksu], Money());
    EXPECT_EQ(r.sums[sum::Lisaelakemaksu_ta], Money());
    EXPECT_EQ(r.sums[sum::TyottVakuutus], Money());
    EXPECT_EQ(r.sotuMaksuPros, Money());
    EXPECT_TRUE(r.status.contains("Tulolajikoodi:"));
}

TEST(PayContributions, SmallEntrepreneurs) {
    Employee entrepreneur;
    entrepreneur.tyoaikamuoto = "1";
    PayInput pay;
    pay.maksupv = {2025, 3, 15};
    pay.elmPerinta = "TYEL";
    PayResult r;
    PaySums sums{};
    EXPECT_FALSE(
        computeContributions({pay, entrepreneur, {}, eur("1000"), eur("1000"), false}, sums, r));
    EXPECT_TRUE(r.messages.back().text.endsWith("Keskeytys!"));

    Case c2020{"2020", "150385-", {2020, 3, 15}, ""};
    r = contribute(c2020, entrepreneur);
    EXPECT_EQ(r.vakPoikkeus, "1");
    EXPECT_TRUE(r.status.startsWith("Yrittäjä, yrittäjätulo pienimuotoista. Ei sairaus-"));
    Case c2019{"2019", "150385-", {2019, 3, 15}, ""};
    r = contribute(c2019, entrepreneur);
    EXPECT_EQ(r.vakPoikkeus, "3 4 5");
    EXPECT_TRUE(r.status.startsWith("Yrittäjä, yrittäjätulo pienimuotoista. Ei eläke-"));
}
