#include "payroll/outputs/frm_palkkaerittely_em.h"

#include "payroll/outputs/window_support.h"

#include "core/context.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "dispatch/handover.h"
#include "dispatch/laheta_sahkoposti.h"
#include "dispatch/mail_settings.h"
#include "dispatch/openers.h"
#include "dispatch/report_runner.h"
#include "dispatch/window_opener.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/mail/attachment_folder.h"
#include "platform/ui/prompt.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kx::payroll::outputs {

namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using platform::Value;

namespace {

const QString kDefaultSubject = u"Palkkaerittely *nimi*"_s;
const QString kDefaultMessage = u"Palkkaerittely liitteenä"_s;
const QString kNothingToSend = u"Lähetettäviä ei löytynyt tai ei ollut valittuna."_s;

// The list's quick test of an address: its first "@" and its first "." both
// there, neither as its first character.
bool looksUsable(const QString& address) {
    return address.indexOf(u'@') > 0 && address.indexOf(u'.') > 0;
}

// The pay date text as the queries take it; invalid when it is not a date.
QDate payDateOf(const QString& text) { return core::parseDateText(text.trimmed()); }

}  // namespace

QStringList paySlipVariants() {
    return {u"Palkkaerittelyt sähköpostitse"_s, u"Palkkaerittelyt 2 sähköpostitse"_s};
}

frmPalkkaerittelyEM::frmPalkkaerittelyEM(QWidget* parent) : QWidget(parent) {
    setObjectName(u"frmPalkkaerittelyEM"_s);
    setWindowTitle(u"Palkkaerittelyjen lähetys sähköpostitse"_s);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* mailFrame = new QGroupBox(this);
    auto* mailGrid = new QGridLayout(mailFrame);
    txtFrom = new QLineEdit(mailFrame);
    txtSubject = new QLineEdit(mailFrame);
    txtSubject->setToolTip(u"Otsikon *nimi* kohtaan tulee automaattisesti palkansaajan nimi"_s);
    mailGrid->addWidget(new QLabel(u"Lähettäjä:"_s, mailFrame), 0, 0);
    mailGrid->addWidget(txtFrom, 0, 1);
    mailGrid->addWidget(new QLabel(u"Aihe:"_s, mailFrame), 1, 0);
    mailGrid->addWidget(txtSubject, 1, 1);
    auto* messageFrame = new QGroupBox(u"Viesti"_s, mailFrame);
    auto* messageBox = new QVBoxLayout(messageFrame);
    txtEMailMsg = new QPlainTextEdit(messageFrame);
    txtEMailMsg->setToolTip(
        u"Käytä viestinä yleisviestiä, joka sopii kaikille palkkaerittelyille ja maksupäiville"_s);
    txtEMailMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    messageBox->addWidget(txtEMailMsg);
    mailGrid->addWidget(messageFrame, 2, 0, 1, 2);

    auto* payFrame = new QGroupBox(this);
    auto* payGrid = new QGridLayout(payFrame);
    Combo1 = new QComboBox(payFrame);
    Combo1->setEditable(true);
    Combo2 = new QComboBox(payFrame);
    Combo2->setEditable(true);
    Combo3 = new QComboBox(payFrame);
    Combo3->addItems(paySlipVariants());
    Combo3->setCurrentIndex(-1);
    Combo3->setEnabled(false);
    payGrid->addWidget(new QLabel(u"Maksupäivä:"_s, payFrame), 0, 0);
    payGrid->addWidget(Combo1, 0, 1);
    payGrid->addWidget(new QLabel(u"Maksuerä:"_s, payFrame), 1, 0);
    payGrid->addWidget(Combo2, 1, 1);
    payGrid->addWidget(new QLabel(u"Lomake:"_s, payFrame), 2, 0);
    payGrid->addWidget(Combo3, 2, 1);

    cmdShow = new QPushButton(u"&Esikatsele"_s, this);
    cmdShow->setToolTip(u"Esikatselu - näytä palkkaerittely"_s);
    cmdSendPdfFiles = new QPushButton(u"&Lähetä"_s, this);
    cmdSendPdfFiles->setToolTip(u"Lähetä kaikki valitut sähköpostitse"_s);
    cmdCancel = new QPushButton(u"&Keskeytä lähetys"_s, this);
    cmdCheckAll = new QPushButton(u"&Valitse kaikki"_s, this);
    cmdCheckNone = new QPushButton(u"&Poista valinnat"_s, this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdShow, cmdSendPdfFiles, cmdCancel, cmdCheckAll, cmdCheckNone})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* listFrame = new QGroupBox(u"Lähetyslista"_s, this);
    auto* listBox = new QVBoxLayout(listFrame);
    vaSpread1 = new platform::grid::SpreadGrid(listFrame);
    vaSpread1->setColumnCount(Id);
    const QStringList headings = {u"Lähetetty"_s, u"Lähetään"_s,    u"Henkilötunnus"_s,
                                  u"Nimi"_s,      u"Sähköposti"_s,  u"Palkka"_s,
                                  u"Enn.pidätys"_s, u"Maksetaan"_s, u"Id"_s};
    const double widths[] = {8, 8, 13, 26, 30, 11, 11, 11, 6};
    for (int c = 0; c < headings.size(); ++c) {
        vaSpread1->setText(c + 1, 0, headings[c]);
        vaSpread1->setColumnWidthChars(c + 1, widths[c]);
    }
    vaSpread1->setRowCount(0);
    listBox->addWidget(vaSpread1);

    auto* top = new QHBoxLayout;
    top->addWidget(mailFrame, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(payFrame);
    right->addLayout(buttons);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(listFrame, 1);

    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this] { Combo1_Click(); });
    connect(Combo2, qOverload<int>(&QComboBox::activated), this, [this] { Combo2_Click(); });
    connect(cmdShow, &QPushButton::clicked, this, [this] { cmdShow_Click(); });
    connect(cmdSendPdfFiles, &QPushButton::clicked, this, [this] { cmdSendPdfFiles_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdCheckAll, &QPushButton::clicked, this, [this] { cmdCheckAll_Click(); });
    connect(cmdCheckNone, &QPushButton::clicked, this, [this] { cmdCheckNone_Click(); });
}

QString frmPalkkaerittelyEM::settingsPath() const {
    return core::TyoPolku(core::YhtionTiedosto(kPaySlipMailSettings));
}

void frmPalkkaerittelyEM::Form_Load() {
    dispatch::LatausKeskeytetty = false;
    core::LueIkkunanSijainti(u"[Erittelyt_sposti]"_s, this);
    QString defaultSender;
    if (!core::EtaPalvelu) {
        // Pay slips are personal data: they leave only over the SMTP road,
        // never through a desktop mail program.
        const QString program = dispatch::programMailSettingsFile();
        const bool mailProgram =
            (core::TiedostoOlemassa(program) &&
             std::lround(core::LueTiedostoAsetus(program, u"Server"_s).trimmed().toDouble()) ==
                 dispatch::kOptionMailProgram) ||
            dispatch::readSendMailOption() == u"1"_s;
        if (mailProgram) {
            ui::MsgBox(u"Määrittele SMTP -palvelin.\r\n\r\nMäärittely tehdään kohdassa Asetukset / "
                       "Sähköpostiasetukset"_s,
                       ui::style::Information);
            dispatch::LatausKeskeytetty = true;
            return;
        }
        defaultSender = core::LueTiedostoAsetus(dispatch::companyMailSettingsFile(), u"From"_s);
    }
    QString from = defaultSender;
    QString subject = kDefaultSubject;
    QString message = kDefaultMessage;
    if (core::TiedostoOlemassa(settingsPath())) {
        const QString text = core::readTextFile(settingsPath());
        const QString storedFrom = core::HaeAsetusArvo(text, u"From"_s);
        if (!storedFrom.isEmpty()) from = storedFrom;
        const QString storedSubject = core::HaeAsetusArvo(text, u"Subject"_s);
        if (!storedSubject.isEmpty()) subject = storedSubject;
        const QString key = u"EmailMessage="_s;
        const qsizetype at = text.indexOf(key);
        if (at >= 0) {
            const QString stored = core::SiistiTeksti(text.mid(at + key.size()));
            if (!stored.isEmpty()) message = stored;
        }
    }
    txtFrom->setText(from);
    txtSubject->setText(subject);
    txtEMailMsg->setPlainText(message);
    loaded_ = true;
    guarded([this] { loadPayDates(); });
}

void frmPalkkaerittelyEM::loadPayDates() {
    fillPayDates(Combo1, 21);
    if (Combo1->count() > 0) {
        Combo1->setCurrentIndex(0);
        Combo1_Click();
    }
}

void frmPalkkaerittelyEM::Combo1_Click() {
    guarded([this] {
        const QDate payDate = payDateOf(Combo1->currentText());
        if (payDate.isValid()) {
            fillBatches(Combo2, payDate);
            if (Combo2->count() > 0) {
                // The window's own choice of the batch does not list the pays
                // a second time.
                selectingBatch_ = true;
                Combo2->setCurrentIndex(0);
                Combo2_Click();
                selectingBatch_ = false;
            }
        }
        NaytaPalkat();
    });
}

void frmPalkkaerittelyEM::Combo2_Click() {
    if (!selectingBatch_) guarded([this] { NaytaPalkat(); });
}

void frmPalkkaerittelyEM::NaytaPalkat() {
    const QString dateText = Combo1->currentText().trimmed();
    if (dateText.isEmpty()) {
        ui::MsgBox(u"Valitse maksupäivä, mistä maksuaineisto muodostetaan."_s,
                   ui::style::Information);
        return;
    }
    const QDate payDate = payDateOf(dateText);
    if (!payDate.isValid()) {
        ui::MsgBox(u"Maksupäivä virheellinen: "_s + dateText, ui::style::Information);
        return;
    }
    const int batch = int(std::lround(Combo2->currentText().trimmed().toDouble()));
    QString sql =
        u"SELECT Palkat.PalkkaId, Palkat.Brutto, Palkat.Ennakonpidatys, Palkat.Maksetaan, "
        "Palkat.ErittelySPostiin, Palkansaajat.Sotu, Palkansaajat.Nimi, Palkansaajat.Sahkoposti, "
        "Palkat.Ajalta, Palkat.Pankki, Palkat.TiliNro FROM Palkat INNER JOIN Palkansaajat ON "
        "Palkat.HenkiloId = Palkansaajat.HenkiloId WHERE Palkat.Maksupv = ?"_s;
    QList<Value> params{Value(payDate)};
    if (batch > 0) {
        sql += u" AND Palkat.Kuukausi = ?"_s;
        params << Value(batch);
    }
    sql += u" ORDER BY Palkat.Maksupv, Palkat.PalkkaId"_s;
    db::Database database;
    core::AvaaTietokanta(database);
    db::Recordset rs = database.openRecordset(sql, db::RecordsetType::Snapshot, params);
    vaSpread1->setRowCount(0);
    const QLocale locale = core::userLocale();
    for (int row = 1; !rs.eof(); rs.moveNext(), ++row) {
        vaSpread1->setRowCount(row);
        vaSpread1->setCheckCell(Sent, row);
        vaSpread1->setCheckCell(Send, row);
        vaSpread1->setLocked(Sent, row, true);
        vaSpread1->setText(Id, row, core::KentanArvo(rs, 0, 7).toText());
        const QString address = core::KentanArvo(rs, 7, 10).toText();
        vaSpread1->setText(Identity, row, core::KentanArvo(rs, 5, 10).toText());
        vaSpread1->setText(Name, row, core::KentanArvo(rs, 6, 10).toText());
        vaSpread1->setText(Address, row, address);
        vaSpread1->setText(Sent, row, u"0"_s);
        vaSpread1->setText(Send, row, looksUsable(address) ? u"1"_s : u"0"_s);
        if (core::KentanArvo(rs, 4, 10).toText() == u"1") {
            vaSpread1->setText(Sent, row, u"1"_s);
            vaSpread1->setText(Send, row, u"0"_s);
        }
        for (int c = Gross; c <= Paid; ++c) {
            vaSpread1->setNumberCell(c, row, 2, platform::Money::min(), platform::Money::max());
            vaSpread1->setText(c, row,
                               core::KentanArvo(rs, c - Gross + 1, 7).toMoney().format(locale));
        }
        for (int c = Identity; c <= Id; ++c) vaSpread1->setLocked(c, row, true);
    }
}

void frmPalkkaerittelyEM::cmdCheckAll_Click() {
    for (int row = 1; row <= vaSpread1->rowCount(); ++row)
        if (looksUsable(vaSpread1->text(Address, row))) vaSpread1->setText(Send, row, u"1"_s);
}

void frmPalkkaerittelyEM::cmdCheckNone_Click() {
    for (int row = 1; row <= vaSpread1->rowCount(); ++row) vaSpread1->setText(Send, row, u"0"_s);
}

bool frmPalkkaerittelyEM::luoPdf(int destination, const QString& outputFile,
                                 const QString& selection) {
    if (vaSpread1->rowCount() == 0 || vaSpread1->activeRow() < 1) return false;
    QStringList formulas;
    if (Combo3->currentIndex() == 1) formulas << u"Erittely='Palkkalajeittain'"_s;
    const bool made = dispatch::TulostaRaportti(tag_, selection, destination, outputFile, 0, {},
                                                formulas, u"Palkkaerittelyt"_s);
    // A pay slip that was not made is never mailed, nor its pay marked.
    if (!made) return false;
    return destination != 2 || QFileInfo(outputFile).size() > 0;
}

void frmPalkkaerittelyEM::cmdShow_Click() {
    const int row = vaSpread1->activeRow();
    if (row < 1 || row > vaSpread1->rowCount()) return;
    guarded([&] {
        luoPdf(0, QString(), u"{Palkat.PalkkaId} = "_s + vaSpread1->text(Id, row));
    });
}

void frmPalkkaerittelyEM::ForminLukitus(bool lock) {
    cmdSendPdfFiles->setEnabled(!lock);
    for (int row = 1; row <= vaSpread1->rowCount(); ++row) vaSpread1->setLocked(Send, row, lock);
}

QString frmPalkkaerittelyEM::pdfFileName(const QString& payId) const {
    const QDateTime now = clock();
    const qint64 hundredths = std::llround(now.time().msecsSinceStartOfDay() / 10.0);
    return platform::mail::attachmentFolder() + u"Palkkaerittely"_s +
           now.toString(u"yyMMdd"_s) + QString::number(hundredths).rightJustified(7, u'0') +
           u"_"_s + payId + u".pdf"_s;
}

void frmPalkkaerittelyEM::cmdSendPdfFiles_Click() {
    Keskeytetty = false;
    const QString sender = txtFrom->text();
    if (sender.isEmpty()) {
        ui::MsgBox(u"Merkitse lähettäjän sähköpostiosoite."_s, ui::style::Information);
        return;
    }
    if (txtEMailMsg->toPlainText().isEmpty()) {
        ui::MsgBox(u"Kirjoita viesti."_s, ui::style::Information);
        return;
    }
    int chosen = 0;
    for (int row = 1; row <= vaSpread1->rowCount(); ++row) {
        if (vaSpread1->text(Send, row) != u"1") continue;
        if (core::SahkopostiOsoiteOk(vaSpread1->text(Address, row))) {
            ++chosen;
        } else {
            vaSpread1->setText(Send, row, u"0"_s);
            ui::MsgBox(u"Palkansaaja "_s + vaSpread1->text(Name, row) +
                           u" - sähköpostiosoite puuttuu tai on virheellinen."_s,
                       ui::style::Information);
        }
    }
    if (chosen == 0) {
        ui::MsgBox(kNothingToSend, ui::style::Information);
        return;
    }
    if (ui::MsgBox(u"Lähetettäviä yhteensä "_s + QString::number(vaSpread1->rowCount()) +
                       u". Valittuja "_s + QString::number(chosen) +
                       u" kpl.\r\n\r\nLähetetäänkö valitut?"_s,
                   ui::style::YesNo | ui::style::Information) != ui::answer::Yes)
        return;
    ForminLukitus(true);
    try {
        sendRun();
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    ForminLukitus(false);
}

void frmPalkkaerittelyEM::sendRun() {
    int chosen = 0;
    int sent = 0;
    const QString body = txtEMailMsg->toPlainText();
    for (int row = 1; row <= vaSpread1->rowCount(); ++row) {
        if (vaSpread1->text(Send, row) == u"1") {
            const QString id = vaSpread1->text(Id, row);
            const QString name = vaSpread1->text(Name, row);
            QString address = vaSpread1->text(Address, row);
            QString subject = txtSubject->text();
            subject.replace(u"*nimi*"_s, name, Qt::CaseInsensitive);
            if (!address.isEmpty()) {
                vaSpread1->setActiveCell(Address, row);
                QString pdf = pdfFileName(id);
                const bool made = luoPdf(2, pdf, u"{Palkat.PalkkaId} = "_s + id);
                if (made) {
                    dispatch::SahkopostiValinnat v;
                    v.sender = txtFrom->text();
                    v.copyToSender = 0;
                    v.saveText = 0;
                    v.keepBody = true;
                    dispatch::MailOutcome outcome = dispatch::MailOutcome::NotSent;
                    dispatch::LahetaSahkoposti(address, subject, body, pdf, v, &outcome);
                    QFile::remove(pdf);
                    if (outcome != dispatch::MailOutcome::Sent) {
                        ui::MsgBox(u"Lähetys\r\n\r\nPalvelimen vastaus: Virhe."_s,
                                   ui::style::Information);
                        return;
                    }
                    ++sent;
                    vaSpread1->setTopRow(row);
                    vaSpread1->setText(Sent, row, u"1"_s);
                    vaSpread1->setText(Send, row, u"0"_s);
                    db::Database database;
                    core::AvaaTietokanta(database);
                    database.execute(
                        u"UPDATE Palkat SET ErittelySPostiin = '1' WHERE PalkkaId = ?"_s,
                        {Value(std::int64_t(id.toLongLong()))});
                    ++chosen;
                } else {
                    QFile::remove(pdf);
                    if (ui::MsgBox(u"Lähetettävän pdf-tiedoston luonnissa tapahtui virhe.\r\n\r\n"
                                   "Jatketaanko?"_s,
                                   ui::style::YesNo | ui::style::Information |
                                       ui::style::DefaultButton2) != ui::answer::Yes)
                        return;
                }
            }
        }
        if (betweenRows)
            betweenRows();
        else
            QCoreApplication::processEvents();
        if (Keskeytetty) {
            if (ui::MsgBox(u"Toiminta keskeytetty! Lähetettiin "_s + QString::number(sent) +
                               u" kpl.\r\n\r\nJatketaanko lähetystä?"_s,
                           ui::style::YesNo | ui::style::Information) != ui::answer::Yes)
                return;
            Keskeytetty = false;
        }
    }
    if (chosen == 0)
        ui::MsgBox(kNothingToSend, ui::style::Information);
    else
        ui::MsgBox(u"Valittu "_s + QString::number(chosen) + u" kpl. Lähetettiin "_s +
                       QString::number(sent) + u" kpl."_s,
                   ui::style::Information);
}

void frmPalkkaerittelyEM::closeEvent(QCloseEvent* event) {
    core::TallennaIkkunanSijainti(u"[Erittelyt_sposti]"_s, this);
    // A window that refused to open read nothing, so it writes nothing over
    // the texts kept from the last time.
    if (loaded_) {
        guarded([this] {
            core::writeTextFile(
                settingsPath(),
                u"From="_s + core::SiistiTeksti(txtFrom->text()) + u"\r\nSubject="_s +
                    core::SiistiTeksti(txtSubject->text()) + u"\r\nEmailMessage="_s +
                    core::SiistiTeksti(txtEMailMsg->toPlainText()) + u"\r\n\r\n"_s);
        });
    }
    event->accept();
}

void registerPaySlipMailWindow() {
    static QPointer<frmPalkkaerittelyEM> window;
    const dispatch::Opener base = dispatch::windowOpener(window);
    dispatch::registerOpener(
        u"frmPalkkaerittelyEM"_s,
        {[base](const dispatch::OpenRequest& request) {
             const bool loadedBefore = !window.isNull();
             dispatch::OpenRequest load = request;
             load.show = dispatch::ShowKind::Load;
             dispatch::OpenResult result = base.open(load);
             // A window already open was loaded when it opened.
             if (loadedBefore) dispatch::LatausKeskeytetty = false;
             if (window && request.formChoice) window->Combo3->setCurrentIndex(*request.formChoice);
             if (request.show != dispatch::ShowKind::Load) result = base.open(request);
             result.latausKeskeytetty = dispatch::LatausKeskeytetty;
             return result;
         },
         base.unload});
}

}  // namespace kx::payroll::outputs
