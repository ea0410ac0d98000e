#pragma once

// The filing window's readable form of a message: the rows of Finnish
// labels and values of its report grids (0: the earnings payment report,
// 1: the separate report), the income types' names on them, the search of a
// grid, and one element a line for the XML view.

#include "filings/transport/register_reference.h"

#include <QList>
#include <QString>

namespace kx::filings {

struct DisplayRow {
    QString label;
    QString value;
    bool operator==(const DisplayRow&) const = default;
};

// The message laid out for the grid: a row for each value but the delivery
// bookkeeping, an empty row before each report; nothing when the text is
// not well-formed XML.
QList<DisplayRow> xmlParse(const QString& message, int grid,
                           const RegisterReference& reference = registerReference());

// Puts the income types' names on the "Tulolajin koodi" rows: grid 0 from
// the income-type table, grid 1 the separate report's three codes.
void lisaaTulolajiselitteet(QList<DisplayRow>& rows, int grid,
                            const RegisterReference& reference = registerReference());

// The first cell, column by column, whose text contains the search text
// (case ignored): {row, column} from 0; {0, 0} when none does.
std::pair<int, int> findFromTable(const QList<DisplayRow>& rows, const QString& text);

// Every "><" made ">" CR LF "<".
QString prettyPrintXML(const QString& xml);

}  // namespace kx::filings
