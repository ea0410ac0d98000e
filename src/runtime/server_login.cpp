#include "runtime/server_login.h"

#include "core/context.h"
#include "core/database.h"
#include "core/ini_settings.h"
#include "core/main_window_link.h"
#include "platform/db/database.h"
#include "platform/db/jet_mariadb_session.h"
#include "platform/db/odbc_connect.h"
#include "platform/error.h"
#include "platform/secrets/secrets.h"
#include "platform/ui/prompt.h"
#include "runtime/web_database.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVariant>

#include <sql.h>
#include <sqlext.h>

namespace kx::runtime {

namespace db = platform::db;
namespace ui = platform::ui;
namespace secrets = platform::secrets;

namespace {

const QString kHttp = QStringLiteral("http://");

QString title() { return QString::fromUtf8(kLoginTitle); }

QString applicationKey() {
    QString app = QCoreApplication::applicationName();
    if (app.isEmpty()) app = QFileInfo(QCoreApplication::applicationFilePath()).baseName();
    if (app.isEmpty()) app = QStringLiteral("kx4700");
    return app;
}

// A connection text without a data source name is given by its attributes.
bool isAttributeText(const QString& address) { return address.contains(u'='); }

}  // namespace

QString loginSettingsKey() {
    QString key = QStringLiteral("Software\\KX4700\\") + applicationKey();
    const core::MainWindowLink* window = core::mainWindowLink();
    const QString section = window ? window->tag().trimmed() : QString();
    if (!section.isEmpty()) key += u'\\' + section;
    return key;
}

QString readLoginValue(const char* name) {
    QVariant value;
    core::ReadSetting(QStringLiteral("HKCU"), loginSettingsKey(), QString::fromLatin1(name),
                      QStringLiteral("S"), QString(), value);
    return value.toString();
}

void writeLoginValue(const char* name, const QString& value) {
    const int status = core::WriteSetting(QStringLiteral("HKCU"), loginSettingsKey(),
                                          QString::fromLatin1(name), QStringLiteral("S"), value);
    if (status != core::SettingDone)
        throw platform::Error(
            platform::errc::PermissionDenied,
            platform::englishTexts()
                ? QStringLiteral("The login settings cannot be saved (%1).").arg(status)
                : QStringLiteral("Kirjautumisen asetuksia ei voi tallentaa (%1).").arg(status));
}

QString readRememberedPassword() {
    const QString stored = readLoginValue(kLoginPassword);
    if (stored.isEmpty()) return {};
    if (secrets::isProtected(stored)) {
        try {
            return secrets::unprotect(stored);
        } catch (const platform::Error&) {
            // Protected for another user or damaged: the user types it again.
            return {};
        }
    }
    // A plain password left by an earlier version: used this once and kept
    // only in protected form from now on.
    try {
        writeLoginValue(kLoginPassword, secrets::protect(stored));
    } catch (const platform::Error&) {
        // It cannot be protected now; it must not stay in clear either.
        try {
            writeLoginValue(kLoginPassword, QString());
        } catch (const platform::Error&) {
        }
    }
    return stored;
}

StoredLogin readStoredLogin() {
    StoredLogin s;
    s.dsn = readLoginValue(kLoginDsn);
    s.user = readLoginValue(kLoginUser);
    s.password = readRememberedPassword();
    s.remembered = !s.password.isEmpty();
    s.phpUrl = readLoginValue(kLoginPhpUrl);
    s.phpFile = readLoginValue(kLoginPhpFile);
    s.mySqlDb = readLoginValue(kLoginMySqlDb);
    return s;
}

QString serverConnectText(const QString& address, const QString& user, const QString& password) {
    db::OdbcLogin login;
    if (isAttributeText(address))
        login.attributes = address;
    else
        login.dsn = address;
    login.user = user;
    login.password = password;
    return QStringLiteral("ODBC;") + db::buildOdbcConnectionText(login);
}

namespace {

// A password typed into a DSN-less connection text instead of the password
// box is taken from there, so that it is neither stored in clear under "DSN"
// nor shown wherever the data source is shown.
void movePasswordOutOfAttributes(LoginEntry& entry) {
    if (!isAttributeText(entry.address)) return;
    QList<db::OdbcAttribute> kept;
    bool had = false;
    for (const db::OdbcAttribute& a : db::parseOdbcConnectionText(entry.address)) {
        if (db::isOdbcPasswordKey(a.key)) {
            if (entry.password.isEmpty()) entry.password = a.value;
            had = true;
        } else {
            kept << a;
        }
    }
    if (had) entry.address = db::joinOdbcAttributes(kept);
}

}  // namespace

LoginOutcome acceptLogin(LoginEntry& entry) {
    entry.address.remove(kHttp);
    if (entry.address.toLower().startsWith(QStringLiteral("http")))
        ui::MsgBox(QStringLiteral("Poista osoitteesta etuliite 'http://'."), ui::style::Exclamation,
                   title());

    // Everything that can refuse the input comes before anything is stored.
    QString connectText;
    QString protectedPassword;
    try {
        if (entry.mode == LoginMode::Odbc) {
            movePasswordOutOfAttributes(entry);
            connectText = serverConnectText(entry.address, entry.user, entry.password);
        }
        if (entry.remember && !entry.password.isEmpty())
            protectedPassword = secrets::protect(entry.password);
    } catch (const platform::Error& e) {
        ui::MsgBox(e.text(), ui::style::Exclamation, title());
        return LoginOutcome::StayOpen;
    }

    try {
        writeLoginValue(kLoginUser, entry.user);
        writeLoginValue(kLoginPassword, protectedPassword);
    } catch (const platform::Error& e) {
        ui::MsgBox(e.text(), ui::style::Exclamation, title());
        return LoginOutcome::StayOpen;
    }
    core::TietokantaPolku.clear();

    if (entry.mode == LoginMode::Odbc) {
        core::OdbcDsn = entry.address;
        core::YhteysMerkkijono = connectText;
        try {
            writeLoginValue(kLoginDsn, core::OdbcDsn);
        } catch (const platform::Error& e) {
            ui::MsgBox(e.text(), ui::style::Exclamation, title());
            return LoginOutcome::StayOpen;
        }
    } else if (entry.mode == LoginMode::Php) {
        PhpOsoite = entry.address;
        PhpTiedosto = entry.phpFile;
        PhpTietokanta = entry.database;
        PhpKayttaja = entry.user;
        PhpSalasana = entry.password;
        try {
            writeLoginValue(kLoginPhpUrl, PhpOsoite);
            writeLoginValue(kLoginPhpFile, PhpTiedosto);
            writeLoginValue(kLoginMySqlDb, PhpTietokanta);
        } catch (const platform::Error& e) {
            ui::MsgBox(e.text(), ui::style::Exclamation, title());
            return LoginOutcome::StayOpen;
        }
        PhpKysely = phpKysely();
        if (!testWebServiceLogin()) {
            ui::MsgBox(QStringLiteral("Kirjautuminen epäonnistui."), ui::style::Exclamation,
                       title());
            return LoginOutcome::StayOpen;
        }
    }
    return LoginOutcome::Accepted;
}

namespace {

QString yesNo(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// The connect string of the server kind without its password.
QString maskedConnect(const QString& connect) {
    static const QString prefix = QStringLiteral("ODBC;");
    if (connect.startsWith(prefix, Qt::CaseInsensitive))
        return connect.left(prefix.size()) + db::maskOdbcPassword(connect.mid(prefix.size()));
    return db::maskOdbcPassword(connect);
}

}  // namespace

QString connectInfoText() {
    if (core::TietokantaTyyppi == 2) {
        // No database object on this side: what the requests go to instead.
        return QStringLiteral("Connect = ") + PhpOsoite + u'/' + PhpTiedosto +
               QStringLiteral("?uid=") + PhpKayttaja + QStringLiteral("&pwd=***&db=") +
               PhpTietokanta + u'\n' + QStringLiteral("Database.Name = ") + PhpTietokanta + u'\n';
    }
    db::Database handle;
    core::AvaaTietokanta(handle);
    if (!handle.isOpen()) return {};
    const bool server = core::TietokantaTyyppi == 1;
    QString text;
    text += QStringLiteral("Collating order = ") +
            (server ? QString::fromLatin1(db::kMariadbTextCollation) : QStringLiteral("JETTEXT")) +
            u'\n';
    text += QStringLiteral("Connect = ") + maskedConnect(core::YhteysMerkkijono) + u'\n';
    text += QStringLiteral("Database.Name = ") +
            (server ? db::maskOdbcPassword(handle.name()) : handle.name()) + u'\n';
    // The data layer sets no time-out on a statement (0, as DAO writes "none");
    // a row locked by another user gives up after the server's lock wait.
    text += QStringLiteral("QueryTimeout = 0\n");
    text +=
        QStringLiteral("RecordsAffected = ") + QString::number(handle.recordsAffected()) + u'\n';
    text += QStringLiteral("Transactions = ") + yesNo(true) + u'\n';
    text += QStringLiteral("Updatable = ") + yesNo(!handle.isReadOnly()) + u'\n';
    handle.close();
    return text;
}

// ---- the directly held ODBC connection ----------------------------------------

namespace {

struct DirectConnection {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
};
DirectConnection g_direct;

}  // namespace

void SuljeOdbc() {
    if (g_direct.dbc == SQL_NULL_HDBC) return;
    // Each step is tried whatever the one before it gave.
    SQLDisconnect(g_direct.dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, g_direct.dbc);
    if (g_direct.env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, g_direct.env);
    g_direct = {};
}

void holdDirectOdbcConnection(void* environment, void* connection) {
    SuljeOdbc();
    g_direct.env = static_cast<SQLHENV>(environment);
    g_direct.dbc = static_cast<SQLHDBC>(connection);
}

bool directOdbcConnectionHeld() { return g_direct.dbc != SQL_NULL_HDBC; }

}  // namespace kx::runtime
