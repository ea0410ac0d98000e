#pragma once

#include <QString>

namespace kx::core {

// Tools shared by the fixed-width bank, pension and tax file writers and by
// the readers of text that comes from DOS programs.

// The text left-justified in a field of width characters: cut to its first
// width characters, or filled on the right with the first character of fill
// (a blank when fill is empty). A width of 0 or less leaves the text as it is.
QString TaytaOikealle(const QString& text, const QString& fill, int width);
// The text right-justified: cut to its last width characters, or filled on
// the left.
QString TaytaVasemmalle(const QString& text, const QString& fill, int width);

// Direction 0: the 7-bit national characters ({ | } ^ [ \ ] ~) and the DOS
// code-page letters (as they arrive in text read with the Windows code page)
// become the Windows letters ä ö å ü Ä Ö Å Ü. Any other direction: the
// Windows letters become the 7-bit national characters.
QString MuunnaSkandit(const QString& text, int direction);

// Reduces a text to the characters a bank's Basic Latin set allows; å ä ö Å
// Ä Ö are written as their 7-bit national characters, ü and Ü are dropped.
QString SuodataPerusLatinaksi(const QString& value);
// Reduces a text to plain ASCII letters and the bank's marks: the
// Scandinavian letters become their base letters, the rest is dropped.
QString SuodataAsciiksi(const QString& value);

}  // namespace kx::core
