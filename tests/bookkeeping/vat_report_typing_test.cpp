// The VAT report of a company whose vouchers were typed in the voucher
// window: sales at each of the 2026 rates typed with their VAT in the amount
// and no code, and a purchase typed net with its VAT on a row of its own
// carrying the deductible-VAT code. After the VAT rates are written onto the
// entries, "Arvonlisäverolaskelma" and its by-account form show per rate the
// taxable amount and the VAT computed by hand below.

#include "bookkeeping/journal/Kirjaus.h"
#include "bookkeeping/journal/vat_accounts.h"
#include "bookkeeping/precompute/vat_rates.h"
#include "core/ini_settings.h"
#include "journal_window_fixture.h"
#include "report_rows.h"

#include <QAction>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;

namespace {

// One typed row: account, VAT code ("" for none), debit, credit.
struct TypedRow {
    const char16_t *account, *code, *debit, *credit;
};

class VatReportTyping : public kx::test::JournalWindowCompany {
  protected:
    void SetUp() override {
        JournalWindowCompany::SetUp();
        openCompanyOf2026();
        addAccounts({{"1763", "Alv-saamiset", "1", "0"},
                     {"1910", "Pankki", "1", "0"},
                     {"2370", "Tilikauden voitto", "1", "T"},
                     {"2939", "Alv-velka", "1", "0"},
                     {"3000", "Myynti 25,5 %", "5", "V"},
                     {"3010", "Myynti 13,5 %", "5", "V"},
                     {"3020", "Myynti 10 %", "5", "V"},
                     {"4000", "Ostot 25,5 %", "5", "0"},
                     {"1160", "Atk-laitteet", "1", "0"},
                     {"2940", "Alv-tilitysvelka", "1", "0"},
                     {"4150", "Palveluostot EU-maista", "5", "0"}});
        run(u"UPDATE Tilit SET Tilikoodi = '307' WHERE Tilinumero = '1763';\n"
            "UPDATE Tilit SET Tilikoodi = '301', AlvPros = 25.5 WHERE Tilinumero = '2939';\n"
            "UPDATE Tilit SET Tilikoodi = 'MYYNTI', AlvPros = 25.5 WHERE Tilinumero = '3000';\n"
            "UPDATE Tilit SET Tilikoodi = 'MYYNTI2', AlvPros = 13.5 WHERE Tilinumero = '3010';\n"
            "UPDATE Tilit SET Tilikoodi = 'MYYNTI3', AlvPros = 10 WHERE Tilinumero = '3020';\n"
            "UPDATE Tilit SET Tilikoodi = 'OSTOT', AlvPros = 25.5 WHERE Tilinumero = '4000';\n"
            "UPDATE Tilit SET Tilikoodi = '314', AlvPros = 25.5 WHERE Tilinumero = '4150'"_s);
        // One voucher of March before, so the typed ones are dated 3.3.2026.
        db.execute(
            u"INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, Selite, Tyvikoodi, "
            "[Vienti mk]) VALUES (1, 1, #03/03/2026#, '1910', 'Alku', '', 0)"_s);
        w = openVoucherWindow();
        ASSERT_NE(w, nullptr);
        w->resize(1100, 520);
        ASSERT_TRUE(kx::test::activate(*w));
    }
    void TearDown() override {
        closeVoucherWindow(w);
        kx::dispatch::resetOpeners();
        ChartCompany::TearDown();
    }
    // Types into one cell after clicking it, as the bookkeeper does.
    void type(int col, int row, const QString& text) {
        kx::test::clickCell(*w->Spread1, col, row);
        kx::test::typeText(text);
    }
    // A voucher's rows typed cell by cell from row 1.
    void typeVoucher(const std::vector<TypedRow>& rowsTyped) {
        int row = 0;
        for (const TypedRow& r : rowsTyped) {
            ++row;
            type(bk::VcAccount, row, QString::fromUtf16(r.account) + u'\t');
            if (*r.code) type(bk::VcCode, row, QString::fromUtf16(r.code) + u'\t');
            if (*r.debit) type(bk::VcDebit, row, QString::fromUtf16(r.debit) + u'\t');
            if (*r.credit) type(bk::VcCredit, row, QString::fromUtf16(r.credit) + u'\t');
        }
    }
    void newVoucher() {
        QAction* action = w->Toolbar1->findChild<QAction*>(u"uusi"_s);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        kx::test::click(w->Toolbar1->widgetForAction(action));
    }
    bk::Kirjaus* w = nullptr;
};

using bk::VcAccount, bk::VcCode, bk::VcCredit, bk::VcDebit;

TEST_F(VatReportTyping, TheReportsFiguresByRateAreTheTypedVouchers) {
    const std::vector<std::vector<TypedRow>> vouchers = {
        // 1 255.00 gross at 25,5 %: 1 000.00 and 255.00.
        {{u"1910", u"", u"1255", u""}, {u"3000", u"", u"", u"1255"}},
        // 1 135.00 gross at 13,5 %: 1 000.00 and 135.00.
        {{u"1910", u"", u"1135", u""}, {u"3010", u"", u"", u"1135"}},
        // 110.00 gross at 10 %: 100.00 and 10.00.
        {{u"1910", u"", u"110", u""}, {u"3020", u"", u"", u"110"}},
        // A purchase of 200.00 net with 51.00 of VAT on its own row.
        {{u"4000", u"", u"200", u""}, {u"1763", u" 307 ", u"51", u""}, {u"1910", u"", u"", u"251"}},
    };
    for (const auto& rowsTyped : vouchers) {
        typeVoucher(rowsTyped);
        newVoucher();
    }
    // Every typed row is in the journal; an uncoded one holds the empty
    // code, a coded one its code without the blanks typed around it.
    EXPECT_EQ(rows(u"SELECT Tosite, Tili, Tyvikoodi, [Vienti mk] FROM Päiväkirja WHERE Tosite > 1 "
                   "ORDER BY Tosite, Rivi"_s),
              (QStringList{u"2|1910||1255"_s, u"2|3000||-1255"_s, u"3|1910||1135"_s,
                           u"3|3010||-1135"_s, u"4|1910||110"_s, u"4|3020||-110"_s,
                           u"5|4000||200"_s, u"5|1763|307|51"_s, u"5|1910||-251"_s}));

    const QDate from(2026, 3, 1), to(2026, 3, 31);
    bk::AlvTiedotTositteille(db, false, from, to);
    using kx::test::cellsAfter, kx::test::finnishAmount;
    const QString selection =
        u"{Päiväkirja.Päiväys} >= Date(2026,3,1) and {Päiväkirja.Päiväys} <= Date(2026,3,31)"_s;
    const QStringList vat = kx::test::reportRows(db, u"ALV1.RPT"_s, selection, {}, from, to);
    // Sales and purchases, each by rate; a rate prints as it reads, 10 as "10".
    EXPECT_EQ(vat,
              (QStringList{u"Myynti"_s, u"10|100,00|10,00"_s,
                           u"13,5|"_s + finnishAmount("1 000,00") + u"|135,00"_s,
                           u"25,5|"_s + finnishAmount("1 000,00") + u"|255,00"_s,
                           u"Myynti yhteensä|"_s + finnishAmount("2 100,00") + u"|400,00"_s,
                           u"Ostot"_s, u"25,5|200,00|51,00"_s, u"Ostot yhteensä|200,00|51,00"_s,
                           u"Verokauden vähennettävä vero|51,00"_s, u"Maksettava vero|349,00"_s}));
    EXPECT_EQ(cellsAfter(vat, u"Myynti yhteensä"_s),
              (QStringList{finnishAmount("2 100,00"), u"400,00"_s}));
    EXPECT_EQ(cellsAfter(vat, u"Ostot yhteensä"_s), (QStringList{u"200,00"_s, u"51,00"_s}));
    EXPECT_EQ(cellsAfter(vat, u"Maksettava vero"_s), QStringList{u"349,00"_s});

    const QStringList byAccount =
        kx::test::reportRows(db, u"ALV2010.RPT"_s, selection, {}, from, to);
    EXPECT_TRUE(byAccount.contains(u"Verokanta 10 %"_s)) << byAccount.join(u'\n').toStdString();
    EXPECT_TRUE(byAccount.contains(u"Verokanta 13,5 % yhteensä|"_s + finnishAmount("1 000,00") +
                                   u"|135,00"_s));
    EXPECT_EQ(cellsAfter(byAccount, u"3010|Myynti 13,5 %"_s),
              (QStringList{finnishAmount("1 000,00"), u"135,00"_s}));
    EXPECT_EQ(cellsAfter(byAccount, u"4000|Ostot 25,5 %"_s),
              (QStringList{u"200,00"_s, u"51,00"_s}));
    EXPECT_EQ(cellsAfter(byAccount, u"Maksettava vero"_s), QStringList{u"349,00"_s});
}

// Ctrl+A under a gross row splits it into net and VAT, the VAT worked out
// exactly and rounded once: 80,00 at 25,5 % holds 16,2549... of VAT, which
// was given as 16,26 from a net cut to four decimals first (63,7450).
TEST_F(VatReportTyping, CtrlASplitsTheGrossSumWithTheVatRoundedOnce) {
    struct Case {
        const char16_t *account, *debit, *credit;  // the gross row typed
        const char16_t *net, *vat;                 // the grid afterwards
    };
    const Case cases[] = {
        {u"3000", u"", u"80", u"63,75", u"16,25"},
        {u"4000", u"0,32", u"", u"0,25", u"0,07"},
        {u"3000", u"", u"627,50", u"500,00", u"127,50"},
        {u"4000", u"125,50", u"", u"100,00", u"25,50"},
    };
    int voucher = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE((QString::fromUtf16(c.debit) + QString::fromUtf16(c.credit)).toStdString());
        typeVoucher({{c.account, u"", c.debit, c.credit}});
        kx::test::clickCell(*w->Spread1, VcAccount, 2);
        kx::test::press(Qt::Key_A, Qt::ControlModifier);
        const int side = *c.debit ? VcDebit : VcCredit;
        EXPECT_EQ(w->Spread1->text(side, 1), QString::fromUtf16(c.net));
        EXPECT_EQ(w->Spread1->text(side, 2), QString::fromUtf16(c.vat));
        // The bank's row balances the voucher before the next one.
        type(VcAccount, 3, u"1910\t"_s);
        type(*c.debit ? VcCredit : VcDebit, 3, QString::fromUtf16(*c.debit ? c.debit : c.credit) + u'\t');
        ++voucher;
        const QString net = QString::fromUtf16(c.net).replace(u',', u'.');
        const QString vat = QString::fromUtf16(c.vat).replace(u',', u'.');
        const QString sign = *c.debit ? QString() : u"-"_s;
        EXPECT_EQ(rows(u"SELECT Tili, [Vienti mk] FROM Päiväkirja WHERE Tosite = %1 ORDER BY "
                       "Rivi"_s.arg(voucher)),
                  (QStringList{QString::fromUtf16(c.account) + u'|' + sign +
                                   QString::number(net.toDouble()),
                               (*c.debit ? u"1763|"_s : u"2939|-"_s) +
                                   QString::number(vat.toDouble()),
                               u"1910|"_s + (*c.debit ? u"-"_s : QString()) +
                                   QString::number((net.toDouble() + vat.toDouble()))}));
        newVoucher();
    }
}

// A month typed net with its VAT on rows of their own, the VAT rows typed
// without a code as a newcomer types them, then the month's VAT settlement.
// By hand: 2 000,00 sold with 510,00 of VAT; 400,00 bought with 102,00; an
// EU service of 200,00 taxed and deducted by Ctrl+D, 51,00 each way; a
// computer of 1 000,00 on a fixed-asset account with 255,00 of VAT on 1763.
// Output VAT 510,00 + 51,00, deductible 102,00 + 51,00 + 255,00 = 408,00,
// payable 153,00, which the settlement moves to 2940. The report used to
// leave out the EU service's tax and deduction and the computer's VAT, and
// the settlement's rows took the VAT accounts' codes by themselves, so it
// emptied the month's VAT.
TEST_F(VatReportTyping, TheReportCountsTheVatRowsAndTheSettlementChangesNothing) {
    const std::vector<std::vector<TypedRow>> vouchers = {
        {{u"1910", u"", u"2510", u""}, {u"3000", u"", u"", u"2000"}, {u"2939", u"", u"", u"510"}},
        {{u"4000", u"", u"400", u""}, {u"1763", u"", u"102", u""}, {u"1910", u"", u"", u"502"}},
        {{u"1160", u"", u"1000", u""}, {u"1763", u"", u"255", u""}, {u"1910", u"", u"", u"1255"}},
    };
    for (const auto& v : vouchers) {
        typeVoucher(v);
        newVoucher();
    }
    // The EU service: its tax and deduction from Ctrl+D on the row below it.
    type(VcAccount, 1, u"4150\t"_s);
    type(VcDebit, 1, u"200\t"_s);
    kx::test::clickCell(*w->Spread1, VcAccount, 2);
    kx::test::press(Qt::Key_D, Qt::ControlModifier);
    type(VcAccount, 4, u"1910\t"_s);
    type(VcCredit, 4, u"200\t"_s);
    newVoucher();
    const QString journal =
        u"SELECT Tosite, Tili, Tyvikoodi, [Vienti mk] FROM Päiväkirja WHERE Tosite > 1 "
        "ORDER BY Tosite, Rivi"_s;
    const QStringList month = {u"2|1910||2510"_s, u"2|3000||-2000"_s,  u"2|2939|301|-510"_s,
                               u"3|4000||400"_s,  u"3|1763|307|102"_s, u"3|1910||-502"_s,
                               u"4|1160||1000"_s, u"4|1763|307|255"_s, u"4|1910||-1255"_s,
                               u"5|4150||200"_s,  u"5|1763|307|51"_s,  u"5|2939|306|-51"_s,
                               u"5|1910||-200"_s};
    EXPECT_EQ(rows(journal), month);

    const QDate from(2026, 3, 1), to(2026, 3, 31);
    const QString selection =
        u"{Päiväkirja.Päiväys} >= Date(2026,3,1) and {Päiväkirja.Päiväys} <= Date(2026,3,31)"_s;
    const auto report = [&] {
        bk::AlvTiedotTositteille(db, false, from, to);
        return kx::test::reportRows(db, u"ALV1.RPT"_s, selection, {}, from, to);
    };
    using kx::test::finnishAmount;
    const QStringList expected = {u"Myynti"_s,
                                  u"25,5|"_s + finnishAmount("2 000,00") + u"|510,00"_s,
                                  u"Myynti yhteensä|"_s + finnishAmount("2 000,00") + u"|510,00"_s,
                                  u"Ostot"_s,
                                  u"25,5|400,00|102,00"_s,
                                  u"Alv-tilien muut viennit|255,00"_s,
                                  u"Ostot yhteensä|400,00|357,00"_s,
                                  u"Ostot, joista ostaja suorittaa veron"_s,
                                  u"Palveluostot muista EU-maista|200,00|51,00"_s,
                                  u"Vähennettävä vero näistä ostoista|51,00"_s,
                                  u"Verokauden vähennettävä vero|408,00"_s,
                                  u"Maksettava vero|153,00"_s};
    const QStringList before = report();
    EXPECT_EQ(before, expected);

    // The settlement: the VAT accounts emptied onto the VAT payable account,
    // its rows typed in two orders (two settlements: the report counts
    // neither).
    typeVoucher(
        {{u"2939", u"", u"561", u""}, {u"1763", u"", u"", u"408"}, {u"2940", u"", u"", u"153"}});
    newVoucher();
    typeVoucher(
        {{u"2940", u"", u"", u"153"}, {u"1763", u"", u"", u"408"}, {u"2939", u"", u"561", u""}});
    newVoucher();
    EXPECT_EQ(rows(u"SELECT Tosite, Tili, Tyvikoodi, [Vienti mk] FROM Päiväkirja WHERE Tosite > 5 "
                   "ORDER BY Tosite, Rivi"_s),
              (QStringList{u"6|2939||561"_s, u"6|1763||-408"_s, u"6|2940||-153"_s,
                           u"7|2940||-153"_s, u"7|1763||-408"_s, u"7|2939||561"_s}));
    EXPECT_EQ(rows(journal).mid(0, month.size()), month);
    EXPECT_EQ(report(), before);
}

// A purchase booked on the wrong account and moved by a correction voucher
// with no VAT row: 200,00 on 4000 with its 51,00 from Ctrl+D, then 4010
// debit / 4000 credit 200,00. The report by account read the correction as
// VAT-inclusive, so 4000 showed 40,64 of VAT and 4010 40,64 moved onto it,
// although the only VAT row is the purchase's own. Each account now shows
// the VAT of its own vouchers' VAT rows, and both reports still agree.
TEST_F(VatReportTyping, ACorrectionBetweenTaxedAccountsMovesNoVat) {
    addAccounts({{"4010", "Muut ostot 25,5 %", "5", "0"}});
    run(u"UPDATE Tilit SET Tilikoodi = 'OSTOT', AlvPros = 25.5 WHERE Tilinumero = '4010'"_s);
    type(VcAccount, 1, u"4000\t"_s);
    type(VcDebit, 1, u"200\t"_s);
    kx::test::clickCell(*w->Spread1, VcAccount, 2);
    kx::test::press(Qt::Key_D, Qt::ControlModifier);
    type(VcAccount, 3, u"1910\t"_s);
    type(VcCredit, 3, u"251\t"_s);
    newVoucher();
    typeVoucher({{u"4010", u"", u"200", u""}, {u"4000", u"", u"", u"200"}});
    newVoucher();
    EXPECT_EQ(rows(u"SELECT Tosite, Tili, Tyvikoodi, [Vienti mk] FROM Päiväkirja WHERE Tosite > 1 "
                   "ORDER BY Tosite, Rivi"_s),
              (QStringList{u"2|4000||200"_s, u"2|1763|307|51"_s, u"2|1910||-251"_s,
                           u"3|4010||200"_s, u"3|4000||-200"_s}));

    const QDate from(2026, 3, 1), to(2026, 3, 31);
    bk::AlvTiedotTositteille(db, false, from, to);
    const QString selection =
        u"{Päiväkirja.Päiväys} >= Date(2026,3,1) and {Päiväkirja.Päiväys} <= Date(2026,3,31)"_s;
    using kx::test::cellsAfter;
    const QStringList byAccount =
        kx::test::reportRows(db, u"ALV2010.RPT"_s, selection, {}, from, to);
    EXPECT_EQ(cellsAfter(byAccount, u"4000|Ostot 25,5 %"_s), (QStringList{u"200,00"_s, u"51,00"_s}))
        << byAccount.join(u'\n').toStdString();
    // The correction's rows hold no VAT: 4010 shows none.
    for (const QString& line : byAccount)
        EXPECT_FALSE(line.startsWith(u"4010|"_s)) << byAccount.join(u'\n').toStdString();
    EXPECT_EQ(cellsAfter(byAccount, u"Ostot yhteensä"_s), (QStringList{u"200,00"_s, u"51,00"_s}));
    EXPECT_EQ(cellsAfter(byAccount, u"Maksettava vero"_s), QStringList{u"-51,00"_s});
    const QStringList vat = kx::test::reportRows(db, u"ALV1.RPT"_s, selection, {}, from, to);
    EXPECT_EQ(cellsAfter(vat, u"Ostot yhteensä"_s), (QStringList{u"200,00"_s, u"51,00"_s}));
    EXPECT_EQ(cellsAfter(vat, u"Maksettava vero"_s), QStringList{u"-51,00"_s});
}

// The codes a voucher's VAT rows take by themselves, by the voucher they
// stand in: only a voucher that moves VAT between the VAT accounts and one
// account holding no VAT leaves them without (a settlement, with or
// without its payment); a sale, a credit note and a return of goods keep
// theirs, as does a row whose amount is not yet typed.
TEST_F(VatReportTyping, AVoucherThatOnlyMovesVatTakesNoVatCodes) {
    const struct Case {
        const char* name;
        std::vector<std::pair<const char16_t*, const char*>> rows;  // account, amount
        QString codes;
    } cases[] = {
        {"settlement", {{u"2939", "561"}, {u"1763", "-408"}, {u"2940", "-153"}}, u"||"_s},
        {"settlement paid at once",
         {{u"2939", "561"}, {u"1763", "-408"}, {u"1910", "-153"}},
         u"||"_s},
        {"output VAT against input VAT", {{u"2939", "100"}, {u"1763", "-100"}}, u"|"_s},
        {"sale", {{u"1910", "1255"}, {u"3000", "-1000"}, {u"2939", "-255"}}, u"||301"_s},
        {"credit note", {{u"3000", "1000"}, {u"2939", "255"}, {u"1910", "-1255"}}, u"|301|"_s},
        {"goods returned", {{u"1160", "-1000"}, {u"1763", "-255"}, {u"1910", "1255"}}, u"|307|"_s},
        {"amount not yet typed", {{u"1910", "1255"}, {u"2939", "0"}}, u"|301"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<bk::VoucherVatRow> rows;
        for (const auto& [account, amount] : c.rows)
            rows.append({QString::fromUtf16(account),
                         *kx::platform::Money::parse(QString::fromLatin1(amount))});
        QStringList codes;
        for (const bk::OwnVatCode& own : bk::ownVatCodes(db, bk::journalNames(false), rows))
            codes << own.code;
        EXPECT_EQ(codes.join(u'|'), c.codes);
    }
}

}  // namespace
