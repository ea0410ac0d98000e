// The KIRJA road through the voucher window of a new company, as its
// bookkeeper types a December voucher: the new voucher button, a purchase
// with its VAT from Ctrl+A, the voucher date moved, "+" to the bank and the
// next voucher.

#include "bookkeeping_road.h"
#include "invariants.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;
namespace answer = kx::platform::ui::answer;
namespace bk = kx::bookkeeping;

namespace {

using kx::test::click;
using kx::test::press;
using kx::test::typeText;

class KirjaVoucherRoad : public kx::test::BookkeepingRoad {
  protected:
    // A new company of 2026 made in an empty working folder, its voucher
    // window opened on an empty new voucher.
    bk::Kirjaus* startDecember(const QString& workFolder) {
        if (!start(workFolder)) return nullptr;
        newCompany({u"Yhtiöt"_s, u"Yhtiötietojen ylläpito"_s}, u"2026"_s, u"Joulu Oy"_s);
        bk::Kirjaus* w = openVouchers({u"Tilit"_s, u"Kirjaus"_s});
        prompts().clear();
        return w;
    }
    // Tab from the account cell through the columns shown to the debit cell.
    static QString tabsToDebit(const bk::Kirjaus* w) {
        QString tabs;
        for (int col = bk::VcAccount + 1; col <= bk::VcDebit; ++col)
            if (w->Spread1->isColumnVisible(col) && w->Spread1->columnWidthChars(col) > 0)
                tabs += u'\t';
        return tabs;
    }
    // The voucher's journal rows: row|account|amount|date.
    QStringList voucher(int number) {
        return rows(
            u"SELECT Rivi, Tili, [Vienti mk], Format(Päiväys, 'yyyy-mm-dd') FROM "
            "Päiväkirja WHERE Tosite = %1 ORDER BY Rivi"_s.arg(number));
    }
};

// The new voucher button clicked in a freshly opened window left the keys
// in the date box, so the first account typed went into the date
// ("15.12.20262939"). A date moved after Ctrl+A reached the grid but not
// the two rows already in the journal: OK to the question, "+" to the bank
// and the next voucher left them on the date before. The keys now go to the
// first row's account cell, and the moved date reaches every row at once.
TEST_F(KirjaVoucherRoad, ADecemberPurchaseTypedAfterTheNewVoucherButtonIsDatedOnItsMovedDay) {
    bk::Kirjaus* w = startDecember(u"KIRJA_joulu"_s);
    ASSERT_NE(w, nullptr) << toldSoFar().toStdString();
    const QString tabs = tabsToDebit(w);
    // The window just opened has the keys in its date box; the new voucher
    // button gives them to the first row's account cell, and the first
    // voucher is typed from there, its date last.
    ASSERT_EQ(QApplication::focusWidget(), w->Text1[0]);
    const QString proposed = w->Text1[0]->text();
    clickTool(w, u"uusi"_s);
    typeText(u"1910"_s + tabs + u"1000\t"_s);
    EXPECT_EQ(w->Text1[0]->text(), proposed);
    EXPECT_EQ(w->Spread1->text(bk::VcAccount, 1), u"1910"_s);
    typeRow(w, 2, {u"2000", u"", u"1000"});
    typeDate(w, u"1.12.2026"_s);
    clickTool(w, u"uusi"_s);
    EXPECT_EQ(voucher(1),
              (QStringList{u"1.00|1910|1000.00|2026-12-01"_s, u"2.00|2000|-1000.00|2026-12-01"_s}));
    ASSERT_EQ(w->Text1[1]->text(), u"2"_s);
    EXPECT_EQ(w->Text1[0]->text(), u"1.12.2026"_s);

    // The date box has the keys again; the button gives them to the grid.
    click(w->Text1[0]);
    clickTool(w, u"uusi"_s);
    typeText(u"4200"_s + tabs + u"251,00\t"_s);
    EXPECT_EQ(w->Text1[0]->text(), u"1.12.2026"_s);
    EXPECT_EQ(w->Spread1->text(bk::VcAccount, 1), u"4200"_s);
    // Ctrl+A on the next empty row: the VAT of the gross sum on its own row.
    kx::test::clickCell(*w->Spread1, bk::VcAccount, 2);
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w->Spread1->text(bk::VcAccount, 2) + u'|' + w->Spread1->text(bk::VcDebit, 2),
              u"1763|51,00"_s);
    EXPECT_EQ(voucher(2),
              (QStringList{u"1.00|4200|200.00|2026-12-01"_s, u"2.00|1763|51.00|2026-12-01"_s}));

    // The voucher date moved; OK to the question if it comes.
    prompts().answer(answer::Ok);
    typeDate(w, u"5.12.2026"_s);
    for (const auto& shown : prompts().shown())
        EXPECT_EQ(shown.prompt,
                  u"Tositteella on kirjauksia eri päivämäärille. Tallennetaanko "
                  "uusi tositepäivä 5.12.2026 jokaiselle vientiriville."_s);
    prompts().clear();
    EXPECT_EQ(voucher(2),
              (QStringList{u"1.00|4200|200.00|2026-12-05"_s, u"2.00|1763|51.00|2026-12-05"_s}));
    // "+" with the bank as the counter account, then the next voucher.
    click(w->Text1[2]);
    press(Qt::Key_End);
    press(Qt::Key_Home, Qt::ShiftModifier);
    typeText(u"1910+"_s);
    clickTool(w, u"uusi"_s);
    EXPECT_EQ(toldSoFar(), QString());
    EXPECT_EQ(w->Text1[1]->text(), u"3"_s);
    EXPECT_EQ(voucher(2),
              (QStringList{u"1.00|4200|200.00|2026-12-05"_s, u"2.00|1763|51.00|2026-12-05"_s,
                           u"3.00|1910|-251.00|2026-12-05"_s}));
    // The next voucher is typed from its first account cell too.
    typeText(u"1910"_s + tabs + u"5\t"_s);
    EXPECT_EQ(w->Spread1->text(bk::VcAccount, 1), u"1910"_s);
    EXPECT_EQ(w->Text1[0]->text(), u"5.12.2026"_s);
    typeRow(w, 2, {u"2000", u"", u"5"});
    clickTool(w, u"uusi"_s);
    EXPECT_EQ(voucher(3),
              (QStringList{u"1.00|1910|5.00|2026-12-05"_s, u"2.00|2000|-5.00|2026-12-05"_s}));
    EXPECT_EQ(toldSoFar(), QString());
    kx::test::expectRoadInvariants(prompts());
}

}  // namespace
