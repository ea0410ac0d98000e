// The invoice form through to its PDF: a valid file, page numbers per
// invoice, the page header above the report header, the giro at the foot
// of each invoice's last page only, and errors that name the file.

#include "db_test_support.h"
#include "report_test_support.h"

using namespace kx::platform;
using namespace kx::platform::report;
using kx::test::tool;

namespace {

const char* const kInvoice = R"(kxreport 1
# Lasku ja tilisiirto
[report]
title    = Lasku
margins  = 10 10 0 15
font     = DejaVu Sans, 9

[data]
from      = Laskut
join      = Asiakk on {Asiakk.Asiakasnum} = {Laskut.As_nro}
left join = Ajorivit on {Ajorivit.Lasku_nro} = {Laskut.Laskunro}
once      = Yhtio
sort      = +{Ajorivit.Rivi}

[formulas]
RaportinNimi = 'LASKU'

[group 1]
by = {Laskut.Laskunro}
new-page = before
reset-page-number

[page-header]
height = 30
field x=0   w=90 h=6 font=bold,12 : {Yhtio.Nimi}
field x=110 w=40 h=7 font=bold,14 : {@RaportinNimi}
field x=150 w=35 h=5 align=right : 'Sivu ' & PageNumber & ' (' & TotalPageCount & ')'

[report-header]
height = 8
text x=0 w=80 h=5 : Laskujen tulostus

[group-header 1]
height = 12
field x=0 w=90 h=5 : 'Lasku ' & {Laskut.Laskunro} & ' ' & {Asiakk.Nimi}

[detail]
height = 4.5
visible = not IsNull({Ajorivit.Rivi})
field x=26  w=74 wrap : {Ajorivit.Nimike}
field x=150 w=30 align=right format="#,##0.00" : {Ajorivit.Yht_mk}

[group-footer 1]
height = 10
text x=100 w=40 h=5 : Yhteensä
field x=150 w=30 h=5 align=right font=bold format="#,##0.00" : {Laskut.Yht_mk}

[group-footer 1]
height = 60
at-bottom
line x=0 y=0 w=185
text x=2 y=2 w=80 h=7 font=6 : Saajan tilinumero Mottagarens kontonummer
box x=0 y=10 w=185 h=45 weight=0.3
)";

QStringList fixture() {
    QStringList s{
        QStringLiteral("CREATE TABLE [Laskut] ([Laskunro] LONG, [As_nro] LONG, [Yht_mk] CURRENCY)"),
        QStringLiteral("CREATE TABLE [Asiakk] ([Asiakasnum] LONG, [Nimi] TEXT(40))"),
        QStringLiteral("CREATE TABLE [Ajorivit] ([Lasku_nro] LONG, [Rivi] LONG, [Nimike] "
                       "TEXT(80), [Yht_mk] CURRENCY)"),
        QStringLiteral("CREATE TABLE [Yhtio] ([Nimi] TEXT(40))"),
        QStringLiteral("INSERT INTO [Yhtio] VALUES ('Testi Oy')"),
        QString::fromUtf8("INSERT INTO [Asiakk] VALUES (1, 'Äijälä Oy')"),
        QStringLiteral("INSERT INTO [Asiakk] VALUES (2, 'Bertta Ab')"),
        QStringLiteral("INSERT INTO [Laskut] VALUES (101, 1, 6000)"),
        QStringLiteral("INSERT INTO [Laskut] VALUES (102, 2, 12.5)"),
        QStringLiteral("INSERT INTO [Ajorivit] VALUES (102, 1, 'Tarkastus', 12.5)"),
    };
    // Sixty lines of 4.5 mm: more than the first page of invoice 101 holds.
    for (int i = 1; i <= 60; ++i)
        s << QStringLiteral("INSERT INTO [Ajorivit] VALUES (101, %1, 'Tuote %1', 100)").arg(i);
    return s;
}

class ReportPdf : public kx::test::BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        db_ = open(makeDatabase(QStringLiteral("laskut.mdb"), fixture()));
    }
    kx::test::TempFolder folder_;
    db::Database db_;
};

TEST_P(ReportPdf, TheInvoiceFormNumbersItsPagesPerInvoiceWithTheGiroOnEachLastPage) {
    Report report = kx::test::openDefinition(folder_, QStringLiteral("LASKVK1.RPT"),
                                             QString::fromUtf8(kInvoice));
    const auto doc = run(report, kx::test::contextFor(db_));
    ASSERT_EQ(doc->pageCount(), 3);
    const QString file = folder_.file(QStringLiteral("lasku.pdf"));
    writePdf(*doc, file);

    int check = -1;
    const QString checked = tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}, &check);
    EXPECT_EQ(check, 0) << checked.toStdString();

    const QStringList pages =
        tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")})
            .split(u'\f');
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Sivu 1 (2)"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Sivu 2 (2)"))) << pages[1].toStdString();
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Sivu 1 (1)"))) << pages[2].toStdString();
    // The page header stands above the report header on page 1 only.
    EXPECT_LT(pages[0].indexOf(QStringLiteral("LASKU")),
              pages[0].indexOf(QStringLiteral("Laskujen tulostus")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("Laskujen tulostus")));
    EXPECT_TRUE(pages[0].contains(QString::fromUtf8("Lasku 101 Äijälä Oy")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Lasku 102 Bertta Ab")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("12,50")));
    // The giro stands at the foot of each invoice's last page, below the total.
    const QString giro = QStringLiteral("Saajan tilinumero");
    EXPECT_FALSE(pages[0].contains(giro));
    for (int p : {1, 2}) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(pages[p].contains(giro));
        EXPECT_LT(pages[p].indexOf(QString::fromUtf8("Yhteensä")), pages[p].indexOf(giro));
    }
    const QString text = pages.join(u'\f');
    for (const QString& line : {QStringLiteral("Tuote 1 "), QStringLiteral("Tuote 60 ")})
        EXPECT_EQ(text.count(line), 1) << line.toStdString();
}

TEST_P(ReportPdf, AFileThatCannotBeWrittenIsNamedAndNoFileIsLeft) {
    Report report = kx::test::openDefinition(folder_, QStringLiteral("LASKVK1.RPT"),
                                             QString::fromUtf8(kInvoice));
    const auto doc = run(report, kx::test::contextFor(db_));
    const QString missing = folder_.file(QStringLiteral("puuttuu/lasku.pdf"));
    try {
        writePdf(*doc, missing);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), errc::PathNotFound);
        EXPECT_TRUE(e.text().contains(missing)) << e.text().toStdString();
    }
    // A finished file replaces the old one whole.
    const QString file = folder_.file(QStringLiteral("lasku.pdf"));
    kx::test::writeFileBytes(file, "vanha");
    writePdf(*doc, file);
    EXPECT_TRUE(kx::test::readFileBytes(file).startsWith("%PDF-"));
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files).filter(QStringLiteral("lasku")).size(),
              1);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(SQLite, ReportPdf, ::testing::Values(kx::test::Backend::SQLite),
                         ::kx::test::backendName);
