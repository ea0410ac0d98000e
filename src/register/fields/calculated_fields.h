#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace kx::reg {

// Calculated fields at run time: when a field that an expression uses
// changes, the expressions that depend on it are evaluated again and their
// targets get the results, formatted by the targets' type codes. Dates take
// part as day numbers, the days from 1 January 1900.

// The calculation table as the definition reader builds it: table[k - 1]
// is line k, its row 0 the dependents ("" or " 2 5"), row 1 the target's
// field number, row 2 "=", rows 3 on the tokens ("[7]" a field, "'text'"
// a quoted text, anything else as written).
using CalculationTable = QVector<QStringList>;

// A text box or combo box of the window as the calculation sees it, by its
// field number (the position in the window's list of all its controls).
struct CalcField {
    QString text;
    QString tag;     // the type code and what the definition appends to it
    QString column;  // the bound column (DataField)
    bool changed = false;
};
using CalcFields = QMap<int, CalcField>;

struct CalculationContext {
    // The invoice reference of a number (the company's prefix, width and
    // check digit); unset: the current company's.
    std::function<QString(const QString& number)> reference;
    // Whether invoice references are RF references; unset: the company
    // setting.
    std::function<bool()> rfReferences;
};

// Evaluates again every line that uses field fieldNumber, and every line
// that uses the target of such a line, to any depth: each line once, a
// line after the lines whose targets it uses (lines of a cycle in line
// order). Nothing happens unless the field is marked changed. Returns the
// lines evaluated, in order.
QVector<int> EvaluateExpr(int fieldNumber, const CalculationTable& table, CalcFields& fields,
                          const CalculationContext& context = {});

// Evaluates line (from 1) and writes its target; a target that gets another
// text is marked changed. A date target whose date operand is empty or no
// date, or whose expression cannot be computed, is emptied. A line whose
// target is no field of the window is skipped.
void EvaluateExpr2(int line, const CalculationTable& table, CalcFields& fields,
                   const CalculationContext& context = {});

}  // namespace kx::reg
