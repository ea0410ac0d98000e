#pragma once

// The run of the product import window over one product or price file: each
// line classified (and, in a store run, stored) in turn, the four counts, the
// interruption between lines, and the summary. The window shows the rows and
// asks the interruption question; the run decides.

#include "invoicing/imports/product_lines.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace kx::platform::db {
class Database;
}

namespace kx::invoicing::imports {

enum class RunMode { Check = 0, Store = 1, Interrupted = 9 };

// One line: classified and, in a store run, stored. A failure of the store
// goes to the central error handler: retry stores the line again, continue
// leaves it unstored, anything else raises abort.
ClassifiedLine KasitteleRivi(platform::db::Database& db, const QString& line,
                             const LineSettings& settings, RunMode mode,
                             ProductCatalogue& catalogue, bool& abort);

struct ProductRunHooks {
    std::function<void(const ClassifiedLine&)> showLine;  // a line that gives a grid row
    // Asked after every line: true when the user confirmed an interruption.
    std::function<bool()> interrupted;
};

struct ProductRunOutcome {
    RunMode mode = RunMode::Check;  // Interrupted after a confirmed interruption
    std::array<int, 4> counts{};    // by LineOutcome
    QStringList problems;           // lines that could not be stored, and why
    bool abandoned = false;         // ended on a failure: no summary, nothing stored
};

// The whole text of one file. The first line decides the delimiter (TAB, ";"
// or none: fixed-width records); double quotes are removed from every line.
// A store run is one transaction, committed at its end or at a confirmed
// interruption and rolled back when it is abandoned.
ProductRunOutcome ImportText(platform::db::Database& db, const QString& text, RunMode mode,
                             ImportSlot slot, bool netPrices, ProductCatalogue& catalogue,
                             const ProductRunHooks& hooks = {});

// The summary of a run, lines joined by LF.
QString productSummary(const ProductRunOutcome& outcome, const QString& fileName);

// The help text of the window.
QString productImportHelp();

}  // namespace kx::invoicing::imports
