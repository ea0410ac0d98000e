#pragma once

// The shipped Finvoice definitions (the writer's template, the schema and the
// style sheets), which the writer, the checks and the invoice view of both
// ledgers read.

#include <QString>

namespace kx::banking {

// Where the writer finds its template and style sheets: the program folder,
// else the shipped data.
QString finvoiceDefinitionPath(const QString& fileName);

}  // namespace kx::banking
