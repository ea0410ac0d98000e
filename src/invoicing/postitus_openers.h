#pragma once

// How "REPORT APIX", "REPORT POSTITUSPALVELU" and "REPORT SÄHKÖPOSTI" reach
// the invoice sending window.

#include "dispatch/openers.h"
#include "invoicing/postitus_jobs.h"

namespace kx::invoicing {

// Prints one invoice of the report file (an empty name: "LASKUTVK1.RPT")
// to the destination: 0 the report window, 22 the PDF file.
bool LuoLaskunPdf(const QString& reportFile, qint64 invoiceNumber, int destination,
                  const QString& file);

// After a confirmed criteria dialog: the sending window with its route
// fixed, the dialog's first number and date ranges searched, and the
// billing method preset to the command's word. A cancelled dialog shows
// nothing.
dispatch::OpenResult openSendingWindow(SendRoute route, const dispatch::OpenRequest& request);

void registerPostitusOpeners();

}  // namespace kx::invoicing
