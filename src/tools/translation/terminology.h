#pragma once

#include "core/translation.h"
#include "tools/translation/translator_table.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kx::tools {

// The terminology editor's copy of the built-in translation table: seven
// columns, English first. The file keeps the layout TranslationTable::load
// reads (a header line "ENG DEU FIN FRA ITA SPA SVE", tab-separated UTF-8);
// the editor shows "GER" over the German column.
using TerminologyRow = kx::core::TranslationTable::Row;
using Terminology = std::vector<TerminologyRow>;

QStringList terminologyHeaders();  // as shown: "ENG", "GER", ... "SVE"

// The rows of a loaded table, up to its last row holding text.
Terminology terminologyOf(const kx::core::TranslationTable& table);
// Sorts by the search key of the English column, stable, rows without any
// text dropped, so the halving search of the translation routines finds every row.
void sortForSearch(Terminology& rows);
// Saves in search order; throws kx::platform::Error when the file cannot be written.
void saveTerminology(const QString& path, Terminology rows);
// Puts the rows, in search order, into the running program's translation table.
void exportTerminology(Terminology rows);

// The editor's search in one column: from start (rows from 1), a continued
// search first advancing one row; rows wrap from the last data row to row 1.
// Gives the matching row, or start when none matches.
int searchTerminology(const Terminology& rows, int column, int start, const QString& text,
                      bool continued);

// The listing of string-function calls in our sources: one hit a line and pattern.
struct StringFunctionHit {
    QString line;     // trimmed and upper-cased
    QString pattern;  // as listed in stringFunctionPatterns()
    QString file;
};
const QStringList& stringFunctionPatterns();
std::vector<StringFunctionHit> stringFunctionCalls(const QString& source, const QString& file);
// The hits of a list of files (relative to folder); unreadable files are passed over.
std::vector<StringFunctionHit> listStringFunctionCalls(const QString& folder,
                                                       const QStringList& files);

}  // namespace kx::tools
