#pragma once

// The queries of the record search dialog (HenkHaku): which rows of a table
// the list shows for a search value typed into one of its two search boxes.
// The window only shows what these give.

#include "platform/db/database.h"
#include "platform/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kx::runtime {

// What one search covers: the key column (its value is the result), the two
// searchable columns, the table or comma-separated tables of the FROM clause,
// and an extra condition beginning with "AND " (or empty) that joins every
// query's WHERE clause. Column and table names, and the condition, come from
// the caller's definitions, never from what the user types.
struct RecordSearchSource {
    QString Kentta1;
    QString Kentta2;
    QString Kentta3;
    QString Taulu;
    QString rajaus;
};

struct RecordSearchQuery {
    QString sql;                            // Jet SQL
    QList<kx::platform::Value> parameters;  // bound to its "?" marks
};

// The listed columns: Kentta1, Kentta2 and Kentta3 joined by commas, the
// empty ones left out.
QString recordSearchColumns(const RecordSearchSource& source);

// The query that tells the type of a column without reading rows.
QString recordSearchTypeQuery(const RecordSearchSource& source, const QString& fldName);

// The list query for a search value typed over column fldName of DAO type
// typeCode. The value is trimmed and upper-cased. An empty value lists
// nothing. Over a text column the rows whose column, upper-cased, is like
// the value followed by "*" (unless it ends in one), ordered by Kentta1;
// over any other column, a value beginning with "*" lists the rows whose
// column is above 0, any other the rows whose column equals the value's
// leading number (0 when it has none). The typed value reaches the statement
// only as a parameter, so a quote in it is searched for as it stands.
RecordSearchQuery recordSearchQuery(const RecordSearchSource& source, const QString& fldName,
                                    int typeCode, const QString& value);

// Text and memo columns are searched by their beginning; every other type by
// its value.
bool isTextColumn(int typeCode);

// The rows a search found: for each row the texts of Kentta1, Kentta2 and
// Kentta3 (empty for a column not listed or Null).
struct RecordSearchRows {
    std::vector<QStringList> rows;
    bool failed = false;  // the database refused the query; rows is empty
};

// The DAO type code of column fldName, nullopt when the database cannot tell
// (no such table or column).
std::optional<int> recordSearchColumnType(kx::platform::db::Database& db,
                                          const RecordSearchSource& source, const QString& fldName);

// Runs the search on db. A query the database refuses gives no rows.
RecordSearchRows searchRecords(kx::platform::db::Database& db, const RecordSearchSource& source,
                               const QString& fldName, const QString& value);

// The criterion that opens the register window on the chosen record:
// column " = " value, the value between apostrophes (with every apostrophe
// in it doubled) when the column is a text column, between "#" marks when it
// is a date column.
QString recordSearchCriterion(const QString& column, int typeCode, const QString& value);

}  // namespace kx::runtime
