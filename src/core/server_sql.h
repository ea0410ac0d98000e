#pragma once

// Statements of the register window over a server database, where its data
// control holds one record at a time: the window's main SELECT (one table, no
// WHERE, maybe an ORDER BY), its key column and the key's type code become
// the statements that select the first, last, next or previous record, test
// whether a record is the first or last, delete a record, add a record with a
// new key, and find the next free key.
//
// The statements are Jet SQL, so the translator writes them for the engine
// at hand: names go in square brackets (the translator quotes them for each
// dialect), a text key is a literal with its apostrophes doubled, a numeric
// key is written only after it has been read as a number. Where a routine
// runs the statement itself, the key is bound as a parameter instead.

#include "platform/db/recordset.h"

#include <QString>

namespace kx::core {

// The scratch recordset of OnkoReunatietue and SeuraavaAvainArvo; they open
// and close it within the call, so nobody may hold it open across one.
inline platform::db::Recordset YhteinenRecordset;

// Directions of the record navigation.
inline constexpr short kFirstRecord = -2;
inline constexpr short kPreviousRecord = -1;
inline constexpr short kNextRecord = 1;
inline constexpr short kLastRecord = 2;

// The SELECT of the record in that direction from the key value. With an
// empty key value any direction but first becomes last, in the caller's
// variable too. An unknown direction gives the empty text. typeCode is the
// key column's DAO type as decimal text: "10" a text key, anything else a
// numeric one. A numeric key value that is not a number is Error 13; a
// select text without a table after FROM, or a name that cannot be
// bracketed, is Error 3125.
QString OdbcSiirry(short& direction, const QString& selectText, const QString& keyColumn,
                   const QString& keyValue, const QString& typeCode);

// For direction -2 (first; any other direction means last): False when the
// record with that key is the first (last) one, True when it is not or no
// such record exists. Runs on the current database; a statement that cannot
// be opened is shown by the central error handler first, and then the
// failure goes on to the caller.
bool OnkoReunatietue(short direction, const QString& selectText, const QString& keyColumn,
                     const QString& keyValue, const QString& typeCode);

// The SELECT of the record with that key.
QString TeeWhereEhto(const QString& selectText, const QString& keyColumn, const QString& keyValue,
                     const QString& typeCode);

// The DELETE of the record with that key, for the caller to run on its data
// control's database.
QString TeeDeleteSql(const QString& selectText, const QString& keyColumn, const QString& keyValue,
                     const QString& typeCode);

// Adds a row that has only the key to the current database. Failures go to
// the caller.
void LisaaTietue(const QString& selectText, const QString& keyColumn, const QString& keyValue,
                 const QString& typeCode);

// The key a new record gets: the one after the greatest key of the table
// (SeuraavaAvain with the column's type), "1001" for an empty table. Used in
// every database kind.
QString SeuraavaAvainArvo(const QString& selectText, const QString& keyColumn);

// Every statement that a server database might need in another dialect
// passes through here before it is opened. The translator of the data layer
// already writes each statement for the engine it runs on, so the text comes
// back as it is.
QString OdbcSql(const QString& statement);

// The text without its blanks (other white space stays).
QString PoistaValilyonnit(const QString& text);

// The pieces the builders take from a select text, for the register window
// and the tests: the table after the first (or last) FROM as written, the
// text before ORDER with one blank after each word, and the key as a Jet
// literal by its type code.
QString selectTable(const QString& selectText, bool lastFrom);
QString selectBase(const QString& selectText);
QString keyLiteral(const QString& keyValue, const QString& typeCode);

}  // namespace kx::core
