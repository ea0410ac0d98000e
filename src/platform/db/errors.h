#pragma once

// The errors of the data layer: DAO-style numbers, so that the central error
// handler and the routines that test numbers (3021, 3022, 3078, 3265 ...)
// work as they always have, and texts in both languages that quote the name
// of the file, table or field concerned in apostrophes.

#include "platform/error.h"

#include <QString>
#include <QStringList>

namespace kx::platform::db {

namespace daoerr {
inline constexpr int ObjectNotSet = 91;
inline constexpr int EngineError = 3000;
inline constexpr int InvalidArgument = 3001;
inline constexpr int TooManyTransactions = 3003;
inline constexpr int TableExists = 3010;
inline constexpr int ObjectNotFound = 3011;
inline constexpr int UpdateWithoutEdit = 3020;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int DuplicateKey = 3022;
inline constexpr int FileNotFound = 3024;
inline constexpr int DiskFull = 3026;
inline constexpr int ReadOnly = 3027;
inline constexpr int NoTransaction = 3034;
inline constexpr int DiskError = 3043;
inline constexpr int InvalidPath = 3044;
inline constexpr int FileInUse = 3045;
inline constexpr int DatabaseDamaged = 3049;
inline constexpr int CannotOpen = 3051;
inline constexpr int NullInKey = 3058;
inline constexpr int TooFewParameters = 3061;
inline constexpr int CannotExecuteSelect = 3065;
inline constexpr int UnknownName = 3070;
inline constexpr int SyntaxInQuery = 3075;
inline constexpr int SyntaxInExpression = 3077;
inline constexpr int TableNotFound = 3078;
inline constexpr int AmbiguousField = 3079;
inline constexpr int UndefinedFunction = 3085;
inline constexpr int InvalidName = 3125;
inline constexpr int InvalidStatement = 3129;
inline constexpr int TextAfterStatement = 3142;
inline constexpr int ServerCallFailed = 3146;
inline constexpr int ServerConnectionFailed = 3151;
inline constexpr int InvalidBookmark = 3159;
inline constexpr int FieldTooSmall = 3163;
inline constexpr int FieldNotUpdatable = 3164;
inline constexpr int RecordDeleted = 3167;
inline constexpr int WriteConflict = 3197;
inline constexpr int FieldDefinedTwice = 3191;
inline constexpr int RelatedRecordRequired = 3201;
inline constexpr int DatabaseExists = 3204;
inline constexpr int Locked = 3260;
inline constexpr int ItemNotFound = 3265;
inline constexpr int IndexExists = 3284;
inline constexpr int RequiredField = 3314;
inline constexpr int ValidationRule = 3317;
inline constexpr int UnrecognizedFormat = 3343;
inline constexpr int NumericOverflow = 3349;
inline constexpr int OpenedExclusively = 3356;
inline constexpr int ObjectClosed = 3420;
inline constexpr int TypeMismatch = 3464;
inline constexpr int ConversionError = 3421;
}  // namespace daoerr

// One entry of the message table. Several entries may share a number where
// the number is what callers test and the text says more (a file that is not
// a database at all and a Microsoft Access file are both 3343).
enum class DbMessage {
    ObjectNotSet,
    ObjectClosed,
    EngineError,  // %1 the engine's own words
    InvalidArgument,
    TooManyTransactions,
    TableExists,     // %1 table
    ObjectNotFound,  // %1 object
    UpdateWithoutEdit,
    NoCurrentRecord,
    DuplicateKey,      // %1 table
    FileNotFound,      // %1 file
    DiskFull,          // %1 file
    ReadOnlyDatabase,  // %1 file
    ReadOnlyRecordset,
    NoTransaction,
    DiskError,           // %1 file
    InvalidPath,         // %1 path
    FileInUse,           // %1 file
    DatabaseDamaged,     // %1 file
    CannotOpen,          // %1 file
    NullInKey,           // %1 field
    TooFewParameters,    // %1 expected count
    UnknownColumnInSql,  // %1 name
    CannotExecuteSelect,
    UnknownName,         // %1 name in a criterion
    SyntaxInQuery,       // %1 statement
    SyntaxInExpression,  // %1 criterion
    TableNotFound,       // %1 table
    AmbiguousField,      // %1 field
    UndefinedFunction,   // %1 function
    InvalidName,         // %1 name
    InvalidStatement,
    TextAfterStatement,
    InvalidBookmark,
    FieldTooSmall,      // %1 field
    FieldNotUpdatable,  // %1 field
    RecordDeleted,
    WriteConflict,      // the row was changed by another connection since it was read
    FieldDefinedTwice,  // %1 field
    RelatedRecordRequired,
    DatabaseExists,  // %1 file
    Locked,          // %1 file
    ItemNotFound,    // %1 item
    IndexExists,     // %1 index
    RequiredField,   // %1 field
    ValidationRule,
    NotDatabase,             // %1 file
    AccessDatabase,          // %1 file
    NumericOverflow,         // %1 field
    OpenedExclusively,       // %1 file
    InUseByProgram,          // %1 file
    ConversionError,         // %1 field
    TypeMismatch,            // types an SQL expression cannot combine
    CompactFailed,           // %1 file, %2 reason; number of the cause
    ScriptFailed,            // %1 file, %2 line, %3 reason; number of the cause
    InvalidConnectText,      // %1 what is wrong (never a value)
    ServerConnectionFailed,  // %1 the data source, %2 the server's or driver's words
    ServerCallFailed,        // %1 the server's or driver's words
};

int dbErrorNumber(DbMessage message);
// The text in the given language, with %1, %2 ... filled from args.
QString dbErrorText(DbMessage message, const QStringList& args, TextLanguage language);
// The error with the text in the language of englishTexts().
Error dbError(DbMessage message, const QStringList& args = {});
[[noreturn]] void throwDbError(DbMessage message, const QStringList& args = {});
// CompactFailed and the like carry the number of the failure that caused them.
[[noreturn]] void throwDbError(DbMessage message, int number, const QStringList& args);

}  // namespace kx::platform::db
