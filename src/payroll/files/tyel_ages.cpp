#include "payroll/files/tyel_ages.h"

#include "payroll/age.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"

#include <QHash>
#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace kx::payroll::files {

using platform::Value;
namespace db = platform::db;

namespace {

QStringList systemsOf(TyelKind kind) {
    return kind == TyelKind::Annual ? QStringList{u"TEL"_s, u"TYEL-V"_s}
                                    : QStringList{u"TYEL"_s, u"TAEL"_s, u"TYEL-KK"_s};
}

// The changed ages, all in one transaction.
void writeAges(db::Database& database, const std::vector<std::pair<std::int64_t, int>>& changes) {
    if (changes.empty()) return;
    db::WriteTransaction transaction(database);
    for (const auto& [payId, age] : changes)
        database.execute(u"UPDATE Palkat SET Palkansaajan_ika = ? WHERE PalkkaId = ?"_s,
                         {Value(age), Value(payId)});
    transaction.commit();
}

}  // namespace

AgeRefresh refreshTyelAges(db::Database& database, QDate first, QDate last) {
    AgeRefresh out;
    QHash<std::int64_t, QString> codes;
    {
        db::Recordset rs = database.openRecordset(u"SELECT HenkiloId, Sotu FROM Palkansaajat"_s,
                                                  db::RecordsetType::Snapshot);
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
    writeAges(database, changes);
    out.changed = static_cast<int>(changes.size());
    return out;
}

std::vector<TyelEmployee> selectTyelEmployees(db::Database& database, TyelKind kind, QDate first,
                                              QDate last) {
    const QStringList systems = systemsOf(kind);
    QList<Value> params{Value(first), Value(last)};
    QStringList marks;
    for (const QString& system : systems) {
        params << Value(system);
        marks << u"?"_s;
    }
    db::Recordset rs = database.openRecordset(
        u"SELECT Palkat.HenkiloId, Palkansaajat.Nimi, Palkansaajat.Sotu, "
        u"Palkansaajat.TyosuhteenAlku, "
        u"Palkansaajat.TyosuhteenPaatt, Palkansaajat.PaattSyy, Palkat.Maksupv, "
        u"Palkat.Palkansaajan_ika, "
        u"Palkat.Verollinen FROM Palkat INNER JOIN Palkansaajat ON Palkat.HenkiloId = "
        u"Palkansaajat.HenkiloId WHERE Palkat.Maksupv >= ? AND Palkat.Maksupv <= ? AND "
        u"Palkat.ElmPerinta "
        u"IN ("_s +
            marks.join(u", "_s) + u") ORDER BY Palkat.HenkiloId"_s,
        db::RecordsetType::Snapshot, params);
    std::vector<TyelEmployee> out;
    std::int64_t current = -1;
    for (; !rs.eof(); rs.moveNext()) {
        const QString sotu = rs.value(2).toText();
        if (!reportedUnderTyel(static_cast<int>(rs.value(7).toInt()), sotu, rs.value(6).toDate()))
            continue;
        const std::int64_t henkilo = rs.value(0).toInt();
        if (henkilo != current) {
            current = henkilo;
            out.push_back({rs.value(1).toText(),
                           sotu,
                           rs.value(3).toDate(),
                           rs.value(4).toDate(),
                           rs.value(5).toText(),
                           {}});
        }
        out.back().earnings += rs.value(8).toMoney();
    }
    return out;
}

namespace {

// An earner of the register, as the report's records take it.
struct Earner {
    std::int64_t id;
    TyelEmployee fields;  // without earnings
};

// Every earner in ascending HenkiloId.
std::vector<Earner> readEarners(db::Database& database) {
    std::vector<Earner> out;
    db::Recordset rs = database.openRecordset(
        u"SELECT HenkiloId, Nimi, Sotu, TyosuhteenAlku, TyosuhteenPaatt, PaattSyy FROM "
        u"Palkansaajat ORDER BY HenkiloId"_s,
        db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        out.push_back({rs.value(0).toInt(),
                       {rs.value(1).toText(), rs.value(2).toText(), rs.value(3).toDate(),
                        rs.value(4).toDate(), rs.value(5).toText(), {}}});
    return out;
}

// The earner whose HenkiloId a pay's equals, as the join of the two tables
// finds it: only a whole number matches.
const Earner* earnerOf(const std::vector<Earner>& earners, const Value& id) {
    if (id.kind() != Value::Kind::Int) return nullptr;
    const std::int64_t key = id.toInt();
    const auto it = std::lower_bound(earners.begin(), earners.end(), key,
                                     [](const Earner& e, std::int64_t k) { return e.id < k; });
    return it != earners.end() && it->id == key ? &*it : nullptr;
}

}  // namespace

TyelPreparation prepareTyelReport(db::Database& database, TyelKind kind, QDate first,
                                  QDate last) {
    const QStringList systems = systemsOf(kind);
    TyelPreparation out;
    std::vector<std::pair<std::int64_t, int>> changes;
    // The register is read apart from the pays: joined, each pay row would
    // carry its earner's texts again.
    const std::vector<Earner> earners = readEarners(database);
    {
        db::Recordset rs = database.openRecordset(
            u"SELECT PalkkaId, HenkiloId, Maksupv, Palkansaajan_ika, ElmPerinta, Verollinen "
            u"FROM Palkat WHERE Maksupv >= ? AND Maksupv <= ? ORDER BY HenkiloId"_s,
            db::RecordsetType::Snapshot, {Value(first), Value(last)});
        std::int64_t current = -1;
        const Earner* earner = nullptr;  // the current earner's row, if there is one
        AgeByMonth ages{QString()};      // and the ages by the identity code
        bool grouped = false;            // and a reported pay already
        for (; !rs.eof(); rs.moveNext()) {
            const QDate paid = rs.value(2).toDate();
            if (!paid.isValid()) continue;
            const Value id = rs.value(1);
            const std::int64_t henkilo = id.toInt();
            if (henkilo != current) {
                current = henkilo;
                earner = earnerOf(earners, id);
                ages = AgeByMonth(earner ? earner->fields.identityCode : QString());
                grouped = false;
            }
            const int age = ages.at(paid.year() * 100 + paid.month());
            if (age == 0) out.refresh.invalidCodes = true;
            if (age != rs.value(3).toInt()) changes.emplace_back(rs.value(0).toInt(), age);
            if (!earner || !reportedUnderTyel(age, ages.upperAge(), paid) ||
                !systems.contains(rs.text(4), Qt::CaseInsensitive))
                continue;
            if (!grouped) {
                grouped = true;
                out.employees.push_back(earner->fields);
            }
            out.employees.back().earnings += rs.money(5);
        }
    }
    writeAges(database, changes);
    out.refresh.changed = static_cast<int>(changes.size());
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
