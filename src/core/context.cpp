#include "core/context.h"

#include "platform/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kx::core {

bool englishEdition() { return KieliKoodi == u"UK"; }

void setEdition(const QString& kieliKoodi) {
    KieliKoodi = kieliKoodi;
    kx::platform::setTextLanguage(englishEdition() ? kx::platform::TextLanguage::English
                                                   : kx::platform::TextLanguage::Finnish);
}

QString programFolder() {
    if (!SovellusKansio.isEmpty())
        return SovellusKansio.endsWith(u'/') ? SovellusKansio : SovellusKansio + u'/';
    // Before start-up has set the folder (and in the tests) the shipped data
    // lies beside the executable, where an installed program keeps it.
    return QCoreApplication::applicationDirPath() + u'/';
}

QString shippedDataFolder() {
    // Beside the program, as in the build tree and in a program folder of
    // its own; an installed program keeps it where the file-system
    // hierarchy puts a program's shared data (../share/kx4700/data).
    const QString beside = programFolder() + QStringLiteral("data/");
    if (QFileInfo(beside).isDir()) return beside;
    const QString installed =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' +
                        QStringLiteral(KX_INSTALLED_DATA)) +
        u'/';
    return QFileInfo(installed).isDir() ? installed : beside;
}

void resetContext() {
    setEdition(QStringLiteral("FI"));
    KayttoKieli = QStringLiteral("ENG");
    YhtionKieli.clear();
    OhjelmaKoodi.clear();
    TyoKansio.clear();
    SovellusKansio.clear();
    IkkunaTiedosto.clear();
    IniTiedosto.clear();
    TietokantaPolku.clear();
    EtaPalvelu = false;
    EtaAsemaPolku.clear();
}

}  // namespace kx::core
