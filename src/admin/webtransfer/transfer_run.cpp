#include "admin/webtransfer/transfer_run.h"

#include "admin/server/sql_script.h"
#include "admin/webtransfer/transfer_settings.h"
#include "bookkeeping/checks/chart_checks.h"
#include "core/database_checks.h"
#include "core/error_handler.h"
#include "platform/error.h"
#include "core/files.h"
#include "platform/ui/prompt.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::webtransfer {

namespace style = platform::ui::style;
namespace answer = platform::ui::answer;
using platform::ui::MsgBox;

namespace {

const QString kCrLf = u"\r\n"_s;
const QString kNoInternet =
    u"Internet yhteys ei ole käytettävissä. Tarkista yhteys ja yritä uudelleen."_s;
const QString kCancelQuestion = u"Haluatko keskeyttää tietokantojen lähetyksen nettipalveluun."_s;

void log(TransferWindow& w, const QString& text) {
    if (w.log) w.log(text);
}
void step(TransferWindow& w) {
    if (w.progress) w.progress();
}
void lock(TransferWindow& w, bool on) {
    if (w.lock) w.lock(on);
}
void changed(TransferWindow& w) {
    if (w.gridChanged) w.gridChanged();
}
int info(const QString& text, int buttons = style::OkOnly) {
    return MsgBox(text, buttons + style::Information);
}

ServiceLogin loginOf(const TransferWindow& w, const QString& companyId) {
    return {w.email, w.password, w.kind, companyId};
}
QString companyInUse(const TransferWindow& w) {
    return w.testCompany ? serviceSettings().testCompanyId : w.companyId;
}

// The number at the start of column 8 when column 9 is ticked, else "0".
QString selectedCompany(const GridRow& row) {
    if (row[9] != u"1") return u"0"_s;
    const auto m = QRegularExpression(u"^\\s*(\\d+)"_s).match(row[8]);
    return m.hasMatch() ? QString::number(m.captured(1).toLongLong()) : u"0"_s;
}

bool takesPart(const GridRow& row) { return !row.hidden && row[1] == u"1"; }

void state(TransferWindow& w, GridRow& row, const QString& text) {
    row[4] = timeStamp();
    row[10] = text;
    log(w, timeStamp() + u" - "_s + text);
}

enum class Flow { Go, Stop };

// The account check: "vanha" needs a password, "uusi" opens the account at
// the first upload.
Flow accountCheck(TransferWindow& w, bool& newAccount) {
    log(w, u"Tunnuksen tarkistus ... "_s);
    const ServiceAnswer a =
        post(w.pagePath, emailCheckBody(loginOf(w, {})), kRequestTimeoutSeconds);
    if (!a.object) {
        info(u"Ei Internet -yhteyttä tai muu virhetilanne. Keskeytys!"_s + kCrLf + kCrLf + a.text);
        if (w.clipboard) w.clipboard(a.text);
        return Flow::Stop;
    }
    const QString codeAndMessage = a.code + u' ' + a.message;
    if (a.code == u"400") {
        info(u"Virhetilanne: "_s + codeAndMessage);
        log(w, codeAndMessage);
        return Flow::Stop;
    }
    if (a.message == u"vanha") {
        if (!w.password.isEmpty()) return Flow::Go;
        log(w, u"Tunnus löytyi. Salasana on pakollinen."_s);
        info(u"Tunnus löytyi palvelimelta. Anna tunnuksen lisäksi salasana."_s);
        return Flow::Stop;
    }
    if (a.message == u"uusi") {
        log(w, u"Tunnusta ei löytynyt. Palvelin avaa tunnuksen ensimmäisen tietokannan "
               "lähetyksen yhteydessä."_s);
        newAccount = true;
        return Flow::Go;
    }
    info(u"Virhetilanne: "_s + codeAndMessage);
    log(w, codeAndMessage);
    return Flow::Stop;
}

// "Jatketaanko?" after a failed database; Yes (or OK) goes on.
bool goOn(const QString& text, int buttons = style::YesNo) {
    const int pressed = info(text + kCrLf + kCrLf + u"Jatketaanko?"_s, buttons);
    return pressed == (buttons == style::YesNo ? answer::Yes : answer::Ok);
}

// One chart check of a bookkeeping database, its repair when the user
// accepts it, and the texts of each outcome.
struct ChartStep {
    QString start;      // log, before the file name
    QString found;      // question, after the company name
    QString stopped;    // log when the user cancels
    QString repaired;   // log
    QString repairedState;
    QString failed;     // log
    QString failedState;
    QString advice;     // question after a failed repair
};

Flow chartStep(TransferWindow& w, GridRow& row, const QString& file, const ChartStep& c,
               const std::function<bool()>& check, const std::function<bool()>& repair) {
    log(w, c.start + file + u"..."_s);
    if (check()) return Flow::Go;
    if (info(u"Yhtiö '"_s + row[5] + u"'. "_s + c.found, style::OkCancel) != answer::Ok) {
        log(w, c.stopped);
        return Flow::Stop;
    }
    if (repair()) {
        log(w, c.repaired);
        row[10] = c.repairedState;
        return Flow::Go;
    }
    log(w, c.failed);
    row[1] = u"0"_s;
    row[4] = timeStamp();
    row[10] = c.failedState;
    return goOn(u"Tätä tietokantaa ei voi siirtää nettiohjelmaan. Tarkista "
                "Tilinavaus/tilimuutokset -kohdassa "_s +
                c.advice)
               ? Flow::Go
               : Flow::Stop;
}

// The chart checks of one bookkeeping database; Stop when the user stopped.
Flow chartChecks(TransferWindow& w, GridRow& row, const QString& file,
                 const TransferServices& s) {
    const ChartStep numbering{
        u"Tilikartan tiliryhmien numerojärjestyksen tarkistus - "_s,
        u"Tilikartan tiliryhmien numeroinnissa on virheitä. Ohjelma korjaa virheet."_s,
        u"Tiliryhmien numeroinnin korjaus keskeytettiin."_s,
        u"Tiliryhmien numerointivirheet korjattiin."_s,
        u"Tiliryhmien numerointi korjattiin"_s,
        u"Tiliryhmien numeroinnin korjaus epäonnistui."_s,
        u"Tiliryhmien numerointi virheellinen"_s,
        u"tiliryhmien numerointi."_s};
    const ChartStep orphans{
        u"Tilikartan tiliryhmien orpotilien tarkistus - "_s,
        u"Tilikartassa on tilejä, joilta puuttuu tiliryhmä. Ohjelma korjaa virheet."_s,
        u"Tiliryhmien korjaus kesksytettiin."_s,
        u"Tiliryhmät täydennettiin. Orpotileiltä puuttuneet ryhmät lisättiin tilikarttaan."_s,
        u"Tiliryhmät täydennettiin"_s,
        u"Tiliryhmien korjaus epäonnistui."_s,
        u"Tiliryhmissä virheitä."_s,
        u"tiliryhmät."_s};
    if (chartStep(w, row, file, numbering, [&] { return s.groupOrder(file); },
                  [&] { return s.correctChart(file, true); }) == Flow::Stop)
        return Flow::Stop;
    return chartStep(w, row, file, orphans, [&] { return s.orphans(file, false); },
                     [&] { return s.orphans(file, true); });
}

// An answer that is no JSON: the row's state, and Yes goes on.
bool goOnAfterNoAnswer(TransferWindow& w, GridRow& row, const QString& state,
                       const ServiceAnswer& a) {
    row[10] = state;
    changed(w);
    return info(u"Yhteysvirhe tai muu virhetilanne."_s + kCrLf + a.text + kCrLf + kCrLf +
                    u"Jatketaanko?"_s,
                style::YesNo) == answer::Yes;
}

// A pending cancel request: cleared, and Yes stops.
bool cancelAsked(TransferWindow& w) {
    if (w.cancelTag != u"1") return false;
    w.cancelTag.clear();
    return info(kCancelQuestion, style::YesNo) == answer::Yes;
}

Flow checkPass(TransferWindow& w, const TransferServices& s, int& selected) {
    const std::size_t count = w.grid.size();
    for (std::size_t i = 0; i < count; ++i) {
        GridRow& row = w.grid[i];
        if (!takesPart(row)) continue;
        ++selected;
        QString file = row[6];
        log(w, u"Tietokannan tarkistus/päivitys - "_s + file + u"..."_s);
        QString updated = w.workFolder + file;
        const bool ok = s.updateStructure(updated);
        const bool cancel = w.cancelTag == u"1";
        if (!ok || cancel) {
            log(w, u"Päivitys epäonnistui."_s);
            if (cancel && cancelAsked(w)) return Flow::Stop;
            if (!ok) {
                row[1] = u"0"_s;
                row[4] = timeStamp();
                row[10] = u"Tietokantavirhe"_s;
                changed(w);
                if (!goOn(u"Tietokannan "_s + file + u" päivitys epäonnistui."_s + kCrLf +
                          kCrLf +
                          u"Tietokannan versio on virheellinen tai tietokannassa on muu virhe, "
                          "jota päivitysohjelma ei pysty korjaamaan. Tätä tietokantaa ei voi "
                          "siirtää nettiohjelmaan."_s))
                    return Flow::Stop;
            }
        } else {
            row[10] = u"Tietokanta tarkistettu"_s;
            log(w, u"Tarkistettu."_s);
        }
        if (w.kind == u"KIRJA" && chartChecks(w, row, w.workFolder + file, s) == Flow::Stop)
            return Flow::Stop;
        changed(w);
    }
    return Flow::Go;
}

Flow sendPass(TransferWindow& w, const TransferServices& s, bool newAccount, int& sent) {
    bool firstSeen = false;
    const std::size_t count = w.grid.size();
    for (std::size_t i = 0; i < count; ++i) {
        GridRow& row = w.grid[i];
        if (!takesPart(row)) continue;
        const QString company = row[5];
        const QString file = row[6];
        const QString chosen = selectedCompany(row);
        step(w);
        log(w, u"Yhtiö: "_s + company + u" Tietokanta: "_s + file +
                   u" - Lähetyksen valmistelu..."_s + kCrLf);
        if (w.cancelTag == u"1" || !firstSeen) {
            firstSeen = true;
            if (w.cancelTag == u"1") {
                if (cancelAsked(w)) return Flow::Stop;
            } else {
                const QString question =
                    u"Tietokannat lähetetään nettipalveluun."_s + kCrLf + kCrLf +
                    u"Ensimmäinen lähetettävä tietokanta:"_s + kCrLf + u"Yhtiö: "_s + company +
                    kCrLf + u"Tietokanta: "_s + file;
                if (info(question, style::OkCancel) != answer::Ok) return Flow::Stop;
                // The service mails the new account's password to this address.
                if (newAccount && !newAccountEmailConfirmed(w.email)) return Flow::Stop;
            }
        }
        QString path = w.workFolder + file;
        const QString scriptPath = server::sqlScriptPath(path);
        const QString zipPath = w.workFolder + QFileInfo(scriptPath).fileName() + u".zip"_s;
        auto failed = [&] {
            row[1] = u"0"_s;
            row[10] = u"000 Virhe lähetysvaiheessa"_s;
            changed(w);
            return goOn(u"Tietokannan tietojen luku tai muunnos epäonnistui."_s,
                        style::OkCancel);
        };
        if (!s.writeScript(path)) {
            if (!failed()) return Flow::Stop;
            continue;
        }
        step(w);
        if (!s.zip(scriptPath)) {
            info(u"Zip tiedoston luonti epäonnistui!"_s + kCrLf + kCrLf + u"Keskeytys!"_s);
            return Flow::Stop;
        }
        QByteArray content;
        if (core::TiedostoOlemassa(zipPath)) {
            QFile f(zipPath);
            if (f.open(QIODevice::ReadOnly)) content = f.readAll();
        }
        // A zip that is missing or empty is no database to upload.
        if (content.isEmpty()) {
            if (!failed()) return Flow::Stop;
            continue;
        }
        step(w);
        log(w, u"Tietokannan tiedot koodataan lähetystä varten"_s);
        const QString encoded = urlSafe(Base64encode(content, w.progress));
        log(w, u"Yhtiö: "_s + company + u" Tietokanta: "_s + file + u" - Siirto nettipalveluun..."_s);
        UploadFields fields{newAccount, serviceDatabaseName(file, w.workFolder), chosen, encoded};
        const QString body = uploadBody(loginOf(w, companyInUse(w)), fields);
        step(w);
        row[4] = timeStamp();
        const ServiceAnswer a = post(w.pagePath, body, kUploadTimeoutSeconds);
        step(w);
        log(w, u"Tietokanta: "_s + file);
        if (!a.object) {
            if (!goOnAfterNoAnswer(w, row, u"Tiedonsiirto epäonnistui"_s, a)) return Flow::Stop;
            continue;
        }
        if (a.code == u"200") {
            row[1] = u"0"_s;
            row[2] = u"1"_s;
            if (a.text.contains(u"company_id"_s)) {
                const runtime::JsonValue message = a.root[u"message"_s];
                const QString id =
                    message.isDictionary() ? message[u"company_id"_s].toText() : QString();
                writeSetting(w.settingsFile, u"CompanyId"_s, id);
                w.companyId = id;
                ++sent;
                state(w, row, u"Tietokanta lähetetty"_s);
            } else {
                state(w, row, u"Yhtiönro puuttuu"_s);
            }
        } else if (a.code == u"400" || a.code == u"0" || a.code == u"500") {
            row[1] = u"0"_s;
            state(w, row, a.code + u' ' + a.message);
        } else if (a.code == u"404") {
            row[1] = u"0"_s;
            state(w, row, u"Ei siirretty"_s);
        } else {
            log(w, a.code + u' ' + a.message);
            info(a.code + u' ' + a.message);
            return Flow::Stop;
        }
        changed(w);
    }
    return Flow::Go;
}

Flow checkRun(TransferWindow& w) {
    if (w.companyId.isEmpty()) {
        const QString text = u"Tietokantojen siirron tarkistus palvelimelta: Ei yhtiötunnusta. "
                             "Konversiota ei ole aloitettu."_s;
        info(text);
        log(w, text);
        return Flow::Stop;
    }
    HaeNettiYhtiot(w);
    log(w, u"Tarkistetaan palvelimelta tietokantojen siirtotilanne"_s);
    const std::size_t count = w.grid.size();
    for (std::size_t i = 0; i < count; ++i) {
        GridRow& row = w.grid[i];
        if (row.hidden) continue;
        step(w);
        log(w, u"Yhtiö: "_s + row[5] + u" Tietokanta: "_s + row[6] +
                   u" - Siirto nettipalveluun tarkistus ..."_s);
        const QString body = statusCheckBody(loginOf(w, companyInUse(w)),
                                             serviceDatabaseName(row[6], w.workFolder));
        step(w);
        row[4] = timeStamp();
        const ServiceAnswer a = post(w.pagePath, body, kRequestTimeoutSeconds);
        step(w);
        if (!a.object) {
            if (!goOnAfterNoAnswer(w, row, u"Tarkistus epäonnistui"_s, a)) return Flow::Stop;
            continue;
        }
        NaytaTilanne(w, int(i) + 1, a);
    }
    log(w, u"Tietokantojen siirron tarkistus tehty."_s);
    w.sendTag = u"ok"_s;
    return Flow::Go;
}

}  // namespace

TransferServices programServices() {
    TransferServices s;
    s.updateStructure = [](QString& file) { return core::PaivitaTietokanta(file); };
    s.groupOrder = [](const QString& file) {
        return bookkeeping::checks::TarkistaTiliryhmienJarjestys(file);
    };
    s.correctChart = [](const QString& file, bool fix) {
        return bookkeeping::checks::TilikartanTarkistus(file, fix);
    };
    s.orphans = [](const QString& file, bool fix) {
        return bookkeeping::checks::TarkistaOrpotilit(file, fix);
    };
    s.writeScript = [](QString& path) {
        QString unused;
        return server::MuodostaSqlSkripti(path, unused);
    };
    s.zip = [](const QString& path) { return core::PakkaaTiedosto(path); };
    return s;
}

bool newAccountEmailConfirmed(const QString& email) {
    const auto typed = platform::ui::InputBox(
        u"Uusi tunnus avataan sähköpostiosoitteelle "_s + email +
        u". Palvelin lähettää salasanan tähän osoitteeseen."_s + kCrLf + kCrLf +
        u"Kirjoita sähköpostiosoite uudelleen:"_s);
    if (typed && typed->trimmed() == email.trimmed()) return true;
    info(u"Sähköpostiosoitteet eivät ole samat. Keskeytys!"_s);
    return false;
}

QString timeStamp() {
    return QDateTime::currentDateTime().toString(u"dd.MM.yyyy hh.mm.ss"_s);
}

QString haeCompanyId(TransferWindow& w) {
    lock(w, true);
    log(w, u"Haetaan palvelimelta yhtiötunniste (CompanyId)"_s);
    const ServiceAnswer a =
        post(w.pagePath, companyIdBody(loginOf(w, {})), kRequestTimeoutSeconds);
    QString result;
    if (!a.object) {
        log(w, u"Yhtiötunnisteen haku epäonnistui"_s);
        info(u"Yhteysvirhe tai muu virhetilanne. Yhtiötunnisteen haku epäonnistui"_s);
    } else if (a.code == u"200") {
        w.companyId = a.message;
    } else {
        w.companyId.clear();
        result = a.code + u' ' + a.message;
    }
    lock(w, false);
    return result;
}

bool tarkista_konversio_oikeus(TransferWindow& w) {
    if (!internetConnected()) {
        info(kNoInternet);
        return false;
    }
    if (!w.email.contains(u'@')) {
        info(u"Merkitse sähköpostiosoitteesi kohtaan 'Tunnus'."_s);
        return false;
    }
    log(w, u"Konversio-oikeuden tarkistus."_s);
    log(w, u"Tarkistetaan käyttäjän oikeus konversion tekemiseen"_s);
    const ServiceAnswer a =
        post(w.pagePath, authorizedBody(loginOf(w, {})), kRequestTimeoutSeconds);
    if (!a.object) {
        log(w, u"Konversio-oikeuden tarkistus epäonnistui"_s);
        info(u"Yhteysvirhe tai muu virhetilanne. Konversio-oikeuden tarkistus epäonnistui"_s);
        return false;
    }
    if (a.code == u"200") {
        log(w, u"Käyttäjällä "_s + w.email +
                   u" on oikeus tehdä konversio eli siirtää tietokannat nettiohjelmaan."_s);
        return true;
    }
    const QString address = serviceSettings().supportEmail;
    const QString ask = u"Lähetä sähköposti osoitteeseen "_s + address +
                        u" ja pyydä asiakaspalvelua merkitsemään konversio-oikeus."_s;
    log(w, u"Käyttäjätunnus "_s + w.email + u". Konversio ei ole vielä käytettävissä! "_s + ask);
    info(u"Käyttäjätunnus "_s + w.email + u". Konversio ei ole vielä käytettävissä!"_s + kCrLf +
         kCrLf + ask);
    return false;
}

namespace {

// Connected, permitted, and the company identifier fetched when the login
// is complete; each refusal has told the user why.
bool accountReady(TransferWindow& w) {
    if (!internetConnected()) {
        info(kNoInternet);
        return false;
    }
    if (!tarkista_konversio_oikeus(w)) return false;
    if (!w.email.isEmpty() && !w.password.isEmpty()) {
        const QString result = haeCompanyId(w);
        if (w.companyId.isEmpty()) {
            info(u"Yhtiötunnuksen haku nettiohjelmasta epäonnistui. "_s + result);
            return false;
        }
    }
    return true;
}

}  // namespace

void HaeNettiYhtiot(TransferWindow& w) {
    if (!accountReady(w)) return;
    lock(w, false);
    log(w, u"Haetaan nykyisten yhtioiden nimet nettiohjelmasta."_s);
    const ServiceAnswer a =
        post(w.pagePath, companyListBody(loginOf(w, w.companyId)), kRequestTimeoutSeconds);
    if (a.text.isEmpty()) {
        log(w, u"Palvelimen vastaus on tyhjä"_s);
        return;
    }
    if (!a.object) {
        log(w, a.text);
        return;
    }
    if (a.code != u"200") {
        log(w, a.code + u' ' + a.message);
        return;
    }
    std::vector<WebCompany> companies = companyList(a);
    for (const WebCompany& c : companies) log(w, c.id + u' ' + c.name);
    matchCompanies(w.grid, companies);
    w.webCompanies = companies;
    changed(w);
    if (!companies.empty())
        info(u"Käyttäjän/Yhtiöryhmän yhtiöt, joille ei ole vielä tehty konversiota "_s +
             QString::number(companies.size()) +
             u" kpl haettiin nettiohjelmasta. Nimet näkyvät tämän ikkunan kolmannella "
             "välilehdellä kohdassa 'Käyttäjän yhtiöt nettiohjelmassa'"_s);
}

void NaytaTilanne(TransferWindow& w, int row, const ServiceAnswer& answer) {
    GridRow& r = w.grid[std::size_t(row - 1)];
    const QString now = timeStamp();
    r[4] = now;
    r[10] = statusText(answer);
    log(w, now + u" - "_s + r[10]);
    changed(w);
}

namespace {

void lahetaRun(TransferWindow& w, const QString& mode, const TransferServices& services) {
    if (!accountReady(w)) return;
    const QStringList kinds{u"KIRJA"_s, u"LASKU"_s, u"SOPIM"_s, u"PALKA"_s};
    if (!kinds.contains(w.kind)) {
        MsgBox(u"Toiminto ei vielä käytettävissä."_s);
        return;
    }
    writeSetting(w.settingsFile, u"Käyttäjätunnus"_s, w.email);
    writePasswordSetting(w.settingsFile, w.savePassword ? w.password : QString());
    bool newAccount = false;
    if (w.companyId.isEmpty() && !w.email.isEmpty() &&
        accountCheck(w, newAccount) == Flow::Stop)
        return;
    lock(w, true);
    Flow flow = Flow::Go;
    if (mode == u"Tarkista") {
        flow = checkRun(w);
    } else if (!companyInUse(w).isEmpty() && !w.password.isEmpty() && w.sendTag.isEmpty()) {
        info(u"Tarkista ensin, ovatko tiedot (tietokannat) siirtyneet nettiohjelmaan "
             "klikkaamalla 'Tarkista' -painiketta."_s);
        flow = Flow::Stop;
    } else {
        int selected = 0;
        int sent = 0;
        flow = checkPass(w, services, selected);
        if (flow == Flow::Go) {
            log(w, u"Tietokannan tiedot luetaan lähetystä varten"_s);
            flow = sendPass(w, services, newAccount, sent);
        }
        if (flow == Flow::Go) {
            lock(w, false);
            info(u"Tietokantojen lähetys nettipalveluun valmis. Valittu tietokantoja "_s +
                 QString::number(selected) + u", lähetetty "_s + QString::number(sent) +
                 u"."_s);
        }
    }
    changed(w);
    lock(w, false);
}

}  // namespace

// A database or file error inside the run (a chart table that is missing,
// a settings file that cannot be written) goes to the central handler and
// ends the run with the window released.
void Laheta(TransferWindow& w, const QString& mode, const TransferServices& services) {
    try {
        lahetaRun(w, mode, services);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        changed(w);
        lock(w, false);
    }
}

}  // namespace kx::admin::webtransfer
