// A prepared statement of the server engine: values bound by their kind (an
// amount as an exact decimal, a date as a timestamp), rows read as cells by
// the column's type on the server, and the columns described from the
// server's catalogue.

#include "platform/db/errors.h"
#include "platform/db/odbc_connection_p.h"
#include "platform/db/recordset_p.h"
#include "platform/db/sql_scan_p.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace kx::platform::db::detail {

namespace {

QString attributeText(SQLHSTMT h, SQLUSMALLINT column, SQLUSMALLINT field) {
    SQLWCHAR buffer[512] = {};
    SQLSMALLINT bytes = 0;
    if (!succeeded(SQLColAttributeW(h, column, field, buffer, SQLSMALLINT(sizeof buffer), &bytes,
                                    nullptr)))
        return {};
    return fromWide(buffer, std::min<qsizetype>(bytes / qsizetype(sizeof(SQLWCHAR)), 511));
}

SQLLEN attributeNumber(SQLHSTMT h, SQLUSMALLINT column, SQLUSMALLINT field) {
    SQLLEN n = 0;
    if (!succeeded(SQLColAttributeW(h, column, field, nullptr, 0, nullptr, &n))) return 0;
    return n;
}

void appendBytes(std::vector<char>& arena, Cell& c, const char* p, qsizetype n, std::uint8_t kind) {
    c.kind = kind;
    c.a = std::int64_t(arena.size());
    c.len = std::uint32_t(n);
    arena.insert(arena.end(), p, p + n);
}

// A decimal as the server writes it ("-1234.5600") as an exact amount when
// it has at most four decimals, else nullopt.
std::optional<std::int64_t> decimalTenThousandths(const char* p, qsizetype n) {
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (p[i] == '-' || p[i] == '+')) negative = p[i++] == '-';
    std::uint64_t value = 0;
    int decimals = -1;
    bool digits = false;
    const auto push = [&value](unsigned digit) {
        return !__builtin_mul_overflow(value, 10u, &value) &&
               !__builtin_add_overflow(value, digit, &value);
    };
    for (; i < n; ++i) {
        if (p[i] == '.') {
            if (decimals >= 0) return std::nullopt;
            decimals = 0;
            continue;
        }
        if (p[i] < '0' || p[i] > '9') return std::nullopt;
        if (decimals >= 0 && ++decimals > 4) {
            if (p[i] != '0') return std::nullopt;  // only zeros may follow the fourth decimal
            continue;
        }
        if (!push(unsigned(p[i] - '0'))) return std::nullopt;
        digits = true;
    }
    if (!digits) return std::nullopt;
    for (int d = std::max(decimals, 0); d < 4; ++d)
        if (!push(0)) return std::nullopt;
    constexpr std::uint64_t kLargest = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    if (!negative) {
        if (value > kLargest) return std::nullopt;
        return std::int64_t(value);
    }
    if (value > kLargest + 1) return std::nullopt;
    return value == kLargest + 1 ? std::numeric_limits<std::int64_t>::min() : -std::int64_t(value);
}

QByteArray decimalText(const Money& m) {
    const std::int64_t raw = m.raw();
    const bool negative = raw < 0;
    const unsigned long long a = negative ? 0ULL - static_cast<unsigned long long>(raw)
                                          : static_cast<unsigned long long>(raw);
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%s%llu.%04llu", negative ? "-" : "",
                                a / 10000ULL, a % 10000ULL);
    return QByteArray(buffer, n);
}

}  // namespace

OdbcStatement::OdbcStatement(OdbcConnection& connection, SQLHSTMT stmt, const QString& sql)
    : connection_(connection), stmt_(stmt) {
    sql_ = sql;
    const QString keyword = firstKeyword(sql);
    readOnly_ = keyword == u"SELECT";
    definesTables_ = keyword == u"CREATE" || keyword == u"ALTER" || keyword == u"DROP" ||
                     keyword == u"RENAME" || keyword == u"TRUNCATE";
    // INSERT INTO t, UPDATE t, DELETE FROM t: the table a duplicate key is in.
    const std::vector<SqlToken> t = scanSql(sql);
    for (size_t i = 0; i + 1 < t.size() && i < 3; ++i) {
        if (t[i].kind == SqlToken::Word &&
            (t[i].text.compare(u"INTO", Qt::CaseInsensitive) == 0 ||
             t[i].text.compare(u"UPDATE", Qt::CaseInsensitive) == 0 ||
             t[i].text.compare(u"FROM", Qt::CaseInsensitive) == 0) &&
            (t[i + 1].kind == SqlToken::QuotedName ||
             (t[i + 1].kind == SqlToken::Word &&
              t[i + 1].text.compare(u"INTO", Qt::CaseInsensitive) != 0))) {
            writtenTable_ = t[i + 1].text;
            break;
        }
    }
    bound_.resize(size_t(parameterCount()));
}

OdbcStatement::~OdbcStatement() { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }

int OdbcStatement::columnCount() {
    if (columns_ < 0) {
        SQLSMALLINT n = 0;
        if (!succeeded(SQLNumResultCols(stmt_, &n))) fail();
        columns_ = n;
        readAs_.assign(size_t(n), ReadAs::Unknown);
        scales_.assign(size_t(n), 0);
    }
    return columns_;
}

int OdbcStatement::parameterCount() {
    if (parameters_ < 0) {
        SQLSMALLINT n = 0;
        if (!succeeded(SQLNumParams(stmt_, &n))) fail();
        parameters_ = n;
    }
    return parameters_;
}

void OdbcStatement::fail() { connection_.raise(SQL_HANDLE_STMT, stmt_, sql_, writtenTable_); }

void OdbcStatement::failAndClose() {
    const Failure f = connection_.failureOf(SQL_HANDLE_STMT, stmt_, sql_, writtenTable_);
    SQLFreeStmt(stmt_, SQL_CLOSE);
    connection_.fail(f.message, f.args);
}

OdbcStatement::ReadAs OdbcStatement::readAs(int column) {
    columnCount();
    ReadAs& r = readAs_[size_t(column)];
    if (r != ReadAs::Unknown) return r;
    const SQLUSMALLINT c = SQLUSMALLINT(column + 1);
    switch (attributeNumber(stmt_, c, SQL_DESC_CONCISE_TYPE)) {
        case SQL_BIT:
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT:
            r = ReadAs::Integer;
            break;
        case SQL_DECIMAL:
        case SQL_NUMERIC:
            r = ReadAs::Decimal;
            scales_[size_t(column)] = SQLSMALLINT(attributeNumber(stmt_, c, SQL_DESC_SCALE));
            break;
        case SQL_REAL:
            r = ReadAs::Single;
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
            r = ReadAs::Double;
            break;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIMESTAMP:
        case SQL_DATE:
        case SQL_TIMESTAMP:
            r = ReadAs::Date;
            break;
        case SQL_TYPE_TIME:
        case SQL_TIME:
            r = ReadAs::Time;
            break;
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            r = ReadAs::Binary;
            break;
        default:
            r = ReadAs::Text;
            break;
    }
    return r;
}

ColumnInfo OdbcStatement::describe(int column) {
    // Described once, while the statement is newly prepared: the driver
    // forgets some of a statement's description when its rows are closed.
    columnCount();
    if (described_.size() != size_t(columns_)) described_.assign(size_t(columns_), std::nullopt);
    std::optional<ColumnInfo>& cached = described_[size_t(column)];
    if (!cached) cached = describeNow(column);
    return *cached;
}

ColumnInfo OdbcStatement::describeNow(int column) {
    const SQLUSMALLINT c = SQLUSMALLINT(column + 1);
    ColumnInfo info;
    info.name = attributeText(stmt_, c, SQL_DESC_LABEL);
    const QString table = attributeText(stmt_, c, SQL_DESC_BASE_TABLE_NAME);
    const QString field = attributeText(stmt_, c, SQL_DESC_BASE_COLUMN_NAME);
    info.typed = true;
    if (!table.isEmpty() && !field.isEmpty()) {
        // A field of a table: as the server's catalogue has it.
        const ServerTable& t = connection_.serverTable(table);
        if (const ServerColumn* sc = t.column(field)) {
            info.sourceTable = t.name;
            info.sourceField = sc->name;
            info.type = serverDeclaredType(*sc);
            info.required = !sc->nullable && !sc->autoIncrement;
            info.autoIncrement = sc->autoIncrement;
            info.partOfKey = sc->primaryKey;
            info.textCollation = true;
            return info;
        }
    }
    // A computed column: as the driver describes it.
    const SQLLEN length = attributeNumber(stmt_, c, SQL_DESC_LENGTH);
    switch (attributeNumber(stmt_, c, SQL_DESC_CONCISE_TYPE)) {
        case SQL_BIT:
            info.type = {FieldType::Boolean, 1};
            break;
        case SQL_TINYINT:
            info.type = attributeNumber(stmt_, c, SQL_DESC_UNSIGNED) == SQL_TRUE
                            ? DeclaredType{FieldType::Byte, 1}
                            : DeclaredType{FieldType::Boolean, 1};
            break;
        case SQL_SMALLINT:
            info.type = {FieldType::Integer, 2};
            break;
        case SQL_INTEGER:
        case SQL_BIGINT:
            info.type = {FieldType::Long, 4};
            break;
        case SQL_DECIMAL:
        case SQL_NUMERIC: {
            const SQLLEN scale = attributeNumber(stmt_, c, SQL_DESC_SCALE);
            info.type = scale == 0   ? DeclaredType{FieldType::Long, 4}
                        : scale <= 4 ? DeclaredType{FieldType::Currency, 8}
                                     : DeclaredType{FieldType::Double, 8};
            break;
        }
        case SQL_REAL:
            info.type = {FieldType::Single, 4};
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
            info.type = {FieldType::Double, 8};
            break;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIMESTAMP:
        case SQL_TYPE_TIME:
        case SQL_DATE:
        case SQL_TIME:
        case SQL_TIMESTAMP:
            info.type = {FieldType::Date, 8};
            break;
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            info.type = {FieldType::LongBinary, 0};
            break;
        case SQL_LONGVARCHAR:
        case SQL_WLONGVARCHAR:
            info.type = {FieldType::Memo, 0};
            break;
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
            if (length > 0 && length <= 255) {
                info.type = {FieldType::Text, int(length)};
                break;
            }
            info.type = {FieldType::Memo, 0};
            break;
        default:
            info.typed = false;
            break;
    }
    return info;
}

void OdbcStatement::setParameter(int index, Parameter p) {
    if (index < 1 || index > int(bound_.size())) throwDbError(DbMessage::InvalidArgument);
    Parameter& slot = bound_[size_t(index - 1)];
    slot = std::move(p);
    SQLPOINTER data = nullptr;
    SQLLEN capacity = 0;
    switch (slot.cType) {
        case SQL_C_SBIGINT:
            data = &slot.integer;
            capacity = sizeof slot.integer;
            break;
        case SQL_C_DOUBLE:
            data = &slot.real;
            capacity = sizeof slot.real;
            break;
        case SQL_C_TYPE_TIMESTAMP:
            data = &slot.timestamp;
            capacity = sizeof slot.timestamp;
            break;
        default:
            data = slot.bytes.data();
            capacity = SQLLEN(slot.bytes.size());
            break;
    }
    const SQLRETURN rc =
        SQLBindParameter(stmt_, SQLUSMALLINT(index), SQL_PARAM_INPUT, slot.cType, slot.sqlType,
                         slot.size, slot.digits, data, capacity, &slot.indicator);
    if (!succeeded(rc)) fail();
}

void OdbcStatement::bind(int index, const Value& v) {
    Parameter p;
    switch (v.kind()) {
        case Value::Kind::Null:
            p.bytes = QByteArray(1, '\0');
            p.indicator = SQL_NULL_DATA;
            break;
        case Value::Kind::Bool:
        case Value::Kind::Int:
            p.cType = SQL_C_SBIGINT;
            p.sqlType = SQL_BIGINT;
            p.size = 19;
            p.integer =
                v.kind() == Value::Kind::Bool ? (v.toBool() ? -1 : 0) : v.toInt();  // Jet True
            p.indicator = 0;
            break;
        case Value::Kind::Double:
            p.cType = SQL_C_DOUBLE;
            p.sqlType = SQL_DOUBLE;
            p.size = 15;
            p.real = v.toDouble();
            p.indicator = 0;
            break;
        case Value::Kind::Money:
            // Exact: the decimal text, never a double.
            p.bytes = decimalText(v.toMoney());
            p.cType = SQL_C_CHAR;
            p.sqlType = SQL_DECIMAL;
            p.size = 19;
            p.digits = 4;
            p.indicator = SQLLEN(p.bytes.size());
            break;
        case Value::Kind::Text: {
            const QString s = v.toText();
            p.bytes = QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
            p.cType = SQL_C_WCHAR;
            p.sqlType = s.size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
            p.size = SQLULEN(std::max<qsizetype>(s.size(), 1));
            p.indicator = SQLLEN(p.bytes.size());
            break;
        }
        case Value::Kind::Date: {
            const QDateTime dt = v.toDateTime();
            p.cType = SQL_C_TYPE_TIMESTAMP;
            p.sqlType = SQL_TYPE_TIMESTAMP;
            p.size = 19;
            p.timestamp.year = SQLSMALLINT(dt.date().year());
            p.timestamp.month = SQLUSMALLINT(dt.date().month());
            p.timestamp.day = SQLUSMALLINT(dt.date().day());
            p.timestamp.hour = SQLUSMALLINT(dt.time().hour());
            p.timestamp.minute = SQLUSMALLINT(dt.time().minute());
            p.timestamp.second = SQLUSMALLINT(dt.time().second());
            p.indicator = sizeof p.timestamp;
            break;
        }
        case Value::Kind::Binary:
            p.bytes = v.toBinary();
            p.cType = SQL_C_BINARY;
            p.sqlType = SQL_LONGVARBINARY;
            p.size = SQLULEN(std::max<qsizetype>(p.bytes.size(), 1));
            p.indicator = SQLLEN(p.bytes.size());
            break;
    }
    setParameter(index, std::move(p));
}

void OdbcStatement::bindCell(int index, const Cell& c, const char* arena, const Column* column) {
    switch (c.kind) {
        case cellkind::Integer:
            bind(index, Value(std::int64_t(c.a)));
            break;
        case cellkind::Float: {
            double d;
            std::memcpy(&d, &c.a, sizeof d);
            bind(index, Value(d));
            break;
        }
        case cellkind::Money:
            bind(index, Value(Money::fromRaw(c.a)));
            break;
        case cellkind::Text:
        case cellkind::Blob:
            // A date of the store is ISO text; it goes to the server as a date.
            bind(index, column ? cellToValue(c, arena, *column)
                               : Value(c.kind == cellkind::Text
                                           ? Value(QString::fromUtf8(arena + c.a, qsizetype(c.len)))
                                           : Value(QByteArray(arena + c.a, qsizetype(c.len)))));
            break;
        default:
            bind(index, Value());
            break;
    }
}

bool OdbcStatement::step() {
    if (!executed_) {
        for (int i = 0; i < int(bound_.size()); ++i)
            if (bound_[size_t(i)].indicator == SQL_NULL_DATA && bound_[size_t(i)].bytes.isEmpty())
                bind(i + 1, Value());  // an unbound mark is Null, as on the file engine
        const SQLRETURN rc = SQLExecute(stmt_);
        if (definesTables_) connection_.afterImplicitCommit();
        if (!succeeded(rc) && rc != SQL_NO_DATA) failAndClose();
        executed_ = true;
        changes_ = 0;
        if (columnCount() == 0) {
            SQLLEN n = 0;
            if (rc != SQL_NO_DATA && succeeded(SQLRowCount(stmt_, &n)) && n > 0) changes_ = n;
            return false;
        }
        fetching_ = true;
    }
    if (!fetching_) return false;
    const SQLRETURN rc = SQLFetch(stmt_);
    if (rc == SQL_NO_DATA) {
        fetching_ = false;
        return false;
    }
    if (!succeeded(rc)) {
        fetching_ = false;
        executed_ = false;
        failAndClose();
    }
    return true;
}

Cell OdbcStatement::readCell(int column, std::vector<char>& arena) {
    Cell c;
    const SQLUSMALLINT col = SQLUSMALLINT(column + 1);
    SQLLEN indicator = 0;
    switch (readAs(column)) {
        case ReadAs::Integer: {
            std::int64_t v = 0;
            if (!succeeded(SQLGetData(stmt_, col, SQL_C_SBIGINT, &v, sizeof v, &indicator))) fail();
            if (indicator == SQL_NULL_DATA) return c;
            c.kind = cellkind::Integer;
            c.a = v;
            return c;
        }
        case ReadAs::Double: {
            double v = 0;
            if (!succeeded(SQLGetData(stmt_, col, SQL_C_DOUBLE, &v, sizeof v, &indicator))) fail();
            if (indicator == SQL_NULL_DATA) return c;
            c.kind = cellkind::Float;
            std::memcpy(&c.a, &v, sizeof v);
            return c;
        }
        case ReadAs::Single: {
            // A Single is read as the shortest decimal that gives it back,
            // so that 0.1 stored reads as 0.1 and not 0.100000001490116.
            float f = 0;
            if (!succeeded(SQLGetData(stmt_, col, SQL_C_FLOAT, &f, sizeof f, &indicator))) fail();
            if (indicator == SQL_NULL_DATA) return c;
            char text[32];
            const auto end = std::to_chars(text, text + sizeof text, f).ptr;
            double v = 0;
            std::from_chars(text, end, v);
            c.kind = cellkind::Float;
            std::memcpy(&c.a, &v, sizeof v);
            return c;
        }
        case ReadAs::Decimal: {
            char text[80];
            if (!succeeded(SQLGetData(stmt_, col, SQL_C_CHAR, text, sizeof text, &indicator)))
                fail();
            if (indicator == SQL_NULL_DATA) return c;
            const qsizetype n = std::min<qsizetype>(qsizetype(std::strlen(text)), 79);
            const SQLSMALLINT scale = scales_[size_t(column)];
            if (scale == 0) {
                std::int64_t v = 0;
                if (std::from_chars(text, text + n, v).ec == std::errc()) {
                    c.kind = cellkind::Integer;
                    c.a = v;
                    return c;
                }
            } else if (scale <= 4) {
                if (const auto raw = decimalTenThousandths(text, n)) {
                    c.kind = cellkind::Money;
                    c.a = *raw;
                    return c;
                }
            }
            double v = 0;
            std::from_chars(text, text + n, v);
            c.kind = cellkind::Float;
            std::memcpy(&c.a, &v, sizeof v);
            return c;
        }
        case ReadAs::Date: {
            SQL_TIMESTAMP_STRUCT ts{};
            if (!succeeded(
                    SQLGetData(stmt_, col, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator)))
                fail();
            if (indicator == SQL_NULL_DATA) return c;
            const QByteArray iso = isoDateText(
                QDateTime(QDate(ts.year, ts.month, ts.day), QTime(ts.hour, ts.minute, ts.second)));
            appendBytes(arena, c, iso.constData(), iso.size(), cellkind::Text);
            return c;
        }
        case ReadAs::Time: {
            // A time of day alone is on Jet's day zero, as the file engine keeps it.
            SQL_TIME_STRUCT t{};
            if (!succeeded(SQLGetData(stmt_, col, SQL_C_TYPE_TIME, &t, sizeof t, &indicator)))
                fail();
            if (indicator == SQL_NULL_DATA) return c;
            const QByteArray iso =
                isoDateText(QDateTime(QDate(1899, 12, 30), QTime(t.hour, t.minute, t.second)));
            appendBytes(arena, c, iso.constData(), iso.size(), cellkind::Text);
            return c;
        }
        case ReadAs::Binary: {
            QByteArray bytes;
            char buffer[4096];
            for (;;) {
                const SQLRETURN rc =
                    SQLGetData(stmt_, col, SQL_C_BINARY, buffer, sizeof buffer, &indicator);
                if (rc == SQL_NO_DATA) break;
                if (!succeeded(rc)) fail();
                if (indicator == SQL_NULL_DATA) return c;
                const qsizetype got = indicator == SQL_NO_TOTAL || indicator > SQLLEN(sizeof buffer)
                                          ? qsizetype(sizeof buffer)
                                          : qsizetype(indicator);
                bytes.append(buffer, got);
                if (rc == SQL_SUCCESS) break;
            }
            appendBytes(arena, c, bytes.constData(), bytes.size(), cellkind::Blob);
            return c;
        }
        case ReadAs::Text:
        case ReadAs::Unknown: {
            QString text;
            SQLWCHAR buffer[1024];
            constexpr qsizetype capacity = qsizetype(std::size(buffer)) - 1;  // and the NUL
            for (;;) {
                const SQLRETURN rc =
                    SQLGetData(stmt_, col, SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
                if (rc == SQL_NO_DATA) break;
                if (!succeeded(rc)) fail();
                if (indicator == SQL_NULL_DATA) return c;
                const qsizetype units =
                    indicator == SQL_NO_TOTAL
                        ? capacity
                        : std::min<qsizetype>(indicator / qsizetype(sizeof(SQLWCHAR)), capacity);
                text += fromWide(buffer, units);
                if (rc == SQL_SUCCESS) break;
            }
            const QByteArray u = text.toUtf8();
            appendBytes(arena, c, u.constData(), u.size(), cellkind::Text);
            return c;
        }
    }
    return c;
}

void OdbcStatement::reset() {
    if (executed_) SQLFreeStmt(stmt_, SQL_CLOSE);
    executed_ = false;
    fetching_ = false;
    changes_ = 0;
    for (Parameter& p : bound_) p = Parameter();
}

}  // namespace kx::platform::db::detail
