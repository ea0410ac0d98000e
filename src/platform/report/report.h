#pragma once

// The program's report engine: report definitions as text files (kxreport
// 1), one formula language for selections, formula fields, group keys,
// visibility and object values, and data read through platform/db. A
// definition is opened into a Report, which the caller adjusts for one run
// (selection, sort fields, formula values, texts) and runs into a Document
// of band rows.

#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/money.h"
#include "platform/value.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPrinter;

namespace kx::platform::report {

namespace reporterr {                         // numbers of the print-engine range
inline constexpr int UnknownFormula = 20510;  // a {@Name} the report lacks
inline constexpr int FormulaError = 20515;    // formula, selection or type error
inline constexpr int BadDefinition = 20520;   // unreadable or malformed definition
inline constexpr int PrinterFailed = 20545;   // printing failed
}  // namespace reporterr

enum class SortDirection { Ascending, Descending };
enum class ExportFormat { Pdf, Spreadsheet, TabText, Html };

// 31 or 0 -> Pdf, or Html when file ends ".htm" or ".html" (any case);
// 21 -> Spreadsheet; 6 -> TabText; any other code as 31.
ExportFormat exportFormatFor(int code, const QString& file);

// A bare name is looked up without regard to case in each folder in turn
// (the kind's folder, then its fall-back); a name with a folder is used as
// it stands. A missing or empty file gives nullopt.
std::optional<QString> findDefinition(const QString& name, const QStringList& folders);

struct RunContext {
    db::Database db;  // handle on the current company database
    std::function<QString(const QString&)>
        tableName;                               // the table's location in SQL; empty: the name
    QLocale locale;                              // separators of the edition
    QDate printDate;                             // PrintDate; injectable for tests
    QString caption;                             // document title; empty: the definition's title
    bool pushDown = true;                        // false evaluates every conjunct in memory
    std::function<void(int permille)> progress;  // called now and then during run()
};

namespace detail {
struct ReportModel;
struct Pages;
struct Access;
}  // namespace detail
struct Node;

class Formula {
  public:
    QString name() const { return QStringLiteral("{@") + name_ + u'}'; }  // exact case
    QString text() const { return text_; }
    // A caller's value: a constant expression; an empty text is Null.
    // Anything else (a field, a total, another formula) is Error 20515.
    void setText(const QString& text);

  private:
    friend struct detail::Access;
    QString name_;
    QString text_;
    QString file_;
    std::shared_ptr<const Node> node_;
    int line_ = 0;
};

class TextObject {
  public:
    QString text() const { return text_; }
    void setText(const QString& text) { text_ = text; }

  private:
    friend struct detail::Access;
    QString text_;
};

class Report {
  public:
    // Throws Error 20520 for a file that cannot be read or is not a
    // well-formed definition, 20515 for a formula that does not parse or a
    // cycle of formula references, 20510 for a {@Name} the report lacks.
    static Report open(const QString& path);
    ~Report();
    Report(Report&&) noexcept;
    Report& operator=(Report&&) noexcept;

    std::vector<Formula>& formulas();  // definition order
    QString selection() const;
    void setSelection(const QString& formula);  // replaces; "" selects every row
    // "{Table.Field}" of every column of every table of the data block,
    // tables and columns in order, from the catalogue.
    QStringList fieldNames(const RunContext& context) const;
    void addSortField(const QString& field, SortDirection direction);  // after the report's own
    int sectionCount() const;                                          // canonical numbering from 1
    void addPicture(int section, const QString& image, double leftMm, double topMm);
    // The text objects without translate=no, in section order, then x order.
    std::vector<TextObject*> textObjects();
    QStringList subreportNames() const;
    Report& subreport(const QString& name);  // Error 20520 when absent

  private:
    friend struct detail::Access;
    Report();
    std::unique_ptr<detail::ReportModel> m_;
};

struct TabularCell {  // one cell of a band row
    Value value;      // typed: Int, Money, Double, Date, Bool, Text; Null
    QString text;     // as printed (format, blank-zero, null-text)
    QString format;   // the object's format; empty when none
};
struct TabularRow {
    int section;  // canonical section number
    std::vector<TabularCell> cells;
};

// The laid-out result of a run: its pages and its band rows in print order.
class Document {
  public:
    QString title() const { return title_; }
    int pageCount() const;
    QSizeF pageSizeMm() const;
    // index from 0; the painter's user space is millimetres from the
    // page's top-left corner.
    void paintPage(int index, QPainter& painter) const;
    const std::vector<TabularRow>& rows() const { return rows_; }
    // The run selected no record and its definition makes nothing then
    // ("if-empty = nothing"): there is nothing to show, print or write.
    bool nothingToPrint() const { return nothingToPrint_; }

  private:
    friend struct detail::Access;
    bool nothingToPrint_ = false;
    QString title_;
    std::vector<TabularRow> rows_;
    std::shared_ptr<const detail::Pages> pages_;
};

// Queries, sorts, groups, totals and writes the band rows in print order.
std::shared_ptr<const Document> run(Report& report, const RunContext& context);

// Band rows with TAB between cells and CR LF after each, in Windows-1252
// ("?" for what the code page lacks); TABs and line breaks inside values
// become blanks. Written beside the file and renamed over it at the end.
void writeTabText(const Document& document, const QString& file);

// The pages as PDF: A4, 1200 dpi, fonts embedded, titled with the
// document's title. Written beside the file and renamed over it at the end.
void writePdf(const Document& document, const QString& file);

// The band rows as an .xlsx workbook of one sheet named after the title,
// with typed cells: numbers and dates carry the object's format.
void writeSpreadsheet(const Document& document, const QString& file);

// The band rows as one table of a UTF-8 HTML document, every text escaped
// and no pictures. Written beside the file and renamed over it at the end.
void writeHtml(const Document& document, const QString& file);

// Prints the pages once on the printer as the user left it, whatever copy
// count it holds: the job's copy count is set to 1, because callers repeat
// the call for each copy. False when the printer refuses the job or a page,
// so that a caller never counts a copy that was not printed.
bool printCopy(const Document& document, QPrinter& printer);

struct PreviewOptions {
    bool allowSave = true;  // "save as PDF"; false in remote-service mode
    // The print button: shows the printer choice on the printer and answers
    // the copies to print, 0 when cancelled; empty: no print button.
    std::function<int(QPrinter&)> choosePrinter;
};

// The preview window (platform/report/preview_window.h): top-level,
// modeless, without an owner, holding its document. At most five are open;
// opening another closes the oldest.
class PreviewWindow;
PreviewWindow* showPreview(std::shared_ptr<const Document> document, const QString& caption,
                           const PreviewOptions& options = {});
void makeRoomForPreview();  // while five are open, close the oldest

// Sound literals for the values callers pass.
QString formulaText(const QString& text);  // 'O''Brien'
QString formulaDate(const QDate& date);    // Date(2024,1,5)
QString formulaNumber(Money number);       // 12.5, always "."

struct SqlCondition {
    QString jetSql;
    QList<Value> parameters;
};
// The selection formula as Jet SQL over the given tables, with "?" for
// every literal; nullopt when some conjunct cannot be given to the
// database. Unknown fields and syntax errors throw Error 20515.
std::optional<SqlCondition> toSqlCondition(const QString& formula, const QStringList& tables,
                                           const RunContext& context);

}  // namespace kx::platform::report
