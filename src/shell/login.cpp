#include "shell/login.h"

#include "core/context.h"
#include "core/error_handler.h"
#include "core/translation.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "shell/frm_login.h"
#include "shell/local_login.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace kx::shell {

namespace style = platform::ui::style;

bool runLocalLogin(QWidget* parent) {
    std::optional<LocalLogin> login;
    try {
        login = readLocalLogin();
    } catch (const platform::Error& e) {
        // A login file that is there but cannot be checked keeps the
        // program closed; "continue" past it would open it without a login.
        platform::ui::MsgBox(e.text(), style::Critical);
        return false;
    }
    if (!login) return true;
    for (int attempt = 0; attempt < kLoginAttempts; ++attempt) {
        frmLogin dialog(frmLogin::Mode::Login, parent);
        dialog.txtUserName->setText(login->userName);
        if (!login->userName.isEmpty()) dialog.txtPassword->setFocus();
        dialog.exec();
        if (dialog.tag() != u"Ok") return false;
        bool matches = false;
        try {
            matches = loginMatches(*login, dialog.txtUserName->text(), dialog.txtPassword->text());
        } catch (const platform::Error& e) {
            // An earlier version's password encrypted for another user (or
            // changed by hand) cannot be checked; saying so is better than
            // calling the typed one wrong.
            core::KasitteleVirhe(e);
            return false;
        }
        if (matches) {
            // A plain or encrypted value of an earlier version is accepted
            // this once and replaced by its hash at once.
            if (loginNeedsNewHash(*login)) {
                const QString password = dialog.txtPassword->text();
                core::runStep([&] { storeLocalLogin(login->userName, password); });
            }
            return true;
        }
        if (core::englishEdition())
            platform::ui::MsgBox(core::TranslText(u"Wrong user name or password."_s),
                                 style::Exclamation);
        else
            platform::ui::MsgBox(u"Väärä käyttäjänimi tai salasana."_s, style::Exclamation);
    }
    return false;
}

void VaihdaSalasana() {
    frmLogin dialog(frmLogin::Mode::ChangePassword);
    core::runStep([&] {
        if (const std::optional<LocalLogin> login = readLocalLogin())
            dialog.txtUserName->setText(login->userName);
    });
    dialog.exec();
    if (dialog.tag() != u"Ok") return;
    const PasswordChangeInput input{dialog.txtUserName->text(), dialog.txtPassword->text(),
                                    dialog.txtNewPassword->text(),
                                    dialog.txtConfirmPassword->text()};
    core::runStep([&] { changeLocalLogin(input); });
}

}  // namespace kx::shell
