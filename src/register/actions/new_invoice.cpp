#include "register/actions/new_invoice.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

const InvoiceColumns& invoiceColumns(InvoiceVariant variant) {
    static const InvoiceColumns finnish{u"PAIVAYS"_s,    u"AS_NRO"_s,    u"ERAPV"_s,
                                        u"TOIMITUSPV"_s, u"MAKSUEHTO"_s, u"VIIV_KORKO"_s,
                                        u"MAKSUTAPA"_s,  u"MYYJA"_s,     QString()};
    static const InvoiceColumns english{
        u"DATE"_s,           u"CUSTOMER_ID"_s,   u"DUE_DATE"_s,
        u"DELIVERY_DATE"_s,  u"PAYMENT_TERMS"_s, u"INTEREST_RATE"_s,
        u"PAYMENT_METHOD"_s, u"SELLER"_s,        u"CURRENCY_CODE"_s};
    return variant == InvoiceVariant::Finnish ? finnish : english;
}

QStringList newInvoiceCaptions(InvoiceVariant variant) {
    if (variant == InvoiceVariant::Finnish)
        return {u"Tee uusi lasku"_s, u"Tee uusi lasku - kopioi perustiedot"_s,
                u"Tee uusi lasku - kopioi perustiedot ja asiakas"_s,
                u"Tee uusi lasku - kopioi perustiedot, asiakas ja tuotteet"_s};
    return {u"Create new invoice"_s, u"New invoice - copy basic data"_s,
            u"New invoice - copy basic data and customer"_s,
            u"New invoice - copy basic data, customer and products"_s};
}

QString noRowsQuestion(InvoiceVariant variant) {
    if (variant == InvoiceVariant::Finnish)
        return u"Tälle laskulle ei ole tallennettu kaikkia tarvittavia tietoja.\n\n"
               "Muodostetaanko uusi lasku ja tämä lasku jää keskeneräiseksi?"_s;
    return u"This invoice is incomplete. Do you want to create a new invoice?"_s;
}

QString badInvoiceDateMessage(InvoiceVariant variant) {
    if (variant == InvoiceVariant::Finnish)
        return u"Laskun päiväys puuttuu tai on virheellinen.\n\n"
               "Korjaa laskun päiväys ennen kuin muodostat uusia laskuja."_s;
    return u"Enter valid invoice date before creating new invoices."_s;
}

QString undatedInvoiceQuestion(InvoiceVariant variant) {
    if (variant == InvoiceVariant::Finnish)
        return u"Laskun päiväys puuttuu.\n\nTallennetaanko lasku ilman päiväystä?"_s;
    return u"The invoice date is missing. Do you want to save the invoice without a date?"_s;
}

QString newInvoiceTitle(InvoiceVariant variant) {
    return variant == InvoiceVariant::Finnish ? u"Uusi lasku"_s : u"New invoice"_s;
}

QString newInvoiceMessage(InvoiceVariant variant, int option, const QString& invoiceNumber) {
    if (option < 2) return {};
    if (variant == InvoiceVariant::English)
        return u"New invoice created, invoice|"_s + invoiceNumber;
    return u"Uusi lasku muodostettu, laskunumero "_s + invoiceNumber + u"\n\n"_s +
           (option == 2 ? u"Perustiedot ja asiakastiedot kopioitiin uuteen laskuun."_s
                        : u"Perustiedot sekä asiakas- ja tuotetiedot kopioitiin uuteen laskuun."_s);
}

NewInvoiceValues newInvoiceValues(InvoiceVariant variant, int option, const InvoiceOnScreen& old,
                                  const QString& term, const QDate& today,
                                  const QString& shortDateFormat) {
    const QLocale c = QLocale::c();
    NewInvoiceValues v;
    v.invoiceDate = c.toString(today, shortDateFormat);
    v.dueDate = c.toString(dueDateFor(today, term), shortDateFormat);
    v.deliveryDate = v.invoiceDate;
    v.term = term;
    v.interest = old.interest;
    if (option >= 1) {
        v.method = old.method;
        v.seller = old.seller;
        if (variant == InvoiceVariant::English) v.currency = old.currency;
    }
    if (option >= 2) v.customer = old.customer;
    v.copyRows = option >= 3;
    return v;
}

namespace {
std::function<QDate()>& registerClock() {
    static std::function<QDate()> clock;
    return clock;
}
}  // namespace

QDate registerToday() { return registerClock() ? registerClock()() : QDate::currentDate(); }

void setRegisterClock(std::function<QDate()> clock) { registerClock() = std::move(clock); }

}  // namespace kx::reg
