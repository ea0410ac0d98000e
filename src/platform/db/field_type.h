#pragma once

// Column types by their DAO type codes, the numbers the program's routines
// pass around (KentanArvo, SeuraavaAvain and the field checks take them as
// plain numbers), and the declared types the schema gives them in SQLite.

#include <QString>

namespace kx::platform::db {

enum class FieldType : int {
    Boolean = 1,
    Byte = 2,
    Integer = 3,  // 16-bit
    Long = 4,     // 32-bit
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Binary = 9,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
};

inline int typeCode(FieldType t) { return static_cast<int>(t); }

struct DeclaredType {
    FieldType type = FieldType::Text;
    int size = 0;  // the DAO Size: bytes for numbers, characters for Text, 0 for Memo and binary
};

// The DAO type of a declared column type: the SQLite declared types the
// translator writes (BOOLEAN, BYTE, SMALLINT, INTEGER, CURRENCY, SINGLE,
// DOUBLE, DATETIME, VARCHAR(n), LONGTEXT, LONGBINARY), the Jet DDL names of
// the same types, and for anything else SQLite's own affinity rules.
DeclaredType declaredTypeOf(const QString& declared);

// The DAO Size of a type whose size does not depend on the column.
int fixedSize(FieldType type);

// The Jet DDL type of a column: TEXT(50), LONG, COUNTER, CURRENCY ...
// Text sizes outside 1..255 are refused with Error 3001.
QString jetTypeName(FieldType type, int size = 0, bool autoIncrement = false);

}  // namespace kx::platform::db
