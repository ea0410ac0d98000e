#include "invoicing/contracts/billing_grid.h"

#include "core/database.h"
#include "core/date_entry.h"
#include "core/text.h"
#include "invoicing/contracts/billing_cycle.h"
#include "invoicing/contracts/billing_rows.h"
#include "invoicing/contracts/contract_steps.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/error.h"

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;
using kx::platform::Money;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::invoicing {

namespace {

int monthNumber(const Value& v, int empty) {
    if (v.isNull()) return empty;
    const QDate d = v.toDate();
    if (!d.isValid()) return empty;
    return d.year() * 100 + d.month();
}

QString dateLiteral(const QDate& d) { return u"#"_s + d.toString(u"MM/dd/yyyy"_s) + u"#"_s; }

QString text(const Recordset& rs, const QString& name) {
    return core::KentanArvo(rs, name, 10).toText();
}
Money amount(const Recordset& rs, const QString& name) {
    return core::KentanArvo(rs, name, 7).toMoney();
}

// The cycle condition on Paiva1 for the billing date, or empty.
QString cycleCondition(int n, const QDate& d, bool yearlyAlternative) {
    if (n != 3 && n != 12 && n != 24 && n != 36 && n != 48) return {};
    const QString due = u"Paiva1 <= "_s + dateLiteral(d) + u" AND "_s +
                        TeeKkJaksoRajaus(n, d.year(), d.month(), u"Paiva1"_s);
    if (n == 3 && yearlyAlternative)
        return u"(("_s + due + u") OR ("_s +
               TeeKkJaksoRajaus(-12, d.year(), d.month(), u"Paiva1"_s) + u" AND Paiva2 IS NULL))"_s;
    return u"("_s + due + u")"_s;
}

QDate billingDate(const QString& text) {
    const QDate d = core::parseDateText(text.trimmed());
    if (!d.isValid())
        throw platform::Error(platform::errc::TypeMismatch,
                              u"Laskun päiväys '"_s + text + u"' ei ole päivämäärä."_s);
    return d;
}

// The names under which a query gives the customer name, the net and gross
// amounts and the row key (none for the forecast).
struct BlockFields {
    QString nimi, net, gross, id;
};

// Reads the query's records that pass into grid rows in blocks per customer,
// with the subtotals and totals.
BillingGridLoad readBlocks(Database& db, const QString& sql, const QList<Value>& params,
                           const std::function<bool(const Recordset&)>& passes,
                           const BlockFields& f) {
    BillingGridLoad load;
    QString lastCustomer;
    Recordset rs = db.openRecordset(sql, RecordsetType::Snapshot, params);
    for (; !rs.eof(); rs.moveNext()) {
        if (!passes(rs)) continue;
        BillingGridRow row;
        const QString nro = QString::number(core::KentanArvo(rs, u"Nro"_s, 7).toInt());
        if (nro != lastCustomer) {
            row.numero = nro;
            row.nimi = text(rs, f.nimi);
            row.ryhma = text(rs, u"Asiakasryhma"_s);
        }
        row.tuotekoodi = text(rs, u"Tuotekoodi"_s);
        row.nimike = text(rs, u"Nimike"_s);
        row.maara = amount(rs, u"Maara"_s);
        row.ahinta = amount(rs, u"Yksikkohinta"_s);
        row.alVeroton = amount(rs, f.net);
        row.summa = amount(rs, f.gross);
        if (!f.id.isEmpty()) row.id = core::KentanArvo(rs, f.id, 7).toInt();
        lastCustomer = nro;
        load.rows << row;
    }
    writeSubtotals(load.rows);
    load.totals = totalsOf(load.rows);
    return load;
}

}  // namespace

int billingCycle(const QString& group, bool numberOnly) {
    const double lead = core::leadingNumber(group.trimmed());
    int n = std::isfinite(lead) && std::fabs(lead) < 1e6 ? int(std::nearbyint(lead)) : 0;
    if (numberOnly) return n;
    const QString packed = group.toUpper().remove(u' ');
    static const std::array<std::pair<const char16_t*, int>, 5> texts{
        {{u"3KK", 3}, {u"12KK", 12}, {u"24KK", 24}, {u"36KK", 36}, {u"48KK", 48}}};
    for (const auto& [t, months] : texts)
        if (packed.contains(QString::fromUtf16(t))) return months;
    return n;
}

void writeSubtotals(QList<BillingGridRow>& rows) {
    Money sum;
    for (qsizetype r = rows.size() - 1; r >= 0; --r) {
        // The grid shows, and sums, its amounts at two decimals.
        sum += round2(rows[r].alVeroton);
        if (!rows[r].numero.isEmpty()) {
            rows[r].yhteensa = gridAmountText(sum);
            sum = Money();
        }
    }
}

BillingTotals totalsOf(const QList<BillingGridRow>& rows) {
    BillingTotals t;
    for (const BillingGridRow& r : rows)
        t.maara += round2(r.maara), t.net += round2(r.alVeroton), t.gross += round2(r.summa);
    return t;
}

BillingGridLoad HaeAsiakkaat(Database& db, const BillingFilter& filter,
                             std::optional<qint64> customer) {
    const QDate d = billingDate(filter.laskutusPv);
    const int b = d.year() * 100 + d.month();
    const QString g = filter.asiakasryhma.trimmed();
    const QString p = filter.tuoteryhma.trimmed();
    QList<Value> params;
    QStringList where;
    QString sql =
        u"SELECT ASIAKK.Asiakasnum AS Nro, ASIAKK.Nimi, ASIAKK.Asiakasryhma, '' AS Yht, "
        "Laskutusrivit.Tuotekoodi, Laskutusrivit.Nimike, Laskutusrivit.Maara, "
        "Laskutusrivit.Yksikkohinta, Laskutusrivit.Al_veroton, Laskutusrivit.Yhteensa, "
        "Laskutusrivit.ID AS RiviId, Laskutusrivit.Rivi, ASIAKK.Alkupvm AS SopAlkupvm, "
        "ASIAKK.Loppupvm AS SopLoppupvm, Laskutusrivit.Paiva1, Laskutusrivit.Paiva2 "_s;
    if (p.isEmpty()) {
        sql +=
            u"FROM ASIAKK LEFT JOIN Laskutusrivit ON ASIAKK.ASIAKASNUM = Laskutusrivit.ASIAKASNUM"_s;
    } else {
        // The product group narrows the billing rows through a subquery, so
        // that the product code of the cycle condition names one table only.
        sql +=
            u"FROM ASIAKK INNER JOIN Laskutusrivit ON ASIAKK.ASIAKASNUM = Laskutusrivit.ASIAKASNUM"_s;
    }
    if (!g.isEmpty()) where << u"ASIAKK.Asiakasryhma = ?"_s, params << g;
    if (!p.isEmpty()) {
        where
            << u"Laskutusrivit.Tuotekoodi IN (SELECT Tuotekoodi FROM Tuotteet WHERE Tuoteryhm = ?)"_s;
        params << p;
    } else if (!customer && filter.vainLaskutettavat) {
        where << u"Laskutusrivit.ASIAKASNUM IS NOT NULL"_s;
    }
    if (customer) where << u"ASIAKK.Asiakasnum = ?"_s, params << Value(std::int64_t(*customer));
    const QString cycle = cycleCondition(billingCycle(g, false), d, true);
    if (!cycle.isEmpty()) where << cycle;
    if (!where.isEmpty()) sql += u" WHERE "_s + where.join(u" AND "_s);
    sql += u" ORDER BY ASIAKK.Asiakasnum, ASIAKK.Nimi, ASIAKK.Asiakasryhma, Laskutusrivit.Rivi"_s;

    const bool monthTest = !customer;
    return readBlocks(db, sql, params,
                      [&](const Recordset& rs) {
                          if (!monthTest) return true;
                          const int s = monthNumber(rs.value(u"SopAlkupvm"_s), 0);
                          const int e = monthNumber(rs.value(u"SopLoppupvm"_s), 999999);
                          const int p1 = monthNumber(rs.value(u"Paiva1"_s), 0);
                          const int p2 = monthNumber(rs.value(u"Paiva2"_s), 999999);
                          return s <= b && b <= e && p1 <= b && b <= p2;
                      },
                      {u"Nimi"_s, u"Al_veroton"_s, u"Yhteensa"_s, u"RiviId"_s});
}

int replaceCustomerBlock(QList<BillingGridRow>& rows, int row, QList<BillingGridRow> fresh) {
    int line = std::clamp(row, 1, int(rows.size()));
    while (line > 1 && rows[line - 1].numero.isEmpty()) --line;
    int end = line;  // one past the block, 1-based
    while (end < rows.size() && rows[end].numero.isEmpty()) ++end;
    rows.remove(line - 1, end - line + 1);
    writeSubtotals(fresh);
    for (qsizetype i = 0; i < fresh.size(); ++i) rows.insert(line - 1 + i, fresh[i]);
    return line;
}

BillingGridLoad HaeAsiakkaat2(Database& db, const QDate& monthStart, const QString& asRyhma) {
    const int b = monthStart.year() * 100 + monthStart.month();
    QList<Value> params;
    QStringList where;
    QString sql =
        u"SELECT ASIAKK.Asiakasnum AS Nro, ASIAKK.Nimi AS AsNimi, ASIAKK.Asiakasryhma, '' AS Yht, "
        "Laskutusrivit.Tuotekoodi, Laskutusrivit.Nimike, Laskutusrivit.Maara, "
        "Laskutusrivit.Yksikkohinta, Laskutusrivit.Al_veroton AS LrAl_veroton, "
        "Laskutusrivit.Yhteensa AS LRYhteensa, Laskutusrivit.Rivi, ASIAKK.Alkupvm AS SopAlkupvm, "
        "ASIAKK.Loppupvm AS SopLoppupvm, Laskutusrivit.Paiva1, Laskutusrivit.Paiva2 "
        "FROM ASIAKK LEFT JOIN Laskutusrivit ON ASIAKK.ASIAKASNUM = Laskutusrivit.ASIAKASNUM"_s;
    if (!asRyhma.isEmpty()) where << u"ASIAKK.Asiakasryhma = ?"_s, params << asRyhma;
    const QString cycle = cycleCondition(billingCycle(asRyhma, true), monthStart, false);
    if (!cycle.isEmpty()) where << cycle;
    if (!where.isEmpty()) sql += u" WHERE "_s + where.join(u" AND "_s);
    sql += u" ORDER BY ASIAKK.Asiakasnum, ASIAKK.Nimi, ASIAKK.Asiakasryhma, Laskutusrivit.Rivi"_s;
    return readBlocks(db, sql, params,
                      [&](const Recordset& rs) {
                          const int s = monthNumber(rs.value(u"SopAlkupvm"_s), 0);
                          const int e = monthNumber(rs.value(u"SopLoppupvm"_s), 999999);
                          return s <= b && b <= e;
                      },
                      {u"AsNimi"_s, u"LrAl_veroton"_s, u"LRYhteensa"_s, QString()});
}

Forecast LaskeEnnuste(Database& db, const QDate& start, const QStringList& groups) {
    Forecast f;
    const QDate first(start.year(), start.month(), 1);
    bool any = false;
    for (const QString& g : groups) {
        const int n = billingCycle(g, true);
        if (n == 3 || n == 12 || n == 24) any = true;
    }
    if (!any) return f;
    // Rows without a start date take their contract's before anything is read.
    PaivitaSopAlkupvRiville(db);
    for (int r = 0; r < 24; ++r) f.rows << ForecastRow{first.addMonths(r), {}, {}};
    for (const QString& g : groups) {
        const int n = billingCycle(g, true);
        const int column = n == 3 ? 0 : n == 12 ? 1 : n == 24 ? 2 : -1;
        if (column < 0) continue;
        for (int r = 0; r < 24; ++r) {
            f.lastLoad = HaeAsiakkaat2(db, f.rows[r].month, g);
            f.rows[r].net[size_t(column)] = f.lastLoad.totals.net;
            f.rows[r].maara[size_t(column)] = f.lastLoad.totals.maara;
        }
    }
    return f;
}

QStringList salesReportFormulas(const QDate& alkaen, int level) {
    return {u"AlkaenPvm=Date("_s + QString::number(alkaen.year()) + u","_s +
                QString::number(alkaen.month()) + u",1)"_s,
            u"GroupLevel="_s + QString::number(level)};
}

QString salesReportSelection() {
    return u"{LASKUT.PAIVAYS} >= {@AlkaenPvm} AND "_s
           u"{LASKUT.Laskutyyppi} = 'TOIMITUS' AND "_s
           u"Left({AJORIVIT.TUOTEKOODI},1) IN ['V','R'] AND "_s
           u"{AJORIVIT.YKS_HINTA}>0 AND {AJORIVIT.MAARA}<>0"_s;
}

void writeMemberTotals(QList<MemberGridRow>& rows) {
    Money sum;
    for (qsizetype r = rows.size() - 1; r >= 0; --r) {
        if (rows[r].laskutetaan) sum += round2(rows[r].summa);
        if (!rows[r].numero.isEmpty()) {
            rows[r].yhteensa = gridAmountText(sum);
            sum = Money();
        }
    }
}

QList<MemberGridRow> HaeAsiakkaat(Database& db, const QString& ryhma) {
    QList<Value> params;
    QString sql =
        u"SELECT ASIAKK.Asiakasnum AS Nro, ASIAKK.Nimi, ASIAKK.Asiakasryhma, '' AS Yht, "
        "Laskutusrivit.Tuotekoodi, Laskutusrivit.Nimike, Laskutusrivit.Maara, "
        "Laskutusrivit.Yksikkohinta, Laskutusrivit.Yhteensa, Laskutusrivit.Rivi "
        "FROM ASIAKK INNER JOIN Laskutusrivit ON ASIAKK.ASIAKASNUM = Laskutusrivit.ASIAKASNUM"_s;
    if (!ryhma.isEmpty()) sql += u" WHERE ASIAKK.Asiakasryhma = ?"_s, params << ryhma;
    sql += u" ORDER BY ASIAKK.Asiakasnum, ASIAKK.Nimi, ASIAKK.Asiakasryhma, Laskutusrivit.Rivi"_s;
    QList<MemberGridRow> rows;
    QString lastCustomer;
    Recordset rs = db.openRecordset(sql, RecordsetType::Snapshot, params);
    for (; !rs.eof(); rs.moveNext()) {
        MemberGridRow row;
        const QString nro = QString::number(core::KentanArvo(rs, u"Nro"_s, 7).toInt());
        if (nro != lastCustomer) {
            row.numero = nro;
            row.nimi = text(rs, u"Nimi"_s);
            row.ryhma = text(rs, u"Asiakasryhma"_s);
        }
        row.tuotekoodi = text(rs, u"Tuotekoodi"_s);
        row.nimike = text(rs, u"Nimike"_s);
        row.maara = amount(rs, u"Maara"_s);
        row.ahinta = amount(rs, u"Yksikkohinta"_s);
        row.summa = amount(rs, u"Yhteensa"_s);
        lastCustomer = nro;
        rows << row;
    }
    writeMemberTotals(rows);
    return rows;
}

}  // namespace kx::invoicing
