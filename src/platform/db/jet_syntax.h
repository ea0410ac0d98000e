#pragma once

// What the Jet SQL parser reads and hands to the Dialect (jet_dialect.h),
// which writes it in its engine's words; the parser knows no engine.

#include "platform/db/jet_dates.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace kx::platform::db::jet {

// What the parser knows about a translated expression; literals keep their
// value so that a dialect can treat them specially (a text literal compared
// with a column, a date as a Like pattern).
enum class ExprKind { Other, Column, Text, Number, Date, Bool, Null, Parameter, Subquery };

// Jet's type of a value, from the catalogue for a column, from Jet's rules
// for literals, operators and functions. Unknown where it cannot be known
// when the statement is translated (a parameter, a column of a subquery);
// such an expression is written as it always was.
enum class ValueType {
    Unknown,
    Null,
    Boolean,
    Byte,
    Integer,
    Long,
    Currency,
    Single,
    Double,
    Date,
    Text
};

struct Expr {
    QString sql;
    int precedence = 0;  // in the engine's grammar; higher binds tighter
    ExprKind kind = ExprKind::Other;
    QString value;            // Text: the text; Number: as written; Column: the last name part
    JetDateTime date;         // Date
    QStringList concatParts;  // the operands when this is a run of & concatenations
    ValueType type = ValueType::Unknown;

    bool isLiteral() const {
        return kind == ExprKind::Text || kind == ExprKind::Number || kind == ExprKind::Date ||
               kind == ExprKind::Bool || kind == ExprKind::Null;
    }
};

enum class BinaryOp {
    Imp,
    Eqv,
    Xor,
    Or,
    And,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Concat,
    Add,
    Subtract,
    Mod,
    IntDivide,
    Multiply,
    Divide,
    Power,
};

enum class JoinKind { Inner, Left, Right };

struct FromItem;
using FromPtr = std::shared_ptr<FromItem>;

struct FromItem {
    enum class Kind { Table, Subquery, Join, Group } kind = Kind::Table;
    QString name;      // Table: the Jet name
    QString alias;     // Table, Subquery
    QString subquery;  // Subquery: the translated statement
    JoinKind join = JoinKind::Inner;
    FromPtr left, right, inner;  // Join: left, right; Group: inner
    Expr on;
};

struct SelectStatement;

struct SelectCore {
    bool distinct = false;
    bool distinctRow = false;
    QString top;  // the TOP count as written, empty when none
    bool topPercent = false;
    QStringList columns;  // translated items, aliases included
    QString intoTable;
    std::vector<FromPtr> from;
    std::optional<Expr> where;
    QStringList groupBy;
    std::optional<Expr> having;
};

struct SelectMember {
    SelectCore core;
    std::shared_ptr<SelectStatement> nested;  // a member written in parentheses
};

struct SelectStatement {
    std::vector<SelectMember> members;
    std::vector<bool> unionAll;  // between member i and i + 1
    QStringList orderBy;         // translated items with ASC/DESC
};

struct InsertStatement {
    QString table;
    QStringList columns;
    std::vector<std::vector<Expr>> rows;  // VALUES
    std::shared_ptr<SelectStatement> select;
};

struct Assignment {
    QStringList target;  // the column as written, qualifier included
    Expr value;
};

struct UpdateStatement {
    FromPtr target;
    std::vector<Assignment> assignments;
    std::optional<Expr> where;
};

struct DeleteStatement {
    QString target;  // DELETE t.* FROM ...: t; empty when not named
    std::vector<FromPtr> from;
    std::optional<Expr> where;
};

// Jet's column types; the many names Jet accepts for each are read by the
// parser, the dialect decides how its engine declares them.
enum class JetType {
    Boolean,
    Byte,
    Integer,
    Long,
    Counter,
    Currency,
    Single,
    Double,
    DateTime,
    Text,
    Memo,
    Binary
};

struct ColumnType {
    JetType type = JetType::Text;
    QString name;  // as written, upper case: TEXT, LONG, COUNTER ...
    std::optional<int> size;
    std::optional<int> scale;
};

struct ColumnDefinition {
    QString name;
    ColumnType type;
    bool notNull = false;
    std::optional<Expr> defaultValue;
    bool primaryKey = false;
    bool unique = false;
    QString constraintName;
    QString referencesTable;
    QStringList referencesColumns;
};

struct TableConstraint {
    enum class Kind { PrimaryKey, Unique, ForeignKey } kind = Kind::PrimaryKey;
    QString name;
    QStringList columns;
    QString referencesTable;
    QStringList referencesColumns;
};

struct CreateTableStatement {
    QString table;
    std::vector<ColumnDefinition> columns;
    std::vector<TableConstraint> constraints;
};

struct IndexColumn {
    QString name;
    bool descending = false;
};

struct CreateIndexStatement {
    bool unique = false;
    QString name;
    QString table;
    std::vector<IndexColumn> columns;
    bool primary = false;
    bool disallowNull = false;
    bool ignoreNull = false;
};

struct AlterTableStatement {
    enum class Action { AddColumn, AlterColumn, DropColumn, AddConstraint, DropConstraint } action;
    QString table;
    ColumnDefinition column;     // AddColumn, AlterColumn
    TableConstraint constraint;  // AddConstraint
    QString name;                // DropColumn, DropConstraint
};

struct DropStatement {
    bool index = false;
    bool ifExists = false;
    QString name;
    QString table;  // DROP INDEX name ON table
};

struct FunctionCall {
    QString name;  // upper case, without a trailing "$"
    std::vector<Expr> args;
    bool star = false;      // COUNT(*)
    bool distinct = false;  // COUNT(DISTINCT x)
};

}  // namespace kx::platform::db::jet
