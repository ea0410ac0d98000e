#include "platform/db/jet_mariadb_dialect.h"

#include "platform/db/jet_diagnostics.h"
#include "platform/db/jet_mariadb_session.h"

namespace kx::platform::db::jet {

namespace {

const QString kCollate = QStringLiteral(" COLLATE ") + QLatin1String(kMariadbTextCollation);

// A backslash written so that no SQL mode reads it as an escape.
const QString kBackslash = QStringLiteral("CHAR(92 USING utf8mb4)") + kCollate;

bool isWholeNumber(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Whether a concatenation operand can never be Null.
bool neverNull(const Expr& e) {
    if (!e.concatParts.isEmpty()) return e.value == u"1";
    return e.kind == ExprKind::Text || e.kind == ExprKind::Number || e.kind == ExprKind::Date ||
           e.kind == ExprKind::Bool;
}

}  // namespace

std::unique_ptr<Dialect> makeMariadbDialect(const QString& statement) {
    return std::make_unique<MariadbDialect>(statement);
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

Expr MariadbDialect::call(const QString& name, const std::vector<Expr>& args) {
    QStringList parts;
    for (const Expr& a : args) parts << a.sql;
    return make(name + u'(' + parts.join(QStringLiteral(", ")) + u')', AtomPrec);
}

Expr MariadbDialect::collated(const Expr& e) {
    if (e.kind != ExprKind::Text) return e;
    Expr c = e;
    c.sql = wrap(e, CollatePrec) + kCollate;
    c.precedence = CollatePrec;
    return c;
}

std::optional<long long> MariadbDialect::wholeLiteral(const Expr& e) {
    if (e.kind != ExprKind::Number) return std::nullopt;
    QString digits = e.sql.startsWith(u'-') ? e.sql.mid(1) : e.sql;
    if (!isWholeNumber(digits)) return std::nullopt;
    bool ok = false;
    long long v = e.sql.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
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

QString MariadbDialect::identifier(const QString& name) const {
    QString n = name;
    n.replace(u'`', QStringLiteral("``"));
    return u'`' + n + u'`';
}

Expr MariadbDialect::text(const QString& value) const {
    auto quoted = [](QString piece) {
        piece.replace(u'\'', QStringLiteral("''"));
        return u'\'' + piece + u'\'';
    };
    Expr e;
    if (!value.contains(u'\\')) {
        e = make(quoted(value), AtomPrec, ExprKind::Text);
    } else {
        // Outside NO_BACKSLASH_ESCAPES a backslash would escape the next
        // character, the closing apostrophe included; the text is put
        // together around it instead.
        const QStringList pieces = value.split(u'\\');
        QStringList parts;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0) parts << kBackslash;
            if (!pieces[i].isEmpty()) parts << quoted(pieces[i]);
        }
        e = make(QStringLiteral("CONCAT(") + parts.join(QStringLiteral(", ")) + u')', AtomPrec,
                 ExprKind::Text);
    }
    e.value = value;
    return e;
}

Expr MariadbDialect::number(const QString& written) const {
    Expr e = make(written.startsWith(u'.') ? u'0' + written : written, AtomPrec, ExprKind::Number);
    e.value = e.sql;
    return e;
}

Expr MariadbDialect::date(const JetDateTime& value) const {
    Expr e = make(u'\'' + value.toIso() + u'\'', AtomPrec, ExprKind::Date);
    e.date = value;
    return e;
}

Expr MariadbDialect::boolean(bool value) const {
    // Jet's True is -1, and the stored yes/no values are -1 and 0.
    Expr e = make(value ? QStringLiteral("-1") : QStringLiteral("0"), UnaryPrec, ExprKind::Bool);
    e.value = e.sql;
    return e;
}

Expr MariadbDialect::null() const { return make(QStringLiteral("NULL"), AtomPrec, ExprKind::Null); }

Expr MariadbDialect::parameter() const {
    return make(QStringLiteral("?"), AtomPrec, ExprKind::Parameter);
}

Expr MariadbDialect::column(const QStringList& parts) const {
    QStringList quoted;
    for (const QString& p : parts) quoted << identifier(p);
    Expr e = make(quoted.join(u'.'), AtomPrec, ExprKind::Column);
    e.value = parts.last();
    return e;
}

Expr MariadbDialect::allColumns(const QStringList& table) const {
    return make(column(table).sql + QStringLiteral(".*"), AtomPrec);
}

Expr MariadbDialect::binary(BinaryOp op, const Expr& l, const Expr& r) const {
    auto infix = [](const Expr& a, const QString& symbol, const Expr& b, int prec) {
        return make(wrap(a, prec) + u' ' + symbol + u' ' + wrap(b, prec + 1), prec);
    };
    // One explicit collation decides the comparison; it goes on the text
    // literal, so that a column's index stays usable.
    auto compare = [&](const QString& symbol) {
        if (r.kind == ExprKind::Text) return infix(l, symbol, collated(r), ComparisonPrec);
        return infix(collated(l), symbol, r, ComparisonPrec);
    };
    // Jet's Xor, Eqv and Imp work bit by bit on whole numbers; MariaDB's bit
    // operators give unsigned results, so -1 (True) is brought back.
    auto bits = [](const QString& body) {
        return make(QStringLiteral("CAST(") + body + QStringLiteral(" AS SIGNED)"), AtomPrec);
    };
    // The days a date literal and a number make: whole days by the
    // calendar, fractions by the second.
    auto addDays = [](const Expr& d, const Expr& days, bool subtract) {
        if (auto n = wholeLiteral(days))
            return make(QStringLiteral("%1(%2, INTERVAL %3 DAY)")
                            .arg(subtract ? QStringLiteral("DATE_SUB") : QStringLiteral("DATE_ADD"),
                                 d.sql, QString::number(*n)),
                        AtomPrec);
        return make(QStringLiteral("TIMESTAMPADD(SECOND, %1ROUND(%2 * 86400), %3)")
                        .arg(subtract ? QStringLiteral("-") : QString(),
                             wrap(days, MultiplicativePrec), d.sql),
                    AtomPrec);
    };
    switch (op) {
        case BinaryOp::Or:
            return infix(l, QStringLiteral("OR"), r, OrPrec);
        case BinaryOp::And:
            return infix(l, QStringLiteral("AND"), r, AndPrec);
        case BinaryOp::Xor:
            return bits(u'(' + l.sql + QStringLiteral(") ^ (") + r.sql + u')');
        case BinaryOp::Eqv:
            return bits(QStringLiteral("~((") + l.sql + QStringLiteral(") ^ (") + r.sql +
                        QStringLiteral("))"));
        case BinaryOp::Imp:
            return bits(QStringLiteral("~(") + l.sql + QStringLiteral(") | (") + r.sql + u')');
        case BinaryOp::Equal:
            return compare(QStringLiteral("="));
        case BinaryOp::NotEqual:
            return compare(QStringLiteral("<>"));
        case BinaryOp::Less:
            return compare(QStringLiteral("<"));
        case BinaryOp::Greater:
            return compare(QStringLiteral(">"));
        case BinaryOp::LessEqual:
            return compare(QStringLiteral("<="));
        case BinaryOp::GreaterEqual:
            return compare(QStringLiteral(">="));
        case BinaryOp::Concat: {
            // Jet's & reads Null as the empty text, and only Null & Null is
            // Null. CONCAT_WS skips Nulls; when some operand is a literal the
            // result can never be Null, else the all-Null case is kept.
            QStringList parts = l.concatParts.isEmpty() ? QStringList{l.sql} : l.concatParts;
            parts += r.concatParts.isEmpty() ? QStringList{r.sql} : r.concatParts;
            const bool literal = neverNull(l) || neverNull(r);
            const QString joined =
                QStringLiteral("CONCAT_WS('', ") + parts.join(QStringLiteral(", ")) + u')';
            Expr e =
                make(literal ? joined
                             : QStringLiteral("IF(COALESCE(") + parts.join(QStringLiteral(", ")) +
                                   QStringLiteral(") IS NULL, NULL, ") + joined + u')',
                     AtomPrec);
            e.concatParts = parts;
            e.value = literal ? QStringLiteral("1") : QStringLiteral("0");
            return e;
        }
        case BinaryOp::Add: {
            // With a date literal Jet counts days; with a text literal it
            // joins texts, unless the other side is a number.
            const bool lDate = l.kind == ExprKind::Date, rDate = r.kind == ExprKind::Date;
            if (lDate != rDate) return lDate ? addDays(l, r, false) : addDays(r, l, false);
            if ((l.kind == ExprKind::Text && r.kind != ExprKind::Number) ||
                (r.kind == ExprKind::Text && l.kind != ExprKind::Number))
                return call(QStringLiteral("CONCAT"), {l, r});
            return infix(l, QStringLiteral("+"), r, AdditivePrec);
        }
        case BinaryOp::Subtract: {
            // A date less a number is an earlier date, a date less a date
            // the days between them (with the time as a fraction).
            if (l.kind == ExprKind::Date && r.kind == ExprKind::Number) return addDays(l, r, true);
            if (l.kind == ExprKind::Date || r.kind == ExprKind::Date)
                return make(
                    QStringLiteral("TIMESTAMPDIFF(SECOND, %1, %2) / 86400e0").arg(r.sql, l.sql),
                    MultiplicativePrec);
            return infix(l, QStringLiteral("-"), r, AdditivePrec);
        }
        case BinaryOp::Multiply:
            return infix(l, QStringLiteral("*"), r, MultiplicativePrec);
        // Jet always divides as floating point. MariaDB divides exact
        // numbers to four more decimals only, so the divisor is a DOUBLE.
        // A division by zero gives Null in a query (with a warning) and
        // stops a data change with error 1365 under the session's SQL mode.
        case BinaryOp::Divide:
            return make(wrap(l, MultiplicativePrec) + QStringLiteral(" / ") + asDouble(r),
                        MultiplicativePrec);
        // Jet rounds the operands of \ and Mod to whole numbers first.
        case BinaryOp::IntDivide:
        case BinaryOp::Mod: {
            auto whole = [](const Expr& e) {
                return wholeLiteral(e) ? wrap(e, UnaryPrec)
                                       : QStringLiteral("ROUND(%1)").arg(e.sql);
            };
            return make(
                whole(l) +
                    (op == BinaryOp::Mod ? QStringLiteral(" MOD ") : QStringLiteral(" DIV ")) +
                    whole(r),
                MultiplicativePrec);
        }
        case BinaryOp::Power:
            return call(QStringLiteral("POWER"), {l, r});
    }
    return l;
}

Expr MariadbDialect::negate(const Expr& operand) const {
    if (operand.kind == ExprKind::Number) {
        Expr e = operand;
        e.sql = operand.sql.startsWith(u'-') ? operand.sql.mid(1) : u'-' + operand.sql;
        e.value = e.sql;
        e.precedence = e.sql.startsWith(u'-') ? UnaryPrec : AtomPrec;
        return e;
    }
    // "--" may begin a comment, so a negative operand keeps its parentheses.
    QString inner =
        operand.sql.startsWith(u'-') ? u'(' + operand.sql + u')' : wrap(operand, UnaryPrec);
    return make(u'-' + inner, UnaryPrec);
}

Expr MariadbDialect::logicalNot(const Expr& operand) const {
    return make(QStringLiteral("NOT ") + wrap(operand, NotPrec), NotPrec);
}

Expr MariadbDialect::like(const Expr& value, const Expr& pattern, bool negated) const {
    if (pattern.kind == ExprKind::Date) {
        // A date searched with Like matches that day and time exactly.
        return make(wrap(value, BitOrPrec) +
                        (negated ? QStringLiteral(" <> ") : QStringLiteral(" = ")) + pattern.sql,
                    ComparisonPrec);
    }
    if (pattern.kind == ExprKind::Text) return likeText(value, pattern.value, negated);
    return likeRuntime(value, pattern, negated);
}

Expr MariadbDialect::isNull(const Expr& value, bool negated) const {
    return make(wrap(value, BitOrPrec) +
                    (negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL")),
                ComparisonPrec);
}

Expr MariadbDialect::inList(const Expr& value, const std::vector<Expr>& list, bool negated) const {
    // Text items carry the collation, so that the column keeps its index.
    QStringList items;
    for (const Expr& e : list) items << collated(e).sql;
    return make(wrap(value, BitOrPrec) +
                    (negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) +
                    items.join(QStringLiteral(", ")) + u')',
                ComparisonPrec);
}

Expr MariadbDialect::inSubquery(const Expr& value, const QString& subquery, bool negated) const {
    return make(wrap(value, BitOrPrec) +
                    (negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) + subquery +
                    u')',
                ComparisonPrec);
}

Expr MariadbDialect::between(const Expr& value, const Expr& low, const Expr& high,
                             bool negated) const {
    return make(wrap(value, BitOrPrec) +
                    (negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ")) +
                    wrap(collated(low), BitOrPrec) + QStringLiteral(" AND ") +
                    wrap(collated(high), BitOrPrec),
                BetweenPrec);
}

Expr MariadbDialect::exists(const QString& subquery, bool negated) const {
    Expr e = make(QStringLiteral("EXISTS (") + subquery + u')', AtomPrec);
    return negated ? logicalNot(e) : e;
}

Expr MariadbDialect::subquery(const QString& select) const {
    return make(u'(' + select + u')', AtomPrec, ExprKind::Subquery);
}

Expr MariadbDialect::parenthesised(const Expr& inner) const {
    if (inner.precedence >= AtomPrec) return inner;
    Expr e = inner;
    e.sql = u'(' + inner.sql + u')';
    e.precedence = AtomPrec;
    e.concatParts.clear();
    return e;
}

QString MariadbDialect::selectItem(const Expr& value, const QString& alias) const {
    return alias.isEmpty() ? value.sql : value.sql + QStringLiteral(" AS ") + identifier(alias);
}

QString MariadbDialect::orderItem(const Expr& value, bool descending) const {
    return descending ? value.sql + QStringLiteral(" DESC") : value.sql;
}

QString MariadbDialect::criterion(const Expr& condition) const { return condition.sql; }

QString MariadbDialect::derived(const QString& select) const {
    // MariaDB wants a name for every table made by a subquery.
    return u'(' + select + QStringLiteral(") AS ") +
           identifier(QStringLiteral("kx_d%1").arg(++derivedTables_));
}

QString MariadbDialect::from(const FromItem& item) const {
    auto aliased = [this](const QString& text, const QString& alias) {
        return alias.isEmpty() ? text : text + QStringLiteral(" AS ") + identifier(alias);
    };
    switch (item.kind) {
        case FromItem::Kind::Table:
            return aliased(identifier(item.name), item.alias);
        case FromItem::Kind::Subquery:
            if (item.alias.isEmpty()) return derived(item.subquery);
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

QString MariadbDialect::core(const SelectCore& c, bool withTop, const QStringList& orderBy) const {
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
        // MariaDB's LIMIT takes a written number only, and the share of a
        // count is not one.
        if (c.topPercent)
            fail(jeterr::SyntaxInExpression,
                 QStringLiteral("TOP ... PERCENT ei ole käytettävissä palvelintietokannassa"),
                 QStringLiteral("TOP ... PERCENT is not available on a server database"));
        s += QStringLiteral(" LIMIT ") + c.top;
    }
    return s;
}

QString MariadbDialect::member(const SelectMember& m) const {
    if (m.nested && m.nested->members.size() == 1 && !m.nested->members.front().nested &&
        m.nested->orderBy.isEmpty() && m.nested->members.front().core.top.isEmpty())
        return core(m.nested->members.front().core, false, {});
    // A member with its own ORDER BY or LIMIT stands in parentheses.
    if (m.nested) return u'(' + select(*m.nested) + u')';
    if (!m.core.top.isEmpty()) return u'(' + core(m.core, true, {}) + u')';
    return core(m.core, false, {});
}

QString MariadbDialect::select(const SelectStatement& s) const {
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
            body = QStringLiteral("SELECT * FROM ") + derived(select(n)) +
                   QStringLiteral(" ORDER BY ") + s.orderBy.join(QStringLiteral(", "));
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
        return QStringLiteral("CREATE TABLE ") + identifier(into) + tableOptions() +
               QStringLiteral(" AS ") + body;
    return body;
}

}  // namespace kx::platform::db::jet
