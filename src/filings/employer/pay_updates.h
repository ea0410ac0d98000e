#pragma once

// What the employer's returns bring up to date in the pays of a period
// before they read them: each pay's payment type and pension-insurance code
// from its earner (PaivitaSuorituslajit) and its reduction of the employer's
// health-insurance contribution from the daily allowances received for it
// (PaivitaSvMaksuvahennys). The annual return report runs both first.

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kx::filings::employer {

struct PayPeriod {
    QDate from;
    QDate to;
};

// The period of the two routines. A year (text) gives its 1.1. to 31.12.;
// a year outside 2008 to 2099, or one that is not a number, is refused with
// a message (nullopt). An empty year takes the two dates (ISO or the local
// form): a start that is not a date is 1.1.2008, an end that is not one
// 31.12.2099.
std::optional<PayPeriod> maksukausi(const QString& from, const QString& to, const QString& year);

// The payment type as the returns read it: trimmed, and cut before an "="
// that stands after the first character.
QString suorituslajiKoodi(const QString& stored);

// Null Sivutoimi of every earner becomes "E". For the pays of the period
// that are not under source tax: an empty pension code takes the earner's;
// the payment type becomes its own code, else the earner's, else "P" ("1"
// for a side job) with "Y" after it under "YEL". One transaction; false when
// the period was refused.
bool PaivitaSuorituslajit(platform::db::Database& db, const QString& from, const QString& to,
                          const QString& year);
bool PaivitaSuorituslajit(platform::db::Database& db, const PayPeriod& period);

// For each pay of the period: SotuMaksuPros (Null: 0) percent of all its
// received daily allowances ("SAATU PÄIVÄRAHA" rows), rounded half to even
// to cents, written where it differs from VahSvmaksusta (Null read as 0).
// One transaction; false when the period was refused.
bool PaivitaSvMaksuvahennys(platform::db::Database& db, const QString& from, const QString& to,
                            const QString& year);
bool PaivitaSvMaksuvahennys(platform::db::Database& db, const PayPeriod& period);

// The two routines as the dispatcher's targets "PaivitaSuorituslajit" and
// "PaivitaSvMaksuvahennys" (values: start, end, year) on the current
// company database.
void registerPayUpdateRoutines();

}  // namespace kx::filings::employer
