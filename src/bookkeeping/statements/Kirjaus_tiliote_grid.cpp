// The statement grid's editing: its column rules, the three pick lists that
// open over the grid while the user types an account, a cost centre or a
// project, what the end of a cell edit does (the date check, the debit and
// credit exchange, the totals), the row commands and the column layout.

#include "bookkeeping/journal/pick_lists.h"
#include "bookkeeping/journal/voucher_check.h"
#include "bookkeeping/statements/Kirjaus_tiliote.h"
#include "bookkeeping/statements/statement_grid.h"
#include "bookkeeping/statements/tito_statement.h"

#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/text.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/grid_events.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <QAction>
#include <QDate>
#include <QEvent>
#include <QListWidget>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping::statements {

namespace style = platform::ui::style;
namespace answer = platform::ui::answer;
using platform::Money;

namespace {
constexpr int kToggled[4] = {Kirjaus_tiliote::CCentre, Kirjaus_tiliote::CCostType,
                             Kirjaus_tiliote::CProject, Kirjaus_tiliote::CCode};
const QString kDateTitle = u"Päivämäärän tarkistus"_s;

}  // namespace

void Kirjaus_tiliote::setUpGrid() {
    Spread1->setObjectName(u"Spread1"_s);
    const Money limit = Money::fromUnits(99999999);
    Spread1->setNumberCell(CId, -1, 0, -limit, limit);
    Spread1->setTextCell(CDate, -1, 10);
    Spread1->setNumberCell(CVoucher, -1, 0, -limit, limit);
    Spread1->setTextCell(CAccount, -1, 60);
    Spread1->setTextCell(CName, -1, 70);
    Spread1->setTextCell(CText, -1, 70);
    for (int c : {CCentre, CCostType, CProject}) Spread1->setTextCell(c, -1, 60);
    Spread1->setTextCell(CCode, -1, 8, platform::grid::CharSet::Digits);
    Spread1->setNumberCell(CDebit, -1, 2, -limit, limit);
    Spread1->setNumberCell(CCredit, -1, 2, -limit, limit);
    Spread1->setTextCell(CText2, -1, 120);
    for (int c = 1; c <= 13; ++c) initialWidths_[c - 1] = Spread1->columnWidthChars(c);

    List1 = new QListWidget(this);
    List1->setObjectName(u"List1"_s);
    List2 = new QListWidget(this);
    List2->setObjectName(u"List2"_s);
    List3 = new QListWidget(this);
    List3->setObjectName(u"List3"_s);
    for (QListWidget* list : {List1, List2, List3}) {
        list->hide();
        list->installEventFilter(this);
    }

    platform::grid::GridEvents& ev = Spread1->events();
    ev.keyPress = [this](platform::grid::KeyPressEvent& e) {
        bool keep = true;
        typed(e.charCode, &keep);
        if (!keep) e.charCode = 0;
    };
    ev.keyDown = [this](platform::grid::KeyDownEvent& e) {
        if (keyDown(e.keyCode, e.modifiers)) e.keyCode = 0;
    };
    ev.editMode = [this](const platform::grid::EditModeEvent& e) {
        if (!e.entering && e.changeMade) editEnded(e.col, e.row);
    };
    ev.leaveCell = [this](platform::grid::LeaveCellEvent& e) {
        enableRowCommands(e.newRow);
        hideLists();
    };
    ev.focus = [this](bool gained) {
        if (gained) enableRowCommands(Spread1->activeRow());
    };
    enableRowCommands(0);
}

void Kirjaus_tiliote::fillCodeLists() {
    const struct {
        QListWidget* list;
        QString sql, code;
    } lists[] = {
        {List2, u"SELECT * FROM Kustannuspaikat ORDER BY [K-paikka]"_s, u"K-paikka"_s},
        {List3, u"SELECT * FROM Projektit ORDER BY Projekti"_s, u"Projekti"_s},
    };
    for (const auto& l : lists) {
        try {
            platform::db::Recordset rs =
                db_.openRecordset(l.sql, platform::db::RecordsetType::Snapshot);
            const auto text = [&](const QString& field) {
                const platform::Value v = rs.value(field);
                return v.isNull() ? QString() : v.toText();
            };
            for (; !rs.eof(); rs.moveNext())
                l.list->addItem(text(l.code) + u"   "_s + text(u"Nimi"_s));
        } catch (const platform::Error& e) {
            core::KasitteleVirhe(e);
        }
        // The empty first entry empties the cell it fills.
        if (l.list->count() > 0) l.list->insertItem(0, QString());
    }
}

void Kirjaus_tiliote::TilitHakulistaan() {
    List1->clear();
    for (;;) {
        try {
            List1->addItems(statementAccountItems(db_, MnuShowAllAccounts->isChecked()));
            return;
        } catch (const platform::Error& e) {
            if (core::KasitteleVirhe(e) != 4) return;
            List1->clear();
        }
    }
}

void Kirjaus_tiliote::typed(int charCode, bool* keep) {
    if (charCode < 32) return;
    const int col = Spread1->activeColumn(), row = Spread1->activeRow();
    const int firstEmpty = Spread1->lastDataRow() + 1;
    if (row > firstEmpty) {
        // Rows are filled in order: a posting row never stands after a gap.
        platform::ui::MsgBox(u"Viennit on tallennettava taulukkoon riveittäin järjestyksessä."_s,
                             style::Information);
        *keep = false;
        Spread1->setActiveCell(col, 1);
        Spread1->setActiveCell(col, firstEmpty);
        Spread1->setFocus();
        return;
    }
    if (row < 1 || !Spread1->mayEnter(col, row)) return;
    // A key typed into a cell that is not being edited replaces its text: the
    // list follows the text typed so far, and a text that no entry matches
    // leaves nothing selected, so that Tab keeps what was typed.
    const QString sofar = Spread1->isEditing() ? Spread1->text(col, row) : QString();
    const QString search = (sofar + QChar(charCode)).toUpper();
    const auto open = [&](QListWidget* list, PickSearch kind, int referenceCol) {
        selectPickItem(list, searchPickList(pickItems(list), search, kind));
        openList(list, referenceCol, row);
    };
    if (col == CAccount)
        open(List1, PickSearch::PrefixOnly, CName);
    else if (col == CCentre && List2->count() > 0)
        open(List2, PickSearch::ContainsOnly, CCentre);
    else if (col == CProject && List3->count() > 0)
        open(List3, PickSearch::ContainsOnly, CProject);
}

void Kirjaus_tiliote::openList(QListWidget* list, int referenceCol, int row) {
    const QRect cell = Spread1->cellRect(referenceCol, row);
    placePickList(list, this, QRect(Spread1->mapTo(this, cell.topLeft()), cell.size()));
}

void Kirjaus_tiliote::hideLists() {
    for (QListWidget* list : {List1, List2, List3})
        if (list) list->hide();
}

void Kirjaus_tiliote::pick(QListWidget* list, int row) {
    const QListWidgetItem* item = list->currentItem();
    if (!item || list->currentRow() < 0 || row < 1) return;
    if (writePick(list, item->text(), row)) Spread1->setChanged(true);
}

bool Kirjaus_tiliote::writePick(const QListWidget* list, const QString& entry, int row) {
    // Written as typing writes, so a cell typing may not change takes no pick.
    if (list != List1)
        return Spread1->enterText(list == List2 ? CCentre : CProject, row, codeItemPick(entry));
    const AccountItemPick p = accountItemPick(entry);
    return Spread1->enterTexts(row, {{CAccount, p.account}, {CName, p.name}});
}

bool Kirjaus_tiliote::keyDown(int key, Qt::KeyboardModifiers modifiers) {
    const int col = Spread1->activeColumn(), row = Spread1->activeRow();
    const bool alt = (modifiers & (Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier)) ==
                     Qt::AltModifier;
    if (alt && key == Qt::Key_Insert) {
        LisaaRivi();
        return true;
    }
    if (alt && key == Qt::Key_Delete) {
        PoistaRivi();
        return true;
    }
    const std::pair<QListWidget*, int> lists[] = {{List1, CAccount}, {List2, CCentre},
                                                  {List3, CProject}};
    if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter) {
        for (const auto& [list, listCol] : lists)
            if (list->isVisible() && col == listCol) {
                acceptList(list, row);
                break;
            }
        return false;  // the grid moves on as usual
    }
    if (key == Qt::Key_Escape) {
        hideLists();
        return false;
    }
    for (const auto& [list, listCol] : lists)
        if (list->isVisible() && col == listCol) return movePickSelection(list, key);
    return false;
}

void Kirjaus_tiliote::acceptList(QListWidget* list, int row) {
    const QListWidgetItem* item = list->currentRow() >= 0 ? list->currentItem() : nullptr;
    const QString entry = item ? item->text() : QString();
    // The typed text goes into the cell first (the end of the edit hides the
    // lists), so that the pick written next is not overwritten by it.
    Spread1->setEditMode(false);
    list->hide();
    if (row < 1) return;
    if (list != List1) {
        if (item && writePick(list, entry, row)) Spread1->setChanged(true);
        return;
    }
    // A whole account number typed that the chart holds is kept, with its
    // name, whatever entry the list shows.
    const QString typedAccount = Spread1->text(CAccount, row).trimmed();
    const AccountItemPick p = item ? accountItemPick(entry) : AccountItemPick{};
    if (typedAccount.size() == 4 && typedAccount != p.account.trimmed()) {
        bool found = false;
        QString name;
        try {
            name = chartName(db_, typedAccount, &found);
        } catch (const platform::Error& e) {
            core::KasitteleVirhe(e);
        }
        if (found && Spread1->enterText(CName, row, name)) Spread1->setChanged(true);
        return;
    }
    if (item && writePick(list, entry, row)) Spread1->setChanged(true);
}

bool Kirjaus_tiliote::eventFilter(QObject* watched, QEvent* event) {
    auto* list = qobject_cast<QListWidget*>(watched);
    if (list && event->type() == QEvent::FocusOut && (list == List1 || list == List2 ||
                                                      list == List3)) {
        // Clicked into and then left: the pick goes into the active row
        // whatever the active column, when the row holds data.
        const int row = Spread1->activeRow();
        if (row >= 1 && row <= Spread1->lastDataRow()) pick(list, row);
        list->hide();
    }
    return QDialog::eventFilter(watched, event);
}

void Kirjaus_tiliote::editEnded(int col, int row) {
    hideLists();
    if (col == CDate) {
        QString text = Spread1->text(CDate, row);
        Spread1->setText(CDate, row, TarkistaPaivays(core::TaydennaPvm(text)));
    }
    if (col == CDebit || col == CCredit) moveAmount(col, row);
    Spread1->setChanged(true);
}

QString Kirjaus_tiliote::TarkistaPaivays(const QString& pvm) {
    if (!(core::leadingNumber(pvm) > 0)) {
        platform::ui::MsgBox(u"Päiväys on pakollinen tieto."_s, style::Exclamation, kDateTitle);
        return {};
    }
    if (!TarkistaTositePvm(pvm, QString::number(firstMonth_), QString::number(lastMonth_)))
        return {};
    const QDate last = core::parseDateText(lastDate_), date = core::parseDateText(pvm);
    if (last.isValid() && date.isValid()) {
        const QString question = entryDateChangeQuestion(last, date);
        if (!question.isEmpty() &&
            platform::ui::MsgBox(question, style::YesNo | style::Exclamation, kDateTitle) !=
                answer::Yes)
            return {};
    }
    lastDate_ = pvm;
    return pvm;
}

void Kirjaus_tiliote::enableRowCommands(int row) {
    const bool on = row >= 1 && row <= Spread1->lastDataRow();
    for (QAction* a : {mLisaaRivi, mPoistaRivi, tbLisaaRivi, tbPoistaRivi})
        if (a) a->setEnabled(on);
}

void Kirjaus_tiliote::toggleColumn(int index) {
    // The click has already turned the mark: checked now means shown.
    const bool shown = mSarakkeet[index]->isChecked();
    Spread1->setColumnWidthChars(kToggled[index], shown ? 8 : 0);
    Spread1->setColumnVisible(kToggled[index], shown);
}

void Kirjaus_tiliote::restoreColumnLayout() {
    for (int c = 1; c <= 13; ++c) {
        Spread1->setColumnWidthChars(c, initialWidths_[c - 1]);
        Spread1->setColumnVisible(c, initialWidths_[c - 1] > 0);
    }
    syncColumnItems();
}

void Kirjaus_tiliote::syncColumnItems() {
    for (int i = 0; i < 4; ++i)
        mSarakkeet[i]->setChecked(Spread1->isColumnVisible(kToggled[i]) &&
                                  Spread1->columnWidthChars(kToggled[i]) > 0);
}

}  // namespace kx::bookkeeping::statements
