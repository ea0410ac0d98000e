#include "core/error_handler.h"

#include "core/context.h"
#include "core/translation.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <exception>

namespace kx::core {

namespace {

namespace style = kx::platform::ui::style;
namespace answer = kx::platform::ui::answer;

// Whatever a procedure left on the pointer (a wait cursor, possibly nested)
// must not stay on while the user reads the message or after it.
void restoreDefaultPointer() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

const QString kUpdateHint =
    QStringLiteral("Päivitä tietokanta kohdasta 'Asetukset' / 'Tietokannan päivitys'");

QString missingFeatureText(const QString& n) {
    return QStringLiteral("Virhetilanne ") + n + QStringLiteral(": ") +
           QStringLiteral("Ohjelmistossa tarvittavaa ominaisuutta ei löydy.") + u'\n' + u'\n' +
           QStringLiteral(
               "Virhe voi johtua vanhentuneesta ohjelmakirjastosta tai ohjelmakoodissa olevasta "
               "virheestä.") +
           u'\n' + u'\n' +
           QStringLiteral(
               "Jos ohjelmiston päivitys ei korjaa tilannetta, niin ota yhteys ohjelmiston "
               "valmistajaan.");
}

struct Message {
    QString text;
    int buttons;
};

Message finnishMessage(int number, const QString& d) {
    const QString n = QString::number(number);
    const QString head = QStringLiteral("Virhetilanne ") + n + QStringLiteral(": ");
    const int A = style::AbortRetryIgnore, R = style::RetryCancel, O = style::OkOnly;
    switch (number) {
        case 13:
            return {head + QStringLiteral("Virheellinen tietotyyppi."), A};
        case 52:
        case 53:
            return {head + QStringLiteral("Tiedostoa tai kansiota ei löydy."), A};
        case 61:
            return {head + QStringLiteral("Levyaseman tai levykkeen tallennustila ei riitä."), R};
        case 64:
            return {head + QStringLiteral("Virheellinen tiedostonimi."), A};
        case 68:
            return {head + QStringLiteral("Laite ei ole käytettävissä."), A};
        case 70:
            return {
                head + QStringLiteral(
                           "Tiedostoa ei voi käyttää. Syynä voi olla se, että tiedosto on käytössä "
                           "tai tiedoston kirjoitussuojaus."),
                A};
        case 71:
            return {
                QStringLiteral("Levykeasema ei ole valmiina.  Tarkista onko levyke levyasemassa."),
                A};
        case 75:
            return {
                head +
                    QStringLiteral(
                        "Kansio- tai tiedostonimi on virheellinen tai kansioon tai tiedostoon ei "
                        "voi tallentaa. Tarkista että kansio tai tiedosto ei ole lukittu ja että "
                        "sinulla on oikeus tallentaa ko. kansioon tai tiedostoon."),
                A};
        case 76:
            return {head + QStringLiteral("Ohjelmassa määriteltyä polkua/kansiota ei löydy."), O};
        case 91:
        case 3420:
            return {missingFeatureText(n), O};
        case 444:
            return {head + QStringLiteral("Toimintaa ei voi käyttää tässä yhteydessä."), A};
        case 524:
        case 3018:
        case 3265:
            return {head + TietokantavirheTeksti(number, d) + u'\n' + u'\n' + kUpdateHint, O};
        case 3020:
            return {
                head + d + u'\n' + u'\n' +
                    QStringLiteral(
                        "Ilmoita ohjelmiston valmistajalle virhetilanteen koodi ja tilanne, missä "
                        "virhe tuli esille."),
                A};
        case 3021:
            return {head + QStringLiteral("Tietoja ei löydy."), A};
        case 3022:
            return {
                head + QStringLiteral("Tietoa ei voi tallentaa, koska avaintieto on jo käytössä."),
                A};
        case 3024:
            return {head + QStringLiteral("Tietokantaa ei löydy."), A};
        case 3041:
            return {
                QStringLiteral(
                    "Virhetilanne 3041: Tietokantaversio on yhteensopimaton tietokoneessa olevien "
                    "tietokannan käsittelyohjelmien kanssa."),
                A};
        case 3051:
            return {head + TietokantavirheTeksti(number, d), A};
        case 3058:
            return {head + QStringLiteral("Tietoa ei voi tallentaa, koska avainkenttä on tyhjä."),
                    A};
        case 3061:
            return {QStringLiteral("Virhetilanne: ") + n + QStringLiteral(" - ") + d + u'\n' +
                        u'\n' + kUpdateHint,
                    O};
        case 3078:
            return {head + QStringLiteral("Taulua ei löydy.") + u'\n' + u'\n' + kUpdateHint, O};
        case 3163:
            return {
                QStringLiteral("Virhetilanne: ") + n +
                    QStringLiteral(" - Sarakkeella oleva tieto on pitempi kuin tietokannassa "
                                   "määritelty tiedon "
                                   "pituus. Tietojen tallennuksen määrittely on tarkistettava."),
                O};
        case 3167:
            return {QStringLiteral("Virhetilanne: ") + n + QStringLiteral(": Tietue on poistettu."),
                    A};
        case 3197:
            return {QStringLiteral("Virhetilanne: ") + n +
                        QStringLiteral(": Muutosta ei voi tallentaa, koska tieto on muuttunut.  "
                                       "Toinen käyttäjä on "
                                       "voinut muuttaa samaa tietoa"),
                    A};
        case 3343:
            return {
                head +
                    QStringLiteral(
                        "Tuntematon tietokannan tyyppi tai tallennusvirhe, joka estää tietokannan "
                        "käytön."),
                O};
        case 3356:
            return {
                head + QStringLiteral(
                           "Toimintaa ei voi käyttää, koska tietokanta on käytössä. Sulje ohjelman "
                           "muut toiminnat/ikkunat ja yritä sen jälkeen uudelleen."),
                O};
        case 3426:
            return {
                QStringLiteral("Virhetilanne: ") + n +
                    QStringLiteral(
                        ": Tallennettava tieto on liian pitkä tai tallennettava päiväys- tai "
                        "numerotieto on virheellinen. Lyhennä tekstiä tai tarkista päiväys- tai "
                        "numerotiedon sisältö."),
                A};
        case 20510:
            return {head + QStringLiteral("Raportin laskentakaavan nimi on virheellinen."), A};
        case 20515:
            return {head + QStringLiteral("Raportin laskentakaavassa tai rajauksessa on virhe.") +
                        u'\n' + u'\n' + d,
                    A};
        case 20520:
            return {head + QStringLiteral("Raporttimäärittely on virheellinen.") + u'\n' + u'\n' + d,
                    A};
        case 20541:
            return {
                head + QStringLiteral(
                           "Tulostustoiminta keskeytyi. Tarkista onko laite käytettävissä ja/tai "
                           "onko ulkoiseen ohjelmaan ohjatun tulostuksen asetukset määritelty "
                           "oikein."),
                A};
        case 20545:
            return {
                head + QStringLiteral(
                           "Tulostustoiminta keskeytyi. Tarkista onko tulostuslaite käytettävissä "
                           "ja/tai onko tulostuksen asetukset määritelty oikein."),
                A};
        case 20599:
            return {head + QStringLiteral("ODBC -yhteyttä tietokantaan ei voi muodostaa. Tarkista "
                                          "ODBC-asetukset/tietokantayhteys."),
                    A};
        default:
            return {head + d, A};
    }
}

Message englishMessage(int number, const QString& d) {
    Message m{number == 20545
                  ? d
                  : QStringLiteral("Error ") + QString::number(number) + QStringLiteral(": ") + d,
              style::AbortRetryIgnore};
    switch (number) {
        case 61:
            m.buttons = style::RetryCancel;
            break;
        case 76:
        case 91:
        case 524:
        case 3018:
        case 3061:
        case 3078:
        case 3163:
        case 3265:
        case 3343:
        case 3356:
        case 3420:
            m.buttons = style::OkOnly;
            break;
        default:
            break;
    }
    return m;
}

}  // namespace

QString TietokantavirheTeksti(int errorNumber, const QString& description) {
    if (englishEdition()) return description;
    const QString& d = description;
    // Positions as the description is read: the quoted name keeps the blank
    // before its opening apostrophe.
    const qsizetype p = d.indexOf(QStringLiteral(" '"));
    qsizetype e = -1;
    if (p >= 0) {
        e = d.indexOf(QStringLiteral("' "), p + 1);
        if (e < 0) e = d.indexOf(QStringLiteral("'."), p + 1);
        if (e < 0) e = d.indexOf(QStringLiteral("',"), p + 1);
    }
    const QString quoted = (p >= 0 && e >= 0) ? d.mid(p, e - p + 1) : QString();
    switch (errorNumber) {
        case 3018:
            return QStringLiteral("Tietokenttää ") + quoted +
                   QStringLiteral(" ei löydy tietokannasta!");
        case 3051:
            return QStringLiteral("Tietokantaa ") + quoted + QStringLiteral(" ei voi avata!");
        case 3265:
            return QStringLiteral("Ohjelman käyttämää tietokenttää tai nimeä ei löydy!");
        default:
            return description;
    }
}

int KasitteleVirhe(int errorNumber, const QString& description) {
    restoreDefaultPointer();
    const Message m = englishEdition() ? englishMessage(errorNumber, description)
                                       : finnishMessage(errorNumber, description);
    int pressed = answer::Abort;
    // 3420 is an object that was already closed: nothing the user could act on.
    if (errorNumber != 3420) {
        if (englishEdition())
            pressed = TranslMsgBox(m.text, m.buttons + style::Information, QStringLiteral("Error"));
        else
            pressed = kx::platform::ui::MsgBox(m.text, m.buttons + style::Information,
                                               QStringLiteral("Virhetilanne"));
    }
    if (m.buttons == style::OkOnly) pressed = answer::Abort;
    restoreDefaultPointer();
    return pressed;
}

int KasitteleVirhe(const kx::platform::Error& error) {
    return KasitteleVirhe(error.number(), error.text());
}

StepResult runStep(const std::function<void()>& step) {
    for (;;) {
        int number = 0;
        QString description;
        try {
            step();
            return StepResult::Done;
        } catch (const kx::platform::Error& e) {
            number = e.number();
            description = e.text();
        } catch (const std::exception& e) {
            number = UnexpectedFailureNumber;
            description = QString::fromUtf8(e.what());
        }
        // Asked outside the handler, so the message box does not run inside
        // the exception's unwinding.
        const int pressed = KasitteleVirhe(number, description);
        if (pressed == answer::Retry) continue;
        return pressed == answer::Ignore ? StepResult::Skipped : StepResult::Abandoned;
    }
}

StepResult runWritingStep(const std::function<void()>& step) {
    return runStep([&] {
        // Left by an error, the scope rolls the attempt back before runStep
        // shows the question.
        kx::platform::db::Transaction transaction;
        step();
        transaction.commit();
    });
}

bool runSteps(const std::vector<std::function<void()>>& steps) {
    for (const auto& step : steps)
        if (runStep(step) == StepResult::Abandoned) return false;
    return true;
}

}  // namespace kx::core
