// The invoice sending window's relay jobs, log and send run, against a
// loopback relay on the e-invoicing test company.

#include "common/https_test_server.h"
#include "invoicing/delivery/postitus_jobs.h"
#include "invoicing/delivery/postitus_run.h"
#include "invoicing/delivery/postitus_run.h"
#include "invoicing/finvoice_fixture.h"
#include "platform/db/recordset.h"
#include "runtime/http_encodings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
using namespace kx::invoicing;
using kx::test::HttpsTestServer;
using kx::test::ScriptedResponse;
namespace answer = kx::platform::ui::answer;

namespace {

const QString kLog = QString::fromLatin1(kSendLogName);

using kx::test::fields;
using kx::test::valueOf;

QByteArray fromUrlSafe(const QString& text) {
    return QByteArray::fromBase64(text.toLatin1(), QByteArray::Base64UrlEncoding);
}

class Postitus : public kx::test::FinvoiceCompany {
  protected:
    void SetUp() override {
        FinvoiceCompany::SetUp();
        useRelay(server);
    }
    QString writePdf(const QString& name, const QByteArray& bytes) {
        const QString path = folder.file(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QString logText() { return QString::fromUtf8(kx::test::readFileBytes(folder.file(u"laskujen_lahetys.log"_s))); }

    HttpsTestServer server;
    SendingAccount account{u"u&+%"_s, u"p w"_s, true};
};

// ---- job bodies -------------------------------------------------------------------

struct BodyCase {
    const char* name;
    SendRoute route;
    QString copyToSender;
    bool withPdf;
    QByteArray target;
    QByteArray golden;
};

class PostitusBodies : public Postitus, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(PostitusBodies, FieldOrderAndEncodingsEqualTheGoldenBytes) {
    const BodyCase& c = GetParam();
    server.setDefaultResponse(ScriptedResponse::text(
        200, c.route == SendRoute::PrintAndMail ? "Array ( [status] => CO )"
                                                : R"({"status":"success","code":200})"));
    InvoiceJob job;
    job.pdfPath = c.withPdf ? writePdf(u"1001.pdf"_s, "%PDF-x") : QString();
    job.finvoice = c.route == SendRoute::Operator ? u"<Finvoice/>"_s : QString();
    job.invoiceNumber = u"1001"_s;
    job.barcode = u"12"_s;
    job.sender = u"a@b.fi"_s;
    job.copyToSender = c.copyToSender;
    job.recipient = u"c@d.fi"_s;
    job.subject = u"Lasku 1001 & +%"_s;
    job.message = u"Rivi1\r\nRivi2"_s;
    QString message;
    EXPECT_TRUE(Lahetys(c.route, account, job, message)) << message.toStdString();
    ASSERT_EQ(server.requests().size(), 1u);
    const auto r = server.requests().at(0);
    EXPECT_EQ(r.target, c.target);
    EXPECT_EQ(r.header("Content-Type").value_or(""), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.header("Accept-Encoding").value_or(""), "UTF-8");
    EXPECT_EQ(r.body, c.golden);
    const auto f = fields(r.body);
    EXPECT_EQ(QString::fromUtf8(valueOf(f, u"username"_s).toLatin1()), u"u&+%"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, PostitusBodies,
    ::testing::Values(
        BodyCase{"operator", SendRoute::Operator, u"1"_s, true, "/app/index.php?page=KXWS",
                 "username=u%26%2B%25&password=p%20w&jobname=apix_send&code128=MTIg"
                 "&xml=PEZpbnZvaWNlLz4g&pdf=JVBERi14"},
        BodyCase{"operatorWithoutPdf", SendRoute::Operator, u"1"_s, false,
                 "/app/index.php?page=KXWS",
                 "username=u%26%2B%25&password=p%20w&jobname=apix_send&code128=MTIg"
                 "&xml=PEZpbnZvaWNlLz4g&pdf="},
        BodyCase{"emailWithoutCopy", SendRoute::Email, QString(), true, "/app/index.php?page=KXWS",
                 "username=u%26%2B%25&password=p%20w&jobname=email_send&code128=MTIg"
                 "&email_from=YUBiLmZp&email_copytosender=&email_to=Y0BkLmZp"
                 "&email_subject=TGFza3UgMTAwMSAmICsl&email_message=Uml2aTENClJpdmky&xml=&pdf=JVBERi14"},
        BodyCase{"printAndMail", SendRoute::PrintAndMail, QString(), true,
                 "/zuzedaz/zuzedaz_fi_https.php",
                 "username=u%26%2B%25&password=p%20w&job=send_pdf&job_name=u%26%2B%25%201001"
                 "&receiver_id=KALVENT&job_type=Postituspalvelu&code128=MTIg&pdf=JVBERi14"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PostitusBase64, BarcodesOf54And55BytesGive72And76CharactersWithoutPadding) {
    const QString b54 = urlSafeBase64(QString(54, u'7'));
    const QString b55 = urlSafeBase64(QString(55, u'7'));
    EXPECT_EQ(b54.size(), 72);
    EXPECT_EQ(b55.size(), 76);
    EXPECT_FALSE(b54.contains(u'=') || b55.contains(u'='));
    EXPECT_EQ(fromUrlSafe(b55), QByteArray(55, '7') + "  ");
    // "+" and "/" of standard Base64 become "-" and "_".
    EXPECT_EQ(urlSafeBase64(QByteArray("\xfb\xff\xbf", 3)), u"-_-_"_s);
}

TEST_F(Postitus, ThePasswordHoldingAmpersandPlusAndPercentDecodesIntact) {
    server.setDefaultResponse(ScriptedResponse::text(200, R"({"status":"success","code":200})"));
    account.password = u"a&b+c%d ä"_s;
    InvoiceJob job;
    job.invoiceNumber = u"1"_s;
    QString message;
    EXPECT_TRUE(Lahetys(SendRoute::Operator, account, job, message));
    const auto f = fields(server.requests().at(0).body);
    // The password goes in the Windows code page, as the relay reads it.
    EXPECT_EQ(QString::fromLatin1(QByteArray::fromPercentEncoding(
                  server.requests().at(0).body.split('&').at(1).mid(9))),
              u"a&b+c%d ä"_s);
}

// ---- e-mail checks ----------------------------------------------------------------

struct EmailCheckCase {
    const char* name;
    QString recipient;
    QString subject;
    QString expected;
};

class PostitusEmailChecks : public Postitus, public ::testing::WithParamInterface<EmailCheckCase> {};

TEST_P(PostitusEmailChecks, RefusedBeforeAnyRequestWithTheAccountStored) {
    const EmailCheckCase& c = GetParam();
    InvoiceJob job;
    job.recipient = c.recipient;
    job.subject = c.subject;
    job.message = u"Lasku liitteenä"_s;
    QString message;
    EXPECT_FALSE(Lahetys(SendRoute::Email, account, job, message));
    EXPECT_EQ(message, c.expected);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(loadSendingAccount().userName, u"u&+%"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, PostitusEmailChecks,
    ::testing::Values(EmailCheckCase{"blankRecipient", u"   "_s, u"S"_s, u"sähköpostiosoite puuttuu."_s},
                      EmailCheckCase{"noAt", u"laskut.alfa.invalid"_s, u"S"_s,
                                     u"virheellinen sähköpostiosoite."_s},
                      EmailCheckCase{"atOnly", u"@"_s, u"S"_s, u"virheellinen sähköpostiosoite."_s},
                      EmailCheckCase{"noSubject", u"c@d.fi"_s, QString(),
                                     u"viestin otsikko ja/tai viesti puuttuu."_s}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- relay replies ----------------------------------------------------------------

struct ReplyCase {
    const char* name;
    QString reply;
    bool accepted;
    QString message;
};

class PostitusReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(PostitusReplies, StatusAndCodeAreReadAsJson) {
    const RelayReply r = readRelayReply(GetParam().reply);
    EXPECT_EQ(r.accepted, GetParam().accepted);
    EXPECT_EQ(r.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, PostitusReplies,
    ::testing::Values(
        ReplyCase{"compact", uR"({"status":"success","code":200})"_s, true, {}},
        ReplyCase{"spaced", uR"({ "status" : "success" , "code" : 200 })"_s, true, {}},
        ReplyCase{"codeFirst", uR"({"code": "200", "status": "success"})"_s, true, {}},
        ReplyCase{"code201", uR"({"status":"success","code":201,"message":"Luotu"})"_s, false,
                  u"Luotu"_s},
        ReplyCase{"messageText", uR"({"status":"error","code":400,"message":"Lasku hylätty"})"_s,
                  false, u"Lasku hylätty"_s},
        ReplyCase{"messageArray", uR"({"status":"error","code":400,"message":["Eka","Toka"]})"_s,
                  false, u"Eka"_s},
        ReplyCase{"messageErrors",
                  uR"({"status":"error","code":422,"message":{"errors":{"pdf":"PDF puuttuu"}}})"_s,
                  false, u"PDF puuttuu"_s},
        ReplyCase{"notJson", u"<html>502 Bad Gateway</html>"_s, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PostitusReplies, ThePrintAndMailPageAcceptsWithItsStatusAndTheSupportSentenceIsTakenOut) {
    EXPECT_TRUE(readPrintAndMailReply(u"Array ( [status] => CO )"_s).accepted);
    EXPECT_EQ(readPrintAndMailReply(u"Array ( [status] => ER )"_s).message,
              u"Array ( [status] => ER )"_s);
    EXPECT_EQ(withoutSupportSentence(u"Lasku hylätty. Tukea osoitteesta https://tuki.example.fi."_s),
              u"Lasku hylätty."_s);
    EXPECT_EQ(withoutSupportSentence(u"Virhe. Tukea osoitteesta tuki@x.fi. Yritä uudelleen."_s),
              u"Virhe. Yritä uudelleen."_s);
    EXPECT_EQ(withoutSupportSentence(u"Virhe."_s), u"Virhe."_s);
}

// ---- log ---------------------------------------------------------------------

TEST_F(Postitus, TheLogIsPutAsideOnlyOver60000BytesAndTwiceInOneSecond) {
    const QDateTime moment(QDate(2024, 3, 21), QTime(9, 30, 15));
    QString box;
    SendLog log(folder.path(), kLog, [&](const QString& line) { box += line; }, [&] { return moment; });
    const QString file = log.filePath();
    for (const auto& [size, rotated] : {std::pair{60000, 0}, std::pair{60001, 1}, std::pair{60001, 2}}) {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(size, 'x'));
        f.close();
        log.TextToLog(u"rivi"_s);
        const QStringList aside =
            QDir(folder.path()).entryList({u"laskujen_lahetys_*.log"_s}, QDir::Files);
        EXPECT_EQ(aside.size(), rotated) << size;
        EXPECT_EQ(QFileInfo(file).size(),
                  rotated == 0 ? size + 26 + 2 : 26 + 2);  // "21.03.2024 09.30.15 - rivi" CR LF
    }
    EXPECT_TRUE(QFile::exists(folder.file(u"laskujen_lahetys_20240321_093015.log"_s)));
    EXPECT_TRUE(QFile::exists(folder.file(u"laskujen_lahetys_20240321_093015_2.log"_s)));
    EXPECT_TRUE(box.endsWith(u"21.03.2024 09.30.15 - rivi\r\n"_s));
}

TEST_F(Postitus, AnEmptyTextLogsAnEmptyLineWithoutTimeStamp) {
    QString box;
    SendLog log(folder.path(), kLog, [&](const QString& line) { box += line; });
    log.TextToLog(QString());
    EXPECT_EQ(box, u"\r\n"_s);
    EXPECT_EQ(logText(), u"\r\n"_s);
}

// ---- settings ----------------------------------------------------------------

TEST_F(Postitus, AccountAndEmailTextsComeBackPerCompanyWithoutAClearPassword) {
    saveSendingAccount({u"tunnus"_s, u"Salainen&1"_s, true});
    const QByteArray stored = kx::test::readFileBytes(sendingAccountFile());
    EXPECT_FALSE(stored.contains("Salainen"));
    EXPECT_TRUE(stored.contains("TallennaSalasana=1"));
    EXPECT_TRUE(QFileInfo(sendingAccountFile()).fileName().startsWith(u"kx_ohjelmat_zuzedaz"_s));
    SendingAccount back = loadSendingAccount();
    EXPECT_EQ(back.userName, u"tunnus"_s);
    EXPECT_EQ(back.password, u"Salainen&1"_s);
    EXPECT_TRUE(back.savePassword);
    saveSendingAccount({u"tunnus"_s, u"Salainen&1"_s, false});
    back = loadSendingAccount();
    EXPECT_TRUE(back.password.isEmpty());
    EXPECT_FALSE(back.savePassword);

    EmailTexts texts;
    texts.sender = u"laskut@testi.invalid"_s;
    texts.subject = u"Lasku *laskunumero*"_s;
    texts.message = u"\r\n\r\nRivi 1\r\nRivi 2\r\nRivi 3\r\n\r\n"_s;
    texts.copyToSender = true;
    saveEmailTexts(texts);
    const EmailTexts read = loadEmailTexts();
    EXPECT_EQ(read.sender, texts.sender);
    EXPECT_EQ(read.subject, texts.subject);
    EXPECT_EQ(read.message, u"Rivi 1\r\nRivi 2\r\nRivi 3"_s);
    EXPECT_TRUE(read.copyToSender);
}

// ---- send runs ----------------------------------------------------------------

struct RunCase {
    const char* name;
    SendRoute route = SendRoute::Operator;
    QList<bool> ticks{true, true, true, true};
    std::vector<QByteArray> replies;
    QString password = u"p w"_s;
    QString sender = u"laskut@testi.invalid"_s;
    QString subject = u"Lasku *laskunumero*"_s;
    qint64 noPdfFor = 0;
    int stopAfterRow = -1;  // answered No
    bool billerBroken = false;
    int requests = 0;
    QList<qint64> stamped;
    QString lastPrompt;
    QStringList logLines;  // each found in the log file, in this order
    QStringList logLacks;
};

const QByteArray kOk = R"({"status":"success","code":200})";

class PostitusRuns : public Postitus, public ::testing::WithParamInterface<RunCase> {};

TEST_P(PostitusRuns, StampsAcceptedInvoicesAndLogsEveryExchange) {
    const RunCase& c = GetParam();
    if (c.billerBroken) db.execute(u"UPDATE YHTIO SET P_tili_1 = Null, IBAN6 = Null"_s);
    for (const QByteArray& reply : c.replies) server.enqueue(ScriptedResponse::text(200, reply));
    const QList<qint64> numbers{1001, 1002, 1004, 1005};
    SendRunInput input;
    input.route = c.route;
    input.account = account;
    input.account.password = c.password;
    for (int i = 0; i < numbers.size(); ++i)
        input.rows << SendRow{c.ticks.at(i), QString::number(numbers.at(i)), u"0"_s + QString::number(i + 1) + u".03.2024"_s,
                              u"laskut@alfa.invalid"_s};
    input.email.sender = c.sender;
    input.email.subject = c.subject;
    input.start = kx::test::kFinvoiceClock;
    int made = 0;
    input.makePdf = [&](qint64 number, const QString& file) {
        if (number == c.noPdfFor) return false;
        ++made;
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("%PDF-1.4 " + QByteArray::number(number));
        return true;
    };
    int row = 0;
    input.yieldAndStopRequested = [&] { return row++ == c.stopAfterRow; };
    if (c.stopAfterRow >= 0) {
        prompts.answer(answer::Yes);
        prompts.answer(answer::No);
    }
    QList<bool> locks;
    SendLog log(folder.path(), kLog);
    const SendRunResult result = runSend(db, input, log, [&](bool on) { locks << on; });

    EXPECT_EQ(int(server.requests().size()), c.requests);
    for (qint64 number : numbers) {
        const QString stamp = stampOf(number);
        if (c.stamped.contains(number))
            EXPECT_EQ(stamp, routeStampCode(c.route) + u"21.03.2024"_s) << number;
        else
            EXPECT_TRUE(stamp.isEmpty()) << number << " " << stamp.toStdString();
    }
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.last().prompt, c.lastPrompt);
    const QString text = QFile::exists(log.filePath()) ? logText() : QString();
    qsizetype at = 0;
    for (const QString& line : c.logLines) {
        const qsizetype found = text.indexOf(line, at);
        EXPECT_GE(found, 0) << line.toStdString() << "\n" << text.toStdString();
        if (found >= 0) at = found + line.size();
    }
    for (const QString& line : c.logLacks) EXPECT_FALSE(text.contains(line)) << line.toStdString();
    // Every run that locked the window unlocks it again.
    if (!locks.isEmpty()) EXPECT_EQ(locks, (QList<bool>{true, false}));
    EXPECT_EQ(result.locked, !locks.isEmpty());
    if (c.billerBroken) EXPECT_EQ(made, 0);
}

const QString kSummary43 = u"Laskuja valittu 4 kpl. Lähetettiin 3 kpl."_s;

INSTANTIATE_TEST_SUITE_P(
    Runs, PostitusRuns,
    ::testing::Values(
        RunCase{.name = "thirdRefused",
                .replies = {kOk, kOk,
                            R"({"status":"error","code":400,"message":"Lasku hylätty. Tukea osoitteesta https://tuki.example.fi."})",
                            kOk},
                .requests = 4,
                .stamped = {1001, 1002, 1005},
                .lastPrompt = kSummary43,
                .logLines = {u"Testi & Kumppani  Oy"_s, u"Laskujen lähetys - Apix"_s,
                             u"Laskun lähetys 1001"_s, u"Laskun lähetys 1002"_s,
                             u"Laskun lähetys 1004 - virhe - Lasku hylätty.\r\n"_s,
                             u"Laskun lähetys 1005"_s, kSummary43},
                .logLacks = {u"Tukea osoitteesta"_s}},
        RunCase{.name = "rejectedLogin",
                .replies = {R"({"status":"error","code":401,"message":"Invalid username / password"})"},
                .requests = 1,
                .lastPrompt = u"Virheellinen käyttäjätunnus tai salasana."_s,
                .logLines = {u"Laskun lähetys 1001 - virhe - Invalid username / password"_s},
                .logLacks = {u"Laskuja valittu"_s}},
        RunCase{.name = "stoppedAfterSecond",
                .replies = {kOk, kOk},
                .stopAfterRow = 1,
                .requests = 2,
                .stamped = {1001, 1002},
                .lastPrompt = u"Toiminta keskeytetty! Lähetettiin 2 laskua.\r\n\r\nJatketaanko lähetystä?"_s,
                .logLines = {u"Laskun lähetys 1002"_s, u"Toiminta keskeytetty! Lähetettiin 2 laskua."_s},
                .logLacks = {u"Laskuja valittu"_s}},
        RunCase{.name = "billerCheckFails",
                .billerBroken = true,
                .lastPrompt = u"Laskuja ei voi lähettää. Tarkista laskuttajatiedot."_s,
                .logLines = {u"Laskuttajan tiedoista puuttuu verkkolaskuosoite."_s},
                .logLacks = {u"Laskujen lähetys - "_s}},
        RunCase{.name = "emptyPassword",
                .password = QString(),
                .lastPrompt = u"Käyttäjätunnus ja / tai salasana puuttuu!"_s},
        RunCase{.name = "noTick",
                .ticks = {false, false, false, false},
                .lastPrompt = u"Laskuja ei löytynyt tai ei ollut valittuna."_s},
        RunCase{.name = "badSender",
                .route = SendRoute::Email,
                .sender = u"laskut@"_s,
                .lastPrompt = u"Tarkista lähettäjän sähköpostiosoite."_s},
        RunCase{.name = "subjectOfPlaceholdersOnly",
                .route = SendRoute::Email,
                .subject = u"*laskunumero* *päiväys*"_s,
                .lastPrompt = u"Merkitse viestien aihe.\r\n\r\nMerkitse *laskunumero*, jolloin ko. "
                              "kohtaan tulostuu laskun numero ja/tai *päiväys*, jolloin ko. kohtaan "
                              "tulostuu laskun päiväys."_s},
        RunCase{.name = "pdfNotMade",
                .route = SendRoute::PrintAndMail,
                .replies = {"Array ( [status] => CO )", "Array ( [status] => CO )",
                            "Array ( [status] => CO )"},
                .noPdfFor = 1002,
                .requests = 3,
                .stamped = {1001, 1004, 1005},
                .lastPrompt = kSummary43,
                .logLines = {u"Laskujen lähetys - Postituspalvelu"_s,
                             u"Laskun 1002 PDF-tiedostoa ei voitu tehdä, laskua ei lähetetty."_s,
                             kSummary43}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Postitus, TheEmailRouteFillsTheSubjectAndStampsSp) {
    server.setDefaultResponse(ScriptedResponse::text(200, kOk));
    SendRunInput input;
    input.route = SendRoute::Email;
    input.account = account;
    input.rows << SendRow{true, u"1001"_s, u"01.03.2024"_s, u"laskut@alfa.invalid"_s}
               << SendRow{false, u"1002"_s, u"02.03.2024"_s, u"b@beeta.invalid"_s};
    input.email.sender = u"laskut@testi.invalid"_s;
    input.email.subject = u"*lähettäjä*: Lasku *laskunumero* *päiväys*"_s;
    input.start = kx::test::kFinvoiceClock;
    input.makePdf = [](qint64, const QString& file) {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        return f.write("%PDF") == 4;
    };
    SendLog log(folder.path(), kLog);
    const SendRunResult result = runSend(db, input, log);
    EXPECT_EQ(result.sent, 1);
    EXPECT_EQ(stampOf(1001), u"SP 21.03.2024"_s);
    EXPECT_TRUE(stampOf(1002).isEmpty());
    ASSERT_EQ(server.requests().size(), 1u);
    const auto f = fields(server.requests().at(0).body);
    EXPECT_EQ(QString::fromLatin1(fromUrlSafe(valueOf(f, u"email_subject"_s))).trimmed(),
              u"Testi & Kumppani  Oy: Lasku 1001 01.03.2024"_s);
    EXPECT_EQ(QString::fromLatin1(fromUrlSafe(valueOf(f, u"email_to"_s))).trimmed(),
              u"laskut@alfa.invalid"_s);
    // The run's own folder, named by its full start time.
    EXPECT_TRUE(QFile::exists(folder.file(u"pdf/20240321_093015/1001.pdf"_s)));
    EXPECT_FALSE(QFile::exists(folder.file(u"pdf/20240321_093015/1002.pdf"_s)));
}

// Without the sending service's address the e-mail route asked for the
// service's login and then failed at every invoice on its own: it says once
// that the address is missing, where it is set and which way needs none,
// and sends nothing.
TEST_F(Postitus, WithoutTheServicesAddressNothingIsSentAndItIsToldOnce) {
    kx::runtime::HttpClientConfig config = kx::runtime::httpClientConfig();
    config.relayHost.clear();
    kx::runtime::setHttpClientConfig(config);
    SendRunInput input;
    input.route = SendRoute::Email;
    input.rows << SendRow{true, u"1001"_s, u"01.03.2024"_s, u"laskut@alfa.invalid"_s}
               << SendRow{true, u"1002"_s, u"02.03.2024"_s, u"b@beeta.invalid"_s};
    input.email.sender = u"laskut@testi.invalid"_s;
    input.email.subject = u"Lasku *laskunumero*"_s;
    SendLog log(folder.path(), kLog);
    prompts.clear();
    const SendRunResult result = runSend(db, input, log);
    EXPECT_EQ(result.sent, 0);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().prompt.startsWith(
        u"Laskujen lähetyspalvelun osoitetta ei ole asetettu, eikä mitään lähetetty. Merkitse "
        "osoite kohtaan Asetukset › Verkkopalvelujen asetukset."_s))
        << prompts.last().prompt.toStdString();
    EXPECT_TRUE(prompts.last().prompt.contains(u"Lähetä sähköpostina"_s));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(stampOf(1001).isEmpty());
}

TEST_F(Postitus, BarcodesAreRecomputedForTheTickedInvoicesOnly) {
    db.execute(u"UPDATE LASKUT SET Viivakoodi = 'vanha'"_s);
    recomputeBarcodes(db, {1001});
    kx::platform::db::Recordset rs = db.openRecordset(
        u"SELECT Laskunro, Viivakoodi FROM LASKUT WHERE Laskunro IN (1001, 1002) ORDER BY Laskunro"_s,
        kx::platform::db::RecordsetType::Snapshot);
    EXPECT_NE(rs.value(1).toText(), u"vanha"_s);
    EXPECT_FALSE(rs.value(1).toText().isEmpty());
    rs.moveNext();
    EXPECT_EQ(rs.value(1).toText(), u"vanha"_s);
}

}  // namespace
