// The e-invoice operator's error feedback: the reply reader, the request on a
// loopback relay, and its window.

#include "dispatch/openers.h"
#include "invoicing/einvoice/feedback_window.h"
#include "invoicing/einvoice/finvoice_openers.h"
#include "invoicing/finvoice_fixture.h"
#include "platform/grid/spread_grid.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;
using namespace kx::invoicing;
using kx::test::HttpsTestServer;
using kx::test::ScriptedResponse;

namespace {

// One reply and what the reader must make of it. A row holds message id, code, text and timestamp
// in that order, which is also the order of the grid's columns.
struct FeedbackCase {
    const char* name;
    QString reply;
    bool ok;
    QString message;
    QList<QStringList> rows;
};

class FeedbackReplies : public ::testing::TestWithParam<FeedbackCase> {};

TEST_P(FeedbackReplies, EachValueLandsWholeInItsColumn) {
    const FeedbackAnswer a = readFeedback(GetParam().reply);
    EXPECT_EQ(a.ok, GetParam().ok);
    EXPECT_EQ(a.message, GetParam().message);
    EXPECT_EQ(a.rows, GetParam().rows);
}

// The first case sets traps for a reader that cuts at commas or quotes: both occur inside a text,
// the id loses its dash, a numeric code becomes text and an unknown field is ignored. An empty
// list is a success with a message, and an empty reply is a failure. The last argument names the
// tests, so a case name must be letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Replies, FeedbackReplies,
    ::testing::Values(
        FeedbackCase{"dashedIdCommaAndQuote",
                     uR"({"status":"success","code":200,"message":"OK","feedbacks":[
                        {"messageid":"2024-1001","code":"E12","text":"Tilinumero puuttuu, korjaa \"IBAN\"","timestamp":"2024-03-05 10:00:00","extra":"x"},
                        {"messageid":"1002","code":404,"text":"Ei vastaanottajaa","timestamp":"2024-03-06"}]})"_s,
                     true,
                     {},
                     {{u"20241001"_s, u"E12"_s, u"Tilinumero puuttuu, korjaa \"IBAN\""_s, u"2024-03-05 10:00:00"_s},
                      {u"1002"_s, u"404"_s, u"Ei vastaanottajaa"_s, u"2024-03-06"_s}}},
        FeedbackCase{"codeBeforeStatus", uR"({"code":"200","status":"success","feedbacks":[]})"_s,
                     true, u"Palautteita ei löytynyt."_s, {}},
        FeedbackCase{"invalidUsername",
                     uR"({"status":"error","code":401,"message":"Invalid username or password"})"_s,
                     false, u"Virheellinen käyttäjätunnus tai salasana"_s, {}},
        FeedbackCase{"otherFailure",
                     uR"({"status":"error","code":500,"message":"Palvelu, tauolla"})"_s, false,
                     u"Virhetilanne 500: Palvelu, tauolla\r\n\r\nPalvelu, tauolla"_s, {}},
        FeedbackCase{"empty", QString(), false, u"Tietoja ei löytynyt"_s, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class FeedbackWindow : public kx::test::FinvoiceCompany {};

TEST_F(FeedbackWindow, FetchesOnTheRelayAndFillsTheGrid) {
    HttpsTestServer server;
    useRelay(server);
    // The reply has to be queued before the click, which has fetched it and filled the grid by the
    // time it returns.
    server.enqueue(ScriptedResponse::text(
        200, R"({"status":"success","code":200,"feedbacks":[{"messageid":"10-01","code":"E1","text":"Virhe, iso","timestamp":"t"}]})"));
    frmGetFinvoicesFB window;
    // The account holds characters with a meaning of their own in a form body. They must arrive
    // encoded: ä as the UTF-8 bytes %C3%A4, & as %26, + as %2B and % as %25. A bare + would be
    // read as a blank.
    window.Text0[1]->setText(u"käyttäjä&1"_s);
    window.Text0[2]->setText(u"sala+sana%"_s);
    window.Text1[0]->setText(u"1.3.2024"_s);
    window.Text1[1]->setText(u"31.3.2024"_s);
    window.cmdLaheta_Click();
    ASSERT_EQ(server.requests().size(), 1u);
    const auto r = server.requests().at(0);
    EXPECT_EQ(r.target, "/app/index.php?page=KXWS");
    // The dates typed as 1.3.2024 and 31.3.2024 are sent in ISO form, and the empty reference is
    // sent along as an empty field.
    EXPECT_EQ(r.body, "username=k%C3%A4ytt%C3%A4j%C3%A4%261&password=sala%2Bsana%25"
                      "&jobname=einvoice_feedback&reference=&date1=2024-03-01&date2=2024-03-31");
    EXPECT_EQ(window.vaSpread1->rowCount(), 1);
    // The id "10-01" loses its dash here too, giving the invoice number 1001. Row 0 holds the
    // column headings.
    EXPECT_EQ(window.vaSpread1->text(1, 1), u"1001"_s);
    EXPECT_EQ(window.vaSpread1->text(3, 1), u"Virhe, iso"_s);
    EXPECT_EQ(window.vaSpread1->text(1, 0), u"Laskunro"_s);
    EXPECT_EQ(window.vaSpread1->text(4, 0), u"Aikaleima"_s);
}

TEST_F(FeedbackWindow, MissingAccountOrRangeSendsNothing) {
    frmGetFinvoicesFB window;
    int fetched = 0;
    // Replaces the window's request, so a call is counted without any network.
    window.fetch = [&](const ServiceAccount&, const QDate&, const QDate&) {
        ++fetched;
        return FeedbackAnswer{};
    };
    // Cleared explicitly, since the window may have filled the fields from stored settings.
    window.Text0[1]->clear();
    window.Text0[2]->clear();
    window.cmdLaheta_Click();
    EXPECT_EQ(prompts.last().prompt, u"Merkitse Käyttäjätunnus, Salasana"_s);
    window.Text0[1]->setText(u"u"_s);
    window.Text0[2]->setText(u"p"_s);
    // 31 February is no date, and the message repeats the text as typed. The account is filled in
    // first because it is checked before the range.
    window.Text1[0]->setText(u"31.2.2024"_s);
    window.Text1[1]->setText(u"1.3.2024"_s);
    window.cmdLaheta_Click();
    EXPECT_EQ(prompts.last().prompt, u"Tarkista aikaväli. 31.2.2024 - 1.3.2024"_s);
    EXPECT_EQ(fetched, 0);
}

TEST_F(FeedbackWindow, PrintHeaderClosingAndRegistration) {
    frmGetFinvoicesFB window;
    EXPECT_EQ(window.windowTitle(), u"E-laskujen virhepalautteet"_s);
    EXPECT_EQ(window.printHeader(),
              u"Testi & Kumppani  Oy   E-laskujen virhepalautteet     "_s +
                  QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    window.Text0[1]->setText(u"tunnus"_s);
    window.Text0[2]->setText(u"salainen"_s);
    // With the box unticked, closing the window stores the user name but leaves the password
    // empty.
    window.CheckTallennaSalasana->setChecked(false);
    window.Form_QueryUnload();
    EXPECT_EQ(loadServiceAccount().userName, u"tunnus"_s);
    EXPECT_TRUE(loadServiceAccount().password.isEmpty());

    // The registry is global: emptying it first proves that the opener comes from this
    // registration, and emptying it afterwards keeps it from other tests.
    kx::dispatch::resetOpeners();
    registerFinvoiceOpeners();
    EXPECT_NE(kx::dispatch::findOpener(u"frmGetFinvoicesFB"_s), nullptr);
    kx::dispatch::resetOpeners();
}

}  // namespace
