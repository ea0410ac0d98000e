#include "platform/report/definition.h"
#include "platform/report/model.h"
#include "platform/report/report_errors.h"

#include "platform/error.h"

#include <QRegularExpression>
#include <QSet>

namespace kx::platform::report {

namespace {

struct Line {
    QString text;
    int number = 0;
};

enum class Block { None, Report, Data, Formulas, Group, Section };

const QSet<QString> kObjectKinds = {"text",    "field",   "line",     "box",
                                    "picture", "barcode", "subreport"};
const QSet<QString> kSectionKeys = {"height",    "visible", "new-page", "keep-together",
                                    "at-bottom", "columns", "export"};

bool isNumber(const QString& s) {
    bool ok = false;
    s.trimmed().toDouble(&ok);
    return ok && !s.contains(u',');
}

// Splits at the separator outside quotes, braces and parentheses.
QStringList splitTopLevel(const QString& s, QChar separator) {
    QStringList out;
    QString part;
    int depth = 0;
    QChar quote;
    for (QChar c : s) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'{' || c == u'(' || c == u'[') {
            ++depth;
        } else if (c == u'}' || c == u')' || c == u']') {
            --depth;
        } else if (c == separator && depth == 0) {
            out << part;
            part.clear();
            continue;
        }
        part += c;
    }
    out << part;
    return out;
}

class Reader {
  public:
    Reader(const QString& fileName, const QByteArray& bytes) : file_(fileName), bytes_(bytes) {}

    std::unique_ptr<ReportDef> run() {
        auto main = std::make_unique<ReportDef>();
        main->fileName = file_;
        QByteArray b = bytes_;
        if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
        const QString text = QString::fromUtf8(b);
        QStringList raw = text.split(u'\n');
        for (QString& l : raw)
            if (l.endsWith(u'\r')) l.chop(1);
        if (raw.isEmpty() || raw[0].trimmed() != QLatin1String("kxreport 1"))
            throw Error(20520,
                        say("%1: tiedosto ei ole raporttimäärittely: sen ensimmäinen rivi ei "
                            "ole \"kxreport 1\"",
                            "%1: the file is not a report definition: its first line is not "
                            "\"kxreport 1\"")
                            .arg(file_));
        std::vector<Line> lines;
        for (int i = 1; i < raw.size(); ++i) {
            const QString& l = raw[i];
            const QString t = l.trimmed();
            if (t.isEmpty() || t.startsWith(u'#')) continue;
            if (l[0] == u' ' || l[0] == u'\t') {
                if (lines.empty()) {
                    problem(i + 1, say("jatkorivi ilman edeltävää riviä",
                                       "a continuation line without a line before it"));
                    continue;
                }
                lines.back().text += u' ' + t;
                continue;
            }
            lines.push_back({t, i + 1});
        }
        report_ = main.get();
        for (const Line& l : lines) {
            line_ = l.number;
            if (l.text.startsWith(u'['))
                blockHeader(l.text);
            else
                blockLine(l.text);
        }
        if (report_ != main.get())
            problem(line_, say("[end subreport] puuttuu", "[end subreport] is missing"));
        check(*main);
        for (auto& s : main->subreports) check(*s);
        if (!problems_.isEmpty()) throw Error(20520, problems_.join(u'\n'));
        return main;
    }

  private:
    void problem(int line, const QString& what) {
        problems_ << QStringLiteral("%1:%2: %3").arg(file_).arg(line).arg(what);
    }
    void problem(const QString& what) { problem(line_, what); }

    bool flag(const QString& key, const QString& value) {
        if (value == u"yes") return true;
        if (value == u"no") return false;
        problem(say("asetuksen '%1' arvo on yes tai no, ei '%2'",
                    "the setting '%1' takes yes or no, not '%2'")
                    .arg(key, value));
        return false;
    }

    void blockHeader(const QString& text) {
        if (!text.endsWith(u']')) {
            problem(say("lohkon otsikko päättyy merkkiin ]", "a block header ends with ]"));
            block_ = Block::None;
            return;
        }
        const QString inner = text.mid(1, text.size() - 2).trimmed();
        const qsizetype blank = inner.indexOf(u' ');
        const QString kind = blank < 0 ? inner : inner.left(blank);
        const QString name = blank < 0 ? QString() : inner.mid(blank + 1).trimmed();
        section_ = nullptr;
        group_ = nullptr;
        auto numbered = [&](int& n) {
            bool ok = false;
            n = name.toInt(&ok);
            if (!ok || n < 1) {
                problem(say("lohkon [%1] numero puuttuu tai on virheellinen",
                            "the block [%1] needs a number from 1")
                            .arg(inner));
                return false;
            }
            return true;
        };
        if (kind == u"subreport") {
            if (report_->name.size() || report_ != root()) {
                problem(say("alaraportin sisällä ei voi olla alaraporttia",
                            "a sub-report cannot hold another sub-report"));
            } else if (name.isEmpty()) {
                problem(say("alaraportin nimi puuttuu", "the sub-report has no name"));
            } else {
                for (auto& s : report_->subreports)
                    if (s->name == name)
                        problem(say("alaraportti '%1' on jo määritelty",
                                    "the sub-report '%1' is defined twice")
                                    .arg(name));
                auto sub = std::make_unique<ReportDef>();
                sub->fileName = file_;
                sub->name = name;
                report_->subreports.push_back(std::move(sub));
                parent_ = report_;
                report_ = report_->subreports.back().get();
            }
            block_ = Block::None;
            return;
        }
        if (kind == u"end" && name == u"subreport") {
            if (!parent_)
                problem(say("[end subreport] ilman alaraporttia",
                            "[end subreport] without a sub-report"));
            else {
                report_ = parent_;
                parent_ = nullptr;
            }
            block_ = Block::None;
            return;
        }
        if (kind == u"report" && name.isEmpty()) {
            block_ = Block::Report;
            return;
        }
        if (kind == u"data" && name.isEmpty()) {
            block_ = Block::Data;
            if (report_->data.present)
                problem(say("lohko [data] on jo määritelty", "the block [data] is defined twice"));
            report_->data.present = true;
            return;
        }
        if (kind == u"formulas" && name.isEmpty()) {
            block_ = Block::Formulas;
            return;
        }
        if (kind == u"group") {
            int n = 0;
            block_ = Block::None;
            if (!numbered(n)) return;
            if (n != int(report_->groups.size()) + 1) {
                problem(say("ryhmät numeroidaan järjestyksessä 1:stä; odotettiin [group %1]",
                            "groups are numbered in order from 1; expected [group %1]")
                            .arg(report_->groups.size() + 1));
                return;
            }
            report_->groups.push_back({n, line_, {}, false, {}});
            group_ = &report_->groups.back();
            block_ = Block::Group;
            return;
        }
        static const std::map<QString, SectionKind> sections = {
            {"report-header", SectionKind::ReportHeader},
            {"page-header", SectionKind::PageHeader},
            {"group-header", SectionKind::GroupHeader},
            {"detail", SectionKind::Detail},
            {"group-footer", SectionKind::GroupFooter},
            {"report-footer", SectionKind::ReportFooter},
            {"page-footer", SectionKind::PageFooter}};
        const auto s = sections.find(kind);
        if (s == sections.end()) {
            problem(say("tuntematon lohko [%1]", "unknown block [%1]").arg(inner));
            block_ = Block::None;
            return;
        }
        auto sec = std::make_unique<SectionDef>();
        sec->kind = s->second;
        sec->line = line_;
        sec->exported =
            sec->kind != SectionKind::PageHeader && sec->kind != SectionKind::PageFooter;
        const bool grouped =
            sec->kind == SectionKind::GroupHeader || sec->kind == SectionKind::GroupFooter;
        if (grouped) {
            if (!numbered(sec->group)) {
                block_ = Block::None;
                return;
            }
        } else if (!name.isEmpty()) {
            problem(
                say("lohkolla [%1] ei ole numeroa", "the block [%1] takes no number").arg(kind));
        }
        section_ = sec.get();
        report_->sections.push_back(std::move(sec));
        block_ = Block::Section;
    }

    const ReportDef* root() const { return parent_ ? parent_ : report_; }

    void blockLine(const QString& text) {
        if (block_ == Block::Section) {
            const QString word = text.section(QRegularExpression(QStringLiteral("[\\s=:]")), 0, 0);
            if (kObjectKinds.contains(word)) {
                objectLine(word, text.mid(word.size()));
                return;
            }
            if (!kSectionKeys.contains(word)) {
                problem(say("tuntematon objektin laji '%1'", "unknown object kind '%1'").arg(word));
                return;
            }
        }
        const qsizetype eq = text.indexOf(u'=');
        const QString key = (eq < 0 ? text : text.left(eq)).trimmed();
        const QString value = eq < 0 ? QString() : text.mid(eq + 1).trimmed();
        const bool bare = eq < 0;
        switch (block_) {
            case Block::None:
                problem(say("rivi ei kuulu mihinkään lohkoon", "the line belongs to no block"));
                return;
            case Block::Report:
                reportKey(key, value, bare);
                return;
            case Block::Data:
                dataKey(key, value, bare);
                return;
            case Block::Formulas:
                if (bare) {
                    problem(say("kaava kirjoitetaan Nimi = lauseke",
                                "a formula is written Name = expression"));
                    return;
                }
                for (const FormulaDef& f : report_->formulas)
                    if (f.name == key) {
                        problem(
                            say("kaava '%1' on jo määritelty", "the formula '%1' is defined twice")
                                .arg(key));
                        return;
                    }
                if (key.isEmpty() || key.contains(u'{') || key.contains(u'}')) {
                    problem(say("kaavan nimi '%1' ei kelpaa", "the formula name '%1' is not valid")
                                .arg(key));
                    return;
                }
                report_->formulas.push_back({key, {value, line_, {}}});
                return;
            case Block::Group:
                groupKey(key, value, bare);
                return;
            case Block::Section:
                sectionKey(key, value, bare);
                return;
        }
    }

    void unknownKey(const QString& key) {
        problem(say("tuntematon asetus '%1'", "unknown setting '%1'").arg(key));
    }
    void needsValue(const QString& key) {
        problem(say("asetukselta '%1' puuttuu arvo", "the setting '%1' has no value").arg(key));
    }

    void numbers(const QString& key, const QString& value, int count) {
        const QStringList parts =
            value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        bool ok = parts.size() == count;
        for (const QString& p : parts) ok = ok && isNumber(p);
        if (!ok)
            problem(say("asetuksen '%1' arvo on %2 lukua millimetreinä",
                        "the setting '%1' takes %2 numbers in millimetres")
                        .arg(key)
                        .arg(count));
    }

    void font(const QString& value) {
        // "DejaVu Sans, 9", "bold,11", "\"DejaVu Serif\",10,italic"
        const QStringList parts = value.split(u',');
        for (const QString& raw : parts) {
            const QString p = raw.trimmed();
            if (p.isEmpty()) {
                problem(
                    say("kirjasimen määrittely '%1' on virheellinen", "the font '%1' is not valid")
                        .arg(value));
                return;
            }
        }
    }

    void reportKey(const QString& key, const QString& value, bool bare) {
        if (bare) return needsValue(key);
        if (key == u"title")
            report_->title = value;
        else if (key == u"page") {
            if (value != u"A4 portrait" && value != u"A4 landscape")
                problem(say("sivu on 'A4 portrait' tai 'A4 landscape', ei '%1'",
                            "the page is 'A4 portrait' or 'A4 landscape', not '%1'")
                            .arg(value));
            report_->page = value;
        } else if (key == u"margins") {
            numbers(key, value, 4);
            report_->margins = value;
        } else if (key == u"font") {
            font(value);
            report_->font = value;
        } else if (key == u"logo-box") {
            numbers(key, value, 2);
            report_->logoBox = value;
        } else if (key == u"null-text") {
            report_->nullText = value;
        } else if (key == u"if-empty") {
            if (value != u"nothing" && value != u"pages")
                problem(say("if-empty on 'nothing' tai 'pages', ei '%1'",
                            "if-empty is 'nothing' or 'pages', not '%1'")
                            .arg(value));
            report_->emptyMakesNothing = value == u"nothing";
        } else {
            unknownKey(key);
        }
    }

    void dataKey(const QString& key, const QString& value, bool bare) {
        DataDef& d = report_->data;
        if (bare) return needsValue(key);
        if (key == u"from") {
            if (!d.from.isEmpty()) problem(say("taulu from on jo annettu", "from is given twice"));
            d.from = value;
            d.fromLine = line_;
        } else if (key == u"join" || key == u"left join") {
            const qsizetype on = value.indexOf(QStringLiteral(" on "), 0, Qt::CaseInsensitive);
            if (on <= 0) {
                problem(say("liitos kirjoitetaan Taulu on ehto",
                            "a join is written Table on condition"));
                return;
            }
            d.joins.push_back({value.left(on).trimmed(),
                               key != u"join",
                               {value.mid(on + 4).trimmed(), line_, {}}});
        } else if (key == u"once") {
            d.once << value;
        } else if (key == u"filter") {
            d.filter = {value, line_, {}};
        } else if (key == u"selection") {
            d.selection = {value, line_, {}};
        } else if (key == u"sort") {
            for (const QString& raw : splitTopLevel(value, u',')) {
                QString item = raw.trimmed();
                bool descending = false;
                if (item.startsWith(u'+') || item.startsWith(u'-')) {
                    descending = item[0] == u'-';
                    item = item.mid(1).trimmed();
                }
                if (item.isEmpty()) {
                    problem(say("lajitteluavain puuttuu", "a sort key is missing"));
                    continue;
                }
                d.sort.push_back({{item, line_, {}}, descending});
            }
        } else {
            unknownKey(key);
        }
    }

    void groupKey(const QString& key, const QString& value, bool bare) {
        if (key == u"by" && !bare && !value.isEmpty()) {
            group_->by = {value, line_, {}};
        } else if (key == u"order" && !bare) {
            if (value != u"ascending" && value != u"descending")
                problem(say("järjestys on ascending tai descending",
                            "the order is ascending or descending"));
            group_->descending = value == u"descending";
        } else if (key == u"new-page" && !bare) {
            if (value != u"before" && value != u"after")
                problem(say("new-page on before tai after", "new-page is before or after"));
            group_->settings[key] = value;
        } else if (key == u"reset-page-number" || key == u"keep-together" ||
                   key == u"repeat-header") {
            group_->settings[key] =
                bare || flag(key, value) ? QStringLiteral("yes") : QStringLiteral("no");
        } else {
            key == u"by" || key == u"order" || key == u"new-page" ? needsValue(key)
                                                                  : unknownKey(key);
        }
    }

    void sectionKey(const QString& key, const QString& value, bool bare) {
        SectionDef& s = *section_;
        if (key == u"height" && !bare) {
            if (!isNumber(value))
                problem(
                    say("korkeus on luku millimetreinä", "the height is a number in millimetres"));
            s.height = value.toDouble();
        } else if (key == u"visible" && !bare) {
            s.visible = {value, line_, {}};
        } else if (key == u"export") {
            s.exported = bare || flag(key, value);
        } else if (key == u"new-page" && !bare) {
            if (value != u"before" && value != u"after")
                problem(say("new-page on before tai after", "new-page is before or after"));
            s.settings[key] = value;
        } else if (key == u"keep-together" || key == u"at-bottom") {
            s.settings[key] =
                bare || flag(key, value) ? QStringLiteral("yes") : QStringLiteral("no");
        } else if (key == u"columns" && !bare) {
            const QStringList p = value.split(u',');
            bool ok = false;
            if (p.size() != 2 || p[0].trimmed().toInt(&ok) < 1 || !ok || !isNumber(p[1]))
                problem(
                    say("columns kirjoitetaan määrä, leveys", "columns is written count, width"));
            s.settings[key] = value;
        } else {
            needsValue(key);
        }
    }

    // kind attr=value ... : content
    void objectLine(const QString& kind, const QString& rest) {
        auto o = std::make_unique<ObjectDef>();
        o->kind = kind;
        o->line = line_;
        qsizetype i = 0;
        const qsizetype n = rest.size();
        bool hasContent = false;
        while (i < n) {
            while (i < n && rest[i].isSpace()) ++i;
            if (i >= n) break;
            if (rest[i] == u':' && (i + 1 >= n || rest[i + 1].isSpace())) {
                o->content = rest.mid(i + 1).trimmed();
                hasContent = true;
                break;
            }
            const qsizetype start = i;
            while (i < n && !rest[i].isSpace() && rest[i] != u'=') ++i;
            const QString key = rest.mid(start, i - start);
            QString value = QStringLiteral("yes");
            bool bare = true;
            if (i < n && rest[i] == u'=') {
                bare = false;
                ++i;
                value.clear();
                if (i < n && rest[i] == u'"') {
                    ++i;
                    bool closed = false;
                    while (i < n) {
                        if (rest[i] == u'"') {
                            if (i + 1 < n && rest[i + 1] == u'"') {
                                value += u'"';
                                i += 2;
                                continue;
                            }
                            ++i;
                            closed = true;
                            break;
                        }
                        value += rest[i++];
                    }
                    if (!closed)
                        problem(say("lainausmerkki puuttuu arvon '%1' lopusta",
                                    "the value of '%1' has no closing quote")
                                    .arg(key));
                } else {
                    while (i < n && !rest[i].isSpace()) value += rest[i++];
                }
            }
            attribute(*o, key, value, bare);
        }
        static const QSet<QString> needsContent = {"field", "barcode", "picture", "subreport"};
        if (needsContent.contains(kind) && (!hasContent || o->content.isEmpty()))
            problem(say("objektilta %1 puuttuu sisältö ' : ...'",
                        "the %1 object has no content ' : ...'")
                        .arg(kind));
        if (kind == u"field" || kind == u"barcode") o->value = {o->content, line_, {}};
        if (kind == u"text") detail::Access::setText(o->textObject, o->content);
        section_->objects.push_back(std::move(o));
    }

    void attribute(ObjectDef& o, const QString& key, const QString& value, bool bare) {
        static const QSet<QString> common = {"x",    "y",       "w",    "h",
                                             "name", "visible", "font", "align"};
        static const std::map<QString, QSet<QString>> own = {
            {"text", {"wrap", "translate"}},
            {"field", {"format", "blank-zero", "wrap"}},
            {"line", {"weight"}},
            {"box", {"weight", "fill"}},
            {"picture", {}},
            {"barcode", {"symbology"}},
            {"subreport", {"link"}}};
        if (!common.contains(key) && !own.at(o.kind).contains(key)) {
            problem(
                say("objektilla %1 ei ole ominaisuutta '%2'", "the %1 object has no attribute '%2'")
                    .arg(o.kind, key));
            return;
        }
        static const QSet<QString> flags = {"wrap", "translate", "blank-zero"};
        if (bare && !flags.contains(key)) {
            problem(say("ominaisuudelta '%1' puuttuu arvo", "the attribute '%1' has no value")
                        .arg(key));
            return;
        }
        o.attributes[key] = value;
        if (key == u"x" || key == u"y" || key == u"w" || key == u"h" || key == u"weight") {
            if (isNumber(value)) {
                const double v = value.toDouble();
                if (key == u"x") o.x = v;
                if (key == u"y") o.y = v;
                if (key == u"w") o.w = v;
                if (key == u"h") o.h = v;
            } else if (o.kind == u"box" && key == u"w") {
                o.width = {value, line_, {}};
            } else if (o.kind == u"box" && key == u"h") {
                o.height = {value, line_, {}};
            } else {
                problem(say("ominaisuuden '%1' arvo on luku millimetreinä",
                            "the attribute '%1' is a number in millimetres")
                            .arg(key));
            }
        } else if (key == u"name") {
            o.name = value;
        } else if (key == u"visible") {
            o.visible = {value, line_, {}};
        } else if (key == u"font") {
            font(value);
        } else if (key == u"align") {
            if (value != u"left" && value != u"right" && value != u"center")
                problem(say("tasaus on left, right tai center", "align is left, right or center"));
        } else if (key == u"format") {
            o.format = value;
        } else if (key == u"blank-zero") {
            o.blankZero = flag(key, value);
        } else if (key == u"wrap") {
            o.wrap = flag(key, value);
        } else if (key == u"translate") {
            o.translate = flag(key, value);
        } else if (key == u"symbology") {
            if (value != u"fi-bank" && value != u"code128")
                problem(say("viivakoodin laji on fi-bank tai code128",
                            "the symbology is fi-bank or code128"));
        } else if (key == u"link") {
            o.links.push_back({value, line_, {}});
        }
    }

    // What can be seen only when the whole file has been read.
    void check(const ReportDef& r) {
        if (r.data.present && r.data.from.isEmpty())
            problem(r.sections.empty() ? line_ : r.sections.front()->line,
                    say("lohkosta [data] puuttuu from", "the block [data] has no from"));
        for (const GroupDef& g : r.groups)
            if (!g.by.present())
                problem(g.line, say("ryhmältä %1 puuttuu by", "group %1 has no by").arg(g.level));
        for (const auto& s : r.sections) {
            if ((s->kind == SectionKind::GroupHeader || s->kind == SectionKind::GroupFooter) &&
                s->group > int(r.groups.size()))
                problem(
                    s->line,
                    say("ryhmää %1 ei ole määritelty", "group %1 is not defined").arg(s->group));
            for (const auto& o : s->objects) {
                if (o->kind != u"subreport") continue;
                bool found = false;
                for (const auto& sub : r.subreports) found = found || sub->name == o->content;
                if (!found)
                    problem(o->line, say("alaraporttia '%1' ei ole määritelty",
                                         "the sub-report '%1' is not defined")
                                         .arg(o->content));
            }
        }
    }

    QString file_;
    QByteArray bytes_;
    QStringList problems_;
    int line_ = 1;
    Block block_ = Block::None;
    ReportDef* report_ = nullptr;
    ReportDef* parent_ = nullptr;
    SectionDef* section_ = nullptr;
    GroupDef* group_ = nullptr;
};

}  // namespace

std::unique_ptr<ReportDef> readDefinition(const QString& fileName, const QByteArray& bytes) {
    return Reader(fileName, bytes).run();
}

}  // namespace kx::platform::report
