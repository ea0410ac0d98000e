#pragma once

// The usage-fee billing's button "Näytä laskurivit": every row of the usage
// table is priced, its billed party read from its additional information,
// matched to a customer of the billing database by name and given its
// edition level; then the invoice-line grid gets one line per billed price
// item, each customer's invoice total on its last line and the "X" mark on
// every line of an invoice that reaches the minimum.

#include "platform/db/database.h"
#include "platform/money.h"
#include "tools/billing/billing_settings.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::tools::billing {

using platform::grid::SpreadGrid;

// Columns of the usage table (row 1 its titles, data from row 2).
namespace usage {
inline constexpr int Laskutettava = 1, Yritys = 2, Lisatietoja = 11, Yhtioryhma = 12,
                     KxNimi = 25, RekNimi = 26, Asnro = 27, Taso = 28, AsRekTaso = 29, Eur = 30,
                     Columns = 31;
}
// Columns of the invoice-line grid.
namespace lines {
inline constexpr int Tilauspv = 1, Nimi = 2, Tuotekoodi = 11, Selite = 12, Yksikko = 13,
                     Ahinta = 14, Maara = 15, Eur = 16, EurLasku = 17, Yhtioryhma = 18,
                     Asnro = 19, Merkki = 20, Columns = 20;
}
inline constexpr int kBilledPriceRows = 7;

// The three grids of the window.
struct UsageGrids {
    SpreadGrid& prices;
    SpreadGrid& usage;
    SpreadGrid& lines;
};

// Each character of characters becomes a blank, then runs of blanks become
// one; the ends are left as they are. text changes too.
QString poistaErikoismerkit(QString& text, const QString& characters);
// The billed party that additional information names ("Laskutetaan X"),
// or the empty text.
QString HaeLaskutettava(const QString& information);

// One billed price row: price-list columns 1 to 5 and the usage-table
// column its letter names.
struct PriceRow {
    QString code, text, unit, price, letter;
    int column = 0;
};
std::vector<PriceRow> readPriceTable(const SpreadGrid& prices);

// A customer of the billing database as the matching keeps it.
struct RegisterCustomer {
    QString number, key, name, group;
};
// Highest customer number first.
std::vector<RegisterCustomer> readRegister(platform::db::Database& db);
// The key of a register name: upper case, " OY" out, then "'.-&" cleaned
// (not trimmed).
QString registerKey(const QString& name);
// The key of a usage-table name: upper case, "'.-&" cleaned, " OY" out,
// trimmed.
QString usageKey(const QString& name);

// Whether the file is the vendor's billing database by its name.
bool isBillingDatabase(const QString& path, const BillingSettings& settings);
QString notBillingDatabaseMessage(const BillingSettings& settings);

// Text helpers of the grids: a text that reads as a number, an amount in
// the user's form with fewest decimals or as many as it has, up to four.
bool isNumericText(const QString& text);
QString amountText(platform::Money amount, int fewest = 2);

// The first pass: columns 1, 2 and 25 to 30 of every data row.
void matchUsageRows(UsageGrids& grids, const std::vector<RegisterCustomer>& customers,
                    const std::vector<PriceRow>& priceTable, const BillingSettings& settings);
// The second pass: the invoice-line grid filled anew.
void fillInvoiceLines(UsageGrids& grids, const std::vector<PriceRow>& priceTable,
                      const BillingSettings& settings, const QString& invoiceDate);
// Marks the lines of the invoice that ends at line lastLine when total
// reaches the minimum: going up while the customer number stays the same,
// and for a customer the billing database lacks while the billed name does.
void merkitseXLaskuille(SpreadGrid& lineGrid, int lastLine, platform::Money total,
                        const BillingSettings& settings);
// The whole click after the database check: both passes.
void showInvoiceLines(platform::db::Database& db, UsageGrids& grids, const BillingSettings& settings,
                      const QString& invoiceDate);

}  // namespace kx::tools::billing

namespace kx::tools::billing {
// The grid files: the grid's own tab-separated save and load, every cell's
// text by row and column. Loading empties the grid first; a file that
// cannot be read leaves it empty and gives false.
bool loadGridFile(SpreadGrid& grid, const QString& path);
bool saveGridFile(const SpreadGrid& grid, const QString& path);
}  // namespace kx::tools::billing

namespace kx::tools::billing {
// The first row from 1 whose cell in col contains text (letter case
// ignored) becomes the grid's current row and active cell; 0 when none does.
int EtsiSarakkeesta(SpreadGrid& grid, const QString& text, int col);
// The billing period offered at opening: the first day of the month three
// months back to the last day of the previous month, "dd.mm.yyyy - dd.mm.yyyy".
QString billingPeriodText(const QDate& today);
}  // namespace kx::tools::billing

namespace kx::tools::billing {
// A grid of the billing windows: its column titles and rows, open for typing
// and pasting.
SpreadGrid* makeTitledGrid(const QString& name, const QStringList& headers, int rows);
}  // namespace kx::tools::billing
