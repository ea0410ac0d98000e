#pragma once

#include "runtime/json_value.h"

#include <QString>
#include <functional>

namespace kx::runtime {

// The reader of the JSON answers of outside services (the relay service, the
// tax administration's interfaces, the business register). It accepts on
// purpose what those services and hand-written texts do beyond JSON:
// single-quoted strings and keys, bare keys (letters, digits, "_", "$"),
// // and /* */ comments, missing commas between members and elements,
// parentheses around the text, and blanks written inside a quoted key
// (dropped). Keys decode exactly like string values. Numbers stay texts as
// written. Anything else (a malformed number such as 1.2.3, a stray
// character, a key that is not one, a missing bracket) is a fault reported
// with its position; nothing throws.
//
// A key given twice is reported but refuses nothing: the dictionary keeps the
// key where it first stood with the last value, as the relay's own answers
// expect.

// What one reading of a text produced: the top-level dictionary or
// collection as far as it could be read, and the problems found, each ending
// with CR LF; "" when the text was read without a problem. A text whose first
// significant character is neither "{" nor "[" gives Empty and exactly
// "Invalid JSON". refused is set by every problem but a repeated key.
struct JsonReadResult {
    JsonValue value;
    QString errors;
    bool refused = false;
    bool complete() const { return !refused && (value.isDictionary() || value.isCollection()); }
};
JsonReadResult readJsonText(const QString& text);

// The top-level dictionary or collection of a text read without faults (a
// repeated key is no fault). A text that is truncated or malformed in any way
// the reader notices gives Empty, never a partial tree that would look
// complete to the caller; the reasons are in JsonParseErrors(). Only blanks
// and comments may follow the top-level value.
JsonValue ParseJson(const QString& text);
// The error text of the last ParseJson (window thread only): "" when the
// text was read without problems; the note of a repeated key stands here
// although the tree was given.
QString JsonParseErrors();

// The records of a text, as a listing holds them: every dictionary that
// stands at the top or inside collections only (not inside another
// dictionary), in text order, each handed to `record` as soon as it is read
// and then dropped. False when ParseJson would give Empty for the text: the
// records already handed on are then to be thrown away. The error text is
// left for JsonParseErrors() as by ParseJson.
using JsonRecordSink = std::function<void(JsonValue&&)>;
bool readJsonRecords(const QString& text, const JsonRecordSink& record);

// Texts as deep as this are refused instead of exhausting the stack.
inline constexpr int kJsonMaxNesting = 512;

}  // namespace kx::runtime
