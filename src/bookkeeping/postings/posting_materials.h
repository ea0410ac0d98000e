#pragma once

// What the voucher window can post from the other programs of the suite:
// the sales invoices and their payments of the invoicing program, the
// purchase invoices and their payments of the purchase ledger, and the pays
// of the payroll program. Each program keeps one database per company in a
// folder beside the bookkeeping working folder; the company name alone links
// a bookkeeping database to its sister database there.

#include "platform/db/database.h"
#include "platform/error.h"

#include <QString>

namespace kx::bookkeeping {

enum class MaterialKind { Sales, SalesPayments, Purchases, PurchasePayments, Payroll };

struct PostingMaterial {
    QString key;          // "Myyntitiedosto", ...: what the menu item passes
    MaterialKind kind;
    QString folderWord;   // "MYYNTI", "OSTOT", "PALKAT"
    QString filePrefix;   // "LASKU", "OSTOT", "PALKA"
    QString title;        // caption of the range dialog, the preview and the messages
    QString dateScript;   // "SELECTDATE=" and the table-qualified date field; empty for payroll
    QString dateLabel;    // the range dialog's row label
    QString voucherType;  // "1" to "6", written into every row
};

// The material of a key (compared exactly); nullptr for an unknown key.
const PostingMaterial* postingMaterial(const QString& key);

// The sister folder of a material: the working folder's parent followed by
// the folder word (the bare word when the working folder has no parent).
QString sisterFolder(const QString& workFolder, const QString& folderWord);

// The file name (without folder) of the first database in folder, by name,
// whose name is prefix, anything and the database extension (letter case
// not minding) and whose company row's Nimi equals company apart from
// letter case; the empty text when none does. A candidate without a company
// row is passed over. Every candidate is opened read-only and closed again.
// A candidate that cannot be read (not a database, no Yhtio table or Nimi
// field) throws SisterDatabaseError naming it; later files are not read.
QString EtsiTietokanta(const QString& folder, const QString& prefix, const QString& company);

// A sister database that could not be read: the file and the engine's error.
struct SisterDatabaseError {
    QString path;
    platform::Error error;
};

// The open sister database of a material and its file name. found false
// (nothing open) when no database of the company is in the folder.
struct SisterDatabase {
    bool found = false;
    QString fileName;
    platform::db::Database db;
};
// Throws SisterDatabaseError as EtsiTietokanta, and when the found file
// cannot be opened.
SisterDatabase openSisterDatabase(const PostingMaterial& material, const QString& workFolder,
                                  const QString& company);

// The failure told through the central error handler, the file named.
void reportSisterFailure(const SisterDatabaseError& failure);

}  // namespace kx::bookkeeping
