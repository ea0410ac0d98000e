#pragma once

#include "platform/money.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

namespace kx::platform {

// A field value as the program's routines see it: Null, or one of the kinds
// a column can hold. Reading a value as another kind converts the way the
// original run-time did for the cases the program relies on; Null converts
// to the kind's zero, and callers that must tell Null apart ask isNull()
// (or go through KentanArvo).
class Value {
public:
    enum class Kind { Null, Bool, Int, Double, Money, Text, Date, Binary };

    Value() = default;  // Null
    Value(bool v) : v_(v) {}
    Value(int v) : v_(std::int64_t(v)) {}
    Value(std::int64_t v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(Money v) : v_(v) {}
    Value(const QString& v) : v_(v) {}
    Value(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
    // Dates carry no time zone, as stored dates never did: the wall-clock
    // date and time are kept as they are (a local-time value would shift in
    // a daylight-saving gap and costs a zone look-up per value).
    Value(const QDateTime& v) : v_(QDateTime(v.date(), v.time(), Qt::UTC)) {}
    Value(const QDate& v) : v_(QDateTime(v, QTime(0, 0), Qt::UTC)) {}
    Value(const QByteArray& v) : v_(v) {}

    static Value null() { return Value(); }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNumber() const;  // Bool, Int, Double or Money

    bool toBool() const;            // any non-zero number, "True"/"-1" texts
    // Numbers rounded half even as the run-time's CLng; a Double that is NaN,
    // infinite or beyond the 64-bit range throws Error 6 (overflow).
    std::int64_t toInt() const;
    double toDouble() const;
    Money toMoney() const;          // exact for Int, Money and numeric texts
    QString toText() const;         // '.' decimal point; dates "YYYY-MM-DD[ HH:MM:SS]"
    QDateTime toDateTime() const;   // invalid when not a date
    QDate toDate() const { return toDateTime().date(); }
    QByteArray toBinary() const;

    // Exact equality of kind and content, for tests and key comparisons.
    bool operator==(const Value& other) const { return v_ == other.v_; }

private:
    std::variant<std::monostate, bool, std::int64_t, double, Money, QString, QDateTime, QByteArray> v_;
};

// The whole number nearest to value, half to even as the run-time rounds;
// nullopt for NaN, infinities and values beyond the 64-bit range, which no
// cast may be given.
std::optional<std::int64_t> roundedWholeNumber(double value);

// value as an int; nullopt outside int's range.
std::optional<int> narrowedToInt(std::int64_t value);

}  // namespace kx::platform
