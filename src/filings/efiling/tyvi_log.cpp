#include "filings/efiling/tyvi_log.h"

#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/value.h"

using namespace Qt::StringLiterals;

namespace kx::filings::efiling {

namespace db = kx::platform::db;
using platform::Value;

namespace {

QString text(const Value& v) { return v.isNull() ? QString() : v.toText(); }

}  // namespace

void lisaaTyviLahetys(db::Database& database, const TyviLahetysRivi& row) {
    db::WriteTransaction transaction(database);
    database.execute(
        u"INSERT INTO Tyvilahetykset (Kohdekausi, Ilmoitusjakso, Lomakenumero, Lomake, "
        "Lahetysaika, Lahettaja, Lahetysosoite, Tiedosto) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {Value(row.kohdekausi), Value(row.ilmoitusjakso), Value(row.lomakenumero),
         Value(row.lomake), Value(row.lahetysaika), Value(row.lahettaja),
         Value(row.lahetysosoite), Value(row.tiedosto)});
    transaction.commit();
}

QString lahetysaikaTeksti(const QDateTime& time) {
    return time.isValid() ? time.toString(u"d.M.yyyy H:mm:ss"_s) : QString();
}

QList<TyviLahetysRivi> HaeTyviLahetykset(db::Database& database, const QString& lomakenumero) {
    QList<TyviLahetysRivi> rows;
    for (db::Recordset rs = database.openRecordset(
             u"SELECT Id, Kohdekausi, Ilmoitusjakso, Lomakenumero, Lomake, Lahetysaika FROM "
             "Tyvilahetykset WHERE Lomakenumero = ? ORDER BY Kohdekausi DESC, Lahetysaika DESC"_s,
             db::RecordsetType::Snapshot, {Value(lomakenumero)});
         !rs.eof(); rs.moveNext()) {
        TyviLahetysRivi row;
        row.id = text(rs.value(0));
        row.kohdekausi = text(rs.value(1));
        row.ilmoitusjakso = text(rs.value(2));
        row.lomakenumero = text(rs.value(3));
        row.lomake = text(rs.value(4));
        if (!rs.value(5).isNull()) {
            const QDateTime stored = rs.value(5).toDateTime();
            row.lahetysaika = QDateTime(stored.date(), stored.time());
        }
        rows << row;
    }
    return rows;
}

QString HaeTyviTallennettuAineisto(db::Database& database, const QString& id) {
    bool number = false;
    const std::int64_t key = id.trimmed().toLongLong(&number);
    if (!number) return {};
    db::Recordset rs = database.openRecordset(
        u"SELECT Tiedosto FROM Tyvilahetykset WHERE Id = ?"_s, db::RecordsetType::Snapshot,
        {Value(key)});
    return rs.eof() ? QString() : text(rs.value(0));
}

}  // namespace kx::filings::efiling
