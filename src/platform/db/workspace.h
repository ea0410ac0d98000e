#pragma once

// The engine's default workspace: one transaction for the whole process. A
// procedure begins it and then writes through its own handles and through
// the handles of the routines it calls; the transaction covers every
// database connection of the process, including connections opened while it
// is open, and keeps them open until it ends, so a routine that closes its
// handle midway does not lose or commit its writes early.
//
// Levels nest up to five deep; an inner level is a savepoint of the outer.

namespace kx::platform::db {

class Database;

class Workspace {
  public:
    static constexpr int kMaxDepth = 5;

    static void beginTrans();   // Error 3003 beyond kMaxDepth
    static void commitTrans();  // commits the innermost level; Error 3034 without one
    static void rollback();     // rolls the innermost level back; Error 3034 without one
    static int depth();
    static bool inTransaction() { return depth() > 0; }
};

// One level of the workspace transaction as a scope: commit() at the end of
// the step, and leaving the scope any other way (an error) rolls the level
// back. Levels begun inside it and left open are rolled back with it.
class Transaction {
  public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits this level. An inner level still open was abandoned half-way
    // and is rolled back first, never committed with it.
    void commit();
    void rollback();
    bool active() const { return !done_; }

  protected:
    // Begins the level with the write lock of writer's database asked for.
    explicit Transaction(const Database* writer);

  private:
    int level_;
    bool done_ = false;
};

// A level that first takes the database's write lock and holds it until the
// outermost level ends, so that a number read as the greatest one plus one
// inside it cannot be taken by another workstation meanwhile: the second
// writer waits at its start (up to the engine's lock time-out, then Error
// 3260) instead of failing on a duplicate key part-way. On a file database
// the lock is the file's write lock; on a server database a lock of the
// database's own name that every writing transaction of this program asks
// for, since a locking read of an empty table serializes nothing. Reads
// inside see what others committed before the lock was granted.
class WriteTransaction : public Transaction {
  public:
    explicit WriteTransaction(const Database& db);
};

}  // namespace kx::platform::db
