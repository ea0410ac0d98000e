// The Finnish invoice forms of the demo company, read back as a payer's
// bank and a tax auditor would: the text of the PDF carries what the VAT law
// asks of an invoice, and the bank barcode read from the 300 dpi page asks
// for the same account, amount, reference and due date the giro prints.

#include "documents/document_support.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;
using kx::platform::db::Database;

namespace {

class InvoiceForm : public ::testing::Test {
  protected:
    void SetUp() override {
        db_ = Database::open(kx::test::demoCompanyPath(u"LASKU"_s), {.readOnly = true});
    }
    QString form(const QString& file) { return kx::test::dataPath(u"reports/Myynti/"_s + file); }
    QString printed(const QString& file, int invoice, const QStringList& values,
                    const QString& pdfName) {
        pdf_ = folder_.file(pdfName);
        kx::test::runToPdf(form(file), db_, u"{Laskut.Laskunro} = "_s + QString::number(invoice),
                           values, pdf_);
        return kx::test::pdfText(pdf_);
    }
    Database db_;
    kx::test::TempFolder folder_;
    QString pdf_;
};

// What the VAT law asks every invoice to show, on invoice 1001 (rows at
// 25.5 % and 14 %), on both forms; the giro of an invoice that asks payment,
// on the unpaid invoice 1003. Invoice 1001 is paid in full: it asks nothing,
// and a paid invoice prints no giro (it once printed one with its due date).
TEST_F(InvoiceForm, ShowsTheSellerTheRatesTheReferenceAndTheDueDate) {
    // The giro's captions, in Finnish and Swedish (each wraps in its column).
    // clang-format off
    const QStringList giro{
        u"Saajan"_s, u"tilinumero"_s, u"Mottagarens"_s, u"kontonummer"_s, u"Saaja"_s,
        u"Mottagare"_s, u"Maksajan nimi ja"_s, u"Betalarens"_s, u"Viitenro"_s, u"Ref.nr"_s,
        u"Förfallodag"_s, u"Euro"_s, u"Allekirjoitus"_s, u"Underskrift"_s, u"Tililtä nro"_s,
        u"Från"_s, u"FI21 1234 5600 0007 85"_s, u"maksujenvälityksen ehtojen mukaisesti"_s};
    // clang-format on
    for (const QString& file : {u"LASKVK1.RPT"_s, u"LASKUTVK1.RPT"_s}) {
        SCOPED_TRACE(file.toStdString());
        const QString text = printed(file, 1001, {u"Viivakoodi=1"_s}, u"1001.pdf"_s);
        for (const QString& expected :
             {u"Demo Oy"_s, u"Esimerkkikatu 1"_s, u"Y-tunnus 0737546-2"_s, u"FI07375462"_s,
              u"Kuusiston Konepaja Oy"_s, u"1572860-0"_s, u"Laskun numero"_s, u"10.1.2025"_s,
              u"Toimituspäivä"_s, u"Huoltotyö"_s, u"62,00"_s, u"25,5 %"_s, u"68,50"_s, u"268,60"_s,
              u"14 %"_s, u"2,76"_s, u"19,70"_s, u"288,30"_s, u"71,26"_s, u"359,56"_s,
              u"Viivästyskorko"_s, u"8 %"_s, u"14 pv netto"_s, u"10016"_s, u"24.1.2025"_s,
              // The header's due date stays; the form says nothing is to pay.
              u"Eräpäivä"_s, u"Lasku on maksettu, ei maksettavaa."_s})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                                 << text.toStdString();
        for (const QString& caption : {u"Mottagarens"_s, u"Förfallodag"_s, u"Underskrift"_s})
            EXPECT_FALSE(text.contains(caption)) << caption.toStdString();
        // A rate prints with its own decimals: 25.5 % never as 26 %.
        EXPECT_FALSE(text.contains(u"26 %"_s));
        // The billing address of the customer is the one the invoice goes to.
        EXPECT_TRUE(text.contains(u"PL 123"_s));
        // The delivery address of the invoice is shown apart.
        EXPECT_TRUE(text.contains(u"Varastotie 7"_s));
        // Nothing is open on a paid invoice, so nothing asks to be paid by code.
        EXPECT_FALSE(text.contains(u"Virtuaaliviivakoodi"_s));

        const QString unpaid = printed(file, 1003, {u"Viivakoodi=1"_s}, u"1003.pdf"_s);
        for (const QString& expected : giro)
            EXPECT_TRUE(unpaid.contains(expected)) << expected.toStdString() << "\n"
                                                   << unpaid.toStdString();
    }
}

TEST_F(InvoiceForm, ZeroRatedRowsGiveTheReasonForNoVat) {
    const QString text = printed(u"LASKVK1.RPT"_s, 1003, {}, u"1003.pdf"_s);
    EXPECT_TRUE(text.contains(u"0 %"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"veroton myynti"_s)) << text.toStdString();
    // An invoice without 0 % rows carries no such text.
    const QString taxed = printed(u"LASKVK1.RPT"_s, 1001, {}, u"1001.pdf"_s);
    EXPECT_FALSE(taxed.contains(u"veroton myynti"_s));
}

struct BarcodeCase {
    int invoice;
    const char* openAmount;  // as the giro prints it
    const char* total;       // the invoice total, which the barcode must not ask for
    const char* reference;
    const char* dueDate;
};

// The barcode decodes to the printed IBAN, open amount, reference and due
// date; for the part-paid invoice 1002 that is the open amount, not the total.
TEST_F(InvoiceForm, TheBarcodeAsksForWhatTheGiroPrints) {
    const BarcodeCase cases[] = {
        {1003, "207,01", "207,01", "10032", "10.2.2025"},  // unpaid
        {1002, "128,87", "228,87", "10029", "14.2.2025"},  // part-paid
        {1005, "433,40", "543,40", "10058", "31.3.2025"},  // two payments made
    };
    for (const BarcodeCase& c : cases) {
        SCOPED_TRACE(c.invoice);
        const QString text = printed(u"LASKVK1.RPT"_s, c.invoice, {u"Viivakoodi=1"_s},
                                     QString::number(c.invoice) + u".pdf"_s);
        const QStringList codes = kx::test::barcodesOnPage(pdf_, 1, folder_);
        ASSERT_EQ(codes.size(), 1) << text.toStdString();
        const QString digits = codes.front();
        ASSERT_EQ(digits.size(), 54) << digits.toStdString();
        EXPECT_EQ(digits.left(1), u"4"_s);
        // The printed IBAN, read from the giro, in groups of four.
        const QRegularExpressionMatch iban =
            QRegularExpression(u"FI\\d\\d(?: \\d{4}){3} \\d\\d"_s).match(text);
        ASSERT_TRUE(iban.hasMatch()) << text.toStdString();
        EXPECT_EQ(u"FI"_s + digits.mid(1, 16), iban.captured().remove(u' '));
        const QString euros = QString::number(digits.mid(17, 6).toInt());
        const QString amount = euros + u","_s + digits.mid(23, 2);
        EXPECT_EQ(amount, QString::fromLatin1(c.openAmount));
        EXPECT_TRUE(text.contains(amount));
        if (qstrcmp(c.openAmount, c.total) != 0) EXPECT_NE(amount, QString::fromLatin1(c.total));
        EXPECT_EQ(digits.mid(25, 3), u"000"_s);
        EXPECT_EQ(QString::number(digits.mid(28, 20).toLongLong()),
                  QString::fromLatin1(c.reference));
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.reference)));
        const QDate due = QDate::fromString(digits.mid(48, 6), u"yyMMdd"_s).addYears(100);
        EXPECT_EQ(due.toString(u"d.M.yyyy"_s), QString::fromLatin1(c.dueDate));
        // The virtual barcode on the giro is the same 54 digits.
        EXPECT_TRUE(text.contains(u"Virtuaaliviivakoodi"_s));
        EXPECT_TRUE(text.contains(digits)) << text.toStdString();
        if (c.invoice == 1002) kx::test::keepPicture(pdf_, u"LASKVK1_1002"_s);
    }
}

// The e-mail and sending forms leave the symbol out (Viivakoodi = 0) but keep
// the virtual barcode, which a payer copies into the net bank.
TEST_F(InvoiceForm, WithoutTheBarcodeTheVirtualBarcodeStays) {
    for (const QString& file : {u"LASKVK1.RPT"_s, u"LASKUTVK1.RPT"_s}) {
        SCOPED_TRACE(file.toStdString());
        const QString text = printed(file, 1002, {u"Viivakoodi=0"_s}, u"1002.pdf"_s);
        EXPECT_TRUE(kx::test::barcodesOnPage(pdf_, 1, folder_).isEmpty());
        EXPECT_TRUE(text.contains(u"Virtuaaliviivakoodi"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"128,87"_s));
    }
}

}  // namespace
