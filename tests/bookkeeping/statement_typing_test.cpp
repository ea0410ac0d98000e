// The bank statement window typed into as a bookkeeper types: the statement
// chosen through its menu and file dialog, accounts and amounts typed into
// the focused grid cell, Tab, Enter and mouse clicks to leave them; the rows
// and totals are read afterwards.

#include "bookkeeping/statements/Kirjaus_tiliote.h"
#include "core/ini_settings.h"
#include "journal_window_fixture.h"
#include "tito_records.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;
namespace answer = kx::platform::ui::answer;
using namespace kx::test::tito;
using Window = bk::statements::Kirjaus_tiliote;

namespace {

class StatementTyping : public kx::test::ChartCompany {
  protected:
    void SetUp() override {
        ChartCompany::SetUp();
        kx::core::IkkunaTiedosto = folder.file(u"kx4700.wnd"_s);
        open(u"KIRJA"_s);
        addAccounts({{"1910", "Pankki", "1", "0"},
                     {"2000", "Osakepääoma", "1", "0"},
                     {"2370", "Tilikauden voitto", "1", "T"},
                     {"4200", "Tarvikkeet", "5", "0"},
                     {"6100", "Palkat", "5", "0"},
                     {"7600", "Vuokrat", "5", "0"}});
        // The accounts in use are those with a figure: 2000 and 6100, not 4200 and 7600.
        run(u"UPDATE Tilit SET Avaussaldo = 5 WHERE Tilinumero IN ('2000', '6100');\n"
            "INSERT INTO [Määrittelyt] ([Tilivuoden alkupv], [Tilivuoden päättpv]) VALUES "
            "(#01/01/2024#, #12/31/2024#);\n"
            "INSERT INTO Titotilit (Tilinumero, Pankkitilinumero) VALUES "
            "('1910', 'FI21 1234 5600 0007 85')"_s);
        statement = folder.file(u"tiliote.txt"_s);
        QFile f(statement);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // A deposit of 123,45 and a fee of 12,50 in March 2024.
        f.write(file({t00(u"12345600000785"_s, u"240301"_s, u"240331"_s, 10000),
                      t10(1, u"240304"_s, u"VIITESIIRTO"_s, 12345, u"Asiakas Oy"_s),
                      t10(2, u"240305"_s, u"PALVELUMAKSU"_s, -1250, u"Pankki"_s)}));
    }
    // The window as the voucher window's list choice leaves it.
    void openWindow(bool allAccounts) {
        kx::core::TallennaAsetus(kx::core::IkkunaTiedosto, u"[Kirjaus]"_s, u"AllAccountsInList"_s,
                                 allAccounts ? u"1"_s : u"0"_s);
        w = std::make_unique<Window>(db, u"2370"_s, u"01.03.2024"_s);
        w->resize(1000, 600);
        ASSERT_TRUE(kx::test::activate(*w));
    }
    // "Avaa tiliote..." from the file menu; the file dialog, when it opens,
    // gets the file chosen. Whether the dialog opened.
    bool openStatement(const QString& path) {
        bool opened = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            opened = true;
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();  // as the Open button does
        });
        poll.start(5);
        w->mHaeTiliote->trigger();
        poll.stop();
        // The window is active again once the dialog has gone, as on a desktop.
        EXPECT_TRUE(kx::test::activate(*w));
        return opened;
    }
    // Rows 1 to the last one holding data: account|name|debit|credit.
    QStringList shownRows() const {
        QStringList out;
        for (int r = 1; r <= w->Spread1->lastDataRow(); ++r)
            out << QStringList{w->Spread1->text(Window::CAccount, r),
                               w->Spread1->text(Window::CName, r),
                               w->Spread1->text(Window::CDebit, r),
                               w->Spread1->text(Window::CCredit, r)}
                       .join(u'|');
        return out;
    }
    // The two rows' accounts typed, 2000 and 6100, and the statement posted.
    void typeAccountsAndPost() {
        kx::test::clickCell(*w->Spread1, Window::CAccount, 1);
        kx::test::typeText(u"2000\t"_s);
        kx::test::clickCell(*w->Spread1, Window::CAccount, 2);
        kx::test::typeText(u"6100\t"_s);
        w->mKirjaa->trigger();
    }
    QString statement;
    std::unique_ptr<Window> w;
};

struct Typed {
    int col, row;
    const char16_t* text;
};

struct StatementCase {
    const char* name;
    bool allAccounts;  // the list shows every account, not only those in use
    std::vector<Typed> typed;
    std::vector<const char16_t*> rows;  // account|name|debit|credit
    const char16_t* totals;             // money in/money out
};

constexpr int kAccount = Window::CAccount, kDebit = Window::CDebit, kCredit = Window::CCredit;

const StatementCase kStatementCases[] = {
    {"4200+Tab keeps the typed account when the list shows only 2000 of the accounts in use",
     false,
     {{kAccount, 1, u"20\t"}, {kAccount, 2, u"4200\t"}},
     {u"2000|Osakepääoma||123,45", u"4200|Tarvikkeet|12,50|"},
     u"123,45/12,50"},
    {"7600+Tab keeps the typed account after 6100 was picked",
     false,
     {{kAccount, 1, u"61\t"}, {kAccount, 2, u"7600\t"}},
     {u"6100|Palkat||123,45", u"7600|Vuokrat|12,50|"},
     u"123,45/12,50"},
    {"with every account listed, part of a number picks and a whole one takes its own",
     true,
     {{kAccount, 1, u"76\t"}, {kAccount, 2, u"4200\n"}},
     {u"7600|Vuokrat||123,45", u"4200|Tarvikkeet|12,50|"},
     u"123,45/12,50"},
    {"a number the chart lacks stays as typed, without a name",
     true,
     {{kAccount, 1, u"9999\t"}},
     {u"9999|||123,45", u"||12,50|"},
     u"123,45/12,50"},
    {"a negative amount typed goes to the other side and the totals follow",
     true,
     {{kDebit, 1, u"-125,50\t"}, {kCredit, 2, u"40\n"}},
     {u"|||125,50", u"|||40,00"},
     u"165,50/0,00"},
    {"an amount reaches the totals when a click leaves its cell",
     true,
     {{kDebit, 1, u"20"}, {kAccount, 2, u""}},
     {u"||20,00|", u"||12,50|"},
     u"0,00/32,50"},
};

class StatementTypingTable : public StatementTyping,
                             public ::testing::WithParamInterface<StatementCase> {};

TEST_P(StatementTypingTable, TypedAsABookkeeperTypes) {
    const StatementCase& c = GetParam();
    openWindow(c.allAccounts);
    ASSERT_TRUE(openStatement(statement));
    ASSERT_EQ(shownRows(), (QStringList{u"|||123,45"_s, u"||12,50|"_s}));
    prompts.clear();
    for (const Typed& t : c.typed) {
        kx::test::clickCell(*w->Spread1, t.col, t.row);
        kx::test::typeText(QString::fromUtf16(t.text));
    }
    QStringList expected;
    for (const char16_t* r : c.rows) expected << QString::fromUtf16(r);
    EXPECT_EQ(shownRows(), expected);
    EXPECT_EQ(w->txtDebet->text() + u'/' + w->txtKredit->text(), QString::fromUtf16(c.totals));
    for (const auto& shown : prompts.shown()) ADD_FAILURE() << shown.prompt.toStdString();
    if (c.name == kStatementCases[0].name)
        kx::test::keepPicture(*w, "Kirjaus_tiliote_typed.png", QSize(1000, 600));
}

INSTANTIATE_TEST_SUITE_P(Cases, StatementTypingTable, ::testing::ValuesIn(kStatementCases),
                         [](const ::testing::TestParamInfo<StatementCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

// A statement whose two deposits fit their fields but not the money-in
// total together opens with the reader's own message instead of an escaping
// overflow, and the window goes on taking what is typed.
// The statement's bank account took an IBAN whose check digits are wrong
// without a word. It is refused where typed with the message the statement
// accounts' register gives, the former account comes back, and a save with
// the box not left tells it again and keeps nothing.
TEST_F(StatementTyping, AWrongBankAccountIsRefusedWhereTypedAndNeverKept) {
    ASSERT_NO_FATAL_FAILURE(openWindow(false));
    QLineEdit* box = w->txtPankkitili;
    const QString before = box->text();
    const QString wrong = u"FI2112345600000786"_s;
    const auto expectRefused = [&] {
        ASSERT_FALSE(prompts.shown().empty());
        const QString told = prompts.shown().front().prompt;
        EXPECT_TRUE(told.startsWith(u"Pankkitili FI21 1234 5600 0007 86 virheellinen"_s))
            << told.toStdString();
        EXPECT_TRUE(told.contains(u"IBANin tarkistenumerot eivät täsmää."_s)) << told.toStdString();
    };
    kx::test::click(box);
    box->selectAll();
    prompts.clear();
    kx::test::typeText(wrong + u'\t');
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(expectRefused());
    EXPECT_EQ(box->text(), before);
    EXPECT_EQ(QApplication::focusWidget(), box);

    // Typed again and saved at once from the menu: refused, nothing kept.
    box->selectAll();
    kx::test::typeText(wrong);
    prompts.clear();
    w->mTallenna->trigger();
    ASSERT_NO_FATAL_FAILURE(expectRefused());
    EXPECT_EQ(box->text(), wrong);
    QFile kept(bk::statements::statementSettingsFile());
    if (kept.open(QIODevice::ReadOnly)) EXPECT_FALSE(kept.readAll().contains(wrong.toLatin1()));
    // Escape gives the former account back; a right IBAN passes without a word.
    kx::test::press(Qt::Key_Escape);
    EXPECT_EQ(box->text(), before);
    box->selectAll();
    prompts.clear();
    kx::test::typeText(u"FI21 1234 5600 0007 85\t"_s);
    QApplication::processEvents();
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(box->text(), u"FI21 1234 5600 0007 85"_s);
}

TEST_F(StatementTyping, AStatementWhoseTotalPassesTheRangeOpensWithTheTooLargeMessage) {
    openWindow(true);
    ASSERT_TRUE(openStatement(kx::test::fixturePath(u"statements/tito_sum_beyond_range.txt"_s)));
    EXPECT_EQ(promptTexts().filter(u"liian suuri"_s),
              QStringList{u"Summa +050000000000000000 on liian suuri."_s});
    EXPECT_EQ(promptTexts().filter(u"Ylivuoto"_s), QStringList());
    ASSERT_EQ(w->Spread1->lastDataRow(), 2);
    EXPECT_EQ(shownRows().last(), u"||12,50|"_s);
    EXPECT_EQ(w->txtTosite->text(), u"1-2"_s);
    kx::test::clickCell(*w->Spread1, kDebit, 2);
    kx::test::typeText(u"20\n"_s);
    EXPECT_EQ(w->txtKredit->text(), u"20,00"_s);
}

// A statement booked once came back in full when it was opened again, with
// nothing on screen saying so, and posted a second time. Each row is now
// recognised by the bank account's ledger account, its date, its amount and
// the bank's archive reference: the user is told which rows the books hold,
// and each of them is asked about before it is booked again.
TEST_F(StatementTyping, AStatementReadTwiceIsToldAndNotBookedTwice) {
    run(u"UPDATE Tilit SET Avaussaldo = 100 WHERE Tilinumero = '1910'"_s);
    const auto journal = [&] {
        return rows(
            u"SELECT Tosite, Tili, Selite, [Vienti mk] FROM Päiväkirja ORDER BY "
            "Tosite, Rivi"_s);
    };
    openWindow(false);
    ASSERT_TRUE(openStatement(statement));
    EXPECT_EQ(promptTexts().filter(u"jo kirjattu"_s), QStringList());
    EXPECT_EQ(promptTexts().filter(u"alkusaldo"_s), QStringList());
    typeAccountsAndPost();
    EXPECT_EQ(prompts.last().prompt,
              u"Tositetiliote tallennettu kirjanpidon tositteiksi.\nTositenumerot 1-2"_s);
    const QStringList booked = journal();
    ASSERT_EQ(booked.size(), 4);
    w.reset();

    // The same file again, in a new window: told at once, then each row
    // asked about; No (the default) to both books nothing.
    openWindow(false);
    prompts.clear();
    ASSERT_TRUE(openStatement(statement));
    EXPECT_EQ(promptTexts().filter(u"jo kirjattu"_s),
              QStringList{u"Tiliote on jo kirjattu kirjanpitoon: tositteet 1, 2.\n\nKirjattaessa "
                          u"kunkin tapahtuman kohdalla kysytään, kirjataanko se uudelleen."_s});
    // The books' balance when the statement begins is its opening balance.
    EXPECT_EQ(promptTexts().filter(u"alkusaldo"_s), QStringList());
    prompts.clear();
    typeAccountsAndPost();
    EXPECT_EQ(promptTexts(),
              (QStringList{u"Tapahtuma on jo kirjattu tositteeksi 1:\n\n04.03.2024  123,45  "
                           u"VIITESIIRTO Asiakas Oy  (240304123456000001)\n\nKirjataanko se "
                           u"uudelleen?"_s,
                           u"Tapahtuma on jo kirjattu tositteeksi 2:\n\n05.03.2024  -12,50  "
                           u"PALVELUMAKSU Pankki  (240305123456000002)\n\nKirjataanko se "
                           u"uudelleen?"_s,
                           u"Tiliotteen tapahtumat on jo kirjattu. Mitään ei kirjattu."_s}));
    EXPECT_EQ(journal(), booked);
    w.reset();

    // A statement that repeats the fee and brings a new row: the new row is
    // booked, the fee only because the user insists on it.
    const QString next = folder.file(u"tiliote2.txt"_s);
    {
        QFile f(next);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file({t00(u"12345600000785"_s, u"240305"_s, u"240331"_s, 22345),
                      t10(2, u"240305"_s, u"PALVELUMAKSU"_s, -1250, u"Pankki"_s),
                      t10(3, u"240306"_s, u"VIITESIIRTO"_s, 5000, u"Toinen Oy"_s)}));
    }
    openWindow(false);
    prompts.clear();
    ASSERT_TRUE(openStatement(next));
    EXPECT_EQ(promptTexts().filter(u"jo kirjattu"_s),
              QStringList{u"Tiliotteen tapahtumista on jo kirjattu kirjanpitoon:\n\n05.03.2024  "
                          u"-12,50  PALVELUMAKSU Pankki  (240305123456000002)  tosite 2\n\n"
                          u"Kirjattaessa näiden tapahtumien kohdalla kysytään, kirjataanko ne "
                          u"uudelleen."_s});
    // The books hold 100,00 + 123,45 before 5.3.: the statement says 223,45.
    EXPECT_EQ(promptTexts().filter(u"alkusaldo"_s), QStringList());
    prompts.clear();
    prompts.answer(answer::Yes);
    kx::test::clickCell(*w->Spread1, kAccount, 1);
    kx::test::typeText(u"6100\t"_s);
    kx::test::clickCell(*w->Spread1, kAccount, 2);
    kx::test::typeText(u"2000\t"_s);
    w->mKirjaa->trigger();
    EXPECT_EQ(prompts.last().prompt,
              u"Tositetiliote tallennettu kirjanpidon tositteiksi.\nTositenumerot 3-4"_s);
    EXPECT_EQ(
        journal().mid(4),
        (QStringList{u"3|6100|PALVELUMAKSU Pankki|12.5"_s, u"3|1910|PALVELUMAKSU Pankki|-12.5"_s,
                     u"4|2000|VIITESIIRTO Toinen Oy|-50"_s, u"4|1910|VIITESIIRTO Toinen Oy|50"_s}));
}

// A second statement of the same account and day (an intraday file, or two
// members paying the same fee) whose rows had the amounts of booked rows
// but other archive references was announced as booked already, and each
// row's question defaulted to No, so real payments stayed out of the books.
// A row with an archive reference is booked already only when that
// reference is; the day and amount count only for rows without one.
TEST_F(StatementTyping, ASecondStatementOfTheSameDayWithEqualAmountsIsBooked) {
    run(u"UPDATE Tilit SET Avaussaldo = 100 WHERE Tilinumero = '1910'"_s);
    openWindow(false);
    ASSERT_TRUE(openStatement(statement));
    typeAccountsAndPost();
    ASSERT_EQ(prompts.last().prompt,
              u"Tositetiliote tallennettu kirjanpidon tositteiksi.\nTositenumerot 1-2"_s);
    w.reset();

    const QString second = folder.file(u"tiliote_iltapaiva.txt"_s);
    {
        QFile f(second);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file({t00(u"12345600000785"_s, u"240304"_s, u"240305"_s, 22345),
                      t10(1, u"240304"_s, u"VIITESIIRTO"_s, 12345, u"Jäsen Kaksi"_s, u' ',
                          u"240304999999000001"_s),
                      t10(2, u"240305"_s, u"PALVELUMAKSU"_s, -1250, u"Pankki"_s, u' ',
                          u"240305999999000002"_s)}));
    }
    openWindow(false);
    prompts.clear();
    ASSERT_TRUE(openStatement(second));
    EXPECT_EQ(promptTexts().filter(u"jo kirjattu"_s), QStringList());
    prompts.clear();
    typeAccountsAndPost();
    EXPECT_EQ(promptTexts().filter(u"jo kirjattu"_s), QStringList());
    EXPECT_EQ(prompts.last().prompt,
              u"Tositetiliote tallennettu kirjanpidon tositteiksi.\nTositenumerot 3-4"_s);
    EXPECT_EQ(rows(u"SELECT Tosite, Tili, [Vienti mk] FROM Päiväkirja WHERE Tosite > 2 ORDER BY "
                   "Tosite, Rivi"_s),
              (QStringList{u"3|2000|-123.45"_s, u"3|1910|123.45"_s, u"4|6100|12.5"_s,
                           u"4|1910|-12.5"_s}));
    w.reset();

    // The same second file again is the one that is in the books now.
    openWindow(false);
    prompts.clear();
    ASSERT_TRUE(openStatement(second));
    EXPECT_EQ(promptTexts().filter(u"jo kirjattu"_s),
              QStringList{u"Tiliote on jo kirjattu kirjanpitoon: tositteet 3, 4.\n\nKirjattaessa "
                          u"kunkin tapahtuman kohdalla kysytään, kirjataanko se uudelleen."_s});
}

// A statement whose amount field held a letter among its digits was read as
// the digits alone and could be booked so. The window names the line,
// shows no rows, and posting then books nothing.
TEST_F(StatementTyping, AStatementWithAnAmountThatIsNoNumberShowsNoRowsAndBooksNothing) {
    const QString bad = folder.file(u"tiliote_rikki.txt"_s);
    {
        QString fee = t10(2, u"240305"_s, u"PALVELUMAKSU"_s, -1250, u"Pankki"_s);
        fee.replace(87, 19, u"-000000000000X05000"_s);
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file({t00(u"12345600000785"_s, u"240301"_s, u"240331"_s, 10000),
                      t10(1, u"240304"_s, u"VIITESIIRTO"_s, 12345, u"Asiakas Oy"_s), fee}));
    }
    openWindow(false);
    ASSERT_TRUE(openStatement(bad));
    EXPECT_EQ(promptTexts(),
              QStringList{u"Tiliotteen summa ei ole luku:\n\nrivi 3: -000000000000X05000\n\n"
                          u"Summa on etumerkki ja 18 numeroa. Tiliotetta ei luettu: korjaa "
                          u"tiedosto ja lue tiliote uudelleen."_s});
    EXPECT_EQ(w->Spread1->lastDataRow(), 0);
    EXPECT_TRUE(w->txtPKPTili->text().isEmpty());
    prompts.clear();
    w->mKirjaa->trigger();
    EXPECT_EQ(rows(u"SELECT Count(*) FROM Päiväkirja"_s), QStringList{u"0"_s});
}

// The statement's opening balance is compared with the books' bank balance
// when the statement begins.
TEST_F(StatementTyping, AnOpeningBalanceTheBooksDoNotHoldIsTold) {
    openWindow(false);
    ASSERT_TRUE(openStatement(statement));
    EXPECT_EQ(promptTexts().filter(u"alkusaldo"_s),
              QStringList{u"Tiliotteen alkusaldo 100,00 ei täsmää kirjanpitoon: tilin 1910 "
                          u"saldo ennen 01.03.2024 on 0,00."_s});
    EXPECT_EQ(w->Spread1->lastDataRow(), 2);
}

// The second statement of a day was compared with the bank balance before
// the day, so its opening, the first statement's closing, was told as not in
// the books. It is compared with the balance after the day's statements
// booked before it; a wrong opening still is told, with both balances.
TEST_F(StatementTyping, ASecondStatementOfTheDayOpensWhereTheFirstOneClosed) {
    run(u"UPDATE Tilit SET Avaussaldo = 100 WHERE Tilinumero = '1910'"_s);
    const QString first = folder.file(u"tiliote_aamu.txt"_s);
    {
        QFile f(first);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file({t00(u"12345600000785"_s, u"240315"_s, u"240315"_s, 10000),
                      t10(1, u"240315"_s, u"VIITESIIRTO"_s, 12345, u"Asiakas Oy"_s),
                      t10(2, u"240315"_s, u"PALVELUMAKSU"_s, -1250, u"Pankki"_s)}));
    }
    openWindow(false);
    ASSERT_TRUE(openStatement(first));
    EXPECT_EQ(promptTexts().filter(u"alkusaldo"_s), QStringList());
    typeAccountsAndPost();
    ASSERT_EQ(prompts.last().prompt,
              u"Tositetiliote tallennettu kirjanpidon tositteiksi.\nTositenumerot 1-2"_s);
    w.reset();

    const struct Case {
        const char* name;
        qint64 opening;
        QStringList told;
    } cases[] = {
        {"the first statement's closing balance", 21095, {}},
        {"another balance",
         30000,
         {u"Tiliotteen alkusaldo 300,00 ei täsmää kirjanpitoon: tilin 1910 saldo ennen "
          u"15.03.2024 on 100,00 ja saman päivän jo kirjattujen tiliotteiden jälkeen 210,95."_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString second = folder.file(u"tiliote_iltapaiva.txt"_s);
        {
            QFile f(second);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            QString basic = t00(u"12345600000785"_s, u"240315"_s, u"240315"_s, c.opening);
            basic.replace(23, 3, u"002"_s);  // the day's statement number 2
            f.write(file({basic, t10(1, u"240315"_s, u"VIITESIIRTO"_s, 5000, u"Toinen Oy"_s, u' ',
                                     u"240315999999000003"_s)}));
        }
        openWindow(false);
        prompts.clear();
        ASSERT_TRUE(openStatement(second));
        EXPECT_EQ(promptTexts().filter(u"alkusaldo"_s), c.told);
        EXPECT_EQ(promptTexts().filter(u"Tiliote on jo kirjattu"_s), QStringList());
        w.reset();
    }

    // The first statement read again is compared with the balance before the
    // day, its own rows being the booked ones.
    openWindow(false);
    prompts.clear();
    ASSERT_TRUE(openStatement(first));
    EXPECT_EQ(promptTexts().filter(u"alkusaldo"_s), QStringList());
}

TEST_F(StatementTyping, OpeningAnotherStatementAsksBeforeItReplacesTheRows) {
    openWindow(true);
    const QString noise = folder.file(u"kuva.jpg"_s);
    {
        QFile f(noise);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray bytes;
        for (int i = 0; i < 4096; ++i) bytes += char((i * 7919 + 13) % 256);
        f.write(bytes);
    }
    const QString question =
        u"Tiliotteen tai tilitapahtumien haku tiedostosta.\n\nTyhjennetäänkö kirjaustaulukko."_s;
    // An empty grid asks nothing.
    ASSERT_TRUE(openStatement(statement));
    EXPECT_FALSE(promptTexts().contains(question));
    kx::test::clickCell(*w->Spread1, kAccount, 1);
    kx::test::typeText(u"7600\t"_s);
    const QStringList typed{u"7600|Vuokrat||123,45"_s, u"||12,50|"_s};
    ASSERT_EQ(shownRows(), typed);

    struct Case {
        const char* name;
        int answer;
        QString file;
        bool dialog;
        QStringList rows;
        QString message;  // shown after the question; empty for none
    };
    const Case cases[] = {
        {"Cancel keeps the typed rows", answer::Cancel, statement, false, typed, {}},
        {"a file that is no statement is named and the rows stay", answer::Ok, noise, true, typed,
         u"Tiedosto "_s + noise +
             u" ei ole TITO-tiliote: siitä ei löytynyt yhtään tiliotteen tietuetta."_s},
        {"OK reads the statement over the rows",
         answer::Ok,
         statement,
         true,
         {u"|||123,45"_s, u"||12,50|"_s},
         {}},
    };
    for (const Case& c : cases) {
        prompts.clear();
        prompts.answer(c.answer);
        EXPECT_EQ(openStatement(c.file), c.dialog) << c.name;
        const QStringList shown = promptTexts();
        ASSERT_FALSE(shown.isEmpty()) << c.name;
        EXPECT_EQ(shown.first(), question) << c.name;
        EXPECT_EQ(shown.mid(1).filter(u"Tiedosto "_s),
                  c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.name;
        EXPECT_EQ(shownRows(), c.rows) << c.name;
    }
}

}  // namespace
