#pragma once

// What the structure update has to do to one company database: the
// reference's tables, fields and indexes compared with the company's, and
// the changes that bring the company's up to the reference. The comparison
// only reads; nothing is removed from the company, and what it has beyond
// the reference stays.

#include "platform/db/catalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kx::admin {

struct NewField {
    QString table;
    platform::db::FieldDef field;
};

// An index to create; when replaced is set, the company's index of that name
// goes first (it differed from the reference's).
struct IndexChange {
    QString table;
    platform::db::IndexDef index;
    QString replaced;
};

struct StructurePlan {
    QList<platform::db::TableDef> newTables;  // created whole: fields, then indexes
    QList<NewField> newFields;
    QList<IndexChange> indexChanges;
    // ALTER statements that widen or retype fields, in the order recorded.
    QStringList deferred;

    int newFieldCount = 0;     // fields added, those of new tables included
    int indexChangeCount = 0;  // indexes deleted plus indexes added
    int otherChangeCount = 0;  // existing fields with a difference left as it is
    int typeSizeCount() const { return int(deferred.size()); }
    bool hasChanges() const {
        return newFieldCount || indexChangeCount || otherChangeCount || typeSizeCount();
    }
};

// The user tables of a database with their fields and indexes.
QList<platform::db::TableDef> readCatalogue(const platform::db::Database& db);

// The changes that bring company up to reference. Tables, fields and index
// names are matched without regard to letter case.
StructurePlan planStructureUpdate(const QList<platform::db::TableDef>& reference,
                                  const QList<platform::db::TableDef>& company);

// The structure of the tables as text, one line a table, field and index,
// tables and indexes in name order and fields in their order: what a
// program version ships is recorded in this form, and two structures are
// the same when their texts are.
QString structureText(const QList<platform::db::TableDef>& tables);

// The closing summary of a run; empty when nothing changed.
QString structureSummaryFinnish(const StructurePlan& plan);
QString structureSummaryEnglish(const StructurePlan& plan);

}  // namespace kx::admin
