#include "filings/transport/relay_wire.h"

#include "platform/windows1252.h"
#include "runtime/http_encodings.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace {

struct StatusText {
    const char16_t* code;
    const char16_t* text;
};

// "1" is not a code of the income register.
constexpr StatusText kStatuses[] = {
    {u"0", u"Tuntematon"},          {u"2", u"Käsittelyssä"},
    {u"3", u"Voimassa"},            {u"4", u"Hylätty vastaanotossa"},
    {u"5", u"Hylätty käsittelyssä"}, {u"6", u"Mitätöity"},
};

const char16_t* statusText(const QString& code) {
    for (const StatusText& s : kStatuses)
        if (code == QStringView(s.code))
            return s.text;
    return nullptr;
}

QString withoutDeclaration(const QString& xml) {
    static const QRegularExpression declaration(QStringLiteral(R"(^\s*<\?xml[^>]*\?>)"));
    QString text = xml;
    text.remove(declaration);
    return text;
}

}  // namespace

bool relayXmlWireForm(const QString& xml, const QString& fieldName, QString& wire,
                      QString& message) {
    QString text = withoutDeclaration(xml);
    text.remove(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = text[i].isHighSurrogate() && i + 1 < text.size()
                               ? QChar::surrogateToUcs4(text[i], text[i + 1])
                               : text[i].unicode();
        if (platform::windows1252Code(c) < 0) {
            message = QStringLiteral("Kentässä \"%1\" on merkki \"%2\", jota ei voi lähettää "
                                     "tulorekisteriin. Korjaa teksti ja lähetä uudelleen.")
                          .arg(fieldName, QString::fromUcs4(&c, 1));
            return false;
        }
    }
    wire = runtime::Base64Encode(text);
    wire.replace(u'+', u'-').replace(u'/', u'_');
    return true;
}

bool relayFormBody(const RelayFields& fields, QString& body, QString& message) {
    QString wire;
    if (!relayXmlWireForm(fields.xml, QStringLiteral("xml"), wire, message))
        return false;
    body = runtime::BuildQuery(
        {u"username"_s, u"password"_s, u"serviceurl"_s, u"soapaction"_s, u"job_type"_s,
         u"client_version"_s, u"deliveryid"_s, u"deliverydatatype"_s,
         u"deliverydataowner"_s, u"xml"_s},
        {fields.username.trimmed(), runtime::UrlEncodeAnsi(fields.password.trimmed()),
         fields.serviceUrl, fields.soapAction, fields.jobType, fields.clientVersion,
         fields.deliveryId, fields.deliveryDataType, fields.deliveryDataOwner, wire});
    return true;
}

QString soapServiceUrl(const QString& soapAction, const QString& productionBase,
                       const QString& testBase, bool test) {
    QString service;
    if (soapAction == u"SendEcho")
        service = QStringLiteral("EchoService");
    else if (soapAction == u"SendInvalidation")
        service = QStringLiteral("InvalidationService");
    else if (soapAction == u"SendPayerSummaryReports" || soapAction == u"SendPayerSummaryReport")
        service = QStringLiteral("PayerSummaryReportService");
    else if (soapAction == u"GetDeliveryDataStatus")
        service = QStringLiteral("StatusService");
    else if (soapAction == u"SendWageReports" || soapAction == u"SendWageReport")
        service = QStringLiteral("WageReportService");
    else
        return {};
    return (test ? testBase : productionBase) + service + QStringLiteral(".svc");
}

QString tilaKoodit(const QString& code) {
    const char16_t* text = statusText(code);
    return text ? code + u' ' + QString::fromUtf16(text) : code;
}

QString tilakoodiRivi(const QString& code) {
    if (code == u"0")
        return QStringLiteral("Tilakoodi 0=Tila tuntematon.");
    const char16_t* text = statusText(code);
    return text ? u"Tilakoodi "_s + code + u'=' + QString::fromUtf16(text) + u'.' : QString();
}

QString removeSignature(const QString& reply) {
    const qsizetype p = reply.indexOf(u"<Signature");
    const qsizetype q = reply.indexOf(u"<SignatureValue");
    const qsizetype end = reply.indexOf(u"</Signature>");
    // "<Signature" also begins "<SignatureValue": the element starts before
    // its value, or (without a value) somewhere after the reply's start.
    const bool whole = (p > 0 && q < 0) || (q >= 0 && p >= 0 && p < q);
    if (!whole || end < 0)
        return reply;
    return reply.left(p) + reply.mid(end + qsizetype(QStringLiteral("</Signature>").size()));
}

}  // namespace kx::filings
