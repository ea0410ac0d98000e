#pragma once

// One running program per program kind, working folder and user: a second
// start of a kind that already runs in the same working folder brings the
// running program's main window to the front instead of opening the same
// databases twice; the same kind in another working folder starts as a
// program of its own. The running program listens on a local socket named
// after the user, the kind and the working folder.

#include <QObject>
#include <QString>

class QLocalServer;

namespace kx::shell {

// The socket name of a kind's running program in the working folder (a
// hash of the folder's canonical path and of the folder itself, so that any
// spelling of one folder gives one name, and a folder removed and made again
// under the same path another), as a path in the user's runtime or
// temporary folder that fits a local socket's length.
QString instanceServerName(const QString& kindCode, const QString& workingFolder);
// Tests keep their instances apart from a program the same user runs.
void setInstanceScope(const QString& scope);

// Asks the running program of the kind in the working folder to come to the
// front. True when one answered; False when none runs (or it did not answer
// in time). The program's own socket never counts, nor a socket another user
// listens on, whatever the mode of the folder the socket lies in.
bool activateRunningInstance(const QString& kindCode, const QString& workingFolder,
                             int timeoutMs = 1000);

// The listening side, owned by the main window.
class InstanceServer : public QObject {
    Q_OBJECT
  public:
    // thisProgram: the server of this program's own main window, which its
    // own start must never take for another running program.
    explicit InstanceServer(QObject* parent = nullptr, bool thisProgram = false);
    ~InstanceServer() override;
    // Starts listening for the kind in the working folder; a socket left by
    // a program that ended without closing it is taken over. False when it
    // cannot listen.
    bool listen(const QString& kindCode, const QString& workingFolder);
    void close();
    bool isListening() const;

  signals:
    // Another start of the kind asked this program to come to the front.
    void activationRequested();

  private:
    QLocalServer* server_ = nullptr;
    bool thisProgram_ = false;
    // The working folder held open while listening, so that a folder made
    // again under its path never gets its identity, and with it its name.
    int folder_ = -1;
};

}  // namespace kx::shell
