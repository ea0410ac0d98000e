#include "platform/db/jet_sqlite_dialect.h"

#include "platform/db/jet_diagnostics.h"

namespace kx::platform::db::jet {

namespace {

// The tables of an inner-join tree in order, and the join conditions.
bool flattenInnerJoins(const FromPtr& item, std::vector<FromPtr>& tables,
                       std::vector<Expr>& conditions) {
    switch (item->kind) {
        case FromItem::Kind::Table:
        case FromItem::Kind::Subquery:
            tables.push_back(item);
            return true;
        case FromItem::Kind::Group:
            return flattenInnerJoins(item->inner, tables, conditions);
        case FromItem::Kind::Join:
            if (item->join != JoinKind::Inner) return false;
            if (!flattenInnerJoins(item->left, tables, conditions)) return false;
            if (!flattenInnerJoins(item->right, tables, conditions)) return false;
            conditions.push_back(item->on);
            return true;
    }
    return false;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The name a table is referred to by in the statement: its alias, or itself.
QString referenceName(const FromItem& t) { return t.alias.isEmpty() ? t.name : t.alias; }

}  // namespace

QString SqliteDialect::nameList(const QStringList& names) const {
    QStringList quoted;
    for (const QString& n : names) quoted << identifier(n);
    return u'(' + quoted.join(QStringLiteral(", ")) + u')';
}

QString SqliteDialect::insert(const InsertStatement& s) const {
    QString out = QStringLiteral("INSERT INTO ") + identifier(s.table);
    if (!s.columns.isEmpty()) out += u' ' + nameList(s.columns);
    if (s.select) return out + u' ' + select(*s.select);
    QStringList rows;
    for (const auto& row : s.rows) {
        QStringList values;
        for (const Expr& e : row) values << e.sql;
        rows << u'(' + values.join(QStringLiteral(", ")) + u')';
    }
    return out + QStringLiteral(" VALUES ") + rows.join(QStringLiteral(", "));
}

QString SqliteDialect::update(const UpdateStatement& s) const {
    std::vector<FromPtr> tables;
    std::vector<Expr> conditions;
    if (!flattenInnerJoins(s.target, tables, conditions))
        fail(jeterr::SyntaxInExpression,
             QStringLiteral("päivityksessä voi yhdistää tauluja vain INNER JOIN -liitoksin"),
             QStringLiteral("an update can combine tables with INNER JOIN only"));
    // The table written to is the one the assignments name, else the first.
    FromPtr target = tables.front();
    QString qualifier;
    for (const Assignment& a : s.assignments) {
        if (a.target.size() < 2) continue;
        if (!qualifier.isEmpty() && !sameName(qualifier, a.target.front()))
            fail(jeterr::SyntaxInExpression,
                 QStringLiteral("yksi päivitys voi muuttaa vain yhtä taulua"),
                 QStringLiteral("one update can change one table only"));
        qualifier = a.target.front();
    }
    if (!qualifier.isEmpty()) {
        bool found = false;
        for (const FromPtr& t : tables) {
            if (t->kind == FromItem::Kind::Table && sameName(referenceName(*t), qualifier)) {
                target = t;
                found = true;
                break;
            }
        }
        if (!found)
            fail(jeterr::SyntaxInExpression,
                 QStringLiteral("taulua %1 ei ole päivityksessä").arg(qualifier),
                 QStringLiteral("the table %1 is not part of the update").arg(qualifier));
    }
    if (target->kind != FromItem::Kind::Table)
        fail(jeterr::SyntaxInExpression, QStringLiteral("alikyselyä ei voi päivittää"),
             QStringLiteral("a subquery cannot be updated"));
    QStringList sets;
    for (const Assignment& a : s.assignments)
        sets << identifier(a.target.last()) + QStringLiteral(" = ") + a.value.sql;
    QString out = QStringLiteral("UPDATE ") + from(*target) + QStringLiteral(" SET ") +
                  sets.join(QStringLiteral(", "));
    QStringList others;
    for (const FromPtr& t : tables)
        if (t != target) others << from(*t);
    if (!others.isEmpty()) out += QStringLiteral(" FROM ") + others.join(QStringLiteral(", "));
    QStringList where;
    for (const Expr& c : conditions) where << wrap(c, AndPrec);
    if (s.where) where << wrap(*s.where, AndPrec);
    if (!where.isEmpty()) out += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return out;
}

QString SqliteDialect::deleteRows(const DeleteStatement& s) const {
    const FromPtr& first = s.from.front();
    if (s.from.size() == 1 && first->kind == FromItem::Kind::Table &&
        (s.target.isEmpty() || sameName(s.target, referenceName(*first)))) {
        QString out = QStringLiteral("DELETE FROM ") + from(*first);
        if (s.where) out += QStringLiteral(" WHERE ") + s.where->sql;
        return out;
    }
    // Rows chosen through a join: delete the target table's rows by rowid.
    std::vector<FromPtr> tables;
    std::vector<Expr> conditions;
    for (const FromPtr& f : s.from) flattenInnerJoins(f, tables, conditions);
    FromPtr target;
    for (const FromPtr& t : tables) {
        if (t->kind != FromItem::Kind::Table) continue;
        if (s.target.isEmpty() || sameName(referenceName(*t), s.target)) {
            target = t;
            break;
        }
    }
    if (!target)
        fail(jeterr::SyntaxInExpression,
             QStringLiteral("poistettavaa taulua %1 ei ole lauseessa").arg(s.target),
             QStringLiteral("the table %1 to delete from is not in the statement").arg(s.target));
    QStringList items;
    for (const FromPtr& f : s.from) items << from(*f);
    QString out = QStringLiteral("DELETE FROM ") + identifier(target->name) +
                  QStringLiteral(" WHERE rowid IN (SELECT ") + identifier(referenceName(*target)) +
                  QStringLiteral(".rowid FROM ") + items.join(QStringLiteral(", "));
    if (s.where) out += QStringLiteral(" WHERE ") + s.where->sql;
    return out + u')';
}

QString SqliteDialect::declaredType(const ColumnType& t) const {
    switch (t.type) {
        case JetType::Boolean:
            return QStringLiteral("BOOLEAN");
        case JetType::Byte:
            return QStringLiteral("BYTE");
        case JetType::Integer:
            return QStringLiteral("SMALLINT");
        case JetType::Long:
            return QStringLiteral("INTEGER");
        case JetType::Counter:
            return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        case JetType::Currency:
            return QStringLiteral("CURRENCY");
        case JetType::Single:
            return QStringLiteral("SINGLE");
        case JetType::Double:
            return QStringLiteral("DOUBLE");
        case JetType::DateTime:
            return QStringLiteral("DATETIME");
        case JetType::Text:
            return QStringLiteral("VARCHAR(%1) COLLATE JETTEXT").arg(t.size.value_or(255));
        case JetType::Memo:
            return QStringLiteral("LONGTEXT COLLATE JETTEXT");
        case JetType::Binary:
            return QStringLiteral("LONGBINARY");
    }
    return QString();
}

QString SqliteDialect::defaultValue(const Expr& e) const {
    // SQLite takes a literal as it is and any other default in parentheses.
    if (e.isLiteral()) return e.sql;
    return u'(' + e.sql + u')';
}

QString SqliteDialect::columnDefinition(const ColumnDefinition& c, bool keyAsUnique) const {
    QString out = identifier(c.name) + u' ' + declaredType(c.type);
    if (c.notNull) out += QStringLiteral(" NOT NULL");
    if (c.defaultValue) out += QStringLiteral(" DEFAULT ") + defaultValue(*c.defaultValue);
    if (c.type.type != JetType::Counter) {
        if (!c.constraintName.isEmpty() &&
            (c.primaryKey || c.unique || !c.referencesTable.isEmpty()))
            out += QStringLiteral(" CONSTRAINT ") + identifier(c.constraintName);
        if (c.primaryKey)
            out += keyAsUnique ? QStringLiteral(" UNIQUE") : QStringLiteral(" PRIMARY KEY");
        if (c.unique && !(c.primaryKey && keyAsUnique)) out += QStringLiteral(" UNIQUE");
    }
    if (!c.referencesTable.isEmpty()) {
        out += QStringLiteral(" REFERENCES ") + identifier(c.referencesTable);
        if (!c.referencesColumns.isEmpty()) out += u' ' + nameList(c.referencesColumns);
    }
    return out;
}

QString SqliteDialect::createTable(const CreateTableStatement& s) const {
    // SQLite numbers rows itself only in an INTEGER PRIMARY KEY column, so a
    // COUNTER field becomes the table's key. A key Jet puts on other fields
    // keeps its meaning as a unique constraint beside it.
    QString counter;
    for (const ColumnDefinition& c : s.columns) {
        if (c.type.type != JetType::Counter) continue;
        if (!counter.isEmpty())
            fail(jeterr::SyntaxInCreateTable,
                 QStringLiteral("taulussa voi olla vain yksi laskurikenttä"),
                 QStringLiteral("a table can have one COUNTER field only"));
        counter = c.name;
    }
    QStringList parts;
    for (const ColumnDefinition& c : s.columns) parts << columnDefinition(c, !counter.isEmpty());
    int keys = 0;
    for (const ColumnDefinition& c : s.columns)
        keys += c.primaryKey && c.type.type != JetType::Counter ? 1 : 0;
    for (const TableConstraint& k : s.constraints) {
        bool counterKey = k.kind == TableConstraint::Kind::PrimaryKey && !counter.isEmpty() &&
                          k.columns.size() == 1 && sameName(k.columns.front(), counter);
        if (counterKey) continue;
        if (k.kind == TableConstraint::Kind::PrimaryKey && counter.isEmpty() && ++keys > 1)
            fail(jeterr::SyntaxInCreateTable,
                 QStringLiteral("taululla voi olla vain yksi perusavain"),
                 QStringLiteral("a table can have one primary key only"));
        QString out = k.name.isEmpty() ? QString()
                                       : QStringLiteral("CONSTRAINT ") + identifier(k.name) + u' ';
        switch (k.kind) {
            case TableConstraint::Kind::PrimaryKey:
                out += (counter.isEmpty() ? QStringLiteral("PRIMARY KEY ")
                                          : QStringLiteral("UNIQUE ")) +
                       nameList(k.columns);
                break;
            case TableConstraint::Kind::Unique:
                out += QStringLiteral("UNIQUE ") + nameList(k.columns);
                break;
            case TableConstraint::Kind::ForeignKey:
                out += QStringLiteral("FOREIGN KEY ") + nameList(k.columns) +
                       QStringLiteral(" REFERENCES ") + identifier(k.referencesTable);
                if (!k.referencesColumns.isEmpty()) out += u' ' + nameList(k.referencesColumns);
                break;
        }
        parts << out;
    }
    return QStringLiteral("CREATE TABLE ") + identifier(s.table) + QStringLiteral(" (") +
           parts.join(QStringLiteral(", ")) + u')';
}

QString SqliteDialect::createIndex(const CreateIndexStatement& s) const {
    QStringList columns;
    QStringList notNull;
    for (const IndexColumn& c : s.columns) {
        columns << (c.descending ? identifier(c.name) + QStringLiteral(" DESC")
                                 : identifier(c.name));
        notNull << identifier(c.name) + QStringLiteral(" IS NOT NULL");
    }
    // WITH PRIMARY cannot make a key after the table exists; a unique index
    // keeps the rule that matters, no two rows with the same key.
    QString out = QStringLiteral("CREATE ") +
                  (s.unique || s.primary ? QStringLiteral("UNIQUE ") : QString()) +
                  QStringLiteral("INDEX ") + identifier(s.name) + QStringLiteral(" ON ") +
                  identifier(s.table) + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                  u')';
    if (s.ignoreNull) out += QStringLiteral(" WHERE ") + notNull.join(QStringLiteral(" AND "));
    return out;
}

QString SqliteDialect::alterTable(const AlterTableStatement& s) const {
    const QString table = QStringLiteral("ALTER TABLE ") + identifier(s.table);
    auto plainColumn = [this](const ColumnDefinition& c) {
        if (c.type.type == JetType::Counter || c.primaryKey || c.unique)
            fail(jeterr::SyntaxInAlterTable,
                 QStringLiteral("olemassa olevaan tauluun ei voi lisätä laskuri-, avain- tai "
                                "yksilöllistä kenttää %1")
                     .arg(c.name),
                 QStringLiteral(
                     "a COUNTER, key or unique field %1 cannot be added to an existing table")
                     .arg(c.name));
    };
    switch (s.action) {
        case AlterTableStatement::Action::AddColumn:
            plainColumn(s.column);
            return table + QStringLiteral(" ADD COLUMN ") + columnDefinition(s.column, false);
        case AlterTableStatement::Action::AlterColumn: {
            // SQLite cannot change a column's type in place: the values move
            // through a new column that then takes the old one's name. Run
            // the statements in one transaction.
            plainColumn(s.column);
            ColumnDefinition temporary = s.column;
            temporary.name = s.column.name + QStringLiteral("_kx_alter");
            const QString oldName = identifier(s.column.name);
            const QString newName = identifier(temporary.name);
            return table + QStringLiteral(" ADD COLUMN ") + columnDefinition(temporary, false) +
                   QStringLiteral("; UPDATE ") + identifier(s.table) + QStringLiteral(" SET ") +
                   newName + QStringLiteral(" = ") + oldName + QStringLiteral("; ") + table +
                   QStringLiteral(" DROP COLUMN ") + oldName + QStringLiteral("; ") + table +
                   QStringLiteral(" RENAME COLUMN ") + newName + QStringLiteral(" TO ") + oldName;
        }
        case AlterTableStatement::Action::DropColumn:
            return table + QStringLiteral(" DROP COLUMN ") + identifier(s.name);
        case AlterTableStatement::Action::AddConstraint: {
            const TableConstraint& k = s.constraint;
            if (k.kind == TableConstraint::Kind::ForeignKey)
                fail(jeterr::SyntaxInAlterTable,
                     QStringLiteral("olemassa olevaan tauluun ei voi lisätä viiteavainta"),
                     QStringLiteral("a foreign key cannot be added to an existing table"));
            // The constraint lives on as a unique index of the same name, so
            // that DROP CONSTRAINT finds it.
            QString name = k.name.isEmpty() ? s.table + u'_' + k.columns.join(u'_') : k.name;
            return QStringLiteral("CREATE UNIQUE INDEX ") + identifier(name) +
                   QStringLiteral(" ON ") + identifier(s.table) + u' ' + nameList(k.columns);
        }
        case AlterTableStatement::Action::DropConstraint:
            return QStringLiteral("DROP INDEX ") + identifier(s.name);
    }
    return QString();
}

QString SqliteDialect::drop(const DropStatement& s) const {
    return (s.index ? QStringLiteral("DROP INDEX ") : QStringLiteral("DROP TABLE ")) +
           (s.ifExists ? QStringLiteral("IF EXISTS ") : QString()) + identifier(s.name);
}

}  // namespace kx::platform::db::jet
