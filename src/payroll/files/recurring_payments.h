#pragma once

// The older domestic recurring-payments salary file: 80-character text
// records, one payment record "1" for every pay to be paid and a closing
// record "4", no batch record in front. The records are built from the pays'
// values alone, so the file's layout can be checked without a database.

#include "payroll/files/bank_records.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <vector>

namespace kx::payroll::files {

// A pay of the pay date with its earner, each value as the field reader
// gives it (Null: 0 or the empty text).
struct RecurringPay {
    platform::Money amount;  // Maksetaan
    QString account;         // TiliNro as stored
    QString name;            // Palkansaajat.Nimi as stored
    QString identityCode;    // Palkansaajat.Sotu
};

struct RecurringPayer {
    QString businessId;  // as the field shows it, hyphen included
    QString name;
    QString assignerInfo;  // "Toimeksiantajan tieto"
    QString currency;      // the "Rahayksikkö" text
};

// Builds the records, the accounts through checkAccount.
// A pay not above 0 is skipped; a bad or missing account stops the build
// with its message. No pays to be paid give ok with count 0.
SalaryPaymentFile buildRecurringPayments(const std::vector<RecurringPay>& pays, QDate payDate,
                                         const RecurringPayer& payer, AccountCheck checkAccount);

}  // namespace kx::payroll::files
