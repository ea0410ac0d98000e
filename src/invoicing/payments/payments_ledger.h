#pragma once

// The sales ledger's payment routines as plain functions on a database:
// the payment status as of a date, the cash payment of an invoice, and the
// checks, look-up, proposals, save, change and delete of the payment entry
// windows. Every write of a payment rewrites its invoice's paid total as
// the sum of the invoice's payments read inside the same write-locked
// transaction, so a payment that another workstation saved meanwhile is
// counted, and the unpaid amount as the total less that sum.

#include "invoicing/payments/payments_schema.h"
#include "platform/db/database.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace kx::invoicing {

using kx::platform::Money;
using kx::platform::db::Database;

// ---------------------------------------------------------------------------
// Payment status as of a date.

// What the progress window shows while the status is recalculated.
struct MaksutilanneEdistyminen {
    int laskuja = 0;        // invoices read
    int jaksolla = 0;       // invoices in the period
    int maksuja = 0;        // payments counted
    QString laskuPaneeli;   // set every 38th invoice: key, two blanks, date
    QString maksuPaneeli;   // set every 11th counted payment; cleared every 11th invoice
};
// Called before each invoice; true stops the run.
using MaksutilanneKeskeytys = std::function<bool(const MaksutilanneEdistyminen&)>;

// Stores into each invoice delivered (Finnish schema; invoiced in the
// English one) up to the end date, and from the start date when one is
// given, the total less its payments dated within the period, as its
// payment status. byDeliveryDate 0: an invoice is in the period by its
// invoice date; otherwise by its delivery date. The payments are read once,
// grouped by invoice, with the dates bound. A stop sets loppu to "".
void MyyntienMaksutilanne(Database& db, const MaksuSkeema& s, QString& alku, QString& loppu,
                          int byDeliveryDate, const MaksutilanneKeskeytys& keskeytys = {});

// ---------------------------------------------------------------------------
// Cash payment.

// Pays the invoice at once with one payment of its whole unpaid amount to
// the company's cash-payment account, under the next voucher number, which
// is read under the write lock. An invoice on which something has been paid
// already (unpaid amount not equal to the total) is refused with nothing
// written. Schema by the program kind.
void KirjaaMaksu(Database& db, const QString& laskunro, const QString& maksupv, bool& onnistui,
                 std::int64_t& tosite);

// ---------------------------------------------------------------------------
// The payment entry windows.

// The six cells of a grid row, columns 1 to 6.
struct MaksuRivi {
    QString laskunro;
    QString maksupv;
    QString tili;
    QString tosite;
    QString selite;
    QString maksu;

    QString& solu(int sarake);
    const QString& solu(int sarake) const;
};

// What a check needs to know of the grid.
struct RiviYmparisto {
    int rivi = 1;             // the row being checked
    int viimeinenRivi = 1;    // the last grid row that holds data
    std::int64_t viimeisinTosite = 0;  // the voucher saved last in this window
};

// The check of one cell (columns 1 to 6); messages in the window's words.
// Columns 2 and 3 hand their normalised text back in teksti.
bool TarkistaSolu(Database& db, const MaksuSkeema& s, int sarake, QString& teksti,
                  const RiviYmparisto& ymparisto);
// The cells 1 to 6 in order; the first refused one ends the check and is
// named in virheSarake. The normalised texts are written into the row.
bool TarkistaRivi(Database& db, const MaksuSkeema& s, MaksuRivi& rivi,
                  const RiviYmparisto& ymparisto, int& virheSarake);

// The invoice of a row for the information boxes.
struct RivinLasku {
    bool haettu = false;  // the row named an invoice number (above 0)
    bool loytyi = true;   // false only when no invoice has that number
    std::int64_t laskunro = 0;
    QString paivays;      // short date
    QString asiakas;
    QString nimi;
    Money yhteensa;
    Money maksamatta;
    std::optional<Money> asumistuki;  // rent variant: the tenant's housing allowance, when set
};
// Finds the invoice by the row's number (bound). The Finnish window first
// brings a stored paid total that disagrees with the invoice's payments back
// to their sum. The rent variant finds the tenant and shows its name and
// housing allowance.
RivinLasku NaytaRivinLasku(Database& db, const MaksuSkeema& s, const QString& laskunro,
                           bool vuokra = false);

// The latest voucher the window shows: date, account and number.
struct ViimeisinTosite {
    QString paiva;
    QString tili;
    QString tosite;
};
// The latest voucher stored (the highest voucher number), for the panels.
ViimeisinTosite LueViimeisinTosite(Database& db, const MaksuSkeema& s);

// The proposals for a row whose invoice was just typed: row 2 and later
// copy date, account, voucher and description from the row above; row 1
// takes the day after the latest voucher's date, but not a day after today
// (today when there is none), its account and its number + 1. The amount is
// the unpaid amount.
void EhdotaRivi(MaksuRivi& rivi, int riviNumero, const MaksuRivi* edellinen,
                const ViimeisinTosite& viimeisin, const QString& maksamatta,
                const QDate& tanaan = QDate::currentDate());

// When the editing of a cell ends: the cell is checked (its normalised text
// written back); after the invoice number the invoice is looked up, an
// invoice already paid in full asks whether to go on, and the rest of the
// row is proposed. hylatty: the cursor must stay in the cell.
struct MuokkausTulos {
    bool hylatty = false;
    bool ehdotettu = false;
    RivinLasku lasku;
};
MuokkausTulos PaataSolunMuokkaus(Database& db, const MaksuSkeema& s, int sarake, MaksuRivi& rivi,
                                 const MaksuRivi* edellinen, const RiviYmparisto& ymparisto,
                                 const ViimeisinTosite& viimeisin, bool vuokra = false);

// The outcome of saving a row.
struct TallennusTulos {
    int virheSarake = 0;   // above 0: not saved, the column to put the cursor on
    bool tallennettu = false;
    std::int64_t id = 0;         // the new payment's key
    ViimeisinTosite viimeisin;  // the saved payment, for the panels
    std::int64_t tosite = 0;
};
// Checks the row and saves it: the payment is inserted with the parsed
// values and the invoice's paid total becomes the sum of its payments read
// inside the write-locked transaction. A failure rolls back, goes to the
// error handler and leaves the row unsaved (virheSarake 1).
TallennusTulos TallennaMaksurivi(Database& db, const MaksuSkeema& s, MaksuRivi& rivi,
                                 const RiviYmparisto& ymparisto);

// Changes the date (column 2), account (3) or description (5) of a saved
// payment found by its key; a date comes back completed. Returns the
// not-found flag; the invoice's totals stay as they are.
bool MuutaMaksua(Database& db, const MaksuSkeema& s, const QString& id, QString& arvo, int sarake);

// Deletes a saved payment found by its key and brings its invoice's paid
// total back to the sum of the payments left; a Finnish housing-allowance
// payment clears the lowest bit of the invoice's state. A database kept
// busy by another workstation is retried a few times, then the error
// handler is asked. Returns the not-found flag.
bool PoistaMaksu(Database& db, const MaksuSkeema& s, const QString& id);

// ---------------------------------------------------------------------------
// Shared pieces.

// The numeric value of a typed number: optional sign, digits and one
// period, blanks ignored. nullopt when anything else follows the number
// (12abc); the empty text is 0.
std::optional<double> typedNumber(const QString& text);
// A whole number typed in a find box: digits only (an optional sign).
std::optional<std::int64_t> typedWholeNumber(const QString& text);

// The sum of an invoice's payments.
Money maksujenSumma(Database& db, const MaksuSkeema& s, std::int64_t laskunro);
// Rewrites the invoice's paid total to the sum of its payments and its
// unpaid amount to the total less that sum, and gives the paid total. It is
// the one step after every payment written, typed or read from a bank
// file: a payment larger than what was open stays whole, and the negative
// unpaid amount is the invoice's overpayment, to be paid back or used.
Money paivitaLaskunMaksut(Database& db, const MaksuSkeema& s, std::int64_t laskunro);

// The window's message box: Finnish with the title "Maksujen kirjaus", the
// English window's through the translation with "Payment entry".
int ilmoita(const MaksuSkeema& s, const QString& teksti, int tyyli,
            const QString& otsikko = QString());

}  // namespace kx::invoicing
