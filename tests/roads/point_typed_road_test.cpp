// A point typed for decimals in the Finnish kinds' amount cells. The Finnish
// number settings group thousands with a blank and write decimals with a
// comma; the forms' number fields read a point as decimal point too, and the
// grids' amount cells take the same texts: "5.00" is five, "1.5" one and a
// half, never 500 or 15 as the English grids once read a comma typed there.

#include "bookkeeping_road.h"
#include "invariants.h"
#include "lasku_road.h"
#include "month.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;

namespace {

using PointInvoices = kx::test::AMonth<kx::test::LaskuRoad>;
using PointVouchers = kx::test::AMonth<kx::test::BookkeepingRoad>;

// Myynti › Laskut: the row's price and quantity typed with a point.
TEST_F(PointInvoices, APointTypedInAnInvoiceRowsAmountsIsTheDecimalPoint) {
    ASSERT_NO_FATAL_FAILURE(startWithCustomers());
    ASSERT_NO_FATAL_FAILURE(typeOneInvoice());
    prompts().clear();
    ASSERT_NO_FATAL_FAILURE(typeNewInvoice({u"Myynti"_s, u"Laskut"_s}, u"2"_s, u"Asennus"_s,
                                           u"80.00"_s, u"1.5"_s, u"25,5"_s));
    EXPECT_EQ(rows(u"SELECT Yks_hinta, Maara FROM Ajorivit WHERE Lasku_nro = 1002"_s),
              QStringList{u"80.00|1.50"_s})
        << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT ALV_netto FROM Laskut WHERE Laskunro = 1002"_s), u"120.00"_s)
        << toldSoFar().toStdString();
    EXPECT_EQ(toldSoFar(), QString());
    kx::test::expectRoadInvariants(prompts());
}

// Tilit › Kirjaus: a voucher's debit and credit typed with a point.
TEST_F(PointVouchers, APointTypedInAVouchersAmountsIsTheDecimalPoint) {
    ASSERT_TRUE(start(u"KIRJA_piste"_s)) << toldSoFar().toStdString();
    bk::Kirjaus* w = openVouchers({u"Tilit"_s, u"Kirjaus"_s});
    ASSERT_NE(w, nullptr);
    prompts().clear();
    typeDate(w, QDate::currentDate().toString(u"d.M.yyyy"_s));
    typeRow(w, 1, {u"4000", u"627.50", u""});
    typeRow(w, 2, {u"1910", u"", u"627.5"});
    EXPECT_EQ(w->Spread1->text(bk::VcDebit, 1), u"627,50"_s);
    EXPECT_EQ(w->Spread1->text(bk::VcCredit, 2), u"627,50"_s);
    clickTool(w, u"uusi"_s);
    closeFront();
    EXPECT_EQ(rows(u"SELECT Tili, [Vienti mk] FROM Päiväkirja WHERE Tosite > 0 ORDER BY Tili"_s),
              (QStringList{u"1910|-627.50"_s, u"4000|627.50"_s}))
        << toldSoFar().toStdString();
    EXPECT_EQ(toldSoFar(), QString());
    kx::test::expectRoadInvariants(prompts());
}

}  // namespace
