/*
 * Runs a modal search over one table: Hae stores the table and column names in source_, fills the
 * list and waits in exec(). Typing in a box goes through searchFrom to HaeTiedotGridiin, which
 * queries again and rebuilds the rows. The dialog ends by being hidden, and accepted_ and
 * cancelled_ carry the outcome back to Hae. Keys are caught by one event filter on the window and
 * its controls. Edit and New hand over to a register window through an installed routine, then
 * search for the record that window showed.
 */
#include "runtime/henk_haku.h"

#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/placement.h"
#include "platform/error.h"
#include "runtime/controls.h"
#include "runtime/window_translation.h"
#include "runtime/select_on_entry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <utility>

namespace kx::runtime {

namespace {

// A static inside the function exists from the first call on, so the routine can be installed at
// any point of start-up. It is empty until then, which openRegister checks.
SuoritaToimintoFn& commandRunner() {
    static SuoritaToimintoFn run;
    return run;
}

// Reading and saving the window's place must use the same section, or the saved place is not found
// again.
const QString kSection = QStringLiteral("[FindForm]");

// The dialog's measures were drawn in twips; a pixel is 15 of them on the
// screens the layout was made for.
int px(double twips) { return static_cast<int>(twips / 15.0 + 0.5); }

// These measures are already pixels and must not go through px().
constexpr int kMargin = 8;
constexpr int kLabelTop = 8;
constexpr int kBoxTop = 26;
constexpr int kBoxHeight = 22;
constexpr int kFrameTop = 56;
constexpr int kFrameHeight = 300;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 26;

// "NIMI" and "nimi" both show as "Nimi".
QString capitalised(const QString& name) {
    if (name.isEmpty()) return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

// Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter.
bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

void setSuoritaToiminto(SuoritaToimintoFn run) { commandRunner() = std::move(run); }

HenkHaku::HenkHaku(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("HenkHaku"));
    setWindowTitle(QStringLiteral("Tietojen haku"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Label1_2 = new QLabel(this);
    setControlIndex(Label1_2, QStringLiteral("Label1"), 2);
    Label1_0 = new QLabel(this);
    setControlIndex(Label1_0, QStringLiteral("Label1"), 0);
    TextHetu = new QLineEdit(this);
    selectsOnEntry(TextHetu);
    TextHetu->setObjectName(QStringLiteral("TextHetu"));
    TextNimi = new QLineEdit(this);
    selectsOnEntry(TextNimi);
    TextNimi->setObjectName(QStringLiteral("TextNimi"));

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    // The table must stay a direct child of the frame: layOut reaches the frame through
    // parentWidget().
    vaSpread1 = new QTableWidget(0, 3, frame);
    vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
    vaSpread1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vaSpread1->setSelectionBehavior(QAbstractItemView::SelectRows);
    vaSpread1->setSelectionMode(QAbstractItemView::SingleSelection);
    vaSpread1->verticalHeader()->hide();
    vaSpread1->setColumnHidden(0, true);  // the key column is read, not shown

    Command1 = new QPushButton(QStringLiteral("&Muokkaa"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Uusi"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    CancelButton = new QPushButton(QStringLiteral("&Peruuta"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Push buttons in a QDialog are auto-default unless told otherwise and would claim Enter,
    // which here accepts the current row.
    for (QPushButton* button : {Command1, Command2, CancelButton}) button->setAutoDefault(false);

    // textChanged also fires when code changes the text, so code that must not start a query
    // blocks the box's signals first.
    connect(TextHetu, &QLineEdit::textChanged, this, [this] { searchFrom(TextHetu); });
    connect(TextNimi, &QLineEdit::textChanged, this, [this] { searchFrom(TextNimi); });
    connect(vaSpread1, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (vaSpread1->rowCount() > 0 && row >= 0 && row < vaSpread1->rowCount()) {
            // One click both selects and accepts. The row is made current first because
            // acceptCurrent reads the current row.
            vaSpread1->setCurrentCell(row, 1);
            acceptCurrent();
        }
    });
    connect(Command1, &QPushButton::clicked, this, [this] { openRegister(false); });
    connect(Command2, &QPushButton::clicked, this, [this] { openRegister(true); });
    connect(CancelButton, &QPushButton::clicked, this, &HenkHaku::reject);

    // Enter and Esc reach the window whatever control has the focus.
    const QList<QWidget*> children = findChildren<QWidget*>();
    // Only controls that exist at this point get the filter; one created later needs its own.
    // findChildren leaves out the dialog itself, hence the separate call.
    for (QWidget* child : children) child->installEventFilter(this);
    installEventFilter(this);

    // Provisional widths until Hae gives the real ones. source_ is still empty, so the left column
    // shows and the right one is hidden.
    layOut(10, 30);
    kx::core::LueIkkunanSijainti(kSection, this);
    if (kx::core::englishEdition()) {
        setWindowTitle(QStringLiteral("Search"));
        Command1->setText(QStringLiteral("Edit"));
        Command2->setText(QStringLiteral("Add new"));
        CancelButton->setText(QStringLiteral("Cancel"));
        TranslForm(this);
    }
}

HenkHaku::~HenkHaku() { savePlacement(); }

// Also runs in the destructor, where an escaping exception would end the process, so a platform
// error is reported here and not passed on.
void HenkHaku::savePlacement() {
    try {
        kx::core::TallennaIkkunanSijainti(kSection, this);
    } catch (const kx::platform::Error& error) {
        kx::core::KasitteleVirhe(error);
    }
}

// Which columns and boxes are placed depends on source_, so its column names must be set before
// this call.
void HenkHaku::layOut(int lev1, int lev2) {
    // A character counts as 121 twips: 10 characters give 1210 / 15 = 80.67, rounded to 81 pixels,
    // and 30 give 242.
    const int w2 = px(121.0 * lev1);
    const int w3 = px(121.0 * lev2);
    // The left column is dropped only when Kentta2 is empty while Kentta1 is set.
    const bool left = !source_.Kentta2.isEmpty() || source_.Kentta1.isEmpty();
    const bool right = !source_.Kentta3.isEmpty();

    vaSpread1->setColumnWidth(0, 0);
    vaSpread1->setColumnWidth(1, w2);
    vaSpread1->setColumnWidth(2, w3);
    vaSpread1->setColumnHidden(1, !left);
    vaSpread1->setColumnHidden(2, !right);
    // Leaves room for both borders and a vertical scroll bar, so the two columns fit without
    // scrolling sideways.
    const int gridWidth = w2 + w3 + 2 * vaSpread1->frameWidth() +
                          vaSpread1->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // px(150) is 10 pixels, the gap between frame and table on each side; px(300) takes off both,
    // leaving a height of 300 - 20 = 280.
    vaSpread1->setGeometry(px(150), px(150), gridWidth, kFrameHeight - px(300));
    QWidget* frame = vaSpread1->parentWidget();
    frame->setGeometry(kMargin, kFrameTop, gridWidth + px(300), kFrameHeight);

    TextHetu->setGeometry(kMargin, kBoxTop, w2, kBoxHeight);
    Label1_2->setGeometry(kMargin, kLabelTop, std::max(w2, Label1_2->sizeHint().width()), 16);
    // The right box starts beyond the left box or its caption, whichever is wider, so a long
    // caption is not overlapped.
    const int leftEdge = kMargin + std::max(w2, left ? Label1_2->sizeHint().width() : 0) + px(100);
    TextNimi->setGeometry(leftEdge, kBoxTop, w3, kBoxHeight);
    Label1_0->setGeometry(leftEdge, kLabelTop, std::max(w3, Label1_0->sizeHint().width()), 16);

    // QRect::right() is the last pixel inside the frame; the 1 steps outside it.
    const int buttonsLeft = frame->geometry().right() + 1 + px(45);
    int y = kFrameTop;
    for (QPushButton* button : {Command1, Command2, CancelButton}) {
        button->setGeometry(buttonsLeft, y, kButtonWidth, kButtonHeight);
        y += kButtonHeight + 6;
    }
    const int width = std::max(w3 + px(100) + w2 + kMargin + kButtonWidth + px(240),
                               buttonsLeft + kButtonWidth + kMargin);
    setFixedSize(width, kFrameTop + kFrameHeight + kMargin);

    // A single search box stands in the middle of the window.
    if (!left) {
        // Centring needs the final window width, so it comes last. The caption then follows the
        // box's new position.
        TextNimi->move((width - w3) / 2, kBoxTop);
        Label1_0->move(TextNimi->x(), kLabelTop);
    }
    if (!right) {
        TextHetu->move((width - w2) / 2, kBoxTop);
        Label1_2->move(TextHetu->x(), kLabelTop);
    }
}

QString HenkHaku::Hae(const QString& Kentta1, const QString& Kentta2, const QString& Kentta3,
                      const QString& Taulu, int Lev1, int Lev2, const QString& Paluukentta,
                      const QString& DBName, const QString& MenuR1,
                      const std::optional<QString>& rajaus, std::optional<int> MerkkienLkm) {
    Q_UNUSED(Paluukentta);
    Q_UNUSED(DBName);
    // The window is reused, so an omitted limit or minimum length must overwrite the previous
    // search's value.
    source_.rajaus = rajaus.value_or(QString());
    merkkienLkm_ = MerkkienLkm.value_or(0);
    menuR1_ = MenuR1;
    Command1->setEnabled(!menuR1_.isEmpty());
    Command2->setEnabled(!menuR1_.isEmpty());
    if (Kentta1.isEmpty() && Kentta2.isEmpty()) return {};

    // The names go in before layOut and HaeTiedotGridiin, which both read them.
    source_.Kentta1 = Kentta1;
    source_.Kentta2 = Kentta2;
    source_.Kentta3 = Kentta3;
    source_.Taulu = Taulu;
    if (!DtHenkilot_.isOpen()) kx::core::AvaaTietokanta(DtHenkilot_);
    {
        // Without the blockers, clearing leftover text would fire textChanged and could query once
        // for each box.
        const QSignalBlocker quietLeft(TextHetu);
        const QSignalBlocker quietRight(TextNimi);
        TextHetu->clear();
        TextNimi->clear();
    }
    vaSpread1->setHorizontalHeaderLabels({Kentta1, Kentta2, Kentta3});
    Label1_2->setText(capitalised(Kentta2));
    Label1_0->setText(capitalised(Kentta3));
    TextHetu->setVisible(!Kentta2.isEmpty());
    Label1_2->setVisible(!Kentta2.isEmpty());
    TextNimi->setVisible(!Kentta3.isEmpty());
    Label1_0->setVisible(!Kentta3.isEmpty());
    layOut(Lev1, Lev2);

    HaeTiedotGridiin(Kentta2, QStringLiteral("*"));
    // Wipes the previous search's outcome before the event loop starts.
    cancelled_ = false;
    accepted_.clear();
    // Returns once the dialog is hidden, by whichever path. The result code is not used;
    // cancelled_ tells the outcome.
    exec();

    if (DtHenkilot_.isOpen()) DtHenkilot_.close();
    return cancelled_ ? QString() : accepted_;
}

void HenkHaku::HaeTiedotGridiin(const QString& fldName, const QString& FldValue) {
    // Opens the database on demand, since this method is public and can run outside Hae, which
    // closes the connection when its search ends.
    if (!DtHenkilot_.isOpen()) kx::core::AvaaTietokanta(DtHenkilot_);
    const RecordSearchRows found = searchRecords(DtHenkilot_, source_, fldName, FldValue);
    vaSpread1->clearContents();
    vaSpread1->setRowCount(static_cast<int>(found.rows.size()));
    for (int row = 0; row < static_cast<int>(found.rows.size()); ++row)
        for (int col = 0; col < 3; ++col)
            vaSpread1->setItem(row, col, new QTableWidgetItem(found.rows[row].value(col)));
    // The first row becomes current so that Enter accepts it at once. The current cell is put in a
    // visible column: 2 when column 1 is hidden.
    if (vaSpread1->rowCount() > 0)
        vaSpread1->setCurrentCell(0, vaSpread1->isColumnHidden(1) ? 2 : 1);
}

void HenkHaku::searchFrom(QLineEdit* box) {
    // Too short a text leaves the list as it was. With a minimum of 3, "abc" queries, and deleting
    // back to "ab" keeps the rows of "abc". A minimum of 0 lets even an emptied box query.
    if (box->text().length() < merkkienLkm_) return;
    HaeTiedotGridiin(box == TextHetu ? source_.Kentta2 : source_.Kentta3, box->text());
}

void HenkHaku::moveCurrent(int step) {
    const int rows = vaSpread1->rowCount();
    if (rows == 0) return;
    // The ends stop the movement: with 5 rows, Down on row 4 gives clamp(5, 0, 4) = 4. With no
    // current row (-1), Down gives row 0.
    const int row = std::clamp(vaSpread1->currentRow() + step, 0, rows - 1);
    // A column below 1 means no current cell or the hidden key column; column 1 is used instead.
    vaSpread1->setCurrentCell(row, vaSpread1->currentColumn() < 1 ? 1 : vaSpread1->currentColumn());
}

void HenkHaku::acceptCurrent() {
    // The key is taken as the user accepts: events still on their way while
    // the window closes must not change the answer.
    accepted_.clear();
    // With no current row the answer stays empty, which Hae's caller cannot tell from a cancel.
    const int row = vaSpread1->currentRow();
    if (row >= 0 && row < vaSpread1->rowCount())
        if (const QTableWidgetItem* key = vaSpread1->item(row, 0)) accepted_ = key->text();
    cancelled_ = false;
    hide();
}

void HenkHaku::reject() {
    // QDialog::reject() hides the window and so ends exec(); the flag makes Hae return the empty
    // text.
    cancelled_ = true;
    QDialog::reject();
}

void HenkHaku::closeEvent(QCloseEvent* event) {
    // Closing from the title bar only hides the window, which stays loaded.
    event->ignore();
    reject();
}

// Returning true keeps the key from the control that has the focus. Enter on a focused button
// therefore accepts the row and does not press the button.
bool HenkHaku::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(key)) {
            acceptCurrent();
            return true;
        }
        // Handled here, Esc never reaches QDialog's own handling, so reject() is not called and
        // the flag is set directly.
        if (key->key() == Qt::Key_Escape) {
            cancelled_ = true;
            savePlacement();
            hide();
            return true;
        }
        if ((watched == TextHetu || watched == TextNimi) &&
            (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            // The focus stays in the search box while the arrows move the row, so typing can go
            // on.
            moveCurrent(key->key() == Qt::Key_Down ? 1 : -1);
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && isVisible()) {
        // Only one box narrows the list at a time.
        if (watched == TextHetu && !TextNimi->text().isEmpty()) TextNimi->clear();
        // Clearing fires textChanged, so with no minimum length the list is refilled by the
        // emptied box's column before the user types in the other.
        if (watched == TextNimi && !TextHetu->text().isEmpty()) TextHetu->clear();
    }
    return QDialog::eventFilter(watched, event);
}

void HenkHaku::openRegister(bool newRecord) {
    if (menuR1_.isEmpty()) return;
    QString argument = QStringLiteral("uusi");
    if (!newRecord) {
        // Edit searches by the text shown in column 1, the Kentta2 value, and not by the hidden
        // key. Without a current row or with an empty text there is nothing to look up.
        const int row = vaSpread1->currentRow();
        const QTableWidgetItem* shown = row >= 0 ? vaSpread1->item(row, 1) : nullptr;
        if (!shown || shown->text().isEmpty()) return;
        if (!DtHenkilot_.isOpen()) kx::core::AvaaTietokanta(DtHenkilot_);
        const int type = recordSearchColumnType(DtHenkilot_, source_, source_.Kentta2).value_or(10);
        argument = recordSearchCriterion(source_.Kentta2, type, shown->text());
    }
    // Calling an empty std::function throws, so the click is ignored until a routine is installed.
    if (!commandRunner()) return;
    commandRunner()(menuR1_, 1, argument);

    QWidget* register2 = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == u"Main_sub2") {
            register2 = window;
            break;
        }
    if (!register2) return;
    // Stays empty when the window has no such line edit. The text must be copied before the window
    // is deleted.
    QString key;
    if (auto* keyBox =
            qobject_cast<QLineEdit*>(controlElement(register2, QStringLiteral("Text1"), 0)))
        key = keyBox->text();
    // The tag lets the register window unload instead of saving and hiding.
    setTag(register2, QStringLiteral("Suljetaan"));
    register2->close();
    delete register2;

    // The record is looked up by the left box; the right box is emptied
    // first, quietly, so that moving the focus there does not empty the list
    // that shows it.
    {
        const QSignalBlocker quiet(TextNimi);
        TextNimi->clear();
    }
    // setText fires textChanged only when the text differs. With the same key the list is refilled
    // directly, so that changes made in the register window show.
    if (key != TextHetu->text())
        TextHetu->setText(key);
    else
        HaeTiedotGridiin(source_.Kentta2, TextHetu->text());
    // The right box is already empty here, so the focus change clears nothing.
    TextHetu->setFocus();
    TextHetu->setCursorPosition(static_cast<int>(TextHetu->text().length()));
}

}  // namespace kx::runtime
