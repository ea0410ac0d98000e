#include "purchases/frmTuoOstolaskuja.h"

#include "banking/finvoice_encoding.h"
#include "banking/finvoice_show.h"
#include "core/context.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/placement.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/secrets/secrets.h"
#include "platform/ui/prompt.h"
#include "runtime/file_choice.h"
#include "runtime/frm_date_pick.h"
#include "runtime/pdf_viewer_x_form.h"
#include "runtime/web_browser2.h"
#include "runtime/date_box.h"

#include <QCheckBox>
#include <algorithm>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx::purchases {

using namespace Qt::StringLiterals;
using platform::grid::SpreadGrid;
namespace ui = platform::ui;

namespace {

void tell(const QString& text) { ui::MsgBox(text, ui::style::Information); }

QString dayText(const QDate& date) { return date.toString(u"dd.MM.yyyy"_s); }

}  // namespace

frmTuoOstolaskuja::frmTuoOstolaskuja(QWidget* parent) : QWidget(parent) {
    setObjectName(u"frmTuoOstolaskuja"_s);
    setWindowTitle(u"Ostolaskujen tuonti - finvoice"_s);

    SSTab1 = new QTabWidget(this);
    auto* server = new QWidget;
    auto* file = new QWidget;
    SSTab1->addTab(server, u"Tuo ostolaskut palvelimelta"_s);
    SSTab1->addTab(file, u"Tuo tiedostosta"_s);

    auto* frame2 = new QGroupBox(server);
    auto* login = new QGridLayout(frame2);
    Text0_1 = new QLineEdit;
    Text0_1->setMaxLength(50);
    Text0_2 = new QLineEdit;
    Text0_2->setMaxLength(50);
    Text0_2->setEchoMode(QLineEdit::Password);
    CheckNaytaSalasana = new QCheckBox(u"Näytä salasana"_s);
    CheckTallennaSalasana = new QCheckBox(u"Tallenna salasana"_s);
    login->addWidget(new QLabel(u"Käyttäjätunnus"_s), 0, 0);
    login->addWidget(Text0_1, 0, 1);
    login->addWidget(new QLabel(u"Salasana"_s), 1, 0);
    login->addWidget(Text0_2, 1, 1);
    login->addWidget(CheckNaytaSalasana, 2, 1);
    login->addWidget(CheckTallennaSalasana, 3, 1);

    auto* frame4 = new QGroupBox(u"Hae laskut palvelimelta"_s, server);
    auto* fetch = new QGridLayout(frame4);
    comboMaxInvCnt = new QComboBox;
    comboMaxInvCnt->setEditable(true);
    comboMaxInvCnt->setToolTip(u"Hae kerrallaan enintään"_s);
    auto* countLabel = new QLabel(u"Lukumäärä"_s);
    countLabel->setToolTip(u"Hae kerrallaan enintään"_s);
    txtDateFrom = new QLineEdit;
    txtDateTo = new QLineEdit;
    cmdDatePicker1 = new QToolButton;
    cmdDatePicker2 = new QToolButton;
    for (QToolButton* b : {cmdDatePicker1, cmdDatePicker2}) {
        b->setText(u"…"_s);
        b->setToolTip(u"Hae päiväys kalenterista"_s);
    }
    cmdDownloadXmlFiles = new QPushButton(u"&Hae noutamattomat"_s);
    cmdDownloadXmlFiles->setToolTip(u"Hae noutamattomat laskut aikaväliltä"_s);
    fetch->addWidget(countLabel, 0, 0);
    fetch->addWidget(comboMaxInvCnt, 0, 1);
    fetch->addWidget(new QLabel(u"Aikaväli"_s), 1, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(txtDateFrom);
    dates->addWidget(cmdDatePicker1);
    dates->addWidget(new QLabel(u"_"_s));
    dates->addWidget(txtDateTo);
    dates->addWidget(cmdDatePicker2);
    fetch->addLayout(dates, 2, 0, 1, 2);
    fetch->addWidget(cmdDownloadXmlFiles, 2, 2);
    auto* serverLayout = new QHBoxLayout(server);
    serverLayout->addWidget(frame2);
    serverLayout->addWidget(frame4);

    auto* frame1 = new QGroupBox(file);
    auto* fileLayout = new QGridLayout(frame1);
    txtKansio = new QLineEdit;
    txtKansio->setStyleSheet(u"background-color: #F0F0F0"_s);
    cmdOpenFile = new QPushButton(u"Tuo tiedostosta"_s);
    cmdOpenFile->setToolTip(u"Avaa verkkolaskutiedosto"_s);
    fileLayout->addWidget(new QLabel(u"Laskujen kansio ja tiedostonimi"_s), 0, 0);
    fileLayout->addWidget(txtKansio, 1, 0);
    fileLayout->addWidget(cmdOpenFile, 1, 1);
    (new QVBoxLayout(file))->addWidget(frame1);

    cmdShow = new QPushButton(u"&Näytä lasku"_s);
    cmdShow->setToolTip(u"Näytä valittu verkkolasku selaimella"_s);
    cmdShow->setEnabled(false);
    cmdSave = new QPushButton(u"&Tallenna ostoreskontraan"_s);
    cmdSave->setToolTip(u"Tallenna taulukon laskut ostoreskontraan."_s);
    Command1 = new QPushButton(u"Tyhjennä taulukko"_s);

    vaSpread1 = new SpreadGrid(this);
    vaSpread1->setColumnCount(kImportColumns);
    vaSpread1->setRowCount(0);
    for (int c = 1; c <= kImportColumns; ++c) {
        vaSpread1->setText(c, 0, importHeaders()[c]);
        // Wide enough for its heading, and for a status, name or account in full.
        const bool wide = c == kColStatus || c == 7 || c == 8;
        vaSpread1->setColumnWidthChars(c, std::max<qsizetype>(wide ? 20 : 10, importHeaders()[c].size() + 2));
    }
    vaSpread1->setCheckCell(kColMark, -1);

    auto* top = new QHBoxLayout;
    top->addWidget(SSTab1, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdShow, cmdSave, Command1}) buttons->addWidget(b);
    buttons->addStretch();
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(vaSpread1, 1);
    resize(1100, 560);

    relay = relayClient();
    showBrowser = [](runtime::webBrowser2& browser) { browser.exec(); };
    chooseFiles = [](const QString& current) {
        return runtime::ValitseTiedostot(current, QString());
    };

    pickDay = [this](const QPoint& at) {
        runtime::frmDatePick picker(this);
        picker.move(at);
        picker.exec();
        return picker.pickedDate();
    };
    txtDateFrom->installEventFilter(this);
    txtDateTo->installEventFilter(this);
    connect(cmdDatePicker1, &QToolButton::clicked, this, [this] { cmdDatePicker1_Click(); });
    connect(cmdDatePicker2, &QToolButton::clicked, this, [this] { cmdDatePicker2_Click(); });
    connect(cmdDownloadXmlFiles, &QPushButton::clicked, this, [this] { cmdDownloadXmlFiles_Click(); });
    connect(cmdOpenFile, &QPushButton::clicked, this, [this] { cmdOpenFile_Click(); });
    connect(cmdShow, &QPushButton::clicked, this, [this] { cmdShow_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(CheckNaytaSalasana, &QCheckBox::toggled, this, [this] { CheckNaytaSalasana_Click(); });
    connect(vaSpread1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { cmdShow->setEnabled(vaSpread1->activeRow() > 0); });
}

void frmTuoOstolaskuja::Form_Load() {
    core::LueIkkunanSijainti(u"[IMPORT_FINVOICE]"_s, this);
    settingsFile_ = core::TyoPolku(core::YhtionTiedosto(u"import_finvoice.txt"_s));
    txtKansio->setText(core::LueTiedostoAsetus(settingsFile_, u"Tiedostonimi"_s));
    SSTab1->setCurrentIndex(core::LueTiedostoAsetus(settingsFile_, u"Palvelimelta"_s) == u"0" ? 0 : 1);
    Text0_1->setText(core::LueTiedostoAsetus(settingsFile_, u"Käyttäjätunnus"_s));
    const QString stored = core::LueTiedostoAsetus(settingsFile_, u"Salasana"_s);
    QString password = stored;
    if (platform::secrets::isProtected(stored)) {
        // A value this user cannot read gives an empty box, never an error.
        try {
            password = platform::secrets::unprotect(stored);
        } catch (const platform::Error&) {
            password.clear();
        }
    }
    Text0_2->setText(password);
    CheckTallennaSalasana->setChecked(!password.isEmpty());
    const QDate today = QDate::currentDate();
    txtDateFrom->setText(dayText(QDate(today.year(), today.month(), 1).addMonths(-1)));
    txtDateTo->setText(dayText(today));
    comboMaxInvCnt->clear();
    comboMaxInvCnt->addItems({u"1"_s, u"10"_s, u"20"_s, u"40"_s});
    comboMaxInvCnt->setCurrentText(u"40"_s);
    grid_.clear();
    showGrid();
}

void frmTuoOstolaskuja::showGrid() {
    vaSpread1->setRedraw(false);
    vaSpread1->setRowCount(static_cast<int>(grid_.invoices.size()));
    for (int r = 1; r <= static_cast<int>(grid_.invoices.size()); ++r) {
        const ImportInvoice& invoice = grid_.invoices[r - 1];
        vaSpread1->setText(kColMark, r, invoice.mark ? u"1"_s : u"0"_s);
        for (int c = 2; c <= kImportColumns; ++c) vaSpread1->setText(c, r, invoice.cell[c]);
    }
    vaSpread1->setRedraw(true);
    if (!grid_.invoices.empty()) vaSpread1->setActiveCell(1, 1);
    cmdShow->setEnabled(vaSpread1->activeRow() > 0);
}

void frmTuoOstolaskuja::setControlsEnabled(bool on) {
    for (QWidget* w : findChildren<QWidget*>()) w->setEnabled(on);
    for (QPushButton* b : {cmdShow, cmdSave, Command1}) b->setVisible(on);
}

void frmTuoOstolaskuja::saveCredentials() {
    core::TallennaTiedostoAsetus(settingsFile_, u"Käyttäjätunnus"_s, Text0_1->text());
    core::TallennaTiedostoAsetus(
        settingsFile_, u"Salasana"_s,
        CheckTallennaSalasana->isChecked() && !Text0_2->text().isEmpty()
            ? platform::secrets::protect(Text0_2->text())
            : QString());
}

// The marks as the user left them in the grid.
static void takeMarks(SpreadGrid* grid, ImportGrid& rows) {
    for (int r = 1; r <= static_cast<int>(rows.invoices.size()); ++r)
        rows.invoices[r - 1].mark = grid->value(kColMark, r) == u"1";
}

void frmTuoOstolaskuja::cmdDownloadXmlFiles_Click() {
    takeMarks(vaSpread1, grid_);
    for (const ImportInvoice& invoice : grid_.invoices) {
        if (invoice.cell[kColStatus] != u"Uusi lasku") continue;
        if (ui::MsgBox(u"Taulukossa on uusia laskuja, joita ei ole tallennettu.\r\n\r\n"
                       u"Taulukko tyhjennetään ennen laskujen hakua."_s,
                       ui::style::Information | ui::style::OkCancel) != ui::answer::Ok)
            return;
        break;
    }
    // The dates are read before anything is sent; a box without a date stops.
    const QDate from = core::parseDateText(txtDateFrom->text());
    const QDate to = core::parseDateText(txtDateTo->text());
    if (!from.isValid() || !to.isValid()) {
        tell(u"Anna päivä muodossa pp.kk.vvvv"_s);
        return;
    }
    DownloadRequest request;
    request.user = Text0_1->text();
    request.password = Text0_2->text();
    request.from = from;
    request.to = to;
    request.fromText = txtDateFrom->text();
    request.toText = txtDateTo->text();
    request.limit = static_cast<int>(std::lround(core::leadingNumber(comboMaxInvCnt->currentText())));
    request.workFolder = core::TyoKansio;
    settingsFile_ = core::TyoPolku(core::YhtionTiedosto(u"import_finvoice.txt"_s));
    if (!request.user.isEmpty() && !request.password.isEmpty()) saveCredentials();
    platform::db::Database db;
    core::AvaaTietokanta(db);
    setControlsEnabled(false);
    try {
        downloadInvoices(db, request, grid_, relay);
    } catch (...) {
        setControlsEnabled(true);
        showGrid();
        throw;
    }
    setControlsEnabled(true);
    showGrid();
}

void frmTuoOstolaskuja::cmdOpenFile_Click() {
    // Several files may be chosen at once (an operator's day is often one
    // file per invoice); each is read in turn and appends to the grid, and
    // a file that cannot be read is told and leaves the others be.
    const QStringList chosen = chooseFiles(txtKansio->text());
    if (chosen.isEmpty()) return;
    txtKansio->setText(chosen.front());
    takeMarks(vaSpread1, grid_);
    for (const QString& path : chosen) {
        QFile in(path);
        if (!core::TiedostoOlemassa(path) || !in.open(QIODevice::ReadOnly)) {
            ui::MsgBox(u"Tiedostoa "_s + path + u" ei löydy."_s, ui::style::Information);
            continue;
        }
        const ReadOutcome outcome = readFinvoiceBytes(in.readAll(), grid_, path);
        if (outcome.problem.isEmpty()) continue;
        // Among several files the message says which one it is about.
        tell(chosen.size() > 1 && !outcome.problem.contains(path)
                 ? u"Tiedosto "_s + path + u": "_s + outcome.problem
                 : outcome.problem);
    }
    showGrid();
}

void frmTuoOstolaskuja::cmdShow_Click() {
    const int row = vaSpread1->activeRow();
    if (row < 1 || row > static_cast<int>(grid_.invoices.size())) return;
    const ImportInvoice& invoice = grid_.invoices[row - 1];
    QString name = core::SiistiTeksti(invoice.cell[kColFile]);
    if (!name.isEmpty()) {
        name.replace(u".zip"_s, u".pdf"_s);
        QString path = QDir(core::TyoKansio).filePath(u"pdf/"_s + name);
        if (path.right(4).toLower() != u".pdf") path += u".pdf"_s;
        if (!core::TiedostoOlemassa(path)) {
            ui::MsgBox(u"Laskutiedostoa "_s + path + u" ei löytynyt"_s, ui::style::Information);
            return;
        }
        runtime::PDFViewerXForm::showPdf(path, QString());
        return;
    }
    // The row's own message, written in the character set its declaration names.
    if (invoice.message.isEmpty()) return;
    const QString tmp = QDir(core::TyoKansio).filePath(u"tmp.xml"_s);
    QSaveFile out(tmp);
    const QString header =
        u"<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n"
        u"<?xml-stylesheet type=\"text/xsl\" href=\"Finvoice.xsl\"?>\r\n"_s;
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(banking::encodeIso885915(header + invoice.message)) < 0 || !out.commit())
        throw platform::Error(75, u"Tiedostoa "_s + tmp + u" ei voi kirjoittaa."_s);
    banking::copyStyleSheetsBeside(core::TyoKansio,
                                   [](const QString& sheet) { return core::SovellusPolku(sheet); });
    QString problem;
    const QString html = banking::renderFinvoiceHtml(tmp, &problem);
    if (html.isEmpty()) {
        tell(problem);
        return;
    }
    runtime::webBrowser2 browser(this);
    browser.WebBrowser1->setHtml(html);
    showBrowser(browser);
}

void frmTuoOstolaskuja::cmdSave_Click() {
    takeMarks(vaSpread1, grid_);
    platform::db::Database db;
    core::AvaaTietokanta(db);
    saveImportedInvoices(db, grid_);
    showGrid();
}

void frmTuoOstolaskuja::Command1_Click() {
    if (grid_.invoices.empty()) {
        tell(u"Taulukko on tyhjä!"_s);
        return;
    }
    if (ui::MsgBox(u"Taulukko tyhjennetään. Taulukossa näkyviä laskuja ei siirretä tietokantaan!"_s,
                   ui::style::Information | ui::style::OkCancel) != ui::answer::Ok)
        return;
    grid_.clear();
    showGrid();
}

void frmTuoOstolaskuja::CheckNaytaSalasana_Click() {
    Text0_2->setEchoMode(CheckNaytaSalasana->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void frmTuoOstolaskuja::pickDate(QLineEdit* box) {
    const QPoint at = box->mapToGlobal(QPoint(16, box->height() + 26));
    const QDate picked = pickDay(at);
    if (picked.isValid()) box->setText(runtime::frmDatePick::dateText(picked));
}

// A box left without a date says so; the text stays as typed, and the
// download refuses to start until it is a date.
void frmTuoOstolaskuja::checkDateBox(QLineEdit* box) {
    if (runtime::completeDateBox(box).isValid()) return;
    tell(u"Anna päivä muodossa pp.kk.vvvv"_s);
    runtime::keepForCorrection(box);
}

bool frmTuoOstolaskuja::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Only the user leaving the box counts, not the window losing focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == txtDateFrom) txtDateFrom_LostFocus();
            if (watched == txtDateTo) txtDateTo_LostFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmTuoOstolaskuja::closeEvent(QCloseEvent* event) {
    try {
        core::TallennaIkkunanSijainti(u"[IMPORT_FINVOICE]"_s, this);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    if (!settingsFile_.isEmpty()) {
        core::TallennaTiedostoAsetus(settingsFile_, u"Tiedostonimi"_s, txtKansio->text());
        saveCredentials();
        core::TallennaTiedostoAsetus(settingsFile_, u"TallennaSalasana"_s,
                                     CheckTallennaSalasana->isChecked() ? u"1"_s : u"0"_s);
        core::TallennaTiedostoAsetus(settingsFile_, u"Palvelimelta"_s,
                                     QString::number(SSTab1->currentIndex()));
    }
    event->accept();
}

}  // namespace kx::purchases
