#include "core/hetu_ytunnus.h"

#include "core/check_digits.h"
#include "core/context.h"
#include "core/iban.h"
#include "core/translation.h"
#include "platform/ui/prompt.h"

#include <QDate>

namespace kx::core {

namespace {

const QString& hetuAlphabet() {
    static const QString alphabet = QStringLiteral("0123456789ABCDEFHJKLMNPRSTUVWXY");
    return alphabet;
}

bool dateOfBirthOk(const QString& ddmmyy, int century) {
    if (!allDigits(ddmmyy) || ddmmyy.size() != 6) return false;
    const int day = ddmmyy.left(2).toInt();
    const int month = ddmmyy.mid(2, 2).toInt();
    const int yy = ddmmyy.mid(4, 2).toInt();
    return QDate::isValid(century + yy, month, day);
}

// The English edition tells the same refusals in its own words.
QString inEdition(const QString& finnish, const QString& english) {
    return englishEdition() ? english : finnish;
}

void rejectBusinessId(const QString& text) {
    const QString tail = inEdition(
        QStringLiteral("\n\nY-tunnuksen muoto on 1234567-8 ja tilityspistetunnuksen muoto on "
                       "1234567-8-123."),
        QStringLiteral("\n\nA business ID is written 1234567-8, an establishment's ID "
                       "1234567-8-123."));
    TranslMsgBox(
        text + tail, platform::ui::style::OkOnly,
        inEdition(QStringLiteral("Y-tunnuksen tarkistus"), QStringLiteral("Business ID check")));
}

}  // namespace

int hetuCentury(QChar sign) {
    switch (sign.unicode()) {
        case u'+':
            return 1800;
        case u'-':
        case u'Y':
        case u'X':
        case u'W':
        case u'V':
        case u'U':
            return 1900;
        case u'A':
        case u'B':
        case u'C':
        case u'D':
        case u'E':
        case u'F':
            return 2000;
        default:
            return 0;
    }
}

bool HetuOk(const QString& code) {
    if (code.isEmpty()) return true;
    if (code.size() == 6) {
        // A date of birth alone carries no century; the two-digit year is
        // read as the program reads typed dates (00..29 in the 2000s).
        const int yy = code.mid(4, 2).toInt();
        return dateOfBirthOk(code, yy < 30 ? 2000 : 1900);
    }
    if (code.size() != 11) return false;
    const int century = hetuCentury(code[6]);
    if (century == 0) return false;
    const QString number = code.left(6) + code.mid(7, 3);
    if (!allDigits(number)) return false;
    // The date must exist in the century of the sign: 29 February of 1900
    // does not, of 2000 it does.
    if (!dateOfBirthOk(code.left(6), century)) return false;
    // The individual numbers 000 and 001 are never issued.
    if (code.mid(7, 3).toInt() < 2) return false;
    return hetuAlphabet()[number.toInt() % 31] == code[10];
}

namespace {

// Why the text is no business ID, in the check's own words; empty for one.
QString businessIdRefusal(const QString& businessId) {
    QString id = businessId;
    const auto invalid = [&id](const QString& more = {}) {
        return inEdition(QStringLiteral("Y-tunnus ") + id + QStringLiteral(" on virheellinen."),
                         QStringLiteral("Business ID ") + id + QStringLiteral(" is invalid.")) +
               more;
    };
    if (id.size() != 9 && id.size() != 13) return invalid();
    for (QChar c : id) {
        if (c != u'-' && (c < u'0' || c > u'9'))
            return invalid(
                inEdition(QStringLiteral(" Tunnuksessa saa olla vain numeroita ja väliviiva."),
                          QStringLiteral(" It may hold only digits and a dash.")));
    }
    if (!id.contains(u'-')) {
        // Only the nine-digit form with a leading zero is read without a
        // dash; any other first digit would be dropped unseen.
        if (id.size() != 9 || id[0] != u'0') return invalid();
        const QString last = id.right(8);
        id = last.left(7) + u'-' + last.right(1);
    }
    if (id.indexOf(u'-') != 7) {
        return inEdition(
            QStringLiteral("Maksajan tunnus (y-tunnus) ") + id +
                QStringLiteral(" on virheellinen."),
            QStringLiteral("Payer ID (business ID) ") + id + QStringLiteral(" is invalid."));
    }
    // Seven digits, a dash, the check digit; an establishment adds a dash and
    // three digits. Nothing else may follow the check digit.
    const bool establishment = id.size() == 13;
    const bool shapeOk = allDigits(id.left(7)) && allDigits(id.mid(8, 1)) &&
                         (!establishment || (id[9] == u'-' && allDigits(id.mid(10, 3))));
    if (!shapeOk) return invalid();
    static constexpr int weights[7] = {7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 7; ++i) sum += (id[i].unicode() - u'0') * weights[i];
    const int remainder = sum % 11;
    const QString checkMessage =
        inEdition(QStringLiteral("Y-tunnuksen tarkistemerkki väärin."),
                  QStringLiteral("The check digit of the business ID is wrong."));
    if (remainder == 1) return checkMessage;
    const int check = remainder == 0 ? 0 : 11 - remainder;
    if (id[8] != QChar(u'0' + check)) return checkMessage;
    return {};
}

}  // namespace

bool YtunnusOk(const QString& businessId) {
    const QString refusal = businessIdRefusal(businessId);
    if (refusal.isEmpty()) return true;
    rejectBusinessId(refusal);
    return false;
}

bool businessIdValid(const QString& businessId) { return businessIdRefusal(businessId).isEmpty(); }

bool businessIdFieldAccepts(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return true;
    const bool foreign = t.size() > 2 && t[0].isLetter() && t[1].isLetter() &&
                         t.left(2).compare(u"FI", Qt::CaseInsensitive) != 0;
    return foreign || businessIdValid(t);
}

QString ovtRefusal(const QString& ovt) {
    QString t = ovt;
    t.remove(u' ');
    if (t.isEmpty()) return {};
    const QString layout =
        QStringLiteral("OVT-tunnus ") + t +
        QStringLiteral(
            " on virheellinen: tunnus on 0037, Y-tunnus ilman väliviivaa ja enintään "
            "viisi merkkiä (esimerkiksi 003715728600).");
    if (t.size() < 12 || t.size() > 17 || !t.startsWith(QStringLiteral("0037"))) return layout;
    for (int i = 4; i < 12; ++i)
        if (!t[i].isDigit()) return layout;
    for (int i = 12; i < t.size(); ++i)
        if (t[i].unicode() > 0x7f || !t[i].isLetterOrNumber()) return layout;
    const QString id = t.mid(4, 7) + u'-' + t.mid(11, 1);
    if (!businessIdValid(id))
        return QStringLiteral("OVT-tunnus ") + t +
               QStringLiteral(" on virheellinen: sen Y-tunnus ") + id +
               QStringLiteral(" ei ole kelvollinen Y-tunnus.");
    return {};
}

QString eInvoiceAddressRefusal(const QString& address) {
    const QString compact = QString(address).remove(u' ');
    if (looksLikeIban(compact)) return accountRefusal(compact);
    if (compact.startsWith(QStringLiteral("0037"))) return ovtRefusal(compact);
    return {};
}

QString vatNumberOfBusinessId(const QString& businessId) {
    const QString id = businessId.trimmed();
    if (!businessIdValid(id)) return {};
    // The VAT number is "FI" and the eight digits of the ID itself; an
    // establishment suffix is no part of it.
    QString digits = id.size() == 9 && !id.contains(u'-') ? id.right(8) : id.left(9);
    digits.remove(u'-');
    return QStringLiteral("FI") + digits;
}

}  // namespace kx::core
