#include "runtime/record_search.h"
#include "runtime/henk_haku.h"

#include "common/test_support.h"
#include "core/context.h"
#include "core/database.h"
#include "core/translation.h"
#include "dialog_driver.h"
#include "platform/db/database.h"
#include "platform/ui/prompt.h"
#include "runtime/controls.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace core = kx::core;
namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using kx::platform::Value;
using kx::runtime::HenkHaku;
using kx::runtime::RecordSearchSource;
using kx::test::focusIn;
using kx::test::pressKey;
using kx::test::typeText;
using kx::test::whenShown;

namespace {

RecordSearchSource customers(const QString& rajaus = {}) {
    return {QStringLiteral("Numero"), QStringLiteral("Numero"), QStringLiteral("Nimi"),
            QStringLiteral("Asiakkaat"), rajaus};
}

// ---- the queries, without a database -----------------------------------------

struct QueryCase {
    const char* name;
    RecordSearchSource source;
    const char* field;
    int type;
    const char* value;
    const char* sql;
    QList<Value> parameters;
};

class RecordSearchQueries : public ::testing::TestWithParam<QueryCase> {};

TEST_P(RecordSearchQueries, GiveTheStatementAndItsParameters) {
    const QueryCase& c = GetParam();
    const kx::runtime::RecordSearchQuery q =
        kx::runtime::recordSearchQuery(c.source, c.field, c.type, QString::fromUtf8(c.value));
    EXPECT_EQ(q.sql, QString::fromUtf8(c.sql));
    EXPECT_EQ(q.parameters, c.parameters);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordSearchQueries,
    ::testing::Values(
        QueryCase{
            "text prefix upper-cased and starred",
            customers(),
            "Nimi",
            10,
            " abc ",
            "SELECT Numero,Numero,Nimi FROM Asiakkaat WHERE UCASE(Nimi) LIKE ? ORDER BY Numero",
            {Value("ABC*")}},
        QueryCase{
            "a star already there is kept",
            customers(),
            "Nimi",
            10,
            "a*b*",
            "SELECT Numero,Numero,Nimi FROM Asiakkaat WHERE UCASE(Nimi) LIKE ? ORDER BY Numero",
            {Value("A*B*")}},
        QueryCase{
            "a quote stays inside the parameter",
            customers(),
            "Nimi",
            10,
            "o'b",
            "SELECT Numero,Numero,Nimi FROM Asiakkaat WHERE UCASE(Nimi) LIKE ? ORDER BY Numero",
            {Value("O'B*")}},
        QueryCase{
            "memo columns are searched like text",
            customers(),
            "Nimi",
            12,
            "x",
            "SELECT Numero,Numero,Nimi FROM Asiakkaat WHERE UCASE(Nimi) LIKE ? ORDER BY Numero",
            {Value("X*")}},
        QueryCase{"number column: its value",
                  customers(),
                  "Numero",
                  4,
                  "12",
                  "SELECT Numero,Numero,Nimi FROM Asiakkaat WHERE Numero = ? ORDER BY Numero",
                  {Value(std::int64_t(12))}},
        QueryCase{"number column: the leading number only",
                  customers(),
                  "Numero",
                  4,
                  "12abc",
                  "SELECT Numero,Numero,Nimi FROM Asiakkaat WHERE Numero = ? ORDER BY Numero",
                  {Value(std::int64_t(12))}},
        QueryCase{"number column: no number is 0",
                  customers(),
                  "Numero",
                  4,
                  "abc",
                  "SELECT Numero,Numero,Nimi FROM Asiakkaat WHERE Numero = ? ORDER BY Numero",
                  {Value(std::int64_t(0))}},
        QueryCase{"number column: a star lists what is above 0",
                  customers(),
                  "Numero",
                  4,
                  "*",
                  "SELECT Numero,Numero,Nimi FROM Asiakkaat WHERE Numero > 0 ORDER BY Numero",
                  {}},
        QueryCase{"empty value lists nothing",
                  customers(),
                  "Nimi",
                  10,
                  "  ",
                  "SELECT Numero,Numero,Nimi FROM Asiakkaat WHERE 1=2",
                  {}},
        QueryCase{
            "the extra condition joins the WHERE clause",
            customers("AND Numero < 10"),
            "Nimi",
            10,
            "a",
            "SELECT Numero,Numero,Nimi FROM Asiakkaat WHERE UCASE(Nimi) LIKE ?  AND Numero < 10 "
            "ORDER BY Numero",
            {Value("A*")}},
        QueryCase{"and follows an empty search",
                  customers("AND Numero < 10"),
                  "Nimi",
                  10,
                  "",
                  "SELECT Numero,Numero,Nimi FROM Asiakkaat WHERE 1=2 AND Numero < 10",
                  {}},
        QueryCase{"empty third column leaves no trailing comma",
                  {"NRO", "ASIAKASNUM", "", "OSTOLASK_MALLI, OASIAKK", "AND AS_NRO_HAK=HAKUNRO"},
                  "ASIAKASNUM",
                  4,
                  "7",
                  "SELECT NRO,ASIAKASNUM FROM OSTOLASK_MALLI, OASIAKK WHERE ASIAKASNUM = ?  AND "
                  "AS_NRO_HAK=HAKUNRO ORDER BY NRO",
                  {Value(std::int64_t(7))}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(RecordSearchCriterion, QuotesTextValuesAndDoublesTheirQuotes) {
    EXPECT_EQ(kx::runtime::recordSearchCriterion("Numero", 4, "12"), "Numero = 12");
    EXPECT_EQ(kx::runtime::recordSearchCriterion("Nimi", 10, "O'Brien"), "Nimi = 'O''Brien'");
    EXPECT_EQ(kx::runtime::recordSearchCriterion("Pvm", 8, "2024-05-01"), "Pvm = #2024-05-01#");
}

// ---- against a database --------------------------------------------------------

class RecordSearch : public ::testing::Test {
  protected:
    kx::test::TempFolder folder_;
    ui::ScriptedPrompts prompts_;
    db::Database db_;

    void SetUp() override {
        core::resetContext();
        const QString path = folder_.file("search.mdb");
        db::Database made = db::Database::create(path);
        made.execute(
            "CREATE TABLE [Asiakkaat] ([Numero] LONG, [Nimi] TEXT(50), [Postinro] TEXT(10))");
        const QList<QList<Value>> rows = {
            {Value(3), Value("ABCD Oy"), Value("00100")},
            {Value(1), Value("Aalto Oy"), Value("00200")},
            {Value(2), Value("Abc Trading"), Value("00300")},
            {Value(12), Value("O'Brien Ltd"), Value("00400")},
            {Value(4), Value("Beta"), Value("00500")},
            {Value(0), Value("Nolla"), Value("00600")},
            {Value(5), Value(QString::fromUtf8("Öljy Ab")), Value("00700")},
        };
        for (const QList<Value>& row : rows)
            made.execute("INSERT INTO [Asiakkaat] VALUES (?, ?, ?)", row);
        made.close();
        core::TietokantaTyyppi = 0;
        core::TietokantaPolku = path;
        core::AvaaTietokanta(db_);
    }
    void TearDown() override {
        if (db_.isOpen()) db_.close();
        kx::runtime::setSuoritaToiminto(nullptr);
        core::resetContext();
    }

    QStringList keysFor(const QString& field, const QString& value,
                        const RecordSearchSource& source = customers()) {
        QStringList keys;
        for (const QStringList& row : kx::runtime::searchRecords(db_, source, field, value).rows)
            keys << row.value(0);
        return keys;
    }
};

TEST_F(RecordSearch, TextPrefixFindsRowsByTheirBeginningInKeyOrder) {
    EXPECT_EQ(keysFor("Nimi", "abc"), QStringList({"2", "3"}));
    EXPECT_EQ(keysFor("Nimi", "a"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(keysFor("Nimi", QString::fromUtf8("ö")), QStringList({"5"}));
    EXPECT_EQ(keysFor("Nimi", "*"), QStringList({"0", "1", "2", "3", "4", "5", "12"}));
}

TEST_F(RecordSearch, NumericColumnMatchesTheNumberOrEverythingAboveZero) {
    EXPECT_EQ(keysFor("Numero", "12"), QStringList({"12"}));
    EXPECT_EQ(keysFor("Numero", "1"), QStringList({"1"}));
    EXPECT_EQ(keysFor("Numero", "*"), QStringList({"1", "2", "3", "4", "5", "12"}));
    EXPECT_EQ(keysFor("Numero", "x"), QStringList({"0"}));
}

TEST_F(RecordSearch, AQuoteInTheSearchTextIsSearchedForAsItStands) {
    // A quote typed by the user used to end the literal of the statement:
    // the search failed, or the rest of the text became part of the SQL.
    EXPECT_EQ(keysFor("Nimi", "o'b"), QStringList({"12"}));
    EXPECT_EQ(keysFor("Nimi", "'"), QStringList());
    EXPECT_EQ(keysFor("Nimi", "x' OR '1'='1"), QStringList());
    EXPECT_EQ(keysFor("Nimi", "' OR Nimi LIKE '*"), QStringList());
    EXPECT_FALSE(kx::runtime::searchRecords(db_, customers(), "Nimi", "a'b").failed);
}

TEST_F(RecordSearch, ExtraConditionNarrowsEverySearch) {
    EXPECT_EQ(keysFor("Nimi", "a", customers("AND Numero > 1")), QStringList({"2", "3"}));
    EXPECT_EQ(keysFor("Numero", "*", customers("AND Postinro < '00300'")), QStringList({"1", "3"}));
}

TEST_F(RecordSearch, ARefusedQueryGivesAnEmptyList) {
    const RecordSearchSource missing{"Numero", "Numero", "Nimi", "EiOle", ""};
    const kx::runtime::RecordSearchRows found =
        kx::runtime::searchRecords(db_, missing, "Nimi", "a");
    EXPECT_TRUE(found.failed);
    EXPECT_TRUE(found.rows.empty());
    EXPECT_TRUE(kx::runtime::searchRecords(db_, customers(), "EiSaraketta", "a").rows.empty());
    EXPECT_TRUE(prompts_.shown().empty());  // typing never brings up messages
}

// ---- the dialog ------------------------------------------------------------------

QString runHae(HenkHaku& dialog, std::function<void()> step, const QString& menu = {},
               std::optional<int> minimum = std::nullopt) {
    whenShown(&dialog, std::move(step));
    return dialog.Hae("Numero", "Numero", "Nimi", "Asiakkaat", 10, 30, "Postinro", "", menu,
                      std::nullopt, minimum);
}

TEST_F(RecordSearch, TypingIntoTheTextBoxAndPressingEnterAnswersTheKey) {
    HenkHaku dialog;
    int listed = -1;
    const QString result = runHae(dialog, [&] {
        typeText(dialog.TextNimi, "ab");
        listed = dialog.vaSpread1->rowCount();
        pressKey(dialog.TextNimi, Qt::Key_Down);
        pressKey(dialog.TextNimi, Qt::Key_Return);
    });
    EXPECT_EQ(listed, 2);
    // The key column, not Paluukentta's Postinro, is the result.
    EXPECT_EQ(result, "3");
}

TEST_F(RecordSearch, TypingANumberFindsTheRowWithThatNumber) {
    HenkHaku dialog;
    const QString result = runHae(dialog, [&] {
        typeText(dialog.TextHetu, "12");
        pressKey(dialog.TextHetu, Qt::Key_Return);
    });
    EXPECT_EQ(result, "12");
}

TEST_F(RecordSearch, AQuoteTypedIntoTheDialogFindsTheRowWithTheQuote) {
    HenkHaku dialog;
    QStringList names;
    const QString result = runHae(dialog, [&] {
        typeText(dialog.TextNimi, "o'b");
        for (int row = 0; row < dialog.vaSpread1->rowCount(); ++row)
            names << dialog.vaSpread1->item(row, 2)->text();
        pressKey(dialog.vaSpread1, Qt::Key_Enter);
    });
    EXPECT_EQ(names, QStringList({"O'Brien Ltd"}));
    EXPECT_EQ(result, "12");
}

TEST_F(RecordSearch, OpeningListsEveryRowAndShowsTheColumnCaptions) {
    HenkHaku dialog;
    int rows = 0;
    QString left, right;
    bool keyShown = true;
    runHae(dialog, [&] {
        rows = dialog.vaSpread1->rowCount();
        left = dialog.Label1_2->text();
        right = dialog.Label1_0->text();
        keyShown = !dialog.vaSpread1->isColumnHidden(0);
        dialog.CancelButton->click();
    });
    EXPECT_EQ(rows, 6);  // "*" over the number column: every row above 0
    EXPECT_EQ(left, "Numero");
    EXPECT_EQ(right, "Nimi");
    EXPECT_FALSE(keyShown);
}

TEST_F(RecordSearch, EscCancelAndTheTitleBarCloseAnswerNothing) {
    HenkHaku dialog;
    EXPECT_EQ(runHae(dialog, [&] { pressKey(dialog.TextNimi, Qt::Key_Escape); }), "");
    EXPECT_EQ(runHae(dialog, [&] { dialog.CancelButton->click(); }), "");
    EXPECT_EQ(runHae(dialog, [&] { dialog.close(); }), "");
    EXPECT_FALSE(dialog.isVisible());
    // After the cancels, the same window still answers a confirmed search.
    EXPECT_EQ(runHae(dialog, [&] { pressKey(dialog.TextNimi, Qt::Key_Return); }), "1");
}

TEST_F(RecordSearch, EnterWithNoRowsAnswersNothingAndAnEmptiedBoxEmptiesTheList) {
    HenkHaku dialog;
    int afterEmptying = -1;
    const QString result = runHae(dialog, [&] {
        typeText(dialog.TextNimi, "a");
        dialog.TextNimi->clear();
        afterEmptying = dialog.vaSpread1->rowCount();
        pressKey(dialog.TextNimi, Qt::Key_Return);
    });
    EXPECT_EQ(afterEmptying, 0);
    EXPECT_EQ(result, "");
}

TEST_F(RecordSearch, AClickOnARowAcceptsIt) {
    HenkHaku dialog;
    const QString result = runHae(dialog, [&] {
        typeText(dialog.TextNimi, "b");
        emit dialog.vaSpread1->cellClicked(0, 2);
    });
    EXPECT_EQ(result, "4");
}

TEST_F(RecordSearch, FocusInOneBoxEmptiesTheOther) {
    HenkHaku dialog;
    QString right = "unchanged";
    runHae(dialog, [&] {
        typeText(dialog.TextNimi, "ab");
        focusIn(dialog.TextHetu);
        right = dialog.TextNimi->text();
        dialog.CancelButton->click();
    });
    EXPECT_EQ(right, "");
}

TEST_F(RecordSearch, TheSearchStartsOnlyWhenTheBoxHoldsEnoughCharacters) {
    HenkHaku dialog;
    int afterTwo = -1, afterThree = -1;
    runHae(
        dialog,
        [&] {
            typeText(dialog.TextNimi, "ab");
            afterTwo = dialog.vaSpread1->rowCount();
            typeText(dialog.TextNimi, "c");
            afterThree = dialog.vaSpread1->rowCount();
            dialog.CancelButton->click();
        },
        {}, 3);
    EXPECT_EQ(afterTwo, 6);  // still the opening list
    EXPECT_EQ(afterThree, 2);
}

TEST_F(RecordSearch, NoKeyAndNoFirstColumnShowsNothing) {
    HenkHaku dialog;
    bool shown = false;
    QObject::connect(&dialog, &QDialog::finished, [&] { shown = true; });
    EXPECT_EQ(dialog.Hae("", "", "Nimi", "Asiakkaat", 10, 30, "", "", ""), "");
    EXPECT_FALSE(shown);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(RecordSearch, EditAndNewFollowTheMenuCaptionOfEachSearch) {
    HenkHaku dialog;
    bool editOn = false, newOn = false;
    runHae(
        dialog,
        [&] {
            editOn = dialog.Command1->isEnabled();
            newOn = dialog.Command2->isEnabled();
            dialog.CancelButton->click();
        },
        "Asiakasrekisteri");
    EXPECT_TRUE(editOn);
    EXPECT_TRUE(newOn);
    runHae(dialog, [&] {
        editOn = dialog.Command1->isEnabled();
        newOn = dialog.Command2->isEnabled();
        dialog.CancelButton->click();
    });
    EXPECT_FALSE(editOn);
    EXPECT_FALSE(newOn);
}

// The register window as the dispatcher leaves it: hidden, loaded, its key
// box showing the record it showed last.
class FakeRegister : public QWidget {
  public:
    explicit FakeRegister(const QString& key, QString* tagAtClose) : tagAtClose_(tagAtClose) {
        setObjectName("Main_sub2");
        auto* keyBox = new QLineEdit(key, this);
        kx::runtime::setControlIndex(keyBox, "Text1", 0);
        auto* other = new QLineEdit("x", this);
        kx::runtime::setControlIndex(other, "Text1", 1);
    }

  protected:
    void closeEvent(QCloseEvent* event) override {
        *tagAtClose_ = kx::runtime::tagOf(this);
        event->accept();
    }

  private:
    QString* tagAtClose_;
};

TEST_F(RecordSearch, EditOpensTheRegisterOnTheRowAndFindsItsRecordAfterwards) {
    QString caption, argument, tagAtClose;
    int mode = 0;
    QPointer<QWidget> registerWindow;
    kx::runtime::setSuoritaToiminto([&](const QString& c, int m, const QString& a) {
        caption = c;
        mode = m;
        argument = a;
        registerWindow = new FakeRegister("5", &tagAtClose);
    });
    HenkHaku dialog;
    QStringList listedAfter;
    const QString result = runHae(
        dialog,
        [&] {
            typeText(dialog.TextNimi, "abcd");
            dialog.Command1->click();
            for (int row = 0; row < dialog.vaSpread1->rowCount(); ++row)
                listedAfter << dialog.vaSpread1->item(row, 0)->text();
            pressKey(dialog.TextHetu, Qt::Key_Return);
        },
        "Asiakasrekisteri");
    EXPECT_EQ(caption, "Asiakasrekisteri");
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(argument, "Numero = 3");
    EXPECT_EQ(tagAtClose, "Suljetaan");
    EXPECT_TRUE(registerWindow.isNull());        // unloaded
    EXPECT_EQ(listedAfter, QStringList({"5"}));  // the key went into the left box
    EXPECT_EQ(dialog.TextHetu->text(), "5");
    EXPECT_EQ(result, "5");
}

TEST_F(RecordSearch, NewOpensTheRegisterOnANewRecordAndEditQuotesATextColumn) {
    QStringList arguments;
    QString tagAtClose;
    kx::runtime::setSuoritaToiminto([&](const QString&, int, const QString& a) {
        arguments << a;
        new FakeRegister("12", &tagAtClose);
    });
    HenkHaku dialog;
    whenShown(&dialog, [&] {
        typeText(dialog.TextHetu, "o'b");
        dialog.Command1->click();  // edit
        dialog.Command2->click();  // new
        dialog.CancelButton->click();
    });
    dialog.Hae("Numero", "Nimi", "", "Asiakkaat", 30, 0, "", "", "Asiakasrekisteri");
    EXPECT_EQ(arguments, QStringList({"Nimi = 'O''Brien Ltd'", "uusi"}));
}

TEST_F(RecordSearch, EnglishEditionCaptionsTheDialogAndTranslatesIt) {
    core::setTranslationTable(core::TranslationTable({
        {"Add new", "", QString::fromUtf8("Lisää"), "", "", "", ""},
        {"Search", "", "Haku", "", "", "", ""},
    }));
    core::setEdition("UK");
    core::KayttoKieli = "FIN";
    HenkHaku dialog;
    EXPECT_EQ(dialog.windowTitle(), "Haku");
    EXPECT_EQ(dialog.Command1->text(), "Edit");  // not in the table: as it stands
    EXPECT_EQ(dialog.Command2->text(), QString::fromUtf8("Lisää"));
    EXPECT_EQ(dialog.CancelButton->text(), "Cancel");
    core::loadBuiltInTables(kx::test::dataPath(""));
}

TEST_F(RecordSearch, FinnishEditionKeepsTheDesignedCaptions) {
    HenkHaku dialog;
    EXPECT_EQ(dialog.windowTitle(), "Tietojen haku");
    EXPECT_EQ(dialog.Command1->text(), "&Muokkaa");
    EXPECT_EQ(dialog.Command2->text(), "&Uusi");
    EXPECT_EQ(dialog.CancelButton->text(), "&Peruuta");
}

TEST_F(RecordSearch, EditWithoutARowDoesNothing) {
    int calls = 0;
    kx::runtime::setSuoritaToiminto([&](const QString&, int, const QString&) { ++calls; });
    HenkHaku dialog;
    runHae(
        dialog,
        [&] {
            typeText(dialog.TextNimi, "zz");
            dialog.Command1->click();
            dialog.CancelButton->click();
        },
        "Asiakasrekisteri");
    EXPECT_EQ(calls, 0);
}

}  // namespace
