#include "register/orders/order_menu.h"

#include "core/context.h"
#include "core/ini_settings.h"
#include "core/translation.h"
#include "dispatch/command_call.h"
#include "dispatch/openers.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "register/orders/order_window.h"
#include "register/popup_choice.h"
#include "register/register_window.h"

#include <QCursor>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg::orders {

namespace style = kx::platform::ui::style;

OrderClass orderClassOfSetting(const QString& value) {
    const QString v = value.trimmed().toLower();
    if (v == u"valmistaja" || v == u"1" || v == u"-1" || v == u"true") return OrderClass::Maker;
    if (v == u"asiakas") return OrderClass::Customer;
    if (v == u"sisaryritys") return OrderClass::Sister;
    return OrderClass::None;
}

OrderClass orderHandlingClass(const QString& companyName) {
    if (companyName.trimmed().isEmpty() || core::IniTiedosto.isEmpty()) return OrderClass::None;
    try {
        QString path = core::IniTiedosto;
        QString section = u"Tilaustenkasittely"_s;
        return orderClassOfSetting(core::LueAsetus(path, section, companyName.trimmed()));
    } catch (const platform::Error&) {
        return OrderClass::None;
    }
}

namespace {

// The usage-fee billing is offered in the vendor's own company only; the
// billing tools, when built in, answer which company that is.
bool usageBillingOffered() {
    const dispatch::Opener* check = dispatch::findOpener(u"frmKXLaskutus.tarjolla"_s);
    return !check || check->open(dispatch::OpenRequest{}).accepted;
}

}  // namespace

QStringList orderMenuCaptions(OrderClass orderClass, bool twin) {
    const QString shop = u"Lue tilaus verkkokaupasta"_s;
    const QString clipboard = u"Lue tilaus leiketaulusta"_s;
    const QString send = u"Lähetä lasku"_s;
    const QString payments = u"Kirjaa verkkokaupan maksut"_s;
    if (twin) return {shop, clipboard, send, u"-"_s, payments};
    switch (orderClass) {
    case OrderClass::Maker: {
        QStringList items{shop, clipboard, send, u"-"_s, payments, u"-"_s,
                          u"Vie toistuvaislaskutukseen - 3kk sopimus"_s};
        if (usageBillingOffered()) items.prepend(u"KX-ohjelmien palvelulaskujen muodostus"_s);
        return items;
    }
    case OrderClass::Customer:
        return {shop, clipboard};
    case OrderClass::Sister:
        return {u"Vexmo Lomnik paikantimien määrät"_s,
                shop,
                clipboard,
                u"-"_s,
                payments,
                u"-"_s,
                u"Vie toistuvaislaskutukseen - 3 12 tai 24kk sopimus"_s,
                u"-"_s,
                u"Näytä ajoneuvot"_s,
                u"Näytä kaikki ajoneuvot"_s,
                u"Etsi laskutuksesta puuttuvat yhtiöt"_s,
                u"Etsi laskutuksesta yhtiöt, joilla ei ole ajoneuvoja"_s};
    case OrderClass::None:
        break;
    }
    return {};
}

namespace {

// The button opens its menu once as the mouse comes over it. Any opening
// disarms it and only the mouse leaving the button arms it again, so the
// menu does not reopen the moment it closes over the button.
const char* const kDisarmed = "orderMenuDisarmed";

bool cursorOver(const QPushButton* button) {
    const QRect area(button->mapToGlobal(QPoint(0, 0)), button->size());
    return area.contains(QCursor::pos());
}

class OrderButtonHover : public QObject {
  public:
    OrderButtonHover(RegisterWindow& window, QPushButton* button)
        : QObject(button), window_(window), button_(button) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != button_) return false;
        if (event->type() == QEvent::Enter && !button_->property(kDisarmed).toBool() &&
            cursorOver(button_)) {
            button_->setProperty(kDisarmed, true);
            QTimer::singleShot(0, button_, [this] {
                if (button_->isVisible() && cursorOver(button_)) openOrderMenu(window_);
            });
        } else if (event->type() == QEvent::Leave && !cursorOver(button_)) {
            button_->setProperty(kDisarmed, false);
        }
        return false;
    }

  private:
    RegisterWindow& window_;
    QPushButton* button_;
};

void openWindowTarget(const QString& caption, const QString& target) {
    if (const dispatch::Opener* opener = dispatch::findOpener(target)) {
        dispatch::OpenRequest request;
        request.target = target;
        request.show = dispatch::ShowKind::Modeless;
        opener->open(request);
        return;
    }
    dispatch::showNotBuilt(caption, target);
}

}  // namespace

void wireOrderButton(RegisterWindow& w) {
    QPushButton* button = w.cmdTilaustenkasittely;
    button->installEventFilter(new OrderButtonHover(w, button));
    QObject::connect(button, &QPushButton::clicked, &w, [&w] { openOrderMenu(w); });
}

void openOrderMenu(RegisterWindow& w) {
    const OrderClass c = w.twin() ? OrderClass::None : orderHandlingClass(w.state.YhtionNimi);
    const QStringList captions = orderMenuCaptions(c, w.twin());
    if (captions.isEmpty()) return;
    QStringList shown;
    for (const QString& caption : captions)
        shown << (caption == u"-" ? caption : core::TranslText(caption));
    QPushButton* button = w.cmdTilaustenkasittely;
    button->setProperty(kDisarmed, true);
    const QPoint at = button->isVisible() ? button->mapToGlobal(QPoint(0, button->height()))
                                          : QCursor::pos();
    const int chosen = popupChoice(&w, shown, at, {}, u"MnuPopUp"_s);
    if (chosen < 0) return;
    runOrderMenuItem(w, captions[chosen]);
}

void runOrderMenuItem(RegisterWindow& w, const QString& caption) {
    const auto is = [&caption](const QString& c) {
        return caption.compare(c, Qt::CaseInsensitive) == 0;
    };
    if (is(u"KX-ohjelmien palvelulaskujen muodostus"_s)) {
        platform::ui::MsgBox(
            u"Toiminto toimii kehitysympäristössä, jossa laskutettavien asiakkaiden taulu tuodaan "
            "ensin ohjelmaan valmistajan verkkopalvelusta tai asiakkuudenhallintaohjelmasta."_s,
            style::Information);
        openWindowTarget(caption, u"frmKXLaskutus"_s);
    } else if (is(u"Vexmo Lomnik paikantimien määrät"_s)) {
        openWindowTarget(caption, u"Yllapitolaskutus"_s);
    } else if (is(u"Lue tilaus verkkokaupasta"_s)) {
        LueTilausVerkkokaupasta(w);
    } else if (is(u"Lue tilaus leiketaulusta"_s)) {
        if (core::KieliKoodi.compare(u"UK"_s, Qt::CaseInsensitive) == 0)
            AddInvoiceFromOrder_VesmoraLtd(w);
        else
            AddInvoiceFromOrder(w);
    } else if (is(u"Lähetä lasku"_s)) {
        w.Toolbar1_ButtonClick(u"email"_s);
    } else if (is(u"Kirjaa verkkokaupan maksut"_s)) {
        w.Toolbar1_ButtonClick(u"paivita"_s);
    } else if (is(u"Vie toistuvaislaskutukseen - 3 12 tai 24kk sopimus"_s)) {
        SendToCustomerInvoice(w);
    }
    // The other items have no action in this system.
}

}  // namespace kx::reg::orders
