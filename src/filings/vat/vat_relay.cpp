#include "filings/vat/vat_relay.h"

#include "core/tags.h"
#include "core/version.h"
#include "core/xml_text.h"
#include "platform/db/recordset.h"
#include "runtime/http_client.h"
#include "runtime/http_encodings.h"
#include "runtime/json_reader.h"
#include "runtime/service_settings.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::filings::vat {

namespace db = platform::db;
using runtime::JsonValue;

namespace {

const QString kNoConnection =
    u"Internet yhteys ei ole käytettävissä. Tarkista yhteys ja yritä uudelleen."_s;
const QString kNotFound = u"Tietoja ei löydy"_s;

bool isDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

using runtime::isRelayErrorObject;

bool holdsKeyOutsideErrors(const JsonValue& value, const QString& key) {
    if (value.isDictionary()) {
        const runtime::JsonDictionary& d = value.dictionary();
        if (isRelayErrorObject(d)) return false;
        if (d.contains(key) && !d.value(key).isEmpty()) return true;
        for (const auto& [k, v] : d)
            if (holdsKeyOutsideErrors(v, key)) return true;
    } else if (value.isCollection()) {
        for (const JsonValue& v : value.collection())
            if (holdsKeyOutsideErrors(v, key)) return true;
    }
    return false;
}

// The title of an HTML error page, its tags removed.
QString htmlTitle(const QString& reply) {
    int start = 1;
    const QString element = core::HaeTagienValista(start, reply, u"<title>"_s, u"</title>"_s);
    // The tags are found in any letter case, and taken off the same way.
    return element.mid(7, element.size() - 15).trimmed();
}

QString textValue(const JsonValue& dictionary, const QString& key) {
    const JsonValue v = dictionary[key];
    return v.isDictionary() || v.isCollection() ? QString() : v.toText();
}

// The text of an HTML error page by the status code its title begins with.
QString errorPageText(VatWindow window, const QString& reply) {
    const QString title = htmlTitle(reply);
    const QString code = title.left(3);
    const bool periodic = window == VatWindow::PeriodicReturn;
    if (code == u"204" || (code == u"301" && !periodic))
        return u"Virhekoodi - Vero API: "_s + code +
               (periodic ? u". Haku epäonnistui, palvelimen vastaus tyhjä."_s
                         : u". Toiminta epäonnistui, palvelimen vastaus tyhjä."_s);
    if (code == u"400")
        return u"Virhekoodi - Vero API: 400. Haku epäonnistui, tietopyyntö palvelimelle virheellinen."_s;
    if (code == u"403")
        return u"Virhekoodi - Vero API: 403. Haku epäonnistui, yhteys palvelimelle estetty."_s;
    return u"Virhetilanne: "_s + reply;
}

VatReply logged(const QString& text, bool shown = true) {
    return VatReply{false, {text}, shown ? text : QString(), false};
}

VatReply periodicFailure(const QString& reply) {
    const JsonValue json = runtime::ParseJson(reply);
    if (reply.contains(u"statusCode"_s) && reply.contains(u"message"_s) && json.isDictionary())
        return logged(u"Virhetilanne: "_s + textValue(json, u"statusCode"_s) + u" - "_s +
                      textValue(json, u"message"_s));
    if (reply.contains(u"ErrorCode"_s) && reply.contains(u"ErrorText"_s))
        return logged(getJSONText(reply));
    if (reply.toLower().contains(u"<title>"_s))
        return logged(errorPageText(VatWindow::PeriodicReturn, reply));
    if (reply == u"{}") return logged(kNotFound, false);
    if (reply == u"{\"Status\":\"Missing\"}") return logged(kNotFound);
    if (reply == u"An unexpected error occurred.")
        return logged(
            u"Palvelimen virheilmoitus: 'An unexpected error occurred'. Jos varmenne on "
            "uusi, niin se ei ole välttämättä vielä käytettävissä. Yritä siinä "
            "tapauksessa myöhemmin uudelleen."_s);
    if (!reply.isEmpty()) return logged(reply.left(512));
    return logged(u"Tietoja ei löydy / palvelin palautti tyhjän vastauksen."_s);
}

VatReply euFailure(const QString& reply) {
    const JsonValue json = runtime::ParseJson(reply);
    if (reply.contains(u"statusCode"_s) && reply.contains(u"message"_s) && json.isDictionary())
        return logged(u"Virhetilanne: "_s + textValue(json, u"statusCode"_s) + u" - "_s +
                      textValue(json, u"message"_s));
    if (reply.contains(u"ErrorCode"_s) && reply.contains(u"ErrorText"_s) && json.isDictionary()) {
        const QString code = textValue(json, u"ErrorCode"_s);
        VatReply r =
            logged(u"Virhetilanne: "_s + code + u" - "_s + textValue(json, u"ErrorText"_s));
        if (code.trimmed() == u"1040")
            r.message = u"Virhetilanne: "_s + code + u" - "_s +
                        u"Toiminta ei sallittu. Yrityksen vastuuhenkilön on lisättävä lähettävälle "
                        "yritykselle valtuus hoitaa veroasiointia. Valtuus lisätään Suomi.fi-"
                        "valtuuksien verkkosivuilla."_s;
        return r;
    }
    if (reply.toLower().contains(u"<title>"_s))
        return logged(errorPageText(VatWindow::EuSummary, reply));
    if (reply == u"{}") return logged(kNotFound);
    return logged(reply, !reply.isEmpty());
}

QString methodLogLine(VatWindow window, const QString& method) {
    if (window == VatWindow::EuSummary)
        return method == u"FileECSalesList" ? u"Alv-yhteenvetoilmoituksen lähetys"_s : QString();
    if (method == u"FileVATReturn") return u"Alv-ilmoituksen lähetys"_s;
    if (method == u"GETFiledVATReturn") return u"Alv-ilmoituksen haku"_s;
    if (method == u"GETVATPeriods") return u"Alv-ilmoitus, vuoden verokaudet"_s;
    return {};
}

QString testPrefixed(const QString& text) {
    const QString prefix = u"Testi - "_s;
    return text.isEmpty() || text.startsWith(prefix) ? text : prefix + text;
}

}  // namespace

VatReply readVatReply(VatWindow window, const QString& method, const QString& sKausi,
                      const QString& reply) {
    // An error object is an error whatever else it holds: the method's own
    // keys inside it ("SubmittedDate", a "FilingPeriod" list) are no answer.
    const bool errorObject = isRelayErrorAnswer(reply);
    if (window == VatWindow::EuSummary) {
        if (method == u"FileECSalesList" &&
            holdsKeyOutsideErrors(runtime::ParseJson(reply), u"AcceptedTimestamp"_s)) {
            const QString text = u"Alv-yhteenvetoilmoitus "_s + sKausi + u" lähetetty."_s;
            return VatReply{true, {text}, text, true};
        }
        return euFailure(reply);
    }
    if (method == u"FileVATReturn" &&
        holdsKeyOutsideErrors(runtime::ParseJson(reply), u"AcceptedTimestamp"_s)) {
        const QString text = u"Alv-ilmoitus "_s + sKausi + u" lähetetty."_s;
        return VatReply{true, {text}, text, true};
    }
    if (!errorObject && method == u"GETFiledVATReturn") {
        const JsonValue json = runtime::ParseJson(reply);
        if (json.isDictionary() && json.dictionary().contains(u"SubmittedDate"_s))
            return VatReply{true, {u"Alv-ilmoitus haettiin"_s}, {}, false};
    }
    // The service's template answer names its values "string".
    if (!errorObject && method == u"GETVATPeriods" && !reply.contains(u"\"string\""_s)) {
        const JsonValue json = runtime::ParseJson(reply);
        if (json.isDictionary() && json[u"FilingPeriod"_s].isCollection())
            return VatReply{true, {u"Lista vuoden alv-ilmoituksista haettiin"_s}, {}, false};
    }
    return periodicFailure(reply);
}

QString vatFormBody(VatWindow window, const VatSettings& settings, const VatLogin& login,
                    const QString& contactPerson, const QString& telephone, const QString& sKausi,
                    const QString& sPostdata, const QString& sMethod) {
    const bool periodic = window == VatWindow::PeriodicReturn;
    QString user = login.sender, password = login.password, owner = login.dataOwner;
    QString software = settings.producerId;
    QString serviceUrl;
    if (login.surfaceTest) {
        user = settings.surfaceTestId;
        password = settings.surfaceTestPassword;
        if (periodic) owner = software = settings.surfaceTestId;
        serviceUrl = settings.surfaceTestAddress +
                     (periodic ? u"/FIS/Return/SAT/Test/"_s : u"/Return/SAT/Test/"_s) + sMethod +
                     u"/v1"_s;
    } else {
        serviceUrl = (login.test ? settings.sandboxAddress : settings.productionAddress) +
                     u"/Return/SAT/"_s + sMethod + u"/v1"_s;
    }
    QStringList names = {u"username"_s,
                         u"password"_s,
                         u"dataowner"_s,
                         u"vuosi"_s,
                         u"kausi"_s,
                         u"alvilm"_s,
                         u"contactperson"_s,
                         u"contactphone"_s,
                         u"serviceurl"_s,
                         u"client_version"_s,
                         u"test"_s,
                         u"verosoftwareid"_s,
                         u"ocpapimsubscriptionkey"_s};
    QList<runtime::FormValue> values = {user,
                                        runtime::UrlEncodeAnsi(password),
                                        owner,
                                        sKausi.mid(0, 4),
                                        sKausi.mid(5, 2),
                                        sPostdata,
                                        contactPerson,
                                        telephone,
                                        serviceUrl,
                                        core::programVersion(),
                                        login.test ? u"1"_s : u"0"_s,
                                        software,
                                        settings.subscriptionKey};
    if (!periodic) {
        names << u"getdata"_s << u"form"_s;
        values << (sMethod == u"getdata" ? u"1"_s : u"0"_s) << u"VSRALVYV"_s;
    }
    return runtime::BuildQuery(names, values);
}

VatExchange sendByVeroAPI(VatWindow window, db::Database& database, const VatSettings& settings,
                          const VatLogin& login, const QString& sKausi, const QString& sPostdata,
                          const QString& sMethod) {
    VatExchange exchange;
    const bool periodic = window == VatWindow::PeriodicReturn;
    QString contact, telephone;
    {
        db::Recordset rs = database.openRecordset(
            periodic ? u"SELECT * FROM [Määrittelyt] ORDER BY [ID]"_s : u"SELECT * FROM Yhtio"_s,
            db::RecordsetType::Snapshot);
        if (!rs.eof()) {
            const platform::Value c = rs.value(u"Yhteyshenkilo"_s);
            const platform::Value p = rs.value(u"Puhelin"_s);
            contact = c.isNull() ? QString() : c.toText();
            telephone = p.isNull() ? QString() : p.toText();
        }
    }
    contact.remove(u'\'');
    telephone.remove(u'\'');
    if (contact.isEmpty() || telephone.isEmpty()) {
        exchange.reply.message =
            u"Yhteyshenkilö ja/tai puhelinnumero puuttuu. Merkitse yhteyshenkilön nimi ja "
            "puhelinnumero yhtiön tietoihin."_s;
        return exchange;
    }
    if (isDigits(telephone)) telephone.prepend(periodic ? u"Puh: "_s : u"p "_s);

    const bool testing = login.test || login.surfaceTest;
    QStringList lines;
    const QString methodLine = methodLogLine(window, sMethod);
    if (!methodLine.isEmpty()) lines << methodLine;
    lines << (login.surfaceTest ? u"Testi - Pintatesti - "_s + sMethod
              : login.test      ? u"Testi - Hiekkalaatikko - "_s + sMethod
                                : u"VeroAPI - "_s + sMethod);
    if (!periodic) {
        const QString user = login.surfaceTest ? settings.surfaceTestId : login.sender;
        const QString password = login.surfaceTest ? settings.surfaceTestPassword : login.password;
        QString missing;
        if (user.isEmpty())
            missing = u"Lähettäjän y-tunnus puuttuu."_s;
        else if (password.isEmpty())
            missing = u"Salasana puuttuu."_s;
        if (!missing.isEmpty()) {
            for (const QString& l : lines)
                exchange.reply.logLines << (testing ? testPrefixed(l) : l);
            exchange.reply.message = missing;
            return exchange;
        }
    }
    // The login and the return go nowhere the user has not set.
    QString refusal = runtime::relayHostRefusal(runtime::httpClientConfig().relayHost);
    if (refusal.isEmpty())
        refusal = login.surfaceTest
                      ? runtime::serviceAddressRefusal(settings.surfaceTestAddress, u"Alv"_s,
                                                       u"Pintatestipalvelu"_s)
                  : login.test ? runtime::serviceAddressRefusal(settings.sandboxAddress, u"Alv"_s,
                                                                u"Hiekkalaatikko"_s)
                               : runtime::serviceAddressRefusal(settings.productionAddress,
                                                                u"Alv"_s, u"Tuotantopalvelu"_s);
    if (!refusal.isEmpty()) {
        for (const QString& l : lines) exchange.reply.logLines << (testing ? testPrefixed(l) : l);
        exchange.reply.message = refusal;
        return exchange;
    }
    const QString body =
        vatFormBody(window, settings, login, contact, telephone, sKausi, sPostdata, sMethod);
    int httpStatus = 0;
    exchange.raw = runtime::WebRequest(
        runtime::httpClientConfig().relayHost, u"https"_s, kVatRelayPath, body,
        u"Content-Type: application/x-www-form-urlencoded\nAccept-Encoding: UTF-8"_s, {}, 0,
        &httpStatus);
    if (httpStatus == 0) {
        lines << kNoConnection;
        exchange.reply.message = kNoConnection;
    } else if (!periodic && sMethod == u"getdata" && !isRelayErrorAnswer(exchange.raw)) {
        // The list of sent summaries goes to the window as it came; an
        // error object is read as the error it is.
    } else {
        const VatReply read = readVatReply(window, sMethod, sKausi, exchange.raw);
        lines << read.logLines;
        exchange.reply.accepted = read.accepted;
        exchange.reply.message = read.message;
        exchange.reply.confirmation = read.confirmation;
        if (read.accepted) exchange.answer = exchange.raw;
        if (testing && read.accepted) exchange.reply.message = testPrefixed(read.message);
    }
    for (const QString& l : lines) exchange.reply.logLines << (testing ? testPrefixed(l) : l);
    return exchange;
}

QString textToLogLine(const QDateTime& moment, const QString& text) {
    if (text.isEmpty()) return {};
    return moment.toString(u"dd.MM.yyyy HH.mm.ss"_s) + u" - "_s + text;
}

QString haeJsonArvo(const QString& text, const QString& key, int mode) {
    const QString patternA = u'"' + key + u"\":\""_s;
    const QString patternB = u'"' + key + u"\":"_s;
    qsizetype start = text.indexOf(patternA);
    bool quoted = true;
    if (start >= 0) {
        start += patternA.size();
    } else if (mode == 0 && (start = text.indexOf(patternB)) >= 0) {
        start += patternB.size();
        quoted = false;
    } else {
        return {};
    }
    qsizetype end = -1;
    if (quoted) {
        end = text.indexOf(u'"', start);
    } else {
        end = text.indexOf(u',', start);
        if (end <= start) end = text.indexOf(u'}', start);
    }
    if (end < start) return {};
    return text.mid(start, end - start).remove(u'"');
}

QString getJSONText(const QString& jsondata) {
    QString text = jsondata;
    core::PuraUnicodeMerkit(text);
    return u"Virhekoodi: "_s + haeJsonArvo(text, u"ErrorCode"_s, 0) + u"\r\nSelite: "_s +
           haeJsonArvo(text, u"ErrorText"_s, 0) + u"\r\nLisäkoodi: "_s +
           haeJsonArvo(text, u"ErrorCode"_s, 1) + u"\r\nLisätieto: "_s +
           haeJsonArvo(text, u"ErrorReference"_s, 1) + u"\r\n"_s +
           haeJsonArvo(text, u"ErrorDescriptionFI"_s, 1);
}

}  // namespace kx::filings::vat
