#include "core/server_sql.h"

#include "common/odbc_test_helper.h"
#include "common/test_support.h"
#include "core/context.h"
#include "core/database.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>

namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using kx::platform::Error;
using namespace kx::core;

namespace {

const QString kSelect = QStringLiteral("SELECT Numero, Nimi FROM Asiakk ORDER BY Nimi");

// ---- the statements as text ------------------------------------------------

struct Built {
    short direction;
    QString keyValue;
    QString typeCode;
    QString expected;
    short directionAfter;
};

TEST(ServerSqlText, NavigationStatements) {
    const Built cases[] = {
        {kFirstRecord, "5", "4",
         "SELECT Numero, Nimi FROM Asiakk WHERE [Numero] = (SELECT MIN([Numero]) FROM [Asiakk])",
         kFirstRecord},
        // Without a current key the first record is still the first one.
        {kFirstRecord, "", "4",
         "SELECT Numero, Nimi FROM Asiakk WHERE [Numero] = (SELECT MIN([Numero]) FROM [Asiakk])",
         kFirstRecord},
        {kLastRecord, "5", "4",
         "SELECT Numero, Nimi FROM Asiakk WHERE [Numero] = (SELECT MAX([Numero]) FROM [Asiakk])",
         kLastRecord},
        {kNextRecord, "5", "4",
         "SELECT Numero, Nimi FROM Asiakk WHERE [Numero] > 5 AND [Numero] IN (SELECT MIN([Numero]) "
         "FROM [Asiakk] AS [Asiakk2] WHERE [Asiakk2].[Numero] > 5)",
         kNextRecord},
        {kPreviousRecord, "5", "4",
         "SELECT Numero, Nimi FROM Asiakk WHERE [Numero] < 5 AND [Numero] IN (SELECT MAX([Numero]) "
         "FROM [Asiakk] AS [Asiakk2] WHERE [Asiakk2].[Numero] < 5)",
         kPreviousRecord},
        // Next or previous without a current key gives the last record.
        {kNextRecord, "", "4",
         "SELECT Numero, Nimi FROM Asiakk WHERE [Numero] = (SELECT MAX([Numero]) FROM [Asiakk])",
         kLastRecord},
        {kPreviousRecord, "", "10",
         "SELECT Numero, Nimi FROM Asiakk WHERE [Numero] = (SELECT MAX([Numero]) FROM [Asiakk])",
         kLastRecord},
        {kNextRecord, "O'Brien", "10",
         "SELECT Numero, Nimi FROM Asiakk WHERE [Numero] > 'O''Brien' AND [Numero] IN (SELECT "
         "MIN([Numero]) FROM [Asiakk] AS [Asiakk2] WHERE [Asiakk2].[Numero] > 'O''Brien')",
         kNextRecord},
        {7, "5", "4", "", 7},
    };
    for (const Built& c : cases) {
        short direction = c.direction;
        EXPECT_EQ(OdbcSiirry(direction, kSelect, "Numero", c.keyValue, c.typeCode), c.expected)
            << c.direction << " " << c.keyValue.toStdString();
        EXPECT_EQ(direction, c.directionAfter);
    }
}

TEST(ServerSqlText, KeyStatements) {
    EXPECT_EQ(TeeWhereEhto(kSelect, "Numero", "12", "4"),
              "SELECT Numero, Nimi FROM Asiakk WHERE [Numero] = 12");
    EXPECT_EQ(TeeWhereEhto("SELECT * FROM Asiakk", "Numero", "", "3"),
              "SELECT * FROM Asiakk WHERE [Numero] = 0");
    EXPECT_EQ(TeeWhereEhto(kSelect, "Tunnus", "it's", "10"),
              "SELECT Numero, Nimi FROM Asiakk WHERE [Tunnus] = 'it''s'");
    EXPECT_EQ(TeeDeleteSql(kSelect, "Numero", "12", "4"),
              "DELETE FROM [Asiakk] WHERE [Numero] = 12");
    EXPECT_EQ(TeeDeleteSql(kSelect, "Tunnus", "a'b", "10"),
              "DELETE FROM [Asiakk] WHERE [Tunnus] = 'a''b'");
}

TEST(ServerSqlText, PiecesOfTheSelectText) {
    EXPECT_EQ(selectBase("SELECT * FROM A order by x"), "SELECT * FROM A ");
    EXPECT_EQ(selectBase("SELECT * FROM A"), "SELECT * FROM A ");
    // Two FROMs: the deleting and adding routines take the first table, the
    // navigation the last.
    const QString two = "SELECT (SELECT 1 FROM Eka ) AS x FROM Toka";
    EXPECT_EQ(selectTable(two, false), "Eka");
    EXPECT_EQ(selectTable(two, true), "Toka");
    EXPECT_EQ(selectTable("SELECT * from [Laskun tila] ORDER BY 1", true), "[Laskun tila]");
    short d = kLastRecord;
    EXPECT_EQ(OdbcSiirry(d, "SELECT * FROM [Laskun tila]", "Tila nro", "", "4"),
              "SELECT * FROM [Laskun tila] WHERE [Tila nro] = (SELECT MAX([Tila nro]) FROM "
              "[Laskun tila])");
}

TEST(ServerSqlText, NumericKeysAreCheckedNumbers) {
    EXPECT_EQ(keyLiteral("42", "4"), "42");
    EXPECT_EQ(keyLiteral(" -7 ", "3"), "-7");
    EXPECT_EQ(keyLiteral("+7", "3"), "7");
    EXPECT_EQ(keyLiteral("12,50", "5"), "12.50");
    EXPECT_EQ(keyLiteral("", "4"), "0");
    // A key that is not a number would otherwise become part of the
    // statement: "1 OR 1=1" must never reach the server as SQL.
    for (const char* bad : {"1 OR 1=1", "1; DROP TABLE Asiakk", "abc", "1e5", "0x10", "1.2.3"}) {
        try {
            keyLiteral(bad, "4");
            ADD_FAILURE() << bad;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), 13) << bad;
        }
        short d = kNextRecord;
        EXPECT_THROW(OdbcSiirry(d, kSelect, "Numero", bad, "4"), Error) << bad;
        EXPECT_THROW(TeeDeleteSql(kSelect, "Numero", bad, "4"), Error) << bad;
    }
}

TEST(ServerSqlText, NamesThatCannotBeBracketedAreRefused) {
    EXPECT_THROW(TeeWhereEhto(kSelect, "Num]ero", "1", "4"), Error);
    EXPECT_THROW(TeeWhereEhto(kSelect, "", "1", "4"), Error);
    EXPECT_THROW(TeeWhereEhto("SELECT * FROM", "Numero", "1", "4"), Error);
    EXPECT_THROW(TeeDeleteSql("SELECT 1", "Numero", "1", "4"), Error);
}

TEST(ServerSqlText, SmallTextRoutines) {
    EXPECT_EQ(PoistaValilyonnit("12 34"), "1234");
    EXPECT_EQ(PoistaValilyonnit(" a\tb c "), "a\tbc");
    EXPECT_EQ(OdbcSql("SELECT * FROM [Koodit] WHERE x = 'a b'"),
              "SELECT * FROM [Koodit] WHERE x = 'a b'");
}

// ---- on a database -----------------------------------------------------------

enum class Backend { File, Server };

db::Database openServer(const QString& connectText, bool exclusive, bool readOnly) {
    db::OpenOptions options;
    options.exclusive = exclusive;
    options.readOnly = readOnly;
    return db::Database::openServer(connectText, options);
}

// The same statements on a database file and on a server database.
class ServerSqlOnDatabase : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        db::Database d;
        if (GetParam() == Backend::Server) {
            if (!kx::test::testServerConnectionText())
                GTEST_SKIP() << kx::test::testServerMissingReason().toStdString();
            scratch_ = std::make_unique<kx::test::ScratchDatabase>(QStringList{});
            TietokantaTyyppi = 1;
            YhteysMerkkijono =
                QStringLiteral("ODBC;") + *kx::test::testServerConnectionText(scratch_->name());
            setServerDatabaseOpener(&openServer);
            d = db::Database::openServer(YhteysMerkkijono);
        } else {
            path_ = folder_.file("Laskut001.mdb");
            d = db::Database::create(path_);
            TietokantaTyyppi = 0;
            TietokantaPolku = path_;
        }
        d.execute("CREATE TABLE [Asiakk] ([Numero] LONG, [Nimi] TEXT(50))");
        d.execute("INSERT INTO [Asiakk] VALUES (20, 'Aalto')");
        d.execute("INSERT INTO [Asiakk] VALUES (10, 'Öljy')");
        d.execute("INSERT INTO [Asiakk] VALUES (30, 'Bertta')");
        d.execute("CREATE TABLE [Tuote] ([Koodi] TEXT(40), [Nimi] TEXT(50))");
        d.execute("INSERT INTO [Tuote] VALUES ('A1', 'x')");
        d.execute("INSERT INTO [Tuote] VALUES ('O''B', 'y')");
        d.execute("CREATE TABLE [Tyhja] ([Numero] LONG)");
        d.close();
    }
    void TearDown() override {
        setServerDatabaseOpener(nullptr);
        YhteysMerkkijono.clear();
        TietokantaTyyppi = 0;
        resetContext();
        scratch_.reset();
    }

    db::Database current() {
        return GetParam() == Backend::Server ? db::Database::openServer(YhteysMerkkijono)
                                             : db::Database::open(path_);
    }

    // The key of the row the statement selects; empty when none.
    QString keyOf(const QString& sql) {
        db::Database d = current();
        db::Recordset rs = d.openRecordset(sql);
        return rs.eof() ? QString() : rs.value(0).toText();
    }

    kx::test::TempFolder folder_;
    QString path_;
    std::unique_ptr<kx::test::ScratchDatabase> scratch_;
};

INSTANTIATE_TEST_SUITE_P(Backends, ServerSqlOnDatabase,
                         ::testing::Values(Backend::File, Backend::Server), [](const auto& info) {
                             return info.param == Backend::File ? "File" : "Server";
                         });

TEST_P(ServerSqlOnDatabase, NavigationSelectsTheNeighbours) {
    struct Step {
        short direction;
        QString from;
        QString expected;
    };
    const Step steps[] = {
        {kFirstRecord, "", "10"},    {kLastRecord, "10", "30"}, {kNextRecord, "10", "20"},
        {kNextRecord, "20", "30"},   {kNextRecord, "30", ""},   {kPreviousRecord, "30", "20"},
        {kPreviousRecord, "10", ""}, {kNextRecord, "", "30"},
    };
    for (const Step& s : steps) {
        short d = s.direction;
        EXPECT_EQ(keyOf(OdbcSiirry(d, kSelect, "Numero", s.from, "4")), s.expected)
            << s.direction << " from " << s.from.toStdString();
    }
    EXPECT_EQ(keyOf(TeeWhereEhto(kSelect, "Numero", "20", "4")), "20");
}

TEST_P(ServerSqlOnDatabase, TextKeysWithApostrophesTravelIntact) {
    const QString select = "SELECT Koodi, Nimi FROM Tuote";
    short d = kNextRecord;
    EXPECT_EQ(keyOf(OdbcSiirry(d, select, "Koodi", "A1", "10")), "O'B");
    EXPECT_EQ(keyOf(TeeWhereEhto(select, "Koodi", "O'B", "10")), "O'B");
    EXPECT_FALSE(OnkoReunatietue(kLastRecord, select, "Koodi", "O'B", "10"));
    db::Database handle = current();
    EXPECT_EQ(handle.execute(TeeDeleteSql(select, "Koodi", "O'B", "10")), 1);
}

TEST_P(ServerSqlOnDatabase, EdgeRecordTest) {
    EXPECT_FALSE(OnkoReunatietue(kFirstRecord, kSelect, "Numero", "10", "4"));
    EXPECT_TRUE(OnkoReunatietue(kFirstRecord, kSelect, "Numero", "20", "4"));
    EXPECT_TRUE(OnkoReunatietue(kFirstRecord, kSelect, "Numero", "30", "4"));
    EXPECT_FALSE(OnkoReunatietue(kLastRecord, kSelect, "Numero", "30", "4"));
    EXPECT_TRUE(OnkoReunatietue(kLastRecord, kSelect, "Numero", "20", "4"));
    EXPECT_TRUE(OnkoReunatietue(kFirstRecord, kSelect, "Numero", "99", "4"));  // no such key
    EXPECT_FALSE(YhteinenRecordset.isOpen());
}

TEST_P(ServerSqlOnDatabase, EdgeRecordTestOfAMissingTableIsReportedThenThrown) {
    ui::ScriptedPrompts script;
    script.answer(ui::answer::Ok);
    EXPECT_THROW(OnkoReunatietue(kFirstRecord, "SELECT * FROM Puuttuu", "Numero", "1", "4"), Error);
    ASSERT_EQ(script.shown().size(), 1u);  // the central error message came first
}

TEST_P(ServerSqlOnDatabase, NextFreeKey) {
    EXPECT_EQ(SeuraavaAvainArvo(kSelect, "Numero"), "31");
    EXPECT_EQ(SeuraavaAvainArvo("SELECT * FROM Tyhja", "Numero"), "1001");
    // The text key counts in base 36 from the greatest key.
    EXPECT_EQ(SeuraavaAvainArvo("SELECT * FROM Tuote", "Koodi"), "O'C");
    EXPECT_FALSE(YhteinenRecordset.isOpen());
}

TEST_P(ServerSqlOnDatabase, AddedRecordHasOnlyItsKey) {
    LisaaTietue(kSelect, "Numero", "31", "4");
    LisaaTietue("SELECT * FROM Tuote", "Koodi", "X'); DELETE FROM Tuote; --", "10");
    EXPECT_EQ(keyOf(TeeWhereEhto(kSelect, "Numero", "31", "4")), "31");
    db::Database d = current();
    db::Recordset rs = d.openRecordset("SELECT Nimi FROM Asiakk WHERE Numero = 31");
    ASSERT_FALSE(rs.eof());
    EXPECT_TRUE(rs.value(0).isNull());
    // The strange key went in as a value: nothing was deleted.
    db::Recordset all = d.openRecordset("SELECT Koodi FROM Tuote");
    EXPECT_EQ(all.recordCount(), 3);
    EXPECT_THROW(LisaaTietue(kSelect, "Numero", "1 OR 1=1", "4"), Error);
}

}  // namespace
