// The report runner's own rules over the engine: formula values, sort
// fields, the logo, the invoice list's VAT sub-report, copies and the
// confirmation of a saved file.

#include "core/files.h"
#include <QImage>
#include "dispatch/handover.h"
#include "report_road_fixture.h"

using namespace kx;
using platform::Value;

namespace {

const char* const kFormulas = R"(kxreport 1
[report]
title = Kaavat
[data]
from = Asiakk
[formulas]
A = 0
B = 'alku'
NAYTALOGO = 0
MaxTilinumero = 0
Pieni = 0
[report-header]
field x=0 : 'A=' & {@A}
field x=20 : 'B=' & {@B}
field x=40 : 'LOGO=' & {@NAYTALOGO}
field x=60 : 'MAX=' & {@MaxTilinumero}
field x=80 : 'PIENI=' & {@Pieni}
[detail]
field x=0 : {Asiakk.Nimi}
)";

const char* const kInvoiceList = R"(kxreport 1
[report]
title = Laskuluettelo
[data]
from = Laskut
[detail]
field x=0 : {Laskut.Laskunro}
[report-footer]
subreport x=0 : Alv_erittely - 01
[subreport Alv_erittely - 01]
[data]
from = Ajorivit
join = Laskut on {Laskut.Laskunro} = {Ajorivit.Lasku_nro}
selection = {Ajorivit.Alv_pros} > 0
[detail]
field x=0 : 'ALV ' & {Ajorivit.Lasku_nro} & ' ' & {Ajorivit.Alv_pros}
[end subreport]
)";

class ReportRunner : public test::ReportRoadTest {
  protected:
    void SetUp() override {
        ReportRoadTest::SetUp();
        writeReport(QStringLiteral("KAAVAT.RPT"), QString::fromUtf8(kFormulas));
        platform::db::Database db = openCompany();
        for (const auto& [number, name] : {std::pair{1, "Bertta"}, {2, "aatami"}, {3, "Cecilia"}})
            db.execute(QStringLiteral("INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (?, ?)"),
                       {Value(number), Value(QString::fromUtf8(name))});
    }
    // The band rows of a run into a tab-separated file.
    QStringList rowsOf(const QString& report, const QString& selection, const QStringList& sorts,
                       const QStringList& values) {
        const QString out = folder + QStringLiteral("tulos.txt");
        QFile::remove(out);
        EXPECT_TRUE(dispatch::TulostaRaportti(report, selection, 2, out, 6, sorts, values,
                                              QStringLiteral("Kaavat")));
        QString text = core::decodeWindows1252(test::readFileBytes(out));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
};

TEST_F(ReportRunner, FormulaValuesFirstEntryWinsAndTheLargestAccountTheLast) {
    const struct {
        const char* name;
        QStringList values;
        const char* header;
    } cases[] = {
        {"first wins, MaxTilinumero last",
         {"", "A=1", "A=2", "B='b'", "{@MaxTilinumero}=10", "{@MaxTilinumero}=99"},
         "A=1\tB=b\tLOGO=0\tMAX=99\tPIENI=0"},
        {"an empty entry 2 stops the scan", {"", "A=1", "", "B='b'"}, "A=1\tB=alku\tLOGO=0\tMAX=0\tPIENI=0"},
        {"an empty entry 0 is passed over", {"", "B='b'"}, "A=0\tB=b\tLOGO=0\tMAX=0\tPIENI=0"},
        {"names keep their case", {"pieni=5", "a=3", "Pieni=7"}, "A=0\tB=alku\tLOGO=0\tMAX=0\tPIENI=7"},
        {"a value holding =", {"B='x=y'", "noequals"}, "A=0\tB=x=y\tLOGO=0\tMAX=0\tPIENI=0"},
        {"an empty value is Null", {"A="}, "A=\tB=alku\tLOGO=0\tMAX=0\tPIENI=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList rows = rowsOf(QStringLiteral("kaavat.rpt"), {}, {""}, c.values);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.first(), QString::fromUtf8(c.header));
    }
}

TEST_F(ReportRunner, SortFieldsFromEntryOneIgnoreCase) {
    EXPECT_EQ(rowsOf(QStringLiteral("KAAVAT.RPT"), {}, {"-{Asiakk.Nimi}"}, {}).mid(1),
              QStringList({"Bertta", "aatami", "Cecilia"}));
    EXPECT_EQ(rowsOf(QStringLiteral("KAAVAT.RPT"), {}, {"", "-{asiakk.NIMI}"}, {}).mid(1),
              QStringList({"Cecilia", "Bertta", "aatami"}));
    EXPECT_EQ(rowsOf(QStringLiteral("KAAVAT.RPT"), {}, {"", "+{ASIAKK.nimi}"}, {}).mid(1),
              QStringList({"aatami", "Bertta", "Cecilia"}));
    // An empty selection clears the report's own.
    EXPECT_EQ(rowsOf(QStringLiteral("KAAVAT.RPT"), QStringLiteral("{Asiakk.Asiakasnum} = 3"), {},
                     {})
                  .mid(1),
              QStringList({"Cecilia"}));
}

TEST_F(ReportRunner, ALogoSetsTheFirstLogoFormulaAndIsAddedToThePageHeader) {
    const QString logo = folder + QStringLiteral("logo.png");
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(logo));
    QStringList asked;
    dispatch::registerOpener(QStringLiteral("HaeLogotiedosto"),
                             {[&](const dispatch::OpenRequest& r) {
                                  asked << r.argument;
                                  dispatch::OpenResult result;
                                  result.answer = logo;
                                  return result;
                              },
                              {}});
    EXPECT_EQ(rowsOf(QStringLiteral("KAAVAT.RPT"), {}, {}, {}).first(),
              QStringLiteral("A=0\tB=alku\tLOGO=1\tMAX=0\tPIENI=0"));
    EXPECT_EQ(asked, QStringList({"KAAVAT.RPT"}));
    // A report without a logo formula still gets the picture.
    writeReport(QStringLiteral("ILMAN.RPT"),
                QStringLiteral("kxreport 1\n[report]\ntitle = x\n[detail]\ntext x=0 : rivi\n"));
    EXPECT_EQ(rowsOf(QStringLiteral("ILMAN.RPT"), {}, {}, {}), QStringList({"rivi"}));
}

TEST_F(ReportRunner, TheInvoiceListRestrictsItsVatPartByTheCallersSelection) {
    platform::db::Database db = openCompany();
    for (int n : {1, 2}) {
        db.execute(QStringLiteral("INSERT INTO Laskut (Laskunro, As_nro) VALUES (?, 1)"), {Value(n)});
        for (int vat : {0, 24})
            db.execute(
                QStringLiteral("INSERT INTO Ajorivit (Lasku_nro, Rivi, Alv_pros) VALUES (?, ?, ?)"),
                {Value(n), Value(vat + 1), Value(vat)});
    }
    writeReport(QStringLiteral("LLUETT.RPT"), QString::fromUtf8(kInvoiceList));
    writeReport(QStringLiteral("MUU.RPT"), QString::fromUtf8(kInvoiceList));
    const QString selection = QStringLiteral("{Laskut.Laskunro} = 1");
    // The report footer is a row of its own, empty but for the sub-report.
    EXPECT_EQ(rowsOf(QStringLiteral("LLUETT.RPT"), selection, {}, {}),
              QStringList({"1", "", "ALV 1 24"}));
    EXPECT_EQ(rowsOf(QStringLiteral("MUU.RPT"), selection, {}, {}),
              QStringList({"1", "", "ALV 1 24", "ALV 2 24"}));
    EXPECT_EQ(rowsOf(QStringLiteral("LLUETT.RPT"), {}, {}, {}),
              QStringList({"1", "2", "", "ALV 1 24", "ALV 2 24"}));
}

TEST_F(ReportRunner, CopiesAreOneToAThousand) {
    const struct {
        short chosen;
        int printed;
    } cases[] = {{0, 1}, {-3, 1}, {3, 3}, {1000, 1000}, {5000, 1000}};
    for (const auto& c : cases) {
        dispatch::TulostusKopiot = c.chosen;
        EXPECT_EQ(dispatch::copiesToPrint(), c.printed) << c.chosen;
    }
}

TEST_F(ReportRunner, TheFinnishConfirmationOnlyForTheFileButton) {
    const QString out = folder + QStringLiteral("raportti.pdf");
    const auto runToPdf = [&] {
        prompts().clear();
        return dispatch::TulostaRaportti(QStringLiteral("KAAVAT.RPT"), {}, 2, out, 31, {}, {},
                                         QStringLiteral("Kaavat"));
    };
    EXPECT_TRUE(runToPdf());
    EXPECT_TRUE(messages().isEmpty());
    dispatch::RptRajaus::load().setDestination(QStringLiteral("Window"));
    EXPECT_TRUE(runToPdf());
    EXPECT_TRUE(messages().isEmpty());
    dispatch::RptRajaus::load().setDestination(QStringLiteral("ToFile"));
    EXPECT_TRUE(runToPdf());
    EXPECT_EQ(messages(), QStringList({"Raportti on tallennettu tiedostoon '" + out + "'."}));
    core::setEdition(QStringLiteral("UK"));
    EXPECT_TRUE(runToPdf());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(QFile::exists(out));
}

TEST_F(ReportRunner, AMissingReportIsToldAndNothingIsWritten) {
    prompts().answer(platform::ui::answer::Cancel);
    const QString out = folder + QStringLiteral("x.txt");
    EXPECT_FALSE(dispatch::TulostaRaportti(QStringLiteral("EIOLE.RPT"), {}, 2, out, 6, {}, {},
                                           QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(out));
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[1].startsWith(QStringLiteral("Error 53: "))) << messages()[1].toStdString();
    // A print that did not happen is not recorded as printed.
    dispatch::LatausKeskeytetty = false;
    prompts().answer(platform::ui::answer::Cancel);
    EXPECT_FALSE(dispatch::TulostaRaportti(QStringLiteral("EIOLE.RPT"), {}, 1, {}, 0, {}, {},
                                           QStringLiteral("x")));
    EXPECT_TRUE(dispatch::LatausKeskeytetty);
}

}  // namespace
