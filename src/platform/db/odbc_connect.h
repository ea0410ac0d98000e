#pragma once

// ODBC connection texts of the server database kind. A text is a list of
// KEY=value attributes separated by ";"; a value in braces may hold ";",
// "=" and "{", with a "}" written twice. Every value that a user typed (a
// data source name, a database, a user name, a password) goes in braces
// here, so that nothing typed can end its attribute and add or change
// another one ("x;DATABASE=other" stays one user name).
//
// Passwords never reach messages or logs: every text of ours that shows a
// connection text shows it through maskOdbcPassword, and texts written by
// the driver pass through scrubOdbcSecrets.

#include <QList>
#include <QString>

namespace kx::platform::db {

struct OdbcAttribute {
    QString key;    // as written, without surrounding blanks
    QString value;  // without braces, "}}" read as "}"
};

// The value as a connection text holds it: "{" value "}" with every "}"
// doubled. Error 3151 for a value that no connection text can hold (a NUL
// character).
QString odbcBracedValue(const QString& value);

// The attributes of a connection text in their order. Error 3151 for a text
// that is not one: an attribute without "=", an empty key, a brace left open
// or text after a closing brace. The message says where, never the values.
QList<OdbcAttribute> parseOdbcConnectionText(const QString& text);
// The text of attributes, every value braced.
QString joinOdbcAttributes(const QList<OdbcAttribute>& attributes);
// The value of the first attribute with one of the keys (ignoring case), or
// a null QString when there is none.
QString odbcAttribute(const QList<OdbcAttribute>& attributes, const QStringList& keys);

// Whether key names the password (PWD, PASSWORD), the user (UID, USER), the
// database (DATABASE, DB) or the data source (DSN), ignoring case.
bool isOdbcPasswordKey(const QString& key);
bool isOdbcUserKey(const QString& key);
bool isOdbcDatabaseKey(const QString& key);

// What the login gives for a server connection.
struct OdbcLogin {
    QString dsn;  // a data source name of odbc.ini
    // Attributes of a connection without a data source name, given as a whole
    // ("DRIVER={MariaDB Unicode};SERVER=db.example.fi"); it is read as a
    // connection text, and its own DSN, user, password and database give way
    // to the values below where those are given.
    QString attributes;
    QString database;  // empty: the data source's own
    QString user;      // empty: the data source's own
    QString password;  // written whenever a user is given, empty or not
};

// DSN, the other attributes, DATABASE, UID and PWD in this order, each typed
// value braced. Error 3151 when the attributes are not a connection text or
// a value cannot be written.
QString buildOdbcConnectionText(const OdbcLogin& login);

// The text with the value of every password attribute replaced by "***",
// for showing and logging. A text that cannot be read is cut at its first
// password key instead.
QString maskOdbcPassword(const QString& text);
// Any text (a driver's message, a log line) with whatever follows "PWD=" or
// "PASSWORD=" up to the end of its attribute replaced by "***".
QString scrubOdbcSecrets(const QString& text);

}  // namespace kx::platform::db
