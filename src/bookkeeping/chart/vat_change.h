#pragma once

// Replacing one VAT percentage by another throughout a company database:
// the accounts of bookkeeping and the purchase ledger (their percentage and
// the percentage written in their names), or the products and the standing
// billing rows of the invoicing kinds. Rows are chosen by the stored value
// the list shows, bound as a number; each change is one transaction.

#include "platform/db/database.h"
#include "platform/money.h"
#include "platform/value.h"

#include <QList>
#include <QString>

namespace kx::bookkeeping {

enum class VatKind {
    None,             // English kinds and every kind without VAT rows
    Products,         // LASKU
    ProductsAndRows,  // VESIL, KAUKO, JASEN, SOPIM
    Accounts,         // KIRJA
    PurchaseAccounts  // OSTOT
};
VatKind vatKindOf(const QString& ohjelmaKoodi);

// A list entry: the stored percentage (Null for an empty one) and its text
// in the locale's general number format ("0" for an empty one).
struct VatRate {
    platform::Value stored;
    QString text;
};
// The distinct percentages in ascending order.
QList<VatRate> vatRates(platform::db::Database& db, VatKind kind);

// The locale's general number format of a percentage ("24", "25,5").
QString rateText(platform::Money rate);

// The rows of the view for one list entry: the query and its bound values.
struct VatView {
    QString sql;
    QList<platform::Value> parameters;
};
VatView vatView(VatKind kind, const platform::Value& rate);

// 4 when a product with the rate has a net or gross price of more than two
// decimals, otherwise 2.
int roundingDecimals(platform::db::Database& db, const platform::Value& rate);

// Each returns the number of rows changed.
int changeProductVat(platform::db::Database& db, const platform::Value& oldRate,
                     platform::Money newRate, int decimals);
int changeBillingRowVat(platform::db::Database& db, const platform::Value& oldRate,
                        platform::Money newRate, int decimals);
int changeAccountVat(platform::db::Database& db, const platform::Value& oldRate,
                     platform::Money newRate);
int changePurchaseAccountVat(platform::db::Database& db, const platform::Value& oldRate,
                             platform::Money newRate);

// An account name with the old percentage replaced by the new one, the
// percentage taken only as a whole number ("24" in "Ostot 24" but never in
// "2400"); with percentSign only where "%" or " %" follows it.
QString renameWithRate(const QString& name, platform::Money oldRate, platform::Money newRate,
                       bool percentSign);

}  // namespace kx::bookkeeping
