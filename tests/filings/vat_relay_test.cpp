// The VAT REST relay client against a loopback stand-in of the relay page:
// the fields of each service mode and window, the records the builders make
// as the stand-in checks them, the reading of every kind of answer, and the
// keys and passwords kept out of logs and messages.

#include "filings/vat/vat_relay.h"
#include "core/context.h"
#include "core/ini_settings.h"
#include "filings/vat/eu_summary.h"
#include "filings/vat/vat_return.h"
#include "filings/vat_company.h"
#include "filings/vat_relay_standin.h"
#include "platform/secrets/secrets.h"
#include "platform/ui/prompt.h"

#include "runtime/http_client.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings::vat;
namespace db = kx::platform::db;

class VatRelay : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        bookkeeping = companyFromTemplate(
            u"KIRJA"_s, folder.file(u"KP012024.mdb"_s),
            {u"INSERT INTO [Määrittelyt] ([Yhtiön nimi], [YTunnus], [Yhteyshenkilo], [Puhelin]) "
             "VALUES ('Testi Oy', '7654321-0', 'Matti & Maija O''Brien', '+358 40 123 4567')"_s,
             u"INSERT INTO Tilit (Tilinumero, Tilikoodi) VALUES ('2939', Null), ('2940', Null)"_s,
             u"INSERT INTO [Päiväkirja] ([Tosite], [Päiväys], [Tili], [Tyvikoodi], [Vienti mk]) "
             "VALUES (1, #05/10/2024#, '2939', '301', -240.00), (2, #05/12/2024#, '2940', '307', 100.00)"_s});
        sales = companyFromTemplate(
            u"LASKU"_s, folder.file(u"Laskut001.mdb"_s),
            {u"DELETE FROM Yhtio"_s,
             u"INSERT INTO Yhtio (Nimi, YTunnus, Yhteyshenkilo, Puhelin) VALUES "
             "('Myynti Oy', 'FI76543210', 'Liisa', '0401234567')"_s,
             u"INSERT INTO Asiakk (Asiakasnum, Nimi, YTunnus) VALUES (1, 'Käufer GmbH', 'DE123456789')"_s,
             u"INSERT INTO Laskut (Laskunro, As_nro, Paivays, Laskutyyppi, ALV_netto) VALUES "
             "(1, 1, #05/03/2024#, 'EU-TAVARA', 1000.00)"_s});
    }
    void TearDown() override {
        bookkeeping = db::Database();
        sales = db::Database();
    }
    QString periodicRecord() {
        VatReturnRequest r;
        r.period = 4;
        r.year = u"2024"_s;
        r.businessId = u"7654321-0"_s;
        r.clock = QDateTime(QDate(2024, 6, 12), QTime(9, 5, 7));
        r.producerId = u"2222222-2"_s;
        r.correctionReason = u"332 Laskuvirhe/Ilmoituksen täyttövirhe"_s;
        r.relief =
            VatRelief{*platform::Money::parse(u"20000"_s), *platform::Money::parse(u"1000"_s),
                      *platform::Money::parse(u"666.67"_s), u"3 Alv-velvollisuus päättynyt"_s};
        r.cashBasis = true;
        return HaeDataALV(HaeAlvTiedotKirjanpidosta(bookkeeping, r).rows);
    }
    QString euRecord() {
        EuSummaryRequest r;
        r.month = u"5"_s;
        r.year = u"2024"_s;
        r.fileName = folder.file(u"alv.txt"_s);
        r.clock = QDateTime(QDate(2024, 6, 12), QTime(9, 5, 7));
        r.producerId = u"2222222-2"_s;
        r.memberStates = memberStates();
        return HaeDataALVYVI(MuodostaYhteenvetoilmoitus(sales, r).rows);
    }

    TempFolder folder;
    VatRelayStandIn relay;
    platform::ui::ScriptedPrompts prompts;
    db::Database bookkeeping, sales;
    const VatSettings settings = standInVatSettings();
};

TEST_F(VatRelay, EachModeSendsItsFieldsInTheRelaysOrder) {
    const QStringList periodicNames = {u"username"_s,
                                       u"password"_s,
                                       u"dataowner"_s,
                                       u"vuosi"_s,
                                       u"kausi"_s,
                                       u"alvilm"_s,
                                       u"contactperson"_s,
                                       u"contactphone"_s,
                                       u"serviceurl"_s,
                                       u"client_version"_s,
                                       u"test"_s,
                                       u"verosoftwareid"_s,
                                       u"ocpapimsubscriptionkey"_s};
    const struct Case {
        const char* name;
        VatWindow window;
        bool test, surface;
        const char* user;
        const char* password;
        const char* owner;
        const char* url;
        const char* testField;
        const char* software;
        const char* modeLine;
    } cases[] = {
        {"periodic production", VatWindow::PeriodicReturn, false, false, "7654321-0", "sala&=+\xE4",
         "7654321-0", "https://prod.vero.invalid/Return/SAT/FileVATReturn/v1", "0", "2222222-2",
         "VeroAPI - FileVATReturn"},
        {"periodic sandbox", VatWindow::PeriodicReturn, true, false, "7654321-0", "sala&=+\xE4",
         "7654321-0", "https://sandbox.vero.invalid/Return/SAT/FileVATReturn/v1", "1", "2222222-2",
         "Testi - Hiekkalaatikko - FileVATReturn"},
        {"periodic surface test", VatWindow::PeriodicReturn, false, true, "1111111-1",
         "Pinta2024Salasan", "1111111-1",
         "https://pinta.vero.invalid/FIS/Return/SAT/Test/FileVATReturn/v1", "0", "1111111-1",
         "Testi - Pintatesti - FileVATReturn"},
        {"periodic both boxes", VatWindow::PeriodicReturn, true, true, "1111111-1",
         "Pinta2024Salasan", "1111111-1",
         "https://pinta.vero.invalid/FIS/Return/SAT/Test/FileVATReturn/v1", "1", "1111111-1",
         "Testi - Pintatesti - FileVATReturn"},
        {"EU production", VatWindow::EuSummary, false, false, "7654321-0", "sala&=+\xE4",
         "7654321-0", "https://prod.vero.invalid/Return/SAT/FileECSalesList/v1", "0", "2222222-2",
         "VeroAPI - FileECSalesList"},
        {"EU sandbox", VatWindow::EuSummary, true, false, "7654321-0", "sala&=+\xE4", "7654321-0",
         "https://sandbox.vero.invalid/Return/SAT/FileECSalesList/v1", "1", "2222222-2",
         "Testi - Hiekkalaatikko - FileECSalesList"},
        {"EU surface test", VatWindow::EuSummary, false, true, "1111111-1", "Pinta2024Salasan",
         "7654321-0", "https://pinta.vero.invalid/Return/SAT/Test/FileECSalesList/v1", "0",
         "2222222-2", "Testi - Pintatesti - FileECSalesList"},
        {"EU both boxes", VatWindow::EuSummary, true, true, "1111111-1", "Pinta2024Salasan",
         "7654321-0", "https://pinta.vero.invalid/Return/SAT/Test/FileECSalesList/v1", "1",
         "2222222-2", "Testi - Pintatesti - FileECSalesList"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool periodic = c.window == VatWindow::PeriodicReturn;
        const VatLogin login{u"7654321-0"_s, u"sala&=+ä"_s, u"7654321-0"_s, c.test, c.surface};
        const QString record = periodic ? periodicRecord() : euRecord();
        const VatExchange x =
            sendByVeroAPI(c.window, periodic ? bookkeeping : sales, settings, login, u"2024-05"_s,
                          record, periodic ? u"FileVATReturn"_s : u"FileECSalesList"_s);
        // The stand-in accepted the record: it found no fault in it.
        EXPECT_TRUE(x.reply.accepted) << x.raw.toStdString();
        const FormFields f = relay.lastFields();
        QStringList names;
        for (const auto& field : f) names << field.first;
        const QStringList euNames = periodicNames + QStringList{u"getdata"_s, u"form"_s};
        EXPECT_EQ(names, periodic ? periodicNames : euNames);
        EXPECT_EQ(fieldOf(f, u"username"_s), QByteArray(c.user));
        EXPECT_EQ(fieldOf(f, u"password"_s), QByteArray(c.password));
        EXPECT_EQ(fieldOf(f, u"dataowner"_s), QByteArray(c.owner));
        EXPECT_EQ(fieldOf(f, u"vuosi"_s), "2024");
        EXPECT_EQ(fieldOf(f, u"kausi"_s), "05");
        EXPECT_EQ(QString::fromUtf8(fieldOf(f, u"alvilm"_s)), record);
        EXPECT_EQ(fieldOf(f, u"serviceurl"_s), QByteArray(c.url));
        EXPECT_EQ(fieldOf(f, u"test"_s), QByteArray(c.testField));
        EXPECT_EQ(fieldOf(f, u"verosoftwareid"_s), QByteArray(c.software));
        EXPECT_EQ(fieldOf(f, u"ocpapimsubscriptionkey"_s), "0123456789abcdef0123456789abcdef");
        if (periodic) {
            // A "&" in the name and a "+358" telephone arrive intact.
            EXPECT_EQ(QString::fromUtf8(fieldOf(f, u"contactperson"_s)), u"Matti & Maija OBrien"_s);
            EXPECT_EQ(fieldOf(f, u"contactphone"_s), "+358 40 123 4567");
        } else {
            EXPECT_EQ(fieldOf(f, u"contactphone"_s), "p 0401234567");
            EXPECT_EQ(fieldOf(f, u"getdata"_s), "0");
            EXPECT_EQ(fieldOf(f, u"form"_s), "VSRALVYV");
        }
        const bool testing = c.test || c.surface;
        const QString done = periodic ? u"Alv-ilmoitus 2024-05 lähetetty."_s
                                      : u"Alv-yhteenvetoilmoitus 2024-05 lähetetty."_s;
        const QString prefix = testing ? u"Testi - "_s : QString();
        const QStringList expected = {prefix + (periodic ? u"Alv-ilmoituksen lähetys"_s
                                                         : u"Alv-yhteenvetoilmoituksen lähetys"_s),
                                      QString::fromUtf8(c.modeLine), prefix + done};
        EXPECT_EQ(x.reply.logLines, expected);
        EXPECT_EQ(x.reply.message, prefix + done);
        EXPECT_TRUE(x.reply.confirmation);
        // The key and the passwords are handed on, never told.
        for (const QString& line : x.reply.logLines + QStringList{x.reply.message})
            for (const QString& secret :
                 {settings.subscriptionKey, settings.surfaceTestPassword, login.password})
                EXPECT_FALSE(line.contains(secret));
    }
}

TEST_F(VatRelay, TheStandInRefusesARecordThatBreaksTheFieldTable) {
    EXPECT_TRUE(recordFaults(periodicRecord(), u"VSRALVKV"_s).isEmpty());
    EXPECT_TRUE(recordFaults(euRecord(), u"VSRALVYV"_s).isEmpty());
    const QString broken = u"000:VSRALVKV\r\n010:7654321-0\r\n198:120620240905\r\n301:240.00"_s;
    EXPECT_EQ(recordFaults(broken, u"VSRALVKV"_s),
              (QStringList{u"999 is not last"_s, u"198 out of order"_s, u"198 is not 14 digits"_s,
                           u"301 is no amount"_s}));
    const VatExchange x = sendByVeroAPI(VatWindow::PeriodicReturn, bookkeeping, settings,
                                        VatLogin{u"7654321-0"_s, u"s"_s, u"7654321-0"_s},
                                        u"2024-05"_s, broken, u"FileVATReturn"_s);
    EXPECT_FALSE(x.reply.accepted);
    EXPECT_EQ(
        x.reply.message,
        u"Virhekoodi - Vero API: 400. Haku epäonnistui, tietopyyntö palvelimelle virheellinen."_s);
}

TEST_F(VatRelay, MissingContactDataOrLoginStopsBeforeAnythingIsSent) {
    bookkeeping.execute(u"UPDATE [Määrittelyt] SET Puhelin = Null"_s);
    VatExchange x = sendByVeroAPI(VatWindow::PeriodicReturn, bookkeeping, settings,
                                  VatLogin{u"7654321-0"_s, u"s"_s, u"7654321-0"_s}, u"2024-05"_s,
                                  u"0"_s, u"GETVATPeriods"_s);
    EXPECT_EQ(x.reply.message,
              u"Yhteyshenkilö ja/tai puhelinnumero puuttuu. Merkitse yhteyshenkilön "
              "nimi ja puhelinnumero yhtiön tietoihin."_s);
    EXPECT_TRUE(x.reply.logLines.isEmpty());
    x = sendByVeroAPI(VatWindow::EuSummary, sales, settings, VatLogin{{}, u"s"_s, u"1"_s},
                      u"2024-05"_s, u"0"_s, u"getdata"_s);
    EXPECT_EQ(x.reply.message, u"Lähettäjän y-tunnus puuttuu."_s);
    x = sendByVeroAPI(VatWindow::EuSummary, sales, settings, VatLogin{u"1"_s, {}, u"1"_s},
                      u"2024-05"_s, u"0"_s, u"getdata"_s);
    EXPECT_EQ(x.reply.message, u"Salasana puuttuu."_s);
    EXPECT_TRUE(relay.server.requests().empty());
}

// With no relay host set the login and the return went to "https:///…";
// now nothing is sent and the message names the settings row.
TEST_F(VatRelay, WithoutARelayHostNothingIsSentAndTheSettingIsNamed) {
    runtime::HttpClientConfig config = runtime::httpClientConfig();
    config.relayHost.clear();
    runtime::setHttpClientConfig(config);
    for (VatWindow window : {VatWindow::PeriodicReturn, VatWindow::EuSummary}) {
        const VatExchange x = sendByVeroAPI(window, window == VatWindow::EuSummary ? sales : bookkeeping,
                                            settings, VatLogin{u"7654321-0"_s, u"s"_s, u"7654321-0"_s},
                                            u"2024-05"_s, u"0"_s, u"GETVATPeriods"_s);
        EXPECT_FALSE(x.reply.accepted);
        EXPECT_EQ(x.reply.message,
                  u"Välityspalvelinta ei ole asetettu, eikä mitään lähetetty. Merkitse se "
                  "kohtaan Asetukset › Verkkopalvelujen asetukset › Välityspalvelin."_s);
    }
    EXPECT_TRUE(relay.server.requests().empty());
    EXPECT_TRUE(prompts.shown().empty());
}

// Nor does a return go to a tax service whose address nobody set.
TEST_F(VatRelay, WithoutTheServiceAddressNothingIsSentAndTheSettingIsNamed) {
    const struct {
        bool test, surface;
        const char* row;
    } cases[] = {{false, false, "Arvonlisäveroilmoitus, tuotantopalvelu"},
                 {true, false, "Arvonlisäveroilmoitus, testipalvelu"},
                 {false, true, "Arvonlisäveroilmoitus, pintatestipalvelu"}};
    VatSettings unset = settings;
    unset.productionAddress.clear();
    unset.sandboxAddress.clear();
    unset.surfaceTestAddress.clear();
    for (const auto& c : cases) {
        VatLogin login{u"7654321-0"_s, u"s"_s, u"7654321-0"_s};
        login.test = c.test;
        login.surfaceTest = c.surface;
        const VatExchange x = sendByVeroAPI(VatWindow::PeriodicReturn, bookkeeping, unset, login,
                                            u"2024-05"_s, u"0"_s, u"GETVATPeriods"_s);
        EXPECT_EQ(x.reply.message, u"Palvelun osoitetta ei ole asetettu, eikä mitään lähetetty. "
                                   "Merkitse se kohtaan Asetukset › Verkkopalvelujen asetukset › "_s +
                                       QString::fromUtf8(c.row) + u'.');
    }
    EXPECT_TRUE(relay.server.requests().empty());
}

TEST_F(VatRelay, QueriesAndTheListOfSentSummariesComeBack) {
    relay.setQueryAnswer(u"GETVATPeriods"_s, R"({"FilingPeriod":[{"Period":"2024-03-31"}]})");
    relay.setQueryAnswer(u"getdata"_s, R"([{"period":"2024-05"}])");
    VatExchange x = sendByVeroAPI(VatWindow::PeriodicReturn, bookkeeping, settings,
                                  VatLogin{u"7654321-0"_s, u"s"_s, u"7654321-0"_s}, u"2024-01"_s,
                                  u"0"_s, u"GETVATPeriods"_s);
    EXPECT_TRUE(x.reply.accepted);
    EXPECT_EQ(x.answer, uR"({"FilingPeriod":[{"Period":"2024-03-31"}]})"_s);
    EXPECT_EQ(x.reply.logLines,
              (QStringList{u"Alv-ilmoitus, vuoden verokaudet"_s, u"VeroAPI - GETVATPeriods"_s,
                           u"Lista vuoden alv-ilmoituksista haettiin"_s}));
    x = sendByVeroAPI(VatWindow::EuSummary, sales, settings,
                      VatLogin{u"7654321-0"_s, u"s"_s, u"1"_s}, u"2024-05"_s, u"0"_s, u"getdata"_s);
    EXPECT_EQ(x.answer, QString());
    EXPECT_EQ(x.raw, uR"([{"period":"2024-05"}])"_s);
    EXPECT_EQ(fieldOf(relay.lastFields(), u"getdata"_s), "1");
    EXPECT_EQ(x.reply.logLines, QStringList{u"VeroAPI - getdata"_s});
}

TEST_F(VatRelay, ATransportFailureTellsThatTheConnectionIsMissing) {
    relay.server.enqueue(ScriptedResponse::closeWithoutAnswer());
    prompts.answer(platform::ui::answer::Ok);
    const VatExchange x = sendByVeroAPI(VatWindow::PeriodicReturn, bookkeeping, settings,
                                        VatLogin{u"7654321-0"_s, u"s"_s, u"7654321-0"_s},
                                        u"2024-05"_s, u"0"_s, u"GETVATPeriods"_s);
    EXPECT_FALSE(x.reply.accepted);
    EXPECT_EQ(x.reply.message,
              u"Internet yhteys ei ole käytettävissä. Tarkista yhteys ja yritä uudelleen."_s);
    EXPECT_EQ(x.reply.logLines.last(), x.reply.message);
}

TEST(VatReplies, EveryAnswerHasItsLogLineMessageAndResult) {
    const QString long600 = QString(600, u'x');
    const auto fixture = [](const char* name) {
        return QString::fromUtf8(
            readFileBytes(fixturePath(u"vat_relay/"_s + QString::fromLatin1(name))));
    };
    const QString periods1040 = u"Virhekoodi: 1040\r\nSelite: Toiminta ei sallittu\r\nLisäkoodi: "
                                "1040\r\nLisätieto: \r\nValtuus puuttuu"_s;
    const QString unexpected =
        u"Palvelimen virheilmoitus: 'An unexpected error occurred'. Jos varmenne "
        "on uusi, niin se ei ole välttämättä vielä käytettävissä. Yritä siinä "
        "tapauksessa myöhemmin uudelleen."_s;
    const QString e1040 =
        u"Virhetilanne: 1040 - Toiminta ei sallittu. Yrityksen vastuuhenkilön on "
        "lisättävä lähettävälle yritykselle valtuus hoitaa veroasiointia. Valtuus "
        "lisätään Suomi.fi-valtuuksien verkkosivuilla."_s;
    const QString page400 =
        u"Virhekoodi - Vero API: 400. Haku epäonnistui, tietopyyntö palvelimelle virheellinen."_s;
    const QString page403 =
        u"Virhekoodi - Vero API: 403. Haku epäonnistui, yhteys palvelimelle estetty."_s;
    const QString page500 = u"<html><head><title>500 Internal</title></head></html>"_s;
    const auto title = [](const char* t) {
        return u"<html><head><TITLE>"_s + QString::fromLatin1(t) + u"</TITLE></head></html>"_s;
    };
    const struct Case {
        const char* name;
        VatWindow window;
        QString method;
        QString reply;
        bool accepted;
        QString log;  // the one line
        QString message;
    } cases[] = {
        {"accepted return", VatWindow::PeriodicReturn, u"FileVATReturn"_s,
         uR"({"AcceptedTimestamp":"2024-06-12T09:05:07Z"})"_s, true,
         u"Alv-ilmoitus 2024-05 lähetetty."_s, u"Alv-ilmoitus 2024-05 lähetetty."_s},
        // An error that mentions the key is no acceptance.
        {"error text naming AcceptedTimestamp", VatWindow::PeriodicReturn, u"FileVATReturn"_s,
         uR"({"statusCode":400,"message":"AcceptedTimestamp missing"})"_s, false,
         u"Virhetilanne: 400 - AcceptedTimestamp missing"_s,
         u"Virhetilanne: 400 - AcceptedTimestamp missing"_s},
        {"error object holding AcceptedTimestamp", VatWindow::EuSummary, u"FileECSalesList"_s,
         uR"({"ErrorCode":"E1","ErrorText":"Hylätty","AcceptedTimestamp":"x"})"_s, false,
         u"Virhetilanne: E1 - Hylätty"_s, u"Virhetilanne: E1 - Hylätty"_s},
        {"accepted summary", VatWindow::EuSummary, u"FileECSalesList"_s,
         uR"({"Receipt":{"AcceptedTimestamp":"2024-06-12"}})"_s, true,
         u"Alv-yhteenvetoilmoitus 2024-05 lähetetty."_s,
         u"Alv-yhteenvetoilmoitus 2024-05 lähetetty."_s},
        {"1040 periodic", VatWindow::PeriodicReturn, u"FileVATReturn"_s,
         uR"({"ErrorCode":1040,"ErrorText":"Not allowed","ErrorDescriptionFI":"Ei valtuutta"})"_s,
         false,
         u"Virhekoodi: 1040\r\nSelite: Not allowed\r\nLisäkoodi: \r\nLisätieto: \r\nEi valtuutta"_s,
         u"Virhekoodi: 1040\r\nSelite: Not allowed\r\nLisäkoodi: \r\nLisätieto: \r\nEi valtuutta"_s},
        {"1040 EU", VatWindow::EuSummary, u"FileECSalesList"_s,
         uR"({"ErrorCode":1040,"ErrorText":"Not allowed"})"_s, false,
         u"Virhetilanne: 1040 - Not allowed"_s, e1040},
        {"title 204 periodic", VatWindow::PeriodicReturn, u"GETVATPeriods"_s,
         title("204 No Content"), false,
         u"Virhekoodi - Vero API: 204. Haku epäonnistui, palvelimen vastaus tyhjä."_s,
         u"Virhekoodi - Vero API: 204. Haku epäonnistui, palvelimen vastaus tyhjä."_s},
        {"title 204 EU", VatWindow::EuSummary, u"FileECSalesList"_s, title("204 No Content"), false,
         u"Virhekoodi - Vero API: 204. Toiminta epäonnistui, palvelimen vastaus tyhjä."_s,
         u"Virhekoodi - Vero API: 204. Toiminta epäonnistui, palvelimen vastaus tyhjä."_s},
        {"title 301 EU", VatWindow::EuSummary, u"FileECSalesList"_s, title("301 Moved"), false,
         u"Virhekoodi - Vero API: 301. Toiminta epäonnistui, palvelimen vastaus tyhjä."_s,
         u"Virhekoodi - Vero API: 301. Toiminta epäonnistui, palvelimen vastaus tyhjä."_s},
        {"title 301 periodic", VatWindow::PeriodicReturn, u"FileVATReturn"_s, title("301 Moved"),
         false, u"Virhetilanne: "_s + title("301 Moved"), u"Virhetilanne: "_s + title("301 Moved")},
        {"title 400", VatWindow::PeriodicReturn, u"FileVATReturn"_s, title("400 Bad"), false,
         page400, page400},
        {"title 403", VatWindow::EuSummary, u"FileECSalesList"_s, title("403 Forbidden"), false,
         page403, page403},
        {"title 500", VatWindow::PeriodicReturn, u"FileVATReturn"_s, page500, false,
         u"Virhetilanne: "_s + page500, u"Virhetilanne: "_s + page500},
        {"{} periodic", VatWindow::PeriodicReturn, u"GETFiledVATReturn"_s, u"{}"_s, false,
         u"Tietoja ei löydy"_s, QString()},
        {"{} EU", VatWindow::EuSummary, u"FileECSalesList"_s, u"{}"_s, false, u"Tietoja ei löydy"_s,
         u"Tietoja ei löydy"_s},
        {"missing periodic", VatWindow::PeriodicReturn, u"GETFiledVATReturn"_s,
         uR"({"Status":"Missing"})"_s, false, u"Tietoja ei löydy"_s, u"Tietoja ei löydy"_s},
        {"missing EU", VatWindow::EuSummary, u"FileECSalesList"_s, uR"({"Status":"Missing"})"_s,
         false, uR"({"Status":"Missing"})"_s, uR"({"Status":"Missing"})"_s},
        {"unexpected periodic", VatWindow::PeriodicReturn, u"FileVATReturn"_s,
         u"An unexpected error occurred."_s, false, unexpected, unexpected},
        {"unexpected EU", VatWindow::EuSummary, u"FileECSalesList"_s,
         u"An unexpected error occurred."_s, false, u"An unexpected error occurred."_s,
         u"An unexpected error occurred."_s},
        {"600 characters periodic", VatWindow::PeriodicReturn, u"FileVATReturn"_s, long600, false,
         long600.left(512), long600.left(512)},
        {"600 characters EU", VatWindow::EuSummary, u"FileECSalesList"_s, long600, false, long600,
         long600},
        {"empty periodic", VatWindow::PeriodicReturn, u"FileVATReturn"_s, QString(), false,
         u"Tietoja ei löydy / palvelin palautti tyhjän vastauksen."_s,
         u"Tietoja ei löydy / palvelin palautti tyhjän vastauksen."_s},
        {"empty EU", VatWindow::EuSummary, u"FileECSalesList"_s, QString(), false, QString(),
         QString()},
        // The service's template answer is no list of periods.
        {"periods template", VatWindow::PeriodicReturn, u"GETVATPeriods"_s,
         uR"({"FilingPeriod":"string"})"_s, false, uR"({"FilingPeriod":"string"})"_s,
         uR"({"FilingPeriod":"string"})"_s},
        {"periods", VatWindow::PeriodicReturn, u"GETVATPeriods"_s, uR"({"FilingPeriod":[]})"_s,
         true, u"Lista vuoden alv-ilmoituksista haettiin"_s, QString()},
        // An error object is an error whatever else it holds.
        {"error object holding SubmittedDate", VatWindow::PeriodicReturn,
         u"GETFiledVATReturn"_s, fixture("filed_error_500.json"), false,
         u"Virhetilanne: 500 - Palvelu ei vastaa"_s, u"Virhetilanne: 500 - Palvelu ei vastaa"_s},
        {"error object holding a period list", VatWindow::PeriodicReturn, u"GETVATPeriods"_s,
         fixture("periods_error_1040.json"), false, periods1040, periods1040},
        {"a text naming SubmittedDate", VatWindow::PeriodicReturn, u"GETFiledVATReturn"_s,
         uR"(["SubmittedDate"])"_s, false, uR"(["SubmittedDate"])"_s, uR"(["SubmittedDate"])"_s},
        {"periods template inside the list", VatWindow::PeriodicReturn, u"GETVATPeriods"_s,
         uR"({"FilingPeriod":[{"Period":"string"}]})"_s, false,
         uR"({"FilingPeriod":[{"Period":"string"}]})"_s,
         uR"({"FilingPeriod":[{"Period":"string"}]})"_s},
        {"list of sent summaries that is an error", VatWindow::EuSummary, u"getdata"_s,
         fixture("list_error_1040.json"), false, u"Virhetilanne: 1040 - Toiminta ei sallittu"_s,
         e1040},
        {"filed return", VatWindow::PeriodicReturn, u"GETFiledVATReturn"_s,
         uR"({"Status":"Processed","SubmittedDate":"2024-04-12"})"_s, true,
         u"Alv-ilmoitus haettiin"_s, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VatReply r = readVatReply(c.window, c.method, u"2024-05"_s, c.reply);
        EXPECT_EQ(r.accepted, c.accepted);
        EXPECT_EQ(r.logLines, QStringList{c.log});
        EXPECT_EQ(r.message, c.message);
    }
}

TEST(VatReplies, TextSearchOfJsonValues) {
    const QString text = uR"({"ErrorCode":"E1","Inner":{"ErrorCode":123,"ErrorReference": "R"}})"_s;
    EXPECT_EQ(haeJsonArvo(text, u"ErrorCode"_s, 0), u"E1"_s);
    EXPECT_EQ(haeJsonArvo(text, u"ErrorCode"_s, 1), u"E1"_s);
    EXPECT_EQ(haeJsonArvo(uR"({"ErrorCode":123})"_s, u"ErrorCode"_s, 0), u"123"_s);
    EXPECT_EQ(haeJsonArvo(uR"({"ErrorCode":123})"_s, u"ErrorCode"_s, 1), QString());
    EXPECT_EQ(haeJsonArvo(text, u"ErrorReference"_s, 0), u" R"_s);
    EXPECT_EQ(haeJsonArvo(text, u"ErrorReference"_s, 1), QString());
    EXPECT_EQ(textToLogLine(QDateTime(QDate(2024, 6, 12), QTime(9, 5, 7)), u"x"_s),
              u"12.06.2024 09.05.07 - x"_s);
    EXPECT_EQ(textToLogLine(QDateTime::currentDateTime(), QString()), QString());
}

// A plain key found in the settings is used and stored again protected.
TEST(VatSettingsStore, APlainSecretIsReadAndRewrittenProtected) {
    TempFolder folder;
    QStandardPaths::setTestModeEnabled(true);
    core::OhjelmaKoodi = u"TESTI-VatSettings"_s;
    platform::secrets::setKeyFolder(folder.path() + u"keys/"_s);
    QFile::remove(core::registryStoreFile());
    core::WriteSetting(u"HKCU"_s, u"Alv"_s, u"Tilausavain"_s, u"S"_s,
                       u"abcdef0123456789abcdef0123456789"_s);
    EXPECT_EQ(readProtectedVatSetting(u"Tilausavain"_s), u"abcdef0123456789abcdef0123456789"_s);
    const QString stored = core::ReadUserSettingText(u"Alv"_s, u"Tilausavain"_s);
    EXPECT_TRUE(platform::secrets::isProtected(stored)) << stored.toStdString();
    EXPECT_EQ(readProtectedVatSetting(u"Tilausavain"_s), u"abcdef0123456789abcdef0123456789"_s);
    QFile::remove(core::registryStoreFile());
    platform::secrets::setKeyFolder(QString());
    QStandardPaths::setTestModeEnabled(false);
    core::resetContext();
}

}  // namespace
}  // namespace kx::test
