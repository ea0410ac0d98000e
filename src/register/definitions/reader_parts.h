#pragma once

#include "register/definitions/definition_model.h"

#include <QString>
#include <QStringList>

// The stages of the definition reader, shared by its source files only.
namespace kx::reg::detail {

// The lines of a section (CR LF or LF), empty lines kept.
QStringList sectionLines(const QString& section);
// A line split at "," with every part cleaned at both ends.
QStringList commaParts(const QString& line);
// An expression line split into tokens: at "|" when it has one, otherwise
// at single blanks (two blanks give an empty token); an empty line has none.
QStringList expressionTokens(const QString& line);
// The name a field binds for the context's database kind.
QString boundName(const QString& written, const DefinitionContext& context);
QString translated(const QString& text, const DefinitionContext& context);
// The section to read: its VAT variant, or the plain one when that is empty.
QString variantSection(const QString& name, const QString& text, const DefinitionContext& context);
// Sets the definition-error message, followed by the line when given.
void definitionError(DefinitionModel& model, const DefinitionContext& context,
                     const QString& line = QString());
// The grid's column letters: A to Z, then AA, AB ...
QString columnLetters(int column);

// Each stage returns false when it ended the reading with a message.
bool readCalculatedFields(const QString& text, const DefinitionContext& context,
                          DefinitionModel& model);
bool readRowGrid(const QString& form, const QString& text, const DefinitionContext& context,
                 DefinitionModel& model);
bool readGridFormulas(const QString& text, const DefinitionContext& context,
                      DefinitionModel& model);
bool readGridSums(const QString& text, const DefinitionContext& context, DefinitionModel& model);
void readListGrid(const QString& text, const DefinitionContext& context, DefinitionModel& model);

}  // namespace kx::reg::detail
