#include "register/fields/decimals.h"

#include "core/locale_settings.h"
#include "core/text.h"
#include "runtime/controls.h"

#include <QLineEdit>
#include <QWidget>

namespace kx::reg {

QString formatFieldDecimals(const QString& typeCode, const QString& text) {
    const QString two = typeCode.left(2).toUpper();
    if (two.size() < 2) return text;
    const QChar d = two[1];
    const bool numeric =
        (two[0] == u'N' && d >= u'0' && d <= u'6') || (two[0] == u'X' && d >= u'0' && d <= u'4');
    if (!numeric) return text;
    const platform::Money amount = core::TekstiRahaksi(text);
    if (amount.raw() == 0) return QString();
    const int decimals = d.unicode() - u'0';
    // Amounts keep four decimals; five and six are written with zeros.
    QString shown = amount.rounded(std::min(decimals, 4)).toText(std::min(decimals, 4));
    if (decimals > 4) shown += QString(decimals - 4, u'0');
    shown.replace(u'.', core::GetDecimalSeparator());
    return shown.compare(text, Qt::CaseInsensitive) == 0 ? text : shown;
}

void Desimaalit(QWidget* window) {
    for (int i = 0;; ++i) {
        auto* box =
            qobject_cast<QLineEdit*>(runtime::controlElement(window, QStringLiteral("Text1"), i));
        if (!box) break;
        const QString shown = formatFieldDecimals(runtime::tagOf(box), box->text());
        if (shown == box->text()) continue;
        const bool modified = box->isModified();
        box->setText(shown);
        box->setModified(modified);
    }
    for (int i = 0;; ++i) {
        auto* box =
            qobject_cast<QLineEdit*>(runtime::controlElement(window, QStringLiteral("Text2"), i));
        if (!box) break;
        if (box->text() != u"0") continue;
        const bool modified = box->isModified();
        box->clear();
        box->setModified(modified);
    }
}

}  // namespace kx::reg
