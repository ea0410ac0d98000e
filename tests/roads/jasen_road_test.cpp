// The membership kind's road: a newcomer starts the program in an empty
// working folder, types the association and three members in the members'
// register (each with a payment term of the member's own, one who has left),
// types the membership fee and gives it to every member still a member
// (not to the one who left), bills the fees in one batch
// run under the run's one payment term, prints the first invoice with its
// bank barcode to PDF, sends it as an e-invoice, books one payment by hand
// and one from the bank's reference payment file, and reads the open
// invoices and the payments received from the reports.

#include "batch_invoicing_road.h"
#include "invariants.h"
#include "month.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

using JasenRoad = kx::test::BatchInvoicingRoad;

TEST_F(JasenRoad, MembershipFeesAreBilledInOneRunPrintedSentAndPaid) {
    ASSERT_TRUE(start(u"JASEN_uusi"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(main().windowTitle(), u"Jäsenrekisteri"_s);
    const QDate today = QDate::currentDate();

    // ---- the association's record ----------------------------------------------
    SCOPED_TRACE("the association's record");
    ASSERT_NO_FATAL_FAILURE(typeSeller(u"Urheiluseura Kisa ry"_s, u"Kenttätie 2"_s, u"40100"_s,
                                       u"JYVÄSKYLÄ"_s, "jasen_road_company.png"));

    // ---- three members, each with a payment term of their own; one has left ------------
    SCOPED_TRACE("three members");
    const QString left = today.addYears(-1).toString(u"d.M.yyyy"_s);
    ASSERT_NO_FATAL_FAILURE(typeBuyers(
        u"Jäsenet"_s,
        {{"Virtanen Ville", "Juoksijantie 4", "40200", "JYVÄSKYLÄ", "FI2112345600000785",
          "NDEAFIHH", "30 pv netto"},
         {"Mäkinen Maija", "Hiihtäjänkuja 7", "40250", "JYVÄSKYLÄ", "", "", "7 pv netto"},
         {"Lähtinen Lauri", "Kuntotie 9", "40300", "JYVÄSKYLÄ", "", "", "", qPrintable(left)}}));
    EXPECT_EQ(rows(u"SELECT Asiakasnum, Nimi, Maksuehto, IBAN1, Format(Loppupvm, 'd.m.yyyy') "
                   "FROM Asiakk ORDER BY Asiakasnum"_s),
              (QStringList{u"1001.00|Virtanen Ville|30 pv netto|FI2112345600000785|-"_s,
                           u"1002.00|Mäkinen Maija|7 pv netto|-|-"_s,
                           u"1003.00|Lähtinen Lauri|-|-|"_s + left}))
        << toldSoFar().toStdString();

    // ---- the membership fee, free of VAT, for every member still a member ---------------
    SCOPED_TRACE("the membership fee");
    EXPECT_EQ(typeFeeType(u"JASENMAKSU"_s, u"Jäsenmaksu 2027"_s, u"40"_s, u"0"_s), u"40.00"_s)
        << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(giveFeeTypeToEveryone(u"JASENMAKSU"_s, 2, "jasen_road_billing.png"));
    EXPECT_EQ(rows(u"SELECT Asiakasnum, Tuotekoodi, Maara, Al_veroton, Alv, Yhteensa FROM "
                   "Laskutusrivit ORDER BY Asiakasnum"_s),
              (QStringList{u"1001.00|JASENMAKSU|1.00|40.00|0.00|40.00"_s,
                           u"1002.00|JASENMAKSU|1.00|40.00|0.00|40.00"_s}))
        << toldSoFar().toStdString();

    // ---- the batch run: the run's term goes to every invoice, a member's own does not ----
    SCOPED_TRACE("the batch run");
    ASSERT_NO_FATAL_FAILURE(
        runBatch(u"Jäsenmaksu 2027"_s, u"14 pv netto"_s, 2, "jasen_road_batch.png"));
    const QString due = today.addDays(14).toString(Qt::ISODate);
    ASSERT_EQ(
        rows(u"SELECT l.Laskunro, a.Nimi, l.Maksuehto, Format(l.Erapv, 'yyyy-mm-dd'), "
             "l.Viitteemme2, l.Yht_mk, l.Maksamatta FROM Laskut l INNER JOIN Asiakk a ON "
             "a.Asiakasnum = l.As_nro ORDER BY l.Laskunro"_s),
        (QStringList{
            u"1001.00|Virtanen Ville|14 pv netto|"_s + due + u"|Jäsenmaksu 2027|40.00|40.00"_s,
            u"1002.00|Mäkinen Maija|14 pv netto|"_s + due + u"|Jäsenmaksu 2027|40.00|40.00"_s}))
        << toldSoFar().toStdString();

    // ---- the first invoice with its bank barcode, previewed and saved as PDF -------------
    SCOPED_TRACE("the invoice form");
    ASSERT_NO_FATAL_FAILURE(
        printInvoice(u"1001"_s,
                     {u"Urheiluseura Kisa ry"_s, u"Virtanen Ville"_s, u"Juoksijantie 4"_s,
                      u"40200 JYVÄSKYLÄ"_s, u"Jäsenmaksu 2027"_s, u"14 pv netto"_s},
                     {u"Mäkinen Maija"_s, u"30 pv netto"_s}, "jasen_road_invoice_preview.png"));

    // ---- the e-invoice of the member who takes them ---------------------------------------
    SCOPED_TRACE("the e-invoice batch");
    ASSERT_NO_FATAL_FAILURE(sendEInvoice(u"1001"_s, u"FI2112345600000785"_s, u"1002"_s));

    // ---- a part payment typed by hand, the second fee from the bank's file ------------------
    SCOPED_TRACE("the payments");
    ASSERT_NO_FATAL_FAILURE(
        payByHandAndFromBank(u"1001"_s, u"10,00"_s, u"1002"_s, 4000, sellerIban()));

    // ---- the open amounts afterwards ------------------------------------------------------
    SCOPED_TRACE("the open amounts");
    EXPECT_EQ(rows(u"SELECT Lasku_nro, Maksut_mk, Ark_tunnus FROM Maksut ORDER BY Lasku_nro"_s),
              (QStringList{u"1001.00|10.00|1.00"_s, u"1002.00|40.00|2.00"_s}))
        << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT Laskunro, Maksut_mk, Maksamatta FROM Laskut ORDER BY Laskunro"_s),
              (QStringList{u"1001.00|10.00|30.00"_s, u"1002.00|40.00|0.00"_s}));

    // ---- the open invoices and the payments received, from the menu ------------------------
    SCOPED_TRACE("two reports");
    // The paid fee is no longer open.
    receivablesReports(u"jasen"_s, {u"Virtanen Ville"_s, u"40,00"_s, u"30,00"_s},
                       {u"Mäkinen Maija"_s},
                       {u"1001"_s, u"10,00"_s, u"1002"_s, u"40,00"_s, u"Mäkinen Maija"_s});
    kx::test::expectRoadInvariants(prompts());
}

// ---- a month of work: what a month brings beside the first run -----------------
class JasenMonth : public kx::test::AMonth<kx::test::BatchInvoicingRoad> {
  protected:
    // A new association in its own folder: two members (1001 and 1002) and
    // the membership fee of 40,00, free of VAT, given to both as a billing
    // row; the pictures are named from the step.
    void startWithMembers(const QString& folderName, const QString& step) {
        ASSERT_TRUE(start(folderName)) << toldSoFar().toStdString();
        ASSERT_NO_FATAL_FAILURE(typeSeller(u"Urheiluseura Kisa ry"_s, u"Kenttätie 2"_s, u"40100"_s,
                                           u"JYVÄSKYLÄ"_s,
                                           (step + u"_company.png"_s).toLatin1().constData()));
        ASSERT_NO_FATAL_FAILURE(
            typeBuyers(u"Jäsenet"_s, {{"Virtanen Ville", "Juoksijantie 4", "40200", "JYVÄSKYLÄ"},
                                      {"Mäkinen Maija", "Hiihtäjänkuja 7", "40250", "JYVÄSKYLÄ"}}));
        ASSERT_EQ(typeFeeType(u"JASENMAKSU"_s, u"Jäsenmaksu 2027"_s, u"40"_s, u"0"_s), u"40.00"_s);
        ASSERT_NO_FATAL_FAILURE(giveFeeTypeToEveryone(
            u"JASENMAKSU"_s, 2, (step + u"_billing.png"_s).toLatin1().constData()));
    }
};

TEST_F(JasenMonth, AMonthOfWorkWithAWrongFeeCorrectedACreditNoteAndWindowsLeftUntouched) {
    ASSERT_NO_FATAL_FAILURE(startWithMembers(u"JASEN_kuukausi"_s, u"jasen_month"_s));

    SCOPED_TRACE("windows opened and closed untouched");
    ASSERT_NO_FATAL_FAILURE(openAndCloseUntouched({u"Perustiedot"_s, u"Jäsenet"_s}));
    ASSERT_NO_FATAL_FAILURE(openAndCloseUntouched({u"Perustiedot"_s, u"Laskutusrivit"_s}));
    ASSERT_NO_FATAL_FAILURE(
        runBatch(u"Jäsenmaksu 2027"_s, u"14 pv netto"_s, 2, "jasen_month_batch.png"));
    ASSERT_NO_FATAL_FAILURE(openAndCloseUntouched({u"Myynti"_s, u"Laskut"_s}));

    SCOPED_TRACE("a junior member's fee corrected on the invoice");
    ASSERT_NO_FATAL_FAILURE(
        correctInvoiceRow({u"Myynti"_s, u"Laskut"_s}, u"1002"_s, u"Yks_hinta"_s, u"20\t"_s));
    EXPECT_EQ(invoiceAmounts(u"1002"_s), u"20.00|0.00|20.00|20.00"_s) << toldSoFar().toStdString();

    SCOPED_TRACE("a credit note for a fee billed to a member who had left");
    ASSERT_NO_FATAL_FAILURE(typeNewInvoice({u"Myynti"_s, u"Laskut"_s}, u"1001"_s,
                                           u"Jäsenmaksu 2027, hyvitys"_s, u"40"_s, u"-1"_s,
                                           u"0"_s));
    EXPECT_EQ(invoiceTotals(), (QStringList{u"1001.00|1001.00|40.00|40.00|40.00"_s,
                                            u"1002.00|1002.00|20.00|20.00|20.00"_s,
                                            u"1003.00|1001.00|-40.00|-40.00|-40.00"_s}))
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// A member's fee typed in the billing rows (a family of three at 30,00) and a
// second row added there; the batch bills them.
TEST_F(JasenRoad, BillingRowsTakeTheirOwnQuantityPriceAndANewRow) {
    ASSERT_TRUE(start(u"JASEN_rivit"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeSeller(u"Urheiluseura Kisa ry"_s, u"Kenttätie 2"_s, u"40100"_s,
                                       u"JYVÄSKYLÄ"_s, "jasen_rows_company.png"));
    ASSERT_NO_FATAL_FAILURE(
        typeBuyers(u"Jäsenet"_s, {{"Virtanen Ville", "Juoksijantie 4", "40200", "JYVÄSKYLÄ"},
                                  {"Mäkinen Maija", "Hiihtäjänkuja 7", "40250", "JYVÄSKYLÄ"}}));
    typeFeeType(u"JASENMAKSU"_s, u"Jäsenmaksu 2027"_s, u"40"_s, u"0"_s);
    ASSERT_NO_FATAL_FAILURE(giveFeeTypeToEveryone(u"JASENMAKSU"_s, 2, "jasen_rows_billing.png"));
    ASSERT_NO_FATAL_FAILURE(
        typeBillingRows(u"JASENMAKSU"_s, u"3"_s, u"30"_s, u"1"_s, "jasen_rows_typed.png"));
    EXPECT_EQ(rows(u"SELECT Asiakasnum, Rivi, Maara, Yksikkohinta, Yhteensa FROM Laskutusrivit "
                   "ORDER BY Asiakasnum, Rivi"_s),
              (QStringList{u"1001.00|1.00|3.00|30.00|90.00"_s, u"1001.00|2.00|1.00|40.00|40.00"_s,
                           u"1002.00|1.00|1.00|40.00|40.00"_s}))
        << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(runBatch(u"Jäsenmaksut 2027"_s, QString(), 2, "jasen_rows_batch.png"));
    EXPECT_EQ(rows(u"SELECT As_nro, Yht_mk FROM Laskut ORDER BY Laskunro"_s),
              (QStringList{u"1001.00|130.00"_s, u"1002.00|40.00"_s}))
        << toldSoFar().toStdString();
}

// A membership fee's credit note printed "Maksettava EUR -40,00" with a
// giro and a due date. It prints as a credit note and asks no payment.
TEST_F(JasenMonth, AMembershipCreditNotePrintsAsACreditNoteAndAsksNoPayment) {
    ASSERT_TRUE(start(u"JASEN_hyvitys"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeSeller(u"Urheiluseura Kisa ry"_s, u"Kenttätie 2"_s, u"40100"_s,
                                       u"JYVÄSKYLÄ"_s, "jasen_credit_company.png"));
    ASSERT_NO_FATAL_FAILURE(
        typeBuyers(u"Jäsenet"_s, {{"Virtanen Ville", "Juoksijantie 4", "40200", "JYVÄSKYLÄ"}}));
    ASSERT_EQ(typeFeeType(u"JASENMAKSU"_s, u"Jäsenmaksu 2027"_s, u"40"_s, u"0"_s), u"40.00"_s);
    ASSERT_NO_FATAL_FAILURE(giveFeeTypeToEveryone(u"JASENMAKSU"_s, 1, "jasen_credit_billing.png"));
    ASSERT_NO_FATAL_FAILURE(
        runBatch(u"Jäsenmaksu 2027"_s, u"14 pv netto"_s, 1, "jasen_credit_batch.png"));
    ASSERT_NO_FATAL_FAILURE(typeNewInvoice({u"Myynti"_s, u"Laskut"_s}, u"1001"_s,
                                           u"Jäsenmaksu 2027, hyvitys"_s, u"40"_s, u"-1"_s,
                                           u"0"_s));
    ASSERT_EQ(invoiceAmounts(u"1002"_s), u"-40.00|0.00|-40.00|-40.00"_s)
        << toldSoFar().toStdString();
    printCreditNote(
        {u"Raportit"_s, u"Laskulomakkeet"_s, u"Lomake1/Viivakoodit"_s}, u"1002"_s,
        {u"Urheiluseura Kisa ry"_s, u"Virtanen Ville"_s, u"Jäsenmaksu 2027, hyvitys"_s, u"40,00"_s},
        creditWords(), paymentWords(), "jasen_credit_note.png");
    kx::test::expectRoadInvariants(prompts());
}

// A credit note as the guide tells it: the fee's invoice shown in Myynti ›
// Laskut, "Lisää uusi" with "Tee uusi lasku - kopioi perustiedot, asiakas ja
// tuotteet", and the copied row's quantity typed as -1. The copy bills the
// same member the same fee, negative, and prints as a credit note.
TEST_F(JasenMonth, ACreditNoteIsMadeByCopyingTheFeesInvoiceWithANegativeQuantity) {
    ASSERT_NO_FATAL_FAILURE(startWithMembers(u"JASEN_hyvityskopio"_s, u"jasen_copy"_s));
    ASSERT_NO_FATAL_FAILURE(
        runBatch(u"Jäsenmaksu 2027"_s, u"14 pv netto"_s, 2, "jasen_copy_batch.png"));
    kx::reg::RegisterWindow* w = openOn({u"Myynti"_s, u"Laskut"_s}, u"Laskunro"_s, u"1001"_s);
    ASSERT_NE(w, nullptr);
    bool copied = false;
    onWindow(u"MnuPopUp"_s,
             kx::test::popupChooser(u"Tee uusi lasku - kopioi perustiedot, asiakas ja tuotteet"_s,
                                    &copied));
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    ASSERT_TRUE(copied);
    EXPECT_TRUE(wasTold(u"Uusi lasku muodostettu, laskunumero 1003"_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(text(w, u"As_nro"_s), u"1001"_s);
    ASSERT_NO_FATAL_FAILURE(kx::test::typeInGridColumn(w->grid1(), u"Maara"_s, 1, u"-1\t"_s));
    EXPECT_EQ(text(w, u"Yht_mk"_s), u"-40,00"_s);
    closeFront();
    EXPECT_EQ(invoiceTotals(), (QStringList{u"1001.00|1001.00|40.00|40.00|40.00"_s,
                                            u"1002.00|1002.00|40.00|40.00|40.00"_s,
                                            u"1003.00|1001.00|-40.00|-40.00|-40.00"_s}))
        << toldSoFar().toStdString();
    // The copied row keeps the fee's 0 % VAT rate: the copy once stored it
    // with no rate, and the credit note's VAT summary printed " %" and no
    // reason for 0 % VAT.
    EXPECT_EQ(rows(u"SELECT Tuotekoodi, Maara, Yks_hinta, Yht_mk, IIf(IsNull(Alv_pros), 'ei', "
                   "Alv_pros) FROM Ajorivit WHERE Lasku_nro = 1003"_s),
              QStringList{u"JASENMAKSU|-1.00|40.00|-40.00|0.00"_s});
    const QString credit =
        printCreditNote({u"Raportit"_s, u"Laskulomakkeet"_s, u"Lomake1/Viivakoodit"_s}, u"1003"_s,
                        {u"Urheiluseura Kisa ry"_s, u"Virtanen Ville"_s, u"Jäsenmaksu 2027"_s,
                         u"40,00"_s, u"ALV 0 %: Arvonlisäverolain mukaan veroton myynti"_s},
                        creditWords(), paymentWords(), "jasen_copy_credit_note.png");
    EXPECT_TRUE(credit.contains(QRegularExpression(u"\\b0 ?%\\s+-40,00"_s)))
        << credit.toStdString();
    // It stands among the open invoices with its negative open amount.
    reportSays({u"Raportit"_s, u"Avoimet laskut"_s},
               {{1, true, QDate::currentDate().toString(u"d.M.yyyy"_s)}}, u"avoimet_hyvitys.pdf"_s,
               "jasen_copy_open.png", {u"Avoimet laskut"_s, u"1003"_s, u"-40,00"_s});
    kx::test::expectRoadInvariants(prompts());
}

// A member edited after another, as a person types it: the first member
// released with "Lukitse/Vapauta" and given a consumer e-invoice address,
// the next one reached with the record button and given an OVT identifier.
// A consumer IBAN with a wrong check digit and an OVT identifier whose
// business-ID part is no business ID are refused where they are typed and
// never stored; the corrected ones are.
TEST_F(JasenRoad, AMemberEditedAfterAnotherWithTheirEInvoiceAddressesChecked) {
    ASSERT_TRUE(start(u"JASEN_muokkaus"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeSeller(u"Urheiluseura Kisa ry"_s, u"Kenttätie 2"_s, u"40100"_s,
                                       u"JYVÄSKYLÄ"_s, "jasen_edit_company.png"));
    ASSERT_NO_FATAL_FAILURE(
        typeBuyers(u"Jäsenet"_s, {{"Virtanen Ville", "Juoksijantie 4", "40200", "JYVÄSKYLÄ"},
                                  {"Mäkinen Maija", "Hiihtäjänkuja 7", "40250", "JYVÄSKYLÄ"},
                                  {"Lahtinen Lauri", "Kuntotie 9", "40300", "JYVÄSKYLÄ"}}));
    kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, u"Jäsenet"_s});
    ASSERT_NE(w, nullptr);
    for (const char* key : {"ensimmainen", "edellinen", "seuraava", "viimeinen", "lukitse"})
        EXPECT_TRUE(w->button(QString::fromLatin1(key))->isEnabled()) << key;

    SCOPED_TRACE("the first member");
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"ensimmainen"_s));
    ASSERT_EQ(text(w, u"Nimi"_s), u"Virtanen Ville"_s);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"lukitse"_s));
    typeAll(w, {{"Katuosoite", u"Juoksijantie 6"_s}, {"IBAN1", u"FI21 1234 5600 0007 86"_s}});
    EXPECT_TRUE(wasTold(u"Pankkitili FI21 1234 5600 0007 86 virheellinen"_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(text(w, u"IBAN1"_s), QString());
    typeAll(w, {{"IBAN1", u"FI21 1234 5600 0007 85"_s}, {"BIC1", u"NDEAFIHH"_s}});

    SCOPED_TRACE("the next member");
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"seuraava"_s));
    ASSERT_EQ(text(w, u"Nimi"_s), u"Mäkinen Maija"_s);
    // Released once, the window stays released for the next member.
    typeAll(w, {{"Katuosoite", u"Hiihtäjänkuja 9"_s}, {"OVT", u"003712345679"_s}});
    EXPECT_TRUE(
        wasTold(u"OVT-tunnus 003712345679 on virheellinen: sen Y-tunnus 1234567-9 ei "
                u"ole kelvollinen Y-tunnus."_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(text(w, u"OVT"_s), QString());
    typeAll(w, {{"OVT", u"003715728600"_s}});
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"seuraava"_s));
    EXPECT_EQ(text(w, u"Nimi"_s), u"Lahtinen Lauri"_s);
    closeFront();
    EXPECT_EQ(rows(u"SELECT Nimi, Katuosoite, IBAN1, BIC1, OVT FROM Asiakk ORDER BY Asiakasnum"_s),
              (QStringList{u"Virtanen Ville|Juoksijantie 6|FI21 1234 5600 0007 85|NDEAFIHH|-"_s,
                           u"Mäkinen Maija|Hiihtäjänkuja 9|-|-|003715728600"_s,
                           u"Lahtinen Lauri|Kuntotie 9|-|-|-"_s}))
        << toldSoFar().toStdString();

    // Reminders with nothing overdue (no fee billed yet) used to write one
    // empty reminder letter: the run says so and shows nothing.
    SCOPED_TRACE("reminders with nothing overdue");
    ASSERT_NO_FATAL_FAILURE(
        criteriaTo({u"Raportit"_s, u"Maksumuistutukset"_s}, {}, u"CmdToWindow"_s));
    EXPECT_TRUE(wasTold(u"Ei tulostettavaa: rajaukseen ei osu yhtään tietoa."_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(shownPreview(), nullptr);
    kx::test::expectRoadInvariants(prompts());
}

// An honorary member's fee of 0,00 was billed as an invoice of 0,00 that
// asked to be paid. The run makes no such invoice and names the member; the
// other member's fee takes the first number.
TEST_F(JasenMonth, AFeeOfZeroMakesNoInvoiceAndTheRunNamesTheMember) {
    ASSERT_NO_FATAL_FAILURE(startWithMembers(u"JASEN_nolla"_s, u"jasen_zero"_s));
    ASSERT_NO_FATAL_FAILURE(typeIntoFirstBillingRow("Yksikkohinta", u"0"_s));
    ASSERT_EQ(one(u"SELECT Yksikkohinta, Yhteensa FROM Laskutusrivit WHERE Asiakasnum = 1001"_s),
              u"0.00|0.00"_s)
        << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(runBatch(u"Jäsenmaksu 2027"_s, QString(), 1, "jasen_zero_batch.png"));
    EXPECT_TRUE(wasTold(u"Laskua ei muodostettu, koska sen summa on 0,00: asiakkaat 1001."_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT Laskunro, As_nro, Yht_mk FROM Laskut ORDER BY Laskunro"_s),
              QStringList{u"1001.00|1002.00|40.00"_s})
        << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Laskutusrivit"_s), u"2.00"_s);
    kx::test::expectRoadInvariants(prompts());
}

// A fee of 50,00 paid 60,00 from the bank's reference file: its e-invoice
// said PARTLYPAID and asked for the whole fee again, its paper form printed
// "Maksettava EUR -10,00" with a giro asking -10,00 by a due date, and the
// send wrote "-" into the association's own contact person. A fee paid in
// part is PARTLYPAID and asks for what is still open.
TEST_F(JasenMonth, AnOverpaidFeeAsksForNothingAndTheSendLeavesTheCompanyRecordAlone) {
    ASSERT_TRUE(start(u"JASEN_liikaa"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeSeller(u"Urheiluseura Kisa ry"_s, u"Kenttätie 2"_s, u"40100"_s,
                                       u"JYVÄSKYLÄ"_s, "jasen_over_company.png"));
    ASSERT_NO_FATAL_FAILURE(
        typeBuyers(u"Jäsenet"_s, {{"Virtanen Ville", "Juoksijantie 4", "40200", "JYVÄSKYLÄ",
                                   "FI2112345600000785", "NDEAFIHH"},
                                  {"Mäkinen Maija", "Hiihtäjänkuja 7", "40250", "JYVÄSKYLÄ",
                                   "FI2112345600000785", "NDEAFIHH"}}));
    ASSERT_EQ(typeFeeType(u"JASENMAKSU"_s, u"Jäsenmaksu 2027"_s, u"50"_s, u"0"_s), u"50.00"_s);
    ASSERT_NO_FATAL_FAILURE(giveFeeTypeToEveryone(u"JASENMAKSU"_s, 2, "jasen_over_billing.png"));
    ASSERT_NO_FATAL_FAILURE(
        runBatch(u"Jäsenmaksu 2027"_s, u"14 pv netto"_s, 2, "jasen_over_batch.png"));
    ASSERT_NO_FATAL_FAILURE(
        payByHandAndFromBank(u"1002"_s, u"20,00"_s, u"1001"_s, 6000, sellerIban()));
    EXPECT_EQ(rows(u"SELECT Laskunro, Yht_mk, Maksut_mk, Maksamatta FROM Laskut ORDER BY "
                   "Laskunro"_s),
              (QStringList{u"1001.00|50.00|60.00|-10.00"_s, u"1002.00|50.00|20.00|30.00"_s}))
        << toldSoFar().toStdString();
    const QString contactBefore = one(u"SELECT YHTEYSHENKILO FROM Yhtio"_s);

    SCOPED_TRACE("the e-invoices");
    ASSERT_NO_FATAL_FAILURE(
        criteriaTo({u"Lähetys"_s, u"Verkkolaskujen lähetys (poistuva ohjelma)"_s},
                   {{0, false, u"1001"_s}, {0, true, u"1002"_s}}, u"CmdToWindow"_s));
    const QStringList batches = QDir(einvoiceFolder()).entryList({u"*.xml"_s}, QDir::Files);
    ASSERT_EQ(batches.size(), 1) << toldSoFar().toStdString();
    const QByteArray finvoice = fileBytes(einvoiceFolder() + u'/' + batches.first());
    EXPECT_EQ(finvoiceProblems(finvoice), QString()) << finvoice.toStdString();
    const qsizetype second = finvoice.indexOf("<InvoiceNumber>1002</InvoiceNumber>");
    ASSERT_GT(second, 0) << finvoice.toStdString();
    const QByteArray overpaid = finvoice.left(second);
    const QByteArray partly = finvoice.mid(second);
    EXPECT_TRUE(overpaid.contains("<PaymentStatusCode>PAID</PaymentStatusCode>"));
    EXPECT_TRUE(overpaid.contains("<EpiInstructedAmount AmountCurrencyIdentifier=\"EUR\">0,00<"))
        << overpaid.toStdString();
    EXPECT_FALSE(overpaid.contains("<VirtualBankBarcode>"));
    EXPECT_TRUE(partly.contains("<PaymentStatusCode>PARTLYPAID</PaymentStatusCode>"));
    EXPECT_TRUE(partly.contains("<EpiInstructedAmount AmountCurrencyIdentifier=\"EUR\">30,00<"))
        << partly.toStdString();
    // The association typed no contact person: the message says "-", the
    // record stays as typed.
    EXPECT_TRUE(finvoice.contains("<SellerContactPersonName>-</SellerContactPersonName>"));
    EXPECT_EQ(one(u"SELECT YHTEYSHENKILO FROM Yhtio"_s), contactBefore);
    EXPECT_EQ(one(u"SELECT Count(*) FROM Yhtio WHERE YHTEYSHENKILO = '-'"_s), u"0.00"_s);
    closeOtherWindows();

    SCOPED_TRACE("the paper form");
    const QString form = folder() + u"liikaa1001.pdf"_s;
    ASSERT_NO_FATAL_FAILURE(reportToPdf({u"Raportit"_s, u"Laskulomakkeet"_s, u"Lomake1"_s},
                                        {{0, false, u"1001"_s}}, form, "jasen_over_form.png"));
    const QString printed = pdfText(form);
    for (const QString& word : {u"Maksettu"_s, u"60,00"_s, u"Lasku on maksettu, ei maksettavaa."_s})
        EXPECT_TRUE(printed.contains(word)) << word.toStdString() << " not in:\n"
                                            << printed.toStdString();
    for (const QString& word : {u"-10,00"_s, u"\u221210,00"_s, u"Maksaessanne"_s,
                                u"Saajan tilinumero"_s, u"Förfallodag"_s})
        EXPECT_FALSE(printed.contains(word)) << word.toStdString() << " in:\n"
                                             << printed.toStdString();
    EXPECT_EQ(barcodesOn(form, 1), QStringList());
    kx::test::expectRoadInvariants(prompts());
}

// "Lisää uusi" in the billing rows wrote a row to the table at once, under
// the customer of the row shown before, though nothing was typed; Esc took
// it away, and closing the window afterwards still asked about unsaved
// data. The new row is on screen only until it is typed into, it is stored
// for the customer it shows, and a row given up leaves the window untouched.
TEST_F(JasenMonth, ANewBillingRowIsStoredOnlyAsTypedAndAGiveUpLeavesNothing) {
    ASSERT_NO_FATAL_FAILURE(startWithMembers(u"JASEN_uusirivi"_s, u"jasen_new_row"_s));
    const QString stored =
        u"SELECT Asiakasnum, Rivi, Tuotekoodi, Maara FROM Laskutusrivit "
        "ORDER BY Asiakasnum, Rivi"_s;
    const QStringList before{u"1001.00|1.00|JASENMAKSU|1.00"_s, u"1002.00|1.00|JASENMAKSU|1.00"_s};
    ASSERT_EQ(rows(stored), before);

    SCOPED_TRACE("a new row given up with Esc");
    kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, u"Laskutusrivit"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"ensimmainen"_s));
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    EXPECT_EQ(text(w, u"Asiakasnum"_s), u"1001"_s);
    EXPECT_EQ(text(w, u"Rivi"_s), u"2"_s);
    EXPECT_EQ(rows(stored), before) << "stored before anything was typed";
    kx::test::click(field(w, u"Tuotekoodi"_s));
    kx::test::press(Qt::Key_Escape);
    EXPECT_EQ(rows(stored), before);
    const std::size_t told = prompts().shown().size();
    closeFront();
    EXPECT_EQ(prompts().shown().size(), told) << toldSoFar().toStdString();
    EXPECT_FALSE(wasTold(u"Suljetaanko tallentamatta tietoja."_s)) << toldSoFar().toStdString();
    EXPECT_EQ(rows(stored), before);

    SCOPED_TRACE("a new row left untouched by the record buttons");
    w = openRegister({u"Perustiedot"_s, u"Laskutusrivit"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    EXPECT_EQ(text(w, u"Asiakasnum"_s), u"1002"_s);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"ensimmainen"_s));
    EXPECT_EQ(text(w, u"Asiakasnum"_s), u"1001"_s);
    EXPECT_EQ(rows(stored), before);

    SCOPED_TRACE("a new row typed for another member");
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    typeAll(w, {{"Asiakasnum", u"1002"_s},
                {"Rivi", u"2"_s},
                {"Tuotekoodi", u"JASENMAKSU"_s},
                {"Maara", u"2"_s}});
    closeFront();
    EXPECT_EQ(rows(stored), (QStringList{before[0], before[1], u"1002.00|2.00|JASENMAKSU|2.00"_s}))
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// In an invoice's row, a price typed with a letter for a zero ("54O,00")
// was refused on Tab and its edit kept with the caret where the message
// found it: the price typed next went in among the old digits, the cell
// showed 51250004 and the refusal's hint stayed on screen after the edit.
// The price typed after the refusal replaces the kept text and is stored.
TEST_F(JasenMonth, APriceTypedAfterARefusedOneReplacesItInTheInvoiceRow) {
    ASSERT_NO_FATAL_FAILURE(startWithMembers(u"JASEN_hinta"_s, u"jasen_price"_s));
    ASSERT_NO_FATAL_FAILURE(
        runBatch(u"Jäsenmaksu 2027"_s, u"14 pv netto"_s, 2, "jasen_price_batch.png"));
    kx::reg::RegisterWindow* w = openOn({u"Myynti"_s, u"Laskut"_s}, u"Laskunro"_s, u"1001"_s);
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"lukitse"_s));
    kx::platform::grid::SpreadGrid* g = w->grid1();
    ASSERT_NO_FATAL_FAILURE(kx::test::typeInGridColumn(g, u"Yks"_s, 1, u"\t54O,00\t"_s));
    EXPECT_TRUE(wasTold(u"Numerotieto 'Hinta' on virheellinen."_s)) << toldSoFar().toStdString();
    ASSERT_TRUE(g->isEditing());
    auto* hint = g->findChild<QLabel*>(u"kxRefusedKeyHint"_s);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    const std::size_t told = prompts().shown().size();
    kx::test::typeText(u"25,00\t"_s);
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(prompts().shown().size(), told) << toldSoFar().toStdString();
    EXPECT_FALSE(hint->isVisible()) << "the hint outlived the edit";
    EXPECT_EQ(text(w, u"Yht_mk"_s), u"25,00"_s);
    closeFront();
    EXPECT_EQ(rows(u"SELECT Yks_hinta, Yht_mk FROM Ajorivit WHERE Lasku_nro = 1001"_s),
              QStringList{u"25.00|25.00"_s})
        << toldSoFar().toStdString();
    EXPECT_EQ(invoiceAmounts(u"1001"_s), u"25.00|0.00|25.00|25.00"_s);
    kx::test::expectRoadInvariants(prompts());
}

// The reference's first part took "1A0", and the invoice run failed on it
// much later; a member's billing period took "1x"; an intermediator typed as
// a BIC gone wrong ("ND3AFIHH", "DABAFIH") went into the e-invoices' header.
// Each is refused where it is typed, and the stored value stays.
TEST_F(JasenRoad, AReferencePartAPeriodAndAnIntermediatorAreRefusedWhereTyped) {
    ASSERT_TRUE(start(u"JASEN_tarkistus"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeSeller(u"Urheiluseura Kisa ry"_s, u"Kenttätie 2"_s, u"40100"_s,
                                       u"JYVÄSKYLÄ"_s, "jasen_check_company.png"));
    ASSERT_NO_FATAL_FAILURE(
        typeBuyers(u"Jäsenet"_s, {{"Virtanen Ville", "Juoksijantie 4", "40200", "JYVÄSKYLÄ"}}));

    SCOPED_TRACE("the association's record");
    kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, u"Laskuttajatiedot"_s});
    ASSERT_NE(w, nullptr);
    if (w->button(u"lukitse"_s)->isChecked()) ASSERT_NO_FATAL_FAILURE(pressButton(w, u"lukitse"_s));
    typeAll(w, {{"ViiteAlkuosa", u"1A0"_s}});
    EXPECT_TRUE(wasTold(u"Numerotieto 'Viite alkuun' on virheellinen."_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(text(w, u"ViiteAlkuosa"_s), QString());
    typeAll(w, {{"BIC6", u"ND3AFIHH"_s}});
    EXPECT_TRUE(wasTold(u"BIC-tunnus ND3AFIHH on virheellinen."_s)) << toldSoFar().toStdString();
    EXPECT_EQ(text(w, u"BIC6"_s), u"003723327487"_s);
    typeAll(w, {{"ViiteAlkuosa", u"100"_s}, {"BIC6", u"E204503"_s}});
    closeFront();
    EXPECT_EQ(one(u"SELECT ViiteAlkuosa, BIC6 FROM Yhtio"_s), u"100|E204503"_s)
        << toldSoFar().toStdString();

    SCOPED_TRACE("the member");
    w = openRegister({u"Perustiedot"_s, u"Jäsenet"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"ensimmainen"_s));
    if (w->button(u"lukitse"_s)->isChecked()) ASSERT_NO_FATAL_FAILURE(pressButton(w, u"lukitse"_s));
    typeAll(w, {{"LaskutusjaksoKk", u"1x"_s}});
    EXPECT_TRUE(wasTold(u"Numerotieto 'Laskutusjakso kk' on virheellinen."_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(text(w, u"LaskutusjaksoKk"_s), QString());
    typeAll(w, {{"BIC1", u"DABAFIH"_s}});
    EXPECT_TRUE(wasTold(u"BIC-tunnus DABAFIH on virheellinen."_s)) << toldSoFar().toStdString();
    typeAll(w, {{"LaskutusjaksoKk", u"12"_s}, {"BIC1", u"DABAFIHH"_s}});
    closeFront();
    EXPECT_EQ(one(u"SELECT LaskutusjaksoKk, BIC1 FROM Asiakk"_s), u"12|DABAFIHH"_s)
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// The payments from a list, left narrower than they first opened (808 pixels
// after 1008), opened again at 1008: the fitting to the window's content
// grew it back by what its grid lacked for all its columns. Opened again, it
// has the size it was left at, every time.
TEST_F(JasenRoad, ThePaymentsFromAListOpenAtTheSizeTheyWereLeftAt) {
    ASSERT_TRUE(start(u"JASEN_koko"_s)) << toldSoFar().toStdString();
    const QStringList item{u"Myynti"_s, u"Maksujen kirjaus luettelosta"_s};
    const auto open = [&]() -> QMdiSubWindow* {
        choose(item);
        QApplication::processEvents();
        QWidget* w = frontWindow();
        EXPECT_TRUE(w && w->objectName() == u"FrmViite"_s) << toldSoFar().toStdString();
        return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    };
    QMdiSubWindow* sub = open();
    ASSERT_NE(sub, nullptr);
    const QSize first = sub->size();
    const QSize left(std::max(first.width() - 200, sub->minimumSizeHint().width()),
                     first.height() - 20);
    ASSERT_LT(left.width(), first.width());
    sub->resize(left);
    QApplication::processEvents();
    ASSERT_EQ(sub->size(), left);
    closeFront();
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        sub = open();
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->size(), left);
        closeFront();
    }
}

}  // namespace
