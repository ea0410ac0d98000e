#pragma once

// The invoice delivery commands: the report commands whose invoices go to
// the e-invoice batch ("REPORT FINVOICE", "REPORT FINVOICE-SVEA") or to the
// sending window ("REPORT POSTITUSPALVELU", "REPORT APIX", "REPORT
// SÄHKÖPOSTI") instead of the printer.
//
// The sending window "frmPostitus" is reached through the dispatcher's
// table, twice:
//  - right after the criteria dialog, loaded (ShowKind::Load) with values
//    = the invoice-number range and the invoice-date range as the dialog's
//    first two rows hold them (from, to, from, to) followed by the invoicing
//    method to show ("POSTITUSPALVELU", "APIX" or "SÄHKÖPOSTI") and the
//    methods to offer (the code list "Laskutustapa", "APIX" always among
//    them); tab 1 ("Sähköpostiviesti") shown only for e-mail;
//  - after the common preparation, shown modeless with argument = the
//    delivery condition (bound; "?" for every value in parameters), tag =
//    the report file, formChoice = the fixed route (0 Apix, 1 the
//    print-and-mail route, 2 e-mail).

#include "dispatch/report_road.h"
#include "platform/report/report.h"

#include <QString>

namespace kx::dispatch {

// The delivery condition over LASKUT and ASIAKK: the report's SQL condition
// and its SELECT lines in SQL form, as whole clauses joined with " AND ";
// empty when there are neither, so the e-invoice writer takes its default
// clause. Throws platform::Error when a SELECT line cannot be given to the
// database.
platform::report::SqlCondition deliveryCondition(const ReportRun& run);

// The e-invoice folder must exist as a folder the user may write into. The
// user is told when it does not, as the delivery command stops.
bool eInvoiceFolderUsable(const QString& folder);

// The route index of a sending-window command word; -1 for others.
int deliveryRoute(const QString& commandWord);

// Registers the sending-window steps under their command words.
void registerDeliveryCommands();

}  // namespace kx::dispatch
