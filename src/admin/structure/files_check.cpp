#include "admin/structure/files_check.h"

#include "core/error_handler.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin {

namespace style = platform::ui::style;
namespace answer = platform::ui::answer;

QStringList writeProtectedFiles(const QString& folder) {
    QStringList out;
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& f : files) {
        if (f.isSymLink() || f.fileName().startsWith(u'.')) continue;
        if (!(f.permissions() & QFileDevice::WriteOwner)) out << f.fileName();
    }
    return out;
}

void TarkistaKirjoitussuojaus(const QString& folder) {
    if (!QFileInfo(folder).isDir()) {
        core::KasitteleVirhe(platform::errc::PathNotFound, u"Kansiota "_s + folder + u" ei löydy."_s);
        return;
    }
    QString changed;
    for (const QString& name : writeProtectedFiles(folder)) {
        if (platform::ui::MsgBox(u"Tiedostossa "_s + name +
                                     u" on kirjoitussuojaus. On mahdollista, että "
                                     "kirjoitussuojaus estää ohjelman toimintaa."_s +
                                     u"\r\n\r\n"_s + u"Poistetaanko kirjoitussuojaus?"_s,
                                 style::YesNo + style::Question) != answer::Yes)
            continue;
        const QString path = QDir(folder).filePath(name);
        for (;;) {
            if (QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner)) {
                changed += name + u"\r\n"_s;
                break;
            }
            const int pressed = core::KasitteleVirhe(
                platform::errc::PermissionDenied,
                u"Tiedoston "_s + name + u" kirjoitussuojausta ei voi poistaa."_s);
            if (pressed == answer::Retry) continue;
            if (pressed == answer::Ignore) break;
            return;
        }
    }
    if (changed.isEmpty())
        platform::ui::MsgBox(u"Tiedostojen kirjoitussuojauksen tarkistus suoritettu. Ei muutoksia"_s,
                             style::Information);
    else
        platform::ui::MsgBox(u"Tiedostojen kirjoitussuojaus muutettu. Tiedostot:"_s +
                                 u"\r\n\r\n"_s + changed,
                             style::Information);
}

}  // namespace kx::admin
