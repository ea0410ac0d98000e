/*
 * Asks the relay service for error feedback on sent e-invoices and turns its JSON answer into
 * table rows. HaeVirhepalautteet builds the form body, sends it over HTTPS and hands the raw
 * answer to readFeedback, which does no network work itself and so can be given any text. The
 * reply members and the headings are parallel lists: a member's position in one is its column in
 * the other.
 */
#include "invoicing/einvoice/feedback_reply.h"

#include "invoicing/einvoice/finvoice_settings.h"
#include "invoicing/einvoice/relay_json.h"
#include "runtime/http_client.h"
#include "runtime/json_reader.h"

using namespace Qt::Literals::StringLiterals;
using kx::runtime::JsonValue;

namespace kx::invoicing {

namespace {

// Names are in lower case because readFeedback lowers the reply's names before looking them up.
// Position 0 must stay the invoice number, the column that loses its dashes.
const QStringList& feedbackMembers() {
    static const QStringList members{u"messageid"_s, u"code"_s, u"text"_s, u"timestamp"_s};
    return members;
}

}  // namespace

const QStringList& feedbackHeadings() {
    static const QStringList headings{u"Laskunro"_s, u"Virhekoodi"_s, u"Teksti"_s, u"Aikaleima"_s};
    return headings;
}

QString feedbackRequestBody(const ServiceAccount& account, const QDate& first, const QDate& last) {
    return relayRangeRequestBody(account, u"einvoice_feedback"_s, QString(), first, last);
}

FeedbackAnswer readFeedback(const QString& answer) {
    FeedbackAnswer out;
    if (answer.trimmed().isEmpty()) {
        out.message = u"Tietoja ei löytynyt"_s;
        return out;
    }
    const JsonValue reply = runtime::ParseJson(answer);
    const QString code = relayScalar(relayMember(reply, u"code"_s)).trimmed();
    if (!relaySucceeded(reply)) {
        QString message = relayScalar(relayMember(reply, u"message"_s));
        // An answer that is no JSON object, such as a plain error page, is shown to the user as it
        // came.
        if (!reply.isDictionary() && message.isEmpty()) message = answer;
        out.message = message.contains(u"Invalid username"_s)
                          ? u"Virheellinen käyttäjätunnus tai salasana"_s
                          : u"Virhetilanne "_s + code + u": "_s + message + u"\r\n\r\n"_s + message;
        return out;
    }
    out.ok = true;
    const JsonValue list = relayFirstList(reply);
    if (list.isCollection()) {
        for (const JsonValue& item : list.collection()) {
            if (!item.isDictionary()) continue;
            // The row starts as four empty texts, so a member absent from the reply leaves its
            // cell empty and every column index found below is in range.
            QStringList row(feedbackMembers().size());
            for (const auto& [name, value] : item.dictionary()) {
                const int column = int(feedbackMembers().indexOf(name.toLower()));
                if (column < 0) continue;
                QString shown = relayScalar(value);
                if (column == 0) shown.remove(u'-');
                row[column] = shown;
            }
            out.rows << row;
        }
    }
    // An empty list is still a success: ok stays true, and only the message tells that nothing was
    // found.
    if (out.rows.isEmpty()) out.message = u"Palautteita ei löytynyt."_s;
    return out;
}

FeedbackAnswer HaeVirhepalautteet(const ServiceAccount& account, const QDate& first,
                                  const QDate& last) {
    const QString answer = runtime::WebRequest(
        relayHost(), u"https"_s, u"/app/index.php?page=KXWS"_s,
        feedbackRequestBody(account, first, last),
        u"Content-Type: application/x-www-form-urlencoded\nAccept-Encoding: UTF-8"_s);
    return readFeedback(answer);
}

}  // namespace kx::invoicing
