// The printed periodic VAT return: the formulas the two VAT windows make from
// the bookkeeping demo company's January return run the shipped report.

#include "common/test_support.h"
#include "documents/document_support.h"
#include "filings/efiling/record_text.h"
#include "filings/vat/vat_formulas.h"
#include "filings/vat/vat_return.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace kx::filings::vat;
namespace db = kx::platform::db;
namespace efiling = kx::filings::efiling;

class VatReturnReport : public ::testing::Test {
  protected:
    void SetUp() override {
        const QString copy = folder.file(u"KP012026.mdb"_s);
        ASSERT_TRUE(QFile::copy(kx::test::demoCompanyPath(u"KIRJA"_s), copy));
        QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        database = db::Database::open(copy);
        database.execute(
            u"UPDATE [Määrittelyt] SET [Yhtiön nimi] = 'O''Brien Oy', Puhelin = '+358 9 123'"_s);
    }
    VatReturn january(const FieldTable& table) {
        VatReturnRequest request;
        request.period = 0;
        request.year = u"2026"_s;
        request.businessId = u"7654321-0"_s;
        // The return's record names its software producer (field 014).
        request.producerId = u"2345678-0"_s;
        request.clock = QDateTime(QDate(2026, 2, 10), QTime(8, 0));
        request.fieldTable = table;
        return HaeAlvTiedotKirjanpidosta(database, request);
    }
    // The report printed with the formulas: one page naming the company as
    // given and showing the 1 020,00 tax of January.
    void expectPrinted(const QStringList& values, const QString& companyName) {
        const auto document =
            kx::test::runToPdf(kx::test::dataPath(u"reports/Kirjanpito/Kausiveroilmoitus.rpt"_s),
                               database, QString(), values, folder.file(u"alv.pdf"_s));
        EXPECT_EQ(document->pageCount(), 1);
        bool name = false, tax = false;
        for (const auto& row : document->rows())
            for (const auto& cell : row.cells) {
                name = name || cell.text == companyName;
                tax = tax || (cell.value.kind() != kx::platform::Value::Kind::Text &&
                              !cell.value.isNull() &&
                              cell.value.toMoney() == kx::platform::Money::fromUnits(1020));
            }
        EXPECT_TRUE(name);
        EXPECT_TRUE(tax);
    }

    kx::test::TempFolder folder;
    db::Database database;
};

TEST_F(VatReturnReport, TheDemoCompanysReturnPrintsWithItsFormulas) {
    const VatReturn r = january(vatReturnFieldTable());
    ASSERT_TRUE(r.complete()) << r.refusal.toStdString();
    QStringList values;
    for (const RptFormula& f :
         FillRptFormulas(reportCompany(database, u"KIRJA"_s), HaeDataALV(r.rows)))
        values << formulaLine(f);
    expectPrinted(values, u"O'Brien Oy"_s);
}

// The e-filing API window prints the same report from its 32-row record; the
// company's apostrophes are left out of its formulas.
TEST_F(VatReturnReport, TheEfilingReturnPrintsWithTheAFormulas) {
    const VatReturn r = january(vsralvkvFieldTable());
    ASSERT_TRUE(r.complete()) << r.refusal.toStdString();
    const QStringList values =
        efiling::FillRptFormulas(efiling::lueYhtionTiedot(database, u"KIRJA"_s), HaeDataALV(r.rows));
    for (const QString& f : values.mid(4)) EXPECT_TRUE(f.startsWith(u'A')) << f.toStdString();
    expectPrinted(values, u"OBrien Oy"_s);
}

}  // namespace
