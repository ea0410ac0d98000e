#pragma once

// Opening register windows: the routine the command dispatcher runs for
// "Function=Edit" with a form definition.

#include <QString>
#include <optional>

namespace kx::reg {

class RegisterWindow;

// Opens a register window on the definition in LomakeMaarittely: without a
// modal flag the modeless Main_sub, with 0 the same positioned by the
// criterion, with any other value the modal twin Main_sub2, which starts a
// new record for the criterion "uusi" and returns when the user has closed
// (hidden) it. LatausKeskeytetty tells a failed opening; the window is then
// gone.
void AvaaLomake(std::optional<int> modal = std::nullopt,
                std::optional<QString> criterion = std::nullopt);

// The window the last AvaaLomake opened (nullptr after a failed opening).
RegisterWindow* lastOpenedRegisterWindow();

// Registers AvaaLomake as the opener of the dispatcher's edit command.
void installRegisterWindows();

// For the relation buttons: the twins in the order they were opened.
void registerOpenedTwin(RegisterWindow* twin);

}  // namespace kx::reg
