#include "filings/windows/PIlmoitusKatreVarmenneUusi.h"

#include "filings/transport/certificate_renewal.h"
#include "filings/transport/register_settings.h"
#include "filings/windows/PIlmoitusKatreVarmenne.h"
#include "platform/ui/prompt.h"
#include "runtime/katre_account.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kx::filings {

PIlmoitusKatreVarmenneUusi::PIlmoitusKatreVarmenneUusi(QWidget* parent) : QWidget(parent) {
    setObjectName(u"PIlmoitusKatreVarmenneUusi"_s);
    setWindowTitle(u"Varmenteen uusiminen - tulorekisteri"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    auto* frame1 = new QGroupBox(u"Tulorekisteri-ilmoitusten lähettäjäyhtiön y-tunnus"_s);
    Text0 = new QLineEdit;
    Text0->setMaxLength(50);
    Text0->setToolTip(u"Ilmoituksen lähettäjän y-tynnus, jolle on haettu varmenne"_s);
    auto* senderRow = new QHBoxLayout(frame1);
    senderRow->addWidget(new QLabel(u"Y-tunnus"_s));
    senderRow->addWidget(Text0, 1);
    auto* frame3 = new QGroupBox(
        u"Palkanmaksajan y-tunnus ja nimi - Huom: Varmenne uusitaan ilmoituksia lähettävälle yhtiölle"_s);
    auto* grid = new QGridLayout(frame3);
    Text2 = new QLineEdit;
    Text1 = new QLineEdit;
    for (QLineEdit* box : {Text1, Text2}) {
        box->setReadOnly(true);
        box->setEnabled(false);
    }
    auto* label2 = new QLabel(u"Y-tunnus"_s);
    label2->setToolTip(u"Y-tunnus väliviivalla ilman maatunnusta, muoto esim.  12345678-9"_s);
    grid->addWidget(label2, 0, 0);
    grid->addWidget(Text2, 0, 1);
    grid->addWidget(new QLabel(u"Yhtiön nimi"_s), 1, 0);
    grid->addWidget(Text1, 1, 1);
    auto* frame2 = new QGroupBox(u"Viestit"_s);
    Text5 = new QPlainTextEdit;
    Text5->setReadOnly(true);
    (new QVBoxLayout(frame2))->addWidget(Text5);
    cmdUusiminen = new QPushButton(u"Tee varmenteen uusimispyyntö"_s);
    cmdUusiminen->setToolTip(u"Uusitaan tulorekisteri-ilmoittajan varmenteen voimassaolo"_s);
    cmdTarkistus = new QPushButton(u"Tarkista varmenteen voimassaoloaika"_s);
    cmdTarkistus->setToolTip(u"Tarkistetaan tulorekisteri-ilmoittajan varmenteen voimassaolo"_s);
    cmdKopioi = new QPushButton(u"Kopioi vastaus"_s);
    cmdOhje = new QPushButton(u"Ohje"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdTarkistus);
    buttons->addWidget(cmdUusiminen);
    buttons->addStretch();
    buttons->addWidget(cmdKopioi);
    buttons->addWidget(cmdOhje);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    layout->addWidget(frame3);
    layout->addWidget(frame2, 1);
    layout->addLayout(buttons);
    resize(640, 460);
    wait = [this](int seconds) { return waitWithCancel(this, seconds); };
    connect(cmdTarkistus, &QPushButton::clicked, this, &PIlmoitusKatreVarmenneUusi::cmdTarkistus_Click);
    connect(cmdUusiminen, &QPushButton::clicked, this, &PIlmoitusKatreVarmenneUusi::cmdUusiminen_Click);
    connect(cmdOhje, &QPushButton::clicked, this, &PIlmoitusKatreVarmenneUusi::cmdOhje_Click);
    connect(cmdKopioi, &QPushButton::clicked, this, &PIlmoitusKatreVarmenneUusi::cmdKopioi_Click);
}

void PIlmoitusKatreVarmenneUusi::Form_Load() {
    loadRegisterSettings();
    QString name, id;
    if (haeYhtionNimiJaY(name, id)) {
        Text1->setText(name);
        Text2->setText(id);
    }
    Text0->setText(runtime::readKatreAccount(runtime::katreAccountFile()).user);
}

void PIlmoitusKatreVarmenneUusi::appendResult(const QString& text) {
    if (text.isEmpty())
        return;
    Text5->moveCursor(QTextCursor::End);
    Text5->insertPlainText(QString(text).replace(u"\r\n"_s, u"\n"_s) + u'\n');
    Text5->moveCursor(QTextCursor::End);
}

void PIlmoitusKatreVarmenneUusi::cmdTarkistus_Click() {
    const RenewalRun run = checkCertificateValidity(Text0->text(), registerSettings().developerIds);
    if (!run.lastReply.isEmpty())
        lastReply_ = run.lastReply;
    appendResult(run.result);
}

void PIlmoitusKatreVarmenneUusi::cmdUusiminen_Click() {
    const RenewalRun run =
        renewCertificate(Text0->text(), Text2->text(), Text1->text(),
                         registerSettings().developerIds, wait);
    if (!run.lastReply.isEmpty())
        lastReply_ = run.lastReply;
    if (!run.waitLog.isEmpty())
        Text5->insertPlainText(QString(run.waitLog).replace(u"\r\n"_s, u"\n"_s));
    appendResult(run.result);
}

QString PIlmoitusKatreVarmenneUusi::guidanceText() {
    return u"TULOREKISTERIN VARMENTEEN UUSIMINEN\r\n\r\n"
           "Varmenne on voimassa kaksi vuotta kerrallaan. Se on uusittava ennen kuin se "
           "vanhenee, aikaisintaan 60 päivää ennen voimassaolon päättymistä. Vanhentunutta "
           "varmennetta ei voi uusia: sen sijaan haetaan uusi varmenne."_s;
}

void PIlmoitusKatreVarmenneUusi::cmdOhje_Click() { platform::ui::MsgBox(guidanceText()); }

void PIlmoitusKatreVarmenneUusi::cmdKopioi_Click() {
    QApplication::clipboard()->setText(lastReply_);
}

}  // namespace kx::filings
