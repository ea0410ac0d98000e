#pragma once

// The working state of one run of a report (or of a sub-report for one
// host section): the tables of the data block, the columns fetched, the
// rows kept and sorted, the group boundaries and the totals computed so far.

#include "platform/db/catalogue.h"
#include "platform/report/evaluator.h"
#include "platform/report/layout.h"
#include "platform/report/model.h"
#include "platform/report/sql_writer.h"

#include <QHash>
#include <QLoggingCategory>
#include <map>
#include <unordered_map>

Q_DECLARE_LOGGING_CATEGORY(lcReport)

namespace kx::platform::report {

struct TableInfo {
    QString name;      // as the definition writes it
    QString location;  // as the SQL names it
    db::TableDef def;
    bool once = false;
};

struct Column {
    int table = 0;
    int field = 0;
    db::FieldType type = db::FieldType::Text;
};

class RowScope;

// Rows of one run, the fields of a row side by side and the rows one after
// another in one block, in the order they print once sorted. A list of
// tens of thousands of rows reads them in that order again and again; with
// a block of its own for each row, scattered over the heap by the sort,
// nearly every field read missed the processor's cache.
class RowTable {
  public:
    void reset(size_t width) {
        width_ = width;
        count_ = 0;
        cells_.clear();
    }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Datum* row(size_t i) { return cells_.data() + i * width_; }
    const Datum& at(size_t row, size_t column) const { return cells_[row * width_ + column]; }
    // A row of Nulls at the end.
    Datum* append() {
        cells_.resize(cells_.size() + width_);
        return row(count_++);
    }
    // Keeps the rows at the given places, in that order (each place once).
    void rearrange(const std::vector<size_t>& order) {
        std::vector<Datum> cells;
        cells.reserve(order.size() * width_);
        for (const size_t r : order)
            for (size_t c = 0; c < width_; ++c) cells.push_back(std::move(cells_[r * width_ + c]));
        cells_ = std::move(cells);
        count_ = order.size();
    }

  private:
    size_t width_ = 0;
    size_t count_ = 0;
    std::vector<Datum> cells_;
};

class RunState {
  public:
    RunState(detail::ReportModel& model, const RunContext& context, RowScope* host);

    // The stages of a run, in the order run() calls them.
    void resolve(const std::vector<ExpressionText>& links);  // a sub-report's links to its host
    void readOnceTables();
    void query(const std::vector<ExpressionText>& links);
    void selectInMemory();
    void sortRows();
    void findGroups();
    void writeBandRows(std::vector<TabularRow>& out, std::vector<Band>& bands);
    // The page sections of one laid-out page, printed for its row.
    std::vector<Band> pageSections(SectionKind kind, const LaidOutPage& page);
    double pageSectionHeight(SectionKind kind) const;
    const std::vector<GroupSpan>& groupSpans() const { return spans_; }
    const QFont& font() const { return font_; }

    // What the scopes ask.
    Datum rowField(int row, const Node& n) const;
    // The row's own value of a plain field of the rows, as rowField gives
    // it; null for any other expression.
    const Datum* keptField(const Node& n, int row) const;
    Datum formulaValue(const Node& ref, RowScope& scope);
    Datum total(const Node& call, int defaultLevel, int row);
    int groupCount() const { return int(model_.def->groups.size()); }
    int rowCount() const { return int(rows_.size()); }
    const RunContext& context() const { return context_; }
    const QString& fileName() const { return model_.def->fileName; }
    const LaidOutPage* page() const { return page_; }
    // A body field that asks for the page number before the pages exist is
    // kept with its row and printed once its page is known.
    void notePageAsked() { pageAsked_ = true; }
    QString pageFieldText(int index, const LaidOutPage& page);

    // Problems found while running name the expression they are in.
    [[noreturn]] void fail(const QString& what, const FormulaProblem& p) const;

  private:
    enum class LinkSide { None, Host, Sub };
    void resolveTree(const NodePtr& n, const QString& what, LinkSide side);
    void resolveField(const Node& n, const QString& what, LinkSide side);
    std::optional<Datum> constantOf(const Node& n) const;
    SqlWriter writer() const;
    QString fromClause(QList<Value>& parameters) const;
    QString columnSql(int table, int field) const;
    void progress(int permille) const;
    void emitSection(SectionKind kind, int group, int row, std::vector<TabularRow>* out,
                     std::vector<Band>& bands);
    void runSubreport(const ObjectDef& object, RowScope& host, std::vector<TabularRow>* out,
                      std::vector<Band>& bands);
    const std::vector<Datum>& argumentValues(const Node& arg);

    detail::ReportModel& model_;
    const RunContext& context_;
    RowScope* host_;
    QString folder_;  // where the definition's pictures are
    QFont font_;
    LayoutCache layout_{font_};
    // Each section's objects in x order, sorted once per run.
    std::unordered_map<const SectionDef*, std::vector<const ObjectDef*>> objectsByX_;
    const std::vector<const ObjectDef*>& objectsInXOrder(const SectionDef& s);
    QSizeF logoBox_{50, 20};
    const LaidOutPage* page_ = nullptr;
    bool pageAsked_ = false;
    struct PageField {
        const ObjectDef* object;
        int row, level;
    };
    std::vector<PageField> pageFields_;
    QString fieldText(const ObjectDef& o, const Datum& d) const;
    std::vector<GroupSpan> spans_;
    std::vector<TableInfo> tables_;
    std::vector<Column> columns_;      // of the main query, in slot order
    std::vector<Column> onceColumns_;  // of the once-read tables
    std::vector<Datum> onceValues_;
    std::unordered_map<const Node*, Datum> hostValues_;
    std::vector<std::pair<NodePtr, QString>> memoryConjuncts_;
    RowTable rows_;
    RowTable keys_;  // the sort keys of each row, group keys first
    // The keys as whole numbers in their order, row by row, for the keys
    // (ranked_) whose values allow it; keys_ is left empty when all do.
    std::vector<std::int64_t> ranks_;
    std::vector<char> ranked_;
    std::vector<std::vector<int>> groupStart_, groupEnd_;  // [level][row]
    std::unordered_map<const Node*, std::vector<Datum>> argumentValues_;
    std::map<std::tuple<const Node*, int, int>, Datum> totals_;
    std::map<std::pair<const Node*, int>, std::vector<Datum>> runningSums_;
};

// What a formula sees in one printed instance of a section (or while the
// rows are selected and sorted): the row, the section's default level of
// totals, and the formula values already computed for it.
class RowScope : public Scope {
  public:
    RowScope(RunState& state, int row, int level) : state_(state), row_(row), level_(level) {}
    Datum field(const Node& n) override { return state_.rowField(row_, n); }
    Datum formula(const Node& n) override { return state_.formulaValue(n, *this); }
    Datum total(const Node& n) override { return state_.total(n, level_, row_); }
    Datum special(const Node& n) override;
    const QLocale& locale() const override { return state_.context().locale; }
    void moveTo(int row) {
        row_ = row;
        formulas_.clear();
    }
    std::unordered_map<int, Datum>& formulaCache() { return formulas_; }
    RunState& state() { return state_; }

  private:
    RunState& state_;
    int row_;
    int level_;
    std::unordered_map<int, Datum> formulas_;
};

}  // namespace kx::platform::report
