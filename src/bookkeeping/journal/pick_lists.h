#pragma once

// The pick lists of the voucher window as plain computations: which item a
// typed text selects, and what accepting an account from the list writes
// into the row. Items are "code - name" texts; separators are empty items.

#include <QString>
#include <QStringList>

namespace kx::bookkeeping {

enum class PickSearch {
    PrefixThenContains,  // the grid's lists: none found gives -1
    Contains,            // the counter account: none found keeps the selection
    Prefix,              // the voucher type: none found keeps the selection
};

// The index the search text (already upper-cased) selects, or current when
// the kind keeps the selection and nothing matches.
int searchPickList(const QStringList& items, const QString& search, PickSearch kind,
                   int current = -1);

// The code and the name of an item.
QString pickCode(const QString& item);
QString pickName(const QString& item);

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

}  // namespace kx::bookkeeping
