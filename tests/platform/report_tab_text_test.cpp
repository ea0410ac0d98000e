// A whole report through to its tab-separated file: two groups with sums
// per level, running sums, a linked sub-report with the runner's AND of
// selections, and the bytes of the file.

#include "db_test_support.h"
#include "report_test_support.h"

using namespace kx::platform;
using namespace kx::platform::report;

namespace {

const char* const kDefinition = R"(kxreport 1
# The invoice list with VAT by rate under each invoice
[report]
title = Laskuluettelo
null-text = -

[data]
from = Laskut
join = Asiakk on {Asiakk.Asiakasnum} = {Laskut.As_nro}
once = Yhtio
sort = +{Laskut.Laskunro}

[formulas]
Otsikko = 'Laskut €'

[group 1]
by = {Asiakk.Maa}
[group 2]
by = {Asiakk.Nimi}

[report-header]
text x=0 : Yhtiö
field x=20 : {Yhtio.Nimi}
field x=40 : {@Otsikko}
[page-header]
text x=0 : Sivu
[group-header 1]
field x=0 : {Asiakk.Maa}
[detail]
field x=10 : {Asiakk.Nimi}
field x=0 : {Laskut.Laskunro}
field x=20 format="#,##0.00" : {Laskut.Summa}
field x=30 format="#,##0.00" : RunningSum({Laskut.Summa})
field x=40 format="#,##0.00"
      : RunningSum({Laskut.Summa}, 0)
subreport x=50 link="{Ajorivit.Lasku_nro} = {Laskut.Laskunro}" : Alv_erittely - 01
[group-footer 2]
field x=0 : {Asiakk.Nimi}
field x=20 format="#,##0.00" : Sum({Laskut.Summa})
[group-footer 1]
field x=0 : 'Yhteensä ' & {Asiakk.Maa}
field x=20 format="#,##0.00" : Sum({Laskut.Summa})
field x=30 : Count({Laskut.Laskunro})
[report-footer]
text x=0 : Yhteensä
field x=20 format="#,##0.00" : Sum({Laskut.Summa})
field x=30 : Count({Laskut.Laskunro})
field x=40 visible="{@Otsikko} = 'ei'" : 'piilossa'

[subreport Alv_erittely - 01]
[data]
from = Ajorivit
join = Laskut on {Laskut.Laskunro} = {Ajorivit.Lasku_nro}
selection = {Ajorivit.Alv_pros} > 0
[group 1]
by = {Ajorivit.Alv_pros}
[group-footer 1]
field x=0 : {Ajorivit.Alv_pros}
field x=10 format="#,##0.00" : Sum({Ajorivit.Veroton})
[end subreport]
)";

QStringList fixture() {
    return {
        QStringLiteral("CREATE TABLE [Laskut] ([Laskunro] LONG, [As_nro] LONG, [Summa] CURRENCY)"),
        QStringLiteral("CREATE TABLE [Asiakk] ([Asiakasnum] LONG, [Nimi] TEXT(40), [Maa] TEXT(2))"),
        QStringLiteral(
            "CREATE TABLE [Ajorivit] ([Lasku_nro] LONG, [Alv_pros] LONG, [Veroton] CURRENCY)"),
        QStringLiteral("CREATE TABLE [Yhtio] ([Nimi] TEXT(40))"),
        QStringLiteral("INSERT INTO [Yhtio] VALUES ('Testi Oy')"),
        QString::fromUtf8("INSERT INTO [Asiakk] VALUES (1, 'Äijälä Oy', 'FI')"),
        QString::fromUtf8("INSERT INTO [Asiakk] VALUES (2, 'Bäckman\tAB', 'SE')"),
        QString::fromUtf8("INSERT INTO [Asiakk] VALUES (3, 'Ćosić', 'FI')"),
        QStringLiteral("INSERT INTO [Laskut] VALUES (1, 1, 100)"),
        QStringLiteral("INSERT INTO [Laskut] VALUES (2, 1, 50.5)"),
        QStringLiteral("INSERT INTO [Laskut] VALUES (3, 2, 20)"),
        QStringLiteral("INSERT INTO [Laskut] VALUES (4, 3, 5)"),
        QStringLiteral("INSERT INTO [Laskut] VALUES (5, 3, 7.25)"),
        QStringLiteral("INSERT INTO [Ajorivit] VALUES (1, 24, 80)"),
        QStringLiteral("INSERT INTO [Ajorivit] VALUES (1, 0, 20)"),
        QStringLiteral("INSERT INTO [Ajorivit] VALUES (2, 24, 50.5)"),
        QStringLiteral("INSERT INTO [Ajorivit] VALUES (3, 24, 20)"),
        QStringLiteral("INSERT INTO [Ajorivit] VALUES (4, 14, 5)"),
        QStringLiteral("INSERT INTO [Ajorivit] VALUES (5, 14, 7.25)"),
    };
}

// The runner's rule for the invoice list: the sub-report keeps its own
// selection and the caller's too; an empty part is left out.
void selectLikeTheInvoiceList(Report& report, const QString& caller) {
    report.setSelection(caller);
    Report& sub = report.subreport(QStringLiteral("Alv_erittely - 01"));
    const QString own = sub.selection();
    if (!own.isEmpty() && !caller.isEmpty())
        sub.setSelection(u'(' + own + QStringLiteral(") AND (") + caller + u')');
    else
        sub.setSelection(own.isEmpty() ? caller : own);
}

// Windows-1252: "ä" 0xE4, "€" 0x80, "?" for "Ć", which the code page lacks.
const QByteArray kBothParts =
    "Yhti\xF6\tTesti Oy\tLaskut \x80\r\n"
    "FI\r\n"
    "5\t?osi?\t7,25\t7,25\t7,25\r\n"
    "14\t7,25\r\n"
    "?osi?\t7,25\r\n"
    "1\t\xC4ij\xE4l\xE4 Oy\t100,00\t100,00\t107,25\r\n"
    "24\t80,00\r\n"
    "2\t\xC4ij\xE4l\xE4 Oy\t50,50\t150,50\t157,75\r\n"
    "24\t50,50\r\n"
    "\xC4ij\xE4l\xE4 Oy\t150,50\r\n"
    "Yhteens\xE4 FI\t157,75\t3\r\n"
    "SE\r\n"
    "3\tB\xE4"
    "ckman AB\t20,00\t20,00\t177,75\r\n"
    "24\t20,00\r\n"
    "B\xE4"
    "ckman AB\t20,00\r\n"
    "Yhteens\xE4 SE\t20,00\t1\r\n"
    "Yhteens\xE4\t177,75\t4\r\n";

class ReportTabText : public kx::test::BackendTest {
  protected:
    QByteArray written(Report& report) {
        const auto doc = run(report, kx::test::contextFor(db_));
        const QString file = folder_.file(QStringLiteral("TILIT.TXT"));
        writeTabText(*doc, file);
        return kx::test::readFileBytes(file);
    }
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        db_ = open(makeDatabase(QStringLiteral("lista.mdb"), fixture()));
    }
    kx::test::TempFolder folder_;
    db::Database db_;
};

TEST_P(ReportTabText, TheInvoiceListWritesItsExactBytes) {
    Report report = kx::test::openDefinition(folder_, QStringLiteral("LLUETT.RPT"),
                                             QString::fromUtf8(kDefinition));
    selectLikeTheInvoiceList(report, QStringLiteral("{Laskut.Summa} > 5"));
    EXPECT_EQ(report.subreport(QStringLiteral("Alv_erittely - 01")).selection(),
              QStringLiteral("({Ajorivit.Alv_pros} > 0) AND ({Laskut.Summa} > 5)"));
    EXPECT_EQ(written(report), kBothParts);
}

TEST_P(ReportTabText, AnEmptyPartOfTheAndIsLeftOut) {
    // The sub-report without a selection of its own: the caller's alone, so
    // the 0 % row of invoice 1 is listed.
    Report report = kx::test::openDefinition(folder_, QStringLiteral("LLUETT.RPT"),
                                             QString::fromUtf8(kDefinition));
    report.subreport(QStringLiteral("Alv_erittely - 01")).setSelection(QString());
    selectLikeTheInvoiceList(report, QStringLiteral("{Laskut.Summa} > 5"));
    QByteArray expected = kBothParts;
    expected.replace("\t107,25\r\n24\t80,00\r\n", "\t107,25\r\n0\t20,00\r\n24\t80,00\r\n");
    EXPECT_EQ(written(report), expected);

    // Without the caller's part: the sub-report's own, and invoice 4 is back.
    Report second = kx::test::openDefinition(folder_, QStringLiteral("LLUETT.RPT"),
                                             QString::fromUtf8(kDefinition));
    selectLikeTheInvoiceList(second, QString());
    EXPECT_EQ(second.subreport(QStringLiteral("Alv_erittely - 01")).selection(),
              QStringLiteral("{Ajorivit.Alv_pros} > 0"));
    const QByteArray all = written(second);
    EXPECT_TRUE(all.contains(
        "FI\r\n4\t?osi?\t5,00\t5,00\t5,00\r\n14\t5,00\r\n5\t?osi?\t7,25\t12,25\t12,25\r\n"))
        << all.constData();
    EXPECT_TRUE(all.endsWith("Yhteens\xE4\t182,75\t5\r\n")) << all.constData();
}

TEST_P(ReportTabText, BandRowsAreTypedAndNumberedBySection) {
    Report report = kx::test::openDefinition(folder_, QStringLiteral("LLUETT.RPT"),
                                             QString::fromUtf8(kDefinition));
    report.setSelection(QStringLiteral("{Laskut.Laskunro} = 3"));
    RunContext context = kx::test::contextFor(db_);
    context.caption = QStringLiteral("Laskut 2024");
    const auto doc = run(report, context);
    EXPECT_EQ(doc->title(), QStringLiteral("Laskut 2024"));
    ASSERT_EQ(doc->rows().size(), 7u);
    // Report header 1, group header 1 is 3, the detail 5, group footers 6 and 7, report footer 8.
    std::vector<int> sections;
    for (const TabularRow& r : doc->rows()) sections.push_back(r.section);
    EXPECT_EQ(sections, (std::vector<int>{1, 3, 5, 5, 6, 7, 8}));
    const TabularRow& detail = doc->rows()[2];
    EXPECT_EQ(detail.cells[0].value, Value(std::int64_t(3)));
    EXPECT_EQ(detail.cells[2].value, Value(Money::fromUnits(20)));
    EXPECT_EQ(detail.cells[2].format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(report.sectionCount(), 9);
    EXPECT_EQ(run(report, kx::test::contextFor(db_))->title(), QStringLiteral("Laskuluettelo"));
}

KX_BACKENDS(ReportTabText);

}  // namespace
