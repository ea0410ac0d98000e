#include "platform/db/recordset.h"

#include "platform/db/errors.h"
#include "platform/db/recordset_p.h"
#include "platform/db/sql_scan_p.h"

#include <atomic>

namespace kx::platform::db {

namespace detail {

namespace {

std::atomic<quint64> g_serial{0};

bool looksLikeSql(const QString& source) {
    if (source.trimmed().startsWith(u'(')) return true;
    const QString k = firstKeyword(source);
    return k == u"SELECT" || k == u"TRANSFORM" || k == u"PARAMETERS" || k == u"WITH" ||
           k == u"VALUES";
}

// A table name as the program writes it as a record source: Laskut, [Laskun tila].
QString bareName(const QString& source) {
    QString s = source.trimmed();
    if (s.size() >= 2 && s.front() == u'[' && s.back() == u']' &&
        !s.mid(1, s.size() - 2).contains(u']'))
        return s.mid(1, s.size() - 2);
    if (s.size() >= 2 && s.front() == u'"' && s.back() == u'"') return s.mid(1, s.size() - 2);
    if (s.endsWith(u';')) s.chop(1);
    return s.trimmed();
}

// A statement whose rows come out the same when it is run again in the same
// state of the data: nothing in it asks for the time or a random number.
bool readsTheSameTwice(const QString& jetSql) {
    static const char* const volatileWords[] = {
        "NOW",          "DATE",        "TIME",       "TIMER",
        "RND",          "RANDOM",      "RANDOMBLOB", "CURRENT_TIMESTAMP",
        "CURRENT_DATE", "CURRENT_TIME"};
    for (const SqlToken& t : scanSql(jetSql)) {
        if (t.kind != SqlToken::Word) continue;
        for (const char* w : volatileWords)
            if (t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return false;
    }
    return true;
}

}  // namespace

RecordsetCore::RecordsetCore(std::shared_ptr<DatabaseObject> database, const QString& source,
                             RecordsetType type, const QList<Value>& parameters)
    : database_(std::move(database)),
      connection_(database_->connection),
      type_(type),
      serial_(++g_serial) {
    Connection& c = *connection_;
    const bool sql = looksLikeSql(source);
    const QString table = sql ? QString() : c.resolveTable(bareName(source));
    QString translated;
    if (table.isEmpty()) {
        if (const QString view = sql ? QString() : c.resolveView(bareName(source));
            !view.isEmpty()) {
            // A stored query: read-only.
            translated = QStringLiteral("SELECT * FROM ") + c.quoteName(view);
        } else {
            if (!sql) throwDbError(DbMessage::TableNotFound, {bareName(source)});
            translated = c.translate(source);
        }
    }
    const RecordsetPlan plan = c.planRecordset(table, translated, type);
    stmt_ = plan.statement;
    hasKey_ = plan.keyColumns > 0;
    if (hasKey_) {
        baseTable_ = plan.baseTable;
        keyCondition_ = plan.keyCondition;
        refreshSql_ = plan.refreshSql;
        nkeys_ = plan.keyColumns;
        keyStart_ = plan.keyStart;
        firstField_ = keyStart_ == 0 ? nkeys_ : 0;
    } else {
        baseTable_ = table;
    }
    try {
        if (stmt_->columnCount() - nkeys_ <= 0 || !stmt_->readOnly())
            throwDbError(DbMessage::InvalidStatement);
        const int expected = stmt_->parameterCount();
        if (parameters.size() < expected)
            throwDbError(DbMessage::TooFewParameters, {QString::number(expected)});
        if (parameters.size() > expected) throwDbError(DbMessage::InvalidArgument);
        for (int i = 0; i < expected; ++i) stmt_->bind(i + 1, parameters[i]);
        describeColumns();
        for (const QString& alias : plan.keyAliases) {
            int field = -1;
            for (size_t i = 0; i < columns_.size() && !alias.isEmpty(); ++i)
                if (columns_[i].updatable &&
                    columns_[i].sourceField.compare(alias, Qt::CaseInsensitive) == 0)
                    field = int(i);
            keyAliases_.push_back(field);
        }
    } catch (...) {
        c.checkin(stmt_);
        stmt_ = nullptr;
        throw;
    }
    updatable_ = hasKey_ && !database_->options.readOnly && !c.writeProtected();
    lazy_ = type == RecordsetType::Snapshot && c.repeatableReads() && readsTheSameTwice(source);
    if (lazy_) {
        sql_ = stmt_->sql();
        parameters_ = parameters;
    }
    if (lazy_ ? stepLazily() : fetchRow()) {
        current_ = 0;
        bof_ = eof_ = false;
    }
    if (lazy_ && finished_ && fetched_ == 0) lazy_ = false;  // nothing to read again
    if (!finished_ || lazy_) c.registerReader(this);
}

RecordsetCore::~RecordsetCore() { close(); }

void RecordsetCore::describeColumns() {
    const int n = stmt_->columnCount();
    ncols_ = n - nkeys_;
    columns_.reserve(size_t(ncols_));
    for (int f = 0; f < ncols_; ++f) {
        Column col;
        static_cast<ColumnInfo&>(col) = stmt_->describe(firstField_ + f);
        if (!col.sourceTable.isEmpty() && !col.sourceField.isEmpty()) {
            col.qualified = col.sourceTable + u'.' + col.sourceField;
            col.updatable =
                hasKey_ && col.sourceTable.compare(baseTable_, Qt::CaseInsensitive) == 0;
        }
        // A join may bring two fields of one name; the later ones go by Table.Field.
        if (columnIndex(col.name) >= 0 && !col.qualified.isEmpty()) col.name = col.qualified;
        if (!names_.contains(col.name)) names_.insert(col.name, int(columns_.size()));
        columns_.push_back(std::move(col));
    }
    // A name looked up while the fields were still being described may
    // find another field once all of them are there.
    for (RecentName& r : recent_) r = RecentName{};
}

void RecordsetCore::ensureCells(qint64 rows) {
    const size_t n = size_t(rows) * size_t(ncols_);
    if (cells_.size() < n) cells_.resize(n);
}

void RecordsetCore::appendRowCells(Statement* stmt, int first) {
    ensureCells(fetched_);  // after the rows added meanwhile
    for (int c = 0; c < ncols_; ++c) cells_.push_back(stmt->readCell(first + c, arena_));
}

void RecordsetCore::endLazyRead() {
    connection_->checkin(stmt_);
    stmt_ = nullptr;
    finished_ = true;  // stays registered: a later write of ours makes it keep its rows first
}

void RecordsetCore::materialize() {
    if (!lazy_) return;
    lazy_ = false;
    const qint64 passed = fetched_;
    const bool underWay = !finished_;
    fetched_ = 0;
    StatementLease again(*connection_, connection_->checkout(sql_));
    for (int i = 0; i < parameters_.size(); ++i) again->bind(i + 1, parameters_[i]);
    parameters_.clear();
    scratch_ = {};
    // While the first read is under way its rows up to the current one are
    // read again; the first statement goes on from there. Once it is done,
    // every row is read again.
    while ((!underWay || fetched_ < passed) && again->step()) {
        appendRowCells(again.get(), 0);
        ++fetched_;
    }
    if (finished_) {
        connection_->unregisterReader(this);
        if (eof_) current_ = fetched_;
    }
}

Value RecordsetCore::currentValue(int column) {
    if (!lazy_) return valueAt(current_, column);
    scratch_.clear();
    const Cell c = stmt_->readCell(firstField_ + column, scratch_);
    return cellToValue(c, scratch_.data(), columns_[size_t(column)]);
}

bool RecordsetCore::fetchRow() {
    if (lazy_) materialize();
    if (finished_ || !stmt_) return false;
    bool row = false;
    try {
        row = stmt_->step();
    } catch (...) {
        finishStatement();
        throw;
    }
    if (!row) {
        finishStatement();
        return false;
    }
    if (hasKey_) {
        for (int k = 0; k < nkeys_; ++k) keys_.push_back(stmt_->readCell(keyStart_ + k, arena_));
        versions_.push_back(connection_->writeVersion());
        deleted_.push_back(0);
    }
    appendRowCells(stmt_, firstField_);
    ++fetched_;
    return true;
}

void RecordsetCore::finishStatement() {
    if (stmt_) connection_->checkin(stmt_);
    stmt_ = nullptr;
    finished_ = true;
    if (connection_) connection_->unregisterReader(this);
}

void RecordsetCore::readRemainingRows() {
    materialize();
    while (fetchRow()) {
    }
}

bool RecordsetCore::ensureRow(qint64 row) {
    if (row < 0) return false;
    while (row >= fetched_ && fetchRow()) {
    }
    return row < fetched_;
}

void RecordsetCore::markDeleted(qint64 row) {
    if (!deleted_[size_t(row)]) {
        deleted_[size_t(row)] = 1;
        ++deletedCount_;
    }
    versions_[size_t(row)] = connection_->writeVersion();
}

void RecordsetCore::bindKey(Statement* stmt, int first, qint64 row) {
    for (int k = 0; k < nkeys_; ++k)
        stmt->bindCell(first + k, keyCell(row, k), arena_.data(), nullptr);
}

void RecordsetCore::refreshRow(qint64 row) {
    StatementLease s(*connection_, connection_->checkout(refreshSql_));
    bindKey(s.get(), s->parameterCount() - nkeys_ + 1, row);
    if (s->step()) {
        ensureCells(row + 1);
        for (int c = 0; c < ncols_; ++c)
            cells_[size_t(row) * size_t(ncols_) + size_t(c)] = s->readCell(c, arena_);
        versions_[size_t(row)] = connection_->writeVersion();
    } else {
        markDeleted(row);  // deleted by another handle or statement meanwhile
    }
}

bool RecordsetCore::rowAlive(qint64 row) {
    if (!hasKey_) return true;
    if (deleted_[size_t(row)]) return false;
    if (versions_[size_t(row)] != connection_->writeVersion()) refreshRow(row);
    return !deleted_[size_t(row)];
}

qint64 RecordsetCore::nextAlive(qint64 from) {
    for (qint64 r = std::max<qint64>(from, 0); ensureRow(r); ++r)
        if (rowAlive(r)) return r;
    return -1;
}

qint64 RecordsetCore::previousAlive(qint64 from) {
    for (qint64 r = std::min(from, fetched_ - 1); r >= 0; --r)
        if (rowAlive(r)) return r;
    return -1;
}

Value RecordsetCore::valueAt(qint64 row, int column) const {
    return cellToValue(cell(row, column), arena_.data(), columns_[size_t(column)]);
}

int RecordsetCore::lookUpColumn(const QString& name) const {
    // Found in any spelling, the name is remembered: a loop that writes a
    // field in another letter case than the table's asks the same again
    // row after row.
    int found = -1;
    if (const auto it = names_.constFind(name); it != names_.constEnd()) found = *it;
    for (size_t i = 0; found < 0 && i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) found = int(i);
    for (size_t i = 0; found < 0 && i < columns_.size(); ++i)
        if (!columns_[i].qualified.isEmpty() &&
            columns_[i].qualified.compare(name, Qt::CaseInsensitive) == 0)
            found = int(i);
    // A server column answers to the program's own name of it: the
    // recordset of [Tilin nimi] has the field Tilin_nimi.
    for (size_t i = 0; found < 0 && i < columns_.size(); ++i)
        if (sameStoredName(columns_[i].name, name) ||
            (!columns_[i].qualified.isEmpty() && sameStoredName(columns_[i].qualified, name)))
            found = int(i);
    if (found >= 0) {
        RecentName& r = recent_[recentNext_];
        recentNext_ = (recentNext_ + 1) % kRecentNames;
        r.name = name;
        r.index = found;
    }
    return found;
}

void RecordsetCore::missingColumn(const QString& name) const {
    throwDbError(DbMessage::ItemNotFound, {name});
}

void RecordsetCore::missingColumn(int index) const {
    throwDbError(DbMessage::ItemNotFound, {QString::number(index)});
}

void RecordsetCore::noCurrentRow() {
    if (bof_ || eof_ || current_ < 0) throwDbError(DbMessage::NoCurrentRecord);
    throwDbError(DbMessage::RecordDeleted);  // rowAlive() said so
}

void RecordsetCore::close() {
    if (closed_) return;
    closed_ = true;
    mode_ = EditMode::None;
    if (connection_) {
        if (stmt_) connection_->checkin(stmt_);
        connection_->unregisterReader(this);
        for (const WriteStatement& w : writes_) connection_->checkin(w.stmt);
    }
    stmt_ = nullptr;
    finished_ = true;
    writes_.clear();
    cells_ = {};
    arena_ = {};
    keys_ = {};
    versions_ = {};
    deleted_ = {};
    buffer_ = {};
    connection_.reset();
    database_.reset();
}

}  // namespace detail

using detail::RecordsetCore;

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(const Recordset&) = default;
Recordset& Recordset::operator=(const Recordset&) = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

namespace {

// Kept out of the way of the calls that run for every row.
[[noreturn, gnu::noinline, gnu::cold]] void throwNotOpen(bool set) {
    throwDbError(set ? DbMessage::ObjectClosed : DbMessage::ObjectNotSet);
}

}  // namespace

inline RecordsetCore& Recordset::core() const {
    RecordsetCore* c = d_.get();
    if (!c || c->closed_) [[unlikely]]
        throwNotOpen(c != nullptr);
    return *c;
}

Recordset::State Recordset::state() const {
    if (!d_) return State::NeverSet;
    return d_->closed_ ? State::Closed : State::Open;
}

RecordsetType Recordset::type() const { return core().type_; }
bool Recordset::updatable() const { return core().updatable_; }

void Recordset::close() {
    if (!d_) throwDbError(DbMessage::ObjectNotSet);
    d_->close();
}

bool Recordset::bof() const { return core().bof_; }
bool Recordset::eof() const { return core().eof_; }

void Recordset::moveFirst() {
    RecordsetCore& c = core();
    c.materialize();
    c.leaveEdit();
    const qint64 r = c.nextAlive(0);
    if (r < 0) throwDbError(DbMessage::NoCurrentRecord);
    c.current_ = r;
    c.bof_ = c.eof_ = false;
}

void Recordset::moveLast() {
    RecordsetCore& c = core();
    c.leaveEdit();
    c.readRemainingRows();
    const qint64 r = c.previousAlive(c.rowCount() - 1);
    if (r < 0) throwDbError(DbMessage::NoCurrentRecord);
    c.current_ = r;
    c.bof_ = c.eof_ = false;
}

void Recordset::moveNext() {
    RecordsetCore& c = core();
    if (c.eof_) throwDbError(DbMessage::NoCurrentRecord);
    if (c.lazy()) {  // straight through: one step, nothing kept
        if (c.stepLazily()) {
            c.current_ = c.rowCount() - 1;
        } else {
            c.eof_ = true;
            c.current_ = c.rowCount();
        }
        return;
    }
    c.leaveEdit();
    const qint64 r = c.nextAlive(c.bof_ ? 0 : c.current_ + 1);
    if (r < 0) {
        c.eof_ = true;
        c.bof_ = c.bof_ && c.previousAlive(c.rowCount() - 1) < 0;
        c.current_ = c.rowCount();
        return;
    }
    c.current_ = r;
    c.bof_ = false;
}

void Recordset::movePrevious() {
    RecordsetCore& c = core();
    c.materialize();
    if (c.bof_) throwDbError(DbMessage::NoCurrentRecord);
    c.leaveEdit();
    if (c.eof_) c.readRemainingRows();
    const qint64 r = c.previousAlive(c.eof_ ? c.rowCount() - 1 : c.current_ - 1);
    if (r < 0) {
        c.bof_ = true;
        c.eof_ = c.eof_ && c.nextAlive(0) < 0;
        c.current_ = -1;
        return;
    }
    c.current_ = r;
    c.eof_ = false;
}

qint64 Recordset::recordCount() const {
    RecordsetCore& c = core();
    c.readRemainingRows();
    return c.rowCount() - c.deletedCount_;
}

qint64 Recordset::absolutePosition() const {
    RecordsetCore& c = core();
    if (c.bof_ || c.eof_ || c.current_ < 0) return -1;
    qint64 before = 0;
    if (c.deletedCount_ > 0)
        for (qint64 r = 0; r < c.current_; ++r) before += c.deleted_[size_t(r)];
    return c.current_ - before;
}

void Recordset::setAbsolutePosition(qint64 position) {
    RecordsetCore& c = core();
    c.materialize();
    if (position < 0) throwDbError(DbMessage::InvalidArgument);
    qint64 r = -1;
    for (qint64 seen = -1; seen < position;) {
        r = c.nextAlive(r + 1);
        if (r < 0) throwDbError(DbMessage::InvalidArgument);
        ++seen;
    }
    c.leaveEdit();
    c.current_ = r;
    c.bof_ = c.eof_ = false;
}

Bookmark Recordset::bookmark() const {
    RecordsetCore& c = core();
    c.materialize();
    c.requireCurrent();
    Bookmark b;
    b.owner_ = c.serial_;
    b.row_ = c.current_;
    return b;
}

void Recordset::setBookmark(const Bookmark& bookmark) {
    RecordsetCore& c = core();
    c.materialize();
    if (bookmark.owner_ != c.serial_ || !c.ensureRow(bookmark.row_))
        throwDbError(DbMessage::InvalidBookmark);
    if (!c.rowAlive(bookmark.row_)) throwDbError(DbMessage::RecordDeleted);
    c.leaveEdit();
    c.current_ = bookmark.row_;
    c.bof_ = c.eof_ = false;
}

Bookmark Recordset::lastModified() const {
    RecordsetCore& c = core();
    if (c.lastModified_ < 0) throwDbError(DbMessage::NoCurrentRecord);
    Bookmark b;
    b.owner_ = c.serial_;
    b.row_ = c.lastModified_;
    return b;
}

bool Recordset::findFirst(const QString& criterion) {
    return core().find(criterion, 0, RecordsetCore::Direction::Forward);
}

bool Recordset::findLast(const QString& criterion) {
    RecordsetCore& c = core();
    c.readRemainingRows();
    return c.find(criterion, c.rowCount() - 1, RecordsetCore::Direction::Backward);
}

bool Recordset::findNext(const QString& criterion) {
    RecordsetCore& c = core();
    c.materialize();
    if (c.eof_) {
        c.noMatch_ = true;
        return false;
    }
    return c.find(criterion, c.bof_ ? 0 : c.current_ + 1, RecordsetCore::Direction::Forward);
}

bool Recordset::findPrevious(const QString& criterion) {
    RecordsetCore& c = core();
    c.materialize();
    if (c.bof_) {
        c.noMatch_ = true;
        return false;
    }
    if (c.eof_) c.readRemainingRows();
    return c.find(criterion, c.eof_ ? c.rowCount() - 1 : c.current_ - 1,
                  RecordsetCore::Direction::Backward);
}

bool Recordset::noMatch() const { return core().noMatch_; }

void Recordset::edit() { core().beginEdit(); }
void Recordset::addNew() { core().beginAdd(); }
void Recordset::update() { core().update(); }
void Recordset::cancelUpdate() { core().cancelUpdate(); }
void Recordset::reread() { core().rereadCurrent(); }
void Recordset::deleteRecord() { core().deleteCurrent(); }
EditMode Recordset::editMode() const { return core().mode_; }

int Recordset::fieldCount() const { return int(core().columns_.size()); }

QStringList Recordset::fieldNames() const {
    QStringList out;
    for (const detail::Column& col : core().columns_) out << col.name;
    return out;
}

int Recordset::fieldIndex(const QString& name) const { return core().columnIndex(name); }

Field Recordset::field(int index) const {
    core().requireColumn(index);
    return Field(*this, index);
}

Field Recordset::field(const QString& name) const {
    return Field(*this, core().requireColumn(name));
}

Value Recordset::value(int index) const {
    RecordsetCore& c = core();
    c.requireColumn(index);
    if (c.mode_ != EditMode::None) return c.buffer_[size_t(index)];
    c.requireCurrent();
    return c.currentValue(index);
}

Value Recordset::value(const QString& name) const {
    RecordsetCore& c = core();
    const int index = c.requireColumn(name);
    if (c.mode_ != EditMode::None) return c.buffer_[size_t(index)];
    c.requireCurrent();
    return c.currentValue(index);
}

namespace {

// The current field converted as a Value of it would convert: from the
// buffer of a pending Edit or AddNew, else from the row's cell.
template <typename FromValue, typename FromCell>
auto readCurrent(detail::RecordsetCore& c, int index, bool* null, FromValue fromValue,
                 FromCell fromCell) {
    c.requireColumn(index);
    if (c.mode_ != EditMode::None) {
        const Value& v = c.buffer_[size_t(index)];
        if (null) *null = v.isNull();
        return fromValue(v);
    }
    c.requireCurrent();
    const char* arena = nullptr;
    const detail::Cell cell = c.currentCell(index, arena);
    if (null) *null = cell.kind == detail::cellkind::Null;
    return fromCell(cell, arena, c.columns_[size_t(index)]);
}

}  // namespace

Money Recordset::money(int index, bool* null) const {
    return readCurrent(
        core(), index, null, [](const Value& v) { return v.toMoney(); }, detail::cellToMoney);
}

Money Recordset::money(const QString& name, bool* null) const {
    detail::RecordsetCore& c = core();
    return readCurrent(
        c, c.requireColumn(name), null, [](const Value& v) { return v.toMoney(); },
        detail::cellToMoney);
}

QString Recordset::text(int index, bool* null) const {
    return readCurrent(
        core(), index, null, [](const Value& v) { return v.toText(); }, detail::cellToText);
}

void Recordset::setValue(int index, const Value& value) {
    RecordsetCore& c = core();
    c.requireColumn(index);
    c.setBufferValue(index, value);
}

void Recordset::setValue(const QString& name, const Value& value) {
    RecordsetCore& c = core();
    c.setBufferValue(c.requireColumn(name), value);
}

QString Field::name() const { return recordset_.core().columns_[size_t(index_)].name; }

FieldType Field::type() const {
    RecordsetCore& c = recordset_.core();
    const detail::Column& col = c.columns_[size_t(index_)];
    if (col.typed) return col.type.type;
    c.materialize();
    // A computed field is what its values are.
    const qint64 row = !c.bof_ && !c.eof_ ? c.current_ : (c.ensureRow(0) ? 0 : -1);
    if (row < 0) return FieldType::Text;
    switch (c.cell(row, index_).kind) {
        case detail::cellkind::Integer:
            return FieldType::Long;
        case detail::cellkind::Float:
            return FieldType::Double;
        case detail::cellkind::Money:
            return FieldType::Currency;
        case detail::cellkind::Blob:
            return FieldType::LongBinary;
        default:
            return FieldType::Text;
    }
}

int Field::size() const {
    const detail::Column& col = recordset_.core().columns_[size_t(index_)];
    return col.typed ? col.type.size : fixedSize(type());
}

bool Field::required() const { return recordset_.core().columns_[size_t(index_)].required; }
bool Field::autoIncrement() const {
    return recordset_.core().columns_[size_t(index_)].autoIncrement;
}
bool Field::updatable() const {
    const RecordsetCore& c = recordset_.core();
    return c.updatable_ && c.columns_[size_t(index_)].updatable;
}
QString Field::sourceTable() const {
    return recordset_.core().columns_[size_t(index_)].sourceTable;
}
QString Field::sourceField() const {
    return recordset_.core().columns_[size_t(index_)].sourceField;
}
Value Field::value() const { return recordset_.value(index_); }
void Field::setValue(const Value& value) const {
    Recordset rs = recordset_;
    rs.setValue(index_, value);
}

}  // namespace kx::platform::db
