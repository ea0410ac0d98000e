// The voucher window as the user reaches it: "Kirjaus" and "JOURNAL_ENTRY"
// open it on the next voucher in both editions, a finished row goes to the
// journal with its totals, the last voucher is removed, F5 and F6 move the
// date, a recurring transaction opens as a posted voucher, and the settings
// and the layout come back next time (an unusable layout file is dropped).
// Under xvfb-run with KX_SCREENSHOT_DIR set the window is saved as images.

#include "bookkeeping/journal/Kirjaus.h"
#include "bookkeeping/openers.h"
#include "journal_window_fixture.h"
#include "core/context.h"
#include "core/date_entry.h"
#include "core/ini_settings.h"
#include "core/translation.h"
#include "dispatch/dispatcher.h"
#include "dispatch/handover.h"
#include "dispatch/openers.h"
#include "platform/grid/spread_grid.h"
#include "shell/shell_hooks.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QLabel>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;
namespace answer = kx::platform::ui::answer;

namespace {

const char kFinnish[] = R"(
INSERT INTO [Määrittelyt] ([Yhtiön nimi], [Tilivuoden alkupv], [Tilivuoden päättpv]) VALUES ('Testi Oy', #01/01/2026#, #12/31/2026#);
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, Saldo, Käyttökoodi, Tilikoodi, AlvPros) VALUES ('1910', 'Pankki', '1', 100, 0, 0, 100, '0', '', 0);
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, Saldo, Käyttökoodi, Tilikoodi, AlvPros) VALUES ('2370', 'Tilikauden voitto', '1', 0, 0, 0, 0, 'T', '', 0);
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, Saldo, Käyttökoodi, Tilikoodi, AlvPros) VALUES ('2939', 'Alv-velka', '1', 0, 0, 0, 0, '0', '301', 24);
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, Saldo, Käyttökoodi, Tilikoodi, AlvPros) VALUES ('3000', 'Myynti', '5', 0, 0, 0, 0, 'V', '', 24);
INSERT INTO Kustannuspaikat VALUES ('K1', 'Keskus')
)";

const char kEnglish[] = R"(
INSERT INTO company (CompanyName, AccPeriod1, AccPeriod2) VALUES ('Test Ltd', #01/01/2026#, #12/31/2026#);
INSERT INTO accounts (account, accountname, balance_or_pl, openingbalance, debit, credit, balance, usagecode, accountcode, vatrate) VALUES ('1200', 'Bank', '1', 0, 0, 0, 0, '0', '', 0);
INSERT INTO accounts (account, accountname, balance_or_pl, openingbalance, debit, credit, balance, usagecode, accountcode, vatrate) VALUES ('3200', 'Profit for the period', '1', 0, 0, 0, 0, 'T', '', 0);
INSERT INTO accounts (account, accountname, balance_or_pl, openingbalance, debit, credit, balance, usagecode, accountcode, vatrate) VALUES ('2200', 'Output VAT', '1', 0, 0, 0, 0, '0', 'VO1', 20);
INSERT INTO accounts (account, accountname, balance_or_pl, openingbalance, debit, credit, balance, usagecode, accountcode, vatrate) VALUES ('7100', 'Rent', '5', 0, 0, 0, 0, '0', '', 0);
INSERT INTO recurringnames (transactionno, name) VALUES (1, 'Rent');
INSERT INTO recurringtransactions (transactionno, [row], type, account, description, debit, credit) VALUES (1, 2, 'J', '1200', 'Bank', 0, 150);
INSERT INTO recurringtransactions (transactionno, [row], type, account, description, debit, credit) VALUES (1, 1, 'J', '7100', 'Rent', 150, 0);
INSERT INTO recurringnames (transactionno, name) VALUES (2, 'Half');
INSERT INTO recurringtransactions (transactionno, [row], account, description, debit, credit) VALUES (2, 1, '7100', 'Rent', 40, 0)
)";

class JournalWindow : public kx::test::JournalWindowCompany {
  protected:
    void TearDown() override {
        if (bk::Kirjaus* w = shown()) {
            w->close();
            delete w;
        }
        kx::dispatch::resetOpeners();
        ChartCompany::TearDown();
    }
    void command(const QString& caption, const QString& text) {
        kx::shell::CommandArguments a;
        a.otsikko = caption;
        a.commandText = text;
        kx::dispatch::SuoritaToiminto(a);
    }
    // The window of the edition opened from the menu over the company made
    // by the statements (the English one with the department 1001), sized
    // and active for typing; nullptr for none.
    bk::Kirjaus* openForTyping(const QString& kind, const char* statements, const QString& caption,
                               const QString& function) {
        open(kind);
        run(QString::fromUtf8(statements));
        if (kind == u"BOOKK"_s)
            run(u"INSERT INTO departments (dep_no, name) VALUES ('1001', 'Sales')"_s);
        command(caption, function);
        bk::Kirjaus* w = shown();
        if (!w) return nullptr;
        w->resize(1100, 520);
        return kx::test::activate(*w) ? w : nullptr;
    }
    // A cell clicked and the text typed into it, then Tab.
    static void typeCell(bk::Kirjaus& w, int col, int row, const QString& text) {
        kx::test::clickCell(*w.Spread1, col, row);
        kx::test::typeText(text + u'\t');
    }
    static bk::Kirjaus* shown() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* x = qobject_cast<bk::Kirjaus*>(w); x && x->isVisible()) return x;
        return nullptr;
    }
    // Types a cell's text and ends its editing as the grid reports it.
    static void type(bk::Kirjaus& w, int col, int row, const QString& text) {
        kx::platform::grid::LeaveCellEvent e{1, row, col, row, false};
        w.Spread1->events().leaveCell(e);
        ASSERT_TRUE(w.Spread1->setText(col, row, text));
        w.Spread1->setChanged(true);
        w.Spread1->events().editMode({col, row, false, true});
    }
    QString totals(const QString& table, const QString& key, const QString& account) {
        const QString cols = table == u"Tilit"_s ? u"Debet, Kredit, Saldo"_s
                                                 : u"debit, credit, balance"_s;
        return rows(u"SELECT %1 FROM %2 WHERE %3 = '%4'"_s.arg(cols, table, key, account)).value(0);
    }
};

TEST_F(JournalWindow, KirjausOpensTheNextVoucherAndPostsRowsAtOnce) {
    open(u"KIRJA"_s);
    run(QString::fromUtf8(kFinnish));
    run(u"INSERT INTO Päiväkirja (Rivi, Tosite, Päiväys, Tili, [Vienti mk]) VALUES "
        "(1, 7, #03/14/2026#, '1910', 0)"_s);
    command(u"Kirjaus"_s, u"FUNCTION=KIRJAUS"_s);
    bk::Kirjaus* w = shown();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"Kirjaus"_s);
    EXPECT_EQ(w->Text1[1]->text(), u"8"_s);
    EXPECT_EQ(w->Text1[0]->text(), u"14.3.2026"_s);
    EXPECT_EQ(w->Text1[2]->text(), u"1910"_s);
    EXPECT_EQ(w->Text1[3]->text(), u"Pankki"_s);
    EXPECT_FALSE(w->Text1[4]->isVisibleTo(w));
    EXPECT_EQ(w->TulosTili, u"2370"_s);
    EXPECT_EQ(w->vat.MyyntiAlvTili, u"2939"_s);
    EXPECT_EQ(w->List1[0]->count(), 3);  // the "T" account is never listed
    EXPECT_EQ(w->List1[0]->item(2)->text(), u"3000 - Myynti 24%"_s);
    EXPECT_EQ(w->List1[1]->count(), 2);
    EXPECT_EQ(w->List1[3]->count(), 31);
    EXPECT_EQ(w->Spread1->text(bk::VcAccount, 0), u"Tili"_s);
    EXPECT_EQ(w->Spread1->columnWidthChars(bk::VcCostType), 8);
    EXPECT_TRUE(w->MnuShowAllAccounts->isChecked());
    EXPECT_TRUE(w->MnuCopyName->isChecked());
    EXPECT_EQ(w->Panel3D3->property("tag").toString(), u"Kirjaus"_s);

    type(*w, bk::VcAccount, 1, u"3000"_s);
    type(*w, bk::VcCredit, 1, u"100"_s);
    type(*w, bk::VcAccount, 2, u"1910"_s);
    type(*w, bk::VcDebit, 2, u"100"_s);
    EXPECT_EQ(rows(u"SELECT Tosite, Rivi, Tili, [Vienti mk] FROM Päiväkirja WHERE Tosite = 8 "
                   "ORDER BY Rivi"_s),
              (QStringList{u"8|1|3000|-100"_s, u"8|2|1910|100"_s}));
    EXPECT_FALSE(w->Spread1->text(bk::VcId, 1).isEmpty());
    EXPECT_EQ(totals(u"Tilit"_s, u"Tilinumero"_s, u"3000"_s), u"0|-100|-100"_s);
    EXPECT_EQ(totals(u"Tilit"_s, u"Tilinumero"_s, u"2370"_s), u"0|-100|-100"_s);
    EXPECT_EQ(totals(u"Tilit"_s, u"Tilinumero"_s, u"1910"_s), u"100|0|200"_s);
    EXPECT_EQ(w->txtKirjausero->text(), u"0,00"_s);

    // Remembered values of another row, a pick past the cell events and an
    // account outside the chart leave the totals where the journal puts them.
    w->VanhaTili = u"1910"_s;
    w->VanhaDebet = kx::platform::Money::fromUnits(500);
    type(*w, bk::VcDescription, 2, u"Pankkiin"_s);
    w->Spread1->setActiveCell(bk::VcAccount, 3);
    w->Spread1->setText(bk::VcDebit, 3, u"7"_s);
    w->List1_Pick(0);
    EXPECT_EQ(w->Spread1->text(bk::VcAccount, 3), u"1910"_s);
    EXPECT_EQ(totals(u"Tilit"_s, u"Tilinumero"_s, u"1910"_s), u"107|0|207"_s);
    type(*w, bk::VcAccount, 3, u"9999"_s);
    EXPECT_EQ(totals(u"Tilit"_s, u"Tilinumero"_s, u"1910"_s), u"107|0|207"_s);
    EXPECT_EQ(rows(u"SELECT SUM([Vienti mk]) FROM Päiväkirja WHERE Tili = '1910'"_s),
              QStringList{u"107"_s});
    kx::test::keepPicture(*w, "Kirjaus.png", QSize(1000, 480));

    // The date keys move within the period and into the rows.
    w->ChangeDay(1);
    EXPECT_EQ(w->Text1[0]->text(), u"15.3.2026"_s);
    EXPECT_EQ(w->Spread1->text(bk::VcDate, 2), u"15.3.2026"_s);
    w->Text1[0]->setText(u"31.12.2026"_s);
    w->ChangeDay(1);
    EXPECT_EQ(w->Text1[0]->text(), u"31.12.2026"_s);
    // A typed date outside the period or no date at all is refused and stays
    // in its box to be corrected (it used to be replaced by the last date,
    // on which the rows were then booked); the rows keep their date.
    w->Text1[0]->setText(u"15.3.2027"_s);
    w->Text1_LostFocus(0);
    EXPECT_EQ(w->Text1[0]->text(), u"15.3.2027"_s);
    w->Text1[0]->setText(u"32.3.2026"_s);
    w->Text1_LostFocus(0);
    EXPECT_EQ(prompts.last().prompt, u"Tositepäiväys 32.3.2026 virheellinen"_s);
    EXPECT_EQ(w->Text1[0]->text(), u"32.3.2026"_s);
    EXPECT_EQ(w->Spread1->text(bk::VcDate, 2), u"15.3.2026"_s);
    w->Text1[0]->setText(u"15.3.2026"_s);
    w->Text1_LostFocus(0);
    EXPECT_EQ(w->Text1[0]->text(), u"15.3.2026"_s);
    const int firstId = w->Spread1->text(bk::VcId, 1).toInt();
    EXPECT_EQ(w->EtsiTietue(firstId), firstId);
    EXPECT_EQ(w->EtsiTietue(firstId + 1000), 0);

    prompts.answer(answer::Yes);
    w->PoistaTosite();
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM Päiväkirja WHERE Tosite = 8"_s), QStringList{u"0"_s});
    EXPECT_EQ(totals(u"Tilit"_s, u"Tilinumero"_s, u"3000"_s), u"0|0|0"_s);
    EXPECT_EQ(totals(u"Tilit"_s, u"Tilinumero"_s, u"1910"_s), u"0|0|100"_s);
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM Päiväkirja"_s), QStringList{u"1"_s});
    EXPECT_EQ(w->Text1[1]->text(), u"8"_s);
    EXPECT_EQ(w->Spread1->lastDataRow(), 0);
}

TEST_F(JournalWindow, JournalEntryOpensTheEnglishEditionWithRecurringTransactions) {
    open(u"BOOKK"_s);
    run(QString::fromUtf8(kEnglish));
    command(u"Record Journal entries"_s, u"FUNCTION=JOURNAL_ENTRY"_s);
    bk::Kirjaus* w = shown();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"Journal Entry"_s);
    EXPECT_EQ(w->Text1[1]->text(), u"1"_s);
    EXPECT_TRUE(w->Text1[4]->isVisibleTo(w));
    EXPECT_FALSE(w->Spread1->isColumnVisible(bk::VcCostType));
    EXPECT_FALSE(w->Spread1->isColumnVisible(bk::VcProject));
    EXPECT_EQ(w->Spread1->text(bk::VcCode, 0), kx::core::TranslText(u"VAT Code"_s));
    EXPECT_EQ(w->List1[3]->count(), 19);
    EXPECT_TRUE(w->mHaeMallitosite->isVisible());
    EXPECT_EQ(w->mHaeMallitosite->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(w->TulosTili, u"3200"_s);

    w->Text1[0]->setText(u"10.2.2026"_s);
    w->openTemplate(1);
    EXPECT_EQ(w->Spread1->text(bk::VcAccount, 1), u"7100"_s);
    EXPECT_EQ(w->Spread1->text(bk::VcDebit, 2), QString());
    EXPECT_EQ(w->Spread1->value(bk::VcCredit, 2).toDouble(), 150);
    EXPECT_EQ(rows(u"SELECT receipt, [row], account, debit_credit FROM journal ORDER BY [row]"_s),
              (QStringList{u"1|1|7100|150"_s, u"1|2|1200|-150"_s}));
    EXPECT_EQ(totals(u"accounts"_s, u"account"_s, u"7100"_s), u"150|0|150"_s);
    EXPECT_EQ(totals(u"accounts"_s, u"account"_s, u"3200"_s), u"150|0|150"_s);
    kx::test::keepPicture(*w, "Journal_Entry.png", QSize(1000, 480));

    // Opening on a voucher with rows only says so.
    prompts.clear();
    w->getTemplate();
    EXPECT_EQ(prompts.last().prompt.trimmed(),
              u"Move to new entry before opening a recurring transaction."_s);
    w->UusiTosite();
    EXPECT_EQ(w->Text1[1]->text(), u"2"_s);
    // An unbalanced one is posted, with the check's message.
    prompts.clear();
    w->openTemplate(2);
    EXPECT_EQ(prompts.last().prompt.trimmed(),
              u"The entry is unbalanced. Please check line items."_s);
    EXPECT_EQ(totals(u"accounts"_s, u"account"_s, u"7100"_s), u"190|0|190"_s);
}

TEST_F(JournalWindow, SettingsAndLayoutComeBackAndABadLayoutIsDropped) {
    open(u"KIRJA"_s);
    run(QString::fromUtf8(kFinnish));
    command(u"Kirjaus"_s, u"FUNCTION=KIRJAUS"_s);
    bk::Kirjaus* w = shown();
    ASSERT_NE(w, nullptr);
    w->MnuCopyText->setChecked(true);
    w->tbList->trigger();
    EXPECT_FALSE(w->MnuShowAllAccounts->isChecked());
    w->Spread1->setColumnWidthChars(bk::VcDescription, 30);
    // Totals out of line with the journal are brought back by the closing.
    run(u"INSERT INTO Päiväkirja (Rivi, Tosite, Päiväys, Tili, [Vienti mk]) VALUES "
        "(1, 1, #03/14/2026#, '3000', -40);\n"
        "UPDATE Tilit SET Debet = 999 WHERE Tilinumero = '1910'"_s);
    w->close();
    delete w;
    EXPECT_EQ(totals(u"Tilit"_s, u"Tilinumero"_s, u"1910"_s), u"0|0|100"_s);
    EXPECT_EQ(totals(u"Tilit"_s, u"Tilinumero"_s, u"3000"_s), u"0|-40|-40"_s);
    EXPECT_EQ(totals(u"Tilit"_s, u"Tilinumero"_s, u"2370"_s), u"0|-40|-40"_s);
    const QString layout = folder.file(u"kirjaus.ss"_s);
    EXPECT_TRUE(QFile::exists(layout));
    QString file = kx::core::IkkunaTiedosto, section = u"[Kirjaus]"_s;
    EXPECT_EQ(kx::core::LueAsetus(file, section, u"CopyRowText"_s), u"1"_s);
    EXPECT_EQ(kx::core::LueAsetus(file, section, u"AllAccountsInList"_s), u"0"_s);

    command(u"Kirjaus"_s, u"FUNCTION=KIRJAUS"_s);
    w = shown();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->MnuCopyText->isChecked());
    EXPECT_FALSE(w->MnuCopyName->isChecked());
    EXPECT_FALSE(w->MnuShowAllAccounts->isChecked());
    EXPECT_TRUE(w->tbList->isChecked());
    EXPECT_EQ(w->tbList->toolTip(), u"Näytä kaikki tilit hakulistassa"_s);
    EXPECT_EQ(w->Spread1->columnWidthChars(bk::VcDescription), 30);
    w->close();
    delete w;

    // A layout of thirteen columns: dropped, the window opened once more
    // from the designed layout, and no file written at its close.
    {
        kx::platform::grid::SpreadGrid grid;
        grid.setColumnCount(13);
        grid.saveLayout(layout);
    }
    command(u"Kirjaus"_s, u"FUNCTION=KIRJAUS"_s);
    w = shown();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tag(), QString());
    EXPECT_EQ(w->Spread1->columnCount(), 12);
    EXPECT_FALSE(QFile::exists(layout));
}

TEST_F(JournalWindow, TheDemoCompanyOpensWithoutWarnings) {
    make(u"KIRJA"_s, u"DEMO2026.mdb"_s, true, u"KIRJA_demo"_s);
    command(u"Kirjaus"_s, u"FUNCTION=KIRJAUS"_s);
    bk::Kirjaus* w = shown();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(w->vat.MyyntiAlvTili, u"2939"_s);
    EXPECT_EQ(w->TulosTili, u"2370"_s);
    // The demo journal ends with voucher 12, so the window offers the next.
    EXPECT_EQ(w->Text1[1]->text(), u"13"_s);
    EXPECT_GT(w->List1[0]->count(), 10);
}

}  // namespace

namespace {

TEST(VoucherNumberOf, ReadsTheNumberAtTheStartRoundedHalfToEven) {
    const struct {
        const char* typed;
        std::optional<int> number;
    } cases[] = {{"12,5", 12}, {"13,5", 14}, {"12.5", 12}, {" 7 ", 7}, {"7x", 7},
                 {"-3", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(bk::voucherNumberOf(QString::fromLatin1(c.typed), u','), c.number) << c.typed;
}

TEST_F(JournalWindow, TheMenusRunTheirCommandsOnTheVoucher) {
    open(u"KIRJA"_s);
    run(QString::fromUtf8(kFinnish));
    run(u"UPDATE Tilit SET Tilikoodi = 'MYYNTI' WHERE Tilinumero = '3000'"_s);
    command(u"Kirjaus"_s, u"FUNCTION=KIRJAUS"_s);
    bk::Kirjaus* w = shown();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->mnuGetPreviousText->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(w->mnuGetName->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(w->mKirjaaKuukaudenAlv->text(), u"Kirjaa kuukauden arvonlisävero"_s);
    EXPECT_EQ(w->mKirjaaTositeTiliote->text(), u"Kirjaa tositetiliote"_s);
    EXPECT_EQ(w->Mnu22->title(), u"eTasku"_s);
    // The six summaries, a separator, the two that post VAT rows too.
    QStringList others;
    for (QAction* a : w->mnuUlkoinen->actions()) others << (a->isSeparator() ? u"-"_s : a->text());
    EXPECT_EQ(others, (QStringList{u"Myynti"_s, u"Myyntireskontran maksut"_s, u"Ostot"_s,
                                   u"Ostoreskontran maksut"_s, u"Palkat"_s, u"Palkkojen maksut"_s,
                                   u"-"_s, u"Myynti - kirjataan myös alv"_s,
                                   u"Ostot - kirjataan myös alv"_s}));
    // No invoicing database beside this working folder.
    kx::core::TyoKansio = folder.path() + u"KIRJA"_s;
    prompts.clear();
    w->mnuUlkoinen->actions().first()->trigger();
    EXPECT_EQ(prompts.last().prompt, u"Tietokantaa tai taulua ei löydy. Tarkista yritysnimet."_s);

    // The save-messages pair: the checked item stays checked when clicked.
    EXPECT_TRUE(w->MnuMessagesOff->isChecked());
    EXPECT_FALSE(w->MnuMessages->isChecked());
    w->MnuMessagesOff->trigger();
    EXPECT_TRUE(w->MnuMessagesOff->isChecked());
    EXPECT_FALSE(w->MnuMessages->isChecked());
    w->MnuMessages->trigger();
    EXPECT_TRUE(w->MnuMessages->isChecked());
    EXPECT_FALSE(w->MnuMessagesOff->isChecked());
    w->MnuMessagesOff->trigger();

    // The postings from another program write into the shown voucher: the
    // submenu is off while the voucher is protected.
    w->MnuLock_Click();
    EXPECT_FALSE(w->mnuUlkoinen->menuAction()->isEnabled());
    w->MnuUnLock_Click();
    EXPECT_TRUE(w->mnuUlkoinen->menuAction()->isEnabled());

    // Both import windows are offered on an empty voucher only and open modally.
    const std::pair<QAction*, QString> imports[] = {
        {w->mKirjaaTositeTiliote, u"Tositetiliotteen kirjaus"_s},
        {w->meTasku, u"Kirjaus eTaskusta"_s}};
    for (const auto& [item, title] : imports) {
        QString opened;
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = modal->windowTitle();
                modal->close();
            }
        });
        item->trigger();
        EXPECT_EQ(opened, title);
    }

    // F7 and F8 on the typed rows.
    type(*w, bk::VcAccount, 1, u"3000"_s);
    type(*w, bk::VcCredit, 1, u"124"_s);
    w->Spread1->setText(bk::VcDescription, 1, u"Lasku 1"_s);
    type(*w, bk::VcAccount, 2, u"1910"_s);
    type(*w, bk::VcDebit, 2, u"124"_s);
    w->Spread1->setText(bk::VcDescription, 2, QString());
    const struct {
        QAction* item;
        int row;
        QString description;
    } steps[] = {{w->mnuGetPreviousText, 1, u"Lasku 1"_s},
                 {w->mnuGetPreviousText, 2, u"Lasku 1"_s},
                 {w->mnuGetName, 2, u"Pankki"_s}};
    for (const auto& s : steps) {
        w->Spread1->setActiveCell(bk::VcDescription, s.row);
        s.item->trigger();
        EXPECT_EQ(w->Spread1->text(bk::VcDescription, s.row), s.description);
    }
    for (const auto& [item, target] : imports) {
        prompts.clear();
        item->trigger();
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().prompt, u"Siirry ensin uuden tositteen kirjaukseen."_s);
    }
    EXPECT_EQ(prompts.last().title, w->windowTitle());

    // F3: a number with decimals shows the rounded voucher, "-3" and "abc" nothing.
    const struct {
        const char* typed;
        const char* shown;
    } searches[] = {{"1,4", "1"}, {"-3", "1"}, {"abc", "1"}};
    for (const auto& s : searches) {
        prompts.type(QString::fromLatin1(s.typed));
        w->MnuEtsiTosite_Click();
        EXPECT_EQ(w->Text1[1]->text(), QString::fromLatin1(s.shown)) << s.typed;
    }

    // Previous and next by the number box, the lenient search reading "1,4" as 1.
    w->UusiTosite();
    const QString fresh = w->Text1[1]->text();
    w->MnuMovePrevious->trigger();
    EXPECT_EQ(w->Text1[1]->text(), u"1"_s);
    w->MnuMoveNext->trigger();
    EXPECT_EQ(w->Text1[1]->text(), fresh);
    w->Text1[1]->setText(u"2,4"_s);
    w->MnuFindPrevious->trigger();
    EXPECT_EQ(w->Text1[1]->text(), u"1"_s);
    w->MnuFindCriteria->trigger();
    EXPECT_EQ(w->Text1[1]->text(), u"1"_s);

    // The month's VAT on a new voucher: saved and shown, the totals following.
    w->UusiTosite();
    ASSERT_FALSE(w->Spread1->lastDataRow() > 0);
    const QString date = w->Text1[0]->text();
    prompts.clear();
    w->mKirjaaKuukaudenAlv->trigger();
    EXPECT_EQ(prompts.shown().front().prompt,
              u"Arvonlisäveron kirjaus. Kuukausi "_s + kx::core::KuukausiVuosi(date));
    EXPECT_EQ(w->Text1[0]->text(), kx::core::KuunViimeinenPaiva(date));
    EXPECT_EQ(w->Spread1->lastDataRow(), 2);
    EXPECT_EQ(w->Spread1->text(bk::VcDescription, 1), u"Suoritettava alv 24%"_s);
    EXPECT_EQ(rows(u"SELECT Tosite, Tili, Tyvikoodi, [Vienti mk] FROM Päiväkirja WHERE Tosite = 2 "
                   "ORDER BY Rivi"_s),
              (QStringList{u"2|3000|391|24"_s, u"2|2939|301|-24"_s}));
    EXPECT_EQ(bk::storedTotals(db, bk::journalNames(false)),
              bk::recomputeTotals(db, bk::journalNames(false), u"2370"_s));
}

TEST_F(JournalWindow, TheEnglishEditionOffersTheVatPostingOnly) {
    open(u"BOOKK"_s);
    run(QString::fromUtf8(kEnglish));
    command(u"Record Journal entries"_s, u"FUNCTION=JOURNAL_ENTRY"_s);
    bk::Kirjaus* w = shown();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->mKirjaaKuukaudenAlv->text(), u"Calculate and post VAT of this month"_s);
    EXPECT_FALSE(w->mKirjaaTositeTiliote->isVisible());
    EXPECT_EQ(w->mnuGetName->text(), u"Copy description from account name"_s);
    prompts.clear();
    w->mKirjaaKuukaudenAlv->trigger();
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_TRUE(prompts.shown().front().prompt.startsWith(u"VAT calculation. Month "_s));
}

// A department, a VAT code or a project that its list does not hold was
// stored as typed ("9999" with only 1001 in the departments, "ZZ9", a
// description typed into the department cut to eight characters). Each is
// told at its cell, which gives back what it held; a code of the list is
// taken.
TEST_F(JournalWindow, ACodeItsListDoesNotHoldIsRefusedAtItsCell) {
    bk::Kirjaus* w = openForTyping(u"BOOKK"_s, kEnglish, u"Record Journal entries"_s,
                                   u"FUNCTION=JOURNAL_ENTRY"_s);
    ASSERT_NE(w, nullptr);
    kx::test::click(w->Text1[0]);
    kx::test::press(Qt::Key_End);
    kx::test::press(Qt::Key_Home, Qt::ShiftModifier);
    kx::test::typeText(u"10.2.2026\t"_s);
    typeCell(*w, bk::VcAccount, 1, u"7100"_s);
    typeCell(*w, bk::VcDebit, 1, u"40"_s);
    const QString stored = u"SELECT department, vatcode, debit_credit FROM journal"_s;
    ASSERT_EQ(rows(stored), QStringList{u"~||40"_s});
    struct Case {
        const char* name;
        int col;
        QString typed, told, cell, journal;
    };
    const Case cases[] = {
        {"a department not in the departments", bk::VcCostCentre, u"9999"_s,
         u"Department 9999 is not in the departments."_s, QString(), u"~||40"_s},
        {"a description typed into the department", bk::VcCostCentre, u"VAT 11/2026"_s,
         u"Department VAT11202 is not in the departments."_s, QString(), u"~||40"_s},
        {"the department of the list", bk::VcCostCentre, u"1001"_s, QString(), u"1001"_s,
         u"1001||40"_s},
        {"an unknown VAT code", bk::VcCode, u"ZZ9"_s, u"VAT code ZZ9 is not in the VAT codes."_s,
         QString(), u"1001||40"_s},
        {"a department not in the list over one that is", bk::VcCostCentre, u"9999"_s,
         u"Department 9999 is not in the departments."_s, u"1001"_s, u"1001||40"_s},
        {"a VAT code of the list", bk::VcCode, u"V93"_s, QString(), u"V93"_s, u"1001|V93|40"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        typeCell(*w, c.col, 1, c.typed);
        QStringList told;
        for (const auto& shown : prompts.shown()) told << shown.prompt.trimmed();
        EXPECT_EQ(told, c.told.isEmpty() ? QStringList() : QStringList{c.told});
        EXPECT_EQ(w->Spread1->text(c.col, 1), c.cell);
        // The refused cell stays active for the code to be typed again.
        if (!c.told.isEmpty()) EXPECT_EQ(w->Spread1->activeColumn(), c.col);
        EXPECT_EQ(rows(stored), QStringList{c.journal});
    }
}

// The Finnish voucher window checks its cost centres alike; a cost centre
// of the table is taken.
TEST_F(JournalWindow, ACostCentreTheTableDoesNotHoldIsRefusedInTheFinnishVoucher) {
    bk::Kirjaus* w = openForTyping(u"KIRJA"_s, kFinnish, u"Kirjaus"_s, u"FUNCTION=KIRJAUS"_s);
    ASSERT_NE(w, nullptr);
    typeCell(*w, bk::VcAccount, 1, u"1910"_s);
    typeCell(*w, bk::VcDebit, 1, u"40"_s);
    const QString stored = u"SELECT Kustannuspaikka FROM Päiväkirja"_s;
    ASSERT_EQ(rows(stored), QStringList{u"~"_s});
    prompts.clear();
    typeCell(*w, bk::VcCostCentre, 1, u"K9"_s);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt.trimmed(), u"Kustannuspaikkaa K9 ei ole kustannuspaikoissa."_s);
    EXPECT_EQ(w->Spread1->text(bk::VcCostCentre, 1), QString());
    EXPECT_EQ(rows(stored), QStringList{u"~"_s});
    prompts.clear();
    typeCell(*w, bk::VcCostCentre, 1, u"K1"_s);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(rows(stored), QStringList{u"K1"_s});
}

}  // namespace
