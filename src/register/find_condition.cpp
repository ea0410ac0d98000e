#include "register/find_condition.h"

#include "core/date_entry.h"
#include "platform/db/jet_text.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

using platform::Value;

bool isPlainNumber(const QString& text) {
    static const QRegularExpression plain(u"^-?(\\d+(\\.\\d*)?|\\.\\d+)$"_s);
    return plain.match(text).hasMatch();
}

namespace {

std::optional<FindCondition> equality(const QString& column, const QString& text) {
    if (!isPlainNumber(text)) return std::nullopt;
    return FindCondition{column, FindCondition::Op::Equal, Value(text.toDouble())};
}

FindCondition pattern(const QString& column, const QString& text, bool fromStart) {
    return {column, FindCondition::Op::Like,
            Value(fromStart ? text + u'*' : u'*' + text + u'*')};
}

std::optional<FindCondition> day(const QString& column, const QString& text) {
    const QDate date = core::parseDateText(text);
    if (!date.isValid()) return std::nullopt;
    return FindCondition{column, FindCondition::Op::SameDay, Value(date)};
}

}  // namespace

std::optional<FindCondition> findCondition(int columnType, const QString& column,
                                           const QString& text, bool fromStart) {
    switch (columnType) {
        case 3:
        case 4:
        case 7:
        case 20:
            return equality(column, text);
        case 10:
            return pattern(column, text, fromStart);
        case 8:
            return day(column, text);
        default:
            return std::nullopt;
    }
}

std::optional<FindCondition> webFindCondition(const QString& typeCode, const QString& column,
                                              const QString& text, bool fromStart) {
    const QChar first = typeCode.isEmpty() ? QChar() : typeCode.front().toUpper();
    if (first == u'N' || first == u'I' || first == u'J' || first == u'X')
        return equality(column, text);
    if (first == u'P') return day(column, text);
    return pattern(column, text, fromStart);
}

bool meetsCondition(const FindCondition& c, const Value& value) {
    if (value.isNull()) return false;
    switch (c.op) {
        case FindCondition::Op::Equal:
            if (c.value.kind() == Value::Kind::Text)
                return platform::db::jet::compareText(value.toText(), c.value.toText()) == 0;
            if (!value.isNumber()) {
                bool ok = false;
                const double d = value.toText().toDouble(&ok);
                return ok && d == c.value.toDouble();
            }
            return value.toDouble() == c.value.toDouble();
        case FindCondition::Op::Like: {
            const auto p = platform::db::jet::LikePattern::compile(c.value.toText());
            return p && p->matches(value.toText());
        }
        case FindCondition::Op::SameDay:
            return value.toDate().isValid() && value.toDate() == c.value.toDate();
    }
    return false;
}

QString webConditionText(const FindCondition& c) {
    switch (c.op) {
        case FindCondition::Op::Equal:
            if (c.value.kind() == Value::Kind::Text)
                return c.column + u" = '"_s + c.value.toText().replace(u'\'', u"''"_s) + u'\'';
            return c.column + u" = "_s + QString::number(c.value.toDouble(), 'g', 15);
        case FindCondition::Op::Like: {
            QString p = c.value.toText();
            p.replace(u'\\', u"\\\\"_s).replace(u'%', u"\\%"_s).replace(u'_', u"\\_"_s);
            p.replace(u'*', u'%').replace(u'?', u'_').replace(u'\'', u"''"_s);
            return c.column + u" LIKE '"_s + p + u'\'';
        }
        case FindCondition::Op::SameDay:
            return u"DATE("_s + c.column + u") = '"_s + c.value.toDate().toString(u"yyyy-MM-dd"_s) +
                   u'\'';
    }
    return QString();
}

std::optional<FindCondition>& storedFindCondition() {
    static std::optional<FindCondition> stored;
    return stored;
}

}  // namespace kx::reg
