#include "platform/secrets/secrets.h"

#include "platform/error.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

namespace kx::platform::secrets {

namespace {

constexpr int kKeySize = 32;    // AES-256
constexpr int kNonceSize = 12;  // the GCM standard nonce
constexpr int kTagSize = 16;
// Bound into every value, so a value made for another format version (or a
// prefix put on by hand) does not authenticate.
constexpr char kAssociatedData[] = "kxp1";
const char* const kKeyFileName = "secret.key";

std::mutex g_mutex;
QString g_keyFolder;  // empty: the default folder

bool english() { return englishTexts(); }

QString withSlash(QString folder) {
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

[[noreturn]] void keyFileError(const QString& path, const QString& reason) {
    throw Error(ErrKeyFile,
                english()
                    ? QStringLiteral("The key file of remembered passwords cannot be used: ") +
                          path + QStringLiteral(" (") + reason + u')'
                    : QStringLiteral("Muistettujen salasanojen avaintiedostoa ei voi käyttää: ") +
                          path + QStringLiteral(" (") + reason + u')');
}

[[noreturn]] void unreadable() {
    throw Error(ErrUnreadableValue,
                english()
                    ? QStringLiteral("The protected value cannot be read: it has been changed "
                                     "or was protected for another user.")
                    : QStringLiteral("Suojattua arvoa ei voi lukea: arvoa on muutettu tai se on "
                                     "suojattu toiselle käyttäjälle."));
}

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The key, wiped when it goes out of use.
struct Key {
    std::array<unsigned char, kKeySize> bytes{};
    ~Key() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

struct FileCloser {
    int fd;
    ~FileCloser() {
        if (fd >= 0) ::close(fd);
    }
};

bool readKey(const QString& path, Key& key) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return false;
        keyFileError(path, systemReason());
    }
    FileCloser closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) keyFileError(path, systemReason());
    if (!S_ISREG(info.st_mode))
        keyFileError(path,
                     english() ? QStringLiteral("not a file") : QStringLiteral("ei ole tiedosto"));
    // A key that someone else owns could have been planted to read our values.
    if (info.st_uid != ::geteuid())
        keyFileError(path, english() ? QStringLiteral("owned by another user")
                                     : QStringLiteral("toisen käyttäjän omistama"));
    // Only the owner may read the key; a copy restored with looser rights is
    // tightened before use.
    if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0) keyFileError(path, systemReason());
    if (info.st_size != kKeySize)
        keyFileError(path, english() ? QStringLiteral("damaged") : QStringLiteral("vioittunut"));
    ssize_t got = 0;
    while (got < kKeySize) {
        const ssize_t n = ::read(fd, key.bytes.data() + got, kKeySize - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) keyFileError(path, n < 0 ? systemReason() : QStringLiteral("EOF"));
        got += n;
    }
    return true;
}

bool writeAll(int fd, const unsigned char* data, int size) {
    int done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<int>(n);
    }
    return ::fsync(fd) == 0;
}

void makeFolder(const QString& folder) {
    QDir dir(folder);
    if (dir.exists()) return;
    const QString parent = QDir::cleanPath(folder + QStringLiteral("/.."));
    if (!QDir().mkpath(parent)) keyFileError(folder, systemReason());
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        keyFileError(folder, systemReason());
}

// Makes a new key file. The key is written completely into a private temporary
// file first and then linked into place, so another process starting at the
// same moment either sees no key file or a whole one, and never overwrites a
// key that values were already protected with.
void createKey(const QString& folder, const QString& path, Key& key) {
    makeFolder(folder);
    if (RAND_bytes(key.bytes.data(), kKeySize) != 1)
        keyFileError(path, QStringLiteral("RAND_bytes"));
    QByteArray temp = QFile::encodeName(folder + QStringLiteral(".secret.key.XXXXXX"));
    const int fd = ::mkstemp(temp.data());  // mode 0600
    if (fd < 0) keyFileError(path, systemReason());
    bool ok;
    {
        FileCloser closer{fd};
        ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, key.bytes.data(), kKeySize);
    }
    if (!ok) {
        const QString reason = systemReason();
        ::unlink(temp.constData());
        keyFileError(path, reason);
    }
    const int linked = ::link(temp.constData(), QFile::encodeName(path).constData());
    const int linkErrno = errno;
    ::unlink(temp.constData());
    if (linked == 0) return;
    if (linkErrno == EEXIST) {
        // Someone else made it first: theirs is the key.
        if (readKey(path, key)) return;
    }
    errno = linkErrno;
    keyFileError(path, systemReason());
}

// False when there is no key file and create is false.
bool loadKey(Key& key, bool create) {
    const std::lock_guard lock(g_mutex);
    const QString folder =
        g_keyFolder.isEmpty()
            ? withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) +
                  QStringLiteral("kx4700/")
            : g_keyFolder;
    const QString path = folder + QString::fromLatin1(kKeyFileName);
    if (readKey(path, key)) return true;
    if (!create) return false;
    createKey(folder, path, key);
    return true;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext() {
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw Error(ErrKeyFile, QStringLiteral("EVP_CIPHER_CTX_new"));
    return ctx;
}

const unsigned char* bytesOf(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

}  // namespace

void setKeyFolder(const QString& folder) {
    const std::lock_guard lock(g_mutex);
    g_keyFolder = folder.isEmpty() ? QString() : withSlash(folder);
}

QString keyFolder() {
    const std::lock_guard lock(g_mutex);
    if (!g_keyFolder.isEmpty()) return g_keyFolder;
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) +
           QStringLiteral("kx4700/");
}

QString keyFilePath() { return keyFolder() + QString::fromLatin1(kKeyFileName); }

bool isProtected(const QString& value) { return value.startsWith(QLatin1String(kProtectedPrefix)); }

QString protect(const QString& plainText) {
    Key key;
    loadKey(key, true);
    const QByteArray plain = plainText.toUtf8();

    QByteArray out(kNonceSize + plain.size() + kTagSize, Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    unsigned char* cipher = nonce + kNonceSize;
    if (RAND_bytes(nonce, kNonceSize) != 1) throw Error(ErrKeyFile, QStringLiteral("RAND_bytes"));

    CipherContext ctx = newContext();
    int length = 0;
    int total = 0;
    const auto* aad = reinterpret_cast<const unsigned char*>(kAssociatedData);
    bool ok = EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.bytes.data(), nonce) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &length, aad,
                                static_cast<int>(std::strlen(kAssociatedData))) == 1 &&
              EVP_EncryptUpdate(ctx.get(), cipher, &length, bytesOf(plain),
                                static_cast<int>(plain.size())) == 1;
    total = length;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), cipher + total, &length) == 1;
    total += length;
    ok = ok && total == plain.size() &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, cipher + total) == 1;
    if (!ok) throw Error(ErrKeyFile, QStringLiteral("AES-256-GCM"));
    return QLatin1String(kProtectedPrefix) + QString::fromLatin1(out.toBase64());
}

QString unprotect(const QString& protectedText) {
    if (!isProtected(protectedText)) unreadable();
    const QString encoded =
        protectedText.mid(static_cast<qsizetype>(std::strlen(kProtectedPrefix)));
    for (QChar c : encoded)
        if (c.unicode() > 127) unreadable();
    const auto decoded =
        QByteArray::fromBase64Encoding(encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) unreadable();
    const QByteArray& data = decoded.decoded;
    if (data.size() < kNonceSize + kTagSize) unreadable();

    // Without a key file nothing was ever protected for this user here.
    Key key;
    if (!loadKey(key, false)) unreadable();
    const unsigned char* nonce = bytesOf(data);
    const unsigned char* cipher = nonce + kNonceSize;
    const int cipherSize = static_cast<int>(data.size()) - kNonceSize - kTagSize;
    QByteArray tag = data.right(kTagSize);

    QByteArray plain(cipherSize, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    CipherContext ctx = newContext();
    int length = 0;
    const auto* aad = reinterpret_cast<const unsigned char*>(kAssociatedData);
    bool ok = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.bytes.data(), nonce) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &length, aad,
                                static_cast<int>(std::strlen(kAssociatedData))) == 1 &&
              EVP_DecryptUpdate(ctx.get(), out, &length, cipher, cipherSize) == 1;
    int total = length;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1;
    // The tag check happens here: a changed byte anywhere, or another key,
    // fails and the decrypted bytes are thrown away unseen.
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), out + total, &length) == 1;
    if (!ok) {
        OPENSSL_cleanse(plain.data(), plain.size());
        unreadable();
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(plain);
    OPENSSL_cleanse(plain.data(), plain.size());
    if (utf8.hasError()) unreadable();
    return text;
}

}  // namespace kx::platform::secrets
