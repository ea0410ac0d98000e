#pragma once

// The SEPA salary payment file (pain.001) of one pay date: the net pays of
// the date (and batch) filled into the sections of the template
// "SEPA_palkka.fld", one payer block and one transfer a pay. The payer's
// bank data is checked before any pay is read, every payee's account and
// bank before its transfer is written.

#include "payroll/paid_pays.h"
#include "platform/db/database.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kx::payroll::sepa {

using kx::platform::Money;

// The template's file name in the definition folder.
inline const QString kSalaryTemplateName = QStringLiteral("SEPA_palkka.fld");
// The template: the one in the definition folder when there is one (a
// company may keep its own), otherwise the shipped one in data/bank.
QString salaryTemplatePath();

// What the window holds when a file is built.
struct SalaryFileInput {
    QString payDate;  // the pay date box, as typed
    QString batch;    // the batch box; 0, empty or not a number: every batch
    QString dueDate;  // the due date box
    QDateTime now;    // the run's clock: identifiers and creation time
    QString templatePath;  // empty: salaryTemplatePath()
    // The file the text is for: what other files have paid of a pay is
    // left out of its transfer, so a corrected pay is paid its difference.
    QString file;
    // The pays counted as paid before the files were recorded: nullopt
    // leaves them out and names them in the result without building, so
    // the window can ask; true pays them again, false counts them as paid.
    std::optional<bool> payPaidBeforeRecords;
};

struct SalaryFileResult {
    bool ok = false;  // false: stopped after a message
    // The file text without its last CR LF (the writer adds it).
    QString text;
    // One row a pay, the nine columns of salaryGridHeadings(); rows filled
    // before a stop stay.
    std::vector<QStringList> rows;
    Money total;
    QString totalText;  // "#0.00" with the locale's decimal character
    // What the file pays of each pay (PalkkaId), kept once it is written,
    // and the pay date and batch it pays them for.
    std::vector<std::pair<std::int64_t, Money>> paid;
    FileScope scope;
    // The pays (their payees) counted as paid before the files were
    // recorded, when the input did not say whether to pay them again.
    QStringList paidBeforeRecords;
};

// The grid's column headings, in the order of the rows' cells.
QStringList salaryGridHeadings();

// Builds the file text. A company row whose Maksatustunnus is empty gets its
// LYTunnus there, which stays also when the build stops later. The messages
// are shown through the prompt service.
SalaryFileResult NaytaPalkat(platform::db::Database& db, const SalaryFileInput& input);

// The bank day before the pay date, holidays aside: Friday for a Monday,
// Thursday for a Saturday or a Sunday, else the day before.
QDate dueDateFor(QDate payDate);

// "1000.50", "5.00", "0.50": the amount with "." and two decimals, as the
// control sum.
QString salaryAmount(Money amount);

// Where a save of the file stands; a test hook is called at each stage
// (besides the stages of core::BookedFile, whose hook sees the file written
// and the record committed).
enum class SalarySaveStage {
    Settled,   // what earlier saves left is settled, nothing of this one written
    Recorded,  // what the file pays is recorded, not yet committed
    Placed,    // the file is in place and its record committed
};
using SalarySaveHook = std::function<void(SalarySaveStage)>;
// Replaces the hook (none by default); the tests stop a save here.
void setSalarySaveHook(SalarySaveHook hook);

// Saves the file and what it pays as one: the text, one CR LF after it, in
// Windows-1252, is written complete under a temporary name beside the
// target, what it pays (result.paid) is recorded in place of what a file
// of that name paid before for the same date and batch, and only after that commit is the file put
// in place. A kill at any point leaves both or neither once the folder is
// settled (core::settleOutputFolder: the save itself, the window's opening
// and the program's start settle it). Throws the program's error when the
// file cannot be written; then nothing is recorded.
void saveSalaryFile(platform::db::Database& db, const QString& path,
                    const SalaryFileResult& result);

}  // namespace kx::payroll::sepa
