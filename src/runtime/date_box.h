#pragma once

#include <QDate>

class QLineEdit;

namespace kx::runtime {

// The date typed into a box of a window (not a register field, whose check
// does the same), completed by the rule of every date box, core::TaydennaPvm:
// "1.12." and "011226" become 1.12.2026. With a date, the box shows it
// completed and the date is returned; otherwise the box keeps what was typed
// and the result is invalid; a full date in another accepted form (see
// core::parseDateText) is taken as typed. An empty box gives no date.
QDate completeDateBox(QLineEdit* box);

// The date box left: its text completed as above. A text that is no date
// is told ("Päiväys ... virheellinen.") and kept in the box with the focus
// to be corrected, never emptied for the focus to move on. True when the box
// is empty or holds a date.
bool checkDateBox(QLineEdit* box);

// A box whose text was refused gets the focus back with its text selected,
// once the message about it has closed, so the correction is typed there and
// not into the box the user was moving to.
void keepForCorrection(QLineEdit* box);

}  // namespace kx::runtime
