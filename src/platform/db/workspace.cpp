#include "platform/db/workspace.h"

#include "platform/db/connection_p.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"

#include <algorithm>

namespace kx::platform::db {

using detail::Connection;

namespace {

struct WorkspaceState {
    int depth = 0;
    // Every connection in the transaction, held open until it ends.
    std::vector<std::shared_ptr<Connection>> members;
};

WorkspaceState& state() {
    static WorkspaceState s;
    return s;
}

void addMember(const std::shared_ptr<Connection>& c) {
    auto& m = state().members;
    if (std::find(m.begin(), m.end(), c) == m.end()) m.push_back(c);
}

void finishLevel() {
    WorkspaceState& s = state();
    --s.depth;
    if (s.depth == 0) s.members.clear();  // connections without handles close now
}

}  // namespace

namespace detail {

void workspaceAdopt(const std::shared_ptr<Connection>& connection) {
    WorkspaceState& s = state();
    if (s.depth == 0) return;
    connection->beginLevels(s.depth);
    addMember(connection);
}

}  // namespace detail

void Workspace::beginTrans() {
    WorkspaceState& s = state();
    if (s.depth >= kMaxDepth) throwDbError(DbMessage::TooManyTransactions);
    for (const auto& c : Connection::live()) addMember(c);
    const int level = s.depth + 1;
    std::vector<Connection*> begun;
    try {
        for (const auto& c : s.members) {
            c->beginLevels(level);
            begun.push_back(c.get());
        }
    } catch (...) {
        for (Connection* c : begun) {
            try {
                c->rollbackLevel(level);
            } catch (...) {
            }
        }
        throw;
    }
    s.depth = level;
}

void Workspace::commitTrans() {
    WorkspaceState& s = state();
    if (s.depth == 0) throwDbError(DbMessage::NoTransaction);
    // A connection that cannot commit now (another program holds a lock)
    // keeps its level open, and so does the workspace: the caller may try
    // again or roll back; the connections already committed stay committed.
    for (const auto& c : s.members) c->commitLevel(s.depth);
    finishLevel();
}

void Workspace::rollback() {
    WorkspaceState& s = state();
    if (s.depth == 0) throwDbError(DbMessage::NoTransaction);
    std::exception_ptr first;
    for (const auto& c : s.members) {
        try {
            c->rollbackLevel(s.depth);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    finishLevel();
    if (first) std::rethrow_exception(first);
}

int Workspace::depth() { return state().depth; }

Transaction::Transaction() : Transaction(nullptr) {}

Transaction::Transaction(const Database* writer) {
    Connection* c = writer ? detail::DatabaseAccess::open(*writer).connection.get() : nullptr;
    if (c) c->wantWriteLockAtBegin(true);
    try {
        Workspace::beginTrans();
    } catch (...) {
        if (c) c->wantWriteLockAtBegin(false);
        throw;
    }
    if (c) c->wantWriteLockAtBegin(false);
    level_ = Workspace::depth();
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        while (Workspace::depth() >= level_) Workspace::rollback();
    } catch (...) {
        // Nothing more can be done from a destructor; the levels are gone either way.
    }
}

void Transaction::commit() {
    if (done_ || Workspace::depth() < level_) {
        done_ = true;
        throwDbError(DbMessage::NoTransaction);
    }
    while (Workspace::depth() > level_) Workspace::rollback();
    Workspace::commitTrans();
    done_ = true;
}

void Transaction::rollback() {
    if (done_ || Workspace::depth() < level_) {
        done_ = true;
        throwDbError(DbMessage::NoTransaction);
    }
    done_ = true;
    while (Workspace::depth() >= level_) Workspace::rollback();
}

WriteTransaction::WriteTransaction(const Database& db) : Transaction(&db) {
    // The connection is in the transaction now; leaving the constructor by
    // an error rolls the level back through the base's destructor.
    detail::DatabaseAccess::open(db).connection->takeWriteLock();
}

}  // namespace kx::platform::db
