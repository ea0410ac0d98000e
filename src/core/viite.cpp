#include "core/viite.h"

#include "core/check_digits.h"
#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/fixed_width.h"
#include "core/text.h"
#include "platform/error.h"

namespace kx::core {

namespace {

QString withoutBlanks(const QString& text) {
    QString out = text;
    out.remove(QChar(u' '));
    return out;
}

int digitValue(QChar c) { return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0; }

// The weighted sum of number with the weights aligned at the right end of
// the pattern. A number longer than the pattern takes the whole pattern from
// its first digit, so its excess digits at the right weigh nothing; that
// lies outside the national format and only the builder meets it.
int weightedSum(const QString& number, const QString& pattern) {
    const QString weights =
        number.size() <= pattern.size() ? pattern.right(number.size()) : pattern;
    int sum = 0;
    for (qsizetype i = 0; i < number.size(); ++i) {
        const int weight = i < weights.size() ? digitValue(weights[i]) : 0;
        sum += digitValue(number[i]) * weight;
    }
    return sum;
}

QChar checkDigitOf(int sum) { return QChar(u'0' + (10 - sum % 10) % 10); }

}  // namespace

QString printedReference(const QString& machineForm) {
    const qsizetype length = machineForm.size();
    if (length <= 5 || length > 20) return machineForm;
    QString out;
    const qsizetype head = length % 5 == 0 ? 5 : length % 5;
    out = machineForm.left(head);
    for (qsizetype i = head; i < length; i += 5) {
        out += u' ';
        out += machineForm.mid(i, 5);
    }
    return out;
}

QString LaskeViitteenTarkiste(QString& number, const QString& weights) {
    QString clean = withoutBlanks(SiistiTeksti(number));
    if (leadingNumber(clean) == 0) {
        number.clear();
        return {};
    }
    while (clean.startsWith(u'0')) clean.remove(0, 1);
    const QString& pattern = weights.isEmpty() ? kWeights731 : weights;
    clean += checkDigitOf(weightedSum(clean, pattern));
    number = clean;
    return printedReference(clean);
}

ReferenceSettings finnishReferenceSettings(const QString& viiteAlkuosa,
                                           const QString& viiteLoppuosa, int viiteLaskuNroPituus) {
    ReferenceSettings s;
    s.prefix = viiteAlkuosa.trimmed();
    s.suffix = viiteLoppuosa.trimmed();
    s.width = viiteLaskuNroPituus < 20 ? viiteLaskuNroPituus : 0;
    s.checkMethod = 71;
    return s;
}

ReferenceSettings englishReferenceSettings(const QString& reference1, const QString& reference2,
                                           int referenceLength, const QString& bankRefCalc) {
    ReferenceSettings s;
    s.prefix = reference1.trimmed();
    s.suffix = reference2.trimmed();
    s.width = referenceLength;
    s.checkMethod = static_cast<int>(leadingNumber(bankRefCalc));
    return s;
}

QString MuodostaViite(QString& invoiceNumber, const ReferenceSettings& settings) {
    if (settings.checkMethod == 0) return {};
    const QString& weights =
        (settings.checkMethod == 61 || settings.checkMethod == 62) ? kWeights12 : kWeights731;
    const bool zeroFill = (!settings.prefix.isEmpty() || !settings.suffix.isEmpty()) &&
                          settings.width > 0 &&
                          settings.prefix.size() + settings.suffix.size() + settings.width < 20;
    if (zeroFill) {
        QString digits = settings.prefix +
                         TaytaVasemmalle(invoiceNumber, QStringLiteral("0"), settings.width) +
                         settings.suffix;
        return LaskeViitteenTarkiste(digits, weights);
    }
    return LaskeViitteenTarkiste(invoiceNumber, weights);
}

bool rfReferenceOk(const QString& text) {
    const QString s = withoutBlanks(text);
    if (!s.startsWith(QStringLiteral("RF")) || s.size() < 5 || s.size() > 25) return false;
    if (!allDigits(s.mid(2, 2))) return false;
    // mod97 refuses anything but letters and digits in the reference part.
    return mod97(s.mid(4) + s.left(4)) == 1;
}

bool ViiteOk(const QString& value) {
    const QString s = withoutBlanks(value);
    if (s.size() < 2) return false;
    if (s.startsWith(QStringLiteral("RF"))) return rfReferenceOk(s);
    // A national reference is digits only: a letter would otherwise count as
    // a zero and let a mistyped reference pass.
    if (!allDigits(s)) return false;
    QString body = s.left(s.size() - 1);
    while (body.startsWith(u'0')) body.remove(0, 1);
    // Nothing but zeros before the check digit is no reference, and more than
    // 19 digits before it lies outside the national format.
    if (body.isEmpty() || body.size() > kWeights731.size()) return false;
    return checkDigitOf(weightedSum(body, kWeights731)) == s.back();
}

QString MuodostaRFViite(QString& reference) {
    if (reference.startsWith(QStringLiteral("RF"))) return reference;
    reference.remove(QChar(u' '));
    if (!allDigits(reference)) {
        throw platform::Error(platform::errc::TypeMismatch,
                              platform::englishTexts() ? QStringLiteral("Type mismatch")
                                                       : QStringLiteral("Tyyppiristiriita"));
    }
    return QStringLiteral("RF") + mod97CheckDigits(reference, QStringLiteral("RF")) + reference;
}

QString MuodostaViite(QString& invoiceNumber) {
    const bool english = KieliKoodi == u"UK";
    ReferenceSettings settings;
    const StepResult read = runStep([&] {
        platform::db::Database handle;
        platform::db::Recordset rs;
        AvaaTietokanta(handle);
        rs = handle.openRecordset(english ? QStringLiteral("company") : QStringLiteral("Yhtio"));
        auto text = [&](const char* name) { return KentanArvo(rs.value(QString::fromLatin1(name)), 10).toText(); };
        auto number = [&](const char* name) {
            return static_cast<int>(KentanArvo(rs.value(QString::fromLatin1(name)), 4).toInt());
        };
        settings = english ? englishReferenceSettings(text("reference_1"), text("reference_2"),
                                                      number("reference_length"), text("bank_ref_calc"))
                           : finnishReferenceSettings(text("ViiteAlkuosa"), text("ViiteLoppuosa"),
                                                      number("ViiteLaskuNroPituus"));
        rs.close();
    });
    if (read == StepResult::Abandoned) return QString();
    return MuodostaViite(invoiceNumber, settings);
}

}  // namespace kx::core
