#include "register/orders/order_window.h"

#include "core/company.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/settings_texts.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "core/viite.h"
#include "platform/datacontrol/data_control.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/actions/new_invoice.h"
#include "register/actions/table_actions.h"
#include "register/orders/clipboard_orders.h"
#include "register/orders/order_store.h"
#include "register/orders/web_shop.h"
#include "register/register_window.h"
#include "runtime/controls.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHash>
#include <QLineEdit>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg::orders {

namespace db = kx::platform::db;
namespace style = kx::platform::ui::style;
using platform::DataControl;

namespace {

const QString kCheckTitle = u"Tilauksen tallennus leiketaulusta"_s;

QString column(const QObject* control) { return control->property("dataField").toString().toUpper(); }

QString clipboardText() {
    if (QClipboard* c = QGuiApplication::clipboard()) return c->text();
    return {};
}

QString numberText(Money m) {
    return core::userLocale().toString(m.toDouble(), 'f', QLocale::FloatingPointShortest);
}

QString sumText(Money m) { return m.format(core::userLocale(), 2); }

// The texts of the window's fields and choice fields by their columns.
QList<QObject*> headerControls(RegisterWindow& w) {
    QList<QObject*> out;
    for (const char* name : {"Text1", "Combo1"})
        for (int i = 0;; ++i) {
            QObject* c = runtime::controlElement(&w, QString::fromLatin1(name), i);
            if (!c) break;
            out << c;
        }
    return out;
}

void setField(QObject* control, const QString& text) {
    DataControl::setControlText(control, text);
    DataControl::setDataChanged(control, true);
}

bool numberAbove0(const QString& text) { return leadingWholeNumber(text) > 0; }

// The shop orders that a window's invoice was filled from, until written.
struct PendingOrder {
    runtime::WebConnection shop;
    QString orderId;
    QString invoiceNumber;
};
QHash<const RegisterWindow*, PendingOrder>& pendingOrders() {
    static QHash<const RegisterWindow*, PendingOrder> pending;
    return pending;
}

QList<NoteProduct> noteProducts(db::Database& database) {
    QList<NoteProduct> products;
    db::Recordset rs = database.openRecordset(
        u"SELECT Tuotekoodi, Nimike, Yks_hinta_netto FROM Tuotteet ORDER BY Tuotekoodi"_s,
        db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        NoteProduct p{core::KentanArvo(rs, 0, 10).toText(), core::KentanArvo(rs, 1, 10).toText(), {}};
        if (!rs.value(2).isNull()) p.netPrice = rs.value(2).toMoney();
        products << p;
    }
    return products;
}

// Writes and checks; the message of a refusal is shown.
bool invoiceTakesOrder(RegisterWindow& w, bool numberStops, bool rowsCounted) {
    QLineEdit* customer = w.text1(2);
    platform::grid::SpreadGrid* g = w.grid1();
    const bool rows = g && g->lastDataRow() > 0;
    if (customer && numberAbove0(customer->text()) && (numberStops || rows)) {
        platform::ui::MsgBox(u"Tarkista voiko laskulle tallentaa uuden tilauksen ja jos voi, poista "
                             "asiakasnumero."_s,
                             style::Information, kCheckTitle);
        return false;
    }
    if (rowsCounted && rows) {
        platform::ui::MsgBox(u"Poista ensin laskurivit."_s, style::Information);
        return false;
    }
    return true;
}

}  // namespace

bool TarkistaLaskuTilaukselle(RegisterWindow& w, OrderWrite kind) {
    if (kind != OrderWrite::English && !writeCurrentRecord(w)) return false;
    return invoiceTakesOrder(w, kind != OrderWrite::Shop, true);
}

void KirjoitaTilausLaskulle(RegisterWindow& w, const Tilaustiedot& order, qint64 customer,
                            OrderWrite kind) {
    const bool english = kind == OrderWrite::English;
    const bool shop = kind == OrderWrite::Shop;
    const bool twin = w.twin();
    if (!shop) {
        if (QLineEdit* box = w.text1(2)) setField(box, QString::number(customer));
        refreshRelations(w);
    }
    w.state.RivitValmiina = 0;
    struct Ready {
        RegisterWindow& w;
        ~Ready() { w.state.RivitValmiina = 1; }
    } ready{w};

    Money net, vat, gross;
    if (platform::grid::SpreadGrid* g = w.grid1()) {
        const QStringList fields = g->property("columnFields").toStringList();
        int r = 0;
        for (const Tilausrivi& row : order.rivit) {
            ++r;
            if (r > g->rowCount()) g->setRowCount(r + 10);
            for (int c = 1; c <= fields.size(); ++c) {
                const QString f = fields[c - 1].toUpper();
                std::optional<QString> value;  // nullopt: the cell is not written
                bool zero = false;
                if (english) {
                    const Money rate = row.alvProsentti.value_or(Money());
                    if (f == u"ROW") value = QString::number(r);
                    else if (f == u"PRODUCT_ID") value = row.tuotekoodi;
                    else if (f == u"PRODUCT_NAME") value = row.nimike;
                    else if (f == u"UNIT_PRICE")
                        value = numberText(
                            row.yksHinta.netOfGross(rate, 2, platform::Rounding::HalfEven));
                    else if (f == u"AMOUNT") value = numberText(row.maara);
                    else if (f == u"TOTAL_EXCL_VAT") { value = numberText(row.veroton); net += row.veroton; }
                    else if (f == u"VAT_PERCENT") value = numberText(rate);
                    else if (f == u"VAT") { value = numberText(row.alv.value_or(Money())); vat += row.alv.value_or(Money()); }
                    else if (f == u"TOTAL_INCL_VAT") { value = numberText(row.verollinen.value_or(Money())); gross += row.verollinen.value_or(Money()); }
                    else value = QString();
                } else if (shop) {
                    if (f == u"RIVI") value = QString::number(r);
                    else if (f == u"TUOTEKOODI") value = row.tuotekoodi;
                    else if (f == u"NIMIKE") value = row.nimike;
                    else if (f == u"YKS_HINTA") value = numberText(row.yksHinta);
                    else if (f == u"MAARA") value = numberText(row.maara);
                    else if (f == u"AL_VEROTON") { value = numberText(row.veroton); net += row.veroton; }
                    else if (f == u"ALV_PROS") value = numberText(row.alvProsentti.value_or(Money()));
                    else if (f == u"ALV_MK") vat += row.alv.value_or(Money());
                    else if (f == u"YHT_MK") gross += row.verollinen.value_or(Money());
                } else {
                    const double rate = order.alvKanta;
                    if (f == u"RIVI") value = QString::number(r);
                    else if (f == u"TUOTEKOODI") value = row.tuotekoodi;
                    else if (f == u"NIMIKE") value = row.nimike;
                    else if (f == u"YKS_HINTA") { value = numberText(row.yksHinta); zero = row.yksHinta.isZero(); }
                    else if (f == u"MAARA") { value = numberText(row.maara); zero = row.maara.isZero(); }
                    else if (f == u"AL_VEROTON") { value = numberText(row.veroton); zero = row.veroton.isZero(); net += row.veroton; }
                    else if (f == u"ALV_PROS") {
                        const bool shown = twin || !row.yksHinta.isZero();
                        value = shown ? numberText(Money::fromReal(rate * 100)) : u"0"_s;
                        zero = !shown || rate == 0;
                    } else if (f == u"ALV_MK") {
                        const Money v = applyRate(row.veroton, rate);
                        value = numberText(v); zero = v.isZero(); vat += v;
                    } else if (f == u"YHT_MK") {
                        const Money v = applyRate(row.veroton, 1 + rate);
                        value = numberText(v); zero = v.isZero(); gross += v;
                    } else value = QString();
                    if (zero && !twin) value = QString();
                }
                if (value) g->setText(c, r, *value);
            }
        }
        g->setChanged(true);
    }

    QHash<QString, QString> header;
    if (english) {
        header = {{u"DATE"_s, order.paivays},          {u"DUE_DATE"_s, order.erapv},
                  {u"DELIVERY_DATE"_s, order.paivays}, {u"DELIVERY_INFO"_s, order.toimitus},
                  {u"OUR_REFERENCE"_s, order.viite},   {u"BANK_REFERENCE"_s, QString()},
                  {u"TOTAL_EXCL_VAT"_s, sumText(net)}, {u"VAT"_s, sumText(vat)},
                  {u"TOTAL_INCL_VAT"_s, sumText(gross)}, {u"PAYMENTS_TOTAL"_s, QString()},
                  {u"UNPAID"_s, sumText(gross)},       {u"PAYMENT_TERMS"_s, QString()},
                  {u"PAYMENT_METHOD"_s, order.maksutapa.toUpper()}, {u"SELLER"_s, order.myyja}};
    } else {
        header = {{u"PAIVAYS"_s, order.paivays},     {u"ERAPV"_s, order.erapv},
                  {u"TOIMITUSPV"_s, order.paivays},  {u"TOIMITUS"_s, order.toimitus},
                  {u"VIITTEEMME2"_s, order.tilausnumero}, {u"ALV_NETTO"_s, sumText(net)},
                  {u"ALV_MK"_s, sumText(vat)},       {u"YHT_MK"_s, sumText(gross)},
                  {u"MAKSUT_MK"_s, QString()},       {u"MAKSAMATTA"_s, sumText(gross)},
                  {u"MAKSUEHTO"_s, order.maksuehto}, {u"MAKSUTAPA"_s, order.maksutapa.toUpper()},
                  {u"MYYJA"_s, order.myyja}};
        if (!twin && !shop) header.insert(u"LASKUTYYPPI"_s, order.laskutyyppi);
        if (shop) header.insert(u"AS_NRO"_s, QString::number(customer));
        if (QLineEdit* first = w.text1(0)) {
            QString number = first->text();
            QString reference = core::MuodostaViite(number);
            if (!reference.isEmpty() && core::HaeRFviite() == u"1")
                reference = core::MuodostaRFViite(reference);
            header.insert(u"PANKKIVIITE"_s, reference);
        }
    }
    for (QObject* control : headerControls(w)) {
        const auto at = header.constFind(column(control));
        if (at != header.constEnd()) setField(control, *at);
    }
    if (shop) refreshRelations(w);
}

// ---- the commands ----------------------------------------------------------------

void AddInvoiceFromOrder(RegisterWindow& w) {
    try {
        if (!TarkistaLaskuTilaukselle(w, OrderWrite::Clipboard)) return;
        const QString text = clipboardText();
        const bool twin = w.twin();
        if (!twin &&
            platform::ui::MsgBox(u"Tallennetaan tilaus laskuksi:\r\n\r\n"_s + text.left(640),
                                 style::OkCancel | style::Information) != platform::ui::answer::Ok)
            return;
        db::Database& database = w.Data1.database();
        const QString settingsPath = webShopSettingsPath();
        ClipboardSources sources;
        if (orderTextKind(text, twin) == OrderTextKind::Note) sources.products = noteProducts(database);
        sources.packages = trackerPackages();
        sources.sellers = readSellerTable(settingsPath);
        Tilaustiedot order =
            readClipboardOrder(text, twin, registerToday(), sources, readOrderSettings(settingsPath));
        const std::optional<qint64> customer =
            TallennaTilauksenAsiakas(database, order, finnishCustomers());
        if (!customer) return;
        KirjoitaTilausLaskulle(w, order, *customer, OrderWrite::Clipboard);
    } catch (const platform::Error& e) {
        w.state.RivitValmiina = 1;
        core::KasitteleVirhe(e);
    }
}

void AddInvoiceFromOrder_VesmoraLtd(RegisterWindow& w) {
    try {
        if (!TarkistaLaskuTilaukselle(w, OrderWrite::English)) return;
        std::optional<Tilaustiedot> order =
            readPaymentNotification(clipboardText(), readOrderSettings(webShopSettingsPath()));
        if (!order) return;
        const std::optional<qint64> customer =
            TallennaTilauksenAsiakas(w.Data1.database(), *order, englishCustomers());
        if (!customer) return;
        KirjoitaTilausLaskulle(w, *order, *customer, OrderWrite::English);
    } catch (const platform::Error& e) {
        w.state.RivitValmiina = 1;
        core::KasitteleVirhe(e);
    }
}

void LueTilausVerkkokaupasta(RegisterWindow& w) {
    try {
        if (!TarkistaLaskuTilaukselle(w, OrderWrite::Shop)) return;
        const std::optional<runtime::WebConnection> shop = readShopConnection(webShopSettingsPath());
        if (!shop) {
            platform::ui::MsgBox(u"Yrityksen verkkokaupan yhteystietoja ei ole annettu "
                                 "(Verkkokauppa.txt). Verkkokaupasta ei haettu mitään."_s,
                                 style::Information, u"Tilausten haku verkkokaupasta"_s);
            return;
        }
        const QString mode = w.twin() ? QString() : core::HaeAlvLaskenta();
        const ShopFetch fetch = orders::LueTilausVerkkokaupasta(
            w.Data1.database(), *shop, w.twin(), mode, readOrderSettings(webShopSettingsPath()));
        if (fetch.outcome != ShopFetch::Outcome::Read) return;
        KirjoitaTilausLaskulle(w, fetch.order, fetch.customer, OrderWrite::Shop);
        QLineEdit* first = w.text1(0);
        pendingOrders().insert(&w, {*shop, fetch.orderId, first ? first->text() : QString()});
        if (!w.property("pendingOrderWired").toBool()) {
            w.setProperty("pendingOrderWired", true);
            QObject::connect(&w.Data1, &DataControl::written, &w,
                             [&w] { markPendingOrderDelivered(w); });
            QObject::connect(&w, &QObject::destroyed, [key = &w] { pendingOrders().remove(key); });
        }
    } catch (const platform::Error& e) {
        w.state.RivitValmiina = 1;
        core::KasitteleVirhe(e);
    }
}

bool hasPendingShopOrder(const RegisterWindow& w) { return pendingOrders().contains(&w); }

void markPendingOrderDelivered(RegisterWindow& w) {
    const auto at = pendingOrders().constFind(&w);
    if (at == pendingOrders().constEnd()) return;
    // Only the invoice that was filled from the order delivers it.
    QLineEdit* first = w.text1(0);
    if (!first || first->text() != at->invoiceNumber) return;
    const PendingOrder pending = *at;
    pendingOrders().remove(&w);
    markOrderDelivered(pending.shop, pending.orderId);
}

void SendToCustomerInvoice(RegisterWindow& w) {
    try {
        if (!writeCurrentRecord(w)) return;
        QLineEdit* number = w.text1(0);
        QLineEdit* date = w.text1(1);
        QLineEdit* customer = w.text1(2);
        if (!number || !date || !customer) return;
        siirraToistuvaislaskutukseen(w.Data1.database(), leadingWholeNumber(number->text()),
                                     leadingWholeNumber(customer->text()),
                                     core::parseDateText(date->text()));
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

}  // namespace kx::reg::orders
