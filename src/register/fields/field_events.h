#pragma once

#include "register/fields/calculated_fields.h"
#include "register/fields/field_lookups.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace kx::reg {

struct DefinitionModel;

// The mark of a field whose focus a press on the window's frame took: the
// field was not left, and its text on entry is kept when the focus comes
// back to it.
inline constexpr char kNotLeftProperty[] = "kxFieldNotLeft";
// The text a field of a record not stored yet refused: until something is
// typed over what was put back, leaving the record or closing the window
// checks the refused text again instead of taking the record as if it had
// never been typed.
inline constexpr char kRefusedTextProperty[] = "kxFieldRefusedText";

// The events of the register window's generated text fields Text1(i): the
// focus arriving, keys going down, characters typed, the pointer resting,
// and the check when a changed field is left. The window supplies what only
// it knows through a FieldHost; the handlers decide.
struct FieldHost {
    QWidget* window = nullptr;
    bool modal = false;           // the modal twin
    QString definitionName;       // lblDBSetup's tag
    QString* startText = nullptr; // the field's text when it got the focus
    int relation1KeyField = -1;   // Data2(0)'s tag; -1 without relation 1
    bool hasRows = false;         // the window shows detail rows
    int databaseKind = 0;
    std::function<bool(int field)> isChanged;
    std::function<void(int field, bool changed)> setChanged;
    // The stored value of the field's column as text; nullopt for Null.
    std::function<std::optional<QString>(int field)> storedText;
    // Whether another record already holds the key typed into Text1(0).
    std::function<bool(QLineEdit* keyField)> keyTaken;
    // The generic check of a left field (required, date, number column).
    std::function<void(int field, short& cancel)> checkField;
    // The calculated fields that use the field, evaluated again.
    std::function<void(int field)> evaluate;
    // Lifts the window's lock: fields, relation buttons, rows, lock label.
    std::function<void()> unlock;
    // A key of the form definition ("DialWindow", "DialNumber").
    std::function<QString(const QString& section, const QString& key)> definitionValue;
    // The long-text editor: the field's storage, and the record written
    // with an edited text (the field then marked unchanged).
    std::function<FieldStorage(int field)> storage;
    std::function<void(int field, const QString& text)> storeLongText;
    TextEditor editor;
    // Control-Enter in a relation key field: the relation's record search.
    // Unset: the search below, through search and refillRelation.
    std::function<void(int field)> relationLookup;
    int relation2KeyField = -1;  // Data2(1)'s tag; -1 without relation 2
    // The record search dialog; the chosen key, or the empty text.
    std::function<QString(const RelationSearch& search)> search;
    // Refills the display fields of relation 1 or 2 from the related record.
    std::function<void(int relation)> refillRelation;
    // RelaatioHakuKaynnissa: set while a chosen key's display fields refill.
    bool* relationKeyChanging = nullptr;
    // A column of the related record of relation 1 or 2 after its refill.
    std::function<platform::Value(int relation, const QString& column)> relatedValue;
    // Esc with nothing left to give back in the field: the record the user
    // began (or "uusi" added) and has not stored is given up; false when
    // the record is none such.
    std::function<bool()> giveUpNewRecord;
    // The record shown is one the user began (or "uusi" added) and has not
    // stored yet.
    std::function<bool()> newRecord;
    // The field was left and its check let the focus go.
    std::function<void(int field)> lostFocus;
    // Why the key typed into relation 1's key field is refused: it names no
    // record of the related register. The empty text lets it stand.
    std::function<QString(int field)> unknownKey;
};

// Control-Enter on a relation key field (and the relation's pick button):
// the related register's record search; a chosen key fills the field and
// the relation's display fields, whose calculations follow.
void relationLookUp(FieldHost& host, int field);

// The focus arrives: the text is selected, remembered and, on relation 1's
// key field, the pick hint shown. Memo fields ("M") keep all as it was.
void Text1_GotFocus(FieldHost& host, int field);
// A key goes down (key code and shift state as the window's key events give
// them). True when the key is used up and goes no further.
bool Text1_KeyDown(FieldHost& host, int field, int keyCode, int shift);
// A character is typed. True when it is dropped.
bool Text1_KeyPress(FieldHost& host, int field, int character);
// The pointer rests on a field or on its caption label.
void Text1_MouseMove(FieldHost& host, int field);
void Label1_MouseMove(FieldHost& host, int field);
// A field is left. True when the focus is to stay in it.
bool Text1_Validate(FieldHost& host, int field);

// Runs the handlers from the Qt events of every Text1 and Label1 of the
// window; the filter belongs to the window.
class FieldEventFilter : public QObject {
    Q_OBJECT
  public:
    FieldEventFilter(FieldHost host, QObject* parent);
    // Watches the window's fields Text1(0), Text1(1), ... and their labels.
    void watchFields();
    FieldHost& host() { return host_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    FieldHost host_;
    bool validating_ = false;
};

// The window's fields by their field numbers (the model's field order), as
// the calculation reads them; changed tells each field's changed mark.
CalcFields gatherCalcFields(QWidget* window, const DefinitionModel& model,
                            const std::function<bool(QObject* control)>& changed);
// Writes back the texts the calculation changed, marking those fields.
void applyCalcFields(QWidget* window, const DefinitionModel& model, const CalcFields& fields,
                     const std::function<void(QObject* control)>& markChanged);
// The field number of a text box or drop-down of the window (Text1, Text2,
// Combo1, Combo2 by its index), -1 when the model has none.
int fieldNumberOf(const DefinitionModel& model, const QObject* control);

}  // namespace kx::reg
