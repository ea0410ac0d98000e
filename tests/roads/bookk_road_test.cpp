// The English bookkeeping kind's road: a newcomer starts the program in an
// empty working folder and, with the English menus alone, makes a company
// with the standard chart, types an account of its own and a month of
// journal entries, meets the refusal of an
// unbalanced entry, posts the month's VAT and prints the balance sheet and
// P&L statement to PDF.

#include "bookkeeping_road.h"
#include "core/locale_settings.h"
#include "invariants.h"
#include "month.h"
#include "vat_month.h"

#include <QDate>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;
namespace answer = kx::platform::ui::answer;
namespace bk = kx::bookkeeping;

namespace {

using kx::test::ChartLine;
using kx::test::Voucher;
using kx::test::VoucherLine;

// The new company starts with the standard chart; the user adds a rent
// account without VAT of the company's own beside the chart's rent.
const ChartLine kOwnAccounts[] = {
    {u"75", u"7010", u"Rent, no VAT"},
};

// February 2025 gross: the share capital, two sales and two purchases at
// 25,5 % and a rent without VAT.
const Voucher kFebruary[] = {
    {u"3.2.2025", {{u"1910", u"5000", u""}, {u"2000", u"", u"5000"}}},
    {u"10.2.2025", {{u"1910", u"1255", u""}, {u"3000", u"", u"1255"}}},
    {u"14.2.2025", {{u"4000", u"627,50", u""}, {u"1910", u"", u"627,50"}}},
    {u"20.2.2025", {{u"1910", u"2510", u""}, {u"3000", u"", u"2510"}}},
    {u"26.2.2025", {{u"4000", u"376,50", u""}, {u"1910", u"", u"376,50"}}},
    {u"28.2.2025", {{u"7010", u"700", u""}, {u"1910", u"", u"700"}}},
};

class BookkRoad : public kx::test::BookkeepingRoad {
  protected:
    // A new company of the year in a folder of its own, the user's formats
    // British, and its journal entry window open with nothing told yet.
    bk::Kirjaus* britishVouchers(const QString& folderName, const QString& year,
                                 const QString& company) {
        if (!start(folderName)) {
            ADD_FAILURE() << toldSoFar().toStdString();
            return nullptr;
        }
        kx::core::setUserLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        newCompany({u"Company"_s, u"Company administration"_s}, year, company);
        bk::Kirjaus* w =
            openVouchers({u"Journal entry and accounts"_s, u"Record Journal entries"_s});
        prompts().clear();
        return w;
    }
};

TEST_F(BookkRoad, ANewCompanyKeepsItsBooksByTheEnglishMenus) {
    ASSERT_TRUE(start(u"BOOKK_new"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(main().windowTitle(), u"Bookkeeping"_s);
    kx::test::keepPicture(main(), "bookk_road_start.png", QSize(1280, 900));

    newCompany({u"Company"_s, u"Company administration"_s}, u"2025"_s, u"Roadbooks Ltd"_s);
    EXPECT_EQ(one(u"SELECT CompanyName, Format(PeriodDate1, 'yyyy-mm-dd'), "
                  "Format(PeriodDate2, 'yyyy-mm-dd') FROM Company"_s),
              u"Roadbooks Ltd|2025-01-01|2025-12-31"_s)
        << toldSoFar().toStdString();
    // The first company of the folder lends its chart; the confirmation names
    // the new company and its year, and the closing report its database.
    EXPECT_TRUE(wasTold(u"The Chart of Accounts is created similar to the company 'Company 01'"_s))
        << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"Company name = Roadbooks Ltd\nCompany no = 02\n"_s))
        << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"The first year = 2025"_s)) << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"New database created."_s)) << toldSoFar().toStdString();
    typeAccounts({u"Journal entry and accounts"_s, u"Edit Chart of accounts"_s}, kOwnAccounts,
                 {u"Edit"_s, u"Save"_s}, QString());
    kx::test::keepPicture(*front<bk::Tilinavaus>(), "bookk_road_chart.png", QSize(1000, 600));
    closeWindow(front<bk::Tilinavaus>());
    EXPECT_EQ(rows(u"SELECT Account, AccountName, Balance_Or_PL, usagecode, AccountCode, VATRate "
                   "FROM accounts WHERE Account IN ('1763', '1910', '2000', '2370', '2939', "
                   "'3000', '4000', '7010') ORDER BY Account"_s),
              (QStringList{
                  u"1763|Input VAT receivable|1|0|VI1|25.50"_s, u"1910|Bank|1|0||0.00"_s,
                  u"2000|Share capital|1|0||0.00"_s, u"2370|Profit for the period|1|T||0.00"_s,
                  u"2939|Output VAT payable|1|0|VO1|25.50"_s, u"3000|Sales 25.5 %|5|V|S1|25.50"_s,
                  u"4000|Purchases 25.5 %|5|0|P1|25.50"_s, u"7010|Rent, no VAT|5|0||0.00"_s}))
        << toldSoFar().toStdString();
    // Typed below the rent, the account is one of the premises' costs.
    EXPECT_EQ(one(u"SELECT Group2, Group3 FROM accounts WHERE Account = '7010'"_s), u"70|71"_s);

    bk::Kirjaus* w = openVouchers({u"Journal entry and accounts"_s, u"Record Journal entries"_s});
    ASSERT_NE(w, nullptr);
    prompts().clear();
    // An unbalanced entry is not left for the next one.
    typeDate(w, u"3.2.2025"_s);
    typeRow(w, 1, {u"1910", u"5000", u""});
    typeRow(w, 2, {u"2000", u"", u"500"});
    clickTool(w, u"uusi"_s);
    EXPECT_TRUE(wasTold(u"The entry is unbalanced. Please check line items."_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(w->Text1[1]->text(), u"1"_s);
    prompts().clear();
    for (const Voucher& v : kFebruary) {
        SCOPED_TRACE(QString::fromUtf16(v.date).toStdString());
        if (&v == &std::end(kFebruary)[-1]) {
            typeFromTheFirstRow(w, v, u"1910"_s);
        } else {
            if (&v != &kFebruary[0]) typeDate(w, QString::fromUtf16(v.date));
            int row = 1;
            for (const VoucherLine& line : v.lines) typeRow(w, row++, line);
        }
        EXPECT_EQ(w->txtKirjausero->text(), u"0,00"_s) << totals(w).toStdString();
        clickTool(w, u"uusi"_s);
    }
    EXPECT_EQ(toldSoFar(), QString());
    EXPECT_EQ(rows(u"SELECT account, Sum(debit_credit) FROM journal GROUP BY account "
                   "ORDER BY account"_s),
              (QStringList{u"1910|7061.00"_s, u"2000|-5000.00"_s, u"3000|-3765.00"_s,
                           u"4000|1004.00"_s, u"7010|700.00"_s}));

    // The month's VAT: 25,5/125,5 of 3 765,00 sold is 765,00 to the output
    // VAT, of 1 004,00 bought 204,00 to the input VAT; the net sales are
    // 3 000,00 and the net purchases 800,00.
    ASSERT_EQ(w->Text1[1]->text(), u"7"_s);
    prompts().answer(answer::Ok);
    chooseIn(w, {u"Tools"_s, u"Calculate and post VAT of this month"_s});
    EXPECT_TRUE(wasTold(u"VAT calculation. Month 2/2025"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(
        rows(u"SELECT account, Sum(debit_credit) FROM journal WHERE receipt = 7 "
             "GROUP BY account ORDER BY account"_s),
        (QStringList{u"1763|204.00"_s, u"2939|-765.00"_s, u"3000|765.00"_s, u"4000|-204.00"_s}))
        << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT Sum(debit_credit) FROM journal"_s), u"0.00"_s);
    kx::test::keepPicture(main(), "bookk_road_vat.png", QSize(1280, 900));
    closeFront();

    // The balance sheet and P&L of February on paper, each line opening at
    // 0 and credits below 0 as the journal holds them. By hand: the bank
    // holds 7 061,00 and the input VAT is 204,00, 7 265,00 of assets;
    // against them the share capital 5 000,00, the output VAT 765,00 and
    // the result: 3 000,00 sold less 800,00 bought and 700,00 of rent is
    // 1 500,00. The menu file's "&" marks the L as the item's key, so the
    // menu shows the item as "Balance sheet and PL statement".
    const QString statements = reportText({u"Report"_s, u"Balance sheet and PL statement"_s},
                                          u"1.2.2025"_s, u"28.2.2025"_s);
    for (const QString& line :
         {u"Balance sheet and P&L statement 1 (1)"_s,
          u"1763 Input VAT receivable 0,00 204,00 204,00"_s, u"1910 Bank 0,00 7 061,00 7 061,00"_s,
          u"ASSETS total 0,00 7 265,00 7 265,00"_s,
          u"2000 Share capital 0,00 -5 000,00 -5 000,00"_s,
          u"for the period 0,00 -1 500,00 -1 500,00"_s,
          u"2939 Output VAT payable 0,00 -765,00 -765,00"_s,
          u"EQUITY AND LIABILITIES total 0,00 -7 265,00 -7 265,00"_s,
          u"3000 Sales 25.5 % 0,00 -3 000,00 -3 000,00"_s,
          u"4000 Purchases 25.5 % 0,00 800,00 800,00"_s, u"7010 Rent, no VAT 0,00 700,00 700,00"_s,
          u"PROFIT AND LOSS total 0,00 -1 500,00 -1 500,00"_s})
        EXPECT_TRUE(statements.contains(line)) << line.toStdString() << " not in:\n"
                                               << statements.toStdString();
    // The nominal ledger's block of the result account showed totals of 0,00
    // above its closing balance of -1 500,00: the period's result is a line
    // of its own, and the totals add up to the balance.
    kx::test::removePdfs(folder());
    const QString ledger =
        reportText({u"Report"_s, u"Nominal ledger"_s}, u"1.2.2025"_s, u"28.2.2025"_s);
    kx::test::expectLinesInOrder(
        ledger,
        {u"Total and closing balance 0,00 5 000,00 -5 000,00"_s,  // 2000, the block before
         u"Result of the P&L accounts for the period 1 500,00 -1 500,00"_s,
         u"Total and closing balance 0,00 1 500,00 -1 500,00"_s,
         u"2939 Output VAT payable Opening balance 0,00"_s});
    EXPECT_TRUE(ledger.contains(u"for the period Opening balance 0,00"_s)) << ledger.toStdString();
    // The opening balances print with nothing typed into their criteria:
    // the item asked for a date range its dialog had no box for
    // ("Please select a date range for data selection.") and never printed.
    kx::test::removePdfs(folder());
    prompts().clear();
    const QString opening = reportText({u"Report"_s, u"Opening balance"_s}, {}, {});
    EXPECT_EQ(toldSoFar(), QString());
    for (const QString& line :
         {u"Opening balance 1 (1)"_s, u"1910 Bank 0,00"_s, u"EQUITY AND LIABILITIES total 0,00"_s})
        EXPECT_TRUE(opening.contains(line)) << line.toStdString() << " not in:\n"
                                            << opening.toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// ---- an EU purchase: the buyer's tax and its deduction --------------------------
// An EU purchase (PEU) was taken as a gross sale: the month's VAT split the
// supplier's VAT-free sum and posted a deduction of tax never paid, and no
// tax on the acquisition.
TEST_F(BookkRoad, AnEuPurchaseIsTaxedAndDeductedByTheBuyer) {
    ASSERT_TRUE(start(u"BOOKK_eu"_s)) << toldSoFar().toStdString();
    newCompany({u"Company"_s, u"Company administration"_s}, u"2025"_s, u"Importbooks Ltd"_s);
    EXPECT_EQ(rows(u"SELECT Account, AccountCode, VATRate FROM accounts WHERE Account IN "
                   "('1763', '2941', '4100') ORDER BY Account"_s),
              (QStringList{u"1763|VI1|25.50"_s, u"2941|VOE|25.50"_s, u"4100|PEU|25.50"_s}))
        << toldSoFar().toStdString();
    bk::Kirjaus* w = openVouchers({u"Journal entry and accounts"_s, u"Record Journal entries"_s});
    ASSERT_NE(w, nullptr);
    prompts().clear();
    typeDate(w, u"10.2.2025"_s);
    typeRow(w, 1, {u"4100", u"1000", u""});
    typeRow(w, 2, {u"1910", u"", u"1000"});
    clickTool(w, u"uusi"_s);
    EXPECT_EQ(toldSoFar(), QString());

    // 25,5 % of 1 000,00 is 255,00, owed on the acquisition and deducted.
    prompts().answer(answer::Ok);
    chooseIn(w, {u"Tools"_s, u"Calculate and post VAT of this month"_s});
    EXPECT_TRUE(wasTold(u"VAT calculation. Month 2/2025"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT account, vatcode, Sum(debit_credit) FROM journal WHERE receipt = 2 "
                   "GROUP BY account, vatcode ORDER BY account"_s),
              (QStringList{u"1763|VI1|255.00"_s, u"2941|VOE|-255.00"_s}))
        << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT Sum(debit_credit) FROM journal WHERE account = '4100'"_s), u"1000.00"_s);
    closeFront();
    kx::test::expectRoadInvariants(prompts());
}

// ---- an English user's dates and numbers ---------------------------------------------
// With the British formats the VAT report printed its period as
// "1.2.2025 - 28.2.2025" beside a print date "19/12/2026": every date of
// the English reports now follows the user's format, as the print date does.
TEST_F(BookkRoad, TheVatReportAndTheEntriesSpeakTheUsersFormats) {
    bk::Kirjaus* w = britishVouchers(u"BOOKK_formats"_s, u"2025"_s, u"Formbooks Ltd"_s);
    ASSERT_NE(w, nullptr);
    typeDate(w, u"10/02/2025"_s);
    typeRow(w, 1, {u"1910", u"1255.50", u""});
    typeRow(w, 2, {u"3000", u"", u"1255.50"});
    // The grid and its totals write the amount alike.
    EXPECT_EQ(w->Spread1->text(bk::VcDebit, 1), u"1,255.50"_s);
    EXPECT_EQ(totals(w), u"1,255.50/1,255.50/0.00"_s);
    kx::test::keepPicture(main(), "bookk_road_british_entry.png", QSize(1280, 900));
    clickTool(w, u"uusi"_s);
    EXPECT_EQ(toldSoFar(), QString());
    EXPECT_EQ(one(u"SELECT Format(transactiondate, 'yyyy-mm-dd'), debit_credit FROM journal "
                  "WHERE account = '1910'"_s),
              u"2025-02-10|1255.50"_s);
    closeFront();

    const QString report =
        reportText({u"Report"_s, u"VAT report"_s}, u"01/02/2025"_s, u"28/02/2025"_s);
    EXPECT_TRUE(report.contains(u"01/02/2025 - 28/02/2025"_s)) << report.toStdString();
    EXPECT_TRUE(report.contains(QDate::currentDate().toString(u"dd/MM/yyyy"_s)))
        << report.toStdString();
    EXPECT_FALSE(report.contains(u"1.2.2025"_s)) << report.toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// ---- a protected entry and a line item the chart lacks ----------------------------
// An entry shown again is protected, yet a key typed into it let the pick
// list's Enter rewrite a row and save it; and a line item on an account the
// chart lacks was left out of the journal while the footer showed the
// entry balanced.
TEST_F(BookkRoad, AStrayKeyAndAnUnknownAccountLeaveTheJournalAsTheFooterShows) {
    ASSERT_TRUE(start(u"BOOKK_stray"_s)) << toldSoFar().toStdString();
    newCompany({u"Company"_s, u"Company administration"_s}, u"2025"_s, u"Straybooks Ltd"_s);
    bk::Kirjaus* w = openVouchers({u"Journal entry and accounts"_s, u"Record Journal entries"_s});
    ASSERT_NE(w, nullptr);
    prompts().clear();
    typeDate(w, u"3.2.2025"_s);
    typeRow(w, 1, {u"1910", u"5000", u""});
    typeRow(w, 2, {u"2000", u"", u"5000"});
    clickTool(w, u"uusi"_s);
    clickTool(w, u"edellinen"_s);
    ASSERT_EQ(w->Text1[1]->text(), u"1"_s);
    strayKeyPickInAProtectedVoucher(
        w,
        u"SELECT receipt, row, account, description, debit_credit FROM journal ORDER BY "
        "receipt, row"_s);
    clickTool(w, u"uusi"_s);
    ASSERT_EQ(w->Text1[1]->text(), u"2"_s);
    correctAnUnknownAccount(
        w, {u"4.2.2025"_s, u"8888"_s, u"2000"_s,
            u"SELECT account, debit_credit FROM journal WHERE receipt = 2 ORDER BY row"_s,
            u"0,00/10,00/-10,00"_s, u"10,00/10,00/0,00"_s,
            u"Line item not saved: account 8888 is not in the chart of accounts."_s});
    EXPECT_EQ(toldSoFar(), QString());
    closeFront();
    kx::test::expectRoadInvariants(prompts());
}

// ---- a month of work: windows a user opens to look and closes again ----------------
using BookkMonth = kx::test::AMonth<BookkRoad>;

TEST_F(BookkMonth, WindowsOpenedAndClosedUntouchedWriteNothingAndTheBalanceCheckFindsNothing) {
    ASSERT_TRUE(start(u"BOOKK_month"_s)) << toldSoFar().toStdString();
    for (const QStringList& menu :
         {QStringList{u"Journal entry and accounts"_s, u"Record Journal entries"_s},
          QStringList{u"Journal entry and accounts"_s, u"Edit transaction types"_s}})
        ASSERT_NO_FATAL_FAILURE(openAndCloseUntouched(menu));
    // The books' own balance check from its menu item.
    prompts().clear();
    choose({u"Journal entry and accounts"_s, u"Verify journal entries and balance"_s});
    EXPECT_TRUE(wasTold(u"Accounts and account balances checked."_s)) << toldSoFar().toStdString();
    EXPECT_FALSE(wasTold(u"Journal unbalanced"_s)) << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// The journal entry window dragged to 720 wide reopened 850 wide, and the
// chart of accounts reopened wider than it was left: the fitting to their
// content grew them by what their grids lacked for every column. Each opens
// again at the size it was left at.
TEST_F(BookkMonth, TheJournalAndTheChartOpenAtTheSizeTheyWereLeftAt) {
    ASSERT_TRUE(start(u"BOOKK_koko"_s)) << toldSoFar().toStdString();
    const auto leftAndOpenedAgain = [this]<class W>(const QStringList& menu) {
        SCOPED_TRACE(menu.last().toStdString());
        // A window of the work area is placed by its child window, one of
        // its own by itself.
        const auto open = [&]() -> QWidget* {
            choose(menu);
            QApplication::processEvents();
            W* w = front<W>();
            EXPECT_NE(w, nullptr) << toldSoFar().toStdString();
            if (!w) return nullptr;
            return w->isWindow() ? static_cast<QWidget*>(w) : w->parentWidget();
        };
        const auto close = [&](QWidget* placed) {
            if (placed->isWindow() && !qobject_cast<QMdiSubWindow*>(placed))
                closeWindow(placed);
            else
                closeFront();
        };
        QWidget* placed = open();
        ASSERT_NE(placed, nullptr);
        const QSize left = (placed->size() - QSize(120, 30)).expandedTo(placed->minimumSizeHint());
        ASSERT_NE(left, placed->size());
        placed->resize(left);
        QApplication::processEvents();
        ASSERT_EQ(placed->size(), left);
        close(placed);
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(opening);
            placed = open();
            ASSERT_NE(placed, nullptr);
            EXPECT_EQ(placed->size(), left);
            close(placed);
        }
    };
    leftAndOpenedAgain.operator()<bk::Kirjaus>(
        {u"Journal entry and accounts"_s, u"Record Journal entries"_s});
    leftAndOpenedAgain.operator()<bk::Tilinavaus>(
        {u"Journal entry and accounts"_s, u"Edit Chart of accounts"_s});
}

// A sale and a purchase typed net with their VAT on rows of their own, the
// VAT rows typed without a code as a newcomer types them: each VAT row
// takes its VAT account's code, and the VAT report shows the output and the
// input VAT of the rate apart. By hand: 1 000,00 sold with 255,00 of VAT,
// 400,00 bought with 102,00; 153,00 payable. The uncoded VAT rows used to
// count as gross sales, and with codes a rate's two sides netted to 0,00.
TEST_F(BookkRoad, VatRowsTypedWithoutACodeReachTheVatReportApart) {
    ASSERT_TRUE(start(u"BOOKK_vat"_s)) << toldSoFar().toStdString();
    newCompany({u"Company"_s, u"Company administration"_s}, u"2025"_s, u"Vatbooks Ltd"_s);
    bk::Kirjaus* w = openVouchers({u"Journal entry and accounts"_s, u"Record Journal entries"_s});
    ASSERT_NE(w, nullptr);
    prompts().clear();
    typeDate(w, u"10.3.2025"_s);
    typeRow(w, 1, {u"1910", u"1255", u""});
    typeRow(w, 2, {u"3000", u"", u"1000"});
    typeRow(w, 3, {u"2939", u"", u"255"});
    EXPECT_EQ(w->Spread1->text(bk::VcCode, 3), u"VO1"_s);
    kx::test::keepPicture(main(), "bookk_road_vat_row.png", QSize(1280, 900));
    clickTool(w, u"uusi"_s);
    typeDate(w, u"12.3.2025"_s);
    typeRow(w, 1, {u"4000", u"400", u""});
    typeRow(w, 2, {u"1763", u"102", u""});
    typeRow(w, 3, {u"1910", u"", u"502"});
    clickTool(w, u"uusi"_s);
    EXPECT_EQ(toldSoFar(), QString());
    EXPECT_EQ(
        rows(u"SELECT receipt, account, vatcode, debit_credit FROM journal ORDER BY "
             "receipt, row"_s),
        (QStringList{u"1.00|1910||1255.00"_s, u"1.00|3000||-1000.00"_s, u"1.00|2939|VO1|-255.00"_s,
                     u"2.00|4000||400.00"_s, u"2.00|1763|VI1|102.00"_s, u"2.00|1910||-502.00"_s}));
    closeFront();
    const QString vat = reportText({u"Report"_s, u"VAT report"_s}, u"1.3.2025"_s, u"31.3.2025"_s);
    // In this order, each once: the rate in the user's number format.
    qsizetype at = 0;
    for (const QString& line :
         {u"\nSales\n"_s, u"\nVAT 25,5 % 1 000,00 255,00\n"_s, u"\nSales total 1 000,00 255,00\n"_s,
          u"\nPurchases\n"_s, u"\nVAT 25,5 % 400,00 102,00\n"_s,
          u"\nPurchases total 400,00 102,00\n"_s, u"\nVAT payable 153,00\n"_s}) {
        const qsizetype found = vat.indexOf(line, at);
        EXPECT_GE(found, 0) << line.toStdString() << " not in order in:\n" << vat.toStdString();
        if (found >= 0) at = found + line.size() - 1;
    }
    kx::test::expectRoadInvariants(prompts());
}

// ---- a month's VAT three ways --------------------------------------------------
// December of a new company typed with the British formats, figured by hand:
// a sale of 2,000.00 net with its 510.00 of VAT typed on 2939, a sale of
// 1,255.00 gross (255.00 of VAT the month's posting moves), a purchase of
// 400.00 net with 102.00 on 1763, goods of 2,000.00 bought from the EU on
// 4100 (the posting owes and deducts 510.00), and a machine of 1,000.00 on
// a fixed-asset account with its 255.00 of VAT on 1763. Output VAT 765.00 on
// 2939 and 510.00 on 2941, input VAT 867.00 on 1763, 408.00 payable. The VAT
// report used to take the EU goods as a gross purchase and leave out their
// output VAT; the settlement's rows took the VAT accounts' codes by
// themselves; the journal printed 01.12.2026 and the posted VAT's date read
// 31.12.2026; the period refusal read "between: 202701-202712".
class BookkVatMonth : public BookkRoad {
  protected:
    void typeVoucher(bk::Kirjaus* w, const Voucher& v) {
        typeDate(w, QString::fromUtf16(v.date));
        int row = 1;
        for (const VoucherLine& line : v.lines) typeRow(w, row++, line);
        clickTool(w, u"uusi"_s);
    }
    QString vatReport() {
        kx::test::removePdfs(folder());
        return reportText({u"Report"_s, u"VAT report"_s}, u"01/12/2026"_s, u"31/12/2026"_s);
    }
    void expectOneVat(const QString& report) {
        kx::test::expectLinesInOrder(
            report,
            {u"Sales"_s, u"VAT 25.5 % 3,000.00 765.00"_s, u"Sales total 3,000.00 765.00"_s,
             u"Purchases"_s, u"VAT 25.5 % 400.00 102.00"_s,
             u"Other entries on the VAT accounts 255.00"_s, u"Purchases total 400.00 357.00"_s,
             u"EU acquisitions"_s, u"Output VAT on EU acquisitions 2,000.00 510.00"_s,
             u"Input VAT on EU acquisitions 510.00"_s, u"Input VAT total 867.00"_s,
             u"VAT payable 408.00"_s});
        // The VAT accounts say the same.
        EXPECT_EQ(rows(u"SELECT account, Sum(debit_credit) FROM journal WHERE account IN ('1763', "
                       "'2939', '2941') AND receipt < 7 GROUP BY account ORDER BY account"_s),
                  (QStringList{u"1763|867.00"_s, u"2939|-765.00"_s, u"2941|-510.00"_s}));
        const auto on = [&](const QString& label) {
            const auto amount = kx::test::lastAmountOn(report, label, u'.', u',');
            return amount ? *amount : kx::platform::Money();
        };
        EXPECT_EQ(on(u"Sales total"_s) + on(u"Output VAT on EU acquisitions"_s) -
                      on(u"Input VAT total"_s),
                  on(u"VAT payable"_s));
        EXPECT_EQ(on(u"Purchases total"_s) + on(u"Input VAT on EU acquisitions"_s),
                  on(u"Input VAT total"_s));
    }
};

TEST_F(BookkVatMonth, TheReportAndTheVatAccountsGiveOneVatBeforeAndAfterTheSettlement) {
    ASSERT_TRUE(start(u"BOOKK_vatmonth"_s)) << toldSoFar().toStdString();
    kx::core::setUserLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    newCompany({u"Company"_s, u"Company administration"_s}, u"2026"_s, u"Monthbooks Ltd"_s);
    bk::Kirjaus* w = openVouchers({u"Journal entry and accounts"_s, u"Record Journal entries"_s});
    ASSERT_NE(w, nullptr);
    prompts().clear();
    // A day of the next year is outside the period, said in English with
    // the period's days as the user writes them.
    typeDate(w, u"02/01/2027"_s);
    EXPECT_TRUE(
        wasTold(u"Entry date is incorrect. The accounting period runs from 01/01/2026 "
                "to 31/12/2026."_s))
        << toldSoFar().toStdString();
    prompts().clear();
    const Voucher december[] = {
        {u"01/12/2026", {{u"1910", u"2510", u""}, {u"3000", u"", u"2000"}, {u"2939", u"", u"510"}}},
        {u"03/12/2026", {{u"1910", u"1255", u""}, {u"3000", u"", u"1255"}}},
        {u"05/12/2026", {{u"4000", u"400", u""}, {u"1763", u"102", u""}, {u"1910", u"", u"502"}}},
        {u"10/12/2026", {{u"4100", u"2000", u""}, {u"2871", u"", u"2000"}}},
        {u"12/12/2026", {{u"1100", u"1000", u""}, {u"1763", u"255", u""}, {u"1910", u"", u"1255"}}},
    };
    // The first sale's amount typed with a letter among its digits: refused
    // and told under the cell in English before the row is stored (the
    // letter used to go without a word, "25x0.00" standing as 250.00).
    typeDate(w, QString::fromUtf16(december[0].date));
    kx::test::clickCell(*w->Spread1, bk::VcAccount, 1);
    kx::test::typeText(u"1910\t"_s);
    EXPECT_EQ(typeAmountWithALetter(w, bk::VcDebit, 1, u"25x"_s, u"10.00"_s),
              u"The cell does not take \u201cx\u201d. A number only: digits, the decimal "
              "separator . and at most 2 decimals, a minus sign."_s);
    EXPECT_EQ(one(u"SELECT account, debit_credit FROM journal"_s), u"1910|2510.00"_s);
    typeRow(w, 2, december[0].lines[1]);
    typeRow(w, 3, december[0].lines[2]);
    clickTool(w, u"uusi"_s);
    for (const Voucher& v : december)
        if (&v != &december[0]) typeVoucher(w, v);
    EXPECT_EQ(toldSoFar(), QString());
    prompts().answer(answer::Ok);   // "VAT calculation. Month 12/2026"
    prompts().answer(answer::Yes);  // "VAT is already calculated and posted. …"
    chooseIn(w, {u"Tools"_s, u"Calculate and post VAT of this month"_s});
    EXPECT_TRUE(wasTold(u"VAT calculation. Month 12/2026"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(w->Text1[0]->text(), u"31/12/2026"_s);
    EXPECT_EQ(rows(u"SELECT account, vatcode, Sum(debit_credit) FROM journal WHERE receipt = 6 "
                   "GROUP BY account, vatcode ORDER BY account, vatcode"_s),
              (QStringList{u"1763|VI1|510.00"_s, u"2939|VO1|-255.00"_s, u"2941|VOE|-510.00"_s,
                           u"3000|V91|255.00"_s}))
        << toldSoFar().toStdString();
    // The EU acquisition's output VAT is named so (it read "Output VAT on
    // sales to EU").
    EXPECT_EQ(one(u"SELECT description FROM journal WHERE receipt = 6 AND vatcode = 'VOE'"_s),
              u"Output VAT on EU purchases"_s);
    prompts().clear();
    clickTool(w, u"uusi"_s);
    closeFront();
    const QString report = vatReport();
    expectOneVat(report);

    // The settlement: the VAT accounts emptied onto the VAT settlement
    // account, typed without codes; its rows take none.
    w = openVouchers({u"Journal entry and accounts"_s, u"Record Journal entries"_s});
    ASSERT_NE(w, nullptr);
    typeVoucher(w, {u"31/12/2026",
                    {{u"2939", u"765", u""},
                     {u"2941", u"510", u""},
                     {u"1763", u"", u"867"},
                     {u"2940", u"", u"408"}}});
    EXPECT_EQ(rows(u"SELECT account, vatcode, debit_credit FROM journal WHERE receipt = 7 ORDER BY "
                   "row"_s),
              (QStringList{u"2939||765.00"_s, u"2941||510.00"_s, u"1763||-867.00"_s,
                           u"2940||-408.00"_s}));
    const QString stored =
        u"SELECT receipt, row, account, vatcode, vatrate, debit_credit FROM journal ORDER BY "
        "receipt, row"_s;
    const QStringList typedRows = rows(stored);
    closeFront();
    EXPECT_EQ(vatReport(), report);
    // The report's preparation gives the settlement's row on the VAT
    // settlement account, which has no VAT rate, no rate of its own: its
    // empty rate used to be stored as 0.0.
    const QStringList reported = rows(stored);
    ASSERT_EQ(reported.size(), typedRows.size());
    EXPECT_EQ(reported.last(), u"7.00|4.00|2940||-|-408.00"_s);
    EXPECT_EQ(reported.last(), typedRows.last());
    // Run again, the month's VAT finds it posted and posts nothing: the
    // stored entries stay as they were.
    w = openVouchers({u"Journal entry and accounts"_s, u"Record Journal entries"_s});
    ASSERT_NE(w, nullptr);
    prompts().clear();
    prompts().answer(answer::Ok);   // "VAT calculation. Month 12/2026"
    prompts().answer(answer::Yes);  // "VAT is already calculated and posted. …"
    chooseIn(w, {u"Tools"_s, u"Calculate and post VAT of this month"_s});
    EXPECT_TRUE(wasTold(u"VAT is already calculated and posted."_s)) << toldSoFar().toStdString();
    EXPECT_EQ(rows(stored), reported) << toldSoFar().toStdString();
    prompts().clear();
    closeFront();
    EXPECT_EQ(vatReport(), report);

    // The journal prints its dates as the nominal ledger does.
    const QString journal =
        reportText({u"Report"_s, u"Journal"_s}, u"01/12/2026"_s, u"31/12/2026"_s);
    EXPECT_TRUE(journal.contains(u"01/12/2026"_s)) << journal.toStdString();
    EXPECT_FALSE(journal.contains(u"01.12.2026"_s)) << journal.toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// ---- a VAT account's code picked on a sale's line ---------------------------------
// A sale and a purchase typed gross, each line given its VAT account's code
// from the VAT list ("VO1" on the sales account, "VI1" on the purchase
// account): the month's VAT asked "VAT is already calculated and posted"
// though nothing was, and on Yes posted nothing. The lines are taxed by
// their accounts' codes: 510.00 of output VAT in 2,510.00 sold, 255.00 of
// input VAT in 1,255.00 bought.
TEST_F(BookkRoad, AVatAccountsCodeOnASalesLineLeavesItsVatToTheMonthsPosting) {
    bk::Kirjaus* w = britishVouchers(u"BOOKK_vatcode"_s, u"2026"_s, u"Codebooks Ltd"_s);
    ASSERT_NE(w, nullptr);
    const auto typeCode = [w](int row, const QString& code) {
        kx::test::clickCell(*w->Spread1, bk::VcCode, row);
        kx::test::typeText(code + u'\t');
    };
    typeDate(w, u"10/11/2026"_s);
    typeRow(w, 1, {u"1700", u"2510", u""});
    typeRow(w, 2, {u"3000", u"", u""});
    typeCode(2, u"VO1"_s);
    typeRow(w, 2, {u"3000", u"", u"2510"});
    clickTool(w, u"uusi"_s);
    typeDate(w, u"12/11/2026"_s);
    typeRow(w, 1, {u"4000", u"", u""});
    typeCode(1, u"VI1"_s);
    typeRow(w, 1, {u"4000", u"1255", u""});
    typeRow(w, 2, {u"2871", u"", u"1255"});
    clickTool(w, u"uusi"_s);
    EXPECT_EQ(toldSoFar(), QString());
    ASSERT_EQ(rows(u"SELECT account, vatcode FROM journal WHERE vatcode IS NOT NULL AND "
                   "vatcode <> '' ORDER BY account"_s),
              (QStringList{u"3000|VO1"_s, u"4000|VI1"_s}));

    typeDate(w, u"30/11/2026"_s);
    prompts().answer(answer::Ok);  // "VAT calculation. Month 11/2026"
    chooseIn(w, {u"Tools"_s, u"Calculate and post VAT of this month"_s});
    EXPECT_TRUE(wasTold(u"VAT calculation. Month 11/2026"_s)) << toldSoFar().toStdString();
    EXPECT_FALSE(wasTold(u"VAT is already calculated and posted."_s)) << toldSoFar().toStdString();
    EXPECT_FALSE(wasTold(u"Taxable sales and/or purchases not found"_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT account, vatcode, Sum(debit_credit) FROM journal WHERE receipt = 3 "
                   "GROUP BY account, vatcode ORDER BY account, vatcode"_s),
              (QStringList{u"1763|VI1|255.00"_s, u"2939|VO1|-510.00"_s, u"3000|V91|510.00"_s,
                           u"4000|V92|-255.00"_s}))
        << toldSoFar().toStdString();
    // The entries' type shown is the type stored (it stayed empty, so the
    // journal by transaction type could not find them).
    EXPECT_EQ(w->Spread1->text(bk::VcType, 1), u"VAT"_s);
    EXPECT_EQ(w->Text1[4]->text(), u"VAT"_s);
    EXPECT_EQ(rows(u"SELECT DISTINCT receipttype FROM journal WHERE receipt = 3"_s),
              QStringList{u"VAT"_s});
    prompts().clear();
    clickTool(w, u"uusi"_s);
    closeFront();
    kx::test::expectRoadInvariants(prompts());
}

// ---- a VAT rate the chart's cell refused, and the window's close ---------------------
// "2O" typed as 1100's VAT rate and Tab: the cell refused it, and after
// that the window's close button did nothing, with no message and no
// question, until Esc in the cell. The close now tells the refusal again
// and asks: No keeps the cell and its text, Yes closes with nothing stored.
TEST_F(BookkRoad, AVatRateTheChartRefusedIsToldAgainAndAskedAtTheClose) {
    ASSERT_TRUE(start(u"BOOKK_chartclose"_s)) << toldSoFar().toStdString();
    newCompany({u"Company"_s, u"Company administration"_s}, u"2026"_s, u"Closebooks Ltd"_s);
    choose({u"Journal entry and accounts"_s, u"Edit Chart of accounts"_s});
    QPointer<bk::Tilinavaus> w = front<bk::Tilinavaus>();
    ASSERT_NE(w, nullptr) << toldSoFar().toStdString();
    ASSERT_TRUE(kx::test::activate(*w));
    int row = 0;
    for (int r = 1; r <= w->Spread1->lastDataRow() && !row; ++r)
        if (w->Spread1->text(1, r) == u"1100"_s) row = r;
    ASSERT_GT(row, 0);
    const QString stored = u"SELECT VATRate FROM accounts WHERE Account = '1100'"_s;
    ASSERT_EQ(one(stored), u"0.00"_s);
    prompts().clear();
    kx::test::clickCell(*w->Spread1, 8, row);
    kx::test::typeText(u"2O\t"_s);
    ASSERT_TRUE(w->Spread1->isEditing()) << toldSoFar().toStdString();
    ASSERT_FALSE(prompts().shown().empty());
    const QString refusal = prompts().last().prompt;

    prompts().clear();
    prompts().answer(answer::Ok);  // the refusal told again
    prompts().answer(answer::No);  // "Close without saving data?"
    w->close();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Spread1->isEditing());
    EXPECT_TRUE(wasTold(refusal)) << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"Close without saving data?"_s)) << toldSoFar().toStdString();

    prompts().clear();
    prompts().answer(answer::Ok);
    prompts().answer(answer::Yes);
    w->close();
    EXPECT_TRUE(wasTold(u"Close without saving data?"_s)) << toldSoFar().toStdString();
    EXPECT_FALSE(wasTold(u"Do you want to save changes?"_s)) << toldSoFar().toStdString();
    EXPECT_TRUE(!w || !w->isVisible());
    EXPECT_EQ(one(stored), u"0.00"_s);
    prompts().clear();
    kx::test::expectRoadInvariants(prompts());
}

// ---- Esc on a row typed half ----------------------------------------------------------
// 7000 with "half row" and a debit of 12 given up with Esc, Esc stayed in the
// grid and as a 0.00 journal line; a row with no account but a debit of
// 1,255.00 stayed after Esc and counted in the debit total. Esc, with no
// edit left to give up, gives up such a row; a whole row stays.
TEST_F(BookkRoad, EscGivesUpARowNothingOfWhichPostsInTheJournal) {
    bk::Kirjaus* w = britishVouchers(u"BOOKK_esc"_s, u"2026"_s, u"Escbooks Ltd"_s);
    ASSERT_NE(w, nullptr);
    typeDate(w, u"10/11/2026"_s);
    typeRow(w, 1, {u"1910", u"100", u""});
    const QString journal = u"SELECT account, debit_credit FROM journal ORDER BY row"_s;
    ASSERT_EQ(rows(journal), QStringList{u"1910|100.00"_s});
    struct Case {
        const char* name;
        int col;
        QString keys;
    };
    const Case cases[] = {
        {"an account and a description, the debit given up", bk::VcAccount, u"7000\thalf row\t"_s},
        {"a debit without an account", bk::VcDebit, u"1255\t"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kx::test::clickCell(*w->Spread1, c.col, 2);
        kx::test::typeText(c.keys);
        if (c.col == bk::VcAccount) {
            kx::test::clickCell(*w->Spread1, bk::VcDebit, 2);
            kx::test::typeText(u"12"_s);
            ASSERT_TRUE(w->Spread1->isEditing());
        }
        ASSERT_EQ(w->Spread1->lastDataRow(), 2);
        kx::test::press(Qt::Key_Escape);
        kx::test::press(Qt::Key_Escape);
        EXPECT_EQ(w->Spread1->lastDataRow(), 1);
        EXPECT_EQ(w->Spread1->text(bk::VcAccount, 2), QString());
        EXPECT_EQ(totals(w), u"100.00/0.00/100.00"_s);
        EXPECT_EQ(rows(journal), QStringList{u"1910|100.00"_s});
    }
    // A whole row stays with Esc.
    typeRow(w, 2, {u"2000", u"", u"100"});
    kx::test::clickCell(*w->Spread1, bk::VcAccount, 1);
    kx::test::press(Qt::Key_Escape);
    kx::test::press(Qt::Key_Escape);
    EXPECT_EQ(w->Spread1->text(bk::VcAccount, 1), u"1910"_s);
    EXPECT_EQ(rows(journal), (QStringList{u"1910|100.00"_s, u"2000|-100.00"_s}));
    clickTool(w, u"uusi"_s);
    EXPECT_EQ(toldSoFar(), QString());
    prompts().clear();
    kx::test::expectRoadInvariants(prompts());
}

}  // namespace
