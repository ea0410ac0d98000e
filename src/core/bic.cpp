#include "core/bic.h"

#include "core/context.h"
#include "platform/ui/prompt.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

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

bool looksLikeBicAttempt(const QString& text) {
    const QString t = text.trimmed().toUpper();
    const qsizetype n = t.size();
    if (n != 7 && n != 8 && n != 11) return false;
    if (!std::all_of(t.begin(), t.end(),
                     [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'); }))
        return false;
    // Places 5 and 6 hold a country's code, as in every BIC; an operator's
    // identifier of that length ("E204503") has digits there.
    const QStringView country = QStringView(t).mid(4, 2);
    if (!country.at(0).isLetter() || !country.at(1).isLetter() ||
        QLocale::codeToTerritory(country) == QLocale::AnyTerritory)
        return false;
    // Seven characters are a BIC short of its location only when the bank's
    // part is letters as well.
    if (n == 7) return std::all_of(t.begin(), t.begin() + 4, [](QChar c) { return c.isLetter(); });
    return true;
}

bool refuseIntermediator(const QString& text) {
    const QString id = text.trimmed();
    if (id.isEmpty() || BicOk(id) || !looksLikeBicAttempt(id)) return false;
    platform::ui::MsgBox(bicRefusal(id), platform::ui::style::Exclamation, bicCheckTitle());
    return true;
}

}  // namespace kx::core
