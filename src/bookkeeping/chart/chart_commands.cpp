#include "bookkeeping/chart/chart_commands.h"

#include "bookkeeping/chart/chart_names.h"
#include "core/translation.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::Value;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;
namespace style = kx::platform::ui::style;

namespace kx::bookkeeping {

int suggestedKind(const QString& number) {
    switch (number.size()) {
        case 1:
            return 2;
        case 2:
            return 3;
        case 3:
            return 4;
        case 4:
            return kKindAccount;
        default:
            return -1;
    }
}

namespace {
bool nonZero(const Value& v) { return !v.isNull() && v.toMoney() != Money(); }
}  // namespace

AccountDeletion deleteAccount(platform::db::Database& db, bool english, const QString& number) {
    const ChartNames& n = chartNames(english);
    const QString key = sqlName(n.column[ColNumber]);
    Recordset rs =
        db.openRecordset(u"SELECT * FROM %1 WHERE %2 = ?"_s.arg(sqlName(n.accounts), key),
                         RecordsetType::Snapshot, {number});
    if (rs.eof()) return AccountDeletion::NoAccount;
    if (nonZero(rs.value(n.column[ColDebit])) || nonZero(rs.value(n.column[ColCredit])))
        return AccountDeletion::HasTotals;
    Recordset postings = db.openRecordset(
        u"SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 > 0"_s.arg(
            sqlName(n.journal), sqlName(n.journalAccount), sqlName(n.journalVoucher)),
        RecordsetType::Snapshot, {number});
    if (postings.value(0).toInt() > 0) return AccountDeletion::HasPostings;
    if (nonZero(rs.value(n.column[ColOpening]))) return AccountDeletion::HasOpening;
    rs.close();
    db.execute(u"DELETE FROM %1 WHERE %2 = ?"_s.arg(sqlName(n.accounts), key), {number});
    return AccountDeletion::Deleted;
}

void showDeletionRefusal(AccountDeletion result, bool english) {
    switch (result) {
        case AccountDeletion::HasTotals:
        case AccountDeletion::HasPostings:
            if (english)
                core::TranslMsgBox(
                    u"Found journal entries which are posted to this account. "
                    "Cannot delete account."_s,
                    style::Information);
            else
                platform::ui::MsgBox(u"Tiliä ei voi poistaa, koska sille on tehty kirjauksia."_s,
                                     style::Information);
            return;
        case AccountDeletion::HasOpening:
            if (english)
                core::TranslMsgBox(u"The account has an opening balance. Cannot delete account."_s,
                                   style::Information);
            else
                platform::ui::MsgBox(u"Tiliä ei voi poistaa, koska sillä on avaussaldo."_s,
                                     style::Information);
            return;
        default:
            return;
    }
}

}  // namespace kx::bookkeeping
