// A customer or biller number typed into an invoice that names nobody: it
// used to be taken in silence (the name left empty) and the invoice stored
// to a customer that does not exist. It is told as the field is left, and
// the invoice is not stored with it.

#include "register_window_fixture.h"

#include "common/typing.h"

#include "core/files.h"
#include "platform/db/database_file.h"

namespace kx::test {
namespace {

class UnknownRelationKey : public RegisterWindowTest {
  protected:
    TempFolder dbFolder;
    void SetUp() override {
        RegisterWindowTest::SetUp();
        ASSERT_TRUE(useCompany(Engine::SQLite));
    }
    // Clicks the field, selects what it holds and types the keys.
    void typeInto(reg::RegisterWindow* w, const QString& column, const QString& keys) {
        QLineEdit* box = field(w, column);
        ASSERT_NE(box, nullptr) << column.toStdString();
        kx::test::click(box);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        typeText(keys);
    }
    reg::RegisterWindow* unlockedInvoice(const QString& caption, const QString& keyColumn) {
        reg::RegisterWindow* w = open(caption);
        if (!w) return nullptr;
        EXPECT_TRUE(activate(*w));
        if (field(w, keyColumn)->isReadOnly()) w->Toolbar1_ButtonClick("lukitse");
        prompts().clear();
        return w;
    }
};

TEST_F(UnknownRelationKey, AnUnknownCustomerIsToldAndTheFocusStays) {
    reg::RegisterWindow* w = unlockedInvoice("Laskut", "As_nro");
    ASSERT_TRUE(w);
    const QString invoice = field(w, "Laskunro")->text();
    ASSERT_NO_FATAL_FAILURE(typeInto(w, "As_nro", "9999\t"));
    EXPECT_EQ(messages(), QStringList{"Asiakasnumero 9999 ei löydy."});
    EXPECT_EQ(QApplication::focusWidget(), field(w, "As_nro"));

    // The right number is taken with its name, and nothing more is said.
    prompts().clear();
    ASSERT_NO_FATAL_FAILURE(typeInto(w, "As_nro", "1002\t"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    EXPECT_EQ(display(w, "Nimi", "R 1")->text(), "Beta Oy");
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = " + invoice + " AND As_nro = 1002"),
              1);
}

// The toolbar's save, with the unknown number still in its field (a click
// leaves no field), refuses the record and keeps the stored customer.
TEST_F(UnknownRelationKey, TheSaveRefusesAnInvoiceOfAnUnknownCustomer) {
    reg::RegisterWindow* w = unlockedInvoice("Laskut", "As_nro");
    ASSERT_TRUE(w);
    const QString invoice = field(w, "Laskunro")->text();
    const qint64 before =
        count("SELECT As_nro FROM Laskut WHERE Laskunro = " + invoice);
    ASSERT_NO_FATAL_FAILURE(typeInto(w, "As_nro", "9999"));
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_TRUE(messages().contains("Asiakasnumero 9999 ei löydy."))
        << messages().join("\n").toStdString();
    EXPECT_EQ(count("SELECT As_nro FROM Laskut WHERE Laskunro = " + invoice), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE As_nro = 9999"), 0);
}

// The purchase ledger's invoice window takes the same rule from the same
// layer: a biller number that names no biller is told and not stored.
TEST_F(UnknownRelationKey, AnUnknownBillerIsToldInThePurchaseInvoice) {
    const QString path = usePurchaseCompany(dbFolder);
    ASSERT_FALSE(path.isEmpty());
    {
        platform::db::Database db = platform::db::Database::open(path);
        db.execute("INSERT INTO OASIAKK (HAKUNRO, NIMI) VALUES (7, 'Sähkö Oy')");
        db.execute("INSERT INTO OSTOLASK (NRO) VALUES (1)");
    }
    reg::RegisterWindow* w = unlockedInvoice("Ostolaskut", "AS_NRO_HAK");
    ASSERT_TRUE(w);
    ASSERT_NO_FATAL_FAILURE(typeInto(w, "AS_NRO_HAK", "9999\t"));
    EXPECT_EQ(messages(), QStringList{"Laskuttaja 9999 ei löydy."});
    EXPECT_EQ(QApplication::focusWidget(), field(w, "AS_NRO_HAK"));
    w->Toolbar1_ButtonClick("tallenna");
    platform::db::Database db = platform::db::Database::open(path);
    auto rs = db.openRecordset("SELECT COUNT(*) FROM OSTOLASK WHERE AS_NRO_HAK = 9999",
                               platform::db::RecordsetType::Snapshot);
    EXPECT_EQ(rs.value(0).toInt(), 0);
    prompts().clear();
    ASSERT_NO_FATAL_FAILURE(typeInto(w, "AS_NRO_HAK", "7\t"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    EXPECT_EQ(display(w, "NIMI", "R 1")->text(), "Sähkö Oy");
}

}  // namespace
}  // namespace kx::test
