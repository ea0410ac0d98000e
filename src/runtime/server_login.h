#pragma once

// What the database login dialog does with what the user typed: the values
// it remembers per user in the settings store, the connection it leaves in
// the process-wide values for the server kind (YhteysMerkkijono, OdbcDsn)
// and the web-service kind (PhpOsoite ... PhpKysely), and the connection
// information box. The dialog (frm_odbc_login.h) only gathers and shows.
//
// A remembered password is stored only in protected form (encrypted for the
// current user); a plain one left by an earlier version is read once and
// stored protected at once. Passwords never go into a message or into a
// text shown to the user.

#include <QString>

namespace kx::runtime {

// The names of the values in the settings store, matched in any letter case.
inline constexpr char kLoginDsn[] = "DSN";
inline constexpr char kLoginUser[] = "UID";
inline constexpr char kLoginPassword[] = "PWD";
inline constexpr char kLoginPhpUrl[] = "PHPURL";
inline constexpr char kLoginPhpFile[] = "PHPFile";
inline constexpr char kLoginMySqlDb[] = "MySQLDb";

inline constexpr char kLoginTitle[] = "Kirjautuminen tietokantaan";

// The key of the login values in the settings store (root "HKCU"): the
// program's key, the executable's name and the settings section of the
// program kind (the main window's tag).
QString loginSettingsKey();

// One value of the login from the settings store; the empty text when there
// is none.
QString readLoginValue(const char* name);
void writeLoginValue(const char* name, const QString& value);

// The remembered password, the empty text when none is remembered. A plain
// value is accepted and replaced by its protected form in the store; a
// protected value that cannot be read (another user's, a damaged one) counts
// as none.
QString readRememberedPassword();

// What the dialog shows when it fills itself.
struct StoredLogin {
    QString dsn;
    QString user;
    QString password;
    bool remembered = false;  // a password was found
    QString phpUrl;
    QString phpFile;
    QString mySqlDb;
};
StoredLogin readStoredLogin();

enum class LoginMode { None, Odbc, Php };

// What the user typed when pressing OK. address is the data source (a DSN,
// or a connection text without one: "DRIVER={MariaDB Unicode};SOCKET=...")
// in ODBC mode, the web server's address in PHP mode; the OK work cleans it
// in place.
struct LoginEntry {
    LoginMode mode = LoginMode::None;
    QString address;
    QString phpFile;
    QString database;
    QString user;
    QString password;
    bool remember = false;
};

// The connection text of the server kind, "ODBC;" and the attributes with
// every typed value braced: a DSN-less address is taken as attributes,
// anything else as a data source name. Error 3151 when the address is not a
// connection text.
QString serverConnectText(const QString& address, const QString& user, const QString& password);

enum class LoginOutcome {
    Accepted,  // values stored and set; the dialog hides
    StayOpen,  // the dialog stays for another try (the reason has been shown)
};

// The OK button's work: takes "http://" out of the address (warning when it
// still begins with "http"), stores the user and the password (protected, or
// empty when not remembered), empties TietokantaPolku, and for the ODBC mode
// sets OdbcDsn and YhteysMerkkijono and stores "DSN"; for the PHP mode sets
// the Php values, stores "PHPURL", "PHPFile" and "MySQLDb" and tries the
// service, staying open with "Kirjautuminen epäonnistui." when it does not
// answer "connect ok". The server kind's connection is tried by the first
// database open. Input that cannot make a connection text is refused with
// its message before anything is stored.
LoginOutcome acceptLogin(LoginEntry& entry);

// The text of the connection information box: one line per property of the
// current database, each ended by a line feed, the password masked. The
// empty text when no database could be opened (the opening has reported
// why). For the web-service kind, the service's address, database and user.
QString connectInfoText();

// Releases the directly held ODBC connection of the program, if any, at
// shut-down: disconnects it, frees it and its environment (each failure
// ignored) and marks none held. The server connections of the data layer are
// not such: they end with their last handle, so SuljeOdbc leaves them alone.
void SuljeOdbc();

// Hands an ODBC connection made directly through the ODBC interface (an
// environment and a connection handle, SQLHENV and SQLHDBC) to SuljeOdbc,
// which releases it at shut-down. A connection held before is released
// first.
void holdDirectOdbcConnection(void* environment, void* connection);
bool directOdbcConnectionHeld();

}  // namespace kx::runtime
