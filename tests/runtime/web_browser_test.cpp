/*
 * Checks the window that shows local HTML pages, passes web addresses on to the desktop's browser,
 * and prints. Neither a real browser nor a printer dialog takes part: a URL handler records the
 * addresses opened, and a replaceable printer chooser writes to a PDF file. Both are set for the
 * whole process, so the fixture removes them after each test.
 */
#include "runtime/web_browser2.h"

#include "common/test_support.h"
#include "core/context.h"

#include <QDesktopServices>
#include <QFile>
#include <QPdfDocument>
#include <QPrinter>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

namespace core = kx::core;
using kx::runtime::webBrowser2;

// Stands in for the desktop's browser: records what it was asked to open.
class BrowserStandIn : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> opened;
  public slots:
    // QDesktopServices calls this slot by the name given in SetUp, so renaming it would break the
    // link at run time and not at compile time.
    void open(const QUrl& url) { opened << url; }
};

namespace {

class WebViewer : public ::testing::Test {
  protected:
    kx::test::TempFolder folder_;
    BrowserStandIn browser_;
    void SetUp() override {
        core::resetContext();
        QDesktopServices::setUrlHandler("https", &browser_, "open");
        QDesktopServices::setUrlHandler("http", &browser_, "open");
    }
    // Runs before the fixture's members are destroyed, so no handler is left pointing at a dead
    // browser_. The printer chooser goes too, because the tests' lambdas refer to local variables
    // that no longer exist.
    void TearDown() override {
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");
        kx::runtime::setValitseTulostin(nullptr);
        core::resetContext();
    }
    QString page() {
        const QString path = folder_.file("lasku.html");
        kx::test::writeFileBytes(path,
                                 "<html><body><h1>Lasku 1001</h1>"
                                 "<a href=\"https://example.invalid/x\">x</a></body></html>");
        return path;
    }
};

TEST_F(WebViewer, ALocalPageIsShownInTheWindow) {
    webBrowser2 window;
    EXPECT_TRUE(window.navigate(page()));
    EXPECT_TRUE(window.WebBrowser1->toPlainText().contains("Lasku 1001"));
    EXPECT_TRUE(window.WebBrowser1->openExternalLinks());  // links leave for the browser
    EXPECT_TRUE(browser_.opened.isEmpty());
    // The same page is accepted as a file URL as well as a plain path.
    EXPECT_TRUE(window.navigate(QUrl::fromLocalFile(page()).toString()));
    EXPECT_FALSE(window.navigate(folder_.file("ei.html")));
}

// The false answer means only that the page isn't shown in this window; the address did reach the
// browser, once.
TEST_F(WebViewer, AnOutsidePageGoesToTheUsersBrowser) {
    webBrowser2 window;
    EXPECT_FALSE(window.navigate("https://relay.example.invalid/tyvi/index.php"));
    ASSERT_EQ(browser_.opened.size(), 1);
    EXPECT_EQ(browser_.opened[0].toString(), "https://relay.example.invalid/tyvi/index.php");
    EXPECT_TRUE(window.WebBrowser1->toPlainText().isEmpty());
}

TEST_F(WebViewer, OnlyRealWebAddressesAreHandedToTheBrowser) {
    EXPECT_TRUE(kx::runtime::openInDesktopBrowser("https://relay.example.invalid/tyvi/index.php"));
    EXPECT_FALSE(kx::runtime::openInDesktopBrowser("javascript:alert(1)"));
    EXPECT_FALSE(kx::runtime::openInDesktopBrowser("file:///etc/passwd"));
    EXPECT_FALSE(kx::runtime::openInDesktopBrowser("https://"));
    EXPECT_FALSE(kx::runtime::openInDesktopBrowser(""));
    EXPECT_EQ(browser_.opened.size(), 1);
}

TEST(WebViewerCopies, ChosenCopiesFromOneToTenPrintThatManyTimesAndAnythingElseOnce) {
    const std::pair<int, int> cases[] = {{-1, 1},  {0, 1},  {1, 1}, {2, 2},
                                         {10, 10}, {11, 1}, {99, 1}};
    for (const auto& [chosen, runs] : cases)
        EXPECT_EQ(webBrowser2::printRuns(chosen), runs) << chosen;
}

TEST_F(WebViewer, PrintingAsksForThePrinterAndPrintsOncePerCopy) {
    webBrowser2 window;
    window.navigate(page());
    const QString printed = folder_.file("tuloste.pdf");
    int asked = 0;
    // Captured by reference, so the later change to 11 reaches the second printing without a new
    // chooser.
    int copies = 3;
    kx::runtime::setValitseTulostin([&](QPrinter& printer) {
        ++asked;
        EXPECT_EQ(printer.copyCount(), 1);  // preset to one copy
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        printer.setCopyCount(copies);
        return true;
    });
    // The chooser is asked once per click and not once per copy: two clicks give three runs and
    // one, yet asked ends at 2.
    EXPECT_EQ(window.mPrint_Click(), 3);
    copies = 11;
    EXPECT_EQ(window.mPrint_Click(), 1);
    EXPECT_EQ(asked, 2);
    QPdfDocument result;
    ASSERT_EQ(result.load(printed), QPdfDocument::Error::None);
    EXPECT_EQ(result.pageCount(), 1);
}

// The output file is set before the chooser answers false, so a file would appear if printing went
// on regardless.
TEST_F(WebViewer, ACancelledPrinterDialogPrintsNothing) {
    webBrowser2 window;
    window.navigate(page());
    const QString printed = folder_.file("ei_tulostetta.pdf");
    kx::runtime::setValitseTulostin([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return false;
    });
    EXPECT_EQ(window.mPrint_Click(), 0);
    EXPECT_FALSE(QFile::exists(printed));
}

}  // namespace

#include "web_browser_test.moc"
