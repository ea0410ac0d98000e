#include "invoicing/metered/generation_meters.h"

#include "core/database.h"
#include "core/text.h"
#include "invoicing/contracts/contract_steps.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

using namespace Qt::StringLiterals;
using kx::platform::Value;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::invoicing::metered {

QList<MeterListRow> HaeMittarit(platform::db::Database& db, const QString& group,
                                bool onlyBillable) {
    QString sql =
        u"SELECT M.MittariID, M.Mittarinumero, M.Mittarinimi, M.Laskutusryhma, M.Asiakasnumero, "
        "A.Nimi, M.Al_veroton, M.Alv, M.Yhteensa FROM Mittarit AS M INNER JOIN Asiakk AS A "
        "ON M.Asiakasnumero = A.Asiakasnum WHERE 1 = 1"_s;
    QList<Value> params;
    if (!group.isEmpty()) {
        sql += u" AND A.Asiakasryhma = ?"_s;
        params << group;
    }
    // The database's comparison: a Null group fails it too.
    if (onlyBillable) sql += u" AND UCase(M.Laskutusryhma) <> 'EI LASKUTETA'"_s;
    sql += u" ORDER BY M.Mittarinumero, M.MittariID"_s;
    QList<MeterListRow> out;
    Recordset rs = db.openRecordset(sql, RecordsetType::Snapshot, params);
    for (; !rs.eof(); rs.moveNext()) {
        auto text = [&](int i) { return core::KentanArvo(rs.value(i), 10).toText(); };
        auto amount = [&](int i) {
            const Value v = rs.value(i);
            return v.isNull() ? QString() : gridAmountText(v.toMoney());
        };
        out.append({text(0), text(1), text(2), text(3), text(4), text(5), amount(6), amount(7),
                    amount(8)});
    }
    return out;
}

int findMeter(const QList<MeterListRow>& rows, const QString& text, int after) {
    const QString wanted = text.toUpper();
    const bool byNumber = core::leadingNumber(text) != 0;
    auto matches = [&](int row) {
        const MeterListRow& r = rows[row - 1];
        return byNumber ? r.mittarinumero.startsWith(wanted)
                        : !r.nimi.isEmpty() && r.nimi.toUpper().contains(wanted);
    };
    const int n = int(rows.size());
    for (int r = after + 1; r <= n; ++r)
        if (matches(r)) return r;
    for (int r = 1; r < after; ++r)
        if (matches(r)) return r;
    return 0;
}

QString selectionLabel(int selected, int listed) {
    if (listed > 0 && (selected == 0 || selected == listed)) return u"Valittu (kaikki)"_s;
    return u"Valittu "_s + QString::number(selected > 0 ? selected : listed);
}

QString listedLabel(int listed) { return u"Valittu "_s + QString::number(listed) + u" (kaikki)"_s; }

QDate arviotAlkaenDefault(const QDate& today) {
    return QDate(today.year() - 1, today.month(), 1).addMonths(1);
}

}  // namespace kx::invoicing::metered
