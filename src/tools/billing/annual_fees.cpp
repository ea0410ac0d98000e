#include "tools/billing/annual_fees.h"

#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"
#include "tools/billing/product_codes.h"

#include "tools/billing/billing_common.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::tools::billing {


namespace {

struct Amounts {
    Money net, vat, total;
};

Amounts amountsOf(Money price, Money quantity, Money vatPercent) {
    Amounts a;
    a.net = price.multipliedBy(quantity, Rounding::HalfEven);
    a.vat = a.net.percent(vatPercent, Rounding::HalfEven).rounded(2, Rounding::HalfEven);
    a.total = a.net + a.vat;
    return a;
}

QString placeholders(qsizetype count) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i) marks << u"?"_s;
    return marks.join(u", "_s);
}

}  // namespace

Database openBillingDatabase(const BillingSettings& settings) {
    try {
        return Database::open(settings.databasePath);
    } catch (const platform::Error& error) {
        platform::ui::MsgBox(error.text(), style::Exclamation);
        return {};
    }
}

QString invoicedProductsText(Database& db, int year) {
    QString text = u"TUOTERYHMÄT\r\n"_s;
    Recordset rs = db.openRecordset(
        u"SELECT Tuotteet.Tuotekoodi, Tuotteet.Nimike FROM Tuotteet, Ajorivit, Laskut WHERE "
        "Tuotteet.Tuotekoodi = Ajorivit.Tuotekoodi AND Ajorivit.Lasku_nro = Laskut.Laskunro AND "
        "YEAR(Laskut.Paivays) = ? GROUP BY Tuotteet.Tuotekoodi, Tuotteet.Nimike ORDER BY "
        "Tuotteet.Tuotekoodi"_s,
        RecordsetType::Snapshot, {year});
    for (; !rs.eof(); rs.moveNext()) text += u"\r\n"_s + rs.text(0) + u'\t' + rs.text(1);
    return text;
}

int replaceMonthlyFees(Database& db, const BillingSettings& settings) {
    if (settings.monthlyGroups.isEmpty()) return -1;
    const int a = platform::ui::MsgBox(
        u"Asiakasryhmien "_s + settings.monthlyGroups.join(u", "_s) +
            u" asiakkaiden laskutusrivit poistetaan ja tilalle lisätään kuukausimaksu "_s +
            settings.monthlyPrice + u' ' + settings.monthlyUnit + u", määrä "_s +
            settings.monthlyQuantity + u".\r\n\r\nJatketaanko?"_s,
        style::OkCancel + style::Question);
    if (a != answer::Ok) return -1;
    QList<Value> groups;
    for (const QString& g : settings.monthlyGroups) groups << g;
    const QString inGroups = u"Asiakasryhma IN ("_s + placeholders(groups.size()) + u')';
    const Money price = settingMoney(settings.monthlyPrice);
    const Money quantity = settingMoney(settings.monthlyQuantity);
    const Money vatPercent = settingMoney(settings.monthlyVatPercent);
    const Amounts amounts = amountsOf(price, quantity, vatPercent);
    platform::db::Transaction transaction;
    QList<int> customers;
    {
        Recordset rs = db.openRecordset(u"SELECT Asiakasnum FROM Asiakk WHERE "_s + inGroups +
                                            u" ORDER BY Asiakasnum"_s,
                                        RecordsetType::Snapshot, groups);
        for (; !rs.eof(); rs.moveNext()) customers << static_cast<int>(rs.value(0).toInt());
    }
    db.execute(u"DELETE FROM Laskutusrivit WHERE Asiakasnum IN (SELECT Asiakasnum FROM Asiakk WHERE "_s +
                   inGroups + u')',
               groups);
    for (const int customer : customers)
        db.execute(u"INSERT INTO Laskutusrivit (Asiakasnum, Rivi, Tuotekoodi, Nimike, Yksikkohinta, "
                   "Yksikko, Maara, Al_veroton, Alvprosentti, Alv, Yhteensa, Paiva1) "
                   "VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                   {customer, settings.monthlyCode, settings.monthlyText, price, settings.monthlyUnit,
                    quantity.toDouble(), amounts.net, vatPercent.toDouble(), amounts.vat,
                    amounts.total, settings.monthlyDate});
    transaction.commit();
    return static_cast<int>(customers.size());
}

namespace {

// A standing billing row as the annual-fee run keeps it in memory, in the
// order the lookups search (row number, then the order of writing).
struct StoredRow {
    std::int64_t id = 0;  // 0 for a row this run added
    int customer = 0;
    int rivi = 0;
    QString code;
    Money price;
    double quantity = 0;
    bool quantityNull = true;
};

// The base price of a code's edition; none for a code that names none.
std::optional<Money> basePrice(const QString& code, const BillingSettings& s) {
    if (code.startsWith(u"YQ"_s) || code.startsWith(u"YP"_s)) return settingMoney(s.basePriceP);
    if (code.startsWith(u"YT"_s)) return settingMoney(s.basePriceT);
    return std::nullopt;
}

Money letterPrice(const QString& code, const BillingSettings& s) {
    return settingMoney(s.pricePerLetter) * (code.size() - 3);
}

Money standardPrice(const QString& code, const BillingSettings& s, Money otherwise) {
    const std::optional<Money> base = basePrice(code, s);
    return base ? *base + letterPrice(code, s) : otherwise;
}

}  // namespace

int writeAnnualFeeRows(Database& db, const BillingSettings& s) {
    platform::db::Transaction transaction;
    // Stored codes made canonical first.
    {
        Recordset rs = db.openRecordset(u"SELECT ID, Tuotekoodi FROM Laskutusrivit ORDER BY "
                                        "Asiakasnum, Rivi"_s,
                                        RecordsetType::Snapshot);
        QList<std::pair<std::int64_t, QString>> changes;
        for (; !rs.eof(); rs.moveNext()) {
            bool null = false;
            QString code = rs.text(1, &null);
            if (null) continue;
            if (!(code.startsWith(u"YT"_s) || code.startsWith(u"YQ"_s) || code.startsWith(u"YP"_s)))
                continue;
            if (!code.isEmpty() && code.back().isDigit()) continue;
            const QString trimmed = code.trimmed();
            const QString canonical = MaaritaTuotteet(code, 0);
            if (canonical != trimmed) changes.append({rs.value(0).toInt(), canonical});
        }
        for (const auto& [id, code] : changes)
            db.execute(u"UPDATE Laskutusrivit SET Tuotekoodi = ? WHERE ID = ?"_s, {code, id});
    }
    QList<Value> parameters{s.groupVerto, s.limitVerto};
    for (const QString& g : s.groupsKr) parameters << g;
    parameters << s.limitKr;
    Recordset customers = db.openRecordset(
        u"SELECT Asiakasnum, Nimi, Tuotteet, LASKLISA FROM Asiakk WHERE Tuotteet > '' AND "
        "Tuotteet <> '-' AND ((Asiakasryhma = ? AND Asiakasnum <= ?) OR (Asiakasryhma IN ("_s +
            placeholders(s.groupsKr.size()) + u") AND Asiakasnum <= ?)) ORDER BY Asiakasnum"_s,
        RecordsetType::Snapshot, parameters);
    std::vector<StoredRow> stored;
    {
        Recordset rs = db.openRecordset(u"SELECT ID, Asiakasnum, Rivi, Tuotekoodi, Yksikkohinta, Maara "
                                        "FROM Laskutusrivit ORDER BY Rivi, ID"_s,
                                        RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            StoredRow row;
            row.id = rs.value(0).toInt();
            row.customer = static_cast<int>(rs.value(1).toInt());
            row.rivi = static_cast<int>(rs.value(2).toInt());
            row.code = rs.text(3);
            row.price = rs.money(4);
            row.quantityNull = rs.value(5).isNull();
            row.quantity = rs.value(5).toDouble();
            stored.push_back(row);
        }
    }
    if (customers.eof()) {
        transaction.commit();
        return 0;
    }
    const Money vatPercent = settingMoney(s.annualVatPercent);
    int written = 0;
    QList<int> processed;
    for (; !customers.eof(); customers.moveNext()) {
        const int customer = static_cast<int>(customers.value(0).toInt());
        const QString name = customers.text(1);
        QString products = customers.text(2);
        const bool extra = !customers.text(3).isEmpty();
        if (products.startsWith(u'T') || products.startsWith(u'P') || products.startsWith(u'Q')) {
            products = u'Y' + products;
            db.execute(u"UPDATE Asiakk SET Tuotteet = ? WHERE Asiakasnum = ?"_s, {products, customer});
        }
        QString code = products;
        Money minimum;
        const qsizetype blank = code.indexOf(u' ');
        if (blank >= 3) {
            const QString rest = code.mid(blank + 1);
            code = code.left(blank);
            if (!rest.isEmpty()) minimum = Money::parsePrefix(rest);
        }
        const std::optional<Money> base = basePrice(code, s);
        if (!base && !isSpecialProductCode(code))
            platform::ui::MsgBox(u"ASIAKK.Tuotteet -kentässä olevaa tuotekoodia "_s + code +
                                     u" ei tunnistettu.\r\nAsiakas "_s + QString::number(customer) +
                                     u' ' + name,
                                 style::Information);
        // A bare "YL" would only be added again at every run; its message
        // is all it gets.
        if (code == u"YL") continue;
        Money computed = base.value_or(Money()) + letterPrice(code, s);
        if (minimum > computed) computed = minimum;
        int users = 0;
        if (!code.isEmpty() && code.back() >= u'a' && code.back() <= u'z') {
            const QChar letter = code.back();
            users = letter.unicode() - u'a' + 1;
            code.remove(letter);
        }
        processed << customer;
        for (int rivi = 1; rivi <= (users > 0 ? 2 : 1); ++rivi) {
            const bool main = rivi == 1;
            const QString rowCode = main ? code : u"YL"_s;
            const Money p = main ? computed : settingMoney(s.extraUserPrice);
            // A "Q" code finds its row stored in the "P" form.
            QString storedCode = rowCode;
            storedCode.replace(u'Q', u'P');
            StoredRow* found = nullptr;
            for (StoredRow& row : stored) {
                if (row.customer != customer) continue;
                if (main ? (row.code != u"YL" && (row.code == rowCode || row.code == storedCode))
                         : row.code == u"YL") {
                    found = &row;
                    break;
                }
            }
            Money e = p;
            if (found) {
                e = found->price;
                if (e.isZero())
                    e = standardPrice(found->code, s, main ? Money() : settingMoney(s.extraUserPrice));
            }
            Money price = p;
            if (main && e != p) {
                if (extra)
                    price = e;
                else if (rowCode.contains(u'J') || rowCode.contains(u'W') || rowCode.contains(u'S'))
                    price = std::max(p, e);
            }
            const QString text = main ? VuosimaksuNimike(rowCode, s.annualYear, s) : s.extraUserText;
            Money quantity;
            if (found && !found->quantityNull)
                quantity = Money::fromReal(found->quantity).rounded(2, Rounding::HalfEven);
            if (quantity.isZero()) quantity = main ? Money::fromUnits(1) : Money::fromUnits(users);
            const Amounts a = amountsOf(price, quantity, vatPercent);
            if (found && found->id > 0) {
                db.execute(u"UPDATE Laskutusrivit SET Rivi = ?, Tuotekoodi = ?, Nimike = ?, "
                           "Yksikkohinta = ?, Maara = ?, Al_veroton = ?, Alvprosentti = ?, Alv = ?, "
                           "Yhteensa = ? WHERE ID = ?"_s,
                           {rivi, storedCode, text, price, quantity.toDouble(), a.net,
                            vatPercent.toDouble(), a.vat, a.total, found->id});
            } else {
                db.execute(u"INSERT INTO Laskutusrivit (Asiakasnum, Rivi, Tuotekoodi, Nimike, "
                           "Yksikkohinta, Maara, Al_veroton, Alvprosentti, Alv, Yhteensa) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                           {customer, rivi, storedCode, text, price, quantity.toDouble(), a.net,
                            vatPercent.toDouble(), a.vat, a.total});
            }
            if (found) {
                found->code = storedCode;
                found->price = price;
                found->quantity = quantity.toDouble();
                found->quantityNull = false;
            } else {
                stored.push_back({-1, customer, rivi, storedCode, price, quantity.toDouble(), false});
            }
            if (rowCode.contains(u'Q')) {
                products.replace(u'Q', u'P');
                db.execute(u"UPDATE Asiakk SET Tuotteet = ? WHERE Asiakasnum = ?"_s,
                           {products, customer});
            }
            ++written;
        }
    }
    // The year moves in the main rows of the customers processed only.
    for (const int customer : processed) {
        Recordset rs = db.openRecordset(u"SELECT ID, Nimike FROM Laskutusrivit WHERE Asiakasnum = ? "
                                        "AND Rivi = 1 AND Nimike LIKE ?"_s,
                                        RecordsetType::Snapshot,
                                        {customer, u"*"_s + s.previousYear + u'*'});
        QList<std::pair<std::int64_t, QString>> changes;
        for (; !rs.eof(); rs.moveNext())
            changes.append({rs.value(0).toInt(), rs.text(1).replace(s.previousYear, s.annualYear)});
        for (const auto& [id, text] : changes)
            db.execute(u"UPDATE Laskutusrivit SET Nimike = ? WHERE ID = ?"_s, {text, id});
    }
    transaction.commit();
    platform::ui::MsgBox(u"Laskutustiedot muodostettu, "_s + QString::number(written) + u" kpl"_s,
                         style::Information);
    return written;
}

}  // namespace kx::tools::billing
