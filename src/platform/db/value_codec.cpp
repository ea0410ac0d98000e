#include "platform/db/errors.h"
#include "platform/db/recordset_p.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace kx::platform::db::detail {

namespace {

// Jet counts dates as days since 30 December 1899, the time as the fraction.
const QDate kSerialEpoch(1899, 12, 30);

std::optional<QDateTime> fromSerial(double serial) {
    if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6) return std::nullopt;
    const double days = std::trunc(serial);
    const auto seconds = static_cast<int>(std::llround(std::fabs(serial - days) * 86400.0));
    const QDate date = kSerialEpoch.addDays(static_cast<qint64>(days));
    if (seconds >= 86400) return QDateTime(date.addDays(1), QTime(0, 0), Qt::UTC);
    return QDateTime(date, QTime(0, 0).addSecs(seconds), Qt::UTC);
}

int digits(const char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// The stored forms "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS" (also with "T"),
// read without the general parser: a snapshot of many dates reads them all.
std::optional<QDateTime> parseStoredDate(const char* p, int n) {
    if (n < 10 || p[4] != '-' || p[7] != '-') return std::nullopt;
    const QDate d(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
    if (!d.isValid()) return std::nullopt;
    if (n == 10) return QDateTime(d, QTime(0, 0), Qt::UTC);
    if (n >= 19 && (p[10] == ' ' || p[10] == 'T') && p[13] == ':' && p[16] == ':') {
        const QTime t(digits(p + 11, 2), digits(p + 14, 2), digits(p + 17, 2));
        if (t.isValid()) return QDateTime(d, t, Qt::UTC);
    }
    return std::nullopt;
}

// A date typed as text: the stored forms or the Finnish d.m.yyyy [h:mm[:ss]].
std::optional<QDateTime> parseDateText(const QString& text) {
    const QString t = text.trimmed();
    const QByteArray u = t.toUtf8();
    if (auto d = parseStoredDate(u.constData(), int(u.size()))) return d;
    const QStringList parts = t.split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 2) return std::nullopt;
    const QStringList dmy = parts[0].split(u'.');
    if (dmy.size() != 3) return std::nullopt;
    bool ok1, ok2, ok3;
    const QDate d(dmy[2].toInt(&ok3), dmy[1].toInt(&ok2), dmy[0].toInt(&ok1));
    if (!ok1 || !ok2 || !ok3 || dmy[2].size() != 4 || !d.isValid()) return std::nullopt;
    QTime time(0, 0);
    if (parts.size() == 2) {
        time = QTime::fromString(parts[1], parts[1].count(u':') == 2 ? QStringLiteral("H:mm:ss")
                                                                     : QStringLiteral("H:mm"));
        if (!time.isValid()) return std::nullopt;
    }
    return QDateTime(d, time, Qt::UTC);
}

}  // namespace

QString cellText(const Cell& c, const char* arena) {
    return c.len ? QString::fromUtf8(arena + c.a, qsizetype(c.len)) : QStringLiteral("");
}

namespace {

double cellDouble(const Cell& c) {
    double d;
    std::memcpy(&d, &c.a, sizeof d);
    return d;
}

[[noreturn]] void conversionError(const ColumnInfo& c) {
    throwDbError(DbMessage::ConversionError, {c.name});
}

std::int64_t integerInRange(const Value& v, const ColumnInfo& c) {
    std::int64_t low = std::numeric_limits<std::int32_t>::min();
    std::int64_t high = std::numeric_limits<std::int32_t>::max();
    if (c.type.type == FieldType::Byte) low = 0, high = 255;
    if (c.type.type == FieldType::Integer) low = -32768, high = 32767;
    std::int64_t n = 0;
    switch (v.kind()) {
        case Value::Kind::Bool:
        case Value::Kind::Int:
            n = v.toInt();
            break;
        case Value::Kind::Double: {
            const double d = v.toDouble();
            if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
                throwDbError(DbMessage::NumericOverflow, {c.name});
            n = v.toInt();
            break;
        }
        case Value::Kind::Money:
            n = v.toInt();
            break;
        case Value::Kind::Text: {
            const auto m = Money::parse(v.toText().trimmed());
            if (!m) conversionError(c);
            n = Value(*m).toInt();
            break;
        }
        default:
            conversionError(c);
    }
    if (n < low || n > high) throwDbError(DbMessage::NumericOverflow, {c.name});
    return n;
}

Money moneyFor(const Value& v, const ColumnInfo& c) {
    try {
        switch (v.kind()) {
            case Value::Kind::Bool:
                return Money::fromUnits(v.toBool() ? -1 : 0);
            case Value::Kind::Int:
                return Money::fromUnits(v.toInt());
            case Value::Kind::Double:
                return Money::fromReal(v.toDouble());
            case Value::Kind::Money:
                return v.toMoney();
            case Value::Kind::Text: {
                const auto m = Money::parse(v.toText().trimmed());
                if (!m) conversionError(c);
                return *m;
            }
            default:
                conversionError(c);
        }
    } catch (const Error& e) {
        if (e.number() == errc::Overflow) throwDbError(DbMessage::NumericOverflow, {c.name});
        throw;
    }
}

double doubleFor(const Value& v, const ColumnInfo& c) {
    double d = 0;
    switch (v.kind()) {
        case Value::Kind::Bool:
        case Value::Kind::Int:
        case Value::Kind::Double:
        case Value::Kind::Money:
            d = v.toDouble();
            break;
        case Value::Kind::Text: {
            const auto m = Money::parse(v.toText().trimmed());
            bool ok = false;
            d = v.toText().trimmed().replace(u',', u'.').toDouble(&ok);
            if (!ok && !m) conversionError(c);
            if (!ok) d = m->toDouble();
            break;
        }
        default:
            conversionError(c);
    }
    if (!std::isfinite(d) || (c.type.type == FieldType::Single && std::fabs(d) > 3.402823466e38))
        throwDbError(DbMessage::NumericOverflow, {c.name});
    return d;
}

bool boolFor(const Value& v, const ColumnInfo& c) {
    switch (v.kind()) {
        case Value::Kind::Bool:
        case Value::Kind::Int:
        case Value::Kind::Double:
        case Value::Kind::Money:
            return v.toBool();
        case Value::Kind::Text: {
            const QString t = v.toText().trimmed();
            for (const char* yes : {"true", "tosi", "yes", "kyllä", "on"})
                if (t.compare(QString::fromUtf8(yes), Qt::CaseInsensitive) == 0) return true;
            for (const char* no : {"false", "epätosi", "no", "ei", "off"})
                if (t.compare(QString::fromUtf8(no), Qt::CaseInsensitive) == 0) return false;
            const auto m = Money::parse(t);
            if (!m) conversionError(c);
            return !m->isZero();
        }
        default:
            conversionError(c);
    }
}

}  // namespace

Value cellToValue(const Cell& c, const char* arena, const ColumnInfo& col) {
    if (c.kind == cellkind::Null) return {};
    if (c.kind == cellkind::Money) {  // an exact amount of the server engine
        const Money m = Money::fromRaw(c.a);
        switch (col.type.type) {
            case FieldType::Boolean:
                return Value(c.a != 0);
            case FieldType::Single:
            case FieldType::Double:
                return Value(m.toDouble());
            case FieldType::Text:
            case FieldType::Memo:
                return Value(Value(m).toText());
            default:
                return Value(m);
        }
    }
    if (!col.typed) {
        switch (c.kind) {
            case cellkind::Integer:
                return Value(c.a);
            case cellkind::Float:
                return Value(cellDouble(c));
            case cellkind::Text:
                return Value(cellText(c, arena));
            default:
                return Value(QByteArray(arena + c.a, qsizetype(c.len)));
        }
    }
    switch (col.type.type) {
        case FieldType::Boolean:
            if (c.kind == cellkind::Integer) return Value(c.a != 0);
            if (c.kind == cellkind::Float) return Value(cellDouble(c) != 0.0);
            return Value(Value(cellText(c, arena)).toBool());
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long:
            if (c.kind == cellkind::Integer) return Value(c.a);
            if (c.kind == cellkind::Float) return Value(cellDouble(c));
            break;
        case FieldType::Currency:
            if (c.kind == cellkind::Float) return Value(Money::fromReal(cellDouble(c)));
            if (c.kind == cellkind::Integer) return Value(Money::fromUnits(c.a));
            if (c.kind == cellkind::Text) {
                if (const auto m = Money::parse(cellText(c, arena))) return Value(*m);
            }
            break;
        case FieldType::Single:
        case FieldType::Double:
            if (c.kind == cellkind::Float) return Value(cellDouble(c));
            if (c.kind == cellkind::Integer) return Value(double(c.a));
            break;
        case FieldType::Date:
            if (c.kind == cellkind::Text) {
                if (const auto d = parseStoredDate(arena + c.a, int(c.len))) return Value(*d);
            } else if (c.kind == cellkind::Float || c.kind == cellkind::Integer) {
                const double serial = c.kind == cellkind::Float ? cellDouble(c) : double(c.a);
                if (const auto d = fromSerial(serial)) return Value(*d);
            }
            break;
        case FieldType::Text:
        case FieldType::Memo:
            if (c.kind == cellkind::Integer) return Value(QString::number(c.a));
            if (c.kind == cellkind::Float) return Value(Value(cellDouble(c)).toText());
            break;
        case FieldType::Binary:
        case FieldType::LongBinary:
            return Value(QByteArray(arena + c.a, qsizetype(c.len)));
    }
    // A value the column's type does not describe is given as it is stored.
    switch (c.kind) {
        case cellkind::Integer:
            return Value(c.a);
        case cellkind::Float:
            return Value(cellDouble(c));
        case cellkind::Text:
            return Value(cellText(c, arena));
        default:
            return Value(QByteArray(arena + c.a, qsizetype(c.len)));
    }
}

Money cellToMoneyAsValue(const Cell& c, const char* arena, const ColumnInfo& col) {
    return cellToValue(c, arena, col).toMoney();
}

QString cellToTextAsValue(const Cell& c, const char* arena, const ColumnInfo& col) {
    return cellToValue(c, arena, col).toText();
}

Value valueForField(const Value& v, const ColumnInfo& c) {
    if (v.isNull()) return v;
    switch (c.type.type) {
        case FieldType::Boolean:
            return Value(boolFor(v, c));
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long:
            return Value(integerInRange(v, c));
        case FieldType::Currency:
            return Value(moneyFor(v, c));
        case FieldType::Single:
        case FieldType::Double:
            return Value(doubleFor(v, c));
        case FieldType::Date:
            switch (v.kind()) {
                case Value::Kind::Date:
                    return v;
                case Value::Kind::Text:
                    if (const auto d = parseDateText(v.toText())) return Value(*d);
                    conversionError(c);
                case Value::Kind::Int:
                case Value::Kind::Double:
                    if (const auto d = fromSerial(v.toDouble())) return Value(*d);
                    conversionError(c);
                default:
                    conversionError(c);
            }
        case FieldType::Text:
        case FieldType::Memo: {
            if (v.kind() == Value::Kind::Binary) conversionError(c);
            QString s = v.toText();
            if (c.type.type == FieldType::Text && c.type.size > 0 && s.size() > c.type.size)
                throwDbError(DbMessage::FieldTooSmall, {c.name});
            return Value(s);
        }
        case FieldType::Binary:
        case FieldType::LongBinary:
            return Value(v.toBinary());
    }
    return v;
}

QByteArray isoDateText(const QDateTime& dt) {
    char buf[kIsoDateTextMax];
    return QByteArray(buf, isoDateText(dt, buf));
}

int isoDateText(const QDateTime& dt, char (&out)[kIsoDateTextMax]) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    // Every value written and every criterion bound goes through here: the
    // digits are put down by hand, as "%04d-%02d-%02d[ %02d:%02d:%02d]"
    // would write them, for the years 0 to 9999 that dates hold.
    const int hour = t.hour(), minute = t.minute(), second = t.second();
    if (year < 0 || year > 9999 || hour < 0 || minute < 0 || second < 0) {
        const int n = hour == 0 && minute == 0 && second == 0
                          ? std::snprintf(out, sizeof out, "%04d-%02d-%02d", year, month, day)
                          : std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", year,
                                          month, day, hour, minute, second);
        return std::min(n, kIsoDateTextMax - 1);
    }
    char* buf = out;
    auto two = [&buf](int at, int v) {
        buf[at] = char('0' + v / 10);
        buf[at + 1] = char('0' + v % 10);
    };
    two(0, year / 100);
    two(2, year % 100);
    buf[4] = '-';
    two(5, month);
    buf[7] = '-';
    two(8, day);
    if (hour == 0 && minute == 0 && second == 0) return 10;
    buf[10] = ' ';
    two(11, hour);
    buf[13] = ':';
    two(14, minute);
    buf[16] = ':';
    two(17, second);
    return 19;
}

}  // namespace kx::platform::db::detail
