#pragma once

// Inside the data layer only: the object behind a Recordset handle, the same
// for both engines; what differs is behind the Connection and Statement
// interfaces (connection_p.h, statement_p.h).
//
// Rows are read from the engine lazily, one step per move, and kept in a
// compact store (sixteen bytes a value, texts in one byte arena) so that
// moving back, bookmarks and finds need no second query.
//
// A snapshot read straight through (MoveNext until EOF, the common case)
// keeps nothing where the engine reads a statement again with the same rows
// (the file engine): its fields are read from the engine's current row. The
// first move back, bookmark, find or count fills the store once, by reading
// the rows already passed again; while the first read is still under way
// that happens inside the same read transaction, so the rows are the same
// ones. Before this connection writes, such a snapshot fills its store, so
// it never shows a later write of its own program.
//
// A dynaset also keeps each row's key (the file engine's rowid, the server
// table's primary key) and the connection's write count at the time the row
// was read: a row read before a later write is read again by its key when it
// is next used, so a dynaset shows changes made meanwhile while a snapshot
// keeps the rows as they were.

#include "platform/db/connection_p.h"
#include "platform/db/field_type.h"
#include "platform/db/recordset.h"

#include <QHash>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kx::platform::db::detail {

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
    // The current row's cell and the arena its text is in: while lazy, read
    // from the engine's row into the scratch arena. Given by value: a
    // sixteen-byte cell comes back in two registers, where a kept copy made
    // every field read wait on its own stores.
    Cell currentCell(int column, const char*& arena) {
        if (!lazy_) {
            arena = arena_.data();
            return cell(current_, column);
        }
        scratch_.clear();
        const Cell c = stmt_->readCell(firstField_ + column, scratch_);
        arena = scratch_.data();
        return c;
    }

    // Rows of the store.
    qint64 rowCount() const { return fetched_; }
    bool ensureRow(qint64 row);  // reads up to row; false when there is no such row
    bool rowAlive(qint64 row);   // not deleted; a stale dynaset row is read again first
    qint64 nextAlive(qint64 from);
    qint64 previousAlive(qint64 from);
    // Rows added through the recordset get their cells when first read
    // back; until then their fields are Null.
    const Cell& cell(qint64 row, int column) const {
        static const Cell kNone;
        const size_t i = size_t(row) * size_t(ncols_) + size_t(column);
        return i < cells_.size() ? cells_[i] : kNone;
    }
    const char* arena() const { return arena_.data(); }
    Value valueAt(qint64 row, int column) const;

    // The checks and look-ups below run for every field read of every row:
    // their common case is written here, where the callers take it in.
    int columnIndex(const QString& name) const {  // -1 when there is none
        for (const RecentName& r : recent_)
            if (r.index >= 0 && r.name.constData() == name.constData() &&
                r.name.size() == name.size())
                return r.index;
        return lookUpColumn(name);
    }
    int requireColumn(const QString& name) const {  // Error 3265 when there is none
        const int i = columnIndex(name);
        if (i < 0) [[unlikely]]
            missingColumn(name);
        return i;
    }
    void requireColumn(int index) const {
        if (index < 0 || index >= ncols_) [[unlikely]]
            missingColumn(index);
    }
    void requireCurrent() {  // Error 3021 or 3167 unless there is a current row
        if (bof_ || eof_ || current_ < 0 || (hasKey_ && !rowAlive(current_))) [[unlikely]]
            noCurrentRow();
    }
    void leaveEdit() { mode_ = EditMode::None; }
    // One step of a snapshot read straight through: true with a row. Every
    // row of such a read passes here, so the step is taken in the caller.
    bool stepLazily() {
        if (finished_ || !stmt_) return false;
        bool row = false;
        try {
            row = stmt_->step();
        } catch (...) {
            endLazyRead();
            throw;
        }
        if (row) [[likely]] {
            ++fetched_;
            return true;
        }
        endLazyRead();
        return false;
    }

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
    bool hasKey_ = false;
    quint64 serial_ = 0;  // tells bookmarks of different recordsets apart
    QString baseTable_;   // the stored name of the table a dynaset writes
    QString keyCondition_;
    QString refreshSql_;  // one row again by its key
    std::vector<Column> columns_;
    QHash<QString, int> names_;

    qint64 current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    bool noMatch_ = false;
    qint64 lastModified_ = -1;
    qint64 deletedCount_ = 0;
    std::vector<std::uint8_t> deleted_;

    EditMode mode_ = EditMode::None;
    std::vector<Value> buffer_;
    std::vector<std::uint8_t> dirty_;
    // The row (originRow_) as it was when this recordset first showed it to
    // an edit, or as this recordset last wrote it: what an Update compares
    // with the stored row. Reads that follow this connection's own writes do
    // not change it.
    std::vector<Value> origin_;
    qint64 originRow_ = -1;

  private:
    int lookUpColumn(const QString& name) const;
    [[noreturn]] void missingColumn(const QString& name) const;
    [[noreturn]] void missingColumn(int index) const;
    [[noreturn]] void noCurrentRow();
    void describeColumns();
    void endLazyRead();  // the statement given back, after its last row or a failure
    bool fetchRow();
    void finishStatement();
    void refreshRow(qint64 row);
    bool changedElsewhere(qint64 row);
    void rememberOrigin(qint64 row);
    void rereadCurrent();
    void appendRowCells(Statement* stmt, int first);
    void ensureCells(qint64 rows);  // cells for the first rows of the store
    Statement* writeStatement(bool insert);
    void bindBuffer(Statement* stmt, bool insert);
    void bindKey(Statement* stmt, int first, qint64 row);
    void markDeleted(qint64 row);
    const Cell& keyCell(qint64 row, int k) const {
        return keys_[size_t(row) * size_t(nkeys_) + size_t(k)];
    }

    Statement* stmt_ = nullptr;  // the statement still being read
    bool finished_ = false;
    bool lazy_ = false;  // a snapshot read straight through: nothing stored yet
    QString sql_;        // what was run, to read the rows again
    QList<Value> parameters_;
    std::vector<char> scratch_;  // texts of the current row while lazy
    // The names asked for lately: loops ask for the same few fields row
    // after row, usually by the same text (a QStringLiteral or a string the
    // loop keeps), which is known by where its characters are before any
    // comparison. A kept copy keeps those characters where they are.
    struct RecentName {
        QString name;
        int index = -1;
    };
    static constexpr int kRecentNames = 16;
    mutable RecentName recent_[kRecentNames];
    mutable int recentNext_ = 0;
    int ncols_ = 0;
    int nkeys_ = 0;                // key cells per row
    int keyStart_ = 0;             // where the key columns are in the statement's result
    int firstField_ = 0;           // where the fields begin in it
    std::vector<int> keyAliases_;  // per key column, the field holding the same value, or -1
    qint64 fetched_ = 0;           // rows in the store, read or added
    std::vector<Cell> cells_;      // ncols_ per row, up to the last row read from the engine
    std::vector<char> arena_;
    std::vector<Cell> keys_;         // nkeys_ per row
    std::vector<quint64> versions_;  // 0: not read yet (a row added through the recordset)

    // Prepared INSERT and UPDATE statements by the set of fields they write,
    // so that adding many rows prepares once.
    struct WriteStatement {
        bool insert;
        std::vector<std::uint8_t> fields;
        Statement* stmt;
    };
    std::vector<WriteStatement> writes_;

    friend class kx::platform::db::Recordset;
};

// Values between the engines' cells and the program, by the field's DAO type
// (value_codec.cpp).
Value cellToValue(const Cell& cell, const char* arena, const ColumnInfo& column);
// The same as cellToValue(...).toMoney() and .toText(), without the Value.
// The kinds an amount or a text column holds are converted here, in the
// caller's loop; the rest as cellToValue gives them.
Money cellToMoneyAsValue(const Cell& cell, const char* arena, const ColumnInfo& column);
QString cellToTextAsValue(const Cell& cell, const char* arena, const ColumnInfo& column);
QString cellText(const Cell& cell, const char* arena);
inline Money cellToMoney(const Cell& cell, const char* arena, const ColumnInfo& column) {
    if (column.typed && column.type.type == FieldType::Currency) {
        switch (cell.kind) {
            case cellkind::Float: {
                double d;
                std::memcpy(&d, &cell.a, sizeof d);
                return Money::fromReal(d);
            }
            case cellkind::Integer:
                return Money::fromUnits(cell.a);
            case cellkind::Money:
                return Money::fromRaw(cell.a);
            case cellkind::Null:
                return Money();
            default:
                break;
        }
    }
    return cellToMoneyAsValue(cell, arena, column);
}
inline QString cellToText(const Cell& cell, const char* arena, const ColumnInfo& column) {
    if (column.typed && cell.kind == cellkind::Text &&
        (column.type.type == FieldType::Text || column.type.type == FieldType::Memo))
        return cellText(cell, arena);
    return cellToTextAsValue(cell, arena, column);
}
// The value in the field's own kind; Errors 3421, 3163 and 3349 for values
// the field cannot hold.
Value valueForField(const Value& value, const ColumnInfo& column);
// "YYYY-MM-DD" at midnight, else "YYYY-MM-DD HH:MM:SS".
QByteArray isoDateText(const QDateTime& dt);
// The same into out, without a terminating zero; the length is returned.
inline constexpr int kIsoDateTextMax = 48;
int isoDateText(const QDateTime& dt, char (&out)[kIsoDateTextMax]);

}  // namespace kx::platform::db::detail
