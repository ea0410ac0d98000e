// Translated Jet statements run on a real MariaDB: the private server that
// scripts/test.sh starts, reached through unixODBC and the "MariaDB Unicode"
// driver. Each test works in a database of its own. Without the server
// (KX_TEST_MARIADB_SOCKET unset, as when ctest runs alone) the tests skip.

#include "common/odbc_test_helper.h"
#include "common/test_support.h"
#include "platform/db/jet_mariadb_session.h"
#include "platform/db/sql_dialect.h"
#include "platform/error.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QLocale>
#include <memory>

using kx::platform::db::Dialect;
using kx::platform::db::translateJet;
using kx::test::OdbcConnection;
using kx::test::OdbcError;
using kx::test::OdbcRow;
using kx::test::OdbcValue;
using kx::test::ScratchDatabase;

namespace {

QString jetText(const char* text) { return QString::fromUtf8(text); }

// A row written as texts, "NULL" for Null.
std::vector<QStringList> shown(const std::vector<OdbcRow>& rows) {
    std::vector<QStringList> out;
    for (const OdbcRow& r : rows) {
        QStringList values;
        for (const OdbcValue& v : r) values << (v ? *v : QStringLiteral("NULL"));
        out.push_back(values);
    }
    return out;
}

std::vector<QStringList> expected(std::initializer_list<std::initializer_list<const char*>> rows) {
    std::vector<QStringList> out;
    for (const auto& r : rows) {
        QStringList values;
        for (const char* v : r) values << QString::fromUtf8(v);
        out.push_back(values);
    }
    return out;
}

std::string describe(const std::vector<QStringList>& rows) {
    std::string s;
    for (const QStringList& r : rows)
        s += "[" + r.join(QStringLiteral(" | ")).toStdString() + "]\n";
    return s;
}

class MariadbRun : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!kx::test::testServerConnectionText())
            GTEST_SKIP() << kx::test::testServerMissingReason().toStdString();
        db_ = std::make_unique<ScratchDatabase>(kx::platform::db::mariadbSessionStatements());
    }

    OdbcConnection& server() { return db_->connection(); }

    // Translates and runs a Jet statement.
    void run(const QString& jetSql) { server().execute(translateJet(jetSql, Dialect::MariaDB)); }
    void run(const char* jetSql) { run(jetText(jetSql)); }
    void runAll(std::initializer_list<const char*> statements) {
        for (const char* s : statements) run(s);
    }
    std::vector<QStringList> rows(const char* jetSql) {
        return shown(server().query(translateJet(jetText(jetSql), Dialect::MariaDB)));
    }
    void expectRows(const char* jetSql, const std::vector<QStringList>& want) {
        SCOPED_TRACE(jetSql);
        const auto got = rows(jetSql);
        EXPECT_EQ(got, want) << "got:\n" << describe(got) << "want:\n" << describe(want);
    }
    std::vector<QStringList> sql(const QString& text) { return shown(server().query(text)); }

    // The accounts journal of the examples: Finnish names with blanks and
    // letters of their own, a currency column, dates and a yes/no field.
    void makeJournal() {
        runAll(
            {"CREATE TABLE [Päiväkirja] ([Vienti nro] COUNTER, [Tosite] LONG NOT NULL, "
             "[Päiväys] DATETIME, [Tili] TEXT(10), [Vienti mk] CURRENCY, [Selite] TEXT(50), "
             "[Suljettu] YESNO DEFAULT False)",
             "INSERT INTO Päiväkirja (Tosite, Päiväys, Tili, [Vienti mk], Selite, Suljettu) "
             "VALUES (1, #01/15/2024#, '1910', 1234.5678, 'Myynti Äijälä', True)",
             "INSERT INTO Päiväkirja (Tosite, Päiväys, Tili, [Vienti mk], Selite) VALUES (1, "
             "#01/15/2024#, '3000', -1234.5678, 'Myynti äijälä')",
             "INSERT INTO Päiväkirja (Tosite, Päiväys, Tili, [Vienti mk], Selite) VALUES (2, "
             "#02/29/2024 13:05:00#, '1910', 0.1, 'Kahvi')",
             "INSERT INTO Päiväkirja (Tosite, Päiväys, Tili, [Vienti mk], Selite) VALUES (2, "
             "#02/29/2024 13:05:00#, '4000', 0.2, 'Åke Öhman')",
             "INSERT INTO Päiväkirja (Tosite, Päiväys, Tili, [Vienti mk], Selite) VALUES (3, "
             "#12/31/2024#, '1910', 100, Null)"});
    }

    std::unique_ptr<ScratchDatabase> db_;
};

}  // namespace

TEST_F(MariadbRun, CreatesEveryColumnTypeAsTheCatalogueExpects) {
    run("CREATE TABLE [Tyypit] ([Id] COUNTER, [Kyllä] YESNO, [Tavu] BYTE, [Kokonais] SHORT, "
        "[Pitkä] LONG, [Raha] CURRENCY, [Yksi] SINGLE, [Kaksi] DOUBLE, [Päivä] DATETIME, "
        "[Teksti] TEXT(20), [Oletus] TEXT, [Muistio] MEMO, [Kuva] LONGBINARY)");
    const auto columns = sql(QStringLiteral(
        "SELECT COLUMN_NAME, COLUMN_TYPE, IFNULL(CHARACTER_MAXIMUM_LENGTH, ''), "
        "IFNULL(COLLATION_NAME, ''), EXTRA, COLUMN_KEY FROM information_schema.COLUMNS WHERE "
        "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'tyypit' ORDER BY ORDINAL_POSITION"));
    const char* c = "utf8mb4_uca1400_swedish_nopad_as_ci";
    EXPECT_EQ(columns, expected({
                           {"Id", "int(11)", "", "", "auto_increment", "PRI"},
                           {"Kyllä", "tinyint(4)", "", "", "", ""},
                           {"Tavu", "tinyint(3) unsigned", "", "", "", ""},
                           {"Kokonais", "smallint(6)", "", "", "", ""},
                           {"Pitkä", "int(11)", "", "", "", ""},
                           {"Raha", "decimal(19,4)", "", "", "", ""},
                           {"Yksi", "float", "", "", "", ""},
                           {"Kaksi", "double", "", "", "", ""},
                           {"Päivä", "datetime", "", "", "", ""},
                           {"Teksti", "varchar(20)", "20", c, "", ""},
                           {"Oletus", "varchar(255)", "255", c, "", ""},
                           {"Muistio", "longtext", "4294967295", c, "", ""},
                           {"Kuva", "longblob", "4294967295", "", "", ""},
                       }))
        << describe(columns);

    // Each type keeps what Jet puts in it; True is -1, money is exact.
    run("INSERT INTO Tyypit (Kyllä, Tavu, Kokonais, Pitkä, Raha, Yksi, Kaksi, Päivä, Teksti, "
        "Muistio) VALUES (True, 255, -32768, 2147483647, 922337203685477.5807, 0.5, 0.1, "
        "#2/29/2024 13:05:09#, 'Äijälä', 'Rivi 1')");
    run("INSERT INTO Tyypit (Kyllä, Tavu, Teksti) VALUES (False, 0, 'toinen')");
    server().execute(QStringLiteral("UPDATE `Tyypit` SET `Kuva` = X'00FF41' WHERE `Id` = 1"));
    expectRows(
        "SELECT Id, Kyllä, Tavu, Kokonais, Pitkä, Raha, Yksi, Kaksi, Päivä, Teksti, "
        "Oletus, Muistio FROM Tyypit ORDER BY Id",
        expected({{"1", "-1", "255", "-32768", "2147483647", "922337203685477.5807", "0.5", "0.1",
                   "2024-02-29 13:05:09", "Äijälä", "NULL", "Rivi 1"},
                  {"2", "0", "0", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "toinen", "NULL",
                   "NULL"}}));
    EXPECT_EQ(sql(QStringLiteral("SELECT HEX(`Kuva`) FROM `Tyypit` ORDER BY `Id`")),
              expected({{"00FF41"}, {"NULL"}}));
}

TEST_F(MariadbRun, RefusesValuesThatDoNotFitTheirColumn) {
    run("CREATE TABLE T (Id COUNTER, Lyhyt TEXT(5), Tavu BYTE)");
    // A text too long for its field and a byte out of range are errors, as
    // in Jet, not silently cut.
    EXPECT_THROW(run("INSERT INTO T (Lyhyt) VALUES ('kuusi6')"), OdbcError);
    EXPECT_THROW(run("INSERT INTO T (Tavu) VALUES (256)"), OdbcError);
    run("INSERT INTO T (Lyhyt, Tavu) VALUES ('viisi', 255)");
    expectRows("SELECT COUNT(*) FROM T", expected({{"1"}}));
}

TEST_F(MariadbRun, SelectsWithDatesLikeMonthsUnionTopAndSums) {
    makeJournal();
    // Dates as Jet writes them, and BETWEEN over a whole day's times.
    expectRows("SELECT [Vienti nro] FROM Päiväkirja WHERE Päiväys = #01/15/2024# ORDER BY 1",
               expected({{"1"}, {"2"}}));
    expectRows(
        "SELECT Tili FROM Päiväkirja WHERE Päiväys BETWEEN #2/29/2024# AND #2/29/2024 "
        "23:59:59# ORDER BY Tili",
        expected({{"1910"}, {"4000"}}));
    expectRows("SELECT Tosite FROM Päiväkirja WHERE Päiväys Like #12/31/2024#", expected({{"3"}}));
    // Like with Jet's wildcards, ignoring case and keeping ä apart from a.
    expectRows("SELECT [Vienti nro] FROM Päiväkirja WHERE Selite LIKE '*ÄIJÄ*' ORDER BY 1",
               expected({{"1"}, {"2"}}));
    expectRows("SELECT COUNT(*) FROM Päiväkirja WHERE Selite LIKE '*aija*'", expected({{"0"}}));
    expectRows("SELECT Selite FROM Päiväkirja WHERE Selite LIKE '[å-ö]*' ORDER BY Selite",
               expected({{"Åke Öhman"}}));
    expectRows("SELECT Tili FROM Päiväkirja WHERE Tili LIKE '#9#0' ORDER BY [Vienti nro]",
               expected({{"1910"}, {"1910"}, {"1910"}}));
    expectRows("SELECT COUNT(*) FROM Päiväkirja WHERE Selite NOT LIKE 'M?ynti*'",
               expected({{"2"}}));
    // MONTH and YEAR grouped, with the exact currency sum.
    expectRows(
        "SELECT YEAR(Päiväys) AS V, MONTH([Päiväys]) AS Kk, SUM([Vienti mk]) AS Summa, "
        "COUNT(*) AS Lkm FROM Päiväkirja GROUP BY YEAR(Päiväys), MONTH(Päiväys) ORDER BY "
        "1, 2",
        expected({{"2024", "1", "0.0000", "2"},
                  {"2024", "2", "0.3000", "2"},
                  {"2024", "12", "100.0000", "1"}}));
    expectRows(
        "SELECT Tili, SUM([Vienti mk]) AS S FROM Päiväkirja GROUP BY Tili HAVING "
        "SUM([Vienti mk]) <> 0 ORDER BY Tili",
        expected({{"1910", "1334.6678"}, {"3000", "-1234.5678"}, {"4000", "0.2000"}}));
    // TOP, and UNION of two selects.
    expectRows("SELECT TOP 2 Tili FROM Päiväkirja ORDER BY [Vienti mk] DESC",
               expected({{"1910"}, {"1910"}}));
    expectRows(
        "SELECT Tili FROM Päiväkirja WHERE Tosite = 1 UNION SELECT Tili FROM Päiväkirja "
        "WHERE Tosite = 3 ORDER BY Tili",
        expected({{"1910"}, {"3000"}}));
    expectRows(
        "(SELECT TOP 1 Tili FROM Päiväkirja WHERE Tosite = 2 ORDER BY Tili DESC) UNION "
        "ALL SELECT Tili FROM Päiväkirja WHERE Tosite = 3",
        expected({{"4000"}, {"1910"}}));
    // FIRST and LAST of a group in the order the rows come.
    expectRows(
        "SELECT Tosite, FIRST(Tili), LAST(Tili) FROM Päiväkirja GROUP BY Tosite ORDER BY "
        "Tosite",
        expected({{"1", "1910", "3000"}, {"2", "1910", "4000"}, {"3", "1910", "1910"}}));
    // True is -1 in the data and in the statement.
    expectRows("SELECT [Vienti nro] FROM Päiväkirja WHERE Suljettu = True", expected({{"1"}}));
    expectRows("SELECT COUNT(*) FROM Päiväkirja WHERE Suljettu = False", expected({{"4"}}));
}

TEST_F(MariadbRun, MatchesNamesAndTextsWithoutRegardToCase) {
    makeJournal();
    // Table and column names in any case (lower_case_table_names=1).
    expectRows("SELECT COUNT([VIENTI NRO]) FROM [PÄIVÄKIRJA]", expected({{"5"}}));
    expectRows("SELECT COUNT(*) FROM päiväkirja WHERE [päiväys] >= #1/1/2024#", expected({{"5"}}));
    // Texts: case is ignored, ä is its own letter after å, and z < å < ä < ö.
    expectRows("SELECT COUNT(*) FROM Päiväkirja WHERE Selite = 'MYYNTI ÄIJÄLÄ'", expected({{"2"}}));
    expectRows("SELECT COUNT(*) FROM Päiväkirja WHERE Selite = 'Myynti Aijala'", expected({{"0"}}));
    run("CREATE TABLE Nimet (Nimi TEXT(10))");
    for (const char* n : {"ö", "Ä", "å", "z", "a", "Z"})
        run(QStringLiteral("INSERT INTO Nimet (Nimi) VALUES ('%1')").arg(QString::fromUtf8(n)));
    const auto ordered = rows("SELECT Nimi FROM Nimet ORDER BY Nimi");
    ASSERT_EQ(ordered.size(), 6u);
    QStringList letters;
    for (const auto& r : ordered) letters << r.front().toLower();
    EXPECT_EQ(letters, QStringList({QStringLiteral("a"), QStringLiteral("z"), QStringLiteral("z"),
                                    QString::fromUtf8("å"), QString::fromUtf8("ä"),
                                    QString::fromUtf8("ö")}));
    expectRows("SELECT COUNT(*) FROM Nimet WHERE Nimi > 'Z'", expected({{"3"}}));
    // A range of letters goes by the same order: å-ö holds ä too.
    expectRows("SELECT COUNT(*) FROM Nimet WHERE Nimi LIKE '[å-ö]'", expected({{"3"}}));
    expectRows("SELECT COUNT(*) FROM Nimet WHERE Nimi LIKE '[a-ä]'", expected({{"5"}}));
}

TEST_F(MariadbRun, ConcatenatesIifsNzsAndDivides) {
    run("CREATE TABLE T (Id LONG, A TEXT(10), B TEXT(10), X DOUBLE, Y LONG)");
    run("INSERT INTO T (Id, A, B, X, Y) VALUES (1, 'a', Null, 7, 2)");
    run("INSERT INTO T (Id, A, B, X, Y) VALUES (2, Null, Null, 1, 3)");
    // & reads Null as empty, and only Null & Null stays Null.
    expectRows(
        "SELECT A & B, A & '-' & B, IIF(B Is Null, 'ei', 'on'), NZ(B, 'tyhjä'), NZ(B) "
        "FROM T ORDER BY Id",
        expected({{"a", "a-", "ei", "tyhjä", ""}, {"NULL", "-", "ei", "tyhjä", ""}}));
    // / divides as floating point even between whole numbers; \ and Mod
    // round their operands first.
    expectRows("SELECT Y / 3, X \\ Y, 7.5 \\ 2, X Mod Y FROM T ORDER BY Id",
               expected({{"0.6666666666666666", "3", "4", "1"}, {"1", "0", "4", "1"}}));
    // A division by zero stops a data change (in a query it gives Null).
    EXPECT_THROW(run("UPDATE T SET X = X / 0"), OdbcError);
    expectRows("SELECT X / 0 FROM T WHERE Id = 1", expected({{"NULL"}}));
}

TEST_F(MariadbRun, KeepsBackslashesAndApostrophesInTextsUnderAnySqlMode) {
    run("CREATE TABLE T (Id LONG, N TEXT(50))");
    run("INSERT INTO T (Id, N) VALUES (1, 'C:\\temp\\')");
    run("INSERT INTO T (Id, N) VALUES (2, '\\'' OR 1=1 OR ''=''')");
    expectRows("SELECT N FROM T ORDER BY Id", expected({{"C:\\temp\\"}, {"\\' OR 1=1 OR '='"}}));
    // A connection without NO_BACKSLASH_ESCAPES, the server's default, reads
    // the same texts: the translation does not rely on the mode.
    OdbcConnection plain(*kx::test::testServerConnectionText(db_->name()),
                         {kx::platform::db::mariadbSessionStatements().front()});
    EXPECT_EQ(
        shown(plain.query(translateJet(jetText("SELECT Id FROM T WHERE N = 'C:\\temp\\' OR N = "
                                               "'\\'' OR 1=1 OR ''='''"),
                                       Dialect::MariaDB))),
        expected({{"1"}, {"2"}}));
    plain.execute(translateJet(
        jetText("INSERT INTO T (Id, N) VALUES (3, 'x\\''); DROP TABLE T; --')"), Dialect::MariaDB));
    EXPECT_EQ(shown(plain.query(QStringLiteral("SELECT N FROM `T` WHERE `Id` = 3"))),
              expected({{"x\\'); DROP TABLE T; --"}}));
}

TEST_F(MariadbRun, ChangesDataThroughJoinsAndAltersTables) {
    runAll({"CREATE TABLE Asiakk (Asiakasnum LONG PRIMARY KEY, Nimi TEXT(30), Tila TEXT(1))",
            "CREATE TABLE Laskut (Laskunro COUNTER, As_Nro LONG, Nimi TEXT(30), Paivays DATETIME)",
            "INSERT INTO Asiakk VALUES (1, 'Uusi nimi', 'A'), (2, 'Poistuva', 'P')",
            "INSERT INTO Laskut (As_Nro, Nimi, Paivays) VALUES (1, 'Vanha', #1/1/2024#), (2, 'X', "
            "#1/2/2024#), (2, 'Y', #1/3/2024#)",
            "UPDATE Laskut INNER JOIN Asiakk ON Laskut.As_Nro = Asiakk.Asiakasnum SET Laskut.Nimi "
            "= Asiakk.Nimi WHERE Asiakk.Tila = 'a'",
            "DELETE Laskut.* FROM Laskut INNER JOIN Asiakk ON Laskut.As_Nro = Asiakk.Asiakasnum "
            "WHERE Asiakk.Tila = 'P'",
            "ALTER TABLE Laskut ADD COLUMN Viite TEXT(20)",
            "ALTER TABLE Laskut ALTER COLUMN Nimi TEXT(100)",
            "CREATE UNIQUE INDEX Viite ON Laskut (Viite)",
            "UPDATE Laskut SET Viite = '1232' WHERE Laskunro = 1"});
    expectRows("SELECT Laskunro, Nimi, Viite FROM Laskut", expected({{"1", "Uusi nimi", "1232"}}));
    // The counter goes on from where it was, and the unique index holds.
    run("INSERT INTO Laskut (As_Nro, Nimi) VALUES (1, 'Seuraava')");
    expectRows("SELECT MAX(Laskunro) FROM Laskut", expected({{"4"}}));
    EXPECT_THROW(run("UPDATE Laskut SET Viite = '1232'"), OdbcError);
    runAll({"DROP INDEX Viite ON Laskut", "ALTER TABLE Laskut ADD CONSTRAINT uk UNIQUE (Viite)",
            "ALTER TABLE Laskut DROP CONSTRAINT uk", "ALTER TABLE Laskut DROP COLUMN Viite"});
    EXPECT_EQ(server().columnNames(QStringLiteral("SELECT * FROM `Laskut`")),
              QStringList({QStringLiteral("Laskunro"), QStringLiteral("As_Nro"),
                           QStringLiteral("Nimi"), QStringLiteral("Paivays")}));
    // Column constraints, defaults and index options of Jet DDL.
    runAll(
        {"CREATE TABLE Rivit (Id COUNTER, Lasku LONG CONSTRAINT fk REFERENCES Laskut "
         "(Laskunro), Koodi TEXT(5) CONSTRAINT uk UNIQUE, Luotu DATETIME DEFAULT Now(), "
         "Auki YESNO DEFAULT True, Maara DOUBLE DEFAULT -1.5)",
         "CREATE INDEX PrimaryKey ON Rivit (Koodi, Lasku) WITH PRIMARY",
         "CREATE INDEX Lasku ON Rivit (Lasku DESC) WITH IGNORE NULL",
         "INSERT INTO Rivit (Lasku, Koodi) VALUES (1, 'a'), (Null, Null), (Null, Null)"});
    expectRows(
        "SELECT Id, Lasku, Koodi, Auki, Maara, IIF(Luotu Is Null, 'ei', 'on') FROM Rivit "
        "ORDER BY Id",
        expected({{"1", "1", "a", "-1", "-1.5", "on"},
                  {"2", "NULL", "NULL", "-1", "-1.5", "on"},
                  {"3", "NULL", "NULL", "-1", "-1.5", "on"}}));
    EXPECT_THROW(run("INSERT INTO Rivit (Lasku, Koodi) VALUES (1, 'A')"), OdbcError);   // uk
    EXPECT_THROW(run("INSERT INTO Rivit (Lasku, Koodi) VALUES (99, 'b')"), OdbcError);  // fk
    run("SELECT * INTO Arkisto FROM Laskut WHERE Paivays < #1/1/2025#");
    expectRows("SELECT COUNT(*) FROM Arkisto", expected({{"1"}}));
    run("DROP TABLE IF EXISTS Arkisto");
    run("DROP TABLE IF EXISTS Arkisto");
}
