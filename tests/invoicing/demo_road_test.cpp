// The main road of each Finnish kind, walked on a copy of its shipped demo
// company through the routines its windows call: a new customer (member,
// tenant, supplier), its standing billing row or meter reading, an invoice
// generated or typed, the invoice printed on the kind's invoice form, the
// invoice's Finvoice message against the public Finvoice 2.01 schema, a
// payment booked and the invoice left with nothing open.

#include "common/test_support.h"
#include "core/context.h"
#include "dispatch/report_runner.h"
#include "documents/document_support.h"
#include "core/locale_settings.h"
#include "invoicing/contracts/billing_rows.h"
#include "invoicing/contracts/contract_batch.h"
#include "banking/finvoice_encoding.h"
#include "invoicing/einvoice/finvoice_settings.h"
#include "invoicing/einvoice/finvoice_split.h"
#include "invoicing/einvoice/finvoice_writer.h"
#include "invoicing/metered/generation.h"
#include "invoicing/metered/generation_meters.h"
#include "invoicing/metered/meters.h"
#include "invoicing/payments/payments_ledger.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"
#include "purchases/entry.h"
#include "purchases/purchase_fixture.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>

using namespace kx;
using kx::platform::Money;
using kx::platform::Value;
namespace db = kx::platform::db;
namespace ui = kx::platform::ui;

namespace {

// A key bound as a statement's value.
Value key(qint64 number) { return Value(static_cast<std::int64_t>(number)); }

// Holds one demo company copy per test and the helpers that walk it. A test calls openDemo first,
// then makes a new customer and its invoice, by a road helper or by direct inserts, and hands the
// invoice number to expectPrinted, expectValidFinvoice and payInFull. Payment comes last because
// it brings the open amount to zero, while the print check reads that amount. The helpers share
// the database handle, the scripted prompts and the temporary folder.
class DemoRoad : public ::testing::Test {
  protected:
    // The workspace stack, the Finvoice settings, the user locale and the context live outside the
    // fixture, so whatever a test leaves in them would carry over to the next one. Open
    // transactions are rolled back while the database handle still exists; a test that stopped
    // halfway may have left several levels, hence the loop.
    void TearDown() override {
        while (db::Workspace::depth() > 0) db::Workspace::rollback();
        // Assigning an empty handle lets go of this fixture's hold on the demo file before the
        // shared settings are reset.
        database = db::Database();
        invoicing::setFinvoiceSettings({});
        core::setUserLocale(std::nullopt);
        core::resetContext();
    }

    // A copy of the kind's demo company, current as the program opens it.
    void openDemo(const QString& kind) {
        // An ASSERT leaves just this helper, not the test that called it. The tests therefore wrap
        // the call in ASSERT_NO_FATAL_FAILURE, so that they stop instead of going on without a
        // database.
        ASSERT_TRUE(folder.isValid());
        // The reset comes before the assignments below; run after them, it would undo the context
        // just set up.
        core::resetContext();
        core::OhjelmaKoodi = kind;
        // The roads type dates and compare amounts in Finnish form, such as 2.3.2026 and 185,74,
        // so the locale is fixed here rather than taken from the machine running the tests.
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        // The trailing slash belongs to the value: QTemporaryDir-style paths come without one.
        core::TyoKansio = folder.path() + u'/';
        const QString ext = db::databaseExtension();
        const QString path = folder.file(kind + "001" + ext);
        ASSERT_TRUE(QFile::copy(test::dataPath("demo/" + kind + "_demo" + ext), path));
        // QFile::copy carries the source's permissions over, so a copy of a read-only demo file
        // would be read-only too and the inserts below would fail.
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        core::TietokantaPolku = path;
        database = db::Database::open(path);
        // Sender details for the e-invoice: the operator, the account to be paid and its BIC. They
        // are set for every kind, also for those whose road writes no Finvoice message, and
        // TearDown clears them.
        invoicing::FinvoiceSettings s;
        s.operatorIntermediator = QStringLiteral("003723327487");
        s.firstAccount = QStringLiteral("FI2112345600000785");
        s.firstAccountBic = QStringLiteral("NDEAFIHH");
        invoicing::setFinvoiceSettings(s);
    }

    // Gives the first column of the first row, or an empty Value when the query finds no row. An
    // aggregate such as MAX returns a row even from an empty table, so there the result is the
    // null inside that row.
    Value one(const QString& sql) {
        db::Recordset rs = database.openRecordset(sql, db::RecordsetType::Snapshot);
        return rs.eof() ? Value() : rs.value(0);
    }
    // The highest number stands for the newest invoice. That holds here because the tests that
    // type an invoice use this number plus one, and contractRoad checks that the batch did the
    // same.
    qint64 lastInvoice() { return one("SELECT MAX(Laskunro) FROM Laskut").toInt(); }

    // A new e-invoicing customer as the customer window stores it.
    void newCustomer(int number, const QString& name) {
        // The e-invoice address agrees with the business ID: 0037 followed by 1572860-0 without
        // its hyphen gives 003715728600. Change one and the other has to follow. Number and name
        // are bound as parameters; the remaining values are the same for each new customer.
        database.execute(
            "INSERT INTO Asiakk (Asiakasnum, Nimi, Katuosoite, Postinro, Postitmp, YTunnus, "
            "Laskutustapa, IBAN1, BIC1, Maksuehto, Asiakasryhma, LOSOITEKAYTOSSA) VALUES (?, ?, "
            "'Uusikatu 1', '00100', 'HELSINKI', '1572860-0', 'VERKKOLASKU', '003715728600', "
            "'003723327487', '14 pv netto', 'Yritykset', '0')",
            {number, name});
    }

    // The invoice's e-invoice, written alone into the working folder, each
    // message of it checked against the schema.
    void expectValidFinvoice(qint64 number) {
        // Dialogs are turned off and the time is fixed, so the run needs no answers from the
        // script and does not depend on the clock.
        invoicing::FinvoiceRequest request;
        request.showDialogs = false;
        request.workingFolderMode = true;
        request.now = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
        // The demo company has invoices of its own, so the selection is narrowed to the one
        // number. The comparison of writtenNumbers below fails if another invoice is written as
        // well, or this one is left out.
        request.selection.filter = invoicing::FinvoiceFilter::invoice(number);
        const invoicing::FinvoiceResult result = invoicing::MuodostaFinvoice(database, request);
        ASSERT_TRUE(result.result) << result.messages.toStdString() << shown().toStdString();
        ASSERT_EQ(result.writtenNumbers(), QList<qint64>{number});
        // The file is read as single-byte text and split into messages. For the schema check the
        // document header is put before the message and the whole turned back into single-byte
        // form, so the validator gets bytes in the encoding the writer uses.
        const QStringList messages = invoicing::finvoiceMessages(
            banking::singleByteText(test::readFileBytes(result.filePath)));
        ASSERT_EQ(messages.size(), 1);
        const QByteArray document =
            banking::singleByteBytes(invoicing::finvoiceDocumentHeader() + messages.front());
        // The public schema, not the copy the program ships.
        EXPECT_EQ(test::schemaProblems(document, "finvoice/Finvoice2.01.xsd"), QString());
    }

    // The invoice on the form "Lomake1" of the kind's menu prints, found as
    // the report runner finds it: a page naming the invoice, its customer and
    // its amount to pay. With KX_SCREENSHOT_DIR set the PDF is kept there.
    void expectPrinted(qint64 number, const QString& customerName) {
        // The lookup goes through the report folders, which depend on the context openDemo has
        // set; an empty result means that the kind has no such form.
        const std::optional<QString> form =
            platform::report::findDefinition("LASKVK1.RPT", dispatch::reportFolders());
        ASSERT_TRUE(form);
        const QString pdf = folder.file(core::OhjelmaKoodi + "_lasku.pdf");
        // The record selection limits the report to this invoice. Without it the demo company's
        // other invoices could supply the text searched for below.
        const auto document = test::runToPdf(
            *form, database, "{Laskut.Laskunro} = " + QString::number(number), {}, pdf);
        ASSERT_GE(document->pageCount(), 1);
        // Thousands are grouped with a blank, however the locale writes it.
        const auto blanks = [](QString t) {
            // U+00A0 is the no-break space and U+202F the narrow one. Both the page text and the
            // expected amount pass through here, so 1 234,50 matches whichever blank either side
            // used.
            return t.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
        };
        const QString text = blanks(test::pdfText(pdf));
        EXPECT_TRUE(text.contains(QString::number(number))) << text.toStdString();
        EXPECT_TRUE(text.contains(customerName)) << text.toStdString();
        // The expected text comes from the stored open amount, written with two decimals in the
        // document's locale: 185.74 becomes 185,74. This must run before the payment, after which
        // the amount looked for would be 0,00.
        const QString open = blanks(
            test::documentContext(database).locale.toString(
                one("SELECT Maksamatta FROM Laskut WHERE Laskunro = " + QString::number(number))
                    .toMoney()
                    .toDouble(),
                'f', 2));
        EXPECT_TRUE(text.contains(open)) << open.toStdString() << "\n" << text.toStdString();
        // An invoice typed without a penalty interest prints none, never a
        // lone percent sign after the caption.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("Viivästyskorko\\s+%"))))
            << text.toStdString();
        // The copy is made now because the PDF lies in the fixture's temporary folder, which goes
        // away with the test. The kind's code in the file name keeps the kinds apart in a shared
        // directory.
        const QByteArray keep = qgetenv("KX_SCREENSHOT_DIR");
        if (!keep.isEmpty())
            QFile::copy(pdf, QString::fromLocal8Bit(keep) + "/" + QFileInfo(pdf).fileName());
    }

    // Pays the invoice's open amount through the payment entry: the number
    // typed, the row proposed, the row saved. The invoice is left paid.
    void payInFull(qint64 number, bool rent = false) {
        // The payment is made in two steps on one row: the edit of the number cell looks the
        // invoice up, then the row is saved. The rent flag goes to the first step, where the
        // invoice is looked up.
        const invoicing::MaksuSkeema& s = invoicing::MaksuSkeema::suomi();
        // Just the invoice number is typed; the other cells start out empty.
        invoicing::MaksuRivi row{QString::number(number), "", "", "", "", ""};
        const invoicing::MuokkausTulos typed =
            invoicing::PaataSolunMuokkaus(database, s, 1, row, nullptr, {1, 1, 0},
                                          invoicing::LueViimeisinTosite(database, s), rent);
        ASSERT_FALSE(typed.hylatty) << shown().toStdString();
        ASSERT_TRUE(typed.lasku.loytyi);
        // Guards the test itself: an invoice with nothing open at the start would meet the zero
        // check in expectPaid without this payment having done it.
        ASSERT_FALSE(typed.lasku.maksamatta.isZero());
        row.selite = QStringLiteral("Tilisiirto");
        const invoicing::TallennusTulos saved =
            invoicing::TallennaMaksurivi(database, s, row, {1, 1, 0});
        ASSERT_TRUE(saved.tallennettu) << saved.virheSarake << shown().toStdString();
        expectPaid(number);
    }
    // Checks the payment from three sides: the open amount is zero, the invoice's paid total
    // equals its full total, and the payment rows add up to the same. For the typed sales invoice
    // that means 0, 185.74 and 185.74.
    void expectPaid(qint64 number) {
        const QString where = " FROM Laskut WHERE Laskunro = " + QString::number(number);
        EXPECT_TRUE(one("SELECT Maksamatta" + where).toMoney().isZero());
        EXPECT_EQ(one("SELECT Maksut_mk" + where).toMoney(),
                  one("SELECT Yht_mk" + where).toMoney());
        // Summed from the payment rows themselves, so an invoice marked as paid without a matching
        // row in Maksut fails here.
        EXPECT_EQ(
            one("SELECT SUM(Maksut_mk) FROM Maksut WHERE Lasku_nro = " + QString::number(number))
                .toMoney(),
            one("SELECT Yht_mk" + where).toMoney());
    }
    // Joins the prompts shown so far, one to a line. It is added to failure messages, since a
    // refused step often gives its reason in a prompt.
    QString shown() const {
        QStringList out;
        for (const auto& s : prompts.shown()) out << s.prompt;
        return out.join(u'\n');
    }

    // The contract road: the fee type added as the customer's standing row
    // in the billing-data window, then the batch of that customer.
    qint64 contractRoad(int customer, const QString& feeType) {
        // This helper returns the invoice number, and ASSERT macros need a void function, so the
        // checks are EXPECTs: after a failure the road runs on, and later failures may merely
        // follow from the first.
        newCustomer(customer, QStringLiteral("Uusi Asiakas Oy"));
        const QList<invoicing::BillingGridKey> grid{{QString::number(customer), "", 0, false}};
        // The answer is queued before the call that may ask, because the scripted prompts reply
        // from what has been given in advance.
        prompts.answer(ui::answer::Ok);
        const invoicing::MaintenanceOutcome added =
            invoicing::LisaaLaskutustiedot(database, "Lisäys", grid, 1, {feeType}, true);
        EXPECT_TRUE(added.completed) << shown().toStdString();
        // Searching by customer number is enough because the customer was created a moment ago and
        // has been given one fee type. The ID is needed below to point the batch at that row.
        const qint64 id =
            one("SELECT ID FROM Laskutusrivit WHERE Asiakasnum = " + QString::number(customer))
                .toInt();
        EXPECT_GT(id, 0);
        invoicing::BatchRun run;
        run.window = invoicing::BatchWindow::Laskutustiedot;
        run.rows = {{QString::number(customer), id, feeType, true}};
        // The boxes hold text as a user would type it. The due date fits the terms: 2.3.2026 plus
        // 14 days net is 16.3.2026.
        run.boxes.text = {"", "2.3.2026", "14 pv netto", "16.3.2026", "Laskutus", "Maaliskuu 2026",
                          "8"};
        run.reference = invoicing::companyReferenceSettings(database);
        // Read before the batch, so that the number can be compared afterwards: with 120 as the
        // highest, the new invoice must be 121. Together with the count of one this shows that the
        // batch made a single invoice and numbered it next in line.
        const qint64 before = lastInvoice();
        const invoicing::BatchOutcome made = invoicing::MuodostaLaskut(database, run);
        EXPECT_TRUE(made.completed) << shown().toStdString();
        EXPECT_EQ(made.invoices, 1);
        const qint64 number = lastInvoice();
        EXPECT_EQ(number, before + 1);
        EXPECT_EQ(
            one("SELECT As_nro FROM Laskut WHERE Laskunro = " + QString::number(number)).toInt(),
            customer);
        return number;
    }

    // The metered road: a new meter of a new customer with its standing rows
    // (as the meter forms store them), the first reading opened by the
    // reading entry's housekeeping and typed, then the meter's invoice.
    qint64 meteredRoad(const QString& balancing, const QString& basic) {
        // Customer 950 and meter 50 are fixed keys used throughout this road, so it can run once
        // per opened demo company. As in contractRoad, the checks are EXPECTs because a number is
        // returned.
        newCustomer(950, QStringLiteral("Uusi Käyttäjä Oy"));
        database.execute(
            "INSERT INTO Mittarit (MittariID, Mittarinumero, Mittarinimi, Laskutusryhma, "
            "Asiakasnumero, Katuosoite, Postinumero, Postitoimipaikka) VALUES (50, 'U-950', "
            "'Uusikatu 1', 'Normaali', 950, 'Uusikatu 1', '00100', 'HELSINKI')");
        // The balancing fee becomes row 1 and the basic fee row 2. Name, unit, price and VAT rate
        // are read from the demo company's products, so a fee code missing there shows up in the
        // EXPECT below.
        for (const QString& fee : {balancing, basic}) {
            db::Recordset p = database.openRecordset(
                "SELECT Nimike, Yks, Yks_hinta, Alv_pros FROM Tuotteet WHERE Tuotekoodi = ?",
                db::RecordsetType::Snapshot, {fee});
            EXPECT_FALSE(p.eof()) << fee.toStdString();
            const bool reading = fee == balancing;
            const Money price = p.value(2).toMoney();
            // The balancing row is stored with quantity zero and so with zero amounts, since its
            // quantity comes from the meter reading at billing. The basic fee gets 6 units at
            // once, and its amounts are calculated from them.
            const invoicing::metered::RowAmounts a = invoicing::metered::rowAmounts(
                reading ? Money() : Money::fromUnits(6), price, p.value(3).toDouble());
            // The fee code is bound twice, as product code and as fee type. The quantity must
            // agree with the one given to rowAmounts above, 0 or 6, or the row's amounts would not
            // match it.
            database.execute(
                "INSERT INTO Laskutusrivit (Asiakasnum, MittariID, Rivi, Tuotekoodi, MaksulajiID, "
                "Nimike, Yksikko, Maara, Yksikkohinta, Alvprosentti, Al_veroton, Alv, Yhteensa) "
                "VALUES (950, 50, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {reading ? 1 : 2, fee, fee, p.value(0), p.value(1), reading ? 0 : 6, Value(price),
                 p.value(3), Value(a.alVeroton), Value(a.alv), Value(a.yhteensa)});
        }
        // Creates the undated reading row that the next query looks for. The call names no meter,
        // so rows may be added for the demo company's own meters too; hence at least one is
        // expected, not exactly one.
        const invoicing::metered::HousekeepingResult opened =
            invoicing::metered::PaivitaMittarilukemat(database, {QDate(2026, 3, 2)});
        EXPECT_EQ(opened.flag, 0);
        EXPECT_GE(opened.added, 1);
        // A reading without a date is one still to be typed. The ID has to be fetched before the
        // reading is stored, because the date given then makes this condition false.
        const qint64 open =
            one("SELECT LukemaID FROM Lukemat WHERE MittariID = 50 AND Paivays IS NULL").toInt();
        EXPECT_GT(open, 0);
        // The previous reading is zero, so consumption is 35.5 - 0 = 35.5, the quantity expected
        // on the invoice at the end. The reading date, 28.2.2026, falls before the invoice date.
        invoicing::metered::ReadingUpdate typed;
        typed.lukemaId = open;
        typed.edPaivays = QDate(2025, 1, 1);
        typed.edLukema = Money();
        typed.paivays = QDate(2026, 2, 28);
        typed.lukema = *Money::parse(u"35.5");
        typed.kulutus = invoicing::metered::kulutus(typed.edLukema, *typed.lukema);
        invoicing::metered::tallennaLukema(database, typed);

        invoicing::metered::GenerationRun run;
        run.boxes.text = {"", "2.3.2026", "14 pv netto", "16.3.2026", "Kulutus", "Kevät 2026", "8"};
        run.arviotAlkaen = QStringLiteral("1.1.2026");
        // Both phases are switched on, one for the balancing fee and one for the basic fee, which
        // is why two invoice rows are expected below.
        run.phases.tasauslaskutus = true;
        run.phases.perusmaksut = true;
        // The run gets the whole meter list, as the window would hold it, but the last field marks
        // meter 50 alone as chosen. The expected count of one invoice rests on that. The ID is
        // text in this list, so it is compared with u"50".
        for (const invoicing::metered::MeterListRow& m :
             invoicing::metered::HaeMittarit(database, {}, false))
            run.meters.append({m.mittariId, m.mittarinumero, m.laskutusryhma, m.asiakasnumero,
                               m.mittariId == u"50"});
        run.reference = invoicing::companyReferenceSettings(database);
        run.today = QDate(2026, 3, 2);
        prompts.answer(ui::answer::Ok);
        const invoicing::metered::GenerationOutcome made =
            invoicing::metered::MuodostaLaskut(database, run);
        EXPECT_TRUE(made.started) << shown().toStdString();
        EXPECT_EQ(made.invoices, 1) << shown().toStdString();
        const qint64 number = lastInvoice();
        // The reading must carry the number of the invoice that billed it, which ties the invoice
        // found by lastInvoice to this reading and not to another meter's.
        EXPECT_EQ(
            one("SELECT Laskutettu FROM Lukemat WHERE LukemaID = " + QString::number(open)).toInt(),
            number);
        EXPECT_EQ(one("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = " + QString::number(number))
                      .toInt(),
                  2);
        // 35.5 units billed at the balancing fee type's price with VAT.
        EXPECT_EQ(one("SELECT Maara FROM Ajorivit WHERE Lasku_nro = " + QString::number(number) +
                      " AND Tuotekoodi = '" + balancing + "'")
                      .toMoney(),
                  *Money::parse(u"35.5"));
        return number;
    }

    // Members are destroyed in reverse order, so with the folder declared first the database
    // handle is gone before the directory holding its file is removed.
    test::TempFolder folder;
    ui::ScriptedPrompts prompts;
    db::Database database;
};

}  // namespace

// Here no routine generates the invoice: header and rows are inserted directly, so their sums must
// agree by hand. Net 124.00 + 24.00 = 148.00, VAT 31.62 + 6.12 = 37.74, total 155.62 + 30.12 =
// 185.74.
TEST_F(DemoRoad, SalesInvoicingTypesAnInvoiceSendsItAndBooksItsPayment) {
    ASSERT_NO_FATAL_FAILURE(openDemo("LASKU"));
    newCustomer(901, QStringLiteral("Uusi Asiakas Oy"));
    // The invoice as the invoice window stores a typed one: header, two rows
    // and the totals its row grid sums.
    const qint64 number = lastInvoice() + 1;
    // Dates between # signs are month first: #03/02/2026# is 2 March. The open amount equals the
    // total because nothing has been paid. The reference stored here is a placeholder that the
    // next statement replaces.
    database.execute(
        "INSERT INTO Laskut (Laskunro, As_nro, Paivays, Erapv, Toimituspv, Maksuehto, Viiv_korko, "
        "Pankkiviite, ALV_netto, Alv_mk, Yht_mk, Maksut_mk, Maksamatta) VALUES (?, 901, "
        "#03/02/2026#, #03/16/2026#, #03/02/2026#, '14 pv netto', 8, ?, 148.00, 37.74, 185.74, 0, "
        "185.74)",
        {key(number), QString::number(number) + "0"});
    // The final reference is formed from the invoice number and the company's reference settings,
    // and must be in place before the invoice is printed and sent.
    database.execute("UPDATE Laskut SET Pankkiviite = ? WHERE Laskunro = ?",
                     {[&] {
                          QString n = QString::number(number);
                          return core::MuodostaViite(n,
                                                     invoicing::companyReferenceSettings(database));
                      }(),
                      key(number)});
    // 2 hours at 62 make 124.00 net; 25.5 % of that is 31.62, which gives 155.62.
    database.execute(
        "INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Nimike, Yks, Maara, Yks_hinta, "
        "Al_pros, "
        "Al_mk, Al_veroton, Alv_pros, Alv_mk, Yht_mk) VALUES (?, 1, 'HUOLTO', 'Huoltotyö', 'h', 2, "
        "62, 0, 0, 124.00, 25.5, 31.62, 155.62)",
        {key(number)});
    // One piece at 24 makes 24.00 net; 25.5 % of that is 6.12, which gives 30.12.
    database.execute(
        "INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Nimike, Yks, Maara, Yks_hinta, "
        "Al_pros, "
        "Al_mk, Al_veroton, Alv_pros, Alv_mk, Yht_mk) VALUES (?, 2, 'KIRJA', 'Käsikirja', 'kpl', "
        "1, "
        "24, 0, 0, 24.00, 25.5, 6.12, 30.12)",
        {key(number)});
    ASSERT_NO_FATAL_FAILURE(expectPrinted(number, QStringLiteral("Uusi Asiakas Oy")));
    ASSERT_NO_FATAL_FAILURE(expectValidFinvoice(number));
    ASSERT_NO_FATAL_FAILURE(payInFull(number));
}

// The expected 61.50 depends on the price and VAT rate of HUOLTO-KK in the SOPIM demo company, so
// a change to that demo data changes this figure.
TEST_F(DemoRoad, ContractInvoicingBillsANewCustomersStandingRow) {
    ASSERT_NO_FATAL_FAILURE(openDemo("SOPIM"));
    const qint64 number = contractRoad(901, QStringLiteral("HUOLTO-KK"));
    EXPECT_EQ(
        one("SELECT Yht_mk FROM Laskut WHERE Laskunro = " + QString::number(number)).toMoney(),
        *Money::parse(u"61.50"));
    ASSERT_NO_FATAL_FAILURE(expectPrinted(number, QStringLiteral("Uusi Asiakas Oy")));
    ASSERT_NO_FATAL_FAILURE(expectValidFinvoice(number));
    ASSERT_NO_FATAL_FAILURE(payInFull(number));
}

// Takes the same road as contract billing, with the membership demo's own fee type; the expected
// 35.00 comes from that demo's data.
TEST_F(DemoRoad, MembershipBillsANewMembersYearlyFee) {
    ASSERT_NO_FATAL_FAILURE(openDemo("JASEN"));
    const qint64 number = contractRoad(901, QStringLiteral("JASENMAKSU"));
    EXPECT_EQ(
        one("SELECT Yht_mk FROM Laskut WHERE Laskunro = " + QString::number(number)).toMoney(),
        *Money::parse(u"35.00"));
    ASSERT_NO_FATAL_FAILURE(expectPrinted(number, QStringLiteral("Uusi Asiakas Oy")));
    ASSERT_NO_FATAL_FAILURE(expectValidFinvoice(number));
    ASSERT_NO_FATAL_FAILURE(payInFull(number));
}

// Checks no invoice total of its own: meteredRoad compares the billed quantity, and payInFull
// compares payments with whatever total the generation stored.
TEST_F(DemoRoad, WaterBillingBillsANewMetersFirstReading) {
    ASSERT_NO_FATAL_FAILURE(openDemo("VESIL"));
    const qint64 number = meteredRoad(QStringLiteral("VESI-TASAUS"), QStringLiteral("PERUS"));
    ASSERT_NO_FATAL_FAILURE(expectPrinted(number, QStringLiteral("Uusi Käyttäjä Oy")));
    ASSERT_NO_FATAL_FAILURE(expectValidFinvoice(number));
    ASSERT_NO_FATAL_FAILURE(payInFull(number));
}

// The same steps as for water, with the heating demo's balancing fee. Both fee codes must exist
// among the KAUKO products.
TEST_F(DemoRoad, DistrictHeatingBillsANewMetersFirstReading) {
    ASSERT_NO_FATAL_FAILURE(openDemo("KAUKO"));
    const qint64 number = meteredRoad(QStringLiteral("ENERGIA-TASAUS"), QStringLiteral("PERUS"));
    ASSERT_NO_FATAL_FAILURE(expectPrinted(number, QStringLiteral("Uusi Käyttäjä Oy")));
    ASSERT_NO_FATAL_FAILURE(expectValidFinvoice(number));
    ASSERT_NO_FATAL_FAILURE(payInFull(number));
}

// Rent billing keeps invoices of its own against tenants; no e-invoice is
// written from them, so its road ends with the payment.
TEST_F(DemoRoad, RentBillingBooksANewTenantsRent) {
    // Tenant numbers are text here, 'C9', and the rows go to Laskurivit instead of Ajorivit.
    // Column names with a space, hyphen or percent sign need the square brackets.
    ASSERT_NO_FATAL_FAILURE(openDemo("VUOKR"));
    database.execute(
        "INSERT INTO Vuokralaiset (Asiakasnumero, Nimi, Asumistuki) VALUES ('C9', "
        "'Uusi Vuokralainen', 0)");
    const qint64 number = lastInvoice() + 1;
    // The VAT is zero, so net, total and open amount are all 690.00, and the single row inserted
    // next carries the same sum.
    database.execute(
        "INSERT INTO Laskut (Laskunro, As_nro, Paivays, Erapv, Maksuehto, Pankkiviite, "
        "[AL-veroton], [Alv mk], Yht_mk, Maksut_mk, Maksamatta) VALUES (?, 'C9', #03/01/2026#, "
        "#03/15/2026#, '14 pv netto', '10049', 690.00, 0, 690.00, 0, 690.00)",
        {key(number)});
    database.execute(
        "INSERT INTO Laskurivit (Laskunumero, Rivi, Nimike, [Yhteensä mk], [Alv-%]) "
        "VALUES (?, 1, 'Vuokra, maaliskuu 2026', 690.00, 0)",
        {key(number)});
    ASSERT_NO_FATAL_FAILURE(expectPrinted(number, QStringLiteral("Uusi Vuokralainen")));
    // The flag tells the payment entry to look the number up as a rent invoice.
    ASSERT_NO_FATAL_FAILURE(payInFull(number, true));
}

// The purchase ledger's road: a new supplier, its invoice typed, the
// payment booked in the payment entry, nothing left open.
TEST_F(DemoRoad, ThePurchaseLedgerBooksANewSuppliersInvoice) {
    // The purchase ledger has tables and payment routines of its own, so this test uses neither
    // payInFull nor expectPaid and checks the result itself at the end.
    ASSERT_NO_FATAL_FAILURE(openDemo("OSTOT"));
    database.execute(
        "INSERT INTO OASIAKK (HAKUNRO, NIMI, KATUOSOITE, POSTINRO, POSTITMP, YTUNNUS, PANKKITILI, "
        "BIC, "
        "OSTOVELKATILI, MENOTILI) VALUES (90, 'Uusi Toimittaja Oy', 'Toimittajantie 2', '00100', "
        "'HELSINKI', '1572860-0', 'FI4950009420028730', 'OKOYFIHH', 2871, '4000')");
    // NRO is the ledger's running key, and the payment refers to it; LASKUNRO holds the supplier's
    // own number, here 'T-77'.
    const qint64 nro = one("SELECT MAX(NRO) FROM OSTOLASK").toInt() + 1;
    database.execute(
        "INSERT INTO OSTOLASK (NRO, LASKUNRO, PAIVAYS, AS_NRO_HAK, ERAPV, LASKU_MK, MAKSUT_MK, "
        "MAKSAMATTA, VIITENRO, OSTOV_TILI, KIRJAUS_MK) VALUES (?, 'T-77', #03/01/2026#, 90, "
        "#03/15/2026#, 125.50, 0, 125.50, '10016', 2871, 125.50)",
        {key(nro)});
    // The row supports the header's total: 100.00 net plus 25.5 % VAT, 25.50, makes 125.50.
    database.execute(
        "INSERT INTO ORIVIT (LASKU_NRO, RIVI, TILI, NIMIKE, ALV_PROS, KIRJAUS_MK, ALV, "
        "YHTEENSA) VALUES (?, 1, 4000, 'Tarvikkeet', 25.5, 100.00, 25.50, 125.50)",
        {key(nro)});
    const std::optional<purchases::InvoiceShown> invoice = purchases::invoiceShown(database, nro);
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->unpaid, *Money::parse(u"125.50"));
    // Read before the new payment is stored, then handed to both the filling and the storing of
    // the row.
    purchases::LastPayment last = purchases::lastStoredPayment(database);
    purchases::PaymentCells row{};
    row[purchases::kPayInvoice] = QString::number(nro);
    // Fills the payment row from the invoice shown, with 10 March 2026 as the date. The invoice
    // number has to be in its cell before the row is stored.
    purchases::fillPaymentRow(row, 1, nullptr, *invoice, last, QDate(2026, 3, 10));
    const purchases::StoreOutcome stored = purchases::TallennaMaksu(database, row, 1, 1, last);
    // Zero means that no column was refused; otherwise the value tells which one stopped the save.
    ASSERT_EQ(stored.failingColumn, 0) << shown().toStdString();
    EXPECT_GT(stored.id, 0);
    // The invoice is read again from the table, so the checks see what was stored and not the copy
    // fetched before the payment.
    const QString where = " FROM OSTOLASK WHERE NRO = " + QString::number(nro);
    EXPECT_TRUE(one("SELECT MAKSAMATTA" + where).toMoney().isZero());
    EXPECT_EQ(one("SELECT MAKSUT_MK" + where).toMoney(), *Money::parse(u"125.50"));
}
