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

// Leaves the field the user is typing in, as the focus moving on does: its
// check runs, and what follows from it (the values derived from the field,
// a question about it). A command run from the keyboard or the toolbar
// leaves the focus where it is, so without this a reading or an amount typed
// and followed at once by Ctrl+PageDown, F9 or a record button was written
// with the record unchecked. False when the field refused its entry: the
// command is not to run, and the field keeps the focus.
bool leaveTypedField(RegisterWindow& window);
// The same for the field the window's focus was in when a press on its
// frame (its close button) took the focus: the close writes the record, and
// what leaving the field asks about or derives goes with it.
bool leaveFieldOfClose(RegisterWindow& window);
// True when the field the close (or a command that leaves or writes the
// record) leaves refused a text of the new record and refuses it again, told
// as before: the record is not to be written, nor left.
bool refusalOfLeavingStands(RegisterWindow& window);
// The texts the fields of the record left refused are no longer the record's.
void forgetRefusals(RegisterWindow& window);

// The window's field host once wired, nullptr before.
FieldHost* fieldHostOf(RegisterWindow& window);
ListFieldHost* listFieldHostOf(RegisterWindow& window);

}  // namespace kx::reg
