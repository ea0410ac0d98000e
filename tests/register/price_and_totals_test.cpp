// The row relation look-up with its two pricing rules, the derived price,
// column sums, the payment term and the net and VAT split: tables of cases.

#include "register_company.h"

#include "core/locale_settings.h"
#include "register/fields/field_exit.h"
#include "register/rows/grid_sums.h"
#include "register/rows/price_lookup.h"

#include <gtest/gtest.h>

using namespace kx;
using kx::test::Company;
using kx::test::Engine;
using platform::Money;

namespace {

Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

class PricingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        c = Company::make(Engine::SQLite);
        ASSERT_TRUE(c);
        for (const char* sql : {
                 "INSERT INTO Tuotteet (Tuotekoodi, Nimike, Yks, Yks_hinta, Yks_hinta_netto, Alv_pros, AL_PROS, "
                 "AL_PROS2, AL_PROS3, AL_PROS4, AL_PROS5) VALUES ('P1', 'Ruuvi', 'kpl', 14, 11.25, 24, 1, 2, 3, 4, 5)",
                 "INSERT INTO Tuotteet (Tuotekoodi, Nimike, Yks_hinta, Yks_hinta_netto) VALUES ('P2', 'Mutteri', 7, 7)",
                 "INSERT INTO Laskut (Laskunro, As_nro, Paivays) VALUES (6001, 1001, #01/10/2024#)",
                 "INSERT INTO Laskut (Laskunro, As_nro, Paivays) VALUES (6002, 1001, #03/01/2024#)",
                 "INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Yks_hinta) VALUES (6001, 1, 'P1', 10)",
                 "INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Yks_hinta) VALUES (6002, 1, 'P1', 20)",
                 "INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Yks_hinta) VALUES (6001, 2, 'P2', 7)",
                 "INSERT INTO OSTOLASK (NRO, PAIVAYS) VALUES (1, #01/10/2024#)",
                 "INSERT INTO OSTOLASK (NRO, PAIVAYS) VALUES (2, #02/01/2024#)",
                 "INSERT INTO ORIVIT (LASKU_NRO, RIVI, TUOTEKOODI, YKS_HINTA) VALUES (1, 1, 'P1', 8)",
                 "INSERT INTO ORIVIT (LASKU_NRO, RIVI, TUOTEKOODI, YKS_HINTA) VALUES (1, 2, 'P2', 8)",
                 "INSERT INTO ORIVIT (LASKU_NRO, RIVI, TUOTEKOODI, YKS_HINTA) VALUES (2, 1, 'P1', 9)",
                 "INSERT INTO ORIVIT (LASKU_NRO, RIVI, TUOTEKOODI, YKS_HINTA) VALUES (2, 2, 'P2', 9)",
             })
            c->db().execute(QString::fromLatin1(sql));
    }
    void TearDown() override {
        c.reset();
        core::setUserLocale(std::nullopt);
    }
    std::unique_ptr<Company> c;
};

TEST_F(PricingTest, TheDerivedPriceScalesTheLastSaleByThePurchasePrice) {
    // 10,00 / 8,00 x 9,00: the list net price is 11,25, so nothing is shown.
    // The sale on the invoice date itself (20,00) does not count, the
    // purchase on the date of the last sale does.
    reg::DerivedPrice p = reg::HaeHinta(c->db(), "P1", "1001", QDate(2024, 3, 1));
    EXPECT_EQ(p.price, m("11.25"));
    EXPECT_EQ(p.lastSale, m("10"));
    EXPECT_EQ(p.purchaseAtSale, m("8"));
    EXPECT_FALSE(p.differs());
    // 10,00 / 8,00 x 8,10 = 10,125: the tie goes to the even cent.
    c->db().execute("UPDATE ORIVIT SET YKS_HINTA = 8.1 WHERE LASKU_NRO = 2 AND RIVI = 1");
    p = reg::HaeHinta(c->db(), "P1", "1001", QDate(2024, 3, 1));
    EXPECT_EQ(p.price, m("10.12"));
    EXPECT_TRUE(p.differs());
    EXPECT_EQ(reg::derivedPriceMessage(p, QLocale(QLocale::Finnish, QLocale::Finland)),
              "Hinnoittelu, Ostohinta * (Edellinen myyntihinta/Edellinen ostohinta): \n\n8,10 * (10,00/8,00) = "
              "10,13\n\nHinnaston hinta: 11,25");
    struct Case {
        const char* product;
        const char* customer;
        QDate date;
    } none[] = {
        {"P2", "1001", QDate(2024, 3, 1)},   // 7,00 sold against 8,00 bought
        {"P1", "1002", QDate(2024, 3, 1)},   // never bought it
        {"P1", "", QDate(2024, 3, 1)},       // no customer
        {"P1", "0", QDate(2024, 3, 1)},
        {"P1", "1001", QDate(2024, 1, 10)},  // no sale before the date
        {"P1", "1001", QDate()},
    };
    for (const Case& k : none)
        EXPECT_EQ(reg::HaeHinta(c->db(), k.product, k.customer, k.date).price, Money())
            << k.product << " " << k.customer;
}

TEST_F(PricingTest, TheRelationFillsTheRowAndTheDiscountGroupPicksTheDiscount) {
    const auto relation = reg::rowRelationFromTag(
        "Ajorivit,Lasku_nro,Laskunro,Tuotteet,Tuotekoodi,Tuotekoodi,Nimike,,0,Yks,Yks_hinta,,AL_PROS,Alv_pros");
    ASSERT_TRUE(relation);
    EXPECT_FALSE(reg::rowRelationFromTag("Ajorivit,Lasku_nro,Laskunro"));
    struct Case {
        const char* mode;
        const char* group;
        const char* discount;
        const char* price;
    } cases[] = {
        {"3", "2", "3", "14"},   // group 2: AL_PROS3
        {"3", "5", "1", "14"},   // any other group: AL_PROS
        {"3", "", "1", "14"},
        {"31", "2", "1", "14"},  // neither rule: copied as stored
        {"21", "2", "1", "11,25"},
    };
    for (const Case& k : cases) {
        reg::RelationContext context;
        context.vatMode = k.mode;
        context.discountGroup = k.group;
        context.pricingKind = true;
        context.customerNumber = "1001";
        context.invoiceDate = QDate(2024, 3, 1);
        const auto values = reg::rowRelationValues(c->db(), *relation, "P1", context);
        ASSERT_TRUE(values) << k.mode;
        ASSERT_EQ(values->size(), 8u);
        EXPECT_EQ((*values)[0], std::optional<QString>("Ruuvi"));
        EXPECT_FALSE((*values)[1]);  // an empty item leaves its column alone
        EXPECT_FALSE((*values)[2]);  // and so does "0"
        EXPECT_EQ((*values)[3], std::optional<QString>("kpl"));
        EXPECT_EQ((*values)[4], std::optional<QString>(k.price)) << k.mode;
        EXPECT_EQ((*values)[6], std::optional<QString>(k.discount)) << k.mode << " " << k.group;
        EXPECT_EQ((*values)[7], std::optional<QString>("24"));
    }
    EXPECT_FALSE(reg::rowRelationValues(c->db(), *relation, "EI", {}));
}

TEST(GridSums, SumsInTwoDecimalsAndEmptyForNothing) {
    core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    struct Case {
        QStringList cells;
        const char* sum;
    } cases[] = {
        {{"10,00", "2,5", " 0,005 "}, "12,51"},
        {{"", "x", ""}, ""},
        {{"1,10", "-1,10"}, ""},
        {{"1234,5"}, "1234,50"},
        {{"0,1", "0,2"}, "0,30"},
    };
    for (const Case& k : cases) EXPECT_EQ(reg::columnSumText(k.cells), k.sum) << k.cells.join('|').toStdString();
    core::setUserLocale(std::nullopt);
    const QString list = "ALV_netto Al_veroton\r\nAlv_mk Alv_mk\r\nYht_mk Yht_mk\r\nKopio yht_mk";
    EXPECT_EQ(reg::sumTargets(list, "YHT_MK"), (QStringList{"Yht_mk", "Kopio"}));
    EXPECT_EQ(reg::sumTargets(list, "Maara"), QStringList{});
}

TEST(FieldExit, NetAndVatSplitTiesToTheEvenCent) {
    struct Case {
        const char *total, *percent, *net, *vat;
    } cases[] = {
        {"100", "24", "80.65", "19.35"}, {"100", "0", "100", "0"},     {"124", "24", "100", "24"},
        {"10.25", "25", "8.2", "2.05"},  {"0.01", "0", "0.01", "0"},  {"-100", "24", "-80.65", "-19.35"},
        {"100", "25.5", "79.68", "20.32"},
    };
    for (const Case& k : cases) {
        const reg::NetAndVat s = reg::netAndVat(m(k.total), m(k.percent));
        EXPECT_EQ(s.net, m(k.net)) << k.total << " " << k.percent;
        EXPECT_EQ(s.vat, m(k.vat)) << k.total << " " << k.percent;
    }
    // 1,25 at 150 %: 0,5 exactly; 0,025 to the cent is a tie.
    EXPECT_EQ(reg::netAndVat(m("0.05"), m("100")).net, m("0.02"));
    EXPECT_EQ(reg::netAndVat(m("0.07"), m("100")).net, m("0.04"));
}

TEST(FieldExit, TheDueDateAddsTheTermsLeadingDays) {
    EXPECT_EQ(reg::dueDateFor(QDate(2023, 2, 28), "14 pv netto"), QDate(2023, 3, 14));
    EXPECT_EQ(reg::dueDateFor(QDate(2024, 2, 28), "1"), QDate(2024, 2, 29));
    EXPECT_EQ(reg::dueDateFor(QDate(2023, 2, 28), "netto"), QDate(2023, 2, 28));
    EXPECT_EQ(reg::dueDateFor(QDate(2023, 2, 28), ""), QDate(2023, 2, 28));
}

TEST(FieldExit, TheGivenTermWinsThenTheCustomersThenTheCompanys) {
    auto c = Company::make(Engine::SQLite);
    ASSERT_TRUE(c);
    EXPECT_EQ(reg::HaeLaskunMaksuehto(c->db(), "7", "1001"), "7");
    EXPECT_EQ(reg::HaeLaskunMaksuehto(c->db(), "", "1001"), "14 pv netto");
    EXPECT_EQ(reg::HaeLaskunMaksuehto(c->db(), "", "1002"), "");  // no term anywhere
    c->db().execute("UPDATE Yhtio SET Maksuehto = '30 pv'");
    EXPECT_EQ(reg::HaeLaskunMaksuehto(c->db(), "", "1002"), "30 pv");
    EXPECT_EQ(reg::HaeLaskunMaksuehto(c->db(), "", "9999"), "30 pv");
    EXPECT_EQ(reg::HaeLaskunMaksuehto(c->db(), "", ""), "30 pv");
    EXPECT_EQ(reg::HaeLaskunMaksuehto(c->db(), "", "1001 OR 1=1"), "30 pv");  // a number or nothing
}

}  // namespace
