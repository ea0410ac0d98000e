#pragma once

// The mail settings: the company's sender choices in its own
// "email_settings" file in the working folder, the installation's server
// settings in "email_settings.txt" of the program folder, the user's sending
// option and SMTP password in the per-user settings store, and the relay of
// the deployment. The password is never kept in a file: it lives in the
// settings store in protected form only.

#include <QString>

namespace kx::dispatch {

// The sending options of the settings tab.
inline constexpr int kOptionOwnServer = 0;
inline constexpr int kOptionMailProgram = 1;
inline constexpr int kOptionRelay = 2;

struct MailSettings {
    // The company's file.
    QString from;
    int copyToSender = 0;
    int saveMessageText = 0;
    // The installation's file (the password: the user's store).
    int option = kOptionRelay;
    QString server;
    QString port = QStringLiteral("465");
    int ssl = 1;
    int auth = 1;
    QString user;
    QString password;
};

// The vendor's relay mail server, set by the deployment in section "[Relay]"
// of the program's INI file; the program has no built-in values. Its login is
// used by the send when the server is the relay, and is never shown, copied
// into the window's fields or written anywhere.
struct RelaySettings {
    QString server;    // RelayServer
    QString user;      // RelayUser
    QString password;  // RelayPassword
    QString sender;    // RelaySender: the fixed no-reply sender address
    bool configured() const { return !server.isEmpty() && !sender.isEmpty(); }
};
RelaySettings relaySettings();

// The leading number of the text, rounded, kept within min..max; 0 when the
// text has none, then the bounds.
int ToInt(const QString& text, int min, int max);

// The stored form of an earlier version's password: three digits per
// character, each the character's code plus the code of the key's first
// character. Read only to move an old password into the protected store.
QString PwdCreate(const QString& password, const QString& key);
QString PwdRead(const QString& stored, const QString& key);
// The key character both use.
QString passwordKey();

QString companyMailSettingsFile();  // YhtionTiedosto("email_settings.txt") in the working folder
QString programMailSettingsFile();  // the program folder + "email_settings.txt"

// Reads From, CopyToSender and SaveMessageText (missing file: defaults).
void readCompanyMailSettings(MailSettings& settings);
// Reads the option, server, port, SSL, login and user of the program file,
// and the user's password from the settings store. A password left in the
// file by an earlier version is moved into the store once and its line
// emptied.
void readProgramMailSettings(MailSettings& settings);

void writeCompanyMailSettings(const MailSettings& settings);
// Writes Server, ServerURL, Port, Ssl, Auth and User to the program file and
// the password to the user's store, protected; the option also to the
// per-user "SendMail"/"USEvbSendMail".
void writeProgramMailSettings(const MailSettings& settings);

// The user's SMTP password from the settings store; empty when none is kept
// or it cannot be read (protected for another user, damaged).
QString readMailPassword();
void storeMailPassword(const QString& password);

// The per-user sending option ("USEvbSendMail"), as stored.
QString readSendMailOption();
void writeSendMailOption(const QString& option);

// What selecting an option sets: the relay options take port 465, login and
// SSL and the relay's server; the own server drops the relay's server (and a
// user name equal to the relay's login, with its password).
void applyOptionPresets(MailSettings& settings, int option, const RelaySettings& relay);

}  // namespace kx::dispatch
