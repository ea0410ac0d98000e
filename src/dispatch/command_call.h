#pragma once

// One run of the dispatcher: the working values of the call and the way
// its steps run. Every step goes through the central error handler: retry
// runs the step again, ignore goes on with the next step, anything else
// ends the command. The values belong to the call, so a window that asks
// for another command while this one waits for it leaves them intact.

#include "dispatch/command_table.h"
#include "dispatch/openers.h"
#include "shell/shell_hooks.h"

#include <QString>
#include <functional>

namespace kx::dispatch {

// Thrown to end a command from inside its steps; the dispatcher catches it.
// It is not an error: the step runner lets it through.
struct EndCommand {
    bool abandoned = false;  // the user gave up after an error
};

class CommandCall {
  public:
    explicit CommandCall(shell::CommandArguments arguments);

    shell::CommandArguments arguments;
    QString otsikko;
    QString toimintokomento;
    QString nayttonimi;
    Classification classification;

    const CommandRow& row() const { return *classification.row; }
    Command command() const { return classification.row->command; }
    CommandValues values() const;

    // The caption for the dispatcher's own messages: without "&", and in
    // the English edition translated.
    QString shownCaption() const;

    // Runs one step under the central error handler.
    void step(const std::function<void()>& body);
    // A test that guards a block: its answer, and True when it failed and
    // the user chose to go on (with the first step of the block it guards).
    bool test(const std::function<bool()>& condition);

    // A request for a target, with the command's values.
    OpenRequest request(const QString& target, ShowKind show) const;
    // Runs the target's opener as one step. A target that is not built yet
    // is named to the user and the command ends.
    OpenResult open(const OpenRequest& request);
    OpenResult open(const QString& target, ShowKind show);
    // Unloads a window again, as one step.
    void unload(const QString& target);

    // Closes the data windows before a command that works on the whole
    // database; the command ends without a word when they stay open.
    void closeDataWindows();

    [[noreturn]] void end();
};

// The message for a command whose window or routine is not built yet.
void showNotBuilt(const QString& caption, const QString& target);
// The dispatcher's answer to a command it does not know.
void showUndefinedCommand();

// The mouse pointer: the hourglass, and back to the default shape.
void showWaitPointer();
void restoreDefaultPointer();

}  // namespace kx::dispatch
