#include "admin/webtransfer/older_transfer.h"

#include "admin/server/sql_script.h"
#include "admin/webtransfer/transfer_run.h"
#include "admin/webtransfer/transfer_settings.h"
#include "core/database_checks.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "platform/atomic_file.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "platform/windows1252.h"
#include "runtime/http_encodings.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::webtransfer::older {

namespace db = platform::db;
namespace style = platform::ui::style;
namespace answer = platform::ui::answer;
using platform::ui::MsgBox;
using runtime::FormValue;

namespace {

const QString kCrLf = u"\r\n"_s;
const QString kPage = u"KXConversion"_s;
const QString kCancelQuestion = u"Haluatko keskeyttää tietokantojen lähetyksen nettipalveluun."_s;
const QStringList kHeader{u"Lähetetään"_s, u"Lähetetty"_s,   u"Valmis"_s,
                          u"Viimeisin yritys"_s, u"Yhtiön nimi"_s, u"Tietokanta"_s,
                          u"Tila"_s};

int info(const QString& text, int buttons = style::OkOnly) {
    return MsgBox(text, buttons + style::Information);
}

// The whole list in one encoding: UTF-8 when it says so or its bytes are
// UTF-8 throughout (ours); any other bytes are the newer window's list in
// the program's code page.
QString listFileText(const QByteArray& bytes) { return platform::decodeTextBytes(bytes); }

}  // namespace

QString listFilePath(const QString& workFolder) {
    return QDir(workFolder).filePath(u"konversio_tietokannat.csv"_s);
}

QString listText(const Grid& grid) {
    QString text = kHeader.join(u'\t') + kCrLf;
    for (const GridRow& row : grid) {
        QStringList cells;
        for (int c = 1; c <= kColumns; ++c) cells << row[c];
        text += cells.join(u'\t') + kCrLf;
    }
    return text;
}

Grid readList(const QString& path) {
    Grid grid;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return grid;
    const QString text = listFileText(f.readAll());
    QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.isEmpty()) continue;
        const QStringList cells = line.split(u'\t');
        if (i == 0 && cells.mid(0, kColumns) == kHeader) continue;
        GridRow row;
        for (int c = 1; c <= kColumns && c <= cells.size(); ++c) row[c] = cells[c - 1];
        grid.push_back(row);
    }
    return grid;
}

bool writeList(const QString& path, const Grid& grid) {
    try {
        platform::writeFileAtomically(path, listText(grid).toUtf8());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString settingsPath(const QString& workFolder, const QString& user) {
    return QDir(workFolder).filePath(u"kx_konversio_"_s + fileSafeUserName(user) + u".fld"_s);
}

bool acceptedName(const QString& kind, const QString& file) {
    const QString lower = file.toLower();
    const QString prefix = kind == u"KIRJA" ? u"kp"_s : kind.toLower();
    return lower.startsWith(prefix) && lower.endsWith(u".mdb"_s) && !lower.contains(u"kopio"_s) &&
           !lower.contains(u"copy"_s);
}

void scanDatabases(Grid& grid, const QString& folder, const QString& kind) {
    const bool bookkeeping = kind == u"KIRJA";
    QDir dir(folder);
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    for (const QString& file : dir.entryList()) {
        if (!acceptedName(kind, file)) continue;
        try {
            db::Database database =
                db::Database::open(dir.filePath(file), {.exclusive = false, .readOnly = true});
            db::Recordset company = database.openRecordset(
                bookkeeping ? u"määrittelyt"_s : u"yhtio"_s, db::RecordsetType::Snapshot);
            if (company.eof()) continue;
            const QString name =
                company.value(bookkeeping ? u"yhtiön nimi"_s : u"nimi"_s).toText();
            int row = TkantaOnTaulukossa_rivi(grid, file);
            if (row == 0) {
                grid.emplace_back();
                row = int(grid.size());
            }
            grid[std::size_t(row - 1)][5] = name;
            grid[std::size_t(row - 1)][6] = file;
        } catch (const platform::Error&) {
            // A database that cannot be read is simply not offered.
        }
    }
}

void markUnsent(Grid& grid) {
    for (GridRow& row : grid)
        if (row[2] != u"1") row[1] = u"1"_s;
}

Services programServices() {
    Services s;
    s.updateStructure = [](const QString& path) {
        QString file = path;
        return core::PaivitaTietokanta(file);
    };
    s.writeScript = [](const QString& path) {
        QString unused;
        return server::MuodostaSqlSkripti(path, unused);
    };
    return s;
}

RequestSlots::RequestSlots() : values_(8, FormValue(QString())) {}

void RequestSlots::set(int slot, const QString& name, const FormValue& value) {
    names_[std::size_t(slot)] = name;
    values_[slot] = value;
}

QString RequestSlots::body() const {
    return runtime::BuildQuery(QStringList(names_.begin(), names_.end()), values_);
}

void RequestSlots::accountCheck(const QString& email, const QString& password) {
    set(0, u"email_check"_s, u"1"_s);
    set(1, u"win_id"_s, serviceSettings().clientId);
    set(2, u"email"_s, email);
    set(3, u"password"_s, runtime::UrlEncodeAnsi(password));
}

void RequestSlots::upload(const QString& email, const QString& password, bool newAccount,
                          const QString& companyId, const QString& databaseName,
                          const QString& script) {
    set(0, u"page"_s, kPage);
    set(1, u"email"_s, email);
    // A new account has no password yet: slot 2 keeps what the account check
    // put there, which the service expects.
    if (!newAccount) set(2, u"password"_s, runtime::UrlEncodeAnsi(password));
    set(3, u"module"_s, u"lasku"_s);
    set(4, u"win_id"_s, serviceSettings().clientId);
    set(5, u"company_id"_s, companyId.isEmpty() ? u"0"_s : companyId);
    set(6, u"database_name"_s, databaseName);
    set(7, u"database"_s, script);
}

void RequestSlots::completionCheck(const QString& email, const QString& companyId,
                                   const QString& databaseName) {
    set(0, u"page"_s, kPage);
    set(1, u"email"_s, email);
    set(3, u"module"_s, u"lasku"_s);
    set(4, u"win_id"_s, serviceSettings().clientId);
    set(5, u"company_id"_s, companyId);
    set(6, u"database_name"_s, databaseName);
    set(7, u"status_check"_s, u"true"_s);
}

QString encodedScript(const QByteArray& script, const std::function<void()>& progress) {
    qsizetype start = 0;
    qsizetype end = script.size();
    while (start < end && uchar(script[start]) <= ' ') ++start;
    while (end > start && uchar(script[end - 1]) <= ' ') --end;
    return urlSafe(Base64encode(script.mid(start, end - start), progress));
}

namespace {

enum class Flow { Go, Stop };

struct Run {
    Window& w;
    const Services& services;
    RequestSlots requests;
    QString companyId;  // the run's
    bool newAccount = false;
    bool asked = false;
    bool emailConfirmed = false;
    int chosen = 0;
    int sent = 0;
    int answered = 0;

    void log(const QString& text) const {
        if (w.log) w.log(text);
    }
    void step() const {
        if (w.progress) w.progress();
    }
    void progressTo(int end) const {
        if (w.progressTo) w.progressTo(end);
    }
    void lock(bool on) const {
        if (w.lock) w.lock(on);
    }
    // The answer line of one coded answer, the log adding its own time.
    void answerLine(const QString& event, const QString& code, const QString& rest) const {
        log(timeStamp() + u" - "_s + event + u" - "_s + code + u' ' + rest);
    }
    bool cancelRequested() const { return w.cancelTag == u"1"; }
    // A pending cancel request, cleared; Yes stops the run.
    bool stopAsked() {
        w.cancelTag.clear();
        return info(kCancelQuestion, style::YesNo) == answer::Yes;
    }
    ServiceAnswer send(int timeout) const { return post(pagePath(), requests.body(), timeout); }
    static QString pagePath() { return u"/app/index.php?page=KXConversion"_s; }

    Flow accountCheck();
    Flow structurePass();
    Flow sendPass();
    Flow upload(GridRow& row);
    void checkPass();
};

Flow Run::accountCheck() {
    log(u"Tunnuksen tarkistus ... "_s);
    requests.accountCheck(w.email, w.password);
    const ServiceAnswer a = send(kRequestTimeoutSeconds);
    if (!a.object) {
        info(u"Ei Internet -yhteyttä tai muu virhetilanne. Keskeytys!"_s + kCrLf + kCrLf + a.text);
        return Flow::Stop;
    }
    if (a.code == u"400" && a.message == u"Palvelu ei ole vielä käytössä") {
        log(a.message);
        info(a.message);
        return Flow::Stop;
    }
    if (a.code == u"400") {
        log(u"Tunnus löytyi. "_s + a.message);
        info(u"Tunnus löytyi palvelimelta. Kirjautuminen epäonnistui. Tarkista salasana."_s);
        return Flow::Stop;
    }
    if (a.message == u"vanha" && w.password.isEmpty()) {
        log(u"Tunnus löytyi. Salasana on pakollinen."_s);
        info(u"Tunnus löytyi palvelimelta. Anna tunnuksen lisäksi salasana."_s);
        return Flow::Stop;
    }
    if (a.message == u"uusi") {
        log(u"Tunnusta ei löytynyt. Palvelin avaa tunnuksen ensimmäisen tietokannan "
            "lähetyksen yhteydessä."_s);
        newAccount = true;
    }
    return Flow::Go;
}

Flow Run::structurePass() {
    for (GridRow& row : w.grid) {
        if (row[1] != u"1") continue;
        ++chosen;
        const QString file = row[6];
        log(u"Tietokannan tarkistus/päivitys - "_s + file + u"..."_s);
        const bool ok = services.updateStructure(w.workFolder + file);
        if (ok && !cancelRequested()) {
            log(u"Tarkistettu."_s);
            continue;
        }
        log(u"Päivitys epäonnistui."_s);
        if (cancelRequested() && stopAsked()) return Flow::Stop;
        if (!ok) {
            row[1] = u"0"_s;
            row[4] = timeStamp();
            row[7] = u"Päivitysvirhe"_s;
            if (info(u"Tietokannan "_s + file + u" päivitys epäonnistui."_s + kCrLf + kCrLf +
                         u"Jatketaanko?"_s,
                     style::YesNo) != answer::Yes)
                return Flow::Stop;
        }
    }
    return Flow::Go;
}

Flow Run::sendPass() {
    log(u"Tietokannan tiedot luetaan lähetystä varten"_s);
    for (GridRow& row : w.grid) {
        if (row[1] != u"1") continue;
        const QString company = row[5];
        const QString file = row[6];
        step();
        log(u"Yhtiö: "_s + company + u" Tietokanta: "_s + file + u" - Lähetyksen valmistelu..."_s +
            kCrLf);
        if (cancelRequested() || !asked) {
            asked = true;
            if (cancelRequested()) {
                if (stopAsked()) return Flow::Stop;
            } else if (info(u"Yhtiö: "_s + company + kCrLf + u"Tietokanta: "_s + file + kCrLf +
                                kCrLf + u"Tietokannat lähetetään nettipalveluun."_s,
                            style::OkCancel) != answer::Ok) {
                return Flow::Stop;
            }
        }
        // The service mails a new account's password to this address, so it
        // is asked once more before anything is sent.
        if (newAccount && !emailConfirmed) {
            if (!newAccountEmailConfirmed(w.email)) return Flow::Stop;
            emailConfirmed = true;
        }
        if (upload(row) == Flow::Stop) return Flow::Stop;
    }
    return Flow::Go;
}

Flow Run::upload(GridRow& row) {
    const QString company = row[5];
    const QString file = row[6];
    const QString path = w.workFolder + file;
    if (!services.writeScript(path)) {
        row[1] = u"0"_s;
        row[7] = u"000 Virhe lähetysvaiheessa"_s;
        return info(u"Tietokannan tietojen luku tai muunnos epäonnistui."_s + kCrLf + kCrLf +
                        u"Jatketaanko?"_s,
                    style::OkCancel) == answer::Ok
                   ? Flow::Go
                   : Flow::Stop;
    }
    step();
    QByteArray script;
    const QString scriptPath = server::sqlScriptPath(path);
    if (core::TiedostoOlemassa(scriptPath)) {
        QFile f(scriptPath);
        if (f.open(QIODevice::ReadOnly)) script = f.readAll();
    }
    step();
    log(u"Tietokannan tiedot koodataan lähetystä varten"_s);
    if (w.yield) w.yield();
    const QString encoded = encodedScript(script, w.progress);
    log(u"Yhtiö: "_s + company + u" Tietokanta: "_s + file + u" - Siirto nettipalveluun..."_s);
    requests.upload(w.email, w.password, newAccount, companyId, file, encoded);
    step();
    row[4] = timeStamp();
    const ServiceAnswer a = send(kUploadTimeoutSeconds);
    progressTo(1);
    if (!a.object) {
        row[7] = u"Tiedonsiirto epäonnistui"_s;
        return info(u"Yhteysvirhe tai muu virhetilanne."_s + kCrLf + a.text + kCrLf + kCrLf +
                        u"Jatketaanko?"_s,
                    style::YesNo) == answer::Yes
                   ? Flow::Go
                   : Flow::Stop;
    }
    if (a.code == u"200") {
        QString rest = a.message + kCrLf;
        if (a.text.contains(u"company_id"_s)) {
            const runtime::JsonValue message = a.root[u"message"_s];
            const QString id = message.isDictionary() ? message[u"company_id"_s].toText() : QString();
            rest = u"Id = "_s + id + kCrLf;
            companyId = id;
            w.companyId = id;
            writeSetting(w.settingsFile, u"CompanyId"_s, id);
        }
        answerLine(u"Tietokanta lähetetty"_s, a.code, rest);
        row[1] = u"0"_s;
        row[2] = u"1"_s;
        row[4] = timeStamp();
        row[7] = u"Tietokanta lähetetty"_s;
        ++sent;
    } else if (a.code == u"400" || a.code == u"500") {
        answerLine(u"Tietokannan siirto epäonnistui."_s, a.code, a.message + kCrLf);
        row[1] = u"0"_s;
        row[7] = a.code + u" Tiedonsiirto epäonnistui"_s;
    } else {
        // A code the service does not give: only logged, the row stays.
        answerLine(u"Tuntematon vastaus"_s, a.code, a.message + kCrLf);
    }
    return Flow::Go;
}

void Run::checkPass() {
    companyId = w.companyId;
    log(u"Tarkistetaan palvelimelta onko tietokantojen siirto valmis..."_s);
    for (GridRow& row : w.grid) {
        if (row[2] != u"1") continue;
        step();
        log(u"Yhtiö: "_s + row[5] + u" Tietokanta: "_s + row[6] +
            u" - Siirto nettipalveluun tarkistus ..."_s);
        requests.completionCheck(w.email, companyId, row[6]);
        step();
        row[4] = timeStamp();
        const ServiceAnswer a = send(kRequestTimeoutSeconds);
        progressTo(1);
        if (!a.object) {
            row[7] = u"Tarkistus epäonnistui"_s;
            if (info(u"Yhteysvirhe tai muu virhetilanne."_s + kCrLf + a.text + kCrLf + kCrLf +
                         u"Jatketaanko?"_s,
                     style::YesNo) != answer::Yes)
                return;
            continue;
        }
        if (a.code == u"200") {
            answerLine(u"Tietokannan siirto valmis"_s, a.code, {});
            row[1] = u"0"_s;
            row[3] = u"1"_s;
            row[4] = timeStamp();
            row[7] = u"Siirto valmis"_s;
        } else if (a.code == u"202") {
            answerLine(u"Tietokannan käsittely kesken"_s, a.code, {});
            row[4] = timeStamp();
            row[7] = u"202 Käsittely kesken"_s;
        } else if (a.code == u"400") {
            answerLine(u"Virhetilanne"_s, a.code, a.message + kCrLf);
            row[7] = u"400 Tarkistus epäonnistui"_s;
        } else if (a.code == u"500") {
            answerLine(u"Tietokannan siirto epäonnistui."_s, a.code, a.message + kCrLf);
            row[1] = u"0"_s;
            row[7] = a.code + u' ' + a.message;
        } else {
            answerLine(u"Tuntematon vastaus"_s, a.code, a.message + kCrLf);
            continue;
        }
        ++answered;
    }
    lock(false);
    log(u"Tietokantojen siirron tarkistus tehty."_s);
    const QString count = u"Tietokantojen siirron tarkistus tehty. Tarkistettuja "_s +
                          QString::number(answered);
    info(answered == 0 ? count + u" kpl."_s
                       : count + u" kpl. Tarkistuksen tulokset näet tapahtumalistassa ja "
                                 "'Siirrettävät tietokannat' -taulukossa"_s);
}

void run(Window& w, const QString& button, const Services& services) {
    Run r{w, services};
    r.progressTo(-1);
    writeSetting(w.settingsFile, u"Käyttäjätunnus"_s, w.email);
    writePasswordSetting(w.settingsFile, w.savePassword ? w.password : QString());
    if (w.showLog) w.showLog();
    if (w.companyId.isEmpty() && r.accountCheck() == Flow::Stop) return;
    r.lock(true);
    if (button == u"Lähetä") {
        const bool through = r.structurePass() == Flow::Go && r.sendPass() == Flow::Go;
        r.lock(false);
        if (!through) return;
        if (r.sent == 0) {
            info(u"Tietokantojen lähetys nettipalveluun. Lähetettäväksi oli valittu "_s +
                 QString::number(r.chosen) + u" kpl. Lähetettiin 0 kpl."_s);
            return;
        }
        info(u"Tietokannat on lähetetty nettipalveluun. Ohjelma tarkistaa seuraavaksi onko "
             "tiedonsiirto valmis. Voit myös jälkikäteen tarkistaa siirron valmistumisen "
             "klikkaamalla 'Tarkista' -painikeella"_s);
    }
    r.checkPass();
    r.lock(false);
}

}  // namespace

// A database or file error inside the run goes to the central handler and
// ends the run with the window released.
void Laheta(Window& w, const QString& button, const Services& services) {
    try {
        run(w, button, services);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        if (w.lock) w.lock(false);
    }
}

}  // namespace kx::admin::webtransfer::older
