#pragma once

// The bulk payment of sales invoices: the list of unpaid invoices, the
// payment-account settings, and the run that writes the LM02 file and books
// the payments under one voucher number.

#include "platform/db/database.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace kx::invoicing {

using kx::platform::Money;
using kx::platform::db::Database;

// One invoice of the list: unpaid amount not 0, customer row present, in
// the order of due date and invoice number.
struct MaksamatonLasku {
    std::int64_t laskunro = 0;
    QDate paivays;
    QString asiakas;
    QString nimi;
    QDate erapv;
    Money yhteensa;
    Money maksamatta;
};
std::vector<MaksamatonLasku> HaeMaksamattomat(Database& db);
// The batch's voucher: the highest voucher number + 1, 1 when there is none.
std::int64_t SeuraavaMaksutosite(Database& db);

// The payment-account settings of the company: per own account the name of
// the payment file, the business ID and the bookkeeping account, kept in
// the company's settings text "myyntimaksut.fld" as numbered keys.
struct Maksutili {
    QString tili;
    QString tiedostonimi;
    QString liiketunnus;
    QString kirjanpitotili;
};
QString maksutiliTiedosto();
std::vector<Maksutili> LueMaksutilit();
// Stores the settings of one account, adding it when it is new.
void TallennaMaksutili(const Maksutili& tili);

// The own accounts the window offers: the company's own bank accounts
// (Yhtio.IBAN1, IBAN6, P_tili_1, in that order), then the accounts whose
// settings are stored, each once; blanks are not listed.
QStringList OmatMaksutilit(Database& db);

// A grid row handed to the run: the invoice it shows (read again by its
// number), whether it is selected and the amount typed to pay. The message
// fields are optional: without them the invoice's reference decides the
// type ("1", or "3" when the reference check fails).
struct MaksettavaRivi {
    std::int64_t laskunro = 0;
    bool valittu = true;
    Money maara;
    QString viestityyppi;
    QString viesti;
    QString numero;  // the ten-character number of type "2"; the customer number when empty
};

struct MaksuaineistoSyote {
    QString omaTili;          // Combo1
    QString liiketunnus;      // Text1(3)
    QString maksupv;          // Text1(0)
    QString tiedostonimi;     // Text1(2)
    QString kirjanpitotili;   // Text1(4)
    QString tosite;           // Text1(1)
    std::vector<MaksettavaRivi> rivit;
    QDateTime nyt = QDateTime::currentDateTime();
};

enum class MaksuaineistoLoppu {
    Kirjattu,   // the file is in place and the payments are booked
    Lopetettu,  // ended by a question, a check or Cancel: nothing booked, no file
};

struct MaksuaineistoTulos {
    MaksuaineistoLoppu loppu = MaksuaineistoLoppu::Lopetettu;
    QString polku;
    QByteArray tiedosto;  // the bytes written
};

// Everything that asks comes first: the file name, the own account and
// business ID, the per-invoice questions, the check sum and the summary.
// Only after OK are all payments booked in one write-locked transaction,
// each invoice's paid total read inside it, and the file put in place.
MaksuaineistoTulos MuodostaMaksuaineisto(Database& db, const MaksuaineistoSyote& syote);

}  // namespace kx::invoicing
