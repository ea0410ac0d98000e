// The invoice sending window: search, ticks, lock, a send with a test PDF
// maker on a loopback relay, stop and close during a run, and its settings.

#include "invoicing/delivery/postitus_window.h"
#include "dispatch/openers.h"
#include "invoicing/delivery/postitus_openers.h"
#include "invoicing/einvoice/feedback_window.h"
#include "invoicing/einvoice/finvoice_openers.h"
#include "invoicing/finvoice_fixture.h"
#include "platform/grid/spread_grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QPdfDocument>
#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;
using namespace kx::invoicing;
using kx::test::HttpsTestServer;
using kx::test::ScriptedResponse;

namespace {

const QByteArray kAccepted = R"({"status":"success","code":200})";

// Stands in for the window's PDF maker. It writes a header and the invoice number, so 1001 gives
// "%PDF-1.4 1001", which is enough for a run that only passes the file on. It returns true only if
// the file opened and bytes were written.
bool testPdf(qint64 number, const QString& file) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4 " + QByteArray::number(number)) > 0;
}

// Adds no members. It gives these tests their own suite name over the shared company, whose
// database, prompts and relay helpers they use.
class PostitusWindow : public kx::test::FinvoiceCompany {};

// Filled by position in the table below, so a new field needs a value in each row. The dates stay
// strings because the window gets them as typed text, including dates that do not exist.
struct SearchCase {
    const char* name;
    QString first, last, date1, date2;
    QString message;  // empty: the search runs
    int rows;
};

// The company fixture is already a test class, so the parameter is added with WithParamInterface;
// TestWithParam would bring in a second test base.
class PostitusSearch : public PostitusWindow, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(PostitusSearch, CriteriaAreReadOrRefusedWithTheirMessages) {
    const SearchCase& c = GetParam();
    frmPostitus window(SendRoute::Operator);
    // Starting from an empty invoice list gives meaning to the 0 rows expected of a refused
    // search: it must leave no invoices in the grid.
    window.showInvoices({});
    window.txtLaskunro1->setText(c.first);
    window.txtLaskunro2->setText(c.last);
    window.txtPaiva1->setText(c.date1);
    window.txtPaiva2->setText(c.date2);
    prompts.clear();
    window.cmdHaeLaskut_Click();
    // The text streamed after an expectation is evaluated only when it fails. Here that means a
    // prompt was shown, so last() is not asked of an empty list.
    if (c.message.isEmpty())
        EXPECT_TRUE(prompts.shown().empty()) << prompts.last().prompt.toStdString();
    else
        EXPECT_EQ(prompts.last().prompt, c.message);
    EXPECT_EQ(window.vaSpread1->rowCount(), c.rows);
}

// Text that is no number counts as no criterion: "abc" with a date range searches by the dates
// alone and finds 4 rows, while "abc" by itself is refused. A bad date refuses the whole search
// even when a usable number stands beside it. The case names become test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Searches, PostitusSearch,
    ::testing::Values(
        SearchCase{"numbersOnly", u"1001"_s, u"1002"_s, {}, {}, {}, 2},
        SearchCase{"abcIgnored", u"abc"_s, {}, u"1.3.2024"_s, u"4.3.2024"_s, {}, 4},
        SearchCase{"february31Refused", u"1001"_s, {}, u"31.2.2024"_s, {}, 
                   u"Laskun päiväys '31.2.2024' on virheellinen. Merkitse päiväys muodossa pp.kk.vvvv"_s, 0},
        SearchCase{"noCriterion", u"abc"_s, {}, {}, {},
                   u"Merkitse jokin laskujen hakuehdoista laskunumero, laskupäivä tai laskutustapa."_s, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The route given to the constructor picks the operator and the visible tabs. A tab's visibility
// is its own flag, so it can be read without showing the window.
TEST_F(PostitusWindow, TheRouteIsFixedAndTheEmailTabShowsOnlyForEmail) {
    frmPostitus apix(SendRoute::Operator);
    EXPECT_EQ(apix.cboOperaattori->currentText(), u"Apix"_s);
    EXPECT_FALSE(apix.cboOperaattori->isEnabled());
    EXPECT_FALSE(apix.SSTab1->isTabVisible(1));
    frmPostitus mail(SendRoute::PrintAndMail);
    EXPECT_EQ(mail.cboOperaattori->currentText(), u"Postituspalvelu"_s);
    frmPostitus email(SendRoute::Email);
    EXPECT_TRUE(email.SSTab1->isTabVisible(1));
    // The defaults when nothing has been saved. The words between asterisks are placeholders kept
    // as typed in the field.
    EXPECT_EQ(email.txtSubject->text(), u"Lasku: *lähettäjä* - *laskunumero* - *päiväys*"_s);
    EXPECT_EQ(email.txtEMailMsg->toPlainText(), u"Lasku liitteenä"_s);
}

// Follows one invoice through search, ticking, upload and stamping, with a second one in the grid
// that must stay untouched. Grid cells are addressed as column, row: column 1 marks an invoice as
// sent, column 2 ticks it for sending.
TEST_F(PostitusWindow, SendsTheTickedInvoicesAndTicksThemSent) {
    HttpsTestServer server;
    useRelay(server);
    // Every request gets this same answer, and the run takes its CO status as accepted: the stamp
    // and the count of 1 below depend on it.
    server.setDefaultResponse(ScriptedResponse::text(200, "Array ( [status] => CO )"));
    // The stamp must be there before the search, because the search reads it to set the sent mark
    // and leave the send tick off.
    db.execute(u"UPDATE LASKUT SET Lahetystapa = 'VL 01.03.2024' WHERE Laskunro = 1002"_s);
    frmPostitus window(SendRoute::PrintAndMail);
    window.txtLaskunro1->setText(u"1001"_s);
    window.txtLaskunro2->setText(u"1002"_s);
    ASSERT_TRUE(window.cmdHaeLaskut_Click());
    // An invoice sent in an e-invoice batch is not offered again.
    EXPECT_EQ(window.vaSpread1->text(1, 2), u"1"_s);
    EXPECT_EQ(window.vaSpread1->text(2, 2), u"0"_s);
    window.cmdCheck_Click(0);
    EXPECT_EQ(window.vaSpread1->text(2, 1), u"0"_s);
    // Ticking all also takes in 1002, which was already sent, so the tick is removed by hand two
    // lines on. Without that the run would upload two invoices instead of one.
    window.cmdCheck_Click(1);
    EXPECT_EQ(window.vaSpread1->text(2, 2), u"1"_s);
    window.vaSpread1->setText(2, 2, u"0"_s);
    window.Text0[1]->setText(u"tunnus"_s);
    window.Text0[2]->setText(u"salasana"_s);
    window.makePdf = testPdf;
    // The fixed clock decides the date in the stamp. With the real time, the expected 'PO
    // 21.03.2024' would hold on one day only.
    window.runStart = kx::test::kFinvoiceClock;
    window.cmdSendPdfFiles_Click(0);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(stampOf(1001), u"PO 21.03.2024"_s);
    EXPECT_EQ(window.vaSpread1->text(1, 1), u"1"_s);
    // The send tick goes off as the sent mark goes on, so pressing send again does not pick the
    // same invoice.
    EXPECT_EQ(window.vaSpread1->text(2, 1), u"0"_s);
    EXPECT_TRUE(window.txtTransferLog->toPlainText().contains(u"Laskun lähetys 1001"_s));
    EXPECT_EQ(prompts.last().prompt, u"Laskuja valittu 1 kpl. Lähetettiin 1 kpl."_s);
    EXPECT_TRUE(window.cmdSendPdfFiles[0]->isEnabled());
}

// No search is made and the grid gets no ticks, yet the message is about the PDF maker: its
// absence is reported whatever is chosen. The account fields are filled so that they give no
// reason to refuse.
TEST_F(PostitusWindow, WithoutAPdfMakerSendingSaysItIsNotBuilt) {
    frmPostitus window(SendRoute::Operator);
    window.Text0[1]->setText(u"tunnus"_s);
    window.Text0[2]->setText(u"salasana"_s);
    window.cmdSendPdfFiles_Click(0);
    EXPECT_TRUE(prompts.last().prompt.contains(u"TulostaRaportti"_s));
}

// The lock exists only while the run is going, so it is checked from inside the upload callback,
// and its release after the click returns.
TEST_F(PostitusWindow, TheLockLeavesOnlyTheStopButtonAndClosingStopsTheRunFirst) {
    frmPostitus window(SendRoute::PrintAndMail);
    window.txtLaskunro1->setText(u"1001"_s);
    window.txtLaskunro2->setText(u"1005"_s);
    ASSERT_TRUE(window.cmdHaeLaskut_Click());
    window.Text0[1]->setText(u"tunnus"_s);
    window.Text0[2]->setText(u"salasana"_s);
    window.makePdf = testPdf;
    // The window must really be visible first; otherwise the later check that it is hidden would
    // pass without any closing.
    window.show();
    int uploads = 0;
    // Replaces the network step, so no server is needed. It captures the counter and the window by
    // reference, and both outlive the run.
    window.upload = [&](const InvoiceJob&, QString&) {
        ++uploads;
        EXPECT_FALSE(window.cmdSendPdfFiles[0]->isEnabled());
        EXPECT_FALSE(window.Text0[2]->isEnabled());
        EXPECT_TRUE(window.cmdCancel->isEnabled());
        EXPECT_TRUE(window.vaSpread1->isLocked(2, 1));
        // The close arrives while the run is still on the call stack. It must act as a stop
        // request: this invoice is finished and counted, no second upload starts, and the window
        // hides once the run has ended.
        if (uploads == 1) window.close();  // during the run: stops after this invoice
        return true;
    };
    // Answers are used in the order they are queued, so the permission to send must come before
    // the reply to the question about going on.
    prompts.answer(kx::platform::ui::answer::Yes);  // send
    prompts.answer(kx::platform::ui::answer::No);   // do not go on
    window.cmdSendPdfFiles_Click(0);
    EXPECT_EQ(uploads, 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.vaSpread1->isLocked(2, 1));
    EXPECT_EQ(prompts.last().prompt,
              u"Toiminta keskeytetty! Lähetettiin 1 laskua.\r\n\r\nJatketaanko lähetystä?"_s);
}

// The inner block destroys the first window before the second is built, so the values can come
// back only through what Form_Unload saved, not from a living widget.
TEST_F(PostitusWindow, AccountAndEmailTextsComeBackAfterClosing) {
    {
        frmPostitus window(SendRoute::Email);
        window.Text0[1]->setText(u"tunnus"_s);
        window.Text0[2]->setText(u"salasana"_s);
        window.CheckTallennaSalasana->setChecked(true);
        window.txtFrom->setText(u"laskut@testi.invalid"_s);
        window.txtSubject->setText(u"Lasku *laskunumero*"_s);
        // Blank lines around the message are dropped when it is stored or read, while the breaks
        // between its lines are kept: seven lines with four empty ones come back as three.
        window.txtEMailMsg->setPlainText(u"\n\nEka\nToka\nKolmas\n\n"_s);
        window.cbToSender->setChecked(true);
        window.Form_Unload();
    }
    frmPostitus window(SendRoute::Email);
    EXPECT_EQ(window.Text0[1]->text(), u"tunnus"_s);
    EXPECT_EQ(window.Text0[2]->text(), u"salasana"_s);
    EXPECT_TRUE(window.CheckTallennaSalasana->isChecked());
    EXPECT_EQ(window.txtFrom->text(), u"laskut@testi.invalid"_s);
    EXPECT_EQ(window.txtSubject->text(), u"Lasku *laskunumero*"_s);
    EXPECT_EQ(window.txtEMailMsg->toPlainText(), u"Eka\nToka\nKolmas"_s);
    EXPECT_TRUE(window.cbToSender->isChecked());
    // The password came back above, so it is stored, but its plain text must not be readable in
    // the account file.
    EXPECT_FALSE(kx::test::readFileBytes(sendingAccountFile()).contains("salasana"));
}

}  // namespace

namespace {

// Both windows drawn with invoices and feedback; under xvfb-run with
// KX_SCREENSHOT_DIR set, the pictures are saved there too.
void picture(QWidget& w, const char* name) {
    // Pending events are handled between showing and grabbing so that the layout has settled. The
    // width limit then catches a window that has collapsed.
    w.show();
    QCoreApplication::processEvents();
    const QPixmap shot = w.grab();
    EXPECT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 600);
    const QString dir = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (!dir.isEmpty()) shot.save(QDir(dir).filePath(QString::fromLatin1(name)));
}

TEST_F(PostitusWindow, BothTabsAndTheFeedbackWindowDraw) {
    frmPostitus window(SendRoute::Email);
    window.txtLaskunro1->setText(u"1001"_s);
    window.txtLaskunro2->setText(u"1008"_s);
    ASSERT_TRUE(window.cmdHaeLaskut_Click());
    window.Text0[1]->setText(u"tunnus"_s);
    window.Text0[2]->setText(u"salasana"_s);
    // The log writer is a temporary that lives to the end of this statement. Its callback copies
    // the line into the window's log, so the picture has some text there.
    SendLog(kx::test::FinvoiceCompany::folder.path(), QString::fromLatin1(kSendLogName), [&](const QString& line) {
        window.txtTransferLog->insertPlainText(line);
    }).TextToLog(u"Laskujen lähetys - Sähköposti"_s);
    picture(window, "frmPostitus_laskut.png");
    window.SSTab1->setCurrentIndex(1);
    window.txtFrom->setText(u"laskut@testi.invalid"_s);
    picture(window, "frmPostitus_sahkoposti.png");

    frmGetFinvoicesFB feedback;
    // Replaces only the download. The JSON still goes through the real reader, and its two message
    // ids, one with a year prefix and one a bare number, must both become grid rows.
    feedback.fetch = [](const ServiceAccount&, const QDate&, const QDate&) {
        return readFeedback(
            uR"({"status":"success","code":200,"feedbacks":[{"messageid":"2024-1001","code":"E12","text":"Tilinumero puuttuu, korjaa laskuttajan tiedot","timestamp":"2024-03-05 10:00:00"},{"messageid":"1002","code":"E40","text":"Vastaanottajaa ei löydy","timestamp":"2024-03-06 08:12:40"}]})"_s);
    };
    feedback.Text0[1]->setText(u"tunnus"_s);
    feedback.Text0[2]->setText(u"salasana"_s);
    feedback.Text1[0]->setText(u"1.3.2024"_s);
    feedback.Text1[1]->setText(u"31.3.2024"_s);
    feedback.cmdLaheta_Click();
    EXPECT_EQ(feedback.vaSpread1->rowCount(), 2);
    picture(feedback, "frmGetFinvoicesFB.png");
}

}  // namespace

namespace {

// Uses the real PDF maker and reads the result back. Finding this invoice's customer and not
// another one shows that the print was limited to the one invoice.
TEST_F(PostitusWindow, TheInvoiceFormPrintsOneInvoiceToAOnePagePdf) {
    const QString file = folder.file(u"1001.pdf"_s);
    ASSERT_TRUE(LuoLaskunPdf(QString(), 1001, 22, file))
        << (prompts.shown().empty() ? std::string() : prompts.last().prompt.toStdString());
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    EXPECT_EQ(pdf.pageCount(), 1);
    const QString text = pdf.getAllText(0).text();
    EXPECT_TRUE(text.contains(u"1001"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Alfa & Omega Oy"_s));
    EXPECT_FALSE(text.contains(u"Beeta Ky"_s));
    const QString dir = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (!dir.isEmpty()) QFile::copy(file, QDir(dir).filePath(u"LASKUTVK1_1001.pdf"_s));
}

// Openers live in a registry shared by the process, so it is reset at both ends to keep other
// tests apart. The opener works in two steps: a load request brings the values, and a later show
// request makes the window visible.
TEST_F(PostitusWindow, TheDeliveryStepsHandOverToTheWindow) {
    kx::dispatch::resetOpeners();
    registerFinvoiceOpeners();
    const kx::dispatch::Opener* opener = kx::dispatch::findOpener(u"frmPostitus"_s);
    ASSERT_NE(opener, nullptr);
    auto shownWindows = [] {
        std::vector<frmPostitus*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmPostitus*>(w); p && w->isVisible()) out.push_back(p);
        return out;
    };
    // Shown without the hand-over of the ranges, nothing is shown.
    kx::dispatch::OpenRequest show;
    show.show = kx::dispatch::ShowKind::Modeless;
    opener->open(show);
    EXPECT_TRUE(shownWindows().empty());
    // Loaded with the ranges and the method, then shown with the report file.
    kx::dispatch::OpenRequest load;
    load.show = kx::dispatch::ShowKind::Load;
    // The values are read by position: first and last number, two dates, then the wanted billing
    // method in fifth place. From the seventh on come the methods the company has, which the
    // filter is checked against.
    load.values = {u"1001"_s, u"1003"_s, QString(), QString(), u"POSTITUSPALVELU"_s, u"APIX"_s,
                   u"POSTITUSPALVELU"_s};
    opener->open(load);
    EXPECT_TRUE(shownWindows().empty());  // loaded, not shown yet
    show.tag = u"LASKUTVK1.RPT"_s;
    opener->open(show);
    const auto shown = shownWindows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->txtLaskunro1->text(), u"1001"_s);
    EXPECT_EQ(shown[0]->txtLaskunro2->text(), u"1003"_s);
    EXPECT_EQ(shown[0]->cboLaskutustapa->currentText(), u"POSTITUSPALVELU"_s);
    EXPECT_EQ(shown[0]->cmdSendPdfFiles[0]->property("tag").toString(), u"LASKUTVK1.RPT"_s);
    opener->unload();
    // No event loop runs here to carry out a deferred deletion, so it is delivered by hand.
    // Otherwise the old window could still be found in the next round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shownWindows().empty());
    // A company whose billing methods lack the print service's (its list
    // came before the method was shipped) opens the filter on its paper
    // invoices, a method its customers have, instead of finding nothing.
    load.values = {u"1001"_s, u"1003"_s, QString(), QString(), u"POSTITUSPALVELU"_s, u"APIX"_s,
                   u"PAPERILASKU"_s, u"VERKKOLASKU"_s};
    opener->open(load);
    // The show request still carries the report file from the first round, so only the loaded
    // values differ.
    opener->open(show);
    ASSERT_EQ(shownWindows().size(), 1u);
    EXPECT_EQ(shownWindows()[0]->cboLaskutustapa->currentText(), u"PAPERILASKU"_s);
    opener->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    kx::dispatch::resetOpeners();
}

}  // namespace
