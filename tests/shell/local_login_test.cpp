#include "shell/local_login.h"
#include "shell/login.h"

#include "core/files.h"
#include "core/settings_texts.h"
#include "platform/error.h"
#include "shell/frm_login.h"
#include "shell_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kx::shell;
namespace answer = kx::platform::ui::answer;

namespace {

class LocalLoginTest : public kx::test::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        kx::core::TyoKansio = workingFolder("MYYNTI");
    }
    QString fileText() { return kx::core::readTextFile(loginFilePath()); }
};

}  // namespace

TEST_F(LocalLoginTest, TheStoredPasswordIsProtectedAndChecked) {
    EXPECT_FALSE(localLoginExists());
    storeLocalLogin("Liisa", "salainen");
    ASSERT_TRUE(localLoginExists());
    const QString text = fileText();
    EXPECT_FALSE(text.contains("salainen"));
    EXPECT_TRUE(kx::platform::secrets::isProtected(kx::core::HaeAsetusArvo(text, "Salasana")));
    EXPECT_EQ(kx::core::HaeAsetusArvo(text, "Kayttaja"), "Liisa");

    const LocalLogin login = *readLocalLogin();
    EXPECT_TRUE(loginMatches(login, "liisa", "salainen"));
    EXPECT_FALSE(loginMatches(login, "liisa", "Salainen"));
    EXPECT_FALSE(loginMatches(login, "liisa", "salainen "));
    EXPECT_FALSE(loginMatches(login, "pekka", "salainen"));
}

TEST_F(LocalLoginTest, APlainPasswordOfAnEarlierVersionIsAccepted) {
    kx::core::writeTextFile(loginFilePath(), "Kayttaja=liisa\r\nSalasana=vanha\r\n");
    const LocalLogin login = *readLocalLogin();
    EXPECT_TRUE(loginMatches(login, "Liisa", "vanha"));
    EXPECT_FALSE(loginMatches(login, "Liisa", "uusi"));
}

TEST_F(LocalLoginTest, AChangedProtectedPasswordIsNeverTakenForAnyPassword) {
    storeLocalLogin("liisa", "salainen");
    QString text = fileText();
    QString stored = kx::core::HaeAsetusArvo(text, "Salasana");
    const qsizetype middle = stored.size() / 2;
    stored[middle] = stored[middle] == 'A' ? 'B' : 'A';
    kx::core::AsetaAsetusArvo(text, "Salasana", stored);
    kx::core::writeTextFile(loginFilePath(), text);
    EXPECT_THROW(loginMatches(*readLocalLogin(), "liisa", "salainen"), kx::platform::Error);
}

TEST_F(LocalLoginTest, ANameCannotAddLinesToTheLoginFile) {
    storeLocalLogin("liisa\r\nSalasana=x", "salainen");
    EXPECT_EQ(readLocalLogin()->userName, "liisa");
    EXPECT_TRUE(loginMatches(*readLocalLogin(), "liisa", "salainen"));
}

TEST_F(LocalLoginTest, ChangingThePassword) {
    // No login yet: the new one is stored.
    EXPECT_EQ(changeLocalLogin({"liisa", "", "eka", "eka"}), PasswordChangeResult::Changed);
    EXPECT_EQ(prompts().last().prompt, "Salasana vaihdettu");
    EXPECT_TRUE(loginMatches(*readLocalLogin(), "liisa", "eka"));

    struct Case {
        PasswordChangeInput input;
        PasswordChangeResult result;
        const char* message;
    };
    const Case refused[] = {
        // The current password must be the stored one: otherwise anybody at
        // the keyboard could change it.
        {{"liisa", "vaara", "toka", "toka"},
         PasswordChangeResult::CurrentWrong,
         "Nykyinen salasana on väärä"},
        {{"liisa", "eka", "toka", "tokA"}, PasswordChangeResult::Mismatch, "eivät ole samat"},
        {{"liisa", "eka", "eka", "eka"}, PasswordChangeResult::SameAsCurrent, "sama kuin nykyinen"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(changeLocalLogin(c.input), c.result);
        EXPECT_TRUE(prompts().last().prompt.contains(QString::fromUtf8(c.message)));
        EXPECT_TRUE(loginMatches(*readLocalLogin(), "liisa", "eka"));
    }

    EXPECT_EQ(changeLocalLogin({"Pekka", "eka", "toka", "toka"}), PasswordChangeResult::Changed);
    EXPECT_TRUE(loginMatches(*readLocalLogin(), "pekka", "toka"));
}

TEST_F(LocalLoginTest, RemovingTheLoginAsksFirst) {
    storeLocalLogin("liisa", "eka");
    prompts().answer(answer::No);
    EXPECT_EQ(changeLocalLogin({"liisa", "eka", "", ""}), PasswordChangeResult::RemovalDeclined);
    EXPECT_EQ(prompts().shown().back().prompt, "Poistetaanko käyttäjä ja salasana");
    EXPECT_TRUE(localLoginExists());

    EXPECT_EQ(changeLocalLogin({"liisa", "toka", "", ""}), PasswordChangeResult::CurrentWrong);
    EXPECT_TRUE(localLoginExists());

    prompts().answer(answer::Yes);
    EXPECT_EQ(changeLocalLogin({"liisa", "eka", "", ""}), PasswordChangeResult::Removed);
    EXPECT_FALSE(localLoginExists());
    EXPECT_EQ(changeLocalLogin({"liisa", "", "", ""}), PasswordChangeResult::NothingToRemove);
}

TEST_F(LocalLoginTest, VaihdaSalasanaThroughTheDialog) {
    storeLocalLogin("liisa", "eka");
    onWindow("frmLogin", [](QWidget* w) {
        auto* dialog = static_cast<frmLogin*>(w);
        EXPECT_EQ(dialog->windowTitle(), "Käyttäjänimen ja/tai salasanan vaihto");
        EXPECT_EQ(dialog->lblPassword->text(), "Nykyinen salasana");
        EXPECT_EQ(dialog->txtUserName->text(), "liisa");
        dialog->txtPassword->setText("eka");
        dialog->txtNewPassword->setText("toka");
        dialog->txtConfirmPassword->setText("toka");
        dialog->cmdOK->click();
    });
    VaihdaSalasana();
    expectAllWindowsHandled();
    EXPECT_EQ(prompts().last().prompt, "Salasana vaihdettu");
    EXPECT_TRUE(loginMatches(*readLocalLogin(), "liisa", "toka"));

    // Cancel changes nothing.
    onWindow("frmLogin", [](QWidget* w) { static_cast<frmLogin*>(w)->cmdCancel->click(); });
    VaihdaSalasana();
    expectAllWindowsHandled();
    EXPECT_TRUE(loginMatches(*readLocalLogin(), "liisa", "toka"));

    // Both new boxes empty: the login goes after the question.
    prompts().answer(answer::Yes);
    onWindow("frmLogin", [](QWidget* w) {
        auto* dialog = static_cast<frmLogin*>(w);
        dialog->txtPassword->setText("toka");
        dialog->cmdOK->click();
    });
    VaihdaSalasana();
    expectAllWindowsHandled();
    EXPECT_FALSE(localLoginExists());
}

TEST_F(LocalLoginTest, TheEnglishEditionShowsEnglishTexts) {
    kx::core::setEdition("UK");
    storeLocalLogin("liisa", "eka");
    prompts().answer(answer::Yes);
    EXPECT_EQ(changeLocalLogin({"liisa", "eka", "", ""}), PasswordChangeResult::Removed);
    EXPECT_EQ(prompts().shown().front().prompt, "Do you want to remove user and password?");
    EXPECT_EQ(prompts().last().prompt, "User name and password removed!");
    frmLogin dialog(frmLogin::Mode::ChangePassword);
    EXPECT_EQ(dialog.windowTitle(), "Change user name or password");
    EXPECT_EQ(dialog.lblPassword->text(), "Current password");
}
