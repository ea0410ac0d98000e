// Bands cut into pages: page breaks asked for by sections and groups,
// groups kept together, group headers repeated on continuation pages,
// sections placed at the foot of their page, labels in columns, and cuts
// between the lines of wrapped texts and the rows of sub-reports.

#include "platform/report/layout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

namespace kx::platform::report {

namespace {

constexpr double kEps = 1e-6;

bool setting(const std::map<QString, QString>& s, const char* key, const char* value = "yes") {
    const auto f = s.find(QString::fromLatin1(key));
    return f != s.end() && f->second == QLatin1String(value);
}

// A section's settings that place its bands, read once per section.
struct Placement {
    bool atBottom = false, keepTogether = false, breakBefore = false, breakAfter = false;
    const QString* columns = nullptr;  // "count, width" of labels; null: none
};

class Placements {
  public:
    const Placement& of(const SectionDef& s) {
        auto it = kept_.find(&s);
        if (it == kept_.end()) {
            Placement p;
            p.atBottom = setting(s.settings, "at-bottom");
            p.keepTogether = setting(s.settings, "keep-together");
            p.breakBefore = setting(s.settings, "new-page", "before");
            p.breakAfter = setting(s.settings, "new-page", "after");
            if (const auto c = s.settings.find(QStringLiteral("columns")); c != s.settings.end())
                p.columns = &c->second;
            it = kept_.emplace(&s, p).first;
        }
        return it->second;
    }

  private:
    std::unordered_map<const SectionDef*, Placement> kept_;
};

class Paginator {
  public:
    Paginator(const std::vector<Band>& bands, const PageGeometry& page, double header,
              double footer)
        : bands_(bands),
          page_(page),
          top_(page.top + header),
          bottom_(page.size.height() - page.bottom - footer) {}

    std::vector<LaidOutPage> pages;
    std::vector<const GroupSpan*> repeating;  // open groups whose headers repeat
    Placements placements;

    void startPage() {
        flushColumns();
        closePage();
        // Pages of one list hold about as many items each: room for as many
        // as the last page took saves growing the new one item by item.
        const size_t expected = pages.empty() ? 0 : pages.back().items.size();
        pages.emplace_back();
        pages.back().items.reserve(expected);
        pages.back().row = pages.size() > 1 ? pages[pages.size() - 2].row : -1;
        cursor_ = top_;
        empty_ = true;
        pending_ = false;
        for (const GroupSpan* g : repeating)
            for (size_t h : g->headers) put(bands_[h], cursor_), cursor_ += bands_[h].height;
    }
    void finish() {
        flushColumns();
        closePage();
    }
    bool empty() const { return empty_; }
    void breakBefore() {
        if (!empty_ || pending_) startPage();
    }
    void breakAfter() { pending_ = true; }
    double room() const { return bottom_ - bottomUsed() - cursor_; }
    double fullRoom() const { return bottom_ - top_; }

    void place(Band&& band) {
        if (pending_) startPage();
        const Placement& s = placements.of(*band.section);
        if (s.atBottom) return placeAtBottom(std::move(band));
        if (s.columns) return placeInColumns(std::move(band), *s.columns);
        flushColumns();
        const bool keep = s.keepTogether;
        for (;;) {
            if (band.height <= room() + kEps) {
                putOwn(band, cursor_);
                cursor_ += band.height;
                return;
            }
            if (keep && !empty_ && band.height <= fullRoom() + kEps) {
                startPage();
                continue;
            }
            double cut = 0;
            if (!keep || band.height > fullRoom() + kEps)
                for (double p : band.breaks)
                    if (p <= room() + kEps) cut = p;
            if (cut > 0) {
                Band rest = split(band, cut);
                putOwn(band, cursor_);
                cursor_ += band.height;
                startPage();
                band = std::move(rest);
                continue;
            }
            if (empty_) {  // larger than a page and nowhere to cut: it runs over
                putOwn(band, cursor_);
                cursor_ += band.height;
                return;
            }
            startPage();
        }
    }

  private:
    // The part below the cut becomes a band of its own.
    static Band split(Band& band, double cut) {
        Band rest;
        rest.section = band.section;
        rest.row = band.row;
        rest.height = band.height - cut;
        std::vector<PaintItem> above;
        for (PaintItem& i : band.items) {
            if (i.rect.top() >= cut - kEps) {
                i.rect.translate(0, -cut);
                rest.items.push_back(std::move(i));
            } else {
                above.push_back(std::move(i));
            }
        }
        for (double p : band.breaks)
            if (p > cut + kEps) rest.breaks.push_back(p - cut);
        band.items = std::move(above);
        band.height = cut;
        band.breaks.clear();
        return rest;
    }

    // A band kept for later pages (a repeated header) is copied; one of
    // the paginator's own gives its items up.
    void put(const Band& band, double y, double x = 0) {
        Band copy = band;
        putOwn(copy, y, x);
    }
    void putOwn(Band& band, double y, double x = 0) {
        if (pages.empty()) startPage();
        LaidOutPage& p = pages.back();
        for (PaintItem& item : band.items) {
            item.rect.translate(page_.left + x, y);
            p.items.push_back(std::move(item));
        }
        band.items.clear();
        if (empty_ && band.row >= 0) p.row = band.row;
        if (p.row < 0) p.row = band.row;
        empty_ = false;
    }

    double bottomUsed() const {
        double h = 0;
        for (const Band& b : atBottom_) h += b.height;
        return h;
    }

    void placeAtBottom(Band band) {
        flushColumns();
        if (band.height > room() + kEps && !empty_) startPage();
        if (pages.empty()) startPage();
        if (empty_ && band.row >= 0) pages.back().row = band.row;
        empty_ = false;
        atBottom_.push_back(std::move(band));
    }

    void closePage() {
        if (pages.empty()) return;
        double y = bottom_ - bottomUsed();
        const bool wasEmpty = empty_;
        for (Band& b : atBottom_) putOwn(b, y), y += b.height;
        empty_ = wasEmpty;
        atBottom_.clear();
    }

    // Labels: across, then down.
    void placeInColumns(Band band, const QString& columns) {
        const QStringList p = columns.split(u',');
        const int count = p.value(0).trimmed().toInt();
        const double width = p.value(1).trimmed().toDouble();
        if (columnSection_ != band.section || column_ >= count) {
            flushColumns();
            if (band.height > room() + kEps && !empty_) startPage();
            columnSection_ = band.section;
            column_ = 0;
            rowHeight_ = 0;
        }
        putOwn(band, cursor_, column_ * width);
        rowHeight_ = std::max(rowHeight_, band.height);
        ++column_;
    }
    void flushColumns() {
        if (!columnSection_) return;
        cursor_ += rowHeight_;
        columnSection_ = nullptr;
        column_ = 0;
        rowHeight_ = 0;
    }

    const std::vector<Band>& bands_;
    PageGeometry page_;
    double top_, bottom_;
    double cursor_ = 0;
    bool empty_ = true;
    bool pending_ = false;
    std::vector<Band> atBottom_;
    const SectionDef* columnSection_ = nullptr;
    int column_ = 0;
    double rowHeight_ = 0;
};

}  // namespace

std::vector<LaidOutPage> paginate(std::vector<Band> bands, const std::vector<GroupSpan>& spans,
                                  const std::vector<GroupDef>& groups, const PageGeometry& page,
                                  double headerHeight, double footerHeight) {
    Paginator p(bands, page, headerHeight, footerHeight);
    p.startPage();
    // Each level's settings, read once rather than for every band.
    enum GroupFlag { BreakBefore, ResetNumber, KeepTogether, RepeatHeader, BreakAfter, Flags };
    std::vector<std::array<bool, Flags>> flags(groups.size());
    for (size_t l = 0; l < groups.size(); ++l) {
        const auto& set = groups[l].settings;
        flags[l] = {setting(set, "new-page", "before"), setting(set, "reset-page-number"),
                    setting(set, "keep-together"), setting(set, "repeat-header"),
                    setting(set, "new-page", "after")};
    }
    auto groupSetting = [&](const GroupSpan& g, GroupFlag flag) {
        return g.level >= 1 && g.level <= int(groups.size()) && flags[size_t(g.level - 1)][flag];
    };
    // The bands a page may print again (the headers of groups whose headers
    // repeat) are copied when placed; every other band gives its items up.
    std::vector<std::uint8_t> repeats(bands.size(), 0);
    for (const GroupSpan& g : spans)
        if (groupSetting(g, RepeatHeader))
            for (size_t h : g.headers) repeats[h] = 1;
    std::vector<const GroupSpan*> open;
    std::vector<int> seen;  // levels whose first group has begun
    size_t nextSpan = 0;    // spans come in order of their first band, outer first
    for (size_t i = 0; i < bands.size(); ++i) {
        std::erase_if(open, [i](const GroupSpan* g) { return g->end <= i; });
        for (; nextSpan < spans.size() && spans[nextSpan].first <= i; ++nextSpan) {
            const GroupSpan& g = spans[nextSpan];
            if (g.first == g.end) continue;
            // The first group of a level follows the report header on its
            // page: a break before it would leave that header alone.
            const bool first = std::find(seen.begin(), seen.end(), g.level) == seen.end();
            if (first) seen.push_back(g.level);
            if (!first && groupSetting(g, BreakBefore)) p.breakBefore();
            if (!first && groupSetting(g, ResetNumber)) {
                p.breakBefore();
                p.pages.back().resetsNumber = true;
            }
            if (groupSetting(g, KeepTogether) && !p.empty()) {
                double h = 0;
                for (size_t b = g.first; b < g.end; ++b) h += bands[b].height;
                if (h > p.room() && h <= p.fullRoom()) p.startPage();
            }
            open.push_back(&g);
        }
        const Placement& s = p.placements.of(*bands[i].section);
        if (s.breakBefore) p.breakBefore();
        // Headers repeat on the pages a group continues on, never above themselves.
        p.repeating.clear();
        for (const GroupSpan* g : open)
            if (groupSetting(*g, RepeatHeader) && !g->headers.empty() && g->headers.back() < i)
                p.repeating.push_back(g);
        p.place(repeats[i] ? Band(bands[i]) : std::move(bands[i]));
        if (s.breakAfter && i + 1 < bands.size()) p.breakAfter();
        for (const GroupSpan* g : open)
            if (g->end == i + 1 && groupSetting(*g, BreakAfter) && i + 1 < bands.size())
                p.breakAfter();
    }
    p.finish();
    // Page numbers count from each page that resets them.
    std::vector<LaidOutPage>& pages = p.pages;
    if (!pages.empty()) pages.front().resetsNumber = true;
    for (size_t i = 0; i < pages.size();) {
        size_t j = i + 1;
        while (j < pages.size() && !pages[j].resetsNumber) ++j;
        for (size_t k = i; k < j; ++k) {
            pages[k].number = int(k - i) + 1;
            pages[k].total = int(j - i);
        }
        i = j;
    }
    return std::move(pages);
}

}  // namespace kx::platform::report
