#pragma once

#include "platform/money.h"

#include <QDate>
#include <QString>

namespace kx::core {

// The Finnish bank barcode: 54 digits holding the version, the payee's
// account, the amount, the reference and the due date, printed in Code 128
// set C with a barcode font.
//
// Layouts:
//   4: "4", IBAN without its letters (16), amount (8), "000", reference (20), due date (6)
//   5: "5", IBAN without its letters (16), amount (8), RF field (23), due date (6)
//   2: "2", machine form (14), amount (8), reference (20), due date (6), "0000", check digit

// The font characters of the Code 128 set-C symbols the invoice report
// prints with its barcode font.
inline constexpr char16_t kBarcodeStart = 202;
inline constexpr char16_t kBarcodeStop = 203;
QChar barcodeFontCharacter(int symbolValue);  // 0..102

// The amount field: the cents in eight digits. An amount of one million
// euros or more does not fit and gives "00000000", which tells the payer's
// bank that the amount is to be typed; a cut amount would pay a wrong sum.
QString barcodeAmountField(kx::platform::Money amount);

// The 23-digit reference field of version 5 from an RF reference (blanks
// allowed): its two check digits, then the reference part zero-filled on the
// left to 21 digits.
QString barcodeRfField(const QString& rfReference);

// Builds one barcode. account: for versions 4 and 5 the IBAN without its
// country letters (check digits and machine form, 16 digits), for version 2
// the 14-digit machine form. reference: for versions 2 and 4 the national
// reference (blanks allowed), for version 5 the 23-digit field of
// barcodeRfField. A null due date is written as zeros. Returns the font text
// (start, 27 pair characters, check character, stop); digits receives the
// start character, the 54 digits, the check character and the stop
// character. A negative amount returns the empty text and leaves digits as
// it was (a credit note has no barcode).
QString MuodostaViivakoodi(const QString& account, kx::platform::Money amount,
                           const QString& reference, const QDate& dueDate, QString& digits,
                           const QString& version);

// The 54 digits inside a digits argument of MuodostaViivakoodi.
QString barcodeDigitString(const QString& digits);

// Normalises the selection of the invoices whose barcodes are computed:
// upper case, trimmed, a leading "AND " and trailing " AND" dropped, "WHERE "
// in front. False when the condition is on the customer table ("ASIAKK."),
// in which case nothing is to be computed and criteria is only trimmed and
// upper-cased.
bool normaliseBarcodeCriteria(QString& criteria);

// One run over a selection of invoices with the company's account.
class BarcodeRun {
  public:
    // companyAccount is the company record's account for barcodes. When it
    // is missing or rejected, ok() is false and message() holds the message
    // to show (the check of a rejected account has shown its own too).
    explicit BarcodeRun(const QString& companyAccount);

    bool ok() const { return message_.isEmpty(); }
    const QString& message() const { return message_; }

    // The barcode font text of one invoice. An RF reference with a domestic
    // company account turns the account into its IBAN for this invoice and
    // the rest of the run.
    QString barcodeFor(kx::platform::Money total, const QString& reference, const QDate& dueDate);

    const QString& account() const { return account_; }

  private:
    QString account_;
    QString machineForm_;  // for the domestic account of version 2
    QString message_;
};

}  // namespace kx::core
