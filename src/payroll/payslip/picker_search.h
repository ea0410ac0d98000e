#pragma once

// The searches of the pay slip's pickers: the jump search of the pay-type
// list by the first characters of the number, and the text search of the
// fixed code lists (income types, occupations) by any part of a line.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kx::platform::db {
class Database;
}

namespace kx::payroll::payslip {

// The row (1-based) after start whose key begins with text (case ignored),
// going round to the rows before start; start itself is never examined.
// nullopt when no other row matches.
std::optional<int> jumpSearch(const QStringList& keys, int start, QStringView text);

// The pay types a pay row can take, number and name, in the order of their
// keys; those without a name are left out.
std::vector<std::pair<QString, QString>> payTypeList(platform::db::Database& database);

struct CodeListRule {
    int firstLine;   // the first line the search looks at
    int codeDigits;  // the line begins with this many characters forming a number
    int minLength;   // and is at least this long
};
inline constexpr CodeListRule kIncomeTypeLines{0, 3, 1};
inline constexpr CodeListRule kOccupationLines{1, 5, 8};

bool isCodeLine(const QString& line, const CodeListRule& rule);
// The first code line (0-based) holding text anywhere, case ignored.
std::optional<int> findCodeLine(const QStringList& lines, QStringView text,
                                const CodeListRule& rule);

}  // namespace kx::payroll::payslip
