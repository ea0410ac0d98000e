#pragma once

// The employees' tax-calculation start date, set when the employee register
// opens on a company database that has never kept one.

#include "platform/db/database.h"

#include <QDate>

namespace kx::reg {

// When no employee has a VerolaskAlkPv after 1 January 2000, every employee
// still employed (no TyosuhteenPaatt) whose date is empty or before 1
// January of today's year gets that 1 January; ended employments keep
// theirs. All rows in one write transaction. Returns the rows changed.
int PaivitaVerolaskAlkuPaiva(kx::platform::db::Database& db,
                             const QDate& today = QDate::currentDate());

}  // namespace kx::reg
