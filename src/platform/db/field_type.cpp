#include "platform/db/field_type.h"

#include "platform/db/errors.h"

#include <QRegularExpression>

namespace kx::platform::db {

namespace {

struct Name {
    const char* name;
    FieldType type;
};

// Declared names first as the translator writes them, then the Jet DDL
// spellings of the same types, so that a column declared either way reads
// back with the same code.
constexpr Name kNames[] = {
    {"BOOLEAN", FieldType::Boolean},
    {"BIT", FieldType::Boolean},
    {"YESNO", FieldType::Boolean},
    {"LOGICAL", FieldType::Boolean},
    {"LOGICAL1", FieldType::Boolean},
    {"BYTE", FieldType::Byte},
    {"TINYINT", FieldType::Byte},
    {"INTEGER1", FieldType::Byte},
    {"SMALLINT", FieldType::Integer},
    {"SHORT", FieldType::Integer},
    {"INTEGER2", FieldType::Integer},
    {"INTEGER", FieldType::Long},
    {"INT", FieldType::Long},
    {"LONG", FieldType::Long},
    {"INTEGER4", FieldType::Long},
    {"COUNTER", FieldType::Long},
    {"AUTOINCREMENT", FieldType::Long},
    {"CURRENCY", FieldType::Currency},
    {"MONEY", FieldType::Currency},
    {"SINGLE", FieldType::Single},
    {"FLOAT4", FieldType::Single},
    {"IEEESINGLE", FieldType::Single},
    {"DOUBLE", FieldType::Double},
    {"DOUBLE PRECISION", FieldType::Double},
    {"REAL", FieldType::Double},
    {"FLOAT", FieldType::Double},
    {"FLOAT8", FieldType::Double},
    {"IEEEDOUBLE", FieldType::Double},
    {"NUMBER", FieldType::Double},
    {"NUMERIC", FieldType::Double},
    {"DECIMAL", FieldType::Double},
    {"DATETIME", FieldType::Date},
    {"DATE", FieldType::Date},
    {"TIME", FieldType::Date},
    {"TIMESTAMP", FieldType::Date},
    {"VARCHAR", FieldType::Text},
    {"TEXT", FieldType::Text},
    {"CHAR", FieldType::Text},
    {"CHARACTER", FieldType::Text},
    {"STRING", FieldType::Text},
    {"ALPHANUMERIC", FieldType::Text},
    {"NVARCHAR", FieldType::Text},
    {"NCHAR", FieldType::Text},
    {"LONGTEXT", FieldType::Memo},
    {"MEMO", FieldType::Memo},
    {"LONGCHAR", FieldType::Memo},
    {"NOTE", FieldType::Memo},
    {"HYPERLINK", FieldType::Memo},
    {"CLOB", FieldType::Memo},
    {"LONGBINARY", FieldType::LongBinary},
    {"OLEOBJECT", FieldType::LongBinary},
    {"BINARY", FieldType::LongBinary},
    {"VARBINARY", FieldType::LongBinary},
    {"IMAGE", FieldType::LongBinary},
    {"GENERAL", FieldType::LongBinary},
    {"BLOB", FieldType::LongBinary},
};

constexpr int kDefaultTextSize = 255;

}  // namespace

int fixedSize(FieldType type) {
    switch (type) {
        case FieldType::Boolean:
        case FieldType::Byte:
            return 1;
        case FieldType::Integer:
            return 2;
        case FieldType::Long:
        case FieldType::Single:
            return 4;
        case FieldType::Currency:
        case FieldType::Double:
        case FieldType::Date:
            return 8;
        case FieldType::Text:
            return kDefaultTextSize;
        case FieldType::Binary:
        case FieldType::LongBinary:
        case FieldType::Memo:
            return 0;
    }
    return 0;
}

DeclaredType declaredTypeOf(const QString& declared) {
    static const QRegularExpression shape(
        QStringLiteral(
            R"(^\s*([A-Za-z_][A-Za-z0-9_]*(?:\s+PRECISION)?)\s*(?:\(\s*(\d+)\s*(?:,\s*\d+\s*)?\))?)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = shape.match(declared);
    const QString base = m.hasMatch() ? m.captured(1).toUpper().simplified() : QString();
    for (const Name& n : kNames) {
        if (base != QLatin1String(n.name)) continue;
        DeclaredType t{n.type, fixedSize(n.type)};
        if (n.type == FieldType::Text && !m.captured(2).isEmpty()) t.size = m.captured(2).toInt();
        return t;
    }
    // Not one of ours: SQLite's affinity rules decide what the column holds.
    const QString upper = declared.toUpper();
    if (upper.contains(u"INT")) return {FieldType::Long, 4};
    if (upper.contains(u"CHAR") || upper.contains(u"CLOB") || upper.contains(u"TEXT"))
        return {FieldType::Text, kDefaultTextSize};
    if (upper.contains(u"BLOB") || upper.trimmed().isEmpty()) return {FieldType::LongBinary, 0};
    return {FieldType::Double, 8};
}

QString jetTypeName(FieldType type, int size, bool autoIncrement) {
    if (autoIncrement) {
        if (type != FieldType::Long) throwDbError(DbMessage::InvalidArgument);
        return QStringLiteral("COUNTER");
    }
    switch (type) {
        case FieldType::Boolean:
            return QStringLiteral("BIT");
        case FieldType::Byte:
            return QStringLiteral("BYTE");
        case FieldType::Integer:
            return QStringLiteral("SHORT");
        case FieldType::Long:
            return QStringLiteral("LONG");
        case FieldType::Currency:
            return QStringLiteral("CURRENCY");
        case FieldType::Single:
            return QStringLiteral("SINGLE");
        case FieldType::Double:
            return QStringLiteral("DOUBLE");
        case FieldType::Date:
            return QStringLiteral("DATETIME");
        case FieldType::Text: {
            const int n = size == 0 ? kDefaultTextSize : size;
            if (n < 1 || n > kDefaultTextSize) throwDbError(DbMessage::InvalidArgument);
            return QStringLiteral("TEXT(%1)").arg(n);
        }
        case FieldType::Memo:
            return QStringLiteral("MEMO");
        case FieldType::Binary:
        case FieldType::LongBinary:
            return QStringLiteral("LONGBINARY");
    }
    throwDbError(DbMessage::InvalidArgument);
}

}  // namespace kx::platform::db
