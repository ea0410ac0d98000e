/*
 * Rebuilds the kate table, reprices the products and links sales rows to purchases, in three steps
 * inside one transaction. LaskeKatteet reads the sales and purchase rows into Row vectors and
 * writes them to kate, then applies each product's margin percentage to its latest purchase price,
 * and last goes through the purchase rows again to link the sales rows. Percentages and prices are
 * divided as raw ten-thousandths through divideHalfEven, whose divisor the caller must keep from
 * being zero. Codes of skipped products travel in KateTulos to kateLopetusTeksti, which builds the
 * closing message.
 */
#include "invoicing/payments/margins_calc.h"

#include "core/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/money.h"

#include <QHash>
#include <QMap>

namespace kx::invoicing {

namespace db = kx::platform::db;
using kx::platform::Money;
using kx::platform::Value;
using kx::platform::db::Database;

namespace {

// A raw price can be multiplied by 1,000,000 before it is divided, which would overflow 64 bits
// from about 9.2e12 raw units. __extension__ keeps pedantic builds from warning about the
// non-standard type.
__extension__ typedef __int128 Wide;

// a / b rounded to the nearest whole number, ties to even.
std::int64_t divideHalfEven(Wide a, Wide b) {
    // Moves the sign to a, so that the steps below can rely on a positive divisor. A negative net
    // price brings a negative b when the margin is derived.
    if (b < 0) {
        a = -a;
        b = -b;
    }
    Wide quotient = a / b;
    Wide remainder = a % b;
    // C++ division truncates toward zero, so a negative result is first moved down to the floor.
    // For -7 / 2 the quotient -3 and remainder -1 become -4 and 1; the tie then stays at the even
    // -4.
    if (remainder < 0) {
        remainder += b;
        quotient -= 1;
    }
    const Wide twice = remainder * 2;
    if (twice > b || (twice == b && (quotient % 2 != 0))) quotient += 1;
    return static_cast<std::int64_t>(quotient);
}

constexpr std::int64_t kScale = Money::kScale;  // ten-thousandths

// One row of kate from either side. The invoice number that does not apply stays 0 rather than
// null, which the comparison in step C depends on.
struct Row {
    QString code;
    Value quantity, price, date, total, vatPercent, vat, net;
    std::int64_t salesInvoice = 0;
    std::int64_t purchaseInvoice = 0;
};

void writeRows(Database& database, const std::vector<Row>& rows, const QString& kind) {
    for (const Row& r : rows)
        database.execute(
            QStringLiteral("INSERT INTO kate (tuotekoodi, maara, hinta, pvm, lasku_nro, "
                           "ostolaskunro, OstoVaiMyynti, yhteensa, alv_pros, alv_mk, al_veroton) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {r.code.isNull() ? Value() : Value(r.code), r.quantity, r.price, r.date,
             Value(r.salesInvoice), Value(r.purchaseInvoice), Value(kind), r.total, r.vatPercent,
             r.vat, r.net});
}

// Columns are read by position, so both queries must list code, quantity, price, date, invoice
// number, total, VAT percentage, VAT and net in this order. The flag decides which invoice field
// gets the fifth column.
std::vector<Row> readRows(Database& database, const QString& sql, bool purchases) {
    std::vector<Row> rows;
    for (db::Recordset rs = database.openRecordset(sql, db::RecordsetType::Snapshot); !rs.eof();
         rs.moveNext()) {
        Row r;
        r.code = rs.value(0).isNull() ? QString() : rs.value(0).toText();
        r.quantity = rs.value(1);
        r.price = rs.value(2);
        r.date = rs.value(3);
        (purchases ? r.purchaseInvoice : r.salesInvoice) = rs.value(4).toInt();
        r.total = rs.value(5);
        r.vatPercent = rs.value(6);
        r.vat = rs.value(7);
        r.net = rs.value(8);
        rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace

KateTulos LaskeKatteet(Database& database, const QDate& tanaan) {
    KateTulos result;
    db::WriteTransaction transaction(database);

    // A. The margin table: the sales rows, then the purchase rows.
    const std::vector<Row> sales = readRows(
        database,
        QStringLiteral("SELECT r.Tuotekoodi, r.Maara, r.Yks_hinta, l.Paivays, r.Lasku_nro, "
                       "r.Yht_mk, r.Alv_pros, r.Alv_mk, r.Al_veroton FROM Ajorivit AS r "
                       "INNER JOIN Laskut AS l ON l.Laskunro = r.Lasku_nro "
                       "ORDER BY r.Lasku_nro, r.Rivi"),
        false);
    const std::vector<Row> purchases = readRows(
        database,
        QStringLiteral("SELECT r.TUOTEKOODI, r.MAARA, r.YKS_HINTA, o.PAIVAYS, r.LASKU_NRO, "
                       "r.YHTEENSA, r.ALV_PROS, r.ALV, r.HINTA FROM ORIVIT AS r "
                       "INNER JOIN OSTOLASK AS o ON o.NRO = r.LASKU_NRO "
                       "ORDER BY r.LASKU_NRO, r.RIVI"),
        true);
    database.execute(QStringLiteral("DELETE FROM kate"));
    writeRows(database, sales, QStringLiteral("M"));
    writeRows(database, purchases, QStringLiteral("O"));

    // B. Each product's latest purchase price: the last in the order of
    // product code and purchase date.
    QHash<QString, Money> latestPrice;
    for (db::Recordset rs = database.openRecordset(
             QStringLiteral("SELECT r.TUOTEKOODI, o.PAIVAYS, r.YKS_HINTA FROM ORIVIT AS r "
                            "INNER JOIN OSTOLASK AS o ON o.NRO = r.LASKU_NRO "
                            "ORDER BY r.TUOTEKOODI, o.PAIVAYS, r.LASKU_NRO, r.RIVI"),
             db::RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext()) {
        // A purchase row without a product code cannot price anything.
        if (rs.value(0).isNull()) continue;
        // Later rows overwrite earlier ones, so the sort order alone picks the winner; invoice
        // number and row number settle equal dates.
        latestPrice[rs.value(0).toText()] = core::KentanArvo(rs, 2, 7).toMoney();
    }

    struct Product {
        QString code;
        Value net, vatPercent, purchase, marginPercent;
    };
    // The products are read to the end before the loop below starts updating the same table.
    std::vector<Product> products;
    for (db::Recordset rs = database.openRecordset(
             QStringLiteral("SELECT Tuotekoodi, Yks_hinta_netto, Alv_pros, ostohinta, "
                            "kateprosentti FROM Tuotteet"),
             db::RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        products.push_back({core::KentanArvo(rs, 0, 10).toText(), rs.value(1), rs.value(2),
                            rs.value(3), rs.value(4)});

    for (const Product& p : products) {
        // The calculation date is set for every product read, including those that are not
        // repriced below.
        database.execute(QStringLiteral("UPDATE Tuotteet SET laskentapv = ? WHERE Tuotekoodi = ?"),
                         {Value(tanaan), Value(p.code)});
        const auto found = latestPrice.constFind(p.code);
        // A product never purchased keeps its prices and is not reported as skipped.
        if (found == latestPrice.constEnd()) continue;

        // These are the stored prices from before this run; they serve only to derive a missing
        // percentage.
        const Money net = p.net.toMoney();
        const Money purchase = p.purchase.toMoney();
        // The margin percentage in ten-thousandths of a percent.
        std::int64_t percentRaw = 0;
        // A stored percentage of 0 counts as missing, just like null.
        const bool derive = p.marginPercent.isNull() || p.marginPercent.toDouble() == 0;
        if (derive) {
            if (net.isZero()) {
                result.ohitetut << p.code;
                continue;
            }
            // The margin is a share of the net price, not of the purchase price. Net 12.50 and
            // purchase 10.00 give 25000 * 1000 / 125000 = 200 tenths, or 20.0 %, and percentRaw
            // becomes 200000.
            const std::int64_t tenths =
                divideHalfEven(Wide(net.raw() - purchase.raw()) * 1000, net.raw());
            percentRaw = tenths * (kScale / 10);
        } else {
            percentRaw = Money::fromReal(p.marginPercent.toDouble()).raw();
        }
        // At 100 % the divisor below would be zero. A derived margin gets here too when the stored
        // purchase price is 0, or when it rounds up, as 99.96 % does to 100.0 %.
        if (percentRaw == 100 * kScale) {
            result.ohitetut << p.code;
            continue;
        }
        // With a 20 % margin, a new purchase price of 11.00 gives 110000 * 1000000 / (800000 * 10)
        // = 13750 thousandths, a net price of 13.750. With 24 % VAT the gross price then comes to
        // 17.050.
        const Money newPurchase = *found;
        // net = purchase / (1 - percent / 100), to 3 decimals.
        const std::int64_t netThousandths = divideHalfEven(
            Wide(newPurchase.raw()) * 100 * kScale, Wide(100 * kScale - percentRaw) * 10);
        const Money newNet = Money::fromRaw(netThousandths * 10);
        Value gross;  // left as it was without a VAT percentage
        bool setGross = false;
        if (!p.vatPercent.isNull()) {
            const std::int64_t vatRaw = Money::fromReal(p.vatPercent.toDouble()).raw();
            const std::int64_t grossThousandths = divideHalfEven(
                Wide(newNet.raw()) * (100 * kScale + vatRaw), Wide(100 * kScale) * 10);
            gross = Value(Money::fromRaw(grossThousandths * 10));
            setGross = true;
        }
        QString sql = QStringLiteral(
            "UPDATE Tuotteet SET entostohinta = ?, entmyyntihinta = ?, ostohinta = ?, "
            "Yks_hinta_netto = ?, kate = ?, kateprosentti = ?");
        // The order must follow the placeholders above. The old prices move to the ent columns,
        // and the percentage used is stored, so the next run takes it as it is unless it is 0.
        QList<Value> params{p.purchase, p.net, Value(newPurchase), Value(newNet),
                            Value(newNet - newPurchase),
                            Value(double(percentRaw) / double(kScale))};
        if (setGross) {
            sql += QStringLiteral(", Yks_hinta = ?");
            params << gross;
        }
        sql += QStringLiteral(" WHERE Tuotekoodi = ?");
        params << Value(p.code);
        database.execute(sql, params);
    }

    // C. Sales rows linked to the highest purchase invoice key of their product.
    QMap<QString, std::int64_t> highest;
    // The highest number wins here whatever its date, while step B goes by date, so the two can
    // point to different invoices. The default value lets a product's first row start from its own
    // number.
    for (const Row& r : purchases)
        if (!r.code.isNull())
            highest[r.code] = std::max(highest.value(r.code, r.purchaseInvoice), r.purchaseInvoice);
    // Sales rows were written with purchase invoice 0, so the <> test matches them; a null there
    // would not. Sales of products without a purchase keep 0.
    for (auto it = highest.constBegin(); it != highest.constEnd(); ++it)
        database.execute(QStringLiteral("UPDATE kate SET ostolaskunro = ? WHERE OstoVaiMyynti = 'M' "
                                        "AND tuotekoodi = ? AND ostolaskunro <> ?"),
                         {Value(it.value()), Value(it.key()), Value(it.value())});

    // Leaving earlier through an exception skips this, and the deleted and rewritten kate rows are
    // undone with the price changes.
    transaction.commit();
    return result;
}

QString kateLopetusTeksti(const KateTulos& tulos) {
    QString text = QStringLiteral("Hinnoittelu- ja katelaskentatietojen päivitys valmis.");
    if (!tulos.ohitetut.isEmpty())
        text += QStringLiteral("\n\nNäitä tuotteita ei hinnoiteltu (myyntihinta 0 tai "
                               "kateprosentti 100): ") +
                tulos.ohitetut.join(QStringLiteral(", "));
    return text;
}

}  // namespace kx::invoicing
