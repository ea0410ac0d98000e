#include "runtime/web_database.h"

#include "common/https_test_server.h"
#include "common/odbc_test_helper.h"
#include "common/php_service_stub.h"
#include "platform/ui/prompt.h"
#include "runtime/http_client.h"

#include <gtest/gtest.h>
#include <map>

using namespace kx::runtime;
using kx::test::HttpsTestServer;
using kx::test::PhpServiceStub;
using kx::test::ScriptedResponse;
namespace ui = kx::platform::ui;

namespace {

// A register window as the routines see it: a control collection of bound
// text boxes, a field list and a field-information grid.
class FakeForm : public WebServiceForm {
  public:
    // Names may repeat, as Text1 does in customerForm, so a control is identified by its place in
    // the vector.
    struct Control {
        QString name;
        QString dataField;
        QString text;
        bool changed = true;  // the data control's "changed" mark
    };

    // A statement template: its marks <previous_next> and <asc_desc> are replaced with a
    // comparison and a sort direction for each move.
    QString source;
    std::vector<Control> controls;
    QStringList fieldList;
    // Runs parallel to fieldList and holds for each column the index of the control that shows it.
    // It must be sized before the fields are linked, because at() throws on a missing entry.
    std::vector<int> itemData;
    // Keyed by row and column, and holds just the cells that were written.
    std::map<std::pair<int, int>, QString> info;

    QString recordSource() const override { return source; }
    // The first control holds the key, so a test moves to a record simply by setting
    // controls[0].text.
    QString currentKey() const override { return controls.empty() ? QString() : controls[0].text; }
    int fieldListCount() const override { return int(fieldList.size()); }
    QString fieldListText(int entry) const override { return fieldList.at(entry); }
    int fieldListItemData(int entry) const override { return itemData.at(size_t(entry)); }
    void setFieldListItemData(int entry, int data) override { itemData.at(size_t(entry)) = data; }
    int controlCount() const override { return int(controls.size()); }
    QString controlName(int index) const override { return controls.at(size_t(index)).name; }
    QString controlDataField(int index) const override {
        return controls.at(size_t(index)).dataField;
    }
    // Filling from the database clears the changed mark, so loaded values don't count as the
    // user's edits. A control that doesn't exist answers false instead of throwing.
    bool setBoundText(int index, const QString& text) override {
        if (index < 0 || size_t(index) >= controls.size()) return false;
        controls[size_t(index)].text = text;
        controls[size_t(index)].changed = false;
        return true;
    }
    void setFieldInformation(int row, int col, const QString& text) override {
        info[{row, col}] = text;
    }

    // Labels are included, which is why "Numero" stands second in every expected list.
    QStringList texts() const {
        QStringList t;
        for (const Control& c : controls) t << c.text;
        return t;
    }
};

// Text1(0) Numero, a label, Text1(1) Nimi, Combo1 Kaupunki; the field list
// in the order of the statement's columns.
FakeForm customerForm() {
    FakeForm f;
    f.source = QStringLiteral(
        "SELECT Numero, Nimi, Kaupunki FROM Asiakas WHERE Numero <previous_next> ORDER BY Numero "
        "<asc_desc>");
    // "kaupunki" is written in lower case on purpose: it must still be linked to the column
    // Kaupunki.
    f.controls = {{"Text1", "Numero", ""},
                  {"Label1", "", "Numero"},
                  {"Text1", "Nimi", ""},
                  {"Combo1", "kaupunki", ""}};
    f.fieldList = {"Numero", "Nimi", "Kaupunki"};
    f.itemData = {0, 0, 0};
    // Needs the controls, the columns and the item data in place, since it matches the first two
    // and writes into the third.
    phpYhdistaKentat(f);
    return f;
}

class WebDatabaseTest : public ::testing::Test {
  protected:
    // The order matters at the end: phpKysely() builds its text from the user, password and
    // database set just before. The password holds characters that would break a query string if
    // left unencoded. PhpOsoite is left to each test, as a server's port is known only once it
    // runs.
    void SetUp() override {
        HttpClientConfig config;
        // Makes the client accept the test server's certificate, which no public authority has
        // signed.
        config.caBundlePath = kx::test::TestCertificates::instance().caFile();
        setHttpClientConfig(config);
        PhpTiedosto = QStringLiteral("/kx/db.php");
        PhpKayttaja = QStringLiteral("kalle");
        PhpSalasana = QStringLiteral("s&la#na +%");
        PhpTietokanta = QStringLiteral("yritys");
        PhpKysely = phpKysely();
    }
    // The settings outlive the fixture, so leftovers would leak into later tests.
    void TearDown() override {
        setHttpClientConfig({});
        PhpOsoite.clear();
        PhpTiedosto.clear();
        PhpKayttaja.clear();
        PhpSalasana.clear();
        PhpTietokanta.clear();
        PhpKysely.clear();
    }
    // Catches the messages the routines show, so that tests can read them and no window waits for
    // a user.
    ui::ScriptedPrompts prompts_;
};

// ---- reading answers -------------------------------------------------------

TEST(WebAnswer, TablesRowsAndCells) {
    const QString answer = QStringLiteral(
        "<html><table><tr> <td>1</td><td> Aalto </td> </tr><tr><td>2</td></tr></table>"
        "<table><tr><td>Field</td></tr></table></html>");
    const QStringList tables = answerTables(answer);
    ASSERT_EQ(tables.size(), 2);
    const QStringList rows = tableRows(tables[0]);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], "<td>1</td><td> Aalto </td>");  // blanks trimmed at both ends only
    EXPECT_EQ(rowCells(rows[0]), QStringList({"1", " Aalto "}));
    EXPECT_EQ(firstRow(tables), rows[0]);
    EXPECT_TRUE(answerTables("Access denied").isEmpty());
    // Tables without rows give an empty text, the same as no first row at all.
    EXPECT_EQ(firstRow(answerTables("<table></table><table></table>")), "");
    // Only the lower-case marks count, and entities stay as they are.
    EXPECT_TRUE(answerTables("<TABLE><TR><TD>x</TD></TR></TABLE>").isEmpty());
    EXPECT_EQ(rowCells("<td>a &amp; b</td>"), QStringList({"a &amp; b"}));
}

// The label takes up index 1 although it is bound to nothing, so Nimi gets 2 and Kaupunki 3.
TEST(WebAnswer, LinkingFieldsToControls) {
    FakeForm f = customerForm();
    EXPECT_EQ(f.itemData, (std::vector<int>{0, 2, 3}));
    // A column with no bound control keeps its item data; so does a control
    // of another kind.
    FakeForm g;
    g.controls = {{"Label1", "Nimi", ""}, {"TextMemo1", "Muistio", ""}};
    g.fieldList = {"Nimi", "Muistio", "Puuttuu"};
    // 7 is no valid control index here, so an entry that still holds it was not linked. Label1 is
    // passed over in spite of its data field, while TextMemo1 counts as a text control.
    g.itemData = {7, 7, 7};
    phpYhdistaKentat(g);
    EXPECT_EQ(g.itemData, (std::vector<int>{7, 1, 7}));
}

// ---- requests ---------------------------------------------------------------

TEST_F(WebDatabaseTest, QueryValuesAreEncodedOnce) {
    // Letters outside ASCII go out as their UTF-8 bytes: ä becomes %C3%A4.
    EXPECT_EQ(queryValueEncode("a b#c&d+e%f'ä"), "a%20b%23c%26d%2Be%25f%27%C3%A4");
    // The percent sign of the password becomes %25; encoding the finished query again would turn
    // that into %2525 and the login would fail.
    EXPECT_EQ(PhpKysely, "?uid=kalle&pwd=s%26la%23na%20%2B%25&db=yritys");
    EXPECT_EQ(rowFormPath("SELECT * FROM T WHERE d = #1/2/2024#"),
              "/kx/db.php?sql=SELECT%20%2A%20FROM%20T%20WHERE%20d%20%3D%20%231%2F2%2F2024%23"
              "&uid=kalle&pwd=s%26la%23na%20%2B%25&db=yritys");
    // Here the credentials arrive already encoded and must stay as they are, while the statement
    // after "&sql=" is still plain. Its own ampersand becomes %26, or it would end the parameter
    // early.
    EXPECT_EQ(recordFormPath(PhpKysely + "&sql=SELECT a & b"),
              "/kx/db.php?uid=kalle&pwd=s%26la%23na%20%2B%25&db=yritys&sql=SELECT%20a%20%26%20b");
    EXPECT_EQ(recordFormPath("?x=a b"), "/kx/db.php?x=a%20b");
}

// The refusal must come before anything is sent, so the server has to see no request at all. The
// single message names https but not the password.
TEST_F(WebDatabaseTest, PlainHttpIsRefusedBecauseTheRequestCarriesThePassword) {
    HttpsTestServer server(HttpsTestServer::Certificate::PlainHttp);
    PhpOsoite = server.baseUrl();  // "http://127.0.0.1:port"
    QStringList cells;
    EXPECT_FALSE(phpHaeRivi("SELECT 1", cells));
    EXPECT_TRUE(server.requests().empty());
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_TRUE(prompts_.last().prompt.contains("https"));
    EXPECT_FALSE(prompts_.last().prompt.contains(PhpSalasana));
    EXPECT_EQ(webServiceAddress("HTTP://x"), std::nullopt);
    EXPECT_EQ(webServiceAddress("palvelin.fi/kx"), "https://palvelin.fi/kx");
    EXPECT_EQ(webServiceAddress("https://palvelin.fi"), "https://palvelin.fi");
}

TEST_F(WebDatabaseTest, AnAddressWithoutSchemeGoesByHttps) {
    HttpsTestServer server;
    server.enqueue(
        ScriptedResponse::text(200, "<table><tr><td>7</td><td>x</td></tr></table><table></table>"));
    PhpOsoite = server.hostAndPort();
    // The old content shows that a found row replaces the list and isn't added to it.
    QStringList cells = {"old"};
    EXPECT_TRUE(phpHaeRivi("SELECT a, b FROM t", cells));
    EXPECT_EQ(cells, QStringList({"7", "x"}));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(
        server.requests()[0].target,
        "/kx/db.php?sql=SELECT%20a%2C%20b%20FROM%20t&uid=kalle&pwd=s%26la%23na%20%2B%25&db=yritys");
}

TEST_F(WebDatabaseTest, AFailedRequestNeverShowsThePassword) {
    quint16 closedPort = 0;
    {
        // A server that has just been closed yields a port on which nothing is expected to answer.
        HttpsTestServer gone;
        closedPort = gone.port();
    }
    PhpOsoite = QStringLiteral("127.0.0.1:%1").arg(closedPort);
    QStringList cells;
    EXPECT_FALSE(phpHaeRivi("SELECT 1", cells));
    ASSERT_FALSE(prompts_.shown().empty());  // the client's own message
    // The password is looked for as typed and as encoded, since a message quoting the request's
    // address would hold the second form.
    for (const auto& shown : prompts_.shown()) {
        EXPECT_FALSE(shown.prompt.contains("s&la#na")) << shown.prompt.toStdString();
        EXPECT_FALSE(shown.prompt.contains(queryValueEncode(PhpSalasana)))
            << shown.prompt.toStdString();
    }
}

// A row counts only if the answer has two tables, whereas a count may come with one or two. The
// count is the second cell of a first row with exactly two cells, and it must be a number. Halves
// go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
TEST_F(WebDatabaseTest, RowRoutinesByTheShapeOfTheAnswer) {
    HttpsTestServer server;
    PhpOsoite = server.hostAndPort();
    struct Case {
        QByteArray answer;
        bool row;
        bool count;
        int number;
    };
    const Case cases[] = {
        // One table: no row, but a count.
        {"<table><tr><td>rows</td><td>3</td></tr></table>", false, true, 3},
        {"<table><tr><td>a</td><td>2.5</td></tr></table><table></table>", true, true, 2},
        {"<table><tr><td>a</td><td>3.5</td></tr></table>", false, true, 4},
        {"<table><tr><td>1</td></tr></table><table></table>", true, false, 0},
        {"<table><tr><td>1</td><td>2</td><td>3</td></tr></table><table></table>", true, false, 0},
        {"<table><tr><td>a</td><td>ei</td></tr></table>", false, false, 0},
        {"<table></table><table></table>", false, false, 0},
        // The service's own error text has no tables: no row.
        {"You have an error in your SQL syntax", false, false, 0},
        {"", false, false, 0},
    };
    for (const Case& c : cases) {
        // Queued twice because each case sends two requests, one for the row and one for the
        // count.
        server.enqueue(ScriptedResponse::text(200, c.answer, "text/html"));
        server.enqueue(ScriptedResponse::text(200, c.answer, "text/html"));
        QStringList cells = {"kept"};
        EXPECT_EQ(phpHaeRivi("SELECT x", cells), c.row) << c.answer.constData();
        if (!c.row) {
            EXPECT_EQ(cells, QStringList({"kept"}));
        }
        // Starting from -1 shows that a failed call leaves the caller's number alone.
        int number = -1;
        EXPECT_EQ(phpHaeRivit("UPDATE x SET y = 1", number), c.count) << c.answer.constData();
        EXPECT_EQ(number, c.count ? c.number : -1) << c.answer.constData();
    }
    // An empty statement sends nothing.
    QStringList cells;
    int number = 0;
    // Comparing the request count before and after proves that neither a blank nor an empty
    // statement reached the server.
    const size_t before = server.requests().size();
    EXPECT_FALSE(phpHaeRivi("  ", cells));
    EXPECT_FALSE(phpHaeRivit("", number));
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(WebDatabaseTest, FillingNeedsTwoTables) {
    HttpsTestServer server;
    PhpOsoite = server.hostAndPort();
    FakeForm f = customerForm();
    // An answer with a single table must leave the form as it was, even though it holds a full row
    // of values.
    server.enqueue(
        ScriptedResponse::text(200, "<table><tr><td>5</td><td>A</td><td>B</td></tr></table>"));
    EXPECT_FALSE(phpTaytaLomake(f, PhpKysely + "&sql=SELECT 1"));
    EXPECT_EQ(f.texts(), QStringList({"", "Numero", "", ""}));

    server.enqueue(
        ScriptedResponse::text(200,
                               "<table><tr><td> 5\t</td><td>Aalto</td><td>Turku</td></tr></table>"
                               "<table><tr><td>Field</td><td>Type</td></tr><tr><td> "
                               "Numero</td><td>int</td></tr></table>"));
    // The first table fills the controls, trimmed, so " 5\t" becomes "5". The second goes to the
    // information grid as it stands, its rows numbered from 0 and its columns from 1.
    EXPECT_TRUE(phpTaytaLomake(f, PhpKysely + "&sql=SELECT 1"));
    EXPECT_EQ(f.texts(), QStringList({"5", "Numero", "Aalto", "Turku"}));
    EXPECT_FALSE(f.controls[0].changed);
    EXPECT_EQ((f.info[{0, 1}]), "Field");
    EXPECT_EQ((f.info[{1, 1}]), " Numero");  // untrimmed
    EXPECT_EQ((f.info[{1, 2}]), "int");
}

// First and Last share the comparison >0 and differ in sort direction, with one row taken from the
// chosen end. Previous sorts downwards, so the row it takes is the nearest key below 12 and not
// the lowest in the table.
TEST_F(WebDatabaseTest, NavigationStatements) {
    FakeForm f = customerForm();
    f.controls[0].text = "12";
    const QString base = "SELECT Numero, Nimi, Kaupunki FROM Asiakas WHERE Numero ";
    EXPECT_EQ(webNavigationStatement(f, WebNavigation::First),
              base + ">0 ORDER BY Numero asc limit 1");
    EXPECT_EQ(webNavigationStatement(f, WebNavigation::Last),
              base + ">0 ORDER BY Numero DESC LIMIT 1");
    EXPECT_EQ(webNavigationStatement(f, WebNavigation::Next),
              base + ">12 ORDER BY Numero asc limit 1");
    EXPECT_EQ(webNavigationStatement(f, WebNavigation::Previous),
              base + "<12 ORDER BY Numero DESC LIMIT 1");
    EXPECT_EQ(webNavigationStatement(f, WebNavigation::PreviousMatching, "Nimi = 'x'"),
              "SELECT Numero, Nimi, Kaupunki FROM Asiakas WHERE (Nimi = 'x') AND Numero <12 ORDER "
              "BY Numero desc limit 1");
    // The key reaches the statement only as a number.
    f.controls[0].text = "1 OR 1=1";
    EXPECT_EQ(webNavigationStatement(f, WebNavigation::Next), std::nullopt);
    // Regression: a template without a WHERE of its own dropped the extra
    // condition, so "find next" showed the next record whatever it held. The
    // condition now becomes the statement's WHERE.
    f.controls[0].text = "12";
    f.source = "SELECT * FROM Asiakas ORDER BY Numero <asc_desc>";
    EXPECT_EQ(webNavigationStatement(f, WebNavigation::NextMatching, "x = 1"),
              "SELECT * FROM Asiakas WHERE (x = 1) ORDER BY Numero asc limit 1");
}

// Regression: the extra condition was pasted after every " WHERE " of the
// record source, subqueries included, which changed what the subqueries
// chose; and without brackets an OR in it took over the comparison with the
// current key. It now joins the outer statement's own WHERE only, in
// brackets, or becomes its WHERE.
TEST(JoinConditionToOuterWhere, OnlyTheOuterStatementTakesTheCondition) {
    struct Case {
        const char* statement;
        const char* condition;
        const char* expected;
    };
    // The brackets matter because AND binds tighter than OR: without them, Numero >1 in the first
    // case would limit only the 'y' half. Where the outer statement has no WHERE, the new one goes
    // before GROUP BY, ORDER BY or LIMIT. A blank condition leaves the statement unchanged.
    const Case cases[] = {
        {"SELECT * FROM A WHERE Numero >1 ORDER BY Numero", "Nimi = 'x' OR Nimi = 'y'",
         "SELECT * FROM A WHERE (Nimi = 'x' OR Nimi = 'y') AND Numero >1 ORDER BY Numero"},
        {"SELECT * FROM A WHERE Ryhma IN (SELECT Ryhma FROM R WHERE Auki = -1) AND Numero >1",
         "Nimi = 'x'",
         "SELECT * FROM A WHERE (Nimi = 'x') AND Ryhma IN (SELECT Ryhma FROM R WHERE Auki = -1) "
         "AND Numero >1"},
        {"SELECT (SELECT MAX(N) FROM B WHERE B.K = A.K) AS M FROM A WHERE Numero >1", "x = 1",
         "SELECT (SELECT MAX(N) FROM B WHERE B.K = A.K) AS M FROM A WHERE (x = 1) AND Numero >1"},
        {"SELECT * FROM A where Numero >1", "x = 1", "SELECT * FROM A where (x = 1) AND Numero >1"},
        // Quoted text and bracketed names are no clauses.
        {"SELECT [Where], ' WHERE ' FROM A WHERE Numero >1", "x = 1",
         "SELECT [Where], ' WHERE ' FROM A WHERE (x = 1) AND Numero >1"},
        {"SELECT * FROM A, (SELECT K FROM B WHERE C = 1) AS S GROUP BY K", "x = 1",
         "SELECT * FROM A, (SELECT K FROM B WHERE C = 1) AS S WHERE (x = 1) GROUP BY K"},
        {"SELECT * FROM A", "x = 1", "SELECT * FROM A WHERE (x = 1)"},
        {"SELECT * FROM A LIMIT 1", "x = 1", "SELECT * FROM A WHERE (x = 1) LIMIT 1"},
        {"SELECT * FROM A WHERE Numero >1", "  ", "SELECT * FROM A WHERE Numero >1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joinConditionToOuterWhere(QString::fromUtf8(c.statement),
                                            QString::fromUtf8(c.condition)),
                  QString::fromUtf8(c.expected))
            << c.statement;
}

// ---- through the stand-in of the PHP service, on the test MariaDB ---------

class WebDatabaseOnServer : public WebDatabaseTest {
  protected:
    // Skipping leaves SetUp at once, but TearDown still runs; both pointers are null then, and
    // resetting them does nothing. The base SetUp comes before the stub because the stub's path
    // and account are read from the settings made there.
    void SetUp() override {
        if (!kx::test::testServerConnectionText())
            GTEST_SKIP() << kx::test::testServerMissingReason().toStdString();
        WebDatabaseTest::SetUp();
        scratch_ = std::make_unique<kx::test::ScratchDatabase>(QStringList{});
        auto& c = scratch_->connection();
        c.execute(
            "CREATE TABLE Asiakas (Numero INT PRIMARY KEY, Nimi VARCHAR(50), Kaupunki "
            "VARCHAR(30))");
        // The names hold an umlaut, an ampersand, an apostrophe and a number sign, each of which
        // could be damaged on its way through a URL or an SQL text. The gaps between the keys show
        // that moving goes by comparison and not by adding one.
        c.execute(
            "INSERT INTO Asiakas VALUES (10, 'Aalto', 'Turku'), (20, 'Öljy & Co', 'Oulu'), "
            "(30, 'Bertta', 'Turku'), (40, 'O''Brien #1', 'Pori')");
        // Connects to the scratch database by name, so that database must already exist.
        stub_ = std::make_unique<PhpServiceStub>(
            *kx::test::testServerConnectionText(scratch_->name()), PhpTiedosto,
            PhpServiceStub::Account{PhpKayttaja, PhpSalasana, PhpTietokanta});
        PhpOsoite = stub_->hostAndPort();
    }
    void TearDown() override {
        // Taken down in reverse order: the stub works on the scratch database and has to go before
        // it.
        stub_.reset();
        scratch_.reset();
        WebDatabaseTest::TearDown();
    }
    std::unique_ptr<kx::test::ScratchDatabase> scratch_;
    std::unique_ptr<PhpServiceStub> stub_;
};

TEST_F(WebDatabaseOnServer, LoginTest) {
    EXPECT_TRUE(testWebServiceLogin());
    PhpSalasana = "wrong";
    // The query text still holds the old password until it is built again, so changing PhpSalasana
    // alone would not make the login fail.
    PhpKysely = phpKysely();
    EXPECT_FALSE(testWebServiceLogin());
}

TEST_F(WebDatabaseOnServer, NavigationWalksTheRecords) {
    FakeForm f = customerForm();
    // Last needs no current key, so it can fill the still empty form; the moves after it start
    // from the key it wrote into the first control.
    phpViimeinen(f);
    EXPECT_EQ(f.texts(), QStringList({"40", "Numero", "O'Brien #1", "Pori"}));
    EXPECT_EQ((f.info[{1, 1}]), "Numero");
    phpEdellinen(f);
    EXPECT_EQ(f.texts(), QStringList({"30", "Numero", "Bertta", "Turku"}));
    phpEdellinen(f);
    EXPECT_EQ(f.texts(), QStringList({"20", "Numero", "Öljy & Co", "Oulu"}));
    phpSeuraava(f);
    EXPECT_EQ(f.texts()[0], "30");
    phpEnsimmainen(f);
    EXPECT_EQ(f.texts(), QStringList({"10", "Numero", "Aalto", "Turku"}));
    // Nothing before the first: the window keeps what it shows.
    phpEdellinen(f);
    EXPECT_EQ(f.texts(), QStringList({"10", "Numero", "Aalto", "Turku"}));

    // From 10 the search passes over 20, which is in Oulu, and stops at 30. The next call finds
    // only 40, in Pori, so it answers false and the form stays on 30. Going back from 30 leads
    // past 20 to 10.
    EXPECT_TRUE(phpSeuraavaEhdolla(f, "Kaupunki = 'Turku'"));
    EXPECT_EQ(f.texts()[0], "30");
    EXPECT_FALSE(phpSeuraavaEhdolla(f, "Kaupunki = 'Turku'"));
    EXPECT_EQ(f.texts()[0], "30");
    EXPECT_TRUE(phpEdellinenEhdolla(f, "Kaupunki = 'Turku'"));
    EXPECT_EQ(f.texts()[0], "10");
    phpViimeinen(f);
    phpSeuraava(f);  // next on the last record
    EXPECT_EQ(f.texts()[0], "40");
}

TEST_F(WebDatabaseOnServer, OneRowAndACount) {
    QStringList cells;
    // The statement doubles the apostrophe as SQL requires, and the cell comes back with a single
    // one.
    ASSERT_TRUE(phpHaeRivi("SELECT Nimi, Kaupunki FROM Asiakas WHERE Nimi = 'O''Brien #1'", cells));
    EXPECT_EQ(cells, QStringList({"O'Brien #1", "Pori"}));
    ASSERT_TRUE(phpHaeRivi("SELECT Numero FROM Asiakas WHERE Nimi LIKE '%& Co'", cells));
    EXPECT_EQ(cells, QStringList({"20"}));
    EXPECT_FALSE(phpHaeRivi("SELECT Nimi FROM Asiakas WHERE Numero = 99", cells));
    // Still the row of the query before: no match leaves the caller's list untouched.
    EXPECT_EQ(cells, QStringList({"20"}));
    // The service's error text (a statement the server refuses) counts as no row.
    EXPECT_FALSE(phpHaeRivi("SELECT Puuttuu FROM Asiakas", cells));

    int count = 0;
    // The constant 'n' only fills the first cell, because the count is read from the second.
    EXPECT_TRUE(phpHaeRivit("SELECT 'n', COUNT(*) FROM Asiakas WHERE Kaupunki = 'Turku'", count));
    EXPECT_EQ(count, 2);
    // For a statement that writes, the number is that of the rows affected: one, as record 40
    // moves from Pori to Turku.
    EXPECT_TRUE(phpHaeRivit("UPDATE Asiakas SET Kaupunki = 'Turku' WHERE Numero = 40", count));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(phpHaeRivit("INSERT INTO Asiakas VALUES (50, 'a+b=c', 'Vaasa')", count));
    EXPECT_EQ(count, 1);
    // A plus sign left bare in a query string is commonly read as a blank, so getting "a+b=c" back
    // shows that it was sent encoded.
    ASSERT_TRUE(phpHaeRivi("SELECT Nimi FROM Asiakas WHERE Numero = 50", cells));
    EXPECT_EQ(cells, QStringList({"a+b=c"}));
    // Every statement reached the script exactly as it was written.
    EXPECT_TRUE(stub_->statements().contains("SELECT Numero FROM Asiakas WHERE Nimi LIKE '%& Co'"));
}

}  // namespace
