// The employees' tax-calculation start date of the year.

#include "register/actions/tax_dates.h"

#include "platform/datacontrol/data_control.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"

namespace kx::reg {

namespace db = kx::platform::db;
using kx::platform::Value;

int PaivitaVerolaskAlkuPaiva(db::Database& database, const QDate& today) {
    // The guard and the update under one lock, so two workstations opening
    // the register at once update once.
    db::WriteTransaction transaction(database);
    {
        db::Recordset kept = database.openRecordset(
            QStringLiteral(
                "SELECT VerolaskAlkPv FROM Palkansaajat WHERE VerolaskAlkPv > #1/1/2000#"),
            db::RecordsetType::Snapshot);
        if (!kept.eof()) return 0;
    }
    const QDate firstOfYear(today.year(), 1, 1);
    const qint64 changed = database.execute(
        QStringLiteral("UPDATE Palkansaajat SET VerolaskAlkPv = ? WHERE TyosuhteenPaatt IS NULL "
                       "AND (VerolaskAlkPv IS NULL OR VerolaskAlkPv < ?)"),
        {Value(firstOfYear), Value(firstOfYear)});
    transaction.commit();
    // An employee window already open shows the dates from now on.
    if (changed > 0) platform::DataControl::recordsWritten(QStringLiteral("Palkansaajat"));
    return static_cast<int>(changed);
}

}  // namespace kx::reg
