#pragma once

// The usage statistics: for a date range, the invoices, pays and journal
// entries of every company database of every program kind installed beside
// the running one, counted by the engine per calendar month.

#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace kx::admin::statistics {

enum class Counted { Pays, Invoices, JournalEntries, PurchaseInvoices };

struct StatisticsKind {
    QString code;    // "PALKA"
    QString folder;  // the kind's folder under the installation root, "Palkat"
    QString prefix;  // the file-name prefix of its databases
    QString title;   // "Palkanlaskenta"
    Counted counted;
};
// In the order the folder walk visits them.
const std::vector<StatisticsKind>& statisticsKinds();

struct DateRange {
    QDate from;
    QDate to;
    bool operator==(const DateRange&) const = default;
};

// The first day of the month months before the reference date's month, to
// the last day of the month before it.
DateRange Aikavali(const QDate& reference, int months);

enum class Preset {
    Last12Months,  // "Edelliset 12 kk"
    PreviousYear,  // "Edellinen kaleterivuosi"
    Last3Months,   // "Edelliset 3 kk": the three whole months before this one
};
DateRange presetRange(Preset preset, const QDate& today);

// The company databases found under the installation root: for each kind,
// its folder (letter case aside) and the prefix's "*.mdb" files in it, as
// folder path + "/" + the file name in upper case; sorted as text ignoring
// case, so the databases of a kind stand together.
QStringList findStatisticsDatabases(const QString& baseFolder);

// Where the walk looks: for each kind, "<base>/<folder>/<prefix>*.mdb".
QStringList statisticsPatterns(const QString& baseFolder);

// The message of an empty list: what was not found and every place that was
// looked in, one a line, so a working folder elsewhere is seen to be outside
// them.
QString notFoundInPlacesMessage(const QString& what, const QStringList& patterns);

struct CompanyRow {
    QString title;            // "Ohjelma"
    QString company;          // "Yhtiön nimi"
    QString fileName;         // "Tiedosto", upper case
    bool unreadable = false;  // the database could not be read: no counts
    // The count of each calendar month of the range, keyed year * 100 + month.
    std::map<int, qint64> counts;
    qint64 total() const;
};

// The counts of every database found. A database that cannot be opened or
// read gets a row marked unreadable, and the next one follows.
std::vector<CompanyRow> HaeKayttoTilastot(const QString& baseFolder, const DateRange& range);

// How the month columns are summed: by calendar month (the same month of
// different years in one column), by quarter, or by year of the range.
enum class SumLevel { Month, Quarter, Year };
QStringList sumColumnHeaders(SumLevel level, const DateRange& range);
std::vector<qint64> sumCells(const CompanyRow& row, SumLevel level, const DateRange& range);

// One row per program kind that has databases, in the order of the company
// rows, with the column sums of its rows (unreadable ones add nothing).
struct ProgramRow {
    QString title;
    std::vector<qint64> cells;
    qint64 total = 0;
};
std::vector<ProgramRow> programRows(const std::vector<CompanyRow>& companies, SumLevel level,
                                    const DateRange& range);

}  // namespace kx::admin::statistics
