#include "platform/db/jet_mariadb_session.h"

namespace kx::platform::db {

QStringList mariadbSessionStatements() {
    return {
        // The driver sets the character set itself (CHARSET=utf8mb4 in the
        // connection text) and refuses SET NAMES; the collation is ours.
        QStringLiteral("SET SESSION collation_connection = '%1'")
            .arg(QLatin1String(kMariadbTextCollation)),
        QStringLiteral("SET SESSION sql_mode = 'STRICT_ALL_TABLES,NO_BACKSLASH_ESCAPES,"
                       "ERROR_FOR_DIVISION_BY_ZERO,NO_ZERO_DATE,NO_ZERO_IN_DATE,"
                       "NO_ENGINE_SUBSTITUTION'"),
    };
}

}  // namespace kx::platform::db
