#pragma once

// What the calculation reads from the company database and the one write of
// its result.

#include "payroll/classification.h"
#include "payroll/contributions.h"

#include <optional>

namespace kx::platform::db {
class Database;
}

namespace kx::payroll {

PayTypes readPayTypes(platform::db::Database& db);
std::optional<Employee> readEmployee(platform::db::Database& db, std::int64_t henkiloId);
CompanyRates readCompanyRates(platform::db::Database& db);
// The rates of another year than the company's: from that year's rates file,
// the working folder's copy that the rates window saved, else the one the
// program ships. A pay of last December is so calculated with last year's
// rates after this year's are saved. None when neither file has them.
std::optional<CompanyRates> ratesOfYear(int year, const QString& workFolder);

// Writes the pay's fields and results in one transaction (a new pay is added
// first) and returns its id.
std::int64_t storePay(platform::db::Database& db, const PayInput& pay, const PayResult& result);

// Adds an empty pay dated maksupv and returns its PalkkaId. The number is
// read in the transaction that writes the pay, under the database's write
// lock, so a pay another workstation adds at the same moment is never taken
// for this one.
std::int64_t addEmptyPay(platform::db::Database& db, const QDate& maksupv);

// A company's first pay as the pay run's start data begin it: instalment,
// tax and working days, the period text and the payment date.
struct FirstPay {
    int kuukausi = 0;
    int veropaivia = 0;
    int tyopaivia = 0;
    QString ajalta;
    QDate maksupv;
};
// Adds that pay, numbered as addEmptyPay numbers, and returns its PalkkaId.
std::int64_t addFirstPay(platform::db::Database& db, const FirstPay& pay);

}  // namespace kx::payroll
