#include "platform/report/sql_writer.h"

namespace kx::platform::report {

using db::FieldType;
using T = Datum::Type;

namespace {

enum class Family { Text, Number, Date, Other };

Family familyOf(FieldType t) {
    switch (t) {
        case FieldType::Text:
        case FieldType::Memo:
            return Family::Text;
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long:
        case FieldType::Currency:
        case FieldType::Single:
        case FieldType::Double:
            return Family::Number;
        case FieldType::Date:
            return Family::Date;
        default:
            // Boolean columns hold any non-zero value as True: compared in memory.
            return Family::Other;
    }
}

bool fits(Family f, const Datum& d) {
    switch (f) {
        case Family::Text:
            return d.type == T::Text;
        case Family::Number:
            return d.isNumber();
        case Family::Date:
            return d.type == T::Date;
        case Family::Other:
            return false;
    }
    return false;
}

QString flipped(const QString& op) {
    if (op == u"<") return QStringLiteral(">");
    if (op == u">") return QStringLiteral("<");
    if (op == u"<=") return QStringLiteral(">=");
    if (op == u">=") return QStringLiteral("<=");
    return op;
}

SqlPiece join(const SqlPiece& a, const QString& middle, const SqlPiece& b) {
    return {a.sql + middle + b.sql, a.parameters + b.parameters};
}

Value dayAfter(const Datum& d) { return Value(d.date.date.addDays(1)); }

}  // namespace

Value parameterOf(const Datum& d) {
    if (d.type == T::Exact && d.integral) return Value(std::int64_t(d.exact.raw() / Money::kScale));
    return d.toValue();
}

void splitConjuncts(const NodePtr& node, std::vector<NodePtr>& out) {
    if (!node) return;
    if (node->kind == NodeKind::And) {
        splitConjuncts(node->args[0], out);
        splitConjuncts(node->args[1], out);
        return;
    }
    out.push_back(node);
}

std::optional<SqlPiece> SqlWriter::condition(const Node& n) const {
    switch (n.kind) {
        case NodeKind::And:
        case NodeKind::Or: {
            const auto a = condition(*n.args[0]);
            if (!a) return std::nullopt;
            const auto b = condition(*n.args[1]);
            if (!b) return std::nullopt;
            SqlPiece p = join(
                *a, n.kind == NodeKind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "), *b);
            p.sql = u'(' + p.sql + u')';
            return p;
        }
        case NodeKind::Not: {
            const auto a = condition(*n.args[0]);
            if (!a) return std::nullopt;
            return SqlPiece{QStringLiteral("NOT (") + a->sql + u')', a->parameters};
        }
        case NodeKind::Compare:
            return comparison(n);
        case NodeKind::In:
            return inList(n);
        case NodeKind::Call:
            if (n.text == u"isnull") {
                const auto c = columnOperand(*n.args[0]);
                if (!c) return std::nullopt;
                return SqlPiece{c->column.sql + QStringLiteral(" IS NULL"), c->column.parameters};
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<SqlWriter::Operand> SqlWriter::columnOperand(const Node& n) const {
    if (n.kind == NodeKind::Field) {
        const auto c = columnOf(n);
        if (!c) return std::nullopt;
        return Operand{{c->sql, {}}, c->type};
    }
    // Left(text column, whole number): the data layer compares the computed
    // text without regard to case, as the in-memory evaluation does.
    if (n.kind == NodeKind::Call && n.text == u"left" && n.args.size() == 2 &&
        n.args[0]->kind == NodeKind::Field) {
        const auto c = columnOf(*n.args[0]);
        const auto count = constantOf(*n.args[1]);
        if (!c || familyOf(c->type) != Family::Text || !count || !count->isNumber())
            return std::nullopt;
        const Value length = parameterOf(*count);
        if (length.kind() != Value::Kind::Int || length.toInt() < 0) return std::nullopt;
        return Operand{{QStringLiteral("Left(") + c->sql + QStringLiteral(", ?)"), {length}},
                       FieldType::Text};
    }
    return std::nullopt;
}

std::optional<SqlPiece> SqlWriter::columnCompare(const Operand& column, const QString& op,
                                                 const Datum& value) const {
    if (!fits(familyOf(column.type), value)) return std::nullopt;
    const QString& c = column.column.sql;
    const QList<Value>& p = column.column.parameters;
    if (familyOf(column.type) == Family::Date) {
        // A date-time column against a day: the whole day counts.
        const Value day = Value(value.date.date);
        if (op == u"=")
            return SqlPiece{u'(' + c + QStringLiteral(" >= ? AND ") + c + QStringLiteral(" < ?)"),
                            p + QList<Value>{day} + p + QList<Value>{dayAfter(value)}};
        if (op == u"<>")
            return SqlPiece{u'(' + c + QStringLiteral(" < ? OR ") + c + QStringLiteral(" >= ?)"),
                            p + QList<Value>{day} + p + QList<Value>{dayAfter(value)}};
        if (op == u"<=")
            return SqlPiece{c + QStringLiteral(" < ?"), p + QList<Value>{dayAfter(value)}};
        if (op == u">")
            return SqlPiece{c + QStringLiteral(" >= ?"), p + QList<Value>{dayAfter(value)}};
        return SqlPiece{c + u' ' + op + QStringLiteral(" ?"), p + QList<Value>{day}};
    }
    return SqlPiece{c + u' ' + op + QStringLiteral(" ?"), p + QList<Value>{parameterOf(value)}};
}

std::optional<SqlPiece> SqlWriter::comparison(const Node& n) const {
    const QString& op = n.text;
    const auto left = columnOperand(*n.args[0]);
    const auto right = columnOperand(*n.args[1]);
    if (left && right) {
        const Family a = familyOf(left->type), b = familyOf(right->type);
        if (a != b || a == Family::Other) return std::nullopt;
        return join(left->column, u' ' + op + u' ', right->column);
    }
    if (left) {
        const auto value = constantOf(*n.args[1]);
        if (!value) return std::nullopt;
        return columnCompare(*left, op, *value);
    }
    if (right) {
        const auto value = constantOf(*n.args[0]);
        if (!value) return std::nullopt;
        return columnCompare(*right, flipped(op), *value);
    }
    return std::nullopt;
}

std::optional<SqlPiece> SqlWriter::inList(const Node& n) const {
    const auto column = columnOperand(*n.args[0]);
    if (!column || n.args.size() < 2) return std::nullopt;
    const Family family = familyOf(column->type);
    SqlPiece out;
    QStringList parts;
    for (size_t i = 1; i < n.args.size(); ++i) {
        const auto value = constantOf(*n.args[i]);
        if (!value || !fits(family, *value)) return std::nullopt;
        if (family == Family::Date || family == Family::Text) {
            // Each item as its own comparison: dates by the whole day, texts
            // under the text collation.
            const auto one = columnCompare(*column, QStringLiteral("="), *value);
            if (!one) return std::nullopt;
            parts << one->sql;
            out.parameters += one->parameters;
        } else {
            parts << QStringLiteral("?");
            out.parameters << parameterOf(*value);
        }
    }
    if (family == Family::Date || family == Family::Text) {
        out.sql = u'(' + parts.join(QStringLiteral(" OR ")) + u')';
    } else {
        out.sql =
            column->column.sql + QStringLiteral(" IN (") + parts.join(QStringLiteral(", ")) + u')';
        out.parameters = column->column.parameters + out.parameters;
    }
    if (n.negated) out.sql = QStringLiteral("NOT (") + out.sql + u')';
    return out;
}

}  // namespace kx::platform::report
