// The register window's toolbar commands, locking, keys, find and closing.

#include "register/register_window.h"

#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/ini_settings.h"
#include "core/placement.h"
#include "core/server_sql.h"
#include "core/translation.h"
#include "dispatch/command_call.h"
#include "dispatch/handover.h"
#include "platform/db/errors.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/fields/column_behaviours.h"
#include "register/fields/decimals.h"
#include "register/fields/field_events.h"
#include "register/fields/field_layout.h"
#include "register/fields/field_wiring.h"
#include "register/record_keys.h"
#include "register/window_rules.h"
#include "runtime/controls.h"
#include "runtime/frm_etsi.h"
#include "shell/MDIForm1.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace db = platform::db;
using platform::DataControl;
using platform::Value;
namespace style = platform::ui::style;

namespace {

QString firstWord(const QString& text, QChar separator) {
    return text.section(separator, 0, 0).trimmed().toUpper();
}

}  // namespace

runtime::frmEtsi& registerFindDialog() {
    static QPointer<runtime::frmEtsi> dialog;
    if (!dialog) dialog = new runtime::frmEtsi();
    return *dialog;
}

bool RegisterWindow::locked() const { return button(u"lukitse"_s)->isChecked(); }

// ---- locking and the toolbar -------------------------------------------------------

void RegisterWindow::ForminLukitus(const std::optional<QString>& vapautus) {
    const bool lock = !vapautus.has_value();
    button(u"lukitse"_s)
        ->setToolTip(core::englishEdition() ? core::TranslText(u"Lock / Unlock"_s)
                                            : (lock ? u"Vapauta"_s : u"Lukitse"_s));
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.startsWith(u"Command"_s) && name.size() == 8 && name[7] >= u'1' &&
            name[7] <= u'6') {
            w->setEnabled(!lock);
        } else if (name == u"Text1" || name == u"Text2") {
            if (auto* e = qobject_cast<QLineEdit*>(w); e && !greyField(e)) e->setReadOnly(lock);
        } else if (name == u"Combo1") {
            if (!greyField(w)) w->setEnabled(!lock);
        }
    }
    if (auto* g = grid1()) g->setBlockLocked({-1, -1, -1, -1}, lock);
    RefreshToolBar(lock, false);
}

void RegisterWindow::RefreshToolBar(bool lukitus, bool alustus) {
    if (state.LatausKaynnissa) return;
    const QString mask = runtime::tagOf(label(u"ToolbarButtonMask"_s));
    for (QAction* a : Toolbar1->actions()) {
        if (a->isSeparator()) continue;
        switch (buttonEffect(mask, a->objectName(), lukitus, alustus)) {
            case ButtonState::Enabled:
                a->setEnabled(true);
                break;
            case ButtonState::Disabled:
                a->setEnabled(false);
                break;
            case ButtonState::Unchanged:
                break;
        }
    }
    // The web service neither adds nor deletes records from this window.
    if (web()) {
        button(u"uusi"_s)->setEnabled(false);
        button(u"poista"_s)->setEnabled(false);
    }
}

bool RegisterWindow::PoistoTarkistus() {
    const bool english = core::englishEdition();
    const QString rowTable = firstWord(runtime::tagOf(grid1()), u',');
    DeleteCheck check = DeleteCheck::Failed;
    if (!web()) {
        core::AsetaDataYhteys(DataPoistotarkistus);
        check = checkDelete(Data1.database(), model.checkDelete, rowTable,
                            [this](const QString& c) { return recordValue(c); });
    } else if (sectionLines(model.checkDelete).isEmpty()) {
        check = DeleteCheck::Allowed;
    }
    if (check == DeleteCheck::Allowed) return true;
    const QString message = check == DeleteCheck::Refused ? deleteRefusedMessage(english)
                                                          : deleteCheckFailedMessage(english);
    if (english)
        core::TranslMsgBox(message, style::Information);
    else
        platform::ui::MsgBox(message, style::Information);
    return false;
}

// ---- commands ------------------------------------------------------------------------

void RegisterWindow::saveCommand() {
    if (Data1.runValidate(DataControl::Update, Data1.anyChanged()) == DataControl::Cancel) return;
    if (data1Tag.compare(u"Virhe"_s, Qt::CaseInsensitive) == 0) return;
    if (web()) return;
    db::Recordset& rs = Data1.recordset();
    if (!rs.isOpen()) return;
    if (rs.editMode() == db::EditMode::Adding || Data1.anyChanged()) {
        if (writeRecord()) Desimaalit(this);
    }
    // A record the user saves is the user's, typed into or not.
    addedRecord_.reset();
}

void RegisterWindow::moveCommand(const QString& key) {
    const int kind = core::TietokantaTyyppi;
    // Leaving the record "uusi" added, untouched, takes it away: the move
    // goes on from the records that are the user's.
    if (kind == 0 && (dropUntouchedNewRecord() || discardUntouchedAddedRecord())) {
        Data1.refresh();
        db::Recordset& rs = Data1.recordset();
        if (rs.recordCount() > 0) {
            if (key == u"ensimmainen")
                rs.moveFirst();
            else
                rs.moveLast();
        }
        Data1.showRecord();
        Data1_Reposition();
        refillListRows();
        return;
    }
    if (kind == 0) {
        if (key == u"ensimmainen")
            Data1.moveFirst();
        else if (key == u"edellinen")
            Data1.movePrevious();
        else if (key == u"seuraava")
            Data1.moveNext();
        else
            Data1.moveLast();
    } else if (kind == 1) {
        if (Data1.runValidate(DataControl::MoveNext, Data1.anyChanged()) == DataControl::Cancel)
            return;
        if ((Data1.anyChanged() || Data1.recordset().editMode() != db::EditMode::None) &&
            !writeRecord())
            return;
        const QString main = label(u"lblMainSelect"_s)->text();
        const QString keyColumn = text1(0)->property("dataField").toString();
        QString keyText = text1(0)->text();
        const QString type = label(u"lblKeyFieldType"_s)->text();
        short direction = key == u"ensimmainen" ? core::kFirstRecord
                          : key == u"edellinen" ? core::kPreviousRecord
                          : key == u"seuraava"  ? core::kNextRecord
                                                : core::kLastRecord;
        if (direction == core::kPreviousRecord &&
            !core::OnkoReunatietue(core::kFirstRecord, main, keyColumn, keyText, type))
            return;
        if (direction == core::kNextRecord &&
            !core::OnkoReunatietue(core::kLastRecord, main, keyColumn, keyText, type))
            return;
        if (direction == core::kFirstRecord || direction == core::kLastRecord) keyText.clear();
        Data1.setRecordSource(core::OdbcSiirry(direction, main, keyColumn, keyText, type));
        Data1.refresh();
        Data1.showRecord();
        Data1_Reposition();
    } else if (kind == 2) {
        if (key == u"ensimmainen")
            runtime::phpEnsimmainen(*this);
        else if (key == u"edellinen")
            runtime::phpEdellinen(*this);
        else if (key == u"seuraava")
            runtime::phpSeuraava(*this);
        else
            runtime::phpViimeinen(*this);
    }
}

void RegisterWindow::AddNewRecord() {
    const int kind = core::TietokantaTyyppi;
    if (kind == 2) return;
    QLineEdit* keyBox = text1(0);
    if (!keyBox) return;
    const QString keyColumn = keyBox->property("dataField").toString();
    const int type = keyFieldType();
    const QString main = kind == 1 ? label(u"lblMainSelect"_s)->text() : Data1.recordSource();
    const QString table = core::selectTable(main, false);
    QString lastKey;
    {
        db::Recordset clone = Data1.cloneRecordset();
        if (clone.recordCount() > 0) {
            clone.moveLast();
            lastKey = clone.value(keyColumn).toText();
        }
    }
    const QString mask = runtime::tagOf(label(u"ToolbarButtonMask"_s));
    RefreshToolBar(true, false);
    QString key;
    try {
        const std::vector<std::pair<QString, Value>> starting = startingValues();
        if (kind == 0) {
            key = addRecordWithNextKey(Data1.database(), table, keyColumn, type, lastKey, starting);
        } else {
            db::WriteTransaction tx(Data1.database());
            key = nextKeyCandidate(Data1.database(), table, keyColumn, type, lastKey);
            if (!key.isEmpty()) core::LisaaTietue(main, keyColumn, key, QString::number(type));
            const std::optional<Value> keyed = key.isEmpty() ? std::nullopt : keyValue(key, type);
            for (const auto& [column, value] : starting)
                if (keyed)
                    Data1.database().execute(u"UPDATE ["_s + table + u"] SET ["_s + column +
                                                 u"] = ? WHERE ["_s + keyColumn + u"] = ?"_s,
                                             {value, *keyed});
            tx.commit();
        }
    } catch (const platform::Error& e) {
        if (!twin_) core::KasitteleVirhe(e);
        state.LatausKaynnissa = false;
        return;
    }
    if (key.isEmpty()) return;
    if (kind == 0) {
        // The rows on screen were written with the record before; the
        // refreshed recordset stands on another record, which must not
        // take them as its own edits on the way to the new one.
        if (auto* g = grid1()) g->setChanged(false);
        Data1.refresh();
        // The fields are the refreshed record's before the move to the new
        // one checks them: the record shown before is written already, and
        // its key is not to be read as a change of the first record's key.
        Data1.showRecord();
        const std::optional<Value> wanted = keyValue(key, type);
        Data1.find(
            [&](const db::Recordset& r) {
                return wanted && r.value(keyColumn).toText() == wanted->toText();
            },
            DataControl::FindFrom::First);
    } else {
        Data1.setRecordSource(core::TeeWhereEhto(main, keyColumn, key, QString::number(type)));
        Data1.refresh();
        QElapsedTimer waited, sinceRefresh;
        waited.start();
        sinceRefresh.start();
        while (Data1.recordset().recordCount() <= 0) {
            QApplication::processEvents();
            if (sinceRefresh.elapsed() > 330) {
                Data1.refresh();
                sinceRefresh.restart();
            }
            if (waited.elapsed() > 10000) {
                const int answer = platform::ui::MsgBox(
                    core::englishEdition() ? u"Adding row to the database. Wait..."_s
                                           : u"Rivin lisäys tietokantaan. Odota..."_s,
                    style::OkCancel | style::Information);
                if (answer == platform::ui::answer::Cancel) break;
                waited.restart();
            }
        }
        Data1.refresh();
        Data1.showRecord();
        Data1_Reposition();
    }
    state.LatausKaynnissa = false;
    runtime::setTag(label(u"ToolbarButtonMask"_s), mask);
    RefreshToolBar(true, false);
}

bool RegisterWindow::TarkistaLisays(QLineEdit* box) {
    const QString column = box->property("dataField").toString();
    const std::optional<Value> stored = recordValue(column);
    db::Recordset& rs = Data1.recordset();
    const int f = rs.fieldIndex(column);
    if (f < 0) return true;
    const QString table = core::selectTable(
        core::TietokantaTyyppi == 1 ? label(u"lblMainSelect"_s)->text() : Data1.recordSource(),
        false);
    return keyTakenOrUnsearchable(Data1.database(), table, column, db::typeCode(rs.field(f).type()),
                                  box->text());
}

// ---- find ------------------------------------------------------------------------------

void RegisterWindow::findCommand() {
    QWidget* field = activeField;
    if (!field) return;
    const QString name = field->objectName();
    const int index = field->property(runtime::IndexProperty).toInt();
    runtime::frmEtsi& dialog = registerFindDialog();
    QString title, column, typeCode;
    const bool list = !Frame1->isVisible();
    if (list) {
        const QStringList fields = Grid2->property("columnFields").toStringList();
        int col = 1;
        for (int c = 1; c <= Grid2->columnCount(); ++c)
            if (Grid2->property(("mark" + QString::number(c)).toLatin1()).toBool()) {
                col = c;
                break;
            }
        column = fields.value(col - 1);
        title = Grid2->text(col, 0);
    } else if (name == u"Text1" || name == u"Combo1" || name == u"TextMemo1") {
        const QString labelName = name == u"Text1"    ? u"Label1"_s
                                  : name == u"Combo1" ? u"Label2"_s
                                                      : u"LabelMemo1"_s;
        QObject* l = runtime::controlElement(this, labelName, index);
        title = l ? l->property("text").toString() : QString();
        column = field->property("dataField").toString();
        typeCode = runtime::tagOf(field);
    } else if (name == u"Text2") {
        QObject* l = runtime::controlElement(this, u"Label4"_s, index);
        dialog.Label1->setText(l ? l->property("text").toString() : QString());
        Search_By_Rel(field->property("dataField").toString());
        return;
    } else {
        return;
    }
    dialog.Label1->setText(title);
    dialog.exec();
    if (dialog.tag().compare(u"Ok"_s, Qt::CaseInsensitive) != 0) {
        storedFindCondition().reset();
        return;
    }
    const QString text = dialog.Text1->text();
    const bool fromStart = dialog.Option1_0->isChecked();
    std::optional<FindCondition> c;
    if (web()) {
        c = webFindCondition(typeCode, column, text, fromStart);
    } else {
        const int f = Data1.recordset().fieldIndex(column);
        if (f < 0) return;
        c = findCondition(db::typeCode(Data1.recordset().field(f).type()), column, text, fromStart);
    }
    if (!c) return;
    storedFindCondition() = c;
    runtime::setTag(dialog.Label1, web() ? webConditionText(*c) : c->column);
    EtsiSeuraava();
}

bool RegisterWindow::findNextMatching(const FindCondition& c, bool forward) {
    const auto match = [&c](const db::Recordset& rs) {
        const int f = rs.fieldIndex(c.column);
        return f >= 0 && meetsCondition(c, rs.value(f));
    };
    const int kind = core::TietokantaTyyppi;
    if (kind == 2) {
        const QString text = webConditionText(c);
        if (forward) {
            if (runtime::phpSeuraavaEhdolla(*this, text)) return true;
            runtime::phpEnsimmainen(*this);
            return runtime::phpSeuraavaEhdolla(*this, text);
        }
        if (runtime::phpEdellinenEhdolla(*this, text)) return true;
        runtime::phpViimeinen(*this);
        return runtime::phpEdellinenEhdolla(*this, text);
    }
    if (kind == 0) {
        using F = DataControl::FindFrom;
        if (Data1.find(match, forward ? F::Next : F::Previous)) return true;
        return Data1.find(match, forward ? F::First : F::Last);
    }
    // The server kind holds one record: the match is sought over the whole
    // main select, in its order, and the window narrowed to it.
    const QString main = label(u"lblMainSelect"_s)->text();
    const QString keyColumn = text1(0)->property("dataField").toString();
    const QString type = label(u"lblKeyFieldType"_s)->text();
    db::Recordset all = Data1.database().openRecordset(main, db::RecordsetType::Snapshot);
    const qint64 count = all.recordCount();
    qint64 here = -1;
    const QString current = text1(0)->text();
    for (qint64 p = 0; p < count; ++p) {
        all.setAbsolutePosition(p);
        if (all.value(keyColumn).toText() == current) {
            here = p;
            break;
        }
    }
    for (qint64 step = 1; step <= count; ++step) {
        const qint64 p = forward ? (here + step) % count : ((here - step) % count + count) % count;
        all.setAbsolutePosition(p);
        if (!match(all)) continue;
        if (Data1.runValidate(DataControl::Find, Data1.anyChanged()) == DataControl::Cancel)
            return false;
        if ((Data1.anyChanged() || Data1.recordset().editMode() != db::EditMode::None) &&
            !writeRecord())
            return false;
        Data1.setRecordSource(
            core::TeeWhereEhto(main, keyColumn, all.value(keyColumn).toText(), type));
        Data1.refresh();
        Data1.showRecord();
        Data1_Reposition();
        return true;
    }
    return false;
}

void RegisterWindow::EtsiSeuraava() { findStored(true); }

void RegisterWindow::EtsiEdellinen() { findStored(false); }

void RegisterWindow::findStored(bool forward) {
    // A condition the records do not fit finds nothing; the window stays.
    const auto& c = storedFindCondition();
    if (!c) return;
    try {
        findNextMatching(*c, forward);
    } catch (const platform::Error&) {
    }
}

int RegisterWindow::FindFieldIndex(const QString& name) {
    const QString wanted = name.toUpper();
    for (QWidget* w : Frame1->findChildren<QWidget*>())
        if ((w->objectName() == u"Text1" || w->objectName() == u"Combo1") &&
            w->property("dataField").toString().toUpper() == wanted)
            return w->property(runtime::IndexProperty).toInt();
    return -1;
}

void RegisterWindow::Grid2_Click(int col, int) {
    for (int c = 1; c <= Grid2->columnCount(); ++c)
        Grid2->setProperty(("mark" + QString::number(c)).toLatin1(), false);
    if (col >= 1) Grid2->setProperty(("mark" + QString::number(col)).toLatin1(), true);
}

// ---- keys, focus, size, closing ----------------------------------------------------------

bool RegisterWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || (w != this && !isAncestorOf(w))) return false;
    if (event->type() == QEvent::FocusIn) {
        const QString n = w->objectName();
        QWidget* field = w;
        if (n.isEmpty() && w->parentWidget() && qobject_cast<QComboBox*>(w->parentWidget()))
            field = w->parentWidget();
        const QString fn = field->objectName();
        if (fn == u"Text1" || fn == u"Text2" || fn == u"Combo1" || fn == u"TextMemo1") {
            activeField = field;
            if (fn == u"Text1" && !field->property(kNotLeftProperty).toBool())
                state.KentanAlkuteksti = DataControl::controlText(field);
        }
    } else if (event->type() == QEvent::MouseButtonPress &&
               (w == Toolbar1 || Toolbar1->isAncestorOf(w))) {
        // The definition editor: a right click with Shift, Ctrl and Alt held.
        auto* m = static_cast<QMouseEvent*>(event);
        const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        if (m->button() != Qt::RightButton || (m->modifiers() & all) != all) return false;
        openDefinitionEditor();
        return true;
    } else if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers m =
            k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const int key = k->key();
        if (key == Qt::Key_F1 && m == Qt::NoModifier)
            Toolbar1_ButtonClick(u"help"_s);
        else if (key == Qt::Key_F3 && m == Qt::NoModifier) {
            if (leaveTypedField(*this)) EtsiSeuraava();
        } else if (key == Qt::Key_F3 && m == Qt::ShiftModifier) {
            if (leaveTypedField(*this)) EtsiEdellinen();
        } else if (key == Qt::Key_F && m == Qt::ControlModifier)
            Toolbar1_ButtonClick(u"etsi"_s);
        else if (key == Qt::Key_PageDown && m == Qt::ControlModifier)
            Toolbar1_ButtonClick(u"seuraava"_s);
        else if (key == Qt::Key_PageUp && m == Qt::ControlModifier)
            Toolbar1_ButtonClick(u"edellinen"_s);
        else if (key == Qt::Key_F9 && m == Qt::NoModifier) {
            if (leaveTypedField(*this)) showListView(Frame1->isVisible());
        } else if (key == Qt::Key_End && m == (Qt::ControlModifier | Qt::AltModifier) && !twin_) {
        } else
            return false;
        return true;  // the key does not reach the field
    }
    return false;
}

void RegisterWindow::keyPressEvent(QKeyEvent* event) { QWidget::keyPressEvent(event); }

void RegisterWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (dispatch::LatausKeskeytetty) return;
    Toolbar1->setGeometry(0, 0, width(), Toolbar1->sizeHint().height());
    const int top = Toolbar1->height();
    Frame1->setGeometry(0, top, width() + 2, std::max(0, height() - top));
    if (auto* g = grid1(); g && g->isVisibleTo(this)) {
        if (Frame1->height() - g->y() > 40)
            g->resize(width(), Frame1->height() - g->y());
        else
            g->resize(width(), g->height());
    }
    Grid2->setGeometry(0, top, width(), std::max(0, height() - top));
    // The order button sits at the toolbar's right end, clear of its buttons.
    const QSize order = cmdTilaustenkasittely->sizeHint();
    cmdTilaustenkasittely->setGeometry(std::max(0, width() - order.width() - 6),
                                       std::max(0, (top - order.height()) / 2), order.width(),
                                       std::min(order.height(), std::max(top, 1)));
    cmdTilaustenkasittely->raise();
}

bool RegisterWindow::Form_QueryUnload() {
    CloseState s;
    s.checkFailed = data1Tag.compare(u"Virhe"_s, Qt::CaseInsensitive) == 0;
    s.twin = twin_;
    s.emptiedDate = state.TyhjennettyPaivays;
    s.gridEditing = grid1() && grid1()->isEditing();
    s.closingTag = runtime::tagOf(this) == u"Suljetaan";
    const CloseDecision d = closeDecision(s, [this]() -> int {
        // Already answered where the close began (a refused number in a row
        // cell): asked once.
        if (std::exchange(closeAnsweredYes_, false)) return platform::ui::answer::Yes;
        return reg::askCloseWithoutSaving() ? platform::ui::answer::Yes : platform::ui::answer::No;
    });
    state.TyhjennettyPaivays = d.emptiedDate;
    if (d.markSecondField && text1(1)) DataControl::setDataChanged(text1(1), true);
    if (d.endGridEdit) grid1()->setEditMode(false);
    if (d.saveAndHide) {
        // A record its check refuses is not handed to the opener: the twin
        // stays, with the check's message, until it is mended or given up.
        Toolbar1_ButtonClick(u"tallenna"_s);
        if (data1Tag.compare(u"Virhe"_s, Qt::CaseInsensitive) == 0) return false;
    }
    if (d.saveAndHide || d.hideUnsaved) {
        hiddenForOpener_ = true;
        hide();
    }
    return !d.cancel;
}

void RegisterWindow::Form_Unload() {
    try {
        const bool list = Grid2->isVisible();
        const QString form = label(u"lblDBSetup"_s)->text();
        core::TallennaIkkunanSijainti(list ? label(u"lblDBSetup2"_s)->text() : form, this);
        core::TallennaAsetus(core::IkkunaTiedosto, form, u"Locked"_s, locked() ? u"1"_s : u"0"_s);
    } catch (const platform::Error&) {
    }
}

QStringList RegisterWindow::boundTexts() const {
    QStringList texts;
    for (QWidget* w : Frame1->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w)) continue;
        if (w->property("dataField").toString().isEmpty()) continue;
        texts << w->objectName() + u'=' + DataControl::controlText(w);
    }
    return texts;
}

std::vector<std::pair<QString, Value>> RegisterWindow::startingValues() {
    std::vector<std::pair<QString, Value>> out;
    if (!Data1.recordset().isOpen()) return out;
    for (QWidget* w : Frame1->findChildren<QWidget*>()) {
        const QString column = w->property("dataField").toString();
        if (column.isEmpty()) continue;
        const ColumnBehaviour* b = columnBehaviour(column, definitionName());
        if (!b || !b->newRecordValue) continue;
        if (std::any_of(out.begin(), out.end(), [&column](const auto& c) {
                return c.first.compare(column, Qt::CaseInsensitive) == 0;
            }))
            continue;
        try {
            if (std::optional<Value> v = b->newRecordValue(Data1.database()))
                out.emplace_back(column, *v);
        } catch (const platform::Error&) {
            // Without the value the column starts empty, as without an entry.
        }
    }
    return out;
}

void RegisterWindow::showStartingValues() {
    db::Recordset& rs = Data1.recordset();
    if (!rs.isOpen() || rs.editMode() != db::EditMode::Adding) return;
    for (const auto& [column, value] : startingValues()) {
        rs.setValue(column, value);
        // Shown as the record's own, not as a change: a window closed with
        // nothing typed still leaves the table as it was.
        for (QWidget* w : Frame1->findChildren<QWidget*>())
            if (w->property("dataField").toString().compare(column, Qt::CaseInsensitive) == 0) {
                if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable())
                    c->setEditText(value.toText());
                else
                    DataControl::setControlText(w, value.toText());
                DataControl::setDataChanged(w, false);
            }
    }
}

void RegisterWindow::rememberUntouchedNewRecord() {
    if (Data1.recordset().isOpen() && Data1.recordset().editMode() == db::EditMode::Adding)
        untouchedNewRecord_ = boundTexts();
}

bool RegisterWindow::newRecordUntouched() {
    if (!untouchedNewRecord_ || !Data1.recordset().isOpen()) return false;
    if (Data1.recordset().editMode() != db::EditMode::Adding) return false;
    if (grid1() && grid1()->isChanged()) return false;
    return boundTexts() == *untouchedNewRecord_;
}

void RegisterWindow::closeEvent(QCloseEvent* event) {
    // A close while a row cell is being edited only ends that edit: the
    // typed text goes into the cell and its row and totals follow it, for
    // the user to see before the next close writes them.
    // A number the cell refused keeps its edit: the refusal is told again and
    // the close asks whether to go without saving. Such a close only tried
    // to end the edit, and the window stayed without a word.
    bool givenUp = false;
    if (grid1() && grid1()->isEditing()) {
        using platform::grid::SpreadGrid;
        const SpreadGrid::RefusedEdit refused =
            grid1()->leaveRefusedEdit([] { return reg::askCloseWithoutSaving(); });
        if (refused == SpreadGrid::RefusedEdit::Kept) {
            event->ignore();
            return;
        }
        if (refused == SpreadGrid::RefusedEdit::None) {
            Form_QueryUnload();
            event->ignore();
            return;
        }
        givenUp = true;
        data1Tag = u"Virhe"_s;
        closeAnsweredYes_ = true;
    }
    // A window opened on an empty table and closed with nothing typed leaves
    // the table empty: the record it showed was its own, not the user's.
    if (newRecordUntouched()) {
        Data1.recordset().cancelUpdate();
        for (QWidget* w : controls()) DataControl::setDataChanged(w, false);
        untouchedNewRecord_.reset();
        // An opener that asks for the new record's key finds none.
        if (QLineEdit* key = text1(0)) key->clear();
    }
    // So is the record "uusi" added and left as it came.
    if (discardUntouchedAddedRecord())
        if (QLineEdit* key = text1(0)) key->clear();
    // Closing the window writes the record being edited, after its check, as
    // leaving it does; a check that fails makes the close ask first.
    if (!givenUp && !twin_ && !web() && Data1.recordset().isOpen() &&
        (Data1.anyChanged() || Data1.recordset().editMode() != db::EditMode::None)) {
        // A write that fails has been told; the close then asks whether to
        // go without saving, as after a refused check: no error keeps the
        // window (or the program closing it) open.
        // The field being typed in is left first, as the record keys leave
        // it, once its value has passed the record's check: what leaving it
        // asks or derives (a reading below the last one, the consumption
        // from it) goes into the record. The press on the close button took
        // the focus to the frame, and a lower reading was stored unasked.
        // A new record's field emptied of the text it refused is checked
        // again once the record's check has passed: the record went with no
        // price and without a word.
        if (Data1.runValidate(DataControl::Close, true) != DataControl::Cancel &&
            data1Tag.compare(u"Virhe"_s, Qt::CaseInsensitive) != 0 &&
            (refusalOfLeavingStands(*this) || !leaveFieldOfClose(*this) || !writeRecord()))
            data1Tag = u"Virhe"_s;
    }
    if (!Form_QueryUnload()) {
        event->ignore();
        return;
    }
    // Closed without saving: what was not written is given up.
    if (!twin_ && data1Tag.compare(u"Virhe"_s, Qt::CaseInsensitive) == 0 &&
        Data1.recordset().isOpen() && Data1.recordset().editMode() != db::EditMode::None) {
        try {
            Data1.recordset().cancelUpdate();
        } catch (const platform::Error&) {
        }
        for (QWidget* w : controls()) DataControl::setDataChanged(w, false);
    }
    // The record "uusi" added, closed on without storing what its check
    // refused (no name given), is given up with what was typed.
    if (data1Tag.compare(u"Virhe"_s, Qt::CaseInsensitive) == 0 && discardUntouchedAddedRecord(true))
        if (QLineEdit* key = text1(0)) key->clear();
    Form_Unload();
    event->accept();
}

}  // namespace kx::reg
