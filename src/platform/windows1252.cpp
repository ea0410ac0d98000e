#include "platform/windows1252.h"

#include <QStringDecoder>

#include <array>

namespace kx::platform {

namespace {

// Bytes 0x80..0x9F; the five the code page leaves free keep their own number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

int windows1252Code(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[size_t(i)] == c) return 0x80 + i;
    return -1;
}

QChar windows1252Char(int code) {
    if (code >= 0x80 && code < 0xA0) return QChar(kHighControls[size_t(code - 0x80)]);
    return QChar(char16_t(code & 0xFF));
}

QString decodeWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = windows1252Char(static_cast<unsigned char>(bytes[i]));
    return text;
}

QByteArray encodeWindows1252(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = windows1252Code(text[i].unicode());
        bytes[i] = static_cast<char>(b < 0 ? '?' : b);
    }
    return bytes;
}

bool fitsWindows1252(const QString& text) {
    for (QChar c : text)
        if (windows1252Code(c.unicode()) < 0) return false;
    return true;
}

namespace {
const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
}  // namespace

QString decodeTextBytes(const QByteArray& bytes) {
    if (bytes.startsWith(kUtf8Bom)) return QString::fromUtf8(bytes.mid(3));
    // Another program's export (a spreadsheet's CSV, a text editor's file)
    // is often UTF-8 without the mark. A Windows-1252 text with its letters
    // such as "ä" or "ö" is practically never valid UTF-8, so bytes that
    // are UTF-8 throughout are read as UTF-8; plain ASCII is the same in
    // both.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? decodeWindows1252(bytes) : text;
}

QByteArray encodeTextBytes(const QString& text) {
    if (fitsWindows1252(text)) return encodeWindows1252(text);
    return kUtf8Bom + text.toUtf8();
}

}  // namespace kx::platform
