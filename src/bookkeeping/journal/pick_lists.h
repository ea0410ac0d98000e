#pragma once

// The pick lists of the voucher window as plain computations: which item a
// typed text selects, and what accepting an account from the list writes
// into the row. Items are "code - name" texts; separators are empty items.

#include <QString>
#include <QStringList>

class QListWidget;
class QRect;
class QWidget;

namespace kx::bookkeeping {

enum class PickSearch {
    PrefixThenContains,  // the grid's lists: none found gives -1
    Contains,            // the counter account: none found keeps the selection
    Prefix,              // the voucher type: none found keeps the selection
    PrefixOnly,          // the statement's accounts: none found gives -1
    ContainsOnly,        // the statement's cost centres and projects: none found gives -1
};

// The index the search text (already upper-cased) selects, or current when
// the kind keeps the selection and nothing matches.
int searchPickList(const QStringList& items, const QString& search, PickSearch kind,
                   int current = -1);

// The code and the name of an item.
QString pickCode(const QString& item);
QString pickName(const QString& item);
// Whether a code typed is refused by a list's items: false for an empty
// code, one of the items' codes, or a list that holds no code at all (an
// empty table checks nothing).
bool codeNotInPickList(const QStringList& items, const QString& code);

// Accepting the account list in grid column 5.
struct AccountPickInput {
    QString selected;        // the selected item, empty when nothing is selected
    QString cell;            // the typed text
    bool typedFound = false; // the typed text is an account of the chart
    QString typedName;       // its name
    bool copyText = false;   // "Hae selite aina edelliseltä riviltä"
    int row = 1;
    QString previousDescription;
};
struct AccountPick {
    bool changed = false;    // the account cell and the description were reported
    QString account;         // the account cell afterwards
    QString description;     // column 6, when changed
};
// A list with no selection keeps the typed text: a code is never replaced by
// nothing.
AccountPick acceptAccountPick(const AccountPickInput& in);

// The pop-up lists of the grids that share these rules (the voucher and the
// bank statement windows): a list opens under its cell, 2.75 inches high, or
// over the cell when it would reach the window's foot, shortened when even
// the room above is too small.
void placePickList(QListWidget* list, QWidget* window, const QRect& anchor);
QStringList pickItems(const QListWidget* list);
// Selects the item and scrolls it to the top; -1 clears the selection.
void selectPickItem(QListWidget* list, int index);
// Page Up and Down move 20 items, End and Home to the ends, Up and Down one,
// kept within the list; false for any other key.
bool movePickSelection(QListWidget* list, int key);

}  // namespace kx::bookkeeping
