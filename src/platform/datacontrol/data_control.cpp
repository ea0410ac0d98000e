#include "platform/datacontrol/data_control.h"

#include "platform/db/errors.h"
#include "platform/error.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace kx::platform {

namespace {

// The server kind's connection text opens through the data layer's server
// backend unless the program installs an opener of its own.
db::Database openServerDatabase(const QString& connectText, int) {
    return db::Database::openServer(connectText);
}

DataControl::ServerOpener g_serverOpener = openServerDatabase;

// The data controls alive in the process, for the notices of writes made
// behind them.
std::vector<DataControl*>& liveControls() {
    static std::vector<DataControl*> controls;
    return controls;
}

}  // namespace

DataControl::DataControl(QObject* parent) : QObject(parent) { liveControls().push_back(this); }

DataControl::~DataControl() {
    auto& live = liveControls();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void DataControl::setServerOpener(ServerOpener opener) { g_serverOpener = opener; }

void DataControl::refresh() {
    db::Database database;
    if (!databaseName_.isEmpty()) {
        db::OpenOptions options;
        options.readOnly = readOnly_;
        database = db::Database::open(databaseName_, options);
    } else if (!connect_.isEmpty()) {
        database = (g_serverOpener ? g_serverOpener : openServerDatabase)(connect_, options_);
    } else {
        db::throwDbError(db::DbMessage::CannotOpen, {connect_});
    }
    db::Recordset recordset =
        database.openRecordset(recordSource_, recordsetType_, recordSourceParameters_);
    recordset_ = recordset;
    database_ = database;
    emit refreshed();
}

}  // namespace kx::platform

// ---- bound controls and actions -------------------------------------------

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <optional>

namespace kx::platform {

namespace {

constexpr const char* kDataField = "dataField";
constexpr const char* kDataChanged = "dataChanged";

DataControl::TextConverter& textConverter() {
    static DataControl::TextConverter c;
    return c;
}

DataControl::ValueFormatter& valueFormatter() {
    static DataControl::ValueFormatter f;
    return f;
}

QHash<const QObject*, DataControl::DisplayRule>& displayRules() {
    static QHash<const QObject*, DataControl::DisplayRule> rules;
    return rules;
}

}  // namespace

void DataControl::setDisplayRule(QObject* control, DisplayRule rule) {
    if (!control) return;
    auto& rules = displayRules();
    if (!rule) {
        rules.remove(control);
        return;
    }
    if (!rules.contains(control))
        QObject::connect(control, &QObject::destroyed,
                         [](QObject* gone) { displayRules().remove(gone); });
    rules.insert(control, std::move(rule));
}

QString DataControl::shownText(const QObject* control, const QString& text) {
    const auto rule = displayRules().constFind(control);
    return rule == displayRules().constEnd() ? text : (*rule)(text);
}

QString DataControl::shownText(const QObject* control, const Value& value, db::FieldType type) {
    return shownText(control, formatValue(value, type));
}

void DataControl::setTextConverter(TextConverter converter) {
    textConverter() = std::move(converter);
}

void DataControl::setValueFormatter(ValueFormatter formatter) {
    valueFormatter() = std::move(formatter);
}

QString DataControl::formatValue(const Value& value, db::FieldType type) {
    if (value.isNull()) return {};
    return valueFormatter() ? valueFormatter()(value, type) : value.toText();
}

QString DataControl::controlText(const QObject* control) {
    if (auto* e = qobject_cast<const QLineEdit*>(control)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(control)) return c->currentText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(control)) return p->toPlainText();
    return control ? control->property("text").toString() : QString();
}

// A text longer than its box shows its beginning, as a bound box shows a
// record's value; a box being typed in keeps its cursor where it is.
void DataControl::showFromStart(QLineEdit* box) {
    if (box && !box->hasFocus()) box->setCursorPosition(0);
}

void DataControl::setControlText(QObject* control, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        e->setText(text);
        showFromStart(e);
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        if (c->isEditable()) {
            c->setEditText(text);
            showFromStart(c->lineEdit());
        } else {
            c->setCurrentIndex(c->findText(text));
        }
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(control)) {
        p->setPlainText(text);
    }
}

bool DataControl::dataChanged(const QObject* control) {
    return control && control->property(kDataChanged).toBool();
}

void DataControl::setDataChanged(QObject* control, bool changed) {
    if (control) control->setProperty(kDataChanged, changed);
}

void DataControl::bind(QObject* control, const QString& dataField) {
    if (!control || dataField.isEmpty()) return;
    control->setProperty(kDataField, dataField);
    for (const auto& b : bound_)
        if (b == control) return;
    bound_.push_back(control);
    // Typing marks the control changed; text set by code does not.
    if (auto* e = qobject_cast<QLineEdit*>(control))
        QObject::connect(e, &QLineEdit::textEdited, this, [e] { setDataChanged(e, true); });
    else if (auto* c = qobject_cast<QComboBox*>(control)) {
        QObject::connect(c, &QComboBox::activated, this, [c] { setDataChanged(c, true); });
        if (c->lineEdit())
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, this,
                             [c] { setDataChanged(c, true); });
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(control))
        QObject::connect(p, &QPlainTextEdit::textChanged, this, [p] {
            if (p->hasFocus()) setDataChanged(p, true);
        });
}

void DataControl::unbindAll() { bound_.clear(); }

QVector<QObject*> DataControl::boundControls() const {
    QVector<QObject*> out;
    for (const auto& b : bound_)
        if (b) out << b.data();
    return out;
}

bool DataControl::anyChanged() const {
    for (const auto& b : bound_)
        if (b && dataChanged(b)) return true;
    return false;
}

void DataControl::showRecord() {
    const bool current = recordset_.isOpen() && !recordset_.eof() && !recordset_.bof() &&
                         recordset_.editMode() != db::EditMode::Adding;
    for (const auto& b : bound_) {
        if (!b) continue;
        QString text;
        if (current) {
            const QString name = b->property(kDataField).toString();
            const int i = recordset_.fieldIndex(name);
            if (i >= 0) text = shownText(b, recordset_.value(i), recordset_.field(i).type());
        }
        setControlText(b, text);
        setDataChanged(b, false);
    }
    // What is shown is what a later write is checked against: a row that
    // another user changes after this is refused, not overwritten.
    if (current && recordset_.updatable()) {
        try {
            recordset_.edit();
            recordset_.cancelUpdate();
        } catch (const Error&) {
            // a row deleted meanwhile: its write says so
        }
    }
}

void DataControl::updateRecord() {
    if (!recordset_.isOpen()) return;
    const bool adding = recordset_.editMode() == db::EditMode::Adding;
    if (!adding && !anyChanged() && recordset_.editMode() == db::EditMode::None) return;
    if (!adding && recordset_.editMode() == db::EditMode::None) recordset_.edit();
    try {
        for (const auto& b : bound_) {
            if (!b || !dataChanged(b)) continue;
            const int i = recordset_.fieldIndex(b->property(kDataField).toString());
            if (i < 0) continue;
            const QString text = controlText(b);
            const db::FieldType type = recordset_.field(i).type();
            Value v;
            if (!text.isEmpty() || type == db::FieldType::Text || type == db::FieldType::Memo)
                v = textConverter() ? textConverter()(text, type) : Value(text);
            if (text.isEmpty() && type != db::FieldType::Text && type != db::FieldType::Memo)
                v = Value();
            recordset_.setValue(i, v);
        }
        recordset_.update();
    } catch (const Error& e) {
        // The record stays as the user left it on screen; the pending write
        // is dropped so that the next try starts from the stored record.
        if (!adding) recordset_.cancelUpdate();
        // Changed by another user since it was read: what is on screen is
        // partly stale, so the stored record takes its place.
        if (e.number() == db::daoerr::WriteConflict) showRecord();
        throw;
    } catch (...) {
        if (!adding) recordset_.cancelUpdate();
        throw;
    }
    if (adding) recordset_.setBookmark(recordset_.lastModified());
    for (const auto& b : bound_)
        if (b) setDataChanged(b, false);
    emit written();
}

int DataControl::runValidate(int action, bool save) {
    int a = action;
    emit validate(a, save ? 1 : 0);
    return a;
}

bool DataControl::validateAndWrite(int action) {
    if (!recordset_.isOpen()) return false;
    if (runValidate(action, anyChanged()) == Cancel) return false;
    if (anyChanged() || recordset_.editMode() != db::EditMode::None) {
        try {
            updateRecord();
        } catch (const Error& e) {
            int response = 1;
            emit error(e.number(), e.text(), response);
            // The record was shown again as stored: the window's own
            // displays follow it as after a move.
            if (e.number() == db::daoerr::WriteConflict) emit reposition();
            return false;
        }
    }
    return true;
}

void DataControl::afterMove() {
    showRecord();
    emit reposition();
}

bool DataControl::moveFirst() {
    if (!validateAndWrite(MoveFirst)) return false;
    if (recordset_.recordCount() == 0) return false;
    recordset_.moveFirst();
    afterMove();
    return true;
}

bool DataControl::moveLast() {
    if (!validateAndWrite(MoveLast)) return false;
    if (recordset_.recordCount() == 0) return false;
    recordset_.moveLast();
    afterMove();
    return true;
}

bool DataControl::moveNext() {
    if (!validateAndWrite(MoveNext)) return false;
    if (recordset_.absolutePosition() + 1 >= recordset_.recordCount()) return false;
    recordset_.moveNext();
    afterMove();
    return true;
}

bool DataControl::movePrevious() {
    if (!validateAndWrite(MovePrevious)) return false;
    if (recordset_.absolutePosition() <= 0) return false;
    recordset_.movePrevious();
    afterMove();
    return true;
}

bool DataControl::moveTo(const db::Bookmark& bookmark) {
    if (!validateAndWrite(BookmarkMove)) return false;
    recordset_.setBookmark(bookmark);
    afterMove();
    return true;
}

bool DataControl::moveToPosition(qint64 position) {
    if (!validateAndWrite(BookmarkMove)) return false;
    if (position < 0 || position >= recordset_.recordCount()) return false;
    recordset_.setAbsolutePosition(position);
    afterMove();
    return true;
}

bool DataControl::addNew() {
    if (recordset_.editMode() != db::EditMode::Adding && !validateAndWrite(AddNew)) return false;
    if (recordset_.editMode() != db::EditMode::Adding) recordset_.addNew();
    for (const auto& b : bound_) {
        if (!b) continue;
        setControlText(b, QString());
        setDataChanged(b, false);
    }
    emit reposition();
    return true;
}

bool DataControl::find(const std::function<bool(const db::Recordset&)>& match, FindFrom from) {
    if (!recordset_.isOpen()) return false;
    const qint64 count = recordset_.recordCount();
    if (count == 0) return false;
    const qint64 here = recordset_.absolutePosition();
    const bool forward = from == FindFrom::First || from == FindFrom::Next;
    qint64 start = 0;
    switch (from) {
        case FindFrom::First:
            start = 0;
            break;
        case FindFrom::Last:
            start = count - 1;
            break;
        case FindFrom::Next:
            start = here + 1;
            break;
        case FindFrom::Previous:
            start = here < 0 ? count - 1 : here - 1;
            break;
    }
    // Without a current record (at the end after a walk through the rows)
    // there is no place to keep.
    std::optional<db::Bookmark> saved;
    if (here >= 0) saved = recordset_.bookmark();
    qint64 found = -1;
    // Positioned once, then stepped: setting each position afresh walks the
    // rows from the start every time.
    if (start >= 0 && start < count) recordset_.setAbsolutePosition(start);
    for (qint64 p = start; p >= 0 && p < count;) {
        if (match(recordset_)) {
            found = p;
            break;
        }
        p += forward ? 1 : -1;
        if (p < 0 || p >= count) break;
        if (forward)
            recordset_.moveNext();
        else
            recordset_.movePrevious();
    }
    if (saved) recordset_.setBookmark(*saved);
    if (found < 0) return false;
    return moveToPosition(found);
}

bool DataControl::showsRecordOf(const QString& table, const QString& keyColumn,
                                const QList<Value>& keys) const {
    db::Recordset rs = recordset_;
    if (!rs.isOpen()) return false;
    const bool current = !rs.eof() && !rs.bof() && rs.editMode() != db::EditMode::Adding;
    bool ofTable = false;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const db::Field f = rs.field(i);
        if (f.sourceTable().compare(table, Qt::CaseInsensitive) != 0) continue;
        ofTable = true;
        if (keyColumn.isEmpty()) return true;
        if (!current || f.sourceField().compare(keyColumn, Qt::CaseInsensitive) != 0) continue;
        const Value shown = rs.value(i);
        return std::any_of(keys.begin(), keys.end(), [&shown](const Value& key) {
            return !shown.isNull() && !key.isNull() && key.toText() == shown.toText();
        });
    }
    return ofTable && keyColumn.isEmpty();
}

void DataControl::recordsWritten(const QString& table, const QString& keyColumn,
                                 const QList<Value>& keys) {
    // A copy: a window that reads its record again may open or close others.
    const std::vector<DataControl*> live = liveControls();
    for (DataControl* control : live) {
        const auto& now = liveControls();
        if (std::find(now.begin(), now.end(), control) == now.end()) continue;
        try {
            if (control->showsRecordOf(table, keyColumn, keys)) control->rereadRecord();
        } catch (const Error&) {
            // A record gone meanwhile: the window's next move or write says so.
        }
    }
}

void DataControl::rereadRecord() {
    if (!recordset_.isOpen()) return;
    // Without a record of its own the window still hears of the rows
    // written: its lists may hold them.
    if (recordset_.eof() || recordset_.bof() || recordset_.editMode() == db::EditMode::Adding) {
        emit reread();
        return;
    }
    recordset_.reread();
    for (const auto& b : bound_) {
        if (!b || dataChanged(b)) continue;
        const int i = recordset_.fieldIndex(b->property(kDataField).toString());
        if (i < 0) continue;
        setControlText(b, shownText(b, recordset_.value(i), recordset_.field(i).type()));
        setDataChanged(b, false);
    }
    emit reread();
}

db::Recordset DataControl::cloneRecordset() {
    return database_.openRecordset(recordSource_, db::RecordsetType::Snapshot);
}

}  // namespace kx::platform
