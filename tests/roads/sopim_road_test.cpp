// The contract invoicing kind's road: a newcomer starts the program in an
// empty working folder, types the company, two customers and a fee type,
// gives both customers the fee type as a billing row, makes the invoices in
// one batch run, prints the first with its bank barcode to PDF, writes the
// e-invoice batch, books one payment by hand and one from the bank's
// reference payment file, and reads the open amount from two reports.

#include "batch_invoicing_road.h"
#include "invariants.h"
#include "month.h"

#include "invoicing/contracts/Laskutustiedot.h"
#include "invoicing/einvoice/frm_verkkolaskut.h"
#include "platform/grid/spread_grid.h"
#include "runtime/frm_editor.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include <QDate>
#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

using SopimRoad = kx::test::BatchInvoicingRoad;

TEST_F(SopimRoad, ContractsAreInvoicedInOneRunPrintedSentAndPaid) {
    ASSERT_TRUE(start(u"SOPIM_uusi"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(main().windowTitle(), u"Sopimuslaskutus"_s);

    // ---- the company record ----------------------------------------------------
    SCOPED_TRACE("the company record");
    ASSERT_NO_FATAL_FAILURE(typeSeller(u"Huoltosopimus Oy"_s, u"Huoltotie 3"_s, u"33100"_s,
                                       u"TAMPERE"_s, "sopim_road_company.png"));

    // ---- two customers ---------------------------------------------------------
    SCOPED_TRACE("two customers");
    ASSERT_NO_FATAL_FAILURE(typeBuyers(
        u"Asiakkaat"_s,
        {{"Kiinteistö Koivu Oy", "Koivukatu 1", "33200", "TAMPERE", "003701234562", "003723327487"},
         {"Asunto Oy Lehmus", "Lehmuskuja 5", "33300", "TAMPERE"}}));
    EXPECT_EQ(rows(u"SELECT Asiakasnum, Nimi, Postitmp FROM Asiakk ORDER BY Asiakasnum"_s),
              (QStringList{u"1001.00|Kiinteistö Koivu Oy|TAMPERE"_s,
                           u"1002.00|Asunto Oy Lehmus|TAMPERE"_s}))
        << toldSoFar().toStdString();

    // ---- the fee type: a product -----------------------------------------------
    SCOPED_TRACE("the fee type");
    EXPECT_EQ(typeFeeType(u"HUOLTO"_s, u"Huoltosopimus, kuukausimaksu"_s, u"100"_s, u"25,5"_s),
              u"125.50"_s)
        << toldSoFar().toStdString();

    // ---- the billing rows: the fee type for every customer ------------------------
    SCOPED_TRACE("the billing rows");
    ASSERT_NO_FATAL_FAILURE(giveFeeTypeToEveryone(u"HUOLTO"_s, 2, "sopim_road_billing.png"));
    EXPECT_EQ(rows(u"SELECT Asiakasnum, Rivi, Tuotekoodi, Maara, Al_veroton, Alv, Yhteensa FROM "
                   "Laskutusrivit ORDER BY Asiakasnum"_s),
              (QStringList{u"1001.00|1.00|HUOLTO|1.00|100.00|25.50|125.50"_s,
                           u"1002.00|1.00|HUOLTO|1.00|100.00|25.50|125.50"_s}))
        << toldSoFar().toStdString();

    // ---- the batch run: the period the invoices print as their subject --------------
    SCOPED_TRACE("the batch run");
    ASSERT_NO_FATAL_FAILURE(runBatch(u"Tammikuu 2027"_s, QString(), 2, "sopim_road_batch.png"));
    ASSERT_EQ(rows(u"SELECT l.Laskunro, l.As_nro, a.Nimi, l.Yht_mk, l.Maksamatta FROM Laskut l "
                   "INNER JOIN Asiakk a ON a.Asiakasnum = l.As_nro ORDER BY l.Laskunro"_s),
              (QStringList{u"1001.00|1001.00|Kiinteistö Koivu Oy|125.50|125.50"_s,
                           u"1002.00|1002.00|Asunto Oy Lehmus|125.50|125.50"_s}))
        << toldSoFar().toStdString();

    // ---- the invoice form with its bank barcode, previewed and saved as PDF ----------
    SCOPED_TRACE("the invoice form");
    ASSERT_NO_FATAL_FAILURE(
        printInvoice(u"1001"_s,
                     {u"Huoltosopimus Oy"_s, u"Kiinteistö Koivu Oy"_s, u"Koivukatu 1"_s,
                      u"33200 TAMPERE"_s, u"Huoltosopimus, kuukausimaksu"_s},
                     {u"Asunto Oy Lehmus"_s}, "sopim_road_invoice_preview.png"));

    // ---- the e-invoice batch ------------------------------------------------------------
    SCOPED_TRACE("the e-invoice batch");
    ASSERT_NO_FATAL_FAILURE(sendEInvoice(u"1001"_s, u"003701234562"_s, u"1002"_s));

    // ---- a payment typed by hand, another from the bank's reference payment file ---------------
    SCOPED_TRACE("the payments");
    ASSERT_NO_FATAL_FAILURE(
        payByHandAndFromBank(u"1001"_s, u"20,00"_s, u"1001"_s, 5000, sellerIban()));
    EXPECT_EQ(rows(u"SELECT Lasku_nro, Maksut_mk FROM Maksut ORDER BY Maksut_mk"_s),
              (QStringList{u"1001.00|20.00"_s, u"1001.00|50.00"_s}))
        << toldSoFar().toStdString();

    // ---- the open amount afterwards ------------------------------------------------------------
    SCOPED_TRACE("the open amount");
    EXPECT_EQ(rows(u"SELECT Laskunro, Maksut_mk, Maksamatta FROM Laskut ORDER BY Laskunro"_s),
              (QStringList{u"1001.00|70.00|55.50"_s, u"1002.00|0.00|125.50"_s}));

    // ---- two reports
    // ------------------------------------------------------------------------------
    SCOPED_TRACE("two reports");
    receivablesReports(u"sopim"_s,
                       {u"Kiinteistö Koivu Oy"_s, u"55,50"_s, u"Asunto Oy Lehmus"_s, u"125,50"_s},
                       {}, {u"1001"_s, u"20,00"_s, u"50,00"_s});
    kx::test::expectRoadInvariants(prompts());
}

// ---- a month of work: what a month brings beside the first run -----------------
using SopimMonth = kx::test::AMonth<kx::test::BatchInvoicingRoad>;

// A contract's credit note printed "Maksettava EUR -125,50" with a giro, a
// due date and the advice to pay with the reference. It prints as a credit
// note and asks no payment, beside the batch's invoices that do.
TEST_F(SopimMonth, AContractCreditNotePrintsAsACreditNoteAndAsksNoPayment) {
    ASSERT_TRUE(start(u"SOPIM_hyvitys"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeSeller(u"Huoltosopimus Oy"_s, u"Huoltotie 3"_s, u"33100"_s,
                                       u"TAMPERE"_s, "sopim_credit_company.png"));
    ASSERT_NO_FATAL_FAILURE(
        typeBuyers(u"Asiakkaat"_s, {{"Kiinteistö Koivu Oy", "Koivukatu 1", "33200", "TAMPERE"}}));
    ASSERT_EQ(typeFeeType(u"HUOLTO"_s, u"Huoltosopimus, kuukausimaksu"_s, u"100"_s, u"25,5"_s),
              u"125.50"_s);
    ASSERT_NO_FATAL_FAILURE(giveFeeTypeToEveryone(u"HUOLTO"_s, 1, "sopim_credit_billing.png"));
    ASSERT_NO_FATAL_FAILURE(runBatch(u"Helmikuu 2027"_s, QString(), 1, "sopim_credit_batch.png"));
    ASSERT_NO_FATAL_FAILURE(typeNewInvoice({u"Myynti"_s, u"Laskut"_s}, u"1001"_s,
                                           u"Huoltosopimus, hyvitys"_s, u"100"_s, u"-1"_s,
                                           u"25,5"_s));
    ASSERT_EQ(invoiceAmounts(u"1002"_s), u"-100.00|-25.50|-125.50|-125.50"_s)
        << toldSoFar().toStdString();
    printCreditNote(
        {u"Raportit"_s, u"Laskulomakkeet"_s, u"Lomake1/Viivakoodit"_s}, u"1002"_s,
        {u"Huoltosopimus Oy"_s, u"Kiinteistö Koivu Oy"_s, u"Huoltosopimus, hyvitys"_s, u"125,50"_s},
        creditWords(), paymentWords(), "sopim_credit_note.png");
    kx::test::expectRoadInvariants(prompts());
}

TEST_F(SopimMonth, AMonthOfWorkWithAWrongPriceCorrectedACreditNoteAndWindowsLeftUntouched) {
    ASSERT_TRUE(start(u"SOPIM_kuukausi"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeSeller(u"Huoltosopimus Oy"_s, u"Huoltotie 3"_s, u"33100"_s,
                                       u"TAMPERE"_s, "sopim_month_company.png"));
    ASSERT_NO_FATAL_FAILURE(
        typeBuyers(u"Asiakkaat"_s, {{"Kiinteistö Koivu Oy", "Koivukatu 1", "33200", "TAMPERE"},
                                    {"Asunto Oy Lehmus", "Lehmuskuja 5", "33300", "TAMPERE"}}));
    ASSERT_EQ(typeFeeType(u"HUOLTO"_s, u"Huoltosopimus, kuukausimaksu"_s, u"100"_s, u"25,5"_s),
              u"125.50"_s);
    ASSERT_NO_FATAL_FAILURE(giveFeeTypeToEveryone(u"HUOLTO"_s, 2, "sopim_month_billing.png"));

    SCOPED_TRACE("windows opened and closed untouched");
    ASSERT_NO_FATAL_FAILURE(openAndCloseUntouched({u"Perustiedot"_s, u"Laskutusrivit"_s}));
    ASSERT_NO_FATAL_FAILURE(openAndCloseUntouched({u"Myynti"_s, u"Laskut"_s}));
    ASSERT_NO_FATAL_FAILURE(runBatch(u"Helmikuu 2027"_s, QString(), 2, "sopim_month_batch.png"));
    ASSERT_NO_FATAL_FAILURE(openAndCloseUntouched({u"Myynti"_s, u"Maksut"_s}));
    ASSERT_NO_FATAL_FAILURE(openAndCloseUntouched({u"Myynti"_s, u"Laskut"_s}));

    SCOPED_TRACE("a contract billed at a price agreed lower, corrected on its invoice");
    ASSERT_NO_FATAL_FAILURE(
        correctInvoiceRow({u"Myynti"_s, u"Laskut"_s}, u"1002"_s, u"Yks_hinta"_s, u"90\t"_s));
    EXPECT_EQ(invoiceAmounts(u"1002"_s), u"90.00|22.95|112.95|112.95"_s)
        << toldSoFar().toStdString();

    SCOPED_TRACE("a credit note for a month of service not given");
    ASSERT_NO_FATAL_FAILURE(typeNewInvoice({u"Myynti"_s, u"Laskut"_s}, u"1001"_s,
                                           u"Huoltosopimus, hyvitys"_s, u"100"_s, u"-1"_s,
                                           u"25,5"_s));
    EXPECT_EQ(invoiceTotals(), (QStringList{u"1001.00|1001.00|100.00|125.50|125.50"_s,
                                            u"1002.00|1002.00|90.00|112.95|112.95"_s,
                                            u"1003.00|1001.00|-100.00|-125.50|-125.50"_s}))
        << toldSoFar().toStdString();

    SCOPED_TRACE("the billed period typed again by mistake, refused, and the next one run");
    ASSERT_NO_FATAL_FAILURE(
        runBatchAfterRefusingTheBilledPeriod(u"Helmikuu 2027"_s, u"Maaliskuu 2027"_s, 2));
    kx::test::expectRoadInvariants(prompts());
}

// A contract's quantity and price typed in the billing rows, a second row
// added there, and the batch bills them.
TEST_F(SopimRoad, BillingRowsTakeTheirOwnQuantityPriceAndANewRow) {
    ASSERT_TRUE(start(u"SOPIM_rivit"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeSeller(u"Huoltosopimus Oy"_s, u"Huoltotie 3"_s, u"33100"_s,
                                       u"TAMPERE"_s, "sopim_rows_company.png"));
    ASSERT_NO_FATAL_FAILURE(typeBuyers(
        u"Asiakkaat"_s,
        {{"Kiinteistö Koivu Oy", "Koivukatu 1", "33200", "TAMPERE", "003701234562", "003723327487"},
         {"Asunto Oy Lehmus", "Lehmuskuja 5", "33300", "TAMPERE"}}));
    typeFeeType(u"HUOLTO"_s, u"Huoltosopimus, kuukausimaksu"_s, u"100"_s, u"25,5"_s);
    ASSERT_NO_FATAL_FAILURE(giveFeeTypeToEveryone(u"HUOLTO"_s, 2, "sopim_rows_billing.png"));
    ASSERT_NO_FATAL_FAILURE(
        typeBillingRows(u"HUOLTO"_s, u"3"_s, u"80"_s, u"0,5"_s, "sopim_rows_typed.png"));
    // 3 × 80,00 = 240,00 + 61,20; 0,5 × 100,00 = 50,00 + 12,75.
    EXPECT_EQ(rows(u"SELECT Asiakasnum, Rivi, Tuotekoodi, Maara, Yksikkohinta, Al_veroton, Alv, "
                   "Yhteensa FROM Laskutusrivit ORDER BY Asiakasnum, Rivi"_s),
              (QStringList{u"1001.00|1.00|HUOLTO|3.00|80.00|240.00|61.20|301.20"_s,
                           u"1001.00|2.00|HUOLTO|0.50|100.00|50.00|12.75|62.75"_s,
                           u"1002.00|1.00|HUOLTO|1.00|100.00|100.00|25.50|125.50"_s}))
        << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(runBatch(u"Helmikuu 2027"_s, QString(), 2, "sopim_rows_batch.png"));
    EXPECT_EQ(rows(u"SELECT As_nro, ALV_netto, Alv_mk, Yht_mk FROM Laskut ORDER BY Laskunro"_s),
              (QStringList{u"1001.00|290.00|73.95|363.95"_s, u"1002.00|100.00|25.50|125.50"_s}))
        << toldSoFar().toStdString();

    // The e-invoice batch of both invoices, the second customer marked for
    // e-invoices without an address: it is named and, answered so, left out
    // (its invoice once went into the batch with an empty receiver).
    ASSERT_NO_FATAL_FAILURE(markLastBuyerForEInvoices(u"Asiakkaat"_s, u"1002"_s));
    prompts().answer(kx::platform::ui::answer::No);
    ASSERT_NO_FATAL_FAILURE(
        criteriaTo({u"Lähetys"_s, u"Verkkolaskujen lähetys (poistuva ohjelma)"_s},
                   {{0, false, u"1001"_s}, {0, true, u"1002"_s}}, u"CmdToWindow"_s));
    EXPECT_TRUE(wasTold(u"Näiltä asiakkailta puuttuu verkkolaskuosoite"_s))
        << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"1002 Asunto Oy Lehmus (lasku 1002)"_s)) << toldSoFar().toStdString();
    EXPECT_FALSE(wasTold(u"1001 Kiinteistö Koivu Oy"_s)) << toldSoFar().toStdString();
    const QStringList batches = QDir(einvoiceFolder()).entryList({u"*.xml"_s}, QDir::Files);
    ASSERT_EQ(batches.size(), 1) << toldSoFar().toStdString();
    const QByteArray finvoice = fileBytes(einvoiceFolder() + u'/' + batches.first());
    EXPECT_TRUE(finvoice.contains("<InvoiceNumber>1001</InvoiceNumber>"));
    EXPECT_FALSE(finvoice.contains("<InvoiceNumber>1002</InvoiceNumber>"));
    EXPECT_EQ(finvoiceProblems(finvoice), QString());
    if (auto* batch = front<kx::invoicing::frmVerkkolaskut>()) closeWindow(batch);

    // The barcode form's criteria next offer every way out again (after an
    // e-invoice batch they offered only Esikatsele and Peruuta).
    bool offered = false;
    onWindow<kx::dispatch::RptRajaus>(
        [&offered](kx::dispatch::RptRajaus& d) {
            offered = d.CmdToPrinter->isVisible() && d.CmdToFile->isVisible() &&
                      d.cmdToEmail->isVisible() && d.CmdToWindow->isVisible();
            kx::test::click(d.cmdCancel);
        },
        nullptr);
    choose({u"Raportit"_s, u"Laskulomakkeet"_s, u"Lomake1/Viivakoodit"_s});
    EXPECT_TRUE(offered) << toldSoFar().toStdString();

    // Two refusals for a missing e-invoice folder leave nothing behind: the
    // folder made again, the next batch finds the e-invoice (once every
    // sending path said "Verkkolaskuja ei löydy." until a restart).
    ASSERT_TRUE(QDir(einvoiceFolder()).removeRecursively());
    for (int refusal = 0; refusal < 2; ++refusal) {
        ASSERT_NO_FATAL_FAILURE(
            criteriaTo({u"Lähetys"_s, u"Verkkolaskujen lähetys (poistuva ohjelma)"_s},
                       {{0, false, u"1001"_s}, {0, true, u"1001"_s}}, u"CmdToWindow"_s));
    }
    EXPECT_TRUE(wasTold(u"Verkkolaskukansiota "_s)) << toldSoFar().toStdString();
    ASSERT_TRUE(QDir().mkpath(einvoiceFolder()));
    prompts().clear();
    ASSERT_NO_FATAL_FAILURE(
        criteriaTo({u"Lähetys"_s, u"Verkkolaskujen lähetys (poistuva ohjelma)"_s},
                   {{0, false, u"1001"_s}, {0, true, u"1001"_s}}, u"CmdToWindow"_s));
    EXPECT_FALSE(wasTold(u"Verkkolaskuja ei löydy"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(QDir(einvoiceFolder()).entryList({u"*.xml"_s}, QDir::Files).size(), 1)
        << toldSoFar().toStdString();
    if (auto* batch = front<kx::invoicing::frmVerkkolaskut>()) closeWindow(batch);
}

}  // namespace

namespace {

class SopimFirstRow : public kx::test::BatchInvoicingRoad {
  protected:
    // A new contract company in its own folder: the seller, two customers
    // (1001 and 1002) and the fee type HUOLTO, 100,00 + 25,5 % VAT.
    void startWithContracts(const QString& folderName) {
        ASSERT_TRUE(start(folderName)) << toldSoFar().toStdString();
        ASSERT_NO_FATAL_FAILURE(typeSeller(u"Huoltosopimus Oy"_s, u"Huoltotie 3"_s, u"33100"_s,
                                           u"TAMPERE"_s, "sopim_contracts_company.png"));
        ASSERT_NO_FATAL_FAILURE(
            typeBuyers(u"Asiakkaat"_s, {{"Kiinteistö Koivu Oy", "Koivukatu 1", "33200", "TAMPERE"},
                                        {"Asunto Oy Lehmus", "Lehmuskuja 5", "33300", "TAMPERE"}}));
        ASSERT_EQ(typeFeeType(u"HUOLTO"_s, u"Huoltosopimus, kuukausimaksu"_s, u"100"_s, u"25,5"_s),
                  u"125.50"_s);
    }
};

// Perustiedot › Laskutusrivit of a new company: the register is empty and a
// row typed into it could not be stored; closing the window, the record
// buttons, F9 and even Asetukset › Lopetus each said "Virhetilanne 3021:
// Tietoja ei löydy." and the program had to be killed. A click into the
// customer number opened a text window whose text was not taken over. The
// first row is typed as any register's first record, the customer number
// into its own box, and the window and the program close.
TEST_F(SopimFirstRow, TheFirstBillingRowIsTypedIntoAnEmptyRegister) {
    ASSERT_NO_FATAL_FAILURE(startWithContracts(u"SOPIM_ensimmainen"_s));
    ASSERT_EQ(one(u"SELECT COUNT(*) FROM Laskutusrivit"_s), u"0.00"_s);

    kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, u"Laskutusrivit"_s});
    ASSERT_NE(w, nullptr);
    // A single click into the customer number leaves the user in the box.
    QWidget* customer = field(w, u"Asiakasnum"_s);
    ASSERT_NE(customer, nullptr);
    reach(customer);
    kx::test::click(customer);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a window opened over the register";
    EXPECT_EQ(QApplication::focusWidget(), customer);
    typeAll(w, {{"Asiakasnum", u"1002"_s}, {"Tuotekoodi", u"HUOLTO"_s}, {"Maara", u"2"_s}});
    // The fee type's box opens its text window at a click; what is typed
    // there is taken over into the row not yet stored.
    bool edited = false;
    onWindow<kx::runtime::frmEditor>(
        [this](kx::runtime::frmEditor& editor) {
            // On a loaded machine the text window may come up before the
            // desktop has made it the active one; the user waits for it too.
            EXPECT_TRUE(QTest::qWaitFor(
                [&editor] { return editor.isActiveWindow() || kx::test::activate(editor); },
                5000));
            editor.visibleBox()->setFocus();
            EXPECT_TRUE(QTest::qWaitFor(
                [&editor] { return QApplication::focusWidget() == editor.visibleBox(); }, 5000));
            kx::test::typeText(u"HUOLTO"_s);
            prompts().answer(kx::platform::ui::answer::Yes);  // the changed text kept
            editor.close();
        },
        &edited);
    QWidget* feeType = field(w, u"MaksulajiID"_s);
    ASSERT_NE(feeType, nullptr);
    reach(feeType);
    kx::test::click(feeType);
    QApplication::processEvents();
    EXPECT_TRUE(edited);
    EXPECT_EQ(text(w, u"MaksulajiID"_s), u"HUOLTO"_s);
    kx::test::keepPicture(main(), "sopim_first_row_typed.png", QSize(1280, 900));
    closeFront();
    EXPECT_FALSE(wasTold(u"3021"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT Asiakasnum, Tuotekoodi, MaksulajiID, Maara, Yksikkohinta, Al_veroton, "
                   "Alv, Yhteensa FROM Laskutusrivit"_s),
              QStringList{u"1002.00|HUOLTO|HUOLTO|2.00|100.00|200.00|51.00|251.00"_s})
        << toldSoFar().toStdString();

    // Opened again: the record buttons, F9's list and the close work on it.
    w = openRegister({u"Perustiedot"_s, u"Laskutusrivit"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"ensimmainen"_s));
    EXPECT_EQ(text(w, u"Asiakasnum"_s), u"1002"_s);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"viimeinen"_s));
    closeFront();
    EXPECT_FALSE(wasTold(u"3021"_s)) << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// The billing window billed the rows of the date it was opened on: with the
// invoice date typed into next month, a row that ended this month was still
// billed while the question named the new date. Leaving the date's box
// shows the rows of its month, and the run bills those.
TEST_F(SopimFirstRow, ADateChangedInTheBillingWindowBillsThatDatesRows) {
    ASSERT_NO_FATAL_FAILURE(startWithContracts(u"SOPIM_paivays"_s));
    ASSERT_NO_FATAL_FAILURE(giveFeeTypeToEveryone(u"HUOLTO"_s, 2, "sopim_date_billing.png"));
    // The first customer's contract row is billed up to the end of this month.
    const QDate today = QDate::currentDate();
    const QDate monthEnd(today.year(), today.month(), today.daysInMonth());
    kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, u"Laskutusrivit"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"ensimmainen"_s));
    ASSERT_EQ(text(w, u"Asiakasnum"_s), u"1001"_s);
    QAction* lock = w->button(u"lukitse"_s);
    if (lock && lock->isChecked()) ASSERT_NO_FATAL_FAILURE(pressButton(w, u"lukitse"_s));
    typeAll(w, {{"Paiva2", monthEnd.toString(u"d.M.yyyy"_s)}});
    closeFront();
    ASSERT_EQ(date(u"SELECT Paiva2 FROM Laskutusrivit WHERE Asiakasnum = 1001"_s), monthEnd)
        << toldSoFar().toStdString();

    choose({u"Laskutus"_s, u"Laskutustietojen ja laskujen muodostus"_s});
    auto* billing = front<kx::invoicing::Laskutustiedot>();
    ASSERT_NE(billing, nullptr) << toldSoFar().toStdString();
    ASSERT_TRUE(kx::test::activate(*billing));
    const auto customersShown = [billing] {
        QStringList shown;
        for (int r = 1; r <= billing->vaSpread1->rowCount(); ++r)
            if (!billing->vaSpread1->text(1, r).isEmpty()) shown << billing->vaSpread1->text(1, r);
        return shown;
    };
    EXPECT_EQ(customersShown(), (QStringList{u"1001"_s, u"1002"_s}));
    // Next month's first day typed as the invoice date.
    const QDate next = monthEnd.addDays(1);
    const QString nextText = next.toString(u"d.M.yyyy"_s);
    for (const auto& [box, keys] : {std::pair{1, nextText}, {5, u"Seuraava kuu"_s}}) {
        kx::test::click(billing->Frame6->box(box));
        kx::test::press(Qt::Key_A, Qt::ControlModifier);
        kx::test::typeText(keys + u'\t');
    }
    EXPECT_EQ(customersShown(), QStringList{u"1002"_s});
    kx::test::keepPicture(*billing, "sopim_date_changed.png", QSize(1280, 800));
    prompts().answer(kx::platform::ui::answer::Ok);
    kx::test::click(billing->Command7);
    EXPECT_TRUE(wasTold(u"Laskujen päiväys: "_s + nextText)) << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"Laskujen muodostus valmis. Muodostettiin 1 lasku."_s))
        << toldSoFar().toStdString();
    closeWindow(billing);
    EXPECT_EQ(rows(u"SELECT As_nro, Format(Paivays, 'yyyy-mm-dd'), Yht_mk FROM Laskut"_s),
              QStringList{u"1002.00|"_s + next.toString(Qt::ISODate) + u"|125.50"_s})
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// A customer whose billing row came to 0,00 got an invoice of 0,00 that
// asked to be paid. The batch makes no such invoice and uses no number for
// it, its closing message names the customer, and the billing row stays:
// typed back to a quantity, the next run bills it.
TEST_F(SopimFirstRow, ARowOfZeroMakesNoInvoiceAndTheRunNamesTheCustomer) {
    ASSERT_NO_FATAL_FAILURE(startWithContracts(u"SOPIM_nolla"_s));
    ASSERT_NO_FATAL_FAILURE(giveFeeTypeToEveryone(u"HUOLTO"_s, 2, "sopim_zero_billing.png"));
    ASSERT_NO_FATAL_FAILURE(typeIntoFirstBillingRow("Maara", u"0"_s));
    ASSERT_EQ(one(u"SELECT Maara, Yhteensa FROM Laskutusrivit WHERE Asiakasnum = 1001"_s),
              u"0.00|0.00"_s)
        << toldSoFar().toStdString();

    ASSERT_NO_FATAL_FAILURE(runBatch(u"Tammikuu 2027"_s, QString(), 1, "sopim_zero_batch.png"));
    EXPECT_TRUE(
        wasTold(u"Muodostettiin 1 lasku.\n\nLaskua ei muodostettu, koska sen summa on "
                "0,00: asiakkaat 1001."_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT Laskunro, As_nro, Yht_mk FROM Laskut ORDER BY Laskunro"_s),
              QStringList{u"1001.00|1002.00|125.50"_s})
        << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Laskutusrivit WHERE Asiakasnum = 1001"_s), u"1.00"_s);

    ASSERT_NO_FATAL_FAILURE(typeIntoFirstBillingRow("Maara", u"1"_s));
    const std::size_t before = prompts().shown().size();
    ASSERT_NO_FATAL_FAILURE(runBatch(u"Helmikuu 2027"_s, QString(), 2, "sopim_zero_next.png"));
    for (std::size_t i = before; i < prompts().shown().size(); ++i)
        EXPECT_FALSE(prompts().shown()[i].prompt.contains(u"0,00"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT Laskunro, As_nro, Yht_mk FROM Laskut ORDER BY Laskunro"_s),
              (QStringList{u"1001.00|1002.00|125.50"_s, u"1002.00|1001.00|125.50"_s,
                           u"1003.00|1002.00|125.50"_s}))
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// A row's VAT had two roundings: the billing rows took the fee type's price
// with VAT less its price without, so 35,00 at 13,5 % billed 4,73 while the
// invoice form made 4,725 into 4,72, and an edit of the invoice then wrote
// 4,72 and a new total over the billed row. Every row's VAT is its net
// amount's to the cent, a half to the even cent; an edit of the invoice's
// header changes no amount of its rows.
TEST_F(SopimFirstRow, OneVatRoundingForARowWhoeverComputesIt) {
    ASSERT_TRUE(start(u"SOPIM_alv"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeSeller(u"Huoltosopimus Oy"_s, u"Huoltotie 3"_s, u"33100"_s,
                                       u"TAMPERE"_s, "sopim_vat_company.png"));
    ASSERT_NO_FATAL_FAILURE(
        typeBuyers(u"Asiakkaat"_s, {{"Kiinteistö Koivu Oy", "Koivukatu 1", "33200", "TAMPERE"},
                                    {"Asunto Oy Lehmus", "Lehmuskuja 5", "33300", "TAMPERE"}}));
    typeFeeType(u"LEHTI"_s, u"Asukaslehti"_s, u"35"_s, u"13,5"_s);
    ASSERT_NO_FATAL_FAILURE(giveFeeTypeToEveryone(u"LEHTI"_s, 2, "sopim_vat_billing.png"));
    // By hand: 35,00 × 13,5 % = 4,725, a half, to the even cent 4,72.
    EXPECT_EQ(rows(u"SELECT Asiakasnum, Al_veroton, Alv, Yhteensa FROM Laskutusrivit ORDER BY "
                   "Asiakasnum"_s),
              (QStringList{u"1001.00|35.00|4.72|39.72"_s, u"1002.00|35.00|4.72|39.72"_s}))
        << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(runBatch(u"Tammikuu 2027"_s, QString(), 2, "sopim_vat_batch.png"));
    const QString invoiceRows =
        u"SELECT Lasku_nro, Al_veroton, Alv_mk, Yht_mk FROM Ajorivit ORDER BY Lasku_nro"_s;
    const QStringList billed{u"1001.00|35.00|4.72|39.72"_s, u"1002.00|35.00|4.72|39.72"_s};
    EXPECT_EQ(rows(invoiceRows), billed) << toldSoFar().toStdString();
    // The first invoice shown and its header given our reference: the rows
    // and the totals stay as billed.
    kx::reg::RegisterWindow* w = openRegister({u"Myynti"_s, u"Laskut"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"ensimmainen"_s));
    ASSERT_EQ(text(w, u"Laskunro"_s), u"1001"_s);
    QAction* lock = w->button(u"lukitse"_s);
    if (lock && lock->isChecked()) ASSERT_NO_FATAL_FAILURE(pressButton(w, u"lukitse"_s));
    typeAll(w, {{"Viitteemme2", u"Sopimus 7"_s}});
    closeFront();
    EXPECT_EQ(one(u"SELECT Viitteemme2, ALV_netto, Alv_mk, Yht_mk FROM Laskut WHERE Laskunro = "
                  "1001"_s),
              u"Sopimus 7|35.00|4.72|39.72"_s)
        << toldSoFar().toStdString();
    EXPECT_EQ(rows(invoiceRows), billed) << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

}  // namespace

namespace {

// The billing rows resized, maximised and closed, then opened again (maximised): the restore made
// the window a sliver of about 120 x 25 pixels, and that size was saved at the close. The restore
// goes back to the size it was left in.
TEST_F(SopimFirstRow, AMaximisedWindowIsRestoredToItsLastNormalSize) {
    ASSERT_NO_FATAL_FAILURE(startWithContracts(u"SOPIM_koko"_s));
    const QStringList menu{u"Perustiedot"_s, u"Laskutusrivit"_s};
    kx::reg::RegisterWindow* w = openRegister(menu);
    ASSERT_NE(w, nullptr);
    QMdiSubWindow* sub = main().mdiArea->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    if (sub->isMaximized()) sub->showNormal();
    sub->resize(700, 413);
    QApplication::processEvents();
    const QSize normal = sub->size();
    // Maximised as its title bar's button maximises it.
    sub->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(sub->isMaximized());
    closeFront();

    ASSERT_NE(openRegister(menu), nullptr);
    sub = main().mdiArea->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    sub->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(sub->size(), normal);
    closeFront();
    ASSERT_NE(openRegister(menu), nullptr);
    sub = main().mdiArea->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(sub->size(), normal);
    closeFront();
}

}  // namespace
