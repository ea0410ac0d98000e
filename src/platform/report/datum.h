#pragma once

// A value of the formula language. Exact numbers are Money (integers keep
// the mark that they are whole, so that two of them multiply exactly); real
// numbers are double; dates without a time are told apart from date-times,
// because a date-time compares with a date by its calendar day.

#include "platform/db/jet_dates.h"
#include "platform/money.h"
#include "platform/value.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace kx::platform::report {

struct Datum {
    enum class Type { Null, Bool, Exact, Real, Text, Date, DateTime };

    Type type = Type::Null;
    bool boolean = false;
    bool integral = false;  // Exact: a whole number from an integer source
    Money exact;
    double real = 0;
    QString text;
    db::jet::JetDateTime date;  // Date: seconds 0

    static Datum null() { return {}; }
    static Datum fromBool(bool b) {
        Datum d;
        d.type = Type::Bool;
        d.boolean = b;
        return d;
    }
    static Datum fromExact(Money m, bool integral = false) {
        Datum d;
        d.type = Type::Exact;
        d.exact = m;
        d.integral = integral;
        return d;
    }
    static Datum fromInt(std::int64_t n) { return fromExact(Money::fromUnits(n), true); }
    static Datum fromReal(double r) {
        Datum d;
        d.type = Type::Real;
        d.real = r;
        return d;
    }
    static Datum fromText(QString s) {
        Datum d;
        d.type = Type::Text;
        d.text = std::move(s);
        return d;
    }
    static Datum fromDate(const QDate& day) {
        Datum d;
        d.type = Type::Date;
        d.date = {day, 0};
        return d;
    }
    static Datum fromDateTime(const db::jet::JetDateTime& t) {
        Datum d;
        d.type = Type::DateTime;
        d.date = t;
        return d;
    }

    bool isNull() const { return type == Type::Null; }
    bool isNumber() const { return type == Type::Exact || type == Type::Real; }
    bool isDate() const { return type == Type::Date || type == Type::DateTime; }
    bool isTrue() const { return type == Type::Bool && boolean; }
    double toDouble() const { return type == Type::Exact ? exact.toDouble() : real; }

    // The typed value of a band-row cell.
    Value toValue() const;
};

// "Text", "number", ... for messages.
QString typeName(Datum::Type type);

// A value written as ToText and "&" write it; format as §3.3 reads it
// (empty: the general form), with the locale's separators.
QString formatDatum(const Datum& d, const QString& format, const QLocale& locale);

}  // namespace kx::platform::report
