// One VAT percentage replaced by another in the products and billing rows of
// the invoicing kinds and in the accounts of bookkeeping and the purchase
// ledger.

#include "bookkeeping/chart/vat_change.h"
#include "chart_fixture.h"

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::Value;
namespace bk = kx::bookkeeping;

namespace {
Money rate(const char* text) { return *Money::parse(QString::fromLatin1(text)); }
class VatChange : public kx::test::ChartCompany {};
}  // namespace

TEST_F(VatChange, ProductsTakeTheNewRateAndGrossPricesRoundedAsTheShownOnesNeed) {
    struct Case {
        const char* name;
        const char* products;  // extra product rows
        int decimals;
        QStringList gross;
    };
    const Case cases[] = {
        {"two decimals", "", 2, {u"P1|25.5|12.55"_s, u"P3|25.5|0"_s, u"P4|~|5"_s}},
        {"a four-decimal price makes every new price four decimals",
         "INSERT INTO Tuotteet (Tuotekoodi, Yks_hinta_netto, Alv_pros, Yks_hinta) VALUES ('P2', "
         "12.3456, 24, 15.31)",
         4,
         {u"P1|25.5|12.55"_s, u"P2|25.5|15.4937"_s, u"P3|25.5|0"_s, u"P4|~|5"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        open(u"LASKU"_s);
        run(uR"(INSERT INTO Tuotteet (Tuotekoodi, Yks_hinta_netto, Alv_pros, Yks_hinta) VALUES ('P1', 10, 24, 12.4);
INSERT INTO Tuotteet (Tuotekoodi, Yks_hinta_netto, Alv_pros, Yks_hinta) VALUES ('P3', Null, 24, 3);
INSERT INTO Tuotteet (Tuotekoodi, Yks_hinta_netto, Alv_pros, Yks_hinta) VALUES ('P4', 5, Null, 5))"_s);
        if (*c.products) run(QString::fromLatin1(c.products));
        const QList<bk::VatRate> rates = bk::vatRates(db, bk::VatKind::Products);
        ASSERT_EQ(rates.size(), 2);
        EXPECT_EQ(rates[0].text, u"0"_s);
        EXPECT_EQ(rates[1].text, u"24"_s);
        EXPECT_EQ(bk::roundingDecimals(db, rates[1].stored), c.decimals);
        EXPECT_GE(bk::changeProductVat(db, rates[1].stored, rate("25.5"), c.decimals), 2);
        EXPECT_EQ(rows(u"SELECT Tuotekoodi, Alv_pros, Yks_hinta FROM Tuotteet ORDER BY "
                       "Tuotekoodi"_s),
                  c.gross);
    }
}

TEST_F(VatChange, AZeroRateTakesTheEmptyOnesWithItAndBillingRowsFollow) {
    open(u"VESIL"_s);
    run(uR"(INSERT INTO Tuotteet (Tuotekoodi, Yks_hinta_netto, Alv_pros) VALUES ('A', 10, Null);
INSERT INTO Tuotteet (Tuotekoodi, Yks_hinta_netto, Alv_pros) VALUES ('B', 20, 0);
INSERT INTO Tuotteet (Tuotekoodi, Yks_hinta_netto, Alv_pros) VALUES ('C', 30, 14);
INSERT INTO Laskutusrivit (Alvprosentti, Al_veroton, Alv, Yhteensa) VALUES (Null, 100, 0, 100);
INSERT INTO Laskutusrivit (Alvprosentti, Al_veroton, Alv, Yhteensa) VALUES (14, 50, 7, 57))"_s);
    EXPECT_EQ(bk::changeProductVat(db, Value(), rate("10"), 2), 2);
    EXPECT_EQ(bk::changeBillingRowVat(db, Value(0.0), rate("10"), 2), 1);
    EXPECT_EQ(rows(u"SELECT Tuotekoodi, Alv_pros, Yks_hinta FROM Tuotteet ORDER BY Tuotekoodi"_s),
              (QStringList{u"A|10|11"_s, u"B|10|22"_s, u"C|14|~"_s}));
    EXPECT_EQ(rows(u"SELECT Alvprosentti, Alv, Yhteensa FROM Laskutusrivit ORDER BY Al_veroton "
                   "DESC"_s),
              (QStringList{u"10|10|110"_s, u"14|7|57"_s}));
}

TEST_F(VatChange, AccountNamesTakeTheNewRateOnlyWhereItStandsAsAWholeNumber) {
    open(u"KIRJA"_s);
    run(uR"(INSERT INTO Tilit (Tilinumero, [Tilin nimi], AlvPros) VALUES ('3000', 'Myynti 24 %', 24);
INSERT INTO Tilit (Tilinumero, [Tilin nimi], AlvPros) VALUES ('3001', 'Myynti 24%', 24);
INSERT INTO Tilit (Tilinumero, [Tilin nimi], AlvPros) VALUES ('3002', 'Myynti 24', 24);
INSERT INTO Tilit (Tilinumero, [Tilin nimi], AlvPros) VALUES ('3003', 'Myynti 124 %', 24);
INSERT INTO Tilit (Tilinumero, [Tilin nimi], AlvPros) VALUES ('3004', 'Myynti 14 %', 14))"_s);
    const QList<bk::VatRate> rates = bk::vatRates(db, bk::VatKind::Accounts);
    ASSERT_EQ(rates.size(), 2);
    EXPECT_EQ(bk::changeAccountVat(db, rates[1].stored, rate("25.5")), 4);
    EXPECT_EQ(rows(u"SELECT [Tilin nimi], AlvPros FROM Tilit ORDER BY Tilinumero"_s),
              (QStringList{u"Myynti 25,5 %|25.5"_s, u"Myynti 25,5%|25.5"_s, u"Myynti 24|25.5"_s,
                           u"Myynti 124 %|25.5"_s, u"Myynti 14 %|14"_s}));
}

TEST_F(VatChange, PurchaseLedgerNamesKeepOtherNumbers) {
    open(u"OSTOT"_s);
    run(uR"(INSERT INTO Tilit (Tilinro, Tilin_nimi, Alv_pros) VALUES ('4000', 'Ostot 24', 24);
INSERT INTO Tilit (Tilinro, Tilin_nimi, Alv_pros) VALUES ('4010', 'Tili 2400 ja 24', 24);
INSERT INTO Tilit (Tilinro, Tilin_nimi, Alv_pros) VALUES ('4020', 'Ostot 10', 10))"_s);
    const QList<bk::VatRate> rates = bk::vatRates(db, bk::VatKind::PurchaseAccounts);
    ASSERT_EQ(rates.size(), 2);
    EXPECT_EQ(rates[1].text, u"24"_s);
    bk::changePurchaseAccountVat(db, rates[1].stored, rate("25.5"));
    EXPECT_EQ(rows(u"SELECT Tilin_nimi, Alv_pros FROM Tilit ORDER BY Tilinro"_s),
              (QStringList{u"Ostot 25,5|25.5"_s, u"Tili 2400 ja 25,5|25.5"_s, u"Ostot 10|10"_s}));
}

TEST(VatKinds, ByProgramKind) {
    EXPECT_EQ(bk::vatKindOf(u"KIRJA"_s), bk::VatKind::Accounts);
    EXPECT_EQ(bk::vatKindOf(u"OSTOT"_s), bk::VatKind::PurchaseAccounts);
    EXPECT_EQ(bk::vatKindOf(u"LASKU"_s), bk::VatKind::Products);
    for (const char* k : {"VESIL", "KAUKO", "JASEN", "SOPIM"})
        EXPECT_EQ(bk::vatKindOf(QString::fromLatin1(k)), bk::VatKind::ProductsAndRows);
    for (const char* k : {"BOOKK", "INVOI", "VUOKR", "PALKA"})
        EXPECT_EQ(bk::vatKindOf(QString::fromLatin1(k)), bk::VatKind::None);
}
