#include "runtime/date_box.h"

#include "core/date_entry.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace kx::runtime {

QDate completeDateBox(QLineEdit* box) {
    if (!box) return {};
    QString entry = box->text().trimmed();
    if (entry.isEmpty()) return {};
    const QString completed = core::TaydennaPvm(entry);
    const QDate date = core::parseDateText(completed);
    // A full date in a form the completion does not read ("d.M.yyyy" beside
    // another locale's format, an ISO date) stays as typed.
    if (!date.isValid()) return core::parseDateText(box->text());
    if (completed != box->text()) box->setText(completed);
    return date;
}

void keepForCorrection(QLineEdit* box) {
    if (!box) return;
    QTimer::singleShot(0, box, [guarded = QPointer<QLineEdit>(box)] {
        if (!guarded || !guarded->isVisible() || !guarded->isEnabled()) return;
        guarded->setFocus(Qt::OtherFocusReason);
        guarded->selectAll();
    });
}

}  // namespace kx::runtime
