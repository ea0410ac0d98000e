#include "platform/db/jet_parser.h"

#include "platform/db/jet_diagnostics.h"

namespace kx::platform::db::jet {

namespace {

using L = Parser::Level;

std::optional<BinaryOp> operatorAt(int level, const Token& t) {
    switch (level) {
        case L::ImpLevel:
            if (t.isWord(u"IMP")) return BinaryOp::Imp;
            break;
        case L::EqvLevel:
            if (t.isWord(u"EQV")) return BinaryOp::Eqv;
            break;
        case L::XorLevel:
            if (t.isWord(u"XOR")) return BinaryOp::Xor;
            break;
        case L::OrLevel:
            if (t.isWord(u"OR")) return BinaryOp::Or;
            break;
        case L::AndLevel:
            if (t.isWord(u"AND")) return BinaryOp::And;
            break;
        case L::ConcatLevel:
            if (t.isSymbol(u"&")) return BinaryOp::Concat;
            break;
        case L::AddLevel:
            if (t.isSymbol(u"+")) return BinaryOp::Add;
            if (t.isSymbol(u"-")) return BinaryOp::Subtract;
            break;
        case L::ModLevel:
            if (t.isWord(u"MOD")) return BinaryOp::Mod;
            break;
        case L::IntDivideLevel:
            if (t.isSymbol(u"\\")) return BinaryOp::IntDivide;
            break;
        case L::MultiplyLevel:
            if (t.isSymbol(u"*")) return BinaryOp::Multiply;
            if (t.isSymbol(u"/")) return BinaryOp::Divide;
            break;
        default:
            break;
    }
    return std::nullopt;
}

std::optional<BinaryOp> comparisonAt(const Token& t) {
    if (t.type != TokenType::Symbol) return std::nullopt;
    if (t.text == u"=") return BinaryOp::Equal;
    if (t.text == u"<>") return BinaryOp::NotEqual;
    if (t.text == u"<") return BinaryOp::Less;
    if (t.text == u">") return BinaryOp::Greater;
    if (t.text == u"<=") return BinaryOp::LessEqual;
    if (t.text == u">=") return BinaryOp::GreaterEqual;
    return std::nullopt;
}

}  // namespace

Expr Parser::expression() {
    Nesting nested(*this);
    return level(ImpLevel);
}

Expr Parser::level(int precedence) {
    switch (precedence) {
        case NotLevel:
            if (acceptWord(u"NOT")) {
                Nesting nested(*this);
                return dialect_.logicalNot(level(NotLevel));
            }
            return comparisonLevel();
        case ComparisonLevel:
            return comparisonLevel();
        case UnaryLevel:
            return unaryLevel();
        case PowerLevel:
            return powerLevel();
        default:
            break;
    }
    Expr left = level(precedence + 1);
    while (auto op = operatorAt(precedence, peek())) {
        next();
        Expr right = level(precedence + 1);
        left = dialect_.binary(*op, left, right);
    }
    return left;
}

Expr Parser::comparisonLevel() {
    Expr left = level(ConcatLevel);
    for (;;) {
        if (auto op = comparisonAt(peek())) {
            next();
            Expr right = level(ConcatLevel);
            left = dialect_.binary(*op, left, right);
            continue;
        }
        bool negated = false;
        if (peek().isWord(u"NOT") &&
            (peek(1).isWord(u"LIKE") || peek(1).isWord(u"IN") || peek(1).isWord(u"BETWEEN"))) {
            next();
            negated = true;
        }
        if (acceptWord(u"LIKE")) {
            Expr pattern = level(ConcatLevel);
            left = dialect_.like(left, pattern, negated);
        } else if (acceptWord(u"IS")) {
            bool isNot = acceptWord(u"NOT");
            expectWord(u"NULL");
            left = dialect_.isNull(left, isNot);
        } else if (acceptWord(u"IN")) {
            expectSymbol(u"(");
            if (peek().isWord(u"SELECT")) {
                QString sub = dialect_.select(*selectStatement());
                expectSymbol(u")");
                left = dialect_.inSubquery(left, sub, negated);
            } else {
                std::vector<Expr> list;
                do {
                    list.push_back(expression());
                } while (acceptSymbol(u","));
                expectSymbol(u")");
                left = dialect_.inList(left, list, negated);
            }
        } else if (acceptWord(u"BETWEEN")) {
            Expr low = level(ConcatLevel);
            expectWord(u"AND");
            Expr high = level(ConcatLevel);
            left = dialect_.between(left, low, high, negated);
        } else {
            break;
        }
    }
    return left;
}

Expr Parser::unaryLevel() {
    if (acceptSymbol(u"-")) {
        Nesting nested(*this);
        return dialect_.negate(unaryLevel());
    }
    if (acceptSymbol(u"+")) {
        Nesting nested(*this);
        return unaryLevel();
    }
    return powerLevel();
}

Expr Parser::powerLevel() {
    Expr base = primary();
    while (acceptSymbol(u"^")) base = dialect_.binary(BinaryOp::Power, base, signedExponent());
    return base;
}

// An exponent takes any run of signs before its value, as Jet reads
// "x ^ --3": each minus negates what follows, a plus changes nothing.
Expr Parser::signedExponent() {
    if (acceptSymbol(u"-")) {
        Nesting nested(*this);
        return dialect_.negate(signedExponent());
    }
    if (acceptSymbol(u"+")) {
        Nesting nested(*this);
        return signedExponent();
    }
    return primary();
}

QString Parser::subqueryText() {
    QString sub = dialect_.select(*selectStatement());
    expectSymbol(u")");
    return sub;
}

Expr Parser::primary() {
    const Token& t = peek();
    switch (t.type) {
        case TokenType::Number:
            next();
            return dialect_.number(t.text);
        case TokenType::Text:
            next();
            return dialect_.text(t.text);
        case TokenType::Date:
            next();
            return dialect_.date(t.date);
        case TokenType::Parameter:
            next();
            return dialect_.parameter();
        case TokenType::Name:
            return namedValue();
        case TokenType::Symbol:
            if (t.isSymbol(u"(")) {
                next();
                if (peek().isWord(u"SELECT")) return dialect_.subquery(subqueryText());
                Expr inner = expression();
                expectSymbol(u")");
                return dialect_.parenthesised(inner);
            }
            unexpected();
        case TokenType::Word: {
            if (t.isWord(u"TRUE") || t.isWord(u"FALSE")) {
                next();
                return dialect_.boolean(t.isWord(u"TRUE"));
            }
            if (acceptWord(u"NULL")) return dialect_.null();
            if (acceptWord(u"EXISTS")) {
                expectSymbol(u"(");
                return dialect_.exists(subqueryText(), false);
            }
            if (acceptWord(u"NOT")) {
                Nesting nested(*this);
                return dialect_.logicalNot(comparisonLevel());
            }
            // LEFT, RIGHT and ASC are keywords and functions both.
            bool joinWord = t.isWord(u"LEFT") || t.isWord(u"RIGHT") || t.isWord(u"ASC");
            if (peek(1).isSymbol(u"(") && (!isReserved(t) || joinWord)) {
                QString name = next().text;
                return functionCall(name);
            }
            if (isReserved(t)) unexpected();
            return namedValue();
        }
        case TokenType::End:
            unexpected();
    }
    unexpected();
}

Expr Parser::functionCall(const QString& name) {
    FunctionCall call;
    call.name = name.toUpper();
    if (call.name.endsWith(u'$')) call.name.chop(1);
    expectSymbol(u"(");
    if (acceptSymbol(u")")) return dialect_.function(call);
    if (acceptSymbol(u"*")) {
        call.star = true;
        expectSymbol(u")");
        return dialect_.function(call);
    }
    call.distinct = acceptWord(u"DISTINCT");
    do {
        call.args.push_back(expression());
    } while (acceptSymbol(u","));
    expectSymbol(u")");
    return dialect_.function(call);
}

Expr Parser::namedValue() {
    QStringList parts{next().text};
    for (;;) {
        bool dot = peek().isSymbol(u".");
        if (!dot && !peek().isSymbol(u"!")) break;
        if (dot && peek(1).isSymbol(u"*")) {
            next();
            next();
            return dialect_.allColumns(parts);
        }
        if (!peek(1).isName()) break;
        next();
        parts << next().text;
    }
    return dialect_.column(parts);
}

}  // namespace kx::platform::db::jet
