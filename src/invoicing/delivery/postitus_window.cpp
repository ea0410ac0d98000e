#include "invoicing/delivery/postitus_window.h"

#include "core/context.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/files.h"
#include "dispatch/command_call.h"
#include "invoicing/einvoice/relay_range_dialog.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/date_box.h"
#include "runtime/frm_editor.h"
#include "runtime/handover.h"
#include "runtime/pdf_viewer_x_form.h"
#include "runtime/select_on_entry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using kx::platform::grid::SpreadGrid;
namespace style = kx::platform::ui::style;

namespace kx::invoicing {

namespace {

const QString kDefaultSubject = u"Lasku: *lähettäjä* - *laskunumero* - *päiväys*"_s;

}  // namespace

frmPostitus::frmPostitus(SendRoute route, QWidget* parent) : QDialog(parent), route_(route) {
    setObjectName(u"frmPostitus"_s);
    setWindowTitle(u"Verkko- ja/tai postilaskujen lähetys"_s);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    setModal(false);

    cboOperaattori = new QComboBox(this);
    for (SendRoute r : {SendRoute::Operator, SendRoute::PrintAndMail, SendRoute::Email})
        cboOperaattori->addItem(routeText(r));
    cboOperaattori->setCurrentIndex(int(route));
    cboOperaattori->setEnabled(false);  // the route is fixed for the window's life
    Text0[1] = new QLineEdit(this);
    Text0[2] = new QLineEdit(this);
    Text0[2]->setEchoMode(QLineEdit::Password);
    CheckTallennaSalasana = new QCheckBox(u"Tallenna salasana"_s, this);
    CheckNaytaSalasana = new QCheckBox(u"Näytä salasana"_s, this);
    auto* account = new QGridLayout;
    account->addWidget(new QLabel(u"Välityspalvelu"_s, this), 0, 0);
    account->addWidget(cboOperaattori, 0, 1);
    account->addWidget(new QLabel(u"Käyttäjätunnus"_s, this), 0, 2);
    account->addWidget(Text0[1], 0, 3);
    account->addWidget(new QLabel(u"Salasana"_s, this), 0, 4);
    account->addWidget(Text0[2], 0, 5);
    account->addWidget(CheckTallennaSalasana, 0, 6);
    account->addWidget(CheckNaytaSalasana, 0, 7);

    SSTab1 = new QTabWidget(this);
    auto* invoicesTab = new QWidget;
    auto* search = new QGroupBox(u"Laskujen haku"_s, invoicesTab);
    auto* searchLayout = new QHBoxLayout(search);
    txtLaskunro1 = new QLineEdit(search);
    runtime::selectsOnEntry(txtLaskunro1);
    txtLaskunro2 = new QLineEdit(search);
    runtime::selectsOnEntry(txtLaskunro2);
    txtPaiva1 = new QLineEdit(search);
    runtime::selectsOnEntry(txtPaiva1);
    txtPaiva2 = new QLineEdit(search);
    runtime::selectsOnEntry(txtPaiva2);
    cboLaskutustapa = new QComboBox(search);
    cboLaskutustapa->setEditable(true);
    // The method preset by the route may be none of the listed ones (a rent
    // company lists none), so the box is sized for the longest method name.
    cboLaskutustapa->setMinimumContentsLength(16);
    cmdHaeLaskut = new QPushButton(u"Hae laskut"_s, search);
    searchLayout->addWidget(new QLabel(u"Laskunumero"_s, search));
    searchLayout->addWidget(txtLaskunro1);
    searchLayout->addWidget(txtLaskunro2);
    searchLayout->addWidget(new QLabel(u"Laskupäivä"_s, search));
    for (QLineEdit* box : {txtPaiva1, txtPaiva2}) {
        searchLayout->addWidget(box);
        auto* calendar = new QPushButton(u"..."_s, search);
        calendar->setToolTip(u"Hae päiväys kalenterista"_s);
        calendar->setFixedWidth(28);
        searchLayout->addWidget(calendar);
    }
    searchLayout->addWidget(new QLabel(u"Laskutustapa"_s, search));
    searchLayout->addWidget(cboLaskutustapa);
    searchLayout->addWidget(cmdHaeLaskut);

    vaSpread1 = new SpreadGrid(invoicesTab);
    vaSpread1->setColumnCount(7);
    vaSpread1->setRowCount(0);
    const QString headings[7] = {u"Lähetetty"_s, u"Lähetetään"_s, u"Lasku"_s, u"Päiväys"_s,
                                 u"Nimi"_s,      u"Sähköposti"_s, u"Maksetaan"_s};
    const double widths[7] = {8, 8, 8, 8, 20, 20, 8};
    for (int c = 1; c <= 7; ++c) {
        vaSpread1->setText(c, 0, headings[c - 1]);
        vaSpread1->setColumnWidthChars(c, widths[c - 1]);
    }
    vaSpread2 = new SpreadGrid(invoicesTab);
    vaSpread2->setColumnCount(6);
    vaSpread2->setRowCount(1);
    vaSpread2->setColumnHeadingsVisible(false);
    vaSpread2->setMaximumHeight(34);
    for (int c = 1; c <= 6; ++c) vaSpread2->setColumnWidthChars(c, widths[c - 1] + (c == 5 ? 28 : 0));
    auto* invoicesLayout = new QVBoxLayout(invoicesTab);
    invoicesLayout->addWidget(search);
    invoicesLayout->addWidget(vaSpread1, 1);
    invoicesLayout->addWidget(vaSpread2);
    SSTab1->addTab(invoicesTab, u"&Lähetettävät laskut"_s);

    auto* emailTab = new QWidget;
    txtFrom = new QLineEdit(emailTab);
    txtSubject = new QLineEdit(kDefaultSubject, emailTab);
    txtSubject->setToolTip(u"Viestin otsikkoon kohtiin:  *lähettäjä* *laskunumero* *päiväys* tulee "
                           "lähettäjän nimi, laskunumero ja laskun päiväys."_s);
    cmdSetDefault = new QPushButton(u"Palauta viestin aihe kohtaan alkuperäisteksti"_s, emailTab);
    cmdSetDefault->setToolTip(u"Palauttaa Aihe -kohdan koodit alkuperäisiksi"_s);
    cbToSender = new QCheckBox(u"Lähetä kopio lähettäjän sähköpostiin"_s, emailTab);
    auto* messageFrame = new QGroupBox(u"Viesti"_s, emailTab);
    txtEMailMsg = new QPlainTextEdit(u"Lasku liitteenä"_s, messageFrame);
    txtEMailMsg->setToolTip(u"Käytä viestinä yleisviestiä, joka sopii kaikille asiakkaille, "
                            "laskuille ja laskupäiville."_s);
    (new QVBoxLayout(messageFrame))->addWidget(txtEMailMsg);
    auto* emailLayout = new QGridLayout(emailTab);
    emailLayout->addWidget(new QLabel(u"Lähettäjä:"_s, emailTab), 0, 0);
    emailLayout->addWidget(txtFrom, 0, 1);
    emailLayout->addWidget(cbToSender, 0, 2);
    emailLayout->addWidget(new QLabel(u"Aihe:"_s, emailTab), 1, 0);
    emailLayout->addWidget(txtSubject, 1, 1);
    emailLayout->addWidget(cmdSetDefault, 1, 2);
    emailLayout->addWidget(messageFrame, 2, 0, 1, 3);
    SSTab1->addTab(emailTab, u"Sähköpostiviesti"_s);
    SSTab1->setTabVisible(1, route == SendRoute::Email);

    auto* logFrame = new QGroupBox(u"Yhteyspäiväkirja"_s, this);
    txtTransferLog = new QPlainTextEdit(logFrame);
    txtTransferLog->setReadOnly(true);
    txtTransferLog->setMaximumHeight(110);
    cmdShowLogfile = new QPushButton(u"Näytä yhteyshistoria"_s, logFrame);
    cmdShowLogfile->setToolTip(u"Näytä yhteyspäiväkirja tältä ja edellisiltä päiviltä"_s);
    auto* logLayout = new QHBoxLayout(logFrame);
    logLayout->addWidget(txtTransferLog, 1);
    logLayout->addWidget(cmdShowLogfile, 0, Qt::AlignTop);

    cmdCheck[1] = new QPushButton(u"&Valitse kaikki"_s, this);
    cmdCheck[1]->setToolTip(u"Valitsee kaikki taulukon laskut lähetettäväksi."_s);
    cmdCheck[0] = new QPushButton(u"&Poista valinnat"_s, this);
    cmdCheck[0]->setToolTip(u"Poistaa kaikki lähetettävien laskujen valinnat"_s);
    cmdOk = new QPushButton(u"&Näytä lasku"_s, this);
    cmdSendPdfFiles[0] = new QPushButton(u"&Lähetä laskut"_s, this);
    cmdSendPdfFiles[1] = new QPushButton(u"&Tarkista verkkolasku"_s, this);
    cmdSendPdfFiles[1]->setToolTip(u"Tarkista verkkolaskun tiedot"_s);
    cmdCancel = new QPushButton(u"&Keskeytä lähetys"_s, this);
    cmdHelp = new QPushButton(u"&Ohje Apix"_s, this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdCheck[1], cmdCheck[0], cmdOk, cmdSendPdfFiles[1], cmdSendPdfFiles[0],
                           cmdCancel, cmdHelp})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(account);
    layout->addWidget(SSTab1, 1);
    layout->addWidget(logFrame);
    layout->addLayout(buttons);
    resize(1100, 680);

    showPasswordWhileTicked(CheckNaytaSalasana, Text0[2]);
    connect(cmdHaeLaskut, &QPushButton::clicked, this, [this] { cmdHaeLaskut_Click(); });
    for (int i = 0; i < 2; ++i) {
        connect(cmdCheck[i], &QPushButton::clicked, this, [this, i] { cmdCheck_Click(i); });
        connect(cmdSendPdfFiles[i], &QPushButton::clicked, this, [this, i] { cmdSendPdfFiles_Click(i); });
    }
    connect(cmdCancel, &QPushButton::clicked, this, &frmPostitus::cmdCancel_Click);
    connect(cmdSetDefault, &QPushButton::clicked, this, &frmPostitus::cmdSetDefault_Click);
    connect(cmdShowLogfile, &QPushButton::clicked, this, &frmPostitus::cmdShowLogfile_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmPostitus::cmdHelp_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmPostitus::cmdOk_Click);

    log_ = std::make_unique<SendLog>(core::TyoKansio.endsWith(u'/') ? core::TyoKansio
                                                                     : core::TyoKansio + u'/',
                                     QString::fromLatin1(kSendLogName),
                                     [this](const QString& line) {
                                         txtTransferLog->moveCursor(QTextCursor::End);
                                         txtTransferLog->insertPlainText(line);
                                         txtTransferLog->moveCursor(QTextCursor::End);
                                         txtTransferLog->repaint();
                                     });
    // Rent invoices go as no e-invoices (a tenant has no e-invoice address)
    // and a tenant has no billing method: in rent billing the e-invoice check
    // would read customers there are none of, and the method chooses nothing.
    if (core::OhjelmaKoodi == u"VUOKR") {
        cmdSendPdfFiles[1]->hide();
        cboLaskutustapa->setEnabled(false);
    }
    Form_Load();
}

frmPostitus::~frmPostitus() = default;

void frmPostitus::Form_Load() {
    const SendingAccount account = loadSendingAccount();
    Text0[1]->setText(account.userName);
    Text0[2]->setText(account.password);
    CheckTallennaSalasana->setChecked(!account.password.isEmpty());
    const EmailTexts texts = loadEmailTexts();
    if (!texts.sender.isEmpty()) txtFrom->setText(texts.sender);
    if (!texts.subject.isEmpty()) txtSubject->setText(texts.subject);
    txtEMailMsg->setPlainText(texts.message.isEmpty() ? u"Lasku liitteenä"_s : texts.message);
    cbToSender->setChecked(texts.copyToSender);
}

void frmPostitus::Form_Unload() {
    saveSendingAccount(typedAccount());
    saveEmailTexts(typedEmail());
}

void frmPostitus::closeEvent(QCloseEvent* event) {
    if (running_) {
        // The run stops after the current invoice and the window closes then.
        LahetysKeskeytetty = true;
        closeAfterRun_ = true;
        event->ignore();
        return;
    }
    Form_Unload();
    QDialog::closeEvent(event);
}

SendingAccount frmPostitus::typedAccount() const {
    SendingAccount account;
    account.userName = Text0[1]->text();
    account.password = Text0[2]->text();
    account.savePassword = CheckTallennaSalasana->isChecked();
    return account;
}

EmailTexts frmPostitus::typedEmail() const {
    EmailTexts texts;
    texts.sender = txtFrom->text();
    texts.subject = txtSubject->text();
    texts.message = txtEMailMsg->toPlainText();
    texts.copyToSender = cbToSender->isChecked();
    return texts;
}

bool frmPostitus::cmdHaeLaskut_Click() {
    FinvoiceFilter filter;
    bool ok = false;
    const qint64 first = txtLaskunro1->text().trimmed().toLongLong(&ok);
    if (ok) filter.firstNumber = first;  // a text that is no number is left out
    const qint64 last = txtLaskunro2->text().trimmed().toLongLong(&ok);
    if (ok) filter.lastNumber = last;
    for (QLineEdit* box : {txtPaiva1, txtPaiva2}) {
        if (box->text().trimmed().isEmpty()) continue;
        const QDate date = runtime::completeDateBox(box);
        if (!date.isValid()) {
            platform::ui::MsgBox(u"Laskun päiväys '"_s + box->text() +
                                     u"' on virheellinen. Merkitse päiväys muodossa pp.kk.vvvv"_s,
                                 style::Information);
            runtime::keepForCorrection(box);
            return false;
        }
        (box == txtPaiva1 ? filter.firstDate : filter.lastDate) = date;
    }
    const QString method = cboLaskutustapa->currentText().trimmed();
    if (!method.isEmpty()) filter.billingMethods << method;
    if (filter.isEmpty()) {
        platform::ui::MsgBox(
            u"Merkitse jokin laskujen hakuehdoista laskunumero, laskupäivä tai laskutustapa."_s,
            style::Information);
        return false;
    }
    platform::db::Database db;
    core::AvaaTietokanta(db);
    if (!db.isOpen()) return false;
    FinvoiceSelection selection;
    selection.filter = filter;
    const OfferedInvoices offered = HaeVerkkolaskut(db, selection, cmdSendPdfFiles[0]->property("tag").toString());
    showInvoices(offered);
    return offered.found();
}

void frmPostitus::showInvoices(const OfferedInvoices& offered) {
    vaSpread1->setRedraw(false);
    vaSpread1->setRowCount(int(offered.invoices.size()));
    for (int r = 1; r <= offered.invoices.size(); ++r) {
        const OfferedInvoice& invoice = offered.invoices.at(r - 1);
        vaSpread1->setCheckCell(1, r);
        vaSpread1->setCheckCell(2, r);
        vaSpread1->setText(1, r, invoice.sent ? u"1"_s : u"0"_s);
        vaSpread1->setText(2, r, invoice.sent ? u"0"_s : u"1"_s);
        vaSpread1->setText(3, r, QString::number(invoice.number));
        vaSpread1->setText(4, r, QLocale().toString(invoice.date, QLocale::ShortFormat));
        vaSpread1->setText(5, r, invoice.customerName);
        vaSpread1->setTextCell(6, r);
        vaSpread1->setText(6, r, invoice.customerEmail);
        vaSpread1->setText(7, r, invoice.total.format(QLocale(), 2));
        for (int c : {1, 3, 4, 5, 7}) vaSpread1->setLocked(c, r, true);
    }
    vaSpread1->setRedraw(true);
    vaSpread2->setText(5, 1, offered.summary());
    vaSpread2->setText(6, 1, offered.sum.format(QLocale(), 2));
    cmdSendPdfFiles[0]->setProperty("tag", offered.reportFile);
}

void frmPostitus::cmdCheck_Click(int index) {
    const int rows = vaSpread1->rowCount();
    for (int r = 1; r <= rows; ++r) vaSpread1->setText(2, r, index == 1 ? u"1"_s : u"0"_s);
    vaSpread2->setText(5, 1, u"Lähetettäviä "_s + (index == 1 ? QString::number(rows) : u"0"_s) +
                                 u" kpl.  Laskuja "_s + QString::number(rows) + u" kpl "_s);
}


void frmPostitus::ForminLukitus(bool lock) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             Text0[1], Text0[2], CheckNaytaSalasana, CheckTallennaSalasana, cmdCheck[0], cmdCheck[1],
             cmdOk, cmdSendPdfFiles[0], cmdSendPdfFiles[1], cmdHelp, cmdShowLogfile})
        w->setEnabled(!lock);
    for (int r = 1; r <= vaSpread1->rowCount(); ++r) vaSpread1->setLocked(2, r, lock);
}

void frmPostitus::cmdSendPdfFiles_Click(int index) {
    if (running_) return;
    platform::db::Database db;
    core::AvaaTietokanta(db);
    if (!db.isOpen()) return;
    LahetysKeskeytetty = false;
    if (index == 1) {
        const int row = vaSpread1->activeRow();
        if (row < 1 || row > vaSpread1->rowCount()) return;
        ForminLukitus(true);
        runCheck(db, typedAccount(), vaSpread1->text(3, row), *log_);
        ForminLukitus(false);
        return;
    }
    if (!makePdf) {
        dispatch::showNotBuilt(u"Lähetä laskut"_s, u"TulostaRaportti"_s);
        return;
    }
    SendRunInput input;
    input.route = route_;
    input.account = typedAccount();
    for (int r = 1; r <= vaSpread1->rowCount(); ++r)
        input.rows << SendRow{vaSpread1->text(2, r).trimmed() == u"1", vaSpread1->text(3, r),
                              vaSpread1->text(4, r), vaSpread1->text(6, r)};
    input.email = typedEmail();
    input.makePdf = makePdf;
    input.upload = upload;
    input.start = runStart;
    input.yieldAndStopRequested = [this] {
        QCoreApplication::processEvents();
        const bool stop = LahetysKeskeytetty;
        LahetysKeskeytetty = false;
        return stop;
    };
    input.sent = [this](int row) {
        const int r = row + 1;
        vaSpread1->setActiveCell(5, r);
        vaSpread1->setTopRow(r);
        vaSpread1->setText(1, r, u"1"_s);
        vaSpread1->setText(2, r, u"0"_s);
    };
    input.showEmailTab = [this] { SSTab1->setCurrentIndex(1); };
    running_ = true;
    try {
        runSend(db, input, *log_, [this](bool lock) { ForminLukitus(lock); });
    } catch (const platform::Error&) {
        running_ = false;
        ForminLukitus(false);
        throw;
    }
    running_ = false;
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        close();
    }
}

void frmPostitus::cmdOk_Click() {
    const int row = vaSpread1->activeRow();
    bool ok = false;
    const qint64 number = row >= 1 ? vaSpread1->text(3, row).trimmed().toLongLong(&ok) : 0;
    if (!ok) return;
    if (!showInvoice) {
        dispatch::showNotBuilt(u"Näytä lasku"_s, u"TulostaRaportti"_s);
        return;
    }
    showInvoice(number);
}

void frmPostitus::cmdCancel_Click() { LahetysKeskeytetty = true; }

void frmPostitus::cmdSetDefault_Click() { txtSubject->setText(kDefaultSubject); }

void frmPostitus::cmdShowLogfile_Click() {
    runtime::EditoriTiedosto = log_->filePath();
    runtime::EditoriTila = 0;
    runtime::frmEditor editor(this);
    editor.setWindowTitle(u"Laskujen lähetys yhteyspäiväkirja"_s);
    editor.visibleBox()->setReadOnly(true);
    editor.visibleBox()->moveCursor(QTextCursor::End);
    editor.exec();
}

void frmPostitus::cmdHelp_Click() {
    const QString help = core::TyoPolku(u"Apix_ohje.pdf"_s);
    if (!core::TiedostoOlemassa(help)) return;  // no help file: the button does nothing
    runtime::PDFViewerXForm::showPdf(help, u"Laskujen lähetys - Ohje"_s);
}

}  // namespace kx::invoicing
