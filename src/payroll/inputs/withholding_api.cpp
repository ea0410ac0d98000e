#include "payroll/inputs/withholding_api.h"

#include "runtime/service_settings.h"

#include "core/date_entry.h"
#include "core/hetu_ytunnus.h"
#include "core/locale_settings.h"
#include "core/tags.h"
#include "core/text.h"
#include "core/version.h"
#include "payroll/inputs/tax_service_settings.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "runtime/relay_errors.h"
#include "runtime/http_client.h"
#include "runtime/http_encodings.h"
#include "runtime/json_reader.h"
#include "runtime/json_writer.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::payroll::inputs {

namespace ui = platform::ui;

namespace {

const QString kCheckDate = u"Tarkista voimaantulopäivä."_s;

QDate dayMonthYear(const QString& text) {
    const QDate d = QDate::fromString(text.trimmed(), u"dd.MM.yyyy"_s);
    return d.isValid() ? d : core::parseDateText(text.trimmed());
}

QString percentText(const runtime::JsonValue& value, bool times100) {
    const QString text = value.isText() ? value.toText() : QString();
    if (text.isEmpty()) return {};
    platform::Money amount = core::TekstiRahaksi(text);
    if (times100) amount = amount * 100;
    return amount.rounded(2).format(core::userLocale(), 2);
}

QString logAndShow(runtime::SendLog& log, const QString& message) {
    log.TextToLog(message);
    ui::MsgBox(message, ui::style::Information);
    return message;
}

}  // namespace

QStringList incomeTypeChoices() {
    return {u"24 Palkka"_s, u"29 Palkka kertatulo"_s, u"35 Työkorvaus alv-velvollinen"_s,
            u"36 Työkorvaus ei alv-velvollinen"_s, u"38 Urheilijan palkkio"_s};
}

QString incomeTypeCode(const QString& choice) { return u"0000"_s + choice.left(2); }

QDate lastEffectiveDate(const QDate& today) {
    const QDate firstOfNext = QDate(today.year(), today.month(), 1).addMonths(1);
    return firstOfNext.addDays(today.day() - 1);
}

QString effectiveDateProblem(const QString& dateText, const QDate& today) {
    const QDate date = dayMonthYear(dateText);
    if (!date.isValid()) return kCheckDate;
    if (date < today || date > lastEffectiveDate(today))
        return kCheckDate + u"\r\n\r\n"_s +
               u"Voimaantulopäivän on oltava nykyinen päivä tai tuleva päivä. Voit hakea tulevia "
               "verotietoja enintään 1 kk etukäteen."_s;
    return {};
}

bool outOfDate(const QString& storedStart, const QDate& effective) {
    const QDate start = dayMonthYear(storedStart);
    if (!start.isValid()) return true;  // no stored card is as old as can be
    return start.year() < effective.year() ||
           (start.year() == effective.year() && start.month() == 1);
}

QString withholdingRequestJson(const WithholdingQuery& q) {
    return runtime::JsonObjectWriter()
        .text(u"PaymentDate"_s, q.paymentDate.toString(u"yyyy-MM-dd"_s))
        .text(u"PayerId"_s, q.payerId)
        .text(u"PaymentRecipientId"_s, q.recipientId)
        .textArray(u"IncomeTypes"_s, {q.incomeType})
        .toString();
}

QString withholdingRequestBody(const WithholdingQuery& q) {
    const TaxServiceSettings& s = taxServiceSettings();
    const QString host = q.test ? s.withholdingSandboxHost : s.withholdingHost;
    return runtime::BuildQuery(
        {u"username"_s, u"password"_s, u"dataowner"_s, u"serviceurl"_s, u"client_version"_s,
         u"test"_s, u"vero_softwareid"_s, u"ocp_apim_subscription_key"_s, u"json"_s,
         u"User-Agent"_s, u"Content-Type"_s, u"Accept"_s},
        {q.user, runtime::UrlEncodeAnsi(q.password), q.payerId,
         u"https://"_s + host + u"/Return/IIT/GetWithholdingPercentage/v1"_s,
         core::programVersion(), q.test ? u"1"_s : u"0"_s, s.producerBusinessId, s.subscriptionKey,
         withholdingRequestJson(q), s.userAgent, u"application/json"_s, u"/"_s});
}

WithholdingAnswer withholdingAnswerKind(const QString& answer) {
    // An error object is an error whatever it holds: percentages named
    // inside one are no answer.
    if (runtime::isRelayErrorAnswer(answer)) return WithholdingAnswer::ErrorObject;
    if (answer.contains(u"WithholdingPercentages"_s))
        return answer.contains(u"ValidFrom"_s) ? WithholdingAnswer::Percentages
                                               : WithholdingAnswer::NoPercentage;
    if (answer.left(12) == u"{\"ErrorCode\""_s) return WithholdingAnswer::ErrorObject;
    if (answer.contains(u"<title>"_s, Qt::CaseInsensitive)) return WithholdingAnswer::Html;
    if (answer.contains(u"unexpected error"_s, Qt::CaseInsensitive))
        return WithholdingAnswer::UnexpectedError;
    return WithholdingAnswer::Other;
}

bool WithholdingValues::complete() const {
    return !perus.isEmpty() && !lisa.isEmpty() && !tuloraja.isEmpty() && !alkPv.isEmpty();
}

WithholdingValues withholdingValues(const QString& answer) {
    WithholdingValues values;
    const runtime::JsonValue root = runtime::ParseJson(answer);
    if (!root.isDictionary()) return values;
    const runtime::JsonValue list = root[u"WithholdingPercentages"_s];
    if (!list.isCollection() || list.count() < 1) return values;
    const runtime::JsonValue first = list[1];
    if (!first.isDictionary()) return values;
    values.perus = percentText(first[u"WithholdingPercentage"_s], true);
    values.lisa = percentText(first[u"AdditionalPercentage"_s], true);
    values.tuloraja = percentText(first[u"IncomeLimit"_s], false);
    const runtime::JsonValue from = first[u"ValidFrom"_s];
    const QString iso = from.isText() ? from.toText() : QString();
    if (!iso.isEmpty()) values.alkPv = iso.mid(8, 2) + u'.' + iso.mid(5, 2) + u'.' + iso.left(4);
    return values;
}

QString haeVeroAPIProsentit(const WithholdingQuery& q, int errorCount, runtime::SendLog& log,
                            const QDate& today) {
    if (!q.paymentDate.isValid() || q.paymentDate < today) {
        ui::MsgBox(u"Palkansaajan veroprosentteja voi hakea vain tästä päivästä eteenpäin."_s,
                   ui::style::Information);
        return {};
    }
    const TaxServiceSettings& s = taxServiceSettings();
    const QString relay = q.test ? s.testRelayHost : runtime::httpClientConfig().relayHost;
    const QString answer = runtime::WebRequest(relay, u"https"_s, s.withholdingPath,
                                               withholdingRequestBody(q), relayFormHeaders());
    const auto askGoOn = [&](const QString& question) {
        if (errorCount >= 2) return u"6"_s;
        const int pressed = ui::MsgBox(question + u"\r\n\r\nJatketaanko hakua?"_s,
                                       ui::style::YesNo + ui::style::Information);
        return pressed == ui::answer::Yes ? u"6"_s : u"7"_s;
    };
    switch (withholdingAnswerKind(answer)) {
        case WithholdingAnswer::Percentages:
            return answer;
        case WithholdingAnswer::NoPercentage:
            return askGoOn(u"Maksupäivä "_s + q.paymentDate.toString(u"yyyy-MM-dd"_s) +
                           u".\r\n\r\nVeroprosenttia ei löytynyt.\r\n\r\nHenkilötunnus "_s +
                           q.recipientId + u"\r\nTulotyyppi: "_s + q.incomeType);
        case WithholdingAnswer::ErrorObject:
            return askGoOn(runtime::relayErrorText(answer));
        case WithholdingAnswer::Html: {
            // The title's text whatever the letter case of its tags.
            const qsizetype open = answer.indexOf(u"<title>"_s, 0, Qt::CaseInsensitive) + 7;
            const qsizetype close = answer.indexOf(u"</title>"_s, open, Qt::CaseInsensitive);
            const QString title = answer.mid(open, close < 0 ? -1 : close - open);
            const QString code = title.trimmed().left(3);
            if (code == u"204")
                logAndShow(log,
                           u"Virhekoodi - Vero API: 204. Haku epäonnistui, palvelimen vastaus "
                           "tyhjä."_s);
            else if (code == u"400")
                logAndShow(log,
                           u"Virhekoodi - Vero API: 400. Haku epäonnistui, tietopyyntö "
                           "palvelimelle virheellinen."_s);
            else if (code == u"403")
                logAndShow(log,
                           u"Virhekoodi - Vero API: 403. Haku epäonnistui, yhteys palvelimelle "
                           "estetty."_s);
            else
                logAndShow(log, u"Virhetilanne: "_s + answer);
            return {};
        }
        case WithholdingAnswer::UnexpectedError:
            logAndShow(log, u"Virhetilanne: "_s + answer + u" "_s +
                                u"Jos varmenne on uusittu tänään, niin voi tulla odottamaton virhe "
                                "(Unexpected error). Uusittu varmenne toimii uusimista seuraavana "
                                "päivänä."_s);
            return u"0"_s;
        case WithholdingAnswer::Other:
            break;
    }
    // Also a failed exchange: the client has shown its own message and the
    // answer is empty.
    logAndShow(log, u"Virhetilanne: "_s + answer);
    return u"0"_s;
}

WithholdingRunResult runWithholdingFetch(TaxCardTable& table, const WithholdingRun& run,
                                         runtime::SendLog& log,
                                         const std::function<void()>& betweenRows,
                                         const QDate& today) {
    WithholdingRunResult result;
    const QString problem = effectiveDateProblem(run.effectiveDate, today);
    if (!problem.isEmpty()) {
        ui::MsgBox(problem, ui::style::Information);
        return result;
    }
    const QDate effective = dayMonthYear(run.effectiveDate);
    int first = 1;
    int last = static_cast<int>(table.size());
    if (run.scope == WithholdingScope::Chosen) {
        if (run.chosenRow < 1 || run.chosenRow > last) {
            ui::MsgBox(u"Valitse ensin taulukosta palkansaaja, jonka verotieto haetaan."_s,
                       ui::style::Information);
            return result;
        }
        first = last = run.chosenRow;
    }
    // The payer's business ID goes into every request: a wrong one is shown
    // by the check before anything is sent.
    if (!core::YtunnusOk(run.payerId)) return result;
    // The identity codes go nowhere the user has not set.
    const TaxServiceSettings& services = taxServiceSettings();
    QString refusal = runtime::relayHostRefusal(
        run.test ? services.testRelayHost : runtime::httpClientConfig().relayHost, run.test);
    if (refusal.isEmpty())
        refusal = runtime::serviceAddressRefusal(
            run.test ? services.withholdingSandboxHost : services.withholdingHost, u"Verotiedot"_s,
            run.test ? u"VeroApiTestipalvelin"_s : u"VeroApiPalvelin"_s);
    if (!refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::style::Exclamation);
        return result;
    }
    result.started = true;
    const QString incomeType = incomeTypeCode(run.incomeChoice);
    for (int r = first; r <= last; ++r) {
        TaxCardRow& row = table[static_cast<size_t>(r - 1)];
        const QString code = row[taxcol::Hetu];
        if (run.scope == WithholdingScope::OutOfDate && !outOfDate(row[taxcol::AlkPv], effective))
            continue;
        // A code that fails the check never leaves the program.
        if (code == kHetuVirhe || code.isEmpty() || !core::HetuOk(code)) continue;
        log.TextToLog(u"Verokortin haku "_s + QString::number(r) + u": "_s + code + u" "_s +
                      row[taxcol::Nimi] + u" Tulotyyppi: "_s + incomeType);
        ++result.asked;
        WithholdingQuery q{run.user,  run.password, run.payerId, code,
                           effective, incomeType,   run.test};
        const QString answer = haeVeroAPIProsentit(q, result.errors, log, today);
        if (answer.contains(u"WithholdingPercentages"_s)) {
            const WithholdingValues v = withholdingValues(answer);
            row[taxcol::UusiPerus] = v.perus;
            row[taxcol::UusiLisa] = v.lisa;
            row[taxcol::UusiTuloraja] = v.tuloraja;
            row[taxcol::UusiAlkPv] = v.alkPv;
            ++result.succeeded;
            if (v.complete()) {
                const QDate from = QDate::fromString(v.alkPv, u"dd.MM.yyyy"_s);
                if (!from.isValid()) {
                    const int pressed =
                        ui::MsgBox(u"Päiväys "_s + v.alkPv + u" virheellinen, rivillä "_s +
                                       QString::number(r) + u"\r\n\r\nJatketaanko?"_s,
                                   ui::style::YesNo + ui::style::Information);
                    if (pressed != ui::answer::Yes) {
                        result.endedAtOnce = true;
                        return result;
                    }
                } else if (from.year() > effective.year()) {
                    ui::MsgBox(
                        u"Verkkorttien vuosi ei voi olla tuleva vuosi. Tee tallennus "
                        "tietokantaan vuoden "_s +
                            QString::number(from.year()) + u" tammikuun lopussa."_s,
                        ui::style::Information);
                    result.endedAtOnce = true;
                    return result;
                }
            }
        } else if (answer == u"6") {
            ++result.errors;
        } else {
            break;
        }
        if (betweenRows) betweenRows();
    }
    log.TextToLog(u"Veroprosenttien haku - "_s + QString::number(result.succeeded) + u" kpl."_s);
    return result;
}

}  // namespace kx::payroll::inputs
