#include "core/version.h"

#if !defined(KX_VERSION_MAJOR) || !defined(KX_VERSION_MINOR) || !defined(KX_VERSION_PATCH)
#error "The build defines KX_VERSION_MAJOR, KX_VERSION_MINOR and KX_VERSION_PATCH for version.cpp"
#endif

namespace kx::core {

const int kVersionMajor = KX_VERSION_MAJOR;
const int kVersionMinor = KX_VERSION_MINOR;
const int kVersionRevision = KX_VERSION_PATCH;

QString programVersion() {
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

}  // namespace kx::core
