#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kx::runtime {

// The encoders read a text as single-byte text in the Windows-1252 code page:
// every character stands for the byte of its code there; a character the code
// page lacks becomes "?".

// A text that UrlEncodeAnsi has already percent-encoded. It has its own type
// so that a form body never encodes it a second time; text() gives the
// encoded characters where a caller builds an address or query by hand.
class UrlEncodedText {
  public:
    UrlEncodedText() = default;
    const QString& text() const { return text_; }
    bool operator==(const UrlEncodedText&) const = default;

  private:
    friend UrlEncodedText UrlEncodeAnsi(const QString& text);
    explicit UrlEncodedText(QString text) : text_(std::move(text)) {}
    QString text_;
};

// The single-byte bytes of the text: digits and the letters A-Z, a-z stay,
// a blank becomes "%20", every other byte "%" and two upper-case hexadecimal
// digits (hyphen, underscore, full stop and tilde too). "a b-ä" gives
// "a%20b%2D%E4".
UrlEncodedText UrlEncodeAnsi(const QString& text);

// One value of a form body: a plain text, which the body builder encodes, or
// a text already encoded by UrlEncodeAnsi, which it takes as it stands.
class FormValue {
  public:
    FormValue(const QString& plain) : text_(plain) {}  // NOLINT: implicit on purpose
    FormValue(const char* plain) : text_(QString::fromUtf8(plain)) {}                    // NOLINT
    FormValue(const UrlEncodedText& encoded) : text_(encoded.text()), encoded_(true) {}  // NOLINT

    // The value as it goes into the body.
    QString bodyText() const;

  private:
    QString text_;
    bool encoded_ = false;
};

// Form-encodes a plain name or value for a request body: its UTF-8 bytes,
// with the letters A-Z, a-z, the digits and "-", ".", "_", "~" kept and every
// other byte (the blank too) written "%" and two upper-case hexadecimal
// digits. URL-safe Base64 ("+" made "-", "/" made "_") and plain codes pass
// unchanged.
QString formEncode(const QString& text);

// The form body: for each index of names in order, a pair whose name is
// empty is left out; a kept pair is the name, "=" and the value; kept pairs
// are joined by "&". Every name and plain value is form-encoded exactly once
// here (see formEncode); a value from UrlEncodeAnsi goes in as it stands. So
// a "&", "=", "+" or "%" in a user name or a text payload reaches the server
// intact. Call it as BuildQuery(names, {user, UrlEncodeAnsi(password), "1"}).
// Throws kx::platform::Error 9 when values is shorter than names.
QString BuildQuery(const QStringList& names, const QList<FormValue>& values);

// Decodes URL encoding read from left to right: "+" gives a blank; "%" takes
// the next two characters as a hexadecimal number (as many leading
// hexadecimal digits as there are; none gives 0), gives the single-byte
// character of that code and skips them; other characters are copied.
QString UrlDecode(const QString& text);

// Standard Base64 of the text's single-byte codes. The data is first filled
// with blanks to a multiple of three, so the result never holds "=" and whoever
// decodes it gets the text followed by up to two blanks (the relay service
// expects its payloads so).
QString Base64Encode(const QString& value);
// The same for bytes (file contents): filled with blanks the same way.
QString Base64EncodeBytes(const QByteArray& bytes);

// Decodes standard Base64 after reading "\/" (JSON's escaped slash) as "/".
// Groups of four; "=" ends a group, which then yields one byte when "=" is its
// third character and two when it is its fourth. A final group that the end of
// the text cuts short yields the bytes its characters carry. Any character
// outside the alphabet (a line break, a blank...) or a lone last character
// gives "". Each byte becomes the single-byte character of its code, so UTF-8
// comes out as its bytes. Lets pending window repaints run now and then on
// long input.
QString Base64Decode(const QString& base64);
// The same giving the bytes; nullopt where Base64Decode gives "".
std::optional<QByteArray> Base64DecodeBytes(const QString& base64);

// The current UTC time as "2024-03-05T07:08:09Z".
QString UtcTimestamp();
QString UtcTimestamp(const QDateTime& moment);  // the given moment, in UTC

// The date text in the user's regional format as "yyyy-mm-dd"; "" when it is
// no date.
QString IsoPvm(const QString& dateText);

}  // namespace kx::runtime
