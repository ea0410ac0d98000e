#include "banking/finvoice_definitions.h"

#include "core/context.h"
#include "core/files.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace kx::banking {

QString finvoiceDefinitionPath(const QString& fileName) {
    const QString own = core::resolveFileCase(core::SovellusPolku(fileName));
    if (!core::SovellusKansio.isEmpty() && QFile::exists(own)) return own;
    return core::resolveFileCase(core::shippedDataFolder() + u"finvoice/"_s + fileName);
}

}  // namespace kx::banking
