#include "admin/server/sql_statements.h"

#include "core/database.h"
#include "platform/db/catalogue.h"
#include "platform/db/jet_mariadb_session.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::server {

namespace db = platform::db;

namespace {

const QString kCrLf = u"\r\n"_s;

QString quoted(const QString& name) {
    QString n = name;
    return u'`' + n.replace(u"`"_s, u"``"_s) + u'`';
}

// The column types the server kind reads back as the field's own DAO type.
QString serverType(const db::FieldDef& f) {
    switch (f.type) {
        case db::FieldType::Boolean: return u"TINYINT"_s;
        case db::FieldType::Byte: return u"TINYINT UNSIGNED"_s;
        case db::FieldType::Integer: return u"SMALLINT"_s;
        case db::FieldType::Long: return u"INT"_s;
        case db::FieldType::Currency: return u"DECIMAL(19,4)"_s;
        case db::FieldType::Single: return u"FLOAT"_s;
        case db::FieldType::Double: return u"DOUBLE"_s;
        case db::FieldType::Date: return u"DATETIME"_s;
        case db::FieldType::Text: return u"VARCHAR("_s + QString::number(f.size > 0 ? f.size : 255) + u')';
        case db::FieldType::Memo: return u"LONGTEXT"_s;
        default: return u"LONGBLOB"_s;
    }
}

QString columnList(const QStringList& names) {
    QStringList q;
    for (const QString& n : names) q << quoted(n);
    return q.join(u", "_s);
}

QString olderType(const db::FieldDef& f) {
    switch (f.type) {
        case db::FieldType::Boolean:
        case db::FieldType::Byte:
        case db::FieldType::Integer:
        case db::FieldType::Long:
            return u"INTEGER"_s;
        case db::FieldType::Date: return u"DATE"_s;
        case db::FieldType::Text: return u"VARCHAR("_s + QString::number(f.size > 0 ? f.size : 255) + u')';
        case db::FieldType::Memo: return u"VARCHAR(8000)"_s;
        default: return u"NUMERIC(16,4)"_s;
    }
}

}  // namespace

ServerScript RetrieveScripts(const db::Database& database, const QString& kind, const NameMap* map) {
    ServerScript script;
    for (const QString& stored : db::tableNames(database)) {
        const db::TableDef t = db::tableDef(database, stored);
        const QString table = map ? HaeUusiNimi(kind, core::SqlNimi(t.name).toLower(), QString(),
                                                u"table"_s, *map)
                                  : core::SqlNimi(t.name).toLower();
        if (table.isEmpty()) continue;
        // Each field's server name; empty for a field left out.
        auto nameOf = [&](const QString& field) {
            const QString n = map ? HaeUusiNimi(kind, t.name, field, u"field"_s, *map) : field;
            return n.isEmpty() ? QString() : core::SqlNimi(n).toLower();
        };
        QStringList lines;
        QString counter;
        for (const db::FieldDef& f : t.fields) {
            const QString name = nameOf(f.name);
            if (name.isEmpty()) continue;
            if (f.autoIncrement && counter.isEmpty()) {
                // The counter is the key, as the server kind makes it.
                counter = name;
                lines << quoted(name) + u" INT NOT NULL AUTO_INCREMENT PRIMARY KEY"_s;
                continue;
            }
            lines << quoted(name) + u' ' + serverType(f) + (f.required ? u" NOT NULL"_s : QString());
        }
        if (lines.isEmpty()) continue;  // no column of it goes to the server
        QStringList indexes;
        for (const db::IndexDef& ix : t.indexes) {
            QStringList columns;
            for (const QString& f : ix.fields)
                if (const QString n = nameOf(f); !n.isEmpty()) columns << n;
            if (columns.isEmpty() || (ix.primary && columns == QStringList{counter})) continue;
            if (ix.primary) {
                lines << (counter.isEmpty() ? u"PRIMARY KEY ("_s : u"UNIQUE KEY ("_s) +
                             columnList(columns) + u')';
                continue;
            }
            indexes << (ix.unique ? u"CREATE UNIQUE INDEX "_s : u"CREATE INDEX "_s) +
                           quoted(table + u'_' + columns.join(u'_')) + u" ON "_s + quoted(table) +
                           u" ("_s + columnList(columns) + u')';
        }
        const QString create = u"CREATE TABLE "_s + quoted(table) + u" ("_s + kCrLf + u"  "_s +
                               lines.join(u","_s + kCrLf + u"  "_s) + kCrLf + u") ENGINE=InnoDB "
                               u"DEFAULT CHARSET=utf8mb4 COLLATE="_s +
                               QString::fromLatin1(db::kMariadbTextCollation);
        script.statements << create << indexes;
        script.text += create + u';' + kCrLf + kCrLf;
        for (const QString& ix : indexes) script.text += ix + u';' + kCrLf;
        script.text += kCrLf;
    }
    while (!script.text.isEmpty() && script.text.back() < u'!') script.text.chop(1);
    return script;
}

QString referenceScriptText(const db::Database& database) {
    QString text;
    for (const QString& stored : db::tableNames(database)) {
        const db::TableDef t = db::tableDef(database, stored);
        const QString table = core::SqlNimi(t.name).toUpper();
        QStringList columns;
        for (qsizetype i = 0; i < t.fields.size(); ++i)
            columns << core::SqlNimi(t.fields[i].name).toUpper() + u' ' + olderType(t.fields[i]) +
                           (i == 0 ? u" NOT NULL PRIMARY KEY"_s : QString());
        text += u"CREATE TABLE "_s + table + u" ("_s + kCrLf + columns.join(u","_s + kCrLf) +
                u");"_s + kCrLf + kCrLf;
        bool any = false;
        for (const db::IndexDef& ix : t.indexes) {
            if (ix.primary || ix.fields.isEmpty()) continue;
            const QString column = core::SqlNimi(ix.fields.front()).toUpper();
            text += (ix.unique ? u"CREATE UNIQUE INDEX "_s : u"CREATE INDEX "_s) + table + u'_' +
                    column + u" ON "_s + table + u" ("_s + column + u");"_s + kCrLf;
            any = true;
        }
        text += any ? kCrLf : kCrLf + kCrLf;
    }
    return text;
}

StatementSpan LueLause(const QString& text, int cursor) {
    const int p = std::clamp(cursor, 1, int(std::max<qsizetype>(text.size(), 1)));
    const qsizetype before = text.lastIndexOf(u';', p - 1);
    const int start = before < 0 ? 0 : int(before) + 1;
    const qsizetype after = text.indexOf(u';', p);
    const int end = after < 0 ? int(text.size()) : int(after);
    StatementSpan span;
    span.start = std::min(start, end);
    span.length = end - span.start;
    QString s = text.mid(span.start, span.length);
    while (!s.isEmpty() && s.front() < u'!') s.remove(0, 1);
    while (!s.isEmpty() && s.back() < u'!') s.chop(1);
    span.statement = s;
    return span;
}

}  // namespace kx::admin::server
