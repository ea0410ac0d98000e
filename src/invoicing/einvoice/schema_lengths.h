#pragma once

// The text elements of an outgoing Finvoice message fitted to the lengths
// the shipped schema allows them.

#include <QString>

namespace kx::invoicing {

// The message with the text of every element whose schema type is a text of
// at most N characters cut to N (the characters as read, an entity counting
// as one; trailing blanks of the cut text dropped). Elements the schema does
// not limit, and prefixed envelope elements, stay as they are.
QString fittedToSchemaLengths(const QString& message);

// The longest text the shipped schema allows in the element, 0 when it sets
// no length (or the schema cannot be read).
int schemaLengthOf(const QString& element);

}  // namespace kx::invoicing
