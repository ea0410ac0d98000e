#include "platform/grid/formula.h"

#include "platform/error.h"

#include <algorithm>
#include <set>

namespace kx::platform::grid {

struct Formula::Node {
    enum class Kind {
        Number,
        Cell,
        Negate,
        Add,
        Subtract,
        Multiply,
        Divide,
        Power,
        Round,
        RoundUp,
        Truncate,
        Sum
    };
    Kind kind = Kind::Number;
    Money number;
    int col = 0;
    int col2 = 0;
    int decimals = 0;
    std::shared_ptr<const Node> a, b;
};

namespace {

using Node = Formula::Node;
using Kind = Node::Kind;
using NodePtr = std::shared_ptr<const Node>;

bool english() { return englishTexts(); }

// Recursive descent over the text; a failure throws a reason.
class Parser {
  public:
    explicit Parser(QStringView text) : t_(text) {}

    NodePtr formula() {
        NodePtr n = sum();
        skipBlanks();
        if (i_ < t_.size()) fail(english() ? "unexpected character" : "odottamaton merkki");
        return n;
    }
    std::set<int> columns;
    struct Failure {
        QString why;
    };

  private:
    [[noreturn]] void fail(const char* what) {
        throw Failure{QString::fromUtf8(what) + QStringLiteral(" (") + QString::number(i_ + 1) +
                      u')'};
    }
    void skipBlanks() {
        while (i_ < t_.size() && t_[i_].isSpace()) ++i_;
    }
    bool take(QChar c) {
        skipBlanks();
        if (i_ < t_.size() && t_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    void expect(QChar c) {
        if (!take(c)) fail(english() ? "a character is missing" : "merkki puuttuu");
    }
    static NodePtr make(Kind kind, NodePtr a = {}, NodePtr b = {}) {
        auto n = std::make_shared<Node>();
        n->kind = kind;
        n->a = std::move(a);
        n->b = std::move(b);
        return n;
    }

    NodePtr sum() {
        NodePtr n = product();
        for (;;) {
            if (take(u'+'))
                n = make(Kind::Add, n, product());
            else if (take(u'-') || take(QChar(0x2212)))
                n = make(Kind::Subtract, n, product());
            else
                return n;
        }
    }
    NodePtr product() {
        NodePtr n = power();
        for (;;) {
            if (take(u'*'))
                n = make(Kind::Multiply, n, power());
            else if (take(u'/'))
                n = make(Kind::Divide, n, power());
            else
                return n;
        }
    }
    // A sign binds tighter than "^", as in spreadsheets: -2^2 is 4.
    NodePtr power() {
        NodePtr n = unary();
        if (take(u'^')) return make(Kind::Power, n, power());
        return n;
    }
    NodePtr unary() {
        if (take(u'-') || take(QChar(0x2212))) return make(Kind::Negate, unary());
        if (take(u'+')) return unary();
        return primary();
    }
    NodePtr primary() {
        skipBlanks();
        if (take(u'(')) {
            NodePtr n = sum();
            expect(u')');
            return n;
        }
        if (i_ < t_.size() && (t_[i_].isDigit() || t_[i_] == u'.')) return number();
        if (i_ < t_.size() && isLetter(t_[i_])) {
            const qsizetype start = i_;
            while (i_ < t_.size() && isLetter(t_[i_])) ++i_;
            const QString word = t_.mid(start, i_ - start).toString().toUpper();
            if (i_ < t_.size() && t_[i_] == u'#') {
                ++i_;
                return cell(word);
            }
            return function(word);
        }
        fail(english() ? "a number, a cell or a parenthesis is missing"
                       : "luku, solu tai sulku puuttuu");
    }
    static bool isLetter(QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    }
    NodePtr number() {
        const qsizetype start = i_;
        while (i_ < t_.size() && (t_[i_].isDigit() || t_[i_] == u'.')) ++i_;
        const std::optional<Money> value = Money::parse(t_.mid(start, i_ - start));
        if (!value) fail(english() ? "not a number" : "ei luku");
        auto n = std::make_shared<Node>();
        n->number = *value;
        return n;
    }
    NodePtr cell(const QString& letters) {
        int col = 0;
        for (QChar c : letters) {
            col = col * 26 + (c.unicode() - 'A' + 1);
            if (col > 18278) fail(english() ? "no such column" : "saraketta ei ole");
        }
        auto n = std::make_shared<Node>();
        n->kind = Kind::Cell;
        n->col = col;
        columns.insert(col);
        return n;
    }
    int cellColumn() {
        skipBlanks();
        const qsizetype start = i_;
        while (i_ < t_.size() && isLetter(t_[i_])) ++i_;
        if (i_ == start || i_ >= t_.size() || t_[i_] != u'#')
            fail(english() ? "a cell is missing" : "solu puuttuu");
        const QString letters = t_.mid(start, i_ - start).toString().toUpper();
        ++i_;
        return cell(letters)->col;
    }
    NodePtr function(const QString& name) {
        Kind kind;
        if (name == u"ROUND")
            kind = Kind::Round;
        else if (name == u"ROUNDUP")
            kind = Kind::RoundUp;
        else if (name == u"TRUNCATE")
            kind = Kind::Truncate;
        else if (name == u"SUM")
            kind = Kind::Sum;
        else
            fail(english() ? "unknown name" : "tuntematon nimi");
        expect(u'(');
        auto n = std::make_shared<Node>();
        n->kind = kind;
        if (kind == Kind::Sum) {
            const int from = cellColumn();
            expect(u':');
            const int to = cellColumn();
            n->col = std::min(from, to);
            n->col2 = std::max(from, to);
            for (int c = n->col; c <= n->col2; ++c) columns.insert(c);
        } else {
            n->a = sum();
            expect(u',');
            skipBlanks();
            const qsizetype start = i_;
            while (i_ < t_.size() && t_[i_].isDigit()) ++i_;
            if (i_ == start || i_ - start > 1)
                fail(english() ? "the decimals must be a whole number 0 to 9"
                               : "desimaalien on oltava kokonaisluku 0-9");
            n->decimals = t_[start].unicode() - '0';
        }
        expect(u')');
        return n;
    }

    QStringView t_;
    qsizetype i_ = 0;
};

// Not computable: a division by zero, an overflow, an odd power.
struct NotComputable {};

Money unitOf(int decimals) {
    return Money::fromRaw(decimals >= 4 ? 1 : [&] {
        std::int64_t u = 1;
        for (int k = decimals; k < 4; ++k) u *= 10;
        return u;
    }());
}

Money roundedUp(Money x, int decimals) {
    if (decimals >= 4) return x;
    const Money cut = x.rounded(decimals, Rounding::TowardZero);
    if (cut == x) return x;
    return x.isNegative() ? cut - unitOf(decimals) : cut + unitOf(decimals);
}

Money powerOf(Money base, Money exponent) {
    if (exponent.raw() % Money::kScale != 0) throw NotComputable{};
    std::int64_t n = exponent.raw() / Money::kScale;
    const bool inverse = n < 0;
    if (inverse) n = -n;
    if (n > 64) throw NotComputable{};
    Money result = Money::fromUnits(1);
    for (std::int64_t k = 0; k < n; ++k) result = result.multipliedBy(base, Rounding::HalfEven);
    if (inverse) {
        if (result.isZero()) throw NotComputable{};
        return Money::fromUnits(1).dividedBy(result, Rounding::HalfEven);
    }
    return result;
}

Money evaluateNode(const Node& n, const Formula::CellNumber& cell, bool& anyData) {
    auto operand = [&](const NodePtr& p) { return evaluateNode(*p, cell, anyData); };
    auto read = [&](int col) {
        const std::optional<Money> v = cell(col);
        if (v) anyData = true;
        return v.value_or(Money());
    };
    switch (n.kind) {
        case Kind::Number:
            return n.number;
        case Kind::Cell:
            return read(n.col);
        case Kind::Negate:
            return -operand(n.a);
        case Kind::Add:
            return operand(n.a) + operand(n.b);
        case Kind::Subtract:
            return operand(n.a) - operand(n.b);
        case Kind::Multiply:
            return operand(n.a).multipliedBy(operand(n.b), Rounding::HalfEven);
        case Kind::Divide: {
            const Money a = operand(n.a), b = operand(n.b);
            if (b.isZero()) throw NotComputable{};
            return a.dividedBy(b, Rounding::HalfEven);
        }
        case Kind::Power: {
            const Money a = operand(n.a);
            return powerOf(a, operand(n.b));
        }
        case Kind::Round:
            return operand(n.a).rounded(n.decimals, Rounding::HalfEven);
        case Kind::RoundUp:
            return roundedUp(operand(n.a), n.decimals);
        case Kind::Truncate:
            return operand(n.a).rounded(n.decimals, Rounding::TowardZero);
        case Kind::Sum: {
            Money total;
            for (int c = n.col; c <= n.col2; ++c) total += read(c);
            return total;
        }
    }
    return Money();
}

}  // namespace

std::optional<Formula> Formula::parse(QStringView text, QString* why) {
    Parser parser(text);
    try {
        Formula f;
        f.root_ = parser.formula();
        f.text_ = text.toString();
        f.columns_.assign(parser.columns.begin(), parser.columns.end());
        return f;
    } catch (const Parser::Failure& failure) {
        if (why) *why = failure.why;
    } catch (const Error& error) {  // a number too large for an amount
        if (why) *why = error.text();
    }
    return std::nullopt;
}

std::optional<Money> Formula::evaluate(const CellNumber& cell) const {
    bool anyData = false;
    try {
        const Money result = evaluateNode(*root_, cell, anyData);
        if (!anyData && !columns_.empty()) return std::nullopt;
        return result;
    } catch (const NotComputable&) {
    } catch (const Error&) {  // overflow
    }
    return std::nullopt;
}

QString columnLetters(int col) {
    QString letters;
    while (col > 0) {
        const int digit = (col - 1) % 26;
        letters.prepend(QChar(u'A' + digit));
        col = (col - 1) / 26;
    }
    return letters;
}

std::vector<int> namedColumns(QStringView formula) {
    std::vector<int> named;
    int col = 0;
    for (const QChar c : formula) {
        const QChar up = c.toUpper();
        if (up >= u'A' && up <= u'Z') {
            col = col * 26 + (up.unicode() - u'A' + 1);
            continue;
        }
        if (c == u'#' && col > 0 && std::find(named.begin(), named.end(), col) == named.end())
            named.push_back(col);
        col = 0;
    }
    return named;
}

}  // namespace kx::platform::grid
