#pragma once

// How the delivery commands "REPORT APIX", "REPORT POSTITUSPALVELU" and
// "REPORT SÄHKÖPOSTI" reach the invoice sending window: their delivery step
// hands over to "frmPostitus" twice, as dispatch/delivery_commands.h says.

#include "dispatch/openers.h"
#include "invoicing/delivery/postitus_jobs.h"

namespace kx::invoicing {

// Prints one invoice of the report file (an empty name: "LASKUTVK1.RPT")
// to the destination: 0 the report window, 22 the PDF file.
bool LuoLaskunPdf(const QString& reportFile, qint64 invoiceNumber, int destination,
                  const QString& file);

// The route of a billing method word ("APIX", "POSTITUSPALVELU", "SÄHKÖPOSTI").
SendRoute routeOfMethod(const QString& method);

// Loaded (ShowKind::Load): the window with its route fixed by the method,
// the number and date ranges in its boxes and the methods offered. Then
// shown: the invoices of those ranges listed, printed from the report file
// (tag). Shown without a loaded window, nothing happens.
dispatch::OpenResult openSendingWindow(const dispatch::OpenRequest& request);

void registerPostitusOpeners();

}  // namespace kx::invoicing
