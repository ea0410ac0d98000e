#pragma once

// The developers' source converter: the text of one procedure of the
// program's own line-oriented source language turned into a first version in
// PHP for the web versions of the programs, to be finished by hand. It works
// on plain substrings line by line and does not parse: declared variables
// with a type character become "$" variables, declarations and comments
// become "//" comments, blocks get braces, statements a ";", string joins
// " . " and the line-break constant PHP_EOL.

#include <QString>

namespace kx::core {

// The PHP text of the source, lines ended with CR LF. The source is read in
// lower case; its lines may end with CR LF or LF.
QString phpVersionOf(const QString& source);

}  // namespace kx::core
