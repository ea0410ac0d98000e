#pragma once

// How menu commands reach the e-invoice batch and its windows.

#include "platform/report/report.h"

#include <optional>

namespace kx::invoicing {

// Registers the windows and routines of the e-invoice batch with the
// command dispatcher.
void registerFinvoiceOpeners();

// "REPORT FINVOICE": checks the company's e-invoice folder, writes the batch
// of the criteria's invoices and, unless the output is e-mail (code 9), shows
// the batch window. False when the command ends here. writtenFile receives
// the batch file's full name (empty when none was written).
bool runFinvoiceCommand(const std::optional<platform::report::SqlCondition>& condition,
                        int destinationCode, QString* writtenFile = nullptr);

}  // namespace kx::invoicing
