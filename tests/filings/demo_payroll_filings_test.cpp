// The filings of the shipped payroll demo company build on it as it comes:
// the earnings payment reports of its October pays by both reporting
// methods and the employer's separate report of the month, each valid
// against the register's schema, and the annual return of its year.

#include "common/schema_check.h"
#include "core/locale_settings.h"
#include "core/xml_text.h"
#include "filings/earnings_report/earnings_report.h"
#include "filings/employer/annual_return.h"
#include "filings/relay_standin.h"
#include "filings/transport/separate_report.h"
#include "platform/db/database_file.h"
#include "platform/ui/prompt.h"

#include "common/test_support.h"

#include "payroll/inputs/tax_service_settings.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings;
namespace db = kx::platform::db;

class DemoPayrollFilings : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        const QString path = folder.file("Palkat001" + db::databaseExtension());
        ASSERT_TRUE(QFile::copy(dataPath("demo/PALKA_demo" + db::databaseExtension()), path));
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        database = db::Database::open(path);
        payroll::inputs::TaxServiceSettings settings;
        settings.producerBusinessId = u"1234567-1"_s;  // field 014 of every record
        payroll::inputs::setTaxServiceSettings(settings);
    }
    void TearDown() override {
        database = db::Database();
        payroll::inputs::forgetTaxServiceSettings();
        core::setUserLocale(std::nullopt);
    }
    QString shown() const { return prompts.shown().empty() ? QString() : prompts.last().prompt; }

    TempFolder folder;
    db::Database database;
    platform::ui::ScriptedPrompts prompts;
};

TEST_F(DemoPayrollFilings, EarningsPaymentReportsOfTheOctoberPaysValidate) {
    for (const ReportingMethod method : {ReportingMethod::Totals, ReportingMethod::IncomeTypes}) {
        SCOPED_TRACE(int(method));
        EarningsReportRequest r;
        r.deliveryId = u"D1"_s;
        r.paymentDate = u"31.10.2025"_s;
        r.batch = u"1"_s;
        r.periodStart = QDate(2025, 10, 1);
        r.periodEnd = QDate(2025, 10, 31);
        r.senderId = u"1234567-1"_s;
        r.method = method;
        r.now = QDateTime(QDate(2025, 10, 29), QTime(9, 0), Qt::UTC);
        r.clipboard = [](const QString&) {};
        r.log = [](const QString&) {};
        prompts.clear();
        const EarningsReport report = MuodostaPalkkailmoitus(database, r);
        ASSERT_FALSE(report.message.isEmpty()) << shown().toStdString();
        // The demo's rows carry their income types: reported in totals the
        // build says that they are left out, and goes on.
        if (method == ReportingMethod::Totals) {
            ASSERT_EQ(prompts.shown().size(), 1u);
            EXPECT_TRUE(shown().startsWith(u"Palkkoihin on merkitty tulolajikoodeja."_s));
        } else {
            EXPECT_TRUE(prompts.shown().empty()) << shown().toStdString();
        }
        EXPECT_EQ(schemaProblemsAt(core::PoistaTyhjatXmlKentat(report.message).toUtf8(),
                                   dataPath("tulorekisteri/WageReportsToIR.xsd")),
                  QString());
        for (const char* fragment :
             {"<PayerIds>", "<Code>1234567-1</Code>", "<Name>Paula Palkkanen</Name>",
              "<PensionPolicyNo>", "<Code>43110</Code>", "<Code>24310</Code>"})
            EXPECT_TRUE(report.message.contains(QString::fromUtf8(fragment))) << fragment;
    }
}

TEST_F(DemoPayrollFilings, TheSeparateReportOfOctoberCarriesTheHealthInsurance) {
    // 1,87 % of the month's 3 000,00 and 3 200,00: 56,10 + 59,84.
    SeparateReportBoxes boxes = haeKkYhteensa(database, u"10"_s, u"2025"_s);
    EXPECT_EQ(boxes.palkatYht, u"6200,00"_s);
    EXPECT_EQ(boxes.svMaksu, u"115,94"_s);
    const CompanyContact contact = readCompanyContact(database);
    EXPECT_EQ(contact.name, u"Paula Palkkanen"_s);
    SeparateReportInput input{
        u"10"_s,         u"2025"_s, boxes.palkatYht, boxes.svMaksu, boxes.svMaksuVahennys,
        boxes.eiPalkkoja};
    const QString xml =
        Muodosta_Erillisilmoitus(MessageContext{u"1234567-1"_s, u"1234567-1"_s, true,
                                                QDateTime(QDate(2025, 11, 5), QTime(9, 0))},
                                 contact, u"2025-10-101-1"_s, u"101"_s, u"1"_s, input);
    ASSERT_FALSE(xml.isEmpty()) << shown().toStdString();
    EXPECT_EQ(RelayStandIn::validateSigned(xml), QString()) << xml.toStdString();
    EXPECT_TRUE(xml.contains(u"<Amount>115.94</Amount>"_s));
}

TEST_F(DemoPayrollFilings, TheAnnualReturnOfTheYearIsComplete) {
    const employer::VuosiIlmoitus built =
        employer::MuodostaVuosiIlmoitus(database, 2025, QDateTime(QDate(2026, 1, 15), QTime(9, 0)),
                                        [](const QString&, const QString&) { return true; });
    EXPECT_TRUE(built.complete) << shown().toStdString();
    EXPECT_EQ(built.records.size(), 2);
    EXPECT_FALSE(built.summary.isEmpty());
}

}  // namespace
}  // namespace kx::test
