// Operators and functions by Jet's types. Every expression carries the type
// Jet gives it; an operator picks its meaning from its operands' types:
//   date + number, number + date, date - number -> a date (days; fractions
//   are a time of day); date - date -> the days between as a Double;
//   text + text -> the texts joined, Null when either is Null;
//   Currency + - * Currency or a whole number, Currency / a whole number ->
//   an exact Currency, rounded to four decimals; Currency with a Single or a
//   Double -> a Double; other numbers -> the wider of the two types.
// Dates added, multiplied, divided or raised to each other are refused as
// Jet refuses them (3464). An operand whose type is unknown keeps the
// engine's own reading.

#include "platform/db/jet_diagnostics.h"
#include "platform/db/jet_dialect.h"

#include <QHash>

namespace kx::platform::db::jet {

namespace {

bool isWhole(ValueType t) {
    return t == ValueType::Boolean || t == ValueType::Byte || t == ValueType::Integer ||
           t == ValueType::Long;
}

bool isNumeric(ValueType t) {
    return isWhole(t) || t == ValueType::Currency || t == ValueType::Single ||
           t == ValueType::Double;
}

int rank(ValueType t) {
    switch (t) {
        case ValueType::Byte:
            return 1;
        case ValueType::Boolean:
        case ValueType::Integer:
            return 2;
        case ValueType::Long:
            return 3;
        case ValueType::Single:
            return 4;
        default:
            return 5;  // Double
    }
}

// The type of + - * between two numbers.
ValueType arithmeticType(ValueType a, ValueType b) {
    if (a == ValueType::Null || b == ValueType::Null) return ValueType::Null;
    if (!isNumeric(a) || !isNumeric(b)) return ValueType::Unknown;
    if (a == ValueType::Currency || b == ValueType::Currency) {
        const ValueType other = a == ValueType::Currency ? b : a;
        return other == ValueType::Single || other == ValueType::Double ? ValueType::Double
                                                                        : ValueType::Currency;
    }
    // A Long with a Single needs a Double to hold both.
    if ((a == ValueType::Long && b == ValueType::Single) ||
        (b == ValueType::Long && a == ValueType::Single))
        return ValueType::Double;
    return rank(a) >= rank(b) ? (a == ValueType::Boolean ? ValueType::Integer : a)
                              : (b == ValueType::Boolean ? ValueType::Integer : b);
}

// Whether Jet keeps the operation in Currency.
bool inCurrency(BinaryOp op, ValueType a, ValueType b) {
    if (a != ValueType::Currency && b != ValueType::Currency) return false;
    if (op == BinaryOp::Divide) return a == ValueType::Currency && isWhole(b);
    const ValueType other = a == ValueType::Currency ? b : a;
    return other == ValueType::Currency || isWhole(other);
}

Expr typed(Expr e, ValueType t) {
    e.type = t;
    return e;
}

// How a function's result is typed.
enum class Result {
    Fixed,     // the type given
    FirstArg,  // the first argument's
    Number,    // the first argument's when a number, else a Double
    Sum,
    Average,
    Choice,  // IIf: the branches' type when they agree
    Default  // Nz: the value's type when a default is given
};

struct Shape {
    int minArgs;
    int maxArgs;
    bool aggregate;
    Result result;
    ValueType type;
};

const QHash<QString, Shape>& shapes() {
    static const QHash<QString, Shape> table = [] {
        QHash<QString, Shape> t;
        auto add = [&t](std::initializer_list<const char*> names, int lo, int hi, Result r,
                        ValueType type = ValueType::Unknown, bool aggregate = false) {
            for (const char* n : names)
                t.insert(QString::fromLatin1(n), {lo, hi, aggregate, r, type});
        };
        using V = ValueType;
        add({"SUM"}, 1, 1, Result::Sum, V::Unknown, true);
        add({"AVG"}, 1, 1, Result::Average, V::Unknown, true);
        add({"COUNT"}, 1, 1, Result::Fixed, V::Long, true);
        add({"MIN", "MAX", "FIRST", "LAST"}, 1, 1, Result::FirstArg, V::Unknown, true);
        add({"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"}, 1, 1, Result::Fixed, V::Integer);
        add({"WEEKDAY"}, 1, 2, Result::Fixed, V::Integer);
        add({"DATESERIAL", "DATEADD"}, 3, 3, Result::Fixed, V::Date);
        add({"DATEDIFF"}, 3, 5, Result::Fixed, V::Long);
        add({"DATEPART"}, 2, 4, Result::Fixed, V::Integer);
        add({"DATEVALUE", "CDATE", "CVDATE"}, 1, 1, Result::Fixed, V::Date);
        add({"DATE", "NOW", "TIME"}, 0, 0, Result::Fixed, V::Date);
        add({"FORMAT"}, 1, 2, Result::Fixed, V::Text);
        add({"TRIM", "LTRIM", "RTRIM", "UCASE", "LCASE", "SPACE", "CHR", "STR", "CSTR"}, 1, 1,
            Result::Fixed, V::Text);
        add({"LEFT", "RIGHT", "STRING"}, 2, 2, Result::Fixed, V::Text);
        add({"MID"}, 2, 3, Result::Fixed, V::Text);
        add({"REPLACE"}, 3, 3, Result::Fixed, V::Text);
        add({"LEN", "ASC"}, 1, 1, Result::Fixed, V::Long);
        add({"INSTR"}, 2, 4, Result::Fixed, V::Long);
        add({"STRCOMP"}, 2, 3, Result::Fixed, V::Integer);
        add({"VAL", "CDBL", "SQR", "EXP", "LOG"}, 1, 1, Result::Fixed, V::Double);
        add({"CLNG"}, 1, 1, Result::Fixed, V::Long);
        add({"CINT", "SGN"}, 1, 1, Result::Fixed, V::Integer);
        add({"CBYTE"}, 1, 1, Result::Fixed, V::Byte);
        add({"CSNG"}, 1, 1, Result::Fixed, V::Single);
        add({"CCUR"}, 1, 1, Result::Fixed, V::Currency);
        add({"CBOOL", "ISNUMERIC", "ISDATE", "ISNULL"}, 1, 1, Result::Fixed, V::Boolean);
        add({"INT", "FIX", "ABS"}, 1, 1, Result::Number);
        add({"ROUND"}, 1, 2, Result::Number);
        add({"IIF"}, 3, 3, Result::Choice);
        add({"NZ"}, 1, 2, Result::Default);
        return t;
    }();
    return table;
}

ValueType resultType(const Shape& s, const FunctionCall& c) {
    const ValueType first = c.args.empty() ? ValueType::Unknown : c.args.front().type;
    switch (s.result) {
        case Result::Fixed:
            return s.type;
        case Result::FirstArg:
            return first;
        case Result::Number:
            return isNumeric(first) ? first : ValueType::Unknown;
        case Result::Sum:
            if (first == ValueType::Currency) return ValueType::Currency;
            if (isWhole(first)) return ValueType::Long;
            return first == ValueType::Single || first == ValueType::Double ? ValueType::Double
                                                                            : ValueType::Unknown;
        case Result::Average:
            if (first == ValueType::Currency) return ValueType::Currency;
            return isNumeric(first) ? ValueType::Double : ValueType::Unknown;
        case Result::Choice:
            return c.args[1].type == c.args[2].type ? c.args[1].type : ValueType::Unknown;
        case Result::Default:
            return c.args.size() == 2 && first != ValueType::Unknown && first != ValueType::Null
                       ? first
                       : ValueType::Unknown;
    }
    return ValueType::Unknown;
}

QString operatorName(BinaryOp op) {
    switch (op) {
        case BinaryOp::Add:
            return QStringLiteral("+");
        case BinaryOp::Multiply:
            return QStringLiteral("*");
        case BinaryOp::Divide:
            return QStringLiteral("/");
        case BinaryOp::IntDivide:
            return QStringLiteral("\\");
        case BinaryOp::Mod:
            return QStringLiteral("Mod");
        default:
            return QStringLiteral("^");
    }
}

}  // namespace

Expr Dialect::binary(BinaryOp op, const Expr& l, const Expr& r) const {
    // One explicit collation decides the comparison; it goes on the text literal.
    // Else a computed text gets it back, for the engine that loses it.
    auto compare = [&](const QString& symbol, Level level) {
        Expr e = r.kind == ExprKind::Text   ? infix(l, symbol, collated(r), level)
                 : l.kind == ExprKind::Text ? infix(collated(l), symbol, r, level)
                 : isComputedText(r)        ? infix(l, symbol, collatedIfComputed(r), level)
                                            : infix(collatedIfComputed(l), symbol, r, level);
        return typed(e, ValueType::Boolean);
    };
    const ValueType a = l.type, b = r.type;
    const bool bothDates = a == ValueType::Date && b == ValueType::Date;
    auto mismatch = [&]() {
        fail(jeterr::TypeMismatch,
             QStringLiteral("päivämääriä ei voi yhdistää operaattorilla %1").arg(operatorName(op)),
             QStringLiteral("dates cannot be combined with the operator %1").arg(operatorName(op)));
    };
    switch (op) {
        case BinaryOp::Or:
            return typed(infix(l, QStringLiteral("OR"), r, Level::Or), ValueType::Boolean);
        case BinaryOp::And:
            return typed(infix(l, QStringLiteral("AND"), r, Level::And), ValueType::Boolean);
        case BinaryOp::Xor:
        case BinaryOp::Eqv:
        case BinaryOp::Imp:
            return typed(bitwise(op, l, r), a == ValueType::Boolean && b == ValueType::Boolean
                                                ? ValueType::Boolean
                                            : isWhole(a) && isWhole(b) ? ValueType::Long
                                                                       : ValueType::Unknown);
        case BinaryOp::Equal:
            return compare(QStringLiteral("="), Level::Equality);
        case BinaryOp::NotEqual:
            return compare(QStringLiteral("<>"), Level::Equality);
        case BinaryOp::Less:
            return compare(QStringLiteral("<"), Level::Relational);
        case BinaryOp::Greater:
            return compare(QStringLiteral(">"), Level::Relational);
        case BinaryOp::LessEqual:
            return compare(QStringLiteral("<="), Level::Relational);
        case BinaryOp::GreaterEqual:
            return compare(QStringLiteral(">="), Level::Relational);
        case BinaryOp::Concat:
            return typed(concat(l, r), ValueType::Text);
        case BinaryOp::Add:
        case BinaryOp::Subtract: {
            const bool subtract = op == BinaryOp::Subtract;
            if (bothDates) {
                if (!subtract) mismatch();
                return typed(daysBetween(l, r), ValueType::Double);
            }
            if (a == ValueType::Date && isNumeric(b))
                return typed(addDays(l, r, subtract), ValueType::Date);
            if (!subtract && isNumeric(a) && b == ValueType::Date)
                return typed(addDays(r, l, false), ValueType::Date);
            if (!subtract && a == ValueType::Text && b == ValueType::Text)
                return typed(joinTexts(l, r), ValueType::Text);
            if (inCurrency(op, a, b)) return typed(currency(op, l, r), ValueType::Currency);
            return typed(untypedAdd(op, l, r), arithmeticType(a, b));
        }
        case BinaryOp::Multiply:
            if (bothDates) mismatch();
            if (inCurrency(op, a, b)) return typed(currency(op, l, r), ValueType::Currency);
            return typed(infix(l, QStringLiteral("*"), r, Level::Multiplicative),
                         arithmeticType(a, b));
        case BinaryOp::Divide:
            if (bothDates) mismatch();
            if (inCurrency(op, a, b)) return typed(currency(op, l, r), ValueType::Currency);
            return typed(divide(l, r), a == ValueType::Null || b == ValueType::Null
                                           ? ValueType::Null
                                           : ValueType::Double);
        case BinaryOp::IntDivide:
        case BinaryOp::Mod:
            if (bothDates) mismatch();
            return typed(wholeDivide(op, l, r),
                         isNumeric(a) && isNumeric(b) ? ValueType::Long : ValueType::Unknown);
        case BinaryOp::Power:
            if (bothDates) mismatch();
            return typed(power(l, r), ValueType::Double);
    }
    return l;
}

Expr Dialect::function(const FunctionCall& c) const {
    auto found = shapes().constFind(c.name);
    if (found == shapes().constEnd())
        fail(jeterr::UndefinedFunction, QStringLiteral("funktiota %1 ei tunneta").arg(c.name),
             QStringLiteral("the function %1 is not defined").arg(c.name));
    const Shape& s = *found;
    if (c.star) {
        if (c.name != u"COUNT")
            fail(jeterr::SyntaxInExpression, QStringLiteral("%1(*) ei ole sallittu").arg(c.name),
                 QStringLiteral("%1(*) is not allowed").arg(c.name));
        return make(QStringLiteral("COUNT(*)"), Level::Atom, ExprKind::Other, ValueType::Long);
    }
    const int n = int(c.args.size());
    if (n < s.minArgs || n > s.maxArgs)
        fail(jeterr::SyntaxInExpression,
             QStringLiteral("funktiolle %1 annettiin väärä määrä argumentteja").arg(c.name),
             QStringLiteral("wrong number of arguments for the function %1").arg(c.name));
    if (c.distinct && !s.aggregate)
        fail(jeterr::SyntaxInExpression,
             QStringLiteral("DISTINCT ei käy funktiolle %1").arg(c.name),
             QStringLiteral("DISTINCT does not go with the function %1").arg(c.name));
    return typed(engineFunction(c), resultType(s, c));
}

}  // namespace kx::platform::db::jet
