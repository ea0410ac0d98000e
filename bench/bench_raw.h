#pragma once

// The raw engine's side of the benchmarks that compare the program's work
// with the same work done through the engine's own calls.

#include "bench_mode.h"
#include "platform/db/sqlite_settings.h"

#include <sqlite3.h>
#include <algorithm>
#include <cstring>

namespace kx::bench {

// The schema's text columns name the program's text order; a raw connection
// compares bytes under that name, the least that order can cost, so that
// it can read and write those tables at all.
inline void addPlainTextOrder(sqlite3* raw) {
    sqlite3_create_collation(raw, "JETTEXT", SQLITE_UTF8, nullptr,
                             [](void*, int n1, const void* a, int n2, const void* b) {
                                 const int c = std::memcmp(a, b, size_t(std::min(n1, n2)));
                                 return c != 0 ? c : n1 - n2;
                             });
}

// A raw engine connection of a benchmark's counterpart, given what the data
// layer gives each connection of its own (sqlite_settings.h), so that the
// figures compare the layer's work and not the engine's settings.
inline void likeTheDataLayer(sqlite3* db) {
    sqlite3_exec(db, kx::platform::db::kPageCacheStatement, nullptr, nullptr, nullptr);
}

// A raw connection that writes to a company file the program made: its text
// order and the data layer's settings given, and a file that does not open
// ending the benchmark.
inline sqlite3* openRawForWriting(const char* path) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(path, &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail("raw: %s", sqlite3_errmsg(raw));
    addPlainTextOrder(raw);
    likeTheDataLayer(raw);
    return raw;
}

// A raw engine call that must succeed: a failure ends the benchmark with the
// engine's own message.
inline void mustSucceed(sqlite3* raw, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail("raw: %s", sqlite3_errmsg(raw));
}

}  // namespace kx::bench
