#include "bookkeeping/journal/recurring.h"

#include "core/text.h"
#include "core/translation.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::bookkeeping {

namespace style = platform::ui::style;

namespace {

const QString kTitle = u"Recurring transaction"_s;

Money positive(const QString& text) {
    const Money m = core::TekstiRahaksi(text);
    return m > Money() ? m : Money();
}

bool nameInUse(Database& db, const QString& name) {
    const QString upper = name.toUpper();
    for (Recordset rs = db.openRecordset(u"SELECT name FROM recurringnames"_s,
                                         RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        if (rs.text(0).toUpper() == upper) return true;
    return false;
}

}  // namespace

int saveTemplate(Database& db, const QList<VoucherRow>& rows) {
    if (rows.size() < 2) {
        platform::ui::MsgBox(u"Add at least two rows to save a recurring transaction."_s,
                             style::Information, kTitle);
        return 0;
    }
    Recordset max = db.openRecordset(u"Select MAX(transactionno) AS NRO From recurringnames"_s,
                                     RecordsetType::Snapshot);
    const int number =
        static_cast<int>(max.eof() || max.value(0).isNull() ? 0 : max.value(0).toInt()) + 1;
    max.close();
    const std::optional<QString> answer =
        platform::ui::InputBox(u"Transaction name"_s, kTitle, rows.first()[VcDescription]);
    if (!answer || answer->isEmpty()) return 0;
    const QString name = *answer;
    if (nameInUse(db, name)) {
        platform::ui::MsgBox(u"Cannot save transaction, because name '"_s + name +
                                 u"' is in use."_s,
                             style::Information, kTitle);
        return 0;
    }
    platform::db::Transaction transaction;
    for (int i = 0; i < rows.size(); ++i) {
        const VoucherRow& r = rows.at(i);
        db.execute(u"INSERT INTO recurringtransactions (transactionno, [row], type, account, "
                   "description, department, vatcode, debit, credit) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                   {number, i + 1, r[VcType], r[VcAccount], r[VcDescription], r[VcCostCentre],
                    r[VcCode], positive(r[VcDebit]), positive(r[VcCredit])});
    }
    db.execute(u"INSERT INTO recurringnames (transactionno, name) VALUES (?, ?)"_s,
               {number, name});
    transaction.commit();
    core::TranslMsgBox(u"Entry was saved as a recurring transaction: '"_s + name + u"'"_s,
                       style::Information, kTitle);
    return number;
}

QList<VoucherRow> readTemplate(Database& db, int transactionNo) {
    QList<VoucherRow> rows;
    Recordset rs = db.openRecordset(
        u"SELECT * FROM recurringtransactions WHERE transactionno = ? ORDER BY [row]"_s,
        RecordsetType::Snapshot, {transactionNo});
    for (; !rs.eof(); rs.moveNext()) {
        VoucherRow r;
        r[VcType] = fieldText(rs, u"type"_s);
        r[VcAccount] = fieldText(rs, u"account"_s);
        r[VcDescription] = fieldText(rs, u"description"_s);
        r[VcCostCentre] = fieldText(rs, u"department"_s);
        r[VcCode] = fieldText(rs, u"vatcode"_s);
        const Money debit = rs.money(u"debit"_s);
        const Money credit = rs.money(u"credit"_s);
        if (debit > Money()) r[VcDebit] = debit.toText(2);
        if (credit > Money()) r[VcCredit] = credit.toText(2);
        rows << r;
    }
    return rows;
}

}  // namespace kx::bookkeeping
