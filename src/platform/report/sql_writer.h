#pragma once

// Turns the parts of a selection that the database can answer into Jet SQL
// with a "?" for every literal, so that no value is ever written into the
// statement's text. Date columns are compared by calendar day, as the
// in-memory evaluation compares them, so that a 10:00 entry on the last day
// of a period is inside it.

#include "platform/db/field_type.h"
#include "platform/report/datum.h"
#include "platform/report/formula_syntax.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kx::platform::report {

struct SqlPiece {
    QString sql;
    QList<Value> parameters;
};

struct SqlColumn {
    QString sql;  // [Table].[Field]
    db::FieldType type;
};

class SqlWriter {
  public:
    // The column of the query a field node stands for; nullopt for a field
    // that is a constant of the query (a once-read table, the host report).
    std::function<std::optional<SqlColumn>(const Node&)> columnOf;
    // The value of a constant sub-tree; nullopt when it is not constant.
    std::function<std::optional<Datum>(const Node&)> constantOf;

    // nullopt when some part of the condition cannot be given to the database.
    std::optional<SqlPiece> condition(const Node& node) const;

  private:
    struct Operand {
        SqlPiece column;
        db::FieldType type;
    };
    std::optional<SqlPiece> comparison(const Node& n) const;
    std::optional<SqlPiece> columnCompare(const Operand& column, const QString& op,
                                          const Datum& value) const;
    std::optional<SqlPiece> inList(const Node& n) const;
    std::optional<Operand> columnOperand(const Node& n) const;
};

// The top-level "and" parts of a condition.
void splitConjuncts(const NodePtr& node, std::vector<NodePtr>& out);

// A constant as a bound parameter.
Value parameterOf(const Datum& d);

}  // namespace kx::platform::report
