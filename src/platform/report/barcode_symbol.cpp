#include "platform/report/barcode_symbol.h"

#include <zint.h>

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcReport)

namespace kx::platform::report {

namespace {

constexpr char16_t kFontStart = 202;
constexpr char16_t kFontStop = 203;
constexpr int kStartCValue = 105;

// The symbol value of a barcode-font character: 204 is 0, 33 to 126 are
// 1 to 94 and 192 to 199 are 95 to 102; anything else is no symbol.
int fontValue(QChar c) {
    const int u = c.unicode();
    if (u == 204) return 0;
    if (u >= 33 && u <= 126) return u - 32;
    if (u >= 192 && u <= 199) return u - 97;
    return -1;
}

bool allDigits(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

std::optional<QString> bankBarcodeDigits(const QString& value) {
    if (value.size() == 54 && allDigits(value)) return value;
    if (value.size() != 30 || value.front() != QChar(kFontStart) || value.back() != QChar(kFontStop))
        return std::nullopt;
    QString digits;
    int sum = kStartCValue;
    for (int i = 1; i <= 27; ++i) {
        const int v = fontValue(value[i]);
        if (v < 0 || v > 99) return std::nullopt;  // set C pairs only
        sum += i * v;
        digits += QStringLiteral("%1").arg(v, 2, 10, QChar(u'0'));
    }
    if (fontValue(value[28]) != sum % 103) return std::nullopt;
    return digits;
}

std::optional<BarcodeBars> code128Bars(const QString& data) {
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(),
                                                                      &ZBarcode_Delete);
    if (!symbol) return std::nullopt;
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = DATA_MODE;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    symbol->scale = 1;
    const QByteArray bytes = data.toLatin1();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
        int(bytes.size()), 0);
    if (rc >= ZINT_ERROR || !symbol->vector || symbol->width <= 0) {
        qCWarning(lcReport, "the barcode of '%s' cannot be drawn: %s", bytes.constData(),
                  symbol->errtxt);
        return std::nullopt;
    }
    // libzint's vector unit is whatever it scales the X-dimension to: the
    // bars are read back in modules of the symbol's own width.
    BarcodeBars out;
    out.modules = symbol->width;
    const double unit = double(symbol->vector->width) / symbol->width;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
        const int start = int(std::lround(r->x / unit));
        const int width = int(std::lround(r->width / unit));
        if (width > 0) out.bars.push_back({start, width});
    }
    std::sort(out.bars.begin(), out.bars.end(),
              [](const BarcodeBars::Bar& a, const BarcodeBars::Bar& b) { return a.start < b.start; });
    return out;
}

}  // namespace kx::platform::report
