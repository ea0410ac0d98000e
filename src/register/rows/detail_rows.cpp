// The row grid's link to its rows table: preparing the columns, reading the
// record's rows, numbering them and writing them back.

#include "register/fields/field_exit_events.h"
#include "register/record_keys.h"
#include "register/register_window.h"
#include "register/rows/row_grid.h"
#include "register/rows/row_store.h"

#include "core/context.h"
#include "core/date_entry.h"
#include "core/field_validation.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "platform/db/errors.h"
#include "platform/error.h"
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

RowTable rowTableOf(const RegisterWindow& w, const SpreadGrid* g) {
    const QLabel* zero = w.label(u"lblGridZeroVisibleCol"_s);
    return rowTableFromTag(runtime::tagOf(g), g->property("columnFields").toStringList(),
                           zero ? runtime::tagOf(zero).toInt() + 1 : 1);
}

// Set while the grid holds fewer rows than its record because the load
// failed: such a grid is never saved, so the rows it did not show stay.
constexpr const char* IncompleteProperty = "rowsIncomplete";

}  // namespace

void RegisterWindow::AlustaRivitiedot() {
    SpreadGrid* g = grid1();
    if (!g || runtime::tagOf(g).isEmpty()) return;
    try {
        const std::vector<int> lengths = rowEntryLengths(Data1.database(), rowTableOf(*this, g));
        for (int c = 1; c <= int(lengths.size()); ++c)
            if (lengths[c - 1] >= 0 && g->cellFormat(c, 1).type == platform::grid::CellType::Text)
                g->setTextCell(c, -1, lengths[c - 1]);
    } catch (const platform::Error&) {
        g->setChanged(false);
    }
}

void RegisterWindow::LueRivitiedot() {
    SpreadGrid* g = grid1();
    if (!g || runtime::tagOf(g).isEmpty()) return;
    g->setRedraw(false);
    const int last = g->lastDataRow();
    if (last > 0) g->clearBlock({1, 1, g->columnCount(), last});
    g->setProperty(IncompleteProperty, false);
    try {
        const RowTable t = rowTableOf(*this, g);
        const std::optional<Value> parent = recordValue(t.parent);
        const RowTexts rows = parent ? loadRows(Data1.database(), t, *parent) : RowTexts{};
        // The grid grows to hold every row of its record.
        if (int(rows.size()) >= g->rowCount()) g->setRowCount(int(rows.size()) + 10);
        // Each row shows its stored amounts: a VAT rounded otherwise by the
        // run that made the row is not recomputed by loading it.
        for (int row = 1; row <= int(rows.size()); ++row) g->setStoredRow(row, rows[row - 1]);
        setStoredRowCount(*g, int(rows.size()));
        if (!rows.empty()) g->setActiveCell(2, 1);
    } catch (const platform::Error&) {
        g->setProperty(IncompleteProperty, true);
    }
    g->setChanged(false);
    g->setProperty(kRowFromAmountProperty, false);
    g->setRedraw(true);
}

void RegisterWindow::NumeroiRivit() {
    SpreadGrid* g = grid1();
    if (!g || !numbersRows(g->text(1, 0))) return;
    const int last = g->lastDataRow();
    for (int row = 1; row <= last; ++row) g->setText(1, row, QString::number(row));
}

std::optional<Value> RegisterWindow::rowParentValue() const {
    const SpreadGrid* g = grid1();
    if (!g || runtime::tagOf(g).isEmpty()) return std::nullopt;
    const RowTable t = rowTableOf(*this, g);
    db::Recordset& rs = const_cast<RegisterWindow*>(this)->Data1.recordset();
    if (!rs.isOpen() || rs.editMode() != db::EditMode::Adding) return recordValue(t.parent);
    // A record not written yet has its key only on screen: its rows go
    // under the value it is about to be stored with.
    const int f = rs.fieldIndex(t.parent);
    if (f < 0) return std::nullopt;
    for (QObject* c : Data1.boundControls()) {
        if (c->property("dataField").toString().compare(t.parent, Qt::CaseInsensitive) != 0)
            continue;
        const QString text = platform::DataControl::controlText(c).trimmed();
        if (text.isEmpty()) return std::nullopt;
        return keyValue(text, db::typeCode(rs.field(f).type()));
    }
    return std::nullopt;
}

bool RegisterWindow::TallennaRivit() {
    SpreadGrid* g = grid1();
    if (!g || runtime::tagOf(g).isEmpty()) return true;
    if (g->property(IncompleteProperty).toBool()) return false;
    const RowTable t = rowTableOf(*this, g);
    const std::optional<Value> parent = rowParentValue();
    if (!parent || parent->isNull()) return true;
    const int columns = int(t.fields.size());
    const auto cellsOf = [&](int row) {
        QStringList cells;
        for (int c = 1; c <= columns; ++c) cells << g->text(c, row);
        return cells;
    };
    // A row left empty before or between the typed ones is no row of the
    // record (an invoice would carry it as an empty line): the rows below
    // move up over it, so the grid shows what is stored, and the numbering
    // follows.
    const bool numbered = numbersRows(g->text(1, 0));
    bool moved = false;
    for (int row = g->lastDataRow(); row >= 1; --row) {
        if (rowHoldsData(cellsOf(row), numbered)) continue;
        g->deleteRow(row);
        moved = true;
    }
    if (moved) NumeroiRivit();
    RowTexts rows;
    const int d = g->lastDataRow();
    for (int row = 1; row <= d; ++row) rows.push_back(cellsOf(row));
    try {
        saveRows(Data1.database(), t, *parent, rows, g->lastDataColumn());
        setStoredRowCount(*g, d);
        return true;
    } catch (const platform::Error& e) {
        int response = 1;
        Data1_Error(e.number(), e.text(), response);
        return false;
    }
}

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
