#include "shell/startup.h"

#include "core/booked_file.h"
#include "core/builtin_texts.h"
#include "core/company.h"
#include "core/company_record.h"
#include "core/context.h"
#include "core/database.h"
#include "core/database_checks.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/ini_settings.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "core/translation.h"
#include "core/version.h"
#include "platform/atomic_file.h"
#include "platform/db/compact.h"
#include "platform/db/database_file.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "runtime/controls.h"
#include "runtime/frm_odbc_login.h"
#include "runtime/qt_translations.h"
#include "runtime/service_settings.h"
#include "runtime/window_translation.h"
#include "shell/MDIForm1.h"
#include "shell/app_settings.h"
#include "shell/command_dispatch.h"
#include "shell/company_list.h"
#include "shell/local_login.h"
#include "shell/login.h"
#include "shell/menu_builder.h"
#include "shell/network_path.h"
#include "shell/program_kinds.h"
#include "shell/shell_context.h"
#include "shell/shell_hooks.h"
#include "shell/single_instance.h"
#include "shell/user_rights.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::shell {

namespace {

namespace style = platform::ui::style;
using platform::Error;

bool english() { return core::englishEdition(); }

QString withSlash(const QString& folder) {
    QString f = QDir::cleanPath(folder);
    if (!f.endsWith(u'/')) f += u'/';
    return f;
}

QString absoluteFrom(const QString& base, const QString& path) {
    return QDir::cleanPath(QDir(base).absoluteFilePath(path));
}

bool inWorkingFolder(const QString& path) {
    const QString folder = QDir::cleanPath(QFileInfo(path).absolutePath());
    const QString working = QDir::cleanPath(QDir(core::TyoKansio).absolutePath());
    return folder == working;
}

void menuClicked(const QAction* item) { SuoritaToiminto(menuItemArguments(item)); }

// The user the program runs for is the account of the process, not an
// environment variable the user could set to another name.
QString loginName() {
    if (const passwd* entry = getpwuid(getuid())) return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

bool anyDatabaseFile(const QString& folder) {
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString& name : names)
        if (name.endsWith(platform::db::databaseExtension(), Qt::CaseInsensitive)) return true;
    return false;
}

// A bookkeeping folder starts with its standard chart twice over: as the
// first company, whose record names it and its accounting year, and as the
// template beside it that the company administration offers new companies.
void startBookkeepingFolder(platform::db::Database& first, const ProgramKind& kind,
                            const QString& source) {
    core::writeBookkeepingCompanyRecord(first, kind.english,
                                        (kind.english ? u"Company 01"_s : u"Yhtiö 01"_s),
                                        QDate::currentDate().year(), core::programVersion());
    const QString templateCopy = core::TyoKansio + standardTemplateName(kind.code);
    if (QFile::copy(source, templateCopy)) core::giveAccessOf(templateCopy, QString());
}

}  // namespace

bool regionalSettingsFit(const QLocale& locale) {
    const bool dateReads =
        locale.toDate(u"31.12.2003"_s, QLocale::ShortFormat).isValid() ||
        locale.toDate(u"31.12.2003"_s, locale.dateFormat(QLocale::ShortFormat)).isValid();
    // The number is written without grouping, as the program writes amounts.
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return dateReads && plain.toString(125.25, 'f', 2) == u"125,25";
}

Startup::Startup(MDIForm1* window, const QStringList& arguments, const QString& startFolder)
    : window_(window),
      arguments_(arguments),
      startFolder_(startFolder.isEmpty() ? QDir::currentPath() : startFolder) {}

const QList<Startup::Step>& Startup::steps() {
    static const QList<Step> all = {
        {u"user name and remote-service mode"_s, &Startup::readUserName},
        {u"command line"_s, &Startup::readCommandLine},
        {u"network working folder refused"_s, &Startup::refuseNetworkWorkingFolder},
        {u"starter database of a new working folder"_s, &Startup::createStarterDatabase},
        {u"switch files"_s, &Startup::readSwitchFiles},
        {u"window-settings file"_s, &Startup::setWindowFiles},
        {u"version label"_s, &Startup::showVersion},
        {u"menu text"_s, &Startup::readMenuText},
        {u"running instance"_s, &Startup::bringRunningInstanceForward},
        {u"leftovers of interrupted writes"_s, &Startup::removeLeftovers},
        {u"application settings"_s, &Startup::readApplicationSettings},
        {u"database kind"_s, &Startup::chooseDatabaseKind},
        {u"company database"_s, &Startup::openCompanyDatabase},
        {u"menu bar"_s, &Startup::buildMenuBar},
        {u"database structure check"_s, &Startup::checkDatabaseStructure},
        {u"placement"_s, &Startup::restorePlacement},
        {u"regional settings"_s, &Startup::checkRegionalSettings},
        {u"local login"_s, &Startup::logIn},
        {u"company menu and user rights"_s, &Startup::fillCompanyMenu},
        {u"main window shown"_s, &Startup::showMainWindow},
        {u"payroll code tables"_s, &Startup::loadPayrollCodeTables},
    };
    return all;
}

bool Startup::runStep(const Step& step) {
    if (ended_ || abandoned_) return false;
    const core::StepResult result = core::runStep([&] { (this->*step.run)(); });
    if (result == core::StepResult::Abandoned) {
        abandoned_ = true;
        abandonedStep_ = step.name;
        return false;
    }
    return !ended_;
}

bool Startup::run() {
    for (const Step& step : steps())
        if (!runStep(step)) break;
    if (abandoned_) {
        platform::ui::MsgBox(abandonMessage(), style::Critical);
        return false;
    }
    return !ended_;
}

QString Startup::abandonMessage() const {
    if (english())
        return core::TranslText(
            u"Error in program setup or program main menu. Operation cancelled"_s);
    const QString menu = ValikkoTiedosto.isEmpty() && builtInMenu_ >= 0
                             ? core::txtMainMenuFileName(builtInMenu_) + u" (sisäänrakennettu)"_s
                             : ValikkoTiedosto;
    return u"Ohjelman käynnistys keskeytettiin. Ohjelman asetuksissa tai päävalikossa on virhe."_s +
           u"\n\n"_s + u"Käyttäjä: "_s + WindowsKayttaja + u'\n' + u"Työkansio: "_s +
           core::TyoKansio + u'\n' + u"Ohjelmakansio: "_s + core::SovellusKansio + u'\n' +
           u"Päävalikko: "_s + menu + u'\n' + u"Parametrit: "_s + arguments_.join(u' ');
}

// ---- the steps ------------------------------------------------------------

void Startup::readUserName() {
    WindowsKayttaja = loginName();
    const bool rdp = arguments_.join(u' ').contains(u"-RDP-"_s, Qt::CaseInsensitive);
    if (rdp) core::EtaPalvelu = true;
    PalveluKayttaja = rdp && WindowsKayttaja.size() >= 5 && WindowsKayttaja.at(4) == u'_';
}

void Startup::readCommandLine() {
    commandLine_ = parseCommandLine(arguments_, WindowsKayttaja);
    const QString program = commandLine_.programFolder.isEmpty()
                                ? QCoreApplication::applicationDirPath()
                                : absoluteFrom(startFolder_, commandLine_.programFolder);
    core::SovellusKansio = withSlash(program);
    const QString working = commandLine_.workingFolder.isEmpty()
                                ? startFolder_
                                : absoluteFrom(startFolder_, commandLine_.workingFolder);
    core::TyoKansio = withSlash(working);
}

void Startup::refuseNetworkWorkingFolder() {
    if (!isNetworkPath(core::TyoKansio)) return;
    if (english())
        platform::ui::MsgBox(
            u"The working folder %1 is on a network share. Company databases cannot be used "
            "safely from a network share: use a folder of this computer, or the server "
            "database."_s.arg(core::TyoKansio),
            style::Critical);
    else
        platform::ui::MsgBox(
            u"Työkansio %1 on verkkolevyllä. Yhtiöiden tietokantoja ei voi käyttää "
            "turvallisesti verkkolevyltä: käytä tämän tietokoneen kansiota tai "
            "palvelintietokantaa."_s.arg(core::TyoKansio),
            style::Critical);
    endProgram();
}

void Startup::createStarterDatabase() {
    const QString folder = core::TyoKansio;
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw Error(ErrStartup, (english() ? u"Cannot create the working folder: "_s
                                           : u"Työkansiota ei voi luoda: "_s) +
                                    folder);
    if (!anyDatabaseFile(folder)) {
        const QString kind = kindOfFolderName(QDir(folder).dirName());
        const QString name = starterDatabaseName(kind);
        if (!kind.isEmpty() && !name.isEmpty()) {
            const QString source = templateDatabasePath(kind);
            if (!QFileInfo(source).isFile())
                throw Error(ErrStartup, (english() ? u"The template database is missing: "_s
                                                   : u"Mallitietokantaa ei löydy: "_s) +
                                            source);
            const QString target = folder + name;
            if (!QFile::copy(source, target))
                throw Error(ErrStartup,
                            (english() ? u"Cannot copy the template database to "_s
                                       : u"Mallitietokantaa ei voi kopioida tiedostoksi "_s) +
                                target);
            // An installed template is read-only; the copy is the user's own.
            core::giveAccessOf(target, QString());
            // A payroll company's record starts with the shipped rates of a
            // named year; the kind's defaults then fill what they leave.
            startNewCompanyRecord(kind, target, u"Yhtiö 001"_s);
            // The first company has its record, with the kind's defaults,
            // from the start: a name to show and what the batches need.
            platform::db::Database first = platform::db::Database::open(target);
            if (const ProgramKind* k = programKind(kind); k && k->bookkeeping)
                startBookkeepingFolder(first, *k, source);
            else
                core::writeNewCompanyRecord(first, kind,
                                            kind == u"INVOI" ? u"Company 001"_s : u"Yhtiö 001"_s);
            first.close();
        }
    }
    // From here on a bare file name means a file of the working folder.
    if (!QDir::setCurrent(folder))
        throw Error(ErrStartup,
                    (english() ? u"Path not found: "_s : u"Kansiota ei löydy: "_s) + folder);
}

void Startup::readSwitchFiles() {
    DebugTila = core::TiedostoOlemassa(core::TyoPolku(u"DebugOptions.txt"_s));
}

void Startup::setWindowFiles() {
    const QString exe = QString::fromLatin1(kExecutableName);
    core::IkkunaTiedosto = core::TyoKansio + exe + u'_' + WindowsKayttaja + u".wnd"_s;
    core::IniTiedosto = core::TyoKansio + exe + u".ini"_s;
}

void Startup::showVersion() { window_->lblVersio->setText(u"KX4700 "_s + core::programVersion()); }

QString Startup::resolvedMenuFile(const QString& name) const {
    if (name.contains(u'/')) return core::resolveFileCase(absoluteFrom(startFolder_, name));
    const QString inWorking = core::resolveFileCase(core::TyoKansio + name);
    if (QFileInfo(inWorking).isFile()) return inWorking;
    return core::resolveFileCase(core::SovellusKansio + name);
}

void Startup::readMenuText() {
    QString text;
    builtInMenu_ = -1;
    ValikkoTiedosto.clear();
    const QString folder = core::TyoKansio;
    // Only the working folder's own name says which program runs: a Finnish
    // kind's folder inside, say, ".../invoicing-work/" is still Finnish.
    const QString ownName = QDir(folder).dirName();
    const QString kind = kindOfFolderName(ownName);
    const QString own = core::resolveFileCase(folder + u"Menu1.txt"_s);
    // The English kinds ship no menu file: their menus are built in. A folder
    // named for the English program takes them over a menu file of its own,
    // as does a folder whose name names no kind but has the program's name
    // in it.
    const auto builtIn = [&](const QString& code, const QString& word) {
        const bool named = ownName.contains(word, Qt::CaseInsensitive);
        return (kind == code && (named || !core::TiedostoOlemassa(own))) ||
               (kind.isEmpty() && named);
    };
    if (!commandLine_.menuFile.isEmpty()) {
        ValikkoTiedosto = resolvedMenuFile(commandLine_.menuFile);
    } else if (builtIn(u"INVOI"_s, u"invoicing"_s)) {
        builtInMenu_ = commandLine_.vorlund ? 2 : 0;
    } else if (builtIn(u"BOOKK"_s, u"bookkeeping"_s)) {
        builtInMenu_ = 1;
    } else {
        // The user's own menu in the working folder, else the one shipped for
        // the program kind the folder is named after.
        const QString shipped = core::shippedDataFolder() + u"menus/"_s + kind + u"/Menu1.txt"_s;
        if (core::TiedostoOlemassa(own) || kind.isEmpty() || !QFileInfo(shipped).isFile())
            ValikkoTiedosto = own;
        else
            ValikkoTiedosto = shipped;
    }

    if (builtInMenu_ >= 0) {
        // The built-in menus are English: their messages are too.
        core::setEdition(u"UK"_s);
        text = core::txtMainMenu(builtInMenu_);
        menuSource_ = core::txtMainMenuFileName(builtInMenu_);
        if (text.isEmpty())
            throw Error(ErrMenuText, u"The built-in main menu cannot be read: "_s + menuSource_);
    } else {
        if (!core::TiedostoOlemassa(ValikkoTiedosto))
            throw Error(ErrMenuText, (english() ? u"Main menu file not found: "_s
                                                : u"Päävalikon tiedostoa ei löydy: "_s) +
                                         ValikkoTiedosto);
        text = core::readTextFile(ValikkoTiedosto);
        menuSource_ = ValikkoTiedosto;
    }

    menu_ = parseMenuText(text, menuSource_);
    ValikkoTeksti = text;
    core::OhjelmaKoodi = firstFiveLetters(menu_.heading);
    core::setEdition(editionOf(core::OhjelmaKoodi));
    // Questions and Qt's own dialogs answer in the edition's language.
    runtime::installQtTranslations(core::KieliKoodi);
    window_->setWindowTitle(menu_.heading);
    window_->setHeading(menu_.heading);
    platform::ui::setApplicationTitle(menu_.heading);
}

void Startup::bringRunningInstanceForward() {
    if (!activateRunningInstance(core::OhjelmaKoodi, core::TyoKansio)) return;
    // The start hands over to the program already running in this working
    // folder, whose window comes to the front, and says so.
    if (english())
        platform::ui::MsgBox(
            u"The program is already running in this working folder: "_s + core::TyoKansio +
                u"\n\nThe running program was brought to the front."_s,
            style::Information);
    else
        platform::ui::MsgBox(u"Ohjelma on jo käynnissä tässä työkansiossa: "_s + core::TyoKansio +
                                 u"\n\nKäynnissä oleva ohjelma tuotiin esiin."_s,
                             style::Information);
    endProgram();
}

void Startup::removeLeftovers() {
    // Copies left by compactions that were interrupted (the program killed,
    // the computer gone down) would otherwise stay beside the databases for
    // good, and so would the temporary files of settings, window positions
    // and other files whose write was cut short; those a running compaction
    // or a live write holds stay. Every kind of database has them, the
    // server kind's settings and window positions too.
    platform::db::removeCompactLeftovers(core::TyoKansio);
    platform::removeStaleSaveFiles(core::TyoKansio);
    platform::removeStaleSaveFiles(QFileInfo(core::registryStoreFile()).absolutePath());
}

void Startup::readApplicationSettings() {
    const QString section = settingsSectionOf(core::OhjelmaKoodi, menu_.heading);
    runtime::setTag(window_, section);
    // The relay and the other services of every kind, as the user set them.
    runtime::loadServiceSettings();
    if (!english()) return;
    static const QStringList languages = {u"ENG"_s, u"DEU"_s, u"FIN"_s, u"FRA"_s,
                                          u"ITA"_s, u"SPA"_s, u"SVE"_s};
    const QString language = GetSetting(section, u"Language"_s, u"ENG"_s).left(3).toUpper();
    core::KayttoKieli = languages.contains(language) ? language : u"ENG"_s;
    // A damaged installation is told now, not by texts that stay untranslated.
    core::loadBuiltInTables(core::shippedDataFolder());
    core::loadBuiltInTexts(core::shippedDataFolder());
}

void Startup::chooseDatabaseKind() {
    const QString server = GetSetting(window_->tag(), u"Database Server"_s);
    const int kind = server.contains(u"(ODBC)"_s, Qt::CaseInsensitive)  ? 1
                     : server.contains(u"(PHP)"_s, Qt::CaseInsensitive) ? 2
                                                                        : 0;
    core::TietokantaTyyppi = kind;
    if (kind == 0) return;
    core::TietokantaPolku.clear();
    if (kind == 1) {
        core::SkeemaNimi = GetSetting(window_->tag(), u"Schema"_s);
        core::SkeemaErotin = core::SkeemaNimi.isEmpty() ? QString() : u"."_s;
    } else {
        core::SkeemaNimi.clear();
        core::SkeemaErotin.clear();
    }
    bool accepted = false;
    if (shellHooks().serverLogin) {
        accepted = shellHooks().serverLogin(kind);
    } else {
        runtime::frmODBCLogin dialog(window_);
        if (kind == 1) {
            dialog.LoginDatabase();
        } else {
            dialog.PHPLoginDatabase();
            dialog.exec();
        }
        accepted = dialog.bAccepted;
    }
    // The login's local-database button may have changed the kind to 0.
    if (!accepted) endProgram();
}

QString Startup::completedDatabaseFile(const QString& name) const {
    if (name.isEmpty()) return {};
    if (!name.contains(u'/')) return core::TyoPolku(name);
    return absoluteFrom(startFolder_, name);
}

void Startup::openCompanyDatabase() {
    if (core::TietokantaTyyppi != 0) {
        updateStatusText();
        return;
    }
    QString chosen;
    const QString given = completedDatabaseFile(commandLine_.databaseFile);
    if (!given.isEmpty()) {
        if (core::TiedostoOlemassa(given))
            chosen = given;
        else if (english())
            platform::ui::MsgBox(core::TranslText(u"Database not found."_s) + u' ' + given,
                                 style::Exclamation);
        else
            platform::ui::MsgBox(u"Tietokantaa ei löydy: "_s + given, style::Exclamation);
    }
    if (chosen.isEmpty()) {
        // The setting is per user, not per working folder: a database
        // remembered from another working folder belongs to that folder's
        // companies, so here the folder's own first company opens instead.
        const QString saved = completedDatabaseFile(
            GetSetting(window_->tag(), databaseSettingKey(core::OhjelmaKoodi)));
        if (!saved.isEmpty() && inWorkingFolder(saved) && core::TiedostoOlemassa(saved))
            chosen = saved;
    }
    if (chosen.isEmpty()) chosen = fallBackDatabase(core::TyoKansio);
    // A company chosen from another folder: what interrupted compactions
    // left beside it goes too (the working folder's went at the start).
    if (!chosen.isEmpty() && core::KansioPolusta(chosen) != core::TyoKansio)
        platform::db::removeCompactLeftovers(core::KansioPolusta(chosen));
    core::TietokantaPolku = chosen;
    if (!chosen.isEmpty()) {
        platform::db::Database handle;
        if (core::AvaaTietokanta(handle)) {
            // A payment run cut short between its bookings and its file's
            // rename gets its file now; a file whose bookings never
            // committed goes.
            try {
                core::settleBookedFiles(handle, {core::TyoKansio});
            } catch (const platform::Error&) {
                // a database that cannot be read says so when it is used
            }
            handle.close();
        }
    }
    updateStatusText();
}

void Startup::buildMenuBar() {
    window_->setFixedMenuTexts();
    window_->companyMenu = RakennaValikko(window_->menuBar(), menu_, menuClicked);
    if (english()) runtime::TranslMenus(window_);
}

void Startup::checkDatabaseStructure() {
    if (core::TietokantaTyyppi == 0 && core::TietokantaPolku.isEmpty()) return;
    const QString before = core::TietokantaPolku;
    if (shellHooks().structureCheck)
        shellHooks().structureCheck();
    else
        core::TarkistaTietokantaversio();
    // A database the check refused is no longer the current one.
    if (core::TietokantaPolku != before) updateStatusText();
}

void Startup::restorePlacement() { core::LueIkkunanSijainti(u"MDIForm1"_s, window_); }

void Startup::checkRegionalSettings() {
    if (english()) return;
    const QLocale locale = core::userLocale();
    if (regionalSettingsFit(locale)) return;
    platform::ui::MsgBox(
        u"Tietokoneen alueasetukset eivät sovi ohjelmalle: päivämäärän 31.12.2003 pitää "
        "kelvata päivämääräksi ja luku 125,25 pitää kirjoittaa desimaalipilkulla."_s +
            u"\n\n"_s + u"Nykyiset asetukset: päivämäärä "_s +
            locale.toString(QDate(2003, 12, 31), QLocale::ShortFormat) + u", luku "_s +
            locale.toString(125.25, 'f', 2) + u"\n\n"_s +
            u"Valitse alueasetukseksi suomi (esimerkiksi LANG=fi_FI.UTF-8)."_s,
        style::Exclamation);
}

void Startup::logIn() {
    if (!localLoginExists()) return;
    if (!runLocalLogin(window_)) endProgram();
}

void Startup::fillCompanyMenu() {
    if (core::TietokantaTyyppi != 0) return;
    QStringList files = companyDatabases(core::TyoKansio);
    if (rightsApply()) {
        files = databasesOpenToUser(files, WindowsKayttaja);
        // The database opened before the rights were known may be one the
        // user has no right to; the user's own first company takes its place.
        const QString current = core::TiedostonimiPolusta(core::TietokantaPolku);
        bool allowed = false;
        for (const QString& file : files)
            allowed = allowed || file.compare(current, Qt::CaseInsensitive) == 0;
        if (!allowed) {
            core::TietokantaPolku = files.isEmpty() ? QString() : core::TyoPolku(files.first());
            updateStatusText();
        }
        if (files.isEmpty())
            platform::ui::MsgBox(
                english() ? core::TranslText(u"Company data not found."_s)
                          : u"Yhtiötietoja ei löydy tai käyttäjälle ei ole määritelty oikeuksia "
                            "yhtiöihin."_s,
                style::Exclamation);
    }
    window_->setCompanyFiles(files);
    ValikkoRiveja = int(files.size());
    shell::fillCompanyMenu(window_->companyMenu, companyMenuCaptions(files), menuClicked);
    if (english() && window_->companyMenu) runtime::TranslMenus(window_);
}

void Startup::showMainWindow() {
    window_->show();
    window_->instanceServer()->listen(core::OhjelmaKoodi, core::TyoKansio);
    // The developers' switch file names the translation tools to open in its
    // sections "[Translate]" and "[Translate2]".
    QString options;
    if (QFile file(core::TyoPolku(u"DebugOptions.txt"_s)); DebugTila && file.open(QIODevice::ReadOnly))
        options = QString::fromUtf8(file.readAll());
    if (options.contains(u"[Translate]"_s) && shellHooks().translatorWindow)
        shellHooks().translatorWindow();
    if ((commandLine_.selectLanguage || options.contains(u"[Translate2]"_s)) &&
        shellHooks().translationEditor)
        shellHooks().translationEditor();
}

void Startup::loadPayrollCodeTables() {
    if (core::OhjelmaKoodi == u"PALKA" && shellHooks().payrollCodeTables)
        shellHooks().payrollCodeTables();
}

void Startup::updateStatusText() {
    if (core::TietokantaTyyppi == 0 && core::TietokantaPolku.isEmpty()) {
        core::NykyinenYhtio.clear();
        window_->setStatusText(english() ? core::TranslText(u"Database not found."_s)
                                         : u"Tietokantaa ei löydy."_s);
        return;
    }
    core::PaivitaTilarivi(window_);
    // A database without its company row (a new starter database) has no
    // name to show; the panel names the file alone.
    const bool unnamed = core::NykyinenYhtio == u"ERROR";
    if (unnamed) core::NykyinenYhtio.clear();
    if (!unnamed && (core::OhjelmaKoodi == u"KIRJA" || core::OhjelmaKoodi == u"BOOKK")) return;
    window_->setStatusText(core::NykyinenYhtio + u" ["_s +
                           (core::TietokantaTyyppi == 0 ? core::TietokantaPolku : core::OdbcDsn) +
                           u"] "_s);
}

}  // namespace kx::shell
