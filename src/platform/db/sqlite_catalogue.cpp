// The definition of a table of a database file, read from the engine's own
// description of the schema.

#include "platform/db/errors.h"
#include "platform/db/sqlite_connection_p.h"

#include <sqlite3.h>

namespace kx::platform::db::detail {

namespace {

// The rows of one of the engine's own statements.
class Rows {
  public:
    Rows(SqliteConnection& c, const QString& sql)
        : lease_(c, c.checkoutInternal(sql)),
          s_(static_cast<SqliteStatement*>(lease_.get())->handle()) {}
    // Parameters count from 1, while the column numbers of the readers below count from 0, as in
    // SQLite itself.
    void bind(int i, const QString& text) { lease_->bind(i, Value(text)); }
    bool next() { return lease_->step(); }
    QString text(int i) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
        // NULL comes back as a null QString; isNull() is there for callers that must tell it from
        // an empty text.
        return p ? QString::fromUtf8(p) : QString();
    }
    int integer(int i) const { return sqlite3_column_int(s_, i); }
    bool isNull(int i) const { return sqlite3_column_type(s_, i) == SQLITE_NULL; }

  private:
    // Must stay declared before s_, which is initialised from it. Holding the lease also keeps the
    // raw handle usable for as long as the object lives.
    StatementLease lease_;
    sqlite3_stmt* s_;
};

// A column default as the engine keeps it (SQL text) back as a value.
Value defaultFromSql(const QString& sql) {
    const QString t = sql.trimmed();
    if (t.isEmpty() || t.compare(u"NULL", Qt::CaseInsensitive) == 0) return {};
    // Quotes are looked at before numbers, so '007' stays a text, and 'it''s' becomes it's. After
    // that 5 becomes an integer, 1.5 a double, and anything else, such as CURRENT_TIMESTAMP, is
    // kept as its SQL text.
    if (t.size() >= 2 && t.front() == u'\'' && t.back() == u'\'')
        return Value(t.mid(1, t.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")));
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (ok) return Value(std::int64_t(n));
    const double d = t.toDouble(&ok);
    if (ok) return Value(d);
    return Value(t);
}

// A declared CHAR(n), CHARACTER(n) or NCHAR(n): a text of fixed width, where
// VARCHAR and TEXT vary.
bool isFixedWidthText(const QString& declared) {
    const QString upper = declared.trimmed().toUpper();
    // VARCHAR fails the prefix test by itself; CHARACTER VARYING passes it and needs the second
    // one.
    return (upper.startsWith(u"CHAR") || upper.startsWith(u"NCHAR")) && !upper.contains(u"VARYING");
}

}  // namespace

// Reads the columns first and the indexes after them, since the key columns decide whether a
// primary index has to be added by hand. A table that does not exist gives no rows, and so a
// definition with only its name.
TableDef SqliteConnection::tableDef(const QString& stored) {
    TableDef def;
    def.name = stored;
    const QByteArray tableUtf8 = stored.toUtf8();

    QStringList keyFields;
    QString rowidKey;
    {
        Rows s(*this,
               QStringLiteral(
                   "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_xinfo(?1) "
                   "WHERE hidden = 0 ORDER BY cid"));
        s.bind(1, stored);
        int keys = 0;
        QString keyType;
        while (s.next()) {
            FieldDef f;
            f.name = s.text(0);
            const DeclaredType t = declaredTypeOf(s.text(1));
            f.type = t.type;
            f.size = t.size;
            f.fixedLength = t.type == FieldType::Text && isFixedWidthText(s.text(1));
            f.required = s.integer(2) != 0;
            f.defaultValue = s.isNull(3) ? Value() : defaultFromSql(s.text(3));
            // pk is the column's place in the primary key, counted from 1, and 0 for a column
            // outside it.
            if (s.integer(4) > 0) {
                ++keys;
                keyType = s.text(1);
                keyFields << f.name;
            }
            const char* declared = nullptr;
            const char* collation = nullptr;
            int notNull = 0, primaryKey = 0, autoIncrement = 0;
            const QByteArray column = f.name.toUtf8();
            if (sqlite3_table_column_metadata(handle(), "main", tableUtf8.constData(),
                                              column.constData(), &declared, &collation, &notNull,
                                              &primaryKey, &autoIncrement) == SQLITE_OK)
                f.autoIncrement = autoIncrement != 0;
            def.fields << f;
        }
        // An INTEGER PRIMARY KEY is the rowid itself and has no index of its own.
        if (keys == 1 && keyType.compare(u"INTEGER", Qt::CaseInsensitive) == 0)
            rowidKey = keyFields.front();
    }
    if (!rowidKey.isEmpty())
        def.indexes << IndexDef{QStringLiteral("PrimaryKey"), {rowidKey}, true, true};

    QList<IndexDef> others;
    Rows list(
        *this,
        QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(?1) ORDER BY name"));
    list.bind(1, stored);
    while (list.next()) {
        IndexDef ix;
        ix.name = list.text(0);
        ix.unique = list.integer(1) != 0;
        // Origin "pk" marks the index made by a PRIMARY KEY clause. It gets the same name as the
        // rowid case above in place of the engine's generated one.
        ix.primary = list.text(2) == u"pk";
        if (ix.primary) ix.name = QStringLiteral("PrimaryKey");
        Rows cols(*this, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
        // Binds the name from the row and not ix.name, which may already have been changed to
        // PrimaryKey.
        cols.bind(1, list.text(0));
        while (cols.next()) ix.fields << cols.text(0);
        // The primary index goes first; the others follow in name order.
        if (ix.primary)
            def.indexes.prepend(ix);
        else
            others << ix;
    }
    def.indexes << others;
    return def;
}

}  // namespace kx::platform::db::detail
