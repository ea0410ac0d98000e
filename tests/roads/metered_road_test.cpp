// The road of the metered kinds, water (VESIL) and district heating (KAUKO),
// whose menus are the same: from an empty folder a newcomer types the company,
// a customer invoiced by e-invoice, the customer's meter, a product billed by
// consumption and the meter's billing basis, then a reading; generates the
// period's invoice from the generation window; previews the invoice and saves
// it as PDF (its text and its bank barcode read back); sends it as an
// e-invoice (the batch checked against the public Finvoice schema); types a
// part payment by hand and sees it in the open invoices and the payments
// received; books the rest from a reference-payment file as the bank writes
// it; the invoice is then paid in full.

#include "metered_road.h"

#include <QPointer>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;
namespace answer = kx::platform::ui::answer;
using kx::test::click;
using kx::test::press;
using kx::test::typeText;

namespace {

using kx::test::metered::MeteredMonthRoad;
using kx::test::metered::MeteredRoad;

TEST_F(MeteredRoad, WaterFromAnEmptyFolderToAPaidInvoice) {
    walk(u"VESIL"_s, u"Vesiosuuskunta Lähde"_s, u"VESI"_s, u"m3"_s);
    kx::test::expectRoadInvariants(prompts());
}

TEST_F(MeteredRoad, HeatFromAnEmptyFolderToAPaidInvoice) {
    walk(u"KAUKO"_s, u"Lämpö Oy Kaukonen"_s, u"LAMPO"_s, u"MWh"_s);
    kx::test::expectRoadInvariants(prompts());
}

// ---- a month of work: windows a user opens to look and closes again ----------------
using MeteredMonth = kx::test::AMonth<MeteredRoad>;

TEST_F(MeteredMonth, WindowsOpenedAndClosedUntouchedWriteNothing) {
    for (const QString& kind : {u"VESIL"_s, u"KAUKO"_s}) {
        SCOPED_TRACE(kind.toStdString());
        ASSERT_TRUE(start(kind + u"_kuukausi"_s)) << toldSoFar().toStdString();
        for (const QStringList& menu :
             {QStringList{u"Myynti"_s, u"Laskut"_s}, QStringList{u"Myynti"_s, u"Maksut"_s},
              QStringList{u"Perustiedot"_s, u"Mittarit"_s}})
            ASSERT_NO_FATAL_FAILURE(openAndCloseUntouched(menu));
        kx::test::expectRoadInvariants(prompts());
        closeProgram();
    }
}

// "Lisää uusi" in the customers and the products: nothing stands in the
// table before the user types (a blank customer and a product "VU" used to,
// and were listed and billed as any other), a business ID that fails its
// check is told and never stored, and a new product left as it came writes
// nothing.
TEST_F(MeteredMonth, ANewCustomerOrProductIsWrittenOnlyOnceTypedAndARefusedBusinessIdNever) {
    for (const QString& kind : {u"VESIL"_s, u"KAUKO"_s}) {
        SCOPED_TRACE(kind.toStdString());
        ASSERT_TRUE(start(kind + u"_uudet"_s)) << toldSoFar().toStdString();
        auto* w = openRegister({u"Perustiedot"_s, u"Asiakkaat"_s});
        ASSERT_NE(w, nullptr);
        ASSERT_NO_FATAL_FAILURE(typeInto(w, u"Nimi"_s, u"Aalto Anna\t"_s));
        ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
        const QString key = text(w, u"Asiakasnum"_s);
        EXPECT_EQ(rows(u"SELECT Asiakasnum, Nimi FROM Asiakk"_s),
                  QStringList{u"1001.00|Aalto Anna"_s});
        ASSERT_NO_FATAL_FAILURE(typeInto(w, u"YTunnus"_s, u"1572860-1\t"_s));
        EXPECT_TRUE(wasTold(u"Y-tunnuksen tarkistemerkki väärin."_s)) << toldSoFar().toStdString();
        EXPECT_EQ(text(w, u"YTunnus"_s), QString());
        ASSERT_NO_FATAL_FAILURE(typeInto(w, u"Nimi"_s, u"Berg Bertta\t"_s));
        closeFront();
        EXPECT_EQ(rows(u"SELECT Asiakasnum, Nimi, YTunnus FROM Asiakk ORDER BY Asiakasnum"_s),
                  (QStringList{u"1001.00|Aalto Anna|-"_s, key + u".00|Berg Bertta|-"_s}))
            << toldSoFar().toStdString();

        w = openRegister({u"Perustiedot"_s, u"Tuotteet"_s});
        ASSERT_NE(w, nullptr);
        ASSERT_NO_FATAL_FAILURE(typeInto(w, u"Tuotekoodi"_s, u"VT\t"_s));
        ASSERT_NO_FATAL_FAILURE(typeInto(w, u"Nimike"_s, u"Vesi\t"_s));
        ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
        EXPECT_EQ(text(w, u"Tuotekoodi"_s), u"VU"_s);
        EXPECT_EQ(rows(u"SELECT Tuotekoodi FROM Tuotteet"_s), QStringList{u"VT"_s});
        const std::size_t told = prompts().shown().size();
        closeFront();
        EXPECT_EQ(prompts().shown().size(), told) << toldSoFar().toStdString();
        EXPECT_EQ(rows(u"SELECT Tuotekoodi, Nimike FROM Tuotteet"_s), QStringList{u"VT|Vesi"_s});
        kx::test::expectRoadInvariants(prompts());
        closeProgram();
    }
}

// A required number field (Maksettu of a new payment, "N2 pakollinen"; the
// meter's Asiakasnumero, "N0 pakollinen") took a letter among its digits at
// Tab without a word, and the refusal came only at Ctrl+PageUp or the close.
// It is refused at Tab with the field layer's message, as every number field
// is, and the focus stays for the right number; nothing is stored.
TEST_F(MeteredMonth, ARequiredNumberFieldRefusesALetterAtTab) {
    ASSERT_TRUE(startOnDemo(u"KAUKO_maksettu"_s)) << toldSoFar().toStdString();
    struct Case {
        QStringList menu;
        QList<std::pair<const char*, QString>> before;  // typed first into the new record
        const char* column;
        QString wrong;
        QString told;
    };
    const QList<Case> cases{
        {{u"Myynti"_s, u"Maksut"_s},
         {{"Lasku_nro", u"1002"_s}, {"Maksupv", u"31.12.2026"_s}},
         "Maksut_mk",
         u"54O,00"_s,
         u"Numerotieto 'Maksettu' on virheellinen."_s},
        {{u"Myynti"_s, u"Maksut"_s},
         {{"Lasku_nro", u"1002"_s}, {"Maksupv", u"31.12.2026"_s}},
         "Maksut_mk",
         u"1.250,00"_s,
         u"Numerotieto 'Maksettu' on virheellinen."_s},
        {{u"Perustiedot"_s, u"Mittarit"_s},
         {{"Mittarinumero", u"K-299"_s}},
         "Asiakasnumero",
         u"40O2"_s,
         u"Numerotieto 'Asiakasnumero' on virheellinen."_s},
    };
    const QString payments = u"SELECT COUNT(*) FROM Maksut"_s;
    const QString meters = u"SELECT COUNT(*) FROM Mittarit"_s;
    const QStringList stored{one(payments), one(meters)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wrong.toStdString());
        QPointer<kx::reg::RegisterWindow> w = openRegister(c.menu);
        ASSERT_TRUE(w);
        ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
        for (const auto& [column, keys] : c.before)
            ASSERT_NO_FATAL_FAILURE(typeInto(w, QString::fromLatin1(column), keys + u"\t"_s));
        prompts().clear();
        prompts().answer(answer::Ok);
        ASSERT_NO_FATAL_FAILURE(typeInto(w, QString::fromLatin1(c.column), c.wrong + u"\t"_s));
        prompts().dropAnswers();
        EXPECT_TRUE(wasTold(c.told)) << toldSoFar().toStdString();
        EXPECT_TRUE(field(w, QString::fromLatin1(c.column))->hasFocus());
        // As every refused number, it gives way to what the field held.
        EXPECT_EQ(text(w, QString::fromLatin1(c.column)), QString());
        ASSERT_NO_FATAL_FAILURE(closeAfterRefusal(answer::Yes));
        EXPECT_FALSE(w) << toldSoFar().toStdString();
        EXPECT_EQ((QStringList{one(payments), one(meters)}), stored) << toldSoFar().toStdString();
    }
    kx::test::expectRoadInvariants(prompts());
}

// Esc that gave up a new payment (Lisää uusi, the payment typed, Tab, Esc:
// back on the stored record) was seen to leave the window marked as
// changed: the close asked "Suljetaanko tallentamatta tietoja." though
// nothing was. After Esc the window is untouched and closes unasked.
TEST_F(MeteredMonth, ANewPaymentGivenUpWithEscLeavesTheWindowUntouched) {
    ASSERT_TRUE(startOnDemo(u"KAUKO_esc"_s)) << toldSoFar().toStdString();
    const QString payments = u"SELECT Lasku_nro, Maksut_mk FROM Maksut ORDER BY ID"_s;
    const QStringList before = rows(payments);
    QPointer<kx::reg::RegisterWindow> w = openRegister({u"Myynti"_s, u"Maksut"_s});
    ASSERT_TRUE(w);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"viimeinen"_s));
    const QString shownKey = text(w, u"ID"_s);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    typeAll(w, {{"Lasku_nro", u"1002"_s}, {"Maksupv", u"31.12.2026"_s}});
    ASSERT_NO_FATAL_FAILURE(typeInto(w, u"Maksut_mk"_s, u"100,00\t"_s));
    prompts().clear();
    press(Qt::Key_Escape);
    EXPECT_EQ(text(w, u"ID"_s), shownKey) << toldSoFar().toStdString();
    // The invoice's amounts as amounts show, not as "1468.35" and "968.35".
    QStringList related;
    for (auto* box : w->findChildren<QLineEdit*>(u"Text2"_s))
        if (box->property("dataField").toString().compare(u"Yht_mk"_s, Qt::CaseInsensitive) == 0 ||
            box->property("dataField").toString().compare(u"Maksamatta"_s, Qt::CaseInsensitive) ==
                0)
            related << QString(box->text()).replace(QChar(0xA0), u' ');
    EXPECT_EQ(related, (QStringList{u"1 468,35"_s, u"968,35"_s}));
    ASSERT_NO_FATAL_FAILURE(clickCloseButton());
    EXPECT_FALSE(wasTold(u"Suljetaanko tallentamatta tietoja."_s)) << toldSoFar().toStdString();
    EXPECT_FALSE(w) << toldSoFar().toStdString();
    EXPECT_EQ(rows(payments), before);
    kx::test::expectRoadInvariants(prompts());
}

// A month and a half of a water company's routine, typed: a second customer
// and meter, estimate rows on both meters (the customer follows the meter
// chosen on a new billing-basis row), the December readings with a wrong
// date and a reading lower than the last typed first, then on 2.1.2027 the
// December balancing and the January estimate run on one day; in January
// only one meter is read, and its balancing deducts January's estimate while
// the unread meter is named and left for later.
TEST_F(MeteredMonthRoad, TwoRunsOnOneDayAMeterLeftUnreadALowerReadingAndAWrongDate) {
    ASSERT_TRUE(start(u"VESIL_kuukausi"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeBasicData(u"Vesiosuuskunta Lähde"_s, u"VESI"_s, u"m3"_s));
    auto* w = openRegister({u"Perustiedot"_s, u"Asiakkaat"_s});
    ASSERT_NE(w, nullptr);
    pressButton(w, u"uusi"_s);
    typeInto(w, u"Nimi"_s, u"Berg Bo\t"_s);
    closeFront();
    w = openRegister({u"Perustiedot"_s, u"Mittarit"_s});
    ASSERT_NE(w, nullptr);
    pressButton(w, u"uusi"_s);
    typeInto(w, u"Mittarinumero"_s, u"M-200\t"_s);
    typeInto(w, u"Asiakasnumero"_s, u"1002\t"_s);
    closeFront();
    ASSERT_NO_FATAL_FAILURE(typeEstimateProduct());
    ASSERT_EQ(rows(u"SELECT MittariID, Mittarinumero, Asiakasnumero FROM Mittarit ORDER BY "
                   "MittariID"_s),
              (QStringList{u"1001.00|M-100|1001.00"_s, u"1002.00|M-200|1002.00"_s}))
        << toldSoFar().toStdString();

    // 40 m³ estimated a month on both meters; meter 1002 balances water too.
    w = openRegister({u"Perustiedot"_s, u"Mittarien laskutusperusteet"_s});
    ASSERT_NE(w, nullptr);
    pressButton(w, u"uusi"_s);
    typeInto(w, u"MaksulajiID"_s, u"ARVIO\t"_s);
    typeInto(w, u"Maara"_s, u"40\t"_s);
    EXPECT_EQ(text(w, u"Yhteensa"_s), u"120,48"_s);
    pressButton(w, u"uusi"_s);
    // A new row comes for the meter on screen; another meter chosen brings
    // its own customer.
    EXPECT_EQ(text(w, u"Asiakasnum"_s), u"1001"_s);
    typeInto(w, u"MittariID"_s, u"1002\t"_s);
    EXPECT_EQ(text(w, u"Asiakasnum"_s), u"1002"_s);
    typeInto(w, u"MaksulajiID"_s, u"VESI\t"_s);
    pressButton(w, u"uusi"_s);
    typeInto(w, u"MaksulajiID"_s, u"ARVIO\t"_s);
    typeInto(w, u"Maara"_s, u"40\t"_s);
    closeFront();
    ASSERT_EQ(rows(u"SELECT MittariID, Asiakasnum, MaksulajiID, Yhteensa FROM Laskutusrivit "
                   "ORDER BY MittariID, Rivi"_s),
              (QStringList{u"1001.00|1001.00|VESI|150.60"_s, u"1001.00|1001.00|ARVIO|120.48"_s,
                           u"1002.00|1002.00|VESI|0.00"_s, u"1002.00|1002.00|ARVIO|120.48"_s}))
        << toldSoFar().toStdString();

    // December's estimates, billed in advance.
    ASSERT_NO_FATAL_FAILURE(runOn(u"1.12.2026"_s, u"Joulukuu 2026"_s, true, false));

    // The December readings: a date that is none, then a reading below the
    // last one, which was a mistake.
    w = openRegister({u"Perustiedot"_s, u"Mittarilukemat"_s});
    ASSERT_NE(w, nullptr);
    typeAll(w, {{"MittariID", u"1001"_s}, {"EdPaivays", u"30.11.2026"_s}, {"EdLukema", u"100"_s}});
    typeInto(w, u"Paivays"_s, u"31.13.2026\t"_s);
    // Refused as in every date box: told, and the box keeps the focus to be
    // corrected; nothing of it is stored (checked below).
    EXPECT_TRUE(wasTold(u"virheellinen."_s)) << toldSoFar().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), field(w, u"Paivays"_s));
    typeInto(w, u"Paivays"_s, u"31.12.2026\t"_s);
    prompts().answer(answer::No);  // not a changed meter: a mistyped reading
    typeInto(w, u"Lukema"_s, u"95\t"_s);
    EXPECT_TRUE(wasTold(u"Uusi lukema 95,00 on pienempi kuin edellinen lukema 100,00."_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(text(w, u"Lukema"_s), QString());
    // The date typed for the refused reading went with it, and a reading of
    // no day is not stored: the right reading is typed with its date again.
    EXPECT_EQ(text(w, u"Paivays"_s), QString());
    typeInto(w, u"Paivays"_s, u"31.12.2026\t"_s);
    typeInto(w, u"Lukema"_s, u"145\t"_s);
    pressButton(w, u"uusi"_s);
    ASSERT_NO_FATAL_FAILURE(
        typeReadingRow(w, {u"1002"_s, u"30.11.2026"_s, u"200"_s, u"31.12.2026"_s, u"235"_s}));
    kx::test::keepPicture(main(), "vesil_month_readings.png", QSize(1280, 900));
    closeFront();
    ASSERT_EQ(rows(u"SELECT MittariID, EdLukema, Lukema, Kulutus FROM Lukemat ORDER BY "
                   "MittariID"_s),
              (QStringList{u"1001.00|100.00|145.00|45.00"_s, u"1002.00|200.00|235.00|35.00"_s}))
        << toldSoFar().toStdString();
    EXPECT_EQ(date(u"SELECT Min(Paivays) FROM Lukemat"_s), QDate(2026, 12, 31));
    EXPECT_EQ(date(u"SELECT Max(Paivays) FROM Lukemat"_s), QDate(2026, 12, 31));

    // 2.1.2027: the December balancing, then January's estimates.
    ASSERT_NO_FATAL_FAILURE(runOn(u"2.1.2027"_s, u"Tasaus 12/2026"_s, false, true, u"1.12.2026"_s));
    ASSERT_NO_FATAL_FAILURE(runOn(u"2.1.2027"_s, u"Tammikuu 2027"_s, true, false));

    // January: only meter 1001 is read.
    w = openRegister({u"Perustiedot"_s, u"Mittarilukemat"_s});
    ASSERT_NE(w, nullptr);
    pressButton(w, u"uusi"_s);
    ASSERT_NO_FATAL_FAILURE(
        typeReadingRow(w, {u"1001"_s, u"31.12.2026"_s, u"145"_s, u"31.1.2027"_s, u"175"_s}));
    closeFront();
    ASSERT_NO_FATAL_FAILURE(runOn(u"1.2.2027"_s, u"Tasaus 1/2027"_s, false, true, u"2.1.2027"_s));
    EXPECT_TRUE(
        wasTold(u"Laskujen muodostus valmis. Muodostettiin 1 lasku.\n\n"
                "Tasauslaskutuksesta jäivät pois mittarit, joilla ei ole uutta lukemaa: "
                "M-200."_s))
        << toldSoFar().toStdString();

    // 45 m³ less 40 estimated: 135,54 − 120,48; 35 m³: 105,42 − 120,48; in
    // January 30 m³ less January's 40: 90,36 − 120,48.
    EXPECT_EQ(rows(u"SELECT Viitteemme2, Viitteenne2, Yht_mk FROM Laskut ORDER BY Laskunro"_s),
              (QStringList{u"Joulukuu 2026|M-100|120.48"_s, u"Joulukuu 2026|M-200|120.48"_s,
                           u"Tasaus 12/2026|M-100|15.06"_s, u"Tasaus 12/2026|M-200|-15.06"_s,
                           u"Tammikuu 2027|M-100|120.48"_s, u"Tammikuu 2027|M-200|120.48"_s,
                           u"Tasaus 1/2027|M-100|-30.12"_s}))
        << toldSoFar().toStdString();

    // The December balancing of M-200 is a credit note of 15,06: every
    // invoice form of the menu prints it as one and asks no payment. The
    // Swedish, English and Spanish forms once printed it with "Att betala",
    // "Amount due" or "A pagar", a due date, a giro and the reference advice.
    const QString credit = one(u"SELECT Laskunro FROM Laskut WHERE Viitteemme2 = 'Tasaus 12/2026' "
                               "AND Viitteenne2 = 'M-200'"_s)
                               .section(u'.', 0, 0);
    const auto fileOf = [](const QString& form) {
        return u"hyvitys_"_s + QString(form).replace(QRegularExpression(u"[^A-Za-z0-9]"_s), u"_"_s);
    };
    const QStringList finnish{u"Lomake1"_s, u"Lomake1/Viivakoodit"_s, u"Lomake2"_s, u"Lomake3"_s,
                              u"Lomake4-työnumerot"_s};
    for (const QString& form : finnish) {
        SCOPED_TRACE(form.toStdString());
        printCreditNote({u"Raportit"_s, u"Laskulomakkeet"_s, form}, credit,
                        {u"Berg Bo"_s, u"15,06"_s}, creditWords(), paymentWords(),
                        "vesil_credit_note.png", fileOf(form));
    }
    struct Foreign {
        QString form;
        QStringList credit, payment;
    };
    const QList<Foreign> foreign{
        {u"Ruotsinkielinen lasku"_s,
         {u"KREDITNOTA"_s, u"Gottgörelse EUR"_s, u"Kreditnota, inget att betala."_s},
         {u"Att betala"_s, u"Förfallodag"_s, u"Ange referensnumret"_s, u"Viitenro"_s}},
        {u"Englanninkielinen lasku"_s,
         {u"CREDIT NOTE"_s, u"Credit EUR"_s, u"Credit note, nothing to pay."_s},
         {u"Amount due"_s, u"Due date"_s, u"Please quote"_s, u"Viitenro"_s}},
        {u"Espanjankielinen lasku"_s,
         {u"FACTURA RECTIFICATIVA"_s, u"Abono EUR"_s, u"nada que pagar."_s},
         {u"A pagar"_s, u"Vencimiento"_s, u"Indique la referencia"_s, u"Viitenro"_s}}};
    for (const Foreign& f : foreign) {
        SCOPED_TRACE(f.form.toStdString());
        printCreditNote({u"Raportit"_s, u"Laskulomakkeet"_s, f.form}, credit,
                        {u"Berg Bo"_s, u"15,06"_s}, f.credit, f.payment, "vesil_credit_note.png",
                        fileOf(f.form));
    }
    kx::test::expectRoadInvariants(prompts());
}

// A water company's first months from its meters' start readings: the
// start reading typed as the reading of its day, an estimate, a price
// change between the estimate and its balancing, the next reading typed in
// the reading window, the balancing, the invoice seen on screen, on paper
// and in the e-invoice, and its payment from the bank's reference file
// paid on one day and booked on the next.
class MeteredStartRoad : public MeteredMonthRoad {
  protected:
    // The estimate fee and 40 m3 of it a month on the meter.
    void typeEstimateFee() {
        ASSERT_NO_FATAL_FAILURE(typeEstimateProduct());
        auto* w = openRegister({u"Perustiedot"_s, u"Mittarien laskutusperusteet"_s});
        ASSERT_NE(w, nullptr);
        pressButton(w, u"uusi"_s);
        typeInto(w, u"MaksulajiID"_s, u"ARVIO\t"_s);
        typeInto(w, u"Maara"_s, u"40\t"_s);
        closeFront();
        ASSERT_EQ(one(u"SELECT Yksikkohinta, Yhteensa FROM Laskutusrivit WHERE MaksulajiID = "
                      "'ARVIO'"_s),
                  u"2.40|120.48"_s)
            << toldSoFar().toStdString();
    }

    // The meter's first reading, 1 200 m3 at the turn of the year, typed as
    // the reading of its day. It used to be billed at the first balancing as
    // consumption from 0 ("lukema 0 - 1200", 1 200 m3); the form now asks
    // whether it is the meter's start, and a start moves to the previous
    // reading, from which the first balancing bills.
    void typeStartReading() {
        auto* w = openRegister({u"Perustiedot"_s, u"Mittarilukemat"_s});
        ASSERT_NE(w, nullptr);
        prompts().answer(answer::Yes);  // "... mittarin alkulukema?"
        typeAll(w, {{"MittariID", u"1001"_s}, {"Paivays", u"31.12.2026"_s}, {"Lukema", u"1200"_s}});
        EXPECT_TRUE(
            wasTold(u"Mittarilla ei ole aiempaa lukemaa. Onko lukema 1200 (31.12.2026) "
                    "mittarin alkulukema?"_s))
            << toldSoFar().toStdString();
        EXPECT_EQ(text(w, u"EdPaivays"_s), u"31.12.2026"_s);
        EXPECT_FALSE(text(w, u"EdLukema"_s).isEmpty());
        EXPECT_EQ(text(w, u"Lukema"_s), QString());
        kx::test::keepPicture(main(), "vesil_start_reading.png", QSize(1280, 900));
        closeFront();
        ASSERT_EQ(rows(u"SELECT MittariID, EdLukema, Paivays, Lukema, Kulutus, Laskutettu FROM "
                       "Lukemat"_s),
                  QStringList{u"1001.00|1200.00|-|0.00|0.00|0.00"_s})
            << toldSoFar().toStdString();
        EXPECT_EQ(date(u"SELECT EdPaivays FROM Lukemat"_s), QDate(2026, 12, 31));
    }

    // A second meter, new, that starts from 0: its first reading is no start
    // reading, and "Ei" keeps it as typed, billed from 0.
    void typeNewMetersFirstReading() {
        auto* w = openRegister({u"Perustiedot"_s, u"Mittarit"_s});
        ASSERT_NE(w, nullptr);
        pressButton(w, u"uusi"_s);
        typeAll(w, {{"Mittarinumero", u"M-200"_s}, {"Asiakasnumero", u"1001"_s}});
        closeFront();
        w = openRegister({u"Perustiedot"_s, u"Mittarilukemat"_s});
        ASSERT_NE(w, nullptr);
        pressButton(w, u"uusi"_s);
        prompts().clear();
        prompts().answer(answer::No);  // "... mittarin alkulukema?"
        typeAll(w, {{"MittariID", u"1002"_s}, {"Paivays", u"31.12.2026"_s}, {"Lukema", u"5"_s}});
        EXPECT_TRUE(wasTold(u"Onko lukema 5 (31.12.2026) mittarin alkulukema?"_s))
            << toldSoFar().toStdString();
        EXPECT_EQ(text(w, u"EdPaivays"_s), QString());
        EXPECT_EQ(text(w, u"Paivays"_s), u"31.12.2026"_s);
        closeFront();
        ASSERT_EQ(rows(u"SELECT MittariID, EdLukema, Lukema, Kulutus FROM Lukemat ORDER BY "
                       "MittariID"_s),
                  // A reading box left empty is stored as 0, as the first
                  // meter's Lukema is: the new meter is counted from 0.
                  (QStringList{u"1001.00|1200.00|0.00|0.00"_s, u"1002.00|0.00|5.00|5.00"_s}))
            << toldSoFar().toStdString();
    }

    // Both fee types' prices raised from 2,40 to 2,60 in the product
    // register, then carried into the billing bases by the price-change
    // window.
    void changePrices() {
        auto* w = openRegister({u"Perustiedot"_s, u"Tuotteet"_s});
        ASSERT_NE(w, nullptr);
        ASSERT_NO_FATAL_FAILURE(pressButton(w, u"ensimmainen"_s));
        for (const QString code : {u"ARVIO"_s, u"VESI"_s}) {
            ASSERT_EQ(text(w, u"Tuotekoodi"_s), code);
            if (w->button(u"lukitse"_s)->isChecked())
                ASSERT_NO_FATAL_FAILURE(pressButton(w, u"lukitse"_s));
            typeAll(w, {{"Yks_hinta_netto", u"2,60"_s}});
            if (code == u"ARVIO"_s) ASSERT_NO_FATAL_FAILURE(pressButton(w, u"seuraava"_s));
        }
        closeFront();
        ASSERT_EQ(rows(u"SELECT Tuotekoodi, Yks_hinta_netto FROM Tuotteet ORDER BY Tuotekoodi"_s),
                  (QStringList{u"ARVIO|2.60"_s, u"VESI|2.60"_s}))
            << toldSoFar().toStdString();

        choose({u"Laskutus"_s, u"Maksulajien hintamuutokset"_s});
        auto* p = front<kx::invoicing::metered::Vesilaskut_hintamuutokset>();
        ASSERT_NE(p, nullptr) << toldSoFar().toStdString();
        // The window says what a change reaches: it takes no date.
        EXPECT_TRUE(p->lblVoimassa->isVisible());
        EXPECT_TRUE(p->lblVoimassa->text().startsWith(
            u"Uusi hinta koskee kaikkea, mitä laskutetaan päivityksen jälkeen"_s));
        reach(p);
        click(p->Command2);             // "Valitse kaikki"
        prompts().answer(answer::Yes);  // "Jatketaanko?"
        click(p->Command4);
        EXPECT_TRUE(wasTold(u"Maksulajin hintamuutos päivitettiin 2 laskutusriville."_s))
            << toldSoFar().toStdString();
        closeWindow(p);
        ASSERT_EQ(rows(u"SELECT MaksulajiID, Yksikkohinta, Yhteensa FROM Laskutusrivit ORDER BY "
                       "MaksulajiID"_s),
                  (QStringList{u"ARVIO|2.60|130.52"_s, u"VESI|2.60|163.15"_s}))
            << toldSoFar().toStdString();
    }

    // The end of January's reading typed into the reading window's row that
    // the start opened: its date and the reading.
    void typeNextReading() {
        choose({u"Laskutus"_s, u"Mittarilukemien syöttö"_s});
        auto* w = front<kx::invoicing::metered::MittLukemat>();
        ASSERT_NE(w, nullptr) << toldSoFar().toStdString();
        ASSERT_EQ(w->vaSpread1->rowCount(), 2) << toldSoFar().toStdString();
        ASSERT_EQ(w->vaSpread1->text(2, 1), u"M-100"_s);
        EXPECT_TRUE(w->vaSpread1->text(6, 1).startsWith(u"1"_s))
            << w->vaSpread1->text(6, 1).toStdString();
        reach(w);
        kx::test::clickCell(*w->vaSpread1, 7, 1);
        typeText(u"31.1.2027\t1245\t"_s);
        EXPECT_EQ(w->vaSpread1->text(9, 1), u"45,00"_s);
        closeWindow(w);
        ASSERT_EQ(rows(u"SELECT EdLukema, Lukema, Kulutus FROM Lukemat WHERE MittariID = 1001"_s),
                  QStringList{u"1200.00|1245.00|45.00"_s})
            << toldSoFar().toStdString();
    }

    // The balancing invoice in the invoice window, its print and its
    // e-invoice: the deduction row carries the price the estimate was
    // invoiced at. After a price change it used to be printed and sent at
    // the new price with the old amount ("-40 m3 à 2,60 ... -96,00") and the
    // invoice window recomputed it at the new price.
    void seeTheDeduction(const QString& invoice) {
        auto* w = openRegister({u"Myynti"_s, u"Laskut"_s});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(text(w, u"Laskunro"_s), invoice);
        kx::platform::grid::SpreadGrid* grid = w->grid1();
        ASSERT_NE(grid, nullptr);
        // The deduction row as the window shows it: its price and its
        // amounts as billed, not recomputed at the new price.
        QString deduction;
        for (int row = 1; row <= grid->lastDataRow(); ++row)
            if (grid->text(2, row) == u"ARVIO"_s) {
                QStringList cells;
                for (int c = 1; c <= grid->columnCount(); ++c) cells << grid->text(c, row);
                deduction = cells.join(u'|');
            }
        EXPECT_EQ(deduction,
                  u"2|ARVIO|Vesi, arvio|||m3|2,4000|-40,00||||||0,00|-96,00|25,50|"
                  "-24,48|-120,48"_s);
        kx::test::keepPicture(main(), "vesil_deduction_row.png", QSize(1280, 900));
        ASSERT_NO_FATAL_FAILURE(pick(w, u"esikatsele"_s, u"Lomake1/Viivakoodit"_s));
        const QString pdf = folder() + u"lasku"_s + invoice + u".pdf"_s;
        ASSERT_NO_FATAL_FAILURE(savePreview(pdf));
        closeFront();
        const QString printed = kx::test::pdfText(pdf);
        // A reading shows as it was typed, here in whole cubic metres.
        EXPECT_TRUE(printed.simplified().contains(u"lukema 1 200 - 1 245"_s))
            << printed.toStdString();
        QString line;
        for (const QString& l : printed.split(u'\n'))
            if (l.contains(u"Vesi, arvio"_s)) line = l.simplified();
        EXPECT_EQ(line, u"ARVIO Vesi, arvio -40 m3 2,40 25,5 -96,00 -120,48"_s)
            << printed.toStdString();

        const QByteArray sent = sendEInvoiceOf(invoice);
        ASSERT_FALSE(sent.isEmpty());
        const qsizetype row = sent.indexOf("<ArticleIdentifier>ARVIO</ArticleIdentifier>");
        ASSERT_GE(row, 0) << sent.toStdString();
        const QByteArray deductionRow = sent.mid(row, sent.indexOf("</InvoiceRow>", row) - row);
        for (const QByteArray& element :
             {QByteArray(
                  "<UnitPriceAmount AmountCurrencyIdentifier=\"EUR\">2,40</UnitPriceAmount>"),
              QByteArray("<RowVatExcludedAmount AmountCurrencyIdentifier=\"EUR\">-96,00<")})
            EXPECT_TRUE(deductionRow.contains(element)) << deductionRow.toStdString();
    }

    // The balancing invoice paid on 14.2. and booked by the bank on 15.2.,
    // from the bank's reference payment file. The payment used to be stored
    // as paid on its booking day; it is dated by the day it was paid, and
    // the booking day is kept beside it.
    void bookPaymentPaidTheDayBefore(const QString& invoice, qint64 cents) {
        const QString file = folder() + u"viitteet.txt"_s;
        const QString reference =
            one(u"SELECT Pankkiviite FROM Laskut WHERE Laskunro = "_s + invoice);
        ASSERT_NO_FATAL_FAILURE(writeKtl(file, u"12345600000785"_s, {{reference, cents}},
                                         QDate(2027, 2, 15), QDate(2027, 2, 14)));
        ASSERT_NO_FATAL_FAILURE(bookBankFile(u"FI2112345600000785"_s, file, 1));
        EXPECT_EQ(
            rows(u"SELECT Lasku_nro, Maksut_mk FROM Maksut"_s),
            QStringList{invoice + u".00|"_s + kx::platform::Money::fromCents(cents).toText(2)})
            << toldSoFar().toStdString();
        EXPECT_EQ(date(u"SELECT Maksupv FROM Maksut"_s), QDate(2027, 2, 14));
        EXPECT_EQ(date(u"SELECT Kirjauspv FROM Maksut"_s), QDate(2027, 2, 15));
        // Both days as the payments register shows them.
        auto* w = openRegister({u"Myynti"_s, u"Maksut"_s});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(text(w, u"Maksupv"_s), u"14.2.2027"_s);
        EXPECT_EQ(text(w, u"Kirjauspv"_s), u"15.2.2027"_s);
        closeFront();
    }
};

TEST_F(MeteredStartRoad, AStartReadingAPriceChangeBeforeTheBalancingAndAPaymentDatedApart) {
    ASSERT_TRUE(start(u"VESIL_alku"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeBasicData(u"Vesiosuuskunta Lähde"_s, u"VESI"_s, u"m3"_s));
    ASSERT_NO_FATAL_FAILURE(typeEstimateFee());
    ASSERT_NO_FATAL_FAILURE(typeStartReading());
    ASSERT_NO_FATAL_FAILURE(typeNewMetersFirstReading());
    // January's estimate at 2,40: 96,00 + VAT 24,48.
    ASSERT_NO_FATAL_FAILURE(runOn(u"2.1.2027"_s, u"Tammikuu 2027"_s, true, false));
    ASSERT_NO_FATAL_FAILURE(changePrices());
    ASSERT_NO_FATAL_FAILURE(typeNextReading());
    ASSERT_NO_FATAL_FAILURE(runOn(u"1.2.2027"_s, u"Tasaus 1/2027"_s, false, true, u"2.1.2027"_s));
    // 45 m3 from the start reading at the new 2,60: 117,00 + 29,84; less
    // January's 40 m3 at the 2,40 they were invoiced at.
    EXPECT_EQ(rows(u"SELECT A.Tuotekoodi, A.EntinenLukema, A.UusiLukema, A.Maara, A.Yks_hinta, "
                   "A.Al_veroton, A.Yht_mk FROM Ajorivit AS A INNER JOIN Laskut AS L ON "
                   "A.Lasku_nro = L.Laskunro WHERE L.Viitteemme2 = 'Tasaus 1/2027' ORDER BY "
                   "A.Rivi"_s),
              (QStringList{u"VESI|1200.00|1245.00|45.00|2.60|117.00|146.84"_s,
                           u"ARVIO|-|-|-40.00|2.40|-96.00|-120.48"_s}))
        << toldSoFar().toStdString();
    const QString balancing = one(u"SELECT Laskunro FROM Laskut WHERE Viitteemme2 = 'Tasaus "
                                  "1/2027'"_s)
                                  .section(u'.', 0, 0);
    EXPECT_EQ(one(u"SELECT Yht_mk FROM Laskut WHERE Viitteemme2 = 'Tasaus 1/2027'"_s), u"26.36"_s);
    ASSERT_NO_FATAL_FAILURE(seeTheDeduction(balancing));
    ASSERT_NO_FATAL_FAILURE(bookPaymentPaidTheDayBefore(balancing, 2636));
    EXPECT_EQ(one(u"SELECT Maksamatta FROM Laskut WHERE Laskunro = "_s + balancing), u"0.00"_s);
    kx::test::expectRoadInvariants(prompts());
}

// District heating, read to tenths of a MWh. Its invoices printed the
// readings rounded ("lukema 3 201 - 3 224" for 3200,5 and 3224,1, billed as
// 23,6 MWh); they now print them as typed. Its company form offered the RF
// reference box, which the kind ignored; it is offered only where it holds.
class HeatDecimalsRoad : public MeteredStartRoad {
  protected:
    void rfBoxIsNotOffered() {
        auto* w = openRegister({u"Perustiedot"_s, u"Laskuttajatiedot"_s});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(field(w, u"RFviite"_s), nullptr);
        EXPECT_NE(field(w, u"ViiteAlkuosa"_s), nullptr);
        closeFront();
    }
    // The start reading typed as the guide says, the previous reading and
    // its day with no reading yet, then the month's reading typed in the
    // reading window. Typed alone, the start once left a negative
    // consumption (-3200,5) stored on its row.
    void typeHeatReading() {
        auto* w = openRegister({u"Perustiedot"_s, u"Mittarilukemat"_s});
        ASSERT_NE(w, nullptr);
        typeAll(
            w, {{"MittariID", u"1001"_s}, {"EdPaivays", u"1.1.2026"_s}, {"EdLukema", u"3200,5"_s}});
        closeFront();
        // The previous reading was typed: nothing to ask.
        EXPECT_FALSE(wasTold(u"alkulukema"_s)) << toldSoFar().toStdString();
        ASSERT_EQ(rows(u"SELECT EdLukema, Lukema, Kulutus FROM Lukemat"_s),
                  QStringList{u"3200.50|0.00|0.00"_s})
            << toldSoFar().toStdString();
        choose({u"Laskutus"_s, u"Mittarilukemien syöttö"_s});
        auto* r = front<kx::invoicing::metered::MittLukemat>();
        ASSERT_NE(r, nullptr) << toldSoFar().toStdString();
        ASSERT_EQ(r->vaSpread1->rowCount(), 1) << toldSoFar().toStdString();
        reach(r);
        kx::test::clickCell(*r->vaSpread1, 7, 1);
        typeText(u"31.1.2026\t3224,1\t"_s);
        EXPECT_EQ(r->vaSpread1->text(9, 1), u"23,6000"_s);
        closeWindow(r);
        ASSERT_EQ(rows(u"SELECT EdLukema, Lukema, Kulutus FROM Lukemat"_s),
                  QStringList{u"3200.50|3224.10|23.60"_s})
            << toldSoFar().toStdString();
    }
    void printedReadings() {
        auto* w = openRegister({u"Myynti"_s, u"Laskut"_s});
        ASSERT_NE(w, nullptr);
        ASSERT_NO_FATAL_FAILURE(pick(w, u"esikatsele"_s, u"Lomake1/Viivakoodit"_s));
        const QString pdf = folder() + u"lampolasku.pdf"_s;
        ASSERT_NO_FATAL_FAILURE(savePreview(pdf));
        closeFront();
        const QString printed = kx::test::pdfText(pdf).simplified();
        for (const QString& words : {u"lukema 3 200,5 - 3 224,1"_s, u"23,6 MWh 2,40"_s})
            EXPECT_TRUE(printed.contains(words)) << words.toStdString() << " not in\n"
                                                 << printed.toStdString();
    }
};

TEST_F(HeatDecimalsRoad, HeatReadingsPrintAsTypedAndNoRfBoxIsOffered) {
    ASSERT_TRUE(start(u"KAUKO_desimaalit"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeBasicData(u"Lämpö Oy Kaukonen"_s, u"LAMPO"_s, u"MWh"_s));
    ASSERT_NO_FATAL_FAILURE(rfBoxIsNotOffered());
    ASSERT_NO_FATAL_FAILURE(typeHeatReading());
    ASSERT_NO_FATAL_FAILURE(runOn(u"2.2.2026"_s, u"Tammikuu 2026"_s, false, true, u"1.1.2026"_s));
    // 23,6 MWh at 2,40: 56,64 + VAT 25,5 % 14,44.
    ASSERT_EQ(one(u"SELECT Yht_mk, Pankkiviite FROM Laskut"_s), u"71.08|10016"_s)
        << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(printedReadings());
    kx::test::expectRoadInvariants(prompts());
}

}  // namespace
