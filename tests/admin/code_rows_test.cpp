// The code rows a company gets from its kind's reference, and the payroll
// kind's termination reasons.

#include "admin/structure/code_rows.h"
#include "admin/structure/structure_update.h"
#include "admin_fixture.h"
#include "common/test_support.h"
#include "core/context.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
namespace db = kx::platform::db;
namespace answer = kx::platform::ui::answer;

namespace {

// The payroll template itself is the reference, so the expected number of rows is read from it and
// need not be changed here when the template gains a list.
QString palkaReference() { return kx::test::dataPath(u"templates/PALKA/Update.mdb"_s); }

QString codeText(const QString& file, const QString& name) {
    db::Database database = db::Database::open(file);
    db::Recordset rs = database.openRecordset(u"SELECT KoodiTeksti FROM Koodit WHERE KoodiNimi = ?"_s,
                                              db::RecordsetType::Snapshot, {name});
    return rs.eof() ? u"<none>"_s : rs.value(0).toText();
}

// Counts every code row, not only the termination reasons, so that added or doubled lists show up
// too.
int codeRows(const QString& file) {
    db::Database database = db::Database::open(file);
    db::Recordset rs = database.openRecordset(u"SELECT * FROM Koodit"_s, db::RecordsetType::Snapshot);
    return int(rs.recordCount());
}

// The program kind and the database path are global state in kx::core, so the context is reset
// before and after each test to keep one test's values from the next. GoogleTest builds a new
// fixture for each test, so the folder and the list of shown prompts also start fresh.
class CodeRowsTest : public ::testing::Test {
  protected:
    void SetUp() override { kx::core::resetContext(); }
    void TearDown() override { kx::core::resetContext(); }
    kx::test::TempFolder folder;
    kx::platform::ui::ScriptedPrompts prompts;
};

}  // namespace

// The list in the code and the one in the template must be the same text. A company filled from
// the template is later compared with the list in the code, and a difference in letter case or
// line breaks is enough to raise the question.
TEST_F(CodeRowsTest, PayrollReferenceHoldsTheRegistersList) {
    EXPECT_EQ(codeText(palkaReference(), u"PAATTYMISSYY"_s), kx::admin::terminationReasonList());
    EXPECT_TRUE(kx::admin::terminationReasonList().startsWith(u"\r\n1 Oma irtisanoutuminen\r\n"_s));
    EXPECT_TRUE(kx::admin::terminationReasonList().endsWith(
        u"\r\n7 Määräaikaisen palvelussuhteen päättyminen"_s));
}

TEST_F(CodeRowsTest, TheListIsAddedFilledWhenEmptyAndKeptWhenItHasItsOwnText) {
    struct Case {
        const char* name;
        // Runs after the table is made; an empty text leaves the table without rows.
        const char* setup;  // SQLite on the company's Koodit
        QString expected;
    };
    const QString reference = kx::admin::terminationReasonList();
    const Case cases[] = {
        {"missing", "", reference},
        {"empty", "INSERT INTO Koodit VALUES ('PAATTYMISSYY', '');", reference},
        {"null", "INSERT INTO Koodit VALUES ('PAATTYMISSYY', NULL);", reference},
        {"own text", "INSERT INTO Koodit VALUES ('PAATTYMISSYY', 'Oma lista');", u"Oma lista"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file for each case, so that no case starts with rows another one left.
        const QString file = folder.file(QString::fromLatin1(c.name) + u".mdb"_s);
        // The name is the primary key, so a list can be in the table only once.
        kx::test::sqliteFile(
            file, "CREATE TABLE Koodit (KoodiNimi VARCHAR(50) NOT NULL PRIMARY KEY, KoodiTeksti LONGTEXT);");
        if (*c.setup) kx::test::sqliteFile(file, c.setup);
        // The update must succeed before the texts are compared; when it does not, its own failure
        // text is printed.
        const auto result = kx::admin::updateDatabaseStructure(file, palkaReference(), u"PALKA"_s);
        ASSERT_TRUE(result.done) << result.failure.toStdString();
        EXPECT_EQ(codeText(file, u"PAATTYMISSYY"_s), c.expected);
        // The reference's other lists come along, each once.
        EXPECT_EQ(codeRows(file), codeRows(palkaReference()));
        // Again: nothing more is added.
        ASSERT_TRUE(kx::admin::updateDatabaseStructure(file, palkaReference(), u"PALKA"_s).done);
        // This holds for "own text" too: the company's PAATTYMISSYY row stands in place of the
        // reference's, so the totals agree although the texts differ.
        EXPECT_EQ(codeRows(file), codeRows(palkaReference()));
    }
}

// The reference is still the payroll one and has rows to give, so it is the kind passed in that
// keeps them out.
TEST_F(CodeRowsTest, OtherKindsMergeNoCodeRows) {
    const QString file = folder.file(u"lasku.mdb"_s);
    kx::test::sqliteFile(
        file, "CREATE TABLE Koodit (KoodiNimi VARCHAR(50) NOT NULL PRIMARY KEY, KoodiTeksti LONGTEXT);");
    ASSERT_TRUE(kx::admin::updateDatabaseStructure(file, palkaReference(), u"LASKU"_s).done);
    EXPECT_EQ(codeRows(file), 0);
}

// Rows are matched by language_code, not by id: 'FI' has id 1 in the reference and 7 in the
// company, yet they are one row. A matched row gets only its empty columns filled, and an
// unmatched one is added whole.
TEST_F(CodeRowsTest, DictionaryRowsAreAddedAndFilledColumnByPosition) {
    const QString reference = folder.file(u"ref.mdb"_s);
    const QString company = folder.file(u"company.mdb"_s);
    const char* table =
        "CREATE TABLE dictionary (id INTEGER PRIMARY KEY, language_code VARCHAR(5), "
        "invoice VARCHAR(50), due VARCHAR(50));";
    kx::test::sqliteFile(reference, table);
    kx::test::sqliteFile(reference,
                              "INSERT INTO dictionary VALUES (1, 'FI', 'Lasku', 'Eräpäivä'),"
                              " (2, 'SV', 'Faktura', 'Förfallodag'), (3, '', 'x', 'y');");
    kx::test::sqliteFile(company, table);
    kx::test::sqliteFile(company, "INSERT INTO dictionary VALUES (7, 'FI', 'Oma lasku', NULL);");
    ASSERT_TRUE(kx::admin::updateDatabaseStructure(company, reference, u"INVOI"_s).done);
    db::Database database = db::Database::open(company);
    // Sorting by language puts 'FI' first and 'SV' second, which the checks by position below rely
    // on.
    db::Recordset rs = database.openRecordset(
        u"SELECT id, language_code, invoice, due FROM dictionary ORDER BY language_code"_s,
        db::RecordsetType::Snapshot);
    ASSERT_EQ(rs.recordCount(), 2);  // the row with an empty key is skipped
    // The id is still 7, so the company's row was filled in place and not replaced by the
    // reference's.
    EXPECT_EQ(rs.value(0).toInt(), 7);
    EXPECT_EQ(rs.value(2).toText(), u"Oma lasku"_s);  // filled: kept
    EXPECT_EQ(rs.value(3).toText(), u"Eräpäivä"_s);   // empty: filled
    rs.moveNext();
    EXPECT_EQ(rs.value(1).toText(), u"SV"_s);
    EXPECT_EQ(rs.value(2).toText(), u"Faktura"_s);
    EXPECT_EQ(rs.value(3).toText(), u"Förfallodag"_s);
}

TEST_F(CodeRowsTest, TerminationReasonQuestionCases) {
    const QString list = kx::admin::terminationReasonList();
    struct Case {
        const char* name;
        QString text;
        bool asks;
    };
    // Same words, but with bare line feeds; this counts as a different list.
    QString otherBreaks = list;
    otherBreaks.replace(u"\r\n"_s, u"\n"_s);
    // The list may stand anywhere in the company's text, and its opening line break may be absent:
    // mid(2) drops just those two characters. The rest must match character for character, or the
    // question is asked.
    const Case cases[] = {
        {"exactly the list", list, false},
        {"without the empty first line", list.mid(2), false},
        {"with lines before and after", u"0 Alku"_s + list + u"\r\n8 Muu"_s, false},
        {"other letter case", list.toUpper(), true},
        {"other line breaks", otherBreaks, true},
        {"empty", QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kx::admin::terminationReasonsDiffer(c.text), c.asks);
    }
    // The company's text is trimmed before it goes into the question, so " Vanha \r\n" shows as
    // "Vanha". The list goes in as it is, and its own opening line break puts it on a new line
    // after "on:".
    EXPECT_EQ(kx::admin::terminationReasonQuestion(u" Vanha \r\n"_s),
              u"Yhtiön koodistossa palvelussuhteen päättymisen syykoodit ovat nyt: \r\nVanha"
              "\r\n\r\nTulorekisterin koodisto on:"_s +
                  list + u"\r\n\r\nPäivitetäänkö koodit tälle yhtiölle?"_s);
}

TEST_F(CodeRowsTest, PaivitaPaattymisSyytAsksAndWritesOnYesOnly) {
    const QString file = folder.file(u"palkka.mdb"_s);
    kx::test::sqliteFile(
        file, "CREATE TABLE Koodit (KoodiNimi VARCHAR(50) NOT NULL PRIMARY KEY, KoodiTeksti LONGTEXT);"
              "INSERT INTO Koodit VALUES ('PAATTYMISSYY', 'Vanha');");
    // PaivitaPaattymisSyyt takes no arguments; the kind and the file come to it through the
    // context.
    kx::core::OhjelmaKoodi = u"PALKA"_s;
    kx::core::TietokantaPolku = file;

    // The answer is queued before the call that asks for it.
    prompts.answer(answer::No);
    kx::admin::PaivitaPaattymisSyyt();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(codeText(file, u"PAATTYMISSYY"_s), u"Vanha"_s);

    prompts.answer(answer::Yes);
    kx::admin::PaivitaPaattymisSyyt();
    // Prompts are not cleared between the runs, so the count is a running total: one from the No,
    // one from the Yes.
    EXPECT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(codeText(file, u"PAATTYMISSYY"_s), kx::admin::terminationReasonList());

    // The next run asks nothing.
    kx::admin::PaivitaPaattymisSyyt();
    // Still two, since the text written after the Yes now holds the list; no answer is queued for
    // this run.
    EXPECT_EQ(prompts.shown().size(), 2u);
}

// Two silent runs, checked together at the end: first a Koodit table without any row, then a path
// where no file was made.
TEST_F(CodeRowsTest, PaivitaPaattymisSyytIsSilentWithoutTheListOrTheTable) {
    const QString file = folder.file(u"palkka.mdb"_s);
    kx::test::sqliteFile(
        file, "CREATE TABLE Koodit (KoodiNimi VARCHAR(50) NOT NULL PRIMARY KEY, KoodiTeksti LONGTEXT);");
    kx::core::TietokantaPolku = file;
    kx::admin::PaivitaPaattymisSyyt();
    kx::core::TietokantaPolku = folder.file(u"missing.mdb"_s);
    kx::admin::PaivitaPaattymisSyyt();
    EXPECT_TRUE(prompts.shown().empty());
    // The first file stays without rows: the list is not added here, while updateDatabaseStructure
    // does add a missing one.
    EXPECT_EQ(codeRows(file), 0);
}
