#include "platform/report/evaluator.h"
#include "platform/report/model.h"
#include "platform/report/report_errors.h"

#include "platform/db/catalogue.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace kx::platform::report {

using detail::Access;
using detail::ReportModel;

int sectionNumber(SectionKind kind, int group, int groups) {
    switch (kind) {
        case SectionKind::ReportHeader:
            return 1;
        case SectionKind::PageHeader:
            return 2;
        case SectionKind::GroupHeader:
            return 2 + group;
        case SectionKind::Detail:
            return 3 + groups;
        case SectionKind::GroupFooter:
            return 3 + groups + (groups - group + 1);
        case SectionKind::ReportFooter:
            return 4 + 2 * groups;
        case SectionKind::PageFooter:
            return 5 + 2 * groups;
    }
    return 0;
}

namespace {

// The problems of the formulas of one file, collected so that the user
// sees them all at once; the error's number is that of the first.
class Problems {
  public:
    explicit Problems(QString file) : file_(std::move(file)) {}
    void add(const QString& what, const FormulaProblem& p) {
        if (texts_.isEmpty()) number_ = p.number();
        texts_ << formulaProblemText(file_, what, p);
    }
    void throwIfAny() const {
        if (!texts_.isEmpty()) throw Error(number_, texts_.join(u'\n'));
    }
    const QString& file() const { return file_; }

  private:
    QString file_;
    QStringList texts_;
    int number_ = 0;
};

const Node* firstNode(const NodePtr& n, bool (*test)(const Node&)) {
    if (!n) return nullptr;
    if (test(*n)) return n.get();
    for (const NodePtr& a : n->args)
        if (const Node* f = firstNode(a, test)) return f;
    return nullptr;
}

// Gives every {@Name} of the tree its formula's index; names match with case.
void bindRefs(const NodePtr& n, const std::vector<Formula>& formulas) {
    if (!n) return;
    if (n->kind == NodeKind::FormulaRef) {
        n->slot = -1;
        for (size_t i = 0; i < formulas.size(); ++i)
            if (Access::name(formulas[i]) == n->text) n->slot = int(i);
        if (n->slot < 0)
            throw FormulaProblem(
                n->line, n->column,
                say("raportissa ei ole kaavaa {@%1}", "the report has no formula {@%1}")
                    .arg(n->text),
                reporterr::UnknownFormula);
    }
    for (const NodePtr& a : n->args) bindRefs(a, formulas);
}

// A total in the tree or in a formula it refers to.
const Node* totalWithin(const NodePtr& n, const std::vector<Formula>& formulas, int depth = 0) {
    if (!n || depth > int(formulas.size()) + 1) return nullptr;
    if (isTotalCall(*n)) return n.get();
    if (n->kind == NodeKind::FormulaRef && n->slot >= 0)
        if (totalWithin(Access::node(formulas[size_t(n->slot)]), formulas, depth + 1))
            return n.get();
    for (const NodePtr& a : n->args)
        if (const Node* t = totalWithin(a, formulas, depth)) return t;
    return nullptr;
}

void parseInto(ExpressionText& e, const QString& what, Problems& problems) {
    if (!e.present()) return;
    try {
        e.node = parseFormula(e.text);
        checkCalls(e.node);
    } catch (const FormulaProblem& p) {
        problems.add(what, p);
    }
}

QString objectLabel(const ObjectDef& o) {
    return say("%1 rivillä %2", "%1 on line %2").arg(o.kind).arg(o.line);
}

// Every expression of the definition with what its problems are called.
template <typename F>
void forEachExpression(ReportDef& d, F&& f) {
    f(d.data.filter, QStringLiteral("filter"), true);
    f(d.data.selection, QStringLiteral("selection"), true);
    for (JoinDef& j : d.data.joins) f(j.on, QStringLiteral("join ") + j.table, true);
    for (SortDef& s : d.data.sort) f(s.key, QStringLiteral("sort"), true);
    for (GroupDef& g : d.groups) f(g.by, QStringLiteral("group %1").arg(g.level), true);
    for (auto& s : d.sections) {
        f(s->visible, QStringLiteral("visible"), false);
        for (auto& o : s->objects) {
            f(o->visible, objectLabel(*o), false);
            f(o->value, objectLabel(*o), false);
            f(o->width, objectLabel(*o), false);
            f(o->height, objectLabel(*o), false);
            for (ExpressionText& l : o->links) f(l, objectLabel(*o), true);
        }
    }
}

std::unique_ptr<ReportModel> buildModel(std::unique_ptr<ReportDef> def) {
    auto m = std::make_unique<ReportModel>();
    Problems problems(def->fileName);
    for (FormulaDef& f : def->formulas)
        parseInto(f.text, QStringLiteral("{@") + f.name + u'}', problems);
    forEachExpression(
        *def, [&](ExpressionText& e, const QString& what, bool) { parseInto(e, what, problems); });
    problems.throwIfAny();

    for (const FormulaDef& f : def->formulas)
        m->formulas.push_back(Access::makeFormula(def->fileName, f));
    auto bind = [&](const NodePtr& n, const QString& what) {
        try {
            bindRefs(n, m->formulas);
        } catch (const FormulaProblem& p) {
            problems.add(what, p);
        }
    };
    for (const FormulaDef& f : def->formulas)
        bind(f.text.node, QStringLiteral("{@") + f.name + u'}');
    forEachExpression(*def,
                      [&](ExpressionText& e, const QString& what, bool) { bind(e.node, what); });
    problems.throwIfAny();

    // A formula that reaches itself through its references has no value.
    const size_t count = m->formulas.size();
    std::vector<int> state(count, 0);  // 0 new, 1 on the path, 2 done
    std::function<void(size_t)> visit = [&](size_t i) {
        state[i] = 1;
        std::function<void(const NodePtr&)> walk = [&](const NodePtr& n) {
            if (!n) return;
            if (n->kind == NodeKind::FormulaRef && n->slot >= 0) {
                const size_t j = size_t(n->slot);
                if (state[j] == 1)
                    throw Error(
                        reporterr::FormulaError,
                        formulaProblemText(
                            def->fileName, m->formulas[i].name(),
                            FormulaProblem(n->line, n->column,
                                           say("kaavat viittaavat kehässä toisiinsa: %1",
                                               "the formulas refer to each other in a cycle: %1")
                                               .arg(m->formulas[j].name()))));
                if (state[j] == 0) visit(j);
            }
            for (const NodePtr& a : n->args) walk(a);
        };
        walk(Access::node(m->formulas[i]));
        state[i] = 2;
    };
    for (size_t i = 0; i < count; ++i)
        if (state[i] == 0) visit(i);

    // Totals belong to sections; a selection, filter, group key, sort or link has none.
    forEachExpression(*def, [&](ExpressionText& e, const QString& what, bool noTotals) {
        if (!noTotals) return;
        if (const Node* t = totalWithin(e.node, m->formulas))
            problems.add(what,
                         FormulaProblem(t->line, t->column,
                                        say("summa ei kuulu rajaukseen, ryhmään eikä lajitteluun",
                                            "a total cannot stand in a selection, group or sort")));
    });
    problems.throwIfAny();

    m->selection = def->data.selection;
    for (auto& sub : def->subreports) {
        const QString name = sub->name;
        m->subreports.emplace_back(name, Access::makeReport(buildModel(std::move(sub))));
    }
    def->subreports.clear();
    m->def = std::move(def);
    return m;
}

const std::vector<SectionDef*> sectionsInOrder(ReportDef& d) {
    std::vector<SectionDef*> out;
    for (auto& s : d.sections) out.push_back(s.get());
    const int groups = int(d.groups.size());
    std::stable_sort(out.begin(), out.end(), [groups](const SectionDef* a, const SectionDef* b) {
        return sectionNumber(a->kind, a->group, groups) < sectionNumber(b->kind, b->group, groups);
    });
    return out;
}

}  // namespace

void Formula::setText(const QString& text) {
    NodePtr node;
    try {
        node = parseFormula(text);
        checkCalls(node);
        if (!isConstantExpression(node)) {
            const Node* bad = firstNode(node, [](const Node& n) {
                return n.kind == NodeKind::Field || n.kind == NodeKind::FormulaRef ||
                       n.kind == NodeKind::Special || isTotalCall(n) ||
                       n.kind == NodeKind::Compare || n.kind == NodeKind::Arithmetic ||
                       n.kind == NodeKind::And || n.kind == NodeKind::Or ||
                       n.kind == NodeKind::Not || n.kind == NodeKind::In || n.kind == NodeKind::If;
            });
            throw FormulaProblem(bad ? bad->line : 1, bad ? bad->column : 1,
                                 say("kaavalle annettu arvo voi olla vain vakio",
                                     "a value given to a formula can only be a constant"));
        }
        ConstantScope scope{QLocale::c()};
        evaluate(node, scope);  // an impossible date is refused here, where it was given
    } catch (const FormulaProblem& p) {
        throw formulaError(file_, name(), p);
    }
    text_ = text;
    node_ = node;
}

Report::Report() = default;
Report::~Report() = default;
Report::Report(Report&&) noexcept = default;
Report& Report::operator=(Report&&) noexcept = default;

Report Report::open(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(reporterr::BadDefinition, say("%1: raporttimäärittelyä ei voi lukea: %2",
                                                  "%1: the report definition cannot be read: %2")
                                                  .arg(name, file.errorString()));
    auto def = readDefinition(name, file.readAll());
    Report r;
    r.m_ = buildModel(std::move(def));
    r.m_->folder = QFileInfo(path).absolutePath();
    return r;
}

std::vector<Formula>& Report::formulas() { return m_->formulas; }

QString Report::selection() const { return m_->selection.text; }

void Report::setSelection(const QString& formula) {
    ExpressionText e{formula, formula.trimmed().isEmpty() ? 0 : 1, {}};
    try {
        e.node = parseFormula(formula);
        checkCalls(e.node);
        bindRefs(e.node, m_->formulas);
        if (const Node* t = totalWithin(e.node, m_->formulas))
            throw FormulaProblem(
                t->line, t->column,
                say("summa ei kuulu rajaukseen", "a total cannot stand in a selection"));
    } catch (const FormulaProblem& p) {
        throw formulaError(m_->def->fileName, QStringLiteral("selection"), p);
    }
    m_->selection = e;
}

QStringList Report::fieldNames(const RunContext& context) const {
    const DataDef& d = m_->def->data;
    QStringList tables;
    if (!d.present) return {};
    tables << d.from;
    for (const JoinDef& j : d.joins) tables << j.table;
    tables << d.once;
    QStringList out;
    for (const QString& t : tables) {
        if (!db::hasTable(context.db, t))
            throw Error(reporterr::FormulaError, say("%1: taulua %2 ei ole tietokannassa",
                                                     "%1: the database has no table %2")
                                                     .arg(m_->def->fileName, t));
        for (const db::FieldDef& f : db::tableDef(context.db, t).fields)
            out << u'{' + t + u'.' + f.name + u'}';
    }
    return out;
}

void Report::addSortField(const QString& field, SortDirection direction) {
    SortDef s{{field, 1, {}}, direction == SortDirection::Descending};
    try {
        s.key.node = parseFormula(field);
        checkCalls(s.key.node);
        bindRefs(s.key.node, m_->formulas);
        if (!s.key.node)
            throw FormulaProblem(1, 1, say("lajittelukenttä puuttuu", "the sort field is missing"));
        if (const Node* t = totalWithin(s.key.node, m_->formulas))
            throw FormulaProblem(
                t->line, t->column,
                say("summa ei kuulu lajitteluun", "a total cannot stand in a sort"));
    } catch (const FormulaProblem& p) {
        throw formulaError(m_->def->fileName, QStringLiteral("sort"), p);
    }
    m_->callerSorts.push_back(s);
}

int Report::sectionCount() const { return 5 + 2 * int(m_->def->groups.size()); }

void Report::addPicture(int section, const QString& image, double leftMm, double topMm) {
    ReportDef& d = *m_->def;
    const int groups = int(d.groups.size());
    if (section < 1 || section > sectionCount())
        throw Error(errc::InvalidProcedureCall,
                    say("%1: raportissa ei ole osaa %2", "%1: the report has no section %2")
                        .arg(d.fileName)
                        .arg(section));
    SectionDef* target = nullptr;
    for (SectionDef* s : sectionsInOrder(d))
        if (!target && sectionNumber(s->kind, s->group, groups) == section) target = s;
    if (!target) {
        // An undeclared kind is an empty section that takes the picture.
        auto s = std::make_unique<SectionDef>();
        const SectionKind kinds[] = {SectionKind::ReportHeader, SectionKind::PageHeader};
        if (section <= 2)
            s->kind = kinds[section - 1];
        else if (section <= 2 + groups) {
            s->kind = SectionKind::GroupHeader;
            s->group = section - 2;
        } else if (section == 3 + groups)
            s->kind = SectionKind::Detail;
        else if (section <= 3 + 2 * groups) {
            s->kind = SectionKind::GroupFooter;
            s->group = 3 + 2 * groups - section + 1;
        } else if (section == 4 + 2 * groups)
            s->kind = SectionKind::ReportFooter;
        else
            s->kind = SectionKind::PageFooter;
        s->exported = s->kind != SectionKind::PageHeader && s->kind != SectionKind::PageFooter;
        target = s.get();
        d.sections.push_back(std::move(s));
    }
    auto o = std::make_unique<ObjectDef>();
    o->kind = QStringLiteral("picture");
    o->content = image;
    o->x = leftMm;
    o->y = topMm;
    target->objects.push_back(std::move(o));
}

std::vector<TextObject*> Report::textObjects() {
    std::vector<TextObject*> out;
    for (SectionDef* s : sectionsInOrder(*m_->def)) {
        std::vector<ObjectDef*> texts;
        for (auto& o : s->objects)
            if (o->kind == u"text" && o->translate) texts.push_back(o.get());
        std::stable_sort(texts.begin(), texts.end(),
                         [](const ObjectDef* a, const ObjectDef* b) { return a->x < b->x; });
        for (ObjectDef* o : texts) out.push_back(&o->textObject);
    }
    return out;
}

QStringList Report::subreportNames() const {
    QStringList out;
    for (const auto& s : m_->subreports) out << s.first;
    return out;
}

Report& Report::subreport(const QString& name) {
    for (auto& s : m_->subreports)
        if (s.first == name) return *s.second;
    for (auto& s : m_->subreports)
        if (s.first.compare(name, Qt::CaseInsensitive) == 0) return *s.second;
    throw Error(reporterr::BadDefinition, say("%1: raportissa ei ole alaraporttia '%2'",
                                              "%1: the report has no sub-report '%2'")
                                              .arg(m_->def->fileName, name));
}

}  // namespace kx::platform::report
