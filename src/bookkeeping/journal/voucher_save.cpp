#include "bookkeeping/journal/voucher_save.h"

#include "bookkeeping/chart/chart_names.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::bookkeeping {

namespace style = platform::ui::style;

namespace {

// The chart row of an account: found and its name, the account bound.
struct ChartName {
    bool found = false;
    QString name;
};
ChartName chartName(Database& db, const JournalNames& n, const QString& account) {
    Recordset rs =
        db.openRecordset(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(
                             sqlName(n.accountName), sqlName(n.chart), sqlName(n.account)),
                         RecordsetType::Snapshot, {account});
    ChartName c;
    if (rs.eof()) return c;
    c.found = true;
    c.name = rs.text(0);
    return c;
}

bool noAmount(const VoucherRow& row) {
    return core::TekstiRahaksi(row[VcDebit]).isZero() &&
           core::TekstiRahaksi(row[VcCredit]).isZero();
}

bool journalRowExists(Database& db, const JournalNames& n, int id) {
    if (id <= 0) return false;
    Recordset rs = db.openRecordset(
        u"SELECT %1 FROM %2 WHERE %1 = ?"_s.arg(sqlName(n.rowId), sqlName(n.journal)),
        RecordsetType::Snapshot, {id});
    return !rs.eof();
}

QString shortDate(const QDate& d) {
    return d.isValid() ? core::userLocale().toString(d, core::GetShortDateFormat()) : QString();
}

QString columns(const JournalNames& n) {
    const QString names[] = {n.rowId,       n.row,      n.voucher,     n.date,
                             n.voucherType, n.jAccount, n.description, n.costCentre,
                             n.costType,    n.project,  n.code,        n.amount};
    QStringList out;
    for (const QString& f : names) out << sqlName(f);
    return out.join(u", "_s);
}

// True when one of the first last rows is a journal row already stored.
bool anyStoredRow(const QList<VoucherRow>& rows, int last) {
    for (int i = 0; i < last; ++i)
        if (rows.at(i)[VcId].trimmed().toInt() > 0) return true;
    return false;
}

}  // namespace

// ---- the save -----------------------------------------------------------------

VoucherSave KirjaaTosite(Database& db, const JournalNames& n, const QString& tulosTili,
                         const VoucherSaveInput& in, QList<VoucherRow>& rows) {
    VoucherSave out;
    int last = static_cast<int>(rows.size());
    while (last > 0 && rows.at(last - 1).empty()) --last;
    if (last == 0 || in.locked || !in.changed) return out;

    bool unbalanced = false;
    if (in.check) {
        const VoucherCheck c = TarkistaTosite(db, n, in.header, rows.mid(0, last));
        out.tositeNro = c.tositeNro;
        out.failedRow = c.failedRow;
        unbalanced = !c.sums.difference.isZero();
    }
    const QDate voucherDate = core::parseDateText(in.header.date.trimmed());
    bool numberOk = false;
    int number = in.header.number.trimmed().toInt(&numberOk);
    if (!voucherDate.isValid() || !numberOk || number < 0) {
        // The rows cannot be stored without a date and a number; the
        // check has already said which one is wrong.
        if (!in.check)
            showJournalMessage(n, u"Tarkista tositteen päiväys."_s, u"Please check entry date."_s);
        out.status = u"VIRHE"_s;
        return out;
    }
    out.tositeNro = number;

    if (in.confirm && !n.english) {
        Recordset first = db.openRecordset(
            u"SELECT %1 FROM %2 WHERE %3 = ? AND %4 = 1"_s.arg(sqlName(n.rowId), sqlName(n.journal),
                                                               sqlName(n.voucher), sqlName(n.row)),
            RecordsetType::Snapshot, {number});
        const QString shown = u" "_s + QString::number(number);
        const QString question = first.eof()
                                     ? u"Tallennus. Uusi tosite "_s + shown + u"."_s
                                     : u"Muutoksen tallennus.  Tositenumero "_s + shown + u"."_s;
        if (platform::ui::MsgBox(question, style::OkCancel + style::Information, n.title) !=
            platform::ui::answer::Ok) {
            out.cancelled = true;
            return out;
        }
    }

    QList<VoucherRow> work = rows;
    try {
        platform::db::WriteTransaction transaction(db);
        if (in.proposedNumber && !anyStoredRow(work, last) && voucherExists(db, n, number)) {
            number = highestVoucher(db, n) + 1;
            out.tositeNro = number;
        }
        for (int i = 1; i <= last; ++i) {
            VoucherRow& row = work[i - 1];
            const int id = row[VcId].trimmed().toInt();
            const QString account = row[VcAccount].trimmed();
            // A row without an amount, or whose account was emptied, keeps
            // no journal row: what it stood for leaves the totals with it.
            if (noAmount(row) || account.isEmpty()) {
                if (journalRowExists(db, n, id)) deleteJournalRow(db, n, tulosTili, id);
                row[VcId].clear();
                continue;
            }
            if (!chartName(db, n, account).found) {
                // The check has already named this row's account when it
                // stopped there; the message is not shown twice.
                if (!(in.check && out.failedRow == i))
                    showJournalMessage(
                        n, u"Tiliä "_s + account + u" ei löydy!  Vientiä ei voi tallentaa."_s,
                        u"Account not found. Cannot save entry."_s);
                out.failedRow = i;
                out.status = u"VIRHE"_s;
                return out;  // the transaction rolls back as it leaves
            }
            VoucherRow stored = row;
            stored[VcAccount] = account;
            stored[VcVoucher] = QString::number(number);
            stored[VcType] = in.voucherType;
            if (!journalRowExists(db, n, id)) stored[VcId].clear();
            const RowSave saved = TallennaVienti(db, n, tulosTili, in.header, stored, i);
            if (!saved.written) {
                out.status = u"VIRHE"_s;
                return out;
            }
            row[VcId] = stored[VcId];
            row[VcVoucher] = stored[VcVoucher];
            row[VcType] = stored[VcType];
        }
        transaction.commit();
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        out.status = u"VIRHE"_s;
        return out;
    }
    rows = work;
    out.written = true;
    if (unbalanced) out.status = u"VIRHE"_s;
    return out;
}

// ---- the fetch ------------------------------------------------------------------

VoucherRow journalRowToGrid(const Recordset& rs, const JournalNames& n) {
    VoucherRow r;
    r[VcId] = fieldText(rs, n.rowId);
    r[VcDate] = shortDate(rs.value(n.date).toDate());
    r[VcVoucher] = fieldText(rs, n.voucher);
    r[VcType] = fieldText(rs, n.voucherType);
    r[VcAccount] = fieldText(rs, n.jAccount);
    r[VcDescription] = fieldText(rs, n.description);
    r[VcCostCentre] = fieldText(rs, n.costCentre);
    r[VcCostType] = fieldText(rs, n.costType);
    r[VcProject] = fieldText(rs, n.project);
    r[VcCode] = fieldText(rs, n.code);
    const Money amount = rs.money(n.amount);
    const QLocale locale = core::userLocale();
    if (amount > Money())
        r[VcDebit] = amount.format(locale, 2);
    else
        r[VcCredit] = (-amount).format(locale, 2);
    return r;
}

FetchedVoucher HaeTosite(Database& db, const JournalNames& n, int number, FetchDirection direction,
                         bool monthView) {
    FetchedVoucher out;
    if (number < 0) return out;
    const QString v = sqlName(n.voucher);
    const QString r = sqlName(n.row);
    const QString ascending = u" ORDER BY %1, %2"_s.arg(v, r);
    const QString descending = u" ORDER BY %1 DESC, %2 DESC"_s.arg(v, r);
    auto find = [&](const QString& where, const QString& order,
                    const QList<platform::Value>& args) {
        return db.openRecordset(
            u"SELECT TOP 1 %1, %2 FROM %3 WHERE "_s.arg(v, sqlName(n.date), sqlName(n.journal)) +
                where + order,
            RecordsetType::Snapshot, args);
    };
    Recordset found;
    switch (direction) {
        case FetchDirection::ByNumber:
            found = find(v + u" = ?"_s, ascending, {number});
            if (found.eof()) found = find(v + u" > -1"_s, ascending, {});
            break;
        case FetchDirection::Next:
            found = find(v + u" > ?"_s, ascending, {number});
            if (found.eof()) {
                out.outcome = FetchedVoucher::NewVoucher;
                return out;
            }
            break;
        case FetchDirection::Previous:
            found = find(v + u" < ? AND "_s + v + u" > -1"_s, descending, {number});
            break;
        case FetchDirection::First:
            found = find(v + u" > -1"_s, ascending, {});
            break;
        case FetchDirection::Last:
            found = find(v + u" > -1"_s, descending, {});
            break;
    }
    if (found.eof()) return out;
    const int voucher = static_cast<int>(found.value(0).toInt());
    const QDate date = found.value(1).toDate();
    found.close();

    Recordset rs;
    const QString select = u"SELECT %1 FROM %2 WHERE "_s.arg(columns(n), sqlName(n.journal));
    if (monthView) {
        if (!date.isValid()) return out;
        const QDate first(date.year(), date.month(), 1);
        rs = db.openRecordset(
            select + u"%1 >= ? AND %1 < ? AND %2 > -1"_s.arg(sqlName(n.date), v) + ascending,
            RecordsetType::Snapshot, {first, first.addMonths(1)});
    } else {
        rs = db.openRecordset(select + v + u" = ?"_s + ascending, RecordsetType::Snapshot,
                              {voucher});
    }
    for (; !rs.eof(); rs.moveNext()) {
        out.rows << journalRowToGrid(rs, n);
        const VoucherRow& row = out.rows.last();
        out.date = row[VcDate];
        out.number = row[VcVoucher];
        out.voucherType = row[VcType];
        out.account = row[VcAccount];
    }
    out.outcome = FetchedVoucher::Loaded;
    return out;
}

// ---- the number change ------------------------------------------------------------

bool voucherExists(Database& db, const JournalNames& n, int number) {
    Recordset rs = db.openRecordset(u"SELECT TOP 1 %1 FROM %2 WHERE %3 = ?"_s.arg(
                                        sqlName(n.rowId), sqlName(n.journal), sqlName(n.voucher)),
                                    RecordsetType::Snapshot, {number});
    return !rs.eof();
}

int moveVoucherNumber(Database& db, const JournalNames& n, const QString& tulosTili, int from,
                      int to) {
    if (from == to) return 0;
    platform::db::WriteTransaction transaction(db);
    int moved = 0;
    {
        Recordset rs = db.openRecordset(
            u"SELECT %1, %2 FROM %3 WHERE %4 = ?"_s.arg(sqlName(n.jAccount), sqlName(n.amount),
                                                        sqlName(n.journal), sqlName(n.voucher)),
            RecordsetType::Snapshot, {from});
        // Between two numbers above 0 the totals stay; a move across 0
        // takes the rows into or out of them.
        for (; !rs.eof(); rs.moveNext(), ++moved)
            moveTotals(db, n, tulosTili, rs.text(0), rs.money(1), from, rs.text(0), rs.money(1),
                       to);
    }
    db.execute(u"UPDATE %1 SET %2 = ? WHERE %2 = ?"_s.arg(sqlName(n.journal), sqlName(n.voucher)),
               {to, from});
    transaction.commit();
    return moved;
}

int moveRowsToDate(Database& db, const JournalNames& n, const QList<int>& ids, const QDate& date) {
    if (ids.isEmpty() || !date.isValid()) return 0;
    platform::db::WriteTransaction transaction(db);
    const QString update = u"UPDATE %1 SET %2 = ? WHERE %3 = ?"_s.arg(
        sqlName(n.journal), sqlName(n.date), sqlName(n.rowId));
    int moved = 0;
    for (int id : ids) moved += static_cast<int>(db.execute(update, {date, id}));
    transaction.commit();
    return moved;
}

// ---- the difference to the counter account ------------------------------------------

DifferenceRow KirjaaEroVastatilille(Database& db, const JournalNames& n,
                                    const VoucherHeader& header, const QString& counterAccount,
                                    const VoucherSums& sums) {
    DifferenceRow out;
    if (sums.debit == sums.credit) return out;
    out.post = true;
    out.row[VcDate] = header.date;
    out.row[VcVoucher] = header.number;
    out.row[VcAccount] = counterAccount;
    const ChartName c = chartName(db, n, counterAccount);
    if (!c.found) {
        showJournalMessage(
            n, u"Tiliä "_s + counterAccount + u" ei löydy!  Vastatilivientiä ei voi tallentaa."_s,
            u"Default account not found. Cannot save entry to default account."_s);
        return out;
    }
    out.accountFound = true;
    out.row[VcDescription] = c.name;
    const QLocale locale = core::userLocale();
    if (!sums.difference.isNegative())
        out.row[VcCredit] = sums.difference.format(locale, 2);
    else
        out.row[VcDebit] = (-sums.difference).format(locale, 2);
    return out;
}

}  // namespace kx::bookkeeping
