#pragma once

// The Finnish edition's voucher templates: named sets of posting rows
// (Tositemallinimet, Tositemallit) saved from the voucher grid and fetched
// into an empty voucher. A template carries the account, description, cost
// centre, project, reporting code and the debit or credit of each row; no
// date, number, type or cost type. Names and texts are always bound.

#include "bookkeeping/journal/journal.h"

#include <QList>

namespace kx::bookkeeping {

enum class TemplateSave { Saved, TooFewRows, Cancelled, Duplicate };

// Saves rows 1 to the last one holding data (rows[0] is row 1) as a new
// template under a name asked with row 1's description proposed; its rows
// and its name row are written in one transaction. savedNumber receives the
// new template's number.
TemplateSave TallennaMallitosite(platform::db::Database& db, const QList<VoucherRow>& rows,
                                 int* savedNumber = nullptr);

// The template's rows in stored order, as grid rows (columns 5 to 12).
QList<VoucherRow> HaeMallitositteenRivit(platform::db::Database& db, int number);

// False, after "Siirry ensin uuden tositteen kirjaukseen.", when the voucher
// on screen has rows: a template is fetched only into an empty voucher.
bool mallitositeSallittu(bool gridHasRows);

}  // namespace kx::bookkeeping
