// The purchase payment entry window on a company of its own: rows typed and
// stored as the cursor leaves them, the defaults, the refused moves, the
// vouchers browsed by buttons and keys, a stored payment changed, dropped
// or deleted, the closing question and the dispatcher's command. After each
// step the invoices' MAKSUT_MK and MAKSAMATTA agree with their payments.

#include "common/grid_typing.h"
#include "common/key_steps.h"
#include "dispatch/openers.h"
#include "platform/grid/spread_grid.h"
#include "purchase_fixture.h"
#include "purchases/MakskirOstot.h"
#include "purchases/openers.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace Qt::StringLiterals;
using kx::platform::Money;
using kx::platform::grid::EditModeEvent;
using kx::platform::grid::LeaveCellEvent;
namespace p = kx::purchases;
namespace ui = kx::platform::ui;

namespace {

class PaymentWindow : public kx::test::PaymentLedger {
  protected:
    void SetUp() override {
        PaymentLedger::SetUp();
        run(u"INSERT INTO YHTIO (NIMI) VALUES ('Osto Oy')"_s);
    }
    // A payment stored by the entry function, as an earlier session left it.
    qint64 stored(int nro, int voucher, const QString& amount, const QString& date = u"1.6.2026"_s) {
        p::PaymentCells r = row(QString::number(nro), date, u"1910"_s, QString::number(voucher), amount);
        p::LastPayment last;
        return p::TallennaMaksu(db, r, 2, 2, last).id;
    }
    // Ends the edit of a cell as the user would after typing the text.
    static void typeCell(p::MakskirOstot& w, int col, int row, const QString& text) {
        w.Spread1->setActiveCell(col, row);
        w.Spread1->setText(col, row, text);
        w.Spread1->events().editMode(EditModeEvent{col, row, false, true});
    }
    // Moves the cursor from the active cell to another row; false when the
    // window kept it.
    static bool leave(p::MakskirOstot& w, int newRow, int newCol = 1) {
        LeaveCellEvent e{w.Spread1->activeColumn(), w.Spread1->activeRow(), newCol, newRow};
        w.Spread1->events().leaveCell(e);
        if (!e.cancel) w.Spread1->setActiveCell(e.newCol, e.newRow);
        return !e.cancel;
    }
    static void press(QWidget* target, int key, Qt::KeyboardModifiers mods) {
        QKeyEvent down(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(target, &up);
    }
    QStringList prompted() const {
        QStringList out;
        for (const auto& s : prompts.shown()) out << s.prompt;
        return out;
    }
};

}  // namespace

TEST_F(PaymentWindow, AFirstPaymentGetsItsDefaultsAndIsStoredWhenTheCursorLeavesTheRow) {
    p::MakskirOstot w;
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), u"Maksujen kirjaus"_s);
    EXPECT_EQ(w.Panel3D7->text(), u"Osto Oy"_s);
    EXPECT_EQ(w.Panel3D2[1]->text(), u"0"_s);
    EXPECT_TRUE(w.Panel3D2[0]->text().isEmpty());
    EXPECT_FALSE(w.SSCommand_Poista->isEnabled());

    typeCell(w, p::kPayInvoice, 1, u"1"_s);
    EXPECT_EQ(w.Spread1->text(p::kPayNumber, 1), u"L1"_s);
    EXPECT_EQ(w.Spread1->text(p::kPayDate, 1), QDate::currentDate().toString(u"dd.MM.yyyy"_s));
    EXPECT_EQ(w.Spread1->text(p::kPayVoucher, 1), u"1"_s);
    EXPECT_TRUE(w.Spread1->text(p::kPayAccount, 1).isEmpty());
    EXPECT_EQ(w.Spread1->text(p::kPayAmount, 1), u"100,00"_s);
    EXPECT_EQ(w.Text1[0]->text(), u"L1"_s);
    EXPECT_EQ(w.Text1[3]->text(), u"Toimittaja Oy"_s);
    EXPECT_EQ(w.Text1[5]->text(), u"100,00"_s);

    // Without a ledger account the row stays, with the cursor on the account.
    prompts.clear();
    EXPECT_FALSE(leave(w, 2));
    EXPECT_EQ(prompts.last().prompt, u"Pankkitili (tilinumero kirjanpidossa) puuttuu."_s);
    EXPECT_EQ(w.Spread1->activeColumn(), p::kPayAccount);
    EXPECT_EQ(w.Spread1->activeRow(), 1);
    EXPECT_EQ(count(u"OMAKSUT"_s), 0);

    typeCell(w, p::kPayAccount, 1, u"01910"_s);
    EXPECT_EQ(w.Spread1->text(p::kPayAccount, 1), u"1910"_s);
    w.Spread1->setText(p::kPayAmount, 1, u"50"_s);
    EXPECT_TRUE(leave(w, 2));
    EXPECT_TRUE(w.Spread1->isLocked(p::kPayInvoice, 1));
    EXPECT_FALSE(w.Spread1->text(p::kPayId, 1).isEmpty());
    EXPECT_EQ(w.Panel3D2[1]->text(), u"1"_s);
    EXPECT_EQ(w.Panel3D2[2]->text(), u"1910"_s);
    EXPECT_EQ(sums(1), u"50.00/50.00"_s);

    // The second row copies the row above and proposes the unpaid amount;
    // 30.00 after 50.00 on 100.00 leaves 20.00.
    typeCell(w, p::kPayInvoice, 2, u"1"_s);
    EXPECT_EQ(w.Spread1->text(p::kPayVoucher, 2), u"1"_s);
    EXPECT_EQ(w.Spread1->text(p::kPayAccount, 2), u"1910"_s);
    EXPECT_EQ(w.Spread1->text(p::kPayAmount, 2), u"50,00"_s);
    w.Spread1->setText(p::kPayAmount, 2, u"30"_s);
    EXPECT_TRUE(leave(w, 1));
    EXPECT_EQ(sums(1), u"80.00/20.00"_s);
    EXPECT_EQ(w.Panel3D4->text(), u"80,00"_s);
    // Leaving a stored row stores nothing again; below the data the cursor
    // lands on the first empty row.
    EXPECT_FALSE(leave(w, 9));  // the cursor goes to the first empty row instead
    EXPECT_EQ(w.Spread1->activeRow(), 3);
    EXPECT_EQ(w.Spread1->activeColumn(), 1);
    EXPECT_EQ(count(u"OMAKSUT"_s), 2);
    // The cursor on a stored row shows its invoice.
    w.show();
    QApplication::processEvents();
    w.Spread1->setTopRow(1);
    EXPECT_TRUE(leave(w, 2));
    EXPECT_EQ(w.Text1[5]->text(), u"20,00"_s);
    kx::test::keepPicture(w, "MakskirOstot.png", QSize(1000, 560));
}

// Payments typed as a person types them into the purchase payment entry:
// keys into the focused grid and its editor, the new-voucher button clicked
// with the mouse, the questions answered through the prompt service; the
// payments and the invoices' sums read back from the database.
TEST_F(PaymentWindow, TypedRowsAreCheckedAndStoredAsTyped) {
    const QString today = QDate::currentDate().toString(u"dd.MM.yyyy"_s);
    struct Case {
        const char* name;
        bool paidToday;        // a payment of invoice 2 dated today, voucher 5, first
        QStringList keys;      // playSteps
        std::vector<int> answers;
        QStringList prompts;   // shown, in order
        QString row1;          // cells 1 to 7 of row 1 afterwards, "|"-joined
        QStringList stored;    // invoice|date|account|voucher|amount, in order
        QString sums;          // paid/unpaid of invoice 1
        QString cursor;        // active column,row afterwards
    };
    const Case cases[] = {
        {"an invoice number and Tab show the invoice and propose the row", false, {u"1\t"_s}, {},
         {}, u"1|L1|"_s + today + u"||1||100,00"_s, {}, u"0.00/100.00"_s, u"2,1"_s},
        {"a whole row and Enter store the payment", false, {u"1\t\t\t1910\t\t\t30\n"_s}, {}, {},
         u"1|L1|"_s + today + u"|1910|1||30,00"_s, {u"1|"_s + today + u"|1910|1|30.00"_s},
         u"30.00/70.00"_s, u"1,2"_s},
        {"typing over a number gives what was typed", false, {u"2\t"_s, u"<Backtab>"_s, u"1\t"_s},
         {}, {}, u"1|L1|"_s + today + u"||1||100,00"_s, {}, u"0.00/100.00"_s, u"2,1"_s},
        {"typing over an amount gives what was typed", false,
         {u"1\t\t\t1910\t\t\t30"_s, u"<Backtab>"_s, u"\t25\n"_s}, {}, {},
         u"1|L1|"_s + today + u"|1910|1||25,00"_s, {u"1|"_s + today + u"|1910|1|25.00"_s},
         u"25.00/75.00"_s, u"1,2"_s},
        // The refused number is typed over; its refusal no longer holds the
        // row once the number is right.
        {"an unknown invoice is refused and typed over", false,
         {u"9\t"_s, u"<Backtab>"_s, u"2\t\t\t1910\n"_s}, {}, {u"Laskua '9' ei löydy."_s},
         u"2|L2|"_s + today + u"|1910|1||40,00"_s, {u"2|"_s + today + u"|1910|1|40.00"_s},
         u"0.00/100.00"_s, u"1,2"_s},
        // A refused date let Tab go on to the account: the next typing went
        // there and the payment was stored with that account.
        {"a refused date keeps the cursor in its cell for the next typing", false,
         {u"1\t\t31.02.2026\t"_s, u"28.02.2026\t1910\n"_s}, {},
         {u"Päiväys 31.02.2026 virheellinen."_s}, u"1|L1|28.2.2026|1910|1||100,00"_s,
         {u"1|28.02.2026|1910|1|100.00"_s}, u"100.00/0.00"_s, u"1,2"_s},
        {"a refused invoice keeps the cursor in its cell for the next typing", false,
         {u"9\t"_s, u"2\t\t\t1910\n"_s}, {}, {u"Laskua '9' ei löydy."_s},
         u"2|L2|"_s + today + u"|1910|1||40,00"_s, {u"2|"_s + today + u"|1910|1|40.00"_s},
         u"0.00/100.00"_s, u"1,2"_s},
        {"+ stores a finished row and starts a new voucher", false,
         {u"1\t\t\t1910\t"_s, u"<+>"_s}, {}, {}, u"||||||"_s,
         {u"1|"_s + today + u"|1910|1|100.00"_s}, u"100.00/0.00"_s, u"1,1"_s},
        {"+ ends the edit of the cell and stores the row", false,
         {u"1\t\t\t1910"_s, u"<+>"_s}, {}, {}, u"||||||"_s,
         {u"1|"_s + today + u"|1910|1|100.00"_s}, u"100.00/0.00"_s, u"1,1"_s},
        {"+ on a row that cannot be stored asks; No keeps it", false, {u"1\t"_s, u"<+>"_s},
         {ui::answer::Ok, ui::answer::No},
         {u"Pankkitili (tilinumero kirjanpidossa) puuttuu."_s,
          u"Maksun kirjaus kesken.  Jatketaanko tallentamatta maksurivin tietoja?"_s},
         u"1|L1|"_s + today + u"||1||100,00"_s, {}, u"0.00/100.00"_s, u"4,1"_s},
        {"+ on a row that cannot be stored asks; Yes drops it", false, {u"1\t"_s, u"<+>"_s},
         {ui::answer::Ok, ui::answer::Yes},
         {u"Pankkitili (tilinumero kirjanpidossa) puuttuu."_s,
          u"Maksun kirjaus kesken.  Jatketaanko tallentamatta maksurivin tietoja?"_s},
         u"||||||"_s, {}, u"0.00/100.00"_s, u"1,1"_s},
        {"after a payment dated today today is proposed again", true, {u"1\t"_s}, {}, {},
         u"1|L1|"_s + today + u"|1910|6||100,00"_s, {u"2|"_s + today + u"|1910|5|10.00"_s},
         u"0.00/100.00"_s, u"2,1"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(u"DELETE FROM OMAKSUT"_s);
        run(u"UPDATE OSTOLASK SET MAKSUT_MK = 0, MAKSAMATTA = LASKU_MK"_s);
        if (c.paidToday) stored(2, 5, u"10"_s, today);
        ui::ScriptedPrompts answers;  // this case's answers only
        p::MakskirOstot w;
        w.Form_Load();
        ASSERT_TRUE(kx::test::activate(w));
        for (int a : c.answers) answers.answer(a);
        kx::test::playSteps(c.keys, {{u"+"_s, w.SSCommand_Uusi}});
        QStringList shown;
        for (const auto& m : answers.shown()) shown << m.prompt;
        EXPECT_EQ(shown, c.prompts);
        QStringList row1;
        for (int col = 1; col <= p::kPayAmount; ++col) row1 << w.Spread1->text(col, 1);
        EXPECT_EQ(row1.join(u'|'), c.row1);
        QStringList payments;
        for (kx::platform::db::Recordset rs = db.openRecordset(
                 u"SELECT LASKU_NRO, MAKSUPV, PANKKI, TOSITE, MAKSUT_MK FROM OMAKSUT ORDER BY ID"_s,
                 kx::platform::db::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            payments << QStringList{rs.value(0).toText(), rs.value(1).toDate().toString(u"dd.MM.yyyy"_s),
                                    rs.value(2).toText(), rs.value(3).toText(),
                                    rs.value(4).toMoney().toText(2)}
                            .join(u'|');
        EXPECT_EQ(payments, c.stored);
        EXPECT_EQ(sums(1), c.sums);
        EXPECT_EQ(u"%1,%2"_s.arg(w.Spread1->activeColumn()).arg(w.Spread1->activeRow()), c.cursor);
        if (std::string(c.name).starts_with("a whole row"))
            kx::test::keepPicture(w, "MakskirOstot_typed.png", QSize(1000, 560));
        answers.answer(ui::answer::Yes);  // what is left unstored is dropped on closing
        w.close();
    }
}

// An invoice whose total was raised after it had been paid: the first row
// used to propose the whole new total while the window showed the small open
// amount, and Enter booked it, leaving the invoice paid twice over. The open
// amount is proposed, and an amount over it is asked about.
TEST_F(PaymentWindow, TheOpenAmountIsProposedAndAnAmountOverItIsAsked) {
    const QString today = QDate::currentDate().toString(u"dd.MM.yyyy"_s);
    const QString over =
        u"Maksu 30,00 e on suurempi kuin laskun maksamatta oleva summa 10,00 e.  "
        u"Kirjataanko maksu?"_s;
    struct Case {
        const char* name;
        QStringList keys;
        std::vector<int> answers;
        QStringList prompts;
        QString amount;  // column 7 of row 1 afterwards
        QString sums;    // paid/unpaid of invoice 1
        QString cursor;
    };
    const Case cases[] = {
        {"the open amount is proposed and stored", {u"1\t\t\t1910\n"_s}, {}, {}, u"10,00"_s,
         u"110.00/0.00"_s, u"1,2"_s},
        {"more than is open, No keeps the row on its amount", {u"1\t\t\t1910\t\t\t30\n"_s},
         {ui::answer::No}, {over}, u"30,00"_s, u"100.00/10.00"_s, u"7,1"_s},
        {"more than is open, Yes stores it", {u"1\t\t\t1910\t\t\t30\n"_s},
         {ui::answer::Yes}, {over}, u"30,00"_s, u"130.00/-20.00"_s, u"1,2"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(u"DELETE FROM OMAKSUT"_s);
        run(u"UPDATE OSTOLASK SET LASKU_MK = 100, MAKSUT_MK = 0, MAKSAMATTA = 100 WHERE NRO = 1"_s);
        stored(1, 5, u"100"_s);
        run(u"UPDATE OSTOLASK SET LASKU_MK = 110, MAKSAMATTA = 10 WHERE NRO = 1"_s);
        ui::ScriptedPrompts answers;
        p::MakskirOstot w;
        w.Form_Load();
        ASSERT_TRUE(kx::test::activate(w));
        for (int a : c.answers) answers.answer(a);
        kx::test::playSteps(c.keys, {});
        QStringList shown;
        for (const auto& m : answers.shown()) shown << m.prompt;
        EXPECT_EQ(shown, c.prompts);
        EXPECT_EQ(w.Spread1->text(p::kPayAmount, 1), c.amount);
        EXPECT_EQ(sums(1), c.sums);
        EXPECT_EQ(u"%1,%2"_s.arg(w.Spread1->activeColumn()).arg(w.Spread1->activeRow()), c.cursor);
        answers.answer(ui::answer::Yes);
        w.close();
    }
}

TEST_F(PaymentWindow, RefusedChecksKeepTheCursorOnce) {
    stored(2, 9, u"40"_s, u"31.12.2019"_s);
    p::MakskirOstot w;
    w.Form_Load();
    EXPECT_EQ(w.Panel3D2[1]->text(), u"9"_s);
    EXPECT_EQ(w.Panel3D2[0]->text(), u"31.12.2019"_s);

    // A fully paid invoice asks; No leaves the row unfilled and refuses one move.
    prompts.answer(ui::answer::No);
    typeCell(w, p::kPayInvoice, 1, u"2"_s);
    EXPECT_EQ(prompts.last().prompt,
              u"Lasku 2 on kokonaan maksettu!  Kirjataanko maksu tällä laskunumerolla?"_s);
    EXPECT_EQ(prompts.last().style & ui::style::DefaultButton2, ui::style::DefaultButton2);
    EXPECT_TRUE(w.Spread1->text(p::kPayVoucher, 1).isEmpty());
    EXPECT_FALSE(leave(w, 2));
    prompts.clear();
    prompts.answer(ui::answer::Yes);
    typeCell(w, p::kPayInvoice, 1, u"2"_s);
    EXPECT_EQ(w.Spread1->text(p::kPayDate, 1), u"01.01.2020"_s);
    EXPECT_EQ(w.Spread1->text(p::kPayVoucher, 1), u"10"_s);
    // What is open is proposed, nothing for a paid invoice: its total would
    // pay it twice.
    EXPECT_EQ(w.Spread1->text(p::kPayAmount, 1), u"0,00"_s);

    // A voucher number below the last asks on the only row; 0 is refused.
    struct Case {
        QString voucher;
        int answer;
        QString message;
        bool moves;
    };
    const Case cases[] = {
        {u"5"_s, ui::answer::No, u"Viimeisin tositenumero 9.  Käytätkö tositenumeroa 5?"_s, false},
        {u"0"_s, ui::answer::Yes, u"Tositenumero 0 virheellinen."_s, false},
        {u"9"_s, 0, QString(), true},
    };
    w.Spread1->setText(p::kPayAmount, 1, u"9999999"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voucher.toStdString());
        prompts.clear();
        if (c.answer) prompts.answer(c.answer);
        typeCell(w, p::kPayVoucher, 1, c.voucher);
        EXPECT_EQ(prompts.shown().empty() ? QString() : prompts.last().prompt, c.message);
        EXPECT_EQ(leave(w, 2), c.moves);
        if (!c.moves) {
            EXPECT_EQ(w.Spread1->activeRow(), 1);
        }
    }
    EXPECT_EQ(sums(2), u"10000039.00/-9999999.00"_s);

    // An amount of 0: the edit warns and lets go, the store refuses on column 7.
    prompts.clear();
    typeCell(w, p::kPayInvoice, 2, u"1"_s);
    typeCell(w, p::kPayAmount, 2, u"0"_s);
    EXPECT_EQ(prompts.last().prompt, u"Maksu 0 e.  Virhe."_s);
    w.Spread1->setActiveCell(p::kPayText, 2);
    EXPECT_FALSE(leave(w, 3));
    EXPECT_EQ(prompted().mid(prompted().size() - 2),
              (QStringList{u"Maksu 0 e.  Virhe."_s, u"Maksu 0 e.  Ei voi tallentaa."_s}));
    EXPECT_EQ(w.Spread1->activeColumn(), p::kPayAmount);
    EXPECT_EQ(sums(1), u"0.00/100.00"_s);

    // Closing with that unsaved row asks; No keeps the window.
    prompts.clear();
    prompts.answer(ui::answer::No);
    EXPECT_FALSE(w.close());
    EXPECT_EQ(prompts.last().prompt,
              u"Maksun kirjaus kesken.  Suljetaanko tallentamatta maksurivin tietoja."_s);
    prompts.answer(ui::answer::Yes);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(count(u"OMAKSUT"_s), 2);
}

TEST_F(PaymentWindow, VouchersAreBrowsedByButtonsKeysAndSearch) {
    p::MakskirOstot w;
    w.Form_Load();
    // No payments at all: the buttons do nothing, the search finds nothing.
    w.SSCommand_Alkuun_Click();
    w.SSCommand_Edellinen_Click();
    w.SSCommand_Seuraava_Click();
    EXPECT_EQ(w.Spread1->lastDataRow(), 0);
    prompts.type(u"12"_s);
    w.SSCommand_Etsi_Click();
    EXPECT_EQ(prompts.last().prompt, u"Tositetta 12 ei löydy!"_s);
    EXPECT_EQ(prompts.last().title, u"Maksutietojen haku"_s);

    stored(1, 3, u"10"_s);
    stored(1, 12, u"20"_s);
    stored(2, 12, u"5,50"_s);
    stored(2, 20, u"1"_s);
    // An empty grid: next looks above 999999 and starts a new voucher;
    // previous takes the highest voucher.
    w.SSCommand_Seuraava_Click();
    EXPECT_EQ(w.Spread1->lastDataRow(), 0);
    w.SSCommand_Edellinen_Click();
    EXPECT_EQ(w.Spread1->text(p::kPayVoucher, 1), u"20"_s);
    w.SSCommand_Alkuun_Click();
    EXPECT_EQ(w.Spread1->text(p::kPayVoucher, 1), u"3"_s);
    w.SSCommand_Edellinen_Click();  // nothing below the lowest
    EXPECT_EQ(w.Spread1->text(p::kPayVoucher, 1), u"3"_s);

    // Ctrl+PageDown moves one voucher, in the grid and elsewhere alike.
    press(w.Spread1, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(w.Spread1->text(p::kPayVoucher, 1), u"12"_s);
    press(w.Text1[0], Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(w.Spread1->text(p::kPayVoucher, 1), u"20"_s);
    press(w.Command1, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(w.Spread1->text(p::kPayVoucher, 1), u"12"_s);
    w.SSCommand_Viimeinen_Click();
    press(w.Spread1, Qt::Key_PageDown, Qt::ControlModifier);  // past the last: a new voucher
    EXPECT_EQ(w.Spread1->lastDataRow(), 0);

    // F3 in the grid searches; voucher 12 is loaded locked, with its total.
    prompts.type(u"12"_s);
    press(w.Spread1, Qt::Key_F3, Qt::NoModifier);
    EXPECT_EQ(w.Spread1->lastDataRow(), 2);
    EXPECT_TRUE(w.Spread1->isLocked(p::kPayAmount, 2));
    EXPECT_EQ(w.Spread1->text(p::kPayNumber, 2), u"L2"_s);
    EXPECT_EQ(w.Spread1->text(p::kPayAmount, 2), u"5,50"_s);
    EXPECT_EQ(w.Panel3D4->text(), u"25,50"_s);
    EXPECT_EQ(w.Spread1->activeRow(), 3);
    EXPECT_FALSE(w.Spread1->isLocked(p::kPayInvoice, 3));
    EXPECT_FALSE(w.SSCommand_Muokkaa->isEnabled());
    EXPECT_FALSE(w.SSCommand_Poista->isEnabled());
    // The cursor on a stored row switches the change buttons on.
    EXPECT_TRUE(leave(w, 1));
    EXPECT_TRUE(w.SSCommand_Muokkaa->isEnabled());
    EXPECT_EQ(w.SSCommand_Poista->toolTip(), u"Poista maksu"_s);
    EXPECT_EQ(w.Text1[0]->text(), u"L1"_s);

    // The duplicate check reports through the window.
    w.Command1_Click();
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Laskujen tarkistus. Ei löytynyt"_s));
}

TEST_F(PaymentWindow, AChangedPaymentIsReplacedWhenStoredAndKeptWhenDropped) {
    stored(2, 2, u"5"_s);  // another voucher to go to
    stored(1, 4, u"50"_s);
    const qint64 thirty = stored(1, 4, u"30"_s);
    EXPECT_EQ(sums(1), u"80.00/20.00"_s);
    p::MakskirOstot w;
    w.Form_Load();
    const auto openForChange = [&] {
        w.SSCommand_Viimeinen_Click();
        w.Spread1->setActiveCell(p::kPayInvoice, 1);
        ASSERT_TRUE(leave(w, 2));
        w.SSCommand_Muokkaa_Click();
    };

    // Opened for change: the row is editable and shows the invoice as if
    // the payment were not there; the stored payment is left as it was.
    openForChange();
    EXPECT_FALSE(w.Spread1->isLocked(p::kPayAmount, 2));
    EXPECT_FALSE(w.SSCommand_Muokkaa->isEnabled());
    EXPECT_TRUE(w.SSCommand_Poista->isEnabled());
    EXPECT_EQ(w.Text1[5]->text(), u"50,00"_s);
    EXPECT_EQ(sums(1), u"80.00/20.00"_s);

    // Dropped by a new voucher, by another voucher, by closing: nothing lost.
    struct Drop {
        const char* how;
        std::function<void()> drop;
    };
    const Drop drops[] = {
        {"new voucher", [&] { w.SSCommand_Uusi_Click(); }},
        {"another voucher", [&] { press(w.Spread1, Qt::Key_PageUp, Qt::ControlModifier); }},
        {"closing", [&] {
             prompts.answer(ui::answer::Yes);
             EXPECT_TRUE(w.close());
         }},
    };
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.how);
        if (std::string(d.how) != "new voucher") openForChange();
        d.drop();
        EXPECT_EQ(count(u"OMAKSUT"_s), 3);
        EXPECT_EQ(column(u"SELECT COUNT(*) FROM OMAKSUT WHERE ID = %1"_s.arg(thirty)).value(0), u"1"_s);
        EXPECT_EQ(sums(1), u"80.00/20.00"_s);
    }

    // Stored unchanged: 80.00 and 20.00 again, under a new ID; changed to
    // 25.00: 75.00 and 25.00.
    openForChange();
    EXPECT_TRUE(leave(w, 1));
    EXPECT_EQ(count(u"OMAKSUT"_s), 3);
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM OMAKSUT WHERE ID = %1"_s.arg(thirty)).value(0), u"0"_s);
    EXPECT_EQ(sums(1), u"80.00/20.00"_s);
    EXPECT_TRUE(w.Spread1->isLocked(p::kPayAmount, 2));
    w.Spread1->setActiveCell(p::kPayInvoice, 1);
    ASSERT_TRUE(leave(w, 2));
    w.SSCommand_Muokkaa_Click();
    w.Spread1->setText(p::kPayAmount, 2, u"25"_s);
    EXPECT_TRUE(leave(w, 1));
    EXPECT_EQ(sums(1), u"75.00/25.00"_s);
    EXPECT_EQ(count(u"OMAKSUT"_s), 3);
}

TEST_F(PaymentWindow, DeletionRemovesTheStoredPaymentOrOnlyTheGridRow) {
    stored(1, 4, u"50"_s);
    stored(2, 4, u"30"_s);
    p::MakskirOstot w;
    w.Form_Load();
    w.SSCommand_Alkuun_Click();
    w.Spread1->setActiveCell(p::kPayInvoice, 1);

    prompts.answer(ui::answer::No);
    w.SSCommand_Poista_Click();
    EXPECT_EQ(prompts.last().prompt,
              u"Tämä toiminta poistaa maksutiedon.\nLaskunumero 1\nMaksu 50,00 e\n\nJatketaanko?"_s);
    EXPECT_EQ(prompts.last().title, u"Maksun poisto"_s);
    EXPECT_EQ(count(u"OMAKSUT"_s), 2);

    prompts.answer(ui::answer::Yes);
    w.SSCommand_Poista_Click();
    EXPECT_EQ(count(u"OMAKSUT"_s), 1);
    EXPECT_EQ(sums(1), u"0.00/100.00"_s);
    EXPECT_EQ(sums(2), u"30.00/10.00"_s);
    EXPECT_EQ(w.Spread1->lastDataRow(), 1);
    EXPECT_EQ(w.Spread1->text(p::kPayInvoice, 1), u"2"_s);
    EXPECT_TRUE(w.Spread1->isLocked(p::kPayInvoice, 1));
    EXPECT_EQ(w.Text1[0]->text(), u"L2"_s);
    EXPECT_EQ(w.Panel3D4->text(), u"80,00"_s);  // the total waits for the next store

    // A row never stored only leaves the grid.
    typeCell(w, p::kPayInvoice, 2, u"1"_s);
    w.Spread1->setActiveCell(p::kPayInvoice, 2);
    prompts.answer(ui::answer::Yes);
    w.SSCommand_Poista_Click();
    EXPECT_EQ(w.Spread1->lastDataRow(), 1);
    EXPECT_EQ(count(u"OMAKSUT"_s), 1);
    EXPECT_FALSE(w.SSCommand_Poista->isEnabled());

    // A payment opened for change is still stored: deleting its row deletes it.
    w.Spread1->setActiveCell(p::kPayInvoice, 1);
    w.SSCommand_Muokkaa_Click();
    EXPECT_FALSE(w.Spread1->isLocked(p::kPayInvoice, 1));
    prompts.answer(ui::answer::Yes);
    w.SSCommand_Poista_Click();
    EXPECT_EQ(count(u"OMAKSUT"_s), 0);
    EXPECT_EQ(sums(2), u"0.00/40.00"_s);
    EXPECT_EQ(w.Spread1->lastDataRow(), 0);
}

TEST_F(PaymentWindow, TheMenuCommandOpensTheWindow) {
    kx::dispatch::resetOpeners();
    p::registerPurchaseOpeners();
    const kx::dispatch::Opener* opener = kx::dispatch::findOpener(u"MakskirOstot"_s);
    ASSERT_NE(opener, nullptr);
    kx::dispatch::OpenRequest load;
    load.target = u"MakskirOstot"_s;
    load.show = kx::dispatch::ShowKind::Load;
    load.tag = u"formload"_s;
    EXPECT_EQ(opener->open(load).tag, u"formload"_s);
    opener->unload();
    QApplication::processEvents();
    kx::dispatch::resetOpeners();
}

// Opened and closed without a row typed: no question, the window closes.
TEST_F(PaymentWindow, AnUntouchedWindowClosesWithoutAQuestion) {
    p::MakskirOstot w;
    w.Form_Load();
    w.show();
    QApplication::processEvents();
    prompts.clear();
    prompts.answer(ui::answer::No);
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(prompted().isEmpty()) << prompted().join(u'|').toStdString();
}

// A payment typed to the end of its row and the window closed at once was
// asked about as incomplete ("Suljetaanko tallentamatta"), and the answer
// Yes dropped it. A complete row is stored as the window closes; the
// question stays for a row its checks refuse.
TEST_F(PaymentWindow, AWindowClosedOnACompleteRowStoresIt) {
    auto* w = new p::MakskirOstot;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->Form_Load();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w) || QTest::qWaitForWindowExposed(w));
    kx::test::clickCell(*w->Spread1, p::kPayInvoice, 1);
    kx::test::typeText(u"1\t"_s);
    kx::test::clickCell(*w->Spread1, p::kPayAccount, 1);
    kx::test::typeText(u"1910\t"_s);
    EXPECT_EQ(w->Spread1->text(p::kPayAmount, 1), u"100,00"_s);
    prompts.clear();
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(
        prompted().contains(u"Maksun kirjaus kesken.  Suljetaanko tallentamatta "
                            u"maksurivin tietoja."_s))
        << prompted().join(u"\n"_s).toStdString();
    EXPECT_EQ(count(u"OMAKSUT"_s), 1);
    delete w;
}
