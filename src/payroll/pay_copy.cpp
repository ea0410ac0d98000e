#include "payroll/pay_copy.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace db = platform::db;
using platform::Value;

namespace {
const QString kCannot = u"Palkansaajan edellistä palkkaa ei voi tuoda, koska "_s;
}

CopySource edellisenPalkanRivit(db::Database& database, std::int64_t henkiloId,
                                const QDate& maksupv, bool gridHasRows) {
    CopySource out;
    if (gridHasRows) {
        out.refusal = kCannot + u"erittelyriveille on tallennettu tietoja."_s;
        return out;
    }
    if (!maksupv.isValid()) {
        out.refusal = kCannot + u"maksupäivä puuttuu tai on virheellinen."_s;
        return out;
    }
    if (henkiloId < 1) {
        out.refusal = u"Hae ensin palkansaaja listasta."_s;
        return out;
    }
    QDate previous;
    {
        db::Recordset rs = database.openRecordset(
            u"SELECT Max(Maksupv) AS MPvm FROM Palkat WHERE HenkiloId = ? AND Maksupv < ?"_s,
            db::RecordsetType::Snapshot, {Value(henkiloId), Value(maksupv)});
        if (!rs.eof()) previous = rs.value(0).toDate();
    }
    if (!previous.isValid()) {
        out.refusal = kCannot + u"edellinen maksupäivä puuttuu tai on virheellinen."_s;
        return out;
    }
    {
        // Instalments of one payment date: the last one written is the source.
        db::Recordset rs = database.openRecordset(
            u"SELECT PalkkaId FROM Palkat WHERE HenkiloId = ? AND Maksupv = ? "
            "ORDER BY PalkkaId DESC"_s,
            db::RecordsetType::Snapshot, {Value(henkiloId), Value(previous)});
        if (!rs.eof()) out.palkkaId = rs.value(0).toInt();
    }
    db::Recordset rs = database.openRecordset(
        u"SELECT PalkkalajiId, Selitys, Tulolaji, Tili, Kp, Kpl, Amk, Mk FROM Erittely "
        "WHERE PalkkaId = ? ORDER BY RiviNro"_s,
        db::RecordsetType::Snapshot, {Value(out.palkkaId)});
    for (; !rs.eof(); rs.moveNext()) {
        CopiedRow r;
        r.palkkalajiId = rs.value(0).toInt();
        r.selitys = rs.value(1);
        r.tulolaji = rs.value(2);
        r.tili = rs.value(3);
        r.kp = rs.value(4);
        r.kpl = rs.value(5);
        r.amk = rs.value(6);
        r.mk = rs.value(7);
        out.rows.push_back(r);
    }
    if (out.rows.empty()) out.refusal = kCannot + u"edellisestä palkasta ei löydy palkkatietoja."_s;
    return out;
}

}  // namespace kx::payroll
