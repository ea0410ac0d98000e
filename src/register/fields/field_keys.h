#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace kx::reg {

// Keyboard commands, hints and the unlock question of the register
// window's generated fields, as plain functions the window's events call.

// Key codes and shift states as the key events report them.
namespace keys {
inline constexpr int Backspace = 8, Tab = 9, Enter = 13, Escape = 27, Delete = 46;
inline constexpr int F2 = 113, F5 = 116, F6 = 117, F7 = 118;
inline constexpr int ShiftMask = 1, ControlMask = 2, AltMask = 4;
}  // namespace keys

// F5, F6 and F7 in a field of type code "P": today's date; the date a week
// on (back with any of Shift, Control or Alt); the same day a month on (or
// back), a day past the month's end carried into the next month. An empty
// field starts from today. nullopt when the key does nothing: another key,
// another type code, or a text that is no date.
std::optional<QString> dateKeyText(int keyCode, int shift, const QString& typeCode,
                                   const QString& text, const QDate& today);

// The date built from a year, a month and a day, each carried into its
// neighbour when outside its range (day 0 is the last day of the month
// before, month 13 January of the next year).
QDate carriedDate(int year, int month, int day);

// The unlock question of a locked window, in the modeless and the modal
// window, in the edition's words. True when the user lifts the lock: the
// window then unlocks its fields, relation buttons and rows, its lock label
// reads "Lukitus vapautettu", the lock button shows released and the key
// that asked is dropped.
bool askUnlock();

// Whether a key in a locked field asks the unlock question: Backspace, Tab
// or Delete with any shift state, in a field of any type code but "M".
bool editingKeyAsksUnlock(int keyCode, const QString& typeCode);
// Whether a typed character in a locked field asks it: a character above
// code 30, in a field of any type code but "M".
bool typedCharacterAsksUnlock(int character, const QString& typeCode);

// The hint of a field when it gets the focus: the relation pick hint on
// the key field of relation 1, else none.
QString focusHint(bool relation1KeyField);
// The hints when the pointer moves over a field (by its column) or over a
// caption label (by its caption); the empty text clears the hint.
QString pointerHint(const QString& column);
QString labelHint(const QString& caption);

// Dialling: the selection is a phone number when it holds digits, "+" and
// blanks only, with at least one digit.
bool isPhoneNumber(const QString& selection);
// Whether F2 dials in the field: its column occurs in the definition's
// "DialNumber" value (letter case ignored) and the selection is a number.
bool dialsFrom(const QString& column, const QString& dialNumberColumns, const QString& selection);
// Dials the number: with a dialling program named, the program is started
// with the number as its one argument (no shell); otherwise the number is
// opened as a "tel:" address by the desktop. False when neither could start.
bool dialNumber(const QString& number, const QString& dialProgram);

}  // namespace kx::reg
