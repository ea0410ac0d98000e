#include "platform/db/jet_mariadb_dialect.h"

#include "platform/db/jet_diagnostics.h"
#include "platform/db/jet_mariadb_session.h"

namespace kx::platform::db::jet {

namespace {

const QString kCollate = QStringLiteral(" COLLATE ") + QLatin1String(kMariadbTextCollation);

// A backslash written so that no SQL mode reads it as an escape.
const QString kBackslash = QStringLiteral("CHAR(92 USING utf8mb4)") + kCollate;

// Whether a concatenation operand can never be Null.
bool neverNull(const Expr& e) {
    if (!e.concatParts.isEmpty()) return e.value == u"1";
    return e.kind == ExprKind::Text || e.kind == ExprKind::Number || e.kind == ExprKind::Date ||
           e.kind == ExprKind::Bool;
}

}  // namespace

std::unique_ptr<Dialect> makeMariadbDialect(const QString& statement, const Schema* schema) {
    return std::make_unique<MariadbDialect>(statement, schema);
}

int MariadbDialect::precedence(Level level) const {
    switch (level) {
        case Level::Or:
            return OrPrec;
        case Level::And:
            return AndPrec;
        case Level::Not:
            return NotPrec;
        case Level::Between:
            return BetweenPrec;
        case Level::Equality:
        case Level::Relational:
            return ComparisonPrec;
        case Level::CompareOperand:
            return BitOrPrec;
        case Level::Additive:
            return AdditivePrec;
        case Level::Multiplicative:
        case Level::Concat:
            return MultiplicativePrec;
        case Level::Unary:
            return UnaryPrec;
        case Level::Collate:
            return CollatePrec;
        case Level::Atom:
            return AtomPrec;
    }
    return AtomPrec;
}

QString MariadbDialect::wrap(const Expr& e, int minimum) {
    return e.precedence < minimum ? u'(' + e.sql + u')' : e.sql;
}

Expr MariadbDialect::make(const QString& sql, int precedence, ExprKind kind) {
    Expr e;
    e.sql = sql;
    e.precedence = precedence;
    e.kind = kind;
    return e;
}

QString MariadbDialect::asDouble(const Expr& e) {
    if (e.kind == ExprKind::Number)
        return e.sql.contains(u'e', Qt::CaseInsensitive) ? e.sql : e.sql + QStringLiteral("e0");
    return QStringLiteral("CAST(") + e.sql + QStringLiteral(" AS DOUBLE)");
}

QString MariadbDialect::asExactDecimal(const Expr& e) {
    // A number literal without an exponent already is an exact DECIMAL.
    if (e.kind == ExprKind::Number && !e.sql.contains(u'e', Qt::CaseInsensitive)) return e.sql;
    return QStringLiteral("CAST(CAST(") + e.sql + QStringLiteral(" AS CHAR) AS DECIMAL(65,30))");
}

QString MariadbDialect::roundHalfEven(const Expr& e) {
    if (wholeLiteral(e)) return e.sql;
    // ROUND takes a half away from zero on exact numbers; a half with an
    // even whole part goes down instead.
    const QString x = wrap(e, AtomPrec);
    return QStringLiteral("IF(MOD(ABS(%1), 2) = 0.5, TRUNCATE(%1, 0), ROUND(%1))").arg(x);
}

QString MariadbDialect::roundHalfEvenTo(const QString& exact, int decimals) {
    const QString scale = u'1' + QString(decimals, u'0');
    return QStringLiteral("IF(MOD(ABS(%1) * %2, 2) = 0.5, TRUNCATE(%1, %3), ROUND(%1, %3))")
        .arg(exact, scale, QString::number(decimals));
}

QString MariadbDialect::textLiteral(const QString& value) const {
    auto quoted = [](QString piece) {
        piece.replace(u'\'', QStringLiteral("''"));
        return u'\'' + piece + u'\'';
    };
    if (!value.contains(u'\\')) return quoted(value);
    // Outside NO_BACKSLASH_ESCAPES a backslash would escape the next
    // character, the closing apostrophe included; the text is put together
    // around it instead.
    const QStringList pieces = value.split(u'\\');
    QStringList parts;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) parts << kBackslash;
        if (!pieces[i].isEmpty()) parts << quoted(pieces[i]);
    }
    return QStringLiteral("CONCAT(") + parts.join(QStringLiteral(", ")) + u')';
}

QString MariadbDialect::collation() const { return kCollate; }

Expr MariadbDialect::concat(const Expr& l, const Expr& r) const {
    // Jet's & reads Null as the empty text, and only Null & Null is Null.
    // CONCAT_WS skips Nulls; when some operand is a literal the result can
    // never be Null, else the all-Null case is kept.
    QStringList parts = l.concatParts.isEmpty() ? QStringList{l.sql} : l.concatParts;
    parts += r.concatParts.isEmpty() ? QStringList{r.sql} : r.concatParts;
    const bool literal = neverNull(l) || neverNull(r);
    const QString joined =
        QStringLiteral("CONCAT_WS('', ") + parts.join(QStringLiteral(", ")) + u')';
    Expr e = make(literal ? joined
                          : QStringLiteral("IF(COALESCE(") + parts.join(QStringLiteral(", ")) +
                                QStringLiteral(") IS NULL, NULL, ") + joined + u')',
                  AtomPrec);
    e.concatParts = parts;
    e.value = literal ? QStringLiteral("1") : QStringLiteral("0");
    return e;
}

Expr MariadbDialect::bitwise(BinaryOp op, const Expr& l, const Expr& r) const {
    // Jet's Xor, Eqv and Imp work bit by bit on whole numbers; MariaDB's bit
    // operators give unsigned results, so -1 (True) is brought back.
    const QString body =
        op == BinaryOp::Xor ? u'(' + l.sql + QStringLiteral(") ^ (") + r.sql + u')'
        : op == BinaryOp::Eqv
            ? QStringLiteral("~((") + l.sql + QStringLiteral(") ^ (") + r.sql + QStringLiteral("))")
            : QStringLiteral("~(") + l.sql + QStringLiteral(") | (") + r.sql + u')';
    return make(QStringLiteral("CAST(") + body + QStringLiteral(" AS SIGNED)"), AtomPrec);
}

Expr MariadbDialect::untypedAdd(BinaryOp op, const Expr& l, const Expr& r) const {
    if (op == BinaryOp::Add) {
        // With a date literal Jet counts days; with a text literal it joins
        // texts, unless the other side is a number.
        const bool lDate = l.kind == ExprKind::Date, rDate = r.kind == ExprKind::Date;
        if (lDate != rDate) return lDate ? addDays(l, r, false) : addDays(r, l, false);
        if ((l.kind == ExprKind::Text && r.kind != ExprKind::Number) ||
            (r.kind == ExprKind::Text && l.kind != ExprKind::Number))
            return call(QStringLiteral("CONCAT"), {l, r});
        return infix(l, QStringLiteral("+"), r, Level::Additive);
    }
    // A date less a number is an earlier date, a date less a date the days
    // between them (with the time as a fraction).
    if (l.kind == ExprKind::Date && r.kind == ExprKind::Number) return addDays(l, r, true);
    if (l.kind == ExprKind::Date || r.kind == ExprKind::Date) return daysBetween(l, r);
    return infix(l, QStringLiteral("-"), r, Level::Additive);
}

Expr MariadbDialect::addDays(const Expr& d, const Expr& days, bool subtract) const {
    // Whole days go by the calendar, fractions by the second.
    const QString function = subtract ? QStringLiteral("DATE_SUB") : QStringLiteral("DATE_ADD");
    if (auto n = wholeLiteral(days))
        return make(
            QStringLiteral("%1(%2, INTERVAL %3 DAY)").arg(function, d.sql, QString::number(*n)),
            AtomPrec);
    const ValueType t = days.type;
    if (t == ValueType::Byte || t == ValueType::Integer || t == ValueType::Long)
        return make(QStringLiteral("%1(%2, INTERVAL %3 DAY)").arg(function, d.sql, days.sql),
                    AtomPrec);
    return make(
        QStringLiteral("TIMESTAMPADD(SECOND, %1ROUND(%2 * 86400), %3)")
            .arg(subtract ? QStringLiteral("-") : QString(), wrap(days, MultiplicativePrec), d.sql),
        AtomPrec);
}

Expr MariadbDialect::daysBetween(const Expr& later, const Expr& earlier) const {
    return make(
        QStringLiteral("TIMESTAMPDIFF(SECOND, %1, %2) / 86400e0").arg(earlier.sql, later.sql),
        MultiplicativePrec);
}

Expr MariadbDialect::joinTexts(const Expr& l, const Expr& r) const {
    // CONCAT gives Null when either text is Null, as Jet's + of texts.
    return call(QStringLiteral("CONCAT"), {l, r});
}

Expr MariadbDialect::currency(BinaryOp op, const Expr& l, const Expr& r) const {
    // Currency is DECIMAL(19,4): sums, differences and products with whole
    // numbers are exact as they stand; a product of two amounts and a share
    // of one are rounded to four decimals, half to even as Jet rounds.
    switch (op) {
        case BinaryOp::Add:
            return infix(l, QStringLiteral("+"), r, Level::Additive);
        case BinaryOp::Subtract:
            return infix(l, QStringLiteral("-"), r, Level::Additive);
        case BinaryOp::Multiply: {
            const Expr product = infix(l, QStringLiteral("*"), r, Level::Multiplicative);
            if (l.type != ValueType::Currency || r.type != ValueType::Currency) return product;
            return make(roundHalfEvenTo(u'(' + product.sql + u')', 4), AtomPrec);
        }
        default: {
            const QString share = QStringLiteral("(CAST(%1 AS DECIMAL(65,30)) / %2)")
                                      .arg(l.sql, wrap(r, MultiplicativePrec + 1));
            return make(roundHalfEvenTo(share, 4), AtomPrec);
        }
    }
}

// Jet always divides as floating point. MariaDB divides exact numbers to
// four more decimals only, so the divisor is a DOUBLE. A division by zero
// gives Null in a query (with a warning) and stops a data change with error
// 1365 under the session's SQL mode.
Expr MariadbDialect::divide(const Expr& l, const Expr& r) const {
    return make(wrap(l, MultiplicativePrec) + QStringLiteral(" / ") + asDouble(r),
                MultiplicativePrec);
}

Expr MariadbDialect::wholeDivide(BinaryOp op, const Expr& l, const Expr& r) const {
    // Jet rounds the operands of \ and Mod to whole numbers first.
    auto whole = [this](const Expr& e) {
        return wholeLiteral(e) ? wrap(e, UnaryPrec) : QStringLiteral("ROUND(%1)").arg(e.sql);
    };
    return make(whole(l) +
                    (op == BinaryOp::Mod ? QStringLiteral(" MOD ") : QStringLiteral(" DIV ")) +
                    whole(r),
                MultiplicativePrec);
}

Expr MariadbDialect::power(const Expr& l, const Expr& r) const {
    return call(QStringLiteral("POWER"), {l, r});
}

Expr MariadbDialect::like(const Expr& value, const Expr& pattern, bool negated) const {
    Expr e;
    if (pattern.kind == ExprKind::Date) {
        // A date searched with Like matches that day and time exactly.
        e = make(wrap(value, BitOrPrec) +
                     (negated ? QStringLiteral(" <> ") : QStringLiteral(" = ")) + pattern.sql,
                 ComparisonPrec);
    } else if (pattern.kind == ExprKind::Text) {
        e = likeText(value, pattern.value, negated);
    } else {
        e = likeRuntime(value, pattern, negated);
    }
    e.type = ValueType::Boolean;
    return e;
}

QString MariadbDialect::topClause(const SelectCore& c) const {
    // MariaDB's LIMIT takes a written number only, and the share of a count
    // is not one.
    if (c.topPercent)
        fail(jeterr::SyntaxInExpression,
             QStringLiteral("TOP ... PERCENT ei ole käytettävissä palvelintietokannassa"),
             QStringLiteral("TOP ... PERCENT is not available on a server database"));
    return QStringLiteral(" LIMIT ") + c.top;
}

QString MariadbDialect::parenthesisedMember(const QString& select) const {
    // A member with its own ORDER BY or LIMIT stands in parentheses.
    return u'(' + select + u')';
}

QString MariadbDialect::derivedTable(const QString& select, const QString& alias) const {
    // MariaDB wants a name for every table made by a subquery.
    const QString name = alias.isEmpty() ? QStringLiteral("kx_d%1").arg(++derivedTables_) : alias;
    return u'(' + select + QStringLiteral(") AS ") + identifier(name);
}

}  // namespace kx::platform::db::jet
