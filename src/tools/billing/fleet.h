#pragma once

// The sister firm's fleet billing: the locator table pasted from its fleet
// system is cleaned and counted per company, each fleet company is matched
// by name similarity to a customer of the billing database, and the
// locators that the customer's standing billing rows charge for are
// totalled beside the fleet system's count.

#include "platform/db/database.h"
#include "tools/billing/billing_settings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::tools::billing {

using platform::grid::SpreadGrid;

// Columns of the fleet grid (1 to 11 as pasted) and of the result grid.
namespace fleet {
inline constexpr int Yhtio = 1, Cid = 2, Db = 4, Lkm = 12, LaskId = 13, LaskNimi = 14,
                     LaskRyhma = 15, LaskPaik = 16, Sim = 17, Columns = 17;
}
namespace fleetResult {
inline constexpr int AsiakasId = 1, NimiPaik = 2, NimiLask = 3, VertPaik = 4, VertLask = 5,
                     Sim = 6, Ryhma = 7, LkmPaik = 8, LkmLask = 9, Columns = 9;
}

// A cell read as a number: leading blanks skipped, the number ending at the
// first character that cannot continue it; 0 without one.
double leadingNumber(const QString& text);

// Removes the rows whose company number is not a number and those of the
// fleet database "m99".
void cleanFleetTable(SpreadGrid& fleetGrid);
// Numbers each company's rows 1, 2, 3 ... and writes each company's count
// into the result row paired with it.
void countFleetLocators(SpreadGrid& fleetGrid, SpreadGrid& resultGrid);
// The locators each matched customer's standing billing rows charge for:
// their quantities summed and rounded once.
void countBilledLocators(platform::db::Database& db, SpreadGrid& resultGrid);

// The billing customers and the alias names, indexed from 1.
struct FleetCandidates {
    QList<int> numbers{0};
    QStringList names{QString()};
    QStringList compared{QString()};  // comparison forms
    QStringList groups{QString()};
};
FleetCandidates readFleetCandidates(platform::db::Database& db, const BillingSettings& settings);

// What the matching run asks of its window.
struct FleetRunHooks {
    std::function<void(int row)> progress;   // the row in work, for the caption
    std::function<void()> yield;             // lets the window handle a click
    std::function<bool()> takeStop;          // a stop was asked for (and is cleared)
};
// The matching run; resumes after the last company with a result when the
// user agrees. False when it was stopped.
bool matchFleetCompanies(const FleetCandidates& candidates, SpreadGrid& fleetGrid,
                         SpreadGrid& resultGrid, const BillingSettings& settings,
                         const FleetRunHooks& hooks);

}  // namespace kx::tools::billing
