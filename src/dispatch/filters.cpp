#include "dispatch/filters.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

QString quotedText(const QString& value) {
    QString doubled = value;
    doubled.replace(u'\'', u"''"_s);
    return u'\'' + doubled + u'\'';
}

QString textCriterion(const QString& field, const QString& value) {
    return field + u" = "_s + quotedText(value);
}

}  // namespace kx::dispatch
