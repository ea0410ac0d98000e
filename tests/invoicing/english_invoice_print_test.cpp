// The English invoice forms as the customer reads them: the heading with the
// document's whole number, a credit note without the terms of an invoice, and
// the legal reference of a 0 % sale to a buyer of another EU country that
// fits what was sold.

#include "english_reports_fixture.h"
#include "platform/report_page_recorder.h"
#include "platform/report_test_support.h"

#include <QPainter>
#include <QRegularExpression>

namespace kx::test {
namespace {

namespace report = platform::report;

const char* const kForms[] = {"InvoiceForm1.rpt", "InvoiceForm2.rpt", "InvoiceForm3.rpt"};

QString printedText(const report::Document& document, const QString& file) {
    report::writePdf(document, file);
    return tool(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

// The texts painted on the first page.
std::vector<PaintedText> firstPage(const report::Document& document) {
    TextRecorder page;
    QPainter painter(&page);
    document.paintPage(0, painter);
    painter.end();
    return page.texts;
}

// Invoice 1002 of the demo renumbered, its rows with it, and its customer
// given the English words.
void renumber(EnglishDemo& demo, const QString& number) {
    demo.execute("UPDATE customers SET language_code = 'ENG' WHERE customer_id = 2");
    demo.execute(QStringLiteral("UPDATE invoice_rows SET invoice_id = %1 WHERE invoice_id = 1002")
                     .arg(number));
    demo.execute(
        QStringLiteral("UPDATE payments SET invoice_id = %1 WHERE invoice_id = 1002").arg(number));
    demo.execute(
        QStringLiteral("UPDATE invoices SET invoice_id = %1 WHERE invoice_id = 1002").arg(number));
}

struct HeadingCase {
    const char* number;
    bool credit;
    const char* word;  // the dictionary's word for a credit note, empty for the default
    const char* heading;
};

// The credit note's heading printed "CREDIT NOTE 100" and half of the "3":
// the heading's field was narrower than the word and the number, and the
// page cut the number at its edge. Every heading shows its whole number,
// however long the word or the number.
TEST(EnglishInvoicePrint, TheHeadingShowsTheWholeNumber) {
    const HeadingCase cases[] = {
        {"1093", true, "", "CREDIT NOTE 1093"},
        {"1234567890", true, "", "CREDIT NOTE 1234567890"},
        {"1234567890", false, "", "INVOICE 1234567890"},
        // The dictionary's longest word for a credit note.
        {"2000000001", true, "Kreditnota för fakturan", "KREDITNOTA FÖR FAKTURAN 2000000001"},
    };
    for (const HeadingCase& c : cases) {
        for (const char* form : kForms) {
            SCOPED_TRACE(std::string(form) + " " + c.heading);
            EnglishDemo demo;
            renumber(demo, QString::fromLatin1(c.number));
            if (c.credit)
                demo.execute(QStringLiteral("UPDATE invoices SET total_incl_vat = -1370.62, "
                                            "payments_total = 0 WHERE invoice_id = %1")
                                 .arg(QLatin1String(c.number)));
            if (*c.word)
                demo.execute(QStringLiteral("UPDATE dictionary SET credit_invoice = '%1' "
                                            "WHERE language_code = 'ENG'")
                                 .arg(QString::fromUtf8(c.word)));
            const auto document =
                demo.run(QString::fromLatin1(form),
                         QStringLiteral("{Invoices.Invoice_id} = %1").arg(QLatin1String(c.number)));
            ASSERT_GE(document->pageCount(), 1);
            const QString heading = QString::fromUtf8(c.heading);
            const PaintedText* shown = nullptr;
            const PaintedText* page = nullptr;
            const PaintedText* date = nullptr;
            const std::vector<PaintedText> texts = firstPage(*document);
            for (const PaintedText& t : texts) {
                EXPECT_FALSE(t.cut) << "cut at its field: " << t.text.toStdString();
                if (t.text == heading) shown = &t;
                if (t.text == u"1 (1)") page = &t;
                if (t.text == u"Date" && !date) date = &t;
            }
            ASSERT_NE(shown, nullptr) << "no heading " << c.heading;
            ASSERT_NE(page, nullptr);
            ASSERT_NE(date, nullptr);
            // The heading stays in the right-hand column, over the page
            // number and the invoice's date.
            EXPECT_GE(shown->x, 104.0);
            EXPECT_LT(shown->y, page->y);
            EXPECT_LT(page->y, date->y);
            EXPECT_TRUE(printedText(*document, demo.folder.file("heading.pdf")).contains(heading));
        }
    }
}

// A credit note asks for no payment and shows no due date, yet printed the
// terms of payment of an invoice ("Terms of payment 30"). It prints none; an
// invoice keeps them.
TEST(EnglishInvoicePrint, ACreditNotePrintsNoTermsOfPayment) {
    for (const char* form : kForms) {
        SCOPED_TRACE(form);
        EnglishDemo demo;
        // Invoice 1004, terms 30, to a customer given the English words.
        demo.execute("UPDATE customers SET language_code = 'ENG' WHERE customer_id = 4");
        const auto invoice =
            demo.run(QString::fromLatin1(form), QStringLiteral("{Invoices.Invoice_id} = 1004"));
        const QString invoiceText = printedText(*invoice, demo.folder.file("invoice.pdf"));
        EXPECT_TRUE(invoiceText.contains(QStringLiteral("Terms of payment")))
            << invoiceText.toStdString();
        demo.execute(
            "UPDATE invoices SET total_incl_vat = -total_incl_vat, payments_total = 0 "
            "WHERE invoice_id = 1004");
        const auto credit =
            demo.run(QString::fromLatin1(form), QStringLiteral("{Invoices.Invoice_id} = 1004"));
        const QString creditText = printedText(*credit, demo.folder.file("credit.pdf"));
        EXPECT_TRUE(creditText.contains(QStringLiteral("CREDIT NOTE 1004")))
            << creditText.toStdString();
        for (const char* word : {"Terms of payment", "Due date", "Outstanding"})
            EXPECT_FALSE(creditText.contains(QLatin1String(word))) << word << "\n"
                                                                   << creditText.toStdString();
    }
}

struct ZeroRateCase {
    const char* name;
    const char* rows;  // the change made to the 0 % rows of invoice 1002
    bool goods;
    bool services;
};

// A 0 % sale of design hours to a VAT-registered buyer of another EU country
// printed the goods text, "Intra-Community supply ... art. 138 and 196":
// article 138 exempts an intra-Community supply of goods, while a service
// sold to such a buyer is taxed where the buyer is (article 44) and the buyer
// pays the VAT (article 196). A row is a service when its product is in the
// group Services or, typed without a product, when it is counted in hours or
// days; the goods and the services each get their own reference.
TEST(EnglishInvoicePrint, AZeroRateSaleToAnEuBuyerCitesTheArticleOfWhatWasSold) {
    const QString goods = QStringLiteral(
        "Intra-Community supply of goods, exempt (VAT Directive 2006/112/EC art. 138).");
    const QString services = QStringLiteral("Reverse charge, the customer accounts for the VAT");
    const QString servicesArticles = QStringLiteral("(VAT Directive 2006/112/EC art. 44 and 196).");
    const ZeroRateCase cases[] = {
        {"goods of the product list", "", true, false},
        {"a consulting product among goods", "product_id = 'CONS' WHERE row = 1", true, true},
        {"design hours typed without a product",
         "product_id = NULL, product_name = 'Design work', unit = 'h'", false, true},
        {"pieces typed without a product", "product_id = NULL, unit = 'pcs'", true, false},
    };
    for (const ZeroRateCase& c : cases) {
        for (const char* form : kForms) {
            SCOPED_TRACE(std::string(form) + ": " + c.name);
            EnglishDemo demo;
            demo.execute(
                "UPDATE invoice_rows SET vat_percent = 0, vat = 0 WHERE invoice_id = 1002");
            if (*c.rows) {
                QString change = QString::fromLatin1(c.rows);
                change = change.contains(QStringLiteral(" WHERE "))
                             ? change + QStringLiteral(" AND invoice_id = 1002")
                             : change + QStringLiteral(" WHERE invoice_id = 1002");
                demo.execute(QStringLiteral("UPDATE invoice_rows SET ") + change);
            }
            const auto document =
                demo.run(QString::fromLatin1(form), QStringLiteral("{Invoices.Invoice_id} = 1002"));
            QString text = printedText(*document, demo.folder.file("zero.pdf"));
            text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
            EXPECT_EQ(text.contains(goods), c.goods) << text.toStdString();
            EXPECT_EQ(text.contains(services) && text.contains(servicesArticles), c.services)
                << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("138 and 196"))) << text.toStdString();
        }
    }
}

}  // namespace
}  // namespace kx::test
