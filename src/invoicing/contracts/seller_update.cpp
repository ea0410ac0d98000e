#include "invoicing/contracts/seller_update.h"

#include "core/database.h"
#include "invoicing/contracts/contract_steps.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

#include <QHash>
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

struct FirstInvoice {
    QString myyja, maksutapa;
    Value paivays;
};

struct Qualifying {
    qint64 firstInvoice = -1;
    Money q;                 // quantity over the rows of the first qualifying invoice
    QString lastTuotekoodi;  // of the last row (highest invoice, then row)
};

}  // namespace

SellerUpdateOutcome PaivitaMyyjat(Database& db, const SalesSettings& settings) {
    SellerUpdateOutcome out;
    const int info = ui::style::Information;
    if (ui::MsgBox(u"Myyjän päivitys toimituslaskuista asiakastietoihin ja laskutusjaksojen "
                   "päivitys laskutusriveiltä!"_s,
                   ui::style::OkCancel | info, QString()) != ui::answer::Ok)
        return out;
    out.ran = true;
    bool ok = true;
    {
        std::optional<platform::db::WriteTransaction> tx;
        QHash<qint64, FirstInvoice> first;
        QHash<qint64, Qualifying> qualifying;
        struct Customer {
            qint64 nro;
            QString myyja, ryhma, jakso;
            Money plkm;
            Value sopAlku;
        };
        QList<Customer> customers;
        ok = guardedStatement([&] { tx.emplace(db); }) && guardedStatement([&] {
                 Recordset inv = db.openRecordset(
                     u"SELECT As_nro, Laskunro, Paivays, Myyja, Maksutapa FROM Laskut "
                     "WHERE Alv_netto > 0 ORDER BY Laskunro"_s,
                     RecordsetType::Snapshot);
                 for (; !inv.eof(); inv.moveNext()) {
                     const qint64 c = core::KentanArvo(inv, u"As_nro"_s, 7).toInt();
                     if (first.contains(c)) continue;
                     first.insert(c, {core::KentanArvo(inv, u"Myyja"_s, 10).toText(),
                                      core::KentanArvo(inv, u"Maksutapa"_s, 10).toText(),
                                      inv.value(u"Paivays"_s)});
                 }
                 Recordset rows = db.openRecordset(
                     u"SELECT Laskut.Laskunro, Laskut.As_nro, Ajorivit.Tuotekoodi, Ajorivit.Maara, "
                     "Ajorivit.Yks FROM (Laskut INNER JOIN Ajorivit ON Laskut.Laskunro = "
                     "Ajorivit.Lasku_nro) INNER JOIN Asiakk ON Asiakk.Asiakasnum = Laskut.As_nro "
                     "WHERE Ajorivit.Maara > 0 AND Ajorivit.Al_veroton > 0 "
                     "ORDER BY Laskut.As_nro, Laskut.Laskunro, Ajorivit.Rivi"_s,
                     RecordsetType::Snapshot);
                 for (; !rows.eof(); rows.moveNext()) {
                     const QString code = core::KentanArvo(rows, u"Tuotekoodi"_s, 10).toText();
                     const QString yks = core::KentanArvo(rows, u"Yks"_s, 10).toText();
                     if (yks.isEmpty() || yks.right(3).compare(u"kpl"_s, Qt::CaseInsensitive) == 0)
                         continue;
                     if (!settings.excludedPrefix.isEmpty() &&
                         code.left(settings.excludedPrefix.size())
                                 .compare(settings.excludedPrefix, Qt::CaseInsensitive) == 0)
                         continue;
                     bool sales = false;
                     for (const QString& p : settings.productPrefixes)
                         sales = sales || code.startsWith(p, Qt::CaseInsensitive);
                     if (!sales) continue;
                     const qint64 c = core::KentanArvo(rows, u"As_nro"_s, 7).toInt();
                     const qint64 no = core::KentanArvo(rows, u"Laskunro"_s, 7).toInt();
                     Qualifying& qf = qualifying[c];
                     if (qf.firstInvoice < 0) qf.firstInvoice = no;
                     if (no == qf.firstInvoice)
                         qf.q += core::KentanArvo(rows, u"Maara"_s, 7).toMoney();
                     qf.lastTuotekoodi = code;
                 }
                 Recordset cs = db.openRecordset(
                     u"SELECT Asiakasnum, Myyja, Asiakasryhma, LaskutusjaksoKk, PLkm, SopAlkupvm "
                     "FROM Asiakk ORDER BY Asiakasnum"_s,
                     RecordsetType::Snapshot);
                 for (; !cs.eof(); cs.moveNext())
                     customers.append({core::KentanArvo(cs, u"Asiakasnum"_s, 7).toInt(),
                                       core::KentanArvo(cs, u"Myyja"_s, 10).toText(),
                                       core::KentanArvo(cs, u"Asiakasryhma"_s, 10).toText(),
                                       core::KentanArvo(cs, u"LaskutusjaksoKk"_s, 10).toText(),
                                       core::KentanArvo(cs, u"PLkm"_s, 7).toMoney(),
                                       cs.value(u"SopAlkupvm"_s)});
             });
        for (const Customer& c : customers) {
            if (!ok) break;
            QStringList sets;
            QList<Value> values;
            const auto inv = first.constFind(c.nro);
            if (inv != first.constEnd()) {
                QString seller = inv->myyja;
                if (inv->maksutapa.contains(u"VERKKOKAUPPA"_s) ||
                    seller.contains(u"VERKKOKAUPPA"_s))
                    seller = u"VERKKOKAUPPA"_s;
                bool replaced = false;
                for (const auto& [from, to] : settings.sellerReplacements)
                    if (from == seller) {
                        seller = to, replaced = true;
                        break;
                    }
                if (!replaced && seller.isEmpty()) seller = settings.defaultSeller;
                if (seller != c.myyja) sets << u"Myyja = ?"_s, values << seller;
                const QDate invoiced = inv->paivays.toDate();
                if (c.sopAlku.isNull() || c.sopAlku.toDate() != invoiced)
                    sets << u"SopAlkupvm = ?"_s, values << inv->paivays;
            } else if (c.myyja.isEmpty()) {
                sets << u"Myyja = ?"_s, values << settings.defaultSeller;
            }
            const auto qf = qualifying.constFind(c.nro);
            if (qf != qualifying.constEnd()) {
                QString period;
                if (c.ryhma == u"SOPIMUS PÄÄTTYNYT"_s) {
                    period = qf->lastTuotekoodi.right(2);
                    if (period == u"-3"_s) period = u"3"_s;
                } else {
                    QString two = c.ryhma.left(2);
                    while (two.endsWith(u' ')) two.chop(1);
                    period = two;
                }
                if (period == u"3"_s || period == u"12"_s || period == u"24"_s) {
                    if (c.plkm != qf->q) sets << u"PLkm = ?"_s, values << Value(qf->q.toDouble());
                    if (c.jakso != period) sets << u"LaskutusjaksoKk = ?"_s, values << period;
                }
            }
            if (sets.isEmpty()) continue;
            values << Value(std::int64_t(c.nro));
            ok = guardedStatement([&] {
                db.execute(
                    u"UPDATE Asiakk SET "_s + sets.join(u", "_s) + u" WHERE Asiakasnum = ?"_s,
                    values);
            });
            if (ok) out.changes += int(sets.size());
        }
        if (ok) ok = guardedStatement([&] { tx->commit(); });
    }
    if (!ok) {
        ui::MsgBox(u"Päivitys keskeytyi. Muutoksia ei tallennettu."_s, info, QString());
        return out;
    }
    out.completed = true;
    ui::MsgBox(out.changes > 0 ? u"Päivitys valmis. Päivitettiin "_s +
                                     QString::number(out.changes) + u" riviä."_s
                               : u"Päivitys valmis. Ei muutoksia / tiedot on jo päivitetty."_s,
               info, QString());
    return out;
}

}  // namespace kx::invoicing
