#include "platform/db/jet_mariadb_dialect.h"

#include "platform/db/jet_diagnostics.h"
#include "platform/db/jet_mariadb_session.h"

namespace kx::platform::db::jet {

namespace {

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The name a table is referred to by in the statement: its alias, or itself.
QString referenceName(const FromItem& t) { return t.alias.isEmpty() ? t.name : t.alias; }

// The tables of a FROM tree, in order.
void tablesOf(const FromPtr& item, std::vector<FromPtr>& out) {
    switch (item->kind) {
        case FromItem::Kind::Table:
        case FromItem::Kind::Subquery:
            out.push_back(item);
            return;
        case FromItem::Kind::Group:
            tablesOf(item->inner, out);
            return;
        case FromItem::Kind::Join:
            tablesOf(item->left, out);
            tablesOf(item->right, out);
            return;
    }
}

}  // namespace

QString MariadbDialect::nameList(const QStringList& names) const {
    QStringList quoted;
    for (const QString& n : names) quoted << identifier(n);
    return u'(' + quoted.join(QStringLiteral(", ")) + u')';
}

QString MariadbDialect::tableOptions() const {
    return QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=") +
           QLatin1String(kMariadbTextCollation);
}

QString MariadbDialect::insert(const InsertStatement& s) const {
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

QString MariadbDialect::update(const UpdateStatement& s) const {
    // MariaDB updates through a join in Jet's own form: UPDATE a JOIN b ON
    // ... SET a.x = ...; the assigned columns keep their qualifiers there.
    std::vector<FromPtr> tables;
    tablesOf(s.target, tables);
    const bool joined = tables.size() > 1;
    QStringList sets;
    for (const Assignment& a : s.assignments) {
        if (a.target.size() >= 2 && joined) {
            bool known = false;
            for (const FromPtr& t : tables)
                known = known || (t->kind != FromItem::Kind::Group &&
                                  sameName(referenceName(*t), a.target.front()));
            if (!known)
                fail(
                    jeterr::SyntaxInExpression,
                    QStringLiteral("taulua %1 ei ole päivityksessä").arg(a.target.front()),
                    QStringLiteral("the table %1 is not part of the update").arg(a.target.front()));
        }
        QString target = joined && a.target.size() >= 2
                             ? identifier(a.target.front()) + u'.' + identifier(a.target.last())
                             : identifier(a.target.last());
        sets << target + QStringLiteral(" = ") + a.value.sql;
    }
    QString out = QStringLiteral("UPDATE ") + from(*s.target) + QStringLiteral(" SET ") +
                  sets.join(QStringLiteral(", "));
    if (s.where) out += QStringLiteral(" WHERE ") + s.where->sql;
    return out;
}

QString MariadbDialect::deleteRows(const DeleteStatement& s) const {
    const FromPtr& first = s.from.front();
    if (s.from.size() == 1 && first->kind == FromItem::Kind::Table && first->alias.isEmpty() &&
        (s.target.isEmpty() || sameName(s.target, first->name))) {
        QString out = QStringLiteral("DELETE FROM ") + identifier(first->name);
        if (s.where) out += QStringLiteral(" WHERE ") + s.where->sql;
        return out;
    }
    // Rows chosen through a join or an alias: MariaDB's DELETE t FROM ...
    std::vector<FromPtr> tables;
    for (const FromPtr& f : s.from) tablesOf(f, tables);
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
    QString out = QStringLiteral("DELETE ") + identifier(referenceName(*target)) +
                  QStringLiteral(" FROM ") + items.join(QStringLiteral(", "));
    if (s.where) out += QStringLiteral(" WHERE ") + s.where->sql;
    return out;
}

QString MariadbDialect::declaredType(const ColumnType& t) const {
    switch (t.type) {
        case JetType::Boolean:
            return QStringLiteral("TINYINT");  // signed: True is -1
        case JetType::Byte:
            return QStringLiteral("TINYINT UNSIGNED");
        case JetType::Integer:
            return QStringLiteral("SMALLINT");
        case JetType::Long:
            return QStringLiteral("INT");
        case JetType::Counter:
            return QStringLiteral("INT NOT NULL AUTO_INCREMENT PRIMARY KEY");
        case JetType::Currency:
            return QStringLiteral("DECIMAL(19,4)");
        case JetType::Single:
            return QStringLiteral("FLOAT");
        case JetType::Double:
            return QStringLiteral("DOUBLE");
        case JetType::DateTime:
            return QStringLiteral("DATETIME");
        case JetType::Text:
            return QStringLiteral("VARCHAR(%1)").arg(t.size.value_or(255));
        case JetType::Memo:
            return QStringLiteral("LONGTEXT");
        case JetType::Binary:
            return QStringLiteral("LONGBLOB");
    }
    return QString();
}

QString MariadbDialect::defaultValue(const Expr& e) const {
    // MariaDB takes a literal as it is and any other default in parentheses.
    if (e.isLiteral()) return e.sql;
    return u'(' + e.sql + u')';
}

QString MariadbDialect::columnDefinition(const ColumnDefinition& c, bool keyAsUnique) const {
    // Named and foreign-key constraints of a column are written beside the
    // columns by createTable; MariaDB has no inline form for them.
    QString out = identifier(c.name) + u' ' + declaredType(c.type);
    if (c.notNull && c.type.type != JetType::Counter) out += QStringLiteral(" NOT NULL");
    if (c.defaultValue) out += QStringLiteral(" DEFAULT ") + defaultValue(*c.defaultValue);
    if (c.type.type != JetType::Counter && c.constraintName.isEmpty()) {
        if (c.primaryKey)
            out += keyAsUnique ? QStringLiteral(" UNIQUE") : QStringLiteral(" PRIMARY KEY");
        if (c.unique && !(c.primaryKey && keyAsUnique)) out += QStringLiteral(" UNIQUE");
    }
    return out;
}

QString MariadbDialect::createTable(const CreateTableStatement& s) const {
    // A COUNTER field is the table's key, as on the file databases; a key
    // Jet puts on other fields keeps its meaning as a unique constraint.
    QString counter;
    for (const ColumnDefinition& c : s.columns) {
        if (c.type.type != JetType::Counter) continue;
        if (!counter.isEmpty())
            fail(jeterr::SyntaxInCreateTable,
                 QStringLiteral("taulussa voi olla vain yksi laskurikenttä"),
                 QStringLiteral("a table can have one COUNTER field only"));
        counter = c.name;
    }
    const bool keyAsUnique = !counter.isEmpty();
    QStringList parts;
    QStringList constraints;
    int keys = 0;
    for (const ColumnDefinition& c : s.columns) {
        parts << columnDefinition(c, keyAsUnique);
        if (c.type.type == JetType::Counter) continue;
        if (c.primaryKey && !keyAsUnique) ++keys;
        if (!c.constraintName.isEmpty() && (c.primaryKey || c.unique)) {
            constraints << QStringLiteral("CONSTRAINT ") + identifier(c.constraintName) +
                               (c.primaryKey && !keyAsUnique ? QStringLiteral(" PRIMARY KEY ")
                                                             : QStringLiteral(" UNIQUE ")) +
                               nameList({c.name});
        }
        if (!c.referencesTable.isEmpty()) {
            QString fk = c.constraintName.isEmpty() || c.primaryKey || c.unique
                             ? QString()
                             : QStringLiteral("CONSTRAINT ") + identifier(c.constraintName) + u' ';
            fk += QStringLiteral("FOREIGN KEY ") + nameList({c.name}) +
                  QStringLiteral(" REFERENCES ") + identifier(c.referencesTable);
            if (!c.referencesColumns.isEmpty()) fk += u' ' + nameList(c.referencesColumns);
            constraints << fk;
        }
    }
    if (keys > 1)
        fail(jeterr::SyntaxInCreateTable, QStringLiteral("taululla voi olla vain yksi perusavain"),
             QStringLiteral("a table can have one primary key only"));
    for (const TableConstraint& k : s.constraints) {
        bool counterKey = k.kind == TableConstraint::Kind::PrimaryKey && keyAsUnique &&
                          k.columns.size() == 1 && sameName(k.columns.front(), counter);
        if (counterKey) continue;
        if (k.kind == TableConstraint::Kind::PrimaryKey && !keyAsUnique && ++keys > 1)
            fail(jeterr::SyntaxInCreateTable,
                 QStringLiteral("taululla voi olla vain yksi perusavain"),
                 QStringLiteral("a table can have one primary key only"));
        QString out = k.name.isEmpty() ? QString()
                                       : QStringLiteral("CONSTRAINT ") + identifier(k.name) + u' ';
        switch (k.kind) {
            case TableConstraint::Kind::PrimaryKey:
                out += (keyAsUnique ? QStringLiteral("UNIQUE ") : QStringLiteral("PRIMARY KEY ")) +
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
        constraints << out;
    }
    return QStringLiteral("CREATE TABLE ") + identifier(s.table) + QStringLiteral(" (") +
           (parts + constraints).join(QStringLiteral(", ")) + u')' + tableOptions();
}

QString MariadbDialect::createIndex(const CreateIndexStatement& s) const {
    QStringList columns;
    for (const IndexColumn& c : s.columns)
        columns << (c.descending ? identifier(c.name) + QStringLiteral(" DESC")
                                 : identifier(c.name));
    // WITH PRIMARY becomes a unique index, as on the file databases, so that
    // DROP INDEX finds it by its name. A unique index lets any number of
    // Nulls in, which is what WITH IGNORE NULL asks.
    return QStringLiteral("CREATE ") +
           (s.unique || s.primary ? QStringLiteral("UNIQUE ") : QString()) +
           QStringLiteral("INDEX ") + identifier(s.name) + QStringLiteral(" ON ") +
           identifier(s.table) + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + u')';
}

QString MariadbDialect::alterTable(const AlterTableStatement& s) const {
    const QString table = QStringLiteral("ALTER TABLE ") + identifier(s.table);
    // The file databases cannot add these to a table that exists; the same
    // statements are refused here, so that a structure update behaves alike
    // on both kinds.
    auto plainColumn = [this](const ColumnDefinition& c) {
        if (c.type.type == JetType::Counter || c.primaryKey || c.unique)
            fail(jeterr::SyntaxInAlterTable,
                 QStringLiteral("olemassa olevaan tauluun ei voi lisätä laskuri-, avain- tai "
                                "yksilöllistä kenttää %1")
                     .arg(c.name),
                 QStringLiteral(
                     "a COUNTER, key or unique field %1 cannot be added to an existing table")
                     .arg(c.name));
        if (!c.referencesTable.isEmpty())
            fail(jeterr::SyntaxInAlterTable,
                 QStringLiteral("olemassa olevaan tauluun ei voi lisätä viiteavainta"),
                 QStringLiteral("a foreign key cannot be added to an existing table"));
    };
    switch (s.action) {
        case AlterTableStatement::Action::AddColumn:
            plainColumn(s.column);
            return table + QStringLiteral(" ADD COLUMN ") + columnDefinition(s.column, false);
        case AlterTableStatement::Action::AlterColumn:
            plainColumn(s.column);
            return table + QStringLiteral(" MODIFY COLUMN ") + columnDefinition(s.column, false);
        case AlterTableStatement::Action::DropColumn:
            return table + QStringLiteral(" DROP COLUMN ") + identifier(s.name);
        case AlterTableStatement::Action::AddConstraint: {
            const TableConstraint& k = s.constraint;
            if (k.kind == TableConstraint::Kind::ForeignKey)
                fail(jeterr::SyntaxInAlterTable,
                     QStringLiteral("olemassa olevaan tauluun ei voi lisätä viiteavainta"),
                     QStringLiteral("a foreign key cannot be added to an existing table"));
            // As on the file databases a key added later is a unique
            // constraint under the name DROP CONSTRAINT will use.
            QString name = k.name.isEmpty() ? s.table + u'_' + k.columns.join(u'_') : k.name;
            return table + QStringLiteral(" ADD CONSTRAINT ") + identifier(name) +
                   QStringLiteral(" UNIQUE ") + nameList(k.columns);
        }
        case AlterTableStatement::Action::DropConstraint:
            return table + QStringLiteral(" DROP CONSTRAINT ") + identifier(s.name);
    }
    return QString();
}

QString MariadbDialect::drop(const DropStatement& s) const {
    const QString ifExists = s.ifExists ? QStringLiteral("IF EXISTS ") : QString();
    if (!s.index) return QStringLiteral("DROP TABLE ") + ifExists + identifier(s.name);
    // Index names belong to their table on the server.
    if (s.table.isEmpty())
        fail(jeterr::SyntaxInDrop,
             QStringLiteral("DROP INDEX tarvitsee taulun nimen (DROP INDEX nimi ON taulu)"),
             QStringLiteral("DROP INDEX needs the table's name (DROP INDEX name ON table)"));
    return QStringLiteral("DROP INDEX ") + ifExists + identifier(s.name) + QStringLiteral(" ON ") +
           identifier(s.table);
}

}  // namespace kx::platform::db::jet
