#pragma once

// The tax-card table of the two tax-card windows: one row per current
// employee, the stored tax-card values on the left (columns 1 to 6) and the
// new values of a fetch on the right (columns 7 to 11). The windows show it
// in their grid; the routines here fill and read it without one.

#include "platform/db/database.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <array>
#include <vector>

namespace kx::payroll::inputs {

namespace taxcol {
inline constexpr int Nimi = 1;
inline constexpr int Hetu = 2;
inline constexpr int Perus = 3;
inline constexpr int Lisa = 4;
inline constexpr int Tuloraja = 5;
inline constexpr int AlkPv = 6;
inline constexpr int SiirtoPv = 7;  // the day a direct-transfer record was placed
inline constexpr int UusiPerus = 8;
inline constexpr int UusiLisa = 9;
inline constexpr int UusiTuloraja = 10;
inline constexpr int UusiAlkPv = 11;
inline constexpr int Count = 11;
}  // namespace taxcol

// The text a failed identity code shows in column 2.
inline const QString kHetuVirhe = QStringLiteral("virhe");

struct TaxCardRow {
    std::array<QString, taxcol::Count + 1> cell;  // 1..11; [0] unused
    QString& operator[](int col) { return cell[static_cast<size_t>(col)]; }
    const QString& operator[](int col) const { return cell[static_cast<size_t>(col)]; }
};
using TaxCardTable = std::vector<TaxCardRow>;  // row 1 is element 0

// The column headings and widths (in the grid's character units).
QString taxCardHeading(int col);
double taxCardWidth(int col);
bool taxCardNumberColumn(int col);

// hae_palkansaajat: the employees that have a name and an identity code and
// no employment end date, in the order the database gives them. Column 2
// reads "virhe" when the code fails HetuOk; columns 3 to 5 show the stored
// numbers with two decimals (empty when Null), column 6 the start day as
// "dd.mm.yyyy".
TaxCardTable hae_palkansaajat(platform::db::Database& db);

// The rows that are still free for a direct-transfer record (column 7
// empty), by identity code, in table order. Placing takes a code's rows from
// the front, so the first record for a code fills its first free row.
class FreeRowsByCode {
  public:
    explicit FreeRowsByCode(const TaxCardTable& table);
    // etsi_hetu_rivi: the first free row (from 1) whose column 2 equals the
    // code exactly; 0 when there is none.
    int etsi_hetu_rivi(const QString& code) const;
    void take(const QString& code);  // the code's first free row is filled

  private:
    QHash<QString, std::vector<int>> rows_;
    QHash<QString, size_t> next_;
};

// noudetut_verokortit_taulukkoon: places the direct-transfer records of the
// text (lines joined by CR LF or LF) into columns 7 to 11: columns 7 to 11 of
// every row are emptied first; a record takes the first free row with its
// identity code (characters 13 to 23); a record whose three value fields
// are blank leaves that row free; a record without a free row is dropped.
// Column 7 gets today, 8 to 10 the value fields as they stand, 11 "01.02."
// and the record's own tax year (characters 9 to 12).
void noudetut_verokortit_taulukkoon(TaxCardTable& table, const QString& records,
                                    const QDate& today = QDate::currentDate());

// The text of a stored number as the table shows it: two decimals with the
// user's decimal separator; empty for Null.
QString tableNumber(const platform::Value& value);

}  // namespace kx::payroll::inputs

namespace kx::payroll::inputs {

// The search box of VeroprosenttiHaku: from startRow on (after the last row,
// row 1 again) the first row whose name, or identity code when the text
// begins with a digit, contains the text in any letter case; 0 when the walk
// comes back to startRow without a match or the text or table is empty.
int searchTaxCardRow(const TaxCardTable& table, const QString& text, int startRow);

}  // namespace kx::payroll::inputs
