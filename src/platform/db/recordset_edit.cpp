// Changing and searching the rows of a recordset: Edit, AddNew, Update,
// CancelUpdate, Delete and the Find methods.

#include "platform/db/errors.h"
#include "platform/db/recordset_p.h"

#include <sqlite3.h>

namespace kx::platform::db::detail {

namespace {

// Gives a statement back to the connection however the block is left.
class Checkout {
  public:
    Checkout(Connection& c, sqlite3_stmt* s) : c_(c), s_(s) {}
    ~Checkout() { c_.checkin(s_); }
    Checkout(const Checkout&) = delete;
    Checkout& operator=(const Checkout&) = delete;
    sqlite3_stmt* get() const { return s_; }

  private:
    Connection& c_;
    sqlite3_stmt* s_;
};

constexpr size_t kMaxWriteStatements = 16;

}  // namespace

void RecordsetCore::beginEdit() {
    if (!updatable_) throwDbError(DbMessage::ReadOnlyRecordset);
    mode_ = EditMode::None;
    requireCurrent();
    buffer_.resize(size_t(ncols_));
    for (int c = 0; c < ncols_; ++c) buffer_[size_t(c)] = valueAt(current_, c);
    dirty_.assign(size_t(ncols_), 0);
    mode_ = EditMode::Editing;
}

void RecordsetCore::beginAdd() {
    if (!updatable_) throwDbError(DbMessage::ReadOnlyRecordset);
    buffer_.assign(size_t(ncols_), Value());
    dirty_.assign(size_t(ncols_), 0);
    mode_ = EditMode::Adding;
}

void RecordsetCore::setBufferValue(int column, const Value& value) {
    if (mode_ == EditMode::None) throwDbError(DbMessage::UpdateWithoutEdit);
    const Column& col = columns_[size_t(column)];
    if (!col.updatable) throwDbError(DbMessage::FieldNotUpdatable, {col.name});
    buffer_[size_t(column)] = valueForField(value, col);
    dirty_[size_t(column)] = 1;
}

sqlite3_stmt* RecordsetCore::writeStatement(bool insert) {
    for (auto it = writes_.rbegin(); it != writes_.rend(); ++it)
        if (it->insert == insert && it->fields == dirty_) return it->stmt;

    QStringList names;
    for (int c = 0; c < ncols_; ++c)
        if (dirty_[size_t(c)]) names << quoteIdentifier(columns_[size_t(c)].sourceField);
    const QString table = quoteIdentifier(baseTable_);
    QString sql;
    if (insert && names.isEmpty()) {
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
    } else if (insert) {
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, names.join(u", "), marks.join(u", "));
    } else {
        for (QString& n : names) n += QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ?").arg(table, names.join(u", "));
    }
    if (writes_.size() >= kMaxWriteStatements) {
        connection_->checkin(writes_.front().stmt);
        writes_.erase(writes_.begin());
    }
    writes_.push_back({insert, dirty_, connection_->checkout(sql)});
    return writes_.back().stmt;
}

void RecordsetCore::bindBuffer(sqlite3_stmt* stmt, bool insert) {
    int k = 1;
    for (int c = 0; c < ncols_; ++c)
        if (dirty_[size_t(c)]) bindValue(stmt, k++, buffer_[size_t(c)]);
    if (!insert) sqlite3_bind_int64(stmt, k, rowids_[size_t(current_)]);
}

void RecordsetCore::update() {
    if (mode_ == EditMode::None) throwDbError(DbMessage::UpdateWithoutEdit);
    const bool insert = mode_ == EditMode::Adding;
    bool any = false;
    for (std::uint8_t d : dirty_) any = any || d;
    if (!insert && !any) {
        mode_ = EditMode::None;
        lastModified_ = current_;
        return;
    }
    connection_->settleReaders();

    sqlite3_stmt* s = writeStatement(insert);
    bindBuffer(s, insert);
    const int rc = sqlite3_step(s);
    sqlite3* db = connection_->handle();
    if (rc != SQLITE_DONE) {
        // The pending values stay, so that the caller can correct them and try again.
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_reset(s);
        if (rc == SQLITE_CONSTRAINT_NOTNULL) {
            // A key field left empty has its own number.
            const QString field = message.section(u'.', -1).trimmed();
            for (const Column& col : columns_)
                if (col.sourceField.compare(field, Qt::CaseInsensitive) == 0) {
                    sqlite3_stmt* info = connection_->checkoutInternal(
                        QStringLiteral("SELECT pk FROM pragma_table_xinfo(?1) WHERE name = ?2"));
                    Checkout guard(*connection_, info);
                    const QByteArray t = utf8(baseTable_), f = utf8(col.sourceField);
                    sqlite3_bind_text(info, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_text(info, 2, f.constData(), int(f.size()), SQLITE_TRANSIENT);
                    if (sqlite3_step(info) == SQLITE_ROW && sqlite3_column_int(info, 0) > 0)
                        throwDbError(DbMessage::NullInKey, {col.name});
                }
        }
        connection_->raise(rc, QString(), message);
    }
    const qint64 changes = sqlite3_changes64(db);
    sqlite3_reset(s);
    if (insert) {
        rowids_.push_back(sqlite3_last_insert_rowid(db));
        versions_.push_back(0);  // read when first used
        deleted_.push_back(0);
        cells_.resize(cells_.size() + size_t(ncols_));
        ++fetched_;
        lastModified_ = fetched_ - 1;
    } else {
        if (changes == 0) {
            markDeleted(current_);
            mode_ = EditMode::None;
            throwDbError(DbMessage::RecordDeleted);
        }
        if (rowidAlias_ >= 0 && dirty_[size_t(rowidAlias_)] &&
            !buffer_[size_t(rowidAlias_)].isNull())
            rowids_[size_t(current_)] = buffer_[size_t(rowidAlias_)].toInt();
        versions_[size_t(current_)] = 0;
        lastModified_ = current_;
    }
    connection_->noteWrite();
    mode_ = EditMode::None;
}

void RecordsetCore::cancelUpdate() {
    if (mode_ == EditMode::None) throwDbError(DbMessage::UpdateWithoutEdit);
    mode_ = EditMode::None;
}

void RecordsetCore::deleteCurrent() {
    if (!updatable_) throwDbError(DbMessage::ReadOnlyRecordset);
    mode_ = EditMode::None;
    requireCurrent();
    connection_->settleReaders();
    Checkout s(
        *connection_,
        connection_->checkout(
            QStringLiteral("DELETE FROM %1 WHERE _rowid_ = ?").arg(quoteIdentifier(baseTable_))));
    sqlite3_bind_int64(s.get(), 1, rowids_[size_t(current_)]);
    const int rc = sqlite3_step(s.get());
    if (rc != SQLITE_DONE) connection_->raise(rc);
    markDeleted(current_);
    connection_->noteWrite();
}

// A criterion is tried on each row by binding the row's values to a one-row
// subquery whose columns carry the fields' names, so any Jet expression over
// the fields works, the texts compare as the tables compare them, and a
// snapshot is searched as it was read.
bool RecordsetCore::find(const QString& criterion, qint64 start, Direction direction) {
    if (criterion.trimmed().isEmpty()) throwDbError(DbMessage::SyntaxInExpression, {criterion});
    materialize();
    mode_ = EditMode::None;
    QString translated;
    try {
        translated = connection_->translate(criterion);
    } catch (const Error& e) {
        if (e.number() == daoerr::SyntaxInQuery)
            throwDbError(DbMessage::SyntaxInExpression, {criterion});
        throw;
    }
    const bool collate = connection_->hasJetTextCollation();
    QStringList list;
    for (int c = 0; c < ncols_; ++c)
        list << QStringLiteral("?%1%2 AS %3")
                    .arg(c + 1)
                    .arg(collate ? QStringLiteral(" COLLATE JETTEXT") : QString())
                    .arg(quoteIdentifier(columns_[size_t(c)].name));
    QString alias = baseTable_;
    if (alias.isEmpty() && !columns_.empty()) alias = columns_.front().sourceTable;
    if (alias.isEmpty()) alias = QStringLiteral("rows");
    const QString sql = QStringLiteral("SELECT (%1) FROM (SELECT %2) AS %3")
                            .arg(translated, list.join(u", "), quoteIdentifier(alias));
    sqlite3_stmt* prepared = nullptr;
    try {
        prepared = connection_->checkout(sql);
    } catch (const Error& e) {
        if (e.number() == daoerr::TooFewParameters)
            throwDbError(DbMessage::UnknownName, {criterion});
        if (e.number() == daoerr::SyntaxInQuery || e.number() == daoerr::TextAfterStatement)
            throwDbError(DbMessage::SyntaxInExpression, {criterion});
        throw;
    }
    Checkout s(*connection_, prepared);
    const qint64 step = direction == Direction::Forward ? 1 : -1;
    for (qint64 r = start; direction == Direction::Forward ? ensureRow(r) : r >= 0; r += step) {
        if (!rowAlive(r)) continue;
        for (int c = 0; c < ncols_; ++c) bindCell(s.get(), c + 1, cell(r, c), arena_.data());
        const int rc = sqlite3_step(s.get());
        if (rc != SQLITE_ROW) connection_->raise(rc, criterion);
        const bool match = sqlite3_column_type(s.get(), 0) != SQLITE_NULL &&
                           sqlite3_column_double(s.get(), 0) != 0.0;
        sqlite3_reset(s.get());
        if (match) {
            current_ = r;
            bof_ = eof_ = false;
            noMatch_ = false;
            return true;
        }
    }
    noMatch_ = true;
    return false;
}

}  // namespace kx::platform::db::detail
