#include "invoicing/contracts/contract_batch.h"

#include "core/company_record.h"
#include "core/database.h"
#include "invoicing/contracts/billing_cycle.h"
#include "invoicing/contracts/contract_steps.h"
#include "invoicing/contracts/first_number.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QHash>

#include <utility>

using namespace Qt::StringLiterals;
namespace ui = kx::platform::ui;
using kx::platform::Money;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::invoicing {

namespace {

const QString kTitle = u"Laskujen muodostus"_s;

// The one payment term of the whole run, told before the run starts: the
// window's term goes to every invoice, a customer's or member's own does not.
QString termLine(const BatchRun& run) {
    const QString term = run.boxes.maksuehto().trimmed();
    return u"Maksuehto kaikille laskuille: "_s + (term.isEmpty() ? u"<ei maksuehtoa>"_s : term);
}
const QString kDeleteTitle = u"Laskujen poisto"_s;

const QString kMarker = markerCondition();

// One billing row as the invoice row takes it.
struct StandingRow : BillingRowValues {
    qint64 customer = 0;
    QString tuotekoodi;
};

StandingRow readRow(const Recordset& rs) {
    StandingRow r;
    static_cast<BillingRowValues&>(r) = readBillingRowValues(rs);
    r.customer = core::KentanArvo(rs, u"Asiakasnum"_s, 7).toInt();
    r.tuotekoodi = core::KentanArvo(rs, u"Tuotekoodi"_s, 10).toText();
    return r;
}

qint64 countOf(Database& db, const QString& sql, const QList<Value>& params) {
    Recordset rs = db.openRecordset(sql, RecordsetType::Snapshot, params);
    return rs.eof() ? 0 : core::KentanArvo(rs.value(0), 7).toInt();
}

// The billing rows of the company, read once: by ID for the billing-data
// window, by customer and product code (in row order) for the batch
// invoicing window, whose grid lists them in the same order: a customer's
// second row of a fee type is the fee type's second row, not its first
// again (once the first row was billed twice).
struct StandingRows {
    QHash<qint64, StandingRow> byId;
    QHash<QPair<qint64, QString>, QList<StandingRow>> byCode;
};

StandingRows readStandingRows(Database& db, BatchWindow window) {
    StandingRows out;
    Recordset rs = db.openRecordset(
        u"SELECT ID, Asiakasnum, Rivi, Tuotekoodi, Nimike, Yksikko, Maara, Yksikkohinta, "
        "Alvprosentti, Al_veroton, Alv, Yhteensa FROM Laskutusrivit ORDER BY Rivi, ID"_s,
        RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        StandingRow r = readRow(rs);
        if (window == BatchWindow::Laskutustiedot) {
            out.byId.insert(core::KentanArvo(rs, u"ID"_s, 7).toInt(), std::move(r));
        } else {
            const QPair<qint64, QString> key{r.customer, r.tuotekoodi.toUpper()};
            out.byCode[key].append(std::move(r));
        }
    }
    return out;
}

// The grid row after the last row of the block that begins at row first.
int blockEnd(const QList<InvoiceGridLine>& rows, int first) {
    int r = first + 1;
    while (r < rows.size() && rows[r].customer.isEmpty()) ++r;
    return r;
}

qint64 customerNumber(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw platform::Error(platform::errc::TypeMismatch,
                              u"Asiakasnumero '"_s + text + u"' ei ole numero."_s);
    return n;
}

}  // namespace

core::ReferenceSettings companyReferenceSettings(Database& db) {
    try {
        Recordset rs = db.openRecordset(u"Yhtio"_s, RecordsetType::Snapshot);
        if (rs.eof()) return {};
        const qint64 width = core::KentanArvo(rs, u"ViiteLaskuNroPituus"_s, 4).toInt();
        return core::finnishReferenceSettings(core::KentanArvo(rs, u"ViiteAlkuosa"_s, 10).toText(),
                                              core::KentanArvo(rs, u"ViiteLoppuosa"_s, 10).toText(),
                                              int(std::clamp<qint64>(width, 0, 1000)));
    } catch (const platform::Error&) {
        return {};
    }
}

BatchOutcome MuodostaLaskut(Database& db, const BatchRun& run) {
    BatchOutcome out;
    const QList<InvoiceGridLine>& rows = run.rows;
    const int info = ui::style::Information;
    if (rows.isEmpty()) {
        ui::MsgBox(u"Laskutettavia ei löydy tai maksulajeja ei ole valittu."_s, info, kTitle);
        return out;
    }
    const QString marker = run.boxes.ajalta();
    if (marker.trimmed().isEmpty()) {
        ui::MsgBox(u"Merkitse tieto kohtaan 'Laskutus ajalta'."_s, info, kTitle);
        return out;
    }
    // A box the invoice cannot take stops the run here, before anything is
    // written, instead of failing at the first header.
    QString misfit;
    const std::optional<BatchParameters> p = parseBatchBoxes(run.boxes, run.window, &misfit);
    if (!p) {
        ui::MsgBox(misfit, info, kTitle);
        return out;
    }
    // Without the VAT mode the billing rows' prices and the invoice totals
    // are read by different rules, so the invoices' rows would not make
    // their totals: no invoice is made.
    if (const std::optional<QString> missing = core::missingBatchValue(db)) {
        ui::MsgBox(core::missingBatchValueMessage(*missing), info, kTitle);
        return out;
    }

    int first = 0, last = int(rows.size());  // [first, last) as indexes
    if (run.valittuRivi <= 0) {
        QString confirm;
        if (run.window == BatchWindow::Laskutustiedot) {
            const QString group =
                run.asiakasryhma.isEmpty() ? u"<Asiakasryhmää ei valittu>"_s : run.asiakasryhma;
            confirm = u"Laskujen muodostus\r\n\r\nLaskujen päiväys: "_s + run.boxes.paivays() +
                      u"\r\nAsiakasryhmä: "_s + group + u"\r\n"_s + termLine(run) +
                      u"\r\n\r\nJatketaanko?"_s;
        } else {
            confirm = u"Laskujen muodostus. "_s + run.valittuja + u"\n"_s + termLine(run) +
                      u"\nJatketaanko?"_s;
        }
        if (ui::MsgBox(confirm, ui::style::OkCancel | info, kTitle) != ui::answer::Ok) return out;
        qint64 earlier = 0;
        if (!guardedStatement([&] {
                earlier = countOf(db, u"SELECT Count(*) FROM Laskut WHERE "_s + kMarker,
                                  markerParams(marker));
            }))
            return out;
        if (earlier > 0 &&
            ui::MsgBox(u"Tälle ajalle on jo tehty "_s + QString::number(earlier) +
                           u" laskua. Varmista asia ennen kuin jatkat laskujen muodostusta. "
                           "Muodostetuissa laskuissa näkyy sama merkintä kuin kohdassa "
                           "'Laskutus ajalta'.\n\nJatketaanko?"_s,
                       ui::style::YesNo | ui::style::DefaultButton2 | info,
                       kTitle) != ui::answer::Yes)
            return out;
    } else {
        first = run.valittuRivi - 1;
        const QString customer = first < rows.size() ? rows[first].customer : QString();
        if (customer.isEmpty()) {
            ui::MsgBox(u"Valitse ensin asiakas, jolle lasku muodostetaan."_s, info, kTitle);
            return out;
        }
        qint64 earlier = 0;
        if (!guardedStatement([&] {
                earlier =
                    countOf(db, u"SELECT Count(*) FROM Laskut WHERE As_nro = ? AND "_s + kMarker,
                            QList<Value>{Value(std::int64_t(customerNumber(customer)))} +
                                markerParams(marker));
            }))
            return out;
        if (earlier > 0) {
            ui::MsgBox(
                u"Tälle ajalle on jo tehty lasku asiakkaalle.\n\n"
                "Tee asiakkaalle tarvittaessa lisälasku kohdassa 'Laskujen ylläpito'"_s,
                info, kTitle);
            return out;
        }
        last = blockEnd(rows, first);
    }
    const std::optional<long> leastNumber = batchNumberFloor(db, run.reference, kTitle);
    if (!leastNumber) return out;

    out.started = true;
    BusyCursor busy;
    bool ok = true;
    QStringList zeroTotal;  // customers whose invoice would have been 0,00
    {
        // The whole run is one transaction holding the write lock, and the
        // first number is read under it: another workstation's batch waits
        // for this one instead of taking the same numbers.
        std::optional<platform::db::WriteTransaction> tx;
        StandingRows standing;
        long number = 0;
        ok = guardedStatement([&] { tx.emplace(db); }) &&
             guardedStatement([&] { standing = readStandingRows(db, run.window); }) &&
             guardedStatement([&] { number = std::max(SeuraavaLaskuNro(db), *leastNumber); });

        const QString rowSql =
            u"INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Nimike, Yks, Maara, Al_pros, "
            "Al_mk, Yks_hinta, Al_veroton, Alv_pros, Alv_mk, Yht_mk) "
            "VALUES (?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?)"_s;
        const QString headerSql =
            u"INSERT INTO Laskut (Laskunro, Paivays, Maksuehto, Erapv, Toimituspv, Toimitus, "
            "Viitteemme2, Viiv_korko, As_nro, ALV_netto, Alv_mk, Yht_mk, Maksamatta, Maksut_mk, "
            "Pankkiviite) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"_s;
        const int unitLength = run.window == BatchWindow::Laskutustiedot ? 8 : 6;

        QString customer;
        int rowNo = 0;
        Money net, vat, total;
        // The invoice's rows wait until it closes: rows that come to 0,00
        // make no invoice and use no number.
        QList<StandingRow> pending;
        auto appendRow = [&](const StandingRow& s) {
            pending.append(s);
            ++rowNo;
            net += round2(s.alVeroton), vat += round2(s.alv), total += round2(s.yhteensa);
            return true;
        };
        auto closeInvoice = [&] {
            const QList<StandingRow> invoiceRows = std::exchange(pending, {});
            const Money n = std::exchange(net, Money()), v = std::exchange(vat, Money()),
                        t = std::exchange(total, Money());
            // An invoice of 0,00 asks nothing and credits nothing: it is not
            // made, the customer's billing rows wait for the next run, and the
            // closing message names the customer.
            if (t.isZero()) {
                if (!zeroTotal.contains(customer.trimmed())) zeroTotal << customer.trimmed();
                return true;
            }
            for (int i = 0; i < invoiceRows.size(); ++i) {
                const StandingRow& s = invoiceRows[i];
                if (!guardedStatement([&] {
                        db.execute(rowSql, {Value(std::int64_t(number)), Value(i + 1), s.tuotekoodi,
                                            s.nimike, s.yksikko.left(unitLength), s.maara,
                                            Value(s.yksikkohinta), Value(round2(s.alVeroton)),
                                            s.alvprosentti, Value(round2(s.alv)),
                                            Value(round2(s.yhteensa))});
                    }))
                    return false;
            }
            QString base = QString::number(number);
            if (!guardedStatement([&] {
                    QString reference = core::MuodostaViite(base, run.reference);
                    if (run.rfViite && !reference.isEmpty())
                        reference = core::MuodostaRFViite(reference);
                    db.execute(headerSql,
                               {Value(std::int64_t(number)), Value(p->paivays), p->maksuehto,
                                Value(p->erapv), Value(p->paivays), p->toimitus, p->viitteemme2,
                                p->viivKorko ? Value(*p->viivKorko) : Value(),
                                Value(std::int64_t(customerNumber(customer))), Value(n), Value(v),
                                Value(t), Value(t), reference});
                }))
                return false;
            ++number;
            ++out.invoices;
            return true;
        };

        if (run.window == BatchWindow::Laskutustiedot) {
            int r = first;
            while (ok && r < last) {
                if (!rows[r].customer.isEmpty()) customer = rows[r].customer, rowNo = 0;
                bool wrote = false;
                while (ok && r < last &&
                       (rows[r].customer.isEmpty() || rows[r].customer == customer)) {
                    const auto found = standing.byId.constFind(rows[r].id);
                    if (rows[r].id != 0 && found != standing.byId.constEnd()) {
                        ok = appendRow(*found);
                        wrote = true;
                    }
                    ++r;
                }
                // A block whose billing rows are all gone uses no number.
                if (ok && wrote) ok = closeInvoice();
            }
        } else {
            const bool single = run.valittuRivi > 0;
            QHash<QString, int> seen;  // the customer's grid rows of each fee type so far
            for (int r = first; ok && r < last; ++r) {
                if (!rows[r].customer.isEmpty())
                    customer = rows[r].customer, rowNo = 0, seen.clear();
                const QString code = rows[r].tuotekoodi.toUpper();
                const int nth = seen[code]++;
                if ((single || rows[r].ticked) && !customer.isEmpty()) {
                    qint64 c = 0;
                    ok = guardedStatement([&] { c = customerNumber(customer); });
                    const auto found = standing.byCode.constFind({c, code});
                    const StandingRow* row =
                        ok && found != standing.byCode.constEnd() && !found->isEmpty()
                            ? &found->at(std::min<qsizetype>(nth, found->size() - 1))
                            : nullptr;
                    if (row && (!row->tuotekoodi.isEmpty() || !row->nimike.isEmpty() ||
                                !row->yhteensa.isZero()))
                        ok = appendRow(*row);
                }
                const bool endOfBlock = r + 1 >= rows.size() || !rows[r + 1].customer.isEmpty();
                if (ok && endOfBlock && rowNo > 0) ok = closeInvoice();
            }
        }
        if (ok) ok = guardedStatement([&] { tx->commit(); });
        // Leaving the scope without the commit rolls every invoice of the run back.
    }
    if (!ok) {
        ui::MsgBox(u"Laskujen muodostus epäonnistui. Käsiteltiin "_s +
                       QString::number(out.invoices) + u" laskua. Uusia laskuja ei muodostettu."_s,
                   info, kTitle);
        return out;
    }
    out.completed = true;
    out.zeroTotal = zeroTotal;
    QString done = u"Laskujen muodostus valmis. Muodostettiin "_s + QString::number(out.invoices) +
                   (out.invoices == 1 ? u" lasku."_s : u" laskua."_s);
    if (!zeroTotal.isEmpty())
        done += u"\n\nLaskua ei muodostettu, koska sen summa on 0,00: asiakkaat "_s +
                zeroTotal.join(u", "_s) + u"."_s;
    ui::MsgBox(done, info, kTitle);
    long next = 0;
    if (guardedStatement([&] { next = SeuraavaLaskuNro(db); })) out.nextNumber = next;
    return out;
}

DeletionOutcome LaskujenPoisto(Database& db, const QString& marker) {
    DeletionOutcome out;
    const int info = ui::style::Information;
    // An empty marker would match every invoice written without one.
    if (marker.trimmed().isEmpty()) {
        ui::MsgBox(u"Merkitse tieto kohtaan 'Laskutus ajalta'."_s, info, kDeleteTitle);
        return out;
    }
    auto failed = [&] {
        ui::MsgBox(u"Laskujen poisto ei onnistunut."_s, info, kDeleteTitle);
        return out;
    };
    qint64 count = 0, paid = 0, stamped = 0;
    if (!guardedStatement([&] {
            count = countOf(db, u"SELECT Count(*) AS LKM FROM Laskut WHERE "_s + kMarker,
                            markerParams(marker));
        }))
        return failed();
    if (count <= 0) {
        ui::MsgBox(u"Poistettavia laskuja ei löydy."_s, info, kDeleteTitle);
        return out;
    }
    // Payments booked against the batch would be left without their invoice
    // and then belong to the next batch that reuses the numbers.
    if (!guardedStatement([&] {
            paid = countOf(db,
                           u"SELECT Count(*) FROM Laskut WHERE Laskunro IN "
                           "(SELECT Lasku_nro FROM Maksut) AND "_s +
                               kMarker,
                           markerParams(marker));
        }))
        return failed();
    if (paid > 0) {
        ui::MsgBox(u"Laskuerää ei voi poistaa, koska erän "_s + QString::number(paid) +
                       u" laskulle on kirjattu maksuja. Poista maksut ensin."_s,
                   info, kDeleteTitle);
        return out;
    }
    const QString noun = count == 1 ? u" lasku, jolla on"_s : u" laskua, joilla on"_s;
    if (ui::MsgBox(u"Löytyi "_s + QString::number(count) + noun +
                       u" sama merkintä kuin 'Laskujen muodostus' -ikkunalla kohdassa "
                       "'Laskutus ajalta'.\n\nPoistetaanko?"_s,
                   ui::style::YesNo | ui::style::DefaultButton2 | info,
                   kDeleteTitle) != ui::answer::Yes)
        return out;
    if (!guardedStatement([&] {
            stamped = countOf(db,
                              u"SELECT Count(*) FROM Laskut WHERE Lahetystapa IS NOT NULL AND "
                              "Lahetystapa <> '' AND "_s +
                                  kMarker,
                              markerParams(marker));
        }))
        return failed();
    if (stamped > 0 && ui::MsgBox(u"Erän laskuista "_s + QString::number(stamped) +
                                      u" on jo lähetetty.\n\nPoistetaanko myös lähetetyt laskut?"_s,
                                  ui::style::YesNo | ui::style::DefaultButton2 | info,
                                  kDeleteTitle) != ui::answer::Yes)
        return out;
    bool ok = true;
    qint64 rows = 0, invoices = 0;
    {
        std::optional<platform::db::WriteTransaction> tx;
        // The rows go first: their selection reads the invoices.
        ok = guardedStatement([&] { tx.emplace(db); }) && guardedStatement([&] {
                 rows = db.execute(
                     u"DELETE FROM Ajorivit WHERE Lasku_nro IN "
                     "(SELECT Laskunro FROM Laskut WHERE "_s +
                         kMarker + u")"_s,
                     markerParams(marker));
             }) &&
             guardedStatement([&] {
                 invoices =
                     db.execute(u"DELETE FROM Laskut WHERE "_s + kMarker, markerParams(marker));
             }) &&
             guardedStatement([&] { tx->commit(); });
    }
    if (!ok) return failed();
    return deletionDone(db, invoices, rows);
}

DeletionOutcome deletionDone(Database& db, qint64 invoices, qint64 rows) {
    DeletionOutcome out;
    out.deleted = true;
    out.invoices = int(invoices);
    out.rows = rows;
    ui::MsgBox(u"Laskuerän poisto valmis. Poistettiin "_s + QString::number(invoices) +
                   (invoices == 1 ? u" lasku ja "_s : u" laskua ja "_s) + QString::number(rows) +
                   u" laskuriviä."_s,
               ui::style::Information, kDeleteTitle);
    long next = 0;
    if (guardedStatement([&] { next = SeuraavaLaskuNro(db); })) out.nextNumber = next;
    return out;
}

}  // namespace kx::invoicing
