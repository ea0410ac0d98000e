#pragma once

// The two data upgrades that bring payroll databases of earlier versions up
// to the current rules: pay-period dates from the earning-period dates, and
// the pay types' income-register income types (once, after a question).

#include <QString>

namespace kx::platform::db {
class Database;
}

namespace kx::payroll {

// Fills the empty pay-period dates of the pays and of the start data.
void PaivitaPalkkakaudet(platform::db::Database& db);

// Gives the pay types their income types once per database (the company's
// "paivitys" mark); the travel-allowance rule runs on every call. True when
// the income types were given now or before.
bool PaivitaTulolajit(platform::db::Database& db);

// The stored form of an income type: code, blank and its description, or the
// code alone when the code list lacks it.
QString HaeTulolajiTeksti(const QString& code);

}  // namespace kx::payroll
