#include "dispatch/logo_files.h"

#include "core/files.h"
#include "core/settings_texts.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

QStringList logoExtensions() { return {u"jpg"_s, u"png"_s, u"tiff"_s, u"bmp"_s}; }

QString logoStem(const QString& reportFile) {
    if (reportFile.trimmed().isEmpty()) return {};
    const QString path = core::TyoPolku(reportFile.trimmed());
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = path.left(slash + 1);
    QString name = core::YhtionTiedosto(path.mid(slash + 1));
    // The default company's forms use the plain report name.
    if (name.endsWith(u"4700.rpt"_s, Qt::CaseInsensitive))
        name = name.left(name.size() - 8) + name.right(4);
    const qsizetype dot = name.lastIndexOf(u'.');
    return folder + (dot >= 0 ? name.left(dot + 1) : name + u'.');
}

QString HaeLogotiedosto(const QString& reportFile) {
    const QString stem = logoStem(reportFile);
    if (stem.isEmpty()) return {};
    for (const QString& extension : logoExtensions()) {
        const QString found = core::resolveFileCase(stem + extension);
        if (QFileInfo(found).isFile()) return found;
    }
    return {};
}

}  // namespace kx::dispatch
