#include "filings/windows/PIlmoitusKatre.h"

#include "core/files.h"
#include "core/php_converter.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace kx::filings {

int PIlmoitusKatre::MuunnaPhpKoodiksi() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    QString source = clipboard->text();
    platform::ui::MsgBox(u"Koodi muunnetaan PHP-kielelle. Muutettava koodi luetaan leiketaulusta."_s,
                         platform::ui::style::Information);
    if (source.isEmpty()) {
        // The procedure the web version's pay report was first converted from.
        const QString kept = core::TyoPolku(u"Sub_MuodostaPalkkailmoitus.txt"_s);
        if (!QFileInfo(kept).isFile()) throw platform::Error(platform::errc::FileNotFound, kept);
        source = core::readTextFile(kept);
    }
    clipboard->clear();
    clipboard->setText(core::phpVersionOf(source));
    return 0;
}

}  // namespace kx::filings
