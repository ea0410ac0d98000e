/*
 * Gives an SQLite connection Jet's text comparison, Like and string functions, and holds the
 * argument readers and result writers shared by the date, number and currency functions.
 * installJetFunctions is the entry: it adds the JETTEXT collation, then calls the register
 * functions, which pass SQL names and callbacks to addFunction. In a callback, a reader such as
 * readText or readWhole either fills its output and returns true, or has already set Null or an
 * error and returns false, so the caller must then return without setting another result.
 */
#include "platform/db/sql_dialect.h"

#include "platform/db/jet_text.h"
#include "platform/db/sqlite_functions_p.h"
#include "platform/error.h"
#include "platform/windows1252.h"

#include <cmath>
#include <cstring>

namespace kx::platform::db {

namespace jet {

namespace {

// Lengths are in bytes and the texts need not end in a zero, so both lengths go along. An index
// sorted with JETTEXT depends on this order; if compareText changes, such an index must be
// rebuilt.
int collateJetText(void*, int aLength, const void* a, int bLength, const void* b) {
    return compareText(static_cast<const char*>(a), aLength, static_cast<const char*>(b), bLength);
}

// SQLite owns the cached pattern after sqlite3_set_auxdata and calls this when it drops it.
void destroyPattern(void* p) { delete static_cast<LikePattern*>(p); }

// jet_like(value, pattern): Jet's Like, ignoring case.
void likeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The pattern is usually a literal: compile it once per statement.
    if (auto* cached = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 1))) {
        resultBool(ctx, cached->matches(textOf(argv[0])));
        return;
    }
    const QString text = textOf(argv[1]);
    auto compiled = LikePattern::compile(text);
    if (!compiled) {
        resultError(ctx, QStringLiteral("Virheellinen Like-hakuehto '%1'").arg(text),
                    QStringLiteral("Invalid Like pattern '%1'").arg(text));
        return;
    }
    // The match is taken before the pattern is moved out and handed over. SQLite may destroy the
    // stored object at once, for instance when the pattern is not a constant, so it must not be
    // used afterwards.
    const bool matches = compiled->matches(textOf(argv[0]));
    sqlite3_set_auxdata(ctx, 1, new LikePattern(std::move(*compiled)), destroyPattern);
    resultBool(ctx, matches);
}

// jet_concat(a, b, ...): Jet's &, where Null counts as the empty text and
// only Null & Null is Null.
void concatFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QByteArray out;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        // 'a' & Null & 'b' gives 'ab' and '' & Null gives the empty text; any stays false only
        // when no argument had a value.
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) continue;
        any = true;
        // The text must be fetched before its length: fetching may turn a number into text, and
        // the byte count is then that of the converted text.
        const unsigned char* t = sqlite3_value_text(argv[i]);
        out.append(reinterpret_cast<const char*>(t), sqlite3_value_bytes(argv[i]));
    }
    if (!any) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void rightFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    QString s;
    std::int64_t n;
    if (!readText(ctx, argv[0], s) || !readWhole(ctx, argv[1], "Right", n)) return;
    if (n < 0) {
        resultError(ctx, QStringLiteral("Right: pituus ei voi olla negatiivinen"),
                    QStringLiteral("Right: the length cannot be negative"));
        return;
    }
    // Counted in code points, so a surrogate pair is never cut in half. For 'abcd' and 2 the tail
    // from position 2 is 'cd'; for 10, keep is capped at 4 and the whole text comes back.
    const std::u32string cps = s.toStdU32String();
    size_t keep = std::min<size_t>(size_t(n), cps.size());
    resultText(ctx, QString::fromStdU32String(cps.substr(cps.size() - keep)));
}

bool sameChar(char32_t a, char32_t b, bool binary) {
    return binary ? a == b : weightOf(a) == weightOf(b);
}

// jet_instr([start,] text, sought [, compare]): 1-based, 0 when not found;
// compare 0 is exact, otherwise case is ignored as in every Jet comparison.
void instrFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::int64_t start = 1;
    int first = 0;
    if (argc >= 3) {
        if (!readWhole(ctx, argv[0], "InStr", start)) return;
        first = 1;
    }
    bool binary = false;
    if (argc == 4) {
        std::int64_t compare;
        if (!readWhole(ctx, argv[3], "InStr", compare)) return;
        binary = compare == 0;
    }
    QString text, sought;
    if (!readText(ctx, argv[first], text) || !readText(ctx, argv[first + 1], sought)) return;
    // Tested after the texts are read, so a Null text gives Null even when the start is not valid.
    if (start < 1) {
        resultError(ctx, QStringLiteral("InStr: alkukohdan pitää olla vähintään 1"),
                    QStringLiteral("InStr: the start must be at least 1"));
        return;
    }
    const std::u32string t = text.toStdU32String(), f = sought.toStdU32String();
    // A start just past the end is allowed, so that an empty sought text is found there: for
    // 'abc', 4 goes on and 5 gives 0.
    if (std::uint64_t(start) > t.size() + 1) {
        sqlite3_result_int64(ctx, 0);
        return;
    }
    if (f.empty()) {
        sqlite3_result_int64(ctx, start);
        return;
    }
    // i is 0-based, the start and the result 1-based. Seeking 'an' in 'banana' from 3 begins at i
    // = 2, fails on 'n', matches at i = 3 and returns 4. The loop bound keeps t[i + k] inside the
    // text.
    for (size_t i = size_t(start - 1); i + f.size() <= t.size(); ++i) {
        size_t k = 0;
        while (k < f.size() && sameChar(t[i + k], f[k], binary)) ++k;
        if (k == f.size()) {
            sqlite3_result_int64(ctx, std::int64_t(i + 1));
            return;
        }
    }
    sqlite3_result_int64(ctx, 0);
}

// QString also converts letters beyond ASCII, such as 'ä', and the result can be longer than the
// argument: 'ß' becomes 'SS'.
void upperFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    QString s;
    if (readText(ctx, argv[0], s)) resultText(ctx, s.toUpper());
}

void lowerFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    QString s;
    if (readText(ctx, argv[0], s)) resultText(ctx, s.toLower());
}

constexpr std::int64_t kMaxRepeat = 65535;

// The limit bounds the text that one jet_space or jet_string call can build. A count of 0 is valid
// and gives the empty text.
bool readCount(sqlite3_context* ctx, sqlite3_value* v, const char* function, std::int64_t& n) {
    if (!readWhole(ctx, v, function, n)) return false;
    if (n < 0 || n > kMaxRepeat) {
        resultError(
            ctx, QStringLiteral("%1: määrä %2 ei kelpaa").arg(QLatin1String(function)).arg(n),
            QStringLiteral("%1: the count %2 is not valid").arg(QLatin1String(function)).arg(n));
        return false;
    }
    return true;
}

void spaceFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::int64_t n;
    if (readCount(ctx, argv[0], "Space", n)) resultText(ctx, QString(qsizetype(n), u' '));
}

// The caller has to bring the code into 0-255 first: jet_string wraps it, jet_chr refuses anything
// else.
QString charOfCode(std::int64_t code) {
    return QString(windows1252Char(int(code)));
}

// jet_string(count, character): the character given as a code or as the
// first character of a text.
void stringFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::int64_t n;
    if (!readCount(ctx, argv[0], "String", n)) return;
    QString c;
    // Only a stored number counts as a code. The text '65' takes the other branch and gives its
    // first character, '6'.
    if (sqlite3_value_type(argv[1]) == SQLITE_INTEGER ||
        sqlite3_value_type(argv[1]) == SQLITE_FLOAT) {
        std::int64_t code;
        if (!readWhole(ctx, argv[1], "String", code)) return;
        // % keeps the sign of the dividend, so 256 is added and the remainder taken again: 321
        // gives 65, and -1 gives 255.
        c = charOfCode(((code % 256) + 256) % 256);
    } else {
        if (!readText(ctx, argv[1], c)) return;
        if (c.isEmpty()) {
            resultError(ctx, QStringLiteral("String: merkki puuttuu"),
                        QStringLiteral("String: the character is missing"));
            return;
        }
        // A high surrogate is taken together with the unit after it, so the character is repeated
        // whole.
        c = c.left(c.at(0).isHighSurrogate() ? 2 : 1);
    }
    resultText(ctx, c.repeated(qsizetype(n)));
}

void ascFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    QString s;
    if (!readText(ctx, argv[0], s)) return;
    if (s.isEmpty()) {
        resultError(ctx, QStringLiteral("Asc: teksti on tyhjä"),
                    QStringLiteral("Asc: the text is empty"));
        return;
    }
    char32_t c = s.toStdU32String().front();
    // A character without a Windows-1252 code comes back negative and is reported as '?', that is
    // 63.
    const int known = windows1252Code(c);
    const std::int64_t code = known < 0 ? '?' : known;
    sqlite3_result_int64(ctx, code);
}

void chrFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::int64_t code;
    if (!readWhole(ctx, argv[0], "Chr", code)) return;
    if (code < 0 || code > 255) {
        resultError(ctx, QStringLiteral("Chr: koodi %1 ei ole välillä 0-255").arg(code),
                    QStringLiteral("Chr: the code %1 is not within 0-255").arg(code));
        return;
    }
    resultText(ctx, charOfCode(code));
}

// jet_strcomp(a, b [, compare]): -1, 0 or 1; compare 0 is exact.
void strcompFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QString a, b;
    if (!readText(ctx, argv[0], a) || !readText(ctx, argv[1], b)) return;
    bool binary = false;
    if (argc == 3) {
        std::int64_t compare;
        if (!readWhole(ctx, argv[2], "StrComp", compare)) return;
        binary = compare == 0;
    }
    // Only the sign of r is kept below, because QString::compare promises no particular size for
    // its result.
    int r = binary ? QString::compare(a, b, Qt::CaseSensitive) : compareText(a, b);
    sqlite3_result_int(ctx, r < 0 ? -1 : r > 0 ? 1 : 0);
}

}  // namespace

// Numbers are converted to text by SQLite. Null gives an empty text, so a caller that must tell
// the two apart has to test the type first.
QString textOf(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    return QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_value_bytes(v));
}

// utf8 is gone when the method returns, so SQLITE_TRANSIENT makes SQLite take its own copy.
void resultText(sqlite3_context* ctx, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, const Number& n) {
    if (n.isInteger) {
        sqlite3_result_int64(ctx, n.integer);
    } else {
        sqlite3_result_double(ctx, n.real);
    }
}

// Jet's True is -1, with all bits set, so the bitwise Xor, Eqv and Imp also work on truth values.
void resultBool(sqlite3_context* ctx, bool value) { sqlite3_result_int(ctx, value ? -1 : 0); }

void resultError(sqlite3_context* ctx, const QString& finnish, const QString& english) {
    const QByteArray utf8 = (englishTexts() ? english : finnish).toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

// Both values go into one arg() call, which fills the places in a single pass, so a '%2' inside
// the offending text is shown unchanged.
void resultMismatch(sqlite3_context* ctx, const char* function, sqlite3_value* v) {
    QString shown = sqlite3_value_type(v) == SQLITE_BLOB ? QStringLiteral("<binary>") : textOf(v);
    resultError(ctx,
                QStringLiteral("Tietotyyppi ei sovi funktiolle %1: '%2'")
                    .arg(QLatin1String(function), shown),
                QStringLiteral("Data type mismatch in function %1: '%2'")
                    .arg(QLatin1String(function), shown));
}

// The whole text must be a number: sign, digits, point or comma, digits, exponent. A comma is a
// decimal sign, never a thousands separator, so '1,234' is 1.234. '12' becomes an integer, '1e3'
// the real 1000.
std::optional<Number> parseNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    // Digits on both sides of the point are counted together, so '5.' and ',5' pass while '.' does
    // not. The limit of 128 keeps out the digits of other scripts.
    qsizetype digits = 0;
    bool point = false, exponent = false;
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) ++i, ++digits;
    if (i < n && (t[i] == u'.' || t[i] == u',')) {
        point = true;
        ++i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        exponent = true;
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
        qsizetype expDigits = 0;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    Number out;
    // Stays an integer if 64 bits hold it; '99999999999999999999' does not fit and goes on as a
    // real.
    if (!point && !exponent) {
        bool ok = false;
        out.integer = t.toLongLong(&ok);
        if (ok) return out;
    }
    QString dotted = t;
    dotted.replace(u',', u'.');
    bool ok = false;
    out.isInteger = false;
    out.real = dotted.toDouble(&ok);
    if (!ok || !std::isfinite(out.real)) return std::nullopt;
    return out;
}

// INTEGER and FLOAT keep their kind, a text has to pass parseNumber, and blobs or other texts
// leave a mismatch error. Null becomes the function's result.
bool readNumber(sqlite3_context* ctx, sqlite3_value* v, const char* function, Number& out) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            sqlite3_result_null(ctx);
            return false;
        case SQLITE_INTEGER:
            out = {true, sqlite3_value_int64(v), 0};
            return true;
        case SQLITE_FLOAT:
            out = {false, 0, sqlite3_value_double(v)};
            return true;
        case SQLITE_TEXT:
            if (auto n = parseNumber(textOf(v))) {
                out = *n;
                return true;
            }
            break;
        default:
            break;
    }
    resultMismatch(ctx, function, v);
    return false;
}

bool readWhole(sqlite3_context* ctx, sqlite3_value* v, const char* function, std::int64_t& out) {
    Number n;
    if (!readNumber(ctx, v, function, n)) return false;
    if (n.isInteger) {
        out = n.integer;
        return true;
    }
    double r = std::nearbyint(n.real);  // half to even in the default rounding mode
    // The limits lie a little inside the 64-bit range, so the cast below is defined. Written as a
    // negated test, it also catches NaN, for which both comparisons are false.
    if (!(r >= -9.2e18 && r <= 9.2e18)) {
        resultError(ctx, QStringLiteral("Ylivuoto funktiossa %1").arg(QLatin1String(function)),
                    QStringLiteral("Overflow in function %1").arg(QLatin1String(function)));
        return false;
    }
    out = static_cast<std::int64_t>(r);
    return true;
}

// Numbers are read as Jet day serials. Null and blobs both give no value, so readDate has to test
// for Null before calling.
std::optional<JetDateTime> dateOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return JetDateTime::fromSerial(sqlite3_value_double(v));
        case SQLITE_TEXT:
            return parseDateText(textOf(v));
        default:
            return std::nullopt;
    }
}

bool readDate(sqlite3_context* ctx, sqlite3_value* v, const char* function, JetDateTime& out) {
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return false;
    }
    if (auto d = dateOf(v)) {
        out = *d;
        return true;
    }
    resultMismatch(ctx, function, v);
    return false;
}

// Only Null stops it; a number is taken as its text, so jet_right(1234, 2) gives '34'.
bool readText(sqlite3_context* ctx, sqlite3_value* v, QString& out) {
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return false;
    }
    out = textOf(v);
    return true;
}

// SQLite chooses by name and argument count, so a function with optional arguments is added once
// per count; -1 takes any count. SQLITE_DETERMINISTIC lets SQLite reuse a result for equal
// arguments, so a function that reads the clock or draws random numbers must not be added here.
void addFunction(sqlite3* db, const char* name, int nArgs,
                 void (*fn)(sqlite3_context*, int, sqlite3_value**)) {
    int rc = sqlite3_create_function_v2(db, name, nArgs, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                        nullptr, fn, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw Error(rc, QStringLiteral("sqlite3_create_function %1: %2")
                            .arg(QLatin1String(name), QString::fromUtf8(sqlite3_errmsg(db))));
}

void registerTextFunctions(sqlite3* db) {
    addFunction(db, "jet_like", 2, likeFunction);
    addFunction(db, "jet_concat", -1, concatFunction);
    addFunction(db, "jet_right", 2, rightFunction);
    for (int n = 2; n <= 4; ++n) addFunction(db, "jet_instr", n, instrFunction);
    addFunction(db, "jet_ucase", 1, upperFunction);
    addFunction(db, "jet_lcase", 1, lowerFunction);
    addFunction(db, "jet_space", 1, spaceFunction);
    addFunction(db, "jet_string", 2, stringFunction);
    addFunction(db, "jet_asc", 1, ascFunction);
    addFunction(db, "jet_chr", 1, chrFunction);
    addFunction(db, "jet_strcomp", 2, strcompFunction);
    addFunction(db, "jet_strcomp", 3, strcompFunction);
}

}  // namespace jet

// Functions and collations belong to one connection, so each connection needs its own call before
// it runs statements that use them. If a step throws, the earlier ones stay installed.
void installJetFunctions(sqlite3* connection) {
    if (!connection)
        throw Error(errc::ObjectNotSet, englishTexts()
                                            ? QStringLiteral("No database connection")
                                            : QStringLiteral("Tietokantayhteyttä ei ole"));
    int rc = sqlite3_create_collation_v2(connection, "JETTEXT", SQLITE_UTF8, nullptr,
                                         jet::collateJetText, nullptr);
    if (rc != SQLITE_OK)
        throw Error(rc, QStringLiteral("sqlite3_create_collation JETTEXT: %1")
                            .arg(QString::fromUtf8(sqlite3_errmsg(connection))));
    // Translated statements quote names in double quotes and texts in single
    // ones; a misspelt name must be an error, not silently a text.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_DQS_DML, 0, static_cast<int*>(nullptr));
    jet::registerTextFunctions(connection);
    jet::registerNumberFunctions(connection);
    jet::registerDateFunctions(connection);
    jet::registerCurrencyFunctions(connection);
    jet::registerAggregates(connection);
}

}  // namespace kx::platform::db
