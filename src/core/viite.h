#pragma once

#include <QString>

namespace kx::core {

// Payment references of sales invoices: the Finnish national reference
// (check digit by the weights 7, 3, 1 from the right), its printed form in
// groups of five, and the international creditor reference (RF, ISO 11649).
//
// Three forms of one reference: the machine form (digits only, no leading
// zeros, check digit last), the printed form (the machine form in groups of
// five counted from the right) and the RF form ("RF", two check digits, the
// machine form).

// The default weights: the rightmost digit weight 7, then 3, 1, 7, ...
inline const QString kWeights731 = QStringLiteral("7137137137137137137");
// The alternative weights of the English edition's check methods 61 and 62.
inline const QString kWeights12 = QStringLiteral("1212121212121212121212121");

// Computes the check digit of number with the weights (empty: 7-3-1). On
// return number holds the machine form; the result is the printed form. Both
// are empty when number has no numeric value (empty, "0", a row of zeros).
QString LaskeViitteenTarkiste(QString& number, const QString& weights = {});

// The printed form of a machine form: groups of five from the right for
// machine forms of 6 to 20 characters; shorter and longer ones unchanged.
QString printedReference(const QString& machineForm);

// How a company builds the references of its invoices, as its company record
// says.
struct ReferenceSettings {
    QString prefix;  // digits before the invoice number (trimmed)
    QString suffix;  // digits after the invoice number (trimmed)
    int width = 0;   // width of the invoice-number part; 0 = as it is
    // The English edition's check method (the leading number of
    // bank_ref_calc): 0 no reference, 61 and 62 the 1-2 weights, others 7-3-1.
    // The Finnish edition always uses 7-3-1.
    int checkMethod = 71;
};

// The settings of a Finnish company record (Yhtio): a width of 20 or more
// reads as 0.
ReferenceSettings finnishReferenceSettings(const QString& viiteAlkuosa,
                                           const QString& viiteLoppuosa, int viiteLaskuNroPituus);
// The settings of an English company record (company).
ReferenceSettings englishReferenceSettings(const QString& reference1, const QString& reference2,
                                           int referenceLength, const QString& bankRefCalc);

// Whether references are built from the prefix, the zero-filled invoice
// number and the suffix: there is a prefix or suffix, a width, and room for
// them all (prefix + suffix + width below 20). Otherwise the invoice number
// alone makes the reference, and the prefix and suffix are not used.
bool referenceUsesParts(const ReferenceSettings& settings);

// The printed reference of an invoice. With a prefix or suffix, a width and
// room for them all (prefix + suffix + width below 20), the reference is built
// from prefix, the invoice number zero-filled to the width, and suffix.
// Otherwise it is built from the invoice number alone, and invoiceNumber is
// replaced by the machine form. An empty base or one of zeros gives the empty
// reference. A base holding anything but digits, one that would give more
// than 20 digits, or (with the 7-3-1 weights) one of fewer than 3 significant
// digits, which would give a reference below the national minimum of 4,
// throws Error 5 with a message that names the base and the reason.
QString MuodostaViite(QString& invoiceNumber, const ReferenceSettings& settings);
// The same with the settings of the current company record (Yhtio, or
// company in the English edition). A record that cannot be read goes to the
// central error handler: retry reads it again, continue builds the reference
// without a prefix, suffix or width, and leaving gives the empty text. A base
// that is refused goes to the handler too, and gives the empty text.
QString MuodostaViite(QString& invoiceNumber);

// True for a valid national reference (blanks anywhere, digits only, 4 to 20
// digits with the check digit; leading zeros are allowed and do not count)
// and for an RF reference, "RF" in either case, whose ISO 11649 check digits
// are right.
bool ViiteOk(const QString& value);

// True when text is an RF creditor reference with the right check digits:
// "RF", two digits and 1 to 21 letters or digits, blanks and letter case
// ignored.
bool rfReferenceOk(const QString& text);

// The RF form of a national reference. reference loses its blanks (in the
// caller's variable too). A text already beginning with "RF", in either case,
// comes back in its electronic form (in the caller's variable too). A
// reference with anything but digits throws Error 13 (type mismatch).
QString MuodostaRFViite(QString& reference);

// A reference as people type and print it in its electronic form, the form
// it is stored and written in: no blanks, and an RF reference in upper case.
QString electronicReference(const QString& reference);

}  // namespace kx::core
