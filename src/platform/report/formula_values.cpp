// Literals for the values callers pass to formulas, and the selection as
// bound SQL for callers that run their own statements.

#include "platform/report/report.h"

#include "platform/db/catalogue.h"
#include "platform/report/evaluator.h"
#include "platform/report/report_errors.h"
#include "platform/report/sql_writer.h"

namespace kx::platform::report {

QString formulaText(const QString& text) {
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString formulaDate(const QDate& date) {
    return QStringLiteral("Date(%1,%2,%3)").arg(date.year()).arg(date.month()).arg(date.day());
}

QString formulaNumber(Money number) {
    QString s = number.toText(4);
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s;
}

std::optional<SqlCondition> toSqlCondition(const QString& formula, const QStringList& tables,
                                           const RunContext& context) {
    const QString what = QStringLiteral("selection");
    NodePtr node;
    std::vector<db::TableDef> defs;
    for (const QString& t : tables) {
        if (!db::hasTable(context.db, t))
            throw Error(
                reporterr::FormulaError,
                say("taulua %1 ei ole tietokannassa", "the database has no table %1").arg(t));
        defs.push_back(db::tableDef(context.db, t));
    }
    // Columns by the tables' names as given, in the catalogue's spelling.
    std::vector<SqlColumn> columns;
    std::function<void(const NodePtr&)> resolve = [&](const NodePtr& n) {
        if (!n) return;
        if (n->kind == NodeKind::FormulaRef)
            throw FormulaProblem(
                n->line, n->column,
                say("rajauksessa ei ole kaavaa {@%1}", "the selection has no formula {@%1}")
                    .arg(n->text),
                reporterr::UnknownFormula);
        if (n->kind == NodeKind::Field) {
            const db::FieldDef* f = nullptr;
            QString table;
            for (size_t i = 0; i < defs.size() && !f; ++i)
                if (tables[int(i)].compare(n->table, Qt::CaseInsensitive) == 0) {
                    f = defs[i].field(n->field);
                    table = tables[int(i)];
                }
            if (!f)
                throw FormulaProblem(n->line, n->column,
                                     say("tuntematon kenttä {%1.%2}", "unknown field {%1.%2}")
                                         .arg(n->table, n->field));
            n->source = FieldSource::Row;
            n->slot = int(columns.size());
            columns.push_back({u'[' + table + QStringLiteral("].[") + f->name + u']', f->type});
        }
        for (const NodePtr& a : n->args) resolve(a);
    };
    try {
        node = parseFormula(formula);
        checkCalls(node);
        if (containsNode(node, isTotalCall)) {
            const Node* t = node.get();
            throw FormulaProblem(
                t->line, t->column,
                say("summa ei kuulu rajaukseen", "a total cannot stand in a selection"));
        }
        resolve(node);
    } catch (const FormulaProblem& p) {
        throw formulaError(QString(), what, p);
    }
    SqlWriter w;
    w.columnOf = [&](const Node& f) -> std::optional<SqlColumn> { return columns[size_t(f.slot)]; };
    w.constantOf = [&](const Node& n) -> std::optional<Datum> {
        try {
            ConstantScope scope(context.locale);
            return evaluate(n, scope);
        } catch (const FormulaProblem&) {
            return std::nullopt;
        } catch (const Error&) {
            return std::nullopt;
        }
    };
    std::vector<NodePtr> parts;
    splitConjuncts(node, parts);
    SqlCondition out;
    QStringList sql;
    for (const NodePtr& p : parts) {
        const auto piece = w.condition(*p);
        if (!piece) return std::nullopt;
        sql << piece->sql;
        out.parameters += piece->parameters;
    }
    out.jetSql = sql.join(QStringLiteral(" AND "));
    return out;
}

}  // namespace kx::platform::report
