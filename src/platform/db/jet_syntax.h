#pragma once

// The meeting point of the Jet SQL parser and the engine dialects. The parser
// reads Jet text and hands every construct to a Dialect, which writes it in
// its engine's words; everything an engine does differently lives in its
// Dialect class, and the parser knows no engine.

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

struct Expr {
    QString sql;
    int precedence = 0;  // in the engine's grammar; higher binds tighter
    ExprKind kind = ExprKind::Other;
    QString value;            // Text: the text; Number: as written; Column: the last name part
    JetDateTime date;         // Date
    QStringList concatParts;  // the operands when this is a run of & concatenations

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

// One engine's way of writing what the parser read. The statement is kept
// for the error texts.
class Dialect {
  public:
    explicit Dialect(const QString& statement) : statement_(statement) {}
    virtual ~Dialect() = default;

    virtual QString identifier(const QString& name) const = 0;

    virtual Expr text(const QString& value) const = 0;
    virtual Expr number(const QString& written) const = 0;
    virtual Expr date(const JetDateTime& value) const = 0;
    virtual Expr boolean(bool value) const = 0;
    virtual Expr null() const = 0;
    virtual Expr parameter() const = 0;
    virtual Expr column(const QStringList& parts) const = 0;
    virtual Expr allColumns(const QStringList& table) const = 0;  // t.*

    virtual Expr binary(BinaryOp op, const Expr& left, const Expr& right) const = 0;
    virtual Expr negate(const Expr& operand) const = 0;
    virtual Expr logicalNot(const Expr& operand) const = 0;
    virtual Expr like(const Expr& value, const Expr& pattern, bool negated) const = 0;
    virtual Expr isNull(const Expr& value, bool negated) const = 0;
    virtual Expr inList(const Expr& value, const std::vector<Expr>& list, bool negated) const = 0;
    virtual Expr inSubquery(const Expr& value, const QString& subquery, bool negated) const = 0;
    virtual Expr between(const Expr& value, const Expr& low, const Expr& high,
                         bool negated) const = 0;
    virtual Expr exists(const QString& subquery, bool negated) const = 0;
    virtual Expr subquery(const QString& select) const = 0;
    virtual Expr parenthesised(const Expr& inner) const = 0;
    virtual Expr function(const FunctionCall& call) const = 0;

    virtual QString selectItem(const Expr& value, const QString& alias) const = 0;
    virtual QString orderItem(const Expr& value, bool descending) const = 0;
    virtual QString select(const SelectStatement& s) const = 0;
    virtual QString insert(const InsertStatement& s) const = 0;
    virtual QString update(const UpdateStatement& s) const = 0;
    virtual QString deleteRows(const DeleteStatement& s) const = 0;
    virtual QString createTable(const CreateTableStatement& s) const = 0;
    virtual QString createIndex(const CreateIndexStatement& s) const = 0;
    virtual QString alterTable(const AlterTableStatement& s) const = 0;
    virtual QString drop(const DropStatement& s) const = 0;
    // A bare condition, as a find or a filter gives it.
    virtual QString criterion(const Expr& condition) const = 0;

    const QString& statement() const { return statement_; }

  protected:
    // Error number and detail texts, with the statement quoted.
    [[noreturn]] void fail(int number, const QString& finnish, const QString& english) const;

  private:
    QString statement_;
};

std::unique_ptr<Dialect> makeSqliteDialect(const QString& statement);

}  // namespace kx::platform::db::jet
