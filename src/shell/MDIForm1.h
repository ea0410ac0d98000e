#pragma once

#include "core/main_window_link.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;

namespace kx::shell {

class InstanceServer;
class RowMenu;

// The main window: the MDI area of the data windows, the menu bar built
// from the menu text with the fixed Edit, Window and Help menus, the status
// panel, the progress bar, the hidden company list and the pop-up menus that
// other windows borrow. Its tag is the settings section of the program kind.
// Closing it shuts the program down.
class MDIForm1 : public QMainWindow, public core::MainWindowLink {
    Q_OBJECT
  public:
    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;

    // The main window of the running program, or nullptr.
    static MDIForm1* instance();

    QMdiArea* mdiArea = nullptr;
    QLabel* StatusBar1 = nullptr;  // the status panel: company name and [database]
    QLabel* lblVersio = nullptr;   // the version label
    QProgressBar* pbRajaus = nullptr;
    // The company database files of the company menu, one per item in the
    // menu's order: line i is the file of company item i + 1.
    QListWidget* ListYhtiot = nullptr;
    RowMenu* MnuPopUp = nullptr;   // items MnuPopUpRow, item 0 "Rivi"
    RowMenu* MnuPopUp2 = nullptr;  // items MnuPopUp2Row, item 0 "Rivi2"
    RowMenu* MnuSort = nullptr;    // items MnuSortField, item 0 "VALITSE LAJITTELUSARAKE"
    QMenu* companyMenu = nullptr;  // the menu the company items go into

    // core::MainWindowLink
    QString tag() const override;
    void setStatusText(const QString& text) override;
    QList<MenuItem> menuItems() const override;
    void setMenuItemEnabled(int position, bool enabled) override;
    void showCompanyNameInMenu(const QString& name) override;

    // The captions of the fixed menus in the edition's language.
    void setFixedMenuTexts();

    // The program heading shown over the empty MDI area.
    void setHeading(const QString& heading);
    QString heading() const { return heading_; }
    // The line under it: the open company and its period, repainted
    // whenever the status panel is set.
    QString companyHeading() const;

    // Puts a data window into the MDI area and shows it.
    QMdiSubWindow* addChildWindow(QWidget* window);
    // The window made a child of the work area without showing it (its
    // sub-window when it already is one).
    QMdiSubWindow* embedChildWindow(QWidget* window);

    // The company list: its lines, and one appended (a new company).
    QStringList companyFiles() const;
    void setCompanyFiles(const QStringList& files);
    void appendCompanyFile(const QString& file);

    // The help menu: 0 the manual of the program kind, 1 its PDF manual.
    void HelpMnu_Click(int index);
    // Pops up the sort menu; result the index of the item clicked (0 the
    // fixed item), -1 when the menu was dismissed.
    void SelectSortField(int& result);

    InstanceServer* instanceServer() const { return instance_; }

    // Runs the shut-down once; False when a window stayed open (it refused to
    // close), and the program goes on.
    bool shutDown();
    bool isShutDown() const { return shutDown_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    // F1 that no window took for itself opens the manual of the program
    // kind, as it does in the data windows.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildFixedMenus();
    void tileSubWindows(bool horizontally);
    void arrangeIcons();
    QList<QAction*> menuActions() const;

    QString heading_;
    InstanceServer* instance_ = nullptr;
    bool shutDown_ = false;
};

// The removals of the loaded items of the main window's pop-up menus; item
// 0 stays. Nothing happens without a main window.
void PoistaRivivalikko();
void PoistaRivivalikko2();
void PoistaLajitteluvalikko();

}  // namespace kx::shell
