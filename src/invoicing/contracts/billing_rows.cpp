#include "invoicing/contracts/billing_rows.h"

#include "core/database.h"
#include "invoicing/contracts/contract_steps.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QHash>
#include <QSet>
#include <optional>

using namespace Qt::StringLiterals;
namespace ui = kx::platform::ui;
using kx::platform::Money;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::invoicing {

namespace {

struct Product {
    QString nimike, yks;
    Money hinta, netto, alv;
};

QHash<QString, Product> readProducts(Database& db, const QStringList& only) {
    QHash<QString, Product> out;
    const QSet<QString> wanted(only.begin(), only.end());
    Recordset rs = db.openRecordset(
        u"SELECT Tuotekoodi, Nimike, Yks, Yks_hinta, Yks_hinta_netto, Alv_pros FROM Tuotteet"_s,
        RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = core::KentanArvo(rs, u"Tuotekoodi"_s, 10).toText();
        if (!wanted.contains(code)) continue;
        out.insert(code.toUpper(), {core::KentanArvo(rs, u"Nimike"_s, 10).toText(),
                                    core::KentanArvo(rs, u"Yks"_s, 10).toText(),
                                    core::KentanArvo(rs, u"Yks_hinta"_s, 7).toMoney(),
                                    core::KentanArvo(rs, u"Yks_hinta_netto"_s, 7).toMoney(),
                                    core::KentanArvo(rs, u"Alv_pros"_s, 7).toMoney()});
    }
    return out;
}

qint64 number(const QString& t) { return t.trimmed().toLongLong(); }

// The customer of each grid row of [first, last]: its own number, or the
// nearest one above it.
QList<QString> customersOf(const QList<BillingGridKey>& grid, int first, int last) {
    QString c;
    for (int r = first; r >= 0; --r)
        if (!grid[r].numero.isEmpty()) {
            c = grid[r].numero;
            break;
        }
    QList<QString> out;
    for (int r = first; r <= last; ++r) {
        if (!grid[r].numero.isEmpty()) c = grid[r].numero;
        out << c;
    }
    return out;
}

// After the row loop: a failure rolled everything back, and says so.
bool finished(bool ok, MaintenanceOutcome& out) {
    if (!ok) {
        ui::MsgBox(u"Käsittelyssä tapahtui virhe. Käsiteltiin "_s + QString::number(out.processed) +
                       u" laskutustietoa. Muutoksia ei tallennettu."_s,
                   ui::style::Information, u"Laskujen muodostus"_s);
        return false;
    }
    out.completed = true;
    return true;
}

QString title(const QString& toiminto) { return u"Laskutustietojen "_s + toiminto.toLower(); }

}  // namespace

MaintenanceOutcome LisaaLaskutustiedot(Database& db, const QString& toiminto,
                                       const QList<BillingGridKey>& grid, int kohderivi,
                                       const QStringList& ticked, bool netPricing) {
    MaintenanceOutcome out;
    const int info = ui::style::Information;
    const QString t = title(toiminto);
    if (grid.isEmpty()) {
        ui::MsgBox(u"Laskutettavia ei löydy tai maksulajeja ei ole valittu."_s, info,
                   u"Laskujen muodostus"_s);
        return out;
    }
    if (kohderivi == 0 &&
        ui::MsgBox(u"Tämä toiminta lisää 'Laskutustiedot' -taulukossa olevien asiakkaiden "
                   "laskutusriveille maksulajit, jotka on valittu kohdassa 'Maksulajit'.\n\n"
                   "Jatketaanko?"_s,
                   ui::style::OkCancel | info, t) != ui::answer::Ok)
        return out;
    const int first = kohderivi >= 1 ? kohderivi - 1 : 0;
    const int last =
        kohderivi >= 1 ? std::min(kohderivi - 1, int(grid.size()) - 1) : int(grid.size()) - 1;
    if (first > last) return out;
    bool anySelected = false;
    for (const BillingGridKey& k : grid) anySelected = anySelected || k.selected;
    int m = 0;
    for (int r = first; r <= last; ++r) m += !anySelected || grid[r].selected;
    const int n = int(ticked.size());
    if (n == 0) {
        ui::MsgBox(u"Lisättäviä maksulajeja ei löydy tai ei ole valittu."_s, info, t);
        return out;
    }
    const QString counts = u"Maksulajeja on valittu yhteensä "_s + QString::number(n) +
                           u"\nAsiakkaita on valittu "_s + QString::number(m) +
                           u"\nLisättäviä rivejä on "_s + QString::number(qint64(n) * m);
    if (n > 4) {
        const QString q =
            kohderivi == 0
                ? counts +
                      u"\n\nTarkista, että lisättäviä rivejä ei ole liian paljon.\n\nJatketaanko?"_s
                : u"Maksulajeja on valittu yhteensä "_s + QString::number(n) +
                      u". Kaikki maksulajit lisätään valitulle asiakkaalle.\n\nTarkista, että "
                      "lisättäviä rivejä ei ole liian paljon.\n\nJatketaanko?"_s;
        if (ui::MsgBox(q, ui::style::YesNo | info, t) != ui::answer::Yes) return out;
    }
    if (qint64(n) * grid.size() > 5000 &&
        ui::MsgBox(counts + u"\n\nOletko varma?"_s, ui::style::YesNo | info, t) != ui::answer::Yes)
        return out;

    out.ran = true;
    bool ok = true;
    {
        std::optional<platform::db::WriteTransaction> tx;
        QHash<qint64, QSet<QString>> codes;  // per customer, upper case
        QHash<qint64, qint64> base;          // the row number of the last row in code order
        QHash<QString, Product> products;
        ok = guardedStatement([&] { tx.emplace(db); }) && guardedStatement([&] {
                 Recordset rs = db.openRecordset(
                     u"SELECT Asiakasnum, Tuotekoodi, Rivi FROM Laskutusrivit "
                     "ORDER BY Asiakasnum, Tuotekoodi, Rivi"_s,
                     RecordsetType::Snapshot);
                 for (; !rs.eof(); rs.moveNext()) {
                     const qint64 c = core::KentanArvo(rs, u"Asiakasnum"_s, 7).toInt();
                     codes[c].insert(core::KentanArvo(rs, u"Tuotekoodi"_s, 10).toText().toUpper());
                     base[c] = core::KentanArvo(rs, u"Rivi"_s, 7).toInt();
                 }
                 products = readProducts(db, ticked);
             });
        const QString sql =
            u"INSERT INTO Laskutusrivit (Asiakasnum, Rivi, Tuotekoodi, Nimike, Yksikko, Maara, "
            "Yksikkohinta, Alvprosentti, Al_veroton, Alv, Yhteensa) "
            "VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"_s;
        const QList<QString> customers = customersOf(grid, first, last);
        for (int r = first; ok && r <= last; ++r) {
            const QString cText = customers[r - first];
            if (cText.isEmpty()) continue;
            const qint64 c = number(cText);
            for (const QString& code : ticked) {
                if (codes[c].contains(code.toUpper())) continue;
                const auto pr = products.constFind(code.toUpper());
                if (pr == products.constEnd()) continue;
                const qint64 rivi = base.value(c) + 1;
                // The row's amounts by the one rule of every billing row and
                // invoice row: the VAT is the net amount's, to the cent, a
                // half to the even cent; not the product's gross price less
                // its net one, whose own rounding once made 35,00 at 13,5 %
                // a VAT of 4,73 where the invoice form has 4,72.
                const Money price = netPricing ? pr->netto : pr->hinta;
                const BillingAmounts amounts =
                    billingAmounts(Money::fromUnits(1), price, pr->alv, netPricing);
                ok = guardedStatement([&] {
                    db.execute(sql, {Value(std::int64_t(c)), Value(std::int64_t(rivi)), code,
                                     pr->nimike, pr->yks.left(6), Value(price), Value(pr->alv),
                                     Value(amounts.net), Value(amounts.vat), Value(amounts.total)});
                });
                if (!ok) break;
                codes[c].insert(code.toUpper());
                base[c] = rivi;
                ++out.processed;
            }
        }
        if (ok) ok = guardedStatement([&] { tx->commit(); });
    }
    if (!finished(ok, out)) return out;
    if (kohderivi == 0)
        ui::MsgBox(u"Laskutustietojen muodostus valmis. Lisättiin "_s +
                       QString::number(out.processed) + u" laskutusrivitietoa."_s,
                   info, t);
    return out;
}

MaintenanceOutcome PaivitaLaskutustiedot(Database& db, const QString& toiminto,
                                         const QList<BillingGridKey>& grid, int kohderivi,
                                         const QStringList& ticked, bool netPricing) {
    MaintenanceOutcome out;
    const int info = ui::style::Information;
    const QString t = title(toiminto);
    const bool refresh = toiminto == u"Päivitys"_s;
    if (grid.isEmpty()) {
        ui::MsgBox(u"Laskutettavia ei löydy."_s, info, t);
        return out;
    }
    if (kohderivi == 0) {
        const QString q =
            refresh ? u"Tämä toiminta päivittää 'Laskutustiedot' -taulukossa olevien asiakkaiden "
                      "laskutusriveille maksulajien nimikkeet, a-hinnat ja laskutettavat summat "
                      "maksulajeista, jotka on valittu kohdassa 'Maksulajit'.\n\nJatketaanko?"_s
                    : u"Tämä toiminta poistaa kaikki 'Laskutustiedot' -taulukossa olevien "
                      "asiakkaiden laskutusrivit.\n\nJatketaanko?"_s;
        if (ui::MsgBox(q, ui::style::YesNo | info, t) != ui::answer::Yes) return out;
    }
    const int first = kohderivi >= 1 ? kohderivi - 1 : 0;
    const int last =
        kohderivi >= 1 ? std::min(kohderivi - 1, int(grid.size()) - 1) : int(grid.size()) - 1;
    if (first > last) return out;
    out.ran = true;
    bool ok = true;
    {
        std::optional<platform::db::WriteTransaction> tx;
        // The rows by ID, and per customer and code in the set's order for
        // the grid rows that carry no ID.
        QHash<qint64, Money> maaraById;
        QHash<QPair<qint64, QString>, QList<qint64>> idsByCode;
        QHash<QString, Product> products;
        ok = guardedStatement([&] { tx.emplace(db); }) && guardedStatement([&] {
                 Recordset rs = db.openRecordset(
                     u"SELECT ID, Asiakasnum, Tuotekoodi, Rivi, Maara FROM Laskutusrivit "
                     "ORDER BY Asiakasnum, Tuotekoodi, Rivi"_s,
                     RecordsetType::Snapshot);
                 for (; !rs.eof(); rs.moveNext()) {
                     const qint64 id = core::KentanArvo(rs, u"ID"_s, 7).toInt();
                     maaraById.insert(id, core::KentanArvo(rs, u"Maara"_s, 7).toMoney());
                     idsByCode[{core::KentanArvo(rs, u"Asiakasnum"_s, 7).toInt(),
                                core::KentanArvo(rs, u"Tuotekoodi"_s, 10).toText().toUpper()}]
                         << id;
                 }
                 if (refresh) products = readProducts(db, ticked);
             });
        const QList<QString> customers = customersOf(grid, first, last);
        for (int r = first; ok && r <= last; ++r) {
            const QString code = grid[r].tuotekoodi;
            const QPair<qint64, QString> key{number(customers[r - first]), code.toUpper()};
            // The grid row names its billing row by its ID; only a row without
            // one (after a forecast) goes by customer and product code.
            qint64 id = grid[r].id;
            if (id != 0 && !maaraById.contains(id)) continue;
            if (id == 0) {
                const QList<qint64>& ids = idsByCode.value(key);
                if (ids.isEmpty()) continue;
                id = ids.first();
            }
            if (refresh) {
                const auto pr = products.constFind(code.toUpper());
                if (pr == products.constEnd()) continue;
                const Money maara = maaraById.value(id);
                const Money alvPros = round4(pr->alv);
                const Money hinta = round4(netPricing ? pr->netto : pr->hinta);
                // Plain names, not structured bindings: Clang 14 does not let the
                // lambda below capture those.
                const BillingAmounts amounts = billingAmounts(maara, hinta, alvPros, netPricing);
                const Money net = amounts.net, vat = amounts.vat, total = amounts.total;
                ok = guardedStatement([&] {
                    db.execute(
                        u"UPDATE Laskutusrivit SET Alvprosentti = ?, Yksikkohinta = ?, "
                        "Al_veroton = ?, Alv = ?, Yhteensa = ?, Nimike = ? WHERE ID = ?"_s,
                        {Value(alvPros), Value(hinta), Value(net), Value(vat), Value(total),
                         pr->nimike, Value(std::int64_t(id))});
                });
            } else {
                ok = guardedStatement([&] {
                    db.execute(u"DELETE FROM Laskutusrivit WHERE ID = ?"_s,
                               {Value(std::int64_t(id))});
                });
                if (ok) {
                    maaraById.remove(id);
                    for (auto& ids : idsByCode) ids.removeOne(id);
                }
            }
            if (ok) ++out.processed;
        }
        if (ok) ok = guardedStatement([&] { tx->commit(); });
    }
    if (!finished(ok, out)) return out;
    if (kohderivi == 0) {
        const QString n = QString::number(out.processed);
        const QString end = out.processed == 1 ? u" laskutusrivi."_s : u" laskutusriviä."_s;
        ui::MsgBox(refresh ? u"Tarkistettiin ja/tai päivitettiin "_s + n + end
                           : u"Poistettiin "_s + n + end,
                   info, t);
    }
    return out;
}

int PaivitaSopAlkupvRiville(Database& db) {
    QHash<qint64, Value> starts;
    Recordset c = db.openRecordset(
        u"SELECT Asiakasnum, Alkupvm FROM Asiakk WHERE Alkupvm IS NOT NULL AND Loppupvm IS NULL"_s,
        RecordsetType::Snapshot);
    for (; !c.eof(); c.moveNext())
        starts.insert(core::KentanArvo(c, u"Asiakasnum"_s, 7).toInt(), c.value(u"Alkupvm"_s));
    if (starts.isEmpty()) return 0;
    QList<QPair<qint64, Value>> dated;
    Recordset rs = db.openRecordset(
        u"SELECT ID, Asiakasnum FROM Laskutusrivit WHERE Paiva1 IS NULL AND Maara <> 0 AND "
        "Al_veroton <> 0"_s,
        RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const auto s = starts.constFind(core::KentanArvo(rs, u"Asiakasnum"_s, 7).toInt());
        if (s != starts.constEnd()) dated.append({core::KentanArvo(rs, u"ID"_s, 7).toInt(), *s});
    }
    if (dated.isEmpty()) return 0;
    platform::db::WriteTransaction tx(db);
    for (const auto& [id, start] : dated)
        db.execute(u"UPDATE Laskutusrivit SET Paiva1 = ? WHERE ID = ?"_s,
                   {start, Value(std::int64_t(id))});
    tx.commit();
    return int(dated.size());
}

}  // namespace kx::invoicing
