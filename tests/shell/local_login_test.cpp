#include "shell/local_login.h"
#include "shell/login.h"

#include "core/files.h"
#include "core/settings_texts.h"
#include "platform/error.h"
#include "platform/secrets/password_hash.h"
#include "platform/secrets/secrets.h"
#include "shell/frm_login.h"
#include "shell_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <sys/stat.h>
#include <unistd.h>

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

// Regression: the login file kept the password encrypted for the user who
// set it, which gave the password back to anyone holding that user's key
// and let no other user on a shared working folder log in. It now keeps a
// salted, slow one-way hash that names its method, cost and salt.
TEST_F(LocalLoginTest, TheStoredPasswordIsASaltedSlowHash) {
    EXPECT_FALSE(localLoginExists());
    storeLocalLogin("Liisa", "salainen");
    ASSERT_TRUE(localLoginExists());
    const QString text = fileText();
    const QString stored = kx::core::HaeAsetusArvo(text, "Salasana");
    EXPECT_FALSE(text.contains("salainen"));
    EXPECT_FALSE(kx::platform::secrets::isProtected(stored));
    const QStringList parts = stored.split('$');
    ASSERT_EQ(parts.size(), 4) << stored.toStdString();
    EXPECT_EQ(parts[0], "pbkdf2-sha256");
    EXPECT_GE(parts[1].toInt(), 600000);
    EXPECT_EQ(QByteArray::fromBase64(parts[2].toLatin1()).size(), 16);  // the salt
    EXPECT_EQ(QByteArray::fromBase64(parts[3].toLatin1()).size(), 32);
    EXPECT_EQ(kx::core::HaeAsetusArvo(text, "Kayttaja"), "Liisa");

    const LocalLogin login = *readLocalLogin();
    EXPECT_FALSE(loginNeedsNewHash(login));
    EXPECT_TRUE(loginMatches(login, "liisa", "salainen"));
    EXPECT_FALSE(loginMatches(login, "liisa", "Salainen"));
    EXPECT_FALSE(loginMatches(login, "liisa", "salainen "));
    EXPECT_FALSE(loginMatches(login, "pekka", "salainen"));

    // A new salt every time: the same password never gives the same text.
    storeLocalLogin("Liisa", "salainen");
    EXPECT_NE(kx::core::HaeAsetusArvo(fileText(), "Salasana"), stored);
}

// The hash needs no key of the user who set it: another user, or the same
// one on another computer, logs in on the shared working folder.
TEST_F(LocalLoginTest, AnyUserWhoCanReadTheFileCanBeChecked) {
    storeLocalLogin("liisa", "salainen");
    kx::test::TempFolder otherComputer;
    kx::platform::secrets::setKeyFolder(otherComputer.path() + "keys");
    EXPECT_TRUE(loginMatches(*readLocalLogin(), "liisa", "salainen"));
}

TEST(PasswordHash, TheStoredFormCarriesItsOwnCost) {
    using namespace kx::platform::secrets;
    const QString cheap = hashPassword("sala", 1000);
    EXPECT_TRUE(cheap.startsWith("pbkdf2-sha256$1000$"));
    EXPECT_TRUE(isPasswordHash(cheap));
    EXPECT_TRUE(verifyPassword("sala", cheap));
    EXPECT_FALSE(verifyPassword("Sala", cheap));
    // Texts that are no hash of ours never match, and an absurd cost is not
    // computed at all.
    for (const QString& bad :
         {QString("sala"), QString("kxp1:abc"), QString("pbkdf2-sha256$1000$$"),
          QString("pbkdf2-sha1$1000$") + cheap.section('$', 2),
          QString("pbkdf2-sha256$0$") + cheap.section('$', 2),
          QString("pbkdf2-sha256$999999999999$") + cheap.section('$', 2),
          QString("pbkdf2-sha256$1000$%%%$") + cheap.section('$', 3)}) {
        EXPECT_FALSE(isPasswordHash(bad)) << bad.toStdString();
        EXPECT_FALSE(verifyPassword("sala", bad)) << bad.toStdString();
    }
}

// Regression: the file was written with the process's usual mode and only
// then narrowed with chmod, so for a moment (and for good, when the chmod
// failed) others could read it. It is now created with mode 0600.
TEST_F(LocalLoginTest, TheLoginFileIsOnlyEverReadableByItsOwner) {
    const mode_t previous = ::umask(0);
    storeLocalLogin("liisa", "salainen");
    struct stat st {};
    ASSERT_EQ(::stat(loginFilePath().toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // An existing file with a wider mode is replaced by a private one.
    ::chmod(loginFilePath().toUtf8().constData(), 0666);
    storeLocalLogin("liisa", "toinen");
    ASSERT_EQ(::stat(loginFilePath().toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::umask(previous);
    // Nothing but the login file is left beside it.
    EXPECT_EQ(QDir(kx::core::TyoKansio).entryList(QDir::Files | QDir::Hidden),
              QStringList{"psw.txt"});
}

// Regression: a plain "Salasana=" line was accepted and kept plain, so
// anybody who could write the folder set a password of their choice for
// good. A plain value, or one encrypted by an earlier version, is now
// accepted once and replaced by its hash at once.
TEST_F(LocalLoginTest, AnEarlierVersionsValueIsAcceptedOnceAndReplacedByItsHash) {
    struct Case {
        const char* what;
        QString stored;
    };
    const Case cases[] = {{"plain", "vanha"},
                          {"encrypted", kx::platform::secrets::protect("vanha")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kx::core::writeTextFile(loginFilePath(), "Kayttaja=liisa\r\nSalasana=" + c.stored + "\r\n");
        const LocalLogin login = *readLocalLogin();
        EXPECT_TRUE(loginNeedsNewHash(login));
        EXPECT_FALSE(loginMatches(login, "Liisa", "uusi"));
        EXPECT_TRUE(loginMatches(login, "Liisa", "vanha"));

        // A wrong password replaces nothing; the right one replaces the value.
        onWindow("frmLogin", [](QWidget* w) {
            auto* dialog = static_cast<frmLogin*>(w);
            dialog->txtPassword->setText("arvaus");
            dialog->cmdOK->click();
        });
        onWindow("frmLogin", [](QWidget* w) {
            auto* dialog = static_cast<frmLogin*>(w);
            dialog->txtPassword->setText("vanha");
            dialog->cmdOK->click();
        });
        EXPECT_TRUE(runLocalLogin(nullptr));
        expectAllWindowsHandled();
        const LocalLogin after = *readLocalLogin();
        EXPECT_FALSE(loginNeedsNewHash(after));
        EXPECT_EQ(after.userName, "liisa");
        EXPECT_FALSE(fileText().contains("vanha"));
        EXPECT_TRUE(loginMatches(after, "liisa", "vanha"));
    }
}

TEST_F(LocalLoginTest, AChangedStoredValueIsNeverTakenForAnyPassword) {
    storeLocalLogin("liisa", "salainen");
    QString text = fileText();
    QString stored = kx::core::HaeAsetusArvo(text, "Salasana");
    const qsizetype last = stored.size() - 3;
    stored[last] = stored[last] == 'A' ? 'B' : 'A';
    kx::core::AsetaAsetusArvo(text, "Salasana", stored);
    kx::core::writeTextFile(loginFilePath(), text);
    EXPECT_FALSE(loginMatches(*readLocalLogin(), "liisa", "salainen"));

    // An earlier version's encrypted value that was changed cannot be read.
    QString old = kx::platform::secrets::protect("salainen");
    old[old.size() / 2] = old[old.size() / 2] == 'A' ? 'B' : 'A';
    kx::core::writeTextFile(loginFilePath(), "Kayttaja=liisa\r\nSalasana=" + old + "\r\n");
    EXPECT_THROW(loginMatches(*readLocalLogin(), "liisa", "salainen"), kx::platform::Error);
}

// Regression: emptying the login file switched the login off, because the
// empty file counted as missing (and was deleted) and the start-up then
// skipped the login. An empty, cut or unreadable login file now refuses the
// login with a message, and the file stays.
TEST_F(LocalLoginTest, AnEmptiedOrUnreadableLoginFileRefusesTheLogin) {
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "on tyhjä tai vaillinainen"},
        {"blanks", "  \r\n", "on tyhjä tai vaillinainen"},
        {"no password", "Kayttaja=liisa\r\n", "on tyhjä tai vaillinainen"},
        {"empty password", "Kayttaja=liisa\r\nSalasana=\r\n", "on tyhjä tai vaillinainen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts().clear();
        kx::test::writeFileBytes(loginFilePath(), c.bytes);
        EXPECT_TRUE(localLoginExists());
        EXPECT_THROW(readLocalLogin(), kx::platform::Error);
        EXPECT_FALSE(runLocalLogin(nullptr));
        ASSERT_EQ(prompts().shown().size(), 1u);
        EXPECT_TRUE(prompts().last().prompt.contains(QString::fromUtf8(c.message)))
            << prompts().last().prompt.toStdString();
        EXPECT_TRUE(prompts().last().prompt.contains(loginFilePath()));
        EXPECT_TRUE(QFileInfo::exists(loginFilePath()));
    }
    if (::geteuid() != 0) {  // the superuser reads any file
        prompts().clear();
        storeLocalLogin("liisa", "salainen");
        ::chmod(loginFilePath().toUtf8().constData(), 0);
        EXPECT_FALSE(runLocalLogin(nullptr));
        ASSERT_EQ(prompts().shown().size(), 1u);
        EXPECT_TRUE(prompts().last().prompt.contains("ei voi lukea"));
        ::chmod(loginFilePath().toUtf8().constData(), 0600);
    }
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
