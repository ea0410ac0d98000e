// The report on the screen and on the printer: the preview windows of the
// road, at most five open, the printer choice and what a failed print
// leaves behind.

#include "core/files.h"
#include "dispatch/handover.h"
#include "dispatch/report_output.h"
#include "platform/report/preview_window.h"
#include "platform/ui/printer.h"
#include "report_road_fixture.h"

#include "common/typing.h"

#include <QAction>
#include <QApplication>
#include <QMap>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

using namespace kx;
using dispatch::RptRajaus;
using platform::report::PreviewWindow;

namespace {

class ReportPreview : public test::ReportRoadTest {
  protected:
    void SetUp() override {
        ReportRoadTest::SetUp();
        writeReport(QStringLiteral("LISTA.RPT"),
                    QStringLiteral("kxreport 1\n[report]\ntitle = Lista\n[data]\nfrom = Asiakk\n"
                                   "[detail]\nfield x=0 : {Asiakk.Nimi}\n"));
        openCompany().execute(
            QStringLiteral("INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (1, 'Aalto')"));
        platform::ui::currentPrinter().setOutputFormat(QPrinter::PdfFormat);
        platform::ui::currentPrinter().setOutputFileName(folder + QStringLiteral("tuloste.pdf"));
    }
    void TearDown() override {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<PreviewWindow*>(w)) windows << w;
        for (const QPointer<QWidget>& w : windows) delete w.data();
        platform::ui::currentPrinter().setOutputFileName(QString());
        ReportRoadTest::TearDown();
    }
    static QList<PreviewWindow*> previews() {
        QList<PreviewWindow*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PreviewWindow*>(w); p && p->isVisible()) found << p;
        return found;
    }
    static bool preview(const QString& caption) {
        return dispatch::TulostaRaportti(QStringLiteral("LISTA.RPT"), {}, 0, {}, 0, {}, {},
                                         caption);
    }
};

TEST_F(ReportPreview, TheCompanyListOpensInAPreviewWindow) {
    useShippedReport(QStringLiteral("ASIAKKAAT.RPT"));
    useMenuText(core::readTextFile(test::dataPath(QStringLiteral("menus/LASKU/Menu1.txt"))));
    onWindow(QStringLiteral("RptRajaus"), [](QWidget* w) {
        static_cast<RptRajaus*>(w)->CmdToWindow_Click();
    });
    click(QStringLiteral("Asiakasluettelo"));
    expectAllWindowsHandled();
    ASSERT_EQ(previews().size(), 1);
    PreviewWindow* window = previews().first();
    EXPECT_EQ(window->objectName(), QStringLiteral("Crpe32"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Asiakasluettelo"));
    EXPECT_EQ(window->document().pageCount(), 1);
    EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("print")));
    EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("savePdf")));
    EXPECT_EQ(RptRajaus::loaded(), nullptr);
}

// "Avoimet laskut" pressed without the cut-off date once told so and closed
// the dialog, so the report had to be started again, and its heading showed
// the day of printing. The dialog stays open with what was typed; the date
// typed then heads the list.
TEST_F(ReportPreview, TheOpenInvoicesAskTheirDateInTheOpenDialogAndAreHeadedWithIt) {
    useShippedReport(QStringLiteral("AVOIMET.RPT"));
    useMenuText(core::readTextFile(test::dataPath(QStringLiteral("menus/LASKU/Menu1.txt"))));
    openCompany().execute(QStringLiteral(
        "INSERT INTO Laskut (Laskunro, As_nro, Paivays, Erapv, Yht_mk, Maksamatta, MAKSUTILANNE) "
        "VALUES (1001, 1, #03/01/2026#, #03/15/2026#, 100, 100, 100)"));
    record({QStringLiteral("MyyntienMaksutilanne")});
    bool keptOpen = false;
    onWindow(QStringLiteral("RptRajaus"), [&](QWidget* w) {
        auto* d = static_cast<RptRajaus*>(w);
        test::click(d->CmdToWindow);
        keptOpen = d->isVisible();
        test::click(d->Text2[1]);
        test::typeText(QStringLiteral("31.3.2026"));
        test::click(d->CmdToWindow);
    });
    click(QStringLiteral("Avoimet laskut"));
    expectAllWindowsHandled();
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(messages(), QStringList{QStringLiteral(
                              "Maksamattomat laskut tulostetaan valittavan toimituspäivän mukaan. "
                              "Rajaa tulostus antamalla päiväys, mihin saakka maksutilanne "
                              "lasketaan ja tulostetaan.")});
    ASSERT_EQ(opened.size(), 1) << opened.join("\n").toStdString();
    EXPECT_TRUE(opened.first().startsWith(QStringLiteral("MyyntienMaksutilanne Run")));
    ASSERT_EQ(previews().size(), 1);
    const QString pdf = folder + QStringLiteral("avoimet.pdf");
    platform::report::writePdf(previews().first()->document(), pdf);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("31.3.2026"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QDate::currentDate().toString(QStringLiteral("d.M.yyyy"))))
        << printed.toStdString();
}

// The rent kind's open invoices were headed with the day of printing while
// their figures were worked out to the cut-off date typed, and in both kinds
// a credit note and an invoice paid beyond its total showed days late by
// their due dates, though neither owes anything. The heading shows the
// cut-off, and only an amount still owed is late.
TEST_F(ReportPreview, TheOpenInvoicesAreHeadedWithTheCutOffAndOnlyWhatIsOwedIsLate) {
    struct Case {
        const char* kind;
        const char* reports;
        const char* menus;
        const char* tenant;  // the insert of the invoices' customer
        const char* customer;
    };
    const Case cases[] = {
        {"LASKU", "Myynti", "LASKU", "INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (1, 'Aalto')",
         "1"},
        {"VUOKR", "Vuokra", "VUOKR",
         "INSERT INTO Vuokralaiset (Asiakasnumero, Nimi) VALUES ('A1', 'Aalto')", "'A1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        useKind(QString::fromLatin1(c.kind), QString::fromLatin1(c.reports));
        QFile::copy(test::dataPath(QStringLiteral("reports/%1/AVOIMET.RPT").arg(c.reports)),
                    kindFolder + QStringLiteral("AVOIMET.RPT"));
        useMenuText(
            core::readTextFile(test::dataPath(QStringLiteral("menus/%1/Menu1.txt").arg(c.menus))));
        platform::db::Database db = openCompany();
        db.execute(QString::fromLatin1(c.tenant));
        // Open and late by 16 days; a credit note; one overpaid before its due date.
        for (const char* row : {"1001, #03/01/2026#, #03/15/2026#, 100, 100",
                                "1002, #03/06/2026#, #03/20/2026#, -188.25, -188.25",
                                "1003, #03/10/2026#, #03/24/2026#, 50, -10"})
            db.execute(QStringLiteral("INSERT INTO Laskut (Laskunro, Paivays, Erapv, Yht_mk, "
                                      "MAKSUTILANNE, Toimituspv, As_nro) VALUES (%1, "
                                      "#03/01/2026#, %2)")
                           .arg(QString::fromLatin1(row), QString::fromLatin1(c.customer)));
        record({QStringLiteral("MyyntienMaksutilanne")});
        onWindow(QStringLiteral("RptRajaus"), [&](QWidget* w) {
            auto* d = static_cast<RptRajaus*>(w);
            test::click(d->Text2[1]);
            test::typeText(QStringLiteral("31.3.2026"));
            test::click(d->CmdToWindow);
        });
        click(QStringLiteral("Avoimet laskut"));
        expectAllWindowsHandled();
        ASSERT_EQ(previews().size(), 1);
        const QString pdf = folder + QStringLiteral("avoimet_%1.pdf").arg(c.kind);
        platform::report::writePdf(previews().first()->document(), pdf);
        delete previews().first();
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(printed.contains(QStringLiteral("31.3.2026"))) << printed.toStdString();
        EXPECT_FALSE(printed.contains(QDate::currentDate().toString(QStringLiteral("d.M.yyyy"))))
            << printed.toStdString();
        // The days late: a bare number after the two dates of the row.
        QMap<QString, QString> late;
        for (const QString& line : printed.split(u'\n')) {
            const QStringList words = line.simplified().split(u' ');
            if (words.size() < 4 || !words.first().startsWith(QStringLiteral("100"))) continue;
            static const QRegularExpression bare(QStringLiteral("^\\d+$"));
            late[words.first()] = bare.match(words[3]).hasMatch() ? words[3] : QString();
        }
        EXPECT_EQ(late, (QMap<QString, QString>{{QStringLiteral("1001"), QStringLiteral("16")},
                                                {QStringLiteral("1002"), QString()},
                                                {QStringLiteral("1003"), QString()}}))
            << printed.toStdString();
    }
}

TEST_F(ReportPreview, SixPreviewsLeaveFive) {
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(preview(QStringLiteral("Lista %1").arg(i)));
    QStringList captions;
    for (PreviewWindow* w : previews()) captions << w->windowTitle();
    captions.sort();
    EXPECT_EQ(captions, QStringList({"Lista 2", "Lista 3", "Lista 4", "Lista 5", "Lista 6"}));
}

TEST_F(ReportPreview, RemoteServiceOffersNoSavingAsPdf) {
    core::EtaPalvelu = true;
    EXPECT_TRUE(preview(QStringLiteral("Lista")));
    ASSERT_EQ(previews().size(), 1);
    EXPECT_FALSE(previews().first()->findChild<QAction*>(QStringLiteral("savePdf")));
    EXPECT_TRUE(previews().first()->findChild<QAction*>(QStringLiteral("print")));
}

TEST_F(ReportPreview, ThePrinterDialogKeepsTheCopiesOnlyWhenConfirmed) {
    dispatch::TulostusKopiot = 7;
    onWindow(QStringLiteral("CMDialog1"), [](QWidget* w) {
        auto* dialog = static_cast<QPrintDialog*>(w);
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintToFile));
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintSelection));
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
        dialog->reject();
    });
    EXPECT_FALSE(dispatch::ValitseTulostin());
    EXPECT_EQ(dispatch::TulostusKopiot, 7);
    // The menu's printer item reaches the same dialog; confirmed, one copy is preset.
    onWindow(QStringLiteral("CMDialog1"), [](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    runText(QStringLiteral("Tulostimen valinta"), QStringLiteral("Function=PrinterDialog"));
    expectAllWindowsHandled();
    EXPECT_EQ(dispatch::TulostusKopiot, 1);
}

TEST_F(ReportPreview, ThePrinterButtonPrintsAfterTheDialog) {
    onWindow(QStringLiteral("RptRajaus"), [](QWidget* w) {
        static_cast<RptRajaus*>(w)->CmdToPrinter_Click();
    });
    const QString out = folder + QStringLiteral("tuloste.pdf");
    onWindow(QStringLiteral("CMDialog1"), [out](QWidget* w) {
        static_cast<QDialog*>(w)->accept();
        // The test machine has no printer: the chosen one writes a file.
        platform::ui::currentPrinter().setOutputFormat(QPrinter::PdfFormat);
        platform::ui::currentPrinter().setOutputFileName(out);
    });
    runText(QStringLiteral("Lista"), QStringLiteral("Function=Report\r\nReportFile=LISTA.RPT\r\n"
                                                    "SELECTNUM=Asiakk.Asiakasnum"));
    expectAllWindowsHandled();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("tuloste.pdf")).size() > 0);
    EXPECT_FALSE(dispatch::LatausKeskeytetty);
    EXPECT_TRUE(previews().isEmpty());
}

TEST_F(ReportPreview, AFailedPrintSaysSoAndIsNotRecordedAsPrinted) {
    dispatch::TulostusKopiot = 2;
    dispatch::LatausKeskeytetty = false;
    EXPECT_TRUE(dispatch::TulostaRaportti(QStringLiteral("LISTA.RPT"), {}, 1, {}, 0, {}, {},
                                          QStringLiteral("Lista")));
    EXPECT_FALSE(dispatch::LatausKeskeytetty);
    EXPECT_TRUE(messages().isEmpty());
    platform::ui::currentPrinter().setOutputFileName(folder + QStringLiteral("eiole/x.pdf"));
    dispatch::TulostusKopiot = 3;
    EXPECT_FALSE(dispatch::TulostaRaportti(QStringLiteral("LISTA.RPT"), {}, 1, {}, 0, {}, {},
                                           QStringLiteral("Lista")));
    EXPECT_TRUE(dispatch::LatausKeskeytetty);
    // Told once; the copies after the failed one are not tried.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Error 20545: ")));
}

}  // namespace
