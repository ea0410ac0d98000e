#include "register/record_keys.h"

#include "core/database.h"
#include "core/date_entry.h"
#include "platform/db/catalogue.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace db = platform::db;
using platform::Value;

namespace {

QString bracketed(const QString& name) { return u'[' + name + u']'; }

bool isTextType(int type) { return type == 10 || type == 18; }

// The numeric value of a text as the key comparison reads it: its leading
// number, 0 when it has none.
double leadingNumber(const QString& text) {
    static const QRegularExpression number(u"^\\s*[-+]?\\d+(\\.\\d+)?"_s);
    const auto m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

bool notPast(const QString& candidate, const QString& last, int keyType) {
    if (keyType == 10) return candidate.compare(last, Qt::CaseInsensitive) <= 0;
    return leadingNumber(last) >= leadingNumber(candidate);
}

}  // namespace

std::optional<Value> keyValue(const QString& text, int keyType) {
    if (isTextType(keyType)) return Value(text);
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    if (keyType == 3 || keyType == 4 || keyType == 16) {
        const qint64 whole = t.toLongLong(&ok);
        if (ok) return Value(std::int64_t(whole));
    }
    const double d = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return Value(d);
}

QStringList sectionLines(const QString& text) {
    QString t = text;
    // Trimmed of blanks and control characters at both ends first.
    while (!t.isEmpty() && t.front() <= u' ') t.remove(0, 1);
    while (!t.isEmpty() && t.back() <= u' ') t.chop(1);
    if (t.isEmpty()) return {};
    QStringList lines = t.split(u"\r\n"_s);
    if (lines.size() == 1) lines = t.split(u'\n');
    for (QString& l : lines) l = l.trimmed();
    return lines;
}

QString nextKeyCandidate(db::Database& database, const QString& table, const QString& keyColumn,
                         int keyType, const QString& lastKey) {
    db::Recordset rs = database.openRecordset(
        u"SELECT MAX("_s + bracketed(keyColumn) + u") FROM "_s + bracketed(table),
        db::RecordsetType::Snapshot);
    QString candidate = u"1001"_s;
    if (!rs.eof() && !rs.value(0).isNull()) {
        // Fixed-length text keys count as numbers, as they always have.
        const int stepType = keyType == 18 ? 4 : keyType;
        candidate = core::SeuraavaAvain(rs.value(0).toText(), stepType);
    }
    rs.close();
    if (candidate.isEmpty()) return candidate;
    const int compareType = keyType == 18 ? 4 : keyType;
    for (int raise = 0; raise < 41 && notPast(candidate, lastKey, compareType); ++raise)
        candidate = core::SeuraavaAvain(candidate, compareType);
    return candidate;
}

QString addRecordWithNextKey(db::Database& database, const QString& table,
                             const QString& keyColumn, int keyType, const QString& lastKey,
                             const std::vector<std::pair<QString, Value>>& starting) {
    db::WriteTransaction tx(database);
    const QString key = nextKeyCandidate(database, table, keyColumn, keyType, lastKey);
    if (key.isEmpty()) return key;
    const auto value = keyValue(key, keyType);
    if (!value) db::throwDbError(db::DbMessage::TypeMismatch, {});
    // The column names come from the window's definition, never from what
    // was typed; the values are bound.
    QString columns = bracketed(keyColumn), marks = u"?"_s;
    QList<Value> values{*value};
    for (const auto& [column, v] : starting) {
        columns += u", "_s + bracketed(column);
        marks += u", ?"_s;
        values.push_back(v);
    }
    database.execute(u"INSERT INTO "_s + bracketed(table) + u" ("_s + columns + u") VALUES ("_s +
                         marks + u")"_s,
                     values);
    tx.commit();
    return key;
}

bool keyTakenOrUnsearchable(db::Database& database, const QString& table, const QString& column,
                            int columnType, const QString& text) {
    std::optional<Value> value;
    if (isTextType(columnType)) {
        value = Value(text);
    } else if (columnType == 8) {
        const QDate date = core::parseDateText(text);
        if (date.isValid()) value = Value(date);
    } else if (columnType == 3 || columnType == 4 || columnType == 6 || columnType == 7 ||
               columnType == 21) {
        value = keyValue(text, columnType);
    }
    if (!value) return true;
    db::Recordset rs = database.openRecordset(u"SELECT "_s + bracketed(column) + u" FROM "_s +
                                                  bracketed(table) + u" WHERE "_s +
                                                  bracketed(column) + u" = ?"_s,
                                              db::RecordsetType::Snapshot, {*value});
    const bool found = !rs.eof();
    rs.close();
    return found;
}

std::optional<CascadeLine> parseCascadeLine(const QString& line) {
    static const QRegularExpression form(
        u"^\\s*SELECT\\s+\\[?([^\\s\\[\\]=<>']+)\\]?\\s+FROM\\s+\\[?([^\\s\\[\\]=<>']+)\\]?\\s+"
        "WHERE\\s+\\[?([^\\s\\[\\]=<>']+)\\]?\\s*=\\s*('?)<([^<>']+)>\\4\\s*$"_s,
        QRegularExpression::CaseInsensitiveOption);
    const auto m = form.match(line);
    if (!m.hasMatch()) return std::nullopt;
    if (m.captured(1).compare(m.captured(3), Qt::CaseInsensitive) != 0) return std::nullopt;
    return CascadeLine{m.captured(2), m.captured(1)};
}

void cascadeKey(db::Database& database, const QString& checkLines, const Value& oldKey,
                const Value& newKey) {
    QList<CascadeLine> targets;
    for (const QString& line : sectionLines(checkLines)) {
        if (line.isEmpty()) continue;
        const auto target = parseCascadeLine(line);
        if (!target) db::throwDbError(db::DbMessage::TableNotFound, {line});
        if (!db::hasTable(database, target->table))
            db::throwDbError(db::DbMessage::TableNotFound, {target->table});
        if (!db::fieldDef(database, target->table, target->column))
            db::throwDbError(db::DbMessage::ItemNotFound, {target->column});
        targets << *target;
    }
    for (const CascadeLine& t : targets)
        database.execute(u"UPDATE "_s + bracketed(t.table) + u" SET "_s + bracketed(t.column) +
                             u" = ? WHERE "_s + bracketed(t.column) + u" = ?"_s,
                         {newKey, oldKey});
}

DeleteCheck checkDelete(db::Database& database, const QString& checkLines,
                        const QString& rowTable,
                        const std::function<std::optional<Value>(const QString&)>& recordValue) {
    const QStringList lines = sectionLines(checkLines);
    if (lines.isEmpty()) return DeleteCheck::Allowed;
    try {
        for (const QString& line : lines) {
            if (!rowTable.isEmpty() &&
                line.toUpper().contains(u"FROM "_s + rowTable.trimmed().toUpper()))
                continue;
            QString sql;
            QString column;
            const bool quoted = line.contains(u'\'');
            if (!quoted) {
                const qsizetype lt = line.indexOf(u'<');
                if (lt < 0 || !line.endsWith(u'>')) return DeleteCheck::Failed;
                column = line.mid(lt + 1, line.size() - lt - 2);
                sql = line.left(lt) + u'?';
            } else {
                const qsizetype lt = line.indexOf(u"'<"_s);
                if (lt < 0 || !line.endsWith(u">'"_s)) return DeleteCheck::Failed;
                column = line.mid(lt + 2, line.size() - lt - 4);
                sql = line.left(lt) + u'?';
            }
            if (column.isEmpty()) return DeleteCheck::Failed;
            const std::optional<Value> value = recordValue(column.trimmed());
            if (!value || value->isNull()) return DeleteCheck::Failed;
            db::Recordset rs = database.openRecordset(sql, db::RecordsetType::Snapshot, {*value});
            const bool found = !rs.eof();
            rs.close();
            if (found) return DeleteCheck::Refused;
        }
    } catch (const platform::Error&) {
        return DeleteCheck::Failed;
    }
    return DeleteCheck::Allowed;
}

QString deleteRefusedMessage(bool english) {
    return english ? u"Cannot delete data, because some other data is connected to it!"_s
                   : u"Tietoa ei voi poistaa, koska siihen liittyy muita tietoja!"_s;
}

QString deleteCheckFailedMessage(bool english) {
    return english ? u"Cannot delete!"_s
                   : u"Poistettavan tiedon tarkistustoiminta epäonnistui. Tietoa ei voi poistaa."_s;
}

}  // namespace kx::reg
