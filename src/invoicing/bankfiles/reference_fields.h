#pragma once

// The fixed-position payment records of the KTL and TITO readers described
// as tables: grid column, first position (from 1), length and how the
// field's characters become the column's text.

#include "invoicing/bankfiles/reference_rows.h"

#include <span>

namespace kx::invoicing::bankfiles::detail {

enum class Kentta {
    Sellaisenaan,  // unchanged
    Paivays,       // YYMMDD, six digits, written DD.MM.YY
    Viite,         // read as digits, without leading zeros
    Nimi,          // 7-bit national characters and DOS letters to Windows letters
    Sentit,        // cents: blanks ignored, a leading sign, then digits
};

struct KenttaKuvaus {
    int sarake;
    int alku;
    int pituus;
    Kentta tyyppi;
};

// Cuts the record by the table into the row; fields beyond the end of the
// line read as empty. False, with what was expected, when a date or the
// amount is not digits; the row is then not to be used.
bool leikkaaTietue(const QString& line, std::span<const KenttaKuvaus> kentat, const QLocale& locale,
                   Viitemaksu& rivi, QString& odotettiin);

}  // namespace kx::invoicing::bankfiles::detail
