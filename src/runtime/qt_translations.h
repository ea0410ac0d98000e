#pragma once

// Qt's own texts (the buttons of questions and of Qt's dialogs) in the
// edition's language, from the translations the system's Qt ships.

#include <QString>

namespace kx::runtime {

// The Qt language of an edition: "fi" for the Finnish edition, "sv" for the
// Swedish one, empty for the English editions (Qt's own texts are English).
QString qtLanguageOf(const QString& kieliKoodi);

// Installs Qt's translation for the edition, replacing one installed
// before; the English editions remove it. False when the edition has a
// language whose translation is not installed (Qt's texts stay English).
bool installQtTranslations(const QString& kieliKoodi);

}  // namespace kx::runtime
