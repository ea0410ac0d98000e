/*
 * Tests the rules behind the field events as plain functions, without a window: date keys, the
 * unlock question, hints, column behaviours and dialling. Codes, tags and texts go in, and a new
 * text, a yes or no or a hint comes out. The edition and the column behaviours are shared by the
 * process, so tests that change them restore them at the end.
 */
#include "register/fields/field_keys.h"

#include "core/context.h"
#include "core/locale_settings.h"
#include "platform/ui/prompt.h"
#include "register/fields/column_behaviours.h"
#include "register/fields/field_exit_events.h"
#include "register/fields/list_field_events.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace {

namespace ui = kx::platform::ui;
using namespace kx::reg;

class DateKeys : public ::testing::Test {
  protected:
    void SetUp() override { kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland)); }
    void TearDown() override { kx::core::setUserLocale(std::nullopt); }
    // A fixed day handed to the date keys, so the results do not depend on when the test runs.
    const QDate today_{2024, 6, 10};
};

TEST_F(DateKeys, WriteAndStepDatesInDateFields) {
    struct Case {
        int key, shift;
        const char* text;
        const char* result;
    };
    // F6 steps a week and F7 a month, forward without a modifier and back with 1, 2 or 4. An empty
    // field counts from today: 10.6. plus seven days is 17.6. F5 writes today whatever the field
    // held. Days past the month's end run on, so 31.1.2023 plus a month is 3.3.2023, February
    // having 28 days.
    const Case cases[] = {
        {keys::F7, 0, "31.1.2024", "2.3.2024"},   {keys::F7, 0, "31.1.2023", "3.3.2023"},
        {keys::F6, 0, "28.12.2023", "4.1.2024"},  {keys::F6, 1, "3.1.2024", "27.12.2023"},
        {keys::F7, 4, "15.1.2024", "15.12.2023"}, {keys::F7, 2, "15.3.2024", "15.2.2024"},
        {keys::F6, 0, "", "17.6.2024"},           {keys::F5, 3, "1.1.2020", "10.6.2024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateKeyText(c.key, c.shift, "P", c.text, today_), QString(c.result))
            << c.key << " " << c.text;
}

TEST_F(DateKeys, OtherFieldsAndTextsThatAreNoDateAreLeftAlone) {
    // Only the exact tag P takes date keys; longer codes that begin with P do not.
    EXPECT_FALSE(dateKeyText(keys::F5, 0, "PT", "", today_).has_value());
    EXPECT_FALSE(dateKeyText(keys::F5, 0, "P1", "", today_).has_value());
    EXPECT_FALSE(dateKeyText(keys::F6, 0, "P", "abc", today_).has_value());
    EXPECT_FALSE(dateKeyText(keys::F2, 0, "P", "1.1.2024", today_).has_value());
    // Month 13 is January 2025, and day 0 is the day before its first, so 31 December 2024. Month
    // 0 is likewise December of the year before.
    EXPECT_EQ(carriedDate(2024, 13, 0), QDate(2024, 12, 31));
    EXPECT_EQ(carriedDate(2024, 0, 1), QDate(2023, 12, 1));
}

// The question was asked in the Finnish modeless window only: the modal
// window and the English edition dropped the typed key without a word, a
// window that seemed to ignore typing. It is asked in every window, in the
// edition's words (this test pinned the silence before).
TEST(UnlockQuestion, AskedInEveryWindowInTheEditionsWords) {
    // There is no fixture here, so the test clears the edition itself, at the start and again
    // after the UK part.
    kx::core::resetContext();
    ui::ScriptedPrompts prompts;
    prompts.answer(ui::answer::Yes);
    EXPECT_TRUE(askUnlock());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().prompt.startsWith(
        "Tiedot on lukittu. Haluatko poistaa lukituksen muutosten tekemiseksi?\r\n\r\nLukitus"));
    EXPECT_EQ(prompts.last().style, ui::style::YesNo + ui::style::Information);
    prompts.answer(ui::answer::No);
    EXPECT_FALSE(askUnlock());
    kx::core::setEdition("UK");
    prompts.answer(ui::answer::Yes);
    EXPECT_TRUE(askUnlock());
    EXPECT_TRUE(prompts.last().prompt.startsWith("The data is locked."));
    EXPECT_EQ(prompts.shown().size(), 3u);
    kx::core::resetContext();

    EXPECT_TRUE(editingKeyAsksUnlock(keys::Backspace, "N2"));
    EXPECT_TRUE(editingKeyAsksUnlock(keys::Delete, "P"));
    // The memo tag counts in either case: small m here, capital M below.
    EXPECT_FALSE(editingKeyAsksUnlock(keys::Backspace, "m"));
    EXPECT_FALSE(editingKeyAsksUnlock(keys::Enter, "N2"));
    EXPECT_TRUE(typedCharacterAsksUnlock('a', "N2"));
    // Backspace also arrives as character 8. The key press has already asked, so asking here would
    // put the question twice.
    EXPECT_FALSE(typedCharacterAsksUnlock(8, "N2"));
    EXPECT_FALSE(typedCharacterAsksUnlock('a', "M"));
}

TEST(FieldHints, RelationPickAndTheRegisteredColumns) {
    kx::core::resetContext();
    EXPECT_EQ(focusHint(true), "Haku luettelosta = Control-Enter");
    EXPECT_EQ(focusHint(false), "");
    kx::core::setEdition("UK");
    EXPECT_EQ(focusHint(true), "Pick from the list (Control-Enter)");
    kx::core::resetContext();

    // Holds only while no entry for Tulolaji is left over from another test, which is why entries
    // are removed after use.
    EXPECT_EQ(pointerHint("Tulolaji"), "");
    ColumnBehaviour picker;
    picker.hint = QStringLiteral("Paina Control-Enter = Hae Tulorekisterin tulolaji");
    registerColumnBehaviour("Tulolaji", picker);
    // Column names are compared without regard to case.
    EXPECT_EQ(pointerHint("TULOLAJI"), "Paina Control-Enter = Hae Tulorekisterin tulolaji");
    EXPECT_EQ(labelHint("Tulolaji"), "Paina Control-Enter = Hae Tulorekisterin tulolaji");
    EXPECT_EQ(pointerHint("Nimi"), "");
    unregisterColumnBehaviours("Tulolaji");
    EXPECT_EQ(pointerHint("Tulolaji"), "");
}

TEST(ColumnBehaviours, AnEntryForOneDefinitionComparedWithoutCase) {
    ColumnBehaviour general;
    general.hint = QStringLiteral("every");
    ColumnBehaviour invoices;
    invoices.definition = QStringLiteral("INVOICES.FLD");
    invoices.hint = QStringLiteral("invoices");
    // Both entries share one column name. The one naming the definition wins there, and the
    // general one serves the other definitions.
    registerColumnBehaviour("currency_code", general);
    registerColumnBehaviour("currency_code", invoices);
    EXPECT_EQ(columnBehaviour("Currency_Code", "Invoices.fld")->hint, "invoices");
    EXPECT_EQ(columnBehaviour("currency_code", "Laskut.fld")->hint, "every");
    // Takes away both entries, so the next check shows that an entry for one definition does not
    // spill over to another.
    unregisterColumnBehaviours("currency_code");
    registerColumnBehaviour("currency_code", invoices);
    EXPECT_EQ(columnBehaviour("currency_code", "Laskut.fld"), nullptr);
    // Without a name this clears the whole registry, including the program's own entries, so they
    // must be registered again below.
    unregisterColumnBehaviours();
    EXPECT_EQ(columnBehaviour("currency_code", "INVOICES.FLD"), nullptr);
    // The program's own entries come back for the windows of later tests.
    registerRegisterColumnBehaviours();
    registerFieldExitBehaviours();
}

// The tel: address itself is shown with the F2 key in the field events' test.
TEST(Dialling, OnlyASelectedPhoneNumberOfADiallingColumnDials) {
    EXPECT_TRUE(isPhoneNumber("+358 40 123 4567"));
    // One character outside the phone number set refuses the whole text; nothing is cut out to
    // make it fit.
    EXPECT_FALSE(isPhoneNumber("+358 40 123 4567; rm"));
    // A plus sign and blanks are not enough without a digit.
    EXPECT_FALSE(isPhoneNumber("+ "));
    // The column list is split at commas, and the blank after a comma does not matter.
    EXPECT_TRUE(dialsFrom("Puhelin", "Puhelin, GSM", "040 1234"));
    EXPECT_FALSE(dialsFrom("Puhelin", "GSM", "040 1234"));
    // With nothing selected there is nothing to dial, even in a listed column.
    EXPECT_FALSE(dialsFrom("Puhelin", "Puhelin", ""));
}

TEST(Dialling, ANamedProgramGetsTheNumberAsItsOneArgument) {
    // A program that does not exist cannot start; no shell reads the text.
    EXPECT_FALSE(dialNumber("040 1234", "/nonexistent/dialler"));
}

}  // namespace
