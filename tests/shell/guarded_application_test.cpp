// An Error no routine caught inside an event handler used to unwind through
// the event loop and abort the program (a reader's overflow under the import
// window's open button, say). Every delivery now goes through one guard: the
// error handler shows the error and the program goes on.

#include "shell/guarded_application.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPushButton>

using kx::shell::deliverGuarded;

TEST(GuardedApplication, AnErrorFromAButtonsHandlerIsShownAndStopsThere) {
    kx::platform::ui::ScriptedPrompts prompts;
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, [] {
        throw kx::platform::Error(kx::platform::errc::Overflow, QStringLiteral("Ylivuoto"));
    });
    // The click as a delivery of the event loop: GuardedApplication::notify
    // runs every delivery this way.
    const bool handled = deliverGuarded([&] {
        button.click();
        return false;
    });
    EXPECT_TRUE(handled);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_TRUE(prompts.last().prompt.contains(QStringLiteral("Ylivuoto")))
        << prompts.last().prompt.toStdString();
    // A delivery that throws nothing passes its own answer on.
    EXPECT_FALSE(deliverGuarded([] { return false; }));
    EXPECT_TRUE(deliverGuarded([] { return true; }));
}
