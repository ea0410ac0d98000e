#include "core/text.h"

#include "core/context.h"
#include "core/locale_settings.h"
#include "core/tags.h"
#include "core/translation.h"
#include "platform/error.h"
#include "platform/number_entry.h"
#include "platform/ui/prompt.h"

#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kx::core {

using kx::platform::Money;

namespace {

constexpr int kMaxOccurrences = 32001;

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

QString trimBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == u' ') ++from;
    while (to > from && text[to - 1] == u' ') --to;
    return text.mid(from, to - from);
}

// The amount text as the reader sees it: what the user may type around the
// number taken away, the locale's separators turned into the one "." read.
QString cleanedAmountText(const QString& text) {
    QString t = text;
    t.remove(u'%');
    t.remove(u' ');
    t.remove(QChar(0x00A0));
    const QString thousand = GetThousandSeparator();
    if (!thousand.isEmpty()) t.remove(thousand);
    const QString decimal = GetDecimalSeparator();
    if (!decimal.isEmpty()) t.replace(decimal, QStringLiteral("."));
    t.remove(u'\t');
    t.remove(u'\n');
    return t;
}

struct AmountReading {
    Money value;
    bool complete = false;  // the whole text was the number (and a trailing minus)
    bool number = false;    // the text began with a number
};

// Throws kx::platform::Error 6 when the value is outside the money range.
AmountReading readAmount(const QString& cleaned) {
    AmountReading r;
    // "12,50-" is how some bank files and people write a negative amount; the
    // sign must not be lost. It is read with the sign in front, so the most
    // negative amount is still in range.
    if (cleaned.size() > 1 && cleaned.endsWith(u'-') && cleaned[0] != u'-' && cleaned[0] != u'+') {
        qsizetype used = 0;
        const Money value = Money::parsePrefix(QString(u'-' + cleaned.chopped(1)), &used, u'.');
        if (used == cleaned.size()) {
            r.value = value;
            r.number = r.complete = true;
            return r;
        }
    }
    qsizetype used = 0;
    r.value = Money::parsePrefix(cleaned, &used, u'.');
    r.number = used > 0;
    r.complete = r.number && used == cleaned.size();
    return r;
}

}  // namespace

double leadingNumber(const QString& text) {
    QString t = text;
    t.remove(u' ');
    t.remove(u'\t');
    t.remove(u'\n');
    const qsizetype n = t.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
    std::string digits;
    bool anyDigit = false, point = false;
    for (; i < n; ++i) {
        if (isDigit(t[i])) {
            anyDigit = true;
            digits += static_cast<char>(t[i].unicode());
        } else if (t[i] == u'.' && !point) {
            point = true;
            digits += '.';
        } else {
            break;
        }
    }
    if (!anyDigit) return 0.0;
    if (i < n && (t[i] == u'E' || t[i] == u'e')) {
        std::string exponent = "e";
        qsizetype j = i + 1;
        if (j < n && (t[j] == u'+' || t[j] == u'-'))
            exponent += static_cast<char>(t[j++].unicode());
        const qsizetype first = j;
        while (j < n && isDigit(t[j])) exponent += static_cast<char>(t[j++].unicode());
        if (j > first) digits += exponent;
    }
    double value = 0.0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small underflows to zero; too large stands as infinity.
        const bool tiny = digits.find("e-") != std::string::npos;
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

Money TekstiRahaksi(const QString& text) {
    try {
        return readAmount(cleanedAmountText(text)).value;
    } catch (const kx::platform::Error&) {
        if (englishEdition())
            TranslMsgBox(QStringLiteral("Invalid numeric value."));
        else
            kx::platform::ui::MsgBox(QStringLiteral("Numeroarvo ") + text +
                                     QStringLiteral(" virheellinen!"));
        return Money();
    }
}

bool misplacedThousandSeparator(const QString& text) {
    const QString thousand = GetThousandSeparator();
    const QString decimal = GetDecimalSeparator();
    if (thousand.size() != 1) return false;
    return kx::platform::misplacedGrouping(text, decimal.isEmpty() ? QChar() : decimal[0],
                                           thousand[0]);
}

std::optional<Money> typedNumber(const QString& text, int decimals) {
    const QString thousand = GetThousandSeparator();
    const QString decimal = GetDecimalSeparator();
    return kx::platform::readTypedNumber(text, decimals,
                                         decimal.isEmpty() ? QChar(u'.') : decimal[0],
                                         thousand.size() == 1 ? thousand[0] : QChar(u' '));
}

Money TekstiRahaksi(const QString& text, bool* ok) {
    bool good = false;
    Money value;
    try {
        const QString cleaned = cleanedAmountText(text);
        const AmountReading r = readAmount(cleaned);
        good = r.number && r.complete;
        if (good) value = r.value;
    } catch (const kx::platform::Error&) {
        good = false;
    }
    if (ok) *ok = good;
    return value;
}

QString SiistiTeksti(const QString& text) { return SiistiTeksti(text, 0); }

QString SiistiTeksti(const QString& text, int endMode) {
    QString t = trimBlanks(text);
    if (t.isEmpty()) return t;
    if (endMode == 0 || endMode == 2)
        for (qsizetype i = t.size() - 1; i >= 0 && t[i].unicode() < '!'; --i) t[i] = u' ';
    if (endMode == 0 || endMode == 1)
        for (qsizetype i = 0; i < t.size() && t[i].unicode() < '!'; ++i) t[i] = u' ';
    return trimBlanks(t);
}

QString SiistiTeksti(const QString& text, const QString& endMode) {
    const double mode =
        std::nearbyint(leadingNumber(endMode));  // half to even, as the run-time rounds
    const int whole = std::isfinite(mode) && std::fabs(mode) < 1e9 ? static_cast<int>(mode) : -1;
    return SiistiTeksti(text, whole);
}

int LaskeEsiintymat(const QString& text, const QString& separator) {
    if (separator.isEmpty()) return 0;
    int count = 0;
    for (qsizetype i = text.indexOf(separator); i >= 0 && count < kMaxOccurrences;
         i = text.indexOf(separator, i + 1))
        ++count;
    return count;
}

namespace {

// Fills parts 1.. and returns the last index written. Occurrences are taken
// left to right without overlapping one another.
int fillParts(const QString& text, const QString& separator, QStringList& parts) {
    const int last = upperBound(parts);
    if (last < 1 || separator.isEmpty()) return 0;
    const qsizetype sepLen = separator.size();
    qsizetype pieceStart = 0;
    int index = 1;
    for (qsizetype j = 0; j + sepLen <= text.size(); ++j) {
        if (QStringView(text).mid(j, sepLen) != separator) continue;
        parts[index] = text.mid(pieceStart, j - pieceStart);
        pieceStart = j + sepLen;
        j += sepLen - 1;
        // A full array takes nothing more: the rest of the text is dropped.
        if (++index > last) return last;
    }
    parts[index] = trimBlanks(text.mid(pieceStart));
    return index;
}

}  // namespace

void TaytaOsat(const QString& text, const QString& separator, QStringList& parts) {
    fillParts(text, separator, parts);
}

void JaaOsiin(QString& text, QString& separator, QStringList& parts, bool keepText) {
    if (!keepText) text = SiistiTeksti(text);
    if (text.isEmpty()) {
        parts = QStringList{QString()};
        return;
    }
    if (separator.isEmpty()) separator = QStringLiteral(" ");
    if (!text.contains(separator)) {
        parts = QStringList{QString(), text};
        return;
    }
    const int occurrences = LaskeEsiintymat(text, separator);
    parts = QStringList(occurrences + 2);
    // Overlapping occurrences are counted but split once, so drop the slots
    // that stayed unused.
    const int filled = fillParts(text, separator, parts);
    parts.resize(filled + 1);
}

QString HaeOsa(QString& text, int part, QString& separator, bool join) {
    QStringList parts;
    JaaOsiin(text, separator, parts);
    const int last = upperBound(parts);
    if (part < 1 || part > last) return {};
    QString result = trimBlanks(parts[part]);
    if (join)
        for (int k = part + 1; k <= last; ++k) result += separator + parts[k];
    return result.toUpper();
}

QString KorvaaTeksti(QString& text, const QString& find, const QString& replacement) {
    if (find.isEmpty()) return text;
    if (replacement.contains(find)) {
        // Searching again from the start would find the replacement itself
        // forever; one pass is all such a replacement can mean.
        text.replace(find, replacement);
        return text;
    }
    for (qsizetype i = text.indexOf(find); i >= 0; i = text.indexOf(find))
        text.replace(i, find.size(), replacement);
    return text;
}

QString KorvaaKaikki(QString& text, const QString& find, const QString& replacement) {
    if (find.isEmpty()) return text;
    // Overwriting with the same character would never end and change nothing.
    if (!replacement.isEmpty() && replacement[0] == find[0]) return text;
    for (qsizetype i = text.indexOf(find); i >= 0; i = text.indexOf(find)) {
        if (replacement.isEmpty())
            text.remove(i, find.size());
        else
            text[i] = replacement[0];
    }
    return text;
}

QString EnsimmainenSana(const QString& text) {
    const qsizetype blank = text.indexOf(u' ', 1);
    const qsizetype equals = text.indexOf(u'=', 1);
    qsizetype end = blank;
    if (end < 0 || (equals >= 0 && equals < end)) end = equals;
    return end < 0 ? QString() : text.left(end);
}

QString EnnenErotinta(const QString& text, const QString& separator) {
    const qsizetype at = text.indexOf(separator);
    if (at <= 0) return text;
    return trimBlanks(text.left(at));
}

QString ErottimenJalkeen(const QString& text, const QString& separator) {
    const qsizetype at = text.indexOf(separator);
    if (at <= 0 || separator.isEmpty()) return {};
    return trimBlanks(text.mid(at + 1));
}

QString PoistaAlkunollat(const QString& text) {
    QString t = trimBlanks(text);
    for (qsizetype i = 0; i < t.size() && t[i] == u'0'; ++i) t[i] = u' ';
    return trimBlanks(t);
}

QString NumeroOsa(const QString& text) {
    qsizetype at = -1;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() >= '1' && text[i].unicode() <= '9') {
            at = i;
            break;
        }
    if (at < 0) return {};
    if (at == 0) {
        QLocale locale = userLocale();
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(leadingNumber(text), 'g', 15);
    }
    const double whole = std::round(leadingNumber(text.mid(at)));  // half away from zero
    if (whole == 0.0) return {};
    return QString::number(whole, 'f', 0);
}

bool NumeroKeskella(const QString& text) {
    if (text.size() <= 2 || isDigit(text.front()) || isDigit(text.back())) return false;
    for (qsizetype i = 1; i + 1 < text.size(); ++i)
        if (isDigit(text[i])) return true;
    return false;
}

bool VainNumeroita(const QString& text) {
    for (QChar c : text)
        if (!isDigit(c)) return false;
    return true;
}

bool OnkoSahkopostiOsoite(const QString& text) {
    return text.contains(u'.') && text.contains(u'@') && text.size() > 4;
}

bool SahkopostiOsoiteOk(const QString& text) {
    QString address = text;
    if (address.contains(u'>') && address.contains(u'<')) {
        int start = 1;
        address = HaeTaginSisalto(start, address, QStringLiteral("<"), QStringLiteral(">"));
    }
    const QStringList parts = address.split(u'@');
    if (parts.size() != 2) return false;
    static const QString allowed = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ_-.");
    for (const QString& part : parts) {
        if (part.isEmpty() || part.startsWith(u'.') || part.endsWith(u'.')) return false;
        for (QChar c : part) {
            const QChar upper = c.toUpper();
            // Only A to Z: QString::contains would also match letters that
            // merely fold to them.
            if (!isDigit(c) && !allowed.contains(upper, Qt::CaseSensitive)) return false;
        }
    }
    if (!parts[1].contains(u'.')) return false;
    return !address.contains(QStringLiteral(".."));
}

int EtsiTaulukosta(const QStringList& array, const QString& value, bool ignoreCase) {
    const QString wanted = ignoreCase ? value.toLower() : value;
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString element = ignoreCase ? array[i].toLower() : array[i];
        if (element == wanted) return static_cast<int>(i);
    }
    return -1;
}

QString HaeToimintoParametri(const QString& options, const QString& key,
                             const std::optional<QString>& defaultValue) {
    const QString wanted = key.toUpper();
    for (const QString& item : options.split(u' ')) {
        const QStringList pair = item.split(u'=');
        if (pair.size() != 2) continue;
        if (pair[0].toUpper() != wanted) continue;
        QString value = pair[1];
        if (key == u"ALIAS") value.replace(u'_', u' ');
        return value;
    }
    return defaultValue.value_or(QString());
}

QString MuodostaLajittelukentta(QString& field) {
    if (field.isEmpty()) return {};
    field = trimBlanks(field);
    if (field.startsWith(u'-') || field.startsWith(u'+'))
        return field.left(1) + u'{' + field.mid(1) + u'}';
    return QStringLiteral("+{") + field + u'}';
}

QString JarjestaMerkit(const QString& code, const QString& reference) {
    // Twelve places as the codes have; a longer reference gets room for all
    // of its characters rather than losing the later ones.
    QString buffer(std::max<qsizetype>(12, reference.size()), u' ');
    for (QChar c : code) {
        const qsizetype at = reference.indexOf(c);
        if (at >= 0)
            buffer[at] = c;
        else
            buffer += c;
    }
    buffer.remove(u' ');
    return buffer;
}

QString SoluTeksti(int col, int row, const kx::platform::grid::CellTexts& grid) {
    return grid.text(col, row);
}

bool EtsiRivi(int number, int col, const kx::platform::grid::CellTexts& grid) {
    for (int row = 3, rows = grid.rowCount(); row <= rows; ++row) {
        const QString cell = grid.text(col, row);
        if (cell.isEmpty()) return false;
        if (cell.startsWith(u'[') && leadingNumber(cell.mid(1)) == static_cast<double>(number))
            return true;
    }
    return false;
}

void VaihdaArvot(QString& first, QString& second) { first.swap(second); }

bool OnkoKansio(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

bool OnkoKirjoitettavissa(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // The owner's write permission stands for the read-only attribute, so the
    // answer is the same whoever runs the program (root included).
    return info.exists() && info.permission(QFileDevice::WriteOwner) && info.isWritable();
}

}  // namespace kx::core
