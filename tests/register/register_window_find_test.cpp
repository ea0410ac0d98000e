// Find next and previous with the wrap, search by relation, the window's
// keys, closing and the window file, code lists and check boxes.

#include "register_window_fixture.h"

#include "core/ini_settings.h"
#include "runtime/frm_etsi.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

using namespace kx;
using kx::test::Engine;
using kx::test::RegisterWindowTest;

namespace {

// Drives register windows through finding, keys, closing, a twin window, code lists and check
// boxes, and checks the shown record, the prompts, the window file and the database. A test makes
// a company current, opens a form and calls toolbar commands or sends key events. Searches read
// the condition held in reg::storedFindCondition(), which a test sets directly or lets the find
// dialog fill. Prompt answers are queued before the call that asks, and dialogs are operated from
// zero timers queued before the command that shows them.
class FindRecords : public RegisterWindowTest, public ::testing::WithParamInterface<Engine> {};

// The condition a test stores itself, so that a search runs without the find dialog.
reg::FindCondition customerIs(int customer) {
    return {"As_nro", reg::FindCondition::Op::Equal, platform::Value(customer)};
}

// Sends one key press straight to the widget, with no release. sendEvent returns after the event
// has been handled, so the effect can be checked on the next line.
void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &down);
}

// Reads the file as it is at the moment of the call, so call it after the close whose result is
// wanted.
QString windowFile() {
    return core::decodeTextBytes(kx::test::readFileBytes(core::IkkunaTiedosto));
}

}  // namespace

TEST_P(FindRecords, FindNextAndPreviousWrap) {
    // An engine whose company cannot be set up skips the test instead of failing it.
    if (!useCompany(GetParam())) GTEST_SKIP() << kx::test::testServerMissingReason().toStdString();
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    // The window opens on the last invoice, and the wrap steps below depend on that starting
    // point.
    ASSERT_EQ(text(w, "Text1", 0)->text(), "5003");
    // Customer 1001 has invoices 5001 and 5003 but not 5002, so a search that merely stepped to
    // the neighbouring record would show up.
    reg::storedFindCondition() = customerIs(1001);
    w->EtsiSeuraava();  // nothing after the last: from the beginning
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5001");
    w->EtsiSeuraava();
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5003");
    w->EtsiEdellinen();
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5001");
    w->EtsiEdellinen();  // nothing before the first: from the end
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5003");
    // No match: the window stays.
    reg::storedFindCondition() = customerIs(9999);
    w->EtsiSeuraava();
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5003");
    // One match being the current record: stays on it.
    reg::storedFindCondition() = customerIs(1002);
    // From 5003 the search has to pass the end to reach 5002. The second call then goes all the
    // way round and comes back to 5002.
    w->EtsiSeuraava();
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5002");
    w->EtsiSeuraava();
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5002");
}

// Runs the wrap test once for SQLite and once for MariaDB, with the engine's name in the test's
// name.
INSTANTIATE_TEST_SUITE_P(Engines, FindRecords, ::testing::Values(Engine::SQLite, Engine::MariaDB),
                         [](const auto& info) { return kx::test::engineName(info.param); });

TEST_F(RegisterWindowTest, TheFindCommandAsksAndSearchesByRelation) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    runtime::frmEtsi& dialog = reg::registerFindDialog();
    // From the customer's name shown on the invoice: the invoices of Beta Oy.
    w->activeField = display(w, "NIMI", "R 1");
    // Queued before the command because the command waits in the dialog. The timer fires while the
    // dialog is open, fills it and presses OK, after which the command goes on to search.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(dialog.Label1->text(), "Nimi");
        dialog.Text1->setText("beta");
        dialog.Option1_1->setChecked(true);
        dialog.OKButton->click();
    });
    // activeField decides what is searched: here the customer's name, so the window goes from 5003
    // to Beta Oy's invoice 5002, and the small letters still match.
    w->Toolbar1_ButtonClick("etsi");
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5002");
    // From a field of the invoice: the find dialog and a Like on the text.
    w->activeField = field(w, "Laskutusaihe");
    // Changed directly in the table while the window shows 5002. The search must find the new text
    // in 5001, in the middle of the value and whatever the case.
    company->db().execute("UPDATE Laskut SET Laskutusaihe = 'Huolto maaliskuu' WHERE Laskunro = 5001");
    QTimer::singleShot(0, [&] {
        dialog.Text1->setText("MAALIS");
        dialog.OKButton->click();
    });
    w->Toolbar1_ButtonClick("etsi");
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5001");
    // A cancelled dialog forgets the condition: F3 no longer finds.
    QTimer::singleShot(0, [&] { dialog.CancelButton->click(); });
    w->Toolbar1_ButtonClick("etsi");
    EXPECT_FALSE(reg::storedFindCondition().has_value());
}

TEST_F(RegisterWindowTest, TheWindowsKeys) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    QLineEdit* box = field(w, "Laskutusaihe");
    box->setText("abc");
    // With the cursor at 0, an End that gets through shows as a move to 3, the length of "abc".
    box->setCursorPosition(0);
    press(box, Qt::Key_End, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(box->cursorPosition(), 0);  // never reached the field
    // The same key without modifiers does reach the field, which proves that the check above tests
    // the window's filtering.
    press(box, Qt::Key_End, Qt::NoModifier);
    EXPECT_EQ(box->cursorPosition(), 3);
    prompts().clear();
    press(box, Qt::Key_F1, Qt::ShiftModifier);  // nothing
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5003");
    press(box, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5002");
    press(box, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5003");
    // Stored beforehand so that F3 has something to repeat. F3 wraps from 5003 to 5001, and
    // Shift+F3 wraps backwards to 5003.
    reg::storedFindCondition() = customerIs(1001);
    press(box, Qt::Key_F3, Qt::NoModifier);
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5001");
    press(box, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5003");
    // A search in either direction would have moved to 5001, so staying on 5003 shows that the key
    // does nothing.
    press(box, Qt::Key_F3, Qt::ControlModifier);  // nothing
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5003");
}

TEST_F(RegisterWindowTest, ClosingAfterAFailedCheckAsksAndTheWindowFileKeepsThePlacement) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->resize(700, 500);
    // January has 31 days, so the check made on leaving the record fails, and data1Tag becomes
    // "Virhe".
    type(field(w, "Paivays"), "32.1.2025");
    w->Toolbar1_ButtonClick("edellinen");
    ASSERT_EQ(w->data1Tag, "Virhe");
    // Drops the message from the failed move, so that the close's own messages start at index 0.
    // The answers are used in the order queued: Ok for the date message, then No, which keeps the
    // window open.
    prompts().clear();
    prompts().answer(platform::ui::answer::Ok);  // the check's message again
    prompts().answer(platform::ui::answer::No);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(messages().value(0), "Päivämäärä 'Päiväys' on virheellinen.");
    EXPECT_EQ(messages().value(1), "Suljetaanko tallentamatta tietoja.");
    EXPECT_TRUE(w->isVisible());
    w->grid1()->setColumnWidthChars(2, 14);
    w->grid1()->events().columnWidthChanged(2);
    w->button("lukitse")->setChecked(true);
    // The date is still invalid, so the second close asks the same two questions. Yes lets it
    // close without saving.
    prompts().answer(platform::ui::answer::Ok);
    prompts().answer(platform::ui::answer::Yes);
    QPointer<reg::RegisterWindow> guard(w);
    EXPECT_TRUE(w->close());
    const QString file = windowFile();
    EXPECT_TRUE(file.contains("[LASKUT]")) << file.toStdString();
    EXPECT_TRUE(file.contains("WindowWidth=")) << file.toStdString();
    EXPECT_TRUE(file.contains("Locked=1")) << file.toStdString();
    EXPECT_TRUE(file.contains("Grid1ColWidth1=")) << file.toStdString();
    // The stored date is still there, so the rejected text was not written over it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Paivays = #03/09/2025#"), 1);

    // Closed in the list view: the placement goes under the list's section.
    // The edits of the record shown are written by the closing.
    reg::RegisterWindow* again = open("Laskut");
    ASSERT_TRUE(again);
    type(field(again, "Laskutusaihe"), "Suljettaessa");
    // The view showing at the close chooses the section, so switch to the list before closing.
    again->showListView(true);
    EXPECT_TRUE(again->Grid2->isVisible());
    EXPECT_TRUE(again->close());
    const QString after = windowFile();
    EXPECT_TRUE(after.contains("[GLASKUT]")) << after.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = 5003 AND Laskutusaihe = 'Suljettaessa'"), 1);
}

TEST_F(RegisterWindowTest, ATwinItsOpenerClosesGoesWithoutAskingAgain) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    dispatch::LomakeMaarittely = "ASIAKK.FLD";
    QPointer<reg::RegisterWindow> twin;
    // Queued first because AvaaLomake does not return until the twin is closed. The steps inside
    // run while it is open.
    QTimer::singleShot(0, [&] {
        twin = reg::lastOpenedRegisterWindow();
        // "12a" is not a number, so the save made by the close fails.
        type(field(twin, "Asiakasnum"), "12a");
        twin->close();  // the save's check fails: the twin stays shown
        EXPECT_TRUE(twin->isVisible());
        type(field(twin, "Asiakasnum"), "1004");
        // A customer is stored with its name (one without asks first).
        type(field(twin, "Nimi"), "Neljäs Oy");
        twin->Toolbar1_ButtonClick("tallenna");  // mended, the check passes
        twin->close();
    });
    reg::AvaaLomake(1, QString("uusi"));
    // A QPointer turns null when its object is deleted, so this shows that the closed twin is
    // hidden but still exists and can be closed again below.
    ASSERT_TRUE(twin);
    EXPECT_FALSE(twin->isVisible());
    twin->data1Tag = "Virhe";  // as if its last check had failed
    // This tag marks a close made by the opener. It must win over the "Virhe" set above, which
    // would otherwise bring up the questions.
    runtime::setTag(twin, "Suljetaan");
    prompts().clear();
    EXPECT_TRUE(twin->close());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(RegisterWindowTest, CodeListsCurrenciesAndCheckBoxes) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* invoices = open("Laskut");
    ASSERT_TRUE(invoices);
    QComboBox* terms = nullptr;
    // Several combo boxes share the object name Combo1, so the bound column tells which one holds
    // the payment terms.
    for (auto* c : invoices->findChildren<QComboBox*>("Combo1"))
        if (c->property("dataField").toString() == "Maksuehto") terms = c;
    ASSERT_TRUE(terms);
    QStringList items;
    for (int i = 0; i < terms->count(); ++i) items << terms->itemText(i);
    EXPECT_EQ(items, QStringList({"7 pv netto", "14 pv netto", "30 pv netto"}));

    // A definition of our own with a currency list and the three kinds of check box.
    auto& db = company->db();
    db.execute("CREATE TABLE currencies (code TEXT(3), rate DOUBLE)");
    // Inserted with SEK before EUR, so the expected list, a blank and then EUR and SEK, shows that
    // the window sorts the codes.
    db.execute("INSERT INTO currencies VALUES ('SEK', 11.5)");
    db.execute("INSERT INTO currencies VALUES ('EUR', 1)");
    db.execute("CREATE TABLE Valinnat (Nro LONG PRIMARY KEY, Valuutta TEXT(3), A TEXT(1), B TEXT(1), C LONG)");
    db.execute("INSERT INTO Valinnat VALUES (1, 'EUR', 'y', 'K', 1)");
    db.execute("INSERT INTO Valinnat VALUES (2, 'SEK', 'N', 'E', 0)");
    db.execute("INSERT INTO Valinnat VALUES (3, NULL, 'X', NULL, 10)");
    // The form definition is looked for in this folder, so it must be set before the form is
    // opened.
    core::SovellusKansio = company->folder().path();
    // The fourth part of a column line gives its kind: a currency list for Valuutta, and YN, KE
    // and 10 for the check boxes A, B and C.
    kx::test::writeFileBytes(core::SovellusKansio + "VALINNAT.FLD",
                             "[Form]\r\nCaption=Valinnat\r\nRecordSource=SELECT * FROM Valinnat ORDER BY Nro\r\n\r\n"
                             "[Main Table Columns]\r\nNro ,Numero ,8 ,I ,1\r\nValuutta ,Valuutta ,5 ,C Currency_code ,1\r\n"
                             "A ,Aktiivinen ,1 ,YN ,1\r\nB ,Kelpaa ,1 ,KE ,1\r\nC ,Lippu ,1 ,10 ,1\r\n");
    dispatch::LomakeMaarittely = "VALINNAT.FLD";
    reg::AvaaLomake();
    reg::RegisterWindow* w = reg::lastOpenedRegisterWindow();
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    QComboBox* currency = combo(w, "Combo1", 0);
    ASSERT_TRUE(currency);
    items.clear();
    for (int i = 0; i < currency->count(); ++i) items << currency->itemText(i);
    EXPECT_EQ(items, QStringList({"", "EUR", "SEK"}));
    EXPECT_EQ(runtime::tagOf(w->label("lblCurrencyFieldNo")), "0");
    // The boxes A, B and C as one text, 1 for ticked, so "001" means that C alone is ticked.
    const auto ticks = [&] {
        QString t;
        for (int i = 0; i < 3; ++i)
            t += qobject_cast<QCheckBox*>(runtime::controlElement(w, "Check1", i))->isChecked() ? '1' : '0';
        return t;
    };
    // The window opens on the last record. The unknown "X" and the Null leave their boxes empty,
    // while 10 ticks its box just as 1 does in record 1.
    EXPECT_EQ(ticks(), "001");  // record 3: "X", Null, 10
    w->Toolbar1_ButtonClick("ensimmainen");
    EXPECT_EQ(ticks(), "111");  // "y", "K", 1
    w->Toolbar1_ButtonClick("seuraava");
    EXPECT_EQ(ticks(), "000");  // "N", "E", 0
    // Ticking writes the stored value into the bound box, saved with the record.
    qobject_cast<QCheckBox*>(runtime::controlElement(w, "Check1", 1))->setChecked(true);
    // Index 1 is column B of record 2, whose "E" is replaced by "K", the ticked value of its KE
    // kind.
    EXPECT_EQ(text(w, "Check1Text", 1)->text(), "K");
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Valinnat WHERE Nro = 2 AND B = 'K'"), 1);
}
