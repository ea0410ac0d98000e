#pragma once

// The web shop's next paid, undelivered order, fetched through the PHP
// database service with the shop's own connection (the program's own
// connection values stay as they are), and the order's delivered mark,
// which is set only once the invoice made of it has been saved.

#include "platform/db/database.h"
#include "register/orders/order_record.h"
#include "runtime/web_database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kx::reg::orders {

// The shop's script on the service host.
inline constexpr char kShopScript[] = "admin/getdata_local.php";

// The company's shop connection from its "Verkkokauppa.txt": the keys
// "VerkkokauppaPalvelin", "VerkkokauppaKayttaja", "VerkkokauppaSalasana"
// (kept protected, a plain value is protected on first use) and
// "VerkkokauppaTietokanta". nullopt when the host, user or database is
// missing.
std::optional<runtime::WebConnection> readShopConnection(const QString& settingsPath);

// The payment method of a shop's payment-method code; empty for any other.
QString shopPaymentMethod(const QString& code);

// The statements: the first row of the paid, undelivered order with the
// lowest number; all cart rows of one order by product; the delivered mark.
QString firstOrderStatement(bool twin);
QString orderRowsStatement(const QString& orderId);
QString deliveredStatement(const QString& orderId);

// An order of cart rows (the twenty columns of the statements) as an order
// record: customer and header from the first row, one order row per cart
// row with the shop's VAT percentage, VAT and gross amounts. With the VAT
// mode "1" or "4" (and in the twin always) the unit price is the shop's
// less its VAT.
Tilaustiedot orderFromShopRows(const QList<QStringList>& rows, const QString& vatMode, bool twin,
                               const OrderSettings& settings);

// The product line under the customer questions.
QString shopProductLine(const QStringList& row);

// True when the text is digits only.
bool digitsOnly(const QString& text);

struct ShopFetch {
    enum class Outcome { NoOrder, Stopped, Read } outcome = Outcome::Stopped;
    Tilaustiedot order;
    QString orderId;
    qint64 customer = 0;
    int requests = 0;
};

// The order fetched and its customer settled (questions through the prompt
// service); no order says "Maksettuja toimittamattomia tilauksia ei
// löytynyt.". A number of the shop that is not all digits stops the fetch
// with nothing written.
ShopFetch LueTilausVerkkokaupasta(kx::platform::db::Database& db,
                                  const runtime::WebConnection& shop, bool twin,
                                  const QString& vatMode, const OrderSettings& settings);

// Marks the order delivered; false (after "Tilauksen tilan muutos
// toimitetuksi epäonnistui.") when no row changed.
bool markOrderDelivered(const runtime::WebConnection& shop, const QString& orderId);

}  // namespace kx::reg::orders
