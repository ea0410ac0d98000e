/*
 * Drives a window for entering payments on purchase invoices, one payment a grid row, and for
 * paging through stored vouchers, changing payments and deleting them. An edited cell is checked
 * in onEditEnded, and a row is stored by TallennaMaksu when the cursor leaves it for another row,
 * when the grid is about to be refilled, or on closing. The grid itself carries the state of a
 * row: locked means stored, unlocked with an ID means opened for change, unlocked without one
 * means new. invoice_ holds the invoice looked up last, last_ the latest payment that checks and
 * prefilled rows lean on, and checkFailed_ and refusedRow_ pass a refusal from one event to a
 * later one. Whatever replaces the grid's contents on a button press calls settleEnteredRow first,
 * since the clearing itself stores nothing.
 */
#include "purchases/MakskirOstot.h"

#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "core/text.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <QCloseEvent>
#include <cmath>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx::purchases {

using namespace Qt::StringLiterals;
using platform::Money;
using platform::grid::SpreadGrid;
namespace db = platform::db;
namespace ui = platform::ui;

namespace {

const QString kTitle = u"Maksujen kirjaus"_s;
const QString kSearchTitle = u"Maksutietojen haku"_s;
// The number of rows the grid starts with, and the number added beyond a voucher that does not
// fit.
constexpr int kSpareRows = 256;

// The handle may come back closed, so callers test isOpen() before using it. Each operation opens
// its own and lets it go at the end of its scope.
db::Database openDatabase() {
    db::Database database;
    core::AvaaTietokanta(database);
    return database;
}

// The text is also read back: onEditEnded parses the unpaid box to see whether the invoice is
// fully paid.
QString twoDecimals(Money amount) { return amount.format(core::userLocale(), 2, false); }

QToolButton* toolButton(QWidget* parent, const QString& picture, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setText(picture);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

QLabel* panel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

}  // namespace

MakskirOstot::MakskirOstot(QWidget* parent) : QWidget(parent) {
    setObjectName(u"MakskirOstot"_s);
    auto* root = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;  // Panel3D5
    SSCommand_Alkuun = toolButton(this, u"|◀"_s, u"Ensimmäinen"_s);
    SSCommand_Edellinen = toolButton(this, u"◀"_s, u"Edellinen"_s);
    SSCommand_Seuraava = toolButton(this, u"▶"_s, u"Seuraava"_s);
    SSCommand_Viimeinen = toolButton(this, u"▶|"_s, u"Viimeinen"_s);
    SSCommand_Etsi = toolButton(this, u"?"_s, u"Etsi tosite"_s);
    SSCommand_Uusi = toolButton(this, u"+"_s, u"Uusi tosite"_s);
    SSCommand_Muokkaa = toolButton(this, u"✎"_s, u"Muuta maksua"_s);
    SSCommand_Poista = toolButton(this, u"−"_s, u"Poista maksu"_s);
    for (QToolButton* b : {SSCommand_Alkuun, SSCommand_Edellinen, SSCommand_Seuraava,
                           SSCommand_Viimeinen, SSCommand_Etsi, SSCommand_Uusi, SSCommand_Muokkaa,
                           SSCommand_Poista})
        bar->addWidget(b);
    bar->addStretch();
    root->addLayout(bar);

    Spread1 = new SpreadGrid(this);
    Spread1->setColumnCount(kPayColumns);
    Spread1->setRowCount(kSpareRows);
    root->addWidget(Spread1, 1);

    auto* bottom = new QHBoxLayout;
    Frame3D1 = new QGroupBox(u"Laskun tiedot:"_s, this);
    auto* boxes = new QGridLayout(Frame3D1);
    const QString labels[7] = {u"Laskunumero:"_s, u"Päiväys:"_s, u"Asiakasnumero:"_s, u"Nimi:"_s,
                               u"Lasku e:"_s,     u"Maksamatta:"_s, QString()};
    // row, column, span
    const int place[7][3] = {{0, 0, 1}, {0, 1, 1}, {2, 0, 1}, {2, 1, 3}, {0, 2, 1}, {0, 3, 1}, {4, 0, 1}};
    // Each label sits at its place and its box one grid row below. Box 3 has {2, 1, 3}: the label
    // in row 2, column 1, the box in row 3 across columns 1 to 3. Box 6 has no label, so row 4
    // stays empty above it.
    for (int i = 0; i < 7; ++i) {
        Text1[i] = new QLineEdit(Frame3D1);
        Text1[i]->setReadOnly(true);
        // Boxes 4 and 5 hold amounts, the invoice total and what is unpaid.
        if (i == 4 || i == 5) Text1[i]->setAlignment(Qt::AlignRight);
        if (!labels[i].isEmpty()) boxes->addWidget(new QLabel(labels[i], Frame3D1), place[i][0], place[i][1]);
        boxes->addWidget(Text1[i], place[i][0] + 1, place[i][1], 1, place[i][2]);
    }
    bottom->addWidget(Frame3D1, 1);

    auto* right = new QVBoxLayout;
    Panel3D4 = panel(this);
    Panel3D4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Panel3D4->setMinimumWidth(120);
    Command1 = new QPushButton(u"Etsi tuplalaskut"_s, this);
    Command1->setToolTip(
        u"Etsi samalla laskunumerolla ja päiväyksellä kaksi kertaa tallennettuja maksamattomia laskuja."_s);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(Command1);
    totalRow->addWidget(Panel3D4);
    right->addLayout(totalRow);
    auto* SSPanel1 = new QGroupBox(u"Viimeisin tosite"_s, this);
    auto* lastRows = new QHBoxLayout(SSPanel1);
    for (int i : {0, 1, 2}) {
        Panel3D2[i] = panel(SSPanel1);
        lastRows->addWidget(Panel3D2[i]);
    }
    right->addWidget(SSPanel1);
    right->addStretch();
    bottom->addLayout(right);
    root->addLayout(bottom);
    Panel3D7 = panel(this);
    root->addWidget(Panel3D7);

    connect(SSCommand_Alkuun, &QToolButton::clicked, this, [this] { SSCommand_Alkuun_Click(); });
    connect(SSCommand_Edellinen, &QToolButton::clicked, this, [this] { SSCommand_Edellinen_Click(); });
    connect(SSCommand_Seuraava, &QToolButton::clicked, this, [this] { SSCommand_Seuraava_Click(); });
    connect(SSCommand_Viimeinen, &QToolButton::clicked, this, [this] { SSCommand_Viimeinen_Click(); });
    connect(SSCommand_Etsi, &QToolButton::clicked, this, [this] { SSCommand_Etsi_Click(); });
    connect(SSCommand_Uusi, &QToolButton::clicked, this, [this] { SSCommand_Uusi_Click(); });
    connect(SSCommand_Muokkaa, &QToolButton::clicked, this, [this] { SSCommand_Muokkaa_Click(); });
    connect(SSCommand_Poista, &QToolButton::clicked, this, [this] { SSCommand_Poista_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    auto& ev = Spread1->events();
    // Only the end of editing matters here; entering a cell needs no check.
    ev.editMode = [this](const platform::grid::EditModeEvent& e) {
        if (!e.entering) onEditEnded(e.col, e.row);
    };
    ev.leaveCell = [this](platform::grid::LeaveCellEvent& e) { onLeaveCell(e); };
    ev.keyDown = [this](platform::grid::KeyDownEvent& e) {
        // Keys of the numeric keypad carry an extra modifier, which would make the exact
        // comparisons below fail.
        const Qt::KeyboardModifiers mods = e.modifiers & ~Qt::KeypadModifier;
        if (mods == Qt::NoModifier && e.keyCode == Qt::Key_F3) {
            e.keyCode = 0;
            SSCommand_Etsi_Click();
        } else if (windowKey(e.keyCode, mods)) {
            e.keyCode = 0;
        }
    };
    // Has to follow the building of the controls, because findChildren sees only widgets that
    // already exist.
    watchKeys();
    resize(900, 520);
}

// The window sees the keys of its other controls before they do; the grid
// tells its own through its key event.
void MakskirOstot::watchKeys() {
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        if (w != Spread1 && !Spread1->isAncestorOf(w)) w->installEventFilter(this);
}

// Prepares the columns, reads the latest stored payment and leaves the window ready for a new
// voucher. The constructor does not call it. A database error is reported, and the window is still
// set up.
void MakskirOstot::Form_Load() {
    setWindowTitle(QString());
    // The grid's number characters from the locale; the window keeps no place.
    core::LueIkkunanSijainti(QString(), this);
    Spread1->setRowHeadingsVisible(false);
    const QString headers[kPayColumns] = {u"Nro"_s,    u"Laskunro"_s, u"Maksupv"_s, u"Tilinro"_s,
                                          u"Tosite"_s, u"Selite"_s,   u"Maksu e"_s, u"ID"_s};
    // Wide enough for a whole date and amount in the grid's own character unit.
    const int widths[kPayColumns] = {8, 11, 10, 7, 7, 14, 10, 0};
    const int lengths[kPayColumns] = {10, 16, 10, 8, 8, 16, 10, 0};
    // Grid columns count from 1 and the arrays from 0, hence c - 1; row 0 carries the headings.
    // The amount column is passed over for the text type because it becomes a number cell below.
    for (int c = 1; c <= kPayColumns; ++c) {
        Spread1->setText(c, 0, headers[c - 1]);
        Spread1->setColumnWidthChars(c, widths[c - 1]);
        if (c != kPayAmount) Spread1->setTextCell(c, -1, lengths[c - 1]);
    }
    // The ID stays in the grid though hidden: storing, changing and deleting a row all find its
    // stored payment through it.
    Spread1->setColumnVisible(kPayId, false);
    // Wide enough for any amount the check is to refuse with its own message.
    const Money limit = Money::fromUnits(1000000000);
    Spread1->setNumberCell(kPayAmount, -1, 2, -limit, limit);
    Spread1->setLockColors(QColor(240, 240, 240));
    setWindowTitle(kTitle);
    try {
        Panel3D7->setText(core::HaeYhtionNimi());
        db::Database database = openDatabase();
        if (database.isOpen()) last_ = lastStoredPayment(database);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    showLast();
    AloitaUusiTosite();
    // AloitaUusiTosite returns before it reaches the buttons when no row holds data, so they are
    // switched off here as well.
    setChangeButtons(false, true);
    tag_.clear();
}

void MakskirOstot::showLast() {
    Panel3D2[0]->setText(last_.date);
    Panel3D2[1]->setText(QString::number(last_.voucher));
    Panel3D2[2]->setText(last_.account);
}

// Copies a row into an array indexed by grid column, so indexes run from 1 to kPayColumns and the
// kPay constants fit both.
PaymentCells MakskirOstot::cells(int row) const {
    PaymentCells r;
    for (int c = 1; c <= kPayColumns; ++c) r[c] = Spread1->text(c, row);
    return r;
}

// Writes only the cells whose text differs; the others are not touched.
void MakskirOstot::setCells(int row, const PaymentCells& r) {
    for (int c = 1; c <= kPayColumns; ++c)
        if (Spread1->text(c, row) != r[c]) Spread1->setText(c, row, r[c]);
}

// Clears the boxes from the given index on: 0 empties them all, 1 leaves the invoice number
// standing.
void MakskirOstot::clearBoxes(int from) {
    for (int i = from; i < 7; ++i) Text1[i]->clear();
}

// The buttons act on the active row, so on should tell whether that row holds data. With tips
// false the tooltips stay as they were.
void MakskirOstot::setChangeButtons(bool on, bool tips) {
    SSCommand_Poista->setEnabled(on);
    SSCommand_Muokkaa->setEnabled(on);
    if (!tips) return;
    SSCommand_Poista->setToolTip(on ? u"Poista maksu"_s : QString());
    SSCommand_Muokkaa->setToolTip(on ? u"Muuta maksua"_s : QString());
}

// Looks up the invoice typed in the row and shows it. found turns false only when a lookup ran and
// gave nothing; an empty cell or a database that did not open returns early with found true, and
// leaves invoice_ and the boxes alone.
void MakskirOstot::HaeLasku(int row, bool& found) {
    found = true;
    const QString typed = Spread1->text(kPayInvoice, row).trimmed();
    if (typed.isEmpty()) return;
    db::Database database = openDatabase();
    if (!database.isOpen()) return;
    bool whole = false;
    const qint64 nro = typed.toLongLong(&whole);
    // Text that is not wholly a number, such as "12a", counts as an invoice not found instead of
    // being cut to 12.
    invoice_ = whole ? invoiceShown(database, nro) : std::nullopt;
    found = invoice_.has_value();
    // A payment opened for change is left out of its invoice's sums while
    // the row is being edited, as if it had not been paid.
    if (invoice_ && !Spread1->isLocked(kPayInvoice, row)) {
        const std::optional<StoredPayment> old = storedPayment(database, Spread1->text(kPayId, row));
        // With an invoice of 100 and a stored payment of 40 the unpaid sum is 60; opening that
        // payment shows 60 + 40 = 100. The numbers must match, because a row moved to another
        // invoice has taken nothing from that one's balance.
        if (old && old->invoice == nro) invoice_->unpaid += old->amount;
    }
    NaytaLaskunTiedot();
}

// Fills the boxes from invoice_, so HaeLasku must have set it first. Without an invoice box 0 is
// left alone, and the caller decides whether to clear it.
void MakskirOstot::NaytaLaskunTiedot() {
    if (!invoice_) {
        clearBoxes(1);
        return;
    }
    Text1[0]->setText(invoice_->laskunro);
    Text1[1]->setText(invoice_->paivays);
    Text1[2]->setText(invoice_->supplier);
    Text1[3]->setText(invoice_->name);
    Text1[4]->setText(twoDecimals(invoice_->total));
    Text1[5]->setText(twoDecimals(invoice_->unpaid));
    Text1[6]->clear();
}

// Shows the invoice of a row the cursor comes to. The empty cell is handled before HaeLasku, which
// reports found for it and would leave the previous row's invoice on show.
void MakskirOstot::NaytaRivinLasku(int row) {
    if (Spread1->text(kPayInvoice, row).trimmed().isEmpty()) {
        clearBoxes(0);
        return;
    }
    bool found = true;
    HaeLasku(row, found);
    if (!found) clearBoxes(0);
}

// The lock does more than stop typing: TallennaMaksu and settleEnteredRow take a locked row as
// stored and pass it by, so lock a row only once its payment is in the database.
void MakskirOstot::LukitseRivi(int row) { Spread1->setBlockLocked({1, row, kPayColumns, row}, true); }

// Adds up the amounts shown in the grid, not the stored ones, so a row still being entered counts
// too.
void MakskirOstot::LaskeTositteenSumma() {
    Money total;
    for (int r = 1; r <= Spread1->lastDataRow(); ++r)
        total += core::TekstiRahaksi(Spread1->text(kPayAmount, r));
    Panel3D4->setText(twoDecimals(total));
}

// Empties the grid for a new voucher without storing or asking. With no data rows it does nothing
// at all, not even to the buttons.
void MakskirOstot::AloitaUusiTosite() {
    const int lastRow = Spread1->lastDataRow();
    if (lastRow == 0) return;
    Spread1->setBlockLocked({1, 1, kPayColumns, lastRow}, false);
    Spread1->clearBlock({1, 1, kPayColumns, lastRow});
    Spread1->setActiveCell(1, 1);
    Panel3D4->clear();
    setChangeButtons(false, true);
}

void MakskirOstot::onEditEnded(int col, int row) {
    // Editing the refused row lifts the mark, so closing the window will try to store it again.
    if (row == refusedRow_) refusedRow_ = 0;
    db::Database database = openDatabase();
    if (!database.isOpen()) return;
    QString text = Spread1->text(col, row);
    const QString before = text;
    // The check may rewrite text, for which it is compared with before further down. On refusal
    // the cell keeps what was typed, and onLeaveCell reads the flag to hold the cursor there.
    if (!TarkistaSolu(database, col, text, row, Spread1->lastDataRow(), last_)) {
        checkFailed_ = true;
        return;
    }
    // A cell typed over until it passes no longer holds the cursor: storing
    // the row checks every cell again anyway.
    checkFailed_ = false;
    if (text != before) Spread1->setText(col, row, text);
    if (col != kPayInvoice) return;
    bool found = true;
    HaeLasku(row, found);
    if (!found || !invoice_) return;
    // Relies on HaeLasku having just filled box 5. The default answer is No, and anything but Yes
    // is treated as a failed check, so the cursor stays on the invoice number.
    if (core::TekstiRahaksi(Text1[5]->text()).isZero() &&
        ui::MsgBox(u"Lasku "_s + text +
                       u" on kokonaan maksettu!  Kirjataanko maksu tällä laskunumerolla?"_s,
                   ui::style::YesNo | ui::style::DefaultButton2, kTitle) != ui::answer::Yes) {
        checkFailed_ = true;
        return;
    }
    // Read again from the grid so that the corrected text is included. The first row has no row
    // above it, so fillPaymentRow gets a null pointer there.
    PaymentCells r = cells(row);
    const PaymentCells above = row > 1 ? cells(row - 1) : PaymentCells{};
    fillPaymentRow(r, row, row > 1 ? &above : nullptr, *invoice_, last_, QDate::currentDate());
    setCells(row, r);
}

// Stores one row and returns 0 when it is stored or there was nothing to store, otherwise the
// column where the cursor should go. A row past the data or a locked one gives 0. A database that
// fails or does not open gives the invoice column, so callers treat it like a refused cell.
int MakskirOstot::TallennaMaksu(int row) {
    if (row > Spread1->lastDataRow() || Spread1->isLocked(kPayInvoice, row)) return 0;
    PaymentCells r = cells(row);
    // The payment it was opened from, when it is a changed row.
    std::optional<qint64> replaces;
    if (!r[kPayId].trimmed().isEmpty())
        replaces = static_cast<qint64>(core::leadingNumber(r[kPayId]));
    StoreOutcome outcome;
    try {
        db::Database database = openDatabase();
        if (!database.isOpen()) return kPayInvoice;
        // Qualified with the namespace because inside the class the member of the same name hides
        // the free function.
        outcome = purchases::TallennaMaksu(database, r, row, Spread1->lastDataRow(), last_, replaces);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return kPayInvoice;
    }
    if (outcome.failingColumn > 0) return outcome.failingColumn;
    // Reached only after a successful store: r goes back to the grid as the call left it, and then
    // the row is locked. A refused row returns above, still unlocked and with its cells as typed.
    setCells(row, r);
    LukitseRivi(row);
    showLast();
    LaskeTositteenSumma();
    return 0;
}

// Decides whether the cursor may move. The order matters: a failed cell check holds it even within
// the row, a move within the row needs nothing more, and only a change of row stores the payment.
void MakskirOstot::onLeaveCell(platform::grid::LeaveCellEvent& e) {
    if (Spread1->isEditing()) return;
    // A refused cell keeps the cursor also within its row: Tab from a
    // refused date went on to the account, the next typing landed there and
    // the payment was stored with it.
    if (checkFailed_) {
        e.cancel = true;
        // The flag holds the cursor once. A second attempt to leave gets through here, and storing
        // the row then checks its cells.
        checkFailed_ = false;
        return;
    }
    if (e.newRow == e.row) return;
    if (e.newRow > 0) {
        const int failing = TallennaMaksu(e.row);
        if (failing > 0) {
            e.cancel = true;
            // Remembered for closeEvent, which then asks at once instead of storing the refused
            // row again.
            refusedRow_ = e.row;
            Spread1->setActiveCell(failing, e.row);
            return;
        }
    }
    // With -1 there is no row to show an invoice for, so the boxes and buttons stay as they are.
    if (e.newRow == -1) return;
    int target = e.newRow;
    const int lastRow = Spread1->lastDataRow();
    // New rows may start only in column 1 right below the data. With 5 data rows, a move to row 9,
    // or to row 6 in column 4, lands in row 6, column 1, while row 6, column 1 is let through.
    // lastRow is read after the store above, which may have changed the grid.
    if (target > lastRow + 1 || (target > lastRow && e.newCol != 1)) {
        target = lastRow + 1;
        e.cancel = true;
        Spread1->setActiveCell(1, target);
    }
    NaytaRivinLasku(target);
    // With 5 data rows the buttons are on in row 5 and off in row 6, the empty entry row.
    setChangeButtons(target <= lastRow, true);
}

// Replaces the grid's contents with a stored voucher, every row locked, and puts the cursor on the
// empty row below for adding a payment. Rows not stored before the call are lost. After a database
// error the voucher shows as empty.
void MakskirOstot::NaytaTosite(qint64 voucher) {
    Spread1->setRedraw(false);
    const int lastRow = Spread1->lastDataRow();
    if (lastRow > 0) {
        Spread1->setBlockLocked({1, 1, kPayColumns, lastRow}, false);
        Spread1->clearBlock({1, 1, kPayColumns, lastRow});
    }
    Money total;
    std::vector<PaymentCells> rows;
    try {
        db::Database database = openDatabase();
        if (database.isOpen()) rows = voucherRows(database, voucher, &total);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    const int count = static_cast<int>(rows.size());
    // One row more than the payments is needed for entry. A voucher of 256 payments in a grid of
    // 256 rows needs 257, so the grid grows to 512.
    if (count + 1 > Spread1->rowCount()) Spread1->setRowCount(count + kSpareRows);
    for (int i = 0; i < count; ++i) {
        setCells(i + 1, rows[i]);
        LukitseRivi(i + 1);
    }
    Panel3D4->setText(twoDecimals(total));
    Spread1->setTopRow(1);
    Spread1->setActiveCell(1, count + 1);
    Spread1->setBlockLocked({1, count + 1, kPayColumns, count + 1}, false);
    setChangeButtons(false, true);
    // Pairs with the call at the top; a return added in between would leave the grid not
    // repainting.
    Spread1->setRedraw(true);
}

// A payment opened for change and left as it was: dropping the row loses
// nothing, the stored payment stays.
bool MakskirOstot::unchangedStoredRow(int row) const {
    const QString id = Spread1->text(kPayId, row).trimmed();
    if (id.isEmpty()) return false;
    try {
        db::Database database = openDatabase();
        if (!database.isOpen()) return false;
        const std::optional<PaymentCells> stored = storedPaymentRow(database, id);
        if (!stored) return false;
        const PaymentCells shown = cells(row);
        // The column headed Nro is not compared, and the ID was already used to find the payment.
        // Blanks around a value do not count as a change.
        for (int c : {kPayInvoice, kPayDate, kPayAccount, kPayVoucher, kPayText, kPayAmount})
            if ((*stored)[c].trimmed() != shown[c].trimmed()) return false;
        return true;
    } catch (const platform::Error&) {
        // When the stored payment cannot be read, the row counts as changed, so it goes on to be
        // stored or asked about and is not dropped silently.
        return false;
    }
}

// Clears the way for replacing the grid's contents: each unlocked row with something typed is
// stored, unless it equals its stored payment. If a row is refused, Yes gives that row up and goes
// on to the next. Any other answer puts the cursor on the failing cell and returns false, and the
// caller must then leave the grid alone.
bool MakskirOstot::settleEnteredRow() {
    if (Spread1->isEditing()) Spread1->setEditMode(false);
    // Reset after editing has ended, since that may have set it; TallennaMaksu checks the cells
    // anew.
    checkFailed_ = false;
    for (int row = 1; row <= Spread1->lastDataRow(); ++row) {
        if (Spread1->isLocked(kPayInvoice, row)) continue;
        bool typed = false;
        // Stops before the ID, which the user does not type; this counts on the ID being the last
        // column.
        for (int c = 1; c < kPayId && !typed; ++c) typed = !Spread1->text(c, row).trimmed().isEmpty();
        if (!typed || unchangedStoredRow(row)) continue;
        const int failing = TallennaMaksu(row);
        if (failing == 0) continue;
        if (ui::MsgBox(u"Maksun kirjaus kesken.  Jatketaanko tallentamatta maksurivin tietoja?"_s,
                       ui::style::YesNo | ui::style::Information | ui::style::DefaultButton2,
                       kTitle) == ui::answer::Yes)
            continue;
        Spread1->setActiveCell(failing, row);
        Spread1->setFocus();
        return false;
    }
    return true;
}

// Like the other paging buttons, settles the entered rows before it looks for a voucher, so that
// one just stored is among those searched. With no voucher stored the grid stays as it is.
void MakskirOstot::SSCommand_Alkuun_Click() {
    if (!settleEnteredRow()) return;
    db::Database database = openDatabase();
    if (!database.isOpen()) return;
    if (const auto v = firstVoucher(database)) NaytaTosite(*v);
}

void MakskirOstot::SSCommand_Viimeinen_Click() {
    if (!settleEnteredRow()) return;
    db::Database database = openDatabase();
    if (!database.isOpen()) return;
    if (const auto v = finalVoucher(database)) NaytaTosite(*v);
}

void MakskirOstot::SSCommand_Edellinen_Click() {
    if (!settleEnteredRow()) return;
    db::Database database = openDatabase();
    if (!database.isOpen() || !firstVoucher(database)) return;
    // The current position is not kept in a member: it is the voucher number shown in row 1.
    if (const auto v = previousVoucher(database, Spread1->text(kPayVoucher, 1).trimmed()))
        NaytaTosite(*v);
}

void MakskirOstot::SSCommand_Seuraava_Click() {
    if (!settleEnteredRow()) return;
    db::Database database = openDatabase();
    if (!database.isOpen() || !firstVoucher(database)) return;
    if (const auto v = nextVoucher(database, Spread1->text(kPayVoucher, 1).trimmed())) {
        NaytaTosite(*v);
        return;
    }
    // Going forward from the last voucher opens an empty one for entry.
    AloitaUusiTosite();
    Spread1->setFocus();
}

// A dismissed or empty prompt only returns the focus to the grid. The number is rounded, so a
// leading number of 12.6 searches for 13, while the message repeats the text as typed.
void MakskirOstot::SSCommand_Etsi_Click() {
    if (!settleEnteredRow()) return;
    const std::optional<QString> answer = ui::InputBox(u"Tositenumero"_s, u"Tositteen haku."_s, QString());
    if (answer && !answer->isEmpty()) {
        const auto n = static_cast<qint64>(std::llround(core::leadingNumber(*answer)));
        db::Database database = openDatabase();
        if (database.isOpen()) {
            if (voucherRows(database, n).empty())
                ui::MsgBox(u"Tositetta "_s + *answer + u" ei löydy!"_s, ui::style::Information,
                           kSearchTitle);
            else
                NaytaTosite(n);
        }
    }
    Spread1->setFocus();
}

void MakskirOstot::SSCommand_Uusi_Click() {
    if (!settleEnteredRow()) return;
    AloitaUusiTosite();
    Spread1->setFocus();
}

// Opens the active row for editing by unlocking it. The ID stays in its hidden column, and
// TallennaMaksu later passes it on as the payment to replace.
void MakskirOstot::AvaaMaksuMuutettavaksi() {
    const int row = Spread1->activeRow();
    const QString id = Spread1->text(kPayId, row);
    db::Database database = openDatabase();
    if (!database.isOpen()) return;
    // The stored payment stays as it is until the row is stored again, which
    // replaces it; a change that is dropped leaves it as it was.
    if (!storedPayment(database, id)) {
        ui::MsgBox(u"Maksua (Nro = "_s + id + u") ei löydy!  Maksua ei voi poistaa"_s,
                   ui::style::Information, kSearchTitle);
        return;
    }
    Spread1->setBlockLocked({1, row, kPayColumns, row}, false);
    // Must follow the unlocking: HaeLasku adds the payment back to the unpaid sum only for an
    // unlocked row.
    NaytaRivinLasku(row);
}

void MakskirOstot::SSCommand_Muokkaa_Click() {
    AvaaMaksuMuutettavaksi();
    SSCommand_Poista->setEnabled(Spread1->activeRow() <= Spread1->lastDataRow());
    SSCommand_Muokkaa->setEnabled(false);
    Spread1->setFocus();
}

// Deletes the active row after a question whose default is No. If deleting the stored payment
// raises an error, the row stays in the grid.
void MakskirOstot::SSCommand_Poista_Click() {
    const int row = Spread1->activeRow();
    if (ui::MsgBox(u"Tämä toiminta poistaa maksutiedon.\nLaskunumero "_s +
                       Spread1->text(kPayInvoice, row) + u"\nMaksu "_s +
                       Spread1->text(kPayAmount, row) + u" e\n\nJatketaanko?"_s,
                   ui::style::YesNo | ui::style::Information | ui::style::DefaultButton2,
                   u"Maksun poisto"_s) != ui::answer::Yes)
        return;
    // A stored payment, or one opened for change, is deleted with its
    // invoice recomputed; a row never stored only leaves the grid.
    const QString id = Spread1->text(kPayId, row).trimmed();
    if (!id.isEmpty()) {
        try {
            db::Database database = openDatabase();
            if (database.isOpen()) PoistaMaksu(database, id);
        } catch (const platform::Error& e) {
            core::KasitteleVirhe(e);
            return;
        }
    }
    Spread1->setBlockLocked({1, row, kPayColumns, row}, false);
    Spread1->deleteRow(row);
    // The following row has moved up to this number. Deleting row 2 of 3 leaves the cursor on the
    // former row 3 with the buttons on; deleting row 3 leaves it on an empty row with them off.
    Spread1->setActiveCell(1, row);
    NaytaRivinLasku(row);
    setChangeButtons(row <= Spread1->lastDataRow(), false);
    Spread1->setFocus();
}

// Only shows a notice and leaves the grid alone, so the entered rows need no settling first.
void MakskirOstot::Command1_Click() {
    try {
        db::Database database = openDatabase();
        if (database.isOpen()) ui::MsgBox(paymentEntryDuplicateNotice(database), ui::style::Information);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

// Returns true when the key was used. Both callers, the grid's key event and eventFilter, strip
// the keypad modifier first. Control must be the only modifier, so Ctrl+Shift+PageUp is passed on.
bool MakskirOstot::windowKey(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers != Qt::ControlModifier) return false;
    if (key == Qt::Key_PageUp) {
        SSCommand_Edellinen_Click();
        return true;
    }
    if (key == Qt::Key_PageDown) {
        SSCommand_Seuraava_Click();
        return true;
    }
    return false;
}

bool MakskirOstot::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning true ends the key's handling here, so the control that has the focus does not
        // act on it as well.
        if (windowKey(key->key(), key->modifiers() & ~Qt::KeypadModifier)) return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Each time the window becomes active, also after a dialog that took the activation, the invoice
// boxes are emptied. They fill again at the next invoice lookup or change of row.
void MakskirOstot::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        clearBoxes(0);
        Spread1->setFocus();
    }
    QWidget::changeEvent(event);
}

void MakskirOstot::closeEvent(QCloseEvent* event) {
    // The heading row of a window with nothing entered is no payment row. A
    // row typed to its end is stored as leaving it would store it; only a
    // row its checks refuse is asked about.
    const int row = Spread1->activeRow();
    if (row >= 1 && row <= Spread1->lastDataRow() &&
        !Spread1->isLocked(Spread1->activeColumn(), row)) {
        // Ending the edit first lets onEditEnded bring checkFailed_ and refusedRow_ up to date
        // before they are read below.
        if (Spread1->isEditing()) Spread1->setEditMode(false);
        // Three cases: a cell or row already refused counts as failing at the cursor, which
        // onLeaveCell has kept on the failing cell; an unchanged stored payment gives 0 and closes
        // without a question; anything else is stored now, with 0 meaning success.
        const int failing = checkFailed_ || refusedRow_ == row ? Spread1->activeColumn()
                            : unchangedStoredRow(row)          ? 0
                                                               : TallennaMaksu(row);
        checkFailed_ = false;
        if (failing != 0 &&
            ui::MsgBox(u"Maksun kirjaus kesken.  Suljetaanko tallentamatta maksurivin tietoja."_s,
                       ui::style::YesNo | ui::style::Information | ui::style::DefaultButton2,
                       kTitle) != ui::answer::Yes) {
            // Without a Yes the window stays open with the cursor on the failing cell; ignoring
            // the event is what stops the closing.
            Spread1->setActiveCell(failing, row);
            Spread1->setFocus();
            event->ignore();
            return;
        }
    }
    event->accept();
}

}  // namespace kx::purchases
