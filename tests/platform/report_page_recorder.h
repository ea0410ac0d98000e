#pragma once

// What a document paints on its pages, as the texts and their places: a
// paint device whose engine keeps every text item with the point it is
// drawn at, in millimetres from the page's top-left corner.

#include "platform/report/report.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <vector>

namespace kx::test {

struct PaintedText {
    QString text;
    double x = 0, y = 0;  // baseline start, millimetres
    bool cut = false;     // drawn clipped: wider than its field, only a part shows
    double width = 0;     // millimetres the text takes on the page
    bool bold = false;
};

class TextRecorder : public QPaintDevice {
  public:
    std::vector<PaintedText> texts;
    std::vector<QRectF> rects;  // millimetres

    QPaintEngine* paintEngine() const override { return &engine_; }

  protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return 210;
            case PdmHeight:
                return 297;
            case PdmWidthMM:
                return 210;
            case PdmHeightMM:
                return 297;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 1200;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(QPaintDevice::devicePixelRatioFScale());
            default:
                return 1;
        }
    }

  private:
    class Engine : public QPaintEngine {
      public:
        explicit Engine(TextRecorder& owner) : owner_(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            const QPointF at = painter()->transform().map(p);
            // The page clips a text only where it does not fit its field.
            const QPointF end = painter()->transform().map(p + QPointF(item.width(), 0));
            owner_.texts.push_back({item.text(), at.x(), at.y(), painter()->hasClipping(),
                                    end.x() - at.x(), item.font().bold()});
        }
        void drawRects(const QRectF* rects, int count) override {
            for (int i = 0; i < count; ++i)
                owner_.rects.push_back(painter()->transform().mapRect(rects[i]));
        }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        Type type() const override { return QPaintEngine::User; }

      private:
        TextRecorder& owner_;
    };
    mutable Engine engine_{*this};
};

// The texts of one page in painting order.
inline std::vector<PaintedText> pageTexts(const platform::report::Document& doc, int page) {
    TextRecorder device;
    QPainter painter(&device);
    doc.paintPage(page, painter);
    painter.end();
    return device.texts;
}

// The rectangles (boxes) of one page in painting order.
inline std::vector<QRectF> pageRects(const platform::report::Document& doc, int page) {
    TextRecorder device;
    QPainter painter(&device);
    doc.paintPage(page, painter);
    painter.end();
    return device.rects;
}

inline QStringList textsOf(const std::vector<PaintedText>& texts) {
    QStringList out;
    for (const PaintedText& t : texts) out << t.text;
    return out;
}

}  // namespace kx::test
