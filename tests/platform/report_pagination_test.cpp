// Pages of a laid-out report: labels in columns, wrapped texts cut between
// their lines, groups kept together, headers repeated, page numbers per
// group, and the page header above the report header.

#include "db_test_support.h"
#include "report_page_recorder.h"
#include "report_test_support.h"

using namespace kx::platform;
using namespace kx::platform::report;

namespace {

QStringList fixture() {
    QStringList s{
        QStringLiteral("CREATE TABLE [Rivit] ([Ryhma] LONG, [Nro] LONG, [Teksti] TEXT(200))")};
    for (int i = 1; i <= 40; ++i)
        s << QStringLiteral("INSERT INTO [Rivit] VALUES (%1, %2, 'rivi %2')")
                 .arg(i <= 30 ? 1 : 2)
                 .arg(i);
    return s;
}

// "sana01 sana02 ...": words whose order shows where each line went.
QStringList numberedWords(const QString& stem, int count) {
    QStringList words;
    for (int i = 1; i <= count; ++i) words << stem + QStringLiteral("%1").arg(i, 2, 10, QChar(u'0'));
    return words;
}

class ReportPagination : public kx::test::BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        db_ = open(makeDatabase(QStringLiteral("sivut.mdb"), fixture()));
    }
    std::shared_ptr<const Document> layOut(const QString& text,
                                           const QString& selection = QString()) {
        Report report = kx::test::openDefinition(folder_, QStringLiteral("SIVUT.RPT"), text);
        if (!selection.isEmpty()) report.setSelection(selection);
        return run(report, kx::test::contextFor(db_));
    }
    kx::test::TempFolder folder_;
    db::Database db_;
};

TEST_P(ReportPagination, LabelsGoAcrossThenDownTwentyFourToAPage) {
    const auto doc = layOut(QStringLiteral(R"(kxreport 1
[report]
margins = 0 0 0 0
[data]
from = Rivit
sort = +{Rivit.Nro}
[detail]
height = 37
columns = 3, 70
field x=2 y=2 w=60 h=5 : {Rivit.Nro}
)"),
                            QStringLiteral("{Rivit.Nro} <= 30"));
    ASSERT_EQ(doc->pageCount(), 2);
    const auto first = kx::test::pageTexts(*doc, 0);
    ASSERT_EQ(first.size(), 24u);
    for (int k = 0; k < 24; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(first[size_t(k)].text, QString::number(k + 1));
        EXPECT_NEAR(first[size_t(k)].x, 2 + (k % 3) * 70, 0.01);
        // Each label's baseline lies in its own row of 37 mm.
        EXPECT_GT(first[size_t(k)].y, (k / 3) * 37.0 + 2);
        EXPECT_LT(first[size_t(k)].y, (k / 3) * 37.0 + 7);
    }
    EXPECT_EQ(kx::test::textsOf(kx::test::pageTexts(*doc, 1)),
              (QStringList{"25", "26", "27", "28", "29", "30"}));
}

TEST_P(ReportPagination, AWrappedDetailIsCutBetweenItsLinesAtThePageEnd) {
    const QStringList words = numberedWords(QStringLiteral("sana"), 20);
    const auto doc = layOut(QStringLiteral(R"(kxreport 1
[report]
margins = 10 10 10 10
[data]
from = Rivit
[report-header]
height = 250
text x=0 w=50 h=5 : Alku
[detail]
height = 5
field x=0 w=16 wrap : '%1'
)")
                                .arg(words.join(u' ')),
                            QStringLiteral("{Rivit.Nro} = 1"));
    ASSERT_EQ(doc->pageCount(), 2);
    QStringList first = kx::test::textsOf(kx::test::pageTexts(*doc, 0));
    ASSERT_EQ(first.takeFirst(), QStringLiteral("Alku"));
    const auto second = kx::test::pageTexts(*doc, 1);
    // Every line once, in order, some on each page; the rest starts at the
    // top of the next page.
    EXPECT_GT(first.size(), 3);
    EXPECT_EQ(first + kx::test::textsOf(second), words);
    ASSERT_FALSE(second.empty());
    EXPECT_LT(second.front().y, 10 + 5);
}

const char* const kGroups = R"(kxreport 1
[report]
margins = 10 10 10 10
[data]
from = Rivit
sort = +{Rivit.Nro}
[group 1]
by = {Rivit.Ryhma}
%1
[report-header]
height = 240
text x=0 w=50 h=5 : Alku
[group-header 1]
height = 10
field x=0 w=50 h=5 : 'Ryhmä ' & {Rivit.Ryhma}
[detail]
height = 10
field x=10 w=50 h=5 : {Rivit.Teksti}
)";

TEST_P(ReportPagination, KeepTogetherMovesAGroupThatFitsOnOnePage) {
    const QString selection = QStringLiteral("{Rivit.Nro} <= 3");
    // Without keep-together the group starts under the report header.
    const auto loose = layOut(QString::fromUtf8(kGroups).arg(QString()), selection);
    EXPECT_EQ(kx::test::textsOf(kx::test::pageTexts(*loose, 0)).mid(0, 2),
              (QStringList{"Alku", QString::fromUtf8("Ryhmä 1")}));
    const auto kept = layOut(QString::fromUtf8(kGroups).arg("keep-together"), selection);
    ASSERT_EQ(kept->pageCount(), 2);
    EXPECT_EQ(kx::test::textsOf(kx::test::pageTexts(*kept, 0)), QStringList{"Alku"});
    EXPECT_EQ(kx::test::textsOf(kx::test::pageTexts(*kept, 1)),
              (QStringList{QString::fromUtf8("Ryhmä 1"), "rivi 1", "rivi 2", "rivi 3"}));
}

TEST_P(ReportPagination, RepeatHeaderReprintsTheGroupHeaderOnTheNextPage) {
    const QString selection = QStringLiteral("{Rivit.Nro} <= 6");
    const auto doc = layOut(QString::fromUtf8(kGroups).arg("repeat-header"), selection);
    ASSERT_EQ(doc->pageCount(), 2);
    // 37 mm under the report header: the group header and two details.
    EXPECT_EQ(kx::test::textsOf(kx::test::pageTexts(*doc, 0)),
              (QStringList{"Alku", QString::fromUtf8("Ryhmä 1"), "rivi 1", "rivi 2"}));
    EXPECT_EQ(kx::test::textsOf(kx::test::pageTexts(*doc, 1)),
              (QStringList{QString::fromUtf8("Ryhmä 1"), "rivi 3", "rivi 4", "rivi 5", "rivi 6"}));
    const auto plain = layOut(QString::fromUtf8(kGroups).arg(QString()), selection);
    EXPECT_EQ(kx::test::textsOf(kx::test::pageTexts(*plain, 1)).first(), QStringLiteral("rivi 3"));
}

TEST_P(ReportPagination, PageNumbersCountWithinEachGroupThatResetsThem) {
    const auto doc = layOut(QString::fromUtf8(R"(kxreport 1
[report]
margins = 10 10 10 10
[data]
from = Rivit
sort = +{Rivit.Nro}
[group 1]
by = {Rivit.Ryhma}
new-page = before
reset-page-number
[page-header]
height = 10
field x=150 w=30 h=5 : 'Sivu ' & PageNumber & ' (' & TotalPageCount & ')'
[report-header]
height = 10
text x=0 w=50 h=5 : Raportti
[detail]
height = 10
field x=10 w=50 h=5 : {Rivit.Teksti}
)"));
    // Group 1 has 30 rows of 10 mm on pages of 267 mm under the page header.
    ASSERT_EQ(doc->pageCount(), 3);
    const auto first = kx::test::pageTexts(*doc, 0);
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first[0].text, QStringLiteral("Sivu 1 (2)"));
    EXPECT_EQ(first[1].text, QStringLiteral("Raportti"));
    EXPECT_LT(first[0].y, first[1].y);  // the page header above the report header
    EXPECT_EQ(kx::test::pageTexts(*doc, 1).at(0).text, QStringLiteral("Sivu 2 (2)"));
    const QStringList third = kx::test::textsOf(kx::test::pageTexts(*doc, 2));
    EXPECT_EQ(third.first(), QStringLiteral("Sivu 1 (1)"));
    EXPECT_TRUE(third.contains(QStringLiteral("rivi 31")));
}

TEST_P(ReportPagination, ABodyFieldPrintsThePageItLandsOn) {
    const auto doc = layOut(QStringLiteral(R"(kxreport 1
[report]
margins = 10 10 10 10
[data]
from = Rivit
sort = +{Rivit.Nro}
[formulas]
Sivu = PageNumber
[detail]
height = 10
field x=0 w=20 h=5 : {Rivit.Nro}
field x=30 w=40 h=5 : 's. ' & {@Sivu} & '/' & TotalPageCount
[report-footer]
height = 5
field x=0 w=80 h=5 : 'Loppu sivulla ' & PageNumber
)"));
    // 277 mm of body holds 27 lines of 10 mm.
    ASSERT_EQ(doc->pageCount(), 2);
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const QStringList texts = kx::test::textsOf(kx::test::pageTexts(*doc, p));
        const QString mark = QStringLiteral("s. %1/2").arg(p + 1);
        EXPECT_EQ(texts.count(mark), p == 0 ? 27 : 13) << texts.join(u'|').toStdString();
        EXPECT_EQ(texts.filter(QStringLiteral("s. ")).size(), texts.count(mark));
    }
    EXPECT_TRUE(kx::test::textsOf(kx::test::pageTexts(*doc, 1))
                    .contains(QStringLiteral("Loppu sivulla 2")));
}

TEST_P(ReportPagination, WrappedTextsGrowThePageHeaderAndFooterAndTheBodyMakesRoom) {
    const QStringList words = numberedWords(QStringLiteral("otsikko"), 12);
    const auto doc = layOut(QStringLiteral(R"(kxreport 1
[report]
margins = 10 10 10 10
[data]
from = Rivit
sort = +{Rivit.Nro}
[page-header]
height = 5
field x=0 w=25 wrap : '%1'
[detail]
height = 10
field x=0 w=20 h=5 : 'r' & {Rivit.Nro}
[page-footer]
height = 5
field x=0 w=25 wrap : '%1'
)")
                                .arg(words.join(u' ')));
    ASSERT_GT(doc->pageCount(), 1);
    QStringList details;
    for (int p = 0; p < doc->pageCount(); ++p) {
        SCOPED_TRACE(p);
        double headerEnd = 0, footerStart = 1e9, bodyTop = 1e9, bodyEnd = 0;
        QStringList header, footer;
        for (const auto& t : kx::test::pageTexts(*doc, p)) {
            if (t.text.startsWith(u"otsikko")) {
                if (t.y < 150) {
                    header << t.text;
                    headerEnd = std::max(headerEnd, t.y);
                } else {
                    footer << t.text;
                    footerStart = std::min(footerStart, t.y);
                }
            } else {
                details << t.text;
                bodyTop = std::min(bodyTop, t.y);
                bodyEnd = std::max(bodyEnd, t.y);
            }
        }
        // Every line of the grown sections, and the body between them.
        EXPECT_EQ(header, words);
        EXPECT_EQ(footer, words);
        EXPECT_GT(bodyTop, headerEnd + 1);
        EXPECT_LT(bodyEnd, footerStart - 1);
    }
    QStringList expected;
    for (int i = 1; i <= 40; ++i) expected << QStringLiteral("r%1").arg(i);
    EXPECT_EQ(details, expected);
}

TEST_P(ReportPagination, ABoxSizedByAnExpressionDrawsABarOfThatSize) {
    const auto doc = layOut(QStringLiteral(R"(kxreport 1
[report]
margins = 0 0 0 0
[data]
from = Rivit
sort = +{Rivit.Nro}
[detail]
height = 5
box x=10 y=1 w="{Rivit.Nro} * 2.5" h=3 weight=0 fill=black
)"),
                            QStringLiteral("{Rivit.Nro} <= 4"));
    const auto rects = kx::test::pageRects(*doc, 0);
    ASSERT_EQ(rects.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(rects[size_t(i)].width(), (i + 1) * 2.5, 1e-6);
        EXPECT_NEAR(rects[size_t(i)].height(), 3, 1e-6);
        EXPECT_NEAR(rects[size_t(i)].top(), 1 + i * 5, 1e-6);
    }
}

// The size's fields are the data block's, checked against the catalogue
// like every other expression before any query runs.
TEST_P(ReportPagination, ABoxSizeWithAnUnknownFieldIsAFormulaError) {
    try {
        layOut(QStringLiteral(R"(kxreport 1
[data]
from = Rivit
[detail]
height = 5
box x=10 w="{Rivit.Pituus} / 10" h=3 : 
)"));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), reporterr::FormulaError);
        EXPECT_TRUE(e.text().contains(QStringLiteral("{Rivit.Pituus}"))) << e.text().toStdString();
    }
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(SQLite, ReportPagination, ::testing::Values(kx::test::Backend::SQLite),
                         ::kx::test::backendName);
