// The register window over the web service: it opens through the service's
// stand-in on the record with the largest key, finds with the wrap, and adds
// nothing.

#include "register_window_fixture.h"

#include "common/https_test_server.h"
#include "common/php_service_stub.h"
#include "runtime/http_client.h"
#include "runtime/web_database.h"

using namespace kx;
using kx::test::Engine;
using kx::test::RegisterWindowTest;

TEST_F(RegisterWindowTest, TheWebServiceKindOpensThroughTheStandInAndAddsNothing) {
    if (!useCompany(Engine::MariaDB)) GTEST_SKIP() << kx::test::testServerMissingReason().toStdString();
    runtime::HttpClientConfig config;
    config.caBundlePath = kx::test::TestCertificates::instance().caFile();
    runtime::setHttpClientConfig(config);
    runtime::PhpTiedosto = "/kx/db.php";
    runtime::PhpKayttaja = "kalle";
    runtime::PhpSalasana = "sala'sana";
    runtime::PhpTietokanta = "yritys";
    runtime::PhpKysely = runtime::phpKysely();
    kx::test::PhpServiceStub stub(company->connectText(), runtime::PhpTiedosto,
                                  {runtime::PhpKayttaja, runtime::PhpSalasana, runtime::PhpTietokanta});
    runtime::PhpOsoite = stub.hostAndPort();
    core::TietokantaTyyppi = 2;
    core::SovellusKansio = company->folder().path();
    kx::test::writeFileBytes(
        core::SovellusKansio + "WEBASIAKK.FLD",
        "[Form]\r\nCaption=Asiakkaat\r\nRecordSource=SELECT <fldlist> FROM Asiakk WHERE Asiakasnum "
        "<previous_next> ORDER BY Asiakasnum <asc_desc>\r\n\r\n[Main Table Columns]\r\n"
        "Asiakasnum ,Asiakasnumero ,8 ,J ,1\r\nNimi ,Nimi ,28/60 ,K ,1\r\n");
    dispatch::LomakeMaarittely = "WEBASIAKK.FLD";
    reg::AvaaLomake();
    reg::RegisterWindow* w = reg::lastOpenedRegisterWindow();
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    EXPECT_EQ(text(w, "Text1", 0)->text(), "1003");
    EXPECT_EQ(text(w, "Text1", 1)->text(), "O'Brien Ky");
    w->Toolbar1_ButtonClick("edellinen");
    EXPECT_EQ(text(w, "Text1", 0)->text(), "1002");
    // Find next wraps past the end; the condition's text has its literals
    // written for the service.
    reg::storedFindCondition() = reg::webFindCondition("K", "Nimi", "o'b", true);
    w->EtsiSeuraava();
    EXPECT_EQ(text(w, "Text1", 0)->text(), "1003");
    reg::storedFindCondition() = reg::webFindCondition("K", "Nimi", "Beta", true);
    w->EtsiSeuraava();
    EXPECT_EQ(text(w, "Text1", 0)->text(), "1002");
    reg::storedFindCondition() = reg::webFindCondition("J", "Asiakasnum", "1003", false);
    w->EtsiEdellinen();  // nothing before 1002: from the last record
    EXPECT_EQ(text(w, "Text1", 0)->text(), "1003");
    bool sentDoubled = false;
    for (const QString& s : stub.statements()) sentDoubled = sentDoubled || s.contains("'o''b%'");
    EXPECT_TRUE(sentDoubled) << stub.statements().join("\n").toStdString();
    // The service adds nothing from this window: "uusi" is disabled, and a
    // press by code neither adds nor clears the record on screen.
    EXPECT_FALSE(w->button("uusi")->isEnabled());
    EXPECT_FALSE(w->button("poista")->isEnabled());
    w->Toolbar1_ButtonClick("uusi");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk"), 3);
    EXPECT_EQ(text(w, "Text1", 0)->text(), "1003");
    delete w;
    runtime::setHttpClientConfig({});
    runtime::PhpOsoite.clear();
}
