#pragma once

// The pay slip's data steps that do not need the window: the start data a new
// pay takes, the deletion of a pay with its rows, the received daily allowance
// of one pay, and the header fields' key filters and sum normalisation.

#include "platform/money.h"

#include <QChar>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace kx::platform::db {
class Database;
}

namespace kx::payroll::payslip {

using platform::Money;

struct StartData {
    int kuukausi = 1;  // the batch number
    int veropaivia = 0;
    int tyopaivia = 0;
    QDate maksupv;
    QString ajalta;
    QDate ajaltaPv1, ajaltaPv2;
    QDate kausiPv1, kausiPv2;
};

// The batch number a new pay takes: the start data's number when it lies
// between 1 and 99, else 1 (0, 100 and an empty value included).
int batchNumber(std::optional<std::int64_t> kuukausi);

// The first row of Maksutiedot; the defaults when the table has none.
StartData readStartData(platform::db::Database& database);

// Deletes the pay's rows and the pay in one transaction: a failure leaves
// both as they were and is thrown on to the caller.
void deletePay(platform::db::Database& database, std::int64_t palkkaId);

// The sum of the pay's own rows whose pay type is a received daily
// allowance ("SAATU PÄIVÄRAHA").
Money receivedDailyAllowance(platform::db::Database& database, std::int64_t palkkaId);

// "Väh. sv-maksusta": the percentage of the daily allowance, two decimals.
Money socialSecurityReduction(Money percent, Money dailyAllowance);

// Whether a header field with this tag takes the typed character. Control
// characters and the blank always pass.
bool keyAccepted(QStringView tag, QChar ch);

// A sum field's text as it is written back on leaving: with a "," in it the
// "," is the decimal point and "." and blanks are group marks; without one a
// "." is the decimal point. The value in the regional format with groups and
// two decimals; an empty text or one without a number gives 0,00. A number
// too large for an amount gives nothing, and the text stays as typed for the
// record's own check to refuse, rather than turning into 0,00.
std::optional<Money> sumFromText(QStringView text);
QString normaliseSum(QStringView text, const QLocale& locale);

}  // namespace kx::payroll::payslip
