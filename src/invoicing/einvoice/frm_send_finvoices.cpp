/*
 * Collects the e-invoice service account and the user's decision to send, send as a test or
 * cancel; the sending itself is left to the caller. ask() fills the boxes, runs the window modally
 * and reads the choice back from the same boxes. The outcome travels in tag_, which the two send
 * handlers set only after their checks pass, so an empty tag means that nothing is to be sent.
 */
#include "invoicing/einvoice/frm_send_finvoices.h"

#include "invoicing/einvoice/relay_range_dialog.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
namespace style = kx::platform::ui::style;

namespace kx::invoicing {

frmSendFinvoices::frmSendFinvoices(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmSendFinvoices"_s);
    setWindowTitle(u"Laskujen lähetys"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Frame2 = new QGroupBox(u"Lähetystiedot"_s, this);
    // Has to run before setAccount, choice or missingFields, which use the Text0 and Label0
    // entries without a null check.
    addRelayLoginRows(Frame2, u"Lähetystapa"_s, 260, Label0, Text0, CheckNaytaSalasana,
                      CheckTallennaSalasana);

    cmdLaheta = new QPushButton(u"&Lähetä"_s, this);
    cmdLaheta->setDefault(true);
    cmdLaheta->setToolTip(
        u"Tietojen lähetys. Tarkista ennen lähetystä, että tiedot ovat oikein. Voit testata laskujen sisällön testilähetyken avulla."_s);
    cmdTesti = new QPushButton(u"&Testilähetys"_s, this);
    cmdTesti->setToolTip(
        u"Lähettää laskut testilähetyksenä tarkistusta varten. Testiin lähetettyjä laskuja ei toimiteta vastaanottajalle."_s);
    cmdPeruuta = new QPushButton(u"&Peruuta"_s, this);
    cmdHelp = new QPushButton(u"&Ohje"_s, this);
    Command1 = new QPushButton(u"&Rekisteröidy"_s, this);
    Command1->setToolTip(
        u"Rekisteröidy verkkolaskupalvelun käyttäjäksi palvelun verkkosivulla, niin voit lähettää verkkolaskut suoraan ohjelmasta."_s);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdLaheta, cmdTesti, cmdPeruuta, cmdHelp, Command1}) buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Frame2);
    layout->addLayout(buttons);

    connect(cmdLaheta, &QPushButton::clicked, this, &frmSendFinvoices::cmdLaheta_Click);
    connect(cmdTesti, &QPushButton::clicked, this, &frmSendFinvoices::cmdTesti_Click);
    connect(cmdPeruuta, &QPushButton::clicked, this, &frmSendFinvoices::cmdPeruuta_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmSendFinvoices::cmdHelp_Click);
}

// Fills boxes 1 and 2 only; box 0 keeps what it had. The save box starts ticked exactly when a
// stored password exists.
void frmSendFinvoices::setAccount(const ServiceAccount& account) {
    Text0[1]->setText(account.userName);
    Text0[2]->setText(account.password);
    CheckTallennaSalasana->setChecked(!account.password.isEmpty());
}

// Reads the boxes as they stand, also after a cancel, so the caller must look at the tag before
// using the account.
SendChoice frmSendFinvoices::choice() const {
    SendChoice c;
    c.tag = tag_;
    c.account.userName = Text0[1]->text();
    c.account.password = Text0[2]->text();
    c.account.savePassword = CheckTallennaSalasana->isChecked();
    return c;
}

// Joins the labels of the empty boxes: with only boxes 1 and 2 empty, the result is label 1, a
// comma and label 2. An empty result means that nothing is missing. With visibleOnly, an empty box
// that is hidden isn't reported.
QString frmSendFinvoices::missingFields(bool lowerCase, bool visibleOnly) const {
    QStringList missing;
    for (int i = 0; i < 3; ++i) {
        if (!Text0[i]->text().isEmpty()) continue;
        if (visibleOnly && Text0[i]->isHidden()) continue;
        missing << (lowerCase ? Label0[i]->text().toLower() : Label0[i]->text());
    }
    return missing.join(u", "_s);
}

void frmSendFinvoices::cmdLaheta_Click() {
    const QString missing = missingFields(false, true);
    // The window stays open with tag_ still empty, so the user can fill in the boxes and try
    // again.
    if (!missing.isEmpty()) {
        platform::ui::MsgBox(u"Merkitse "_s + missing);
        return;
    }
    tag_ = u"OK"_s;
    hide();
    accept();
}

// Asks for confirmation before checking the boxes; an answer other than OK returns to the open
// window with nothing changed.
void frmSendFinvoices::cmdTesti_Click() {
    if (platform::ui::MsgBox(u"Verkkolaskujen testilähetys. Laskuja ei lähetetä vastaanottajalle.\r\n\r\nJatketaanko?"_s,
                             style::OkCancel + style::Information) != platform::ui::answer::Ok)
        return;
    const QString missing = missingFields(true, false);
    if (!missing.isEmpty()) {
        platform::ui::MsgBox(u"Merkitse "_s + missing);
        return;
    }
    tag_ = u"TEST"_s;
    hide();
    accept();
}

// Closing the window from its title bar bypasses this handler but gives the same outcome, since
// tag_ starts empty.
void frmSendFinvoices::cmdPeruuta_Click() {
    tag_.clear();
    hide();
    reject();
}

void frmSendFinvoices::cmdHelp_Click() {
    platform::ui::MsgBox(u"Voit lähettää verkkolaskut suoraan ohjelmasta.\r\n\r\nSuora lähetys edellyttää rekisteröitymistä."_s,
                         style::Information);
}

SendChoice frmSendFinvoices::ask(const ServiceAccount& account, QWidget* parent) {
    frmSendFinvoices window(parent);
    window.setAccount(account);
    // Blocks until the window closes. Its return value isn't needed because the tag tells the
    // outcome, and the boxes can still be read as the window lives until this function returns.
    window.exec();
    return window.choice();
}

}  // namespace kx::invoicing
