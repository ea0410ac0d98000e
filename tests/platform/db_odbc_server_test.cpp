// What only the server kind has: logging in, data source names, other
// clients holding locks, the server's exact amounts, keys of every kind, and
// the server committing table definitions by itself.

#include "db_test_support.h"
#include "platform/datacontrol/data_control.h"
#include "platform/db/catalogue.h"
#include "platform/db/compact.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/odbc_connect.h"
#include "platform/db/odbc_connection_p.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_script.h"
#include "platform/db/workspace.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

using namespace kx::platform;
using namespace kx::platform::db;
using kx::test::errorOf;

namespace {

// Runs its tests against a live MariaDB server and skips them when none can be used. Databases
// come from dbs, while socket, user and password let a test put together a login of its own, right
// or deliberately wrong.
class DbOdbcServer : public ::testing::Test {
  protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so the settings
        // below are read only when there is a server to use them with.
        if (!kx::test::TestDatabases::serverAvailable())
            GTEST_SKIP() << kx::test::testServerMissingReason().toStdString();
        socket = qEnvironmentVariable("KX_TEST_MARIADB_SOCKET");
        user = qEnvironmentVariable("KX_TEST_MARIADB_USER");
        password = qEnvironmentVariable("KX_TEST_MARIADB_PASSWORD");
    }
    // Transaction levels belong to Workspace as a whole, not to one test. A test that stops at a
    // failed ASSERT may leave a level open, and the next test would then begin inside it.
    void TearDown() override {
        while (Workspace::depth() > 0) Workspace::rollback();
    }

    // A connection text without a data source name, built as the login builds it.
    QString textFor(const QString& database, const QString& who, const QString& secret) const {
        OdbcLogin login;
        // The driver name is fixed here and braced by hand, but the socket path comes from the
        // environment and may hold marks of its own, so it goes through odbcBracedValue.
        login.attributes = "DRIVER={MariaDB Unicode};SOCKET=" + odbcBracedValue(socket);
        login.database = database;
        login.user = who;
        login.password = secret;
        return buildOdbcConnectionText(login);
    }

    // A member of the fixture, so it is built before SetUp runs, also for a test that is then
    // skipped.
    kx::test::TestDatabases dbs{kx::test::Backend::MariaDB};
    QString socket, user, password;
};

// The database's name on the server, from its connection text.
QString databaseOf(const QString& text) {
    // Parsing takes the braces off, so the result can be compared with a message, put in an SQL
    // text or given to textFor, which braces it again.
    return odbcAttribute(parseOdbcConnectionText(text), {"DATABASE"});
}

}  // namespace

TEST_F(DbOdbcServer, AFailedLoginGivesTheServersWordsButNeverThePassword) {
    const QString target = dbs.makeEmpty("a");
    const QString database = databaseOf(target);
    // The semicolon and the brace would cut this password in two if it were not braced. The check
    // below looks for the part after the semicolon, so hiding only the part before it is not
    // enough.
    const QString wrong = "Väärä;salasana}";
    QString text;
    EXPECT_EQ(errorOf([&] { (void)Database::openServer(textFor(database, user, wrong)); }, &text),
              3151);
    EXPECT_TRUE(text.contains("Access denied for user '" + user + "'")) << text.toStdString();
    EXPECT_TRUE(text.contains("'" + database + "'")) << text.toStdString();
    EXPECT_FALSE(text.contains("salasana")) << text.toStdString();
    EXPECT_FALSE(text.contains("[ma-")) << "the driver's own prefixes are left out";
    // No handle is open in this test, so a connection counted here would be one that the failed
    // login left behind.
    EXPECT_EQ(liveConnectionCount(), 0);

    // Nor when the password is the server's to quote.
    EXPECT_EQ(errorOf(
                  [&] {
                      (void)Database::openServer(textFor("", user, password) + ";DATABASE={" +
                                                 password + "x}");
                  },
                  &text),
              3151);
    // The password, followed by an x, was also given as the database name, which the server quotes
    // when it refuses it. Masking the PWD attribute alone would leave it readable there.
    EXPECT_FALSE(text.contains(password)) << text.toStdString();
}

TEST_F(DbOdbcServer, AServerOrDataSourceThatCannotBeReachedSaysSo) {
    QString text;
    // Nothing listens at this path, so the failure comes before any login; the text still holds
    // the real password, which must not come along into the message.
    const QString noSocket = "DRIVER={MariaDB Unicode};SOCKET={/nonexistent/kx.sock};UID={" + user +
                             "};PWD={" + password + "}";
    EXPECT_EQ(errorOf([&] { (void)Database::openServer(noSocket); }, &text), 3151);
    EXPECT_TRUE(text.contains("/nonexistent/kx.sock")) << text.toStdString();
    EXPECT_FALSE(text.contains(password));

    EXPECT_EQ(errorOf([&] { (void)Database::openServer("DSN={Ei ole};UID={x};PWD={y}"); }, &text),
              3151);
    EXPECT_TRUE(text.contains("'Ei ole'")) << text.toStdString();

    // A text that is not a connection text never reaches the driver.
    EXPECT_EQ(errorOf([&] { (void)Database::openServer("DRIVER={MariaDB Unicode;PWD=x"); }, &text),
              3151);
    // The prefix alone names neither a data source nor a driver, so it is refused as a bad
    // connection text.
    EXPECT_EQ(errorOf([&] { (void)Database::openServer("ODBC;"); }), 3151);
}

TEST_F(DbOdbcServer, UserNamesAndPasswordsWithMarksLogInAsTyped) {
    // A user whose name and password hold every mark of a connection text.
    kx::test::OdbcConnection admin(*kx::test::testServerConnectionText());
    // The process id keeps test runs sharing one server from creating the same user: with id 4711
    // the name is "kx;u}4711=x".
    const QString who = QStringLiteral("kx;u}%1=x").arg(QCoreApplication::applicationPid());
    const QString secret = "p;w}}d{=1";
    // Takes its argument by value because replace() changes the string in place; the caller's name
    // and password must stay as typed for the login later.
    const auto sqlText = [](QString s) { return "'" + s.replace("'", "''") + "'"; };
    admin.execute("CREATE USER " + sqlText(who) + "@'localhost' IDENTIFIED BY " + sqlText(secret));
    // A user belongs to the server and not to a test database, so it has to be dropped separately,
    // also when the test ends early. Being declared after admin, this object is destroyed while
    // that connection is still open. The error is swallowed because one leaving a destructor would
    // end the program.
    struct DropUser {
        kx::test::OdbcConnection& admin;
        QString sql;
        ~DropUser() {
            try {
                admin.execute(sql);
            } catch (const kx::test::OdbcError&) {
            }
        }
    } drop{admin, "DROP USER " + sqlText(who) + "@'localhost'"};

    // The new user has been granted nothing, so the login names no database and the query reads no
    // table.
    Database db = Database::openServer(textFor("", who, secret));
    Recordset rs = db.openRecordset("SELECT 1 + 1 AS Kaksi", RecordsetType::Snapshot);
    EXPECT_EQ(rs.value("Kaksi").toInt(), 2);
    db.close();

    // An attribute typed into the user name stays part of the name.
    const QString target = dbs.makeEmpty("a");
    QString text;
    // The user and the password inside the name are the real ones. If the semicolon ended the
    // name, they could be taken as a login of their own; kept whole, the name is one the server
    // does not know.
    EXPECT_EQ(errorOf(
                  [&] {
                      (void)Database::openServer(
                          textFor(databaseOf(target), user + ";PWD=" + password, "x"));
                  },
                  &text),
              3151);
    EXPECT_TRUE(text.contains("Access denied for user '" + user + ";PWD=")) << text.toStdString();
}

TEST_F(DbOdbcServer, ADataSourceNameOfOdbcIni) {
    const QString target = dbs.makeEmpty("a");
    const QString ini = dbs.folder().file("odbc.ini");
    // The section name holds a space, a brace and a semicolon, so the driver manager finds it only
    // if the name comes through the connection text unchanged.
    kx::test::writeFileBytes(ini, QStringLiteral("[KX }testi;lahde]\nDriver=MariaDB Unicode\n"
                                                 "Socket=%1\nDatabase=%2\n")
                                      .arg(socket, databaseOf(target))
                                      .toUtf8());
    // The variable belongs to the whole process, so it is put back before anything is checked;
    // later tests would otherwise look for their data sources in this test's file.
    const QByteArray saved = qgetenv("ODBCINI");
    qputenv("ODBCINI", ini.toLocal8Bit());
    OdbcLogin login;
    login.dsn = "KX }testi;lahde";
    login.user = user;
    login.password = password;
    QString name;
    // errorOf turns a failure into a number, so the lines that restore the variable are reached
    // either way; 0 means that no error came.
    const int number = errorOf([&] {
        Database db = Database::openServer("ODBC;" + buildOdbcConnectionText(login));
        name = db.name();
    });
    // A null array means the variable was not set at all. Writing it back as an empty text would
    // leave it set, which is a different state.
    if (saved.isNull())
        qunsetenv("ODBCINI");
    else
        qputenv("ODBCINI", saved);
    EXPECT_EQ(number, 0);
    // The login gave no database, so the name can only come from the Database line of the ini
    // entry.
    EXPECT_EQ(name, databaseOf(target));
}

TEST_F(DbOdbcServer, ARowAnotherClientHoldsIs3260AndTheChangeStaysPending) {
    // The wait is one second only while the database is opened, so the connection has to take it
    // up then. The refusals below come after about a second, and connections opened later get ten.
    detail::OdbcConnection::setLockWaitSeconds(1);
    const QString target =
        dbs.make("a", {"CREATE TABLE [Rivit] ([ID] COUNTER PRIMARY KEY, [Nimi] TEXT(20))",
                       "INSERT INTO [Rivit] ([Nimi]) VALUES ('eka')"});
    Database db = Database::openServer(target);
    detail::OdbcConnection::setLockWaitSeconds(10);
    Recordset rs = db.openRecordset("Rivit");

    kx::test::OdbcConnection other(target);
    // Without autocommit the row lock of the update lasts until the ROLLBACK below; with it the
    // server would let the row go at once and nothing would collide.
    other.execute("SET autocommit = 0");
    other.execute("UPDATE Rivit SET Nimi = 'toinen' WHERE ID = 1");  // holds the row

    QString text;
    EXPECT_EQ(
        errorOf([&] { db.execute("UPDATE [Rivit] SET [Nimi] = 'kolmas' WHERE [ID] = 1"); }, &text),
        3260);
    EXPECT_TRUE(text.contains("'" + db.name() + "'")) << text.toStdString();
    // Stands outside errorOf, so it has to succeed while the other client holds the row; only
    // update() meets the lock.
    rs.edit();
    rs.setValue("Nimi", Value("neljäs"));
    EXPECT_EQ(errorOf([&] { rs.update(); }), 3260);
    EXPECT_EQ(rs.editMode(), EditMode::Editing);
    other.execute("ROLLBACK");
    // There is no new edit() or setValue(): this sends the change that was kept when the first
    // update failed.
    rs.update();
    EXPECT_EQ(rs.value("Nimi").toText(), "neljäs");
    EXPECT_EQ(other.query("SELECT Nimi FROM Rivit")[0][0], QString("neljäs"));
}

TEST_F(DbOdbcServer, AmountsAreExactAndSinglesReadAsWritten) {
    const QString target = dbs.make(
        "a", {"CREATE TABLE [Summat] ([ID] COUNTER PRIMARY KEY, [Summa] CURRENCY, [Osuus] SINGLE, "
              "[Pvm] DATETIME)"});
    Database db = Database::openServer(target);
    // The raw value -12345678901234567 is odd and beyond 2^53, about 9.007e15, so a detour through
    // a double would change its last digit.
    const Money amounts[] = {
        Money::max(),      Money::min(),         Money::fromRaw(-12345678901234567),
        Money::fromRaw(1), Money::fromCents(-1), Money::fromUnits(0)};
    Recordset rs = db.openRecordset("Summat");
    for (const Money& m : amounts) {
        rs.addNew();
        rs.setValue("Summa", Value(m));
        rs.setValue("Osuus", Value(0.1));
        rs.setValue("Pvm", Value(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))));
        rs.update();
    }
    Recordset back =
        db.openRecordset("SELECT * FROM [Summat] ORDER BY [ID]", RecordsetType::Snapshot);
    for (const Money& m : amounts) {
        ASSERT_FALSE(back.eof());
        EXPECT_EQ(back.value("Summa"), Value(m)) << m.raw();
        // As a single, 0.1 is stored as about 0.100000001. It equals the double 0.1 again only if
        // it is read by its short decimal form and not simply widened.
        EXPECT_EQ(back.value("Osuus").toDouble(), 0.1);
        EXPECT_EQ(back.value("Pvm"), Value(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))));
        back.moveNext();
    }
    Recordset sum = db.openRecordset("SELECT SUM(Summa) AS S FROM [Summat] WHERE [ID] > 2",
                                     RecordsetType::Snapshot);
    // Rows 1 and 2, the largest and smallest amounts, are left out. One cent is 100 raw units, so
    // the rest adds up to -12345678901234567 + 1 - 100 + 0 = -12345678901234666.
    EXPECT_EQ(sum.value("S").toMoney(), Money::fromRaw(-12345678901234567 + 1 - 100));
    // A parameter amount is compared exactly too.
    Recordset one = db.openRecordset("SELECT ID FROM [Summat] WHERE [Summa] = ?",
                                     RecordsetType::Snapshot, {Value(Money::fromRaw(1))});
    EXPECT_EQ(one.recordCount(), 1);
    EXPECT_TRUE(back.findFirst("Summa = 0.0001"));
    // Money::fromRaw(1), that is 0.0001, was the fourth amount added, and the counter numbers the
    // rows from 1.
    EXPECT_EQ(back.value("ID").toInt(), 4);
}

TEST_F(DbOdbcServer, RowsOfTablesWithOtherKeysAreWrittenByTheirKeys) {
    const QString target = dbs.make(
        "a", {"CREATE TABLE [Koodit] ([KoodiNimi] TEXT(50) NOT NULL PRIMARY KEY, [Teksti] MEMO)",
              "INSERT INTO [Koodit] VALUES ('Maa', 'Suomi')",
              "INSERT INTO [Koodit] VALUES ('Kieli', 'suomi')",
              "CREATE TABLE [Tilit] ([Nro] TEXT(10) NOT NULL, [Kausi] LONG NOT NULL, [Nimi] "
              "TEXT(30), CONSTRAINT [PrimaryKey] PRIMARY KEY ([Nro], [Kausi]))",
              "INSERT INTO [Tilit] VALUES ('1910', 2023, 'Pankki')",
              "INSERT INTO [Tilit] VALUES ('1910', 2024, 'Pankki')",
              // No primary key, but a unique index of fields that are never Null.
              "CREATE TABLE [Avaimet] ([Tunnus] LONG NOT NULL, [Arvo] TEXT(10))",
              "CREATE UNIQUE INDEX [Tunnus] ON [Avaimet] ([Tunnus])",
              "INSERT INTO [Avaimet] VALUES (7, 'seitsemän')",
              // A unique index that lets Nulls in picks no row.
              "CREATE TABLE [Vapaat] ([Tunnus] LONG, [Arvo] TEXT(10))",
              "CREATE UNIQUE INDEX [Tunnus] ON [Vapaat] ([Tunnus])",
              "INSERT INTO [Vapaat] VALUES (1, 'yksi')"});
    Database db = Database::openServer(target);

    Recordset koodit = db.openRecordset("SELECT * FROM [Koodit] ORDER BY [KoodiNimi]");
    ASSERT_TRUE(koodit.updatable());
    EXPECT_EQ(koodit.value("KoodiNimi").toText(), "Kieli");
    koodit.edit();
    koodit.setValue("KoodiNimi", Value("Kielet"));  // the key itself changes
    // The recordset has to remember "Kielet" as the row's key from here on; a search for "Kieli"
    // in the next update would match no row.
    koodit.update();
    koodit.edit();
    koodit.setValue("Teksti", Value("suomi, ruotsi"));
    koodit.update();  // found again by its new key
    koodit.addNew();
    koodit.setValue("KoodiNimi", Value("Valuutta"));
    koodit.update();
    // deleteRecord() acts on the current row, so the bookmark first moves to the row just added.
    // Without the move another row could be deleted.
    koodit.setBookmark(koodit.lastModified());
    EXPECT_EQ(koodit.value("KoodiNimi").toText(), "Valuutta");
    koodit.deleteRecord();

    // Both accounts have Nro '1910', so the update must pick its row by Nro and Kausi together. By
    // Nro alone it would also rename the row of 2023, which the check below expects to stay
    // "Pankki".
    Recordset tilit = db.openRecordset("SELECT * FROM [Tilit] WHERE [Kausi] = 2024");
    ASSERT_TRUE(tilit.updatable());
    tilit.edit();
    tilit.setValue("Nimi", Value("Pankkitili"));
    tilit.update();

    Recordset avaimet = db.openRecordset("Avaimet");
    EXPECT_TRUE(avaimet.updatable());
    avaimet.edit();
    avaimet.setValue("Arvo", Value("7"));
    avaimet.update();
    // Opening such a table still works; it is only writing through the recordset that is not
    // offered.
    EXPECT_FALSE(db.openRecordset("Vapaat").updatable());

    // Reads over a connection of its own, so the checks see what the server holds and not what the
    // recordsets remember.
    kx::test::OdbcConnection check(target);
    const auto rows = check.query("SELECT KoodiNimi, Teksti FROM Koodit ORDER BY KoodiNimi");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], QString("Kielet"));
    EXPECT_EQ(rows[0][1], QString("suomi, ruotsi"));
    EXPECT_EQ(rows[1][0], QString("Maa"));
    const auto accounts = check.query("SELECT Kausi, Nimi FROM Tilit ORDER BY Kausi");
    EXPECT_EQ(accounts[0][1], QString("Pankki"));
    EXPECT_EQ(accounts[1][1], QString("Pankkitili"));
    EXPECT_EQ(check.query("SELECT Arvo FROM Avaimet")[0][0], QString("7"));
}

TEST_F(DbOdbcServer, StatementsCannotSteerTheServer) {
    const QString target = dbs.make("a", {"CREATE TABLE [A] ([ID] COUNTER PRIMARY KEY)"});
    Database db = Database::openServer(target);
    // These would end a transaction, change locking or reach beyond the database without the
    // workspace knowing. Only the refusal matters here, so no particular number is expected.
    for (const char* sql : {"COMMIT", "ROLLBACK", "SET autocommit = 0", "LOCK TABLES A WRITE",
                            "DROP DATABASE x", "GRANT ALL ON *.* TO x"}) {
        EXPECT_NE(errorOf([&] { db.execute(sql); }), 0) << sql;
    }
    EXPECT_EQ(errorOf([&] { db.execute("COMMIT"); }), 3129);  // a bare name is no statement
    // The refusals leave the handle usable, and the row is written and counted as usual.
    EXPECT_EQ(db.execute("INSERT INTO [A] ([ID]) VALUES (5)"), 1);
}

TEST_F(DbOdbcServer, TheServerCommitsWhatATransactionWroteBeforeATableDefinition) {
    // The server ends its transaction by itself before it defines a table; the
    // workspace's inner levels begin again after the definition, so that
    // rolling one back still undoes only its own writes.
    const QString target =
        dbs.make("a", {"CREATE TABLE [Rivit] ([Nro] LONG PRIMARY KEY, [Teksti] TEXT(20))"});
    Database db = Database::openServer(target);
    Transaction outer;
    db.execute("INSERT INTO [Rivit] ([Nro]) VALUES (1)");
    Workspace::beginTrans();
    db.execute("CREATE TABLE [Uusi] ([X] LONG)");
    db.execute("INSERT INTO [Rivit] ([Nro]) VALUES (2)");
    // Undoes row 2 only. Row 1 and the table Uusi were already committed when the table was
    // defined.
    Workspace::rollback();
    db.execute("INSERT INTO [Rivit] ([Nro]) VALUES (3)");
    // Row 1 counts as committed although the outer transaction is still open, while row 3 is
    // pending and goes with the rollback below.
    EXPECT_EQ(dbs.committedRows(target, "Rivit"), 1);
    outer.rollback();
    kx::test::OdbcConnection check(target);
    const auto rows = check.query("SELECT Nro FROM Rivit ORDER BY Nro");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], QString("1"));
    // Found in small letters although it was created as "Uusi", so table names are matched without
    // regard to case.
    EXPECT_TRUE(hasTable(db, "uusi"));
}

TEST_F(DbOdbcServer, EveryShippedSchemaRunsOnTheServer) {
    const QDir schemas(QStringLiteral(KX_SOURCE_DATA_DIR "/schema"));
    // Captures the name between the brackets, so "create table [Rivit]" gives "Rivit".
    static const QRegularExpression create(R"(CREATE\s+TABLE\s+\[([^\]]+)\])",
                                           QRegularExpression::CaseInsensitiveOption);
    for (const QString& script : schemas.entryList({"*.sql"}, QDir::Files)) {
        // Each script gets an empty database of its own, so a table left by one script cannot make
        // another one pass.
        Database db = Database::openServer(dbs.makeEmpty(script));
        const QString text = QString::fromUtf8(kx::test::readFileBytes(schemas.filePath(script)));
        EXPECT_EQ(errorOf([&] { runJetScript(db, text, script, schemas.path()); }), 0)
            << script.toStdString();
        // A run without errors is not taken as proof: every table found in the script's text is
        // looked up in the database as well.
        for (auto m = create.globalMatch(text); m.hasNext();) {
            const QString table = m.next().captured(1);
            EXPECT_TRUE(hasTable(db, table)) << script.toStdString() << ": " << table.toStdString();
        }
        EXPECT_TRUE(integrityCheck(db).isEmpty()) << script.toStdString();
    }
}

TEST_F(DbOdbcServer, ALostConnectionIsReportedAndTheNextOpenConnectsAgain) {
    const QString target =
        dbs.make("a", {"CREATE TABLE [Rivit] ([Nro] LONG PRIMARY KEY, [Teksti] TEXT(20))"});
    Database db = Database::openServer(target);
    {
        Transaction tx;
        db.execute("INSERT INTO [Rivit] ([Nro]) VALUES (1)");
        // The server ends the connection: the only one on this test's database.
        kx::test::OdbcConnection admin(*kx::test::testServerConnectionText());
        // The admin connection works outside the test's database, so filtering by database name
        // leaves it out of the list.
        const auto ids = admin.query("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = '" +
                                     databaseOf(target) + "'");
        // Exactly one is required, so that the KILL below ends the connection behind db and no
        // other.
        ASSERT_EQ(ids.size(), 1u);
        admin.execute("KILL " + *ids[0][0]);

        QString text;
        EXPECT_EQ(errorOf([&] { db.execute("INSERT INTO [Rivit] ([Nro]) VALUES (2)"); }, &text),
                  3146);
        EXPECT_FALSE(text.isEmpty());
        // What the transaction wrote is gone with the connection, and saying
        // otherwise would report lost writes as saved.
        EXPECT_EQ(errorOf([&] { tx.commit(); }), 3034);
    }  // the step ends: its level is gone
    EXPECT_EQ(Workspace::depth(), 0);

    // A new handle gets a new connection; the old one stays broken until it closes.
    Database again = Database::openServer(target);
    // Handles with the same text normally share a connection, and db is still open here. The lost
    // connection must not be handed to the new handle.
    EXPECT_FALSE(again.sharesConnectionWith(db));
    EXPECT_EQ(again.execute("INSERT INTO [Rivit] ([Nro]) VALUES (3)"), 1);
    // Only row 3 is there: row 1 was lost with its connection and row 2 was never accepted.
    EXPECT_EQ(dbs.committedRows(target, "Rivit"), 1);
}

TEST_F(DbOdbcServer, ADataControlOpensItsRecordSourceOnTheServer) {
    const QString target =
        dbs.make("a", {"CREATE TABLE [Asiakkaat] ([ID] COUNTER PRIMARY KEY, [Nimi] TEXT(20))",
                       "INSERT INTO [Asiakkaat] ([Nimi]) VALUES ('Oy Ab')"});
    DataControl control;
    control.setConnect("ODBC;" + target);  // as the current database's connect string
    control.setOptions(1);
    control.setRecordSource("SELECT * FROM [Asiakkaat] ORDER BY [Nimi]");
    // The connection, options and record source are set first, because this call opens the
    // database and the recordset from them.
    control.refresh();
    EXPECT_TRUE(control.database().isServer());
    // Held by reference, so the edit goes through the control's own recordset and not through a
    // second one.
    Recordset& rs = control.recordset();
    EXPECT_EQ(rs.value("Nimi").toText(), "Oy Ab");
    rs.edit();
    rs.setValue("Nimi", Value("Oy Ab Ltd"));
    rs.update();
    EXPECT_EQ(dbs.committedRows(target, "Asiakkaat"), 1);
}
