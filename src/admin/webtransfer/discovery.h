#pragma once

// The company, period and template databases of the working folder that the
// transfer offers: their company name and activity into the grid rows, found
// again by file name, new files appended, nothing deleted.

#include "admin/webtransfer/transfer_grid.h"

#include <functional>

namespace kx::admin::webtransfer {

struct DiscoveryHooks {
    std::function<void()> progress;       // one step for every listed name
    std::function<void(bool)> waitWindow;  // the "Tietoja haetaan" window on / off
};

// Whether a listed name is a database of the kind ("KIRJA" period files are
// "KP" + six characters + ".mdb"; the invoicing and payroll kinds take names
// under 50 characters; copies are never taken).
bool acceptedDatabaseName(const QString& kind, const QString& file);
bool acceptedTemplateName(const QString& file);

// The full search of the folder for the kind, the templates, the marks by the
// option and the sort. False when the user ended it in the error handler.
bool HaeTietokannat(Grid& grid, const QString& folder, const QString& kind,
                    Selection option, const QString& startYear, const DiscoveryHooks& hooks);
// The bookkeeping templates ("Malli" + three characters + ".mdb"); nothing
// for the other kinds.
bool HaeMalliTietokannat(Grid& grid, const QString& folder, const QString& kind,
                         const DiscoveryHooks& hooks);

}  // namespace kx::admin::webtransfer
