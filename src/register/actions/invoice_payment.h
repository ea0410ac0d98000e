#pragma once

// The payment entry of the register window's "paivita" on a sales invoice:
// the checks of the invoice on screen, the payment date asked and checked,
// and the posting, which belongs to the invoicing area and reaches the
// register through a hook that invoicing installs.

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace kx::reg {

// Posts the invoice as paid in full on the date: the payment row, the
// invoice's totals and the voucher number, in one transaction; a failure
// has shown its own message and reports onnistui false.
using CashPaymentPosting =
    std::function<void(kx::platform::db::Database& db, const QString& laskunro,
                       const QString& maksupv, bool& onnistui, std::int64_t& tosite)>;
void setCashPaymentPosting(CashPaymentPosting posting);  // empty: none installed
const CashPaymentPosting& cashPaymentPosting();

// The invoice values of the form, read by the fields' bound columns;
// nullopt when the form has no field for the column.
struct PaymentEntryFields {
    std::optional<QString> laskunro;
    std::optional<QString> paivays;
    std::optional<QString> erapv;
    std::optional<QString> yhteensa;
    std::optional<QString> maksettu;
    std::optional<QString> maksamatta;
};

// The bound columns of the entry, upper case: LASKUNRO, PAIVAYS, ERAPV,
// YHT_MK, MAKSUT_MK, MAKSAMATTA; the English entry INVOICE_ID, DATE,
// DUE_DATE, TOTAL_INCL_VAT, PAYMENTS_TOTAL, UNPAID.
struct PaymentEntryColumns {
    QString laskunro, paivays, erapv, yhteensa, maksettu, maksamatta;
};
PaymentEntryColumns paymentEntryColumns(bool english);
// Keeps the text for the column when it is one of the entry's (the later
// field of two bound to the same column counts).
void collectPaymentField(PaymentEntryFields& fields, const PaymentEntryColumns& columns,
                         const QString& boundColumn, const QString& text);

struct PaymentEntryResult {
    bool posted = false;
    std::int64_t tosite = 0;
};

// Checks the invoice, asks for the payment date (a date more than 30 days
// from the due date is confirmed first in the Finnish entry), posts it and
// in the Finnish entry names the voucher. Every refusal is shown in the
// entry's words and posts nothing.
PaymentEntryResult KirjaaLaskunMaksu(kx::platform::db::Database& db, bool english,
                                     const PaymentEntryFields& fields);

// The web-shop cash payments offered before the invoice's own payment: a
// company setting, off unless the company's settings file turns it on.
bool webShopPaymentsOffered();
// Asks for the first invoice number of the web-shop cash payments and posts
// them; true when the user gave one, which ends the payment entry.
bool offerWebShopPayments(kx::platform::db::Database& db, const QString& firstFieldText);

}  // namespace kx::reg
