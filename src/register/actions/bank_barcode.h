#pragma once

// Reading a purchase invoice's bank barcode: the digits a barcode reader
// types (or the pasted virtual barcode) decoded to the payee's account, the
// amount, the reference and the due date, checked before anything of it is
// used; and the biller of the decoded account, found in or added to the
// billers' table OASIAKK.

#include "platform/db/database.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kx::reg {

struct DecodedBarcode {
    QString account;  // versions 4 and 5: the Finnish IBAN; older layout: the machine form
    kx::platform::Money amount;
    QString reference;  // machine form, RF form for version 5; empty when none
    QDate dueDate;      // null when the code carries none (six zeros)
};

struct BarcodeReading {
    std::optional<DecodedBarcode> barcode;
    QString error;  // what failed, in the user's words, when barcode is empty
};

// One decoder for both register windows: the first digit chooses the layout
// ("4" and "5" their own positions, any other the version 2 positions).
// Blanks around the code are dropped. A version 4 or 5 code must be 54
// digits with a valid IBAN; the older layout at least 49 digits with a valid
// domestic machine-form account. A reference must pass its check (national
// 7-3-1 or RF), a due date must be a real date or six zeros.
BarcodeReading decodeBankBarcode(const QString& text);

// The payment term typed for a new biller: empty (or cancelled) 14, the
// leading number rounded half to even, a text without one 0, a negative
// term 14.
int paymentTermAnswer(const std::optional<QString>& answer);

// The invoice date of a purchase invoice: the due date less the term.
QDate invoiceDateFromDue(const QDate& dueDate, int paymentTermDays);

struct Biller {
    std::int64_t hakunro = 0;
    QString nimi;
    int maksuehto = 0;  // days; an empty term reads 0
};

// The first biller whose PANKKITILI is the account, blanks and letter case
// aside (an IBAN typed in groups is the same account as the barcode's).
std::optional<Biller> findBillerByAccount(kx::platform::db::Database& db, const QString& account);

// Adds a biller under the largest HAKUNRO plus one (1 in an empty table),
// the number taken inside the insert's write transaction.
Biller addBiller(kx::platform::db::Database& db, const QString& nimi, const QString& account,
                 int maksuehto);

// What the barcode box fills into the invoice.
struct BarcodeEntry {
    DecodedBarcode barcode;
    Biller biller;
    QDate invoiceDate;  // null when the code carries no due date
    bool newBiller = false;
};

// The reading after Enter in the box: decodes the code (a failed check is
// shown and ends the reading with nothing filled), finds the biller by the
// decoded account, or asks for a new biller's name, naming the account, and
// its payment term, and adds it. Cancelling the name question adds nothing
// and ends the reading. A database failure goes to the error handler.
std::optional<BarcodeEntry> readBankBarcode(kx::platform::db::Database& db, const QString& text);

}  // namespace kx::reg
