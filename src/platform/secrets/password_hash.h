#pragma once

#include <QString>

namespace kx::platform::secrets {

// Passwords that the program only checks (the local login) are kept as a
// salted, deliberately slow one-way hash, never in a form that gives the
// password back. The stored text names its own method and cost, so a later
// version can raise the cost and still check what an earlier one wrote:
//
//   pbkdf2-sha256$<iterations>$<salt, Base64>$<hash, Base64>
//
// PBKDF2-HMAC-SHA256 with a 16-byte random salt and a 32-byte result.
inline constexpr char kPasswordHashScheme[] = "pbkdf2-sha256";
inline constexpr int kPasswordHashIterations = 600000;

// Error number (kx::platform::Error) when no random salt can be had or the
// hash cannot be computed.
inline constexpr int ErrPasswordHash = 2112;

// The stored form of the password, with a new random salt each time.
// iterations below 1 take kPasswordHashIterations.
QString hashPassword(const QString& password, int iterations = 0);

// True when the text is in the stored form above (by its shape; nothing is
// computed). A plain or reversibly protected value of an earlier version is
// not.
bool isPasswordHash(const QString& stored);

// True when the password gives the stored hash. The comparison takes the
// same time wherever the first difference lies. A text that is not a
// well-formed hash, or asks for an unreasonable cost, never matches.
bool verifyPassword(const QString& password, const QString& stored);

}  // namespace kx::platform::secrets
