#pragma once

// The fixtures of the metered kinds' roads (water VESIL and district heating
// KAUKO): the basic data typed from an empty folder, a reading, a run of the
// generation window, the invoice previewed and saved, the e-invoice, a
// payment typed and one booked from the bank's reference file.

#include "common/grid_typing.h"
#include "common/schema_check.h"
#include "dispatch/RptRajaus.h"
#include "documents/document_support.h"
#include "invariants.h"
#include "invoicing/bankfiles/viite_window.h"
#include "invoicing/contracts/batch_boxes_panel.h"
#include "invoicing/einvoice/frm_verkkolaskut.h"
#include "invoicing/metered/price_change_window.h"
#include "invoicing/metered/readings_window.h"
#include "invoicing/metered/vesilaskut_window.h"
#include "invoicing/payments/payments_window.h"
#include "month.h"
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

namespace kx::test::metered {

using namespace Qt::Literals::StringLiterals;
namespace answer = kx::platform::ui::answer;
using kx::test::click;
using kx::test::press;
using kx::test::typeText;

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

    // A second meter (M-200, 1002) for the first customer, and a reading row
    // for each meter: 1001 from 3400 on 30.11.2026 with no reading yet, 1002
    // from the previous reading to the reading on 15.12.2026.
    void typeTwoMetersReadings(const QString& previous, const QString& reading) {
        auto* meters = openRegister({u"Perustiedot"_s, u"Mittarit"_s});
        ASSERT_NE(meters, nullptr);
        ASSERT_NO_FATAL_FAILURE(pressButton(meters, u"uusi"_s));
        typeAll(meters, {{"Mittarinumero", u"M-200"_s}, {"Asiakasnumero", u"1001"_s}});
        closeFront();
        ASSERT_EQ(rows(u"SELECT MittariID FROM Mittarit ORDER BY MittariID"_s),
                  (QStringList{u"1001.00"_s, u"1002.00"_s}))
            << toldSoFar().toStdString();
        auto* w = openRegister({u"Perustiedot"_s, u"Mittarilukemat"_s});
        ASSERT_NE(w, nullptr);
        typeAll(
            w, {{"MittariID", u"1001"_s}, {"EdPaivays", u"30.11.2026"_s}, {"EdLukema", u"3400"_s}});
        ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
        typeAll(w, {{"MittariID", u"1002"_s},
                    {"EdPaivays", u"30.11.2026"_s},
                    {"EdLukema", previous},
                    {"Paivays", u"15.12.2026"_s},
                    {"Lukema", reading}});
        closeFront();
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
        for (qsizetype at = bytes.indexOf("<?xml "); at >= 0;
             at = bytes.indexOf("<?xml ", at + 1)) {
            const qsizetype end = bytes.indexOf("<SOAP-ENV:Envelope", at);
            messages << bytes.mid(at, end < 0 ? -1 : end - at);
        }
        EXPECT_EQ(messages.size(), 1) << bytes.toStdString();
        if (messages.size() != 1) return {};
        EXPECT_EQ(kx::test::schemaProblems(messages.first(), u"finvoice/Finvoice2.01.xsd"_s),
                  QString());
        // The style sheet beside it under the name the message references:
        // written as "finvoice.xsl", a viewer on this file system found none.
        EXPECT_TRUE(messages.first().contains("href=\"Finvoice.xsl\""));
        EXPECT_TRUE(QDir(folder() + u"verkkolaskut"_s)
                        .entryList(QDir::Files)
                        .contains(u"Finvoice.xsl"_s, Qt::CaseSensitive))
            << QDir(folder() + u"verkkolaskut"_s).entryList(QDir::Files).join(u' ').toStdString();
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
                                pad(day + u"1234ABC001"_s, 16) +
                                reference.rightJustified(20, u'0') + pad(u"AALTO ANNA"_s, 12) +
                                u"1"_s + u" "_s + u"0000013072"_s + u"0"_s + u"A"_s + u" "_s;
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
        prompts().type(u"2"_s);         // the voucher number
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

// The month's typing: reading rows typed down the readings form and runs of
// the generation window.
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
        for (const auto& [box, wanted] :
             {std::pair{w->cbArviolaskutus, estimates}, std::pair{w->cbTasauslaskutus, balancing},
              std::pair{w->cbPerusmaksut, false}, std::pair{w->cbMuutmaksut, false}})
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

}  // namespace kx::test::metered
