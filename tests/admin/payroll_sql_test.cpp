// The payroll additions of the older transfer's "Tallenna SQL": the company
// columns taken from the payroll company table only, the layout of the
// additions, and the rewritten script of a payroll database applied on the
// test server.

#include "admin/admin_fixture.h"
#include "admin/server/sql_script.h"
#include "admin/server_script_helpers.h"
#include "admin/webtransfer/payroll_sql.h"
#include "admin/webtransfer/sql_export.h"
#include "core/context.h"
#include "platform/windows1252.h"

#include <QFileInfo>

using namespace kx;
using namespace Qt::Literals::StringLiterals;
using admin::webtransfer::payrollCodeLists;
using admin::webtransfer::payrollColumnStatements;
using admin::webtransfer::withPayrollAdditions;

namespace {

const QString kUpd =
    u" `upd_timestamp` timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,"_s;

QString script(const QStringList& lines) { return lines.join(u"\r\n"_s) + u"\r\n"_s; }

TEST(PayrollAdditions, TheCompanyColumnsComeFromThePayrollCompanyTableOnly) {
    const QString text = script({
        u"CREATE TABLE `palkat_erittely` ("_s, u" `kpl` DECIMAL(14,4),"_s, u") ENGINE=myisam;"_s,
        u"CREATE TABLE `palkat_yhtio` ("_s,
        u" `yhtioid` INTEGER AUTO_INCREMENT,"_s,
        u" `company_id` INTEGER DEFAULT NULL,"_s,
        u" `nimi` VARCHAR(50) DEFAULT NULL,"_s,
        u" `katu` VARCHAR(40) DEFAULT '',"_s,
        u" `huom` VARCHAR(20) DEFAULT 'a''b' NOT NULL,"_s,
        u" `tyonantajat` INTEGER DEFAULT 0,"_s,
        kUpd,
        u" KEY  (`company_id`)"_s,
        u") ENGINE=myisam DEFAULT CHARSET=latin1;"_s,
        u"INSERT INTO `palkat_yhtio` VALUES (1, 1, 'Yritys Oy', '', '', 0, '2025-01-31');"_s,
        u"CREATE TABLE `palkat_ztaulu` ("_s, u" `koodi` VARCHAR(10),"_s, u") ENGINE=myisam;"_s,
    });
    EXPECT_EQ(payrollColumnStatements(text),
              (QStringList{u"ALTER TABLE company ADD COLUMN  `yhtioid` INTEGER;"_s,
                           u"ALTER TABLE company ADD COLUMN  `nimi` VARCHAR(50) DEFAULT '';"_s,
                           u"ALTER TABLE company ADD COLUMN  `katu` VARCHAR(40) DEFAULT '';"_s,
                           u"ALTER TABLE company ADD COLUMN  `huom` VARCHAR(20) NOT NULL DEFAULT '';"_s,
                           u"ALTER TABLE company ADD COLUMN  `tyonantajat` INTEGER DEFAULT 0;"_s}));
    // Without the payroll company table nothing is rewritten.
    EXPECT_FALSE(payrollColumnStatements(u"CREATE TABLE `palkat_erittely` (\r\n `a` INTEGER,\r\n"_s));
    EXPECT_FALSE(withPayrollAdditions(u"CREATE TABLE `yhtio` (\r\n `a` INTEGER,\r\n"_s, u"x"_s));
}

TEST(PayrollAdditions, TheAdditionsFollowTheScriptInTheirOrder) {
    // A company table of only the service's two columns adds no column.
    const QString text = script({u"CREATE TABLE `palkat_yhtio` ("_s,
                                 u" `company_id` INTEGER DEFAULT NULL,"_s, kUpd, u");"_s});
    const std::optional<QString> out = withPayrollAdditions(text, u"INSERT INTO `company` X;"_s);
    ASSERT_TRUE(out);
    QStringList expected{
        text,
        QString(),
        u"DELETE FROM palkat_palkat WHERE palkat_palkat.palkkaid NOT IN (SELECT "
        u"palkat_erittely.palkkaid FROM palkat_erittely);"_s,
        QString(),
        QString(),
        QString(),
        u"-- company -tauluun palkanlaskennan kentät --"_s,
        u"INSERT INTO `company` X;"_s,
        QString(),
        u"-- codes -tauluun palkkalajien, palkansaajien ja palkkojen koodit INSERT --"_s,
        u"--"_s,
        u"-- Lisätään codes -tauluun palkkalajien, palkansaajien ja palkkojen koodit"_s,
        u"--"_s,
    };
    const auto& lists = payrollCodeLists();
    ASSERT_EQ(lists.size(), 9u);
    for (std::size_t i = 0; i < lists.size(); ++i)
        expected << (i == 0 ? u"INSERT INTO `codes` (`company_id`, `code_name`, `code_text`) VALUES "_s
                            : QString()) +
                        u"(1, '"_s + lists[i].name + u"', '"_s + lists[i].text + u"')"_s +
                        (i == 8 ? u";"_s : u","_s);
    expected << QString()
             << u"-- codes -tauluun palkkalajien, palkansaajien ja palkkojen koodit. Päivitys, jos "
                u"INSERT ei onnistu -"_s
             << u"--"_s;
    for (const auto& l : lists)
        expected << u"UPDATE `codes` SET `code_text` = '"_s + l.text +
                        u"' WHERE `company_id` = 1 and code_name = '"_s + l.name + u"';"_s;
    EXPECT_EQ(*out, expected.join(u"\r\n"_s) + u"\r\n"_s);
}

const char* const kPayrollFixture = R"(
CREATE TABLE [Palkat] ([palkkaid] LONG, [maksupv] DATETIME);
CREATE TABLE [Erittely] ([palkkaid] LONG, [Kpl] DOUBLE);
CREATE TABLE [Yhtio] ([yhtioid] COUNTER PRIMARY KEY, [nimi] TEXT(50), [Tyonantajat] LONG DEFAULT 0,
  [Katuosoite] TEXT(40));
CREATE TABLE [Ztaulu] ([koodi] TEXT(10), [arvo] LONG);
INSERT INTO [Palkat] VALUES (1, #2025-01-15#);
INSERT INTO [Palkat] VALUES (2, #2025-01-31#);
INSERT INTO [Erittely] VALUES (1, 2.5);
INSERT INTO [Yhtio] ([nimi], [Tyonantajat], [Katuosoite]) VALUES ('Yritys Oy', 3, 'Katu 1');
INSERT INTO [Ztaulu] VALUES ('a', 1);
)";

class PayrollSqlExport : public test::AdminTest {
  protected:
    // "Tallenna SQL" of a database made from the Jet SQL, in the kind; the
    // script's text as written.
    QString exported(const QString& file, const QString& jet, const QString& kind) {
        const QString path = folder.file(file);
        makeDatabase(path, jet);
        QDir::setCurrent(folder.path());
        core::OhjelmaKoodi = kind;
        EXPECT_TRUE(admin::webtransfer::TallennaSqlSkripti(path, folder.path(), true));
        return platform::decodeWindows1252(
            test::readFileBytes(admin::server::sqlScriptPath(path)));
    }
    test::TempFolder folder;
};

TEST_F(PayrollSqlExport, TheRewrittenScriptAppliesOnTheServer) {
    const QString path = folder.file(u"Palkat4700.MDB"_s);
    const QString text = exported(u"Palkat4700.MDB"_s, QString::fromUtf8(kPayrollFixture), u"PALKA"_s);
    const QString sqlPath = folder.file(u"Palkat4700.sql"_s);
    EXPECT_TRUE(QFileInfo::exists(folder.file(u"Palkat4700.sql.zip"_s)));
    const QByteArray bytes = test::readFileBytes(sqlPath);
    EXPECT_EQ(text.count(u"CREATE TABLE `palkat_yhtio`"_s), 1);
    EXPECT_EQ(text.count(u"ALTER TABLE company ADD COLUMN"_s), 4);
    EXPECT_TRUE(text.endsWith(u"WHERE `company_id` = 1 and code_name = 'SUORITUSLAJI';\r\n"_s));
    // Pressed again, the script is written anew: the additions once.
    ASSERT_TRUE(admin::webtransfer::TallennaSqlSkripti(path, folder.path(), true));
    EXPECT_EQ(test::readFileBytes(sqlPath), bytes);

    if (!test::testServerConnectionText()) GTEST_SKIP() << test::testServerMissingReason().toStdString();
    test::ScratchDatabase scratch(
        QStringList{u"SET SESSION sql_mode = 'STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION'"_s});
    test::OdbcConnection& c = scratch.connection();
    // The web service's own tables, as it has them before the script.
    c.execute(u"CREATE TABLE company (company_id INT NOT NULL, upd_timestamp timestamp NOT NULL "
              u"DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP)"_s);
    c.execute(u"CREATE TABLE codes (company_id INT NOT NULL, code_name VARCHAR(40) NOT NULL, "
              u"code_text TEXT, PRIMARY KEY (company_id, code_name)) DEFAULT CHARSET=utf8mb4"_s);
    for (const QString& statement : test::statementsOf(bytes)) c.execute(statement);

    EXPECT_EQ(test::rowTexts(c, u"SELECT column_name FROM information_schema.columns WHERE "
                                u"table_schema = DATABASE() AND table_name = 'company' ORDER BY "
                                u"ordinal_position"_s),
              (QStringList{u"company_id"_s, u"upd_timestamp"_s, u"yhtioid"_s, u"nimi"_s,
                           u"tyonantajat"_s, u"katuosoite"_s}));
    EXPECT_EQ(test::rowTexts(c, u"SELECT company_id, nimi, tyonantajat, katuosoite FROM company"_s),
              QStringList{u"1|Yritys Oy|3|Katu 1"_s});
    EXPECT_EQ(test::rowTexts(c, u"SELECT palkkaid FROM palkat_palkat"_s), QStringList{u"1"_s});
    QStringList expected;
    for (const auto& l : payrollCodeLists())
        expected << u"1|"_s + l.name + u'|' + QString(l.text).replace(u"\\r\\n"_s, u"\r\n"_s);
    EXPECT_EQ(test::rowTexts(c, u"SELECT company_id, code_name, code_text FROM codes ORDER BY "
                                u"FIELD(code_name, 'TULOLAJIKOODI', 'VEROLASKENTATAPA', "
                                u"'ELAKEJARJESTELMA', 'LASKENTATAPA', 'VEROLLISUUS', 'KTA1', "
                                u"'KEVAREKPER', 'PAATTYMISSYY', 'SUORITUSLAJI')"_s),
              expected);
    EXPECT_EQ(test::rowTexts(c, u"SELECT COUNT(*) FROM codes WHERE code_text LIKE "
                                u"'%MATKAKORVAUS \r\nKILOMETRIKORVAUS%'"_s),
              QStringList{u"1"_s});
}

TEST_F(PayrollSqlExport, APayrollScriptWithoutItsCompanyTableIsToldAndLeftAsWritten) {
    const QString text = exported(
        u"Palkat4701.mdb"_s, u"CREATE TABLE [Palkat] ([palkkaid] LONG, [maksupv] DATETIME);"_s, u"PALKA"_s);
    bool told = false;
    for (const auto& shown : prompts().shown())
        told |= shown.prompt == u"Skriptissä ei ole palkanlaskennan yhtiötaulua (palkat_yhtio). "
                                u"Palkanlaskennan lisäyksiä ei tehty."_s;
    EXPECT_TRUE(told);
    EXPECT_TRUE(text.contains(u"CREATE TABLE `palkat_palkat`"_s));
    EXPECT_FALSE(text.contains(u"codes"_s));
    EXPECT_FALSE(text.contains(u"DELETE FROM palkat_palkat"_s));
}

TEST_F(PayrollSqlExport, TheInvoicingScriptStaysAsWritten) {
    const QString text = exported(
        u"Laskut4700.mdb"_s, u"CREATE TABLE [Yhtio] ([ID] COUNTER PRIMARY KEY, [Nimi] TEXT(100));"_s, u"LASKU"_s);
    EXPECT_FALSE(text.contains(u"codes"_s));
    EXPECT_TRUE(text.contains(u"CREATE TABLE `Yhtio`"_s));
    EXPECT_TRUE(QFileInfo::exists(folder.file(u"Laskut4700.sql.zip"_s)));
}

}  // namespace
