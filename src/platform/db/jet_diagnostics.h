#pragma once

// The errors the SQL translator raises: DAO-style numbers, a text in the
// current language that quotes the statement and says what was wrong in it.

#include <QString>

namespace kx::platform::db::jet {

namespace jeterr {
inline constexpr int SyntaxInExpression = 3075;  // syntax error in query expression
inline constexpr int UndefinedFunction = 3085;
inline constexpr int InvalidStatement = 3129;  // not a statement the engine knows
inline constexpr int SyntaxInCreateTable = 3290;
inline constexpr int SyntaxInFieldDefinition = 3292;
inline constexpr int SyntaxInAlterTable = 3293;
inline constexpr int SyntaxInDrop = 3295;
inline constexpr int TypeMismatch = 3464;  // data type mismatch in criteria expression
}  // namespace jeterr

// Throws kx::platform::Error: the heading of the number, the statement in
// apostrophes, and the detail in the language of englishTexts().
[[noreturn]] void raise(int number, const QString& statement, const QString& detailFinnish,
                        const QString& detailEnglish);

}  // namespace kx::platform::db::jet
