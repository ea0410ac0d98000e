#include "core/fixed_width.h"

namespace kx::core {

namespace {

QChar fillCharacter(const QString& fill) { return fill.isEmpty() ? QChar(u' ') : fill.front(); }

// The letters in the order the national 7-bit set and the DOS code page
// place them: ä ö å ü Ä Ö Å Ü.
constexpr char16_t kWindowsLetters[8] = {u'ä', u'ö', u'å', u'ü', u'Ä', u'Ö', u'Å', u'Ü'};
constexpr char16_t kNationalCharacters[8] = {u'{', u'|', u'}', u'^', u'[', u'\\', u']', u'~'};
// The DOS bytes 0x84 0x94 0x86 0x81 0x8E 0x99 0x8F 0x9A as they read when
// the file was decoded with the Windows code page. 0x81 and 0x8F have no
// Windows-1252 character and come through as the C1 controls of that code.
constexpr char16_t kDosAsWindows[8] = {u'\u201E', u'\u201D', u'\u2020', u'\u0081',
                                       u'\u017D', u'\u2122', u'\u008F', u'\u0161'};
// The same bytes read as Latin-1 (a reader that decoded without the Windows
// table): the C1 control of the same code.
constexpr char16_t kDosAsLatin1[8] = {u'\u0084', u'\u0094', u'\u0086', u'\u0081',
                                      u'\u008E', u'\u0099', u'\u008F', u'\u009A'};

constexpr char16_t kPlaceholder = u'¦';

const QString& basicLatinAllowed() {
    static const QString allowed = QStringLiteral(
        " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZÅÄÖabcdefghijklmnopqrstuvwxyzåäö:?,.-()+/");
    return allowed;
}

const QString& asciiAllowed() {
    static const QString allowed = QStringLiteral(
        " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZÅÄÖÜabcdefghijklmnopqrstuvwxyzåäöü:?,.-()+/");
    return allowed;
}

QString replaceOutside(const QString& text, const QString& allowed) {
    QString out = text;
    for (QChar& c : out) {
        if (!allowed.contains(c)) c = QChar(kPlaceholder);
    }
    return out;
}

}  // namespace

QString TaytaOikealle(const QString& text, const QString& fill, int width) {
    const qsizetype length = text.size();
    if (width <= 0 || length == width) return text;
    if (length > width) return text.left(width);
    return text + QString(width - length, fillCharacter(fill));
}

QString TaytaVasemmalle(const QString& text, const QString& fill, int width) {
    const qsizetype length = text.size();
    if (width <= 0 || length == width) return text;
    if (length > width) return text.right(width);
    return QString(width - length, fillCharacter(fill)) + text;
}

QString MuunnaSkandit(const QString& text, int direction) {
    QString out = text;
    if (direction == 0) {
        for (int i = 0; i < 8; ++i) {
            out.replace(QChar(kNationalCharacters[i]), QChar(kWindowsLetters[i]));
            out.replace(QChar(kDosAsWindows[i]), QChar(kWindowsLetters[i]));
            out.replace(QChar(kDosAsLatin1[i]), QChar(kWindowsLetters[i]));
        }
    } else {
        for (int i = 0; i < 8; ++i) {
            out.replace(QChar(kWindowsLetters[i]), QChar(kNationalCharacters[i]));
        }
    }
    return out;
}

QString SuodataPerusLatinaksi(const QString& value) {
    QString out = MuunnaSkandit(replaceOutside(value, basicLatinAllowed()), 1);
    out.remove(QChar(kPlaceholder));
    return out;
}

QString SuodataAsciiksi(const QString& value) {
    QString out = value;
    static constexpr char16_t from[8] = {u'Ä', u'ä', u'Ö', u'ö', u'Å', u'å', u'Ü', u'ü'};
    static constexpr char16_t to[8] = {u'A', u'a', u'O', u'o', u'A', u'a', u'U', u'u'};
    for (int i = 0; i < 8; ++i) out.replace(QChar(from[i]), QChar(to[i]));
    out = MuunnaSkandit(replaceOutside(out, asciiAllowed()), 1);
    out.remove(QChar(kPlaceholder));
    return out;
}

}  // namespace kx::core
