// Jet's functions as MariaDB expressions. Most have a MariaDB function of the
// same meaning; the others are written out here, with the rounding, Null and
// text rules of Jet (as the file databases' jet_* functions have them).

#include "platform/db/jet_mariadb_dialect.h"

#include "platform/db/jet_diagnostics.h"

#include <QHash>
#include <functional>

namespace kx::platform::db::jet {

namespace {

using D = MariadbDialect;

// The MariaDB function of the same meaning, called with the same arguments
// (of the same name when the table has no entry); or, when empty, the writer. Names and argument
// counts are checked by the shared table (jet_dialect_types.cpp).
struct FunctionRule {
    QString serverName;
    std::function<Expr(const MariadbDialect&, const Args&)> write;
    bool date = false;  // one of MariadbDialect::dateFunction's
};

Expr atom(const QString& sql) { return D::make(sql, D::AtomPrec); }

// Windows-1252 code of a character, as Asc and Chr use them; MariaDB's
// latin1 is that code page.
const QString kCodePage = QStringLiteral("latin1");

// Jet counts a text of only blanks, a sign, digits, one decimal point and
// an exponent as a number; the file databases also take a decimal comma.
const QString kNumberPattern = QStringLiteral(
    "'^[[:space:]]*[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)([eE][+-]?[0-9]+)?[[:space:]]*$'");

// The number at the start of a text for Val, blanks left out.
const QString kLeadingNumber =
    QStringLiteral("'^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?'");

QString withoutBlanks(const QString& sql) {
    return QStringLiteral(
               "REPLACE(REPLACE(REPLACE(REPLACE(%1, ' ', ''), CHAR(9), ''), CHAR(10), ''), "
               "CHAR(13), '')")
        .arg(sql);
}

const QHash<QString, FunctionRule>& rules() {
    static const QHash<QString, FunctionRule> table = [] {
        QHash<QString, FunctionRule> t;
        auto same = [&t](const char* jet, const char* server) {
            t.insert(QString::fromLatin1(jet), {QString::fromLatin1(server), {}});
        };
        auto dates = [&t](const char* jet) {
            t.insert(QString::fromLatin1(jet), {QString(), {}, true});
        };
        auto custom = [&t](const char* jet,
                           std::function<Expr(const MariadbDialect&, const Args&)> w) {
            t.insert(QString::fromLatin1(jet), {QString(), std::move(w)});
        };
        // Aggregates. Currency columns are DECIMAL, so their sums are exact.
        // MariaDB has no FIRST and LAST; the group's values joined in the
        // order the rows come give them, as text (Nulls are skipped).
        custom("FIRST", [](const D&, const Args& a) {
            return atom(QStringLiteral("SUBSTRING_INDEX(GROUP_CONCAT(%1 SEPARATOR 0x1F), 0x1F, 1)")
                            .arg(a[0].sql));
        });
        custom("LAST", [](const D&, const Args& a) {
            return atom(QStringLiteral("SUBSTRING_INDEX(GROUP_CONCAT(%1 SEPARATOR 0x1F), 0x1F, -1)")
                            .arg(a[0].sql));
        });

        // Dates.
        same("DAY", "DAYOFMONTH");
        // Written out in jet_mariadb_dates.cpp.
        dates("WEEKDAY");
        dates("DATESERIAL");
        dates("DATEADD");
        dates("DATEDIFF");
        dates("DATEPART");
        custom("DATEVALUE", [](const D&, const Args& a) {
            return atom(QStringLiteral("CAST(%1 AS DATE)").arg(a[0].sql));
        });
        custom("CDATE", [](const D&, const Args& a) {
            return atom(QStringLiteral("CAST(%1 AS DATETIME)").arg(a[0].sql));
        });
        t.insert(QStringLiteral("CVDATE"), t.value(QStringLiteral("CDATE")));
        same("DATE", "CURDATE");
        same("TIME", "CURTIME");
        custom("FORMAT", [](const D& d, const Args& a) {
            if (a.size() == 1) return atom(QStringLiteral("CAST(%1 AS CHAR)").arg(a[0].sql));
            if (a[1].kind != ExprKind::Text)
                d.refuse(jeterr::SyntaxInExpression,
                         QStringLiteral("Format-funktion muotoilun pitää olla kirjoitettu teksti "
                                        "palvelintietokannassa"),
                         QStringLiteral("the format of Format must be a written text on a server "
                                        "database"));
            return d.format(a[0], a[1].value);
        });

        // Texts. MariaDB's trim functions cut blanks only, as Jet's do.
        same("MID", "SUBSTRING");
        same("LEN", "CHAR_LENGTH");
        custom("INSTR", [](const D&, const Args& a) {
            // InStr([start,] text, sought [, compare]); compare 0 is exact,
            // otherwise case is ignored as in every Jet comparison.
            const bool withStart = a.size() >= 3;
            const Expr& text = a[withStart ? 1 : 0];
            const Expr& sought = a[withStart ? 2 : 1];
            auto locate = [&](bool exact) {
                QString haystack =
                    exact ? QStringLiteral("CAST(%1 AS CHAR) COLLATE utf8mb4_bin").arg(text.sql)
                          : text.sql;
                return QStringLiteral("LOCATE(%1, %2%3)")
                    .arg(sought.sql, haystack,
                         withStart ? QStringLiteral(", ") + a[0].sql : QString());
            };
            if (a.size() < 4) return atom(locate(false));
            if (auto c = D::wholeLiteral(a[3])) return atom(locate(*c == 0));
            return atom(
                QStringLiteral("IF(%1 = 0, %2, %3)").arg(a[3].sql, locate(true), locate(false)));
        });
        same("UCASE", "UPPER");
        same("LCASE", "LOWER");
        custom("STRING", [](const D&, const Args& a) {
            // The character is given as a code or as the first one of a text.
            if (a[1].kind == ExprKind::Number)
                return atom(QStringLiteral("REPEAT(CONVERT(CHAR(%1 MOD 256 USING %2) USING "
                                           "utf8mb4), %3)")
                                .arg(a[1].sql, kCodePage, a[0].sql));
            return atom(QStringLiteral("REPEAT(LEFT(%1, 1), %2)").arg(a[1].sql, a[0].sql));
        });
        custom("ASC", [](const D&, const Args& a) {
            return atom(
                QStringLiteral("ORD(CONVERT(LEFT(%1, 1) USING %2))").arg(a[0].sql, kCodePage));
        });
        custom("CHR", [](const D&, const Args& a) {
            return atom(QStringLiteral("CONVERT(CHAR(%1 USING %2) USING utf8mb4)")
                            .arg(a[0].sql, kCodePage));
        });
        custom("STRCOMP", [](const D&, const Args& a) {
            auto exact = [&]() {
                return QStringLiteral("STRCMP(CAST(%1 AS CHAR) COLLATE utf8mb4_bin, %2)")
                    .arg(a[0].sql, a[1].sql);
            };
            const QString folded = QStringLiteral("STRCMP(%1, %2)").arg(a[0].sql, a[1].sql);
            if (a.size() < 3) return atom(folded);
            if (auto c = D::wholeLiteral(a[2])) return atom(*c == 0 ? exact() : folded);
            return atom(QStringLiteral("IF(%1 = 0, %2, %3)").arg(a[2].sql, exact(), folded));
        });

        // Conversions and numbers.
        custom("VAL", [](const D&, const Args& a) {
            // Val reads the number at the start of the text, blanks left out,
            // and gives 0 when there is none; the prefix is cut out first, so
            // that no truncation warning stops a data change.
            const QString found = QStringLiteral("REGEXP_SUBSTR(%1, %2)")
                                      .arg(withoutBlanks(a[0].sql), kLeadingNumber);
            return atom(
                QStringLiteral("CASE WHEN %1 IS NULL THEN NULL ELSE COALESCE(NULLIF(%2, ''), '0') "
                               "+ 0e0 END")
                    .arg(a[0].sql, found));
        });
        custom("STR", [](const D&, const Args& a) {
            // Str leaves a blank for the sign of a number that is not negative.
            return atom(
                QStringLiteral("CONCAT(IF(%1 < 0, '', ' '), CAST(%1 AS DOUBLE))").arg(a[0].sql));
        });
        custom("CSTR", [](const D&, const Args& a) {
            return atom(QStringLiteral("CAST(%1 AS CHAR)").arg(a[0].sql));
        });
        for (const char* name : {"CLNG", "CINT", "CBYTE"}) {
            custom(name, [](const D&, const Args& a) {
                return atom(QStringLiteral("CAST(%1 AS SIGNED)").arg(D::roundHalfEven(a[0])));
            });
        }
        custom("CDBL", [](const D&, const Args& a) {
            return atom(QStringLiteral("CAST(%1 AS DOUBLE)").arg(a[0].sql));
        });
        t.insert(QStringLiteral("CSNG"), t.value(QStringLiteral("CDBL")));
        custom("CCUR", [](const D&, const Args& a) {
            // Through the value's shortest text, so that a DOUBLE rounds as
            // the number people read.
            if (a[0].kind == ExprKind::Number)
                return atom(QStringLiteral("CAST(%1 AS DECIMAL(19,4))").arg(a[0].sql));
            return atom(QStringLiteral("CAST(CAST(%1 AS CHAR) AS DECIMAL(19,4))").arg(a[0].sql));
        });
        custom("CBOOL", [](const D&, const Args& a) {
            const QString x = a[0].sql;
            return atom(QStringLiteral("CASE WHEN %1 IS NULL THEN NULL "
                                       "WHEN LOWER(%1) IN ('true', 'yes', 'on') THEN -1 "
                                       "WHEN LOWER(%1) IN ('false', 'no', 'off') THEN 0 "
                                       "WHEN %1 <> 0 THEN -1 ELSE 0 END")
                            .arg(x));
        });
        same("INT", "FLOOR");
        custom("FIX", [](const D&, const Args& a) {
            return atom(QStringLiteral("TRUNCATE(%1, 0)").arg(a[0].sql));
        });
        same("SGN", "SIGN");
        same("SQR", "SQRT");
        same("LOG", "LN");
        custom("ROUND", [](const D& d, const Args& a) {
            // Round goes half to even, on the value's decimal form.
            long long decimals = 0;
            if (a.size() == 2) {
                auto n = D::wholeLiteral(a[1]);
                if (!n) {
                    return atom(
                        QStringLiteral("ROUND(%1, %2)").arg(D::asExactDecimal(a[0]), a[1].sql));
                }
                decimals = *n;
            }
            if (decimals < 0 || decimals > 15)
                d.refuse(jeterr::SyntaxInExpression,
                         QStringLiteral("Round: desimaalien määrän pitää olla 0-15"),
                         QStringLiteral("Round: the number of decimals must be within 0-15"));
            if (D::wholeLiteral(a[0])) return a[0];
            const QString x = D::asExactDecimal(a[0]);
            const QString scaled =
                decimals == 0
                    ? QStringLiteral("ABS(%1)").arg(x)
                    : QStringLiteral("ABS(%1) * 1%2").arg(x, QString(int(decimals), u'0'));
            return atom(QStringLiteral("IF(MOD(%1, 2) = 0.5, TRUNCATE(%2, %3), ROUND(%2, %3))")
                            .arg(scaled, x, QString::number(decimals)));
        });
        custom("ISNUMERIC", [](const D&, const Args& a) {
            return atom(QStringLiteral("IF(CAST(%1 AS CHAR) REGEXP %2, -1, 0)")
                            .arg(a[0].sql, kNumberPattern));
        });
        custom("ISDATE", [](const D&, const Args& a) {
            // The stored ISO forms and the Finnish d.m.yyyy.
            return atom(QStringLiteral("IF(CAST(%1 AS DATETIME) IS NOT NULL OR STR_TO_DATE(%1, "
                                       "'%d.%m.%Y') IS NOT NULL, -1, 0)")
                            .arg(a[0].sql));
        });

        // Choices and Null.
        same("IIF", "IF");
        custom("NZ", [](const D&, const Args& a) {
            // In a query Nz without a default gives the empty text.
            return atom(QStringLiteral("COALESCE(%1, %2)")
                            .arg(a[0].sql, a.size() > 1 ? a[1].sql : QStringLiteral("''")));
        });
        custom("ISNULL", [](const D&, const Args& a) {
            return atom(QStringLiteral("IF(%1 IS NULL, -1, 0)").arg(a[0].sql));
        });
        return t;
    }();
    return table;
}

}  // namespace

Expr MariadbDialect::engineFunction(const FunctionCall& c) const {
    // A function the table does not name has MariaDB's function of its name.
    const auto found = rules().constFind(c.name);
    const FunctionRule r = found == rules().constEnd() ? FunctionRule{c.name, {}} : *found;
    if (c.distinct && r.serverName.isEmpty())
        fail(jeterr::SyntaxInExpression,
             QStringLiteral("DISTINCT ei käy funktiolle %1").arg(c.name),
             QStringLiteral("DISTINCT does not go with the function %1").arg(c.name));
    if (r.date) return dateFunction(c);
    const ValueType t = c.args.empty() ? ValueType::Unknown : c.args.front().type;
    if (c.name == u"AVG" && !c.distinct) {
        // The server averages exact numbers to four more decimals: an
        // average of amounts is a Currency again, rounded as Jet rounds,
        // one of whole numbers a Double of the exact sum.
        if (t == ValueType::Currency)
            return make(QStringLiteral("CAST(%1 AS DECIMAL(19,4))")
                            .arg(roundHalfEvenTo(QStringLiteral("AVG(%1)").arg(c.args[0].sql), 4)),
                        AtomPrec);
        if (t == ValueType::Boolean || t == ValueType::Byte || t == ValueType::Integer ||
            t == ValueType::Long)
            return make(
                QStringLiteral("CAST(SUM(%1) AS DOUBLE) / NULLIF(COUNT(%1), 0)").arg(c.args[0].sql),
                MultiplicativePrec);
    }
    if (!r.serverName.isEmpty()) return sameCall(r.serverName, c);
    return r.write(*this, c.args);
}

}  // namespace kx::platform::db::jet
