// The vendor's maintenance billing on a small billing database: the annual-
// fee rows written from the product-code strings, the monthly-fee
// replacement and the products invoiced in a year.

#include "billing_test_support.h"
#include "common/test_support.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "tools/billing/annual_fees.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kx::tools::billing;
using namespace Qt::Literals::StringLiterals;
namespace db = kx::platform::db;
namespace ui = kx::platform::ui;

using kx::test::u8;

namespace {

class AnnualFees : public ::testing::Test {
  protected:
    void SetUp() override {
        kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        file = folder.file(u"Laskutus_TEST.mdb"_s);
        kx::test::billingDatabaseCopy(file).close();
        settings = kx::test::billingTestWords();
        settings.databasePath = file;
        settings.extraUserText = u"Lisäkäyttäjä, vuosihinta"_s;
        d = openBillingDatabase(settings);
        ASSERT_TRUE(d.isOpen());
    }
    void TearDown() override {
        while (db::Workspace::depth() > 0) db::Workspace::rollback();
        if (d.isOpen()) d.close();
        kx::core::setUserLocale(std::nullopt);
        kx::core::TietokantaPolku.clear();
    }
    void customer(int number, const char* group, const char* products, const char* extra = "") {
        d.execute(u"INSERT INTO Asiakk (Asiakasnum, Nimi, Asiakasryhma, Tuotteet, LASKLISA) "
                  "VALUES (?, ?, ?, ?, ?)"_s,
                  {number, u"Asiakas "_s + QString::number(number), QString::fromUtf8(group),
                   QString::fromUtf8(products), QString::fromUtf8(extra)});
    }
    void row(int number, int rivi, const char* code, const char* price, double quantity,
             const char* text = "") {
        d.execute(u"INSERT INTO Laskutusrivit (Asiakasnum, Rivi, Tuotekoodi, Yksikkohinta, Maara, "
                  "Nimike) VALUES (?, ?, ?, ?, ?, ?)"_s,
                  {number, rivi, QString::fromUtf8(code), QString::fromUtf8(price), quantity,
                   QString::fromUtf8(text)});
    }
    QStringList rowsOf(const QString& sql) { return kx::test::queryRows(d, sql); }
    QStringList billingRows() {
        return rowsOf(u"SELECT Asiakasnum, Rivi, Tuotekoodi, Nimike, Yksikkohinta, Maara, Al_veroton, "
                      "Alvprosentti, Alv, Yhteensa FROM Laskutusrivit ORDER BY Asiakasnum, Rivi, "
                      "Tuotekoodi"_s);
    }

    kx::test::TempFolder folder;
    QString file;
    db::Database d;
    BillingSettings settings;
    ui::ScriptedPrompts prompts;
};

TEST_F(AnnualFees, RowsFollowTheProductCodeStrings) {
    customer(5001, "RYHMA-A", "PLK");
    customer(5002, "RYHMA-A", "YTLKb 400");
    customer(5003, "RYHMA-B", "YQLK");
    row(5003, 1, "YQLK", "129", 1);
    customer(5004, "RYHMA-A", "YPLK");
    row(5004, 1, "YPLK", "150", 3);
    row(5004, 1, "KX-3", "10", 1, "Käyttöoikeus 2017 ja 2017");
    customer(5005, "RYHMA-A", "YPLS");
    row(5005, 1, "YPLS", "150", 0);
    customer(5006, "RYHMA-A", "YPKS");
    row(5006, 1, "YPKS", "100", 1);
    customer(5007, "RYHMA-A", "YPLK", "sopimushinta");
    row(5007, 1, "YPLK", "150", 1);
    customer(5008, "RYHMA-A", "YPLK", "sopimushinta");
    row(5008, 1, "YPLK", "100", 1);
    customer(5009, "RYHMA-A", "YPLKc");
    row(5009, 2, "YL", "29", 0);
    customer(5010, "RYHMA-A", "YP 100");
    customer(5011, "RYHMA-A", "XYZ");
    customer(5135, "RYHMA-A", "YPL");
    customer(5136, "RYHMA-A", "YPLK");
    row(5136, 1, "YQLK", "129", 1, "Vanha 2017");
    customer(5160, "RYHMA-C", "S-VK");
    customer(5161, "RYHMA-C", "YPLK");
    customer(5012, "MUU", "YPLK");
    kx::core::TietokantaPolku = u"/yritykset/Nykyinen.mdb"_s;

    EXPECT_EQ(writeAnnualFeeRows(d, settings), 15);
    EXPECT_EQ(kx::core::TietokantaPolku, u"/yritykset/Nykyinen.mdb"_s);
    const QString plk = u"Mabrinto ohjelmis Tilinpitoa + Myyntiää, ALFA-MAXI-painos vuosihinta 2018"_s;
    const QStringList expected = {
        u"5001|1|YPLK|"_s + plk + u"|129|1|129|24|30.96|159.96"_s,
        u"5002|1|YTLK|Mabrinto ohjelmis Tilinpitoa + Myyntiää, Toimistopaino vuosihinta 2018|400|1|"
        "400|24|96|496"_s,
        u"5002|2|YL|Lisäkäyttäjä, vuosihinta|29|2|58|24|13.92|71.92"_s,
        // The "Q" code found its stored "P" row; the text names the Q edition.
        u"5003|1|YPLK|Mabrinto ohjelmis Tilinpitoa + Myyntiää, BETAS-painos vuosihinta 2018|129|1|"
        "129|24|30.96|159.96"_s,
        u"5004|1|KX-3|Käyttöoikeus 2018 ja 2018|10|1||||"_s,
        u"5004|1|YPLK|"_s + plk + u"|129|3|387|24|92.88|479.88"_s,
        u"5005|1|YPLS|Mabrinto ohjelmis Myyntiää + Sopimuslaskenta, ALFA-MAXI-painos vuosihinta "
        "2018|150|1|150|24|36|186"_s,
        u"5006|1|YPKS|Mabrinto ohjelmis Tilinpitoa + Sopimuslaskenta, ALFA-MAXI-painos vuosihinta "
        "2018|129|1|129|24|30.96|159.96"_s,
        u"5007|1|YPLK|"_s + plk + u"|150|1|150|24|36|186"_s,
        u"5008|1|YPLK|"_s + plk + u"|100|1|100|24|24|124"_s,
        // The user-count letter counts in the price: 79 + 2 x 50.
        u"5009|1|YPLK|"_s + plk + u"|179|1|179|24|42.96|221.96"_s,
        u"5009|2|YL|Lisäkäyttäjä, vuosihinta|29|3|87|24|20.88|107.88"_s,
        u"5010|1|YP 100||229|1|229|24|54.96|283.96"_s,
        u"5011|1|XYZ||0|1|0|24|0|0"_s,
        u"5135|1|YPL|Mabrinto ohjelmis Myyntiää, ALFA-MAXI-painos vuosihinta 2018|79|1|79|24|18.96|"
        "97.96"_s,
        // Not processed: its stored code is made canonical, its text keeps its year.
        u"5136|1|YPLK|Vanha 2017|129|1||||"_s,
        u"5160|1|S-VK|Mabrinto ohjelmis Tilinpitoa + Hyllyjä,  vuosihinta 2018|50|1|50|24|12|62"_s,
    };
    const QStringList first = billingRows();
    EXPECT_EQ(u8(first), u8(expected));
    EXPECT_EQ(rowsOf(u"SELECT Tuotteet FROM Asiakk WHERE Asiakasnum IN (5001, 5003, 5136) "
                     "ORDER BY Asiakasnum"_s),
              (QStringList{u"YPLK"_s, u"YPLK"_s, u"YPLK"_s}));
    // One message: the unrecognised code, then the closing count.
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].prompt,
              u"ASIAKK.Tuotteet -kentässä olevaa tuotekoodia XYZ ei tunnistettu.\r\nAsiakas 5011 "
              "Asiakas 5011"_s);
    EXPECT_EQ(prompts.last().prompt, u"Laskutustiedot muodostettu, 15 kpl"_s);

    // A second run finds the rows of the first and writes the same values.
    EXPECT_EQ(writeAnnualFeeRows(d, settings), 15);
    QStringList second = billingRows();
    // Only the Q customer's text changes: its string now holds the P form.
    EXPECT_EQ(second.size(), first.size());
    for (qsizetype i = 0; i < first.size(); ++i)
        if (!first[i].startsWith(u"5003|"_s)) {
            EXPECT_EQ(second[i].toStdString(), first[i].toStdString());
        }
    EXPECT_TRUE(second[3].contains(u"ALFA-MAXI-painos"_s));
}

TEST_F(AnnualFees, NoSelectedCustomerOnlyMakesCodesCanonical) {
    customer(5001, "MUU", "YPLK");
    row(5001, 1, "YQKL", "129", 1, "Teksti 2017");
    EXPECT_EQ(writeAnnualFeeRows(d, settings), 0);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(rowsOf(u"SELECT Tuotekoodi, Nimike FROM Laskutusrivit"_s),
              QStringList{u"YPLK|Teksti 2017"_s});
}

TEST_F(AnnualFees, MonthlyFeesReplaceOnlyTheSelectedCustomersRows) {
    customer(1, "RYHMA-A", "");
    customer(2, "RYHMA-A-3 KK", "");
    customer(3, "RYHMA-B", "");
    customer(4, "EI YLLÄPITOA", "");
    for (int c = 1; c <= 4; ++c) row(c, 1, "VANHA", "10", 1);
    row(1, 2, "VANHA2", "10", 1);
    row(9, 1, "MUU", "10", 1);

    prompts.answer(ui::answer::Cancel);
    EXPECT_EQ(replaceMonthlyFees(d, settings), -1);
    EXPECT_EQ(rowsOf(u"SELECT COUNT(*) FROM Laskutusrivit"_s), QStringList{u"6"_s});

    const QString monthly =
        u"|1|KX-3|Testiohjelmien käyttöoikeus 1-3 käyttäjää|29|e/kk|3|87|24|20.88|107.88|2019-01-01"_s;
    const QStringList expected = {u"1"_s + monthly, u"2"_s + monthly, u"3"_s + monthly,
                                  u"4|1|VANHA||10||1|||||"_s, u"9|1|MUU||10||1|||||"_s};
    for (int run = 0; run < 2; ++run) {
        prompts.answer(ui::answer::Ok);
        EXPECT_EQ(replaceMonthlyFees(d, settings), 3);
        EXPECT_EQ(u8(rowsOf(u"SELECT Asiakasnum, Rivi, Tuotekoodi, Nimike, Yksikkohinta, Yksikko, "
                            "Maara, Al_veroton, Alvprosentti, Alv, Yhteensa, Paiva1 FROM "
                            "Laskutusrivit ORDER BY Asiakasnum, Rivi"_s)),
                  u8(expected));
    }
}

TEST_F(AnnualFees, ProductsInvoicedInTheYearAreListedOnce) {
    d.execute(u"INSERT INTO Tuotteet (Tuotekoodi, Nimike) VALUES ('A1', 'Ylläpito')"_s);
    d.execute(u"INSERT INTO Tuotteet (Tuotekoodi, Nimike) VALUES ('B2', 'Koulutus')"_s);
    d.execute(u"INSERT INTO Tuotteet (Tuotekoodi, Nimike) VALUES ('C3', 'Ei laskutettu')"_s);
    d.execute(u"INSERT INTO Laskut (Laskunro, Paivays) VALUES (1, #2017-03-01#)"_s);
    d.execute(u"INSERT INTO Laskut (Laskunro, Paivays) VALUES (2, #2017-09-01#)"_s);
    d.execute(u"INSERT INTO Laskut (Laskunro, Paivays) VALUES (3, #2018-01-05#)"_s);
    for (const auto& [n, code] : {std::pair{1, "B2"}, {1, "A1"}, {2, "A1"}, {3, "C3"}})
        d.execute(u"INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi) VALUES (?, ?, ?)"_s,
                  {n, code[0] == 'B' ? 2 : 1, QString::fromLatin1(code)});
    EXPECT_EQ(invoicedProductsText(d, 2017), u"TUOTERYHMÄT\r\n\r\nA1\tYlläpito\r\nB2\tKoulutus"_s);
    EXPECT_EQ(invoicedProductsText(d, 2016), u"TUOTERYHMÄT\r\n"_s);
}

}  // namespace

namespace {

// A refused write part-way leaves the billing rows and the customers as they
// were: each command is one transaction.
TEST_F(AnnualFees, ARefusedWriteLeavesEverythingAsItWas) {
    customer(1, "RYHMA-A", "PLK");
    customer(2, "RYHMA-A", "YPLK");
    customer(3, "RYHMA-B", "YTLK");
    row(1, 1, "YQLK", "100", 1, "Vanha 2017");
    row(2, 1, "VANHA", "10", 1);
    const QStringList rowsBefore = billingRows();
    const QStringList customersBefore = rowsOf(u"SELECT Asiakasnum, Tuotteet FROM Asiakk ORDER BY 1"_s);
    d.close();
    kx::test::runInSqliteFile(file, "CREATE TRIGGER no_third BEFORE INSERT ON Laskutusrivit "
                                    "WHEN NEW.Asiakasnum = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    d = openBillingDatabase(settings);
    EXPECT_THROW(writeAnnualFeeRows(d, settings), kx::platform::Error);
    EXPECT_EQ(u8(billingRows()), u8(rowsBefore));
    EXPECT_EQ(u8(rowsOf(u"SELECT Asiakasnum, Tuotteet FROM Asiakk ORDER BY 1"_s)), u8(customersBefore));
    prompts.answer(ui::answer::Ok);
    EXPECT_THROW(replaceMonthlyFees(d, settings), kx::platform::Error);
    EXPECT_EQ(u8(billingRows()), u8(rowsBefore));
}

}  // namespace
