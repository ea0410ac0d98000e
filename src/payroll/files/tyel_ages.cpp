#include "payroll/files/tyel_ages.h"

#include "payroll/age.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"

#include <QHash>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace kx::payroll::files {

using platform::Value;
namespace db = platform::db;

AgeRefresh refreshTyelAges(db::Database& database, QDate first, QDate last) {
    AgeRefresh out;
    QHash<std::int64_t, QString> codes;
    {
        db::Recordset rs = database.openRecordset(
            u"SELECT DISTINCT Palkansaajat.HenkiloId, Palkansaajat.Sotu FROM Palkansaajat INNER "
            u"JOIN "
            u"Palkat ON Palkat.HenkiloId = Palkansaajat.HenkiloId WHERE Palkat.Maksupv >= ? AND "
            u"Palkat.Maksupv <= ?"_s,
            db::RecordsetType::Snapshot, {Value(first), Value(last)});
        for (; !rs.eof(); rs.moveNext()) codes.insert(rs.value(0).toInt(), rs.value(1).toText());
    }
    std::vector<std::pair<std::int64_t, int>> changes;
    {
        db::Recordset rs = database.openRecordset(
            u"SELECT PalkkaId, HenkiloId, Maksupv, Palkansaajan_ika FROM Palkat WHERE Maksupv >= ? "
            u"AND "
            u"Maksupv <= ?"_s,
            db::RecordsetType::Snapshot, {Value(first), Value(last)});
        std::vector<PayMessage> ignored;
        for (; !rs.eof(); rs.moveNext()) {
            const QDate paid = rs.value(2).toDate();
            if (!paid.isValid()) continue;
            const int age = IkaMaksupaivana(codes.value(rs.value(1).toInt()),
                                            paid.year() * 100 + paid.month(), true, ignored, true);
            if (age == 0) out.invalidCodes = true;
            if (age != rs.value(3).toInt()) changes.emplace_back(rs.value(0).toInt(), age);
        }
    }
    if (changes.empty()) return out;
    db::WriteTransaction transaction(database);
    for (const auto& [payId, age] : changes)
        database.execute(u"UPDATE Palkat SET Palkansaajan_ika = ? WHERE PalkkaId = ?"_s,
                         {Value(age), Value(payId)});
    transaction.commit();
    out.changed = static_cast<int>(changes.size());
    return out;
}

QString invalidCodesMessage() {
    return u"Palkansaajien tiedoissa on virheellisiä henkilötunnuksia tai henkilötunnuksia "
           u"puuttuu. "
           u"Työtekijän eläkemaksua ja muita ikään perustuvia maksuja ei voi laskea näiden "
           u"palkansaajien "
           u"osalta."_s;
}

}  // namespace kx::payroll::files
