#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace kx::platform {
class Error;
}

namespace kx::core {

// The central error handler. Shows the message chosen by the error number
// (Finnish texts in the Finnish edition, "Error N: description" in the
// English one) and returns the pressed button: 4 retry the failed step,
// 5 continue with the next one, anything else leave the procedure.
// description is the error's own text (the engine's or the run-time's).
int KasitteleVirhe(int errorNumber, const QString& description);
int KasitteleVirhe(const kx::platform::Error& error);

// The Finnish database message that names the object quoted in the
// description (3018, 3051, 3265); the description itself otherwise.
QString TietokantavirheTeksti(int errorNumber, const QString& description);

// The number used for failures that are not the program's own error type.
inline constexpr int UnexpectedFailureNumber = 5;

// One step of a procedure, run under the error handler. A step that writes is
// one whole transaction, so "continue" after a failure goes on with the next
// step, never with the rest of a half-done write.
enum class StepResult {
    Done,       // the step ran through (possibly after retries)
    Skipped,    // it failed and the user chose to continue with the next step
    Abandoned,  // it failed and the user chose to leave the procedure
};
StepResult runStep(const std::function<void()>& step);

// The form of runStep for a step that writes to the database: each attempt
// runs inside one Transaction of the workspace and commits when the step ends
// normally. A failure rolls the attempt back before the handler asks, so
// "retry" starts the step again from the state before it and "continue" goes
// on with nothing of it written. Inside a caller's transaction the step is
// a level of it (a savepoint), rolled back alone.
StepResult runWritingStep(const std::function<void()>& step);

// Runs steps in order under runStep until one is abandoned. True when no step
// was abandoned.
bool runSteps(const std::vector<std::function<void()>>& steps);

}  // namespace kx::core
