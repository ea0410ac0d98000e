#include "dispatch/filters.h"

#include "platform/db/field_type.h"
#include "runtime/record_search.h"

namespace kx::dispatch {

QString textCriterion(const QString& field, const QString& value) {
    return runtime::recordSearchCriterion(
        field, platform::db::typeCode(platform::db::FieldType::Text), value);
}

}  // namespace kx::dispatch
