// The row relation look-up and the derived price.

#include "register/rows/price_lookup.h"

#include "core/database.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "register/fields/field_exit.h"
#include "register/rows/row_store.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace db = platform::db;
using platform::Money;
using platform::Rounding;
using platform::Value;

namespace {

bool leftAlone(const QString& item) { return item.trimmed().isEmpty() || item.trimmed() == u"0"; }

Money moneyOf(const Value& v) { return v.isNull() ? Money() : v.toMoney(); }

std::optional<Value> firstValue(db::Database& database, const QString& sql, const QList<Value>& params) {
    db::Recordset rs = database.openRecordset(sql, db::RecordsetType::Snapshot, params);
    if (rs.eof()) return std::nullopt;
    return rs.value(0);
}

}  // namespace

std::optional<RowRelation> rowRelationFromTag(const QString& tag) {
    const QStringList items = core::SiistiTeksti(tag).split(u',');
    if (items.size() < 7) return std::nullopt;
    RowRelation r;
    r.table = items[3].trimmed();
    r.codeField = items[4].trimmed();
    r.keyField = items[5].trimmed();
    r.targets = items.mid(6);
    return r;
}

QString discountField(const QString& group) {
    if (group == u"1") return u"AL_PROS2"_s;
    if (group == u"2") return u"AL_PROS3"_s;
    if (group == u"3") return u"AL_PROS4"_s;
    if (group == u"4") return u"AL_PROS5"_s;
    return u"AL_PROS"_s;
}

bool DerivedPrice::differs() const { return price != listNet.rounded(2, Rounding::HalfEven); }

DerivedPrice HaeHinta(db::Database& database, const QString& productCode, const QString& customerNumber,
                      const QDate& date) {
    DerivedPrice p;
    const std::optional<Money> customer = localNumber(customerNumber);
    if (!customer || *customer < Money::fromUnits(1) || !date.isValid()) return p;
    const Value product(productCode);
    const Value customerValue(customer->rounded(0, Rounding::TowardZero).raw() / Money::kScale);
    if (auto v = firstValue(database, u"SELECT YKS_HINTA_NETTO FROM Tuotteet WHERE TUOTEKOODI = ?"_s, {product}))
        p.listNet = moneyOf(*v);
    QDate saleDate;
    {
        db::Recordset rs = database.openRecordset(
            u"SELECT Ajorivit.YKS_HINTA, Laskut.PAIVAYS FROM Ajorivit INNER JOIN Laskut ON "
            "Ajorivit.LASKU_NRO = Laskut.LASKUNRO WHERE Ajorivit.TUOTEKOODI = ? AND Laskut.AS_NRO = ? "
            "AND Laskut.PAIVAYS < ? ORDER BY Laskut.PAIVAYS DESC, Laskut.LASKUNRO DESC, Ajorivit.RIVI DESC"_s,
            db::RecordsetType::Snapshot, {product, customerValue, Value(date)});
        if (rs.eof()) return p;
        p.lastSale = moneyOf(rs.value(0));
        saleDate = rs.value(1).toDate();
    }
    const QString purchases =
        u"SELECT ORIVIT.YKS_HINTA FROM ORIVIT INNER JOIN OSTOLASK ON ORIVIT.LASKU_NRO = OSTOLASK.NRO "
        "WHERE ORIVIT.TUOTEKOODI = ? AND OSTOLASK.PAIVAYS < ? "
        "ORDER BY OSTOLASK.PAIVAYS DESC, OSTOLASK.NRO DESC, ORIVIT.RIVI DESC"_s;
    // "On or before a date" as "before the next day", so that a stored time
    // of day does not matter.
    const auto at = firstValue(database, purchases, {product, Value(saleDate.addDays(1))});
    if (!at) return p;
    p.purchaseAtSale = moneyOf(*at);
    const auto now = firstValue(database, purchases, {product, Value(date.addDays(1))});
    if (!now) return p;
    p.currentPurchase = moneyOf(*now);
    const Money zero;
    if (p.lastSale <= zero || p.purchaseAtSale <= zero || p.currentPurchase <= zero ||
        p.lastSale < p.purchaseAtSale)
        return p;
    p.price = centsOfQuotient(WideInt(p.lastSale.raw()) * p.currentPurchase.raw(),
                              WideInt(p.purchaseAtSale.raw()) * (Money::kScale / 100));
    return p;
}

QString derivedPriceMessage(const DerivedPrice& p, const QLocale& locale) {
    const auto f = [&](Money m) { return m.format(locale, 2); };
    const Money shown = p.purchaseAtSale.isZero()
                            ? Money()
                            : p.currentPurchase.multipliedBy(p.lastSale, Rounding::HalfEven)
                                  .dividedBy(p.purchaseAtSale, Rounding::HalfEven);
    return u"Hinnoittelu, Ostohinta * (Edellinen myyntihinta/Edellinen ostohinta): \n\n"_s +
           f(p.currentPurchase) + u" * ("_s + f(p.lastSale) + u"/"_s + f(p.purchaseAtSale) + u") = "_s +
           f(shown) + u"\n\nHinnaston hinta: "_s + f(p.listNet);
}

std::optional<std::vector<std::optional<QString>>> rowRelationValues(
    db::Database& database, const RowRelation& relation, const QString& key, const RelationContext& context,
    std::optional<DerivedPrice>* derived) {
    QStringList fields;
    for (const QString& item : relation.targets)
        if (!leftAlone(item)) fields << item.trimmed();
    if (fields.isEmpty()) return std::nullopt;
    const bool groups = context.vatMode == u"3";
    if (groups) fields << u"AL_PROS2"_s << u"AL_PROS3"_s << u"AL_PROS4"_s << u"AL_PROS5"_s;
    db::Recordset rs = database.openRecordset(u"SELECT "_s + fields.join(u',') + u" FROM "_s + relation.table +
                                                  u" WHERE "_s + relation.keyField + u" = ?"_s,
                                              db::RecordsetType::Snapshot, {Value(key)});
    if (rs.eof()) return std::nullopt;
    const auto text = [&](const QString& field) {
        const int f = rs.fieldIndex(field);
        const Value v = rs.value(f);
        if (v.isNull()) return QString();
        const int code = db::typeCode(rs.field(f).type());
        if (code == 3 || code == 4 || code == 5 || code == 6 || code == 7 || code == 19 || code == 20 ||
            code == 21)
            return localNumberText(v.toMoney());
        if (code == 8) return core::userLocale().toString(v.toDate(), QLocale::ShortFormat);
        return v.toText();
    };
    std::vector<std::optional<QString>> values;
    for (const QString& item : relation.targets) {
        if (leftAlone(item)) {
            values.emplace_back();
            continue;
        }
        const QString field = item.trimmed();
        QString value = text(field);
        if (field.compare(u"YKS_HINTA"_s, Qt::CaseInsensitive) == 0 && context.pricingKind &&
            context.vatMode == u"21") {
            const DerivedPrice p = HaeHinta(database, key, context.customerNumber, context.invoiceDate);
            if (p.price > Money()) {
                value = localNumberText(p.price);
                if (derived) *derived = p;
            }
        }
        if (field.compare(u"AL_PROS"_s, Qt::CaseInsensitive) == 0 && groups)
            value = text(discountField(context.discountGroup));
        values.push_back(value);
    }
    return values;
}

}  // namespace kx::reg
