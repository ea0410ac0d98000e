#include "runtime/pdf_viewer_x_form.h"

#include "common/test_support.h"
#include "core/context.h"
#include "dialog_driver.h"
#include "platform/error.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPrinter>
#include <QToolBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace core = kx::core;
using kx::runtime::PDFViewerXForm;
using kx::test::pressKey;

namespace {

// A PDF with one line of text on each page.
void writePdf(const QString& path, const QStringList& pages) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    QFont font("DejaVu Sans");
    font.setPointSize(14);
    painter.setFont(font);
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) writer.newPage();
        painter.drawText(QPointF(72, 100), pages[i]);
    }
    painter.end();
}

int errorNumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const kx::platform::Error& e) {
        return e.number();
    }
    return 0;
}

class PdfViewer : public ::testing::Test {
  protected:
    kx::test::TempFolder folder_;
    QString three_, two_;
    void SetUp() override {
        core::resetContext();
        three_ = folder_.file("uutiset.pdf");
        writePdf(three_, {"Sivu yksi", "Sivu kaksi", "Sivu kolme laskut"});
        two_ = folder_.file("lasku.pdf");
        writePdf(two_, {"Lasku 1001", "Liite"});
    }
    void TearDown() override {
        if (PDFViewerXForm* shared = PDFViewerXForm::sharedInstance()) delete shared;
        core::resetContext();
    }
};

TEST_F(PdfViewer, ShowPdfOpensTheFileAndShowsItsPageCount) {
    PDFViewerXForm* viewer = PDFViewerXForm::showPdf(three_, "Uutiset");
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_FALSE(viewer->isModal());
    EXPECT_EQ(viewer->windowTitle(), "Uutiset");
    EXPECT_EQ(viewer->pageCount(), 3);
    EXPECT_EQ(viewer->txtPage->text(), "1/3");
    EXPECT_TRUE(viewer->txtPage->isReadOnly());
}

TEST_F(PdfViewer, ASecondPdfReplacesTheDocumentInTheSameWindow) {
    PDFViewerXForm* first = PDFViewerXForm::showPdf(three_, "Uutiset");
    first->pressButton("Seuraava sivu");
    PDFViewerXForm* second = PDFViewerXForm::showPdf(two_, "Lasku");
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->txtPage->text(), "1/2");
    EXPECT_EQ(second->windowTitle(), "Lasku");
}

TEST_F(PdfViewer, PageButtonsMoveThroughTheDocument) {
    PDFViewerXForm* viewer = PDFViewerXForm::showPdf(three_, "Uutiset");
    viewer->pressButton("Seuraava sivu");
    EXPECT_EQ(viewer->txtPage->text(), "2/3");
    viewer->pressButton("Seuraava sivu");
    viewer->pressButton("Seuraava sivu");  // already on the last page
    EXPECT_EQ(viewer->txtPage->text(), "3/3");
    viewer->pressButton("Edellinen sivu");
    EXPECT_EQ(viewer->txtPage->text(), "2/3");
    viewer->pressButton("Etusivulle");
    EXPECT_EQ(viewer->txtPage->text(), "1/3");
    viewer->pressButton("Edellinen sivu");
    EXPECT_EQ(viewer->txtPage->text(), "1/3");
    viewer->pressButton("Panoroi");  // does nothing
    EXPECT_EQ(viewer->txtPage->text(), "1/3");
}

TEST_F(PdfViewer, TextSelectionSwitchesOnlyBetweenTheNormalAndTheSelectionMode) {
    PDFViewerXForm viewer;
    EXPECT_EQ(viewer.txtPage->text(), "0/0");  // no document yet
    EXPECT_EQ(viewer.pointerMode(), 1);
    viewer.pressButton("Tekstin valinta");
    EXPECT_EQ(viewer.pointerMode(), 12);
    viewer.pressButton("Tekstin valinta");
    EXPECT_EQ(viewer.pointerMode(), 1);
    viewer.setPointerMode(5);
    viewer.pressButton("Tekstin valinta");
    EXPECT_EQ(viewer.pointerMode(), 5);
}

TEST_F(PdfViewer, EnterAndF3SearchForwardAndShiftSearchesBackward) {
    PDFViewerXForm* viewer = PDFViewerXForm::showPdf(three_, "Uutiset");
    viewer->txtSearch->setText("sivu");
    pressKey(viewer->txtSearch, Qt::Key_Return);
    EXPECT_EQ(viewer->txtPage->text(), "1/3");
    EXPECT_EQ(viewer->selectedText(), "Sivu");
    pressKey(viewer->txtSearch, Qt::Key_F3);
    EXPECT_EQ(viewer->txtPage->text(), "2/3");
    pressKey(viewer->txtSearch, Qt::Key_F3);
    EXPECT_EQ(viewer->txtPage->text(), "3/3");
    pressKey(viewer->txtSearch, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(viewer->txtPage->text(), "2/3");
    pressKey(viewer->txtSearch, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(viewer->txtPage->text(), "1/3");

    viewer->txtSearch->setText("laskut");
    pressKey(viewer->VSPDFViewer1, Qt::Key_F3, Qt::ControlModifier);  // with Ctrl: no search
    pressKey(viewer->VSPDFViewer1, Qt::Key_F3, Qt::AltModifier);
    EXPECT_EQ(viewer->txtPage->text(), "1/3");
    pressKey(viewer->VSPDFViewer1, Qt::Key_F3);
    EXPECT_EQ(viewer->txtPage->text(), "3/3");
    EXPECT_EQ(viewer->selectedText(), "laskut");
}

TEST_F(PdfViewer, CtrlCPutsTheSelectedTextOnTheClipboard) {
    PDFViewerXForm* viewer = PDFViewerXForm::showPdf(two_, "Lasku");
    viewer->txtSearch->setText("1001");
    EXPECT_TRUE(viewer->search(false));
    QGuiApplication::clipboard()->setText("vanha");
    pressKey(viewer->VSPDFViewer1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1001");
    viewer->txtSearch->setText("ei ole");
    EXPECT_FALSE(viewer->search(false));
}

TEST_F(PdfViewer, DraggingInSelectionModeSelectsTheTextUnderThePointer) {
    PDFViewerXForm* viewer = PDFViewerXForm::showPdf(two_, "Lasku");
    viewer->resize(900, 1000);
    QApplication::processEvents();
    viewer->pressButton("Tekstin valinta");
    QWidget* area = viewer->VSPDFViewer1->viewport();
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, area->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(area, &event);
    };
    // From the first letter of the line to its last, in page points.
    const QRectF line = viewer->document->getAllText(0).boundingRectangle();
    const double y = line.center().y();
    send(QEvent::MouseButtonPress, viewer->viewportPoint({line.left() + 0.5, y}), Qt::LeftButton);
    send(QEvent::MouseMove, viewer->viewportPoint({line.center().x(), y}), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, viewer->viewportPoint({line.right() - 0.5, y}), Qt::NoButton);
    EXPECT_EQ(viewer->pagePoint(viewer->viewportPoint({60, 86})), QPointF(60, 86));
    QGuiApplication::clipboard()->clear();
    pressKey(viewer->VSPDFViewer1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Lasku 1001");
    EXPECT_EQ(viewer->selectedText(), "Lasku 1001");
}

TEST_F(PdfViewer, AFileThatCannotBeOpenedReachesTheCallerAndKeepsTheShownDocument) {
    EXPECT_EQ(errorNumberOf([&] { PDFViewerXForm::showPdf(folder_.file("ei.pdf"), "x"); }), 53);
    EXPECT_EQ(PDFViewerXForm::sharedInstance(), nullptr);

    PDFViewerXForm* viewer = PDFViewerXForm::showPdf(three_, "Uutiset");
    const QString broken = folder_.file("rikki.pdf");
    kx::test::writeFileBytes(broken, "%PDF-1.4 not really");
    EXPECT_EQ(errorNumberOf([&] { PDFViewerXForm::showPdf(broken, "Rikki"); }), 75);
    EXPECT_EQ(viewer->pageCount(), 3);
    EXPECT_EQ(viewer->windowTitle(), "Uutiset");
}

TEST_F(PdfViewer, PrintingPutsEveryPageOnThePrinter) {
    PDFViewerXForm* viewer = PDFViewerXForm::showPdf(three_, "Uutiset");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = folder_.file("tuloste.pdf");
    printer.setOutputFileName(printed);
    viewer->printTo(printer);
    QPdfDocument result;
    ASSERT_EQ(result.load(printed), QPdfDocument::Error::None);
    EXPECT_EQ(result.pageCount(), 3);
}

}  // namespace

// The English edition's viewer showed its toolbar in Finnish. Its buttons
// now read in the edition's language and still do what they say when
// clicked.
TEST_F(PdfViewer, TheEnglishEditionsToolbarIsEnglishAndItsButtonsWork) {
    core::setEdition(QStringLiteral("UK"));
    PDFViewerXForm* viewer = PDFViewerXForm::showPdf(three_, "News");
    ASSERT_NE(viewer, nullptr);
    QStringList shown;
    for (QAction* action : viewer->Toolbar1->actions())
        if (!action->text().isEmpty()) shown << action->text();
    EXPECT_EQ(shown, (QStringList{"First page", "Next page", "Previous page", "Select text", "Pan",
                                  "Print"}));
    EXPECT_TRUE(viewer->txtSearch->toolTip().startsWith("Find:"));
    EXPECT_EQ(viewer->txtPage->toolTip(), "Page number");
    QAction* next = viewer->Toolbar1->actions().at(1);
    QWidget* button = viewer->Toolbar1->widgetForAction(next);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(viewer->txtPage->text(), "2/3");
    core::setEdition(QString());
}
