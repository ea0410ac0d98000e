// The list view of the register window: Grid2 shows the window's records
// as rows, filled lazily from a clone of the window's recordset, so that a
// table of any size opens at once and the window's own record never moves.

#include "register/register_window.h"

#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/ini_settings.h"
#include "core/translation.h"
#include "dispatch/handover.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/window_rules.h"
#include "runtime/controls.h"

#include <QFrame>
#include <QLabel>
#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace db = platform::db;
using platform::DataControl;
namespace style = platform::ui::style;

void RegisterWindow::Grid2_DblClick(int, int) { showListView(false); }

void RegisterWindow::showListView(bool list) {
    if (list) {
        Frame1->hide();
        Grid2->show();
        // The rows are sized and the current record's row selected before
        // anything is read, so only the rows around it are filled.
        state.ListaaSiirretaan = true;
        resetListRows(0);
        Grid2->doItemsLayout();
        if (Data1.recordset().isOpen() && Data1.recordset().absolutePosition() >= 0)
            Grid2->setActiveCell(1, static_cast<int>(Data1.recordset().absolutePosition()) + 1);
        state.ListaaSiirretaan = false;
        PaivitaGridi();
        // The focus stays in the window, so the next F9 comes back here.
        Grid2->setFocus();
    } else {
        const int row = Grid2->activeRow();
        Grid2->hide();
        Frame1->show();
        if (row >= 1 && core::TietokantaTyyppi == 0 && row - 1 != Data1.recordset().absolutePosition())
            Data1.moveToPosition(row - 1);
        QWidget* field = activeField && activeField->isVisibleTo(this) ? activeField.data() : nullptr;
        if (!field) field = Frame1->nextInFocusChain();
        if (field && Frame1->isAncestorOf(field)) field->setFocus();
        else setFocus();
    }
    bool lockedNow = false;
    QString path = core::IkkunaTiedosto;
    QString section = label(u"lblDBSetup"_s)->text();
    try {
        lockedNow = lockedSetting(core::LueAsetus(path, section, u"Locked"_s));
    } catch (const platform::Error&) {
    }
    RefreshToolBar(lockedNow, true);
}

void RegisterWindow::refillListRows(int row) {
    if (!Grid2 || Frame1->isVisible()) return;
    const bool wasMoving = state.ListaaSiirretaan;
    state.ListaaSiirretaan = true;
    resetListRows(row);
    state.ListaaSiirretaan = wasMoving;
    PaivitaGridi();
}

void RegisterWindow::resetListRows(int row) {
    // The list keeps the rows as they were read: the records are read again
    // and the rows they touch are marked to be filled once more.
    vaData1 = Data1.cloneRecordset();
    if (row >= 1) {
        Grid2->setText(0, row, QString());
    } else {
        const int rows = vaData1.isOpen() ? static_cast<int>(vaData1.recordCount()) : 0;
        Grid2->setRowCount(0);
        Grid2->setRowCount(rows);
    }
}

void RegisterWindow::PaivitaGridi() {
    if (!vaData1.isOpen() || !Grid2->isVisible()) return;
    Grid2->setRedraw(false);
    auto redraw = qScopeGuard([this] { Grid2->setRedraw(true); });
    const QStringList fields = Grid2->property("columnFields").toStringList();
    int firstColumn = 1;
    while (firstColumn < Grid2->columnCount() && !Grid2->isColumnVisible(firstColumn)) ++firstColumn;
    const QRect screen = Grid2->viewport()->geometry();
    int row = std::max(1, Grid2->topRow());
    // A top row scrolled partly out of view is not wholly on the screen.
    if (!screen.contains(Grid2->cellRect(firstColumn, row))) ++row;
    const qint64 count = vaData1.recordCount();
    if (row - 1 >= count) return;
    QString missing;
    try {
        vaData1.setAbsolutePosition(row - 1);
        while (missing.isEmpty() && row <= Grid2->rowCount() && !vaData1.eof() &&
               screen.contains(Grid2->cellRect(firstColumn, row))) {
            if (Grid2->text(0, row).isEmpty()) {
                for (int c = 1; c <= fields.size() && c <= Grid2->columnCount(); ++c) {
                    const int f = vaData1.fieldIndex(fields[c - 1]);
                    if (f < 0) {
                        missing = fields[c - 1];
                        break;
                    }
                    Grid2->setText(c, row,
                                   DataControl::formatValue(vaData1.value(f), vaData1.field(f).type()));
                }
                if (!missing.isEmpty()) break;
                Grid2->setText(0, row, QString::number(row));
            }
            vaData1.moveNext();
            ++row;
        }
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return;
    }
    if (missing.isEmpty()) return;
    if (core::englishEdition()) {
        try {
            db::throwDbError(db::DbMessage::ItemNotFound, {missing});
        } catch (const platform::Error& e) {
            platform::ui::MsgBox(e.text(), style::Critical);
        }
    } else {
        platform::ui::MsgBox(u"Saraketta "_s + missing +
                                 u" ei löydy. Virhe on joko näytön määrittelytiedoissa tai "
                                 "tietokannasta puuttuu ko. sarake. Jos ohjelmisto on päivitetty, "
                                 "niin virhe voi korjaantua, kun teet tietokannan päivityksen "
                                 "kohdasta 'Asetukset'/'Tietokannan päivitys'"_s,
                             style::Information);
    }
    dispatch::LatausKeskeytetty = true;
    state.LatausKaynnissa = false;
}

}  // namespace kx::reg
