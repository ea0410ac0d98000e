// Finding a definition file and choosing the writer of an export.

#include "platform/report/report.h"

#include <QDir>
#include <QFileInfo>

namespace kx::platform::report {

ExportFormat exportFormatFor(int code, const QString& file) {
    if (code == 21) return ExportFormat::Spreadsheet;
    if (code == 6) return ExportFormat::TabText;
    const QString lower = file.toLower();
    if (lower.endsWith(QLatin1String(".htm")) || lower.endsWith(QLatin1String(".html")))
        return ExportFormat::Html;
    return ExportFormat::Pdf;
}

std::optional<QString> findDefinition(const QString& name, const QStringList& folders) {
    auto usable = [](const QFileInfo& f) { return f.isFile() && f.size() > 0; };
    if (name.isEmpty()) return std::nullopt;
    if (name.contains(u'/')) {
        const QFileInfo f(name);
        return usable(f) ? std::optional<QString>(f.filePath()) : std::nullopt;
    }
    for (const QString& folder : folders) {
        // Report files are named in capitals by some callers and in mixed
        // case by others: the folder's own spelling is found either way.
        const QDir dir(folder);
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files))
            if (f.fileName().compare(name, Qt::CaseInsensitive) == 0 && usable(f))
                return f.filePath();
    }
    return std::nullopt;
}

}  // namespace kx::platform::report
