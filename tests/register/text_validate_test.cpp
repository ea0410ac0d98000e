#include "register/fields/text_validate.h"

#include "core/context.h"
#include "core/date_entry.h"
#include "core/locale_settings.h"
#include "platform/ui/prompt.h"
#include "runtime/controls.h"
#include "common/test_support.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QLineEdit>
#include <QLocale>

namespace {

namespace ui = kx::platform::ui;
using kx::reg::FieldValidation;
using kx::reg::validateFieldText;
using Outcome = FieldValidation::Outcome;

struct Case {
    const char* tag;
    const char* typed;
    const char* shown;
    Outcome outcome;
    const char* message;  // the start of the message shown, "" for none
};

// Under en_GB the decimal comma of the table is a point and the dates are
// written day/month/year.
QString inLocale(const char* text, bool english) {
    QString t = QString::fromUtf8(text);
    if (!english) return t;
    if (t.count(u'.') == 2 && !t.contains(u' ')) {
        const QStringList parts = t.split(u'.');
        return parts[0].rightJustified(2, u'0') + u'/' + parts[1].rightJustified(2, u'0') + u'/' +
               parts[2];
    }
    return t.replace(u',', u'.');
}

void runTable(bool english) {
    kx::core::setUserLocale(english ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                                    : QLocale(QLocale::Finnish, QLocale::Finland));
    kx::core::resetDateEntryReference();
    const QString year = QString::number(QDate::currentDate().year());
    const QString dayMonth = english ? QStringLiteral("15/03/") : QStringLiteral("15.3.");
    const Case cases[] = {
        {"N0", "12,6", "13", Outcome::Normalised, ""},
        {"N0", "-0,4", "0", Outcome::Normalised, ""},
        {"N0", "", "0", Outcome::Normalised, ""},
        {"N", "  ", "0", Outcome::Normalised, ""},
        // A text that is no number is refused, never written as 0.
        {"N0", "abc", "abc", Outcome::Refused, "Numerotieto 'M&äärä' on virheellinen."},
        {"N", "12x", "12x", Outcome::Refused, "Numerotieto"},
        {"N2", " 12,5 % ", "12,50", Outcome::Normalised, ""},
        // A point is a decimal point under either settings, as in the grids.
        {"N2", "5.00", "5,00", Outcome::Normalised, ""},
        {"N2", "2,675", "2,68", Outcome::Normalised, ""},
        {"n2", "-1,005", "-1,01", Outcome::Normalised, ""},
        {"N6", "1,1234567", "1,123500", Outcome::Normalised, ""},
        {"N1", "", "0,0", Outcome::Normalised, ""},
        // A letter among the digits used to be dropped with what followed
        // it: 82O,00 typed for 820,00 stood as 82,00.
        // A number has the one reading a grid's number cell has, rounded
        // once: read to four decimals first, 0,124951 stood as 0,13; the
        // field took "+12" and "10-" (as -10), which a cell refuses.
        {"N2", "0,125031", "0,13", Outcome::Normalised, ""},
        {"N2", "0,124951", "0,12", Outcome::Normalised, ""},
        {"N2", "2,005", "2,01", Outcome::Normalised, ""},
        {"N2", "+12", "+12", Outcome::Refused, "Numerotieto"},
        {"N2", "10-", "10-", Outcome::Refused, "Numerotieto"},
        {"N0", "1e3", "1e3", Outcome::Refused, "Numerotieto"},
        {"N2", "82O,00", "82O,00", Outcome::Refused, "Numerotieto 'M&äärä' on virheellinen."},
        {"N2", "45O", "45O", Outcome::Refused, "Numerotieto"},
        {"N1", "15l2,4", "15l2,4", Outcome::Refused, "Numerotieto"},
        {"L3", "12", "012", Outcome::Normalised, ""},
        {"L3", "", "000", Outcome::Normalised, ""},
        // Cutting the leading digits would store another code.
        {"L3", "12345", "12345", Outcome::Refused, "Numerotieto"},
        {"L5", "x1", "x1", Outcome::Refused, "Numerotieto"},
        // A date that is none stays as typed and is refused (it used to be
        // emptied, and the focus moved on to the next field).
        {"P", "31.2.2024", "31.2.2024", Outcome::Refused, "Päiväys"},
        {"P", "", "", Outcome::Normalised, ""},
        {"TT", "123456-785", "12345600000785", Outcome::Normalised, ""},
        {"TT", "DE89 3704 0044 0532 0130 00", "DE89370400440532013000", Outcome::Normalised, ""},
        // A failed check refuses the typed text (it used to be stored after
        // the message); "VIRHE" is never written.
        {"TT", "DE89 3704 0044 0532 0130 01", "DE89 3704 0044 0532 0130 01", Outcome::Refused,
         "Pankkitili"},
        {"T", "123456-785", "123456-785", Outcome::Normalised, ""},
        {"T", "123456-786", "123456-786", Outcome::Refused, "Pankkitili"},
        {"V", "12 32", "1232", Outcome::Normalised, ""},
        {"V", "12 33", "12 33", Outcome::Refused, "Pankkiviite virheellinen"},
        {"V", "rf18 5390 0754 7034", "RF18539007547034", Outcome::Normalised, ""},
        {"V", "RF19 5390 0754 7034", "RF19 5390 0754 7034", Outcome::Refused,
         "Pankkiviite virheellinen"},
        {"H", "131052-308T", "131052-308T", Outcome::Normalised, ""},
        // A bad identity code is refused as a bad reference is.
        {"H", "131052-308A", "131052-308A", Outcome::Refused, "Henkilötunnus virheellinen"},
        // The business ID by its type, in every form that has one.
        {"Y", "1572860-0", "1572860-0", Outcome::Normalised, ""},
        {"Y", "", "", Outcome::Normalised, ""},
        {"Y", "1572860-1", "1572860-1", Outcome::Refused, "Y-tunnuksen tarkistemerkki väärin."},
        {"Y", "157286-0", "157286-0", Outcome::Refused, "Y-tunnus"},
        // A foreign customer's identifier is its own country's; a Finnish VAT
        // number is no business ID.
        {"Y", "DE812345673", "DE812345673", Outcome::Normalised, ""},
        {"Y", "FI15728600", "FI15728600", Outcome::Refused, "Y-tunnus"},
        {"KV", "15.3.2024", "3/2024", Outcome::Normalised, ""},
        {"KV", "3/2024", "3/2024", Outcome::Unchanged, ""},
        {"YN", "x", "X", Outcome::Normalised, ""},
        {"YN", "y", "", Outcome::Normalised, ""},
        {"M", " text ", "text", Outcome::Unchanged, ""},
        // An invoice's reference typed over the one made from its number was
        // stored with a wrong check digit without a word; it is checked as
        // "V" is and kept as typed.
        {"VT", "1005 8", "1005 8", Outcome::Normalised, ""},
        {"VT", "10057", "10057", Outcome::Refused, "Pankkiviite virheellinen"},
        {"VT", "", "", Outcome::Normalised, ""},
        {"C YKSIKOT", "kpl", "kpl", Outcome::Unchanged, ""},
        {"N2 KeyField", "1,5", "1,5", Outcome::Unchanged, ""},
        {"N0 UpdatableKeyField", " 15 ", "15", Outcome::KeyField, ""},
        // A required amount ("N2 pakollinen", Maksettu of the payments)
        // took a letter among its digits at Tab, refused only as the record
        // was written; it is an amount as any other, and left empty it stays
        // empty for the required-field question.
        {"N2 pakollinen", "54O,00", "54O,00", Outcome::Refused,
         "Numerotieto 'M&äärä' on virheellinen."},
        {"N2 pakollinen", "540", "540,00", Outcome::Normalised, ""},
        {"N2 pakollinen", "", "", Outcome::Unchanged, ""},
        {"N0 pakollinen", "1002", "1002", Outcome::Normalised, ""},
        {"N0 pakollinen", "", "", Outcome::Unchanged, ""},
    };
    for (const Case& c : cases) {
        ui::ScriptedPrompts prompts;
        const QString typed = inLocale(c.typed, english);
        const FieldValidation result = validateFieldText(QString::fromLatin1(c.tag), typed,
                                                         QStringLiteral("zz"), QString::fromUtf8("M&äärä"));
        EXPECT_EQ(result.text, inLocale(c.shown, english)) << c.tag << " [" << c.typed << "]";
        EXPECT_EQ(result.outcome, c.outcome) << c.tag << " [" << c.typed << "]";
        QString message = QString::fromUtf8(c.message);
        if (message.isEmpty()) {
            EXPECT_TRUE(prompts.shown().empty()) << c.tag << " [" << c.typed << "]";
        } else {
            ASSERT_EQ(prompts.shown().size(), 1u) << c.tag << " [" << c.typed << "]";
            EXPECT_TRUE(prompts.last().prompt.startsWith(message.remove(u'&')))
                << prompts.last().prompt.toStdString();
        }
    }
    // Dates typed as 4, 6 and 8 digits are completed.
    ui::ScriptedPrompts prompts;
    EXPECT_EQ(validateFieldText("P", "1503", {}).text, dayMonth + year);
    EXPECT_EQ(validateFieldText("P", "150324", {}).text, dayMonth + "2024");
    EXPECT_EQ(validateFieldText("P1", "15032024", {}).text, dayMonth + "2024");
    EXPECT_TRUE(prompts.shown().empty());
    kx::core::setUserLocale(std::nullopt);
    kx::core::resetDateEntryReference();
}

TEST(TextValidate, EveryCodeUnderFinnishFormats) { runTable(false); }

TEST(TextValidate, EveryCodeUnderBritishFormats) { runTable(true); }

TEST(TextValidate, ATextEqualToItsValueOnEntryIsOnlyTrimmed) {
    kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    EXPECT_EQ(validateFieldText("N2", " 12 ", "12").text, "12");
    EXPECT_EQ(validateFieldText("N2", " 12 ", "12").outcome, Outcome::Unchanged);
    // A change of letter case alone is no change.
    EXPECT_EQ(validateFieldText("YN", "x", "X").text, "x");
    // The payment windows compare with the empty text: an empty box is left.
    EXPECT_EQ(validateFieldText("N2", "", "").outcome, Outcome::Unchanged);
    kx::core::setUserLocale(std::nullopt);
}

TEST(TextValidate, TheEnglishEditionKeepsAccountsAsTyped) {
    kx::core::setEdition("UK");
    ui::ScriptedPrompts prompts;
    EXPECT_EQ(validateFieldText("TT", "123456-786", {}).text, "123456-786");
    EXPECT_EQ(validateFieldText("T", "Barclays 20-00-00 55779911", {}).outcome, Outcome::Normalised);
    EXPECT_TRUE(prompts.shown().empty());
    // A text laid out as an IBAN is still held to its check digits: the
    // English company used to take one with wrong digits without a word.
    EXPECT_EQ(validateFieldText("T", "GB82 WEST 1234 5698 7654 33", {}).outcome, Outcome::Refused);
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(validateFieldText("T", "GB82 WEST 1234 5698 7654 32", {}).outcome,
              Outcome::Normalised);
    EXPECT_EQ(prompts.shown().size(), 1u);
    kx::core::resetContext();
}

// A letter in the English product form's price ("4O0.00") got a bare
// "Error (Price excl. VAT)", while the company form explained a comma typed
// for decimals in the same kind of field. Every number that is none is told
// with the one explained message of its edition; the Finnish edition keeps
// its own words and names the decimal separator where grouping was the
// mistake. Codes that do not fit keep the bare message.
TEST(TextValidate, ANumberThatIsNoneIsToldWithOneMessagePerEdition) {
    struct Case {
        const char* edition;
        QLocale locale;
        const char* tag;
        const char* typed;
        const char* message;  // the whole message
    };
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    const QLocale german(QLocale::German, QLocale::Germany);
    const char* const explained =
        "' is not a number; decimals follow a point, as in 11.5, and a comma only separates "
        "thousands, as in 1,250.00.";
    const Case cases[] = {
        {"UK", british, "N2", "4O0.00", "Error (Price excl. VAT): '4O0.00"},
        {"UK", british, "N2", "11,5", "Error (Price excl. VAT): '11,5"},
        {"UK", british, "N0", "12x", "Error (Price excl. VAT): '12x"},
        {"UK", british, "L3", "12345", "Error (Price excl. VAT)"},
        {"FI", finnish, "N2", "4O0,00", "Numerotieto 'Price excl. VAT' on virheellinen."},
        {"FI", german, "N2", "1.5",
         "Numerotieto 'Price excl. VAT' on virheellinen: 1.5 (desimaalierotin on ,)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        kx::core::setEdition(QString::fromLatin1(c.edition));
        kx::core::setUserLocale(c.locale);
        ui::ScriptedPrompts prompts;
        const FieldValidation result =
            validateFieldText(QString::fromLatin1(c.tag), QString::fromUtf8(c.typed), {},
                              QStringLiteral("Price excl. VAT"));
        EXPECT_EQ(result.outcome, Outcome::Refused);
        ASSERT_EQ(prompts.shown().size(), 1u);
        QString message = QString::fromUtf8(c.message);
        if (message.startsWith(u"Error (") && message.contains(u'\''))
            message += QString::fromUtf8(explained);
        EXPECT_EQ(prompts.last().prompt, message);
    }
    kx::core::setUserLocale(std::nullopt);
    kx::core::resetContext();
}

TEST(TextValidate, ABoxIsRewrittenAndARefusalKeepsTheFocus) {
    kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    ui::ScriptedPrompts prompts;
    QLineEdit box;
    kx::runtime::setTag(&box, QStringLiteral("N2"));
    box.setText(QStringLiteral(" 2,675 "));
    box.setModified(true);
    short cancel = 0;
    kx::reg::TextValidate(&box, cancel);
    EXPECT_EQ(box.text(), "2,68");
    EXPECT_TRUE(box.isModified());
    EXPECT_EQ(cancel, 0);

    kx::runtime::setTag(&box, QStringLiteral("L2"));
    box.setText(QStringLiteral("123"));
    kx::reg::TextValidate(&box, cancel, {}, QStringLiteral("Koodi"));
    EXPECT_EQ(cancel, -1);
    EXPECT_EQ(prompts.last().prompt, "Numerotieto 'Koodi' on virheellinen.");
    kx::core::setUserLocale(std::nullopt);
}

class KeyField : public ::testing::Test {
  protected:
    ui::ScriptedPrompts prompts_;
    kx::reg::KeyFieldCheck check_;
    void SetUp() override {
        check_.taken = [](const QString& key) { return key == u"7"; };
        check_.hasRows = true;
        check_.storedIsNull = false;
        check_.storedKey = QStringLiteral("5");
    }
};

TEST_F(KeyField, AKeyAnotherRecordHoldsIsRefused) {
    EXPECT_TRUE(kx::reg::refuseKeyChange("7", check_));
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_TRUE(prompts_.last().prompt.startsWith("Tietoa '7' ei voi tallentaa.\n\nVirheen"));
    EXPECT_EQ(prompts_.last().title, "Avaintiedon tarkistus");
    EXPECT_EQ(prompts_.last().style, ui::style::Information);
}

TEST_F(KeyField, AChangedKeyOfARowWindowNeedsConsent) {
    prompts_.answer(ui::answer::No);
    EXPECT_TRUE(kx::reg::refuseKeyChange("8", check_));
    EXPECT_EQ(prompts_.last().prompt, "Avaintiedon vaihto: 5 -> 8\n\nJatketaanko?");
    EXPECT_EQ(prompts_.last().title, "Avaintiedon vaihto");
    prompts_.answer(ui::answer::Yes);
    EXPECT_FALSE(kx::reg::refuseKeyChange("8", check_));
    EXPECT_EQ(prompts_.shown().size(), 2u);
}

TEST_F(KeyField, NoQuestionWithoutRowsForANewRecordOrACaseChange) {
    check_.hasRows = false;
    EXPECT_FALSE(kx::reg::refuseKeyChange("8", check_));
    check_.hasRows = true;
    check_.storedKey = QStringLiteral("ab");
    EXPECT_FALSE(kx::reg::refuseKeyChange("AB", check_));
    check_.storedIsNull = true;
    EXPECT_FALSE(kx::reg::refuseKeyChange("8", check_));
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(KeyField, TheBoxGetsTheFlagOfTheKeyCheck) {
    QLineEdit box;
    kx::runtime::setTag(&box, QStringLiteral("N0 UpdatableKeyField"));
    box.setText(QStringLiteral(" 7 "));
    short cancel = 0;
    kx::reg::TextValidate(&box, cancel, QStringLiteral("5"), {}, &check_);
    EXPECT_EQ(box.text(), "7");
    EXPECT_EQ(cancel, -1);
    box.setText(QStringLiteral("9"));
    prompts_.answer(ui::answer::Yes);
    kx::reg::TextValidate(&box, cancel, QStringLiteral("5"), {}, &check_);
    EXPECT_EQ(cancel, 0);
}

}  // namespace

// Where "," groups thousands, a field took blanks inside the digits and
// "2.1,35" (as 2,135), which a grid's number cell refuses; both now refuse
// them, and take what a cell takes.
TEST(TextValidate, UnderBritishFormatsAFieldTakesWhatAGridCellTakes) {
    kx::core::setUserLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    struct Case {
        const char* typed;
        const char* shown;  // "" refused
    };
    const Case cases[] = {
        {"1 250.00", ""}, {"2.1,35", ""}, {"1,5", ""}, {"1,250.005", "1250.01"}, {"12.5", "12.50"}};
    for (const Case& c : cases) {
        ui::ScriptedPrompts prompts;
        const FieldValidation result =
            validateFieldText(QStringLiteral("N2"), QString::fromUtf8(c.typed),
                              QStringLiteral("zz"), QStringLiteral("Amount"));
        const bool refused = !*c.shown;
        EXPECT_EQ(result.outcome, refused ? Outcome::Refused : Outcome::Normalised) << c.typed;
        if (!refused) EXPECT_EQ(result.text, QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(prompts.shown().size(), refused ? 1u : 0u) << c.typed;
    }
    kx::core::setUserLocale(std::nullopt);
}
