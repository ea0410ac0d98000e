/*
 * Deletes the invoices that carry one marker in four stages: count them, look for payments booked
 * to them, ask the user, then change three tables in one transaction. Each database stage runs
 * inside guardedStatement, and a false result ends the routine with a message. Every statement
 * holds the marker condition exactly once, so one parameter list serves them all. An early exit
 * returns the outcome as it was constructed; only a committed deletion reaches deletionDone.
 */
#include "invoicing/metered/batch_delete.h"

#include "core/database.h"
#include "invoicing/contracts/contract_batch.h"
#include "invoicing/contracts/contract_steps.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

#include <QStringList>

using namespace Qt::StringLiterals;
namespace ui = kx::platform::ui;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::invoicing::metered {

namespace {

const QString kTitle = u"Laskujen poisto"_s;

// The batch's invoices, for the statements that reach rows through them.
const QString kBatch = u"SELECT Laskunro FROM Laskut WHERE "_s + markerCondition();

}  // namespace

DeletionOutcome LaskujenPoisto(Database& db, const QString& marker) {
    DeletionOutcome out;
    const int info = ui::style::Information;
    const QList<Value> params = markerParams(marker);
    auto failed = [&] {
        ui::MsgBox(u"Laskujen poisto ei onnistunut."_s, info, kTitle);
        return out;
    };
    // Declared outside the guarded lambdas, which fill them by reference for the checks that
    // follow.
    qint64 count = 0;
    QStringList paid;
    if (!guardedStatement([&] {
            Recordset rs =
                db.openRecordset(u"SELECT Count(*) FROM Laskut WHERE "_s + markerCondition(),
                                 RecordsetType::Snapshot, params);
            count = rs.eof() ? 0 : core::KentanArvo(rs.value(0), 7).toInt();
        }))
        return failed();
    if (count <= 0) {
        ui::MsgBox(u"Poistettavia laskuja ei löydy."_s, info, kTitle);
        return out;
    }
    // Payments booked to the batch would be left without their invoice, and
    // the next batch that takes the same numbers would look paid.
    if (!guardedStatement([&] {
            // DISTINCT names an invoice once however many payments it has: two payments on 1001
            // and one on 1004 give "1001, 1004" and the plural message.
            Recordset rs = db.openRecordset(
                u"SELECT DISTINCT L.Laskunro FROM Laskut AS L INNER JOIN Maksut AS M "
                "ON M.Lasku_nro = L.Laskunro WHERE "_s +
                    markerCondition(u"L."_s) + u" ORDER BY L.Laskunro"_s,
                RecordsetType::Snapshot, params);
            for (; !rs.eof(); rs.moveNext()) paid << QString::number(rs.value(0).toInt());
        }))
        return failed();
    if (!paid.isEmpty()) {
        ui::MsgBox((paid.size() == 1 ? u"Laskuerää ei voi poistaa, koska laskulle "_s
                                     : u"Laskuerää ei voi poistaa, koska laskuille "_s) +
                       paid.join(u", "_s) + u" on kirjattu maksuja. Poista maksut ensin."_s,
                   info, kTitle);
        return out;
    }
    const QString found = count == 1 ? u" lasku, jolla on"_s : u" laskua, joilla on"_s;
    // The second button, No, is the default, so pressing Enter does not delete the batch; any
    // answer but Yes leaves the data as it was.
    if (ui::MsgBox(u"Löytyi "_s + QString::number(count) + found +
                       u" sama merkintä kuin 'Laskujen muodostus' -ikkunalla kohdassa "
                       "'Laskutus ajalta'.\n\nPoistetaanko?"_s,
                   ui::style::YesNo | ui::style::DefaultButton2 | info, kTitle) != ui::answer::Yes)
        return out;
    qint64 rows = 0, invoices = 0;
    // The readings and rows are found through the invoices, so those go last;
    // the three changes commit together or the batch stays whole.
    if (!guardedStatement([&] {
            platform::db::WriteTransaction tx(db);
            // Laskutettu is matched against invoice numbers, and 0 takes the mark off the reading.
            // With the invoices already deleted the subquery would find no numbers and the marks
            // would stay.
            db.execute(
                u"UPDATE Lukemat SET Laskutettu = 0 WHERE Laskutettu IN ("_s + kBatch + u")"_s,
                params);
            rows = db.execute(u"DELETE FROM Ajorivit WHERE Lasku_nro IN ("_s + kBatch + u")"_s,
                              params);
            invoices = db.execute(u"DELETE FROM Laskut WHERE "_s + markerCondition(), params);
            tx.commit();
        }))
        return failed();
    // Both counts come from the DELETE statements themselves, not from the count shown in the
    // question.
    return deletionDone(db, invoices, rows);
}

}  // namespace kx::invoicing::metered
