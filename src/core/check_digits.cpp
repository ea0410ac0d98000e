#include "core/check_digits.h"

namespace kx::core {

int mod97(const QString& digitsAndLetters) {
    if (digitsAndLetters.isEmpty()) return -1;
    int remainder = 0;
    for (QChar c : digitsAndLetters) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            remainder = (remainder * 10 + (u - u'0')) % 97;
        } else {
            int value;
            if (u >= u'A' && u <= u'Z') {
                value = u - u'A' + 10;
            } else if (u >= u'a' && u <= u'z') {
                value = u - u'a' + 10;
            } else {
                return -1;
            }
            remainder = (remainder * 100 + value) % 97;
        }
    }
    return remainder;
}

QString mod97CheckDigits(const QString& body, const QString& code) {
    const int remainder = mod97(body + code + QStringLiteral("00"));
    if (remainder < 0) return {};
    return QStringLiteral("%1").arg(98 - remainder, 2, 10, QChar(u'0'));
}

bool allDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

}  // namespace kx::core
