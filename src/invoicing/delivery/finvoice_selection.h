#pragma once

// The invoices that the sending window offers: each marked as sent already or
// to be sent, with the counts and the sum of the list.

#include "invoicing/einvoice/finvoice_writer.h"
#include "platform/db/database.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kx::invoicing {

struct OfferedInvoice {
    bool sent = false;  // delivered already: its stamp holds a route code
    qint64 number = 0;
    QDate date;
    QString customerName;
    QString customerEmail;
    platform::Money total;
};

struct OfferedInvoices {
    QList<OfferedInvoice> invoices;
    int toSend = 0;
    platform::Money sum;
    QString reportFile;
    FinvoiceSelection selection;
    bool found() const { return !invoices.isEmpty(); }
    // "Lähetettiä N kpl  Laskuja M kpl " as the summary line shows it.
    QString summary() const;
};

// True when the stamp tells that the invoice was delivered already: the
// print-and-mail, operator and e-mail routes, and the e-invoice route ("VL"),
// each in capitals anywhere in the stamp.
bool deliveredAlready(const QString& lahetystapa);

// The invoices of the selection with a non-zero total and a customer, in
// number order; an empty selection takes them all. Shows "Laskuja ei
// löydy." when there are none.
OfferedInvoices HaeVerkkolaskut(platform::db::Database& db, const FinvoiceSelection& selection,
                                const QString& reportFile);

}  // namespace kx::invoicing
