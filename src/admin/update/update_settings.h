#pragma once

// Where the program's updates come from. None of these has a value in the
// code: the deployment sets them in the per-user settings (section
// "Paivitys"), tests set their own.

#include <QString>

namespace kx::admin::update {

struct UpdateSettings {
    QString host;           // the update host's name ("Palvelin")
    int port = 0;           // its HTTPS port; 0 the default one ("Portti")
    QString packagePath;    // the folder of the packages on the host ("Pakettipolku")
    QString publicKeyFile;  // the deployment's Ed25519 public key, PEM ("Avaintiedosto")
};

// The settings as stored; loaded again by every call.
UpdateSettings storedUpdateSettings();
// The settings in use: the stored ones unless a test put its own in place.
UpdateSettings updateSettings();
void setUpdateSettings(const UpdateSettings& settings);
void resetUpdateSettings();

// The address of the host, "https://host[:port]".
QString updateHostAddress(const UpdateSettings& settings);
// The package of a version and its detached signature, as paths on the host.
QString packageFileName(const QString& version);
QString packagePathOnHost(const UpdateSettings& settings, const QString& version);

}  // namespace kx::admin::update
