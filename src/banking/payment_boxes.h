#pragma once

// What the payment windows of both ledgers check alike: the text of a box by
// its type code, and the payment date asked before a payment file is run.

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace kx::banking {

// A text box's text checked and normalised by its type code as the
// register window's fields are: "N0" and "N" a whole number, "P" and "D" a
// completed date (an invalid one is told and emptied).
QString validatedBoxText(const QString& text, const QString& typeCode);

// The payment date typed in a payment run's question: a date whose year
// lies from five years back to next year.
bool paymentDateAccepted(const QString& text, const QDate& today);

}  // namespace kx::banking
