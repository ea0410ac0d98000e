#include "filings/employer/KausiveroilmoitusP.h"

#include "core/database.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/placement.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "dispatch/RptRajaus.h"
#include "dispatch/dispatcher.h"
#include "filings/employer/period_lists.h"
#include "filings/employer/periodic_return.h"
#include "platform/error.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kx::filings::employer {

namespace {

const QString kPlacement = u"Kausiveroilmoitusp"_s;
const efiling::AmountCodes kAmounts{u"601"_s, u"699"_s, {}};

}  // namespace

KausiveroilmoitusP::KausiveroilmoitusP(QWidget* parent) : QWidget(parent) {
    setObjectName(u"KausiveroilmoitusP"_s);
    setWindowTitle(u"Omavero, veroilmoitus, työnantajasuoritukset"_s);
    Frame3 = new QGroupBox(u"Omavero, veroilmoitus"_s, this);
    Label3 = new QLabel(u"Ilmoitusjakso"_s, Frame3);
    ComboIlmoitusjakso = new QComboBox(Frame3);
    ComboIlmoitusjakso->addItems({u"Kuukausi"_s, u"Vuosineljännes"_s, u"Kalenterivuosi"_s});
    ComboKohdekausiTAS = new QComboBox(Frame3);
    ComboVuosiTAS = new QComboBox(Frame3);
    ComboVuosiTAS->setEditable(true);
    chkTAS = new QCheckBox(u"Työnantajasuoritukset"_s, Frame3);
    chkTAS->setChecked(true);
    chkTAS->setEnabled(false);
    cmdTulosta = new QPushButton(u"T&ulosta"_s, this);
    cmdTulosta->setToolTip(u"Hakee tiedot ja tulostaa kausiveroilmoituksen"_s);
    cmdTulosta->setDefault(true);
    // The box holds the whole path of the file to write: a working folder
    // deeper than a few levels is longer than any fixed length, and a cut path
    // would write the return somewhere else.
    Text0 = new QLineEdit(this);
    Text0->hide();
    CheckLisaaPaivays = new QCheckBox(u"Lisää tiedoston nimeen päiväys (vvkkpp)"_s, this);
    CheckLisaaPaivays->setChecked(true);
    CheckLisaaPaivays->hide();

    auto* grid = new QGridLayout(Frame3);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(ComboIlmoitusjakso, 0, 1);
    grid->addWidget(chkTAS, 1, 0);
    grid->addWidget(ComboKohdekausiTAS, 1, 1);
    grid->addWidget(ComboVuosiTAS, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame3);
    layout->addWidget(cmdTulosta, 0, Qt::AlignRight);
    Frame3->hide();
    setTabOrder(cmdTulosta, ComboIlmoitusjakso);

    connect(ComboIlmoitusjakso, &QComboBox::currentIndexChanged, this,
            [this] { ComboIlmoitusjakso_Click(); });
    connect(ComboKohdekausiTAS, &QComboBox::currentIndexChanged, this, [this] { kausiMuuttui(); });
    connect(ComboVuosiTAS, &QComboBox::currentTextChanged, this, [this] { kausiMuuttui(); });
    connect(ComboVuosiTAS, &QComboBox::activated, this, [this] {
        efiling::ClearSpread(vaSpread1_);
        lataaTaulukko();
    });
    connect(cmdTulosta, &QPushButton::clicked, this, [this] { cmdTulosta_Click(); });
}

void KausiveroilmoitusP::Form_Load() { core::LueIkkunanSijainti(kPlacement, this); }

void KausiveroilmoitusP::InitForm(const QString& tyyppi) {
    tyyppi_ = tyyppi;
    tag_ = u"init"_s;
    if (ComboIlmoitusjakso->currentIndex() == 0)
        ComboIlmoitusjakso_Click();
    else
        ComboIlmoitusjakso->setCurrentIndex(0);
    tag_.clear();
    asetustiedosto_ = core::TyoPolku(core::YhtionTiedosto(u"KAUSIVERO.FLD"_s));
    const QString name = core::LueTiedostoAsetus(asetustiedosto_, u"Tiedostonimi"_s);
    // The default file lies in the working folder.
    Text0->setText(name.isEmpty() ? core::TyoPolku(u"Kausiveroilmoitus.txt"_s) : name);
    const QString stamp = core::LueTiedostoAsetus(asetustiedosto_, u"TNPaivays"_s);
    if (!stamp.isEmpty()) {
        CheckLisaaPaivays->setChecked(stamp.toInt() != 0);
        Text0->setText(core::LisaaPaivaysTiedostonimeen(
            Text0->text(),
            CheckLisaaPaivays->isChecked() ? QDate::currentDate().toString(u"yyMMdd"_s)
                                           : QString()));
    }
    Frame3->show();
    lataaTaulukko();
}

void KausiveroilmoitusP::lataaTaulukko() {
    // The table is that of the tax years from 2016 on.
    if (ComboVuosiTAS->currentText() < u"2016") return;
    vaSpread1_ = efiling::AlustaTaulukkoTA_ALV(efiling::loadFieldTable(u"VSRTASKV"_s));
}

void KausiveroilmoitusP::ComboIlmoitusjakso_Click() {
    const int pituus = std::max(0, ComboIlmoitusjakso->currentIndex());
    const KausiOletukset d = kausiOletukset(pituus, QDate::currentDate());
    const QString keep = tag_;
    tag_ = u"init"_s;
    ComboKohdekausiTAS->clear();
    ComboKohdekausiTAS->addItems(kausiluettelo(pituus));
    ComboKohdekausiTAS->setCurrentIndex(d.tyonantaja.kausi);
    ComboVuosiTAS->clear();
    ComboVuosiTAS->addItems(d.tyonantaja.vuodet);
    ComboVuosiTAS->setCurrentText(d.tyonantaja.vuosi);
    tag_ = keep;
    kausiMuuttui();
}

void KausiveroilmoitusP::kausiMuuttui() {
    if (tag_ == u"init") return;
    efiling::ClearSpread(vaSpread1_);
}

bool KausiveroilmoitusP::laskettu() const {
    return !vaSpread1_.isEmpty() && vaSpread1_.first().value == u"VSRTASKV";
}

bool KausiveroilmoitusP::cmdNayta_Click() {
    try {
        lataaTaulukko();
        platform::db::Database db;
        if (!core::AvaaTietokanta(db) || !db.isOpen()) return false;
        const Verokausi kausi{ComboIlmoitusjakso->currentIndex(),
                              ComboIlmoitusjakso->currentIndex() == 2
                                  ? -1
                                  : ComboKohdekausiTAS->currentIndex(),
                              ComboVuosiTAS->currentText()};
        const auto values =
            MuodostaKausiveroilmoitus(db, kausi, tyyppi_, QDateTime::currentDateTime());
        if (!values) return false;
        kirjoitaArvot(vaSpread1_, *values);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return false;
    }
    return laskettu();
}

QString KausiveroilmoitusP::tulostuskomento() const {
    platform::db::Database db;
    efiling::CompanyIdentity company;
    if (core::AvaaTietokanta(db) && db.isOpen())
        company = efiling::lueYhtionTiedot(db, core::OhjelmaKoodi.left(5).toUpper());
    QString command = u"Function=Report\r\nReportFile=Kausiveroilmoitus_p.rpt\r\n"_s;
    for (const QString& formula :
         efiling::FillRptFormulas(company, efiling::HaeData(vaSpread1_, chkTAS->isChecked(),
                                                            kAmounts)))
        if (!formula.isEmpty()) command += u"FORMULA="_s + formula + u"\r\n"_s;
    return command;
}

void KausiveroilmoitusP::cmdTulosta_Click() {
    // A period without pays prints nothing: the computation has said so.
    if (!laskettu() && !cmdNayta_Click()) return;
    shell::CommandArguments arguments;
    arguments.otsikko = u"Omavero, veroilmoitus"_s;
    arguments.openCaption = u"Omavero, veroilmoitus"_s;
    arguments.commandText = tulostuskomento();
    dispatch::SuoritaToiminto(arguments);
    dispatch::RptRajaus::unload();
}

void KausiveroilmoitusP::closeEvent(QCloseEvent* event) {
    if (!asetustiedosto_.isEmpty()) {
        core::TallennaTiedostoAsetus(asetustiedosto_, u"Tiedostonimi"_s, Text0->text());
        core::TallennaTiedostoAsetus(asetustiedosto_, u"TNPaivays"_s,
                                     CheckLisaaPaivays->isChecked() ? u"1"_s : u"0"_s);
    }
    core::TallennaIkkunanSijainti(kPlacement, this);
    QWidget::closeEvent(event);
}

}  // namespace kx::filings::employer
