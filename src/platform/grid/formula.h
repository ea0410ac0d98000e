#pragma once

#include "platform/money.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kx::platform::grid {

// A column formula: computed for every row from cells of the same row.
// A cell is its column letters and "#" (G# is column 7, AA# column 27);
// numbers with "." as the decimal point; + - * / ^ and parentheses; and
// ROUND(x,d) (halves to even, as amounts are rounded), ROUNDUP(x,d) (away
// from zero), TRUNCATE(x,d) (toward zero) with d a whole number, and
// SUM(C#:N#) over a range of the row. All in Money arithmetic: products and
// quotients keep four decimals, halves going to even.
class Formula {
  public:
    // nullopt, with the reason in *why, when the text is not such a formula.
    static std::optional<Formula> parse(QStringView text, QString* why = nullptr);

    // A cell's number for the formula: nullopt when the cell is empty.
    using CellNumber = std::function<std::optional<Money>(int col)>;
    // The result; nullopt when every cell the formula reads is empty (an
    // empty row stays empty), or when it cannot be computed (a division by
    // zero, an overflow, a power that is not a whole number).
    std::optional<Money> evaluate(const CellNumber& cell) const;

    const QString& text() const { return text_; }
    // The columns the formula reads, in ascending order, each once.
    const std::vector<int>& columns() const { return columns_; }

    struct Node;

  private:
    QString text_;
    std::shared_ptr<const Node> root_;
    std::vector<int> columns_;
};

// "A" for 1, "Z" for 26, "AA" for 27.
QString columnLetters(int col);
// The columns a formula names, in the order it first names them ("D#/(1+A#/100)"
// gives 4, 1); the first is the cell it is worked out from.
std::vector<int> namedColumns(QStringView formula);

}  // namespace kx::platform::grid
