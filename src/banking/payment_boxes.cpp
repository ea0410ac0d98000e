#include "banking/payment_boxes.h"

#include <algorithm>

#include "core/date_entry.h"
#include "core/text.h"

#include <cmath>

namespace kx::banking {

QString validatedBoxText(const QString& typed, const QString& type) {
    QString text = core::SiistiTeksti(typed);
    if (type == u"N0" || type == u"N") {
        // A whole number, "0" for a text that is none.
        const double n = core::leadingNumber(text);
        text = std::isfinite(n) ? QString::number(static_cast<qint64>(std::nearbyint(n)))
                                : QStringLiteral("0");
    } else if ((type == u"P" || type == u"D") && !text.isEmpty()) {
        int error = 0;
        text = core::PaivaysArvo(text, error);
    }
    return text;
}

bool paymentDateAccepted(const QString& text, const QDate& today) {
    const QDate date = core::parseDateText(text.trimmed());
    return date.isValid() && date.year() >= today.year() - 5 && date.year() <= today.year() + 1;
}

}  // namespace kx::banking
