#include "bookkeeping/journal/journal.h"

#include "bookkeeping/chart/chart_names.h"
#include "core/date_entry.h"
#include "core/text.h"
#include "core/translation.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

#include <map>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::Rounding;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::bookkeeping {

namespace style = platform::ui::style;

namespace {

Money cents(Money m) { return m.rounded(2, Rounding::HalfEven); }

int wholeNumber(Money m) {
    return static_cast<int>(m.rounded(0, Rounding::HalfEven).raw() / Money::kScale);
}

bool profitAndLoss(const QString& balanceOrPl) { return balanceOrPl > u"1"_s; }

Value textOrNull(const QString& text) { return text.isEmpty() ? Value() : Value(text); }

// A debit and credit change by account, gathered before the chart is read
// so that one row moving within one account reads and writes it once.
struct Delta {
    Money debit, credit;
};

void addContribution(std::map<QString, Delta>& deltas, const QString& account, Money amount,
                     int voucher, int sign) {
    if (account.isEmpty() || voucher <= 0) return;
    const Money a = rowTotalAmount(amount);
    Delta& d = deltas[account];
    if (a > Money())
        d.debit += sign > 0 ? a : -a;
    else
        d.credit += sign > 0 ? a : -a;
}

struct ChartAccount {
    bool found = false;
    QString balanceOrPl;
    Money opening, debit, credit;
};

ChartAccount readAccount(Database& db, const JournalNames& n, const QString& account) {
    Recordset rs = db.openRecordset(
        u"SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ?"_s.arg(
            sqlName(n.balanceOrPl), sqlName(n.opening), sqlName(n.debit), sqlName(n.credit),
            sqlName(n.chart), sqlName(n.account)),
        RecordsetType::Snapshot, {account});
    ChartAccount a;
    if (rs.eof()) return a;
    a.found = true;
    a.balanceOrPl = rs.text(0);
    a.opening = rs.money(1);
    a.debit = rs.money(2);
    a.credit = rs.money(3);
    return a;
}

Money balanceOf(const ChartAccount& a, bool resultAccount, Money debit, Money credit) {
    if (resultAccount || profitAndLoss(a.balanceOrPl)) return cents(debit + credit);
    return cents(a.opening + debit + credit);
}

void writeTotals(Database& db, const JournalNames& n, const QString& account,
                 const AccountTotals& t) {
    db.execute(u"UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE %5 = ?"_s.arg(
                   sqlName(n.chart), sqlName(n.debit), sqlName(n.credit), sqlName(n.balance),
                   sqlName(n.account)),
               {t.debit, t.credit, t.balance, account});
}

void applyDelta(Database& db, const JournalNames& n, const QString& account,
                const ChartAccount& a, bool resultAccount, const Delta& d) {
    AccountTotals t;
    t.debit = cents(a.debit + d.debit);
    t.credit = cents(a.credit + d.credit);
    t.balance = balanceOf(a, resultAccount, t.debit, t.credit);
    writeTotals(db, n, account, t);
}

}  // namespace

Money rowTotalAmount(Money amount) { return cents(amount); }

QString fieldText(const Recordset& rs, const QString& name) {
    const Value v = rs.value(name);
    return v.isNull() ? QString() : v.toText();
}

void showJournalMessage(const JournalNames& n, const QString& finnish, const QString& english) {
    if (n.english)
        core::TranslMsgBox(english, style::Information, n.title);
    else
        platform::ui::MsgBox(finnish, style::Information, n.title);
}

bool VoucherRow::empty() const {
    for (int c = 1; c <= kVoucherColumns; ++c)
        if (!cell[static_cast<size_t>(c)].trimmed().isEmpty()) return false;
    return true;
}

// ---- numbering --------------------------------------------------------------

LastJournalRow lastJournalRow(Database& db, const JournalNames& n) {
    Recordset rs = db.openRecordset(
        u"SELECT TOP 1 %1, %2, %3, %4 FROM %5 ORDER BY %1 DESC, %6 DESC"_s.arg(
            sqlName(n.voucher), sqlName(n.date), sqlName(n.voucherType), sqlName(n.jAccount),
            sqlName(n.journal), sqlName(n.row)),
        RecordsetType::Snapshot);
    LastJournalRow last;
    if (rs.eof()) return last;
    last.found = true;
    last.voucher = static_cast<int>(rs.value(0).isNull() ? 0 : rs.value(0).toInt());
    last.date = rs.value(1).toDate();
    last.voucherType = rs.text(2);
    last.account = rs.text(3);
    return last;
}

int highestVoucher(Database& db, const JournalNames& n) {
    Recordset rs = db.openRecordset(u"SELECT Max(%1) AS MaxTosite FROM %2"_s.arg(
                                        sqlName(n.voucher), sqlName(n.journal)),
                                    RecordsetType::Snapshot);
    if (rs.eof() || rs.value(0).isNull()) return 0;
    return static_cast<int>(rs.value(0).toInt());
}

namespace {

NewVoucher nextVoucherOfJournal(Database& db, const JournalNames& n, const QDate& today) {
    NewVoucher v;
    v.date = today;
    const LastJournalRow last = lastJournalRow(db, n);
    if (!last.found) return v;
    v.number = last.voucher + 1;
    v.date = last.date.isValid() ? last.date : today;
    const bool numbered = v.number >= 1;
    if (!numbered) {
        v.number = 1;
        v.date = today;
    }
    if (numbered || n.english) {
        v.defaultAccount = last.account;
        if (n.english) v.voucherType = last.voucherType;
    }
    return v;
}

}  // namespace

QDate voucherDayInPeriod(const QDate& proposed, const QDate& today, const QDate& periodFirst,
                         const QDate& periodLast) {
    if (!periodFirst.isValid() || !periodLast.isValid() || periodFirst > periodLast)
        return proposed;
    const auto inside = [&](const QDate& d) {
        return d.isValid() && d >= periodFirst && d <= periodLast;
    };
    if (inside(proposed)) return proposed;
    if (inside(today)) return today;
    return today < periodFirst ? periodFirst : periodLast;
}

NewVoucher nextVoucher(Database& db, const JournalNames& n, const QDate& today,
                       const QDate& periodFirst, const QDate& periodLast) {
    NewVoucher v = nextVoucherOfJournal(db, n, today);
    v.date = voucherDayInPeriod(v.date, today, periodFirst, periodLast);
    return v;
}

// ---- running totals ---------------------------------------------------------

QString TulosTili(Database& db, const JournalNames& n) {
    Recordset rs = db.openRecordset(
        u"SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1"_s.arg(sqlName(n.account), sqlName(n.chart),
                                                           sqlName(n.usage)),
        RecordsetType::Snapshot, {u"T"_s});
    QString last;
    for (; !rs.eof(); rs.moveNext()) last = rs.text(0);
    return last;
}

void moveTotals(Database& db, const JournalNames& n, const QString& tulosTili,
                const QString& oldAccount, Money oldAmount, int oldVoucher,
                const QString& newAccount, Money newAmount, int newVoucher) {
    std::map<QString, Delta> deltas;
    addContribution(deltas, oldAccount, oldAmount, oldVoucher, -1);
    addContribution(deltas, newAccount, newAmount, newVoucher, +1);
    Delta result;
    bool resultMoves = false;
    std::map<QString, ChartAccount> accounts;
    for (const auto& [account, d] : deltas) {
        if (d.debit.isZero() && d.credit.isZero()) continue;
        const ChartAccount a = readAccount(db, n, account);
        if (!a.found) continue;  // outside the chart: no totals to move
        accounts[account] = a;
        if (profitAndLoss(a.balanceOrPl) && !tulosTili.isEmpty() && account != tulosTili) {
            result.debit += d.debit;
            result.credit += d.credit;
            resultMoves = true;
        }
    }
    for (const auto& [account, a] : accounts) {
        Delta d = deltas[account];
        if (account == tulosTili && resultMoves) {
            d.debit += result.debit;
            d.credit += result.credit;
            resultMoves = false;
        }
        applyDelta(db, n, account, a, account == tulosTili, d);
    }
    if (resultMoves && !(result.debit.isZero() && result.credit.isZero())) {
        const ChartAccount t = readAccount(db, n, tulosTili);
        if (t.found) applyDelta(db, n, tulosTili, t, true, result);
    }
}

QMap<QString, AccountTotals> recomputeTotals(Database& db, const JournalNames& n,
                                             const QString& tulosTili) {
    std::map<QString, ChartAccount> chart;
    {
        Recordset rs = db.openRecordset(u"SELECT %1, %2, %3 FROM %4"_s.arg(
                                            sqlName(n.account), sqlName(n.balanceOrPl),
                                            sqlName(n.opening), sqlName(n.chart)),
                                        RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            ChartAccount& a = chart[rs.text(0)];
            a.found = true;
            a.balanceOrPl = rs.text(1);
            a.opening = rs.money(2);
        }
    }
    const bool haveResult = !tulosTili.isEmpty() && chart.count(tulosTili);
    Recordset rs = db.openRecordset(
        u"SELECT %1, %2 FROM %3 WHERE %4 > 0"_s.arg(sqlName(n.jAccount), sqlName(n.amount),
                                                   sqlName(n.journal), sqlName(n.voucher)),
        RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const auto it = chart.find(rs.text(0));
        if (it == chart.end()) continue;
        const Money a = rowTotalAmount(rs.money(1));
        Money& total = a > Money() ? it->second.debit : it->second.credit;
        total += a;
        if (haveResult && it->first != tulosTili && profitAndLoss(it->second.balanceOrPl)) {
            ChartAccount& r = chart[tulosTili];
            (a > Money() ? r.debit : r.credit) += a;
        }
    }
    QMap<QString, AccountTotals> out;
    for (const auto& [account, a] : chart) {
        AccountTotals t;
        t.debit = cents(a.debit);
        t.credit = cents(a.credit);
        t.balance = balanceOf(a, haveResult && account == tulosTili, t.debit, t.credit);
        out.insert(account, t);
    }
    return out;
}

QMap<QString, AccountTotals> storedTotals(Database& db, const JournalNames& n) {
    Recordset rs = db.openRecordset(
        u"SELECT %1, %2, %3, %4 FROM %5"_s.arg(sqlName(n.account), sqlName(n.debit),
                                               sqlName(n.credit), sqlName(n.balance),
                                               sqlName(n.chart)),
        RecordsetType::Snapshot);
    QMap<QString, AccountTotals> out;
    for (; !rs.eof(); rs.moveNext())
        out.insert(rs.text(0), AccountTotals{rs.money(1), rs.money(2), rs.money(3)});
    return out;
}

int LaskeSaldotUudelleen(Database& db, const JournalNames& n, const QString& tulosTili) {
    platform::db::WriteTransaction transaction(db);
    const QMap<QString, AccountTotals> stored = storedTotals(db, n);
    const QMap<QString, AccountTotals> computed = recomputeTotals(db, n, tulosTili);
    int corrected = 0;
    for (auto it = computed.cbegin(); it != computed.cend(); ++it) {
        if (stored.value(it.key()) == it.value()) continue;
        writeTotals(db, n, it.key(), it.value());
        ++corrected;
    }
    transaction.commit();
    return corrected;
}

// ---- the row save -----------------------------------------------------------

Value journalCode(const QString& code) {
    const QString trimmed = code.trimmed();
    return Value(trimmed.isNull() ? u""_s : trimmed);
}

Money rowAmount(const VoucherRow& row) {
    return core::TekstiRahaksi(row[VcDebit]) - core::TekstiRahaksi(row[VcCredit]);
}

RowSave TallennaVienti(Database& db, const JournalNames& n, const QString& tulosTili,
                       const VoucherHeader& header, VoucherRow& row, int rivi,
                       bool proposedNumber) {
    RowSave result;
    const QDate voucherDate = core::parseDateText(header.date.trimmed());
    if (!voucherDate.isValid()) {
        showJournalMessage(n, u"Tarkista tositteen päiväys."_s, u"Check date."_s);
        result.status = u"PÄIVÄYSVIRHE"_s;
        return result;
    }
    const Money boxNumber = core::TekstiRahaksi(header.number);
    if (boxNumber.isNegative()) {
        showJournalMessage(n, u"Tarkista tositenumero."_s, u"Check entry no."_s);
        result.status = u"TOSITEVIRHE"_s;
        return result;
    }
    result.tositeNro = wholeNumber(boxNumber);

    const QString account = row[VcAccount];
    if (!readAccount(db, n, account).found) return result;

    // The voucher number: the row's own above 0, else the box's as typed (a
    // box that is no plain number is refused by the numeric column).
    Value voucherValue;
    int voucher = 0;
    bool ownOk = false;
    const int own = row[VcVoucher].trimmed().toInt(&ownOk);
    bool boxOk = false;
    const int box = header.number.trimmed().toInt(&boxOk);
    if (ownOk && own > 0) {
        voucherValue = own;
        voucher = own;
    } else if (boxOk) {
        voucherValue = box;
        voucher = box;
    } else {
        voucherValue = header.number;
    }
    const QDate ownDate = core::parseDateText(row[VcDate].trimmed());
    const Money amount = rowAmount(row);

    platform::db::WriteTransaction transaction(db);
    const int id = row[VcId].trimmed().toInt();
    if (proposedNumber && id == 0 && !(ownOk && own > 0) && boxOk) {
        Recordset taken =
            db.openRecordset(u"SELECT TOP 1 %1 FROM %2 WHERE %3 = ?"_s.arg(
                                 sqlName(n.rowId), sqlName(n.journal), sqlName(n.voucher)),
                             RecordsetType::Snapshot, {box});
        if (!taken.eof()) {
            voucher = highestVoucher(db, n) + 1;
            voucherValue = voucher;
            result.tositeNro = voucher;
        }
    }
    Recordset rs = db.openRecordset(
        u"SELECT * FROM %1 WHERE %2 = ?"_s.arg(sqlName(n.journal), sqlName(n.rowId)),
        RecordsetType::Dynaset, {id});
    QString oldAccount;
    Money oldAmount;
    int oldVoucher = 0;
    const bool stored = id > 0 && !rs.eof();
    if (stored) {
        oldAccount = fieldText(rs, n.jAccount);
        oldAmount = rs.money(n.amount);
        oldVoucher = static_cast<int>(rs.value(n.voucher).toInt());
        rs.edit();
    } else {
        rs.addNew();
    }
    rs.setValue(n.row, rivi);
    rs.setValue(n.date, ownDate.isValid() ? ownDate : voucherDate);
    rs.setValue(n.voucher, voucherValue);
    rs.setValue(n.voucherType, textOrNull(row[VcType]));
    rs.setValue(n.jAccount, textOrNull(account));
    rs.setValue(n.description, textOrNull(row[VcDescription]));
    rs.setValue(n.costCentre, textOrNull(row[VcCostCentre]));
    rs.setValue(n.costType, textOrNull(row[VcCostType]));
    rs.setValue(n.project, textOrNull(row[VcProject]));
    rs.setValue(n.code, journalCode(row[VcCode]));
    rs.setValue(n.amount, amount);
    rs.update();
    int newId = id;
    if (!stored) {
        rs.setBookmark(rs.lastModified());
        newId = static_cast<int>(rs.value(n.rowId).toInt());
    }
    moveTotals(db, n, tulosTili, oldAccount, oldAmount, oldVoucher, account, amount, voucher);
    transaction.commit();
    row[VcId] = QString::number(newId);
    result.written = true;
    return result;
}

std::optional<Money> storedRowAmount(Database& db, const JournalNames& n, int id) {
    if (id <= 0) return std::nullopt;
    Recordset rs = db.openRecordset(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(
                                        sqlName(n.amount), sqlName(n.journal), sqlName(n.rowId)),
                                    RecordsetType::Snapshot, {id});
    if (rs.eof()) return std::nullopt;
    return rs.money(0);
}

bool deleteJournalRow(Database& db, const JournalNames& n, const QString& tulosTili, int id) {
    platform::db::WriteTransaction transaction(db);
    Recordset rs = db.openRecordset(
        u"SELECT %1, %2, %3 FROM %4 WHERE %5 = ?"_s.arg(sqlName(n.jAccount), sqlName(n.amount),
                                                        sqlName(n.voucher), sqlName(n.journal),
                                                        sqlName(n.rowId)),
        RecordsetType::Snapshot, {id});
    if (rs.eof()) return false;
    moveTotals(db, n, tulosTili, rs.text(0), rs.money(1), static_cast<int>(rs.value(2).toInt()),
               QString(), Money(), 0);
    db.execute(u"DELETE FROM %1 WHERE %2 = ?"_s.arg(sqlName(n.journal), sqlName(n.rowId)), {id});
    transaction.commit();
    return true;
}

// ---- removal of the last voucher ----------------------------------------

Removal PoistaTosite(Database& db, const JournalNames& n, const QString& tulosTili,
                     bool gridHasRows, const QString& voucherBox, int* removedRows) {
    if (removedRows) *removedRows = 0;
    const int highest = highestVoucher(db, n);
    if (!gridHasRows) return Removal::Nothing;
    const Money shown = core::TekstiRahaksi(voucherBox);
    if (shown < Money::fromUnits(highest)) {
        if (n.english)
            core::TranslMsgBox(u"You can remove only the last entry."_s, style::Information);
        else
            platform::ui::MsgBox(u"Voit poistaa vain viimeisen tositteen."_s, style::Information,
                                 u"Tositteen poisto"_s);
        return Removal::Refused;
    }
    const int answer =
        n.english ? core::TranslMsgBox(u"This action removes the last entry.\n\nContinue?"_s,
                                       style::YesNo + style::Information)
                  : platform::ui::MsgBox(
                        u"Tämä toiminta poistaa viimeisen tositteen.\n\nPoistetaanko tosite?"_s,
                        style::YesNo + style::Information, u"Tositteen poisto"_s);
    if (answer != platform::ui::answer::Yes) return Removal::Cancelled;
    if (shown > Money::fromUnits(highest) || highest <= 0) return Removal::Removed;

    platform::db::WriteTransaction transaction(db);
    Recordset rs = db.openRecordset(
        u"SELECT %1, %2 FROM %3 WHERE %4 = ?"_s.arg(sqlName(n.jAccount), sqlName(n.amount),
                                                    sqlName(n.journal), sqlName(n.voucher)),
        RecordsetType::Snapshot, {highest});
    int count = 0;
    for (; !rs.eof(); rs.moveNext()) {
        moveTotals(db, n, tulosTili, rs.text(0), rs.money(1), highest, QString(), Money(), 0);
        ++count;
    }
    rs.close();
    db.execute(u"DELETE FROM %1 WHERE %2 = ?"_s.arg(sqlName(n.journal), sqlName(n.voucher)),
               {highest});
    transaction.commit();
    if (removedRows) *removedRows = count;
    return Removal::Removed;
}

}  // namespace kx::bookkeeping
