#include "admin/server/transfer.h"

#include "admin/server/server_build.h"
#include "core/context.h"
#include "core/database.h"
#include "core/files.h"
#include "platform/db/catalogue.h"
#include "platform/db/database.h"
#include "platform/db/jet_format.h"
#include "platform/db/odbc_connect.h"
#include "platform/db/pass_through.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"

#include <QDir>
#include <QFileInfo>
#include "platform/error.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::server {

namespace db = platform::db;
using platform::Value;

namespace {

const QString kCrLf = u"\r\n"_s;

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString backquoted(const QString& name) {
    QString n = name;
    return u'`' + n.replace(u"`"_s, u"``"_s) + u'`';
}

// A source value as the server gets it: floating amounts at four decimals,
// ties to even; every other value as read.
Value serverValue(db::FieldType type, const Value& v) {
    if ((type == db::FieldType::Single || type == db::FieldType::Double) && v.isNumber())
        return Value(db::jet::roundDecimal(v.toDouble(), 4, true));
    return v;
}

struct Column {
    int source;      // the source field's place
    QString server;  // the server column's own name
};

}  // namespace

std::optional<NameMap> openNameMap(const QString& kind) {
    const QString path = QDir(core::TyoKansio.isEmpty() ? QDir::currentPath() : core::TyoKansio)
                             .filePath(QString::fromLatin1(kNameMapFile));
    if (!QFileInfo(core::resolveFileCase(path)).isFile()) return std::nullopt;
    db::Database file = db::Database::open(core::resolveFileCase(path), {.exclusive = false, .readOnly = true});
    NameMap map;
    db::Recordset rs = file.openRecordset(
        u"SELECT * FROM translations WHERE module = ?"_s, db::RecordsetType::Snapshot, {Value(kind)});
    while (!rs.eof()) {
        auto text = [&](const char* name) { return rs.value(QString::fromLatin1(name)).isNull() ? QString() : rs.value(QString::fromLatin1(name)).toText(); };
        map.rows << NameMap::Row{text("module"), text("tablename"), text("fieldname"),
                                 text("new_tablename"), text("new_fieldname")};
        rs.moveNext();
    }
    rs.close();
    file.close();
    return map;
}

QString HaeUusiNimi(const QString& kind, const QString& table, const QString& field,
                    const QString& what, const NameMap& map) {
    const bool isTable = what == u"table";
    if (!isTable && what != u"field" && what != u"index") return {};
    for (const NameMap::Row& row : map.rows) {
        if (!sameName(row.module, kind) || !sameName(row.tablename, table)) continue;
        if (isTable) return row.newTablename;
        if (!sameName(row.fieldname, field)) continue;
        if (!row.newFieldname.isEmpty()) return row.newFieldname;
        return what == u"index" ? field : QString();
    }
    return isTable ? table : field;
}

bool numbersCompanyRows(const QString& schema, const QString& serverTable) {
    return schema.startsWith(u"RE"_s) && serverTable == u"YHTIO";
}

QString TransferResult::reportText(const QString& sourcePath) const {
    if (skippedTables.isEmpty() && missingFields.isEmpty() && refusedRows.isEmpty()) return {};
    auto list = [](const QStringList& lines) {
        QString s;
        for (const QString& l : lines) s += l + kCrLf;
        return s;
    };
    QString text = u"Tietokanta: "_s + sourcePath + kCrLf + kCrLf + u"Ohitetut taulut:"_s + kCrLf +
                   list(skippedTables) + kCrLf + kCrLf + u"Ohitetut Kentät:"_s + kCrLf +
                   list(missingFields);
    if (!refusedRows.isEmpty())
        text += kCrLf + kCrLf + u"Hylätyt rivit:"_s + kCrLf + list(refusedRows);
    return text;
}

TransferResult SiirraTiedotPalvelimelle(const QString& sourcePath, const QString& connectText,
                                        const QString& schema, const NameMap* map) {
    TransferResult result;
    const QString kind = core::OhjelmaKoodi;
    const QString schemaConnect = connectTextForSchema(connectText, schema);
    // The purchase ledger's own company table is not the server's.
    const bool purchaseLedger =
        core::TiedostonimiPolusta(sourcePath).left(5).compare(u"Ostot"_s, Qt::CaseInsensitive) == 0;
    QString table;
    try {
        db::Database source = db::Database::open(sourcePath, {.exclusive = true, .readOnly = true});
        db::Database server = db::Database::openServer(schemaConnect);
        const QStringList serverTables = db::tableNames(server);
        for (const QString& name : db::tableNames(source)) {
            table = name;
            if (purchaseLedger && sameName(name, u"Yhtio"_s)) {
                result.skippedTables << u"Tietokanta Ostot, Taulu: "_s + name +
                                            u" ! HUOM ! Taulun tietoja EI siirretty."_s;
                continue;
            }
            const QString wanted =
                core::SqlNimi(map ? HaeUusiNimi(kind, name, QString(), u"table"_s, *map) : name);
            QString serverTable;
            for (const QString& t : serverTables)
                if (!wanted.isEmpty() && sameName(t, wanted)) serverTable = t;
            if (serverTable.isEmpty()) continue;
            const db::TableDef from = db::tableDef(source, name);
            const db::TableDef to = db::tableDef(server, serverTable);
            QList<Column> columns;
            QStringList missing;
            for (int i = 0; i < from.fields.size(); ++i) {
                const QString& f = from.fields[i].name;
                const QString wantedField =
                    core::SqlNimi(map ? HaeUusiNimi(kind, name, f, u"field"_s, *map) : f);
                const db::FieldDef* column = wantedField.isEmpty() ? nullptr : to.field(wantedField);
                if (column) columns << Column{i, column->name};
                else
                    missing << u"Taulussa: "_s + wanted + u" kenttä: "_s + f +
                                   u" ei ole tietokannassa. Kentän tietoja ei siirretty."_s;
            }
            const db::FieldDef* idField = to.field(u"ID"_s);
            const bool numberIds = idField && numbersCompanyRows(schema, wanted);
            const QString qualified = backquoted(schema) + u'.' + backquoted(serverTable);

            db::Recordset rows = source.openRecordset(name, db::RecordsetType::Snapshot);
            if (!rows.eof()) result.missingFields << missing;
            db::Transaction tx;
            // DELETE, not TRUNCATE, which would commit half-way.
            db::passThrough(server, u"DELETE FROM "_s + qualified);
            qint64 number = 0;
            while (!rows.eof()) {
                ++number;
                QStringList names;
                QList<Value> values;
                bool idGiven = false;
                for (const Column& c : columns) {
                    const Value v = rows.value(c.source);
                    if (v.isNull()) continue;  // the column keeps its default
                    names << backquoted(c.server);
                    values << serverValue(from.fields[c.source].type, v);
                    idGiven = idGiven || (idField && sameName(c.server, idField->name));
                }
                if (numberIds && !idGiven) {
                    names << backquoted(idField->name);
                    values << Value(std::int64_t(number));
                }
                QStringList marks;
                for (qsizetype i = 0; i < values.size(); ++i) marks << u"?"_s;
                const QString insert =
                    names.isEmpty()
                        ? u"INSERT INTO "_s + qualified + u" () VALUES ()"_s
                        : u"INSERT INTO "_s + qualified + u" ("_s + names.join(u", "_s) +
                              u") VALUES ("_s + marks.join(u", "_s) + u')';
                try {
                    db::passThrough(server, insert, values);
                    ++result.copied;
                } catch (const platform::Error& e) {
                    ++result.refused;
                    result.refusedRows << u"Taulu: "_s + wanted + u", rivi "_s +
                                              QString::number(number) + u": "_s +
                                              db::scrubOdbcSecrets(e.text());
                }
                rows.moveNext();
            }
            rows.close();
            tx.commit();
        }
        table.clear();
        server.close();
        source.close();
    } catch (const platform::Error& e) {
        result.failure = (table.isEmpty() ? QString() : u"Taulu "_s + table + u": "_s) +
                         db::scrubOdbcSecrets(e.text());
        return result;
    }
    result.done = true;
    result.summary = sourcePath + u" -> "_s + withoutPassword(schemaConnect) + u". Siirretty "_s +
                     QString::number(result.copied) + u" tietuetta, hylätty "_s +
                     QString::number(result.refused) + u" tietuetta."_s;
    return result;
}

}  // namespace kx::admin::server
