#include "runtime/server_login.h"
#include "runtime/frm_odbc_login.h"

#include "common/https_test_server.h"
#include "common/odbc_test_helper.h"
#include "common/php_service_stub.h"
#include "common/test_support.h"
#include "core/context.h"
#include "core/database.h"
#include "core/ini_settings.h"
#include "platform/db/database.h"
#include "platform/db/odbc_connect.h"
#include "platform/secrets/secrets.h"
#include "platform/ui/prompt.h"
#include "runtime/dialog_driver.h"
#include "runtime/http_client.h"
#include "runtime/web_database.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <sql.h>
#include <sqlext.h>

using namespace kx::runtime;
namespace core = kx::core;
namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
namespace secrets = kx::platform::secrets;

namespace {

// Every test keeps its settings store and key file in a folder of its own.
class ServerLoginTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Kept for TearDown, because the environment belongs to the whole process and outlives the
        // test.
        oldConfigHome_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", folder_.file("config").toUtf8());
        secrets::setKeyFolder(folder_.file("keys/"));
        core::OhjelmaKoodi = QStringLiteral("BOOKK");
        HttpClientConfig config;
        config.caBundlePath = kx::test::TestCertificates::instance().caFile();
        setHttpClientConfig(config);
    }
    // The settings changed here are globals of the process, so anything left set would reach the
    // next test. The temporary folder is a member and is removed only after this has run.
    void TearDown() override {
        setHttpClientConfig({});
        secrets::setKeyFolder({});
        // A variable that was unset was read as empty and is put back as empty; the XDG rules
        // treat the two alike.
        qputenv("XDG_CONFIG_HOME", oldConfigHome_);
        core::resetContext();
        core::TietokantaTyyppi = 0;
        core::YhteysMerkkijono.clear();
        core::OdbcDsn.clear();
        PhpOsoite.clear();
        PhpTiedosto.clear();
        PhpTietokanta.clear();
        PhpKayttaja.clear();
        PhpSalasana.clear();
        PhpKysely.clear();
    }

    // Reads the raw file and not the settings functions, so a search in it shows what is really on
    // the disk, clear text included.
    QByteArray storeBytes() const { return kx::test::readFileBytes(core::registryStoreFile()); }

    // Runs the dialog's modal show, doing step once it is on the screen.
    void runModal(frmODBCLogin& dialog, const std::function<void()>& start,
                  const std::function<void()>& step) {
        // Has to be registered first: start blocks in the modal loop. The step must close the
        // dialog, by a button or Escape, or the test would never go on.
        kx::test::whenShown(&dialog, step);
        start();
    }

    static void type(frmODBCLogin& d, const QString& address, const QString& user,
                     const QString& password, bool remember) {
        // Overwrites whatever the dialog filled in from the store. The two extra fields of the PHP
        // mode are not touched.
        d.txtURL->setText(address);
        d.txtUserName->setText(user);
        d.txtPassword->setText(password);
        d.cbSavepassword->setChecked(remember);
    }

    kx::test::TempFolder folder_;
    QByteArray oldConfigHome_;
    // Messages are recorded here and answered by the script, so none waits for a user and tests
    // can read text, title and style.
    ui::ScriptedPrompts prompts_;
};

TEST_F(ServerLoginTest, TheDialogHasItsControlsAndTexts) {
    frmODBCLogin d;
    EXPECT_EQ(d.windowTitle(), "Kirjautuminen tietokantaan");
    EXPECT_EQ(d.lblDatabase->text(), "Tietolähde (DSN)");
    EXPECT_EQ(d.cbSavepassword->text(), "Muista salasana");
    EXPECT_EQ(d.txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(d.cmdOK->isDefault());
    EXPECT_EQ(d.cmdConnectToAccess->toolTip(), "Kirjaudu MS Access kantaan");
    // The dialog has not been shown, so isVisible would be false for all its controls; isHidden
    // tells whether this one was hidden explicitly.
    EXPECT_TRUE(d.txtphpFile->isHidden());
    // Only switches the dialog to the PHP fields and returns, unlike LoginDatabase, which also
    // runs it.
    d.PHPLoginDatabase();
    EXPECT_FALSE(d.txtphpFile->isHidden());
    EXPECT_EQ(d.lblDatabase->text(), "Domain-osoite http://");
    EXPECT_EQ(d.lblDescription->text(), "Ilmoita PHP-yhteystiedot sekä käyttäjän tiedot.");
}

TEST_F(ServerLoginTest, RememberedPasswordIsStoredProtected) {
    {
        frmODBCLogin d;
        runModal(
            d, [&] { d.LoginDatabase(); },
            [&] {
                // The password contains ";", "=" and "}", which have a meaning in an ODBC text.
                // Unquoted, its "PWD=x}" part would be read as another attribute.
                type(d, "kxdsn", "kalle", "Salainen;PWD=x}", true);
                d.cmdOK->click();
            });
        EXPECT_TRUE(d.bAccepted);
    }
    const QByteArray store = storeBytes();
    ASSERT_FALSE(store.isEmpty());
    EXPECT_FALSE(store.contains("Salainen"));
    // Checks the stored form itself; the search above would also succeed if the password had
    // simply not been written.
    EXPECT_TRUE(secrets::isProtected(readLoginValue(kLoginPassword)));
    EXPECT_EQ(readLoginValue("uid"), "kalle");  // names in any letter case
    EXPECT_EQ(readLoginValue(kLoginDsn), "kxdsn");
    EXPECT_EQ(core::OdbcDsn, "kxdsn");
    EXPECT_TRUE(core::TietokantaPolku.isEmpty());
    // The connection text keeps every typed value inside its own attribute.
    ASSERT_TRUE(core::YhteysMerkkijono.startsWith("ODBC;"));
    // Skips the five characters of "ODBC;", which belong to the program's own form and not to the
    // ODBC attributes.
    const auto attributes = db::parseOdbcConnectionText(core::YhteysMerkkijono.mid(5));
    EXPECT_EQ(db::odbcAttribute(attributes, {"DSN"}), "kxdsn");
    EXPECT_EQ(db::odbcAttribute(attributes, {"PWD"}), "Salainen;PWD=x}");
    // Data source, user and password make three. A fourth would mean that the password had broken
    // out of its quoting.
    EXPECT_EQ(attributes.size(), 3);

    // The next login fills itself, password included.
    frmODBCLogin again;
    // The first dialog no longer exists, so the values seen here come from the store, with the
    // password turned back to clear text.
    runModal(
        again, [&] { again.LoginDatabase(); },
        [&] {
            EXPECT_EQ(again.txtURL->text(), "kxdsn");
            EXPECT_EQ(again.txtUserName->text(), "kalle");
            EXPECT_EQ(again.txtPassword->text(), "Salainen;PWD=x}");
            EXPECT_TRUE(again.cbSavepassword->isChecked());
            again.cmdCancel->click();
        });
    EXPECT_FALSE(again.bAccepted);
    // No message ever showed the password.
    for (const auto& shown : prompts_.shown()) EXPECT_FALSE(shown.prompt.contains("Salainen"));
}

TEST_F(ServerLoginTest, UncheckedBoxStoresAnEmptyPassword) {
    // Puts a remembered password in place, because the box starts ticked only when one is stored.
    // The test can then show that clearing it removes the old value.
    writeLoginValue(kLoginPassword, secrets::protect("vanha"));
    frmODBCLogin d;
    runModal(
        d, [&] { d.LoginDatabase(); },
        [&] {
            EXPECT_TRUE(d.cbSavepassword->isChecked());
            type(d, "kxdsn", "kalle", "uusi", false);
            d.cmdOK->click();
        });
    // The old value is overwritten by an empty one. Leaving it would bring "vanha" back at the
    // next login.
    EXPECT_EQ(readLoginValue(kLoginPassword), "");
    frmODBCLogin again;
    runModal(
        again, [&] { again.LoginDatabase(); },
        [&] {
            EXPECT_EQ(again.txtPassword->text(), "");
            EXPECT_FALSE(again.cbSavepassword->isChecked());
            again.cmdCancel->click();
        });
}

// An earlier version stored the password in clear. It is still accepted, and
// the first read replaces it by its protected form.
TEST_F(ServerLoginTest, PlainPasswordOfAnEarlierVersionIsProtectedAtOnce) {
    writeLoginValue(kLoginPassword, "Selvakieli");
    ASSERT_TRUE(storeBytes().contains("Selvakieli"));
    // Returns the clear password and, in the same call, rewrites the store, which is why the bytes
    // are checked before and after.
    const StoredLogin s = readStoredLogin();
    EXPECT_EQ(s.password, "Selvakieli");
    EXPECT_TRUE(s.remembered);
    EXPECT_FALSE(storeBytes().contains("Selvakieli"));
    // This second read goes through the protected form, which proves that the replacement can be
    // opened again.
    EXPECT_EQ(readRememberedPassword(), "Selvakieli");
}

TEST_F(ServerLoginTest, UnreadableProtectedPasswordCountsAsNone) {
    writeLoginValue(kLoginPassword, secrets::protect("x"));
    // The value was protected with a key in the first folder. The new folder lacks that key, so
    // the value cannot be opened and reading gives an empty password instead of an error.
    secrets::setKeyFolder(folder_.file("otherkeys/"));
    EXPECT_EQ(readRememberedPassword(), "");
}

TEST_F(ServerLoginTest, AddressPrefixes) {
    struct Case {
        QString typed;
        QString stored;
        bool warned;
    };
    const Case cases[] = {
        {"http://kxdsn", "kxdsn", false},
        {"https://palvelin.fi", "https://palvelin.fi", true},
        {"HTTP://x", "HTTP://x", true},
        {"kxdsn", "kxdsn", false},
    };
    for (const Case& c : cases) {
        prompts_.clear();
        LoginEntry e;
        e.mode = LoginMode::Odbc;
        e.address = c.typed;
        e.user = "u";
        EXPECT_EQ(acceptLogin(e), LoginOutcome::Accepted) << c.typed.toStdString();
        EXPECT_EQ(readLoginValue(kLoginDsn), c.stored);
        // The expected count is one or none, so a needless warning fails too. It also makes sure
        // that there is a message before the last one is read.
        ASSERT_EQ(prompts_.shown().size(), c.warned ? 1u : 0u) << c.typed.toStdString();
        if (c.warned) {
            EXPECT_EQ(prompts_.last().prompt, "Poista osoitteesta etuliite 'http://'.");
            EXPECT_EQ(prompts_.last().title, "Kirjautuminen tietokantaan");
            EXPECT_EQ(prompts_.last().style, ui::style::Exclamation);
        }
    }
}

TEST_F(ServerLoginTest, ConnectionTextOfADsnLessAddress) {
    LoginEntry e;
    e.mode = LoginMode::Odbc;
    // The address field takes a whole connection text in place of a data source name. The password
    // field stays empty, so the one in the text is the only password given.
    e.address = "DRIVER={MariaDB Unicode};SOCKET=/tmp/s;PWD=kirjoitettu";
    e.user = "kalle";
    e.remember = false;
    ASSERT_EQ(acceptLogin(e), LoginOutcome::Accepted);
    // A password typed into the text is used as the password but neither
    // stored nor shown with the data source.
    EXPECT_FALSE(core::OdbcDsn.contains("kirjoitettu"));
    EXPECT_FALSE(storeBytes().contains("kirjoitettu"));
    const auto attributes = db::parseOdbcConnectionText(core::YhteysMerkkijono.mid(5));
    // The password is moved out of the data source but still reaches the connection text, and the
    // user name is added to it from its own field.
    EXPECT_EQ(db::odbcAttribute(attributes, {"PWD"}), "kirjoitettu");
    EXPECT_EQ(db::odbcAttribute(attributes, {"SOCKET"}), "/tmp/s");
    EXPECT_EQ(db::odbcAttribute(attributes, {"UID"}), "kalle");
}

TEST_F(ServerLoginTest, BadConnectionTextIsRefusedAndNothingIsStored) {
    LoginEntry e;
    e.mode = LoginMode::Odbc;
    // Without the closing brace the value has no end, so the text cannot be split into attributes.
    e.address = "DRIVER={MariaDB Unicode;SOCKET=x";  // a brace left open
    e.user = "kalle";
    e.password = "pw";
    // A mark: if it is still there afterwards, the refusal came before the current connection was
    // replaced.
    core::YhteysMerkkijono = "before";
    EXPECT_EQ(acceptLogin(e), LoginOutcome::StayOpen);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_FALSE(prompts_.last().prompt.contains("pw"));
    EXPECT_EQ(core::YhteysMerkkijono, "before");
    // The user name was valid in itself, so its absence shows that the entry is checked before
    // anything is written.
    EXPECT_EQ(readLoginValue(kLoginUser), "");
}

TEST_F(ServerLoginTest, AccessButtonSwitchesToTheFileKindAndStoresNothing) {
    // The kinds used in these tests are 0 for a file database, 1 for a server by ODBC and 2 for
    // the web service. Starting from 1 makes the change to 0 visible.
    core::TietokantaTyyppi = 1;
    frmODBCLogin d;
    runModal(
        d, [&] { d.LoginDatabase(); },
        [&] {
            type(d, "kxdsn", "kalle", "pw", true);
            d.cmdConnectToAccess->click();
        });
    // The button counts as an accepted login even though the typed values are thrown away.
    EXPECT_TRUE(d.bAccepted);
    EXPECT_EQ(core::TietokantaTyyppi, 0);
    EXPECT_EQ(readLoginValue(kLoginUser), "");
    EXPECT_EQ(readLoginValue(kLoginDsn), "");
}

TEST_F(ServerLoginTest, EscapeCancels) {
    frmODBCLogin d;
    // Set beforehand so that the false below must come from cancelling and not from the initial
    // value.
    d.bAccepted = true;
    runModal(
        d, [&] { d.LoginDatabase(); }, [&] { kx::test::pressKey(&d, Qt::Key_Escape); });
    EXPECT_FALSE(d.bAccepted);
}

TEST_F(ServerLoginTest, ConnectInfoOfAFileDatabase) {
    const QString path = folder_.file("Kirja001.mdb");
    // Creates a real file and closes it at once, since the text is built from properties of the
    // database that the path names.
    db::Database::create(path).close();
    core::TietokantaTyyppi = 0;
    core::TietokantaPolku = path;
    const QString text = connectInfoText();
    // Checking the first and last property together with two between them covers the layout
    // without fixing values that may vary.
    EXPECT_TRUE(text.startsWith("Collating order = "));
    EXPECT_TRUE(text.contains("\nDatabase.Name = " + path + "\n"));
    EXPECT_TRUE(text.contains("\nTransactions = True\n"));
    EXPECT_TRUE(text.endsWith("Updatable = True\n"));
    frmODBCLogin d;
    d.ShowConnectInfo();
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.last().style, ui::style::Information);
    // The box must show exactly what connectInfoText returns, so the checks on that text hold for
    // the screen as well.
    EXPECT_EQ(prompts_.last().prompt, text);
}

TEST_F(ServerLoginTest, ConnectInfoOfTheWebKindHidesThePassword) {
    // No service is running here; the text has to be built from the globals alone.
    core::TietokantaTyyppi = 2;
    PhpOsoite = "palvelin.fi";
    PhpTiedosto = "kx/db.php";
    PhpKayttaja = "kalle";
    PhpSalasana = "Salainen";
    PhpTietokanta = "yritys";
    const QString text = connectInfoText();
    EXPECT_FALSE(text.contains("Salainen"));
    // The mask is three stars for a password of eight characters, so its length is not shown
    // either.
    EXPECT_TRUE(text.contains("uid=kalle&pwd=***&db=yritys"));
}

TEST_F(ServerLoginTest, DirectConnectionIsReleasedOnce) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)));
    // ODBC requires the version to be set on the environment before a connection handle can be
    // allocated from it.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)));
    // Not connected: the disconnect fails, and the handles are freed anyway.
    holdDirectOdbcConnection(env, dbc);
    // The program now holds both handles and frees them in SuljeOdbc, so the test must not free
    // them itself.
    EXPECT_TRUE(directOdbcConnectionHeld());
    SuljeOdbc();
    EXPECT_FALSE(directOdbcConnectionHeld());
    SuljeOdbc();  // nothing held: nothing done
    EXPECT_FALSE(directOdbcConnectionHeld());
}

// ---- the ODBC mode against the test MariaDB ---------------------------------

db::Database openServer(const QString& connectText, bool exclusive, bool readOnly) {
    // Passes the two flags on as options. A plain function is needed because the fixture registers
    // its address as the opener that AvaaTietokanta uses for server databases.
    db::OpenOptions options;
    options.exclusive = exclusive;
    options.readOnly = readOnly;
    return db::Database::openServer(connectText, options);
}

class OdbcLoginOnServer : public ServerLoginTest {
  protected:
    void SetUp() override {
        // Skipping leaves SetUp at once and the test body does not run, but TearDown still does.
        // That is why TearDown looks at scratch_ first.
        if (!kx::test::testServerConnectionText())
            GTEST_SKIP() << kx::test::testServerMissingReason().toStdString();
        ServerLoginTest::SetUp();
        scratch_ = std::make_unique<kx::test::ScratchDatabase>(QStringList{});
        scratch_->connection().execute("CREATE TABLE Asiakas (Numero INT PRIMARY KEY)");
        // The row with 7 is read back after the login, which proves that the connection reached
        // this scratch database and not another.
        scratch_->connection().execute("INSERT INTO Asiakas VALUES (7)");
        socket_ = qEnvironmentVariable("KX_TEST_MARIADB_SOCKET");
        user_ = qEnvironmentVariable("KX_TEST_MARIADB_USER");
        password_ = qEnvironmentVariable("KX_TEST_MARIADB_PASSWORD");
        // A data source of the user's own odbc.ini, in a file of this test.
        const QString ini = folder_.file("odbc.ini");
        // The file names driver, socket and database but no user or password, so these can come
        // only from the dialog. Giving both values to one arg call replaces them in one pass, so a
        // "%2" inside the socket path would stay as it is.
        kx::test::writeFileBytes(ini, QStringLiteral("[kxtest]\nDriver=MariaDB Unicode\nSocket=%1\n"
                                                     "Database=%2\nCHARSET=utf8mb4\n")
                                          .arg(socket_, scratch_->name())
                                          .toUtf8());
        // ODBCINI tells the driver manager which file holds the user's data sources; the old value
        // is kept so that it can be put back.
        oldOdbcIni_ = qgetenv("ODBCINI");
        qputenv("ODBCINI", ini.toUtf8());
        core::setServerDatabaseOpener(&openServer);
        core::TietokantaTyyppi = 1;
    }
    void TearDown() override {
        // Empty when SetUp skipped, and then there is neither an opener nor an environment value
        // to put back.
        if (!scratch_) return;
        core::setServerDatabaseOpener(nullptr);
        qputenv("ODBCINI", oldOdbcIni_);
        scratch_.reset();
        ServerLoginTest::TearDown();
    }

    // Logs in through the dialog, then opens the current database as the
    // program's routines do.
    bool logInAndOpen(const QString& address, const QString& password) {
        // Returns whether the database could be opened, and leaves it to the caller to decide if a
        // refusal was expected.
        frmODBCLogin d;
        runModal(
            d, [&] { d.LoginDatabase(); },
            [&] {
                type(d, address, user_, password, true);
                d.cmdOK->click();
            });
        // Holds even with a wrong password: in ODBC mode the dialog only stores the values and
        // builds the connection text. The server is first asked by AvaaTietokanta below.
        EXPECT_TRUE(d.bAccepted);
        db::Database handle;
        const bool opened = core::AvaaTietokanta(handle);
        if (opened) {
            db::Recordset rs = handle.openRecordset("SELECT Numero FROM Asiakas");
            EXPECT_FALSE(rs.eof());
            EXPECT_EQ(rs.value(0).toInt(), 7);
            EXPECT_TRUE(handle.isServer());
            handle.close();
        }
        return opened;
    }

    std::unique_ptr<kx::test::ScratchDatabase> scratch_;
    QString socket_, user_, password_;
    QByteArray oldOdbcIni_;
};

TEST_F(OdbcLoginOnServer, ConnectsThroughADataSourceName) {
    ASSERT_TRUE(logInAndOpen("kxtest", password_));
    EXPECT_EQ(core::OdbcDsn, "kxtest");
    EXPECT_TRUE(prompts_.shown().empty());
    // The box was ticked, so the password is in the store, but only in its protected form.
    EXPECT_FALSE(storeBytes().contains(password_.toUtf8()));
    // The information box masks the password.
    const QString info = connectInfoText();
    // Shows that the connection line is present, so the missing password means it was masked and
    // not that the whole line was left out.
    EXPECT_TRUE(info.contains("Connect = ODBC;"));
    EXPECT_FALSE(info.contains(password_));
}

TEST_F(OdbcLoginOnServer, ConnectsThroughATextWithoutADataSource) {
    // Driver, socket and database are all in the text, so no data source is looked up. The socket
    // path is put in braces to keep a special character in it from ending the attribute.
    const QString address =
        QStringLiteral("DRIVER={MariaDB Unicode};SOCKET=%1;DATABASE=%2;CHARSET=utf8mb4")
            .arg(db::odbcBracedValue(socket_), scratch_->name());
    ASSERT_TRUE(logInAndOpen(address, password_));
    EXPECT_TRUE(prompts_.shown().empty());
    // Stored unchanged, since this text has no password that would have to be taken out.
    EXPECT_EQ(readLoginValue(kLoginDsn), address);
}

TEST_F(OdbcLoginOnServer, WrongPasswordIsRefusedWithTheServersMessage) {
    // The ";" and "}" must pass through the quoting intact; otherwise the failure could be a badly
    // formed text and not the server's refusal.
    const QString wrong = QStringLiteral("Vaara;salasana}");
    // Queued before the login, because the message appears while the database is being opened.
    prompts_.answer(ui::answer::Ok);
    EXPECT_FALSE(logInAndOpen("kxtest", wrong));
    ASSERT_EQ(prompts_.shown().size(), 1u);
    const QString message = prompts_.last().prompt;
    // Looks for the server's own words, so the user learns the reason, while neither the typed nor
    // the right password may appear in the message.
    EXPECT_TRUE(message.contains("Access denied", Qt::CaseInsensitive)) << message.toStdString();
    EXPECT_FALSE(message.contains("Vaara"));
    EXPECT_FALSE(message.contains(password_));
}

// ---- the PHP mode against the stand-in of the service -------------------------

class PhpLoginTest : public ServerLoginTest {
  protected:
    void SetUp() override {
        if (!kx::test::testServerConnectionText())
            GTEST_SKIP() << kx::test::testServerMissingReason().toStdString();
        ServerLoginTest::SetUp();
        scratch_ = std::make_unique<kx::test::ScratchDatabase>(QStringList{});
        // The account's password holds "&", a space and "#", which would cut or split a query
        // string if sent as they are.
        stub_ = std::make_unique<kx::test::PhpServiceStub>(
            *kx::test::testServerConnectionText(scratch_->name()), "/kx/db.php",
            kx::test::PhpServiceStub::Account{"kalle", "p&w #1", "yritys"});
    }
    void TearDown() override {
        stub_.reset();
        scratch_.reset();
        ServerLoginTest::TearDown();
    }
    std::unique_ptr<kx::test::ScratchDatabase> scratch_;
    std::unique_ptr<kx::test::PhpServiceStub> stub_;
};

TEST_F(PhpLoginTest, LoginTestAgainstTheService) {
    frmODBCLogin d;
    d.PHPLoginDatabase();
    // Queued before exec, which blocks. The whole exchange, a refused try and then an accepted
    // one, takes place inside this one step.
    kx::test::whenShown(&d, [&] {
        // The prefix is typed on purpose: the checks below expect it gone from both the store and
        // the field.
        type(d, "http://" + stub_->hostAndPort(), "kalle", "wrong", true);
        d.txtphpFile->setText("/kx/db.php");
        d.txtMySQLDb->setText("yritys");
        // In this mode OK asks the service before the dialog closes, so a wrong password is
        // noticed here and not when the database is opened.
        d.cmdOK->click();
        // Refused: the message, the dialog stays open, the values are stored.
        EXPECT_TRUE(d.isVisible());
        ASSERT_FALSE(prompts_.shown().empty());
        EXPECT_EQ(prompts_.last().prompt, "Kirjautuminen epäonnistui.");
        // The values are stored in spite of the refusal, so the user does not have to type them
        // again.
        EXPECT_EQ(readLoginValue(kLoginPhpUrl), stub_->hostAndPort());
        EXPECT_EQ(readLoginValue(kLoginPhpFile), "/kx/db.php");
        EXPECT_EQ(readLoginValue(kLoginMySqlDb), "yritys");
        EXPECT_EQ(d.txtURL->text(), stub_->hostAndPort());
        // Only the password is corrected; address, file and database keep their values from the
        // first try.
        d.txtPassword->setText("p&w #1");
        // Each click sends one request, so the service has seen two by the end. This one is
        // accepted and closes the dialog.
        d.cmdOK->click();
    });
    d.exec();
    EXPECT_TRUE(d.bAccepted);
    EXPECT_EQ(PhpOsoite, stub_->hostAndPort());
    EXPECT_EQ(PhpSalasana, "p&w #1");
    // Inside the value "&" becomes %26, the space %20 and "#" %23. A bare "&" would begin a new
    // parameter, and "#" would end the query.
    EXPECT_EQ(PhpKysely, "?uid=kalle&pwd=p%26w%20%231&db=yritys");
    // The login test sent the empty statement, by https.
    EXPECT_EQ(stub_->statements(), QStringList({"", ""}));
    // Both the refused and the accepted try had the box ticked, and neither may leave the right
    // password readable in the file.
    EXPECT_FALSE(storeBytes().contains("p&w"));
    for (const auto& shown : prompts_.shown()) EXPECT_FALSE(shown.prompt.contains("p&w #1"));
}

}  // namespace
