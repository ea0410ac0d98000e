/*
 * Drives the payment entry window: a grid where payments are typed row by row, stored as each row
 * is left, and browsed by voucher number. Ending a cell edit runs the checks that fill in the row,
 * leaving the row stores it, and a stored row is locked with its payment ID in column 0. The lock
 * is what the other steps go by to tell a stored payment from one still being entered. A few marks
 * held as row numbers (offeredAmount_, restoredRow_, refusedRow_) remember what the close must ask
 * about, so code that removes or replaces rows has to keep them in step. Actions that replace the
 * grid's contents first settle or refuse the row in progress.
 */
#include "invoicing/payments/payments_window.h"

#include "core/context.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "core/text.h"
#include "core/translation.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/frame_press.h"
#include "platform/ui/prompt.h"
#include "runtime/controls.h"
#include "runtime/window_translation.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx::invoicing {

namespace db = kx::platform::db;
namespace style = kx::platform::ui::style;
namespace answer = kx::platform::ui::answer;
using kx::platform::Value;
using kx::platform::grid::SpreadGrid;

namespace {

// The columns are invoice number, date, account, voucher, description and amount, numbered from 1.
// Column 0 is outside this count and holds the payment ID of a stored row, so loops over 1 to
// kColumns leave the ID alone.
constexpr int kColumns = 6;

db::Database openDatabase() {
    db::Database database;
    core::AvaaTietokanta(database);
    return database;
}

// One voucher number of the payments by a bound condition, or nullopt.
std::optional<std::int64_t> voucherWhere(const MaksuSkeema& s, const QString& aggregate,
                                         const QString& condition, const QList<Value>& params) {
    db::Database database = openDatabase();
    if (!database.isOpen()) return std::nullopt;
    // The aggregate and the condition go into the SQL text, while the numbers compared with are
    // bound through params.
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT %1(%2) FROM %3%4")
            .arg(aggregate, q(s.tosite), q(s.maksut),
                 condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition),
        db::RecordsetType::Snapshot, params);
    // MIN or MAX over no rows still returns one row, holding null, so it is the null test that
    // detects "no such voucher".
    if (rs.eof() || rs.value(0).isNull()) return std::nullopt;
    return rs.value(0).toInt();
}

// A failed read gives an empty name instead of an error, because the name only decorates the
// bottom panel and must not stop the window from opening.
QString companyName(const MaksuSkeema& s) {
    try {
        db::Database database = openDatabase();
        db::Recordset rs = database.openRecordset(
            QStringLiteral("SELECT %1 FROM %2").arg(q(s.yhtioNimi), q(s.yhtio)),
            db::RecordsetType::Snapshot);
        return rs.eof() ? QString() : core::KentanArvo(rs, 0, 10).toText();
    } catch (const platform::Error&) {
        return {};
    }
}

QToolButton* toolButton(QWidget* parent, const QString& text, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

}  // namespace

bool rentVariant() { return core::OhjelmaKoodi == QStringLiteral("VUOKR"); }

MaksunKirjausIkkuna::MaksunKirjausIkkuna(const MaksuSkeema& s, QWidget* parent)
    : QWidget(parent), s_(s) {
    const bool en = s_.englanti;
    // The housing allowance box belongs to the Finnish schema only, so the English window leaves
    // vuokra_ false whatever the program kind.
    vuokra_ = !en && rentVariant();
    auto* root = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    SSCommand_Uusi = toolButton(this, QStringLiteral("+"),
                                en ? QStringLiteral("Add new") : QStringLiteral("Uusi tosite"));
    SSCommand_Poista =
        toolButton(this, QStringLiteral("−"),
                   en ? QStringLiteral("Delete payment") : QStringLiteral("Poista maksu"));
    SSCommand_Alkuun = toolButton(this, QStringLiteral("|◀"),
                                  en ? QStringLiteral("First") : QStringLiteral("Ensimmäinen"));
    SSCommand_Edellinen = toolButton(this, QStringLiteral("◀"),
                                     en ? QStringLiteral("Previous") : QStringLiteral("Edellinen"));
    SSCommand_Seuraava = toolButton(this, QStringLiteral("▶"),
                                    en ? QStringLiteral("Next") : QStringLiteral("Seuraava"));
    SSCommand_Viimeinen = toolButton(this, QStringLiteral("▶|"),
                                     en ? QStringLiteral("Last") : QStringLiteral("Viimeinen"));
    SSCommand_Etsi = toolButton(this, QStringLiteral("?"),
                                en ? QStringLiteral("Find") : QStringLiteral("Hae seuraava (F3)"));
    if (en) {
        for (QToolButton* b :
             {SSCommand_Uusi, SSCommand_Etsi, SSCommand_Alkuun, SSCommand_Edellinen,
              SSCommand_Seuraava, SSCommand_Viimeinen, SSCommand_Poista})
            tools->addWidget(b);
    } else {
        for (QToolButton* b : {SSCommand_Uusi, SSCommand_Poista, SSCommand_Alkuun,
                               SSCommand_Edellinen, SSCommand_Seuraava, SSCommand_Viimeinen})
            tools->addWidget(b);
        tools->addWidget(new QLabel(QStringLiteral("Hae laskunumerolla:"), this));
        // Created only in the Finnish window. SSCommand_Etsi_Click reads it only when englanti is
        // false and asks with an input box otherwise; new code that touches it needs the same
        // test.
        txtHae = new QLineEdit(this);
        txtHae->setMaximumWidth(120);
        tools->addWidget(txtHae);
        tools->addWidget(SSCommand_Etsi);
        connect(txtHae, &QLineEdit::returnPressed, this, [this] { SSCommand_Etsi_Click(); });
    }
    tools->addStretch();
    root->addLayout(tools);

    Spread1 = new SpreadGrid(this);
    Spread1->setColumnCount(kColumns);
    Spread1->setRowCount(256);
    // Lets eventFilter see the grid's keys before the grid does, which the Ctrl+Page Up and
    // Ctrl+Page Down voucher browsing depends on.
    Spread1->installEventFilter(this);
    root->addWidget(Spread1, 1);

    auto* bottom = new QHBoxLayout;
    auto* frame =
        new QGroupBox(en ? QStringLiteral("Invoice") : QStringLiteral("Laskun tiedot:"), this);
    auto* boxes = new QGridLayout(frame);
    const QStringList labels =
        en ? QStringList{"Invoice no", "Date", "Customer id", "Name", "Total", "Unpaid", ""}
           : QStringList{"Laskunumero:",
                         "Päiväys:",
                         "Asiakasnumero:",
                         "Nimi:",
                         "Lasku e:",
                         "Maksamatta:",
                         vuokra_ ? "Asumistuki:" : ""};
    // Each entry is a row, a column and a column span. A row takes two layout rows, the label
    // above its box: the name box, {1, 2, 5}, has its label in layout row 2 and the box in row 3,
    // from column 2 over five columns.
    const int place[7][3] = {{0, 0, 1}, {0, 2, 1}, {1, 0, 1}, {1, 2, 5},
                             {0, 4, 1}, {0, 6, 1}, {2, 0, 1}};
    for (int i = 0; i < 7; ++i) {
        Text1[i] = new QLineEdit(frame);
        Text1[i]->setReadOnly(true);
        if (i == 4 || i == 5) Text1[i]->setAlignment(Qt::AlignRight);
        boxes->addWidget(new QLabel(labels[i], frame), place[i][0] * 2, place[i][1]);
        boxes->addWidget(Text1[i], place[i][0] * 2 + 1, place[i][1], 1, place[i][2]);
    }
    // The seventh box is the rent variant's: the tenant's housing allowance,
    // which the payer is told beside the invoice (a label with an empty box
    // under it told nothing). Elsewhere it stays hidden.
    Text1[6]->setAlignment(Qt::AlignRight);
    Text1[6]->setVisible(vuokra_);
    bottom->addWidget(frame, 1);
    auto* right = new QVBoxLayout;
    Panel3D4 = new QLabel(this);
    Panel3D4->setFrameShape(QFrame::Panel);
    Panel3D4->setFrameShadow(QFrame::Sunken);
    Panel3D4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Panel3D4->setMinimumWidth(120);
    right->addWidget(Panel3D4);
    auto* latest = new QGroupBox(
        en ? QStringLiteral("Latest receipt") : QStringLiteral("Viimeisin tosite"), this);
    auto* latestRows = new QVBoxLayout(latest);
    // The panels are stacked as date, account, voucher, while their indexes run date, voucher,
    // account, as showLatest fills them.
    for (int i : {0, 2, 1}) {
        Panel3D2[i] = new QLabel(latest);
        Panel3D2[i]->setFrameShape(QFrame::Panel);
        Panel3D2[i]->setFrameShadow(QFrame::Sunken);
        latestRows->addWidget(Panel3D2[i]);
    }
    right->addWidget(latest);
    bottom->addLayout(right);
    root->addLayout(bottom);
    Panel3D7 = new QLabel(this);
    Panel3D7->setFrameShape(QFrame::Panel);
    Panel3D7->setFrameShadow(QFrame::Sunken);
    root->addWidget(Panel3D7);

    connect(SSCommand_Uusi, &QToolButton::clicked, this, [this] { SSCommand_Uusi_Click(); });
    connect(SSCommand_Poista, &QToolButton::clicked, this, [this] { SSCommand_Poista_Click(); });
    connect(SSCommand_Alkuun, &QToolButton::clicked, this, [this] { SSCommand_Alkuun_Click(); });
    connect(SSCommand_Edellinen, &QToolButton::clicked, this,
            [this] { SSCommand_Edellinen_Click(); });
    connect(SSCommand_Seuraava, &QToolButton::clicked, this,
            [this] { SSCommand_Seuraava_Click(); });
    connect(SSCommand_Viimeinen, &QToolButton::clicked, this,
            [this] { SSCommand_Viimeinen_Click(); });
    connect(SSCommand_Etsi, &QToolButton::clicked, this, [this] { SSCommand_Etsi_Click(); });

    auto& ev = Spread1->events();
    // onEditEnded gets two flags: the fourth argument is true for an edit given up or refused, the
    // last only for one given up. A refused amount must not count as accepted, yet the rest of the
    // handling still runs for it.
    ev.editMode = [this](const platform::grid::EditModeEvent& e) {
        if (!e.entering) onEditEnded(e.col, e.row, e.changeMade, e.givenUp || e.refused, e.givenUp);
    };
    ev.leaveCell = [this](platform::grid::LeaveCellEvent& e) { onLeaveCell(e); };
    ev.cellChanged = [this](int col, int) {
        if (col == 6) LaskeMaksutYhteensa();
    };
    // A key is marked as used by setting keyCode to 0. Esc is marked only when it really removed
    // an entered row; during an edit it stays with the cell editor.
    ev.keyDown = [this](platform::grid::KeyDownEvent& e) {
        if (e.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
        if (e.keyCode == Qt::Key_Escape) {
            if (!Spread1->isEditing() && giveUpEnteredRow()) e.keyCode = 0;
        } else if (e.keyCode == Qt::Key_F2) {
            muutaSolua();
            e.keyCode = 0;
        } else if (e.keyCode == Qt::Key_F3) {
            EtsiMaksutosite();
            e.keyCode = 0;
        }
    };
}

// Prepares columns, texts and the latest receipt, and ends with an empty grid. The column types
// are set before rows can be typed, as they limit what a cell takes.
void MaksunKirjausIkkuna::Form_Load() {
    const bool en = s_.englanti;
    core::LueIkkunanSijainti(placementSection(), this);
    setWindowTitle(en ? QStringLiteral("Payment entry") : QStringLiteral("Maksujen kirjaus"));
    const QStringList headers =
        en ? QStringList{"Invoice no", "Date", "Account", "Voucher", "Description", "Payment"}
           : QStringList{"Laskunro", "Maksupv", "Tilinro", "Tosite", "Selite", "Maksu e"};
    const int widths[kColumns] = {10, 10, 8, 8, 17, 10};
    const int lengths[kColumns] = {8, 10, 8, 8, en ? 17 : 24, 10};
    for (int c = 1; c <= kColumns; ++c) {
        Spread1->setText(c, 0, headers[c - 1]);
        Spread1->setColumnWidthChars(c, widths[c - 1]);
        if (c < 6) Spread1->setTextCell(c, -1, lengths[c - 1]);
    }
    // The range is the same on both sides of zero, so a refund can be entered as a negative
    // amount.
    const platform::Money limit = platform::Money::fromUnits(1000000000);
    Spread1->setNumberCell(6, -1, 2, -limit, limit);
    Spread1->setRowHeadingsVisible(false);
    Spread1->setLockColors(QColor(240, 240, 240));
    if (en && core::englishEdition()) {
        SSCommand_Poista->setToolTip(core::TranslText(QStringLiteral("Delete payment")));
        runtime::setTag(SSCommand_Poista, QStringLiteral("Delete payment"));
        runtime::TranslForm(this);
    }
    Panel3D7->setText(companyName(s_) + (en ? QStringLiteral("  ") : QString()));
    // A failure here is reported and the window still opens, with the latest receipt panels
    // unfilled.
    try {
        db::Database database = openDatabase();
        showLatest(LueViimeisinTosite(database, s_));
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    TyhjennaMaksurivit();
    tag_.clear();
}

QString MaksunKirjausIkkuna::placementSection() const {
    return s_.englanti ? QStringLiteral("[Payment entry]") : QStringLiteral("[Makskir1]");
}

void MaksunKirjausIkkuna::showLatest(const ViimeisinTosite& latest) {
    latest_ = latest;
    Panel3D2[0]->setText(latest.paiva);
    Panel3D2[1]->setText(latest.tosite);
    Panel3D2[2]->setText(latest.tili);
}

// The second button, No, is the default, so pressing Enter without reading does not agree;
// whatever is not a Yes counts as a no.
bool MaksunKirjausIkkuna::askYes(const QString& finnish, const QString& english) {
    return ilmoita(s_, s_.englanti ? english : finnish,
                   style::YesNo + style::Information + style::DefaultButton2) == answer::Yes;
}

bool MaksunKirjausIkkuna::askCloseUnsaved() {
    return askYes(QStringLiteral("Maksun kirjaus kesken.  Suljetaanko tallentamatta maksurivin "
                                 "tietoja."),
                  QStringLiteral("Payment entry row is incomplete. Do you want to close without "
                                 "saving the data?"));
}

void MaksunKirjausIkkuna::message(const QString& finnish, const QString& english,
                                  const QString& title) {
    ilmoita(s_, s_.englanti ? english : finnish, style::Information,
            s_.englanti ? QString() : title);
}

// Copies the six cells as text. The payment ID in column 0 is not part of a MaksuRivi.
MaksuRivi MaksunKirjausIkkuna::rivi(int row) const {
    MaksuRivi r;
    for (int c = 1; c <= kColumns; ++c) r.solu(c) = Spread1->text(c, row);
    return r;
}

// Only cells whose text differs are written, so putting back an unchanged amount does not set off
// cellChanged and another summing.
void MaksunKirjausIkkuna::setRivi(int row, const MaksuRivi& r) {
    for (int c = 1; c <= kColumns; ++c)
        if (Spread1->text(c, row) != r.solu(c)) Spread1->setText(c, row, r.solu(c));
}

void MaksunKirjausIkkuna::clearBoxes() {
    for (QLineEdit* box : Text1) box->clear();
}

// Three outcomes: when no lookup was made the boxes stay as they are, when the invoice was looked
// up and not found they are emptied, and otherwise they are filled. Callers that need empty boxes
// in the first case call clearBoxes() themselves.
void MaksunKirjausIkkuna::showInvoice(int row) {
    db::Database database = openDatabase();
    if (!database.isOpen()) return;
    const RivinLasku lasku = NaytaRivinLasku(database, s_, Spread1->text(1, row), vuokra_);
    if (!lasku.haettu || !lasku.loytyi) {
        if (lasku.haettu) clearBoxes();
        return;
    }
    const QLocale locale = core::userLocale();
    Text1[0]->setText(QString::number(lasku.laskunro));
    Text1[1]->setText(lasku.paivays);
    Text1[2]->setText(lasku.asiakas);
    Text1[3]->setText(lasku.nimi);
    Text1[4]->setText(lasku.yhteensa.format(locale, 2));
    Text1[5]->setText(lasku.maksamatta.format(locale, 2));
    // The allowance is optional; without one the box is emptied, so the previous tenant's figure
    // does not remain.
    Text1[6]->setText(lasku.asumistuki ? lasku.asumistuki->format(locale, 2) : QString());
}

// Empties the grid for a new voucher. The marks go first, since they are row numbers and would
// otherwise point at whatever is typed next. The invoice boxes, viimeisinTosite_ and
// lastFoundVoucher_ are left as they are.
void MaksunKirjausIkkuna::TyhjennaMaksurivit() {
    forgetRowMarks();
    const int last = Spread1->lastDataRow();
    if (last == 0) return;
    for (int r = 1; r <= last; ++r) {
        // The lock is taken off as well as the text: a row left locked would pass for a stored
        // payment, and TallennaMaksurivi would skip it.
        Spread1->setBlockLocked({1, r, kColumns, r}, false);
        Spread1->setText(0, r, QString());
    }
    Spread1->clearBlock({1, 1, kColumns, last});
    Spread1->setActiveCell(1, 1);
    Panel3D4->clear();
}

// Marks the row as stored. rowBeingEntered, TallennaMaksurivi and settleEnteredRow read this lock
// in column 1, so lock a row only once its payment is in the database, or it will never be saved.
void MaksunKirjausIkkuna::LukitseMaksurivi(int row) {
    Spread1->setBlockLocked({1, row, kColumns, row}, true);
}

// Adds up the amount cells as they stand on screen, stored and unstored rows alike. With rows of
// 100.00, 50.00 and 25.00, where the 50.00 is a payment just deleted and not touched since, the
// panel shows 125.00.
void MaksunKirjausIkkuna::LaskeMaksutYhteensa() {
    platform::Money total;
    for (int r = 1; r <= Spread1->lastDataRow(); ++r) {
        // The row of a payment just deleted, left as it was, is no payment:
        // the close gives it up, and the sum does not count it.
        if (r == restoredRow_ && !restoredTyped_) continue;
        total += core::TekstiRahaksi(Spread1->text(6, r));
    }
    Panel3D4->setText(total.format(core::userLocale(), 2));
}

// True for an unlocked row within the data. The empty row below the last one is not being entered
// yet, nor is the heading row 0.
bool MaksunKirjausIkkuna::rowBeingEntered(int row) const {
    return row >= 1 && row <= Spread1->lastDataRow() && !Spread1->isLocked(1, row);
}

// Switches the delete button between deleting a stored payment and removing the row left behind by
// that. The Finnish window removes the row together with the payment, so the call does nothing
// there and callers need not test the language.
void MaksunKirjausIkkuna::setDeleteRowMode(bool rows) {
    if (!s_.englanti) return;
    deleteRowMode_ = rows;
    const QString action = rows ? QStringLiteral("Delete row") : QStringLiteral("Delete payment");
    SSCommand_Poista->setToolTip(core::TranslText(action));
    runtime::setTag(SSCommand_Poista, action);
}

// Keeps the row marks in step after the grid has dropped a row. With offers on rows 2 and 5 and a
// restored row 4, removing row 3 leaves offers on 2 and 4 and the restored row at 3. Call it once
// after each deleteRow, with the number the row had.
void MaksunKirjausIkkuna::rowRemoved(int row) {
    std::set<int> shifted;
    for (int r : offeredAmount_)
        if (r != row) shifted.insert(r > row ? r - 1 : r);
    offeredAmount_ = std::move(shifted);
    if (restoredRow_ == row)
        restoredRow_ = 0;
    else if (restoredRow_ > row)
        --restoredRow_;
}

// To be called when the grid's contents are replaced as a whole, where moving the marks one by one
// as rowRemoved does would make no sense.
void MaksunKirjausIkkuna::forgetRowMarks() {
    offeredAmount_.clear();
    restoredRow_ = 0;
    if (deleteRowMode_) setDeleteRowMode(false);
}

// Drops the active row if it is not stored yet and tells whether it did, which decides whether the
// Esc key counts as used. Nothing in the database changes.
bool MaksunKirjausIkkuna::giveUpEnteredRow() {
    const int row = Spread1->activeRow();
    if (!rowBeingEntered(row)) return false;
    // A row that was refused or only half typed stayed after Esc, and the
    // close then asked whether to go without it.
    soluHylatty_ = false;
    if (refusedRow_ == row) refusedRow_ = 0;
    Spread1->deleteRow(row);
    rowRemoved(row);
    if (deleteRowMode_) setDeleteRowMode(false);
    // The row number now belongs to the row that moved up, or to the empty row below the data. The
    // boxes are emptied first because showInvoice leaves them alone when it makes no lookup.
    Spread1->setActiveCell(1, row);
    clearBoxes();
    showInvoice(row);
    LaskeMaksutYhteensa();
    return true;
}

// Updates the row marks first, then lets PaataSolunMuokkaus check the cell and complete the row.
// The early returns come after the marks, so those stay right even when no check is made.
void MaksunKirjausIkkuna::onEditEnded(int col, int row, bool changed, bool givenUp, bool escaped) {
    // A new edit in the refused row lifts the refusal, so closing tries to store the row again
    // instead of asking at once.
    if (row == refusedRow_) refusedRow_ = 0;
    // A deleted payment's row typed into is a correction, stored anew as it
    // is left; an amount cell whose edit the user ended holds the user's
    // amount, typed or accepted. An edit given up with Esc, or a typed
    // amount refused ("1,5" where the comma groups thousands), accepts
    // nothing: the proposed amount it leaves was stored as the window closed.
    if (row == restoredRow_ && changed && !restoredTyped_) {
        restoredTyped_ = true;
        LaskeMaksutYhteensa();
    }
    if (col == 6 && !givenUp) offeredAmount_.erase(row);
    // Esc gives the edit up: the cell holds what it held, checked when it
    // was left, or nothing. An invoice number typed and given up was told
    // "Laskunumero puuttuu." for the emptied cell.
    if (escaped) return;
    // A press on the window's own frame (its close button, its title bar)
    // ends the edit with the text in the cell. Its check waits for the row
    // to be left or the window closed, which asks about the row: a message
    // here took the press's release from the close button, and the window
    // stayed open without its question.
    if (platform::ui::focusGoneToOwnFrame(Spread1)) return;
    db::Database database = openDatabase();
    if (!database.isOpen()) return;
    // The check works on a copy of the row, so a refused edit leaves the grid's cells untouched.
    // The row above is handed over when there is one; row 1 passes null.
    MaksuRivi r = rivi(row);
    const MaksuRivi above = row > 1 ? rivi(row - 1) : MaksuRivi{};
    const RiviYmparisto env{row, Spread1->lastDataRow(), viimeisinTosite_};
    const MuokkausTulos done =
        PaataSolunMuokkaus(database, s_, col, r, row > 1 ? &above : nullptr, env, latest_, vuokra_);
    if (done.hylatty) {
        // Only noted here; the onLeaveCell that follows cancels the move and takes the note away,
        // which keeps the cursor in the refused cell.
        soluHylatty_ = true;
        return;
    }
    setRivi(row, r);
    // Marks an amount that was proposed and not yet accepted by the user. Ending an edit of the
    // amount cell takes the mark away; while it stands, closeEvent asks instead of storing the
    // row.
    if (done.ehdotettu) offeredAmount_.insert(row);
    if (done.lasku.haettu) showInvoice(row);
}

// Returns 0 when the row is stored or there is nothing to store, and otherwise the column the
// cursor should go to. A database that does not open gives column 1, so the caller keeps the row
// rather than losing it.
int MaksunKirjausIkkuna::TallennaMaksurivi(int row) {
    if (row > Spread1->lastDataRow() || Spread1->isLocked(1, row)) return 0;
    // The row of a payment the user deleted is no payment to store until
    // the user corrects it: leaving it, another voucher or closing the
    // window used to store the deleted payment again.
    if (row == restoredRow_ && !restoredTyped_) return 0;
    db::Database database = openDatabase();
    if (!database.isOpen()) return 1;
    MaksuRivi r = rivi(row);
    // The namespace is needed: without it the name would find this member function, not the free
    // function that writes the payment.
    const TallennusTulos saved = invoicing::TallennaMaksurivi(
        database, s_, r, {row, Spread1->lastDataRow(), viimeisinTosite_});
    if (!saved.tallennettu) return saved.virheSarake;
    // The stored values go back into the cells before the lock is set, and the ID into column 0,
    // where F2 changes and deletion look for it.
    setRivi(row, r);
    Spread1->setText(0, row, QString::number(saved.id));
    LukitseMaksurivi(row);
    // The next row's checks and its saving get this voucher number through RiviYmparisto.
    viimeisinTosite_ = saved.tosite;
    offeredAmount_.erase(row);
    // A corrected row is a payment again, so it gives up its mark and the delete button returns to
    // deleting payments.
    if (row == restoredRow_) {
        restoredRow_ = 0;
        setDeleteRowMode(false);
    }
    showLatest(saved.viimeisin);
    LaskeMaksutYhteensa();
    return 0;
}

// Decides whether the cursor may leave the cell. It stores the row when another row is entered,
// steers moves below the data to the next free row, and shows the invoice of the row arrived at.
void MaksunKirjausIkkuna::onLeaveCell(platform::grid::LeaveCellEvent& e) {
    // The refusal is used up by one cancelled move; if it stayed set, the cursor could not get out
    // of the cell even after a correction.
    if (soluHylatty_) {
        e.cancel = true;
        soluHylatty_ = false;
        return;
    }
    // Moving within the same row stores nothing, so a payment is written once, when its row is
    // complete enough to leave.
    if (e.newRow > 0 && e.newRow != e.row) {
        const int failed = TallennaMaksurivi(e.row);
        if (failed > 0) {
            e.cancel = true;
            // Remembered for closeEvent, which then asks about this row instead of trying the same
            // save again.
            refusedRow_ = e.row;
            Spread1->setActiveCell(failed, e.row);
            return;
        }
    }
    // There is no row to arrive at, and the test above has not stored the row either; it waits for
    // settleEnteredRow or closeEvent.
    if (e.newRow == -1) return;
    // Below the data the next payment starts in its invoice column, also
    // after Enter in the amount of the row just saved.
    const int firstEmpty = Spread1->lastDataRow() + 1;
    // With three rows of data the next payment belongs in row 4: a move to row 7, or to column 5
    // of row 4, is cancelled and ends in column 1 of row 4. The count is taken after the save
    // above, so it includes the row just left.
    if (e.newRow > firstEmpty || (e.newRow == firstEmpty && e.newCol != 1)) {
        e.newRow = firstEmpty;
        e.newCol = 1;
        e.cancel = true;
        Spread1->setActiveCell(1, e.newRow);
    }
    if (Spread1->text(1, e.newRow).trimmed().isEmpty()) clearBoxes();
    if (Spread1->isLocked(1, e.newRow)) SSCommand_Poista->setEnabled(true);
    showInvoice(e.newRow);
}

// To be called before the grid's contents are replaced. It tries to store each unlocked row that
// has text and returns false when one fails and the user chooses to stay with it. On a Yes that
// row remains unsaved, and the caller's clearing then drops it.
bool MaksunKirjausIkkuna::settleEnteredRow() {
    // Ending the edit puts the editor's text into the cell so that it is read below. That can run
    // onEditEnded and set soluHylatty_, which is why the flag is reset after it and not before.
    if (Spread1->isEditing()) Spread1->setEditMode(false);
    soluHylatty_ = false;
    for (int row = 1; row <= Spread1->lastDataRow(); ++row) {
        if (Spread1->isLocked(1, row)) continue;
        bool typed = false;
        for (int c = 1; c <= kColumns && !typed; ++c)
            typed = !Spread1->text(c, row).trimmed().isEmpty();
        if (!typed) continue;
        // The untouched row of a deleted payment also gives 0 here, so it passes without being
        // stored and without a question.
        const int failed = TallennaMaksurivi(row);
        if (failed == 0) continue;
        if (askYes(QStringLiteral("Maksun kirjaus kesken.  Jatketaanko tallentamatta maksurivin "
                                  "tietoja?"),
                   QStringLiteral("Payment entry row is incomplete. Do you want to continue "
                                  "without saving the data?")))
            continue;
        Spread1->setActiveCell(failed, row);
        Spread1->setFocus();
        return false;
    }
    return true;
}

void MaksunKirjausIkkuna::SSCommand_Uusi_Click() {
    if (!settleEnteredRow()) return;
    TyhjennaMaksurivit();
    Spread1->setFocus();
}

// Replaces the grid with the stored payments of one voucher, locked and in ID order, and leaves
// the cursor on the first empty row, where another payment can be added. Unsaved rows are lost, so
// callers deal with them first.
void MaksunKirjausIkkuna::NaytaMaksutosite(std::int64_t voucher) {
    clearBoxes();
    forgetRowMarks();
    // Drawing is off until the last line. The catch below handles a failed read without returning,
    // so that the line turning it on again is still reached; keep early returns out of the part
    // between.
    Spread1->setRedraw(false);
    const int last = Spread1->lastDataRow();
    for (int r = 1; r <= last; ++r) {
        Spread1->setBlockLocked({1, r, kColumns, r}, false);
        Spread1->setText(0, r, QString());
    }
    if (last > 0) Spread1->clearBlock({1, 1, kColumns, last});
    platform::Money total;
    int row = 0;
    try {
        db::Database database = openDatabase();
        db::Recordset rs = database.openRecordset(
            QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM %8 WHERE %5 = ? ORDER BY %1")
                .arg(q(s_.maksuId), q(s_.maksunLasku), q(s_.maksupv), q(s_.tili), q(s_.tosite),
                     q(s_.selite), q(s_.maksu), q(s_.maksut)),
            db::RecordsetType::Snapshot, {Value(voucher)});
        for (; !rs.eof(); rs.moveNext()) {
            ++row;
            // Makes sure there is an empty row below the one being filled: with 256 rows, filling
            // row 256 raises the count to 512.
            if (row + 1 > Spread1->rowCount()) Spread1->setRowCount(row + 256);
            const platform::Money amount = core::KentanArvo(rs, 6, 7).toMoney();
            Spread1->setText(0, row, rs.value(0).toText());
            Spread1->setText(1, row, core::KentanArvo(rs, 1, 7).toText());
            const QDate date = rs.value(2).toDate();
            Spread1->setText(
                2, row, date.isValid() ? date.toString(core::GetShortDateFormat()) : QString());
            Spread1->setText(3, row, core::KentanArvo(rs, 3, 10).toText());
            Spread1->setText(4, row, core::KentanArvo(rs, 4, 7).toText());
            Spread1->setText(5, row, core::KentanArvo(rs, 5, 10).toText());
            Spread1->setText(6, row, amount.toText(2));
            LukitseMaksurivi(row);
            // Summed from the amounts read, not from the cell texts.
            total += amount;
        }
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    // Where the search by invoice number goes on from, so browsing to a voucher by another button
    // also moves the starting point of the next search.
    lastFoundVoucher_ = voucher;
    Panel3D4->setText(total.format(core::userLocale(), 2));
    // Three payments give 259 rows and put the cursor on row 4.
    Spread1->setRowCount(row + 256);
    Spread1->setTopRow(1);
    Spread1->setActiveCell(1, row + 1);
    Spread1->setRedraw(true);
}

// The voucher on screen is taken from row 1, column 4; the browsing buttons keep no position of
// their own. An empty grid counts as 0.
static std::int64_t voucherOfRowOne(SpreadGrid* grid) {
    return static_cast<std::int64_t>(core::leadingNumber(grid->text(4, 1)));
}

// When there are no payments the window stays as it is.
void MaksunKirjausIkkuna::SSCommand_Alkuun_Click() {
    if (!settleEnteredRow()) return;
    if (const auto v = voucherWhere(s_, QStringLiteral("MIN"), {}, {})) NaytaMaksutosite(*v);
}

void MaksunKirjausIkkuna::SSCommand_Viimeinen_Click() {
    if (!settleEnteredRow()) return;
    if (const auto v = voucherWhere(s_, QStringLiteral("MAX"), {}, {})) NaytaMaksutosite(*v);
}

// Goes to the highest voucher number below the one shown, so gaps do not matter: with 101, 102 and
// 105 stored, it leads from 105 to 102. At the lowest voucher nothing changes.
void MaksunKirjausIkkuna::SSCommand_Edellinen_Click() {
    if (!settleEnteredRow()) return;
    if (!voucherWhere(s_, QStringLiteral("MAX"), {}, {})) return;
    std::int64_t v = voucherOfRowOne(Spread1);
    // From an empty grid the search starts high, so the first press brings up the highest voucher
    // below this number.
    if (v == 0) v = 99999999;
    if (const auto p = voucherWhere(s_, QStringLiteral("MAX"),
                                    q(s_.tosite) + QStringLiteral(" < ?"), {Value(v)}))
        NaytaMaksutosite(*p);
}

// The mirror of the previous button, except that going past the last voucher empties the grid for
// a new entry. With 101, 102 and 105 stored, it leads from 102 to 105, then to an empty grid, and
// from there to 101 again.
void MaksunKirjausIkkuna::SSCommand_Seuraava_Click() {
    if (!settleEnteredRow()) return;
    if (!voucherWhere(s_, QStringLiteral("MAX"), {}, {})) return;
    const std::int64_t v = voucherOfRowOne(Spread1);
    if (const auto n = voucherWhere(s_, QStringLiteral("MIN"),
                                    q(s_.tosite) + QStringLiteral(" > ?"), {Value(v)}))
        NaytaMaksutosite(*n);
    else
        TyhjennaMaksurivit();
}

void MaksunKirjausIkkuna::SSCommand_Etsi_Click() {
    if (!settleEnteredRow()) return;
    QString typed;
    bool byVoucher = false;
    if (s_.englanti) {
        byVoucher = Spread1->activeColumn() == 3;
        const auto answer =
            platform::ui::InputBox(core::TranslText(byVoucher ? QStringLiteral("Voucher number")
                                                              : QStringLiteral("Invoice no")),
                                   core::TranslText(QStringLiteral("Find")), QString());
        if (!answer) return;
        typed = *answer;
    } else {
        typed = txtHae->text().trimmed();
        // Nothing typed is no search, so no "not found" message appears.
        if (typed.isEmpty()) return;
    }
    const std::optional<std::int64_t> number = typedWholeNumber(typed);
    if (byVoucher) {
        if (number && voucherWhere(s_, QStringLiteral("MIN"), q(s_.tosite) + QStringLiteral(" = ?"),
                                   {Value(*number)}))
            NaytaMaksutosite(*number);
        return;
    }
    // The invoice's vouchers in order, starting again from the first after
    // the last.
    std::optional<std::int64_t> found;
    // With invoice 500 paid on vouchers 101 and 105, and 101 last shown, the first query finds
    // 105. On the next search nothing lies above 105, and the second query starts again from 101.
    // Text that is not a whole number skips both and ends in the message below.
    if (number) {
        const QString byInvoice = q(s_.maksunLasku) + QStringLiteral(" = ?");
        found = voucherWhere(
            s_, QStringLiteral("MIN"),
            byInvoice + QStringLiteral(" AND ") + q(s_.tosite) + QStringLiteral(" > ?"),
            {Value(*number), Value(lastFoundVoucher_)});
        if (!found) found = voucherWhere(s_, QStringLiteral("MIN"), byInvoice, {Value(*number)});
    }
    if (!found) {
        if (!s_.englanti)
            ilmoita(s_, QStringLiteral("Laskunumeroa ") + typed + QStringLiteral(" ei löydy!"),
                    style::Information, QStringLiteral("Maksutietojen haku"));
        return;
    }
    NaytaMaksutosite(*found);
    // A voucher can hold payments of several invoices, so the first row of the one searched for is
    // scrolled into view.
    if (!s_.englanti)
        for (int r = 1; r <= Spread1->lastDataRow(); ++r)
            if (Spread1->text(1, r) == typed) {
                Spread1->showCell(1, r);
                break;
            }
}

// Finds a voucher by its number. It does not offer to store the active row if that is still being
// entered, but refuses to run, since NaytaMaksutosite would clear the row away.
void MaksunKirjausIkkuna::EtsiMaksutosite() {
    if (rowBeingEntered(Spread1->activeRow())) {
        message(
            QStringLiteral("Maksun kirjaus kesken.  Toimintaa ei voi käyttää tässä yhteydessä."),
            QStringLiteral("Payment row is not finished. This action cannot be used."));
        return;
    }
    const auto answer =
        s_.englanti ? platform::ui::InputBox(core::TranslText(QStringLiteral("Voucher number")),
                                             core::TranslText(QStringLiteral("Find")), QString())
                    : platform::ui::InputBox(QStringLiteral("Tositenumero"),
                                             QStringLiteral("Tositteen haku."), QString());
    if (!answer || answer->trimmed().isEmpty()) return;
    const std::optional<std::int64_t> number = typedWholeNumber(*answer);
    // MIN over an equality is used as a test for existence: it gives the number itself or nothing.
    if (!number || !voucherWhere(s_, QStringLiteral("MIN"), q(s_.tosite) + QStringLiteral(" = ?"),
                                 {Value(*number)})) {
        message(QStringLiteral("Tositetta ") + *answer + QStringLiteral(" ei löydy!"),
                QStringLiteral("Voucher not found!"), QStringLiteral("Maksutietojen haku"));
        return;
    }
    NaytaMaksutosite(*number);
    Spread1->setFocus();
}

// Changes one cell of a stored payment without deleting it. Only the date, account and description
// can be changed; for the invoice, voucher or amount the payment has to be deleted and entered
// again. Rows still being entered are edited in the grid itself, hence the test for the lock.
void MaksunKirjausIkkuna::muutaSolua() {
    const int col = Spread1->activeColumn();
    const int row = Spread1->activeRow();
    if ((col != 2 && col != 3 && col != 5) || row < 1 || row > Spread1->lastDataRow() ||
        !Spread1->isLocked(col, row))
        return;
    const QString title = s_.englanti ? core::TranslText(QStringLiteral("Payment change"))
                                      : QStringLiteral("Maksutiedon muutos");
    const QString current = Spread1->text(col, row);
    auto answer = platform::ui::InputBox(Spread1->text(col, 0), title, current);
    if (!answer) return;
    QString value = *answer;
    // PaivaysArvo turns the typed text into a date text, and an empty result ends the change with
    // the cell as it was.
    if (col == 2) {
        int flag = 1;
        value = core::PaivaysArvo(value, flag);
        if (value.isEmpty()) return;
    }
    if (value.isEmpty() || value == current) return;
    db::Database database = openDatabase();
    if (!database.isOpen()) return;
    // The cell follows only when MuutaMaksua returns false; otherwise it keeps the old text, so
    // grid and database still agree.
    if (!MuutaMaksua(database, s_, Spread1->text(0, row), value, col)) {
        // The lock comes off for this one cell only and goes back on at once, so the row still
        // counts as stored.
        Spread1->setBlockLocked({col, row, col, row}, false);
        Spread1->setText(col, row, value);
        Spread1->setBlockLocked({col, row, col, row}, true);
    }
}

// The Finnish window deletes the payment and its row in one go. The English one works in two
// steps: the first press deletes the payment but leaves its row open for correction, and a second
// press removes the row.
void MaksunKirjausIkkuna::SSCommand_Poista_Click() {
    const int row = Spread1->activeRow();
    const QString key = Spread1->text(0, row);
    db::Database database = openDatabase();
    // Second step: only the grid changes here, as the payment was already deleted by the first
    // press.
    if (s_.englanti && deleteRowMode_) {
        Spread1->deleteRow(row);
        rowRemoved(row);
        setDeleteRowMode(false);
        showInvoice(row);
        LaskeMaksutYhteensa();
    } else if (s_.englanti) {
        if (key.isEmpty()) return;
        if (ilmoita(s_, QStringLiteral("This action deletes the payment. Continue?"),
                    style::YesNo + style::Information + style::DefaultButton2) != answer::Yes)
            return;
        // A true result means the payment was not deleted; the row then stays locked with its ID.
        if (PoistaMaksu(database, s_, key)) return;
        // The row becomes an unsaved one: without lock and ID it can be corrected and stored as a
        // new payment. restoredRow_ with restoredTyped_ false keeps it out of the sum and out of
        // the database until the user changes something in it.
        Spread1->setBlockLocked({1, row, kColumns, row}, false);
        Spread1->setText(0, row, QString());
        restoredRow_ = row;
        restoredTyped_ = false;
        offeredAmount_.erase(row);
        setDeleteRowMode(true);
        showInvoice(row);
        LaskeMaksutYhteensa();
    } else {
        if (ilmoita(
                s_,
                QStringLiteral("Tämä toiminta poistaa maksun. Maksu on tallennettava "
                               "tarvittaessa uudelleen.\r\n\r\nVoit muuttaa maksupäivää, pankkia "
                               "tai maksun selitettä poistamatta rivin maksutietoja, kun painat "
                               "muutettavan tiedon kohdalla F2-näppäintä.\n\nPoistetaanko maksun "
                               "tiedot?"),
                style::YesNo + style::Information) != answer::Yes)
            return;
        // A row without a saved payment touches nothing in the database.
        if (key.isEmpty()) return;
        if (PoistaMaksu(database, s_, key)) return;
        // Done only after the database has dropped the payment, so a failed deletion leaves the
        // row on screen.
        Spread1->deleteRow(row);
        rowRemoved(row);
        showInvoice(row);
        LaskeMaksutYhteensa();
    }
    // After a removal the row number belongs to another row or to an empty one; without an invoice
    // number there is nothing to delete. onLeaveCell enables the button again on reaching a stored
    // row.
    SSCommand_Poista->setEnabled(!Spread1->text(1, row).isEmpty());
    Spread1->setFocus();
}

bool MaksunKirjausIkkuna::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked out, so Page Up and Page Down on the numeric keypad work too.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::ControlModifier && key->key() == Qt::Key_PageUp) {
            SSCommand_Edellinen_Click();
            // Returning true keeps the key from the grid, which could otherwise act on it as well.
            return true;
        }
        if (mods == Qt::ControlModifier && key->key() == Qt::Key_PageDown) {
            SSCommand_Seuraava_Click();
            return true;
        }
        if (!s_.englanti && mods == Qt::NoModifier && key->key() == Qt::Key_F3)
            SSCommand_Etsi_Click();
    }
    return QWidget::eventFilter(watched, event);
}

// Each time the window becomes active the invoice boxes are emptied and the grid takes the focus;
// the boxes fill again when a move or an edit calls showInvoice.
void MaksunKirjausIkkuna::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        clearBoxes();
        Spread1->setFocus();
    }
    QWidget::changeEvent(event);
}

void MaksunKirjausIkkuna::closeEvent(QCloseEvent* event) {
    // Only a row that holds something unsaved is in progress: a window with
    // no row entered (its current row the heading, or an empty row) closes.
    // A row typed to its end is stored as leaving it would store it; a row
    // its checks refuse is asked about, and kept on screen unless the user
    // closes without it. So is a row whose amount the user emptied or never
    // gave: the open amount proposed with the invoice number (a refund, for
    // a credit note) was stored as a payment nobody typed. The row of a
    // payment just deleted and left as it was is no payment: it goes.
    // What the cell shows counts: the editor's text goes in first, so that
    // an invoice number typed and not yet left makes a row.
    // A number the cell refused keeps its edit: it is told again and the
    // close asks at once, the row given up with it. Ending the edit kept
    // the window without a word.
    using platform::grid::SpreadGrid;
    const SpreadGrid::RefusedEdit refused =
        Spread1->leaveRefusedEdit([this] { return askCloseUnsaved(); });
    if (refused == SpreadGrid::RefusedEdit::Kept) {
        event->ignore();
        return;
    }
    if (Spread1->isEditing()) Spread1->setEditMode(false);
    const int row = Spread1->activeRow();
    // When a refused edit was given up, the user has already agreed to close, so the row is not
    // asked about a second time.
    if (refused == SpreadGrid::RefusedEdit::None && rowBeingEntered(row) &&
        !Spread1->isLocked(Spread1->activeColumn(), row)) {
        const bool deletedRow = row == restoredRow_ && !restoredTyped_;
        const bool noAmount =
            Spread1->text(6, row).trimmed().isEmpty() || offeredAmount_.count(row) > 0;
        // The order of the tests matters, since only the last one writes to the database. A
        // proposed 120.00 that the user never confirmed gives column 6 and the question; the same
        // amount confirmed in its cell has lost its offer mark and is stored. The row of a deleted
        // payment comes first, so it passes without a question.
        const int failed = deletedRow                           ? 0
                           : soluHylatty_ || refusedRow_ == row ? Spread1->activeColumn()
                           : noAmount                           ? 6
                                                                : TallennaMaksurivi(row);
        soluHylatty_ = false;
        if (failed != 0 && !askCloseUnsaved()) {
            Spread1->setActiveCell(failed, row);
            Spread1->setFocus();
            event->ignore();
            return;
        }
    }
    // Reached only when the close goes through. Form_Load reads the position from the same
    // section, so both must take the name from placementSection().
    core::TallennaIkkunanSijainti(placementSection(), this);
    event->accept();
}

// The Finnish window; it differs from the English one below only in the schema and the object
// name, and the base class chooses texts, layout and delete behaviour from the schema's englanti
// flag.
Makskir1::Makskir1(QWidget* parent) : MaksunKirjausIkkuna(MaksuSkeema::suomi(), parent) {
    setObjectName(QStringLiteral("Makskir1"));
}

InvPaymentEntry::InvPaymentEntry(QWidget* parent)
    : MaksunKirjausIkkuna(MaksuSkeema::english(), parent) {
    setObjectName(QStringLiteral("InvPaymentEntry"));
}

}  // namespace kx::invoicing
