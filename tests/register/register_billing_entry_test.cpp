// The maker's order menu offers the usage-fee billing only where the billing
// tools answer that the current company is the vendor's own; without them
// the item stays and its command says that the window is not built.

#include "dispatch/openers.h"
#include "register/orders/order_menu.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
namespace orders = kx::reg::orders;
namespace dispatch = kx::dispatch;

namespace {

const QString kEntry = u"KX-ohjelmien palvelulaskujen muodostus"_s;

void answerVendor(bool vendor) {
    dispatch::Opener check;
    check.open = [vendor](const dispatch::OpenRequest&) {
        dispatch::OpenResult result;
        result.accepted = vendor;
        return result;
    };
    dispatch::registerOpener(u"frmKXLaskutus.tarjolla"_s, check);
}

TEST(BillingEntry, OfferedInTheVendorsOwnCompanyOnly) {
    dispatch::resetOpeners();
    const struct {
        int answer;  // -1: no billing tools
        qsizetype items;
        bool offered;
    } cases[] = {{-1, 8, true}, {1, 8, true}, {0, 7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        if (c.answer >= 0) answerVendor(c.answer == 1);
        const QStringList captions = orders::orderMenuCaptions(orders::OrderClass::Maker, false);
        EXPECT_EQ(captions.size(), c.items);
        EXPECT_EQ(captions.contains(kEntry), c.offered);
        EXPECT_EQ(captions.last(), u"Vie toistuvaislaskutukseen - 3kk sopimus"_s);
        // The other classes and the twin never have it.
        EXPECT_FALSE(orders::orderMenuCaptions(orders::OrderClass::Sister, false).contains(kEntry));
        EXPECT_FALSE(orders::orderMenuCaptions(orders::OrderClass::Maker, true).contains(kEntry));
    }
    dispatch::resetOpeners();
}

}  // namespace
