// The MySQL script of a company database: the plain and the payroll form,
// byte for byte, each then loaded into the test server in strict mode and
// read back; and what the command refuses.

#include "admin/admin_fixture.h"
#include "admin/server/sql_script.h"
#include "admin/server_script_helpers.h"
#include "common/odbc_test_helper.h"
#include "core/context.h"
#include "platform/db/database.h"
#include "platform/windows1252.h"

#include <QFile>

using namespace kx;
using namespace Qt::Literals::StringLiterals;
namespace db = kx::platform::db;

namespace {

// Payroll rows carry this day in upd_timestamp. Passing a fixed day instead of today's date keeps
// the expected bytes the same on every run.
const QDate kRunDay(2025, 1, 31);

// Row 1 gathers the awkward values. The doubled quote stays doubled, the single backslash is
// written as two, and the non-ASCII text becomes Windows-1252 bytes, with the euro sign as \x80.
// The time 13:45 is dropped because Pvm becomes a DATE, and 12.50 is written as 12.5. Viivakoodi
// comes out as '' in both rows, whether the fixture has digits or Null. Tyhja has no rows, so its
// CREATE TABLE is followed by a blank line and no INSERT.
const char* const kInvoicingFixture = R"(
CREATE TABLE [Asiakk] ([Numero] LONG NOT NULL, [Nimi] TEXT(60), [Osoite] TEXT(60), [Huom] MEMO,
  [Saldo] CURRENCY DEFAULT 0, [Kurssi] DOUBLE, [Pvm] DATETIME, [Viivakoodi] TEXT(40), [Aktiivi] BIT);
CREATE UNIQUE INDEX [Numero] ON [Asiakk] ([Numero]);
CREATE INDEX [NimiOsoite] ON [Asiakk] ([Nimi], [Osoite] DESC);
CREATE TABLE [Tyhja] ([Koodi] TEXT(10), [Arvo] INTEGER);
CREATE TABLE [Yhtio] ([ID] COUNTER PRIMARY KEY, [Nimi] TEXT(100));
INSERT INTO [Asiakk] VALUES (1, 'O''Neil', 'C:\temp', 'Ääkköset €', 12.50, 1.25, #2025-03-04 13:45:00#, '6412345678901', True);
INSERT INTO [Asiakk] VALUES (2, Null, Null, Null, Null, Null, Null, Null, False);
INSERT INTO [Yhtio] ([Nimi]) VALUES ('Yritys Oy');
)";

// Written by hand from the script's layout: CR LF lines, backquoted names.
const char* const kInvoicingScript =
    "-- CREATE DATABASE IF NOT EXISTS `Laskut001`;\r\n"
    "-- USE `Laskut001`;\r\n"
    "\r\n"
    "\r\n"
    "DROP TABLE IF EXISTS `Asiakk`;\r\n"
    "\r\n"
    "CREATE TABLE `Asiakk` (\r\n"
    " `Numero` INTEGER,\r\n"
    " `Nimi` VARCHAR(60),\r\n"
    " `Osoite` VARCHAR(60),\r\n"
    " `Huom` LONGTEXT,\r\n"
    " `Saldo` DECIMAL(12,2) DEFAULT 0,\r\n"
    " `Kurssi` DECIMAL(12,2),\r\n"
    " `Pvm` DATE,\r\n"
    " `Viivakoodi` VARCHAR(40),\r\n"
    " `Aktiivi` TINYINT(1),\r\n"
    " INDEX (`Nimi`,`Osoite`),\r\n"
    " UNIQUE (`Numero`)\r\n"
    ") ENGINE=myisam DEFAULT CHARSET=latin1;\r\n"
    "\r\n"
    "INSERT INTO `Asiakk` VALUES (1, 'O''Neil', 'C:\\\\temp', '\xC4\xE4kk\xF6set \x80', 12.5, 1.25, "
    "'2025-03-04', '', 1);\r\n"
    "INSERT INTO `Asiakk` VALUES (2, Null, Null, Null, Null, Null, Null, '', 0);\r\n"
    "\r\n"
    "DROP TABLE IF EXISTS `Tyhja`;\r\n"
    "\r\n"
    "CREATE TABLE `Tyhja` (\r\n"
    " `Koodi` VARCHAR(10),\r\n"
    " `Arvo` INTEGER\r\n"
    ") ENGINE=myisam DEFAULT CHARSET=latin1;\r\n"
    "\r\n"
    "\r\n"
    "DROP TABLE IF EXISTS `Yhtio`;\r\n"
    "\r\n"
    "CREATE TABLE `Yhtio` (\r\n"
    " `ID` INTEGER AUTO_INCREMENT,\r\n"
    " `Nimi` VARCHAR(100),\r\n"
    " PRIMARY KEY (`ID`)\r\n"
    ") ENGINE=myisam DEFAULT CHARSET=latin1;\r\n"
    "\r\n"
    "INSERT INTO `Yhtio` VALUES (1, 'Yritys Oy');\r\n";

// Tyvi has a row, yet the expected script has no table for it. Rivinro is renamed to row, in the
// column list and in its index alike. The company_id 1 in the expected rows equals the yhtioid of
// the single Yhtio row here.
const char* const kPayrollFixture = R"(
CREATE TABLE [Erittely] ([Kpl] DOUBLE, [Amk] CURRENCY, [Rivinro] LONG);
CREATE INDEX [Rivi] ON [Erittely] ([Rivinro]);
CREATE TABLE [Palkansaajat] ([Nimi] TEXT(30));
CREATE TABLE [Tyvi] ([Tunnus] TEXT(10));
CREATE TABLE [Yhtio] ([yhtioid] LONG, [nimi] TEXT(50), [Tyonantajat] LONG DEFAULT 0);
INSERT INTO [Erittely] VALUES (2.5, 12.50, 3);
INSERT INTO [Palkansaajat] VALUES ('Matti');
INSERT INTO [Tyvi] VALUES ('x');
INSERT INTO [Yhtio] VALUES (1, 'Yritys Oy', Null);
)";

// These are macros because the compiler joins only adjacent string literals; a const char* could
// not stand in the middle of kPayrollScript. The text ends in a comma, so an INDEX or KEY line has
// to follow it.
#define KX_UPD " `upd_timestamp` timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,\r\n"
// Both spaces after KEY belong to the compared bytes. There is no comma, as this is the last entry
// before the closing bracket.
#define KX_KEY " KEY  (`company_id`)\r\n"
#define KX_ENGINE ") ENGINE=myisam DEFAULT CHARSET=latin1;\r\n"

// Capital NULL fills a column the script adds itself, while Null is a null read from the fixture,
// as in the last value before the date of palkat_yhtio. Lines beginning with -- are SQL comments
// that the server does not run, but they are compared like the rest. When editing a \x escape,
// note that it swallows any hex digits that follow: \xE4 directly before a letter from a to f
// needs the literal split there.
const char* const kPayrollScript =
    "-- CREATE DATABASE IF NOT EXISTS `Palkat4700`;\r\n"
    "-- USE `Palkat4700`;\r\n"
    "\r\n"
    "\r\n"
    "DROP TABLE IF EXISTS `palkat_erittely`;\r\n"
    "\r\n"
    "CREATE TABLE `palkat_erittely` (\r\n"
    " `kpl` DECIMAL(14,4),\r\n"
    " `company_id` INTEGER DEFAULT NULL,\r\n"
    " `palkkalajinro` VARCHAR(10) DEFAULT NULL,\r\n"
    " `amk` DECIMAL(14,4),\r\n"
    " `row` INTEGER,\r\n" KX_UPD
    " INDEX (`row`),\r\n" KX_KEY KX_ENGINE
    "\r\n"
    "INSERT INTO `palkat_erittely` VALUES (2.5, 1, NULL, 12.5, 3, '2025-01-31');\r\n"
    "\r\n"
    "DROP TABLE IF EXISTS `palkat_palkansaajat`;\r\n"
    "\r\n"
    "CREATE TABLE `palkat_palkansaajat` (\r\n"
    " `nimi` VARCHAR(30) DEFAULT '',\r\n"
    " `company_id` INTEGER DEFAULT NULL,\r\n"
    " `palkat_ammattinimikkeet_keva_id` INTEGER DEFAULT NULL,\r\n"
    " `palkat_ammattinimikkeet_tk_id` INTEGER DEFAULT NULL,\r\n"
    " `ammattinimike2` VARCHAR(32) DEFAULT NULL,\r\n" KX_UPD KX_KEY KX_ENGINE
    "\r\n"
    "INSERT INTO `palkat_palkansaajat` VALUES ('Matti', 1, NULL, NULL, NULL, '2025-01-31');\r\n"
    "\r\n"
    "DROP TABLE IF EXISTS `palkat_yhtio`;\r\n"
    "\r\n"
    "CREATE TABLE `palkat_yhtio` (\r\n"
    " `yhtioid` INTEGER,\r\n"
    " `company_id` INTEGER DEFAULT NULL,\r\n"
    " `nimi` VARCHAR(50) DEFAULT '',\r\n"
    " `tyonantajat` INTEGER DEFAULT 0,\r\n" KX_UPD KX_KEY KX_ENGINE
    "\r\n"
    "INSERT INTO `palkat_yhtio` VALUES (1, 1, 'Yritys Oy', Null, '2025-01-31');\r\n"
    "\r\n"
    "-- UPDATE palkat_palkkalajit SET palkkalajinro = RIGHT(CONCAT('00', palkkalajinro), 3);\r\n"
    "\r\n"
    "-- UPDATE palkat_palkkalajit SET tulolaji = LEFT(tulolaji,3);\r\n"
    "\r\n"
    "-- UPDATE palkat_erittely t1 INNER JOIN palkat_palkkalajit t2 ON t1.palkkalajiid = "
    "t2.palkkalajiid SET t1.palkkalajinro = t2.palkkalajinro;\r\n"
    "\r\n"
    "-- ALTER TABLE palkat_palkansaajat MODIFY COLUMN ammattikoodi VARCHAR(32) DEFAULT NULL;\r\n"
    "--\r\n"
    "-- P\xE4ivitet\xE4\xE4n ammattikoodit\r\n"
    "--\r\n"
    "-- UPDATE palkat_palkansaajat t1, palkat_ammattinimikkeet_tk t2 Set "
    "t1.palkat_ammattinimikkeet_tk_id = t2.palkat_ammattinimikkeet_tk_id WHERE t1.ammattikoodi = "
    "t2.ammattinimike_koodi;\r\n"
    "-- UPDATE palkat_palkansaajat t1, palkat_ammattinimikkeet_keva t2 Set "
    "t1.palkat_ammattinimikkeet_keva_id = t2.palkat_ammattinimikkeet_keva_id WHERE "
    "t1.ammattikoodi2 = t2.ammattinimike_koodi;\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "ALTER TABLE palkat_erittely CONVERT TO CHARACTER SET 'utf8' COLLATE 'utf8_swedish_ci';\r\n"
    "ALTER TABLE palkat_palkansaajat CONVERT TO CHARACTER SET 'utf8' COLLATE 'utf8_swedish_ci';\r\n"
    "ALTER TABLE palkat_yhtio CONVERT TO CHARACTER SET 'utf8' COLLATE 'utf8_swedish_ci';\r\n";

using test::rowTexts;
using test::statementsOf;

// GoogleTest builds a new fixture object for each test, so no test sees the files another one left
// in folder.
class SqlScriptTest : public test::AdminTest {
  protected:
    // The file name is separate from the database name given to buildSqlScript, so a test may let
    // the two differ. The fixture text is decoded as UTF-8 because it holds letters such as ä and
    // the euro sign.
    db::Database make(const QString& name, const char* script) {
        const QString path = folder.file(name);
        makeDatabase(path, QString::fromUtf8(script));
        return db::Database::open(path, {.exclusive = false, .readOnly = true});
    }
    // Loads the script into a scratch database of the test server in strict
    // mode; false (the test skips) without a server.
    std::unique_ptr<test::ScratchDatabase> load(const QByteArray& script) {
        // Asked before the scratch database is constructed, so a machine without a test server
        // gets a null pointer, which the callers turn into a skip.
        if (!test::testServerConnectionText()) return nullptr;
        // In strict mode MySQL rejects a value that does not fit its column instead of changing it
        // with a warning. NO_ENGINE_SUBSTITUTION likewise makes a missing MyISAM engine an error
        // instead of a silent change to another engine.
        auto scratch = std::make_unique<test::ScratchDatabase>(
            QStringList{u"SET SESSION sql_mode = 'STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION'"_s});
        // The script's CREATE DATABASE and USE lines are SQL comments, so the tables land in the
        // database this connection has selected. The statements run in script order, which puts
        // each DROP and CREATE before its INSERT.
        for (const QString& statement : statementsOf(script)) scratch->connection().execute(statement);
        return scratch;
    }
    // As a member it outlives the database handles that are local to a test body.
    test::TempFolder folder;
};

TEST_F(SqlScriptTest, InvoicingScriptIsByteForByteAndLoadsBackEqual) {
    db::Database database = make(u"Laskut001.mdb"_s, kInvoicingFixture);
    const admin::server::SqlScript script =
        admin::server::buildSqlScript(database, u"Laskut001"_s, u"LASKU"_s, kRunDay);
    EXPECT_TRUE(script.complete);
    EXPECT_TRUE(script.problems.isEmpty());
    EXPECT_TRUE(script.companyStatement.isEmpty());
    // The bytes are compared before the server is needed, so this part of the test also counts on
    // a machine where the loading is skipped.
    EXPECT_EQ(script.bytes, QByteArray(kInvoicingScript));

    auto scratch = load(script.bytes);
    if (!scratch) GTEST_SKIP() << test::testServerMissingReason().toStdString();
    // DECIMAL(12,2) gives 12.5 back as 12.50. The two adjacent bars are the empty Viivakoodi,
    // which differs from the <Null> of the other columns. MySQL's latin1 is Windows-1252, so the
    // column can hold the euro sign. ORDER BY is needed because SQL promises no row order without
    // it.
    EXPECT_EQ(rowTexts(scratch->connection(), u"SELECT * FROM Asiakk ORDER BY Numero"_s),
              (QStringList{u"1|O'Neil|C:\\temp|Ääkköset €|12.50|1.25|2025-03-04||1"_s,
                           u"2|<Null>|<Null>|<Null>|<Null>|<Null>|<Null>||0"_s}));
    EXPECT_EQ(rowTexts(scratch->connection(), u"SELECT * FROM Yhtio"_s),
              QStringList{u"1|Yritys Oy"_s});
    EXPECT_TRUE(rowTexts(scratch->connection(), u"SELECT * FROM Tyhja"_s).isEmpty());
}

TEST_F(SqlScriptTest, ContractKindWritesThePlainForm) {
    db::Database database = make(u"Sopimus.mdb"_s, kInvoicingFixture);
    // The file is Sopimus.mdb but the name passed is Laskut001, and the expected script names
    // Laskut001: the header follows the argument, not the path. That lets SOPIM share the expected
    // text of LASKU.
    EXPECT_EQ(admin::server::buildSqlScript(database, u"Laskut001"_s, u"SOPIM"_s, kRunDay).bytes,
              QByteArray(kInvoicingScript));
}

TEST_F(SqlScriptTest, PayrollScriptIsByteForByteWithItsCompanyStatementAndLoads) {
    db::Database database = make(u"Palkat4700.mdb"_s, kPayrollFixture);
    const admin::server::SqlScript script =
        admin::server::buildSqlScript(database, u"Palkat4700"_s, u"PALKA"_s, kRunDay);
    EXPECT_TRUE(script.complete);
    EXPECT_EQ(script.bytes, QByteArray(kPayrollScript));
    // The company row comes back beside the script, not inside its bytes. The script creates no
    // company table, so this statement is only compared and not run on the scratch database.
    EXPECT_EQ(script.companyStatement,
              u"INSERT INTO `company` (company_id, nimi, tyonantajat, upd_timestamp) VALUES "
              u"(1, 'Yritys Oy', Null, '2025-01-31');"_s);

    auto scratch = load(script.bytes);
    if (!scratch) GTEST_SKIP() << test::testServerMissingReason().toStdString();
    // DECIMAL(14,4) gives 2.5 back as 2.5000, and the bare date in a timestamp column reads as
    // midnight. The INSERT states upd_timestamp itself, so the column's CURRENT_TIMESTAMP default
    // does not come into play and the result stays predictable.
    EXPECT_EQ(rowTexts(scratch->connection(), u"SELECT * FROM palkat_erittely"_s),
              QStringList{u"2.5000|1|<Null>|12.5000|3|2025-01-31 00:00:00"_s});
    EXPECT_EQ(rowTexts(scratch->connection(), u"SELECT * FROM palkat_palkansaajat"_s),
              QStringList{u"Matti|1|<Null>|<Null>|<Null>|2025-01-31 00:00:00"_s});
    EXPECT_EQ(rowTexts(scratch->connection(), u"SELECT * FROM palkat_yhtio"_s),
              QStringList{u"1|1|Yritys Oy|<Null>|2025-01-31 00:00:00"_s});
}

TEST_F(SqlScriptTest, ScriptPathAndDatabaseName) {
    struct Case {
        // The two functions treat the ending differently. The path replaces each .mdb in either
        // letter case, so 001.MDB gives 001.sql and Vanha.mdb.mdb gives Vanha.sql.sql. The name
        // drops only lower-case .mdb, so 001.MDB stays whole while Vanha.mdb.mdb becomes Vanha.
        // Without .mdb the path is empty, and the name is the full file name.
        QString database, script, name;
    } cases[] = {
        {u"/data/001.MDB"_s, u"/data/001.sql"_s, u"001.MDB"_s},
        {u"/data/Laskut001.mdb"_s, u"/data/Laskut001.sql"_s, u"Laskut001"_s},
        {u"/data/Vanha.mdb.mdb"_s, u"/data/Vanha.sql.sql"_s, u"Vanha"_s},
        {u"/data/Laskut001.db"_s, QString(), u"Laskut001.db"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(admin::server::sqlScriptPath(c.database), c.script) << c.database.toStdString();
        EXPECT_EQ(admin::server::sqlScriptDatabaseName(c.database), c.name);
    }
}

TEST_F(SqlScriptTest, CommandWritesTheFileWholeAndReplacesALongerOne) {
    // The command takes no kind as an argument; it goes by this global, which must be set before
    // the call.
    core::OhjelmaKoodi = u"LASKU"_s;
    make(u"Laskut001.mdb"_s, kInvoicingFixture).close();
    // The old file is far longer than the script. If the command wrote over it without truncating,
    // the tail of x bytes would remain and the comparison would fail.
    test::writeFileBytes(folder.file(u"Laskut001.sql"_s), QByteArray(20000, 'x'));
    // A marker text, not an empty string, so that the later check can tell an untouched argument
    // from one that was cleared.
    QString statement = u"ennallaan"_s;
    EXPECT_TRUE(admin::server::MuodostaSqlSkripti(folder.file(u"Laskut001.mdb"_s), statement));
    EXPECT_EQ(test::readFileBytes(folder.file(u"Laskut001.sql"_s)), QByteArray(kInvoicingScript));
    EXPECT_EQ(statement, u"ennallaan"_s);
    EXPECT_TRUE(prompts().shown().empty());
}

TEST_F(SqlScriptTest, CommandRefusalsWriteNothing) {
    core::OhjelmaKoodi = u"LASKU"_s;
    // Starts empty and is passed to every call below, so the check at the end covers all the
    // refusals together.
    QString statement;
    // A database whose name has no ".mdb": the script would be the database.
    make(u"Laskut001.db"_s, kInvoicingFixture).close();
    const QByteArray before = test::readFileBytes(folder.file(u"Laskut001.db"_s));
    EXPECT_FALSE(admin::server::MuodostaSqlSkripti(folder.file(u"Laskut001.db"_s), statement));
    EXPECT_EQ(test::readFileBytes(folder.file(u"Laskut001.db"_s)), before);
    // The count is checked only for this first refusal. The prompts pile up through the test, so
    // the later steps look at the last one.
    ASSERT_EQ(prompts().shown().size(), 1u);
    EXPECT_TRUE(prompts().last().prompt.contains(u".mdb"_s));

    // A column of a type the script has none for makes the result false.
    const QString binary = folder.file(u"Binaari.mdb"_s);
    makeDatabase(binary, u"CREATE TABLE [Kuvat] ([Kuva] LONGBINARY);"_s);
    EXPECT_FALSE(admin::server::MuodostaSqlSkripti(binary, statement));
    // The failure leaves no partial script behind, even though the table itself could be read.
    EXPECT_FALSE(QFile::exists(folder.file(u"Binaari.sql"_s)));
    EXPECT_EQ(prompts().last().prompt, u"Tietokenttä Kuvat.Kuva. Tietotyyppiä 11 ei ole määritelty."_s);
    EXPECT_EQ(prompts().last().title, u"Tietokannan siirto"_s);

    EXPECT_FALSE(admin::server::MuodostaSqlSkripti(folder.file(u"Puuttuu.mdb"_s), statement));
    EXPECT_EQ(prompts().last().prompt,
              u"Tietokantaa `"_s + folder.file(u"Puuttuu.mdb"_s) + u"` ei löydy.  Keskeytys!"_s);

    // The message named a host written in the code; with none set it names none.
    core::OhjelmaKoodi = u"OSTOT"_s;
    // This test has made Laskut001.db but no Laskut001.mdb. The answer is still the one about the
    // program kind and not the missing-file message, so the kind must be checked before the file.
    EXPECT_FALSE(admin::server::MuodostaSqlSkripti(folder.file(u"Laskut001.mdb"_s), statement));
    EXPECT_EQ(prompts().last().prompt,
              u"Ostoreskontraohjelma\r\n\r\nTietokannan tietojen siirto. MS-Access -tietokanta ja "
              u"tiedot siirretään nettiohjelmien palvelimelle.\r\n\r\nTietokannan konverson ei ole "
              u"vielä käytettävissä tässä ohjelmaversiossa."_s);
    EXPECT_FALSE(QFile::exists(folder.file(u"Laskut001.sql"_s)));
    EXPECT_TRUE(statement.isEmpty());
}

}  // namespace

// A kind without the web transfer says so under its own program's name, the
// name its users know it by.
TEST(SqlScriptMessage, AKindWithoutTheTransferIsNamedAsItsUsersKnowIt) {
    // No fixture is needed, since the message depends only on the kind code passed in. UTF-8
    // decoding matters for the names with ä and ö.
    const struct {
        const char *kind, *program;
    } cases[] = {{"OSTOT", "Ostoreskontraohjelma"},
                 {"VUOKR", "Vuokravalvontaohjelma"},
                 {"VESIL", "Vesilaskutusohjelma"},
                 {"JASEN", "Jäsenrekisteriohjelma"},
                 {"KAUKO", "Kaukolämpölaskutusohjelma"}};
    for (const auto& c : cases) {
        const QString message = admin::server::scriptNotAvailableMessage(QString::fromUtf8(c.kind));
        // Only the start and the end are compared; the wording between them is checked in full for
        // OSTOT in CommandRefusalsWriteNothing.
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.program) + u"\r\n\r\n"_s))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(u"ei ole vielä käytettävissä tässä ohjelmaversiossa."_s));
    }
}
