#pragma once

#include <QString>
#include <functional>

class QLineEdit;
class QObject;

namespace kx::reg {

// Field validation by type code: a left field's text is trimmed and
// rewritten into its type's normal form (whole numbers, amounts with fixed
// decimals, zero-padded codes, completed dates, bank accounts in machine
// form, references without blanks, month and year, a yes mark). The
// register window calls it when a changed field is left; the payment-entry
// windows call it from their own text boxes with an empty comparison text.

struct FieldValidation {
    enum class Outcome {
        Unchanged,   // only trimmed: the text equals the value on entry
        Normalised,  // rewritten (or checked and kept) by its code
        Refused,     // a number the code cannot hold: the message is shown
        KeyField,    // the record's updatable key: the key check decides
    };
    Outcome outcome = Outcome::Unchanged;
    QString text;  // what the field shows now
};

// The normal form of text for the tag. comparison is the field's text when
// it got the focus: a text equal to it (letter case ignored) is only
// trimmed. title names the field in the refusal message. The messages of
// the checks (date, account, reference, identity code, amount range) are
// shown here; a bad date gives the empty text, a bad account, reference or
// identity code keeps the typed text.
FieldValidation validateFieldText(const QString& tag, const QString& text,
                                  const QString& comparison, const QString& title = {});

// The field layer's message for a number the field cannot take, naming the
// field by its title.
void showNumberRefusal(const QString& title);

// A text field that holds a number made of digits (a reference's fixed part,
// a count of months): true, with the number message, when the text has
// anything but digits. The empty text is taken.
bool refusedUnlessDigits(const QString& text, const QString& title);

struct ColumnBehaviour;

// The record's write checks a changed field's text again as leaving the
// field did: its type code's check and its column's own, against the text
// of its stored value. True when the text is refused; the check has told the
// user. The key field's check is the record's, and a date is the record
// check's own.
bool refusedOnWrite(const QLineEdit* box, const QString& storedText, const QString& title,
                    const ColumnBehaviour* column);

// What the key check of the record's updatable key field needs of its window.
struct KeyFieldCheck {
    // Whether another record already holds the key (or it cannot be looked
    // up for the column's type).
    std::function<bool(const QString& key)> taken;
    bool hasRows = false;      // the window shows detail rows: a change moves them
    bool storedIsNull = true;  // a new record, whose key is not stored yet
    QString storedKey;
};

// The key check at field exit: a key another record holds is refused with
// the "ei voi tallentaa" message; in a window with detail rows a changed
// key needs the user's consent, which the rows follow when the record is
// saved. True when the key is refused (the field gets its stored key back).
bool refuseKeyChange(const QString& key, const KeyFieldCheck& check);

// True for a box whose type code checks a bank account and keeps the form
// it is typed in ("T"). Shown from its record, such a box shows an IBAN in
// groups of four, as every window does; what is stored stays as typed, for
// the routines that find a record by its account.
bool showsBankAccount(const QObject* box);

// For a text box whose tag carries the type code: trims and rewrites its
// text. cancel becomes -1 when the text is refused (a number the code
// cannot hold, or a key refused by check); it is never cleared. Without a
// key check an updatable key field is only trimmed.
void TextValidate(QLineEdit* box, short& cancel, const QString& comparison = {},
                  const QString& title = {}, const KeyFieldCheck* keyCheck = nullptr);

}  // namespace kx::reg
