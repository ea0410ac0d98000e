#pragma once

// Recordsets as the program's routines use them: opened on a table name or a
// Jet SELECT through Database::openRecordset, moved through with the
// Move methods and BOF/EOF, searched with the Find methods, and changed with
// Edit, AddNew, Update and Delete. Copies of a handle are one object.
//
// A dynaset (type 2) on a table or a one-table SELECT is updatable; its rows
// show changes made after they were first read, and rows it adds appear at
// its end. A snapshot (type 4), and a dynaset over a join, grouping or the
// like, is read-only and keeps the rows as they were read.
//
// Errors are those of the engine's numbering: 3021 without a current record,
// 3022 for a duplicate key on Update, 3078 for a missing table, 3265 for a
// missing field, 3027 for a change to a read-only recordset, 3020 for Update
// without Edit or AddNew, 3167 for a deleted record, 3420 after Close.

#include "platform/db/database.h"
#include "platform/db/field_type.h"
#include "platform/money.h"
#include "platform/value.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace kx::platform::db {

namespace detail {
class RecordsetCore;
}

enum class EditMode { None = 0, Editing = 1, Adding = 2 };

// A position in one recordset; given back to the same recordset only.
class Bookmark {
  public:
    Bookmark() = default;
    bool isValid() const { return row_ >= 0; }
    bool operator==(const Bookmark&) const = default;

  private:
    friend class Recordset;
    quint64 owner_ = 0;
    qint64 row_ = -1;
};

class Field;

class Recordset {
  public:
    enum class State { NeverSet, Open, Closed };

    Recordset();  // never set
    ~Recordset();
    Recordset(const Recordset&);
    Recordset& operator=(const Recordset&);
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    State state() const;
    bool isOpen() const { return state() == State::Open; }
    RecordsetType type() const;
    bool updatable() const;
    void close();  // discards a pending Edit or AddNew; closing a closed recordset does nothing

    bool bof() const;
    bool eof() const;
    // MoveFirst and MoveLast on an empty recordset, MoveNext at EOF and
    // MovePrevious at BOF are Error 3021. Moving discards a pending Edit or AddNew.
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // The number of records, all of them counted (the rest of the rows are
    // read for it), less the ones deleted through the recordset.
    qint64 recordCount() const;
    // Zero-based; -1 without a current record.
    qint64 absolutePosition() const;
    void setAbsolutePosition(qint64 position);
    Bookmark bookmark() const;
    void setBookmark(const Bookmark& bookmark);
    Bookmark lastModified() const;  // of the record last added or changed

    // A Jet criterion over the recordset's fields ("[Nimi] = 'Oy' AND Summa > 5").
    // A match becomes the current record; without one the current record stays
    // where it was and noMatch() is true. The result is !noMatch().
    bool findFirst(const QString& criterion);
    bool findLast(const QString& criterion);
    bool findNext(const QString& criterion);
    bool findPrevious(const QString& criterion);
    bool noMatch() const;

    void edit();
    void addNew();
    // Writes the pending Edit or AddNew. After AddNew the current record stays
    // the one that was current before it; lastModified() gives the new one.
    void update();
    void cancelUpdate();
    // Reads the current record again as stored and takes what it reads as
    // the record a later Edit is checked against: a window that shows a
    // record its own program has just written elsewhere writes over it
    // without a conflict. Does nothing without a current record.
    void reread();
    // Deletes the current record; it stays current (with Error 3167 on its
    // fields) until the next move.
    void deleteRecord();
    EditMode editMode() const;

    int fieldCount() const;
    QStringList fieldNames() const;
    // Names are matched without regard to case; "Table.Field" also finds a
    // field of that table. -1 when there is none.
    int fieldIndex(const QString& name) const;
    Field field(int index) const;
    Field field(const QString& name) const;
    Value value(int index) const;
    Value value(const QString& name) const;
    bool isNull(const QString& name) const { return value(name).isNull(); }
    // The same as value(...).toMoney() and value(index).toText(), read
    // straight from the current row into the caller's kind without a Value
    // in between: for loops over many rows. Null reads as zero and as the
    // empty text; null, when given, is set to whether the field is Null.
    Money money(int index, bool* null = nullptr) const;
    Money money(const QString& name, bool* null = nullptr) const;
    QString text(int index, bool* null = nullptr) const;
    // During Edit or AddNew (Error 3020 otherwise); the value is converted to
    // the field's type at once (3421 when it cannot be, 3163 for a text longer
    // than the field, 3349 for a number outside the field's range).
    void setValue(int index, const Value& value);
    void setValue(const QString& name, const Value& value);

    bool operator==(const Recordset& other) const { return d_ == other.d_; }

  private:
    friend class Database;
    friend class Field;
    detail::RecordsetCore& core() const;
    std::shared_ptr<detail::RecordsetCore> d_;
};

// One field of a recordset, bound to the recordset and its column.
class Field {
  public:
    QString name() const;
    FieldType type() const;
    int size() const;
    bool required() const;
    bool autoIncrement() const;
    bool updatable() const;
    QString sourceTable() const;  // empty for a computed field
    QString sourceField() const;
    Value value() const;
    bool isNull() const { return value().isNull(); }
    void setValue(const Value& value) const;

  private:
    friend class Recordset;
    Field(Recordset recordset, int index) : recordset_(std::move(recordset)), index_(index) {}
    Recordset recordset_;
    int index_;
};

}  // namespace kx::platform::db
