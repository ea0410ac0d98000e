#pragma once

// The register window's decisions that need no database: the toolbar and its
// button mask, the check of one field before the record is written, the
// close checks and the window file's sections. The windows gather their
// controls into these values and act on the answers.

#include <QString>
#include <QVector>
#include <functional>

namespace kx::reg {

// ---- toolbar ---------------------------------------------------------------

// One of the toolbar's 31 positions; a separator has no key. The tooltip is
// the Finnish design text.
struct ToolbarButton {
    QString key;
    QString toolTip;
    bool separator() const { return key.isEmpty(); }
};
const QVector<ToolbarButton>& toolbarButtons();

// The toolbar's English tooltips by key (empty for "lista" and the last four).
QString englishToolTip(const QString& key, bool invoicingKind);
// The caption of a button the design gives no tooltip ("undo", "refresh",
// "replace", "help", and "lista" in English): its tooltip and name.
QString buttonCaption(const QString& key, bool english);

// What the definition gives the mask.
struct MaskValues {
    int maxRecordCount = 0;
    QString noAdd, noDelete, noList, noFind, report1, report2;
    bool twin = false;  // the modal twin: NoAdd defaults to "1"
};
// The 16-character toolbar button mask.
QString toolbarButtonMask(MaskValues values);

// The mask character of a button, counted from 1, by its key: the buttons
// with a design tooltip in toolbar order, the lock button not counted. The
// character belongs to the key, so a tooltip the translation empties does
// not move later buttons onto their neighbours' characters. 0 for a key
// without one.
int maskPosition(const QString& key);

enum class ButtonState { Unchanged, Enabled, Disabled };
// What a mask character does to its button: "1" follows the lock, "0"
// disables on an initialising refresh, anything else leaves it.
ButtonState maskEffect(QChar mask, bool locked, bool initialising);
// The effect on one button of a refresh: by its mask character, "paivita"
// by the lock alone.
ButtonState buttonEffect(const QString& mask, const QString& key, bool locked, bool initialising);

// ---- the record check ------------------------------------------------------

enum class FieldCheck {
    Keep,       // nothing to write
    SetText,    // write text (a numeric field left empty: "0")
    SetNull,    // write Null
    BadNumber,  // refuse: not a number
    BadDate,    // refuse: not a date
    TooLong,    // refuse: longer than its column
};
struct FieldCheckInput {
    int columnType = 10;  // the DAO type of the bound column
    int columnSize = 0;   // characters of a text column
    QString typeCode;     // the control's tag
    QString text;         // trimmed
    bool twin = false;
    bool storedIsNull = true;  // the record's stored value
    bool changed = false;      // the control's changed mark
};
struct FieldCheckResult {
    FieldCheck check = FieldCheck::Keep;
    QString text;
};
FieldCheckResult checkField(const FieldCheckInput& in);
// The message of a refused field, named by its label's caption.
QString fieldCheckMessage(FieldCheck check, const QString& caption, bool english, int size = 0);

// ---- closing ---------------------------------------------------------------

struct CloseState {
    bool loadFailed = false;
    bool checkFailed = false;  // the tag of Data1 reads "Virhe"
    bool twin = false;
    short emptiedDate = 0;     // TyhjennettyPaivays
    bool gridEditing = false;
    bool closingTag = false;   // the twin's tag is "Suljetaan"
};
struct CloseDecision {
    bool cancel = false;
    bool saveAndHide = false;       // the twin: run "tallenna", and hide when it wrote
    bool hideUnsaved = false;       // the twin: the user chose to close without saving
    bool markSecondField = false;   // the twin: Text1(1) marked changed
    bool endGridEdit = false;
    short emptiedDate = 0;          // the new TyhjennettyPaivays
};
// The close checks; ask shows "Suljetaanko tallentamatta tietoja." and gives
// the answer. A twin its opener closes (tag "Suljetaan") is let go without
// the question: the opener has already taken its record.
CloseDecision closeDecision(const CloseState& state, const std::function<int()>& ask);
QString closeQuestion(bool english);
// Asks the close question in the edition's words (Yes and No, a warning
// icon, No the default); true for Yes. A grid window asks it when a number
// its cell refused is still in the cell.
bool askCloseWithoutSaving(const QString& title = {});

// ---- window file -----------------------------------------------------------

// "[STEM]" and "[GSTEM]" of a definition name: the name before its first ".".
QString formSection(const QString& definitionName);
QString listSection(const QString& definitionName);
// "Locked" as the window file writes it, and read back ("1", "-1", "true").
bool lockedSetting(const QString& value);

}  // namespace kx::reg
