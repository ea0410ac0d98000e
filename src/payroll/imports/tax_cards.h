#pragma once

// The tax cards of employees a pay import adds or finds without one: read
// from the import file's tax-card fields when it carries them, and else
// completed for all of them at once in one grid, instead of the employee
// window once for each person.

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kx::payroll::imports {

// The withholding methods a tax card may name, as the employee form's list
// offers them.
const QStringList& withholdingMethods();

struct TaxCard {
    QString veromuoto;                                // one of withholdingMethods()
    QString perusprosentti, lisaprosentti, tuloraja;  // as typed; empty: none
};

// The tax card of an import row's fields 10-13 (method, base and additional
// percentage, income limit); nullopt when the row names no method. The
// method is compared in capitals.
std::optional<TaxCard> importRowTaxCard(const QStringList& row);

// What is wrong with a tax card, in the user's words, or the empty text:
// a method outside the list, a percentage that is no number from 0 to 100,
// an income limit that is no number of 0 or more.
QString taxCardProblem(const TaxCard& card);

// Writes the card into the employee's record (within the caller's
// transaction).
void writeTaxCard(platform::db::Database& db, std::int64_t henkiloId, const TaxCard& card);

// An employee whose tax card is missing, with what else a pay of theirs
// takes from the record as stored: the pension system and the bank account.
struct MissingTaxCard {
    std::int64_t henkiloId = 0;
    QString sotu, nimi;
    QString elmPerinta, pankkitili;
};

// The employees of the identity codes given whose tax card is missing
// (Veromuoto empty), in the order given.
std::vector<MissingTaxCard> missingTaxCards(platform::db::Database& db, const QStringList& codes);

// The pension systems an employee may have: the code list of the employee
// form, or TyEL, YEL and MyEL when the company has none.
QStringList pensionSystems(platform::db::Database& db);

// What is wrong with a bank account for a salary payment, in the user's
// words, or the empty text: it must be an IBAN (a Finnish domestic account
// is taken in its IBAN form).
QString payAccountProblem(const QString& account);
// The account as it is stored: an IBAN in its electronic form.
QString payAccountStored(const QString& account);

struct TypedTaxCard {
    MissingTaxCard employee;
    TaxCard card;
    QString elmPerinta, pankkitili;  // as typed; empty: left as stored
};

// Stores, in one write transaction, the typed card of every row that names
// a method, and every typed pension system and bank account; a row without
// a method keeps its missing card for later. Nothing is stored when any row
// is wrong: the answer then lists every wrong row by its employee's name,
// else it is empty. A window open on one of the employees reads the record
// again.
QString saveTypedTaxCards(platform::db::Database& db, const std::vector<TypedTaxCard>& rows);

}  // namespace kx::payroll::imports
