#include "core/files.h"

#include "core/context.h"
#include "core/error_handler.h"
#include "core/text.h"
#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/folder_access.h"
#include "platform/ui/prompt.h"
#include "platform/zip/zip.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace kx::core {

namespace ui = kx::platform::ui;
using kx::platform::Error;
namespace errc = kx::platform::errc;

QString withCrLf(const QString& text) {
    if (!text.contains(u'\n')) return text;
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out += u'\r';
        out += text[i];
    }
    return out;
}

// ---- reading and writing whole files ---------------------------------------

namespace {

bool english() { return kx::platform::englishTexts(); }

Error readError(const QString& path, const QFile& file) {
    if (!QFileInfo::exists(path))
        return Error(errc::FileNotFound, english() ? QStringLiteral("File not found: ") + path
                                                   : QStringLiteral("Tiedostoa ei löydy: ") + path);
    if (file.error() == QFileDevice::PermissionsError)
        return Error(errc::PermissionDenied,
                     english() ? QStringLiteral("Permission denied: ") + path
                               : QStringLiteral("Tiedostoon ei ole käyttöoikeutta: ") + path);
    return Error(75, (english() ? QStringLiteral("Path/File access error: ")
                                : QStringLiteral("Tiedostoa ei voi lukea: ")) +
                         path + QStringLiteral(" (") + file.errorString() + u')');
}

QString withoutQuotes(const QString& path) {
    QString p = path;
    p.remove(u'"');
    return p;
}

}  // namespace

QString readTextFile(const QString& path, qsizetype maxChars) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw readError(path, file);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw readError(path, file);
    QString text = decodeTextBytes(bytes);
    if (maxChars >= 0 && text.size() > maxChars) text.truncate(maxChars);
    return withCrLf(text);
}

void writeTextFile(const QString& path, const QString& text) {
    kx::platform::writeFileAtomically(path, encodeTextBytes(withCrLf(text)));
}

// ---- files ------------------------------------------------------------------

bool TiedostoOlemassa(const QString& path) {
    const QString name = withoutQuotes(path);
    if (name.isEmpty()) return false;
    const QByteArray native = QFile::encodeName(name);
    struct stat st;
    if (::stat(native.constData(), &st) != 0) return errno == EACCES || errno == EPERM;
    if (!S_ISREG(st.st_mode)) return false;
    if (st.st_size > 0) return true;
    if (::unlink(native.constData()) != 0) return errno == EACCES || errno == EPERM;
    return false;
}

namespace {

QString readWhole(const QString& path, qsizetype limit) {
    QString text;
    if (!TiedostoOlemassa(path)) return text;
    const StepResult read = runStep([&] { text = readTextFile(withoutQuotes(path), limit); });
    if (read == StepResult::Abandoned) return {};
    return SiistiTeksti(text);
}

}  // namespace

QString LueTiedosto(const QString& path) {
    if (path.isEmpty()) return {};
    return readWhole(path, -1);
}

QString LueTiedostoRajattu(const QString& path) { return readWhole(path, WholeFileReadLimit); }

void KirjoitaTiedosto(const QString& path, QString& text) {
    // The whole text is kept: cutting it at a fixed length lost the end of
    // long files without a word.
    text = SiistiTeksti(text);
    if (text.isEmpty()) return;
    QString content = text;
    while (content.endsWith(u' ')) content.chop(1);
    content += QStringLiteral("\r\n");
    runStep([&] { writeTextFile(path, content); });
}

QString UusiTiedostonimi(const QString& fileName) {
    if (!TiedostoOlemassa(fileName)) return fileName;
    const QString stem = TiedostonimiIlmanPaatetta(fileName);
    const QString extension = TiedostonPaate(fileName);
    // In a folder that may not be searched every name counts as taken, and
    // the numbering would never end: that is the folder's refusal.
    const QByteArray folder = QFile::encodeName(QFileInfo(withoutQuotes(fileName)).absolutePath());
    if (::access(folder.constData(), X_OK) != 0)
        throw Error(errc::PermissionDenied,
                    (english() ? QStringLiteral("Permission denied: ")
                               : QStringLiteral("Tiedostoon ei ole käyttöoikeutta: ")) +
                        fileName);
    for (int n = 1;; ++n) {
        const QString candidate = stem + u'_' + QString::number(n) + u'.' + extension;
        if (!TiedostoOlemassa(candidate)) return candidate;
    }
}

namespace {

const QString kDailyTitle = QStringLiteral("Tiedoston muodostaminen");

// Step 1 of both daily-name routines: a complete file name.
QString completeDailyName(const QString& name, const QString& title) {
    if (TiedostoOlemassa(name)) {
        const int answer =
            ui::MsgBox(QStringLiteral("Tiedoston luonti.  Entinen tiedosto") + u'\n' +
                           QStringLiteral("poistetaan.  Tiedostonimi: ") + name,
                       ui::style::Exclamation + ui::style::OkCancel, title);
        if (answer == ui::answer::Cancel) return {};
        QFile::remove(withoutQuotes(name));
    }
    return name;
}

}  // namespace

QString PaivanTiedostonimi(const QString& name, const QDate& today) {
    if (name.contains(u'.')) return completeDailyName(name, kDailyTitle);
    const QString base = name + today.toString(QStringLiteral("yyMMdd")) + u'.';
    for (int n = 1; n <= 9; ++n) {
        const QString candidate = base + QString::number(n);
        if (!TiedostoOlemassa(candidate)) return candidate;
    }
    ui::MsgBox(QStringLiteral("Tiedoston luontivirhe.  Tarkista tiedostonimet.") + u'\n' +
                   QStringLiteral("Tarkista onko samalle päivälle jo muodostettu 9 tiedostoa") +
                   u'\n' + u'\n' + QStringLiteral(" Poista saman päivän muut tiedostot."),
               ui::style::Exclamation + ui::style::OkOnly, kDailyTitle);
    return {};
}

QString PaivanTiedostonimi99(const QString& name, const QDate& today) {
    if (name.contains(u'.')) return completeDailyName(name, QString());
    const QString base = name + today.toString(QStringLiteral("yyMMdd")) + u'.';
    for (int n = 1; n <= 99; ++n) {
        const QString candidate = base + QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
        if (!TiedostoOlemassa(candidate)) return candidate;
    }
    ui::MsgBox(QStringLiteral("Tiedoston luontivirhe.  Tarkista tiedostonimet.") + u'\n' +
                   QStringLiteral("Tarkista onko samalle päivälle jo 99 tiedostoa") + u'\n' +
                   QStringLiteral(" Poista saman päivän muut tiedostot."),
               ui::style::Exclamation + ui::style::OkOnly, QString());
    return {};
}

namespace {

// Day, month and year as the three dot-separated parts of text, each all digits.
bool readsAsDate(const QString& text) {
    const QStringList parts = text.split(u'.');
    if (parts.size() != 3) return false;
    int values[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        if (parts[i].isEmpty() || parts[i].size() > 4) return false;
        for (QChar c : parts[i])
            if (!c.isDigit()) return false;
        values[i] = parts[i].toInt(&ok);
        if (!ok) return false;
    }
    int year = values[2];
    if (parts[2].size() <= 2) year += year < 30 ? 2000 : 1900;
    return QDate(year, values[1], values[0]).isValid();
}

}  // namespace

QString LisaaPaivaysTiedostonimeen(const QString& fileName, const QString& stamp) {
    if (fileName.isEmpty()) return {};
    // The extension is looked for in the file-name part only, so a "." in a
    // folder name does not split the name; a name without an extension keeps
    // its stem.
    const int nameStart = fileName.lastIndexOf(u'/') + 1;
    const int dot = fileName.lastIndexOf(u'.');
    const bool hasExtension = dot >= nameStart;
    QString stem = hasExtension ? fileName.left(dot) : fileName;
    const QString extension = hasExtension ? fileName.mid(dot + 1) : QString();

    const QString stampCharacters = QStringLiteral("_0123456789");
    int keep = stem.size();
    while (keep > nameStart && stampCharacters.contains(stem[keep - 1])) --keep;
    if (keep > nameStart) stem.truncate(keep);

    const int k = stamp.size();
    if (stem.size() - nameStart > 8 && k > 0) {
        const QString tail = stem.right(k);
        const QString asDate = tail.mid(4) + u'.' + tail.mid(2, 2) + u'.' + tail.left(2);
        if (readsAsDate(asDate)) stem.chop(8);
    }
    return hasExtension ? stem + stamp + u'.' + extension : stem + stamp;
}

void giveAccessOf(const QString& path, const QString& like) {
    struct stat model {};
    mode_t mode;
    const QString folder = QFileInfo(path).absolutePath();
    const bool likeBeside = !like.isEmpty() && QFileInfo(like).absolutePath() == folder;
    // A file made from one outside the folder (the shipped reference
    // database, read-only for everyone) is made like the company files
    // beside it, which the folder's other users open and write.
    const std::optional<mode_t> beside =
        likeBeside ? std::nullopt : kx::platform::companyFilesAccess(folder, path);
    if (beside) {
        mode = *beside;
    } else if (!like.isEmpty() && ::stat(QFile::encodeName(like).constData(), &model) == 0) {
        mode = model.st_mode & 0666;
    } else {
        mode = kx::platform::defaultFileMode();
    }
    ::chmod(QFile::encodeName(path).constData(), mode | S_IRUSR | S_IWUSR);
}

bool PakkaaTiedosto(const QString& path) {
    try {
        kx::platform::zip::MakeOptions options;
        options.rootFolder = QStringLiteral("/");
        options.storeFolderNames = false;
        const kx::platform::zip::Outcome outcome =
            kx::platform::zip::makeArchive(path + QStringLiteral(".zip"), {path}, options);
        if (!outcome.ok()) {
            // The callers send the archive on; saying True here sent a file
            // that was never made.
            ui::MsgBox(QStringLiteral("Error in Zip module ") + outcome.message, ui::style::OkOnly);
            return false;
        }
        return true;
    } catch (const Error& e) {
        ui::MsgBox(
            QStringLiteral("Error in Zip module: ") + QString::number(e.number()) + u' ' + e.text(),
            ui::style::OkOnly);
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("Error in Zip module: ") +
                       QString::number(UnexpectedFailureNumber) + u' ' +
                       QString::fromUtf8(e.what()),
                   ui::style::OkOnly);
    }
    return false;
}

// ---- paths ----------------------------------------------------------------

QString TiedostonimiPolusta(const QString& path) {
    const QString cleaned = SiistiTeksti(path);
    return cleaned.mid(cleaned.lastIndexOf(u'/') + 1);
}

QString TiedostonimiIlmanPaatetta(const QString& fileName) {
    const QString cleaned = SiistiTeksti(fileName);
    const int dot = cleaned.lastIndexOf(u'.');
    if (dot <= 0) return cleaned;
    return cleaned.left(dot);
}

QString TiedostonPaate(const QString& fileName) {
    const int dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

QString KansioPolusta(const QString& path) {
    QString cleaned = SiistiTeksti(path);
    if (cleaned.endsWith(u'/')) cleaned.chop(1);
    const int slash = cleaned.lastIndexOf(u'/');
    return slash < 0 ? QString() : cleaned.left(slash + 1);
}

QString Ylakansio(const QString& path) {
    if (path.size() < 2) return path;
    // Paths on the remote-desktop client's drives stay as they are, as
    // network paths always did: the folder above a drive is not the user's.
    if (!EtaAsemaPolku.isEmpty() && path.startsWith(EtaAsemaPolku)) return path;
    QString rest = path;
    const bool trailing = rest.endsWith(u'/');
    if (trailing) rest.chop(1);
    const int slash = rest.lastIndexOf(u'/');
    if (slash < 0) return path;
    if (slash == 0) return QStringLiteral("/");
    rest.truncate(slash);
    return trailing ? rest + u'/' : rest;
}

QString SovellusPolku(const QString& fileName) {
    if (fileName.isEmpty() || fileName.contains(u'/')) return fileName;
    return SovellusKansio + fileName;
}

QString TyoPolku(const QString& fileName) {
    if (fileName.isEmpty() || fileName.contains(u'/')) return fileName;
    // Without a working folder a bare name stays a name in the current folder;
    // joining it to nothing would have put it in the root folder.
    if (TyoKansio.isEmpty()) return fileName;
    return TyoKansio.endsWith(u'/') ? TyoKansio + fileName : TyoKansio + u'/' + fileName;
}

QString resolveFileCase(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path)) return path;
    const QFileInfo info(path);
    const QDir folder = info.dir();
    if (!folder.exists()) return path;
    const QString wanted = info.fileName();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return folder.filePath(name);
    return path;
}

// ---- folders, documents, controls -----------------------------------------

namespace {

bool hasGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

int errorNumberOf(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return errc::PermissionDenied;
        case ENAMETOOLONG:
            return 64;  // bad file name
        case EIO:
            return 57;  // device I/O error
        default:
            return 75;  // path/file access error
    }
}

}  // namespace

short TarkistaPolku(const QString& path, int& errorNumber, bool showMessage) {
    if (path.trimmed().isEmpty()) return 0;
    QString p = path;
    if (p.startsWith(u'"')) p.remove(0, 1);
    if (p.endsWith(u'"')) p.chop(1);
    if (p.endsWith(u'/') && p.size() > 1) p.chop(1);

    if (hasGui()) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct stat st;
    const int result = ::stat(QFile::encodeName(p).constData(), &st);
    const int error = errno;
    if (hasGui()) QGuiApplication::restoreOverrideCursor();
    if (result == 0) return -1;
    if (error == ENOENT || error == ENOTDIR) return 0;

    errorNumber = errorNumberOf(error);
    if (showMessage) {
        ui::MsgBox(QStringLiteral("Kansio- tai tiedostonimi '") + p +
                       QStringLiteral("' on virheellinen, tiedostoa tai kansiota ei löydy tai "
                                      "tallennuskansioon ei saatu yhteyttä."),
                   ui::style::Exclamation);
    }
    return 999;
}

QString proposedOutputFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir().mkpath(documents) && QFileInfo(documents).isWritable())
        return QDir::cleanPath(documents);
    if (!TyoKansio.isEmpty()) return QDir::cleanPath(TyoKansio);
    return {};
}

void LuoKansio(const QString& folder) {
    if (folder.isEmpty()) return;
    int error = 0;
    if (TarkistaPolku(folder, error, true) != 0) return;
    const QStringList parts = folder.split(u'/');
    QString built;
    for (const QString& part : parts) {
        built += part;
        if (!built.isEmpty() && built != QStringLiteral("/")) {
            int ignored = 0;
            if (TarkistaPolku(built, ignored, false) != -1) QDir().mkdir(built);
        }
        built += u'/';
    }
}

bool PalaaOhjelmakansioon() {
    if (TyoKansio.isEmpty()) return true;
    if (QDir::currentPath() + u'/' == TyoKansio) return true;
    const StepResult result = runStep([] {
        if (!QDir::setCurrent(TyoKansio)) {
            throw Error(errc::PathNotFound,
                        english() ? QStringLiteral("Path not found: ") + TyoKansio
                                  : QStringLiteral("Kansiota ei löydy: ") + TyoKansio);
        }
    });
    return result != StepResult::Abandoned;
}

void KaynnistaTiedosto(const QString& pathOrAddress) {
    const QString target = SiistiTeksti(pathOrAddress);
    if (target.isEmpty()) return;
    const bool address = target.contains(QStringLiteral("://")) ||
                         target.startsWith(QStringLiteral("www."), Qt::CaseInsensitive) ||
                         target.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive);
    const QUrl url = address ? QUrl::fromUserInput(target)
                             : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    QDesktopServices::openUrl(url);  // the outcome is the desktop's to report
}

void AvaaTaiAktivoi(const QString& path, const QString& windowTitle) {
    // Only the program's own windows can be found by title: the desktop does
    // not let one program look up another's windows.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible()) continue;
            if (window->windowTitle().compare(windowTitle, Qt::CaseInsensitive) != 0) continue;
            if (window->isMinimized()) window->showNormal();
            window->raise();
            window->activateWindow();
            return;
        }
    }
    KaynnistaTiedosto(path);
}

bool KontrolliOlemassa(const QObject* control) { return control != nullptr; }

}  // namespace kx::core
