#include "bookkeeping/statements/booked_rows.h"

#include "core/date_entry.h"
#include "core/locale_settings.h"
#include "platform/db/catalogue.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

#include <set>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping::statements {

using platform::Money;
using platform::db::Recordset;
using platform::db::RecordsetType;
namespace db = platform::db;
namespace style = platform::ui::style;
namespace answer = platform::ui::answer;

namespace {

const QString kTable = u"BookedStatementRows"_s;

QDate dayOf(const StatementRow& row) { return core::parseDateText(row.date.trimmed()); }

// Whether the journal still holds the voucher's ledger row of the amount:
// a voucher removed since no longer books the statement row.
bool voucherBooks(db::Database& database, const QString& ledger, int voucher, Money amount) {
    for (Recordset rs = database.openRecordset(
             u"SELECT [Vienti mk] FROM Päiväkirja WHERE Tosite = ? AND Tili = ?"_s,
             RecordsetType::Snapshot, {voucher, ledger});
         !rs.eof(); rs.moveNext())
        if (rs.money(0) == -amount) return true;
    return false;
}

// The vouchers of the ledger account's day that booked a statement row
// remembered under its archive reference.
std::set<int> referencedVouchers(db::Database& database, const QString& ledger, const QDate& day) {
    std::set<int> out;
    for (Recordset rs = database.openRecordset(
             u"SELECT Voucher FROM BookedStatementRows WHERE Account = ? AND Booked >= ? AND "
             "Booked < ? AND ArchiveRef <> ''"_s,
             RecordsetType::Snapshot, {ledger, day, day.addDays(1)});
         !rs.eof(); rs.moveNext())
        out.insert(static_cast<int>(rs.value(0).toInt()));
    return out;
}

QString shownAmount(const StatementRow& row) {
    const QLocale locale = core::userLocale();
    return row.amount > Money() ? u"-"_s + row.amount.format(locale, 2)
                                : (-row.amount).format(locale, 2);
}

QString rowLine(const StatementRow& row) {
    QString line =
        row.date.trimmed() + u"  "_s + shownAmount(row) + u"  "_s + row.description.trimmed();
    if (!row.archiveRef.isEmpty()) line += u"  ("_s + row.archiveRef + u')';
    return line;
}

}  // namespace

void ensureBookedRowsTable(db::Database& database) {
    if (db::hasTable(database, kTable)) return;
    db::TableDef def;
    def.name = kTable;
    def.fields = {{u"Account"_s, db::FieldType::Text, 10, true},
                  {u"Booked"_s, db::FieldType::Date, 0, true},
                  {u"Amount"_s, db::FieldType::Currency, 0, true},
                  {u"ArchiveRef"_s, db::FieldType::Text, 20, false},
                  {u"Voucher"_s, db::FieldType::Long, 0, true}};
    def.indexes = {{u"BookedStatementRows_row"_s, {u"Account"_s, u"Booked"_s}, false, false}};
    db::createTable(database, def);
}

void rememberBookedRow(db::Database& database, const QString& ledgerAccount,
                       const StatementRow& row, int voucher) {
    database.execute(
        u"INSERT INTO BookedStatementRows (Account, Booked, Amount, ArchiveRef, Voucher) "
        "VALUES (?, ?, ?, ?, ?)"_s,
        {ledgerAccount, dayOf(row), row.amount, row.archiveRef, voucher});
}

void findBookedRows(db::Database& database, const QString& ledgerAccount,
                    QList<StatementRow>& rows) {
    std::set<int> claimed;
    const bool remembered = db::hasTable(database, kTable);
    // The archive reference names the bank's transaction itself: a row that
    // has one is in the books only when that reference was booked, so a
    // second file of the same day with equal amounts is not taken for it.
    for (StatementRow& row : rows) {
        row.bookedVoucher = 0;
        const QDate day = dayOf(row);
        if (!remembered || row.archiveRef.isEmpty() || !day.isValid()) continue;
        for (Recordset rs = database.openRecordset(
                 u"SELECT Amount, Voucher FROM BookedStatementRows WHERE Account = ? AND "
                 "Booked >= ? AND Booked < ? AND ArchiveRef = ?"_s,
                 RecordsetType::Snapshot, {ledgerAccount, day, day.addDays(1), row.archiveRef});
             !rs.eof(); rs.moveNext()) {
            const int voucher = static_cast<int>(rs.value(1).toInt());
            if (rs.money(0) != row.amount || claimed.count(voucher) ||
                !voucherBooks(database, ledgerAccount, voucher, row.amount))
                continue;
            row.bookedVoucher = voucher;
            claimed.insert(voucher);
            break;
        }
    }
    // A row without a reference (kept for completion, or typed) is found by
    // a journal row of the ledger account with its day and amount, which
    // also finds a payment booked by hand; a journal row that books another
    // archive reference is that transaction's, and no other row's.
    for (StatementRow& row : rows) {
        const QDate day = dayOf(row);
        if (!row.archiveRef.isEmpty() || !day.isValid() || row.amount.isZero()) continue;
        const std::set<int> referenced =
            remembered ? referencedVouchers(database, ledgerAccount, day) : std::set<int>();
        for (Recordset rs = database.openRecordset(
                 u"SELECT Tosite, [Vienti mk] FROM Päiväkirja WHERE Tili = ? AND Päiväys >= ? "
                 "AND Päiväys < ? AND Tosite > 0 ORDER BY Tosite"_s,
                 RecordsetType::Snapshot, {ledgerAccount, day, day.addDays(1)});
             !rs.eof(); rs.moveNext()) {
            const int voucher = static_cast<int>(rs.value(0).toInt());
            if (rs.money(1) != -row.amount || claimed.count(voucher) || referenced.count(voucher))
                continue;
            row.bookedVoucher = voucher;
            claimed.insert(voucher);
            break;
        }
    }
}

QString bookedRowsNote(const QList<StatementRow>& rows) {
    QStringList lines, vouchers;
    int posting = 0;
    for (const StatementRow& row : rows) {
        if (row.amount.isZero()) continue;
        ++posting;
        if (row.bookedVoucher <= 0) continue;
        lines << rowLine(row) + u"  tosite "_s + QString::number(row.bookedVoucher);
        vouchers << QString::number(row.bookedVoucher);
    }
    if (lines.isEmpty()) return {};
    if (lines.size() == posting)
        return u"Tiliote on jo kirjattu kirjanpitoon: tositteet "_s + vouchers.join(u", "_s) +
               u".\n\nKirjattaessa kunkin tapahtuman kohdalla kysytään, kirjataanko se "
               "uudelleen."_s;
    return u"Tiliotteen tapahtumista on jo kirjattu kirjanpitoon:\n\n"_s + lines.join(u'\n') +
           u"\n\nKirjattaessa näiden tapahtumien kohdalla kysytään, kirjataanko ne uudelleen."_s;
}

QList<StatementRow> rowsToBook(const QList<StatementRow>& rows, const QString& caption) {
    QList<StatementRow> out;
    for (const StatementRow& row : rows) {
        if (row.bookedVoucher > 0 &&
            platform::ui::MsgBox(
                u"Tapahtuma on jo kirjattu tositteeksi "_s + QString::number(row.bookedVoucher) +
                    u":\n\n"_s + rowLine(row) + u"\n\nKirjataanko se uudelleen?"_s,
                style::YesNo | style::Question | style::DefaultButton2, caption) != answer::Yes)
            continue;
        out << row;
    }
    return out;
}

Money bookBalanceBefore(db::Database& database, const QString& ledgerAccount, const QDate& day) {
    Money balance;
    {
        Recordset rs =
            database.openRecordset(u"SELECT Avaussaldo FROM Tilit WHERE Tilinumero = ?"_s,
                                   RecordsetType::Snapshot, {ledgerAccount});
        if (!rs.eof()) balance = rs.money(0);
    }
    for (Recordset rs = database.openRecordset(
             u"SELECT [Vienti mk] FROM Päiväkirja WHERE Tili = ? AND Päiväys < ? AND Tosite > 0"_s,
             RecordsetType::Snapshot, {ledgerAccount, day});
         !rs.eof(); rs.moveNext())
        balance += rs.money(0);
    return balance;
}

Money bookedEarlierThatDay(db::Database& database, const QString& ledgerAccount, const QDate& day,
                           const QList<StatementRow>& rows) {
    Money moved;
    if (!day.isValid() || !db::hasTable(database, kTable)) return moved;
    std::set<int> own;
    for (const StatementRow& row : rows)
        if (row.bookedVoucher > 0) own.insert(row.bookedVoucher);
    for (Recordset rs = database.openRecordset(
             u"SELECT Amount, Voucher FROM BookedStatementRows WHERE Account = ? AND Booked >= ? "
             "AND Booked < ?"_s,
             RecordsetType::Snapshot, {ledgerAccount, day, day.addDays(1)});
         !rs.eof(); rs.moveNext()) {
        const Money amount = rs.money(0);
        const int voucher = static_cast<int>(rs.value(1).toInt());
        if (own.count(voucher) || !voucherBooks(database, ledgerAccount, voucher, amount)) continue;
        // A statement row's amount is money out of the bank.
        moved -= amount;
    }
    return moved;
}

}  // namespace kx::bookkeeping::statements
