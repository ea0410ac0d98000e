// The purchase-ledger tables as the payment windows read them: numbering,
// cleared cash discounts, the duplicate notice, the saved date choice, the
// proposed file names and the grid's totals.

#include "purchases/tables.h"
#include "core/context.h"
#include "purchase_fixture.h"

using kx::platform::Money;
using namespace kx::purchases;

namespace {

Money eur(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

class Tables : public kx::test::PurchaseCompany {};

}  // namespace

TEST_F(Tables, AnEmptyLedgerNumbersFromOne) {
    open({});
    EXPECT_EQ(nextInvoiceNumber(db), 1);
    EXPECT_EQ(nextBillerNumber(db), 1);
    EXPECT_EQ(nextVoucherNumber(db), "1");
    run("INSERT INTO OMAKSUT (LASKU_NRO, MAKSUT_MK, TOSITE) VALUES (1, 5, 41)");
    run("INSERT INTO OSTOLASK (NRO, LASKU_MK, MAKSAMATTA) VALUES (17, 5, 5)");
    run("INSERT INTO OASIAKK (HAKUNRO, NIMI) VALUES (9, 'X')");
    EXPECT_EQ(nextVoucherNumber(db), "42");
    EXPECT_EQ(nextInvoiceNumber(db), 18);
    EXPECT_EQ(nextBillerNumber(db), 10);
}

TEST_F(Tables, ADiscountDatedYesterdayIsClearedAndTodaysKept) {
    open({});
    const QDate today(2026, 12, 15);
    struct Case {
        int nro;
        const char* date;  // of the discount; Null without
        const char* paid;
        bool cleared;
    } cases[] = {{1, "#12/14/2026#", "0", true},
                 {2, "#12/15/2026#", "0", false},
                 {3, "Null", "0", true},
                 {4, "#12/16/2026#", "10", false},
                 {5, "#12/01/2026#", "10", true}};
    for (const Case& c : cases)
        run(QStringLiteral("INSERT INTO OSTOLASK (NRO, LASKU_MK, K_AL_PVM, K_AL_MK, MAKSUT_MK, "
                           "MAKSAMATTA) VALUES (%1, 100, %2, 2, %3, 100 - %3 - 0)")
                .arg(c.nro)
                .arg(QString::fromLatin1(c.date), QString::fromLatin1(c.paid)));
    // A paid invoice is not in the list, so its discount stays as it was.
    run("INSERT INTO OSTOLASK (NRO, LASKU_MK, K_AL_PVM, K_AL_MK, MAKSUT_MK, MAKSAMATTA) "
        "VALUES (6, 100, #12/01/2026#, 2, 98, 0)");
    EXPECT_EQ(clearLapsedCashDiscounts(db, today), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nro);
        const QStringList row = column(QStringLiteral("SELECT K_AL_MK & '/' & MAKSAMATTA FROM "
                                                      "OSTOLASK WHERE NRO = %1")
                                           .arg(c.nro));
        const Money unpaid = eur("100") - eur(c.paid);
        const QStringList parts = row.value(0).split(u'/');
        EXPECT_EQ(*Money::parse(parts.value(0)), c.cleared ? Money() : eur("2"));
        EXPECT_EQ(*Money::parse(parts.value(1)), unpaid);
    }
    EXPECT_EQ(column("SELECT K_AL_MK FROM OSTOLASK WHERE NRO = 6").value(0).toDouble(), 2.0);
}

TEST_F(Tables, TheDuplicateNoticeLooksAtOpenInvoicesInTheSepaWindowAndAtAllInTheDomesticOne) {
    open({});
    run("INSERT INTO OSTOLASK (NRO, LASKUNRO, PAIVAYS, MAKSAMATTA) VALUES (1, 'A1', #12/01/2026#, "
        "0)");
    run("INSERT INTO OSTOLASK (NRO, LASKUNRO, PAIVAYS, MAKSAMATTA) VALUES (2, 'A1', #12/01/2026#, "
        "5)");
    EXPECT_EQ(duplicateInvoiceNotice(db, true), QString());
    const QString expected =
        "Laskujen tarkistus. Samaa laskunumeroa ja päiväystä käytetty kahdessa laskussa.\r\n\r\n"
        "Tarkista, että samaa laskua ei ole tallennettu kahteen kertaan.\r\n\r\n"
        "Laskunumero ja päiväys:\r\nA1 - 01.12.2026";
    EXPECT_EQ(duplicateInvoiceNotice(db, false), expected);
    run("INSERT INTO OSTOLASK (NRO, LASKUNRO, PAIVAYS, MAKSAMATTA) VALUES (3, 'A1', #12/01/2026#, "
        "7)");
    EXPECT_EQ(duplicateInvoiceNotice(db, true), expected);
}

// The payment window warned of invoices of two sellers that happened to
// share a number and a date; only the same seller's invoice twice is one.
TEST_F(Tables, TheDuplicateNoticeNamesOneSellersInvoiceTwiceOnly) {
    open({});
    for (int nro : {1, 2, 3})
        run(QStringLiteral("INSERT INTO OSTOLASK (NRO, LASKUNRO, PAIVAYS, AS_NRO_HAK, MAKSAMATTA) "
                           "VALUES (%1, '555', #12/15/2026#, %2, 5)")
                .arg(nro)
                .arg(nro == 1 ? 1001 : 1002 + nro));
    EXPECT_EQ(duplicateInvoiceNotice(db, true), QString());
    EXPECT_EQ(duplicateInvoiceNotice(db, false), QString());
    run("UPDATE OSTOLASK SET AS_NRO_HAK = 1001 WHERE NRO = 3");
    EXPECT_TRUE(
        duplicateInvoiceNotice(db, true).endsWith("Laskunumero ja päiväys:\r\n555 - 15.12.2026"));
}

TEST(PaymentDateChoice, TheSavedIndexGivesTodayOrThePerInvoiceDates) {
    const struct {
        std::optional<QString> saved;
        int index;
    } cases[] = {{std::nullopt, 1},          {QStringLiteral("1"), 1}, {QStringLiteral("5"), 1},
                 {QStringLiteral("8"), 1},   {QStringLiteral("0"), 0}, {QStringLiteral("-2"), 0},
                 {QStringLiteral("abc"), 0}, {QStringLiteral("9"), 0}, {QStringLiteral("12"), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(paymentDateIndex(c.saved), c.index) << c.saved.value_or("(none)").toStdString();
}

TEST(ProposedFileName, TheAccountsNameIsStampedWithTheTime) {
    kx::core::TyoKansio = QStringLiteral("/tyo/");
    const QDateTime now(QDate(2026, 12, 15), QTime(0, 11, 12));
    const struct {
        const char* setting;
        const char* proposed;
    } cases[] = {{"", "/tyo/Ostolask261215_001112.xml"},
                 {"maksu", "maksu261215_001112.xml"},
                 {"maksut2024_1.xml", "maksut261215_001112.xml"},
                 {"/data/sepa.xml", "/data/sepa261215_001112.xml"}};
    for (const auto& c : cases)
        EXPECT_EQ(proposedSepaFileName(QString::fromUtf8(c.setting), now), c.proposed) << c.setting;
    kx::core::resetContext();
}

TEST(GridTotals, DiscountsAreTakenOnlyOnUnpaidInvoicesAndCreditNotesKeepTheirAmount) {
    const std::vector<GridAmounts> rows = {
        {eur("100"), eur("100"), eur("2")},     // discount taken
        {eur("80"), eur("50"), eur("3")},       // partly paid: no discount
        {eur("-20"), eur("-20"), eur("-1")},    // credit note: a negative discount is not taken
        {eur("64.90"), eur("64.90"), Money()},  // no discount
    };
    const GridTotals t = loadTimeTotals(rows);
    EXPECT_EQ(t.unpaid, eur("194.90"));
    EXPECT_EQ(t.discounts, eur("2"));
    EXPECT_EQ(t.toPay, (std::vector<Money>{eur("98"), eur("50"), eur("-20"), eur("64.90")}));
    EXPECT_EQ(t.discountTaken, (std::vector<bool>{true, false, false, false}));

    // Marking only the credit note gives a negative total, which still
    // enables the payment button; outside the selection mode it is 0.
    const std::vector<SelectionRow> marks = {
        {false, eur("98")}, {false, eur("50")}, {true, eur("-20")}, {false, eur("64.90")}};
    EXPECT_EQ(selectedTotal(marks, true), eur("-20"));
    EXPECT_EQ(selectedTotal(marks, false), Money());
}

TEST_F(Tables, TheDemoCompanyHasWhatThePaymentWindowsShow) {
    open();
    EXPECT_EQ(payerAccounts(db), QStringList{"FI2112345600000785"});
    EXPECT_EQ(count("OASIAKK"), 4);
    // Open invoices with and without a discount, a partly paid one, a
    // credit note; and one paid in full that the lists leave out.
    EXPECT_EQ(column("SELECT NRO FROM OSTOLASK WHERE MAKSAMATTA <> 0 ORDER BY NRO"),
              (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(column("SELECT COUNT(*) FROM OSTOLASK WHERE K_AL_MK > 0").value(0), "1");
    EXPECT_EQ(column("SELECT COUNT(*) FROM OSTOLASK WHERE LASKU_MK < 0").value(0), "1");
    EXPECT_EQ(
        column("SELECT COUNT(*) FROM OSTOLASK WHERE MAKSUT_MK > 0 AND MAKSAMATTA > 0").value(0),
        "1");
    // Every invoice agrees with its rows and its payments.
    EXPECT_TRUE(column("SELECT NRO FROM OSTOLASK WHERE LASKU_MK <> (SELECT SUM(YHTEENSA) FROM "
                       "ORIVIT WHERE ORIVIT.LASKU_NRO = OSTOLASK.NRO)")
                    .isEmpty());
    EXPECT_TRUE(column("SELECT NRO FROM OSTOLASK WHERE MAKSUT_MK <> (SELECT IIf(SUM(MAKSUT_MK) Is "
                       "Null, 0, SUM(MAKSUT_MK)) FROM OMAKSUT WHERE OMAKSUT.LASKU_NRO = "
                       "OSTOLASK.NRO)")
                    .isEmpty());
    EXPECT_EQ(nextVoucherNumber(db), "2");
}
