#include "shell/frm_login.h"

#include "core/context.h"
#include "runtime/controls.h"
#include "runtime/window_translation.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::shell {

namespace {

QLineEdit* box(QWidget* parent, const QString& name, bool secret) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (secret) edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QLabel* label(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

frmLogin::frmLogin(Mode mode, QWidget* parent) : QDialog(parent), mode_(mode) {
    setObjectName(u"frmLogin"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    const bool english = core::englishEdition();
    const bool change = mode == Mode::ChangePassword;

    lblUserName = label(this, u"lblUserName"_s);
    txtUserName = box(this, u"txtUserName"_s, false);
    lblPassword = label(this, u"lblPassword"_s);
    txtPassword = box(this, u"txtPassword"_s, true);
    lblNewPassword = label(this, u"lblNewPassword"_s);
    txtNewPassword = box(this, u"txtNewPassword"_s, true);
    lblConfirmPassword = label(this, u"lblConfirmPassword"_s);
    txtConfirmPassword = box(this, u"txtConfirmPassword"_s, true);
    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    cmdCancel->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(lblUserName, txtUserName);
    form->addRow(lblPassword, txtPassword);
    form->addRow(lblNewPassword, txtNewPassword);
    form->addRow(lblConfirmPassword, txtConfirmPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    lblNewPassword->setVisible(change);
    txtNewPassword->setVisible(change);
    lblConfirmPassword->setVisible(change);
    txtConfirmPassword->setVisible(change);

    if (english) {
        setWindowTitle(change ? u"Change user name or password"_s : u"Login"_s);
        lblUserName->setText(u"User name"_s);
        lblPassword->setText(change ? u"Current password"_s : u"Password"_s);
        lblNewPassword->setText(u"New password"_s);
        lblConfirmPassword->setText(u"Confirm new password"_s);
        cmdOK->setText(u"&Ok"_s);
        cmdCancel->setText(u"Cancel"_s);
        runtime::TranslForm(this);
    } else {
        setWindowTitle(change ? u"Käyttäjänimen ja/tai salasanan vaihto"_s : u"Kirjautuminen"_s);
        lblUserName->setText(u"Käyttäjä"_s);
        lblPassword->setText(change ? u"Nykyinen salasana"_s : u"Salasana"_s);
        lblNewPassword->setText(u"Uusi salasana"_s);
        lblConfirmPassword->setText(u"Vahvista uusi salasana"_s);
        cmdOK->setText(u"&Ok"_s);
        cmdCancel->setText(u"&Peruuta"_s);
    }
    runtime::setTag(this, QString());

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        runtime::setTag(this, u"Ok"_s);
        hide();
        setResult(QDialog::Accepted);
    });
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::reject);
}

QString frmLogin::tag() const { return runtime::tagOf(this); }

void frmLogin::reject() {
    runtime::setTag(this, QString());
    QDialog::reject();
}

}  // namespace kx::shell
