#include "runtime/select_on_entry.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace kx::runtime {

namespace {

class EntrySelection : public QObject {
  public:
    explicit EntrySelection(QLineEdit* box) : QObject(box), box_(box) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A box being destroyed is no longer a line edit: its last events
        // are left alone.
        if (watched != box_ || !qobject_cast<QLineEdit*>(watched) || box_->isReadOnly())
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
            case QEvent::FocusIn: {
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason == Qt::PopupFocusReason) break;  // a menu of the box closed
                fresh_ = true;
                // The click that gave the focus places the cursor after this
                // event; that click selects on its release instead.
                if (reason != Qt::MouseFocusReason) selectSoon();
                break;
            }
            case QEvent::MouseButtonPress:
                pressedAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
                break;
            case QEvent::MouseButtonRelease:
                if (fresh_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                    fresh_ = false;
                    // A drag over part of the text is the user's own selection;
                    // a plain click selects once the box has handled it.
                    const QPoint moved =
                        static_cast<QMouseEvent*>(event)->position().toPoint() - pressedAt_;
                    if (moved.manhattanLength() < QApplication::startDragDistance()) selectSoon();
                }
                break;
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
                fresh_ = false;
                // Keys typed before the selection came are the user's text: the
                // selection would make the next key replace them.
                pending_ = false;
                break;
            case QEvent::FocusOut:
                if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                    fresh_ = false;
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void selectSoon() {
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            if (pending_ && box_->hasFocus()) box_->selectAll();
            pending_ = false;
        });
    }

    QLineEdit* box_;
    QPoint pressedAt_;
    bool fresh_ = false;
    bool pending_ = false;  // a selection asked for and not yet made
};

}  // namespace

void selectsOnEntry(QLineEdit* box) {
    if (!box || box->property("kxSelectsOnEntry").toBool()) return;
    box->setProperty("kxSelectsOnEntry", true);
    box->installEventFilter(new EntrySelection(box));
}

}  // namespace kx::runtime
