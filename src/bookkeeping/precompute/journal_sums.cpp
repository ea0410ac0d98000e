#include "bookkeeping/precompute/journal_sums.h"

#include "bookkeeping/chart/chart_names.h"
#include "platform/db/jet_text.h"
#include "platform/db/recordset.h"

#include <QHash>
#include <algorithm>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::bookkeeping {

namespace {

QList<Value> periodBounds(const QDate& start, const QDate& end) { return {start, end.addDays(1)}; }

bool wholeJournal(const QDate& start, const QDate& end) {
    return !start.isValid() || !end.isValid();
}

// <0, 0, >0 as the engine's GROUP BY orders two values of a text column: a
// Null before any text, texts by the column's collation.
int compareGroupPart(const Value& a, const Value& b) {
    if (a.isNull() || b.isNull()) return int(b.isNull()) - int(a.isNull());
    return platform::db::jet::compareText(a.toText(), b.toText());
}

// Adds an entry's amount as the engine's SUM adds it: a whole number as it
// is, a REAL to the ten-thousandth; a Null adds nothing. False for a value
// SUM would read as text (or refuse), which only the engine can add.
bool addAmount(Money& sum, const Value& amount) {
    switch (amount.kind()) {
        case Value::Kind::Null:
            return true;
        case Value::Kind::Int:
        case Value::Kind::Double:
        case Value::Kind::Money:
            sum += amount.toMoney();
            return true;
        default:
            return false;
    }
}

}  // namespace

QList<AccountSums> accountSums(Database& db, const JournalSumNames& n, const QDate& start,
                               const QDate& end) {
    if (!db.isServer())
        if (auto scanned = scannedAccountSums(db, n, start, end)) return std::move(*scanned);
    return groupedAccountSums(db, n, start, end);
}

QList<AccountSums> groupedAccountSums(Database& db, const JournalSumNames& n, const QDate& start,
                                      const QDate& end) {
    Recordset rs = db.openRecordset(
        u"SELECT c.%1, c.%2, c.%3, SUM(IIf(j.%4 < ?, j.%5, 0)), SUM(IIf(j.%4 < ?, j.%5, 0)) "
        "FROM %6 AS c LEFT JOIN %7 AS j ON j.%8 = c.%1 GROUP BY c.%1, c.%2, c.%3"_s.arg(
            sqlName(n.account), sqlName(n.balanceOrPl), sqlName(n.opening), sqlName(n.jDate),
            sqlName(n.jAmount), sqlName(n.chart), sqlName(n.journal), sqlName(n.jAccount)),
        RecordsetType::Snapshot, periodBounds(start, end));
    QList<AccountSums> out;
    for (; !rs.eof(); rs.moveNext())
        out.append({rs.value(0).toText(), rs.value(1).toText() == u"1", rs.money(2), rs.money(3),
                    rs.money(4)});
    return out;
}

std::optional<QList<AccountSums>> scannedAccountSums(Database& db, const JournalSumNames& n,
                                                     const QDate& start, const QDate& end) {
    QList<AccountSums> out;
    QHash<QString, qsizetype> rowOf;  // an entry's account text: its row of out, -1 for none
    {
        Recordset rs = db.openRecordset(
            u"SELECT %1, %2, %3 FROM %4"_s.arg(sqlName(n.account), sqlName(n.balanceOrPl),
                                               sqlName(n.opening), sqlName(n.chart)),
            RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const QString account = rs.value(0).toText();
            rowOf.insert(account, out.size());
            out.append({account, rs.value(1).toText() == u"1", rs.money(2), {}, {}});
        }
    }
    // An account text the chart does not hold as such is matched as the
    // join matches it, by the engine's comparison: asked once for each text.
    const QString sameAccount =
        u"SELECT %1 FROM %2 WHERE %1 = ?"_s.arg(sqlName(n.account), sqlName(n.chart));
    Recordset rs = db.openRecordset(
        u"SELECT %1, IIf(%2 < ?, %3, 0), IIf(%2 < ?, %3, 0) FROM %4"_s.arg(
            sqlName(n.jAccount), sqlName(n.jDate), sqlName(n.jAmount), sqlName(n.journal)),
        RecordsetType::Snapshot, periodBounds(start, end));
    for (; !rs.eof(); rs.moveNext()) {
        bool none = false;
        const QString account = rs.text(0, &none);
        if (none) continue;  // an entry without an account joins none
        auto it = rowOf.constFind(account);
        if (it == rowOf.constEnd()) {
            qsizetype row = -1;
            Recordset same = db.openRecordset(sameAccount, RecordsetType::Snapshot, {account});
            if (!same.eof()) row = rowOf.value(same.value(0).toText(), -1);
            it = rowOf.insert(account, row);
        }
        if (*it < 0) continue;
        AccountSums& s = out[*it];
        if (!addAmount(s.before, rs.value(1)) || !addAmount(s.through, rs.value(2)))
            return std::nullopt;
    }
    return out;
}

std::vector<CentreSum> centreSums(Database& db, const JournalSumNames& n, const QDate& start,
                                  const QDate& end) {
    if (!db.isServer())
        if (auto scanned = scannedCentreSums(db, n, start, end)) return std::move(*scanned);
    return groupedCentreSums(db, n, start, end);
}

std::vector<CentreSum> groupedCentreSums(Database& db, const JournalSumNames& n, const QDate& start,
                                         const QDate& end) {
    // Where two groups differ only in letter case, which spelling the
    // engine gives the one group depends on how it reads the journal: this
    // query keeps the one it has always given.
    const bool whole = wholeJournal(start, end);
    const QString dates = whole ? QString() : u" AND %1 >= ? AND %1 < ?"_s.arg(sqlName(n.jDate));
    Recordset rs = db.openRecordset(
        u"SELECT %1, %2, SUM(%3) AS Summa FROM %4 WHERE %3 IS NOT NULL%5 GROUP BY %1, %2"_s.arg(
            sqlName(n.jAccount), sqlName(n.jCentre), sqlName(n.jAmount), sqlName(n.journal), dates),
        RecordsetType::Snapshot, whole ? QList<Value>{} : periodBounds(start, end));
    std::vector<CentreSum> out;
    for (; !rs.eof(); rs.moveNext())
        out.push_back(
            {rs.value(0), rs.value(1), rs.value(2).isNull() ? Money() : rs.value(2).toMoney()});
    return out;
}

std::optional<std::vector<CentreSum>> scannedCentreSums(Database& db, const JournalSumNames& n,
                                                        const QDate& start, const QDate& end) {
    const bool whole = wholeJournal(start, end);
    const QString amount =
        whole ? sqlName(n.jAmount)
              : u"IIf(%1 >= ? AND %1 < ?, %2, Null)"_s.arg(sqlName(n.jDate), sqlName(n.jAmount));
    Recordset rs = db.openRecordset(
        u"SELECT %1, %2, %3 FROM %4"_s.arg(sqlName(n.jAccount), sqlName(n.jCentre), amount,
                                           sqlName(n.journal)),
        RecordsetType::Snapshot, whole ? QList<Value>{} : periodBounds(start, end));
    // The groups by the stored texts first.
    struct Stored {
        QString account, centre;
        bool accountNull = false, centreNull = false;
        bool operator==(const Stored&) const = default;
    };
    struct StoredHash {
        size_t operator()(const Stored& k) const {
            return qHashMulti(0, k.account, k.centre, k.accountNull, k.centreNull);
        }
    };
    std::unordered_map<Stored, size_t, StoredHash> groupOf;
    std::vector<CentreSum> out;
    for (; !rs.eof(); rs.moveNext()) {
        const Value amount = rs.value(2);
        if (amount.isNull()) continue;  // no amount, or dated outside the range
        Money sum;
        if (!addAmount(sum, amount)) return std::nullopt;
        Stored key;
        key.account = rs.text(0, &key.accountNull);
        key.centre = rs.text(1, &key.centreNull);
        const auto [it, added] = groupOf.try_emplace(key, out.size());
        if (added)
            out.push_back({key.accountNull ? Value() : Value(key.account),
                           key.centreNull ? Value() : Value(key.centre), sum});
        else
            out[it->second].sum += sum;
    }
    // Then whether the engine would have made any two of them one.
    auto compare = [](const CentreSum* a, const CentreSum* b) {
        if (const int c = compareGroupPart(a->account, b->account); c != 0) return c;
        return compareGroupPart(a->centre, b->centre);
    };
    std::vector<const CentreSum*> order;
    order.reserve(out.size());
    for (const CentreSum& s : out) order.push_back(&s);
    std::sort(order.begin(), order.end(),
              [&](const CentreSum* a, const CentreSum* b) { return compare(a, b) < 0; });
    for (size_t i = 1; i < order.size(); ++i)
        if (compare(order[i - 1], order[i]) == 0) return std::nullopt;
    return out;
}

}  // namespace kx::bookkeeping
