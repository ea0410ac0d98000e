#pragma once

#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <functional>

class QLineEdit;

namespace kx::platform {

// The data-bound form control of a register or payroll window: it names a
// database (a file, or a connection text for the server kind) and a record
// source, and on refresh opens a recordset over them that the window's bound
// fields read and write. Windows set the database and connection before the
// record source and then refresh, as they always have.
class DataControl : public QObject {
    Q_OBJECT
  public:
    explicit DataControl(QObject* parent = nullptr);
    ~DataControl() override;

    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    QString databaseName() const { return databaseName_; }
    void setDatabaseName(const QString& name) { databaseName_ = name; }
    QString connect() const { return connect_; }
    void setConnect(const QString& connectText) { connect_ = connectText; }
    // The further option a server connection needs (1: statements pass to
    // the server as they are).
    int options() const { return options_; }
    void setOptions(int options) { options_ = options; }
    QString recordSource() const { return recordSource_; }
    void setRecordSource(const QString& source) {
        recordSource_ = source;
        recordSourceParameters_.clear();
    }
    // A record source with "?" markers and the values bound to them.
    void setRecordSource(const QString& source, QList<Value> parameters) {
        recordSource_ = source;
        recordSourceParameters_ = std::move(parameters);
    }
    db::RecordsetType recordsetType() const { return recordsetType_; }
    void setRecordsetType(db::RecordsetType type) { recordsetType_ = type; }

    // Opens (again) the database and a recordset on the record source, on the
    // first record. Throws kx::platform::Error when either cannot be opened;
    // the recordset open before stays in place then.
    void refresh();
    db::Recordset& recordset() { return recordset_; }
    db::Database& database() { return database_; }

    // The server kind's opener; the file kind opens the named file.
    using ServerOpener = db::Database (*)(const QString& connectText, int options);
    static void setServerOpener(ServerOpener opener);

    // ---- bound controls ----------------------------------------------------
    // A line edit, combo box or plain-text box shows the current record's
    // value of its DataField. Typing into it marks it changed (DataChanged,
    // the dynamic property "dataChanged"); only changed controls are written.
    void bind(QObject* control, const QString& dataField);
    void unbindAll();
    QVector<QObject*> boundControls() const;
    static bool dataChanged(const QObject* control);
    static void setDataChanged(QObject* control, bool changed);
    static QString controlText(const QObject* control);
    static void setControlText(QObject* control, const QString& text);
    // Scrolls a box that is not being typed in back to its text's beginning.
    static void showFromStart(QLineEdit* box);
    bool anyChanged() const;
    // Fills every bound control from the current record (empty without one)
    // and clears their changed marks.
    void showRecord();

    // How a control's text becomes a field's value (numbers and dates in
    // the user's formats); the program installs its own. Unset: the text.
    using TextConverter = std::function<Value(const QString& text, db::FieldType type)>;
    static void setTextConverter(TextConverter converter);
    // How a field's value shows in a control. Unset: the value's text.
    using ValueFormatter = std::function<QString(const Value& value, db::FieldType type)>;
    static void setValueFormatter(ValueFormatter formatter);
    // A field's value as a bound control shows it (the empty text for Null).
    static QString formatValue(const Value& value, db::FieldType type);
    // A control that shows its field's text in a form of its own (an IBAN
    // in groups of four, stored with blanks or without). Only the showing:
    // a control the user has not typed into is not written, so a record
    // shown and left is stored as it was.
    using DisplayRule = std::function<QString(const QString& text)>;
    static void setDisplayRule(QObject* control, DisplayRule rule);
    // The text a bound control shows for a field's value: formatValue,
    // then the control's display rule.
    static QString shownText(const QObject* control, const Value& value, db::FieldType type);
    static QString shownText(const QObject* control, const QString& text);

    // ---- events and actions --------------------------------------------------
    // The actions a Validate event is told about; 0 cancels.
    enum Action {
        Cancel = 0,
        MoveFirst = 1,
        MovePrevious = 2,
        MoveNext = 3,
        MoveLast = 4,
        AddNew = 5,
        Update = 6,
        Delete = 7,
        Find = 8,
        BookmarkMove = 9,
        Close = 10,
    };
    // Writes the changed bound controls into the current record (a pending
    // AddNew included) and stores it; after an AddNew the new record becomes
    // current. No Validate event. Throws the engine's error; a record that
    // another connection changed since it was read is not written (Error
    // 3197), and the bound controls show it as stored.
    void updateRecord();
    // Validate (action, save), then the write of changed controls, then the
    // action itself and Reposition. False when Validate cancelled, or when the
    // write failed: the Error event has then had the error (its response 0
    // keeps the data control quiet, anything else shows the error's text) and
    // the current record stays with the user's edits.
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool moveTo(const db::Bookmark& bookmark);
    bool moveToPosition(qint64 position);
    // Starts a new record (after validating and writing the current one):
    // the bound controls are emptied; the record is stored by updateRecord.
    bool addNew();
    // The record search: the first (last, next, previous) record for which
    // match is true becomes current; without one the current record stays.
    enum class FindFrom { First, Last, Next, Previous };
    bool find(const std::function<bool(const db::Recordset&)>& match, FindFrom from);
    // A recordset of its own over the same database and record source, for a
    // list view that moves independently of this control.
    db::Recordset cloneRecordset();
    // Runs the Validate event directly, as the commands that write do; the
    // action after it (0 when cancelled).
    int runValidate(int action, bool save);

    // ---- writes made behind the window ---------------------------------------
    // One user in one program: a routine that has written (and committed)
    // rows of a table tells the windows open on them. Every data control of
    // the process whose record source reads that table reads its record
    // again, as rereadRecord does; when a key column is named, only those
    // whose record on screen has one of the keys given.
    static void recordsWritten(const QString& table, const QString& keyColumn = {},
                               const QList<Value>& keys = {});
    // The current record read again as stored: the bound controls the user
    // has not typed into show the stored values, the typed ones keep their
    // text and their changed mark, and the stored record becomes the one a
    // later write is checked against, so that the typing is written over
    // the routine's change instead of being refused as another user's.
    // Emits reread(), also without a current record.
    void rereadRecord();

  signals:
    void refreshed();
    void reposition();
    // updateRecord wrote the record (added or changed); it is the current row.
    void written();
    // rereadRecord read the record again: the window's own displays follow.
    void reread();
    // action in/out: set it to 0 to cancel; save: bound controls changed.
    void validate(int& action, int save);
    // code: the engine's error number; response in/out: 0 continue quietly.
    void error(int code, const QString& text, int& response);

  private:
    bool readOnly_ = false;
    QString databaseName_;
    QString connect_;
    int options_ = 0;
    QString recordSource_;
    QList<Value> recordSourceParameters_;
    db::RecordsetType recordsetType_ = db::RecordsetType::Dynaset;
    db::Database database_;
    db::Recordset recordset_;
    QVector<QPointer<QObject>> bound_;
    bool validateAndWrite(int action);
    bool showsRecordOf(const QString& table, const QString& keyColumn,
                       const QList<Value>& keys) const;
    void afterMove();
};

}  // namespace kx::platform
