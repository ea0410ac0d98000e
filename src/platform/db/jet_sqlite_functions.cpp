#include "platform/db/jet_sqlite_dialect.h"

#include <QHash>
#include <functional>

namespace kx::platform::db::jet {

namespace {

// The SQLite function of the same meaning, called with the same arguments
// (of the same name when the table has no entry); or, when empty, the writer. Names and argument
// counts are checked by the shared table (jet_dialect_types.cpp).
struct FunctionRule {
    QString sqliteName;
    std::function<QString(const Args&)> write;
};

const QHash<QString, FunctionRule>& rules() {
    static const QHash<QString, FunctionRule> table = [] {
        QHash<QString, FunctionRule> t;
        auto same = [&t](const char* jet, const char* sqlite) {
            t.insert(QString::fromLatin1(jet), {QString::fromLatin1(sqlite), {}});
        };
        auto custom = [&t](const char* jet, std::function<QString(const Args&)> w) {
            t.insert(QString::fromLatin1(jet), {QString(), std::move(w)});
        };
        // Aggregates. SUM and TOTAL are exact on every connection
        // (installJetFunctions), and so is jet_avg; for Single and Double
        // operands engineFunction takes the floating sums instead. FIRST and
        // LAST keep the group's first and last value in the order the rows come.
        same("FIRST", "jet_first");
        same("LAST", "jet_last");

        // Dates, held as ISO text.
        same("YEAR", "jet_year");
        same("MONTH", "jet_month");
        same("DAY", "jet_day");
        same("HOUR", "jet_hour");
        same("MINUTE", "jet_minute");
        same("SECOND", "jet_second");
        same("WEEKDAY", "jet_weekday");
        same("DATESERIAL", "jet_dateserial");
        same("DATEADD", "jet_dateadd");
        same("DATEDIFF", "jet_datediff");
        same("DATEPART", "jet_datepart");
        same("DATEVALUE", "jet_datevalue");
        same("CDATE", "jet_cdate");
        same("CVDATE", "jet_cdate");
        custom("DATE", [](const Args&) { return QStringLiteral("date('now', 'localtime')"); });
        custom("NOW", [](const Args&) { return QStringLiteral("datetime('now', 'localtime')"); });
        custom("TIME", [](const Args&) { return QStringLiteral("time('now', 'localtime')"); });
        same("FORMAT", "jet_format");

        // Texts. SQLite's trim functions cut blanks only, as Jet's do.
        custom("LEFT", [](const Args& a) {
            return QStringLiteral("SUBSTR(%1, 1, %2)").arg(a[0].sql, a[1].sql);
        });
        same("RIGHT", "jet_right");
        same("MID", "SUBSTR");
        same("LEN", "LENGTH");
        same("INSTR", "jet_instr");
        same("UCASE", "jet_ucase");
        same("LCASE", "jet_lcase");
        same("SPACE", "jet_space");
        same("STRING", "jet_string");
        same("ASC", "jet_asc");
        same("CHR", "jet_chr");
        same("STRCOMP", "jet_strcomp");

        // Conversions and numbers.
        same("VAL", "jet_val");
        same("STR", "jet_str");
        same("CSTR", "jet_cstr");
        same("CLNG", "jet_clng");
        same("CINT", "jet_cint");
        same("CBYTE", "jet_cbyte");
        same("CDBL", "jet_cdbl");
        same("CSNG", "jet_cdbl");
        same("CCUR", "jet_ccur");
        same("CBOOL", "jet_cbool");
        same("INT", "jet_int");
        same("FIX", "jet_fix");
        same("SGN", "jet_sgn");
        same("SQR", "jet_sqr");
        same("EXP", "jet_exp");
        same("LOG", "jet_log");
        same("ROUND", "jet_round");
        same("ISNUMERIC", "jet_isnumeric");
        same("ISDATE", "jet_isdate");

        // Choices and Null.
        custom("NZ", [](const Args& a) {
            // In a query Nz without a default gives the empty text.
            return QStringLiteral("COALESCE(%1, %2)")
                .arg(a[0].sql, a.size() > 1 ? a[1].sql : QStringLiteral("''"));
        });
        custom("ISNULL", [](const Args& a) {
            return QStringLiteral("CASE WHEN %1 IS NULL THEN -1 ELSE 0 END").arg(a[0].sql);
        });
        return t;
    }();
    return table;
}

}  // namespace

Expr SqliteDialect::engineFunction(const FunctionCall& c) const {
    // A function the table does not name has SQLite's function of its name.
    const auto found = rules().constFind(c.name);
    const FunctionRule r = found == rules().constEnd() ? FunctionRule{c.name, {}} : *found;
    QString name = r.sqliteName;
    // Sums and averages are fixed point for Currency and whole numbers (and
    // for operands whose type is not known, as they always were); a Single
    // or a Double sums in floating point as the engine's own SUM does.
    const ValueType t = c.args.empty() ? ValueType::Unknown : c.args.front().type;
    const bool floating = t == ValueType::Single || t == ValueType::Double;
    if (c.name == u"SUM" && floating) name = QStringLiteral("jet_float_sum");
    if (c.name == u"AVG" && t == ValueType::Currency) name = QStringLiteral("jet_avg");
    if (name.isEmpty()) return make(r.write(c.args), Level::Atom);
    return sameCall(name, c);
}

}  // namespace kx::platform::db::jet
