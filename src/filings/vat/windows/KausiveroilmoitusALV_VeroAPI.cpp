#include "filings/vat/windows/KausiveroilmoitusALV_VeroAPI.h"

#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/files.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "dispatch/RptRajaus.h"
#include "filings/employer/period_lists.h"
#include "filings/vat/vat_formulas.h"
#include "filings/vat/vat_periods.h"
#include "filings/vat/vat_relay.h"
#include "filings/vat/vat_return.h"
#include "filings/vat/vat_settings.h"
#include "filings/vat/windows/vat_window_parts.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "shell/command_dispatch.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx::filings::vat {

namespace db = platform::db;
namespace ui = platform::ui;
using platform::Money;

namespace {

const QString kSection = u"[Kausiveroilmoitus]"_s;

QString accountFile() { return core::TyoPolku(core::YhtionTiedosto(u"TyviElma.fld"_s)); }

}  // namespace

KausiveroilmoitusALV_VeroAPI::KausiveroilmoitusALV_VeroAPI(QWidget* parent)
    : VatLoginWindow(parent) {
    setObjectName(u"KausiveroilmoitusALV_VeroAPI"_s);
    buildLayout();
    connectHandlers();
    updateCaption();
}

void KausiveroilmoitusALV_VeroAPI::buildLayout() {
    QGroupBox* loginFrame = makeLoginPart(
        u"Lähettäjän Y-tunnus"_s,
        u"Ilmoitusten lähettäjäyhtiön y-tunnus, esim. yritys itse tai tilitoimisto."_s);

    auto* frame5 = new QGroupBox(u"Tallennuskansio- ja tiedostonimi"_s);
    Text0 = new QLineEdit;
    CheckLisaaPaivays = new QCheckBox(u"Lisää tiedoston nimeen päiväys"_s);
    auto* fileRow = new QVBoxLayout(frame5);
    fileRow->addWidget(Text0);
    fileRow->addWidget(CheckLisaaPaivays);
    auto* frame6 = new QGroupBox;
    frameLahetys = frame6;
    cmdSendByVeroAPI = new QPushButton(u"Lähetä"_s);
    (new QVBoxLayout(frame6))->addWidget(cmdSendByVeroAPI);

    auto* frame3 = new QGroupBox(u"Omavero - Arvonlisäveroilmoitus"_s);
    auto* f3 = new QGridLayout(frame3);
    chkALV = new QCheckBox(u"Arvonlisävero"_s);
    chkALV->setChecked(true);
    ComboIlmoitusjakso = new QComboBox;
    ComboIlmoitusjakso->addItems({u"Kuukausi"_s, u"Vuosineljännes"_s, u"Kalenterivuosi"_s});
    ComboIlmoitusjakso->setCurrentIndex(-1);
    ComboKohdekausiALV = new QComboBox;
    ComboVuosiALV = new QComboBox;
    ComboVuosiALV->setEditable(true);
    CheckEiALVToimintaa = new QCheckBox(u"Ei ALV-toimintaa"_s);
    CheckEiALVToimintaa->setToolTip(
        u"Lähetetään valitulta kaudelta 'Ei alv-toimintaa' ilmoitus."_s);
    chkKorjausilmoitus = new QCheckBox(u"Korjausilmoitus"_s);
    chkKorjausilmoitus->setToolTip(
        u"Lähetetään kaudelta korjausilmoitus. Se korvaa entisen ilmoituksen kokonaan"_s);
    cboKorjausSyy = new QComboBox;
    cboKorjausSyy->addItems({u"332 Laskuvirhe/Ilmoituksen täyttövirhe"_s,
                             u"333 Verotarkastuksessa saatu ohjaus"_s,
                             u"334 Oikeuskäytännön muutos"_s, u"335 Laintulkintavirhe"_s});
    cboKorjausSyy->setCurrentIndex(-1);
    cboKorjausSyy->setEnabled(false);
    chkMaksuperusteinen = new QCheckBox(u"Maksuperusteinen"_s);
    chkMaksuperusteinen->setToolTip(u"Maksuperusteinen - ei käytössä vuodesta 2025 alkaen."_s);
    cmdNayta = new QPushButton(u"&Hae kirjanpidosta"_s);
    cmdNayta->setToolTip(u"Hakee tiedot kirjanpidosta valitulta kaudelta"_s);
    cmdTallenna = new QPushButton(u"&Tallenna"_s);
    cmdTallenna->setToolTip(
        u"Vaihtoehtoinen tapa: tallenna ilmoitus omalle koneelle ja lähetä "
        "tiedosto Verohallinnon sähköisessä asiointipalvelussa."_s);
    cmdTulosta = new QPushButton(u"T&ulosta"_s);
    f3->addWidget(chkALV, 0, 0, 1, 2);
    f3->addWidget(new QLabel(u"Verokauden pituus"_s), 1, 0);
    f3->addWidget(ComboIlmoitusjakso, 1, 1);
    f3->addWidget(new QLabel(u"Verokausi"_s), 2, 0);
    f3->addWidget(ComboKohdekausiALV, 2, 1);
    f3->addWidget(new QLabel(u"Vuosi"_s), 3, 0);
    f3->addWidget(ComboVuosiALV, 3, 1);
    f3->addWidget(CheckEiALVToimintaa, 4, 0, 1, 2);
    // The reasons are long texts: each list has a row of its own under its box.
    f3->addWidget(chkKorjausilmoitus, 5, 0, 1, 2);
    f3->addWidget(cboKorjausSyy, 6, 0, 1, 2);
    f3->addWidget(chkMaksuperusteinen, 7, 0, 1, 2);
    auto* commands = new QHBoxLayout;
    commands->addWidget(cmdNayta);
    commands->addWidget(cmdTallenna);
    commands->addWidget(cmdTulosta);
    f3->addLayout(commands, 8, 0, 1, 2);

    auto* frame1 = new QGroupBox(u"Alarajahuojennus"_s);
    frameAlarajahuojennus = frame1;
    auto* f1 = new QGridLayout(frame1);
    chkAlarajahuojennus = new QCheckBox(u"Alarajahuojennus ilmoitetaan, syy"_s);
    cboAlarajasyy = new QComboBox;
    cboAlarajasyy->addItems({u"1 Tilikauden viimeinen verokausi"_s,
                             u"2 Kalenterivuoden viimeinen neljännes"_s,
                             u"3 Alv-velvollisuus päättynyt"_s});
    cboAlarajasyy->setCurrentIndex(-1);
    txtAlarajaLV = new QLineEdit(u"0,00"_s);
    txtAlarajaVero = new QLineEdit(u"0,00"_s);
    txtAlarajaMaara = new QLineEdit(u"0,00"_s);
    for (QWidget* w :
         {static_cast<QWidget*>(cboAlarajasyy), static_cast<QWidget*>(txtAlarajaLV),
          static_cast<QWidget*>(txtAlarajaVero), static_cast<QWidget*>(txtAlarajaMaara)})
        w->setEnabled(false);
    cmdAlarajahuojennus = new QPushButton(u"&Merkitse alarajahuojennus alv-ilmoitukseen"_s);
    cmdAlarajahuojennus->setToolTip(
        u"Hakee tiedot kirjanpidosta ja merkitsee alarajahuojennuksen"_s);
    f1->addWidget(chkAlarajahuojennus, 0, 0, 1, 2);
    f1->addWidget(cboAlarajasyy, 1, 0, 1, 2);
    f1->addWidget(new QLabel(u"Alarajahuoj. liikevaihto"_s), 2, 0);
    f1->addWidget(txtAlarajaLV, 2, 1);
    f1->addWidget(new QLabel(u"Alarajahuoj. vero"_s), 3, 0);
    f1->addWidget(txtAlarajaVero, 3, 1);
    f1->addWidget(new QLabel(u"Alarajahuoj. määrä"_s), 4, 0);
    f1->addWidget(txtAlarajaMaara, 4, 1);
    f1->addWidget(cmdAlarajahuojennus, 5, 0, 1, 2);

    vaSpread2 = makeRecordGrid();
    txtTransferlog = new QPlainTextEdit;
    txtTransferlog->setReadOnly(true);

    SSTab1 = new QTabWidget;
    auto* tab0 = new QWidget;
    auto* t0 = new QGridLayout(tab0);
    // The choices on the left, the return and under it the log on the
    // right: the return's every column stays in sight on a small screen.
    auto* left = new QVBoxLayout;
    left->addWidget(frame3);
    left->addWidget(frame1);
    left->addStretch();
    t0->addLayout(left, 0, 0, 4, 1);
    t0->addWidget(new QLabel(u"Lähetettävä alv-ilmoitus"_s), 0, 1);
    t0->addWidget(vaSpread2, 1, 1);
    t0->addWidget(new QLabel(u"Yhteyspäiväkirja"_s), 2, 1);
    t0->addWidget(txtTransferlog, 3, 1);
    t0->setColumnStretch(1, 1);
    t0->setRowStretch(1, 3);
    t0->setRowStretch(3, 1);
    SSTab1->addTab(tab0, u"Alv-ilmoituksen lähetys"_s);

    auto* tab1 = new QWidget;
    auto* t1 = new QGridLayout(tab1);
    comboVuosiLahetetyt = new QComboBox;
    comboVuosiLahetetyt->setEditable(true);
    cmdHaekaudet = new QPushButton(u"Hae lähetetyt alv-ilmoitukset"_s);
    cmdHaekaudet->setToolTip(u"Hae vuoden lähetetyt alv-ilmoitukset"_s);
    vaSpread1 = new platform::grid::SpreadGrid;
    vaSpread3 = new platform::grid::SpreadGrid;
    vaSpread1->setMinimumWidth(440);
    t1->addWidget(new QLabel(u"Vuosi"_s), 0, 0);
    t1->addWidget(comboVuosiLahetetyt, 0, 1);
    t1->addWidget(cmdHaekaudet, 0, 2);
    t1->addWidget(new QLabel(u"Vuoden lähetetyt alv-ilmoitukset"_s), 1, 0, 1, 3);
    t1->addWidget(vaSpread1, 2, 0, 1, 3);
    t1->addWidget(new QLabel(u"Lähetetetty alv-ilmoitus"_s), 1, 3);
    t1->addWidget(vaSpread3, 2, 3);
    t1->setColumnStretch(3, 1);
    SSTab1->addTab(tab1, u"Näytä lähetetyt alv-ilmoitukset"_s);

    auto* top = new QHBoxLayout;
    top->addWidget(frameTestitila);
    top->addWidget(loginFrame, 2);
    top->addWidget(frame5, 2);
    top->addWidget(frame6);
    Text0->setMinimumWidth(Text0->fontMetrics().horizontalAdvance(QString(20, u'0')) + 12);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(SSTab1, 1);
    resize(1180, 720);
}

void KausiveroilmoitusALV_VeroAPI::connectHandlers() {
    connectLoginPart();
    connect(Text0, &QLineEdit::editingFinished, this,
            [this] { Text0->setText(core::SiistiTeksti(Text0->text())); });
    connect(CheckLisaaPaivays, &QCheckBox::toggled, this, [this](bool on) {
        Text0->setText(core::LisaaPaivaysTiedostonimeen(
            Text0->text(), on ? tanaan.toString(u"yyMMdd"_s) : QString()));
    });
    connect(cmdSendByVeroAPI, &QPushButton::clicked, this,
            &KausiveroilmoitusALV_VeroAPI::cmdSendByVeroAPI_Click);
    connect(ComboIlmoitusjakso, &QComboBox::currentIndexChanged, this,
            &KausiveroilmoitusALV_VeroAPI::ComboIlmoitusjakso_Click);
    connect(ComboKohdekausiALV, &QComboBox::currentIndexChanged, this, [this] { clearValues(); });
    connect(ComboVuosiALV, &QComboBox::currentTextChanged, this, [this](const QString& year) {
        clearValues();
        comboVuosiLahetetyt->setCurrentText(year);
    });
    connect(ComboVuosiALV, &QComboBox::activated, this, [this] { AlustaTaulukkoTA_ALV(u"ALV"_s); });
    connect(chkALV, &QCheckBox::toggled, this, [this](bool on) {
        ComboKohdekausiALV->setEnabled(on);
        ComboVuosiALV->setEnabled(on);
        CheckEiALVToimintaa->setEnabled(on);
        if (!on) CheckEiALVToimintaa->setChecked(false);
        clearValues();
    });
    connect(CheckEiALVToimintaa, &QCheckBox::toggled, this, [this](bool on) {
        if (on) chkKorjausilmoitus->setChecked(false);
        fetch();
    });
    connect(chkKorjausilmoitus, &QCheckBox::toggled, this, [this](bool on) {
        cboKorjausSyy->setEnabled(on);
        if (cboKorjausSyy->currentIndex() < 0) cboKorjausSyy->setCurrentIndex(0);
        fetch();
    });
    connect(chkAlarajahuojennus, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* w :
             {static_cast<QWidget*>(cboAlarajasyy), static_cast<QWidget*>(txtAlarajaLV),
              static_cast<QWidget*>(txtAlarajaVero), static_cast<QWidget*>(txtAlarajaMaara)})
            w->setEnabled(on);
        if (cboAlarajasyy->currentIndex() < 0) cboAlarajasyy->setCurrentIndex(0);
        fetch();
    });
    connect(cboKorjausSyy, &QComboBox::activated, this, [this] { fetch(); });
    connect(chkMaksuperusteinen, &QCheckBox::toggled, this, [this] { fetch(); });
    connect(cmdAlarajahuojennus, &QPushButton::clicked, this, [this] { fetch(); });
    connect(txtAlarajaLV, &QLineEdit::editingFinished, this, [this] {
        reformatAmount(txtAlarajaLV);
        laskeAlarajahuojennus();
    });
    connect(txtAlarajaVero, &QLineEdit::editingFinished, this, [this] {
        reformatAmount(txtAlarajaVero);
        laskeAlarajahuojennus();
    });
    connect(txtAlarajaMaara, &QLineEdit::editingFinished, this,
            [this] { reformatAmount(txtAlarajaMaara); });
    connect(cmdNayta, &QPushButton::clicked, this, &KausiveroilmoitusALV_VeroAPI::cmdNayta_Click);
    connect(cmdTallenna, &QPushButton::clicked, this,
            &KausiveroilmoitusALV_VeroAPI::cmdTallenna_Click);
    connect(cmdTulosta, &QPushButton::clicked, this,
            &KausiveroilmoitusALV_VeroAPI::cmdTulosta_Click);
    connect(cmdHaekaudet, &QPushButton::clicked, this,
            &KausiveroilmoitusALV_VeroAPI::cmdHaekaudet_Click);
    vaSpread1->events().click = [this](const platform::grid::ClickEvent& e) {
        vaSpread1_Row(e.row);
    };
}

void KausiveroilmoitusALV_VeroAPI::updateCaption() {
    setWindowTitle(testCaption(u"Omavero, alv-ilmoitus"_s,
                               chkTest->isChecked() || chkPintatesti->isChecked()));
}

void KausiveroilmoitusALV_VeroAPI::Form_Load() {
    if (loadTestMode()) chkTest->setChecked(false);
    core::LueIkkunanSijainti(kSection, this);
    layOutPeriodsGrid(vaSpread1);
    vaSpread3->setColumnCount(3);
    vaSpread3->setRowCount(0);
    vaSpread3->setColumnWidthChars(1, 0);
    vaSpread3->setColumnVisible(1, false);
    vaSpread3->setText(2, 0, u"Selite"_s);
    vaSpread3->setText(3, 0, u"Tieto"_s);
    vaSpread3->setColumnWidthChars(2, 44);
    vaSpread3->setColumnWidthChars(3, 16);
    Latautuu = true;
    try {
        db::Database database;
        core::AvaaTietokanta(database);
        db::Recordset rs = database.openRecordset(u"SELECT * FROM [Määrittelyt] ORDER BY [ID]"_s,
                                                  db::RecordsetType::Snapshot);
        if (!rs.eof()) {
            txtAineistonY->setText(rs.isNull(u"YTunnus"_s) ? QString()
                                                           : rs.value(u"YTunnus"_s).toText());
            chkMaksuperusteinen->setChecked(!rs.isNull(u"Saldoreskontra"_s) &&
                                            rs.value(u"Saldoreskontra"_s).toMoney() ==
                                                Money::fromUnits(1));
        }
    } catch (const platform::Error&) {
        // A missing company row or field leaves the boxes as they were.
    }
    cashBasisAsRead_ = chkMaksuperusteinen->isChecked();
    showAccount(accountFile());
    SSTab1->setCurrentIndex(0);
    Latautuu = false;
}

void KausiveroilmoitusALV_VeroAPI::InitForm(const QString& tyyppi) {
    IlmoitusTyyppi = tyyppi;
    ComboIlmoitusjakso->setCurrentIndex(0);
    AsetusTiedosto = core::TyoPolku(core::YhtionTiedosto(u"KAUSIVERO.FLD"_s));
    Text0->setText(recordFilePath(core::LueTiedostoAsetus(AsetusTiedosto, u"Tiedostonimi"_s),
                                  u"Kausiveroilmoitus.txt"_s));
    const QString stamp = core::LueTiedostoAsetus(AsetusTiedosto, u"TNPaivays"_s);
    if (!stamp.isEmpty()) CheckLisaaPaivays->setChecked(stamp.toInt() == 1);
    AlustaTaulukkoTA_ALV(u"TAS_ALV"_s);
}

void KausiveroilmoitusALV_VeroAPI::ComboIlmoitusjakso_Click() {
    const int length = ComboIlmoitusjakso->currentIndex();
    if (length < 0) return;
    // The VAT pair of the periodic returns' shared defaults.
    const employer::KausiPari vat = employer::kausiOletukset(length, tanaan).alv;
    QSignalBlocker blockPeriod(ComboKohdekausiALV);
    ComboKohdekausiALV->clear();
    ComboKohdekausiALV->addItems(employer::kausiluettelo(length));
    ComboKohdekausiALV->setCurrentIndex(vat.kausi);
    ComboVuosiALV->clear();
    ComboVuosiALV->addItems(vat.vuodet);
    ComboVuosiALV->setCurrentText(vat.vuosi);
    comboVuosiLahetetyt->clear();
    comboVuosiLahetetyt->addItems(vat.vuodet);
    comboVuosiLahetetyt->setCurrentText(vat.vuosi);
    clearValues();
}

void KausiveroilmoitusALV_VeroAPI::AlustaTaulukkoTA_ALV(const QString& kind) {
    SSTab1->setCurrentIndex(0);
    if (!kind.contains(u"ALV"_s)) return;
    showRows(filings::vat::AlustaTaulukkoTA_ALV(fieldTable()));
}

void KausiveroilmoitusALV_VeroAPI::showRows(const RecordRows& rows) {
    showRecordRows(vaSpread2, rows);
}

RecordRows KausiveroilmoitusALV_VeroAPI::gridRows() const { return recordRowsOf(vaSpread2); }

void KausiveroilmoitusALV_VeroAPI::clearValues() {
    if (vaSpread2->rowCount() > 0) vaSpread2->clearBlock({3, 1, 3, vaSpread2->rowCount()});
}

void KausiveroilmoitusALV_VeroAPI::reformatAmount(QLineEdit* box) {
    box->setText(core::TekstiRahaksi(box->text()).format(core::userLocale(), 2));
}

void KausiveroilmoitusALV_VeroAPI::laskeAlarajahuojennus() {
    const Money turnover = core::TekstiRahaksi(txtAlarajaLV->text());
    const Money tax = core::TekstiRahaksi(txtAlarajaVero->text());
    const std::optional<Money> relief = filings::vat::laskeAlarajahuojennus(turnover, tax);
    if (!relief) {
        ui::MsgBox(u"Numeroarvo "_s + txtAlarajaVero->text() + u" virheellinen!"_s,
                   ui::style::Exclamation);
        txtAlarajaMaara->setText(Money().format(core::userLocale(), 2));
        return;
    }
    txtAlarajaMaara->setText(relief->format(core::userLocale(), 2));
}

void KausiveroilmoitusALV_VeroAPI::cmdNayta_Click() {
    AlustaTaulukkoTA_ALV(u"TAS_ALV"_s);
    if (Latautuu || businessIdRefused()) return;
    SSTab1->setCurrentIndex(0);
    VatReturnRequest r;
    r.length = static_cast<PeriodLength>(std::max(0, ComboIlmoitusjakso->currentIndex()));
    r.period = r.length == PeriodLength::Year ? -1 : ComboKohdekausiALV->currentIndex();
    r.year = ComboVuosiALV->currentText();
    r.noActivity = CheckEiALVToimintaa->isChecked();
    if (chkKorjausilmoitus->isChecked()) r.correctionReason = cboKorjausSyy->currentText();
    r.cashBasis = chkMaksuperusteinen->isChecked();
    if (chkAlarajahuojennus->isChecked())
        r.relief = VatRelief{
            core::TekstiRahaksi(txtAlarajaLV->text()), core::TekstiRahaksi(txtAlarajaVero->text()),
            core::TekstiRahaksi(txtAlarajaMaara->text()), cboAlarajasyy->currentText()};
    r.businessId = txtAineistonY->text();
    r.clock = QDateTime::currentDateTime();
    r.producerId = vatSettings().producerId;
    r.software = vatSettings().softwareBookkeeping;
    r.fieldTable = fieldTable();
    adjustRequest(r);
    try {
        db::Database database;
        core::AvaaTietokanta(database);
        const VatReturn result = HaeAlvTiedotKirjanpidosta(database, r);
        showRows(result.rows);
        if (!result.refusal.isEmpty())
            ui::MsgBox(result.refusal, ui::style::Information, IlmoitusTyyppi);
        afterFetch(result);
        // A negative figure other than the refund in 308 (a settlement
        // that took VAT codes, a row on the wrong side) is told in both
        // return windows before anything is filed.
        for (const QString& warning : result.negativeAmounts)
            ui::MsgBox(warning, ui::style::Information, IlmoitusTyyppi);
        if (result.negativeMargin)
            ui::MsgBox(negativeMarginMessage(), ui::style::Information, IlmoitusTyyppi);
    } catch (const platform::Error& e) {
        ui::MsgBox(e.text(), ui::style::Exclamation, IlmoitusTyyppi);
    }
}

void KausiveroilmoitusALV_VeroAPI::fetch() { cmdNayta_Click(); }

void KausiveroilmoitusALV_VeroAPI::cmdSendByVeroAPI_Click() {
    if (businessIdRefused()) return;
    if (vaSpread2->text(3, 1) != u"VSRALVKV") {
        cmdNayta_Click();
        if (chkALV->isChecked() && vaSpread2->text(3, 1) != u"VSRALVKV") return;
    }
    const RecordRows rows = rowsToFile();
    if (refusedWithoutBusinessId(rows, RefusedStep::Send)) return;
    QString period, year;
    for (const RecordRow& row : rows) {
        if (row.code == u"052") period = (u"0"_s + row.value).right(2);
        if (row.code == u"053") {
            year = row.value;
            break;
        }
    }
    const QString text = HaeDataALV(rows);
    // Only a whole record goes out; a cut one would be filed as it stands.
    if (!isWholeRecord(text, u"VSRALVKV"_s)) {
        ui::MsgBox(u"Lähettäviä tietoja ei löydy."_s, ui::style::Information, IlmoitusTyyppi);
        return;
    }
    sendQuery(year + u'-' + period, u"FileVATReturn"_s, text);
}

QString KausiveroilmoitusALV_VeroAPI::sendQuery(const QString& sKausi, const QString& method,
                                                const QString& data) {
    const std::optional<VatExchange> x =
        sendToRelay(VatWindow::PeriodicReturn, sKausi, data, method, IlmoitusTyyppi);
    return x ? x->answer : QString();
}

RecordRows KausiveroilmoitusALV_VeroAPI::rowsToFile() {
    RecordRows rows = gridRows();
    const auto producer = std::find_if(rows.cbegin(), rows.cend(),
                                       [](const RecordRow& r) { return r.code == u"014"; });
    if (producer != rows.cend() && producer->value.isEmpty() &&
        !vatSettings().producerId.trimmed().isEmpty()) {
        cmdNayta_Click();
        rows = gridRows();
    }
    return rows;
}

bool KausiveroilmoitusALV_VeroAPI::refusedWithoutBusinessId(const RecordRows& rows,
                                                            RefusedStep step) {
    // A return without the company's business id is refused by the tax
    // administration: it is neither sent nor written to be filed by hand.
    const QString refusal = missingBusinessIdRefusal(rows, step);
    if (refusal.isEmpty()) return false;
    ui::MsgBox(refusal, ui::style::Exclamation, IlmoitusTyyppi);
    return true;
}

bool KausiveroilmoitusALV_VeroAPI::TallennaTiedostoTA_JA_ALV() {
    const QString text = HaeDataALV(gridRows());
    if (text.isEmpty()) {
        ui::MsgBox(u"Tallennettavia tietoja ei löydy."_s, ui::style::Exclamation, windowTitle());
        return false;
    }
    if (!prepareRecordFile(Text0->text(),
                           SaveQuestions{true, ui::style::YesNo, IlmoitusTyyppi, IlmoitusTyyppi}))
        return false;
    try {
        writeRecordFile(Text0->text(), text);
    } catch (const platform::Error& e) {
        ui::MsgBox(e.text(), ui::style::Exclamation, IlmoitusTyyppi);
        return false;
    }
    return true;
}

void KausiveroilmoitusALV_VeroAPI::cmdTallenna_Click() {
    SSTab1->setCurrentIndex(0);
    Text0->setText(Text0->text().trimmed());
    if (Text0->text().isEmpty()) {
        ui::MsgBox(u"Merkitse kansio ja tiedostonimi, mihin tiedot tallennetaan."_s,
                   ui::style::Information, IlmoitusTyyppi);
        return;
    }
    if (businessIdRefused() || refusedWithoutBusinessId(gridRows(), RefusedStep::Save)) return;
    if (!TallennaTiedostoTA_JA_ALV()) return;
    // A file without the software code is written all the same, but it
    // cannot be filed as it is: the user is told so at once.
    const QString notice = efiling::missingSoftwareCodeNotice(HaeDataALV(gridRows()));
    ui::MsgBox(u"Alv-ilmoitus - tiedosto muodostettu.\n\nTiedostonimi "_s + Text0->text() +
                   (notice.isEmpty() ? QString() : u"\n\n"_s + notice),
               notice.isEmpty() ? ui::style::Information : ui::style::Exclamation, windowTitle());
}

void KausiveroilmoitusALV_VeroAPI::cmdTulosta_Click() {
    SSTab1->setCurrentIndex(0);
    cmdNayta_Click();
    if (vaSpread2->text(3, 1) != u"VSRALVKV") return;
    QString command = u"Function=Report\r\nReportFile=Kausiveroilmoitus.rpt\r\n"_s;
    try {
        db::Database database;
        core::AvaaTietokanta(database);
        for (const QString& f : reportFormulas(database, HaeDataALV(gridRows())))
            command += u"FORMULA="_s + f + u"\r\n"_s;
    } catch (const platform::Error& e) {
        ui::MsgBox(e.text(), ui::style::Exclamation, IlmoitusTyyppi);
        return;
    }
    shell::CommandArguments arguments;
    arguments.otsikko = u"Omavero, veroilmoitus"_s;
    arguments.openCaption = arguments.otsikko;
    arguments.commandText = command;
    shell::SuoritaToiminto(arguments);
    dispatch::RptRajaus::unload();
}

QStringList KausiveroilmoitusALV_VeroAPI::reportFormulas(db::Database& database,
                                                         const QString& text) {
    QStringList lines;
    for (const RptFormula& f : FillRptFormulas(reportCompany(database, core::OhjelmaKoodi), text))
        lines << formulaLine(f);
    return lines;
}

void KausiveroilmoitusALV_VeroAPI::cmdHaekaudet_Click() {
    const QString answer =
        sendQuery(comboVuosiLahetetyt->currentText() + u"-01"_s, u"GETVATPeriods"_s);
    const std::optional<QList<VatPeriodRow>> periods = showVATPeriods(answer);
    if (!periods) {
        vaSpread1->setRowCount(0);
        return;
    }
    vaSpread1->setRowCount(12);
    vaSpread1->clearBlock({1, 1, 9, 12});
    vaSpread3->setRowCount(0);
    for (int i = 0; i < periods->size(); ++i) {
        const VatPeriodRow& p = periods->at(i);
        vaSpread1->setText(3, i + 1, p.period);
        vaSpread1->setText(4, i + 1, p.frequency);
        vaSpread1->setText(5, i + 1, p.span);
        vaSpread1->setText(8, i + 1, p.status);
    }
}

void KausiveroilmoitusALV_VeroAPI::vaSpread1_Row(int row) {
    if (row < 1) return;
    const QString period = vaSpread1->text(3, row);
    if (period.isEmpty()) {
        ui::MsgBox(kPeriodNotFiled, ui::style::Information);
        return;
    }
    QString answer = vaSpread1->text(7, row);
    if (answer.isEmpty()) {
        answer = sendQuery(period, u"GETFiledVATReturn"_s);
        if (!isFiledReturn(answer)) {
            ui::MsgBox(kNoFiledReturn, ui::style::Information);
            return;
        }
        vaSpread1->setText(7, row, answer);
    }
    const auto [start, end] = periodSpanDates(vaSpread1->text(5, row));
    const QList<FiledReturnRow> rows =
        filedReturnRows(answer, vatReturnLabels(), core::userLocale(), start, end);
    vaSpread3->setRowCount(0);
    vaSpread3->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        vaSpread3->setText(2, i + 1, rows[i].label);
        vaSpread3->setText(3, i + 1, rows[i].value);
    }
}

void KausiveroilmoitusALV_VeroAPI::closeEvent(QCloseEvent* event) {
    // The company record keeps the box's value; a box left as it was read
    // (an empty value reads as not on a payment basis) writes nothing.
    if (chkMaksuperusteinen->isChecked() != cashBasisAsRead_) {
        try {
            db::Database database;
            core::AvaaTietokanta(database);
            database.execute(
                u"UPDATE [Määrittelyt] SET [Saldoreskontra] = ? WHERE [ID] = (SELECT Min([ID]) FROM [Määrittelyt])"_s,
                {chkMaksuperusteinen->isChecked() ? 1 : 0});
        } catch (const platform::Error&) {
            // The window closes even when the company record cannot be written.
        }
    }
    core::TallennaTiedostoAsetus(AsetusTiedosto, u"Tiedostonimi"_s, Text0->text());
    core::TallennaTiedostoAsetus(AsetusTiedosto, u"TNPaivays"_s,
                                 CheckLisaaPaivays->isChecked() ? u"1"_s : u"0"_s);
    saveAccount(accountFile());
    core::TallennaIkkunanSijainti(kSection, this);
    event->accept();
}

}  // namespace kx::filings::vat
