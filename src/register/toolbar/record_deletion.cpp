#include "register/toolbar/record_deletion.h"

#include "platform/db/recordset.h"
#include "platform/db/workspace.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace db = platform::db;

namespace {

QString bracket(const QString& name) { return u"["_s + name + u"]"_s; }

}  // namespace

qint64 deleteRecord(db::Database& database, const RecordDeletion& d) {
    db::WriteTransaction tx(database);
    // Only a record that is there takes its rows and payments with it.
    db::Recordset there = database.openRecordset(
        u"SELECT * FROM "_s + bracket(d.table) + u" WHERE "_s + bracket(d.keyColumn) + u" = ?"_s,
        db::RecordsetType::Snapshot, {d.key});
    if (there.eof()) return 0;
    StoredRecord stored;
    const QStringList columns = there.fieldNames();
    for (int i = 0; i < columns.size(); ++i) stored.set(columns.at(i), there.value(i));
    there.close();
    for (const DeleteCascade& c : d.cascades)
        database.execute(u"DELETE FROM "_s + bracket(c.table) + u" WHERE "_s + bracket(c.column) +
                             u" = ?"_s,
                         {d.key});
    if (!d.rowsTable.isEmpty() && d.parentValue && !d.parentValue->isNull())
        database.execute(u"DELETE FROM "_s + bracket(d.rowsTable) + u" WHERE "_s +
                             bracket(d.rowsLink) + u" = ?"_s,
                         {*d.parentValue});
    const qint64 deleted = database.execute(u"DELETE FROM "_s + bracket(d.table) + u" WHERE "_s +
                                                bracket(d.keyColumn) + u" = ?"_s,
                                            {d.key});
    for (const auto& followUp : d.followUps) followUp(database, stored);
    tx.commit();
    return deleted;
}

QString deleteQuestion(bool english, const QString& keyTitle, const QString& keyValue) {
    if (english) return u"Delete?|"_s + keyTitle + u"|"_s + keyValue;
    return u"Poistetaanko "_s + keyTitle + u" "_s + keyValue + u"?"_s;
}

QString onlyRecordMessage(bool english) {
    return english ? u"Cannot delete!"_s : u"Tietoa ei voi poistaa."_s;
}

}  // namespace kx::reg
