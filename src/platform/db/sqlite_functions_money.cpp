// Jet's Currency arithmetic as SQLite functions. Currency columns hold REAL
// values; jet_cur_add, jet_cur_sub, jet_cur_mul and jet_cur_div bring their
// operands to ten-thousandths and compute exactly, rounding a product or a
// share to four decimals half to even as the run-time library rounds
// currency, so that 0.10 * 3 is 0.30 and not the double just beside it.

#include "platform/db/sqlite_functions_p.h"
#include "platform/error.h"
#include "platform/money.h"

namespace kx::platform::db::jet {

namespace {

enum class Operand { Value, Null, Failed };

// The operand as an amount; whole numbers stay whole for the divisor.
Operand readMoney(sqlite3_context* ctx, sqlite3_value* v, const char* function, Money& out,
                  std::optional<std::int64_t>* whole = nullptr) {
    Number n;
    if (sqlite3_value_type(v) == SQLITE_NULL) return Operand::Null;
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        if (auto m = Money::parse(textOf(v).trimmed())) {
            out = *m;
            return Operand::Value;
        }
    }
    if (!readNumber(ctx, v, function, n)) return Operand::Failed;
    if (n.isInteger) {
        if (whole) *whole = n.integer;
        out = Money::fromUnits(n.integer);
    } else {
        out = Money::fromReal(n.real);
    }
    return Operand::Value;
}

template <typename Op>
void currencyFunction(sqlite3_context* ctx, sqlite3_value** argv, const char* name, Op op) {
    Money a, b;
    std::optional<std::int64_t> wholeB;
    try {
        const Operand first = readMoney(ctx, argv[0], name, a);
        if (first == Operand::Failed) return;
        const Operand second = readMoney(ctx, argv[1], name, b, &wholeB);
        if (second == Operand::Failed) return;
        if (first == Operand::Null || second == Operand::Null) {
            sqlite3_result_null(ctx);
            return;
        }
        sqlite3_result_double(ctx, op(a, b, wholeB).toDouble());
    } catch (const Error& e) {
        // Overflow beyond the Currency range, a division by zero.
        resultError(ctx, e.text() + QStringLiteral(" (%1)").arg(QLatin1String(name)),
                    e.text() + QStringLiteral(" (%1)").arg(QLatin1String(name)));
    }
}

using Whole = std::optional<std::int64_t>;

void addCurrency(sqlite3_context* ctx, int, sqlite3_value** argv) {
    currencyFunction(ctx, argv, "+", [](Money a, Money b, const Whole&) { return a + b; });
}

void subtractCurrency(sqlite3_context* ctx, int, sqlite3_value** argv) {
    currencyFunction(ctx, argv, "-", [](Money a, Money b, const Whole&) { return a - b; });
}

void multiplyCurrency(sqlite3_context* ctx, int, sqlite3_value** argv) {
    currencyFunction(ctx, argv, "*", [](Money a, Money b, const Whole&) {
        return a.multipliedBy(b, Rounding::HalfEven);
    });
}

void divideCurrency(sqlite3_context* ctx, int, sqlite3_value** argv) {
    currencyFunction(ctx, argv, "/", [](Money a, Money b, const Whole& whole) {
        return whole ? a.dividedBy(*whole, Rounding::HalfEven) : a.dividedBy(b, Rounding::HalfEven);
    });
}

}  // namespace

void registerCurrencyFunctions(sqlite3* db) {
    addFunction(db, "jet_cur_add", 2, addCurrency);
    addFunction(db, "jet_cur_sub", 2, subtractCurrency);
    addFunction(db, "jet_cur_mul", 2, multiplyCurrency);
    addFunction(db, "jet_cur_div", 2, divideCurrency);
}

}  // namespace kx::platform::db::jet
