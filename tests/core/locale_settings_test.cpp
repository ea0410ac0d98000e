#include "core/locale_settings.h"
#include "platform/grid/grid.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QWidget>

namespace core = kx::core;

namespace {

class UserLocale : public ::testing::Test {
  protected:
    // Clearing the override brings the system locale back; otherwise the next test would start
    // with the locale of this one.
    void TearDown() override { core::setUserLocale(std::nullopt); }
};

// A grid as the windows hold them: a widget that takes number characters.
class NumberGrid : public QWidget, public kx::platform::grid::NumberCharacters {
  public:
    using QWidget::QWidget;
    void setNumberCharacters(QChar decimalChar, QChar thousandChar) override {
        decimal = decimalChar;
        thousand = thousandChar;
        ++calls;
    }
    QChar decimal, thousand;
    // Counts the calls, so that a grid visited twice is noticed even though its characters would
    // be right.
    int calls = 0;
};

}  // namespace

TEST_F(UserLocale, SeparatorsAndShortDateFormatComeFromTheUsersLocale) {
    struct Case {
        QLocale locale;
        const char* decimal;
        QString thousand;
        const char* dateSeparator;
    };
    const Case cases[] = {
        {QLocale(QLocale::Finnish, QLocale::Finland), ",", QString(QChar(0x00A0)), "."},
        {QLocale(QLocale::English, QLocale::UnitedStates), ".", ",", "/"},
        {QLocale(QLocale::German, QLocale::Germany), ",", ".", "."},
    };
    for (const Case& c : cases) {
        core::setUserLocale(c.locale);
        EXPECT_EQ(core::GetDecimalSeparator(), c.decimal) << c.locale.name().toStdString();
        EXPECT_EQ(core::GetThousandSeparator(), c.thousand) << c.locale.name().toStdString();
        EXPECT_EQ(core::GetDateSeparator(), c.dateSeparator) << c.locale.name().toStdString();
        // Date patterns come from Qt's own locale data, so the expected text is taken from
        // QLocale; only the Finnish one is spelled out below.
        EXPECT_EQ(core::GetShortDateFormat(), c.locale.dateFormat(QLocale::ShortFormat));
        EXPECT_TRUE(core::GetShortDateFormat().contains(c.dateSeparator));
    }
    core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    EXPECT_EQ(core::GetShortDateFormat(), "d.M.yyyy");
}

TEST_F(UserLocale, AskedAnewAtEveryCall) {
    core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    EXPECT_EQ(core::GetDecimalSeparator(), ",");
    // A separator kept from the first call would still be a comma here.
    core::setUserLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(core::GetDecimalSeparator(), ".");
    core::setUserLocale(std::nullopt);
    EXPECT_EQ(core::GetDecimalSeparator(), QLocale::system().decimalPoint());
}

TEST_F(UserLocale, UnknownItemsAndLocalesGiveTheEmptyText) {
    EXPECT_EQ(core::GetLocaleString(core::LOCALE_USER_DEFAULT, 0x1234), "");
    // The item is valid but the locale is not LOCALE_USER_DEFAULT, which alone makes the answer
    // empty. The next line asks for the same item with the default locale and gets a text.
    EXPECT_EQ(core::GetLocaleString(0x040B, core::LOCALE_SDECIMAL), "");
    EXPECT_FALSE(core::GetLocaleString(core::LOCALE_USER_DEFAULT, core::LOCALE_SDECIMAL).isEmpty());
}

TEST_F(UserLocale, EveryGridOfTheWindowGetsTheNumberCharacters) {
    core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    QWidget window;
    auto* first = new NumberGrid(&window);
    auto* panel = new QWidget(&window);
    // This grid sits inside a panel, so looking at the window's direct children alone would miss
    // it.
    auto* nested = new NumberGrid(panel);
    new QLabel("Summa", &window);
    core::SetSpreadDecimalChars(&window);
    for (NumberGrid* grid : {first, nested}) {
        EXPECT_EQ(grid->calls, 1);
        EXPECT_EQ(grid->decimal, QChar(u','));
        EXPECT_EQ(grid->thousand, QChar(0x00A0));  // digits grouped by the non-breaking space
    }
    core::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // A second call must replace the characters the grids already hold.
    core::SetSpreadDecimalChars(&window);
    EXPECT_EQ(first->decimal, QChar(u'.'));
    EXPECT_EQ(nested->thousand, QChar(u','));
}

TEST_F(UserLocale, AWindowWithoutGridsIsLeftAlone) {
    QWidget window;
    auto* label = new QLabel("1 234,50", &window);
    core::SetSpreadDecimalChars(&window);
    // A null window is accepted and does nothing.
    core::SetSpreadDecimalChars(nullptr);
    EXPECT_EQ(label->text(), "1 234,50");
}
