#include "filings/windows/PIlmoitusKatre.h"

#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "core/version.h"
#include "filings/transport/certificate.h"
#include "filings/transport/register_settings.h"
#include "filings/transport/separate_report.h"
#include "filings/windows/PIlmoitusKatreVarmenne.h"
#include "payroll/pay_rules.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "runtime/frm_editor.h"
#include "runtime/handover.h"
#include "runtime/katre_account.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include "platform/windows1252.h"
#include "runtime/select_on_entry.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

QString workingFolder() {
    return core::TyoKansio.isEmpty() ? QDir::currentPath() : core::TyoKansio;
}

QTableWidget* grid(const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->setDefaultSectionSize(20);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void fillRow(QTableWidget* table, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size() && c < table->columnCount(); ++c)
        table->setItem(row, c, new QTableWidgetItem(cells[c]));
}

const QString kOilmoitusKey = u"Ilmoittamistapa"_s;

}  // namespace

QString tableText(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

// Runs a handler under the program's error guard: an error ends the
// command with its message and the window stays.
template <class F>
void guarded(F&& handler) {
    try {
        handler();
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

PIlmoitusKatre::PIlmoitusKatre(QWidget* parent) : QWidget(parent), log_(workingFolder()) {
    setObjectName(u"PIlmoitusKatre"_s);
    setWindowTitle(u"Palkkatietoilmoitus tulorekisteriin"_s);
    setWindowFlag(Qt::Window);
    buildLayout();
    connectHandlers();
    viewer = [this](const QString& caption, const QString& text) {
        runtime::EditoriTila = 0;
        runtime::EditoriTiedosto.clear();
        runtime::frmEditor editor(this);
        editor.setWindowTitle(caption);
        editor.txtEdit2->setPlainText(text);
        editor.txtEdit2->setReadOnly(true);
        editor.txtEdit2->moveCursor(QTextCursor::End);
        editor.resetChanged(editor.txtEdit2);
        editor.exec();
    };
    today = [] { return QDate::currentDate(); };
}

// The controls go after this part of the window: a tab or focus change they
// signal while they are taken down reaches no handler.
PIlmoitusKatre::~PIlmoitusKatre() {
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

void PIlmoitusKatre::buildLayout() {
    auto* frame1 = new QGroupBox(u"Lähettäjä"_s);
    auto* senderGrid = new QGridLayout(frame1);
    Text0[1] = new QLineEdit;
    Text0[1]->setToolTip(u"Ilmoituksen lähettäjän y-tunnus, jolle on haettu varmenne"_s);
    Text0[2] = new QLineEdit;
    Text0[2]->setEchoMode(QLineEdit::Password);
    Text0[2]->setToolTip(u"Varmenteen hakemisessa käytetty siirtoavaimen mukana saatu salasana"_s);
    CheckTallennaSalasana = new QCheckBox(u"Tallenna salasana"_s);
    CheckNaytaSalasana = new QCheckBox(u"Näytä salasana"_s);
    senderGrid->addWidget(new QLabel(u"Y-tunnus"_s), 0, 0);
    senderGrid->addWidget(Text0[1], 0, 1);
    senderGrid->addWidget(new QLabel(u"Salasana"_s), 1, 0);
    senderGrid->addWidget(Text0[2], 1, 1);
    senderGrid->addWidget(CheckTallennaSalasana, 2, 1);
    senderGrid->addWidget(CheckNaytaSalasana, 3, 1);

    auto* frame2 = new QGroupBox(u"Asiointitapa"_s);
    auto* kindBox = new QVBoxLayout(frame2);
    lblAsiointitapa[0] = new QLabel(u"Oma asiointi"_s);
    lblAsiointitapa[0]->setToolTip(u"Palkanmaksaja lähettää ilmoitukset omalla y-tunnuksellaan"_s);
    lblAsiointitapa[1] = new QLabel(u"Toisen puolesta asiointi"_s);
    lblAsiointitapa[1]->setToolTip(
        u"Lähettäjä (yhtiö) on eri kuin palkanmaksaja, esim. tilitoimisto lähettäjänä"_s);
    kindBox->addWidget(lblAsiointitapa[0]);
    kindBox->addWidget(lblAsiointitapa[1]);

    auto* frame13 = new QGroupBox(u"Ilmoittamistapa"_s);
    auto* methodBox = new QVBoxLayout(frame13);
    optionTulolajit[0] = new QRadioButton(u"Rahapalkat tulolajeittain"_s);
    optionTulolajit[0]->setToolTip(u"Rahapalkat tulolajeittain eriteltynä."_s);
    optionTulolajit[1] = new QRadioButton(u"Rahapalkat yhteissummina"_s);
    methodBox->addWidget(optionTulolajit[0]);
    methodBox->addWidget(optionTulolajit[1]);
    optionTulolajit[0]->setChecked(true);

    Frame8 = new QGroupBox(u"Tuotanto / testi"_s);
    auto* testBox = new QVBoxLayout(Frame8);
    cmdEcho = new QPushButton(u"Yhteystesti (Echo)"_s);
    cmdEcho->setToolTip(u"Testaus. Tarkistetaan tietoliikenneyhteys tulorekisteriin."_s);
    chkTest = new QCheckBox(u"Testi"_s);
    testBox->addWidget(cmdEcho);
    testBox->addWidget(chkTest);
    Frame8->setVisible(false);

    auto* frame5 = new QGroupBox(u"Yhteyspäiväkirja"_s);
    auto* logBox = new QVBoxLayout(frame5);
    txtTransferLog = new QPlainTextEdit;
    txtTransferLog->setReadOnly(true);
    cmdShowLogfile = new QPushButton(u"Näytä yhteyshistoria"_s);
    logBox->addWidget(txtTransferLog, 1);
    logBox->addWidget(cmdShowLogfile, 0, Qt::AlignLeft);

    cmdOhje = new QPushButton(u"Ohje"_s);
    Command1 = new QPushButton(u"Ohje - Palkanmaksukausi"_s);
    Command1->setToolTip(u"Palkanmaksukausi ja palkan ansaintakausi"_s);

    SSTab1 = new QTabWidget;
    SSTab1->addTab(buildWageTab(), u"&Palkkatietoilmoitus"_s);
    SSTab1->addTab(buildSeparateTab(), u"Erillisilmoitus"_s);
    SSTab1->addTab(new QWidget, u"Palkkatietoilmoitukset"_s);
    SSTab1->setTabVisible(2, false);

    auto* left = new QVBoxLayout;
    left->addWidget(frame1);
    left->addWidget(frame2);
    left->addWidget(frame13);
    left->addWidget(Frame8);
    left->addWidget(frame5, 1);
    auto* helpRow = new QHBoxLayout;
    helpRow->addWidget(cmdOhje);
    helpRow->addWidget(Command1);
    left->addLayout(helpRow);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(SSTab1, 3);
    resize(1280, 780);
}

QWidget* PIlmoitusKatre::buildWageTab() {
    auto* tab = new QWidget;
    auto* choose = new QGridLayout;
    cboMaksupv = new QComboBox;
    cboMaksupv->setEditable(true);
    cboMaksupv->setInsertPolicy(QComboBox::NoInsert);
    cboMaksuera = new QComboBox;
    for (int i : {0, 1}) cboPalkanmaksukausi[i] = new QComboBox;
    choose->addWidget(new QLabel(u"Maksupäivä"_s), 0, 0);
    choose->addWidget(cboMaksupv, 0, 1);
    choose->addWidget(new QLabel(u"Maksuerä"_s), 0, 2);
    choose->addWidget(cboMaksuera, 0, 3);
    choose->addWidget(new QLabel(u"Palkanmaksukausi - alku- ja päättymispäivä"_s), 1, 0, 1, 2);
    choose->addWidget(cboPalkanmaksukausi[0], 1, 2);
    choose->addWidget(new QLabel(u"-"_s), 1, 3);
    choose->addWidget(cboPalkanmaksukausi[1], 1, 4);

    cmdLahetaPalkkailmoitus = new QPushButton(u"&Lähetä ilmoitus"_s);
    cmdLahetaPalkkailmoitus->setToolTip(u"Luo ilmoitus ja lähetä se tulorekisteriin"_s);
    cmdMuodostaXML = new QPushButton(u"&Näytä ilmoitus"_s);
    cmdMuodostaXML->setToolTip(u"Luo ilmoitus ja näytä tiedot. Testaus, ei lähetystä."_s);
    cmdTarkistaTila = new QPushButton(u"Tarkista tila"_s);
    cmdTarkistaTila->setToolTip(u"Tarkista lähetetyn ilmoituksen tila tulorekisteristä"_s);
    cmdMitatoiPalkkailmoitus = new QPushButton(u"Mitätöi"_s);
    cmdMitatoiPalkkailmoitus->setToolTip(
        u"Mitätöi valitun maksupäivän ja erän palkkatietoilmoitus"_s);
    cmdMitatoiPalkkailmoitus->setEnabled(false);
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {cmdLahetaPalkkailmoitus, cmdMuodostaXML, cmdTarkistaTila,
                           cmdMitatoiPalkkailmoitus})
        commands->addWidget(b);
    commands->addStretch();

    auto* frame10 = new QGroupBox(u"Palkkatietoilmoitus"_s);
    auto* reportBox = new QVBoxLayout(frame10);
    vaSpread5[0] = grid({u"Tiedon nimi"_s, u"Tieto"_s});
    vaSpread5[0]->setColumnWidth(0, 330);
    txtSearch[0] = new QLineEdit;
    runtime::selectsOnEntry(txtSearch[0]);
    cmdNaytaXml[0] = new QPushButton(u"XML"_s);
    cmdNaytaXml[0]->setToolTip(
        u"Näytä XML: Viimeksi muodostettu ilmoitus tai palvelupyyntö (XML)"_s);
    cmdCopyToC[0] = new QPushButton(u"Kopioi"_s);
    cmdCopyToC[0]->setToolTip(u"Kopioi lähetettävä ilmoitus leiketauluun (XML)"_s);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(u"Etsi palkkatietoa (kirjoita teksti tai tekstin osa)"_s));
    searchRow->addWidget(txtSearch[0], 1);
    searchRow->addWidget(cmdNaytaXml[0]);
    searchRow->addWidget(cmdCopyToC[0]);
    reportBox->addWidget(vaSpread5[0], 1);
    reportBox->addLayout(searchRow);

    auto* frame7 = new QGroupBox(u"Palkat"_s);
    vaSpread5[2] = grid({u"Aineistoviite"_s, u"Aineiston tila"_s, u"Ilmoituksen tila"_s,
                         u"PalkkaId"_s, u"Hetu"_s, u"Nimi"_s, u"Alkupv"_s, u"Päätt.pv"_s,
                         u"Rahapalkka"_s, u"Ammattikoodi"_s, u"Eläke"_s, u"Vak.poikkeus"_s});
    (new QVBoxLayout(frame7))->addWidget(vaSpread5[2]);
    vaSpread5[2]->setToolTip(
        u"Yksittäisen palkan ilmoitus: valitse palkka ja klikkaa hiiren oikeanpuoleisella "
        "näppäimellä."_s);
    vaSpread5[2]->setContextMenuPolicy(Qt::CustomContextMenu);
    mnuPalkka = new QMenu(u"Palkka"_s, this);
    connect(mnuPalkka->addAction(u"Lähetä uusi ilmoitus"_s), &QAction::triggered, this,
            [this] { guarded([this] { mnuLahetaUusi_Click(); }); });
    connect(mnuPalkka->addAction(u"Lähetä korvaava ilmoitus"_s), &QAction::triggered, this,
            [this] { guarded([this] { mnuLahetaKorvaava_Click(); }); });
    connect(mnuPalkka->addAction(u"Tarkista tila"_s), &QAction::triggered, this,
            [this] { guarded([this] { mnuTarkistaTilaPalkka_Click(); }); });
    mnuPalkka->addSeparator();
    mnuPalkka->addAction(u"Sulje valikko"_s);

    auto* frame9 = new QGroupBox(u"Tilakoodit tulorekisterissä"_s);
    (new QVBoxLayout(frame9))
        ->addWidget(new QLabel(u"0=Tuntematon 2=Käsittelyssä 3=Voimassa 4=Hylätty vastaanotossa "
                               "5=Hylätty käsittelyssä 6=Mitätöity"_s));

    auto* frame11 =
        new QGroupBox(u"Tästä palkkaerästä tulorekisteriin lähetetyt palkkatietoilmoitukset"_s);
    auto* sentBox = new QVBoxLayout(frame11);
    cmdHaeIlmoitukset = new QPushButton(u"Hae"_s);
    cmdHaeIlmoitukset->setToolTip(u"Hae lähetetyt taulukkoon"_s);
    vaSpreadIlmoitukset = grid({u"Aineistoviite"_s, u"Aineiston tila"_s, u"Kuukausi"_s,
                                u"Maksupv"_s, u"Jakson alkupv"_s, u"Jakson päätt.pv"_s});
    vaSpreadIlmoitukset->setToolTip(
        u"Lähetettyjen ilmoitusten tiedot: Klikkaa hiiren oikeanpuoleisella näppäimellä."_s);
    vaSpreadIlmoitukset->setContextMenuPolicy(Qt::CustomContextMenu);
    sentBox->addWidget(cmdHaeIlmoitukset, 0, Qt::AlignLeft);
    sentBox->addWidget(vaSpreadIlmoitukset);

    mnuAction2 = new QMenu(u"Toiminta2"_s, this);
    connect(mnuAction2->addAction(u"Hae Lähetetyt taulukkoon"_s), &QAction::triggered, this,
            [this] { guarded([this] { haeLahetetytValityspalvelimelta(); }); });
    mnuAction2->addSeparator();
    connect(mnuAction2->addAction(u"Näytä ilmoitus (xml)"_s), &QAction::triggered, this,
            [this] { guarded([this] { mnuNayta2_Click(); }); });
    connect(mnuAction2->addAction(u"Tarkista tila"_s), &QAction::triggered, this,
            [this] { guarded([this] { mnuTarkistaTila2_Click(); }); });
    connect(mnuAction2->addAction(u"Mitätöi"_s), &QAction::triggered, this,
            [this] { guarded([this] { mnuInvalidate2_Click(); }); });
    mnuAction2->addSeparator();
    mnuAction2->addAction(u"Sulje valikko"_s);

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(choose);
    layout->addLayout(commands);
    // The batch's pays and its sent reports lie side by side under the
    // report: in the main window's work area of a 720 px screen three lists
    // one above the other would each show two rows and a half.
    auto* lists = new QHBoxLayout;
    lists->addWidget(frame7, 3);
    lists->addWidget(frame11, 2);
    layout->addWidget(frame10, 1);
    layout->addLayout(lists, 1);
    layout->addWidget(frame9);
    return tab;
}

QWidget* PIlmoitusKatre::buildSeparateTab() {
    auto* tab = new QWidget;
    cboKk = new QComboBox;
    cboVuosi = new QComboBox;
    auto* monthRow = new QHBoxLayout;
    monthRow->addWidget(new QLabel(u"Kuukausi ja vuosi"_s));
    monthRow->addWidget(cboKk);
    monthRow->addWidget(cboVuosi);
    monthRow->addStretch();

    auto* frame3 = new QGroupBox(u"Lähetettävä erillisilmoitus"_s);
    auto* sums = new QGridLayout(frame3);
    txtPalkatYht = new QLineEdit;
    chkEiPalkkoja = new QCheckBox(u"101 Ei palkkoja"_s);
    txtSvMaksu = new QLineEdit;
    txtSvMaksuVahennys = new QLineEdit;
    sums->addWidget(new QLabel(u"Palkat yhteensä"_s), 0, 0);
    sums->addWidget(txtPalkatYht, 0, 1);
    sums->addWidget(chkEiPalkkoja, 1, 0, 1, 2);
    sums->addWidget(new QLabel(u"102 Sairausvakuutusmaksu"_s), 2, 0);
    sums->addWidget(txtSvMaksu, 2, 1);
    sums->addWidget(new QLabel(u"103 Vähennykset sv-maksusta"_s), 3, 0);
    sums->addWidget(txtSvMaksuVahennys, 3, 1);

    cmdLahetaErillisilmoitus = new QPushButton(u"Lähetä ilmoitus"_s);
    cmdLahetaErillisilmoitus->setToolTip(u"Lähetä erillisilmoitus tulorekisteriin"_s);
    cmdMuodostaXmlEI = new QPushButton(u"&Näytä ilmoitus"_s);
    cmdMuodostaXmlEI->setToolTip(u"Luo ilmoitus ja näytä tiedot. Testaus, ei lähetystä."_s);
    cmdTarkistaTila_Erillisilmoitus = new QPushButton(u"Tarkista tila"_s);
    cmdTarkistaTila_Erillisilmoitus->setToolTip(
        u"Tarkista lähetetyn erillisilmoituksen tila tulorekisteristä"_s);
    cmdMitatoiErillisilmoitus = new QPushButton(u"Mitätöi"_s);
    cmdMitatoiErillisilmoitus->setToolTip(u"Lähetä mitätöintiviesti tulorekisteriin"_s);
    cmdMitatoiErillisilmoitus->setEnabled(false);
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {cmdLahetaErillisilmoitus, cmdMuodostaXmlEI,
                           cmdTarkistaTila_Erillisilmoitus, cmdMitatoiErillisilmoitus})
        commands->addWidget(b);
    commands->addStretch();

    auto* frame4 = new QGroupBox(u"Lähetettävä erillisilmoitus"_s);
    auto* reportBox = new QVBoxLayout(frame4);
    vaSpread5[1] = grid({u"Tiedon nimi"_s, u"Tieto"_s});
    vaSpread5[1]->setColumnWidth(0, 330);
    txtSearch[1] = new QLineEdit;
    runtime::selectsOnEntry(txtSearch[1]);
    cmdNaytaXml[1] = new QPushButton(u"XML"_s);
    cmdNaytaXml[1]->setToolTip(u"Näytä lähetettävä ilmoitus (XML)"_s);
    cmdCopyToC[1] = new QPushButton(u"Kopioi"_s);
    cmdCopyToC[1]->setToolTip(u"Kopioi lähetettävä ilmoitus leiketauluun (XML)"_s);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(
        new QLabel(u"Etsi erillisilmoituksen tietoa (kirjoita teksti tai tekstin osa)"_s));
    searchRow->addWidget(txtSearch[1], 1);
    searchRow->addWidget(cmdNaytaXml[1]);
    searchRow->addWidget(cmdCopyToC[1]);
    reportBox->addWidget(vaSpread5[1], 1);
    reportBox->addLayout(searchRow);

    auto* frame12 = new QGroupBox(u"Lähetetyt erillisilmoitukset"_s);
    vaSpreadErillisilm = grid({u"Aineistoviite"_s, u"Aineiston tila"_s, u"Kuukausi"_s,
                               u"Palkkatieto"_s, u"Sairausvakuutusmaksu"_s,
                               u"Vähennys sv-maksusta"_s});
    (new QVBoxLayout(frame12))->addWidget(vaSpreadErillisilm);

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(monthRow);
    layout->addWidget(frame3);
    layout->addLayout(commands);
    layout->addWidget(frame4, 3);
    layout->addWidget(frame12, 1);
    return tab;
}

void PIlmoitusKatre::connectHandlers() {
    const auto on = [this](QPushButton* button, void (PIlmoitusKatre::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    on(cmdLahetaPalkkailmoitus, &PIlmoitusKatre::cmdLahetaPalkkailmoitus_Click);
    on(cmdMuodostaXML, &PIlmoitusKatre::cmdMuodostaXML_Click);
    on(cmdMitatoiPalkkailmoitus, &PIlmoitusKatre::cmdMitatoiPalkkailmoitus_Click);
    on(cmdTarkistaTila, &PIlmoitusKatre::cmdTarkistaTila_Click);
    on(cmdHaeIlmoitukset, &PIlmoitusKatre::haeLahetetytValityspalvelimelta);
    on(cmdMuodostaXmlEI, &PIlmoitusKatre::cmdMuodostaXmlEI_Click);
    on(cmdLahetaErillisilmoitus, &PIlmoitusKatre::cmdLahetaErillisilmoitus_Click);
    on(cmdMitatoiErillisilmoitus, &PIlmoitusKatre::cmdMitatoiErillisilmoitus_Click);
    on(cmdTarkistaTila_Erillisilmoitus, &PIlmoitusKatre::cmdTarkistaTila_Erillisilmoitus_Click);
    on(cmdEcho, &PIlmoitusKatre::cmdEcho_Click);
    on(cmdShowLogfile, &PIlmoitusKatre::cmdShowLogfile_Click);
    for (int i : {0, 1}) {
        on(cmdNaytaXml[i], &PIlmoitusKatre::cmdNaytaXml_Click);
        on(cmdCopyToC[i], &PIlmoitusKatre::cmdCopyToC_Click);
        connect(txtSearch[i], &QLineEdit::textChanged, this, [this, i] { txtSearch_Change(i); });
    }
    connect(cboMaksupv, &QComboBox::activated, this,
            [this] { guarded([this] { cboMaksupv_Click(); }); });
    connect(cboMaksupv->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { guarded([this] { cboMaksupv_Click(); }); });
    connect(cboMaksuera, &QComboBox::activated, this,
            [this] { guarded([this] { cboMaksuera_Click(); }); });
    connect(cboKk, &QComboBox::activated, this, [this] { guarded([this] { cboKk_Click(); }); });
    connect(cboVuosi, &QComboBox::activated, this,
            [this] { guarded([this] { cboKk_Click(); }); });
    connect(vaSpreadErillisilm, &QTableWidget::cellClicked, this,
            [this] { vaSpreadErillisilm_Click(); });
    connect(vaSpreadIlmoitukset, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuAction2->popup(vaSpreadIlmoitukset->mapToGlobal(at)); });
    connect(vaSpread5[2], &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuPalkka->popup(vaSpread5[2]->mapToGlobal(at)); });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
    connect(Text0[1], &QLineEdit::editingFinished, this, [this] {
        Text0[1]->setText(core::SiistiTeksti(Text0[1]->text()));
        setSenderKind();
    });
    connect(Text0[2], &QLineEdit::editingFinished, this,
            [this] { Text0[2]->setText(core::SiistiTeksti(Text0[2]->text())); });
    connect(CheckNaytaSalasana, &QCheckBox::toggled, this, [this](bool shown) {
        Text0[2]->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(chkTest, &QCheckBox::toggled, this, [this](bool ticked) {
        TuotantoYmparisto = ticked ? u"false"_s : u"true"_s;
    });
    connect(txtSvMaksu, &QLineEdit::editingFinished, this, [this] { formatAmountBox(txtSvMaksu); });
    connect(txtSvMaksuVahennys, &QLineEdit::editingFinished, this,
            [this] { formatAmountBox(txtSvMaksuVahennys); });
    connect(cmdOhje, &QPushButton::clicked, this, [this] {
        viewer(u"Tulorekisterin käyttöönotto - OHJE"_s, PIlmoitusKatreVarmenne::guidanceText());
    });
    connect(Command1, &QPushButton::clicked, this, [] {
        ui::MsgBox(
            u"Palkanmaksukausi: Palkkatietoilmoituksen lähetysikkunalla on kaksi valintalistaa: "
            "'Maksukauden alku- ja päättymispäivä'. Listat täytetään palkkojen kentistä 'Ajalta "
            "- alkupv' ja 'Ajalta - päätt.pv', ja päivämääriä voi muuttaa ennen ilmoituksen "
            "lähettämistä. Palkanmaksukausi koskee koko palkkaerää, se tallentuu "
            "tulorekisteriin ja näkyy palkansaajan palkkatiedoissa verohallinnon "
            "asiointipalvelussa.\r\n\r\nAnsaintakausi: Jokaisella rahapalkalla on oma "
            "ansaintakautensa, joka näkyy ja muutetaan palkan samoissa kentissä 'Ajalta - alkupv' "
            "ja 'Ajalta - päätt.pv'."_s,
            ui::style::Information);
    });
}

void PIlmoitusKatre::formatAmountBox(QLineEdit* box) {
    box->setText(amountBoxText(core::TekstiRahaksi(box->text()), true));
}

void PIlmoitusKatre::Form_Load() {
    guarded([this] {
        loadRegisterSettings();
        core::LueIkkunanSijainti(u"Tulorekisteri"_s, this);
        const QString file = runtime::katreAccountFile();
        const runtime::KatreAccount account = runtime::readKatreAccount(file);
        Text0[1]->setText(account.user);
        const bool developer = registerSettings().developerIds.contains(account.user.trimmed()) &&
                               !account.user.trimmed().isEmpty();
        chkTest->setChecked(developer);
        Frame8->setVisible(developer);
        Text0[2]->setText(account.password);
        CheckTallennaSalasana->setChecked(!account.password.isEmpty());
        optionTulolajit[core::LueTiedostoAsetus(file, kOilmoitusKey) == u"1" ? 1 : 0]->setChecked(
            true);
        SSTab1->setCurrentIndex(0);
        SSTab1_Click();

        env_.productionBase = registerSettings().productionBase;
        env_.testBase = registerSettings().testBase;
        env_.clientVersion = core::programVersion();
        env_.accountFile = file;
        env_.errorTexts = registerReference().errorTexts;
        if (!env_.certificateFound) env_.certificateFound = relayCertificateFound;
        env_.log = &log_;

        db::Database database;
        core::AvaaTietokanta(database);
        const int year = companyFirstYear(database);
        const QList<QDate> dates = payDatesFrom(database, payroll::firstYearOfPaysShown(year));
        cboMaksupv->clear();
        if (dates.isEmpty()) {
            const int answer = ui::MsgBox(
                u"Palkkoje ei löydy. Syy voi olla yhtiötiedoissa merkitty vuosiluku "_s +
                    QString::number(year) +
                    u", joka määrää, mistä vuodesta alkaen palkat haetaan laskentaikkunalle ja "
                    "tulorekisteri-ikkunalle.\r\n\r\nJatketaanko!"_s,
                ui::style::YesNo | ui::style::Information, u"Tulorekisteri - palkkatietoilmoitus"_s);
            if (answer != ui::answer::Yes) {
                latausKeskeytetty_ = true;
                return;
            }
        }
        for (const QDate& date : dates) cboMaksupv->addItem(date.toString(core::GetShortDateFormat()));
        PalkanmaksajanYtunnus = readPayerId(database);
        env_.companyBusinessId = PalkanmaksajanYtunnus;
        if (!dates.isEmpty()) {
            cboMaksupv->setCurrentIndex(0);
            cboMaksupv_Click();
        }
        setSenderKind();
        TuotantoYmparisto = chkTest->isChecked() ? u"false"_s : u"true"_s;
        const QDate now = today();
        for (int m = 1; m <= 12; ++m) cboKk->addItem(QStringLiteral("%1").arg(m, 2, 10, QChar(u'0')));
        cboKk->setCurrentIndex(now.month() == 1 ? 11 : now.month() - 2);
        for (int y = now.year() - 1; y <= now.year() + 1; ++y) cboVuosi->addItem(QString::number(y));
        cboVuosi->setCurrentIndex(now.month() == 1 ? 0 : 1);
        cboKk_Click();
    });
}

void PIlmoitusKatre::showTab(int tab) {
    SSTab1->setCurrentIndex(tab == 1 ? 1 : 0);
}

void PIlmoitusKatre::SSTab1_Click() {
    if (SSTab1->currentIndex() == 1) guarded([this] { haeKkYhteensa(); });
}

void PIlmoitusKatre::setSenderKind() {
    const QString sender = Text0[1]->text();
    const bool own = sender.isEmpty() || sender == PalkanmaksajanYtunnus;
    lblAsiointitapa[0]->setEnabled(own);
    lblAsiointitapa[1]->setEnabled(!own);
}

void PIlmoitusKatre::closeEvent(QCloseEvent* event) {
    guarded([this] {
        core::TallennaIkkunanSijainti(u"Tulorekisteri"_s, this);
        runtime::KatreAccount account = runtime::readKatreAccount(env_.accountFile.isEmpty()
                                                                      ? runtime::katreAccountFile()
                                                                      : env_.accountFile);
        const QString file =
            env_.accountFile.isEmpty() ? runtime::katreAccountFile() : env_.accountFile;
        account.user = Text0[1]->text();
        account.savePassword = CheckTallennaSalasana->isChecked();
        account.password = account.savePassword ? Text0[2]->text() : QString();
        runtime::writeKatreAccount(file, account);
        core::TallennaTiedostoAsetus(file, kOilmoitusKey,
                                     optionTulolajit[0]->isChecked() ? u"0"_s : u"1"_s);
    });
    event->accept();
}

void PIlmoitusKatre::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        for (QComboBox* box : {cboMaksuera, cboMaksupv, cboKk, cboVuosi})
            if (box->lineEdit()) box->lineEdit()->deselect();
    QWidget::changeEvent(event);
}

void PIlmoitusKatre::TextToLog(const QString& line) {
    log_.append(line);
    txtTransferLog->setPlainText(log_.boxText());
    txtTransferLog->moveCursor(QTextCursor::End);
}

void PIlmoitusKatre::cmdShowLogfile_Click() {
    QFile file(log_.filePath());
    QString text;
    if (file.open(QIODevice::ReadOnly))
        text = platform::decodeTextBytes(file.readAll());
    viewer(u"Yhteyshistoria"_s, text);
}

MessageContext PIlmoitusKatre::messageContext() const {
    db::Database database;
    core::AvaaTietokanta(database);
    return MessageContext{readPayerId(database), Text0[1]->text(), TuotantoYmparisto != u"false",
                          QDateTime::currentDateTime()};
}

FilingResult PIlmoitusKatre::send(const QString& soapAction, const QString& deliveryId,
                                  const QString& actionText, const QString& xml,
                                  const QString& dataType, const QString& jobType,
                                  const QString& actionCode, bool save, const QString& palkkaId,
                                  const QList<std::int64_t>& palkkaIds) {
    FilingRequest request;
    request.soapAction = soapAction;
    request.deliveryId = deliveryId;
    request.actionText = actionText;
    request.xml = xml;
    request.dataType = dataType;
    request.jobType = jobType;
    request.batch = PayBatch{
        chosenPayDate(), cboMaksuera->currentText(), actionCode, save, palkkaId, palkkaIds};
    request.sender = Text0[1]->text();
    request.password = Text0[2]->text();
    request.savePassword = CheckTallennaSalasana->isChecked();
    request.test = TuotantoYmparisto == u"false";
    db::Database database;
    core::AvaaTietokanta(database);
    const FilingResult result = LahetaXML(database, env_, request);
    txtTransferLog->setPlainText(log_.boxText());
    txtTransferLog->moveCursor(QTextCursor::End);
    if (!result.shown.isEmpty()) ui::MsgBox(result.shown, ui::style::Information);
    // A sent, invalidated or checked separate report shows in the month's list.
    if (actionText.startsWith(u"Erillisilmoituksen "_s)) haeValityspalvelimeltaEI();
    return result;
}

QString PIlmoitusKatre::statusRequestWithRetry(const QString& dataType, const QString& deliveryId,
                                               const QString& actionText,
                                               const QString& actionCode, bool save,
                                               const QString& palkkaId) {
    const FilingResult first = send(u"GetDeliveryDataStatus"_s, deliveryId, actionText,
                                    LahetettavaXml, dataType, {}, actionCode, save, palkkaId);
    if (first.status != u"WIS0420") return first.status;
    // No delivery under the sender's references: the relay operator filed it.
    const QString again = Muodosta_StatusRequestXml(messageContext(), dataType, deliveryId,
                                                    registerSettings().relayOperatorId);
    if (again.isEmpty()) return first.status;
    LahetettavaXml = again;
    TextToLog(u"- - -"_s);
    return send(u"GetDeliveryDataStatus"_s, deliveryId, actionText, LahetettavaXml, dataType, {},
                actionCode, save, palkkaId)
        .status;
}

void PIlmoitusKatre::showRows(int index, const QList<DisplayRow>& rows) {
    QTableWidget* table = vaSpread5[index];
    table->setRowCount(0);
    table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) fillRow(table, r, {rows[r].label, rows[r].value});
}

void PIlmoitusKatre::txtSearch_Change(int index) {
    QList<DisplayRow> rows;
    QTableWidget* table = vaSpread5[index];
    for (int r = 0; r < table->rowCount(); ++r) rows.append({tableText(table, r, 0), tableText(table, r, 1)});
    if (rows.isEmpty()) return;
    const auto [row, column] = findFromTable(rows, txtSearch[index]->text());
    table->setCurrentCell(row, column);
}

void PIlmoitusKatre::cmdNaytaXml_Click() {
    if (LahetettavaXml.trimmed().isEmpty()) {
        ui::MsgBox(u"Luo ensin lähetettävä ilmoitus"_s, ui::style::Information);
        return;
    }
    if (LahetettavaXml.size() > 63000 &&
        ui::MsgBox(u"Palkkatietoilmoituksen koko on suuri. Näytetään osa Xml -tekstistä.\r\n\r\n"
                   "Jatketaanko?"_s,
                   ui::style::OkCancel | ui::style::Information) != ui::answer::Ok)
        return;
    viewer(u"Tulorekisteriin lähetettävä ilmoitus (XML)"_s, LahetettavaXml);
}

void PIlmoitusKatre::cmdCopyToC_Click() {
    if (LahetettavaXml.trimmed().isEmpty()) {
        ui::MsgBox(u"Luo ensin lähetettävä ilmoitus"_s, ui::style::Information);
        return;
    }
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(LahetettavaXml);
    ui::MsgBox(u"Lähetettävä XML on nyt kopioitu leiketauun. Voit liittää sen tekstinä toiseen "
               "ohjelmaan esim. tallennusta ja tarkistusta varten."_s,
               ui::style::Information);
}

void PIlmoitusKatre::cmdEcho_Click() {
    LahetettavaXml = echoMessage();
    send(u"SendEcho"_s, {}, u"Tarkistetaan yhteys tulorekisteriin (Echo)"_s, LahetettavaXml,
         u"001"_s, {}, {});
}

}  // namespace kx::filings
