#pragma once

// The one evaluator of the formula language. What a formula sees of the
// report (the current record's fields, other formulas, totals, the print
// date) comes through a Scope, so the same code serves selections, formula
// fields, group keys, visibility and object values, and the constant
// values that callers pass.

#include "platform/report/datum.h"
#include "platform/report/formula_syntax.h"

#include <QLocale>

namespace kx::platform::report {

class Scope {
  public:
    virtual ~Scope() = default;
    virtual Datum field(const Node& field) = 0;
    virtual Datum formula(const Node& ref) = 0;
    virtual Datum total(const Node& call) = 0;
    virtual Datum special(const Node& special) = 0;
    virtual const QLocale& locale() const = 0;
};

// Everything but constants is refused: the scope of a caller's value and
// of constant folding.
class ConstantScope : public Scope {
  public:
    explicit ConstantScope(const QLocale& locale) : locale_(locale) {}
    Datum field(const Node& n) override;
    Datum formula(const Node& n) override;
    Datum total(const Node& n) override;
    Datum special(const Node& n) override;
    const QLocale& locale() const override { return locale_; }

  private:
    QLocale locale_;
};

// Throws FormulaProblem at the node that fails; a null tree is Null.
Datum evaluate(const NodePtr& node, Scope& scope);
Datum evaluate(const Node& node, Scope& scope);

// <0, 0, >0; nullopt when either side is Null. Throws FormulaProblem at the
// node for values that cannot be compared.
std::optional<int> compareData(const Datum& a, const Datum& b, const Node& at);

// Checks the function names and argument counts of a tree.
void checkCalls(const NodePtr& node);

// Whether a tree is a constant expression as a caller's value must be:
// literals, Null, unary minus and calls on constants.
bool isConstantExpression(const NodePtr& node);

}  // namespace kx::platform::report
