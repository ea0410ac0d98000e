#include "filings/transport/relay_lists.h"

#include "core/text.h"
#include "filings/transport/relay_reply.h"
#include "filings/transport/relay_wire.h"
#include "filings/transport/xml_document.h"

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace {

QString shownDate(const QString& stored) {
    const QDate date = QDate::fromString(stored.left(10), Qt::ISODate);
    return date.isValid() ? date.toString(u"dd.MM.yyyy"_s) : stored;
}

void collectRows(const xmlNode* node, QList<const xmlNode*>& rows) {
    for (const xmlNode* child = xmlFirstElement(node); child;
         child = xmlFirstElement(child->next)) {
        if (xmlLocalName(child) == u"Signature") continue;
        if (xmlLocalName(child) == u"row")
            rows << child;
        else
            collectRows(child->children, rows);
    }
}

QString childText(const xmlNode* row, const QString& name) {
    for (const xmlNode* child = xmlFirstElement(row->children); child;
         child = xmlFirstElement(child->next))
        if (xmlLocalName(child) == name) return xmlTextOf(child);
    return {};
}

}  // namespace

QString wageReportPattern(const QDate& payDate, const QString& batch) {
    return payDate.toString(u"yyyyMMdd"_s) + u'_' + batch + u"_%"_s;
}

int deliveryVersion(const QString& deliveryId) {
    const qsizetype last = deliveryId.lastIndexOf(u'_');
    if (last < 0) return 0;
    return deliveryId.mid(last + 1).toInt();
}

QList<SentWageReport> naytaLahetetytPI(const QString& reply, const QString& dataType,
                                       const QDate& payDate, const QString& batch,
                                       const QStringList& payDeliveryIds) {
    QList<SentWageReport> list;
    if (dataType != u"100" || payDeliveryIds.isEmpty()) return list;
    const QString base = payDate.toString(u"yyyyMMdd"_s) + u'_' + batch + u'_';
    int highest = 0;
    for (const QString& id : payDeliveryIds) highest = std::max(highest, deliveryVersion(id));
    for (int version = highest; version >= 1; --version) {
        SentWageReport row;
        row.deliveryId = base + QString::number(version);
        list << row;
    }
    const XmlDocPtr doc = parseXmlText(reply);
    if (!doc) return list;
    QList<const xmlNode*> rows;
    collectRows(xmlDocGetRootElement(doc.get()), rows);
    for (const xmlNode* node : rows) {
        const QString id = childText(node, u"DeliveryId"_s);
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const SentWageReport& r) { return r.deliveryId == id; });
        if (it == list.end()) {
            SentWageReport added;
            added.deliveryId = id;
            list << added;
            it = list.end() - 1;
        }
        it->listedByRelay = true;
        const QString status = childText(node, u"DeliveryDataStatus"_s);
        it->status = tilaKoodit(status);
        if (status.isEmpty() || status == u"2" || status == u"5" || status == u"6")
            it->locked = true;
        else if (status == u"3")
            it->locked = false;
        it->dataType = childText(node, u"DeliveryDataType"_s);
        it->paymentDate = shownDate(childText(node, u"PaymentDate"_s));
        it->startDate = shownDate(childText(node, u"StartDate"_s));
        it->endDate = shownDate(childText(node, u"EndDate"_s));
    }
    return list;
}

QString newerVersionWarning(const QList<SentWageReport>& listed,
                            const QStringList& payDeliveryIds) {
    if (payDeliveryIds.isEmpty() || payDeliveryIds.first().isEmpty()) return {};
    const int own = deliveryVersion(payDeliveryIds.first());
    int highest = 0;
    for (const SentWageReport& row : listed)
        if (row.listedByRelay)
            highest = std::max(highest, deliveryVersion(row.deliveryId));
    if (highest <= own) return {};
    return u"Tallennetuista lähetyksistä löytyi aineistoviite, jonka järjestysnumero on suurempi "
           "kuin palkkaan merkitty aineistoviite. Syy voi olla se, että tulorekisteriin on "
           "lähetetty tästä palkkaerästä uusi ilmoitus, jonka vastaanotosta ei ole saatu "
           "vahvistusta tulorekisteristä lähetysvaiheessa.\r\n\r\nTarkista palkkaerän "
           "ilmoitukset tarvittaessa kirjautumalla tulorekisteriin."_s;
}

QList<SentSeparateReport> naytaLahetetytEI(const QString& reply, const QString& dataType) {
    QList<SentSeparateReport> list;
    if (dataType == u"100") return list;
    const QStringList lines = replyTextLines(reply).split(u"\r\n"_s);
    for (const QString& line : lines) {
        const QStringList parts = line.split(u": "_s);
        if (parts.size() != 2) continue;
        const QString& name = parts[0];
        const QString& value = parts[1];
        if (name == u"subscription_id") {
            list << SentSeparateReport{};
            continue;
        }
        if (list.isEmpty()) continue;
        SentSeparateReport& row = list.last();
        if (name == u"DeliveryId")
            row.deliveryId = value;
        else if (name == u"DeliveryDataStatus")
            row.status = tilaKoodit(value);
        else if (name == u"PaymentDate")
            row.month = value.left(7);
        else if (name == u"summary101")
            row.wages = core::TekstiRahaksi(value) == platform::Money::fromUnits(1)
                            ? u"Ei palkkoja"_s
                            : QString();
        else if (name == u"summary102")
            row.contribution = value;
        else if (name == u"summary103")
            row.reduction = value == u"0.00" ? QString() : value;
    }
    return list;
}

}  // namespace kx::filings
