#include "register/fields/field_events.h"

#include "core/context.h"
#include "platform/ui/frame_press.h"
#include "platform/ui/prompt.h"
#include "register/definitions/definition_model.h"
#include "register/fields/column_behaviours.h"
#include "register/fields/field_controls.h"
#include "register/fields/field_keys.h"
#include "register/fields/field_layout.h"
#include "register/fields/text_validate.h"
#include "register/fields/type_codes.h"
#include "runtime/controls.h"
#include "runtime/select_on_entry.h"

#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace kx::reg {

namespace {

QLineEdit* text1(const FieldHost& host, int field) {
    return qobject_cast<QLineEdit*>(
        runtime::controlElement(host.window, QStringLiteral("Text1"), field));
}

QLabel* label1(const FieldHost& host, int field) {
    return qobject_cast<QLabel*>(
        runtime::controlElement(host.window, QStringLiteral("Label1"), field));
}

QString titleOf(const FieldHost& host, int field) {
    const QLabel* label = label1(host, field);
    return label ? label->text() : QString();
}

// A text written by a command is a change of the field like typed text.
void writeText(FieldHost& host, int field, QLineEdit* box, const QString& text) {
    if (box->text() == text) return;
    box->setText(text);
    if (host.setChanged) host.setChanged(field, true);
}

bool isMemo(const QString& tag) { return tag.compare(u"M", Qt::CaseInsensitive) == 0; }

int shiftState(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= keys::ShiftMask;
    if (modifiers & Qt::ControlModifier) shift |= keys::ControlMask;
    if (modifiers & Qt::AltModifier) shift |= keys::AltMask;
    return shift;
}

// The key codes the handlers know; 0 for the others.
int keyCodeOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Backspace:
            return keys::Backspace;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return keys::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return keys::Enter;
        case Qt::Key_Escape:
            return keys::Escape;
        case Qt::Key_Delete:
            return keys::Delete;
        case Qt::Key_F2:
            return keys::F2;
        case Qt::Key_F5:
            return keys::F5;
        case Qt::Key_F6:
            return keys::F6;
        case Qt::Key_F7:
            return keys::F7;
        default:
            return 0;
    }
}

bool openLongText(FieldHost& host, int field, QLineEdit* box) {
    const FieldStorage storage = host.storage ? host.storage(field) : FieldStorage{};
    if (!opensTextEditor(storage, runtime::tagOf(box))) return false;
    const QString stored =
        storage.databaseKind == 2
            ? box->text()
            : (host.storedText ? host.storedText(field).value_or(QString()) : QString());
    QWidget* window = host.window;
    const TextEditor editor =
        host.editor
            ? host.editor
            : TextEditor([window](const EditorRequest& r) { return runTextEditor(window, r); });
    const std::optional<QString> saved =
        editLongText(titleOf(host, field), stored, storage, editor);
    if (saved && host.storeLongText) host.storeLongText(field, *saved);
    return true;
}

bool dial(FieldHost& host, QLineEdit* box) {
    if (!host.definitionValue) return false;
    const QString columns =
        host.definitionValue(QStringLiteral("DialWindow"), QStringLiteral("DialNumber"));
    const QString selection = box->selectedText();
    if (!dialsFrom(detail::boundColumn(box), columns, selection)) return false;
    dialNumber(selection, host.definitionValue(QStringLiteral("DialWindow"),
                                               QStringLiteral("DialApplication")));
    return true;
}

}  // namespace

void relationLookUp(FieldHost& host, int field) {
    const int relation = host.relation1KeyField >= 0 && host.relation1KeyField == field   ? 1
                         : host.relation2KeyField >= 0 && host.relation2KeyField == field ? 2
                                                                                          : 0;
    QLineEdit* box = text1(host, field);
    QLabel* label = label1(host, field);
    if (relation == 0 || !box || !label || !host.search || !host.definitionValue) return;
    const QString formCommand = host.definitionValue(
        QStringLiteral("Form"),
        relation == 1 ? QStringLiteral("RelationForm") : QStringLiteral("RelationForm 2"));
    const QLineEdit* customer = text1(host, 2);
    const std::optional<RelationSearch> search =
        relationSearchFor(runtime::tagOf(label), relation, formCommand, host.definitionName,
                          customer ? customer->text() : QString());
    if (!search) return;
    const QString chosen = host.search(*search);
    if (chosen.isEmpty()) return;
    box->setText(chosen);
    if (host.setChanged) host.setChanged(field, true);
    if (host.relationKeyChanging) *host.relationKeyChanging = true;
    if (host.refillRelation) host.refillRelation(relation);
    if (relation == 1)
        if (const ColumnBehaviour* b =
                columnBehaviour(detail::boundColumn(box), host.definitionName);
            b && b->afterChoice)
            b->afterChoice(host.window, field);
    if (host.relationKeyChanging) *host.relationKeyChanging = false;
}

void Text1_GotFocus(FieldHost& host, int field) {
    QLineEdit* box = text1(host, field);
    if (!box || isMemo(runtime::tagOf(box))) return;
    box->selectAll();
    if (host.startText && !box->property(kNotLeftProperty).toBool()) *host.startText = box->text();
    if (host.relation1KeyField >= 0 && host.relation1KeyField == field)
        box->setToolTip(focusHint(true));
}

bool Text1_KeyDown(FieldHost& host, int field, int keyCode, int shift) {
    QLineEdit* box = text1(host, field);
    if (!box) return false;
    const QString tag = runtime::tagOf(box);
    const bool locked = box->isReadOnly();

    // The pickers the owners of some columns register.
    if (keyCode == keys::Enter && shift == keys::ControlMask && !locked) {
        const ColumnBehaviour* b = columnBehaviour(detail::boundColumn(box), host.definitionName);
        if (b && b->controlEnter && (!host.modal || b->modalToo) &&
            b->controlEnter(host.window, field))
            return true;
    }
    // A grey field stays read-only however the lock is set: asking to unlock
    // it asked again at every key and changed nothing.
    if (locked && !greyField(box) && editingKeyAsksUnlock(keyCode, tag)) {
        if (!askUnlock()) return false;
        if (host.unlock) host.unlock();
        return true;  // the key itself is dropped; the user types it again
    }
    if (keyCode == keys::F5 || keyCode == keys::F6 || keyCode == keys::F7) {
        const auto text = dateKeyText(keyCode, shift, tag, box->text(), QDate::currentDate());
        if (!text) return false;
        writeText(host, field, box, *text);
        return true;
    }
    // The user emptying a box the refusal left empty changes no text, and so
    // did not count as typing over it: the refused text came back at the
    // next record and was told again, and only another value got past. An
    // emptied box is a value of its own.
    if ((keyCode == keys::Backspace || keyCode == keys::Delete) && !locked && box->text().isEmpty())
        box->setProperty(kRefusedTextProperty, QVariant());
    if (keyCode == keys::Escape) {
        const QString start = host.startText ? *host.startText : QString();
        // Escape in a stored record's field whose entry was refused gives
        // the entry up: the refusal is forgotten and the field has its
        // stored value (or none). The refusal stood, so that the close told
        // it again at every try though the field showed nothing, and then
        // asked to go without saving what else was typed. A new record
        // keeps it: given up field by field, and then whole, it is never
        // stored without the value its field refused.
        if (box->property(kRefusedTextProperty).isValid() &&
            !(host.newRecord && host.newRecord())) {
            box->setProperty(kRefusedTextProperty, QVariant());
            const std::optional<QString> stored =
                host.storedText ? host.storedText(field) : std::nullopt;
            box->setText(stored.value_or(QString()));
            if (host.setChanged) host.setChanged(field, false);
            if (host.startText) *host.startText = box->text();
            return true;
        }
        // A second Esc gives up the new record as the first gave up the
        // field: a billing row's meter and fee type typed, its quantity
        // given up with Esc and Esc again, was stored at the close button.
        if (box->text() == start && host.giveUpNewRecord && host.giveUpNewRecord()) return true;
        writeText(host, field, box, start);
        return true;
    }
    if (keyCode == keys::Enter) {
        if (openLongText(host, field, box)) return true;
        if (shift == keys::ControlMask) {
            if (host.relationLookup)
                host.relationLookup(field);
            else
                relationLookUp(host, field);
            return true;
        }
        return false;
    }
    if (keyCode == keys::F2) return dial(host, box);
    return false;
}

bool Text1_KeyPress(FieldHost& host, int field, int character) {
    QLineEdit* box = text1(host, field);
    if (!box || !box->isReadOnly() || greyField(box)) return false;
    if (!typedCharacterAsksUnlock(character, runtime::tagOf(box))) return false;
    if (!askUnlock()) return false;
    if (host.unlock) host.unlock();
    return true;
}

void Text1_MouseMove(FieldHost& host, int field) {
    if (host.modal) return;
    if (QLineEdit* box = text1(host, field)) box->setToolTip(pointerHint(detail::boundColumn(box)));
}

void Label1_MouseMove(FieldHost& host, int field) {
    if (host.modal) return;
    if (QLabel* label = label1(host, field)) label->setToolTip(labelHint(label->text()));
}

namespace {

// A new record's field emptied of a refused text looked untyped: the close
// wrote the record without it (a product stored with no price), and without
// a word. The close checks the refused text again.
void rememberRefusal(QLineEdit* box, const QString& typed) {
    box->setProperty(kRefusedTextProperty, typed);
    // Anything the user types over it replaces the refused text.
    static constexpr char kWatched[] = "kxRefusalWatched";
    if (box->property(kWatched).toBool()) return;
    box->setProperty(kWatched, true);
    QObject::connect(box, &QLineEdit::textEdited, box,
                     [box] { box->setProperty(kRefusedTextProperty, QVariant()); });
}

}  // namespace

bool Text1_Validate(FieldHost& host, int field) {
    QLineEdit* box = text1(host, field);
    if (!box || !host.isChanged || !host.isChanged(field)) return false;
    const QString typed = box->text();
    box->setProperty(kRefusedTextProperty, QVariant());
    short cancel = 0;
    const QString tag = runtime::tagOf(box);
    std::optional<KeyFieldCheck> keyCheck;
    if (isUpdatableKeyTag(tag)) {
        const std::optional<QString> stored = host.storedText ? host.storedText(0) : std::nullopt;
        keyCheck =
            KeyFieldCheck{[&](const QString&) { return host.keyTaken && host.keyTaken(box); },
                          host.hasRows, !stored.has_value(), stored.value_or(QString())};
    }
    TextValidate(box, cancel, host.startText ? *host.startText : QString(), titleOf(host, field),
                 keyCheck ? &*keyCheck : nullptr);
    if (cancel == 0) {
        // A text the column's own check refuses never stays in the field,
        // not even in a new record: the stored value (or none) comes back.
        const ColumnBehaviour* b = columnBehaviour(detail::boundColumn(box), host.definitionName);
        if (b && b->refuses && b->refuses(box->text())) {
            const std::optional<QString> stored =
                host.storedText ? host.storedText(field) : std::nullopt;
            box->setText(stored.value_or(QString()));
            box->setCursorPosition(static_cast<int>(box->text().size()));
            if (host.setChanged) host.setChanged(field, false);
            if (!stored) rememberRefusal(box, typed);
            return true;
        }
    }
    if (cancel != 0) {
        const std::optional<QString> stored =
            host.storedText ? host.storedText(field) : std::nullopt;
        // A refused key of a record not stored yet stays for the user to
        // mend: the record's write refuses it again.
        if (!stored && keyCheck) return true;
        // A refused value never stays in the field, an empty one no more
        // than a filled one: the stored value comes back, or for an empty
        // field the text it had when the user came into it.
        const QString back = stored ? *stored : (host.startText ? *host.startText : QString());
        box->setText(back);
        box->setCursorPosition(static_cast<int>(back.size()));
        if (host.setChanged) host.setChanged(field, !stored && !back.isEmpty());
        if (!stored) rememberRefusal(box, typed);
        return true;
    }
    if (host.checkField) host.checkField(field, cancel);
    // A customer or biller number that names nobody is told as it is left,
    // as an unknown product or account is: the focus stays for the right
    // one (Escape brings the earlier back).
    if (cancel == 0 && field == host.relation1KeyField && host.unknownKey) {
        if (const QString refusal = host.unknownKey(field); !refusal.isEmpty()) {
            platform::ui::MsgBox(refusal, platform::ui::style::Exclamation);
            return true;
        }
    }
    if (host.isChanged(field) && host.evaluate) host.evaluate(field);
    return cancel != 0;
}

FieldEventFilter::FieldEventFilter(FieldHost host, QObject* parent)
    : QObject(parent), host_(std::move(host)) {}

void FieldEventFilter::watchFields() {
    for (int i = 0;; ++i) {
        QLineEdit* box = text1(host_, i);
        if (!box) break;
        box->installEventFilter(this);
        // A field is entered with its text selected, so that what the user
        // types replaces it: the focus alone selected it, and the click that
        // gave the focus then put the caret inside the text, where the keys
        // were inserted into the old value. A memo keeps its caret.
        if (!isMemo(runtime::tagOf(box))) runtime::selectsOnEntry(box);
        if (QLabel* label = label1(host_, i)) label->installEventFilter(this);
    }
}

bool FieldEventFilter::eventFilter(QObject* watched, QEvent* event) {
    // A field being destroyed is no longer a line edit.
    const bool field = watched->objectName() == u"Text1" && qobject_cast<QLineEdit*>(watched);
    const bool label = watched->objectName() == u"Label1" && qobject_cast<QLabel*>(watched);
    if (!field && !label) return false;
    const int index = watched->property(runtime::IndexProperty).toInt();
    if (label) {
        if (event->type() == QEvent::Enter) Label1_MouseMove(host_, index);
        return false;
    }
    switch (event->type()) {
        case QEvent::FocusIn:
            if (!validating_) Text1_GotFocus(host_, index);
            return false;
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A message box or a menu takes the focus for a moment: the field is
            // not being left.
            if (validating_ || reason == Qt::ActiveWindowFocusReason ||
                reason == Qt::PopupFocusReason)
                return false;
            // A press on the window's own frame (its close button, its title
            // bar) takes the focus to the frame: the
            // field is not being left. Its check there showed a refusal
            // again and took the focus back between the press and the
            // release, so the close button's click was lost; what closing
            // writes is checked by the close.
            if (platform::ui::focusGoneToOwnFrame(static_cast<QWidget*>(watched))) {
                // Nor is it left when the focus comes back from the frame:
                // its text on entry stays the one Escape and its checks go
                // back to, not the typed one.
                watched->setProperty(kNotLeftProperty, true);
                return false;
            }
            watched->setProperty(kNotLeftProperty, QVariant());
            // The text the field had when the user came into it: a refused
            // entry brings the focus back, and Escape then gives back this text,
            // not the refused one the focus comes back to.
            const QString onEntry = host_.startText ? *host_.startText : QString();
            validating_ = true;
            const bool stay = Text1_Validate(host_, index);
            validating_ = false;
            if (!stay && host_.lostFocus) host_.lostFocus(index);
            if (stay) {
                QPointer<QWidget> box = qobject_cast<QWidget*>(watched);
                QString* start = host_.startText;
                QTimer::singleShot(0, box, [box, start, onEntry] {
                    if (!box) return;
                    box->setFocus(Qt::OtherFocusReason);
                    if (start && box->hasFocus()) *start = onEntry;
                });
            }
            return false;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const int code = keyCodeOf(key->key());
            if (code != 0 && Text1_KeyDown(host_, index, code, shiftState(key->modifiers())))
                return true;
            const QString typed = key->text();
            if (typed.size() == 1 && Text1_KeyPress(host_, index, typed[0].unicode())) return true;
            return false;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                Text1_KeyDown(host_, index, keys::Enter, 0);
            return false;
        case QEvent::Enter:
            Text1_MouseMove(host_, index);
            return false;
        default:
            return false;
    }
}

namespace {

QString controlName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Text:
            return QStringLiteral("Text1");
        case FieldKind::RelationDisplay:
            return QStringLiteral("Text2");
        case FieldKind::CodeCombo:
            return QStringLiteral("Combo1");
        case FieldKind::RelationCombo:
            return QStringLiteral("Combo2");
        default:
            return {};
    }
}

QObject* controlOf(QWidget* window, const FieldDef& f) {
    const QString name = controlName(f.kind);
    return name.isEmpty() ? nullptr : runtime::controlElement(window, name, f.element);
}

}  // namespace

CalcFields gatherCalcFields(QWidget* window, const DefinitionModel& model,
                            const std::function<bool(QObject* control)>& changed) {
    CalcFields fields;
    for (int i = 0; i < model.fields.size(); ++i) {
        QObject* control = controlOf(window, model.fields[i]);
        if (!control) continue;
        fields.insert(i,
                      CalcField{detail::controlText(control), runtime::tagOf(control),
                                detail::boundColumn(control), changed ? changed(control) : false});
    }
    return fields;
}

void applyCalcFields(QWidget* window, const DefinitionModel& model, const CalcFields& fields,
                     const std::function<void(QObject* control)>& markChanged) {
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        if (it.key() < 0 || it.key() >= model.fields.size()) continue;
        QObject* control = controlOf(window, model.fields[it.key()]);
        if (!control || detail::controlText(control) == it->text) continue;
        detail::setControlText(control, it->text);
        if (it->changed && markChanged) markChanged(control);
    }
}

int fieldNumberOf(const DefinitionModel& model, const QObject* control) {
    if (!control) return -1;
    const int index = control->property(runtime::IndexProperty).toInt();
    for (int i = 0; i < model.fields.size(); ++i)
        if (model.fields[i].element == index &&
            controlName(model.fields[i].kind) == control->objectName())
            return i;
    return -1;
}

}  // namespace kx::reg
