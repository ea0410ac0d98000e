// Changing and searching the rows of a recordset: Edit, AddNew, Update,
// CancelUpdate, Delete and the Find methods.

#include "platform/db/errors.h"
#include "platform/db/recordset_p.h"

namespace kx::platform::db::detail {

namespace {

constexpr size_t kMaxWriteStatements = 16;

}  // namespace

void RecordsetCore::beginEdit() {
    if (!updatable_) throwDbError(DbMessage::ReadOnlyRecordset);
    mode_ = EditMode::None;
    // What was read before this connection's own later writes refresh the
    // row: another connection's change since then is told apart by it.
    if (originRow_ != current_) {
        origin_.clear();
        originRow_ = -1;
        if (!bof_ && !eof_ && current_ >= 0 && current_ < fetched_ && hasKey_ &&
            !deleted_[size_t(current_)] && versions_[size_t(current_)] != 0) {
            for (int c = 0; c < ncols_; ++c) origin_.push_back(valueAt(current_, c));
            originRow_ = current_;
        }
    }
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

Statement* RecordsetCore::writeStatement(bool insert) {
    for (auto it = writes_.rbegin(); it != writes_.rend(); ++it)
        if (it->insert == insert && it->fields == dirty_) return it->stmt;

    QStringList names;
    for (int c = 0; c < ncols_; ++c)
        if (dirty_[size_t(c)]) names << connection_->quoteName(columns_[size_t(c)].sourceField);
    const QString table = connection_->quoteName(baseTable_);
    QString sql;
    if (insert && names.isEmpty()) {
        sql = connection_->insertDefaultsSql(baseTable_);
    } else if (insert) {
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, names.join(u", "), marks.join(u", "));
    } else {
        for (QString& n : names) n += QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                  .arg(table, names.join(u", "), keyCondition_);
    }
    if (writes_.size() >= kMaxWriteStatements) {
        connection_->checkin(writes_.front().stmt);
        writes_.erase(writes_.begin());
    }
    writes_.push_back({insert, dirty_, connection_->checkout(sql)});
    return writes_.back().stmt;
}

void RecordsetCore::bindBuffer(Statement* stmt, bool insert) {
    int k = 1;
    for (int c = 0; c < ncols_; ++c)
        if (dirty_[size_t(c)]) stmt->bind(k++, buffer_[size_t(c)]);
    if (!insert) bindKey(stmt, k, current_);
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
    // Another connection (another workstation, another window's own handle)
    // may have changed the row since it was read; writing over it would put
    // back what that change replaced in the columns written here, and the
    // record on screen would hide the change. The edit is refused, and the
    // row now holds what is stored, for the window to show again.
    if (!insert && changedElsewhere(current_)) throwDbError(DbMessage::WriteConflict);

    Statement* s = writeStatement(insert);
    bindBuffer(s, insert);
    try {
        s->step();
    } catch (const Error& e) {
        // The pending values stay, so that the caller can correct them and try again.
        // A key field left empty has its own number.
        const Failure& f = connection_->lastFailure();
        if (e.number() == daoerr::RequiredField && f.message == DbMessage::RequiredField &&
            !f.args.isEmpty())
            for (const Column& col : columns_)
                if (col.partOfKey && col.sourceField.compare(f.args[0], Qt::CaseInsensitive) == 0)
                    throwDbError(DbMessage::NullInKey, {col.name});
        throw;
    }
    const qint64 changes = s->changes();
    s->rewind();  // the next write binds every mark again
    if (insert) {
        // The key of the new row: what was written to its fields, else what
        // the engine gave it (the rowid, the counter).
        for (int k = 0; k < nkeys_; ++k) {
            const int field = keyAliases_[size_t(k)];
            if (field >= 0 && dirty_[size_t(field)] && !buffer_[size_t(field)].isNull())
                keys_.push_back(cellOf(buffer_[size_t(field)], arena_));
            else
                keys_.push_back(Cell{connection_->lastInsertId(), 0, cellkind::Integer});
        }
        versions_.push_back(0);  // read when first used
        deleted_.push_back(0);
        ++fetched_;  // its cells come when it is first read back
        lastModified_ = fetched_ - 1;
    } else {
        if (changes == 0) {
            markDeleted(current_);
            mode_ = EditMode::None;
            throwDbError(DbMessage::RecordDeleted);
        }
        // A changed key moves the row, and its key must follow.
        for (int k = 0; k < nkeys_; ++k) {
            const int field = keyAliases_[size_t(k)];
            if (field >= 0 && dirty_[size_t(field)] && !buffer_[size_t(field)].isNull())
                keys_[size_t(current_) * size_t(nkeys_) + size_t(k)] =
                    cellOf(buffer_[size_t(field)], arena_);
        }
        lastModified_ = current_;
        connection_->noteWrite();
        mode_ = EditMode::None;
        // Read back at once: the next edit starts from the row as written
        // here, not from what it held before.
        refreshRow(current_);
        rememberOrigin(current_);
        return;
    }
    connection_->noteWrite();
    mode_ = EditMode::None;
}

void RecordsetCore::rememberOrigin(qint64 row) {
    origin_.clear();
    originRow_ = -1;
    if (row < 0 || row >= fetched_ || deleted_[size_t(row)]) return;
    for (int c = 0; c < ncols_; ++c) origin_.push_back(valueAt(row, c));
    originRow_ = row;
}

void RecordsetCore::rereadCurrent() {
    if (bof_ || eof_ || current_ < 0 || current_ >= fetched_ || !hasKey_ || refreshSql_.isEmpty() ||
        deleted_[size_t(current_)] || mode_ == EditMode::Adding)
        return;
    refreshRow(current_);
    if (!deleted_[size_t(current_)]) rememberOrigin(current_);
}

bool RecordsetCore::changedElsewhere(qint64 row) {
    if (!hasKey_ || refreshSql_.isEmpty() || originRow_ != row ||
        origin_.size() != static_cast<size_t>(ncols_))
        return false;
    StatementLease s(*connection_, connection_->checkout(refreshSql_));
    bindKey(s.get(), s->parameterCount() - nkeys_ + 1, row);
    if (!s->step()) return false;  // deleted: the update itself tells so
    std::vector<Cell> stored(static_cast<size_t>(ncols_));
    bool differs = false;
    for (int c = 0; c < ncols_; ++c) {
        stored[size_t(c)] = s->readCell(c, arena_);
        if (!differs && cellToValue(stored[size_t(c)], arena_.data(), columns_[size_t(c)]) !=
                            origin_[size_t(c)])
            differs = true;
    }
    if (!differs) return false;
    for (int c = 0; c < ncols_; ++c)
        cells_[size_t(row) * size_t(ncols_) + size_t(c)] = stored[size_t(c)];
    versions_[size_t(row)] = connection_->writeVersion();
    rememberOrigin(row);
    return true;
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
    StatementLease s(
        *connection_,
        connection_->checkout(QStringLiteral("DELETE FROM %1 WHERE %2")
                                  .arg(connection_->quoteName(baseTable_), keyCondition_)));
    bindKey(s.get(), 1, current_);
    s->step();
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
    QString alias = baseTable_;
    if (alias.isEmpty() && !columns_.empty()) alias = columns_.front().sourceTable;
    if (alias.isEmpty()) alias = QStringLiteral("rows");
    const QString sql = connection_->findSql(translated, columns_, alias);
    Statement* prepared = nullptr;
    try {
        prepared = connection_->checkout(sql);
    } catch (const Error& e) {
        if (e.number() == daoerr::TooFewParameters)
            throwDbError(DbMessage::UnknownName, {criterion});
        if (e.number() == daoerr::SyntaxInQuery || e.number() == daoerr::TextAfterStatement)
            throwDbError(DbMessage::SyntaxInExpression, {criterion});
        throw;
    }
    StatementLease s(*connection_, prepared);
    std::vector<char> result;
    const qint64 step = direction == Direction::Forward ? 1 : -1;
    for (qint64 r = start; direction == Direction::Forward ? ensureRow(r) : r >= 0; r += step) {
        if (!rowAlive(r)) continue;
        for (int c = 0; c < ncols_; ++c)
            s->bindCell(c + 1, cell(r, c), arena_.data(), &columns_[size_t(c)]);
        bool match = false;
        if (s->step()) {
            result.clear();
            const Cell value = s->readCell(0, result);
            match = truthy(value, result.data());
        }
        s->reset();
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
