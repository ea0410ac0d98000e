#include "runtime/record_search.h"

#include "core/text.h"
#include "platform/db/field_type.h"
#include "platform/db/recordset.h"
#include "platform/error.h"

#include <cmath>

namespace kx::runtime {

namespace db = kx::platform::db;
using kx::platform::Value;

QString recordSearchColumns(const RecordSearchSource& source) {
    QStringList columns;
    for (const QString& column : {source.Kentta1, source.Kentta2, source.Kentta3})
        if (!column.trimmed().isEmpty()) columns << column;
    return columns.join(QLatin1Char(','));
}

QString recordSearchTypeQuery(const RecordSearchSource& source, const QString& fldName) {
    return QStringLiteral("SELECT ") + fldName + QStringLiteral(" FROM ") + source.Taulu +
           QStringLiteral(" WHERE 1=2");
}

bool isTextColumn(int typeCode) {
    return typeCode == db::typeCode(db::FieldType::Text) ||
           typeCode == db::typeCode(db::FieldType::Memo);
}

namespace {

// The extra condition joins the WHERE clause: before the ORDER BY when there
// is one, at the end otherwise.
QString withCondition(const QString& sql, const QString& rajaus) {
    if (rajaus.isEmpty()) return sql;
    const QString orderBy = QStringLiteral("ORDER BY");
    const qsizetype at = sql.indexOf(orderBy);
    if (at < 0) return sql + QLatin1Char(' ') + rajaus;
    return sql.left(at) + QLatin1Char(' ') + rajaus + QLatin1Char(' ') + sql.mid(at);
}

// The leading number of a typed value, as the run-time's Val reads it.
Value numberOf(const QString& value) {
    const double number = kx::core::leadingNumber(value);
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.0e15)
        return Value(static_cast<std::int64_t>(number));
    return Value(number);
}

}  // namespace

RecordSearchQuery recordSearchQuery(const RecordSearchSource& source, const QString& fldName,
                                    int typeCode, const QString& value) {
    const QString searched = value.trimmed().toUpper();
    const QString head = QStringLiteral("SELECT ") + recordSearchColumns(source) +
                         QStringLiteral(" FROM ") + source.Taulu;
    const QString order = QStringLiteral(" ORDER BY ") + source.Kentta1;

    RecordSearchQuery query;
    if (searched.isEmpty()) {
        query.sql = head + QStringLiteral(" WHERE 1=2");
    } else if (isTextColumn(typeCode)) {
        QString pattern = searched;
        if (!pattern.endsWith(QLatin1Char('*'))) pattern += QLatin1Char('*');
        query.sql =
            head + QStringLiteral(" WHERE UCASE(") + fldName + QStringLiteral(") LIKE ?") + order;
        query.parameters << Value(pattern);
    } else if (searched.startsWith(QLatin1Char('*'))) {
        query.sql = head + QStringLiteral(" WHERE ") + fldName + QStringLiteral(" > 0") + order;
    } else {
        query.sql = head + QStringLiteral(" WHERE ") + fldName + QStringLiteral(" = ?") + order;
        query.parameters << numberOf(searched);
    }
    query.sql = withCondition(query.sql, source.rajaus);
    return query;
}

std::optional<int> recordSearchColumnType(db::Database& database, const RecordSearchSource& source,
                                          const QString& fldName) {
    if (fldName.trimmed().isEmpty() || !database.isOpen()) return std::nullopt;
    try {
        db::Recordset probe = database.openRecordset(recordSearchTypeQuery(source, fldName),
                                                     db::RecordsetType::Snapshot);
        const int type = probe.fieldCount() > 0 ? db::typeCode(probe.field(0).type()) : -1;
        probe.close();
        if (type < 0) return std::nullopt;
        return type;
    } catch (const kx::platform::Error&) {
        return std::nullopt;
    }
}

RecordSearchRows searchRecords(db::Database& database, const RecordSearchSource& source,
                               const QString& fldName, const QString& value) {
    RecordSearchRows result;
    const std::optional<int> type = recordSearchColumnType(database, source, fldName);
    if (!type) {
        result.failed = true;
        return result;
    }
    const RecordSearchQuery query = recordSearchQuery(source, fldName, *type, value);
    try {
        db::Recordset rs =
            database.openRecordset(query.sql, db::RecordsetType::Snapshot, query.parameters);
        // The listed columns come back in the order Kentta1, Kentta2, Kentta3
        // with the empty ones left out; each row gets all three places.
        std::vector<int> place;
        int index = 0;
        for (const QString& column : {source.Kentta1, source.Kentta2, source.Kentta3})
            place.push_back(column.trimmed().isEmpty() ? -1 : index++);
        while (!rs.eof()) {
            QStringList row;
            for (int p : place) {
                const Value v = p < 0 ? Value() : rs.value(p);
                row << (v.isNull() ? QString() : v.toText());
            }
            result.rows.push_back(row);
            rs.moveNext();
        }
        rs.close();
    } catch (const kx::platform::Error&) {
        result.rows.clear();
        result.failed = true;
    }
    return result;
}

QString recordSearchCriterion(const QString& column, int typeCode, const QString& value) {
    if (typeCode == db::typeCode(db::FieldType::Date))
        return column + QStringLiteral(" = #") + value + QLatin1Char('#');
    if (!isTextColumn(typeCode)) return column + QStringLiteral(" = ") + value;
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return column + QStringLiteral(" = '") + quoted + QLatin1Char('\'');
}

}  // namespace kx::runtime
