// Manual payment entry: the cell checks, the row defaults, storing, changing
// and deleting payments, browsing vouchers and the duplicate check. After
// each store or deletion the invoice's sums agree with its payments.

#include "purchase_fixture.h"
#include "purchases/entry.h"

#include "platform/error.h"


using namespace Qt::StringLiterals;
using kx::platform::Money;
using kx::platform::Value;
namespace p = kx::purchases;
namespace ui = kx::platform::ui;

namespace {

// The grid's memory of the last payment is the only state added here; ledger, prompts and row
// helpers are shared with the base. GoogleTest builds a new fixture for each test, so no payment
// is remembered across tests.
class PaymentEntry : public kx::test::PaymentLedger {
  protected:
    // TallennaMaksu updates this through its reference argument, so within one test a later store
    // sees what the earlier one left.
    p::LastPayment last;
};

}  // namespace

// TarkistaSolu returns whether the cell is accepted and may rewrite the text it is given, so each
// case fixes the verdict, the message and, for accepted cells, the resulting text.
TEST_F(PaymentEntry, CellChecksAsATable) {
    struct Case {
        int column;
        QString text;
        // The position matters for the voucher: 5 after a last voucher of 9 is asked about on row
        // 1, but accepted silently on row 2 of 2.
        int row, lastRow;
        // Becomes lp.voucher. Only a number below it raises the question: with 9 remembered, 5 is
        // asked about and 9 is not.
        qint64 lastVoucher;
        std::vector<int> answers;
        bool passes;
        QString message;  // the last message shown, empty for none
        // Compared only when the cell passes, so the empty value in a refused case claims nothing
        // about its text. " 01910" comes back as "1910", without the blank and the leading zero.
        QString rewritten;
    };
    // The cases sit on the edges of the ranges: vouchers 1000000 and 0 are refused while 999999
    // passes, and amounts pass up to 9999999 either side of zero. Amount 0 shows a message and
    // still passes here; it is the store that refuses it.
    const Case cases[] = {
        {p::kPayInvoice, u""_s, 1, 1, 0, {}, false, u"Laskunumero puuttuu."_s, {}},
        {p::kPayInvoice, u"9"_s, 1, 1, 0, {}, false, u"Laskua '9' ei löydy."_s, {}},
        {p::kPayInvoice, u"x1"_s, 1, 1, 0, {}, false, u"Laskua 'x1' ei löydy."_s, {}},
        {p::kPayInvoice, u"1"_s, 1, 1, 0, {}, true, {}, u"1"_s},
        {p::kPayDate, u""_s, 1, 1, 0, {}, false, u"Päiväys puuttuu."_s, {}},
        {p::kPayDate, u"1.1.2020"_s, 1, 1, 0, {}, true, {}, u"1.1.2020"_s},
        {p::kPayAccount, u"abc"_s, 1, 1, 0, {}, false,
         u"Pankkitili (tilinumero kirjanpidossa) puuttuu."_s, {}},
        {p::kPayAccount, u" 01910"_s, 1, 1, 0, {}, true, {}, u"1910"_s},
        {p::kPayVoucher, u""_s, 1, 1, 0, {}, false, u"Tositenumero puuttuu."_s, {}},
        {p::kPayVoucher, u"999999"_s, 1, 1, 0, {}, true, {}, u"999999"_s},
        {p::kPayVoucher, u"0"_s, 1, 1, 0, {}, false, u"Tositenumero 0 virheellinen."_s, {}},
        {p::kPayVoucher, u"1000000"_s, 1, 1, 0, {}, false, u"Tositenumero 1000000 virheellinen."_s, {}},
        {p::kPayVoucher, u"x"_s, 1, 1, 0, {}, false, u"Tositenumero x virheellinen."_s, {}},
        {p::kPayVoucher, u"5"_s, 1, 1, 9, {ui::answer::No}, false,
         u"Viimeisin tositenumero 9.  Käytätkö tositenumeroa 5?"_s, {}},
        {p::kPayVoucher, u"5"_s, 1, 1, 9, {ui::answer::Yes}, true,
         u"Viimeisin tositenumero 9.  Käytätkö tositenumeroa 5?"_s, u"5"_s},
        {p::kPayVoucher, u"9"_s, 1, 1, 9, {}, true, {}, u"9"_s},
        {p::kPayVoucher, u"5"_s, 2, 2, 9, {}, true, {}, u"5"_s},
        {p::kPayAmount, u"9999999"_s, 1, 1, 0, {}, true, {}, u"9999999"_s},
        {p::kPayAmount, u"-9999999"_s, 1, 1, 0, {}, true, {}, u"-9999999"_s},
        {p::kPayAmount, u"10000000"_s, 1, 1, 0, {}, false, u"Maksu 10000000 virheellinen"_s, {}},
        {p::kPayAmount, u"0"_s, 1, 1, 0, {}, true, u"Maksu 0 e.  Virhe."_s, u"0"_s},
    };
    for (const Case& c : cases) {
        // A failed EXPECT does not end the loop, so the trace has to tell which column and text it
        // came from.
        SCOPED_TRACE((QString::number(c.column) + u" "_s + c.text).toStdString());
        // The prompts outlive the loop body; without clearing, a silent case would be compared
        // with the message of the case before it.
        prompts.clear();
        for (int a : c.answers) prompts.answer(a);
        QString text = c.text;
        p::LastPayment lp;
        lp.voucher = c.lastVoucher;
        EXPECT_EQ(p::TarkistaSolu(db, c.column, text, c.row, c.lastRow, lp), c.passes);
        // A case without a message expects silence, so the empty list is handled before last() is
        // read.
        EXPECT_EQ(prompts.shown().empty() ? QString() : prompts.last().prompt, c.message);
        if (!prompts.shown().empty() && c.column != p::kPayDate) {
            EXPECT_EQ(prompts.last().title, u"Maksujen kirjaus"_s);
        }
        if (c.passes) {
            EXPECT_EQ(text, c.rewritten);
        }
    }
}

// The first row takes its defaults from the last stored payment, a later row from the row above
// it. The amount comes from what the invoice has open.
TEST_F(PaymentEntry, RowDefaults) {
    const p::InvoiceShown shown = *p::invoiceShown(db, 1);
    EXPECT_EQ(shown.name, u"Toimittaja Oy"_s);
    p::PaymentCells first;
    // With nothing remembered the date falls back to the day passed in, the voucher counts from 0
    // to 1 and the account stays empty.
    p::fillPaymentRow(first, 1, nullptr, shown, p::LastPayment{}, QDate(2026, 6, 1));
    EXPECT_EQ(first[p::kPayDate], u"01.06.2026"_s);
    EXPECT_EQ(first[p::kPayVoucher], u"1"_s);
    EXPECT_EQ(first[p::kPayAccount], QString());
    EXPECT_EQ(first[p::kPayAmount], u"100,00"_s);
    EXPECT_EQ(first[p::kPayNumber], u"L1"_s);
    p::PaymentCells afterLast;
    // Remembered values win over the day passed in: voucher 7 gives 8, the account is carried
    // over, and the date moves on from 31.12.2019 across the year's end.
    p::fillPaymentRow(afterLast, 1, nullptr, shown, p::LastPayment{7, u"31.12.2019"_s, u"1910"_s},
                      QDate(2026, 6, 1));
    EXPECT_EQ(afterLast[p::kPayDate], u"01.01.2020"_s);
    EXPECT_EQ(afterLast[p::kPayVoucher], u"8"_s);
    EXPECT_EQ(afterLast[p::kPayAccount], u"1910"_s);
    // The earlier InvoiceShown is a copy that still holds 100,00, so the invoice is read again
    // below to get the 60,00.
    run(u"UPDATE OSTOLASK SET MAKSAMATTA = 60 WHERE NRO = 1"_s);
    p::PaymentCells second;
    // The last payment is left empty, so date and voucher can only come from the row above. The
    // voucher stays 8 instead of rising to 9: the rows of one entry share it.
    p::fillPaymentRow(second, 2, &afterLast, *p::invoiceShown(db, 1), {}, QDate(2026, 6, 1));
    EXPECT_EQ(second[p::kPayDate], u"01.01.2020"_s);
    EXPECT_EQ(second[p::kPayVoucher], u"8"_s);
    EXPECT_EQ(second[p::kPayAmount], u"60,00"_s);
}

TEST_F(PaymentEntry, StoringRecomputesTheInvoiceFromAllItsPayments) {
    // The helper takes invoice, date, account, voucher and amount, in that order.
    p::PaymentCells a = row(u"1"_s, u"1.6.2026"_s, u"1910"_s, u"1"_s, u"50,00"_s);
    // A failingColumn of 0 means no cell was refused. It does not prove that a payment was stored,
    // as the empty row at the end of this test shows.
    EXPECT_EQ(p::TallennaMaksu(db, a, 1, 1, last).failingColumn, 0);
    // The text is the paid sum, then the open one; invoice 1 totals 100.
    EXPECT_EQ(sums(1), u"50.00/50.00"_s);
    p::PaymentCells b = row(u"1"_s, u"2.6.2026"_s, u"1910"_s, u"1"_s, u"30,00"_s);
    const p::StoreOutcome stored = p::TallennaMaksu(db, b, 2, 2, last);
    EXPECT_EQ(sums(1), u"80.00/20.00"_s);
    EXPECT_EQ(b[p::kPayId], QString::number(stored.id));
    // The remembered date is written with two-digit day and month, although the cell was typed as
    // 2.6.2026.
    EXPECT_EQ(last.voucher, 1);
    EXPECT_EQ(last.date, u"02.06.2026"_s);
    EXPECT_EQ(last.account, u"1910"_s);
    // This one is read from the database, so it must agree with the remembered values without
    // being given them.
    EXPECT_EQ(p::lastStoredPayment(db).date, u"02.06.2026"_s);

    // A negative payment lowers the paid sum; a row beyond the data stores nothing.
    p::PaymentCells c = row(u"1"_s, u"3.6.2026"_s, u"1910"_s, u"1"_s, u"-10"_s);
    p::TallennaMaksu(db, c, 3, 3, last);
    EXPECT_EQ(sums(1), u"70.00/30.00"_s);
    p::PaymentCells empty;
    // Row 4 lies past last row 3, so its empty cells are not even reported as missing, and the
    // count stays at the three payments above.
    EXPECT_EQ(p::TallennaMaksu(db, empty, 4, 3, last).failingColumn, 0);
    EXPECT_EQ(count(u"OMAKSUT"_s), 3);
}

TEST_F(PaymentEntry, RefusedRowsStoreNothingAndNameTheirColumn) {
    struct Case {
        p::PaymentCells cells;
        int failing;
        QString message;
    };
    // Each row has a single bad cell, so the column reported can have only one cause.
    const Case cases[] = {
        {row(u"1"_s, u"1.6.2026"_s, QString(), u"1"_s, u"5"_s), p::kPayAccount,
         u"Pankkitili (tilinumero kirjanpidossa) puuttuu."_s},
        {row(u"1"_s, u"1.6.2026"_s, u"1910"_s, u"1"_s, u"0"_s), p::kPayAmount,
         u"Maksu 0 e.  Ei voi tallentaa."_s},
        {row(u"7"_s, u"1.6.2026"_s, u"1910"_s, u"1"_s, u"5"_s), p::kPayInvoice,
         u"Laskua '7' ei löydy."_s},
    };
    for (const Case& c : cases) {
        prompts.clear();
        // The store takes the cells by reference and writes the payment's id into them, so it
        // needs a copy of the constant case.
        p::PaymentCells cells = c.cells;
        EXPECT_EQ(p::TallennaMaksu(db, cells, 1, 1, last).failingColumn, c.failing);
        EXPECT_EQ(prompts.last().prompt, c.message);
    }
    EXPECT_EQ(count(u"OMAKSUT"_s), 0);
    EXPECT_EQ(sums(1), u"0.00/100.00"_s);
}

TEST_F(PaymentEntry, ChangeReplacesThePaymentAndDeletionRecomputesItsOwnInvoice) {
    p::PaymentCells a = row(u"1"_s, u"1.6.2026"_s, u"1910"_s, u"4"_s, u"50"_s);
    p::PaymentCells b = row(u"1"_s, u"1.6.2026"_s, u"1910"_s, u"4"_s, u"30"_s);
    p::PaymentCells c = row(u"2"_s, u"1.6.2026"_s, u"1910"_s, u"4"_s, u"15"_s);
    p::TallennaMaksu(db, a, 1, 1, last);
    // The ids are kept because a change and a deletion name the payment by id, not by its row.
    const qint64 idB = p::TallennaMaksu(db, b, 2, 2, last).id;
    const qint64 idC = p::TallennaMaksu(db, c, 3, 3, last).id;
    EXPECT_EQ(sums(1), u"80.00/20.00"_s);
    EXPECT_EQ(sums(2), u"15.00/25.00"_s);

    // The 30 opened for change and moved onto invoice 2: both invoices follow.
    // It is more than invoice 2 has open (25,00 besides the 15,00): asked.
    b[p::kPayInvoice] = u"2"_s;
    prompts.clear();
    prompts.answer(ui::answer::Yes);
    // Passing idB makes this a change: the old 30 leaves invoice 1 (80 - 30 = 50) and the new one
    // joins invoice 2 (15 + 30 = 45 of 40, so -5 open).
    const qint64 newB = p::TallennaMaksu(db, b, 2, 3, last, idB).id;
    // A change stores under a new id, so a caller must go on with the returned one.
    EXPECT_NE(newB, idB);
    EXPECT_EQ(prompts.last().prompt,
              u"Maksu 30,00 e on suurempi kuin laskun maksamatta oleva summa 25,00 e.  "
              u"Kirjataanko maksu?"_s);
    EXPECT_EQ(prompts.last().title, u"Maksujen kirjaus"_s);
    EXPECT_EQ(sums(1), u"50.00/50.00"_s);
    EXPECT_EQ(sums(2), u"45.00/-5.00"_s);

    // Deleting payment C recomputes invoice 2 whatever row the grid shows.
    EXPECT_TRUE(p::PoistaMaksu(db, QString::number(idC)));
    // 45 - 15 leaves 30 paid and 10 open on invoice 2; invoice 1 is untouched.
    EXPECT_EQ(sums(2), u"30.00/10.00"_s);
    EXPECT_EQ(sums(1), u"50.00/50.00"_s);
    prompts.clear();
    // Deleting a payment that is already gone is answered with a message and false, not with an
    // exception.
    EXPECT_FALSE(p::PoistaMaksu(db, QString::number(idC)));
    EXPECT_EQ(prompts.last().prompt,
              u"Maksua (Nro = "_s + QString::number(idC) + u") ei löydy!  Maksua ei voi poistaa"_s);
    EXPECT_EQ(prompts.last().title, u"Maksutietojen haku"_s);
}

// The payment being changed is not counted as paid when its new amount is
// measured against what is open; one over the open amount stores nothing
// unless the question is answered Yes.
TEST_F(PaymentEntry, AnAmountOverTheOpenOneIsAskedAndNoStoresNothing) {
    p::PaymentCells a = row(u"1"_s, u"1.6.2026"_s, u"1910"_s, u"4"_s, u"60"_s);
    const qint64 idA = p::TallennaMaksu(db, a, 1, 1, last).id;
    prompts.clear();
    a[p::kPayAmount] = u"100"_s;  // changed: 100 of 100, itself not counted
    // Were the old 60 still counted, only 40 would be open and the 100 would raise the question.
    const qint64 changed = p::TallennaMaksu(db, a, 1, 1, last, idA).id;
    EXPECT_NE(changed, 0);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(sums(1), u"100.00/0.00"_s);

    // The 100 already paid stays, so raising the total to 110 leaves 10 open for the next payment
    // to exceed.
    run(u"UPDATE OSTOLASK SET LASKU_MK = 110, MAKSAMATTA = 10 WHERE NRO = 1"_s);
    p::PaymentCells b = row(u"1"_s, u"2.6.2026"_s, u"1910"_s, u"5"_s, u"110"_s);
    prompts.answer(ui::answer::No);
    // Answering No is reported like a bad amount cell, which points the caller back to that
    // column.
    EXPECT_EQ(p::TallennaMaksu(db, b, 1, 1, last).failingColumn, p::kPayAmount);
    EXPECT_EQ(prompts.last().prompt,
              u"Maksu 110,00 e on suurempi kuin laskun maksamatta oleva summa 10,00 e.  "
              u"Kirjataanko maksu?"_s);
    EXPECT_EQ(count(u"OMAKSUT"_s), 1);
    EXPECT_EQ(sums(1), u"100.00/10.00"_s);

    // A credit of -50: refunding more than it is asked too; exactly it is not.
    run(u"UPDATE OSTOLASK SET LASKU_MK = -50, MAKSAMATTA = -50, MAKSUT_MK = 0 WHERE NRO = 2"_s);
    prompts.clear();
    p::PaymentCells refund = row(u"2"_s, u"2.6.2026"_s, u"1910"_s, u"5"_s, u"-50"_s);
    EXPECT_EQ(p::TallennaMaksu(db, refund, 1, 1, last).failingColumn, 0);
    EXPECT_TRUE(prompts.shown().empty());
    // This depends on the refund above having been stored: it brought the open sum from -50 to 0.
    p::PaymentCells more = row(u"2"_s, u"2.6.2026"_s, u"1910"_s, u"5"_s, u"-5"_s);
    // Nothing open: the number's own question (a paid invoice) has asked.
    EXPECT_EQ(p::TallennaMaksu(db, more, 2, 2, last).failingColumn, 0);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(PaymentEntry, BrowsingVouchers) {
    EXPECT_EQ(p::firstVoucher(db), std::nullopt);
    EXPECT_EQ(p::previousVoucher(db, QString()), std::nullopt);
    EXPECT_EQ(p::nextVoucher(db, QString()), std::nullopt);
    // Voucher 12 gets two payments, so stepping must treat it as one stop while voucherRows
    // returns both.
    for (const auto& [voucher, amount] : {std::pair{3, u"10"_s}, {12, u"20"_s}, {12, u"5,50"_s}, {20, u"1"_s}}) {
        p::PaymentCells r = row(u"1"_s, u"1.6.2026"_s, u"1910"_s, QString::number(voucher), amount);
        p::TallennaMaksu(db, r, 2, 2, last);
    }
    EXPECT_EQ(p::firstVoucher(db), 3);
    EXPECT_EQ(p::finalVoucher(db), 20);
    // An empty voucher field counts as standing after the last voucher: previous gives 20, next
    // gives nothing.
    EXPECT_EQ(p::previousVoucher(db, QString()), 20);
    EXPECT_EQ(p::previousVoucher(db, u"12"_s), 3);
    EXPECT_EQ(p::previousVoucher(db, u"3"_s), std::nullopt);
    EXPECT_EQ(p::nextVoucher(db, u"12"_s), 20);
    EXPECT_EQ(p::nextVoucher(db, u"20"_s), std::nullopt);
    EXPECT_EQ(p::nextVoucher(db, QString()), std::nullopt);
    Money total;
    // The total is an optional output, left out in the last call of this test; here 20,00 + 5,50
    // makes 2550 cents.
    const std::vector<p::PaymentCells> rows = p::voucherRows(db, 12, &total);
    // The rows are indexed below, so a wrong size has to end the test here.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(total, Money::fromCents(2550));
    EXPECT_EQ(rows[0][p::kPayNumber], u"L1"_s);
    EXPECT_EQ(rows[0][p::kPayDate], u"1.6.2026"_s);
    EXPECT_EQ(rows[1][p::kPayAmount], u"5,50"_s);
    // A payment whose invoice is gone is still listed under its voucher, with an empty invoice
    // number.
    run(u"DELETE FROM OSTOLASK WHERE NRO = 1"_s);
    EXPECT_EQ(p::voucherRows(db, 12)[0][p::kPayNumber], QString());
}

TEST_F(PaymentEntry, DuplicateCheckListsUnpaidPositiveInvoicesOnce) {
    EXPECT_EQ(p::paymentEntryDuplicateNotice(db),
              u"Laskujen tarkistus. Ei löytynyt maksamattomia laskuja, joissa olisi sama "
              u"laskunumero ja päiväys kahdessa eri laskussa."_s);
    // Invoices 1 and 2 now share number and date, yet the pair takes a single line in the notice.
    run(u"UPDATE OSTOLASK SET LASKUNRO = 'L1'"_s);
    invoice(3, 0);   // total 0: not considered
    run(u"UPDATE OSTOLASK SET LASKUNRO = 'L1' WHERE NRO = 3"_s);
    EXPECT_EQ(p::paymentEntryDuplicateNotice(db),
              u"Laskujen tarkistus. Samaa laskunumeroa ja päiväystä käytetty kahdessa laskussa."
              u"\r\n\r\nTarkista, että samaa laskua ei ole tallennettu kahteen kertaan.\r\n\r\n"
              u"Laskunumero ja päiväys:\r\nL1 - 04.05.2026"_s);
}

// A write refused inside the store (here the invoice's sums) takes the
// payment back with it: the ledger never holds a payment its invoice does not
// count, and a payment opened for change stays as it was stored.
TEST_F(PaymentEntry, ARefusedSumsWriteStoresNoPaymentAndKeepsTheChangedOne) {
    p::PaymentCells a = row(u"1"_s, u"1.6.2026"_s, u"1910"_s, u"1"_s, u"50,00"_s);
    const qint64 idA = p::TallennaMaksu(db, a, 1, 1, last).id;
    // The trigger is added to the file outside this connection, so the database is closed first
    // and opened again afterwards. Payment A has to be stored before that, as the trigger would
    // refuse its sums too.
    db.close();
    kx::test::runInSqliteFile(path, "CREATE TRIGGER no_sums BEFORE UPDATE OF MAKSUT_MK ON OSTOLASK "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    db = kx::platform::db::Database::open(path);

    p::PaymentCells b = row(u"1"_s, u"2.6.2026"_s, u"1910"_s, u"1"_s, u"30,00"_s);
    // SQLite's RAISE(ABORT) undoes only the failing statement, so the count of 1 shows that the
    // store itself rolls back the payment.
    EXPECT_THROW(p::TallennaMaksu(db, b, 2, 2, last), kx::platform::Error);
    EXPECT_EQ(count(u"OMAKSUT"_s), 1);
    EXPECT_EQ(sums(1), u"50.00/50.00"_s);

    a[p::kPayAmount] = u"25,00"_s;
    // A change also removes the old payment; the refused sums must bring it back under its old id
    // with 50, not 25.
    EXPECT_THROW(p::TallennaMaksu(db, a, 1, 1, last, idA), kx::platform::Error);
    const std::optional<p::StoredPayment> kept = p::storedPayment(db, QString::number(idA));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->amount, Money::fromUnits(50));
    EXPECT_EQ(count(u"OMAKSUT"_s), 1);
}
