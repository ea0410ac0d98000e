/*
 * Checks the path from a schema script to a finished database: cutting the text into statements
 * and includes, running them, and reporting a failure. The splitter is tested on strings alone.
 * The build tests write scripts into a temporary folder, build a file from them and open the
 * result. Failure cases check both the error and what is left on disk. The last two tests need the
 * outputs of the build itself, namely the templates beside the program and the kx_mkdb tool.
 */
#include "db_test_support.h"
#include "platform/db/catalogue.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_script.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

using namespace kx::platform;
using namespace kx::platform::db;
using kx::test::errorOf;
using kx::test::TempFolder;

TEST(DbSchemaScript, SplitsAtSemicolonsThatEndALine) {
    struct Case {
        const char* script;
        std::vector<std::pair<const char*, int>> statements;  // text and first line
        std::vector<const char*> includes;
    };
    // Line numbers count from 1 and point at the statement's first own line: in the second row a
    // comment and a blank line come first, so CREATE gets 3. Comments vanish along with the space
    // before them, but '--' and ';' inside quotes stay, even when the quoted text spans two lines.
    // A semicolon followed only by a comment still ends its statement, and the last statement may
    // lack one.
    const Case cases[] = {
        {"CREATE TABLE [A] ([X] LONG);\nCREATE TABLE [B] ([Y] LONG);\n",
         {{"CREATE TABLE [A] ([X] LONG)", 1}, {"CREATE TABLE [B] ([Y] LONG)", 2}},
         {}},
        {"-- heading\n\nCREATE TABLE [A] (\n  [X] LONG, -- the key\n  [Y] TEXT(5)\n);\n",
         {{"CREATE TABLE [A] (\n  [X] LONG,\n  [Y] TEXT(5)\n)", 3}},
         {}},
        {"INSERT INTO [K] VALUES ('a;b', 'c -- d');\r\nINSERT INTO [K] VALUES ('x', 'y')",
         {{"INSERT INTO [K] VALUES ('a;b', 'c -- d')", 1},
          {"INSERT INTO [K] VALUES ('x', 'y')", 2}},
         {}},
        {"INSERT INTO [K] VALUES ('a;', 'b'); -- said twice;\n",
         {{"INSERT INTO [K] VALUES ('a;', 'b')", 1}},
         {}},
        {"INSERT INTO [K] VALUES ('kaksi\nriviä;');\n",
         {{"INSERT INTO [K] VALUES ('kaksi\nriviä;')", 1}},
         {}},
        {"-- include tables/Yhtio.sql\n--   INCLUDE  tables/Koodit.sql  \n",
         {},
         {"tables/Yhtio.sql", "tables/Koodit.sql"}},
        {"-- nothing but comments\n\n   \n", {}, {}},
    };
    for (const Case& c : cases) {
        const auto got = splitJetScript(QString::fromUtf8(c.script));
        std::vector<std::pair<QString, int>> statements;
        std::vector<QString> includes;
        // An entry with a non-empty include field is an include line; all others are statements
        // with text and line.
        for (const ScriptStatement& s : got) {
            if (s.include.isEmpty())
                statements.emplace_back(s.text, s.line);
            else
                includes.push_back(s.include);
        }
        // Must stop the test on a mismatch, because the loop below indexes the expected list by
        // the actual count.
        ASSERT_EQ(statements.size(), c.statements.size()) << c.script;
        for (size_t i = 0; i < statements.size(); ++i) {
            EXPECT_EQ(statements[i].first, QString::fromUtf8(c.statements[i].first)) << c.script;
            EXPECT_EQ(statements[i].second, c.statements[i].second) << c.script;
        }
        ASSERT_EQ(includes.size(), c.includes.size()) << c.script;
        for (size_t i = 0; i < includes.size(); ++i)
            EXPECT_EQ(includes[i], QString::fromUtf8(c.includes[i]));
    }
}

TEST(DbSchemaScript, BuildsADatabaseWithItsIncludes) {
    TempFolder folder;
    QDir(folder.path()).mkdir("tables");
    // Starts with a UTF-8 byte order mark and uses CRLF line ends, so the build has to get past
    // both and still keep the Ä of the inserted value intact.
    kx::test::writeFileBytes(folder.file("tables/Koodit.sql"),
                             "\xEF\xBB\xBF-- codes\r\nCREATE TABLE [Koodit] ([KoodiNimi] TEXT(50) "
                             "NOT NULL PRIMARY KEY);\r\n"
                             "INSERT INTO [Koodit] VALUES ('Ä-koodi');\r\n");
    // The include path is relative to the folder of the including script, not to the working
    // directory.
    kx::test::writeFileBytes(
        folder.file("LASKU.sql"),
        "-- include tables/Koodit.sql\nCREATE TABLE [Päiväkirja] ([Määrä] CURRENCY);\n");
    const QString output = folder.file("LASKU" + databaseExtension());
    buildDatabaseFromScript(folder.file("LASKU.sql"), output);
    Database db = Database::open(output);
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(tableNames(db), (QStringList{"Koodit", "Päiväkirja"}));
    EXPECT_EQ(db.openRecordset("Koodit").value(0).toText(), "Ä-koodi");
}

TEST(DbSchemaScript, AFailingScriptNamesTheLineAndLeavesNothing) {
    TempFolder folder;
    kx::test::writeFileBytes(
        folder.file("bad.sql"),
        "CREATE TABLE [A] ([X] LONG);\n\n-- next one is wrong\nCREATE TABLE [A] ([Y] LONG);\n");
    const QString output = folder.file("bad.mdb");
    // An older output stands in place, so the test can show that a failed build does not replace
    // it.
    kx::test::writeFileBytes(output, "the previous build");
    QString text;
    EXPECT_EQ(errorOf([&] { buildDatabaseFromScript(folder.file("bad.sql"), output); }, &text),
              3010);
    EXPECT_TRUE(text.contains("bad.sql")) << text.toStdString();
    EXPECT_TRUE(text.contains("4")) << text.toStdString();
    EXPECT_EQ(kx::test::readFileBytes(output), "the previous build");
    // Just bad.sql and bad.mdb may remain; hidden files are counted too, so a leftover work file
    // would make three.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    kx::test::writeFileBytes(folder.file("missing.sql"), "-- include tables/none.sql\n");
    EXPECT_EQ(
        errorOf([&] { buildDatabaseFromScript(folder.file("missing.sql"), folder.file("m.mdb")); },
                &text),
        3024);
    // The message has to name the absent include, not just the script that asks for it.
    EXPECT_TRUE(text.contains("none.sql")) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.file("m.mdb")));

    // Run into an open database, a failure keeps none of the script.
    Database db = Database::create(folder.file("x.mdb"));
    // Any error number will do here. The point is that [B], created before the INSERT fails, is
    // gone again afterwards.
    EXPECT_NE(errorOf([&] {
                  runJetScript(db,
                               "CREATE TABLE [B] ([X] LONG);\nINSERT INTO [Puuttuu] VALUES (1);\n",
                               "x.sql");
              }),
              0);
    EXPECT_TRUE(tableNames(db).isEmpty());
}

TEST(DbSchemaScript, EveryShippedSchemaIsBuiltIntoATemplate) {
    // Each script of data/schema is built into templates/ beside the program,
    // with every table its script (and the scripts it includes) creates.
    const QDir schemas(QStringLiteral(KX_SOURCE_DATA_DIR "/schema"));
    const QStringList scripts = schemas.entryList({"*.sql"}, QDir::Files);
    // With no scripts found, the loop would check nothing and the test would pass.
    ASSERT_FALSE(scripts.isEmpty());
    static const QRegularExpression create(R"(CREATE\s+TABLE\s+\[([^\]]+)\])",
                                           QRegularExpression::CaseInsensitiveOption);
    // Multiline mode lets ^ match at each line start, so includes are found anywhere in the
    // script.
    static const QRegularExpression include(R"(^\s*--\s*include\s+(\S+))",
                                            QRegularExpression::MultilineOption);
    for (const QString& script : scripts) {
        const QString base = QFileInfo(script).completeBaseName();
        const QString built = kx::test::dataPath("templates/" + base + databaseExtension());
        ASSERT_TRUE(QFileInfo::exists(built)) << built.toStdString();
        QStringList expected;
        // Works as a queue: each file read adds its table names to expected and its includes to
        // the end, so nested includes are followed. A file reached twice merely repeats its names.
        QStringList pending{schemas.filePath(script)};
        while (!pending.isEmpty()) {
            const QString file = pending.takeFirst();
            const QString text = QString::fromUtf8(kx::test::readFileBytes(file));
            for (auto m = create.globalMatch(text); m.hasNext();) expected << m.next().captured(1);
            for (auto m = include.globalMatch(text); m.hasNext();)
                pending << QFileInfo(file).absoluteDir().filePath(m.next().captured(1));
        }
        // Read-only, since these are the built templates themselves and not copies.
        Database db = Database::open(built, {.readOnly = true});
        for (const QString& table : expected)
            EXPECT_TRUE(hasTable(db, table)) << base.toStdString() << ": " << table.toStdString();
    }
}

// Exit codes are 0 for a finished build, 1 for a script that fails and 2 for a call without the
// output path.
TEST(DbSchemaScript, TheBuildToolReportsFailures) {
    TempFolder folder;
    const QString tool = QStringLiteral(KX_BIN_DIR "/kx_mkdb");
    kx::test::writeFileBytes(folder.file("ok.sql"), "CREATE TABLE [A] ([X] LONG);\n");
    kx::test::writeFileBytes(folder.file("bad.sql"), "CREATE TABLE [A] ([X] NOSUCHTYPE;\n");
    QProcess p;
    p.start(tool, {folder.file("ok.sql"), folder.file("ok.mdb")});
    // The exit code is valid only once the process has ended, and the same QProcess can't be
    // started again before that.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    EXPECT_TRUE(QFileInfo::exists(folder.file("ok.mdb")));
    p.start(tool, {folder.file("bad.sql"), folder.file("bad.mdb")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("bad.sql, line 1"));
    EXPECT_FALSE(QFileInfo::exists(folder.file("bad.mdb")));
    p.start(tool, {folder.file("ok.sql")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 2);
}
