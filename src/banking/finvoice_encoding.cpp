#include "banking/finvoice_encoding.h"

#include "platform/error.h"

#include <QList>
#include <cerrno>
#include <iconv.h>

namespace kx::banking {

namespace {

// One conversion descriptor per call: the writer converts whole messages, so
// opening it costs nothing next to the text.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw platform::Error(platform::errc::InvalidProcedureCall,
                                  QStringLiteral("Merkistömuunnos ei ole käytettävissä: ") +
                                      QString::fromLatin1(to));
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts in, appending to out; stops at a character the target lacks
    // and returns how many input bytes were used up to it.
    size_t convert(const char* in, size_t inLength, QByteArray& out, bool* stoppedOnUnknown) {
        char* inPtr = const_cast<char*>(in);
        size_t inLeft = inLength;
        *stoppedOnUnknown = false;
        char buffer[4096];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            const size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<qsizetype>(sizeof buffer - outLeft));
            if (rc != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            *stoppedOnUnknown = true;
            break;
        }
        return inLength - inLeft;
    }

  private:
    iconv_t cd_;
};

int utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    return 4;
}

}  // namespace

QByteArray encodeIso885915(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    Converter converter("ISO-8859-15", "UTF-8");
    QByteArray out;
    out.reserve(utf8.size());
    qsizetype position = 0;
    while (position < utf8.size()) {
        bool unknown = false;
        position += static_cast<qsizetype>(converter.convert(
            utf8.constData() + position, static_cast<size_t>(utf8.size() - position), out,
            &unknown));
        if (!unknown) break;
        const int length =
            utf8SequenceLength(static_cast<unsigned char>(utf8.at(position)));
        const QString character = QString::fromUtf8(utf8.mid(position, length));
        const char32_t code = character.isEmpty() ? 0xFFFD : character.toUcs4().value(0, 0xFFFD);
        out += "&#" + QByteArray::number(static_cast<quint32>(code)) + ';';
        position += length;
    }
    return out;
}

QString decodeIso885915(const QByteArray& bytes) {
    Converter converter("UTF-8", "ISO-8859-15");
    QByteArray out;
    bool unknown = false;
    converter.convert(bytes.constData(), static_cast<size_t>(bytes.size()), out, &unknown);
    return QString::fromUtf8(out);
}

}  // namespace kx::banking
