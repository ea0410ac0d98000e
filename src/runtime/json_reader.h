#pragma once

#include "runtime/json_value.h"

#include <QString>

namespace kx::runtime {

// The reader of the JSON answers of outside services (the relay service, the
// tax administration's interfaces, the business register). It is tolerant of
// what those services and hand-written texts do: single-quoted strings and
// keys, unquoted keys, // and /* */ comments, missing commas between members,
// blanks inside keys (dropped). Numbers stay texts as written. Nothing
// throws: every problem found becomes one line of an error text.

// What one reading of a text produced: the top-level dictionary or
// collection as far as it could be read, and the problems found, each ending
// with CR LF; "" when the text was read without a problem. A text whose first
// significant character is neither "{" nor "[" gives Empty and exactly
// "Invalid JSON".
struct JsonReadResult {
    JsonValue value;
    QString errors;
    bool complete() const {
        return errors.isEmpty() && (value.isDictionary() || value.isCollection());
    }
};
JsonReadResult readJsonText(const QString& text);

// The top-level dictionary or collection of a text read without problems.
// A text that is truncated or malformed in any way the reader notices gives
// Empty, never a partial tree that would look complete to the caller; the
// reasons are in JsonParseErrors(). Text after the top-level value is
// ignored.
JsonValue ParseJson(const QString& text);
// The error text of the last ParseJson (window thread only): "" when the
// text was read without problems.
QString JsonParseErrors();

// Texts as deep as this are refused instead of exhausting the stack.
inline constexpr int kJsonMaxNesting = 512;

}  // namespace kx::runtime
