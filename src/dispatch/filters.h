#pragma once

// Record criteria that callers hand to the register window (the third
// argument of SuoritaToiminto). A value typed by a user, or read from the
// database, goes between apostrophes with its own apostrophes doubled, so a
// company called "Matin's Oy" selects its own row and cannot end the text
// and add conditions of its own.

#include <QString>

namespace kx::dispatch {

// field + " = " + the value as a text literal, as in "[Yhtiön Nimi] = 'Oy'".
// The record search builds its criteria the same way, through the same
// routine.
QString textCriterion(const QString& field, const QString& value);

}  // namespace kx::dispatch
