#pragma once

// The stored ages of the pays of a TyEL report period: the report chooses
// its pays by age, so every pay's age is computed again from the earner's
// identity code before the selection.

#include "payroll/files/tyel_records.h"
#include "platform/db/database.h"

#include <QDate>
#include <vector>

namespace kx::payroll::files {

struct AgeRefresh {
    int changed = 0;            // pays whose stored age was rewritten
    bool invalidCodes = false;  // some pay's age could not be computed
};

// Recomputes Palkansaajan_ika for every pay with Maksupv from first to last
// (inclusive), whatever its pension system. The identity codes are read
// once; only the differing ages are written, all in one transaction.
AgeRefresh refreshTyelAges(platform::db::Database& db, QDate first, QDate last);

// The employees of the report in ascending HenkiloId, each with the sum of
// Verollinen over the pays of the period under the kind's pension systems
// (annual "TEL" and "TYEL-V", monthly "TYEL", "TAEL" and "TYEL-KK") made at
// an age reportedUnderTyel accepts.
std::vector<TyelEmployee> selectTyelEmployees(platform::db::Database& db, TyelKind kind,
                                              QDate first, QDate last);

// What a report run needs in one read of the period's pays: every pay's age
// computed again from its earner's identity code and the differing ones
// written (as refreshTyelAges), and the employees of the report selected by
// those ages (as selectTyelEmployees would after the refresh).
struct TyelPreparation {
    AgeRefresh refresh;
    std::vector<TyelEmployee> employees;
};
TyelPreparation prepareTyelReport(platform::db::Database& db, TyelKind kind, QDate first,
                                  QDate last);

// The question shown when invalidCodes is set, titled "Palkkojen laskenta".
QString invalidCodesMessage();

}  // namespace kx::payroll::files
