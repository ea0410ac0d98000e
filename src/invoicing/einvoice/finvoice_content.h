#pragma once

// What goes into one Finvoice message: the template's sections filled with the
// company's, the invoice's and its rows' values, the elements the writer
// composes itself (type codes, cash discount, references, the virtual bank
// barcode, the factoring block, meter readings, the VAT breakdown), and the
// findings on the biller's and the buyer's data.

#include "invoicing/einvoice/finvoice_settings.h"
#include "platform/money.h"
#include "platform/value.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace kx::invoicing {

// The cash discount that payment terms such as "14 pv netto, 7 pv -2 %" give:
// the discount day, its percentage and amount (rounded to the cent, a half
// to the even cent). No discount: an invalid date and zeros.
struct CashDiscount {
    QDate date;
    platform::Money percent;
    platform::Money amount;
};
CashDiscount LaskeKassaAlennus(platform::Money total, const QDate& invoiceDate,
                               const QString& terms);

// The sections of the template "finvoice.fld".
struct FinvoiceSections {
    QString soapEnvelope;  // [SOAPENV]
    QString xmlHeader;     // [XML_HEADER]
    QString details;       // [INVOICE DETAILS]
    QString vatDetails;    // [INVOICE VAT DETAILS]
    QString paymentTerms;  // [INVOICE PAYMENT TERMS]
    QString row;           // [INVOICE ROWS]
    QString epi;           // [EPI DETAILS]
};
FinvoiceSections cutSections(const QString& templateText);

// One row of a result set: its columns' names in upper case, shared by every
// row of the set, and their values.
struct FieldRow {
    std::shared_ptr<const QStringList> names;
    QList<platform::Value> values;
    platform::Value value(const QString& upperName) const;
    QString text(const QString& upperName) const;  // a Null as ""
};

// The company's bank account as every invoice, barcode and e-invoice gives
// it: P_tili_1 (a bank's name in front of it dropped), without blanks, a
// domestic account in its IBAN form.
QString sellerAccount(const FieldRow& company);

// The findings of a run, each ending with CR LF.
struct Findings {
    QString text;
    bool error = false;
    void add(const QString& message);
};

// The message texts of one run: the company pass once, then one message per
// invoice.
class FinvoiceComposer {
  public:
    FinvoiceComposer(FinvoiceSections sections, const QDateTime& now, bool meteredKind,
                     FactoringSettings factoring);

    // The company row, field by field in the table's order. vatMode is the
    // numeric value of the VAT mode's first character; cleanedName the
    // company name without "&" and doubled blanks.
    void companyPass(const FieldRow& company, int vatMode, const QString& cleanedName,
                     Findings& findings);
    // The sender of the envelope: the e-invoice address and intermediator.
    void setSender(const QString& address, const QString& intermediator);
    // The account of the virtual bank barcode (machine form or IBAN).
    void setBarcodeAccount(const QString& account);

    // The text of one invoice: envelope and message.
    QString invoice(const FieldRow& invoice, const std::vector<FieldRow>& rows,
                    Findings& findings) const;

  private:
    struct Section {
        QString text;
        QSet<QString> elements;  // the element placeholders it holds
    };
    static Section section(const QString& text);
    void rememberPlaceholders();

    FinvoiceSections sections_;
    QDateTime now_;
    bool metered_;
    FactoringSettings factoring_;
    Section envelope_, details_, vat_, terms_, row_, epi_;
    QString billingSubject_;
    QString postingProposal_;
    QString freeText_;
    QString barcodeAccount_;
    QSet<QString> placeholders_;  // every name that may be left in an element
};

// The 0 % rows of an invoice whose reason for no VAT cannot be told, each as
// a message naming the invoice and the row; such an invoice is never sent.
QStringList zeroVatRefusals(const FieldRow& invoice, const std::vector<FieldRow>& rows);

// Value texts as the messages carry them, whatever the locale: amounts with a
// decimal comma, dates as YYYYMMDD.
QString amountText(platform::Money amount);               // "#0.00"
QString quantityText(platform::Money amount);             // "#0.0000", or "#0.00"
QString finvoiceDate(const QDate& date);                  // "" for no date
QString defaultText(const platform::Value& value);        // a value by its kind
// A reference as the payment instruction carries it: without blanks, a
// national one right-aligned in 20 digits.
QString epiReference(const QString& reference);

}  // namespace kx::invoicing
