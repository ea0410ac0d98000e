#include "admin/server/schema_names.h"

#include "platform/db/jet_mariadb_session.h"
#include "platform/db/pass_through.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::server {

namespace db = platform::db;
using platform::Value;

namespace {

constexpr int kSchemaNameLength = 10;

QString padded(qint64 number, int digits) {
    return QString::number(number).rightJustified(digits, u'0');
}

}  // namespace

QString schemaFamily(const QString& kind) {
    const QString k = kind.toUpper();
    if (k == u"KIRJA") return u"BK"_s;
    if (k == u"OSTOT" || k == u"LASKU" || k == u"PALKA") return u"AP"_s;
    return {};
}

void ensureSchemaNamesTable(db::Database& server) {
    const auto rows = db::passThrough(
        server,
        u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
        u"AND TABLE_NAME = 'SCHEMANAMES'"_s);
    if (!rows.empty() && rows.front().front().value_or(u"0"_s) != u"0") return;
    db::passThrough(server, QString::fromLatin1(kSchemaNamesDefinition));
}

SchemaRegistration registerCompanySchema(db::Database& server, const QString& kind,
                                         const QString& company, const QDate& today) {
    SchemaRegistration r;
    const QString family = schemaFamily(kind);
    if (family.isEmpty()) {
        r.message = u"Ohjelmalle "_s + kind +
                    u" ei muodosteta palvelimen skeeman nimeä. Yhtiötä ei siirretty."_s;
        return r;
    }
    const auto rows = db::passThrough(
        server,
        u"SELECT ID, SCHEMANAME, COMPANYNAME FROM SCHEMANAMES WHERE SCHEMANAME LIKE ? ORDER BY ID"_s,
        {Value(family + u'%')});
    qint64 largest = 0;
    int digits = 4;
    for (const db::PassThroughRow& row : rows) {
        const QString schema = row[1].value_or(QString());
        if (row[2] && row[2]->toUpper() == company.toUpper()) {
            r.schema = schema;
            if (family == u"BK") {
                r.message = u"Yhtiönimi "_s + company + u" on jo olemassa."_s;
                return r;
            }
            r.outcome = SchemaRegistration::Outcome::Registered;
            return r;
        }
        QString number = schema.mid(2, 4);
        if (family == u"BK" && number.startsWith(u'M', Qt::CaseInsensitive)) {
            number = number.mid(1);
            digits = 3;
        }
        bool ok = false;
        const qint64 n = number.toLongLong(&ok);
        // A name of neither form has no number to go on from.
        if (ok && n > largest) largest = n;
    }
    const qint64 next = largest + 1;
    QString schema = family + (digits == 3 ? u"M"_s : QString()) + padded(next, digits);
    if (family == u"BK") schema += padded(today.year(), 4);
    if (schema.size() > kSchemaNameLength || next > std::numeric_limits<qint32>::max()) {
        r.message = u"Palvelimen skeeman nimi "_s + schema + u" on pidempi kuin "_s +
                    QString::number(kSchemaNameLength) +
                    u" merkkiä. Yhtiötä ei rekisteröity."_s;
        return r;
    }
    const auto maxId = db::passThrough(server, u"SELECT MAX(ID) FROM SCHEMANAMES"_s);
    const qint64 id = (maxId.empty() || !maxId.front().front()) ? 1
                                                                : maxId.front().front()->toLongLong() + 1;
    if (id > std::numeric_limits<qint32>::max()) {
        r.message = u"SCHEMANAMES-taulun tunnukset ovat lopussa. Yhtiötä ei rekisteröity."_s;
        return r;
    }
    db::passThrough(server, u"INSERT INTO SCHEMANAMES VALUES (?, ?, ?)"_s,
                    {Value(std::int64_t(id)), Value(schema), Value(company)});
    // The program's collation, so that its texts compare there as everywhere.
    db::passThrough(server, u"CREATE SCHEMA IF NOT EXISTS `"_s + schema +
                                u"` CHARACTER SET utf8mb4 COLLATE "_s +
                                QString::fromLatin1(db::kMariadbTextCollation));
    r.outcome = SchemaRegistration::Outcome::Created;
    r.schema = schema;
    r.id = int(id);
    return r;
}

}  // namespace kx::admin::server
