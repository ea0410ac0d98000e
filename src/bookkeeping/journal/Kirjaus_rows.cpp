// The voucher window's rows and commands: the row save as a cell's editing
// ends, the totals boxes, the check and save of the whole voucher, the
// removal of the last voucher, a new voucher, the date keys, the recurring
// transactions, the column menus and the closing.

#include "bookkeeping/companies/balance_check.h"
#include "bookkeeping/journal/Kirjaus.h"
#include "bookkeeping/journal/pick_lists.h"
#include "bookkeeping/journal/recurring.h"
#include "bookkeeping/journal/vat_accounts.h"
#include "bookkeeping/journal/voucher_save.h"
#include "core/context.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/ini_settings.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "core/text.h"
#include "core/translation.h"
#include "dispatch/handover.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/window_rules.h"
#include "runtime/date_box.h"
#include "runtime/henk_haku.h"

#include <QCloseEvent>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::grid::Block;
namespace style = kx::platform::ui::style;

namespace kx::bookkeeping {

namespace {

QString shortDate(const QDate& d) {
    return core::userLocale().toString(d, core::GetShortDateFormat());
}

bool amountColumn(int col) { return col == VcAccount || col == VcDebit || col == VcCredit; }

}  // namespace

// ---- the grid ---------------------------------------------------------------

void Kirjaus::wireGrid() {
    auto& ev = Spread1->events();
    ev.leaveCell = [this](platform::grid::LeaveCellEvent& e) {
        if (!amountColumn(e.newCol) || e.newRow < 1) return;
        VanhaTili = Spread1->text(VcAccount, e.newRow);
        VanhaDebet = core::TekstiRahaksi(Spread1->value(VcDebit, e.newRow));
        VanhaKredit = core::TekstiRahaksi(Spread1->value(VcCredit, e.newRow));
    };
    ev.editMode = [this](const platform::grid::EditModeEvent& e) {
        if (e.entering) cellBefore_ = {e.col, e.row, Spread1->text(e.col, e.row)};
        if (e.entering || e.row < 1) return;
        if (quietEditEnd_) {
            quietChange_ = e.changeMade;
            return;
        }
        if (e.changeMade) cellEdited(e.col, e.row);
    };
}

bool Kirjaus::endTypingQuietly() {
    if (!Spread1->isEditing()) return false;
    quietEditEnd_ = true;
    quietChange_ = false;
    Spread1->setEditMode(false);
    quietEditEnd_ = false;
    return quietChange_;
}

void Kirjaus::cellEdited(int col, int row) {
    if (col == VcDate && !rowDateAccepted(row)) {
        if (Spread1->isChanged()) tbTallenna->setEnabled(true);
        return;
    }
    if (col == VcDebit || col == VcCredit) keepOneSide(col, row);
    rowEdited(col, row);
}

bool Kirjaus::rowDateAccepted(int row) {
    const QString voucherDateText = Text1[0]->text();
    const QDate voucherDate = core::parseDateText(voucherDateText.trimmed());
    // A day or a day and month typed alone is completed within the voucher's
    // own month, not the month of today or of the last date typed elsewhere.
    QString typed = Spread1->text(VcDate, row);
    QDate reference = voucherDate;
    const QString completed = core::completeDateEntry(
        typed, {core::GetDateSeparator(), core::GetShortDateFormat(), QDate::currentDate()},
        reference);
    if (completed.isEmpty())
        Spread1->setText(VcDate, row, voucherDateText);
    else if (TarkistaTositePvm(completed, period.alkuKuukausi, period.loppuKuukausi))
        Spread1->setText(VcDate, row, completed);
    else
        Spread1->setText(VcDate, row, voucherDateText);
    const QString cell = Spread1->text(VcDate, row);
    if (cell.isEmpty()) return true;
    const QDate date = core::parseDateText(cell.trimmed());
    if (!date.isValid() || !voucherDate.isValid() || date.year() != voucherDate.year() ||
        date.month() != voucherDate.month()) {
        showJournalMessage(*names,
                           u"Voit kirjata tositteeseen vientejä vain yhdeltä kuukaudelta.\n"
                           "Jos kirjauskuukausi on vaihtunut, niin merkitse kirjattavan "
                           "tositteen päivä kohtaan 'Tositepäivä'."_s,
                           u"Check entry date. You can record dates only from one month to same "
                           "entry."_s);
        Spread1->setText(VcDate, row, QString());
        Spread1->setFocus();
        return false;
    }
    // The voucher date follows the last dated row.
    Spread1->setText(VcDate, row, shortDate(date));
    Text1[0]->setText(Spread1->text(VcDate, row));
    previousDate_ = Text1[0]->text();
    return true;
}

void Kirjaus::keepOneSide(int col, int row) {
    // A row holds one positive amount: a negative one moves to the other side.
    const int other = col == VcDebit ? VcCredit : VcDebit;
    const Money v = core::TekstiRahaksi(Spread1->value(col, row));
    if (v.isNegative()) {
        Spread1->setText(col, row, QString());
        Spread1->setText(other, row, (-v).format(core::userLocale(), 2));
    } else if (!v.isZero()) {
        Spread1->setText(other, row, QString());
    }
}

bool Kirjaus::codeRefused(int col, int row) {
    QListWidget* list = col == VcAccount ? nullptr : gridList(col);
    // The Finnish postings use codes of earlier years the list no longer
    // offers (201 to 208, 291, 292); there the VAT code is not checked.
    if (!list || (col == VcCode && !english_)) return false;
    const QString typed = Spread1->text(col, row).trimmed();
    if (!codeNotInPickList(pickItems(list), typed)) return false;
    const bool before = cellBefore_.col == col && cellBefore_.row == row;
    Spread1->setText(col, row, before ? cellBefore_.text : QString());
    switch (col) {
        case VcCostCentre:
            showJournalMessage(*names,
                               u"Kustannuspaikkaa "_s + typed + u" ei ole kustannuspaikoissa."_s,
                               u"Department "_s + typed + u" is not in the departments."_s);
            break;
        case VcProject:
            showJournalMessage(*names, u"Projektia "_s + typed + u" ei ole projekteissa."_s,
                               u"Project "_s + typed + u" is not in the projects."_s);
            break;
        default:
            showJournalMessage(*names, u"Tilityskoodia "_s + typed + u" ei ole koodeissa."_s,
                               u"VAT code "_s + typed + u" is not in the VAT codes."_s);
            break;
    }
    Spread1->setActiveCell(col, row);
    Spread1->setFocus();
    return true;
}

bool Kirjaus::rowEdited(int col, int row) {
    if (codeRefused(col, row)) return false;
    try {
        if (amountColumn(col)) giveOwnVatCodes(row);
        if (amountColumn(col)) {
            PaivitaMuutosTilille(row);
            LaskeSummat();
        }
        TallennaVienti(row);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    if (Spread1->isChanged()) tbTallenna->setEnabled(true);
    return true;
}

void Kirjaus::giveOwnVatCodes(int edited) {
    // A VAT row typed without a code gets its VAT account's code, so the
    // voucher counts as one with its VAT on a row of its own; in a VAT
    // settlement the VAT rows take none. The voucher decides, so a row typed
    // later may change the code an earlier row took by itself (never one the
    // user typed), and that row is stored again.
    QList<VoucherVatRow> rows;
    const int last = Spread1->lastDataRow();
    for (int r = 1; r <= last; ++r)
        rows.append(
            {Spread1->text(VcAccount, r), core::TekstiRahaksi(Spread1->value(VcDebit, r)) -
                                              core::TekstiRahaksi(Spread1->value(VcCredit, r))});
    const QList<OwnVatCode> codes = ownVatCodes(KirjausKanta, *names, rows);
    for (int r = 1; r <= static_cast<int>(codes.size()); ++r) {
        const OwnVatCode& own = codes[r - 1];
        if (own.accountCode.isEmpty()) continue;
        const QString current = Spread1->text(VcCode, r).trimmed();
        if (current == own.code || (!current.isEmpty() && current != own.accountCode)) continue;
        Spread1->setText(VcCode, r, own.code);
        if (r == edited) continue;
        int stored = r;
        TallennaVienti(stored);
    }
}

VoucherRow Kirjaus::gridRow(int row) const {
    VoucherRow r;
    for (int c = 1; c <= kVoucherColumns; ++c)
        r[c] = (c == VcId || c == VcVoucher || c == VcDebit || c == VcCredit)
                   ? Spread1->value(c, row)
                   : Spread1->text(c, row);
    return r;
}

QList<VoucherRow> Kirjaus::gridRows() const {
    QList<VoucherRow> rows;
    const int last = Spread1->lastDataRow();
    for (int r = 1; r <= last; ++r) rows << gridRow(r);
    return rows;
}

bool Kirjaus::dataRowsPresent() const { return Spread1->lastDataRow() > 0; }

void Kirjaus::writeRow(int row, const VoucherRow& values) {
    for (int c = 1; c <= kVoucherColumns; ++c)
        if (c != VcProject) Spread1->setText(c, row, values[c]);
}

void Kirjaus::clearGrid() {
    Spread1->clearBlock(Block{1, 1, kVoucherColumns, Spread1->rowCount()});
    Spread1->setChanged(false);
}

void Kirjaus::AvaaTaulukko() {
    Spread1->setBlockLocked(Block{1, 1, Spread1->columnCount(), Spread1->rowCount()}, false);
    Spread1->setProtect(false);
}

// ---- rows and totals --------------------------------------------------------

QString Kirjaus::TallennaVienti(int& Rivi) {
    // A voucher date refused in its box is not replaced by the one before it.
    if (dateChanged_) Text1_LostFocus(0);
    if (dateChanged_) return u"Tositepäiväys"_s;
    VoucherRow row = gridRow(Rivi);
    const RowSave saved = bookkeeping::TallennaVienti(KirjausKanta, *names, TulosTili,
                                                      {Text1[0]->text(), Text1[1]->text()}, row,
                                                      Rivi, onProposedNumber());
    if (!saved.status.isEmpty()) return saved.status;
    TositeNro = saved.tositeNro;
    if (saved.written) takeSavedNumber(saved.tositeNro);
    if (saved.written) Spread1->setText(VcId, Rivi, row[VcId]);
    // The grid counts as saved only when every row that posts something is
    // in the journal: a row the journal refused (an account the chart
    // lacks) keeps it changed, so the voucher's own save checks it again
    // and nothing moves on as if the voucher were whole.
    Spread1->setChanged(!unwrittenRows().isEmpty());
    tbTallenna->setEnabled(Spread1->isChanged());
    // The totals follow the journal, which the save has just moved.
    LaskeSummat();
    if (!saved.written && postsSomething(row)) return kRowRefused;
    return {};
}

bool Kirjaus::postsSomething(const VoucherRow& row) const {
    return !row[VcAccount].trimmed().isEmpty() && !rowAmount(row).isZero();
}

QList<int> Kirjaus::unwrittenRows() const {
    QList<int> out;
    const int last = Spread1->lastDataRow();
    for (int r = 1; r <= last; ++r) {
        const VoucherRow row = gridRow(r);
        if (!postsSomething(row)) continue;
        if (row[VcId].trimmed().toInt() <= 0 || !chart_.count(row[VcAccount].trimmed())) out << r;
    }
    return out;
}

void Kirjaus::PaivitaMuutosTilille(int& Rivi) {
    Money debet = -VanhaDebet;
    Money kredit = -VanhaKredit;
    PaivitaMuutosTilille2(VanhaTili, debet, kredit);
    QString tili = Spread1->text(VcAccount, Rivi);
    debet = core::TekstiRahaksi(Spread1->value(VcDebit, Rivi));
    kredit = core::TekstiRahaksi(Spread1->value(VcCredit, Rivi));
    PaivitaMuutosTilille2(tili, debet, kredit);
}

void Kirjaus::PaivitaMuutosTilille2(QString& Tili, Money& Debet, Money& Kredit) {
    // The journal write that follows moves the totals by what it stores, so
    // remembered values of another row or a pick past the cell events
    // cannot make them drift; only the remembered row is forgotten here.
    if ((Debet.isZero() && Kredit.isZero()) || Tili.isEmpty()) return;
    VanhaTili.clear();
    VanhaDebet = Money();
    VanhaKredit = Money();
}

QList<VoucherRow> Kirjaus::rowsAsStored() {
    QList<VoucherRow> rows = gridRows();
    const QList<int> unwritten = unwrittenRows();
    const std::set<int> unstored(unwritten.begin(), unwritten.end());
    const QLocale locale = core::userLocale();
    for (int r : unstored) {
        VoucherRow& row = rows[r - 1];
        const QString account = row[VcAccount].trimmed();
        // The journal holds what the row was when it was last stored, or
        // nothing for a row never stored.
        Money held;
        try {
            held =
                storedRowAmount(KirjausKanta, *names, row[VcId].trimmed().toInt()).value_or(held);
        } catch (const platform::Error& e) {
            core::KasitteleVirhe(e);
        }
        row[VcDebit] = held > Money() ? held.format(locale, 2) : QString();
        row[VcCredit] = held < Money() ? (-held).format(locale, 2) : QString();
        const bool known = chart_.count(account) > 0;
        Spread1->setForeColor(-1, r, QColor(Qt::red));
        Spread1->setCellToolTip(VcAccount, r,
                                english_ ? (known ? u"Line item not saved."_s
                                                  : u"Line item not saved: account "_s + account +
                                                        u" is not in the chart of accounts."_s)
                                         : (known ? u"Vientiä ei ole tallennettu."_s
                                                  : u"Vientiä ei ole tallennettu: tiliä "_s +
                                                        account + u" ei ole tilikartassa."_s));
    }
    for (int r : unstoredMarked_) {
        if (unstored.count(r)) continue;
        Spread1->setForeColor(-1, r, QColor());
        Spread1->setCellToolTip(VcAccount, r, QString());
    }
    unstoredMarked_ = unstored;
    return rows;
}

void Kirjaus::LaskeSummat() {
    // The totals and the difference are those of the journal: a row the
    // journal refused does not make the voucher look balanced.
    const VoucherSums s = bookkeeping::LaskeSummat(rowsAsStored());
    // The totals are written as the grid writes its amounts, digit groups
    // and all, so one sum reads alike in both places.
    const QLocale locale = core::userLocale();
    txtDebet->setText(s.debit.format(locale, 2, true));
    txtKredit->setText(s.credit.format(locale, 2, true));
    txtKirjausero->setText(s.difference.format(locale, 2, true));
    // Beside the journal's difference, the rows it does not hold, in the
    // words the check of the voucher names them with.
    const QList<int> unsaved = unwrittenRows();
    const QList<VoucherRow> rows = gridRows();
    Money amount;
    for (int r : unsaved) amount += rowAmount(rows.at(r - 1));
    lblTallentamatta->setText(unsavedRowsNote(unsaved, amount, english_));
}

bool Kirjaus::TarkistaTosite() {
    const VoucherCheck c = bookkeeping::TarkistaTosite(
        KirjausKanta, *names, {Text1[0]->text(), Text1[1]->text()}, gridRows());
    LaskeSummat();
    if (c.tositeNro >= 0) TositeNro = c.tositeNro;
    if (c.failedRow > 0) Spread1->setActiveCell(VcAccount, c.failedRow);
    return c.ok;
}

void Kirjaus::RefreshPaivakirjaTaulu() {
    // The journal is read by keyed statements as needed: what is re-read
    // here is the chart's names, which a write elsewhere may have changed.
    core::AvaaTietokanta(KirjausKanta);
    readChartNames();
}

void Kirjaus::UusiTosite() {
    LaskeSummat();
    // The voucher is saved whole before the next one: it is its rows on
    // screen that must balance, while the footer shows what the journal
    // holds of them so far.
    if (!bookkeeping::LaskeSummat(gridRows()).difference.isZero()) {
        if (const int row = tellUnbalanced(KirjausKanta, *names, gridRows()); row > 0)
            Spread1->setActiveCell(VcAccount, row);
        return;
    }
    if (!lukittu() && Spread1->isChanged()) {
        const QString status = KirjaaTosite();
        if (status == u"VIRHE"_s || status == u"PÄIVÄYSVIRHE"_s || status == u"PERUTTU"_s) return;
    }
    clearGrid();
    // The new voucher is typed from its first row: a cursor left on a row
    // of the voucher before would have the first key refused as a row typed
    // out of order.
    Spread1->setActiveCell(VcAccount, 1);
    for (QLineEdit* box : Text1) box->clear();
    RefreshPaivakirjaTaulu();
    showFirstVoucher();
    LaskeSummat();
    Panel3D3->setProperty("tag", u"Kirjaus"_s);
    NaytaVastatilinTiedot();
    if (tbPaivita->isChecked()) VaihdaNakyma(u"tosite"_s);
    MnuUnLock_Click();
    tbTallenna->setEnabled(false);
    // However the new voucher was reached (the button clicked while the date
    // box had the keys, the menu, a fresh window), its first row is typed
    // next: the keys go to the grid's first account cell.
    Spread1->setFocus();
}

void Kirjaus::PoistaTosite() {
    int removed = 0;
    Removal r = Removal::Nothing;
    try {
        r = bookkeeping::PoistaTosite(KirjausKanta, *names, TulosTili, dataRowsPresent(),
                                      Text1[1]->text(), &removed);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return;
    }
    if (r != Removal::Removed) return;
    clearGrid();
    LaskeSummat();
    UusiTosite();
}

// ---- lists and commands -------------------------------------------------------

void Kirjaus::List1_Pick(int line) {
    // Only a row that holds data takes a pick; the list stays as it is.
    const int row = Spread1->activeRow();
    if (row < 1 || row > Spread1->lastDataRow()) return;
    const QListWidgetItem* item = List1[0]->item(line);
    if (!item) return;
    const QString text = item->text();
    // The pick writes as typing does, so a protected voucher (or any cell
    // typing may not change) refuses it alike and nothing moves. The name
    // is written whatever the description held and whichever description
    // option is checked.
    const bool picked =
        Spread1->enterTexts(row, {{VcAccount, pickCode(text)}, {VcDescription, pickName(text)}});
    hideGridLists();
    if (!picked) return;
    Spread1->setChanged(true);
    tbTallenna->setEnabled(true);
    rowEdited(VcAccount, row);
}

void Kirjaus::ChangeDay(int days) {
    // A protected voucher keeps its date: the day keys type into the date
    // box as a person would, and its box takes no typing then.
    if (Text1[0]->isReadOnly()) return;
    const QDate d = core::parseDateText(Text1[0]->text().trimmed());
    if (!d.isValid()) return;
    const QDate moved = d.addDays(days);
    if (moved < period.first || moved > period.last) return;
    Text1[0]->setText(shortDate(moved));
    Text1_LostFocus(0);
}

void Kirjaus::Text1_LostFocus(int index) {
    if (index != 0 || Text1[0]->isReadOnly()) return;
    dateChanged_ = false;
    const QString typed = Text1[0]->text().trimmed();
    // Short entries ("1.12.", "011226") are completed by the rule of every
    // date box before the voucher's checks see them.
    if (!runtime::completeDateBox(Text1[0]).isValid()) {
        showJournalMessage(*names, u"Tositepäiväys "_s + typed + u" virheellinen"_s,
                           u"Entry date error."_s);
        keepRefusedDate();
        return;
    }
    const QString text = Text1[0]->text();
    if (!TarkistaTositePvm(text, period.alkuKuukausi, period.loppuKuukausi)) {
        keepRefusedDate();
        return;
    }
    const int last = Spread1->lastDataRow();
    if (!spreadDateAccepted(text)) {
        dateChanged_ = true;  // asked again when the box is next left
        return;
    }
    // The rows already in the journal take the new date at once, all in one
    // transaction: a later save of a single row counts the voucher as saved,
    // and rows left on the date before would never be written again.
    QList<int> stored;
    for (int r = 1; r <= last; ++r)
        if (const int id = Spread1->text(VcId, r).trimmed().toInt(); id > 0) stored << id;
    try {
        moveRowsToDate(KirjausKanta, *names, stored, core::parseDateText(text));
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        dateChanged_ = true;  // the rows keep their date; asked again on leaving
        return;
    }
    previousDate_ = text;
    for (int r = 1; r <= last; ++r) Spread1->setText(VcDate, r, text);
    if (last > 0) {
        Spread1->setChanged(true);
        tbTallenna->setEnabled(true);
    }
}

void Kirjaus::keepRefusedDate() {
    // The refused text stays in its box with the focus, to be corrected
    // there; it is checked again when the box is left or a row is saved, so
    // no row is booked on the date the box held before.
    dateChanged_ = true;
    runtime::keepForCorrection(Text1[0]);
}

int Kirjaus::EtsiTietue(int id) {
    const JournalNames& n = *names;
    platform::db::Recordset rs = KirjausKanta.openRecordset(
        u"SELECT [%1] FROM [%2] WHERE [%1] = ?"_s.arg(n.rowId, n.journal),
        platform::db::RecordsetType::Snapshot, {id});
    return rs.eof() ? 0 : id;
}

void Kirjaus::saveTemplate() {
    if (!english_) return;
    try {
        bookkeeping::saveTemplate(KirjausKanta, gridRows());
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

void Kirjaus::getTemplate() {
    if (!english_) return;
    if (dataRowsPresent()) {
        core::TranslMsgBox(u"Move to new entry before opening a recurring transaction."_s,
                           style::Information, u"Recurring transactions"_s);
        return;
    }
    runtime::HenkHaku picker(this);
    const QString picked =
        picker.Hae(u"transactionno"_s, u"transactionno"_s, u"name"_s, u"recurringnames"_s, 10, 30,
                   QString(), QString(), u"Recurring transactions"_s);
    if (!picked.isEmpty()) openTemplate(picked.toInt());
}

void Kirjaus::openTemplate(int transactionNo) {
    QList<VoucherRow> rows;
    try {
        rows = readTemplate(KirjausKanta, transactionNo);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return;
    }
    if (rows.isEmpty()) return;
    for (int i = 0; i < rows.size(); ++i) writeRow(i + 1, rows.at(i));
    Spread1->setChanged(true);
    tbTallenna->setEnabled(true);
    KirjaaTosite();
    LaskeSummat();
}

// ---- columns ------------------------------------------------------------------

void Kirjaus::toggleColumn(QAction* menu, int col, double width) {
    const bool show = Spread1->columnWidthChars(col) <= 0;
    Spread1->setColumnWidthChars(col, show ? width : 0);
    menu->setChecked(show);
}

void Kirjaus::restoreDefaultColumns() {
    for (int c = VcCostCentre; c <= VcCode; ++c) Spread1->setColumnWidthChars(c, OletusLeveydet[c]);
    MNaytaTositePv->setChecked(Spread1->columnWidthChars(VcDate) > 0);
    MNaytaKustP->setChecked(Spread1->columnWidthChars(VcCostCentre) > 0);
    MNaytaKustL->setChecked(Spread1->columnWidthChars(VcCostType) > 0);
    MNaytaProjekti->setChecked(Spread1->columnWidthChars(VcProject) > 0);
    MNaytaTilitys->setChecked(Spread1->columnWidthChars(VcCode) > 0);
}

// ---- closing --------------------------------------------------------------------

void Kirjaus::closeEvent(QCloseEvent* event) {
    // A number the cell refused keeps its edit: it is told again and the
    // close asks; Kyllä gives up the edit. Ending the edit let the window
    // close on it without a word. The rows written before it stay in the
    // journal, so the voucher's own check runs after the give-up too.
    using platform::grid::SpreadGrid;
    const SpreadGrid::RefusedEdit refused =
        Spread1->leaveRefusedEdit([this] { return reg::askCloseWithoutSaving(windowTitle()); });
    if (refused == SpreadGrid::RefusedEdit::Kept) {
        event->ignore();
        return;
    }
    if (Spread1->isEditing()) Spread1->setEditMode(false);
    if (!dispatch::LatausKeskeytetty && names && KirjausKanta.isOpen()) {
        const QString status = KirjaaTosite();
        if (status == u"PERUTTU"_s) {
            event->ignore();
            return;
        }
        if (status == u"VIRHE"_s) {
            const int answer =
                english_ ? core::TranslMsgBox(
                               u"Error in entry. If you close the window, the journal may be "
                               "unbalanced.\n\nClose anyway?"_s,
                               style::YesNo + style::Exclamation, windowTitle())
                         : platform::ui::MsgBox(
                               u"Tositteen tallennuksessa havaittiin virhe. Jos suljet "
                               "kirjausikkunan, niin päiväkirjaan voi jäädä kirjausero.\n\n"
                               "Suljetaanko kirjausikkuna virheestä huolimatta?"_s,
                               style::YesNo + style::Exclamation, windowTitle());
            if (answer != platform::ui::answer::Yes) {
                event->ignore();
                return;
            }
        }
    }
    if (!dispatch::LatausKeskeytetty && names) {
        const JournalNames& n = *names;
        try {
            core::TallennaIkkunanSijainti(n.section, this);
            if (!core::IkkunaTiedosto.isEmpty()) {
                core::TallennaAsetus(core::IkkunaTiedosto, n.section, u"CopyRowText"_s,
                                     MnuCopyText->isChecked() ? u"1"_s : u"0"_s);
                core::TallennaAsetus(core::IkkunaTiedosto, n.section, u"AllAccountsInList"_s,
                                     MnuShowAllAccounts->isChecked() ? u"1"_s : u"0"_s);
            }
            if (tag_ != u"Virhe"_s) Spread1->saveLayout(core::TyoPolku(n.layoutFile));
            // The closing window runs the balance check quietly, so that the
            // totals are right after every use of the window.
            if (KirjausKanta.isOpen()) Saldotarkistus(KirjausKanta, true);
        } catch (const platform::Error& e) {
            core::KasitteleVirhe(e);
        }
    }
    if (KirjausKanta.isOpen()) KirjausKanta.close();
    event->accept();
}

}  // namespace kx::bookkeeping
