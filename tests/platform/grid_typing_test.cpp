#include "platform/grid/spread_grid.h"

#include "common/grid_typing.h"
#include "common/test_support.h"
#include "grid_driver.h"

#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <optional>

using kx::platform::Money;
using kx::platform::grid::CharSet;
using kx::test::FinnishGrid;
using kx::test::key;
using kx::test::type;

namespace {

// Column 1 text of at most 8 letters and digits, 2 amounts grouped in
// thousands, 3 whole numbers 0..999, 4 dates, 5 a check box, 6 a fixed list,
// 7 a list that takes other texts too, 8 free text, 9 text of at most 4 digits.
struct TypingGrid : FinnishGrid {
    TypingGrid() : FinnishGrid(9, 5) {
        grid.setTextCell(1, -1, 8, CharSet::LettersAndDigits);
        grid.setNumberCell(2, -1, 2, Money::fromUnits(-99999999), Money::fromUnits(99999999), true);
        grid.setNumberCell(3, -1, 0, Money(), Money::fromUnits(999));
        grid.setDigitsCell(4, -1);
        grid.setCheckCell(5, -1);
        grid.setComboCell(6, -1, QStringLiteral("Käteinen\tLasku\tKortti"), false);
        grid.setComboCell(7, -1, QStringLiteral("kpl\th"), true);
        grid.setTextCell(9, -1, 4, CharSet::Digits);
    }
};

}  // namespace

TEST(GridTyping, TypingReplacesAndEnterKeepsTheTextAndValue) {
    struct Case {
        int col;
        const char* typed;
        const char* text;
        const char* value;
    };
    const Case cases[] = {
        {1, "AB-12 x9", "AB12x9", "AB12x9"},  // letters and digits only
        {1, "ÄÖ123456789", "ÄÖ123456", "ÄÖ123456"},
        {2, "1234,5", "1\u00A0234,50", "1234.50"},
        {2, "0,05", "0,05", "0.05"},
        {2, "100000000", "", ""},  // above the bound: no change
        // More digits than an amount holds threw "Ylivuoto" out of the
        // typing: no change either.
        {2, "12345678901234567890", "", ""},
        {4, "24.12.2024", "24.12.2024", "24.12.2024"},
        {4, "1.2.x24", "1.2.24", "1.2.24"},
        {7, "m2", "m2", "m2"},
        {8, "Vuokra 3/2024", "Vuokra 3/2024", "Vuokra 3/2024"},
        {9, "1a2-3.4567", "1234", "1234"},  // digits only, and no separators
    };
    for (const Case& c : cases) {
        TypingGrid g;
        g.grid.setActiveCell(c.col, 2);
        type(g.grid, QString::fromUtf8(c.typed));
        ASSERT_TRUE(g.grid.isEditing()) << c.typed;
        key(g.grid, Qt::Key_Return);
        EXPECT_FALSE(g.grid.isEditing()) << c.typed;
        EXPECT_EQ(g.grid.text(c.col, 2), QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(g.grid.value(c.col, 2), QString::fromUtf8(c.value)) << c.typed;
        EXPECT_EQ(g.grid.activeRow(), 3) << "Enter moves down";
    }
}

TEST(GridTyping, TypedNumbersKeepTheExactAmount) {
    TypingGrid g;
    g.grid.setActiveCell(2, 1);
    type(g.grid, QStringLiteral("0,1"));
    key(g.grid, Qt::Key_Tab);
    ASSERT_TRUE(g.grid.number(2, 1));
    EXPECT_EQ(*g.grid.number(2, 1), Money::fromRaw(1000));
    EXPECT_EQ(g.grid.activeColumn(), 3) << "Tab moves right";
}

TEST(GridTyping, EscRestoresAndF2EditsInPlace) {
    struct Case {
        const char* what;
        int col;
        const char* before;
        std::function<void(kx::platform::grid::SpreadGrid&)> keys;
        const char* after;
    };
    const Case cases[] = {
        {"Esc after typing", 8, "vanha",
         [](auto& g) {
             type(g, QStringLiteral("uusi"));
             key(g, Qt::Key_Escape);
         },
         "vanha"},
        {"F2 keeps the text", 8, "vanha",
         [](auto& g) {
             key(g, Qt::Key_F2);
             type(g, QStringLiteral("t"));
             key(g, Qt::Key_Return);
         },
         "vanhat"},
        {"F2 then Esc", 2, "12,50",
         [](auto& g) {
             key(g, Qt::Key_F2);
             type(g, QStringLiteral("9"));
             key(g, Qt::Key_Escape);
         },
         "12,50"},
        {"F2 on an amount", 2, "12,50",
         [](auto& g) {
             key(g, Qt::Key_F2);
             key(g, Qt::Key_Backspace);
             type(g, QStringLiteral("7"));
             key(g, Qt::Key_Return);
         },
         "12,57"},
    };
    for (const Case& c : cases) {
        TypingGrid g;
        g.grid.setText(c.col, 1, QString::fromUtf8(c.before));
        g.grid.setActiveCell(c.col, 1);
        c.keys(g.grid);
        EXPECT_FALSE(g.grid.isEditing()) << c.what;
        EXPECT_EQ(g.grid.text(c.col, 1), QString::fromUtf8(c.after)) << c.what;
    }
}

TEST(GridTyping, ChecksTickWithSpaceAndTheMouseAndReadOneOrZero) {
    TypingGrid g;
    g.grid.setActiveCell(5, 1);
    EXPECT_EQ(g.grid.value(5, 1), QStringLiteral("0"));
    key(g.grid, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(g.grid.value(5, 1), QStringLiteral("1"));
    key(g.grid, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(g.grid.value(5, 1), QStringLiteral("0"));

    const QPoint at = g.grid.visualRect(g.grid.model()->index(2, 4)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, g.grid.viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g.grid.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, g.grid.viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(g.grid.viewport(), &release);
    EXPECT_EQ(g.grid.value(5, 3), QStringLiteral("1"));
    EXPECT_EQ(g.grid.number(5, 3), Money::fromUnits(1));

    // The program writes checks as texts too.
    struct Case {
        const char* written;
        const char* value;
    };
    for (const Case& c :
         {Case{"1", "1"}, Case{"True", "1"}, Case{"-1", "1"}, Case{"0", "0"}, Case{"", "0"}}) {
        g.grid.setText(5, 4, QString::fromUtf8(c.written));
        EXPECT_EQ(g.grid.value(5, 4), QString::fromUtf8(c.value)) << c.written;
    }
}

TEST(GridTyping, ComboItemsAreChosenAndOnlyATypingListTakesOtherTexts) {
    TypingGrid g;
    g.grid.setActiveCell(6, 1);
    g.grid.setEditMode(true);
    ASSERT_TRUE(g.grid.isEditing());
    auto* combo = g.grid.viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->count(), 3);
    combo->setCurrentIndex(1);
    key(g.grid, Qt::Key_Return);
    EXPECT_EQ(g.grid.text(6, 1), QStringLiteral("Lasku"));

    g.grid.setActiveCell(7, 1);
    type(g.grid, QStringLiteral("kg"));
    key(g.grid, Qt::Key_Return);
    EXPECT_EQ(g.grid.text(7, 1), QStringLiteral("kg"));
}

TEST(GridTyping, NumberCharactersFollowTheGridsSetting) {
    TypingGrid g;
    g.grid.setText(2, 1, QStringLiteral("1234567,5"));
    EXPECT_EQ(g.grid.text(2, 1), QStringLiteral("1\u00A0234\u00A0567,50"));
    g.grid.setNumberCharacters(u'.', u',');
    EXPECT_EQ(g.grid.text(2, 1), QStringLiteral("1,234,567.50"));
    EXPECT_EQ(g.grid.value(2, 1), QStringLiteral("1234567.50"));
    // A text that is no number, or one out of bounds, leaves the cell as it was.
    EXPECT_FALSE(g.grid.setText(2, 1, QStringLiteral("abc")));
    EXPECT_FALSE(g.grid.setText(3, 1, QStringLiteral("1000")));
    EXPECT_EQ(g.grid.value(2, 1), QStringLiteral("1234567.50"));
    EXPECT_EQ(g.grid.text(3, 1), QString());
    // Text cells keep their maximum length when written by the program.
    g.grid.setText(1, 1, QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(g.grid.text(1, 1), QStringLiteral("ABCDEFGH"));
}

// A number cell that refuses a key says what it takes in its hint, shown
// beside it: "82O,00" typed for 820,00 used to stand as 82,00 without a
// word.
TEST(GridTyping, ARefusedKeyInANumberCellIsToldWithWhatTheCellTakes) {
    struct Case {
        int col;
        const char* typed;
        const char* hint;  // empty: no key is refused
    };
    const Case cases[] = {
        {2, "820,00", ""},
        {2, "82O,00",
         "Vain numero: numerot, desimaalierotin , ja enintään 2 desimaalia, miinusmerkki."},
        {3, "15l2", "Vain numero: numerot."},
        {3, "-5", "Vain numero: numerot."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypingGrid g;
        g.grid.setActiveCell(c.col, 2);
        type(g.grid, QString::fromUtf8(c.typed));
        ASSERT_TRUE(g.grid.isEditing());
        auto* editor = qobject_cast<QLineEdit*>(kx::test::keyTarget(g.grid));
        ASSERT_TRUE(editor);
        const QString hint = QString::fromUtf8(c.hint);
        EXPECT_EQ(editor->toolTip(), hint);
        // Shown at once beside the cell in the boxed hint (ARefusedKeyStays...),
        // and in no tooltip over it: the tooltip covered half of the hint.
        EXPECT_FALSE(QToolTip::isVisible());
    }
    // The English edition names the same in English.
    kx::platform::setTextLanguage(kx::platform::TextLanguage::English);
    TypingGrid g;
    g.grid.setActiveCell(2, 2);
    type(g.grid, QStringLiteral("12a"));
    auto* editor = qobject_cast<QLineEdit*>(kx::test::keyTarget(g.grid));
    kx::platform::setTextLanguage(kx::platform::TextLanguage::Finnish);
    ASSERT_TRUE(editor);
    EXPECT_EQ(
        editor->toolTip(),
        "A number only: digits, the decimal separator , and at most 2 decimals, a minus sign.");
}

// The refusal was a tooltip that went away with the refused key's own
// release, so "12a5,00" typed on stood as 125,00 and was stored before
// anyone saw why. It now stays under the cell, naming the key and what the
// cell takes in the edition's language, while the typing goes on and a
// while after the cell is left; the text typed so far stays as it was.
// A digit typed after the cell's last decimal ("3,004") was refused with
// "digits" among what the cell takes, which read as a contradiction; it is
// told as a decimal too many, with the cell's count of decimals.
// A key typed into a text cell already full went nowhere without a word, as
// if the keyboard had failed; the cell says how many characters it holds.
TEST(GridTyping, ARefusedKeyStaysToldUnderTheCellWhileTheTypingGoesOn) {
    struct Case {
        bool english;
        int col;
        const char* typed;
        const char* text;  // the cell's text after the typing
        const char* told;
    };
    const Case cases[] = {
        {false, 2, "12a5,00", "125,00",
         "Solu ei hyväksy merkkiä \u201da\u201d. Vain numero: numerot, desimaalierotin , ja "
         "enintään 2 "
         "desimaalia, miinusmerkki."},
        {true, 2, "25x0,00", "250,00",
         "The cell does not take \u201cx\u201d. A number only: digits, the decimal separator , and "
         "at most 2 decimals, a minus sign."},
        {false, 2, "3,004", "3,00",
         "Solu ei hyväksy merkkiä \u201d4\u201d. Soluun mahtuu enintään 2 desimaalia."},
        {true, 2, "3,004", "3,00",
         "The cell does not take \u201c4\u201d. The cell takes at most 2 decimals."},
        {false, 1, "ABCD12345", "ABCD1234", "Soluun mahtuu enintään 8 merkkiä."},
        {true, 1, "ABCD12345", "ABCD1234", "The cell takes at most 8 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        kx::platform::setTextLanguage(c.english ? kx::platform::TextLanguage::English
                                                : kx::platform::TextLanguage::Finnish);
        TypingGrid g;
        g.grid.resize(600, 300);
        g.grid.show();
        g.grid.setActiveCell(c.col, 2);
        type(g.grid, QString::fromUtf8(c.typed));
        kx::platform::setTextLanguage(kx::platform::TextLanguage::Finnish);
        ASSERT_TRUE(g.grid.isEditing());
        auto* editor = qobject_cast<QLineEdit*>(kx::test::keyTarget(g.grid));
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->text(), QString::fromUtf8(c.text));
        auto* told = g.grid.findChild<QLabel*>(QStringLiteral("kxRefusedKeyHint"));
        ASSERT_TRUE(told);
        EXPECT_TRUE(told->isVisible());
        EXPECT_EQ(told->text(), QString::fromUtf8(c.told));
        // Right under the cell being typed into.
        EXPECT_EQ(told->parentWidget(), editor->parentWidget());
        EXPECT_EQ(told->y(), editor->geometry().bottom() + 1);
        // Still in sight once the cell is left. A text cell stores what it
        // holds; a number cell stores nothing of a number typed with a
        // refused key (AKeyANumberCellRefused...) and keeps its edit.
        kx::platform::ui::ScriptedPrompts prompts;
        key(g.grid, Qt::Key_Tab);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool number = c.col == 2;
        EXPECT_EQ(g.grid.isEditing(), number);
        EXPECT_EQ(g.grid.value(c.col, 2),
                  number ? QString() : QString::fromUtf8(c.text).replace(u',', u'.'));
        // The hint goes with the edit; a number cell's refused edit stays.
        EXPECT_EQ(told->isVisible(), number);
        EXPECT_EQ(prompts.shown().size(), number ? 1u : 0u);
    }
}

// A number refused on leaving the cell kept its edit with the caret where the
// message found it: the amount typed next went in among the old digits
// ("1250,00" after "54O,00" made 51250004,00), and the refused key's hint
// stayed on screen after the edit had ended. The kept text is chosen whole,
// so the next number replaces it, and the hint goes when the edit ends.
TEST(GridTyping, ANumberTypedAfterARefusalReplacesTheKeptTextAndTheHintGoesWithTheEdit) {
    struct Case {
        Qt::Key leave;        // the key the refusal is told at
        const char* retyped;  // "" : the edit given up with Esc
        const char* value;    // the cell's value at the end
    };
    const Case cases[] = {
        {Qt::Key_Tab, "1250,00", "1250.00"},
        {Qt::Key_Return, "12,5", "12.50"},
        {Qt::Key_Tab, "", "10.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retyped);
        kx::platform::ui::ScriptedPrompts prompts;
        TypingGrid g;
        g.grid.resize(600, 300);
        g.grid.show();
        g.grid.setText(2, 0, QStringLiteral("Summa"));
        g.grid.setText(2, 2, QStringLiteral("10,00"));
        g.grid.setActiveCell(2, 2);
        type(g.grid, QStringLiteral("54O,00"));
        key(g.grid, c.leave);
        ASSERT_TRUE(g.grid.isEditing());
        ASSERT_EQ(prompts.shown().size(), 1u);
        auto* told = g.grid.findChild<QLabel*>(QStringLiteral("kxRefusedKeyHint"));
        ASSERT_TRUE(told);
        EXPECT_TRUE(told->isVisible());
        if (*c.retyped) {
            type(g.grid, QString::fromUtf8(c.retyped));
            key(g.grid, Qt::Key_Tab);
        } else {
            key(g.grid, Qt::Key_Escape);
        }
        EXPECT_FALSE(g.grid.isEditing());
        EXPECT_EQ(g.grid.value(2, 2), QString::fromUtf8(c.value));
        EXPECT_EQ(prompts.shown().size(), 1u);
        EXPECT_FALSE(told->isVisible()) << "the hint outlived the edit";
    }
}

// A comma typed for decimals where the comma groups thousands ("1,5" or
// "5,00" in an English grid) was dropped as grouping, and the amount stood
// 10 or 100 times too large (15, 500) without a word, though the forms'
// number fields refuse the same text. The cell refuses it as they do, with
// their message, keeps what it had and keeps the cursor for the number to be
// typed again; a number grouped in thousands, or with the point the grids
// also read as decimal point, is taken.
TEST(GridTyping, ANumberGroupedWhereNoThousandsStandIsRefusedAsTheFormsRefuseIt) {
    struct Case {
        bool english;
        QChar decimal, thousand;
        const char* typed;
        const char* value;    // the cell's value after Tab
        const char* message;  // "" for none
    };
    const Case cases[] = {
        {true, u'.', u',', "1,5", "",
         "Error (Amount): '1,5' is not a number; decimals follow a point, as in 11.5, and a comma "
         "only separates thousands, as in 1,250.00."},
        {true, u'.', u',', "5,00", "",
         "Error (Amount): '5,00' is not a number; decimals follow a point, as in 11.5, and a "
         "comma only separates thousands, as in 1,250.00."},
        {true, u'.', u',', "12,50.5", "", "Error (Amount): '12,50.5' is not a number"},
        {true, u'.', u',', "1,250.00", "1250.00", ""},
        {true, u'.', u',', "-1,250,000", "-1250000.00", ""},
        {true, u'.', u',', "1.5", "1.50", ""},
        // The Finnish grids group with a blank, which is never misplaced, and
        // read a point as decimal point as the forms' fields do.
        {false, u',', QChar(0x00A0), "1.5", "1.50", ""},
        {false, u',', QChar(0x00A0), "5.00", "5.00", ""},
        {false, u',', QChar(0x00A0), "1,5", "1.50", ""},
        // Where the point groups thousands, "1.5" is the mistake.
        {false, u',', u'.', "1.5", "",
         "Numerotieto 'Amount' on virheellinen: 1.5 (desimaalierotin on ,)"},
        {false, u',', u'.', "1.250,5", "1250.50", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        kx::platform::setTextLanguage(c.english ? kx::platform::TextLanguage::English
                                                : kx::platform::TextLanguage::Finnish);
        kx::platform::ui::ScriptedPrompts prompts;
        TypingGrid g;
        g.grid.setNumberCharacters(c.decimal, c.thousand);
        g.grid.setText(2, 0, QStringLiteral("Amount"));
        g.grid.setActiveCell(2, 2);
        type(g.grid, QString::fromUtf8(c.typed));
        key(g.grid, Qt::Key_Tab);
        kx::platform::setTextLanguage(kx::platform::TextLanguage::Finnish);
        EXPECT_FALSE(g.grid.isEditing());
        EXPECT_EQ(g.grid.value(2, 2), QString::fromUtf8(c.value));
        const QString message = QString::fromUtf8(c.message);
        if (message.isEmpty()) {
            EXPECT_TRUE(prompts.shown().empty()) << prompts.shown().size();
            EXPECT_EQ(g.grid.activeColumn(), 3) << "Tab moves on";
        } else {
            ASSERT_EQ(prompts.shown().size(), 1u);
            EXPECT_TRUE(prompts.last().prompt.startsWith(message))
                << prompts.last().prompt.toStdString();
            EXPECT_EQ(g.grid.activeColumn(), 2) << "the cursor stays for the number";
            EXPECT_EQ(g.grid.activeRow(), 2);
        }
    }
}

// An amount rubbed out (F2, Ctrl+A, Backspace) and the focus then taken
// elsewhere, as a click on the window's close button takes it, left the
// amount the user had just emptied: the focus commits only a number the
// cell takes, and the empty text is none. The cell shows what the editor
// showed; a half-typed number ("-") still changes nothing.
TEST(GridTyping, AnEditEndedByTheFocusLeavingKeepsWhatTheEditorShowed) {
    struct Case {
        const char* what;
        QString typed;  // after the old text is selected and rubbed out
        const char* after;
        bool told;  // the end of the edit tells of a change
    };
    const Case cases[] = {
        {"emptied", QString(), "", true},
        {"a new amount", QStringLiteral("7"), "7,00", true},
        {"only a sign", QStringLiteral("-"), "12,50", false},
    };
    for (const Case& c : cases) {
        TypingGrid g;
        QLineEdit elsewhere(&g.grid);
        elsewhere.move(0, 250);
        elsewhere.show();
        g.grid.setText(2, 1, QStringLiteral("12,50"));
        g.grid.setActiveCell(2, 1);
        std::optional<bool> changed;
        g.grid.events().editMode = [&](const kx::platform::grid::EditModeEvent& e) {
            if (!e.entering) changed = e.changeMade;
        };
        g.grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&g.grid)) << c.what;
        g.grid.setFocus();
        key(g.grid, Qt::Key_F2);
        ASSERT_TRUE(g.grid.isEditing()) << c.what;
        key(g.grid, Qt::Key_A, Qt::ControlModifier);
        key(g.grid, Qt::Key_Backspace);
        type(g.grid, c.typed);
        elsewhere.setFocus();
        QApplication::processEvents();
        EXPECT_FALSE(g.grid.isEditing()) << c.what;
        EXPECT_EQ(g.grid.text(2, 1), QString::fromUtf8(c.after)) << c.what;
        EXPECT_EQ(changed, std::optional<bool>(c.told)) << c.what;
    }
}

// A key the number cell refused left another number stored: "54O,00" (the
// letter O for a zero) stood as 54,00, "15l2" as 152, "-5" in a cell without
// a minus as 5, a third decimal was cut away. The cell stores only a number
// typed whole: leaving it after a refused key says so as the forms' number
// fields do and keeps the edit, its text read as nothing, until the text is
// mended (rubbed out and typed again, or changed once told) or given up
// with Esc; a window ending the edit as it closes stores nothing either.
TEST(GridTyping, AKeyANumberCellRefusedStoresNothingUntilTheTextIsMendedOrGivenUp) {
    enum class Out { Tab, Enter, Click, WindowEnds, Esc, TabThenMend, RubOutAndRetype };
    struct Case {
        int col;
        const char* before;  // the cell's stored text
        const char* typed;
        Out out;
        const char* after;  // the cell's value at the end
        int told;           // "Numerotieto 'Summa' on virheellinen." messages
        bool editing;       // the edit still open at the end
    };
    const Case cases[] = {
        {2, "", "54O,00", Out::Tab, "", 1, true},
        {2, "", "82O,00", Out::Enter, "", 1, true},
        {2, "", "82O,00", Out::Click, "", 1, true},
        {2, "10,00", "82O,00", Out::WindowEnds, "10.00", 1, false},
        {2, "10,00", "54O,00", Out::Esc, "10.00", 0, false},
        {2, "", "54O,00", Out::TabThenMend, "540.00", 1, false},
        {2, "", "54O,00", Out::RubOutAndRetype, "540.00", 0, false},
        {2, "", "3,004", Out::Tab, "", 1, true},
        {3, "", "15l2", Out::Tab, "", 1, true},
        {3, "7", "-5", Out::Enter, "7", 1, true},
        {3, "", "15l", Out::TabThenMend, "151", 1, false},
        // No key refused: stored as typed.
        {2, "", "540,00", Out::Tab, "540.00", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(static_cast<int>(c.out)));
        kx::platform::ui::ScriptedPrompts prompts;
        TypingGrid g;
        g.grid.setText(c.col, 0, QStringLiteral("Summa"));
        g.grid.setText(c.col, 2, QString::fromUtf8(c.before));
        g.grid.setActiveCell(c.col, 2);
        type(g.grid, QString::fromUtf8(c.typed));
        switch (c.out) {
            case Out::Tab:
                key(g.grid, Qt::Key_Tab);
                key(g.grid, Qt::Key_Tab);  // a second try tells again
                break;
            case Out::Enter:
                key(g.grid, Qt::Key_Return);
                break;
            case Out::Click:
                kx::test::clickCell(g.grid, 8, 4);
                break;
            case Out::WindowEnds:
                // As a window ends the edit before it closes: told once.
                g.grid.setEditMode(false);
                g.grid.setEditMode(false);
                if (g.grid.isEditing()) key(g.grid, Qt::Key_Escape);
                break;
            case Out::Esc:
                key(g.grid, Qt::Key_Escape);
                break;
            case Out::TabThenMend:
                key(g.grid, Qt::Key_Tab);
                // The user reads the message and types, after the first two
                // digits, the digit the letter stood for.
                key(g.grid, Qt::Key_Home);
                key(g.grid, Qt::Key_Right);
                key(g.grid, Qt::Key_Right);
                type(g.grid, c.col == 2 ? QStringLiteral("0") : QStringLiteral("1"));
                key(g.grid, Qt::Key_Tab);
                break;
            case Out::RubOutAndRetype:
                key(g.grid, Qt::Key_A, Qt::ControlModifier);
                key(g.grid, Qt::Key_Backspace);
                type(g.grid, QStringLiteral("540,00"));
                key(g.grid, Qt::Key_Tab);
                break;
        }
        int told = 0;
        for (const auto& shown : prompts.shown()) {
            EXPECT_EQ(shown.prompt, QStringLiteral("Numerotieto 'Summa' on virheellinen."));
            ++told;
        }
        const int expected = c.out == Out::Tab && c.told ? 2 : c.told;
        EXPECT_EQ(told, expected);
        EXPECT_EQ(g.grid.isEditing(), c.editing);
        EXPECT_EQ(g.grid.value(c.col, 2), QString::fromUtf8(c.after));
        if (c.editing) {
            EXPECT_EQ(g.grid.activeColumn(), c.col) << "the cursor stays for the number";
            EXPECT_EQ(g.grid.activeRow(), 2);
            // Given up, the cell holds what it held.
            key(g.grid, Qt::Key_Escape);
            EXPECT_FALSE(g.grid.isEditing());
            EXPECT_EQ(g.grid.value(c.col, 2), QString::fromUtf8(c.before).replace(u',', u'.'));
        }
    }
}

namespace {

// A message box as the real one is: modal, it takes the focus from the
// editor while it is up.
class FocusTakingPrompts : public kx::platform::ui::ScriptedPrompts {
  public:
    int messageBox(const QString& prompt, int messageStyle, const QString& title) override {
        away.show();
        away.activateWindow();
        away.setFocus();
        QApplication::processEvents();
        return ScriptedPrompts::messageBox(prompt, messageStyle, title);
    }
    QLineEdit away;
};

}  // namespace

// A letter in an English number cell ("54O,00") was told twice, one message
// over the other, as "Error (Price)" with no word of why: the message's
// taking of the focus ended the edit again and told it again, and the bare
// message was not the forms' explained one the comma case gets. It is told
// once, with the number as typed and the explanation. The refused key's hint
// also stayed over the cells typed next; a new edit takes it away.
TEST(GridTyping, ARefusedKeyIsToldOnceWithTheFormsMessage) {
    struct Case {
        bool english;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {true, "54O,00",
         "Error (Price): '54O,00' is not a number; decimals follow a point, as in 11.5, and a "
         "comma only separates thousands, as in 1,250.00."},
        {true, "12x.5",
         "Error (Price): '12x.5' is not a number; decimals follow a point, as in 11.5, and a "
         "comma only separates thousands, as in 1,250.00."},
        {false, "82O,00", "Numerotieto 'Price' on virheellinen."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        kx::platform::setTextLanguage(c.english ? kx::platform::TextLanguage::English
                                                : kx::platform::TextLanguage::Finnish);
        FocusTakingPrompts prompts;
        TypingGrid g;
        if (c.english) g.grid.setNumberCharacters(u'.', u',');
        g.grid.setText(2, 0, QStringLiteral("Price"));
        g.grid.activateWindow();
        g.grid.setFocus();
        g.grid.setActiveCell(2, 2);
        type(g.grid, QString::fromUtf8(c.typed));
        key(g.grid, Qt::Key_Return);
        QStringList shown;
        for (const auto& m : prompts.shown()) shown << m.prompt;
        EXPECT_EQ(shown.join(u'\n').toStdString(), c.message);
        EXPECT_EQ(g.grid.value(2, 2), QString());
        auto* hint = g.grid.findChild<QLabel*>(QStringLiteral("kxRefusedKeyHint"));
        ASSERT_TRUE(hint);
        EXPECT_TRUE(hint->isVisible());
        // Given up, and a number typed in a later row: the hint goes.
        g.grid.activateWindow();
        g.grid.setFocus();
        if (g.grid.isEditing()) key(g.grid, Qt::Key_Escape);
        g.grid.setActiveCell(2, 4);
        type(g.grid, QStringLiteral("7"));
        EXPECT_TRUE(g.grid.isEditing());
        EXPECT_FALSE(hint->isVisible());
        key(g.grid, Qt::Key_Escape);
        kx::platform::setTextLanguage(kx::platform::TextLanguage::Finnish);
    }
}
