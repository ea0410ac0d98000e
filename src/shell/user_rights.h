#pragma once

// Per-user database rights of the hosted remote service. The main user keeps
// "usersdatabases.txt" in the working folder: section "Databases", one line
// per user name in lower case, the value a free text that names the company
// databases open to that user. Only a customer user of the service
// (EtaPalvelu and PalveluKayttaja both set) is limited by it.

#include <QString>
#include <QStringList>

namespace kx::shell {

inline constexpr char kUserDatabasesFile[] = "usersdatabases.txt";

// True when the running user is limited by the rights file.
bool rightsApply();

// The user's line of the rights file; empty when the file or the line is
// missing (a missing line opens nothing).
QString userAccessText(const QString& userName);

// Is the database open to a user with this access text (compared in lower
// case)? A bookkeeping database ("KP012024.mdb") is named by its first four
// characters, prefix and company number, so one entry opens every period of
// the company; any other database by its name without the extension
// ("Laskut002").
bool databaseOpenToUser(const QString& fileName, const QString& accessText);

// The entry that names the database in an access text, as
// databaseOpenToUser reads it: the first four characters of a bookkeeping
// database, the name without the extension of any other.
QString databaseAccessKey(const QString& fileName);

// The access text that opens exactly these databases to a user: their
// entries, each once, joined by ";".
QString accessTextFor(const QStringList& fileNames);

// The user names that have a line in the rights file, in the file's order.
QStringList rightsUsers();

// Writes the user's line (the name in lower case) into the rights file in
// the working folder; the file is made when missing. Throws the program's
// error when it cannot be written.
void setUserAccessText(const QString& userName, const QString& accessText);

// The databases of the list that the user may open, in the list's order.
QStringList databasesOpenToUser(const QStringList& fileNames, const QString& userName);

// The names of the groups the user belongs to (the remote-service launcher
// shows a program to its groups' members).
QStringList userGroups(const QString& userName);

}  // namespace kx::shell
