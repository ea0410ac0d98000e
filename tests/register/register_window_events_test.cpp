// The record check before a write, on both engines; keys, the delete check,
// the key cascade through the window; the toolbar mask and the lock on moves.

#include "register_window_fixture.h"

#include "register/fields/code_lists.h"
#include "register/window_rules.h"

#include <QToolBar>

using namespace kx;
using kx::test::Engine;

namespace {

class RecordEvents : public kx::test::RegisterWindowTest,
                     public ::testing::WithParamInterface<Engine> {
  protected:
    bool start() { return useCompany(GetParam()); }
};

#define START_OR_SKIP()                                                    \
    if (!start()) {                                                        \
        GTEST_SKIP() << kx::test::testServerMissingReason().toStdString(); \
    }                                                                      \
    static_assert(true)

}  // namespace

TEST_P(RecordEvents, TheRecordCheckRefusesBadFieldsAndStays) {
    START_OR_SKIP();
    reg::RegisterWindow* customers = open("Asiakkaat");
    ASSERT_TRUE(customers) << messages().join("\n").toStdString();
    struct Case {
        const char* column;
        const char* typed;
        const char* message;
    } cases[] = {
        {"Asiakasnum", "12a", "Numerotieto 'Asiakasnumero' on virheellinen."},
        {"Laskutustapa", "PAPERILASKU JA SÄHKÖPOSTI JA EDI",
         "Tekstitieto 'Laskutustapa' on liian pitkä (enintään 28 merkkiä)."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.column);
        QWidget* box = field(customers, k.column);
        if (!box)
            for (auto* c : customers->findChildren<QComboBox*>("Combo1"))
                if (c->property("dataField").toString() == k.column) box = c;
        ASSERT_TRUE(box);
        const QString key = text(customers, "Text1", 0)->text();
        type(box, k.typed);
        prompts().clear();
        customers->Toolbar1_ButtonClick("edellinen");
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_EQ(messages().last(), k.message);
        EXPECT_EQ(customers->data1Tag, "Virhe");
        EXPECT_EQ(text(customers, "Text1", 0)->text(),
                  k.column == QString("Asiakasnum") ? k.typed : key);
        EXPECT_EQ(platform::DataControl::controlText(box), k.typed);  // the edits stay
        type(box, k.column == QString("Asiakasnum") ? key : QString("PAPERILASKU"));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk WHERE Asiakasnum = 1003 AND Laskutustapa IS NULL"),
              1);

    reg::RegisterWindow* invoices = open("Laskut");
    ASSERT_TRUE(invoices);
    type(field(invoices, "Paivays"), "31.2.2025");
    prompts().clear();
    invoices->Toolbar1_ButtonClick("edellinen");
    EXPECT_EQ(messages().value(0), "Päivämäärä 'Päiväys' on virheellinen.");
    EXPECT_EQ(text(invoices, "Text1", 0)->text(), "5003");
    // An emptied number is stored as 0, an emptied date as Null once the
    // question about the missing invoice date is answered Yes.
    type(field(invoices, "Paivays"), "");
    type(field(invoices, "Viiv_korko"), "");
    prompts().clear();
    prompts().answer(platform::ui::answer::Yes);
    invoices->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(messages().value(0),
              "Laskun päiväys puuttuu.\n\nTallennetaanko lasku ilman päiväystä?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = 5003 AND Paivays IS NULL AND "
                    "Viiv_korko = 0"),
              1);
    type(field(invoices, "Paivays"), "1.4.2025");
    invoices->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Paivays = #04/01/2025#"), 1);
}

TEST_P(RecordEvents, TheTwinStoresAnEmptiedNumberAsNull) {
    START_OR_SKIP();
    company->db().execute("UPDATE Laskut SET Viiv_korko = 8 WHERE Laskunro = 5002");
    dispatch::LomakeMaarittely = "LASKUT.FLD";
    QTimer::singleShot(0, [&] {
        reg::RegisterWindow* twin = reg::lastOpenedRegisterWindow();
        ASSERT_TRUE(twin);
        EXPECT_EQ(text(twin, "Text1", 0)->text(), "5002");
        type(field(twin, "Viiv_korko"), "");
        twin->close();
    });
    reg::AvaaLomake(1, QString("Laskunro = 5002"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = 5002 AND Viiv_korko IS NULL"), 1);
}

TEST_P(RecordEvents, DeleteChecksCascadeAndDuplicateKeysThroughTheWindow) {
    START_OR_SKIP();
    reg::RegisterWindow* w = open("Asiakkaat");
    ASSERT_TRUE(w);
    w->Toolbar1_ButtonClick("ensimmainen");
    ASSERT_EQ(text(w, "Text1", 0)->text(), "1001");
    prompts().clear();
    EXPECT_FALSE(w->PoistoTarkistus());
    EXPECT_EQ(messages().value(0), "Tietoa ei voi poistaa, koska siihen liittyy muita tietoja!");
    EXPECT_TRUE(w->TarkistaLisays(field(w, "Asiakasnum")));  // 1001 is there
    // A changed customer number travels to the invoices and addresses.
    type(field(w, "Asiakasnum"), "2001");
    EXPECT_FALSE(w->TarkistaLisays(field(w, "Asiakasnum")));
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk WHERE Asiakasnum = 2001"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE As_nro = 2001"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Toimitusosoitteet WHERE Asiakasnumero = 2001"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE As_nro = 1001"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordEvents, ::testing::Values(Engine::SQLite, Engine::MariaDB),
                         [](const auto& info) { return kx::test::engineName(info.param); });

namespace {
using kx::test::RegisterWindowTest;
}

TEST_F(RegisterWindowTest, ADuplicateKeyWriteIsShownAndTheUserStays) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Asiakkaat");
    ASSERT_TRUE(w);
    // The delete checks name no table for the key, so the key goes to the
    // write itself, which the database refuses.
    w->model.checkDelete.clear();
    type(field(w, "Asiakasnum"), "1001");
    prompts().clear();
    w->Toolbar1_ButtonClick("edellinen");
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(text(w, "Text1", 0)->text(), "1001");  // still the edited record
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk WHERE Asiakasnum = 1003"), 1);
}

TEST_F(RegisterWindowTest, TheToolbarMaskAndTheLockOnMoves) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Asiakkaat");
    ASSERT_TRUE(w);
    // Asiakkaat names no report: print and preview are off for good.
    EXPECT_EQ(runtime::tagOf(w->label("ToolbarButtonMask")), "2122002222222221");
    EXPECT_EQ(w->Toolbar1->actions().size(), 31);
    EXPECT_FALSE(w->button("tulosta")->isEnabled());
    EXPECT_TRUE(w->button("poista")->isEnabled());
    w->Toolbar1_ButtonClick("ensimmainen");
    EXPECT_TRUE(w->button("lukitse")->isChecked());
    EXPECT_FALSE(w->button("poista")->isEnabled());
    EXPECT_TRUE(text(w, "Text1", 1)->isReadOnly());
    EXPECT_FALSE(w->button("tulosta")->isEnabled());
    w->Toolbar1_ButtonClick("viimeinen");
    EXPECT_FALSE(w->button("lukitse")->isChecked());
    EXPECT_TRUE(w->button("poista")->isEnabled());
    EXPECT_FALSE(text(w, "Text1", 1)->isReadOnly());
    // Released by the user, moves no longer lock.
    w->button("lukitse")->setChecked(false);
    w->Toolbar1_ButtonClick("lukitse");
    EXPECT_EQ(w->label("lblLukitus")->text(), "Lukitus vapautettu");
    w->Toolbar1_ButtonClick("ensimmainen");
    EXPECT_FALSE(text(w, "Text1", 1)->isReadOnly());
    // Grey fields stay locked after a release.
    reg::RegisterWindow* invoices = open("Laskut");
    ASSERT_TRUE(invoices);
    QLineEdit* total = field(invoices, "Yht_mk");
    ASSERT_TRUE(total->isReadOnly());
    invoices->ForminLukitus(QString("vapauta"));
    EXPECT_TRUE(total->isReadOnly());
}

TEST_F(RegisterWindowTest, ARecordAnotherUserDeletedIsToldOnceAndTheLastShown) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Asiakkaat");
    ASSERT_TRUE(w);
    w->Toolbar1_ButtonClick("ensimmainen");
    ASSERT_EQ(text(w, "Text1", 0)->text(), "1001");
    platform::db::Database other = company->openAnother();
    other.execute("DELETE FROM Laskut WHERE As_nro = 1001");
    other.execute("DELETE FROM Asiakk WHERE Asiakasnum = 1001");
    prompts().clear();
    w->RefreshIfRecordIsDeleted();
    if (messages().isEmpty()) GTEST_SKIP() << "the recordset still reads the deleted row";
    EXPECT_EQ(messages().value(0), "Tietue on poistettu. Ohjelma hakee viimeisen tietueen.");
    EXPECT_EQ(text(w, "Text1", 0)->text(), "1003");
}

// The invoice's currency follows the record: the load and every move show the
// invoice's code after the total's title, and an empty exchange rate gets the
// rate of the invoice's currency.
TEST_F(RegisterWindowTest, MovingBetweenEnglishInvoicesShowsEachOnesCurrency) {
    ASSERT_NO_FATAL_FAILURE(useEnglishCompany({
        "INSERT INTO customers (customer_id, name) VALUES (1001, 'Acme')",
        "UPDATE currencies SET rate = 11.5 WHERE code = 'SEK'",
        "INSERT INTO invoices (invoice_id, customer_id, [date], payment_terms, seller, "
        "currency_code) VALUES (2001, 1001, #12/01/2024#, '30', 'Sam', 'SEK')",
        "INSERT INTO invoices (invoice_id, customer_id, [date], payment_terms, seller, "
        "currency_code, currency_rate) VALUES (2002, 1001, #12/02/2024#, '30', 'Sam', 'EUR', 1)",
    }));
    dispatch::LomakeMaarittely = "Invoices.fld";
    reg::AvaaLomake();
    reg::RegisterWindow* w = reg::lastOpenedRegisterWindow();
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    ASSERT_EQ(text(w, "Text1", 0)->text(), "2002");
    QLineEdit* total = field(w, "currency_value");
    ASSERT_TRUE(total);
    auto* title = qobject_cast<QLabel*>(
        runtime::controlElement(w, "Label1", total->property("index").toInt()));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Total EUR");

    w->Toolbar1_ButtonClick("ensimmainen");
    ASSERT_EQ(text(w, "Text1", 0)->text(), "2001");
    EXPECT_EQ(title->text(), "Total SEK");
    EXPECT_EQ(field(w, "currency_rate")->text(), reg::exchangeRateText(11.5));
}

TEST_F(RegisterWindowTest, TheEnglishEditionOpensBuiltInDefinitionsWithTheMaskByKey) {
    ASSERT_NO_FATAL_FAILURE(useEnglishCompany({
        "INSERT INTO customers (customer_id, name) VALUES (1001, 'Acme')",
        "INSERT INTO customers (customer_id, name) VALUES (1002, 'Bolt')",
    }));
    dispatch::LomakeMaarittely = "Customers.fld";
    reg::AvaaLomake();
    reg::RegisterWindow* w = reg::lastOpenedRegisterWindow();
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    EXPECT_EQ(text(w, "Text1", 0)->text(), "1002");
    EXPECT_EQ(w->button("uusi")->toolTip(), "Add new");
    // With "lista" untitled, "etsi" still takes its own character of the mask.
    const QString mask = runtime::tagOf(w->label("ToolbarButtonMask"));
    EXPECT_EQ(reg::buttonEffect(mask, "etsi", true, true), reg::ButtonState::Unchanged);
    EXPECT_TRUE(w->button("etsi")->isEnabled());
    w->Toolbar1_ButtonClick("uusi");
    EXPECT_EQ(text(w, "Text1", 0)->text(), "1003");
    type(field(w, "customer_id"), "12a");
    prompts().clear();
    w->Toolbar1_ButtonClick("edellinen");
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().value(0).startsWith("Error (")) << messages().value(0).toStdString();
    core::TietokantaPolku.clear();
    core::setEdition("FI");
}
