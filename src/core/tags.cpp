#include "core/tags.h"

#include <climits>

namespace kx::core {

namespace {

// Positions are counted from 1 as the callers keep them; QString counts from 0.
qsizetype findFrom(const QString& text, const QString& what, qsizetype fromOneBased,
                   Qt::CaseSensitivity cs) {
    if (fromOneBased < 1) fromOneBased = 1;
    if (fromOneBased > text.size() + 1) return 0;
    const qsizetype i = text.indexOf(what, fromOneBased - 1, cs);
    return i < 0 ? 0 : i + 1;
}

int toPosition(qsizetype p) { return p > INT_MAX ? INT_MAX : static_cast<int>(p); }

void removeTags(QString& element, const QString& openTag, const QString& closeTag) {
    if (!openTag.isEmpty()) element.remove(openTag, Qt::CaseSensitive);
    if (!closeTag.isEmpty()) element.remove(closeTag, Qt::CaseSensitive);
}

}  // namespace

QString HaeTagienValista(int& start, const QString& text, const QString& openTag,
                         const QString& closeTag, bool removeTagsFromResult) {
    const qsizetype from = start == 0 ? 1 : start;
    const qsizetype open = findFrom(text, openTag, from, Qt::CaseInsensitive);
    if (open == 0) {
        start = 0;
        return {};
    }
    const qsizetype close = findFrom(text, closeTag, open + 1, Qt::CaseInsensitive);
    if (close == 0) {
        start = 0;
        return {};
    }
    start = toPosition(close);
    QString element = text.mid(open - 1, close + closeTag.size() - open);
    if (removeTagsFromResult) removeTags(element, openTag, closeTag);
    return element;
}

QString HaeTaginSisalto(int& start, const QString& text, const QString& openTag,
                        const QString& closeTag) {
    return HaeTagienValista(start, text, openTag, closeTag, true);
}

QString HaeTaginArvo(int& start, const QString& text, const QString& openTag,
                     const QString& closeTag) {
    const qsizetype from = start == 0 ? 1 : start;
    const qsizetype open = findFrom(text, openTag, from, Qt::CaseInsensitive);
    if (open == 0) {
        start = 0;
        return {};
    }
    const qsizetype close = findFrom(text, closeTag, open, Qt::CaseInsensitive);
    QString value;
    if (close == 0) {
        // An answer cut short still gives what it holds.
        value = text.mid(open - 1);
        start = toPosition(text.size());
    } else {
        value = text.mid(open - 1, close + closeTag.size() - open);
        start = toPosition(close);
    }
    removeTags(value, openTag, closeTag);
    value.remove(u'"');
    return value;
}

QString HaeXmlArvo(int& start, const QString& text, const QString& openTag,
                   const QString& closeTag) {
    const QString element = HaeTagienValista(start, text, openTag, closeTag);
    const qsizetype gt = element.indexOf(u'>');
    if (gt < 0 || closeTag.isEmpty()) return element;
    const qsizetype end = element.indexOf(closeTag[0], gt + 1, Qt::CaseInsensitive);
    if (end < 0) return element;
    return element.mid(gt + 1, end - gt - 1);
}

QString HaeXmlPolunArvo(const QString& xml, const QStringList& names) {
    if (names.isEmpty()) return {};
    QString current = xml;
    for (const QString& name : names) {
        int position = 1;
        current =
            HaeTagienValista(position, current, u'<' + name, QStringLiteral("</") + name + u'>');
        if (current.isEmpty()) return {};
    }
    current.chop(names.back().size() + 3);
    const qsizetype gt = current.indexOf(u'>');
    return current.mid(gt + 1);
}

}  // namespace kx::core
