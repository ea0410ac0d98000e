// The payment status of purchase invoices at a cut-off date.

#include "purchase_fixture.h"
#include "dispatch/openers.h"
#include "purchases/openers.h"
#include "purchases/status.h"
#include "runtime/wait_form1.h"

#include "core/files.h"
#include "platform/error.h"
#include "platform/report/report.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;
using kx::platform::Money;
using kx::platform::Value;
namespace p = kx::purchases;
namespace ui = kx::platform::ui;

namespace {

// Tests insert rows straight into OSTOLASK and OMAKSUT, run the pass over them and read
// MAKSUTILANNE back through status(). Nothing here goes through the payment entry code, so the
// invoices' own paid and unpaid sums are not kept up to date.
class PaymentStatus : public kx::test::PurchaseCompany {
  protected:
    void SetUp() override {
        PurchaseCompany::SetUp();
        open(QString());
    }
    // MAKSUTILANNE starts at -1, a result no test here computes, so a -1 read back means the pass
    // never wrote that invoice. The supplier and due date stay unset; a test that needs them adds
    // them with an UPDATE.
    void invoice(int nro, const Value& date, const Value& delivery, const Value& total) {
        db.execute(u"INSERT INTO OSTOLASK (NRO, LASKUNRO, PAIVAYS, TOIMITUSPV, LASKU_MK, "
                   u"MAKSUTILANNE) VALUES (?, ?, ?, ?, ?, -1)"_s,
                   {nro, u"L%1"_s.arg(nro), date, delivery, total});
    }
    // The link is the invoice's NRO, not its LASKUNRO text "L1". Value() as date or amount stores
    // Null, which the pass has to cope with.
    void payment(int nro, const Value& date, const Value& amount) {
        db.execute(u"INSERT INTO OMAKSUT (LASKU_NRO, MAKSUPV, MAKSUT_MK) VALUES (?, ?, ?)"_s,
                   {nro, date, amount});
    }
    // A Null status comes out as an empty text, as in "7=", which keeps it apart from a computed
    // zero, "4=0".
    QStringList status() {
        QStringList out;
        for (auto rs = db.openRecordset(u"SELECT NRO, MAKSUTILANNE FROM OSTOLASK ORDER BY NRO"_s,
                                        kx::platform::db::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            out << rs.value(0).toText() + u"="_s + rs.value(1).toText();
        return out;
    }
    // The pass writes its title and progress here and takes the abort click from here. Each test
    // has its own form, so a click in one cannot stop the pass of another.
    kx::runtime::WaitForm1 wait;
};

const QDate kCut(2026, 6, 30);
Value eur(int units) { return Value(Money::fromUnits(units)); }

}  // namespace

// Invoice 1 ends at 100 - 30 = 70, and invoice 5 at 10 - 15 = -5: an overpayment stays negative
// and is not cut to zero.
TEST_F(PaymentStatus, CountsPaymentsOnOrBeforeTheCutOffOfInvoicesDatedByThen) {
    const QDate before(2026, 6, 1), after(2026, 7, 1);
    invoice(1, kCut, kCut, eur(100));       // dated on the cut-off: counted
    payment(1, kCut, eur(30));               // paid on the cut-off: counted
    payment(1, after, eur(50));              // after it: not
    // The payment of 1 June falls before the cut-off, yet it is ignored because the invoice itself
    // is dated later; the status stays 100, not 0.
    invoice(2, after, after, eur(100));      // dated after: its whole total
    payment(2, before, eur(100));
    invoice(3, before, before, eur(80));     // no payments
    invoice(4, before, before, eur(50));     // paid in full
    payment(4, before, eur(20));
    payment(4, before, eur(30));
    invoice(5, before, before, eur(10));     // overpaid
    payment(5, before, eur(15));
    payment(5, before, Value());             // no amount: skipped silently
    payment(5, Value(), eur(99));            // no date: its message, not counted
    invoice(6, Value(), before, eur(40));    // no invoice date: its message
    invoice(7, before, before, Value());     // no total: Null
    EXPECT_EQ(p::OstojenMaksutilanne(db, u"30.6.2026"_s, wait), p::StatusEnd::Finished);
    EXPECT_EQ(status(), (QStringList{u"1=70"_s, u"2=100"_s, u"3=80"_s, u"4=0"_s, u"5=-5"_s,
                                     u"6=40"_s, u"7="_s}));
    // Exactly two messages also proves that the Null amount and the Null total raise none. Their
    // order follows the invoice numbers.
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].prompt, u"Virhe!  Maksupäivä puuttuu, lasku nro 5"_s);
    EXPECT_EQ(prompts.shown()[1].prompt, u"Virhe!  Laskun päiväys puuttuu, nro: 6"_s);
    EXPECT_EQ(wait.windowTitle(), u"Maksutilanteen selvitys"_s);
    EXPECT_EQ(wait.Label1->text(), u"Maksutilanne 30.6.2026.  Odota!"_s);
    EXPECT_EQ(wait.Panel3D3->text(), QString());  // fewer than eleven invoices
}

TEST_F(PaymentStatus, MissingDeliveryDateIsAskedForEachAndCancelStops) {
    const QDate d(2026, 5, 4);
    invoice(1, d, Value(), eur(10));
    invoice(2, d, Value(), eur(20));
    invoice(3, d, Value(), eur(30));
    // Answers are used up in order: Ok goes to invoice 1, Cancel to invoice 2. The third prompt is
    // the closing notice, so invoice 3 is never asked about.
    prompts.answer(ui::answer::Ok);
    prompts.answer(ui::answer::Cancel);
    EXPECT_EQ(p::OstojenMaksutilanne(db, u"30.6.2026"_s, wait), p::StatusEnd::Cancelled);
    ASSERT_EQ(prompts.shown().size(), 3u);
    EXPECT_EQ(prompts.shown()[0].prompt,
              u"Toimituspäivä puuttuu, lasku L1  4.5.2026.\r\n\r\n"
              u"Merkitäänkö toimituspäiväksi laskutuspäivä?"_s);
    EXPECT_EQ(prompts.shown()[0].style, ui::style::OkCancel | ui::style::Exclamation);
    EXPECT_EQ(prompts.shown()[0].title, u"Maksutilanteen selvitys"_s);
    EXPECT_EQ(prompts.shown()[2].prompt, u"Maksutilanteen selvitys keskeytetty."_s);
    // Cancelling keeps what was already done: invoice 1 has both its status and its new delivery
    // date, while 2 and 3 are untouched.
    EXPECT_EQ(status(), (QStringList{u"1=10"_s, u"2=-1"_s, u"3=-1"_s}));
    EXPECT_EQ(column(u"SELECT TOIMITUSPV FROM OSTOLASK ORDER BY NRO"_s),
              (QStringList{u"2026-05-04"_s, QString(), QString()}));
}

TEST_F(PaymentStatus, KeskeytysStopsBeforeTheNextInvoice) {
    invoice(1, kCut, kCut, eur(10));
    // The click comes before the pass starts, so the pass must not clear it when it begins;
    // otherwise invoice 1 would be written.
    wait.Command1->click();
    EXPECT_EQ(p::OstojenMaksutilanne(db, u"30.6.2026"_s, wait), p::StatusEnd::Aborted);
    EXPECT_EQ(status(), QStringList{u"1=-1"_s});
}

TEST_F(PaymentStatus, EmptyLedgerFinishesAndANonDateChangesNothing) {
    EXPECT_EQ(p::OstojenMaksutilanne(db, u"30.6.2026"_s, wait), p::StatusEnd::Finished);
    invoice(1, kCut, kCut, eur(10));
    // The date must be rejected before the first write, which the remaining -1 confirms.
    EXPECT_THROW(p::OstojenMaksutilanne(db, u"ei päivä"_s, wait), kx::platform::Error);
    EXPECT_EQ(status(), QStringList{u"1=-1"_s});
}

TEST_F(PaymentStatus, ProgressPanelsChangeOnEveryEleventh) {
    // Eleven invoices with one payment each are just enough for the first refresh, so both panels
    // show the eleventh row's values.
    for (int i = 1; i <= 11; ++i) {
        invoice(i, kCut, kCut, eur(10));
        payment(i, kCut, eur(1));
    }
    EXPECT_EQ(p::OstojenMaksutilanne(db, u"30.6.2026"_s, wait), p::StatusEnd::Finished);
    EXPECT_EQ(wait.Panel3D3->text(), u"L11  30.6.2026"_s);
    EXPECT_EQ(wait.Panel3D4->text(), u"30.6.2026  1,00"_s);
}

TEST_F(PaymentStatus, TheReportCommandFindsThePassByItsRoutineName) {
    p::registerPurchaseOpeners();
    invoice(1, kCut, kCut, eur(10));
    payment(1, kCut, eur(4));
    const kx::dispatch::Opener* opener = kx::dispatch::findOpener(u"OstojenMaksutilanne"_s);
    ASSERT_NE(opener, nullptr);
    kx::dispatch::OpenRequest request;
    // Both values hold the same date, so this test does not tell which of them is taken as the
    // cut-off.
    request.values = {u"30.6.2026"_s, u"30.6.2026"_s};
    // The request carries no connection. The fixture's own is closed while the opener works and
    // opened again to read the result, 10 - 4 = 6.
    db.close();
    EXPECT_TRUE(opener->open(request).accepted);
    db = kx::platform::db::Database::open(path);
    EXPECT_EQ(status(), QStringList{u"1=6"_s});
}

// The shipped report of unpaid purchase invoices prints what the pass left
// in MAKSUTILANNE, by supplier and due date, leaving out what is settled;
// the purchase menu reaches it with the cut-off as its second row.
TEST_F(PaymentStatus, TheUnpaidInvoicesReportPrintsTheStatusAtTheCutOff) {
    run(u"INSERT INTO OASIAKK (HAKUNRO, NIMI) VALUES (3, 'Toimittaja Oy')"_s);
    run(u"INSERT INTO OASIAKK (HAKUNRO, NIMI) VALUES (4, 'Tukku Ab')"_s);
    run(u"INSERT INTO YHTIO (NIMI) VALUES ('Osto Oy')"_s);
    const QDate d(2026, 6, 1);
    invoice(1, d, d, eur(100));
    invoice(2, d, d, eur(50));
    invoice(3, d, d, eur(40));
    // The pass gives this invoice its whole total, 70, so only the report's date selection keeps
    // it off the page.
    invoice(4, QDate(2026, 7, 2), d, eur(70));  // after the cut-off: not selected
    // The dates between # signs are month first. L2 falls due on 10 June and L1 on 20 June, so
    // sorting by due date reverses their numbers.
    run(u"UPDATE OSTOLASK SET AS_NRO_HAK = 3, ERAPV = #06/20/2026# WHERE NRO IN (1, 4)"_s);
    run(u"UPDATE OSTOLASK SET AS_NRO_HAK = 3, ERAPV = #06/10/2026# WHERE NRO = 2"_s);
    run(u"UPDATE OSTOLASK SET AS_NRO_HAK = 4, ERAPV = #06/15/2026# WHERE NRO = 3"_s);
    payment(1, kCut, eur(30));
    payment(1, QDate(2026, 7, 1), eur(70));  // after the cut-off
    // 40 - 40 leaves zero, which drops the invoice and, as it is the only one of Tukku Ab, that
    // supplier's heading and total too.
    payment(3, d, eur(40));                  // settled by then
    // The report only reads MAKSUTILANNE, so the pass has to finish first; without it the rows
    // would still hold -1.
    ASSERT_EQ(p::OstojenMaksutilanne(db, u"30.6.2026"_s, wait), p::StatusEnd::Finished);

    kx::platform::report::Report r = kx::platform::report::Report::open(
        QStringLiteral(KX_SOURCE_DATA_DIR "/reports/Ostot/OSTOT_AVOIMET.RPT"));
    r.setSelection(u"{OSTOLASK.PAIVAYS} <= Date(2026,6,30)"_s);
    kx::platform::report::RunContext c;
    c.db = db;
    // Fixed so that dates and amounts print as 1.6.2026 and 100,00 whatever the machine's own
    // settings.
    c.locale = QLocale(QLocale::Finnish, QLocale::Finland);
    c.printDate = QDate(2026, 7, 3);
    QStringList bands;
    const auto document = kx::platform::report::run(r, c);
    for (const auto& row : document->rows()) {
        QStringList cells;
        for (const auto& cell : row.cells) cells << cell.text;
        bands << cells.join(u'|');
    }
    // The last two columns are invoice total and status: 50 + 100 = 150 and 50 + 70 = 120. An
    // empty cell shows as two bars in a row.
    EXPECT_EQ(bands, (QStringList{
                         u"3|Toimittaja Oy"_s,
                         u"L2|1.6.2026|10.6.2026||50,00|50,00"_s,
                         u"L1|1.6.2026|20.6.2026||100,00|70,00"_s,
                         u"Yhteensä Toimittaja Oy|150,00|120,00"_s,
                         u"Avoinna yhteensä|150,00|120,00"_s,
                     }))
        << bands.join(u"\n"_s).toStdString();

    // The bytes must be decoded before the comparison, or the Ä and ä in the expected texts would
    // not match.
    const QString menu = kx::core::decodeWindows1252(
        kx::test::readFileBytes(QStringLiteral(KX_SOURCE_DATA_DIR "/menus/OSTOT/Menu1.txt")));
    EXPECT_TRUE(menu.contains(u"Maksamattomat ostolaskut\r\n    Function=Report MAKSUTILANNE-OSTOPÄIVÄ\r\n"
                              u"    ReportFile=OSTOT_AVOIMET.RPT\r\n"_s));
    // One unbroken text pins the order of the two rows: supplier first, date directly after it.
    EXPECT_TRUE(menu.contains(u"    SELECTNUM=OSTOLASK.AS_NRO_HAK ALIAS=Toimittaja\r\n"
                              u"    SELECTDATE=OSTOLASK.PAIVAYS ALIAS=Ostopäivä\r\n"_s));
    EXPECT_TRUE(menu.contains(u"Maksujen kirjaus\r\n    FUNCTION=MKIRJAUS-OSTOT\r\n"_s));
}
