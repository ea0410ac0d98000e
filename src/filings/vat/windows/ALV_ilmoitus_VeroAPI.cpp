#include "filings/vat/windows/ALV_ilmoitus_VeroAPI.h"

#include "core/company.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "dispatch/RptRajaus.h"
#include "filings/vat/vat_relay.h"
#include "filings/vat/vat_settings.h"
#include "filings/vat/windows/frmAlvilmoitus.h"
#include "filings/vat/windows/vat_window_parts.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/file_choice.h"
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

using namespace Qt::Literals::StringLiterals;

namespace kx::filings::vat {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

const QString kTitle = u"Alv yhteenvetoilmoitus"_s;

QString settingsFile() { return core::TyoPolku(core::YhtionTiedosto(u"Alv_ilmoitus.fld"_s)); }

}  // namespace

ALV_ilmoitus_VeroAPI::ALV_ilmoitus_VeroAPI(QWidget* parent) : VatLoginWindow(parent) {
    setObjectName(u"ALV_ilmoitus_VeroAPI"_s);
    QGroupBox* loginFrame =
        makeLoginPart(u"Lähettäjän y-tunnus"_s, u"Ilmoitusten lähettäjäyhtiön y-tunnus, jolle on "
                                                "haettu varmenne (esim. yritys itse tai "
                                                "tilitoimisto)"_s);
    txtPassword->setToolTip(
        u"Salasana, jolla kirjaudutaan Kalventon alv-ilmoitusten lähetyspalveluun"_s);

    auto* frame5 = new QGroupBox;
    auto* f5 = new QGridLayout(frame5);
    Text0 = new QLineEdit;
    Text0->setToolTip(u"Kansio ja tiedostonimi, johon tiedot tallennetaan"_s);
    cmdOpenFile = new QPushButton(u"..."_s);
    cmdOpenFile->setToolTip(u"Hae tuotetiedosto"_s);
    cmdTallenna = new QPushButton(u"&Tallenna"_s);
    cmdTallenna->setToolTip(
        u"Vaihtoehtoinen tapa: tallenna ilmoitus tiedostoksi ja lähetä tiedosto "
        "Verohallinnon sähköisessä asiointipalvelussa."_s);
    f5->addWidget(new QLabel(u"Kansio ja tiedostonimi"_s), 0, 0);
    f5->addWidget(Text0, 1, 0);
    f5->addWidget(cmdOpenFile, 1, 1);
    f5->addWidget(cmdTallenna, 1, 2);

    auto* frame1 = new QGroupBox;
    auto* f1 = new QGridLayout(frame1);
    Combo1 = new QComboBox;
    Combo1->setEditable(true);
    Combo2 = new QComboBox;
    Combo2->setEditable(true);
    Text1 = new QLineEdit;
    Text1->setReadOnly(true);
    cmdNayta = new QPushButton(u"&Hae laskuista"_s);
    cmdNayta->setToolTip(u"Hae ja näytä kuukauden alv-yhteenvetoilmoituksen tiedot"_s);
    cmdLaheta = new QPushButton(u"Lähetä"_s);
    cmdLaheta->setToolTip(
        u"Lähettää alv-yhteenvetoilmoituksen Verohallinnon sähköiseen asiointipalveluun"_s);
    cmdHaeIlmoitukset = new QPushButton(u"Näytä lähetetyt"_s);
    cmdHaeIlmoitukset->setToolTip(u"Näytä aiemmat lähetetyt alv-yhteenvetoilmoitukset"_s);
    cmdTulosta = new QPushButton(u"&Tulosta erittely"_s);
    cmdTulosta->setToolTip(u"Alv-yhteenvetoilmoituksen laskukohtaiset tiedot"_s);
    f1->addWidget(new QLabel(u"Alv - tilityskk ja vuosi"_s), 0, 0);
    f1->addWidget(Combo1, 0, 1);
    f1->addWidget(Combo2, 0, 2);
    f1->addWidget(new QLabel(u"Veron maksukk ja vuosi"_s), 1, 0);
    f1->addWidget(Text1, 1, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdNayta, cmdLaheta, cmdHaeIlmoitukset, cmdTulosta})
        buttons->addWidget(b);
    f1->addLayout(buttons, 2, 0, 1, 3);

    SSTab1 = new QTabWidget;
    vaSpread1 = makeRecordGrid();
    SSTab1->addTab(vaSpread1, u"Alv yhteenvetoilmoitus"_s);
    auto* logTab = new QWidget;
    auto* logLayout = new QVBoxLayout(logTab);
    txtTransferlog = new QPlainTextEdit;
    txtTransferlog->setReadOnly(true);
    logLayout->addWidget(new QLabel(u"Yhteyspäiväkirja"_s));
    logLayout->addWidget(txtTransferlog);
    SSTab1->addTab(logTab, u"Yhteyspäiväkirja"_s);

    auto* top = new QGridLayout;
    top->addWidget(frameTestitila, 0, 0);
    top->addWidget(loginFrame, 0, 1);
    top->addWidget(frame5, 1, 0, 1, 2);
    top->addWidget(frame1, 2, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(SSTab1, 1);
    // Opens whole on a 1280x720 screen, title bar and frame included.
    resize(760, 660);

    connectLoginPart();
    connect(Combo1, &QComboBox::currentTextChanged, this, &ALV_ilmoitus_VeroAPI::NaytaKkVVVV);
    connect(Combo2, &QComboBox::currentTextChanged, this, &ALV_ilmoitus_VeroAPI::NaytaKkVVVV);
    connect(cmdNayta, &QPushButton::clicked, this, &ALV_ilmoitus_VeroAPI::cmdNayta_Click);
    connect(cmdLaheta, &QPushButton::clicked, this, &ALV_ilmoitus_VeroAPI::cmdLaheta_Click);
    connect(cmdHaeIlmoitukset, &QPushButton::clicked, this,
            &ALV_ilmoitus_VeroAPI::cmdHaeIlmoitukset_Click);
    connect(cmdTallenna, &QPushButton::clicked, this, &ALV_ilmoitus_VeroAPI::cmdTallenna_Click);
    connect(cmdTulosta, &QPushButton::clicked, this, &ALV_ilmoitus_VeroAPI::cmdTulosta_Click);
    connect(cmdOpenFile, &QPushButton::clicked, this, &ALV_ilmoitus_VeroAPI::cmdOpenFile_Click);
    vaSpread1->events().buttonClicked = [this](const platform::grid::ClickEvent& e) {
        showSentRecord(e.row);
    };
    updateCaption();
}

ALV_ilmoitus_VeroAPI::~ALV_ilmoitus_VeroAPI() { delete details.data(); }

void ALV_ilmoitus_VeroAPI::updateCaption() {
    setWindowTitle(testCaption(u"ALV-yhteenvetoilmoitus (VeroAPI)"_s,
                               chkTest->isChecked() || chkPintatesti->isChecked()));
}

void ALV_ilmoitus_VeroAPI::setRecordComplete(bool complete) {
    recordComplete_ = complete;
    cmdTallenna->setEnabled(complete);
}

void ALV_ilmoitus_VeroAPI::Form_Load() {
    const bool testMode = loadTestMode();
    SSTab1->setCurrentIndex(0);
    if (testMode) {
        chkTest->setChecked(true);
        // Ticked for the user, and said so: the caption and the log tell it.
        TextToLog(u"Testi - Testilähetys on valittu: ilmoitukset lähetetään testipalveluun."_s);
    }
    setRecordComplete(false);
    InitForm();
    txtAineistonY->setText(core::HaeYtunnus());
    showAccount(settingsFile());
}

void ALV_ilmoitus_VeroAPI::InitForm() {
    QSignalBlocker b1(Combo1), b2(Combo2);
    Combo1->clear();
    for (int m = 1; m <= 12; ++m) Combo1->addItem(QString::number(m));
    Combo2->clear();
    Combo2->addItem(QString::number(tanaan.year() - 1));
    Combo2->addItem(QString::number(tanaan.year()));
    const QDate previous = tanaan.addMonths(-1);
    Combo1->setCurrentText(QString::number(previous.month()));
    Combo2->setCurrentText(QString::number(previous.year()));
    NaytaKkVVVV();
    Text0->setText(recordFilePath(core::LueTiedostoAsetus(settingsFile(), u"Tiedostonimi"_s),
                                  u"Alv_ilmoitus.txt"_s));
}

void ALV_ilmoitus_VeroAPI::NaytaKkVVVV() {
    bool ok = false, yearOk = false;
    const int m = Combo1->currentText().trimmed().toInt(&ok);
    const int y = Combo2->currentText().trimmed().toInt(&yearOk);
    if (!ok || !yearOk || m < 1 || m > 12) return;
    const int month = m <= 10 ? m + 2 : m - 10;
    const int year = m <= 10 ? y : y + 1;
    Text1->setText(u"%1/%2"_s.arg(month, 2, 10, QChar(u'0')).arg(year));
}

QString ALV_ilmoitus_VeroAPI::sKausi() const {
    return Combo2->currentText().trimmed() + u'-' +
           (u"0"_s + Combo1->currentText().trimmed()).right(2);
}

void ALV_ilmoitus_VeroAPI::cmdNayta_Click() {
    EuSummaryRequest r;
    r.month = Combo1->currentText();
    r.year = Combo2->currentText();
    r.fileName = Text0->text();
    r.clock = QDateTime::currentDateTime();
    r.producerId = vatSettings().producerId;
    r.software = vatSettings().softwareInvoicing;
    r.memberStates = memberStates();
    try {
        db::Database database;
        core::AvaaTietokanta(database);
        const EuSummary s = MuodostaYhteenvetoilmoitus(database, r);
        showRecordRows(vaSpread1, s.rows);
        Text0->setText(s.fileName);
        setRecordComplete(s.complete);
        if (!s.refusal.isEmpty())
            ui::MsgBox(s.refusal, s.warning ? ui::style::Exclamation : ui::style::Information,
                       kTitle);
    } catch (const platform::Error& e) {
        setRecordComplete(false);
        ui::MsgBox(e.text(), ui::style::Exclamation, kTitle);
    }
}

QString ALV_ilmoitus_VeroAPI::HaeDataALVYVI() const {
    return recordComplete_ ? vat::HaeDataALVYVI(recordRowsOf(vaSpread1)) : QString();
}

void ALV_ilmoitus_VeroAPI::cmdLaheta_Click() {
    cmdNayta_Click();
    const QString data = HaeDataALVYVI();
    if (!isWholeRecord(data, u"VSRALVYV"_s)) {
        ui::MsgBox(u"Lähettäviä tietoja ei löydy."_s, ui::style::Information, kTitle);
        return;
    }
    sendToRelay(VatWindow::EuSummary, sKausi(), data, u"FileECSalesList"_s, kTitle);
}

void ALV_ilmoitus_VeroAPI::cmdHaeIlmoitukset_Click() {
    const std::optional<VatExchange> x =
        sendToRelay(VatWindow::EuSummary, sKausi(), u"0"_s, u"getdata"_s, kTitle);
    // A missing connection or an error answer has been shown: the list stays.
    if (!x || !x->reply.message.isEmpty()) return;
    vieTaulukkoon(x->raw);
}

void ALV_ilmoitus_VeroAPI::vieTaulukkoon(const QString& sData) {
    // The grid holds the list now: no record to save.
    setRecordComplete(false);
    vaSpread1->setRowCount(0);
    if (sData.isEmpty()) return;
    const QList<SentSummary> list = vat::vieTaulukkoon(sData, Combo2->currentText());
    vaSpread1->setRedraw(false);
    vaSpread1->setColumnCount(9);
    const struct {
        const char16_t* header;
        double width;
    } columns[] = {{u"Y-tunnus", 0},
                   {u"Ilmoituksen tyyppi", 0},
                   {u"Kuukausi", 7},
                   {u"Jakson pituus", 0},
                   {u"Lähetysaika", 14},
                   {u"Tyyppi", 0},
                   {u"Ilmoituksen sisältö", 0},
                   {u"Lisätiedot", 30},
                   {u"", 10}};
    for (int c = 0; c < 9; ++c) {
        vaSpread1->setText(c + 1, 0, QString::fromUtf16(columns[c].header));
        vaSpread1->setColumnWidthChars(c + 1, columns[c].width);
        vaSpread1->setColumnVisible(c + 1, columns[c].width > 0);
    }
    vaSpread1->setRowCount(int(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        const SentSummary& s = list[i];
        const QStringList cells = {s.companyId,          s.reportName,     s.period,
                                   s.periodLength,       s.sendTimestamp,  QString(),
                                   s.contents.left(512), s.state.left(512)};
        for (int c = 0; c < cells.size(); ++c) vaSpread1->setText(c + 1, i + 1, cells[c]);
        vaSpread1->setButtonCell(9, i + 1);
        vaSpread1->setText(9, i + 1, u"Näytä"_s);
    }
    vaSpread1->setRedraw(true);
}

void ALV_ilmoitus_VeroAPI::showSentRecord(int row) {
    if (row < 1 || row > vaSpread1->rowCount() || vaSpread1->columnCount() < 9) return;
    if (!details) details = new frmAlvilmoitus(this);
    details->showRecord(sentRecordRows(vaSpread1->text(7, row)), vaSpread1->text(8, row));
}

void ALV_ilmoitus_VeroAPI::cmdTallenna_Click() {
    if (!recordComplete_) return;
    const QString path = Text0->text();
    if (!prepareRecordFile(path, SaveQuestions{false, ui::style::OkCancel | ui::style::Exclamation,
                                               kTitle, u"Tallennus"_s}))
        return;
    const QString text = euSummaryFileText(recordRowsOf(vaSpread1));
    try {
        writeRecordFile(path, text);
    } catch (const platform::Error& e) {
        ui::MsgBox(e.text(), ui::style::Exclamation, kTitle);
        return;
    }
    // Written without the software code, the file cannot be filed as it is.
    const QString notice = efiling::missingSoftwareCodeNotice(text);
    ui::MsgBox(u"Alv:n yhteenvetoilmoitus muodostettu.\n\nTiedostonimi "_s + path +
                   (notice.isEmpty() ? QString() : u"\n\n"_s + notice),
               notice.isEmpty() ? ui::style::Information : ui::style::Exclamation, windowTitle());
}

void ALV_ilmoitus_VeroAPI::cmdTulosta_Click() {
    const QDate first = QDate::fromString(
        u"1."_s + Combo1->currentText().trimmed() + u'.' + Combo2->currentText().trimmed(),
        u"d.M.yyyy"_s);
    if (!first.isValid()) return;
    const QString last = core::KuunViimeinenPaiva(first.toString(u"dd.MM.yyyy"_s));
    dispatch::RptRajaus& dialog = dispatch::RptRajaus::load();
    dialog.Text1[0]->setText(first.toString(u"d.M.yyyy"_s));
    dialog.Text2[0]->setText(last);
    dialog.tag = dispatch::RptRajaus::kNoDisplay;
    shell::SuoritaToiminto(u"Tulosta EU-myynti"_s);
    dispatch::RptRajaus::unload();
}

void ALV_ilmoitus_VeroAPI::cmdOpenFile_Click() {
    Text0->setText(runtime::ValitseKansioTaiTiedosto(Text0->text(), 0, QString()));
}

void ALV_ilmoitus_VeroAPI::closeEvent(QCloseEvent* event) {
    const QString file = settingsFile();
    core::TallennaTiedostoAsetus(file, u"Tiedostonimi"_s, Text0->text());
    saveAccount(file);
    event->accept();
}

}  // namespace kx::filings::vat
