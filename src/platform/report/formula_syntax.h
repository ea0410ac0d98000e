#pragma once

// The parsed form of the formula language: one tree for selections, formula
// fields, group keys, visibility and object values. Every node keeps the
// line and column where its text begins, so that a problem found while
// resolving or evaluating it can be shown where the user wrote it.

#include "platform/money.h"

#include <QString>
#include <exception>
#include <memory>
#include <vector>

namespace kx::platform::report {

struct Node;
using NodePtr = std::shared_ptr<const Node>;

enum class NodeKind {
    Number,  // exact (Money, with integral) or real (real)
    String,
    Boolean,  // True, False
    Null,
    Field,       // {Table.Field}
    FormulaRef,  // {@Name}
    Call,        // name(args)
    Special,     // PageNumber, TotalPageCount, PrintDate (name)
    Negate,      // -a
    Not,
    And,
    Or,
    Compare,     // op: = <> < > <= >=
    In,          // args[0] in args[1..]; negated for "not in"
    Arithmetic,  // op: + - & * /
    If,          // args: condition, then, else
};

// Where a field of a node was found when the report was resolved against
// the data block for a run.
enum class FieldSource { Unresolved, Row, Once, Host };

struct Node {
    NodeKind kind = NodeKind::Null;
    int line = 1;
    int column = 1;
    QString text;   // operator, function, special or formula name; a string's value
    QString table;  // Field: as written
    QString field;
    Money exact;
    double real = 0;
    bool isReal = false;
    bool integral = false;
    bool negated = false;
    std::vector<NodePtr> args;

    // Filled in by resolving, once per run: the column of the fetched row or
    // of the once-read table, or the formula's index.
    mutable FieldSource source = FieldSource::Unresolved;
    mutable int slot = -1;
};

// A problem with a formula: what, and where in its text.
class FormulaProblem : public std::exception {
  public:
    FormulaProblem(int line, int column, QString message, int number = 20515)
        : line_(line), column_(column), number_(number), message_(std::move(message)) {}
    int line() const { return line_; }
    int column() const { return column_; }
    int number() const { return number_; }
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return "formula problem"; }

  private:
    int line_, column_, number_;
    QString message_;
};

// Parses one expression; an empty or blank text gives nullptr, which
// evaluates to Null. Throws FormulaProblem.
NodePtr parseFormula(const QString& text);

// The tree written back with every operation in parentheses, to show how a
// text groups.
QString describe(const NodePtr& node);

// Calls of the totals.
bool isTotalCall(const Node& node);
// Whether the tree holds a node for which the test answers true.
bool containsNode(const NodePtr& node, bool (*test)(const Node&));

}  // namespace kx::platform::report
