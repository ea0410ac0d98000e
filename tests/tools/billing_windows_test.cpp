// The billing windows as a user meets them: their opening defaults, the
// settings file they read, the usage window's database check and search,
// the annual-fee window's lists and commands on the billing database, the
// fleet window's files and similarity test, and the vendor's own company
// that the register window offers the usage-fee billing in.

#include "billing_test_support.h"
#include "common/test_support.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "dispatch/openers.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "tools/billing/billing_settings.h"
#include "tools/billing/frm_kx_laskutus.h"
#include "tools/billing/usage_lines.h"
#include "tools/billing/yllapitolaskutus.h"
#include "tools/billing/yllapitolaskutus_kx.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <QPushButton>

using namespace kx::tools::billing;
using namespace Qt::Literals::StringLiterals;
namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using kx::test::u8;

namespace {

TEST(BillingPeriod, ThreeMonthsBackToTheEndOfThePreviousMonth) {
    const struct {
        QDate today;
        const char* period;
    } cases[] = {{{2025, 5, 15}, "01.02.2025 - 30.04.2025"},
                 {{2025, 1, 20}, "01.10.2024 - 31.12.2024"},
                 {{2024, 3, 10}, "01.12.2023 - 29.02.2024"},
                 {{2025, 3, 10}, "01.12.2024 - 28.02.2025"},
                 {{2026, 12, 31}, "01.09.2026 - 30.11.2026"}};
    for (const auto& c : cases) EXPECT_EQ(u8(billingPeriodText(c.today)), c.period);
}

class BillingWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        billing = folder.file(u"Testilaskut.mdb"_s);
        kx::test::billingDatabaseCopy(billing).close();
        other = folder.file(u"Muu.mdb"_s);
        kx::test::billingDatabaseCopy(other).close();
        const QString ini = folder.file(u"billing.ini"_s);
        kx::test::writeFileBytes(
            ini, (u"[Company]\nBusinessId=9999999-9\nGenitive=Testin\nDatabase="_s + billing +
                  u"\nUsageFile="_s + folder.file(u"kaytto.csv"_s) +
                  u"\n[Prices]\nRow1=K1;Eka;kpl;0.50;N\nRow2=K2;Toka;kpl;1.25;O\n"
                  "[AnnualFee]\nGroupVerto=RYHMA-A\nGroupsKr=RYHMA-B\n[Fleet]\nSisterDatabase=Sisar.mdb\nReminder=Valitse ensin sisaryhtiö\n"
                  "File=/tmp/Data.Old/Paikat.csv\n"_s)
                     .toUtf8());
        setBillingSettingsFile(ini);
        kx::core::OhjelmaKoodi = u"SOPIM"_s;
        kx::core::TietokantaPolku = other;
    }
    void TearDown() override {
        setBillingSettingsFile({});
        kx::core::resetContext();
        kx::core::setUserLocale(std::nullopt);
    }
    kx::test::TempFolder folder;
    QString billing, other;
    ui::ScriptedPrompts prompts;
};

TEST_F(BillingWindows, TheUsageWindowOpensWithItsDefaultsAndRefusesAnotherDatabase) {
    frmKXLaskutus w;
    w.Form_Load();
    EXPECT_EQ(w.txtPaiva->text(), QDate::currentDate().toString(u"dd.MM.yyyy"_s));
    EXPECT_EQ(w.txtKausi->text(), billingPeriodText(QDate::currentDate()));
    EXPECT_EQ(w.txtFileName->text(), folder.file(u"kaytto.csv"_s));
    EXPECT_EQ(w.vaSpreadHinnat->text(1, 2), u"K2"_s);
    EXPECT_EQ(w.vaSpreadHinnat->text(4, 2), u"1,25"_s);  // in the user's form
    EXPECT_EQ(w.vaSpreadLaskutettavat2->text(12, 1), u"Yhtiöryhmä"_s);
    EXPECT_EQ(w.windowTitle(), u"Muodosta KX-ohjelmien käyttölaskut - Verkkolaskut, Tositteet, Palkat"_s);

    w.vaSpreadLaskutettavat2->setText(1, 2, u"Puutarha Oy"_s);
    w.vaSpreadLaskutettavat2->setText(12, 2, u"1"_s);
    w.vaSpreadLaskutettavat2->setText(14, 2, u"30"_s);
    w.cmdNayta_Click();
    EXPECT_EQ(prompts.last().prompt, u"Tämä ei ole Testin laskutustietokanta 'Testilaskut.mdb'.\r\n\r\nKeskeytys!"_s);
    EXPECT_EQ(w.vaSpread_Input->rowCount(), 0);
    EXPECT_EQ(w.vaSpreadLaskutettavat2->text(30, 2), QString());

    kx::core::TietokantaPolku = billing;
    w.cmdNayta_Click();
    EXPECT_EQ(w.vaSpread_Input->rowCount(), 1);
    EXPECT_EQ(w.vaSpread_Input->text(lines::Eur, 1), u"15,00"_s);
    EXPECT_EQ(w.vaSpread_Input->text(lines::Merkki, 1), u"X"_s);

    // The search: letter case ignored, anywhere in the cell; F7 twice finds the same row.
    w.txtSearch->setText(u"oy"_s);
    QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    QApplication::sendEvent(&w, &f7);
    EXPECT_EQ(w.vaSpreadLaskutettavat2->activeRow(), 2);
    EXPECT_EQ(w.vaSpread_Input->activeRow(), 1);
    EXPECT_EQ(EtsiSarakkeesta(*w.vaSpreadLaskutettavat2, QString(), 1), 1);
    EXPECT_EQ(EtsiSarakkeesta(*w.vaSpreadLaskutettavat2, u"ei ole"_s, 1), 0);

    // "Tallenna CSV" and "Lue CSV" keep every cell, row 1's titles too.
    w.cmdTallennaCSV_Click();
    EXPECT_EQ(prompts.last().prompt, u"Taulukko tallennettu tiedostoon "_s + folder.file(u"kaytto.csv"_s));
    w.vaSpreadLaskutettavat2->setText(1, 2, u"muutettu"_s);
    w.cmdLueCSVtiedosto_Click();
    EXPECT_EQ(w.vaSpreadLaskutettavat2->text(1, 2), u"Puutarha Oy"_s);
    EXPECT_EQ(w.vaSpreadLaskutettavat2->text(1, 1), u"Laskutettava"_s);
    EXPECT_EQ(w.vaSpreadLaskutettavat2->text(30, 2), u"15,00"_s);
    EXPECT_EQ(prompts.last().prompt, u"Taulukko luettu tiedostoista "_s + folder.file(u"kaytto.csv"_s));
}

TEST_F(BillingWindows, TheAnnualFeeWindowWorksOnTheBillingDatabaseOnly) {
    {
        db::Database d = db::Database::open(billing);
        d.execute(u"INSERT INTO Asiakk (Asiakasnum, Nimi, Asiakasryhma, Tuotteet) VALUES "
                  "(1, 'Alfa', 'RYHMA-A', 'PLK')"_s);
        d.execute(u"INSERT INTO Tuotteet (Tuotekoodi, Nimike) VALUES ('A1', 'Ylläpito')"_s);
        d.execute(u"INSERT INTO Laskut (Laskunro, Paivays) VALUES (1, #2017-03-01#)"_s);
        d.execute(u"INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi) VALUES (1, 1, 'A1')"_s);
        d.close();
    }
    Yllapitolaskutus w;
    w.Form_Load();
    EXPECT_EQ(w.Text1->toPlainText(), u"TUOTERYHMÄT\n\nA1\tYlläpito"_s);
    EXPECT_TRUE(w.Text2->toPlainText().startsWith(u"ASIAKASRYHMÄT\nEi laskuteta / Ohjelmisto ostettu\n\tEI KÄYTÖSSÄ"_s));
    EXPECT_TRUE(w.Command3->isHidden());
    w.Command7_Click();
    EXPECT_EQ(prompts.last().prompt, u"Laskutustiedot muodostettu, 1 kpl"_s);
    EXPECT_EQ(kx::core::TietokantaPolku, other);  // the current company is unchanged
    db::Database d = db::Database::open(billing);
    EXPECT_EQ(kx::test::queryRows(d, u"SELECT Asiakasnum, Tuotekoodi, Yksikkohinta FROM Laskutusrivit"_s),
              QStringList{u"1|YPLK|129"_s});
    d.close();
    db::Database current = db::Database::open(other);
    EXPECT_EQ(kx::test::queryRows(current, u"SELECT COUNT(*) FROM Laskutusrivit"_s), QStringList{u"0"_s});
    current.close();
}

TEST_F(BillingWindows, TheFleetWindowRemindsSavesAndComparesNames) {
    YllapitolaskutusKX w;
    w.Form_Load();
    EXPECT_EQ(prompts.last().prompt, u"Valitse ensin sisaryhtiö"_s);
    EXPECT_EQ(YllapitolaskutusKX::resultFileName(u"C:\\Data.Old\\Paikantimet.csv"_s),
              u"C:\\Data2.Old\\Paikantimet2.csv"_s);

    w.cmdSimilarity_Click();
    ASSERT_GE(prompts.shown().size(), 3u);
    const auto& shown = prompts.shown();
    EXPECT_EQ(shown[shown.size() - 2].prompt,
              u"Suora vertailu ilman muunnoksia: \r\nOy Qwerty Ab\r\nQwerty Oy\r\nSamankaltaisuus 0,667"_s);
    EXPECT_EQ(shown.back().prompt,
              u"Suora vertailu nimet käsiteltynä: \r\nQWERTY\r\nQWERTY\r\nSamankaltaisuus 1,000"_s);

    w.txtFileName->setText(folder.file(u"paikat.csv"_s));
    w.vaSpread1->setRowCount(500);
    w.vaSpread1->setText(1, 1, u"Alfa"_s);
    w.vaSpread1->setText(17, 1, u"0,900"_s);
    w.vaSpread2->setRowCount(1);
    w.vaSpread2->setText(2, 1, u"Alfa"_s);
    w.cmdTallenna_Click();
    EXPECT_EQ(prompts.last().prompt, u"Taulukot tallennettu tiedostoihin "_s + folder.file(u"paikat.csv"_s) +
                                         u" ja "_s + folder.file(u"paikat2.csv"_s));
    prompts.answer(ui::answer::Ok);
    w.cmdTyhjenna_Click();
    EXPECT_EQ(w.vaSpread1->rowCount(), 500);
    EXPECT_EQ(w.vaSpread1->lastDataRow(), 0);
    w.cmdTuoPaikantimet_Click();
    EXPECT_EQ(w.vaSpread1->text(1, 1), u"Alfa"_s);
    EXPECT_EQ(w.vaSpread1->text(17, 1), u"0,900"_s);
    EXPECT_EQ(w.vaSpread2->text(2, 1), u"Alfa"_s);
}

TEST_F(BillingWindows, TheUsageBillingIsOfferedInTheVendorsOwnCompany) {
    kx::dispatch::resetOpeners();
    registerBillingWindows();
    const kx::dispatch::Opener* offered = kx::dispatch::findOpener(u"frmKXLaskutus.tarjolla"_s);
    ASSERT_NE(offered, nullptr);
    ASSERT_NE(kx::dispatch::findOpener(u"frmKXLaskutus"_s), nullptr);
    ASSERT_NE(kx::dispatch::findOpener(u"Yllapitolaskutus"_s), nullptr);
    {
        db::Database d = db::Database::open(billing);
        d.execute(u"INSERT INTO Yhtio (Nimi, YTunnus) VALUES ('Valmistaja', '9999999-9')"_s);
        d.close();
        db::Database o = db::Database::open(other);
        o.execute(u"INSERT INTO Yhtio (Nimi, YTunnus) VALUES ('Asiakas', '1234567-8')"_s);
        o.close();
    }
    EXPECT_FALSE(offered->open(kx::dispatch::OpenRequest{}).accepted);
    kx::core::TietokantaPolku = billing;
    EXPECT_TRUE(offered->open(kx::dispatch::OpenRequest{}).accepted);
    kx::dispatch::resetOpeners();
}

}  // namespace
