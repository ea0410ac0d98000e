#pragma once

// The transfer settings file of one user for the whole installation:
// "kx_konversio_" + user name + ".fld" in the installation root (the folder
// above the working folder; the working folder itself when that is the root
// of the file system), a settings text with "Käyttäjätunnus", "Salasana"
// (protected for the user), "TestOption" and "CompanyId", readable by its
// owner only.

#include <QString>

namespace kx::admin::webtransfer {

// The user name as it goes into a file name: every character outside
// letters, digits, ".", "_" and "-" made "_".
QString fileSafeUserName(const QString& user);
// The folder of the settings files, with its final "/".
QString settingsFolder(const QString& workFolder);
QString settingsFilePath(const QString& workFolder, const QString& user);

// Settings files of the old place (the working folder) moved up: a file
// with a company identifier is copied when the root has none of that name;
// every one is then deleted. Nothing when the working folder is the root.
void moveOldPlaceFiles(const QString& workFolder);
// When the user's own file is missing: whether another user's file holds a
// company identifier (only that user may go on with the transfer).
bool anotherUserStarted(const QString& workFolder, const QString& user);

struct TransferSettings {
    QString email;
    QString password;  // plain; stored protected
    QString testOption;
    QString companyId;
};
// A plain older "Salasana" is read as it stands; an unreadable protected
// one reads empty.
TransferSettings readTransferSettings(const QString& path);
// Writes the keys in the order of a new file; the password protected (empty
// when not kept), "TestOption" only when given.
void writeTransferSettings(const QString& path, const QString& email, const QString& password,
                           const QString* testOption, const QString& companyId);
void writeSetting(const QString& path, const QString& key, const QString& value);
// "Salasana": the password protected for the user, or empty.
void writePasswordSetting(const QString& path, const QString& password);

}  // namespace kx::admin::webtransfer
