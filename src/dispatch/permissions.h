#pragma once

// Which commands a user of the hosted remote service may not run, in one
// table, so that every refusal is checked and worded in one place.

#include "dispatch/command_table.h"

#include <QString>
#include <optional>

namespace kx::dispatch {

// Who is at the keyboard, as far as the refusals care.
struct RemoteUser {
    bool etaPalvelu = false;             // hosted remote-service mode
    bool palveluKayttaja = false;        // a customer's sub-user of the service
    bool paivitysEtayhteydella = false;  // the program update is allowed remotely

    bool subUser() const { return etaPalvelu && palveluKayttaja; }
    // The user of the running program.
    static RemoteUser current();
};

struct Refusal {
    QString message;
    int style = 0;  // icon and buttons of the message box
    QString title;  // empty: the program's own title
};

// The refusal a user gets for a command; nullopt when the user may run it.
std::optional<Refusal> refusalFor(Command command, const RemoteUser& user);

// Shows the refusal for the running user and answers True when the command
// is refused.
bool refuseForCurrentUser(Command command);

}  // namespace kx::dispatch
