#include "platform/db/pass_through.h"

#include "platform/db/errors.h"
#include "platform/db/odbc_connection_p.h"

namespace kx::platform::db {

std::vector<PassThroughRow> passThrough(Database& server, const QString& serverSql,
                                        const QList<Value>& parameters) {
    detail::DatabaseObject& o = detail::DatabaseAccess::open(server);
    auto* odbc = dynamic_cast<detail::OdbcConnection*>(o.connection.get());
    if (!odbc) throwDbError(DbMessage::InvalidStatement);
    return odbc->passThrough(serverSql, parameters);
}

}  // namespace kx::platform::db
