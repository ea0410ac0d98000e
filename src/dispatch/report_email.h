#pragma once

// Reports and invoices by e-mail: the destinations "EMail" (one invoice or
// pay slip to its own customer or employee) and "ReportToEMail" (any report
// to the company's own address). The report is printed into a PDF file in
// the private attachment folder and handed to the mail window, modal, so
// that the caller learns whether a message left: LatausKeskeytetty stays
// set unless the message was sent or handed to the mail program, and the
// register window then records no e-mail date.

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace kx::dispatch {

// Set by the register window's e-mail button: one cell of its row grid, or
// empty. A text beginning with "Y" marks a maintenance invoice.
inline QString SahkopostiRiviTeksti;

// The company e-mail setting under which invoice forms whose row text
// begins with "Y" take "yllapitoviesti.html" as their HTML body.
inline constexpr char kMaintenanceMessageKey[] = "MaintenanceMessage";

// The attachment's file name: the report file's name in lower case with
// ".rpt" replaced by "_" + yymmddhhmmss, then "_" + the invoice number when
// one is given, and ".pdf" (lomake1_201231235958_1234.pdf).
QString reportMailFileName(const QString& reportPath, const QDateTime& at,
                           const std::optional<QString>& invoiceNumber);

// The clock the names are made with; tests fix it. Empty: the current time.
void setReportMailClock(std::function<QDateTime()> clock);

// Registers the e-mail output of the report road ("RaportinSahkoposti").
void registerReportEmail();

}  // namespace kx::dispatch
