#include "filings/transport/reply_outcome.h"

#include "filings/transport/delivery_ids.h"
#include "filings/transport/relay_wire.h"
#include "platform/db/workspace.h"

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace {

namespace db = platform::db;

const QString kWageSend = u"Palkkatietoilmoituksen lähetys"_s;
const QString kWageStatus = u"Palkkatietoilmoituksen tilan tarkistus"_s;
const QString kWageInvalidate = u"Palkkatietoilmoituksen mitätöinti"_s;
const QString kSeparateStatus = u"Erillisilmoituksen tilan tarkistus"_s;
const QString kSeparateInvalidate = u"Erillisilmoituksen mitätöinti"_s;

QString errorLine(const ErrorTexts& texts, const ReplyError& error) {
    return u"\r\nVirhekoodi "_s + error.code + u' ' +
           translateFaultstring(texts, error.code, error.message);
}

}  // namespace

QString translateFaultstring(const ErrorTexts& texts, const QString& code,
                             const QString& defaultText) {
    const QString text = texts.value(code);
    return text.isEmpty() ? defaultText : text;
}

ReplyOutcome interpretReply(const ExchangeContext& context, const QString& rawReply,
                            const ErrorTexts& texts) {
    ReplyOutcome out;
    const QString prefix = context.test ? u"Testiympäristö. "_s : QString();
    const QString replyText = oneLineReply(rawReply);
    QString text;
    if (replyText.isEmpty()) {
        text = u"Palaute on tyhjä"_s;
    } else {
        out.reply = readRelayReply(replyText);
        if (!out.reply.wellFormed) {
            text = replyText;
        } else {
            const QString clean = removeSignature(replyText);
            if (context.relayJob) {
                out.result = clean;
                out.recognised = true;
                return out;
            }
            const RelayReply& reply = out.reply;
            out.status = reply.status;
            if (out.status == u"0") {
                text = tilakoodiRivi(u"0"_s);
                out.recognised = true;
                const ReplyError first = reply.errors.value(0);
                if (first.code == u"WIS0420") {
                    out.result = first.code;
                    out.ended = true;
                    return out;
                }
                if (first.code == u"MSE0030") {
                    const QString finnish = translateFaultstring(texts, first.code, first.message);
                    out.logLines << u"Tulorekisteri palautti virhekoodin "_s + first.code + u' ' +
                                        finnish + u' ' + first.message + u" \r\n"_s +
                                        u"Varmenne ei sisällä tarvittavia oikeuksia. Hae uusi "
                                        "varmenne tulorekisterin varmennepalvelusta. Valitse "
                                        "varmenteen hakutoiminnassa 'Hae korvaa varmenne' ja sen "
                                        "jälkeen 'Hae uusi varmenne'."_s;
                    text = u"Tulorekisteri palautti virhekoodin "_s + first.code + u' ' + finnish +
                           u"\r\n\r\nVarmenne ei sisällä tarvittavia oikeuksia. Hae uusi varmenne "
                           "tulorekisterin varmennepalvelusta."_s;
                }
            } else if (!tilakoodiRivi(out.status).isEmpty()) {
                text = tilakoodiRivi(out.status);
                out.recognised = true;
            } else if (clean.contains(u"<faultstring>")) {
                QString finnish = translateFaultstring(texts, reply.faultCode, reply.faultString);
                if (reply.faultCode == u"MSE0020" && finnish == u"Aineiston skeema on virheellinen.")
                    finnish = u"Aineisto on virheeellinen."_s;
                text = prefix + u"\r\nVirhekoodi "_s + reply.faultCode + u' ' + finnish +
                       u"\r\n"_s + reply.faultString;
                out.recognised = true;
            } else {
                QString lines = replyTextLines(clean);
                for (const char16_t* tag : {u"title: ", u"h1: ", u"h2: ", u"h3: "})
                    lines.remove(QString::fromUtf16(tag));
                text = prefix + u"\r\n"_s + lines;
            }
            const QStringList withErrors = {u"0"_s, u"4"_s, u"5"_s, u"6"_s};
            if (withErrors.contains(out.status))
                for (const ReplyError& error : reply.deliveryErrors)
                    text += errorLine(texts, error);
            if (out.status != u"6" &&
                (context.actionText == kWageStatus || context.actionText == kSeparateStatus))
                for (const ReplyItem& item : reply.invalidItems)
                    for (const ReplyError& error : item.errors)
                        text += errorLine(texts, error);
        }
    }
    if (text.startsWith(u"Http code:"))
        text = u"Tulorekisteri ei ole käytettävissä tai siihen ei saada yhteyttä.\r\n"_s + text;
    if (text.contains(u"Data: Echo"))
        text = u"Yhteys tulorekisteripalvelimeeen, testi (Echo): Yhteys on kunnossa."_s;
    if (out.status == u"3" && context.actionText == kSeparateInvalidate)
        text = u"Erillisilmoitus "_s + context.deliveryId + u" mitätötiin."_s;
    if (out.status == u"3" && context.actionText == kWageInvalidate)
        text = u"Palkkatietoilmoitus "_s + context.deliveryId + u" mitätöitiin."_s;
    out.logLines << text << QString();
    out.shown = text;
    if (out.recognised)
        out.result = out.status;
    return out;
}

int batchNumber(const QString& batchText) {
    if (batchText < u"1")
        return 1;
    bool ok = false;
    const int number = batchText.trimmed().toInt(&ok);
    return ok ? number : 1;
}

QString applyWageReply(db::Database& database, const PayBatch& batch,
                       const ExchangeContext& context, const ReplyOutcome& outcome) {
    const bool wage = context.actionText == kWageSend || context.actionText == kWageStatus ||
                      context.actionText == kWageInvalidate;
    if (!outcome.recognised || outcome.ended || !wage)
        return outcome.result;
    QString status = outcome.status;
    const RelayReply& reply = outcome.reply;
    const platform::Value id(context.deliveryId);
    db::WriteTransaction transaction(database);
    if (context.actionText == kWageStatus && status != u"6" && !reply.invalidItems.isEmpty()) {
        if (batch.save && batch.actionCode.isEmpty())
            database.execute(u"UPDATE Palkat SET TRtila = ?, TRPtila = '' WHERE TRviite = ?"_s,
                             {platform::Value(status), id});
        for (const ReplyItem& item : reply.invalidItems) {
            bool ok = false;
            const std::int64_t payId = poimiId(item.itemId).toLongLong(&ok);
            if (!ok || payId <= 0 || !batch.save || item.errors.isEmpty())
                continue;
            // The item's last code is the one the pay keeps.
            database.execute(u"UPDATE Palkat SET TRPtila = ? WHERE PalkkaId = ?"_s,
                             {platform::Value(item.errors.last().code), platform::Value(payId)});
        }
    }
    if (context.actionText == kWageStatus && batch.save)
        for (const QString& itemId : reply.validItems) {
            bool ok = false;
            const std::int64_t payId = poimiId(itemId).toLongLong(&ok);
            if (ok)
                database.execute(
                    u"UPDATE Palkat SET TRtila = ?, TRPtila = '' WHERE TRviite = ? AND PalkkaId = ?"_s,
                    {platform::Value(status), id, platform::Value(payId)});
        }
    if (context.actionText == kWageInvalidate && status == u"3")
        status = u"6"_s;
    if (status != u"4" && batch.save) {
        const QList<platform::Value> batchValues = {platform::Value(context.deliveryId),
                                                    platform::Value(status),
                                                    platform::Value(batch.payDate),
                                                    platform::Value(batchNumber(batch.batchText))};
        if (!batch.palkkaIds.isEmpty())
            for (const std::int64_t pay : batch.palkkaIds)
                database.execute(u"UPDATE Palkat SET TRviite = ?, TRtila = ? WHERE PalkkaId = ?"_s,
                                 {platform::Value(context.deliveryId), platform::Value(status),
                                  platform::Value(pay)});
        else if (!batch.palkkaId.isEmpty())
            database.execute(u"UPDATE Palkat SET TRviite = ?, TRtila = ? WHERE PalkkaId = ?"_s,
                             {platform::Value(context.deliveryId), platform::Value(status),
                              platform::Value(std::int64_t(batch.palkkaId.toLongLong()))});
        else if (context.actionText == kWageInvalidate && batch.actionCode == u"3")
            // An invalidation picked from the list of sent reports concerns only
            // the pays of that delivery, not a later one of the same batch.
            database.execute(u"UPDATE Palkat SET TRviite = ?, TRtila = ? WHERE Maksupv = ? AND "
                             "Kuukausi = ? AND TRviite = ?"_s,
                             batchValues + QList<platform::Value>{id});
        else
            database.execute(u"UPDATE Palkat SET TRviite = ?, TRtila = ? WHERE Maksupv = ? AND "
                             "Kuukausi = ?"_s,
                             batchValues);
    }
    transaction.commit();
    return status;
}

}  // namespace kx::filings
