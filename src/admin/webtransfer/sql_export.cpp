#include "admin/webtransfer/sql_export.h"

#include "admin/server/sql_script.h"
#include "core/files.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::webtransfer {

namespace style = platform::ui::style;
using platform::ui::MsgBox;

bool TallennaSqlSkripti(const QString& databasePath, const QString& workFolder) {
    if (MsgBox(u"Luodaan tietokannan SQL Create ja Insert -lauseet tietokannasta "_s + databasePath,
               style::OkCancel) != platform::ui::answer::Ok)
        return false;
    QString path = databasePath;
    QString unused;
    if (!server::MuodostaSqlSkripti(path, unused)) {
        MsgBox(u"Tietokannan muunnos SQL-lauseiksi epäonnistui."_s);
        return false;
    }
    const QString script = server::sqlScriptPath(databasePath);
    const QString title = u"Tietokannan siirto"_s;
    MsgBox(u"Tietokannan "_s + databasePath + u" muunnos SQL-lauseiksi on tallennettu tiedostoon: "_s +
               script,
           style::Information, title);
    // The zip goes to the working folder, so the message names it there.
    const QString zip = QDir(workFolder).filePath(QFileInfo(script).fileName() + u".zip"_s);
    if (core::PakkaaTiedosto(script)) {
        MsgBox(u"Zip tiedosto "_s + zip + u" tallennettu!"_s, style::Information, title);
        return true;
    }
    MsgBox(u"Zip tiedoston luonti epäonnistui!"_s, style::Information);
    return false;
}

}  // namespace kx::admin::webtransfer
