#pragma once

// Inside the data layer only: the object behind a Recordset handle.
//
// Rows are read from the engine lazily, one step per move, and kept in a
// compact store (sixteen bytes a value, texts in one byte arena) so that
// moving back, bookmarks and finds need no second query.
//
// A snapshot read straight through (MoveNext until EOF, the common case)
// keeps nothing: its fields are read from the engine's current row. The
// first move back, bookmark, find or count fills the store once, by reading
// the rows already passed again; while the first read is still under way
// that happens inside the same read transaction, so the rows are the same
// ones. Before this connection writes, such a snapshot fills its store, so
// it never shows a later write of its own program. A dynaset also
// keeps each row's rowid and the connection's write count at the time the
// row was read: a row read before a later write is read again by its rowid
// when it is next used, so a dynaset shows changes made meanwhile while a
// snapshot keeps the rows as they were.

#include "platform/db/connection_p.h"
#include "platform/db/field_type.h"
#include "platform/db/recordset.h"

#include <QHash>
#include <cstdint>
#include <vector>

namespace kx::platform::db::detail {

struct Cell {
    std::int64_t a = 0;     // the integer, the double's bits, or the offset in the arena
    std::uint32_t len = 0;  // bytes of a text or blob
    std::uint8_t kind = 5;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL
};

struct Column {
    QString name;         // as the recordset names the field
    QString qualified;    // Table.Field when it comes from a table
    QString sourceTable;  // stored names of the table and column it comes from
    QString sourceField;
    DeclaredType type;
    bool typed = false;  // declared by its table; otherwise each value says what it is
    bool updatable = false;
    bool required = false;
    bool autoIncrement = false;
    bool textCollation = false;  // compares as the JETTEXT collation in finds
};

class RecordsetCore {
  public:
    RecordsetCore(std::shared_ptr<DatabaseObject> database, const QString& source,
                  RecordsetType type, const QList<Value>& parameters);
    ~RecordsetCore();

    void close();
    void readRemainingRows();
    // A snapshot still read straight through keeps its rows from now on.
    void materialize();
    bool lazy() const { return lazy_; }
    Value currentValue(int column);  // of the current row, which must exist

    // Rows of the store.
    qint64 rowCount() const { return fetched_; }
    bool ensureRow(qint64 row);  // reads up to row; false when there is no such row
    bool rowAlive(qint64 row);   // not deleted; a stale dynaset row is read again first
    qint64 nextAlive(qint64 from);
    qint64 previousAlive(qint64 from);
    const Cell& cell(qint64 row, int column) const {
        return cells_[size_t(row) * size_t(ncols_) + size_t(column)];
    }
    const char* arena() const { return arena_.data(); }
    Value valueAt(qint64 row, int column) const;

    int columnIndex(const QString& name) const;    // -1 when there is none
    int requireColumn(const QString& name) const;  // Error 3265 when there is none
    void requireColumn(int index) const;
    void requireCurrent();  // Error 3021 or 3167 unless there is a current row
    void leaveEdit() { mode_ = EditMode::None; }

    // Editing (recordset_edit.cpp).
    void beginEdit();
    void beginAdd();
    void setBufferValue(int column, const Value& value);
    void update();
    void cancelUpdate();
    void deleteCurrent();
    enum class Direction { Forward, Backward };
    bool find(const QString& criterion, qint64 start, Direction direction);

    std::shared_ptr<DatabaseObject> database_;
    std::shared_ptr<Connection> connection_;
    RecordsetType type_;
    bool closed_ = false;
    bool updatable_ = false;
    bool hasRowid_ = false;
    quint64 serial_ = 0;  // tells bookmarks of different recordsets apart
    QString baseTable_;   // the stored name of the table a dynaset writes
    QString refreshSql_;  // one row again by its rowid
    std::vector<Column> columns_;
    QHash<QString, int> names_;
    int rowidAlias_ = -1;  // the column that is the table's rowid, when it is one of the fields

    qint64 current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    bool noMatch_ = false;
    qint64 lastModified_ = -1;

    EditMode mode_ = EditMode::None;
    std::vector<Value> buffer_;
    std::vector<std::uint8_t> dirty_;

  private:
    void describeColumns();
    bool fetchRow();
    bool stepLazily();
    void finishStatement();
    void refreshRow(qint64 row);
    void appendRowCells(sqlite3_stmt* stmt, int first);
    sqlite3_stmt* writeStatement(bool insert);
    void bindBuffer(sqlite3_stmt* stmt, bool insert);
    void markDeleted(qint64 row);

    sqlite3_stmt* stmt_ = nullptr;  // the statement still being read
    bool finished_ = false;
    bool lazy_ = false;  // a snapshot read straight through: nothing stored yet
    QString sql_;        // what was run, to read the rows again
    QList<Value> parameters_;
    std::vector<char> scratch_;  // texts of the current row while lazy
    // The name asked for last: loops ask for the same few fields row after row.
    mutable QString lastName_;
    mutable int lastIndex_ = -1;
    int ncols_ = 0;
    qint64 fetched_ = 0;  // rows in the store, read or added
    std::vector<Cell> cells_;
    std::vector<char> arena_;
    std::vector<std::int64_t> rowids_;
    std::vector<quint64> versions_;  // 0: not read yet (a row added through the recordset)
    std::vector<std::uint8_t> deleted_;
    qint64 deletedCount_ = 0;

    // Prepared INSERT and UPDATE statements by the set of fields they write,
    // so that adding many rows prepares once.
    struct WriteStatement {
        bool insert;
        std::vector<std::uint8_t> fields;
        sqlite3_stmt* stmt;
    };
    std::vector<WriteStatement> writes_;

    friend class kx::platform::db::Recordset;
};

// Values between the engine and the program, by the field's DAO type
// (value_codec.cpp).
Cell readCell(sqlite3_stmt* stmt, int column, std::vector<char>& arena);
Value cellToValue(const Cell& cell, const char* arena, const Column& column);
// The value in the field's own kind; Errors 3421, 3163 and 3349 for values
// the field cannot hold.
Value valueForField(const Value& value, const Column& column);
void bindValue(sqlite3_stmt* stmt, int index, const Value& value);
void bindCell(sqlite3_stmt* stmt, int index, const Cell& cell, const char* arena);
// "YYYY-MM-DD" at midnight, else "YYYY-MM-DD HH:MM:SS".
QByteArray isoDateText(const QDateTime& dt);

}  // namespace kx::platform::db::detail
