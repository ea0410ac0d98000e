#include "admin/update/program_update.h"

#include "admin/update/install_switch.h"
#include "admin/update/package_signature.h"
#include "admin/update/shell_and_wait.h"
#include "admin/update/update_rules.h"
#include "admin/update/update_settings.h"
#include "core/context.h"
#include "core/files.h"
#include "core/version.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "platform/zip/zip.h"
#include "runtime/http_client.h"
#include "shell/app_settings.h"
#include "shell/shell_context.h"
#include "shell/shutdown.h"
#include "runtime/service_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::update {

namespace {

namespace style = platform::ui::style;

const QString kFailedDownload = u"Päivityksen lataus epäonnistui!"_s;
const QString kFailedRun = u"Virhekoodi 1: Asennus epäonnistui!"_s;
const QString kNoNewExecutable = u"Virhekoodi 3: Päivityksen asennus epäonnistui!"_s;
const QString kInstallError = u"Virhekoodi 4: Päivityksen asennuksessa tapahtui virhe!"_s;

QString withSlash(QString folder) {
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

// A build tree: the executable's folder, or the one above it, holds the
// build's CMakeCache.txt. An install there would overwrite a developer's
// build with a downloaded one.
bool runsFromBuildTree(const QString& executableFolder) {
    const QString folder = withSlash(executableFolder);
    return QFileInfo::exists(folder + u"CMakeCache.txt"_s) ||
           QFileInfo::exists(withSlash(core::Ylakansio(folder)) + u"CMakeCache.txt"_s);
}

void removeTree(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else if (info.exists() || info.isSymLink())
        QFile::remove(path);
}

const QString kKeptPrevious = u"Asennus tarkistettu. Entinen versio säilytettiin!"_s;

// An older version goes over the running one only when the user, asked in
// words that name both versions, says so; No is the default.
bool olderVersionAccepted(const QString& staged, const QString& running) {
    return platform::ui::MsgBox(
               u"Asennettava versio "_s + staged + u" on vanhempi kuin käytössä oleva versio "_s +
                   running + u".\n\nAsennetaanko vanhempi versio "_s + staged +
                   u" käytössä olevan version "_s + running + u" tilalle?"_s,
               style::YesNo | style::Question | style::DefaultButton2) == platform::ui::answer::Yes;
}

}  // namespace

UpdateEnvironment runningProgramEnvironment() {
    UpdateEnvironment env;
    env.executableFolder = withSlash(QCoreApplication::applicationDirPath());
    env.executableName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (env.executableName.isEmpty())
        env.executableName = QString::fromLatin1(shell::kExecutableName);
    env.ohjelmaKoodi = core::OhjelmaKoodi;
    env.runningVersion = core::programVersion();
    return env;
}

QString downloadedPackagePath(const UpdateEnvironment& env) {
    return env.executableFolder + u"update_"_s + env.executableName + u".zip"_s;
}

QString downloadedSignaturePath(const UpdateEnvironment& env) {
    return downloadedPackagePath(env) + u".sig"_s;
}

QString stagingFolder(const UpdateEnvironment& env) {
    return env.executableFolder + env.executableName + u"_2/"_s;
}

ProgramUpdate::ProgramUpdate(UpdateEnvironment env) : env_(std::move(env)) {}

QString ProgramUpdate::section() const { return shell::updateSettingsSection(env_.ohjelmaKoodi); }

int ProgramUpdate::checkedDay() const {
    return shell::readUpdateDayNumber(shell::GetSetting(section(), u"update_checked_date"_s));
}
int ProgramUpdate::loadedDay() const {
    return shell::readUpdateDayNumber(shell::GetSetting(section(), u"update_loaded_date"_s));
}
int ProgramUpdate::installedDay() const {
    return shell::readUpdateDayNumber(shell::GetSetting(section(), u"update_installed_date"_s));
}

void ProgramUpdate::storeDay(const char* key) {
    try {
        shell::SaveSetting(section(), QString::fromLatin1(key),
                           QString::number(shell::updateDayNumber(env_.now().date())));
    } catch (const platform::Error&) {
        // The day is shown all the same; the next check stores it again.
    }
}

void ProgramUpdate::setMessage(const QString& text) {
    message_ = text;
    if (changed) changed();
}

void ProgramUpdate::check() {
    setMessage(u"Päivityksen tarkistus..."_s);
    const UpdateSettings settings = updateSettings();
    const QString host = settings.host.trimmed();
    if (host.isEmpty()) {
        offered_.clear();
        setMessage(u"Päivityksen tarkistus ei onnistunut: päivityspalvelinta ei ole asetettu. "
                   "Merkitse se kohtaan "_s +
                   runtime::serviceSettingPlace(u"Paivitys"_s, u"Palvelin"_s) + u"."_s);
        return;
    }
    int status = 0;
    QString reply = runtime::GetFromServer(updateHostAddress(settings), u"versio_nro.php"_s, &status);
    if (status == 0) {
        offered_.clear();
        QString why = runtime::lastConnectionFailure().trimmed();
        if (why.isEmpty()) why = u"palvelin ei vastannut"_s;
        setMessage(u"Päivityksen tarkistus ei onnistunut: yhteyttä päivityspalvelimeen "_s + host +
                   u" ei saatu ("_s + why + u")."_s);
        return;
    }
    if (status != 200) {
        // An error page is no answer of the host.
        offered_.clear();
        setMessage(u"Päivityksen tarkistus ei onnistunut: päivityspalvelin "_s + host +
                   u" vastasi virheellä "_s + QString::number(status) + u"."_s);
        return;
    }
    offered_ = availableVersion(reply);
    if (reply.isEmpty()) {
        setMessage(u"Päivityksen tarkistus! Tietoa uudesta päivityksestä ei löytynyt."_s);
        return;
    }
    answer_ = reply;
    if (newerVersionOffered(env_.runningVersion, offered_)) {
        token_ = QString::fromLatin1(kTokenNewVersion);
        message_ = u"Päivitys tarkistettu! Voit asentaa uuden version."_s;
    } else {
        token_ = QString::fromLatin1(kTokenUpToDate);
        message_ = u"Päivitys tarkistettu! Ohjelma on ajan tasalla."_s;
    }
    storeDay("update_checked_date");
    if (changed) changed();
}

bool ProgramUpdate::downloadFiles() {
    const UpdateSettings settings = updateSettings();
    if (!transport_.OpenHTTP(settings.host, settings.port, QString(), QString())) return false;
    setMessage(u"Päivitystä ladataan..."_s);
    const QString package = downloadedPackagePath(env_);
    const QString signature = downloadedSignaturePath(env_);
    const QString newPackage = package + u".new"_s;
    const QString newSignature = signature + u".new"_s;
    const QString onHost = packagePathOnHost(settings, offered_);
    const auto step = [this] {
        const bool serve = progressStep(progressValue_, progressMaximum_);
        if (changed) changed();
        if (serve && serveEvents) serveEvents();
    };
    // Both files arrive beside the old ones, which they replace only when
    // both are complete: a failed download leaves the last good pair.
    const bool ok =
        transport_.SendRequest(onHost, u"GET"_s, QString(), true, newPackage, step).ok &&
        transport_.SendRequest(onHost + u".sig"_s, u"GET"_s, QString(), true, newSignature, {}).ok;
    transport_.close();
    if (ok) {
        QFile::remove(package);
        QFile::remove(signature);
        if (QFile::rename(newPackage, package) && QFile::rename(newSignature, signature))
            return true;
    }
    QFile::remove(newPackage);
    QFile::remove(newSignature);
    return false;
}

void ProgramUpdate::download() {
    if (!token_.startsWith(u"UPDATE CHECKED"_s)) {
        check();
        if (!token_.startsWith(u"UPDATE CHECKED"_s)) {
            platform::ui::MsgBox(message_, style::Information);
            return;
        }
    }
    progressMaximum_ = downloadProgressMaximum();
    progressValue_ = kDownloadProgressStart;
    progressVisible_ = true;
    if (changed) changed();
    if (!downloadFiles()) {
        setMessage(kFailedDownload);
        return;
    }
    progressValue_ = progressMaximum_;
    downloadedVersion_ = offered_;
    token_ = QString::fromLatin1(kTokenDownloaded);
    message_ = u"Päivitys ladattu!"_s;
    storeDay("update_loaded_date");
    if (changed) changed();
}

void ProgramUpdate::finishInstall(const QString& text) {
    setMessage(text);
    platform::ui::MsgBox(text, style::Information);
}

void ProgramUpdate::install() {
    if (runsFromBuildTree(env_.executableFolder)) {
        platform::ui::MsgBox(
            u"Ohjelmaa ajetaan kehitysympäristön käännöskansiosta. Päivitystä ei "
            "voi asentaa siihen."_s,
            style::Critical);
        return;
    }
    if (token_ != QString::fromLatin1(kTokenDownloaded)) {
        download();
        if (token_ != QString::fromLatin1(kTokenDownloaded)) {
            finishInstall(kFailedDownload);
            return;
        }
    }
    try {
        if (!installSteps()) return;
    } catch (const std::exception&) {
        finishInstall(kInstallError);
        return;
    }
    finishInstall(u"Päivitys asennettu!"_s);
    storeDay("update_installed_date");
    if (changed) changed();
}

bool ProgramUpdate::installSteps() {
    setMessage(u"Asennus. Vaihe 1/2..."_s);
    const QString package = downloadedPackagePath(env_);
    // Nothing downloaded is unpacked or run unless it is signed by the
    // deployment's key; without a key nothing is installed.
    if (!packageSignatureProblem(package, downloadedSignaturePath(env_),
                                 updateSettings().publicKeyFile)
             .isEmpty()) {
        finishInstall(kFailedRun);
        return false;
    }
    // What an install stopped half-way left is finished first: rolled back,
    // or completed when its new executable already stood.
    finishInterruptedInstall(env_.executableFolder, env_.executableName);
    const QString staging = stagingFolder(env_);
    removeTree(staging);
    platform::zip::ExtractOptions options;
    options.overwriteExisting = true;
    // Every entry is checked before anything is written: no absolute name,
    // no ".." step, no link (unsafeEntryReason).
    if (!platform::zip::extractArchive(package, staging, options).ok()) {
        removeTree(staging);
        finishInstall(kFailedRun);
        return false;
    }
    setMessage(u"Asennus. Vaihe 2/2..."_s);
    const QString staged = staging + env_.executableName;
    if (!core::TiedostoOlemassa(staged)) {
        removeTree(staging);
        finishInstall(kNoNewExecutable);
        return false;
    }
    QFile::setPermissions(staged, QFile::permissions(staged) | QFile::ExeOwner | QFile::ExeUser |
                                      QFile::ExeGroup | QFile::ExeOther);
    QString printed;
    if (!ShellandWait(staged, {u"--version"_s}, env_.installTimeoutSeconds, &printed)) {
        removeTree(staging);
        finishInstall(kFailedRun);
        return false;
    }
    if (printed.trimmed() != downloadedVersion_) {
        removeTree(staging);
        finishInstall(kNoNewExecutable);
        return false;
    }
    const QString running = env_.executableFolder + env_.executableName;
    if (!QFileInfo(running).exists()) throw platform::Error(platform::errc::FileNotFound, running);
    // The version numbers decide, not the files' dates.
    if (compareVersions(printed.trimmed(), env_.runningVersion) < 0 &&
        !olderVersionAccepted(printed.trimmed(), env_.runningVersion)) {
        removeTree(staging);
        finishInstall(kKeptPrevious);
        return false;
    }
    InstallSwitch s;
    s.folder = env_.executableFolder;
    s.executableName = env_.executableName;
    s.stagingFolder = staging;
    s.keptName = previousExecutableName(env_.executableName, env_.now());
    s.stamp = env_.now().toString(u"yyyyMMddHHmmss"_s);
    s.beforeChange = env_.beforeInstallChange;
    try {
        switchInstallation(s);
    } catch (...) {
        // Rolled back: the staged tree goes. Were the roll-back stopped, the
        // journal stays and the staged tree with it, for the next start.
        if (!QFileInfo::exists(installJournalPath(s.folder, s.executableName)))
            removeTree(staging);
        throw;
    }
    return true;
}

}  // namespace kx::admin::update
