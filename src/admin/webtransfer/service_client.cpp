#include "admin/webtransfer/service_client.h"

#include "admin/server/sql_script.h"
#include "core/context.h"
#include "core/ini_settings.h"
#include "core/version.h"
#include "platform/error.h"
#include "runtime/http_client.h"
#include "runtime/http_encodings.h"
#include "runtime/json_reader.h"

#include <QNetworkInformation>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::webtransfer {

using runtime::BuildQuery;
using runtime::FormValue;
using runtime::UrlEncodeAnsi;

namespace {

std::optional<ServiceSettings>& overridden() {
    static std::optional<ServiceSettings> settings;
    return settings;
}

std::function<bool()>& connectedTest() {
    static std::function<bool()> test;
    return test;
}

QString iniValue(const QString& key) {
    if (core::IniTiedosto.isEmpty()) return {};
    try {
        QString path = core::IniTiedosto;
        QString section = u"Web"_s;
        return core::LueAsetus(path, section, key).trimmed();
    } catch (const platform::Error&) {
        return {};
    }
}

const QString kPage = u"KXConversion"_s;
const QString kHeaders = u"Content-Type: application/x-www-form-urlencoded\nAccept-Encoding: UTF-8"_s;

QString module(const ServiceLogin& login) { return login.kind.toLower(); }

QString textOf(const runtime::JsonValue& v) {
    if (v.isDictionary() || v.isCollection() || v.isNull()) return {};
    return v.toText();
}

}  // namespace

ServiceSettings serviceSettings() {
    if (overridden()) return *overridden();
    return {server::webProgramsHost(), iniValue(u"ClientId"_s), iniValue(u"TestCompanyId"_s),
            iniValue(u"SupportEmail"_s)};
}
void setServiceSettings(const ServiceSettings& settings) { overridden() = settings; }
void resetServiceSettings() { overridden().reset(); }

bool internetConnected() {
    if (connectedTest()) return connectedTest()();
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true;
    auto* info = QNetworkInformation::instance();
    if (!info) return true;
    const auto r = info->reachability();
    return r != QNetworkInformation::Reachability::Disconnected;
}
void setConnectedTest(std::function<bool()> test) { connectedTest() = std::move(test); }

QString conversionPagePath(const QString& kind, int option) {
    if (option == 2) return u"/app/index.php?page=KXConversion"_s;
    if (kind == u"PALKA") return u"/app-palkat-dev/index.php?page=KXConversion"_s;
    return option == 0 ? u"/app-kp/index.php?page=KXConversion"_s
                       : u"/app-kp-release/index.php?page=KXConversion"_s;
}

QString companyIdBody(const ServiceLogin& login) {
    return BuildQuery({u"page"_s, u"email"_s, u"password"_s, u"module"_s, u"win_id"_s,
                       u"method"_s, u"version"_s},
                      {kPage, login.email, UrlEncodeAnsi(login.password), module(login),
                       serviceSettings().clientId, u"getCompanyId"_s, core::programVersion()});
}

QString authorizedBody(const ServiceLogin& login) {
    return BuildQuery({u"page"_s, u"email"_s, u"module"_s, u"win_id"_s, u"method"_s},
                      {kPage, login.email, module(login), serviceSettings().clientId,
                       u"isAuthorized"_s});
}

QString companyListBody(const ServiceLogin& login) {
    return BuildQuery({u"page"_s, u"email"_s, u"company_id"_s, u"module"_s, u"win_id"_s,
                       u"method"_s, u"version"_s},
                      {kPage, login.email, login.companyId, module(login),
                       serviceSettings().clientId, u"getCompanyList"_s,
                       core::programVersion()});
}

QString emailCheckBody(const ServiceLogin& login) {
    return BuildQuery({u"email_check"_s, u"win_id"_s, u"email"_s, u"password"_s},
                      {u"1"_s, serviceSettings().clientId, login.email,
                       UrlEncodeAnsi(login.password)});
}

QString uploadBody(const ServiceLogin& login, const UploadFields& f) {
    const QString company = login.companyId.isEmpty() ? u"0"_s : login.companyId;
    const FormValue password =
        f.newAccount ? FormValue(QString()) : FormValue(UrlEncodeAnsi(login.password));
    return BuildQuery(
        {u"page"_s, u"email"_s, u"password"_s, u"company_id"_s, u"module"_s, u"win_id"_s,
         u"version"_s, u"database_name"_s, u"method"_s, u"selected_company"_s, u"year"_s,
         u"compression"_s, u"database"_s},
        {kPage, login.email, password, company, module(login), serviceSettings().clientId,
         core::programVersion(), f.databaseName, u"upload"_s, f.selectedCompany, QString(),
         u"1"_s, f.encodedZip});
}

QString statusCheckBody(const ServiceLogin& login, const QString& databaseName) {
    return BuildQuery({u"page"_s, u"email"_s, u"company_id"_s, u"module"_s, u"win_id"_s,
                       u"database_name"_s, u"status_check"_s, u"version"_s},
                      {kPage, login.email, login.companyId, module(login),
                       serviceSettings().clientId, databaseName, u"true"_s,
                       core::programVersion()});
}

QString serviceDatabaseName(const QString& file, const QString& workFolder) {
    QString folder = workFolder;
    while (folder.endsWith(u'/') || folder.endsWith(u'\\')) folder.chop(1);
    if (!folder.endsWith(u"/kirjanpito2"_s, Qt::CaseInsensitive) &&
        !folder.endsWith(u"\\kirjanpito2"_s, Qt::CaseInsensitive))
        return file;
    return file.toLower().replace(u".mdb"_s, u"_2.mdb"_s).toUpper();
}

ServiceAnswer parseAnswer(const QString& text) {
    ServiceAnswer a;
    a.text = text;
    a.root = runtime::ParseJson(text);
    a.object = a.root.isDictionary() || a.root.isCollection();
    if (a.root.isDictionary()) {
        a.code = textOf(a.root[u"code"_s]);
        a.message = textOf(a.root[u"message"_s]);
    }
    return a;
}

ServiceAnswer post(const QString& pagePath, const QString& body, int timeoutSeconds) {
    // The login and the company database go nowhere the user has not set.
    if (serviceSettings().host.trimmed().isEmpty())
        throw platform::Error(kHostNotSet, server::webHostRefusal());
    return parseAnswer(runtime::WebRequest(serviceSettings().host, u"https"_s, pagePath, body,
                                           kHeaders, {}, timeoutSeconds));
}

std::vector<WebCompany> companyList(const ServiceAnswer& answer) {
    std::vector<WebCompany> list;
    if (!answer.root.isDictionary()) return list;
    for (const QString& key : answer.root.dictionary().keys()) {
        const runtime::JsonValue v = answer.root[key];
        if (!v.isCollection()) continue;
        for (int i = 1; i <= v.count(); ++i) {
            const runtime::JsonValue entry = v[i];
            if (!entry.isDictionary()) continue;
            list.push_back({textOf(entry[u"company_id"_s]), textOf(entry[u"company_name"_s])});
        }
        break;
    }
    return list;
}

QString poistaErikoismerkit(QString text, const QString& characters) {
    for (const QChar c : characters) text.remove(c);
    return text;
}

QString companyKey(const QString& name) {
    return poistaErikoismerkit(name.toLower(), u" #¤%&/()=?*_''-"_s);
}

void matchCompanies(Grid& grid, std::vector<WebCompany>& companies) {
    for (GridRow& row : grid) row[8].clear(), row[9].clear();
    for (const WebCompany& c : companies) {
        const QString key = companyKey(c.name);
        for (GridRow& row : grid)
            if (row[9].isEmpty() && companyKey(row[5]) == key) {
                row[8] = c.id + u" - "_s + c.name;
                row[9] = u"1"_s;
            }
    }
    std::stable_sort(companies.begin(), companies.end(),
                     [](const WebCompany& a, const WebCompany& b) { return a.name < b.name; });
}

QString statusText(const ServiceAnswer& a) {
    if (a.code == u"200") return u"Siirto valmis"_s;
    if (a.code == u"202") return a.message;
    if (a.code == u"400" || a.code == u"404" || a.code == u"0" || a.code == u"500")
        return a.code + u' ' + a.message;
    return u"Muu virhe"_s;
}

QString Base64encode(const QByteArray& content, const std::function<void()>& progress) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Two output characters for every 12 bits at once.
    static const std::array<char32_t, 4096> kPairs = [] {
        std::array<char32_t, 4096> pairs{};
        for (unsigned i = 0; i < 4096; ++i)
            pairs[i] = char32_t(char16_t(kAlphabet[i >> 6])) |
                       (char32_t(char16_t(kAlphabet[i & 63])) << 16);
        return pairs;
    }();
    const qsizetype n = content.size();
    const qsizetype whole = n / 3 * 3;
    QString out((n + 2) / 3 * 4, Qt::Uninitialized);
    auto* o = reinterpret_cast<char16_t*>(out.data());
    const auto* in = reinterpret_cast<const unsigned char*>(content.constData());
    auto group = [&](unsigned a, unsigned b, unsigned c) {
        const unsigned bits = (a << 16) | (b << 8) | c;
        const char32_t first = kPairs[bits >> 12];
        const char32_t second = kPairs[bits & 4095];
        std::memcpy(o, &first, sizeof first);
        std::memcpy(o + 2, &second, sizeof second);
        o += 4;
    };
    // Position p = 1, 4, 7, ... of the content; a progress step where p is a
    // whole multiple of 10,000: at the index 9,999 and every 30,000 after it.
    qsizetype i = 0;
    for (qsizetype nextStep = 9999; i < whole;) {
        const qsizetype stop = std::min(whole, nextStep + 3);
        for (; i < stop; i += 3) group(in[i], in[i + 1], in[i + 2]);
        if (i == nextStep + 3) {
            nextStep += 30000;
            if (progress) progress();
        }
    }
    // The last one or two bytes, filled with blanks and encoded as data.
    if (whole < n) {
        const unsigned b = whole + 1 < n ? in[whole + 1] : unsigned(' ');
        group(in[whole], b, ' ');
        if (whole == 9999 || (whole > 9999 && (whole - 9999) % 30000 == 0))
            if (progress) progress();
    }
    return out;
}

QString urlSafe(QString base64) {
    return base64.replace(u'+', u'-').replace(u'/', u'_');
}

}  // namespace kx::admin::webtransfer
