// Jet's Format for MariaDB, for a written format: the format is read when
// the statement is translated and becomes an expression of DATE_FORMAT,
// ROUND and text functions. Names of months and days, separators and the
// currency come from the program's locale at that moment, as the file
// databases' jet_format takes them when the statement runs.

#include "platform/db/jet_mariadb_dialect.h"

#include "platform/db/jet_diagnostics.h"
#include "platform/db/jet_format.h"

#include <QLocale>

namespace kx::platform::db::jet {

namespace {

using D = MariadbDialect;

// The pieces of a result: DATE_FORMAT codes of the value, gathered while they
// follow one another, and other SQL pieces between them.
class Pieces {
  public:
    Pieces(const D& dialect, QString value) : dialect_(dialect), value_(std::move(value)) {}

    void code(const QString& c) { codes_ += c; }
    void literal(const QString& text) {
        QString t = text;
        codes_ += t.replace(u'%', QStringLiteral("%%"));
    }
    void sql(const QString& piece) {
        flush();
        parts_ << piece;
    }
    Expr result() {
        flush();
        if (parts_.isEmpty()) return dialect_.text(QString());
        if (parts_.size() == 1) return D::make(parts_.front(), D::AtomPrec);
        return D::make(QStringLiteral("CONCAT(") + parts_.join(QStringLiteral(", ")) + u')',
                       D::AtomPrec);
    }

  private:
    void flush() {
        if (codes_.isEmpty()) return;
        // A format of plain text needs no call.
        if (!codes_.contains(u'%'))
            parts_ << dialect_.text(codes_).sql;
        else if (codes_ == u"%%")
            parts_ << dialect_.text(QStringLiteral("%")).sql;
        else
            parts_ << QStringLiteral("DATE_FORMAT(%1, %2)").arg(value_, dialect_.text(codes_).sql);
        codes_.clear();
    }

    const D& dialect_;
    QString value_;
    QString codes_;
    QStringList parts_;
};

QString nameList(const D& dialect, const QStringList& names) {
    QStringList quoted;
    for (const QString& n : names) quoted << dialect.text(n).sql;
    return quoted.join(QStringLiteral(", "));
}

QString monthName(const D& dialect, const QString& x, const QLocale& locale,
                  QLocale::FormatType t) {
    QStringList names;
    for (int m = 1; m <= 12; ++m) names << locale.monthName(m, t);
    return QStringLiteral("ELT(MONTH(%1), %2)").arg(x, nameList(dialect, names));
}

QString dayName(const D& dialect, const QString& x, const QLocale& locale, QLocale::FormatType t) {
    // DAYOFWEEK counts from Sunday, QLocale from Monday.
    QStringList names{locale.dayName(7, t)};
    for (int d = 1; d <= 6; ++d) names << locale.dayName(d, t);
    return QStringLiteral("ELT(DAYOFWEEK(%1), %2)").arg(x, nameList(dialect, names));
}

// A date in one of the locale's own formats (Qt's letters: d M y, quoted text).
void localeDate(Pieces& p, const D& dialect, const QString& x, const QLocale& locale,
                QLocale::FormatType type) {
    const QString f = locale.dateFormat(type);
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i];
        if (c == u'\'') {
            qsizetype close = f.indexOf(u'\'', i + 1);
            if (close < 0) close = f.size();
            p.literal(close == i + 1 ? QStringLiteral("'") : f.mid(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        qsizetype j = i;
        while (j < f.size() && f[j] == c) ++j;
        const qsizetype n = j - i;
        if (c == u'd') {
            if (n == 1)
                p.code(QStringLiteral("%e"));
            else if (n == 2)
                p.code(QStringLiteral("%d"));
            else
                p.sql(dayName(dialect, x, locale,
                              n == 3 ? QLocale::ShortFormat : QLocale::LongFormat));
        } else if (c == u'M') {
            if (n == 1)
                p.code(QStringLiteral("%c"));
            else if (n == 2)
                p.code(QStringLiteral("%m"));
            else
                p.sql(monthName(dialect, x, locale,
                                n == 3 ? QLocale::ShortFormat : QLocale::LongFormat));
        } else if (c == u'y') {
            p.code(n <= 2 ? QStringLiteral("%y") : QStringLiteral("%Y"));
        } else {
            p.literal(f.mid(i, n));
        }
        i = j;
    }
}

// Jet's long time: the hour without a leading zero.
void longTime(Pieces& p, const QString& x) {
    p.sql(QStringLiteral("HOUR(%1)").arg(x));
    p.code(QStringLiteral(":%i:%s"));
}

QString dateSeparator(const QLocale& locale) {
    for (QChar c : locale.dateFormat(QLocale::ShortFormat))
        if (!c.isLetter()) return QString(c);
    return QStringLiteral(".");
}

Expr formatDate(const D& dialect, const QString& x, const QString& format, const QLocale& locale) {
    Pieces p(dialect, x);
    const QString named = format.trimmed().toLower();
    if (named.isEmpty() || named == u"general date" || named == u"c") {
        Pieces date(dialect, x), full(dialect, x);
        localeDate(date, dialect, x, locale, QLocale::ShortFormat);
        localeDate(full, dialect, x, locale, QLocale::ShortFormat);
        full.literal(QStringLiteral(" "));
        longTime(full, x);
        return D::make(QStringLiteral("IF(DATE_FORMAT(%1, '%T') = '00:00:00', %2, %3)")
                           .arg(x, date.result().sql, full.result().sql),
                       D::AtomPrec);
    }
    if (named == u"short date" || named == u"ddddd") {
        localeDate(p, dialect, x, locale, QLocale::ShortFormat);
        return p.result();
    }
    if (named == u"long date" || named == u"dddddd") {
        localeDate(p, dialect, x, locale, QLocale::LongFormat);
        return p.result();
    }
    if (named == u"medium date") {
        p.code(QStringLiteral("%d-"));
        p.sql(monthName(dialect, x, locale, QLocale::ShortFormat));
        p.code(QStringLiteral("-%y"));
        return p.result();
    }
    if (named == u"long time" || named == u"ttttt") {
        longTime(p, x);
        return p.result();
    }
    if (named == u"short time") {
        p.code(QStringLiteral("%H:%i"));
        return p.result();
    }
    if (named == u"medium time") {
        p.code(QStringLiteral("%h:%i %p"));
        return p.result();
    }
    const std::vector<DateFormatToken> tokens = dateFormatTokens(format);
    bool twelveHours = false;
    for (const DateFormatToken& t : tokens)
        twelveHours = twelveHours ||
                      (!t.literal && (t.text == u"am/pm" || t.text == u"ampm" || t.text == u"a/p"));
    for (const DateFormatToken& t : tokens) {
        if (t.literal) {
            p.literal(t.text);
            continue;
        }
        const QString& k = t.text;
        if (k == u"/")
            p.literal(dateSeparator(locale));
        else if (k == u":")
            p.literal(QStringLiteral(":"));
        else if (k == u"d")
            p.code(QStringLiteral("%e"));
        else if (k == u"dd")
            p.code(QStringLiteral("%d"));
        else if (k == u"ddd")
            p.sql(dayName(dialect, x, locale, QLocale::ShortFormat));
        else if (k == u"dddd")
            p.sql(dayName(dialect, x, locale, QLocale::LongFormat));
        else if (k == u"ddddd")
            localeDate(p, dialect, x, locale, QLocale::ShortFormat);
        else if (k.startsWith(u"dddddd"))
            localeDate(p, dialect, x, locale, QLocale::LongFormat);
        else if (k == u"w")
            p.sql(QStringLiteral("DAYOFWEEK(%1)").arg(x));
        else if (k == u"ww") {
            FunctionCall c;
            c.name = QStringLiteral("DATEPART");
            c.args = {dialect.text(QStringLiteral("ww")), D::make(x, D::AtomPrec)};
            p.sql(dialect.function(c).sql);
        } else if (k == u"m")
            p.code(QStringLiteral("%c"));
        else if (k == u"mm")
            p.code(QStringLiteral("%m"));
        else if (k == u"mmm")
            p.sql(monthName(dialect, x, locale, QLocale::ShortFormat));
        else if (k.startsWith(u"mmmm"))
            p.sql(monthName(dialect, x, locale, QLocale::LongFormat));
        else if (k == u"q")
            p.sql(QStringLiteral("QUARTER(%1)").arg(x));
        else if (k == u"y")
            p.sql(QStringLiteral("DAYOFYEAR(%1)").arg(x));
        else if (k == u"yy")
            p.code(QStringLiteral("%y"));
        else if (k.startsWith(u"yyy"))
            p.code(QStringLiteral("%Y"));
        else if (k == u"h")
            p.code(twelveHours ? QStringLiteral("%l") : QStringLiteral("%k"));
        else if (k.startsWith(u"hh"))
            p.code(twelveHours ? QStringLiteral("%h") : QStringLiteral("%H"));
        else if (k == u"n")
            p.sql(QStringLiteral("MINUTE(%1)").arg(x));
        else if (k.startsWith(u"nn"))
            p.code(QStringLiteral("%i"));
        else if (k == u"s")
            p.sql(QStringLiteral("SECOND(%1)").arg(x));
        else if (k.startsWith(u"ss"))
            p.code(QStringLiteral("%s"));
        else if (k.startsWith(u"ttttt"))
            longTime(p, x);
        else if (k == u"am/pm" || k == u"ampm")
            p.code(QStringLiteral("%p"));
        else if (k == u"a/p")
            p.sql(QStringLiteral("LEFT(DATE_FORMAT(%1, '%p'), 1)").arg(x));
        else
            p.literal(k);
    }
    return p.result();
}

// One section of a number format (0 # . , % and literals) over the value x,
// rounded half away from zero as Format rounds; the sign goes in front when
// showSign and the rounded value is below zero.
Expr customNumber(const D& dialect, const Expr& x, const QString& section, const QLocale& locale,
                  bool showSign) {
    const NumberSection n = parseNumberSection(section);
    if (!n.hasPlaceholders()) return dialect.text(n.prefix);
    const QString &prefix = n.prefix, &suffix = n.suffix;
    const size_t wholeEnd = std::min(n.pointAt, n.lastPlaceholder + 1);
    bool literalInside = false;
    for (size_t i = n.firstPlaceholder; i < wholeEnd; ++i)
        literalInside = literalInside || n.tokens[i].kind == NumberFormatToken::Literal;
    if (literalInside && !n.grouping)
        dialect.refuse(jeterr::SyntaxInExpression,
                       QStringLiteral("Format: muotoilua '%1' ei voi käyttää palvelintietokannassa")
                           .arg(section),
                       QStringLiteral("Format: the format '%1' is not available on a server "
                                      "database")
                           .arg(section));

    const QString value =
        n.percent ? QStringLiteral("(%1 * 100)").arg(D::asExactDecimal(x)) : D::asExactDecimal(x);
    const QString rounded = QStringLiteral("ROUND(%1, %2)").arg(value, QString::number(n.decimals));
    const QString digits = QString::number(n.decimals);
    // The number without its sign, with "." and "," as MariaDB writes them.
    QString text = n.grouping ? QStringLiteral("FORMAT(ABS(%1), %2, 'en_US')").arg(rounded, digits)
                              : QStringLiteral("CAST(ABS(%1) AS CHAR)").arg(rounded);
    if (n.minWhole > 1) {
        const int fractionWidth = n.decimals > 0 ? n.decimals + 1 : 0;
        text = QStringLiteral("LPAD(%1, GREATEST(CHAR_LENGTH(%1), %2), '0')")
                   .arg(text, QString::number(n.minWhole + fractionWidth));
    }
    if (n.minDecimals < n.decimals)
        text = QStringLiteral("REGEXP_REPLACE(%1, '0{1,%2}$', '')")
                   .arg(text, QString::number(n.decimals - n.minDecimals));
    if (n.minWhole == 0)
        text =
            n.decimals == 0
                ? QStringLiteral("IF(%1 = 0, '', %2)").arg(rounded, text)
                : QStringLiteral("IF(ABS(%1) < 1, REPLACE(%2, '0.', '.'), %2)").arg(rounded, text);
    // The locale's separators in place of MariaDB's.
    const QString point = locale.decimalPoint(), group = locale.groupSeparator();
    if (n.grouping && group != u",") {
        if (point == u",")
            text = QStringLiteral("REPLACE(REPLACE(%1, ',', %2), '.', ',')")
                       .arg(text, dialect.text(group).sql);
        else
            text =
                QStringLiteral("REPLACE(REPLACE(REPLACE(%1, ',', CHAR(1)), '.', %2), CHAR(1), %3)")
                    .arg(text, dialect.text(point).sql, dialect.text(group).sql);
    } else if (n.decimals > 0 && point != u".") {
        text = QStringLiteral("REPLACE(%1, '.', %2)").arg(text, dialect.text(point).sql);
    }
    QStringList parts;
    if (showSign) parts << QStringLiteral("IF(%1 < 0, '-', '')").arg(rounded);
    if (!prefix.isEmpty()) parts << dialect.text(prefix).sql;
    parts << text;
    if (!suffix.isEmpty()) parts << dialect.text(suffix).sql;
    if (parts.size() == 1) return D::make(text, D::AtomPrec);
    return D::make(QStringLiteral("CONCAT(") + parts.join(QStringLiteral(", ")) + u')',
                   D::AtomPrec);
}

Expr formatNumberAs(const D& dialect, const Expr& x, const QString& format, const QLocale& locale) {
    const QString named = format.trimmed().toLower();
    if (named == u"general number")
        return D::make(QStringLiteral("REPLACE(CAST(CAST(%1 AS DOUBLE) AS CHAR), '.', %2)")
                           .arg(x.sql, dialect.text(locale.decimalPoint()).sql),
                       D::AtomPrec);
    if (named == u"fixed") return customNumber(dialect, x, QStringLiteral("0.00"), locale, true);
    if (named == u"standard")
        return customNumber(dialect, x, QStringLiteral("#,##0.00"), locale, true);
    if (named == u"percent") return customNumber(dialect, x, QStringLiteral("0.00%"), locale, true);
    auto choice = [&](const char* yes, const char* no) {
        return D::make(QStringLiteral("IF(%1 <> 0, '%2', '%3')")
                           .arg(x.sql, QLatin1String(yes), QLatin1String(no)),
                       D::AtomPrec);
    };
    if (named == u"yes/no") return choice("Yes", "No");
    if (named == u"true/false") return choice("True", "False");
    if (named == u"on/off") return choice("On", "Off");
    if (named == u"currency") {
        // The locale's currency form around the standard number.
        const QString sample = jet::formatNumber(1234.5, QStringLiteral("#,##0.00"), locale);
        const QString positive = locale.toCurrencyString(1234.5);
        const QString negative = locale.toCurrencyString(-1234.5);
        const qsizetype p = positive.indexOf(sample), n = negative.indexOf(sample);
        if (p < 0 || n < 0)
            dialect.refuse(jeterr::SyntaxInExpression,
                           QStringLiteral("Format: rahamuotoilua ei voi käyttää "
                                          "palvelintietokannassa"),
                           QStringLiteral("Format: the currency format is not available on a "
                                          "server database"));
        const Expr body = customNumber(dialect, x, QStringLiteral("#,##0.00"), locale, false);
        auto around = [&](const QString& form, qsizetype at) {
            return QStringLiteral("CONCAT(%1, %2, %3)")
                .arg(dialect.text(form.left(at)).sql, body.sql,
                     dialect.text(form.mid(at + sample.size())).sql);
        };
        return D::make(QStringLiteral("IF(ROUND(%1, 2) < 0, %2, %3)")
                           .arg(D::asExactDecimal(x), around(negative, n), around(positive, p)),
                       D::AtomPrec);
    }
    if (named == u"scientific")
        dialect.refuse(jeterr::SyntaxInExpression,
                       QStringLiteral("Format: muotoilua Scientific ei voi käyttää "
                                      "palvelintietokannassa"),
                       QStringLiteral("Format: the format Scientific is not available on a "
                                      "server database"));
    const QStringList parts = formatSections(format);
    const Expr positive = customNumber(dialect, x, parts[0], locale, true);
    if (parts.size() < 2) return positive;
    QString out = QStringLiteral("CASE");
    if (parts.size() >= 3 && !parts[2].isEmpty())
        out += QStringLiteral(" WHEN %1 = 0 THEN %2")
                   .arg(x.sql, dialect.text(jet::formatNumber(0, parts[2], locale)).sql);
    if (!parts[1].isEmpty()) {
        Expr minus = D::make(QStringLiteral("-") + D::wrap(x, D::UnaryPrec), D::UnaryPrec);
        out += QStringLiteral(" WHEN %1 < 0 THEN %2")
                   .arg(x.sql, customNumber(dialect, minus, parts[1], locale, false).sql);
    }
    return D::make(out + QStringLiteral(" ELSE ") + positive.sql + QStringLiteral(" END"),
                   D::AtomPrec);
}

Expr formatText(const D& dialect, const Expr& x, const QString& format) {
    QString t = x.sql;
    if (format.contains(u'>'))
        t = QStringLiteral("UPPER(%1)").arg(t);
    else if (format.contains(u'<'))
        t = QStringLiteral("LOWER(%1)").arg(t);
    const qsizetype at = format.count(u'@');
    if (at == 0) return D::make(t, D::AtomPrec);
    // Too short a text is filled with blanks from the left; the first @
    // takes whatever does not fit the others.
    const QString padded =
        QStringLiteral("LPAD(%1, GREATEST(CHAR_LENGTH(%1), %2), ' ')").arg(t, QString::number(at));
    QString plain = format;
    plain.remove(u'>').remove(u'<').remove(u'!');
    if (plain == QString(at, u'@')) return D::make(padded, D::AtomPrec);
    const QString extra =
        QStringLiteral("(GREATEST(CHAR_LENGTH(%1), %2) - %2)").arg(t, QString::number(at));
    QStringList parts;
    QString literal;
    int taken = 0;
    for (QChar c : plain) {
        if (c != u'@') {
            literal += c;
            continue;
        }
        if (!literal.isEmpty()) parts << dialect.text(literal).sql;
        literal.clear();
        if (taken == 0)
            parts << QStringLiteral("LEFT(%1, %2 + 1)").arg(padded, extra);
        else
            parts << QStringLiteral("SUBSTRING(%1, %2 + %3, 1)")
                         .arg(padded, extra, QString::number(taken + 1));
        ++taken;
    }
    if (!literal.isEmpty()) parts << dialect.text(literal).sql;
    return D::make(QStringLiteral("CONCAT(") + parts.join(QStringLiteral(", ")) + u')',
                   D::AtomPrec);
}

}  // namespace

Expr MariadbDialect::format(const Expr& value, const QString& format) const {
    const QLocale locale;
    const Expr x = make(wrap(value, AtomPrec), AtomPrec, value.kind);
    if (format.trimmed().isEmpty())
        return make(QStringLiteral("CAST(%1 AS CHAR)").arg(x.sql), AtomPrec);
    if (isDateFormat(format)) return formatDate(*this, x.sql, format, locale);
    if (format.contains(u'@') || format.contains(u'>') || format.contains(u'<'))
        return formatText(*this, x, format);
    return formatNumberAs(*this, x, format, locale);
}

}  // namespace kx::platform::db::jet
