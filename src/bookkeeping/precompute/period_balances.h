#pragma once

// The period computation a balance sheet or income statement of a date
// range prints from: every account's balance at the start and at the end of
// the range (AlkuSaldo/LoppuSaldo, English balance1/balance2), the income
// statement's totals on the period-result account, a marker row in the
// journal for every open account (Finnish tables) so a report joining the
// chart with the journal lists it without postings, and the range in the
// company record.

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace kx::bookkeeping {

struct PeriodComputation {
    bool done = false;          // ran to its end; the report may print
    bool refused = false;       // another computation was running
    bool cancelled = false;     // stopped by the user: nothing changed
    bool missingResultAccount = false;
    int accounts = 0;           // chart rows written
};

// Runs the computation on db for the range start..end (entry dates compared
// without the time of day). stop is asked before each account's figures;
// true rolls everything back. The chart, the journal and the company record
// change in one transaction, or not at all.
PeriodComputation KaudenLaskenta(platform::db::Database& db, bool english, const QDate& start,
                                 const QDate& end, const std::function<bool()>& stop = {});

// Records the range of the figures just computed in the company record
// (Finnish short-date texts, English dates), adding the row when missing.
void recordReportPeriod(platform::db::Database& db, bool english, const QDate& start,
                        const QDate& end);

// The report road's two date texts in the user's short date form; an
// unreadable one is told ("Tarkista päiväysrajaus: ") and gives false.
bool readReportRange(const QStringList& values, QDate& start, QDate& end);

// Removes the marker rows again (Finnish tables), once the report that
// needed them is made, so a print leaves no rows of its own in the journal;
// returns how many went.
int removeMarkerRows(platform::db::Database& db, bool english);

// Whether a computation is running now (its running mark).
bool kaudenLaskentaKaynnissa();

// Registers the report road's "KaudenLaskenta" and "RemovePeriodMarkers"
// on the current database.
void registerPeriodComputationOpener();

}  // namespace kx::bookkeeping
