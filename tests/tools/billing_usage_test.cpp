// The usage-fee billing on a small billing database: the usage table read
// from its file, each row matched to a customer, the invoice lines with
// their totals and marks, the missing customers and products added and the
// invoices written, one transaction each.

#include "billing_test_support.h"
#include "common/test_support.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "tools/billing/usage_invoices.h"
#include "tools/billing/usage_lines.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kx::tools::billing;
using namespace Qt::Literals::StringLiterals;
namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using kx::platform::grid::SpreadGrid;

using kx::test::u8;

namespace {

class UsageBilling : public ::testing::Test {
  protected:
    void SetUp() override {
        kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        d = kx::test::billingDatabaseCopy(folder.file(u"Laskutus_TEST.mdb"_s));
        d.execute(u"INSERT INTO Yhtio (Nimi, ViiteAlkuosa, ViiteLoppuosa, ViiteLaskuNroPituus, "
                  "RFviite) VALUES ('Testin Laskutus', '', '', 0, '0')"_s);
        const struct {
            int number;
            const char* name;
            const char* group;
        } customers[] = {{999, "Vanha Asiakas", ""},
                         {1001, "PUUTARHA OY", ""},
                         {1002, "Tilipalvelu Oy", "TILITOIMISTOT"},
                         {1003, "Aloittaja Oy", "ALOITUSRYHMA"}};
        for (const auto& c : customers)
            d.execute(u"INSERT INTO Asiakk (Asiakasnum, Nimi, Asiakasryhma) VALUES (?, ?, ?)"_s,
                      {c.number, QString::fromUtf8(c.name), QString::fromUtf8(c.group)});
        d.execute(u"INSERT INTO Laskut (Laskunro, As_nro, Viitteemme2) VALUES (5000, 999, 'Vanha erä')"_s);

        settings = defaultBillingSettings();
        settings.databasePath = u"/laskutus/Laskutus_TEST.mdb"_s;
        settings.vendorGenitive = u"Testin"_s;
        settings.skipList = u"*VALMISTAJA OY*TESTI OY*"_s;
        settings.starterGroup = u"ALOITUSRYHMA"_s;
        settings.starterWord = u"ALOITUS"_s;
        settings.starterPrice2 = u"0.80"_s;
        settings.starterPrice3 = u"1.20"_s;

        const char* const priceRows[7][5] = {
            {"T-SP", "Sähköpostilasku", "kpl", "0,50", "N"}, {"T-VL", "Verkkolasku", "kpl", "1,00", "O"},
            {"T-OP", "OmaPosti", "kpl", "2,00", "P"},        {"T-PL", "Paperilasku", "kpl", "1,50", "Q"},
            {"T-LS", "Lisäsivu", "kpl", "0,25", "R"},        {"T-VV", "Vastaanotto", "kpl", "0,10", "S"},
            {"T-VW", "WS-lähetys", "kpl", "0,99", "T"}};
        prices.setColumnCount(5);
        prices.setRowCount(9);
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c) prices.setText(c + 1, r + 1, QString::fromUtf8(priceRows[r][c]));
        prices.setText(1, 8, u"T-T1"_s);  // a voucher row after row 7 is not billed
        prices.setText(5, 8, u"V"_s);
        usageGrid.setColumnCount(usage::Columns);
        usageGrid.setRowCount(20);
        lineGrid.setColumnCount(lines::Columns);
        ASSERT_TRUE(loadGridFile(usageGrid, kx::test::fixturePath(u"billing/usage.tsv"_s)));
    }
    void TearDown() override {
        while (db::Workspace::depth() > 0) db::Workspace::rollback();
        d.close();
        kx::core::setUserLocale(std::nullopt);
    }

    void show() { showInvoiceLines(d, grids, settings, u"25.12.2026"_s); }
    QString line(int row) const {
        QStringList cells;
        for (int c : {lines::Nimi, lines::Tuotekoodi, lines::Selite, lines::Ahinta, lines::Maara,
                      lines::Eur, lines::EurLasku, lines::Asnro, lines::Merkki})
            cells << lineGrid.text(c, row);
        return cells.join(u'|');
    }
    QStringList rowsOf(const QString& sql) { return kx::test::queryRows(d, sql); }
    UsageRunInput input() const {
        return {u"01.09.2026 - 30.11.2026"_s, u"25.12.2026"_s, folder.file(u"asiakkaat.txt"_s)};
    }

    kx::test::TempFolder folder;
    db::Database d;
    BillingSettings settings;
    SpreadGrid prices, usageGrid, lineGrid;
    UsageGrids grids{prices, usageGrid, lineGrid};
    ui::ScriptedPrompts prompts;
};

TEST_F(UsageBilling, TheFileRoundTripsEveryCell) {
    EXPECT_EQ(usageGrid.text(1, 1), u"Laskutettava"_s);
    EXPECT_EQ(usageGrid.text(31, 1), u"company_id"_s);
    EXPECT_EQ(usageGrid.text(1, 5), u"Kukka & Kasvi Ky"_s);
    EXPECT_EQ(usageGrid.text(8, 6), u"Maija Meikäläinen"_s);
    show();
    const QString saved = folder.file(u"saved.csv"_s);
    ASSERT_TRUE(saveGridFile(usageGrid, saved));
    SpreadGrid again;
    again.setRowCount(40);  // more rows than the file: none of the old cells stay
    again.setColumnCount(31);
    again.setText(3, 30, u"vanha"_s);
    ASSERT_TRUE(loadGridFile(again, saved));
    EXPECT_EQ(again.text(3, 30), QString());
    for (int r = 1; r <= usageGrid.lastDataRow(); ++r)
        for (int c = 1; c <= usage::Columns; ++c)
            ASSERT_EQ(again.text(c, r), usageGrid.text(c, r)) << c << "," << r;
}

TEST_F(UsageBilling, RowsAreMatchedPricedAndGivenTheirBilledParty) {
    show();
    const auto cells = [&](int r) {
        QStringList out;
        for (int c : {1, 2, 25, 26, 27, 28, 29, 30}) out << usageGrid.text(c, r);
        return out.join(u'|');
    };
    EXPECT_EQ(u8(cells(2)), u8(u"Puutarha Oy||Puutarha Oy|PUUTARHA OY|1001|||10,00"_s));
    EXPECT_EQ(u8(cells(3)), u8(u"Tilipalvelu Oy|Asiakas Tmi|Asiakas Tmi|Tilipalvelu Oy|1002||TILITOIMISTOT|20,00"_s));
    // Priced at list prices on the first run: the group was not known yet.
    EXPECT_EQ(u8(cells(4)), u8(u"Aloittaja Oy||Aloittaja Oy|Aloittaja Oy|1003|ALOITUS|ALOITUSRYHMA|8,00"_s));
    EXPECT_EQ(u8(cells(5)), u8(u"Kukka & Kasvi Ky||Kukka & Kasvi Ky|||||9,99"_s));
    EXPECT_EQ(usageGrid.text(30, 9), QString());  // no numeric company group
    show();  // the second run keeps the billed party and knows the starter group
    EXPECT_EQ(u8(cells(3)), u8(u"Tilipalvelu Oy|Asiakas Tmi|Tilipalvelu Oy|Tilipalvelu Oy|1002||TILITOIMISTOT|20,00"_s));
    EXPECT_EQ(u8(cells(4)), u8(u"Aloittaja Oy||Aloittaja Oy|Aloittaja Oy|1003|ALOITUS|ALOITUSRYHMA|5,60"_s));
}

TEST_F(UsageBilling, KeysAndBilledPartiesFollowTheirRules) {
    EXPECT_EQ(usageKey(u"Puutarha Oy"_s), registerKey(u"PUUTARHA OY"_s));
    EXPECT_EQ(registerKey(u"Puutarha Oy."_s), u"PUUTARHA "_s);
    EXPECT_EQ(registerKey(u"Puutarha-Oy"_s), u"PUUTARHA OY"_s);
    EXPECT_EQ(usageKey(u"A & B Oy"_s), u"A B"_s);
    EXPECT_EQ(HaeLaskutettava(u"Laskutus: Tilipalvelu Oy"_s), u"Tilipalvelu Oy"_s);
    EXPECT_EQ(HaeLaskutettava(u"Laskutetaan verkkolaskuna tilitoimistolle Tili Oy."_s), u"Tili Oy"_s);
    EXPECT_EQ(HaeLaskutettava(QString(81, u'x') + u" laskutus X"_s), QString());
    EXPECT_EQ(HaeLaskutettava(u"Ei mainintaa"_s), QString());
    QString text = u"A'&&  B"_s;
    EXPECT_EQ(poistaErikoismerkit(text, u"'&"_s), u"A B"_s);
    EXPECT_EQ(text, u"A B"_s);
    EXPECT_TRUE(isBillingDatabase(u"/data/laskutus_test.MDB"_s, settings));
    EXPECT_FALSE(isBillingDatabase(u"/data/Muu.mdb"_s, settings));
    EXPECT_EQ(notBillingDatabaseMessage(settings),
              u"Tämä ei ole Testin laskutustietokanta 'Laskutus_TEST.mdb'.\r\n\r\nKeskeytys!"_s);
}

TEST_F(UsageBilling, InvoiceLinesCarryTotalsAndMarks) {
    show();
    const QStringList expected = {
        u"Puutarha Oy|T-SP|Sähköpostilasku|0,50|20|10,00|10,00|1001|X"_s,
        u"Tilipalvelu Oy|T-OP|OmaPosti, Asiakas Tmi|2,00|10|20,00|20,00|1002|X"_s,
        u"Aloittaja Oy|T-VL|Verkkolasku|0,80|4|3,20||1003|"_s,
        u"Aloittaja Oy|T-OP|OmaPosti|1,20|2|2,40|5,60|1003|"_s,
        u"Kukka & Kasvi Ky|T-VL|Verkkolasku|1,00|9|9,00|||"_s,
        // 9.99 is below the minimum; the next customer also lacks a number,
        // yet its total is its own.
        u"Kukka & Kasvi Ky|T-VW|WS-lähetys|0,99|1|0,99|9,99||"_s,
        u"Uusi Yritys Oy|T-SP|Sähköpostilasku|0,50|30|15,00|||X"_s,
        u"Uusi Yritys Oy|T-PL|Paperilasku|1,50|2|3,00|18,00||X"_s,
        u"Valmistaja Oy|T-SP|Sähköpostilasku|0,50|40|20,00|20,00||X"_s,
        u"Uusi Yritys Oy|T-PL|Paperilasku|1,50|10|15,00|15,00||X"_s,
    };
    ASSERT_EQ(lineGrid.rowCount(), expected.size());
    for (int r = 1; r <= lineGrid.rowCount(); ++r) EXPECT_EQ(u8(line(r)), u8(expected[r - 1])) << r;
    EXPECT_EQ(lineGrid.text(lines::Tilauspv, 1), u"25.12.2026"_s);
    EXPECT_EQ(lineGrid.text(lines::Yhtioryhma, 1), u"1"_s);
}

TEST_F(UsageBilling, ListingAddsProductsOnlyAndAddingNumbersTheCustomers) {
    show();
    prompts.answer(ui::answer::Ok);
    UsageRunResult listed = tallennaAsiakkaat(d, grids, settings, input(), false);
    EXPECT_TRUE(listed.completed);
    EXPECT_EQ(listed.products, 7);
    EXPECT_EQ(listed.customers, 0);
    EXPECT_EQ(lineGrid.text(lines::Asnro, 7), QString());
    EXPECT_EQ(rowsOf(u"SELECT COUNT(*) FROM Asiakk"_s), QStringList{u"4"_s});
    const QString log = QString::fromUtf8(kx::test::readFileBytes(listed.logFile));
    EXPECT_EQ(log.count(u" | Uusi Yritys Oy | Uusikatu 3 | 2100 | ESPOO"_s), 3) << log.toStdString();
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Uusia asiakkaita ei tallennettu."_s));
    EXPECT_TRUE(prompts.last().prompt.contains(listed.logFile));
    EXPECT_EQ(rowsOf(u"SELECT Tuotekoodi, Nimike, Yks, Yks_hinta_netto, Alv_pros, Yks_hinta FROM "
                     "Tuotteet WHERE Tuotekoodi = 'T-VW'"_s),
              QStringList{u"T-VW|WS-lähetys|kpl|0.99|25.5|1.24"_s});

    prompts.answer(ui::answer::Ok);
    UsageRunResult added = tallennaAsiakkaat(d, grids, settings, input(), true);
    EXPECT_TRUE(added.completed);
    EXPECT_EQ(added.products, 0);
    EXPECT_EQ(added.customers, 1);  // met three times, added once
    EXPECT_EQ(rowsOf(u"SELECT Asiakasnum, Nimi, Katuosoite, Postinro, Postitmp, YTunnus, Sahkoposti, "
                     "YHTEYSHENK, IBAN1, BIC1, Laskutustapa FROM Asiakk WHERE Asiakasnum > 1003"_s),
              QStringList{u"1004|Uusi Yritys Oy|Uusikatu 3|02100|ESPOO|3333333-3|laskut@uusi.example|"
                          "Maija Meikäläinen|003733333333|APIX|APIX"_s});
    for (int r : {7, 8, 10}) EXPECT_EQ(lineGrid.text(lines::Asnro, r), u"1004"_s) << r;
    EXPECT_EQ(lineGrid.text(lines::Asnro, 9), QString());  // the vendor itself is skipped
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Uudet asiakkaat tallennettu."_s));

    prompts.answer(ui::answer::Ok);
    EXPECT_EQ(tallennaAsiakkaat(d, grids, settings, input(), true).customers, 0);
}

TEST_F(UsageBilling, RefusalsChangeNothing) {
    show();
    UsageRunInput tooLong = input();
    tooLong.kausi = QString(36, u'k');
    EXPECT_FALSE(tallennaAsiakkaat(d, grids, settings, tooLong, true).completed);
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Korjaa Laskutuskausi -teksti."_s));
    prompts.answer(ui::answer::Ok);
    prompts.type(u"31.02.2026"_s);
    EXPECT_FALSE(tallennaAsiakkaat(d, grids, settings, input(), true).completed);
    EXPECT_EQ(prompts.last().prompt, u"Laskutuspäivä on pakollinen tieto."_s);
    EXPECT_EQ(rowsOf(u"SELECT COUNT(*) FROM Asiakk"_s), QStringList{u"4"_s});
    prompts.answer(ui::answer::Cancel);
    EXPECT_FALSE(MuodostaKayttomaksulaskut(d, grids, settings, input()).completed);
    EXPECT_EQ(rowsOf(u"SELECT COUNT(*) FROM Laskut"_s), QStringList{u"1"_s});
}

TEST_F(UsageBilling, InvoicesAreWrittenWithVatDueDatesAndReferences) {
    show();
    prompts.answer(ui::answer::Ok);
    prompts.type(u"25.12.2026"_s);
    prompts.answer(ui::answer::Yes);  // the new customer
    prompts.answer(ui::answer::Yes);  // save the invoices
    const UsageRunResult r = MuodostaKayttomaksulaskut(d, grids, settings, input());
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(r.invoices, 4);
    EXPECT_EQ(r.customers, 1);
    EXPECT_EQ(r.products, 7);
    EXPECT_TRUE(prompts.last().prompt.startsWith(
        u"Lisättiin laskuja 4 kpl.\r\nLisättiin asiakkaita 1 kpl.\r\nLisättiin tuotteita 7 kpl."_s));
    EXPECT_FALSE(prompts.last().prompt.contains(u"Tarkistettiin"_s));
    EXPECT_EQ(rowsOf(u"SELECT Laskunro, As_nro, Paivays, Maksuehto, Erapv, Toimituspv, Viitteemme2, "
                     "ALV_netto, Alv_mk, Yht_mk, Maksamatta, Maksut_mk, Pankkiviite FROM Laskut "
                     "WHERE Laskunro > 5000 ORDER BY Laskunro"_s),
              (QStringList{
                  u"5001|1001|2026-12-25|14 vrk netto|2027-01-08|2026-12-25|01.09.2026 - 30.11.2026|"
                  "10|2.55|12.55|12.55|0|50018"_s,
                  u"5002|1002|2026-12-25|14 vrk netto|2027-01-08|2026-12-25|01.09.2026 - 30.11.2026|"
                  "20|5.1|25.1|25.1|0|50021"_s,
                  u"5003|1004|2026-12-25|14 vrk netto|2027-01-08|2026-12-25|01.09.2026 - 30.11.2026|"
                  "18|4.6|22.6|22.6|0|50034"_s,
                  u"5004|1004|2026-12-25|14 vrk netto|2027-01-08|2026-12-25|01.09.2026 - 30.11.2026|"
                  "15|3.83|18.83|18.83|0|50047"_s}));
    EXPECT_EQ(rowsOf(u"SELECT Lasku_nro, Rivi, Tuotekoodi, Nimike, Yks, Yks_hinta, Maara, Alv_pros, "
                     "Al_veroton, Alv_mk, Yht_mk FROM Ajorivit WHERE Lasku_nro = 5003 ORDER BY Rivi"_s),
              (QStringList{u"5003|1|T-SP|Sähköpostilasku|kpl|0.5|30|25.5|15|3.83|18.83"_s,
                           u"5003|2|T-PL|Paperilasku|kpl|1.5|2|25.5|3|0.77|3.77"_s}));

    // The same billing period again is asked about; No writes nothing.
    prompts.answer(ui::answer::Ok);
    prompts.answer(ui::answer::No);
    EXPECT_FALSE(MuodostaKayttomaksulaskut(d, grids, settings, input()).completed);
    EXPECT_TRUE(prompts.last().prompt.contains(u"Tällä 'Viitteemme' merkinnällä löytyi 4 laskua."_s));
    EXPECT_EQ(prompts.last().title, u"Laskujen tallennus"_s);
    EXPECT_EQ(rowsOf(u"SELECT COUNT(*) FROM Laskut"_s), QStringList{u"5"_s});
}

TEST_F(UsageBilling, APartlyMarkedCustomerIsBilledForItsMarkedLines) {
    show();
    lineGrid.setText(lines::Merkki, 8, QString());  // the second line of the new customer's first group
    prompts.answer(ui::answer::Ok);
    prompts.type(u"25.12.2026"_s);
    prompts.answer(ui::answer::Yes);
    prompts.answer(ui::answer::Yes);
    ASSERT_TRUE(MuodostaKayttomaksulaskut(d, grids, settings, input()).completed);
    EXPECT_EQ(rowsOf(u"SELECT Laskunro, As_nro, Yht_mk FROM Laskut WHERE Laskunro > 5002 ORDER BY Laskunro"_s),
              (QStringList{u"5003|1004|18.83"_s, u"5004|1004|18.83"_s}));
    EXPECT_EQ(rowsOf(u"SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5003"_s), QStringList{u"1"_s});
}

TEST_F(UsageBilling, AMissingProductStopsWithoutOrphanRows) {
    show();
    lineGrid.setText(lines::Tuotekoodi, 8, u"T-XX"_s);  // the second line of the third invoice
    prompts.answer(ui::answer::Ok);
    prompts.type(u"25.12.2026"_s);
    prompts.answer(ui::answer::Yes);
    prompts.answer(ui::answer::Yes);
    const UsageRunResult r = MuodostaKayttomaksulaskut(d, grids, settings, input());
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(prompts.last().prompt,
              u"Tuotekoodia ei löydy! Virhe. Laskujen muodostusta ei voi jatkaa. Keskeytys!"_s);
    EXPECT_EQ(rowsOf(u"SELECT Laskunro FROM Laskut ORDER BY Laskunro"_s),
              (QStringList{u"5000"_s, u"5001"_s, u"5002"_s}));
    EXPECT_EQ(rowsOf(u"SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro > 5002"_s), QStringList{u"0"_s});
    // The customer confirmed before the stop stays, with its number.
    EXPECT_EQ(rowsOf(u"SELECT Asiakasnum FROM Asiakk WHERE Asiakasnum = 1004"_s), QStringList{u"1004"_s});
}

}  // namespace
