// What the order commands store: the order's customer after the user's
// answer, and the move of an invoice's first row to recurring billing.

#include "register_company.h"

#include "core/locale_settings.h"
#include "platform/ui/prompt.h"
#include "register/orders/order_store.h"

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace kx::reg::orders;
using platform::Value;
using platform::ui::answer::No;
using platform::ui::answer::Yes;

class OrderStore : public ::testing::Test {
  protected:
    void SetUp() override {
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        company = Company::make(Engine::SQLite);
        ASSERT_TRUE(company);
    }
    void TearDown() override {
        company.reset();
        core::setUserLocale(std::nullopt);
    }
    QString one(const QString& sql, const QList<Value>& params = {}) {
        auto rs = company->db().openRecordset(sql, platform::db::RecordsetType::Snapshot, params);
        return rs.eof() ? QString("<none>") : rs.value(0).toText();
    }
    QString customers() {
        QStringList out;
        auto rs = company->db().openRecordset(
            "SELECT Asiakasnum & '|' & Nimi & '|' & Sahkoposti & '|' & Katuosoite FROM Asiakk ORDER BY "
            "Asiakasnum",
            platform::db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) out << rs.value(0).toText();
        return out.join("\n");
    }
    // A Finnish order from the name (index 1) on.
    static Tilaustiedot order(const QStringList& values) {
        Tilaustiedot t = emptyOrder(finnishCustomerColumns());
        for (qsizetype i = 0; i < values.size(); ++i) t.arvot[i + 1] = values[i];
        return t;
    }
    std::unique_ptr<Company> company;
    platform::ui::ScriptedPrompts prompts;
};

TEST_F(OrderStore, TheCustomerIsAddedUpdatedOrTakenAfterTheAnswer) {
    const QString before = customers();
    struct Case {
        const char* name;
        Tilaustiedot order;
        std::vector<int> answers;
        std::optional<qint64> number;
        QString prompt;
        QString added;  // the row the table gains, or what changed
    };
    const Case cases[] = {
        {"a new customer is stored as typed",
         order({"O'Neil Oy", "", "Puistotie 3", "00100", "HELSINKI", "o@neil.fi", "Olli", "", "040"}),
         {Yes},
         1004,
         "Uuden asiakkaan tallennus\n\nO'Neil Oy\n\nPuistotie 3\n00100\nHELSINKI\no@neil.fi\nOlli\n\n040"
         "\n\nJatketaanko?",
         "1004|O'Neil Oy|o@neil.fi|Puistotie 3"},
        {"No to a new customer stores nothing", order({"Uusi Oy"}), {No}, std::nullopt,
         "Uuden asiakkaan tallennus\n\nUusi Oy\n\n\n\n\n\n\n\n\n\nJatketaanko?", ""},
        {"a changed e-mail of a name in other letter case, Yes writes only it",
         order({"alfa oy", "", "ALFATIE 1", "", "", "uusi@alfa.fi"}),
         {Yes},
         1001,
         "Asiakastietojen päivitys.\n\nalfa oy\nSAHKOPOSTI:   ->  uusi@alfa.fi\n\nJatketaanko?",
         "1001|Alfa Oy|uusi@alfa.fi|Alfatie 1"},
        {"the same with No writes nothing", order({"Beta Oy", "", "", "", "", "b@beta.fi"}), {No},
         std::nullopt, "Asiakastietojen päivitys.\n\nBeta Oy\nSAHKOPOSTI:   ->  b@beta.fi\n\nJatketaanko?",
         ""},
        {"an unchanged customer gets the notice only", order({"Beta Oy", "", "Betakatu 2"}), {}, 1002,
         "Entinen asiakas:\nBeta Oy\n\n Asiakastiedot tarkistettu. Ei muutosta.", ""},
        {"the contact person is the missing name, looked up as typed",
         order({"", "", "", "", "", "", "O'Brien Ky"}), {No}, std::nullopt,
         "Asiakastietojen päivitys.\n\nO'Brien Ky\nYHTEYSHENK:   ->  O'Brien Ky\n\nJatketaanko?", ""},
        {"no name and no contact person", order({}), {}, std::nullopt,
         "Nimi puuttuu. Tietoja ei voi tallentaa.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString was = customers();
        prompts.clear();
        for (int a : c.answers) prompts.answer(a);
        Tilaustiedot t = c.order;
        EXPECT_EQ(TallennaTilauksenAsiakas(company->db(), t, finnishCustomers()), c.number);
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().prompt, c.prompt);
        if (c.added.isEmpty()) {
            EXPECT_EQ(customers(), was);
        } else {
            EXPECT_TRUE(customers().split("\n").contains(c.added)) << customers().toStdString();
            EXPECT_EQ(customers().split("\n").size() - was.split("\n").size(),
                      c.number == 1004 ? 1 : 0);
        }
        if (c.number) EXPECT_EQ(t.arvot[0], QString::number(*c.number));
    }
    EXPECT_NE(customers(), before);
}

// An empty customer table gave an error where the customer import starts
// from 1001.
TEST_F(OrderStore, TheFirstCustomerOfAnEmptyTableIs1001) {
    company->db().execute("DELETE FROM Asiakk");
    prompts.answer(Yes);
    Tilaustiedot t = order({"Eka Oy"});
    EXPECT_EQ(TallennaTilauksenAsiakas(company->db(), t, finnishCustomers()), 1001);
    EXPECT_EQ(one("SELECT Nimi FROM Asiakk WHERE Asiakasnum = 1001"), "Eka Oy");
}

TEST_F(OrderStore, TheMoveToRecurringBillingTakesTheFirstRow) {
    struct Case {
        const char* code;
        const char* price;
        const char* net;
        QDate date;
        bool priceCheck;
        QString row;       // the standing row stored
        QString customer;  // the customer's start date and group
    };
    const Case cases[] = {
        {"VXO0200-3", "113.70", "9.95", {2024, 11, 15}, true,
         "1|VXO0200-3|113.7|9.95|24.0|2.39|12.34", "2025-03-01|3 KK LASKUTUSJAKSO"},
        {"VXO0200-3", "14.90", "14.9", {2024, 11, 5}, false,
         "1|VXO0200-3|14.9|14.9|24.0|3.58|18.48", "2025-02-01|3 KK LASKUTUSJAKSO"},
        {"ABC03", "9", "9", {2025, 4, 9}, false, "1|ABC03|9|9|24.0|2.16|11.16",
         "2025-07-01|3 KK LASKUTUSJAKSO"},
        {"ABC03", "100", "100", {2025, 4, 9}, false, "1|ABC03|100|100|24.0|24|124",
         "2025-07-01|3 KK LASKUTUSJAKSO"},
        {"VXO0200-12", "300", "300", {2025, 4, 9}, false, "1|VXO0200-12|300|300|24.0|72|372",
         "2026-04-01|12 KK LASKUTUSJAKSO"},
        {"VXO0200-12", "300", "300", {2025, 4, 10}, false, "1|VXO0200-12|300|300|24.0|72|372",
         "2026-05-01|12 KK LASKUTUSJAKSO"},
        {"X-24", "1", "1", {2025, 4, 10}, false, "1|X-24|1|1|24.0|0.24|1.24",
         "2027-05-01|24 KK LASKUTUSJAKSO"},
        {"X-36", "1", "1", {2025, 4, 10}, false, "1|X-36|1|1|24.0|0.24|1.24", "2025-05-01|"},
    };
    auto& db = company->db();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.price);
        db.execute("DELETE FROM Laskutusrivit");
        db.execute("DELETE FROM Ajorivit WHERE Lasku_nro = 6001");
        // The row of the lowest number is taken, whatever the order stored.
        db.execute("INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Yks_hinta, Al_veroton, Alv_pros) "
                   "VALUES (6001, 3, 'LAST', 1, 1, 24)");
        db.execute("INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Nimike, Yks, Maara, Yks_hinta, "
                   "Al_veroton, Alv_pros) VALUES (6001, 1, ?, 'Paikannus', 'kk', 1, ?, ?, 24)",
                   {Value(QString(c.code)), Value(*platform::Money::parse(QString(c.price))),
                    Value(*platform::Money::parse(QString(c.net)))});
        prompts.clear();
        const RecurringTransfer r = siirraToistuvaislaskutukseen(db, 6001, 1002, c.date);
        EXPECT_FALSE(r.refused);
        EXPECT_EQ(r.priceCheck, c.priceCheck);
        ASSERT_EQ(prompts.shown().size(), c.priceCheck ? 2u : 1u);
        if (c.priceCheck) EXPECT_EQ(prompts.shown()[0].prompt, "Tarkista jakson hinta.");
        EXPECT_EQ(one("SELECT Rivi & '|' & Tuotekoodi & '|' & Yksikkohinta & '|' & Al_veroton & '|' "
                      "& Alvprosentti & '|' & Alv & '|' & Yhteensa FROM Laskutusrivit"),
                  c.row);
        EXPECT_EQ(one("SELECT COUNT(*) FROM Laskutusrivit"), "1");
        EXPECT_EQ(one("SELECT Format(Alkupvm, 'yyyy-mm-dd') & '|' & Asiakasryhma FROM Asiakk WHERE "
                      "Asiakasnum = 1002"),
                  c.customer);
    }
    EXPECT_TRUE(prompts.last().prompt.startsWith("Tiedot siirrettiin.\r\n\r\nAlkupäivä: 01.05.2025\r\n"
                                                 "Yksikköhinta: 1,00\r\nMäärä: 1,00\r\nYhteensä: 1,24"))
        << prompts.last().prompt.toStdString();

    // A customer with a standing row of any kind is refused; nothing written.
    prompts.clear();
    const RecurringTransfer refused = siirraToistuvaislaskutukseen(db, 6001, 1002, {2025, 6, 1});
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(prompts.last().prompt,
              "Asiakkalla on jo tallennettuna laskutustieto. Uutta tietoa ei voi siirtää asiakkaan "
              "toistuvaislaskutukseen tällä toiminnalla.");
    EXPECT_EQ(one("SELECT COUNT(*) FROM Laskutusrivit"), "1");
    EXPECT_EQ(one("SELECT Format(Alkupvm, 'yyyy-mm-dd') FROM Asiakk WHERE Asiakasnum = 1002"),
              "2025-05-01");
}

}  // namespace
}  // namespace kx::test
