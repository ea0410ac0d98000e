#include "platform/db/jet_sqlite_dialect.h"

#include "platform/db/jet_diagnostics.h"

#include <QHash>
#include <functional>

namespace kx::platform::db::jet {

namespace {

using Args = std::vector<Expr>;

struct FunctionRule {
    int minArgs;
    int maxArgs;
    // The SQLite function of the same meaning, called with the same
    // arguments; or, when empty, the writer below.
    QString sqliteName;
    std::function<QString(const Args&)> write;
    bool aggregate = false;
};

QString joined(const Args& args) {
    QStringList parts;
    for (const Expr& a : args) parts << a.sql;
    return parts.join(QStringLiteral(", "));
}

const QHash<QString, FunctionRule>& rules() {
    static const QHash<QString, FunctionRule> table = [] {
        QHash<QString, FunctionRule> t;
        auto same = [&t](const char* jet, int lo, int hi, const char* sqlite,
                         bool aggregate = false) {
            t.insert(QString::fromLatin1(jet),
                     {lo, hi, QString::fromLatin1(sqlite), {}, aggregate});
        };
        auto custom = [&t](const char* jet, int lo, int hi, std::function<QString(const Args&)> w) {
            t.insert(QString::fromLatin1(jet), {lo, hi, QString(), std::move(w), false});
        };
        // Aggregates. SUM and TOTAL are exact on every connection
        // (installJetFunctions); FIRST and LAST keep the group's first and
        // last value in the order the rows come.
        same("SUM", 1, 1, "SUM", true);
        same("AVG", 1, 1, "AVG", true);
        same("COUNT", 1, 1, "COUNT", true);
        same("MIN", 1, 1, "MIN", true);
        same("MAX", 1, 1, "MAX", true);
        same("FIRST", 1, 1, "jet_first", true);
        same("LAST", 1, 1, "jet_last", true);

        // Dates, held as ISO text.
        same("YEAR", 1, 1, "jet_year");
        same("MONTH", 1, 1, "jet_month");
        same("DAY", 1, 1, "jet_day");
        same("HOUR", 1, 1, "jet_hour");
        same("MINUTE", 1, 1, "jet_minute");
        same("SECOND", 1, 1, "jet_second");
        same("WEEKDAY", 1, 2, "jet_weekday");
        same("DATESERIAL", 3, 3, "jet_dateserial");
        same("DATEADD", 3, 3, "jet_dateadd");
        same("DATEDIFF", 3, 5, "jet_datediff");
        same("DATEPART", 2, 4, "jet_datepart");
        same("DATEVALUE", 1, 1, "jet_datevalue");
        same("CDATE", 1, 1, "jet_cdate");
        same("CVDATE", 1, 1, "jet_cdate");
        custom("DATE", 0, 0,
               [](const Args&) { return QStringLiteral("date('now', 'localtime')"); });
        custom("NOW", 0, 0,
               [](const Args&) { return QStringLiteral("datetime('now', 'localtime')"); });
        custom("TIME", 0, 0,
               [](const Args&) { return QStringLiteral("time('now', 'localtime')"); });
        same("FORMAT", 1, 2, "jet_format");

        // Texts. SQLite's trim functions cut blanks only, as Jet's do.
        same("TRIM", 1, 1, "TRIM");
        same("LTRIM", 1, 1, "LTRIM");
        same("RTRIM", 1, 1, "RTRIM");
        custom("LEFT", 2, 2, [](const Args& a) {
            return QStringLiteral("SUBSTR(%1, 1, %2)").arg(a[0].sql, a[1].sql);
        });
        same("RIGHT", 2, 2, "jet_right");
        same("MID", 2, 3, "SUBSTR");
        same("LEN", 1, 1, "LENGTH");
        same("INSTR", 2, 4, "jet_instr");
        same("UCASE", 1, 1, "jet_ucase");
        same("LCASE", 1, 1, "jet_lcase");
        same("SPACE", 1, 1, "jet_space");
        same("STRING", 2, 2, "jet_string");
        same("ASC", 1, 1, "jet_asc");
        same("CHR", 1, 1, "jet_chr");
        same("STRCOMP", 2, 3, "jet_strcomp");
        same("REPLACE", 3, 3, "REPLACE");

        // Conversions and numbers.
        same("VAL", 1, 1, "jet_val");
        same("STR", 1, 1, "jet_str");
        same("CSTR", 1, 1, "jet_cstr");
        same("CLNG", 1, 1, "jet_clng");
        same("CINT", 1, 1, "jet_cint");
        same("CBYTE", 1, 1, "jet_cbyte");
        same("CDBL", 1, 1, "jet_cdbl");
        same("CSNG", 1, 1, "jet_cdbl");
        same("CCUR", 1, 1, "jet_ccur");
        same("CBOOL", 1, 1, "jet_cbool");
        same("INT", 1, 1, "jet_int");
        same("FIX", 1, 1, "jet_fix");
        same("ABS", 1, 1, "ABS");
        same("SGN", 1, 1, "jet_sgn");
        same("SQR", 1, 1, "jet_sqr");
        same("EXP", 1, 1, "jet_exp");
        same("LOG", 1, 1, "jet_log");
        same("ROUND", 1, 2, "jet_round");
        same("ISNUMERIC", 1, 1, "jet_isnumeric");
        same("ISDATE", 1, 1, "jet_isdate");

        // Choices and Null.
        same("IIF", 3, 3, "IIF");
        custom("NZ", 1, 2, [](const Args& a) {
            // In a query Nz without a default gives the empty text.
            return QStringLiteral("COALESCE(%1, %2)")
                .arg(a[0].sql, a.size() > 1 ? a[1].sql : QStringLiteral("''"));
        });
        custom("ISNULL", 1, 1, [](const Args& a) {
            return QStringLiteral("CASE WHEN %1 IS NULL THEN -1 ELSE 0 END").arg(a[0].sql);
        });
        return t;
    }();
    return table;
}

}  // namespace

Expr SqliteDialect::function(const FunctionCall& c) const {
    auto found = rules().constFind(c.name);
    if (found == rules().constEnd())
        fail(jeterr::UndefinedFunction, QStringLiteral("funktiota %1 ei tunneta").arg(c.name),
             QStringLiteral("the function %1 is not defined").arg(c.name));
    const FunctionRule& r = *found;
    if (c.star) {
        if (c.name != u"COUNT")
            fail(jeterr::SyntaxInExpression, QStringLiteral("%1(*) ei ole sallittu").arg(c.name),
                 QStringLiteral("%1(*) is not allowed").arg(c.name));
        return make(QStringLiteral("COUNT(*)"), AtomPrec);
    }
    const int n = int(c.args.size());
    if (n < r.minArgs || n > r.maxArgs)
        fail(jeterr::SyntaxInExpression,
             QStringLiteral("funktiolle %1 annettiin väärä määrä argumentteja").arg(c.name),
             QStringLiteral("wrong number of arguments for the function %1").arg(c.name));
    if (c.distinct && !r.aggregate)
        fail(jeterr::SyntaxInExpression,
             QStringLiteral("DISTINCT ei käy funktiolle %1").arg(c.name),
             QStringLiteral("DISTINCT does not go with the function %1").arg(c.name));
    if (!r.sqliteName.isEmpty()) {
        QString args = joined(c.args);
        if (c.distinct) args = QStringLiteral("DISTINCT ") + args;
        return make(r.sqliteName + u'(' + args + u')', AtomPrec);
    }
    return make(r.write(c.args), AtomPrec);
}

}  // namespace kx::platform::db::jet
