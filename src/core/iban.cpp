#include "core/iban.h"

#include "core/check_digits.h"
#include "core/context.h"
#include "core/translation.h"
#include "platform/ui/prompt.h"

#include <QHash>

namespace kx::core {

namespace {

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

bool isAsciiAlnum(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok =
            (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (!ok) return false;
    }
    return true;
}

// The machine form of the digits of a domestic account (dashes already
// removed), or the empty text when the account is not valid.
QString machineFormOfDigits(const QString& digits) {
    // Fewer than 8 digits cannot be filled by the bank-group rules, and more
    // than 14 would have to be cut, which would pay into another account.
    if (digits.size() < 8 || digits.size() > 14 || !allDigits(digits)) return {};
    const QChar first = digits[0];
    const QChar second = digits[1];
    qsizetype insertAfter;
    if (first == u'1' || first == u'2' || first == u'3' || first == u'6' || first == u'8') {
        insertAfter = 6;
    } else if (first == u'4' || first == u'5') {
        insertAfter = 7;
    } else if (first == u'7') {
        if (second == u'0') {
            insertAfter = 6;
        } else if (second == u'1') {
            insertAfter = 7;
        } else {
            insertAfter = -1;  // the groups 72..79 keep their digits as written
        }
    } else {
        return {};  // 0 and 9 are no bank group
    }
    QString machine = digits;
    if (insertAfter >= 0) machine.insert(insertAfter, QString(14 - digits.size(), QChar(u'0')));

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

bool internationalIbanOk(const QString& iban) {
    const int length = ibanLength(iban.left(2));
    if (length == 0 || iban.size() != length) return false;
    if (!allDigits(iban.mid(2, 2)) || !isAsciiAlnum(iban.mid(4))) return false;
    return mod97(iban.mid(4) + iban.left(4)) == 1;
}

void showAccountMessage(const QString& accountPart) {
    TranslMsgBox(QStringLiteral("Pankkitili ") + accountPart + QStringLiteral(" virheellinen"),
                 platform::ui::style::Exclamation, QStringLiteral("Tarkistus"));
}

}  // namespace

int ibanLength(const QString& countryCode) {
    static const QHash<QString, int> lengths = {
        {"AL", 28}, {"AD", 24}, {"AT", 20}, {"BE", 16}, {"BA", 20}, {"BG", 22}, {"CH", 21},
        {"CY", 28}, {"CZ", 24}, {"DE", 22}, {"DK", 18}, {"EE", 20}, {"ES", 24}, {"FI", 18},
        {"FR", 27}, {"GB", 22}, {"GI", 23}, {"GR", 27}, {"HR", 21}, {"HU", 28}, {"IE", 22},
        {"IL", 23}, {"IS", 26}, {"IT", 27}, {"LI", 21}, {"LT", 20}, {"LU", 20}, {"LV", 21},
        {"MC", 27}, {"ME", 22}, {"MK", 19}, {"MT", 31}, {"MU", 30}, {"NL", 18}, {"NO", 15},
        {"PT", 25}, {"PL", 28}, {"RO", 24}, {"RS", 22}, {"SE", 24}, {"SI", 19}, {"SK", 24},
        {"SM", 27}, {"TN", 24}, {"TR", 26},
    };
    if (countryCode.size() != 2) return 0;
    return lengths.value(countryCode, 0);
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
    if (englishEdition()) return account;

    QString prefix;
    QString part = s;
    if (s.size() > 4 && ibanLength(s.left(2)) > 0) {
        prefix = s.left(4);
        part = s.mid(4);
        if (prefix.left(2) != QStringLiteral("FI")) {
            // A foreign account follows its own country's rules, which only
            // the IBAN check covers; it must not go through the Finnish ones.
            if (!internationalIbanOk(s)) {
                showAccountMessage(part);
                return kAccountError;
            }
            return prefix + part.toUpper();
        }
    }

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
    // A Finnish IBAN holds the whole machine form, and its own check digits
    // must match it.
    if (!prefix.isEmpty() &&
        (digits.size() != 14 || mod97CheckDigits(machine, QStringLiteral("FI")) != prefix.mid(2))) {
        showAccountMessage(part);
        return kAccountError;
    }
    return prefix + machine;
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

bool IBANOk(const QString& iban) {
    if (iban.size() < 2 || iban[0].isDigit() || iban[1].isDigit()) return false;
    const QString s = withoutBlanks(iban);
    if (s.left(2) == QStringLiteral("FI")) {
        const QString part = s.mid(4);
        if (part.size() != 14 || TilinumeroKonekieliseksi(part) != part) return false;
    }
    return internationalIbanOk(s);
}

}  // namespace kx::core
