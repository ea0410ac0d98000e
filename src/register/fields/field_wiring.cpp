#include "register/fields/field_wiring.h"

#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/field_validation.h"
#include "core/ini_settings.h"
#include "platform/datacontrol/data_control.h"
#include "platform/error.h"
#include "register/definitions/definition_text.h"
#include "register/fields/column_behaviours.h"
#include "register/fields/field_events.h"
#include "register/fields/field_exit_events.h"
#include "register/fields/list_field_events.h"
#include "register/register_window.h"
#include "runtime/controls.h"
#include "runtime/henk_haku.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace kx::reg {

namespace db = platform::db;
using platform::DataControl;
using platform::Value;

namespace {

QString definitionName(RegisterWindow& w) {
    return runtime::tagOf(w.label(QStringLiteral("lblDBSetup")));
}

int keyFieldOf(const DataControl& relation) {
    const QString tag = relation.property("tag").toString();
    return tag.isEmpty() ? -1 : tag.toInt();
}

// The current record's column, nullopt without a record or such a column.
std::optional<std::pair<Value, db::FieldType>> recordField(RegisterWindow& w,
                                                           const QString& column) {
    db::Recordset& rs = w.Data1.recordset();
    if (!rs.isOpen() || rs.eof() || rs.bof()) return std::nullopt;
    const int f = rs.fieldIndex(column);
    if (f < 0) return std::nullopt;
    return std::pair{rs.value(f), rs.field(f).type()};
}

QString columnOf(const QObject* control) {
    return control ? control->property("dataField").toString() : QString();
}

// The calculated fields that use the control, evaluated over the window's
// fields; the targets they change are marked changed.
void evaluateFor(RegisterWindow& w, QObject* control) {
    const int number = fieldNumberOf(w.model, control);
    if (number < 0 || w.model.calculatedFields.isEmpty()) return;
    CalcFields fields =
        gatherCalcFields(&w, w.model, [](QObject* c) { return DataControl::dataChanged(c); });
    EvaluateExpr(number, w.model.calculatedFields, fields);
    applyCalcFields(&w, w.model, fields, [](QObject* c) { DataControl::setDataChanged(c, true); });
}

// A relation's display fields refilled for a chosen key: every one whose
// text changes is marked and its calculations follow.
void refillRelation(RegisterWindow& w, int relation) {
    QHash<QLineEdit*, QString> before;
    for (int i = 0;; ++i) {
        auto* box =
            qobject_cast<QLineEdit*>(runtime::controlElement(&w, QStringLiteral("Text2"), i));
        if (!box) break;
        before.insert(box, box->text());
    }
    if (relation == 1)
        w.HaeRelaatioTiedot();
    else
        w.HaeRelaatioTiedot2();
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        if (it.key()->text() != it.value() && DataControl::dataChanged(it.key()))
            evaluateFor(w, it.key());
}

FieldStorage storageOf(RegisterWindow& w, QLineEdit* box) {
    FieldStorage storage;
    storage.databaseKind = core::TietokantaTyyppi;
    db::Recordset& rs = w.Data1.recordset();
    const int f = rs.isOpen() ? rs.fieldIndex(columnOf(box)) : -1;
    if (f >= 0) {
        storage.daoType = db::typeCode(rs.field(f).type());
        storage.size = rs.field(f).size();
    } else {
        storage.daoType = 0;
    }
    return storage;
}

// The edited long text goes straight into a stored record, and the field is
// marked unchanged so the window's own save does not write its older text.
// A record not written yet (the first one of an empty table, one just
// added) or one being edited takes the text into its field, to be written
// with the rest of it: an edit begun on it would have dropped the record.
void storeLongText(RegisterWindow& w, QLineEdit* box, const QString& text) {
    db::Recordset& rs = w.Data1.recordset();
    if (!rs.isOpen() || rs.editMode() != db::EditMode::None || rs.eof() || rs.bof()) {
        box->setText(text);
        DataControl::setDataChanged(box, true);
        return;
    }
    try {
        rs.edit();
        rs.setValue(columnOf(box), Value(text));
        rs.update();
        box->setText(text);
        DataControl::setDataChanged(box, false);
    } catch (const platform::Error& e) {
        // The stored record keeps its text; the user is told why.
        if (rs.editMode() != db::EditMode::None) rs.cancelUpdate();
        core::KasitteleVirhe(e);
    }
}

QString searchRelated(const RelationSearch& s) {
    runtime::HenkHaku dialog;
    return dialog.Hae(s.column, s.column, s.third, s.table, 10, 30, QString(),
                      core::TietokantaPolku, s.formCommand, s.condition);
}

FieldHost textFieldHost(RegisterWindow& w) {
    FieldHost h;
    h.window = &w;
    h.modal = w.twin();
    h.definitionName = definitionName(w);
    h.startText = &w.state.KentanAlkuteksti;
    h.relation1KeyField = keyFieldOf(w.Data2[0]);
    h.relation2KeyField = keyFieldOf(w.Data2[1]);
    h.hasRows = w.model.rowGrid.used && !w.model.rowGrid.descriptor.isEmpty();
    h.databaseKind = core::TietokantaTyyppi;
    h.isChanged = [&w](int i) { return DataControl::dataChanged(w.text1(i)); };
    h.giveUpNewRecord = [&w] { return w.giveUpNewRecord(); };
    h.newRecord = [&w] { return w.holdsNewRecord(); };
    h.setChanged = [&w](int i, bool on) { DataControl::setDataChanged(w.text1(i), on); };
    h.storedText = [&w](int i) -> std::optional<QString> {
        const auto field = recordField(w, columnOf(w.text1(i)));
        if (!field || field->first.isNull()) return std::nullopt;
        return DataControl::shownText(w.text1(i), field->first, field->second);
    };
    h.keyTaken = [&w](QLineEdit* key) { return w.TarkistaLisays(key); };
    h.checkField = [&w](int i, short& cancel) {
        if (!w.Data1.recordset().isOpen()) return;
        core::TarkistaKentta(
            w.text1(i),
            qobject_cast<QWidget*>(runtime::controlElement(&w, QStringLiteral("Label1"), i)),
            w.Data1.recordset(), cancel);
    };
    h.evaluate = [&w](int i) { evaluateFor(w, w.text1(i)); };
    h.unlock = [&w] {
        w.ForminLukitus(QStringLiteral("vapauta"));
        w.label(QStringLiteral("lblLukitus"))->setText(QStringLiteral("Lukitus vapautettu"));
        if (QAction* lock = w.button(QStringLiteral("lukitse"))) lock->setChecked(false);
    };
    h.definitionValue = [&w](const QString& section, const QString& key) {
        QString path = definitionPath(definitionName(w));
        QString s = section;
        try {
            return core::LueAsetus(path, s, key);
        } catch (const platform::Error&) {
            return QString();
        }
    };
    h.storage = [&w](int i) { return storageOf(w, w.text1(i)); };
    h.storeLongText = [&w](int i, const QString& text) { storeLongText(w, w.text1(i), text); };
    h.search = searchRelated;
    h.refillRelation = [&w](int relation) { refillRelation(w, relation); };
    h.relationKeyChanging = &w.state.RelaatioAvainMuuttui;
    h.lostFocus = [&w](int i) { Text1_LostFocus(w, i); };
    h.unknownKey = [&w](int) {
        w.toldUnknownKey = w.unknownRelationKey();
        return w.toldUnknownKey;
    };
    h.relatedValue = [&w](int relation, const QString& column) {
        db::Recordset& rs = w.Data2[relation - 1].recordset();
        if (!rs.isOpen() || rs.eof() || rs.bof()) return Value();
        const int f = rs.fieldIndex(column);
        return f < 0 ? Value() : rs.value(f);
    };
    return h;
}

ListFieldHost listFieldHost(RegisterWindow& w) {
    ListFieldHost h;
    h.window = &w;
    h.definitionName = definitionName(w);
    h.isChanged = [](QObject* c) { return DataControl::dataChanged(c); };
    h.setChanged = [](QObject* c, bool on) { DataControl::setDataChanged(c, on); };
    h.evaluate = [&w](QObject* c) { evaluateFor(w, c); };
    h.database = [&w] { return w.Data1.database(); };
    h.workFolder = core::TyoKansio;
    h.definitionFolder = core::programFolder();
    h.checkField = [&w](int i, short& cancel) {
        if (!w.Data1.recordset().isOpen()) return;
        core::TarkistaKentta(
            qobject_cast<QWidget*>(runtime::controlElement(&w, QStringLiteral("Combo1"), i)),
            qobject_cast<QWidget*>(runtime::controlElement(&w, QStringLiteral("Label2"), i)),
            w.Data1.recordset(), cancel);
    };
    return h;
}

}  // namespace

void ensureColumnBehaviours() {
    fillColumnBehavioursOnce([] {
        registerRegisterColumnBehaviours();
        registerFieldExitBehaviours();
    });
}

void wireFieldEvents(RegisterWindow& window) {
    ensureColumnBehaviours();
    if (fieldHostOf(window)) return;
    (new FieldEventFilter(textFieldHost(window), &window))->watchFields();
    (new ListFieldEventFilter(listFieldHost(window), &window))->watchFields();
}

FieldHost* fieldHostOf(RegisterWindow& window) {
    auto* filter = window.findChild<FieldEventFilter*>(QString(), Qt::FindDirectChildrenOnly);
    return filter ? &filter->host() : nullptr;
}

ListFieldHost* listFieldHostOf(RegisterWindow& window) {
    auto* filter = window.findChild<ListFieldEventFilter*>(QString(), Qt::FindDirectChildrenOnly);
    return filter ? &filter->host() : nullptr;
}

namespace {

bool leaveField(RegisterWindow& w, QLineEdit* box) {
    if (!box || box->objectName() != QLatin1String("Text1") || !w.isAncestorOf(box)) return true;
    FieldHost* host = fieldHostOf(w);
    if (!host) return true;
    const int index = box->property(runtime::IndexProperty).toInt();
    // As when the focus leaves: a refused entry keeps the field, and Escape
    // then gives back the text the field had when the user came into it,
    // not the refused one the message's closing brings the focus back to.
    const QString onEntry = host->startText ? *host->startText : QString();
    if (Text1_Validate(*host, index)) {
        QString* start = host->startText;
        QTimer::singleShot(0, box, [start, onEntry] {
            if (start) *start = onEntry;
        });
        return false;
    }
    if (host->lostFocus) host->lostFocus(index);
    return true;
}

}  // namespace

bool leaveTypedField(RegisterWindow& w) {
    return leaveField(w, qobject_cast<QLineEdit*>(QApplication::focusWidget()));
}

void forgetRefusals(RegisterWindow& w) {
    for (QLineEdit* box : w.findChildren<QLineEdit*>(QStringLiteral("Text1"))) {
        box->setProperty(kRefusedTextProperty, QVariant());
    }
}

namespace {

// The field a close leaves: the window's own field still has the focus (the
// window closed by a key or by its opener), or the frame took it from it.
QLineEdit* fieldOfClose(RegisterWindow& w) {
    QWidget* focused = QApplication::focusWidget();
    if (focused && w.isAncestorOf(focused)) return qobject_cast<QLineEdit*>(focused);
    if (!focused || !focused->isAncestorOf(&w)) return nullptr;
    return qobject_cast<QLineEdit*>(w.focusWidget());
}

}  // namespace

bool leaveFieldOfClose(RegisterWindow& w) { return leaveField(w, fieldOfClose(w)); }

bool refusalOfLeavingStands(RegisterWindow& w) {
    QLineEdit* box = fieldOfClose(w);
    FieldHost* host = fieldHostOf(w);
    if (!box || !host || !host->setChanged) return false;
    const QVariant refused = box->property(kRefusedTextProperty);
    if (!refused.isValid()) return false;
    // Checked again as typed: its refusal, not the emptied field (or the
    // value the record's check put in it), is what the record would go with.
    box->setText(refused.toString());
    host->setChanged(box->property(runtime::IndexProperty).toInt(), true);
    return !leaveField(w, box);
}

}  // namespace kx::reg
