#pragma once

// Inside the data layer only: what the recordsets, the catalogue and
// Database::execute need of an engine, the same for the file engine (SQLite)
// and the server engine (ODBC): prepared statements that take values and
// give rows as cells, and the description of their columns.

#include "platform/db/field_type.h"
#include "platform/value.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace kx::platform::db::detail {

// What a cell holds. The first five are the numbers SQLite gives its own
// storage classes, so that its values are filed without translation.
namespace cellkind {
inline constexpr std::uint8_t Integer = 1;
inline constexpr std::uint8_t Float = 2;
inline constexpr std::uint8_t Text = 3;  // UTF-8 in the arena
inline constexpr std::uint8_t Blob = 4;
inline constexpr std::uint8_t Null = 5;
inline constexpr std::uint8_t Money = 6;  // an exact amount: ten-thousandths in a
}  // namespace cellkind

// One value of a row: sixteen bytes, texts and blobs in an arena beside it.
struct Cell {
    std::int64_t a = 0;     // the integer, the double's bits, the amount or the offset in the arena
    std::uint32_t len = 0;  // bytes of a text or blob
    std::uint8_t kind = cellkind::Null;
};

// A column of a statement's result as the engine describes it.
struct ColumnInfo {
    QString name;         // as the statement names it
    QString sourceTable;  // stored names of the table and column it comes from,
    QString sourceField;  // empty for a computed column
    DeclaredType type;
    bool typed = false;  // declared by its table or the engine; otherwise each value says
    bool required = false;
    bool autoIncrement = false;
    bool partOfKey = false;      // of its table's primary key
    bool textCollation = false;  // compares as the program's text order in finds
};

// A field of a recordset.
struct Column : ColumnInfo {
    QString qualified;  // Table.Field when it comes from a table
    bool updatable = false;
};

// A prepared statement of one connection, given out by Connection::checkout
// and given back with checkin. Parameters are numbered from 1, columns from 0.
class Statement {
  public:
    virtual ~Statement() = default;
    const QString& sql() const { return sql_; }

    virtual int columnCount() = 0;
    virtual int parameterCount() = 0;
    // Whether running it leaves the data as it was.
    virtual bool readOnly() = 0;
    virtual ColumnInfo describe(int column) = 0;

    virtual void bind(int index, const Value& value) = 0;
    // A value of the recordsets' store; column (may be null) is the field it
    // was read from.
    virtual void bindCell(int index, const Cell& cell, const char* arena, const Column* column) = 0;
    // Runs the statement (the first call after binding) or moves to its next
    // row: true with a row to read. Failures are thrown as the program's
    // errors, and the statement is then ready to run again.
    virtual bool step() = 0;
    // A value of the current row; texts and blobs are appended to arena.
    virtual Cell readCell(int column, std::vector<char>& arena) = 0;
    // The rows the last run changed.
    virtual qint64 changes() = 0;
    // Ready to run again; the bindings are cleared.
    virtual void reset() = 0;
    // Ready to run again with every mark bound anew by the caller: the
    // engine may keep the buffers of the last values for the next ones.
    virtual void rewind() { reset(); }

  protected:
    QString sql_;

  private:
    friend class Connection;
    QString cacheKey_;  // the text it was asked for by, which it is filed under
    bool program_ = false;
    quint64 idleSince_ = 0;  // when it was last given back, for the cache's bound
};

}  // namespace kx::platform::db::detail
