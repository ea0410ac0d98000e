// The toolbar commands' plain parts: the new invoice's dates, term and
// copies, the deletion in one transaction, the report list, the stored PDF
// and the date stamp.

#include "register_company.h"

#include "core/locale_settings.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "register/actions/new_invoice.h"
#include "register/find_condition.h"
#include "register/toolbar/record_deletion.h"
#include "register/toolbar/record_print.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kx;
using namespace Qt::Literals::StringLiterals;
using kx::test::Engine;

namespace {

qint64 countOf(platform::db::Database& db, const QString& sql) {
    auto rs = db.openRecordset(sql, platform::db::RecordsetType::Snapshot);
    return rs.eof() ? 0 : rs.value(0).toInt();
}

}  // namespace

TEST(NewInvoice, ThePaymentTermsDaysAreTheNumberItBeginsWith) {
    const struct {
        const char* term;
        int days;
    } cases[] = {
        {"14", 14},          {"14 pv netto", 14}, {" 1 4 pv", 14}, {"30.0", 30},
        {"2.5", 2},          {"3.5", 4},          {"7,5", 7},      {"pv 14", 0},
        {"", 0},             {"-5", 0},           {"99999999999999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reg::paymentTermDays(QString::fromUtf8(c.term)), c.days) << c.term;
    // A day beyond the month's end rolls over into the next year.
    EXPECT_EQ(reg::dueDateFor(QDate(2024, 12, 20), "14"), QDate(2025, 1, 3));
    EXPECT_EQ(reg::dueDateFor(QDate(2024, 12, 20), "pv"), QDate(2024, 12, 20));
}

TEST(NewInvoice, EachOptionTakesOverMoreOfTheInvoiceOnScreen) {
    reg::InvoiceOnScreen old;
    old.invoiceDate = "1.3.2024";
    old.customer = "1001";
    old.term = "30";
    old.interest = "8";
    old.method = "Lasku";
    old.seller = "Matti";
    old.currency = "EUR";
    const QDate today(2024, 12, 20);
    const auto zero = reg::newInvoiceValues(reg::InvoiceVariant::Finnish, 0, old, "14", today, "d.M.yyyy");
    EXPECT_EQ(zero.invoiceDate, "20.12.2024");
    EXPECT_EQ(zero.dueDate, "3.1.2025");
    EXPECT_EQ(zero.deliveryDate, "20.12.2024");
    EXPECT_EQ(zero.term, "14");
    EXPECT_EQ(zero.interest, "8");
    EXPECT_FALSE(zero.method || zero.seller || zero.currency || zero.customer || zero.copyRows);

    const auto one = reg::newInvoiceValues(reg::InvoiceVariant::Finnish, 1, old, "30", today, "d.M.yyyy");
    EXPECT_EQ(one.method, "Lasku");
    EXPECT_EQ(one.seller, "Matti");
    EXPECT_FALSE(one.currency);  // the Finnish invoices have no currency list
    EXPECT_FALSE(one.customer);
    const auto englishOne =
        reg::newInvoiceValues(reg::InvoiceVariant::English, 1, old, "30", today, "dd/MM/yyyy");
    EXPECT_EQ(englishOne.currency, "EUR");
    EXPECT_EQ(englishOne.dueDate, "19/01/2025");
    const auto two = reg::newInvoiceValues(reg::InvoiceVariant::Finnish, 2, old, "30", today, "d.M.yyyy");
    EXPECT_EQ(two.customer, "1001");
    EXPECT_FALSE(two.copyRows);
    EXPECT_TRUE(reg::newInvoiceValues(reg::InvoiceVariant::Finnish, 3, old, "", today, "d.M.yyyy").copyRows);

    EXPECT_EQ(reg::newInvoiceMessage(reg::InvoiceVariant::Finnish, 1, "5004"), "");
    EXPECT_EQ(reg::newInvoiceMessage(reg::InvoiceVariant::Finnish, 2, "5004"),
              "Uusi lasku muodostettu, laskunumero 5004\n\nPerustiedot ja asiakastiedot kopioitiin "
              "uuteen laskuun.");
    EXPECT_EQ(reg::newInvoiceMessage(reg::InvoiceVariant::English, 3, "5004"),
              "New invoice created, invoice|5004");
}

TEST(NewInvoice, TheTermComesFromTheInvoiceTheCustomerOrTheCompany) {
    KX_COMPANY_OR_SKIP(company, Engine::SQLite);
    auto& db = company->db();
    db.execute("UPDATE Yhtio SET Maksuehto = '21'");
    EXPECT_EQ(reg::HaeLaskunMaksuehto(db, "7 pv", "1001"), "7 pv");
    EXPECT_EQ(reg::HaeLaskunMaksuehto(db, "", "1001"), "14 pv netto");
    EXPECT_EQ(reg::HaeLaskunMaksuehto(db, "", "1002"), "21");  // a customer without a term
    EXPECT_EQ(reg::HaeLaskunMaksuehto(db, "", "9999"), "21");
    EXPECT_EQ(reg::HaeLaskunMaksuehto(db, "", ""), "21");
    EXPECT_EQ(reg::HaeLaskunMaksuehto(db, "", "1' OR '1'='1"), "21");
    db.execute("UPDATE Yhtio SET Maksuehto = Null");
    EXPECT_EQ(reg::HaeLaskunMaksuehto(db, "", "1002"), "");
}

class Deletion : public ::testing::TestWithParam<Engine> {
  protected:
    // The invoice 5003 with its rows, as the invoice window deletes it.
    static reg::RecordDeletion invoiceDeletion() {
        reg::RecordDeletion d;
        d.table = "Laskut";
        d.keyColumn = "Laskunro";
        d.key = platform::Value(5003);
        d.rowsTable = "Ajorivit";
        d.rowsLink = "Lasku_nro";
        d.parentValue = platform::Value(5003);
        return d;
    }
};

TEST_P(Deletion, AnInvoiceGoesWithItsRowsAndPaymentsOrNothingGoes) {
    KX_COMPANY_OR_SKIP(company, GetParam());
    auto& db = company->db();
    db.execute("INSERT INTO Maksut (Lasku_nro, Maksupv, Maksut_mk) VALUES (5003, #03/20/2025#, 10)");
    reg::RecordDeletion d = invoiceDeletion();
    d.cascades = {{"Maksut", "Lasku_nro"}};
    const auto counts = [&] {
        return QList<qint64>{countOf(db, "SELECT COUNT(*) FROM Laskut WHERE Laskunro = 5003"),
                             countOf(db, "SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5003"),
                             countOf(db, "SELECT COUNT(*) FROM Maksut WHERE Lasku_nro = 5003"),
                             countOf(db, "SELECT COUNT(*) FROM Maksut")};
    };
    ASSERT_EQ(counts(), (QList<qint64>{1, 2, 1, 2}));

    // A failure after the payments went, before the record: all of it stays.
    reg::RecordDeletion broken = d;
    broken.rowsLink = "NoSuchColumn";
    EXPECT_THROW(reg::deleteRecord(db, broken), platform::Error);
    EXPECT_EQ(counts(), (QList<qint64>{1, 2, 1, 2}));

    // A key no record has deletes nobody's payments.
    reg::RecordDeletion other = d;
    other.key = platform::Value(9999);
    other.parentValue = platform::Value(5003);
    EXPECT_EQ(reg::deleteRecord(db, other), 0);
    EXPECT_EQ(counts(), (QList<qint64>{1, 2, 1, 2}));

    EXPECT_EQ(reg::deleteRecord(db, d), 1);
    EXPECT_EQ(counts(), (QList<qint64>{0, 0, 0, 1}));
    EXPECT_EQ(countOf(db, "SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5001"), 1);
}

// The definition's follow-ups of a deletion see the record as it was stored
// and run in the deletion's transaction: one that fails leaves the record,
// its rows and its payments where they were, so no total parts from them.
TEST_P(Deletion, TheFollowUpsSeeTheStoredRecordAndGoOrFailWithTheDeletion) {
    KX_COMPANY_OR_SKIP(company, GetParam());
    auto& db = company->db();
    reg::RecordDeletion d = invoiceDeletion();
    const QString customer = db.openRecordset("SELECT As_nro FROM Laskut WHERE Laskunro = 5003",
                                              platform::db::RecordsetType::Snapshot)
                                 .value(0)
                                 .toText();
    ASSERT_FALSE(customer.isEmpty());

    reg::RecordDeletion failing = d;
    failing.followUps = {[](platform::db::Database& database, const reg::StoredRecord&) {
        database.execute("UPDATE NoSuchTable SET x = 1");
    }};
    EXPECT_THROW(reg::deleteRecord(db, failing), platform::Error);
    EXPECT_EQ(countOf(db, "SELECT COUNT(*) FROM Laskut WHERE Laskunro = 5003"), 1);
    EXPECT_EQ(countOf(db, "SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5003"), 2);

    QString seen;
    qint64 rowsLeft = -1;
    d.followUps = {[&](platform::db::Database& database, const reg::StoredRecord& stored) {
        seen = stored.value("as_nro").toText() + u'|' + stored.value("LASKUNRO").toText() + u'|' +
               (stored.value("NoSuchColumn").isNull() ? u"null"_s : u"?"_s);
        rowsLeft = countOf(database, "SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5003");
    }};
    EXPECT_EQ(reg::deleteRecord(db, d), 1);
    EXPECT_EQ(seen, customer + u"|5003|null"_s);
    EXPECT_EQ(rowsLeft, 0);
    EXPECT_EQ(countOf(db, "SELECT COUNT(*) FROM Laskut WHERE Laskunro = 5003"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, Deletion, ::testing::Values(Engine::SQLite, Engine::MariaDB),
                         [](const auto& info) { return kx::test::engineName(info.param); });

TEST(Deletion, TheQuestionNamesTheRecord) {
    EXPECT_EQ(reg::deleteQuestion(false, "Laskun numero", "5003"), "Poistetaanko Laskun numero 5003?");
    EXPECT_EQ(reg::deleteQuestion(true, "Invoice", "5003"), "Delete?|Invoice|5003");
    EXPECT_EQ(reg::onlyRecordMessage(false), "Tietoa ei voi poistaa.");
}

TEST(RecordPrint, TheReportListAndItsEntries) {
    EXPECT_EQ(reg::reportEntries("A,-,B"), (QStringList{"A", "-", "B"}));
    EXPECT_EQ(reg::reportEntries("Lasku"), (QStringList{"Lasku"}));
    EXPECT_TRUE(reg::isStoredPdfList("pdf"));
    EXPECT_FALSE(reg::isStoredPdfList("PDF,Lasku"));
    EXPECT_EQ(reg::reportEntries("PDF,Lasku").size(), 2);
    EXPECT_TRUE(reg::writesOwnDeliveryMark("verkkolaskut"));
    EXPECT_TRUE(reg::writesOwnDeliveryMark("Laskujen postitus - Lomake 2"));
    EXPECT_FALSE(reg::writesOwnDeliveryMark("Lasku"));
}

TEST(RecordPrint, TheStampPutsTodayFirstOnceADay) {
    const QDate day(2025, 3, 3);
    EXPECT_EQ(reg::stampedDeliveryText("Paperilasku", day), "03.03.2025 Paperilasku");
    EXPECT_EQ(reg::stampedDeliveryText("", day), "03.03.2025");
    EXPECT_FALSE(reg::stampedDeliveryText("03.03.2025 Paperilasku", day));
    const QString long125 = QString(125, u'x');
    const auto stamped = reg::stampedDeliveryText(long125, day);
    ASSERT_TRUE(stamped);
    EXPECT_EQ(stamped->size(), 128);
    EXPECT_EQ(*stamped, "03.03.2025 " + QString(117, u'x'));
}

TEST(RecordPrint, TheStoredPdfIsAPlainNameInsideThePdfFolder) {
    test::TempFolder work;
    QDir(work.path()).mkpath("pdf");
    test::writeFileBytes(work.file("pdf/lasku1.pdf"), "%PDF-1.4");
    test::writeFileBytes(work.file("pdf/empty.pdf"), "");
    test::writeFileBytes(work.file("secret.pdf"), "%PDF-1.4");
    QFile::link(work.file("secret.pdf"), work.file("pdf/link.pdf"));
    using O = reg::StoredPdf::Outcome;
    const struct {
        const char* tiedosto;
        O outcome;
        const char* shown;
    } cases[] = {
        {"LASKU1.ZIP", O::Found, "pdf/LASKU1.pdf"},
        {"  lasku1.pdf ", O::Found, "pdf/lasku1.pdf"},
        {"", O::NoName, ""},
        {"nope.zip", O::Missing, "pdf/nope.pdf"},
        {"empty.pdf", O::Missing, "pdf/empty.pdf"},
        {"../x", O::Refused, "pdf/../x"},
        {"..", O::Refused, "pdf/.."},
        {"sub/lasku1.pdf", O::Refused, "pdf/sub/lasku1.pdf"},
        {"..\\secret.pdf", O::Refused, "pdf/..\\secret.pdf"},
        {"link.pdf", O::Refused, "pdf/link.pdf"},  // leads out of the folder
    };
    for (const auto& c : cases) {
        const reg::StoredPdf pdf = reg::findStoredPdf(work.path(), QString::fromUtf8(c.tiedosto));
        EXPECT_EQ(pdf.outcome, c.outcome) << c.tiedosto;
        EXPECT_EQ(pdf.shownPath, QString::fromUtf8(c.shown)) << c.tiedosto;
    }
    EXPECT_EQ(reg::findStoredPdf(work.path(), "LASKU1.ZIP").path,
              QFileInfo(work.file("pdf/lasku1.pdf")).canonicalFilePath());
    EXPECT_FALSE(QFile::exists(work.file("pdf/empty.pdf")));  // an empty file is deleted
    EXPECT_EQ(reg::storedPdfMissingMessage("pdf/nope.pdf"), "Laskutiedostoa pdf/nope.pdf ei löytynyt");
}

TEST(RecordSearch, TheCriterionFollowsTheFieldsTypeAndTheTextStaysAValue) {
    core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    using platform::Value;
    const struct {
        int type;
        const char* text;
        bool fromStart;
        bool searches;
        Value value;
        bool matches;
    } cases[] = {
        {10, "oy", false, true, Value("Alfa Oy"), true},
        {10, "oy", false, true, Value("OYJ Beta"), true},
        {10, "oy", true, true, Value("Alfa Oy"), false},
        {10, "oy", true, true, Value("Oy Alfa"), true},
        {10, "it's", false, true, Value("it's here"), true},
        {10, "it's", false, true, Value("its here"), false},
        {10, "a'b", false, true, Value("xa'by"), true},
        {10, "a'b", false, true, Value("ab"), false},
        {10, "]", false, true, Value("x]y"), true},
        {10, "]", false, true, Value("xy"), false},
        {10, "' OR ''='", false, true, Value("Alfa"), false},
        {10, "", false, true, Value(""), true},  // an empty text: any field not Null
        {10, "", false, true, Value(), false},
        {7, "12,50", false, false, Value(12.5), false},
        {7, "12.50", false, true, Value(12.5), true},
        {4, "1 OR 1=1", false, false, Value(1), false},
        {8, "31.12.2003", false, true, Value(QDateTime(QDate(2003, 12, 31), QTime(0, 0))), true},
        {8, "31.12.2003", false, true, Value(QDateTime(QDate(2003, 12, 30), QTime(0, 0))), false},
        {8, "31.13.2003", false, false, Value(), false},
        {12, "memo", false, false, Value("memo"), false},  // no criterion for other types
    };
    for (const auto& c : cases) {
        const auto condition = reg::findCondition(c.type, "Kentta", QString::fromUtf8(c.text), c.fromStart);
        ASSERT_EQ(condition.has_value(), c.searches) << c.type << " " << c.text;
        if (condition) {
            EXPECT_EQ(reg::meetsCondition(*condition, c.value), c.matches) << c.text;
        }
    }
    // For the web service the text is a literal with its apostrophes doubled.
    const auto web = reg::webFindCondition("K", "Nimi", "it's", false);
    ASSERT_TRUE(web);
    EXPECT_EQ(reg::webConditionText(*web), "Nimi LIKE '%it''s%'");
    core::setUserLocale(std::nullopt);
}
