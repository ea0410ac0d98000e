#pragma once

// The consistency check of invoices, invoice rows and payments: rows and
// payments without an invoice are offered for deletion, a header whose
// amounts disagree with its rows, its payments or each other is offered the
// recomputed amount, and a row whose total disagrees with its net and VAT
// is corrected without a question.

#include "platform/db/database.h"

#include <QString>
#include <functional>

namespace kx::admin {

// Shows the pass in hand and the invoice number (the window's two labels).
using CheckLabels = std::function<void(const QString& pass, const QString& number)>;

// TarkistaLaskurivit: every error asks. True when every invoice was visited;
// False after Cancel or an error.
bool TarkistaLaskurivit(platform::db::Database& db, const QString& ohjelmaKoodi,
                        const CheckLabels& labels = {});

// TarkistaLaskurivit2: a Yes holds for the rest of its pass, and an unpaid
// residue under 1 is cleared by a payment row of its own.
bool TarkistaLaskurivit2(platform::db::Database& db, const QString& ohjelmaKoodi,
                         const CheckLabels& labels = {});

// "#0.00" with the user's decimal separator.
QString checkAmountText(double amount);

}  // namespace kx::admin
