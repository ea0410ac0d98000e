// The Finnish kinds' invoice forms printing a credit note and a 0 % sale to
// a buyer of another EU country, on a copy of each kind's demo company: what
// the PDF's text says and what the page paints whole.

#include "documents/document_support.h"
#include "platform/db/recordset.h"
#include "platform/report_page_recorder.h"

#include <gtest/gtest.h>
#include <QPainter>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;
using kx::platform::db::Database;

namespace {

class FinnishForms : public ::testing::Test {
  protected:
    // A writable copy of the kind's demo company.
    void openCopy(const QString& kind) {
        db_ = Database();
        const QString copy = folder_.file(kind + kx::platform::db::databaseExtension());
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(kx::test::demoCompanyPath(kind), copy));
        QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db_ = Database::open(copy);
    }
    // The first invoice of a copy of the kind's demo company, made unpaid;
    // 0 when the copy cannot be made.
    int firstUnpaidInvoiceOf(const char* kind) {
        openCopy(QString::fromLatin1(kind));
        if (!db_.isOpen()) return 0;
        const int invoice = firstInvoice();
        db_.execute(
            u"UPDATE Laskut SET Yht_mk = Abs(Yht_mk), Maksut_mk = 0, "
            "Maksamatta = Abs(Yht_mk) WHERE Laskunro = "_s +
            QString::number(invoice));
        return invoice;
    }
    int firstInvoice() {
        auto rs = db_.openRecordset(u"SELECT Min(Laskunro) FROM Laskut"_s,
                                    kx::platform::db::RecordsetType::Snapshot);
        return rs.value(0).toInt();
    }
    std::shared_ptr<const kx::platform::report::Document> run(const QString& form, int invoice) {
        pdf_ = folder_.file(u"form.pdf"_s);
        return kx::test::runToPdf(kx::test::dataPath(u"reports/"_s + form), db_,
                                  u"{Laskut.Laskunro} = "_s + QString::number(invoice), {}, pdf_);
    }
    QString text() {
        QString t = kx::test::pdfText(pdf_);
        return t.replace(QRegularExpression(u"\\s+"_s), u" "_s);
    }
    Database db_;
    kx::test::TempFolder folder_;
    QString pdf_;
};

struct CreditCase {
    const char* kind;
    const char* form;
    const char* heading;
    const char* terms;  // the caption of the terms of payment
};

// A credit note asks for no payment and shows no due date, yet printed the
// invoice's terms of payment ("Maksuehto 14 pv netto"). No form of the kinds
// prints them on a credit note, and every heading prints whole.
TEST_F(FinnishForms, ACreditNotePrintsNoTermsOfPaymentAndItsWholeHeading) {
    const CreditCase cases[] = {
        {"LASKU", "Myynti/LASKVK1.RPT", "HYVITYSLASKU", "Maksuehto"},
        {"LASKU", "Myynti/LASKUTVK1.RPT", "HYVITYSLASKU", "Maksuehto"},
        {"LASKU", "Myynti/LASKLOM2.RPT", "HYVITYSLASKU", "Maksuehto"},
        {"LASKU", "Myynti/LASKVK3.RPT", "HYVITYSLASKU", "Maksuehto"},
        {"LASKU", "Myynti/LASKVK4.RPT", "HYVITYSLASKU", "Maksuehto"},
        {"LASKU", "Myynti/INVOICEFORM_UK.RPT", "CREDIT NOTE", "Terms of payment"},
        {"LASKU", "Myynti/INVOICEFORM_SV.RPT", "KREDITNOTA", "Betalningsvillkor"},
        {"LASKU", "Myynti/INVOICEFORM_ES.RPT", "FACTURA RECTIFICATIVA", "Condiciones de pago"},
        {"VESIL", "Vesi/LASKVK1.RPT", "HYVITYSLASKU", "Maksuehto"},
        {"VUOKR", "Vuokra/LASKVK1.RPT", "HYVITYSLASKU", "Maksuehto"},
    };
    for (const CreditCase& c : cases) {
        SCOPED_TRACE(c.form);
        ASSERT_NO_FATAL_FAILURE(openCopy(QString::fromLatin1(c.kind)));
        const int invoice = firstInvoice();
        ASSERT_GT(invoice, 0);
        const QString terms = QString::fromUtf8(c.terms);
        run(QString::fromLatin1(c.form), invoice);
        EXPECT_TRUE(text().contains(terms)) << text().toStdString();
        db_.execute(u"UPDATE Laskut SET Yht_mk = -Abs(Yht_mk), Maksut_mk = 0 WHERE Laskunro = "_s +
                    QString::number(invoice));
        const auto credit = run(QString::fromLatin1(c.form), invoice);
        const QString printed = text();
        EXPECT_TRUE(printed.contains(QString::fromUtf8(c.heading))) << printed.toStdString();
        EXPECT_FALSE(printed.contains(terms)) << printed.toStdString();
        kx::test::TextRecorder page;
        QPainter painter(&page);
        credit->paintPage(0, painter);
        painter.end();
        bool headed = false;
        for (const kx::test::PaintedText& t : page.texts) {
            if (t.text == QString::fromUtf8(c.heading)) {
                headed = true;
                EXPECT_FALSE(t.cut) << "the heading is cut at its field";
            }
        }
        EXPECT_TRUE(headed);
    }
}

// An invoice paid more than its total printed "Maksettava EUR -10,00" and a
// giro asking -10,00 by its due date. Paid in full or more, no form asks a
// payment: the amount to pay is 0,00, there is no giro or payment box (nor
// its barcode), and the form says the invoice is paid.
TEST_F(FinnishForms, AnOverpaidInvoiceAsksNoPaymentOnAnyForm) {
    const struct {
        const char* kind;
        const char* form;
        const char* payment;  // a caption of the giro or payment box
        const char* paid;     // the note that nothing is to pay; "" when the form has none
    } cases[] = {
        {"LASKU", "Myynti/LASKVK1.RPT", "Saaja Mottagare", "Lasku on maksettu, ei maksettavaa."},
        {"LASKU", "Myynti/LASKUTVK1.RPT", "Saaja Mottagare", "Lasku on maksettu, ei maksettavaa."},
        {"LASKU", "Myynti/LASKLOM2.RPT", "Maksutiedot", "Lasku on maksettu, ei maksettavaa."},
        {"LASKU", "Myynti/LASKVK3.RPT", "Saaja Mottagare", "Lasku on maksettu, ei maksettavaa."},
        {"LASKU", "Myynti/LASKVK4.RPT", "Saaja Mottagare", "Lasku on maksettu, ei maksettavaa."},
        {"LASKU", "Myynti/INVOICEFORM_UK.RPT", "Saaja Mottagare", "Invoice paid, nothing to pay."},
        {"LASKU", "Myynti/INVOICEFORM_SV.RPT", "Saaja Mottagare",
         "Fakturan är betald, inget att betala."},
        {"LASKU", "Myynti/INVOICEFORM_ES.RPT", "Saaja Mottagare",
         "Factura pagada, nada que pagar."},
        {"VESIL", "Vesi/LASKVK1.RPT", "Saaja Mottagare", "Lasku on maksettu, ei maksettavaa."},
        {"VUOKR", "Vuokra/LASKVK1.RPT", "Saaja Mottagare", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const int invoice = firstUnpaidInvoiceOf(c.kind);
        ASSERT_GT(invoice, 0);
        // Unpaid, the form asks the payment.
        const QString payment = QString::fromUtf8(c.payment);
        run(QString::fromLatin1(c.form), invoice);
        ASSERT_TRUE(text().contains(payment)) << text().toStdString();
        db_.execute(
            u"UPDATE Laskut SET Yht_mk = Abs(Yht_mk), Maksut_mk = Abs(Yht_mk) + 10, "
            "Maksamatta = -10 WHERE Laskunro = "_s +
            QString::number(invoice));
        run(QString::fromLatin1(c.form), invoice);
        const QString printed = text();
        EXPECT_FALSE(printed.contains(payment)) << printed.toStdString();
        EXPECT_FALSE(printed.contains(u"-10,00"_s) || printed.contains(u"\u221210,00"_s) ||
                     printed.contains(u"-10.00"_s))
            << printed.toStdString();
        EXPECT_FALSE(printed.contains(u"Virtuaaliviivakoodi"_s)) << printed.toStdString();
        if (*c.paid)
            EXPECT_TRUE(printed.contains(QString::fromUtf8(c.paid))) << printed.toStdString();
    }
}

// What a form paints on its first page.
std::vector<kx::test::PaintedText> firstPage(const kx::platform::report::Document& document) {
    kx::test::TextRecorder page;
    QPainter painter(&page);
    document.paintPage(0, painter);
    painter.end();
    return page.texts;
}

// A credit note asks no payment, yet every form printed its reference in
// the header in bold, as the one to quote when paying. A credit note's
// reference prints unstressed; an invoice's stays bold.
TEST_F(FinnishForms, ACreditNotesReferenceIsNotStressedAsOneToPayWith) {
    const CreditCase cases[] = {
        {"LASKU", "Myynti/LASKVK1.RPT", "", ""},
        {"LASKU", "Myynti/LASKUTVK1.RPT", "", ""},
        {"LASKU", "Myynti/LASKLOM2.RPT", "", ""},
        {"LASKU", "Myynti/LASKVK3.RPT", "", ""},
        {"LASKU", "Myynti/LASKVK4.RPT", "", ""},
        {"LASKU", "Myynti/INVOICEFORM_UK.RPT", "", ""},
        {"LASKU", "Myynti/INVOICEFORM_SV.RPT", "", ""},
        {"LASKU", "Myynti/INVOICEFORM_ES.RPT", "", ""},
        {"VESIL", "Vesi/LASKVK1.RPT", "", ""},
        {"VUOKR", "Vuokra/LASKVK1.RPT", "", ""},
    };
    for (const CreditCase& c : cases) {
        SCOPED_TRACE(c.form);
        ASSERT_NO_FATAL_FAILURE(openCopy(QString::fromLatin1(c.kind)));
        const int invoice = firstInvoice();
        QString reference =
            db_.openRecordset(
                   u"SELECT Pankkiviite FROM Laskut WHERE Laskunro = "_s + QString::number(invoice),
                   kx::platform::db::RecordsetType::Snapshot)
                .value(0)
                .toText();
        reference.remove(u' ');
        ASSERT_FALSE(reference.isEmpty());
        // The reference's texts at the top of the page, and whether each is bold.
        const auto stressed = [&](const kx::platform::report::Document& document) {
            QList<bool> bold;
            for (const kx::test::PaintedText& t : firstPage(document))
                if (t.y < 110 && QString(t.text).remove(u' ') == reference) bold << t.bold;
            return bold;
        };
        const QList<bool> onInvoice = stressed(*run(QString::fromLatin1(c.form), invoice));
        ASSERT_FALSE(onInvoice.isEmpty());
        EXPECT_TRUE(onInvoice.contains(true));
        db_.execute(u"UPDATE Laskut SET Yht_mk = -Abs(Yht_mk), Maksut_mk = 0 WHERE Laskunro = "_s +
                    QString::number(invoice));
        const QList<bool> onCredit = stressed(*run(QString::fromLatin1(c.form), invoice));
        ASSERT_FALSE(onCredit.isEmpty());
        EXPECT_FALSE(onCredit.contains(true));
    }
}

// The English sales form cut its caption to "Customer VAT numbe", named a
// Finnish buyer's business ID (1572860-0) a VAT number, and set its price
// heading over "Disc. %". The buyer's identifier is named as what it is,
// and every heading prints whole and apart from the next.
TEST_F(FinnishForms, TheEnglishFormNamesTheBuyersIdentifierAndKeepsItsHeadingsApart) {
    ASSERT_NO_FATAL_FAILURE(openCopy(u"LASKU"_s));
    const int invoice = firstInvoice();
    const struct {
        const char* vatMode;  // the company's VAT calculation: 1 prices without VAT
        const char* id;
        const char* caption;
        const char* notCaption;
    } cases[] = {{"1", "1572860-0", "Your business ID", "Your VAT number"},
                 {"2", "DE812345673", "Your VAT number", "Your business ID"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        db_.execute(u"UPDATE Yhtio SET ALV_Laskenta = ?"_s, {QString::fromLatin1(c.vatMode)});
        db_.execute(
            u"UPDATE Asiakk SET YTunnus = ? WHERE Asiakasnum = (SELECT As_nro FROM Laskut "
            "WHERE Laskunro = ?)"_s,
            {QString::fromLatin1(c.id), invoice});
        const auto page = firstPage(*run(u"Myynti/INVOICEFORM_UK.RPT"_s, invoice));
        std::vector<kx::test::PaintedText> headings;
        bool named = false;
        for (const kx::test::PaintedText& t : page) {
            if (t.y < 72) {
                EXPECT_FALSE(t.cut) << t.text.toStdString();
                if (t.text == QString::fromLatin1(c.caption)) named = true;
                EXPECT_NE(t.text, QString::fromLatin1(c.notCaption));
            }
            if (t.y > 78 && t.y < 82) headings.push_back(t);
        }
        EXPECT_TRUE(named);
        std::sort(headings.begin(), headings.end(),
                  [](const auto& a, const auto& b) { return a.x < b.x; });
        ASSERT_GE(headings.size(), 9u);
        for (std::size_t i = 0; i < headings.size(); ++i) {
            EXPECT_FALSE(headings[i].cut) << headings[i].text.toStdString();
            if (i + 1 < headings.size())
                EXPECT_LT(headings[i].x + headings[i].width + 0.5, headings[i + 1].x)
                    << headings[i].text.toStdString() << " runs into "
                    << headings[i + 1].text.toStdString();
        }
    }
}

struct EuCase {
    const char* form;
    const char* type;      // the invoice type typed on the invoice
    const char* expected;  // the reason for no VAT, in part
    const char* absent;
};

// A 0 % sale of services to a VAT-registered EU buyer printed the goods text
// of an intra-Community supply with "art. 138 and 196". The invoice type
// tells the two apart: EU-PALVELU, a service, is the buyer's reverse charge
// (articles 44 and 196); EU-TAVARA, goods, the exempt supply of article 138.
TEST_F(FinnishForms, AnEuSaleCitesTheArticleOfWhatWasSold) {
    const EuCase cases[] = {
        {"Myynti/LASKVK1.RPT", "EU-TAVARA",
         "Intra-Community supply of goods (VAT Directive "
         "2006/112/EC art. 138)",
         "art. 44"},
        {"Myynti/LASKVK1.RPT", "EU-PALVELU",
         "käännetty verovelvollisuus, ostaja suorittaa veron. Reverse charge (VAT Directive "
         "2006/112/EC art. 44 and 196)",
         "art. 138"},
        {"Myynti/LASKUTVK1.RPT", "EU-PALVELU", "art. 44 and 196", "art. 138"},
        {"Myynti/LASKLOM2.RPT", "EU-PALVELU", "art. 44 and 196", "art. 138"},
        {"Myynti/LASKVK3.RPT", "eu-palvelu", "art. 44 and 196", "art. 138"},
        {"Myynti/LASKVK4.RPT", "EU-PALVELU", "art. 44 and 196", "art. 138"},
        {"Myynti/INVOICEFORM_UK.RPT", "EU-PALVELU",
         "Reverse charge, the buyer accounts for the VAT (VAT Directive 2006/112/EC art. 44 and "
         "196)",
         "art. 138"},
        {"Myynti/INVOICEFORM_UK.RPT", "EU-TAVARA", "Intra-Community supply of goods, exempt",
         "art. 44"},
        {"Myynti/INVOICEFORM_SV.RPT", "EU-PALVELU", "art. 44 och 196", "art. 138"},
        {"Myynti/INVOICEFORM_ES.RPT", "EU-PALVELU", "art. 44 y 196", "art. 138"},
    };
    ASSERT_NO_FATAL_FAILURE(openCopy(u"LASKU"_s));
    for (const EuCase& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.type);
        // Invoice 1012: the German buyer, every row at 0 %.
        db_.execute(u"UPDATE Laskut SET Laskutyyppi = '"_s + QString::fromUtf8(c.type) +
                    u"' WHERE Laskunro = 1012"_s);
        run(QString::fromLatin1(c.form), 1012);
        const QString printed = text();
        EXPECT_TRUE(printed.contains(QString::fromUtf8(c.expected))) << printed.toStdString();
        EXPECT_FALSE(printed.contains(QString::fromLatin1(c.absent))) << printed.toStdString();
    }
}

}  // namespace
