#pragma once

// The check a register or pay slip window runs when the user leaves an entry
// control bound to a field of its data source: required fields, dates and
// numbers by the type of the bound database field. On a bad entry the user
// chooses between keeping the entry (OK) and getting the stored value back
// (Cancel), which also keeps the focus in the control.

#include "platform/db/recordset.h"

#include <QString>

class QWidget;

namespace kx::core {

// The dynamic properties through which a window's controls carry their
// binding and validation marks: the bound field's name on the entry control,
// the tag on the control and on its label (as window placement reads it).
inline constexpr char kDataFieldProperty[] = "dataField";
inline constexpr char kTagProperty[] = "tag";

// What the check reads of an entry control and its label; text is written
// back when the check cuts or restores it.
struct BoundEntry {
    QString text;
    QString dataField;  // empty for an unbound control
    // "CR" (blanks aside) switches the check off; "pakollinen" anywhere in it
    // makes the field required.
    QString tag;
    bool comboBox = false;
    QString labelCaption;  // names the field in the messages; "&" is dropped
    // For a combo box on a text field: the field's maximum length as a number.
    QString labelTag;
};

// Checks the entry against the bound field of rs's current row. cancel is
// the validate event's flag: set to -1 to keep the focus in the control,
// never cleared here. Failures (a field rs does not know, no current row)
// go to the central error handler; leaving after one accepts the entry.
void TarkistaKentta(BoundEntry& entry, platform::db::Recordset& rs, short& cancel);

// The same for a window's controls: a QLineEdit, QComboBox or plain-text box
// with its bound field in kDataFieldProperty and its tag in kTagProperty,
// and a label (a QLabel, or any widget with a "text" property) with its tag.
void TarkistaKentta(QWidget* control, QWidget* label, platform::db::Recordset& rs, short& cancel);

// Entries as the user's regional formats allow them.
bool isEntryDate(const QString& text);
bool isEntryNumber(const QString& text);

}  // namespace kx::core
