// The three windows of the server database, offscreen: the conversion of the
// current company, the administration listing with its server state, and
// the statements window; and their menu commands' refusal for a sub-user.

#include "common/screenshot.h"
#include "common/typing.h"
#include "admin/admin_fixture.h"
#include "admin/server_register.h"
#include "admin/server/schema_names.h"
#include "admin/server/server_windows.h"
#include "common/odbc_test_helper.h"
#include "core/context.h"
#include "core/database.h"
#include "platform/db/database.h"
#include "platform/db/pass_through.h"
#include "platform/grid/spread_grid.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace kx;
using namespace Qt::Literals::StringLiterals;
namespace db = kx::platform::db;
namespace server = kx::admin::server;
namespace answer = kx::platform::ui::answer;
using platform::Value;

namespace {

QString templateFile(const QString& name) { return QStringLiteral(KX_DATA_DIR) + u"/templates/"_s + name; }

QString companyFile(const QString& path, const QString& name) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::copy(templateFile(u"LASKU.mdb"_s), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db::Database d = db::Database::open(path);
    // Only the rows written here are counted: the starter's code lists go too.
    d.execute(u"DELETE FROM [Koodit]"_s);
    d.execute(u"DELETE FROM [Yhtio]"_s);
    d.execute(u"INSERT INTO [Yhtio] ([Nimi]) VALUES (?)"_s, {Value(name)});
    d.execute(u"INSERT INTO [Asiakk] ([Asiakasnum], [Nimi]) VALUES (1, 'Eka')"_s);
    d.close();
    return path;
}

// A company file of the kind from its starter, with the company's name and
// one row of its own when the kind has customers.
QString kindFile(const QString& path, const QString& kind, const QString& name) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::copy(templateFile(kind + u".mdb"_s), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db::Database d = db::Database::open(path);
    if (kind == u"KIRJA") {
        d.execute(u"DELETE FROM [Määrittelyt]"_s);
        d.execute(u"INSERT INTO [Määrittelyt] ([ID], [Yhtiön nimi], [Kausi (Vuosi)]) VALUES (1, ?, '2027')"_s,
                  {Value(name)});
    } else {
        d.execute(u"DELETE FROM [Yhtio]"_s);
        d.execute(u"INSERT INTO [Yhtio] ([Nimi]) VALUES (?)"_s, {Value(name)});
    }
    d.close();
    return path;
}

// A click on a cell of a grid, as the mouse gives it.
void clickCell(platform::grid::SpreadGrid* grid, int col, int row) {
    const QRect cell = grid->cellRect(col, row);
    QWidget* target = grid->childAt(cell.center());
    if (!target) target = grid;
    kx::test::click(target, target->mapFrom(grid, cell.center()));
}

class ServerWindows : public test::AdminTest {
  protected:
    void SetUp() override {
        test::AdminTest::SetUp();
        server::resetServerWindowHooks();
        server::serverWindowHooks().login = [this] {
            ++logins;
            return false;
        };
        server::serverWindowHooks().showReport = [this](const QString&, const QString& text) {
            reports << text;
        };
        core::OhjelmaKoodi = u"LASKU"_s;
        core::TyoKansio = folder.path();
    }
    void TearDown() override {
        registry.reset();
        server::resetServerWindowHooks();
        core::YhteysMerkkijono.clear();
        core::SkeemaNimi.clear();
        core::SkeemaErotin.clear();
        test::AdminTest::TearDown();
    }
    // A server of the test's own with a register whose next name is its own.
    bool startServer() {
        if (!test::testServerConnectionText()) return false;
        registry = std::make_unique<test::ServerRegister>(u"AP"_s);
        connect = registry->connect();
        schema = registry->schema();
        core::YhteysMerkkijono = connect;
        return true;
    }

    // The next name of another family made the test's own as well.
    QString ownFamily(const QString& family, const QString& year = {}) {
        db::Database d = db::Database::openServer(connect);
        const int n = schema.mid(2).toInt();
        db::passThrough(d, u"INSERT INTO SCHEMANAMES SELECT MAX(ID) + 1, ?, 'Toinen Oy' FROM SCHEMANAMES"_s,
                        {Value(family + QString::number(n - 1) + year)});
        return family + QString::number(n) + year;
    }
    int registered(const QString& company) {
        db::Database d = db::Database::openServer(connect);
        return int(db::passThrough(d, u"SELECT ID FROM SCHEMANAMES WHERE COMPANYNAME = ?"_s,
                                   {Value(company)})
                       .size());
    }

    test::TempFolder folder;
    std::unique_ptr<test::ServerRegister> registry;
    QString connect, schema;
    int logins = 0;
    QStringList reports;
};

TEST_F(ServerWindows, ConversionWindowConvertsTheCurrentCompanyAndAsksBeforeFillingAgain) {
    if (!startServer()) GTEST_SKIP() << test::testServerMissingReason().toStdString();
    const QString file = companyFile(folder.file(u"LASKU001.mdb"_s), u"Testi Oy"_s);
    core::TietokantaPolku = file;

    server::frmDBConversion window;
    window.Form_Load();
    EXPECT_TRUE(window.Text1->toPlainText().startsWith(
        u"TIETOKANTOJEN KONVERSIO -  Microsoft Access -97 tietokantojen muutos"_s));
    EXPECT_EQ(window.txtApplicationPath->text(), folder.path());
    ASSERT_EQ(window.vaSpread1->rowCount(), 1);
    EXPECT_EQ(window.vaSpread1->text(1, 1), u"Testi Oy"_s);
    EXPECT_EQ(window.vaSpread1->text(2, 1), u"LASKU001.mdb"_s);

    prompts().answer(answer::Ok);  // create the database and copy
    window.cmdCreateDB_Click();
    EXPECT_EQ(logins, 0);  // the login made before is used
    ASSERT_GE(prompts().shown().size(), 2u);
    const QString question = prompts().shown()[0].prompt;
    EXPECT_TRUE(question.contains(u"Yhtiö: Testi Oy"_s));
    EXPECT_FALSE(question.contains(qEnvironmentVariable("KX_TEST_MARIADB_PASSWORD")));
    EXPECT_TRUE(prompts().last().prompt.startsWith(u"Tietokantaan lisätty"_s))
        << prompts().last().prompt.toStdString();
    EXPECT_TRUE(window.lblStatus->text().contains(u"Siirretty "_s)) << window.lblStatus->text().toStdString();
    ASSERT_EQ(window.vaSpread2->rowCount(), 2);
    EXPECT_EQ(window.vaSpread2->text(1, 2), u"Testi Oy"_s);
    EXPECT_EQ(window.vaSpread2->text(2, 2).toUpper(), schema);
    EXPECT_EQ(core::TietokantaPolku, file);
    EXPECT_EQ(core::TietokantaTyyppi, 0);

    // Its schema holds rows now: filled again only on a yes to the question
    // that names the company.
    prompts().clear();
    prompts().answer(answer::Ok);
    prompts().answer(answer::No);
    window.cmdCreateDB_Click();
    bool asked = false;
    for (const auto& shown : prompts().shown())
        asked = asked || shown.prompt == server::fillAgainText(u"Testi Oy"_s, schema);
    EXPECT_TRUE(asked);
    EXPECT_EQ(window.lblStatus->text(), u"Tietoja ei siirretty."_s);

    // The administration window finds the company's schema by its name.
    const QString root = folder.path() + u"asennus/"_s;
    companyFile(root + u"Myynti/LASKU4700.mdb"_s, u"Testi Oy"_s);
    companyFile(root + u"Myynti/LASKU002.mdb"_s, u"Uusi Oy"_s);
    auto* admin = new server::frmSQLDbConversion;
    admin->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<server::frmSQLDbConversion> alive(admin);
    admin->root = root;
    admin->show();
    admin->cmdNayta_Click();
    ASSERT_EQ(admin->vaSpread1->rowCount(), 2);
    EXPECT_EQ(admin->vaSpread1->text(2, 1), u"Testi Oy"_s);
    EXPECT_EQ(admin->vaSpread1->text(6, 1).toUpper(), (u"Tietokanta: "_s + schema + u"  Testi Oy"_s).toUpper());
    EXPECT_EQ(admin->vaSpread1->text(6, 2), QString());

    // A new company gets the next registered name, not its place in the list.
    prompts().clear();
    prompts().answer(answer::Yes);
    EXPECT_TRUE(admin->SiirraTiedot(2));
    db::Database d = db::Database::openServer(connect);
    EXPECT_EQ(server::registeredSchema(d, u"LASKU"_s, u"Uusi Oy"_s).toUpper(),
              u"AP"_s + QString::number(schema.mid(2).toInt() + 1));
    db::passThrough(d, u"DROP SCHEMA IF EXISTS `"_s + server::registeredSchema(d, u"LASKU"_s, u"Uusi Oy"_s) + u'`');
    EXPECT_TRUE(admin->vaSpread1->text(6, 2).contains(u"Siirretty 2 tietuetta"_s))
        << admin->vaSpread1->text(6, 2).toStdString();

    // Closing it closes the window alone.
    admin->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(core::TietokantaPolku, file);
}

// What "Muunna ->" checks before it asks: the row selected is the current
// company's, and the data source has a default database for SCHEMANAMES;
// and after the build, columns that differ from the reference are warned of.
TEST_F(ServerWindows, ConversionIsCheckedBeforeItAsksAndWarnsOfDifferingColumns) {
    if (!startServer()) GTEST_SKIP() << test::testServerMissingReason().toStdString();
    const QString file = companyFile(folder.file(u"LASKU001.mdb"_s), u"Testi Oy"_s);
    companyFile(folder.file(u"LASKU002.mdb"_s), u"Muu Oy"_s);
    core::TietokantaPolku = file;

    server::frmDBConversion window;
    window.show();
    window.Form_Load();
    ASSERT_TRUE(kx::test::activate(window));
    ASSERT_EQ(window.vaSpread1->rowCount(), 2);
    EXPECT_EQ(window.vaSpread1->text(1, 1), u"Muu Oy"_s);
    // The current company's row is the one selected to begin with.
    EXPECT_EQ(window.vaSpread1->activeRow(), 2);

    struct Step {
        const char* what;
        int row;             // clicked before the button
        bool withDefault;    // the data source names a default database
        QString message;     // the one message shown; nothing else is asked
    } steps[] = {
        {"another company's row", 1, true,
         u"Valittu tietokanta LASKU002.mdb ei ole nykyinen tietokanta. Muunnetaan vain nykyinen "
         u"tietokanta "_s + file + u"; avaa valitun yhtiön tietokanta ensin."_s},
        {"no default database", 2, false,
         u"ODBC-tietolähteellä ei ole oletustietokantaa, johon palvelimen yhtiöt (SCHEMANAMES) "
         u"kirjataan. Anna tietokanta ODBC-tietolähteen asetuksissa tai kirjautumisessa. Yhtiötä "
         u"ei siirretty."_s},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        prompts().clear();
        core::YhteysMerkkijono = step.withDefault ? connect : u"ODBC;"_s + *test::testServerConnectionText();
        clickCell(window.vaSpread1, 1, step.row);
        EXPECT_EQ(window.vaSpread1->activeRow(), step.row);
        kx::test::click(window.cmdCreateDB);
        ASSERT_EQ(prompts().shown().size(), 1u);
        EXPECT_EQ(prompts().last().prompt, step.message);
        EXPECT_EQ(registered(u"Testi Oy"_s), 0);
        EXPECT_EQ(core::TietokantaPolku, file);
        EXPECT_EQ(core::TietokantaTyyppi, 0);
    }

    core::YhteysMerkkijono = connect;
    prompts().clear();
    prompts().answer(answer::Ok);
    kx::test::click(window.cmdCreateDB);
    EXPECT_EQ(registered(u"Testi Oy"_s), 1);
    for (const auto& shown : prompts().shown()) EXPECT_NE(shown.title, u"Tietokannan tarkistus"_s);

    // A column made narrower on the server: listed, warned of, not changed.
    {
        db::Database d = db::Database::openServer(server::connectTextForSchema(connect, schema));
        db::passThrough(d, u"ALTER TABLE Asiakk MODIFY Nimi VARCHAR(20)"_s);
    }
    prompts().clear();
    prompts().answer(answer::Ok);
    prompts().answer(answer::Yes);  // fill again
    kx::test::click(window.cmdCreateDB);
    const auto& shown = prompts().shown();
    auto at = std::find_if(shown.begin(), shown.end(),
                           [](const auto& p) { return p.title == u"Tietokannan tarkistus"_s; });
    ASSERT_NE(at, shown.end());
    EXPECT_EQ(at->prompt,
              u"Tarkistuksessa havaittiin, että tietokantaan on tehty kenttien tyyppi- ja/tai "
              u"kokomuutoksia. Näitä muutoksia ei tallennettu tässä yhteydessä.\r\n\r\n"
              u"Tee muutokset muulla tavoin ja tarkista tietokanta uudelleen tällä ohjelmalla."_s);
    EXPECT_EQ(at->style, platform::ui::style::Exclamation);
    ASSERT_NE(at, shown.begin());
    EXPECT_TRUE((at - 1)->prompt.contains(u"Tietokannan kenttien tarkistus.  1 kentän tyyppi ja/tai koko muuttunut."_s))
        << (at - 1)->prompt.toStdString();
    EXPECT_TRUE(window.lblStatus->text().contains(u"Siirretty "_s)) << window.lblStatus->text().toStdString();
    kx::test::keepPicture(window, "tietokantojen_konversio.png", QSize(900, 600));
}

// The kinds beyond the first three, and bookkeeping, converted end to end
// from the window: each of them into a family of its own, next year's
// books into the schema of their year, whatever today's date.
TEST_F(ServerWindows, ConversionOfEveryKindOfTheMenusAndOfNextYearsBooks) {
    if (!startServer()) GTEST_SKIP() << test::testServerMissingReason().toStdString();
    struct Kind {
        QString kind, file, family, year;
    } kinds[] = {
        {u"VUOKR"_s, u"VUOKR001.mdb"_s, u"VU"_s, QString()},
        {u"SOPIM"_s, u"SOPIM001.mdb"_s, u"SO"_s, QString()},
        {u"VESIL"_s, u"VESIL001.mdb"_s, u"VE"_s, QString()},
        {u"JASEN"_s, u"JASEN001.mdb"_s, u"JA"_s, QString()},
        {u"KAUKO"_s, u"KAUKO001.mdb"_s, u"KA"_s, QString()},
        {u"KIRJA"_s, u"KP000127.mdb"_s, u"BK"_s, u"2027"_s},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind.toStdString());
        core::OhjelmaKoodi = k.kind;
        const QString expected = ownFamily(k.family, k.year);
        const QString file = kindFile(folder.file(k.file), k.kind, k.kind + u" Oy"_s);
        core::TietokantaPolku = file;
        server::frmDBConversion window;
        window.show();
        window.Form_Load();
        ASSERT_TRUE(kx::test::activate(window));
        ASSERT_EQ(window.vaSpread1->rowCount(), 1);
        prompts().clear();
        prompts().answer(answer::Ok);
        kx::test::click(window.cmdCreateDB);
        ASSERT_FALSE(prompts().shown().empty());
        EXPECT_TRUE(prompts().last().prompt.startsWith(u"Tietokantaan lisätty"_s))
            << prompts().last().prompt.toStdString();
        EXPECT_TRUE(window.lblStatus->text().contains(u"Siirretty "_s)) << window.lblStatus->text().toStdString();
        db::Database d = db::Database::openServer(connect);
        EXPECT_EQ(server::registeredSchema(d, k.kind, k.kind + u" Oy"_s, k.year.toInt()).toUpper(), expected);
        EXPECT_TRUE(server::schemaExists(d, expected));
        // The company's row is on the server in its schema.
        db::Database onServer = db::Database::openServer(server::connectTextForSchema(connect, expected));
        const QString table = k.kind == u"KIRJA" ? u"Maarittelyt"_s : u"Yhtio"_s;
        EXPECT_EQ(db::passThrough(onServer, u"SELECT COUNT(*) FROM "_s + table).front().front(), u"1"_s);
        onServer.close();
        db::passThrough(d, u"DROP SCHEMA IF EXISTS `"_s + expected + u'`');
    }
}

TEST_F(ServerWindows, LoginCancelledChangesNothing) {
    const QString file = companyFile(folder.file(u"LASKU001.mdb"_s), u"Testi Oy"_s);
    core::TietokantaPolku = file;
    server::frmDBConversion window;
    window.Form_Load();
    window.cmdConnect_Click();
    window.cmdCreateDB_Click();
    EXPECT_EQ(logins, 2);
    EXPECT_TRUE(prompts().shown().empty());
    EXPECT_EQ(window.vaSpread2->rowCount(), 0);
    EXPECT_EQ(core::TietokantaPolku, file);
    EXPECT_EQ(core::TietokantaTyyppi, 0);
}

TEST_F(ServerWindows, StatementsWindowShowsReferenceAndCurrentStatements) {
    const QString file = companyFile(folder.file(u"LASKU001.mdb"_s), u"Testi Oy"_s);
    core::TietokantaPolku = file;
    server::frmSQLScript window;
    window.Form_Load();
    // The window was in English in the Finnish edition.
    EXPECT_EQ(window.windowTitle(), u"SQL-lauseet"_s);
    EXPECT_EQ(window.cmdRetrieveCurrentScripts->text(),
              u"Hae CREATE TABLE- ja CREATE INDEX -lauseet - nykyisestä tietokannasta"_s);
    kx::test::keepPicture(window, "sql_lauseet.png", QSize(1200, 600));
    for (QPlainTextEdit* box : {window.txtSQLPalkat, window.txtSQLLaskut, window.txtSQLKirjanpito,
                                window.txtSQLOstot})
        EXPECT_TRUE(box->toPlainText().startsWith(u"CREATE TABLE "_s));
    EXPECT_TRUE(window.txtSQLLaskut->toPlainText().contains(u"CREATE TABLE YHTIO (\nID INTEGER NOT NULL PRIMARY KEY,"_s));
    EXPECT_TRUE(window.txtSQLVesi->toPlainText().isEmpty());
    EXPECT_TRUE(window.txtSQLVuokrat->toPlainText().isEmpty());

    window.cmdRetrieveCurrentScripts_Click();
    const QString text = window.txtSQL->toPlainText();
    EXPECT_TRUE(text.startsWith(u"CREATE TABLE `"_s));
    EXPECT_TRUE(text.contains(u"CREATE TABLE `asiakk` (\n"_s));
    // The box shows the script's CR LF lines as lines.
    EXPECT_EQ(QGuiApplication::clipboard()->text().replace(u"\r\n"_s, u"\n"_s), text);

    QTextCursor c = window.txtSQL->textCursor();
    c.setPosition(5);
    window.txtSQL->setTextCursor(c);
    window.cmdLueLauseet_Click();
    const QString first = text.left(text.indexOf(u';'));
    EXPECT_EQ(window.txtSQL->textCursor().selectedText().size(), first.size());
    EXPECT_EQ(prompts().last().prompt, first.trimmed());

    const QString edition = core::KieliKoodi;
    core::KieliKoodi = u"UK"_s;
    server::frmSQLScript english;
    EXPECT_EQ(english.windowTitle(), u"SQLScript"_s);
    EXPECT_EQ(english.cmdLueLauseet->text(), u"Show the SQL statement at the cursor."_s);
    core::KieliKoodi = edition;
}

}  // namespace

namespace {

// An installation without the program folders listed nothing without a
// word; now the status and the message name every place looked in, and no
// server is asked.
TEST_F(ServerWindows, AnEmptyInstallationNamesTheFoldersLookedIn) {
    const QString root = folder.path() + u"muualla/"_s;
    QDir().mkpath(root + u"MYYNTI_demo"_s);
    server::frmSQLDbConversion admin;
    admin.root = root;
    admin.show();
    prompts().clear();
    QTest::mouseClick(admin.cmdNayta, Qt::LeftButton);
    EXPECT_EQ(admin.vaSpread1->rowCount(), 0);
    EXPECT_EQ(logins, 0);
    ASSERT_EQ(prompts().shown().size(), 1u);
    const QString told = prompts().last().prompt;
    EXPECT_TRUE(told.startsWith(u"Yhtiöiden tietokantoja ei löytynyt. Tietokantoja haettiin "
                                "näistä kansioista:\r\n\r\n"_s))
        << told.toStdString();
    for (const server::InstallationKind& k : server::installationKinds())
        EXPECT_TRUE(told.contains(root + k.folder + u'/' + k.prefix + u"*.mdb"_s))
            << k.folder.toStdString();
    EXPECT_EQ(admin.StatusBar1->text(), u"Yhtiöiden tietokantoja ei löytynyt."_s);
}

}  // namespace
