#pragma once

// Schema scripts: Jet DDL (and INSERTs of fixed rows) as text, the form in
// which the reference and template databases live in data/schema/ and are
// built at build time. A statement ends with ";" at the end of a line;
// "--" starts a comment that runs to the end of the line. A line
// "-- include tables/Yhtio.sql" between statements runs that script (named
// relative to the including one) at that point, so the program kinds share
// their table scripts.

#include <QString>
#include <vector>

namespace kx::platform::db {

class Database;

struct ScriptStatement {
    QString text;
    int line = 0;     // where the statement begins, from 1
    QString include;  // the script named by an include line (text is then empty)
};

std::vector<ScriptStatement> splitJetScript(const QString& script);

// Runs every statement into db in one transaction; a failing statement is
// reported as "<file>, line N: <error>" with the error's number, and nothing
// of the script stays. Included scripts are read from folder.
void runJetScript(Database& db, const QString& script, const QString& fileName,
                  const QString& folder = {});

// Builds a new database file from a script file (UTF-8, with or without a
// byte-order mark). The file is made under a temporary name beside the
// output and renamed into place only when complete; an existing output is
// replaced then, and left as it was when the build fails.
void buildDatabaseFromScript(const QString& scriptPath, const QString& outputPath);

}  // namespace kx::platform::db
