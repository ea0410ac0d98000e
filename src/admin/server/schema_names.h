#pragma once

// The register of the companies kept on the server: the table SCHEMANAMES
// in the connection's default database, one row per company with its own
// schema, and the registration that gives a company its schema name.
//
// Two families of names: "AP" and a four-digit number for the purchase
// ledger, invoicing and payroll kinds (one sequence for the three); "BK", a
// four-digit number and the year for bookkeeping, or "BKM", three digits and
// the year once the family holds a name of that form.

#include "platform/db/database.h"

#include <QDate>
#include <QString>

namespace kx::admin::server {

inline constexpr char kSchemaNamesDefinition[] =
    "CREATE TABLE SCHEMANAMES (ID INTEGER PRIMARY KEY, SCHEMANAME VARCHAR(10), "
    "COMPANYNAME VARCHAR(50))";

// "AP", "BK", or the empty text for a kind outside the two families.
QString schemaFamily(const QString& kind);

// Creates SCHEMANAMES with its definition when the default database lacks it.
void ensureSchemaNamesTable(platform::db::Database& server);

struct SchemaRegistration {
    enum class Outcome {
        Registered,  // the company had its schema; nothing written
        Created,     // a new row and a new schema
        Refused,     // nothing written; message says why
    };
    Outcome outcome = Outcome::Refused;
    QString schema;  // the company's schema (also the existing one of a refusal)
    int id = 0;      // the new row's ID
    QString message;
};

// Looks the company up in SCHEMANAMES (its name in any letter case) and,
// for a new company, forms the next name of the kind's family, registers it
// and creates the schema. A bookkeeping company already registered is
// refused, as are a kind outside the families and a name longer than the
// column, before anything is written. Every value is bound; the schema's
// name is backquoted. The server's errors go to the caller.
SchemaRegistration registerCompanySchema(platform::db::Database& server, const QString& kind,
                                         const QString& company, const QDate& today);

}  // namespace kx::admin::server
