#include "runtime/http_encodings.h"

#include "core/date_entry.h"
#include "core/files.h"
#include "platform/error.h"

#include <QCoreApplication>
#include <QThread>
#include <array>

namespace kx::runtime {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isAsciiAlnum(unsigned char b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

void appendPercent(QString& out, unsigned char b) {
    out += u'%';
    out += QChar(kHexDigits[b >> 4]);
    out += QChar(kHexDigits[b & 0x0F]);
}

// Long decodes let the window repaint now and then. User input stays queued
// until the caller is done, so no other command can start half-way.
void letWindowsRepaint() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Position in the alphabet with "=" as its 65th entry, from 1; 0 when the
// character is not in it.
constexpr std::array<int, 256> makeDecodeTable() {
    std::array<int, 256> table{};
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
    for (int i = 0; i < 65; ++i) table[static_cast<unsigned char>(alphabet[i])] = i + 1;
    return table;
}
constexpr std::array<int, 256> kDecodeTable = makeDecodeTable();
constexpr int kPadPosition = 65;

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

}  // namespace

UrlEncodedText UrlEncodeAnsi(const QString& text) {
    const QByteArray bytes = core::encodeWindows1252(text);
    QString out;
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (isAsciiAlnum(b))
            out += QChar(b);
        else if (b == ' ')
            out += QStringLiteral("%20");
        else
            appendPercent(out, b);
    }
    return UrlEncodedText(std::move(out));
}

QString formEncode(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    QString out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (isAsciiAlnum(b) || b == '-' || b == '.' || b == '_' || b == '~')
            out += QChar(b);
        else
            appendPercent(out, b);
    }
    return out;
}

QString FormValue::bodyText() const { return encoded_ ? text_ : formEncode(text_); }

QString BuildQuery(const QStringList& names, const QList<FormValue>& values) {
    if (values.size() < names.size())
        throw platform::Error(9, platform::englishTexts()
                                     ? QStringLiteral("Subscript out of range")
                                     : QStringLiteral("Indeksi on alueen ulkopuolella"));
    QString body;
    bool first = true;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty()) continue;
        if (!first) body += u'&';
        first = false;
        body += formEncode(names[i]);
        body += u'=';
        body += values[i].bodyText();
    }
    return body;
}

QString UrlDecode(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    QString out;
    out.reserve(text.size());
    // Decoded bytes are gathered and turned into characters in one go, while
    // characters copied as they are go straight through.
    auto flush = [&] {
        if (bytes.isEmpty()) return;
        out += core::decodeWindows1252(bytes);
        bytes.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'+') {
            flush();
            out += u' ';
        } else if (c == u'%') {
            int value = 0;
            for (qsizetype k = i + 1; k <= i + 2 && k < text.size(); ++k) {
                const int digit = hexValue(text[k]);
                if (digit < 0) break;
                value = value * 16 + digit;
            }
            bytes += static_cast<char>(value);
            i += 2;
        } else {
            flush();
            out += c;
        }
    }
    flush();
    return out;
}

QString Base64EncodeBytes(const QByteArray& bytes) {
    QByteArray data = bytes;
    const qsizetype rest = data.size() % 3;
    if (rest != 0) data.append(3 - rest, ' ');
    return QString::fromLatin1(data.toBase64());
}

QString Base64Encode(const QString& value) {
    return Base64EncodeBytes(core::encodeWindows1252(value));
}

std::optional<QByteArray> Base64DecodeBytes(const QString& base64) {
    QString text = base64;
    text.replace(QStringLiteral("\\/"), QStringLiteral("/"));
    const qsizetype n = text.size();
    QByteArray out;
    out.reserve(n / 4 * 3 + 3);
    qsizetype sinceYield = 0;
    for (qsizetype start = 0; start < n; start += 4) {
        int v[4] = {0, 0, 0, 0};
        int count = 0;  // characters of the group before "=" or the end
        bool padded = false;
        for (int k = 0; k < 4 && start + k < n; ++k) {
            const char16_t u = text[start + k].unicode();
            const int position = u < 256 ? kDecodeTable[u] : 0;
            if (position == 0) return std::nullopt;
            if (position == kPadPosition) {
                padded = true;
                break;
            }
            v[k] = position - 1;
            ++count;
        }
        // A lone character carries no whole byte: the text was cut or
        // damaged.
        if (!padded && count == 1) return std::nullopt;
        const char b1 = static_cast<char>(v[0] * 4 + (v[1] >> 4));
        const char b2 = static_cast<char>((v[1] % 16) * 16 + (v[2] >> 2));
        const char b3 = static_cast<char>((v[2] % 4) * 64 + v[3]);
        if (count >= 2) out += b1;
        if (count >= 3) out += b2;
        if (count == 4) out += b3;
        sinceYield += 3;
        if (sinceYield >= 10000) {
            sinceYield = 0;
            letWindowsRepaint();
        }
    }
    letWindowsRepaint();
    return out;
}

QString Base64Decode(const QString& base64) {
    const std::optional<QByteArray> bytes = Base64DecodeBytes(base64);
    return bytes ? core::decodeWindows1252(*bytes) : QString();
}

QString UtcTimestamp(const QDateTime& moment) {
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

QString UtcTimestamp() { return UtcTimestamp(QDateTime::currentDateTimeUtc()); }

QString IsoPvm(const QString& dateText) {
    const QDate date = core::parseDateText(dateText);
    if (!date.isValid()) return {};
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace kx::runtime
