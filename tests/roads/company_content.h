#pragma once

// A company file's whole content as text, to tell what a step added to it or
// took from it: the steps that must leave a company as it was compare two.

#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QMap>
#include <QStringList>

namespace kx::test {

// Every row of every table, as text.
using Content = QMap<QString, QStringList>;
inline Content contentOf(const QString& path) {
    using namespace Qt::Literals::StringLiterals;
    kx::platform::db::Database db = kx::platform::db::Database::open(path, {.readOnly = true});
    QStringList tables;
    {
        kx::platform::db::Recordset rs = db.openRecordset(
            u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
            "'sqlite%' ORDER BY name"_s,
            kx::platform::db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) tables << rs.value(0).toText();
    }
    Content out;
    for (const QString& table : tables) {
        kx::platform::db::Recordset rs = db.openRecordset(
            u"SELECT * FROM ["_s + table + u']', kx::platform::db::RecordsetType::Snapshot);
        QStringList rows;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) cells << rs.value(i).toText();
            rows << cells.join(u'|');
        }
        rows.sort();
        out.insert(table, rows);
    }
    return out;
}

// The rows added to or taken from each table between the two.
inline QString changesBetween(const Content& before, const Content& after) {
    using namespace Qt::Literals::StringLiterals;
    QStringList out;
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        const QStringList old = before.value(it.key());
        for (const QString& row : it.value())
            if (!old.contains(row)) out << it.key() + u" + "_s + row;
        for (const QString& row : old)
            if (!it.value().contains(row)) out << it.key() + u" - "_s + row;
    }
    return out.join(u'\n');
}

}  // namespace kx::test
