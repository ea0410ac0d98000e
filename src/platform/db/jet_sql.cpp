#include "platform/db/jet_parser.h"
#include "platform/db/sql_dialect.h"

namespace kx::platform::db {

QString translateJet(const QString& jetSql, Dialect dialect, const jet::Schema* schema) {
    std::unique_ptr<jet::Dialect> writer = dialect == Dialect::SQLite
                                               ? jet::makeSqliteDialect(jetSql, schema)
                                               : jet::makeMariadbDialect(jetSql, schema);
    jet::Parser parser(jetSql, *writer);
    return parser.translate();
}

}  // namespace kx::platform::db
