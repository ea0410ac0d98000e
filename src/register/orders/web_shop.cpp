#include "register/orders/web_shop.h"

#include "core/locale_settings.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "platform/error.h"
#include "platform/secrets/secrets.h"
#include "platform/ui/prompt.h"
#include "register/orders/order_store.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::reg::orders {

namespace style = kx::platform::ui::style;
using platform::Rounding;

namespace {

const QStringList& columnNames() {
    static const QStringList names = {
        u"ss_orders.orderID"_s,          u"ss_orders.order_time"_s,
        u"ss_orders.cust_name"_s,        u"ss_orders.cust_name2"_s,
        u"ss_orders.cust_email"_s,       u"ss_orders.cust_zip"_s,
        u"ss_orders.cust_city"_s,        u"ss_orders.cust_address"_s,
        u"ss_orders.cust_phone"_s,       u"ss_orders.payment_method"_s,
        u"ss_orders.payment_ref"_s,      u"ss_products.product_code"_s,
        u"ss_products.name"_s,           u"ss_ordered_carts.quantity"_s,
        u"ss_ordered_carts.unit_price"_s, u"ss_ordered_carts.total_excl_vat"_s,
        u"ss_ordered_carts.vat_rate"_s,  u"ss_ordered_carts.vat"_s,
        u"ss_ordered_carts.total_incl_vat"_s, u"ss_ordered_carts.productID"_s};
    return names;
}

enum Column {
    OrderId = 0, OrderTime, CustName, CustName2, CustEmail, CustZip, CustCity, CustAddress,
    CustPhone, PaymentMethod, PaymentRef, ProductCode, ProductName, Quantity, UnitPrice,
    TotalExclVat, VatRate, Vat, TotalInclVat, ProductId, ColumnCount
};

QString settingOf(const QString& path, const char* key) {
    try {
        return core::LueTiedostoAsetus(path, QString::fromLatin1(key));
    } catch (const platform::Error&) {
        return {};
    }
}

const QString kFromWhere =
    u"From ss_orders, ss_ordered_carts, ss_products WHERE ss_orders.orderID = "
    "ss_ordered_carts.orderID AND ss_ordered_carts.productID = ss_products.productID AND "
    "ss_orders.payment_status = 1 AND ss_orders.order_status = 0 "_s;

bool rowNumbersSound(const QStringList& row) {
    return row.size() >= ColumnCount && digitsOnly(row[OrderId]) && digitsOnly(row[ProductId]);
}

}  // namespace

bool digitsOnly(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

std::optional<runtime::WebConnection> readShopConnection(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    runtime::WebConnection c;
    c.host = settingOf(path, "VerkkokauppaPalvelin");
    c.script = QString::fromLatin1(kShopScript);
    c.user = settingOf(path, "VerkkokauppaKayttaja");
    c.database = settingOf(path, "VerkkokauppaTietokanta");
    if (c.host.isEmpty() || c.user.isEmpty() || c.database.isEmpty()) return std::nullopt;
    const QString stored = settingOf(path, "VerkkokauppaSalasana");
    if (platform::secrets::isProtected(stored)) {
        try {
            c.password = platform::secrets::unprotect(stored);
        } catch (const platform::Error&) {
            return std::nullopt;
        }
    } else {
        c.password = stored;
        // A password typed into the file in plain text is kept protected
        // from now on.
        if (!stored.isEmpty())
            core::TallennaTiedostoAsetus(path, u"VerkkokauppaSalasana"_s,
                                         platform::secrets::protect(stored));
    }
    return c;
}

QString shopPaymentMethod(const QString& code) {
    static const QList<std::pair<QString, QString>> methods = {
        {u"11"_s, u"VISA/MASTERCARD"_s}, {u"12"_s, u"OSUUSPANKKI"_s}, {u"13"_s, u"NORDEA SOLO"_s},
        {u"14"_s, u"SP/POP"_s},          {u"15"_s, u"SAMPO"_s}};
    for (const auto& [c, method] : methods)
        if (c.compare(code.trimmed(), Qt::CaseInsensitive) == 0) return method;
    return {};
}

QString firstOrderStatement(bool twin) {
    if (twin)
        return u"SELECT "_s + columnNames().join(u", "_s) + u' ' + kFromWhere +
               u"ORDER BY ss_orders.orderID, ss_ordered_carts.productID LIMIT 1"_s;
    return u"SELECT "_s + columnNames().join(u',') +
           u" From ss_orders,ss_ordered_carts,ss_products WHERE "
           "ss_orders.orderID=ss_ordered_carts.orderID AND "
           "ss_ordered_carts.productID=ss_products.productID AND ss_orders.payment_status=1 AND "
           "ss_orders.order_status=0 ORDER BY ss_orders.orderID, ss_ordered_carts.productID "
           "LIMIT 1"_s;
}

QString orderRowsStatement(const QString& orderId) {
    // Every cart row of the order in one answer: two rows of one product
    // stay two rows.
    return u"SELECT "_s + columnNames().join(u", "_s) + u' ' + kFromWhere +
           u"AND ss_orders.orderID = "_s + orderId +
           u" ORDER BY ss_ordered_carts.productID"_s;
}

QString deliveredStatement(const QString& orderId) {
    return u"UPDATE ss_orders SET order_status = 1 WHERE orderID = "_s + orderId;
}

QString shopProductLine(const QStringList& row) {
    return row.value(ProductCode) + u' ' + row.value(ProductName) + u"  "_s + row.value(UnitPrice) +
           u'e';
}

Tilaustiedot orderFromShopRows(const QList<QStringList>& rows, const QString& vatMode, bool twin,
                               const OrderSettings& settings) {
    Tilaustiedot o = emptyOrder(finnishCustomerColumns());
    if (rows.isEmpty()) return o;
    const QStringList& first = rows.first();
    o.asetaArvo(u"NIMI"_s, first[CustName2]);
    o.asetaArvo(u"KATUOSOITE"_s, first[CustAddress]);
    o.asetaArvo(u"POSTINRO"_s, first[CustZip]);
    o.asetaArvo(u"POSTITMP"_s, first[CustCity]);
    o.asetaArvo(u"SAHKOPOSTI"_s, first[CustEmail]);
    o.asetaArvo(u"YHTEYSHENK"_s, first[CustName]);
    const QString time = first[OrderTime];
    o.paivays = time.mid(8, 2) + u'.' + time.mid(5, 2) + u'.' + time.left(4);
    const QDate day(time.left(4).toInt(), time.mid(5, 2).toInt(), time.mid(8, 2).toInt());
    o.erapv = day.isValid() ? day.toString(core::GetShortDateFormat()) : QString();
    o.toimitus = u"VERKKOKAUPPA"_s;
    o.tilausnumero = first[OrderId];
    o.maksutapa = shopPaymentMethod(rows.last()[PaymentMethod]);
    o.myyja = settings.kalventoSeller;
    o.alvKanta = day.isValid() ? vatRateOn(day) : 0;
    const bool net = twin || vatMode == u"1" || vatMode == u"4";
    for (const QStringList& row : rows) {
        Tilausrivi r;
        r.tuotekoodi = row[ProductCode];
        r.nimike = row[ProductName];
        r.maara = core::TekstiRahaksi(row[Quantity]);
        const Money percent = core::TekstiRahaksi(row[VatRate]);
        const Money price = core::TekstiRahaksi(row[UnitPrice]);
        r.yksHinta = net ? price.netOfGross(percent, 2, Rounding::HalfEven) : price;
        r.veroton = core::TekstiRahaksi(row[TotalExclVat]);
        r.alvProsentti = percent;
        r.alv = core::TekstiRahaksi(row[Vat]);
        r.verollinen = core::TekstiRahaksi(row[TotalInclVat]);
        o.rivit << r;
    }
    return o;
}

ShopFetch LueTilausVerkkokaupasta(kx::platform::db::Database& db,
                                  const runtime::WebConnection& shop, bool twin,
                                  const QString& vatMode, const OrderSettings& settings) {
    ShopFetch fetch;
    QStringList first;
    ++fetch.requests;
    if (!runtime::phpHaeRivi(shop, firstOrderStatement(twin), first) || first.size() < ColumnCount) {
        fetch.outcome = ShopFetch::Outcome::NoOrder;
        platform::ui::MsgBox(u"Maksettuja toimittamattomia tilauksia ei löytynyt."_s,
                             style::Information, u"Tilausten haku verkkokaupasta"_s);
        return fetch;
    }
    // Both numbers go into later statements: digits only.
    if (!rowNumbersSound(first)) return fetch;
    fetch.orderId = first[OrderId];
    Tilaustiedot customer = orderFromShopRows({first}, vatMode, twin, settings);
    const std::optional<qint64> number = TallennaTilauksenAsiakas(
        db, customer, finnishCustomers(), CustomerPrompts{shopProductLine(first)});
    if (!number) return fetch;
    QList<QStringList> rows;
    ++fetch.requests;
    if (!runtime::phpHaeKaikkiRivit(shop, orderRowsStatement(fetch.orderId), rows) ||
        rows.isEmpty())
        rows = {first};
    for (const QStringList& row : rows)
        if (!rowNumbersSound(row) || row[OrderId] != fetch.orderId) return fetch;
    fetch.order = orderFromShopRows(rows, vatMode, twin, settings);
    fetch.order.arvot = customer.arvot;
    fetch.customer = *number;
    fetch.outcome = ShopFetch::Outcome::Read;
    return fetch;
}

bool markOrderDelivered(const runtime::WebConnection& shop, const QString& orderId) {
    int changed = 0;
    if (digitsOnly(orderId)) runtime::phpHaeRivit(shop, deliveredStatement(orderId), changed);
    if (changed >= 1) return true;
    platform::ui::MsgBox(u"Tilauksen tilan muutos toimitetuksi epäonnistui."_s, style::Information);
    return false;
}

}  // namespace kx::reg::orders
