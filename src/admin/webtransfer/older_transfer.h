#pragma once

// The older transfer of the invoicing databases: its list of databases (the
// first seven columns of the transfer grid), the list file, the settings
// file in the working folder, the scan of the working folder and the run
// that sends each chosen database's script itself, Base64-encoded in a form
// field, and checks whether the service has loaded it.

#include "admin/webtransfer/service_client.h"
#include "admin/webtransfer/transfer_grid.h"
#include "runtime/http_encodings.h"

#include <array>
#include <functional>

namespace kx::admin::webtransfer::older {

// Columns of the older list: 1 chosen, 2 sent, 3 done, 4 the time of the
// latest attempt, 5 the company name, 6 the database file, 7 the state.
inline constexpr int kColumns = 7;

// "konversio_tietokannat.csv" in the working folder. It is written as UTF-8
// with a header line; a list the newer window left there (no header, its
// own code page, ten columns) reads back too, its first seven columns.
QString listFilePath(const QString& workFolder);
QString listText(const Grid& grid);
Grid readList(const QString& path);
// Writes the list whole or not at all; false when it could not be written.
bool writeList(const QString& path, const Grid& grid);

// "kx_konversio_" + the user (made file-safe) + ".fld" in the working folder.
QString settingsPath(const QString& workFolder, const QString& user);

// The database files of the kind in the folder: "KP*.mdb" for "KIRJA",
// the kind's code + "*.mdb" for the others; copies never.
bool acceptedName(const QString& kind, const QString& file);
// Each accepted database with a company row: its name into column 5 and the
// file into column 6 of its row (found by file name, or a new row). Rows
// are never removed; a database that cannot be read is passed over.
void scanDatabases(Grid& grid, const QString& folder, const QString& kind);
// Every row not yet sent is chosen for the next run.
void markUnsent(Grid& grid);

// The services the run calls for each database; the program's by default.
struct Services {
    std::function<bool(const QString& path)> updateStructure;  // PaivitaTietokanta
    std::function<bool(const QString& path)> writeScript;      // MuodostaSqlSkripti
};
Services programServices();

// The window as the run sees it.
struct Window {
    Grid grid;
    QString workFolder;  // with its final "/"
    QString settingsFile;
    QString email;      // Text0(1)
    QString password;   // Text0(2)
    QString companyId;  // txtCompanyID
    bool savePassword = false;
    QString cancelTag;  // "1" after "Keskeytä"

    std::function<void(const QString&)> log;  // TextToLog
    std::function<void()> progress;           // ShowProgress
    std::function<void(int)> progressTo;      // -1 the minimum, 1 the maximum
    std::function<void(bool)> lock;           // ForminLukitus
    std::function<void()> showLog;            // the log's tab to the front
    std::function<void()> yield;              // repaint and pending events
};

// The eight name/value slots of one run's requests: each request writes its
// own slots and leaves the others as the run's earlier requests left them.
class RequestSlots {
  public:
    RequestSlots();
    void set(int slot, const QString& name, const runtime::FormValue& value);
    QString body() const;  // BuildQuery of the eight, empty names left out

    // The three requests' slots.
    void accountCheck(const QString& email, const QString& password);
    void upload(const QString& email, const QString& password, bool newAccount,
                const QString& companyId, const QString& databaseName, const QString& script);
    void completionCheck(const QString& email, const QString& companyId,
                         const QString& databaseName);

  private:
    std::array<QString, 8> names_;
    QList<runtime::FormValue> values_;
};

// The script as the upload sends it: trimmed of blanks and control
// characters at both ends, Base64-encoded with "+" made "-" and "/" "_".
QString encodedScript(const QByteArray& script, const std::function<void()>& progress = {});

// One run: "Lähetä" sends the chosen databases and checks them; "Tarkista"
// only checks the sent ones.
void Laheta(Window& w, const QString& button, const Services& services);

}  // namespace kx::admin::webtransfer::older
