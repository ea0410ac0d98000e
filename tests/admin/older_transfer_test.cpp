// The older transfer of the invoicing databases: its three requests byte for
// byte on the loopback service, every answer into the grid and the log, the
// window's list, scan and login file.

#include "admin/webtransfer/frmConversion.h"
#include "admin/webtransfer/frmConversionKP.h"
#include "admin/webtransfer/older_transfer.h"
#include "admin/webtransfer/transfer_settings.h"
#include "admin/server/sql_script.h"
#include "core/settings_texts.h"
#include "platform/grid/spread_grid.h"
#include "platform/windows1252.h"
#include "webtransfer_fixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QCheckBox>

using namespace kx::admin::webtransfer;
using kx::test::ScriptedResponse;
namespace older = kx::admin::webtransfer::older;
namespace answer = kx::platform::ui::answer;

using kx::test::kEmail;
using kx::test::kEmailForm;
using kx::test::kPassword;
using kx::test::kPasswordForm;

namespace {


// Which of the three requests a body is.
QString requestOf(const QByteArray& body) {
    // The account body is known by its first field. Upload and check bodies both begin with
    // "page=KXConversion", so the check is told apart by its status_check field and what remains
    // is an upload.
    if (body.startsWith("email_check=")) return QStringLiteral("account");
    if (body.contains("&status_check=")) return QStringLiteral("check");
    return QStringLiteral("upload");
}

// Runs older::Laheta with no window: o holds the grid, login and callbacks that the run reads and
// changes, and s replaces the structure update and the script writing. The loopback server records
// each request, and the tests compare the bodies, the grid, the log and the prompts afterwards.
class OlderTransferTest : public kx::test::TransferTest {
  protected:
    void SetUp() override {
        TransferTest::SetUp();
        // The answer is looked up when a request arrives, so a test can change answers between two
        // runs. A request with no answer set gets a plain 200 "ok".
        server.setHandler([this](const kx::test::RecordedRequest& r) {
            const QString request = requestOf(r.body);
            if (answers.contains(request)) return answers.value(request);
            return ScriptedResponse::text(200, "{\"code\":200,\"message\":\"ok\"}");
        });
        o.workFolder = work();
        o.settingsFile = work() + QStringLiteral("kx_konversio_testi.fld");
        o.email = kEmail;
        o.password = kPassword;
        o.savePassword = true;
        o.log = [this](const QString& line) { log << line; };
        // Each call is kept in order, so a test can tell a run that ended before locking (an empty
        // list) from one that locked and released.
        o.lock = [this](bool on) { locks << on; };
        // Notes the file name and reports failure for the names in failingUpdate. No database is
        // touched, so the rows can name files that do not exist.
        s.updateStructure = [this](const QString& path) {
            updated << QFileInfo(path).fileName();
            return !failingUpdate.contains(QFileInfo(path).fileName());
        };
        // Puts the same fixed bytes in each database's script file, which makes the database field
        // of an upload predictable.
        s.writeScript = [this](const QString& path) {
            kx::test::writeFileBytes(kx::admin::server::sqlScriptPath(path), script);
            return true;
        };
    }
    // Slots follow the columns of the saved list, counted from 1: chosen, sent, done, last try,
    // company name, database, state. Slots left out here stay empty.
    void row(const QString& file, const QString& chosen, const QString& sent = {}) {
        GridRow r;
        r[1] = chosen;
        r[2] = sent;
        r[5] = QStringLiteral("Yhtiö ") + file.left(8);
        r[6] = file;
        o.grid.push_back(r);
    }
    // The requests since the last mark.
    void mark() { since = server.requests().size(); }
    // Relies on the server's list only growing: since is the length at the last mark, so the
    // entries from that index on are the new ones.
    std::vector<kx::test::RecordedRequest> fresh() const {
        std::vector<kx::test::RecordedRequest> all = server.requests();
        return {all.begin() + std::ptrdiff_t(since), all.end()};
    }
    QList<QByteArray> bodiesOf(const QString& request) const {
        QList<QByteArray> out;
        for (const kx::test::RecordedRequest& r : fresh())
            if (requestOf(r.body) == request) out << r.body;
        return out;
    }
    QString lastShown() { return prompts().shown().empty() ? QString() : prompts().last().prompt; }
    // Looks for a part of a line, because the expected texts are fragments such as " - Tietokanta
    // lähetetty - 200 ok".
    bool logged(const QString& text) const {
        for (const QString& line : log)
            if (line.contains(text)) return true;
        return false;
    }

    std::size_t since = 0;
    older::Window o;
    older::Services s;
    QByteArray script = "  ab\r\n";  // trimmed to "ab", sent as "YWIg"
    QStringList updated;
    QStringList failingUpdate;
    QList<bool> locks;
};

TEST_F(OlderTransferTest, TheThreeRequestBodiesByteForByte) {
    const QString id = kx::test::kClientId;
    // This body has no page field and starts with email_check, which requestOf depends on.
    const QString account = "email_check=1&win_id=" + id + "&email=" + kEmailForm +
                            "&password=" + kPasswordForm;
    const QString tail = "&module=lasku&win_id=" + id;
    const struct {
        const char* accountAnswer;  // nullptr: a stored company number, no check
        QString uploadBody;
        // The check carries 88, the number from the upload's answer, although the upload in the
        // same run was sent with 0.
        QString checkBody;
    } cases[] = {
        // A new account: "email" stays in slot 2 from the account check.
        {"{\"code\":200,\"message\":\"uusi\"}",
         "page=KXConversion&email=" + kEmailForm + "&email=" + kEmailForm + tail +
             "&company_id=0&database_name=LASKUT01.mdb&database=YWIg",
         "page=KXConversion&email=" + kEmailForm + "&email=" + kEmailForm + tail +
             "&company_id=88&database_name=LASKUT01.mdb&status_check=true"},
        {"{\"code\":200,\"message\":\"vanha\"}",
         "page=KXConversion&email=" + kEmailForm + "&password=" + kPasswordForm + tail +
             "&company_id=0&database_name=LASKUT01.mdb&database=YWIg",
         "page=KXConversion&email=" + kEmailForm + "&password=" + kPasswordForm + tail +
             "&company_id=88&database_name=LASKUT01.mdb&status_check=true"},
        // A stored number: no account check, and the first upload still says 0.
        {nullptr,
         "page=KXConversion&email=" + kEmailForm + "&password=" + kPasswordForm + tail +
             "&company_id=0&database_name=LASKUT01.mdb&database=YWIg",
         "page=KXConversion&email=" + kEmailForm + "&password=" + kPasswordForm + tail +
             "&company_id=88&database_name=LASKUT01.mdb&status_check=true"},
    };
    for (const auto& c : cases) {
        mark();
        // The run before has unchosen its row and marked it sent, so each case starts from a new
        // row.
        o.grid.clear();
        row(QStringLiteral("LASKUT01.mdb"), QStringLiteral("1"));
        // An empty company number brings the account check first. A stored one, here 77, skips it
        // and goes straight to the upload.
        o.companyId = c.accountAnswer ? QString() : QStringLiteral("77");
        if (c.accountAnswer) answers[QStringLiteral("account")] = ScriptedResponse::text(200, c.accountAnswer);
        answers[QStringLiteral("upload")] =
            ScriptedResponse::text(200, "{\"code\":200,\"message\":{\"company_id\":\"88\"}}");
        prompts().type(kEmail);  // asked again only for the new account
        older::Laheta(o, QStringLiteral("Lähetä"), s);
        EXPECT_EQ(bodiesOf(QStringLiteral("account")),
                  c.accountAnswer ? QList<QByteArray>{account.toLatin1()} : QList<QByteArray>{});
        EXPECT_EQ(bodiesOf(QStringLiteral("upload")), QList<QByteArray>{c.uploadBody.toLatin1()});
        EXPECT_EQ(bodiesOf(QStringLiteral("check")), QList<QByteArray>{c.checkBody.toLatin1()});
        for (const kx::test::RecordedRequest& r : fresh()) {
            EXPECT_EQ(r.target, QByteArray("/app/index.php?page=KXConversion"));
            EXPECT_EQ(r.header("Content-Type").value_or(""),
                      QByteArray("application/x-www-form-urlencoded"));
        }
        // The number from the answer must replace the old one both in memory and in the settings
        // file, including the stored 77 of the last case.
        EXPECT_EQ(o.companyId, QStringLiteral("88"));
        EXPECT_EQ(readTransferSettings(o.settingsFile).companyId, QStringLiteral("88"));
    }
    // The new account's address was asked for once, in the first case only.
    int asked = 0;
    // Prompts with style -1 are the ones that ask for typed text, and each comparison adds 1 or 0.
    for (const auto& shown : prompts().shown()) asked += shown.style == -1;
    EXPECT_EQ(asked, 1);
}

TEST_F(OlderTransferTest, ANewAccountWhoseAddressIsTypedOtherwiseSendsNothing) {
    row(QStringLiteral("LASKUT01.mdb"), QStringLiteral("1"));
    answers[QStringLiteral("account")] = ScriptedResponse::text(200, "{\"code\":200,\"message\":\"uusi\"}");
    prompts().type(QStringLiteral("toinen@kä.fi"));
    older::Laheta(o, QStringLiteral("Lähetä"), s);
    // The account check itself has gone out, since its "uusi" answer is what raises the question.
    // The mismatch must stop the run before an upload.
    EXPECT_TRUE(bodiesOf(QStringLiteral("upload")).isEmpty());
    EXPECT_EQ(lastShown(), QStringLiteral("Sähköpostiosoitteet eivät ole samat. Keskeytys!"));
    // The run had already called the lock when it stopped, so it has to release it on this way out
    // too.
    EXPECT_EQ(locks.last(), false);
}

TEST_F(OlderTransferTest, TheAccountChecksAnswers) {
    // The first answer is no JSON and its raw body is shown to the user. The code counts both as
    // the number 400 and as the text "400", and there the message decides: "Väärä salasana" gets a
    // box text of its own, while the other 400 message is shown as it came.
    const struct {
        QByteArray body;
        bool json;
        QString box;
        QString logLine;
    } cases[] = {
        {"<html>katkos</html>", false,
         "Ei Internet -yhteyttä tai muu virhetilanne. Keskeytys!\r\n\r\n<html>katkos</html>", {}},
        {"{\"code\":400,\"message\":\"Palvelu ei ole vielä käytössä\"}", true,
         "Palvelu ei ole vielä käytössä", "Palvelu ei ole vielä käytössä"},
        {"{\"code\":\"400\",\"message\":\"Väärä salasana\"}", true,
         "Tunnus löytyi palvelimelta. Kirjautuminen epäonnistui. Tarkista salasana.",
         "Tunnus löytyi. Väärä salasana"},
        {"{\"code\":200,\"message\":\"vanha\"}", true,
         "Tunnus löytyi palvelimelta. Anna tunnuksen lisäksi salasana.",
         "Tunnus löytyi. Salasana on pakollinen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        mark();
        prompts().clear();
        log.clear();
        locks.clear();
        o.grid.clear();
        row(QStringLiteral("LASKUT01.mdb"), QStringLiteral("1"));
        // Only the last case runs without a password. With one, the answer "vanha" lets the run go
        // on to the upload, as in the request body test.
        o.password = c.box.contains(QStringLiteral("Anna tunnuksen")) ? QString() : kPassword;
        answers[QStringLiteral("account")] =
            ScriptedResponse::text(200, c.body, c.json ? "application/json" : "text/html");
        older::Laheta(o, QStringLiteral("Lähetä"), s);
        // The account check is the one request sent. No company number is set in this test, so the
        // check is made in each case.
        EXPECT_EQ(fresh().size(), 1u);
        EXPECT_EQ(lastShown(), c.box);
        if (!c.logLine.isEmpty()) {
            EXPECT_TRUE(logged(c.logLine));
        }
        EXPECT_TRUE(locks.isEmpty());  // ended before the lock
        EXPECT_TRUE(updated.isEmpty());
        EXPECT_EQ(o.grid[0][1], QStringLiteral("1"));
    }
}

TEST_F(OlderTransferTest, TheUploadAnswersIntoTheGridAndTheLog) {
    // Codes 200, 400 and 500 unchoose the row, so a failed upload is not repeated unless chosen
    // again. Code 302 and a body that is no JSON leave it chosen. Only 200 marks it as sent.
    const struct {
        QByteArray body;
        QString chosen, sent, state, companyId, logPart;
    } cases[] = {
        // A sent database is checked at once; the check answers 202 here.
        {"{\"code\":200,\"message\":{\"company_id\":\"88\"}}", "0", "1", "202 Käsittely kesken",
         "88", " - Tietokanta lähetetty - 200 Id = 88"},
        {"{\"code\":200,\"message\":\"ok\"}", "0", "1", "202 Käsittely kesken", "77",
         " - Tietokanta lähetetty - 200 ok"},
        {"{\"code\":400,\"message\":\"huono\"}", "0", "", "400 Tiedonsiirto epäonnistui", "77",
         " - Tietokannan siirto epäonnistui. - 400 huono"},
        {"{\"code\":500,\"message\":\"kaatui\"}", "0", "", "500 Tiedonsiirto epäonnistui", "77",
         " - Tietokannan siirto epäonnistui. - 500 kaatui"},
        {"{\"code\":302,\"message\":\"muu\"}", "1", "", "", "77", "302 muu"},
        {"ei json", "1", "", "Tiedonsiirto epäonnistui", "77", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        mark();
        log.clear();
        o.grid.clear();
        row(QStringLiteral("LASKUT01.mdb"), QStringLiteral("1"));
        o.companyId = QStringLiteral("77");
        // The first case leaves 88 in the file, so both places are set back to 77. The later cases
        // then show that an answer without a company number keeps the stored one.
        kx::core::TallennaTiedostoAsetus(o.settingsFile, QStringLiteral("CompanyId"), QStringLiteral("77"));
        answers[QStringLiteral("upload")] = ScriptedResponse::text(200, c.body);
        // The check follows at once on a successful upload and overwrites the state column, which
        // is why a sent row ends with the text of 202 and not with that of the upload.
        answers[QStringLiteral("check")] =
            ScriptedResponse::text(200, "{\"code\":202,\"message\":\"kesken\"}");
        older::Laheta(o, QStringLiteral("Lähetä"), s);
        const GridRow& r = o.grid[0];
        EXPECT_EQ(r[1], c.chosen);
        EXPECT_EQ(r[2], c.sent);
        EXPECT_EQ(r[7], c.state);
        EXPECT_FALSE(r[4].isEmpty());  // the time just before the request
        EXPECT_EQ(o.companyId, c.companyId);
        EXPECT_EQ(readTransferSettings(o.settingsFile).companyId, c.companyId);
        if (!c.logPart.isEmpty()) {
            EXPECT_TRUE(logged(c.logPart)) << log.join('\n').toStdString();
        }
        // Only a sent database is checked afterwards.
        EXPECT_EQ(bodiesOf(QStringLiteral("check")).size(), c.sent == "1" ? 1 : 0);
        // After a sent database the last prompt is another one, so the closing box is compared for
        // the failures alone. It counts the row as chosen, 1 kpl, even where the answer has
        // unchosen it since.
        if (c.sent != "1") {
            EXPECT_EQ(lastShown(), QStringLiteral("Tietokantojen lähetys nettipalveluun. "
                                                  "Lähetettäväksi oli valittu 1 kpl. "
                                                  "Lähetettiin 0 kpl."));
        }
    }
}

TEST_F(OlderTransferTest, TheCompletionCheckAnswersIntoTheGrid) {
    // Code 200 marks the row done and unchooses it. Codes 202 and 400 leave it chosen, while 500
    // unchooses it without marking it done.
    const struct {
        QByteArray body;
        QString chosen, done, state;
    } cases[] = {
        {"{\"code\":200,\"message\":\"ok\"}", "0", "1", "Siirto valmis"},
        {"{\"code\":202,\"message\":\"kesken\"}", "1", "", "202 Käsittely kesken"},
        {"{\"code\":400,\"message\":\"virhe\"}", "1", "", "400 Tarkistus epäonnistui"},
        {"{\"code\":500,\"message\":\"kaatui\"}", "0", "", "500 kaatui"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        mark();
        o.grid.clear();
        row(QStringLiteral("LASKUT01.mdb"), QStringLiteral("1"), QStringLiteral("1"));
        row(QStringLiteral("LASKUT02.mdb"), QStringLiteral("1"));  // not sent: not checked
        o.companyId = QStringLiteral("77");
        answers[QStringLiteral("check")] = ScriptedResponse::text(200, c.body);
        // The second argument picks the action: "Tarkista" only asks about rows already sent, with
        // no structure update and no upload.
        older::Laheta(o, QStringLiteral("Tarkista"), s);
        EXPECT_TRUE(updated.isEmpty());
        ASSERT_EQ(bodiesOf(QStringLiteral("check")).size(), 1);
        // The stored company number is used as it is, with no account check first.
        EXPECT_TRUE(bodiesOf(QStringLiteral("check"))[0].contains("&company_id=77&"));
        EXPECT_EQ(o.grid[0][1], c.chosen);
        EXPECT_EQ(o.grid[0][2], QStringLiteral("1"));
        EXPECT_EQ(o.grid[0][3], c.done);
        EXPECT_EQ(o.grid[0][7], c.state);
        EXPECT_EQ(o.grid[1][7], QString());
        // The count is of the checks made, whatever they answered, so it is 1 for the error codes
        // too.
        EXPECT_EQ(lastShown(), QStringLiteral("Tietokantojen siirron tarkistus tehty. Tarkistettuja "
                                              "1 kpl. Tarkistuksen tulokset näet tapahtumalistassa "
                                              "ja 'Siirrettävät tietokannat' -taulukossa"));
        // The whole sequence is compared, one lock and two releases, so the list has to be emptied
        // before the next case.
        EXPECT_EQ(locks, (QList<bool>{true, false, false}));
        locks.clear();
    }
    // Nothing sent: no request, the count 0.
    mark();
    o.grid.clear();
    row(QStringLiteral("LASKUT02.mdb"), QStringLiteral("1"));
    older::Laheta(o, QStringLiteral("Tarkista"), s);
    EXPECT_TRUE(fresh().empty());
    // With nothing checked the text ends after the count and does not point the user to the log
    // and the table.
    EXPECT_EQ(lastShown(), QStringLiteral("Tietokantojen siirron tarkistus tehty. Tarkistettuja 0 kpl."));
}

TEST_F(OlderTransferTest, AFailedUpdateUnchoosesTheRowAndTheCancelIsAsked) {
    row(QStringLiteral("LASKUT01.mdb"), QStringLiteral("1"));
    row(QStringLiteral("LASKUT02.mdb"), QStringLiteral("1"));
    o.companyId = QStringLiteral("77");
    failingUpdate << QStringLiteral("LASKUT01.mdb");
    // The failed update asks whether to go on. After Yes the failed row is skipped and the next
    // one is still uploaded; the default "ok" answer is enough for that.
    prompts().answer(answer::Yes);  // go on after the failed update
    older::Laheta(o, QStringLiteral("Lähetä"), s);
    EXPECT_EQ(o.grid[0][1], QStringLiteral("0"));
    EXPECT_EQ(o.grid[0][7], QStringLiteral("Päivitysvirhe"));
    EXPECT_EQ(bodiesOf(QStringLiteral("upload")).size(), 1);
    EXPECT_TRUE(bodiesOf(QStringLiteral("upload"))[0].contains("database_name=LASKUT02.mdb"));

    // A cancel request set before the run is asked at its first test.
    mark();
    o.grid.clear();
    row(QStringLiteral("LASKUT03.mdb"), QStringLiteral("1"));
    // The same value that the window's cancel button sets.
    o.cancelTag = QStringLiteral("1");
    // Clears the prompts of the first run, so that the front entry below belongs to this one.
    prompts().clear();
    prompts().answer(answer::Yes);
    older::Laheta(o, QStringLiteral("Lähetä"), s);
    EXPECT_EQ(prompts().shown().front().prompt,
              QStringLiteral("Haluatko keskeyttää tietokantojen lähetyksen nettipalveluun."));
    // The request is used up by the question, so the next run does not start out cancelled.
    EXPECT_TRUE(o.cancelTag.isEmpty());
    EXPECT_TRUE(fresh().empty());
    EXPECT_EQ(locks.last(), false);
}

TEST_F(OlderTransferTest, TheScriptIsTrimmedAndEncodedWithoutFill) {
    const struct {
        QByteArray script;
        QString encoded;
    } cases[] = {{"", ""}, {"ab", "YWIg"}, {"abc", "YWJj"}, {"\r\n abcd \r\n", "YWJjZCAg"},
                 {"\xFF\xFE\xFD", "__79"}};
    // The trimmed script is filled with spaces to a multiple of three bytes, so Base64 needs no
    // "=" at the end: "ab" is encoded as "ab " and gives YWIg, "abcd" gets two spaces and gives
    // YWJjZCAg. A "/" is written as "_", which turns //79 into __79, and an empty script stays
    // empty.
    for (const auto& c : cases) EXPECT_EQ(older::encodedScript(c.script), c.encoded);
}

// Adds what the real windows need to load: the program's global settings, a work folder with
// databases to scan, and a Windows user name from which the login file gets its name.
class OlderWindowTest : public OlderTransferTest {
  protected:
    void SetUp() override {
        OlderTransferTest::SetUp();
        kx::core::OhjelmaKoodi = QStringLiteral("LASKU");
        kx::core::TyoKansio = work();
        kx::core::SovellusKansio = root.file(QStringLiteral("exe/"));
        QDir().mkpath(kx::core::SovellusKansio);
        // The slash cannot be part of a file name. ownFile expects it as an underscore,
        // kx_konversio_te_sti.fld.
        kx::shell::WindowsKayttaja = QStringLiteral("te/sti");
        // Two of the five are to be listed: LASKUT01 and LASKUT02, the latter despite its
        // upper-case extension. The two copies are passed over by their names, and LASKUT04
        // because its Yhtio table has no row.
        for (const auto& [file, name] : {std::pair{"LASKUT01.mdb", "Alfa Oy"},
                                         std::pair{"LASKUT02.MDB", "Beta Oy"},
                                         std::pair{"LASKUT03 - Kopio.mdb", "Kopio Oy"},
                                         std::pair{"Copy of LASKUT01.mdb", "Copy Oy"},
                                         std::pair{"LASKUT04.mdb", ""}}) {
            const QString path = work() + QString::fromLatin1(file);
            kx::test::sqliteFile(path, "CREATE TABLE [Yhtio] ([ID] INTEGER, [Nimi] TEXT);");
            if (*name) {
                kx::platform::db::Database db = kx::platform::db::Database::open(path);
                db.execute(QStringLiteral("INSERT INTO [Yhtio] VALUES (1, ?)"), {QString::fromLatin1(name)});
                db.close();
            }
        }
    }
    void TearDown() override {
        // The name is a global that outlives the test, so it is emptied for those that follow.
        kx::shell::WindowsKayttaja.clear();
        OlderTransferTest::TearDown();
    }
    QString ownFile() const { return work() + QStringLiteral("kx_konversio_te_sti.fld"); }
};

TEST_F(OlderWindowTest, TheLoadListsTheDatabasesAndTheCloseKeepsListAndLogin) {
    // The newer window's list (no header, its code page, ten columns) reads
    // back: LASKUT02 was sent and left unchosen; a gone database stays.
    kx::test::writeFileBytes(work() + QStringLiteral("konversio_tietokannat.csv"),
                             "0\t1\t\t01.02.2025 10.00.00\tVanha nimi\tlaskut02.mdb\tTila \xE4\tx\ty\tz\r\n"
                             "0\t\t\t\tPoistunut Oy\tLASKUT09.mdb\t\t\t\t\r\n");
    // The login file is in Windows-1252 and holds the password in plain text, as the older form of
    // the file did.
    kx::test::writeFileBytes(ownFile(), kx::platform::encodeWindows1252(QStringLiteral(
                                            "Käyttäjätunnus=m@x.fi\r\nSalasana=vanha ja selvä\r\n"
                                            "CompanyId=77\r\n")));
    frmConversion window;
    window.Form_Load();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Yhtiöiden ja tietokantojen siirto palvelimelle"));
    EXPECT_EQ(window.Text0_1->text(), QStringLiteral("m@x.fi"));
    EXPECT_EQ(window.Text0_2->text(), QStringLiteral("vanha ja selvä"));
    EXPECT_TRUE(window.CheckTallennaSalasana->isChecked());
    EXPECT_EQ(window.txtCompanyID->text(), QStringLiteral("77"));
    // isVisible would be false for any child while the window itself is not shown. isVisibleTo
    // tells whether the field would appear once it is.
    EXPECT_FALSE(window.txtCompanyID->isVisibleTo(&window));
    EXPECT_FALSE(window.cmdNaytaSqlSkripti->isVisibleTo(&window));
    // The plain older password is already written back protected.
    EXPECT_FALSE(kx::test::readFileBytes(ownFile()).contains("selv"));
    // The file no longer holds the plain text, yet reading it through the settings gives the
    // password back unchanged.
    EXPECT_EQ(readTransferSettings(ownFile()).password, QStringLiteral("vanha ja selvä"));
    EXPECT_EQ(QFileInfo(ownFile()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_TRUE(window.Text2->toPlainText().startsWith(QStringLiteral("KALVENTO OHJELMAT")));
    EXPECT_TRUE(window.Text2->toPlainText().contains(
        QStringLiteral("TIETOKANTOJEN  KONVERSIO / TIETOKANTOJEN SIIRTO https://") +
        server.hostAndPort() + QStringLiteral(" nettipalveluun.")));

    auto* grid = window.vaSpread1;
    ASSERT_EQ(grid->rowCount(), 3);
    // Rows from the list come first, then databases found in the folder. LASKUT02 takes its
    // company name and spelling from the database on disk and stays unchosen because it was sent.
    // LASKUT09 was saved as unchosen but never sent, so the load chooses it again. The three extra
    // columns are dropped.
    const QStringList expected[] = {
        {"0", "1", "", "01.02.2025 10.00.00", "Beta Oy", "LASKUT02.MDB", "Tila ä"},
        {"1", "", "", "", "Poistunut Oy", "LASKUT09.mdb", ""},
        {"1", "", "", "", "Alfa Oy", "LASKUT01.mdb", ""},
    };
    // The grid takes the column first and counts both from 1, while expected counts from 0.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 7; ++c)
            EXPECT_EQ(grid->text(c, r), expected[r - 1][c - 1]) << r << "," << c;
    // The lookup ignores case and returns the grid row counted from 1, so 0 means not found.
    EXPECT_EQ(window.TkantaOnTaulukossa_rivi(QStringLiteral("laskut01.MDB")), 3);
    EXPECT_EQ(window.TkantaOnTaulukossa_rivi(QStringLiteral("LASKUT04.mdb")), 0);
    // The choice column can be edited by the user, the state column cannot.
    EXPECT_FALSE(grid->isLocked(1, 1));
    EXPECT_TRUE(grid->isLocked(7, 1));

    // An empty user id is asked for and starts nothing.
    window.Text0_1->clear();
    window.show();
    window.cmdLaheta_Click();
    EXPECT_EQ(lastShown(), QStringLiteral("Merkitse Tunnus"));
    EXPECT_TRUE(fresh().empty());
    window.cmdCancel_Click();
    EXPECT_EQ(window.model.cancelTag, QStringLiteral("1"));

    // The picture is saved only when the variable names a folder; an ordinary run skips this
    // block. The user id is filled in again first because the step above emptied it.
    const QString shots = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        window.Text0_1->setText(QStringLiteral("m@x.fi"));
        window.resize(900, 640);
        // Lets the pending resize and layout events run, so the picture shows the window at its
        // new size.
        QApplication::processEvents();
        window.grab().save(QDir(shots).filePath(QStringLiteral("older_transfer_window.png")));
    }

    window.Text0_1->setText(QStringLiteral("uusi@x.fi"));
    window.CheckTallennaSalasana->setChecked(false);
    // Closing writes both the list and the login file, so the changed address and the cleared
    // check box must be set before it.
    window.close();
    // The list is now in UTF-8 with a header and seven columns, unlike the file that was loaded.
    EXPECT_EQ(kx::test::readFileBytes(work() + QStringLiteral("konversio_tietokannat.csv")),
              QString(QStringLiteral("Lähetetään\tLähetetty\tValmis\tViimeisin yritys\tYhtiön nimi\t"
                                     "Tietokanta\tTila\r\n"
                                     "0\t1\t\t01.02.2025 10.00.00\tBeta Oy\tLASKUT02.MDB\tTila ä\r\n"
                                     "1\t\t\t\tPoistunut Oy\tLASKUT09.mdb\t\r\n"
                                     "1\t\t\t\tAlfa Oy\tLASKUT01.mdb\t\r\n"))
                  .toUtf8());
    const TransferSettings s = readTransferSettings(ownFile());
    EXPECT_EQ(s.email, QStringLiteral("uusi@x.fi"));
    // With the box unchecked the stored password is dropped, while the address and the company
    // number are kept.
    EXPECT_EQ(s.password, QString());
    EXPECT_EQ(s.companyId, QStringLiteral("77"));
    // Our own list reads back the same.
    const Grid back = older::readList(work() + QStringLiteral("konversio_tietokannat.csv"));
    // Three rows and not four: the header line is recognised and skipped.
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0][7], QStringLiteral("Tila ä"));
}

// Our UTF-8 list whose text holds a replacement character of its own is
// still read as UTF-8 throughout: the header is no row, "ä" and "ö" stay one
// letter each, and the window's next write gives the same bytes back.
TEST_F(OlderWindowTest, AListHoldingAReplacementCharacterIsReadInItsOneEncoding) {
    const QByteArray bytes = kx::test::readFileBytes(
        kx::test::fixturePath(QStringLiteral("webtransfer/list_holding_replacement_character.csv")));
    const QString list = work() + QStringLiteral("konversio_tietokannat.csv");
    kx::test::writeFileBytes(list, bytes);
    const Grid read = older::readList(list);
    ASSERT_EQ(read.size(), 2u);
    // The character is part of the saved text here. If it were taken as the sign of a failed UTF-8
    // decode, the file would be read in the code page and each "ä" would turn into two letters.
    EXPECT_EQ(read[0][5], QStringLiteral("Beta \uFFFD Oy"));
    EXPECT_EQ(read[0][7], QStringLiteral("Tila ä"));
    EXPECT_EQ(read[1][5], QStringLiteral("Säätiö Öljy"));
    // The newer window's list in the code page is read in the code page.
    kx::test::writeFileBytes(list, "0\t\t\t\tS\xE4\xE4ti\xF6\tLASKUT01.mdb\t\r\n");
    // The byte E4 followed by another E4 is not valid UTF-8, so this list can only be read in the
    // code page.
    ASSERT_EQ(older::readList(list).size(), 1u);
    EXPECT_EQ(older::readList(list)[0][5], QStringLiteral("Säätiö"));

    // The code page list above has overwritten the file, so the UTF-8 bytes are put back for the
    // window to load.
    kx::test::writeFileBytes(list, bytes);
    {
        frmConversion window;
        window.Form_Load();
        auto* grid = window.vaSpread1;
        // At least two, since the load also adds the databases found in the work folder. The rows
        // of the list come first and keep their places.
        ASSERT_GE(grid->rowCount(), 2);
        EXPECT_EQ(grid->text(5, 1), QStringLiteral("Beta \uFFFD Oy"));
        EXPECT_EQ(grid->text(7, 1), QStringLiteral("Tila ä"));
        EXPECT_EQ(grid->text(5, 2), QStringLiteral("Säätiö Öljy"));
        window.close();
    }
    const QString written = QString::fromUtf8(kx::test::readFileBytes(list));
    EXPECT_TRUE(written.startsWith(QStringLiteral("Lähetetään\tLähetetty\t")));
    // A header taken for a data row would be written out again below the new header and be counted
    // twice.
    EXPECT_EQ(written.count(QStringLiteral("Lähetetään")), 1);
    EXPECT_TRUE(written.contains(QStringLiteral("\tBeta \uFFFD Oy\tLASKUT07.MDB\tTila ä\r\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("\tSäätiö Öljy\tLASKUT08.mdb\t")));
}

TEST_F(OlderWindowTest, TheNewerWindowsDebuggingSetUpOpensTheOlderWindow) {
    // This file in the program folder is what makes the button for the older window appear in the
    // newer one.
    kx::test::writeFileBytes(kx::core::SovellusKansio + QStringLiteral("DebugOptions.txt"), "[Debug]\r\n");
    frmConversionKP newer;
    // Replaces the structure update, so that the databases of the fixture are left as they are.
    newer.services.updateStructure = [](QString&) { return true; };
    newer.Form_Load();
    ASSERT_TRUE(newer.cmdVanhaSiirto->isVisibleTo(&newer));
    newer.cmdVanhaSiirto->click();
    // The click hands back no pointer, so the window is looked up among the top-level widgets. A
    // QPointer turns null if the window is deleted, where a plain pointer would dangle.
    QPointer<frmConversion> opened;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<frmConversion*>(w)) opened = f;
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->isVisible());
    // The script button, hidden in the load test, is available here because the same debugging
    // file exists.
    EXPECT_TRUE(opened->cmdNaytaSqlSkripti->isVisibleTo(opened));
    opened->close();
    QApplication::processEvents();
    newer.close();
}

}  // namespace
