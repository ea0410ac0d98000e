#include "platform/ui/prompt.h"

#include <gtest/gtest.h>

namespace ui = kx::platform::ui;

TEST(ScriptedPrompts, RecordsMessagesAndAnswersFromTheScript) {
    ui::ScriptedPrompts script;
    ui::setApplicationTitle("Laskutus");
    script.answer(ui::answer::Retry);
    EXPECT_EQ(ui::MsgBox("Levy täynnä", ui::style::AbortRetryIgnore + ui::style::Critical, "Virhetilanne"),
              ui::answer::Retry);
    // Unscripted: the style's default button, so a forgotten answer never blocks.
    EXPECT_EQ(ui::MsgBox("Jatketaanko?", ui::style::YesNo + ui::style::DefaultButton2), ui::answer::No);
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].title, "Virhetilanne");
    EXPECT_EQ(script.shown()[1].title, "Laskutus");  // no title: the application's
    EXPECT_EQ(script.shown()[1].prompt, "Jatketaanko?");
}

TEST(ScriptedPrompts, InputBoxCancelIsNullopt) {
    ui::ScriptedPrompts script;
    script.type(std::nullopt);
    EXPECT_FALSE(ui::InputBox("Salasana").has_value());
    EXPECT_EQ(ui::InputBox("Nimi", "", "oletus").value(), "oletus");
}
