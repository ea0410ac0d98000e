#include "core/iban.h"

#include "core/check_digits.h"
#include "core/context.h"
#include "core/translation.h"
#include "platform/ui/prompt.h"

#include <QRegularExpression>

namespace kx::core {

namespace {

// Two letters, two check digits and 11 to 30 letters and digits: the
// electronic form of an IBAN of some country.
bool hasIbanLayout(const QString& electronic) {
    static const QRegularExpression layout(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
    return layout.match(electronic).hasMatch();
}

QString withoutBlanks(const QString& text) {
    QString out = text;
    out.remove(QChar(u' '));
    return out;
}

bool onlyDigitsAndDashes(const QString& text) {
    for (QChar c : text) {
        if (c != u'-' && (c < u'0' || c > u'9')) return false;
    }
    return true;
}

// The machine form of the digits of a domestic account (dashes already
// removed), or the empty text when the account is not valid.
QString machineFormOfDigits(const QString& digits) {
    // Fewer than 8 digits cannot be filled by the bank-group rules, and more
    // than 14 would have to be cut, which would pay into another account.
    if (digits.size() < 8 || digits.size() > 14 || !allDigits(digits)) return {};
    // The zeros that fill an account to 14 digits go after the seventh digit
    // in the savings and cooperative banks (groups 4 and 5) and after the
    // sixth everywhere else: a Finnish IBAN always carries all 14.
    const QChar first = digits[0];
    if (first == u'0' || first == u'9') return {};  // 0 and 9 are no bank group
    const qsizetype insertAfter = (first == u'4' || first == u'5') ? 7 : 6;
    QString machine = digits;
    machine.insert(insertAfter, QString(14 - digits.size(), QChar(u'0')));

    // Luhn: the digits before the check digit weighted 2, 1, 2, ... from the
    // right; a product of two digits counts as the sum of its digits.
    static const QString pattern = QStringLiteral("2121212121212");
    const QString body = machine.left(machine.size() - 1);
    const QString weights = pattern.right(body.size());
    int sum = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        int product = (body[i].unicode() - u'0') * (weights[i].unicode() - u'0');
        if (product >= 10) product -= 9;
        sum += product;
    }
    const QChar check(u'0' + (10 - sum % 10) % 10);
    if (check != digits.back()) return {};
    return machine;
}

bool isAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// Why an IBAN in electronic form is refused, or the empty text. A Finnish
// IBAN carries the 14-digit machine form of a domestic account, which must
// pass the domestic rules too.
QString ibanRefusal(const QString& iban) {
    const QString problem = ibanProblem(iban);
    if (!problem.isEmpty()) return problem;
    if (iban.startsWith(QStringLiteral("FI")) && machineFormOfDigits(iban.mid(4)) != iban.mid(4))
        return englishEdition()
                   ? QStringLiteral("The account part is no valid Finnish account number.")
                   : QStringLiteral("Tilinumero-osa ei ole kelvollinen suomalainen tilinumero.");
    return {};
}

// The reason, when there is one, stands on a line of its own. A refused IBAN
// is named whole, country and check digits with it, in the groups of four the
// forms show it in: named by its account part alone, blanks taken away, it
// was no text the user had written or could find on the screen.
void showAccountMessage(const QString& accountPart, const QString& reason = {}) {
    QString prompt = bankAccountRefusal(accountPart);
    if (!reason.isEmpty()) prompt += QStringLiteral("|\n") + reason;
    TranslMsgBox(prompt, platform::ui::style::Exclamation, bankAccountCheckTitle());
}

}  // namespace

QString bankAccountRefusal(const QString& account) {
    return englishEdition()
               ? QStringLiteral("Bank account ") + account + QStringLiteral(" is invalid")
               : QStringLiteral("Pankkitili ") + account + QStringLiteral(" virheellinen");
}

QString bankAccountCheckTitle() {
    return englishEdition() ? QStringLiteral("Check") : QStringLiteral("Tarkistus");
}

QString ibanElectronicForm(const QString& iban) { return withoutBlanks(iban).toUpper(); }

QString ibanPrintForm(const QString& account) {
    const QString iban = ibanElectronicForm(account);
    if (!hasIbanLayout(iban)) return account;
    QString shown;
    for (qsizetype i = 0; i < iban.size(); i += 4) {
        if (i > 0) shown += u' ';
        shown += iban.mid(i, 4);
    }
    return shown;
}

bool looksLikeIban(const QString& account) {
    const QString s = withoutBlanks(account);
    return s.size() >= 2 && isAsciiLetter(s[0]) && isAsciiLetter(s[1]);
}

bool isDomesticAccount(const QString& account) {
    const QString head = account.left(2).trimmed();
    return allDigits(head);
}

QString TilinumeroKonekieliseksi(const QString& account) {
    QString s = withoutBlanks(account);
    if (s.size() < 8 || !onlyDigitsAndDashes(s)) return {};
    s.remove(QChar(u'-'));
    const QString machine = machineFormOfDigits(s);
    return machine.isEmpty() ? kAccountError : machine;
}

QString TarkistaPankkitili(const QString& account) {
    const QString s = withoutBlanks(account);
    if (s.isEmpty()) return {};
    if (englishEdition()) {
        // The English edition keeps an account as it is typed, whatever bank
        // it names; only a text laid out as an IBAN is held to its country's
        // entry of the registry, so wrong check digits are caught in both
        // editions.
        const QString iban = ibanElectronicForm(s);
        if (hasIbanLayout(iban)) {
            const QString reason = ibanRefusal(iban);
            if (!reason.isEmpty()) {
                showAccountMessage(ibanPrintForm(iban), reason);
                return kAccountError;
            }
        }
        return account;
    }

    if (s.size() > 4 && looksLikeIban(s)) {
        // Every IBAN follows its own country's entry of the registry; a
        // foreign one must not go through the Finnish account rules.
        const QString iban = ibanElectronicForm(s);
        const QString reason = ibanRefusal(iban);
        if (!reason.isEmpty()) {
            // Named as the system shows an IBAN, in groups of four, or as
            // typed when it is not laid out as one: the account part alone
            // was no text the user had typed.
            showAccountMessage(hasIbanLayout(iban) ? ibanPrintForm(iban) : account.trimmed(),
                               reason);
            return kAccountError;
        }
        return iban;
    }

    const QString& part = s;
    if (part.trimmed().size() < 8) {
        showAccountMessage(part);
        return kAccountError;
    }
    if (!onlyDigitsAndDashes(part)) return kAccountError;
    QString digits = part;
    digits.remove(QChar(u'-'));
    const QString machine = machineFormOfDigits(digits);
    if (machine.isEmpty()) {
        showAccountMessage(part);
        return kAccountError;
    }
    return machine;
}

QString accountRefusal(const QString& account) {
    const QString s = withoutBlanks(account);
    if (s.isEmpty()) return {};
    const QString refused = QStringLiteral("Pankkitili ") + s + QStringLiteral(" virheellinen");
    if (s.size() > 4 && looksLikeIban(s)) {
        const QString reason = ibanRefusal(ibanElectronicForm(s));
        return reason.isEmpty() ? QString() : refused + QStringLiteral(": ") + reason;
    }
    if (s.size() < 8 || !onlyDigitsAndDashes(s)) return refused;
    QString digits = s;
    digits.remove(QChar(u'-'));
    return machineFormOfDigits(digits).isEmpty() ? refused : QString();
}

QString TilinumeroIBAN(const QString& account) {
    if (account.isEmpty() || !isDomesticAccount(account)) return account;
    QString machine = TarkistaPankkitili(account);
    if (machine == kAccountError || machine.isEmpty()) return account;
    if (!allDigits(machine)) {
        // The English edition's check hands the account back as typed.
        machine = TilinumeroKonekieliseksi(account);
        if (!allDigits(machine)) return account;
    }
    return QStringLiteral("FI") + mod97CheckDigits(machine, QStringLiteral("FI")) + machine;
}

bool refuseIban(const QString& text) {
    const QString s = withoutBlanks(text);
    if (s.isEmpty()) return false;
    const QString iban = ibanElectronicForm(s);
    // A domestic account passes the account check, but printed in an IBAN
    // box it is no account a payer's bank takes, and no barcode is made of it.
    const QString reason =
        looksLikeIban(s) ? ibanRefusal(iban)
        : englishEdition()
            ? QStringLiteral("The account is to be given as an IBAN.")
            : QStringLiteral("Tilinumero annetaan IBAN-muodossa (maatunnus ja tarkiste alkuun).");
    if (reason.isEmpty()) return false;
    showAccountMessage(hasIbanLayout(iban) ? ibanPrintForm(iban) : text.trimmed(), reason);
    return true;
}

bool IBANOk(const QString& iban) {
    if (!looksLikeIban(iban)) return false;
    return ibanRefusal(ibanElectronicForm(iban)).isEmpty();
}

}  // namespace kx::core
