// The row grid's link to its rows table: preparing the columns, reading the
// record's rows, numbering them and writing them back.

#include "register/register_window.h"

#include "core/date_entry.h"
#include "core/field_validation.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "platform/db/errors.h"
#include "platform/error.h"
#include "core/context.h"
#include "platform/grid/spread_grid.h"
#include "runtime/controls.h"

#include <QLabel>
#include <QListWidget>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace db = platform::db;
using platform::Value;
using platform::grid::SpreadGrid;

namespace {

// The grid's tag holds three parts split at commas. A tag "rows, order_id, id" gives table ROWS,
// link ORDER_ID (the column of the rows table that points at the record) and parent ID (the
// record's field whose value the link holds). A part the tag lacks comes out as an empty string.
struct RowLink {
    QString table, link, parent;
};

RowLink rowLink(const SpreadGrid* g) {
    const QString tag = runtime::tagOf(g);
    return {tag.section(u',', 0, 0).trimmed().toUpper(), tag.section(u',', 1, 1).trimmed().toUpper(),
            tag.section(u',', 2, 2).trimmed().toUpper()};
}

// These types share one treatment: a column length of 12, zeros that can be hidden, and 0 for text
// that is no number. Currency is tested separately by the callers because it is shown with two
// decimals.
bool numeric(db::FieldType t) {
    const int c = db::typeCode(t);
    return c == 3 || c == 4 || c == 6 || c == 7 || c == 19 || c == 21;
}

// The text a stored value has in the grid. TallennaRivit compares cells with this same text to
// find what was edited, so a change of format here also changes which cells count as edited.
QString shownText(const Value& v, db::FieldType t, bool zeroVisible) {
    if (numeric(t)) {
        const double d = v.isNull() ? 0.0 : v.toDouble();
        // Zero is judged at four decimals: 0.00004 gives 0.4, rounds to 0 and is left blank, while
        // 0.0001 gives 1 and is shown. A null number counts as 0 and follows the same rule.
        if (!zeroVisible && qRound64(d * 10000) == 0) return QString();
        return core::userLocale().toString(d, 'g', 15);
    }
    if (v.isNull()) return QString();
    if (t == db::FieldType::Date) return core::userLocale().toString(v.toDate(), QLocale::ShortFormat);
    if (t == db::FieldType::Currency)
        return core::userLocale().toString(v.toMoney().toDouble(), 'f', 2);
    return v.toText();
}

}  // namespace

void RegisterWindow::AlustaRivitiedot() {
    SpreadGrid* g = grid1();
    if (!g || runtime::tagOf(g).isEmpty()) return;
    const RowLink r = rowLink(g);
    try {
        // The condition is never true, so no rows are fetched and only the field types and sizes
        // are used.
        db::Recordset rs = Data1.database().openRecordset(
            u"SELECT * FROM "_s + r.table + u" WHERE 1 = 2"_s, db::RecordsetType::Snapshot);
        const QStringList fields = g->property("columnFields").toStringList();
        for (int c = 1; c <= fields.size(); ++c) {
            if (fields[c - 1].isEmpty()) continue;
            const int f = rs.fieldIndex(fields[c - 1]);
            if (f < 0) db::throwDbError(db::DbMessage::ItemNotFound, {fields[c - 1]});
            const db::FieldType t = rs.field(f).type();
            // Numbers and dates get a fixed entry length, since the size of their field does not
            // tell how many characters their text needs.
            const int length = numeric(t) ? 12 : t == db::FieldType::Date ? 10 : rs.field(f).size();
            if (g->cellFormat(c, 1).type == platform::grid::CellType::Text)
                g->setTextCell(c, -1, length);
        }
    } catch (const platform::Error&) {
        g->setChanged(false);
    }
}

// Fills the grid from the rows linked to the current record. The old rows are cleared before the
// parent value is looked up, so a record without one is left with an empty grid.
void RegisterWindow::LueRivitiedot() {
    SpreadGrid* g = grid1();
    if (!g || runtime::tagOf(g).isEmpty()) return;
    const RowLink r = rowLink(g);
    g->setRedraw(false);
    const int last = g->lastDataRow();
    if (last > 0) g->clearBlock({1, 1, g->columnCount(), last});
    try {
        const std::optional<Value> parent = recordValue(r.parent);
        if (parent && !parent->isNull()) {
            const QStringList fields = g->property("columnFields").toStringList();
            QString sql = u"SELECT * FROM "_s + r.table + u" WHERE "_s + r.link + u" = ?"_s;
            // TallennaRivit matches grid rows to stored rows by position, so its query must keep
            // the same order as this one.
            if (fields.value(0) == u"RIVI") sql += u" ORDER BY RIVI"_s;
            db::Recordset rs = Data1.database().openRecordset(sql, db::RecordsetType::Snapshot, {*parent});
            // One column shows its zeros, the others leave them blank. The label's tag counts
            // columns from 0 and the grid from 1, so a tag of 4 means column 5; without the label
            // it is column 1.
            const int zeroCol = label(u"lblGridZeroVisibleCol"_s)
                                    ? runtime::tagOf(label(u"lblGridZeroVisibleCol"_s)).toInt() + 1
                                    : 1;
            int row = 1;
            for (; !rs.eof(); rs.moveNext(), ++row) {
                // Grows with ten rows to spare, so that a long set of rows does not resize the
                // grid at each row.
                if (row > g->rowCount()) g->setRowCount(row + 10);
                for (int c = 1; c <= fields.size(); ++c) {
                    const int f = rs.fieldIndex(fields[c - 1]);
                    if (f < 0) db::throwDbError(db::DbMessage::ItemNotFound, {fields[c - 1]});
                    g->setText(c, row, shownText(rs.value(f), rs.field(f).type(), c == zeroCol));
                }
            }
            if (row > 1) g->setActiveCell(2, 1);
        }
    } catch (const platform::Error&) {
    }
    // Filling the cells is no edit by the user, so the grid ends as unchanged, also when the
    // reading stopped at an error.
    g->setChanged(false);
    g->setRedraw(true);
}

// Numbers the rows from 1 to the last one with data, but only when the first column's heading says
// that it holds row numbers; under another heading the column is data and must not be overwritten.
void RegisterWindow::NumeroiRivit() {
    SpreadGrid* g = grid1();
    if (!g) return;
    const QString heading = g->text(1, 0).toUpper();
    if (heading != u"ROW" && heading != u"RIVI") return;
    const int last = g->lastDataRow();
    for (int row = 1; row <= last; ++row) g->setText(1, row, QString::number(row));
}

// Writes the grid back by position: rows found on both sides are updated, surplus stored rows
// deleted and surplus grid rows added. With 5 stored and 3 in the grid, rows 1 to 3 are compared
// and 4 and 5 deleted; with 2 stored and 4 in the grid, 3 and 4 are added.
void RegisterWindow::TallennaRivit() {
    SpreadGrid* g = grid1();
    if (!g || runtime::tagOf(g).isEmpty()) return;
    const RowLink r = rowLink(g);
    const std::optional<Value> parent = recordValue(r.parent);
    if (!parent || parent->isNull()) return;
    const QStringList fields = g->property("columnFields").toStringList();
    QString sql = u"SELECT * FROM "_s + r.table + u" WHERE "_s + r.link + u" = ?"_s;
    if (fields.value(0) == u"RIVI") sql += u" ORDER BY RIVI"_s;
    try {
        db::Recordset rs = Data1.database().openRecordset(sql, db::RecordsetType::Dynaset, {*parent});
        const qint64 n = rs.recordCount();
        const int d = g->lastDataRow();
        // Turns a cell's text into a value for its field. Blank or unreadable numbers become 0;
        // isNull is raised only for a date that cannot be read.
        const auto cellValue = [&](int c, int row, db::FieldType t, bool* isNull) {
            const QString text = g->text(c, row).trimmed();
            *isNull = false;
            if (numeric(t) || t == db::FieldType::Currency) {
                if (!core::isEntryNumber(text)) return Value(0);
                QString plain = text;
                // Group separators must go before the decimal sign is replaced: "1.234,5" becomes
                // "1234,5" and then "1234.5". In the other order the new point would be removed
                // with the groups.
                plain.remove(core::userLocale().groupSeparator());
                plain.replace(core::userLocale().decimalPoint(), u"."_s);
                return Value(plain.toDouble());
            }
            if (t == db::FieldType::Date) {
                const QDate date = core::parseDateText(text);
                *isNull = !date.isValid();
                return date.isValid() ? Value(date) : Value();
            }
            return Value(text);
        };
        qint64 row = 1;
        // A record without stored rows has no first row to move to.
        if (n > 0) rs.moveFirst();
        for (; row <= std::min<qint64>(n, d) && !rs.eof(); rs.moveNext(), ++row) {
            bool editing = false;
            for (int c = 1; c <= fields.size(); ++c) {
                const int f = rs.fieldIndex(fields[c - 1]);
                if (f < 0) continue;
                const db::FieldType t = rs.field(f).type();
                const Value stored = rs.value(f);
                const QString shown = shownText(stored, t, true);
                // Comparing texts keeps digits the grid does not show: a currency value of 12.3456
                // is shown with the decimals 35, and stays 12.3456 in the table unless the cell is
                // edited. A stored null is never skipped, so its cell is written even when blank.
                if (!stored.isNull() && shown.compare(g->text(c, int(row)).trimmed(), Qt::CaseInsensitive) == 0)
                    continue;
                // The comparison above shows zeros, while the grid may have hidden this one, so a
                // blank cell over a stored zero is also unchanged.
                if (!stored.isNull() && numeric(t) && g->text(c, int(row)).trimmed().isEmpty() &&
                    qRound64(stored.toDouble() * 10000) == 0)
                    continue;
                bool isNull = false;
                const Value v = cellValue(c, int(row), t, &isNull);
                // The record is opened for editing at its first differing cell, so a row without
                // differences is not written at all.
                if (!editing) {
                    rs.edit();
                    editing = true;
                }
                rs.setValue(f, v);
            }
            if (editing) rs.update();
        }
        // The loop above stopped after row d, so the recordset already stands on the first surplus
        // row; with an empty grid that is the first row of all.
        if (d < n) {
            for (; !rs.eof(); rs.moveNext()) rs.deleteRecord();
        }
        for (qint64 add = n + 1; add <= d; ++add) {
            rs.addNew();
            rs.setValue(r.link, *parent);
            for (int c = 1; c <= g->lastDataColumn() && c <= fields.size(); ++c) {
                const QString text = g->text(c, int(add)).trimmed();
                // A blank cell is left out of the new record instead of being written as 0 or an
                // empty text, unlike in the update above.
                if (text.isEmpty()) continue;
                const int f = rs.fieldIndex(fields[c - 1]);
                if (f < 0) continue;
                bool isNull = false;
                const Value v = cellValue(c, int(add), rs.field(f).type(), &isNull);
                if (!isNull) rs.setValue(f, v);
            }
            rs.update();
        }
    } catch (const platform::Error&) {
    }
}

// Fills the lists List1(0) to List1(2) with code texts. The third word of a list's tag is the code
// name to look up; a list with fewer words is passed over.
void RegisterWindow::LueGridinComboListat() {
    const bool english = core::englishEdition();
    for (int i = 0; i < 3; ++i) {
        auto* list = qobject_cast<QListWidget*>(runtime::controlElement(this, u"List1"_s, i));
        if (!list) continue;
        const QStringList words = runtime::tagOf(list).simplified().split(u' ');
        if (words.size() < 3) continue;
        try {
            db::Recordset rs = Data1.database().openRecordset(
                english ? u"SELECT code_text FROM codes WHERE code_name = ?"_s
                        : u"SELECT kooditeksti FROM koodit WHERE koodinimi = ?"_s,
                db::RecordsetType::Snapshot, {Value(words[2])});
            // A code that is not found leaves the list with the items it had, since clearing comes
            // only after this test.
            if (rs.eof()) continue;
            list->clear();
            const QString text = rs.value(0).isNull() ? QString() : rs.value(0).toText();
            for (const QString& item : text.split(u'\n')) list->addItem(core::SiistiTeksti(item));
        } catch (const platform::Error&) {
            return;
        }
    }
}

}  // namespace kx::reg
