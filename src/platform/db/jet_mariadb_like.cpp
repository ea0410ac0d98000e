// Jet's Like for MariaDB. A written pattern is turned into the server's own
// form when the statement is translated: LIKE with % and _ when it uses only
// * and ?, a regular expression when it needs # or a [list]. Both compare
// under the text collation, so case is ignored as in Jet.

#include "platform/db/jet_mariadb_dialect.h"

#include "platform/db/jet_diagnostics.h"
#include "platform/db/jet_text.h"

#include <string>

namespace kx::platform::db::jet {

namespace {

using Element = LikeElement;

// The file databases' reading of the pattern, with [*], [?], [#] and the
// like, the way to write a wildcard character itself, made literals.
std::optional<std::vector<Element>> parsePattern(const QString& pattern) {
    auto out = parseLikePattern(pattern);
    if (!out) return std::nullopt;
    for (Element& e : *out) {
        if (e.kind != Element::Set) continue;
        if (!e.negated && e.ranges.size() == 1 && e.ranges[0].low == e.ranges[0].high) {
            e.kind = Element::Literal;
            e.literal = e.ranges[0].low;
            e.ranges.clear();
        } else if (e.negated && e.ranges.empty()) {
            e.kind = Element::AnyChar;
        }
    }
    return out;
}

QString fromCodePoint(char32_t c) { return QString::fromStdU32String(std::u32string(1, c)); }

// A character that stands for itself in a regular expression, outside and
// inside a [class].
QString regexLiteral(char32_t c) {
    switch (c) {
        case U'.':
        case U'$':
        case U'|':
        case U'(':
        case U')':
        case U'?':
        case U'*':
        case U'+':
        case U'{':
        case U'}':
            return u'[' + fromCodePoint(c) + u']';
        case U'^':
        case U'[':
        case U']':
        case U'\\':
            return u'\\' + fromCodePoint(c);
        default:
            return fromCodePoint(c);
    }
}

QString classMember(char32_t c) {
    switch (c) {
        case U'\\':
        case U']':
        case U'[':
        case U'^':
        case U'-':
            return u'\\' + fromCodePoint(c);
        default:
            return fromCodePoint(c);
    }
}

// A range of a [list] by the letters' own order, where å, ä and ö follow z,
// as the file databases compare them; other ranges go by character code.
QString classRange(char32_t low, char32_t high) {
    static const std::u32string finnish = U"abcdefghijklmnopqrstuvwxyzåäö";
    auto place = [](char32_t c) {
        const QString folded = fromCodePoint(c).toLower();
        const std::u32string f = folded.toStdU32String();
        return f.size() == 1 ? finnish.find(f[0]) : std::u32string::npos;
    };
    const size_t lo = place(low), hi = place(high);
    if (lo == std::u32string::npos || hi == std::u32string::npos || lo > hi || hi < 26)
        return classMember(low) + u'-' + classMember(high);
    QString out;
    if (lo < 26) {
        out += fromCodePoint(finnish[lo]);
        if (lo < 25) out += u'-' + fromCodePoint(finnish[25]);
    }
    for (size_t i = std::max<size_t>(lo, 26); i <= hi; ++i) out += fromCodePoint(finnish[i]);
    return out;
}

const QString kEscape = QStringLiteral(" ESCAPE '!'");

}  // namespace

Expr MariadbDialect::likeText(const Expr& value, const QString& pattern, bool negated) const {
    auto elements = parsePattern(pattern);
    if (!elements)
        fail(jeterr::SyntaxInExpression,
             QStringLiteral("virheellinen Like-hakuehto '%1'").arg(pattern),
             QStringLiteral("invalid Like pattern '%1'").arg(pattern));
    bool regexp = false;
    for (const Element& e : *elements)
        regexp = regexp || e.kind == Element::Digit || e.kind == Element::Set;
    const QString left = wrap(value, BitOrPrec);
    if (!regexp) {
        QString out;
        bool escaped = false;
        for (const Element& e : *elements) {
            if (e.kind == Element::AnyRun) {
                out += u'%';
            } else if (e.kind == Element::AnyChar) {
                out += u'_';
            } else if (e.literal == U'%' || e.literal == U'_' || e.literal == U'!') {
                out += u'!' + fromCodePoint(e.literal);
                escaped = true;
            } else {
                // LIKE's own escape is the backslash unless ESCAPE names
                // another; a backslash of the pattern must match itself.
                escaped = escaped || e.literal == U'\\';
                out += fromCodePoint(e.literal);
            }
        }
        return make(left + (negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) +
                        collated(text(out)).sql + (escaped ? kEscape : QString()),
                    ComparisonPrec);
    }
    // (?s) lets a run cross line breaks as Jet's * does, and (?!.) is the
    // very end of the text, where $ would also stop before a last newline.
    QString re = QStringLiteral("(?s)^");
    for (const Element& e : *elements) {
        switch (e.kind) {
            case Element::AnyRun:
                re += QStringLiteral(".*");
                break;
            case Element::AnyChar:
                re += u'.';
                break;
            case Element::Digit:
                re += QStringLiteral("[0-9]");
                break;
            case Element::Literal:
                re += regexLiteral(e.literal);
                break;
            case Element::Set: {
                if (e.ranges.empty()) {
                    re += QStringLiteral("(?!)");  // an empty list matches nothing
                    break;
                }
                re += e.negated ? QStringLiteral("[^") : QStringLiteral("[");
                for (const Element::Range& r : e.ranges)
                    re += r.high == r.low ? classMember(r.low) : classRange(r.low, r.high);
                re += u']';
                break;
            }
        }
    }
    re += QStringLiteral("(?!.)");
    return make(left + (negated ? QStringLiteral(" NOT REGEXP ") : QStringLiteral(" REGEXP ")) +
                    collated(text(re)).sql,
                ComparisonPrec);
}

Expr MariadbDialect::likeRuntime(const Expr& value, const Expr& pattern, bool negated) const {
    // The server turns Jet's wildcards into its own after escaping its own.
    QString p = pattern.sql;
    for (const char* pair : {"!!!", "%!%", "_!_"})
        p = QStringLiteral("REPLACE(%1, '%2', '%3')")
                .arg(p, QString(QLatin1Char(pair[0])), QLatin1String(pair + 1));
    p = QStringLiteral("REPLACE(REPLACE(%1, '*', '%'), '?', '_')").arg(p);
    return make(wrap(value, BitOrPrec) +
                    (negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) + p +
                    kEscape,
                ComparisonPrec);
}

}  // namespace kx::platform::db::jet
