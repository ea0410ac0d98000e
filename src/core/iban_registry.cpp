#include "core/iban_registry.h"

#include "core/check_digits.h"
#include "core/context.h"

#include <QStringView>
#include <algorithm>
#include <iterator>

namespace kx::core {

namespace {

struct Country {
    const char16_t* code;
    const char16_t* bban;
};

// The registry's countries and the structure of their BBAN.
const Country kCountries[] = {
    {u"AD", u"4!n4!n12!c"},
    {u"AE", u"3!n16!n"},
    {u"AL", u"8!n16!c"},
    {u"AT", u"5!n11!n"},
    {u"AZ", u"4!a20!c"},
    {u"BA", u"3!n3!n8!n2!n"},
    {u"BE", u"3!n7!n2!n"},
    {u"BG", u"4!a4!n2!n8!c"},
    {u"BH", u"4!a14!c"},
    {u"BI", u"5!n5!n11!n2!n"},
    {u"BR", u"8!n5!n10!n1!a1!c"},
    {u"BY", u"4!c4!n16!c"},
    {u"CH", u"5!n12!c"},
    {u"CR", u"4!n14!n"},
    {u"CY", u"3!n5!n16!c"},
    {u"CZ", u"4!n6!n10!n"},
    {u"DE", u"8!n10!n"},
    {u"DJ", u"5!n5!n11!n2!n"},
    {u"DK", u"4!n9!n1!n"},
    {u"DO", u"4!c20!n"},
    {u"EE", u"2!n2!n11!n1!n"},
    {u"EG", u"4!n4!n17!n"},
    {u"ES", u"4!n4!n1!n1!n10!n"},
    {u"FI", u"3!n11!n"},
    {u"FK", u"2!a12!n"},
    {u"FO", u"4!n9!n1!n"},
    {u"FR", u"5!n5!n11!c2!n"},
    {u"GB", u"4!a6!n8!n"},
    {u"GE", u"2!a16!n"},
    {u"GI", u"4!a15!c"},
    {u"GL", u"4!n9!n1!n"},
    {u"GR", u"3!n4!n16!c"},
    {u"GT", u"4!c20!c"},
    {u"HN", u"4!a20!n"},
    {u"HR", u"7!n10!n"},
    {u"HU", u"3!n4!n1!n15!n1!n"},
    {u"IE", u"4!a6!n8!n"},
    {u"IL", u"3!n3!n13!n"},
    {u"IQ", u"4!a3!n12!n"},
    {u"IS", u"4!n2!n6!n10!n"},
    {u"IT", u"1!a5!n5!n12!c"},
    {u"JO", u"4!a4!n18!c"},
    {u"KW", u"4!a22!c"},
    {u"KZ", u"3!n13!c"},
    {u"LB", u"4!n20!c"},
    {u"LC", u"4!a24!c"},
    {u"LI", u"5!n12!c"},
    {u"LT", u"5!n11!n"},
    {u"LU", u"3!n13!c"},
    {u"LV", u"4!a13!c"},
    {u"LY", u"3!n3!n15!n"},
    {u"MC", u"5!n5!n11!c2!n"},
    {u"MD", u"2!c18!c"},
    {u"ME", u"3!n13!n2!n"},
    {u"MK", u"3!n10!c2!n"},
    {u"MN", u"4!n12!n"},
    {u"MR", u"5!n5!n11!n2!n"},
    {u"MT", u"4!a5!n18!c"},
    {u"MU", u"4!a2!n2!n12!n3!n3!a"},
    {u"NI", u"4!a20!n"},
    {u"NL", u"4!a10!n"},
    {u"NO", u"4!n6!n1!n"},
    {u"OM", u"3!n16!c"},
    {u"PK", u"4!a16!c"},
    {u"PL", u"8!n16!n"},
    {u"PS", u"4!a21!c"},
    {u"PT", u"4!n4!n11!n2!n"},
    {u"QA", u"4!a21!c"},
    {u"RO", u"4!a16!c"},
    {u"RS", u"3!n13!n2!n"},
    {u"RU", u"9!n5!n15!c"},
    {u"SA", u"2!n18!c"},
    {u"SC", u"4!a2!n2!n16!n3!a"},
    {u"SD", u"2!n12!n"},
    {u"SE", u"3!n16!n1!n"},
    {u"SI", u"5!n8!n2!n"},
    {u"SK", u"4!n6!n10!n"},
    {u"SM", u"1!a5!n5!n12!c"},
    {u"SO", u"4!n3!n12!n"},
    {u"ST", u"4!n4!n11!n2!n"},
    {u"SV", u"4!a20!n"},
    {u"TL", u"3!n14!n2!n"},
    {u"TN", u"2!n3!n13!n2!n"},
    {u"TR", u"5!n1!n16!c"},
    {u"UA", u"6!n19!c"},
    {u"VA", u"3!n15!n"},
    {u"VG", u"4!a16!n"},
    {u"XK", u"4!n10!n2!n"},
    {u"YE", u"4!a4!n18!c"},
};

const Country* countryOf(QStringView code) {
    const auto found = std::lower_bound(
        std::begin(kCountries), std::end(kCountries), code,
        [](const Country& c, QStringView wanted) { return QStringView(c.code) < wanted; });
    if (found == std::end(kCountries) || QStringView(found->code) != code) return nullptr;
    return found;
}

// One run of the structure: so many characters of one kind.
struct Run {
    int length;
    char16_t kind;  // 'n' digits, 'a' upper-case letters, 'c' either
};

template <typename Visit>
void forEachRun(QStringView bban, Visit&& visit) {
    int length = 0;
    for (QChar c : bban) {
        if (c.isDigit()) {
            length = length * 10 + (c.unicode() - u'0');
        } else if (c == u'!') {
            continue;
        } else {
            visit(Run{length, c.unicode()});
            length = 0;
        }
    }
}

int lengthOf(const Country& country) {
    int length = 4;
    forEachRun(country.bban, [&](const Run& run) { length += run.length; });
    return length;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isUpperLetter(QChar c) { return c >= u'A' && c <= u'Z'; }

bool fits(QChar c, char16_t kind) {
    switch (kind) {
        case u'n':
            return isDigit(c);
        case u'a':
            return isUpperLetter(c);
        default:
            return isDigit(c) || isUpperLetter(c);
    }
}

// The English edition tells the reasons in its own words.
QString inEdition(const char16_t* finnish, const char16_t* english) {
    return QString::fromUtf16(englishEdition() ? english : finnish);
}

QString kindText(char16_t kind) {
    switch (kind) {
        case u'n':
            return inEdition(u"numero", u"a digit");
        case u'a':
            return inEdition(u"kirjain", u"a letter");
        default:
            return inEdition(u"kirjain tai numero", u"a letter or a digit");
    }
}

QString characterProblem(qsizetype index, char16_t kind) {
    return inEdition(u"IBANin %1. merkin pitää olla %2.", u"Character %1 of the IBAN must be %2.")
        .arg(index + 1)
        .arg(kindText(kind));
}

}  // namespace

int ibanLength(const QString& countryCode) {
    if (countryCode.size() != 2) return 0;
    const Country* country = countryOf(countryCode);
    return country ? lengthOf(*country) : 0;
}

QStringList ibanCountryCodes() {
    QStringList codes;
    for (const Country& country : kCountries) codes << QString::fromUtf16(country.code);
    return codes;
}

QString ibanProblem(const QString& iban) {
    const QString code = iban.left(2);
    const Country* country = iban.size() >= 2 ? countryOf(code) : nullptr;
    if (!country)
        return inEdition(u"Maatunnusta %1 ei ole IBAN-maiden luettelossa.",
                         u"Country code %1 is not in the list of IBAN countries.")
            .arg(code);
    const int length = lengthOf(*country);
    if (iban.size() != length) {
        return inEdition(u"Maan %1 IBANissa on %2 merkkiä, tässä %3.",
                         u"An IBAN of %1 has %2 characters, this one %3.")
            .arg(code)
            .arg(length)
            .arg(iban.size());
    }
    for (qsizetype i = 2; i < 4; ++i)
        if (!isDigit(iban[i])) return characterProblem(i, u'n');
    qsizetype at = 4;
    QString problem;
    forEachRun(country->bban, [&](const Run& run) {
        for (int k = 0; k < run.length && problem.isEmpty(); ++k, ++at)
            if (!fits(iban[at], run.kind)) problem = characterProblem(at, run.kind);
    });
    if (!problem.isEmpty()) return problem;
    if (mod97(iban.mid(4) + iban.left(4)) != 1)
        return inEdition(u"IBANin tarkistenumerot eivät täsmää.",
                         u"The check digits of the IBAN do not match.");
    return {};
}

}  // namespace kx::core
