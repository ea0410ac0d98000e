/*
 * Cuts SQL text into tokens and answers questions about a statement from them, without building a
 * syntax tree. scanSql does the cutting, and firstKeyword, analyseSelect and replaceName all start
 * from its result. Tokens carry offsets into the original text, so pieces can be sliced out or
 * replaced with their spelling and spacing kept. Malformed text raises no error here: an unclosed
 * quote or comment simply runs to the end.
 */
#include "platform/db/sql_scan_p.h"

#include "platform/db/sqlite_connection_p.h"

#include <QSet>

namespace kx::platform::db::detail {

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c.unicode() >= 0x80; }
// "$" may continue a word but not start one; at the start it marks a parameter.
bool isWordChar(QChar c) { return isWordStart(c) || c.isDigit() || c == u'$'; }

// Scans a quoted run from pos (at the opening quote) and returns the position
// after the closing one; a doubled closing quote stands for itself.
qsizetype scanQuoted(const QString& s, qsizetype pos, QChar close, QString* content) {
    qsizetype i = pos + 1;
    while (i < s.size()) {
        if (s[i] == close) {
            // Only "]" has no doubled form: 'it''s' gives the content it's, but the first "]" ends
            // a bracketed name.
            if (close != u']' && i + 1 < s.size() && s[i + 1] == close) {
                if (content) *content += close;
                i += 2;
                continue;
            }
            return i + 1;
        }
        if (content) *content += s[i];
        ++i;
    }
    return s.size();
}

// Only unquoted words match, so a column written [From] or "Order" is never taken for a keyword.
// The argument upper is compared without regard to case.
bool isWord(const SqlToken& t, const char* upper) {
    return t.kind == SqlToken::Word &&
           t.text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
}

bool isPunct(const SqlToken& t, char c) {
    return t.kind == SqlToken::Punct && t.text == QLatin1Char(c);
}

// Judges by the name alone. The caller also looks for a "(" after it, so a plain column called
// count does not rule a SELECT out.
bool isAggregate(const QString& word) {
    static const QSet<QString> names{
        QStringLiteral("COUNT"),        QStringLiteral("SUM"),        QStringLiteral("TOTAL"),
        QStringLiteral("AVG"),          QStringLiteral("MIN"),        QStringLiteral("MAX"),
        QStringLiteral("GROUP_CONCAT"), QStringLiteral("STRING_AGG"), QStringLiteral("FIRST"),
        QStringLiteral("LAST"),         QStringLiteral("STDEV"),      QStringLiteral("STDEVP"),
        QStringLiteral("VAR"),          QStringLiteral("VARP"),       QStringLiteral("JET_SUM"),
        QStringLiteral("JET_TOTAL"),    QStringLiteral("JET_FIRST"),  QStringLiteral("JET_LAST"),
        QStringLiteral("JET_STDEV"),    QStringLiteral("JET_STDEVP"), QStringLiteral("JET_VAR"),
        QStringLiteral("JET_VARP"),     QStringLiteral("JET_AVG"),    QStringLiteral("JET_COUNT")};
    return names.contains(word.toUpper());
}

bool endsFromClause(const SqlToken& t) {
    static const char* const words[] = {"WHERE",  "GROUP", "HAVING", "ORDER",    "LIMIT",
                                        "WINDOW", "UNION", "EXCEPT", "INTERSECT"};
    for (const char* w : words)
        if (isWord(t, w)) return true;
    return isPunct(t, ';');
}

// The index after the parenthesis that closes the one at open.
size_t skipParens(const std::vector<SqlToken>& t, size_t open) {
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (isPunct(t[i], '(')) ++depth;
        if (isPunct(t[i], ')') && --depth == 0) return i + 1;
    }
    // With no closing parenthesis the result is the token count, which ends the caller's loop.
    return t.size();
}

}  // namespace

std::vector<SqlToken> scanSql(const QString& s) {
    std::vector<SqlToken> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'') {
            const qsizetype end = scanQuoted(s, i, u'\'', nullptr);
            out.push_back({SqlToken::String, i, end - i, s.mid(i, end - i)});
            i = end;
        } else if (c == u'"' || c == u'[' || c == u'`') {
            QString name;
            const qsizetype end = scanQuoted(s, i, c == u'[' ? u']' : c, &name);
            // The text loses its quotes, but start and length still cover them, so replaceName
            // swaps the whole quoted name.
            out.push_back({SqlToken::QuotedName, i, end - i, name});
            i = end;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            // A sign belongs to the number only straight after e or E: "1e-5" is one token, "1-5"
            // is three. The first character is a digit or a point, so s[j - 1] is always inside
            // the token.
            qsizetype j = i;
            while (j < n &&
                   (s[j].isLetterOrNumber() || s[j] == u'.' ||
                    ((s[j] == u'+' || s[j] == u'-') && (s[j - 1] == u'e' || s[j - 1] == u'E'))))
                ++j;
            out.push_back({SqlToken::Number, i, j - i, s.mid(i, j - i)});
            i = j;
        } else if (c == u'?' ||
                   ((c == u':' || c == u'@' || c == u'$') && i + 1 < n && isWordChar(s[i + 1]))) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(s[j])) ++j;
            out.push_back({SqlToken::Parameter, i, j - i, s.mid(i, j - i)});
            i = j;
        } else if (isWordStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(s[j])) ++j;
            out.push_back({SqlToken::Word, i, j - i, s.mid(i, j - i)});
            i = j;
        } else {
            out.push_back({SqlToken::Punct, i, 1, QString(c)});
            ++i;
        }
    }
    return out;
}

QString firstKeyword(const QString& sql) {
    for (const SqlToken& t : scanSql(sql)) {
        if (t.kind == SqlToken::Word) return t.text.toUpper();
        // Opening parentheses are passed over, so "(SELECT ..." gives SELECT. Text that begins
        // with anything else but a word gives an empty string.
        if (!isPunct(t, '(')) return {};
    }
    return {};
}

// Walks the tokens once, from the select list through the table and alias to the remaining
// clauses, and returns at the first thing that rules the statement out. The other fields may then
// be partly filled, so singleTable has to be checked before they are relied on; it is set only at
// the very end.
SelectShape analyseSelect(const QString& sql) {
    SelectShape shape;
    const std::vector<SqlToken> t = scanSql(sql);
    if (t.empty() || !isWord(t[0], "SELECT")) return shape;
    size_t i = 1;
    if (i < t.size() && (isWord(t[i], "DISTINCT") || isWord(t[i], "DISTINCTROW"))) return shape;
    if (i < t.size() && isWord(t[i], "ALL")) ++i;
    if (i >= t.size()) return shape;
    shape.listStart = t[i].start;

    // The select list, up to FROM outside any parentheses.
    int depth = 0;
    size_t from = 0;
    for (; i < t.size(); ++i) {
        const SqlToken& k = t[i];
        if (isPunct(k, '(')) {
            if (i + 1 < t.size() && isWord(t[i + 1], "SELECT")) {
                // Steps back one because the loop's ++i then lands on the token after the closing
                // parenthesis.
                i = skipParens(t, i) - 1;  // a subquery's own aggregates are its own
                continue;
            }
            ++depth;
        } else if (isPunct(k, ')')) {
            --depth;
        } else if (k.kind == SqlToken::Parameter) {
            shape.listHasParameters = true;
        } else if (k.kind == SqlToken::Word) {
            if (depth == 0 && isWord(k, "FROM")) {
                from = i;
                break;
            }
            // Checked at any depth, so the SUM in round(sum(x)) is found too. OVER marks a window
            // function whatever its name.
            if ((i + 1 < t.size() && isPunct(t[i + 1], '(') && isAggregate(k.text)) ||
                isWord(k, "OVER"))
                return shape;
        }
    }
    // Token 0 is SELECT, so a from of 0 means that no FROM was found.
    if (from == 0 || from + 1 >= t.size()) return shape;
    shape.fromStart = t[from].start;
    // For "SELECT a, b FROM t" listStart is 7 and fromStart 12, which gives "a, b".
    shape.selectList = sql.mid(shape.listStart, t[from].start - shape.listStart).trimmed();

    // One table, with or without an alias.
    size_t j = from + 1;
    const auto isName = [&](size_t k) {
        return k < t.size() && (t[k].kind == SqlToken::QuotedName || t[k].kind == SqlToken::Word);
    };
    // A subquery in FROM begins with "(", which is not a name, and so ends here.
    if (!isName(j) || isWord(t[j], "SELECT")) return shape;
    shape.table = t[j].text;
    ++j;
    if (j + 1 < t.size() && isPunct(t[j], '.') && isName(j + 1)) {  // schema.table
        // Only the last part is kept as the table's name; fromClause still holds the qualified
        // text.
        shape.table = t[j + 1].text;
        j += 2;
    }
    if (j < t.size() && isWord(t[j], "AS")) ++j;
    if (isName(j) && !endsFromClause(t[j])) {
        // These words would otherwise pass for an alias, since an alias needs no AS: in "t LEFT
        // JOIN u" LEFT stands where one could.
        static const char* const joins[] = {"JOIN",  "INNER",   "LEFT",  "RIGHT",   "FULL",
                                            "CROSS", "NATURAL", "OUTER", "INDEXED", "NOT"};
        for (const char* w : joins)
            if (isWord(t[j], w)) return shape;
        ++j;
    }
    if (j < t.size() && !endsFromClause(t[j])) return shape;  // a join, a comma, a subquery
    const qsizetype fromStart = t[from + 1].start;
    const qsizetype fromEnd = j < t.size() ? t[j].start : sql.size();
    shape.fromClause = sql.mid(fromStart, fromEnd - fromStart).trimmed();

    // Nothing after it may group or combine rows.
    depth = 0;
    for (size_t k = j; k < t.size(); ++k) {
        if (isPunct(t[k], '(')) ++depth;
        if (isPunct(t[k], ')')) --depth;
        // Words inside parentheses belong to a subquery, so a GROUP BY within a WHERE ... IN (...)
        // does no harm. ORDER BY and LIMIT are allowed, as they neither group nor combine rows.
        if (depth != 0) continue;
        static const char* const words[] = {"GROUP",  "HAVING",    "UNION",
                                            "EXCEPT", "INTERSECT", "WINDOW"};
        for (const char* w : words)
            if (isWord(t[k], w)) return shape;
    }
    shape.singleTable = true;
    return shape;
}

QString replaceName(const QString& sql, const QString& from, const QString& to) {
    const std::vector<SqlToken> t = scanSql(sql);
    QString out = sql;
    // Runs from the last token to the first, because a replacement can change the length and would
    // shift the offsets of everything after it. Strings and parameters are left alone, but an
    // alias or qualifier spelled like from is replaced too.
    for (auto it = t.rbegin(); it != t.rend(); ++it) {
        if ((it->kind == SqlToken::Word || it->kind == SqlToken::QuotedName) &&
            it->text.compare(from, Qt::CaseInsensitive) == 0)
            out.replace(it->start, it->length, quoteIdentifier(to));
    }
    return out;
}

}  // namespace kx::platform::db::detail
