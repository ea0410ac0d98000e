#include "platform/report/datum.h"

#include "platform/db/jet_format.h"
#include "platform/report/report_errors.h"

namespace kx::platform::report {

namespace jet = db::jet;

Value Datum::toValue() const {
    switch (type) {
        case Type::Null:
            return Value();
        case Type::Bool:
            return Value(boolean);
        case Type::Exact:
            if (integral) return Value(std::int64_t(exact.raw() / Money::kScale));
            return Value(exact);
        case Type::Real:
            return Value(real);
        case Type::Text:
            return Value(text);
        case Type::Date:
            return Value(date.date);
        case Type::DateTime:
            // Made in UTC, as Value keeps it: a local time would cost a zone
            // look-up for the same wall-clock value.
            return Value(QDateTime(date.date, QTime(0, 0).addSecs(date.seconds), Qt::UTC));
    }
    return Value();
}

QString typeName(Datum::Type type) {
    switch (type) {
        case Datum::Type::Null:
            return QStringLiteral("Null");
        case Datum::Type::Bool:
            return say("totuusarvo", "Boolean");
        case Datum::Type::Exact:
        case Datum::Type::Real:
            return say("luku", "number");
        case Datum::Type::Text:
            return say("teksti", "text");
        case Datum::Type::Date:
        case Datum::Type::DateTime:
            return say("päiväys", "date");
    }
    return {};
}

QString formatDatum(const Datum& d, const QString& format, const QLocale& locale) {
    switch (d.type) {
        case Datum::Type::Null:
            return {};
        case Datum::Type::Bool:
            if (!format.isEmpty()) return jet::formatNumber(d.boolean ? -1 : 0, format, locale);
            return d.boolean ? QStringLiteral("True") : QStringLiteral("False");
        case Datum::Type::Exact:
            if (format.isEmpty()) {
                if (d.integral) return QString::number(d.exact.raw() / Money::kScale);
                // As many decimals as the amount has, at least two.
                int decimals = 4;
                while (decimals > 2 && d.exact.rounded(decimals - 1) == d.exact) --decimals;
                return d.exact.format(locale, decimals);
            }
            return jet::formatAmount(d.exact, format, locale);
        case Datum::Type::Real:
            return jet::formatNumber(d.real, format, locale);
        case Datum::Type::Text:
            return format.isEmpty() ? d.text : jet::formatText(d.text, format);
        case Datum::Type::Date:
        case Datum::Type::DateTime:
            return jet::formatDate(d.date, format, locale);
    }
    return {};
}

}  // namespace kx::platform::report
