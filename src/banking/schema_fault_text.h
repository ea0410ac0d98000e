#pragma once

// A fault the schema check of an outside file found, told in the user's
// words: the element that failed and its line, and why, instead of the
// validator's own English.

#include "platform/xml/schema_check.h"

#include <QString>

namespace kx::banking {

// "Kenttä BIC (rivi 30): arvo 'NDEAFIH' ei ole sallittu." otherwise is the
// reason of a fault the words here do not cover.
QString schemaFaultInFinnish(const platform::SchemaFault& fault, const QString& otherwise);

}  // namespace kx::banking
