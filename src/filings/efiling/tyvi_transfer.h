#pragma once

// The e-filing transfer through the relay: the record text of one or two
// returns posted to the relay's transfer page "/tyvi/report_to_db.php", which
// forwards it to the tax authority, or to its check page
// "/tyvi/testi_ilmoitin_fi.php", which only has it checked. An accepted
// transfer is logged in Tyvilahetykset (tyvi_log.h).

#include "platform/db/database.h"
#include "shell/shell_hooks.h"

#include <QString>
#include <QStringList>

namespace kx::filings::efiling {

// The addresses the program carries no value for: the user's settings,
// section "Tyvi". The relay host itself is the HTTP client's relayHost.
struct TyviSettings {
    QString palvelu;     // "Palvelu": the relay's e-filing address as users know it
    QString webAddress;  // the relay's web address of the sent-items pages
    QString remoteUrl;   // the authority's e-filing service, sent as "remoteurl"
    QString remoteName;  // its name in the check message
};
const TyviSettings& tyviSettings();
void setTyviSettings(const TyviSettings& settings);
// Reads the section once, unless a caller (a test) has set the settings.
void loadTyviSettings();

// The login data of the transfer window, kept in the company's TyviElma.fld.
struct TyviLogin {
    QString ytunnus;         // "Ytunnus"
    QString katsotunnus;     // "Katsotunnus"
    QString kayttajatunnus;  // "Käyttäjätunnus"
    QString salasana;        // "Salasana", stored protected
    bool tallennaSalasana = true;
};
QString tyviAsetustiedosto();  // the company's own name of "TyviElma.fld"
// The four keys; "Tallenna salasana" is checked when a password was stored.
// A plain password of an older file is read as it stands.
TyviLogin lueTyviKirjautuminen();
// Writes the four keys; the password protected, or empty when it is not to
// be kept.
void tallennaTyviKirjautuminen(const TyviLogin& login);

// What "&Lähetä" and "&Tarkista ilmoitus" miss: "Merkitse " and the missing
// captions, empty when nothing is missing. The send asks for every login box
// in the window's index order (Y-tunnus, Salasana, KATSO -tunnus,
// Käyttäjätunnus); the check for Y-tunnus and Salasana only, in lower case.
QString puuttuvatLahetykselta(const TyviLogin& login);
QString puuttuvatTarkistukselta(const TyviLogin& login);

// The relay's answer: "000" accepted, "003 " a return of the same period is
// there already, anything else an error.
enum class TyviVastaus { Hyvaksytty, SamaJakso, Virhe };
struct TyviVastausLuku {
    TyviVastaus kind;
    QString message;  // as shown
};
TyviVastausLuku lueTyviVastaus(const QString& answer);
// The answer told: -1 accepted, 9 a new return of the same period is to be
// saved (the user's Yes), 0 refused or failed.
int TyviSiirtoOk(const QString& answer, const QString& address);

// The text sent: the first return's text trimmed and the second's trimmed,
// CR LF between them only when both have text; the second alone when the
// first is empty.
QString lahetettavaAineisto(const QString& first, const QString& second);
// "records": the text with each CR LF made "<br>".
QString recordsValue(const QString& text);
// "KX4700 " and the program's version numbers.
QString softwareText();

// The eleven pairs of a send and the one pair of a check, each value
// form-encoded once.
QString lahetysRunko(const TyviLogin& login, const shell::EfilingTransfer& transfer,
                     const QString& text);
QString tarkistusRunko(const QString& text);

enum class TyviToiminto { Laheta, Tarkista };

// Posts the transfer's text (the send and, on the user's Yes to the
// same-period question, once more with "&add=1"; or the check alone) and
// tells the answers. An accepted send logs each return with text in
// Tyvilahetykset. True when a send was accepted.
bool TyviLahetys(platform::db::Database& db, const shell::EfilingTransfer& transfer,
                 const TyviLogin& login, TyviToiminto toiminto);

// The sent-items entry page on the relay's web address, where the user logs
// in in the desktop browser.
QString lahetetytOsoite();

}  // namespace kx::filings::efiling
