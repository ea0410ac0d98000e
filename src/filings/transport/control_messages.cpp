#include "filings/transport/control_messages.h"

#include "core/context.h"
#include "core/hetu_ytunnus.h"
#include "core/text.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"
#include "runtime/http_encodings.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

const QString kCrLf = u"\r\n"_s;
const QString kDs = u"http://www.w3.org/2000/09/xmldsig#"_s;
const QString kXsi = u"http://www.w3.org/2001/XMLSchema-instance"_s;
const QString kIr = u"http://www.tulorekisteri.fi/2017/1/"_s;

QString attribute(const QString& name, const QString& value) {
    return name + u"=\""_s + value + u'"';
}

void idBlock(XmlLines& out, const QString& element, const QString& type, const QString& code) {
    out.row(u"<"_s + element + u'>');
    out.row(u"<Type>"_s, type);
    out.row(u"<Code>"_s, code);
    out.row(u"</"_s + element + u'>');
}

}  // namespace

QString readPayerId(db::Database& database) {
    db::Recordset rs = database.openRecordset(u"SELECT LYTunnus FROM Yhtio"_s,
                                              db::RecordsetType::Snapshot);
    return rs.eof() ? QString() : rs.text(0);
}

std::optional<QString> checkPayer(const QString& payerId) {
    if (payerId.isEmpty()) {
        ui::MsgBox(u"Maksajan y-tunnus puuttuu. Tallenna y-tunnus yhtiötietoihin.\n\nKeskeytys"_s,
                   ui::style::Exclamation);
        return std::nullopt;
    }
    if (payerId.size() == 9) {
        if (!core::YtunnusOk(payerId)) {
            ui::MsgBox(u"Y-tunnus: "_s + payerId + u" on korjattava yhtiötiedoissa."_s,
                       ui::style::OkOnly, u"Vuosi-ilmoitus"_s);
            return std::nullopt;
        }
        return u"1"_s;
    }
    if (payerId.size() == 11) {
        if (!core::HetuOk(payerId)) {
            ui::MsgBox(u"Maksajan tunnus (y-tunnus tai henkilötunnus): "_s + payerId +
                           u" on korjattava yhtiötiedoissa."_s,
                       ui::style::OkOnly, u"Vuosi-ilmoitus"_s);
            return std::nullopt;
        }
        return u"2"_s;
    }
    return QString();
}

QString echoSchemaFile() { return core::shippedDataFolder() + u"tulorekisteri/xsd/Echo.xsd"_s; }

QString rootElement(RootKind kind) {
    switch (kind) {
        case RootKind::Invalidation: return u"itir:InvalidationRequestToIR"_s;
        case RootKind::StatusRequest: return u"srtir:StatusRequestToIR"_s;
        case RootKind::Echo: return u"ire:Echo"_s;
        case RootKind::SeparateReport: return u"psrtir:PayerSummaryReportRequestToIR"_s;
    }
    return {};
}

QString rootStartLine(RootKind kind) {
    QStringList attributes;
    const auto own = [&](const QString& prefix, const QString& name, const QString& file) {
        return std::pair{attribute(u"xmlns:"_s + prefix, kIr + name),
                         attribute(u"xsi:schemaLocation"_s, kIr + name + u' ' + file)};
    };
    const QString ds = attribute(u"xmlns:ds"_s, kDs);
    const QString xsi = attribute(u"xmlns:xsi"_s, kXsi);
    switch (kind) {
        case RootKind::Invalidation: {
            const auto [ns, location] = own(u"itir"_s, u"InvalidationsToIR"_s, u"InvalidationsToIR.xsd"_s);
            attributes = {ds, xsi, ns, location};
            break;
        }
        case RootKind::StatusRequest: {
            const auto [ns, location] = own(u"srtir"_s, u"StatusRequestToIR"_s, u"StatusRequestToIR.xsd"_s);
            attributes = {ds, xsi, ns, location};
            break;
        }
        case RootKind::Echo: {
            const auto [ns, location] =
                own(u"ire"_s, u"Echo"_s, QUrl::fromLocalFile(echoSchemaFile()).toString());
            attributes = {ds, ns, xsi, location};
            break;
        }
        case RootKind::SeparateReport: {
            const auto [ns, location] = own(u"psrtir"_s, u"PayerSummaryReportsToIR"_s,
                                            u"PayerSummaryReportsToIR.xsd"_s);
            attributes = {ds, xsi, ns, location};
            break;
        }
    }
    return u"<"_s + rootElement(kind) + u' ' + attributes.join(u' ') + u'>' + kCrLf;
}

void deliveryHeader(XmlLines& out, const MessageContext& context, const QString& payerType,
                    const QString& dataType, const QString& deliveryId) {
    const QString sender = core::SiistiTeksti(context.senderId);
    out.row(u"<DeliveryData>"_s);
    out.row(u"<Timestamp>"_s, runtime::UtcTimestamp(context.now));
    out.row(u"<Source>"_s, reportSource());
    out.row(u"<DeliveryDataType>"_s, dataType);
    out.row(u"<DeliveryId>"_s, deliveryId);
    out.row(u"<FaultyControl>"_s, u"2"_s);
    out.row(u"<ProductionEnvironment>"_s, context.production ? u"true"_s : u"false"_s);
    idBlock(out, u"DeliveryDataOwner"_s, payerType, context.payerId);
    idBlock(out, u"DeliveryDataCreator"_s, u"1"_s, sender);
    idBlock(out, u"DeliveryDataSender"_s, u"1"_s, sender);
}

QString Muodosta_MitatointiXml(const MessageContext& context, const QString& dataType,
                               const QString& deliveryId) {
    const std::optional<QString> payerType = checkPayer(context.payerId);
    if (!payerType) return {};
    // A separate report's id already holds "-" parts, so its type follows a "-".
    const QString joint = dataType == u"110" ? u"-"_s : u"_"_s;
    const QString id = deliveryId + joint + dataType + u'_' +
                       context.now.toString(u"yyyyMMddHHmmss"_s);
    XmlLines out;
    out.row(rootStartLine(RootKind::Invalidation).chopped(2));
    deliveryHeader(out, context, *payerType, dataType, id);
    out.row(u"<Items>"_s);
    out.row(u"<Item>"_s);
    out.row(u"<ItemId>"_s, deliveryId);
    out.row(u"</Item>"_s);
    out.row(u"</Items>"_s);
    out.row(u"</DeliveryData>"_s);
    out.row(u"</itir:InvalidationRequestToIR>"_s);
    return out.text();
}

QString Muodosta_StatusRequestXml(const MessageContext& context, const QString& dataType,
                                  const QString& deliveryId,
                                  const std::optional<QString>& senderId) {
    const QString sender = senderId ? *senderId : core::SiistiTeksti(context.senderId);
    const std::optional<QString> payerType = checkPayer(context.payerId);
    if (!payerType) return {};
    XmlLines out;
    out.row(rootStartLine(RootKind::StatusRequest).chopped(2));
    out.row(u"<Timestamp>"_s, runtime::UtcTimestamp(context.now));
    out.row(u"<DeliveryDataType>"_s, dataType);
    out.row(u"<DeliveryId>"_s, deliveryId);
    out.row(u"<ProductionEnvironment>"_s, context.production ? u"true"_s : u"false"_s);
    idBlock(out, u"DeliveryDataOwner"_s, *payerType, context.payerId);
    idBlock(out, u"DeliveryDataCreator"_s, u"1"_s, sender);
    idBlock(out, u"DeliveryDataSender"_s, u"1"_s, sender);
    out.row(u"</srtir:StatusRequestToIR>"_s);
    return out.text();
}

QString echoMessage() {
    return rootStartLine(RootKind::Echo) + u"<Data>Echo</Data>"_s + kCrLf + u"</ire:Echo>"_s + kCrLf;
}

}  // namespace kx::filings
