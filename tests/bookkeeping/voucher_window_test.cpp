// The voucher window browsing stored vouchers: the toolbar's arrows and the
// month view show them protected, the next voucher past the last opens a
// new one for entry, unprotecting is refused in the month view, and a save
// that fails keeps what is on screen through the fetch, the new voucher and
// the closing. Under xvfb-run with KX_SCREENSHOT_DIR set the window is
// saved as images while entering, while browsing and with a list open.

#include "bookkeeping/journal/Kirjaus.h"
#include "bookkeeping/openers.h"
#include "journal_window_fixture.h"
#include "core/context.h"
#include "dispatch/dispatcher.h"
#include "dispatch/openers.h"
#include "platform/grid/spread_grid.h"
#include "shell/shell_hooks.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;
namespace answer = kx::platform::ui::answer;

namespace {

// Fixture that gives each test a fresh company with a chart of three accounts, two balanced March
// vouchers and an open voucher window. The tests drive that window by calling its handlers
// directly, then check the grid, the journal table and the prompts. SetUp opens the window last,
// because accounts and cost centres added afterwards need a reopened window; the tests that add
// some close it, delete it and call openWindow again. With vouchers 1 and 2 stored, entry starts
// on voucher 3, a number many checks rely on.
class VoucherWindow : public kx::test::JournalWindowCompany {
  protected:
    void SetUp() override {
        JournalWindowCompany::SetUp();
        open(u"KIRJA"_s);
        // The dates between # signs are month first, so the fiscal year is the whole of 2026 and
        // the March vouchers fall inside it. Account 2370 is the one handed to both balance
        // calculations.
        run(u"INSERT INTO [Määrittelyt] ([Yhtiön nimi], [Tilivuoden alkupv], [Tilivuoden päättpv]) "
            "VALUES ('Testi Oy', #01/01/2026#, #12/31/2026#);\n"
            "INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, "
            "Saldo, Käyttökoodi) VALUES ('1910', 'Pankki', '1', 0, 0, 0, 0, '0');\n"
            "INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, "
            "Saldo, Käyttökoodi) VALUES ('2370', 'Tilikauden voitto', '1', 0, 0, 0, 0, 'T');\n"
            "INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, "
            "Saldo, Käyttökoodi) VALUES ('3000', 'Myynti', '5', 0, 0, 0, 0, 'V')"_s);
        // Voucher -1 a placeholder, 1 of ten rows, 2 of three rows, both in March.
        auto add = [&](int voucher, int rowNo, const QString& account, int amount) {
            // A positive amount is a debit and a negative one a credit. The day follows the
            // voucher number: voucher 1 is dated 2 March, voucher 2 is dated 3 March and the
            // placeholder -1 is dated 1 March.
            db.execute(u"INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, Selite, [Vienti mk]) "
                       "VALUES (?, ?, ?, ?, 'Myynti', ?)"_s,
                       {voucher, rowNo, QDate(2026, 3, voucher > 0 ? voucher + 1 : 1), account,
                        kx::platform::Money::fromUnits(amount)});
        };
        add(-1, 1, u"1910"_s, 5);
        // Odd rows debit 1910 by 10 and even rows credit 3000 by 10, so the ten rows sum to zero.
        // Ten is more than the three rows of voucher 2, which lets a test see whether leftover
        // rows are cleared.
        for (int r = 1; r <= 10; ++r) add(1, r, r % 2 ? u"1910"_s : u"3000"_s, r % 2 ? 10 : -10);
        add(2, 1, u"1910"_s, 100);
        add(2, 2, u"3000"_s, -60);
        add(2, 3, u"3000"_s, -40);
        // The rows above went straight into the table, past the window's posting. Recalculating
        // here makes the stored totals agree with the journal from the start, so a later mismatch
        // comes from the test itself.
        bk::LaskeSaldotUudelleen(db, n, u"2370"_s);
        openWindow();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use w
        // without checking it again.
        ASSERT_NE(w, nullptr);
    }
    // "Kirjaus" from the menu; w is the window it shows.
    void openWindow() { w = openVoucherWindow(); }
    void TearDown() override {
        // The window is closed first, while the openers and the company it works on still exist.
        closeVoucherWindow(w);
        kx::dispatch::resetOpeners();
        ChartCompany::TearDown();
    }
    // Gives the grid as one string, such as "1:1910 1:3000" for two rows of voucher 1. Grid rows
    // count from 1.
    QString shownRows() const {
        QStringList out;
        for (int r = 1; r <= w->Spread1->lastDataRow(); ++r)
            out << w->Spread1->text(bk::VcVoucher, r) + u":"_s + w->Spread1->text(bk::VcAccount, r);
        return out.join(u' ');
    }
    const bk::JournalNames& n = bk::journalNames(false);
    bk::Kirjaus* w = nullptr;
};

TEST_F(VoucherWindow, BrowsingShowsStoredVouchersProtected) {
    // The highest stored number is 2, so the window opens unprotected on 3.
    EXPECT_EQ(w->Text1[1]->text(), u"3"_s);
    EXPECT_FALSE(w->lukittu());
    kx::test::keepPicture(*w, "Kirjaus_entering.png", QSize(1100, 480));

    struct Step {
        const char* name;
        const char* key;
        const char* number;
        int rows;
        bool locked;
    };
    // Each step starts where the one before left the window, so the order matters. The second step
    // also shows that the placeholder -1 cannot be reached by going back from voucher 1. The step
    // to 3 leaves an empty voucher with nothing to save, and "last" then returns to 2.
    const Step steps[] = {
        {"first", "ensimmainen", "1", 10, true},
        {"previous of the first stays", "edellinen", "1", 10, true},
        {"next: 3 rows after 10 clear the rest", "seuraava", "2", 3, true},
        {"next past the last starts a new voucher", "seuraava", "3", 0, false},
        {"last", "viimeinen", "2", 3, true},
    };
    for (const Step& s : steps) {
        w->Toolbar1_ButtonClick(QString::fromLatin1(s.key));
        EXPECT_EQ(w->Text1[1]->text(), QString::fromLatin1(s.number)) << s.name;
        EXPECT_EQ(w->Spread1->lastDataRow(), s.rows) << s.name;
        EXPECT_EQ(w->lukittu(), s.locked) << s.name;
        EXPECT_EQ(w->Panel3D3->property("tag").toString(),
                  s.locked ? u"Selaus"_s : u"Kirjaus"_s) << s.name;
        EXPECT_EQ(w->Text1[0]->property("tag").toString(), s.locked ? u"Lukittu"_s : QString())
            << s.name;
    }
    // Voucher 2 is on screen after the last step. Its second row is stored as -60 and shows as
    // 60,00 in the credit column, without the sign.
    EXPECT_EQ(w->Spread1->text(bk::VcCredit, 2), u"60,00"_s);
    EXPECT_EQ(w->Text1[2]->text(), u"3000"_s);
    EXPECT_EQ(w->txtDebet->text(), u"100,00"_s);
    EXPECT_TRUE(w->PanelRow->text().startsWith(u"1910  Pankki"_s));
    kx::test::keepPicture(*w, "Kirjaus_browsing.png", QSize(1100, 480));

    // The month view: every row of March in voucher and row order.
    w->tbPaivita->setChecked(true);
    // The handler is called directly, so the test first sets the checked state that a click would
    // have given the button.
    w->Toolbar1_ButtonClick(u"paivita"_s);
    // Ten rows of voucher 1 and three of voucher 2 make 13; the placeholder's row is dated in
    // March too but is left out.
    EXPECT_EQ(w->Spread1->lastDataRow(), 13);
    EXPECT_TRUE(shownRows().startsWith(u"1:1910 1:3000"_s));
    EXPECT_TRUE(shownRows().endsWith(u"2:3000 2:3000"_s));
    // Unprotecting is refused there and changes nothing.
    prompts.clear();
    w->MnuUnLock_Click();
    EXPECT_TRUE(w->lukittu());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, u"Voit tehdä muutoksia vienteihin vain tositenäkymässä."_s);
    // The button is released as a click would do it. Since the refusal keeps the view protected,
    // the handler has to press the button back in, or it would show a state the window is not in.
    w->tbLukitse->setChecked(false);
    w->Toolbar1_ButtonClick(u"lukitse"_s);
    EXPECT_TRUE(w->tbLukitse->isChecked());
    EXPECT_TRUE(w->lukittu());
}

TEST_F(VoucherWindow, AFailedSaveKeepsTheVoucherOnScreen) {
    w->Spread1->setText(bk::VcAccount, 1, u"1910"_s);
    w->Spread1->setText(bk::VcDebit, 1, u"50"_s);
    // Account 9999 is not in the chart. Debit and credit are both 50, so the voucher balances and
    // the account is the one thing that stops the save.
    w->Spread1->setText(bk::VcAccount, 2, u"9999"_s);
    w->Spread1->setText(bk::VcCredit, 2, u"50"_s);
    // The cells are filled from code, so the test raises the changed flag itself. It must still be
    // up after the failed saves, as the entry is not stored yet.
    w->Spread1->setChanged(true);
    const QStringList before = rows(u"SELECT Tosite, Rivi FROM Päiväkirja ORDER BY Tosite, Rivi"_s);

    w->Toolbar1_ButtonClick(u"ensimmainen"_s);  // the fetch does not move
    EXPECT_EQ(w->Text1[1]->text(), u"3"_s);
    EXPECT_EQ(w->Spread1->text(bk::VcAccount, 2), u"9999"_s);
    EXPECT_EQ(prompts.last().prompt, u"Tiliä 9999 ei löydy!  Vientiä ei voi tallentaa."_s);
    // The failed save puts the cursor on the row with the unknown account.
    EXPECT_EQ(w->Spread1->activeRow(), 2);

    w->UusiTosite();  // the new voucher keeps it too
    EXPECT_EQ(w->Spread1->lastDataRow(), 2);

    prompts.clear();
    // Answers are used up in the order they are queued: the save attempted on closing shows the
    // account message first, then comes the question whether to close.
    prompts.answer(answer::Ok);  // the account message
    prompts.answer(answer::No);  // closing anyway? No keeps the window and the voucher
    EXPECT_FALSE(w->close());
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_TRUE(prompts.last().prompt.endsWith(u"Suljetaanko kirjausikkuna virheestä huolimatta?"_s));
    EXPECT_TRUE(w->Spread1->isChanged());
    EXPECT_EQ(rows(u"SELECT Tosite, Rivi FROM Päiväkirja ORDER BY Tosite, Rivi"_s), before);
    // Compares the balances kept with the accounts to balances worked out anew from the journal; a
    // half-done save would make them differ.
    EXPECT_EQ(bk::storedTotals(db, n), bk::recomputeTotals(db, n, u"2370"_s));

    // A confirmation that is cancelled writes nothing and keeps the voucher.
    w->Spread1->setText(bk::VcAccount, 2, u"3000"_s);
    // With the account corrected the voucher could be saved, so from here the confirmation this
    // menu item turns on decides the outcome.
    w->MnuMessages->setChecked(true);
    prompts.answer(answer::Cancel);
    w->Toolbar1_ButtonClick(u"seuraava"_s);
    EXPECT_EQ(w->Text1[1]->text(), u"3"_s);
    EXPECT_EQ(rows(u"SELECT Tosite, Rivi FROM Päiväkirja ORDER BY Tosite, Rivi"_s), before);
    prompts.answer(answer::Ok);
    // An empty string means the voucher was posted; the query below then finds both rows under
    // number 3.
    EXPECT_EQ(w->KirjaaTosite(), QString());
    EXPECT_EQ(rows(u"SELECT Tili FROM Päiväkirja WHERE Tosite = 3 ORDER BY Rivi"_s),
              (QStringList{u"1910"_s, u"3000"_s}));
}

}  // namespace

namespace {

TEST_F(VoucherWindow, ACostCentreListOpensUnderItsCellAndFollowsTheTyping) {
    run(u"INSERT INTO Kustannuspaikat VALUES ('K1', 'Keskus');\n"
        "INSERT INTO Kustannuspaikat VALUES ('M2', 'Myymälä')"_s);
    // The window was opened before the cost centres existed, so it is replaced by a new one that
    // loads them.
    w->close();
    delete w;
    w = nullptr;
    openWindow();
    ASSERT_NE(w, nullptr);
    w->resize(1100, 480);
    // A child widget counts as visible only when its window is shown, and the pending events must
    // run before the positions are compared.
    w->show();
    QApplication::processEvents();

    w->Spread1->setText(bk::VcAccount, 1, u"1910"_s);
    w->Spread1->setActiveCell(bk::VcCostCentre, 1);
    // A lower-case m has to find the code M2, so the match ignores case.
    kx::platform::grid::KeyPressEvent press{'m'};
    w->Spread1->events().keyPress(press);
    QListWidget* list = w->List1[1];
    ASSERT_TRUE(list->isVisible());
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_TRUE(list->currentItem()->text().startsWith(u"M2"_s));
    const QRect cell = w->Spread1->cellRect(bk::VcCostCentre, 1);
    // cellRect is in the grid's coordinates and the list's geometry in the window's, hence mapTo.
    // QRect's bottom is its last pixel row inside, so a cell with top 40 and height 20 ends at 59
    // and the list starts at 60.
    EXPECT_EQ(list->geometry().top(), w->Spread1->mapTo(w, cell.bottomLeft()).y() + 1);
    kx::test::keepPicture(*w, "Kirjaus_list.png", QSize(1100, 480));

    int key = Qt::Key_Up;
    // The handler takes the key by reference and sets it to 0 when it has used it, so the grid
    // does not also move its cursor.
    w->Spread1_KeyDown(key, Qt::NoModifier);
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(list->currentItem()->text().startsWith(u"K1"_s));
    key = Qt::Key_Return;
    w->Spread1_KeyDown(key, Qt::NoModifier);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(w->Spread1->text(bk::VcCostCentre, 1), u"K1"_s);

    // The account list follows the typed code; nothing selected keeps the text.
    w->Spread1->setActiveCell(bk::VcAccount, 2);
    w->Spread1->setText(bk::VcAccount, 2, u"ZZ"_s);
    press = {'Z'};
    w->Spread1->events().keyPress(press);
    // No account starts with ZZ, so the list has no current row, and accepting it must leave the
    // typed text alone.
    EXPECT_EQ(w->List1[0]->currentRow(), -1);
    w->acceptGridList();
    EXPECT_EQ(w->Spread1->text(bk::VcAccount, 2), u"ZZ"_s);
}

}  // namespace

namespace {

TEST_F(VoucherWindow, TheHeaderSpreadsADateAndMovesAnAcceptedNumber) {
    // Two rows of the new voucher 3, written as they are typed.
    for (int r = 1; r <= 2; ++r) {
        w->Spread1->setText(bk::VcAccount, r, r == 1 ? u"1910"_s : u"3000"_s);
        w->Spread1->setText(r == 1 ? bk::VcDebit : bk::VcCredit, r, u"25"_s);
        // The call gets a copy, so it cannot alter the loop counter.
        int row = r;
        w->TallennaVienti(row);
    }
    // The two rows need different dates, since that is what brings up the question when the header
    // date is left.
    w->Spread1->setText(bk::VcDate, 1, u"2.3.2026"_s);
    w->Spread1->setText(bk::VcDate, 2, u"5.3.2026"_s);

    struct DateCase {
        const char* name;
        int answer;
        const char* rowDate;
    };
    // Cancel comes first because OK gives the rows one date, after which there would be nothing
    // left to ask. The header keeps the new date in both cases.
    const DateCase dates[] = {{"Cancel keeps the rows' dates", answer::Cancel, "5.3.2026"},
                              {"OK spreads the date", answer::Ok, "10.3.2026"}};
    for (const DateCase& c : dates) {
        prompts.clear();
        prompts.answer(c.answer);
        w->Text1[0]->setText(u"10.3.2026"_s);
        w->Text1_LostFocus(0);
        ASSERT_EQ(prompts.shown().size(), 1u) << c.name;
        EXPECT_TRUE(prompts.last().prompt.startsWith(u"Tositteella on kirjauksia eri päivämäärille."_s));
        EXPECT_EQ(w->Spread1->text(bk::VcDate, 2), QString::fromLatin1(c.rowDate)) << c.name;
        EXPECT_EQ(w->Text1[0]->text(), u"10.3.2026"_s) << c.name;
    }

    // A number in use is refused; an accepted one moves the stored rows at once.
    prompts.clear();
    w->Text1[1]->setText(u"2"_s);
    // QLineEdit::setText clears the modified flag, which typing would have set, so it is raised by
    // hand before the field is left.
    w->Text1[1]->setModified(true);
    w->numberLostFocus();
    EXPECT_EQ(prompts.last().prompt, u"Tositenumero 2 on jo käytössä."_s);
    EXPECT_EQ(w->Text1[1]->text(), u"3"_s);
    prompts.answer(answer::Yes);
    w->Text1[1]->setText(u"12"_s);
    w->Text1[1]->setModified(true);
    w->numberLostFocus();
    EXPECT_EQ(prompts.last().prompt, u"Vaihdatko tositenumeron 3 -> 12"_s);
    // Both rows are found under 12 and none under 3, so the change reached the table without a
    // separate save.
    EXPECT_EQ(rows(u"SELECT Tosite FROM Päiväkirja WHERE Tosite > 2 ORDER BY Rivi"_s),
              (QStringList{u"12"_s, u"12"_s}));
    EXPECT_EQ(bk::storedTotals(db, n), bk::recomputeTotals(db, n, u"2370"_s));
}

}  // namespace

namespace {

TEST_F(VoucherWindow, CtrlAPostsTheRowVatAndPlusBalancesToTheCounterAccount) {
    run(u"UPDATE Tilit SET Tilikoodi = 'MYYNTI', AlvPros = 24 WHERE Tilinumero = '3000';\n"
        "INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, "
        "Saldo, Käyttökoodi, Tilikoodi, AlvPros) VALUES ('2939', 'Alv-velka', '1', 0, 0, 0, 0, "
        "'0', '301', 24)"_s);
    w->close();
    delete w;
    w = nullptr;
    openWindow();
    ASSERT_NE(w, nullptr);
    // Stops here if the reopened window did not pick 2939 as its sales VAT account, since the
    // amounts below depend on it.
    ASSERT_EQ(w->vat.MyyntiAlvTili, u"2939"_s);

    w->Spread1->setText(bk::VcAccount, 1, u"3000"_s);
    w->Spread1->setText(bk::VcCredit, 1, u"124"_s);
    int row = 1;
    w->TallennaVienti(row);
    // The cursor stands on the empty row 2, and the command works on the row above it.
    w->Spread1->setActiveCell(bk::VcAccount, 2);
    w->LaskeALVb22->trigger();  // Ctrl+A
    // The credit of 124 includes 24 % VAT: 124 * 24 / 124 = 24 goes to row 2 on the VAT account,
    // and 100 stays on the sales row. The cursor moves on to row 3.
    EXPECT_EQ(w->Spread1->text(bk::VcCredit, 1), u"100,00"_s);
    EXPECT_EQ(w->Spread1->text(bk::VcAccount, 2), u"2939"_s);
    EXPECT_EQ(w->Spread1->text(bk::VcCredit, 2), u"24,00"_s);
    EXPECT_EQ(w->Spread1->text(bk::VcCode, 2), u"301"_s);
    EXPECT_EQ(w->Spread1->activeRow(), 3);

    w->Text1[2]->setText(u"1910"_s);
    int key = Qt::Key_Plus;
    // Plus posts what is missing to the counter account in the header: credits of 100 and 24
    // against no debit give a debit of 124 on 1910, and the difference falls to 0,00.
    w->Spread1_KeyDown(key, Qt::KeypadModifier);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(w->Spread1->text(bk::VcAccount, 3), u"1910"_s);
    EXPECT_EQ(w->Spread1->text(bk::VcDebit, 3), u"124,00"_s);
    EXPECT_EQ(w->txtKirjausero->text(), u"0,00"_s);
    // Columns are joined with a bar and credits are negative; -100, -24 and 124 sum to zero. All
    // three rows are already stored, with no separate save call.
    EXPECT_EQ(rows(u"SELECT Tili, [Vienti mk] FROM Päiväkirja WHERE Tosite = 3 ORDER BY Rivi"_s),
              (QStringList{u"3000|-100"_s, u"2939|-24"_s, u"1910|124"_s}));
    EXPECT_EQ(bk::storedTotals(db, n), bk::recomputeTotals(db, n, u"2370"_s));
    // The "+" that posted the difference is not typed into the cell.
    kx::platform::grid::KeyPressEvent press{'+'};
    w->Spread1->events().keyPress(press);
    // Key down and key press arrive as separate events, so clearing the key in the first is not
    // enough; the character has to be cleared here as well.
    EXPECT_EQ(press.charCode, 0);
}

}  // namespace
