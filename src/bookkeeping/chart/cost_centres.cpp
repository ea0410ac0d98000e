#include "bookkeeping/chart/cost_centres.h"

#include "bookkeeping/chart/month_figures.h"
#include "bookkeeping/precompute/journal_sums.h"
#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"

#include <QHash>
#include <QSet>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::bookkeeping {

namespace {

struct Names {
    QString table, id, centre, account, name, budget, previous, current;
    QString accounts, accountNumber, accountName, balanceOrPL;
    QString centres, centreCode;
    QString journal, journalAccount, journalCentre, journalAmount;
};

const Names& names(bool english) {
    static const Names fi{
        u"KpTilit"_s,         u"ID"_s,          u"Kustannuspaikka"_s, u"Tili"_s,
        u"Tilin nimi"_s,      u"Talousarvio"_s, u"Ed_kausi"_s,        u"Viennit"_s,
        u"Tilit"_s,           u"Tilinumero"_s,  u"Tilin nimi"_s,      u"Tase/tulos"_s,
        u"Kustannuspaikat"_s, u"K-paikka"_s,    u"Päiväkirja"_s,      u"Tili"_s,
        u"Kustannuspaikka"_s, u"Vienti mk"_s};
    static const Names en{
        u"depaccounts"_s,  u"id"_s,          u"department"_s,      u"account"_s,
        u"account_name"_s, u"budget"_s,      u"previous_amount"_s, u"current_amount"_s,
        u"Accounts"_s,     u"Account"_s,     u"AccountName"_s,     u"Balance_Or_PL"_s,
        u"departments"_s,  u"dep_no"_s,      u"journal"_s,         u"account"_s,
        u"department"_s,   u"debit_credit"_s};
    return english ? en : fi;
}

QString b(const QString& name) { return u'[' + name + u']'; }
QString text(const Value& v) { return v.isNull() ? QString() : v.toText(); }

struct Account {
    QString number, name;
};

struct Row {
    std::int64_t id = 0;
    Value name, budget, previous, current;
};

using Key = std::pair<QString, QString>;  // centre, account

}  // namespace

CostCentreUpdate updateCostCentreAccounts(Database& db, bool english) {
    const Names& n = names(english);
    CostCentreUpdate out;
    QList<Account> accounts;
    QSet<QString> accountSet;
    {
        Recordset rs = db.openRecordset(u"SELECT * FROM %1 WHERE %2 > '1' ORDER BY %3"_s.arg(
                                            b(n.accounts), b(n.balanceOrPL), b(n.accountNumber)),
                                        RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            accounts << Account{text(rs.value(n.accountNumber)), text(rs.value(n.accountName))};
            accountSet.insert(accounts.back().number);
        }
    }
    QStringList centres;
    {
        Recordset rs =
            db.openRecordset(u"SELECT * FROM %1 ORDER BY %2"_s.arg(b(n.centres), b(n.centreCode)),
                             RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) centres << text(rs.value(n.centreCode));
    }
    if (centres.isEmpty()) {
        out.status = CostCentreUpdate::Status::NoCentres;
        return out;
    }
    if (accounts.isEmpty()) {
        out.status = CostCentreUpdate::Status::NoAccounts;
        return out;
    }
    QHash<Key, Row> rows;
    QList<std::pair<Key, std::int64_t>> all;
    std::int64_t highest = 0;
    {
        Recordset rs = db.openRecordset(u"SELECT * FROM "_s + b(n.table), RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const Key key{text(rs.value(n.centre)), text(rs.value(n.account))};
            const std::int64_t id = rs.value(n.id).toInt();
            highest = std::max(highest, id);
            all << std::pair{key, id};
            if (!rows.contains(key))
                rows.insert(key, Row{id, rs.value(n.name), rs.value(n.budget), rs.value(n.previous),
                                     rs.value(n.current)});
        }
    }
    const QString insert =
        u"INSERT INTO %1 (%2, %3, %4, %5, %6, %7, %8) VALUES (?, ?, ?, ?, 0, 0, 0)"_s.arg(
            b(n.table), b(n.id), b(n.centre), b(n.account), b(n.name), b(n.budget), b(n.previous),
            b(n.current));
    platform::db::Transaction transaction;
    auto add = [&](const QString& centre, const Account& a) {
        db.execute(insert, {++highest, centre, a.number, a.name});
        out.added << centre + u'/' + a.number;
    };
    if (english)
        for (const Account& a : accounts)
            if (!rows.contains({QString(), a.number})) add(QString(), a);
    for (const QString& centre : centres) {
        for (const Account& a : accounts) {
            const auto row = rows.constFind({centre, a.number});
            if (row == rows.constEnd()) {
                add(centre, a);
                continue;
            }
            if (text(row->name) != a.name) {
                db.execute(
                    u"UPDATE %1 SET %2 = ? WHERE %3 = ?"_s.arg(b(n.table), b(n.name), b(n.id)),
                    {a.name, row->id});
                out.renamed << centre + u'/' + a.number;
            }
            for (const auto& [field, value] :
                 {std::pair{n.budget, row->budget}, std::pair{n.current, row->current},
                  std::pair{n.previous, row->previous}})
                if (value.isNull())
                    db.execute(
                        u"UPDATE %1 SET %2 = 0 WHERE %3 = ?"_s.arg(b(n.table), b(field), b(n.id)),
                        {row->id});
        }
    }
    const QSet<QString> centreSet(centres.cbegin(), centres.cend());
    for (const auto& [key, id] : std::as_const(all)) {
        const bool noCentre = key.first.isEmpty();
        const bool goneAccount = !accountSet.contains(key.second);
        const bool goneCentre =
            english ? !noCentre && !centreSet.contains(key.first) : !centreSet.contains(key.first);
        if (!goneAccount && !goneCentre) continue;
        db.execute(u"DELETE FROM %1 WHERE %2 = ?"_s.arg(b(n.table), b(n.id)), {id});
        out.deleted << key.first + u'/' + key.second;
    }
    transaction.commit();
    return out;
}

int fillPreviousAmounts(Database& current, Database& previous, bool english) {
    return fillCostCentreAmounts(current, previous, english, {}, {});
}

int fillCostCentreAmounts(Database& current, Database& source, bool english, const QDate& start,
                          const QDate& end, const std::function<bool(const QString&)>& beforeRow) {
    const Names& n = names(english);
    const bool period = start.isValid() && end.isValid();
    const QString field = period ? n.current : n.previous;
    // Sums by account and cost centre; a Null centre kept apart from an
    // empty one, for the rows without a department to prefer the empty one.
    // Entry dates may carry a time of day: the range ends at the next midnight.
    QHash<Key, Money> sums;
    QHash<QString, Money> nullCentre;
    const JournalSumNames journal{{}, {}, {}, {}, n.journal, n.journalAccount, n.journalCentre,
                                  english ? u"transactiondate"_s : u"Päiväys"_s,
                                  n.journalAmount};
    for (const CentreSum& s :
         centreSums(source, journal, period ? start : QDate(), period ? end : QDate())) {
        const QString account = text(s.account);
        if (s.centre.isNull()) {
            // The Finnish journal's rows without a centre belong to no
            // cost-centre account.
            if (english) nullCentre[account] += s.sum;
        }
        else
            sums[{s.centre.toText(), account}] += s.sum;
    }
    QList<std::pair<std::int64_t, Key>> rows;
    {
        Recordset rs =
            current.openRecordset(u"SELECT * FROM "_s + b(n.table), RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            rows << std::pair{rs.value(n.id).toInt(),
                              Key{text(rs.value(n.centre)), text(rs.value(n.account))}};
    }
    platform::db::Transaction transaction;
    const QString update =
        u"UPDATE %1 SET %2 = ? WHERE %3 = ?"_s.arg(b(n.table), b(field), b(n.id));
    for (const auto& [id, key] : std::as_const(rows)) {
        if (beforeRow && beforeRow(key.second)) return -1;  // the transaction rolls back
        Money sum;
        if (key.second.isEmpty()) {
            sum = Money();
        } else if (const auto it = sums.constFind(key); it != sums.constEnd()) {
            sum = *it;
        } else if (key.first.isEmpty()) {
            // Without a department: the rows with an empty one, else those
            // with none at all. The Finnish journal keeps no such rows apart.
            sum = nullCentre.value(key.second);
        }
        current.execute(update, {-sum, id});
    }
    transaction.commit();
    return static_cast<int>(rows.size());
}

namespace {

void fillFromPrevious(bool& failed, bool english) {
    failed = true;
    try {
        Database current;
        if (!core::AvaaTietokanta(current)) return;
        if (english) updateCostCentreAccounts(current, true);
        const PreviousPeriodFile file = previousPeriodFile(core::TietokantaPolku);
        if (!file.ok()) return;
        Database previous = Database::open(file.path, {.readOnly = true});
        fillPreviousAmounts(current, previous, english);
        failed = false;
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

}  // namespace

void LaskeKustannuspaikatTA(bool& failed) {
    if (core::englishEdition()) {
        LaskeOsastoSummatEdellinen(failed);
        return;
    }
    fillFromPrevious(failed, false);
}

void LaskeOsastoSummatEdellinen(bool& failed) { fillFromPrevious(failed, true); }

}  // namespace kx::bookkeeping
