#pragma once

// E-filing record text: one record per tax form, one line per field, "code:
// value", lines joined by CR LF, the record opened by field "000" and closed
// by "999". The periodic returns hold their record in a record grid laid out
// from the form's field table (data/efiling/<form>.txt); the readers here turn
// a grid into record text, give a value the number form of a report formula
// and save the text as a record file.

#include "platform/db/database.h"
#include "platform/money.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kx::filings::efiling {

// A field table: entries of a three-digit code, a blank and the description,
// in record order. Entries after the first rowEntries make no grid row (the
// correction reasons of a VAT return, inserted only when chosen).
struct FieldTable {
    QString form;
    QStringList entries;
    int rowEntries = 0;
};

// A shipped text of data/efiling/ (UTF-8); throws kx::platform::Error 53
// when the file is missing.
QString shippedEfilingText(const QString& fileName);

// The shipped table of a form, "data/efiling/<form>.txt": one entry a line,
// "#" lines are comments, a line "[ei riviä]" starts the entries without a
// row. Throws kx::platform::Error 53 when the file is missing.
FieldTable loadFieldTable(const QString& form);
FieldTable parseFieldTable(const QString& form, const QString& text);

// One row of a record grid: "Tunnus", "Selite", "Tieto".
struct RecordRow {
    QString code;
    QString description;
    QString value;
    bool hidden = false;
    bool operator==(const RecordRow&) const = default;
};
using RecordGrid = QList<RecordRow>;
using RecordRows = RecordGrid;

// The grid of a table: one row per row entry, code and trimmed description,
// a hidden empty row for an entry without a code, every value empty.
RecordGrid AlustaTaulukkoTA_ALV(const FieldTable& table);

// Empties the value column; codes, descriptions and hidden rows stay.
void ClearSpread(RecordGrid& grid);
// Hides each row whose value is empty and shows the others.
void siistiTaulukko(RecordGrid& grid);

// Which codes a reader writes as amounts: from..to as three-character texts,
// both ends included, except the codes listed as kept.
struct AmountCodes {
    QString from;
    QString to;
    QStringList keptAsTyped;
    bool contains(const QString& code) const;
};

// The number form of an amount field: "#0.00" with a decimal comma, no
// grouping, "-" first when negative, whatever the user's locale (the tax
// administration reads the Finnish form only).
QString recordAmount(platform::Money amount);
// A value of an amount row as an amount: the record's own form ("-1250,50")
// is read whatever the locale, anything else as the user types amounts
// (TekstiRahaksi); a text that is no number is zero.
platform::Money recordValueAmount(const QString& value);

// The codes a VAT return writes as amounts: 301-399 except the correction
// reasons 332-335, the relief reason 336 and the cash-basis mark 337, which
// are flags written "1" both in the file and in the text sent.
const AmountCodes& vatAmountCodes();
// The record text of a VAT return grid for the file, the send and the print
// alike (HaeData and HaeDataALV of the VAT window): rows with a code and a
// value, amounts in the record form.
QString HaeDataALV(const RecordGrid& grid);

// The plain record text of rows: "code:value" for each row in order, lines
// joined by lineEnd, no line break after the last. A row without a code, or
// without a value unless keepEmptyValues, gives no line.
QString recordText(const RecordGrid& rows, const QString& lineEnd, bool keepEmptyValues = false);

// True when the text runs from "000:" + id to "999:1", line by line.
bool isWholeRecord(const QString& text, const QString& recordId);

// Writes a record text as a file: Windows-1252, the text's lines ended by
// CR LF, the last one too (an empty text gives an empty file); the file is
// replaced whole or left as it was.
void writeRecordFile(const QString& path, const QString& text);

// The file a window starts with: the stored name with "\" read as "/", or
// the default name; a bare name lies in the working folder.
QString recordFilePath(const QString& stored, const QString& defaultName);

// The record text of a grid (HaeData): rows in order, hidden ones included;
// a row with an empty value is skipped (and with skipEmptyCode one with an
// empty code); an amount row is read with TekstiRahaksi and written in the
// amount form; every line "code:value", CR LF between lines and none after
// the last. Empty when the grid does not take part.
QString HaeData(const RecordGrid& grid, bool takesPart, const AmountCodes& amounts,
                bool skipEmptyCode = false);

// A record value as a number in a report formula: "0" when it reads as zero,
// otherwise the value with its commas made full stops.
QString TyviTieto(const QString& value);

// The company as the report formulas name it.
struct CompanyIdentity {
    bool found = false;
    QString name;
    QString businessId;
    QString contact;
    QString phone;
};

// The company row of the program kind: "PALKA" Yhtio (Nimi, LYTunnus),
// "KIRJA" Määrittelyt ("Yhtiön nimi", YTunnus), with Yhteyshenkilo and
// Puhelin; nothing for another kind or without a row.
CompanyIdentity lueYhtionTiedot(platform::db::Database& db, const QString& programKind);

// The report formulas of a periodic return's print: four company formulas
// (empty texts when no company row was found), then, in line order, the
// formulas of the record text: the letter of the current record ("A"
// VSRALVKV, "T" VSRTASKV) with the codes 010 and 050-057 as quoted texts,
// 301-320 of a VAT record and 601-610 (not 604) of an employer's record as
// numbers (TyviTieto).
QStringList FillRptFormulas(const CompanyIdentity& company, const QString& recordText);

// What the save of a return tells when its record text has no software
// code (field 014 without a value): the file was written, but the tax
// administration takes it only with the code, which needs the software
// producer's business ID in the settings. Empty when the code is there.
QString missingSoftwareCodeNotice(const QString& recordText);

// Saves record text to a file (TallennaTiedostoTA_JA_ALV): "Tallennettavia
// tietoja ei löydy." for an empty text; the folder check of the remote
// service may rewrite the name (fileName gets it); a missing folder is made
// after "Luodaanko uusi kansio: '...' ?"; an existing non-empty file is
// replaced after "Poistetaanko entinen tiedosto: ...?". The file holds the
// text in Windows-1252, written whole or not at all. caption titles the
// warning, title the two questions. False when nothing was written.
bool TallennaTiedostoTA_JA_ALV(const QString& text, QString& fileName, const QString& caption,
                               const QString& title);

}  // namespace kx::filings::efiling
