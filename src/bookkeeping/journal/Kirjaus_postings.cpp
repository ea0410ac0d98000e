// The voucher window's automatic postings and small row commands: the
// month-end VAT posting, the two import windows (offered only on an empty
// voucher), the description commands F7 and F8, the "no messages" half of
// the save-messages option pair, and the lenient voucher number of F3.

#include "bookkeeping/journal/Kirjaus.h"
#include "core/locale_settings.h"
#include "bookkeeping/statements/Kirjaus_eTasku.h"
#include "bookkeeping/statements/Kirjaus_tiliote.h"
#include "bookkeeping/vat/month_vat.h"
#include "core/translation.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping {

namespace style = platform::ui::style;

// Reads the number at the start of the text and ignores what follows it. With a decimal comma,
// "12,5abc" is cut to "12,5" and gives 12, and "1 234" gives 1 because the scan stops at the
// space. No value comes back when no digit follows the optional sign, when the number does not
// parse, or when it rounds to less than zero.
std::optional<int> voucherNumberOf(const QString& typed, QChar decimalPoint) {
    const QString t = typed.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    const qsizetype digitsFrom = i;
    while (i < t.size() && t[i].isDigit()) ++i;
    if (i == digitsFrom) return std::nullopt;
    // One decimal point at most is taken, either a full stop or the locale's own, so "1.2.3" is
    // read as "1.2".
    if (i < t.size() && (t[i] == u'.' || t[i] == decimalPoint)) {
        ++i;
        while (i < t.size() && t[i].isDigit()) ++i;
    }
    QString number = t.left(i);
    number.replace(decimalPoint, u'.');
    const std::optional<platform::Money> m = platform::Money::parse(number);
    if (!m) return std::nullopt;
    // Halves go to the even neighbour: "2,5" gives 2 and "3,5" gives 4. The sign is tested after
    // rounding, so "-0,4" counts as 0 while "-3" is refused.
    const platform::Money whole = m->rounded(0, platform::Rounding::HalfEven);
    if (whole < platform::Money()) return std::nullopt;
    return static_cast<int>(whole.raw() / platform::Money::kScale);
}

// Adds the items in front of actions that already stand in Mnu1, Mnu2 and the menu bar, so those
// menus must be built first. setPostingEnglishTexts later renames or hides what is made here.
void Kirjaus::buildPostingMenus() {
    auto add = [this](const QString& text, const QString& name, QAction* before,
                      const QKeySequence& key = {}) {
        auto* a = new QAction(text, Mnu1);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        // Qt appends the action when before is null, which happens for the F7 and F8 items if
        // nothing follows MnuPreviousDay.
        Mnu1->insertAction(before, a);
        return a;
    };
    // The grid's own Alt+Insert and Alt+Delete.
    MnuAddRow = add(u"&Lisää rivi   Alt-Insert"_s, u"MnuAddRow"_s, MnuNextDay);
    MnuDeleteRow = add(u"&Poista rivi  Alt-Delete"_s, u"MnuDeleteRow"_s, MnuNextDay);
    // The menu items go through the grid's key handler as if Alt were held, so menu and keyboard
    // share one path. The keys named in the two captions are only text; no shortcut is set for
    // them.
    auto gridKey = [this](int key) {
        Spread1_KeyDown(key, Qt::AltModifier);
    };
    connect(MnuAddRow, &QAction::triggered, this, [gridKey] { gridKey(Qt::Key_Insert); });
    connect(MnuDeleteRow, &QAction::triggered, this, [gridKey] { gridKey(Qt::Key_Delete); });
    // The actions are listed after the two row items have gone in, so the index is right for the
    // menu as it now stands. Both description items go in before the same action, which keeps F7
    // above F8.
    const QList<QAction*> items = Mnu1->actions();
    const qsizetype after = items.indexOf(MnuPreviousDay) + 1;
    QAction* beforeCopy = after < items.size() ? items.at(after) : nullptr;
    mnuGetPreviousText = add(u"&Vaihda selitteeksi edellisen rivin selite"_s,
                             u"mnuGetPreviousText"_s, beforeCopy, Qt::Key_F7);
    mnuGetName = add(u"&Vaihda selitteeksi tilin nimi"_s, u"mnuGetName"_s, beforeCopy, Qt::Key_F8);

    // Browsing by the number box: previous and next, and the lenient search.
    auto browse = [this](const QString& text, const QString& name, int direction, bool lenient,
                         const QKeySequence& key = {}) {
        auto* a = new QAction(text, Mnu2);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        Mnu2->insertAction(MnuEtsiTosite, a);
        connect(a, &QAction::triggered, this, [this, direction, lenient] {
            const QString box = Text1[1]->text();
            // The number box is read at the click. For "12a" the strict reading gives 0 and the
            // lenient one 12; a text with no usable number gives 0 either way.
            const int number =
                lenient ? voucherNumberOf(box, core::userLocale().decimalPoint().at(0)).value_or(0)
                        : box.trimmed().toInt();
            HaeTosite(number, direction);
        });
        return a;
    };
    MnuMovePrevious = browse(u"Näytä &edellinen tosite  Control-PageUp"_s, u"MnuMovePrevious"_s,
                             -1, false);
    MnuMoveNext = browse(u"Näytä &seuraava tosite  Control-PageDown"_s, u"MnuMoveNext"_s, 1, false);
    MnuFindCriteria = new QAction(u"&Tallenna hakuehto"_s, Mnu2);  // stores no criterion
    MnuFindCriteria->setObjectName(u"MnuFindCriteria"_s);
    Mnu2->insertAction(MnuEtsiTosite, MnuFindCriteria);
    MnuFindPrevious = browse(u"Etsi e&dellinen"_s, u"MnuFindPrevious"_s, -1, true,
                             QKeySequence(Qt::SHIFT | Qt::Key_F3));
    MnuFindNext = browse(u"Etsi Se&uraava"_s, u"MnuFindNext"_s, 1, true,
                         QKeySequence(Qt::CTRL | Qt::Key_F3));
    // The postings from the sister programs' databases: the six plain
    // summaries, then the two that post the VAT rows too.
    mnuUlkoinen = new QMenu(u"Kirjaus &toisesta ohjelmasta"_s, Mnu1);
    mnuUlkoinen->setObjectName(u"mnuUlkoinen"_s);
    Mnu1->insertMenu(MnuEnd, mnuUlkoinen);
    // The lock is read once, as the menu is built; this line does not follow later changes of it.
    mnuUlkoinen->menuAction()->setEnabled(!lukittu());
    // The key is what postingMaterial looks the program up by, and vat chooses which of the two
    // posting methods runs.
    struct Other {
        const char16_t* name;
        const char16_t* caption;
        const char16_t* key;
        bool vat;
    };
    const Other others[] = {
        {u"mMyynti", u"Myynti", u"Myyntitiedosto", false},
        {u"mMMaksut", u"Myyntireskontran maksut", u"MMaksutiedosto", false},
        {u"mOstot", u"Ostot", u"Ostotiedosto", false},
        {u"mOMaksut", u"Ostoreskontran maksut", u"OMaksutiedosto", false},
        {u"mPalkat", u"Palkat", u"Palkattiedosto", false},
        {u"mPalkkojenMaksut", u"Palkkojen maksut", u"PMaksutiedosto", false},
        {u"mMyyntiAlv", u"Myynti - kirjataan myös alv", u"Myyntitiedosto", true},
        {u"mOstotAlv", u"Ostot - kirjataan myös alv", u"Ostotiedosto", true},
    };
    for (const Other& o : others) {
        // At the first VAT entry the menu holds exactly six actions, so the separator goes in.
        // With it and that entry the count is eight, so the second VAT entry adds none. The six
        // must change along with the number of plain rows in the table, and the VAT rows must stay
        // last.
        if (o.vat && mnuUlkoinen->actions().size() == 6) mnuUlkoinen->addSeparator();
        QAction* a = mnuUlkoinen->addAction(QString::fromUtf16(o.caption));
        a->setObjectName(QString::fromUtf16(o.name));
        // The key and the flag are copied into the handler because the table is local and is gone
        // when the menu item is clicked.
        connect(a, &QAction::triggered, this, [this, key = QString::fromUtf16(o.key), vat = o.vat] {
            if (vat) KirjausReskontrasta_Alv_Kirjataan(key);
            else KirjausReskontrasta(key);
        });
    }
    // Everything inserted before MnuEnd lines up in the order of the calls, so the separator ends
    // up directly above MnuEnd.
    mKirjaaTositeTiliote = add(u"Kirjaa tositetiliote"_s, u"mKirjaaTositeTiliote"_s, MnuEnd);
    mKirjaaKuukaudenAlv = add(u"Kirjaa kuukauden arvonlisävero"_s, u"mKirjaaKuukaudenAlv"_s, MnuEnd);
    Mnu1->insertSeparator(MnuEnd);
    connect(mnuGetPreviousText, &QAction::triggered, this, &Kirjaus::mnuGetPreviousText_Click);
    connect(mnuGetName, &QAction::triggered, this, &Kirjaus::mnuGetName_Click);
    connect(mKirjaaTositeTiliote, &QAction::triggered, this, &Kirjaus::mKirjaaTositeTiliote_Click);
    connect(mKirjaaKuukaudenAlv, &QAction::triggered, this, &Kirjaus::KirjaaKuukaudenAlv);

    Mnu22 = new QMenu(u"eTasku"_s, menuBar);
    Mnu22->setObjectName(u"Mnu22"_s);
    menuBar->insertMenu(Mnu2->menuAction(), Mnu22);
    meTasku = Mnu22->addAction(u"Kirjaus eTaskusta"_s);
    meTasku->setObjectName(u"meTasku"_s);
    connect(meTasku, &QAction::triggered, this, &Kirjaus::meTasku_Click);

}

// Uses the actions made by buildPostingMenus and buildMessagesOffItem, so both must have run.
// Changing a text leaves the shortcut of the action as it was.
void Kirjaus::setPostingEnglishTexts() {
    auto t = [](const char* s) { return core::TranslText(QString::fromLatin1(s)); };
    MnuMessagesOff->setText(t("&No messages"));
    MnuAddRow->setText(t("&Add row   Alt-Insert"));
    MnuDeleteRow->setText(t("&Delete row  Alt-Delete"));
    MnuMovePrevious->setText(t("Show previous entry Control-PageUp"));
    MnuMoveNext->setText(t("Show next entry  Control-PageDown"));
    MnuFindCriteria->setText(t("Save search text"));
    MnuFindPrevious->setText(t("Find previous"));
    MnuFindNext->setText(t("Find next"));
    mnuGetPreviousText->setText(t("Copy description from previous row"));
    mnuGetName->setText(t("Copy description from account name"));
    mKirjaaKuukaudenAlv->setText(t("Calculate and post VAT of this month"));
    // The statement and receipt imports post to the Finnish tables only.
    mKirjaaTositeTiliote->setVisible(false);
    // A submenu is hidden through its menuAction, the entry shown in the parent; setVisible on the
    // QMenu itself would concern the popup.
    mnuUlkoinen->menuAction()->setVisible(false);
    Mnu22->menuAction()->setVisible(false);
}

// The item is appended, so it lands beside MnuMessages only while that is the last item of Mnu1.
// MnuMessages must also have its stored state by then, since the new item starts as its opposite.
void Kirjaus::buildMessagesOffItem() {
    MnuMessagesOff = new QAction(u"&Ei viestejä tallennettaessa"_s, Mnu1);
    MnuMessagesOff->setObjectName(u"MnuMessagesOff"_s);
    MnuMessagesOff->setCheckable(true);
    Mnu1->addAction(MnuMessagesOff);  // right after its partner
    MnuMessagesOff->setChecked(!MnuMessages->isChecked());
    // Clicking the checked item of the pair changes nothing; the other
    // takes the check from its partner.
    auto pair = [](QAction* clicked, QAction* partner) {
        // Qt toggles a checkable action before it emits triggered, so a click on the checked item
        // has just unchecked it and this puts the check back. setChecked does not emit triggered,
        // so the two handlers do not set each other off.
        clicked->setChecked(true);
        partner->setChecked(false);
    };
    connect(MnuMessages, &QAction::triggered, this,
            [this, pair] { pair(MnuMessages, MnuMessagesOff); });
    connect(MnuMessagesOff, &QAction::triggered, this,
            [this, pair] { pair(MnuMessagesOff, MnuMessages); });
}

// Row 1 has no row above it, hence the limit of 2. A row without an account, or an empty
// description above, leaves the cell alone. The text goes into the grid only, and the changed mark
// records that it is not yet saved.
void Kirjaus::mnuGetPreviousText_Click() {
    const int row = Spread1->activeRow();
    if (lukittu() || row < 2) return;
    if (Spread1->text(VcAccount, row).isEmpty()) return;
    const QString above = Spread1->text(VcDescription, row - 1);
    if (above.isEmpty()) return;
    Spread1->setText(VcDescription, row, above);
    Spread1->setChanged(true);
}

// An account that chart_ does not hold has an empty name, and the description is then blanked.
void Kirjaus::mnuGetName_Click() {
    const int row = Spread1->activeRow();
    if (lukittu() || row <= 0) return;
    const QString account = Spread1->text(VcAccount, row);
    if (account.isEmpty()) return;
    Spread1->setText(VcDescription, row, HaeTiliTiedot(account));
    Spread1->setChanged(true);
}

// Gate for postings that need a voucher of their own. On false the user has already been told, so
// the caller just returns.
bool Kirjaus::emptyVoucherFor(const QString& title) {
    if (!dataRowsPresent()) return true;
    platform::ui::MsgBox(u"Siirry ensin uuden tositteen kirjaukseen."_s, style::Information, title);
    return false;
}

void Kirjaus::mKirjaaTositeTiliote_Click() {
    if (!emptyVoucherFor(u"Tositetiliotteen kirjaus"_s)) return;
    statements::Kirjaus_tiliote statement(KirjausKanta, TulosTili, Text1[0]->text(), this);
    // exec returns when the window is closed, and the window object lives until the end of this
    // method, so its result can still be asked. If no voucher was added, the empty voucher stays
    // on screen.
    statement.exec();
    // The window's result is the vouchers-added marker: then the last voucher shows.
    if (statement.vouchersAdded()) HaeTosite(1, 9);
}

// Works as the statement import does, but takes the window's own title for the message and passes
// no date.
void Kirjaus::meTasku_Click() {
    if (!emptyVoucherFor(windowTitle())) return;
    statements::Kirjaus_eTasku receipts(KirjausKanta, TulosTili, this);
    receipts.exec();
    // The window's result is the vouchers-added marker: then the last voucher shows.
    if (receipts.vouchersAdded()) HaeTosite(1, 9);
}

// Does not turn away a voucher with rows itself: it passes that fact on in gridHasRows and acts on
// the outcome. The header texts go in as typed, and the rows that come back are shown in the grid.
void Kirjaus::KirjaaKuukaudenAlv() {
    vat::MonthVatInput in;
    in.dateText = Text1[0]->text();
    in.voucherNumber = Text1[1]->text();
    in.voucherType = Text1[4]->text();
    in.gridHasRows = dataRowsPresent();
    const vat::MonthVatRun run =
        vat::KirjaaKuukaudenAlv(KirjausKanta, *names, TulosTili, vat, margin.on, in);
    // The date text is written back whatever the outcome; the rows, the voucher type and the
    // totals change only after Saved.
    Text1[0]->setText(run.dateText);
    if (run.outcome != vat::MonthVatRun::Saved) return;
    // The run's rows count from 0 and the grid's from 1, so rows.at(0) goes to grid row 1.
    for (int i = 0; i < run.rows.size(); ++i) writeRow(i + 1, run.rows.at(i));
    // The project column is set in a second pass, after writeRow has handled all rows, so the
    // run's value is the one that stays.
    for (int i = 0; i < run.rows.size(); ++i)
        Spread1->setText(VcProject, i + 1, run.rows.at(i)[VcProject]);
    Text1[4]->setText(run.voucherType);
    // The run has already saved these rows, so the changed mark and the save button are cleared.
    // This has to follow the cell writes above.
    Spread1->setChanged(false);
    tbTallenna->setEnabled(false);
    LaskeSummat();
}

}  // namespace kx::bookkeeping
