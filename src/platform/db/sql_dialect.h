#pragma once

#include <QString>

struct sqlite3;

namespace kx::platform::db {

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
QString translateJet(const QString& jetSql, Dialect dialect);

// Installs on one SQLite connection what translated statements rely on:
// the JETTEXT collation (case-insensitive, with ä, ö and å folded as letters),
// the Jet functions, and exact fixed-point SUM and TOTAL.
void installJetFunctions(sqlite3* connection);

}  // namespace kx::platform::db
