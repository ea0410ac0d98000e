// The employer's periodic return prints the formulas its window hands over:
// the company, the period and the six amounts of the record.

#include "common/test_support.h"
#include "documents/document_support.h"
#include "filings/efiling/record_text.h"
#include "platform/db/database_file.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace kx::filings::efiling;

TEST(EmployerReturnReport, PrintsTheCompanyPeriodAndAmountsOfTheRecord) {
    kx::test::TempFolder folder;
    const QString path = folder.file(u"empty"_s + kx::platform::db::databaseExtension());
    auto db = kx::platform::db::Database::create(path);
    const QString record =
        u"000:VSRTASKV\r\n010:1234567-1\r\n050:K\r\n052:3\r\n053:2025\r\n601:5400,25\r\n"
        "602:1050,00\r\n605:0,00\r\n606:0,00\r\n609:3900,25\r\n610:-18,00\r\n999:1"_s;
    const QStringList formulas = FillRptFormulas(
        {true, u"Kahvila 'Kuppi' Oy"_s, u"1234567-1"_s, u"Äijälä Öystilä"_s, u"040 123"_s}, record);
    const QString pdf = folder.file(u"kausivero.pdf"_s);
    const auto document = kx::test::runToPdf(
        kx::test::dataPath(u"reports/Palkat/Kausiveroilmoitus_p.rpt"_s), db, QString(), formulas,
        pdf);
    ASSERT_EQ(document->pageCount(), 1);
    const QString text = kx::test::pdfText(pdf).simplified();
    for (const QString& expected :
         {u"Kahvila Kuppi Oy"_s, u"Y-tunnus 1234567-1"_s, u"Äijälä Öystilä"_s,
          u"Verokausi: Kuukausi 3/2025"_s, u"5 400,25"_s, u"1 050,00"_s, u"3 900,25"_s,
          u"-18,00"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

}  // namespace
