#include "register/fields/box_rule.h"

#include "core/text.h"
#include "platform/datacontrol/data_control.h"
#include "platform/ui/frame_press.h"
#include "register/fields/text_validate.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace kx::reg {

namespace {
const char* const kRuleProperty = "kxBoxRule";
}

BoxRule::BoxRule(QLineEdit* box, QString typeCode, QString title, std::function<QString()> stored)
    : QObject(box),
      box_(box),
      code_(std::move(typeCode)),
      title_(std::move(title)),
      stored_(std::move(stored)) {}

BoxRule* BoxRule::watch(QLineEdit* box, const QString& typeCode, const QString& title,
                        std::function<QString()> stored) {
    auto* rule = new BoxRule(box, typeCode, title, std::move(stored));
    box->setProperty(kRuleProperty, QVariant::fromValue(static_cast<QObject*>(rule)));
    box->installEventFilter(rule);
    return rule;
}

BoxRule* BoxRule::of(const QObject* box) {
    return box ? dynamic_cast<BoxRule*>(box->property(kRuleProperty).value<QObject*>()) : nullptr;
}

void BoxRule::shown() {
    taken_.clear();
    onEntry_ = box_->text();
    left_ = !box_->hasFocus();
}

bool BoxRule::takenAsIs() const {
    // A text the window put into the box (the record's, or one copied from
    // another record) is the window's own; the rule holds what is typed.
    if (!box_->isModified()) return true;
    const QString text = core::SiistiTeksti(box_->text());
    if (!taken_.isNull() && text == taken_) return true;
    return text.compare(stored_ ? stored_() : QString(), Qt::CaseInsensitive) == 0;
}

bool BoxRule::refuses() {
    if (takenAsIs()) return false;
    const QString stored = stored_ ? stored_() : QString();
    const FieldValidation r = validateFieldText(code_, box_->text(), stored, title_);
    if (r.outcome == FieldValidation::Outcome::Refused) return true;
    if (box_->text() != r.text) {
        const bool modified = box_->isModified();
        box_->setText(r.text);
        box_->setModified(modified);
    }
    taken_ = core::SiistiTeksti(box_->text());
    return false;
}

bool BoxRule::refusedOnWrite() {
    if (box_->isReadOnly()) return false;
    checking_ = true;
    const bool refused = refuses();
    checking_ = false;
    if (refused) box_->setFocus(Qt::OtherFocusReason);
    return refused;
}

bool BoxRule::eventFilter(QObject* watched, QEvent* event) {
    // A box being destroyed (its window closed while it had the focus) is a
    // plain widget by now and is left alone.
    if (watched != box_ || !qobject_cast<QLineEdit*>(watched)) return false;
    switch (event->type()) {
        case QEvent::FocusIn:
            // Back after a refusal, or after a message or the frame had the
            // focus for a moment, the box keeps the text it had when the user
            // came into it, for Escape.
            if (left_) onEntry_ = box_->text();
            left_ = false;
            return false;
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A message, a menu or a press on the window's own frame takes
            // the focus for a moment: the box is not being left, and what a
            // close writes is checked by the close.
            if (checking_ || box_->isReadOnly() || reason == Qt::ActiveWindowFocusReason ||
                reason == Qt::PopupFocusReason || platform::ui::focusGoneToOwnFrame(box_))
                return false;
            checking_ = true;
            const bool refused = refuses();
            checking_ = false;
            if (!refused) {
                left_ = true;
                return false;
            }
            // A refused text never stays in the box: the stored value comes
            // back, and the focus, for the correction.
            const QString back = stored_ ? stored_() : QString();
            box_->setText(back);
            platform::DataControl::setDataChanged(box_, false);
            QTimer::singleShot(0, box_, [guarded = QPointer<QLineEdit>(box_), this] {
                if (!guarded || !guarded->isVisible() || !guarded->isEnabled()) {
                    left_ = true;
                    return;
                }
                guarded->setFocus(Qt::OtherFocusReason);
                guarded->selectAll();
            });
            return false;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Escape || box_->isReadOnly()) return false;
            box_->setText(onEntry_);
            box_->selectAll();
            const QString stored = stored_ ? stored_() : QString();
            if (core::SiistiTeksti(onEntry_).compare(stored, Qt::CaseInsensitive) == 0)
                platform::DataControl::setDataChanged(box_, false);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace kx::reg
