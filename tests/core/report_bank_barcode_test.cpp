// The bank barcode on a printed invoice, from the barcode-font text the
// invoice stores or from its 54 digits: a Code 128 symbol a reader decodes
// to exactly those digits, drawn to the figures of the Finnish banks' bank
// barcode guide, and nothing at all for input that is no bank barcode.

#include "core/barcode.h"
#include "platform/report/barcode_symbol.h"
#include "platform/report_test_support.h"

#include <QImage>
#include <QPainter>
#include <QPicture>

using namespace kx::platform;
using namespace kx::platform::report;
using kx::test::tool;

namespace {

// The guide's vector: version 4, account FI21 1234 5600 0007 85, 100,00 EUR,
// reference 1232, due 31.12.2024.
const QString kDigits = QStringLiteral("4") + QStringLiteral("2112345600000785") +
                        QStringLiteral("00010000") + QStringLiteral("000") +
                        QStringLiteral("00000000000000001232") + QStringLiteral("241231");

QString fontText() {
    QString digits;
    return kx::core::MuodostaViivakoodi(QStringLiteral("2112345600000785"), Money::fromUnits(100),
                                        QStringLiteral("1232"), QDate(2024, 12, 31), digits,
                                        QStringLiteral("4"));
}

// The symbol in a 110 × 13 mm box (the invoice form's place for it), inside
// a frame that marks the box, so the quiet zones can be measured against it.
const char* const kForm = R"(kxreport 1
[report]
title = Viivakoodi
margins = 10 10 10 10

[formulas]
Koodi = ''

[report-header]
height = 20
box x=20 y=5 w=110 h=13 weight=0.1
barcode x=20 y=5 w=110 h=13 symbology=fi-bank : {@Koodi}
)";

class BankBarcode : public ::testing::Test {
  protected:
    std::shared_ptr<const Document> documentOf(const QString& value) {
        Report report = kx::test::openDefinition(folder_, QStringLiteral("VIIVAKOODI.RPT"),
                                                 QString::fromUtf8(kForm));
        report.formulas().front().setText(formulaText(value));
        return run(report, kx::test::contextFor(db::Database()));
    }
    // What the page paints, command by command, at the PDF's 1200 dpi.
    static QByteArray recorded(const Document& doc) {
        QPicture picture;
        QPainter painter(&picture);
        painter.scale(1200 / 25.4, 1200 / 25.4);
        doc.paintPage(0, painter);
        painter.end();
        return QByteArray(picture.data(), int(picture.size()));
    }
    kx::test::TempFolder folder_;
};

TEST_F(BankBarcode, TheGuidesVectorIsAThreeHundredAndThirtyTwoModuleSymbol) {
    ASSERT_EQ(bankBarcodeDigits(kDigits), kDigits);
    ASSERT_EQ(bankBarcodeDigits(fontText()), kDigits);
    const auto bars = code128Bars(kDigits);
    ASSERT_TRUE(bars);
    // Start C, 27 pairs, check character (11 modules each) and the stop (13).
    EXPECT_EQ(bars->modules, 332);
    EXPECT_EQ(bars->bars.front().start, 0);
    EXPECT_EQ(bars->bars.back().start + bars->bars.back().width, 332);
}

TEST_F(BankBarcode, FontTextAndDigitsDrawTheSameBars) {
    const QByteArray fromDigits = recorded(*documentOf(kDigits));
    EXPECT_EQ(recorded(*documentOf(fontText())), fromDigits);
    // And the bars are there: a frame alone records far less.
    EXPECT_GT(fromDigits.size(), recorded(*documentOf(QStringLiteral("x"))).size() + 500);
}

TEST_F(BankBarcode, AReaderDecodesTheDigitsAndTheSymbolMeetsTheGuidesFigures) {
    const QString pdf = folder_.file(QStringLiteral("viivakoodi.pdf"));
    writePdf(*documentOf(fontText()), pdf);
    tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"),
                                      QStringLiteral("-gray"), QStringLiteral("-singlefile"), pdf,
                                      folder_.file(QStringLiteral("sivu"))});
    const QString png = folder_.file(QStringLiteral("sivu.pgm"));
    int rc = -1;
    const QString read = tool(QStringLiteral("zbarimg"),
                              {QStringLiteral("--raw"), QStringLiteral("-q"), png}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(read.trimmed(), kDigits);

    // Measured on the 300 dpi image. The bank barcode guide (Pankkiviivakoodi-
    // opas, Finanssiala) asks for a module (narrowest bar) of at least
    // 0.25 mm, bars at least 13 mm high and a free zone of at least 6.4 mm on
    // either side of the symbol.
    const QImage page(png);
    ASSERT_FALSE(page.isNull());
    const double pxPerMm = 300 / 25.4;
    const auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    // The frame's inner edges, found on the row through the middle of the box.
    const int mid = int((10 + 5 + 6.5) * pxPerMm);
    int frameLeft = int((10 + 20) * pxPerMm) - 3, frameRight = int((10 + 130) * pxPerMm) + 3;
    while (!dark(frameLeft, mid)) ++frameLeft;
    while (dark(frameLeft, mid)) ++frameLeft;
    while (!dark(frameRight, mid)) --frameRight;
    while (dark(frameRight, mid)) --frameRight;
    int first = frameLeft, last = frameRight;
    while (!dark(first, mid)) ++first;
    while (!dark(last, mid)) --last;
    const double moduleMm = (last - first + 1) / pxPerMm / 332;
    EXPECT_GE(moduleMm, 0.25);
    EXPECT_GE((first - frameLeft) / pxPerMm, 6.4);
    EXPECT_GE((frameRight - last) / pxPerMm, 6.4);
    // The first bar's height, inside the frame's top and bottom lines; the
    // frame's own line may cover one pixel row at either end.
    int top = mid, bottom = mid;
    while (dark(first, top - 1)) --top;
    while (dark(first, bottom + 1)) ++bottom;
    EXPECT_GE((bottom - top + 1 + 2) / pxPerMm, 13.0);
}

TEST_F(BankBarcode, InputThatGivesNo54DigitsDrawsNothingAndWarnsOnce) {
    QString badCheck = fontText();
    badCheck[28] = QChar(badCheck[28].unicode() == 33 ? 34 : 33);
    QString badStop = fontText();
    badStop[29] = QChar(u'A');
    const QString cases[] = {QString(), QStringLiteral("1232"), kDigits.left(53),
                             kDigits.left(53) + u'X', badCheck, badStop};
    const QByteArray blank = recorded(*documentOf(QStringLiteral("x")));
    for (const QString& input : cases) {
        SCOPED_TRACE(input.toStdString());
        kx::test::StatementLog log;
        const auto doc = documentOf(input);
        EXPECT_EQ(recorded(*doc).size(), blank.size());
        EXPECT_EQ(log.statements().filter(QStringLiteral("no bank barcode")).size(), 1);
    }
}

}  // namespace
