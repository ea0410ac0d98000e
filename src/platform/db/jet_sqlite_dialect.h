#pragma once

// Jet SQL written for SQLite: names in double quotes, dates as ISO text,
// Jet's functions and operators as the functions that installJetFunctions
// registers (jet_like, jet_concat, jet_month, ...) where SQLite has no
// function of the same meaning, text literals compared under the JETTEXT
// collation, and Jet DDL types as the declared types the data layer's
// catalogue reads back. Only what SQLite writes in its own way is here:
// expressions in jet_sqlite_dialect.cpp, data changes and DDL in
// jet_sqlite_statements.cpp, the function table in jet_sqlite_functions.cpp.

#include "platform/db/jet_dialect.h"

namespace kx::platform::db::jet {

class SqliteDialect : public Dialect {
  public:
    using Dialect::Dialect;

    Expr like(const Expr& value, const Expr& pattern, bool negated) const override;
    QString update(const UpdateStatement& s) const override;
    QString deleteRows(const DeleteStatement& s) const override;
    QString createTable(const CreateTableStatement& s) const override;
    QString createIndex(const CreateIndexStatement& s) const override;
    QString drop(const DropStatement& s) const override;

  protected:
    int precedence(Level level) const override;
    QChar quote() const override { return u'"'; }
    QString textLiteral(const QString& value) const override;
    QString collation() const override;
    bool collatesListItems() const override { return false; }
    bool computedTextsLoseCollation() const override { return true; }
    Expr concat(const Expr& l, const Expr& r) const override;
    Expr bitwise(BinaryOp op, const Expr& l, const Expr& r) const override;
    Expr untypedAdd(BinaryOp op, const Expr& l, const Expr& r) const override;
    Expr addDays(const Expr& date, const Expr& days, bool subtract) const override;
    Expr daysBetween(const Expr& later, const Expr& earlier) const override;
    Expr joinTexts(const Expr& l, const Expr& r) const override;
    Expr currency(BinaryOp op, const Expr& l, const Expr& r) const override;
    Expr divide(const Expr& l, const Expr& r) const override;
    Expr wholeDivide(BinaryOp op, const Expr& l, const Expr& r) const override;
    Expr power(const Expr& l, const Expr& r) const override;
    Expr engineFunction(const FunctionCall& c) const override;
    QString topClause(const SelectCore& c) const override;
    QString parenthesisedMember(const QString& select) const override;
    QString derivedTable(const QString& select, const QString& alias) const override;

    QString columnDefinition(const ColumnDefinition& c, bool keyAsUnique) const override;
    QString alterColumn(const AlterTableStatement& s) const override;
    QString addUnique(const QString& table, const QString& name,
                      const QStringList& columns) const override;
    QString dropConstraint(const AlterTableStatement& s) const override;
    bool refusesNewForeignKeys() const override { return false; }

  private:
    QString declaredType(const ColumnType& t) const;
};

}  // namespace kx::platform::db::jet
