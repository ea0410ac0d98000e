#pragma once

#include "register/definitions/definition_model.h"

namespace kx::reg {

// Reads a form definition's text into its model: the header sections, the
// fields with their layout, the calculated fields, the row grid with its
// formulas and totals, and the list grid. Pure: no widget, no prompt, no
// database; a definition it cannot use gives a model whose message names
// the file (context.path).
DefinitionModel readDefinition(const QString& text, const DefinitionContext& context);

// The whole reading: the path from the definition name (definitionPath), the
// text (built-in or file, loadDefinitionText), then readDefinition. A missing
// definition gives the missing-file message.
DefinitionModel LueLomakemaarittely(DefinitionContext context);

}  // namespace kx::reg
