#pragma once

#include "platform/value.h"

#include <QString>

namespace kx::core {

// The program writes XML (e-invoices, SEPA payment files, income-register
// reports) by filling templates line by line: one element per line, a
// placeholder (the upper-case field name) as the whole text of an element or
// as a whole attribute value. These are the pieces every such writer shares.

// The table of characters written as numeric character references under the
// "UTF-8" option: 101 lines separated by CR LF, each line a character, its
// numeric reference, its named entity and the numeric reference again,
// separated by tabs; the five XML-special characters first, then codes 160
// to 255 (the multiplication and division signs after 191); an empty last
// line.
const QString& utf8ConversionTable();

// Every character of the conversion table written as "&#", its code and ";".
QString KoodaaXmlMerkit(const QString& text);

// The five XML-special characters & < > " ' written as entity references,
// and the characters XML cannot carry at all (control characters other than
// tab, line feed and carriage return) dropped.
QString escapeXmlText(const QString& text);

// How XmlKentta writes a value.
struct XmlFieldOptions {
    // Delimiters around the placeholder: empty for an element's text (">"
    // name "<"); the writers pass the double quote for attribute values.
    QString prefix;
    QString suffix;
    // "UTF-8": the table's characters as numeric references; "BASICLATIN":
    // the bank's Basic Latin set; "KX_ASCII": plain ASCII; anything else:
    // the value as it is. Compared in upper case.
    QString characterSet;
    // Numbers with "." whatever the locale's decimal separator is.
    bool decimalPoint = false;
    // The locale's decimal separator and short date format; empty: ask the
    // user's locale.
    QString decimalSeparator;
    QString shortDateFormat;
};

// Fills every occurrence of placeholder in xmlTemplate with the value of a
// field of DAO type daoType. Numbers are written without grouping or fixed
// decimals (12.5, 100); dates in the short date form; the field "ALVREKPVM"
// as YYYYMMDD; texts escaped for XML after the character-set option. A Null
// value leaves an empty element, which PoistaTyhjatXmlKentat removes.
QString XmlKentta(const QString& xmlTemplate, const QString& placeholder, const QString& fieldName,
                  const kx::platform::Value& fieldValue, int daoType,
                  const XmlFieldOptions& options = {});

// Fills with a given text value. value is written back in the form the
// document carries it (after the character-set option, before escaping), so
// a caller that reuses it gets what a reader of the document would read.
QString XmlKentta(const QString& xmlTemplate, const QString& placeholder, QString& value,
                  const XmlFieldOptions& options = {});

// Removes the elements that stayed empty after filling: each empty element
// (nothing between its tags) is taken out of its line, and a line left with
// nothing goes; then, pass after pass, a container's opening line followed
// directly by its closing line goes too. Lines are separated by CR LF.
QString PoistaTyhjatXmlKentat(const QString& xml);

// Repairs UTF-8 letters that were read as single Windows-1252 bytes (Ã¤ to
// ä ...), the escapes \u00e4 and \u00f6, and the right single quotation mark
// read the same way (to the apostrophe). text holds the result too.
QString KorjaaSkandit(QString& text);

// Decodes the \uXXXX escapes of a JSON text (also written \UXXXX) into their
// characters, surrogate pairs included. The escapes of the double quote, the
// backslash and the control characters stay as they are, so a JSON text
// keeps its structure; an escaped backslash ("\\") is not the start of an
// escape. Then KorjaaSkandit. text holds the result too.
QString PuraUnicodeMerkit(QString& text);

}  // namespace kx::core
