#include "core/bic.h"

#include "core/context.h"
#include "platform/ui/prompt.h"

#include <QRegularExpression>

namespace kx::core {

bool BicOk(const QString& bic) {
    // The pattern the pain.001 schema gives the element, so that what a
    // form takes is what the bank's file takes.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Z]{6}[A-Z2-9][A-NP-Z0-9]([A-Z0-9]{3})?$"));
    return pattern.match(bic).hasMatch();
}

QString bicRefusal(const QString& bic) {
    if (englishEdition())
        return QStringLiteral("BIC ") + bic +
               QStringLiteral(
                   " is invalid.\n\nA BIC has 8 or 11 characters in capitals: four "
                   "letters of the bank, two of its country, a location of two and "
                   "an optional branch of three (NDEAFIHH, OKOYFIHHXXX).");
    return QStringLiteral("BIC-tunnus ") + bic +
           QStringLiteral(
               " on virheellinen.\n\nBIC-tunnuksessa on 8 tai 11 merkkiä isoin "
               "kirjaimin: pankin neljä kirjainta, maatunnuksen kaksi kirjainta, "
               "kahden merkin paikkakoodi ja mahdollinen kolmen merkin konttorikoodi "
               "(NDEAFIHH, OKOYFIHHXXX).");
}

QString bicCheckTitle() {
    return englishEdition() ? QStringLiteral("BIC check")
                            : QStringLiteral("BIC-tunnuksen tarkistus");
}

bool refuseBic(const QString& text) {
    const QString bic = text.trimmed();
    if (bic.isEmpty() || BicOk(bic)) return false;
    platform::ui::MsgBox(bicRefusal(bic), platform::ui::style::Exclamation, bicCheckTitle());
    return true;
}

}  // namespace kx::core
