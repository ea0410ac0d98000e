// The voucher window typed into as a bookkeeper types: keys go to the
// focused widget (the grid, its cell editor, the header fields) and the
// mouse clicks cells, and the journal, the chart's running totals and the
// footer totals are read afterwards. Each case of the table is one voucher
// typed into a fresh window.

#include "bookkeeping/journal/Kirjaus.h"
#include "bookkeeping/journal/journal.h"
#include "core/ini_settings.h"
#include "journal_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;

namespace {

class VoucherTyping : public kx::test::JournalWindowCompany {
  protected:
    void SetUp() override {
        JournalWindowCompany::SetUp();
        openCompanyOf2026();
        addAccounts({{"1100", "Koneet", "1", "0"},
                     {"1910", "Pankki", "1", "0"},
                     {"1920", "Säästötili", "1", "0"},
                     {"2370", "Tilikauden voitto", "1", "T"},
                     {"3000", "Myynti", "5", "V"}});
        // Every account has a figure, so the list of accounts in use holds them all.
        // The accounts with a figure are the list of accounts in use; 1920 is not.
        run(u"UPDATE Tilit SET Avaussaldo = 1 WHERE Tilinumero IN ('1100', '1910', '3000');\n"
            "UPDATE Tilit SET Saldo = 1 WHERE Tilinumero IN ('1100', '1910')"_s);
        // One voucher of March before, so the new one is voucher 2 of 3.3.2026.
        db.execute(
            u"INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, Selite, [Vienti mk]) "
            "VALUES (1, 1, #03/03/2026#, '1910', 'Alku', 0)"_s);
        // Twenty more in use, so that the list of accounts in use is not
        // widened to all of them.
        for (int i = 0; i < 20; ++i)
            db.execute(
                u"INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, "
                "Debet, Kredit, Saldo, Käyttökoodi) VALUES (?, ?, '1', 1, 0, 0, 1, '0')"_s,
                {QString::number(1500 + i), u"Saamiset %1"_s.arg(i + 1)});
        // The account list shows only the accounts in use.
        kx::core::TallennaAsetus(kx::core::IkkunaTiedosto, u"[Kirjaus]"_s, u"AllAccountsInList"_s,
                                 u"0"_s);
        w = openVoucherWindow();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->List1[0]->findItems(u"1920"_s, Qt::MatchStartsWith).isEmpty());
        w->resize(1100, 520);
        ASSERT_TRUE(kx::test::activate(*w));
    }
    void TearDown() override {
        closeVoucherWindow(w);
        kx::dispatch::resetOpeners();
        ChartCompany::TearDown();
    }
    void clickCell(int col, int row) { kx::test::clickCell(*w->Spread1, col, row); }
    // Types two rows: the first account in debit, the second in credit.
    void typeTwoRows(const QString& debitAccount, const QString& creditAccount,
                     const QString& amount) {
        clickCell(bk::VcAccount, 1);
        kx::test::typeText(debitAccount + u'\t');
        clickCell(bk::VcDebit, 1);
        kx::test::typeText(amount + u'\t');
        clickCell(bk::VcAccount, 2);
        kx::test::typeText(creditAccount + u'\t');
        clickCell(bk::VcCredit, 2);
        kx::test::typeText(amount + u'\n');
    }
    // A row typed: its account, then its amount into the debit or credit cell.
    void typeRow(int row, const QString& account, int amountColumn, const QString& amount) {
        clickCell(bk::VcAccount, row);
        kx::test::typeText(account + u'\t');
        clickCell(amountColumn, row);
        kx::test::typeText(amount + u'\t');
    }
    // A header box clicked, its text selected and typed over.
    static void typeOver(QLineEdit* box, const QString& text) {
        kx::test::click(box);
        kx::test::press(Qt::Key_End);
        kx::test::press(Qt::Key_Home, Qt::ShiftModifier);
        kx::test::typeText(text);
    }
    const bk::JournalNames& n_ = bk::journalNames(false);
    bk::Kirjaus* w = nullptr;
};

// What is done in the window: a cell clicked and typed into, a header
// field clicked (and typed into when text is given), a menu item of the
// window chosen, an item of the account list clicked, or a toolbar button
// clicked.
struct Step {
    enum Kind { Cell, Header, Menu, ListItem, Toolbar } kind;
    int col = 0, row = 0;
    const char16_t* text = u"";
    // The footer totals right after the step, "debit/credit/difference"
    // (nullptr: not looked at).
    const char16_t* totals = nullptr;
};
Step cell(int col, int row, const char16_t* text, const char16_t* totals = nullptr) {
    return {Step::Cell, col, row, text, totals};
}
Step header(int index, const char16_t* text, const char16_t* totals = nullptr) {
    return {Step::Header, 0, index, text, totals};
}
Step menu(const char16_t* name) { return {Step::Menu, 0, 0, name}; }
Step listItem(const char16_t* text) { return {Step::ListItem, 0, 0, text}; }
Step toolbar(const char16_t* key) { return {Step::Toolbar, 0, 0, key}; }

struct ShownCell {
    int col, row;
    const char16_t* text;
};

struct TypingCase {
    const char* name;
    std::vector<Step> steps;
    // The journal rows of the voucher: account|amount|date.
    std::vector<const char16_t*> journal;
    const char16_t* totals;  // "debit/credit/difference" at the end
    std::vector<ShownCell> cells;
    // The chart's running totals afterwards: account|debit|credit|balance of
    // the accounts the voucher moved (the balance sheet's open at 1), the
    // result account 2370 carrying the profit and loss accounts'.
    std::vector<const char16_t*> chart;
    const char16_t* message = nullptr;  // the one message shown (nullptr: none)
};

using namespace bk;  // the column names

const TypingCase kCases[] = {
    {"1910+Tab and 3000+Enter keep the typed accounts; a part of a number picks from the list",
     {cell(VcAccount, 1, u"11\t"), cell(VcDebit, 1, u"100\t", u"100,00/0,00/100,00"),
      cell(VcAccount, 2, u"1910\t"), cell(VcCredit, 2, u"60\t", u"100,00/60,00/40,00"),
      cell(VcAccount, 3, u"3000\n"), cell(VcCredit, 3, u"40\n", u"100,00/100,00/0,00")},
     {u"1100|100|2026-03-03", u"1910|-60|2026-03-03", u"3000|-40|2026-03-03"},
     u"100,00/100,00/0,00",
     {{VcDescription, 1, u"Koneet"}, {VcDescription, 2, u"Pankki"}, {VcDescription, 3, u"Myynti"}},
     {u"1100|100|0|101", u"1910|0|-60|-59", u"2370|0|-40|-40", u"3000|0|-40|-40"}},
    {"a typed account of the chart that the list of accounts in use lacks is kept",
     {cell(VcAccount, 1, u"11\t"), cell(VcAccount, 2, u"1920\t"),
      cell(VcDebit, 2, u"5\t", u"5,00/0,00/5,00")},
     {u"1100|0|2026-03-03", u"1920|5|2026-03-03"},
     u"5,00/0,00/5,00",
     {{VcAccount, 2, u"1920"}, {VcDescription, 2, u"Säästötili"}},
     {u"1920|5|0|5"}},
    {"an amount reaches the journal and the totals when a click leaves its cell",
     {cell(VcAccount, 1, u"1910\t"), cell(VcDebit, 1, u"250"),
      cell(VcAccount, 2, u"3000\t", u"250,00/0,00/250,00"), cell(VcCredit, 2, u"250"),
      header(2, u"", u"250,00/250,00/0,00")},
     {u"1910|250|2026-03-03", u"3000|-250|2026-03-03"},
     u"250,00/250,00/0,00",
     {},
     {u"1910|250|0|251", u"2370|0|-250|-250", u"3000|0|-250|-250"}},
    {"a negative debit moves to credit, a credit empties the debit",
     {cell(VcAccount, 1, u"1910\t"), cell(VcDebit, 1, u"-250\t", u"0,00/250,00/-250,00"),
      cell(VcAccount, 2, u"3000\t"), cell(VcDebit, 2, u"40\t"),
      cell(VcCredit, 2, u"100\t", u"0,00/350,00/-350,00")},
     {u"1910|-250|2026-03-03", u"3000|-100|2026-03-03"},
     u"0,00/350,00/-350,00",
     {{VcDebit, 1, u""}, {VcCredit, 1, u"250,00"}, {VcDebit, 2, u""}, {VcCredit, 2, u"100,00"}},
     {u"1910|0|-250|-249", u"2370|0|-100|-100", u"3000|0|-100|-100"}},
    {"a typed day is completed within the voucher's month and becomes the voucher date",
     {menu(u"MNaytaTositePv"), cell(VcAccount, 1, u"1910\t"), cell(VcDebit, 1, u"10\t"),
      cell(VcDate, 1, u"5\t")},
     {u"1910|10|2026-03-05"},
     u"10,00/0,00/10,00",
     {{VcDate, 1, u"5.3.2026"}},
     {u"1910|10|0|11"}},
    {"a date of another month is refused and leaves the row as it was",
     {menu(u"MNaytaTositePv"), cell(VcAccount, 1, u"1910\t"), cell(VcDebit, 1, u"10\t"),
      cell(VcDate, 1, u"2.4.2026\t")},
     {u"1910|10|2026-03-03"},
     u"10,00/0,00/10,00",
     {{VcDate, 1, u""}},
     {u"1910|10|0|11"},
     u"Voit kirjata tositteeseen vientejä vain yhdeltä kuukaudelta.\nJos kirjauskuukausi on "
     u"vaihtunut, niin merkitse kirjattavan tositteen päivä kohtaan 'Tositepäivä'."},
    {"a key typed over an account replaces it, and the list follows the new text alone",
     {cell(VcAccount, 1, u"1910\t"), cell(VcAccount, 1, u"3\t")},
     {u"3000|0|2026-03-03"},
     u"0,00/0,00/0,00",
     {{VcAccount, 1, u"3000"}, {VcDescription, 1, u"Myynti"}},
     {}},
    {"an amount still being typed when the new voucher button is clicked counts as typed",
     {cell(VcAccount, 1, u"1910\t"), cell(VcDebit, 1, u"30\t"), cell(VcAccount, 2, u"3000\t"),
      cell(VcDebit, 2, u"-30"), toolbar(u"uusi")},
     {u"1910|30|2026-03-03", u"3000|-30|2026-03-03"},
     u"0,00/0,00/0,00",
     {{VcAccount, 1, u""}, {VcDebit, 2, u""}, {VcCredit, 2, u""}},
     {u"1910|30|0|31", u"2370|0|-30|-30", u"3000|0|-30|-30"}},
    {"the + that posted the difference types no + later",
     {header(2, u"3000\t"), cell(VcAccount, 1, u"1910\t"), cell(VcDebit, 1, u"100\t"),
      cell(VcAccount, 2, u"+", u"100,00/100,00/0,00"), cell(VcDescription, 1, u"A+B\t")},
     {u"1910|100|2026-03-03", u"3000|-100|2026-03-03"},
     u"100,00/100,00/0,00",
     {{VcDescription, 1, u"A+B"}, {VcAccount, 2, u"3000"}, {VcCredit, 2, u"100,00"}},
     {u"1910|100|0|101", u"2370|0|-100|-100", u"3000|0|-100|-100"}},
    {"a click on the account list writes its account and name over the row's",
     {cell(VcAccount, 1, u"1910\t"), cell(VcDescription, 1, u"Oma selite\t"),
      cell(VcDebit, 1, u"7\t"), cell(VcAccount, 1, u""), listItem(u"3000")},
     {u"3000|7|2026-03-03"},
     u"7,00/0,00/7,00",
     {{VcAccount, 1, u"3000"}, {VcDescription, 1, u"Myynti"}},
     {u"2370|7|0|7", u"3000|7|0|7"}},
};

class VoucherTypingTable : public VoucherTyping,
                           public ::testing::WithParamInterface<TypingCase> {};

QString totalsOf(const bk::Kirjaus& w) {
    return w.txtDebet->text() + u'/' + w.txtKredit->text() + u'/' + w.txtKirjausero->text();
}

TEST_P(VoucherTypingTable, TypedAsABookkeeperTypes) {
    const TypingCase& c = GetParam();
    EXPECT_EQ(w->Text1[1]->text(), u"2"_s);
    EXPECT_EQ(w->Text1[0]->text(), u"3.3.2026"_s);
    int n = 0;
    for (const Step& s : c.steps) {
        const QString text = QString::fromUtf16(s.text);
        SCOPED_TRACE(testing::Message() << "step " << ++n);
        switch (s.kind) {
            case Step::Cell:
                clickCell(s.col, s.row);
                kx::test::typeText(text);
                break;
            case Step::Header:
                kx::test::click(w->Text1[s.row]);
                if (!text.isEmpty()) {
                    kx::test::press(Qt::Key_End);
                    kx::test::press(Qt::Key_Home, Qt::ShiftModifier);
                    kx::test::typeText(text);
                }
                break;
            case Step::Menu:
                w->findChild<QAction*>(text)->trigger();
                break;
            case Step::Toolbar: {
                QAction* action = w->Toolbar1->findChild<QAction*>(text);
                ASSERT_NE(action, nullptr);
                ASSERT_TRUE(action->isEnabled());
                kx::test::click(w->Toolbar1->widgetForAction(action));
                break;
            }
            case Step::ListItem: {
                QListWidget* list = w->List1[0];
                const auto found = list->findItems(text, Qt::MatchStartsWith);
                ASSERT_FALSE(found.isEmpty());
                list->scrollToItem(found.first());
                kx::test::click(list->viewport(), list->visualItemRect(found.first()).center());
                break;
            }
        }
        if (s.totals) EXPECT_EQ(totalsOf(*w), QString::fromUtf16(s.totals));
    }
    QStringList journal;
    for (const char16_t* r : c.journal) journal << QString::fromUtf16(r);
    EXPECT_EQ(rows(u"SELECT Tili, [Vienti mk], Format(Päiväys, 'yyyy-mm-dd') FROM Päiväkirja "
                   "WHERE Tosite = 2 ORDER BY Rivi"_s),
              journal);
    EXPECT_EQ(totalsOf(*w), QString::fromUtf16(c.totals));
    for (const ShownCell& sc : c.cells)
        EXPECT_EQ(w->Spread1->text(sc.col, sc.row), QString::fromUtf16(sc.text))
            << "column " << sc.col << ", row " << sc.row;
    QStringList chart;
    for (const char16_t* r : c.chart) chart << QString::fromUtf16(r);
    EXPECT_EQ(rows(u"SELECT Tilinumero, Debet, Kredit, Saldo FROM Tilit WHERE Debet <> 0 OR "
                   "Kredit <> 0 ORDER BY Tilinumero"_s),
              chart);
    EXPECT_EQ(bk::storedTotals(db, n_), bk::recomputeTotals(db, n_, u"2370"_s));
    if (c.name == kCases[0].name) kx::test::keepPicture(*w, "Kirjaus_typed.png", QSize(1100, 520));
    QStringList messages;
    for (const auto& shown : prompts.shown()) messages << shown.prompt;
    EXPECT_EQ(messages, c.message ? QStringList{QString::fromUtf16(c.message)} : QStringList());
}

// Another workstation saves voucher 2 while this window shows it proposed
// for the new voucher: the rows typed go under voucher 3, which the number
// box then shows, and voucher 2 stays the other workstation's.
TEST_F(VoucherTyping, AProposedNumberTakenMeanwhileMovesTheTypedRowsToTheNext) {
    ASSERT_EQ(w->Text1[1]->text(), u"2"_s);
    db.execute(
        u"INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, Selite, [Vienti mk]) "
        "VALUES (2, 1, #03/03/2026#, '1100', 'Toinen', 0)"_s);
    typeTwoRows(u"1910"_s, u"3000"_s, u"100"_s);
    EXPECT_EQ(w->Text1[1]->text(), u"3"_s);
    kx::test::keepPicture(*w, "Kirjaus_next_number.png", QSize(1100, 520));
    EXPECT_EQ(rows(u"SELECT Tosite, Tili, [Vienti mk] FROM Päiväkirja WHERE Tosite >= 2 "
                   "ORDER BY Tosite, Rivi"_s),
              (QStringList{u"2|1100|0"_s, u"3|1910|100"_s, u"3|3000|-100"_s}));
    EXPECT_EQ(bk::storedTotals(db, n_), bk::recomputeTotals(db, n_, u"2370"_s));
}

// A stored voucher shown again is protected: typing into it is refused,
// and so is a click on the account list beside the grid, which used to
// rewrite the active row's account and move the journal and the account
// totals at once, with no word.
TEST_F(VoucherTyping, AClickOnTheAccountListLeavesAProtectedVoucherAsItWas) {
    typeTwoRows(u"1910"_s, u"3000"_s, u"7"_s);
    kx::test::click(w->Toolbar1->widgetForAction(w->tbUusi));
    ASSERT_EQ(w->Text1[1]->text(), u"3"_s);
    // Back to voucher 2 as the bookkeeper pages back.
    clickCell(VcAccount, 1);
    kx::test::press(Qt::Key_PageUp, Qt::ControlModifier);
    ASSERT_EQ(w->Text1[1]->text(), u"2"_s);
    ASSERT_TRUE(w->MnuLock->isChecked());
    const QStringList journal = rows(
        u"SELECT Rivi, Tili, Selite, [Vienti mk] FROM Päiväkirja WHERE Tosite = 2 "
        "ORDER BY Rivi"_s);
    const auto totals = bk::storedTotals(db, n_);
    ASSERT_EQ(journal.size(), 2);
    for (int row : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        clickCell(VcAccount, row);
        kx::test::typeText(u"1100\t"_s);  // typing is refused ...
        clickCell(VcAccount, row);
        QListWidget* list = w->List1[0];
        const auto found = list->findItems(u"1100"_s, Qt::MatchStartsWith);
        ASSERT_FALSE(found.isEmpty());
        list->scrollToItem(found.first());
        // ... and so is the pick.
        kx::test::click(list->viewport(), list->visualItemRect(found.first()).center());
    }
    EXPECT_EQ(w->Spread1->text(VcAccount, 1), u"1910"_s);
    EXPECT_EQ(w->Spread1->text(VcAccount, 2), u"3000"_s);
    EXPECT_EQ(w->Spread1->text(VcDescription, 1), u"Pankki"_s);
    EXPECT_FALSE(w->Spread1->isChanged());
    EXPECT_EQ(totalsOf(*w), u"7,00/7,00/0,00"_s);
    EXPECT_EQ(rows(u"SELECT Rivi, Tili, Selite, [Vienti mk] FROM Päiväkirja WHERE Tosite = 2 "
                   "ORDER BY Rivi"_s),
              journal);
    EXPECT_EQ(bk::storedTotals(db, n_), totals);
    EXPECT_EQ(bk::storedTotals(db, n_), bk::recomputeTotals(db, n_, u"2370"_s));
    // The window closed afterwards writes nothing either.
    closeVoucherWindow(w);
    EXPECT_EQ(rows(u"SELECT Rivi, Tili, Selite, [Vienti mk] FROM Päiväkirja WHERE Tosite = 2 "
                   "ORDER BY Rivi"_s),
              journal);
}

// The mouse pick obeyed the protection, but the keyboard's did not: a key
// typed into a protected voucher's account cell was refused while the list
// beside the grid followed it, and Enter or Tab then wrote the listed
// account and its name with the program's own write and saved the row; on
// the empty row it added a journal row of 0,00. Every pick now writes as
// typing does.
TEST_F(VoucherTyping, AKeyPickFromTheAccountListLeavesAProtectedVoucherAsItWas) {
    typeTwoRows(u"1910"_s, u"3000"_s, u"7"_s);
    kx::test::click(w->Toolbar1->widgetForAction(w->tbUusi));
    clickCell(VcAccount, 1);
    kx::test::press(Qt::Key_PageUp, Qt::ControlModifier);
    ASSERT_EQ(w->Text1[1]->text(), u"2"_s);
    ASSERT_TRUE(w->MnuLock->isChecked());
    const auto journal = [&] {
        return rows(
            u"SELECT Rivi, Tili, Selite, [Vienti mk] FROM Päiväkirja WHERE Tosite = 2 "
            "ORDER BY Rivi"_s);
    };
    const QStringList before = journal();
    const auto totals = bk::storedTotals(db, n_);
    ASSERT_EQ(before.size(), 2);
    const struct {
        int row;
        const char16_t* keys;
    } picks[] = {{2, u"1\n"}, {1, u"15\t"}, {3, u"1\n"}, {3, u"3000\t"}};
    for (const auto& p : picks) {
        SCOPED_TRACE(testing::Message()
                     << "row " << p.row << " keys " << QString::fromUtf16(p.keys).toStdString());
        clickCell(VcAccount, p.row);
        const int listed = w->List1[0]->currentRow();
        kx::test::typeText(QString::fromUtf16(p.keys));
        // The refused key moves no list either.
        EXPECT_EQ(w->List1[0]->currentRow(), listed);
        EXPECT_EQ(w->Spread1->text(VcAccount, 1), u"1910"_s);
        EXPECT_EQ(w->Spread1->text(VcAccount, 2), u"3000"_s);
        EXPECT_EQ(w->Spread1->text(VcDescription, 1), u"Pankki"_s);
        EXPECT_EQ(w->Spread1->text(VcDescription, 2), u"Myynti"_s);
        EXPECT_EQ(w->Spread1->lastDataRow(), 2);
        EXPECT_FALSE(w->Spread1->isChanged());
        EXPECT_EQ(journal(), before);
    }
    EXPECT_EQ(totalsOf(*w), u"7,00/7,00/0,00"_s);
    EXPECT_EQ(bk::storedTotals(db, n_), totals);
    closeVoucherWindow(w);
    EXPECT_EQ(journal(), before);
}

// After the new voucher button the cursor stayed on the row it was on in
// the voucher before, so the first key of the new voucher was refused with
// "Viennit on tallennettava taulukkoon riveittäin järjestyksessä." and
// typing went on only after a click into the first row. The new voucher
// is now typed from its first account cell; its counter account is the
// account of the journal's last row, as proposed for every new voucher.
// A voucher date now reaches the stored rows as soon as it is accepted; the
// day keys F5 and F6 set the date box themselves, so on a stored, protected
// voucher they would have moved its rows to another day without a word.
TEST_F(VoucherTyping, TheDayKeysLeaveAProtectedVoucherOnItsDate) {
    typeTwoRows(u"1910"_s, u"3000"_s, u"7"_s);
    kx::test::click(w->Toolbar1->widgetForAction(w->tbUusi));
    clickCell(VcAccount, 1);
    kx::test::press(Qt::Key_PageUp, Qt::ControlModifier);
    ASSERT_EQ(w->Text1[1]->text(), u"2"_s);
    ASSERT_TRUE(w->MnuLock->isChecked());
    const auto dates = [&] {
        return rows(u"SELECT Rivi, Päiväys FROM Päiväkirja WHERE Tosite = 2 ORDER BY Rivi"_s);
    };
    const QStringList before = dates();
    const QString shown = w->Text1[0]->text();
    ASSERT_EQ(before.size(), 2);
    for (const Qt::Key key : {Qt::Key_F6, Qt::Key_F5, Qt::Key_F6}) {
        kx::test::press(key);
        EXPECT_EQ(w->Text1[0]->text(), shown);
        EXPECT_EQ(dates(), before);
    }
    closeVoucherWindow(w);
    EXPECT_EQ(dates(), before);
}

TEST_F(VoucherTyping, TheNewVoucherIsTypedFromItsFirstRowAgainstTheProposedCounterAccount) {
    // The bank row typed last, as the difference row would be.
    typeTwoRows(u"3000"_s, u"1910"_s, u"40"_s);
    clickCell(VcAccount, 3);
    kx::test::click(w->Toolbar1->widgetForAction(w->tbUusi));
    ASSERT_EQ(w->Text1[1]->text(), u"3"_s);
    EXPECT_EQ(w->Text1[2]->text(), u"1910"_s);
    EXPECT_EQ(w->Text1[3]->text(), u"Pankki"_s);
    EXPECT_EQ(w->Spread1->activeRow(), 1);
    EXPECT_EQ(w->Spread1->activeColumn(), static_cast<int>(VcAccount));
    // Typed on at once, without a click: the account, then Tab to the
    // amount, and + posts the difference to the counter account.
    kx::test::typeText(u"1100\t\t\t\t\t\t25\t+"_s);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(rows(u"SELECT Rivi, Tili, [Vienti mk] FROM Päiväkirja WHERE Tosite = 3 "
                   "ORDER BY Rivi"_s),
              (QStringList{u"1|1100|25"_s, u"2|1910|-25"_s}));
    EXPECT_EQ(totalsOf(*w), u"25,00/25,00/0,00"_s);
    EXPECT_EQ(bk::storedTotals(db, n_), bk::recomputeTotals(db, n_, u"2370"_s));
}

// A new voucher date typed into the date box reached the grid's rows but
// not the rows already in the journal: the next single row written (the
// counter-account row of "+") counted the voucher as saved, so the new
// voucher button saved nothing and the earlier rows kept the date before,
// even after OK to "... jokaiselle vientiriville." Every stored row now
// takes the date as soon as it is accepted, with or without the question.
TEST_F(VoucherTyping, ANewVoucherDateReachesEveryStoredRowOfTheVoucher) {
    struct DateCase {
        const char* name;
        int voucher;
        bool secondRowDated;  // row 2 typed with a date of its own: the question comes
    };
    // Typed one after the other, the second voucher after the first one's new voucher button.
    const DateCase cases[] = {{"all rows on one date, no question", 2, false},
                              {"rows on two dates, OK to the question", 3, true}};
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = QString::number(c.voucher);
        const auto dates = [&] {
            return rows(u"SELECT Format(Päiväys, 'yyyy-mm-dd') FROM Päiväkirja WHERE Tosite = "_s +
                        number + u" ORDER BY Rivi"_s);
        };
        prompts.clear();
        ASSERT_EQ(w->Text1[1]->text(), number);
        if (c.secondRowDated) w->findChild<QAction*>(u"MNaytaTositePv"_s)->trigger();
        typeRow(1, u"3000"_s, VcCredit, u"40"_s);
        typeRow(2, u"1100"_s, VcDebit, u"10"_s);
        if (c.secondRowDated) {
            clickCell(VcDate, 2);
            kx::test::typeText(u"5\t"_s);
            ASSERT_EQ(w->Text1[0]->text(), u"5.3.2026"_s);
            ASSERT_EQ(dates(), (QStringList{u"2026-03-10"_s, u"2026-03-05"_s}));
            prompts.answer(kx::platform::ui::answer::Ok);
        }
        typeOver(w->Text1[0], u"10.3.2026\t"_s);
        // The rows in the journal have the date at once, before any other save.
        EXPECT_EQ(dates(), (QStringList{u"2026-03-10"_s, u"2026-03-10"_s}));
        // The difference to the counter account, then the next voucher.
        typeOver(w->Text1[2], u"1910+"_s);
        kx::test::click(w->Toolbar1->widgetForAction(w->tbUusi));
        EXPECT_EQ(w->Text1[1]->text(), QString::number(c.voucher + 1));
        EXPECT_EQ(rows(u"SELECT Tili, [Vienti mk], Format(Päiväys, 'yyyy-mm-dd') FROM Päiväkirja "
                       "WHERE Tosite = "_s +
                       number + u" ORDER BY Rivi"_s),
                  (QStringList{u"3000|-40|2026-03-10"_s, u"1100|10|2026-03-10"_s,
                               u"1910|30|2026-03-10"_s}));
        QStringList messages;
        for (const auto& shown : prompts.shown()) messages << shown.prompt;
        EXPECT_EQ(messages, c.secondRowDated
                                ? QStringList{u"Tositteella on kirjauksia eri päivämäärille. "
                                              "Tallennetaanko uusi tositepäivä 10.3.2026 "
                                              "jokaiselle vientiriville."_s}
                                : QStringList());
        EXPECT_EQ(bk::storedTotals(db, n_), bk::recomputeTotals(db, n_, u"2370"_s));
    }
}

// A date typed into the date box and left there by a click on the new
// voucher button (which takes no focus) never passed the date box's rules:
// the voucher was saved with its rows on the date before. The button ends
// the date box's edit first, as it ends a cell's, and a refused date stops
// it.
TEST_F(VoucherTyping, ADateStillInItsBoxWhenTheNewVoucherButtonIsClickedDatesTheRows) {
    typeRow(1, u"3000"_s, VcCredit, u"40"_s);
    typeRow(2, u"1100"_s, VcDebit, u"40"_s);
    // A day that does not exist is told and stops the button; the box
    // keeps it and the keys.
    typeOver(w->Text1[0], u"32.3."_s);
    kx::test::click(w->Toolbar1->widgetForAction(w->tbUusi));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, u"Tositepäiväys 32.3. virheellinen"_s);
    EXPECT_EQ(w->Text1[1]->text(), u"2"_s);
    EXPECT_EQ(w->Text1[0]->text(), u"32.3."_s);
    EXPECT_EQ(QApplication::focusWidget(), w->Text1[0]);
    prompts.clear();
    // Corrected in place, the button dates the rows and moves on.
    kx::test::press(Qt::Key_End);
    kx::test::press(Qt::Key_Home, Qt::ShiftModifier);
    kx::test::typeText(u"12.3.2026"_s);
    kx::test::click(w->Toolbar1->widgetForAction(w->tbUusi));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(w->Text1[1]->text(), u"3"_s);
    EXPECT_EQ(w->Text1[0]->text(), u"12.3.2026"_s);
    EXPECT_EQ(rows(u"SELECT Tili, [Vienti mk], Format(Päiväys, 'yyyy-mm-dd') FROM Päiväkirja "
                   "WHERE Tosite = 2 ORDER BY Rivi"_s),
              (QStringList{u"3000|-40|2026-03-12"_s, u"1100|40|2026-03-12"_s}));
    EXPECT_EQ(bk::storedTotals(db, n_), bk::recomputeTotals(db, n_, u"2370"_s));
}

// The new voucher button (and the menu item) left the keys where they
// were: clicked in a fresh window, whose date box has them, the first
// account typed for the new voucher went into the date ("3.3.20261100").
// The keys now go to the first row's account cell however the new voucher
// is reached.
TEST_F(VoucherTyping, TheNewVoucherTakesTheKeysInItsFirstAccountCell) {
    struct Way {
        const char* name;
        int voucher;
        bool button;  // the toolbar button, else the menu item
    };
    // The fresh window first; then the new voucher after the one typed.
    const Way ways[] = {{"the button in a fresh window", 2, true},
                        {"the menu item", 3, false},
                        {"the button after a voucher", 4, true}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        kx::test::click(w->Text1[0]);
        ASSERT_EQ(QApplication::focusWidget(), w->Text1[0]);
        const QString date = w->Text1[0]->text();
        if (way.button)
            kx::test::click(w->Toolbar1->widgetForAction(w->tbUusi));
        else
            w->MnuGoToNew->trigger();
        ASSERT_EQ(w->Text1[1]->text(), QString::number(way.voucher));
        QWidget* keys = QApplication::focusWidget();
        EXPECT_TRUE(keys == w->Spread1 || w->Spread1->isAncestorOf(keys));
        // Typed on at once: the account, Tab to the debit, its amount, and
        // "+" balances the voucher against the proposed counter account.
        kx::test::typeText(u"1100\t\t\t\t\t\t25\t+"_s);
        EXPECT_EQ(w->Text1[0]->text(), date);
        EXPECT_EQ(rows(u"SELECT Tili, [Vienti mk] FROM Päiväkirja WHERE Tosite = "_s +
                       QString::number(way.voucher) + u" ORDER BY Rivi"_s),
                  (QStringList{u"1100|25"_s, u"1910|-25"_s}));
    }
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(bk::storedTotals(db, n_), bk::recomputeTotals(db, n_, u"2370"_s));
}

// A row on an account the chart lacks is not stored while the next row is,
// yet the footer summed the grid and showed the voucher balanced. The
// totals and the difference now follow what the journal holds, the refused
// row is marked as not stored, and it counts once it is corrected.
TEST_F(VoucherTyping, ARowOnAnUnknownAccountIsMarkedAndLeftOutOfTheTotals) {
    const auto journal = [&] {
        return rows(u"SELECT Tili, [Vienti mk] FROM Päiväkirja WHERE Tosite = 2 ORDER BY Rivi"_s);
    };
    const auto marked = [&](int row) {
        const QModelIndex at = w->Spread1->model()->index(row - 1, VcAccount - 1);
        return at.data(Qt::ToolTipRole).toString();
    };
    typeTwoRows(u"9999"_s, u"1910"_s, u"10"_s);
    EXPECT_EQ(journal(), QStringList{u"1910|-10"_s});
    EXPECT_EQ(totalsOf(*w), u"0,00/10,00/-10,00"_s);
    EXPECT_EQ(marked(1), u"Vientiä ei ole tallennettu: tiliä 9999 ei ole tilikartassa."_s);
    EXPECT_EQ(marked(2), QString());
    // A stored row moved onto an unknown account counts as the journal holds it.
    clickCell(VcAccount, 2);
    kx::test::typeText(u"8888\t"_s);
    EXPECT_EQ(journal(), QStringList{u"1910|-10"_s});
    EXPECT_EQ(totalsOf(*w), u"0,00/10,00/-10,00"_s);
    EXPECT_FALSE(marked(2).isEmpty());
    // Corrected, both rows are in the journal and the marks are gone.
    clickCell(VcAccount, 2);
    kx::test::typeText(u"1910\t"_s);
    clickCell(VcAccount, 1);
    kx::test::typeText(u"1100\t"_s);
    EXPECT_EQ(journal(), (QStringList{u"1100|10"_s, u"1910|-10"_s}));
    EXPECT_EQ(totalsOf(*w), u"10,00/10,00/0,00"_s);
    EXPECT_EQ(marked(1), QString());
    EXPECT_EQ(marked(2), QString());
    EXPECT_EQ(bk::storedTotals(db, n_), bk::recomputeTotals(db, n_, u"2370"_s));
}

INSTANTIATE_TEST_SUITE_P(Cases, VoucherTypingTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TypingCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

}  // namespace
