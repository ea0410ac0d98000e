#include "payroll/window/palkkaformi.h"

#include "payroll/help_texts.h"

#include "runtime/caption_rows.h"
#include "runtime/standard_icons.h"

#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/iban.h"
#include "core/placement.h"
#include "core/text.h"
#include "dispatch/handover.h"
#include "payroll/income_types.h"
#include "payroll/pay_math.h"
#include "payroll/pay_rules.h"
#include "payroll/pay_store.h"
#include "payroll/upgrades.h"
#include "payroll/withholding.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/window_rules.h"
#include "shell/MDIForm1.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <span>

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace db = platform::db;
namespace ui = platform::ui;
using platform::Money;
using platform::Value;

namespace {

// Twips of the design to pixels.
constexpr int px(int twips) { return twips / 15; }

// A box under its caption at (x, y) of its frame, w pixels wide.
QLineEdit* boxIn(QWidget* frame, int x, int y, int w, const QString& caption, const QString& name,
                 const QString& boxTag = {}, int maxLength = 0) {
    auto* e = new QLineEdit(frame);
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption, frame);
        label->setGeometry(x, y, w + 40, 14);
        label->setBuddy(e);
    }
    e->setObjectName(name);
    e->setGeometry(x, y + 14, w, 20);
    e->setProperty("tag", boxTag);
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

// The hints of a box and of the caption above it.
void hintBoth(QLineEdit* box, const QString& captionHint, const QString& boxHint) {
    box->setToolTip(boxHint);
    for (QLabel* label : box->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == box) label->setToolTip(captionHint);
}

QComboBox* comboIn(QWidget* frame, int x, int y, int w, const QString& caption, const QString& name,
                   const QString& boxTag = {}) {
    auto* c = new QComboBox(frame);
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption, frame);
        label->setGeometry(x, y, w + 40, 14);
        label->setBuddy(c);
    }
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setGeometry(x, y + 14, w, 20);
    c->setProperty("tag", boxTag);
    return c;
}

QGroupBox* frameAt(QWidget* parent, const QString& caption, int l, int t, int w, int h) {
    auto* g = new QGroupBox(caption, parent);
    g->setGeometry(px(l), px(t), px(w), px(h));
    return g;
}

}  // namespace

Palkkaformi::Palkkaformi(QWidget* parent) : QWidget(parent) {
    setObjectName(u"Palkkaformi"_s);
    setWindowTitle(u"Palkkatiedot/laskenta"_s);
    Data1.setObjectName(u"erittelyt"_s);
    Data2.setObjectName(u"palkat"_s);
    Data2.setRecordSource(u"Palkat"_s);
    Data3.setRecordSource(u"Maksutiedot"_s);
    Data4.setRecordSource(kEmployeesAll);
    Data5.setRecordSource(u"Yhtio"_s);
    Data6.setRecordSource(u"Select * From Palkkalajit Where Palkkalaji>''"_s);
    Data7.setRecordSource(
        u"SELECT SUM(Verollinen) AS Verotettava, SUM(VahEnnenEnnPid) as VahEEPid, "
        "SUM(Ennakonpidatys) AS Vero, SUM (Veropaivia) AS Veropv FROM Palkat"_s);
    buildToolbar();
    buildLayout();
    buildCopyAndHelp();
    watchTypedBoxes();
    // The help button beside its box takes its room in the row.
    runtime::spreadRowsByCaptions(findChild<QScrollArea*>()->widget());
    connect(&Data2, &platform::DataControl::validate, this,
            [this](int& action, int) { Data2_Validate(action); });
    connect(&Data2, &platform::DataControl::reposition, this, [this] { Data2_Reposition(); });
    // A routine elsewhere (an import's save or calculation) wrote pays: the
    // lists and the shown pay are read again, new pays among them.
    connect(&Data2, &platform::DataControl::reread, this, [this] { payListChanged(); });
    connect(&Data2, &platform::DataControl::error, this,
            [](int code, const QString& text, int& response) {
                if (code != 3021 && code != 3426)
                    ui::MsgBox(u"Virhetilanne: "_s + QString::number(code) + u" - "_s + text,
                               ui::style::Information);
                response = 0;
            });
}

Palkkaformi::~Palkkaformi() {
    // A window deleted while shown hides only in QWidget's destructor, after
    // these members are gone: the grid must not tell it of the focus it
    // loses then.
    if (Grid1) Grid1->events().focus = nullptr;
}

void Palkkaformi::buildToolbar() {
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(u"Toolbar1"_s);
    const QList<std::pair<QString, QString>> keys{
        {u"uusi"_s, u"Lisää uusi"_s},
        {u"poista"_s, u"Poista"_s},
        {u"lista"_s, u"Näytä luettelo/Näytä yksi  -  F9"_s},
        {u"etsi"_s, u"Etsi Ctrl-F (Seuraava F3 Edellinen Shift-F3)"_s},
        {u"tulosta"_s, u"Tulosta"_s},
        {u"esikatsele"_s, u"Esikatsele"_s},
        {u"email"_s, u"Lähetä sähköpostina"_s},
        {u"laske"_s, u"Laske"_s},
        {u"tallenna"_s, u"Tallenna"_s},
        {u"lukitse"_s, u"Lukitse/Vapauta"_s},
        {u"ensimmainen"_s, u"Näytä ensimmäinen"_s},
        {u"edellinen"_s, u"Näytä edellinen - Ctrl+PageDown"_s},
        {u"seuraava"_s, u"Näytä seuraava - Ctrl+PageUp"_s},
        {u"viimeinen"_s, u"Näytä viimeinen"_s},
        {u"poistarivi"_s, u"Poista rivi (Alt-Delete)"_s},
        {u"lisaarivi"_s, u"Lisää rivi (Alt-Insert)"_s},
        {u"lajittele"_s, u"Muuta selausjärjestystä/lajittele"_s},
        {u"paivita"_s, u"Päivitä tiedot muilta näytöiltä"_s},
        {u"undo"_s, {}},
        {u"refresh"_s, {}},
        {u"replace"_s, {}},
        {u"help"_s, {}}};
    // "lista" and the hidden keys carry no command.
    const QStringList working{u"uusi"_s,        u"laske"_s,      u"tallenna"_s, u"lukitse"_s,
                              u"ensimmainen"_s, u"edellinen"_s,  u"seuraava"_s, u"viimeinen"_s,
                              u"lisaarivi"_s,   u"poistarivi"_s, u"etsi"_s,     u"poista"_s,
                              u"tulosta"_s,     u"esikatsele"_s, u"email"_s,    u"lajittele"_s,
                              u"paivita"_s};
    for (const auto& [key, tip] : keys) {
        // The same pictures as the register windows' toolbars; the key
        // stays the button's text for whoever reads it without them.
        QAction* a = Toolbar1->addAction(key);
        if (const QIcon icon = runtime::toolbarButtonIcon(key, this); !icon.isNull())
            a->setIcon(icon);
        a->setObjectName(key);
        a->setToolTip(tip);
        a->setEnabled(working.contains(key));
        a->setProperty("working", working.contains(key));
        if (key == u"lukitse") a->setCheckable(true);
        if (key == u"undo" || key == u"refresh" || key == u"replace" || key == u"help")
            a->setVisible(false);
        buttons_.insert(key, a);
        connect(a, &QAction::triggered, this, [this, key = key] { Toolbar1_ButtonClick(key); });
    }
}

void Palkkaformi::buildLayout() {
    // The design's inner area scrolls when the window is smaller than it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Toolbar1);
    auto* scroll = new QScrollArea(this);
    QWidget* canvas = new QWidget;
    canvas->setFixedSize(px(13095), px(9510) - px(360));
    scroll->setWidget(canvas);
    layout->addWidget(scroll, 1);
    // The frames' design tops count from under the toolbar.
    auto at = [](QGroupBox* g) { g->move(g->x(), g->y() - px(360)); };
    QWidget* const area = canvas;

    QGroupBox* f1 = frameAt(area, u"Palkansaajan tiedot"_s, 0, 360, 9900, 1935);
    at(f1);
    Text1[6] = boxIn(f1, 6, 16, 44, u"Palkkanro"_s, u"Text1_6"_s, u"num"_s);
    Combo1[0] = comboIn(f1, 60, 16, 192, u"&Nimi"_s, u"Combo1_0"_s);
    Combo1[1] = comboIn(f1, 260, 16, 90, u"Pankkiryhmä"_s, u"Combo1_1"_s, u"C Pankit"_s);
    // An account is an IBAN: the box takes letters and checks what is typed
    // by the bank-account type of the field layer, as every account box
    // does, and shows it, and keeps it, in groups of four as the employee
    // register shows it. (Its machine form, kept at a save, showed the same
    // account another way in each new pay.)
    Text1[2] = boxIn(f1, 356, 16, 170, u"Pankkitilin numero"_s, u"Text1_2"_s, u"T"_s);
    platform::DataControl::setDisplayRule(Text1[2], core::ibanPrintForm);
    Combo1[4] =
        comboIn(f1, 532, 16, 110, u"El.maksuperintä"_s, u"Combo1_4"_s, u"C Eläkejärjestelmä"_s);
    Text1[3] = boxIn(f1, 6, 54, 50, u"Peruspros"_s, u"Text1_3"_s, u"num"_s, 5);
    Text1[4] = boxIn(f1, 62, 54, 50, u"Lisäpros"_s, u"Text1_4"_s, u"num"_s, 5);
    Text1[5] = boxIn(f1, 118, 54, 70, u"Tuloraja e/v"_s, u"Text1_5"_s, u"num"_s, 9);
    Combo1[2] =
        comboIn(f1, 194, 54, 130, u"Verolask.tapa"_s, u"Combo1_2"_s, u"C Verolaskentatapa"_s);
    Combo1[5] = comboIn(f1, 330, 54, 110, u"Suorituslaji"_s, u"Combo1_5"_s, u"C Suorituslaji"_s);
    Combo1[5]->setToolTip(
        u"Jos maksat työkorvausta, niin merkitse Tulonsaajan lisätiedon tyyppi (koodi 3 - 10) "
        "kohtaan 'Suorituslaji'"_s);
    Text1[13] = boxIn(f1, 446, 54, 80, u"Verolask.alk.pv"_s, u"Text1_13"_s, u"date"_s, 10);
    Text1[9] = boxIn(f1, 546, 54, 60, u"Lisäeläke %"_s, u"Text1_9"_s, u"num"_s, 5);
    Text1[10] = boxIn(f1, 6, 92, 200, u"Vakuuttamisen poikkeustilanteen tyypit"_s, u"Text1_10"_s,
                      u"ptili"_s);
    Text1[10]->setToolTip(u"Merkitse koodit 1 - 11 välilyönnillä tai pilkulla erotettuna"_s);
    Combo1[6] = comboIn(f1, 250, 92, 180, u"Tulolajin koodi, jos ei sv-maksua"_s, u"Combo1_6"_s);
    Combo1[6]->addItems(tulolajiKoodit());
    Text1[11] = boxIn(f1, 440, 92, 110, u"Tulorek. aineistoviite"_s, u"Text1_11"_s, u"ptili"_s);
    Text1[12] = boxIn(f1, 566, 92, 80, u"Tulorek. tilakoodi"_s, u"Text1_12"_s, u"ptili"_s);
    lblLukitus = new QLabel(u"Lukitus"_s, f1);
    lblLukitus->setObjectName(u"lblLukitus"_s);
    lblLukitus->setGeometry(px(9900) - 130, 0, 120, 14);
    Combo1[3] = new QComboBox(f1);
    Combo1[3]->setObjectName(u"Combo1_3"_s);
    Combo1[3]->setEditable(true);
    Combo1[3]->hide();
    Text1[0] = new QLineEdit(f1);
    Text1[0]->setObjectName(u"Text1_0"_s);
    Text1[0]->setProperty("tag", u"num"_s);
    Text1[0]->hide();
    Text1[1] = new QLineEdit(area);
    Text1[1]->setObjectName(u"Text1_1"_s);
    Text1[1]->hide();
    Text4 = new QLineEdit(area);
    Text4->setObjectName(u"Text4"_s);
    Text4->hide();

    QGroupBox* f4 = frameAt(area, u"Maksutiedot"_s, 9900, 360, 3120, 3465);
    at(f4);
    f4->setToolTip(u"Klikkaa tästä, niin näet ohjeen maksuerästä ja takaisinperinnästä"_s);
    Text3[0] = boxIn(f4, 6, 16, 80, u"&Maksupv"_s, u"Text3_0"_s, u"date pakollinen"_s, 10);
    Text3[1] = boxIn(f4, 92, 16, 30, u"Eränro"_s, u"Text3_1"_s, u"num"_s, 2);
    Text3[1]->setToolTip(
        u"Merkitse 1 ensimmäiselle saman maksupäivän erälle ja 2 toiselle tämän "
        "saman maksupäivän maksuerälle"_s);
    Text3[2] = boxIn(f4, 128, 16, 35, u"Veropvt"_s, u"Text3_2"_s, u"num"_s, 7);
    Text3[3] = boxIn(f4, 168, 16, 30, u"Työpvt"_s, u"Text3_3"_s, u"num"_s, 3);
    Text3[7] = boxIn(f4, 6, 54, 80, u"Palkanmaksukausi"_s, u"Text3_7"_s, u"date"_s, 10);
    Text3[8] = boxIn(f4, 100, 54, 80, {}, u"Text3_8"_s, u"date"_s, 10);
    Text3[4] = boxIn(f4, 6, 92, 190, u"Ajalta - teksti"_s, u"Text3_4"_s, {}, 30);
    Text3[5] = boxIn(f4, 6, 130, 80, u"Ansaintakausi"_s, u"Text3_5"_s, u"date"_s, 10);
    Text3[6] = boxIn(f4, 100, 130, 80, {}, u"Text3_6"_s, u"date"_s, 10);
    chkAlkupalkka = new QCheckBox(u"Työ alkaa"_s, f4);
    chkAlkupalkka->setGeometry(6, 170, 90, 18);
    chkLoppupalkka = new QCheckBox(u"Työ päättyy"_s, f4);
    chkLoppupalkka->setGeometry(100, 170, 100, 18);
    chkAlkupalkka->setToolTip(
        u"Merkitse ruksi työsuhteen 1. palkkaan ja merkitse kohtaan "
        "'Ajalta - alkupv' työsuhteen alkamispäivä."_s);
    chkLoppupalkka->setToolTip(
        u"Merkitse ruksi työsuhteen viimeiseen palkkaan ja merkitse "
        "työsuhteen päättymispäivä kohtaan 'Ansaintakauden päättymispäivä'."_s);
    txtAlkupalkka = new QLineEdit(f4);
    txtAlkupalkka->setObjectName(u"txtAlkupalkka"_s);
    txtAlkupalkka->hide();
    txtLoppupalkka = new QLineEdit(f4);
    txtLoppupalkka->setObjectName(u"txtLoppupalkka"_s);
    txtLoppupalkka->hide();
    Text3[9] = boxIn(f4, 6, 190, 80, u"TP Maksupv"_s, u"Text3_9"_s, u"date"_s, 10);
    Text3[10] = boxIn(f4, 100, 190, 80, u"TP Enn.pid e"_s, u"Text3_10"_s, u"num"_s, 10);
    const QString recoveryDate = u"Takaisinperinän alkuperäinen maksupäivä"_s;
    hintBoth(Text3[9], recoveryDate, recoveryDate + u' ');
    const QString recoveryTax = u"Takaisinperintään kohdistuva ennakonpidätys"_s;
    hintBoth(Text3[10], recoveryTax, recoveryTax);
    connect(chkAlkupalkka, &QCheckBox::clicked, this, [this](bool on) {
        txtAlkupalkka->setText(on ? u"1"_s : QString());
        platform::DataControl::setDataChanged(txtAlkupalkka, true);
    });
    connect(chkLoppupalkka, &QCheckBox::clicked, this, [this](bool on) {
        txtLoppupalkka->setText(on ? u"1"_s : QString());
        platform::DataControl::setDataChanged(txtLoppupalkka, true);
    });
    connect(txtAlkupalkka, &QLineEdit::textChanged, this,
            [this](const QString& t) { chkAlkupalkka->setChecked(!t.isEmpty()); });
    connect(txtLoppupalkka, &QLineEdit::textChanged, this,
            [this](const QString& t) { chkLoppupalkka->setChecked(!t.isEmpty()); });

    QGroupBox* f2 = frameAt(area, u"Palkkaerittelyt"_s, 0, 2280, 9900, 6075);
    at(f2);
    Grid1 = new platform::grid::SpreadGrid(f2);
    Grid1->setObjectName(u"Grid1"_s);
    Grid1->setGeometry(px(60), px(210), px(9780), px(5805));

    QGroupBox* f3 = frameAt(area, u"Palkkasummat"_s, 9900, 3840, 3120, 4515);
    at(f3);
    const QList<std::pair<int, QString>> sums{
        {0, u"Rahapalkka"_s},        {1, u"Luontoisetu"_s},      {2, u"Verotettava tulo"_s},
        {3, u"Väh. ennen e.pid"_s},  {4, u"&Ennakonpidätys"_s},  {15, u"Väh. sv-maksusta"_s},
        {5, u"&Ay-jäsenmaksu"_s},    {6, u"Päiväraha"_s},        {7, u"Matkakorvaus"_s},
        {8, u"Muu veroton"_s},       {9, u"&Työel.vak.maksu"_s}, {13, u"&Lisäeläkemaksu"_s},
        {10, u"&Tyött.vak.maksu"_s}, {11, u"Muu pidätys"_s},     {12, u"Maksetaan"_s}};
    int y = 16;
    for (const auto& [index, caption] : sums) {
        auto* label = new QLabel(caption, f3);
        label->setGeometry(6, y + 2, 110, 16);
        auto* e = new QLineEdit(f3);
        label->setBuddy(e);
        e->setObjectName(u"Text2_"_s + QString::number(index));
        e->setProperty("tag", u"num"_s);
        e->setAlignment(Qt::AlignRight);
        e->setGeometry(118, y, 82, 19);
        Text2[index] = e;
        y += 19;
    }
    Text2[20] = new QLineEdit(f3);
    Text2[20]->setObjectName(u"Text2_20"_s);
    Text2[20]->setToolTip(
        u"Veroton luontoisetu, joka on tyel, tyött ja tapat.vak.maksujen alainen"_s);
    Text2[20]->hide();

    QGroupBox* f5 = frameAt(area, taxPeriodCaption(), 0, 8340, 9900, 795);
    f5->setObjectName(u"Frame5"_s);
    Frame5 = f5;
    at(f5);
    const QStringList captions{u"Verotettava tulo"_s, u"Väh ennen e.pid"_s, u"Ennakonpidätys"_s,
                               u"Veropäivät"_s,       u"Tuloraja"_s,        u"Veron perusosa"_s,
                               u"Veron lisäpr.osa"_s};
    for (int i = 0; i < 7; ++i) {
        TextVerolaskenta[i] =
            boxIn(f5, 6 + i * 92, 14, 86, captions[i], u"TextVerolaskenta_"_s + QString::number(i));
        TextVerolaskenta[i]->setReadOnly(true);
        TextVerolaskenta[i]->setAlignment(Qt::AlignRight);
    }
    QGroupBox* f6 = frameAt(area, {}, 9900, 8340, 3120, 795);
    at(f6);
    Text1[7] = boxIn(f6, 4, 8, 60, u"Sv-maksu%"_s, u"Text1_7"_s, u"num"_s);
    Text1[7]->setToolTip(u"Palkasta maksettava sairausvakuutusmaksu %"_s);
    Text1[8] = boxIn(f6, 70, 8, 60, u"Lisäel. ta%"_s, u"Text1_8"_s, u"num"_s);
    Text1[8]->setToolTip(u"Liäseläkemaksu, työnantajan osuus %"_s);
    Text2[14] = boxIn(f6, 136, 8, 66, u"Lisäel. ta"_s, u"Text2_14"_s, u"num"_s);
    Text2[14]->setToolTip(u"Lisäeläkemaksu, työnantajan osuus"_s);
    // The design's rows were measured for a narrower font: each row's
    // fields move apart as far as their captions need.
    runtime::spreadRowsByCaptions(area);

    StatusBar1 = new QStatusBar(this);
    layout->addWidget(StatusBar1);
    tilarivi = new QLabel(StatusBar1);
    tilarivi->setObjectName(u"tilarivi"_s);
    lajittelu = new QLabel(StatusBar1);
    lajittelu->setObjectName(u"lajittelu"_s);
    yhtionimi = new QLabel(StatusBar1);
    yhtionimi->setObjectName(u"yhtionimi"_s);
    StatusBar1->addWidget(tilarivi, 3);
    StatusBar1->addWidget(lajittelu, 1);
    StatusBar1->addWidget(yhtionimi, 1);
    // The canvas is as tall as its frames: the design's height left a strip
    // below the last frame that a 720-line screen has no room for, and the
    // tax-period frame then fell under the scrolled edge. The window opens
    // as large as its parts.
    // The two frames at the foot hold one row of boxes each and are no
    // taller than it.
    for (QGroupBox* foot : {f5, f6}) {
        int rows = 0;
        for (QWidget* w : foot->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden()) rows = std::max(rows, w->geometry().bottom() + 1);
        foot->resize(foot->width(), std::min(foot->height(), rows + 3));
    }
    int bottom = 0;
    for (QWidget* w : canvas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden()) bottom = std::max(bottom, w->geometry().bottom() + 1);
    canvas->setFixedHeight(bottom);
    gridFrame_ = f2;
    ratesFrame_ = f6;
    design_ = {f2->geometry(), Grid1->geometry(), f5->geometry(), f6->geometry(), bottom};
    const int frames = 2 * scroll->frameWidth();
    resize(canvas->width() + frames, Toolbar1->sizeHint().height() + canvas->height() + frames +
                                         StatusBar1->sizeHint().height());

    // The pay's fields, in the window's control order.
    const QList<std::pair<QWidget*, QString>> fields{{Text1[0], u"PalkkaId"_s},
                                                     {Text1[1], u"HenkiloId"_s},
                                                     {Combo1[0], u"Nimi"_s},
                                                     {Combo1[1], u"Pankki"_s},
                                                     {Text1[2], u"TiliNro"_s},
                                                     {Combo1[4], u"ElmPerinta"_s},
                                                     {Text1[3], u"Perusprosentti"_s},
                                                     {Text1[4], u"Lisaprosentti"_s},
                                                     {Text1[5], u"Tuloraja"_s},
                                                     {Combo1[2], u"Veromuoto"_s},
                                                     {Combo1[5], u"Suorituslaji"_s},
                                                     {Text1[13], u"VerolaskAlkPv"_s},
                                                     {Text1[9], u"Lisaelakepros"_s},
                                                     {Text1[10], u"VakPoikkeus"_s},
                                                     {Combo1[6], u"TulolajiKoodi"_s},
                                                     {Text1[11], u"TRviite"_s},
                                                     {Text1[12], u"TRtila"_s},
                                                     {Combo1[3], u"VerolaskAlkKK"_s},
                                                     {Text3[0], u"Maksupv"_s},
                                                     {Text3[1], u"Kuukausi"_s},
                                                     {Text3[2], u"Veropaivia"_s},
                                                     {Text3[3], u"Tyopaivia"_s},
                                                     {Text3[7], u"Kausi_pv1"_s},
                                                     {Text3[8], u"Kausi_pv2"_s},
                                                     {Text3[4], u"Ajalta"_s},
                                                     {Text3[5], u"Ajalta_pv1"_s},
                                                     {Text3[6], u"Ajalta_pv2"_s},
                                                     {txtAlkupalkka, u"Alkupalkka"_s},
                                                     {txtLoppupalkka, u"Loppupalkka"_s},
                                                     {Text3[9], u"EntMaksupv"_s},
                                                     {Text3[10], u"TPEnnPidatys"_s},
                                                     {Text2[0], u"Brutto"_s},
                                                     {Text2[1], u"Luontaisetu"_s},
                                                     {Text2[2], u"Verollinen"_s},
                                                     {Text2[3], u"VahEnnenEnnPid"_s},
                                                     {Text2[4], u"Ennakonpidatys"_s},
                                                     {Text2[15], u"VahSvMaksusta"_s},
                                                     {Text2[5], u"AYJasenmaksu"_s},
                                                     {Text2[6], u"Paivaraha"_s},
                                                     {Text2[7], u"KmKorvaus"_s},
                                                     {Text2[8], u"MuuVeroton"_s},
                                                     {Text2[9], u"Elakevakuutus"_s},
                                                     {Text2[13], u"Lisaelakemaksu"_s},
                                                     {Text2[10], u"TyottVakuutus"_s},
                                                     {Text2[11], u"MuuPidatys"_s},
                                                     {Text2[12], u"Maksetaan"_s},
                                                     {Text2[20], u"VerotonLuontoisetu"_s},
                                                     {Text1[7], u"SotuMaksuPros"_s},
                                                     {Text1[8], u"Lisaelake_tapros"_s},
                                                     {Text2[14], u"Lisaelakemaksu_ta"_s}};
    for (const auto& [w, field] : fields) {
        bound_.push_back({w, field});
        if (auto* e = qobject_cast<QLineEdit*>(w))
            connect(e, &QLineEdit::textEdited, this,
                    [e] { platform::DataControl::setDataChanged(e, true); });
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            connect(c->lineEdit(), &QLineEdit::textEdited, this,
                    [c] { platform::DataControl::setDataChanged(c, true); });
            c->installEventFilter(this);
            c->lineEdit()->installEventFilter(this);
        }
    }
    for (int i = 0; i < 7; ++i) {
        QComboBox* c = Combo1[i];
        connect(c, &QComboBox::activated, this, [this, c, i] {
            platform::DataControl::setDataChanged(c, true);
            Combo1_Click(i);
        });
    }
    for (const auto& boxes :
         {std::span<QLineEdit* const>(Text1), std::span<QLineEdit* const>(Text2),
          std::span<QLineEdit* const>(Text3)})
        for (QLineEdit* e : boxes)
            if (e) e->installEventFilter(this);
    connect(Text1[0], &QLineEdit::textChanged, this, [this] {
        if (Data2.recordset().isOpen() && !Data2.recordset().eof())
            Text1[6]->setText(QString::number(Data2.recordset().absolutePosition() + 1));
    });
    for (QLineEdit* e : {Text1[0], Text1[1], Text1[6], Text4}) e->setStyleSheet(u"color: grey"_s);
}

// ---- opening -----------------------------------------------------------------

bool Palkkaformi::open() {
    dispatch::LatausKeskeytetty = false;
    Form_Load();
    return !dispatch::LatausKeskeytetty;
}

void Palkkaformi::prepareGrid() {
    using platform::grid::SpreadGrid;
    Grid1->setColumnCount(16);
    Grid1->setRowCount(50);
    Grid1->setRowHeadingsVisible(false);
    const QStringList titles{u"ErittelyId"_s, u"HenkiloId"_s, u"PalkkaId"_s, u"Palkkalaji"_s,
                             u"Selite"_s,     u"Tulolaji"_s,  u"Tili"_s,     u"Kp"_s,
                             u"Kpl"_s,        u"A-hinta"_s,   u"Yhteensä"_s};
    for (int c = 1; c <= titles.size(); ++c) Grid1->setText(c, 0, titles[c - 1]);
    Grid1->setTextCell(4, -1, 4);
    Grid1->setTextCell(5, -1, 50);
    Grid1->setTextCell(6, -1, 6);
    Grid1->setTextCell(7, -1, 16);
    Grid1->setTextCell(8, -1, 10);
    Grid1->setNumberCell(9, -1, 4, *Money::parse(u"-99999999.9999"),
                         *Money::parse(u"99999999.9999"));
    Grid1->setNumberCell(10, -1, 4, *Money::parse(u"-999999.9999"), *Money::parse(u"999999.9999"));
    Grid1->setNumberCell(11, -1, 2, *Money::parse(u"-99999999.99"), *Money::parse(u"99999999.99"));
    Grid1->setNumberCharacters(u',', QChar(0xA0));
    Grid1->setFormula(11, u"(I#*J#)"_s);
    const double widths[] = {0, 0, 0, 7, 26.5, 6, 6, 6, 8, 9, 9};
    for (int c = 1; c <= 11; ++c) Grid1->setColumnWidthChars(c, widths[c - 1]);
    for (int c = 12; c <= Grid1->columnCount(); ++c) Grid1->setColumnWidthChars(c, 0);
    Grid1->setProtect(true);
    platform::grid::GridEvents& ev = Grid1->events();
    // The typed text is in the cell when the end of its edit is told; the
    // amount that follows it is told after, as a change of column 11.
    ev.editMode = [this](const platform::grid::EditModeEvent& e) {
        if (!e.entering) Grid1_EditEnd(e.col, e.row, e.changeMade);
    };
    ev.cellChanged = [this](int col, int row) { Grid1_Change(col, row); };
    ev.keyDown = [this](platform::grid::KeyDownEvent& e) {
        if ((e.modifiers & Qt::ControlModifier) &&
            (e.keyCode == Qt::Key_PageUp || e.keyCode == Qt::Key_PageDown)) {
            Form_KeyDown(e.keyCode, e.modifiers);
            e.keyCode = 0;
        } else if ((e.modifiers & Qt::AltModifier) &&
                   (e.keyCode == Qt::Key_Delete || e.keyCode == Qt::Key_Insert)) {
            Form_KeyDown(e.keyCode, e.modifiers);
            e.keyCode = 0;
        } else if ((e.modifiers & Qt::ControlModifier) &&
                   (e.keyCode == Qt::Key_Return || e.keyCode == Qt::Key_Enter)) {
            e.keyCode = 0;
            gridKeyPickers(Qt::Key_Return, e.modifiers);
        } else if (e.keyCode == Qt::Key_F2) {
            Grid1->setEditMode(true);
            e.keyCode = 0;
        } else if (e.keyCode == Qt::Key_Tab || e.keyCode == Qt::Key_Backtab) {
            if (QWidget* box = tabOutOfGrid(e.keyCode, e.modifiers)) {
                e.keyCode = 0;
                if (box->isVisible() && box->isEnabled()) box->setFocus(Qt::TabFocusReason);
            }
        }
    };
    // The hints follow the cells' texts, down to the first empty row.
    ev.toolTip = [this](int col, int row) {
        if (row < 1 || row > Grid1->lastDataRow() + 1) return QString();
        return payRowToolTip(tulolajiLuettelo(), col, Grid1->text(col, row));
    };
    ev.focus = [this](bool gained) {
        const bool on = gained && !button(u"lukitse"_s)->isChecked() &&
                        Grid1->activeRow() <= Grid1->lastDataRow();
        button(u"lisaarivi"_s)->setEnabled(on);
        button(u"poistarivi"_s)->setEnabled(on);
    };
}

// Where Tab takes the focus out of the pay rows, or nullptr when it moves
// among the cells: Tab from the amount below the rows and Ctrl+Tab to the
// withholding, Shift+Tab from the first pay type and Ctrl+Shift+Tab to the
// employee's name. A locked grid (a locked pay) keeps every Tab.
QWidget* Palkkaformi::tabOutOfGrid(int key, Qt::KeyboardModifiers modifiers) const {
    const int col = Grid1->activeColumn(), row = Grid1->activeRow();
    if (Grid1->isLocked(col, row)) return nullptr;
    const bool shift = key == Qt::Key_Backtab || modifiers.testFlag(Qt::ShiftModifier);
    QWidget* name = Combo1[0];
    QWidget* withholding = Text2[4];
    if (modifiers.testFlag(Qt::ControlModifier)) return shift ? name : withholding;
    if (shift) return row == 1 && col == 4 ? name : nullptr;
    return row > Grid1->lastDataRow() && col == 11 ? withholding : nullptr;
}

// ---- activation, closing, keys -----------------------------------------------------

void Palkkaformi::Form_Activate() {
    tag = u"Form_Activate"_s;
    try {
        Data2_Reposition();
    } catch (const platform::Error&) {
    }
}

void Palkkaformi::Form_Deactivate() {
    try {
        writeBoxes();
        MuotoileNumerot();
    } catch (const platform::Error&) {
    }
}

bool Palkkaformi::Form_QueryUnload() {
    bool keep = false;
    // A name no employee has is refused as a value is.
    if (data2Tag == u"Virhe" || data2Tag == u"Nimi") {
        keep = ui::MsgBox(u"Suljetaanko tallentamatta tietoja."_s,
                          ui::style::YesNo | ui::style::Exclamation | ui::style::DefaultButton2) !=
               ui::answer::Yes;
    } else if (data2Tag == u"GridEdit") {
        keep = true;
    }
    auto* focused = qobject_cast<QLineEdit*>(focusWidget());
    if (isVisible() && focused && !focused->isReadOnly() &&
        std::find(Text2.begin(), Text2.end(), focused) != Text2.end()) {
        try {
            LaskeMaksettava();
            writeBoxes();
        } catch (const platform::Error&) {
        }
    }
    return !keep;
}

void Palkkaformi::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitToHeight();
}

void Palkkaformi::fitToHeight() {
    auto* scroll = findChild<QScrollArea*>();
    if (!gridFrame_ || !scroll || !scroll->widget()) return;
    QWidget* canvas = scroll->widget();
    gridFrame_->setGeometry(design_.gridFrame);
    Grid1->setGeometry(design_.grid);
    Frame5->setGeometry(design_.taxPeriod);
    ratesFrame_->setGeometry(design_.rates);
    canvas->setFixedHeight(design_.canvasHeight);
    const int room = scroll->height() - 2 * scroll->frameWidth();
    if (room >= design_.canvasHeight) return;
    // What stays where it is: the frames beside the pay rows.
    int stays = 0;
    for (QWidget* w : canvas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && w != gridFrame_ && w != Frame5 && w != ratesFrame_)
            stays = std::max(stays, w->geometry().bottom() + 1);
    const int frameHeight =
        room - design_.gridFrame.y() - design_.taxPeriod.height() - design_.rates.height();
    // Too short even so, or too few pay rows left: the area scrolls.
    constexpr int kLeastGridFrame = 150;
    if (stays > room || frameHeight < kLeastGridFrame ||
        design_.rates.width() > design_.taxPeriod.width())
        return;
    const int given = design_.gridFrame.height() - frameHeight;
    gridFrame_->resize(design_.gridFrame.width(), frameHeight);
    Grid1->resize(design_.grid.width(), design_.grid.height() - given);
    Frame5->move(design_.taxPeriod.x(), design_.taxPeriod.y() - given);
    ratesFrame_->move(design_.taxPeriod.x(), Frame5->geometry().bottom() + 1);
    canvas->setFixedHeight(std::max(stays, ratesFrame_->geometry().bottom() + 1));
}

void Palkkaformi::closeEvent(QCloseEvent* event) {
    // A paid pay's row edit that the press on the close button ended asks
    // its question now, and the close goes on after the answer.
    finishFramePressEdit();
    // A number the cell refused keeps its edit: every later close was only
    // an attempt to end it and did nothing, without a word. It is told again
    // and the close asks at once; Kyllä gives up the edit and the pay's
    // unsaved changes with it, Ei keeps the cell.
    using platform::grid::SpreadGrid;
    const SpreadGrid::RefusedEdit refused =
        Grid1->leaveRefusedEdit([this] { return reg::askCloseWithoutSaving(windowTitle()); });
    if (refused == SpreadGrid::RefusedEdit::Kept) {
        event->ignore();
        return;
    }
    if (refused == SpreadGrid::RefusedEdit::GivenUp) {
        data2Tag = u"Virhe"_s;
        finishClose(event, false);
        return;
    }
    // A pay "uusi" added and left as it came is taken away, not written.
    bool discarded = discardUntouchedAddedPay();
    // Closing leaves the pay as the data source does: checked and written;
    // a check that fails makes the close ask first. The check came after the
    // question, so a refused value was told and the window closed on it.
    if (!discarded && !dispatch::LatausKeskeytetty) {
        int action = platform::DataControl::Close;
        try {
            Data2_Validate(action);
        } catch (const platform::Error&) {
        }
    }
    // A pay "uusi" added that names nobody cannot be calculated or paid: it
    // stayed behind as an empty pay, shown at the next opening. Closing says
    // so and asks; closed without saving, it is taken away.
    const bool namesNobody = !discarded && data2Tag.isEmpty() && addedPayNamesNobody();
    if (namesNobody) {
        ui::MsgBox(
            u"Palkansaaja puuttuu (kohta 'Nimi'). Palkkaa ei tallenneta ilman "
            "palkansaajaa."_s,
            ui::style::Exclamation);
        data2Tag = u"Nimi"_s;
    }
    // Named but without a single row, the pay "uusi" is no pay either: it was
    // kept as an empty pay whose tax days counted again in the employee's
    // next withholding. Closing asks; Kyllä takes it away.
    if (!discarded && data2Tag.isEmpty() && addedPayWithoutRows()) data2Tag = u"Virhe"_s;
    if (!Form_QueryUnload()) {
        if (namesNobody) Combo1[0]->setFocus();
        event->ignore();
        return;
    }
    finishClose(event, discarded);
}

void Palkkaformi::finishClose(QCloseEvent* event, bool discarded) {
    // Closed without saving: what was not written is given up, so that the
    // window losing the focus as it closes writes nothing of it.
    if (data2Tag == u"Virhe" || data2Tag == u"Nimi") {
        for (const Bound& b : bound_) platform::DataControl::setDataChanged(b.box, false);
        // The pay "uusi" added and not saved goes too: it stayed behind,
        // named and with rows and sums when they were typed, and a salary
        // file paid it beside the employee's pay of the batch.
        if (!discarded) discarded = discardUntouchedAddedPay(Discard::Unsaved);
    }
    if (!dispatch::LatausKeskeytetty) core::TallennaIkkunanSijainti(kSection, this);
    if (auto* main = shell::MDIForm1::instance(); main && main->pbRajaus) {
        main->pbRajaus->setValue(main->pbRajaus->minimum());
        main->pbRajaus->setVisible(false);
    }
    event->accept();
}

void Palkkaformi::keyPressEvent(QKeyEvent* event) {
    Form_KeyDown(event->key(), event->modifiers());
    QWidget::keyPressEvent(event);
}

void Palkkaformi::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier && key == Qt::Key_PageUp)
        Toolbar1_ButtonClick(u"edellinen"_s);
    else if (mods == Qt::ControlModifier && key == Qt::Key_PageDown)
        Toolbar1_ButtonClick(u"seuraava"_s);
    else if (mods == Qt::AltModifier && key == Qt::Key_Delete)
        Toolbar1_ButtonClick(u"poistarivi"_s);
    else if (mods == Qt::AltModifier && key == Qt::Key_Insert)
        Toolbar1_ButtonClick(u"lisaarivi"_s);
    else if (mods == Qt::ControlModifier && key == Qt::Key_F)
        Toolbar1_ButtonClick(u"etsi"_s);
    else if (mods == Qt::NoModifier && key == Qt::Key_F3)
        EtsiSeuraava();
    else if (mods == Qt::ShiftModifier && key == Qt::Key_F3)
        EtsiEdellinen();
}

// A move that cannot be made (a database error on the way) is told through
// the error handler, and the window stays on its pay.
void Palkkaformi::DataNavigate(const QString& key) {
    try {
        Toolbar1_ButtonClick(key);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

// ---- locking and formats ----------------------------------------------------------------

bool Palkkaformi::nameLocked() const { return nameLocked_; }

void Palkkaformi::ForminLukitus(bool release) {
    button(u"lukitse"_s)->setToolTip(release ? u"Lukitse"_s : u"Vapauta"_s);
    for (QLineEdit* e : Text1)
        if (e) e->setReadOnly(!release);
    for (QLineEdit* e : Text2)
        if (e) e->setReadOnly(!release);
    for (QLineEdit* e : Text3)
        if (e) e->setReadOnly(!release);
    for (QComboBox* c : Combo1) {
        c->setEnabled(release);
        c->lineEdit()->setReadOnly(!release);
    }
    nameLocked_ = !release;
    chkAlkupalkka->setEnabled(release);
    chkLoppupalkka->setEnabled(release);
    Grid1->setBlockLocked({1, 1, Grid1->columnCount(), Grid1->rowCount()}, !release);
    for (const QString& key : {u"laske"_s, u"tallenna"_s}) button(key)->setEnabled(release);
    if (Grid1_HiddenRowCnt() < Grid1->lastDataRow() && !Combo1[0]->currentText().isEmpty()) {
        Combo1[0]->lineEdit()->setReadOnly(true);
        nameLocked_ = true;
    }
    for (int i : {0, 1, 2, 3, 6, 7, 8, 11, 12}) Text2[i]->setReadOnly(true);
    for (QLineEdit* e : {Text1[6], Text1[1], Text1[0], Text4}) e->setReadOnly(true);
}

void Palkkaformi::MuotoileNumerot() {
    auto format = [](QLineEdit* e, bool whole) {
        const std::optional<Money> v = readAmount(e->text());
        if (!v || e->text().trimmed().isEmpty()) return;
        const QString text = whole ? QString::number(qRound64(v->toDouble())) : formatSum(*v);
        if (text != e->text()) {
            e->setText(text);
            platform::DataControl::setDataChanged(e, true);
        }
    };
    for (int i = 0; i <= 15; ++i) format(Text2[i], false);
    for (int i = 0; i < 7; ++i) format(TextVerolaskenta[i], i == 3);
    const std::optional<Money> withholding = readAmount(Text2[4]->text());
    if (withholding && withholding->isNegative())
        tilarivi->setText(u"Veron ennakonpidätys on negatiivinen"_s);
    const std::optional<Money> net = readAmount(Text2[12]->text());
    if (net && net->isNegative()) tilarivi->setText(u"Maksettava määrä on negatiivinen"_s);
}

// ---- toolbar -------------------------------------------------------------------------------

bool Palkkaformi::askRelease() {
    if (!button(u"lukitse"_s)->isChecked()) return true;
    if (ui::MsgBox(u"Tiedot on lukittu. Haluatko poistaa lukituksen muutosten tekemiseksi?\r\n\r\n"
                   "Lukitus palautuu ennalleen, kun klikkaat 'Lukitse/Vapauta' -painiketta tai "
                   "suljet tietojen käsittelyikkunan."_s,
                   ui::style::YesNo | ui::style::Information) != ui::answer::Yes)
        return true;  // No: the command runs with the window still locked
    // Yes releases the window; the user presses the button again.
    ForminLukitus(true);
    lblLukitus->setText(u"Lukitus vapautettu"_s);
    button(u"lukitse"_s)->setChecked(false);
    return false;
}

void Palkkaformi::Toolbar1_ButtonClick(const QString& rawKey) {
    const QString key = rawKey.toLower();
    QAction* b = button(key);
    if (!b) return;
    if ((key == u"paivita" || key == u"lisaarivi" || key == u"poistarivi" || key == u"uusi" ||
         key == u"poista") &&
        !askRelease())
        return;
    if (key == u"ensimmainen" || key == u"edellinen" || key == u"seuraava" || key == u"viimeinen") {
        moveTo(key);
    } else if (key == u"poista") {
        deletePayCommand();
    } else if (key == u"paivita") {
        refreshCommand();
    } else if (key == u"lajittele") {
        sortCommand();
    } else if (key == u"tulosta" || key == u"esikatsele" || key == u"email") {
        printCommand(key);
    } else if (key == u"laske") {
        LaskePalkat();
        // A calculation that stored nothing (refused, asked and declined)
        // leaves the pay "uusi" added as unsaved as it was.
        if (calculationStored_) keepAddedPayWhenSaved();
    } else if (key == u"etsi") {
        etsi();
    } else if (key == u"tallenna") {
        int action = platform::DataControl::Update;
        Data2_Validate(action);
        if (data2Tag == u"Virhe" || action == 0) return;
        payToWrite();
        writeBoxes();
        MuotoileNumerot();
        keepAddedPayWhenSaved();
    } else if (key == u"uusi") {
        newPay();
    } else if (key == u"lisaarivi") {
        insertRow();
    } else if (key == u"poistarivi") {
        deleteRow();
    } else if (key == u"lukitse") {
        if (b->toolTip() == u"Vapauta") {
            ForminLukitus(true);
            lblLukitus->setText(u"Lukitus vapautettu"_s);
            b->setChecked(false);
        } else {
            ForminLukitus(false);
            lblLukitus->setText(u"Lukitus"_s);
            b->setChecked(true);
        }
    }
}

void Palkkaformi::moveTo(const QString& key) {
    // Leaving an untouched new pay takes it away; the move goes on among
    // the pays that are the user's.
    if (discardUntouchedAddedPay()) {
        const QString saved = tag;
        tag = u"startup"_s;
        Data2.refresh();
        tag = saved;
        db::Recordset& left = Data2.recordset();
        if (left.isOpen() && left.recordCount() > 0) {
            if (key == u"ensimmainen")
                Data2.moveFirst();
            else
                Data2.moveLast();
        }
        return;
    }
    db::Recordset& rs = Data2.recordset();
    if (!rs.isOpen() || rs.recordCount() < 1) return;
    const qint64 at = rs.absolutePosition();
    if (key == u"ensimmainen")
        Data2.moveFirst();
    else if (key == u"viimeinen")
        Data2.moveLast();
    else if (key == u"edellinen" && at > 0)
        Data2.movePrevious();
    else if (key == u"seuraava" && at + 1 < rs.recordCount())
        Data2.moveNext();
}

QStringList Palkkaformi::payBoxTexts() const {
    QStringList texts;
    for (const Bound& b : bound_) texts << platform::DataControl::controlText(b.box);
    return texts;
}

qint64 Palkkaformi::storedPayRows(std::int64_t palkkaId) {
    db::Recordset rs = db().openRecordset(u"SELECT COUNT(*) FROM Erittely WHERE PalkkaId = ?"_s,
                                          db::RecordsetType::Snapshot, {Value(palkkaId)});
    return rs.eof() ? 0 : rs.value(0).toInt();
}

bool Palkkaformi::addedPayUntouched() {
    if (!addedPay_ || shownPayId() != *addedPay_) return false;
    if (Grid1->isEditing() || payBoxTexts() != addedPayTexts_) return false;
    try {
        return storedPayRows(*addedPay_) == addedPayRows_;
    } catch (const platform::Error&) {
        return false;
    }
}

bool Palkkaformi::addedPayNamesNobody() {
    if (!Combo1[0]->currentText().trimmed().isEmpty() || shownEmployeeId() > 0) return false;
    return addedPayWithoutRows();
}

bool Palkkaformi::addedPayWithoutRows() {
    if (!addedPay_ || shownPayId() != *addedPay_ || Grid1->isEditing()) return false;
    try {
        return storedPayRows(*addedPay_) == 0;
    } catch (const platform::Error&) {
        return false;
    }
}

bool Palkkaformi::discardUntouchedAddedPay(Discard when) {
    const bool shown = addedPay_ && shownPayId() == *addedPay_ && !Grid1->isEditing();
    if (!(when == Discard::Untouched ? addedPayUntouched() : shown)) return false;
    const std::int64_t id = *addedPay_;
    addedPay_.reset();
    try {
        db::WriteTransaction transaction(db());
        db().execute(u"DELETE FROM Erittely WHERE PalkkaId = ?"_s, {Value(id)});
        db().execute(u"DELETE FROM Palkat WHERE PalkkaId = ?"_s, {Value(id)});
        transaction.commit();
    } catch (const platform::Error& e) {
        ui::MsgBox(e.text(), ui::style::Exclamation);
        return false;
    }
    return true;
}

void Palkkaformi::newPay() {
    // The pay "uusi" added and nobody typed into is the new pay still: a
    // second press adds no second empty pay behind it.
    if (addedPayUntouched()) {
        Combo1[0]->setFocus();
        return;
    }
    const bool hadPays = Data2.recordset().isOpen() && Data2.recordset().recordCount() > 0;
    int action = platform::DataControl::AddNew;
    Data2_Validate(action);
    if (action == 0) return;
    writeBoxes();
    // A first pay left untouched is not kept beside the new one.
    firstPay_.reset();
    tag = u"startup"_s;
    // The new pay gets its key at once, as the pay rows written into it
    // need one; the start data's payment date is its first guess.
    QDate date = Data3.recordset().eof() ? QDate() : Data3.recordset().value(u"Maksupv"_s).toDate();
    if (!date.isValid()) date = QDate::currentDate();
    const std::int64_t palkkaId = addEmptyPay(db(), date);
    tag.clear();
    reloadPay(palkkaId);
    for (const Bound& b : bound_) {
        if (b.field == u"PalkkaId" || b.field == u"Maksupv") continue;
        platform::DataControl::setControlText(b.box, QString());
    }
    // The first pay of an empty list is written without start data.
    if (hadPays) fillStartData();
    Combo1[0]->setCurrentIndex(-1);
    Combo1[0]->setEditText(QString());
    ForminLukitus(true);
    Combo1[0]->setFocus();
    addedPay_ = palkkaId;
    addedPayTexts_ = payBoxTexts();
    try {
        addedPayRows_ = storedPayRows(palkkaId);
    } catch (const platform::Error&) {
        addedPay_.reset();
    }
}

}  // namespace kx::payroll
