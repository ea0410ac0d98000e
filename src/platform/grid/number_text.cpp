#include "platform/grid/number_text.h"

#include "platform/error.h"
#include "platform/number_entry.h"

#include <QLocale>

namespace kx::platform::grid {

namespace {

// Money keeps four decimals; five and six are shown with zeros.
QString withDecimals(Money value, int decimals) {
    QString text = value.toText(std::min(decimals, 4));
    if (decimals > 4) text += QString(decimals - 4, u'0');
    return text;
}

bool isSpace(QChar c) { return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F); }

// The text with the grid's characters turned into the plain form ("." and no
// grouping); the empty text when it holds anything else.
QString plainForm(QStringView text, NumberChars chars, bool* ok) {
    *ok = false;
    QString plain;
    plain.reserve(text.size());
    const bool spaceGroups = isSpace(chars.thousand);
    bool point = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            plain += c;
        } else if ((c == chars.decimal || (c == u'.' && chars.thousand != u'.')) && !point) {
            point = true;
            plain += u'.';
        } else if ((c == u'-' || c == QChar(0x2212)) && plain.isEmpty()) {
            plain += u'-';
        } else if (c == chars.thousand || (spaceGroups && isSpace(c))) {
            if (point) return {};
        } else {
            return {};
        }
    }
    *ok = true;
    return plain;
}

}  // namespace

QString plainNumber(Money value, const CellFormat& format) {
    return withDecimals(value, format.decimals);
}

QString editNumber(Money value, const CellFormat& format, NumberChars chars) {
    QString text = withDecimals(value, format.decimals);
    return text.replace(u'.', chars.decimal);
}

QString formatNumber(Money value, const CellFormat& format, NumberChars chars) {
    const QString plain = withDecimals(value, format.decimals);
    if (!format.grouping) return QString(plain).replace(u'.', chars.decimal);
    const bool negative = plain.startsWith(u'-');
    const qsizetype dot = plain.indexOf(u'.');
    const QString whole =
        plain.mid(negative ? 1 : 0, (dot < 0 ? plain.size() : dot) - (negative ? 1 : 0));
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += chars.thousand;
        grouped += whole[i];
    }
    QString text = negative ? QStringLiteral("-") + grouped : grouped;
    if (dot >= 0) text += chars.decimal + plain.mid(dot + 1);
    return text;
}

std::optional<Money> readNumber(QStringView text, const CellFormat& format, NumberChars chars) {
    // The reading the forms' number fields have: a pasted 0,125031 was cut
    // to four decimals and then rounded halves to even, to 0,12, and 2,005
    // stood as 2,00 in a cell and 2,01 in a field. Digits beyond what an
    // amount holds are no number of the cell either.
    return readTypedNumber(text, format.decimals, chars.decimal, chars.thousand);
}

NumberRefusal numberTypingRefusal(QStringView text, const CellFormat& format, NumberChars chars) {
    bool ok = false;
    const QString plain = plainForm(text, chars, &ok);
    if (!ok) return NumberRefusal::NotNumber;
    if (plain.startsWith(u'-') && format.minimum >= Money()) return NumberRefusal::Minus;
    const qsizetype dot = plain.indexOf(u'.');
    // A cell without decimals takes no separator at all: that is a character
    // it does not take rather than a decimal too many.
    if (dot >= 0 && format.decimals == 0) return NumberRefusal::NotNumber;
    if (dot >= 0 && plain.size() - dot - 1 > format.decimals) return NumberRefusal::Decimals;
    return NumberRefusal::None;
}

bool numberTypingAllowed(QStringView text, const CellFormat& format, NumberChars chars) {
    return numberTypingRefusal(text, format, chars) == NumberRefusal::None;
}

}  // namespace kx::platform::grid
