#pragma once

// What the income-register filing window does to the pays of a payment date
// before a report reads them, and the look-ups its reports make: the payment
// types and pension systems made non-Null, the reductions of the employer's
// health-insurance contribution caused by received daily allowances, the pay
// a recovery concerns, the age group of a car benefit and the two words of a
// code text.

#include "platform/db/database.h"

#include <QString>
#include <cstdint>

namespace kx::filings {

// The part of the text before its first blank; the whole text when that part
// is empty (no blank, or a blank first).
QString Sana1(const QString& text);
// The part after the first blank; empty when there is none.
QString Sana2(const QString& text);

// The age group of a car benefit: "1" for a car of 0 to 2 years at the
// payment year, "2" for 3 to 5, "3" for older, "" for a model year after the
// payment year. Both are read as amounts; an empty text counts as 0.
QString AutonIkaryhmaKoodi(const QString& paymentYear, const QString& carYear);

// For the pays of the date range (date texts, ISO or the local form): an
// earner's Null Sivutoimi becomes 'E', and a pay not under source tax gets
// empty text for a Null ElmPerinta and a Null Suorituslaji; no code is
// derived from the earner. One transaction; nothing when a date is not one.
void PaivitaSuorituslajit(platform::db::Database& db, const QString& fromDate,
                          const QString& toDate);

// For each pay of the date range, VahSvmaksusta becomes SotuMaksuPros
// percent (Null: 0) of all its received daily allowances (pay lines of the
// pay type "SAATU PÄIVÄRAHA"), rounded half to even to cents, where the
// stored value differs. One transaction; nothing when a date is not one.
void PaivitaSvMaksuvahennys(platform::db::Database& db, const QString& fromDate,
                            const QString& toDate);

// The periods of the pay that a recovery reclaims, "yyyy-mm-dd" ("" for
// Null).
struct RecoveredPay {
    QString periodStart;  // Kausi_pv1
    QString periodEnd;    // Kausi_pv2
    QString forStart;     // Ajalta_pv1
    QString forEnd;       // Ajalta_pv2
};

// Finds the one pay of the earner on the benefit's payment date ("yyyy-mm-dd"
// or the local form). False after its message when the date is not one, or
// there is no such pay or more than one.
bool haeTakaisinperinta(platform::db::Database& db, const QString& name, std::int64_t henkiloId,
                        const QString& benefitPayDate, RecoveredPay& found);

}  // namespace kx::filings
