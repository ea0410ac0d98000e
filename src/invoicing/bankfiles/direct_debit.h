#pragma once

// The direct-debit file: the sales invoices of the direct-debit customers of
// a selection as the bank's billing file of 120-character records (a header,
// one record per invoice, a trailer). The text is built whole and shown; on
// request it is also written. Nothing is written to the database.
//
// Also the pieces the factoring transfer file shares: the day's file name,
// whole cents and the record-length check.

#include "platform/db/database.h"
#include "platform/money.h"
#include "platform/report/report.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace kx::invoicing {

using kx::platform::Money;
using kx::platform::db::Database;

// ---- shared with the factoring file -----------------------------------------

// The name of the day's bank file. A name with "." is the whole name: in
// show mode it is taken as it is; otherwise, when such a file exists, the
// user is asked (OK/Cancel) with replaceQuestion followed by the name, and
// Cancel gives nullopt. The old file is not touched here: the new one takes
// its place only when it has been written whole. A name without "." is a
// prefix: prefix + the day in dayFormat + ".1" ... ".9", the first one free
// (an existing empty file counts as free); nullopt after the nine-files
// message when all nine are taken. A bare prefix lies in the working folder.
std::optional<QString> bankFileName(const QString& typed, const QDate& today,
                                    const QString& dayFormat, bool showOnly,
                                    const QString& replaceQuestion, const QString& title);

// The amount in whole cents, without sign; an exact half goes to the even cent.
qint64 wholeCents(Money amount);

// Throws the program's error when a record is not exactly width characters of
// the code page: a record of another length would shift every field after it
// in the bank's reading.
void checkRecordLength(const QString& record, int width, int recordNumber);

// The bank account of the file in its 14-digit machine form: a domestic
// account by the bank-group rules, a Finnish IBAN by its characters 5 to 18.
// "VIRHE" for a foreign IBAN or an account the check refuses (after the
// check's own message, when it shows one); empty for an empty account.
QString directDebitAccount(const QString& account);

// ---- the direct-debit file ------------------------------------------------------

// The definition fields of the window, kept in "svel.txt".
struct SuoraveloitusMaarittelyt {
    QString hakemisto;         // Text0(0) "Hakemistonimi": prefix, or a whole name with "."
    QString pankkiryhma;       // Text0(1)
    QString pankkitili;        // Text0(2) the biller's account
    QString laskuttajatunnus;  // Text0(3) exactly 9 characters
    QString kirjanpitotili;    // Text0(4) kept only
    QString rahayksikko = QStringLiteral("EURO");  // Text0(5)
};

QString suoraveloitusAsetustiedosto();  // "svel.txt" in the working folder
// The stored definitions; the currency is "EURO" whatever was stored.
SuoraveloitusMaarittelyt LueSuoraveloitusAsetukset();
void TallennaSuoraveloitusAsetukset(const SuoraveloitusMaarittelyt& m);

struct SuoraveloitusAjo {
    SuoraveloitusMaarittelyt maarittelyt;
    // The invoice selection of the criteria dialog, bound.
    platform::report::SqlCondition rajaus;
    bool naytaVain = true;  // "&Näytä tiedot": build and show only
    QDateTime nyt = QDateTime::currentDateTime();
};

struct SuoraveloitusTulos {
    QString teksti;    // what the window shows: the records built, each with CR LF
    QString tiedosto;  // the file name chosen by the run
    bool tallennettu = false;
    int laskuja = 0;
    Money yhteensa;
};

// Builds the text; in save mode writes it and shows the closing message.
// Every refusal is a message of its own and ends the run.
SuoraveloitusTulos MuodostaSuoraveloitus(Database& db, const SuoraveloitusAjo& ajo);

// The file's bytes of a built text: one line break after the trailer.
QByteArray suoraveloitusTiedostoksi(QString text);

}  // namespace kx::invoicing
