/*
 * Sends an e-invoice batch to the relay service over one of two upload routes and marks the
 * invoices as sent in the database. The account comes from a settings text and is written back by
 * Lahetys before the upload; batchSender and senderAccepted let a caller compare the batch's
 * sender with the loaded settings beforehand. Lahetys picks the route by the intermediator, builds
 * the form body and shows the outcome, for the current route through SiirtoOk. Stamping is a
 * separate step: Lahetys doesn't call stampSent, so the caller decides which numbers are marked.
 */
#include "invoicing/einvoice/finvoice_send.h"

#include "invoicing/einvoice/relay_json.h"

#include "core/files.h"
#include "core/settings_texts.h"
#include "core/tags.h"
#include "invoicing/einvoice/finvoice_settings.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/secrets/secrets.h"
#include "platform/ui/prompt.h"
#include "runtime/http_client.h"
#include "runtime/http_encodings.h"
#include "runtime/json_reader.h"

using namespace Qt::Literals::StringLiterals;
using kx::platform::Value;
namespace style = kx::platform::ui::style;

namespace kx::invoicing {

namespace {

// Two header lines parted by a line feed, used by both routes; the bodies are therefore
// form-encoded pairs.
const QString kHeaders =
    u"Content-Type: application/x-www-form-urlencoded\nAccept-Encoding: UTF-8"_s;

// Goes along as the upload's reference. Without a company row it is the empty text.
QString businessId(platform::db::Database& db) {
    platform::db::Recordset rs = db.openRecordset(u"SELECT YTUNNUS FROM YHTIO"_s,
                                                  platform::db::RecordsetType::Snapshot);
    const QString id = rs.eof() ? QString() : rs.value(0).toText();
    rs.close();
    return id;
}

// A member anywhere in the answer's top level or in a dictionary below it.
runtime::JsonValue member(const runtime::JsonValue& value, const QString& key) {
    if (!value.isDictionary()) return {};
    // This level is searched in full before going deeper, so an outer member wins over a nested
    // one of the same name. Below, an empty find doesn't end the search and the next dictionary is
    // tried. Lists are not entered.
    for (const auto& [name, item] : value.dictionary()) {
        if (name.compare(key, Qt::CaseInsensitive) == 0) return item;
    }
    for (const auto& [name, item] : value.dictionary()) {
        const runtime::JsonValue inner = member(item, key);
        if (!inner.isEmpty()) return inner;
    }
    return {};
}

// A dictionary or a list has no single text to show and gives the empty text, as a missing member
// does in the caller.
QString scalarText(const runtime::JsonValue& value) {
    if (value.isDictionary() || value.isCollection()) return {};
    return value.toText();
}

}  // namespace

QString serviceAccountFile() { return core::TyoPolku(core::YhtionTiedosto(u"kx_ohjelmat.fld"_s)); }

ServiceAccount loadServiceAccount() { return loadServiceAccount(serviceAccountFile()); }

ServiceAccount loadServiceAccount(const QString& file) {
    ServiceAccount account;
    account.userName = core::LueTiedostoAsetus(file, u"Käyttäjätunnus"_s);
    const QString stored = core::LueTiedostoAsetus(file, u"Salasana"_s);
    // The stored text itself tells which form it has; one that isn't protected is taken as the
    // password as it stands.
    if (platform::secrets::isProtected(stored)) {
        try {
            account.password = platform::secrets::unprotect(stored);
        } catch (const platform::Error&) {
            account.password.clear();  // another user's or a damaged value: ask again
        }
    } else {
        account.password = stored;
    }
    // The choice to save is not stored on its own but follows from a password being there. After a
    // failed unprotect it is therefore off.
    account.savePassword = !account.password.isEmpty();
    return account;
}

void saveServiceAccount(const ServiceAccount& account) {
    saveServiceAccount(account, serviceAccountFile());
}

void saveServiceAccount(const ServiceAccount& account, const QString& file) {
    core::TallennaTiedostoAsetus(file, u"Käyttäjätunnus"_s, account.userName);
    // The password line is written in either case: when it isn't to be saved, the empty text
    // replaces one stored earlier.
    core::TallennaTiedostoAsetus(
        file, u"Salasana"_s,
        account.savePassword && !account.password.isEmpty()
            ? platform::secrets::protect(account.password)
            : QString());
}

// The second search goes on from the position the first one left in start, so a batch with the
// values A, B, C gives address A and intermediator B. If the first finds nothing, the
// intermediator stays empty.
BatchSender batchSender(const QString& batchText) {
    BatchSender sender;
    int start = 1;
    sender.address = core::HaeTaginSisalto(start, batchText, u"<eb:PartyId>"_s, u"</eb:PartyId>"_s);
    if (start > 0)
        sender.intermediator =
            core::HaeTaginSisalto(start, batchText, u"<eb:PartyId>"_s, u"</eb:PartyId>"_s);
    return sender;
}

// An account matches only together with its own BIC; the first account with the second one's BIC
// is refused. The tests for empty settings matter: without them a batch with no PartyId would
// equal an account that was never filled in.
bool senderAccepted(const BatchSender& sender) {
    const FinvoiceSettings& s = finvoiceSettings();
    if (!s.firstAccount.isEmpty() && sender.address == s.firstAccount &&
        sender.intermediator == s.firstAccountBic)
        return true;
    if (!s.secondAccount.isEmpty() && sender.address == s.secondAccount &&
        sender.intermediator == s.secondAccountBic)
        return true;
    return !s.operatorIntermediator.isEmpty() && sender.intermediator == s.operatorIntermediator;
}

QString senderRefusedMessage() {
    return u"Pyydä Kalventon asiakastuesta verkkolaskujen lähettäjä- ja välittäjäosoite."_s +
           u"\r\n\r\n"_s +
           u"Voit tallentaa em. tiedot kohdassa 'Laskuttajatietojen ylläpito' / 'Verkkol.osoite' "_s +
           u"ja 'Verkkol.välittäjä'."_s + u"\r\n\r\n"_s + u"Keskeytys!"_s;
}

bool SiirtoOk(const QString& answer, bool test) {
    const runtime::JsonValue reply = runtime::ParseJson(answer);
    // Only the answer's status member says whether the batch went through.
    if (relaySucceeded(reply)) {
        // The count is only for the message: a missing one, or one that isn't a whole number,
        // shows as 0 and the send still counts as done.
        const QString count = scalarText(member(reply, u"recipient_count"_s)).trimmed();
        platform::ui::MsgBox((test ? u"Testilahetys"_s : u"Lahetys tehty."_s) + u" Laskuja "_s +
                                 (count.isEmpty() ? u"0"_s : QString::number(count.toLongLong())) +
                                 u" kpl."_s,
                             style::Information);
        return true;
    }
    // Looked for in the raw answer, so it works also when the answer isn't JSON. Any other failure
    // shows the answer as it came.
    if (answer.contains(u"Invalid username"_s))
        platform::ui::MsgBox(u"Lähetys epäonnistui. Virheellinen käyttäjätunnus tai salasana."_s,
                             style::Information);
    else
        platform::ui::MsgBox(answer, style::Information);
    return false;
}

bool Lahetys(platform::db::Database& db, const QString& batchText, const QString& intermediator,
             int invoiceCount, const SendChoice& choice) {
    // Without a tag nothing was chosen, and the call ends before the account is stored or anything
    // is sent.
    if (choice.tag.isEmpty()) return false;
    const QString reference = businessId(db);
    saveServiceAccount(choice.account);

    const FinvoiceSettings& s = finvoiceSettings();
    // The setting has to be filled in: otherwise a batch with an empty intermediator would equal
    // it and take the older route.
    const bool olderRoute =
        !s.olderRouteIntermediator.isEmpty() && intermediator == s.olderRouteIntermediator;
    const QString user = choice.account.userName;
    const runtime::UrlEncodedText password = runtime::UrlEncodeAnsi(choice.account.password);
    if (!olderRoute) {
        // The batch's bytes go once encoded, so the relay reads them as they are.
        const QString body = runtime::BuildQuery(
            {u"username"_s, u"password"_s, u"jobname"_s, u"reference"_s, u"intermediator"_s,
             u"invoice_count"_s, u"records"_s},
            {user, password, choice.test() ? u"einvoice_test"_s : u"einvoice_send"_s, reference,
             intermediator, QString::number(invoiceCount), runtime::UrlEncodeAnsi(batchText)});
        const QString answer = runtime::WebRequest(relayHost(), u"https"_s,
                                                   u"/app/index.php?page=KXWS"_s, body, kHeaders);
        return SiirtoOk(answer, choice.test());
    }
    // Base64 may hold + and /, which have meanings of their own in form data and addresses; a plus
    // sign there reads as a blank. The URL-safe letters take their place, so "ab+/" goes out as
    // "ab-_".
    QString xml = runtime::Base64Encode(batchText);
    xml.replace(u'+', u'-');
    xml.replace(u'/', u'_');
    const QString body = runtime::BuildQuery(
        {u"username"_s, u"password"_s, u"job"_s, u"jobname"_s, u"receiver_id"_s, u"job_type"_s,
         u"xml"_s},
        {user, password, u"send_finvoice"_s, user + u" 0"_s, u"KALVENT"_s,
         choice.test() ? u"test"_s : u"normal"_s, xml});
    const QString answer = runtime::WebRequest(relayHost(), u"https"_s,
                                               u"/netbox/zuzedaz_fi_https.php"_s, body, kHeaders);
    // This route's reply is not parsed: the presence of this text decides. Otherwise the whole
    // reply is shown to the user.
    if (answer.contains(u"httpcode\":200"_s)) {
        if (choice.test())
            platform::ui::MsgBox(u"Verkkolaskujen lähetystesti.\r\n\r\nLähetyskanavan vastaus saatiin. "
                                 "Laskujen sisältöä ei tarkistettu tässä yhteydessä."_s,
                                 style::Information);
        else
            platform::ui::MsgBox(u"Verkkolaskujen lähetys.\r\n\r\nLähetettiin "_s +
                                     QString::number(invoiceCount) + u" verkkolaskua"_s,
                                 style::Information);
        return true;
    }
    platform::ui::MsgBox(u"Verkkolaskujen lähetyksessä tapahtui virhe\r\n\r\n"_s + answer,
                         style::Information);
    return false;
}

// The stamp is looked for anywhere in the field, with Jet's * as the wildcard. A number listed
// twice counts twice, and one not found in LASKUT adds nothing.
int alreadySentCount(platform::db::Database& db, const QList<qint64>& numbers) {
    int count = 0;
    for (qint64 number : numbers) {
        platform::db::Recordset rs = db.openRecordset(
            u"SELECT Laskunro FROM LASKUT WHERE Laskunro = ? AND Lahetystapa LIKE '*VL*'"_s,
            platform::db::RecordsetType::Snapshot, {Value(static_cast<std::int64_t>(number))});
        if (!rs.eof()) ++count;
        rs.close();
    }
    return count;
}

// Day and month take two digits, so the fifth of March starts "VL 05.03.". The "VL" in front is
// what alreadySentCount looks for; the two have to change together.
QString deliveryStamp(const QDate& day) { return u"VL "_s + day.toString(u"dd.MM.yyyy"_s); }

// The stamp replaces the whole of Lahetystapa, and an earlier stamp gets the new day. The commit
// comes after the last update, so the invoices of one batch are marked together.
void stampSent(platform::db::Database& db, const QList<qint64>& numbers, const QDate& day) {
    const QString stamp = deliveryStamp(day);
    platform::db::WriteTransaction transaction(db);
    for (qint64 number : numbers)
        db.execute(u"UPDATE LASKUT SET Lahetystapa = ? WHERE Laskunro = ?"_s,
                   {Value(stamp), Value(static_cast<std::int64_t>(number))});
    transaction.commit();
}

}  // namespace kx::invoicing
