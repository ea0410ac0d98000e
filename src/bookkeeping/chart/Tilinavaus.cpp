/*
 * Shows the chart of accounts in an editable grid and takes the user's changes back to the
 * database. Form_Load settles the edition, opens TilitKanta and passes the loaded rows to
 * showRows; the database then stays open until a close is accepted, because both row deletion and
 * saving use it. Saving goes the other way: gridRows reads the grid, check validates and corrects,
 * and TallennaTilit writes. The grid's changed flag links the handlers: adding or deleting a row
 * sets it, a kept save clears it, and closeEvent asks about saving while it is set.
 */
#include "bookkeeping/chart/Tilinavaus.h"

#include "bookkeeping/chart/chart_commands.h"
#include "bookkeeping/chart/chart_names.h"
#include "bookkeeping/chart/chart_save.h"
#include "bookkeeping/chart/codes.h"
#include "bookkeeping/chart/window_support.h"
#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/placement.h"
#include "core/translation.h"
#include "dispatch/command_call.h"
#include "dispatch/handover.h"
#include "dispatch/openers.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/window_translation.h"
#include "shell/MDIForm1.h"
#include "shell/window_services.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::grid::Block;
namespace style = kx::platform::ui::style;
namespace answer = kx::platform::ui::answer;

namespace kx::bookkeeping {

namespace {

const QString kTitle = u"Tilikartan ylläpito"_s;
// The grid holds the whole chart and room to add rows below it.
constexpr int kMinimumRows = 2000;
// Added to the chart's length in showRows: 1500 rows still give the minimum of 2000, while 1900
// give 2100, so at least 200 free rows remain.
constexpr int kRoomBelow = 200;

// Form_Load reads the window position from this section and closeEvent stores it there, so both
// must pass the same edition flag.
QString section(bool english) { return english ? u"[Chart of Accounts]"_s : u"[Tilinavaus]"_s; }

}  // namespace

Tilinavaus::Tilinavaus(QWidget* parent) : QWidget(parent) {
    setObjectName(u"Tilinavaus"_s);
    setWindowTitle(u"Tilien avaus ja tilimuutokset"_s);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    resize(821, 323);
    setMinimumHeight(80);  // never lower than the menu, a grid row and the status panel
    menuBar = new QMenuBar(this);
    MnuAction = menuBar->addMenu(u"&Toiminta"_s);
    // Alt-Insert and Alt-Delete are only caption text here; the keys themselves are handled in the
    // grid's keyDown below. F1 is a real shortcut.
    MnuAddRow =
        MnuAction->addAction(u"&Lisää rivi    Alt-Insert"_s, this, &Tilinavaus::MnuAddRow_Click);
    MnuDeleteRow = MnuAction->addAction(u"&Poista rivi    Alt-Delete"_s, this,
                                        &Tilinavaus::MnuDeleteRow_Click);
    MnuPrint = MnuAction->addAction(u"&Tulosta tilikartta"_s);
    MnuPrint->setVisible(false);
    MnuAction->addSeparator();
    MnuTallenna = MnuAction->addAction(u"T&allenna"_s, this, &Tilinavaus::MnuTallenna_Click);
    MnuAction->addSeparator();
    MnuEnd = MnuAction->addAction(u"&Sulje"_s, this, &QWidget::close);
    HlpMenu = menuBar->addMenu(u"&Ohje"_s);
    MnuHelp = HlpMenu->addAction(u"&Ohje"_s, this, &Tilinavaus::MnuHelp_Click);
    MnuHelp->setShortcut(QKeySequence(Qt::Key_F1));

    Spread1 = new platform::grid::SpreadGrid(this);
    Spread1->setObjectName(u"Spread1"_s);
    Spread1->setColumnCount(kGridColumns);
    Spread1->setRowCount(kMinimumRows);
    Spread1->setRowHeadingsVisible(false);
    Panel3D2 = new QLabel(this);
    Panel3D2->setObjectName(u"Panel3D2"_s);
    Panel3D2->setFixedHeight(21);
    Panel3D2->setFrameShape(QFrame::Panel);
    Panel3D2->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 0);
    layout->setSpacing(3);
    // A plain QWidget has no menu area of its own, so the layout has to reserve the space above
    // the grid.
    layout->setMenuBar(menuBar);
    layout->addWidget(Spread1, 1);
    layout->addWidget(Panel3D2);

    auto& ev = Spread1->events();
    // The event comes by reference, so the zeroed keyCode goes back to the grid. The modifier test
    // is an equality: Alt held together with Shift or Ctrl does not match.
    ev.keyDown = [this](platform::grid::KeyDownEvent& e) {
        if (e.keyCode == Qt::Key_F2) {
            Spread1->setEditMode(true);
            e.keyCode = 0;
        } else if (e.modifiers == Qt::AltModifier && e.keyCode == Qt::Key_Insert) {
            e.keyCode = 0;
            MnuAddRow_Click();
        } else if (e.modifiers == Qt::AltModifier && e.keyCode == Qt::Key_Delete) {
            e.keyCode = 0;
            MnuDeleteRow_Click();
        }
    };
    ev.rightClick = [this](const platform::grid::ClickEvent& e) {
        MnuAction->popup(Spread1->viewport()->mapToGlobal(e.pos));
    };
    // Leaving the number cell proposes a row kind from the number typed. A negative kind means
    // there is no proposal, and a filled column 7 is left alone so that the user's own choice is
    // not replaced.
    ev.leaveCell = [this](platform::grid::LeaveCellEvent& e) {
        if (e.col != 1) return;
        const int kind = suggestedKind(Spread1->text(1, e.row));
        if (kind < 0 || !Spread1->text(7, e.row).isEmpty()) return;
        Spread1->setText(7, e.row, rowKinds(english_)[kind]);
    };
    // A lone hyphen stands for no value, as with the first choice of column 9's English list.
    // Should this setText raise the event again, the second call finds an empty cell and stops.
    ev.cellChanged = [this](int col, int row) {
        if (Spread1->text(col, row) == u"-"_s) Spread1->setText(col, row, QString());
    };
}

Tilinavaus::~Tilinavaus() = default;

// Row -1 addresses a whole column and row 0 holds the headings. english_ must be settled before
// this runs, since the lists, widths and column 9's cell type depend on it.
void Tilinavaus::setUpGrid() {
    auto* g = Spread1;
    const Money big = Money::fromUnits(99999999);
    g->setTextCell(1, -1, 4);
    g->setTextCell(2, -1, 70);
    g->setNumberCell(3, -1, 2, -big, big);
    g->setNumberCell(4, -1, 2, -big, big);
    g->setComboCell(5, -1, usageList(english_), true);
    g->setComboCell(6, -1, accountCodeList(english_), true);
    // The list's order must stay that of rowKinds, because leaveCell uses the suggested kind as an
    // index into the same list.
    g->setComboCell(7, -1, rowKinds(english_).join(u'\t'), false);
    g->setNumberCell(8, -1, 2, -Money::fromUnits(50), Money::fromUnits(50));
    if (english_)
        g->setComboCell(9, -1, u"-\tHide title"_s, true);
    else
        g->setTextCell(9, -1, 1);
    const double widths[] = {8.13, 25.37, 9, 9, 13.12, 19.75, 15.25, 6, english_ ? 10 : 9.5};
    const QStringList fi{u"Tili"_s,      u"Tilin nimi"_s,  u"Avaussaldo"_s,
                         u"Ed. vuosi"_s, u"Käyttökoodi"_s, u"Alv ja Tyvi"_s,
                         u"Tiliryhmä"_s, u"Alv %"_s,       u"Piilota ryhmä"_s};
    const QStringList en{u"Account"_s,       u"Account name"_s, u"Opening bal."_s,
                         u"Prev. balance"_s, u"Account code"_s, u"VAT code"_s,
                         u"Account group"_s, u"VAT rate"_s,     u"Other"_s};
    // Grid columns count from 1 and the arrays from 0: column 9 takes widths[8].
    for (int c = 1; c <= kGridColumns; ++c) {
        g->setColumnWidthChars(c, widths[c - 1]);
        g->setText(c, 0, english_ ? core::TranslText(en[c - 1]) : fi[c - 1]);
    }
}

// Expects a freshly set-up row: empty values are skipped, so old text in a cell would survive.
void Tilinavaus::writeRow(int r, const ChartGridRow& row) {
    auto* g = Spread1;
    const int kind = rowKind(row, rowKinds(english_));
    // The check cell has to be in place before the loop below writes column 9. Kinds 1 to 5 are
    // the group levels, and gridRows later recognises the box by its cell type.
    if (!english_ && kind >= 1 && kind <= 5) {
        g->setCheckCell(9, r);
        g->setLocked(9, r, false);
    }
    for (int c = 1; c <= kGridColumns; ++c)
        if (!row[c].isEmpty()) g->setText(c, r, row[c]);
    // Main groups and accounts have no choice in column 9. The lock comes after the texts are
    // written, and a main group's text is cleared first.
    if (!english_ && (kind == kKindMainGroup || kind == kKindAccount)) {
        if (kind == kKindMainGroup) g->setText(9, r, QString());
        g->setLocked(9, r, true);
    }
}

void Tilinavaus::showRows(const ChartRows& rows) {
    Spread1->setRedraw(false);
    // Going through zero rows discards the old contents, so a shorter chart leaves nothing of the
    // previous one behind.
    Spread1->setRowCount(0);
    Spread1->setRowCount(std::max<int>(kMinimumRows, static_cast<int>(rows.size()) + kRoomBelow));
    setUpGrid();
    // Row i of the list goes to grid row i + 1, below the headings; check depends on the same
    // offset.
    for (int i = 0; i < rows.size(); ++i) writeRow(i + 1, rows[i]);
    // The numbers of loaded rows are locked against editing in place. Rows below the chart stay
    // open for new numbers.
    if (!rows.isEmpty())
        Spread1->setBlockLocked(Block{1, 1, 1, static_cast<int>(rows.size())}, true);
    Spread1->setRedraw(true);
}

bool Tilinavaus::Form_Load() {
    english_ = core::englishEdition() || core::OhjelmaKoodi == u"BOOKK"_s;
    dropLowNumbers_ = core::OhjelmaKoodi == u"KIRJA"_s;
    setWindowTitle(english_ ? core::TranslText(u"Chart of Accounts"_s)
                            : u"Tilien avaus ja tilimuutokset"_s);
    core::LueIkkunanSijainti(section(english_), this);
    Panel3D2->setText(core::NykyinenYhtio + u' ' + core::TilikausiTeksti + u"  "_s);
    if (!core::AvaaTietokanta(TilitKanta)) {
        dispatch::LatausKeskeytetty = true;
        return false;
    }
    if (english_) {
        const QString captions[] = {u"Edit"_s,  u"Add row"_s, u"Delete row"_s, u"Save"_s,
                                    u"Print"_s, u"Close"_s,   u"Help"_s,       u"Help"_s};
        MnuAction->setTitle(core::TranslText(captions[0]));
        MnuAddRow->setText(core::TranslText(captions[1]));
        MnuDeleteRow->setText(core::TranslText(captions[2]));
        MnuTallenna->setText(core::TranslText(captions[3]));
        MnuPrint->setText(core::TranslText(captions[4]));
        MnuEnd->setText(core::TranslText(captions[5]));
        HlpMenu->setTitle(core::TranslText(captions[6]));
        MnuHelp->setText(core::TranslText(captions[7]));
    }
    try {
        showRows(loadChart(TilitKanta, english_));
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        dispatch::LatausKeskeytetty = true;
        return false;
    }
    // Filling the grid is not an edit; with the flag left set, closing an untouched chart would
    // ask about saving.
    Spread1->setChanged(false);
    runtime::TranslForm(this);
    return true;
}

ChartRows Tilinavaus::gridRows() const {
    ChartRows rows;
    // Blank rows in between are kept, so that a list index still points to its grid row when check
    // writes corrections or moves the cursor.
    const int last = Spread1->lastDataRow();
    for (int r = 1; r <= last; ++r) {
        ChartGridRow row;
        for (int c = 1; c <= kGridColumns; ++c) row[c] = Spread1->text(c, r);
        // The number columns are taken as cell values, replacing the displayed text read just
        // above.
        for (int c : {3, 4, 8}) row[c] = Spread1->value(c, r);
        // A check box gives "1" when ticked and an empty string otherwise; other cell types in
        // column 9 keep their text.
        if (Spread1->cellFormat(9, r).type == platform::grid::CellType::Check)
            row[9] = Spread1->value(9, r) == u"1"_s ? u"1"_s : QString();
        rows << row;
    }
    return rows;
}

void Tilinavaus::MnuAddRow_Click() {
    // With no active row the new one goes to row 1, since row 0 is the headings.
    const int row = std::max(1, Spread1->activeRow());
    Spread1->insertRow(row);
    Spread1->setChanged(true);
    // Number cells of loaded rows are locked, so the new row's is opened explicitly for typing.
    Spread1->setLocked(1, row, false);
}

// The account is deleted through TilitKanta at once, not at the next save, and the grid row goes
// only after that succeeds. A row without a number has nothing to look up and is simply removed.
void Tilinavaus::MnuDeleteRow_Click() {
    const int row = Spread1->activeRow();
    if (row < 1) return;
    const QString number = Spread1->text(1, row).trimmed();
    if (!number.isEmpty()) {
        AccountDeletion result = AccountDeletion::NoAccount;
        try {
            result = deleteAccount(TilitKanta, english_, number);
        } catch (const platform::Error& e) {
            core::KasitteleVirhe(e);
            return;
        }
        // NoAccount covers a number that has no account to delete, so its row may go too. Other
        // results are refusals: the reason is shown and the row stays.
        if (result != AccountDeletion::NoAccount && result != AccountDeletion::Deleted) {
            showDeletionRefusal(result, english_);
            return;
        }
    }
    Spread1->deleteRow(row);
    Spread1->setChanged(true);
}

// TilitOk may alter the rows it is given. Altered numbers and kinds (columns 1 and 7) are copied
// back to the grid even when the check fails, and then the cursor moves to the failing cell.
bool Tilinavaus::check(ChartRows& rows) {
    const ChartRows before = rows;
    const ChartCheck checked = TilitOk(rows, english_);
    for (int i = 0; i < rows.size(); ++i)
        for (int c : {1, 7})
            if (rows[i][c] != before[i][c]) Spread1->setText(c, i + 1, rows[i][c]);
    if (!checked.ok) Spread1->setActiveCell(checked.col, checked.row);
    return checked.ok;
}

bool Tilinavaus::save() {
    // Message boxes run their own event loop, so a second save could start during the first; it is
    // turned away as not kept.
    if (saving_) return false;
    // The menu takes no focus: a cell still being typed into is ended first,
    // so that the check's corrections are not overwritten by its text.
    if (Spread1->isEditing()) Spread1->setEditMode(false);
    saving_ = true;
    ChartRows rows = gridRows();
    bool kept = false;
    if (check(rows)) {
        // A changed row count tells that saving dropped rows from the list, and the grid must then
        // follow.
        const qsizetype before = rows.size();
        const ChartSave result = TallennaTilit(TilitKanta, rows, english_, dropLowNumbers_);
        if (rows.size() != before)
            for (int r = Spread1->lastDataRow(); r >= 1; --r) {
                const QString number = Spread1->text(1, r).trimmed();
                // This is a text comparison: an empty number or "0100" goes, "1000" stays. The
                // loop runs from the bottom up because a deletion moves the rows below it.
                if (number.isEmpty() || number < u"1"_s) Spread1->deleteRow(r);
            }
        kept = result == ChartSave::Committed;
    }
    saving_ = false;
    return kept;
}

void Tilinavaus::MnuTallenna_Click() {
    // After a failed check or save the flag stays set, so closing still asks.
    if (save()) Spread1->setChanged(false);
}

void Tilinavaus::MnuHelp_Click() {
    if (auto* main = shell::MDIForm1::instance()) main->HelpMnu_Click(0);
}

// Stay keeps the window open, GoOn leads to the save question, and another result closes without
// asking. Cancel, or Yes with a save that was not kept, also keeps the window; No lets the changes
// go.
void Tilinavaus::closeEvent(QCloseEvent* event) {
    const CloseOverEdit edit = closeOverEdit(*Spread1, windowTitle());
    if (edit == CloseOverEdit::Stay) {
        event->ignore();
        return;
    }
    if (edit == CloseOverEdit::GoOn && Spread1->isChanged()) {
        const int pressed = askToSaveChanges(english_);
        if (pressed == answer::Cancel || (pressed == answer::Yes && !save())) {
            event->ignore();
            return;
        }
        if (pressed == answer::Yes) Spread1->setChanged(false);
    }
    // Closed only once the close is certain, since a window that stays open still needs the
    // database.
    TilitKanta.close();
    core::TallennaIkkunanSijainti(section(english_), this);
    event->accept();
}

void registerChartOpener() {
    // The QPointer turns null when the window is destroyed, so both lambdas can test it safely.
    static QPointer<Tilinavaus> window;
    dispatch::Opener opener;
    opener.open = [](const dispatch::OpenRequest& request) {
        if (request.argument != u"Tilit"_s) {
            dispatch::showNotBuilt(request.command.nayttonimi.isEmpty()
                                       ? request.command.otsikko
                                       : request.command.nayttonimi,
                                   request.target);
            return dispatch::OpenResult{};
        }
        // Form_Load only ever sets this flag, so it is cleared before a new load.
        dispatch::LatausKeskeytetty = false;
        if (!shell::SuljeTietoikkunat()) return dispatch::OpenResult{};
        // close() returns false when closeEvent ignored the event; a cancelled save question
        // therefore keeps the old window and opens nothing.
        if (window && !window->close()) return dispatch::OpenResult{};
        return showLoaded(window);
    };
    opener.unload = [] { closeWindow(window); };
    dispatch::registerOpener(u"YhtionValinta"_s, opener);
}

}  // namespace kx::bookkeeping
