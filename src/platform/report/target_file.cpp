#include "platform/report/target_file.h"

#include "platform/error.h"
#include "platform/report/report_errors.h"

#include <QDir>
#include <QFileInfo>

namespace kx::platform::report {

std::unique_ptr<QSaveFile> openTarget(const QString& file) {
    const QFileInfo info(file);
    if (!info.absoluteDir().exists())
        throw Error(errc::PathNotFound,
                    say("Kansiota ei löydy: %1", "Path not found: %1").arg(file));
    auto out = std::make_unique<QSaveFile>(file);
    if (!out->open(QIODevice::WriteOnly))
        throw Error(errc::PermissionDenied,
                    say("Tiedostoon ei voi kirjoittaa: %1", "Permission denied: %1").arg(file));
    return out;
}

void commitTarget(QSaveFile& out, const QString& file) {
    if (out.error() == QFileDevice::NoError && out.commit()) return;
    const bool full = out.error() == QFileDevice::ResourceError;
    const QString reason = out.errorString();
    out.cancelWriting();
    throw Error(full ? errc::DiskFull : errc::PermissionDenied,
                say("Tiedostoa ei voi tallentaa: %1 (%2)", "The file cannot be written: %1 (%2)")
                    .arg(file, reason));
}

}  // namespace kx::platform::report
