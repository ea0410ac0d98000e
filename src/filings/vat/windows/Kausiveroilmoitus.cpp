#include "filings/vat/windows/Kausiveroilmoitus.h"

#include "core/company.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "filings/efiling/frmTyvi.h"
#include "filings/efiling/record_text.h"
#include "filings/vat/eu_summary.h"
#include "filings/vat/windows/frmAlvilmoitus.h"
#include "filings/vat/windows/vat_window_parts.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::filings::vat {

namespace ui = platform::ui;

namespace {

const QString kForm = u"VSRALVKV"_s;

// The sent returns, columns 1-9; width 0 hides a column.
constexpr SentColumn kSentColumns[9] = {{u"Y-tunnus", 0},
                                        {u"Ilmoituksen tyyppi", 0},
                                        {u"Kausi", 8},
                                        {u" ", 4},
                                        {u"Lähetysaika", 14},
                                        {u"Tyyppi", 0},
                                        {u"Ilmoituksen sisältö", 0},
                                        {u"Lisätiedot", 12},
                                        {u" ", 8}};

}  // namespace

Kausiveroilmoitus::Kausiveroilmoitus(QWidget* parent) : KausiveroilmoitusALV_VeroAPI(parent) {
    setObjectName(u"Kausiveroilmoitus"_s);
    frameAlarajahuojennus->hide();
    chkPintatesti->hide();
    frameTestitila->setTitle(u"Testitila ja vanhat painikkeet"_s);
    chkKehittaja = new QCheckBox(u"Lähetys kehittäjän koneen välityspalvelimelle (localhost)"_s);
    cmdLaheta = new QPushButton(u"&Lähetä"_s);
    cmdLaheta->setToolTip(u"Lähettää kausiveroilmoituksen verottajalle"_s);
    cmdLahetetyt = new QPushButton(u"&Näytä"_s);
    cmdLahetetyt->setToolTip(u"Kirjaudu ja selaa entisiä ilmoituksia"_s);
    for (QWidget* w : {static_cast<QWidget*>(chkKehittaja), static_cast<QWidget*>(cmdLaheta),
                       static_cast<QWidget*>(cmdLahetetyt)})
        frameTestitila->layout()->addWidget(w);
    chkMaksuperusteinen->setToolTip(u"Ruksaa, jos alv on kirjattu maksuperusteisesti."_s);

    // The send frame: "Näytä lähetetyt" beside "Lähetä".
    cmdHaeIlmoitukset = new QPushButton(u"Näytä lähetetyt"_s);
    cmdHaeIlmoitukset->setToolTip(u"Näytä aiemmat lähetetyt alv-ilmoitukset"_s);
    frameLahetys->layout()->addWidget(cmdHaeIlmoitukset);
    disconnect(cmdSendByVeroAPI, nullptr, this, nullptr);
    connect(cmdSendByVeroAPI, &QPushButton::clicked, this,
            &Kausiveroilmoitus::cmdSendApiTamoPKI_Click);
    connect(cmdHaeIlmoitukset, &QPushButton::clicked, this,
            &Kausiveroilmoitus::cmdHaeIlmoitukset_Click);
    connect(cmdLahetetyt, &QPushButton::clicked, this, &Kausiveroilmoitus::cmdLahetetyt_Click);
    connect(chkKehittaja, &QCheckBox::toggled, this, [this] { updateCaption(); });

    // Tab 0 holds the record and the returns sent; the log has a tab of its own.
    vaSpreadLahetetyt = new platform::grid::SpreadGrid;
    layOutSentReturns(vaSpreadLahetetyt, kSentColumns);
    vaSpreadLahetetyt->events().click = [this](const platform::grid::ClickEvent& e) {
        naytaLahetetty(e.row);
    };
    vaSpreadLahetetyt->events().buttonClicked = [this](const platform::grid::ClickEvent& e) {
        naytaLahetetty(e.row);
    };
    QWidget* tab0 = SSTab1->widget(0);
    auto* grid = qobject_cast<QGridLayout*>(tab0->layout());
    for (int i = grid->count() - 1; i >= 0; --i)
        if (auto* label = qobject_cast<QLabel*>(grid->itemAt(i)->widget());
            label && label->text() == u"Yhteyspäiväkirja")
            delete label;
    grid->removeWidget(txtTransferlog);
    grid->addWidget(new QLabel(u"Lähetetyt alv-ilmoitukset"_s), 2, 1);
    grid->addWidget(vaSpreadLahetetyt, 3, 1);
    QWidget* periods = SSTab1->widget(1);
    SSTab1->removeTab(1);
    periods->hide();
    SSTab1->setTabText(0, u"Alv-ilmoitukset"_s);
    auto* logTab = new QWidget;
    (new QVBoxLayout(logTab))->addWidget(txtTransferlog);
    SSTab1->addTab(logTab, u"Yhteyspäiväkirja"_s);
    confirmTest = [this](const QString& question) {
        return ui::MsgBox(question, ui::style::OkCancel | ui::style::Information, windowTitle()) ==
               ui::answer::Ok;
    };
    updateCaption();
}

Kausiveroilmoitus::~Kausiveroilmoitus() { delete details.data(); }

void Kausiveroilmoitus::Form_Load() {
    KausiveroilmoitusALV_VeroAPI::Form_Load();
    // The switch file ticks both boxes of the test frame.
    if (frameTestitila->isVisibleTo(this)) {
        chkTest->setChecked(true);
        chkKehittaja->setChecked(true);
    }
}

void Kausiveroilmoitus::InitForm(const QString& tyyppi) {
    KausiveroilmoitusALV_VeroAPI::InitForm(tyyppi);
    RecordRows rows = gridRows();
    efiling::siistiTaulukko(rows);
    for (int r = 0; r < rows.size(); ++r) vaSpread2->setRowVisible(r + 1, !rows[r].hidden);
    updateCaption();
}

void Kausiveroilmoitus::updateCaption() {
    if (!chkKehittaja) return;
    setWindowTitle(
        testCaption(IlmoitusTyyppi == u"Kausiveroilmoitus"
                        ? u"Sähköinen veroilmoitus oma-aloitteisista veroista - Arvonlisävero"_s
                        : u"Omavero, alv-ilmoitus"_s,
                    chkTest->isChecked()));
}

void Kausiveroilmoitus::adjustRequest(VatReturnRequest& request) const {
    // This window files no small-business relief (the VAT REST window does).
    request.relief.reset();
}

void Kausiveroilmoitus::afterFetch(const VatReturn& result) {
    RecordRows rows = result.rows;
    efiling::siistiTaulukko(rows);
    for (int r = 0; r < rows.size(); ++r) vaSpread2->setRowVisible(r + 1, !rows[r].hidden);
}

bool Kausiveroilmoitus::TallennaTiedostoTA_JA_ALV() {
    QString name = Text0->text();
    // The file holds the text that is sent: the flags stay "1".
    const bool saved = efiling::TallennaTiedostoTA_JA_ALV(HaeDataALV(gridRows()), name,
                                                          windowTitle(), IlmoitusTyyppi);
    if (name != Text0->text()) Text0->setText(name);
    return saved;
}

QStringList Kausiveroilmoitus::reportFormulas(platform::db::Database& database,
                                              const QString& text) {
    QStringList lines;
    for (const QString& f :
         efiling::FillRptFormulas(efiling::lueYhtionTiedot(database, u"KIRJA"_s), text))
        if (!f.isEmpty()) lines << f;
    return lines;
}

ApiTamoLogin Kausiveroilmoitus::login() const {
    return {txtLahettajanY->text(), txtPassword->text(),       txtAineistonY->text(),
            chkTest->isChecked(),   chkKehittaja->isChecked(), chkKorjausilmoitus->isChecked()};
}

void Kausiveroilmoitus::cmdSendApiTamoPKI_Click() {
    if (vaSpread2->text(3, 1) != kForm) {
        cmdNayta_Click();
        if (chkALV->isChecked() && vaSpread2->text(3, 1) != kForm) return;
    }
    const RecordRows rows = rowsToFile();
    if (refusedWithoutBusinessId(rows, RefusedStep::Send)) return;
    const QString text = HaeDataALV(rows);
    // Only a whole record goes out, as in the EU window.
    if (!isWholeRecord(text, kForm)) {
        ui::MsgBox(u"Lähetettäviä tietoja ei löydy."_s, ui::style::Information, IlmoitusTyyppi);
        return;
    }
    const RecordPeriod period = periodOfRecord(rows);
    SSTab1->setCurrentIndex(1);
    SendApiTamoPKI({period.period, period.length, kForm, text, {}});
}

void Kausiveroilmoitus::cmdHaeIlmoitukset_Click() {
    const QString period = apiTamoPeriod(ComboVuosiALV->currentText(),
                                         QString::number(ComboKohdekausiALV->currentIndex() + 1));
    SSTab1->setCurrentIndex(0);
    SendApiTamoPKI({period, u"K"_s, kForm, u"0"_s, u"getdata"_s});
}

void Kausiveroilmoitus::SendApiTamoPKI(const ApiTamoCall& call) {
    const ApiTamoExchange x =
        vat::SendApiTamoPKI(VatWindow::PeriodicReturn, vatSettings(), login(), call, confirmTest);
    for (const QString& line : x.reply.logLines) TextToLog(line);
    if (!x.noConnection.isEmpty())
        ui::MsgBox(x.noConnection, ui::style::Information, IlmoitusTyyppi);
    if (!x.reply.message.isEmpty())
        ui::MsgBox(x.reply.message, ui::style::Information, IlmoitusTyyppi);
    if (x.listed) vieTaulukkoon(x.listing);
}

void Kausiveroilmoitus::vieTaulukkoon(const QList<SentReturn>& returns) {
    fillSentReturns(vaSpreadLahetetyt, returns);
}

void Kausiveroilmoitus::naytaLahetetty(int row) {
    if (row < 1 || row > vaSpreadLahetetyt->rowCount()) return;
    if (!details) details = new frmAlvilmoitus(this);
    details->showRecord(vatSentRecordRows(vaSpreadLahetetyt->text(7, row)),
                        vaSpreadLahetetyt->text(8, row));
}

void Kausiveroilmoitus::closeEvent(QCloseEvent* event) {
    KausiveroilmoitusALV_VeroAPI::closeEvent(event);
    // The login file keeps the file name and its date switch as well.
    const QString file = core::TyoPolku(core::YhtionTiedosto(u"TyviElma.fld"_s));
    core::TallennaTiedostoAsetus(file, u"Tiedostonimi"_s, Text0->text());
    core::TallennaTiedostoAsetus(file, u"TNPaivays"_s,
                                 CheckLisaaPaivays->isChecked() ? u"1"_s : u"0"_s);
}

void Kausiveroilmoitus::cmdLahetetyt_Click() { efiling::avaaTyviLahetetyt(); }

QString Kausiveroilmoitus::kirjautumisohje(const VatSettings& settings) {
    return QStringList{
        u"Alv-ilmoitusten lähetyspalveluun kirjaudutaan y-tunnuksella ja salasanalla."_s,
        u"Sen lisäksi lähettävälle y-tunnukselle on oltava varmenne Kalventon tekniseen "
        "rajapintaan. Varmenne on sama kuin palkanlaskentaohjelman tulorekisteri-ilmoituksissa."_s,
        u"Yritys tai tilitoimisto voi lähettää omalla y-tunnuksellaan omia ja muiden yritysten "
        "ilmoituksia, jos varmenne on haettu sekä omasta puolesta että toisen puolesta "
        "asiointiin."_s,
        u"Jos lähettävällä y-tunnuksella ei ole vielä varmennetta, niin hae varmenne "_s +
            settings.authorisationService +
            u" -palvelussa ja tallenna se Kalvento palkanlaskentaohjelmassa."_s,
        u"Lisätietoja on nettisivulla "_s + settings.makerWebAddress,
        u"Pyydä kirjautumistunnus ja salasana sähköpostitse osoitteesta: "_s +
            settings.supportEmail}
        .join(u"\r\n\r\n"_s);
}

void Kausiveroilmoitus::cmdOhje_Click() {
    ui::MsgBox(kirjautumisohje(vatSettings()), ui::style::Information, u"Kirjautuminen"_s);
}

}  // namespace kx::filings::vat
