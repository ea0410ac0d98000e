// Jet's arithmetic operators and number functions as SQLite functions.

#include "platform/db/jet_format.h"
#include "platform/db/sqlite_functions_p.h"
#include "platform/error.h"
#include "platform/money.h"

#include <cmath>

namespace kx::platform::db::jet {

namespace {

void overflow(sqlite3_context* ctx, const char* function) {
    resultError(ctx, QStringLiteral("Ylivuoto funktiossa %1").arg(QLatin1String(function)),
                QStringLiteral("Overflow in function %1").arg(QLatin1String(function)));
}

void divisionByZero(sqlite3_context* ctx) {
    resultError(ctx, QStringLiteral("Jako nollalla"), QStringLiteral("Division by zero"));
}

// Meant for an argument of the right type but outside the function's domain; a wrong type goes to
// resultMismatch.
void invalidCall(sqlite3_context* ctx, const char* function) {
    resultError(ctx, QStringLiteral("Virheellinen funktion %1 kutsu").arg(QLatin1String(function)),
                QStringLiteral("Invalid procedure call of %1").arg(QLatin1String(function)));
}

// Asked first by jet_add and jet_sub, so jet_add('abc', Null) gives Null. jet_div reads from left
// to right instead and reports 'abc' as a mismatch.
bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// SQLite turns a NaN result into Null, so without this test a failed calculation would look like a
// missing value.
void resultReal(sqlite3_context* ctx, double v, const char* function) {
    if (!std::isfinite(v)) {
        overflow(ctx, function);
        return;
    }
    sqlite3_result_double(ctx, v);
}

// Fifteen significant digits hide the binary tail of a double: 0.1 + 0.2 gives '0.3', not
// '0.30000000000000004'.
QString numberText(const Number& n) {
    if (n.isInteger) return QString::number(n.integer);
    return QString::number(n.real, 'g', 15);
}

// A text that is a date (not merely a number) takes part in date arithmetic.
std::optional<JetDateTime> dateText(sqlite3_value* v) {
    if (sqlite3_value_type(v) != SQLITE_TEXT) return std::nullopt;
    QString t = textOf(v);
    // The number test goes first, so a text such as '1.5' never counts as a date, whatever
    // parseDateText would make of it.
    if (parseNumber(t)) return std::nullopt;
    return parseDateText(t);
}

Number add(const Number& a, const Number& b, bool subtract) {
    // Plain signed overflow is undefined in C++, hence the checked builtins. A result that does
    // not fit is calculated again in doubles: 9223372036854775807 + 1 gives a real of about
    // 9.22e18 and no error.
    if (a.isInteger && b.isInteger) {
        std::int64_t r;
        bool over = subtract ? __builtin_sub_overflow(a.integer, b.integer, &r)
                             : __builtin_add_overflow(a.integer, b.integer, &r);
        if (!over) return {true, r, 0};
    }
    return {false, 0, subtract ? a.toDouble() - b.toDouble() : a.toDouble() + b.toDouble()};
}

// jet_add(a, b): Jet's + where a text or a date literal takes part: two
// texts are joined, a date and a number give the date that many days later.
void addFunction2(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // Two texts are joined even when both are numbers: '1' + '2' is '12', while '5' + 3 goes on
    // and gives 8.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        resultText(ctx, textOf(argv[0]) + textOf(argv[1]));
        return;
    }
    // Either side may be the date, and argv[1 - i] is the other one. Two texts have left already,
    // so at most one operand is a date here. A serial counts days, so adding 0.5 moves the time by
    // twelve hours.
    for (int i = 0; i < 2; ++i) {
        if (auto d = dateText(argv[i])) {
            Number days;
            if (!readNumber(ctx, argv[1 - i], "+", days)) return;
            auto r = JetDateTime::fromSerial(d->toSerial() + days.toDouble());
            if (!r) {
                overflow(ctx, "+");
                return;
            }
            resultText(ctx, r->toIso());
            return;
        }
    }
    Number a, b;
    if (!readNumber(ctx, argv[0], "+", a) || !readNumber(ctx, argv[1], "+", b)) return;
    resultNumber(ctx, add(a, b, false));
}

// jet_sub(a, b): a date less a date is the days between them, a date less a
// number an earlier date.
void subtractFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // Here db is the second operand as a date, not a connection. A number less a date matches
    // neither branch below and ends as a mismatch in readNumber.
    auto da = dateText(argv[0]);
    auto db = dateText(argv[1]);
    if (da && db) {
        double days = da->toSerial() - db->toSerial();
        // A difference of three days is the INTEGER 3, three and a half days the REAL 3.5.
        if (days == std::trunc(days)) {
            sqlite3_result_int64(ctx, std::int64_t(days));
        } else {
            sqlite3_result_double(ctx, days);
        }
        return;
    }
    if (da) {
        Number days;
        if (!readNumber(ctx, argv[1], "-", days)) return;
        auto r = JetDateTime::fromSerial(da->toSerial() - days.toDouble());
        if (!r) {
            overflow(ctx, "-");
            return;
        }
        resultText(ctx, r->toIso());
        return;
    }
    Number a, b;
    if (!readNumber(ctx, argv[0], "-", a) || !readNumber(ctx, argv[1], "-", b)) return;
    resultNumber(ctx, add(a, b, true));
}

void divideFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Number a, b;
    if (!readNumber(ctx, argv[0], "/", a) || !readNumber(ctx, argv[1], "/", b)) return;
    // Compared by value, so 0, 0.0 and the text '0' are all caught. The quotient is REAL even when
    // it is whole, as in 6 / 3.
    if (b.toDouble() == 0) {
        divisionByZero(ctx);
        return;
    }
    resultReal(ctx, a.toDouble() / b.toDouble(), "/");
}

void intDivideFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::int64_t a, b;
    if (!readWhole(ctx, argv[0], "\\", a) || !readWhole(ctx, argv[1], "\\", b)) return;
    if (b == 0) {
        divisionByZero(ctx);
        return;
    }
    // The quotient would be 2^63, one more than 64 bits hold, and the division is undefined in
    // C++.
    if (a == INT64_MIN && b == -1) {
        overflow(ctx, "\\");
        return;
    }
    sqlite3_result_int64(ctx, a / b);
}

void modFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::int64_t a, b;
    if (!readWhole(ctx, argv[0], "Mod", a) || !readWhole(ctx, argv[1], "Mod", b)) return;
    if (b == 0) {
        divisionByZero(ctx);
        return;
    }
    // Any remainder by -1 is 0; answering directly avoids INT64_MIN % -1, which is undefined too.
    // Otherwise the sign follows the first operand: -7 Mod 3 is -1.
    sqlite3_result_int64(ctx, b == -1 ? 0 : a % b);
}

void powerFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Number a, b;
    if (!readNumber(ctx, argv[0], "^", a) || !readNumber(ctx, argv[1], "^", b)) return;
    double r = std::pow(a.toDouble(), b.toDouble());
    // (-8) ^ 0.5 gives NaN and must be caught before resultReal, which would call it an overflow.
    // 10 ^ 400 gives infinity and is left to resultReal.
    if (std::isnan(r)) {
        invalidCall(ctx, "^");
        return;
    }
    resultReal(ctx, r, "^");
}

template <typename Op>
void bitwise(sqlite3_context* ctx, sqlite3_value** argv, const char* name, Op op) {
    std::int64_t a, b;
    if (!readWhole(ctx, argv[0], name, a) || !readWhole(ctx, argv[1], name, b)) return;
    sqlite3_result_int64(ctx, op(a, b));
}

void xorFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    bitwise(ctx, argv, "Xor", [](std::int64_t a, std::int64_t b) { return a ^ b; });
}
// Sets the bits in which both sides agree: 5 ^ 3 is 6, and ~6 is -7. For truth values, False Eqv
// False is ~0 = -1, True.
void eqvFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    bitwise(ctx, argv, "Eqv", [](std::int64_t a, std::int64_t b) { return ~(a ^ b); });
}
// For truth values only True Imp False is False: ~(-1) | 0 is 0, while ~0 | 0 is -1.
void impFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    bitwise(ctx, argv, "Imp", [](std::int64_t a, std::int64_t b) { return ~a | b; });
}

// Val: the number at the start of a text, blanks skipped, 0 when none.
void valFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    QString s;
    if (!readText(ctx, argv[0], s)) return;
    QString t;
    // Blanks are dropped everywhere, not only in front, so '1 2 3' reads as 123.
    for (QChar c : s)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') t += c;
    // '&HFF' gives 255 and '&O17' gives 15. Two characters have matched, so t[1] exists.
    if (t.startsWith(u"&H", Qt::CaseInsensitive) || t.startsWith(u"&O", Qt::CaseInsensitive)) {
        int base = t[1].toUpper() == u'H' ? 16 : 8;
        qsizetype i = 2;
        std::uint64_t v = 0;
        while (i < t.size()) {
            // isDigit also accepts digits of other scripts; their codes give a d far above the
            // base, so the test below ends the number there.
            int d = t[i].isDigit() ? t[i].unicode() - '0'
                    : (base == 16 && t[i].toUpper() >= u'A' && t[i].toUpper() <= u'F')
                        ? t[i].toUpper().unicode() - 'A' + 10
                        : -1;
            if (d < 0 || d >= base) break;
            v = v * std::uint64_t(base) + std::uint64_t(d);
            ++i;
        }
        sqlite3_result_int64(ctx, std::int64_t(v));
        return;
    }
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    while (i < t.size() && t[i].isDigit()) ++i;
    // i still equals wholeEnd later only if neither a point nor an exponent was taken, and then
    // the result can be INTEGER. A comma ends the number, unlike in parseNumber: '1,5' gives 1.
    qsizetype wholeEnd = i;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit()) ++i;
    }
    if (i < t.size() && (t[i].toUpper() == u'E' || t[i].toUpper() == u'D')) {
        qsizetype j = i + 1;
        if (j < t.size() && (t[j] == u'+' || t[j] == u'-')) ++j;
        if (j < t.size() && t[j].isDigit()) {
            while (j < t.size() && t[j].isDigit()) ++j;
            t[i] = u'E';
            i = j;
        }
    }
    QString number = t.left(i);
    if (number.isEmpty() || number == u"+" || number == u"-" || number == u".") {
        sqlite3_result_int64(ctx, 0);
        return;
    }
    if (i == wholeEnd) {
        bool ok = false;
        qlonglong v = number.toLongLong(&ok);
        if (ok) {
            sqlite3_result_int64(ctx, v);
            return;
        }
    }
    bool ok = false;
    double v = number.toDouble(&ok);
    // 'E5' and '-.' pass the check above without being numbers, and give 0 here.
    if (!ok) v = 0;
    resultReal(ctx, v, "Val");
}

// Str: a leading blank for numbers that are not negative.
void strFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Number n;
    if (!readNumber(ctx, argv[0], "Str", n)) return;
    QString s = numberText(n);
    resultText(ctx, s.startsWith(u'-') ? s : u' ' + s);
}

// Unlike jet_str, this adds no leading blank and does not read texts as numbers, so '007' stays
// '007'.
void cstrFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL:
            sqlite3_result_null(ctx);
            return;
        case SQLITE_INTEGER:
            resultText(ctx, QString::number(sqlite3_value_int64(argv[0])));
            return;
        case SQLITE_FLOAT:
            resultText(ctx, QString::number(sqlite3_value_double(argv[0]), 'g', 15));
            return;
        case SQLITE_TEXT:
            resultText(ctx, textOf(argv[0]));
            return;
        default:
            resultMismatch(ctx, "CStr", argv[0]);
            return;
    }
}

// The range is tested after readWhole has rounded: CByte(255.4) is 255, while CByte(255.5) becomes
// 256 and overflows.
void wholeInRange(sqlite3_context* ctx, sqlite3_value* v, const char* name, std::int64_t low,
                  std::int64_t high) {
    std::int64_t n;
    if (!readWhole(ctx, v, name, n)) return;
    if (n < low || n > high) {
        overflow(ctx, name);
        return;
    }
    sqlite3_result_int64(ctx, n);
}

void clngFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    wholeInRange(ctx, argv[0], "CLng", INT32_MIN, INT32_MAX);
}
void cintFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    wholeInRange(ctx, argv[0], "CInt", -32768, 32767);
}
void cbyteFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    wholeInRange(ctx, argv[0], "CByte", 0, 255);
}

void cdblFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Number n;
    // REAL even for an INTEGER argument, so a later SQLite / on it is not an integer division.
    if (readNumber(ctx, argv[0], "CDbl", n)) sqlite3_result_double(ctx, n.toDouble());
}

// CCur: to four decimals exactly, through the program's Money type.
void ccurFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // A C++ exception must not pass through SQLite's C code, so an Error thrown by Money becomes
    // an SQL error here.
    try {
        Money m;
        switch (sqlite3_value_type(argv[0])) {
            case SQLITE_NULL:
                sqlite3_result_null(ctx);
                return;
            case SQLITE_INTEGER:
                m = Money::fromUnits(sqlite3_value_int64(argv[0]));
                break;
            case SQLITE_FLOAT:
                m = Money::fromReal(sqlite3_value_double(argv[0]));
                break;
            case SQLITE_TEXT: {
                auto parsed = Money::parse(textOf(argv[0]));
                if (!parsed) {
                    resultMismatch(ctx, "CCur", argv[0]);
                    return;
                }
                m = *parsed;
                break;
            }
            default:
                resultMismatch(ctx, "CCur", argv[0]);
                return;
        }
        // raw() counts ten-thousandths: 12 is 120000, remainder 0, and gives the INTEGER 12; 12.5
        // is 125000, remainder 5000, and gives a REAL.
        if (m.raw() % Money::kScale == 0) {
            sqlite3_result_int64(ctx, m.raw() / Money::kScale);
        } else {
            sqlite3_result_double(ctx, m.toDouble());
        }
    } catch (const Error& e) {
        resultError(ctx, e.text(), e.text());
    }
}

void cboolFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Words are tried first, ignoring case and outer blanks. Other texts must be numbers: '0' is
    // False, '2' is True, 'maybe' is a mismatch.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const QString t = textOf(argv[0]).trimmed().toLower();
        if (t == u"true" || t == u"yes" || t == u"on") return resultBool(ctx, true);
        if (t == u"false" || t == u"no" || t == u"off") return resultBool(ctx, false);
    }
    Number n;
    if (readNumber(ctx, argv[0], "CBool", n)) resultBool(ctx, n.toDouble() != 0);
}

template <typename Op>
void rounding(sqlite3_context* ctx, sqlite3_value* v, const char* name, Op op) {
    Number n;
    if (!readNumber(ctx, v, name, n)) return;
    // An integer has nothing to round and skips op, as a double would lose digits above 2^53.
    // Reals stay REAL: Int(2.7) is 2.0.
    if (n.isInteger) {
        sqlite3_result_int64(ctx, n.integer);
    } else {
        sqlite3_result_double(ctx, op(n.real));
    }
}

// Int goes down and Fix towards zero, which differs only for negative fractions: -2.5 gives -3
// here and -2 in Fix.
void intFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    rounding(ctx, argv[0], "Int", [](double d) { return std::floor(d); });
}
void fixFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    rounding(ctx, argv[0], "Fix", [](double d) { return std::trunc(d); });
}

void sgnFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Number n;
    if (!readNumber(ctx, argv[0], "Sgn", n)) return;
    double d = n.toDouble();
    sqlite3_result_int(ctx, d > 0 ? 1 : d < 0 ? -1 : 0);
}

void sqrFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Number n;
    if (!readNumber(ctx, argv[0], "Sqr", n)) return;
    // sqrt would give NaN, which SQLite would show as Null.
    if (n.toDouble() < 0) return invalidCall(ctx, "Sqr");
    sqlite3_result_double(ctx, std::sqrt(n.toDouble()));
}

void expFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Number n;
    // From about 710 on the result exceeds a double and is reported as overflow.
    if (readNumber(ctx, argv[0], "Exp", n)) resultReal(ctx, std::exp(n.toDouble()), "Exp");
}

void logFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Number n;
    if (!readNumber(ctx, argv[0], "Log", n)) return;
    // 0 is refused too, since its logarithm is minus infinity; a finite positive number needs no
    // resultReal.
    if (n.toDouble() <= 0) return invalidCall(ctx, "Log");
    sqlite3_result_double(ctx, std::log(n.toDouble()));
}

// Round: half to even, as the program's run-time always rounded.
void roundFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    Number n;
    if (!readNumber(ctx, argv[0], "Round", n)) return;
    std::int64_t decimals = 0;
    if (argc == 2 && !readWhole(ctx, argv[1], "Round", decimals)) return;
    // Tested before the integer branch, so Round(5, -1) is an error although 5 needs no rounding.
    if (decimals < 0 || decimals > 15) return invalidCall(ctx, "Round");
    if (n.isInteger) {
        sqlite3_result_int64(ctx, n.integer);
        return;
    }
    sqlite3_result_double(ctx, roundDecimal(n.real, int(decimals), true));
}

void isNumericFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            resultBool(ctx, true);
            return;
        case SQLITE_TEXT:
            // The parser is the one readNumber uses, so a text that gives True is accepted by the
            // arithmetic functions.
            resultBool(ctx, parseNumber(textOf(argv[0])).has_value());
            return;
        default:
            resultBool(ctx, false);
            return;
    }
}

}  // namespace

void registerNumberFunctions(sqlite3* db) {
    // addFunction2 is the SQL callback, addFunction the helper that registers it.
    addFunction(db, "jet_add", 2, addFunction2);
    addFunction(db, "jet_sub", 2, subtractFunction);
    addFunction(db, "jet_div", 2, divideFunction);
    addFunction(db, "jet_intdiv", 2, intDivideFunction);
    addFunction(db, "jet_mod", 2, modFunction);
    addFunction(db, "jet_pow", 2, powerFunction);
    addFunction(db, "jet_xor", 2, xorFunction);
    addFunction(db, "jet_eqv", 2, eqvFunction);
    addFunction(db, "jet_imp", 2, impFunction);
    addFunction(db, "jet_val", 1, valFunction);
    addFunction(db, "jet_str", 1, strFunction);
    addFunction(db, "jet_cstr", 1, cstrFunction);
    addFunction(db, "jet_clng", 1, clngFunction);
    addFunction(db, "jet_cint", 1, cintFunction);
    addFunction(db, "jet_cbyte", 1, cbyteFunction);
    addFunction(db, "jet_cdbl", 1, cdblFunction);
    addFunction(db, "jet_ccur", 1, ccurFunction);
    addFunction(db, "jet_cbool", 1, cboolFunction);
    addFunction(db, "jet_int", 1, intFunction);
    addFunction(db, "jet_fix", 1, fixFunction);
    addFunction(db, "jet_sgn", 1, sgnFunction);
    addFunction(db, "jet_sqr", 1, sqrFunction);
    addFunction(db, "jet_exp", 1, expFunction);
    addFunction(db, "jet_log", 1, logFunction);
    addFunction(db, "jet_round", 1, roundFunction);
    addFunction(db, "jet_round", 2, roundFunction);
    addFunction(db, "jet_isnumeric", 1, isNumericFunction);
}

}  // namespace kx::platform::db::jet
