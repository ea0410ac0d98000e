// Reading and writing a record's detail rows as the grid's cell texts.

#include "register/rows/row_store.h"

#include "core/date_entry.h"
#include "core/locale_settings.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/money.h"

#include <QCollator>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace db = platform::db;
using platform::Money;
using platform::Value;

namespace {

enum class FieldClass { Numeric, Date, Money, Other };

FieldClass classOf(db::FieldType t) {
    switch (db::typeCode(t)) {
        case 3: case 4: case 6: case 7: case 19: case 21: return FieldClass::Numeric;
        case 8: return FieldClass::Date;
        case 5: return FieldClass::Money;
        default: return FieldClass::Other;
    }
}

bool wholeNumber(db::FieldType t) {
    const int c = db::typeCode(t);
    return c == 3 || c == 4;
}

}  // namespace

std::optional<Money> localNumber(const QString& text) {
    const QLocale locale = core::userLocale();
    QString plain = text.trimmed();
    if (plain.isEmpty()) return std::nullopt;
    plain.remove(locale.groupSeparator());
    plain.remove(u' ');
    plain.remove(QChar(0xA0));
    plain.replace(locale.decimalPoint(), u"."_s);
    return Money::parse(plain);
}

QString localNumberText(const Money& m) {
    QString s = m.toText(4);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    if (s == u"-0") s = u"0"_s;
    return s.replace(u'.', core::userLocale().decimalPoint());
}

namespace {

QString shownText(const Value& v, db::FieldType t, bool zeroVisible) {
    switch (classOf(t)) {
        case FieldClass::Numeric: {
            const Money m = v.isNull() ? Money() : v.toMoney();
            if (!zeroVisible && m.isZero()) return QString();
            return localNumberText(m);
        }
        case FieldClass::Date:
            return v.isNull() ? QString() : core::userLocale().toString(v.toDate(), QLocale::ShortFormat);
        case FieldClass::Money:
            // As the stored value's text: every decimal it has, the cell's
            // own format shows it with the column's decimals.
            return v.isNull() ? QString() : localNumberText(v.toMoney());
        case FieldClass::Other:
            return v.isNull() ? QString() : v.toText();
    }
    return QString();
}

// Whether the cell shows what the field holds: texts without regard to
// letter case; numbers and amounts by value, so that a cell's own format
// ("50,0000" in a four-decimal column) is no change.
bool sameAsStored(const QString& cell, const Value& stored, db::FieldType t) {
    if (stored.isNull()) return false;
    const FieldClass k = classOf(t);
    if (k == FieldClass::Numeric || k == FieldClass::Money) {
        const std::optional<Money> typed = localNumber(cell);
        if (cell.trimmed().isEmpty()) return k == FieldClass::Numeric && stored.toMoney().isZero();
        return typed && *typed == stored.toMoney();
    }
    if (k == FieldClass::Date) {
        const QDate d = core::parseDateText(cell.trimmed());
        return d.isValid() && d == stored.toDate();
    }
    return stored.toText().compare(cell.trimmed(), Qt::CaseInsensitive) == 0;
}

Value numericValue(const Money& m, db::FieldType t) {
    if (wholeNumber(t)) return Value(m.rounded(0, platform::Rounding::HalfEven).raw() / Money::kScale);
    return Value(m.toDouble());
}

// The value a cell writes over a stored row: a number that is not one gives
// 0, a date that is not one gives Null, an empty amount Null.
Value overwriteValue(const QString& cell, db::FieldType t, const QString& field) {
    const QString text = cell.trimmed();
    switch (classOf(t)) {
        case FieldClass::Numeric:
            return numericValue(localNumber(text).value_or(Money()), t);
        case FieldClass::Date: {
            const QDate d = core::parseDateText(text);
            return d.isValid() ? Value(d) : Value();
        }
        case FieldClass::Money: {
            if (text.isEmpty()) return Value();
            const std::optional<Money> m = localNumber(text);
            if (!m) db::throwDbError(db::DbMessage::ConversionError, {field});
            return Value(*m);
        }
        case FieldClass::Other:
            return Value(text);
    }
    return Value(text);
}

// The value a non-empty cell writes into an appended row: a text the field
// cannot take refuses the write.
Value appendValue(const QString& cell, db::FieldType t, const QString& field) {
    const QString text = cell.trimmed();
    switch (classOf(t)) {
        case FieldClass::Numeric:
        case FieldClass::Money: {
            const std::optional<Money> m = localNumber(text);
            if (!m) db::throwDbError(db::DbMessage::ConversionError, {field});
            return classOf(t) == FieldClass::Money ? Value(*m) : numericValue(*m, t);
        }
        case FieldClass::Date: {
            const QDate d = core::parseDateText(text);
            if (!d.isValid()) db::throwDbError(db::DbMessage::ConversionError, {field});
            return Value(d);
        }
        case FieldClass::Other:
            return Value(text);
    }
    return Value(text);
}

QString rowsQuery(const RowTable& t) {
    QString sql = u"SELECT * FROM "_s + t.table + u" WHERE "_s + t.link + u" = ?"_s;
    if (t.fields.value(0) == u"RIVI") sql += u" ORDER BY RIVI"_s;
    return sql;
}

int fieldOf(const db::Recordset& rs, const QString& name) {
    const int f = rs.fieldIndex(name);
    if (f < 0) db::throwDbError(db::DbMessage::ItemNotFound, {name});
    return f;
}

}  // namespace

void sortRows(RowTexts& rows, int column) {
    QCollator collator(core::userLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto less = [&](const QStringList& a, const QStringList& b) {
        const QString x = a.value(column - 1).trimmed(), y = b.value(column - 1).trimmed();
        if (x.isEmpty() || y.isEmpty()) return !x.isEmpty() && y.isEmpty();
        const std::optional<Money> nx = localNumber(x), ny = localNumber(y);
        if (nx && ny) return *nx < *ny;
        const QDate dx = core::parseDateText(x), dy = core::parseDateText(y);
        if (dx.isValid() && dy.isValid()) return dx < dy;
        return collator.compare(x, y) < 0;
    };
    std::stable_sort(rows.begin(), rows.end(), less);
}

RowTable rowTableFromTag(const QString& tag, const QStringList& fields, int zeroVisibleColumn) {
    RowTable t;
    t.table = tag.section(u',', 0, 0).trimmed().toUpper();
    t.link = tag.section(u',', 1, 1).trimmed().toUpper();
    t.parent = tag.section(u',', 2, 2).trimmed().toUpper();
    for (const QString& f : fields) t.fields << f.trimmed().toUpper();
    t.zeroVisibleColumn = zeroVisibleColumn;
    return t;
}

std::vector<int> rowEntryLengths(db::Database& database, const RowTable& t) {
    db::Recordset rs = database.openRecordset(u"SELECT * FROM "_s + t.table + u" WHERE 1 = 2"_s,
                                              db::RecordsetType::Snapshot);
    std::vector<int> lengths;
    for (const QString& name : t.fields) {
        if (name.isEmpty()) {
            lengths.push_back(-1);
            continue;
        }
        const db::Field f = rs.field(fieldOf(rs, name));
        const FieldClass k = classOf(f.type());
        lengths.push_back(k == FieldClass::Numeric ? 12 : k == FieldClass::Date ? 10 : f.size());
    }
    return lengths;
}

RowTexts loadRows(db::Database& database, const RowTable& t, const Value& parent) {
    RowTexts rows;
    if (parent.isNull()) return rows;
    db::Recordset rs = database.openRecordset(rowsQuery(t), db::RecordsetType::Snapshot, {parent});
    std::vector<int> index;
    for (const QString& name : t.fields) index.push_back(name.isEmpty() ? -1 : fieldOf(rs, name));
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int c = 1; c <= int(index.size()); ++c) {
            const int f = index[c - 1];
            cells << (f < 0 ? QString() : shownText(rs.value(f), rs.field(f).type(), c == t.zeroVisibleColumn));
        }
        rows.push_back(cells);
    }
    return rows;
}

bool rowHoldsData(const QStringList& cells, bool numbered) {
    for (qsizetype c = numbered ? 1 : 0; c < cells.size(); ++c)
        if (!cells.at(c).trimmed().isEmpty()) return true;
    return false;
}

bool numbersRows(const QString& firstHeading) {
    const QString h = firstHeading.trimmed().toUpper();
    return h == u"ROW" || h == u"RIVI";
}

void saveRows(db::Database& database, const RowTable& t, const Value& parent, const RowTexts& rows,
              int lastDataColumn) {
    if (parent.isNull()) return;
    db::WriteTransaction tx(database);
    db::Recordset rs = database.openRecordset(rowsQuery(t), db::RecordsetType::Dynaset, {parent});
    std::vector<int> index;
    for (const QString& name : t.fields) index.push_back(name.isEmpty() ? -1 : fieldOf(rs, name));
    const qint64 n = rs.recordCount();
    const qint64 d = qint64(rows.size());
    qint64 row = 0;
    if (n > 0) rs.moveFirst();
    for (; row < std::min(n, d) && !rs.eof(); rs.moveNext(), ++row) {
        bool editing = false;
        for (int c = 0; c < int(index.size()); ++c) {
            const int f = index[c];
            if (f < 0) continue;
            const db::FieldType type = rs.field(f).type();
            const QString cell = rows[row].value(c);
            if (sameAsStored(cell, rs.value(f), type)) continue;
            if (cell.trimmed().compare(u"***null***"_s, Qt::CaseInsensitive) == 0) continue;
            const Value v = overwriteValue(cell, type, t.fields[c]);
            if (!editing) {
                rs.edit();
                editing = true;
            }
            rs.setValue(f, v);
        }
        if (editing) rs.update();
    }
    for (; row < n && !rs.eof(); rs.moveNext(), ++row) rs.deleteRecord();
    for (qint64 add = n; add < d; ++add) {
        rs.addNew();
        rs.setValue(t.link, parent);
        for (int c = 0; c < int(index.size()) && c < lastDataColumn; ++c) {
            const int f = index[c];
            const QString cell = rows[add].value(c).trimmed();
            if (f < 0) continue;
            // A number cell shows its zero empty, so an empty one is 0, as
            // it is when it writes over a stored row: a copied invoice row
            // of 0 % VAT kept its rate instead of losing it to Null.
            if (cell.isEmpty() && classOf(rs.field(f).type()) == FieldClass::Numeric &&
                c + 1 != t.zeroVisibleColumn) {
                rs.setValue(f, numericValue(Money(), rs.field(f).type()));
                continue;
            }
            if (cell.isEmpty()) continue;
            if (cell.compare(u"***null***"_s, Qt::CaseInsensitive) == 0) continue;
            rs.setValue(f, appendValue(cell, rs.field(f).type(), t.fields[c]));
        }
        rs.update();
    }
    tx.commit();
}

}  // namespace kx::reg
