#pragma once

// Inside the data layer only: a small reader of SQLite SQL text (the
// translator's output), enough to tell whether a SELECT reads one table and
// can back an updatable dynaset, and to correct the case of a name.

#include <QString>
#include <vector>

namespace kx::platform::db::detail {

struct SqlToken {
    enum Kind { Word, QuotedName, String, Number, Parameter, Punct };
    Kind kind;
    qsizetype start;
    qsizetype length;
    QString text;  // a word or name without its quotes, else the token as written
};

// Comments and blanks are left out.
std::vector<SqlToken> scanSql(const QString& sql);

struct SelectShape {
    bool singleTable = false;  // a SELECT of one table without DISTINCT, grouping,
                               // aggregates, joins or compound parts
    qsizetype listStart = 0;   // where the select list begins
    qsizetype fromStart = 0;   // where its FROM begins
    QString selectList;        // the text between SELECT and FROM
    QString fromClause;        // the table and its alias
    QString table;             // the table's name without quotes
    bool listHasParameters = false;
};

SelectShape analyseSelect(const QString& sql);

// The first word of the text in upper case ("SELECT", "INSERT" ...).
QString firstKeyword(const QString& sql);

// Every name or word equal to from (ignoring case) replaced by to in quotes.
QString replaceName(const QString& sql, const QString& from, const QString& to);

}  // namespace kx::platform::db::detail
