#include "runtime/cgzip_code_module.h"

#include "core/files.h"
#include "core/ini_settings.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "platform/zip/zip.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <QVariant>

#include <cmath>
#include <limits>

namespace kx::runtime {

namespace zip = kx::platform::zip;
namespace ui = kx::platform::ui;

namespace {

QString g_message;       // returned by GetLastMessage
QString g_unzipMessage;  // what the last extraction reported

// Keeps the windows painted while the library works; a short slice each
// time. The user's input waits, as while an HTTP request is out: a second
// command must not start on half-written files.
void keepResponsive() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 100);
}

// The setting that bounds what one extraction may write; the default when
// it is missing, not a number, or not above 0.
qint64 maxExtractedBytes() {
    QVariant value;
    core::ReadSetting(QStringLiteral("HKCU"), QString::fromLatin1(kZipSettingsSection),
                      QString::fromLatin1(kMaxExtractedBytesKey), QStringLiteral("S"), QString(),
                      value);
    bool ok = false;
    const qint64 bytes = value.toString().trimmed().toLongLong(&ok);
    return ok && bytes > 0 ? bytes : zip::kDefaultMaxExtractedBytes;
}

}  // namespace

int ZipArchive(const QStringList& fileNames, const QString& zipFileName, bool junkFolderNames,
               bool recurseFolders, bool updateZip, bool freshenZip, const QString& rootFolder) {
    g_message.clear();
    zip::MakeOptions options;
    // The root folder is handed over as given: on a file system that tells
    // letter cases apart an upper-cased folder would be another folder.
    options.rootFolder = rootFolder;
    options.storeFolderNames = !junkFolderNames;
    options.recurseFolders = recurseFolders;
    options.update = updateZip;
    options.freshen = freshenZip;
    options.progress = keepResponsive;
    QString archive = zipFileName;
    if (!archive.isEmpty() && !QDir::isAbsolutePath(archive) && !rootFolder.isEmpty())
        archive = QDir(rootFolder).filePath(archive);
    const zip::Outcome outcome = zip::makeArchive(archive, fileNames, options);
    g_message = outcome.message;
    return outcome.code;
}

int UnzipArchive(const QString& zipFileName, const QString& targetFolder, const UnzipFlags& flags) {
    g_message.clear();
    g_unzipMessage.clear();

    zip::ExtractOptions options;
    options.keepFolders = flags.HonorDirectories;
    options.overwriteExisting = flags.OverWriteFiles;
    if (flags.PromptOverwrite) {
        options.askOverwrite = [](const QString& path) {
            const int answer = ui::MsgBox(QStringLiteral("Overwrite ") + path + QStringLiteral("?"),
                                          ui::style::YesNoCancel + ui::style::Exclamation,
                                          QStringLiteral("VBUnZip32 - File Already Exists!"));
            if (answer == ui::answer::Yes) return zip::OverwriteAnswer::Overwrite;
            if (answer == ui::answer::No) return zip::OverwriteAnswer::Skip;
            return zip::OverwriteAnswer::OverwriteNone;
        };
    }
    options.onlyNewer = flags.ExtractNewer;
    options.onlyExistingNewer = flags.ExtractOnlyNewer;
    options.testOnly = flags.TestZip || flags.WriteToStdOut;
    options.listOnly = flags.ExtractList;
    options.spacesToUnderscores = flags.SpaceToUnderScore;
    options.convertLineEnds = flags.ConvertCRtoCRLF;
    options.showComment = flags.DisplayComment;
    options.verbose = flags.Verbose || flags.MessageLevel == 0;
    options.askPassword = []() -> std::optional<QByteArray> {
        const std::optional<QString> typed =
            ui::InputBox(QStringLiteral("Please Enter The Password!"));
        if (!typed || typed->isEmpty()) return std::nullopt;
        // The archive's password is the typed text in the single-byte code page.
        return kx::core::encodeWindows1252(*typed);
    };
    options.progress = keepResponsive;
    options.maxTotalBytes = maxExtractedBytes();
    if (flags.WriteToStdOut) {
        options.contents = [](const QString&, const QByteArray& bytes) {
            if (!g_unzipMessage.isEmpty() && !g_unzipMessage.endsWith(u'\n'))
                g_unzipMessage += u'\n';
            g_unzipMessage += kx::core::decodeTextBytes(bytes);
        };
    }

    const zip::Outcome outcome = zip::extractArchive(zipFileName, targetFolder, options);
    if (!outcome.message.isEmpty()) {
        if (!g_unzipMessage.isEmpty()) g_unzipMessage += u'\n';
        g_unzipMessage += outcome.message;
    }
    g_message = g_unzipMessage;
    return outcome.code;
}

QString GetLastMessage() { return g_message; }
void SetLastMessage(const QString& message) { g_message = message; }

void WaitSeconds(double seconds) {
    // Checked before the conversion to milliseconds, which is undefined for
    // NaN and for values beyond the range.
    if (std::isnan(seconds) || seconds * 1000.0 > double(std::numeric_limits<qint32>::max()))
        throw platform::Error(platform::errc::Overflow, platform::englishTexts()
                                                            ? QStringLiteral("Overflow")
                                                            : QStringLiteral("Ylivuoto"));
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (seconds > 0) QThread::msleep(static_cast<unsigned long>(seconds * 1000.0));
}

}  // namespace kx::runtime
