// The rent kind's road: a newcomer starts the program in an empty working
// folder, names the company with its bank account, enters a tenant with an
// address and types a rent invoice, whose totals the window works out of its
// rows; prints the invoice on its form with the bank barcode and saves it as
// PDF, types a part payment by hand, books the rest from the bank's reference
// payment file through the rent menu's own items, and reads the open invoices
// and the payments received from the reports.

#include "common/fresh_home.h"
#include "common/smtp_test_server.h"
#include "core/settings_texts.h"
#include "dispatch/frm_send_mail.h"
#include "dispatch/mail_settings.h"
#include "invariants.h"
#include "invoicing/delivery/postitus_window.h"
#include "month.h"
#include "platform/grid/spread_grid.h"
#include "register/register_window.h"
#include "road_outputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

class VuokrRoad : public kx::test::RoadOutputs {
  protected:
    // The rent kind books its payments from its own menu.
    QString paymentsMenu() const override { return u"Vuokrat"_s; }
    // A new rent company in its own folder with its name and account, and
    // the tenant A1; the program started with the words given.
    void startWithTenant(const QString& folderName, const QStringList& arguments = {}) {
        ASSERT_TRUE(start(folderName, arguments));
        kx::reg::RegisterWindow* company = openRegister({u"Perustiedot"_s, u"Laskuttajatiedot"_s});
        ASSERT_NE(company, nullptr);
        typeAll(company, {{"Nimi", u"Vuokratalo Koivu Oy"_s}, {"P_tili_1", companyIban()}});
        closeFront();
        kx::reg::RegisterWindow* tenants =
            openRegister({u"Perustiedot"_s, u"Vuokralaiset ja asunnot"_s});
        ASSERT_NE(tenants, nullptr);
        typeAll(tenants, {{"Asiakasnumero", u"A1"_s}, {"Nimi", u"Liisa Lahtinen"_s}});
        closeFront();
    }
    // The tenant A1 with an e-mail address, and its rent invoice 1001.
    void startWithInvoiceToSend(const QString& folderName, const QStringList& arguments = {}) {
        ASSERT_NO_FATAL_FAILURE(startWithTenant(folderName, arguments));
        kx::reg::RegisterWindow* tenants =
            openRegister({u"Perustiedot"_s, u"Vuokralaiset ja asunnot"_s});
        ASSERT_NE(tenants, nullptr);
        typeAll(tenants, {{"Sahkoposti", u"liisa.lahtinen@example.invalid"_s}});
        closeFront();
        ASSERT_NO_FATAL_FAILURE(
            typeRentInvoice(u"25.1.2026"_s, u"Vuokra, helmikuu 2026\t720\t0\t"_s));
        ASSERT_EQ(one(u"SELECT Laskunro, Yht_mk FROM Laskut"_s), u"1001.00|720.00"_s)
            << toldSoFar().toStdString();
    }
    static QString companyIban() { return u"FI49 5000 9420 0287 30"_s; }
    // A new rent invoice to the tenant A1 of the date, its first row typed
    // as the keys go (the text, the amount without VAT and the VAT rate, by
    // Tab), written as the window closes.
    void typeRentInvoice(const QString& date, const QString& keys) {
        kx::reg::RegisterWindow* invoices = openRegister({u"Vuokrat"_s, u"Laskut"_s});
        ASSERT_NE(invoices, nullptr);
        typeAll(invoices, {{"Paivays", date}, {"As_nro", u"A1"_s}});
        auto* grid = invoices->grid1();
        ASSERT_NE(grid, nullptr);
        kx::test::click(grid->viewport(), grid->visualRect(grid->model()->index(0, 1)).center());
        kx::test::typeText(keys);
        closeFront();
    }
};

TEST_F(VuokrRoad, ANewRentCompanyBillsATenantPrintsTheInvoiceAndBooksItsPayments) {
    ASSERT_TRUE(start(u"VUOKR_uusi"_s));
    EXPECT_EQ(main().windowTitle(), u"Vuokralaskutus"_s);
    EXPECT_TRUE(main().StatusBar1->text().startsWith(u"Yhtiö 001"_s));
    const QString today = QDate::currentDate().toString(u"d.M.yyyy"_s);

    // ---- the company record: its name shows in the main window at once ------------
    SCOPED_TRACE("the company record");
    kx::reg::RegisterWindow* company = openRegister({u"Perustiedot"_s, u"Laskuttajatiedot"_s});
    ASSERT_NE(company, nullptr);
    typeAll(company, {{"Nimi", u"Vuokratalo Koivu Oy"_s},
                      {"Katuosoite", u"Koivukuja 2"_s},
                      {"Postinro", u"15100"_s},
                      {"Postitmp", u"LAHTI"_s},
                      {"YTunnus", u"1572860-0"_s},
                      {"P_tili_1", companyIban()},
                      {"BIC1", u"OKOYFIHH"_s},
                      {"Viivastyskorko", u"8"_s}});
    kx::test::keepPicture(main(), "vuokr_road_company.png", QSize(1280, 900));
    // The record is written as the window closes.
    closeFront();
    EXPECT_EQ(one(u"SELECT Nimi, YTunnus, P_tili_1, BIC1, Viivastyskorko FROM Yhtio"_s),
              u"Vuokratalo Koivu Oy|1572860-0|"_s + companyIban() + u"|OKOYFIHH|8.00"_s)
        << toldSoFar().toStdString();
    EXPECT_TRUE(main().StatusBar1->text().startsWith(u"Vuokratalo Koivu Oy ["_s))
        << main().StatusBar1->text().toStdString();
    EXPECT_EQ(kx::core::NykyinenYhtio, u"Vuokratalo Koivu Oy"_s);

    // ---- a tenant with the address the invoice is sent to ---------------------------
    SCOPED_TRACE("the tenant");
    kx::reg::RegisterWindow* tenants =
        openRegister({u"Perustiedot"_s, u"Vuokralaiset ja asunnot"_s});
    ASSERT_NE(tenants, nullptr);
    typeAll(tenants, {{"Asiakasnumero", u"A1"_s},
                      {"Nimi", u"Liisa Lahtinen"_s},
                      {"Katuosoite", u"Koivukuja 2 A 1"_s},
                      {"Postinro", u"15100"_s},
                      {"Postitmp", u"LAHTI"_s},
                      {"Asumistuki", u"150,5"_s}});
    // The housing allowance is an amount of two decimals, shown as stored.
    EXPECT_EQ(text(tenants, u"Asumistuki"_s), u"150,50"_s);
    closeFront();
    EXPECT_EQ(one(u"SELECT Katuosoite & ', ' & Postinro & ' ' & Postitmp, Asumistuki "
                  "FROM Vuokralaiset WHERE Asiakasnumero = 'A1'"_s),
              u"Koivukuja 2 A 1, 15100 LAHTI|150.50"_s)
        << toldSoFar().toStdString();

    // ---- a rent invoice: the rent without VAT, a parking place with VAT -------------
    SCOPED_TRACE("the rent invoice");
    kx::reg::RegisterWindow* invoices = openRegister({u"Vuokrat"_s, u"Laskut"_s});
    ASSERT_NE(invoices, nullptr);
    kx::test::keepPicture(main(), "vuokr_road_invoice_empty.png", QSize(1280, 900));
    typeAll(invoices, {{"Paivays", u"25.1.2026"_s}, {"As_nro", u"A1"_s}});
    // The tenant brings the company's term, its due date and its interest.
    EXPECT_EQ(text(invoices, u"Erapv"_s), u"8.2.2026"_s);
    EXPECT_EQ(text(invoices, u"Viiv_korko"_s), u"8"_s);
    typeAll(invoices, {{"Toimituspv", u"1.2.2026"_s}});
    auto* grid = invoices->grid1();
    ASSERT_NE(grid, nullptr);
    kx::test::click(grid->viewport(), grid->visualRect(grid->model()->index(0, 1)).center());
    kx::test::typeText(u"Vuokra, helmikuu 2026\t720\t0\t"_s);
    kx::test::click(grid->viewport(), grid->visualRect(grid->model()->index(1, 1)).center());
    kx::test::typeText(u"Autopaikka\t24\t25,5\t"_s);
    QApplication::processEvents();
    kx::test::keepPicture(main(), "vuokr_road_invoice_typed.png", QSize(1280, 900));
    EXPECT_EQ(text(invoices, u"Yht_mk"_s), u"750,12"_s);
    closeFront();

    EXPECT_EQ(one(u"SELECT Count(*) FROM Laskut"_s), u"1.00"_s) << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT Laskunro, As_nro, Maksuehto, Viiv_korko, Format(Toimituspv, "
                  "'d.m.yyyy') FROM Laskut"_s),
              u"1001.00|A1|14 pv netto|8.00|1.2.2026"_s);
    EXPECT_EQ(one(u"SELECT [AL-veroton], [Alv mk], Yht_mk, Maksamatta FROM Laskut"_s),
              u"744.00|6.12|750.12|750.12"_s);
    EXPECT_EQ(one(u"SELECT Sum(Yht_mk), Count(*) FROM Laskurivit"_s), u"750.12|2.00"_s);
    EXPECT_EQ(toldSoFar(), QString());

    // ---- the invoice on its form with the bank barcode, previewed and saved as PDF ----
    SCOPED_TRACE("the invoice form");
    ASSERT_NO_FATAL_FAILURE(printInvoiceForm(
        {u"Raportit"_s, u"Vuokralasku viivakoodilla"_s}, u"1001"_s, companyIban(),
        {u"Vuokratalo Koivu Oy"_s, u"Liisa Lahtinen"_s, u"Koivukuja 2 A 1"_s, u"15100 LAHTI"_s,
         u"Vuokra, helmikuu 2026"_s, u"Autopaikka"_s, u"720,00"_s, u"24,00"_s, u"6,12"_s,
         u"OKOYFIHH"_s, u"Y-tunnus 1572860-0"_s, u"ALV-tunnus FI15728600"_s,
         u"Asumistuki 150,50 e/kk"_s},
        {}, "vuokr_road_invoice_preview.png"));

    // ---- a part payment typed by hand; the open invoices afterwards -----------------
    SCOPED_TRACE("a part payment typed by hand");
    // The payment window's "Asumistuki:" box stayed empty, so the one who
    // books the rent could not see what part of it the allowance pays: the
    // invoice's tenant shows with its name and allowance as the number is
    // typed.
    {
        choose({u"Vuokrat"_s, u"Maksujen kirjaus"_s});
        auto* w = front<kx::invoicing::MaksunKirjausIkkuna>();
        ASSERT_NE(w, nullptr) << toldSoFar().toStdString();
        reach(w);
        kx::test::clickCell(*w->Spread1, 1, 1);
        kx::test::typeText(u"1001\t"_s);
        EXPECT_EQ(w->Text1[3]->text(), u"Liisa Lahtinen"_s);
        EXPECT_TRUE(w->Text1[6]->isVisible());
        EXPECT_EQ(w->Text1[6]->text(), u"150,50"_s);
        kx::test::typeText(u"\t1910\t\t\t100,00\n"_s);
        kx::test::keepPicture(main(), "vuokr_road_payment_allowance.png", QSize(1280, 900));
        closeFront();
    }
    EXPECT_EQ(one(u"SELECT Maksut_mk, Maksamatta FROM Laskut"_s), u"100.00|650.12"_s)
        << toldSoFar().toStdString();
    reportSays({u"Raportit"_s, u"Avoimet laskut"_s}, {{1, true, today}}, u"avoimet.pdf"_s,
               "vuokr_road_open.png",
               {u"Avoimet laskut"_s, u"Liisa Lahtinen"_s, u"1001"_s, u"750,12"_s, u"650,12"_s});

    // ---- the rest from the bank's reference payment file -----------------------------
    SCOPED_TRACE("the rest from the bank's file");
    const QString ktl = folder() + u"viitteet.txt"_s;
    const QString account = QString(companyIban()).remove(u' ');
    ASSERT_NO_FATAL_FAILURE(
        writeKtl(ktl, account.mid(4),
                 {{one(u"SELECT Pankkiviite FROM Laskut WHERE Laskunro = 1001"_s), 65012}}));
    ASSERT_NO_FATAL_FAILURE(bookBankFile(account, ktl, 2));
    EXPECT_TRUE(wasTold(u"Kirjattu 650,12 e.  1 kpl."_s)) << toldSoFar().toStdString();
    EXPECT_FALSE(wasTold(u"Laskua ei löydy"_s)) << toldSoFar().toStdString();

    // ---- the open amount afterwards, the payments received -------------------------
    SCOPED_TRACE("the open amount afterwards");
    EXPECT_EQ(rows(u"SELECT Lasku_nro, Maksut_mk, Ark_tunnus, Pankki FROM Maksut ORDER BY ID"_s),
              (QStringList{u"1001.00|100.00|1.00|1910"_s, u"1001.00|650.12|2.00|1910"_s}))
        << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT Maksut_mk, Maksamatta FROM Laskut"_s), u"750.12|0.00"_s);
    reportSays({u"Raportit"_s, u"Suoritukset"_s}, {{0, false, today}, {0, true, today}},
               u"suoritukset.pdf"_s, "vuokr_road_payments.png",
               {u"Suoritukset"_s, u"1001"_s, u"Liisa Lahtinen"_s, u"100,00"_s, u"650,12"_s,
                u"Suoritukset yhteensä (2)"_s, u"750,12"_s});
    // Paid in full, the invoice is no longer open: the report has no rows.
    const QString paid = reportSays({u"Raportit"_s, u"Avoimet laskut"_s}, {{1, true, today}},
                                    u"avoimet_maksettu.pdf"_s, "vuokr_road_paid.png",
                                    {u"Avoimet laskut"_s, u"Avoinna yhteensä"_s, u"0,00"_s});
    for (const QString& word : {u"Liisa Lahtinen"_s, u"1001"_s, u"750,12"_s, u"650,12"_s})
        EXPECT_FALSE(paid.contains(word)) << word.toStdString() << " is paid:\n"
                                          << paid.toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// ---- a month of work: what a month brings beside the first invoice ----------------
using VuokrMonth = kx::test::AMonth<VuokrRoad>;

TEST_F(VuokrMonth, AMonthOfWorkWithAWrongRentCorrectedACreditNoteAndWindowsLeftUntouched) {
    ASSERT_NO_FATAL_FAILURE(startWithTenant(u"VUOKR_kuukausi"_s));

    SCOPED_TRACE("windows opened and closed untouched");
    ASSERT_NO_FATAL_FAILURE(
        openAndCloseUntouched({u"Perustiedot"_s, u"Vuokralaiset ja asunnot"_s}));
    ASSERT_NO_FATAL_FAILURE(openAndCloseUntouched({u"Vuokrat"_s, u"Maksut"_s}));

    SCOPED_TRACE("a rent typed with a digit too many, saved");
    // The rent row: the text, the amount without VAT and the VAT rate, by Tab.
    const auto typeRent = [this](kx::reg::RegisterWindow* w, const QString& keys) {
        auto* grid = w->grid1();
        ASSERT_NE(grid, nullptr);
        kx::test::click(grid->viewport(), grid->visualRect(grid->model()->index(0, 1)).center());
        kx::test::typeText(keys);
    };
    kx::reg::RegisterWindow* invoices = openRegister({u"Vuokrat"_s, u"Laskut"_s});
    ASSERT_NE(invoices, nullptr);
    typeAll(invoices, {{"Paivays", u"25.1.2026"_s}, {"As_nro", u"A1"_s}});
    ASSERT_NO_FATAL_FAILURE(typeRent(invoices, u"Vuokra, helmikuu 2026\t7200\t0\t"_s));
    closeFront();
    ASSERT_EQ(one(u"SELECT Laskunro, [AL-veroton], Yht_mk FROM Laskut"_s),
              u"1001.00|7200.00|7200.00"_s)
        << toldSoFar().toStdString();

    SCOPED_TRACE("the rent corrected when the invoice is shown again");
    invoices = openOn({u"Vuokrat"_s, u"Laskut"_s}, u"Laskunro"_s, u"1001"_s);
    ASSERT_NE(invoices, nullptr);
    ASSERT_NO_FATAL_FAILURE(
        kx::test::typeInGridColumn(invoices->grid1(), u"Yhteensä mk"_s, 1, u"720\t"_s));
    closeFront();
    EXPECT_EQ(
        one(u"SELECT [AL-veroton], [Alv mk], Yht_mk, Maksamatta FROM Laskut WHERE Laskunro = 1001"_s),
        u"720.00|0.00|720.00|720.00"_s)
        << toldSoFar().toStdString();

    SCOPED_TRACE("a credit note for a week the flat stood empty after a water damage");
    invoices = openRegister({u"Vuokrat"_s, u"Laskut"_s});
    ASSERT_NE(invoices, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressButton(invoices, u"uusi"_s));
    typeAll(invoices, {{"Paivays", u"27.1.2026"_s}, {"As_nro", u"A1"_s}});
    ASSERT_NO_FATAL_FAILURE(typeRent(invoices, u"Vuokran hyvitys, vesivahinko\t-168\t0\t"_s));
    closeFront();
    EXPECT_EQ(
        rows(u"SELECT Laskunro, As_nro, [AL-veroton], Yht_mk, Maksamatta FROM Laskut ORDER BY "
             "Laskunro"_s),
        (QStringList{u"1001.00|A1|720.00|720.00|720.00"_s,
                     u"1002.00|A1|-168.00|-168.00|-168.00"_s}))
        << toldSoFar().toStdString();
    // A credit note typed without a rent period was left out of the open
    // invoices, which are chosen by the period: its period starts on its
    // date, as a sales invoice's delivery date does, and it shows open.
    EXPECT_EQ(one(u"SELECT Format(Toimituspv, 'd.m.yyyy') FROM Laskut WHERE Laskunro = 1002"_s),
              u"27.1.2026"_s);
    // The list was headed with the day of printing, though worked out to the
    // end of the period typed, and the credit note, which owes nothing,
    // showed days late by its due date: the heading shows the period's end
    // and the credit note no days late.
    const QString open =
        reportSays({u"Raportit"_s, u"Avoimet laskut"_s},
                   {{1, false, u"1.1.2026"_s}, {1, true, u"28.2.2026"_s}}, u"avoimet_hyvitys.pdf"_s,
                   "vuokr_road_open_credit.png",
                   {u"Avoimet laskut"_s, u"1002"_s, u"-168,00"_s, u"720,00"_s, u"28.2.2026"_s});
    EXPECT_FALSE(open.contains(QDate::currentDate().toString(u"d.M.yyyy"_s))) << open.toStdString();
    // A row's days late stand between its due date and its reference.
    const auto late = [&open](const char* number) {
        return open.contains(QRegularExpression(
            u"(?m)^\\s*%1\\s+\\S+\\s+\\S+\\s+\\d+\\s+\\d+\\s"_s.arg(QLatin1String(number))));
    };
    EXPECT_TRUE(late("1001")) << open.toStdString();
    EXPECT_FALSE(late("1002")) << open.toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// ---- the rent period and the terms of a tenant numbered as a number --------------
// A tenant whose number was all digits was looked up among the sales
// customers, which the rent kind has none of: the invoice got no payment term
// and no due date, though the company had its term. "Vuokrakausi" took a
// month's name in silence as far as the user could tell what it wanted.
TEST_F(VuokrMonth, ARentInvoiceTakesTheCompanysTermAndItsPeriodAsADate) {
    ASSERT_TRUE(start(u"VUOKR_ehdot"_s));
    kx::reg::RegisterWindow* company = openRegister({u"Perustiedot"_s, u"Laskuttajatiedot"_s});
    ASSERT_NE(company, nullptr);
    typeAll(company, {{"Nimi", u"Vuokratalo Koivu Oy"_s},
                      {"P_tili_1", companyIban()},
                      {"Maksuehto", u"30 pv netto"_s},
                      {"Viivastyskorko", u"8"_s}});
    closeFront();
    ASSERT_EQ(one(u"SELECT Maksuehto, Viivastyskorko FROM Yhtio"_s), u"30 pv netto|8.00"_s)
        << toldSoFar().toStdString();
    kx::reg::RegisterWindow* tenants =
        openRegister({u"Perustiedot"_s, u"Vuokralaiset ja asunnot"_s});
    ASSERT_NE(tenants, nullptr);
    typeAll(tenants, {{"Asiakasnumero", u"1001"_s}, {"Nimi", u"Liisa Lahtinen"_s}});
    closeFront();

    kx::reg::RegisterWindow* invoices = openRegister({u"Vuokrat"_s, u"Laskut"_s});
    ASSERT_NE(invoices, nullptr);
    typeAll(invoices, {{"Paivays", u"25.1.2026"_s}, {"As_nro", u"1001"_s}});
    EXPECT_EQ(text(invoices, u"Maksuehto"_s), u"30 pv netto"_s) << toldSoFar().toStdString();
    EXPECT_EQ(text(invoices, u"Erapv"_s), u"24.2.2026"_s);
    EXPECT_EQ(text(invoices, u"Viiv_korko"_s), u"8"_s);

    // The period's box says it wants a date, by its caption and its tip.
    QWidget* period = field(invoices, u"Toimituspv"_s);
    ASSERT_NE(period, nullptr);
    bool named = false;
    for (auto* label : invoices->findChildren<QLabel*>())
        named = named || (label->isVisible() && label->text() == u"Vuokrakausi alkaa"_s);
    EXPECT_TRUE(named);
    const QString example = QDate(QDate::currentDate().year(), 2, 1).toString(u"d.M.yyyy"_s);
    EXPECT_TRUE(period->toolTip().contains(example)) << period->toolTip().toStdString();

    // A month's name is refused and the box keeps the focus for the date.
    prompts().answer(kx::platform::ui::answer::Ok);
    ASSERT_NO_FATAL_FAILURE(typeInto(invoices, u"Toimituspv"_s, u"helmikuu\t"_s));
    EXPECT_TRUE(wasTold(u"virheellinen"_s)) << toldSoFar().toStdString();
    kx::test::keepPicture(main(), "vuokr_road_period_refused.png", QSize(1280, 900));
    EXPECT_EQ(QApplication::focusWidget(), period);
    kx::test::press(Qt::Key_A, Qt::ControlModifier);
    kx::test::typeText(u"1.2.2026\t"_s);
    EXPECT_NE(QApplication::focusWidget(), period);
    closeFront();
    EXPECT_EQ(one(u"SELECT As_nro, Maksuehto, Format(Erapv, 'd.m.yyyy'), Viiv_korko, "
                  "Format(Toimituspv, 'd.m.yyyy') FROM Laskut"_s),
              u"1001|30 pv netto|24.2.2026|8.00|1.2.2026"_s)
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// The tenant's housing allowance was a locked box: the register showed the
// field and took no key, so an allowance could not be entered at all. It is
// typed as an amount; a letter among its digits is refused where it is typed
// and never stored, and the corrected amount is.
TEST_F(VuokrMonth, ATenantsHousingAllowanceIsTypedCheckedAndStored) {
    ASSERT_NO_FATAL_FAILURE(startWithTenant(u"VUOKR_asumistuki"_s));
    kx::reg::RegisterWindow* tenants =
        openRegister({u"Perustiedot"_s, u"Vuokralaiset ja asunnot"_s});
    ASSERT_NE(tenants, nullptr);
    ASSERT_EQ(text(tenants, u"Asiakasnumero"_s), u"A1"_s);
    auto* allowance = qobject_cast<QLineEdit*>(field(tenants, u"Asumistuki"_s));
    ASSERT_NE(allowance, nullptr);

    prompts().answer(kx::platform::ui::answer::Ok);
    ASSERT_NO_FATAL_FAILURE(typeInto(tenants, u"Asumistuki"_s, u"2O0\t"_s));
    EXPECT_TRUE(wasTold(u"Numerotieto 'Asumistuki' on virheellinen."_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), allowance);
    kx::test::keepPicture(main(), "vuokr_road_allowance_refused.png", QSize(1280, 900));
    ASSERT_NO_FATAL_FAILURE(typeInto(tenants, u"Asumistuki"_s, u"200\t"_s));
    EXPECT_EQ(text(tenants, u"Asumistuki"_s), u"200,00"_s);

    // Typed wrong and left at once by Ctrl+PageDown, the amount is refused
    // there as well, as leaving its box refuses it: the command waits and
    // the typed text does not stay.
    const auto refusals = [this] {
        int n = 0;
        for (const auto& shown : prompts().shown())
            n += shown.prompt.contains(u"Numerotieto 'Asumistuki'"_s) ? 1 : 0;
        return n;
    };
    const int before = refusals();
    prompts().answer(kx::platform::ui::answer::Ok);
    ASSERT_NO_FATAL_FAILURE(typeInto(tenants, u"Asumistuki"_s, u"3O0"_s));
    kx::test::press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(refusals(), before + 1) << toldSoFar().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), allowance);
    EXPECT_NE(text(tenants, u"Asumistuki"_s), u"3O0"_s);
    ASSERT_NO_FATAL_FAILURE(typeInto(tenants, u"Asumistuki"_s, u"200\t"_s));
    closeFront();
    EXPECT_EQ(one(u"SELECT Nimi, Asumistuki FROM Vuokralaiset WHERE Asiakasnumero = 'A1'"_s),
              u"Liisa Lahtinen|200.00"_s)
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// Every route of the rent sending menu stopped with "Virhetilanne 3061 ...
// 'ASIAKK.LASKUTUSTAPA' ei löydy tietokannasta": the window chose the
// invoices by the customers' billing method, which a tenant has none of.
// The rent invoices are chosen by their numbers and dates, and the menu
// offers no e-invoice route: a tenant has no e-invoice address.
TEST_F(VuokrMonth, RentInvoicesAreOfferedForSendingByEMailAndNoneAsEInvoices) {
    ASSERT_NO_FATAL_FAILURE(startWithInvoiceToSend(u"VUOKR_lahetys"_s));

    SCOPED_TRACE("the sending menu");
    QStringList routes;
    for (QAction* menu : main().menuBar()->actions())
        if (menu->text().remove(u'&') == u"Lähetys"_s && menu->menu())
            for (QAction* item : menu->menu()->actions())
                if (!item->isSeparator()) routes << item->text().remove(u'&');
    EXPECT_EQ(routes, (QStringList{u"Laskujen postitus"_s, u"Laskujen lähetys sähköpostilla"_s}));

    SCOPED_TRACE("the invoices to send by e-mail");
    ASSERT_NO_FATAL_FAILURE(criteriaTo({u"Lähetys"_s, u"Laskujen lähetys sähköpostilla"_s},
                                       {{0, false, u"1001"_s}}, u"CmdToWindow"_s));
    EXPECT_FALSE(wasTold(u"Virhetilanne"_s)) << toldSoFar().toStdString();
    kx::invoicing::frmPostitus* sending = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<kx::invoicing::frmPostitus*>(w); f && f->isVisible())
            sending = f;
    ASSERT_NE(sending, nullptr) << toldSoFar().toStdString();
    kx::test::keepPicture(*sending, "vuokr_road_sending.png", QSize(1000, 700));
    ASSERT_EQ(sending->vaSpread1->rowCount(), 1);
    EXPECT_EQ(sending->vaSpread1->text(3, 1), u"1001"_s);
    EXPECT_EQ(sending->vaSpread1->text(5, 1), u"Liisa Lahtinen"_s);
    EXPECT_EQ(sending->vaSpread1->text(6, 1), u"liisa.lahtinen@example.invalid"_s);
    EXPECT_EQ(sending->vaSpread1->text(2, 1), u"1"_s);  // to be sent
    // No e-invoice check ("Virhetilanne 3078: Taulua ei löydy", then "Lasku
    // tarkistettu.") and no billing method to choose by.
    EXPECT_FALSE(sending->cmdSendPdfFiles[1]->isVisible());
    EXPECT_FALSE(sending->cboLaskutustapa->isEnabled());

    // The window's own search by the invoice date finds it too.
    kx::test::click(sending->txtLaskunro1);
    kx::test::press(Qt::Key_A, Qt::ControlModifier);
    kx::test::press(Qt::Key_Delete);
    kx::test::click(sending->txtPaiva1);
    kx::test::typeText(u"1.1.2026\t"_s);
    kx::test::click(sending->cmdHaeLaskut);
    EXPECT_FALSE(wasTold(u"Virhetilanne"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(sending->vaSpread1->rowCount(), 1);
    EXPECT_EQ(sending->vaSpread1->text(3, 1), u"1001"_s);
    sending->close();
    QApplication::processEvents();
    kx::test::expectRoadInvariants(prompts());
}

// The rent kind could not e-mail its invoices: the e-mail button left the
// recipient empty, for the invoice's tenant was looked up among the sales
// customers, which the rent kind has none of. The server the settings window
// keeps (the user's own, no login, no SSL) carries the invoice to the
// tenant's address, with the invoice as its PDF. The loopback server is
// named by its address and by "localhost", which the send refused as a name
// without a dot though the settings window had taken it.
class VuokrMailServer : public VuokrMonth, public ::testing::WithParamInterface<const char*> {};

TEST_P(VuokrMailServer, ARentInvoiceGoesByEMailToTheTenantThroughTheServerTheSettingsKeep) {
    const QString host = QString::fromLatin1(GetParam());
    const QString tag = host == u"localhost" ? u"_nimi"_s : QString();
    // Both cases print invoice 1001 to an attachment of the same name, at
    // the same second when they run side by side.
    const kx::test::OwnRuntimeFolder runtime;
    kx::test::SmtpTestServer server(kx::test::SmtpTestServer::Mode::NoStartTls, QString(),
                                    QString());
    ASSERT_TRUE(server.running());
    // A program folder of the road's own, so that the installation's mail
    // settings it keeps are this road's; the shipped data as installed.
    const QString program = newFolderPath(u"VUOKR_ohjelma"_s + tag);
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(
        QFile::link(QCoreApplication::applicationDirPath() + u"/data"_s, program + u"data"_s));
    ASSERT_NO_FATAL_FAILURE(
        startWithInvoiceToSend(u"VUOKR_sahkoposti"_s + tag, {u"-APATH"_s, program}));

    SCOPED_TRACE("the mail settings: the user's own server, no login");
    const auto settingsWindow = [] {
        kx::dispatch::frmSendMail* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<kx::dispatch::frmSendMail*>(w); m && m->isVisible())
                found = m;
        return found;
    };
    choose({u"Asetukset"_s, u"Sähköpostiasetukset"_s});
    kx::dispatch::frmSendMail* settings = settingsWindow();
    ASSERT_NE(settings, nullptr) << toldSoFar().toStdString();
    kx::test::click(settings->Option1[0]);
    kx::test::click(settings->textServer);
    kx::test::press(Qt::Key_A, Qt::ControlModifier);
    kx::test::typeText(host);
    kx::test::click(settings->lstPort);
    kx::test::press(Qt::Key_A, Qt::ControlModifier);
    kx::test::typeText(QString::number(server.port()));
    // Each box is ticked off on its square.
    for (QCheckBox* box : {settings->chkSSL, settings->chkAuth})
        if (box->isChecked()) kx::test::click(box, QPoint(8, box->height() / 2));
    EXPECT_FALSE(settings->chkSSL->isChecked());
    EXPECT_FALSE(settings->chkAuth->isChecked());
    settings->close();
    QApplication::processEvents();

    SCOPED_TRACE("the settings again after a restart");
    ASSERT_TRUE(restart());
    choose({u"Asetukset"_s, u"Sähköpostiasetukset"_s});
    settings = settingsWindow();
    ASSERT_NE(settings, nullptr) << toldSoFar().toStdString();
    EXPECT_TRUE(settings->Option1[0]->isChecked());
    EXPECT_EQ(settings->textServer->text(), host);
    EXPECT_EQ(settings->lstPort->currentText(), QString::number(server.port()));
    EXPECT_FALSE(settings->chkAuth->isChecked());
    settings->close();
    QApplication::processEvents();

    SCOPED_TRACE("the invoice by the register's e-mail button");
    kx::reg::RegisterWindow* invoices =
        openOn({u"Vuokrat"_s, u"Laskut"_s}, u"Laskunro"_s, u"1001"_s);
    ASSERT_NE(invoices, nullptr);
    bool shown = false;
    QString to, subject;
    onWindow<kx::dispatch::frmSendMail>(
        [&to, &subject](kx::dispatch::frmSendMail& w) {
            to = w.textTo->text();
            subject = w.textSubject->text();
            // The sender is typed once; the company's file keeps it.
            kx::test::click(w.textFrom);
            kx::test::press(Qt::Key_A, Qt::ControlModifier);
            kx::test::typeText(u"Vuokratalo Koivu Oy <laskutus@koivu.example>"_s);
            kx::test::click(w.Toolbar1->widgetForAction(w.toolbSend));
            if (w.isVisible()) w.reject();
        },
        &shown);
    ASSERT_NO_FATAL_FAILURE(pressButton(invoices, u"email"_s));
    ASSERT_TRUE(shown) << toldSoFar().toStdString();
    EXPECT_EQ(to, u"liisa.lahtinen@example.invalid"_s);
    EXPECT_TRUE(subject.contains(u"1001"_s)) << subject.toStdString();
    EXPECT_TRUE(wasTold(u"Viesti lähetetty!"_s))
        << toldSoFar().toStdString() << "\nserver port " << server.port() << "\n"
        << fileBytes(program + u"email_settings.txt"_s).toStdString();
    EXPECT_FALSE(wasTold(u"Vastaanottajan sähköpostiosoite puuttuu."_s));
    closeFront();

    SCOPED_TRACE("the message as the mail server received it");
    ASSERT_EQ(server.messageCount(), 1) << toldSoFar().toStdString();
    const kx::test::ReceivedMail mail = server.message(1);
    EXPECT_EQ(mail.rcptTos, QStringList{u"liisa.lahtinen@example.invalid"_s});
    EXPECT_EQ(mail.mailFrom, u"laskutus@koivu.example"_s);
    ASSERT_EQ(mail.filenames().size(), 1);
    EXPECT_TRUE(mail.filenames().first().endsWith(u"_1001.pdf"_s))
        << mail.filenames().first().toStdString();
    const QString pdf = folder() + u"vastaanotettu.pdf"_s;
    {
        QFile out(pdf);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(mail.part(u"application/pdf"_s, mail.filenames().first()));
    }
    const QString printed = pdfText(pdf);
    for (const QString& word : {u"Vuokratalo Koivu Oy"_s, u"Liisa Lahtinen"_s, u"1001"_s,
                                u"Vuokra, helmikuu 2026"_s, u"720,00"_s})
        EXPECT_TRUE(printed.contains(word)) << word.toStdString() << "\n" << printed.toStdString();
    EXPECT_EQ(kx::core::LueTiedostoAsetus(kx::dispatch::companyMailSettingsFile(), u"From"_s),
              u"Vuokratalo Koivu Oy <laskutus@koivu.example>"_s);
    kx::test::expectRoadInvariants(prompts());
}

INSTANTIATE_TEST_SUITE_P(ByAddressAndName, VuokrMailServer,
                         ::testing::Values("127.0.0.1", "localhost"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "Address" : "Localhost");
                         });

// A window grew at every opening: the size saved as it closed took its frame
// with it, and the opening put the frame around that size again. Opened and
// closed untouched, a window leaves the window file as it found it.
TEST_F(VuokrMonth, AWindowOpensAtTheSizeItClosed) {
    ASSERT_TRUE(start(u"VUOKR_koko"_s));
    const auto openAndClose = [this] {
        kx::reg::RegisterWindow* tenants =
            openRegister({u"Perustiedot"_s, u"Vuokralaiset ja asunnot"_s});
        EXPECT_NE(tenants, nullptr);
        QApplication::processEvents();
        const QSize size = tenants ? tenants->size() : QSize();
        closeFront();
        QApplication::processEvents();
        return size;
    };
    const QSize first = openAndClose();
    const QByteArray saved = fileBytes(kx::core::IkkunaTiedosto);
    ASSERT_FALSE(saved.isEmpty()) << kx::core::IkkunaTiedosto.toStdString();
    EXPECT_EQ(openAndClose(), first);
    EXPECT_EQ(fileBytes(kx::core::IkkunaTiedosto), saved);
    EXPECT_EQ(openAndClose(), first);
    EXPECT_EQ(fileBytes(kx::core::IkkunaTiedosto), saved);
}

// A credit note whose rent period was left empty (the box emptied after the
// date filled it) was stored without one and left out of the open invoices
// at every cut-off, which choose by the period: an invoice stored without
// its period starts it on its date.
TEST_F(VuokrMonth, ACreditNoteWithoutItsPeriodIsAmongTheOpenInvoices) {
    ASSERT_NO_FATAL_FAILURE(startWithTenant(u"VUOKR_hyvitys_kausi"_s));
    kx::reg::RegisterWindow* invoices = openRegister({u"Vuokrat"_s, u"Laskut"_s});
    ASSERT_NE(invoices, nullptr);
    typeAll(invoices, {{"Paivays", u"20.12.2026"_s}, {"As_nro", u"A1"_s}});
    ASSERT_NO_FATAL_FAILURE(typeInto(invoices, u"Toimituspv"_s, u"1.1.2027\t"_s));
    auto* grid = invoices->grid1();
    ASSERT_NE(grid, nullptr);
    kx::test::click(grid->viewport(), grid->visualRect(grid->model()->index(0, 1)).center());
    kx::test::typeText(u"Vuokra, tammikuu 2027\t720\t0\t"_s);
    ASSERT_NO_FATAL_FAILURE(pressButton(invoices, u"uusi"_s));
    typeAll(invoices, {{"Paivays", u"2.1.2027"_s}, {"As_nro", u"A1"_s}});
    // The period the date filled in is emptied: the credit is of no period.
    ASSERT_NO_FATAL_FAILURE(emptyField(invoices, u"Toimituspv"_s));
    EXPECT_EQ(text(invoices, u"Toimituspv"_s), QString());
    kx::test::click(grid->viewport(), grid->visualRect(grid->model()->index(0, 1)).center());
    kx::test::typeText(u"Hyvitys, vesikatko\t-100,40\t0\t"_s);
    closeFront();
    EXPECT_EQ(rows(u"SELECT Laskunro, Format(Toimituspv, 'd.m.yyyy'), Yht_mk FROM Laskut ORDER BY "
                   "Laskunro"_s),
              (QStringList{u"1001.00|1.1.2027|720.00"_s, u"1002.00|2.1.2027|-100.40"_s}))
        << toldSoFar().toStdString();
    // By hand: 720,00 - 100,40 = 619,60 open at the end of January.
    reportSays({u"Raportit"_s, u"Avoimet laskut"_s}, {{1, true, u"31.1.2027"_s}},
               u"avoimet_hyvitys_kausi.pdf"_s, "vuokr_road_open_credit_no_period.png",
               {u"1001"_s, u"1002"_s, u"-100,40"_s, u"619,60"_s});
    kx::test::expectRoadInvariants(prompts());
}

// A rent credit note printed "Maksettava EUR -168,00" with a giro, a due
// date and a barcode. It is headed as a credit note and asks no payment.
TEST_F(VuokrMonth, ARentCreditNotePrintsAsACreditNoteAndAsksNoPayment) {
    ASSERT_NO_FATAL_FAILURE(startWithTenant(u"VUOKR_hyvitys"_s));
    ASSERT_NO_FATAL_FAILURE(
        typeRentInvoice(u"27.1.2026"_s, u"Vuokran hyvitys, vesivahinko\t-168\t0\t"_s));
    ASSERT_EQ(one(u"SELECT Laskunro, Yht_mk FROM Laskut"_s), u"1001.00|-168.00"_s)
        << toldSoFar().toStdString();
    printCreditNote({u"Raportit"_s, u"Vuokralasku viivakoodilla"_s}, u"1001"_s,
                    {u"Vuokratalo Koivu Oy"_s, u"Liisa Lahtinen"_s,
                     u"Vuokran hyvitys, vesivahinko"_s, u"168,00"_s},
                    {u"HYVITYSLASKU"_s, u"Hyvitys EUR"_s},
                    {u"VUOKRALASKU"_s, u"Maksettava"_s, u"Eräpäivä"_s, u"Saajan tilinumero"_s},
                    "vuokr_road_credit_note.png");
    kx::test::expectRoadInvariants(prompts());
}

// A rent credit note printed on the barcode form by its number typed alone,
// the range's other end left empty, as a month's walk printed it.
TEST_F(VuokrMonth, ARentCreditNotePrintedByItsNumberAloneIsFoundOnTheBarcodeForm) {
    ASSERT_NO_FATAL_FAILURE(startWithTenant(u"VUOKR_hyvitys_nro"_s));
    ASSERT_NO_FATAL_FAILURE(
        typeRentInvoice(u"27.1.2026"_s, u"Vuokran hyvitys, vesivahinko\t-168\t0\t"_s));
    ASSERT_EQ(one(u"SELECT Laskunro, Yht_mk FROM Laskut"_s), u"1001.00|-168.00"_s)
        << toldSoFar().toStdString();
    prompts().clear();
    ASSERT_NO_FATAL_FAILURE(criteriaTo({u"Raportit"_s, u"Vuokralasku viivakoodilla"_s},
                                       {{0, false, u"1001"_s}}, u"CmdToWindow"_s));
    EXPECT_FALSE(wasTold(u"Laskuja ei löydy."_s)) << toldSoFar().toStdString();
    kx::platform::report::PreviewWindow* preview = shownPreview();
    ASSERT_NE(preview, nullptr) << toldSoFar().toStdString();
    closeWindow(preview);
    kx::test::expectRoadInvariants(prompts());
}

}  // namespace
