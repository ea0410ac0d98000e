#pragma once

// Jet SQL written for MariaDB: names in backticks, dates as ISO text, True
// as -1, Jet's functions as MariaDB expressions of the same meaning, text
// literals compared under the collation of jet_mariadb_session.h, and Jet
// DDL types as MariaDB column types in utf8mb4 tables. The text assumes the
// session settings of mariadbSessionStatements(), but a text literal is
// written so that a backslash in it cannot end it under any SQL mode.
// Expressions and queries are in jet_mariadb_dialect.cpp, Like patterns in
// jet_mariadb_like.cpp, data changes and DDL in jet_mariadb_statements.cpp,
// the function table in jet_mariadb_functions.cpp, the date functions in
// jet_mariadb_dates.cpp and Format in jet_mariadb_format.cpp.

#include "platform/db/jet_syntax.h"

namespace kx::platform::db::jet {

class MariadbDialect : public Dialect {
  public:
    // MariaDB's operator levels, loosest first.
    enum Precedence {
        OrPrec = 1,
        AndPrec,
        NotPrec,
        BetweenPrec,
        ComparisonPrec,  // = <> < > <= >= IS LIKE REGEXP IN
        BitOrPrec,
        BitAndPrec,
        AdditivePrec,
        MultiplicativePrec,  // * / DIV MOD
        UnaryPrec,
        CollatePrec,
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

    // Shared by the files of this dialect.
    static QString wrap(const Expr& e, int minimum);
    static Expr make(const QString& sql, int precedence, ExprKind kind = ExprKind::Other);
    static Expr call(const QString& name, const std::vector<Expr>& args);
    // A text literal in a comparison gets the text collation explicitly, so
    // that the comparison ignores case whatever the other side's collation.
    static Expr collated(const Expr& e);
    // An integer literal as written (12, -3), else nullopt.
    static std::optional<long long> wholeLiteral(const Expr& e);
    // The operand as a DOUBLE: number literals get an exponent, anything
    // else a CAST.
    static QString asDouble(const Expr& e);
    // The value as an exact DECIMAL through its shortest text, so that a
    // DOUBLE 2.675 rounds as the 2.675 people read.
    static QString asExactDecimal(const Expr& e);
    // Round half to even to a whole number, as Jet's conversions round.
    static QString roundHalfEven(const Expr& e);

    // Refuses a construct the server cannot take, with the statement quoted.
    [[noreturn]] void refuse(int number, const QString& finnish, const QString& english) const {
        fail(number, finnish, english);
    }

    // Format(value, format) with a written format (jet_mariadb_format.cpp).
    Expr format(const Expr& value, const QString& format) const;
    // Jet's Like on a written pattern (jet_mariadb_like.cpp): LIKE where
    // the pattern has only * and ?, REGEXP where it has # or a [list].
    Expr likeText(const Expr& value, const QString& pattern, bool negated) const;
    // Like on a pattern known only when the statement runs: * and ? become
    // % and _ in the server's text; # and [lists] match themselves.
    Expr likeRuntime(const Expr& value, const Expr& pattern, bool negated) const;

  private:
    QString from(const FromItem& item) const;
    QString core(const SelectCore& c, bool withTop, const QStringList& orderBy) const;
    QString member(const SelectMember& m) const;
    QString derived(const QString& select) const;  // (select) AS kx_dN
    QString columnDefinition(const ColumnDefinition& c, bool keyAsUnique) const;
    QString declaredType(const ColumnType& t) const;
    QString defaultValue(const Expr& e) const;
    QString nameList(const QStringList& names) const;
    QString tableOptions() const;
    Expr dateFunction(const FunctionCall& c) const;  // DateAdd, DateDiff, DatePart ...

    mutable int derivedTables_ = 0;
};

std::unique_ptr<Dialect> makeMariadbDialect(const QString& statement);

}  // namespace kx::platform::db::jet
