#include "core/barcode.h"

#include "core/check_digits.h"
#include "core/fixed_width.h"
#include "core/iban.h"
#include "core/viite.h"

namespace kx::core {

namespace {

using platform::Money;

QString withoutBlanks(const QString& text) {
    QString out = text;
    out.remove(QChar(u' '));
    return out;
}

const QString& accountAdvice() {
    static const QString advice = QStringLiteral(
        "  Merkitse viivakoodissa käytettävä pankkitili laskuttajan tietoihin, kohtaan "
        "'Pankkitili1'");
    return advice;
}

}  // namespace

QChar barcodeFontCharacter(int symbolValue) {
    if (symbolValue == 0) return QChar(char16_t(204));
    if (symbolValue <= 94) return QChar(char16_t(symbolValue + 32));
    return QChar(char16_t(symbolValue + 97));
}

QString barcodeAmountField(Money amount) {
    const std::int64_t cents = amount.rounded(2).raw() / 100;
    if (cents > 99999999) return QStringLiteral("00000000");
    return QStringLiteral("%1").arg(cents, 8, 10, QChar(u'0'));
}

QString barcodeRfField(const QString& rfReference) {
    const QString s = withoutBlanks(rfReference);
    return s.mid(2, 2) + TaytaVasemmalle(s.mid(4), QStringLiteral("0"), 21);
}

QString barcodeDigitString(const QString& digits) { return digits.mid(1, digits.size() - 3); }

QString MuodostaViivakoodi(const QString& account, Money amount, const QString& reference,
                           const QDate& dueDate, QString& digits, const QString& version) {
    if (amount.isNegative()) return {};

    // A field that does not fit its place would move every digit after it
    // and send the payer's bank a wrong payment, so such input gives no
    // barcode at all.
    QString referenceField;
    int accountLength;
    if (version == QStringLiteral("2") || version == QStringLiteral("4")) {
        const QString ref = withoutBlanks(reference);
        if (ref.size() > 20 || (!ref.isEmpty() && !allDigits(ref))) return {};
        referenceField = TaytaVasemmalle(ref, QStringLiteral("0"), 20);
        if (version == QStringLiteral("4")) referenceField.prepend(QStringLiteral("000"));
        accountLength = version == QStringLiteral("2") ? 14 : 16;
    } else if (version == QStringLiteral("5")) {
        if (reference.size() != 23 || !allDigits(reference)) return {};
        referenceField = reference;
        accountLength = 16;
    } else {
        return {};
    }
    if (account.size() != accountLength || !allDigits(account)) return {};

    const QString dueField =
        dueDate.isValid() ? dueDate.toString(QStringLiteral("yyMMdd")) : QStringLiteral("000000");
    QString digitString =
        version + account + barcodeAmountField(amount) + referenceField + dueField;
    if (version == QStringLiteral("2")) digitString += QStringLiteral("0000");

    QString text{QChar(kBarcodeStart)};
    int code128Sum = 105;
    int checkSum = 0;  // version 2: weights 3, 7, 1 from the first digit
    static constexpr int weights[3] = {3, 7, 1};
    int position = 0;
    for (qsizetype i = 0; i + 1 < digitString.size(); i += 2) {
        const int high = digitString[i].unicode() - u'0';
        const int low = digitString[i + 1].unicode() - u'0';
        const int value = high * 10 + low;
        ++position;
        text += barcodeFontCharacter(value);
        code128Sum += position * value;
        checkSum += high * weights[i % 3] + low * weights[(i + 1) % 3];
    }
    if (version == QStringLiteral("2")) {
        // The 53rd digit (the last of the reserve) pairs with the check digit.
        const int last = digitString.back().unicode() - u'0';
        checkSum += last * weights[(digitString.size() - 1) % 3];
        const int checkDigit = (10 - checkSum % 10) % 10;
        digitString += QChar(u'0' + checkDigit);
        const int value = last * 10 + checkDigit;
        ++position;
        text += barcodeFontCharacter(value);
        code128Sum += position * value;
    }
    const QChar check = barcodeFontCharacter(code128Sum % 103);
    text += check;
    text += QChar(kBarcodeStop);
    digits = QChar(kBarcodeStart) + digitString + check + QChar(kBarcodeStop);
    return text;
}

bool normaliseBarcodeCriteria(QString& criteria) {
    criteria = criteria.toUpper().trimmed();
    // The report road hands the condition in Jet SQL, where the table
    // stands in brackets.
    if (criteria.contains(QStringLiteral("ASIAKK.")) ||
        criteria.contains(QStringLiteral("[ASIAKK].")))
        return false;
    if (criteria == QStringLiteral("WHERE")) criteria.clear();
    if (!criteria.isEmpty()) {
        if (criteria.startsWith(QStringLiteral("AND "))) criteria = criteria.mid(4);
        if (criteria.endsWith(QStringLiteral(" AND"))) criteria.chop(4);
        if (!criteria.startsWith(QStringLiteral("WHERE")))
            criteria.prepend(QStringLiteral("WHERE "));
    }
    return true;
}

BarcodeRun::BarcodeRun(const QString& companyAccount) {
    QString account = companyAccount;
    if (!isDomesticAccount(account)) account.remove(QChar(u' '));
    const qsizetype blank = account.indexOf(u' ');
    if (blank >= 0) account = account.mid(blank + 1);

    if (account.isEmpty()) {
        message_ = QStringLiteral("Pankkitili puuttuu.") + accountAdvice();
        return;
    }
    const QString checked = TarkistaPankkitili(account);
    // The bank barcode carries Finnish accounts only; a foreign IBAN would
    // not fit its fixed account field.
    const bool usable = checked != kAccountError && !checked.isEmpty() &&
                        (allDigits(checked) ||
                         (checked.startsWith(QStringLiteral("FI")) && allDigits(checked.mid(2))));
    if (!usable) {
        message_ = QStringLiteral("Pankkitili virheellinen.") + accountAdvice() + u'.';
        return;
    }
    // The checked form, not the typed one: an IBAN written with dashes or a
    // short domestic part must still give the 16 digits of the barcode.
    if (allDigits(checked)) {
        machineForm_ = checked;
        account_ = account;
    } else {
        account_ = checked;
    }
}

QString BarcodeRun::barcodeFor(Money total, const QString& reference, const QDate& dueDate) {
    if (!ok()) return {};
    // A reference typed "rf61 6987 ..." is the same RF reference.
    const QString ref = electronicReference(reference);
    QString version;
    QString referenceField = ref;
    if (ref.startsWith(QStringLiteral("RF"))) {
        if (!machineForm_.isEmpty()) {
            account_ = TilinumeroIBAN(machineForm_);
            machineForm_.clear();
        }
        version = QStringLiteral("5");
        referenceField = barcodeRfField(ref);
    } else {
        version = machineForm_.isEmpty() ? QStringLiteral("4") : QStringLiteral("2");
    }
    const QString barcodeAccount = machineForm_.isEmpty() ? account_.mid(2) : machineForm_;
    QString digits;
    return MuodostaViivakoodi(barcodeAccount, total, referenceField, dueDate, digits, version);
}

}  // namespace kx::core
