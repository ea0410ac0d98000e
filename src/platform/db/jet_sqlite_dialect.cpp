#include "platform/db/jet_sqlite_dialect.h"

#include "platform/db/jet_diagnostics.h"

namespace kx::platform::db::jet {

namespace {

const QString kCollate = QStringLiteral(" COLLATE JETTEXT");

bool isWholeNumber(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

std::unique_ptr<Dialect> makeSqliteDialect(const QString& statement) {
    return std::make_unique<SqliteDialect>(statement);
}

QString SqliteDialect::wrap(const Expr& e, int minimum) {
    return e.precedence < minimum ? u'(' + e.sql + u')' : e.sql;
}

Expr SqliteDialect::make(const QString& sql, int precedence, ExprKind kind) {
    Expr e;
    e.sql = sql;
    e.precedence = precedence;
    e.kind = kind;
    return e;
}

Expr SqliteDialect::call(const QString& name, const std::vector<Expr>& args) {
    QStringList parts;
    for (const Expr& a : args) parts << a.sql;
    return make(name + u'(' + parts.join(QStringLiteral(", ")) + u')', AtomPrec);
}

Expr SqliteDialect::collated(const Expr& e) {
    if (e.kind != ExprKind::Text) return e;
    Expr c = e;
    c.sql = e.sql + kCollate;
    c.precedence = CollatePrec;
    return c;
}

QString SqliteDialect::identifier(const QString& name) const {
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

Expr SqliteDialect::text(const QString& value) const {
    QString v = value;
    v.replace(u'\'', QStringLiteral("''"));
    Expr e = make(u'\'' + v + u'\'', AtomPrec, ExprKind::Text);
    e.value = value;
    return e;
}

Expr SqliteDialect::number(const QString& written) const {
    Expr e = make(written.startsWith(u'.') ? u'0' + written : written, AtomPrec, ExprKind::Number);
    e.value = e.sql;
    return e;
}

Expr SqliteDialect::date(const JetDateTime& value) const {
    Expr e = make(u'\'' + value.toIso() + u'\'', AtomPrec, ExprKind::Date);
    e.date = value;
    return e;
}

Expr SqliteDialect::boolean(bool value) const {
    // Jet's True is -1, and the stored yes/no values are -1 and 0.
    Expr e = make(value ? QStringLiteral("-1") : QStringLiteral("0"), UnaryPrec, ExprKind::Bool);
    e.value = e.sql;
    return e;
}

Expr SqliteDialect::null() const { return make(QStringLiteral("NULL"), AtomPrec, ExprKind::Null); }

Expr SqliteDialect::parameter() const {
    return make(QStringLiteral("?"), AtomPrec, ExprKind::Parameter);
}

Expr SqliteDialect::column(const QStringList& parts) const {
    QStringList quoted;
    for (const QString& p : parts) quoted << identifier(p);
    Expr e = make(quoted.join(u'.'), AtomPrec, ExprKind::Column);
    e.value = parts.last();
    return e;
}

Expr SqliteDialect::allColumns(const QStringList& table) const {
    return make(column(table).sql + QStringLiteral(".*"), AtomPrec);
}

Expr SqliteDialect::binary(BinaryOp op, const Expr& l, const Expr& r) const {
    auto infix = [](const Expr& a, const QString& symbol, const Expr& b, int prec) {
        return make(wrap(a, prec) + u' ' + symbol + u' ' + wrap(b, prec + 1), prec);
    };
    // One explicit collation decides the comparison; it goes on the text
    // literal, so that a column's index stays usable.
    auto compare = [&](const QString& symbol, int prec) {
        if (r.kind == ExprKind::Text) return infix(l, symbol, collated(r), prec);
        return infix(collated(l), symbol, r, prec);
    };
    switch (op) {
        case BinaryOp::Or:
            return infix(l, QStringLiteral("OR"), r, OrPrec);
        case BinaryOp::And:
            return infix(l, QStringLiteral("AND"), r, AndPrec);
        case BinaryOp::Xor:
            return call(QStringLiteral("jet_xor"), {l, r});
        case BinaryOp::Eqv:
            return call(QStringLiteral("jet_eqv"), {l, r});
        case BinaryOp::Imp:
            return call(QStringLiteral("jet_imp"), {l, r});
        case BinaryOp::Equal:
            return compare(QStringLiteral("="), EqualityPrec);
        case BinaryOp::NotEqual:
            return compare(QStringLiteral("<>"), EqualityPrec);
        case BinaryOp::Less:
            return compare(QStringLiteral("<"), RelationalPrec);
        case BinaryOp::Greater:
            return compare(QStringLiteral(">"), RelationalPrec);
        case BinaryOp::LessEqual:
            return compare(QStringLiteral("<="), RelationalPrec);
        case BinaryOp::GreaterEqual:
            return compare(QStringLiteral(">="), RelationalPrec);
        case BinaryOp::Concat: {
            // Jet's & reads Null as the empty text; one call takes a whole run.
            QStringList parts = l.concatParts.isEmpty() ? QStringList{l.sql} : l.concatParts;
            parts += r.concatParts.isEmpty() ? QStringList{r.sql} : r.concatParts;
            Expr e = make(QStringLiteral("jet_concat(") + parts.join(QStringLiteral(", ")) + u')',
                          AtomPrec);
            e.concatParts = parts;
            return e;
        }
        case BinaryOp::Add:
        case BinaryOp::Subtract: {
            // With a text or a date literal Jet joins texts or counts days;
            // between numbers it is plain arithmetic.
            auto special = [](const Expr& e) {
                return e.kind == ExprKind::Text || e.kind == ExprKind::Date;
            };
            if (special(l) || special(r))
                return call(
                    op == BinaryOp::Add ? QStringLiteral("jet_add") : QStringLiteral("jet_sub"),
                    {l, r});
            return infix(l, op == BinaryOp::Add ? QStringLiteral("+") : QStringLiteral("-"), r,
                         AdditivePrec);
        }
        case BinaryOp::Multiply:
            return infix(l, QStringLiteral("*"), r, MultiplicativePrec);
        // SQLite divides integers as integers and gives Null for a division
        // by zero; Jet always divides as floating point and stops at zero.
        case BinaryOp::Divide:
            return call(QStringLiteral("jet_div"), {l, r});
        case BinaryOp::IntDivide:
            return call(QStringLiteral("jet_intdiv"), {l, r});
        case BinaryOp::Mod:
            return call(QStringLiteral("jet_mod"), {l, r});
        case BinaryOp::Power:
            return call(QStringLiteral("jet_pow"), {l, r});
    }
    return l;
}

Expr SqliteDialect::negate(const Expr& operand) const {
    if (operand.kind == ExprKind::Number) {
        Expr e = operand;
        e.sql = operand.sql.startsWith(u'-') ? operand.sql.mid(1) : u'-' + operand.sql;
        e.value = e.sql;
        e.precedence = e.sql.startsWith(u'-') ? UnaryPrec : AtomPrec;
        return e;
    }
    // "--" would begin a comment, so a negative operand keeps its parentheses.
    QString inner =
        operand.sql.startsWith(u'-') ? u'(' + operand.sql + u')' : wrap(operand, UnaryPrec);
    return make(u'-' + inner, UnaryPrec);
}

Expr SqliteDialect::logicalNot(const Expr& operand) const {
    return make(QStringLiteral("NOT ") + wrap(operand, NotPrec), NotPrec);
}

Expr SqliteDialect::like(const Expr& value, const Expr& pattern, bool negated) const {
    if (pattern.kind == ExprKind::Date) {
        // A date searched with Like matches that day and time exactly.
        Expr v = call(QStringLiteral("jet_cdate"), {value});
        return make(
            v.sql + (negated ? QStringLiteral(" <> ") : QStringLiteral(" = ")) + pattern.sql,
            EqualityPrec);
    }
    Expr m = call(QStringLiteral("jet_like"), {value, pattern});
    return negated ? logicalNot(m) : m;
}

Expr SqliteDialect::isNull(const Expr& value, bool negated) const {
    return make(wrap(value, RelationalPrec) +
                    (negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL")),
                EqualityPrec);
}

Expr SqliteDialect::inList(const Expr& value, const std::vector<Expr>& list, bool negated) const {
    bool texts = false;
    QStringList items;
    for (const Expr& e : list) {
        texts = texts || e.kind == ExprKind::Text;
        items << e.sql;
    }
    // IN compares under the collation of its left operand.
    QString left = texts ? wrap(value, CollatePrec) + kCollate : wrap(value, RelationalPrec);
    return make(left + (negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) +
                    items.join(QStringLiteral(", ")) + u')',
                EqualityPrec);
}

Expr SqliteDialect::inSubquery(const Expr& value, const QString& subquery, bool negated) const {
    return make(wrap(value, RelationalPrec) +
                    (negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) + subquery +
                    u')',
                EqualityPrec);
}

Expr SqliteDialect::between(const Expr& value, const Expr& low, const Expr& high,
                            bool negated) const {
    return make(wrap(value, RelationalPrec) +
                    (negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ")) +
                    wrap(collated(low), RelationalPrec) + QStringLiteral(" AND ") +
                    wrap(collated(high), RelationalPrec),
                EqualityPrec);
}

Expr SqliteDialect::exists(const QString& subquery, bool negated) const {
    Expr e = make(QStringLiteral("EXISTS (") + subquery + u')', AtomPrec);
    return negated ? logicalNot(e) : e;
}

Expr SqliteDialect::subquery(const QString& select) const {
    return make(u'(' + select + u')', AtomPrec, ExprKind::Subquery);
}

Expr SqliteDialect::parenthesised(const Expr& inner) const {
    if (inner.precedence >= AtomPrec) return inner;
    Expr e = inner;
    e.sql = u'(' + inner.sql + u')';
    e.precedence = AtomPrec;
    e.concatParts.clear();
    return e;
}

QString SqliteDialect::selectItem(const Expr& value, const QString& alias) const {
    return alias.isEmpty() ? value.sql : value.sql + QStringLiteral(" AS ") + identifier(alias);
}

QString SqliteDialect::orderItem(const Expr& value, bool descending) const {
    return descending ? value.sql + QStringLiteral(" DESC") : value.sql;
}

QString SqliteDialect::criterion(const Expr& condition) const { return condition.sql; }

QString SqliteDialect::from(const FromItem& item) const {
    auto aliased = [this](const QString& text, const QString& alias) {
        return alias.isEmpty() ? text : text + QStringLiteral(" AS ") + identifier(alias);
    };
    switch (item.kind) {
        case FromItem::Kind::Table:
            return aliased(identifier(item.name), item.alias);
        case FromItem::Kind::Subquery:
            return aliased(u'(' + item.subquery + u')', item.alias);
        case FromItem::Kind::Group:
            return u'(' + from(*item.inner) + u')';
        case FromItem::Kind::Join: {
            QString kind = item.join == JoinKind::Inner  ? QStringLiteral(" INNER JOIN ")
                           : item.join == JoinKind::Left ? QStringLiteral(" LEFT JOIN ")
                                                         : QStringLiteral(" RIGHT JOIN ");
            return from(*item.left) + kind + from(*item.right) + QStringLiteral(" ON ") +
                   item.on.sql;
        }
    }
    return QString();
}

QString SqliteDialect::core(const SelectCore& c, bool withTop, const QStringList& orderBy) const {
    QString s = QStringLiteral("SELECT ");
    // DISTINCTROW drops only rows that repeat whole underlying records; over
    // the program's keyed tables that is every row, so it selects them all.
    if (c.distinct) s += QStringLiteral("DISTINCT ");
    s += c.columns.join(QStringLiteral(", "));
    if (!c.from.empty()) {
        QStringList items;
        for (const FromPtr& f : c.from) items << from(*f);
        s += QStringLiteral(" FROM ") + items.join(QStringLiteral(", "));
    }
    if (c.where) s += QStringLiteral(" WHERE ") + c.where->sql;
    if (!c.groupBy.isEmpty())
        s += QStringLiteral(" GROUP BY ") + c.groupBy.join(QStringLiteral(", "));
    if (c.having) s += QStringLiteral(" HAVING ") + c.having->sql;
    if (!orderBy.isEmpty()) s += QStringLiteral(" ORDER BY ") + orderBy.join(QStringLiteral(", "));
    if (withTop && !c.top.isEmpty()) {
        if (!isWholeNumber(c.top) || c.top.toLongLong() <= 0)
            fail(jeterr::SyntaxInExpression,
                 QStringLiteral("TOP-määrän %1 pitää olla positiivinen kokonaisluku").arg(c.top),
                 QStringLiteral("the TOP count %1 must be a positive whole number").arg(c.top));
        if (c.topPercent) {
            SelectCore counted = c;
            counted.top.clear();
            s += QStringLiteral(" LIMIT (SELECT (COUNT(*) * %1 + 99) / 100 FROM (%2))")
                     .arg(c.top, core(counted, false, {}));
        } else {
            s += QStringLiteral(" LIMIT ") + c.top;
        }
    }
    return s;
}

QString SqliteDialect::member(const SelectMember& m) const {
    if (m.nested && m.nested->members.size() == 1 && !m.nested->members.front().nested &&
        m.nested->orderBy.isEmpty() && m.nested->members.front().core.top.isEmpty())
        return core(m.nested->members.front().core, false, {});
    if (m.nested) return QStringLiteral("SELECT * FROM (") + select(*m.nested) + u')';
    // A compound's members cannot carry LIMIT in SQLite.
    if (!m.core.top.isEmpty())
        return QStringLiteral("SELECT * FROM (") + core(m.core, true, {}) + u')';
    return core(m.core, false, {});
}

QString SqliteDialect::select(const SelectStatement& s) const {
    auto intoTable = [](const SelectMember& m) { return m.nested ? QString() : m.core.intoTable; };
    QString into = intoTable(s.members.front());
    QString body;
    if (s.members.size() == 1) {
        const SelectMember& m = s.members.front();
        if (m.nested) {
            const SelectStatement& n = *m.nested;
            if (s.orderBy.isEmpty()) return select(n);
            if (n.members.size() == 1 && !n.members.front().nested && n.orderBy.isEmpty() &&
                n.members.front().core.top.isEmpty()) {
                SelectStatement merged = n;
                merged.orderBy = s.orderBy;
                return select(merged);
            }
            body = QStringLiteral("SELECT * FROM (") + select(n) + QStringLiteral(") ORDER BY ") +
                   s.orderBy.join(QStringLiteral(", "));
        } else {
            body = core(m.core, true, s.orderBy);
        }
    } else {
        for (size_t i = 0; i < s.members.size(); ++i) {
            if (i > 0) {
                if (!intoTable(s.members[i]).isEmpty())
                    fail(jeterr::SyntaxInExpression,
                         QStringLiteral("INTO kuuluu vain ensimmäiseen SELECT-osaan"),
                         QStringLiteral("INTO belongs to the first SELECT only"));
                body +=
                    s.unionAll[i - 1] ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION ");
            }
            body += member(s.members[i]);
        }
        if (!s.orderBy.isEmpty())
            body += QStringLiteral(" ORDER BY ") + s.orderBy.join(QStringLiteral(", "));
    }
    if (!into.isEmpty())
        return QStringLiteral("CREATE TABLE ") + identifier(into) + QStringLiteral(" AS ") + body;
    return body;
}

}  // namespace kx::platform::db::jet
