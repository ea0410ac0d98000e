#pragma once

// The program's application object. An Error thrown by an event handler that
// no routine caught (a reader's overflow under a button, say) would unwind
// through the event loop and end the program; here it goes to the central
// error handler instead, and the event counts as handled.

#include <QApplication>
#include <functional>

namespace kx::shell {

// Runs one event delivery; an Error escaping it is shown through the error
// handler and the delivery counts as handled (true).
bool deliverGuarded(const std::function<bool()>& deliver);

class GuardedApplication : public QApplication {
  public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace kx::shell
