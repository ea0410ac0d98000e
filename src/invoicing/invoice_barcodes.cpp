/*
 * Recomputes the bank barcodes of the selected invoices and writes back those that changed. A
 * request enters through the registered opener, which opens a database and hands the condition and
 * parameters to LaskeViivakoodit. That routine reads the invoices and computes every barcode in
 * memory before it starts the writing transaction. Failure comes back as the text VIRHE in the
 * same place as a successful condition, so a caller has to compare the answer with it.
 */
#include "invoicing/invoice_barcodes.h"

#include "core/barcode.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "dispatch/openers.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::invoicing {

namespace {

using platform::Money;
using platform::Value;

// Null becomes zero and a Double goes through fromReal, so amounts stored in either kind can be
// subtracted as Money.
Money moneyOf(const Value& v) {
    if (v.isNull()) return Money();
    return v.kind() == Value::Kind::Double ? Money::fromReal(v.toDouble()) : v.toMoney();
}

// Takes the first row of Yhtio; with no row the account is an empty text, which BarcodeRun is left
// to judge through ok().
QString companyAccount(platform::db::Database& db) {
    platform::db::Recordset rs =
        db.openRecordset(u"SELECT P_tili_1 FROM Yhtio"_s, platform::db::RecordsetType::Snapshot);
    const QString account = rs.eof() ? QString() : rs.value(0).toText();
    rs.close();
    return account;
}

// One invoice between the reading and the writing pass; number stays a Value so that the UPDATE
// binds it as it was read.
struct Row {
    Value number;
    QString stored;
    QString computed;
};

}  // namespace

// A total of 100.00 with 30.00 paid gives 70.00; 100.00 with 120.00 paid gives -20.00, as nothing
// is cut off at zero here.
Money barcodeAmount(const Value& total, const Value& paid) {
    return moneyOf(total) - moneyOf(paid);
}

QString LaskeViivakoodit(platform::db::Database& db, const QString& criteria,
                         const QList<Value>& parameters) {
    QString condition = criteria;
    // The condition is normalised in place once, before the loop, so a retry uses the same text.
    if (!core::normaliseBarcodeCriteria(condition)) return condition;
    for (;;) {
        try {
            platform::db::Recordset rs = db.openRecordset(
                u"SELECT Laskunro, Pankkiviite, Viivakoodi, Erapv, Yht_mk, Maksut_mk FROM Laskut "_s +
                    condition,
                platform::db::RecordsetType::Snapshot, parameters);
            if (rs.eof()) return u"VIRHE"_s;
            core::BarcodeRun run(companyAccount(db));
            if (!run.ok()) {
                platform::ui::MsgBox(run.message(), platform::ui::style::Information,
                                     u"Pankkiviivakoodien laskenta"_s);
                return u"VIRHE"_s;
            }
            QList<Row> rows;
            for (; !rs.eof(); rs.moveNext()) {
                const QString barcode = run.barcodeFor(barcodeAmount(rs.value(4), rs.value(5)),
                                                       rs.value(1).toText(), rs.value(3).toDate());
                rows << Row{rs.value(0), rs.value(2).toText(), barcode};
            }
            rs.close();
            // All the changed barcodes of the run are written together or not at all.
            platform::db::WriteTransaction transaction(db);
            for (const Row& row : rows)
                if (row.computed != row.stored)
                    db.execute(u"UPDATE Laskut SET Viivakoodi = ? WHERE Laskunro = ?"_s,
                               {Value(row.computed), row.number});
            transaction.commit();
            return condition;
        } catch (const platform::Error& e) {
            // Retry begins again at the SELECT: the recordset, the account and the rows are built
            // anew inside the try, so nothing is carried over from the failed pass.
            if (core::KasitteleVirhe(e) == platform::ui::answer::Retry) continue;
            return u"VIRHE"_s;
        }
    }
}

void registerBarcodeRoutine() {
    dispatch::registerOpener(u"LaskeViivakoodit"_s, {[](const dispatch::OpenRequest& request) {
                                                         dispatch::OpenResult result;
                                                         platform::db::Database db;
                                                         if (!core::AvaaTietokanta(db)) {
                                                             result.answer = u"VIRHE"_s;
                                                             return result;
                                                         }
                                                         result.answer =
                                                             LaskeViivakoodit(db, request.argument,
                                                                              request.parameters);
                                                         return result;
                                                     },
                                                     {}});
}

}  // namespace kx::invoicing
