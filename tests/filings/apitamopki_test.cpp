// The e-filing API page of the relay: the fourteen pairs of each request, the
// reading of a send's answer and of a listing, and whole calls against the
// loopback stand-in of the page.

#include "filings/vat/apitamopki.h"
#include "filings/apitamo_standin.h"
#include "filings/vat/eu_summary.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings::vat;

// Checks how a VAT filing call becomes a form post and how the answer becomes log lines, a message
// or a list of sent returns. The first tests call the body builder, the period reader and the two
// parsers directly, without a network. The ApiTamoCalls tests send whole calls through
// SendApiTamoPKI to a loopback server. That server's constructor points the shared HTTP client
// settings at itself and its destructor resets them, so a test that changes these settings must do
// so after the fixture is built.
const QString kVatRecord = u"000:VSRALVKV\r\n198:12062024090507\r\n014:1234567-8_KP\r\n"
                           "048:KALVENTO KIRJANPITO\r\n049:12090507\r\n010:7654321-0\r\n050:K\r\n"
                           "052:5\r\n053:2024\r\n301:250,00\r\n308:250,00\r\n999:1"_s;

// The password is chosen to expose encoding errors: an unencoded "&" would split the form pair,
// and "ö" is one byte (F6) in the Windows code page but two in UTF-8. The correction, test and
// developer switches keep their defaults; tests set them on a copy.
ApiTamoLogin login() { return {u"2345678-9"_s, u"p&ss+wörd"_s, u"7654321-0"_s}; }

// Keeps order and repeats, so comparing the list finds a moved, missing or doubled pair.
QStringList namesOf(const FormFields& fields) {
    QStringList names;
    for (const auto& [name, value] : fields) names << name;
    return names;
}

// The body is decoded once and compared with the plain values, so a value encoded twice would
// still show percent signs and fail.
TEST(ApiTamoRequest, TheFourteenPairsInOrderEachEncodedOnce) {
    const QStringList expected = {u"username"_s, u"password"_s, u"dataowner"_s, u"xml"_s,
                                  u"serviceurl"_s, u"software"_s, u"email"_s,
                                  u"client_version"_s, u"period"_s, u"period_length"_s,
                                  u"form"_s, u"add"_s, u"getdata"_s, u"test"_s};
    ApiTamoLogin corrected = login();
    corrected.correction = true;
    ApiTamoLogin test = login();
    test.test = true;
    const ApiTamoCall send{u"2024-05"_s, u"K"_s, u"VSRALVKV"_s, kVatRecord, {}};
    // The last member selects a listing: "getdata" makes the pair of that name 1, and "0" goes in
    // the place of the record. The EU listing case also expects add to be 1, although its login is
    // not marked as a correction.
    const ApiTamoCall list{u"2024-03"_s, u"K"_s, u"VSRALVYV"_s, u"0"_s, u"getdata"_s};
    const struct Case {
        const char* name;
        VatWindow window;
        ApiTamoLogin login;
        ApiTamoCall call;
        // username, password, xml, serviceurl, add, getdata, test
        QStringList values;
    } cases[] = {
        {"VAT send", VatWindow::PeriodicReturn, login(), send,
         {u"2345678-9"_s, u"p&ss+wörd"_s, kVatRecord, u"https://api.vero.invalid/wsapp/apitamopki?wsdl"_s,
          u"0"_s, u"0"_s, u"0"_s}},
        {"VAT correction", VatWindow::PeriodicReturn, corrected, send,
         {u"2345678-9"_s, u"p&ss+wörd"_s, kVatRecord, u"https://api.vero.invalid/wsapp/apitamopki?wsdl"_s,
          u"1"_s, u"0"_s, u"0"_s}},
        {"EU listing", VatWindow::EuSummary, login(), list,
         {u"2345678-9"_s, u"p&ss+wörd"_s, u"0"_s, u"https://api.vero.invalid/wsapp/apitamopki?wsdl"_s,
          u"1"_s, u"1"_s, u"0"_s}},
        // The test service with the test id and placeholder: never the real password.
        {"VAT test", VatWindow::PeriodicReturn, test, send,
         {u"1111111-1"_s, u"x"_s, kVatRecord,
          u"https://apitesti.vero.invalid/wsapp/apitamopki?wsdl"_s, u"0"_s, u"0"_s, u"1"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString body = apiTamoBody(c.window, standInApiSettings(), c.login, c.call);
        // The first pair must not get the separator that stands between pairs.
        EXPECT_FALSE(body.startsWith(u'&'));
        const FormFields fields = formFieldsOf(body.toLatin1());
        // The lookups below go by name, so they mean little unless the names are right; the case
        // loop stops here if they differ.
        ASSERT_EQ(namesOf(fields), expected);
        // The password is the one pair in the Windows code page.
        EXPECT_EQ(QString::fromLatin1(fieldOf(fields, u"password"_s)), c.values[1]);
        const QStringList utf8 = {u"username"_s, u"xml"_s, u"serviceurl"_s, u"add"_s,
                                  u"getdata"_s, u"test"_s};
        // Positions in c.values for the names above. Index 1, the password, is skipped because it
        // was compared in its own encoding: "add", fourth in the names, reads values[4].
        const QList<int> at = {0, 2, 3, 4, 5, 6};
        for (int i = 0; i < utf8.size(); ++i)
            EXPECT_EQ(QString::fromUtf8(fieldOf(fields, utf8[i])), c.values[at[i]]) << utf8[i].toStdString();
        // The data owner is the same in the four cases: test mode replaces the user name and
        // password but not the company the return belongs to.
        EXPECT_EQ(fieldOf(fields, u"dataowner"_s), "7654321-0");
        EXPECT_EQ(fieldOf(fields, u"software"_s), "KALVENTO KIRJANPITO");
        EXPECT_TRUE(fieldOf(fields, u"email"_s).isEmpty());
        EXPECT_EQ(QString::fromUtf8(fieldOf(fields, u"period"_s)), c.call.period);
        EXPECT_EQ(QString::fromUtf8(fieldOf(fields, u"period_length"_s)), c.call.periodLength);
        EXPECT_EQ(QString::fromUtf8(fieldOf(fields, u"form"_s)), c.call.form);
    }
}

// Field 053 gives the year, 052 the number within it and 050 the length. The number is padded to
// two digits, so quarter 2 becomes "2024-02" and month 11 stays "2025-11". Without 053 the period
// is empty but the length is kept. When 053 comes first, 052 is still blank, which gives "2024-0".
TEST(ApiTamoRequest, ThePeriodComesFrom050052And053) {
    const struct Case {
        const char* name;
        // Each row is code, description, value; the description plays no part here and is left
        // empty.
        RecordRows rows;
        QString period, length;
    } cases[] = {
        {"quarter", {{u"050"_s, {}, u"Q"_s}, {u"052"_s, {}, u"2"_s}, {u"053"_s, {}, u"2024"_s}},
         u"2024-02"_s, u"Q"_s},
        {"month 11", {{u"050"_s, {}, u"K"_s}, {u"052"_s, {}, u"11"_s}, {u"053"_s, {}, u"2025"_s}},
         u"2025-11"_s, u"K"_s},
        {"no 053", {{u"050"_s, {}, u"K"_s}, {u"052"_s, {}, u"5"_s}}, QString(), u"K"_s},
        // The walk ends at 053: a later 050 is not read.
        {"after 053", {{u"053"_s, {}, u"2024"_s}, {u"050"_s, {}, u"V"_s}}, u"2024-0"_s, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordPeriod p = periodOfRecord(c.rows);
        EXPECT_EQ(p.period, c.period);
        EXPECT_EQ(p.length, c.length);
    }
    EXPECT_EQ(apiTamoPeriod(u"2024"_s, u"3"_s), u"2024-03"_s);
}

// An accepted answer gives the heading and one line. A rejected one adds the Information text and
// one line for each Error, naming its Data and Comment. Without an Information element the whole
// answer is quoted, so that the user still sees what came back. An empty answer gives a single
// line without the heading.
TEST(ApiTamoReplies, EveryAnswerHasItsLogLinesAndMessage) {
    // The heading names the relay and then the host cut out of the service address, without its
    // path.
    const QString head = u"Alv-ilmoituksen lähetys - relay.invalid - api.vero.invalid"_s;
    const struct Case {
        const char* name;
        QString answer;
        // In order: whether the return was accepted, the lines for the log, and a message to show
        // the user.
        ApiTamoReply reply;
    } cases[] = {
        {"accepted", u"<r><Accepted>true</Accepted></r>"_s,
         {true, {head, u"Alv-ilmoitus lähetetty."_s}, {}}},
        {"two errors",
         u"<r><Information>Hylätty</Information><Errors><Error><Data>301</Data><Comment>ei "
         "summa</Comment></Error><Error><Data>308</Data><Comment>väärin</Comment></Error>"
         "</Errors></r>"_s,
         {false,
          {head, u"Lähetys epäonnistui.\r\nHylätty"_s, u"Virheellinen tieto: '301' ei summa"_s,
           u"Virheellinen tieto: '308' väärin"_s},
          {}}},
        {"no information", u"<r>Palvelu ei vastaa</r>"_s,
         {false, {head, u"Lähetys epäonnistui.\r\n<r>Palvelu ei vastaa</r>"_s}, {}}},
        // A failed login is shown whole and not logged; the doubly mis-decoded ä is repaired.
        {"failed login", u"Kirjautuminen epÃƒÂ¤onnistui"_s,
         {false, {}, u"Kirjautuminen epäonnistui"_s}},
        {"empty", QString(), {false, {u"Vastaussanoma on tyhjä."_s}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readApiTamoReply(c.answer, u"relay.invalid"_s,
                                   u"https://api.vero.invalid/wsapp/apitamopki?wsdl"_s),
                  c.reply);
    }
}

// Braces and brackets inside a quoted value must not end the object or the array, which "{ok} [1]"
// tests. The "\r\n" in these raw strings are JSON escapes that the reader has to turn into real
// line ends.
TEST(ApiTamoListing, BothBracketFormsFillRowsAndValuesKeepTheirBraces) {
    const QString two =
        uR"([{"company_id":"7654321-0","report_name":"VSRALVKV","period":"2024-05",)"
        uR"("period_length":"K","send_timestamp":"2024-06-12 09:05","contents":"000:VSRALVKV\r\n333:1\r\n999:1",)"
        uR"("tamoresult":"Vastaanotettu {ok} [1]"},{"company_id":"7654321-0","period":"2024-04",)"
        uR"("contents":"000:VSRALVKV\n999:1","tamoresult":"HylÃ¤tty"}])"_s;
    const QList<SentReturn> rows = readSentReturns(two);
    ASSERT_EQ(rows.size(), 2);
    // The type is not in the answer: "Korjaus" comes from the 333:1 line in the contents.
    EXPECT_EQ(rows[0], (SentReturn{u"7654321-0"_s, u"VSRALVKV"_s, u"2024-05"_s, u"K"_s,
                                   u"2024-06-12 09:05"_s, u"Korjaus"_s,
                                   u"000:VSRALVKV\r\n333:1\r\n999:1"_s,
                                   u"Vastaanotettu {ok} [1]"_s}));
    // These contents have no 333 line, so the type stays empty.
    EXPECT_EQ(rows[1].type, QString());
    // The text arrived as UTF-8 read in a one-byte code page, and the reader repairs it.
    EXPECT_EQ(rows[1].tamoresult, u"Hylätty"_s);
    // A key missing from the object leaves its field empty and does not drop the row.
    EXPECT_TRUE(rows[1].reportName.isEmpty());
    // An array holding an array keeps the object's first key.
    const QList<SentReturn> nested =
        readSentReturns(uR"([[{"company_id":"7654321-0","period":"2024-03"}]])"_s);
    // The double bracket must neither add an empty row nor swallow company_id, the first key after
    // it.
    ASSERT_EQ(nested.size(), 1);
    EXPECT_EQ(nested[0].companyId, u"7654321-0"_s);
    EXPECT_EQ(nested[0].period, u"2024-03"_s);
    EXPECT_TRUE(readSentReturns(QString()).isEmpty());
    // The viewer shows CR LF and LF contents alike.
    EXPECT_EQ(vatSentRecordRows(rows[0].contents),
              vatSentRecordRows(QString(rows[0].contents).remove(u'\r')));
    const RecordRows shown = vatSentRecordRows(rows[0].contents);
    ASSERT_EQ(shown.size(), 3);
    // The viewer adds the description, which the sent contents do not hold.
    EXPECT_EQ(shown[1], (RecordRow{u"333"_s, u"Verotarkastuksessa saatu ohjaus"_s, u"1"_s}));
}

// Gives each test its own relay, so recorded requests and changed client settings do not carry
// over to the next test.
class ApiTamoCalls : public ::testing::Test {
  protected:
    // The expected password as Windows code page bytes, F6 being "ö". It matches login() only if
    // the client sends the password in that encoding; UTF-8 would be answered as a failed login.
    ApiTamoStandIn relay{QByteArray("p&ss+w\xf6rd")};
};

TEST_F(ApiTamoCalls, ASoundReturnIsAcceptedAFaultyOneRejectedAndAWrongPasswordRefused) {
    const ApiTamoCall send{u"2024-05"_s, u"K"_s, u"VSRALVKV"_s, kVatRecord, {}};
    // Read after the fixture has set it, because the loopback server's address is known only once
    // it runs.
    const QString relayHost = runtime::httpClientConfig().relayHost;
    const QString head = u"Alv-ilmoituksen lähetys - "_s + relayHost + u" - api.vero.invalid"_s;

    ApiTamoExchange e = SendApiTamoPKI(VatWindow::PeriodicReturn, standInApiSettings(), login(), send);
    EXPECT_TRUE(e.posted);
    EXPECT_EQ(e.reply.logLines, (QStringList{head, u"Alv-ilmoitus lähetetty."_s}));
    // Checks the decoded bytes and not text, so the encoding itself is compared.
    EXPECT_EQ(fieldOf(relay.lastFields(), u"password"_s), QByteArray("p&ss+w\xf6rd"));

    ApiTamoCall faulty = send;
    // A decimal point in place of the comma is enough for the relay to reject field 301.
    faulty.records = QString(kVatRecord).replace(u"301:250,00"_s, u"301:250.00"_s);
    e = SendApiTamoPKI(VatWindow::PeriodicReturn, standInApiSettings(), login(), faulty);
    // The heading, the failure with its information text, and one line for the single fault.
    ASSERT_EQ(e.reply.logLines.size(), 3);
    EXPECT_EQ(e.reply.logLines[1], u"Lähetys epäonnistui.\r\nTietoja hylätty"_s);
    // 301 appears twice because the relay sends the first word of the fault as Data and the whole
    // fault as Comment.
    EXPECT_EQ(e.reply.logLines[2], u"Virheellinen tieto: '301' 301 is no amount"_s);

    ApiTamoLogin wrong = login();
    wrong.password = u"väärä"_s;
    // The relay checks the password before it looks at the record, so it makes no difference that
    // a VAT record goes out through the EU window here.
    e = SendApiTamoPKI(VatWindow::EuSummary, standInApiSettings(), wrong, send);
    // The relay answers a failed login with status 200, so it can be told from a rejection by its
    // text alone. It goes to the message and leaves the log empty.
    EXPECT_TRUE(e.reply.logLines.isEmpty());
    EXPECT_TRUE(e.reply.message.startsWith(u"Kirjautuminen epäonnistui"_s));
}

// With no relay host set the return and the password went to "https:///…";
// now nothing is posted and the message names the settings row.
TEST_F(ApiTamoCalls, WithoutARelayHostNothingIsPosted) {
    // Works on a copy of the current settings, so that the relay host is the one thing that
    // changes.
    runtime::HttpClientConfig config = runtime::httpClientConfig();
    config.relayHost.clear();
    runtime::setHttpClientConfig(config);
    const ApiTamoCall send{u"2024-05"_s, u"K"_s, u"VSRALVKV"_s, kVatRecord, {}};
    const ApiTamoExchange e =
        SendApiTamoPKI(VatWindow::PeriodicReturn, standInApiSettings(), login(), send);
    EXPECT_FALSE(e.posted);
    EXPECT_EQ(e.reply.message,
              u"Välityspalvelinta ei ole asetettu, eikä mitään lähetetty. Merkitse se kohtaan "
              "Asetukset › Verkkopalvelujen asetukset › Välityspalvelin."_s);
    // The server's own record confirms that no request went out, whatever the returned flag says.
    EXPECT_TRUE(relay.server.requests().empty());
}

// In test mode the callback must agree before anything is posted. The rest of the test follows
// listings in three forms: a filled one, an empty one and an error object.
TEST_F(ApiTamoCalls, TestModeAsksFirstAndAListingFillsTheRows) {
    ApiTamoLogin test = login();
    test.test = true;
    const ApiTamoCall send{u"2024-05"_s, u"K"_s, u"VSRALVKV"_s, kVatRecord, {}};
    QString asked;
    // Refusing leaves the single log line "Testi", and the relay sees no request. The question
    // text is kept for the check below.
    ApiTamoExchange e = SendApiTamoPKI(VatWindow::PeriodicReturn, standInApiSettings(), test, send,
                                       [&](const QString& q) { asked = q; return false; });
    EXPECT_FALSE(e.posted);
    EXPECT_EQ(e.reply.logLines, QStringList{u"Testi"_s});
    EXPECT_TRUE(relay.server.requests().empty());
    EXPECT_EQ(asked, u"Testi - "_s + runtime::httpClientConfig().relayHost +
                         u" /katre/xmlseclibs-master/apitamopki_send_alv.php yhteys kx-ohjelmat "
                         "tietokantaan (haku) tai verottajan testipalvelimelle (lähetys): "
                         "https://apitesti.vero.invalid/wsapp/apitamopki?wsdl"_s);
    e = SendApiTamoPKI(VatWindow::PeriodicReturn, standInApiSettings(), test, send,
                       [](const QString&) { return true; });
    // value() gives an empty string for a missing index, so a short log fails the check and does
    // not crash. Index 1, passed over here, is the heading.
    EXPECT_EQ(e.reply.logLines.value(0), u"Testi"_s);
    EXPECT_EQ(e.reply.logLines.value(2), u"Alv-ilmoitus lähetetty."_s);

    // Set before the call, since the relay answers a listing with the text it holds at that
    // moment.
    relay.setListing(R"([{"company_id":"7654321-0","period":"2024-03","contents":"333:1"}])");
    const ApiTamoCall list{u"2024-03"_s, u"K"_s, u"VSRALVKV"_s, u"0"_s, u"getdata"_s};
    e = SendApiTamoPKI(VatWindow::PeriodicReturn, standInApiSettings(), login(), list);
    EXPECT_TRUE(e.listed);
    ASSERT_EQ(e.listing.size(), 1);
    EXPECT_EQ(e.listing[0].type, u"Korjaus"_s);
    EXPECT_EQ(fieldOf(relay.lastFields(), u"period_length"_s), "K");
    EXPECT_EQ(fieldOf(relay.lastFields(), u"xml"_s), "0");

    // An empty answer is a failure, not a list of no returns: listed is false and the log says
    // that the answer was empty.
    relay.setListing({});
    e = SendApiTamoPKI(VatWindow::PeriodicReturn, standInApiSettings(), login(), list);
    EXPECT_FALSE(e.listed);
    EXPECT_EQ(e.reply.logLines, QStringList{u"Vastaussanoma on tyhjä."_s});

    // A listing that is an error object is the error, shown, and no list.
    relay.setListing(readFileBytes(fixturePath(u"vat_relay/list_error_1040.json"_s)));
    e = SendApiTamoPKI(VatWindow::PeriodicReturn, standInApiSettings(), login(), list);
    EXPECT_FALSE(e.listed);
    EXPECT_TRUE(e.listing.isEmpty());
    EXPECT_EQ(e.reply.message, u"Virhetilanne: 1040 - Toiminta ei sallittu"_s);
    // Unlike a failed login, which is shown and not logged, this error is put in both places.
    EXPECT_EQ(e.reply.logLines, QStringList{e.reply.message});
}

// The developer's relay is an HTTPS host of its own, trusted through the
// client's CA setting; the real relay's domain is the page's first folder.
TEST_F(ApiTamoCalls, TheDevelopersRelayIsReachedOverHttps) {
    runtime::HttpClientConfig config = runtime::httpClientConfig();
    VatSettings settings = standInApiSettings();
    // Takes the loopback address before the next lines overwrite it. The order matters: after the
    // change the ordinary relay host is a name that does not resolve, so a request can arrive only
    // by way of the developer's relay.
    settings.developerRelayHost = config.relayHost;
    config.relayHost = u"relay.invalid"_s;
    runtime::setHttpClientConfig(config);
    ApiTamoLogin developer = login();
    developer.developer = true;
    SendApiTamoPKI(VatWindow::EuSummary, settings, developer,
                   {u"2024-05"_s, u"1"_s, u"VSRALVYV"_s, u"0"_s, u"getdata"_s});
    const auto requests = relay.server.requests();
    // Must hold before back() is used, which needs a list that is not empty.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.back().target,
              "/relay.invalid/katre/xmlseclibs-master/apitamopki_send_alv.php");
}

}  // namespace
}  // namespace kx::test
