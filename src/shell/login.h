#pragma once

class QWidget;

namespace kx::shell {

// The local login of the start-up: when the working folder has a login file
// the login dialog asks for the user name and password, at most
// kLoginAttempts times. True when there is no login file or the user logged
// in; False when the user cancelled or every attempt was wrong (the program
// then ends).
inline constexpr int kLoginAttempts = 3;
bool runLocalLogin(QWidget* parent = nullptr);

// The change of user name and password: the login dialog in its change
// mode; a confirmed dialog goes to changeLocalLogin. Failures go to the
// central error handler.
void VaihdaSalasana();

}  // namespace kx::shell
