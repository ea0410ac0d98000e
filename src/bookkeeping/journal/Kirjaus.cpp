// The voucher window's controls, menus, toolbar and edition texts, and its
// opener.

#include "bookkeeping/journal/Kirjaus.h"

#include "core/context.h"
#include "core/translation.h"
#include "dispatch/handover.h"
#include "dispatch/openers.h"
#include "platform/grid/spread_grid.h"
#include "shell/MDIForm1.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping {

namespace {

QAction* checkable(QMenu* menu, const QString& text, const QString& name) {
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    a->setCheckable(true);
    return a;
}

QAction* item(QMenu* menu, const QString& text, const QString& name, const QKeySequence& key = {}) {
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    return a;
}

}  // namespace

Kirjaus::Kirjaus(QWidget* parent) : QWidget(parent) {
    setObjectName(u"Kirjaus"_s);
    setWindowTitle(u"Kirjaus"_s);
    resize(900, 520);
    buildMenus();
    buildToolbar();

    for (int i = 0; i < 5; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(u"Text1"_s);
        Text1[i]->setProperty("index", i);
    }
    Text1[0]->setMaximumWidth(110);
    connect(Text1[0], &QLineEdit::textEdited, this, [this] { dateChanged_ = true; });
    connect(Text1[0], &QLineEdit::editingFinished, this, [this] {
        if (dateChanged_) Text1_LostFocus(0);
    });
    Text1[1]->setMaximumWidth(80);
    Text1[2]->setMaximumWidth(90);
    Text1[3]->setReadOnly(true);
    Text1[3]->setFocusPolicy(Qt::NoFocus);
    Text1[4]->setMaximumWidth(80);
    Label4 = new QLabel(u"Tosite"_s, this);
    Label5 = new QLabel(u"Tositepäivä"_s, this);
    lblTositelaji = new QLabel(u"Tositelaji"_s, this);
    LabelVastatili = new QLabel(u"Vastatili"_s, this);
    auto* header = new QGridLayout;
    header->addWidget(Label5, 0, 0);
    header->addWidget(Text1[0], 1, 0);
    header->addWidget(Label4, 0, 1);
    header->addWidget(Text1[1], 1, 1);
    header->addWidget(lblTositelaji, 0, 2);
    header->addWidget(Text1[4], 1, 2);
    header->addWidget(LabelVastatili, 0, 3);
    header->addWidget(Text1[2], 1, 3);
    header->addWidget(Text1[3], 1, 4);
    header->setColumnStretch(4, 1);

    Spread1 = new platform::grid::SpreadGrid(this);
    Spread1->setObjectName(u"Spread1"_s);
    Spread1->setRowHeadingsVisible(false);
    designVoucherGrid(*Spread1);
    Spread1->setRowCount(5000);
    for (int i = 0; i < 5; ++i) {
        List1[i] = new QListWidget(this);
        List1[i]->setObjectName(u"List1"_s);
        List1[i]->setProperty("index", i);
        if (i > 0) List1[i]->hide();  // the pop-up lists of the cells
    }
    List1[0]->setMaximumWidth(260);
    // Enter in the list, or a mouse button pressed on an item, picks it; the
    // typing then goes on in the grid.
    const auto pickAndReturn = [this](QListWidgetItem* it) {
        List1_Pick(List1[0]->row(it));
        Spread1->setFocus();
    };
    connect(List1[0], &QListWidget::itemActivated, this, pickAndReturn);
    connect(List1[0], &QListWidget::itemPressed, this, pickAndReturn);
    auto* middle = new QHBoxLayout;
    middle->addWidget(Spread1, 1);
    middle->addWidget(List1[0]);

    auto sumBox = [this](QLineEdit*& box, const QString& name) {
        box = new QLineEdit(this);
        box->setObjectName(name);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(120);
    };
    sumBox(txtDebet, u"txtDebet"_s);
    sumBox(txtKredit, u"txtKredit"_s);
    sumBox(txtKirjausero, u"txtKirjausero"_s);
    const QString sums[] = {u"Debet"_s, u"Kredit"_s, u"Kirjausero"_s};
    auto* totals = new QHBoxLayout;
    lblTallentamatta = new QLabel(this);
    lblTallentamatta->setObjectName(u"lblTallentamatta"_s);
    {
        QPalette red = lblTallentamatta->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        lblTallentamatta->setPalette(red);
    }
    totals->addWidget(lblTallentamatta);
    totals->addStretch(1);
    QLineEdit* boxes[] = {txtDebet, txtKredit, txtKirjausero};
    for (int i = 0; i < 3; ++i) {
        SumLabel[i] = new QLabel(sums[i], this);
        SumLabel[i]->setObjectName(u"Label%1"_s.arg(i + 1));
        totals->addWidget(SumLabel[i]);
        totals->addWidget(boxes[i]);
    }
    Panel3D3 = new QLabel(this);
    Panel3D3->setObjectName(u"Panel3D3"_s);
    Panel3D3->setFrameShape(QFrame::Panel);
    Panel3D3->setFrameShadow(QFrame::Sunken);
    Panel3D3->setFixedHeight(21);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 0);
    layout->setSpacing(3);
    layout->setMenuBar(menuBar);
    layout->addWidget(Toolbar1);
    layout->addLayout(header);
    layout->addLayout(middle, 1);
    layout->addLayout(totals);
    auto* panels = new QHBoxLayout;
    panels->addWidget(Panel3D3, 1);
    for (QLabel** panel : {&PanelRow, &PanelRowBalance, &PanelCounter, &PanelCounterBalance}) {
        *panel = new QLabel(this);
        (*panel)->setFrameShape(QFrame::Panel);
        (*panel)->setFrameShadow(QFrame::Sunken);
        (*panel)->setFixedHeight(21);
        panels->addWidget(*panel, 1);
    }
    layout->addLayout(panels);
    wireGrid();
    buildBrowseToolbar();
    buildPostingMenus();
    buildMessagesOffItem();
}

Kirjaus::~Kirjaus() = default;

void Kirjaus::buildMenus() {
    menuBar = new QMenuBar(this);
    Mnu1 = menuBar->addMenu(u"&Toiminta"_s);
    mHaeMallitosite = item(Mnu1, u"Hae mallitosite"_s, u"mHaeMallitosite"_s, Qt::Key_F9);
    mTallennaMallitosite = item(Mnu1, u"Tallenna mallitositteeksi"_s, u"mTallennaMallitosite"_s,
                                QKeySequence(Qt::CTRL | Qt::Key_F9));
    connect(mHaeMallitosite, &QAction::triggered, this, &Kirjaus::mHaeMallitosite_Click);
    connect(mTallennaMallitosite, &QAction::triggered, this, &Kirjaus::mTallennaMallitosite_Click);
    Mnu1->addSeparator();
    MnuNextDay = item(Mnu1, u"&Lisää tositepäivään yksi päivä"_s, u"MnuNextDay"_s, Qt::Key_F6);
    MnuPreviousDay =
        item(Mnu1, u"&Vähennä tositepäivästä yksi päivä"_s, u"MnuPreviousDay"_s, Qt::Key_F5);
    connect(MnuNextDay, &QAction::triggered, this, [this] { ChangeDay(1); });
    connect(MnuPreviousDay, &QAction::triggered, this, [this] { ChangeDay(-1); });
    Mnu1->addSeparator();
    MnuEnd = item(Mnu1, u"S&ulje"_s, u"MnuEnd"_s);
    connect(MnuEnd, &QAction::triggered, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
        else close();
    });

    Mnu2 = menuBar->addMenu(u"&Siirry"_s);
    MnuGoToNew = item(Mnu2, u"&Uuden tositteen kirjaukseen"_s, u"MnuGoToNew"_s);
    connect(MnuGoToNew, &QAction::triggered, this, &Kirjaus::UusiTosite);

    Mnu3 = menuBar->addMenu(u"S&arakkeet"_s);
    MNaytaTositePv = checkable(Mnu3, u"Päiväys"_s, u"MNaytaTositePv"_s);
    MNaytaKustP = checkable(Mnu3, u"&Kustannuspaikka"_s, u"MNaytaKustP"_s);
    MNaytaKustL = checkable(Mnu3, u"Kustannus&laji"_s, u"MNaytaKustL"_s);
    MNaytaProjekti = checkable(Mnu3, u"&Projekti"_s, u"MNaytaProjekti"_s);
    MNaytaTilitys = checkable(Mnu3, u"&Tilitys"_s, u"MNaytaTilitys"_s);
    connect(MNaytaTositePv, &QAction::triggered, this, [this] { toggleColumn(MNaytaTositePv, VcDate, 8); });
    connect(MNaytaKustP, &QAction::triggered, this, [this] { toggleColumn(MNaytaKustP, VcCostCentre, 8); });
    connect(MNaytaKustL, &QAction::triggered, this, [this] { toggleColumn(MNaytaKustL, VcCostType, 8); });
    connect(MNaytaProjekti, &QAction::triggered, this, [this] { toggleColumn(MNaytaProjekti, VcProject, 8); });
    connect(MNaytaTilitys, &QAction::triggered, this, [this] { toggleColumn(MNaytaTilitys, VcCode, 8); });
    MNaytaNormSarAs = item(Mnu3, u"P&alauta alkuperäinen sarakeasettelu"_s, u"MNaytaNormSarAs"_s);
    connect(MNaytaNormSarAs, &QAction::triggered, this, &Kirjaus::restoreDefaultColumns);
    Mnu3->addSeparator();
    MnuCopyText = checkable(Mnu3, u"Hae selite aina edelliseltä &riviltä"_s, u"MnuCopyText"_s);
    MnuCopyName = checkable(Mnu3, u"Hae selitteeksi aina &tilin nimi"_s, u"MnuCopyName"_s);
    // Exactly one of the two copies the description.
    connect(MnuCopyText, &QAction::toggled, this, [this](bool on) { MnuCopyName->setChecked(!on); });
    connect(MnuCopyName, &QAction::toggled, this, [this](bool on) { MnuCopyText->setChecked(!on); });
    Mnu3->addSeparator();
    MnuShowAllAccounts = checkable(Mnu3, u"Näytä kaikki tilit"_s, u"MnuShowAllAccounts"_s);
    connect(MnuShowAllAccounts, &QAction::triggered, this, [this] {
        // The menu has toggled its own check; the button follows it.
        std::swap(listTag_, listTip_);
        tbList->setToolTip(listTip_);
        tbList->setChecked(!MnuShowAllAccounts->isChecked());
        TilitHakulistaan();
    });

    Mnu4 = menuBar->addMenu(u"&Ohje"_s);
    MnuHelp = item(Mnu4, u"&Ohje"_s, u"MnuHelp"_s, Qt::Key_F1);
    connect(MnuHelp, &QAction::triggered, this, [] {
        if (auto* main = shell::MDIForm1::instance()) main->HelpMnu_Click(0);
    });
}

void Kirjaus::buildToolbar() {
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(u"Toolbar1"_s);
    auto button = [this](const QString& key, const QString& text) {
        QAction* a = Toolbar1->addAction(text);
        a->setObjectName(key);
        a->setProperty("key", key);
        a->setToolTip(text);
        return a;
    };
    tbTallenna = button(u"tallenna"_s, u"Tallenna"_s);
    tbPoista = button(u"poista"_s, u"Poista"_s);
    tbList = button(u"list"_s, u"Tilit"_s);
    tbList->setCheckable(true);
    tbPaivita = button(u"paivita"_s, u"Kuukausi"_s);
    tbPaivita->setCheckable(true);
    connect(tbTallenna, &QAction::triggered, this, [this] { KirjaaTosite(); });
    connect(tbPoista, &QAction::triggered, this, &Kirjaus::PoistaTosite);
    connect(tbList, &QAction::triggered, this, [this] {
        std::swap(listTag_, listTip_);
        tbList->setToolTip(listTip_);
        MnuShowAllAccounts->setChecked(!MnuShowAllAccounts->isChecked());
        TilitHakulistaan();
    });
}

void Kirjaus::setEditionTexts() {
    auto t = [](const QString& s) { return core::TranslText(s); };
    if (!english_) {
        lblTositelaji->hide();
        Text1[4]->hide();
        Text1[2]->setToolTip(
            u"Vastatili: Esim. kassa- tai pankkitili, jolle voit kirjata automaattisesti "
            "debet-kredit eron painamalla Control-K."_s);
        Text1[0]->setToolTip(u"F5=Edellinen päivä - F6=Seuraava päivä"_s);
        return;
    }
    setWindowTitle(t(u"Journal Entry"_s));
    tbTallenna->setText(t(u"Save"_s));
    tbPoista->setText(t(u"Remove"_s));
    tbList->setText(t(u"Accounts"_s));
    tbPaivita->setText(t(u"Month"_s));
    Label4->setText(t(u"Entry no"_s));
    Label5->setText(t(u"Entry date"_s));
    lblTositelaji->setText(t(u"Type"_s));
    LabelVastatili->setText(t(u"Default account"_s));
    const QString sums[] = {u"Debit"_s, u"Credit"_s, u"Balance"_s};
    for (int i = 0; i < 3; ++i) SumLabel[i]->setText(t(sums[i]));
    Mnu1->setTitle(t(u"&Tools"_s));
    mHaeMallitosite->setText(t(u"Open a recurring transaction"_s));
    mTallennaMallitosite->setText(t(u"Save as recurring transaction"_s));
    MnuNextDay->setText(t(u"Add &one day to the entry date"_s));
    MnuPreviousDay->setText(t(u"&Subtract one day from the entry date"_s));
    MnuEnd->setText(t(u"Close"_s));
    Mnu2->setTitle(t(u"Browse"_s));
    MnuGoToNew->setText(t(u"New entry"_s));
    Mnu3->setTitle(t(u"Settings"_s));
    MNaytaTositePv->setText(t(u"Show date column"_s));
    MNaytaKustP->setText(t(u"Show department column"_s));
    MNaytaKustL->setText(t(u"Show cost type column"_s));
    MNaytaProjekti->setText(t(u"Show project column"_s));
    MNaytaTilitys->setText(t(u"Show VAT Code column"_s));
    MNaytaNormSarAs->setText(t(u"Restore default column settings"_s));
    MnuCopyText->setText(t(u"Always copy description from previous row"_s));
    MnuCopyName->setText(t(u"Always copy description from account name"_s));
    MnuShowAllAccounts->setText(t(u"Show all accounts"_s));
    Mnu4->setTitle(t(u"Help"_s));
    MnuHelp->setText(t(u"Help"_s));
    MNaytaKustL->setVisible(false);
    MNaytaProjekti->setVisible(false);
    setBrowseEnglishTexts();
    Text1[0]->setToolTip(t(u"F5=Previous date - F6=Next date"_s));
    Text1[2]->setToolTip(t(u"Default account: Press Control-K to post the debit - credit balance "
                           "to the Default account, e.g. a Petty Cash or a Bank account."_s));
    Text1[4]->setToolTip(t(u"Transaction type"_s));
    lblTositelaji->show();
    Text1[4]->show();
}

void registerJournalOpener() {
    static QPointer<Kirjaus> window;
    dispatch::Opener opener;
    opener.open = [](const dispatch::OpenRequest&) {
        dispatch::OpenResult result;
        if (window) {  // one voucher window: shown again
            window->show();
            window->activateWindow();
            result.tag = window->tag();
            return result;
        }
        auto* w = new Kirjaus;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = nullptr;
        if (auto* main = shell::MDIForm1::instance(); main && main->mdiArea) {
            sub = main->mdiArea->addSubWindow(w);
            sub->setAttribute(Qt::WA_DeleteOnClose);
        }
        if (!w->Form_Load()) {
            result.latausKeskeytetty = true;
            if (sub) delete sub;
            else delete w;
            return result;
        }
        window = w;
        if (sub) sub->show();
        w->show();
        result.tag = w->tag();
        return result;
    };
    opener.unload = [] {
        if (!window) return;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
            sub->close();
            delete sub;
        } else {
            window->close();
            delete window.data();
        }
    };
    dispatch::registerOpener(u"Kirjaus"_s, opener);
}

}  // namespace kx::bookkeeping
