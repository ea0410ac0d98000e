#pragma once

// What the order commands store in the company database: the order's
// customer (after the user's confirmation, through the prompt service), the
// web shop's cash payments, and the move of an invoice's first row into the
// customer's standing billing rows. Every statement takes its values bound.

#include "platform/db/database.h"
#include "register/orders/order_record.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kx::reg::orders {

// The customer table of an edition and the texts of its questions.
struct CustomerTable {
    QString table;     // "Asiakk", "customers"
    QString key;       // "Asiakasnum", "customer_id"
    QString name;      // "Nimi", "name"
    QString contact;   // "YHTEYSHENK", "contact"
    int comparedUpTo;  // the last column index compared with a stored customer
    QString newTitle, updateTitle, previousTitle, continueText, unchangedText;
};
CustomerTable finnishCustomers();
CustomerTable englishCustomers();

// The first number after the largest one, 1001 for an empty table.
qint64 nextCustomerNumber(kx::platform::db::Database& db, const CustomerTable& table);

// How the confirmations of the web-shop fetch read: the short address list
// of a new customer and the product line under each question.
struct CustomerPrompts {
    QString productLine;  // empty: the plain questions of the clipboard orders
};

// Settles the order's customer: a missing name is the contact person, else
// the order stops with "Nimi puuttuu. Tietoja ei voi tallentaa."; the
// customer of the same name (letter case ignored) is updated on Yes, a new
// one added on Yes. Gives the customer number, nullopt when the order
// stopped (nothing written). Column 0 of the record gets the number.
std::optional<qint64> TallennaTilauksenAsiakas(kx::platform::db::Database& db, Tilaustiedot& order,
                                               const CustomerTable& table,
                                               const CustomerPrompts& prompts = {});

// ---- web-shop cash payments -------------------------------------------------------

struct CashPaymentRun {
    int selected = 0;
    int posted = 0;
    bool stopped = false;  // the cash-payment account was empty
};

// Posts the web shop's wholly unpaid invoices from the number that the text
// begins with onwards (delivery "VERKKOKAUPPA", the due date the invoice
// date) as paid on their own date, in one transaction, through the
// installed cash-payment posting. The argument ends up holding the last
// number posted. The closing message counts the invoices posted.
CashPaymentRun KirjaaKateismaksut(kx::platform::db::Database& db, QString& firstNumber);

// ---- the move to recurring billing ----------------------------------------------------

struct RecurringPeriod {
    int months = 0;
    QString text;  // "3 KK LASKUTUSJAKSO", empty without a period
};
// The period by the product code's last two characters.
RecurringPeriod recurringPeriod(const QString& productCode);
// The first day of the month of the invoice date plus the months, one
// month more from the 10th on.
QDate recurringStart(const QDate& invoiceDate, int months);

struct RecurringTransfer {
    bool refused = false;  // the customer already had a standing row
    bool priceCheck = false;  // a 3-month price outside 9 to 100
    QString message;       // the closing message, CR LF between lines
};
// Copies the invoice's first row into the customer's standing billing
// rows and marks the customer's start date and customer group, in one
// transaction; a customer with a standing row is refused and nothing is
// written.
RecurringTransfer siirraToistuvaislaskutukseen(kx::platform::db::Database& db, qint64 invoiceNumber,
                                               qint64 customerNumber, const QDate& invoiceDate);

}  // namespace kx::reg::orders
