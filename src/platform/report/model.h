#pragma once

// What an opened Report holds: the definition with its parsed expressions,
// its formulas, the caller's selection and sort fields, and its sub-reports.

#include "platform/report/definition.h"
#include "platform/report/report.h"

#include <utility>

namespace kx::platform::report {

namespace detail {

struct Pages;

struct ReportModel {
    std::unique_ptr<ReportDef> def;
    QString folder;  // the definition's folder; a sub-report's is its host's
    std::vector<Formula> formulas;
    ExpressionText selection;          // the definition's until the caller replaces it
    std::vector<SortDef> callerSorts;  // after the definition's own
    std::vector<std::pair<QString, std::unique_ptr<Report>>> subreports;
};

// The engine's way into the public handles.
struct Access {
    static ReportModel& model(Report& r) { return *r.m_; }
    static const ReportModel& model(const Report& r) { return *r.m_; }
    static std::unique_ptr<Report> makeReport(std::unique_ptr<ReportModel> m) {
        std::unique_ptr<Report> r(new Report());
        r->m_ = std::move(m);
        return r;
    }
    static Formula makeFormula(const QString& file, const FormulaDef& def) {
        Formula f;
        f.name_ = def.name;
        f.text_ = def.text.text;
        f.file_ = file;
        f.node_ = def.text.node;
        f.line_ = def.text.line;
        return f;
    }
    static const QString& name(const Formula& f) { return f.name_; }
    static const NodePtr& node(const Formula& f) { return f.node_; }
    static void setText(TextObject& t, const QString& text) { t.text_ = text; }
    static Document& document(const std::shared_ptr<Document>& d) { return *d; }
    static void setTitle(Document& d, const QString& t) { d.title_ = t; }
    static std::vector<TabularRow>& rows(Document& d) { return d.rows_; }
    static void setNothingToPrint(Document& d, bool nothing) { d.nothingToPrint_ = nothing; }
    static void setPages(Document& d, std::shared_ptr<const Pages> p) { d.pages_ = std::move(p); }
};

}  // namespace detail

// The canonical number of a section kind; groups is the report's group count.
int sectionNumber(SectionKind kind, int group, int groups);

}  // namespace kx::platform::report
