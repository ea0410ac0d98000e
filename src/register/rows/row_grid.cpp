// The row grid's editing events of the register window.

#include "register/rows/row_grid.h"

#include "core/company.h"
#include "core/context.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "platform/datacontrol/data_control.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/fields/field_events.h"
#include "register/fields/field_keys.h"
#include "register/fields/field_lookups.h"
#include "register/fields/field_wiring.h"
#include "register/fields/list_field_events.h"
#include "register/popup_choice.h"
#include "register/register_window.h"
#include "register/rows/grid_sums.h"
#include "register/rows/price_lookup.h"
#include "register/rows/row_grid_hints.h"
#include "register/rows/row_store.h"
#include "runtime/controls.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace db = platform::db;
using platform::DataControl;
using platform::grid::SpreadGrid;

namespace {

QStringList columnFields(const SpreadGrid* g) { return g->property("columnFields").toStringList(); }

bool calculationAllowed(const RegisterWindow& w) { return w.state.RivitValmiina == 1 && !w.state.LatausKaynnissa; }

QListWidget* pickList(RegisterWindow& w, int i) {
    return qobject_cast<QListWidget*>(runtime::controlElement(&w, u"List1"_s, i));
}

// The pick list serving a column: the first whose tag's first word is it.
QListWidget* pickListOf(RegisterWindow& w, int col) {
    for (int i = 0; i < 3; ++i)
        if (QListWidget* l = pickList(w, i); l && runtime::tagOf(l).section(u' ', 0, 0).toInt() == col && col > 0)
            return l;
    return nullptr;
}

void hidePickLists(RegisterWindow& w) {
    for (int i = 0; i < 3; ++i)
        if (QListWidget* l = pickList(w, i)) l->hide();
}

QListWidget* shownPickList(RegisterWindow& w) {
    for (int i = 0; i < 3; ++i)
        if (QListWidget* l = pickList(w, i); l && l->isVisible()) return l;
    return nullptr;
}

QString codeField(const SpreadGrid* g) { return runtime::tagOf(g).section(u',', 4, 4).trimmed(); }

int codeColumn(const SpreadGrid* g) {
    const QString code = codeField(g);
    if (code.isEmpty()) return 0;
    const QStringList fields = columnFields(g);
    for (int c = 1; c <= fields.size(); ++c)
        if (fields[c - 1].compare(code, Qt::CaseInsensitive) == 0) return c;
    return 0;
}

QString discountGroup(RegisterWindow& w) {
    db::Recordset& rs = w.Data2[0].recordset();
    if (!rs.isOpen() || rs.eof() || rs.bof()) return QString();
    const int f = rs.fieldIndex(u"Alennusryhma"_s);
    return f < 0 || rs.value(f).isNull() ? QString() : rs.value(f).toText();
}

bool pricingKind() {
    const QString k = core::OhjelmaKoodi;
    return k == u"SOPIM" || k == u"LASKU" || k == u"VESIL" || k == u"KAUKO";
}

// The record search of the code column: the chosen key fills the row.
void searchCode(RegisterWindow& w, SpreadGrid* g) {
    const int col = g->activeColumn();
    const int row = g->activeRow();
    const QStringList fields = columnFields(g);
    if (codeField(g).isEmpty() || fields.value(col - 1).compare(codeField(g), Qt::CaseInsensitive) != 0) return;
    const QStringList items = core::SiistiTeksti(runtime::tagOf(g)).split(u',');
    if (items.size() < 7) return;
    FieldHost* host = fieldHostOf(w);
    if (!host || !host->search) return;
    const QString form =
        host->definitionValue ? host->definitionValue(u"Form"_s, u"GridRelationForm"_s) : QString();
    const QString chosen = host->search(RelationSearch{items[3], items[5], items[6], form, std::nullopt});
    if (chosen.isEmpty()) return;
    g->setActiveCell(col, row);
    // The chosen key is written as typing writes: a locked row keeps its code.
    if (!g->enterText(col, row, chosen)) return;
    g->setChanged(true);
    HaeRivinRelaatioTiedot(w, col, row, chosen);
}

// Control-Enter in a code-list column: the list's upkeep in the text
// editor, and the pick list refilled with what was saved. The list is
// always the code list's row, never a file.
void maintainPickList(RegisterWindow& w, QListWidget* list) {
    const QStringList words = runtime::tagOf(list).simplified().split(u' ');
    if (words.size() < 3) return;
    ListFieldHost* host = listFieldHostOf(w);
    QWidget* window = &w;
    const TextEditor editor = host && host->editor ? host->editor : TextEditor([window](const EditorRequest& r) {
        return runTextEditor(window, r);
    });
    try {
        db::Database& database = w.Data1.database();
        if (const std::optional<QStringList> items = maintainCodeList(database, words[2], editor)) {
            list->clear();
            list->addItems(*items);
        }
    } catch (const platform::Error& e) {
        platform::ui::MsgBox(e.text(), platform::ui::style::Exclamation);
    }
}

HintColumn hintColumn(RegisterWindow& w, SpreadGrid* g, int col) {
    HintColumn h;
    h.rowHeader = col == 0;
    h.relation = col > 0 && col == codeColumn(g);
    h.delivery = col > 0 && pricingKind() &&
                 columnFields(g).value(col - 1).compare(u"TOIMITUSPAIVA"_s, Qt::CaseInsensitive) == 0;
    QListWidget* first = pickList(w, 0);
    h.pickList = col > 0 && first && runtime::tagOf(first).section(u' ', 0, 0).toInt() == col;
    return h;
}

void showHint(RegisterWindow& w, HintEvent event, int col) {
    SpreadGrid* g = w.grid1();
    g->setToolTip(rowGridHint(event, hintColumn(w, g, col), core::englishEdition()));
}

// The pointer's hint over the grid of the modeless window.
class PointerHints : public QObject {
  public:
    PointerHints(RegisterWindow& w, SpreadGrid* g) : QObject(g), w_(w), g_(g) {
        g->viewport()->setMouseTracking(true);
        g->viewport()->installEventFilter(this);
        g->verticalHeader()->setMouseTracking(true);
        g->verticalHeader()->installEventFilter(this);
        g->horizontalHeader()->setMouseTracking(true);
        g->horizontalHeader()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseMove || w_.twin()) return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (watched == g_->horizontalHeader()) g_->setToolTip(QString());
        else if (watched == g_->verticalHeader()) showHint(w_, HintEvent::Pointer, 0);
        else if (const QModelIndex index = g_->indexAt(at); index.isValid())
            showHint(w_, HintEvent::Pointer, index.column() + 1);
        else g_->setToolTip(QString());
        return false;
    }

  private:
    RegisterWindow& w_;
    SpreadGrid* g_;
};

}  // namespace

void Grid1_LeaveCell(RegisterWindow& w, platform::grid::LeaveCellEvent& e) {
    SpreadGrid* g = w.grid1();
    if (!g) return;
    if (e.col > 0 && e.row > 0 && g->cellFormat(e.col, e.row).type == platform::grid::CellType::Digits) {
        QString text = g->text(e.col, e.row);
        if (!text.trimmed().isEmpty()) {
            const QString completed = core::TaydennaPvm(text);
            g->setText(e.col, e.row, completed);
        }
    }
    if (w.twin()) showHint(w, HintEvent::CellMove, e.newCol);
    if (QListWidget* first = pickList(w, 0)) first->hide();
}

PickListPlace pickListPlace(int belowTop, int cellHeight, int listHeight, int innerHeight) {
    if (listHeight + belowTop < innerHeight) return {belowTop, listHeight};
    int height = listHeight;
    if (belowTop - height - cellHeight < 0) height = belowTop - cellHeight;
    return {belowTop - height - cellHeight, height};
}

void Grid1_Change(RegisterWindow& w, int col, int) {
    SpreadGrid* g = w.grid1();
    const QLabel* sums = w.label(u"LblGridSum"_s);
    if (!g || !sums || sums->text().isEmpty() || !calculationAllowed(w)) return;
    const QStringList targets = sumTargets(sums->text(), columnFields(g).value(col - 1));
    if (targets.isEmpty()) return;
    QStringList cells;
    for (int row = 1; row <= g->rowCount(); ++row) cells << g->text(col, row);
    const QString sum = columnSumText(cells);
    FieldHost* host = fieldHostOf(w);
    for (const QString& target : targets) {
        for (int i = 0; QLineEdit* box = w.text1(i); ++i) {
            if (box->property("dataField").toString().compare(target, Qt::CaseInsensitive) != 0) continue;
            box->setText(sum);
            DataControl::setDataChanged(box, true);
            if (host) Text1_Validate(*host, i);
            DataControl::setDataChanged(box, true);
        }
    }
}

void HaeRivinRelaatioTiedot(RegisterWindow& w, int col, int row, const QString& key) {
    SpreadGrid* g = w.grid1();
    if (!g || g->isHidden()) return;
    const std::optional<RowRelation> relation = rowRelationFromTag(runtime::tagOf(g));
    if (!relation) return;
    try {
        RelationContext context;
        context.vatMode = core::HaeAlvLaskenta();
        context.discountGroup = discountGroup(w);
        context.pricingKind = pricingKind();
        context.customerNumber = w.text1(2) ? w.text1(2)->text() : QString();
        context.invoiceDate = w.text1(1) ? core::parseDateText(w.text1(1)->text()) : QDate();
        std::optional<DerivedPrice> derived;
        const auto values = rowRelationValues(w.Data1.database(), *relation, key, context, &derived);
        const int code = codeColumn(g);
        if (!values || code == 0) return;
        for (int n = 0; n < int(values->size()); ++n) {
            const int c = code + 1 + n;
            if (c > g->columnCount()) break;
            if ((*values)[n]) g->setText(c, row, *(*values)[n]);
        }
        if (derived && derived->differs()) {
            platform::ui::MsgBox(derivedPriceMessage(*derived, core::userLocale()),
                                 platform::ui::style::Information, QApplication::applicationName());
            g->setFocus();
        }
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    Q_UNUSED(col);
}

// The code of a row's code cell in capitals, and the row filled from it.
static void lookUpCode(RegisterWindow& w, int col, int row) {
    SpreadGrid* g = w.grid1();
    const QString code = g->text(col, row).toUpper();
    g->setText(col, row, code);
    HaeRivinRelaatioTiedot(w, col, row, code);
}

int storedRowCount(const platform::grid::SpreadGrid& g) {
    return g.property("storedRowCount").toInt();
}

void setStoredRowCount(platform::grid::SpreadGrid& g, int rows) {
    g.setProperty("storedRowCount", std::max(rows, 0));
}

void Grid1_KeyDown(RegisterWindow& w, platform::grid::KeyDownEvent& e) {
    SpreadGrid* g = w.grid1();
    if (!g) return;
    const Qt::KeyboardModifiers mods = e.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool none = mods == Qt::NoModifier;
    const bool control = mods == Qt::ControlModifier;
    const bool alt = mods == Qt::AltModifier;
    const int col = g->activeColumn();
    const int row = g->activeRow();
    const bool enter = e.keyCode == Qt::Key_Return || e.keyCode == Qt::Key_Enter;
    if (g->isLocked(col, row) &&
        (e.keyCode == Qt::Key_Backspace || e.keyCode == Qt::Key_Tab || e.keyCode == Qt::Key_Delete)) {
        if (askUnlock()) {
            if (FieldHost* host = fieldHostOf(w); host && host->unlock) host->unlock();
            e.keyCode = 0;
        }
        return;
    }
    if (enter && control && row >= 1 && row <= g->lastDataRow() + 1) {
        if (QListWidget* list = pickListOf(w, col)) {
            maintainPickList(w, list);
            return;
        }
    }
    switch (e.keyCode) {
        case Qt::Key_F2:
            g->setEditMode(true);
            return;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (control) e.keyCode = 0;
            return;
        case Qt::Key_Tab:
            hidePickLists(w);
            return;
        case Qt::Key_Escape:
            hidePickLists(w);
            // Esc gives up a row typed since the rows were read or stored, as
            // it gives up a cell's edit: a product and a quantity typed and
            // given up with Esc stayed on the invoice as a 0,00 line. A cell
            // being edited gives up its edit first.
            if (none && !g->isEditing() && row > storedRowCount(*g) && row <= g->lastDataRow()) {
                g->deleteRow(row);
                g->setChanged(true);
                for (int c = 1; c <= g->columnCount(); ++c) Grid1_Change(w, c, g->activeRow());
                e.keyCode = 0;
            }
            return;
        case Qt::Key_Delete:
            if (!alt || !g->selectedRows().contains(row)) return;
            g->deleteRow(row);
            g->setChanged(true);
            if (row <= storedRowCount(*g)) setStoredRowCount(*g, storedRowCount(*g) - 1);
            for (int c = 1; c <= g->columnCount(); ++c) Grid1_Change(w, c, g->activeRow());
            e.keyCode = 0;
            return;
        case Qt::Key_Insert:
            if (!alt || !g->selectedRows().contains(row)) return;
            g->insertRow(row);
            g->setChanged(true);
            if (row <= storedRowCount(*g)) setStoredRowCount(*g, storedRowCount(*g) + 1);
            e.keyCode = 0;
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End: {
            QListWidget* list = shownPickList(w);
            if (!list) return;
            const int last = list->count() - 1;
            if (last >= 0) {
                int at = list->currentRow();
                if (e.keyCode == Qt::Key_Home) at = 0;
                else if (e.keyCode == Qt::Key_End) at = last;
                else if (at < 0) at = 0;
                else at += e.keyCode == Qt::Key_Up ? -1 : 1;
                list->setCurrentRow(std::clamp(at, 0, last));
            }
            e.keyCode = 0;
            return;
        }
        default:
            break;
    }
    if (!enter) return;
    // What Enter writes into the cell replaces what is being typed there:
    // the edit ends first, without a look-up of the half-typed text.
    const auto endEdit = [&w, g] {
        w.state.EnterKasittelyKaynnissa = true;
        if (g->isEditing()) g->setEditMode(false);
    };
    const auto guard = qScopeGuard([&w] { w.state.EnterKasittelyKaynnissa = false; });
    if (control) {
        if (codeColumn(g) == col && col > 0) endEdit();
        searchCode(w, g);
    } else if (none) {
        if (QListWidget* list = pickListOf(w, col); list && list->isVisible()) {
            endEdit();
            // The pick obeys the cell's lock as typing does.
            if (list->currentItem())
                g->enterText(col, row, core::SiistiTeksti(list->currentItem()->text()));
            list->hide();
        }
    }
}

void Grid1_KeyPress(RegisterWindow& w, platform::grid::KeyPressEvent& e) {
    SpreadGrid* g = w.grid1();
    if (!g) return;
    const int col = g->activeColumn();
    const int row = g->activeRow();
    if (g->isLocked(col, row) && e.charCode > 30) {
        if (askUnlock()) {
            if (FieldHost* host = fieldHostOf(w); host && host->unlock) host->unlock();
            e.charCode = 0;
        }
        return;
    }
    QListWidget* list = pickList(w, 0);
    if (e.charCode < 32 || row < 1 || row > g->lastDataRow() + 1 || !list || list->count() == 0 ||
        runtime::tagOf(list).section(u' ', 0, 0).toInt() != col)
        return;
    const QRect cell = g->cellRect(col, row);
    const QPoint gridAt = g->mapTo(&w, QPoint(0, 0));
    const int height = std::max(0, (g->height() - 24) / 2);
    const PickListPlace place = pickListPlace(gridAt.y() + cell.bottom() + 2, cell.height(), height, w.height());
    list->setGeometry(gridAt.x() + cell.x() + 2, place.top, std::max(cell.width(), 120), place.height);
    const QString search = (g->text(col, row) + QChar(e.charCode)).toUpper();
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().toUpper().contains(search)) {
            list->setCurrentRow(i);
            list->scrollToItem(list->item(i), QAbstractItemView::PositionAtTop);
            break;
        }
    }
    list->raise();
    list->show();
}

void Grid1_EditMode(RegisterWindow& w, const platform::grid::EditModeEvent& e) {
    SpreadGrid* g = w.grid1();
    if (!g) return;
    if (e.entering) {
        w.state.RivitValmiina = 1;
        return;
    }
    // The typed text is in the cell when its edit ends: the look-up reads
    // it, whether or not it changed.
    if (w.state.EnterKasittelyKaynnissa) return;
    if (e.col == codeColumn(g) && e.col > 0) lookUpCode(w, e.col, e.row);
}

void Grid1_Click(RegisterWindow& w, int col, int row) {
    SpreadGrid* g = w.grid1();
    if (!g || col <= 0 || row != 0) return;
    FieldHost* host = fieldHostOf(w);
    if (!host || !host->definitionValue) return;
    if (host->definitionValue(u"Grid1 Sort"_s, u"SortEnabled"_s).toUpper() != u"TRUE") return;
    const int last = g->lastDataRow();
    RowTexts rows;
    for (int r = 1; r <= last; ++r) {
        QStringList cells;
        for (int c = 1; c <= g->columnCount(); ++c) cells << g->text(c, r);
        rows.push_back(cells);
    }
    sortRows(rows, col);
    const bool calculate = w.state.RivitValmiina;
    w.state.RivitValmiina = 0;  // the sums do not change by the order
    for (int r = 1; r <= last; ++r)
        for (int c = 1; c <= g->columnCount(); ++c)
            if (!g->formula(c).isEmpty()) continue;
            else g->setText(c, r, rows[r - 1].value(c - 1));
    w.state.RivitValmiina = calculate;
    g->setChanged(true);
}

int popupMenu(const std::vector<DeliveryItem>& items, const QPoint& at) {
    QStringList captions;
    QList<bool> enabled;
    for (const DeliveryItem& item : items) {
        captions << item.caption;
        enabled << item.enabled;
    }
    return popupChoice(nullptr, captions, at, enabled, QStringLiteral("MnuPopUp2"));
}

void Grid1_RightClick(RegisterWindow& w, int col, int row, const QPoint& at, const MenuChooser& choose) {
    SpreadGrid* g = w.grid1();
    if (!g || row <= 0 || col <= 0) return;
    if (col == codeColumn(g) || !pricingKind()) return;
    const QStringList fields = columnFields(g);
    const std::optional<int> d = deliveryDateColumn(fields, col);
    if (!d) return;
    QStringList cells;
    for (int c = 1; c <= fields.size(); ++c) cells << g->text(c, row);
    const DeliveryRow r = deliveryRowOf(fields, cells, *d);
    const int choice = choose(deliveryMenuItems(r, w.text1(1) ? w.text1(1)->text() : QString()), at);
    const std::vector<CellWrite> writes = deliveryChoice(choice, r, QDate::currentDate());
    for (const CellWrite& cw : writes) g->setText(*d + cw.offset, row, cw.text);
    if (!writes.empty()) g->setChanged(true);
}

void wireRowGrid(RegisterWindow& w) {
    SpreadGrid* g = w.grid1();
    if (!g) return;
    auto& ev = g->events();
    ev.cellChanged = [&w](int col, int row) { Grid1_Change(w, col, row); };
    ev.keyDown = [&w](platform::grid::KeyDownEvent& e) { Grid1_KeyDown(w, e); };
    ev.keyPress = [&w](platform::grid::KeyPressEvent& e) { Grid1_KeyPress(w, e); };
    ev.editMode = [&w](const platform::grid::EditModeEvent& e) { Grid1_EditMode(w, e); };
    ev.leaveCell = [&w](platform::grid::LeaveCellEvent& e) { Grid1_LeaveCell(w, e); };
    ev.focus = [&w](bool gained) {
        if (gained) showHint(w, HintEvent::Focus, w.grid1()->activeColumn());
    };
    new PointerHints(w, g);
    ev.click = [&w](const platform::grid::ClickEvent& e) { Grid1_Click(w, e.col, e.row); };
    ev.rightClick = [&w](const platform::grid::ClickEvent& e) {
        Grid1_RightClick(w, e.col, e.row, w.grid1()->mapToGlobal(e.pos));
    };
}

}  // namespace kx::reg
