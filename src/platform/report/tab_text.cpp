// The tab-separated text of a document, as the file-transfer command writes it.

#include "platform/report/report.h"
#include "platform/report/report_errors.h"
#include "platform/windows1252.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kx::platform::report {

void writeTabText(const Document& document, const QString& file) {
    QByteArray bytes;
    for (const TabularRow& row : document.rows()) {
        QStringList cells;
        for (const TabularCell& c : row.cells) {
            QString t = c.text;
            // A TAB or line break inside a value would start a new cell or row.
            for (QChar& ch : t)
                if (ch == u'\t' || ch == u'\r' || ch == u'\n') ch = u' ';
            cells << t;
        }
        bytes += encodeWindows1252(cells.join(u'\t'));
        bytes += "\r\n";
    }
    const QFileInfo info(file);
    if (!info.absoluteDir().exists())
        throw Error(errc::PathNotFound,
                    say("Kansiota ei löydy: %1", "Path not found: %1").arg(file));
    // The text goes to a file beside the target that replaces it only when
    // complete, so a failed export leaves no half-written file.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw Error(errc::PermissionDenied,
                    say("Tiedostoon ei voi kirjoittaa: %1", "Permission denied: %1").arg(file));
    if (out.write(bytes) != bytes.size() || !out.commit())
        throw Error(
            out.error() == QFileDevice::ResourceError ? errc::DiskFull : errc::PermissionDenied,
            say("Tiedostoa ei voi tallentaa: %1 (%2)", "The file cannot be written: %1 (%2)")
                .arg(file, out.errorString()));
}

}  // namespace kx::platform::report
