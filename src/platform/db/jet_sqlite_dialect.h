#pragma once

// Jet SQL written for SQLite: names in double quotes, dates as ISO text,
// True as -1, Jet's functions and operators as the functions that
// installJetFunctions registers (jet_like, jet_concat, jet_month, ...) where
// SQLite has no function of the same meaning, text literals compared under
// the JETTEXT collation, and Jet DDL types as the declared types the data
// layer's catalogue reads back. Expressions and queries are in
// jet_sqlite_dialect.cpp, data changes and DDL in jet_sqlite_statements.cpp,
// the function table in jet_sqlite_functions.cpp.

#include "platform/db/jet_syntax.h"

namespace kx::platform::db::jet {

class SqliteDialect : public Dialect {
  public:
    // SQLite's operator levels, loosest first.
    enum Precedence {
        OrPrec = 1,
        AndPrec,
        NotPrec,
        EqualityPrec,
        RelationalPrec,
        BitwisePrec,
        AdditivePrec,
        MultiplicativePrec,
        ConcatPrec,
        CollatePrec,
        UnaryPrec,
        AtomPrec,
    };

    using Dialect::Dialect;

    QString identifier(const QString& name) const override;

    Expr text(const QString& value) const override;
    Expr number(const QString& written) const override;
    Expr date(const JetDateTime& value) const override;
    Expr boolean(bool value) const override;
    Expr null() const override;
    Expr parameter() const override;
    Expr column(const QStringList& parts) const override;
    Expr allColumns(const QStringList& table) const override;

    Expr binary(BinaryOp op, const Expr& left, const Expr& right) const override;
    Expr negate(const Expr& operand) const override;
    Expr logicalNot(const Expr& operand) const override;
    Expr like(const Expr& value, const Expr& pattern, bool negated) const override;
    Expr isNull(const Expr& value, bool negated) const override;
    Expr inList(const Expr& value, const std::vector<Expr>& list, bool negated) const override;
    Expr inSubquery(const Expr& value, const QString& subquery, bool negated) const override;
    Expr between(const Expr& value, const Expr& low, const Expr& high, bool negated) const override;
    Expr exists(const QString& subquery, bool negated) const override;
    Expr subquery(const QString& select) const override;
    Expr parenthesised(const Expr& inner) const override;
    Expr function(const FunctionCall& call) const override;

    QString selectItem(const Expr& value, const QString& alias) const override;
    QString orderItem(const Expr& value, bool descending) const override;
    QString select(const SelectStatement& s) const override;
    QString insert(const InsertStatement& s) const override;
    QString update(const UpdateStatement& s) const override;
    QString deleteRows(const DeleteStatement& s) const override;
    QString createTable(const CreateTableStatement& s) const override;
    QString createIndex(const CreateIndexStatement& s) const override;
    QString alterTable(const AlterTableStatement& s) const override;
    QString drop(const DropStatement& s) const override;
    QString criterion(const Expr& condition) const override;

  private:
    static QString wrap(const Expr& e, int minimum);
    static Expr make(const QString& sql, int precedence, ExprKind kind = ExprKind::Other);
    static Expr call(const QString& name, const std::vector<Expr>& args);
    // A text literal in a comparison gets the JETTEXT collation, so that the
    // comparison ignores case whatever the other side's own collation is.
    static Expr collated(const Expr& e);

    QString from(const FromItem& item) const;
    QString core(const SelectCore& c, bool withTop, const QStringList& orderBy) const;
    QString member(const SelectMember& m) const;
    QString columnDefinition(const ColumnDefinition& c, bool counterIsKey) const;
    QString declaredType(const ColumnType& t) const;
    QString defaultValue(const Expr& e) const;
    QString nameList(const QStringList& names) const;
};

}  // namespace kx::platform::db::jet
