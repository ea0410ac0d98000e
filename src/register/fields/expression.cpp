#include "register/fields/expression.h"

#include "core/locale_settings.h"

#include <QVector>
#include <cmath>

namespace kx::reg {

namespace {

constexpr double Pi = 3.14159265358979;
constexpr double E = 2.71828182845905;
constexpr int StackSize = 200;
const QString UnaryMinus = QStringLiteral("~");

// Levels, doubled so that the unary minus finds its place between the
// products and the powers.
int level(const QString& token) {
    if (token == UnaryMinus) return 5;
    const QChar c = token.isEmpty() ? QChar() : token[0];
    if (c == u'+' || c == u'-') return 2;
    if (c == u'*' || c == u'/') return 4;
    if (c == u'^' || c == u'@') return 6;
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return 8;
    return 0;
}

bool isLetter(QChar c) { return c >= u'a' && c <= u'z'; }

// The next token from position from: its first and one-past-last positions.
std::pair<qsizetype, qsizetype> nextToken(const QString& s, qsizetype from) {
    while (from < s.size() && s[from] == u' ') ++from;
    qsizetype end = from + 1;
    while (end < s.size()) {
        const QChar prev = s[end - 1].toLower(), c = s[end].toLower();
        if (c == u'(' || c == u')' || prev == u'(' || prev == u')') break;
        const bool letters = isLetter(prev) && isLetter(c);
        const bool numbers = OnkoNumero(QString(prev)) && OnkoNumero(QString(c));
        if (!letters && !numbers && prev != c) break;
        ++end;
    }
    return {from, end};
}

// The decimal number at the start: digits, one ".", digits.
double readNumber(QString token) {
    token.replace(u',', u'.');
    qsizetype end = 0;
    bool point = false;
    while (end < token.size() && (token[end].isDigit() || (token[end] == u'.' && !point))) {
        if (token[end] == u'.') point = true;
        ++end;
    }
    bool ok = false;
    const double v = token.left(end).toDouble(&ok);
    return ok ? v : 0.0;
}

bool whole(double v) { return std::floor(v) == v; }

struct Evaluator {
    QVector<double> values;
    QVector<QString> operators;

    bool apply(const QString& op) {
        const QString f = op.toLower();
        const bool binary = !f.isEmpty() && (f[0] < u'a' || f[0] > u'x') && f != UnaryMinus;
        if (values.isEmpty() || (binary && values.size() < 2)) return false;
        const double y = values.back();
        const double x = binary ? values[values.size() - 2] : 0.0;
        double r = 0.0;
        if (f == u"+")
            r = x + y;
        else if (f == u"-")
            r = x - y;
        else if (f == UnaryMinus)
            r = -y;
        else if (f == u"*")
            r = x * y;
        else if (f == u"/") {
            if (y == 0) return false;
            r = x / y;
        } else if (f == u"^") {
            if ((x < 0 && !whole(y)) || (x == 0 && y == 0)) return false;
            r = std::pow(x, y);
        } else if (f == u"@") {
            if (y == 1.0) {
                if (x <= 0) return false;
                r = std::log(x);
            } else {
                if (x <= 0 || y <= 0) return false;
                r = std::log(x) / std::log(y);
            }
        } else if (f == u"sin")
            r = std::sin(y);
        else if (f == u"cos")
            r = std::cos(y);
        else if (f == u"tan") {
            if (std::cos(y) == 0) return false;
            r = std::tan(y);
        } else if (f == u"asin") {
            if (y < -1 || y > 1) return false;
            r = y == -1 ? -Pi / 2 : y == 1 ? Pi / 2 : std::atan(y / std::sqrt(1 - y * y));
        } else if (f == u"acos") {
            if (y < -1 || y > 1) return false;
            if (y == 0)
                r = Pi / 2;
            else {
                r = std::atan(std::sqrt(1 - y * y) / y);
                if (y < 0) r += Pi;
            }
        } else if (f == u"atan")
            r = std::atan(y);
        else if (f == u"sinh")
            r = (std::exp(y) - std::exp(-y)) * 0.5;
        else if (f == u"cosh")
            r = (std::exp(y) + std::exp(-y)) * 0.5;
        else if (f == u"tanh")
            r = (std::exp(y) - std::exp(-y)) / (std::exp(-y) + std::exp(y));
        else if (f == u"ln") {
            if (y <= 0) return false;
            r = std::log(y);
        } else if (f == u"exp")
            r = std::exp(y);
        else if (f == u"abs")
            r = std::fabs(y);
        else if (f == u"sqrt") {
            if (y < 0) return false;
            r = std::sqrt(y);
        } else if (f == u"int")
            r = std::floor(y);
        else if (f == u"frac")
            r = y - std::floor(y);
        else
            return false;  // a word that is no function, or a repeated sign
        if (!std::isfinite(r)) return false;
        if (binary) values.pop_back();
        values.back() = r;
        return true;
    }

    std::optional<double> run(QString s) {
        s.replace(QStringLiteral("--"), QStringLiteral("+"));
        s.replace(QStringLiteral("-+"), QStringLiteral("-"));
        s.replace(QStringLiteral("+-"), QStringLiteral("-"));
        s.replace(QStringLiteral("++"), QStringLiteral("+"));
        if (s.trimmed().isEmpty()) return std::nullopt;
        s += u')';
        operators = {QStringLiteral("(")};
        QString previous = QStringLiteral("(");
        bool previousNumber = false;
        qsizetype pos = 0;
        while (pos < s.size() && !operators.isEmpty()) {
            const auto [first, end] = nextToken(s, pos);
            if (first >= s.size()) break;
            const QString token = s.mid(first, end - first);
            pos = end;
            const QString before = previous;
            const bool beforeNumber = previousNumber;
            previous = token;
            previousNumber = false;
            if (values.size() > StackSize || operators.size() > StackSize) return std::nullopt;
            if (OnkoNumero(token)) {
                values << readNumber(token);
                previousNumber = true;
                continue;
            }
            if (token == u"(") {
                operators << token;
                continue;
            }
            const QString lower = token.toLower();
            if (lower == u"x" || lower == u"pi" || lower == u"e") {
                values << (lower == u"x" ? 0.0 : lower == u"pi" ? Pi : E);
                if (beforeNumber) operators << QStringLiteral("*");
                continue;
            }
            while (!operators.isEmpty() && operators.back() != u"(" && operators.back() != u")" &&
                   level(operators.back()) >= level(token)) {
                if (!apply(operators.back())) return std::nullopt;
                operators.pop_back();
            }
            if (operators.isEmpty()) continue;
            if (operators.back() == u"(" && token == u")")
                operators.pop_back();
            else if (token == u"-" && before == u"(")
                operators << UnaryMinus;
            else
                operators << token;
        }
        if (values.isEmpty()) return std::nullopt;
        return values.front();
    }
};

}  // namespace

bool OnkoNumero(const QString& text) {
    QString t = text;
    const QString thousands = core::GetThousandSeparator();
    if (!thousands.isEmpty() && thousands != u".") t.remove(thousands);
    t.replace(u'.', core::GetDecimalSeparator());
    if (t == u"," || t == u".") return true;
    bool ok = false;
    core::userLocale().toDouble(t, &ok);
    return ok;
}

std::optional<double> evaluateExpression(const QString& expression) {
    Evaluator evaluator;
    return evaluator.run(expression);
}

double LaskeLauseke(const QString& expression) {
    return evaluateExpression(expression).value_or(0.0);
}

}  // namespace kx::reg
