/*
 * Lets the user pick one date from a calendar and hands the answer over as text in the window's
 * tag. A mouse click goes straight to pick(), while Enter and Esc are caught in the event filter
 * or in keyPressEvent, depending on where the key arrives. Both pick() and cancel() just hide the
 * window, so the opener can still read the answer before deleting it.
 */
#include "runtime/frm_date_pick.h"

#include "core/locale_settings.h"
#include "runtime/controls.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace kx::runtime {

frmDatePick::frmDatePick(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmDatePick"));
    MonthView1 = new QCalendarWidget(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->setSelectedDate(QDate::currentDate());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MonthView1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Keys reach the window before the calendar's own handling.
    MonthView1->installEventFilter(this);
    // Key presses go to the inner widget that has the focus, so the parts need the filter as well
    // as the calendar itself.
    for (QWidget* part : MonthView1->findChildren<QWidget*>()) part->installEventFilter(this);
    connect(MonthView1, &QCalendarWidget::clicked, this, &frmDatePick::pick);
}

QString frmDatePick::tag() const { return tagOf(this); }

QString frmDatePick::dateText(const QDate& date) {
    return kx::core::userLocale().toString(date, kx::core::GetShortDateFormat());
}

// Reverses dateText(), so both must keep the same locale and format: with d.M.yyyy, 5 March 2024
// is stored as "5.3.2024" and read back from that.
QDate frmDatePick::pickedDate() const {
    const QString text = tag();
    if (text.isEmpty()) return {};
    return kx::core::userLocale().toDate(text, kx::core::GetShortDateFormat());
}

void frmDatePick::pick(const QDate& date) {
    setTag(this, dateText(date));
    hide();
}

void frmDatePick::cancel() {
    setTag(this, QString());
    hide();
}

bool frmDatePick::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            pick(MonthView1->selectedDate());
            // True ends the key here; the calendar does not handle it too.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            cancel();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmDatePick::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        pick(MonthView1->selectedDate());
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace kx::runtime
