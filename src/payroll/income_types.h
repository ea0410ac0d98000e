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

// The code list ("payroll/tulolajikoodisto.csv"): code and description of
// each income type, as the pay types store them.
struct IncomeTypeCode {
    QString code, selite;
};
const std::vector<IncomeTypeCode>& tulolajiKoodisto();
std::vector<IncomeTypeCode> readTulolajiKoodisto(const QString& path);

}  // namespace kx::payroll
