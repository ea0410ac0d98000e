#include "filings/earnings_report/earnings_report.h"

#include "core/date_entry.h"
#include "filings/earnings_report/delivery_payer.h"
#include "filings/earnings_report/income_earner.h"
#include "filings/earnings_report/income_types.h"
#include "filings/earnings_report/taxability.h"
#include "filings/pay_preparation.h"
#include "filings/transport/message_schema.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using platform::Money;
using platform::Value;

namespace {

const QString kTitle = u"Palkkatietoilmoituksen muodostus"_s;

QString text(const db::Recordset& rs, int i) {
    const Value v = rs.value(i);
    return v.isNull() ? QString() : v.toText();
}
QDate date(const db::Recordset& rs, int i) {
    const Value v = rs.value(i);
    return v.isNull() ? QDate() : v.toDate();
}

struct Pay {
    std::int64_t palkkaId = 0;
    QString tulolajiKoodi;
    EarnerRow earner;
    PayTotals totals;
    bool keva = false;
};

EarningsReport build(db::Database& database, const EarningsReportRequest& r,
                     ReportingMethod method) {
    const bool totals = method == ReportingMethod::Totals;
    EarningsReport result;
    const QString dateText = r.paymentDate.trimmed();
    QDate paid = QDate::fromString(dateText, Qt::ISODate);
    if (!paid.isValid()) paid = core::parseDateText(dateText);
    if (!paid.isValid()) {
        ui::MsgBox(u"Valitse ensin maksupäivä, jolta ilmoitus muodostetaan."_s,
                   ui::style::Exclamation, kTitle);
        return result;
    }
    // Without the sender's ID the delivery has no creator and no sender, and
    // the register would only answer with a schema error.
    if (const QString refusal = senderIdRefusal(r.senderId); !refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::style::Exclamation, kTitle);
        return result;
    }
    const QString iso = paid.toString(u"yyyy-MM-dd"_s);
    const int batch = r.batch.trimmed().toInt();
    PaivitaSuorituslajit(database, iso, iso);
    PaivitaSvMaksuvahennys(database, iso, iso);

    // Every line of the batch once, grouped by pay.
    QHash<std::int64_t, std::vector<IncomeLine>> lines;
    QHash<std::int64_t, QString> payNames;
    std::vector<std::int64_t> linePays;
    for (db::Recordset rs = database.openRecordset(
             u"SELECT Erittely.PalkkaId, Palkkalajit.Verollisuus, Palkkalajit.Laskentatapa, "
             "Palkansaajat.AutonKOVuosi, Erittely.Tulolaji, Erittely.Kpl, Erittely.Mk, "
             "Palkat.Nimi FROM ((Erittely INNER JOIN Palkat ON Erittely.PalkkaId = "
             "Palkat.PalkkaId) INNER JOIN Palkansaajat ON Palkat.HenkiloId = "
             "Palkansaajat.HenkiloId) LEFT JOIN Palkkalajit ON Erittely.PalkkalajiId = "
             "Palkkalajit.PalkkalajiId WHERE Palkat.Maksupv = ? AND Palkat.Kuukausi = ? ORDER "
             "BY Erittely.PalkkaId, Erittely.RiviNro"_s,
             db::RecordsetType::Snapshot, {Value(paid), Value(batch)});
         !rs.eof(); rs.moveNext()) {
        IncomeLine l;
        const std::int64_t id = rs.value(0).toInt();
        l.verollisuus = text(rs, 1);
        l.laskentatapa = text(rs, 2);
        l.autonKOVuosi = int(rs.value(3).toInt());
        l.tulolaji = text(rs, 4).trimmed();
        l.kpl = rs.value(5).toMoney();
        l.mk = rs.value(6).toMoney();
        if (!lines.contains(id)) {
            linePays.push_back(id);
            payNames[id] = text(rs, 7);
        }
        lines[id].push_back(l);
    }
    if (totals) {
        bool coded = false;
        for (const auto& pay : lines)
            for (const IncomeLine& l : pay) coded = coded || l.tulolaji > u"100"_s;
        if (coded &&
            ui::MsgBox(u"Palkkoihin on merkitty tulolajikoodeja. Olet kuitenkin valinnut "
                       "ilmoittamistavaksi 'Rahapalkat yhteissummina'. Palkkaerittelyriveille "
                       "merkittyjä tulolajeja ei oteta mukaan palkkatietoilmoitukseen.\r\n\r\n"
                       "Ilmoittamistavaksi tulisi valita 'Rahapalkat tulolajeittain'.\r\n\r\n"
                       "Jatketaanko?"_s,
                       ui::style::OkCancel | ui::style::Information, kTitle) != ui::answer::Ok)
            return result;
        if (lines.isEmpty() && ui::MsgBox(u"Tietoja ei löydy."_s,
                                          ui::style::OkCancel | ui::style::Information,
                                          kTitle) != ui::answer::Ok)
            return result;
    } else if (lines.isEmpty()) {
        ui::MsgBox(u"Tietoja ei löydy. Tarkista, että valitun maksupäivän palkat on tallennettu."_s,
                   ui::style::Information);
        return result;
    }
    for (const std::int64_t id : totals ? std::vector<std::int64_t>{} : linePays) {
        Money uncoded;
        for (const IncomeLine& l : lines[id])
            if (l.tulolaji.isEmpty()) uncoded += l.mk;
        if (uncoded.isZero()) continue;
        ui::MsgBox(
            u"Palkansaaja '"_s + payNames[id] +
                u"'. Tulolajikoodia ei ole merkitty tämän palkan kaikille erittelyriveille.\r\n\r\n"
                "Ilmoittamistapaa 2, 'Rahapalkat tulolajeittain', ei voi käyttää ilman "
                "palkkalajikohtaisia tulolajeja.\r\n\r\nJos käytät ilmoittamistapaa 2, niin voit "
                "tallentaa tulolajikoodin '000' palkkalajille, jonka verollisuus tyyppi on 'MUU "
                "VEROTON'. 'MUU VEROTON' -suoritus ei vaikuta verolaskentaan eikä sitä ilmoiteta "
                "tulorekisteriin.\r\n\r\nJos et käytä tulolajikoodeja, niin voit käyttää "
                "ilmoittamistapaa 1, jossa rahapalkat esitetään yhteissummina.\r\n\r\nKeskeytys!"_s,
            ui::style::Information, kTitle);
        return result;
    }

    QString paySql =
        u"SELECT Palkat.PalkkaId, Palkat.HenkiloId, Palkansaajat.Nimi, Palkansaajat.Sotu, "
        "Palkansaajat.Tyoaikamuoto, Palkat.ElmPerinta, Palkansaajat.Ammattikoodi, "
        "Palkansaajat.Ammattikoodi2, Palkansaajat.KevaRekPeruste, Palkansaajat.PaattSyy, "
        "Palkansaajat.TyosuhteenAlku, Palkansaajat.TyosuhteenPaatt, "
        "Palkansaajat.KollektLisaElake, Palkat.Suorituslaji, Palkat.Veromuoto, "
        "Palkat.VakPoikkeus, Palkat.SotuMaksuPros, Palkat.Brutto, Palkat.Verollinen, "
        "Palkat.VahEnnenEnnPid, Palkat.Ennakonpidatys, Palkat.AYJasenmaksu, "
        "Palkat.Elakevakuutus, Palkat.TyottVakuutus, Palkat.MuuPidatys, Palkat.Lisaelakemaksu, "
        "Palkat.Lisaelakemaksu_ta, Palkat.Ajalta_pv1, Palkat.Ajalta_Pv2, Palkat.EntMaksupv, "
        "Palkat.TPEnnPidatys, Palkat.TulolajiKoodi, Palkat.Luontaisetu FROM Palkat INNER JOIN Palkansaajat ON Palkat.HenkiloId = "
        "Palkansaajat.HenkiloId WHERE Palkat.Maksupv = ? AND Palkat.Kuukausi = ?"_s;
    QList<Value> parameters{Value(paid), Value(batch)};
    if (!r.palkkaId.trimmed().isEmpty()) {
        paySql += u" AND Palkat.PalkkaId = ?"_s;
        parameters << Value(std::int64_t(r.palkkaId.trimmed().toLongLong()));
    }
    paySql += u" ORDER BY Palkat.HenkiloId, Palkat.PalkkaId"_s;
    std::vector<Pay> pays;
    for (db::Recordset rs = database.openRecordset(paySql, db::RecordsetType::Snapshot, parameters);
         !rs.eof(); rs.moveNext()) {
        Pay p;
        p.palkkaId = rs.value(0).toInt();
        EarnerRow& e = p.earner;
        PayTotals& t = p.totals;
        t.henkiloId = rs.value(1).toInt();
        e.name = t.name = text(rs, 2);
        e.sotu = text(rs, 3);
        e.tyoaikamuoto = text(rs, 4);
        e.elmPerinta = text(rs, 5);
        e.ammattikoodi = text(rs, 6);
        e.ammattikoodi2 = text(rs, 7);
        e.kevaRekPeruste = text(rs, 8);
        e.paattSyy = text(rs, 9);
        e.tyosuhteenAlku = date(rs, 10);
        e.tyosuhteenPaatt = date(rs, 11);
        t.kollektLisaEl = text(rs, 12);
        e.suorituslaji = text(rs, 13);
        e.veromuoto = t.veromuoto = text(rs, 14);
        e.vakPoikkeus = text(rs, 15);
        e.sotuMaksuPros = rs.value(16).toMoney();
        t.brutto = rs.value(17).toMoney();
        e.verollinen = t.verollinen = rs.value(18).toMoney();
        t.vahEnnenEnnPid = rs.value(19).toMoney();
        t.ennakonpidatys = rs.value(20).toMoney();
        t.ayJasenmaksu = rs.value(21).toMoney();
        t.elakevakuutus = rs.value(22).toMoney();
        t.tyottVakuutus = rs.value(23).toMoney();
        t.muuPidatys = rs.value(24).toMoney();
        t.lisaelakeTt = rs.value(25).toMoney();
        t.lisaelakeTant = rs.value(26).toMoney();
        e.ajaltaPv1 = t.ajaltaPv1 = date(rs, 27);
        e.ajaltaPv2 = t.ajaltaPv2 = date(rs, 28);
        t.entMaksupv = date(rs, 29);
        t.tpEnnPidatys = rs.value(30).toMoney();
        p.tulolajiKoodi = text(rs, 31);
        t.luontoisetu = rs.value(32).toMoney();
        p.keva = !e.kevaRekPeruste.left(2).isEmpty();
        pays.push_back(std::move(p));
    }
    if (pays.empty()) {
        ui::MsgBox(u"Palkkoja ei löydy."_s, ui::style::Information);
        return result;
    }

    QString twice;
    for (size_t i = 1; i < pays.size(); ++i)
        if (pays[i].totals.henkiloId == pays[i - 1].totals.henkiloId)
            twice += pays[i].earner.sotu + u' ' + pays[i].earner.name + u"\r\n"_s;
    if (!twice.isEmpty()) {
        if (r.clipboard) r.clipboard(twice);
        if (totals) {
            if (ui::MsgBox(u"Palkansaajat, joille tulee kaksi erillistä palkkatietoa.\r\n"_s +
                               twice + u"\r\n\r\nJatketaanko?"_s,
                           ui::style::YesNo | ui::style::Information) != ui::answer::Yes)
                return result;
        } else {
        ui::MsgBox(u"Palkansaajat, joille tulee kaksi erillistä palkkatietoa.\r\n"_s + twice +
                       u"\r\n\r\nSiirrä saman palkansaajan eri palkat eri maksueräksi vaihtamalla "
                       "palkassa maksuerän numero. Maksuerän numero on normaalisti 1. Jos samalle "
                       "maksupäivälle tulee toinen maksuerä, niin sen eränumeroksi merkitään 2. "
                       "Eri maksuerien palkat lähetetään tulorekisteriin eri lähetyksenä."
                       "\r\n\r\nKeskeytys!"_s,
                   ui::style::Information);
        return result;
        }
    }

    const std::optional<CompanyValues> company = readCompanyValues(database);
    if (!company) return result;

    {
        std::vector<EarnerRow> earners;
        for (const Pay& p : pays) earners.push_back(p.earner);
        if (!confirmMissingOccupations(earnersWithoutOccupation(earners), r.log)) return result;
    }

    XmlLines reports;
    reports.reserve(qsizetype(pays.size()) * 4096);
    bool keva = false;
    const QDate today = r.now.isValid() ? r.now.date() : QDate::currentDate();
    // A stop empties the result, so each report is written straight into
    // the delivery's text.
    for (const Pay& p : pays) {
        reports.row(u"<Report>"_s);
        reports.row(u"<ReportData>"_s);
        reports.row(u"<ActionCode>"_s, r.actionCode);
        reports.row(u"<ReportId>"_s, r.reportId.isEmpty()
                                         ? r.deliveryId + u'_' + QString::number(p.palkkaId)
                                         : r.reportId);
        reports.row(u"</ReportData>"_s);
        if (!writeIncomeEarner(p.earner, *company, paid, method, reports, r.log)) return result;
        if (totals) {
            TaxabilitySlots sums;
            sums.fill(p.totals, p.tulolajiKoodi, lines.value(p.palkkaId));
            if (!sums.checkNegatives(r.log)) return result;
            if (!sums.write(paid, reports)) return result;
        } else {
            IncomeTypeTable table;
            if (!table.fill(p.totals, lines.value(p.palkkaId), today)) return result;
            if (!table.checkNegatives(r.log)) return result;
            if (!table.write(database, paid, reports)) return result;
        }
        reports.row(u"</Report>"_s);
        keva = keva || p.keva;
    }

    DeliveryRequest delivery;
    delivery.deliveryDataType = r.deliveryDataType;
    delivery.deliveryId = r.deliveryId;
    delivery.actionCode = r.actionCode;
    delivery.palkkaId = r.palkkaId.trimmed();
    delivery.paymentDate = paid;
    delivery.periodStart = r.periodStart;
    delivery.periodEnd = r.periodEnd;
    delivery.senderId = r.senderId;
    delivery.production = r.production;
    delivery.now = r.now;
    result.reports = reports.text();
    result.message = deliveryMessage(delivery, *company, reports, keva);
    return result;
}

}  // namespace

EarningsReport MuodostaPalkkailmoitus(db::Database& database, const EarningsReportRequest& r) {
    return build(database, r, r.method);
}

EarningsReport MuodostaPalkkailmoitusTulolajeittain(db::Database& database,
                                                    const EarningsReportRequest& r) {
    return build(database, r, ReportingMethod::IncomeTypes);
}

}  // namespace kx::filings
