#include "platform/value.h"

#include "platform/error.h"

#include <cmath>
#include <limits>

namespace kx::platform {

namespace {
QDateTime parseIsoDateTime(const QString& s) {
    QString t = s.trimmed();
    if (t.size() == 10) {
        QDate d = QDate::fromString(t, Qt::ISODate);
        return d.isValid() ? QDateTime(d, QTime(0, 0), Qt::UTC) : QDateTime();
    }
    if (t.size() >= 19) {
        QDateTime dt = QDateTime::fromString(t.left(19).replace(u'T', u' '), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dt.isValid() ? QDateTime(dt.date(), dt.time(), Qt::UTC) : QDateTime();
    }
    return {};
}
}  // namespace

bool Value::isNumber() const {
    switch (kind()) {
        case Kind::Bool:
        case Kind::Int:
        case Kind::Double:
        case Kind::Money:
            return true;
        default:
            return false;
    }
}

bool Value::toBool() const {
    switch (kind()) {
        case Kind::Bool: return std::get<bool>(v_);
        case Kind::Int: return std::get<std::int64_t>(v_) != 0;
        case Kind::Double: return std::get<double>(v_) != 0.0;
        case Kind::Money: return !std::get<Money>(v_).isZero();
        case Kind::Text: {
            const QString& s = std::get<QString>(v_);
            if (s.compare(u"true", Qt::CaseInsensitive) == 0 || s.compare(u"tosi", Qt::CaseInsensitive) == 0) return true;
            auto m = Money::parse(s);
            return m && !m->isZero();
        }
        default: return false;
    }
}

std::int64_t Value::toInt() const {
    switch (kind()) {
        case Kind::Bool: return std::get<bool>(v_) ? -1 : 0;  // True is -1
        case Kind::Int: return std::get<std::int64_t>(v_);
        case Kind::Double: {
            const std::optional<std::int64_t> whole = roundedWholeNumber(std::get<double>(v_));
            if (!whole) throwOverflow();
            return *whole;
        }
        case Kind::Money: return std::get<Money>(v_).rounded(0, Rounding::HalfEven).raw() / Money::kScale;
        case Kind::Text: {
            auto m = Money::parse(std::get<QString>(v_));
            return m ? m->rounded(0, Rounding::HalfEven).raw() / Money::kScale : 0;
        }
        default: return 0;
    }
}

double Value::toDouble() const {
    switch (kind()) {
        case Kind::Bool: return std::get<bool>(v_) ? -1.0 : 0.0;
        case Kind::Int: return static_cast<double>(std::get<std::int64_t>(v_));
        case Kind::Double: return std::get<double>(v_);
        case Kind::Money: return std::get<Money>(v_).toDouble();
        case Kind::Text: {
            bool ok = false;
            double d = std::get<QString>(v_).trimmed().replace(u',', u'.').toDouble(&ok);
            return ok ? d : 0.0;
        }
        default: return 0.0;
    }
}

Money Value::toMoney() const {
    switch (kind()) {
        case Kind::Bool: return Money::fromUnits(std::get<bool>(v_) ? -1 : 0);
        case Kind::Int: return Money::fromUnits(std::get<std::int64_t>(v_));
        case Kind::Double: return Money::fromReal(std::get<double>(v_));
        case Kind::Money: return std::get<Money>(v_);
        case Kind::Text: return Money::parse(std::get<QString>(v_)).value_or(Money());
        default: return Money();
    }
}

QString Value::toText() const {
    switch (kind()) {
        case Kind::Null: return {};
        case Kind::Bool: return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
        case Kind::Int: return QString::number(std::get<std::int64_t>(v_));
        case Kind::Double: return QString::number(std::get<double>(v_), 'g', 15);
        case Kind::Money: {
            // Shortest exact form: 12.5, 3, -0.0001
            QString s = std::get<Money>(v_).toText(4);
            while (s.endsWith(u'0')) s.chop(1);
            if (s.endsWith(u'.')) s.chop(1);
            return s;
        }
        case Kind::Text: return std::get<QString>(v_);
        case Kind::Date: {
            const QDateTime& d = std::get<QDateTime>(v_);
            if (d.time() == QTime(0, 0)) return d.date().toString(Qt::ISODate);
            return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        case Kind::Binary: return QString::fromUtf8(std::get<QByteArray>(v_));
    }
    return {};
}

QDateTime Value::toDateTime() const {
    switch (kind()) {
        case Kind::Date: return std::get<QDateTime>(v_);
        case Kind::Text: return parseIsoDateTime(std::get<QString>(v_));
        default: return {};
    }
}

QByteArray Value::toBinary() const {
    if (kind() == Kind::Binary) return std::get<QByteArray>(v_);
    return toText().toUtf8();
}

std::optional<std::int64_t> roundedWholeNumber(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double whole = std::nearbyint(value);  // half to even in the default rounding mode
    // 2^63 is exact as a double; every double below it converts.
    if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0) return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

std::optional<int> narrowedToInt(std::int64_t value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace kx::platform
