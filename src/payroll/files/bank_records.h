#pragma once

// What the older domestic salary payment files share: fixed-width records
// assembled from a table of fields, the 14-character account field, amounts
// in whole cents and the numbered file names of one folder and day.

#include "platform/money.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace kx::payroll::files {

// One field of a fixed-width record: where it starts (from 1), how wide it
// is, and what fills a shorter value ('0' on the left for numbers, a blank
// on the right for texts; a longer value is cut to the field).
struct RecordField {
    int start;
    int length;
    QChar filler;
};

struct PlacedField {
    RecordField field;
    QString value;
};

// A built salary payment file, or why the build stopped.
struct SalaryPaymentFile {
    bool ok = false;
    QString message;  // why the build stopped, in the window's words
    QString text;     // the records, without the CR LF the writer adds
    int count = 0;    // payment records
    std::int64_t totalCents = 0;
};

// The record from its fields in order. A field that does not start where
// the one before ended, or a record that is not length characters long, is
// a fault of the layout table and throws std::logic_error.
QString assembleRecord(const std::vector<PlacedField>& fields, int length);

// The 14-character account field from the account check's answer: a
// domestic machine form as it is, a Finnish IBAN as its machine form
// (characters 5 to 18). Empty when the account cannot fill the field (a
// rejected account or a foreign IBAN).
QString accountField(const QString& checked);

// The amount in whole cents, half away from zero.
std::int64_t amountInCents(platform::Money amount);

// The account check the builders use (the program's TarkistaPankkitili); a
// parameter so that the records stay a function of their inputs.
using AccountCheck = QString (*)(const QString&);

// The file's name from the "Hakemisto/tiedosto" text: a text holding "."
// names the file itself; any other text is a folder prefix followed by the
// day's month and day and ".1", the ending raised to ".9" while a file of
// that name is taken. Empty when ".1" to ".9" are all taken.
QString numberedFileName(const QString& folderOrFile, QDate today,
                         const std::function<bool(const QString&)>& taken);

// A date as "ddmmyy", the empty text for an invalid date.
QString ddmmyy(QDate date);

// The identification record of the pension reports (80 characters): the
// record code, the insurance number as placed, the identity code, five
// blanks and the 52-character name field.
QString pensionIdentificationRecord(const QString& code, const QString& insurance,
                                    const QString& identity, const QString& name);

// A pension report's nine-digit sum field holds 0 to 999,999,999 cents;
// anything else is refused naming the employee (what names the sum).
constexpr std::int64_t kMaxNineDigitCents = 999'999'999;
bool fitsNineDigitCents(std::int64_t cents);
QString sumOutOfRangeMessage(const QString& name, const QString& what, std::int64_t cents);

// The message when all nine numbered names of the day are taken.
QString allNamesTakenMessage();

// Writes the text with the letters converted to the 7-bit national
// characters and one CR LF after it, one byte a character in Windows-1252,
// to a temporary file that replaces an old one only when complete. Throws
// the program's error when the file cannot be written.
void writeBankFile(const QString& path, const QString& text);
// The same without the letter conversion, for the pension report files.
void writeRecordFile(const QString& path, const QString& text);

}  // namespace kx::payroll::files
