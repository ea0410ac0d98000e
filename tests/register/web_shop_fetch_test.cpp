// The web shop's next paid, undelivered order fetched through the PHP
// service's stand-in on the test server, written into an empty invoice and
// marked delivered only once that invoice has been saved.

#include "register_window_fixture.h"

#include "common/https_test_server.h"
#include "common/php_service_stub.h"
#include "core/locale_settings.h"
#include "core/settings_texts.h"
#include "platform/secrets/secrets.h"
#include "register/orders/order_menu.h"
#include "register/orders/order_window.h"
#include "register/orders/web_shop.h"
#include "runtime/http_client.h"
#include "runtime/web_database.h"

namespace kx::test {
namespace {

using platform::ui::answer::Yes;

TEST(WebShopStatements, NumbersGoInOnlyAsDigits) {
    using namespace kx::reg::orders;
    EXPECT_TRUE(digitsOnly("101"));
    for (const char* bad : {"", "10a", "1 0", "-1", "1;DELETE", "１"}) EXPECT_FALSE(digitsOnly(bad)) << bad;
    EXPECT_EQ(shopPaymentMethod("13"), "NORDEA SOLO");
    EXPECT_EQ(shopPaymentMethod("16"), "");
    EXPECT_EQ(shopPaymentMethod(""), "");
    EXPECT_TRUE(firstOrderStatement(false).contains("ss_orders.payment_status=1 AND ss_orders.order_status=0 "));
    EXPECT_TRUE(firstOrderStatement(true).contains("ss_orders.orderID, ss_orders.order_time,"));
}

class WebShopFetch : public RegisterWindowTest {
  protected:
    void SetUp() override {
        RegisterWindowTest::SetUp();
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        platform::secrets::setKeyFolder(folder + "keys/");
    }
    void TearDown() override {
        runtime::setHttpClientConfig({});
        runtime::PhpOsoite.clear();
        runtime::PhpTiedosto.clear();
        platform::secrets::setKeyFolder({});
        core::setUserLocale(std::nullopt);
        RegisterWindowTest::TearDown();
    }
    void shopTables() {
        auto& db = company->db();
        db.execute("CREATE TABLE ss_orders (orderID TEXT(10), order_time TEXT(20), cust_name TEXT(60), "
                   "cust_name2 TEXT(60), cust_email TEXT(60), cust_zip TEXT(10), cust_city TEXT(30), "
                   "cust_address TEXT(60), cust_phone TEXT(20), payment_method TEXT(5), payment_ref "
                   "TEXT(20), payment_status LONG, order_status LONG)");
        db.execute("CREATE TABLE ss_ordered_carts (orderID TEXT(10), productID LONG, quantity DOUBLE, "
                   "unit_price CURRENCY, total_excl_vat CURRENCY, vat_rate DOUBLE, vat CURRENCY, "
                   "total_incl_vat CURRENCY)");
        db.execute("CREATE TABLE ss_products (productID LONG, product_code TEXT(16), name TEXT(60))");
        for (const char* order :
             {"('99', '2019-03-01 10:00:00', 'Vanha', 'Vanha Oy', '', '', '', '', '', '11', '', 1, 1)",
              "('101', '2019-03-25 14:02:11', 'Liisa Asiakas', '', 'liisa@x.fi', '00100', 'HELSINKI', "
              "'Katu 2', '0401', '13', 'R1', 1, 0)",
              "('103', '2019-03-26 09:00:00', 'Maksamaton', '', '', '', '', '', '', '11', '', 0, 0)",
              "('105', '2019-03-27 09:00:00', 'Pekka', 'Pekan Paja', '', '', '', '', '', '16', '', 1, 0)"})
            db.execute(QString("INSERT INTO ss_orders VALUES ") + order);
        for (const char* row : {"('99', 7, 1, 12.40, 10, 24, 2.40, 12.40)",
                                "('101', 30, 1, 11.40, 10, 14, 1.40, 11.40)",
                                "('101', 12, 2, 6.20, 10, 24, 2.40, 12.40)",
                                "('101', 7, 1, 12.40, 10, 24, 2.40, 12.40)",
                                "('101', 12, 1, 6.20, 5, 24, 1.20, 6.20)",
                                "('103', 7, 1, 12.40, 10, 24, 2.40, 12.40)",
                                "('105', 7, 1, 12.40, 10, 24, 2.40, 12.40)"})
            db.execute(QString("INSERT INTO ss_ordered_carts VALUES ") + row);
        for (const char* p : {"(7, 'P7', 'Seitsemän')", "(12, 'P12', 'Kaksitoista')", "(30, 'P30', 'Kolmekymmentä')"})
            db.execute(QString("INSERT INTO ss_products VALUES ") + p);
        db.execute("INSERT INTO Laskut (Laskunro, Paivays) VALUES (5004, #03/10/2025#)");
        db.execute("INSERT INTO Laskut (Laskunro, Paivays) VALUES (5005, #03/10/2025#)");
    }
    QString status(const char* order) {
        auto rs = company->db().openRecordset(QString("SELECT order_status FROM ss_orders WHERE orderID = '%1'").arg(order),
                                              platform::db::RecordsetType::Snapshot);
        return rs.eof() ? QString() : rs.value(0).toText();
    }
};

TEST_F(WebShopFetch, TheOrderIsDeliveredOnlyWithTheSavedInvoice) {
    if (!useCompany(Engine::MariaDB)) GTEST_SKIP() << testServerMissingReason().toStdString();
    shopTables();
    runtime::HttpClientConfig config;
    config.caBundlePath = TestCertificates::instance().caFile();
    runtime::setHttpClientConfig(config);
    PhpServiceStub stub(company->connectText(), "/admin/getdata_local.php", {"kauppa", "sala&#ana", "shop"});
    // The company's own connection, which the fetch leaves alone.
    runtime::PhpOsoite = "https://oma.example";
    runtime::PhpTiedosto = "/oma.php";
    core::TyoKansio = folder;
    const QString settings = reg::orders::webShopSettingsPath();
    core::TallennaTiedostoAsetus(settings, "VerkkokauppaPalvelin", stub.hostAndPort());
    core::TallennaTiedostoAsetus(settings, "VerkkokauppaKayttaja", "kauppa");
    core::TallennaTiedostoAsetus(settings, "VerkkokauppaSalasana", "sala&#ana");
    core::TallennaTiedostoAsetus(settings, "VerkkokauppaTietokanta", "shop");

    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->Toolbar1_ButtonClick("viimeinen");
    ASSERT_EQ(field(w, "Laskunro")->text(), "5005");
    w->Toolbar1_ButtonClick("edellinen");
    ASSERT_EQ(field(w, "Laskunro")->text(), "5004");
    prompts().clear();
    prompts().answer(Yes);
    reg::orders::runOrderMenuItem(*w, "Lue tilaus verkkokaupasta");
    ASSERT_EQ(messages().size(), 1) << messages().join("\n").toStdString();
    EXPECT_EQ(messages().first(), "Uuden asiakkaan tallennus\r\n\r\nLiisa Asiakas \r\nKatu 2\r\n00100 "
                                  "HELSINKI\r\nliisa@x.fi\r\n\r\nP7 Seitsemän  12.4000e\r\n\r\nJatketaanko?");
    // The password is kept protected from its first use.
    EXPECT_TRUE(platform::secrets::isProtected(core::LueTiedostoAsetus(settings, "VerkkokauppaSalasana")));
    EXPECT_EQ(stub.statements().size(), 2);  // the first row, then all rows at once
    // Four cart rows, two of one product among them, in product order.
    const QStringList codes = {cell(w, "Tuotekoodi", 1), cell(w, "Tuotekoodi", 2),
                               cell(w, "Tuotekoodi", 3), cell(w, "Tuotekoodi", 4), cell(w, "Tuotekoodi", 5)};
    EXPECT_EQ(codes, QStringList({"P7", "P12", "P12", "P30", ""}));
    EXPECT_EQ(cell(w, "Yks_hinta", 1), "10,0000");  // prices without VAT: the shop's less its VAT
    EXPECT_EQ(cell(w, "Alv_pros", 4), "14,00");  // each row's own rate
    EXPECT_EQ(field(w, "As_nro")->text(), "1004");
    EXPECT_EQ(field(w, "Paivays")->text(), "25.03.2019");
    EXPECT_EQ(field(w, "Viitteemme2")->text(), "101");
    EXPECT_EQ(box(w, "Maksutapa"), "NORDEA SOLO");
    EXPECT_EQ(box(w, "Myyja"), "KALVENTO - ST");
    EXPECT_EQ(field(w, "ALV_netto")->text(), "35,00");
    EXPECT_EQ(field(w, "Alv_mk")->text(), "7,40");
    EXPECT_EQ(field(w, "Yht_mk")->text(), "42,40");
    EXPECT_EQ(status("101"), "0");  // not delivered while the invoice is unsaved
    EXPECT_EQ(runtime::PhpOsoite, "https://oma.example");
    EXPECT_EQ(runtime::PhpTiedosto, "/oma.php");

    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(status("101"), "1");
    EXPECT_EQ(stub.statements().size(), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5004"), 4);

    // The next fetch takes order 105 into the next empty invoice; its invoice
    // discarded, it stays undelivered and is offered again.
    w->Toolbar1_ButtonClick("seuraava");
    ASSERT_EQ(field(w, "Laskunro")->text(), "5005");
    prompts().clear();
    prompts().answer(Yes);
    reg::orders::runOrderMenuItem(*w, "Lue tilaus verkkokaupasta");
    EXPECT_EQ(field(w, "Viitteemme2")->text(), "105");
    EXPECT_EQ(box(w, "Maksutapa"), "");
    EXPECT_TRUE(reg::orders::hasPendingShopOrder(*w));
    delete w;
    EXPECT_EQ(status("105"), "0");

    // An order number that is not all digits goes into no statement.
    company->db().execute("UPDATE ss_orders SET order_status = 1 WHERE orderID = '105'");
    company->db().execute("INSERT INTO ss_orders VALUES ('106 OR 1=1', '2019-03-28 09:00:00', 'X', 'X Oy', "
                          "'', '', '', '', '', '', '', 1, 0)");
    company->db().execute("INSERT INTO ss_ordered_carts VALUES ('106 OR 1=1', 7, 1, 1, 1, 24, 0.24, 1.24)");
    w = open("Laskut");
    ASSERT_TRUE(w);
    w->Toolbar1_ButtonClick("viimeinen");
    const qsizetype sent = stub.statements().size();
    const QString customerBefore = field(w, "As_nro")->text();
    const QString rowBefore = cell(w, "Tuotekoodi", 1);
    prompts().clear();
    reg::orders::runOrderMenuItem(*w, "Lue tilaus verkkokaupasta");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(stub.statements().size(), sent + 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk WHERE Nimi = 'X Oy'"), 0);
    // The record is written first, so its empty number shows as 0.
    EXPECT_EQ(field(w, "As_nro")->text().toInt(), customerBefore.toInt());
    EXPECT_EQ(cell(w, "Tuotekoodi", 1), rowBefore);
    EXPECT_FALSE(reg::orders::hasPendingShopOrder(*w));
}

TEST_F(WebShopFetch, ACompanyWithoutAShopIsToldSoAndNothingIsSent) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    core::TyoKansio = folder;
    company->db().execute("INSERT INTO Laskut (Laskunro, Paivays) VALUES (5004, #03/10/2025#)");
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->Toolbar1_ButtonClick("viimeinen");
    prompts().clear();
    reg::orders::runOrderMenuItem(*w, "Lue tilaus verkkokaupasta");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().last().startsWith("Yrityksen verkkokaupan yhteystietoja ei ole annettu"));

    // A shop over plain http is refused before anything is sent.
    const QString settings = reg::orders::webShopSettingsPath();
    core::TallennaTiedostoAsetus(settings, "VerkkokauppaPalvelin", "http://kauppa.example");
    core::TallennaTiedostoAsetus(settings, "VerkkokauppaKayttaja", "kauppa");
    core::TallennaTiedostoAsetus(settings, "VerkkokauppaTietokanta", "shop");
    prompts().clear();
    reg::orders::runOrderMenuItem(*w, "Lue tilaus verkkokaupasta");
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages().first().contains("http://kauppa.example"));
    EXPECT_EQ(messages().last(), "Maksettuja toimittamattomia tilauksia ei löytynyt.");
}

}  // namespace
}  // namespace kx::test
