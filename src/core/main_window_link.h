#pragma once

// What the core routines use of the main window: the settings section of the
// program kind (the window's tag), the caption of its status panel and its
// menu items. The main window belongs to the shell; it implements this and
// registers itself at start-up, so the routines here need no window class.
// Without a registered window the routines carry on with an empty tag and
// no status panel or menus to change.

#include <QList>
#include <QString>

namespace kx::core {

class MainWindowLink {
  public:
    struct MenuItem {
        // The item's control name: "Menu" for the top-level titles, "WMenu",
        // "HelpMnu", "AboutMnu", or the name the menu builder gave it.
        QString name;
        int index = 0;
        QString caption;  // "&" marks the access key; "-" is a separator
        bool enabled = true;
    };

    virtual ~MainWindowLink() = default;

    // The settings section of the program kind; its first five letters name
    // the kind ("INVOI", "BOOKK", "KIRJA" ...).
    virtual QString tag() const = 0;
    virtual void setStatusText(const QString& text) = 0;
    // Every menu item of the window, in the window's own order.
    virtual QList<MenuItem> menuItems() const = 0;
    // position: the item's place in menuItems().
    virtual void setMenuItemEnabled(int position, bool enabled) = 0;
    // The current company's item of the company menu takes the name its
    // record now holds (a window without a company menu ignores it).
    virtual void showCompanyNameInMenu(const QString& name) { (void)name; }
};

// The registered main window, or nullptr.
MainWindowLink* mainWindowLink();
void setMainWindowLink(MainWindowLink* window);  // nullptr when the window goes

}  // namespace kx::core
