// Printing and previewing a laid-out report: one copy per call whatever the
// printer's copy count, a failed job answered as false, paper that carries
// what the PDF carries, and at most five preview windows.

#include "db_test_support.h"
#include "platform/report/preview_window.h"
#include "platform/ui/printer.h"
#include "platform/ui/prompt.h"
#include "report_test_support.h"

#include "common/typing.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>
#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>

using namespace kx::platform;
using namespace kx::platform::report;
using kx::test::tool;

namespace {

const char* const kList = R"(kxreport 1
[report]
title = Tuotteet
margins = 10 10 10 15

[data]
from = Tuotteet
sort = +{Tuotteet.Nro}

[page-header]
height = 10
field x=0 w=60 h=5 font=bold,11 : 'Tuotteet'
field x=150 w=35 h=5 align=right : 'Sivu ' & PageNumber & ' (' & TotalPageCount & ')'

[detail]
height = 5
field x=0  w=20 align=right : {Tuotteet.Nro}
field x=25 w=80 wrap : {Tuotteet.Nimi}
field x=150 w=30 align=right format="#,##0.00" : {Tuotteet.Hinta}
)";

QStringList fixture() {
    QStringList s{QStringLiteral(
        "CREATE TABLE [Tuotteet] ([Nro] LONG, [Nimi] TEXT(80), [Hinta] CURRENCY)")};
    for (int i = 1; i <= 80; ++i)
        s << QString::fromUtf8("INSERT INTO [Tuotteet] VALUES (%1, 'Tuote %1 äöå', %1.25)").arg(i);
    return s;
}

QString pdfText(const QString& file) {
    return tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

int pdfPages(const QString& file) {
    const QString info = tool(QStringLiteral("pdfinfo"), {file});
    for (const QString& line : info.split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

std::vector<PreviewWindow*> openWindows() {
    std::vector<PreviewWindow*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PreviewWindow*>(w); p && p->isVisible()) out.push_back(p);
    return out;
}

void closeAllPreviews() {
    for (PreviewWindow* w : openWindows()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ReportPrint : public kx::test::BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        db_ = open(makeDatabase(QStringLiteral("tuotteet.mdb"), fixture()));
        Report report = kx::test::openDefinition(folder_, QStringLiteral("TUOTTEET.RPT"),
                                                 QString::fromUtf8(kList));
        doc_ = run(report, kx::test::contextFor(db_));
        ASSERT_GE(doc_->pageCount(), 2);
    }
    void TearDown() override { closeAllPreviews(); }

    // A printer that writes the job as a PDF file, as a real one would print it.
    static void toFile(QPrinter& printer, const QString& file) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }

    kx::test::TempFolder folder_;
    db::Database db_;
    std::shared_ptr<const Document> doc_;
};

TEST_P(ReportPrint, PaperCarriesWhatThePdfCarriesInOneCopyWhateverTheCopyCount) {
    const QString written = folder_.file(QStringLiteral("kirjoitettu.pdf"));
    writePdf(*doc_, written);

    QPrinter printer(QPrinter::HighResolution);
    const QString printed = folder_.file(QStringLiteral("tulostettu.pdf"));
    toFile(printer, printed);
    printer.setCopyCount(3);
    ASSERT_TRUE(printCopy(*doc_, printer));
    // The caller repeats the call for each copy: the job itself is one copy.
    EXPECT_EQ(printer.copyCount(), 1);
    EXPECT_EQ(pdfPages(printed), doc_->pageCount());

    const QString text = pdfText(printed);
    EXPECT_TRUE(text.contains(QString::fromUtf8("Tuote 80 äöå"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Sivu 2 (%1)").arg(doc_->pageCount())));
    EXPECT_EQ(text, pdfText(written));
}

// A refused print job was passed over as printed, so callers recorded a
// sending date for an invoice that never came out; the job now answers false.
TEST_P(ReportPrint, APrinterThatRefusesTheJobAnswersFalse) {
    QPrinter printer(QPrinter::HighResolution);
    toFile(printer, folder_.file(QStringLiteral("puuttuu/tulostettu.pdf")));
    EXPECT_FALSE(printCopy(*doc_, printer));
    // The printer is ready for the next try once the user has put it right:
    // a printer left active refuses every setting and every later job.
    EXPECT_NE(printer.printerState(), QPrinter::Active);
    const QString fixed = folder_.file(QStringLiteral("tulostettu.pdf"));
    toFile(printer, fixed);
    EXPECT_EQ(printer.outputFileName(), fixed);
    EXPECT_TRUE(printCopy(*doc_, printer));
    EXPECT_TRUE(QFileInfo(fixed).size() > 0);
}

TEST_P(ReportPrint, SixPreviewsLeaveFiveWithTheOldestClosed) {
    std::vector<QPointer<PreviewWindow>> shown;
    for (int i = 1; i <= 6; ++i)
        shown.emplace_back(showPreview(doc_, QStringLiteral("Esikatselu %1").arg(i)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown[0].isNull());
    const auto open = openWindows();
    ASSERT_EQ(open.size(), 5u);
    for (int i = 1; i <= 5; ++i) {
        ASSERT_FALSE(shown[size_t(i)].isNull());
        EXPECT_TRUE(shown[size_t(i)]->isVisible());
        EXPECT_TRUE(shown[size_t(i)]->isWindow());
        EXPECT_EQ(shown[size_t(i)]->parentWidget(), nullptr);
        EXPECT_FALSE(shown[size_t(i)]->isModal());
        EXPECT_EQ(shown[size_t(i)]->windowTitle(), QStringLiteral("Esikatselu %1").arg(i + 1));
    }
    // The runner makes room before it runs the next report.
    makeRoomForPreview();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown[1].isNull());
    EXPECT_EQ(openWindows().size(), 4u);
}

TEST_P(ReportPrint, TheButtonsFollowTheOptions) {
    struct Case {
        bool allowSave;
        bool canPrint;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(c.allowSave * 10 + c.canPrint);
        PreviewOptions options;
        options.allowSave = c.allowSave;
        if (c.canPrint) options.choosePrinter = [](QPrinter&) { return 0; };
        PreviewWindow* w = showPreview(doc_, QStringLiteral("Tuotteet"), options);
        const auto action = [w](const char* name) {
            return w->findChild<QAction*>(QString::fromLatin1(name));
        };
        EXPECT_EQ(action("savePdf") != nullptr, c.allowSave);
        EXPECT_EQ(action("print") != nullptr, c.canPrint);
        w->close();
    }
}

TEST_P(ReportPrint, ThePreviewPagesZoomsAndPrintsTheChosenCopies) {
    const QString printed = folder_.file(QStringLiteral("esikatselusta.pdf"));
    int asked = 0;
    PreviewOptions options;
    options.choosePrinter = [&](QPrinter& printer) {
        ++asked;
        EXPECT_EQ(&printer, &ui::currentPrinter());
        toFile(printer, printed);
        printer.setCopyCount(2);
        return 2;
    };
    PreviewWindow* w = showPreview(doc_, {}, options);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tuotteet"));
    w->showPage(99);
    EXPECT_EQ(w->pageIndex(), doc_->pageCount() - 1);
    w->showPage(-1);
    EXPECT_EQ(w->pageIndex(), 0);
    w->setZoom(2.0);
    EXPECT_DOUBLE_EQ(w->zoom(), 2.0);

    EXPECT_EQ(w->print(), 2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(pdfPages(printed), doc_->pageCount());
    ui::currentPrinter().setOutputFormat(QPrinter::NativeFormat);
}

TEST_P(ReportPrint, AFailedCopyInThePreviewIsShownAsAPrintingError) {
    ui::ScriptedPrompts prompts;
    PreviewOptions options;
    options.choosePrinter = [&](QPrinter& printer) {
        toFile(printer, folder_.file(QStringLiteral("puuttuu/x.pdf")));
        return 3;
    };
    PreviewWindow* w = showPreview(doc_, {}, options);
    EXPECT_EQ(w->print(), 0);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().prompt.contains(QStringLiteral("20545")))
        << prompts.last().prompt.toStdString();
    ui::currentPrinter().setOutputFormat(QPrinter::NativeFormat);
}


// The proposed name of the saved PDF is the caption as a file name: a slash
// in a report's caption ("Lomake1/Viivakoodit") once made the save dialog
// look for a folder "Lomake1" and fail with "Kansiota ei löydy".
TEST(ProposedPdfName, IsTheCaptionWithoutAnyFolderOrForbiddenCharacter) {
    struct Case {
        const char* caption;
        const char* proposed;
    };
    for (const Case c : {Case{"Tuotteet", "Tuotteet.pdf"},
                         Case{"Lomake1/Viivakoodit", "Lomake1-Viivakoodit.pdf"},
                         Case{"a\\b:c*d?e\"f<g>h|i", "a-b-c-d-e-f-g-h-i.pdf"},
                         Case{"../salainen", "-salainen.pdf"}, Case{"", "Raportti.pdf"},
                         Case{"  ", "Raportti.pdf"}}) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(proposedPdfName(QString::fromUtf8(c.caption)), QString::fromUtf8(c.proposed));
    }
}

TEST_P(ReportPrint, SaveAsPdfProposesTheCaptionAsAFileNameAndWritesIt) {
    PreviewWindow* w = showPreview(doc_, QStringLiteral("Lomake1/Viivakoodit"), {});
    ASSERT_TRUE(kx::test::activate(*w));
    auto* save = w->findChild<QAction*>(QStringLiteral("savePdf"));
    ASSERT_NE(save, nullptr);
    QWidget* button = nullptr;
    for (QToolBar* bar : w->findChildren<QToolBar*>())
        if (QWidget* b = bar->widgetForAction(save)) button = b;
    ASSERT_NE(button, nullptr);
    QString proposed;
    const QString target = folder_.file(QStringLiteral("tallennettu.pdf"));
    // The dialog is answered: the name it proposes read, a file chosen.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        answer.stop();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        proposed = name->text();
        dialog->selectFile(target);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    answer.start(10);
    kx::test::click(button);
    EXPECT_EQ(proposed, QStringLiteral("Lomake1-Viivakoodit.pdf"));
    EXPECT_EQ(pdfPages(target), doc_->pageCount());
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(SQLite, ReportPrint, ::testing::Values(kx::test::Backend::SQLite),
                         ::kx::test::backendName);

// The preview opened 900 pixels wide whatever its page, so a landscape list's
// amount column was out of sight until the user scrolled. It is as wide as
// its page at its zoom (the screen bounds it when it shows).
TEST_P(ReportPrint, APreviewIsAsWideAsItsPage) {
    QString landscape = QString::fromUtf8(kList);
    landscape.replace(QStringLiteral("title = Tuotteet\n"),
                      QStringLiteral("title = Tuotteet\npage = A4 landscape\n"));
    Report report = kx::test::openDefinition(folder_, QStringLiteral("VAAKA.RPT"), landscape);
    std::shared_ptr<const Document> wide = run(report, kx::test::contextFor(db_));
    PreviewWindow window(wide, QStringLiteral("Tuotteet"), PreviewOptions{});
    auto* scroll = window.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->widget(), nullptr);
    EXPECT_GT(scroll->widget()->width(), 900);
    EXPECT_GE(window.width(), scroll->widget()->width() + scroll->verticalScrollBar()->sizeHint().width());
}
