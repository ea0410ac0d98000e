// The withholding percentages on a loopback HTTPS relay: each kind of answer
// gives its rows, its stop and its log lines; the request carries its fields
// in order, each encoded once; and the effective-date rules.

#include "taxcard_inputs_fixture.h"

#include "payroll/inputs/withholding_api.h"
#include "runtime/json_reader.h"

using namespace Qt::StringLiterals;
using kx::test::HttpsTestServer;
using kx::test::ScriptedResponse;
namespace in = kx::payroll::inputs;
namespace col = kx::payroll::inputs::taxcol;
namespace ui = kx::platform::ui;

namespace {

const QDate kToday(2025, 1, 20);

const QByteArray kPercentages =
    R"({"WithholdingPercentages":[{"WithholdingPercentage":"0.205","AdditionalPercentage":"0.4",)"
    R"("IncomeLimit":"800","ValidFrom":"2025-02-01"}]})";
const QByteArray kNone = R"({"WithholdingPercentages":[]})";
const QByteArray kError = R"({"ErrorCode":"E1","ErrorText":"Tuntematon"})";

class Withholding : public kx::test::TaxCardCompany {
  protected:
    in::TaxCardTable table() {
        return {tableRow(u"Aa"_s, kx::test::kHetuA), tableRow(u"Vv"_s, u"virhe"_s),
                tableRow(u"Bb"_s, kx::test::kHetuB), tableRow(u"Cc"_s, kx::test::kHetuC)};
    }
    in::WithholdingRun run() {
        in::WithholdingRun r;
        r.user = u"käyttäjä&1"_s;
        r.password = u"sala&=+ %ä"_s;
        r.payerId = kx::test::kYtunnusYhtio;
        r.effectiveDate = u"20.01.2025"_s;
        r.incomeChoice = u"24 Palkka"_s;
        return r;
    }
    QStringList logged;
    kx::runtime::SendLog log{folder.path(), u"verokorttihaku.log"_s, [this](const QString& line) {
                                 logged << line.trimmed().section(u" - "_s, 1);
                             }};
};

}  // namespace

TEST_F(Withholding, ThePercentagesGoIntoTheRowAndTheBodyIsEncodedOnce) {
    HttpsTestServer server;
    useRelay(server);
    ui::ScriptedPrompts prompts;
    server.setDefaultResponse(ScriptedResponse::text(200, kPercentages, "application/json"));
    in::TaxCardTable t = table();
    const in::WithholdingRunResult r = in::runWithholdingFetch(t, run(), log, {}, kToday);
    EXPECT_EQ(r.succeeded, 3);
    EXPECT_EQ(t[0][col::UusiPerus], u"20,50"_s);
    EXPECT_EQ(t[0][col::UusiLisa], u"40,00"_s);
    EXPECT_EQ(t[0][col::UusiTuloraja], u"800,00"_s);
    EXPECT_EQ(t[0][col::UusiAlkPv], u"01.02.2025"_s);
    EXPECT_TRUE(t[0][col::SiirtoPv].isEmpty());   // the REST fetch leaves column 7
    EXPECT_TRUE(t[1][col::UusiPerus].isEmpty());  // "virhe" is never asked
    EXPECT_EQ(logged.first(), u"Verokortin haku 1: 131052-308T Aa Tulotyyppi: 000024"_s);
    EXPECT_EQ(logged.last(), u"Veroprosenttien haku - 3 kpl."_s);
    ASSERT_EQ(server.requests().size(), 3u);
    const kx::test::RecordedRequest req = server.requests().front();
    EXPECT_EQ(req.target, "/katre/xmlseclibs-master/veroapi.php");
    const auto fields = formFields(req.body);
    const QStringList names{
        u"username"_s,       u"password"_s,   u"dataowner"_s,       u"serviceurl"_s,
        u"client_version"_s, u"test"_s,       u"vero_softwareid"_s, u"ocp_apim_subscription_key"_s,
        u"json"_s,           u"User-Agent"_s, u"Content-Type"_s,    u"Accept"_s};
    ASSERT_EQ(fields.size(), names.size());
    for (int i = 0; i < names.size(); ++i) EXPECT_EQ(fields[i].first, names[i]);
    EXPECT_EQ(fields[0].second, u"käyttäjä&1"_s);
    // The password goes through the single-byte encoding and nothing more.
    EXPECT_EQ(QString::fromLatin1(QByteArray::fromPercentEncoding(req.body.split('&')[1].mid(9))),
              u"sala&=+ %ä"_s);
    EXPECT_EQ(fields[3].second,
              u"https://vero.example.invalid/Return/IIT/GetWithholdingPercentage/v1"_s);
    EXPECT_EQ(fields[5].second, u"0"_s);
    EXPECT_EQ(fields[6].second, kx::test::kTuottaja);
    EXPECT_EQ(fields[11].second, u"/"_s);
    EXPECT_EQ(fields[8].second,
              u"{\"PaymentDate\":\"2025-01-20\",\"PayerId\":\"7654321-2\",\"PaymentRecipientId\":"
              "\"131052-308T\",\"IncomeTypes\":[\"000024\"]}"_s);
    const kx::runtime::JsonValue json = kx::runtime::ParseJson(fields[8].second);
    EXPECT_EQ(json[u"IncomeTypes"_s][1].toText(), u"000024"_s);
    // The key and the password never reach the log.
    for (const QString& line : logged) {
        EXPECT_FALSE(line.contains(u"0123456789abcdef"_s));
        EXPECT_FALSE(line.contains(u"sala"_s));
    }
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(Withholding, EachAnswerKindGivesItsRowsStopAndLog) {
    const struct {
        const char* name;
        std::vector<ScriptedResponse> answers;
        std::vector<int> yes;  // answers to the questions
        int asked;             // requests made
        int succeeded;
        QStringList questions;  // starts of the messages shown, in order
        QString lastLog;
    } cases[] = {
        {"none",
         {ScriptedResponse::text(200, kNone)},
         {ui::answer::No},
         1,
         0,
         {u"Maksupäivä 2025-01-20.\r\n\r\nVeroprosenttia ei löytynyt.\r\n\r\nHenkilötunnus 131052-308T\r\nTulotyyppi: 000024\r\n\r\nJatketaanko hakua?"_s},
         u"Veroprosenttien haku - 0 kpl."_s},
        {"three errors",
         {ScriptedResponse::text(200, kError)},
         {ui::answer::Yes, ui::answer::Yes},
         3,
         0,
         {u"Virhetilanne: E1 - Tuntematon\r\n\r\nJatketaanko hakua?"_s,
          u"Virhetilanne: E1 - Tuntematon\r\n\r\nJatketaanko hakua?"_s},
         u"Veroprosenttien haku - 0 kpl."_s},
        // An error object is an error even when it names the answer's keys.
        {"error object naming percentages",
         {ScriptedResponse::text(
             200, R"({"ErrorCode":"1040","ErrorText":"Ei oikeutta","WithholdingPercentages":[{"ValidFrom":"2025-01-01"}]})")},
         {ui::answer::No},
         1,
         0,
         {u"Virhetilanne: 1040 - Ei oikeutta\r\n\r\nJatketaanko hakua?"_s},
         u"Veroprosenttien haku - 0 kpl."_s},
        {"status error",
         {ScriptedResponse::text(200, R"({"statusCode":500,"message":"Palvelu ei vastaa"})")},
         {ui::answer::No},
         1,
         0,
         {u"Virhetilanne: 500 - Palvelu ei vastaa\r\n\r\nJatketaanko hakua?"_s},
         u"Veroprosenttien haku - 0 kpl."_s},
        {"204",
         {ScriptedResponse::text(200, "<html><title>204 No Content</title></html>", "text/html")},
         {},
         1,
         0,
         {u"Virhekoodi - Vero API: 204. Haku epäonnistui, palvelimen vastaus tyhjä."_s},
         u"Veroprosenttien haku - 0 kpl."_s},
        {"400",
         {ScriptedResponse::text(400, "<HTML><TITLE>400 Bad</TITLE></HTML>", "text/html")},
         {},
         1,
         0,
         {u"Virhekoodi - Vero API: 400. Haku epäonnistui, tietopyyntö palvelimelle virheellinen."_s},
         u"Veroprosenttien haku - 0 kpl."_s},
        {"403 after one",
         {ScriptedResponse::text(200, kPercentages),
          ScriptedResponse::text(403, "<title>403 Forbidden</title>", "text/html")},
         {},
         2,
         1,
         {u"Virhekoodi - Vero API: 403. Haku epäonnistui, yhteys palvelimelle estetty."_s},
         u"Veroprosenttien haku - 1 kpl."_s},
        {"unexpected",
         {ScriptedResponse::text(500, "An Unexpected Error occurred")},
         {},
         1,
         0,
         {u"Virhetilanne: An Unexpected Error occurred Jos varmenne on uusittu tänään"_s},
         u"Veroprosenttien haku - 0 kpl."_s},
        {"other",
         {ScriptedResponse::text(200, "jotain muuta")},
         {},
         1,
         0,
         {u"Virhetilanne: jotain muuta"_s},
         u"Veroprosenttien haku - 0 kpl."_s},
        {"empty",
         {ScriptedResponse::closeWithoutAnswer()},
         {},
         1,
         0,
         {u"Virhetilanne, internet yhteys"_s, u"Virhetilanne: "_s},
         u"Veroprosenttien haku - 0 kpl."_s},
    };
    for (const auto& c : cases) {
        HttpsTestServer server;
        useRelay(server);
        for (const ScriptedResponse& a : c.answers) server.enqueue(a);
        server.setDefaultResponse(c.answers.back());
        ui::ScriptedPrompts prompts;
        for (int y : c.yes) prompts.answer(y);
        logged.clear();
        in::TaxCardTable t = table();
        const in::WithholdingRunResult r = in::runWithholdingFetch(t, run(), log, {}, kToday);
        EXPECT_EQ(r.asked, c.asked) << c.name;
        EXPECT_EQ(r.succeeded, c.succeeded) << c.name;
        EXPECT_EQ(static_cast<int>(server.requests().size()), c.asked) << c.name;
        ASSERT_EQ(prompts.shown().size(), static_cast<size_t>(c.questions.size())) << c.name;
        for (int i = 0; i < c.questions.size(); ++i)
            EXPECT_TRUE(prompts.shown()[static_cast<size_t>(i)].prompt.startsWith(c.questions[i]))
                << c.name << ": " << prompts.shown()[static_cast<size_t>(i)].prompt.toStdString();
        EXPECT_EQ(logged.last(), c.lastLog) << c.name;
        EXPECT_EQ(t[0][col::UusiPerus].isEmpty(), c.succeeded == 0) << c.name;
    }
}

TEST_F(Withholding, TheEffectiveDateAndTheOutOfDateOption) {
    const struct {
        QDate today;
        QString date;
        bool ok;
    } dates[] = {
        {kToday, u"20.01.2025"_s, true},
        {kToday, u"19.01.2025"_s, false},
        {QDate(2025, 12, 15), u"15.01.2026"_s, true},
        {QDate(2025, 12, 15), u"16.01.2026"_s, false},
        {QDate(2025, 1, 31), u"03.03.2025"_s, true},
        {QDate(2025, 1, 31), u"04.03.2025"_s, false},
        {kToday, u"32.01.2025"_s, false},
    };
    for (const auto& d : dates)
        EXPECT_EQ(in::effectiveDateProblem(d.date, d.today).isEmpty(), d.ok)
            << d.date.toStdString();
    EXPECT_EQ(in::lastEffectiveDate(QDate(2025, 1, 31)), QDate(2025, 3, 3));
    EXPECT_EQ(in::effectiveDateProblem(u"19.01.2025"_s, kToday),
              u"Tarkista voimaantulopäivä.\r\n\r\nVoimaantulopäivän on oltava nykyinen päivä tai "
              "tuleva päivä. Voit hakea tulevia verotietoja enintään 1 kk etukäteen."_s);
    const QDate effective(2025, 2, 10);
    EXPECT_TRUE(in::outOfDate(u"01.06.2024"_s, effective));
    EXPECT_TRUE(in::outOfDate(u"15.01.2025"_s, effective));
    EXPECT_FALSE(in::outOfDate(u"01.02.2025"_s, effective));
    EXPECT_TRUE(in::outOfDate(QString(), effective));
    EXPECT_EQ(in::incomeTypeCode(u"38 Urheilijan palkkio"_s), u"000038"_s);
}

TEST_F(Withholding, TheRunIsCheckedBeforeAnythingIsSent) {
    HttpsTestServer server;
    useRelay(server);
    ui::ScriptedPrompts prompts;
    in::TaxCardTable t = table();
    in::WithholdingRun r = run();
    r.scope = in::WithholdingScope::Chosen;
    EXPECT_FALSE(in::runWithholdingFetch(t, r, log, {}, kToday).started);
    EXPECT_EQ(prompts.last().prompt,
              u"Valitse ensin taulukosta palkansaaja, jonka verotieto haetaan."_s);
    r = run();
    r.payerId = u"1234567-2"_s;
    EXPECT_FALSE(in::runWithholdingFetch(t, r, log, {}, kToday).started);
    EXPECT_EQ(prompts.last().title, u"Y-tunnuksen tarkistus"_s);
    EXPECT_TRUE(server.requests().empty());
    // A chosen row alone is asked.
    server.setDefaultResponse(ScriptedResponse::text(200, kPercentages));
    r = run();
    r.scope = in::WithholdingScope::Chosen;
    r.chosenRow = 3;
    EXPECT_EQ(in::runWithholdingFetch(t, r, log, {}, kToday).succeeded, 1);
    EXPECT_TRUE(t[0][col::UusiPerus].isEmpty());
    EXPECT_EQ(t[2][col::UusiPerus], u"20,50"_s);
}

TEST_F(Withholding, EveryJsonValueIsEscaped) {
    in::WithholdingQuery q;
    q.paymentDate = kToday;
    q.payerId = u"1\",\"PayerId\":\"x\\"_s;
    q.recipientId = u"a\nb\u0001"_s;
    q.incomeType = u"000024"_s;
    const QString json = in::withholdingRequestJson(q);
    const kx::runtime::JsonValue parsed = kx::runtime::ParseJson(json);
    ASSERT_TRUE(parsed.isDictionary()) << json.toStdString();
    EXPECT_EQ(parsed.dictionary().keys(), (QStringList{u"PaymentDate"_s, u"PayerId"_s,
                                                       u"PaymentRecipientId"_s, u"IncomeTypes"_s}));
    EXPECT_EQ(parsed[u"PayerId"_s].toText(), q.payerId);
    EXPECT_EQ(parsed[u"PaymentRecipientId"_s].toText(), q.recipientId);
    EXPECT_FALSE(json.contains(u'\n'));
}

namespace {

// Nor do the identity codes go when the tax interface's address is not set:
// the fetch stops before the first request and names the settings row.
TEST_F(Withholding, WithoutTheInterfacesAddressNothingIsSent) {
    HttpsTestServer server;
    useRelay(server);
    const struct {
        bool test;
        const char* row;
    } cases[] = {{false, "Verokorttien rajapinta"}, {true, "Verokorttien testipalvelu"}};
    in::TaxServiceSettings s = in::taxServiceSettings();
    s.withholdingHost.clear();
    s.withholdingSandboxHost.clear();
    in::setTaxServiceSettings(s);
    for (const auto& c : cases) {
        ui::ScriptedPrompts prompts;
        in::TaxCardTable t = table();
        in::WithholdingRun r = run();
        r.test = c.test;
        const in::WithholdingRunResult result = in::runWithholdingFetch(t, r, log, {}, kToday);
        EXPECT_EQ(result.asked, 0);
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().prompt,
                  u"Palvelun osoitetta ei ole asetettu, eikä mitään lähetetty. Merkitse se kohtaan "
                  "Asetukset › Verkkopalvelujen asetukset › "_s +
                      QString::fromUtf8(c.row) + u'.');
    }
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
