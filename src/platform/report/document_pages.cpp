// The pages of a document painted with QPainter, and the PDF of them.

#include "platform/report/layout.h"
#include "platform/report/model.h"
#include "platform/report/report_errors.h"
#include "platform/report/target_file.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace kx::platform::report {

int Document::pageCount() const { return pages_ ? int(pages_->pages.size()) : 0; }

QSizeF Document::pageSizeMm() const { return pages_ ? pages_->geometry.size : QSizeF(210, 297); }

void Document::paintPage(int index, QPainter& painter) const {
    if (index < 0 || index >= pageCount()) return;
    for (const PaintItem& item : pages_->pages[size_t(index)].items) {
        switch (item.kind) {
            case PaintItem::Kind::Text: {
                // Text is drawn in dots of 1200 dpi, the size it was measured and
                // broken at, whatever the device.
                painter.save();
                painter.translate(item.rect.topLeft());
                painter.scale(1 / kDotsPerMm, 1 / kDotsPerMm);
                painter.setFont(item.font);
                painter.setPen(Qt::black);
                const QRectF box(0, 0, item.rect.width() * kDotsPerMm,
                                 item.rect.height() * kDotsPerMm);
                painter.drawText(
                    box, int(item.align | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip),
                    item.text);
                painter.restore();
                break;
            }
            case PaintItem::Kind::Line:
                painter.setPen(QPen(Qt::black, item.weight, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
                break;
            case PaintItem::Kind::Box:
                painter.setPen(item.weight > 0 ? QPen(Qt::black, item.weight) : QPen(Qt::NoPen));
                painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
                painter.drawRect(item.rect);
                painter.setBrush(Qt::NoBrush);
                break;
            case PaintItem::Kind::Picture:
                painter.drawImage(item.rect, item.image);
                break;
        }
    }
}

bool paintPages(const Document& document, QPagedPaintDevice& device, QPainter& painter) {
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    const int pages = std::max(1, document.pageCount());
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !device.newPage()) return false;
        painter.save();
        painter.scale(dotsPerMm, device.logicalDpiY() / 25.4);
        document.paintPage(i, painter);
        painter.restore();
    }
    return true;
}

void writePdf(const Document& document, const QString& file) {
    const auto out = openTarget(file);
    {
        QPdfWriter pdf(out.get());
        pdf.setResolution(1200);
        const QSizeF size = document.pageSizeMm();
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        pdf.setTitle(document.title());
        pdf.setCreator(QStringLiteral("KX4700"));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            out->cancelWriting();
            throw Error(errc::PermissionDenied,
                        say("Tiedostoon ei voi kirjoittaa: %1", "Permission denied: %1").arg(file));
        }
        paintPages(document, pdf, painter);
        painter.end();
    }
    commitTarget(*out, file);
}

}  // namespace kx::platform::report
