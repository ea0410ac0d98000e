#pragma once

// The row relation of the detail-row grid (a product code fills the cells
// after it from the product register) and the price derived from the
// customer's last purchase.

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kx::platform::db {
class Database;
}

namespace kx::reg {

// Items 4 onward of the grid's tag: the related table, the grid field that
// holds the code, the related table's key field and, for every grid column
// after the code column, the related field copied into it (empty or "0":
// the column is left alone).
struct RowRelation {
    QString table, codeField, keyField;
    QStringList targets;
};

// nullopt when the tag has fewer than seven items.
std::optional<RowRelation> rowRelationFromTag(const QString& tag);

// The product field that gives the discount of a customer's discount group.
QString discountField(const QString& group);

// The derived price and the four prices it comes from.
struct DerivedPrice {
    platform::Money price;  // 0 when the rule does not apply
    platform::Money listNet, lastSale, purchaseAtSale, currentPurchase;
    // The price differs from the list net price: the calculation is shown.
    bool differs() const;
};

// The last sale price to this customer before the date, scaled by the change
// of the product's purchase price since that sale, rounded to the cent with
// ties to the even cent. Throws platform::Error on a database failure.
DerivedPrice HaeHinta(platform::db::Database& db, const QString& productCode,
                      const QString& customerNumber, const QDate& date);

// The calculation as the pricing message shows it.
QString derivedPriceMessage(const DerivedPrice& p, const QLocale& locale);

// What the look-up needs besides the code.
struct RelationContext {
    QString vatMode;        // "3" discount groups, "21" the derived price
    QString discountGroup;  // the customer's Alennusryhma
    bool pricingKind = false;  // a program kind that derives prices
    QString customerNumber;
    QDate invoiceDate;
};

// The texts of the columns after the code column, one per target (nullopt:
// leave the column alone); nullopt as a whole when the key has no related
// record. derived receives the derived price when one replaced the copied
// price. Throws platform::Error on a database failure.
std::optional<std::vector<std::optional<QString>>> rowRelationValues(
    platform::db::Database& db, const RowRelation& relation, const QString& key,
    const RelationContext& context, std::optional<DerivedPrice>* derived = nullptr);

}  // namespace kx::reg
