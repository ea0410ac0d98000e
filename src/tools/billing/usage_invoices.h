#pragma once

// The usage-fee billing's writes: the price list's products and the missing
// customers added to the billing database ("Näytä lisättävät asiakkaat",
// "Lisäää asiakkaat") and the marked invoice lines made into invoices
// ("Muodosta laskut"). Questions and the invoice-date prompt go through the
// prompt service; the customers met are listed in a log file of the working
// folder that the closing message names.

#include "platform/db/database.h"
#include "tools/billing/billing_settings.h"
#include "tools/billing/usage_lines.h"

#include <QDate>
#include <QString>

namespace kx::tools::billing {

// What the window hands over besides the grids: the billing-period text
// (the invoices' batch marker) and the invoice-date text.
struct UsageRunInput {
    QString kausi;
    QString paiva;
    QString logFile;  // empty: "KXLaskutus_asiakkaat.txt" in the working folder
};

struct UsageRunResult {
    bool completed = false;  // ran to its closing message
    int invoices = 0;
    int customers = 0;
    int products = 0;
    QString logFile;  // written when any customer line was listed
};

// Adds the missing products of the price list and, with save, the missing
// customers of the marked lines, whose numbers then go into the lines;
// without save only lists them.
UsageRunResult tallennaAsiakkaat(platform::db::Database& db, UsageGrids& grids,
                                 const BillingSettings& settings, const UsageRunInput& input,
                                 bool save);
// Checks products and customers as above, confirming each new customer,
// then writes one invoice per customer's marked lines.
UsageRunResult MuodostaKayttomaksulaskut(platform::db::Database& db, UsageGrids& grids,
                                         const BillingSettings& settings,
                                         const UsageRunInput& input);

// The invoice date typed as "dd.mm.yyyy" (or "d.m.yyyy"); invalid otherwise.
QDate invoiceDateOf(const QString& text);

}  // namespace kx::tools::billing
