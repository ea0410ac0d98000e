#include "platform/secrets/password_hash.h"

#include "platform/error.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <QStringList>

namespace kx::platform::secrets {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// A stored cost above this is refused rather than computed: a changed file
// must not be able to hold the login window for hours.
constexpr int kMaxIterations = 100000000;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations, int length) {
    const QByteArray secret = password.toUtf8();
    QByteArray out(length, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), length,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw Error(ErrPasswordHash, QStringLiteral("The password hash cannot be computed."));
    return out;
}

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

bool parse(const QString& stored, Parsed& parsed) {
    const QStringList parts = stored.trimmed().split(u'$');
    if (parts.size() != 4 || parts[0] != QLatin1String(kPasswordHashScheme)) return false;
    bool ok = false;
    parsed.iterations = parts[1].toInt(&ok);
    if (!ok || parsed.iterations < 1 || parsed.iterations > kMaxIterations) return false;
    const auto decode = [](const QString& text, QByteArray& out) {
        auto result = QByteArray::fromBase64Encoding(text.toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
        if (!result || result.decoded.isEmpty()) return false;
        out = result.decoded;
        return true;
    };
    return decode(parts[2], parsed.salt) && decode(parts[3], parsed.hash) &&
           parsed.hash.size() >= 16;
}

}  // namespace

QString hashPassword(const QString& password, int iterations) {
    if (iterations < 1) iterations = kPasswordHashIterations;
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw Error(ErrPasswordHash, QStringLiteral("No random salt for the password hash."));
    const QByteArray hash = derive(password, salt, iterations, kHashBytes);
    return QLatin1String(kPasswordHashScheme) + u'$' + QString::number(iterations) + u'$' +
           QString::fromLatin1(salt.toBase64()) + u'$' + QString::fromLatin1(hash.toBase64());
}

bool isPasswordHash(const QString& stored) {
    Parsed parsed;
    return parse(stored, parsed);
}

bool verifyPassword(const QString& password, const QString& stored) {
    Parsed parsed;
    if (!parse(stored, parsed)) return false;
    const QByteArray computed =
        derive(password, parsed.salt, parsed.iterations, int(parsed.hash.size()));
    return CRYPTO_memcmp(computed.constData(), parsed.hash.constData(), size_t(computed.size())) ==
           0;
}

}  // namespace kx::platform::secrets
