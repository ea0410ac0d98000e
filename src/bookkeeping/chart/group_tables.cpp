#include "bookkeeping/chart/group_tables.h"

#include "bookkeeping/chart/chart_names.h"
#include "platform/db/recordset.h"

using namespace Qt::Literals::StringLiterals;
using kx::platform::Value;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::bookkeeping {

namespace {

QString text(const Value& v) { return v.isNull() ? QString() : v.toText(); }

GroupMap readGroups(platform::db::Database& db, const QString& table, const QString& key,
                    const QString& name, const QString& hidden) {
    GroupMap map;
    Recordset rs = db.openRecordset(u"SELECT * FROM "_s + sqlName(table), RecordsetType::Snapshot);
    const bool hasHidden = !hidden.isEmpty() && rs.fieldIndex(hidden) >= 0;
    for (; !rs.eof(); rs.moveNext()) {
        ChartGroup g{text(rs.value(key)), text(rs.value(name)), false};
        if (hasHidden) g.hidden = text(rs.value(hidden)) > u"0"_s;
        map.insert(g.key, g);
    }
    return map;
}

}  // namespace

ChartGroups readChartGroups(platform::db::Database& db, bool english) {
    const ChartNames& n = chartNames(english);
    ChartGroups out;
    out.mains = readGroups(db, n.mainGroups, n.mainKey, n.mainName, QString());
    for (size_t level = 0; level < 5; ++level)
        out.levels[level] =
            readGroups(db, n.groupTables[level], n.groupKey, n.groupName, n.groupHidden);
    return out;
}

}  // namespace kx::bookkeeping
