#pragma once

// The menu bar built from the menu text's model. Every menu and item keeps
// its line of the menu text, untranslated, as its tag; its caption is the
// line translated (in the English edition) and shown as written ("&" is not
// an access key). Names follow the window's control arrays: the top-level
// menus are Menu(1) ... Menu(10), Menu(12) ... (Menu(11) is the fixed Edit
// menu), their items Menu<n>Line(0), (1) ...; the items of a submenu k of
// menu n are Menu<n>_<k>Line(0) ...; the company items MnuYhtio(0) ....

#include "shell/menu_text.h"
#include "shell/shell_hooks.h"

#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

namespace kx::shell {

// What a click on a menu item hands on: the item itself.
using MenuItemHandler = std::function<void(const QAction* item)>;

// What choosing an item runs: its caption as shown, its tag and, for an item
// of the menu text, the command lines written under that very item (two
// items of one caption each run their own lines). A company item carries no
// lines: the dispatcher knows it by its caption.
CommandArguments menuItemArguments(const QAction* item);

// The index of the n-th (from 0) top-level menu of the text in the Menu array.
int topMenuIndex(int position);

// Puts the model's menus into the menu bar in front of the menu bar's first
// menu that did not come from a menu text (the fixed menus), replacing the
// menus of an earlier build. Returns the company menu: the first top-level
// menu that the text leaves without items; nullptr when there is none.
QMenu* RakennaValikko(QMenuBar* bar, const MenuModel& model, const MenuItemHandler& onClick);

// Fills the company menu with one item per caption (replacing earlier
// company items); the captions begin with the company's number.
void fillCompanyMenu(QMenu* menu, const QStringList& captions, const MenuItemHandler& onClick);

// Where the menus offer the item whose command lines hold the line given
// ("FormLayout=VIITETAPAHTUMAT.FLD", letter case aside), as a message names
// it to the user: 'Myynti'/'Viitetapahtumat', the captions as shown. Empty
// when no item of the bar has it.
QString menuPathOf(const QMenuBar* bar, const QString& commandLine);

// A caption shown as written: "&" doubled so Qt does not take it as an
// access key, and back.
QString shownCaption(const QString& text);
QString captionOfAction(const QAction* action);

}  // namespace kx::shell
