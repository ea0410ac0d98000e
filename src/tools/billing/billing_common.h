#pragma once

// What the billing commands' own files share: the short names they use for
// the data layer and the prompt service, and amounts read from settings.

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"
#include "platform/value.h"

#include <QString>

namespace kx::tools::billing {

namespace style = platform::ui::style;
namespace answer = platform::ui::answer;
using platform::Money;
using platform::Rounding;
using platform::Value;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

// An amount of the settings file ("25.5", "0,80"); 0 when it is none.
inline Money settingMoney(const QString& text) {
    return Money::parse(text).value_or(Money());
}

}  // namespace kx::tools::billing
