#include "bookkeeping/precompute/vat_rates.h"

#include "bookkeeping/chart/chart_names.h"
#include "bookkeeping/journal/journal_names.h"
#include "bookkeeping/journal/vat_accounts.h"
#include "bookkeeping/precompute/period_balances.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "dispatch/openers.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"

#include <QHash>
#include <QSet>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::bookkeeping {

namespace {

// The month-end VAT postings' codes: their rows are never touched.
QStringList excludedCodes(bool english) {
    return english ? QStringList{u"V99"_s, u"V91"_s, u"V92"_s}
                   : QStringList{u"299"_s, u"291"_s, u"292"_s, u"399"_s, u"391"_s, u"392"_s};
}

// The codes that make a voucher a VAT voucher.
QStringList postingCodes(bool english) { return vatPostingCodes(english); }

// The codes whose own row gets 0 inside a VAT voucher: both editions'
// posting codes and 331 to 333, which zero their row without making the
// voucher a VAT voucher.
const QSet<QString>& zeroedCodes() {
    static const QSet<QString> codes = [] {
        QSet<QString> s;
        for (const QString& c : postingCodes(false) + postingCodes(true)) s.insert(c);
        s.insert(u"331"_s);
        s.insert(u"332"_s);
        s.insert(u"333"_s);
        return s;
    }();
    return codes;
}

QString placeholders(qsizetype count) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i) marks << u"?"_s;
    return marks.join(u',');
}

QList<Value> values(const QStringList& texts) {
    QList<Value> out;
    for (const QString& t : texts) out << t;
    return out;
}

}  // namespace

int AlvTiedotTositteille(Database& db, bool english, const QDate& start, const QDate& end) {
    const JournalNames& n = journalNames(english);
    const QString chartVat = english ? u"vatrate"_s : u"AlvPros"_s;
    const QString rowVat = english ? u"vatrate"_s : u"Veroprosentti"_s;
    // Entry dates may carry a time of day: the end bound is the next midnight.
    const QList<Value> range{start, end.addDays(1)};
    const QString inRange = u"%1 >= ? AND %1 < ?"_s.arg(sqlName(n.date));

    QHash<QString, double> rates;
    for (Recordset rs =
             db.openRecordset(u"SELECT %1, %2 FROM %3"_s.arg(sqlName(n.account), sqlName(chartVat),
                                                             sqlName(n.chart)),
                              RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        rates.insert(rs.value(0).toText(), rs.value(1).isNull() ? 0.0 : rs.value(1).toDouble());

    const QStringList posting = postingCodes(english);
    QSet<std::int64_t> vatVouchers;
    for (Recordset rs =
             db.openRecordset(u"SELECT %1 FROM %2 WHERE %3 IN (%4) AND %5 GROUP BY %1"_s.arg(
                                  sqlName(n.voucher), sqlName(n.journal), sqlName(n.code),
                                  placeholders(posting.size()), inRange),
                              RecordsetType::Snapshot, values(posting) + range);
         !rs.eof(); rs.moveNext())
        vatVouchers.insert(rs.value(0).toInt());

    const QStringList excluded = excludedCodes(english);
    struct Change {
        Value id;
        double rate;
        Value stored;  // the row's rate before
    };
    QList<Change> changes;
    // What the rows on accounts with a rate add up to in each voucher without
    // a VAT row: a voucher whose such rows add up to nothing only moves an
    // amount between taxed accounts (a correction of the account), so it
    // holds no VAT of its own. Read as VAT-inclusive it moved VAT from one
    // account to the other in the report by account, although the VAT rows
    // of the vouchers where the VAT was booked say where it belongs.
    struct Rated {
        Money sum;
        bool moves = false;  // some row has an amount
    };
    QHash<std::int64_t, Rated> rated;
    QList<std::int64_t> grossRows;  // index into changes, voucher by voucher
    QList<std::int64_t> grossVouchers;
    // A row without a code (Null, as rows written before the row save wrote
    // the code's trimmed text) reads as one with the empty code: it is no
    // month-end VAT posting and its VAT belongs in the reports.
    for (Recordset rs = db.openRecordset(
             u"SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE (%4 IS NULL OR %4 NOT IN (%8)) AND %9"_s
                 .arg(sqlName(n.rowId), sqlName(n.voucher), sqlName(n.jAccount), sqlName(n.code),
                      sqlName(n.amount), sqlName(rowVat), sqlName(n.journal),
                      placeholders(excluded.size()), inRange),
             RecordsetType::Snapshot, values(excluded) + range);
         !rs.eof(); rs.moveNext()) {
        const auto rate = rates.constFind(rs.value(2).toText());
        if (rate == rates.cend()) continue;
        const std::int64_t voucher = rs.value(1).toInt();
        double value = *rate;
        if (vatVouchers.contains(voucher)) {
            value = !rs.value(3).isNull() && zeroedCodes().contains(rs.value(3).toText()) ? 0.0
                                                                                          : -*rate;
        } else if (value != 0.0) {
            const Money amount = rs.value(4).isNull() ? Money() : rs.value(4).toMoney();
            Rated& r = rated[voucher];
            r.sum += amount;
            r.moves = r.moves || !amount.isZero();
            grossRows << changes.size();
            grossVouchers << voucher;
        }
        changes.append({rs.value(0), value, rs.value(5)});
    }
    for (qsizetype i = 0; i < grossRows.size(); ++i)
        if (const Rated r = rated.value(grossVouchers[i]); r.moves && r.sum.isZero())
            changes[grossRows[i]].rate = 0.0;

    platform::db::Transaction transaction;
    const QString write = u"UPDATE %1 SET %2 = ? WHERE %3 = ?"_s.arg(
        sqlName(n.journal), sqlName(rowVat), sqlName(n.rowId));
    // Only a rate that reads otherwise is written: an empty rate reads as 0,
    // so a row of an account without VAT (a settlement's row on the VAT
    // payable account) keeps its empty rate, and a run leaves the rows it
    // changes nothing on as they were stored.
    for (const Change& c : changes) {
        const double before = c.stored.isNull() ? 0.0 : c.stored.toDouble();
        if (before == c.rate) continue;
        db.execute(write, {c.rate, c.id});
    }
    transaction.commit();
    return static_cast<int>(changes.size());
}

void registerVatRatesOpener() {
    dispatch::Opener opener;
    opener.open = [](const dispatch::OpenRequest& request) {
        QDate start, end;
        if (!readReportRange(request.values, start, end)) return dispatch::OpenResult{};
        Database db = Database::open(core::TietokantaPolku);
        AlvTiedotTositteille(db, core::englishEdition(), start, end);
        return dispatch::OpenResult{};
    };
    dispatch::registerOpener(u"AlvTiedotTositteille"_s, opener);
}

}  // namespace kx::bookkeeping
