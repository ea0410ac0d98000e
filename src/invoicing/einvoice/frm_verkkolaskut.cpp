#include "invoicing/einvoice/frm_verkkolaskut.h"

#include "banking/finvoice_encoding.h"
#include "banking/finvoice_show.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/placement.h"
#include "core/text.h"
#include "dispatch/command_call.h"
#include "dispatch/openers.h"
#include "invoicing/einvoice/finvoice_check.h"
#include "invoicing/einvoice/finvoice_split.h"
#include "invoicing/einvoice/frm_send_finvoices.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/frm_editor.h"
#include "runtime/handover.h"
#include "runtime/web_browser2.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using kx::platform::grid::SpreadGrid;
namespace style = kx::platform::ui::style;

namespace kx::invoicing {

frmVerkkolaskut::frmVerkkolaskut(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmVerkkolaskut"_s);
    setWindowTitle(u"Verkkolaskut"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);

    Frame1 = new QGroupBox(u"Lähetettavä verkkolaskutiedosto"_s, this);
    txtKansio = new QLineEdit(Frame1);
    txtKansio->setReadOnly(true);
    (new QVBoxLayout(Frame1))->addWidget(txtKansio);
    txtWhereEhto = new QPlainTextEdit(this);
    txtWhereEhto->hide();

    vaSpread1 = new SpreadGrid(this);
    vaSpread1->setColumnCount(6);
    vaSpread1->setRowCount(0);
    const QStringList headings{u"Lähetetty"_s, u"Laskunumero"_s, u"Päiväys"_s, u"Nimi"_s,
                               u"Maksettava"_s, u" "_s};
    for (int c = 1; c <= 6; ++c) vaSpread1->setText(c, 0, headings.at(c - 1));
    const double widths[6] = {8, 11, 10, 30, 11, 4};
    for (int c = 1; c <= 6; ++c) vaSpread1->setColumnWidthChars(c, widths[c - 1]);
    vaSpread2 = new SpreadGrid(this);
    vaSpread2->setColumnCount(6);
    vaSpread2->setRowCount(1);
    vaSpread2->setColumnHeadingsVisible(false);
    for (int c = 1; c <= 6; ++c) vaSpread2->setColumnWidthChars(c, widths[c - 1]);
    vaSpread2->setFixedHeight(28);

    cmdOk = new QPushButton(u"&Näytä lasku"_s, this);
    cmdOk->setToolTip(u"Näytä verkkolasku internet -selaimella."_s);
    cmdSendFinvoice = new QPushButton(u"&Lähetä laskut"_s, this);
    cmdSendFinvoice->setToolTip(u"Lähetä laskut Kalventon verkkolaskupalvelun kautta."_s);
    cmdCheck = new QPushButton(u"&Tarkista lasku"_s, this);
    cmdCheck->setToolTip(u"Tarkista valittu verkkolasku Kalventon verkkolaskupalvelussa."_s);
    cmdCheckAll = new QPushButton(u"&Tarkista kaikki"_s, this);
    cmdCheckAll->setToolTip(u"Tarkista kaikki Kalventon verkkolaskupalvelussa."_s);
    cmdCheckAll->setDefault(true);
    cmdFeedback = new QPushButton(u"&Hae palaute"_s, this);
    cmdFeedback->setToolTip(
        u"Jos käytät Kalventon verkkolaskupalvelua, niin voit hakea pankista verkkolaskujen virhepalautteet."_s);
    cmdHelp = new QPushButton(u"&Ohje"_s, this);
    cmdHelp->setToolTip(u"Näytä ohje."_s);
    cmdPoistakaikki = new QPushButton(u"Poista &kaikki"_s, this);
    cmdPoistakaikki->setToolTip(
        u"Poistaa verkkolaskutiedostot. Ei poista alkuperäisiä laskua tietokannasta."_s);

    auto* left = new QVBoxLayout;
    left->addWidget(Frame1);
    left->addWidget(vaSpread1, 1);
    left->addWidget(vaSpread2);
    auto* right = new QVBoxLayout;
    for (QPushButton* b : {cmdOk, cmdSendFinvoice, cmdCheck, cmdCheckAll, cmdFeedback, cmdHelp,
                           cmdPoistakaikki})
        right->addWidget(b);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    resize(800, 533);

    askSend = [this](const ServiceAccount& account) { return frmSendFinvoices::ask(account, this); };
    showBrowser = [](runtime::webBrowser2& browser) { browser.exec(); };

    core::LueIkkunanSijainti(u"["_s + windowTitle() + u"]"_s, this);

    connect(cmdOk, &QPushButton::clicked, this,
            [this] { TarkistaVerkkolaskut(0, vaSpread1->activeRow(), vaSpread1->activeRow()); });
    connect(cmdCheck, &QPushButton::clicked, this,
            [this] { TarkistaVerkkolaskut(1, vaSpread1->activeRow(), vaSpread1->activeRow()); });
    connect(cmdCheckAll, &QPushButton::clicked, this,
            [this] { TarkistaVerkkolaskut(1, 1, vaSpread1->rowCount()); });
    connect(cmdSendFinvoice, &QPushButton::clicked, this, &frmVerkkolaskut::cmdSendFinvoice_Click);
    connect(cmdFeedback, &QPushButton::clicked, this, &frmVerkkolaskut::cmdFeedback_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmVerkkolaskut::cmdHelp_Click);
    connect(cmdPoistakaikki, &QPushButton::clicked, this, &frmVerkkolaskut::cmdPoistakaikki_Click);
}

frmVerkkolaskut::~frmVerkkolaskut() {
    core::TallennaIkkunanSijainti(u"["_s + windowTitle() + u"]"_s, this);
}

void frmVerkkolaskut::fill(const FinvoiceResult& batch) {
    selection_ = batch.selection;
    written_ = batch.writtenNumbers();
    const platform::report::SqlCondition where = whereOf(batch.selection);
    txtWhereEhto->setPlainText(where.jetSql.trimmed());
    txtKansio->setText(batch.filePath);
    txtKansio->setStyleSheet(u"background-color: #F0F0F0;"_s);
    vaSpread1->setRedraw(false);
    vaSpread1->setRowCount(int(batch.invoices.size()));
    int row = 0;
    for (const WrittenInvoice& invoice : batch.invoices) {
        ++row;
        vaSpread1->setCheckCell(1, row);
        vaSpread1->setText(1, row, invoice.sentEarlier ? u"1"_s : u"0"_s);
        vaSpread1->setText(2, row, QString::number(invoice.number));
        vaSpread1->setText(3, row, QLocale().toString(invoice.date, QLocale::ShortFormat));
        vaSpread1->setText(4, row, invoice.customerName);
        vaSpread1->setText(5, row, invoice.total.format(QLocale(), 2));
        vaSpread1->setText(6, row, QString());
    }
    vaSpread1->setRedraw(true);
    if (row > 0) vaSpread1->setActiveCell(2, 1);
    vaSpread2->setText(4, 1, u"Yhteensä"_s);
    vaSpread2->setText(5, 1, batch.batchTotal.format(QLocale(), 2));
    cmdOk->setEnabled(row > 0);
    cmdPoistakaikki->setEnabled(row > 0);
}

QList<qint64> frmVerkkolaskut::listedNumbers() const {
    QList<qint64> numbers;
    for (int r = 1; r <= vaSpread1->rowCount(); ++r)
        numbers << vaSpread1->text(2, r).toLongLong();
    return numbers;
}

void frmVerkkolaskut::TarkistaVerkkolaskut(int mode, int firstRow, int lastRow) {
    if (vaSpread1->rowCount() < 1) return;
    const QString batchFile = txtKansio->text();
    const QString tmp = core::KansioPolusta(batchFile) + u"tmp.xml"_s;
    if (!core::TiedostoOlemassa(batchFile)) return;
    if (mode == 0) {
        QString text;
        JaaFinvoiceTiedosto(batchFile, tmp, vaSpread1->text(2, vaSpread1->activeRow()), text);
        if (text.isEmpty()) return;
        QString problem;
        const QString html = banking::renderFinvoiceHtml(tmp, &problem);
        if (html.isEmpty()) {
            platform::ui::MsgBox(problem, style::Information);
            return;
        }
        runtime::webBrowser2 browser(this);
        browser.WebBrowser1->setHtml(html);
        showBrowser(browser);
        return;
    }
    QStringList numbers;
    for (int r = std::max(1, firstRow); r <= std::min(lastRow, vaSpread1->rowCount()); ++r)
        numbers << vaSpread1->text(2, r);
    const QString result = invoicing::TarkistaVerkkolaskut(batchFile, numbers, [] {
        QCoreApplication::processEvents();
    });
    if (result.size() > 400) {
        runtime::EditoriTiedosto.clear();
        runtime::frmEditor editor(this);
        editor.setWindowTitle(u"Verkkolaskujen tarkistus"_s);
        editor.setMaxLength(0);
        editor.txtEdit2->setPlainText(result);
        editor.txtEdit2->setReadOnly(true);
        editor.resize(787, editor.height());
        editor.exec();
    } else {
        platform::ui::MsgBox(result, style::Information);
    }
}

void frmVerkkolaskut::cmdSendFinvoice_Click() {
    const QList<qint64> numbers = written_;
    if (numbers.isEmpty() || vaSpread1->rowCount() < 1) return;
    platform::db::Database db;
    core::AvaaTietokanta(db);
    if (!db.isOpen()) return;
    try {
        const int sent = alreadySentCount(db, numbers);
        if (sent > 0 &&
            platform::ui::MsgBox(u"Laskuerän laskuista "_s + QString::number(sent) +
                                     u" kpl on jo lähetetty.\r\n\r\nJatketaanko?"_s,
                                 style::OkCancel + style::Information + style::DefaultButton2) !=
                platform::ui::answer::Ok)
            return;
        QFile file(txtKansio->text());
        if (!file.open(QIODevice::ReadOnly)) {
            platform::ui::MsgBox(u"Verkkolaskutiedostoa '"_s + txtKansio->text() +
                                     u"' ei voi lukea."_s,
                                 style::Information);
            return;
        }
        const QString batch = core::SiistiTeksti(banking::singleByteText(file.readAll()));
        const BatchSender sender = batchSender(batch);
        if (!senderAccepted(sender)) {
            platform::ui::MsgBox(senderRefusedMessage(), style::Information);
            return;
        }
        const SendChoice choice = askSend(loadServiceAccount());
        if (!Lahetys(db, batch, sender.intermediator, int(numbers.size()), choice)) return;
        // Exactly the invoices the batch holds get the stamp, all at once.
        stampSent(db, numbers, QDate::currentDate());
        for (int r = 1; r <= vaSpread1->rowCount(); ++r) vaSpread1->setText(1, r, u"1"_s);
    } catch (const platform::Error& error) {
        core::KasitteleVirhe(error);
    }
}

void frmVerkkolaskut::cmdFeedback_Click() {
    const QString target = u"frmGetFinvoicesFB"_s;
    if (const dispatch::Opener* opener = dispatch::findOpener(target)) {
        dispatch::OpenRequest request;
        request.target = target;
        request.show = dispatch::ShowKind::Modal;
        opener->open(request);
        if (opener->unload) opener->unload();
        return;
    }
    dispatch::showNotBuilt(u"Hae palaute"_s, target);
}

QString frmVerkkolaskut::helpText() const {
    return u"Ohjelma on muodostanut verkkolaskut. Laskut ovat verkkolaskutiedostossa '"_s +
           txtKansio->text() + u"'"_s + u"\r\n\r\n"_s +
           u"Voit lähettää laskut Kalventon verkkolaskupalvelun kautta. Lisätietoja saat kohdasta 'Lähetä laskut'."_s +
           u"\r\n\r\n"_s +
           u"Näytä -painikkeesta voit avata verkkolaskut yksitellen. Ohjelma näyttää laskun sen tyylitiedoston mukaisena omassa ikkunassaan, josta laskun voi myös tulostaa."_s +
           u"\r\n\r\n"_s +
           u"Voit tulostaa verkkolaskut laskutusohjelmassa samalla tavalla kuin muutkin laskut esim. kohdasta: Raportit - Laskut - Lomake1."_s;
}

void frmVerkkolaskut::cmdHelp_Click() {
    platform::ui::MsgBox(helpText(), style::Information, u"Verkkolaskut"_s);
}

void frmVerkkolaskut::disableEmptyList() {
    if (vaSpread1->rowCount() > 0) return;
    cmdOk->setEnabled(false);
    cmdPoistakaikki->setEnabled(false);
}

void frmVerkkolaskut::cmdPoistakaikki_Click() {
    if (vaSpread1->rowCount() < 1) return;
    const QString batchFile = txtKansio->text();
    // Only the batch this window shows is deleted, and only when the user says so.
    if (platform::ui::MsgBox(u"Poistetaanko verkkolaskutiedosto '"_s + batchFile +
                                 u"'? Laskut jäävät tietokantaan.\r\n\r\nJatketaanko?"_s,
                             style::YesNo + style::Question + style::DefaultButton2) !=
        platform::ui::answer::Yes)
        return;
    if (!batchFile.isEmpty()) QFile::remove(batchFile);
    written_.clear();
    vaSpread1->setRowCount(0);
    disableEmptyList();
}

void frmVerkkolaskut::PoistaValittuLasku() {
    const int row = vaSpread1->activeRow();
    if (row < 1 || row > vaSpread1->rowCount()) return;
    vaSpread1->deleteRow(row);
    vaSpread1->setRowCount(vaSpread1->rowCount() - 1);
    disableEmptyList();
}

frmVerkkolaskut* showBatchWindow(const FinvoiceResult& batch) {
    static QPointer<frmVerkkolaskut> window;
    if (!window) {
        window = new frmVerkkolaskut(QApplication::activeWindow());
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->fill(batch);
    window->show();
    window->raise();
    return window;
}

}  // namespace kx::invoicing
