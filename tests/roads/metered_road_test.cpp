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

#include "common/schema_check.h"
#include "invariants.h"
#include "month.h"
#include "dispatch/RptRajaus.h"
#include "documents/document_support.h"
#include "invoicing/bankfiles/viite_window.h"
#include "invoicing/contracts/batch_boxes_panel.h"
#include "invoicing/einvoice/frm_verkkolaskut.h"
#include "invoicing/metered/vesilaskut_window.h"
#include "invoicing/payments/payments_window.h"
#include "platform/grid/spread_grid.h"
#include "platform/report/preview_window.h"
#include "road.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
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

class MeteredRoad : public kx::test::Road {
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
        typeInto(w, u"IBAN1"_s, u"003701234567\t"_s);
        typeInto(w, u"BIC1"_s, u"003723327487\t"_s);
        closeFront();
        ASSERT_EQ(value(u"SELECT Laskutustapa, IBAN1 FROM Asiakk"_s), u"VERKKOLASKU|003701234567"_s)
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

    // The e-invoice batch of the invoice, sent from the menu with the
    // invoice number as its criterion; each message of the batch file is
    // checked against the public Finvoice schema.
    void sendEInvoice() {
        reportText({u"Lähetys"_s, u"Verkkolaskujen lähetys (poistuva ohjelma)"_s},
                   {{0, false, u"1001"_s}});
        // The batch is listed in its window, ready to be sent.
        QTest::qWaitFor([this] { return front<kx::invoicing::frmVerkkolaskut>() != nullptr; },
                        5000);
        auto* batch = front<kx::invoicing::frmVerkkolaskut>();
        ASSERT_NE(batch, nullptr) << toldSoFar().toStdString();
        kx::test::keepPicture(*batch, (core() + u"_road_einvoices.png"_s).toStdString().c_str());
        closeWindow(batch);
        const QStringList batches =
            QDir(folder() + u"verkkolaskut"_s).entryList({u"*.xml"_s}, QDir::Files);
        ASSERT_EQ(batches.size(), 1) << toldSoFar().toStdString();
        QFile file(folder() + u"verkkolaskut/"_s + batches.first());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Each message follows its routing envelope: from its XML
        // declaration to the next envelope.
        QList<QByteArray> messages;
        for (qsizetype at = bytes.indexOf("<?xml "); at >= 0; at = bytes.indexOf("<?xml ", at + 1)) {
            const qsizetype end = bytes.indexOf("<SOAP-ENV:Envelope", at);
            messages << bytes.mid(at, end < 0 ? -1 : end - at);
        }
        ASSERT_EQ(messages.size(), 1) << bytes.toStdString();
        EXPECT_EQ(kx::test::schemaProblems(messages.first(), u"finvoice/Finvoice2.01.xsd"_s),
                  QString());
        for (const QByteArray& element :
             {QByteArray("<InvoiceNumber>1001</InvoiceNumber>"),
              QByteArray("<InvoiceTotalVatIncludedAmount AmountCurrencyIdentifier=\"EUR\">180,72<"),
              "<VirtualBankBarcode>" + barcode_.toLatin1() + "</VirtualBankBarcode>",
              QByteArray("<eb:PartyId>003701234567</eb:PartyId>")})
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
    w = openRegister({u"Perustiedot"_s, u"Tuotteet"_s});
    ASSERT_NE(w, nullptr);
    pressButton(w, u"uusi"_s);
    typeAll(w, {{"Tuotekoodi", u"ARVIO"_s},
                {"Nimike", u"Vesi, arvio"_s},
                {"Yks", u"m3"_s},
                {"Yks_hinta_netto", u"2,40"_s},
                {"Alv_pros", u"25,5"_s},
                {"Ryhma", u"ARVIO"_s}});
    closeFront();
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

}  // namespace
