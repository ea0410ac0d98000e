#pragma once

// The laid-out form of a report: what one printed instance of a section
// draws (a band), how bands are cut into pages, and the pages a Document
// paints. Positions are millimetres; text is measured and broken into
// lines at 1200 dpi, so screen, PDF and paper break alike.

#include "platform/report/barcode_symbol.h"
#include "platform/report/definition.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace kx::platform::report {

inline constexpr double kDotsPerMm = 1200.0 / 25.4;

struct PaintItem {
    enum class Kind { Text, Line, Box, Picture, Bars };
    Kind kind = Kind::Text;
    QRectF rect;  // millimetres; a line runs from the top-left to the bottom-right corner
    QString text;
    // Pixel size in dots of 1200 dpi. Shared with every item of the same
    // text style: a QFont of its own, which has no move, was copied each
    // time an item moved from its band to its page.
    std::shared_ptr<const QFont> font;
    Qt::Alignment align = Qt::AlignLeft;
    double weight = 0.2;  // millimetres
    QColor fill;          // invalid: not filled
    // Shared with every other item that shows the same file; null for the
    // items that are no picture, which are nearly all and are made, moved
    // and dropped by the thousand.
    std::shared_ptr<const QImage> image;
    // Bars: the symbol, centred in rect with its module a whole number of
    // the device's dots, at least leastModuleMm, leaving quietMm (or ten
    // modules when 0) clear on either side where the box allows.
    BarcodeBars bars;
    double leastModuleMm = 0, quietMm = 0;
    int pageField = -1;  // a body text printed once its page number is known
};

// One printed instance of a section: its items relative to the band's
// top-left corner, its height, and where it may be cut between pages.
struct Band {
    const SectionDef* section = nullptr;
    int row = -1;  // the main report's row it was printed for
    double height = 0;
    std::vector<PaintItem> items;
    std::vector<double> breaks;  // ascending, strictly inside the band
};

// The instances of one group in the band list, for keep-together,
// repeat-header, new-page and reset-page-number.
struct GroupSpan {
    int level = 0;
    size_t first = 0, end = 0;  // band indexes [first, end)
    std::vector<size_t> headers;
};

struct PageGeometry {
    QSizeF size{210, 297};
    double top = 10, right = 10, bottom = 10, left = 10;
};

struct LaidOutPage {
    std::vector<PaintItem> items;
    int row = -1;  // the row the page sections are printed for
    bool resetsNumber = false;
    int number = 1, total = 1;
};

namespace detail {
struct Pages {
    PageGeometry geometry;
    std::vector<LaidOutPage> pages;
};
}  // namespace detail

// Fonts of the definition ("DejaVu Sans, 9", "bold,11",
// "\"DejaVu Serif\",10,italic") over the report's font.
QFont reportFont(const QString& text, const QFont& base);
PageGeometry pageGeometry(const ReportDef& def);

// What one run works out once and every band of it reuses: each text
// object's font, line height and alignment, and each picture file's image
// (a logo is read once per document, not once per page or row).
class LayoutCache {
  public:
    explicit LayoutCache(const QFont& base) : base_(base) {}
    struct TextStyle {
        std::shared_ptr<const QFont> font;
        double lineMm = 0;
        Qt::Alignment align = Qt::AlignLeft;
    };
    const QFont& baseFont() const { return base_; }
    const TextStyle& textStyle(const ObjectDef& o);
    // The image of the file as the reader left it; null when unreadable,
    // with the reader's message in error.
    const std::shared_ptr<const QImage>& picture(const QString& file, QString& error);

  private:
    QFont base_;
    std::unordered_map<const ObjectDef*, TextStyle> styles_;
    struct Picture {
        std::shared_ptr<const QImage> image;
        QString error;
    };
    std::unordered_map<QString, Picture> pictures_;
};

// Builds the band of one section instance from its evaluated objects.
class BandBuilder {
  public:
    BandBuilder(const SectionDef& section, LayoutCache& cache, int row);
    void addText(const ObjectDef& o, const QString& text);
    // One line of a field whose text depends on its page, filled in after
    // the pages are cut.
    void addPageText(const ObjectDef& o, int pageField);
    void addLine(const ObjectDef& o);
    // size: the box's width and height when written as expressions.
    void addBox(const ObjectDef& o, std::optional<double> width = {},
                std::optional<double> height = {});
    void addPicture(const ObjectDef& o, const QString& file, QSizeF logoBox);
    // A barcode object: symbology fi-bank takes the 54 digits or the stored
    // barcode-font text, code128 any text. Input that gives no symbol draws
    // nothing and logs a warning.
    void addBarcode(const ObjectDef& o, const QString& value, const QString& file);
    void addSubreport(const ObjectDef& o, std::vector<Band> rows);
    Band finish();

  private:
    double heightOf(const ObjectDef& o) const;
    Band band_;
    LayoutCache& cache_;
    std::vector<double> candidates_;
};

// Cuts the bands into pages and numbers them; page sections are added
// afterwards by the caller.
std::vector<LaidOutPage> paginate(std::vector<Band> bands, const std::vector<GroupSpan>& spans,
                                  const std::vector<GroupDef>& groups, const PageGeometry& page,
                                  double headerHeight, double footerHeight);

// Has the C library keep the memory a run or a PDF frees for the next page
// and run instead of handing it back to the system at once; the first call
// sets it for the process.
void keepWorkingMemory();

// Paints every page of the document onto a painter already begun on the
// device, a new device page for each; false when the device refuses a page.
bool paintPages(const Document& document, QPagedPaintDevice& device, QPainter& painter);

}  // namespace kx::platform::report
