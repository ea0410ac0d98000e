#pragma once

// One line of a product or price import file: its items (a delimited line,
// or a fixed-width product or price record read by its layout table), the
// look-up in the products read for the window, whether the product is new,
// changed or unchanged, and, in a store run, the write.

#include "invoicing/imports/import_store.h"
#include "platform/value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace kx::platform::db {
class Database;
}

namespace kx::invoicing::imports {

// The two file slots of the product import window.
enum class ImportSlot { Products = 0, Prices = 1 };

// What one line came to; the numbers are those of the window's counters.
enum class LineOutcome { Other = 0, New = 1, Changed = 2, Unchanged = 3 };

// ---- fixed-width records ----------------------------------------------------

enum class FieldParser { Text, Date, Number };

// One field of a record: its place (from 1), its kind, and the item it gives
// (1..6, 0 when it is not read); required, when set, is the only text the
// field may hold for the record to be read.
struct FixedField {
    const char* name;
    int start;
    int length;
    FieldParser parser;
    int decimals;
    int item;
    const char* required;
};

// The layouts of the product record (200 characters) and the price record
// (39 characters).
const QList<FixedField>& productRecordLayout();
const QList<FixedField>& priceRecordLayout();

// The six items of a fixed-width record of the slot's kind; six empty items
// for a line that is not a data record of that kind.
QStringList SplitRow(const QString& line, ImportSlot slot);

// Where item k of a fixed-width record is shown (entries 1..6 used): the
// design data of the hidden layout grid.
inline constexpr int kFixedColumnMap[11] = {0, 1, 4, 4, 3, 5, 6, 0, 0, 0, 0};

// ---- the products ------------------------------------------------------------

struct StoredProduct {
    platform::Value tuotekoodi, alennusryhma, tuoteryhm, nimike, yks;
    platform::Value yksHintaNetto, yksHinta, alvPros;
};

// The products of the current database, read once for the window and kept
// up to date by every store, so that a later run finds what an earlier one
// added. Codes match as the database compares texts: without regard to case.
class ProductCatalogue {
  public:
    void load(platform::db::Database& db);
    bool loaded() const { return loaded_; }
    const StoredProduct* find(const QString& code) const;
    void put(const StoredProduct& product);
    const TextSizes& sizes() const { return sizes_; }

  private:
    QHash<QString, StoredProduct> byCode_;
    TextSizes sizes_;
    bool loaded_ = false;
};

// ---- one line ------------------------------------------------------------------

struct LineSettings {
    QString delimiter;  // TAB, ";" or empty for fixed-width records
    ImportSlot slot = ImportSlot::Products;
    bool netPrices = false;  // the A-price is the price without VAT
};

// A line's items and what they came to, before any write.
struct ClassifiedLine {
    LineOutcome outcome = LineOutcome::Other;
    QStringList items;    // items 1..6 or 1..7 at indexes 0.. (after the gaps filled)
    bool hasVat = false;  // seven items or more
    QString storedCode;   // the code of the found product
    QString problem;      // why the line cannot be stored (a code too long)
    QStringList cells;    // the grid row, columns 1..9; empty when no row
};

ClassifiedLine classifyLine(const QString& line, const LineSettings& settings,
                            const ProductCatalogue& catalogue);

// Adds or updates the product of a new or changed line, and the catalogue.
void storeLine(platform::db::Database& db, const ClassifiedLine& line, const LineSettings& settings,
               ProductCatalogue& catalogue);

}  // namespace kx::invoicing::imports
