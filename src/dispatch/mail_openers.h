#pragma once

namespace kx::dispatch {

// Registers the mail window ("frmSendMail"), the logo window ("frmLogo") and
// the logo look-up of a report file ("HaeLogotiedosto", a routine answering
// the logo's path) with the command dispatcher.
void registerMailAndLogoOpeners();

}  // namespace kx::dispatch
