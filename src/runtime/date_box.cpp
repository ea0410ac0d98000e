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

bool checkDateBox(QLineEdit* box) {
    if (!box || box->text().trimmed().isEmpty()) return true;
    if (completeDateBox(box).isValid()) return true;
    QString typed = box->text().trimmed();
    int error = 0;
    core::PaivaysArvo(typed, error);  // tells the user, in the edition's words
    keepForCorrection(box);
    return false;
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
