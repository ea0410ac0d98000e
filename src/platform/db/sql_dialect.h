#pragma once

#include <QString>

struct sqlite3;

namespace kx::platform::db {

namespace jet {
class Schema;
}

// The engines the program's Jet SQL is translated for.
enum class Dialect { SQLite, MariaDB };

// Jet SQL text in (as the program's routines write it: [bracketed names],
// #mm/dd/yyyy# dates, Like with * ? #, & concatenation, True/False, TOP n,
// the Jet functions, and Jet DDL), the engine's text out. Parameter marks
// "?" pass through. Throws kx::platform::Error for text it cannot read
// (an unclosed bracket, quote or date literal). A text without a statement
// keyword is read as a condition (a find's criterion). For SQLite, ALTER
// TABLE ... ALTER COLUMN gives four statements separated by "; " (add, copy,
// drop, rename), to be run in one transaction. MariaDB text relies on the
// session settings of mariadbSessionStatements() (jet_mariadb_session.h).
// With a schema, every expression is typed by Jet's rules from the columns'
// types (date arithmetic, texts joined by +, exact currency); without one,
// or where a type cannot be known, operators keep the engine's own reading.
// Types Jet refuses to combine give Error 3464; nesting deeper than 256
// levels gives Error 3075.
QString translateJet(const QString& jetSql, Dialect dialect, const jet::Schema* schema = nullptr);

// Installs on one SQLite connection what translated statements rely on:
// the JETTEXT collation (case-insensitive, with ä, ö and å folded as letters),
// the Jet functions, exact fixed-point SUM and TOTAL, and the currency
// arithmetic and floating sums the typed translation writes.
void installJetFunctions(sqlite3* connection);

}  // namespace kx::platform::db
