#pragma once

// The model of one report definition as the reader gives it: the blocks of
// the text file with their settings, the objects of each section and the
// nested sub-reports. Expressions are kept as text with the place they were
// read from; they are parsed when the report is opened.

#include "platform/report/formula_syntax.h"
#include "platform/report/report.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace kx::platform::report {

// An expression of the definition, with the line of the file it is on.
// The tree is filled in when the report is opened.
struct ExpressionText {
    QString text;
    int line = 0;
    NodePtr node;
    bool present() const { return line > 0; }
};

// Kinds in the canonical order of sections; the numbering counts kinds
// (group headers and footers once per group).
enum class SectionKind {
    ReportHeader,
    PageHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    ReportFooter,
    PageFooter
};

struct ObjectDef {
    QString kind;  // text field line box picture barcode subreport
    int line = 0;
    double x = 0, y = 0, w = 0, h = -1;  // h -1: the section's height
    QString name;
    ExpressionText visible;
    QString content;  // text, picture file, sub-report name; field/barcode expression
    ExpressionText value;
    ExpressionText width, height;  // a box's w and h written as expressions (bar charts)
    QString format;
    bool blankZero = false;
    bool wrap = false;
    bool translate = true;
    std::vector<ExpressionText> links;      // sub-report links, each "{Sub.F} = {Host.F}"
    TextObject textObject;                  // a text object's text, which callers may replace
    std::map<QString, QString> attributes;  // as written, for the layout
};

struct SectionDef {
    SectionKind kind = SectionKind::Detail;
    int group = 0;  // group headers and footers
    int line = 0;
    double height = 0;
    ExpressionText visible;
    bool exported = true;
    std::map<QString, QString> settings;  // the layout's: new-page, keep-together, ...
    std::vector<std::unique_ptr<ObjectDef>> objects;
};

struct GroupDef {
    int level = 0;
    int line = 0;
    ExpressionText by;
    bool descending = false;
    std::map<QString, QString> settings;
};

struct JoinDef {
    QString table;
    bool left = false;
    ExpressionText on;
};

struct SortDef {
    ExpressionText key;
    bool descending = false;
};

struct DataDef {
    bool present = false;
    QString from;
    int fromLine = 0;
    std::vector<JoinDef> joins;
    QStringList once;
    ExpressionText filter;
    ExpressionText selection;
    std::vector<SortDef> sort;
};

struct FormulaDef {
    QString name;
    ExpressionText text;
};

struct ReportDef {
    QString fileName;  // as the problems name it: the file's name without its folder
    QString name;      // a sub-report's name; empty for the main report
    QString title;
    QString page = QStringLiteral("A4 portrait");
    QString margins;
    QString font;
    QString logoBox;
    QString nullText;
    // "if-empty = nothing": a run that selects no record makes no document
    // (a letter per record has nothing to say); otherwise its pages print
    // with their headings, as a list does.
    bool emptyMakesNothing = false;
    DataDef data;
    std::vector<FormulaDef> formulas;
    std::vector<GroupDef> groups;                       // by level, 1 first
    std::vector<std::unique_ptr<SectionDef>> sections;  // file order
    std::vector<std::unique_ptr<ReportDef>> subreports;
};

// Reads a definition from its bytes. Pure: nothing but the text is looked
// at. Every problem of the file is collected, and the one Error 20520 that
// reports them begins with the first ("LASKVK1.RPT:12: ..."), one problem a
// line. fileName is the name problems are reported with.
std::unique_ptr<ReportDef> readDefinition(const QString& fileName, const QByteArray& bytes);

}  // namespace kx::platform::report
