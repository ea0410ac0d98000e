// The relay's form of a message and the reading of its answers: the wire
// form, the ten fields, the service addresses and status texts, and a table
// of answers applied to a batch of pays.

#include "filings/transport/relay_reply.h"
#include "filings/transport/relay_wire.h"
#include "filings/transport/reply_outcome.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"

#include "filings/payroll_template.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings;
namespace db = kx::platform::db;

QByteArray fromWire(const QString& wire) {
    QString standard = wire;
    standard.replace(u'-', u'+').replace(u'_', u'/');
    return QByteArray::fromBase64(standard.toLatin1());
}

TEST(RelayWire, MessageGoesAsBase64OfWindows1252WithoutDeclarationOrLineBreaks) {
    // Bytes whose Base64 holds "+" and "/" in the standard alphabet.
    const QString xml = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>ä>?~\r\n&amp;</a>"_s;
    QString wire, message;
    ASSERT_TRUE(relayXmlWireForm(xml, u"xml"_s, wire, message));
    EXPECT_FALSE(wire.contains(u'+'));
    EXPECT_FALSE(wire.contains(u'/'));
    EXPECT_FALSE(wire.contains(u'='));
    // The payload is filled with blanks to whole groups of three.
    EXPECT_EQ(fromWire(wire).trimmed(), QByteArray("<a>\xE4>?~&amp;</a>"));
    QString standard = QString::fromLatin1(QByteArray("<a>\xE4>?~&amp;</a> ").toBase64());
    EXPECT_TRUE(standard.contains(u'/') || standard.contains(u'+'));
}

TEST(RelayWire, CharacterOutsideWindows1252RefusesNamingTheField) {
    QString wire = u"unchanged"_s, message;
    EXPECT_FALSE(relayXmlWireForm(u"<a>Ω</a>"_s, u"Yhteyshenkilö"_s, wire, message));
    EXPECT_EQ(wire, u"unchanged"_s);
    EXPECT_TRUE(message.contains(u"\"Yhteyshenkilö\""_s)) << message.toStdString();
    EXPECT_TRUE(message.contains(u"Ω"_s));
    EXPECT_FALSE(relayXmlWireForm(u"<a>\U0001F600</a>"_s, u"xml"_s, wire, message));
}

TEST(RelayWire, FormBodyHasTheTenFieldsInOrderEachEncodedOnce) {
    RelayFields f;
    f.username = u" 1234567-1 "_s;
    f.password = u" p&ä+ss "_s;
    f.serviceUrl = u"https://ir.test/20170526/StatusService.svc"_s;
    f.soapAction = u"GetDeliveryDataStatus"_s;
    f.clientVersion = u"1.2.3"_s;
    f.deliveryId = u"20240115_1_1"_s;
    f.deliveryDataType = u"100"_s;
    f.deliveryDataOwner = u"7654321-0"_s;
    f.xml = u"<a/>"_s;
    QString body, message;
    ASSERT_TRUE(relayFormBody(f, body, message));
    const QStringList pairs = body.split(u'&');
    ASSERT_EQ(pairs.size(), 10) << body.toStdString();
    const QStringList names = {u"username"_s,   u"password"_s,       u"serviceurl"_s,
                               u"soapaction"_s, u"job_type"_s,       u"client_version"_s,
                               u"deliveryid"_s, u"deliverydatatype"_s, u"deliverydataowner"_s,
                               u"xml"_s};
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(pairs[i].startsWith(names[i] + u'=')) << pairs[i].toStdString();
    EXPECT_EQ(pairs[0], u"username=1234567-1"_s);
    EXPECT_EQ(pairs[1], u"password=p%26%E4%2Bss"_s);
    EXPECT_EQ(pairs[4], u"job_type="_s);
    EXPECT_EQ(pairs[6], u"deliveryid=20240115_1_1"_s);
    EXPECT_EQ(fromWire(pairs[9].mid(4)).trimmed(), QByteArray("<a/>"));
}

TEST(RelayWire, ServiceAddressesAndStatusTexts) {
    const QString prod = u"https://prod.ir/20170526/"_s, test = u"https://test.ir/20170526/"_s;
    const struct {
        const char* action;
        bool test;
        const char* url;
    } urls[] = {
        {"SendEcho", false, "https://prod.ir/20170526/EchoService.svc"},
        {"SendInvalidation", true, "https://test.ir/20170526/InvalidationService.svc"},
        {"SendPayerSummaryReport", false, "https://prod.ir/20170526/PayerSummaryReportService.svc"},
        {"SendPayerSummaryReports", false, "https://prod.ir/20170526/PayerSummaryReportService.svc"},
        {"GetDeliveryDataStatus", true, "https://test.ir/20170526/StatusService.svc"},
        {"SendWageReports", false, "https://prod.ir/20170526/WageReportService.svc"},
        {"SendWageReport", true, "https://test.ir/20170526/WageReportService.svc"},
        {"Other", false, ""},
    };
    for (const auto& c : urls)
        EXPECT_EQ(soapServiceUrl(QString::fromLatin1(c.action), prod, test, c.test),
                  QString::fromLatin1(c.url));
    EXPECT_EQ(tilaKoodit(u"3"_s), u"3 Voimassa"_s);
    EXPECT_EQ(tilaKoodit(u"4"_s), u"4 Hylätty vastaanotossa"_s);
    EXPECT_EQ(tilaKoodit(u"1"_s), u"1"_s);
    EXPECT_EQ(tilaKoodit(QString()), QString());
    EXPECT_EQ(tilakoodiRivi(u"0"_s), u"Tilakoodi 0=Tila tuntematon."_s);
    EXPECT_EQ(tilakoodiRivi(u"7"_s), QString());
    EXPECT_EQ(tilakoodiRivi(u"6"_s), u"Tilakoodi 6=Mitätöity."_s);
}

TEST(RelayWire, SignatureIsRemovedOnlyWhenWhole) {
    const struct {
        const char *reply, *result;
    } cases[] = {
        {"<r><Signature><SignatureValue>x</SignatureValue></Signature><s>3</s></r>", "<r><s>3</s></r>"},
        {"<r><Signature>k</Signature>1</r>", "<r>1</r>"},
        {"<r><Signature>open", "<r><Signature>open"},
        {"<Signature>at the start</Signature>", "<Signature>at the start</Signature>"},
        {"<r>none</r>", "<r>none</r>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(removeSignature(QString::fromLatin1(c.reply)), QString::fromLatin1(c.result));
}

// Answers written by hand after the register's status message types.
QString statusResponse(const char* status, const QString& inner = {}) {
    return u"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
           "<StatusResponseFromIR xmlns=\"http://www.tulorekisteri.fi/2017/1/StatusMessageTypes\">"
           "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignatureValue>"
           "<DeliveryDataStatus>9</DeliveryDataStatus></SignatureValue></Signature>"
           "<DeliveryDataStatus>"_s +
           QString::fromLatin1(status) + u"</DeliveryDataStatus>"_s + inner +
           u"</StatusResponseFromIR></s:Body></s:Envelope>"_s;
}

QString errorInfo(const char* code, const char* message) {
    return u"<ErrorInfo><ErrorCode>"_s + QString::fromLatin1(code) + u"</ErrorCode><ErrorMessage>"_s +
           QString::fromLatin1(message) + u"</ErrorMessage></ErrorInfo>"_s;
}

class RelayAnswers : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        database = emptyPayrollCompany(folder.file("Palkat001" + db::databaseExtension()));
        // Batch 1 of 15.1.2024 (pays 11, 12), last sent as 20240115_1_1; a
        // later batch 2 of the same day; another day's pay.
        database.execute(
            u"INSERT INTO Palkat (PalkkaId, HenkiloId, Maksupv, Kuukausi, TRviite, TRtila, TRPtila) "
            "VALUES (11, 1, #1/15/2024#, 1, '20240115_1_1', '2', ''), "
            "(12, 2, #1/15/2024#, 1, '20240115_1_1', '2', ''), "
            "(13, 3, #1/15/2024#, 2, '20240115_2_1', '3', ''), "
            "(14, 1, #2/15/2024#, 1, '', '', '')"_s);
        texts.insert(u"WIS0420"_s, u"Palkkatietoaineistoa ei löydy."_s);
        texts.insert(u"MSE0020"_s, u"Aineiston skeema on virheellinen."_s);
        texts.insert(u"MSE0030"_s, u"Osapuolella ei ole oikeutta pyydettyyn palveluun."_s);
    }
    void TearDown() override { database = db::Database(); }

    QString states() {
        QStringList rows;
        for (db::Recordset rs = database.openRecordset(
                 u"SELECT TRviite, TRtila, TRPtila FROM Palkat ORDER BY PalkkaId"_s,
                 db::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            rows << rs.value(0).toText() + u'/' + rs.value(1).toText() + u'/' + rs.value(2).toText();
        return rows.join(u' ');
    }

    TempFolder folder;
    db::Database database;
    ErrorTexts texts;
};

TEST_F(RelayAnswers, EachAnswerKindGivesItsTextResultAndStamps) {
    const QString before = u"20240115_1_1/2/ 20240115_1_1/2/ 20240115_2_1/3/ //"_s;
    const struct {
        const char* name;
        const char* action;
        const char* deliveryId;
        const char* actionCode;
        bool save;
        QString reply;
        const char* result;
        const char* shownStart;
        QString states;
    } cases[] = {
        {"accepted send stamps the batch", "Palkkatietoilmoituksen lähetys", "20240115_1_2", "", true,
         statusResponse("3"), "3", "Tilakoodi 3=Voimassa.",
         u"20240115_1_2/3/ 20240115_1_2/3/ 20240115_2_1/3/ //"_s},
        {"rejected send stamps nothing", "Palkkatietoilmoituksen lähetys", "20240115_1_2", "", true,
         statusResponse("4", u"<DeliveryErrors>"_s + errorInfo("MSE0020", "schema") +
                                 u"</DeliveryErrors>"_s),
         "4", "Tilakoodi 4=Hylätty vastaanotossa.\r\nVirhekoodi MSE0020 Aineiston skeema", before},
        {"fault stamps the id with an empty state", "Palkkatietoilmoituksen lähetys", "20240115_1_2",
         "", true,
         u"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
         "<faultcode xmlns:a=\"x\">MSE0020</faultcode><faultstring>Schema</faultstring>"
         "</s:Fault></s:Body></s:Envelope>"_s,
         "", "\r\nVirhekoodi MSE0020 Aineisto on virheeellinen.\r\nSchema",
         u"20240115_1_2// 20240115_1_2// 20240115_2_1/3/ //"_s},
        {"WIS0420 is returned silently", "Palkkatietoilmoituksen tilan tarkistus", "20240115_1_1", "",
         true, statusResponse("0", u"<DeliveryErrors>"_s + errorInfo("WIS0420", "none") +
                                       u"</DeliveryErrors>"_s),
         "WIS0420", "", before},  // nothing shown: the caller asks again
        {"MSE0030 names the certificate", "Palkkatietoilmoituksen tilan tarkistus", "20240115_1_1",
         "", true,
         statusResponse("0", u"<DeliveryErrors>"_s + errorInfo("MSE0030", "denied") +
                                 u"</DeliveryErrors>"_s),
         "0", "Tulorekisteri palautti virhekoodin MSE0030 Osapuolella",
         u"20240115_1_1/0/ 20240115_1_1/0/ 20240115_2_1/3/ //"_s},
        {"invalid items keep the last code", "Palkkatietoilmoituksen tilan tarkistus",
         "20240115_1_1", "", true,
         statusResponse("5", u"<InvalidItems><Item><ItemId>20240115_1_1_12</ItemId><ItemErrors>"_s +
                                 errorInfo("IEV0010", "a") + errorInfo("IEV0020", "b") +
                                 u"</ItemErrors></Item></InvalidItems>"_s),
         "5", "Tilakoodi 5=Hylätty käsittelyssä.\r\nVirhekoodi IEV0010 a\r\nVirhekoodi IEV0020 b",
         u"20240115_1_1/5/ 20240115_1_1/5/IEV0020 20240115_2_1/3/ //"_s},
        {"valid items of a list check without saving", "Palkkatietoilmoituksen tilan tarkistus",
         "20240115_1_1", "3", false,
         statusResponse("3", u"<ValidItems><Item><ItemId>20240115_1_1_11</ItemId></Item></ValidItems>"_s),
         "3", "Tilakoodi 3=Voimassa.", before},
        {"invalidation from the list touches only that delivery", "Palkkatietoilmoituksen mitätöinti",
         "20240115_2_0", "3", true, statusResponse("3"), "6",
         "Palkkatietoilmoitus 20240115_2_0 mitätöitiin.", before},
        {"invalidation of the batch", "Palkkatietoilmoituksen mitätöinti", "20240115_1_1", "", true,
         statusResponse("3"), "6", "Palkkatietoilmoitus 20240115_1_1 mitätöitiin.",
         u"20240115_1_1/6/ 20240115_1_1/6/ 20240115_2_1/3/ //"_s},
        {"relay unavailable", "Palkkatietoilmoituksen lähetys", "20240115_1_2", "", true,
         u"Http code: 503"_s, "",
         "Tulorekisteri ei ole käytettävissä tai siihen ei saada yhteyttä.\r\nHttp code: 503", before},
        {"empty answer", "Palkkatietoilmoituksen lähetys", "20240115_1_2", "", true, QString(), "",
         "Palaute on tyhjä", before},
        {"echo", "Tarkistetaan yhteys tulorekisteriin (Echo)", "", "", true,
         u"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><EchoResponse>"
         "<Data>Echo</Data></EchoResponse></s:Body></s:Envelope>"_s,
         "", "Yhteys tulorekisteripalvelimeeen, testi (Echo): Yhteys on kunnossa.", before},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const ExchangeContext context{QString::fromUtf8(c.action), QString::fromLatin1(c.deliveryId),
                                      false, false};
        ReplyOutcome outcome = interpretReply(context, c.reply, texts);
        const PayBatch batch{QDate(2024, 1, 15), u"1"_s, QString::fromLatin1(c.actionCode), c.save};
        const QString result = applyWageReply(database, batch, context, outcome);
        EXPECT_EQ(result, QString::fromLatin1(c.result));
        const QString start = QString::fromUtf8(c.shownStart);
        EXPECT_EQ(outcome.shown.left(start.size()), start);
        if (start.isEmpty())
            EXPECT_TRUE(outcome.shown.isEmpty() && outcome.logLines.isEmpty());
        EXPECT_EQ(states(), c.states);
    }
}

TEST(RelayReply, ReaderSkipsSignaturesAndSubstitutesNoEntities) {
    const RelayReply reply = readRelayReply(
        u"<!DOCTYPE r [<!ENTITY e \"EXPANDED\">]><r><Signature><DeliveryDataStatus>9"
        "</DeliveryDataStatus></Signature><DeliveryDataStatus>2</DeliveryDataStatus>"
        "<ErrorInfo><ErrorCode>A&amp;B</ErrorCode><ErrorMessage>&e;</ErrorMessage></ErrorInfo></r>"_s);
    ASSERT_TRUE(reply.wellFormed);
    EXPECT_EQ(reply.status, u"2"_s);
    ASSERT_EQ(reply.errors.size(), 1);
    EXPECT_EQ(reply.errors[0].code, u"A&B"_s);
    EXPECT_FALSE(reply.errors[0].message.contains(u"EXPANDED"_s));
    EXPECT_FALSE(readRelayReply(u"<html><body>502</body>"_s).wellFormed);
}

}  // namespace
}  // namespace kx::test
