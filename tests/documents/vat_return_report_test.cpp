// The printed periodic VAT return: the formulas the window makes from the
// bookkeeping demo company's January return run the shipped report.

#include "common/test_support.h"
#include "documents/document_support.h"
#include "filings/vat/vat_formulas.h"
#include "filings/vat/vat_return.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace kx::filings::vat;
namespace db = kx::platform::db;

TEST(VatReturnReport, TheDemoCompanysReturnPrintsWithItsFormulas) {
    kx::test::TempFolder folder;
    const QString copy = folder.file(u"KP012026.mdb"_s);
    ASSERT_TRUE(QFile::copy(kx::test::demoCompanyPath(u"KIRJA"_s), copy));
    QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    db::Database database = db::Database::open(copy);
    database.execute(
        u"UPDATE [Määrittelyt] SET [Yhtiön nimi] = 'O''Brien Oy', Puhelin = '+358 9 123'"_s);
    VatReturnRequest request;
    request.period = 0;
    request.year = u"2026"_s;
    request.businessId = u"7654321-0"_s;
    request.clock = QDateTime(QDate(2026, 2, 10), QTime(8, 0));
    const VatReturn january = HaeAlvTiedotKirjanpidosta(database, request);
    ASSERT_TRUE(january.complete()) << january.refusal.toStdString();
    QStringList values;
    for (const RptFormula& f :
         FillRptFormulas(reportCompany(database, u"KIRJA"_s), HaeDataALV(january.rows)))
        values << formulaLine(f);
    const auto document =
        kx::test::runToPdf(kx::test::dataPath(u"reports/Kirjanpito/Kausiveroilmoitus.rpt"_s),
                           database, QString(), values, folder.file(u"alv.pdf"_s));
    EXPECT_EQ(document->pageCount(), 1);
    bool name = false, tax = false;
    for (const auto& row : document->rows())
        for (const auto& cell : row.cells) {
            name = name || cell.text == u"O'Brien Oy"_s;
            tax = tax ||
                  (cell.value.kind() != kx::platform::Value::Kind::Text && !cell.value.isNull() &&
                   cell.value.toMoney() == kx::platform::Money::fromUnits(1020));
        }
    EXPECT_TRUE(name);
    EXPECT_TRUE(tax);
}

}  // namespace
