#pragma once

namespace kx::reg {

class RegisterWindow;
struct FieldHost;
struct ListFieldHost;

// Registers the register windows' column behaviours, once in a program:
// before a definition is laid out, since a behaviour also decides whether
// its field is offered at all.
void ensureColumnBehaviours();

// Connects the field handlers of field editing to a loaded register window:
// the text fields' focus, keys, pointer hints and exit check, the code-list
// and selection-list drop-downs, the calculated fields and the relation
// searches, over the window's own record, relations and lock.
void wireFieldEvents(RegisterWindow& window);

// The window's field host once wired, nullptr before.
FieldHost* fieldHostOf(RegisterWindow& window);
ListFieldHost* listFieldHostOf(RegisterWindow& window);

}  // namespace kx::reg
