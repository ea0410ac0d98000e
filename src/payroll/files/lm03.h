#pragma once

// The LM03 salary payment file of the invoice payment service: 300-character
// records, a batch record "0", a payment record "1" for every pay to be paid
// and a total record "9", each beginning "LM03".

#include "payroll/files/bank_records.h"
#include "platform/money.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace kx::payroll::files {

// A pay of the pay date with its earner's name, each value as the field
// reader gives it (Null: 0 or the empty text).
struct Lm03Pay {
    platform::Money amount;  // Maksetaan
    QString account;         // TiliNro as stored
    QString name;            // Palkansaajat.Nimi as stored
};

struct Lm03Payer {
    QString account;     // "Maksajan tilinumero" as the field shows it
    QString businessId;  // as the field shows it, hyphen included
    QString name;
    QString batchId;   // "Erän yksilöintitieto"
    QString message;   // "Viesti", written into every payment record
    QString currency;  // the "Rahayksikkö" text
};

// Builds the records of the pays of payDate, created at created. The
// accounts go through checkAccount. A pay not above 0 is skipped; a payer's
// or payee's account that cannot fill its field stops the build with its
// message. No pays to be paid give ok with count 0 and the batch and total
// records.
SalaryPaymentFile buildLm03(const std::vector<Lm03Pay>& pays, QDate payDate,
                            const QDateTime& created, const Lm03Payer& payer,
                            AccountCheck checkAccount);

}  // namespace kx::payroll::files
