#pragma once

// The factoring transfer file: the sales invoices and credit notes of the
// financed customers of a selection, handed to the financing company as
// 400-character records (a header, a customer and an invoice record per
// invoice, a total record). The text is built whole and shown; on request it
// is also written. Nothing is written to the database.

#include "platform/db/database.h"
#include "platform/money.h"
#include "platform/report/report.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace kx::invoicing {

using kx::platform::Money;
using kx::platform::db::Database;

// What a financing company's code decides in the file. Codes without an
// entry of their own take the rules of the empty code.
struct RahoitusyhtionSaannot {
    QString koodi;
    bool salasanaOtsikkoon = false;        // the password in the header (positions 80-85)
    bool salasanaPakollinen = true;        // a blank password stops the run
    bool asiakasnumeroVasemmalle = false;  // the customer number as it is, left-aligned
    QString otsikkotunnus;                 // the header's positions 177-179
};
const RahoitusyhtionSaannot& rahoitusyhtionSaannot(const QString& koodi);

// The definition fields of the window, kept in the company's settings text.
struct RahoitusMaarittelyt {
    QString tiedostonimi;   // Text0(0) "Tiedostonimi": prefix, or a whole name with "."
    QString ytunnus;        // Text0(1) the seller's business ID
    QString sopimusnumero;  // Text0(2)
    QString rahayksikko = QStringLiteral("EUR");  // Text0(3)
    QString rahoitusyhtio;                        // Text0(4) the financing company's code
    QString salasana;                             // Text0(5) as typed; stored only protected
    QString sovellustunnus;                       // Text0(6)
    QString siirtoluettelonro;                    // Text0(7)
};

QString rahoitusAsetustiedosto();  // the company's own "LRAH.TXT" in the working folder
// The stored definitions; a protected password is opened for this user (a
// value that cannot be opened gives an empty box), a plain one is taken as
// it is. The currency is "EUR" whatever was stored.
RahoitusMaarittelyt LueRahoitusAsetukset();
// The password is stored protected for the current user, never as typed.
void TallennaRahoitusAsetukset(const RahoitusMaarittelyt& m);

// The numbers of the payment terms ("30 pv netto, 14 pv -2 %" gives 30, 14
// and 2), read without the locale's thousands separator.
std::vector<Money> maksuehdonLuvut(const QString& terms);

struct RahoitusAjo {
    RahoitusMaarittelyt maarittelyt;
    platform::report::SqlCondition rajaus;  // the invoice selection, bound
    bool naytaVain = true;                  // "&Näytä tiedot": build and show only
    QDateTime nyt = QDateTime::currentDateTime();
};

struct RahoitusTulos {
    QString teksti;    // as shown: the password positions as "*"
    QString tiedosto;  // the file name chosen by the run
    bool tallennettu = false;
    QString rahoitusyhtio;      // the code in upper case, for its box
    QString siirtoluettelonro;  // the transfer-list number after the run, for its box
    int laskuja = 0;
    Money laskutSumma;
    int hyvityksia = 0;
    Money hyvityksetSumma;  // without sign
};

// Builds the text; in save mode asks about the transfer-list number, writes
// the file (mode 0600 when it carries the password) and shows the totals.
RahoitusTulos MuodostaRahoitusaineisto(Database& db, const RahoitusAjo& ajo);

}  // namespace kx::invoicing
