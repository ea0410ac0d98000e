#pragma once

// The code rows a company database gets from its kind's reference: the code
// lists it lacks or has empty, and for the English invoicing kind the
// translation rows column by column. What the company has filled in stays,
// and nothing is deleted. And the payroll kind's termination reasons, kept
// in line with the income register's seven codes.

#include "platform/db/database.h"

#include <QString>

namespace kx::admin {

// Merges the reference's code rows of the program kind into the company
// database: "PALKA" Koodit, "BOOKK" codes, "INVOI" dictionary; nothing for
// the other kinds. Runs inside the caller's transaction; errors propagate.
void mergeCodeRows(platform::db::Database& company, const platform::db::Database& reference,
                   const QString& ohjelmaKoodi);

// The income register's list: an empty first line, then the seven reasons
// one a line, CR LF between them.
QString terminationReasonList();

// True when the company's text lacks the register's list (the list trimmed,
// letter case significant), so the user is asked.
bool terminationReasonsDiffer(const QString& companyText);

// The question that shows both lists.
QString terminationReasonQuestion(const QString& companyText);

// Offers the register's list to the current payroll company when its list
// "PAATTYMISSYY" lacks it, and writes it on Yes. A company without the list
// is left alone; any failure ends it silently.
void PaivitaPaattymisSyyt();

}  // namespace kx::admin
