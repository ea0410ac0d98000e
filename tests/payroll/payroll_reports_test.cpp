// The payroll report items through the report road: the criteria dialog's
// payment dates select the pays, and before the report the payroll sums
// reach the company row and the cost-centre spread the work table, for
// those pays only.

#include "../dispatch/report_road_fixture.h"
#include "dispatch/report_road_p.h"
#include "payroll/window/payroll_openers.h"
#include "runtime/controls.h"
#include "shell/MDIForm1.h"

using namespace Qt::StringLiterals;
namespace db = kx::platform::db;
using kx::platform::Money;
using kx::platform::Value;

namespace {

class PayrollReports : public kx::test::ReportRoadTest {
  protected:
    void SetUp() override {
        ReportRoadTest::SetUp();
        useKind(u"PALKA"_s, u"Palkat"_s);
        for (const char* file : {"TILIERITTELY.RPT", "KPERITTELY.RPT"})
            QFile::copy(kx::test::dataPath(u"reports/Palkat/"_s + QString::fromLatin1(file)),
                        kindFolder + QString::fromLatin1(file));
        kx::payroll::registerPayrollOpeners();
        // The e-mail button ends the road where its selection can be read.
        kx::dispatch::registerOpener(QString::fromLatin1(kx::dispatch::kReportByEmail),
                                     {[this](const kx::dispatch::OpenRequest&) {
                                          selection =
                                              kx::dispatch::currentReportRun()->valintakaava;
                                          return kx::dispatch::OpenResult{};
                                      },
                                      {}});
        db::Database company = openCompany();
        company.execute(
            u"INSERT INTO Kustannuspaikat (KpNro, KpNimi, JakoOsuus91) VALUES ('10', 'A', 1)"_s);
        company.execute(
            u"INSERT INTO Kustannuspaikat (KpNro, KpNimi, JakoOsuus91) VALUES ('20', 'B', 3)"_s);
        const std::pair<const char*, const char*> pays[] = {{"10/31/2025", "1000"},
                                                            {"11/28/2025", "2000"}};
        for (const auto& [date, sum] : pays) {
            company.execute(
                u"INSERT INTO Palkat (HenkiloId, Maksupv, Brutto, Verollinen, "
                "SotuMaksuPros) VALUES (1, #"_s +
                QString::fromLatin1(date) + u"#, "_s + QString::fromLatin1(sum) + u", "_s +
                QString::fromLatin1(sum) + u", 2)"_s);
            company.execute(
                u"INSERT INTO Erittely (RiviNro, PalkkaId, PalkkalajiId, Kp, Mk) "
                "SELECT 1, MAX(PalkkaId), 1, '91', "_s +
                QString::fromLatin1(sum) + u" FROM Palkat"_s);
        }
    }
    void runItem(const QString& file, const QString& from) {
        onWindow(u"RptRajaus"_s, [from](QWidget* w) {
            auto* d = static_cast<kx::dispatch::RptRajaus*>(w);
            d->Text1[0]->setText(from);
            d->Text2[0]->setText(u"31.12.2025"_s);
            d->cmdToEmail_Click();
        });
        runText(u"Raportti"_s, u"Function=Report\r\nReportFile="_s + file +
                                   u"\r\nReportTitle=Raportti\r\n"
                                   "SELECTDATE=PALKAT.MAKSUPV ALIAS=Maksupäivä"_s);
        expectAllWindowsHandled();
    }
    Value company(const QString& sql) {
        db::Recordset rs = openCompany().openRecordset(sql, db::RecordsetType::Snapshot);
        return rs.eof() ? Value() : rs.value(0);
    }
    QString selection;
};

}  // namespace

TEST_F(PayrollReports, SumsAndSpreadFollowThePaymentDates) {
    kx::shell::MDIForm1 main;
    kx::runtime::setTag(&main, u"Palkat4700"_s);
    runItem(u"TILIERITTELY.RPT"_s, u"1.11.2025"_s);
    EXPECT_EQ(selection,
              u"{PALKAT.MAKSUPV} >= Date(2025,11,1) And {PALKAT.MAKSUPV} <= Date(2025,12,31)"_s)
        << selection.toStdString();
    EXPECT_EQ(company(u"SELECT Brutto FROM Yhtio"_s).toMoney(), Money::fromUnits(2000));
    EXPECT_DOUBLE_EQ(company(u"SELECT SotuMaksu FROM Yhtio"_s).toDouble(), 4000);
    // The account report writes no work rows.
    EXPECT_EQ(company(u"SELECT COUNT(*) FROM KpErittely"_s).toInt(), 0);

    runItem(u"KPERITTELY.RPT"_s, u"1.10.2025"_s);
    EXPECT_EQ(selection,
              u"{PALKAT.MAKSUPV} >= Date(2025,10,1) And {PALKAT.MAKSUPV} <= Date(2025,12,31)"_s)
        << selection.toStdString();
    EXPECT_EQ(company(u"SELECT Brutto FROM Yhtio"_s).toMoney(), Money::fromUnits(3000));
    EXPECT_DOUBLE_EQ(
        company(u"SELECT SUM(Mk) FROM KpErittely WHERE Kustpaikka = '20'"_s).toDouble(), 2250);
    EXPECT_EQ(company(u"SELECT COUNT(*) FROM KpErittely WHERE PalkkaId <> -1"_s).toInt(), 4);
}
