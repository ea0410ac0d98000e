#include "core/field_validation.h"

#include "common/test_support.h"
#include "core/context.h"
#include "core/database.h"
#include "core/locale_settings.h"
#include "platform/datacontrol/data_control.h"
#include "platform/db/database.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using namespace kx::core;

namespace {

constexpr int kQuestionStyle =
    ui::style::OkCancel + ui::style::Exclamation + ui::style::DefaultButton2;

// A register window's data source over a table with a field of every type
// the check tells apart; row 1 holds values, row 2 Nulls.
class FieldValidation : public ::testing::Test {
  protected:
    void SetUp() override {
        setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        path_ = folder_.file("Laskut.mdb");
        ASSERT_TRUE(QFile::copy(kx::test::dataPath("templates/LASKU.mdb"), path_));
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
        db::Database d = db::Database::open(path_);
        d.execute(
            "CREATE TABLE Kentat (ID COUNTER PRIMARY KEY, Nimi TEXT(50), Pvm DATETIME, Kpl SHORT, "
            "Maara LONG, Osuus SINGLE, Hinta DOUBLE, Summa CURRENCY, Lisa MEMO, Tavu BYTE, Valmis "
            "BIT)");
        d.execute(
            "INSERT INTO Kentat (Nimi, Pvm, Kpl, Maara, Osuus, Hinta, Summa) "
            "VALUES ('Vanha', #2024-03-15#, 7, 1200, 0.5, 12.5, 3)");
        d.execute("INSERT INTO Kentat (Nimi) VALUES (NULL)");
        d.close();
        TietokantaTyyppi = 0;
        TietokantaPolku = path_;
        data_.setDatabaseName(path_);
        data_.setRecordSource("SELECT * FROM Kentat ORDER BY ID");
        data_.refresh();
    }
    void TearDown() override {
        data_.recordset().close();
        data_.database().close();
        setUserLocale(std::nullopt);
        TietokantaTyyppi = 0;
        resetContext();
    }
    db::Recordset& rs() { return data_.recordset(); }
    void toNullRow() { rs().moveLast(); }

    static BoundEntry entry(const QString& field, const QString& text, const QString& label,
                            const QString& tag = {}) {
        BoundEntry e;
        e.dataField = field;
        e.text = text;
        e.labelCaption = label;
        e.tag = tag;
        return e;
    }

    kx::test::TempFolder folder_;
    QString path_;
    kx::platform::DataControl data_;
    ui::ScriptedPrompts prompts_;
};

TEST_F(FieldValidation, ARequiredEmptyFieldAsksAndOkKeepsItEmpty) {
    BoundEntry e = entry("Nimi", "", "&Nimi", "x pakollinen");
    short cancel = 0;
    prompts_.answer(ui::answer::Ok);
    TarkistaKentta(e, rs(), cancel);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.last().prompt, "'Nimi' on pakollinen tieto.\r\n\r\nJatketaanko?");
    EXPECT_EQ(prompts_.last().style, kQuestionStyle);
    EXPECT_EQ(prompts_.last().title, ui::applicationTitle());
    EXPECT_EQ(e.text, "");
    EXPECT_EQ(cancel, 0);
}

TEST_F(FieldValidation, CancelPutsTheStoredValueBackAndKeepsTheFocus) {
    BoundEntry e = entry("Nimi", "", "Nimi", "pakollinen");
    short cancel = 0;
    prompts_.answer(ui::answer::Cancel);
    TarkistaKentta(e, rs(), cancel);
    EXPECT_EQ(e.text, "Vanha");
    EXPECT_EQ(cancel, -1);

    // A Null comes back as 0: the restore reads it with the Integer code.
    toNullRow();
    e = entry("Nimi", "", "Nimi", "pakollinen");
    cancel = 0;
    prompts_.answer(ui::answer::Cancel);
    TarkistaKentta(e, rs(), cancel);
    EXPECT_EQ(e.text, "0");
    EXPECT_EQ(cancel, -1);
}

TEST_F(FieldValidation, AnEmptyFieldThatIsNotRequiredPasses) {
    BoundEntry e = entry("Pvm", "", "Päiväys", "");
    short cancel = 0;
    TarkistaKentta(e, rs(), cancel);
    EXPECT_TRUE(prompts_.shown().empty());
    EXPECT_EQ(cancel, 0);
}

// Regression: an unbound required control used to "restore" from a field
// with no name, which failed with a message about a missing item instead of
// simply keeping the focus in the control.
TEST_F(FieldValidation, AnUnboundRequiredControlCountsAsEmpty) {
    BoundEntry e = entry("", "jotain kirjoitettu", "Viesti", "pakollinen");
    short cancel = 0;
    prompts_.answer(ui::answer::Ok);
    TarkistaKentta(e, rs(), cancel);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.last().prompt, "'Viesti' on pakollinen tieto.\r\n\r\nJatketaanko?");
    EXPECT_EQ(cancel, 0);

    prompts_.clear();
    prompts_.answer(ui::answer::Cancel);
    TarkistaKentta(e, rs(), cancel);
    EXPECT_EQ(prompts_.shown().size(), 1u);  // no error message after the question
    EXPECT_EQ(e.text, "jotain kirjoitettu");
    EXPECT_EQ(cancel, -1);
}

TEST_F(FieldValidation, DatesAreCheckedAgainstTheLocale) {
    for (const char* good : {"15.3.2024", "1.1.2025", "2024-03-15", "29.2.2024"}) {
        BoundEntry e = entry("Pvm", good, "Päiväys");
        short cancel = 0;
        TarkistaKentta(e, rs(), cancel);
        EXPECT_EQ(cancel, 0) << good;
        EXPECT_EQ(e.text, good);
    }
    EXPECT_TRUE(prompts_.shown().empty());

    for (const char* bad : {"31.2.2024", "1.13.2024", "huomenna", "29.2.2023"}) {
        prompts_.clear();
        BoundEntry e = entry("Pvm", bad, "&Päiväys");
        short cancel = 0;
        prompts_.answer(ui::answer::Ok);
        TarkistaKentta(e, rs(), cancel);
        ASSERT_EQ(prompts_.shown().size(), 1u) << bad;
        EXPECT_EQ(prompts_.last().prompt, "Päiväystieto 'Päiväys' on virheellinen.");
        EXPECT_EQ(prompts_.last().style, kQuestionStyle);
        EXPECT_EQ(e.text, bad);  // OK keeps the entry
        EXPECT_EQ(cancel, 0);
    }
}

TEST_F(FieldValidation, ABadDateCancelledShowsTheStoredDateOrNothing) {
    BoundEntry e = entry("Pvm", "31.2.2024", "Päiväys");
    short cancel = 0;
    prompts_.answer(ui::answer::Cancel);
    TarkistaKentta(e, rs(), cancel);
    EXPECT_EQ(e.text, "15.3.2024");
    EXPECT_EQ(cancel, -1);

    toNullRow();
    e = entry("Pvm", "x", "Päiväys");
    cancel = 0;
    prompts_.answer(ui::answer::Cancel);
    TarkistaKentta(e, rs(), cancel);
    EXPECT_EQ(e.text, "");  // a Null date shows as the empty text
    EXPECT_EQ(cancel, -1);
}

TEST_F(FieldValidation, NumbersAreCheckedForTheNumericTypes) {
    struct Case {
        const char* field;
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"Kpl", "12", true},           {"Kpl", "-3", true},     {"Maara", "1 234", true},
        {"Maara", "1\u00a0234", true}, {"Osuus", "0,25", true}, {"Hinta", "12,50", true},
        {"Hinta", " 7 ", true},        {"Hinta", "12x", false}, {"Hinta", "kaksi", false},
        {"Kpl", "1,2,3", false},       {"Osuus", "--1", false},
    };
    for (const Case& c : cases) {
        prompts_.clear();
        BoundEntry e = entry(c.field, QString::fromUtf8(c.text), "Luku");
        short cancel = 0;
        if (!c.accepted) prompts_.answer(ui::answer::Ok);
        TarkistaKentta(e, rs(), cancel);
        EXPECT_EQ(prompts_.shown().empty(), c.accepted) << c.field << " " << c.text;
        if (!c.accepted && !prompts_.shown().empty()) {
            EXPECT_EQ(prompts_.last().prompt, "Numerotieto 'Luku' on virheellinen.");
        }
        EXPECT_EQ(cancel, 0);
    }
}

TEST_F(FieldValidation, ABadNumberCancelledShowsTheStoredNumberInTheLocale) {
    BoundEntry e = entry("Hinta", "12x", "Hinta");
    short cancel = 0;
    prompts_.answer(ui::answer::Cancel);
    TarkistaKentta(e, rs(), cancel);
    EXPECT_EQ(e.text, "12,5");
    EXPECT_EQ(cancel, -1);

    toNullRow();
    e = entry("Maara", "paljon", "Määrä");
    cancel = 0;
    prompts_.answer(ui::answer::Cancel);
    TarkistaKentta(e, rs(), cancel);
    EXPECT_EQ(e.text, "0");
    EXPECT_EQ(cancel, -1);
}

TEST_F(FieldValidation, OtherTypesAndTextBoxesAreNotChecked) {
    for (const char* field : {"Summa", "Lisa", "Tavu", "Valmis", "Nimi"}) {
        BoundEntry e =
            entry(field, "ei numero eikä päivä ja aivan liian pitkä teksti kenttään", "Kenttä");
        e.labelTag = "3";
        short cancel = 0;
        TarkistaKentta(e, rs(), cancel);
        EXPECT_EQ(cancel, 0) << field;
        EXPECT_EQ(e.text, "ei numero eikä päivä ja aivan liian pitkä teksti kenttään") << field;
    }
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(FieldValidation, AComboBoxOnATextFieldIsCutToTheLabelsLength) {
    struct Case {
        const char* labelTag;
        const char* expected;
    };
    const Case cases[] = {{"5", "Pitkä"}, {"50", "Pitkä teksti"}, {"x", ""}, {"", ""},
                          {"-2", ""},     {"3 merkkiä", "Pit"}};
    for (const Case& c : cases) {
        BoundEntry e = entry("Nimi", "Pitkä teksti", "Nimi");
        e.comboBox = true;
        e.labelTag = QString::fromUtf8(c.labelTag);
        short cancel = 0;
        TarkistaKentta(e, rs(), cancel);
        EXPECT_EQ(e.text, QString::fromUtf8(c.expected)) << c.labelTag;
        EXPECT_EQ(cancel, 0);
    }
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(FieldValidation, EnglishMessagesNameTheLabelInParentheses) {
    setEdition("UK");
    struct Case {
        const char* field;
        const char* text;
        const char* tag;
        const char* prompt;
    };
    const Case cases[] = {
        {"Pvm", "31.2.2024", "", "Date error (Date)"},
        {"Hinta", "abc", "", "Error (Date)"},
        {"Nimi", "", "pakollinen", "Required data (Date)"},
    };
    for (const Case& c : cases) {
        prompts_.clear();
        BoundEntry e = entry(c.field, c.text, "&Date", c.tag);
        short cancel = 0;
        TarkistaKentta(e, rs(), cancel);
        ASSERT_EQ(prompts_.shown().size(), 1u) << c.field;
        EXPECT_EQ(prompts_.last().prompt, c.prompt);
        EXPECT_EQ(prompts_.last().style, kQuestionStyle);
    }
}

TEST_F(FieldValidation, TheWebServiceKindAndTheTagCrSwitchTheChecksOff) {
    const BoundEntry bad[] = {entry("Pvm", "31.2.", "P"), entry("Hinta", "x", "H"),
                              entry("Nimi", "", "N", "pakollinen")};
    for (const char* tag : {"CR", "  CR ", "pakollinen-ei"}) {
        for (BoundEntry e : bad) {
            if (QString(tag) == "pakollinen-ei") {
                TietokantaTyyppi = 2;
            } else {
                e.tag = tag;
            }
            short cancel = 0;
            TarkistaKentta(e, rs(), cancel);
            EXPECT_EQ(cancel, 0);
        }
        TietokantaTyyppi = 0;
    }
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(FieldValidation, AFieldTheRecordsetDoesNotKnowIsReportedAndAccepted) {
    BoundEntry e = entry("EiOle", "31.2.2024", "Kenttä");
    short cancel = 0;
    TarkistaKentta(e, rs(), cancel);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_TRUE(prompts_.last().prompt.startsWith("Virhetilanne 3265: "))
        << prompts_.last().prompt.toStdString();
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(e.text, "31.2.2024");
}

// A refused field of an empty table (the first billing row of a new company)
// was to be restored from a record that is not there: "Virhetilanne 3021:
// Tietoja ei löydy." came after the refusal, and the error kept coming at
// every later step. With no stored record the field is emptied and the focus
// stays; nothing is said of a missing record.
TEST_F(FieldValidation, ARestoreOnAnEmptyTableEmptiesTheFieldWithoutAnError) {
    data_.setRecordSource("SELECT * FROM Kentat WHERE ID = 99");
    data_.refresh();
    BoundEntry e = entry("Nimi", "", "Nimi", "pakollinen");
    short cancel = 0;
    prompts_.answer(ui::answer::Cancel);  // restore, please
    TarkistaKentta(e, rs(), cancel);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_FALSE(prompts_.last().prompt.startsWith("Virhetilanne"))
        << prompts_.last().prompt.toStdString();
    EXPECT_EQ(e.text, "");
    EXPECT_EQ(cancel, -1);
}

TEST_F(FieldValidation, WindowControlsAreReadAndWrittenBack) {
    QLineEdit text;
    text.setProperty(kDataFieldProperty, "Pvm");
    text.setText("31.2.2024");
    QLabel label("Toimitus&päivä");
    short cancel = 0;
    prompts_.answer(ui::answer::Cancel);
    TarkistaKentta(&text, &label, rs(), cancel);
    EXPECT_EQ(prompts_.last().prompt, "Päiväystieto 'Toimituspäivä' on virheellinen.");
    EXPECT_EQ(text.text(), "15.3.2024");
    EXPECT_EQ(cancel, -1);

    QComboBox combo;
    combo.setEditable(true);
    combo.setProperty(kDataFieldProperty, "Nimi");
    combo.setEditText("Kahdeksan merkkiä");
    QLabel comboLabel("Nimi");
    comboLabel.setProperty(kTagProperty, "8");
    cancel = 0;
    TarkistaKentta(&combo, &comboLabel, rs(), cancel);
    EXPECT_EQ(combo.currentText(), "Kahdeksa");
    EXPECT_EQ(cancel, 0);

    QLineEdit required;
    required.setProperty(kDataFieldProperty, "Kpl");
    required.setProperty(kTagProperty, "pakollinen");
    QLabel requiredLabel("&Kpl");
    prompts_.answer(ui::answer::Cancel);
    TarkistaKentta(&required, &requiredLabel, rs(), cancel);
    EXPECT_EQ(prompts_.last().prompt, "'Kpl' on pakollinen tieto.\r\n\r\nJatketaanko?");
    EXPECT_EQ(required.text(), "7");
}

}  // namespace
