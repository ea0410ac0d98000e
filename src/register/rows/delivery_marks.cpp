// Delivery marks of invoice rows.

#include "register/rows/delivery_marks.h"

#include "core/locale_settings.h"
#include "core/text.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

using platform::Money;

namespace {

// Parses the three quantity texts on every call, so the menu's checks and the quantity a choice
// writes come from the same sum: 10 ordered, 6 delivered and 0 back-delivered leave 4.
Money remaining(const DeliveryRow& r) {
    return core::TekstiRahaksi(r.ordered) - core::TekstiRahaksi(r.delivered) - core::TekstiRahaksi(r.backDelivered);
}

}  // namespace

// Both the clicked column and the result count from 1, while the field list counts from 0. Any of
// the four cells leads back to the same d: with the date in column 5, a click on JTOIMITETTU in
// column 8 gives 8 - 3 = 5.
std::optional<int> deliveryDateColumn(const QStringList& fields, int clicked) {
    const QString f = fields.value(clicked - 1).toUpper();
    int d = 0;
    if (f == u"TOIMITUSPAIVA") d = clicked;
    else if (f == u"TOIMITETTU") d = clicked - 1;
    else if (f == u"JTOIMITUSPAIVA") d = clicked - 2;
    else if (f == u"JTOIMITETTU") d = clicked - 3;
    else return std::nullopt;
    // The ordered quantity stands before the delivery date.
    if (d < 2) return std::nullopt;
    return d;
}

// Column d is index d - 1 here, so the ordered quantity, one column before the date, is at d - 2.
// A cell past the end of the row reads as empty text.
DeliveryRow deliveryRowOf(const QStringList& fields, const QStringList& cells, int d) {
    DeliveryRow r;
    r.ordered = cells.value(d - 2);
    r.date = cells.value(d - 1);
    r.delivered = cells.value(d);
    r.backDate = cells.value(d + 1);
    r.backDelivered = cells.value(d + 2);
    const qsizetype n = fields.size();
    if (n >= 2 && fields[n - 2].compare(u"TOIM_LASKUNRO"_s, Qt::CaseInsensitive) == 0)
        r.invoiceNumber = cells.value(n - 2).trimmed();
    if (n >= 1 && fields[n - 1].compare(u"JTOIM_LASKUNRO"_s, Qt::CaseInsensitive) == 0)
        r.backInvoiceNumber = cells.value(n - 1).trimmed();
    return r;
}

std::vector<DeliveryItem> deliveryMenuItems(const DeliveryRow& r, const QString& secondField) {
    // The positions are a contract with deliveryChoice(), which switches on 0, 1, 3 and 4; new
    // entries belong at the end.
    std::vector<DeliveryItem> items = {
        {u"Tallenna toimitus"_s},    {u"Tallenna jälkitoimitus"_s},     {u"-"_s},
        {u"Poista toimitustiedot"_s}, {u"Poista jälkitoimitustiedot"_s}, {u"-"_s},
        {secondField + u" tilaus  "_s + r.ordered},
    };
    if (!r.date.isEmpty())
        items.push_back({r.date + u" toimitus  "_s + r.delivered +
                         (r.invoiceNumber.isEmpty() ? QString() : u" Laskunro "_s + r.invoiceNumber)});
    if (!r.backDate.isEmpty())
        items.push_back({r.backDate + u" jälkitoimitus  "_s + r.backDelivered +
                         (r.backInvoiceNumber.isEmpty() ? QString() : u" Laskunro "_s + r.backInvoiceNumber)});
    const Money ordered = core::TekstiRahaksi(r.ordered);
    // A back order needs a partial delivery first: 10 ordered with 6 delivered leaves 4 and keeps
    // the entry, while rest 10 (nothing delivered) or rest 0 disables it.
    const Money rest = remaining(r);
    if (!core::TekstiRahaksi(r.delivered).isZero()) items[0].enabled = false;
    // Nothing or less left to deliver gives no back order: a negative one
    // would be written otherwise.
    if (rest <= Money() || rest == ordered) items[1].enabled = false;
    if (r.date.isEmpty()) items[3].enabled = false;
    // The back delivery has to be removed before the first delivery can be.
    if (r.backDate.isEmpty()) items[4].enabled = false;
    else items[3].enabled = false;
    // An invoiced delivery keeps its marks, whatever the dates allowed above.
    if (!r.invoiceNumber.isEmpty()) items[3].enabled = false;
    if (!r.backInvoiceNumber.isEmpty()) items[4].enabled = false;
    return items;
}

// Relies on the menu's disabling and does not repeat its checks. Separators, information lines and
// -1 write nothing; removal writes empty texts.
std::vector<CellWrite> deliveryChoice(int choice, const DeliveryRow& r, const QDate& today) {
    const QString date = today.toString(core::GetShortDateFormat());
    const QString rest = remaining(r).format(core::userLocale(), 2);
    switch (choice) {
        case 0: return {{0, date}, {1, rest}};
        case 1: return {{2, date}, {3, rest}};
        case 3: return {{0, QString()}, {1, QString()}};
        case 4: return {{2, QString()}, {3, QString()}};
        default: return {};
    }
}

}  // namespace kx::reg
