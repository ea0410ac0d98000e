/*
 * Asks the relay service for the e-invoice receiver notifications of one business id over a date
 * range and turns its JSON reply into table rows. HaeVastaanottoilmoitukset posts the form body
 * and hands the reply text to readNotifications, which fills either the rows or a message for the
 * user. Member names and column headings are two lists paired by position, so a change to one
 * needs the same change in the other.
 */
#include "invoicing/einvoice/finvoice_notifications.h"

#include "core/xml_text.h"
#include "invoicing/einvoice/finvoice_settings.h"
#include "invoicing/einvoice/relay_json.h"
#include "runtime/http_client.h"
#include "runtime/http_encodings.h"
#include "runtime/json_reader.h"

using namespace Qt::Literals::StringLiterals;
using kx::runtime::JsonValue;

namespace kx::invoicing {

namespace {

// The match is case-sensitive; an unknown code gives an empty text, so its cell stays blank.
QString actionText(const QString& code) {
    if (code == u"ADD") return u"Uusi"_s;
    if (code == u"CHANGE") return u"Muutos"_s;
    if (code == u"DELETE") return u"Poisto"_s;
    return {};
}

}  // namespace

// The names must be in lower case, because readNotifications lowers each incoming name before it
// looks it up here. The index found is the column in the row.
const QStringList& notificationMembers() {
    static const QStringList members{
        u"vat_number"_s,          u"company_name"_s,
        u"message_action_code"_s, u"customer_name"_s,
        u"customer_invoice_address"_s, u"customer_intermediator_address"_s,
        u"payment_instruction_id"_s, u"payment_invoice_type_text"_s,
        u"invoice_identifier"_s,  u"invoice_identifier_2"_s,
        u"buyer_service_code"_s,  u"timestamp"_s};
    return members;
}

const QStringList& notificationHeadings() {
    static const QStringList headings{u"Y-tunnus"_s,          u"Laskuttaja"_s,
                                      u"Tyyppi"_s,            u"Asiakas"_s,
                                      u"IBAN"_s,              u"BIC"_s,
                                      u"Laskutusaihe"_s,      u"Laskulaji"_s,
                                      u"Laskun tunniste 1"_s, u"Laskun tunniste 2"_s,
                                      u"00=E-Lasku 01=Suoramaksu"_s, u"Aikaleima"_s};
    return headings;
}

QString relayRangeRequestBody(const ServiceAccount& account, const QString& job,
                              const QString& reference, const QDate& first, const QDate& last) {
    // Names and values pair by position. The dates go out as 2024-03-05, and an invalid date as an
    // empty value.
    return runtime::BuildQuery(
        {u"username"_s, u"password"_s, u"jobname"_s, u"reference"_s, u"date1"_s, u"date2"_s},
        {account.userName, runtime::UrlEncodeAnsi(account.password), job, reference,
         first.toString(u"yyyy-MM-dd"_s), last.toString(u"yyyy-MM-dd"_s)});
}

QString notificationRequestBody(const ServiceAccount& account, const QString& businessId,
                                const QDate& first, const QDate& last) {
    // The business id travels as the job's reference.
    return relayRangeRequestBody(account, u"einvoice_receiver_notifications"_s, businessId, first,
                                 last);
}

NotificationAnswer readNotifications(const QString& answer) {
    NotificationAnswer out;
    if (answer.trimmed().isEmpty()) {
        out.message = u"Tietoja ei löytynyt"_s;
        return out;
    }
    // KorjaaSkandit works on a copy, as the error branch may still need the answer as it came.
    QString text = answer;
    core::KorjaaSkandit(text);
    const JsonValue reply = runtime::ParseJson(text);
    const QString code = relayScalar(relayMember(reply, u"code"_s)).trimmed();
    if (!relaySucceeded(reply)) {
        QString message = relayScalar(relayMember(reply, u"message"_s));
        // A reply that is no JSON object, such as an HTML error page, is shown whole.
        if (!reply.isDictionary() && message.isEmpty()) message = answer;
        out.message = u"Virhetilanne "_s + code + u": "_s + message + u"\r\n\r\n"_s + message;
        return out;
    }
    out.ok = true;
    const JsonValue list = relayFirstList(reply);
    if (list.isCollection()) {
        for (const JsonValue& item : list.collection()) {
            if (!item.isDictionary()) continue;
            QStringList row;
            // Every column exists before the members are placed, so a missing one leaves a blank
            // cell.
            for (int i = 0; i < notificationMembers().size(); ++i) row << QString();
            for (const auto& [name, value] : item.dictionary()) {
                // Names that differ only in case share a column, and the later one wins.
                const int column = int(notificationMembers().indexOf(name.toLower()));
                if (column < 0) continue;
                QString shown = relayScalar(value);
                // Column 2 is message_action_code: "CHANGE" is shown as "Muutos".
                if (column == 2) shown = actionText(shown);
                row[column] = shown;
            }
            out.rows << row;
        }
    }
    // An empty result still counts as a success: ok stays true beside the message.
    if (out.rows.isEmpty()) out.message = u"Palautteita ei löytynyt."_s;
    return out;
}

NotificationAnswer HaeVastaanottoilmoitukset(const ServiceAccount& account,
                                             const QString& businessId, const QDate& first,
                                             const QDate& last) {
    const QString answer = runtime::WebRequest(
        relayHost(), u"https"_s, u"/app/index.php?page=KXWS"_s,
        notificationRequestBody(account, businessId, first, last),
        u"Content-Type: application/x-www-form-urlencoded\nAccept-Encoding: UTF-8"_s);
    return readNotifications(answer);
}

}  // namespace kx::invoicing
