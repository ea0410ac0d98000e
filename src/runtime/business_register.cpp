#include "runtime/business_register.h"

#include "core/hetu_ytunnus.h"
#include "core/ini_settings.h"
#include "core/xml_text.h"
#include "platform/error.h"
#include "runtime/http_client.h"
#include "runtime/http_encodings.h"
#include "runtime/json_reader.h"

#include <QVariant>

namespace kx::runtime {

namespace {

// One read of the answer: a text found where expected replaces the output;
// anything else (a missing key, an index the answer does not have, a value of
// another kind) leaves it as it was.
template <typename Read>
void readInto(QString& output, Read read) {
    try {
        const JsonValue value = read();
        if (value.isText()) output = value.toText();
    } catch (const platform::Error&) {
    }
}

}  // namespace

QString businessRegisterAddress() {
    QVariant value;
    core::ReadSetting(QStringLiteral("HKCU"), QString::fromLatin1(kBusinessRegisterSection),
                      QString::fromLatin1(kBusinessRegisterKey), QStringLiteral("S"),
                      QString::fromLatin1(kDefaultBusinessRegisterAddress), value);
    QString address = value.toString().trimmed();
    if (address.isEmpty()) address = QString::fromLatin1(kDefaultBusinessRegisterAddress);
    while (address.endsWith(u'/')) address.chop(1);
    return address;
}

QString HaeYritystiedot(const QString& businessId, QString& name, QString& street,
                        QString& postCode, QString& city) {
    // The ID comes from outside (an operator's invoice): only a valid one,
    // encoded, goes into the address, so it can never add to the query.
    if (!core::YtunnusOk(businessId)) return name;

    const QString path =
        QStringLiteral("tr/v1?totalResults=false&maxResults=10&resultsFrom=0&businessId=") +
        UrlEncodeAnsi(businessId).text();
    QString answer = GetFromServer(businessRegisterAddress(), path);
    if (answer.isEmpty()) return name;

    core::KorjaaSkandit(answer);
    const JsonValue root = ParseJson(answer);
    if (!root.isDictionary()) return name;

    readInto(name, [&] { return root["results"][1]["name"]; });
    readInto(street, [&] { return root["results"][1]["addresses"][2]["street"]; });
    readInto(postCode, [&] { return root["results"][1]["addresses"][2]["postCode"]; });
    readInto(city, [&] { return root["results"][1]["addresses"][2]["city"]; });
    return name;
}

}  // namespace kx::runtime
