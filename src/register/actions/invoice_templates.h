#pragma once

// Template invoices: an invoice's header fields and detail rows kept as its
// customer's (in the purchase ledger its biller's) template, and a new
// invoice filled from one. The window gathers its fields and grid into
// these values and shows what comes back.

#include "platform/db/database.h"
#include "platform/value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kx::reg {

// The tables of one kind of template.
struct TemplateTables {
    QString mainTable;    // the invoices table, whose columns give types and sizes
    QString headerTable;  // LASKUT_MALLI, OSTOLASK_MALLI
    QString keyColumn;    // the template number: Laskunro, NRO
    QString ownerColumn;  // As_nro, AS_NRO_HAK
    QString rowTable;     // AJORIVIT_MALLI, ORIVIT_MALLI
    QString linkColumn;   // the rows' column holding the template number
    // What belongs to one invoice only (its number, bank reference, barcode,
    // payments, state, voucher): a template never keeps these, and filling
    // an invoice from one leaves the invoice's own.
    QStringList ownColumns;
    bool ownColumn(const QString& column) const {
        return ownColumns.contains(column, Qt::CaseInsensitive);
    }
};
// The tables of the sales kinds and of the purchase ledger.
TemplateTables salesTemplateTables();
TemplateTables purchaseTemplateTables();

// One header field that takes part: it has a column, is no relation display
// field, is not locked and is not the key field.
struct TemplateField {
    int index = 0;   // the field's definition column
    QString column;  // the main table's column it shows
    QString text;    // as on screen, trimmed
    QString title;   // its title label
};

// The row grid: the columns' field names (empty for a column without one)
// and the cells of rows 1 up to the last row holding data.
struct TemplateGrid {
    QStringList columns;
    QList<QStringList> rows;
};

struct TemplateSave {
    TemplateTables tables;
    QString ownerText;  // the customer number (biller number) on the invoice
    // The field of definition column 3 chooses the wording of the question.
    bool customerFieldFilled = false;
    QList<TemplateField> fields;
    TemplateGrid grid;
};

struct TemplateSaveResult {
    bool saved = false;
    std::int64_t number = 0;
    int refusedField = -1;  // the definition column of a field that is no number
};

// Saves the invoice as its owner's template after the user's Yes: an owner's
// template is replaced under its number, a new one takes the table's largest
// number plus one (1001 in an empty table) inside the same write transaction
// as its header and rows, so a failure leaves the old template, rows
// included, as it was. Numbers are checked before anything is written; dates
// are kept as Null, texts cut to the invoices table's column size.
TemplateSaveResult TallennaVakiolasku(kx::platform::db::Database& db, const TemplateSave& save);

// A template as stored: values by upper-cased column name.
struct TemplateRecord {
    QHash<QString, kx::platform::Value> header;
    QList<QHash<QString, kx::platform::Value>> rows;  // in RIVI order where the table has it
};
std::optional<TemplateRecord> HaeVakiolasku(kx::platform::db::Database& db,
                                            const TemplateTables& tables, std::int64_t number);

// Whether the fetch may fill the invoice: when a field other than the key
// holds anything but "" or "0", the user is asked first; true on Yes or
// when nothing is filled.
bool vakiolaskuSaaKorvata(const QStringList& fieldTexts);

// A stored value as a field's text: empty for Null, numbers in the user's
// locale, dates as the short date.
QString templateValueText(const kx::platform::Value& value);

}  // namespace kx::reg
