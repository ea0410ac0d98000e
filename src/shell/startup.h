#pragma once

// The start-up of the main window, as a sequence of named steps in a fixed
// order. Each step is a member that can be run on its own (the tests run
// them against temporary working folders). A step that fails goes to the
// central error handler: retry runs it again, continue goes on with the next
// step, leaving abandons the start-up, which ends the program after a
// message naming what the start-up had settled. A step may also end the
// program on purpose (a refused working folder, a cancelled login, another
// running instance); then no further message follows.

#include "shell/command_line.h"
#include "shell/menu_text.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;

namespace kx::shell {

class MDIForm1;

// The error number of a start-up that cannot set up the program's files (a
// working folder or starter database that cannot be made).
inline constexpr int ErrStartup = 31002;

// The Finnish edition needs the date "31.12.2003" to read as a date and
// 125.25 to be written "125,25" in the user's locale.
bool regionalSettingsFit(const QLocale& locale);

class Startup {
  public:
    struct Step {
        QString name;
        void (Startup::*run)();
    };

    // arguments: the command line without the program's name. startFolder:
    // the current folder when the program started (empty: the current one).
    Startup(MDIForm1* window, const QStringList& arguments, const QString& startFolder = {});

    // Every step in its order.
    static const QList<Step>& steps();
    // Runs every step; True when the main window is up, False when the
    // program is to end.
    bool run();
    // Runs one step under the error handler; False when the start-up ends.
    bool runStep(const Step& step);

    // The steps.
    void readUserName();
    void readCommandLine();
    void refuseNetworkWorkingFolder();
    void createStarterDatabase();
    void readSwitchFiles();
    void setWindowFiles();
    void showVersion();
    void readMenuText();
    void bringRunningInstanceForward();
    void removeLeftovers();
    void readApplicationSettings();
    void chooseDatabaseKind();
    void openCompanyDatabase();
    void buildMenuBar();
    void checkDatabaseStructure();
    void restorePlacement();
    void checkRegionalSettings();
    void logIn();
    void fillCompanyMenu();
    void showMainWindow();
    void loadPayrollCodeTables();

    // What the steps settled.
    const CommandLine& commandLine() const { return commandLine_; }
    const MenuModel& menuModel() const { return menu_; }
    int builtInMenu() const { return builtInMenu_; }  // -1: a menu file
    bool ended() const { return ended_; }
    bool abandoned() const { return abandoned_; }
    QString abandonedStep() const { return abandonedStep_; }

    // The message of an abandoned start-up (shown by run()).
    QString abandonMessage() const;

  private:
    void endProgram() { ended_ = true; }
    QString resolvedMenuFile(const QString& name) const;
    QString completedDatabaseFile(const QString& name) const;
    void updateStatusText();

    MDIForm1* window_;
    QStringList arguments_;
    QString startFolder_;
    CommandLine commandLine_;
    MenuModel menu_;
    int builtInMenu_ = -1;
    QString menuSource_;
    bool ended_ = false;
    bool abandoned_ = false;
    QString abandonedStep_;
};

}  // namespace kx::shell
