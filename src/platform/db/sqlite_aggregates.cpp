// SUM and TOTAL in fixed point, AVG of amounts, the floating sum of Single
// and Double operands, and Jet's FIRST and LAST.
//
// Currency columns hold REAL values; adding them as doubles drifts by the
// last bits (and across a large table by whole cents after rounding), so
// every value is brought to ten-thousandths through Money and added exactly.
// Integer inputs are added as integers, numeric texts exactly as written.
// A sum of Single or Double values is a Double in Jet, with no rounding to
// four decimals and no Currency range: the translator writes jet_float_sum
// for it, which adds as SQLite's own SUM does.

#include "platform/db/sqlite_functions_p.h"
#include "platform/error.h"
#include "platform/money.h"

#include <cmath>

namespace kx::platform::db::jet {

namespace {

// Lives in SQLite's zero-filled aggregate memory, so all-zero is the start.
struct SumState {
    std::int64_t integerSum;
    std::int64_t moneyRaw;  // ten-thousandths of the non-integer inputs
    std::int64_t count;     // non-Null inputs
    bool anyFraction;       // a REAL or a decimal text took part
    bool failed;
};

void failSum(sqlite3_context* ctx, SumState* s, const QString& finnish, const QString& english) {
    s->failed = true;
    resultError(ctx, finnish, english);
}

void sumOverflow(sqlite3_context* ctx, SumState* s) {
    failSum(ctx, s, QStringLiteral("Ylivuoto summassa"), QStringLiteral("Overflow in sum"));
}

// Adds (sign 1) or takes away (sign -1, a window's leaving row) one value.
void accumulate(sqlite3_context* ctx, SumState* s, sqlite3_value* v, int sign) {
    if (s->failed) return;
    auto addInteger = [&](std::int64_t n) {
        std::int64_t r;
        bool over = sign > 0 ? __builtin_add_overflow(s->integerSum, n, &r)
                             : __builtin_sub_overflow(s->integerSum, n, &r);
        if (over) return sumOverflow(ctx, s);
        s->integerSum = r;
        s->count += sign;
    };
    auto addMoney = [&](Money m) {
        Money total = Money::fromRaw(s->moneyRaw);
        total = sign > 0 ? total + m : total - m;
        s->moneyRaw = total.raw();
        s->count += sign;
        s->anyFraction = true;
    };
    try {
        switch (sqlite3_value_type(v)) {
            case SQLITE_NULL:
                return;
            case SQLITE_INTEGER:
                return addInteger(sqlite3_value_int64(v));
            case SQLITE_FLOAT:
                return addMoney(Money::fromReal(sqlite3_value_double(v)));
            case SQLITE_TEXT: {
                const QString text = textOf(v).trimmed();
                bool ok = false;
                qlonglong whole = text.toLongLong(&ok);
                if (ok) return addInteger(whole);
                if (auto m = Money::parse(text)) return addMoney(*m);
                break;
            }
            default:
                break;
        }
    } catch (const Error& e) {
        return failSum(ctx, s, e.text() + QStringLiteral(" (SUM)"),
                       e.text() + QStringLiteral(" (SUM)"));
    }
    s->failed = true;
    resultMismatch(ctx, "Sum", v);
}

void sumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!s) return sqlite3_result_error_nomem(ctx);
    accumulate(ctx, s, argv[0], 1);
}

void sumInverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!s) return sqlite3_result_error_nomem(ctx);
    accumulate(ctx, s, argv[0], -1);
}

// The result: an integer when only integers were added (as SQLite's SUM
// gives), else the exact sum as a REAL, which reads back as the same Money.
void sumResult(sqlite3_context* ctx, bool total) {
    auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
    if (s && s->failed) return;
    if (!s || s->count == 0) {
        if (total) {
            sqlite3_result_double(ctx, 0.0);
        } else {
            sqlite3_result_null(ctx);
        }
        return;
    }
    if (!s->anyFraction) {
        if (total) {
            sqlite3_result_double(ctx, double(s->integerSum));
        } else {
            sqlite3_result_int64(ctx, s->integerSum);
        }
        return;
    }
    try {
        Money sum = Money::fromUnits(s->integerSum) + Money::fromRaw(s->moneyRaw);
        sqlite3_result_double(ctx, sum.toDouble());
    } catch (const Error& e) {
        resultError(ctx, e.text() + QStringLiteral(" (SUM)"), e.text() + QStringLiteral(" (SUM)"));
    }
}

void sumFinal(sqlite3_context* ctx) { sumResult(ctx, false); }

// The average of amounts: the exact sum shared by the count, rounded half to
// even to four decimals, a Currency again.
void averageFinal(sqlite3_context* ctx) {
    auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
    if (s && s->failed) return;
    if (!s || s->count == 0) return sqlite3_result_null(ctx);
    try {
        const Money sum = Money::fromUnits(s->integerSum) + Money::fromRaw(s->moneyRaw);
        sqlite3_result_double(ctx, sum.dividedBy(s->count, Rounding::HalfEven).toDouble());
    } catch (const Error& e) {
        resultError(ctx, e.text() + QStringLiteral(" (AVG)"), e.text() + QStringLiteral(" (AVG)"));
    }
}

// A floating sum with the running error kept apart (Kahan-Babuska-Neumaier).
struct FloatSumState {
    double sum;
    double error;
    std::int64_t count;
};

void floatSumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* s = static_cast<FloatSumState*>(sqlite3_aggregate_context(ctx, sizeof(FloatSumState)));
    if (!s) return sqlite3_result_error_nomem(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    Number n;
    if (!readNumber(ctx, argv[0], "Sum", n)) return;
    const double x = n.toDouble();
    const double t = s->sum + x;
    s->error += std::fabs(s->sum) >= std::fabs(x) ? (s->sum - t) + x : (x - t) + s->sum;
    s->sum = t;
    ++s->count;
}

void floatSumFinal(sqlite3_context* ctx) {
    auto* s = static_cast<FloatSumState*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->count == 0) return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, s->sum + s->error);
}
void totalFinal(sqlite3_context* ctx) { sumResult(ctx, true); }

struct KeptValue {
    sqlite3_value* value;
    bool seen;
};

void firstStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* k = static_cast<KeptValue*>(sqlite3_aggregate_context(ctx, sizeof(KeptValue)));
    if (!k) return sqlite3_result_error_nomem(ctx);
    if (k->seen) return;
    k->value = sqlite3_value_dup(argv[0]);
    k->seen = true;
}

void lastStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* k = static_cast<KeptValue*>(sqlite3_aggregate_context(ctx, sizeof(KeptValue)));
    if (!k) return sqlite3_result_error_nomem(ctx);
    sqlite3_value_free(k->value);
    k->value = sqlite3_value_dup(argv[0]);
    k->seen = true;
}

void keptFinal(sqlite3_context* ctx) {
    auto* k = static_cast<KeptValue*>(sqlite3_aggregate_context(ctx, 0));
    if (!k || !k->value) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_value(ctx, k->value);
    sqlite3_value_free(k->value);
    k->value = nullptr;
}

void check(sqlite3* db, int rc, const char* name) {
    if (rc != SQLITE_OK)
        throw Error(rc, QStringLiteral("sqlite3_create_function %1: %2")
                            .arg(QLatin1String(name), QString::fromUtf8(sqlite3_errmsg(db))));
}

}  // namespace

void registerAggregates(sqlite3* db) {
    // Window forms too, so SUM(...) OVER (...) stays exact.
    check(db,
          sqlite3_create_window_function(db, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                         sumStep, sumFinal, sumFinal, sumInverse, nullptr),
          "sum");
    check(
        db,
        sqlite3_create_window_function(db, "total", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                       sumStep, totalFinal, totalFinal, sumInverse, nullptr),
        "total");
    check(db,
          sqlite3_create_function_v2(db, "jet_avg", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                     nullptr, sumStep, averageFinal, nullptr),
          "jet_avg");
    check(db,
          sqlite3_create_function_v2(db, "jet_float_sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                     nullptr, nullptr, floatSumStep, floatSumFinal, nullptr),
          "jet_float_sum");
    check(db,
          sqlite3_create_function_v2(db, "jet_first", 1, SQLITE_UTF8, nullptr, nullptr, firstStep,
                                     keptFinal, nullptr),
          "jet_first");
    check(db,
          sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8, nullptr, nullptr, lastStep,
                                     keptFinal, nullptr),
          "jet_last");
}

}  // namespace kx::platform::db::jet
