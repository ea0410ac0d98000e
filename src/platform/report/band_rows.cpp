#include "platform/report/run_state.h"

#include "platform/db/jet_text.h"
#include "platform/report/report_errors.h"

#include <QDir>

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace kx::platform::report {

using detail::Access;
using T = Datum::Type;

namespace {

// Sums of exact numbers stay exact; one real number makes the sum real.
struct Accumulator {
    bool real = false;
    bool integral = true;
    Money exact;
    double sum = 0;

    void add(const Datum& d, const Node& at) {
        if (d.isNull()) return;
        if (!d.isNumber())
            throw FormulaProblem(at.line, at.column,
                                 say("summa lasketaan luvuista, ei arvoista %1",
                                     "a total is taken of numbers, not of %1")
                                     .arg(typeName(d.type)));
        if (d.type == T::Real && !real) {
            real = true;
            sum = exact.toDouble();
        }
        if (real)
            sum += d.toDouble();
        else
            exact += d.exact;
        integral = integral && d.type == T::Exact && d.integral;
    }
    Datum value() const { return real ? Datum::fromReal(sum) : Datum::fromExact(exact, integral); }
};

// Sort order: Null first, then by the language's comparison.
int compareKeys(const Datum& a, const Datum& b, const Node& at) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    return *compareData(a, b, at);
}

// Null before every value, in a key column of ranks.
constexpr std::int64_t kNullRank = INT64_MIN;

// The key column k as whole numbers in the key's order, where its values
// (Null aside) are all of one kind that allows it: a text's place among
// the column's distinct texts in the collation, an amount's ten-thousandths,
// a day, a moment in seconds, a Boolean as a number. Rows are then sorted
// and grouped on the numbers: the collation sees each distinct text a few
// times instead of at every comparison. False for a column of mixed kinds
// or of real numbers, which are compared value by value.
bool rankKeyColumn(const RowTable& keys, size_t k, size_t width, std::vector<std::int64_t>& ranks) {
    const size_t n = keys.size();
    T kind = T::Null;
    for (size_t i = 0; i < n; ++i) {
        const T t = keys.at(i, k).type;
        if (t == T::Null) continue;
        if (kind != T::Null && t != kind) return false;
        kind = t;
    }
    if (kind == T::Real) return false;
    std::vector<QString> texts;  // the distinct texts, in the order first met
    std::unordered_map<QString, std::int64_t> seen;
    for (size_t i = 0; i < n; ++i) {
        const Datum& d = keys.at(i, k);
        std::int64_t& rank = ranks[i * width + k];
        switch (d.type) {
            case T::Null:
                rank = kNullRank;
                break;
            case T::Bool:
                rank = d.boolean ? -1 : 0;
                break;
            case T::Exact:
                rank = d.exact.raw();
                break;
            case T::Date:
                rank = d.date.date.toJulianDay();
                break;
            case T::DateTime:
                rank = d.date.date.toJulianDay() * 86400 + d.date.seconds;
                break;
            case T::Text: {
                const auto [at, fresh] = seen.try_emplace(d.text, std::int64_t(texts.size()));
                if (fresh) texts.push_back(d.text);
                rank = at->second;
                break;
            }
            case T::Real:
                break;
        }
    }
    if (kind != T::Text) return true;
    std::vector<QByteArray> utf8;
    utf8.reserve(texts.size());
    for (const QString& t : texts) utf8.push_back(t.toUtf8());
    const auto compare = [&](size_t a, size_t b) {
        return db::jet::compareText(utf8[a].constData(), int(utf8[a].size()), utf8[b].constData(),
                                    int(utf8[b].size()));
    };
    std::vector<size_t> order(texts.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return compare(a, b) < 0; });
    // Texts the collation holds equal share a place.
    std::vector<std::int64_t> place(texts.size());
    std::int64_t next = 0;
    for (size_t j = 0; j < order.size(); ++j) {
        if (j > 0 && compare(order[j - 1], order[j]) != 0) ++next;
        place[order[j]] = next;
    }
    for (size_t i = 0; i < n; ++i) {
        std::int64_t& rank = ranks[i * width + k];
        if (rank != kNullRank) rank = place[size_t(rank)];
    }
    return true;
}

}  // namespace

Datum RowScope::special(const Node& n) {
    if (n.text == u"printdate")
        return state_.context().printDate.isValid() ? Datum::fromDate(state_.context().printDate)
                                                    : Datum::null();
    // Page numbers are known only once the pages are laid out: the page
    // sections have them.
    const LaidOutPage* page = state_.page();
    if (!page) {
        state_.notePageAsked();
        return Datum::null();
    }
    return Datum::fromInt(n.text == u"pagenumber" ? page->number : page->total);
}

Datum RunState::formulaValue(const Node& ref, RowScope& scope) {
    auto& cache = scope.formulaCache();
    if (const auto c = cache.find(ref.slot); c != cache.end()) return c->second;
    const Formula& f = model_.formulas[size_t(ref.slot)];
    Datum d;
    try {
        d = evaluate(Access::node(f), scope);
    } catch (const FormulaProblem& p) {
        fail(f.name(), p);
    }
    cache.emplace(ref.slot, d);
    return d;
}

// ---- sorting and groups ------------------------------------------------------

void RunState::sortRows() {
    struct Key {
        NodePtr node;
        bool descending;
        QString what;
    };
    std::vector<Key> keys;
    for (const GroupDef& g : model_.def->groups)
        keys.push_back({g.by.node, g.descending, QStringLiteral("group %1").arg(g.level)});
    for (const SortDef& s : model_.def->data.sort)
        keys.push_back({s.key.node, s.descending, QStringLiteral("sort")});
    for (const SortDef& s : model_.callerSorts)
        keys.push_back({s.key.node, s.descending, QStringLiteral("sort")});
    keys_.reset(keys.size());
    for (size_t i = 0; i < rows_.size(); ++i) keys_.append();
    if (keys.empty()) return;
    RowScope scope(*this, 0, groupCount());
    for (size_t i = 0; i < rows_.size(); ++i) {
        scope.moveTo(int(i));
        Datum* row = keys_.row(i);
        for (size_t k = 0; k < keys.size(); ++k) {
            try {
                row[k] = evaluate(keys[k].node, scope);
            } catch (const FormulaProblem& p) {
                fail(keys[k].what, p);
            }
        }
    }
    const size_t n = rows_.size(), width = keys.size();
    ranks_.assign(n * width, 0);
    ranked_.assign(width, 0);
    bool allRanked = true;
    for (size_t k = 0; k < width; ++k) {
        ranked_[k] = rankKeyColumn(keys_, k, width, ranks_);
        allRanked = allRanked && ranked_[k];
    }
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    // Text keys of a column of mixed kinds are compared many times each:
    // their UTF-8 form, which the collation reads, is made once.
    std::vector<QByteArray> utf8(allRanked ? 0 : n * width);  // row by row, a key's place in each
    for (size_t i = 0; !allRanked && i < n; ++i)
        for (size_t k = 0; k < width; ++k)
            if (const Datum& key = keys_.at(i, k); !ranked_[k] && key.type == T::Text)
                utf8[i * width + k] = key.text.toUtf8();
    size_t failedKey = 0;
    try {
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            for (size_t k = 0; k < width; ++k) {
                failedKey = k;
                int c = 0;
                if (ranked_[k]) {
                    const std::int64_t x = ranks_[a * width + k], y = ranks_[b * width + k];
                    c = x < y ? -1 : (y < x ? 1 : 0);
                } else {
                    const Datum& x = keys_.at(a, k);
                    const Datum& y = keys_.at(b, k);
                    const QByteArray& ua = utf8[a * width + k];
                    const QByteArray& ub = utf8[b * width + k];
                    c = x.type == T::Text && y.type == T::Text
                            ? db::jet::compareText(ua.constData(), int(ua.size()), ub.constData(),
                                                   int(ub.size()))
                            : compareKeys(x, y, *keys[k].node);
                }
                if (c != 0) return keys[k].descending ? c > 0 : c < 0;
            }
            return false;
        });
    } catch (const FormulaProblem& p) {
        fail(keys[failedKey].what, p);
    }
    // Moved into print order: copying every row cost more than all the
    // later passes over the rows together.
    rows_.rearrange(order);
    std::vector<std::int64_t> ranks(n * width);
    for (size_t i = 0; i < n; ++i)
        std::copy_n(ranks_.begin() + std::ptrdiff_t(order[i] * width), width,
                    ranks.begin() + std::ptrdiff_t(i * width));
    ranks_ = std::move(ranks);
    // The groups are found on the ranks where every key has them.
    if (allRanked)
        keys_.reset(width);
    else
        keys_.rearrange(order);
    progress(500);
}

void RunState::findGroups() {
    const int groups = groupCount();
    const int n = rowCount();
    groupStart_.assign(size_t(groups) + 1, std::vector<int>(size_t(n), 0));
    groupEnd_.assign(size_t(groups) + 1, std::vector<int>(size_t(n), n));
    for (int level = 1; level <= groups; ++level) {
        auto& start = groupStart_[size_t(level)];
        auto& end = groupEnd_[size_t(level)];
        const Node& at = *model_.def->groups[size_t(level - 1)].by.node;
        for (int i = 0; i < n; ++i) {
            bool fresh = i == 0;
            for (int l = 0; !fresh && l < level; ++l) {
                const size_t width = ranked_.size(), k = size_t(l), row = size_t(i);
                fresh = ranked_[k] ? ranks_[row * width + k] != ranks_[(row - 1) * width + k]
                                   : compareKeys(keys_.at(row, k), keys_.at(row - 1, k), at) != 0;
            }
            start[size_t(i)] = fresh ? i : start[size_t(i - 1)];
        }
        for (int i = n - 1; i >= 0; --i)
            end[size_t(i)] =
                (i == n - 1 || start[size_t(i + 1)] == i + 1) ? i + 1 : end[size_t(i + 1)];
    }
}

// ---- totals ------------------------------------------------------------------

const std::vector<Datum>& RunState::argumentValues(const Node& arg) {
    auto found = argumentValues_.find(&arg);
    if (found != argumentValues_.end()) return found->second;
    std::vector<Datum> values(rows_.size());
    RowScope scope(*this, 0, groupCount());
    for (size_t i = 0; i < rows_.size(); ++i) {
        scope.moveTo(int(i));
        values[i] = evaluate(arg, scope);
    }
    return argumentValues_.emplace(&arg, std::move(values)).first->second;
}

Datum RunState::total(const Node& call, int defaultLevel, int row) {
    int level = defaultLevel;
    if (call.args.size() == 2) level = int(call.args[1]->exact.raw() / Money::kScale);
    if (level < 0 || level > groupCount())
        throw FormulaProblem(
            call.args.back()->line, call.args.back()->column,
            say("raportissa ei ole ryhmää %1", "the report has no group %1").arg(level));
    const Node& arg = *call.args[0];
    const QString& f = call.text;
    const int n = rowCount();
    if (n == 0 || row < 0) {
        if (f == u"min" || f == u"max") return Datum::null();
        return Datum::fromInt(0);
    }
    // A plain field of the rows is read where the rows keep it; anything
    // else is worked out once for every row.
    const bool plainField = arg.kind == NodeKind::Field && arg.source == FieldSource::Row &&
                            !hostValues_.count(&arg);
    const std::vector<Datum>* computed = plainField ? nullptr : &argumentValues(arg);
    const auto value = [&](int i) -> const Datum& {
        return computed ? (*computed)[size_t(i)] : rows_.at(size_t(i), size_t(arg.slot));
    };
    const int start = level == 0 ? 0 : groupStart_[size_t(level)][size_t(row)];
    if (f == u"runningsum") {
        auto key = std::make_pair(&call, level);
        auto found = runningSums_.find(key);
        if (found == runningSums_.end()) {
            std::vector<Datum> sums(static_cast<size_t>(n));
            Accumulator acc;
            for (int i = 0; i < n; ++i) {
                if (level > 0 && groupStart_[size_t(level)][size_t(i)] == i) acc = Accumulator();
                acc.add(value(i), arg);
                sums[size_t(i)] = acc.value();
            }
            found = runningSums_.emplace(key, std::move(sums)).first;
        }
        return found->second[size_t(row)];
    }
    const auto key = std::make_tuple(&call, level, start);
    if (const auto c = totals_.find(key); c != totals_.end()) return c->second;
    const int end = level == 0 ? n : groupEnd_[size_t(level)][size_t(row)];
    Datum result;
    if (f == u"sum") {
        Accumulator acc;
        for (int i = start; i < end; ++i) acc.add(value(i), arg);
        result = acc.value();
    } else if (f == u"count") {
        std::int64_t count = 0;
        for (int i = start; i < end; ++i) count += value(i).isNull() ? 0 : 1;
        result = Datum::fromInt(count);
    } else if (f == u"distinctcount") {
        // The different values among the rows: invoices, say, where each
        // invoice fills as many rows as it has account rows.
        std::vector<const Datum*> seen;
        for (int i = start; i < end; ++i)
            if (!value(i).isNull()) seen.push_back(&value(i));
        std::sort(seen.begin(), seen.end(), [&](const Datum* a, const Datum* b) {
            return compareData(*a, *b, arg).value_or(0) < 0;
        });
        std::int64_t count = 0;
        for (size_t i = 0; i < seen.size(); ++i)
            if (i == 0 || compareData(*seen[i - 1], *seen[i], arg).value_or(0) != 0) ++count;
        result = Datum::fromInt(count);
    } else {
        const bool max = f == u"max";
        for (int i = start; i < end; ++i) {
            const Datum& v = value(i);
            if (v.isNull()) continue;
            if (result.isNull() ||
                (max ? *compareData(v, result, arg) > 0 : *compareData(v, result, arg) < 0))
                result = v;
        }
    }
    totals_.emplace(key, result);
    return result;
}

// ---- band rows ---------------------------------------------------------------

void RunState::emitSection(SectionKind kind, int group, int row, std::vector<TabularRow>* out,
                           std::vector<Band>& bands) {
    const int groups = groupCount();
    const int level = kind == SectionKind::GroupHeader || kind == SectionKind::GroupFooter
                          ? group
                          : (kind == SectionKind::Detail ? groups : 0);
    for (const auto& s : model_.def->sections) {
        if (s->kind != kind || s->group != group) continue;
        RowScope scope(*this, row, level);
        // The object being worked on, named in a failure's message.
        const ObjectDef* current = nullptr;
        try {
            if (s->visible.node && !evaluate(s->visible.node, scope).isTrue()) continue;
            const std::vector<const ObjectDef*>& objects = objectsInXOrder(*s);
            TabularRow tabular{sectionNumber(kind, group, groups), {}};
            tabular.cells.reserve(objects.size());
            BandBuilder band(*s, layout_, host_ ? -1 : row);
            std::vector<const ObjectDef*> subreports;
            for (const ObjectDef* o : objects) {
                current = o;
                if (o->visible.node && !evaluate(o->visible.node, scope).isTrue()) continue;
                // Latin-1 names, whose length is known when compiled: every
                // object of every row is told apart here.
                if (o->kind == QLatin1String("text")) {
                    const QString t = o->textObject.text();
                    tabular.cells.push_back({Value(t), t, QString()});
                    band.addText(*o, t);
                } else if (o->kind == QLatin1String("field")) {
                    pageAsked_ = false;
                    // A plain field of the row is printed from where the
                    // row keeps it, without a copy of its value.
                    Datum computed;
                    const Datum* value = o->value.node ? keptField(*o->value.node, row) : nullptr;
                    if (!value) value = &(computed = evaluate(o->value.node, scope));
                    const Datum& d = *value;
                    QString text = fieldText(*o, d);
                    if (pageAsked_ && !host_ && !page_) {
                        pageFields_.push_back({o, row, level});
                        band.addPageText(*o, int(pageFields_.size()) - 1);
                    } else {
                        band.addText(*o, text);
                    }
                    tabular.cells.push_back({d.toValue(), std::move(text), o->format});
                } else if (o->kind == QLatin1String("line")) {
                    band.addLine(*o);
                } else if (o->kind == QLatin1String("box")) {
                    // A size written as an expression: Null and negative
                    // values draw an empty bar.
                    const auto size = [&](const ExpressionText& e) -> std::optional<double> {
                        if (!e.node) return std::nullopt;
                        const Datum d = evaluate(e.node, scope);
                        if (!d.isNull() && !d.isNumber())
                            throw FormulaProblem(1, 1, say("koon on oltava luku millimetreinä",
                                                           "a size is a number in millimetres"));
                        return d.isNull() ? 0.0 : std::max(0.0, d.toDouble());
                    };
                    band.addBox(*o, size(o->width), size(o->height));
                } else if (o->kind == QLatin1String("picture")) {
                    band.addPicture(*o, QDir(folder_).absoluteFilePath(o->content), logoBox_);
                } else if (o->kind == QLatin1String("barcode")) {
                    const Datum d = evaluate(o->value.node, scope);
                    band.addBarcode(*o, d.isNull() ? QString() : formatDatum(d, {}, context_.locale),
                                   fileName());
                } else if (o->kind == QLatin1String("subreport")) {
                    subreports.push_back(o);
                }
            }
            if (out && s->exported) out->push_back(std::move(tabular));
            for (const ObjectDef* o : subreports) {
                std::vector<Band> rows;
                runSubreport(*o, scope, s->exported ? out : nullptr, rows);
                band.addSubreport(*o, std::move(rows));
            }
            bands.push_back(band.finish());
        } catch (const FormulaProblem& p) {
            fail(current ? say("%1 rivillä %2", "%1 on line %2").arg(current->kind).arg(current->line)
                         : QStringLiteral("visible"),
                 p);
        }
    }
}

const std::vector<const ObjectDef*>& RunState::objectsInXOrder(const SectionDef& s) {
    auto it = objectsByX_.find(&s);
    if (it == objectsByX_.end()) {
        std::vector<const ObjectDef*> objects;
        for (const auto& o : s.objects) objects.push_back(o.get());
        std::stable_sort(objects.begin(), objects.end(),
                         [](const ObjectDef* a, const ObjectDef* b) { return a->x < b->x; });
        it = objectsByX_.emplace(&s, std::move(objects)).first;
    }
    return it->second;
}

void RunState::runSubreport(const ObjectDef& object, RowScope& host, std::vector<TabularRow>* out,
                            std::vector<Band>& bands) {
    Report* sub = nullptr;
    for (auto& s : model_.subreports)
        if (s.first == object.content) sub = s.second.get();
    detail::ReportModel& model = Access::model(*sub);
    RunState state(model, context_, &host);
    state.resolve(object.links);
    state.readOnceTables();
    state.query(object.links);
    state.selectInMemory();
    state.sortRows();
    state.findGroups();
    std::vector<TabularRow> ignored;
    state.writeBandRows(out ? *out : ignored, bands);
}

void RunState::writeBandRows(std::vector<TabularRow>& out, std::vector<Band>& bands) {
    const int groups = groupCount();
    const int n = rowCount();
    std::vector<size_t> open(size_t(groups) + 1, 0);
    emitSection(SectionKind::ReportHeader, 0, n > 0 ? 0 : -1, &out, bands);
    for (int i = 0; i < n; ++i) {
        for (int level = 1; level <= groups; ++level)
            if (groupStart_[size_t(level)][size_t(i)] == i) {
                const size_t first = bands.size();
                emitSection(SectionKind::GroupHeader, level, i, &out, bands);
                open[size_t(level)] = spans_.size();
                GroupSpan span{level, first, first, {}};
                for (size_t b = first; b < bands.size(); ++b) span.headers.push_back(b);
                spans_.push_back(std::move(span));
            }
        emitSection(SectionKind::Detail, 0, i, &out, bands);
        for (int level = groups; level >= 1; --level)
            if (groupEnd_[size_t(level)][size_t(i)] == i + 1) {
                emitSection(SectionKind::GroupFooter, level, i, &out, bands);
                spans_[open[size_t(level)]].end = bands.size();
            }
        if (host_ == nullptr && (i + 1) % 4096 == 0) progress(500 + int(500LL * (i + 1) / n));
    }
    emitSection(SectionKind::ReportFooter, 0, n > 0 ? n - 1 : -1, &out, bands);
}

QString RunState::fieldText(const ObjectDef& o, const Datum& d) const {
    if (d.isNull()) return model_.def->nullText;
    if (o.blankZero && d.isNumber() && d.toDouble() == 0) return {};
    return formatDatum(d, o.format, context_.locale);
}

QString RunState::pageFieldText(int index, const LaidOutPage& page) {
    const PageField& f = pageFields_[size_t(index)];
    page_ = &page;
    RowScope scope(*this, f.row, f.level);
    QString text;
    try {
        text = fieldText(*f.object, evaluate(f.object->value.node, scope));
    } catch (const FormulaProblem& p) {
        page_ = nullptr;
        fail(say("%1 rivillä %2", "%1 on line %2").arg(f.object->kind).arg(f.object->line), p);
    }
    page_ = nullptr;
    return text;
}

std::vector<Band> RunState::pageSections(SectionKind kind, const LaidOutPage& page) {
    page_ = &page;
    std::vector<Band> bands;
    const int row = rowCount() == 0 ? -1 : std::clamp(page.row, 0, rowCount() - 1);
    try {
        emitSection(kind, 0, row, nullptr, bands);
    } catch (...) {
        page_ = nullptr;
        throw;
    }
    page_ = nullptr;
    return bands;
}

double RunState::pageSectionHeight(SectionKind kind) const {
    double h = 0;
    for (const auto& s : model_.def->sections)
        if (s->kind == kind) h += s->height;
    return h;
}

// ---- the run -----------------------------------------------------------------

std::shared_ptr<const Document> run(Report& report, const RunContext& context) {
    keepWorkingMemory();
    detail::ReportModel& model = Access::model(report);
    RunState state(model, context, nullptr);
    state.resolve({});       // every table and field checked against the catalogue
    state.readOnceTables();  // the one-row tables (the company's details)
    state.query({});         // the rows, with what the database can select
    state.selectInMemory();  // the rest of the selection
    state.sortRows();        // group keys, the definition's sort, the caller's
    state.findGroups();      // boundaries over the sorted rows
    auto document = std::make_shared<Document>();
    Access::setNothingToPrint(*document, model.def->emptyMakesNothing && state.rowCount() == 0);
    std::vector<Band> bands;
    state.writeBandRows(Access::rows(*document), bands);  // totals are taken as the rows need them
    auto pages = std::make_shared<detail::Pages>();
    pages->geometry = pageGeometry(*model.def);
    double header = state.pageSectionHeight(SectionKind::PageHeader);
    double footer = state.pageSectionHeight(SectionKind::PageFooter);
    // A wrapped text in a page header or footer grows it on the pages where
    // it needs more lines; the body then gets the room that is left on every
    // page, the tallest page section's height, so that nothing overlaps.
    const bool pageSectionsGrow = std::any_of(
        model.def->sections.begin(), model.def->sections.end(), [](const auto& sec) {
            return (sec->kind == SectionKind::PageHeader ||
                    sec->kind == SectionKind::PageFooter) &&
                   std::any_of(sec->objects.begin(), sec->objects.end(),
                               [](const auto& o) { return o->wrap; });
        });
    std::vector<Band> again;
    if (pageSectionsGrow) again = bands;
    pages->pages = paginate(std::move(bands), state.groupSpans(), model.def->groups,
                            pages->geometry, header, footer);
    if (pageSectionsGrow) {
        auto tallest = [&](SectionKind kind, double least) {
            for (const LaidOutPage& page : pages->pages) {
                double h = 0;
                for (const Band& b : state.pageSections(kind, page)) h += b.height;
                least = std::max(least, h);
            }
            return least;
        };
        const double grownHeader = tallest(SectionKind::PageHeader, header);
        const double grownFooter = tallest(SectionKind::PageFooter, footer);
        if (grownHeader > header + 1e-6 || grownFooter > footer + 1e-6) {
            header = grownHeader;
            footer = grownFooter;
            pages->pages = paginate(std::move(again), state.groupSpans(), model.def->groups,
                                    pages->geometry, header, footer);
        }
    }
    // The page sections, now that every page knows its number and total.
    const PageGeometry& g = pages->geometry;
    for (LaidOutPage& page : pages->pages) {
        for (PaintItem& item : page.items)
            if (item.pageField >= 0)
                item.text = state.pageFieldText(std::exchange(item.pageField, -1), page);
        auto placed = [&](std::vector<Band> sections, double y) {
            std::vector<PaintItem> items;
            for (Band& b : sections) {
                for (PaintItem& item : b.items) {
                    item.rect.translate(g.left, y);
                    items.push_back(std::move(item));
                }
                y += b.height;
            }
            return items;
        };
        // Painted in page order: the header first, the footer last; the
        // page's items are moved once, into a list with room for all.
        auto top = placed(state.pageSections(SectionKind::PageHeader, page), g.top);
        auto foot = placed(state.pageSections(SectionKind::PageFooter, page),
                           g.size.height() - g.bottom - footer);
        std::vector<PaintItem> items;
        items.reserve(top.size() + page.items.size() + foot.size());
        for (auto* part : {&top, &page.items, &foot})
            items.insert(items.end(), std::make_move_iterator(part->begin()),
                         std::make_move_iterator(part->end()));
        page.items = std::move(items);
    }
    Access::setPages(*document, std::move(pages));
    Access::setTitle(*document, context.caption.isEmpty() ? model.def->title : context.caption);
    if (context.progress) context.progress(1000);
    return document;
}

}  // namespace kx::platform::report
