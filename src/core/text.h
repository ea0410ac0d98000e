#pragma once

#include "platform/grid/grid.h"
#include "platform/money.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kx::core {

// Shared text routines. Routines that clean, complete or cut an argument take
// it by reference and change the caller's variable, as the program expects.
// Comparisons are exact (by character code) unless a routine says otherwise.
// "Blank" means the space character only; "trimmed" removes blanks only.

// Amount from a typed text: "%", blanks, non-breaking spaces and the locale's
// thousand separator are dropped, the locale's decimal separator read as
// ".", and the number at the start read exactly. A trailing minus ("12,50-")
// makes it negative. A text without a number gives 0 without a message; a
// value outside the money range shows "the value is invalid" and gives 0.
kx::platform::Money TekstiRahaksi(const QString& text);
// The same reading for callers that must tell a failure from zero: *ok is
// false when the text (after the cleaning) is empty, does not begin with a
// number, has anything but the number (and a trailing minus) in it, or lies
// outside the money range. No message is shown; the result is then 0.
kx::platform::Money TekstiRahaksi(const QString& text, bool* ok);

// A number typed or pasted into a field, read as the grids' number cells
// read one (platform::readTypedNumber), with the locale's separators: rounded
// once to the decimals, halves away from zero; nullopt when it is no number.
std::optional<kx::platform::Money> typedNumber(const QString& text, int decimals);

// Whether a typed amount holds the locale's thousand separator where no
// thousands group stands: "11,5" or "5,00" in a locale whose thousand
// separator is "," (the English edition), which the reading above would take
// as 115 and 500. Groups are three digits after the first (of one to three);
// a separator that is a blank is never misplaced, blanks being dropped.
bool misplacedThousandSeparator(const QString& text);

// Cleans the ends of a text. Mode 0 (the default): control characters and
// blanks leave both ends; 1 the left end; 2 the right end; any other mode
// trims blanks only. A text mode is read as a number.
QString SiistiTeksti(const QString& text);
QString SiistiTeksti(const QString& text, int endMode);
QString SiistiTeksti(const QString& text, const QString& endMode);

// The split array: index 0 is always empty, the parts stand at 1..n, and
// upperBound() gives n (0 when there are no parts).
inline int upperBound(const QStringList& splitArray) {
    return static_cast<int>(splitArray.size()) - 1;
}

// Splits text at separator into parts. Without keepText the text is first
// cleaned by SiistiTeksti (in the caller's variable too); an empty separator
// becomes a blank (in the caller's variable too). The last part is trimmed,
// the others keep their blanks. At most 32,002 parts.
void JaaOsiin(QString& text, QString& separator, QStringList& parts, bool keepText = false);
// Occurrences of separator in text, overlapping ones counted; at most 32,001.
int LaskeEsiintymat(const QString& text, const QString& separator);
// Fills a split array that the caller has sized (upperBound = occurrences + 1).
void TaytaOsat(const QString& text, const QString& separator, QStringList& parts);
// One part, trimmed and in upper case; with join the following parts are
// appended after the separator. The empty text for a part outside 1..n.
QString HaeOsa(QString& text, int part, QString& separator, bool join);

// Replaces every occurrence of find, searching again from the start after
// each replacement; text holds the result too.
QString KorvaaTeksti(QString& text, const QString& find, const QString& replacement);
// Replaces every occurrence of the character find by the first character of
// replacement, or removes it when replacement is empty; text holds the result.
QString KorvaaKaikki(QString& text, const QString& find, const QString& replacement);

QString EnsimmainenSana(const QString& text);
QString EnnenErotinta(const QString& text, const QString& separator);
QString ErottimenJalkeen(const QString& text, const QString& separator);
QString PoistaAlkunollat(const QString& text);
QString NumeroOsa(const QString& text);
bool NumeroKeskella(const QString& text);
bool VainNumeroita(const QString& text);

bool OnkoSahkopostiOsoite(const QString& text);
bool SahkopostiOsoiteOk(const QString& text);

// Index of the first element equal to value (from index 0), -1 when none;
// ignoreCase compares both in lower case.
int EtsiTaulukosta(const QStringList& array, const QString& value, bool ignoreCase = false);

// The value of one option of a blank-separated "KEY=value" option string;
// keys match in any case. The value of "ALIAS" writes its blanks as "_".
QString HaeToimintoParametri(const QString& options, const QString& key,
                             const std::optional<QString>& defaultValue = std::nullopt);

// Report-engine sort field: "+{field}" or, for a field beginning with a sign,
// sign + "{rest}". field is trimmed in the caller's variable.
QString MuodostaLajittelukentta(QString& field);

// The characters of code in the order of reference (repeated ones once), then
// those reference does not hold, blanks dropped.
QString JarjestaMerkit(const QString& code, const QString& reference);

// Grid readers.
QString SoluTeksti(int col, int row, const kx::platform::grid::CellTexts& grid);
// True when a cell of the column, from row 3 down to the first empty cell,
// begins with "[" and the rest reads as a value equal to number.
bool EtsiRivi(int number, int col, const kx::platform::grid::CellTexts& grid);

void VaihdaArvot(QString& first, QString& second);

// File tests: a folder; a file that exists and may be written.
bool OnkoKansio(const QString& path);
bool OnkoKirjoitettavissa(const QString& path);

// The numeric value at the start of a text, read as the program reads typed
// numbers: an optional sign, digits with one "." and an optional exponent;
// tabs and line feeds are skipped. 0 when the text does not begin with one.
double leadingNumber(const QString& text);

}  // namespace kx::core
