// The order menu in the invoice window of both twins: the items of each
// company class, and a clipboard order written into an empty invoice.

#include "register_window_fixture.h"

#include "core/ini_settings.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "core/viite.h"
#include "register/actions/new_invoice.h"
#include "register/orders/order_menu.h"

#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>

namespace kx::test {
namespace {

using platform::ui::answer::Ok;
using platform::ui::answer::Yes;

const QString kThreeRows =
    "Olemme vastaanottaneet seuraavan tilauksen:\n"
    "Yritys: O'Neil Oy\nKatuosoite: Satamakatu 1\n00100 HELSINKI\n"
    "Päivämäärä: 2024-05-03 12:34:56\nMaksutapa: Verkkomaksu - BlueCommerce\nTilausnumero: 4711\n"
    "Tuotenumero\tTuote\tMäärä\tHinta\tYhteensä\n"
    "ET-03\tKirjanpito\t1\t10,00\t10,00\n"
    "P2\tPalkat\t2\t5,00\t10,00\n"
    "P3\tIlmainen\t0\t0\t10,00\n"
    "Yhteensä veroton\t30,00\n";

class OrderWindow : public RegisterWindowTest {
  protected:
    void SetUp() override {
        RegisterWindowTest::SetUp();
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        reg::setRegisterClock([] { return QDate(2025, 3, 10); });
        ASSERT_TRUE(useCompany(Engine::SQLite));
        company->db().execute("INSERT INTO Laskut (Laskunro, Paivays) VALUES (5004, #03/10/2025#)");
    }
    void TearDown() override {
        reg::setRegisterClock({});
        core::setUserLocale(std::nullopt);
        RegisterWindowTest::TearDown();
    }
    void setClass(const char* value) {
        core::TallennaAsetus(core::IniTiedosto, "Tilaustenkasittely", "Testi Oy", value);
    }
    // The captions of the menu the window pops up, dismissed; the window and
    // its menu are saved as pictures when KX_ORDER_MENU_SHOTS names a folder.
    QStringList menuOf(reg::RegisterWindow* w, const QString& shot) {
        QStringList captions;
        onWindow("MnuPopUp", [&captions, w, shot](QWidget* menu) {
            for (QAction* a : menu->actions()) captions << (a->isSeparator() ? "-" : a->text());
            const QString folder = qEnvironmentVariable("KX_ORDER_MENU_SHOTS");
            if (!folder.isEmpty()) {
                QApplication::processEvents();
                w->window()->grab().save(QDir(folder).filePath(shot + "-window.png"));
                menu->grab().save(QDir(folder).filePath(shot + "-menu.png"));
            }
            menu->close();
        });
        reg::orders::openOrderMenu(*w);
        expectAllWindowsHandled();
        return captions;
    }
};

TEST_F(OrderWindow, EachClassGetsItsMenu) {
    const struct {
        const char* setting;
        int items;
        const char* first;
        const char* last;
    } cases[] = {
        {"valmistaja", 8, "KX-ohjelmien palvelulaskujen muodostus",
         "Vie toistuvaislaskutukseen - 3kk sopimus"},
        {"asiakas", 2, "Lue tilaus verkkokaupasta", "Lue tilaus leiketaulusta"},
        {"sisaryritys", 12, "Vexmo Lomnik paikantimien määrät",
         "Etsi laskutuksesta yhtiöt, joilla ei ole ajoneuvoja"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        setClass(c.setting);
        reg::RegisterWindow* w = open("Laskut");
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->cmdTilaustenkasittely->isVisibleTo(w));
        const QStringList captions = menuOf(w, c.setting);
        ASSERT_EQ(captions.size(), c.items);
        EXPECT_EQ(captions.first(), c.first);
        EXPECT_EQ(captions.last(), c.last);
        delete w;
    }
    // A value that names no class shows no button.
    setClass("muu");
    reg::RegisterWindow* none = open("Laskut");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->cmdTilaustenkasittely->isVisibleTo(none));

    // The twin has its five items whatever the class.
    setClass("asiakas");
    dispatch::LomakeMaarittely = "LASKUT.FLD";
    QStringList twinCaptions;
    QTimer::singleShot(0, [&] {
        reg::RegisterWindow* twin = reg::lastOpenedRegisterWindow();
        twinCaptions = menuOf(twin, "twin");
        runtime::setTag(twin, "Suljetaan");
        twin->hide();
    });
    reg::AvaaLomake(1);
    EXPECT_EQ(twinCaptions, QStringList({"Lue tilaus verkkokaupasta", "Lue tilaus leiketaulusta",
                                         "Lähetä lasku", "-", "Kirjaa verkkokaupan maksut"}));
}

// The menu opened on every mouse move over the button, so it reopened as
// soon as it closed; it opens once as the mouse enters.
TEST_F(OrderWindow, TheMenuOpensOnceAsTheMouseEntersTheButton) {
    setClass("asiakas");
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    QPushButton* button = w->cmdTilaustenkasittely;
    ASSERT_TRUE(button->isVisible());
    int opened = 0;
    const auto wait = [&opened](int until, int ms = 2000) {
        QElapsedTimer t;
        t.start();
        while (opened < until && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    const auto send = [button](QEvent::Type type) {
        QEvent e(type);
        QApplication::sendEvent(button, &e);
    };
    for (int i = 0; i < 2; ++i)
        onWindow("MnuPopUp", [&opened](QWidget* menu) {
            ++opened;
            menu->close();
        });
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    send(QEvent::Enter);
    wait(1);
    EXPECT_EQ(opened, 1);
    send(QEvent::Enter);  // the mouse over the button as the menu closes
    wait(2, 300);
    EXPECT_EQ(opened, 1);
    QCursor::setPos(button->mapToGlobal(QPoint(-50, -50)));
    send(QEvent::Leave);
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    send(QEvent::Enter);
    wait(2);
    EXPECT_EQ(opened, 2);
    expectAllWindowsHandled();
}

TEST_F(OrderWindow, AnInertItemAndTheInHouseWindowsSayWhatTheyDo) {
    setClass("sisaryritys");
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    prompts().clear();
    reg::orders::runOrderMenuItem(*w, "Näytä ajoneuvot");
    EXPECT_TRUE(messages().isEmpty());
    reg::orders::runOrderMenuItem(*w, "vexmo lomnik paikantimien määrät");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().last().contains("Yllapitolaskutus")) << messages().last().toStdString();
    prompts().clear();
    reg::orders::runOrderMenuItem(*w, "KX-ohjelmien palvelulaskujen muodostus");
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages().last().contains("frmKXLaskutus"));
}

TEST_F(OrderWindow, AClipboardOrderFillsTheEmptyInvoiceForTheUserToSave) {
    setClass("valmistaja");
    company->db().execute("UPDATE Yhtio SET RFviite = '1'");
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->Toolbar1_ButtonClick("viimeinen");
    ASSERT_EQ(box(w, "Laskunro"), "5004");
    QGuiApplication::clipboard()->setText(kThreeRows);
    prompts().clear();
    prompts().answer(Ok);
    prompts().answer(Yes);
    reg::orders::runOrderMenuItem(*w, "Lue tilaus leiketaulusta");
    ASSERT_EQ(messages().size(), 2) << messages().join("\n").toStdString();
    EXPECT_TRUE(messages().first().startsWith("Tallennetaan tilaus laskuksi:\r\n\r\nOlemme"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk WHERE Nimi = 'O''Neil Oy' AND Asiakasnum = 1004"), 1);
    EXPECT_EQ(box(w, "As_nro"), "1004");
    EXPECT_EQ(display(w, "Nimi", "R 1")->text(), "O'Neil Oy");
    EXPECT_EQ(box(w, "Paivays"), "03.05.2024");
    EXPECT_EQ(box(w, "Viitteemme2"), "4711");
    EXPECT_EQ(box(w, "Toimitus"), "VERKKOKAUPPA");
    EXPECT_EQ(box(w, "Maksutapa"), "VERKKOKAUPPA");
    // Three rows of net 10.00 at 24 %, the rate of the order's date.
    EXPECT_EQ(box(w, "ALV_netto"), "30,00");
    EXPECT_EQ(box(w, "Alv_mk"), "7,20");
    EXPECT_EQ(box(w, "Yht_mk"), "37,20");
    EXPECT_EQ(box(w, "Maksamatta"), "37,20");
    EXPECT_EQ(box(w, "Maksut_mk"), "");
    QString number = "5004";
    QString national = core::MuodostaViite(number);
    EXPECT_EQ(box(w, "Pankkiviite"), core::MuodostaRFViite(national));
    EXPECT_EQ(cell(w, "Tuotekoodi", 1), "KX-3");
    EXPECT_EQ(cell(w, "Alv_pros", 1), "24,00");  // in the column's own format
    EXPECT_EQ(cell(w, "Alv_mk", 1), "2,40");
    EXPECT_EQ(cell(w, "Yht_mk", 1), "12,40");
    // A zero price shows no VAT percentage, a zero quantity no quantity.
    EXPECT_EQ(cell(w, "Alv_pros", 3), "");
    EXPECT_EQ(cell(w, "Maara", 3), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5004"), 0);  // not saved yet
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5004"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = 5004 AND As_nro = 1004 AND "
                    "Viitteemme2 = '4711'"),
              1);

    // A second order into the filled invoice is refused before anything.
    prompts().clear();
    reg::orders::runOrderMenuItem(*w, "Lue tilaus leiketaulusta");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().last(), "Tarkista voiko laskulle tallentaa uuden tilauksen ja jos voi, "
                                 "poista asiakasnumero.");
}

TEST_F(OrderWindow, TheTwinWritesEveryValueAndTheRateOfTheDay) {
    company->db().execute("INSERT INTO Laskut (Laskunro, Paivays) VALUES (5005, #03/10/2025#)");
    QString order = kThreeRows;
    order.replace("2024-05-03", "2024-09-02");
    QGuiApplication::clipboard()->setText(order);
    dispatch::LomakeMaarittely = "LASKUT.FLD";
    QStringList values;
    QTimer::singleShot(0, [&] {
        reg::RegisterWindow* twin = reg::lastOpenedRegisterWindow();
        prompts().clear();
        prompts().answer(Yes);
        reg::orders::runOrderMenuItem(*twin, "Lue tilaus leiketaulusta");
        values << box(twin, "Laskunro") << box(twin, "As_nro") << cell(twin, "Tuotekoodi", 1)
               << cell(twin, "Alv_pros", 1) << cell(twin, "Alv_mk", 1) << cell(twin, "Yht_mk", 1)
               << cell(twin, "Alv_pros", 3) << cell(twin, "Maara", 3) << box(twin, "Myyja")
               << box(twin, "Maksutapa");
        runtime::setTag(twin, "Suljetaan");
        twin->hide();
    });
    reg::AvaaLomake(1, QString("Laskunro = 5005"));
    EXPECT_EQ(values, QStringList({"5005", "1004", "ET-03", "25,50", "2,55", "12,55", "25,50", "0,00",
                                   "KALVENTO - ST", "VERKKOMAKSU - BLUECOMMERCE"}));
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

const QString kCard =
    "A new transaction has been placed via your secure form\r\nCustomer Name: Acme\r\n"
    "Customer Email: new@acme.com\r\nTransaction Amount: 129.00\r\nTransaction Date: 15.3.2025\r\n"
    "card type: visa\r\nTransaction Reference Number: R-9\r\n";

class EnglishOrderWindow : public RegisterWindowTest {
  protected:
    void SetUp() override {
        RegisterWindowTest::SetUp();
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        ASSERT_NO_FATAL_FAILURE(useEnglishCompany({
            "INSERT INTO customers (customer_id, name, email) VALUES (1001, 'Acme', 'old@acme.com')",
            "INSERT INTO invoices (invoice_id, [date]) VALUES (2001, #03/15/2025#)",
            "INSERT INTO invoices (invoice_id, [date]) VALUES (2002, #03/15/2025#)",
        }));
        core::TallennaAsetus(core::IniTiedosto, "Tilaustenkasittely", "Test Ltd", "valmistaja");
        QGuiApplication::clipboard()->setText(kCard);
    }
    void TearDown() override {
        core::setUserLocale(std::nullopt);
        RegisterWindowTest::TearDown();
    }
    QString email() {
        platform::db::Database db = platform::db::Database::open(englishCompanyPath());
        auto rs = db.openRecordset("SELECT email FROM customers WHERE customer_id = 1001",
                                   platform::db::RecordsetType::Snapshot);
        return rs.eof() ? QString() : rs.value(0).toText();
    }
};

TEST_F(EnglishOrderWindow, ANotificationFillsTheTwinsInvoiceAfterTheCustomerUpdate) {
    dispatch::LomakeMaarittely = "INVOICES.FLD";
    QStringList values;
    QString question;
    QTimer::singleShot(0, [&] {
        reg::RegisterWindow* twin = reg::lastOpenedRegisterWindow();
        values << QString::number(twin->cmdTilaustenkasittely->isVisibleTo(twin));
        prompts().clear();
        prompts().answer(Yes);
        reg::orders::runOrderMenuItem(*twin, "Lue tilaus leiketaulusta");
        question = messages().value(0);
        values << box(twin, "invoice_id") << box(twin, "customer_id") << box(twin, "delivery_info")
               << box(twin, "our_reference") << box(twin, "payment_method") << box(twin, "seller")
               << cell(twin, "product_id", 1) << cell(twin, "vat_percent", 1)
               << box(twin, "total_incl_vat") << box(twin, "unpaid");
        runtime::setTag(twin, "Suljetaan");
        twin->hide();
    });
    reg::AvaaLomake(1, QString("invoice_id = 2001"));
    EXPECT_EQ(question, "Customer data update.\n\nAcme\nemail: old@acme.com  ->  new@acme.com\n\nContinue?");
    ASSERT_EQ(values.size(), 11);
    EXPECT_EQ(values.mid(0, 8), QStringList({"1", "2001", "1001", "HSBC", "R-9", "VISA", "VESMORA - ST", "IP"}));
    // The rate applied, not "0" beside a VAT amount.
    EXPECT_EQ(core::TekstiRahaksi(values[8]), platform::Money::fromUnits(24));
    EXPECT_EQ(values[9], "129,00");
    EXPECT_EQ(values[10], "129,00");
    EXPECT_EQ(email(), "new@acme.com");
}

TEST_F(EnglishOrderWindow, NoToTheUpdateWritesNothing) {
    dispatch::LomakeMaarittely = "INVOICES.FLD";
    reg::AvaaLomake(0, QString("invoice_id = 2002"));
    reg::RegisterWindow* w = reg::lastOpenedRegisterWindow();
    ASSERT_TRUE(w);
    prompts().clear();
    prompts().answer(platform::ui::answer::No);
    reg::orders::runOrderMenuItem(*w, "Lue tilaus leiketaulusta");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(email(), "old@acme.com");
    EXPECT_EQ(box(w, "customer_id"), "");
    EXPECT_EQ(cell(w, "product_id", 1), "");
}

}  // namespace
}  // namespace kx::test
