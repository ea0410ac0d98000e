#include "admin/structure/structure_plan.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin {

namespace db = platform::db;
using db::FieldDef;
using db::FieldType;
using db::IndexDef;
using db::TableDef;

namespace {

// The engine names the index of an inline UNIQUE itself, and refuses that
// name for an index made by a statement: such an index is matched by its
// fields and made under a name of the table's own.
bool engineNamed(const IndexDef& ix) {
    return ix.name.startsWith(u"sqlite_autoindex"_s, Qt::CaseInsensitive);
}

QString ownName(const QString& table, const IndexDef& ix) {
    return table + u'_' + ix.fields.join(u'_');
}

QString fieldsKey(const IndexDef& ix) { return ix.fields.join(u';').toUpper(); }

const TableDef* findTable(const QList<TableDef>& tables, const QString& name) {
    for (const TableDef& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

const IndexDef* findIndex(const TableDef& table, const QString& name) {
    for (const IndexDef& ix : table.indexes)
        if (ix.name.compare(name, Qt::CaseInsensitive) == 0) return &ix;
    return nullptr;
}

bool sameIndex(const IndexDef& a, const IndexDef& b) {
    return a.unique == b.unique && a.primary == b.primary && fieldsKey(a) == fieldsKey(b);
}

// A reference field as it can be added to a table that has rows: the rows
// have no value for it, so it cannot be required, and a counter cannot be
// added to an existing table (the field takes its numbers as a plain Long).
FieldDef addable(FieldDef f) {
    f.required = false;
    f.autoIncrement = false;
    f.fixedLength = false;
    return f;
}

QString alterText(const QString& table, const QString& field, int size) {
    return u"ALTER TABLE ["_s + table + u"] ALTER ["_s + field + u"] TEXT("_s +
           QString::number(size) + u')';
}

bool textLike(const FieldDef& f) { return f.type == FieldType::Text; }

// The field checks of an existing field; returns whether the field got a
// note (a difference that is only counted).
bool compareField(const QString& table, const FieldDef& ref, const FieldDef& own,
                  StructurePlan& plan) {
    bool note = false;
    if (ref.size > own.size) {
        if (textLike(ref))
            plan.deferred << alterText(table, ref.name, ref.size);
        else
            note = true;
    }
    // Fixed-width text is a type of its own, as the engine reports it.
    const bool typesDiffer = ref.type != own.type || ref.fixedLength != own.fixedLength;
    if (typesDiffer) {
        if ((own.type == FieldType::Long || own.type == FieldType::Integer) &&
            ref.type == FieldType::Double)
            plan.deferred << u"ALTER TABLE ["_s + table + u"] ALTER ["_s + ref.name + u"] DOUBLE"_s;
        else
            note = true;
        if (own.fixedLength && !(ref.size > own.size && textLike(ref)))
            plan.deferred << alterText(table, ref.name, ref.size > 0 ? ref.size : own.size);
    }
    return note;
}

void planIndexes(const TableDef& ref, const TableDef& own, StructurePlan& plan) {
    for (const IndexDef& ix : ref.indexes) {
        if (engineNamed(ix)) {
            bool present = false;
            for (const IndexDef& o : own.indexes)
                present = present || (o.unique && fieldsKey(o) == fieldsKey(ix));
            if (present) continue;
            IndexDef made = ix;
            made.name = ownName(ref.name, ix);
            plan.indexChanges << IndexChange{own.name, made, {}};
            ++plan.indexChangeCount;
            continue;
        }
        const IndexDef* found = findIndex(own, ix.name);
        if (found && sameIndex(*found, ix)) continue;
        if (ix.primary || (found && found->primary)) {
            // The key of a table that exists cannot be changed in place here;
            // the difference is counted and the company's key stays.
            ++plan.otherChangeCount;
            continue;
        }
        IndexChange change{own.name, ix, found ? found->name : QString()};
        plan.indexChangeCount += found ? 2 : 1;
        plan.indexChanges << change;
    }
}

TableDef newTable(const TableDef& ref) {
    TableDef t = ref;
    for (IndexDef& ix : t.indexes)
        if (engineNamed(ix)) ix.name = ownName(ref.name, ix);
    for (FieldDef& f : t.fields) f.fixedLength = false;
    return t;
}

}  // namespace

QList<TableDef> readCatalogue(const db::Database& database) {
    QList<TableDef> out;
    for (const QString& name : db::tableNames(database)) out << db::tableDef(database, name);
    return out;
}

StructurePlan planStructureUpdate(const QList<TableDef>& reference, const QList<TableDef>& company) {
    StructurePlan plan;
    for (const TableDef& ref : reference) {
        const TableDef* own = findTable(company, ref.name);
        if (!own) {
            plan.newTables << newTable(ref);
            plan.newFieldCount += int(ref.fields.size());
            plan.indexChangeCount += int(ref.indexes.size());
            continue;
        }
        for (const FieldDef& f : ref.fields) {
            const FieldDef* ownField = own->field(f.name);
            if (!ownField) {
                plan.newFields << NewField{own->name, addable(f)};
                ++plan.newFieldCount;
                continue;
            }
            if (compareField(own->name, f, *ownField, plan)) ++plan.otherChangeCount;
        }
        planIndexes(ref, *own, plan);
    }
    return plan;
}

QString structureText(const QList<TableDef>& tables) {
    QList<TableDef> sorted = tables;
    const auto byName = [](const auto& a, const auto& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    };
    std::sort(sorted.begin(), sorted.end(), byName);
    QString text;
    for (TableDef& t : sorted) {
        text += u"table "_s + t.name + u'\n';
        for (const FieldDef& f : t.fields) {
            text += u"  field "_s + f.name + u' ' +
                    (f.type == FieldType::Text ? u"TEXT("_s + QString::number(f.size) + u')'
                                               : db::jetTypeName(f.type, 0, f.autoIncrement));
            if (f.required) text += u" NOT NULL"_s;
            if (f.fixedLength) text += u" FIXED"_s;
            if (!f.defaultValue.isNull()) text += u" DEFAULT "_s + f.defaultValue.toText();
            text += u'\n';
        }
        std::sort(t.indexes.begin(), t.indexes.end(), byName);
        for (const IndexDef& ix : t.indexes) {
            // The engine's own name of an inline UNIQUE says nothing of the
            // structure; its fields do.
            text += u"  index "_s + (engineNamed(ix) ? u"(unique)"_s : ix.name) + u" ("_s +
                    ix.fields.join(u", "_s) + u')';
            if (ix.primary)
                text += u" PRIMARY"_s;
            else if (ix.unique)
                text += u" UNIQUE"_s;
            text += u'\n';
        }
    }
    return text;
}

QString structureSummaryFinnish(const StructurePlan& plan) {
    if (!plan.hasChanges()) return {};
    const auto n = [](int count) { return u' ' + QString::number(count); };
    QStringList lines;
    if (plan.newFieldCount == 0)
        lines << u"Tietokannan uusien kenttien lisäys.  Ei muutoksia."_s;
    else
        lines << u"Tietokantaan lisätty"_s + n(plan.newFieldCount) +
                     (plan.newFieldCount == 1 ? u" kenttä."_s : u" kenttää."_s);
    if (plan.indexChangeCount == 0)
        lines << u"Tietokannan indeksien tarkistus.  Ei muutoksia."_s;
    else
        lines << u"Tietokantaan lisätty tai korjattu"_s + n(plan.indexChangeCount) +
                     (plan.indexChangeCount == 1 ? u" indeksi."_s : u" indeksiä."_s);
    if (plan.typeSizeCount() > 0)
        lines << u"Tietokannan kenttien tarkistus."_s + n(plan.typeSizeCount()) +
                     u" kentän tyyppi ja/tai koko muuttunut."_s;
    if (plan.otherChangeCount > 0)
        lines << u"Tietokannan kenttien tarkistus. Muut muutokset"_s + n(plan.otherChangeCount) +
                     u" kpl."_s;
    return lines.join(u"\r\n"_s);
}

QString structureSummaryEnglish(const StructurePlan& plan) {
    QString summary;
    if (plan.newFieldCount > 0) summary = u"New fields added to the Database."_s;
    if (plan.indexChangeCount > 0 || plan.typeSizeCount() > 0 || plan.otherChangeCount > 0)
        summary += u"\r\n"_s + u"Fields of the Database verified."_s;
    return summary;
}

}  // namespace kx::admin
