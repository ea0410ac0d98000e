#pragma once

// The new invoice of the sales-invoice windows: the four ways to start it
// from the invoice on screen, its dates and payment term, and the values it
// takes over. Plain values, so the window only gathers the invoice's fields
// and writes the answer into the new record.

#include "platform/db/database.h"
#include "register/fields/field_exit.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kx::reg {

// The Finnish definition ("LASKUT.FLD", table Laskut, texts shown as they
// stand) or the English one ("INVOICES.FLD", texts translated).
enum class InvoiceVariant { Finnish, English };

// The columns the fields of each role are bound to, upper case.
struct InvoiceColumns {
    QString invoiceDate, customer, dueDate, deliveryDate;  // text fields
    QString term, interest, method, seller, currency;      // selection lists; currency English only
};
const InvoiceColumns& invoiceColumns(InvoiceVariant variant);

// The popup's captions, option 0 to 3, before translation.
QStringList newInvoiceCaptions(InvoiceVariant variant);
// The question for an invoice without rows, its title, and the message of
// an invoice date that is no date.
QString noRowsQuestion(InvoiceVariant variant);
QString badInvoiceDateMessage(InvoiceVariant variant);
// The question before an invoice without its date is stored.
QString undatedInvoiceQuestion(InvoiceVariant variant);
QString newInvoiceTitle(InvoiceVariant variant);
// The message after options 2 and 3 (the English one with "|" before the
// number, for the translation); empty for options 0 and 1.
QString newInvoiceMessage(InvoiceVariant variant, int option, const QString& invoiceNumber);

// What the invoice on screen gives the new one.
struct InvoiceOnScreen {
    QString invoiceDate;  // its text, must be a date
    QString customer;
    QString term, interest, method, seller, currency;
};

// The new invoice's values; an empty optional leaves the field as the new
// record has it.
struct NewInvoiceValues {
    QString invoiceDate, dueDate, deliveryDate;  // in the short date format
    QString term, interest;
    std::optional<QString> method, seller, currency, customer;
    bool copyRows = false;
};

// The values of option 0 to 3 for the new invoice dated today, with the
// payment term fixed (term); dates written with shortDateFormat.
NewInvoiceValues newInvoiceValues(InvoiceVariant variant, int option, const InvoiceOnScreen& old,
                                  const QString& term, const QDate& today,
                                  const QString& shortDateFormat);

// Today for the register window's dates and stamps; tests fix it. Empty:
// the system's date.
QDate registerToday();
void setRegisterClock(std::function<QDate()> clock);

}  // namespace kx::reg
