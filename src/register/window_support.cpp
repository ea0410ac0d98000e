#include "register/window_support.h"

#include "core/company.h"
#include "core/context.h"
#include "core/files.h"
#include "core/ini_settings.h"
#include "core/translation.h"
#include "dispatch/handover.h"
#include "platform/error.h"
#include "register/fields/code_lists.h"
#include "register/orders/order_menu.h"
#include "register/window_rules.h"
#include "shell/MDIForm1.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

DefinitionContext definitionContext(int databaseKind, const QString& definitionName) {
    DefinitionContext c;
    c.programKind = core::OhjelmaKoodi;
    c.edition = core::KieliKoodi;
    c.databaseKind = databaseKind;
    c.definitionName = definitionName;
    c.callerRecordSource = dispatch::TietueLahde;
    try {
        int delivery = 0;
        core::HaeAlvLaskentaJaToimitusosoitteet(c.vatMode, delivery);
        c.deliverySetting = delivery;
    } catch (const platform::Error&) {
    }
    c.pickSortOrder = [](const QStringList& captions) {
        if (captions.isEmpty()) return -1;
        int picked = -1;
        if (auto* main = shell::MDIForm1::instance()) main->SelectSortField(picked);
        return picked;
    };
    // A bare file name only, read from the one file its editor saves.
    c.readCodeList = [](const QString& listName) -> std::optional<QStringList> {
        if (!listFileNameError(listName).isEmpty()) return std::nullopt;
        return readListFile(listFilePath(listName, core::TyoKansio, core::programFolder()));
    };
    c.translate = [](const QString& t) { return core::TranslText(t); };
    return c;
}

bool orderHandlingShown(const QString& companyName) {
    return orders::orderHandlingClass(companyName) != orders::OrderClass::None;
}

}  // namespace kx::reg
