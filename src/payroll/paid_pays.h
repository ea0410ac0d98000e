#pragma once

// A pay that has gone out: paid by a salary payment file (what each file
// paid is kept in Palkkamaksut) or reported to the income register (its
// reference TRviite). Such a pay changes only after a question, and a
// correction is paid and reported as its difference.

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kx::platform::db {
class Database;
}

namespace kx::payroll {

using platform::Money;

struct PaidPay {
    Money paid;         // the sum the payment files have paid
    QStringList files;  // the files that paid it, oldest first
    // Paid before the files were recorded: the structure update counted the
    // pay as paid with no file named (Palkkamaksut.Tiedosto is Null).
    bool paidBeforeRecords = false;
    QString reportRef;  // the income register's reference; empty: not reported
    bool wasPaid() const { return !files.isEmpty() || paidBeforeRecords; }
    bool paidOrReported() const { return wasPaid() || !reportRef.isEmpty(); }
};

PaidPay paidPay(platform::db::Database& db, std::int64_t palkkaId);

// The pay date and batch a salary payment file is made for; batch 0: every
// batch of the date.
struct FileScope {
    QDate payDate;
    int batch = 0;
    bool operator==(const FileScope&) const = default;
};

// What a file saved again under its name replaces: its own rows of the same
// date and batch recorded since it last paid another date or batch. The
// file of that name on disk is then the one being redone, not yet sent; a
// file saved under the name for another date or batch replaced the earlier
// one on disk, and what that earlier one paid stays paid.
std::vector<std::int64_t> replacedPayments(platform::db::Database& db, const QString& file,
                                           const FileScope& scope);

// What the pay counts as paid apart from what a save of the file for the
// scope replaces.
Money paidByOtherFiles(platform::db::Database& db, std::int64_t palkkaId, const QString& file,
                       const FileScope& scope);

// The date and batch the file of that name was last saved for, when its
// payments are recorded.
std::optional<FileScope> lastSavedScope(platform::db::Database& db, const QString& file);

// What the pay counts as paid from before the files were recorded.
Money paidBeforeRecords(platform::db::Database& db, std::int64_t palkkaId);

// Keeps what a written payment file paid of each pay, in one transaction,
// in place of what replacedPayments() names: a pay the redone file no
// longer pays (moved to another batch or date, or set to nothing) is no
// longer paid by it, while what the name paid for other dates and batches
// stays paid.
void recordPaymentFile(platform::db::Database& db, const QString& file, const FileScope& scope,
                       const std::vector<std::pair<std::int64_t, Money>>& pays);

// The question before a paid or reported pay is changed, and the message
// after its calculation, with the difference to pay and the report to
// correct.
QString paidPayQuestion(const PaidPay& pay);
inline constexpr const char* kPaidPayTitle = "Maksettu palkka";
// How a pay counted as paid before the files were recorded is told.
inline constexpr const char* kPaidBeforeRecordsText =
    " ennen tietokannan päivitystä (ohjelman aiempi versio ei pitänyt kirjaa maksuaineistoilla "
    "maksetuista palkoista)";
QString paidPayChangedMessage(const PaidPay& pay, Money newNet);

}  // namespace kx::payroll
