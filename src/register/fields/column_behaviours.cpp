#include "register/fields/column_behaviours.h"

#include <vector>

namespace kx::reg {

namespace {

struct Entry {
    QString column;
    ColumnBehaviour behaviour;
};

std::vector<Entry>& entries() {
    static std::vector<Entry> all;
    return all;
}

// Whether the program's own entries are in: forgetting entries may forget
// some of them, and they are filled again before the next window needs them.
bool& ownEntriesIn() {
    static bool in = false;
    return in;
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

void registerColumnBehaviour(const QString& column, ColumnBehaviour behaviour) {
    for (Entry& entry : entries())
        if (same(entry.column, column) && same(entry.behaviour.definition, behaviour.definition)) {
            entry.behaviour = std::move(behaviour);
            return;
        }
    entries().push_back({column, std::move(behaviour)});
}

const ColumnBehaviour* columnBehaviour(const QString& column, const QString& definition) {
    if (column.isEmpty()) return nullptr;
    const ColumnBehaviour* general = nullptr;
    for (const Entry& entry : entries()) {
        if (!same(entry.column, column)) continue;
        if (entry.behaviour.definition.isEmpty())
            general = &entry.behaviour;
        else if (!definition.isEmpty() && same(entry.behaviour.definition, definition))
            return &entry.behaviour;
    }
    return general;
}

void fillColumnBehavioursOnce(const std::function<void()>& fill) {
    if (ownEntriesIn()) return;
    ownEntriesIn() = true;
    fill();
}

void unregisterColumnBehaviours(const QString& column) {
    // The entries forgotten may be among the program's own.
    ownEntriesIn() = false;
    std::erase_if(entries(),
                  [&](const Entry& e) { return column.isEmpty() || same(e.column, column); });
}

}  // namespace kx::reg
