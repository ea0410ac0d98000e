#pragma once

// What a server (MariaDB) connection needs before it runs statements that
// translateJet wrote for Dialect::MariaDB. The translated text relies on
// these settings the way SQLite text relies on installJetFunctions.

#include <QString>
#include <QStringList>

namespace kx::platform::db {

// The collation of every text column, and of text literals in comparisons:
// case is ignored, accents are not (é is not e), trailing blanks count, and
// å, ä, ö are letters of their own after z. This is the server's nearest
// match of the JETTEXT collation of the file databases; it needs MariaDB
// 10.10 or newer.
inline constexpr char kMariadbTextCollation[] = "utf8mb4_uca1400_swedish_nopad_as_ci";

// Statements to run once on every new server connection, which is made with
// CHARSET=utf8mb4 in its connection text: the collation above for texts
// the statements write, and an SQL mode that takes texts as
// standard SQL does (a backslash is an ordinary character), refuses values
// that do not fit a column and stops a division by zero in a data change.
QStringList mariadbSessionStatements();

}  // namespace kx::platform::db
