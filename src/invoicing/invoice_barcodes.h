#pragma once

// The bank barcodes of sales invoices. Every barcode asks for what is still
// open on its invoice, the amount the invoice form's giro prints, so a
// part-paid invoice is never scanned for its whole total.

#include "platform/db/database.h"
#include "platform/money.h"
#include "platform/value.h"

#include <QList>
#include <QString>

namespace kx::invoicing {

// The amount a barcode and a giro ask for: the total less what is paid
// (Null counts as nothing).
platform::Money barcodeAmount(const platform::Value& total, const platform::Value& paid);

// Stores the barcode of every invoice the condition selects (Jet SQL on
// Laskut, with or without "WHERE", its "?" bound to parameters), built from
// the company's account P_tili_1. Returns the normalised condition, or
// "VIRHE" when nothing matched, the account is missing or wrong (its message
// shown), or a failure was not retried.
QString LaskeViivakoodit(platform::db::Database& db, const QString& criteria,
                         const QList<platform::Value>& parameters);

// Registers LaskeViivakoodit as the routine the barcode report commands run.
void registerBarcodeRoutine();

}  // namespace kx::invoicing
