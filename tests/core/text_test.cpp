#include "core/text.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "core/translation.h"
#include "platform/ui/prompt.h"

#include "common/test_support.h"

#include <gtest/gtest.h>
#include <QFile>

namespace core = kx::core;
namespace ui = kx::platform::ui;
using kx::platform::Money;

namespace {

const QString kNbsp = QString(QChar(0x00A0));

Money money(const char* text) { return Money::parse(QString::fromLatin1(text)).value(); }

class TextHelpers : public ::testing::Test {
  protected:
    // No test may reach a real message box, which would wait for a person.
    ui::ScriptedPrompts noScreen_;
    void SetUp() override {
        core::resetContext();
        core::loadBuiltInTables(kx::test::dataPath(""));
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        ui::setApplicationTitle("KX4700");
    }
    void TearDown() override {
        core::setUserLocale(std::nullopt);
        core::resetContext();
    }
};

class Rows : public kx::platform::grid::CellTexts {
  public:
    explicit Rows(QStringList cells) : cells_(std::move(cells)) {}
    int rowCount() const override { return static_cast<int>(cells_.size()); }
    QString text(int col, int row) const override {
        return col == 2 && row >= 1 && row <= rowCount() ? cells_[row - 1] : QString();
    }

  private:
    QStringList cells_;
};

}  // namespace

TEST_F(TextHelpers, AmountsWithCommaDecimalsAndNonBreakingSpaceGrouping) {
    ASSERT_EQ(core::GetThousandSeparator(), kNbsp);
    struct Case {
        QString text;
        const char* amount;
    };
    const Case cases[] = {
        {"1 234,50", "1234.50"},
        {"1" + kNbsp + "234,50", "1234.50"},
        {"12,5 %", "12.5"},
        {"-12,50", "-12.50"},
        {"1.234,50", "1.234"},  // reading stops at the second "."
        {"1.5", "1.5"},         // "." is read whatever the locale says
        {"1e3", "1000"},
        {"1E-2", "0.01"},
        {"0,00005", "0.0001"},  // to the nearest ten-thousandth
        {"\t12,5\n", "12.5"},
        {"+5", "5"},
        {"12-34", "12"},
        {"-12-", "-12"},
        {"", "0"},
        {"abc", "0"},
        {"-", "0"},
        {"-922337203685477,5808", "-922337203685477.5808"},
    };
    ui::ScriptedPrompts script;
    for (const Case& c : cases)
        EXPECT_EQ(core::TekstiRahaksi(c.text), money(c.amount)) << c.text.toStdString();
    EXPECT_TRUE(script.shown().empty());  // a text without a number is no failure
}

// A trailing minus, as bank files and some users write negative amounts, used
// to be dropped: "12,50-" was read as +12.50.
TEST_F(TextHelpers, TrailingMinusKeepsTheSign) {
    EXPECT_EQ(core::TekstiRahaksi("12,50-"), money("-12.50"));
    EXPECT_EQ(core::TekstiRahaksi("1 234,50 -"), money("-1234.50"));
    EXPECT_EQ(core::TekstiRahaksi("922337203685477,5808-"), Money::min());
    bool ok = false;
    EXPECT_EQ(core::TekstiRahaksi("12,50-", &ok), money("-12.50"));
    EXPECT_TRUE(ok);
}

TEST_F(TextHelpers, AmountsWithPointDecimalsAndCommaGrouping) {
    core::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(core::TekstiRahaksi("12,50"), money("1250"));
    EXPECT_EQ(core::TekstiRahaksi("1,234.50"), money("1234.50"));
}

TEST_F(TextHelpers, AmountOutOfRangeShowsTheMessageAndGivesZero) {
    ui::ScriptedPrompts script;
    EXPECT_EQ(core::TekstiRahaksi("922337203685477,5808"), Money());
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.last().prompt, "Numeroarvo 922337203685477,5808 virheellinen!");
    EXPECT_EQ(script.last().style, ui::style::OkOnly);

    core::setEdition("UK");
    EXPECT_EQ(core::TekstiRahaksi("1e30"), Money());
    EXPECT_EQ(script.last().prompt, "Invalid numeric value. ");
}

// Text that cannot be read as a number used to come back as 0 with no way
// for the caller to tell it from a typed zero.
TEST_F(TextHelpers, CheckedAmountTellsFailureFromZero) {
    struct Case {
        QString text;
        bool ok;
        const char* amount;
    };
    const Case cases[] = {
        {"12,50", true, "12.50"}, {"0", true, "0"},         {"12,5 %", true, "12.5"},
        {"-0,01", true, "-0.01"}, {"", false, "0"},         {"abc", false, "0"},
        {"12abc", false, "0"},    {"1.234,50", false, "0"}, {"12-34", false, "0"},
        {"--1", false, "0"},      {"1e999", false, "0"},
    };
    ui::ScriptedPrompts script;
    for (const Case& c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(core::TekstiRahaksi(c.text, &ok), money(c.amount)) << c.text.toStdString();
        EXPECT_EQ(ok, c.ok) << c.text.toStdString();
    }
    EXPECT_TRUE(script.shown().empty());  // the caller says what it wants to say
}

TEST_F(TextHelpers, SiistiTekstiCleansTheEndsByMode) {
    struct Case {
        QString text;
        int mode;
        QString expected;
    };
    const QString controls = QString("\r\n\t") + QChar(0);
    const Case cases[] = {
        {"  abc  ", 0, "abc"},
        {"abc\r\n", 0, "abc"},
        {"abc\r\n", 2, "abc"},
        {"abc\r\n", 1, "abc\r\n"},
        {"\t abc", 1, "abc"},
        {"\t abc", 2, "\t abc"},
        {controls, 0, ""},
        {kNbsp + "abc" + kNbsp + " ", 0, kNbsp + "abc" + kNbsp},
        {"\tabc\t", 3, "\tabc\t"},
        {" a\tb ", 0, "a\tb"},
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::SiistiTeksti(c.text, c.mode), c.expected)
            << c.text.toStdString() << " " << c.mode;
    EXPECT_EQ(core::SiistiTeksti("\r\nabc\r\n"), "abc");
    EXPECT_EQ(core::SiistiTeksti("abc\r\n", QString("1")), "abc\r\n");
    EXPECT_EQ(core::SiistiTeksti("abc\r\n", QString("1.6")), "abc");  // rounds to mode 2
    EXPECT_EQ(core::SiistiTeksti("\tabc\r\n", QString("x")), "abc");  // no number: mode 0
}

TEST_F(TextHelpers, JaaOsiinSplitsIntoPartsFromIndexOne) {
    struct Case {
        QString text;
        QString separator;
        bool keepText;
        QStringList parts;  // index 0 included
    };
    const Case cases[] = {
        {"", ",", false, {""}},
        {"abc", ",", false, {"", "abc"}},
        {" a b ", " ", true, {"", "", "a", "b", ""}},
        {"a, b ,c", ",", false, {"", "a", " b ", "c"}},
        {"a,,b", ",", false, {"", "a", "", "b"}},
        {"a,b,", ",", false, {"", "a", "b", ""}},
        {"a\r\nb\r\n c ", "\r\n", true, {"", "a", "b", "c"}},
        {"\"a,b\",c", ",", false, {"", "\"a", "b\"", "c"}},
        {"a===b", "==", false, {"", "a", "=b"}},
    };
    for (Case c : cases) {
        QStringList parts{"stale"};
        core::JaaOsiin(c.text, c.separator, parts, c.keepText);
        EXPECT_EQ(parts, c.parts) << c.text.toStdString();
        EXPECT_EQ(core::upperBound(parts), c.parts.size() - 1);
    }
}

TEST_F(TextHelpers, JaaOsiinChangesTheCallersTextAndSeparator) {
    QString text = "  x;y \r\n", separator = ";";
    QStringList parts;
    core::JaaOsiin(text, separator, parts);
    EXPECT_EQ(text, "x;y");
    EXPECT_EQ(parts, (QStringList{"", "x", "y"}));

    text = "a b";
    separator = "";
    core::JaaOsiin(text, separator, parts);
    EXPECT_EQ(separator, " ");
    EXPECT_EQ(parts, (QStringList{"", "a", "b"}));

    text = " \t ";
    separator = "";
    core::JaaOsiin(text, separator, parts);
    EXPECT_EQ(core::upperBound(parts), 0);
    EXPECT_EQ(separator, "");  // an empty text ends the split before the separator is looked at
}

TEST_F(TextHelpers, JaaOsiinStopsAt32002Parts) {
    QString text = "x" + QString(",x").repeated(32005);
    QString separator = ",";
    EXPECT_EQ(core::LaskeEsiintymat(text, separator), 32001);
    QStringList parts;
    core::JaaOsiin(text, separator, parts);
    EXPECT_EQ(core::upperBound(parts), 32002);
    EXPECT_EQ(parts.back(), "x");  // the rest of the text is dropped
}

TEST_F(TextHelpers, CountingAndFilling) {
    EXPECT_EQ(core::LaskeEsiintymat("a==b", "="), 2);
    EXPECT_EQ(core::LaskeEsiintymat("aaa", "aa"), 2);  // overlapping ones count
    EXPECT_EQ(core::LaskeEsiintymat("abc", ""), 0);
    QStringList parts(4);  // two separators: parts 1 to 3
    core::TaytaOsat("p; q ;r ", ";", parts);
    EXPECT_EQ(parts, (QStringList{"", "p", " q ", "r"}));
    QStringList small(2);
    core::TaytaOsat("1;2;3", ";", small);
    EXPECT_EQ(small, (QStringList{"", "1"}));
}

TEST_F(TextHelpers, HaeOsaTakesOnePartInUpperCase) {
    struct Case {
        const char* text;
        int part;
        bool join;
        const char* expected;
    };
    const Case cases[] = {
        {"a;b;c", 2, true, "B;C"},  {"a;b;c", 4, false, ""},  {"a;b;c", 0, false, ""},
        {"a;b;c", -1, true, ""},    {"a;b;c", 1, false, "A"}, {"a; b ;c ", 1, true, "A; B ;C"},
        {"a; b ;c", 2, false, "B"}, {"ä;ö", 2, false, "Ö"},
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.text), separator = ";";
        EXPECT_EQ(core::HaeOsa(text, c.part, separator, c.join), QString::fromUtf8(c.expected))
            << c.text << " " << c.part;
    }
}

TEST_F(TextHelpers, ReplacingTexts) {
    struct Case {
        const char* text;
        const char* find;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"aab", "ab", "b", "b"},  // an occurrence formed by a replacement is replaced too
        {"abc", "", "x", "abc"},
        {"Laskut.Nimi, Laskut.Pvm", "Laskut.", "", "Nimi, Pvm"},
        {"1.234,50", ".", "/", "1/234,50"},
        {"R&aportti", "&", "", "Raportti"},
        {"aXa", "a", "aa",
         "aaXaa"},  // a replacement holding find is done in one pass, never forever
    };
    for (const Case& c : cases) {
        QString text = c.text;
        EXPECT_EQ(core::KorvaaTeksti(text, c.find, c.replacement), c.expected) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
    }
    QString reference = "FI 12 3456 7";
    EXPECT_EQ(core::KorvaaKaikki(reference, " ", ""), "FI1234567");
    EXPECT_EQ(reference, "FI1234567");
    QString dotted = "a.b.c";
    EXPECT_EQ(core::KorvaaKaikki(dotted, ".", ",;"), "a,b,c");
    QString same = "a.b";
    EXPECT_EQ(core::KorvaaKaikki(same, ".", ".x"), "a.b");
}

TEST_F(TextHelpers, WordsAndSeparators) {
    EXPECT_EQ(core::EnsimmainenSana("ABC"), "");
    EXPECT_EQ(core::EnsimmainenSana("ABC=1"), "ABC");
    EXPECT_EQ(core::EnsimmainenSana("=A B"), "=A");
    EXPECT_EQ(core::EnsimmainenSana("AB CD=1"), "AB");
    EXPECT_EQ(core::EnsimmainenSana("A=B C"), "A");
    EXPECT_EQ(core::EnsimmainenSana(" A"), "");
    EXPECT_EQ(core::EnnenErotinta(" x - y", "-"), "x");
    EXPECT_EQ(core::EnnenErotinta("-y", "-"), "-y");
    EXPECT_EQ(core::EnnenErotinta(" abc ", "-"), " abc ");
    EXPECT_EQ(core::ErottimenJalkeen("a = b ", "="), "b");
    EXPECT_EQ(core::ErottimenJalkeen("=b", "="), "");
    EXPECT_EQ(core::ErottimenJalkeen("ab", "="), "");
    EXPECT_EQ(core::PoistaAlkunollat("0012"), "12");
    EXPECT_EQ(core::PoistaAlkunollat("000"), "");
    EXPECT_EQ(core::PoistaAlkunollat("0.50"), ".50");
    EXPECT_EQ(core::PoistaAlkunollat(" 007 "), "7");
    EXPECT_EQ(core::PoistaAlkunollat("100"), "100");
}

TEST_F(TextHelpers, NumbersInTexts) {
    EXPECT_EQ(core::NumeroOsa("12.5 kg"), "12,5");  // the locale's decimal separator
    EXPECT_EQ(core::NumeroOsa("abc12.5"), "13");
    EXPECT_EQ(core::NumeroOsa("abc12.4"), "12");
    EXPECT_EQ(core::NumeroOsa("x0"), "");
    EXPECT_EQ(core::NumeroOsa(""), "");
    EXPECT_EQ(core::NumeroOsa("1 000 kg"), "1000");
    core::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(core::NumeroOsa("12.5 kg"), "12.5");
    EXPECT_EQ(core::NumeroOsa("1234567.25"), "1234567.25");  // no grouping

    EXPECT_TRUE(core::NumeroKeskella("ab1c"));
    EXPECT_TRUE(core::NumeroKeskella("x-5y"));
    EXPECT_FALSE(core::NumeroKeskella("a1"));
    EXPECT_FALSE(core::NumeroKeskella("1ab"));
    EXPECT_FALSE(core::NumeroKeskella("ab1"));
    EXPECT_FALSE(core::NumeroKeskella("abc"));
    EXPECT_TRUE(core::VainNumeroita(""));
    EXPECT_TRUE(core::VainNumeroita("0123"));
    EXPECT_FALSE(core::VainNumeroita("12a"));
    EXPECT_FALSE(core::VainNumeroita("12 "));

    EXPECT_DOUBLE_EQ(core::leadingNumber(" 1 2.5e1x"), 125.0);
    EXPECT_DOUBLE_EQ(core::leadingNumber("-.5"), -0.5);
    EXPECT_DOUBLE_EQ(core::leadingNumber("e5"), 0.0);
    EXPECT_DOUBLE_EQ(core::leadingNumber("3e"), 3.0);
}

TEST_F(TextHelpers, EmailAddresses) {
    EXPECT_TRUE(core::OnkoSahkopostiOsoite("a@b.c"));
    EXPECT_FALSE(core::OnkoSahkopostiOsoite("a@b."));
    EXPECT_FALSE(core::OnkoSahkopostiOsoite("ab@cd"));
    struct Case {
        const char* address;
        bool ok;
    };
    const Case cases[] = {
        {"matti.meikalainen@example.fi", true},
        {"Matti M <matti@example.fi>", true},
        {"a_b-c@x-y.fi", true},
        {"A1@B2.FI", true},
        {"a@example", false},
        {".a@example.fi", false},
        {"a.@example.fi", false},
        {"a@.example.fi", false},
        {"a@example.fi.", false},
        {"a@b@c.fi", false},
        {"a..b@c.fi", false},
        {"a@c..fi", false},
        {"päivi@example.fi", false},
        {"a b@example.fi", false},
        {"", false},
        {"@example.fi", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::SahkopostiOsoiteOk(QString::fromUtf8(c.address)), c.ok) << c.address;
}

TEST_F(TextHelpers, TablesOptionsAndSortFields) {
    const QStringList array{"a", "B", "a"};
    EXPECT_EQ(core::EtsiTaulukosta(array, "a"), 0);
    EXPECT_EQ(core::EtsiTaulukosta(array, "b"), -1);
    EXPECT_EQ(core::EtsiTaulukosta(array, "b", true), 1);
    EXPECT_EQ(core::EtsiTaulukosta({}, "a"), -1);

    const QString options = "ALIAS=Total_sum FIELD=x  SELECTDATE=Pvm A=1=2 A=3";
    EXPECT_EQ(core::HaeToimintoParametri(options, "alias"), "Total_sum");
    EXPECT_EQ(core::HaeToimintoParametri(options, "ALIAS"), "Total sum");
    EXPECT_EQ(core::HaeToimintoParametri(options, "field"), "x");
    EXPECT_EQ(core::HaeToimintoParametri(options, "SelectDate"), "Pvm");
    EXPECT_EQ(core::HaeToimintoParametri(options, "A"), "3");  // "A=1=2" is no option
    EXPECT_EQ(core::HaeToimintoParametri(options, "SELECTNUM"), "");
    EXPECT_EQ(core::HaeToimintoParametri(options, "SELECTNUM", QString("7")), "7");

    QString field = "-Pvm";
    EXPECT_EQ(core::MuodostaLajittelukentta(field), "-{Pvm}");
    field = "Pvm";
    EXPECT_EQ(core::MuodostaLajittelukentta(field), "+{Pvm}");
    field = " +Nimi ";
    EXPECT_EQ(core::MuodostaLajittelukentta(field), "+{Nimi}");
    EXPECT_EQ(field, "+Nimi");
    field = "   ";
    EXPECT_EQ(core::MuodostaLajittelukentta(field), "+{}");
    EXPECT_EQ(field, "");
    field = "";
    EXPECT_EQ(core::MuodostaLajittelukentta(field), "");

    EXPECT_EQ(core::JarjestaMerkit("AB", "CBA"), "BA");
    EXPECT_EQ(core::JarjestaMerkit("XAAB", "CBA"), "BAX");
    EXPECT_EQ(core::JarjestaMerkit("A B", "AB"), "AB");
    EXPECT_EQ(core::JarjestaMerkit("NA", "ABCDEFGHIJKLMN"), "AN");

    QString first = "yksi", second = "kaksi";
    core::VaihdaArvot(first, second);
    EXPECT_EQ(first, "kaksi");
    EXPECT_EQ(second, "yksi");
}

TEST_F(TextHelpers, GridReaders) {
    const Rows grid({"Otsikko", "x", "[10] Myynti", "[ 20]", "Tili", "", "[30]"});
    EXPECT_EQ(core::SoluTeksti(2, 3, grid), "[10] Myynti");
    EXPECT_EQ(core::SoluTeksti(1, 3, grid), "");
    EXPECT_TRUE(core::EtsiRivi(10, 2, grid));
    EXPECT_TRUE(core::EtsiRivi(20, 2, grid));
    EXPECT_FALSE(core::EtsiRivi(30, 2, grid));  // below the first empty cell
    EXPECT_FALSE(core::EtsiRivi(0, 2, grid));   // "Tili" does not begin with "["
    EXPECT_FALSE(core::EtsiRivi(10, 1, grid));
}

TEST_F(TextHelpers, FileTests) {
    kx::test::TempFolder folder;
    kx::test::writeFileBytes(folder.file("a.txt"), "x");
    EXPECT_TRUE(core::OnkoKansio(folder.path()));
    EXPECT_FALSE(core::OnkoKansio(folder.file("a.txt")));
    EXPECT_FALSE(core::OnkoKansio(folder.file("missing")));
    EXPECT_FALSE(core::OnkoKansio(""));
    EXPECT_TRUE(core::OnkoKirjoitettavissa(folder.file("a.txt")));
    QFile::setPermissions(folder.file("a.txt"), QFile::ReadOwner | QFile::ReadGroup);
    EXPECT_FALSE(core::OnkoKirjoitettavissa(folder.file("a.txt")));
    EXPECT_FALSE(core::OnkoKirjoitettavissa(folder.file("missing.txt")));
    QFile::setPermissions(folder.file("a.txt"), QFile::ReadOwner | QFile::WriteOwner);
}

// With the comma for thousands (an English locale), "11,5" and "5,00" were
// read as 115 and 500 without a word. A separator where no thousands group
// stands is told apart from a grouped number; a locale whose separator is a
// blank has nothing to misplace.
TEST(TextAmounts, AThousandSeparatorWhereNoGroupStandsIsMisplaced) {
    struct Case {
        QLocale locale;
        const char* text;
        bool misplaced;
    };
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    const Case cases[] = {
        {english, "11,5", true},      {english, "5,00", true},
        {english, "1,2345", true},    {english, ",500", true},
        {english, "1234,567", true},  {english, "1,250", false},
        {english, "1,250.00", false}, {english, "-12,345,678.9", false},
        {english, "11.5", false},     {english, "500", false},
        {finnish, "11,5", false},     {finnish, "1 250,00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        kx::core::setUserLocale(c.locale);
        EXPECT_EQ(kx::core::misplacedThousandSeparator(QString::fromUtf8(c.text)), c.misplaced);
    }
    kx::core::setUserLocale(std::nullopt);
}
