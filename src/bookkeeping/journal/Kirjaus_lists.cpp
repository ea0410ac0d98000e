// The voucher window's pick lists as the user types: the list of the active
// column opens under the cell (or over it near the window's foot) and its
// selection follows the typed code; Tab and Enter accept it, Esc and a move
// of the active cell hide it. The account list stands beside the grid and
// follows the typing there; the counter account and the voucher type have
// their lists too.

#include "bookkeeping/journal/Kirjaus.h"
#include "bookkeeping/journal/pick_lists.h"
#include "platform/grid/spread_grid.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping {

namespace {
constexpr int kListHeight = 264;  // 2.75 inches at 96 dots an inch
}  // namespace

QStringList pickItems(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

void selectPickItem(QListWidget* list, int index) {
    list->setCurrentRow(index);
    if (index >= 0) list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
    else list->clearSelection();
}

void placePickList(QListWidget* list, QWidget* window, const QRect& anchor) {
    int height = kListHeight;
    int top = anchor.bottom() + 1;
    if (top + height >= window->height()) {
        if (anchor.top() - height < 0) height = anchor.top();
        top = anchor.top() - height;
    }
    list->setGeometry(anchor.left() + 2, top, std::max(anchor.width(), 220), height);
    list->raise();
    list->show();
}

bool movePickSelection(QListWidget* list, int key) {
    const int current = list->currentRow();
    int index = current;
    switch (key) {
        case Qt::Key_PageUp: index = current - 20; break;
        case Qt::Key_PageDown: index = current + 20; break;
        case Qt::Key_End: index = list->count() - 1; break;
        case Qt::Key_Home: index = 0; break;
        case Qt::Key_Up: index = current - 1; break;
        case Qt::Key_Down: index = current + 1; break;
        default: return false;
    }
    selectPickItem(list, std::clamp(index, 0, std::max(0, list->count() - 1)));
    return true;
}

QListWidget* Kirjaus::gridList(int col) const {
    switch (col) {
        case VcAccount: return List1[0];
        case VcCostCentre: return List1[1];
        case VcProject: return List1[2];
        case VcCode: return List1[3];
        default: return nullptr;
    }
}

QListWidget* Kirjaus::openGridListOf() const {
    if (accountListActive_) return List1[0];
    for (int i = 1; i <= 3; ++i)
        if (List1[i]->isVisible()) return List1[i];
    return nullptr;
}

void Kirjaus::placeUnder(QListWidget* list, const QRect& anchor) {
    placePickList(list, this, anchor);
}

void Kirjaus::openGridList(int col, int row, QChar typed) {
    QListWidget* list = gridList(col);
    if (!list || list->count() == 0) return;
    // A key typed into a cell that is not being edited replaces its text, so
    // the list follows what the cell will show: the text typed so far.
    const QString sofar = Spread1->isEditing() ? Spread1->text(col, row) : QString();
    const QString search = (sofar + typed).toUpper();
    selectPickItem(list, searchPickList(pickItems(list), search, PickSearch::PrefixThenContains));
    if (list == List1[0]) {
        accountListActive_ = true;
        return;
    }
    const QRect cell = Spread1->cellRect(col, row);
    placeUnder(list, QRect(Spread1->mapTo(this, cell.topLeft()), cell.size()));
}

void Kirjaus::hideGridLists() {
    accountListActive_ = false;
    for (int i = 1; i <= 3; ++i) List1[i]->hide();
}

bool Kirjaus::moveListSelection(QListWidget* list, int key) {
    return movePickSelection(list, key);
}

bool Kirjaus::acceptGridList() {
    const int r = Spread1->activeRow();
    const int col = Spread1->activeColumn();
    QListWidget* list = gridList(col);
    if (r < 1 || !list || (list == List1[0] ? !accountListActive_ : !list->isVisible()))
        return false;
    const QString selected = list->currentItem() && list->currentRow() >= 0
                                 ? list->currentItem()->text()
                                 : QString();
    // The typed text goes into the cell first, so that a pick written next
    // is not overwritten by the edit's end; the row is written once, below.
    const bool typed = endTypingQuietly();
    // The pick is written as typing writes: a protected voucher refuses it
    // as it refuses the key typed, and then nothing is written or saved.
    bool picked = false;
    if (col == VcAccount) {
        AccountPickInput in;
        in.selected = selected;
        in.cell = Spread1->text(VcAccount, r);
        in.typedFound = chart_.count(in.cell) > 0;
        in.typedName = HaeTiliTiedot(in.cell);
        in.copyText = MnuCopyText->isChecked();
        in.row = r;
        in.previousDescription = r > 1 ? Spread1->text(VcDescription, r - 1) : QString();
        const AccountPick pick = acceptAccountPick(in);
        picked = pick.changed && Spread1->enterTexts(r, {{VcAccount, pick.account},
                                                         {VcDescription, pick.description}});
        hideGridLists();
        if (!picked && !typed) return false;
        if (Spread1->text(VcDate, r).isEmpty()) {
            const QString above = r > 1 ? Spread1->text(VcDate, r - 1) : QString();
            Spread1->enterText(VcDate, r, above.isEmpty() ? Text1[0]->text() : above);
        }
    } else {
        // An item left unselected keeps what was typed.
        picked = !selected.trimmed().isEmpty() && Spread1->enterText(col, r, pickCode(selected));
        hideGridLists();
        if (!picked && !typed) return false;
    }
    if (picked) {
        Spread1->setChanged(true);
        tbTallenna->setEnabled(true);
    }
    return !rowEdited(col, r);
}

// ---- the header's lists ----------------------------------------------------------

void Kirjaus::wireHeaderLists() {
    for (int i : {2, 4}) Text1[i]->installEventFilter(this);
    connect(Text1[2], &QLineEdit::textEdited, this, [this](const QString& text) {
        if (lukittu()) return;
        List1[0]->setCurrentRow(searchPickList(pickItems(List1[0]), text.toUpper(),
                                               PickSearch::Contains, List1[0]->currentRow()));
        counterListActive_ = true;
    });
    connect(Text1[4], &QLineEdit::textEdited, this, [this](const QString& text) {
        if (lukittu() || List1[4]->count() == 0) return;
        selectPickItem(List1[4], searchPickList(pickItems(List1[4]), text.toUpper(), PickSearch::Prefix,
                                        List1[4]->currentRow()));
        placeUnder(List1[4], QRect(Text1[4]->mapTo(this, QPoint(0, 0)), Text1[4]->size()));
    });
    connect(Text1[2], &QLineEdit::editingFinished, this, [this] { acceptHeaderList(2); });
    connect(Text1[4], &QLineEdit::editingFinished, this, [this] { acceptHeaderList(4); });
}

void Kirjaus::acceptHeaderList(int index) {
    if (index == 2 && counterListActive_ && List1[0]->currentItem()) {
        const QString item = List1[0]->currentItem()->text();
        Text1[2]->setText(pickCode(item));
        Text1[3]->setText(pickName(item));
        NaytaVastatilinTiedot();
    } else if (index == 4 && List1[4]->isVisible() && List1[4]->currentItem()) {
        Text1[4]->setText(pickCode(List1[4]->currentItem()->text()));
    }
    counterListActive_ = false;
    List1[4]->hide();
}

bool Kirjaus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == Text1[2] || watched == Text1[4])) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Text1[watched == Text1[2] ? 2 : 4]->property("tag").toString() == u"Lukittu")
            return true;  // a locked field takes no key
        if (key->modifiers() == Qt::ControlModifier &&
            (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
            HaeTosite(Text1[1]->text().trimmed().toInt(), key->key() == Qt::Key_PageUp ? -1 : 1);
            return true;
        }
        if (key->text() == u"+"_s) {
            KirjaaEroVastatilille();
            return true;
        }
        QListWidget* list = watched == Text1[2] ? List1[0] : List1[4];
        const bool open = watched == Text1[2] ? counterListActive_ : List1[4]->isVisible();
        const int k = key->key();
        const bool always = k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_End ||
                            k == Qt::Key_Home;
        if (key->modifiers() == Qt::NoModifier && (always || open) && moveListSelection(list, k))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kx::bookkeeping
