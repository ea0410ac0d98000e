// The metered kinds' basic data as a newcomer types it from an empty folder:
// the billing rows and billing bases opened and closed untouched, then a
// customer, a meter and a fee type, and two billing-basis rows of the meter,
// whose totals follow its rows as they are stored and deleted.

#include "billing_basis_road.h"
#include "invariants.h"

#include <QLineEdit>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

using kx::test::BillingBasisRoad;

namespace {

// Opening the billing rows and closing them with nothing typed stored an
// empty row 1001, and the billing bases then failed with "Virhetilanne 3022"
// on their own first record: a window closed untouched now writes nothing.
TEST_F(BillingBasisRoad, WindowsClosedUntouchedWriteNothing) {
    for (const QString& kind : {u"VESIL"_s, u"KAUKO"_s}) {
        SCOPED_TRACE(kind.toStdString());
        ASSERT_TRUE(start(kind + u"_uusi"_s));
        ASSERT_NE(openRegister({u"Perustiedot"_s, u"Laskutusrivit"_s}), nullptr);
        closeFront();
        EXPECT_EQ(count(u"SELECT Count(*) FROM Laskutusrivit"_s), 0);
        ASSERT_NE(openRegister({u"Perustiedot"_s, u"Mittarien laskutusperusteet"_s}), nullptr);
        closeFront();
        EXPECT_EQ(count(u"SELECT Count(*) FROM Laskutusrivit"_s), 0);
        EXPECT_FALSE(wasTold(u"3022"_s)) << toldSoFar().toStdString();
        TearDown();
        SetUp();
    }
    kx::test::expectRoadInvariants(prompts());
}

TEST_F(BillingBasisRoad, AMeterGetsTwoBillingRowsPricedFromItsFeeType) {
    ASSERT_TRUE(start(u"VESIL_uusi"_s));
    // The company prices without VAT, as a new company does.
    EXPECT_EQ(rows(u"SELECT ALV_Laskenta FROM Yhtio"_s), QStringList{u"1"_s});

    ASSERT_NO_FATAL_FAILURE(typeCustomerMeterAndFeeType());
    ASSERT_EQ(rows(u"SELECT Mittarinumero, Asiakasnumero FROM Mittarit"_s),
              QStringList{u"M-100|1001.00"_s});
    ASSERT_EQ(
        rows(u"SELECT Tuotekoodi, Yks_hinta_netto, Alv_pros, Yks_hinta, Ryhma FROM Tuotteet"_s),
        QStringList{u"VESI|2.40|25.50|3.01|TASAUS"_s})
        << toldSoFar().toStdString();

    auto* w = openRegister({u"Perustiedot"_s, u"Mittarien laskutusperusteet"_s});
    ASSERT_NE(w, nullptr);
    typeInto(w, u"MittariID"_s, u"1001\t"_s);
    EXPECT_EQ(text(w, u"Asiakasnum"_s), u"1001"_s);  // the meter's customer
    // The fee type's code fills the row from the product, at the price
    // without VAT the product was typed with.
    typeInto(w, u"MaksulajiID"_s, u"VESI\t"_s);
    EXPECT_EQ(text(w, u"Tuotekoodi"_s), u"VESI"_s);
    EXPECT_EQ(text(w, u"Nimike"_s), u"Vesi"_s);
    EXPECT_EQ(text(w, u"Yksikko"_s), u"m3"_s);
    EXPECT_EQ(text(w, u"Yksikkohinta"_s), u"2,40"_s);
    EXPECT_EQ(text(w, u"Alvprosentti"_s), u"25,50"_s);
    typeInto(w, u"Maara"_s, u"60\t"_s);
    EXPECT_EQ(text(w, u"Al_veroton"_s), u"144,00"_s);
    EXPECT_EQ(text(w, u"Alv"_s), u"36,72"_s);
    EXPECT_EQ(text(w, u"Yhteensa"_s), u"180,72"_s);

    // "Lisää uusi" shows a new row of the same meter; the first is stored.
    const QString first = text(w, u"ID"_s);
    pressButton(w, u"uusi"_s);
    EXPECT_NE(text(w, u"ID"_s), first);
    EXPECT_EQ(text(w, u"MittariID"_s), u"1001"_s);
    EXPECT_EQ(text(w, u"Maara"_s), QString());
    EXPECT_EQ(rows(u"SELECT MittariID, Rivi, MaksulajiID, Maara, Yksikkohinta, Al_veroton, Alv, "
                   "Yhteensa FROM Laskutusrivit WHERE MaksulajiID IS NOT NULL"_s),
              QStringList{u"1001.00|1.00|VESI|60.00|2.40|144.00|36.72|180.72"_s});

    // A meter number typed after the one shown names no meter: refused, and
    // the meter stays.
    typeAfter(w, u"MittariID"_s, u"1001\t"_s);
    EXPECT_TRUE(wasTold(u"Mittaria 10011001 ei löydy."_s)) << toldSoFar().toStdString();
    EXPECT_EQ(text(w, u"MittariID"_s), u"1001"_s);
    // So is a fee type that is no product.
    typeInto(w, u"MaksulajiID"_s, u"PERUS\t"_s);
    EXPECT_TRUE(wasTold(u"Maksulajia PERUS ei löydy tuotteista."_s)) << toldSoFar().toStdString();
    EXPECT_EQ(text(w, u"MaksulajiID"_s), QString());
    typeInto(w, u"MaksulajiID"_s, u"VESI\t"_s);
    // 12,5 × 2,40 = 30,00; 30,00 × 25,5 % = 7,65.
    typeInto(w, u"Maara"_s, u"12,5\t"_s);
    EXPECT_EQ(text(w, u"Yhteensa"_s), u"37,65"_s);
    kx::test::keepPicture(main(), "billing_basis_second_row.png", QSize(1280, 900));
    closeFront();

    EXPECT_EQ(rows(u"SELECT ID, MittariID, Asiakasnum, Rivi, MaksulajiID, Maara, Al_veroton, Alv, "
                   "Yhteensa FROM Laskutusrivit ORDER BY ID"_s),
              (QStringList{u"1001.00|1001.00|1001.00|1.00|VESI|60.00|144.00|36.72|180.72"_s,
                           u"1002.00|1001.00|1001.00|2.00|VESI|12.50|30.00|7.65|37.65"_s}));
    kx::test::expectRoadInvariants(prompts());
}

// A billing row deleted in the billing bases left the meter's totals as
// they were, though they follow each row as it is stored: the meter list
// and the generation window showed a sum of rows no longer there. A row
// deleted, one added with "Lisää uusi" and given up, and the meter's last
// row deleted each leave the totals the sums of the rows left; "Ei" to the
// question deletes nothing.
TEST_F(BillingBasisRoad, AMetersTotalsFollowItsRowsAsTheyAreDeleted) {
    for (const QString& kind : {u"VESIL"_s, u"KAUKO"_s}) {
        SCOPED_TRACE(kind.toStdString());
        ASSERT_TRUE(start(kind + u"_poisto"_s));
        ASSERT_NO_FATAL_FAILURE(typeCustomerMeterAndFeeType());
        kx::reg::RegisterWindow* w = nullptr;
        ASSERT_NO_FATAL_FAILURE(w = openBasesOnANewRow());
        ASSERT_NE(w, nullptr);
        typeInto(w, u"Maara"_s, u"60\t"_s);
        ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
        typeInto(w, u"MaksulajiID"_s, u"VESI\t"_s);
        typeInto(w, u"Maara"_s, u"12,5\t"_s);
        ASSERT_NO_FATAL_FAILURE(pressButton(w, u"edellinen"_s));
        ASSERT_EQ(text(w, u"Maara"_s), u"60,00"_s);
        const QString totals = u"SELECT Al_veroton, Alv, Yhteensa FROM Mittarit"_s;
        // 144,00 + 36,72 and 30,00 + 7,65.
        ASSERT_EQ(one(totals), u"174.00|44.37|218.37"_s) << toldSoFar().toStdString();

        SCOPED_TRACE("\"Ei\" to the question");
        prompts().answer(kx::platform::ui::answer::No);
        ASSERT_NO_FATAL_FAILURE(pressButton(w, u"poista"_s));
        EXPECT_TRUE(wasTold(u"Poistetaanko Tunniste"_s)) << toldSoFar().toStdString();
        EXPECT_EQ(count(u"SELECT Count(*) FROM Laskutusrivit"_s), 2);
        EXPECT_EQ(one(totals), u"174.00|44.37|218.37"_s);

        SCOPED_TRACE("the first row deleted");
        prompts().answer(kx::platform::ui::answer::Yes);
        ASSERT_NO_FATAL_FAILURE(pressButton(w, u"poista"_s));
        EXPECT_EQ(count(u"SELECT Count(*) FROM Laskutusrivit"_s), 1);
        EXPECT_EQ(text(w, u"Maara"_s), u"12,50"_s);
        EXPECT_EQ(one(totals), u"30.00|7.65|37.65"_s) << toldSoFar().toStdString();
        closeFront();
        // The meter's register shows what is left.
        auto* meters = openRegister({u"Perustiedot"_s, u"Mittarit"_s});
        ASSERT_NE(meters, nullptr);
        EXPECT_EQ(text(meters, u"Yhteensa"_s), u"37,65"_s);
        closeFront();
        w = openRegister({u"Perustiedot"_s, u"Mittarien laskutusperusteet"_s});
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(text(w, u"Maara"_s), u"12,50"_s);

        SCOPED_TRACE("a row added and given up");
        ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
        // The new row is on screen only until it is typed into: given up, it
        // is gone without a question and the stored row is shown again.
        ASSERT_EQ(count(u"SELECT Count(*) FROM Laskutusrivit"_s), 1);
        ASSERT_NO_FATAL_FAILURE(pressButton(w, u"poista"_s));
        EXPECT_EQ(count(u"SELECT Count(*) FROM Laskutusrivit"_s), 1);
        EXPECT_EQ(text(w, u"Maara"_s), u"12,50"_s);
        EXPECT_EQ(one(totals), u"30.00|7.65|37.65"_s) << toldSoFar().toStdString();

        SCOPED_TRACE("the meter's last row deleted");
        prompts().answer(kx::platform::ui::answer::Yes);
        ASSERT_NO_FATAL_FAILURE(pressButton(w, u"poista"_s));
        EXPECT_EQ(count(u"SELECT Count(*) FROM Laskutusrivit"_s), 0);
        EXPECT_EQ(one(totals), u"0.00|0.00|0.00"_s) << toldSoFar().toStdString();
        closeFront();
        kx::test::expectRoadInvariants(prompts());
        TearDown();
        SetUp();
    }
}

// A quantity typed and the record left at once by Ctrl+PageUp, the focus
// still in the box, was stored without the amounts it gives: the row billed
// nothing though it showed a quantity. The box is left as the record is, and
// the amounts and the meter's totals follow; F9's list does the same.
TEST_F(BillingBasisRoad, AQuantityLeftByAKeyCommandStillPricesItsRow) {
    ASSERT_TRUE(start(u"VESIL_nappain"_s));
    ASSERT_NO_FATAL_FAILURE(typeCustomerMeterAndFeeType());
    kx::reg::RegisterWindow* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(w = openBasesOnANewRow());
    ASSERT_NE(w, nullptr);
    typeInto(w, u"Maara"_s, u"60"_s);
    kx::test::press(Qt::Key_F9);
    kx::test::press(Qt::Key_F9);
    EXPECT_EQ(text(w, u"Yhteensa"_s), u"180,72"_s);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    typeInto(w, u"MaksulajiID"_s, u"VESI\t"_s);
    typeInto(w, u"Maara"_s, u"12,5"_s);
    kx::test::press(Qt::Key_PageUp, Qt::ControlModifier);
    ASSERT_EQ(text(w, u"Maara"_s), u"60,00"_s);
    closeFront();
    EXPECT_EQ(rows(u"SELECT Maara, Al_veroton, Alv, Yhteensa FROM Laskutusrivit ORDER BY ID"_s),
              (QStringList{u"60.00|144.00|36.72|180.72"_s, u"12.50|30.00|7.65|37.65"_s}))
        << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT Al_veroton, Alv, Yhteensa FROM Mittarit"_s), u"174.00|44.37|218.37"_s);
    kx::test::expectRoadInvariants(prompts());
}

}  // namespace

namespace {

// Regression: the meters' billing bases list only rows with a meter, so with
// the customers' own billing rows stored from 1001 on their list was empty,
// and its first record took the key 1001 and was refused on save with
// "Virhetilanne 3022" (a duplicate key). The first record of an empty list
// takes its table's next free key; in an empty table that is 1001, as the
// customers' first row shows.
TEST_F(BillingBasisRoad, TheFirstBasisRowBesideCustomersRowsGetsAFreeKey) {
    for (const QString& kind : {u"VESIL"_s, u"KAUKO"_s}) {
        SCOPED_TRACE(kind.toStdString());
        ASSERT_TRUE(start(kind + u"_avain"_s));
        ASSERT_NO_FATAL_FAILURE(typeCustomerMeterAndFeeType());
        auto* rows = openRegister({u"Perustiedot"_s, u"Laskutusrivit"_s});
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(text(rows, u"ID"_s), u"1001"_s);
        typeInto(rows, u"Asiakasnum"_s, u"1001\t"_s);
        typeInto(rows, u"Tuotekoodi"_s, u"VESI\t"_s);
        typeInto(rows, u"Maara"_s, u"1\t"_s);
        closeFront();
        ASSERT_EQ(count(u"SELECT Count(*) FROM Laskutusrivit WHERE ID = 1001"_s), 1)
            << toldSoFar().toStdString();

        kx::reg::RegisterWindow* w = nullptr;
        ASSERT_NO_FATAL_FAILURE(w = openBasesOnANewRow());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(text(w, u"ID"_s), u"1002"_s);
        typeInto(w, u"Maara"_s, u"60\t"_s);
        closeFront();
        EXPECT_FALSE(wasTold(u"3022"_s)) << toldSoFar().toStdString();
        EXPECT_EQ(count(u"SELECT Count(*) FROM Laskutusrivit WHERE ID = 1002 AND MittariID = "
                        "1001 AND Maara = 60"_s),
                  1)
            << toldSoFar().toStdString();
        EXPECT_EQ(count(u"SELECT Count(*) FROM Laskutusrivit"_s), 2);
        kx::test::expectRoadInvariants(prompts());
        TearDown();
        SetUp();
    }
}

}  // namespace
