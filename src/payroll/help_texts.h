#pragma once

// The fixed help texts of the pay slip's instalment number and insurance
// exception fields.

#include <QString>

namespace kx::payroll {

// Paragraphs separated by an empty line, no line break at the end.
QString maksueraOhje();
inline const QString kMaksueraOhjeOtsikko =
    QStringLiteral("OHJE - Maksuerän numerointi, perusteeton etu ja takaisinperintä");

// Lines ending in CR LF, with empty lines between the groups.
QString vakuutuspoikkeusOhje();

// The start data of the pay run have no payment date: the message names the
// window where it is entered. The pay slip window and the pay imports show
// the same text.
QString startDataPaymentDateMissing();

}  // namespace kx::payroll
