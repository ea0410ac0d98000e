#pragma once

// The update package's detached Ed25519 signature, checked against the
// deployment's public key before anything of the package is unpacked or run.

#include <QString>

namespace kx::admin::update {

// Why the package does not verify against the key, or the empty text when
// its signature is good. A missing or unreadable key, a key that is no
// Ed25519 public key, a missing signature and a package that does not match
// all refuse it.
QString packageSignatureProblem(const QString& packagePath, const QString& signaturePath,
                                const QString& publicKeyFile);

}  // namespace kx::admin::update
