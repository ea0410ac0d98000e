// The batch after the writer: the splitter, the show, the checks, the upload
// on a loopback relay, the stamp, the selection for sending and the receiver
// notifications.

#include "finvoice_fixture.h"

#include "banking/finvoice_encoding.h"
#include "banking/finvoice_show.h"
#include "common/https_test_server.h"
#include "common/typing.h"
#include "invoicing/delivery/finvoice_selection.h"
#include "invoicing/einvoice/finvoice_check.h"
#include "invoicing/einvoice/finvoice_notifications.h"
#include "invoicing/einvoice/finvoice_send.h"
#include "invoicing/einvoice/finvoice_split.h"
#include "invoicing/einvoice/finvoice_writer.h"
#include "invoicing/einvoice/frm_elasku_vo_ilm.h"
#include "invoicing/einvoice/frm_verkkolaskut.h"
#include "platform/db/recordset.h"
#include "platform/grid/spread_grid.h"
#include "runtime/frm_editor.h"
#include "runtime/http_encodings.h"
#include "runtime/web_browser2.h"

#include <QTextBrowser>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;
using namespace kx::invoicing;
using namespace kx::banking;
using kx::test::HttpsTestServer;
using kx::test::ScriptedResponse;
namespace answer = kx::platform::ui::answer;

namespace {

// Writes the invoice number twice when the envelope is on, once as the MessageId and once in the
// InvoiceNumber, so a test that changes or searches for the number must say which of the two it
// means. The text ends without a line break; callers that join messages add their own.
QString message(int number, bool envelope = true) {
    const QString n = QString::number(number);
    return (envelope ? u"<SOAP-ENV:Envelope><eb:MessageId>"_s + n + u"</eb:MessageId></SOAP-ENV:Envelope>\r\n"_s
                     : QString()) +
           u"<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n<Finvoice Version=\"2.01\">\r\n<InvoiceDetails>\r\n<InvoiceNumber>"_s +
           n + u"</InvoiceNumber>\r\n</InvoiceDetails>\r\n</Finvoice>"_s;
}

using kx::test::fields;

// Keeps the order and any repeated name, so comparing the result with a literal list proves the
// order of the fields as well as their presence.
QStringList names(const QList<QPair<QString, QString>>& f) {
    QStringList n;
    for (const auto& p : f) n << p.first;
    return n;
}

using kx::test::valueOf;

}  // namespace

// ---- splitter -------------------------------------------------------------------

struct SplitCase {
    // Becomes the suffix of the test's name through the lambda at the instantiation, so it has to
    // be unique and made of letters, digits or underscores.
    const char* name;
    QString batch;
    QString wanted;
    // A negative number marks the case whose expected text cannot be rebuilt with message() and is
    // checked by its content instead.
    int expected;  // the number of the message written; 0: nothing
};

class FinvoiceSplitter : public ::testing::TestWithParam<SplitCase> {};

// The splitter hands its result back in two ways, through the text argument and as the file
// tmp.xml, and the test holds both to the same content. The batch goes to disk in the single-byte
// encoding first, because the splitter is given a path and not a string.
TEST_P(FinvoiceSplitter, TakesOutTheWantedMessageAsADocumentOfItsOwn) {
    kx::platform::ui::ScriptedPrompts prompts;
    kx::test::TempFolder folder;
    const SplitCase& c = GetParam();
    kx::test::writeFileBytes(folder.file(u"batch.xml"_s), singleByteBytes(c.batch));
    QString text;
    JaaFinvoiceTiedosto(folder.file(u"batch.xml"_s), folder.file(u"tmp.xml"_s), c.wanted, text);
    // The wanted message has no end tag in this case. Neither half a document nor an empty file
    // may be left behind.
    if (c.expected == 0) {
        EXPECT_TRUE(text.isEmpty());
        EXPECT_FALSE(QFile::exists(folder.file(u"tmp.xml"_s)));
        return;
    }
    if (c.expected < 0) {  // the number written with a leading zero and a blank
        EXPECT_TRUE(text.contains(u"<InvoiceNumber> 01002</InvoiceNumber>"_s));
        // The neighbour before the wanted message must not leak into the text, neither its
        // envelope nor its body.
        EXPECT_FALSE(text.contains(u"1001"_s));
        return;
    }
    // Cutting at the Finvoice tag drops the XML declaration that message() wrote, since the
    // splitter puts finvoiceDocumentHeader() in its place. Without the cut the expected text would
    // hold two headers.
    const QString body = message(c.expected, false).mid(message(c.expected, false).indexOf(u"<Finvoice"_s));
    EXPECT_EQ(text, finvoiceDocumentHeader() + body);
    EXPECT_FALSE(text.contains(u"Envelope"_s));
    // The file ends with one line break more than the returned text.
    EXPECT_EQ(kx::test::readFileBytes(folder.file(u"tmp.xml"_s)), singleByteBytes(text + u"\r\n"_s));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinvoiceSplitter,
    ::testing::Values(
        SplitCase{"SecondOfThree", message(1001) + u"\r\n"_s + message(1002) + u"\r\n"_s + message(1003), u"1002"_s, 1002},
        SplitCase{"LeadingZero", message(1001) + u"\r\n"_s + message(1002).replace(u">1002</Inv"_s, u"> 01002</Inv"_s), u"1002"_s, -1},
        SplitCase{"NoEnvelope", message(1002, false), u"1002"_s, 1002},
        SplitCase{"NoClosingTag", message(1001) + u"\r\n"_s + message(1002).remove(u"</Finvoice>"_s), u"1002"_s, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The leading-zero case writes the message as the file holds it.
TEST(FinvoiceSplitterNumbers, ALeadingZeroOrBlanksStillMatch) {
    // The value is read as a number, so " 01002" and "1002" are the same invoice. A document with
    // no InvoiceNumber gives 0, which therefore cannot stand for a real invoice.
    EXPECT_EQ(messageInvoiceNumber(u"<Finvoice><InvoiceNumber> 01002</InvoiceNumber></Finvoice>"_s), 1002);
    EXPECT_EQ(messageInvoiceNumber(u"<Finvoice></Finvoice>"_s), 0);
}

// ---- the batch on the test company ----------------------------------------------

class FinvoiceBatch : public kx::test::FinvoiceCompany {
  protected:
    // The batch reflects the database at the moment of the call, so a test that needs other rows
    // changes them before it calls this. Nothing is cached between calls.
    FinvoiceResult write() {
        return MuodostaFinvoice(db, kx::test::quietFinvoiceRequest());
    }
    // Stands for the user's answer in the send dialog. The name and password hold characters that
    // mean something in a form body, such as the ampersand and the percent sign, and a letter
    // outside ASCII, so a field left unencoded or encoded twice comes back different.
    SendChoice account(const QString& tag = u"OK"_s) {
        SendChoice c;
        c.tag = tag;
        c.account.userName = u"käyttäjä&1=2"_s;
        c.account.password = u"sala+sana&%"_s;
        c.account.savePassword = true;
        return c;
    }
};

TEST_F(FinvoiceBatch, ShowRendersTheInvoiceThroughItsStyleSheet) {
    const FinvoiceResult batch = write();
    QString text;
    JaaFinvoiceTiedosto(batch.filePath, folder.file(u"tmp.xml"_s), u"1001"_s, text);
    ASSERT_FALSE(text.isEmpty());
    // The style sheet was copied beside the batch under the name the
    // document references, "Finvoice.xsl": copied as "finvoice.xsl", a
    // viewer other than the program's own found none on this file system.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).contains(u"Finvoice.xsl"_s));
    // The lookup starts from the single invoice's file, so the style sheet has to lie in the same
    // folder as tmp.xml and not merely somewhere near the batch.
    EXPECT_EQ(styleSheetFor(folder.file(u"tmp.xml"_s)), folder.file(u"Finvoice.xsl"_s));
    QString problem;
    const QString html = renderFinvoiceHtml(folder.file(u"tmp.xml"_s), &problem);
    EXPECT_EQ(problem, QString());
    EXPECT_TRUE(html.contains(u"<td class=\"invoice-number\">1001</td>"_s)) << html.toStdString();
    EXPECT_TRUE(html.contains(u"124,00 EUR"_s));
    // The row text holds a pair of angle brackets and an ampersand. They must still be escaped in
    // the HTML, or the browser would take "<ja>" for a tag and drop the word.
    EXPECT_TRUE(html.contains(u"Huolto &lt;ja&gt; &amp; korjaus"_s));
}

TEST_F(FinvoiceBatch, TheRelayCheckBodyDecodesToTheDocumentAndResultsPairByNumber) {
    const FinvoiceResult batch = write();
    HttpsTestServer server;
    useRelay(server);
    // Three answers in the order of the requests: an empty PHP array means no faults, a code with
    // a message is a fault, and an empty body is no answer at all.
    server.enqueue(ScriptedResponse::text(200, "Array\n(\n)\n"));
    server.enqueue(ScriptedResponse::text(200, "    [code] => 17\n    [message] => Virhe rivill\xc3\xa4\n"));
    server.enqueue(ScriptedResponse::text(200, ""));
    // The numbers are asked in another order than the file holds them. Pairing the answers by
    // position in the file would give 1003's clean answer to 1001, and the checks below would
    // fail.
    const QString result = TarkistaVerkkolaskut(batch.filePath, {u"1003"_s, u"1001"_s, u"1002"_s});
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].target, "/xmlschema/validatexml.php");
    const QByteArray body = requests[0].body;
    ASSERT_TRUE(body.startsWith("finvoice="));
    // The prefix "finvoice=" is nine characters long. This decoding leaves a plus sign as it is,
    // so a blank sent as "+" would also break the comparison.
    const QByteArray document = QByteArray::fromPercentEncoding(body.mid(9));
    const QStringList messages = finvoiceMessages(singleByteText(kx::test::readFileBytes(batch.filePath)));
    // The first row asked is 1003, the third message of the file.
    EXPECT_EQ(document, singleByteBytes(finvoiceDocumentHeader() + messages[2]));
    EXPECT_TRUE(result.contains(u"Lasku 1003. Ei virheitä."_s));
    // The code and the message are picked out of the PHP dump and joined as "17: Virhe rivillä",
    // on the line after the invoice number. The answer's UTF-8 bytes must come out as one ä.
    EXPECT_TRUE(result.contains(u"\r\nLasku 1001\r\n17: Virhe rivillä"_s));
    // No answer is no check, never "no faults".
    EXPECT_TRUE(result.contains(u"Lasku 1002. Tarkistus ei onnistunut"_s));
    EXPECT_FALSE(result.contains(u"Lasku 1002. Ei virheitä."_s));
}

TEST_F(FinvoiceBatch, WithoutARelayHostOnlyTheShippedSchemaChecks) {
    const FinvoiceResult batch = write();
    // useRelay() is not called here, and the fixture's TearDown clears the HTTP settings, so a
    // host set by an earlier test does not reach this check.
    const QString result = TarkistaVerkkolaskut(batch.filePath, {u"1001"_s});
    EXPECT_TRUE(result.contains(u"Lasku 1001. Skeeman mukainen"_s)) << result.toStdString();
}

// "Tarkista kaikki" shows the check of the whole batch in a text window;
// closing that read-only report with Sulje asked "Tallennetaanko muutokset"
// though nothing in it could be changed. It closes without a question.
TEST_F(FinvoiceBatch, TheCheckOfAllClosesWithSuljeAskingNothing) {
    const FinvoiceResult batch = write();
    frmVerkkolaskut window;
    window.fill(batch);
    window.show();
    prompts.clear();  // what the writer told of the test company's faulty invoice
    QString report;
    bool closed = false;
    // The report has to be dealt with while the click on cmdCheckAll is still running, so the
    // timer is started before the click and does its work from the event loop inside it.
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, poll, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* editor = qobject_cast<kx::runtime::frmEditor*>(top);
            if (!editor || !editor->isVisible()) continue;
            // Stopped before the menu is clicked: should the closing open a question with an event
            // loop of its own, the timer would otherwise fire again and click the same window
            // twice.
            poll->stop();
            report = editor->txtEdit2->toPlainText();
            // The click goes to the middle of the menu item's rectangle in the menu bar, the way a
            // user closes the window, and not straight to its handler.
            QTest::mouseClick(editor->menuBar, Qt::LeftButton, {},
                              editor->menuBar->actionGeometry(editor->MnuEnd).center());
            closed = !editor->isVisible();
            // Hiding the editor when the close failed lets the click return, so that the test
            // reports a failure instead of waiting for a window nobody closes.
            if (!closed) editor->hide();
        }
    });
    poll->start(10);
    kx::test::click(window.cmdCheckAll);
    // The callback writes to report and closed by reference. Both are destroyed before the window
    // that owns the timer, so the timer is removed while they still exist.
    delete poll;
    EXPECT_TRUE(report.contains(u"Lasku 1005. Skeeman mukainen"_s)) << report.toStdString();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(prompts.shown().empty()) << prompts.last().prompt.toStdString();
}

TEST_F(FinvoiceBatch, TheCurrentRouteSendsItsFieldsInOrderEachEncodedOnce) {
    const FinvoiceResult batch = write();
    HttpsTestServer server;
    useRelay(server);
    server.enqueue(ScriptedResponse::text(200, R"({"status" : "success", "code" : 200, "recipient_count": 5})"));
    const QString text = singleByteText(kx::test::readFileBytes(batch.filePath));
    // The intermediator is the one the fixture sets as operatorIntermediator, which goes with the
    // page and field names of the current route below.
    EXPECT_TRUE(Lahetys(db, text, u"003723327487"_s, 5, account()));
    EXPECT_EQ(prompts.last().prompt, u"Lahetys tehty. Laskuja 5 kpl."_s);
    const auto r = server.requests().at(0);
    EXPECT_EQ(r.target, "/app/index.php?page=KXWS");
    EXPECT_EQ(r.header("Content-Type").value_or(""), "application/x-www-form-urlencoded");
    const auto f = fields(r.body);
    EXPECT_EQ(names(f), (QStringList{u"username"_s, u"password"_s, u"jobname"_s, u"reference"_s,
                                     u"intermediator"_s, u"invoice_count"_s, u"records"_s}));
    // fields() gives one Latin-1 character per byte, so the name has to be turned back into bytes
    // and read as UTF-8. The relay thus gets the account in UTF-8.
    EXPECT_EQ(QString::fromUtf8(valueOf(f, u"username"_s).toLatin1()), u"käyttäjä&1=2"_s);
    EXPECT_EQ(valueOf(f, u"password"_s), u"sala+sana&%"_s);
    EXPECT_EQ(valueOf(f, u"jobname"_s), u"einvoice_send"_s);
    EXPECT_EQ(valueOf(f, u"reference"_s), u"0737546-2"_s);
    EXPECT_EQ(valueOf(f, u"invoice_count"_s), u"5"_s);
    // Compared without the UTF-8 step used for the user name: the batch travels in its single-byte
    // encoding, and an ä sent as two bytes would make the texts differ.
    EXPECT_EQ(valueOf(f, u"records"_s), text);
}

TEST_F(FinvoiceBatch, TheOlderRouteSendsItsFieldsInOrderWithTheBatchInUrlSafeBase64) {
    HttpsTestServer server;
    useRelay(server);
    server.enqueue(ScriptedResponse::text(200, R"({"httpcode":200})"));
    // The intermediator is the fixture's olderRouteIntermediator and the tag is TEST. The tag
    // shows up again below as the job type "test".
    EXPECT_TRUE(Lahetys(db, u"<Finvoice>ä</Finvoice>"_s, u"003726044706"_s, 1, account(u"TEST"_s)));
    const auto r = server.requests().at(0);
    EXPECT_EQ(r.target, "/netbox/zuzedaz_fi_https.php");
    const auto f = fields(r.body);
    EXPECT_EQ(names(f), (QStringList{u"username"_s, u"password"_s, u"job"_s, u"jobname"_s,
                                     u"receiver_id"_s, u"job_type"_s, u"xml"_s}));
    EXPECT_EQ(valueOf(f, u"job_type"_s), u"test"_s);
    EXPECT_EQ(valueOf(f, u"receiver_id"_s), u"KALVENT"_s);
    QString xml = valueOf(f, u"xml"_s);
    // Plus and slash are the two Base64 characters that the URL-safe alphabet replaces, with minus
    // and underscore.
    EXPECT_FALSE(xml.contains(u'+') || xml.contains(u'/'));
    // Back to the ordinary alphabet, which is what Base64Decode is given here; the ä then shows
    // that the text survived the encoding both ways.
    xml.replace(u'-', u'+').replace(u'_', u'/');
    EXPECT_EQ(kx::runtime::Base64Decode(xml).trimmed(), u"<Finvoice>ä</Finvoice>"_s);
}

struct SendCase {
    const char* name;
    // Null stands for a dialog that was cancelled; "OK" is a send.
    QString tag;
    QByteArray reply;
    // Tells whether the written invoices must carry today's stamp afterwards. When false they must
    // carry none.
    bool stamped;
    // The last prompt in UTF-8, or null when the case does not check its wording.
    const char* shown;
};

// Takes the parameter through WithParamInterface because FinvoiceBatch already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class FinvoiceSendWindow : public FinvoiceBatch, public ::testing::WithParamInterface<SendCase> {};

// Runs the window's whole send: fill, the answer of the dialog, the upload and the stamping.
// Acceptance is decided by the reply, and the set of invoices by what the writer put in the batch.
TEST_P(FinvoiceSendWindow, StampsExactlyTheWrittenInvoicesOnlyWhenTheRelayAccepts) {
    const SendCase& c = GetParam();
    const FinvoiceResult batch = write();
    // An invoice that arrives after the batch was written is not in it.
    db.execute(u"INSERT INTO Laskut (Laskunro, As_nro, Paivays, Yht_mk) VALUES (1009, 201, #03/20/2024#, 5)"_s);
    HttpsTestServer server;
    useRelay(server);
    // The HTTP status is 200 in every case, so a refusal can be told only from the JSON in the
    // body. In the cancelled case this reply stays unused.
    server.enqueue(ScriptedResponse::text(200, c.reply));
    frmVerkkolaskut window;
    window.fill(batch);
    // Takes the place of the send dialog, so it has to be set before the click handler runs.
    window.askSend = [&](const ServiceAccount&) { return account(c.tag); };
    window.cmdSendFinvoice_Click();
    // The stamp bears the day of the sending. The batch's fixed clock of 21 March 2024 governs the
    // writing and has no part in it.
    const QString stamp = deliveryStamp(QDate::currentDate());
    for (qint64 n : batch.writtenNumbers()) EXPECT_EQ(stampOf(n), c.stamped ? stamp : QString()) << n;
    EXPECT_EQ(stampOf(1009), QString());
    // Invoice 1008 was in the database when the batch was written but was left out of it, so it
    // must stay unstamped just like the late 1009.
    EXPECT_EQ(stampOf(1008), QString());
    if (c.shown) {
        EXPECT_EQ(prompts.last().prompt, QString::fromUtf8(c.shown));
    }
    // Cancelling has to stop before any request is made; an upload whose answer is merely ignored
    // would still have delivered the batch.
    EXPECT_EQ(server.requests().size(), c.tag.isEmpty() ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, FinvoiceSendWindow,
    ::testing::Values(
        SendCase{"Confirmed", u"OK"_s, R"({"status":"success","code":200,"recipient_count":5})", true, "Lahetys tehty. Laskuja 5 kpl."},
        SendCase{"Cancelled", QString(), "", false, nullptr},
        SendCase{"Refused", u"OK"_s, R"({"status":"error","code":500,"message":"Palvelu ei ole käytössä"})", false, nullptr},
        SendCase{"InvalidUser", u"OK"_s, R"({"status":"error","code":401,"message":"Invalid username"})", false,
                 "Lähetys epäonnistui. Virheellinen käyttäjätunnus tai salasana."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinvoiceBatch, TheAlreadySentQuestionCountsOnlyTheBatchsInvoices) {
    db.execute(u"UPDATE Laskut SET Lahetystapa = 'VL 01.03.2024' WHERE Laskunro IN (1001, 1002, 1008)"_s);
    const FinvoiceResult batch = write();
    // Three invoices carry a stamp, but 1008 is not in the batch, so the count is 2. A count over
    // the whole table would give 3.
    EXPECT_EQ(alreadySentCount(db, batch.writtenNumbers()), 2);
    frmVerkkolaskut window;
    window.fill(batch);
    // The answer is queued before the click because the question comes up inside it. Cancel ends
    // the send there, which is why this test needs no relay.
    prompts.answer(answer::Cancel);
    window.cmdSendFinvoice_Click();
    EXPECT_EQ(prompts.last().prompt, u"Laskuerän laskuista 2 kpl on jo lähetetty.\r\n\r\nJatketaanko?"_s);
    // The grid takes the column first and then the row: this is column 1 of the first invoice,
    // 1001.
    EXPECT_EQ(window.vaSpread1->text(1, 1), u"1"_s);  // listed as sent earlier
}

TEST_F(FinvoiceBatch, DeleteAllRemovesOnlyThisBatchAfterTheQuestionAndRemovingOneRowNone) {
    const FinvoiceResult batch = write();
    // A batch of another day under the same naming pattern. Deleting by pattern instead of by this
    // batch's path would take it along.
    kx::test::writeFileBytes(folder.file(u"finvoice20240320.xml"_s), "yesterday");
    frmVerkkolaskut window;
    window.fill(batch);
    // Makes row 2 the active one, since PoistaValittuLasku() takes its row from the grid. Five
    // rows become four while the batch file stays as it was.
    window.vaSpread1->setActiveCell(2, 2);
    window.PoistaValittuLasku();
    EXPECT_EQ(window.vaSpread1->rowCount(), 4);
    EXPECT_TRUE(QFile::exists(batch.filePath));
    // With No the file must survive; the same click is then repeated with Yes, so the difference
    // comes from the answer alone.
    prompts.answer(answer::No);
    window.cmdPoistakaikki_Click();
    EXPECT_TRUE(QFile::exists(batch.filePath));
    prompts.answer(answer::Yes);
    window.cmdPoistakaikki_Click();
    EXPECT_FALSE(QFile::exists(batch.filePath));
    EXPECT_TRUE(QFile::exists(folder.file(u"finvoice20240320.xml"_s)));
    // With the batch gone there is nothing left to confirm or delete, so both buttons must be off.
    EXPECT_FALSE(window.cmdOk->isEnabled());
    EXPECT_FALSE(window.cmdPoistakaikki->isEnabled());
}

TEST_F(FinvoiceBatch, TheFeedbackButtonSaysItIsNotBuiltYet) {
    frmVerkkolaskut window;
    window.cmdFeedback_Click();
    EXPECT_TRUE(prompts.last().prompt.contains(u"frmGetFinvoicesFB"_s));
}

TEST_F(FinvoiceBatch, TheSenderMustBeTheServicesAccountOrGoThroughTheOperator) {
    // Three ways to judge a sender: the first account with its bank's code passes, the operator's
    // intermediator passes whatever the account is, and the second account is refused although it
    // is one of the settings.
    EXPECT_TRUE(senderAccepted({u"FI2112345600000785"_s, u"NDEAFIHH"_s}));
    EXPECT_TRUE(senderAccepted({u"anything"_s, u"003723327487"_s}));
    EXPECT_FALSE(senderAccepted({u"FI0740010310007217"_s, u"NDEAFIHH"_s}));
    // With two PartyId elements the second one is the intermediator. Reading the first again would
    // give "A".
    EXPECT_EQ(batchSender(u"<eb:PartyId>A</eb:PartyId><eb:PartyId>B</eb:PartyId>"_s).intermediator, u"B"_s);
}

TEST_F(FinvoiceBatch, TheAccountKeepsNoClearPasswordAndAPlainOneIsStillRead) {
    SendChoice c = account();
    saveServiceAccount(c.account);
    const QByteArray file = kx::test::readFileBytes(serviceAccountFile());
    EXPECT_FALSE(file.contains("sala+sana"));
    EXPECT_EQ(loadServiceAccount().password, c.account.password);
    // An account file with the password in plain text, written by hand here, must still load. Its
    // value differs from the one saved above, so a leftover of the earlier save would be noticed.
    kx::test::writeFileBytes(serviceAccountFile(), "Käyttäjätunnus=u\r\nSalasana=vanha\r\n");
    EXPECT_EQ(loadServiceAccount().password, u"vanha"_s);
    // Saving with savePassword off must also remove a password stored before, and the plain one
    // from the previous step is still in the file at this point.
    c.account.savePassword = false;
    saveServiceAccount(c.account);
    EXPECT_EQ(loadServiceAccount().password, QString());
}

TEST_F(FinvoiceBatch, ADeliveredEInvoiceIsNotOfferedForSendingAgain) {
    // The two stamps differ in their code: "VL" in capitals counts as sent, "ax" in lower case
    // does not, though both are followed by a date.
    db.execute(u"UPDATE Laskut SET Lahetystapa = 'VL 01.03.2024' WHERE Laskunro = 1001"_s);
    db.execute(u"UPDATE Laskut SET Lahetystapa = 'ax 01.03.2024' WHERE Laskunro = 1002"_s);
    FinvoiceSelection selection;
    selection.filter.firstNumber = 1001;
    selection.filter.lastNumber = 1008;
    const OfferedInvoices offered = HaeVerkkolaskut(db, selection, u"LASKU.RPT"_s);
    ASSERT_EQ(offered.invoices.size(), 7);  // 1007 has a zero total
    EXPECT_TRUE(offered.invoices[0].sent);
    EXPECT_FALSE(offered.invoices[1].sent);  // lower case is no route code
    // Seven invoices are offered, since the eight numbers 1001 to 1008 lose 1007. One of them,
    // 1001, is already sent, which leaves 6 to send.
    EXPECT_EQ(offered.summary(), u"Lähetettäviä 6 kpl  Laskuja 7 kpl "_s);
}

TEST_F(FinvoiceBatch, NotificationsWithNullsEscapesCommasAndCapitalKeysFillTheGrid) {
    HttpsTestServer server;
    useRelay(server);
    // The pieces join into one JSON text with two objects. The first puts a comma and escaped
    // quotes inside a value, writes a key in capitals and ends with a null; splitting at commas or
    // comparing keys by case would shift or lose cells.
    server.enqueue(ScriptedResponse::text(
        200, R"({"status":"success","code":200,"message":"ok","data":[)"
             R"({"VAT_NUMBER":"07375462","company_name":"Testi, \"Kumppani\"","message_action_code":"CHANGE",)"
             R"("customer_name":"Gamma Meik\u00e4l\u00e4inen","buyer_service_code":1,"company_name2":"pois","timestamp":null},)"
             R"({"vat_number":"FI07375462","message_action_code":"X","invoice_identifier":null}]})"));
    frmElaskuVOIlm window;
    window.Text0[1]->setText(u"tunnus"_s);
    window.Text0[2]->setText(u"salasana"_s);
    window.Text1[0]->setText(u"1.3.2024"_s);
    window.Text1[1]->setText(u"31.3.2024"_s);
    window.cmdLaheta_Click();
    const auto body = fields(server.requests().at(0).body);
    EXPECT_EQ(names(body), (QStringList{u"username"_s, u"password"_s, u"jobname"_s, u"reference"_s,
                                        u"date1"_s, u"date2"_s}));
    // The day and month typed without leading zeros, "1.3.2024", go out as an ISO date with both
    // padded.
    EXPECT_EQ(valueOf(body, u"date1"_s), u"2024-03-01"_s);
    kx::platform::grid::SpreadGrid& grid = *window.vaSpread1;
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.text(1, 1), u"07375462"_s);
    // The key company_name2 with the value "pois" must not overwrite this cell, so the key has to
    // match as a whole and not by its beginning.
    EXPECT_EQ(grid.text(2, 1), u"Testi, \"Kumppani\""_s);
    // The action code is shown as a Finnish word: CHANGE becomes "Muutos". A code without a word,
    // the X of the second row, leaves its cell empty.
    EXPECT_EQ(grid.text(3, 1), u"Muutos"_s);
    EXPECT_EQ(grid.text(4, 1), u"Gamma Meikäläinen"_s);
    EXPECT_EQ(grid.text(11, 1), u"1"_s);
    EXPECT_EQ(grid.text(12, 1), u"null"_s);  // a null at the end of an object too
    EXPECT_EQ(grid.text(3, 2), QString());
    EXPECT_EQ(grid.text(9, 2), u"null"_s);
    // The state is set first and the handler then called by hand, because the handler goes by the
    // state of the box. With the box ticked, the row with the unknown code X is hidden and the
    // CHANGE row stays.
    window.CheckShowAll->setChecked(true);
    window.CheckShowAll_Click();
    EXPECT_TRUE(grid.isRowVisible(1));
    EXPECT_FALSE(grid.isRowVisible(2));
}

TEST_F(FinvoiceBatch, ANotificationAnswerWithBlanksIsASuccess) {
    // Blanks around the colons and commas are legal JSON, so looking for the exact text
    // "status":"success" would miss this answer. An empty data list is a success with a message of
    // its own.
    const NotificationAnswer a = readNotifications(u"{ \"status\" : \"success\" , \"code\" : 200 , \"data\" : [ ] }"_s);
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.message, u"Palautteita ei löytynyt."_s);
    // The status alone does not make a success: with code 201 the answer counts as a failure even
    // though the status says "success".
    const NotificationAnswer b = readNotifications(u"{\"status\":\"success\",\"code\":201,\"message\":\"x\"}"_s);
    EXPECT_FALSE(b.ok);
    EXPECT_EQ(b.message, u"Virhetilanne 201: x\r\n\r\nx"_s);
}

TEST_F(FinvoiceBatch, ShowInvoiceOpensTheRenderedInvoiceOfTheActiveRow) {
    const FinvoiceResult batch = write();
    frmVerkkolaskut window;
    window.fill(batch);
    window.vaSpread1->setActiveCell(2, 5);
    QString shown;
    // Receives the browser in place of its being shown, so the rendered text can be read without a
    // window waiting for the user.
    window.showBrowser = [&](kx::runtime::webBrowser2& browser) {
        shown = browser.WebBrowser1->toPlainText();
    };
    window.TarkistaVerkkolaskut(0, 5, 5);
    EXPECT_TRUE(shown.contains(u"1005"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"248,00 EUR"_s));
    EXPECT_TRUE(QFile::exists(folder.file(u"tmp.xml"_s)));
    EXPECT_TRUE(window.helpText().contains(u"omassa ikkunassaan"_s));
    EXPECT_FALSE(window.helpText().contains(u"Chrome"_s));
}

// A row taken off the list leaves its invoice in the batch file, so the send
// still delivers it and it is stamped with the others.
TEST_F(FinvoiceBatch, ARowTakenOffTheListIsStillStampedWithTheBatchItWentIn) {
    const FinvoiceResult batch = write();
    HttpsTestServer server;
    useRelay(server);
    server.enqueue(ScriptedResponse::text(200, R"({"status":"success","code":200,"recipient_count":5})"));
    frmVerkkolaskut window;
    window.fill(batch);
    window.vaSpread1->setActiveCell(2, 2);
    window.PoistaValittuLasku();
    window.askSend = [&](const ServiceAccount&) { return account(); };
    window.cmdSendFinvoice_Click();
    // Index 5 is invoice_count, after username, password, jobname, reference and intermediator. It
    // stays 5 though the list shows four rows, because the count follows the file.
    EXPECT_EQ(fields(server.requests().at(0).body).at(5).second, u"5"_s);
    for (qint64 n : batch.writtenNumbers()) EXPECT_EQ(stampOf(n), deliveryStamp(QDate::currentDate()));
}

// A message that fails the schema used to be told in the validator's raw
// English; the check names the invoice and the field in Finnish.
TEST_F(FinvoiceBatch, TheCheckOfAFaultyMessageNamesTheInvoiceAndTheFieldInFinnish) {
    const FinvoiceResult batch = write();
    QByteArray bytes = kx::test::readFileBytes(batch.filePath);
    const qsizetype first = bytes.indexOf("<EpiPaymentInstructionId>");
    const qsizetype end = bytes.indexOf("</EpiPaymentInstructionId>", first);
    // indexOf() gives -1 when the tag is missing, and the replacement below would then cut into
    // the wrong bytes; these two checks end the test first.
    ASSERT_GT(first, 0);
    ASSERT_GT(end, first);
    // sizeof counts the closing null of the literal, hence the minus one: 26 less 1 is the 25
    // characters of the tag. The value starts right after it.
    const qsizetype start = first + qsizetype(sizeof("<EpiPaymentInstructionId>") - 1);
    // 41 characters against the 35 the schema allows. Both numbers come back in the message
    // checked below.
    bytes.replace(start, end - start, QByteArray(41, 'x'));
    kx::test::writeFileBytes(batch.filePath, bytes);
    frmVerkkolaskut window;
    window.fill(batch);
    window.show();
    // Row 1 is the first message of the file, the one whose field was just spoiled; the next line
    // makes sure the row and the message belong together.
    window.vaSpread1->setActiveCell(2, 1);
    ASSERT_EQ(window.vaSpread1->text(2, 1), u"1001"_s);
    kx::test::click(window.cmdCheck);
    ASSERT_FALSE(prompts.shown().empty());
    const QString told = prompts.last().prompt;
    EXPECT_TRUE(told.contains(u"Lasku 1001\r\nKenttä EpiPaymentInstructionId (rivi "_s))
        << told.toStdString();
    EXPECT_TRUE(told.contains(u"teksti on 41 merkkiä, enintään 35 sallitaan."_s))
        << told.toStdString();
    // "Element" is a word of the validator's English text, so finding it would mean the raw
    // message was passed on.
    EXPECT_FALSE(told.contains(u"Element"_s)) << told.toStdString();
}
