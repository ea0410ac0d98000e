// The sales invoicing kind's road: a newcomer starts the program in an empty
// working folder, types the company record and two customers, types two
// invoices, previews the first on the barcode form and saves it as PDF, sends
// both as a Finvoice batch, types a payment by hand, books a payment from the
// bank's reference payment file, and reads the open amounts after each.

#include "lasku_road.h"
#include "admin/services/frmPalveluasetukset.h"
#include "common/schema_check.h"
#include "core/date_entry.h"
#include "dispatch/RptRajaus.h"
#include "invariants.h"
#include "invoicing/bankfiles/viite_window.h"
#include "invoicing/einvoice/frm_send_finvoices.h"
#include "invoicing/einvoice/frm_verkkolaskut.h"
#include "month.h"
#include "platform/grid/spread_grid.h"
#include "platform/report/preview_window.h"
#include "register/register_window.h"
#include "road_outputs.h"
#include "runtime/henk_haku.h"

#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;
using kx::dispatch::RptRajaus;
using kx::test::click;
using kx::test::press;
using kx::test::typeText;
namespace answer = kx::platform::ui::answer;

namespace {

using kx::test::LaskuRoad;

TEST_F(LaskuRoad, ANewSellerInvoicesTwoCustomersAndBooksTheirPayments) {
    ASSERT_TRUE(start(u"Myyntilaskutus"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(main().windowTitle(), u"Laskutus"_s);
    const QDate today = QDate::currentDate();
    const QString einvoices = folder() + u"verkkolaskut"_s;
    QDir().mkpath(einvoices);

    ASSERT_NO_FATAL_FAILURE(typeCompany(einvoices));
    ASSERT_NO_FATAL_FAILURE(typeCustomers());

    // ---- two invoices typed -----------------------------------------------------
    SCOPED_TRACE("two invoices typed");
    const QString dayText = today.toString(u"d.M.yyyy"_s);
    kx::reg::RegisterWindow* w = openRegister({u"Myynti"_s, u"Laskut"_s});
    ASSERT_NE(w, nullptr);
    const struct {
        const char *customer, *item, *price, *quantity;
    } invoices[] = {{"1", "Suunnittelu", "100", "2"}, {"2", "Asennus", "80", "1"}};
    for (const auto& inv : invoices) {
        SCOPED_TRACE(inv.item);
        if (&inv != invoices) {
            // "Lisää uusi" asks what the new invoice takes from the one on screen.
            bool fresh = false;
            choosePopupItem(u"Tee uusi lasku"_s, &fresh);
            ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
            ASSERT_TRUE(fresh);
        }
        typeAll(w, {{"Paivays", dayText}, {"As_nro", QString::fromUtf8(inv.customer)}});
        kx::platform::grid::SpreadGrid* grid = w->grid1();
        ASSERT_NE(grid, nullptr);
        ASSERT_NO_FATAL_FAILURE(typeItem(grid, 1, QString::fromUtf8(inv.item),
                                         QString::fromUtf8(inv.price),
                                         QString::fromUtf8(inv.quantity), u"25,5"_s));
        // The invoice and its rows are written as the invoice is left.
    }
    kx::test::keepPicture(main(), "lasku_road_invoice.png", QSize(1280, 900));
    // The invoice on screen and its rows are written as it is left.
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"edellinen"_s));
    EXPECT_EQ(text(w, u"Laskunro"_s), u"1001"_s);
    const QDate due = today.addDays(14);
    // By hand: 2 × 100,00 = 200,00 and 25,5 % VAT 51,00: 251,00; 80,00 and
    // 20,40 VAT: 100,40.
    EXPECT_EQ(
        rows(u"SELECT Laskunro, As_nro, ALV_netto, Alv_mk, Yht_mk, Maksamatta, "
             "Format(Erapv, 'yyyy-mm-dd') FROM Laskut ORDER BY Laskunro"_s),
        (QStringList{u"1001.00|1.00|200.00|51.00|251.00|251.00|"_s + due.toString(Qt::ISODate),
                     u"1002.00|2.00|80.00|20.40|100.40|100.40|"_s + due.toString(Qt::ISODate)}))
        << toldSoFar().toStdString();
    EXPECT_EQ(
        rows(
            u"SELECT Lasku_nro, Rivi, Nimike, Maara, Yks_hinta FROM Ajorivit ORDER BY Lasku_nro, Rivi"_s),
        (QStringList{u"1001.00|1.00|Suunnittelu|2.00|100.00"_s,
                     u"1002.00|1.00|Asennus|1.00|80.00"_s}))
        << toldSoFar().toStdString();

    // ---- the first invoice previewed on the barcode form, saved as PDF ------
    SCOPED_TRACE("the first invoice previewed and saved as PDF");
    bool chosen = false;
    choosePopupItem(u"Lomake1/Viivakoodit"_s, &chosen);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"esikatsele"_s));
    EXPECT_TRUE(chosen);
    kx::platform::report::PreviewWindow* preview = shownPreview();
    ASSERT_NE(preview, nullptr) << toldSoFar().toStdString();
    kx::test::keepPicture(*preview, "lasku_road_preview.png", QSize(900, 1000));
    // The invoice's bank reference is made as it is printed.
    const QStringList refs = rows(u"SELECT Pankkiviite FROM Laskut ORDER BY Laskunro"_s);
    ASSERT_EQ(refs.size(), 2);
    ASSERT_FALSE(refs.at(0).isEmpty() || refs.at(0) == u"-"_s) << toldSoFar().toStdString();
    const QString invoicePdf = folder() + u"lasku1001.pdf"_s;
    ASSERT_NO_FATAL_FAILURE(savePreviewTo(preview, invoicePdf));
    const QString printed = pdfText(invoicePdf);
    for (const QString& word :
         {u"Lasku & Tuote Oy"_s, u"Asiakas Aalto Oy"_s, u"Aallonkatu 1"_s, u"Suunnittelu"_s,
          u"251,00"_s, u"FI21 1234 5600 0007 85"_s, refs.at(0), due.toString(u"d.M.yyyy"_s)})
        EXPECT_TRUE(printed.contains(word)) << word.toStdString() << " not in:\n"
                                            << printed.toStdString();
    // The bank barcode read from the page as a bank's reader sees it: version
    // 4, the account's 16 digits, euros and cents, the reference over 20
    // digits, the due date.
    const QStringList codes = barcodesOn(invoicePdf, 1);
    ASSERT_EQ(codes.size(), 1) << codes.join(u' ').toStdString();
    const QString& barcode = codes.first();
    EXPECT_EQ(barcode, bankBarcode(u"FI21 1234 5600 0007 85"_s, u"251.00"_s, refs.at(0), due))
        << toldSoFar().toStdString();
    preview->close();
    closeFront();

    // ---- the Finvoice batch ------------------------------------------------------
    SCOPED_TRACE("the Finvoice batch");
    bool asked = false;
    onWindow<RptRajaus>([](RptRajaus& d) { click(d.CmdToWindow); }, &asked);
    choose({u"Lähetys"_s, u"Verkkolaskujen lähetys (poistuva ohjelma)"_s});
    EXPECT_TRUE(asked);
    QApplication::processEvents();
    kx::test::keepPicture(main(), "lasku_road_finvoice.png", QSize(1280, 900));
    const QStringList batches = QDir(einvoices).entryList({u"*.xml"_s}, QDir::Files);
    ASSERT_EQ(batches.size(), 1) << toldSoFar().toStdString();
    const QByteArray bytes = fileBytes(einvoices + u"/"_s + batches.first());
    const QString batch = QString::fromLatin1(bytes);
    // Each message of the batch on its own against the published schema.
    EXPECT_EQ(finvoiceProblems(bytes), QString()) << batch.toStdString();
    static const QRegularExpression number(u"<InvoiceNumber>(\\d+)</InvoiceNumber>"_s);
    QStringList numbers;
    for (auto m = number.globalMatch(batch); m.hasNext();) numbers << m.next().captured(1);
    EXPECT_EQ(numbers, (QStringList{u"1001"_s, u"1002"_s})) << batch.toStdString();
    EXPECT_TRUE(batch.contains(u"<EpiRemittanceInfoIdentifier IdentificationSchemeName=\"SPY\">"_s +
                               refs.at(0).rightJustified(20, u'0')))
        << batch.toStdString();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != &main() && top->objectName() == u"frmVerkkolaskut"_s)
            top->close();
    kx::test::activate(main());

    // ---- a payment typed by hand -------------------------------------------------
    SCOPED_TRACE("a payment typed by hand");
    w = openRegister({u"Myynti"_s, u"Maksut"_s});
    ASSERT_NE(w, nullptr);
    typeAll(w, {{"Lasku_nro", u"1001"_s},
                {"Maksupv", dayText},
                {"Maksut_mk", u"100"_s},
                {"Pankki", u"1910"_s},
                {"Selite", u"Osamaksu"_s}});
    kx::test::keepPicture(main(), "lasku_road_payment.png", QSize(1280, 900));
    // The payment on screen is written as the window closes.
    closeFront();
    EXPECT_EQ(rows(u"SELECT Laskunro, Maksut_mk, Maksamatta FROM Laskut ORDER BY Laskunro"_s),
              (QStringList{u"1001.00|100.00|151.00"_s, u"1002.00|-|100.40"_s}))
        << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT Lasku_nro, Maksut_mk, Pankki, Selite FROM Maksut ORDER BY ID"_s),
              QStringList{u"1001.00|100.00|1910|Osamaksu"_s});

    // ---- a payment from the bank's reference payment file ------------------------
    SCOPED_TRACE("a payment from the bank's reference payment file");
    const QString ktl = folder() + u"viitteet.txt"_s;
    // The bank's file: the batch record, one payment of the second invoice's
    // reference into the company's account, the totals.
    ASSERT_NO_FATAL_FAILURE(writeKtl(ktl, u"12345600000785"_s, {{refs.at(1), 10040}}));
    w = openRegister({u"Myynti"_s, u"Viitetapahtumat"_s});
    ASSERT_NE(w, nullptr);
    // The company's own account, mistyped first: it used to be taken as any
    // text and the bank's file then matched no account.
    typeAll(w, {{"Pankkitili", u"FI2112345600000786"_s}});
    EXPECT_TRUE(wasTold(u"Pankkitili FI21 1234 5600 0007 86 virheellinen"_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(text(w, u"Pankkitili"_s), QString());
    typeAll(w, {{"Pankkitili", u"FI2112345600000785"_s},
                {"Tiedostonimi", ktl},
                {"Kirjanpitotili", u"1910"_s}});
    closeFront();
    EXPECT_EQ(rows(u"SELECT Pankkitili, Tiedostonimi FROM Viitetapahtumat"_s),
              QStringList{u"FI2112345600000785|"_s + ktl})
        << toldSoFar().toStdString();
    choose({u"Myynti"_s, u"Maksujen kirjaus luettelosta"_s});
    QWidget* reference = frontWindow();
    ASSERT_NE(reference, nullptr) << toldSoFar().toStdString();
    // The account chosen from its list reads the file of its record.
    auto* account = reference->findChild<QComboBox*>();
    ASSERT_NE(account, nullptr);
    ASSERT_GE(account->findText(u"FI2112345600000785"_s), 0);
    reach(account);
    click(account);
    QApplication::processEvents();
    press(Qt::Key_Return);
    QApplication::processEvents();
    kx::test::keepPicture(main(), "lasku_road_reference.png", QSize(1280, 900));
    QPushButton* book = nullptr;
    for (auto* b : reference->findChildren<QPushButton*>())
        if (b->text().remove(u'&') == u"Kirjaa tapahtumat"_s) book = b;
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(book->isEnabled()) << toldSoFar().toStdString();
    // The payment voucher's number is proposed and taken as it stands.
    prompts().answer(answer::Yes);  // saved
    click(book);
    EXPECT_TRUE(wasTold(u"Kirjattu 100,40 e.  1 kpl."_s)) << toldSoFar().toStdString();
    closeFront();

    // ---- the open amounts afterwards ---------------------------------------------
    SCOPED_TRACE("the open amounts afterwards");
    EXPECT_EQ(rows(u"SELECT Laskunro, Maksut_mk, Maksamatta FROM Laskut ORDER BY Laskunro"_s),
              (QStringList{u"1001.00|100.00|151.00"_s, u"1002.00|100.40|0.00"_s}))
        << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT Lasku_nro, Maksut_mk FROM Maksut ORDER BY ID"_s),
              (QStringList{u"1001.00|100.00"_s, u"1002.00|100.40"_s}));

    // ---- the reports from the menu, their criteria typed --------------------------
    SCOPED_TRACE("the reports from the menu");
    // The open amounts to today's delivery date: the paid invoice is gone;
    // the payments of the day.
    receivablesReports(u"lasku"_s, {u"Asiakas Aalto Oy"_s, u"251,00"_s, u"151,00"_s},
                       {u"Berg Rakennus Oy"_s},
                       {u"1001"_s, u"100,00"_s, u"Osamaksu"_s, u"1002"_s, u"100,40"_s,
                        u"Suoritukset yhteensä (2)"_s});
    // Both invoices by their numbers: totals, paid and open.
    reportSays({u"Raportit"_s, u"Laskuluettelo"_s}, {{1, false, u"1001"_s}, {1, true, u"1002"_s}},
               u"laskuluettelo.pdf"_s, "lasku_road_list.png",
               {u"Laskuluettelo"_s, u"Asiakas Aalto Oy"_s, u"Berg Rakennus Oy"_s,
                u"Yhteensä 2 laskua"_s, u"351,40"_s, u"200,40"_s, u"151,00"_s});
    kx::test::expectRoadInvariants(prompts());
}

// An e-invoice send whose criteria match no invoice used to end without a
// word: the barcode step stopped the command before the writer could say
// that there was nothing to send.
TEST_F(LaskuRoad, AnEInvoiceSendWhoseCriteriaMatchNoInvoiceSaysSoAndWritesNothing) {
    ASSERT_NO_FATAL_FAILURE(startWithCustomers());
    const QString einvoices = folder() + u"verkkolaskut"_s;
    ASSERT_NO_FATAL_FAILURE(typeOneInvoice());
    // The send with the invoice numbers typed into its criteria.
    const auto send = [this](const QString& from, const QString& to) {
        bool asked = false;
        onWindow<RptRajaus>(
            [from, to](RptRajaus& d) {
                kx::test::activate(d);
                for (auto [box, number] :
                     {std::pair{d.Text1[0], from}, std::pair{d.Text2[0], to}}) {
                    click(box);
                    press(Qt::Key_A, Qt::ControlModifier);
                    typeText(number);
                }
                click(d.CmdToWindow);
            },
            &asked);
        choose({u"Lähetys"_s, u"Verkkolaskujen lähetys (poistuva ohjelma)"_s});
        EXPECT_TRUE(asked);
        QApplication::processEvents();
    };
    const QString nothing =
        u"Verkkolaskuja ei löydy. Tarkista, että asiakastiedoissa on merkitty "
        "laskutustavaksi 'VERKKOLASKU'"_s;
    prompts().clear();
    send(u"2000"_s, u"2100"_s);
    EXPECT_TRUE(wasTold(nothing)) << toldSoFar().toStdString();
    EXPECT_EQ(QDir(einvoices).entryList(QDir::Files), QStringList()) << toldSoFar().toStdString();
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && top->objectName() == u"frmVerkkolaskut"_s);
    // The same criteria naming the invoice send it.
    prompts().clear();
    send(u"1001"_s, u"1001"_s);
    EXPECT_FALSE(wasTold(nothing)) << toldSoFar().toStdString();
    EXPECT_EQ(QDir(einvoices).entryList({u"*.xml"_s}, QDir::Files).size(), 1)
        << toldSoFar().toStdString();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->objectName() == u"frmVerkkolaskut"_s) top->close();
    kx::test::activate(main());
    kx::test::expectRoadInvariants(prompts());
}

// The send of an e-invoice batch wrote its file and then, whatever the
// company's e-invoice address and intermediator were, asked for them again:
// it compared them with the service's accounts and operator, which it read
// from settings nothing could save. The operator's identifier is known, the
// service's accounts are typed into "Verkkopalvelujen asetukset", and a
// sender that is neither is still refused before anything is sent.
TEST_F(LaskuRoad, TheEInvoiceSendTakesTheSenderTheSettingsName) {
    ASSERT_NO_FATAL_FAILURE(startWithCustomers());
    ASSERT_NO_FATAL_FAILURE(typeOneInvoice());
    const QString refused = u"Pyydä Kalventon asiakastuesta verkkolaskujen lähettäjä- ja "
                            "välittäjäosoite."_s;
    // The company's e-invoice address and intermediator typed anew.
    const auto typeSender = [this](const QString& address, const QString& intermediator) {
        kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, u"Laskuttajatiedot"_s});
        ASSERT_NE(w, nullptr);
        typeAll(w, {{"IBAN6", address}, {"BIC6", intermediator}});
        closeFront();
        EXPECT_EQ(one(u"SELECT IBAN6 & '|' & BIC6 FROM Yhtio"_s), address + u'|' + intermediator);
    };
    // The batch written for invoice 1001 (the day's batch replaced), then
    // "Lähetä laskut"; the service's login is cancelled.
    const auto send = [this](bool* loginAsked) {
        onWindow<RptRajaus>([](RptRajaus& d) { click(d.CmdToWindow); });
        prompts().clear();
        prompts().answer(answer::Yes);  // the day's batch exists: replaced
        choose({u"Lähetys"_s, u"Verkkolaskujen lähetys (poistuva ohjelma)"_s});
        QApplication::processEvents();
        kx::invoicing::frmVerkkolaskut* batch = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == u"frmVerkkolaskut"_s)
                batch = qobject_cast<kx::invoicing::frmVerkkolaskut*>(top);
        ASSERT_NE(batch, nullptr) << toldSoFar().toStdString();
        onWindow<kx::invoicing::frmSendFinvoices>(
            [](kx::invoicing::frmSendFinvoices& login) { click(login.cmdPeruuta); }, loginAsked);
        click(batch->cmdSendFinvoice);
        QApplication::processEvents();
        batch->close();
        kx::test::activate(main());
    };
    const struct {
        const char *name, *address, *intermediator;
        bool accountSet, accepted;
    } cases[] = {
        {"an intermediator of its own is refused", "003715728600", "003721291126", false, false},
        {"the operator with any address", "003715728600", "003723327487", false, true},
        {"the service's account and its bank", "FI2112345600000785", "NDEAFIHH", true, true},
        {"the service's account at another bank", "FI2112345600000785", "OKOYFIHH", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.accountSet) {
            choose({u"Asetukset"_s, u"Verkkopalvelujen asetukset"_s});
            auto* settings = front<kx::admin::services::frmPalveluasetukset>();
            ASSERT_NE(settings, nullptr) << toldSoFar().toStdString();
            ASSERT_TRUE(kx::test::activate(*settings));
            for (auto [key, value] : {std::pair{u"Verkkolaskut_Tili1"_s, u"FI21 1234 5600 0007 85"_s},
                                      std::pair{u"Verkkolaskut_Tili1BIC"_s, u"NDEAFIHH"_s}}) {
                auto* box = settings->findChild<QLineEdit*>(key);
                ASSERT_NE(box, nullptr) << key.toStdString();
                click(box);
                press(Qt::Key_A, Qt::ControlModifier);
                typeText(value);
            }
            click(settings->cmdTallenna);
            kx::test::activate(main());
        }
        ASSERT_NO_FATAL_FAILURE(
            typeSender(QString::fromLatin1(c.address), QString::fromLatin1(c.intermediator)));
        bool loginAsked = false;
        ASSERT_NO_FATAL_FAILURE(send(&loginAsked));
        EXPECT_EQ(wasTold(refused), !c.accepted) << toldSoFar().toStdString();
        EXPECT_EQ(loginAsked, c.accepted) << toldSoFar().toStdString();
        // Nothing went, so nothing is stamped as sent.
        EXPECT_EQ(one(u"SELECT Count(*) FROM Laskut WHERE Lahetystapa LIKE 'VL*'"_s), u"0.00"_s);
    }
    kx::test::expectRoadInvariants(prompts());
}

// A barcode print whose criteria matched no invoice used to end without a
// word: the barcode step found nothing and stopped the command. The user is
// told, and nothing is printed or stored; criteria naming the invoice print it.
TEST_F(LaskuRoad, ABarcodePrintWhoseCriteriaMatchNoInvoiceSaysSoAndPrintsNothing) {
    ASSERT_NO_FATAL_FAILURE(startWithCustomers());
    ASSERT_NO_FATAL_FAILURE(typeOneInvoice());
    const QString nothing = u"Laskuja ei löydy."_s;
    const struct {
        const char *from, *to;
        bool found;
    } cases[] = {{"2000", "2100", false}, {"900", "1000", false}, {"1001", "1001", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        const QString before = one(u"SELECT Viivakoodi FROM Laskut"_s);
        prompts().clear();
        ASSERT_NO_FATAL_FAILURE(
            barcodeForms(QString::fromLatin1(c.from), QString::fromLatin1(c.to)));
        QApplication::processEvents();
        kx::platform::report::PreviewWindow* preview = shownPreview();
        EXPECT_EQ(wasTold(nothing), !c.found) << toldSoFar().toStdString();
        EXPECT_EQ(preview != nullptr, c.found) << toldSoFar().toStdString();
        const QString barcode = one(u"SELECT Viivakoodi FROM Laskut"_s);
        // The barcode is stored (in the barcode font's characters) only
        // for an invoice printed.
        if (c.found)
            EXPECT_TRUE(before == u"-"_s && barcode != u"-"_s && !barcode.isEmpty())
                << before.toStdString() << " -> " << barcode.toStdString();
        else
            EXPECT_EQ(barcode, before);
        if (preview) closeWindow(preview);
    }
    kx::test::expectRoadInvariants(prompts());
}

// The reference payments of a bank's camt.054 notification, read and booked
// through the reference payment window as a KTL file is: the invoice's open
// amount falls by what was paid.
TEST_F(LaskuRoad, AReferencePaymentFromACamt054NotificationIsBookedToItsInvoice) {
    const QString file = folder() + u"camt054.xml"_s;
    ASSERT_NO_FATAL_FAILURE(invoicePaidInPartByCamt054(file));
    ASSERT_NO_FATAL_FAILURE(bookBankFile(u"FI2112345600000785"_s, file, 1));
    EXPECT_TRUE(wasTold(u"Kirjattu 100,40 e.  1 kpl."_s)) << toldSoFar().toStdString();

    EXPECT_EQ(rows(u"SELECT Laskunro, Maksut_mk, Maksamatta FROM Laskut"_s),
              QStringList{u"1001.00|100.40|150.60"_s})
        << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT Lasku_nro, Maksut_mk FROM Maksut"_s), QStringList{u"1001.00|100.40"_s});
    kx::test::expectRoadInvariants(prompts());
}

// A camt.054 payment accepted from the payer on one day and booked by the
// bank on the next was stored as paid on its booking day. It is dated by
// its acceptance day, the booking day kept beside it, and the payments
// register shows both.
TEST_F(LaskuRoad, ACamt054PaymentIsDatedByItsAcceptanceDayAndKeepsItsBookingDay) {
    const QString file = folder() + u"camt054.xml"_s;
    ASSERT_NO_FATAL_FAILURE(invoicePaidInPartByCamt054(file));
    const QDate paid = QDate::currentDate(), booked = paid.addDays(1);
    const QByteArray notification =
        camt054(u"FI21 1234 5600 0007 85"_s,
                {{one(u"SELECT Pankkiviite FROM Laskut"_s), u"100.40"_s}}, booked, paid);
    ASSERT_EQ(kx::test::schemaProblems(notification, u"iso20022/camt.054.001.02.xsd"_s), QString())
        << notification.toStdString();
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(notification);
    }
    ASSERT_NO_FATAL_FAILURE(bookBankFile(u"FI2112345600000785"_s, file, 1));
    EXPECT_TRUE(wasTold(u"Kirjattu 100,40 e.  1 kpl."_s)) << toldSoFar().toStdString();
    EXPECT_EQ(date(u"SELECT Maksupv FROM Maksut"_s), paid);
    EXPECT_EQ(date(u"SELECT Kirjauspv FROM Maksut"_s), booked);
    auto* w = openRegister({u"Myynti"_s, u"Maksut"_s});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text(w, u"Maksupv"_s), paid.toString(u"d.M.yyyy"_s));
    EXPECT_EQ(text(w, u"Kirjauspv"_s), booked.toString(u"d.M.yyyy"_s));
    closeFront();
    kx::test::expectRoadInvariants(prompts());
}

// The reference booking opened before its payment definitions said only
// "Tallenna ensin maksumäärittelyt!", without saying where, and stayed empty
// after they were saved until it was closed and opened again; a file name
// typed into its file box was not read. The message names the menu item,
// the list fills once the definitions are saved, and the file typed is read
// and booked.
TEST_F(LaskuRoad, TheReferenceBookingOpenedFirstNamesWhereAndFillsOnceTheDefinitionsAreSaved) {
    const QString file = folder() + u"camt054.xml"_s;
    ASSERT_NO_FATAL_FAILURE(invoicePaidInPartByCamt054(file));

    // The booking window first: told where the definitions are saved.
    prompts().clear();
    choose({u"Myynti"_s, u"Maksujen kirjaus luettelosta"_s});
    auto* viite = front<kx::invoicing::bankfiles::FrmViite>();
    ASSERT_NE(viite, nullptr) << toldSoFar().toStdString();
    EXPECT_TRUE(
        wasTold(u"Tallenna ensin maksumäärittelyt!\n\nMaksumäärittelyt tallennetaan "
                "kohdassa 'Myynti'/'Viitetapahtumat'."_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(viite->Combo1->count(), 0);

    // The definitions saved there, with a file name mistyped.
    kx::reg::RegisterWindow* w = openRegister({u"Myynti"_s, u"Viitetapahtumat"_s});
    ASSERT_NE(w, nullptr);
    typeAll(w, {{"Pankkitili", u"FI2112345600000785"_s},
                {"Tiedostonimi", folder() + u"camt.xml"_s},
                {"Kirjanpitotili", u"1910"_s}});
    prompts().clear();
    closeFront();
    QApplication::processEvents();
    ASSERT_EQ(viite->Combo1->count(), 1) << toldSoFar().toStdString();
    EXPECT_EQ(viite->Combo1->currentText(), u"FI2112345600000785"_s);
    EXPECT_TRUE(wasTold(u"Tapahtumaluetteloa "_s + folder() + u"camt.xml ei löydy!"_s))
        << toldSoFar().toStdString();

    // The right name typed into the booking window's own file box is read.
    reach(viite);
    click(viite->Text1[0]);
    press(Qt::Key_A, Qt::ControlModifier);
    typeText(file + u'\t');
    QApplication::processEvents();
    EXPECT_EQ(viite->vaSpread1->lastDataRow(), 1) << toldSoFar().toStdString();
    ASSERT_TRUE(viite->Btn_Kirjaa->isEnabled()) << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT Tiedostonimi FROM Viitetapahtumat"_s), file);
    kx::test::keepPicture(main(), "lasku_road_reference_typed_file.png", QSize(1280, 720));
    prompts().type(u"1"_s);
    prompts().answer(answer::Yes);
    click(viite->Btn_Kirjaa);
    EXPECT_TRUE(wasTold(u"Kirjattu 100,40 e.  1 kpl."_s)) << toldSoFar().toStdString();
    closeWindow(viite);
    EXPECT_EQ(rows(u"SELECT Laskunro, Maksut_mk, Maksamatta FROM Laskut"_s),
              QStringList{u"1001.00|100.40|150.60"_s})
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// An invoice whose first grid row was left empty used to store an empty
// invoice row before the typed one. Rows without data are not stored, and
// the typed rows close up in the grid as they are stored.
TEST_F(LaskuRoad, AnInvoiceRowLeftEmptyIsNotStored) {
    ASSERT_NO_FATAL_FAILURE(startWithCustomers());
    kx::reg::RegisterWindow* w = openRegister({u"Myynti"_s, u"Laskut"_s});
    ASSERT_NE(w, nullptr);
    typeAll(w, {{"Paivays", QDate::currentDate().toString(u"d.M.yyyy"_s)}, {"As_nro", u"1"_s}});
    kx::platform::grid::SpreadGrid* grid = w->grid1();
    ASSERT_NE(grid, nullptr);
    // Row 1 is visited and left as it was; the item goes on row 2, and a
    // second one on row 4 after an untouched row 3.
    ASSERT_NO_FATAL_FAILURE(typeInCell(grid, u"Nimike"_s, 1, u"\t\t"_s));
    ASSERT_NO_FATAL_FAILURE(typeItem(grid, 2, u"Suunnittelu"_s, u"100"_s, u"2"_s, u"25,5"_s));
    ASSERT_NO_FATAL_FAILURE(typeItem(grid, 4, u"Asennus"_s, u"80"_s, u"1"_s, u"25,5"_s));
    // The invoice and its rows are written as the window closes.
    closeFront();
    EXPECT_EQ(
        rows(u"SELECT Lasku_nro, Rivi, Nimike, Maara, Yks_hinta FROM Ajorivit ORDER BY Rivi"_s),
        (QStringList{u"1001.00|1.00|Suunnittelu|2.00|100.00"_s,
                     u"1001.00|2.00|Asennus|1.00|80.00"_s}))
        << toldSoFar().toStdString();
    // 200,00 + 51,00 and 80,00 + 20,40: the header keeps the totals of the rows.
    EXPECT_EQ(rows(u"SELECT ALV_netto, Alv_mk, Yht_mk FROM Laskut"_s),
              QStringList{u"280.00|71.40|351.40"_s})
        << toldSoFar().toStdString();
    // Opened again, the invoice shows its two rows one after the other.
    w = openRegister({u"Myynti"_s, u"Laskut"_s});
    ASSERT_NE(w, nullptr);
    grid = w->grid1();
    ASSERT_NE(grid, nullptr);
    const QStringList fields = grid->property("columnFields").toStringList();
    int name = 0;
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(u"Nimike"_s, Qt::CaseInsensitive) == 0) name = i + 1;
    ASSERT_GT(name, 0) << fields.join(u',').toStdString();
    EXPECT_EQ(grid->text(name, 1), u"Suunnittelu"_s);
    EXPECT_EQ(grid->text(name, 2), u"Asennus"_s);
    EXPECT_EQ(grid->lastDataRow(), 2);
    // A row typed below an empty one and the invoice left again: still two
    // rows stored, and the third one after them.
    ASSERT_NO_FATAL_FAILURE(typeItem(grid, 5, u"Matkat"_s, u"10"_s, u"1"_s));
    closeFront();
    EXPECT_EQ(rows(u"SELECT Rivi, Nimike FROM Ajorivit ORDER BY Rivi"_s),
              (QStringList{u"1.00|Suunnittelu"_s, u"2.00|Asennus"_s, u"3.00|Matkat"_s}))
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// A sales folder kept under a folder named "invoicing" started the English
// menus on its Finnish database, and the first register failed with error
// 3078 on the table "company": the folder's own name decides the program.
TEST_F(LaskuRoad, ASalesFolderInsideAnInvoicingFolderStartsTheFinnishProgram) {
    ASSERT_TRUE(start(u"invoicing-work/MYYNTI_oma"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(main().windowTitle(), u"Laskutus"_s);
    kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, u"Asiakkaat"_s});
    ASSERT_NE(w, nullptr);
    typeAll(w, {{"Asiakasnum", u"1"_s}, {"Nimi", u"Asiakas Aalto Oy"_s}});
    closeFront();
    EXPECT_EQ(rows(u"SELECT Asiakasnum, Nimi FROM Asiakk"_s),
              QStringList{u"1.00|Asiakas Aalto Oy"_s})
        << toldSoFar().toStdString();
    EXPECT_FALSE(wasTold(u"3078"_s)) << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// The criteria dialog keeps the last numbers in its boxes. A click into the
// box that already held the focus when the dialog came up used to place the
// cursor in the old text, so "1001" typed made "10011001" and the print
// found no invoice. Each time, the user clicks the first box and types, then
// goes on by Tab or by a click; what is typed replaces what the box held.
TEST_F(LaskuRoad, NumbersTypedIntoTheCriteriaBoxesReplaceTheLastOnes) {
    ASSERT_NO_FATAL_FAILURE(startWithCustomers());
    ASSERT_NO_FATAL_FAILURE(typeOneInvoice());
    const struct {
        const char *from, *to;
        bool byTab, found;
    } rounds[] = {{"1001", "1001", false, true},
                  {"1001", "1001", true, true},
                  {"2000", "2100", true, false},
                  {"1001", "1001", false, true}};
    for (const auto& r : rounds) {
        SCOPED_TRACE(std::string(r.from) + (r.byTab ? " by Tab" : " by clicks"));
        prompts().clear();
        const QString from = QString::fromLatin1(r.from), to = QString::fromLatin1(r.to);
        QString inBoxes;
        bool ran = false;
        onWindow<RptRajaus>(
            [&](RptRajaus& d) {
                EXPECT_TRUE(QTest::qWaitFor([&d] { return d.isActiveWindow(); }, 5000));
                click(d.Text1[0]);
                typeText(from);
                if (r.byTab)
                    press(Qt::Key_Tab);
                else
                    click(d.Text2[0]);
                typeText(to);
                inBoxes = d.Text1[0]->text() + u'-' + d.Text2[0]->text();
                kx::test::keepPicture(d, "lasku_road_criteria_typed.png", d.size());
                click(d.CmdToWindow);
            },
            &ran);
        choose({u"Raportit"_s, u"Laskulomakkeet"_s, u"Lomake1/Viivakoodit"_s});
        ASSERT_TRUE(ran) << toldSoFar().toStdString();
        QApplication::processEvents();
        EXPECT_EQ(inBoxes, from + u'-' + to);
        kx::platform::report::PreviewWindow* preview = shownPreview();
        EXPECT_EQ(wasTold(u"Laskuja ei löydy."_s), !r.found) << toldSoFar().toStdString();
        EXPECT_EQ(preview != nullptr, r.found) << toldSoFar().toStdString();
        if (preview) closeWindow(preview);
    }
    kx::test::expectRoadInvariants(prompts());
}

// ---- a month of work: what a month brings beside the first day -----------------
class LaskuMonth : public kx::test::AMonth<LaskuRoad> {
  protected:
    // Invoice 1001 typed and, as invoice 1002, a credit note of one of its
    // two items: -125,50.
    void typeInvoiceAndItsCreditNote() {
        ASSERT_NO_FATAL_FAILURE(startWithCustomers());
        ASSERT_NO_FATAL_FAILURE(typeOneInvoice());
        ASSERT_NO_FATAL_FAILURE(typeNewInvoice({u"Myynti"_s, u"Laskut"_s}, u"1"_s,
                                               u"Suunnittelu, hyvitys"_s, u"100"_s, u"-1"_s,
                                               u"25,5"_s));
        ASSERT_EQ(invoiceAmounts(u"1002"_s), u"-100.00|-25.50|-125.50|-125.50"_s)
            << toldSoFar().toStdString();
    }
};

TEST_F(LaskuMonth, AMonthOfWorkWithAWrongPriceCorrectedACreditNoteAndWindowsLeftUntouched) {
    ASSERT_NO_FATAL_FAILURE(startWithCustomers());
    ASSERT_NO_FATAL_FAILURE(typeOneInvoice());

    SCOPED_TRACE("windows opened and closed untouched");
    ASSERT_NO_FATAL_FAILURE(openAndCloseUntouched({u"Perustiedot"_s, u"Tuotteet"_s}));
    ASSERT_NO_FATAL_FAILURE(openAndCloseUntouched({u"Myynti"_s, u"Maksut"_s}));
    ASSERT_NO_FATAL_FAILURE(openAndCloseUntouched({u"Myynti"_s, u"Laskut"_s}));

    SCOPED_TRACE("an invoice typed with a wrong price, saved");
    ASSERT_NO_FATAL_FAILURE(typeNewInvoice({u"Myynti"_s, u"Laskut"_s}, u"2"_s, u"Asennus"_s,
                                           u"800"_s, u"1"_s, u"25,5"_s));
    ASSERT_EQ(one(u"SELECT Laskunro, ALV_netto, Yht_mk FROM Laskut WHERE As_nro = 2"_s),
              u"1002.00|800.00|1004.00"_s)
        << toldSoFar().toStdString();

    SCOPED_TRACE("the price corrected when the invoice is shown again");
    ASSERT_NO_FATAL_FAILURE(
        correctInvoiceRow({u"Myynti"_s, u"Laskut"_s}, u"1002"_s, u"Yks_hinta"_s, u"80\t"_s));
    EXPECT_EQ(invoiceAmounts(u"1002"_s), u"80.00|20.40|100.40|100.40"_s)
        << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT Rivi, Yks_hinta, Maara, Yht_mk FROM Ajorivit WHERE Lasku_nro = 1002"_s),
              QStringList{u"1.00|80.00|1.00|100.40"_s});

    SCOPED_TRACE("a credit note for one of the two items of invoice 1001");
    ASSERT_NO_FATAL_FAILURE(typeNewInvoice({u"Myynti"_s, u"Laskut"_s}, u"1"_s,
                                           u"Suunnittelu, hyvitys"_s, u"100"_s, u"-1"_s,
                                           u"25,5"_s));
    EXPECT_EQ(invoiceTotals(), (QStringList{u"1001.00|1.00|200.00|251.00|251.00"_s,
                                            u"1002.00|2.00|80.00|100.40|100.40"_s,
                                            u"1003.00|1.00|-100.00|-125.50|-125.50"_s}))
        << toldSoFar().toStdString();
    // Each invoice, the credit note too, has the bank reference of its own number.
    EXPECT_EQ(rows(u"SELECT Laskunro, Pankkiviite FROM Laskut ORDER BY Laskunro"_s),
              (QStringList{u"1001.00|10016"_s, u"1002.00|10029"_s, u"1003.00|10032"_s}));

    SCOPED_TRACE("a payment typed, rows left incomplete, the payment deleted");
    ASSERT_NO_FATAL_FAILURE(typePayment(u"1002"_s, u"50"_s));
    ASSERT_EQ(rows(u"SELECT Lasku_nro, Maksut_mk FROM Maksut"_s), QStringList{u"1002.00|50.00"_s})
        << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(slipsAtPayments({u"Myynti"_s, u"Maksujen kirjaus"_s}, u"1003"_s,
                                            u"SELECT COUNT(*) FROM Maksut"_s,
                                            u"Maksun kirjaus kesken."_s));
    EXPECT_EQ(invoiceAmounts(u"1002"_s), u"80.00|20.40|100.40|100.40"_s)
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// A month's repeats and mistakes at the invoice window and the bank file:
// a customer window opened and closed untouched, an unknown customer typed,
// an invoice saved as a template and reused, a bank file paying more than
// its invoice, and the same file read twice.
TEST_F(LaskuRoad, AMonthOfRepeatsAndMistakesKeepsTheLedgerWhole) {
    ASSERT_NO_FATAL_FAILURE(startWithCustomers());
    ASSERT_NO_FATAL_FAILURE(typeOneInvoice());

    // ---- a window opened and closed untouched --------------------------------
    SCOPED_TRACE("the customer window opened, 'uusi' pressed, closed untouched");
    kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, u"Asiakkaat"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    closeFront();
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Asiakk"_s), u"2.00"_s) << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Asiakk WHERE Nimi IS NULL OR Nimi = ''"_s), u"0.00"_s);

    // ---- values their checks refuse -------------------------------------------------
    SCOPED_TRACE("a new customer's business ID and direct-debit account refused");
    w = openRegister({u"Perustiedot"_s, u"Asiakkaat"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    typeAll(w, {{"Nimi", u"Kolmas Oy"_s}, {"YTunnus", u"1572860-1"_s}});
    EXPECT_TRUE(wasTold(u"Y-tunnuksen tarkistemerkki väärin."_s)) << toldSoFar().toStdString();
    EXPECT_EQ(text(w, u"YTunnus"_s), QString());
    // A wrong account typed and the window closed at once: the close checks
    // it, and Yes to its question gives the new customer up with it.
    ASSERT_NO_FATAL_FAILURE(typeInto(w, u"Suoraveloitustili"_s, u"FI21 1234 5600 0007 86"_s));
    prompts().answer(answer::Ok);
    prompts().answer(answer::Yes);
    closeFront();
    EXPECT_TRUE(wasTold(u"Pankkitili FI21 1234 5600 0007 86 virheellinen"_s))
        << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"Suljetaanko tallentamatta tietoja."_s)) << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Asiakk"_s), u"2.00"_s) << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Asiakk WHERE YTunnus = '1572860-1' OR "
                  "Suoraveloitustili LIKE 'FI21%86'"_s),
              u"0.00"_s);

    // ---- an unknown customer typed -----------------------------------------------
    SCOPED_TRACE("an unknown customer typed, then the right one");
    const QString dayText = QDate::currentDate().toString(u"d.M.yyyy"_s);
    w = openRegister({u"Myynti"_s, u"Laskut"_s});
    ASSERT_NE(w, nullptr);
    bool fresh = false;
    choosePopupItem(u"Tee uusi lasku"_s, &fresh);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    ASSERT_TRUE(fresh);
    typeAll(w, {{"Paivays", dayText}, {"As_nro", u"9999"_s}});
    EXPECT_TRUE(wasTold(u"Asiakasnumero 9999 ei löydy."_s)) << toldSoFar().toStdString();
    typeAll(w, {{"As_nro", u"2"_s}});
    ASSERT_NO_FATAL_FAILURE(typeItem(w->grid1(), 1, u"Asennus"_s, u"80"_s, u"1"_s, u"25,5"_s));
    kx::test::keepPicture(main(), "lasku_road_month_unknown_customer.png", QSize(1280, 900));
    // A letter slipped among the price's digits: the cell refuses the key
    // and says what it takes (it used to drop it without a word) in the hint
    // boxed under it, with no tooltip over the hint. Leaving the cell says
    // the price is wrong and stores nothing of the digits typed on (they
    // stood as 80 whatever was meant); the price is typed again whole.
    SCOPED_TRACE("a letter typed into the price");
    ASSERT_NO_FATAL_FAILURE(kx::test::typeInGridColumn(w->grid1(), u"Yks_hinta"_s, 1, u"8O"_s));
    auto* hint = w->grid1()->findChild<QLabel*>(u"kxRefusedKeyHint"_s);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(u"Vain numero: numerot"_s)) << hint->text().toStdString();
    EXPECT_FALSE(QToolTip::isVisible());
    const std::size_t toldBefore = prompts().shown().size();
    typeText(u"0\t"_s);
    ASSERT_EQ(prompts().shown().size(), toldBefore + 1) << toldSoFar().toStdString();
    EXPECT_TRUE(prompts().last().prompt.startsWith(u"Numerotieto '"_s))
        << prompts().last().prompt.toStdString();
    EXPECT_TRUE(w->grid1()->isEditing());
    press(Qt::Key_A, Qt::ControlModifier);
    typeText(u"80\t"_s);
    // ---- the first invoice saved as its customer's template, then reused --------
    SCOPED_TRACE("the first invoice saved as a template and reused");
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"ensimmainen"_s));
    ASSERT_EQ(text(w, u"Laskunro"_s), u"1001"_s);
    EXPECT_EQ(rows(u"SELECT Laskunro, As_nro FROM Laskut ORDER BY Laskunro"_s),
              (QStringList{u"1001.00|1.00"_s, u"1002.00|2.00"_s}))
        << toldSoFar().toStdString();
    if (w->button(u"lukitse"_s)->isChecked()) ASSERT_NO_FATAL_FAILURE(pressButton(w, u"lukitse"_s));
    prompts().answer(answer::Yes);  // saved as the customer's template
    click(w->findChild<QToolButton*>(u"Command4"_s));
    EXPECT_TRUE(wasTold(u"Tallennetaanko laskun tiedot asiakkaan vakiolaskuksi?"_s))
        << toldSoFar().toStdString();
    choosePopupItem(u"Tee uusi lasku"_s, &fresh);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    const QString third = text(w, u"Laskunro"_s);
    EXPECT_EQ(third, u"1003"_s);
    bool picked = false;
    onWindow<kx::runtime::HenkHaku>(
        [](kx::runtime::HenkHaku& search) { QTest::keyClick(&search, Qt::Key_Return); }, &picked);
    prompts().answer(answer::Yes);  // the new invoice's own fields are written over
    click(w->findChild<QToolButton*>(u"Command3"_s));
    EXPECT_TRUE(picked) << toldSoFar().toStdString();
    EXPECT_EQ(text(w, u"As_nro"_s), u"1"_s);
    closeFront();
    const QStringList refs = rows(u"SELECT Laskunro, Pankkiviite FROM Laskut ORDER BY Laskunro"_s);
    ASSERT_EQ(refs.size(), 3) << toldSoFar().toStdString();
    // Each invoice has the reference of its own number: 1003 never 1001's.
    EXPECT_EQ(refs.at(0), u"1001.00|10016"_s);
    EXPECT_EQ(refs.at(2), u"1003.00|10032"_s) << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT Laskunro, Yht_mk, Maksamatta FROM Laskut WHERE Laskunro = 1003"_s),
              QStringList{u"1003.00|251.00|251.00"_s});
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM LASKUT_MALLI WHERE Pankkiviite IS NOT NULL"_s), u"0.00"_s);

    // ---- a bank file paying more than its invoice ---------------------------------
    SCOPED_TRACE("a bank file paying 271,00 of the 251,00");
    const QString ktl = folder() + u"viitteet.txt"_s;
    ASSERT_NO_FATAL_FAILURE(writeKtl(ktl, u"12345600000785"_s, {{u"10032"_s, 27100}}));
    ASSERT_NO_FATAL_FAILURE(bookBankFile(u"FI2112345600000785"_s, ktl, 1));
    EXPECT_TRUE(wasTold(u"Kirjattu 271,00 e.  1 kpl."_s)) << toldSoFar().toStdString();
    // The 20,00 paid over stays on the invoice, as a payment typed by hand.
    EXPECT_EQ(rows(u"SELECT Laskunro, Maksut_mk, Maksamatta FROM Laskut WHERE Laskunro = 1003"_s),
              QStringList{u"1003.00|271.00|-20.00"_s})
        << toldSoFar().toStdString();

    // ---- the same file read twice --------------------------------------------------
    SCOPED_TRACE("the same bank file read again");
    choose({u"Myynti"_s, u"Maksujen kirjaus luettelosta"_s});
    QApplication::processEvents();
    kx::invoicing::bankfiles::FrmViite* viite = nullptr;
    for (auto* shown : main().findChildren<kx::invoicing::bankfiles::FrmViite*>())
        if (shown->isVisible()) viite = shown;
    ASSERT_NE(viite, nullptr) << toldSoFar().toStdString();
    // The account chosen again from its list reads its file anew.
    auto* account = viite->findChild<QComboBox*>();
    ASSERT_NE(account, nullptr);
    reach(account);
    click(account);
    QApplication::processEvents();
    press(Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_GE(viite->vaSpread1->lastDataRow(), 1);
    ASSERT_TRUE(viite->Btn_Kirjaa->isEnabled()) << toldSoFar().toStdString();
    // Told at once that the file's payments are booked: no voucher number
    // is asked for a run that books nothing (it once was, and the run then
    // said "Kirjattu 0,00 e."), and nothing is booked twice.
    const std::size_t before = prompts().shown().size();
    reach(viite);
    click(viite->Btn_Kirjaa);
    ASSERT_EQ(prompts().shown().size(), before + 1) << toldSoFar().toStdString();
    EXPECT_EQ(
        prompts().last().prompt,
        u"Tiedoston maksut on jo kirjattu: 1 kpl, 271,00 e.\r\nNiitä ei kirjata uudelleen."_s);
    EXPECT_FALSE(viite->Btn_Kirjaa->isEnabled());
    EXPECT_TRUE(viite->vaSpread1->text(11, 1).startsWith(u"Maksu on jo kirjattu"_s))
        << viite->vaSpread1->text(11, 1).toStdString();
    kx::test::keepPicture(main(), "lasku_road_month_read_twice.png", QSize(1280, 900));
    if (auto* sub = qobject_cast<QMdiSubWindow*>(viite->parentWidget()))
        sub->close();
    else
        closeWindow(viite);
    QApplication::processEvents();
    EXPECT_EQ(rows(u"SELECT Lasku_nro, Maksut_mk FROM Maksut ORDER BY ID"_s),
              QStringList{u"1003.00|271.00"_s});

    // The open invoices as the report lists them: the overpayment among them.
    const QString today = QDate::currentDate().toString(u"d.M.yyyy"_s);
    reportSays({u"Raportit"_s, u"Avoimet laskut"_s}, {{1, true, today}}, u"avoimet_kk.pdf"_s,
               "lasku_road_month_open.png",
               {u"Avoimet laskut"_s, u"1001"_s, u"1002"_s, u"1003"_s, u"-20,00"_s});
    kx::test::expectRoadInvariants(prompts());
}

}  // namespace

namespace {

// The first invoice of a new company opened with no date, due date, term or
// interest and was stored so (every date Null), after which "Tee uusi lasku"
// refused with "Laskun päiväys puuttuu tai on virheellinen". It is dated
// today with the company's term and the due date of it, as every later new
// invoice is, and an invoice whose date is typed away is not stored without
// a question.
TEST_F(LaskuRoad, TheFirstInvoiceOfANewCompanyIsDatedWithTheCompanysTerm) {
    ASSERT_NO_FATAL_FAILURE(startWithCustomers());
    const QDate today = QDate::currentDate();
    kx::reg::RegisterWindow* w = openRegister({u"Myynti"_s, u"Laskut"_s});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text(w, u"Laskunro"_s), u"1001"_s);
    EXPECT_EQ(kx::core::parseDateText(text(w, u"Paivays"_s)), today);
    EXPECT_EQ(kx::core::parseDateText(text(w, u"Erapv"_s)), today.addDays(14));
    EXPECT_EQ(kx::core::parseDateText(text(w, u"Toimituspv"_s)), today);
    EXPECT_EQ(text(w, u"Maksuehto"_s), u"14 pv netto"_s);
    kx::test::keepPicture(main(), "lasku_road_first_invoice.png", QSize(1280, 900));

    // Only the customer and a row typed: the invoice is stored with its dates.
    typeAll(w, {{"As_nro", u"1"_s}});
    ASSERT_NO_FATAL_FAILURE(typeItem(w->grid1(), 1, u"Suunnittelu"_s, u"100"_s, u"2"_s, u"25,5"_s));

    // The date typed away: leaving asks, and No keeps the invoice on screen unstored.
    reach(w);
    click(field(w, u"Paivays"_s));
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Delete);
    press(Qt::Key_Tab);
    prompts().answer(answer::No);
    closeFront();
    EXPECT_TRUE(wasTold(u"Laskun päiväys puuttuu.\n\nTallennetaanko lasku ilman päiväystä?"_s))
        << toldSoFar().toStdString();
    ASSERT_EQ(front<kx::reg::RegisterWindow>(), w) << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Laskut"_s), u"0.00"_s);

    // The date typed again, the invoice is stored as the window closes.
    typeAll(w, {{"Paivays", today.toString(u"d.M.yyyy"_s)}});
    closeFront();
    EXPECT_EQ(rows(u"SELECT Laskunro, As_nro, Format(Paivays, 'yyyy-mm-dd'), "
                   "Format(Erapv, 'yyyy-mm-dd'), Format(Toimituspv, 'yyyy-mm-dd'), Maksuehto, "
                   "Yht_mk FROM Laskut"_s),
              QStringList{u"1001.00|1.00|"_s + today.toString(Qt::ISODate) + u'|' +
                          today.addDays(14).toString(Qt::ISODate) + u'|' +
                          today.toString(Qt::ISODate) + u"|14 pv netto|251.00"_s})
        << toldSoFar().toStdString();

    // "Tee uusi lasku" goes on from it with the next invoice, dated as well.
    w = openRegister({u"Myynti"_s, u"Laskut"_s});
    ASSERT_NE(w, nullptr);
    bool fresh = false;
    choosePopupItem(u"Tee uusi lasku"_s, &fresh);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    EXPECT_TRUE(fresh);
    EXPECT_FALSE(wasTold(u"Laskun päiväys puuttuu tai on virheellinen"_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(text(w, u"Laskunro"_s), u"1002"_s);
    EXPECT_EQ(kx::core::parseDateText(text(w, u"Paivays"_s)), today);
    closeFront();
    kx::test::expectRoadInvariants(prompts());
}

// A credit note printed on the barcode form: headed as a credit note, it
// asks no payment. It once printed "Maksettava EUR -125,50" with a giro,
// a due date and the advice to pay with the reference.
TEST_F(LaskuMonth, ACreditNotePrintsAsACreditNoteAndAsksNoPayment) {
    ASSERT_NO_FATAL_FAILURE(typeInvoiceAndItsCreditNote());
    printCreditNote(
        {u"Raportit"_s, u"Laskulomakkeet"_s, u"Lomake1/Viivakoodit"_s}, u"1002"_s,
        {u"Lasku & Tuote Oy"_s, u"Asiakas Aalto Oy"_s, u"Suunnittelu, hyvitys"_s, u"125,50"_s},
        creditWords(), paymentWords(), "lasku_road_credit_note.png");
    // The invoice it credits still asks its payment on the same form.
    printInvoiceForm({u"Raportit"_s, u"Laskulomakkeet"_s, u"Lomake1/Viivakoodit"_s}, u"1001"_s,
                     u"FI21 1234 5600 0007 85"_s, {u"LASKU"_s, u"Maksettava EUR"_s}, {},
                     "lasku_road_invoice_after_credit.png");
    kx::test::expectRoadInvariants(prompts());
}

// The Swedish, English and Spanish invoice forms printed a credit note with
// its amount to pay, due date, penalty interest, reference advice and giro.
// Each now heads it as a credit note in its own language and asks no
// payment; the invoice it credits still asks its payment on the same form.
TEST_F(LaskuMonth, AForeignLanguageCreditNoteAsksNoPaymentInItsOwnLanguage) {
    ASSERT_NO_FATAL_FAILURE(typeInvoiceAndItsCreditNote());
    struct Form {
        QString item;
        QStringList credit, payment;
        const char *picture, *invoicePicture;
    };
    const QStringList giro{u"Saaja Mottagare"_s, u"Viitenro Ref.nr"_s};
    const Form forms[] = {
        {u"Ruotsinkielinen lasku"_s,
         {u"KREDITNOTA"_s, u"Gottgörelse EUR"_s, u"Kreditnota, inget att betala."_s},
         {u"Att betala EUR"_s, u"Förfallodag"_s, u"Dröjsmålsränta"_s, u"Ange referensnumret"_s},
         "lasku_road_credit_note_sv.png",
         "lasku_road_invoice_sv.png"},
        {u"Englanninkielinen lasku"_s,
         {u"CREDIT NOTE"_s, u"Credit EUR"_s, u"Credit note, nothing to pay."_s},
         {u"Amount due EUR"_s, u"Due date"_s, u"Penalty interest"_s,
          u"Please quote the reference"_s},
         "lasku_road_credit_note_uk.png",
         "lasku_road_invoice_uk.png"},
        {u"Espanjankielinen lasku"_s,
         {u"FACTURA RECTIFICATIVA"_s, u"Abono EUR"_s, u"nada que pagar."_s},
         {u"A pagar EUR"_s, u"Vencimiento"_s, u"Interés de demora"_s, u"Indique la referencia"_s},
         "lasku_road_credit_note_es.png",
         "lasku_road_invoice_es.png"},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.item.toStdString());
        const QStringList menu{u"Raportit"_s, u"Laskulomakkeet"_s, f.item};
        const QStringList payment = f.payment + giro;
        printCreditNote(
            menu, u"1002"_s,
            {u"Lasku & Tuote Oy"_s, u"Asiakas Aalto Oy"_s, u"Suunnittelu, hyvitys"_s, u"125,50"_s},
            f.credit, payment, f.picture);
        const QString invoice = folder() + u"lasku1001_"_s +
                                QString::fromLatin1(f.picture).replace(u".png"_s, u".pdf"_s);
        ASSERT_NO_FATAL_FAILURE(reportToPdf(menu, {{0, false, u"1001"_s}, {0, true, u"1001"_s}},
                                            invoice, f.invoicePicture));
        const QString printed = pdfText(invoice);
        for (const QString& word : payment)
            EXPECT_TRUE(printed.contains(word)) << word.toStdString() << " not in:\n"
                                                << printed.toStdString();
        EXPECT_FALSE(printed.contains(f.credit.first())) << printed.toStdString();
    }
    kx::test::expectRoadInvariants(prompts());
}

}  // namespace

// A single invoice number typed over a criteria row that held one value
// kept the old value in the row's to box: the reversed range selected
// nothing, and the e-invoice send of a credit note to an e-invoiced customer
// said "Verkkolaskuja ei löydy". And a second send of the same day wrote over
// the day's batch without a word, though it may have been sent already. The
// row follows the number typed (a range stays a range), and the day's batch
// is replaced only when the user says so, else the new one goes beside it.
TEST_F(LaskuMonth, ANumberTypedAloneSendsThatInvoiceAndTheDaysBatchIsNotLostUnasked) {
    ASSERT_NO_FATAL_FAILURE(startWithCustomers());
    ASSERT_NO_FATAL_FAILURE(typeOneInvoice());
    ASSERT_NO_FATAL_FAILURE(typeNewInvoice({u"Myynti"_s, u"Laskut"_s}, u"2"_s, u"Asennus"_s,
                                           u"80"_s, u"1"_s, u"25,5"_s));
    ASSERT_NO_FATAL_FAILURE(typeNewInvoice({u"Myynti"_s, u"Laskut"_s}, u"2"_s,
                                           u"Asennus, hyvitys"_s, u"80"_s, u"-1"_s, u"25,5"_s));
    ASSERT_EQ(one(u"SELECT Yht_mk FROM Laskut WHERE Laskunro = 1003"_s), u"-100.40"_s);
    const QString einvoices = folder() + u"verkkolaskut/"_s;
    const QString day = u"finvoice"_s + QDate::currentDate().toString(u"yyyyMMdd"_s);
    const auto numbersIn = [&](const QString& name) {
        static const QRegularExpression number(u"<InvoiceNumber>(\\d+)</InvoiceNumber>"_s);
        const QString batch = QString::fromLatin1(fileBytes(einvoices + name));
        QStringList numbers;
        for (auto m = number.globalMatch(batch); m.hasNext();) numbers << m.next().captured(1);
        return numbers.join(u' ');
    };
    const struct {
        const char *from, *to, *boxes;
        int answer;  // to the question of the day's batch; 0 when none is asked
        const char *file, *numbers, *daysBatch;
    } rounds[] = {
        {"1001", nullptr, "1001-1001", 0, "", "1001", "1001"},
        {"1003", nullptr, "1003-1003", answer::No, "_2", "1003", "1001"},
        {"1001", "1003", "1001-1003", answer::Yes, "", "1001 1002 1003", "1001 1002 1003"},
        {"1002", nullptr, "1002-1003", answer::Cancel, nullptr, "", "1001 1002 1003"},
    };
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.boxes);
        QString boxes;
        bool asked = false;
        onWindow<RptRajaus>(
            [&](RptRajaus& d) {
                kx::test::activate(d);
                click(d.Text1[0]);
                typeText(QString::fromLatin1(r.from));
                if (r.to) {
                    click(d.Text2[0]);
                    typeText(QString::fromLatin1(r.to));
                }
                click(d.CmdToWindow);
                boxes = d.Text1[0]->text() + u'-' + d.Text2[0]->text();
            },
            &asked);
        prompts().clear();
        if (r.answer) prompts().answer(r.answer);
        choose({u"Lähetys"_s, u"Verkkolaskujen lähetys (poistuva ohjelma)"_s});
        QApplication::processEvents();
        ASSERT_TRUE(asked);
        EXPECT_EQ(boxes, QString::fromLatin1(r.boxes));
        EXPECT_FALSE(wasTold(u"Verkkolaskuja ei löydy."_s)) << toldSoFar().toStdString();
        EXPECT_EQ(wasTold(u"Tämän päivän verkkolaskutiedosto "_s + einvoices + day +
                          u".xml on jo olemassa."_s),
                  r.answer != 0)
            << toldSoFar().toStdString();
        if (r.file)
            EXPECT_EQ(numbersIn(day + QString::fromLatin1(r.file) + u".xml"_s),
                      QString::fromLatin1(r.numbers));
        EXPECT_EQ(numbersIn(day + u".xml"_s), QString::fromLatin1(r.daysBatch));
        bool shown = false;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == u"frmVerkkolaskut"_s) {
                shown = true;
                top->close();
            }
        EXPECT_EQ(shown, r.file != nullptr);
        kx::test::activate(main());
    }
    EXPECT_EQ(QDir(einvoices).entryList({u"*.xml"_s}, QDir::Files),
              (QStringList{day + u".xml"_s, day + u"_2.xml"_s}));
    // The credit note's message told its terms of payment and left it open
    // for the buyer's bank to offer for payment.
    const QByteArray credit = fileBytes(einvoices + day + u"_2.xml"_s);
    EXPECT_FALSE(credit.contains("<PaymentTermsFreeText>")) << credit.toStdString();
    EXPECT_TRUE(credit.contains("<PaymentStatusCode>PAID</")) << credit.toStdString();
    EXPECT_EQ(finvoiceProblems(credit), QString());
    kx::test::expectRoadInvariants(prompts());
}

// A window opened from the menu and closed, then asked for again with the
// invoice window open, showed nothing and said nothing: the closed window
// was still held, waiting to be deleted, and "shown" in a frame the work area
// no longer had. It opens anew, in front, each time it is asked for.
TEST_F(LaskuRoad, AWindowClosedAndAskedForAgainOpensInFrontOfTheInvoices) {
    ASSERT_NO_FATAL_FAILURE(startWithCustomers());
    ASSERT_NO_FATAL_FAILURE(typeOneInvoice());
    kx::reg::RegisterWindow* w = openRegister({u"Myynti"_s, u"Viitetapahtumat"_s});
    ASSERT_NE(w, nullptr);
    typeAll(w, {{"Pankkitili", u"FI2112345600000785"_s},
                {"Tiedostonimi", folder() + u"viitteet.txt"_s},
                {"Kirjanpitotili", u"1910"_s}});
    closeFront();
    const struct {
        const char *item, *window;
    } windows[] = {{"Maksujen kirjaus luettelosta", "FrmViite"},
                   {"Maksujen kirjaus - myyntilaskut", "MaksujenKirjausMyynti"}};
    for (const auto& c : windows) {
        SCOPED_TRACE(c.item);
        const QStringList item{u"Myynti"_s, QString::fromUtf8(c.item)};
        const QString name = QString::fromLatin1(c.window);
        choose(item);
        ASSERT_NE(frontWindow(), nullptr) << toldSoFar().toStdString();
        ASSERT_EQ(frontWindow()->objectName(), name) << toldSoFar().toStdString();
        closeFront();
        kx::reg::RegisterWindow* invoices = openRegister({u"Myynti"_s, u"Laskut"_s});
        ASSERT_NE(invoices, nullptr);
        // Twice, as the user clicked when nothing came.
        for (int click = 0; click < 2; ++click) {
            choose(item);
            QWidget* front = frontWindow();
            ASSERT_NE(front, nullptr);
            EXPECT_EQ(front->objectName(), name) << toldSoFar().toStdString();
            EXPECT_TRUE(front->isVisible());
            kx::test::keepPicture(main(), "lasku_road_window_again.png", QSize(1280, 900));
        }
        closeFront();
        ASSERT_EQ(frontWindow(), invoices);
        closeFront();
    }
    kx::test::expectRoadInvariants(prompts());
}

namespace {

// A sales invoice whose delivery date was emptied after the invoice date
// filled it was stored without one, and the open invoices, chosen by the
// delivery date, left it out: it is stored with its invoice date.
TEST_F(LaskuRoad, AnInvoiceStoredWithoutItsDeliveryDateTakesItsDate) {
    ASSERT_NO_FATAL_FAILURE(startWithCustomers());
    kx::reg::RegisterWindow* w = openRegister({u"Myynti"_s, u"Laskut"_s});
    ASSERT_NE(w, nullptr);
    typeAll(w, {{"Paivays", u"2.1.2027"_s}, {"As_nro", u"1"_s}});
    ASSERT_NO_FATAL_FAILURE(emptyField(w, u"Toimituspv"_s));
    EXPECT_EQ(text(w, u"Toimituspv"_s), QString());
    ASSERT_NO_FATAL_FAILURE(typeItem(w->grid1(), 1, u"Suunnittelu"_s, u"100"_s, u"1"_s, u"25,5"_s));
    closeFront();
    EXPECT_EQ(one(u"SELECT Format(Toimituspv, 'd.m.yyyy') FROM Laskut WHERE Laskunro = 1001"_s),
              u"2.1.2027"_s)
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

}  // namespace
