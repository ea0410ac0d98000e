// The contract invoicing kind's road: a newcomer starts the program in an
// empty working folder, types the company, two customers and a fee type,
// gives both customers the fee type as a billing row, makes the invoices in
// one batch run, prints the first with its bank barcode to PDF, writes the
// e-invoice batch, books one payment by hand and one from the bank's
// reference payment file, and reads the open amount from two reports.

#include "batch_invoicing_road.h"
#include "invariants.h"
#include "month.h"

#include "invoicing/einvoice/frm_verkkolaskut.h"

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
    ASSERT_NO_FATAL_FAILURE(printInvoice(
        u"1001"_s,
        {u"Huoltosopimus Oy"_s, u"Kiinteistö Koivu Oy"_s, u"Koivukatu 1"_s, u"33200 TAMPERE"_s,
         u"Huoltosopimus, kuukausimaksu"_s},
        {u"Asunto Oy Lehmus"_s}, "sopim_road_invoice_preview.png"));

    // ---- the e-invoice batch ------------------------------------------------------------
    SCOPED_TRACE("the e-invoice batch");
    ASSERT_NO_FATAL_FAILURE(sendEInvoice(u"1001"_s, u"003701234562"_s, u"1002"_s));

    // ---- a payment typed by hand, another from the bank's reference payment file ---------------
    SCOPED_TRACE("the payments");
    ASSERT_NO_FATAL_FAILURE(payByHandAndFromBank(u"1001"_s, u"20,00"_s, u"1001"_s, 5000, sellerIban()));
    EXPECT_EQ(rows(u"SELECT Lasku_nro, Maksut_mk FROM Maksut ORDER BY Maksut_mk"_s),
              (QStringList{u"1001.00|20.00"_s, u"1001.00|50.00"_s}))
        << toldSoFar().toStdString();

    // ---- the open amount afterwards ------------------------------------------------------------
    SCOPED_TRACE("the open amount");
    EXPECT_EQ(rows(u"SELECT Laskunro, Maksut_mk, Maksamatta FROM Laskut ORDER BY Laskunro"_s),
              (QStringList{u"1001.00|70.00|55.50"_s, u"1002.00|0.00|125.50"_s}));

    // ---- two reports ------------------------------------------------------------------------------
    SCOPED_TRACE("two reports");
    receivablesReports(u"sopim"_s,
                       {u"Kiinteistö Koivu Oy"_s, u"55,50"_s, u"Asunto Oy Lehmus"_s, u"125,50"_s},
                       {}, {u"1001"_s, u"20,00"_s, u"50,00"_s});
    kx::test::expectRoadInvariants(prompts());
}

// ---- a month of work: what a month brings beside the first run -----------------
using SopimMonth = kx::test::AMonth<kx::test::BatchInvoicingRoad>;

TEST_F(SopimMonth, AMonthOfWorkWithAWrongPriceCorrectedACreditNoteAndWindowsLeftUntouched) {
    ASSERT_TRUE(start(u"SOPIM_kuukausi"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeSeller(u"Huoltosopimus Oy"_s, u"Huoltotie 3"_s, u"33100"_s,
                                       u"TAMPERE"_s, "sopim_month_company.png"));
    ASSERT_NO_FATAL_FAILURE(typeBuyers(
        u"Asiakkaat"_s, {{"Kiinteistö Koivu Oy", "Koivukatu 1", "33200", "TAMPERE"},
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
    EXPECT_EQ(invoiceTotals(),
              (QStringList{u"1001.00|1001.00|100.00|125.50|125.50"_s,
                           u"1002.00|1002.00|90.00|112.95|112.95"_s,
                           u"1003.00|1001.00|-100.00|-125.50|-125.50"_s}))
        << toldSoFar().toStdString();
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

    // The e-invoice batch of both invoices: the customer without an
    // e-invoice address is named and, answered so, left out (its invoice
    // once went into the batch with an empty receiver).
    prompts().answer(kx::platform::ui::answer::No);
    ASSERT_NO_FATAL_FAILURE(criteriaTo(
        {u"Lähetys"_s, u"Verkkolaskujen lähetys (poistuva ohjelma)"_s},
        {{0, false, u"1001"_s}, {0, true, u"1002"_s}}, u"CmdToWindow"_s));
    EXPECT_TRUE(wasTold(u"Näiltä asiakkailta puuttuu verkkolaskuosoite"_s))
        << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"1002 Asunto Oy Lehmus (lasku 1002)"_s)) << toldSoFar().toStdString();
    EXPECT_FALSE(wasTold(u"1001 Kiinteistö Koivu Oy"_s)) << toldSoFar().toStdString();
    const QStringList batches =
        QDir(einvoiceFolder()).entryList({u"*.xml"_s}, QDir::Files);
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
        ASSERT_NO_FATAL_FAILURE(criteriaTo(
            {u"Lähetys"_s, u"Verkkolaskujen lähetys (poistuva ohjelma)"_s},
            {{0, false, u"1001"_s}, {0, true, u"1001"_s}}, u"CmdToWindow"_s));
    }
    EXPECT_TRUE(wasTold(u"Verkkolaskukansiota "_s)) << toldSoFar().toStdString();
    ASSERT_TRUE(QDir().mkpath(einvoiceFolder()));
    prompts().clear();
    ASSERT_NO_FATAL_FAILURE(criteriaTo(
        {u"Lähetys"_s, u"Verkkolaskujen lähetys (poistuva ohjelma)"_s},
        {{0, false, u"1001"_s}, {0, true, u"1001"_s}}, u"CmdToWindow"_s));
    EXPECT_FALSE(wasTold(u"Verkkolaskuja ei löydy"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(QDir(einvoiceFolder()).entryList({u"*.xml"_s}, QDir::Files).size(), 1)
        << toldSoFar().toStdString();
    if (auto* batch = front<kx::invoicing::frmVerkkolaskut>()) closeWindow(batch);
}

}  // namespace
