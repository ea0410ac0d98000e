#pragma once

// The income-register income types of the pay slip: the fixed list of the
// box "Tulolajin koodi, jos ei sv-maksua", the income-type list the pay-row
// grid's tooltip searches, and the code list the pay types' income types
// are written from.

#include <QString>
#include <QStringList>

namespace kx::payroll {

// The 18 entries of the pay's income-type box, blanks for separators.
const QStringList& tulolajiKoodit();

// The income-type list as shipped ("payroll/tulolajit.txt" of the data
// folder): 110 lines, the three separators empty. Read once.
const QStringList& tulolajiLuettelo();
// The list from a file of that form (tests and the lazy read above).
QStringList readTulolajiLuettelo(const QString& path);

// Statistics Finland's Classification of Occupations 2010 as shipped
// ("payroll/ammattiluokitus.txt"): 502 lines, the title, and for each major
// group an empty line, the group's line and its five-digit occupations. Read
// once.
const QStringList& ammattiluokitusLuettelo();

// The whole entry of the first numbered line that contains code (case
// ignored); otherwise the code followed by " Määrittelemätön tulolajikoodi".
QString haeTulolaji(const QStringList& luettelo, const QString& code);
QString haeTulolaji(const QString& code);

// The hint of a pay-row cell of the pay slip's grid: column 4 names the
// pay-type pick, column 6 the income-type pick when empty, else the income
// type's line (at most 64 characters) with the meaning of a recovery (512)
// or an unjustified-benefit (359) suffix; other columns have none.
QString payRowToolTip(const QStringList& luettelo, int col, const QString& cell);

// The code list ("payroll/tulolajikoodisto.csv"): code and description of
// each income type, as the pay types store them.
struct IncomeTypeCode {
    QString code, selite;
};
const std::vector<IncomeTypeCode>& tulolajiKoodisto();
std::vector<IncomeTypeCode> readTulolajiKoodisto(const QString& path);

}  // namespace kx::payroll
