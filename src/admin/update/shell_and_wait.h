#pragma once

#include <QString>
#include <QStringList>

namespace kx::admin::update {

// Runs a program from an argument list (never a shell line) and waits for it,
// serving the event loop meanwhile. The limit runs on the monotonic clock, so
// midnight or a change of the clock moves it nowhere; a process still running
// at it is killed and waited for. timeOutValue in seconds, 0 without a limit.
// True when the process started and ended within the limit; output (when
// given) receives what it wrote to its standard output.
bool ShellandWait(const QString& program, const QStringList& arguments, int timeOutValue,
                  QString* output = nullptr);

}  // namespace kx::admin::update
