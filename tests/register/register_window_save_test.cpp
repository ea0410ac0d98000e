// One save of the invoice window is one transaction: its rows and its record.
// The rows used to be committed on their own by the record check and the
// record written after it, so a record the database refused (or a kill in
// between) left rows that its header's total did not match.

#include "register_window_fixture.h"

using namespace kx;
using kx::test::Engine;
using kx::test::RegisterWindowTest;

namespace {

class OneSave : public RegisterWindowTest {};

}  // namespace

TEST_F(OneSave, ARefusedRecordTakesItsRowsBackWithIt) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    kx::test::runInSqliteFile(company->path(),
                              "CREATE TRIGGER no_write BEFORE UPDATE ON Laskut "
                              "BEGIN SELECT RAISE(ABORT, 'levy täynnä'); END");
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    ASSERT_EQ(text(w, "Text1", 0)->text(), "5003");
    ASSERT_EQ(w->grid1()->text(3, 1), "Suunnittelu");
    w->grid1()->setText(3, 1, "Muutettu rivi");
    w->grid1()->setChanged(true);
    type(field(w, "Viitteenne2"), "muutettu");
    prompts().clear();
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_FALSE(prompts().shown().empty());  // the error handler
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5003 AND Nimike = "
                    "'Suunnittelu'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Nimike = 'Muutettu rivi'"), 0);
    // Both edits stay on screen for another try.
    EXPECT_EQ(w->grid1()->text(3, 1), "Muutettu rivi");
    EXPECT_EQ(field(w, "Viitteenne2")->text(), "muutettu");
}

TEST_F(OneSave, AnAcceptedSaveWritesRowsAndRecordTogether) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->grid1()->setText(3, 1, "Muutettu rivi");
    w->grid1()->setChanged(true);
    type(field(w, "Viitteenne2"), "muutettu");
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5003 AND Nimike = "
                    "'Muutettu rivi'"),
              1)
        << messages().join("\n").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = 5003 AND Viitteenne2 = "
                    "'muutettu'"),
              1);
}
