#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace kx::shell {

// One program of the launcher: its kind and its folder.
struct LauncherProgram {
    QString kindCode;
    QString folder;  // ends with "/"
    QString caption;
};

// The programs a launcher in this folder offers: the folders beside it
// (in its parent folder) whose names name a program kind, in name order. In
// remote-service mode only the folders named like one of the user's groups
// (letter case aside).
QList<LauncherProgram> launcherPrograms(const QString& launcherFolder, bool remoteService,
                                        const QStringList& groups);

// Does the program start as the launcher: no command line, and the current
// folder is a folder named "exe"?
bool startsAsLauncher(const QStringList& arguments, const QString& currentFolder);

// The client-drive root of remote-desktop drive redirection: the folder that
// the environment variable KX4700_CLIENT_DRIVES names, else the
// "thinclient_drives" folder of the user's home folder. Ends with "/".
QString defaultClientDriveRoot();

// The first window of the program. Loading it sets the client-drive root
// and, when the marker file "kx4700.cnf" is in the current folder (and not
// empty), remote-service mode. As a launcher it shows one button per
// program; a button brings the program's running instance forward, or
// starts it in its folder.
class appMenu : public QWidget {
    Q_OBJECT
  public:
    explicit appMenu(QWidget* parent = nullptr);

    // Fills the buttons; False when there is nothing to offer (the message
    // was shown and the program ends).
    bool fill(const QString& launcherFolder);
    QList<QPushButton*> buttons() const { return buttons_; }
    const QList<LauncherProgram>& programs() const { return programs_; }

    // Runs one program: activation, or a new process. False when neither
    // worked.
    static bool startProgram(const LauncherProgram& program);

  private:
    QVBoxLayout* layout_ = nullptr;
    QList<QPushButton*> buttons_;
    QList<LauncherProgram> programs_;
};

// main(): the launcher decides, then the main window's start-up runs.
// Returns the process's exit code.
int runProgram(int argc, char** argv);

}  // namespace kx::shell
