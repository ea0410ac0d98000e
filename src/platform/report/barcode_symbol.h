#pragma once

// Barcodes of the reports: the Finnish bank barcode (Code 128 set C over
// 54 digits) and plain Code 128, drawn by libzint as bars in modules.

#include <QString>
#include <optional>
#include <vector>

namespace kx::platform::report {

// The bank barcode guide's printing figures, in millimetres.
inline constexpr double kBankBarcodeLeastModuleMm = 0.25;
inline constexpr double kBankBarcodeQuietZoneMm = 6.4;
inline constexpr double kBankBarcodeHeightMm = 13.0;

// The 54 digits of a bank barcode value: either the digits themselves or
// the 30-character barcode-font text stored with the invoice (start
// character 202, 27 pair characters, check character, stop character 203),
// whose start, stop and check characters are checked. nullopt otherwise.
std::optional<QString> bankBarcodeDigits(const QString& value);

struct BarcodeBars {
    int modules = 0;  // the symbol's width without quiet zones
    struct Bar {
        int start = 0, width = 0;  // in modules from the symbol's left edge
    };
    std::vector<Bar> bars;
};

// The Code 128 symbol of the data, as libzint encodes it (54 digits give
// set C throughout); nullopt when libzint refuses the data.
std::optional<BarcodeBars> code128Bars(const QString& data);

}  // namespace kx::platform::report
