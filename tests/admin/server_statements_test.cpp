// The server statements of a structure, the statement at a cursor, and the
// listing of the installation's company files.

#include "admin/admin_fixture.h"
#include "admin/server/conversion.h"
#include "admin/server/sql_statements.h"
#include "common/odbc_test_helper.h"
#include "core/context.h"
#include "platform/db/catalogue.h"
#include "platform/db/database.h"
#include "platform/db/jet_mariadb_session.h"
#include "platform/db/pass_through.h"

#include <QDir>
#include <QFile>

using namespace kx;
using namespace Qt::Literals::StringLiterals;
namespace db = kx::platform::db;
namespace server = kx::admin::server;

namespace {

const QString kOptions = u") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE="_s +
                         QString::fromLatin1(db::kMariadbTextCollation);

class ServerStatements : public test::AdminTest {
  protected:
    test::TempFolder folder;
};

TEST_F(ServerStatements, TablesAndIndexesInTheServerKindsTypes) {
    const QString path = folder.file(u"Rakenne.mdb"_s);
    makeDatabase(path, uR"(
CREATE TABLE [Laskut] ([id] COUNTER PRIMARY KEY, [nimi] TEXT(60) NOT NULL, [summa] CURRENCY);
CREATE TABLE [Päiväkirja] ([Nro] LONG NOT NULL, [Rivi] SHORT NOT NULL, [Alv-%] DOUBLE,
  [Kylla] BIT, [Huom] MEMO, [Pvm] DATETIME, [Kpl] SINGLE, [Tavu] BYTE,
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([Nro], [Rivi]));
CREATE INDEX [A] ON [Päiväkirja] ([Pvm], [Nro]);
CREATE UNIQUE INDEX [B] ON [Päiväkirja] ([Huom]);
CREATE INDEX [C] ON [Päiväkirja] ([Kylla]);
CREATE TABLE [Vapaa] ([a] TEXT(5));
)"_s);
    db::Database d = db::Database::open(path, {.exclusive = false, .readOnly = true});
    const server::ServerScript script = server::RetrieveScripts(d);
    const QStringList expected{
        u"CREATE TABLE `laskut` (\r\n  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,\r\n"
        u"  `nimi` VARCHAR(60) NOT NULL,\r\n  `summa` DECIMAL(19,4)\r\n"_s + kOptions,
        u"CREATE TABLE `paivakirja` (\r\n  `nro` INT NOT NULL,\r\n  `rivi` SMALLINT NOT NULL,\r\n"
        u"  `alv_` DOUBLE,\r\n  `kylla` TINYINT,\r\n  `huom` LONGTEXT,\r\n  `pvm` DATETIME,\r\n"
        u"  `kpl` FLOAT,\r\n  `tavu` TINYINT UNSIGNED,\r\n  PRIMARY KEY (`nro`, `rivi`)\r\n"_s + kOptions,
        u"CREATE INDEX `paivakirja_pvm_nro` ON `paivakirja` (`pvm`, `nro`)"_s,
        u"CREATE UNIQUE INDEX `paivakirja_huom` ON `paivakirja` (`huom`)"_s,
        u"CREATE INDEX `paivakirja_kylla` ON `paivakirja` (`kylla`)"_s,
        u"CREATE TABLE `vapaa` (\r\n  `a` VARCHAR(5)\r\n"_s + kOptions,
    };
    EXPECT_EQ(script.statements, expected);
    EXPECT_EQ(script.text, expected[0] + u";\r\n\r\n\r\n"_s + expected[1] + u";\r\n\r\n"_s +
                               expected[2] + u";\r\n"_s + expected[3] + u";\r\n"_s + expected[4] +
                               u";\r\n\r\n"_s + expected[5] + u';');

    // Through the map a table or field it leaves out is not written.
    const server::NameMap map{{{u"LASKU"_s, u"laskut"_s, QString(), QString(), QString()},
                               {u"LASKU"_s, u"Vapaa"_s, u"a"_s, u"vapaa"_s, u"b"_s}}};
    const server::ServerScript mapped = server::RetrieveScripts(d, u"LASKU"_s, &map);
    ASSERT_EQ(mapped.statements.size(), 5);
    EXPECT_EQ(mapped.statements.front(), expected[1]);
    EXPECT_EQ(mapped.statements.last(), u"CREATE TABLE `vapaa` (\r\n  `b` VARCHAR(5)\r\n"_s + kOptions);
    d.close();
}

TEST_F(ServerStatements, ReferenceStatementsReadBackWithTheReferencesTypes) {
    if (!test::testServerConnectionText()) GTEST_SKIP() << test::testServerMissingReason().toStdString();
    test::ScratchDatabase scratch(QStringList{});
    db::Database onServer = db::Database::openServer(*test::testServerConnectionText(scratch.name()));
    const QString reference = QStringLiteral(KX_DATA_DIR) + u"/templates/LASKU/Update.mdb"_s;
    db::Database ref = db::Database::open(reference, {.exclusive = false, .readOnly = true});
    const server::ServerScript script = server::RetrieveScripts(ref);
    for (const QString& s : script.statements) db::passThrough(onServer, s);
    for (const QString& table : db::tableNames(ref)) {
        const db::TableDef want = db::tableDef(ref, table);
        const db::TableDef have = db::tableDef(onServer, table);
        ASSERT_EQ(have.fields.size(), want.fields.size()) << table.toStdString();
        for (qsizetype i = 0; i < want.fields.size(); ++i) {
            EXPECT_EQ(have.fields[i].type, want.fields[i].type)
                << table.toStdString() << "." << want.fields[i].name.toStdString();
            EXPECT_EQ(have.fields[i].size, want.fields[i].size) << want.fields[i].name.toStdString();
        }
        // Every index comes over with all of its fields.
        EXPECT_EQ(have.indexes.size(), want.indexes.size()) << table.toStdString();
    }
    ref.close();
    onServer.close();
}

TEST(LueLause, StatementAtTheCursor) {
    struct Case {
        QString text;
        int cursor;
        QString statement;
        int start, length;
    } cases[] = {
        {u"A;B;C"_s, 3, u"B"_s, 2, 1},
        {u"A;B;C"_s, 0, u"A"_s, 0, 1},
        {u"A;B;C"_s, 5, u"C"_s, 4, 1},
        {u"  SELECT 1 \r\n"_s, 4, u"SELECT 1"_s, 0, 13},
        {u"CREATE TABLE a (x INT);\r\nCREATE INDEX i ON a (x);"_s, 30,
         u"CREATE INDEX i ON a (x)"_s, 23, 25},
        {QString(), 0, QString(), 0, 0},
    };
    for (const Case& c : cases) {
        const server::StatementSpan span = server::LueLause(c.text, c.cursor);
        EXPECT_EQ(span.statement, c.statement) << c.text.toStdString() << " @" << c.cursor;
        EXPECT_EQ(span.start, c.start);
        EXPECT_EQ(span.length, c.length);
    }
}

TEST_F(ServerStatements, InstallationListingPutsTheMainDatabaseFirst) {
    const QString root = folder.path();
    auto company = [&](const QString& sub, const QString& name, const QString& kind) {
        QDir(root).mkpath(sub);
        const QString path = root + sub + u'/' + name;
        QFile::copy(QStringLiteral(KX_DATA_DIR) + u"/templates/"_s + kind + u".mdb"_s, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    };
    const QString other = company(u"Palkat"_s, u"Palkat001.mdb"_s, u"PALKA"_s);
    company(u"Palkat"_s, u"Palkat4700.mdb"_s, u"PALKA"_s);
    {
        db::Database d = db::Database::open(other);
        d.execute(u"INSERT INTO [Yhtio] ([Nimi]) VALUES ('Toinen Oy')"_s);
        d.close();
    }
    company(u"Kirjanpito"_s, u"KP0012025.mdb"_s, u"KIRJA"_s);
    company(u"Kirjanpito"_s, u"Malli.mdb"_s, u"KIRJA"_s);
    company(u"Vuokrat"_s, u"Vuokr001.mdb"_s, u"VUOKR"_s);
    QFile(root + u"Palkat/Palkat4700.txt"_s).open(QIODevice::WriteOnly);
    const QList<server::ListedCompany> rows = server::listInstallation(root);
    QStringList seen;
    for (const auto& r : rows)
        seen << r.kind->display + u'|' + QFileInfo(r.path).fileName() + u'|' + r.kind->stem + u'|' +
                    r.number + u'|' + r.company;
    EXPECT_EQ(seen, (QStringList{u"Palkanlaskenta|Palkat4700.mdb|Palkat|0001|"_s,
                                 u"Palkanlaskenta|Palkat001.mdb|Palkat|0002|Toinen Oy"_s,
                                 u"Kirjanpito|KP0012025.mdb|KP|0001|"_s,
                                 u"Kirjanpito|Malli.mdb|Malli|0001|"_s,
                                 u"Vuokrat|Vuokr001.mdb|Vuokrat|0001|"_s}));
}

}  // namespace
