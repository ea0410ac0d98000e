#include "core/date_entry.h"
#include "common/test_support.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace {

using namespace kx::core;

const DateEntryContext kFinnish{".", "d.M.yyyy", QDate(2024, 6, 10)};
const DateEntryContext kYearFirst{"-", "yyyy-MM-dd", QDate(2024, 6, 10)};

struct Completion {
    const char* entry;
    const char* result;
};

void expectCompletions(const DateEntryContext& context, std::initializer_list<Completion> cases) {
    for (const Completion& c : cases) {
        QDate reference;  // each case starts with no earlier entry
        QString text = QString::fromUtf8(c.entry);
        EXPECT_EQ(completeDateEntry(text, context, reference), QString::fromUtf8(c.result))
            << c.entry;
    }
}

TEST(DateEntry, DayFirstCompletions) {
    expectCompletions(kFinnish, {
                                    {"15", "15.6.2024"},
                                    {"0", ""},
                                    {"32", ""},
                                    {"1503", "15.3.2024"},
                                    {"15.3.", "15.3.2024"},
                                    {"15.3", "15.3.2024"},
                                    {"150399", "15.3.2099"},  // the reference century, no window
                                    {"15031999", "15.3.1999"},
                                    {"15.3.1999", "15.3.1999"},
                                    {"1.5.24", "1.5.2024"},
                                    {"1.5.2024", "1.5.2024"},
                                    {"1.5.124", ""},
                                    {"15..3", ""},
                                    {"15-3", ""},
                                    {"15 3", ""},
                                    {"1.5.2024.1", ""},
                                    {"12345678901", ""},
                                    {"", ""},
                                });
}

// An impossible day or month used to roll over (31 in June gave 1 July,
// 15.13 gave 15 January of the next year, 31.2. gave 2 March), storing a
// date the user never typed. Such an entry is refused.
TEST(DateEntry, ImpossibleDatesAreRefused) {
    expectCompletions(kFinnish, {
                                    {"31", ""},  // June has 30 days
                                    {"31.2.2024", ""},
                                    {"30.2.", ""},
                                    {"15.13", ""},
                                    {"15.0", ""},
                                    {"0.5.2024", ""},
                                    {"1.40000.24", ""},
                                    {"29.2.2023", ""},
                                });
    expectCompletions(kFinnish, {{"29.2.2024", "29.2.2024"}, {"30", "30.6.2024"}});
}

TEST(DateEntry, CallersTextHoldsTheExpandedEntry) {
    QDate reference;
    QString text = "1503";
    completeDateEntry(text, kFinnish, reference);
    EXPECT_EQ(text, "15.03");
    text = "150324";
    completeDateEntry(text, kFinnish, reference);
    EXPECT_EQ(text, "15.03.2024");
    text = "15 3";  // fails before the expansion: unchanged
    completeDateEntry(text, kFinnish, reference);
    EXPECT_EQ(text, "15 3");
}

TEST(DateEntry, ReferenceDateFollowsNearbyEntries) {
    QDate reference;
    QString text = "15.3.1999";
    EXPECT_EQ(completeDateEntry(text, kFinnish, reference), "15.3.1999");
    EXPECT_EQ(reference, QDate(2024, 6, 10));  // 1999 is too far away
    text = "15.3.2025";
    completeDateEntry(text, kFinnish, reference);
    EXPECT_EQ(reference, QDate(2025, 3, 15));
    text = "20";
    EXPECT_EQ(completeDateEntry(text, kFinnish, reference), "20.3.2025");
}

TEST(DateEntry, YearFirstCompletions) {
    expectCompletions(kYearFirst, {
                                      {"20240315", "2024-03-15"},
                                      {"24-3-15", "2024-03-15"},
                                      {"2024-3-15", "2024-03-15"},
                                      {"3-15", "2024-03-15"},
                                      {"0315", ""},
                                      {"240315", ""},
                                  });
}

TEST(DateEntry, MonthFirstCompletions) {
    const DateEntryContext us{"/", "M/d/yyyy", QDate(2024, 6, 10)};
    expectCompletions(
        us, {{"3/15", "3/15/2024"}, {"0315", "3/15/2024"}, {"3/15/25", "3/15/2025"}, {"15/3", ""}});
}

TEST(DateEntry, OtherDateOrderReturnsTheEntry) {
    const DateEntryContext odd{".", "ggyy.MM.dd", QDate(2024, 6, 10)};
    expectCompletions(odd, {{"1503", "15.03"}});
}

// In locales whose short date holds blanks after its separators ("20. 12.
// 2026"), a completed date was refused when typed again: a blank was no
// allowed character, and the whole date was longer than ten characters.
TEST(DateEntry, DatesOfLocalesWithBlanksAfterTheSeparator) {
    const DateEntryContext slovak{".", "d. M. yyyy", QDate(2024, 6, 10)};
    expectCompletions(slovak, {
                                  {"20. 12. 2026", "20. 12. 2026"},
                                  {"20.12.2026", "20. 12. 2026"},
                                  {"20. 12.", "20. 12. 2024"},
                                  {"15", "15. 6. 2024"},
                                  {"1503", "15. 3. 2024"},
                                  {"31. 2. 2024", ""},
                                  {"20 12", ""},  // blanks are allowed beside a separator only
                              });
    const DateEntryContext croatian{".", "dd. MM. yyyy.", QDate(2024, 6, 10)};
    expectCompletions(croatian, {{"20. 12. 2026.", "20. 12. 2026."}, {"5. 1.", "05. 01. 2024."}});
    const DateEntryContext hungarian{".", "yyyy. MM. dd.", QDate(2024, 6, 10)};
    expectCompletions(hungarian, {{"2026. 12. 20.", "2026. 12. 20."}, {"12. 20", "2024. 12. 20."}});
    const DateEntryContext korean{".", "yy. M. d.", QDate(2024, 6, 10)};
    expectCompletions(korean, {{"26. 12. 20.", "26. 12. 20."}});

    QDate reference;
    QString text = QStringLiteral("20. 12. 2024");
    EXPECT_EQ(completeDateEntry(text, slovak, reference), "20. 12. 2024");
    EXPECT_EQ(text, "20.12.2024");  // the entry as completed
    EXPECT_EQ(reference, QDate(2024, 12, 20));
}

// Whatever a locale's short date holds (letters, two kinds of separator,
// direction marks), a date the program showed in it is taken back as the
// same date. Before, any format beyond digits and one separator refused its
// own dates.
TEST(DateEntry, EveryLocaleTakesBackTheDatesItShows) {
    const QDate today(2024, 6, 10);
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        const QString format = locale.dateFormat(QLocale::ShortFormat);
        setUserLocale(locale);
        const DateEntryContext context{GetDateSeparator(), format, today};
        if (context.separator.isEmpty()) continue;
        for (const QDate& date :
             {today, QDate(2025, 1, 31), QDate(2023, 12, 1), QDate(2024, 2, 29)}) {
            const QString shown = date.toString(format);
            QDate reference;
            QString text = shown;
            EXPECT_EQ(completeDateEntry(text, context, reference), shown)
                << locale.name().toStdString() << " " << format.toStdString();
        }
    }
    setUserLocale(std::nullopt);
}

class DateValue : public ::testing::Test {
  protected:
    void SetUp() override {
        setEdition(QStringLiteral("FI"));
        setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        resetDateEntryReference();
    }
    void TearDown() override {
        setUserLocale(std::nullopt);
        resetDateEntryReference();
        resetContext();
    }
    kx::platform::ui::ScriptedPrompts prompts;
};

TEST_F(DateValue, CompletesAndConverts) {
    int error = 0;
    QString text = "15.3.2024";
    EXPECT_EQ(PaivaysArvo(text, error), "15.3.2024");
    EXPECT_EQ(text, "15.3.2024");
    EXPECT_EQ(error, 0);
    text = "";
    EXPECT_EQ(PaivaysArvo(text, error), "");
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(DateValue, NoDateGivesTheMessage) {
    int error = 0;
    QString text = "31.2.2024";
    EXPECT_EQ(PaivaysArvo(text, error), "");
    EXPECT_EQ(text, "");
    EXPECT_EQ(error, 13);
    ASSERT_EQ(prompts.shown().size(), 1u);
    // The message names the date typed (it used to read "Päiväys  virheellinen.").
    EXPECT_EQ(prompts.last().prompt, "Päiväys 31.2.2024 virheellinen.");
    EXPECT_EQ(prompts.last().style, 48);
    EXPECT_EQ(prompts.last().title, "Päiväyksen tarkistus");
}

TEST_F(DateValue, EnglishEditionMessage) {
    setEdition(QStringLiteral("UK"));
    int error = 0;
    QString text = "x";
    EXPECT_EQ(PaivaysArvo(text, error), "");
    ASSERT_EQ(prompts.shown().size(), 1u);
    // The translated message box joins its parts with a blank after each.
    EXPECT_EQ(prompts.last().prompt.trimmed(),
              "Date error. Please enter a valid date in short date format.");
    EXPECT_EQ(prompts.last().title, "Date check");
}

TEST_F(DateValue, AShownDateOfALocaleWithBlanksIsAValue) {
    setUserLocale(QLocale(QLocale::Slovak, QLocale::Slovakia));
    const QString shown = QDate::currentDate().toString(GetShortDateFormat());
    ASSERT_TRUE(shown.contains(u' ')) << shown.toStdString();
    int error = 0;
    QString text = shown;
    EXPECT_EQ(PaivaysArvo(text, error), shown);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(DateValue, ProcessWideCompletionUsesTheUserLocale) {
    QString text = "15.3.2024";
    EXPECT_EQ(TaydennaPvm(text), "15.3.2024");
}

TEST_F(DateValue, CalendarHelpers) {
    EXPECT_EQ(KuunViimeinenPaiva("15.2.2024"), "29.02.2024");
    EXPECT_EQ(KuunViimeinenPaiva("15.2.2023"), "28.02.2023");
    EXPECT_EQ(KuunViimeinenPaiva("15.2.2100"), "28.02.2100");
    EXPECT_EQ(KuunViimeinenPaiva("15.2.2000"), "29.02.2000");
    EXPECT_EQ(KuunViimeinenPaiva("3.4.2024"), "30.04.2024");
    EXPECT_EQ(KuunViimeinenPaiva("2024-01-05"), "31.01.2024");
    EXPECT_EQ(KuunViimeinenPaiva(""), "");
    EXPECT_EQ(KuunViimeinenPaiva("no date"), "no date");
    EXPECT_EQ(KuukausiVuosi("15.3.2024"), "3/2024");
    EXPECT_EQ(KuukausiVuosi("x"), "");
    EXPECT_EQ(KuukaudenNimi(1), "Tammikuu");
    EXPECT_EQ(KuukaudenNimi(6), "Kesäkuu");
    EXPECT_EQ(KuukaudenNimi(12), "Joulukuu");
    EXPECT_EQ(KuukaudenNimi(0), "");
    EXPECT_EQ(KuukaudenNimi(13), "");
}

}  // namespace
