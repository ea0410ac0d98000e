// The English invoicing reports on the English demo company: every report
// item of the built-in menus runs to a PDF page, the invoice speaks the
// customer's language and currency, the labels sit 3 x 8 on a sheet, and the
// open amounts and the interest come out to the cent.

#include "core/company.h"
#include "english_reports_fixture.h"
#include "platform/report_page_recorder.h"
#include "platform/report_test_support.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace kx::test {
namespace {

namespace report = platform::report;

QString menuPath(const char* name) {
    return QStringLiteral(KX_SOURCE_DATA_DIR "/builtin/menus/invoicing/") + QLatin1String(name);
}

int pdfPages(const QString& file) {
    const QString info = tool(QStringLiteral("pdfinfo"), {file});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString pdfText(const report::Document& document, const QString& file) {
    report::writePdf(document, file);
    return tool(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

TEST(EnglishReports, EveryMenuItemRunsOnTheDemoCompanyToAPdfPage) {
    EnglishDemo demo;
    const auto items = englishReportItems(menuPath("Menu1.txt"));
    ASSERT_GE(items.size(), size_t(40));
    QSet<QString> files;
    for (const EnglishMenuItem& item : items) {
        SCOPED_TRACE(item.caption.toStdString());
        files << item.reportFile.toLower();
        if (item.function.contains(u"PAYMENT_BALANCE_INVOICE_DATE"))
            demo.paymentStatusAt("30.6.2025");
        std::shared_ptr<const report::Document> document;
        ASSERT_NO_THROW(document = demo.run(item));
        // Something of the company's data printed, not only the headings.
        EXPECT_GE(document->rows().size(), size_t(3));
        const QString pdf = demo.folder.file(item.caption.left(20) + ".pdf");
        report::writePdf(*document, pdf);
        EXPECT_GE(pdfPages(pdf), 1);
        EXPECT_EQ(pdfPages(pdf), document->pageCount());
    }
    // The variant menu names no file the first one lacks.
    for (const EnglishMenuItem& item : englishReportItems(menuPath("Menu2.txt")))
        EXPECT_TRUE(files.contains(item.reportFile.toLower())) << item.reportFile.toStdString();
    EXPECT_EQ(files.size(), 21);
}

// The invoice window's print list: every entry but the separators is the
// caption of a report item of the English menu (captions match without
// regard to case), and the current invoice's number fills its first row.
TEST(EnglishReports, TheInvoiceDefinitionListsTheFormsOfTheMenu) {
    const QString definition = QString::fromUtf8(
        readFileBytes(QStringLiteral(KX_SOURCE_DATA_DIR "/builtin/forms/Invoices.fld")));
    const auto section =
        QRegularExpression(QStringLiteral("\\[Report\\]\\r?\\n((?:[^\\[][^\\n]*\\n?)*)"))
            .match(definition);
    ASSERT_TRUE(section.hasMatch());
    const QString body = section.captured(1);
    EXPECT_TRUE(body.contains(QStringLiteral(
        "Report=Invoice Form1,Invoice Form2,Invoice Form3,-,Receipt of payment,-,Delivery Form")));
    EXPECT_TRUE(body.contains(QStringLiteral("Select=invoice_id")));
    EXPECT_TRUE(body.contains(QStringLiteral("EMailSend=True")));
    const auto items = englishReportItems(menuPath("Menu1.txt"));
    const QStringList entries = {"Invoice Form1", "Invoice Form2", "Invoice Form3",
                                 "Receipt of payment", "Delivery Form"};
    const QStringList files = {"InvoiceForm1.rpt", "InvoiceForm2.rpt", "InvoiceForm3.rpt",
                               "InvoiceForm4.rpt", "ShipmentForm1.rpt"};
    for (int i = 0; i < entries.size(); ++i) {
        const auto item = std::find_if(items.begin(), items.end(), [&](const EnglishMenuItem& m) {
            return m.caption.compare(entries[i], Qt::CaseInsensitive) == 0;
        });
        ASSERT_NE(item, items.end()) << entries[i].toStdString();
        EXPECT_EQ(item->reportFile, files[i]);
    }
}

TEST(EnglishReports, TheInvoiceOfASwedishCustomerSpeaksSwedishInKronor) {
    EnglishDemo demo;
    // Invoice 1002: Svensk Handel AB, language SVE, currency SEK at 11.2.
    const auto document = demo.run(QStringLiteral("InvoiceForm1.rpt"),
                                   QStringLiteral("{Invoices.Invoice_id} = 1002"));
    ASSERT_EQ(document->pageCount(), 1);
    const QString text = pdfText(*document, demo.folder.file("sv.pdf"));
    for (const char* word : {"FAKTURA 1002", "Förfallodag", "Betalningsvillkor", "Summa exkl. moms",
                             "Moms %", "Referensnummer", "Att betala SEK", "Valuta"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << "\n" << text.toStdString();
    for (const char* english : {"Due date", "Terms of payment", "INVOICE", "Total excl. VAT"})
        EXPECT_FALSE(text.contains(QLatin1String(english))) << english;
    // Seller, buyer and the VAT of each rate, with the rate's own decimals;
    // the amounts in kronor (the invoice's 1,370.62 EUR at 11.2).
    for (const char* part :
         {"Nordic Demo Trading Oy", "Business ID 0737546-2", "VAT reg. no FI07375462",
          "Svensk Handel AB", "STOCKHOLM", "SE556677889901", "25.5 %", "14 %", "10029",
          "14/02/2025", "15,350.94", "9,750.94", "FI21 1234 5600 0007 85", "NDEAFIHH"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    // Rows: quantity and the unit price without VAT in kronor (420.00 x 11.2).
    EXPECT_TRUE(text.contains(QStringLiteral("4,704.00")));
    // VAT by rate: 25.5 % of (840 + 184) and 14 % of 75.00, in kronor.
    EXPECT_TRUE(text.contains(QStringLiteral("11,468.80"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2,924.54")));
    EXPECT_TRUE(text.contains(QStringLiteral("840.00")));
    EXPECT_TRUE(text.contains(QStringLiteral("117.60")));
}

// A 0 % sale to a VAT-registered buyer of another EU country printed no
// reverse-charge note, where the Finnish kind's form does. The note prints
// on each of the forms when such a buyer's invoice has 0 % rows, and not
// for its taxed rows; the company's own business ID and BIC print from
// their fields.
TEST(EnglishReports, AZeroRateSaleToAnEuBuyerSaysItIsReverseCharge) {
    EnglishDemo demo;
    demo.execute("UPDATE company SET business_id = '1572860-0', bic = 'OKOYFIHH'");
    // Its rows sell goods: the note is the exempt intra-Community supply.
    const QString note = QStringLiteral("Intra-Community supply of goods");
    for (const char* form : {"InvoiceForm1.rpt", "InvoiceForm2.rpt", "InvoiceForm3.rpt"}) {
        SCOPED_TRACE(form);
        demo.execute("UPDATE invoice_rows SET vat_percent = 25.5 WHERE invoice_id = 1002");
        const auto taxed =
            demo.run(QString::fromLatin1(form), QStringLiteral("{Invoices.Invoice_id} = 1002"));
        const QString taxedText = pdfText(*taxed, demo.folder.file("taxed.pdf"));
        EXPECT_FALSE(taxedText.contains(note)) << taxedText.toStdString();
        EXPECT_TRUE(taxedText.contains(QStringLiteral("Business ID 1572860-0")));
        EXPECT_TRUE(taxedText.contains(QStringLiteral("OKOYFIHH")));
        demo.execute("UPDATE invoice_rows SET vat_percent = 0, vat = 0 WHERE invoice_id = 1002");
        const auto zero =
            demo.run(QString::fromLatin1(form), QStringLiteral("{Invoices.Invoice_id} = 1002"));
        const QString zeroText = pdfText(*zero, demo.folder.file("zero.pdf"));
        EXPECT_TRUE(zeroText.contains(note)) << zeroText.toStdString();
    }
}

// A customer without a language takes the company's before the form runs,
// so its invoice prints that language's words rather than none.
TEST(EnglishReports, ACustomerWithoutALanguagePrintsTheCompanysWords) {
    EnglishDemo demo;
    demo.execute("UPDATE customers SET language_code = NULL WHERE customer_id = 7");
    demo.execute("UPDATE company SET default_language = 'FIN'");
    core::SetCustomerLanguages();
    const auto document = demo.run(QStringLiteral("InvoiceForm1.rpt"),
                                   QStringLiteral("{Invoices.Invoice_id} = 1011"));
    const QString text = pdfText(*document, demo.folder.file("fi.pdf"));
    for (const char* word : {"LASKU 1011", "Eräpäivä", "Maksuehto", "Viitenumero"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << "\n" << text.toStdString();
}

TEST(EnglishReports, TheDeliveryNoteAndReminderSpeakTheCustomersLanguage) {
    EnglishDemo demo;
    const auto note = demo.run(QStringLiteral("ShipmentForm1.rpt"),
                               QStringLiteral("{Invoices.Invoice_id} = 1004"));
    const QString de = pdfText(*note, demo.folder.file("de.pdf"));
    for (const char* word : {"LIEFERSCHEIN", "Lieferadresse", "Werk 2", "Menge"})
        EXPECT_TRUE(de.contains(QString::fromUtf8(word))) << word << "\n" << de.toStdString();
    const auto reminder =
        demo.run(QStringLiteral("Reminder.rpt"), QStringLiteral("{Invoices.Customer_id} = 2"),
                 {QStringLiteral("Report name='Reminder - 2'")});
    const QString sv = pdfText(*reminder, demo.folder.file("rem.pdf"));
    // The level's text, and its 10.00 euro charge asked in kronor.
    for (const char* word : {"BETALNINGSPÅMINNELSE", "Inkassoavgift", "in spite of our reminder",
                             "112.00", "16,481.02"})
        EXPECT_TRUE(sv.contains(QString::fromUtf8(word))) << word << "\n" << sv.toStdString();
}

TEST(EnglishReports, StickOnLabelsSitThreeAcrossAndEightDownOnASheet) {
    EnglishDemo demo;
    demo.execute("DELETE FROM customers");
    for (int i = 1; i <= 25; ++i)
        demo.execute(QStringLiteral("INSERT INTO customers (customer_id, name, street_address, "
                                    "post_code, post_town) VALUES (%1, 'Label %2', 'Street %1', "
                                    "'00100', 'HELSINKI')")
                         .arg(i)
                         .arg(i, 2, 10, QLatin1Char('0')));
    const auto document = demo.run(QStringLiteral("Stick_labels.rpt"));
    ASSERT_EQ(document->pageCount(), 2);
    EXPECT_EQ(document->pageSizeMm(), QSizeF(210, 297));
    std::vector<PaintedText> names;
    {
        TextRecorder page;
        QPainter p(&page);
        document->paintPage(0, p);
        p.end();
        for (const PaintedText& t : page.texts)
            if (t.text.startsWith(u"Label")) names.push_back(t);
    }
    ASSERT_EQ(names.size(), size_t(24));
    QSet<int> columns, rows;
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i].text, QStringLiteral("Label %1").arg(i + 1, 2, 10, QLatin1Char('0')));
        // Across then down: label n is in column n mod 3 and row n / 3, 70 mm
        // and 37 mm apart.
        EXPECT_NEAR(names[i].x - names[0].x, 70.0 * double(i % 3), 0.5);
        EXPECT_NEAR(names[i].y - names[0].y, 37.0 * double(i / 3), 0.5);
        columns << qRound(names[i].x);
        rows << qRound(names[i].y);
    }
    EXPECT_EQ(columns.size(), 3);
    EXPECT_EQ(rows.size(), 8);
    EXPECT_LT(names.back().y, 297.0);
    TextRecorder second;
    QPainter p(&second);
    document->paintPage(1, p);
    p.end();
    EXPECT_EQ(std::count_if(second.texts.begin(), second.texts.end(),
                            [](const PaintedText& t) { return t.text == u"Label 25"; }),
              1);
}

// The open amounts of the demo invoices dated by the end of February 2025:
// 1001 paid in full in January, 1002 part-paid on 10.2, 1003 paid only on
// 10.3 and 1004 not at all.
TEST(EnglishReports, UnpaidInvoicesShowTheOpenAmountAtTheDate) {
    EnglishDemo demo;
    demo.paymentStatusAt("28.2.2025");
    const QStringList bands = bandTexts(*demo.run(QStringLiteral("Unpaid.rpt")));
    QMap<QString, QString> open;
    for (const QString& band : bands) {
        const QStringList cells = band.split(u'|');
        if (cells.size() == 9) open[cells[0]] = cells[8];
    }
    EXPECT_EQ(open,
              (QMap<QString, QString>{{"1002", "870.62"}, {"1003", "396.58"}, {"1004", "612.00"}}))
        << bands.join(u'\n').toStdString();
    EXPECT_EQ(bands.last(), QStringLiteral("Total|2,379.20|1,879.20"))
        << bands.join(u'\n').toStdString();

    // At the end of June the late payment of 1003 is in, and the later
    // invoices count.
    demo.paymentStatusAt("30.6.2025");
    const QStringList june =
        bandTexts(*demo.run(QStringLiteral("Unpaid.rpt"), {},
                            {QStringLiteral("Report name='Unpaid invoices by customer'")}));
    EXPECT_FALSE(june.join(u'\n').contains(u"1003|")) << june.join(u'\n').toStdString();
    EXPECT_TRUE(june.contains(QStringLiteral("Kuusiston Konepaja Oy|759.80|759.80")))
        << june.join(u'\n').toStdString();
}

// The unpaid invoices by customer were headed with the print date and
// counted the days over to it, so an invoice 33 days late at the cut-off the
// payments were worked out to showed no days at all when printed earlier:
// both follow the cut-off, as the Finnish kinds' open-invoice lists do.
TEST(EnglishReports, UnpaidInvoicesCountTheDaysOverToTheCutOff) {
    EnglishDemo demo;
    demo.paymentStatusAt("28.2.2025");
    const auto document = demo.run(QStringLiteral("Unpaid.rpt"), {},
                                   {QStringLiteral("Report name='Unpaid invoices by customer'"),
                                    QStringLiteral("Range12=Date(2025,2,28)")});
    const QDate cutOff(2025, 2, 28);
    int checked = 0;
    for (const QString& band : bandTexts(*document)) {
        const QStringList cells = band.split(u'|');
        if (cells.size() != 9) continue;
        const QDate due = QDate::fromString(cells[2], QStringLiteral("dd/MM/yyyy"));
        ASSERT_TRUE(due.isValid()) << band.toStdString();
        const qint64 late = due.daysTo(cutOff);
        EXPECT_EQ(cells[3], late > 0 ? QString::number(late) : QString()) << band.toStdString();
        checked += late > 0 ? 1 : 0;
    }
    EXPECT_GT(checked, 0);
    const QString pdf = demo.folder.file(QStringLiteral("unpaid.pdf"));
    kx::platform::report::writePdf(*document, pdf);
    const QString page = tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(page.contains(QStringLiteral("28/02/2025"))) << page.toStdString();
}

TEST(EnglishReports, TheCustomerLedgerShowsEachCustomersOpenAmountAtTheDate) {
    EnglishDemo demo;
    demo.paymentStatusAt("28.2.2025");
    const QStringList bands =
        bandTexts(*demo.run(QStringLiteral("Customer_ledger.rpt"),
                            QStringLiteral("{Invoices.Date} <= Date(2025,2,28)")));
    const QString all = bands.join(u'\n');
    EXPECT_TRUE(bands.contains(QStringLiteral("Atlantic Tools Ltd|768.15|768.15|0.00")))
        << all.toStdString();
    EXPECT_TRUE(bands.contains(QStringLiteral("Svensk Handel AB|1,370.62|500.00|870.62")))
        << all.toStdString();
    EXPECT_TRUE(bands.contains(QStringLiteral("Kuusiston Konepaja Oy|396.58|0.00|396.58")))
        << all.toStdString();
    EXPECT_EQ(bands.last(), QStringLiteral("Total|3,147.35|1,879.20")) << all.toStdString();
}

TEST(EnglishReports, InterestIsTheAmountTimesTheRateTimesTheDaysLateOver365) {
    EnglishDemo demo;
    for (const char* sql : {"DELETE FROM payments", "DELETE FROM invoice_rows",
                            "DELETE FROM invoices", "UPDATE company SET interest_rate = 8"})
        demo.execute(QLatin1String(sql));
    struct Invoice {
        int id;
        const char* due;
        const char* rate;
    };
    for (const Invoice& i : {Invoice{1, "2025-01-31", "NULL"}, Invoice{2, "2025-01-15", "10.5"},
                             Invoice{3, "2025-03-31", "NULL"}})
        demo.execute(
            QStringLiteral("INSERT INTO invoices (invoice_id, customer_id, [date], due_date, "
                           "interest_rate, total_incl_vat) VALUES (%1, 3, #01/01/2025#, "
                           "'%2', %3, 2000)")
                .arg(i.id)
                .arg(QLatin1String(i.due), QLatin1String(i.rate)));
    struct Payment {
        int invoice;
        const char* date;
        const char* amount;
        const char* printed;
    };
    const std::vector<Payment> payments = {
        {1, "2025-03-02", "1000.00", "1,000.00 6.58"},   // 30 days at the company's 8 %: 6.5753
        {2, "2025-02-14", "250.40", "250.40 2.16"},      // 30 days at 10.5 %: 2.16099
        {2, "2025-03-01", "1234.56", "1,234.56 15.98"},  // 45 days at 10.5 %: 15.98163
        {3, "2025-04-01", "500.00", "500.00 0.11"},      // 1 day at 8 %: 0.10959
        {3, "2025-03-31", "300.00", nullptr},            // on the due date: no interest
    };
    for (const Payment& p : payments)
        demo.execute(QStringLiteral("INSERT INTO payments (invoice_id, [date], payment) VALUES "
                                    "(%1, '%2', %3)")
                         .arg(p.invoice)
                         .arg(QLatin1String(p.date), QLatin1String(p.amount)));
    const QStringList bands = bandTexts(*demo.run(QStringLiteral("interest.rpt")));
    QStringList interests;
    for (const QString& band : bands) {
        const QStringList cells = band.split(u'|');
        if (cells.size() == 8) interests << cells[5] + u' ' + cells[7];
    }
    QStringList expected;
    for (const Payment& p : payments)
        if (p.printed) expected << QLatin1String(p.printed);
    std::sort(expected.begin(), expected.end());
    std::sort(interests.begin(), interests.end());
    EXPECT_EQ(interests, expected) << bands.join(u'\n').toStdString();
    EXPECT_EQ(bands.last(), QStringLiteral("Total|2,984.96|24.83"))
        << bands.join(u'\n').toStdString();
}

}  // namespace
}  // namespace kx::test
