#include "core/viite.h"

#include "core/check_digits.h"
#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/fixed_width.h"
#include "core/text.h"
#include "platform/error.h"
#include "platform/value.h"

#include <climits>
#include <cmath>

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

bool startsWithRf(const QString& withoutBlanks) {
    return withoutBlanks.startsWith(QStringLiteral("RF"), Qt::CaseInsensitive);
}

[[noreturn]] void refuseBase(const QString& base, const QString& finnish, const QString& english) {
    const bool inEnglish = platform::englishTexts();
    throw platform::Error(platform::errc::InvalidProcedureCall,
                          (inEnglish ? QStringLiteral("No reference number can be built from ")
                                     : QStringLiteral("Viitenumeroa ei voi muodostaa luvusta ")) +
                              base + QStringLiteral(": ") + (inEnglish ? english : finnish));
}

// The base a reference is built from: digits only, and few enough that the
// reference with its check digit stays within the national format of 4 to
// 20 digits. weights731 is false for the English edition's 1-2 weights, whose
// references are not national ones and have no lower bound.
void checkReferenceBase(const QString& base, bool weights731) {
    const QString digits = withoutBlanks(SiistiTeksti(base));
    if (digits.isEmpty()) return;  // no number: the empty reference
    if (!allDigits(digits))
        refuseBase(base, QStringLiteral("siinä saa olla vain numeroita."),
                   QStringLiteral("it may hold digits only."));
    qsizetype significant = digits.size();
    while (significant > 0 && digits[digits.size() - significant] == u'0') --significant;
    if (significant == 0) return;  // zeros only: the empty reference
    if (significant > kWeights731.size())
        refuseBase(base, QStringLiteral("viitteessä olisi yli 20 numeroa."),
                   QStringLiteral("the reference would have more than 20 digits."));
    if (weights731 && significant < 3)
        refuseBase(base, QStringLiteral("viitteessä pitää olla vähintään 4 numeroa."),
                   QStringLiteral("a reference has at least 4 digits."));
}

}  // namespace

QString electronicReference(const QString& reference) {
    const QString s = withoutBlanks(reference);
    return startsWithRf(s) ? s.toUpper() : s;
}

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
    // The method is the leading number's whole part; one beyond any method
    // (such as 1e300) is "any other", the 7-3-1 weights.
    const double method = std::trunc(leadingNumber(bankRefCalc));
    const std::optional<std::int64_t> whole = platform::roundedWholeNumber(method);
    s.checkMethod = whole ? platform::narrowedToInt(*whole).value_or(71) : 71;
    return s;
}

bool referenceUsesParts(const ReferenceSettings& settings) {
    return (!settings.prefix.isEmpty() || !settings.suffix.isEmpty()) && settings.width > 0 &&
           settings.prefix.size() + settings.suffix.size() + settings.width < 20;
}

QString MuodostaViite(QString& invoiceNumber, const ReferenceSettings& settings) {
    if (settings.checkMethod == 0) return {};
    const bool alternative = settings.checkMethod == 61 || settings.checkMethod == 62;
    const QString& weights = alternative ? kWeights12 : kWeights731;
    if (referenceUsesParts(settings)) {
        QString digits = settings.prefix +
                         TaytaVasemmalle(invoiceNumber, QStringLiteral("0"), settings.width) +
                         settings.suffix;
        checkReferenceBase(digits, !alternative);
        return LaskeViitteenTarkiste(digits, weights);
    }
    checkReferenceBase(invoiceNumber, !alternative);
    return LaskeViitteenTarkiste(invoiceNumber, weights);
}

bool rfReferenceOk(const QString& text) {
    const QString s = withoutBlanks(text).toUpper();
    if (!s.startsWith(QStringLiteral("RF")) || s.size() < 5 || s.size() > 25) return false;
    if (!allDigits(s.mid(2, 2))) return false;
    // mod97 refuses anything but letters and digits in the reference part.
    return mod97(s.mid(4) + s.left(4)) == 1;
}

bool ViiteOk(const QString& value) {
    const QString s = withoutBlanks(value);
    if (s.size() < 2) return false;
    if (startsWithRf(s)) return rfReferenceOk(s);
    // A national reference is digits only: a letter would otherwise count as
    // a zero and let a mistyped reference pass.
    if (!allDigits(s) || s.size() > 20) return false;
    QString body = s.left(s.size() - 1);
    while (body.startsWith(u'0')) body.remove(0, 1);
    // 4 to 20 digits with the check digit; leading zeros are no digits of
    // the reference.
    if (body.size() < 3 || body.size() > kWeights731.size()) return false;
    return checkDigitOf(weightedSum(body, kWeights731)) == s.back();
}

QString MuodostaRFViite(QString& reference) {
    if (startsWithRf(withoutBlanks(reference))) {
        reference = electronicReference(reference);
        return reference;
    }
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
        auto text = [&](const char* name) {
            return KentanArvo(rs.value(QString::fromLatin1(name)), 10).toText();
        };
        // A width beyond int's range is no width the zero fill could use:
        // it reads as the nearest int, which leaves the fill out.
        auto number = [&](const char* name) {
            const std::int64_t value = KentanArvo(rs.value(QString::fromLatin1(name)), 4).toInt();
            return platform::narrowedToInt(value).value_or(value < 0 ? INT_MIN : INT_MAX);
        };
        settings = english
                       ? englishReferenceSettings(text("reference_1"), text("reference_2"),
                                                  number("reference_length"), text("bank_ref_calc"))
                       : finnishReferenceSettings(text("ViiteAlkuosa"), text("ViiteLoppuosa"),
                                                  number("ViiteLaskuNroPituus"));
        rs.close();
    });
    if (read == StepResult::Abandoned) return QString();
    // A base that makes no reference (letters in it, too many digits) is
    // shown through the error handler; the reference is then empty.
    QString reference;
    runStep([&] { reference = MuodostaViite(invoiceNumber, settings); });
    return reference;
}

}  // namespace kx::core
