#pragma once

// The program's own version. The numbers are set in one place, the project
// version of the build, and reach the code as compile definitions of the
// core library, so the text shown, stored in company databases and sent to
// the relay service can never disagree with the build.

#include <QString>

#if !defined(KX_VERSION_MAJOR) || !defined(KX_VERSION_MINOR) || !defined(KX_VERSION_PATCH)
#error "The build defines KX_VERSION_MAJOR, KX_VERSION_MINOR and KX_VERSION_PATCH for kx_core"
#endif

namespace kx::core {

inline constexpr int kVersionMajor = KX_VERSION_MAJOR;
inline constexpr int kVersionMinor = KX_VERSION_MINOR;
inline constexpr int kVersionRevision = KX_VERSION_PATCH;

// "major.minor.revision" without leading zeros (minor 6 is "6", never "06").
inline QString programVersion() {
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

}  // namespace kx::core
