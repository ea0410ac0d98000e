#include "admin/webtransfer/sql_export.h"

#include "admin/server/sql_script.h"
#include "admin/webtransfer/payroll_sql.h"
#include "core/context.h"
#include "core/files.h"
#include "platform/atomic_file.h"
#include "platform/ui/prompt.h"
#include "platform/windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::webtransfer {

namespace style = platform::ui::style;
using platform::ui::MsgBox;

namespace {

// The payroll script rewritten whole with the web payroll program's
// additions, in the script's own code page. False (told) when the file could
// not be read or written; a script without the payroll company table is
// told and left as it was.
bool addPayrollAdditions(const QString& scriptPath, const QString& companyInsert) {
    QFile f(scriptPath);
    if (!f.open(QIODevice::ReadOnly)) {
        MsgBox(u"Skriptitiedoston "_s + scriptPath + u" luku epäonnistui."_s, style::Critical);
        return false;
    }
    const QString script = platform::decodeWindows1252(f.readAll());
    f.close();
    const std::optional<QString> completed = withPayrollAdditions(script, companyInsert);
    if (!completed) {
        MsgBox(u"Skriptissä ei ole palkanlaskennan yhtiötaulua (palkat_yhtio). "
               "Palkanlaskennan lisäyksiä ei tehty."_s,
               style::Information, u"Tietokannan siirto"_s);
        return true;
    }
    try {
        platform::writeFileAtomically(scriptPath, platform::encodeWindows1252(*completed));
        return true;
    } catch (const std::exception&) {
        MsgBox(u"Skriptitiedoston "_s + scriptPath + u" kirjoitus epäonnistui."_s, style::Critical);
        return false;
    }
}

}  // namespace

bool TallennaSqlSkripti(const QString& databasePath, const QString& workFolder,
                        bool payrollAdditions) {
    if (MsgBox(u"Luodaan tietokannan SQL Create ja Insert -lauseet tietokannasta "_s + databasePath,
               style::OkCancel) != platform::ui::answer::Ok)
        return false;
    QString path = databasePath;
    QString companyInsert;
    if (!server::MuodostaSqlSkripti(path, companyInsert)) {
        MsgBox(u"Tietokannan muunnos SQL-lauseiksi epäonnistui."_s);
        return false;
    }
    const QString script = server::sqlScriptPath(databasePath);
    if (payrollAdditions && core::OhjelmaKoodi == u"PALKA" &&
        !addPayrollAdditions(script, companyInsert))
        return false;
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
