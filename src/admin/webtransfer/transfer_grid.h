#pragma once

// The database grid of the transfer to the web programs, as rows of ten
// cells, and the rules that mark the rows to send. Columns: 1 "Lähetetään"
// (send at the next upload), 2 "Lähetetty" (sent), 3 "Valmis" (done on the
// server), 4 the time of the last check, 5 the company name, 6 the database
// file (the row's key), 7 the activity text, 8 the matching web company,
// 9 "Vastaavuus", 10 the latest state text. Check cells hold "1" or "0".

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace kx::admin::webtransfer {

inline constexpr int kGridColumns = 10;

struct GridRow {
    std::array<QString, kGridColumns + 1> cell;  // 1 to 10 used
    bool hidden = false;
    QString& operator[](int column) { return cell[std::size_t(column)]; }
    const QString& operator[](int column) const { return cell[std::size_t(column)]; }
};
using Grid = std::vector<GridRow>;  // row 1 is grid[0]

// The selection options of the first tab.
enum class Selection {
    All = 0,                // "Kaikki"
    UnsentWithEntries = 1,  // "Lähettämättömät, joissa vientejä ja mallit"
    AllUnsent = 2,          // "Kaikki lähettämättömät"
    ClearMarks = 3,         // "Poista 'Lähetetään' -valinnat"
};

// A template database: its first five letters are "MALLI" in any case.
bool isTemplateFile(const QString& file);
// Characters 7 to 10 of the activity text: the year of the row.
QString rowYear(const GridRow& row);

// The row of the file (1 and up), compared without letter case; 0 none.
int TkantaOnTaulukossa_rivi(const Grid& grid, const QString& file);
// Rows sorted by the file name of column 6.
void LajitteleTietokannat(Grid& grid);

// Columns 2 and 3 from the state text of column 10, column 1 by the option,
// then the year rule.
void ruksaaLahetettavat(Grid& grid, Selection option, const QString& startYear);
// Clears the mark of every non-template row whose year sorts before the
// start year (an empty activity counts as old).
void ruksaaVanhatPoisLahetettavista(Grid& grid, const QString& startYear);
// Removes the rows the year rule counts as old; templates stay.
void piilotaVanhat(Grid& grid, const QString& startYear);

// The year list: five years back to the current one, and the year shown.
QStringList yearList(int currentYear);
QString defaultStartYear(int currentYear);

// The grid list file's text: every row's ten cells, tab-separated, CR LF.
QString gridListText(const Grid& grid);

// The column-7 header of the kind.
QString activityHeader(const QString& kind);

}  // namespace kx::admin::webtransfer
