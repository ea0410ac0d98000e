#pragma once

// The folder where documents made for e-mail are written before they are
// attached: private to the user (mode 0700) in the user's runtime folder, so
// that no other user of the machine can read an invoice or a pay slip on its
// way out. The mail window deletes its files when it closes; files handed to
// the mail program stay until the program ends.

#include <QString>

namespace kx::platform::mail {

// Error number (kx::platform::Error) when the folder cannot be made private.
inline constexpr int ErrAttachmentFolder = 2120;

// The folder, ending with "/"; made when missing, and made private again
// when its mode was widened. Throws kx::platform::Error when it cannot be
// made, is not a folder of the user's own, or is a link.
QString attachmentFolder();

// Tests point the folder elsewhere; the empty text restores the default.
void setAttachmentFolder(const QString& folder);

}  // namespace kx::platform::mail
