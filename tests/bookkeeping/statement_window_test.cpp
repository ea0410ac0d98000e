// The bank statement window on a small company: a TITO statement put
// together after the banks' record description is read into the header and
// the grid, the user's accounts are typed into the rows, bad rows are
// refused with nothing written, and the statement posts one two-row voucher
// per transaction with the totals following. Under xvfb-run with
// KX_SCREENSHOT_DIR set the window with its statement is saved as an image.

#include "bookkeeping/journal/pick_lists.h"
#include "bookkeeping/journal/voucher_save.h"
#include "bookkeeping/statements/Kirjaus_tiliote.h"
#include "bookkeeping/statements/statement_grid.h"
#include "core/context.h"
#include "core/ini_settings.h"
#include "shell/MDIForm1.h"
#include "chart_fixture.h"
#include "core/settings_texts.h"
#include "platform/grid/spread_grid.h"
#include "tito_records.h"

#include <QAction>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;
using namespace kx::test::tito;

namespace {

constexpr int kAccountCol = 5, kDebitCol = 12, kCreditCol = 13;

class StatementWindow : public kx::test::ChartCompany {
  public:
    void SetUp() override {
        ChartCompany::SetUp();
        open(u"KIRJA"_s);
        addAccounts({
            {"1910", "Pankki", "1", "0"}, {"2370", "Tilikauden voitto", "1", "T"},
            {"3000", "Myynti", "5", "V"}, {"7680", "Pankkikulut", "5", "V"},
        });
        run(u"INSERT INTO [Määrittelyt] ([Tilivuoden alkupv], [Tilivuoden päättpv]) VALUES "
            "(#01/01/2024#, #12/31/2024#);\n"
            "INSERT INTO Titotilit (Tilinumero, Pankkitilinumero) VALUES "
            "('1910', 'FI21 1234 5600 0007 85')"_s);
    }
    // Opening 100,00; a deposit of 123,45 and a fee of 12,50 in March 2024.
    QString writeStatement() {
        const QString path = folder.file(u"tiliote.txt"_s);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file({t00(u"12345600000785"_s, u"240301"_s, u"240331"_s, 10000),
                      t10(1, u"240304"_s, u"VIITESIIRTO"_s, 12345, u"Asiakas Oy"_s),
                      t10(2, u"240305"_s, u"PALVELUMAKSU"_s, -1250, u"Pankki"_s)}));
        return path;
    }
    int journalRows() { return rows(u"SELECT COUNT(*) FROM Päiväkirja"_s).first().toInt(); }
    // The window's head: bank account, ledger account and its name, opening
    // balance, deposits, withdrawals and closing balance.
    static QStringList headOf(const bk::statements::Kirjaus_tiliote& w) {
        return {w.txtPankkitili->text(), w.txtPKPTili->text(), w.txtKPTilinimi->text(),
                w.txtAlkusaldo->text(),  w.txtDebet->text(),   w.txtKredit->text(),
                w.txtLoppusaldo->text()};
    }
    // The head of the statement writeStatement() writes.
    const QStringList kStatementHead{u"12345600000785"_s, u"1910"_s,  u"Pankki"_s, u"100,00"_s,
                                     u"123,45"_s,         u"12,50"_s, u"210,95"_s};
    const bk::JournalNames& n = bk::journalNames(false);
};

TEST_F(StatementWindow, ReadsTheStatementIntoHeaderAndGrid) {
    bk::statements::Kirjaus_tiliote w(db, u"2370"_s, u"01.03.2024"_s);
    EXPECT_EQ(w.windowTitle(), u"Tositetiliotteen kirjaus"_s);
    w.readFile(writeStatement());
    EXPECT_EQ(w.windowTitle(), u"Tositetiliotteen kirjaus - tiliote.txt"_s);
    EXPECT_EQ(headOf(w), kStatementHead);
    EXPECT_EQ(w.txtTosite->text(), u"1-2"_s);
    ASSERT_EQ(w.Spread1->lastDataRow(), 2);
    const QStringList grid{w.Spread1->text(2, 1), w.Spread1->text(7, 1),
                           w.Spread1->text(kCreditCol, 1), w.Spread1->text(2, 2),
                           w.Spread1->text(7, 2), w.Spread1->text(kDebitCol, 2)};
    EXPECT_EQ(grid, (QStringList{u"04.03.2024"_s, u"VIITESIIRTO Asiakas Oy"_s, u"123,45"_s,
                                 u"05.03.2024"_s, u"PALVELUMAKSU Pankki"_s, u"12,50"_s}));
    EXPECT_TRUE(w.Spread1->isChanged());

    // The ledger account field's look-up: the mapping as the user stored it.
    const struct {
        QString typed, name, bank;
    } lookups[] = {{u"1910"_s, u"Pankki"_s, u"FI21 1234 5600 0007 85"_s},
                   {u"3000"_s, u"Myynti"_s, QString()},
                   {u"9999"_s, QString(), QString()},
                   {QString(), QString(), QString()},
                   {u"1910"_s, u"Pankki"_s, u"FI21 1234 5600 0007 85"_s}};
    for (const auto& l : lookups) {
        w.txtPKPTili->setText(l.typed);
        w.txtPKPTili_LostFocus();
        EXPECT_EQ(w.txtKPTilinimi->text(), l.name) << l.typed.toStdString();
        EXPECT_EQ(w.txtPankkitili->text(), l.bank) << l.typed.toStdString();
    }

    // Typed amounts keep one positive amount per row; the totals follow.
    w.Spread1->setText(kDebitCol, 1, u"-125,50"_s);
    w.Spread1->events().editMode({kDebitCol, 1, false, true});
    EXPECT_EQ(w.Spread1->text(kDebitCol, 1), QString());
    EXPECT_EQ(w.Spread1->text(kCreditCol, 1), u"125,50"_s);
    EXPECT_EQ(w.txtDebet->text(), u"125,50"_s);

    // Alt+Insert's row carries the date of the row it is inserted above.
    w.Spread1->setActiveCell(kAccountCol, 2);
    w.LisaaRivi();
    EXPECT_EQ(w.Spread1->text(2, 2), u"05.03.2024"_s);
    EXPECT_EQ(w.Spread1->text(7, 3), u"PALVELUMAKSU Pankki"_s);
    w.PoistaRivi();
    EXPECT_EQ(w.Spread1->lastDataRow(), 2);

    // Keeping the rows for later writes no journal row, and they come back
    // into a new window without voucher numbers.
    prompts.clear();
    w.mTallenna->trigger();
    EXPECT_TRUE(prompts.last().prompt.startsWith(
        u"Tositetiliotteen tiedot tallennettu täydentämistä varten.\nVientejä ei tallennettu"_s));
    EXPECT_FALSE(w.Spread1->isChanged());
    EXPECT_EQ(rows(u"SELECT Rivi, Tosite, Selite, [Vienti mk] FROM Tositetiliote ORDER BY Rivi"_s),
              (QStringList{u"1|0|VIITESIIRTO Asiakas Oy|-125.5"_s,
                           u"2|0|PALVELUMAKSU Pankki|12.5"_s}));
    {
        bk::statements::Kirjaus_tiliote reopened(db, u"2370"_s, u"01.03.2024"_s);
        EXPECT_EQ(reopened.Spread1->lastDataRow(), 2);
        EXPECT_EQ(reopened.Spread1->text(kCreditCol, 1), u"125,50"_s);
        EXPECT_EQ(reopened.Spread1->text(3, 1), QString());
        EXPECT_EQ(reopened.txtKredit->text(), u"12,50"_s);
        EXPECT_FALSE(reopened.Spread1->isChanged());
    }

    // A changed grid asks at the close; Cancel keeps the window and writes nothing.
    w.Spread1->setText(7, 1, u"Muutettu"_s);
    w.Spread1->events().editMode({7, 1, false, true});
    prompts.answer(kx::platform::ui::answer::Cancel);
    w.reject();
    EXPECT_EQ(prompts.last().prompt, u"Tallennetaanko?"_s);
    EXPECT_EQ(journalRows(), 0);
    // The file name is kept per company only by a close that is not refused.
    EXPECT_EQ(kx::core::LueTiedostoAsetus(bk::statements::statementSettingsFile(), u"Tiedostonimi"_s),
              QString());
}

// A statement kept for completion came back with its rows only: no bank
// account, no ledger account and no opening balance, the closing balance the
// rows' net, and the posting asked for the ledger account the user could not
// give; nothing could be posted until the file was read again. It comes back
// whole and posts.
TEST_F(StatementWindow, AStatementKeptForCompletionComesBackWholeAndPosts) {
    {
        bk::statements::Kirjaus_tiliote w(db, u"2370"_s, u"01.03.2024"_s);
        w.readFile(writeStatement());
        w.Spread1->setText(kAccountCol, 1, u"3000"_s);
        prompts.clear();
        w.mTallenna->trigger();
        EXPECT_TRUE(prompts.last().prompt.startsWith(u"Tositetiliotteen tiedot tallennettu"_s));
        w.reject();
    }
    EXPECT_EQ(journalRows(), 0);
    bk::statements::Kirjaus_tiliote w(db, u"2370"_s, u"01.03.2024"_s);
    ASSERT_EQ(w.Spread1->lastDataRow(), 2);
    EXPECT_EQ(headOf(w), kStatementHead);
    EXPECT_EQ(w.Spread1->text(kAccountCol, 1), u"3000"_s);

    w.Spread1->setText(kAccountCol, 2, u"7680"_s);
    prompts.clear();
    w.mKirjaa->trigger();
    EXPECT_EQ(prompts.last().prompt,
              u"Tositetiliote tallennettu kirjanpidon tositteiksi.\nTositenumerot 1-2"_s);
    EXPECT_EQ(journalRows(), 4);
    EXPECT_EQ(bk::storedTotals(db, n), bk::recomputeTotals(db, n, u"2370"_s));
    w.reject();
    // Posted, the statement is kept no more, nor its head.
    bk::statements::Kirjaus_tiliote again(db, u"2370"_s, u"01.03.2024"_s);
    EXPECT_EQ(again.Spread1->lastDataRow(), 0);
    EXPECT_EQ(again.txtPKPTili->text(), QString());
    EXPECT_EQ(again.txtAlkusaldo->text(), QString());
}

TEST_F(StatementWindow, RefusesBadRowsAndPostsTwoRowsPerTransaction) {
    bk::statements::Kirjaus_tiliote w(db, u"2370"_s, u"01.03.2024"_s);
    w.readFile(writeStatement());
    kx::test::keepPicture(w, "Kirjaus_tiliote.png", QSize(1100, 520));

    // Bad input: a clear message and nothing written.
    const struct {
        const char* what;
        QString account1, account2, counter;
        QString message;
    } refusals[] = {
        {"no account", u"3000"_s, QString(), u"1910"_s, u"Tilinumero puuttuu."_s},
        {"account outside the chart", u"3000"_s, u"7999"_s, u"1910"_s, u"Tiliä ei löydy."_s},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        w.Spread1->setText(kAccountCol, 1, r.account1);
        w.Spread1->setText(kAccountCol, 2, r.account2);
        w.txtPKPTili->setText(r.counter);
        prompts.clear();
        w.KirjaaTiliote();
        ASSERT_EQ(prompts.shown().size(), 2u);
        EXPECT_EQ(prompts.shown().front().prompt, r.message);
        // The refused rows are kept for completion.
        EXPECT_TRUE(prompts.last().prompt.startsWith(u"Tositetiliotteen tiedot tallennettu"_s));
        EXPECT_EQ(journalRows(), 0);
        EXPECT_FALSE(w.vouchersAdded());
    }

    w.Spread1->setText(kAccountCol, 2, u" 7680 "_s);
    prompts.clear();
    w.KirjaaTiliote();
    EXPECT_EQ(prompts.last().prompt,
              u"Tositetiliote tallennettu kirjanpidon tositteiksi.\nTositenumerot 1-2"_s);
    EXPECT_EQ(prompts.last().title, u"Tositetiliotteen kirjaus"_s);
    EXPECT_TRUE(w.vouchersAdded());
    EXPECT_FALSE(w.Spread1->isChanged());
    EXPECT_EQ(w.txtTosite->text(), u"1-2"_s);
    EXPECT_EQ(w.Spread1->text(kAccountCol, 2), u"7680"_s);
    // The bank rows carry the transaction's text too, not the bank account's name.
    EXPECT_EQ(rows(u"SELECT Tosite, Rivi, Tili, Selite, [Vienti mk] FROM Päiväkirja ORDER BY "
                   "Tosite, Rivi"_s),
              (QStringList{u"1|1|3000|VIITESIIRTO Asiakas Oy|-123.45"_s, u"1|2|1910|VIITESIIRTO Asiakas Oy|123.45"_s,
                           u"2|1|7680|PALVELUMAKSU Pankki|12.5"_s, u"2|2|1910|PALVELUMAKSU Pankki|-12.5"_s}));
    EXPECT_EQ(bk::storedTotals(db, n), bk::recomputeTotals(db, n, u"2370"_s));
    // The kept statement is gone; each account and description is learned once.
    EXPECT_EQ(rows(u"SELECT Tosite, Tili, Selite FROM Tositetiliote ORDER BY Rivi"_s),
              (QStringList{u"2|3000|VIITESIIRTO Asiakas Oy"_s, u"2|7680|PALVELUMAKSU Pankki"_s}));
    // Posted rows need no question at the close.
    prompts.clear();
    w.reject();
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(kx::core::LueTiedostoAsetus(bk::statements::statementSettingsFile(), u"Tiedostonimi"_s),
              folder.file(u"tiliote.txt"_s));
    bk::statements::Kirjaus_tiliote again(db, u"2370"_s, u"01.03.2024"_s);
    EXPECT_EQ(again.txtFilename->text(), folder.file(u"tiliote.txt"_s));
    EXPECT_EQ(again.Spread1->lastDataRow(), 0);

    // The next statement learns its accounts from the posted one.
    again.readFile(writeStatement());
    EXPECT_EQ(again.Spread1->text(kAccountCol, 1), u"3000"_s);
    EXPECT_EQ(again.Spread1->text(kAccountCol, 2), u"7680"_s);
    // The same statement again: the already-posted question is answered Yes.
    prompts.answer(kx::platform::ui::answer::Yes);
    prompts.answer(kx::platform::ui::answer::Yes);
    prompts.clear();
    again.KirjaaTiliote();
    EXPECT_EQ(prompts.last().prompt,
              u"Tositetiliote tallennettu kirjanpidon tositteiksi.\nTositenumerot 3-4"_s);
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM Tositetiliote"_s), QStringList{u"2"_s});
}


namespace grid = kx::platform::grid;

void typeInto(bk::statements::Kirjaus_tiliote& w, int col, int row, QChar c) {
    w.Spread1->setActiveCell(col, row);
    grid::KeyPressEvent press{c.unicode()};
    w.Spread1->events().keyPress(press);
    if (press.charCode) w.Spread1->setText(col, row, w.Spread1->text(col, row) + c);
}

int keyDown(bk::statements::Kirjaus_tiliote& w, int key) {
    grid::KeyDownEvent down{key, {}};
    w.Spread1->events().keyDown(down);
    return down.keyCode;
}

TEST(StatementGrid, EntryDateChangeQuestions) {
    const struct {
        QDate last, date;
        QString question;
    } cases[] = {
        {QDate(2024, 3, 1), QDate(2024, 3, 31), QString()},
        {QDate(2023, 3, 1), QDate(2024, 3, 5), u"Vaihtuuko kirjausvuosi: 2023 -> 2024 ?"_s},
        {QDate(2024, 3, 1), QDate(2024, 4, 5), u"Vaihtuuko kirjauskuukausi: 3 -> 4 ?"_s},
        {QDate(2023, 12, 31), QDate(2024, 1, 1),
         u"Vaihtuuko kirjauskuukausi: 12 -> 1 ? ja vuosiluku: 2023 -> 2024 ?"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bk::statements::entryDateChangeQuestion(c.last, c.date), c.question);

    const struct {
        QString item, account, name;
    } picks[] = {
        {u"7680 - Pankkikulut"_s, u"7680"_s, u"Pankkikulut"_s},
        {u"7680   Pankkikulut"_s, u"7680"_s, u"Pankkikulut"_s},
        {u"191 - Kassa"_s, u"191 "_s, u"Kassa"_s},
        {u"3000 - - Erä"_s, u"3000"_s, u"- Erä"_s},
    };
    for (const auto& p : picks) {
        const bk::statements::AccountItemPick pick = bk::statements::accountItemPick(p.item);
        EXPECT_EQ(pick.account, p.account) << p.item.toStdString();
        EXPECT_EQ(pick.name, p.name) << p.item.toStdString();
    }
    EXPECT_EQ(bk::statements::codeItemPick(u"K12   Myymälä"_s), u"K12"_s);
    EXPECT_EQ(bk::statements::codeItemPick(QString()), QString());
}

TEST_F(StatementWindow, PickListsFollowTheTypingAndFillTheRow) {
    kx::core::IkkunaTiedosto = folder.file(u"kx4700.wnd"_s);
    run(u"UPDATE Tilit SET Saldo = 5 WHERE Tilinumero = '3000';\n"
        "UPDATE Tilit SET Ed_kausi = 2 WHERE Tilinumero = '7680';\n"
        "INSERT INTO Kustannuspaikat ([K-paikka], Nimi) VALUES ('K2', 'Tuotanto'), "
        "('K1', 'Myymälä');\n"
        "INSERT INTO Projektit (Projekti, Nimi) VALUES ('P7', 'Remontti')"_s);

    // Without the voucher window's choice every account is listed, never the
    // result account; "0" lists only the accounts with figures.
    {
        bk::statements::Kirjaus_tiliote w(db, u"2370"_s, u"01.03.2024"_s);
        EXPECT_TRUE(w.MnuShowAllAccounts->isChecked());
        EXPECT_EQ(kx::bookkeeping::pickItems(w.List1),
                  (QStringList{u"1910 - Pankki"_s, u"3000 - Myynti"_s, u"7680 - Pankkikulut"_s}));
        EXPECT_EQ(kx::bookkeeping::pickItems(w.List2),
                  (QStringList{QString(), u"K1   Myymälä"_s, u"K2   Tuotanto"_s}));
        EXPECT_EQ(kx::bookkeeping::pickItems(w.List3), (QStringList{QString(), u"P7   Remontti"_s}));
        w.MnuShowAllAccounts->trigger();
        EXPECT_EQ(kx::bookkeeping::pickItems(w.List1),
                  (QStringList{u"3000   Myynti"_s, u"7680   Pankkikulut"_s}));
    }
    kx::core::TallennaAsetus(kx::core::IkkunaTiedosto, u"[Kirjaus]"_s, u"AllAccountsInList"_s,
                             u"0"_s);
    bk::statements::Kirjaus_tiliote w(db, u"2370"_s, u"01.03.2024"_s);
    EXPECT_FALSE(w.MnuShowAllAccounts->isChecked());
    w.readFile(writeStatement());
    w.show();

    // "7" in the account column selects by prefix; Enter writes number and name.
    w.Spread1->setText(kAccountCol, 1, QString());
    typeInto(w, kAccountCol, 1, u'7');
    ASSERT_TRUE(w.List1->isVisible());
    EXPECT_EQ(w.List1->currentItem()->text(), u"7680   Pankkikulut"_s);
    kx::test::keepPicture(w, "Kirjaus_tiliote_list.png", QSize(1000, 560));
    // Down moves the selection and is not the grid's.
    EXPECT_EQ(keyDown(w, Qt::Key_Up), 0);
    EXPECT_EQ(w.List1->currentItem()->text(), u"3000   Myynti"_s);
    EXPECT_EQ(keyDown(w, Qt::Key_Down), 0);
    EXPECT_EQ(keyDown(w, Qt::Key_Return), int(Qt::Key_Return));
    EXPECT_FALSE(w.List1->isVisible());
    EXPECT_EQ(w.Spread1->text(kAccountCol, 1), u"7680"_s);
    EXPECT_EQ(w.Spread1->text(6, 1), u"Pankkikulut"_s);

    // The cost-centre list selects by content and writes the code alone.
    typeInto(w, 8, 2, u'y');
    ASSERT_TRUE(w.List2->isVisible());
    EXPECT_EQ(w.List2->currentItem()->text(), u"K1   Myymälä"_s);
    keyDown(w, Qt::Key_Tab);
    EXPECT_EQ(w.Spread1->text(8, 2), u"K1"_s);
    // Esc hides an open list and writes nothing.
    typeInto(w, 10, 2, u'P');
    ASSERT_TRUE(w.List3->isVisible());
    keyDown(w, Qt::Key_Escape);
    EXPECT_FALSE(w.List3->isVisible());
    EXPECT_EQ(w.Spread1->text(10, 2), u"P"_s);

    // Rows are filled in order: typing below the first empty row is refused
    // and the active cell goes to that row.
    prompts.clear();
    typeInto(w, 7, 5, u'x');
    EXPECT_EQ(prompts.last().prompt,
              u"Viennit on tallennettava taulukkoon riveittäin järjestyksessä."_s);
    EXPECT_EQ(w.Spread1->text(7, 5), QString());
    EXPECT_EQ(w.Spread1->activeRow(), 3);
    prompts.clear();
    typeInto(w, 7, 3, u'x');
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(StatementWindow, DateCellsAreCheckedWhenTheirEditEnds) {
    bk::statements::Kirjaus_tiliote w(db, u"2370"_s, u"01.03.2024"_s);
    w.readFile(writeStatement());
    const auto edit = [&](const QString& typed) {
        w.Spread1->setText(2, 1, typed);
        w.Spread1->events().editMode({2, 1, false, true});
        return w.Spread1->text(2, 1);
    };
    prompts.clear();
    EXPECT_EQ(edit(u"15.3.24"_s), u"15.3.2024"_s);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(edit(QString()), QString());
    EXPECT_EQ(prompts.last().prompt, u"Päiväys on pakollinen tieto."_s);
    EXPECT_EQ(prompts.last().title, u"Päivämäärän tarkistus"_s);
    // Outside the accounting year: the period message and an empty cell.
    prompts.clear();
    EXPECT_EQ(edit(u"5.1.2025"_s), QString());
    EXPECT_EQ(prompts.shown().size(), 1u);
    // Another month asks; No leaves the cell empty and the last date as it was.
    prompts.answer(kx::platform::ui::answer::No);
    EXPECT_EQ(edit(u"2.4.2024"_s), QString());
    EXPECT_EQ(prompts.last().prompt, u"Vaihtuuko kirjauskuukausi: 3 -> 4 ?"_s);
    prompts.answer(kx::platform::ui::answer::Yes);
    EXPECT_EQ(edit(u"2.4.2024"_s), u"2.4.2024"_s);
    prompts.clear();
    EXPECT_EQ(edit(u"20.4.2024"_s), u"20.4.2024"_s);
    EXPECT_TRUE(prompts.shown().empty());
    // Back to March for the check below: the question again, answered Yes.
    prompts.answer(kx::platform::ui::answer::Yes);
    EXPECT_EQ(edit(u"4.3.2024"_s), u"4.3.2024"_s);

    // Checking without posting says so when every row passes.
    w.Spread1->setText(kAccountCol, 1, u"3000"_s);
    w.Spread1->setText(kAccountCol, 2, u"7680"_s);
    prompts.answer(kx::platform::ui::answer::Yes);
    prompts.clear();
    w.mTarkista->trigger();
    EXPECT_EQ(prompts.last().prompt, u"Viennit tarkistettu. Virheitä ei havaittu."_s);
}

TEST_F(StatementWindow, RowCommandsAndColumnLayoutFollowTheGrid) {
    kx::core::IkkunaTiedosto = folder.file(u"kx4700.wnd"_s);
    {
        bk::statements::Kirjaus_tiliote w(db, u"2370"_s, u"01.03.2024"_s);
        w.readFile(writeStatement());
        const auto moveTo = [&](int row) {
            grid::LeaveCellEvent e{5, 1, 5, row};
            w.Spread1->events().leaveCell(e);
        };
        moveTo(2);
        EXPECT_TRUE(w.mLisaaRivi->isEnabled());
        EXPECT_TRUE(w.tbPoistaRivi->isEnabled());
        moveTo(3);
        EXPECT_FALSE(w.mPoistaRivi->isEnabled());
        EXPECT_FALSE(w.tbLisaaRivi->isEnabled());

        // The voucher type and the tax-filing code take digits only.
        EXPECT_EQ(w.Spread1->cellFormat(4, 1).charSet, kx::platform::grid::CharSet::Digits);
        EXPECT_EQ(w.Spread1->cellFormat(11, 1).charSet, kx::platform::grid::CharSet::Digits);
        EXPECT_EQ(w.Spread1->cellFormat(11, 1).maxLength, 8);

        EXPECT_FALSE(w.mSarakkeet[0]->isChecked());
        EXPECT_FALSE(w.Spread1->isColumnVisible(8));
        w.mSarakkeet[0]->trigger();
        EXPECT_TRUE(w.Spread1->isColumnVisible(8));
        EXPECT_DOUBLE_EQ(w.Spread1->columnWidthChars(8), 8);
        w.mSarPalauta->trigger();
        EXPECT_FALSE(w.Spread1->isColumnVisible(8));
        EXPECT_FALSE(w.mSarakkeet[0]->isChecked());
        // Shown again and kept at the close for the next opening.
        w.mSarakkeet[2]->trigger();
        w.Spread1->setChanged(false);
        w.reject();
    }
    QString file = kx::core::IkkunaTiedosto, section = u"[Kirjaus_tiliote]"_s;
    EXPECT_FALSE(kx::core::LueAsetus(file, section, u"Grid1ColWidth"_s).isEmpty());
    bk::statements::Kirjaus_tiliote again(db, u"2370"_s, u"01.03.2024"_s);
    EXPECT_TRUE(again.Spread1->isColumnVisible(10));
    EXPECT_TRUE(again.mSarakkeet[2]->isChecked());
    EXPECT_FALSE(again.mSarakkeet[0]->isChecked());
}

TEST_F(StatementWindow, F1OpensTheManualOfTheProgramKind) {
    kx::shell::MDIForm1 main;
    kx::core::OhjelmaKoodi = u"KIRJAX"_s;  // a kind without a manual: the message names it
    bk::statements::Kirjaus_tiliote w(db, u"2370"_s, u"01.03.2024"_s);
    QAction* help = nullptr;
    for (QAction* a : w.findChildren<QAction*>())
        if (a->shortcut() == QKeySequence(Qt::Key_F1)) help = a;
    ASSERT_NE(help, nullptr);
    prompts.clear();
    help->trigger();
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Ohjetiedostoa ei löydy: "_s));
    EXPECT_TRUE(prompts.last().prompt.endsWith(u"help/KIRJAX.pdf"_s));
}

}  // namespace
