#include "filings/transport/batch_pays.h"

#include "core/date_entry.h"
#include "core/locale_settings.h"
#include "filings/transport/relay_wire.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace db = platform::db;
using platform::Value;

namespace {

QString shortDate(const Value& v) {
    return v.isNull() ? QString() : v.toDate().toString(core::GetShortDateFormat());
}

QString dottedDate(const Value& v) {
    return v.isNull() ? QString() : v.toDate().toString(u"dd.MM.yyyy"_s);
}

PeriodList periodList(db::Database& database, const QString& field, const QDate& payDate,
                      int batch, bool lastWins) {
    PeriodList list;
    int best = -1;
    for (db::Recordset rs = database.openRecordset(
             u"SELECT "_s + field + u", COUNT("_s + field + u") FROM PALKAT WHERE MAKSUPV = ? AND "
             "KUUKAUSI = ? GROUP BY "_s + field,
             db::RecordsetType::Snapshot, {Value(payDate), Value(batch)});
         !rs.eof(); rs.moveNext()) {
        const int count = static_cast<int>(rs.value(1).toInt());
        list.entries << shortDate(rs.value(0));
        list.counts << count;
        if (count > best || (lastWins && count == best)) {
            best = count;
            list.selected = static_cast<int>(list.entries.size()) - 1;
        }
    }
    return list;
}

}  // namespace

int companyFirstYear(db::Database& database) {
    db::Recordset rs = database.openRecordset(u"SELECT Vuosi FROM Yhtio"_s,
                                              db::RecordsetType::Snapshot);
    return rs.eof() ? 0 : static_cast<int>(rs.value(0).toInt());
}

QList<QDate> payDatesFrom(db::Database& database, int firstYear) {
    QList<QDate> dates;
    for (db::Recordset rs = database.openRecordset(
             u"SELECT DISTINCT Maksupv FROM Palkat WHERE Maksupv >= ? ORDER BY Maksupv DESC"_s,
             db::RecordsetType::Snapshot, {Value(QDate(std::max(firstYear, 1), 1, 1))});
         !rs.eof(); rs.moveNext())
        if (!rs.value(0).isNull()) dates << rs.value(0).toDate();
    return dates;
}

QStringList batchesOf(db::Database& database, const QDate& payDate) {
    QStringList batches;
    for (db::Recordset rs = database.openRecordset(
             u"SELECT DISTINCT Kuukausi FROM Palkat WHERE Maksupv = ? ORDER BY Kuukausi"_s,
             db::RecordsetType::Snapshot, {Value(payDate)});
         !rs.eof(); rs.moveNext())
        batches << rs.value(0).toText();
    return batches;
}

std::optional<PayPeriodLists> haeMaksukaudenPvt(db::Database& database,
                                                const QString& payDateText,
                                                const QString& batchText) {
    const QDate payDate = core::parseDateText(payDateText.trimmed());
    if (!payDate.isValid()) return std::nullopt;
    const int batch = batchText.trimmed().toInt();
    return PayPeriodLists{periodList(database, u"Kausi_pv1"_s, payDate, batch, false),
                          periodList(database, u"Kausi_pv2"_s, payDate, batch, true)};
}

QStringList BatchPay::columns() const {
    return {trViite, state, trPtila, palkkaId, hetu, nimi, alkupv, paattpv, rahapalkka,
            ammattikoodi, elake, vakPoikkeus};
}

QList<BatchPay> haePalkkaeranPalkat(db::Database& database, const QDate& payDate,
                                    const QString& batchText) {
    QList<BatchPay> pays;
    QString sql =
        u"SELECT Palkat.TRviite, Palkat.TRtila, Palkat.TRPtila, Palkat.PalkkaId, "
        "Palkansaajat.Sotu, Palkansaajat.Nimi, Palkat.Ajalta_pv1, Palkat.Ajalta_pv2, "
        "Palkat.Brutto, Palkansaajat.Ammattikoodi, Palkat.ElmPerinta, Palkat.VakPoikkeus "
        "FROM Palkat INNER JOIN Palkansaajat ON Palkat.HenkiloId = Palkansaajat.HenkiloId "
        "WHERE Palkat.Maksupv = ?"_s;
    QList<Value> parameters{Value(payDate)};
    if (!batchText.trimmed().isEmpty()) {
        sql += u" AND Palkat.Kuukausi = ?"_s;
        parameters << Value(batchText.trimmed().toInt());
    }
    sql += u" ORDER BY Palkat.Maksupv, Palkat.Kuukausi, Palkat.PalkkaId"_s;
    for (db::Recordset rs = database.openRecordset(sql, db::RecordsetType::Snapshot, parameters);
         !rs.eof(); rs.moveNext()) {
        BatchPay pay;
        pay.trViite = rs.text(0);
        pay.state = tilaKoodit(rs.text(1));
        pay.trPtila = rs.text(2);
        pay.palkkaId = QString::number(rs.value(3).toInt());
        pay.hetu = rs.text(4);
        pay.nimi = rs.text(5);
        pay.alkupv = dottedDate(rs.value(6));
        pay.paattpv = dottedDate(rs.value(7));
        pay.rahapalkka = rs.money(8).format(core::userLocale(), 2, false);
        pay.ammattikoodi = rs.text(9);
        pay.elake = rs.text(10).left(4);
        pay.vakPoikkeus = rs.text(11);
        pays << pay;
    }
    return pays;
}

QString stateCode(const QString& stateText) { return stateText.left(1); }

std::optional<bool> invalidationAllowed(const QList<BatchPay>& pays) {
    std::optional<bool> allowed;
    for (const BatchPay& pay : pays) {
        const QString code = stateCode(pay.state);
        if (code == u"3")
            allowed = true;
        else if (code.isEmpty() || code == u"2" || code == u"5" || code == u"6")
            allowed = false;
    }
    return allowed;
}

QString mixedDeliveryIdsMessage() {
    return u"Palkkaerässä on kahden tai useamman tulorekisteriin lähetetyn aineiston "
           "aineistoviitteitä. Tulorekisteriin on lähetetty yhtä tai useampaa palkkaa koskeva "
           "muutosilmoitus (korvaava ilmoitus) tai tulorekisteriin jo lähetetyn palkan "
           "maksupäivä tai maksuerä on muutettu tulorekisteriin lähettämisen jälkeen.\r\n\r\n"
           "Tämän palkkaerän ilmoitukset voi lähettää tulorekisteriin ja tilakyselyt ja "
           "mitätöinnit voi tehdä vain yksi palkka kerrallaan."_s;
}

std::optional<QString> batchSingleDeliveryId(const QList<BatchPay>& pays) {
    QString kept;
    for (const BatchPay& pay : pays) {
        if (kept.isEmpty() || pay.trViite == kept) {
            kept = pay.trViite;
            continue;
        }
        platform::ui::MsgBox(mixedDeliveryIdsMessage(), platform::ui::style::Information);
        return std::nullopt;
    }
    return kept;
}

SendRule sendRuleFor(const QString& code) {
    if (code == u"2")
        return {SendRule::Refuse,
                u"Ilmoitus on käsittelyssä. Ei voida lähettää samaa ilmoitusta uudelleen, ennen "
                "kuin entinen on käsitelty. Tarkista ensin ilmoituksen tila klikkaamalla "
                "painiketta 'Tarkista tila'."_s};
    if (code == u"3")
        return {SendRule::Refuse,
                u"Ilmoitus on voimassa. Jos haluat lähettää uuden korjatun ilmoituksen, niin "
                "mitätöi ensin voimassaoleva ilmoitus."_s};
    if (code == u"4" || code == u"5")
        return {SendRule::Ask,
                u"Edelinen saman maksuerän ilmoitus on hylätty. Uusi ilmoitus lähetetään uudella "
                "aineistoviitteellä."_s};
    if (code == u"6")
        return {SendRule::Ask,
                u"Edelinen saman maksuerän ilmoitus on mitätöity. Uusi ilmoitus lähetetään "
                "uudella aineistoviitteellä."_s};
    return {};
}

}  // namespace kx::filings
