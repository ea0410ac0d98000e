#pragma once

// The voucher grid's twelve columns as designed, and the layout file that
// keeps the user's arrangement between openings: a file that does not give
// the grid twelve columns is deleted and not written again.

#include <array>

#include <QStringList>

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::bookkeeping {

using ColumnWidthArray = std::array<double, 13>;  // by column, index 0 unused

// Gives the grid its twelve columns with the designed widths and formats.
void designVoucherGrid(platform::grid::SpreadGrid& grid);

// The twelve column headings of the edition.
QStringList voucherGridHeadings(bool english);

// OletusLeveydet: the designed widths of columns 5, 6, 7, 10, 11 and 12, 0
// for the others.
ColumnWidthArray defaultWidths(const platform::grid::SpreadGrid& grid);

// Loads the layout file when it exists, then applies the widths, formats,
// headings and hidden columns of the edition. False (the window's tag
// "Virhe") when the grid then has other than twelve columns: the file is
// deleted then.
bool applyVoucherLayout(platform::grid::SpreadGrid& grid, const QString& path, bool english,
                        const ColumnWidthArray& defaults);

}  // namespace kx::bookkeeping
