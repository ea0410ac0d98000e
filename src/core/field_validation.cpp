#include "core/field_validation.h"

#include "core/context.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace kx::core {

namespace db = platform::db;
namespace ui = platform::ui;
using platform::Value;

namespace {

constexpr int kInteger = 3;
constexpr int kDate = 8;
constexpr int kText = 10;

enum class Problem { Required, BadDate, BadNumber };

QString trimBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == u' ') ++from;
    while (to > from && text[to - 1] == u' ') --to;
    return text.mid(from, to - from);
}

// OK keeps the entry, Cancel asks for the stored value back.
bool userWantsStoredValue(Problem problem, const BoundEntry& entry) {
    QString label = entry.labelCaption;
    label.remove(u'&');
    QString prompt;
    if (englishEdition()) {
        const char* word = problem == Problem::Required  ? "Required data"
                           : problem == Problem::BadDate ? "Date error"
                                                         : "Error";
        prompt = TranslText(QString::fromLatin1(word)) + QStringLiteral(" (") + label + u')';
    } else if (problem == Problem::Required) {
        prompt = u'\'' + label + QStringLiteral("' on pakollinen tieto.") +
                 QStringLiteral("\r\n\r\n") + QStringLiteral("Jatketaanko?");
    } else if (problem == Problem::BadDate) {
        prompt = QStringLiteral("Päiväystieto '") + label + QStringLiteral("' on virheellinen.");
    } else {
        prompt = QStringLiteral("Numerotieto '") + label + QStringLiteral("' on virheellinen.");
    }
    const int style = ui::style::OkCancel + ui::style::Exclamation + ui::style::DefaultButton2;
    return ui::MsgBox(prompt, style) == ui::answer::Cancel;
}

// The stored value as the control shows it: dates in the short date format,
// numbers with the locale's decimal separator, so that the restored text
// passes the same check again.
QString entryText(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Date: {
            const QDateTime d = v.toDateTime();
            QString text = d.date().toString(GetShortDateFormat());
            if (d.time() != QTime(0, 0))
                text += u' ' + d.time().toString(QStringLiteral("HH:mm:ss"));
            return text;
        }
        case Value::Kind::Int:
        case Value::Kind::Double:
        case Value::Kind::Money: {
            QString text = v.toText();
            return text.replace(u'.', GetDecimalSeparator());
        }
        default:
            return v.toText();
    }
}

// Puts the stored value back and keeps the focus in the control. Null shows
// as the default of typeCode.
void restoreStoredValue(BoundEntry& entry, const db::Recordset& rs, int typeCode, short& cancel) {
    // An unbound control has no stored value to bring back; the focus stays.
    if (entry.dataField.isEmpty()) {
        cancel = -1;
        return;
    }
    // An empty table shows no stored record: the field is emptied, the
    // focus stays, and no "no current record" error stands in the way.
    if (rs.editMode() == db::EditMode::None && (rs.eof() || rs.bof())) {
        entry.text.clear();
        cancel = -1;
        return;
    }
    const StepResult read =
        runStep([&] { entry.text = entryText(KentanArvo(rs.value(entry.dataField), typeCode)); });
    if (read == StepResult::Abandoned) return;
    cancel = -1;
}

}  // namespace

bool isEntryDate(const QString& text) { return parseDateText(text).isValid(); }

// A number field takes what a grid's number cell takes, the one reading of
// a typed number (an ordinary blank where the locale groups digits with a
// non-breaking one included).
bool isEntryNumber(const QString& text) { return typedNumber(text, 4).has_value(); }

void TarkistaKentta(BoundEntry& entry, db::Recordset& rs, short& cancel) {
    if (TietokantaTyyppi == 2) return;  // the web-service kind checks on the server
    if (trimBlanks(entry.tag) == u"CR") return;

    if (entry.dataField.isEmpty() || entry.text.isEmpty()) {
        if (!entry.tag.contains(QStringLiteral("pakollinen"))) return;
        if (userWantsStoredValue(Problem::Required, entry))
            restoreStoredValue(entry, rs, kInteger, cancel);
        return;
    }

    int type = 0;
    // After "continue" the type stays unknown and the entry goes unchecked.
    if (runStep([&] { type = db::typeCode(rs.field(entry.dataField).type()); }) ==
        StepResult::Abandoned)
        return;

    switch (type) {
        case kText:
            if (entry.comboBox) {
                const auto length =
                    static_cast<qsizetype>(std::max(0.0, leadingNumber(entry.labelTag)));
                entry.text = entry.text.left(length);
            }
            return;
        case kDate:
            if (isEntryDate(entry.text)) return;
            if (userWantsStoredValue(Problem::BadDate, entry))
                restoreStoredValue(entry, rs, kDate, cancel);
            return;
        case 3:
        case 4:
        case 6:
        case 7:
            if (isEntryNumber(entry.text)) return;
            if (userWantsStoredValue(Problem::BadNumber, entry))
                restoreStoredValue(entry, rs, kInteger, cancel);
            return;
        default:
            return;  // Boolean, Byte, Currency, Memo and the rest are not checked here
    }
}

namespace {

QString controlText(const QWidget* control) {
    if (const auto* line = qobject_cast<const QLineEdit*>(control)) return line->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return plain->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(control)) return rich->toPlainText();
    return control->property("text").toString();
}

void setControlText(QWidget* control, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        line->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->setPlainText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        rich->setPlainText(text);
    } else {
        control->setProperty("text", text);
    }
}

}  // namespace

void TarkistaKentta(QWidget* control, QWidget* label, db::Recordset& rs, short& cancel) {
    if (!control) return;
    BoundEntry entry;
    entry.text = controlText(control);
    entry.dataField = control->property(kDataFieldProperty).toString();
    entry.tag = control->property(kTagProperty).toString();
    entry.comboBox = qobject_cast<QComboBox*>(control) != nullptr;
    if (label) {
        entry.labelCaption = label->property("text").toString();
        entry.labelTag = label->property(kTagProperty).toString();
    }
    const QString before = entry.text;
    TarkistaKentta(entry, rs, cancel);
    if (entry.text != before) setControlText(control, entry.text);
}

}  // namespace kx::core
