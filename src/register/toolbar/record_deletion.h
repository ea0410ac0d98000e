#pragma once

// The deletion of a register window's record with what belongs to it: the
// rows of its row grid's rows table and the rows of the definition's
// cascade tables (an invoice's payments). All of it goes in one
// transaction, addressed by the record's stored key, so a failure at any
// step leaves every table as it was.

#include "platform/db/database.h"
#include "platform/value.h"
#include "register/actions/definition_actions.h"

#include <QString>
#include <QVector>
#include <optional>

namespace kx::reg {

struct RecordDeletion {
    QString table;         // the window's main table
    QString keyColumn;
    platform::Value key;   // the record's stored key
    // The row grid's rows: the rows table's rows whose link column holds the
    // record's parent value; empty table for none.
    QString rowsTable;
    QString rowsLink;
    std::optional<platform::Value> parentValue;
    // Rows of other tables whose column holds the key (the payments).
    QVector<DeleteCascade> cascades;
    // The definition's actions after a deletion (its afterDelete), run last
    // in the transaction with the record as it was stored.
    QVector<std::function<void(platform::db::Database&, const StoredRecord&)>> followUps;
};

// Deletes the cascade rows, the rows and the record in one write
// transaction, every value bound, and runs the follow-ups in it. Answers
// the number of records deleted from the main table (0 when no record had
// that key: nothing else is then deleted or followed up either). Throws the
// data layer's error or a follow-up's, all of it rolled back.
qint64 deleteRecord(platform::db::Database& db, const RecordDeletion& deletion);

// The question before a deletion, naming the record by its key field's
// title and value ("Poistetaanko Laskunumero 5001?"); the English prompt's
// parts are separated by "|" for the translation.
QString deleteQuestion(bool english, const QString& keyTitle, const QString& keyValue);
// The server kind's refusal of the table's only record.
QString onlyRecordMessage(bool english);

}  // namespace kx::reg
