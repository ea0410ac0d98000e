// Jet's date arithmetic for MariaDB: Weekday, DateSerial, DateAdd, DateDiff
// and DatePart with Jet's interval codes (yyyy q m y d w ww h n s), the week
// starting on the day the caller names (1 Sunday ... 7 Saturday; 0 and
// anything else Monday) and DateDiff counting the boundaries crossed, as
// the file databases' jet_* functions do.

#include "platform/db/jet_mariadb_dialect.h"

#include "platform/db/jet_diagnostics.h"

namespace kx::platform::db::jet {

namespace {

using D = MariadbDialect;
using Args = std::vector<Expr>;

const QStringList kIntervals = {QStringLiteral("yyyy"), QStringLiteral("q"), QStringLiteral("m"),
                                QStringLiteral("y"),    QStringLiteral("d"), QStringLiteral("w"),
                                QStringLiteral("ww"),   QStringLiteral("h"), QStringLiteral("n"),
                                QStringLiteral("s")};

QString unitOf(const QString& key) {
    if (key == u"yyyy") return QStringLiteral("YEAR");
    if (key == u"q") return QStringLiteral("QUARTER");
    if (key == u"m") return QStringLiteral("MONTH");
    if (key == u"ww") return QStringLiteral("WEEK");
    if (key == u"h") return QStringLiteral("HOUR");
    if (key == u"n") return QStringLiteral("MINUTE");
    if (key == u"s") return QStringLiteral("SECOND");
    return QStringLiteral("DAY");  // y, d, w
}

// The first day of the week as SQL: a number when written, else checked
// when the statement runs.
QString firstDayOf(const Args& a, size_t index) {
    if (index >= a.size()) return QStringLiteral("1");
    if (auto n = D::wholeLiteral(a[index])) return QString::number(*n >= 1 && *n <= 7 ? *n : 2);
    return QStringLiteral("IF(%1 BETWEEN 1 AND 7, %1, 2)").arg(D::wrap(a[index], D::AtomPrec));
}

// Days from the start of the week to the date: Weekday less one.
QString daysIntoWeek(const QString& d, const QString& first) {
    if (first == u"1") return QStringLiteral("(DAYOFWEEK(%1) - 1)").arg(d);
    bool written = false;
    int f = first.toInt(&written);
    if (written) {
        const int shift = 7 - f;
        return shift == 0
                   ? QStringLiteral("DAYOFWEEK(%1) MOD 7").arg(d)
                   : QStringLiteral("(DAYOFWEEK(%1) + %2) MOD 7").arg(d, QString::number(shift));
    }
    return QStringLiteral("(DAYOFWEEK(%1) + 7 - %2) MOD 7").arg(d, first);
}

Expr weekdayOf(const QString& d, const QString& first) {
    if (first == u"1") return D::make(QStringLiteral("DAYOFWEEK(%1)").arg(d), D::AtomPrec);
    return D::make(daysIntoWeek(d, first) + QStringLiteral(" + 1"), D::AdditivePrec);
}

std::optional<Expr> difference(const QString& key, const QString& a, const QString& b,
                               const QString& first) {
    auto make = [](const QString& sql, int prec) { return D::make(sql, prec); };
    if (key == u"yyyy")
        return make(QStringLiteral("YEAR(%2) - YEAR(%1)").arg(a, b), D::AdditivePrec);
    if (key == u"q")
        return make(
            QStringLiteral("(YEAR(%2) * 4 + QUARTER(%2)) - (YEAR(%1) * 4 + QUARTER(%1))").arg(a, b),
            D::AdditivePrec);
    if (key == u"m")
        return make(
            QStringLiteral("(YEAR(%2) * 12 + MONTH(%2)) - (YEAR(%1) * 12 + MONTH(%1))").arg(a, b),
            D::AdditivePrec);
    if (key == u"y" || key == u"d")
        return make(QStringLiteral("DATEDIFF(%2, %1)").arg(a, b), D::AtomPrec);
    if (key == u"w")
        return make(QStringLiteral("TRUNCATE(DATEDIFF(%2, %1) / 7, 0)").arg(a, b), D::AtomPrec);
    if (key == u"ww")
        // The week starts crossed between the two dates.
        return make(QStringLiteral("((TO_DAYS(%2) - %4) - (TO_DAYS(%1) - %3)) DIV 7")
                        .arg(a, b, daysIntoWeek(a, first), daysIntoWeek(b, first)),
                    D::MultiplicativePrec);
    if (key == u"h")
        return make(QStringLiteral("TIMESTAMPDIFF(HOUR, DATE_FORMAT(%1, '%Y-%m-%d %H:00:00'), "
                                   "DATE_FORMAT(%2, '%Y-%m-%d %H:00:00'))")
                        .arg(a, b),
                    D::AtomPrec);
    if (key == u"n")
        return make(QStringLiteral("TIMESTAMPDIFF(MINUTE, DATE_FORMAT(%1, '%Y-%m-%d %H:%i:00'), "
                                   "DATE_FORMAT(%2, '%Y-%m-%d %H:%i:00'))")
                        .arg(a, b),
                    D::AtomPrec);
    if (key == u"s")
        return make(QStringLiteral("TIMESTAMPDIFF(SECOND, %1, %2)").arg(a, b), D::AtomPrec);
    return std::nullopt;
}

// DatePart; nullopt for a week-number rule the server cannot follow.
std::optional<Expr> part(const QString& key, const QString& d, const QString& first,
                         std::optional<long long> firstWeek) {
    auto atom = [](const QString& sql) { return D::make(sql, D::AtomPrec); };
    if (key == u"yyyy") return atom(QStringLiteral("YEAR(%1)").arg(d));
    if (key == u"q") return atom(QStringLiteral("QUARTER(%1)").arg(d));
    if (key == u"m") return atom(QStringLiteral("MONTH(%1)").arg(d));
    if (key == u"y") return atom(QStringLiteral("DAYOFYEAR(%1)").arg(d));
    if (key == u"d") return atom(QStringLiteral("DAYOFMONTH(%1)").arg(d));
    if (key == u"w") return weekdayOf(d, first);
    if (key == u"h") return atom(QStringLiteral("HOUR(%1)").arg(d));
    if (key == u"n") return atom(QStringLiteral("MINUTE(%1)").arg(d));
    if (key == u"s") return atom(QStringLiteral("SECOND(%1)").arg(d));
    if (key != u"ww" || !firstWeek) return std::nullopt;
    if (*firstWeek != 2 && *firstWeek != 3) {
        // Week 1 is the one with 1 January in it.
        const QString jan1 = QStringLiteral("MAKEDATE(YEAR(%1), 1)").arg(d);
        return D::make(QStringLiteral("(TO_DAYS(%1) - TO_DAYS(%2) + %3) DIV 7 + 1")
                           .arg(d, jan1, daysIntoWeek(jan1, first)),
                       D::AdditivePrec);
    }
    // The first week of four days, or the first whole week: MariaDB's WEEK
    // modes of the same rules, for weeks from Sunday or from Monday.
    int mode = -1;
    if (first == u"1") mode = *firstWeek == 2 ? 6 : 2;
    if (first == u"2") mode = *firstWeek == 2 ? 3 : 7;
    if (mode < 0) return std::nullopt;
    return atom(QStringLiteral("WEEK(%1, %2)").arg(d, QString::number(mode)));
}

std::optional<QString> writtenInterval(const Expr& e) {
    if (e.kind != ExprKind::Text) return std::nullopt;
    return e.value.trimmed().toLower();
}

}  // namespace

Expr MariadbDialect::dateFunction(const FunctionCall& c) const {
    const Args& a = c.args;
    auto unknownInterval = [this, &c](const QString& interval) {
        refuse(jeterr::SyntaxInExpression,
               QStringLiteral("%1: tuntematon aikaväli '%2'").arg(c.name, interval),
               QStringLiteral("%1: unknown interval '%2'").arg(c.name, interval));
    };
    // An interval known only when the statement runs picks its branch then.
    auto byInterval = [&](const Expr& interval, auto branch) {
        if (auto key = writtenInterval(interval)) {
            if (!kIntervals.contains(*key)) unknownInterval(interval.value);
            return branch(*key);
        }
        QString out = QStringLiteral("CASE LOWER(TRIM(%1))").arg(interval.sql);
        for (const QString& key : kIntervals)
            out += QStringLiteral(" WHEN '%1' THEN %2").arg(key, branch(key).sql);
        return make(out + QStringLiteral(" END"), AtomPrec);
    };

    if (c.name == u"WEEKDAY") return weekdayOf(a[0].sql, firstDayOf(a, 1));

    if (c.name == u"DATESERIAL") {
        auto y = wholeLiteral(a[0]), m = wholeLiteral(a[1]), d = wholeLiteral(a[2]);
        if (y && m && d) {
            auto value = dateSerial(*y, *m, *d);
            if (!value)
                refuse(jeterr::SyntaxInExpression,
                       QStringLiteral("DateSerial: päivämäärä on sallitun alueen ulkopuolella"),
                       QStringLiteral("DateSerial: the date is out of range"));
            return date(*value);
        }
        // Months and days outside their range carry over, from the first
        // day of the year; 0-29 are 2000-2029 and 30-99 the 1900s.
        const QString year =
            y ? QString::number(*y >= 0 && *y < 30     ? *y + 2000
                                : *y >= 30 && *y < 100 ? *y + 1900
                                                       : *y)
              : QStringLiteral("IF(%1 BETWEEN 0 AND 99, %1 + IF(%1 < 30, 2000, 1900), %1)")
                    .arg(wrap(a[0], AtomPrec));
        auto less1 = [](const Expr& e, std::optional<long long> v) {
            return v ? QString::number(*v - 1) : wrap(e, AdditivePrec) + QStringLiteral(" - 1");
        };
        return make(QStringLiteral("DATE_ADD(DATE_ADD(MAKEDATE(%1, 1), INTERVAL %2 MONTH), "
                                   "INTERVAL %3 DAY)")
                        .arg(year, less1(a[1], m), less1(a[2], d)),
                    AtomPrec);
    }

    if (c.name == u"DATEADD") {
        return byInterval(a[0], [&](const QString& key) {
            return make(
                QStringLiteral("TIMESTAMPADD(%1, %2, %3)").arg(unitOf(key), a[1].sql, a[2].sql),
                AtomPrec);
        });
    }

    const QString first = firstDayOf(a, c.name == u"DATEDIFF" ? 3 : 2);

    if (c.name == u"DATEDIFF") {
        return byInterval(
            a[0], [&](const QString& key) { return *difference(key, a[1].sql, a[2].sql, first); });
    }

    // DATEPART
    std::optional<long long> firstWeek = 1;
    if (a.size() == 4) firstWeek = wholeLiteral(a[3]);
    auto unsupportedWeek = [this]() {
        refuse(jeterr::SyntaxInExpression,
               QStringLiteral("DatePart: viikkonumeroa näillä asetuksilla ei voi laskea "
                              "palvelintietokannassa"),
               QStringLiteral("DatePart: the week number with these settings is not "
                              "available on a server database"));
    };
    return byInterval(a[0], [&](const QString& key) {
        std::optional<Expr> r = part(key, a[1].sql, first, firstWeek);
        if (!r) unsupportedWeek();
        return *r;
    });
}

}  // namespace kx::platform::db::jet
