// Jet's date functions and Format as SQLite functions. Dates come in as the
// stored ISO texts (or Jet day serials) and go out as ISO texts.

#include "platform/db/jet_format.h"
#include "platform/db/sqlite_functions_p.h"

#include <QLocale>

namespace kx::platform::db::jet {

namespace {

void invalidInterval(sqlite3_context* ctx, const char* function, const QString& interval) {
    resultError(
        ctx, QStringLiteral("%1: tuntematon aikaväli '%2'").arg(QLatin1String(function), interval),
        QStringLiteral("%1: unknown interval '%2'").arg(QLatin1String(function), interval));
}

void outOfRange(sqlite3_context* ctx, const char* function) {
    resultError(ctx,
                QStringLiteral("%1: päivämäärä on sallitun alueen ulkopuolella")
                    .arg(QLatin1String(function)),
                QStringLiteral("%1: the date is out of range").arg(QLatin1String(function)));
}

// When readDate returns false it has already set Null or a mismatch error, so nothing more may be
// set here.
template <typename Part>
void datePartOf(sqlite3_context* ctx, sqlite3_value* v, const char* name, Part part) {
    JetDateTime d;
    if (readDate(ctx, v, name, d)) sqlite3_result_int64(ctx, part(d));
}

void yearFunction(sqlite3_context* ctx, int, sqlite3_value** a) {
    datePartOf(ctx, a[0], "Year", [](const JetDateTime& d) { return d.date.year(); });
}
void monthFunction(sqlite3_context* ctx, int, sqlite3_value** a) {
    datePartOf(ctx, a[0], "Month", [](const JetDateTime& d) { return d.date.month(); });
}
void dayFunction(sqlite3_context* ctx, int, sqlite3_value** a) {
    datePartOf(ctx, a[0], "Day", [](const JetDateTime& d) { return d.date.day(); });
}
// seconds counts from midnight. 3725 gives hour 3725 / 3600 = 1, minute 62 % 60 = 2 and second
// 3725 % 60 = 5.
void hourFunction(sqlite3_context* ctx, int, sqlite3_value** a) {
    datePartOf(ctx, a[0], "Hour", [](const JetDateTime& d) { return d.seconds / 3600; });
}
void minuteFunction(sqlite3_context* ctx, int, sqlite3_value** a) {
    datePartOf(ctx, a[0], "Minute", [](const JetDateTime& d) { return d.seconds / 60 % 60; });
}
void secondFunction(sqlite3_context* ctx, int, sqlite3_value** a) {
    datePartOf(ctx, a[0], "Second", [](const JetDateTime& d) { return d.seconds % 60; });
}

// An argument left out gives the fallback, but an explicit Null makes the whole result Null
// through readWhole. The test against argc must come before argv[index] is touched.
bool optionalWhole(sqlite3_context* ctx, int argc, sqlite3_value** argv, int index,
                   const char* name, int fallback, int& out) {
    out = fallback;
    if (index >= argc) return true;
    std::int64_t v;
    if (!readWhole(ctx, argv[index], name, v)) return false;
    out = int(v);
    return true;
}

void weekdayFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    JetDateTime d;
    int first;
    if (!readDate(ctx, argv[0], "Weekday", d) ||
        !optionalWhole(ctx, argc, argv, 1, "Weekday", 1, first))
        return;
    sqlite3_result_int(ctx, weekday(d.date, first));
}

void dateSerialFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::int64_t y, m, d;
    // Read from left to right, so the first Null or bad part decides the result. readWhole rounds
    // half to even: a month of 2.5 counts as 2.
    if (!readWhole(ctx, argv[0], "DateSerial", y) || !readWhole(ctx, argv[1], "DateSerial", m) ||
        !readWhole(ctx, argv[2], "DateSerial", d))
        return;
    auto r = dateSerial(y, m, d);
    if (!r) return outOfRange(ctx, "DateSerial");
    resultText(ctx, r->toIso());
}

void dateAddFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    QString interval;
    std::int64_t n;
    JetDateTime d;
    if (!readText(ctx, argv[0], interval) || !readWhole(ctx, argv[1], "DateAdd", n) ||
        !readDate(ctx, argv[2], "DateAdd", d))
        return;
    // datePart is called only to test the interval name. An empty result of dateAdd is reported as
    // a date out of range, so an unknown name has to be caught before it or it would get the wrong
    // message.
    if (!datePart(interval, d)) return invalidInterval(ctx, "DateAdd", interval);
    auto r = dateAdd(interval, n, d);
    if (!r) return outOfRange(ctx, "DateAdd");
    resultText(ctx, r->toIso());
}

void dateDiffFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QString interval;
    JetDateTime a, b;
    int first;
    if (!readText(ctx, argv[0], interval) || !readDate(ctx, argv[1], "DateDiff", a) ||
        !readDate(ctx, argv[2], "DateDiff", b) ||
        !optionalWhole(ctx, argc, argv, 3, "DateDiff", 1, first))
        return;
    // An empty result is taken as an unknown interval, since both dates have been read by now.
    auto r = dateDiff(interval, a, b, first);
    if (!r) return invalidInterval(ctx, "DateDiff", interval);
    sqlite3_result_int64(ctx, *r);
}

void datePartFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QString interval;
    JetDateTime d;
    int first, week;
    // The chain stops at the first failure, so first and week are used only after optionalWhole
    // has set them.
    if (!readText(ctx, argv[0], interval) || !readDate(ctx, argv[1], "DatePart", d) ||
        !optionalWhole(ctx, argc, argv, 2, "DatePart", 1, first) ||
        !optionalWhole(ctx, argc, argv, 3, "DatePart", 1, week))
        return;
    auto r = datePart(interval, d, first, week);
    if (!r) return invalidInterval(ctx, "DatePart", interval);
    sqlite3_result_int64(ctx, *r);
}

void dateValueFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    JetDateTime d;
    if (!readDate(ctx, argv[0], "DateValue", d)) return;
    // Drops the time and keeps the day: 14:30 is 52200 seconds and becomes midnight of the same
    // date.
    d.seconds = 0;
    resultText(ctx, d.toIso());
}

void cdateFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    JetDateTime d;
    // A text and a day serial for the same moment come out as the same ISO text.
    if (readDate(ctx, argv[0], "CDate", d)) resultText(ctx, d.toIso());
}

void isDateFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Null gives False here, not Null. A number gives False as well, although dateOf would take it
    // as a serial, because the type is tested first.
    resultBool(ctx, sqlite3_value_type(argv[0]) == SQLITE_TEXT && dateOf(argv[0]).has_value());
}

void formatFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Null stays Null, whatever the format. Otherwise the storage type of the value chooses the
    // path, and the format chooses within it between date, number and text.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString format;
    if (argc == 2 && sqlite3_value_type(argv[1]) != SQLITE_NULL) format = textOf(argv[1]);
    // This is the application's default locale, so the formatted text can change with it.
    const QLocale locale;
    const bool dateFormat = !format.isEmpty() && isDateFormat(format);
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            if (dateFormat) {
                // A number that is no valid day serial falls through and is formatted as a number.
                if (auto d = dateOf(argv[0]))
                    return resultText(ctx, formatDate(*d, format, locale));
            }
            return resultText(ctx, formatNumber(sqlite3_value_double(argv[0]), format, locale));
        }
        case SQLITE_TEXT: {
            const QString text = textOf(argv[0]);
            if (dateFormat) {
                // A text that is no date skips the number step below, which excludes date formats,
                // and ends in formatText.
                if (auto d = parseDateText(text))
                    return resultText(ctx, formatDate(*d, format, locale));
            }
            // These characters mark a text format. They keep '00123' from being read as a number,
            // which would lose its zeros.
            const bool textFormat =
                format.contains(u'@') || format.contains(u'>') || format.contains(u'<');
            if (!format.isEmpty() && !textFormat && !dateFormat) {
                // '1234,5' with the format '0.00' is formatted as the number 1234.5, while 'abc'
                // goes on to formatText.
                if (auto n = parseNumber(text))
                    return resultText(ctx, formatNumber(n->toDouble(), format, locale));
            }
            return resultText(ctx, formatText(text, format));
        }
        default:
            resultMismatch(ctx, "Format", argv[0]);
            return;
    }
}

}  // namespace

// The callbacks index argv up to their lowest registered count without a test and check argc
// beyond it, so a lower count must not be added here without changing the callback.
void registerDateFunctions(sqlite3* db) {
    addFunction(db, "jet_year", 1, yearFunction);
    addFunction(db, "jet_month", 1, monthFunction);
    addFunction(db, "jet_day", 1, dayFunction);
    addFunction(db, "jet_hour", 1, hourFunction);
    addFunction(db, "jet_minute", 1, minuteFunction);
    addFunction(db, "jet_second", 1, secondFunction);
    addFunction(db, "jet_weekday", 1, weekdayFunction);
    addFunction(db, "jet_weekday", 2, weekdayFunction);
    addFunction(db, "jet_dateserial", 3, dateSerialFunction);
    addFunction(db, "jet_dateadd", 3, dateAddFunction);
    for (int n = 3; n <= 5; ++n) addFunction(db, "jet_datediff", n, dateDiffFunction);
    for (int n = 2; n <= 4; ++n) addFunction(db, "jet_datepart", n, datePartFunction);
    addFunction(db, "jet_datevalue", 1, dateValueFunction);
    addFunction(db, "jet_cdate", 1, cdateFunction);
    addFunction(db, "jet_isdate", 1, isDateFunction);
    addFunction(db, "jet_format", 1, formatFunction);
    addFunction(db, "jet_format", 2, formatFunction);
}

}  // namespace kx::platform::db::jet
