#include "runtime/business_register.h"

#include "core/hetu_ytunnus.h"
#include "core/ini_settings.h"
#include "core/xml_text.h"
#include "platform/error.h"
#include "runtime/http_client.h"
#include "runtime/http_encodings.h"
#include "runtime/json_reader.h"
#include "runtime/service_settings.h"
#include "platform/ui/prompt.h"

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
                      QString(), value);
    QString address = value.toString().trimmed();
    while (address.endsWith(u'/')) address.chop(1);
    return address;
}

QString HaeYritystiedot(const QString& businessId, QString& name, QString& street,
                        QString& postCode, QString& city) {
    // The ID comes from outside (an operator's invoice): only a valid one,
    // encoded, goes into the address, so it can never add to the query.
    if (!core::YtunnusOk(businessId)) return name;
    const QString address = businessRegisterAddress();
    if (address.isEmpty()) {
        platform::ui::MsgBox(
            (platform::englishTexts()
                 ? QStringLiteral("The business register's address is not set, and nothing was "
                                  "asked. Enter it in ")
                 : QStringLiteral("Yritysrekisterin palvelun osoitetta ei ole asetettu, eikä "
                                  "mitään kysytty. Merkitse osoite kohtaan ")) +
                serviceSettingPlace(QString::fromLatin1(kBusinessRegisterSection),
                                    QString::fromLatin1(kBusinessRegisterKey)) +
                u'.',
            platform::ui::style::Information);
        return name;
    }

    const QString path =
        QStringLiteral("tr/v1?totalResults=false&maxResults=10&resultsFrom=0&businessId=") +
        UrlEncodeAnsi(businessId).text();
    QString answer = GetFromServer(address, path);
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
