// The voucher window's other half: the save of the whole voucher, the fetch
// and browse of stored vouchers, the month view, the protection lock, the
// toolbar, the grid's command keys, the difference to the counter account,
// the row VAT, the voucher templates, the status panels and the printing of
// the voucher through the journal report.

#include "bookkeeping/journal/Kirjaus.h"
#include "bookkeeping/journal/row_vat.h"
#include "bookkeeping/journal/voucher_save.h"
#include "bookkeeping/journal/voucher_templates.h"
#include "core/company.h"
#include "core/context.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "dispatch/RptRajaus.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/henk_haku.h"
#include "shell/command_dispatch.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::grid::Block;
namespace style = kx::platform::ui::style;

namespace kx::bookkeeping {

namespace {

// Stored by lockHeader in the "tag" property of each header box while the voucher is protected;
// unlocking puts an empty string there.
const QString kLocked = u"Lukittu"_s;
const QColor kLockedBack(240, 240, 240);

// Clears a flag when it leaves, so that a nested event of the same kind
// started while the handler runs does nothing.
class Guard {
  public:
    // entered_ takes the flag's old value before the body sets it. The first guard sees false and
    // enters; one built while that guard lives sees true and does not.
    explicit Guard(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
    ~Guard() {
        // A nested guard leaves the flag alone; if it cleared it, a third event could enter while
        // the outer handler is still running.
        if (entered_) flag_ = false;
    }
    // Building a guard blocks nothing by itself: the handler must test this and return when it is
    // false.
    bool entered() const { return entered_; }

  private:
    bool& flag_;
    bool entered_;
};

}  // namespace

// ---- toolbar and keys ----------------------------------------------------------

void Kirjaus::buildBrowseToolbar() {
    // The lambda takes the key by value, so each button keeps its own string after this method has
    // returned. Toolbar1_ButtonClick chooses the command by that key, not by the translatable
    // text.
    auto button = [this](const QString& key, const QString& text) {
        QAction* a = Toolbar1->addAction(text);
        a->setObjectName(key);
        a->setProperty("key", key);
        a->setToolTip(text);
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        return a;
    };
    Toolbar1->addSeparator();
    tbEnsimmainen = button(u"ensimmainen"_s, u"|<"_s);
    tbEdellinen = button(u"edellinen"_s, u"<"_s);
    tbSeuraava = button(u"seuraava"_s, u">"_s);
    tbViimeinen = button(u"viimeinen"_s, u">|"_s);
    tbEtsi = button(u"etsi"_s, u"Etsi"_s);
    tbUusi = button(u"uusi"_s, u"Uusi"_s);
    Toolbar1->addSeparator();
    tbLisaaRivi = button(u"lisaarivi"_s, u"Lisää rivi"_s);
    tbPoistaRivi = button(u"poistarivi"_s, u"Poista rivi"_s);
    tbLukitse = button(u"lukitse"_s, u"Lukitse"_s);
    // Qt flips a checkable action before it emits triggered, so the toolbar handler reads the
    // state the user asks for, not the one that was in force.
    tbLukitse->setCheckable(true);
    Toolbar1->addSeparator();
    tbEsikatsele = button(u"esikatsele"_s, u"Esikatsele"_s);
    tbTulosta = button(u"tulosta"_s, u"Tulosta"_s);
    tbEnsimmainen->setToolTip(u"Ensimmäinen tosite"_s);
    tbEdellinen->setToolTip(u"Edellinen tosite (Ctrl+PageUp)"_s);
    tbSeuraava->setToolTip(u"Seuraava tosite (Ctrl+PageDown)"_s);
    tbViimeinen->setToolTip(u"Viimeinen tosite"_s);
    // The view switch goes through the toolbar handler as well.
    disconnect(tbPaivita, &QAction::triggered, nullptr, nullptr);
    connect(tbPaivita, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(u"paivita"_s); });
    // Null receiver and method drop every connection of this signal, so one click runs the save
    // once, through the new connection alone.
    disconnect(tbTallenna, &QAction::triggered, nullptr, nullptr);
    connect(tbTallenna, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(u"tallenna"_s); });

    MnuLock = Mnu1->addAction(u"Tiedot &suojattu"_s);
    MnuLock->setObjectName(u"MnuLock"_s);
    MnuLock->setCheckable(true);
    MnuUnLock = Mnu1->addAction(u"Tietojen su&ojaus pois"_s);
    MnuUnLock->setObjectName(u"MnuUnLock"_s);
    MnuUnLock->setCheckable(true);
    MnuUnLock->setChecked(true);
    MnuUnLock->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(MnuLock, &QAction::triggered, this, [this] { MnuLock_Click(); });
    connect(MnuUnLock, &QAction::triggered, this, [this] {
        // Qt has already flipped the mark here, and MnuUnLock_Click returns at once when it finds
        // it set. With a locked voucher the click turns it on, this line turns it off again, and
        // the handler then goes on and sets it itself, or leaves it off when it refuses.
        MnuUnLock->setChecked(!MnuUnLock->isChecked());  // the handler decides
        MnuUnLock_Click();
    });
    MnuKirjaaEro = Mnu1->addAction(u"Kirjaa tositteen ero &vastatilille"_s);
    MnuKirjaaEro->setObjectName(u"MnuKirjaaEro"_s);
    MnuKirjaaEro->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(MnuKirjaaEro, &QAction::triggered, this, [this] { KirjaaEroVastatilille(); });
    LaskeALVb22 = Mnu1->addAction(u"Kirjaa alv bruttosummasta"_s);
    LaskeALVb22->setObjectName(u"LaskeALVb22"_s);
    LaskeALVb22->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // AlvKirjaus acts on Key_A or Key_D together with the value 2 and ignores other pairs, so the
    // menu passes the same codes as its shortcut suggests.
    connect(LaskeALVb22, &QAction::triggered, this, [this] { AlvKirjaus(Qt::Key_A, 2); });
    LaskeALVn22 = Mnu1->addAction(u"Kirjaa alv nettosummasta"_s);
    LaskeALVn22->setObjectName(u"LaskeALVn22"_s);
    LaskeALVn22->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(LaskeALVn22, &QAction::triggered, this, [this] { AlvKirjaus(Qt::Key_D, 2); });
    mnuTulostaTosite = Mnu1->addAction(u"&Tulosta tosite"_s);
    mnuTulostaTosite->setObjectName(u"mnuTulostaTosite"_s);
    connect(mnuTulostaTosite, &QAction::triggered, this,
            [this] { Toolbar1_ButtonClick(u"esikatsele"_s); });
    MnuEtsiTosite = Mnu2->addAction(u"Etsi &tosite"_s);
    MnuEtsiTosite->setObjectName(u"MnuEtsiTosite"_s);
    connect(MnuEtsiTosite, &QAction::triggered, this, &Kirjaus::MnuEtsiTosite_Click);

    // Assigning a handler replaces the one set before. leaveCell therefore saves the earlier
    // handler and calls it from the new one.
    auto& ev = Spread1->events();
    ev.keyDown = [this](platform::grid::KeyDownEvent& e) {
        Spread1_KeyDown(e.keyCode, e.modifiers);
    };
    ev.keyPress = [this](platform::grid::KeyPressEvent& e) {
        // KirjaaEroVastatilille sets the mark when it posts a row. Without this test the "+" that
        // started the posting could be typed into the newly active cell.
        if (e.charCode == u'+' && eroKirjattu_) {
            eroKirjattu_ = false;
            e.charCode = 0;
            return;
        }
        const int row = Spread1->activeRow();
        // The row right after the last data row may be typed into, but not one further down. With
        // data through row 5, row 6 is accepted, while a key in row 7 is dropped and the cursor
        // goes to row 6.
        if (row > Spread1->lastDataRow() + 1 && row >= 1) {
            showJournalMessage(*names,
                               u"Viennit on tallennettava taulukkoon riveittäin järjestyksessä."_s,
                               u"Please record line items row by row without empty lines."_s);
            Spread1->setActiveCell(VcAccount, Spread1->lastDataRow() + 1);
            e.charCode = 0;
            return;
        }
        // A key the cell refuses (a protected voucher) moves no list either.
        if (e.charCode >= 32 && Spread1->mayEnter(Spread1->activeColumn(), row))
            openGridList(Spread1->activeColumn(), row, QChar(e.charCode));
    };
    ev.cellChanged = [this](int, int) {
        Spread1->setChanged(true);
        tbTallenna->setEnabled(true);
    };
    auto previousLeave = ev.leaveCell;
    ev.leaveCell = [this, previousLeave](platform::grid::LeaveCellEvent& e) {
        // The earlier handler and the list closing can themselves move the cell; such a nested
        // leave is ignored instead of running the row's work twice.
        Guard busy(cellBusy_);
        if (!busy.entered()) return;
        hideGridLists();
        if (previousLeave) previousLeave(e);
        // The panels follow the row being entered, so the row comes from the event and not from
        // activeRow().
        NaytaRivinTilinTiedot(e.newRow);
    };
    MnuMessages = Mnu1->addAction(u"&Näytä viestit tallennettaessa"_s);
    // saveVoucher reads this mark and hands it to the save as its confirm setting.
    MnuMessages->setObjectName(u"MnuMessages"_s);
    MnuMessages->setCheckable(true);
    wireHeaderLists();
    // editingFinished comes both on Enter and on loss of focus; numberLostFocus tells the second
    // one apart by the box's modified mark.
    connect(Text1[1], &QLineEdit::editingFinished, this, &Kirjaus::numberLostFocus);
}

// Setting key to 0 tells the grid that the key is used up; a key left as it is goes on to its
// ordinary work. The branches are tried in order, so an open list gets its keys before the voucher
// commands do.
void Kirjaus::Spread1_KeyDown(int& key, Qt::KeyboardModifiers mods) {
    Guard busy(keyBusy_);
    if (!busy.entered()) return;
    // The "+" that posted the difference is swallowed here, so no character
    // follows it; the mark that stops its character lasts only until the
    // next key.
    if (key != Qt::Key_Plus) eroKirjattu_ = false;
    const bool locked = lukittu();
    // Taken before hideGridLists runs, so that an Esc that closes a list does no more than that.
    // Deleting the unfinished row then needs a second Esc.
    QListWidget* open = openGridListOf();
    if (mods == Qt::NoModifier &&
        (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // The key then does its ordinary work, unless the code was refused.
        if (acceptGridList()) key = 0;
    } else if (mods == Qt::NoModifier && key == Qt::Key_Escape) {
        hideGridLists();
        // With no list and no edit left to close, Esc gives up a row that is
        // not whole in the journal, as the voucher's save would: a row typed
        // without an amount stayed as a 0,00 journal line, one without an
        // account stayed in the grid and in the debit total.
        if (!open && !locked && !Spread1->isEditing() && givenUpOnEsc(Spread1->activeRow())) {
            key = 0;
            deleteActiveRow();
        }
    } else if (open && mods == Qt::NoModifier && moveListSelection(open, key)) {
        key = 0;
    } else if (open && mods == Qt::ControlModifier) {
        // A list is open: the browse and template keys wait until it closes.
    } else if (mods == Qt::ControlModifier && (key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        // The fetch starts from the number in the box, -1 being the voucher before it and 1 the
        // one after it.
        HaeTosite(Text1[1]->text().trimmed().toInt(), key == Qt::Key_PageUp ? -1 : 1);
        Spread1->setActiveCell(VcAccount, 1);
        key = 0;
    } else if (mods == Qt::ControlModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        key = 0;
        mHaeMallitosite_Click();
    } else if (mods == Qt::AltModifier && key == Qt::Key_Insert) {
        key = 0;
        if (!locked) {
            // An active row below 1 counts as row 1, so the insert gets a real data row.
            const int row = std::max(1, Spread1->activeRow());
            // Gives the last data row somewhere to move down to: a grid of 20 rows, all filled,
            // grows to 21 before the insert.
            if (Spread1->rowCount() < Spread1->lastDataRow() + 1)
                Spread1->setRowCount(Spread1->lastDataRow() + 1);
            Spread1->insertRow(row);
        }
    } else if (mods == Qt::AltModifier && key == Qt::Key_Delete) {
        key = 0;
        if (!locked) deleteActiveRow();
    } else if (key == Qt::Key_Plus && (mods == Qt::NoModifier || mods == Qt::KeypadModifier ||
                                       mods == Qt::ShiftModifier)) {
        // The keypad "+" and the main keyboard's "+" of a Finnish layout alike.
        eroKirjattu_ = false;
        // The formatted totals are compared as texts. When they agree, or the voucher is
        // protected, the key is left alone and "+" stays an ordinary character.
        if (!locked && txtDebet->text() != txtKredit->text()) {
            key = 0;
            KirjaaEroVastatilille();
        }
    } else if (key == Qt::Key_F2 && mods == Qt::NoModifier) {
        if (!locked) Spread1->setEditMode(true);
        // The key is used up on a protected voucher too, so the grid does not start an edit of its
        // own.
        key = 0;
    } else if (locked && ((mods == Qt::ControlModifier && (key == Qt::Key_V || key == Qt::Key_X)) ||
                          (mods == Qt::ShiftModifier && key == Qt::Key_Insert))) {
        // Paste and cut are stopped here because they would change cells without typing. Ctrl+C is
        // not in the test, so copying still works.
        key = 0;
    }
}

// Tells whether Esc may drop the row: it has no journal id yet, or it has one but posts nothing. A
// row with id 57 that does post something is kept.
bool Kirjaus::givenUpOnEsc(int r) const {
    if (r < 1 || r > Spread1->lastDataRow()) return false;
    const VoucherRow row = gridRow(r);
    return row[VcId].trimmed().toInt() <= 0 || !postsSomething(row);
}

// Removes the row from the journal first and from the grid after that. If the database refuses,
// the grid row stays, so the window does not lose a row that is still stored.
void Kirjaus::deleteActiveRow() {
    const int r = Spread1->activeRow();
    if (r < 1 || r > Spread1->lastDataRow()) return;
    // A blank id cell converts to 0, which marks a row that was never stored; it is removed from
    // the grid alone.
    const int id = Spread1->value(VcId, r).trimmed().toInt();
    try {
        if (id > 0) deleteJournalRow(KirjausKanta, *names, TulosTili, id);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return;
    }
    Spread1->deleteRow(r);
    Spread1->setChanged(true);
    // The save is needed when rows below have moved up. Deleting row 3 of 5 leaves 4 rows, and 3
    // <= 4 saves; deleting row 5 leaves 4 rows and nothing has moved. The save runs with check
    // off.
    if (r <= Spread1->lastDataRow()) saveVoucher(false);
    LaskeSummat();
}

void Kirjaus::Toolbar1_ButtonClick(const QString& key) {
    // A button takes no focus: a cell still being typed into is ended first,
    // so that the command works on what the user sees.
    if (Spread1->isEditing()) Spread1->setEditMode(false);
    // So is a voucher date still being typed: its rules run as on leaving
    // the box, and a date refused or not spread to the rows stops the
    // command, the box keeping the keys to be corrected.
    if (dateChanged_ && Text1[0]->hasFocus()) {
        Text1_LostFocus(0);
        // dateChanged_ still being set after the leave rules means that the date was not accepted,
        // so the command is given up.
        if (dateChanged_) return;
    }
    if (key == u"paivita") {
        // An empty view name makes VaihdaNakyma go by the button's state, which Qt has already
        // flipped.
        VaihdaNakyma(QString());
    } else if (key == u"lisaarivi" || key == u"poistarivi") {
        // Spread1_KeyDown takes its key by reference and needs a variable. Going through it gives
        // the buttons the same lock test and row handling as Alt+Insert and Alt+Delete.
        int code = key == u"lisaarivi" ? Qt::Key_Insert : Qt::Key_Delete;
        Spread1_KeyDown(code, Qt::AltModifier);
    } else if (key == u"lukitse") {
        if (tbLukitse->isChecked()) {
            // The voucher is saved before it is protected. If the save is cancelled, or the user
            // answers No to its error, the button springs back and the voucher stays open.
            if (askOnError(KirjaaTosite()))
                MnuLock_Click();
            else
                tbLukitse->setChecked(false);
        } else if (tbPaivita->isChecked()) {
            showJournalMessage(*names, u"Voit tehdä muutoksia vienteihin vain tositenäkymässä."_s,
                               u"Changes to line items are allowed only in entry view."_s);
            // The click has already released the button, but the voucher is still protected, so
            // the button is pressed in again.
            tbLukitse->setChecked(true);
        } else {
            MnuUnLock_Click();
        }
    } else if (key == u"tallenna") {
        if (askOnError(KirjaaTosite())) tbTallenna->setEnabled(false);
    } else if (key == u"ensimmainen") {
        // Directions passed to HaeTosite from this window: -9 first, 9 last, -1 previous, 1 next
        // and 0 the very number given.
        HaeTosite(1, -9);
    } else if (key == u"edellinen" || key == u"seuraava") {
        HaeTosite(Text1[1]->text().trimmed().toInt(), key == u"edellinen" ? -1 : 1);
    } else if (key == u"viimeinen") {
        HaeTosite(1, 9);
    } else if (key == u"uusi") {
        UusiTosite();
    } else if (key == u"poista") {
        PoistaTosite();
    } else if (key == u"etsi") {
        MnuEtsiTosite_Click();
    } else if (key == u"esikatsele" || key == u"tulosta") {
        printVoucher(key == u"esikatsele");
    }
}

// Turns a save status into leave to go on. A cancelled save stops without a question, an error
// asks the user, and any other status passes, the empty one of a nested save included.
bool Kirjaus::askOnError(const QString& status) {
    if (status == u"PERUTTU") return false;
    if (status != u"VIRHE") return true;
    const int answer = english_
                           ? core::TranslMsgBox(
                                 u"Error in entry. If the error is not corrected, the journal may "
                                 "be unbalanced.\n\nContinue?"_s,
                                 style::YesNo + style::Exclamation, windowTitle())
                           : platform::ui::MsgBox(
                                 u"Tositteen tallennuksessa havaittiin virhe. Jos tallennat "
                                 "tositteen, niin päiväkirjaan voi jäädä kirjausero.\n\n"
                                 "Tallennetaanko tosite?"_s,
                                 style::YesNo + style::Exclamation, windowTitle());
    return answer == platform::ui::answer::Yes;
}

void Kirjaus::MnuEtsiTosite_Click() {
    const std::optional<QString> typed = platform::ui::InputBox(
        english_ ? core::TranslText(u"Entry no"_s) : u"Tositenumero"_s, windowTitle());
    // Cancelling the box gives no value at all and ends the search.
    if (!typed) return;
    const std::optional<int> number =
        voucherNumberOf(*typed, core::userLocale().decimalPoint().at(0));
    // Text that voucherNumberOf cannot turn into a number is dropped without a message, and the
    // voucher shown stays.
    if (number) HaeTosite(*number, 0);
}

void Kirjaus::printVoucher(bool preview) {
    // The report reads the journal, not the grid, so a voucher with nothing stored under its
    // number is not printed.
    if (!voucherExists(KirjausKanta, *names, Text1[1]->text().trimmed().toInt())) return;
    dispatch::RptRajaus& dialog = dispatch::RptRajaus::load();
    dialog.Text1[0]->clear();
    dialog.Text2[0]->clear();
    // The same number at both ends narrows the report to this voucher: 152 is printed as the range
    // 152 to 152.
    dialog.Text1[1]->setText(Text1[1]->text().trimmed());
    dialog.Text2[1]->setText(Text1[1]->text().trimmed());
    // The tag, the limits and the destination must be in place before SuoritaToiminto starts the
    // report, which takes them from this dialog.
    dialog.tag = dispatch::RptRajaus::kNoDisplay;
    dialog.setDestination(preview ? u"Window"_s : u"Printer"_s);
    // The command is looked up by its name, so the name has to match the language in use.
    shell::SuoritaToiminto(english_ ? u"Journal"_s : u"Päiväkirja"_s);
    dispatch::RptRajaus::unload();
}

void Kirjaus::setBrowseEnglishTexts() {
    auto t = [](const QString& s) { return core::TranslText(s); };
    const std::pair<QAction*, const char*> texts[] = {
        {tbEnsimmainen, "First entry"},
        {tbEdellinen, "Previous entry"},
        {tbSeuraava, "Next entry"},
        {tbViimeinen, "Last entry"},
        {tbEtsi, "Find"},
        {tbUusi, "New"},
        {tbLisaaRivi, "Insert row"},
        {tbPoistaRivi, "Delete row"},
        {tbLukitse, "Lock"},
        {tbEsikatsele, "Preview"},
        {tbTulosta, "Print"},
        {MnuLock, "Data update disabled"},
        {MnuUnLock, "Data update enabled"},
        {MnuMessages, "Show messages when saving"},
        {MnuKirjaaEro, "Post the difference to the default account"},
        {mnuTulostaTosite, "Print entry"},
        {MnuEtsiTosite, "Find entry"},
    };
    for (const auto& [action, text] : texts) {
        action->setToolTip(t(QString::fromLatin1(text)));
        // The arrow buttons have texts of one or two characters and keep them, getting a
        // translated tooltip only. Longer toolbar texts such as "Uusi", and all the menu texts,
        // are replaced.
        if (action->parent() != Toolbar1 || action->text().size() > 2)
            action->setText(t(QString::fromLatin1(text)));
    }
    // AlvKirjaus returns at once in the English version, so its two commands are taken out of the
    // menu.
    LaskeALVb22->setVisible(false);
    LaskeALVn22->setVisible(false);
    setPostingEnglishTexts();
}

// Asks before one date is written over rows that carry different dates. Returns true without
// asking when they agree; the caller spreads the date, this method changes nothing.
bool Kirjaus::spreadDateAccepted(const QString& date) {
    const int last = Spread1->lastDataRow();
    bool differ = false;
    // Every row is compared with row 1, so a voucher of one row or none never raises the question.
    for (int r = 2; r <= last; ++r)
        if (Spread1->text(VcDate, r) != Spread1->text(VcDate, 1)) differ = true;
    if (!differ) return true;
    const int answer = english_ ? core::TranslMsgBox(
                                      u"Line items with different dates is recorded to this entry. "
                                      "The new date is saved to every row.\nContinue?"_s,
                                      style::OkCancel)
                                : platform::ui::MsgBox(
                                      u"Tositteella on kirjauksia eri päivämäärille. "
                                      "Tallennetaanko uusi tositepäivä "_s +
                                          date + u" jokaiselle vientiriville."_s,
                                      style::OkCancel);
    return answer == platform::ui::answer::Ok;
}

void Kirjaus::numberLostFocus() {
    // Qt sets the modified mark when the user types and clears it on setText, so numbers written
    // by the program never start a renumbering.
    if (!Text1[1]->isModified() || lukittu()) return;
    // Cleared before any message box opens: the box takes the focus, which can raise
    // editingFinished again while this handler is still waiting.
    Text1[1]->setModified(false);
    const QString typed = Text1[1]->text().trimmed();
    Text1[1]->setText(typed);
    // The voucher is renumbered only in the entry state. While stored vouchers are browsed the
    // panel's tag is "Selaus", and the typed number is left as it is.
    if (!Panel3D3->property("tag").toString().startsWith(u"Kirjaus") || typed == previousNumber_)
        return;
    bool ok = false;
    const int number = typed.toInt(&ok);
    // Text such as "12a", or an emptied box, brings the previous number back without a message.
    if (typed.isEmpty() || !ok) {
        Text1[1]->setText(previousNumber_);
        return;
    }
    try {
        // Renumbering onto a number in use would mix two vouchers under it, so this is refused
        // before the user is asked to confirm.
        if (voucherExists(KirjausKanta, *names, number)) {
            showJournalMessage(*names, u"Tositenumero "_s + typed + u" on jo käytössä."_s,
                               u"Entry number is in use."_s);
            Text1[1]->setText(previousNumber_);
            return;
        }
        const int answer =
            english_ ? core::TranslMsgBox(u"Entry number change.\n\nContinue?"_s,
                                          style::YesNo + style::Information, windowTitle())
                     : platform::ui::MsgBox(
                           u"Vaihdatko tositenumeron "_s + previousNumber_ + u" -> "_s + typed,
                           style::YesNo + style::Information, windowTitle());
        if (answer != platform::ui::answer::Yes) {
            Text1[1]->setText(previousNumber_);
            return;
        }
        // The rows already written follow the voucher to its new number at once.
        const int old = previousNumber_.toInt(&ok);
        // ok now tells whether the previous number was numeric. If it was not, there is no old
        // number to move in the journal and only the window changes.
        if (ok) moveVoucherNumber(KirjausKanta, *names, TulosTili, old, number);
        // This follows the journal update, so a database error leaves the grid rows as they were.
        // Rows with no voucher number yet stay blank.
        for (int r = 1; r <= Spread1->lastDataRow(); ++r)
            if (!Spread1->text(VcVoucher, r).isEmpty()) Spread1->setText(VcVoucher, r, typed);
        // Changed last, because the catch below uses the old value to restore the box.
        previousNumber_ = typed;
        TositeNro = number;
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        Text1[1]->setText(previousNumber_);
    }
}

// ---- the save and the fetch ----------------------------------------------------------

QString Kirjaus::KirjaaTosite() { return saveVoucher(true); }

// True while the box still shows the number the program proposed and no row has a journal id. One
// stored row, or a number typed by the user, ends that state for good as far as the save is
// concerned.
bool Kirjaus::onProposedNumber() const {
    if (proposedNumber_.isEmpty() || Text1[1]->text().trimmed() != proposedNumber_) return false;
    for (int r = 1; r <= Spread1->lastDataRow(); ++r)
        if (!Spread1->text(VcId, r).trimmed().isEmpty()) return false;
    return true;
}

// The save may have given the voucher the next free number instead of the
// proposed one: the box shows the number its rows are stored under.
void Kirjaus::takeSavedNumber(int number) {
    // A negative number means that the save gave none. If 118 was proposed and the rows went in
    // under 119, the box and previousNumber_ become 119, and the cleared proposal stops later
    // saves from treating it as open to change.
    if (number < 0 || QString::number(number) == Text1[1]->text().trimmed()) return;
    previousNumber_ = QString::number(number);
    proposedNumber_.clear();
    Text1[1]->setText(previousNumber_);
}

// Gathers the window's state, lets the free function of the same name as KirjaaTosite write it,
// and brings the results back. The status is "PERUTTU" for a cancelled save, empty for a nested
// one, and otherwise what the save reported.
QString Kirjaus::saveVoucher(bool check) {
    VoucherSaveInput in;
    in.header = {Text1[0]->text(), Text1[1]->text()};
    in.voucherType = Text1[4]->text();
    in.check = check;
    in.locked = lukittu();
    // The grid's mark does not cover the header, so a changed date or voucher type counts as a
    // change as well.
    in.changed = Spread1->isChanged() || dateChanged_ || Text1[4]->isModified();
    in.confirm = MnuMessages && MnuMessages->isChecked();
    in.proposedNumber = onProposedNumber();
    // Not const: the save fills in the journal ids of these rows, and they are copied back to the
    // grid below.
    QList<VoucherRow> rows = gridRows();
    VoucherSave s;
    {
        // The guard covers just the database work, so its flag is down again before the window is
        // updated. A save started meanwhile, for example from an event behind a message box,
        // returns an empty status.
        Guard busy(saveBusy_);
        if (!busy.entered()) return {};
        s = bookkeeping::KirjaaTosite(KirjausKanta, *names, TulosTili, in, rows);
    }
    if (s.tositeNro >= 0) TositeNro = s.tositeNro;
    // The cursor goes to the failing row even when the save is cancelled, so this comes before the
    // return.
    if (s.failedRow > 0) Spread1->setActiveCell(VcAccount, s.failedRow);
    if (s.cancelled) return u"PERUTTU"_s;
    if (s.written) {
        takeSavedNumber(s.tositeNro);
        // List index 0 is grid row 1. The id in the grid is what deleteActiveRow uses to find the
        // journal line, so it must be there after the first save.
        for (int i = 0; i < rows.size(); ++i) Spread1->setText(VcId, i + 1, rows.at(i)[VcId]);
        // Cleared after the ids are written, so that a mark raised by writing them does not
        // remain.
        Spread1->setChanged(false);
        tbTallenna->setEnabled(false);
    }
    return s.status;
}

// Saves the voucher on screen, then replaces it with the stored one asked for and protects it.
// Since the save comes first, leaving a voucher by browsing keeps its edits; an error or a cancel
// keeps the user where they are.
void Kirjaus::HaeTosite(int number, int direction) {
    const QString status = KirjaaTosite();
    if (status == u"VIRHE" || status == u"PERUTTU") return;
    if (number < 0) return;
    FetchedVoucher f;
    try {
        // In the month view the fetch may bring rows of several vouchers, which is why the view
        // button must be set before this call.
        f = bookkeeping::HaeTosite(KirjausKanta, *names, number,
                                   static_cast<FetchDirection>(direction), tbPaivita->isChecked());
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return;
    }
    if (f.outcome == FetchedVoucher::NewVoucher) {
        UusiTosite();
        return;
    }
    // With any other outcome, such as no voucher in that direction, the window stays as it was.
    if (f.outcome != FetchedVoucher::Loaded) return;
    // Read before the new rows are written, since they change where the data ends.
    const int oldRows = Spread1->lastDataRow();
    Spread1->setRedraw(false);
    const int count = static_cast<int>(f.rows.size());
    // Keeps at least one empty row below the data: 12 fetched rows need a grid of 13.
    if (Spread1->rowCount() <= count) Spread1->setRowCount(count + 1);
    for (int i = 0; i < count; ++i)
        for (int c = 1; c <= kVoucherColumns; ++c) Spread1->setText(c, i + 1, f.rows.at(i)[c]);
    // Clears what the former voucher leaves below the new one. After 12 rows replaced by 5, rows 6
    // to 12 are emptied.
    if (oldRows > count) Spread1->clearBlock(Block{1, count + 1, kVoucherColumns, oldRows});
    Spread1->setRedraw(true);
    Text1[0]->setText(f.date);
    previousDate_ = f.date;
    // A date from the journal is no edit; with the mark left on, the next save would take the
    // voucher as changed.
    dateChanged_ = false;
    Text1[1]->setText(f.number);
    previousNumber_ = f.number;
    Text1[4]->setText(f.voucherType);
    Text1[2]->setText(f.account);
    Text1[3]->setText(HaeTiliTiedot(f.account));
    Panel3D3->setText(core::NykyinenYhtio);
    Panel3D3->setProperty("tag", u"Selaus"_s);
    // A fetched voucher opens protected, and editing it takes a separate unlock.
    if (!lukittu()) MnuLock_Click();
    Spread1->setChanged(false);
    LaskeSummat();
    Spread1->setActiveCell(VcAccount, 1);
    NaytaRivinTilinTiedot(1);
    // numberLostFocus and saveVoucher both read these marks, so values set here must not look
    // typed.
    for (QLineEdit* box : Text1) box->setModified(false);
}

void Kirjaus::VaihdaNakyma(const QString& view) {
    // Without a name the view follows the button: pressed in is the month, released the single
    // voucher.
    const QString v =
        view.isEmpty() ? (tbPaivita->isChecked() ? u"kuukausi"_s : u"tosite"_s) : view;
    const bool month = v == u"kuukausi";
    // Set before the fetch below, because HaeTosite reads this button to choose what to load.
    tbPaivita->setChecked(month);
    // Width 0 hides the column. The date is shown at 10 characters in the month view, at 8 in the
    // voucher view if its menu mark is on, and otherwise not at all.
    Spread1->setColumnWidthChars(VcDate,
                                 month || MNaytaTositePv->isChecked() ? (month ? 10 : 8) : 0);
    Spread1->setColumnWidthChars(VcVoucher, month ? 10 : 0);
    const int row = std::max(1, Spread1->activeRow());
    // The voucher under the cursor is the one to show, so returning from a month opens the voucher
    // whose row was active. Without a number there only the column widths change.
    const int number = Spread1->value(VcVoucher, row).trimmed().toInt();
    if (number >= 1) {
        HaeTosite(number, 0);
        // The month holds other vouchers as well, so the cursor is put on the first row of the one
        // the user came from.
        if (month)
            for (int r = 1; r <= Spread1->lastDataRow(); ++r)
                if (Spread1->value(VcVoucher, r).trimmed().toInt() == number) {
                    Spread1->setActiveCell(VcAccount, r);
                    break;
                }
    }
}

// ---- the lock ------------------------------------------------------------------------

bool Kirjaus::lukittu() const { return MnuLock && MnuLock->isChecked(); }

void Kirjaus::lockHeader(bool on) {
    for (QLineEdit* box : Text1) {
        // Text1[3] shows the account details looked up for Text1[2] and stays read-only when the
        // voucher is opened for editing.
        box->setReadOnly(on || box == Text1[3]);
        box->setProperty("tag", on ? kLocked : QString());
        QPalette p = box->palette();
        // On unlocking, the colour comes from the window's palette, because the box's own one has
        // been overwritten with grey.
        p.setColor(QPalette::Base, on ? kLockedBack : palette().color(QPalette::Base));
        box->setPalette(p);
    }
}

// Sets the locked state outright instead of toggling it, so calling it twice does no harm and
// clicking the marked menu item keeps the lock.
void Kirjaus::MnuLock_Click() {
    // Takes the focus out of the header first, so the leave rules of a box run before it becomes
    // read-only.
    Spread1->setFocus();
    MnuLock->setChecked(true);
    MnuUnLock->setChecked(false);
    tbLukitse->setChecked(true);
    tbPoista->setEnabled(false);
    tbTallenna->setEnabled(false);
    Spread1->setBlockLocked(Block{1, 1, Spread1->columnCount(), Spread1->rowCount()}, true);
    Spread1->setProtect(true);
    lockHeader(true);
    tbTulosta->setEnabled(true);
    tbEsikatsele->setEnabled(true);
    mnuTulostaTosite->setEnabled(true);
    Panel3D3->setText(core::NykyinenYhtio);
    Panel3D3->setProperty("tag", u"Selaus"_s);
    // The view can be switched only while the voucher is protected; MnuUnLock_Click disables this
    // button again.
    tbPaivita->setEnabled(true);
    // Postings from another program write into the shown voucher's journal.
    if (mnuUlkoinen) mnuUlkoinen->menuAction()->setEnabled(false);
}

void Kirjaus::MnuUnLock_Click() {
    if (MnuUnLock->isChecked()) return;
    // The month view mixes rows of several vouchers while the header describes one, so it stays
    // protected.
    if (tbPaivita->isChecked()) {
        showJournalMessage(*names, u"Voit tehdä muutoksia vienteihin vain tositenäkymässä."_s,
                           u"Entry changes are allowed only in entry view."_s);
        return;
    }
    MnuLock->setChecked(false);
    MnuUnLock->setChecked(true);
    tbLukitse->setChecked(false);
    tbPoista->setEnabled(true);
    AvaaTaulukko();
    lockHeader(false);
    tbPaivita->setEnabled(false);
    // Undoes what MnuLock_Click did to this menu; the pointer is tested because the menu may not
    // have been built.
    if (mnuUlkoinen) mnuUlkoinen->menuAction()->setEnabled(true);
}

// ---- the difference, the VAT, the templates --------------------------------------------

void Kirjaus::KirjaaEroVastatilille() {
    // An amount still being typed counts as typed, its rules applied.
    if (Spread1->isEditing()) Spread1->setEditMode(false);
    // Brings the totals on screen up to date; the posting itself is worked out from sums taken
    // afresh from the grid rows.
    LaskeSummat();
    const DifferenceRow d = bookkeeping::KirjaaEroVastatilille(
        KirjausKanta, *names, {Text1[0]->text(), Text1[1]->text()}, Text1[2]->text().trimmed(),
        bookkeeping::LaskeSummat(gridRows()));
    if (!d.post) return;
    // The difference goes on the first row after the data, and the grid grows by a row if it is
    // full.
    int r = Spread1->lastDataRow() + 1;
    if (Spread1->rowCount() < r) Spread1->setRowCount(r);
    for (int c = 1; c <= kVoucherColumns; ++c)
        if (!d.row[c].isEmpty()) Spread1->setText(c, r, d.row[c]);
    // Without a known counter account the row stays in the grid, but is not stored, and the "+"
    // mark is not set.
    if (!d.accountFound) return;
    Spread1->setActiveCell(VcAccount, r);
    // Tells the keyPress handler to swallow the "+" that started this; Spread1_KeyDown clears the
    // mark at the next other key.
    eroKirjattu_ = true;
    LaskeSummat();
    // The new row is stored at once and does not wait for the save of the voucher.
    TallennaVienti(r);
    NaytaVastatilinTiedot();
}

// Posts VAT on the active row, which should be empty, from the posting on the row above. Key_A
// takes that amount as gross and Key_D as net; LaskeRivinAlv decides the amounts, and this method
// writes and stores them.
void Kirjaus::AlvKirjaus(int key, int shift) {
    if (key == 0 || english_ || shift != 2) return;
    if (key != Qt::Key_A && key != Qt::Key_D) return;
    const int r = Spread1->activeRow();
    RowVatInput in;
    in.protectedGrid = lukittu();
    in.activeRow = r;
    in.activeRowEmpty = Spread1->text(VcAccount, r).trimmed().isEmpty() &&
                        core::TekstiRahaksi(Spread1->value(VcDebit, r)).isZero() &&
                        core::TekstiRahaksi(Spread1->value(VcCredit, r)).isZero();
    // Row 1 has no row above it, so the base account stays empty and the account lookup is
    // skipped.
    in.baseAccount = r >= 2 ? Spread1->text(VcAccount, r - 1).trimmed() : QString();
    in.debit = core::TekstiRahaksi(Spread1->value(VcDebit, r - 1));
    in.credit = core::TekstiRahaksi(Spread1->value(VcCredit, r - 1));
    in.year = core::parseDateText(Text1[0]->text().trimmed()).year();
    in.gross = key == Qt::Key_A;
    if (!in.baseAccount.isEmpty()) {
        platform::db::Recordset rs = KirjausKanta.openRecordset(
            u"SELECT AlvPros, Tilikoodi FROM Tilit WHERE Tilinumero = ?"_s,
            platform::db::RecordsetType::Snapshot, {in.baseAccount});
        in.baseAccountFound = !rs.eof();
        if (!rs.eof()) {
            // An account without a VAT rate counts as rate zero instead of failing on the null.
            in.rate = rs.value(0).isNull() ? Money() : Money::fromReal(rs.value(0).toDouble());
            in.accountCode = rs.text(1);
        }
    }
    const RowVat v = LaskeRivinAlv(in, vat);
    // Messages are shown before the refusal is tested, since a refused posting also has something
    // to tell.
    for (const QString& message : v.messages)
        platform::ui::MsgBox(message, style::Information, windowTitle());
    if (v.refused) return;
    // All VAT accounts are checked before the first cell is written, so a missing one does not
    // leave half of the posting in the grid.
    for (const VatRowOut& out : v.rows)
        if (!chart_.count(out.account)) {
            platform::ui::MsgBox(u"Tilikartasta ei löydy alv-tiliä."_s, style::Information,
                                 windowTitle());
            return;
        }
    const QLocale locale = core::userLocale();
    // The new row starts as a copy of the base row, so the cells not set below carry its values
    // over.
    for (int c = VcAccount; c <= VcCode; ++c) Spread1->setText(c, r, Spread1->text(c, r - 1));
    // When the calculation alters the base amount, the row above is rewritten on its own side and
    // stored before the VAT rows.
    if (v.baseChanged) {
        Spread1->setText(v.baseDebit ? VcDebit : VcCredit, r - 1, v.baseAmount.format(locale, 2));
        int base = r - 1;
        TallennaVienti(base);
    }
    for (int i = 0; i < v.rows.size(); ++i) {
        const VatRowOut& out = v.rows.at(i);
        // With the base on row 4 and the cursor on row 5, the first VAT row is row 5 and a second
        // one row 6.
        int row = r + i;
        if (Spread1->rowCount() < row) Spread1->setRowCount(row);
        // Later rows are copied from the first VAT row, which already has its own values; account,
        // description, code and amounts are then overwritten.
        if (i > 0)
            for (int c = VcAccount; c <= VcCredit; ++c)
                Spread1->setText(c, row, Spread1->text(c, r));
        Spread1->setText(VcAccount, row, out.account);
        Spread1->setText(VcDescription, row, HaeTiliTiedot(out.account));
        Spread1->setText(VcCode, row, out.code);
        Spread1->setText(out.debit ? VcDebit : VcCredit, row, out.amount.format(locale, 2));
        // The copy may have brought an amount on the other side, and a row must not post both
        // debit and credit.
        Spread1->setText(out.debit ? VcCredit : VcDebit, row, QString());
        LaskeSummat();
        TallennaVienti(row);
        NaytaVastatilinTiedot();
        Spread1->setActiveCell(VcAccount, row + 1);
    }
}

// Fills the grid from a stored template and saves the result as a voucher. The English version has
// a template routine of its own.
void Kirjaus::mHaeMallitosite_Click() {
    if (english_) {
        getTemplate();
        return;
    }
    // Filling starts from row 1 and would overwrite typed rows, so mallitositeSallittu is told
    // whether there are any and may refuse.
    if (!mallitositeSallittu(dataRowsPresent())) return;
    runtime::HenkHaku picker(this);
    const QString picked =
        picker.Hae(u"TOSITEMALLINRO"_s, u"TOSITEMALLINRO"_s, u"NIMI"_s, u"Tositemallinimet"_s, 10,
                   30, QString(), QString(), u"Mallitositteiden ylläpito"_s);
    if (picked.isEmpty()) return;
    QList<VoucherRow> rows;
    try {
        rows = HaeMallitositteenRivit(KirjausKanta, picked.toInt());
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return;
    }
    if (Spread1->rowCount() <= rows.size()) Spread1->setRowCount(static_cast<int>(rows.size()) + 1);
    // Only the columns from account to credit come from the template; dates, voucher numbers and
    // journal ids in the grid are not touched here.
    for (int i = 0; i < rows.size(); ++i)
        for (int c = VcAccount; c <= VcCredit; ++c) Spread1->setText(c, i + 1, rows.at(i)[c]);
    if (rows.isEmpty()) return;
    // Set before KirjaaTosite, which passes this mark to the save as the sign that there is
    // something to write.
    Spread1->setChanged(true);
    tbTallenna->setEnabled(true);
    KirjaaTosite();
    LaskeSummat();
}

void Kirjaus::mTallennaMallitosite_Click() {
    if (english_) {
        saveTemplate();
        return;
    }
    try {
        TallennaMallitosite(KirjausKanta, gridRows());
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

// ---- status panels ---------------------------------------------------------------------

QString Kirjaus::accountStatus(const QString& account, QString* balance) const {
    // Cleared first, so that each early return leaves an empty balance and not that of the account
    // shown before.
    balance->clear();
    if (account.isEmpty() || !KirjausKanta.isOpen()) return {};
    // This method is const, so the query runs on a local Database object.
    platform::db::Database db = KirjausKanta;
    // Table and column names cannot be bound as parameters and are put into the text from names;
    // the account number is bound to the question mark.
    platform::db::Recordset rs =
        db.openRecordset(u"SELECT [%1], [%2] FROM [%3] WHERE [%4] = ?"_s.arg(
                             names->accountName, names->balance, names->chart, names->account),
                         platform::db::RecordsetType::Snapshot, {account});
    // An account missing from the chart is shown by its number alone, without a name or balance.
    if (rs.eof()) return account;
    *balance = rs.money(1).format(core::userLocale(), 2);
    return account + u"  "_s + rs.text(0);
}

void Kirjaus::NaytaRivinTilinTiedot(int row) {
    // Cell events can come before the panels exist, and then there is nothing to fill.
    if (!PanelRow) return;
    QString balance;
    // A row below 1 gives an empty account, which blanks both panels. The call also fills balance,
    // so the balance panel has to be set after it.
    PanelRow->setText(
        accountStatus(row >= 1 ? Spread1->text(VcAccount, row).trimmed() : QString(), &balance));
    PanelRowBalance->setText(balance);
    // Moving to another row refreshes the counter account as well, so a balance changed by a
    // stored posting shows up.
    NaytaVastatilinTiedot();
}

void Kirjaus::NaytaVastatilinTiedot() {
    if (!PanelCounter) return;
    QString balance;
    PanelCounter->setText(accountStatus(Text1[2]->text().trimmed(), &balance));
    PanelCounterBalance->setText(balance);
}

}  // namespace kx::bookkeeping
