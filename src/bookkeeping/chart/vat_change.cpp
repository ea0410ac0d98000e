#include "bookkeeping/chart/vat_change.h"

#include "core/locale_settings.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"

#include <QRegularExpression>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::Rounding;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::bookkeeping {

namespace {

struct Target {
    QString table, rate, select;
};

Target target(VatKind kind) {
    switch (kind) {
        case VatKind::Products:
        case VatKind::ProductsAndRows:
            return {u"Tuotteet"_s, u"Alv_pros"_s,
                    u"SELECT Tuotekoodi, Nimike, Yks_hinta_netto, Alv_pros, Yks_hinta FROM "
                    "Tuotteet"_s};
        case VatKind::Accounts:
            return {u"Tilit"_s, u"AlvPros"_s,
                    u"SELECT Tilinumero, [Tilin nimi], AlvPros FROM Tilit"_s};
        case VatKind::PurchaseAccounts:
            return {u"Tilit"_s, u"Alv_pros"_s,
                    u"SELECT Tilinro, Tilin_nimi, Alv_pros FROM Tilit"_s};
        case VatKind::None:
            break;
    }
    return {};
}

bool isZero(const Value& rate) { return rate.isNull() || rate.toMoney() == Money(); }

// The condition on a rate column: 0 takes the empty ones with it.
QString condition(const QString& column, const Value& rate, QList<Value>& params) {
    if (isZero(rate)) return u" WHERE "_s + column + u" = 0 OR "_s + column + u" IS NULL"_s;
    params << rate;
    return u" WHERE "_s + column + u" = ?"_s;
}

Money money(const Value& v) { return v.isNull() ? Money() : v.toMoney(); }

QString pointText(Money rate) {
    QString t = rate.rounded(1, Rounding::HalfAwayFromZero).toText(1);
    if (t.endsWith(u".0"_s)) t.chop(2);
    return t;
}

}  // namespace

VatKind vatKindOf(const QString& code) {
    if (code == u"KIRJA"_s) return VatKind::Accounts;
    if (code == u"OSTOT"_s) return VatKind::PurchaseAccounts;
    if (code == u"LASKU"_s) return VatKind::Products;
    if (code == u"VESIL"_s || code == u"KAUKO"_s || code == u"JASEN"_s || code == u"SOPIM"_s)
        return VatKind::ProductsAndRows;
    return VatKind::None;
}

QString rateText(Money rate) {
    QString t = rate.toText(4);
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.'))) t.chop(1);
    return t.replace(u'.', core::GetDecimalSeparator());
}

QList<VatRate> vatRates(Database& db, VatKind kind) {
    QList<VatRate> out;
    const Target t = target(kind);
    if (t.table.isEmpty()) return out;
    Recordset rs =
        db.openRecordset(u"SELECT %2 FROM %1 GROUP BY %2 ORDER BY %2"_s.arg(t.table, t.rate),
                         RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) out << VatRate{rs.value(0), rateText(money(rs.value(0)))};
    return out;
}

VatView vatView(VatKind kind, const Value& rate) {
    const Target t = target(kind);
    VatView view;
    if (t.table.isEmpty()) return view;
    view.sql = t.select + condition(t.rate, rate, view.parameters);
    return view;
}

int roundingDecimals(Database& db, const Value& rate) {
    const VatView view = vatView(VatKind::Products, rate);
    Recordset rs = db.openRecordset(view.sql, RecordsetType::Snapshot, view.parameters);
    for (; !rs.eof(); rs.moveNext())
        for (const char* field : {"Yks_hinta_netto", "Yks_hinta"}) {
            const Money m = money(rs.value(QString::fromLatin1(field)));
            if (m != m.rounded(2)) return 4;
        }
    return 2;
}

int changeProductVat(Database& db, const Value& oldRate, Money newRate, int decimals) {
    QList<Value> params;
    const QString where = condition(u"Alv_pros"_s, oldRate, params);
    struct Product {
        QString code;
        Money net;
    };
    QList<Product> products;
    {
        Recordset rs =
            db.openRecordset(u"SELECT Tuotekoodi, Yks_hinta_netto FROM Tuotteet"_s + where,
                             RecordsetType::Snapshot, params);
        for (; !rs.eof(); rs.moveNext())
            products << Product{rs.value(0).toText(), money(rs.value(1))};
    }
    platform::db::Transaction transaction;
    for (const Product& p : products) {
        const Money gross = (p.net + p.net.percent(newRate, Rounding::HalfEven))
                                .rounded(decimals, Rounding::HalfEven);
        db.execute(u"UPDATE Tuotteet SET Alv_pros = ?, Yks_hinta = ? WHERE Tuotekoodi = ?"_s,
                   {newRate.toDouble(), gross, p.code});
    }
    transaction.commit();
    return static_cast<int>(products.size());
}

int changeBillingRowVat(Database& db, const Value& oldRate, Money newRate, int decimals) {
    QList<Value> params;
    const QString where = condition(u"Alvprosentti"_s, oldRate, params);
    QList<std::pair<Value, Money>> billing;  // ID, net total
    {
        Recordset rs = db.openRecordset(u"SELECT ID, Al_veroton FROM Laskutusrivit"_s + where,
                                        RecordsetType::Snapshot, params);
        for (; !rs.eof(); rs.moveNext()) billing << std::pair{rs.value(0), money(rs.value(1))};
    }
    platform::db::Transaction transaction;
    for (const auto& [id, net] : std::as_const(billing)) {
        const Money vat =
            net.percent(newRate, Rounding::HalfEven).rounded(decimals, Rounding::HalfEven);
        db.execute(
            u"UPDATE Laskutusrivit SET Alvprosentti = ?, Alv = ?, Yhteensa = ? WHERE ID = ?"_s,
            {newRate.toDouble(), vat, net + vat, id});
    }
    transaction.commit();
    return static_cast<int>(billing.size());
}

QString renameWithRate(const QString& name, Money oldRate, Money newRate, bool percentSign) {
    const QString oldP = pointText(oldRate);
    QString oldC = oldP;
    oldC.replace(u'.', u',');
    QString newN = pointText(newRate);
    newN.replace(u'.', core::GetDecimalSeparator());
    QString out = name;
    for (const QString& old : {oldP, oldC}) {
        const QString pattern = u"(?<![0-9])(?<![0-9][.,])"_s + QRegularExpression::escape(old) +
                                (percentSign ? u"(?=\\s?%)"_s : u"(?![0-9]|[.,][0-9])"_s);
        out.replace(QRegularExpression(pattern), newN);
    }
    return out;
}

namespace {

int changeAccounts(Database& db, const QString& key, const QString& nameColumn,
                   const QString& rateColumn, const Value& oldRate, Money newRate, bool percent) {
    struct Account {
        QString key, name;
    };
    QList<Account> accounts;
    {
        Recordset rs = db.openRecordset(
            u"SELECT %1, %2 FROM Tilit WHERE %3 = ?"_s.arg(key, nameColumn, rateColumn),
            RecordsetType::Snapshot, {oldRate});
        for (; !rs.eof(); rs.moveNext())
            accounts << Account{rs.value(0).toText(),
                                rs.value(1).isNull() ? QString() : rs.value(1).toText()};
    }
    platform::db::Transaction transaction;
    db.execute(u"UPDATE Tilit SET %1 = ? WHERE %1 = ?"_s.arg(rateColumn),
               {newRate.toDouble(), oldRate});
    const Money old = money(oldRate);
    for (const Account& a : accounts) {
        const QString renamed = renameWithRate(a.name, old, newRate, percent);
        if (renamed != a.name)
            db.execute(u"UPDATE Tilit SET %1 = ? WHERE %2 = ?"_s.arg(nameColumn, key),
                       {renamed, a.key});
    }
    transaction.commit();
    return static_cast<int>(accounts.size());
}

}  // namespace

int changeAccountVat(Database& db, const Value& oldRate, Money newRate) {
    return changeAccounts(db, u"Tilinumero"_s, u"[Tilin nimi]"_s, u"AlvPros"_s, oldRate, newRate,
                          true);
}

int changePurchaseAccountVat(Database& db, const Value& oldRate, Money newRate) {
    return changeAccounts(db, u"Tilinro"_s, u"Tilin_nimi"_s, u"Alv_pros"_s, oldRate, newRate,
                          false);
}

}  // namespace kx::bookkeeping
