#pragma once

// The data of one company file copied into its schema on the server: every
// table that has a server table of its SQL-safe name is emptied and filled
// again in one transaction, row by row with one bound INSERT each, key values
// kept (AUTO_INCREMENT columns too, so that references between tables
// survive). A row the server refuses is counted and listed; the rest of the
// table goes on. The name map "DbTranslations.mdb" may give tables and
// fields other names on the server.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kx::admin::server {

// The rows of the name map's table translations for one program kind.
struct NameMap {
    struct Row {
        QString module, tablename, fieldname, newTablename, newFieldname;
    };
    QList<Row> rows;
};

inline constexpr char kNameMapFile[] = "DbTranslations.mdb";

// The map of the kind from "DbTranslations.mdb" in the working folder (the
// kind bound); nothing when the file is not there.
std::optional<NameMap> openNameMap(const QString& kind);

// The server name of a table (what "table"), a field ("field") or an
// index's field ("index"): the first matching row's new name; the name
// itself when no row matches; the empty text (not converted) for an empty new
// name, except that "index" then keeps the field's name. Any other what is
// the empty text. Names match without regard to letter case.
QString HaeUusiNimi(const QString& kind, const QString& table, const QString& field,
                    const QString& what, const NameMap& map);

// Whether the rows of the server table get their number in ID where the
// company file gives none: the table YHTIO (as the file names it, letter case
// counting) of a schema whose name begins with "RE".
bool numbersCompanyRows(const QString& schema, const QString& serverTable);

struct TransferResult {
    bool done = false;
    qint64 copied = 0;
    qint64 refused = 0;
    QStringList refusedRows;    // "Taulu: t, rivi n: the server's words"
    QStringList skippedTables;  // report lines
    QStringList missingFields;  // report lines
    QString summary;            // the one-line summary, the password left out
    QString failure;            // why the transfer stopped, when not done
    // The report for the text viewer; empty when there is nothing to list.
    QString reportText(const QString& sourcePath) const;
};

// SiirraTiedotPalvelimelle: the company file's tables into the schema of the
// server that the connect text reaches. With a map, names go through it
// first. Shows nothing; a failure rolls back the table in hand, keeps the
// tables before it and is the result's failure.
TransferResult SiirraTiedotPalvelimelle(const QString& sourcePath, const QString& connectText,
                                        const QString& schema, const NameMap* map = nullptr);

}  // namespace kx::admin::server
