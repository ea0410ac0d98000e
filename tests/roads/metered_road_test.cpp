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

#include "common/grid_typing.h"
#include "common/schema_check.h"
#include "invariants.h"
#include "month.h"
#include "dispatch/RptRajaus.h"
#include "documents/document_support.h"
#include "invoicing/bankfiles/viite_window.h"
#include "invoicing/contracts/batch_boxes_panel.h"
#include "invoicing/einvoice/frm_verkkolaskut.h"
#include "invoicing/metered/price_change_window.h"
#include "invoicing/metered/readings_window.h"
#include "invoicing/metered/vesilaskut_window.h"
#include "invoicing/payments/payments_window.h"
#include "platform/grid/spread_grid.h"
#include "platform/report/preview_window.h"
#include "road.h"
#include "road_outputs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;
namespace answer = kx::platform::ui::answer;
using kx::test::click;
using kx::test::press;
using kx::test::typeText;

namespace {

class MeteredRoad : public kx::test::RoadOutputs {
  protected:
    QString value(const QString& sql) {
        const QStringList r = rows(sql);
        return r.isEmpty() ? u"<none>"_s : r.first();
    }

    // The preview in front saved as PDF from its toolbar, then closed.
    void savePreview(const QString& pdf) {
        kx::platform::report::PreviewWindow* preview = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<kx::platform::report::PreviewWindow*>(top);
                p && p->isVisible())
                preview = p;
        ASSERT_NE(preview, nullptr) << toldSoFar().toStdString();
        QAction* save = preview->findChild<QAction*>(u"savePdf"_s);
        ASSERT_NE(save, nullptr);
        QWidget* button = nullptr;
        for (QToolBar* bar : preview->findChildren<QToolBar*>())
            if (QWidget* b = bar->widgetForAction(save)) button = b;
        ASSERT_NE(button, nullptr);
        {
            auto answered = answerFileDialogs(pdf);
            click(button);
            ASSERT_EQ(*answered.answered, 1);
        }
        closeWindow(preview);
    }

    // A box of the criteria dialog: the row, its "from" or "to" box, the text.
    struct Criterion {
        int row;
        bool to;
        QString text;
    };
    // A report command of the menu run to the window with the criteria
    // typed, the report then saved as PDF; the PDF's text.
    QString reportText(const QStringList& menu, const QList<Criterion>& criteria = {}) {
        bool asked = false;
        onWindow<kx::dispatch::RptRajaus>(
            [criteria](kx::dispatch::RptRajaus& d) {
                // Typed once the dialog is up and has the keyboard.
                ASSERT_TRUE(kx::test::activate(d));
                for (const Criterion& c : criteria) {
                    click(c.to ? d.Text2[c.row] : d.Text1[c.row]);
                    typeText(c.text + u"\t"_s);
                }
                click(d.CmdToWindow);
            },
            &asked);
        choose(menu);
        EXPECT_TRUE(asked) << toldSoFar().toStdString();
        if (menu.first() != u"Raportit"_s) return {};
        const QString pdf = folder() + menu.last() + u".pdf"_s;
        savePreview(pdf);
        return kx::test::pdfText(pdf);
    }

    // A toolbar button of the register window and the item of the menu it
    // pops up, picked as the mouse picks it.
    void pick(kx::reg::RegisterWindow* w, const QString& button, const QString& item) {
        bool found = false;
        onWindow(u"MnuPopUp"_s, [&found, item](QWidget* shown) {
            auto* menu = static_cast<QMenu*>(shown);
            for (QAction* a : menu->actions())
                if (a->text().remove(u'&') == item) {
                    found = true;
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                      menu->actionGeometry(a).center());
                    return;
                }
            menu->close();
        });
        pressButton(w, button);
        expectAllWindowsHandled();
        ASSERT_TRUE(found) << item.toStdString() << " is not in the menu";
    }

    // The company, a customer with the address the invoice goes to, the
    // customer's meter, water (or heat) billed by the reading, and the
    // meter's billing basis for it.
    void typeBasicData(const QString& company, const QString& product, const QString& unit) {
        auto* w = openRegister({u"Perustiedot"_s, u"Laskuttajatiedot"_s});
        ASSERT_NE(w, nullptr);
        typeInto(w, u"Nimi"_s, company + u"\t"_s);
        typeInto(w, u"Katuosoite"_s, u"Rantatie 1\t"_s);
        typeInto(w, u"Postinro"_s, u"40100\t"_s);
        typeInto(w, u"Postitmp"_s, u"JYVÄSKYLÄ\t"_s);
        typeInto(w, u"YTunnus"_s, u"1572860-0\t"_s);
        typeInto(w, u"P_tili_1"_s, u"FI21 1234 5600 0007 85\t"_s);
        typeInto(w, u"BIC1"_s, u"NDEAFIHH\t"_s);
        // The e-invoices' own address and operator, and the folder the
        // batches are written into.
        QDir().mkpath(folder() + u"verkkolaskut"_s);
        typeInto(w, u"IBAN6"_s, u"003715728600\t"_s);
        typeInto(w, u"BIC6"_s, u"003723327487\t"_s);
        typeInto(w, u"Verkkolaskukansio"_s, folder() + u"verkkolaskut\t"_s);
        kx::test::keepPicture(main(), (core() + u"_road_company.png"_s).toStdString().c_str(),
                              QSize(1280, 900));
        closeFront();
        ASSERT_EQ(value(u"SELECT Nimi, Postitmp FROM Yhtio"_s), company + u"|JYVÄSKYLÄ"_s)
            << toldSoFar().toStdString();

        w = openRegister({u"Perustiedot"_s, u"Asiakkaat"_s});
        ASSERT_NE(w, nullptr);
        typeInto(w, u"Nimi"_s, u"Aalto Anna\t"_s);
        typeInto(w, u"Katuosoite"_s, u"Koivukuja 2\t"_s);
        typeInto(w, u"Postinro"_s, u"40200\t"_s);
        typeInto(w, u"Postitmp"_s, u"JYVÄSKYLÄ\t"_s);
        // Invoiced as e-invoices.
        typeInto(w, u"Laskutustapa"_s, u"VERKKOLASKU\t"_s);
        typeInto(w, u"IBAN1"_s, u"003701234562\t"_s);
        typeInto(w, u"BIC1"_s, u"003723327487\t"_s);
        closeFront();
        ASSERT_EQ(value(u"SELECT Laskutustapa, IBAN1 FROM Asiakk"_s), u"VERKKOLASKU|003701234562"_s)
            << toldSoFar().toStdString();
        w = openRegister({u"Perustiedot"_s, u"Mittarit"_s});
        ASSERT_NE(w, nullptr);
        typeInto(w, u"Mittarinumero"_s, u"M-100\t"_s);
        typeInto(w, u"Asiakasnumero"_s, u"1001\t"_s);
        closeFront();
        w = openRegister({u"Perustiedot"_s, u"Tuotteet"_s});
        ASSERT_NE(w, nullptr);
        typeInto(w, u"Tuotekoodi"_s, product + u"\t"_s);
        typeInto(w, u"Nimike"_s, product + u"\t"_s);
        typeInto(w, u"Yks"_s, unit + u"\t"_s);
        typeInto(w, u"Yks_hinta_netto"_s, u"2,40\t"_s);
        typeInto(w, u"Alv_pros"_s, u"25,5\t"_s);
        typeInto(w, u"Ryhma"_s, u"TASAUS\t"_s);
        closeFront();
        w = openRegister({u"Perustiedot"_s, u"Mittarien laskutusperusteet"_s});
        ASSERT_NE(w, nullptr);
        typeInto(w, u"MittariID"_s, u"1001\t"_s);
        typeInto(w, u"MaksulajiID"_s, product + u"\t"_s);
        typeInto(w, u"Maara"_s, u"50\t"_s);
        closeFront();
        ASSERT_EQ(value(u"SELECT Asiakasnum, MaksulajiID, Yksikkohinta FROM Laskutusrivit"_s),
                  u"1001.00|"_s + product + u"|2.40"_s)
            << toldSoFar().toStdString();
    }

    // A reading of the meter from the start of the year to midsummer: 60 units.
    void typeReading() {
        auto* w = openRegister({u"Perustiedot"_s, u"Mittarilukemat"_s});
        ASSERT_NE(w, nullptr);
        typeInto(w, u"MittariID"_s, u"1001\t"_s);
        typeInto(w, u"EdPaivays"_s, u"1.1.2026\t"_s);
        typeInto(w, u"EdLukema"_s, u"100\t"_s);
        typeInto(w, u"Paivays"_s, u"30.6.2026\t"_s);
        typeInto(w, u"Lukema"_s, u"160\t"_s);
        closeFront();
        ASSERT_EQ(value(u"SELECT MittariID, EdLukema, Lukema, Kulutus FROM Lukemat"_s),
                  u"1001.00|100.00|160.00|60.00"_s)
            << toldSoFar().toStdString();
    }

    // The balancing run of the period from the generation window.
    void generateInvoices() {
        choose({u"Laskutus"_s, u"Laskujen muodostus"_s});
        auto* w = front<kx::invoicing::metered::Vesilaskut>();
        ASSERT_NE(w, nullptr) << toldSoFar().toStdString();
        reach(w);
        QLineEdit* period = w->Frame1->box(5);
        click(period);
        typeText(u"1.1.-30.6.2026\t"_s);
        click(w->cbTasauslaskutus);
        ASSERT_TRUE(w->cbTasauslaskutus->isChecked());
        kx::test::keepPicture(*w, (core() + u"_road_generation.png"_s).toStdString().c_str(),
                              QSize(1100, 800));
        prompts().answer(answer::Ok);  // "Jatketaanko?"
        click(w->Command1);
        EXPECT_TRUE(wasTold(u"Laskujen muodostus valmis. Muodostettiin 1 lasku."_s))
            << toldSoFar().toStdString();
        closeWindow(w);
        // 60 × 2,40 = 144,00; VAT 25,5 % 36,72.
        ASSERT_EQ(value(u"SELECT Laskunro, As_nro, ALV_netto, Alv_mk, Yht_mk, Maksamatta "
                        "FROM Laskut"_s),
                  u"1001.00|1001.00|144.00|36.72|180.72|180.72"_s)
            << toldSoFar().toStdString();
        EXPECT_EQ(value(u"SELECT Laskutettu FROM Lukemat"_s), u"1001.00"_s);
    }

    // The invoice previewed from the invoice window and saved as PDF: its
    // text, and the bank barcode read from the rendered page against the
    // invoice's account, amount, reference and due date.
    void previewAndSave() {
        auto* w = openRegister({u"Myynti"_s, u"Laskut"_s});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(text(w, u"Laskunro"_s), u"1001"_s);
        ASSERT_NO_FATAL_FAILURE(pick(w, u"esikatsele"_s, u"Lomake1/Viivakoodit"_s));
        const QString pdf = folder() + u"lasku1001.pdf"_s;
        ASSERT_NO_FATAL_FAILURE(savePreview(pdf));
        closeFront();

        const QString printed = kx::test::pdfText(pdf);
        for (const QString& word : {u"1001"_s, u"Aalto Anna"_s, u"Koivukuja 2"_s, u"180,72"_s,
                                    u"FI21 1234 5600 0007 85"_s})
            EXPECT_TRUE(printed.contains(word)) << word.toStdString() << " not in:\n"
                                                << printed.toStdString();
        kx::test::keepPicture(pdf, core() + u"_road_invoice.png"_s);

        // Version 4 of the bank barcode: the account's 16 digits, the euros
        // and cents, the reference and the due date.
        const QString reference = value(u"SELECT Pankkiviite FROM Laskut"_s);
        QDate due;
        {
            auto db = openCompany();
            auto rs = db.openRecordset(u"SELECT Erapv FROM Laskut"_s,
                                       kx::platform::db::RecordsetType::Snapshot);
            if (!rs.eof()) due = rs.value(0).toDate();
        }
        ASSERT_TRUE(due.isValid());
        const QString expected = u"4"_s + u"2112345600000785"_s + u"00018072"_s + u"000"_s +
                                 QString(reference).remove(u' ').rightJustified(20, u'0') +
                                 due.toString(u"yyMMdd"_s);
        kx::test::TempFolder pages;
        EXPECT_EQ(kx::test::barcodesOnPage(pdf, 1, pages), QStringList{expected});
        barcode_ = expected;
    }

    // The e-invoice batch of an invoice, sent from the menu with the invoice
    // number as its criterion; the batch's one message, checked against the
    // public Finvoice schema.
    QByteArray sendEInvoiceOf(const QString& invoice) {
        const QStringList before =
            QDir(folder() + u"verkkolaskut"_s).entryList({u"*.xml"_s}, QDir::Files);
        reportText({u"Lähetys"_s, u"Verkkolaskujen lähetys (poistuva ohjelma)"_s},
                   {{0, false, invoice}});
        // The batch is listed in its window, ready to be sent.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return front<kx::invoicing::frmVerkkolaskut>() != nullptr; }, 5000));
        auto* batch = front<kx::invoicing::frmVerkkolaskut>();
        EXPECT_NE(batch, nullptr) << toldSoFar().toStdString();
        if (!batch) return {};
        kx::test::keepPicture(*batch, (core() + u"_road_einvoices.png"_s).toStdString().c_str());
        closeWindow(batch);
        QStringList batches =
            QDir(folder() + u"verkkolaskut"_s).entryList({u"*.xml"_s}, QDir::Files);
        for (const QString& old : before) batches.removeAll(old);
        EXPECT_EQ(batches.size(), 1) << toldSoFar().toStdString();
        if (batches.size() != 1) return {};
        QFile file(folder() + u"verkkolaskut/"_s + batches.first());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Each message follows its routing envelope: from its XML
        // declaration to the next envelope.
        QList<QByteArray> messages;
        for (qsizetype at = bytes.indexOf("<?xml "); at >= 0; at = bytes.indexOf("<?xml ", at + 1)) {
            const qsizetype end = bytes.indexOf("<SOAP-ENV:Envelope", at);
            messages << bytes.mid(at, end < 0 ? -1 : end - at);
        }
        EXPECT_EQ(messages.size(), 1) << bytes.toStdString();
        if (messages.size() != 1) return {};
        EXPECT_EQ(kx::test::schemaProblems(messages.first(), u"finvoice/Finvoice2.01.xsd"_s),
                  QString());
        return bytes;
    }
    void sendEInvoice() {
        const QByteArray bytes = sendEInvoiceOf(u"1001"_s);
        ASSERT_FALSE(bytes.isEmpty());
        for (const QByteArray& element :
             {QByteArray("<InvoiceNumber>1001</InvoiceNumber>"),
              QByteArray("<InvoiceTotalVatIncludedAmount AmountCurrencyIdentifier=\"EUR\">180,72<"),
              "<VirtualBankBarcode>" + barcode_.toLatin1() + "</VirtualBankBarcode>",
              QByteArray("<eb:PartyId>003701234562</eb:PartyId>")})
            EXPECT_TRUE(bytes.contains(element)) << element.toStdString();
    }

    // 50,00 typed by hand in the payment entry window.
    void typePayment() {
        choose({u"Myynti"_s, u"Maksujen kirjaus"_s});
        auto* w = front<kx::invoicing::Makskir1>();
        ASSERT_NE(w, nullptr) << toldSoFar().toStdString();
        auto* grid = w->Spread1;
        reach(w);
        click(grid->viewport(), grid->visualRect(grid->model()->index(0, 0)).center());
        const QString today = QDate::currentDate().toString(u"d.M.yyyy"_s);
        typeText(u"1001\t"_s + today + u"\t1910\t1\tOsamaksu\t50\n"_s);
        closeFront();
        EXPECT_EQ(value(u"SELECT Lasku_nro, Maksut_mk FROM Maksut"_s), u"1001.00|50.00"_s)
            << toldSoFar().toStdString();
        EXPECT_EQ(value(u"SELECT Maksamatta FROM Laskut"_s), u"130.72"_s);
        // The open invoices and the payments received, as the reports show them.
        // The open amounts are computed to the delivery date asked.
        const QString open =
            reportText({u"Raportit"_s, u"Avoimet laskut"_s}, {{1, true, u"31.12.2027"_s}});
        for (const QString& word : {u"1001"_s, u"Aalto Anna"_s, u"180,72"_s, u"130,72"_s})
            EXPECT_TRUE(open.contains(word)) << word.toStdString() << " not in:\n"
                                             << open.toStdString();
        const QString paid = reportText({u"Raportit"_s, u"Suoritukset"_s});
        for (const QString& word : {u"1001"_s, u"50,00"_s})
            EXPECT_TRUE(paid.contains(word)) << word.toStdString() << " not in:\n"
                                             << paid.toStdString();
    }

    // The rest from a reference-payment file of the company's account,
    // written as the bank writes it: 90-character records, a batch header
    // (0), the payment (3) and the batch totals (9).
    void bookReferenceFile() {
        const QString file = folder() + u"viite.txt"_s;
        auto* w = openRegister({u"Myynti"_s, u"Viitetapahtumat"_s});
        ASSERT_NE(w, nullptr);
        typeInto(w, u"Pankkitili"_s, u"FI2112345600000785\t"_s);
        typeInto(w, u"Tiedostonimi"_s, file + u"\t"_s);
        typeInto(w, u"Kirjanpitotili"_s, u"1910\t"_s);
        closeFront();

        const QString reference =
            value(u"SELECT Pankkiviite FROM Laskut WHERE Laskunro = 1001"_s).remove(u' ');
        auto pad = [](const QString& t, int n) { return t.leftJustified(n, u' ', true); };
        const QString day = QDate::currentDate().toString(u"yyMMdd"_s);
        // kind, date, time, bank, account
        const QString header = pad(u"0"_s + day + u"1200"_s + u"12345600000785"_s, 90);
        // kind, account, booked, paid, archive id, reference, payer, currency
        // (1 euro), name source, amount in cents, correction, channel, feedback.
        const QString payment = u"3"_s + u"12345600000785"_s + day + day +
                                pad(day + u"1234ABC001"_s, 16) + reference.rightJustified(20, u'0') +
                                pad(u"AALTO ANNA"_s, 12) + u"1"_s + u" "_s +
                                u"0000013072"_s + u"0"_s + u"A"_s + u" "_s;
        const QString totals =
            pad(u"9"_s + u"000001"_s + u"00000013072"_s + u"000000"_s + u"00000000000"_s, 90);
        ASSERT_EQ(payment.size(), 90);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write((QStringList{header, payment, totals}.join(u"\r\n"_s) + u"\r\n"_s).toLatin1());
        out.close();

        choose({u"Myynti"_s, u"Maksujen kirjaus luettelosta"_s});
        auto* viite = front<kx::invoicing::bankfiles::FrmViite>();
        ASSERT_NE(viite, nullptr) << toldSoFar().toStdString();
        ASSERT_EQ(viite->vaSpread1->rowCount(), 1) << toldSoFar().toStdString();
        kx::test::keepPicture(main(), (core() + u"_road_reference.png"_s).toStdString().c_str(),
                              QSize(1280, 900));
        prompts().type(u"2"_s);        // the voucher number
        prompts().answer(answer::Yes);  // booked
        reach(viite);
        click(viite->Btn_Kirjaa);
        closeFront();
        EXPECT_TRUE(wasTold(u"Kirjattu 130,72 e.  1 kpl."_s)) << toldSoFar().toStdString();
        EXPECT_EQ(value(u"SELECT Sum(Maksut_mk) FROM Maksut"_s), u"180.72"_s)
            << toldSoFar().toStdString();
    }

    // The estimate fee type, 2,40 a cubic metre without VAT.
    void typeEstimateProduct() {
        auto* w = openRegister({u"Perustiedot"_s, u"Tuotteet"_s});
        ASSERT_NE(w, nullptr);
        pressButton(w, u"uusi"_s);
        typeAll(w, {{"Tuotekoodi", u"ARVIO"_s},
                    {"Nimike", u"Vesi, arvio"_s},
                    {"Yks", u"m3"_s},
                    {"Yks_hinta_netto", u"2,40"_s},
                    {"Alv_pros", u"25,5"_s},
                    {"Ryhma", u"ARVIO"_s}});
        closeFront();
    }

    // The kind's whole road.
    void walk(const QString& kind, const QString& company, const QString& product,
              const QString& unit) {
        kind_ = kind;
        ASSERT_TRUE(start(kind + u"_tie"_s)) << toldSoFar().toStdString();
        ASSERT_NO_FATAL_FAILURE(typeBasicData(company, product, unit));
        ASSERT_NO_FATAL_FAILURE(typeReading());
        ASSERT_NO_FATAL_FAILURE(generateInvoices());
        ASSERT_NO_FATAL_FAILURE(previewAndSave());
        ASSERT_NO_FATAL_FAILURE(sendEInvoice());
        ASSERT_NO_FATAL_FAILURE(typePayment());
        ASSERT_NO_FATAL_FAILURE(bookReferenceFile());
        // Nothing is left open.
        EXPECT_EQ(value(u"SELECT Maksamatta FROM Laskut WHERE Laskunro = 1001"_s), u"0.00"_s);
    }
    QString core() const { return kind_.toLower(); }

  private:
    QString kind_;
    QString barcode_;  // the bank barcode of the printed invoice
};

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
             {QStringList{u"Myynti"_s, u"Laskut"_s},
         QStringList{u"Myynti"_s, u"Maksut"_s},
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

// A month and a half of a water company's routine, typed: a second customer
// and meter, estimate rows on both meters (the customer follows the meter
// chosen on a new billing-basis row), the December readings with a wrong
// date and a reading lower than the last typed first, then on 2.1.2027 the
// December balancing and the January estimate run on one day; in January
// only one meter is read, and its balancing deducts January's estimate while
// the unread meter is named and left for later.
class MeteredMonthRoad : public MeteredRoad {
  protected:
    // A reading row of the readings form typed down its fields: the meter,
    // the previous date and reading, the date and the reading.
    void typeReadingRow(kx::reg::RegisterWindow* w, const QStringList& cells) {
        const char* const columns[] = {"MittariID", "EdPaivays", "EdLukema", "Paivays", "Lukema"};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(columns[i]);
            ASSERT_NO_FATAL_FAILURE(
                typeInto(w, QString::fromLatin1(columns[i]), cells.value(i) + u"\t"_s));
        }
    }
    // A run of the generation window: the invoice and due dates, the period,
    // the phases and the date the estimates are deducted from.
    void runOn(const QString& day, const QString& period, bool estimates, bool balancing,
               const QString& since = {}) {
        choose({u"Laskutus"_s, u"Laskujen muodostus"_s});
        auto* w = front<kx::invoicing::metered::Vesilaskut>();
        ASSERT_NE(w, nullptr) << toldSoFar().toStdString();
        reach(w);
        for (const auto& [box, text] :
             {std::pair{1, day}, std::pair{3, day}, std::pair{5, period}}) {
            click(w->Frame1->box(box));
            press(Qt::Key_A, Qt::ControlModifier);
            typeText(text + u"\t"_s);
        }
        for (const auto& [box, wanted] : {std::pair{w->cbArviolaskutus, estimates},
                                          std::pair{w->cbTasauslaskutus, balancing},
                                          std::pair{w->cbPerusmaksut, false},
                                          std::pair{w->cbMuutmaksut, false}})
            if (box->isChecked() != wanted) click(box);
        if (balancing) {
            click(w->Text1_7);
            press(Qt::Key_A, Qt::ControlModifier);
            typeText(since + u"\t"_s);
        }
        prompts().answer(answer::Ok);  // "Jatketaanko?"
        click(w->Command1);
        closeWindow(w);
    }
};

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
    typeInto(w, u"Lukema"_s, u"145\t"_s);
    pressButton(w, u"uusi"_s);
    ASSERT_NO_FATAL_FAILURE(typeReadingRow(w, {u"1002"_s, u"30.11.2026"_s, u"200"_s,
                                               u"31.12.2026"_s, u"235"_s}));
    kx::test::keepPicture(main(), "vesil_month_readings.png", QSize(1280, 900));
    closeFront();
    ASSERT_EQ(rows(u"SELECT MittariID, EdLukema, Lukema, Kulutus FROM Lukemat ORDER BY "
                   "MittariID"_s),
              (QStringList{u"1001.00|100.00|145.00|45.00"_s, u"1002.00|200.00|235.00|35.00"_s}))
        << toldSoFar().toStdString();
    EXPECT_EQ(date(u"SELECT Min(Paivays) FROM Lukemat"_s), QDate(2026, 12, 31));
    EXPECT_EQ(date(u"SELECT Max(Paivays) FROM Lukemat"_s), QDate(2026, 12, 31));

    // 2.1.2027: the December balancing, then January's estimates.
    ASSERT_NO_FATAL_FAILURE(
        runOn(u"2.1.2027"_s, u"Tasaus 12/2026"_s, false, true, u"1.12.2026"_s));
    ASSERT_NO_FATAL_FAILURE(runOn(u"2.1.2027"_s, u"Tammikuu 2027"_s, true, false));

    // January: only meter 1001 is read.
    w = openRegister({u"Perustiedot"_s, u"Mittarilukemat"_s});
    ASSERT_NE(w, nullptr);
    pressButton(w, u"uusi"_s);
    ASSERT_NO_FATAL_FAILURE(typeReadingRow(w, {u"1001"_s, u"31.12.2026"_s, u"145"_s,
                                               u"31.1.2027"_s, u"175"_s}));
    closeFront();
    ASSERT_NO_FATAL_FAILURE(
        runOn(u"1.2.2027"_s, u"Tasaus 1/2027"_s, false, true, u"2.1.2027"_s));
    EXPECT_TRUE(wasTold(u"Laskujen muodostus valmis. Muodostettiin 1 lasku.\n\n"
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
