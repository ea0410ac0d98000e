#include "filings/vat/windows/vat_login_window.h"

#include "core/database.h"
#include "core/files.h"
#include "filings/vat/vat_account.h"
#include "filings/vat/vat_settings.h"
#include "filings/vat/windows/vat_window_parts.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "register/fields/box_rule.h"
#include "runtime/service_settings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace kx::filings::vat {

namespace db = platform::db;
namespace ui = platform::ui;

VatLoginWindow::VatLoginWindow(QWidget* parent) : QWidget(parent) {}

VatLoginWindow::~VatLoginWindow() = default;

QGroupBox* VatLoginWindow::makeLoginPart(const QString& senderLabel, const QString& senderTip) {
    const TestBoxes test = makeTestBoxes();
    frameTestitila = test.frame;
    chkTest = test.test;
    chkPintatesti = test.surfaceTest;

    const LoginBoxes login = makeLoginBoxes(u"Alv-ilmoituksen Y-tunnus"_s, senderLabel);
    txtAineistonY = login.dataOwner;
    txtLahettajanY = login.sender;
    txtPassword = login.password;
    CheckTallennaSalasana = login.savePassword;
    CheckNaytaSalasana = login.showPassword;
    cmdOhje = login.help;
    txtLahettajanY->setToolTip(senderTip);
    return login.frame;
}

void VatLoginWindow::connectLoginPart() {
    connect(chkTest, &QCheckBox::toggled, this, [this] { updateCaption(); });
    connect(chkPintatesti, &QCheckBox::toggled, this, [this] { updateCaption(); });
    connect(CheckNaytaSalasana, &QCheckBox::toggled, this, [this](bool on) {
        txtPassword->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(cmdOhje, &QPushButton::clicked, this, [this] { cmdOhje_Click(); });
}

bool VatLoginWindow::businessIdRefused() {
    reg::BoxRule* rule = reg::BoxRule::of(txtAineistonY);
    return rule && rule->refusedOnWrite();
}

bool VatLoginWindow::loadTestMode() {
    loadVatSettings();
    chkPintatesti->setText(u"Pintatesti "_s + vatSettings().surfaceTestId);
    if (!core::TiedostoOlemassa(core::TyoPolku(u"test.cnf"_s))) return false;
    frameTestitila->setVisible(true);
    return true;
}

void VatLoginWindow::showAccount(const QString& accountFile) {
    const VatAccount account = readVatAccount(accountFile);
    txtLahettajanY->setText(account.user.isEmpty() ? txtAineistonY->text() : account.user);
    txtPassword->setText(account.password);
    CheckTallennaSalasana->setChecked(account.savePassword);
}

void VatLoginWindow::saveAccount(const QString& accountFile) const {
    writeVatAccount(accountFile, VatAccount{txtLahettajanY->text(), txtPassword->text(),
                                            CheckTallennaSalasana->isChecked()});
}

void VatLoginWindow::TextToLog(const QString& text) { appendLogLine(txtTransferlog, text); }

void VatLoginWindow::cmdOhje_Click() {
    ui::MsgBox(vatLoginHelp(), ui::style::Information, u"Kirjautuminen"_s);
}

std::optional<VatExchange> VatLoginWindow::sendToRelay(VatWindow window, const QString& sKausi,
                                                       const QString& data, const QString& method,
                                                       const QString& errorTitle) {
    // Only what goes to the tax administration names the software producer;
    // without one nothing is sent, and the message says where it is set.
    if (const QString refusal = runtime::softwareProducerRefusal(vatSettings().producerId);
        !refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::style::Exclamation, errorTitle);
        return std::nullopt;
    }
    try {
        db::Database database;
        core::AvaaTietokanta(database);
        const VatLogin login{txtLahettajanY->text(), txtPassword->text(), txtAineistonY->text(),
                             chkTest->isChecked(), chkPintatesti->isChecked()};
        VatExchange x = sendByVeroAPI(window, database, vatSettings(), login, sKausi, data, method);
        showExchange(this, x.reply, [this](const QString& l) { TextToLog(l); });
        return x;
    } catch (const platform::Error& e) {
        ui::MsgBox(e.text(), ui::style::Exclamation, errorTitle);
        return std::nullopt;
    }
}

}  // namespace kx::filings::vat
