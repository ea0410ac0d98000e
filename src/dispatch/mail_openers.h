#pragma once

namespace kx::dispatch {

// Registers the mail window ("frmSendMail") and the logo window ("frmLogo")
// with the command dispatcher.
void registerMailAndLogoOpeners();

}  // namespace kx::dispatch
