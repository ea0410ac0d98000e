#pragma once

// What a pay type typed into a pay-row gives the row: the number as the grid
// keeps it, the quantity and unit price by the pay type's calculation method,
// and the price taken from the average hourly earnings. Plain values in and
// out; the window writes them into its grid.

#include "platform/money.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace kx::payroll::payslip {

using platform::Money;

// The leading number of a typed pay-type cell ("." as the decimal point,
// blanks before it skipped), rounded to a whole number, halves to the even
// one: "7.5" gives 8, "6.5" gives 6, "7,5" gives 7 and a text without a
// number gives 0. nullopt when the number lies outside -32768..32767.
std::optional<int> payTypeNumber(QStringView cell);

// "Palkkalajia ' 25' ei löydy!": a number that is not negative is shown
// after one blank.
QString payTypeNotFoundMessage(int number);

inline const QString kEmployeeMissingMessage = QStringLiteral(
    "Virhetilanne: Henkilötietoa ei loydy. Palkkatietokannassa oleva virhe on "
    "korjattava ennen laskennan jatkamista.");

struct PayTypeMethod {
    QString laskentatapa;
    Money laskentaperuste;
    QString kta1;
};

struct EmployeeWages {
    Money kuukausipalkka;
    Money tuntipalkka;
};

struct RowDefault {
    bool garnishment = false;  // "ULOSOTTO": the garnishment computation sets both
    Money quantity;
    Money price;
};

// The quantity and unit price by Laskentatapa, compared exactly.
RowDefault rowDefault(const PayTypeMethod& type, const EmployeeWages& wages);

// Whether the pay type's KTA1 marks a price from the average hourly earnings.
bool paidAtAverage(QStringView kta1);

// The unit price after the average hourly earnings of the KTA1 role: with
// "KTA" the held price multiplies the average (four decimals); with
// "KTA/VUOSILOMA" the price is the holiday average itself; otherwise the held
// price stays.
Money averagedPrice(QStringView kta1, Money held, Money average);

}  // namespace kx::payroll::payslip
