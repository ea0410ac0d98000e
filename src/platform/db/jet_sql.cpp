#include "platform/db/jet_parser.h"
#include "platform/db/jet_syntax.h"
#include "platform/db/sql_dialect.h"

#include "platform/db/jet_mariadb_dialect.h"

namespace kx::platform::db {

QString translateJet(const QString& jetSql, Dialect dialect) {
    std::unique_ptr<jet::Dialect> writer;
    switch (dialect) {
        case Dialect::SQLite:
            writer = jet::makeSqliteDialect(jetSql);
            break;
        case Dialect::MariaDB:
            writer = jet::makeMariadbDialect(jetSql);
            break;
    }
    jet::Parser parser(jetSql, *writer);
    return parser.translate();
}

}  // namespace kx::platform::db
