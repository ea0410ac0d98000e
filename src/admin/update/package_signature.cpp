#include "admin/update/package_signature.h"

#include <QFile>
#include <memory>

#include <openssl/evp.h>
#include <openssl/pem.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::update {

namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

bool readWhole(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

}  // namespace

QString packageSignatureProblem(const QString& packagePath, const QString& signaturePath,
                                const QString& publicKeyFile) {
    if (publicKeyFile.trimmed().isEmpty()) return u"no public key is set"_s;
    QByteArray pem, signature, package;
    if (!readWhole(publicKeyFile, pem)) return u"the public key cannot be read"_s;
    if (!readWhole(signaturePath, signature) || signature.isEmpty())
        return u"the signature cannot be read"_s;
    if (!readWhole(packagePath, package) || package.isEmpty())
        return u"the package cannot be read"_s;

    std::unique_ptr<BIO, BioDeleter> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return u"the key is no Ed25519 public key"_s;
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return u"the signature cannot be checked"_s;
    const int verified = EVP_DigestVerify(
        context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
        size_t(signature.size()), reinterpret_cast<const unsigned char*>(package.constData()),
        size_t(package.size()));
    return verified == 1 ? QString() : u"the signature does not match the package"_s;
}

}  // namespace kx::admin::update
