#include "runtime/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace kx::runtime {

QString qtLanguageOf(const QString& kieliKoodi) {
    const QString code = kieliKoodi.trimmed().toUpper();
    if (code == u"FI") return QStringLiteral("fi");
    if (code == u"SE" || code == u"SV") return QStringLiteral("sv");
    return {};
}

bool installQtTranslations(const QString& kieliKoodi) {
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    const QString language = qtLanguageOf(kieliKoodi);
    if (language.isEmpty()) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // qtbase holds the texts of the widgets and the platform's dialogs; a
    // language the system has only the older whole catalogue of gets that.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_") + language, folder) &&
        !translator->load(QStringLiteral("qt_") + language, folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

}  // namespace kx::runtime
