#pragma once

// The steps the batch invoicing kinds (contracts and memberships) share on
// their road: the seller typed into the company record, a fee type typed as
// a product, the fee type given to every customer or member as a billing row
// in the billing-data window, the batch run in the batch invoicing window,
// the invoice form with its bank barcode saved as PDF and read back, and the
// e-invoice batch checked against the public schema.

#include "invoicing/contracts/Laskujen_muodostus.h"
#include "invoicing/contracts/Laskutustiedot.h"
#include "invoicing/contracts/batch_boxes_panel.h"
#include "road_outputs.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace kx::test {

class BatchInvoicingRoad : public RoadOutputs {
  protected:
    // The seller's account on the invoices and in the bank's files.
    static QString sellerIban() { return QStringLiteral("FI49 5000 9420 0287 30"); }
    QString einvoiceFolder() const { return folder() + QStringLiteral("verkkolaskut"); }

    // The company record: the seller's name and address, business ID, bank
    // account, its own e-invoice address and operator, and the folder the
    // e-invoice batches are written into.
    void typeSeller(const QString& name, const QString& street, const QString& post,
                    const QString& town, const char* picture) {
        reg::RegisterWindow* w =
            openRegister({QStringLiteral("Perustiedot"), QStringLiteral("Laskuttajatiedot")});
        ASSERT_NE(w, nullptr);
        keepPicture(main(), picture, QSize(1280, 900));
        typeAll(w, {{"Nimi", name},
                    {"Katuosoite", street},
                    {"Postinro", post},
                    {"Postitmp", town},
                    {"PUHELIN", QStringLiteral("03 123 4567")},
                    {"YTunnus", QStringLiteral("1572860-0")},
                    {"P_tili_1", sellerIban()},
                    {"BIC1", QStringLiteral("OKOYFIHH")},
                    {"IBAN6", QStringLiteral("003715728600")},
                    {"BIC6", QStringLiteral("003723327487")},
                    {"Verkkolaskukansio", einvoiceFolder()}});
        closeFront();
        EXPECT_EQ(one(QStringLiteral("SELECT Nimi, YTunnus, P_tili_1, BIC1, Verkkolaskukansio "
                                     "FROM Yhtio")),
                  name + QStringLiteral("|1572860-0|") + sellerIban() +
                      QStringLiteral("|OKOYFIHH|") + einvoiceFolder())
            << toldSoFar().toStdString();
        QDir().mkpath(einvoiceFolder());
    }

    // A customer or member as typed: the name and address, the invoicing
    // method, e-invoice address and operator when the invoices go as
    // e-invoices, and a
    // payment term of the buyer's own when one is typed, and the day the
    // contract or membership ended when it has.
    struct Buyer {
        const char *name, *street, *post, *town;
        const char* einvoice = "";
        const char* operatorId = "";
        const char* term = "";
        const char* ended = "";
    };
    // The buyers typed one after another into the register window of the
    // basic data's menu item, each further one on a new record.
    void typeBuyers(const QString& item, std::initializer_list<Buyer> buyers) {
        reg::RegisterWindow* w = openRegister({QStringLiteral("Perustiedot"), item});
        ASSERT_NE(w, nullptr);
        bool first = true;
        for (const Buyer& b : buyers) {
            SCOPED_TRACE(b.name);
            if (!first) {
                ASSERT_NO_FATAL_FAILURE(pressButton(w, QStringLiteral("uusi")));
            }
            first = false;
            typeAll(w, {{"Nimi", QString::fromUtf8(b.name)},
                        {"Katuosoite", QString::fromUtf8(b.street)},
                        {"Postinro", QString::fromUtf8(b.post)},
                        {"Postitmp", QString::fromUtf8(b.town)}});
            // An e-invoice buyer is one whose invoicing method says so; the
            // address alone does not send the invoices as e-invoices.
            if (*b.einvoice)
                typeAll(w, {{"Laskutustapa", QStringLiteral("VERKKOLASKU")},
                            {"OVT", QString::fromUtf8(b.einvoice)},
                            {"IBAN1", QString::fromUtf8(b.einvoice)},
                            {"BIC1", QString::fromUtf8(b.operatorId)}});
            if (*b.term) typeAll(w, {{"Maksuehto", QString::fromUtf8(b.term)}});
            if (*b.ended) typeAll(w, {{"Loppupvm", QString::fromUtf8(b.ended)}});
        }
        closeFront();
    }

    // The last customer or member typed marked for e-invoices in the
    // register window, its e-invoice address left empty.
    void markLastBuyerForEInvoices(const QString& item, const QString& number) {
        reg::RegisterWindow* w = openRegister({QStringLiteral("Perustiedot"), item});
        ASSERT_NE(w, nullptr);
        ASSERT_NO_FATAL_FAILURE(pressButton(w, QStringLiteral("viimeinen")));
        ASSERT_EQ(text(w, QStringLiteral("Asiakasnum")), number);
        typeAll(w, {{"Laskutustapa", QStringLiteral("VERKKOLASKU")}});
        closeFront();
        EXPECT_EQ(one(QStringLiteral("SELECT Laskutustapa, IBAN1 FROM Asiakk WHERE Asiakasnum = ") +
                      number),
                  QStringLiteral("VERKKOLASKU|-"))
            << toldSoFar().toStdString();
    }

    // A fee type: a product with its price without VAT and its VAT rate;
    // the price with VAT the window works out is returned as stored.
    QString typeFeeType(const QString& code, const QString& name, const QString& price,
                        const QString& vat) {
        reg::RegisterWindow* w =
            openRegister({QStringLiteral("Perustiedot"), QStringLiteral("Tuotteet")});
        EXPECT_NE(w, nullptr);
        if (!w) return {};
        typeAll(w, {{"Tuotekoodi", code},
                    {"Nimike", name},
                    {"Yks_hinta_netto", price},
                    {"Alv_pros", vat}});
        closeFront();
        return one(QStringLiteral("SELECT Yks_hinta FROM Tuotteet WHERE Tuotekoodi = '") + code +
                   u'\'');
    }

    // The billing-data window: every product shown (a new company's billing
    // rows use none yet), the one fee type ticked and given to every
    // customer as a billing row; the count the window reports.
    void giveFeeTypeToEveryone(const QString& code, int customers, const char* picture) {
        choose(
            {QStringLiteral("Laskutus"), QStringLiteral("Laskutustietojen ja laskujen muodostus")});
        auto* billing = front<invoicing::Laskutustiedot>();
        ASSERT_NE(billing, nullptr) << toldSoFar().toStdString();
        ASSERT_TRUE(activate(*billing));
        // The fee types shown are those the billing rows use, and a new
        // company has none: the box unticked shows every product.
        EXPECT_TRUE(billing->cbNaytaVainXMaksulajit->isChecked());
        EXPECT_EQ(billing->vaSpread2->rowCount(), 0);
        click(billing->cbNaytaVainXMaksulajit);
        ASSERT_EQ(billing->vaSpread2->rowCount(), 1);
        EXPECT_EQ(billing->vaSpread2->text(3, 1), code);
        ASSERT_NO_FATAL_FAILURE(clickCell(*billing->vaSpread2, 1, 1));
        EXPECT_EQ(billing->vaSpread2->value(1, 1), QStringLiteral("1"));
        keepPicture(*billing, picture, QSize(1280, 800));
        prompts().answer(platform::ui::answer::Ok);
        auto* addFees = billing->findChild<QPushButton*>(QStringLiteral("Command1"));
        ASSERT_NE(addFees, nullptr);
        click(addFees);
        EXPECT_TRUE(wasTold(QStringLiteral("Laskutustietojen muodostus valmis. Lisättiin %1 "
                                           "laskutusrivitietoa.")
                                .arg(customers)))
            << toldSoFar().toStdString();
        closeWindow(billing);
    }

    // Perustiedot › Laskutusrivit: the first customer's row gets a quantity
    // and a price of its own, typed after the one unlock question of the
    // locked window, and "Lisää uusi" adds the customer a second row of the
    // fee type; the amounts follow as typed. The quantity and price were
    // once grey, every key asked to unlock again and "Lisää uusi" did nothing.
    void typeBillingRows(const QString& code, const QString& quantity, const QString& price,
                         const QString& secondQuantity, const char* picture) {
        reg::RegisterWindow* w =
            openRegister({QStringLiteral("Perustiedot"), QStringLiteral("Laskutusrivit")});
        ASSERT_NE(w, nullptr);
        pressButton(w, QStringLiteral("ensimmainen"));
        EXPECT_EQ(text(w, QStringLiteral("Asiakasnum")), QStringLiteral("1001"));
        QAction* lock = w->button(QStringLiteral("lukitse"));
        ASSERT_NE(lock, nullptr);
        if (!lock->isChecked()) pressButton(w, QStringLiteral("lukitse"));
        ASSERT_TRUE(lock->isChecked());
        const std::size_t before = prompts().shown().size();
        prompts().answer(platform::ui::answer::Yes);  // "Tiedot on lukittu. ..."
        typeInto(w, QStringLiteral("Maara"), QStringLiteral("1"));
        typeInto(w, QStringLiteral("Maara"), quantity + u'\t');
        typeInto(w, QStringLiteral("Yksikkohinta"), price + u'\t');
        // A grey amount takes no key and asks nothing.
        typeInto(w, QStringLiteral("Yhteensa"), QStringLiteral("9"));
        EXPECT_EQ(prompts().shown().size(), before + 1) << toldSoFar().toStdString();
        pressButton(w, QStringLiteral("uusi"));
        EXPECT_EQ(text(w, QStringLiteral("Asiakasnum")), QStringLiteral("1001"));
        EXPECT_EQ(text(w, QStringLiteral("Rivi")), QStringLiteral("2"));
        typeInto(w, QStringLiteral("Tuotekoodi"), code + u'\t');
        typeInto(w, QStringLiteral("Maara"), secondQuantity + u'\t');
        keepPicture(main(), picture, QSize(1280, 900));
        closeFront();
    }

    // Perustiedot › Laskutusrivit: the first customer's billing row, the
    // window unlocked, given a value typed into one of its boxes.
    void typeIntoFirstBillingRow(const char* column, const QString& keys) {
        reg::RegisterWindow* w =
            openRegister({QStringLiteral("Perustiedot"), QStringLiteral("Laskutusrivit")});
        ASSERT_NE(w, nullptr);
        ASSERT_NO_FATAL_FAILURE(pressButton(w, QStringLiteral("ensimmainen")));
        ASSERT_EQ(text(w, QStringLiteral("Asiakasnum")), QStringLiteral("1001"));
        QAction* lock = w->button(QStringLiteral("lukitse"));
        if (lock && lock->isChecked()) {
            ASSERT_NO_FATAL_FAILURE(pressButton(w, QStringLiteral("lukitse")));
        }
        typeAll(w, {{column, keys}});
        closeFront();
    }

    // The batch invoicing window: the billing period typed as the invoices'
    // subject, the payment term typed over the proposed one when one is
    // given, and the run. The window says under its term box, and the
    // question before the run repeats, that every invoice of the run takes
    // this one term.
    void runBatch(const QString& period, const QString& term, int invoices, const char* picture) {
        choose({QStringLiteral("Laskutus"), QStringLiteral("Laskujen muodostus")});
        auto* batch = front<invoicing::Laskujen_muodostus>();
        ASSERT_NE(batch, nullptr) << toldSoFar().toStdString();
        reach(batch);
        auto* note = batch->findChild<QLabel*>(QStringLiteral("lblMaksuehtoOhje"));
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isVisible());
        EXPECT_TRUE(
            note->text().contains(QStringLiteral("Kaikki ajon laskut saavat tämän "
                                                 "maksuehdon")))
            << note->text().toStdString();
        if (!term.isEmpty()) {
            click(batch->Frame1->box(2));
            press(Qt::Key_A, Qt::ControlModifier);
            typeText(term + u'\t');
        }
        click(batch->Frame1->box(5));
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(period + u'\t');
        keepPicture(*batch, picture, QSize(1280, 800));
        const QString runTerm = batch->Frame1->box(2)->text().trimmed();
        prompts().answer(platform::ui::answer::Ok);
        click(batch->Command1);
        EXPECT_TRUE(wasTold(QStringLiteral("Maksuehto kaikille laskuille: ") + runTerm))
            << toldSoFar().toStdString();
        EXPECT_TRUE(
            wasTold(QStringLiteral("Laskujen muodostus valmis. Muodostettiin %1 %2")
                        .arg(invoices)
                        .arg(invoices == 1 ? QStringLiteral("lasku.") : QStringLiteral("laskua."))))
            << toldSoFar().toStdString();
        closeWindow(batch);
    }

    // The batch window again with the period already billed typed: the run
    // says the period has invoices and No leaves the window as it was, the
    // period still typed and nothing made; the next period typed over it
    // then runs. The window once seemed to close at that question, and the
    // user could not type another period and try again.
    void runBatchAfterRefusingTheBilledPeriod(const QString& billed, const QString& next,
                                              int invoices) {
        choose({QStringLiteral("Laskutus"), QStringLiteral("Laskujen muodostus")});
        auto* batch = front<invoicing::Laskujen_muodostus>();
        ASSERT_NE(batch, nullptr) << toldSoFar().toStdString();
        reach(batch);
        click(batch->Frame1->box(5));
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(billed + u'\t');
        const QString before = one(QStringLiteral("SELECT Count(*) FROM Laskut"));
        const QString number = batch->Frame1->box(0)->text();
        prompts().answer(platform::ui::answer::Ok);
        prompts().answer(platform::ui::answer::No);
        click(batch->Command1);
        EXPECT_TRUE(wasTold(QStringLiteral("Tälle ajalle on jo tehty %1 laskua.").arg(invoices)))
            << toldSoFar().toStdString();
        EXPECT_TRUE(batch->isVisible());
        EXPECT_EQ(front<invoicing::Laskujen_muodostus>(), batch);
        EXPECT_EQ(batch->Frame1->box(5)->text(), billed);
        EXPECT_EQ(batch->Frame1->box(0)->text(), number);
        EXPECT_EQ(one(QStringLiteral("SELECT Count(*) FROM Laskut")), before);
        click(batch->Frame1->box(5));
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(next + u'\t');
        prompts().answer(platform::ui::answer::Ok);
        click(batch->Command1);
        EXPECT_TRUE(wasTold(
            QStringLiteral("Laskujen muodostus valmis. Muodostettiin %1 laskua.").arg(invoices)))
            << toldSoFar().toStdString();
        EXPECT_EQ(
            rows(QStringLiteral("SELECT Laskunro FROM Laskut WHERE Viitteemme2 = '") + next + u'\'')
                .size(),
            invoices);
        closeWindow(batch);
    }

    // The invoice printed on the barcode form from the menu, previewed and
    // saved as PDF, read back against its stored account, amount, reference
    // and due date.
    void printInvoice(const QString& number, const QStringList& words, const QStringList& absent,
                      const char* picture) {
        printInvoiceForm({QStringLiteral("Raportit"), QStringLiteral("Laskulomakkeet"),
                          QStringLiteral("Lomake1/Viivakoodit")},
                         number, sellerIban(), words, absent, picture);
    }

    // The e-invoice batch sent from the menu with the invoice numbers from
    // the e-invoice buyer's to the paper buyer's as the criteria: one batch
    // file, each message valid against the public schema, the invoice
    // addressed to the buyer's e-invoice address. The paper buyer's invoice
    // is not an e-invoice: it is neither written nor named as one lacking an
    // address (a range once took every buyer's invoices).
    void sendEInvoice(const QString& number, const QString& buyerAddress, const QString& notSent) {
        ASSERT_NO_FATAL_FAILURE(criteriaTo(
            {QStringLiteral("Lähetys"), QStringLiteral("Verkkolaskujen lähetys (poistuva "
                                                       "ohjelma)")},
            {{0, false, number}, {0, true, notSent}}, QStringLiteral("CmdToWindow")));
        EXPECT_FALSE(wasTold(QStringLiteral("puuttuu verkkolaskuosoite")))
            << toldSoFar().toStdString();
        const QStringList batches =
            QDir(einvoiceFolder()).entryList({QStringLiteral("*.xml")}, QDir::Files);
        ASSERT_EQ(batches.size(), 1) << toldSoFar().toStdString();
        const QByteArray finvoice = fileBytes(einvoiceFolder() + u'/' + batches.first());
        EXPECT_EQ(finvoiceProblems(finvoice), QString()) << finvoice.toStdString();
        EXPECT_TRUE(finvoice.contains("<InvoiceNumber>" + number.toLatin1() + "</InvoiceNumber>"));
        EXPECT_TRUE(finvoice.contains(buyerAddress.toLatin1()));
        // The payment the message asks for is the one the printed barcode asks for.
        const QString where = QStringLiteral(" FROM Laskut WHERE Laskunro = ") + number;
        const QString reference = one(QStringLiteral("SELECT Pankkiviite") + where).remove(u' ');
        const QString total = one(QStringLiteral("SELECT Yht_mk") + where).replace(u'.', u',');
        const QDate due = date(QStringLiteral("SELECT Erapv") + where);
        for (const QString& element :
             {QStringLiteral("<EpiRemittanceInfoIdentifier IdentificationSchemeName=\"SPY\">") +
                  reference.rightJustified(20, u'0') + QStringLiteral("<"),
              QStringLiteral("<EpiInstructedAmount AmountCurrencyIdentifier=\"EUR\">") + total +
                  QStringLiteral("<"),
              QStringLiteral("<InvoiceDueDate Format=\"CCYYMMDD\">") +
                  due.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("<")})
            EXPECT_TRUE(finvoice.contains(element.toLatin1())) << element.toStdString();
        EXPECT_FALSE(
            finvoice.contains("<InvoiceNumber>" + notSent.toLatin1() + "</InvoiceNumber>"));
        closeOtherWindows();
    }
};

}  // namespace kx::test
