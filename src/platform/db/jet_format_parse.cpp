// Reading Jet's format texts, once for both engines: the file databases
// format when the statement runs (jet_format.cpp), the server's statements
// are written from the same reading (jet_mariadb_format.cpp).

#include "platform/db/jet_format.h"

namespace kx::platform::db::jet {

// The sections of a format split at ";" outside quotes.
QStringList formatSections(const QString& format) {
    QStringList out;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        QChar c = format[i];
        if (c == u'"') quoted = !quoted;
        if (c == u'\\' && i + 1 < format.size()) {
            current += c;
            current += format[++i];
            continue;
        }
        if (c == u';' && !quoted) {
            out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    out << current;
    return out;
}

NumberSection parseNumberSection(const QString& section) {
    NumberSection n;
    for (qsizetype i = 0; i < section.size(); ++i) {
        QChar c = section[i];
        if (c == u'0') {
            n.tokens.push_back({NumberFormatToken::Zero, {}});
        } else if (c == u'#') {
            n.tokens.push_back({NumberFormatToken::Hash, {}});
        } else if (c == u'.') {
            n.tokens.push_back({NumberFormatToken::Point, {}});
        } else if (c == u',') {
            n.grouping = true;
        } else if (c == u'%') {
            n.percent = true;
            n.tokens.push_back({NumberFormatToken::Literal, QStringLiteral("%")});
        } else if (c == u'\\' && i + 1 < section.size()) {
            n.tokens.push_back({NumberFormatToken::Literal, QString(section[++i])});
        } else if (c == u'"') {
            qsizetype close = section.indexOf(u'"', i + 1);
            if (close < 0) close = section.size();
            n.tokens.push_back({NumberFormatToken::Literal, section.mid(i + 1, close - i - 1)});
            i = close;
        } else {
            n.tokens.push_back({NumberFormatToken::Literal, QString(c)});
        }
    }
    std::vector<NumberFormatToken>& tokens = n.tokens;
    size_t& pointAt = n.pointAt;
    pointAt = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == NumberFormatToken::Point) {
            pointAt = i;
            break;
        }
    int &decimals = n.decimals, &minDecimals = n.minDecimals, &minWhole = n.minWhole;
    size_t &firstPlaceholder = n.firstPlaceholder, &lastPlaceholder = n.lastPlaceholder;
    firstPlaceholder = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i) {
        bool placeholder =
            tokens[i].kind == NumberFormatToken::Zero || tokens[i].kind == NumberFormatToken::Hash;
        if (!placeholder) continue;
        firstPlaceholder = std::min(firstPlaceholder, i);
        lastPlaceholder = std::max(lastPlaceholder, i);
        if (i > pointAt) {
            ++decimals;
            if (tokens[i].kind == NumberFormatToken::Zero) minDecimals = decimals;
        } else if (tokens[i].kind == NumberFormatToken::Zero) {
            ++minWhole;
        }
    }
    if (firstPlaceholder == tokens.size()) {  // no placeholders: literals only
        for (const NumberFormatToken& t : tokens) n.prefix += t.text;
        return n;
    }
    for (size_t i = 0; i < firstPlaceholder && i < pointAt; ++i) n.prefix += tokens[i].text;
    for (size_t i = std::max(lastPlaceholder + 1, pointAt == tokens.size() ? 0 : pointAt + 1);
         i < tokens.size(); ++i)
        if (i > lastPlaceholder) n.suffix += tokens[i].text;
    return n;
}

std::vector<DateFormatToken> dateFormatTokens(const QString& format) {
    std::vector<DateFormatToken> out;
    const QString lower = format.toLower();
    for (qsizetype i = 0; i < format.size();) {
        QChar c = lower[i];
        if (c == u'"') {
            qsizetype close = format.indexOf(u'"', i + 1);
            if (close < 0) close = format.size();
            out.push_back({format.mid(i + 1, close - i - 1), true});
            i = close + 1;
        } else if (c == u'\\' && i + 1 < format.size()) {
            out.push_back({format.mid(i + 1, 1), true});
            i += 2;
        } else if (lower.mid(i, 5) == u"am/pm" || lower.mid(i, 3) == u"a/p" ||
                   lower.mid(i, 4) == u"ampm") {
            qsizetype len = lower.mid(i, 5) == u"am/pm" ? 5 : lower.mid(i, 4) == u"ampm" ? 4 : 3;
            out.push_back({lower.mid(i, len), false});
            i += len;
        } else if (QStringView(u"dwmqyhnst").contains(c)) {
            qsizetype j = i;
            while (j < format.size() && lower[j] == c) ++j;
            out.push_back({lower.mid(i, j - i), false});
            i = j;
        } else if (c == u'/' || c == u':') {
            out.push_back({QString(c), false});
            ++i;
        } else {
            out.push_back({format.mid(i, 1), true});
            ++i;
        }
    }
    // m right after an hour, or right before seconds, means minutes.
    for (size_t k = 0; k < out.size(); ++k) {
        if (out[k].literal || !out[k].text.startsWith(u'm') || out[k].text.size() > 2) continue;
        auto neighbour = [&](int step, QChar letter) {
            for (int j = int(k) + step; j >= 0 && j < int(out.size()); j += step) {
                const DateFormatToken& t = out[size_t(j)];
                if (t.literal || t.text == u":" || t.text == u"/") continue;
                return t.text.startsWith(letter);
            }
            return false;
        };
        if (neighbour(-1, u'h') || neighbour(1, u's'))
            out[k].text = out[k].text.size() == 1 ? QStringLiteral("n") : QStringLiteral("nn");
    }
    return out;
}

}  // namespace kx::platform::db::jet
