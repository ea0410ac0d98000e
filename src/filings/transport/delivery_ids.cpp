#include "filings/transport/delivery_ids.h"

#include <cmath>

namespace kx::filings {

namespace {

// The numeric value that a text begins with, as the old reports wrote their
// version numbers: leading blanks skipped, digits with an optional sign and
// decimal point; 0 when no number begins the text.
double leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    bool point = false;
    while (end < t.size() && (t[end].isDigit() || (t[end] == u'.' && !point))) {
        point = point || t[end] == u'.';
        ++end;
    }
    bool ok = false;
    const double value = t.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

int nextNumber(const QString& part) { return static_cast<int>(std::lround(leadingNumber(part) + 1)); }

const QString kRepair =
    QStringLiteral("Syy voi olla se, että palkan aineistoviite, maksupäivä tai maksuerä on muutettu "
                   "sen jälkeen, kun palkkaerä on lähetetty tulorekisteriin.");
const QString kOnlyIfMended =
    QStringLiteral("Tämän palkkaerän ilmoitukset voi lähettää ja tilakyselyt ja aineistojen mitätöinnit "
                   "voi tehdä oikein vain, jos em. tiedot korjataan.");
const QString kCheck =
    QStringLiteral("Tarkista palkkaerän ilmoitukset tarvittaessa kirjautumalla tulorekisteriin.");

QString twoIdsMessage() {
    return QStringLiteral("Palkkaerässä on kahden tai useamman tulorekisteriin lähetetyn aineiston "
                          "aineistoviitteitä. ") +
           kRepair + QStringLiteral("\r\n\r\n") + kOnlyIfMended + QStringLiteral("\r\n\r\n") + kCheck;
}

QString wrongStartMessage(const QString& start) {
    return QStringLiteral("Palkkaerän aineistoviitteessä on virhe. Viiteen alku '") + start +
           QStringLiteral("' on virheellinen. ") + kRepair + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Aineistoviitteen muoto on esim. '20201221_1_2', missä 2020 on vuosi, 12 on "
                          "kuukausi, 21 on päivä, 1 on eränumero ko. päivänä ja 2 on lähetetyn "
                          "aineiston versio. ") +
           kOnlyIfMended + QStringLiteral("\r\n\r\n") + kCheck;
}

}  // namespace

BatchDeliveryId muodostaDeliveryId(const QDate& payDate, const QString& batch,
                                   const QStringList& payIds) {
    const QString base = payDate.toString(u"yyyyMMdd") + u'_' + batch;
    QString last;
    for (qsizetype row = 0; row < payIds.size(); ++row) {
        const QString& id = payIds[row];
        if (row > 0 && id != last && !last.isEmpty())
            return {{}, true, twoIdsMessage()};
        last = id;
    }
    if (last.isEmpty())
        return {};
    if (last.left(base.size()) == base)
        return {last, false, {}};
    return {{}, true, wrongStartMessage(last.left(base.size()))};
}

QString latestDeliveryId(const QStringList& payIds) {
    const auto version = [](const QString& id) {
        const QStringList parts = id.split(u'_');
        return parts.size() == 3 ? parts[2].toInt() : 0;
    };
    QString latest;
    for (const QString& id : payIds)
        if (!id.isEmpty() && (latest.isEmpty() || version(id) > version(latest))) latest = id;
    return latest;
}

QString luoUusiDeliveryId(const QString& previousId, const QString& dataType,
                          const QDate& payDate, const QString& batch, int year, int month) {
    if (dataType == u"100") {
        if (!payDate.isValid())
            return {};
        const QString start = payDate.toString(u"yyyyMMdd") + u'_' + batch + u'_';
        if (previousId.isEmpty())
            return start + u'1';
        const QStringList parts = previousId.split(u'_');
        const int version = parts.size() == 3 ? nextNumber(parts[2]) : 1;
        return start + QString::number(version);
    }
    if (dataType == u"101") {
        const QString month101 = QString::number(year).rightJustified(4, u'0') + u'-' +
                                 QString::number(month).rightJustified(2, u'0') + QStringLiteral("-101");
        if (previousId.isEmpty())
            return month101;
        const QStringList parts = previousId.split(u'-');
        const int number = parts.size() == 4 ? nextNumber(parts[3]) : 1;
        return month101 + u'-' + QString::number(number);
    }
    return {};
}

int deliveryIdEiNro(const QString& deliveryId) {
    const QStringList parts = deliveryId.split(u'-');
    return parts.size() == 4 ? static_cast<int>(std::lround(leadingNumber(parts[3]))) : 0;
}

QString poimiId(const QString& itemId) {
    const qsizetype at = itemId.lastIndexOf(u'_');
    return at < 0 ? QString() : itemId.mid(at + 1);
}

}  // namespace kx::filings
