#pragma once

// What the register window's load takes from the program around it.

#include "register/definitions/definition_model.h"

#include <QString>

namespace kx::reg {

// The definition reader's context for the current program, edition and company.
DefinitionContext definitionContext(int databaseKind, const QString& definitionName);

// Whether the company's order-handling button shows in the invoice window:
// the company's setting "Tilaustenkasittely" (section "Tilaustenkasittely"
// of the program's INI file, key the company's name, naming the class
// "valmistaja", "asiakas" or "sisaryritys"; "1" reads as "valmistaja"),
// never the company's name itself. An empty name shows nothing.
bool orderHandlingShown(const QString& companyName);

}  // namespace kx::reg
