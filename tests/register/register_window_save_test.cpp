// One save of the invoice window is one transaction: its rows and its record.
// The rows used to be committed on their own by the record check and the
// record written after it, so a record the database refused (or a kill in
// between) left rows that its header's total did not match.

#include "register_window_fixture.h"

#include <QPointer>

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

// A record the database refused at closing kept the window open: each close
// told the error again and nothing else could be done, so a window (and the
// program closing it) could not be closed. The error is told, then the
// close asks whether to close without saving: No keeps the window and the
// edit, Yes closes it and the record stays as stored.
TEST_F(OneSave, ARecordRefusedAtClosingAsksToCloseWithoutSaving) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    kx::test::runInSqliteFile(company->path(),
                              "CREATE TRIGGER no_write BEFORE UPDATE ON Laskut "
                              "BEGIN SELECT RAISE(ABORT, 'levy täynnä'); END");
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    ASSERT_EQ(text(w, "Text1", 0)->text(), "5003");
    w->show();
    type(field(w, "Viitteenne2"), "muutettu");
    QPointer<QWidget> window(w);
    for (int answer : {platform::ui::answer::No, platform::ui::answer::Yes}) {
        const bool no = answer == platform::ui::answer::No;
        SCOPED_TRACE(no ? "No" : "Yes");
        prompts().clear();
        prompts().answer(platform::ui::answer::Ok);  // the error told
        prompts().answer(answer);
        window->close();
        QApplication::processEvents();
        ASSERT_GE(messages().size(), 2) << messages().join("\n").toStdString();
        EXPECT_EQ(messages().last(), "Suljetaanko tallentamatta tietoja.");
        EXPECT_EQ(window && window->isVisible(), no);
        if (no) EXPECT_EQ(field(w, "Viitteenne2")->text(), "muutettu");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Viitteenne2 = 'muutettu'"), 0);
}
