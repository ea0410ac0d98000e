#include "admin/server/sql_script.h"
#include "admin/webtransfer/transfer_settings.h"
#include "core/files.h"
#include "core/version.h"
#include "platform/error.h"
#include "runtime/http_encodings.h"
#include "webtransfer_fixture.h"

#include <QFileInfo>

using namespace kx::admin::webtransfer;
using kx::test::ScriptedResponse;
namespace answer = kx::platform::ui::answer;

using kx::test::kEmail;
using kx::test::kEmailForm;
using kx::test::kPassword;
using kx::test::kPasswordForm;

namespace {


class TransferServiceTest : public kx::test::TransferTest {
  protected:
    // The run's services: every check passes and the script is fixed bytes.
    TransferServices services() {
        TransferServices s;
        s.updateStructure = [](QString&) { return true; };
        s.groupOrder = [](const QString&) { return true; };
        s.correctChart = [](const QString&, bool) { return true; };
        s.orphans = [](const QString&, bool) { return true; };
        s.writeScript = [](QString& path) {
            kx::test::writeFileBytes(kx::admin::server::sqlScriptPath(path),
                                     "CREATE TABLE t (a INT);\r\n");
            return true;
        };
        s.zip = [](const QString& path) { return kx::core::PakkaaTiedosto(path); };
        return s;
    }
    void oneDatabase() {
        GridRow r;
        r[1] = QStringLiteral("1");
        r[5] = QStringLiteral("Alfa Oy");
        r[6] = QStringLiteral("KP012024.mdb");
        r[7] = QStringLiteral("01.01.2024 - 31.12.2024 (5)");
        w.grid = {r};
        kx::test::writeFileBytes(work() + QStringLiteral("KP012024.mdb"), "x");
    }
    QString version() const { return kx::core::programVersion(); }
};

TEST_F(TransferServiceTest, EveryMethodsBodyByteForByte) {
    const ServiceLogin login{kEmail, kPassword, QStringLiteral("KIRJA"), QStringLiteral("77")};
    const QString tail = QStringLiteral("&module=kirja&win_id=") + kx::test::kClientId;
    const struct {
        QString body;
        QString expected;
    } cases[] = {
        {companyIdBody(login), "page=KXConversion&email=" + kEmailForm + "&password=" +
                                   kPasswordForm + tail + "&method=getCompanyId&version=" +
                                   version()},
        {authorizedBody(login), "page=KXConversion&email=" + kEmailForm + tail +
                                    "&method=isAuthorized"},
        {companyListBody(login), "page=KXConversion&email=" + kEmailForm + "&company_id=77" +
                                     tail + "&method=getCompanyList&version=" + version()},
        {emailCheckBody(login), "email_check=1&win_id=" + kx::test::kClientId + "&email=" +
                                    kEmailForm + "&password=" + kPasswordForm},
        {uploadBody(login, {false, QStringLiteral("KP012024.mdb"), QStringLiteral("12"),
                            QStringLiteral("YWJj-_")}),
         "page=KXConversion&email=" + kEmailForm + "&password=" + kPasswordForm +
             "&company_id=77" + tail + "&version=" + version() +
             "&database_name=KP012024.mdb&method=upload&selected_company=12&year=&compression=1"
             "&database=YWJj-_"},
        {statusCheckBody(login, QStringLiteral("KP012024.mdb")),
         "page=KXConversion&email=" + kEmailForm + "&company_id=77" + tail +
             "&database_name=KP012024.mdb&status_check=true&version=" + version()},
    };
    for (const auto& c : cases) {
        const ServiceAnswer a = post(w.pagePath, c.body, kRequestTimeoutSeconds);
        EXPECT_TRUE(a.object);
        ASSERT_FALSE(server.requests().empty());
        const kx::test::RecordedRequest r = server.requests().back();
        EXPECT_EQ(r.body, c.expected.toLatin1());
        EXPECT_EQ(r.target, QByteArray("/app/index.php?page=KXConversion"));
        EXPECT_EQ(r.header("Content-Type").value_or(""),
                  QByteArray("application/x-www-form-urlencoded"));
    }
    // The account, list and state requests carry no password.
    for (const QString& body : {authorizedBody(login), companyListBody(login),
                                statusCheckBody(login, QStringLiteral("x"))})
        EXPECT_FALSE(body.contains(QStringLiteral("password")));
    // A new account's upload sends an empty password and company "0".
    const QString fresh = uploadBody({kEmail, kPassword, QStringLiteral("KIRJA"), {}},
                                     {true, QStringLiteral("a.mdb"), QStringLiteral("0"), {}});
    EXPECT_TRUE(fresh.contains(QStringLiteral("&password=&company_id=0&")));
}

TEST_F(TransferServiceTest, TheUploadCarriesTheZipAndStoresTheCompany) {
    oneDatabase();
    w.email = kEmail;
    w.password = kPassword;
    w.sendTag = QStringLiteral("ok");
    w.grid[0][9] = QStringLiteral("1");
    w.grid[0][8] = QStringLiteral("12 Alfa Oy");
    answer(QStringLiteral("getCompanyId"), "{\"code\":200,\"message\":\"77\"}");
    answer(QStringLiteral("upload"), "{\"code\":200,\"message\":{\"company_id\":\"88\"}}");
    Laheta(w, QStringLiteral("Lähetä"), services());
    ASSERT_EQ(bodies(QStringLiteral("upload")).size(), 1);
    const QUrlQuery q(QString::fromLatin1(bodies(QStringLiteral("upload"))[0]));
    QString database = q.queryItemValue(QStringLiteral("database"));
    database.replace(u'-', u'+').replace(u'_', u'/');
    const QByteArray zip = kx::test::readFileBytes(work() + QStringLiteral("KP012024.sql.zip"));
    ASSERT_FALSE(zip.isEmpty());
    const QByteArray decoded = QByteArray::fromBase64(database.toLatin1());
    EXPECT_TRUE(decoded.startsWith(zip));
    EXPECT_LE(decoded.size() - zip.size(), 2);
    EXPECT_EQ(decoded.mid(zip.size()), QByteArray(decoded.size() - zip.size(), ' '));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("selected_company")), QStringLiteral("12"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("company_id")), QStringLiteral("77"));
    EXPECT_EQ(w.companyId, QStringLiteral("88"));
    EXPECT_EQ(readTransferSettings(w.settingsFile).companyId, QStringLiteral("88"));
    EXPECT_EQ(readTransferSettings(w.settingsFile).password, kPassword);
    EXPECT_FALSE(kx::test::readFileBytes(w.settingsFile).contains("p&w"));
    EXPECT_TRUE(shownContaining(QStringLiteral("Valittu tietokantoja 1, lähetetty 1.")));
    for (const QString& line : log) EXPECT_FALSE(line.contains(kPassword));
}

// One answer table over a new account's send run: the account check, then
// the upload.
TEST_F(TransferServiceTest, AnswersDriveTheSendRun) {
    struct Case {
        const char* what;
        QByteArray emailCheck;
        int uploadStatus;
        QByteArray upload;
        const char* cells;  // columns 1, 2 and 10 after the run
        int sent;           // -1: no summary (the run stopped)
        const char* companyId;
    };
    const QByteArray uusi = "{\"code\":200,\"message\":\"uusi\"}";
    const std::vector<Case> cases = {
        {"account check not JSON", "<html>", 200, {}, "1||", -1, ""},
        {"account check 400", "{\"code\":400,\"message\":\"Huono\"}", 200, {}, "1||", -1, ""},
        {"known account without password", "{\"code\":200,\"message\":\"vanha\"}", 200, {},
         "1||", -1, ""},
        {"other account answer", "{\"code\":200,\"message\":\"outo\"}", 200, {}, "1||", -1, ""},
        {"200 with company", uusi, 200, "{\"code\":200,\"message\":{\"company_id\":\"91\"}}",
         "0|1|Tietokanta lähetetty", 1, "91"},
        {"200 without company", uusi, 200, "{\"code\":200,\"message\":\"ok\"}",
         "0|1|Yhtiönro puuttuu", 0, ""},
        {"400", uusi, 200, "{\"code\":400,\"message\":\"Hylätty\"}", "0||400 Hylätty", 0, ""},
        {"404", uusi, 200, "{\"code\":404,\"message\":\"x\"}", "0||Ei siirretty", 0, ""},
        {"0", uusi, 200, "{\"code\":0,\"message\":\"Nolla\"}", "0||0 Nolla", 0, ""},
        {"500", uusi, 500, "{\"code\":500,\"message\":\"Kaatui\"}", "0||500 Kaatui", 0, ""},
        {"another code", uusi, 200, "{\"code\":302,\"message\":\"Muu\"}",
         "1||Tietokanta tarkistettu", -1, ""},
        {"upload not JSON", uusi, 502, "Bad gateway", "1||Tiedonsiirto epäonnistui", 0, ""},
    };
    for (const Case& c : cases) {
        oneDatabase();
        log.clear();
        prompts().clear();
        w.email = kEmail;
        w.password.clear();
        w.companyId.clear();
        QFile::remove(w.settingsFile);
        answer(QStringLiteral("email_check"), c.emailCheck);
        answer(QStringLiteral("upload"), c.upload, c.uploadStatus);
        prompts().type(kEmail);  // the new account's address typed again
        Laheta(w, QStringLiteral("Lähetä"), services());
        const GridRow& r = w.grid[0];
        EXPECT_EQ(r[1] + u'|' + r[2] + u'|' + r[10], QString::fromUtf8(c.cells)) << c.what;
        const QString summary = QStringLiteral("Valittu tietokantoja 1, lähetetty %1.").arg(c.sent);
        EXPECT_EQ(shownContaining(QStringLiteral("Tietokantojen lähetys nettipalveluun valmis")),
                  c.sent >= 0)
            << c.what;
        if (c.sent >= 0) {
            EXPECT_TRUE(shownContaining(summary)) << c.what;
        }
        EXPECT_EQ(w.companyId, QString::fromUtf8(c.companyId)) << c.what;
        EXPECT_EQ(readTransferSettings(w.settingsFile).companyId, QString::fromUtf8(c.companyId))
            << c.what;
        if (c.emailCheck == "<html>") {
            EXPECT_EQ(clipboard, QStringLiteral("<html>"));
        }
    }
    // A new account's upload carried no password.
    const QUrlQuery q(QString::fromLatin1(bodies(QStringLiteral("upload")).front()));
    EXPECT_TRUE(q.hasQueryItem(QStringLiteral("password")));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("password")), QString());
}

TEST_F(TransferServiceTest, ANewAccountsAddressIsTypedAgain) {
    oneDatabase();
    w.email = kEmail;
    answer(QStringLiteral("email_check"), "{\"code\":200,\"message\":\"uusi\"}");
    prompts().type(QStringLiteral("toinen@kä.fi"));
    Laheta(w, QStringLiteral("Lähetä"), services());
    EXPECT_TRUE(bodies(QStringLiteral("upload")).isEmpty());
    EXPECT_TRUE(shownContaining(QStringLiteral("Sähköpostiosoitteet eivät ole samat.")));
    EXPECT_EQ(w.grid[0][1], QStringLiteral("1"));
}

TEST_F(TransferServiceTest, AMissingZipIsNoUpload) {
    oneDatabase();
    w.email = kEmail;
    answer(QStringLiteral("email_check"), "{\"code\":200,\"message\":\"uusi\"}");
    prompts().type(kEmail);
    TransferServices s = services();
    s.zip = [](const QString&) { return true; };  // says yes, makes nothing
    Laheta(w, QStringLiteral("Lähetä"), s);
    EXPECT_TRUE(bodies(QStringLiteral("upload")).isEmpty());
    EXPECT_EQ(w.grid[0][10], QStringLiteral("000 Virhe lähetysvaiheessa"));
    EXPECT_EQ(w.grid[0][1], QStringLiteral("0"));
    EXPECT_TRUE(shownContaining(QStringLiteral("Tietokannan tietojen luku tai muunnos epäonnistui.")));
}

TEST_F(TransferServiceTest, AChartErrorEndsTheRunThroughTheErrorHandler) {
    oneDatabase();
    w.email = kEmail;
    answer(QStringLiteral("email_check"), "{\"code\":200,\"message\":\"uusi\"}");
    TransferServices s = services();
    s.groupOrder = [](const QString&) -> bool {
        throw kx::platform::Error(3021, QStringLiteral("Ei nykyistä tietuetta."));
    };
    bool locked = false;
    w.lock = [&](bool on) { locked = on; };
    Laheta(w, QStringLiteral("Lähetä"), s);
    EXPECT_FALSE(locked);
    EXPECT_TRUE(bodies(QStringLiteral("upload")).isEmpty());
    EXPECT_FALSE(prompts().shown().empty());
    EXPECT_FALSE(shownContaining(QStringLiteral("Tietokantojen lähetys nettipalveluun valmis")));
}

TEST_F(TransferServiceTest, TheSendNeedsACheckForAKnownAccount) {
    oneDatabase();
    w.email = kEmail;
    w.password = kPassword;
    answer(QStringLiteral("getCompanyId"), "{\"code\":200,\"message\":\"77\"}");
    Laheta(w, QStringLiteral("Lähetä"), services());
    EXPECT_TRUE(shownContaining(QStringLiteral("Tarkista ensin")));
    EXPECT_TRUE(bodies(QStringLiteral("upload")).isEmpty());
    answer(QStringLiteral("getCompanyId"), "{\"code\":404,\"message\":\"Ei tunnusta\"}");
    Laheta(w, QStringLiteral("Lähetä"), services());
    EXPECT_TRUE(shownContaining(
        QStringLiteral("Yhtiötunnuksen haku nettiohjelmasta epäonnistui. 404 Ei tunnusta")));
    w.email = QStringLiteral("ilman-at");
    prompts().clear();
    Laheta(w, QStringLiteral("Tarkista"), services());
    EXPECT_TRUE(shownContaining(QStringLiteral("Merkitse sähköpostiosoitteesi kohtaan 'Tunnus'.")));
}

// One answer table over the state check of a known account.
TEST_F(TransferServiceTest, AnswersDriveTheStateCheck) {
    struct Case {
        int status;
        QByteArray body;
        const char* state;
        bool completed;
    };
    const std::vector<Case> cases = {
        {200, "{\"code\":200,\"message\":\"x\"}", "Siirto valmis", true},
        {200, "{\"code\":202,\"message\":\"Jonossa\"}", "Jonossa", true},
        {200, "{\"code\":400,\"message\":\"Huono\"}", "400 Huono", true},
        {200, "{\"code\":404,\"message\":\"Ei\"}", "404 Ei", true},
        {200, "{\"code\":0,\"message\":\"Nolla\"}", "0 Nolla", true},
        {500, "{\"code\":500,\"message\":\"Kaatui\"}", "500 Kaatui", true},
        {200, "{\"code\":201,\"message\":\"x\"}", "Muu virhe", true},
        {200, "{\"message\":\"x\"}", "Muu virhe", true},
        {200, "ei json", "Tarkistus epäonnistui", false},
    };
    for (const Case& c : cases) {
        oneDatabase();
        w.email = kEmail;
        w.password.clear();
        w.companyId = QStringLiteral("77");
        w.sendTag.clear();
        answer(QStringLiteral("status_check"), c.body, c.status);
        answer(QStringLiteral("getCompanyList"),
               "{\"code\":200,\"message\":\"ok\",\"list\":[{\"company_id\":\"5\","
               "\"company_name\":\"Alfa Oy\"}]}");
        if (!c.completed) {
            prompts().answer(answer::Ok);  // the count of the web companies
            prompts().answer(answer::No);  // the not-JSON question: stop
        }
        Laheta(w, QStringLiteral("Tarkista"), services());
        EXPECT_EQ(w.grid[0][10], QString::fromUtf8(c.state)) << c.body.constData();
        EXPECT_FALSE(w.grid[0][4].isEmpty());
        EXPECT_EQ(w.sendTag, c.completed ? QStringLiteral("ok") : QString()) << c.body.constData();
        EXPECT_EQ(w.grid[0][8], QStringLiteral("5 - Alfa Oy"));
        EXPECT_EQ(w.grid[0][1], QStringLiteral("1"));  // the check leaves the marks
    }
    const QUrlQuery q(QString::fromLatin1(bodies(QStringLiteral("status_check")).back()));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("company_id")), QStringLiteral("77"));
    // The test company's identifier when the box is ticked.
    w.testCompany = true;
    Laheta(w, QStringLiteral("Tarkista"), services());
    const QUrlQuery t(QString::fromLatin1(bodies(QStringLiteral("status_check")).back()));
    EXPECT_EQ(t.queryItemValue(QStringLiteral("company_id")), kx::test::kTestCompany);
    // No company identifier: the check does not start.
    w.companyId.clear();
    answer(QStringLiteral("email_check"), "{\"code\":200,\"message\":\"uusi\"}");
    prompts().clear();
    Laheta(w, QStringLiteral("Tarkista"), services());
    EXPECT_TRUE(shownContaining(QStringLiteral("Ei yhtiötunnusta. Konversiota ei ole aloitettu.")));
}

}  // namespace

#include "admin/webtransfer/sql_export.h"
#include "common/odbc_test_helper.h"
#include "core/context.h"
#include "platform/windows1252.h"
#include "platform/zip/zip.h"

namespace {

const char* const kLaskutFixture = R"(
CREATE TABLE [yhtio] ([ID] COUNTER PRIMARY KEY, [Nimi] TEXT(100));
CREATE TABLE [laskut] ([id] LONG NOT NULL, [paivays] DATETIME, [summa] CURRENCY);
INSERT INTO [yhtio] ([Nimi]) VALUES ('Gamma & Co Oy');
INSERT INTO [laskut] VALUES (1, #2024-03-01#, 10.50);
INSERT INTO [laskut] VALUES (2, #2024-04-01#, 20.00);
INSERT INTO [laskut] VALUES (3, #2024-05-01#, 30.25);
)";

class TransferScriptTest : public TransferServiceTest {
  protected:
    void SetUp() override {
        TransferServiceTest::SetUp();
        kx::core::OhjelmaKoodi = QStringLiteral("LASKU");
        w.kind = QStringLiteral("LASKU");
        makeDatabase(work() + QStringLiteral("Laskut001.mdb"), QString::fromUtf8(kLaskutFixture));
    }
};

TEST_F(TransferScriptTest, TheUploadedScriptLoadsIntoTheServer) {
    GridRow r;
    r[1] = QStringLiteral("1");
    r[5] = QStringLiteral("Gamma & Co Oy");
    r[6] = QStringLiteral("Laskut001.mdb");
    w.grid = {r};
    w.email = kEmail;
    answer(QStringLiteral("email_check"), "{\"code\":200,\"message\":\"uusi\"}");
    answer(QStringLiteral("upload"), "{\"code\":200,\"message\":{\"company_id\":\"91\"}}");
    prompts().type(kEmail);
    TransferServices s = programServices();
    s.updateStructure = [](QString&) { return true; };
    Laheta(w, QStringLiteral("Lähetä"), s);
    ASSERT_EQ(bodies(QStringLiteral("upload")).size(), 1);
    EXPECT_EQ(w.grid[0][10], QStringLiteral("Tietokanta lähetetty"));
    const QUrlQuery q(QString::fromLatin1(bodies(QStringLiteral("upload"))[0]));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("module")), QStringLiteral("lasku"));
    QString database = q.queryItemValue(QStringLiteral("database"));
    database.replace(u'-', u'+').replace(u'_', u'/');
    QByteArray zip = QByteArray::fromBase64(database.toLatin1());
    while (zip.endsWith(' ')) zip.chop(1);  // the encoder's one or two blanks
    kx::test::TempFolder unpacked;
    kx::test::writeFileBytes(unpacked.file(QStringLiteral("sent.zip")), zip);
    ASSERT_TRUE(kx::platform::zip::extractArchive(unpacked.file(QStringLiteral("sent.zip")),
                                                  unpacked.file(QStringLiteral("out")))
                    .ok());
    const QByteArray script = kx::test::readFileBytes(unpacked.file(QStringLiteral("out/Laskut001.sql")));
    ASSERT_FALSE(script.isEmpty());
    EXPECT_EQ(script, kx::test::readFileBytes(work() + QStringLiteral("Laskut001.sql")));

    if (!kx::test::testServerConnectionText())
        GTEST_SKIP() << kx::test::testServerMissingReason().toStdString();
    kx::test::ScratchDatabase scratch(
        {QStringLiteral("SET SESSION sql_mode = 'STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION'")});
    // One statement per ";" at a line's end, comment lines left out.
    QString statement;
    for (const QString& line : kx::platform::decodeWindows1252(script).split(QStringLiteral("\r\n"))) {
        if (statement.isEmpty() && (line.isEmpty() || line.startsWith(QStringLiteral("--")))) continue;
        statement += line + u'\n';
        if (line.endsWith(u';')) {
            scratch.connection().execute(statement.trimmed().chopped(1));
            statement.clear();
        }
    }
    const auto count = [&](const QString& table) {
        return scratch.connection().query(QStringLiteral("SELECT COUNT(*) FROM ") + table)[0][0]
            .value_or(QString());
    };
    EXPECT_EQ(count(QStringLiteral("laskut")), QStringLiteral("3"));
    EXPECT_EQ(count(QStringLiteral("yhtio")), QStringLiteral("1"));
}

TEST_F(TransferScriptTest, SqlExportWritesTheScriptAndItsZipOrNothing) {
    const QString database = work() + QStringLiteral("Laskut001.mdb");
    prompts().answer(answer::Cancel);
    EXPECT_FALSE(TallennaSqlSkripti(database, work()));
    EXPECT_FALSE(QFileInfo::exists(work() + QStringLiteral("Laskut001.sql")));
    EXPECT_EQ(prompts().shown().size(), 1u);

    prompts().clear();
    EXPECT_TRUE(TallennaSqlSkripti(database, work()));
    EXPECT_TRUE(QFileInfo(work() + QStringLiteral("Laskut001.sql")).size() > 0);
    EXPECT_TRUE(QFileInfo(work() + QStringLiteral("Laskut001.sql.zip")).size() > 0);
    EXPECT_TRUE(shownContaining(QStringLiteral(" muunnos SQL-lauseiksi on tallennettu tiedostoon: ") +
                                work() + QStringLiteral("Laskut001.sql")));
    EXPECT_TRUE(shownContaining(QStringLiteral("Zip tiedosto ") + work() +
                                QStringLiteral("Laskut001.sql.zip tallennettu!")));

    prompts().clear();
    EXPECT_FALSE(TallennaSqlSkripti(work() + QStringLiteral("Puuttuu.mdb"), work()));
    EXPECT_TRUE(shownContaining(QStringLiteral("Tietokannan muunnos SQL-lauseiksi epäonnistui.")));
}

}  // namespace

namespace {

// Without "[Web] WebHost" the login and then the zipped company database
// went to a host written in the code; now nothing is sent and the message
// names the settings row.
TEST_F(TransferServiceTest, AnUnsetHostSendsNothingAndNamesTheSetting) {
    setServiceSettings({QString(), kx::test::kClientId, QString(), QString()});
    EXPECT_TRUE(kx::admin::server::webProgramsHost().isEmpty());
    oneDatabase();
    w.email = kEmail;
    prompts().type(kEmail);
    Laheta(w, QStringLiteral("Lähetä"), services());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(shownContaining(QStringLiteral(
        "Nettiohjelmien palvelinta ei ole asetettu, eikä mitään lähetetty. Merkitse palvelin "
        "kohtaan Asetukset › Verkkopalvelujen asetukset › Nettiohjelmien palvelin.")));
    EXPECT_EQ(w.grid[0][1], QStringLiteral("1"));
}

}  // namespace
