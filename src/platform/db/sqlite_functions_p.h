#pragma once

// Inside the data layer only: what the SQLite functions of the Jet dialect
// share. installJetFunctions (sqlite_functions.cpp) registers the groups;
// each group reads its arguments through these helpers, which set the
// function's result themselves (Null, or an error in the program's
// language) whenever they answer false.

#include "platform/db/jet_dates.h"

#include <sqlite3.h>
#include <QString>
#include <cstdint>

namespace kx::platform::db::jet {

struct Number {
    bool isInteger = true;
    std::int64_t integer = 0;
    double real = 0;
    double toDouble() const { return isInteger ? double(integer) : real; }
};

QString textOf(sqlite3_value* v);
void resultText(sqlite3_context* ctx, const QString& text);
void resultNumber(sqlite3_context* ctx, const Number& n);
void resultBool(sqlite3_context* ctx, bool value);  // Jet's -1 and 0
// An error of the function in both languages; the texts may quote a value.
void resultError(sqlite3_context* ctx, const QString& finnish, const QString& english);
void resultMismatch(sqlite3_context* ctx, const char* function, sqlite3_value* v);

// A number from an integer, a real or a numeric text ("12", "12.5",
// "12,5"). Null gives a Null result, anything else the mismatch error.
bool readNumber(sqlite3_context* ctx, sqlite3_value* v, const char* function, Number& out);
// The same as a whole number, rounded half to even as Jet rounds.
bool readWhole(sqlite3_context* ctx, sqlite3_value* v, const char* function, std::int64_t& out);
// A date from ISO or date text, or from a day serial number.
bool readDate(sqlite3_context* ctx, sqlite3_value* v, const char* function, JetDateTime& out);
// A text; numbers as SQLite writes them. Null gives a Null result.
bool readText(sqlite3_context* ctx, sqlite3_value* v, QString& out);

// A numeric text as a number, never through locale; nullopt when the text is
// not one.
std::optional<Number> parseNumber(const QString& text);
std::optional<JetDateTime> dateOf(sqlite3_value* v);

void registerTextFunctions(sqlite3* db);
void registerNumberFunctions(sqlite3* db);
void registerDateFunctions(sqlite3* db);
void registerCurrencyFunctions(sqlite3* db);
void registerAggregates(sqlite3* db);

// Registers a deterministic function taking nArgs arguments (-1: any).
void addFunction(sqlite3* db, const char* name, int nArgs,
                 void (*fn)(sqlite3_context*, int, sqlite3_value**));

}  // namespace kx::platform::db::jet
