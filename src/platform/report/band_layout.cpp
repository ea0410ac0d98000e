// One section instance turned into what it draws: texts broken into lines
// at 1200 dpi, lines, boxes, pictures and the rows of its sub-reports.

#include "platform/report/layout.h"
#include "platform/report/run_state.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageReader>
#include <QSet>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace kx::platform::report {

namespace {

// A missing family falls back to DejaVu Sans with one warning per family.
QString availableFamily(const QString& family) {
    static QSet<QString> warned;
    if (family.isEmpty() || QFontDatabase::hasFamily(family)) return family;
    if (!warned.contains(family)) {
        warned.insert(family);
        qCWarning(lcReport, "font family '%s' is not installed; DejaVu Sans is used",
                  qUtf8Printable(family));
    }
    return QStringLiteral("DejaVu Sans");
}

double attribute(const ObjectDef& o, const char* key, double fallback) {
    const auto a = o.attributes.find(QString::fromLatin1(key));
    if (a == o.attributes.end()) return fallback;
    bool ok = false;
    const double v = a->second.toDouble(&ok);
    return ok ? v : fallback;
}

bool has(const ObjectDef& o, const char* key) {
    return o.attributes.count(QString::fromLatin1(key)) > 0;
}

Qt::Alignment alignmentOf(const ObjectDef& o) {
    const auto a = o.attributes.find(QStringLiteral("align"));
    if (a == o.attributes.end()) return Qt::AlignLeft;
    if (a->second == u"right") return Qt::AlignRight;
    if (a->second == u"center" || a->second == u"centre") return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

}  // namespace

QFont reportFont(const QString& text, const QFont& base) {
    QFont f = base;
    double points = 9;
    if (base.pixelSize() > 0)
        points = base.pixelSize() * 72.0 / 1200.0;
    else
        f = QFont(QStringLiteral("DejaVu Sans"));
    for (QString part : text.split(u',')) {
        part = part.trimmed();
        if (part.size() >= 2 && part.startsWith(u'"') && part.endsWith(u'"'))
            part = part.mid(1, part.size() - 2);
        bool number = false;
        const double size = part.toDouble(&number);
        if (number && size > 0)
            points = size;
        else if (part.compare(u"bold", Qt::CaseInsensitive) == 0)
            f.setBold(true);
        else if (part.compare(u"italic", Qt::CaseInsensitive) == 0)
            f.setItalic(true);
        else if (part.compare(u"regular", Qt::CaseInsensitive) == 0) {
            f.setBold(false);
            f.setItalic(false);
        } else if (!part.isEmpty())
            f.setFamily(availableFamily(part));
    }
    if (f.family().isEmpty()) f.setFamily(QStringLiteral("DejaVu Sans"));
    // Sizes in dots of 1200 dpi, unhinted, so every device measures alike.
    f.setPixelSize(std::max(1, int(std::lround(points * 1200.0 / 72.0))));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

PageGeometry pageGeometry(const ReportDef& def) {
    PageGeometry g;
    if (def.page.contains(QStringLiteral("landscape"), Qt::CaseInsensitive)) g.size = {297, 210};
    const QStringList m = def.margins.split(u' ', Qt::SkipEmptyParts);
    if (m.size() == 4) {
        g.top = m[0].toDouble();
        g.right = m[1].toDouble();
        g.bottom = m[2].toDouble();
        g.left = m[3].toDouble();
    }
    return g;
}

const LayoutCache::TextStyle& LayoutCache::textStyle(const ObjectDef& o) {
    if (const auto it = styles_.find(&o); it != styles_.end()) return it->second;
    TextStyle style;
    const auto fontText = o.attributes.find(QStringLiteral("font"));
    style.font = std::make_shared<const QFont>(
        fontText == o.attributes.end() ? base_ : reportFont(fontText->second, base_));
    style.lineMm = QFontMetricsF(*style.font).lineSpacing() / kDotsPerMm;
    style.align = alignmentOf(o);
    return styles_.emplace(&o, std::move(style)).first->second;
}

const std::shared_ptr<const QImage>& LayoutCache::picture(const QString& file, QString& error) {
    auto it = pictures_.find(file);
    if (it == pictures_.end()) {
        QImageReader reader(file);
        reader.setAutoTransform(true);
        Picture p;
        QImage image = reader.read();
        if (image.isNull())
            p.error = reader.errorString();
        else
            p.image = std::make_shared<const QImage>(std::move(image));
        it = pictures_.emplace(file, std::move(p)).first;
    }
    error = it->second.error;
    return it->second.image;
}

BandBuilder::BandBuilder(const SectionDef& section, LayoutCache& cache, int row) : cache_(cache) {
    band_.section = &section;
    band_.row = row;
    band_.height = section.height;
    // Most objects draw one item: room for them all at once.
    band_.items.reserve(section.objects.size());
}

double BandBuilder::heightOf(const ObjectDef& o) const {
    return o.h >= 0 ? o.h : std::max(0.0, band_.height - o.y);
}

void BandBuilder::addText(const ObjectDef& o, const QString& text) {
    const LayoutCache::TextStyle& style = cache_.textStyle(o);
    const QFont& font = *style.font;
    const double lineMm = style.lineMm;
    const double widthDots = o.w * kDotsPerMm;
    if (!o.wrap && !text.contains(u'\n')) {
        // One line, as the split below gives it (a lone CR stays in it): the
        // common case of every list row, placed without a list of lines.
        if (text.isEmpty()) return;
        PaintItem item;
        item.kind = PaintItem::Kind::Text;
        item.rect = QRectF(o.x, o.y, o.w, lineMm);
        item.text = text;
        item.font = style.font;
        item.align = style.align;
        band_.items.push_back(std::move(item));
        return;
    }
    QStringList lines;
    for (const QString& paragraph :
         QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n')) {
        if (!o.wrap || paragraph.isEmpty() || widthDots <= 0) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setCacheEnabled(true);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthDots);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    const double boxHeight = heightOf(o);
    const Qt::Alignment align = style.align;
    for (int i = 0; i < lines.size(); ++i) {
        const double top = o.y + i * lineMm;
        // Without wrap the object's box holds what it holds; with wrap the
        // section grows to take every line.
        if (!o.wrap && i > 0 && top + lineMm > o.y + boxHeight + 1e-6) break;
        PaintItem item;
        item.kind = PaintItem::Kind::Text;
        item.rect = QRectF(o.x, top, o.w, lineMm);
        item.text = lines[i];
        item.font = style.font;
        item.align = align;
        if (!lines[i].isEmpty()) band_.items.push_back(std::move(item));
        if (o.wrap && i > 0) candidates_.push_back(top);
    }
    if (o.wrap) band_.height = std::max(band_.height, o.y + lines.size() * lineMm);
}

void BandBuilder::addPageText(const ObjectDef& o, int pageField) {
    const LayoutCache::TextStyle& style = cache_.textStyle(o);
    PaintItem item;
    item.kind = PaintItem::Kind::Text;
    item.font = style.font;
    item.rect = QRectF(o.x, o.y, o.w, style.lineMm);
    item.align = style.align;
    item.pageField = pageField;
    band_.items.push_back(std::move(item));
}

void BandBuilder::addLine(const ObjectDef& o) {
    PaintItem item;
    item.kind = PaintItem::Kind::Line;
    const bool vertical = !has(o, "w") && has(o, "h");
    item.rect = vertical ? QRectF(o.x, o.y, 0, heightOf(o)) : QRectF(o.x, o.y, o.w, 0);
    item.weight = attribute(o, "weight", 0.2);
    band_.items.push_back(std::move(item));
}

void BandBuilder::addBox(const ObjectDef& o, std::optional<double> width,
                         std::optional<double> height) {
    PaintItem item;
    item.kind = PaintItem::Kind::Box;
    item.rect = QRectF(o.x, o.y, width.value_or(o.w), height.value_or(heightOf(o)));
    item.weight = attribute(o, "weight", 0.2);
    if (const auto f = o.attributes.find(QStringLiteral("fill")); f != o.attributes.end()) {
        const QColor c(f->second);
        item.fill = f->second == u"yes" ? QColor(Qt::lightGray) : c;
    }
    band_.items.push_back(std::move(item));
}

void BandBuilder::addPicture(const ObjectDef& o, const QString& file, QSizeF logoBox) {
    QString error;
    const std::shared_ptr<const QImage>& image = cache_.picture(file, error);
    if (!image) {
        qCWarning(lcReport, "picture %s cannot be read: %s", qUtf8Printable(file),
                  qUtf8Printable(error));
        return;
    }
    // The largest size that fits the object's box (or the logo box of a
    // picture added at run time), with the picture's aspect kept.
    const QSizeF room = has(o, "w") || has(o, "h") ? QSizeF(o.w, heightOf(o)) : logoBox;
    QSizeF size = QSizeF(image->size()).scaled(room, Qt::KeepAspectRatio);
    PaintItem item;
    item.kind = PaintItem::Kind::Picture;
    item.rect = QRectF(QPointF(o.x, o.y), size);
    item.image = image;  // shared with every other page that shows it
    band_.items.push_back(std::move(item));
}

void BandBuilder::addBarcode(const ObjectDef& o, const QString& value, const QString& file) {
    const auto symbology = o.attributes.find(QStringLiteral("symbology"));
    const bool bank = symbology == o.attributes.end() || symbology->second == u"fi-bank";
    std::optional<QString> data = value;
    if (bank && !(data = bankBarcodeDigits(value))) {
        qCWarning(lcReport, "%s:%d: '%s' is no bank barcode of 54 digits; no barcode is drawn",
                  qUtf8Printable(file), o.line, qUtf8Printable(value));
        return;
    }
    auto bars = code128Bars(*data);
    if (!bars) return;
    PaintItem item;
    item.kind = PaintItem::Kind::Bars;
    item.rect = QRectF(o.x, o.y, o.w, heightOf(o));
    item.bars = std::move(*bars);
    if (bank) {
        item.leastModuleMm = kBankBarcodeLeastModuleMm;
        item.quietMm = kBankBarcodeQuietZoneMm;
    }
    band_.items.push_back(std::move(item));
}

void BandBuilder::addSubreport(const ObjectDef& o, std::vector<Band> rows) {
    double y = o.y;
    for (Band& b : rows) {
        if (y > o.y) candidates_.push_back(y);
        for (double p : b.breaks) candidates_.push_back(y + p);
        for (PaintItem& item : b.items) {
            item.rect.translate(o.x, y);
            band_.items.push_back(std::move(item));
        }
        y += b.height;
    }
    band_.height = std::max(band_.height, y);
}

Band BandBuilder::finish() {
    std::sort(candidates_.begin(), candidates_.end());
    candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
    // A cut may not run through an item: only between lines and rows.
    for (double p : candidates_) {
        if (p <= 1e-6 || p >= band_.height - 1e-6) continue;
        const bool through = std::any_of(
            band_.items.begin(), band_.items.end(),
            [p](const auto& i) { return i.rect.top() < p - 1e-6 && i.rect.bottom() > p + 1e-6; });
        if (!through) band_.breaks.push_back(p);
    }
    return std::move(band_);
}

}  // namespace kx::platform::report
