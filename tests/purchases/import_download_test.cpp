// Downloading e-invoices through a loopback HTTPS relay: the list, the files
// and their images, the relay's error codes and the safe image names.

#include "common/https_test_server.h"
#include "finvoice_messages.h"
#include "purchase_fixture.h"
#include "platform/grid/spread_grid.h"
#include "purchases/frmTuoOstolaskuja.h"
#include "purchases/import.h"
#include "runtime/http_client.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QFile>

using namespace Qt::StringLiterals;
using kx::test::HttpsTestServer;
using kx::test::ScriptedResponse;
namespace p = kx::purchases;
namespace ui = kx::platform::ui;

namespace {

QByteArray b64(const QByteArray& bytes) { return bytes.toBase64().replace("/", "\\/"); }

ScriptedResponse json(const QByteArray& body) {
    return ScriptedResponse::text(200, body, "application/json");
}

QByteArray fileAnswer(const QByteArray& file, const QByteArray& xml, const QByteArray* pdf) {
    QByteArray body = R"({"response":"Ok","data":{"file":")" + file + R"(","xml":")" + b64(xml) + "\"";
    if (pdf) body += R"(,"pdf":")" + b64(*pdf) + "\"";
    return body + "}}";
}

class ImportDownload : public kx::test::PurchaseCompany {
  protected:
    void SetUp() override {
        PurchaseCompany::SetUp();
        open(QString());
    }
    void TearDown() override {
        kx::runtime::setHttpClientConfig({});
        PurchaseCompany::TearDown();
    }
    void useRelay(HttpsTestServer& server) {
        kx::runtime::HttpClientConfig config;
        config.caBundlePath = kx::test::TestCertificates::instance().caFile();
        config.relayHost = server.hostAndPort();
        kx::runtime::setHttpClientConfig(config);
    }
    p::DownloadRequest request() {
        p::DownloadRequest r;
        r.user = u"firma&co"_s;
        r.password = u"sala ä&="_s;
        r.from = QDate(2026, 11, 1);
        r.to = QDate(2026, 12, 17);
        r.fromText = u"01.11.2026"_s;
        r.toText = u"17.12.2026"_s;
        r.workFolder = folder.path();
        return r;
    }
    QByteArray fileBytes(const QString& relative) {
        QFile f(QDir(folder.path()).filePath(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

}  // namespace

TEST_F(ImportDownload, ListAndFilesFillTheGridAndSaveTheImagesByteForByte) {
    HttpsTestServer server;
    useRelay(server);
    static const char rawPdf[] = "%PDF-1.4\n\x00\x01\xff\r\nend";
    const QByteArray pdfA(rawPdf, sizeof rawPdf - 1);
    const QByteArray pdfB("%PDF-1.7 toinen");
    const QByteArray xmlA = ("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n" +
                             kx::test::message(u"R-1"_s, u"124,00"_s, {kx::test::kRow100}))
                                .toLatin1();
    const QByteArray xmlB = kx::test::message(u"R-2"_s, u"10,00"_s, {kx::test::kRow24}).toUtf8();
    server.enqueue(json(R"({"response":"Ok","files":{"1":"MSG-0001.zip","2":"MSG-0002.zip","3":"MSG-0003.zip","4":"MSG-0004.zip","5":"MSG-0005.zip","6":"MSG-0006.zip"}})"));
    server.enqueue(json(fileAnswer("MSG-0001.zip", xmlA, &pdfA)));
    server.enqueue(json(fileAnswer("MSG-0002.zip", xmlB, &pdfB)));
    server.enqueue(json(fileAnswer("MSG-0003.zip", xmlB, nullptr)));             // no "pdf"
    server.enqueue(json(fileAnswer("../../x.pdf", xmlB, &pdfB)));               // unsafe name
    server.enqueue(json(R"({"response":"Error","code":"604"})"));
    server.enqueue(json(R"({"response":"Error","code":204})"));
    prompts.answer(ui::answer::Yes);  // after 604: go on

    p::ImportGrid grid;
    EXPECT_EQ(p::downloadInvoices(db, request(), grid, p::relayClient()), 4);
    ASSERT_EQ(grid.invoices.size(), 4u);
    EXPECT_EQ(grid.invoices[0].cell[p::kColInvoiceNo], u"R-1"_s);
    EXPECT_EQ(grid.invoices[0].cell[7], u"Äänekosken Kärry Oy"_s);
    EXPECT_EQ(grid.invoices[0].cell[p::kColFile], u"MSG_0001.pdf"_s);
    EXPECT_EQ(grid.invoices[0].cell[p::kColStatus], u"Uusi lasku"_s);
    EXPECT_EQ(grid.invoices[1].cell[p::kColFile], u"MSG_0002.pdf"_s);
    // The operator sent R-2 three times: the resends are marked as duplicates
    // of the first as they arrive (they used to show as new, to be saved and
    // paid three times).
    EXPECT_EQ(grid.invoices[1].cell[p::kColStatus], u"Uusi lasku"_s);
    EXPECT_EQ(grid.invoices[2].cell[p::kColStatus], u"Tuplalasku"_s);
    EXPECT_EQ(grid.invoices[3].cell[p::kColStatus], u"Tuplalasku"_s);
    // "../../x.pdf" is reduced to its last component and kept inside "pdf".
    EXPECT_EQ(grid.invoices[3].cell[p::kColFile], u"x.p_f"_s);
    EXPECT_EQ(fileBytes(u"pdf/MSG_0001.pdf"_s), pdfA);
    EXPECT_EQ(fileBytes(u"pdf/MSG_0002.pdf"_s), pdfB);
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(u"pdf/MSG_0003.pdf"_s)));
    EXPECT_EQ(QDir(QDir(folder.path()).filePath(u"pdf"_s)).entryList(QDir::Files),
              (QStringList{u"MSG_0001.pdf"_s, u"MSG_0002.pdf"_s, u"x.p_f"_s}));
    EXPECT_EQ(fileBytes(u"pdf/x.p_f"_s), pdfB);
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(u"../x.pdf"_s)));
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(u"x.pdf"_s)));

    const auto shown = prompts.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].prompt, u"Tiedostoa ei löytynyt\r\nTiedosto: MSG-0005.zip\r\n\r\nJatketaanko?"_s);
    EXPECT_EQ(shown[1].prompt, u"Tietojen haku suoritettu. laskuja 4 kpl"_s);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 7u);
    EXPECT_EQ(requests[0].target, "/apix/apix2.php");
    EXPECT_EQ(requests[0].body,
              "username=firma%26co&password=sala%20%E4%26%3D&job=get_fetched_filelist&job_type=normal"
              "&company_id=firma%26co&date_from=20261101&date_to=20261217");
    EXPECT_EQ(requests[1].body,
              "username=firma%26co&password=sala%20%E4%26%3D&job=get_fetched_files&job_type=normal"
              "&company_id=firma%26co&fetched_filename=MSG-0001.zip");
    EXPECT_EQ(requests[0].header("Content-Type").value_or(""), "application/x-www-form-urlencoded");
}

TEST_F(ImportDownload, FailedListAnswersSayWhyWithTheDates) {
    struct Case {
        QByteArray answer;
        QString message;
    };
    const Case cases[] = {
        {R"({"response":"Error","code":"603"})",
         u"Tietoja ei löytynyt aikaväliltä 01.11.2026 - 17.12.2026"_s},
        {R"({"response":"Error","code":"401"})",
         u"Tunnistautuminen epäonnistui. Tarkista, että tunnus ja salasana ovat oikein. "
         u"01.11.2026 - 17.12.2026"_s},
        {"<html>ei json</html>",
         u"Y-tunnus puuttuu (kx-ohjelmat) tai määrittelemätön virhe tietoja noudettaessa "
         u"01.11.2026 - 17.12.2026"_s},
        {R"({"response":"Ok","files":[1,2]})",
         u"Y-tunnus puuttuu (kx-ohjelmat) tai määrittelemätön virhe tietoja noudettaessa "
         u"01.11.2026 - 17.12.2026"_s},
    };
    for (const Case& c : cases) {
        HttpsTestServer server;
        useRelay(server);
        server.enqueue(json(c.answer));
        prompts.clear();
        p::ImportGrid grid;
        EXPECT_EQ(p::downloadInvoices(db, request(), grid, p::relayClient()), -1);
        EXPECT_EQ(prompts.last().prompt, c.message);
        EXPECT_EQ(server.requests().size(), 1u);
    }
}

TEST_F(ImportDownload, AlreadyFetchedCountsAgainstTheLimitAndSendsNothing) {
    run(u"INSERT INTO OSTOLASK (NRO, PAIVAYS, Tiedosto) VALUES (1, #12/01/2026#, 'MSG_1.PDF ')"_s);
    EXPECT_EQ(p::alreadyFetched(db, QDate(2026, 11, 1), QDate(2026, 12, 17)), QStringList{u"MSG_1"_s});
    EXPECT_EQ(p::alreadyFetched(db, QDate(2026, 12, 2), QDate(2026, 12, 17)), QStringList());
    HttpsTestServer server;
    useRelay(server);
    server.enqueue(json(R"({"response":"Ok","files":{"1":"MSG_1","2":"MSG-2.zip"}})"));
    p::DownloadRequest r = request();
    r.limit = 1;
    p::ImportGrid grid;
    EXPECT_EQ(p::downloadInvoices(db, r, grid, p::relayClient()), 0);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, u"Tietojen haku suoritettu. laskuja 0 kpl"_s);
}

TEST_F(ImportDownload, UntrustedRelayFetchesNothingAndThePasswordIsInNoMessage) {
    HttpsTestServer server(HttpsTestServer::Certificate::SelfSigned);
    useRelay(server);
    p::ImportGrid grid;
    EXPECT_EQ(p::downloadInvoices(db, request(), grid, p::relayClient()), -1);
    EXPECT_TRUE(grid.invoices.empty());
    EXPECT_EQ(server.requests().size(), 0u);
    for (const auto& shown : prompts.shown()) {
        EXPECT_FALSE(shown.prompt.contains(u"sala"_s)) << shown.prompt.toStdString();
    }
    EXPECT_FALSE(QDir(QDir(folder.path()).filePath(u"pdf"_s)).exists());
}

TEST_F(ImportDownload, EmptyUserOrPasswordSendsNothing) {
    p::DownloadRequest r = request();
    r.password.clear();
    int sent = 0;
    p::ImportGrid grid;
    grid.invoices.emplace_back();
    EXPECT_EQ(p::downloadInvoices(db, r, grid, [&](const QString&) { ++sent; return QString(); }), -1);
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(grid.invoices.empty());
    EXPECT_EQ(prompts.last().prompt, u"Anna käyttäjätunnus ja salasana."_s);
}

TEST(ImportPdfName, NamesAsTheRelayGivesThem) {
    const std::pair<QString, QString> cases[] = {
        {u"ABC-1234.zip"_s, u"ABC_1234.pdf"_s}, {u"ABC-1.ZIP"_s, u"ABC_1.ZIP.pdf"_s},
        {u"../../x.pdf"_s, u"x.p_f"_s},     {u"a/b/MSG-9.pdf"_s, u"MSG_9.pdf"_s},
        {u"MSG-1.pdf"_s, u"MSG_1.pdf"_s},       {u"..\\x"_s, u"x.p_f"_s},  {u"a/.."_s, QString()},
        {u"pdf/"_s, QString()},
    };
    for (const auto& [file, name] : cases) EXPECT_EQ(p::pdfNameOf(file), name) << file.toStdString();
}

TEST_F(ImportDownload, AnImageIsNeverWrittenThroughASymbolicLink) {
    const QString outside = QDir(folder.path()).filePath(u"outside.pdf"_s);
    QDir(folder.path()).mkdir(u"pdf"_s);
    ASSERT_TRUE(QFile::link(outside, QDir(folder.path()).filePath(u"pdf/MSG_0001.pdf"_s)));
    HttpsTestServer server;
    useRelay(server);
    const QByteArray pdf("%PDF");
    server.enqueue(json(R"({"response":"Ok","files":{"1":"MSG-0001.zip"}})"));
    server.enqueue(json(fileAnswer("MSG-0001.zip", kx::test::message(u"S-1"_s, u"1,00"_s, {}).toUtf8(), &pdf)));
    p::ImportGrid grid;
    EXPECT_EQ(p::downloadInvoices(db, request(), grid, p::relayClient()), 1);
    EXPECT_FALSE(QFile::exists(outside));
}

// The import window fetches through the relay as it stands, over verified
// TLS to the loopback relay, into its grid.
TEST_F(ImportDownload, TheImportWindowFetchesThroughTheRelayIntoItsGrid) {
    HttpsTestServer server;
    useRelay(server);
    const QByteArray xmlA = kx::test::message(u"R-1"_s, u"124,00"_s, {kx::test::kRow100, kx::test::kRow24}).toUtf8();
    const QByteArray xmlB = kx::test::message(u"R-2"_s, u"10,00"_s, {kx::test::kRow24}).toUtf8();
    const QByteArray pdf("%PDF-1.4 kuva");
    server.enqueue(json(R"({"response":"Ok","files":{"1":"MSG-0001.zip","2":"MSG-0002.zip"}})"));
    server.enqueue(json(fileAnswer("MSG-0001.zip", xmlA, &pdf)));
    server.enqueue(json(fileAnswer("MSG-0002.zip", xmlB, &pdf)));

    p::frmTuoOstolaskuja window;
    window.Form_Load();
    window.Text0_1->setText(u"firma"_s);
    window.Text0_2->setText(u"salainen"_s);
    window.txtDateFrom->setText(u"1.11.2026"_s);
    window.txtDateTo->setText(u"17.12.2026"_s);
    window.cmdDownloadXmlFiles_Click();
    ASSERT_EQ(window.vaSpread1->rowCount(), 2);
    EXPECT_EQ(window.vaSpread1->text(p::kColInvoiceNo, 1), u"R-1"_s);
    EXPECT_EQ(window.vaSpread1->text(p::kColStatus, 2), u"Uusi lasku"_s);
    EXPECT_EQ(window.vaSpread1->text(p::kColFile, 2), u"MSG_0002.pdf"_s);
    EXPECT_EQ(fileBytes(u"pdf/MSG_0001.pdf"_s), pdf);
    EXPECT_EQ(server.requests().size(), 3u);
    const QByteArray dir = qgetenv("KX_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        window.SSTab1->setCurrentIndex(0);
        window.resize(1100, 560);
        window.show();
        QCoreApplication::processEvents();
        window.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(u"import_relay.png"_s));
    }
}
