#pragma once

class QToolBar;
class QWidget;

namespace kx::runtime {

// Translation of whole windows for the English edition: each visible text of
// a window, its menus or its toolbar goes through TranslText. In the Finnish
// edition these change nothing.
//
// What the walk sees in a Qt window: the window title; labels, buttons,
// check and option boxes (text, then tooltip); group boxes (title, then
// tooltip); tab pages (text and tooltip of each tab); menu items, that is
// actions shown in a menu or menu bar (text, then tooltip when one was set);
// combo boxes (their items); grids, any table view (the heading of every
// column, and the item lists of combo-box cells). Text boxes and list boxes
// keep their contents; only their tooltip is translated. A button whose
// dynamic property "controlKind" is "SSCommand" (a picture button) gets only
// its tooltip translated. Qt's own inner widgets (names beginning "qt_", the
// parts of combo boxes, spin boxes, calendars and views) are passed over.

// The window's caption, then every control in the window's order.
void TranslForm(QWidget* window);

// The tooltips of the standard editing toolbar's buttons by their keys (the
// key of a button is its action's objectName), then every tooltip once more,
// then, in the register windows "Main_sub" and "Main_sub2", the tooltips of
// the buttons Command1 to Command6.
void TranslToolbar(QWidget* window, QToolBar* toolbar);

// The main window again after a language change: its caption; every menu
// item with a tag (its untranslated line) captioned anew from the tag; the
// window's caption from its own tag (the settings section of the program
// kind); the fixed menus Menu(11) "Edit", Menu(21) "Window" with WMenu(0..3),
// Menu(22) "Help" with HelpMnu(0) "Help contents", and AboutMnu "About".
// Menus and menu items are QMenu or QAction objects; array elements follow
// the convention of runtime/controls.h.
void TranslMenus(QWidget* window);

}  // namespace kx::runtime
