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

TyelPreparation prepareTyelReport(db::Database& database, TyelKind kind, QDate first,
                                  QDate last) {
    const QStringList systems = systemsOf(kind);
    TyelPreparation out;
    std::vector<std::pair<std::int64_t, int>> changes;
    {
        db::Recordset rs = database.openRecordset(
            u"SELECT Palkat.PalkkaId, Palkat.HenkiloId, Palkat.Maksupv, Palkat.Palkansaajan_ika, "
            u"Palkat.ElmPerinta, Palkat.Verollinen, Palkansaajat.HenkiloId, Palkansaajat.Nimi, "
            u"Palkansaajat.Sotu, Palkansaajat.TyosuhteenAlku, Palkansaajat.TyosuhteenPaatt, "
            u"Palkansaajat.PaattSyy FROM Palkat LEFT JOIN Palkansaajat ON Palkat.HenkiloId = "
            u"Palkansaajat.HenkiloId WHERE Palkat.Maksupv >= ? AND Palkat.Maksupv <= ? "
            u"ORDER BY Palkat.HenkiloId"_s,
            db::RecordsetType::Snapshot, {Value(first), Value(last)});
        std::vector<PayMessage> ignored;
        std::int64_t current = -1;
        bool known = false;    // the current earner has a row
        QString sotu;          // and this identity code
        bool grouped = false;  // and a reported pay already
        // The age, and whether a pay counts, change only with the month, so
        // one computation serves every pay of an earner's month.
        struct Month {
            int age;
            bool reported;
        };
        QHash<int, Month> months;
        for (; !rs.eof(); rs.moveNext()) {
            const QDate paid = rs.value(2).toDate();
            if (!paid.isValid()) continue;
            const std::int64_t henkilo = rs.value(1).toInt();
            if (henkilo != current) {
                current = henkilo;
                known = !rs.value(6).isNull();
                sotu = known ? rs.value(8).toText() : QString();
                grouped = false;
                months.clear();
            }
            const int month = paid.year() * 100 + paid.month();
            auto it = months.constFind(month);
            if (it == months.constEnd()) {
                const int age = IkaMaksupaivana(sotu, month, true, ignored, true);
                it = months.insert(month, {age, known && reportedUnderTyel(age, sotu, paid)});
            }
            if (it->age == 0) out.refresh.invalidCodes = true;
            if (it->age != rs.value(3).toInt()) changes.emplace_back(rs.value(0).toInt(), it->age);
            if (!it->reported || !systems.contains(rs.text(4), Qt::CaseInsensitive)) continue;
            if (!grouped) {
                grouped = true;
                out.employees.push_back({rs.value(7).toText(), sotu, rs.value(9).toDate(),
                                         rs.value(10).toDate(), rs.value(11).toText(), {}});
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
