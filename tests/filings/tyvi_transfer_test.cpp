// The e-filing transfer through the relay stand-in: the two pages' bodies,
// the answers "000", "003 " and the errors, the log of accepted transfers
// with its readers, the login data and the checks of the window's buttons.

#include "filings/efiling/frmTyvi.h"
#include "filings/efiling/tyvi_log.h"
#include "filings/efiling/tyvi_transfer.h"

#include "core/settings_texts.h"
#include "filings/efiling_fixture.h"
#include "filings/relay_standin.h"

#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings::efiling;
namespace ui = kx::platform::ui;

std::vector<std::pair<QString, QString>> pairsOf(const QByteArray& body) {
    std::vector<std::pair<QString, QString>> pairs;
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        pairs.emplace_back(QUrl::fromPercentEncoding(pair.left(eq)),
                           QUrl::fromPercentEncoding(pair.mid(eq + 1)));
    }
    return pairs;
}

TyviLogin login() {
    return {u"1234567-1"_s, u"KATSO1"_s, u"Käyttäjä+1"_s, u"p&ss=ä+%"_s, true};
}

shell::EfilingTransfer transfer() {
    shell::EfilingTransfer t;
    t.kausi = u"2026-05"_s;
    t.jakso = u"Kuukausi"_s;
    t.lomakenumero = u"1001"_s;
    t.lomake = u"TyEL+ilmoitus"_s;
    t.postdata = u"000:VSRTASKV\r\n053:2026\r\n999:1\r\n"_s;
    return t;
}

class TyviTransfer : public EfilingCompany {
  protected:
    void SetUp() override {
        EfilingCompany::SetUp();
        setTyviSettings({u"relay.example/tyvi"_s, u"https://relay.example/"_s,
                         u"https://ilmoitin.example/"_s, u"Ilmoitin.fi"_s});
    }
    void TearDown() override {
        setTyviSettings({});
        EfilingCompany::TearDown();
    }
    int logRows() { return value(u"SELECT COUNT(*) FROM Tyvilahetykset"_s).toInt(); }
    LoopbackRelay relay;
};

TEST_F(TyviTransfer, AcceptedSendPostsTheElevenPairsOnceEncodedAndIsLogged) {
    relay.server.enqueue(ScriptedResponse::text(200, "000 Vastaanotettu 000 OK"));
    ASSERT_TRUE(TyviLahetys(database, transfer(), login(), TyviToiminto::Laheta));
    const auto requests = relay.server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, QByteArray("/tyvi/report_to_db.php"));
    EXPECT_EQ(requests[0].header("Content-Type"),
              QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(requests[0].header("Accept-Encoding"), QByteArray("UTF-8"));
    const auto pairs = pairsOf(requests[0].body);
    const std::vector<std::pair<QString, QString>> expected{
        {u"username"_s, u"1234567-1"_s},
        {u"password"_s, u"p&ss=ä+%"_s},
        {u"software"_s, softwareText()},
        {u"test"_s, QString()},
        {u"katso-id"_s, u"KATSO1"_s},
        {u"protocol"_s, u"https"_s},
        {u"remoteurl"_s, u"https://ilmoitin.example/"_s},
        {u"period"_s, u"2026-05"_s},
        {u"period_length"_s, u"Kuukausi"_s},
        {u"form"_s, u"TyEL+ilmoitus"_s},
        {u"records"_s, u"000:VSRTASKV<br>053:2026<br>999:1"_s}};
    EXPECT_EQ(pairs, expected);
    EXPECT_TRUE(softwareText().startsWith(u"KX4700 "_s));
    EXPECT_EQ(prompts.last().prompt, u"Vastaanotettu OK"_s);

    ASSERT_EQ(logRows(), 1);
    platform::db::Recordset rs = database.openRecordset(
        u"SELECT Kohdekausi, Ilmoitusjakso, Lomakenumero, Lomake, Lahettaja, Lahetysosoite, "
        "Tiedosto, Lahetysaika FROM Tyvilahetykset"_s,
        platform::db::RecordsetType::Snapshot);
    EXPECT_EQ(rs.value(0).toText(), u"2026-05"_s);
    EXPECT_EQ(rs.value(1).toText(), u"Kuukausi"_s);
    EXPECT_EQ(rs.value(2).toText(), u"1001"_s);
    EXPECT_EQ(rs.value(3).toText(), u"TyEL+ilmoitus"_s);
    EXPECT_EQ(rs.value(4).toText(), u"1234567-1"_s);
    EXPECT_EQ(rs.value(5).toText(), relay.server.hostAndPort());
    EXPECT_EQ(rs.value(6).toText(), u"000:VSRTASKV\r\n053:2026\r\n999:1"_s);
    EXPECT_EQ(rs.value(7).toDate(), QDate::currentDate());
}

TEST_F(TyviTransfer, SamePeriodAnsweredYesPostsOnceMoreAndASecondOneIsRefused) {
    const struct {
        const char* second;
        bool accepted;
    } cases[] = {{"000 OK", true}, {"003 Ilmoitus on jo", false}};
    for (const auto& c : cases) {
        relay.server.enqueue(ScriptedResponse::text(200, "003 Ilmoitus on jo"));
        relay.server.enqueue(ScriptedResponse::text(200, c.second));
        prompts.answer(ui::answer::Yes);
        const int before = logRows();
        const auto posted = relay.server.requests().size();
        EXPECT_EQ(TyviLahetys(database, transfer(), login(), TyviToiminto::Laheta), c.accepted);
        const auto requests = relay.server.requests();
        ASSERT_EQ(requests.size(), posted + 2) << c.second;
        EXPECT_EQ(requests[posted + 1].body, requests[posted].body + "&add=1");
        EXPECT_EQ(logRows(), before + (c.accepted ? 1 : 0)) << c.second;
    }
    // The question itself.
    EXPECT_EQ(prompts.shown()[0].prompt,
              u"003 Ilmoitus on jo\r\n\r\nTallennetaanko uusi ilmoitus samalta jaksolta?"_s);
    EXPECT_EQ(prompts.last().prompt, u"Virhetilanne\r\n\r\n003 Ilmoitus on jo"_s);
}

TEST_F(TyviTransfer, SamePeriodAnsweredNoAndOtherAnswersAreRefusals) {
    prompts.answer(ui::answer::No);
    relay.server.enqueue(ScriptedResponse::text(200, "003 jo"));
    EXPECT_FALSE(TyviLahetys(database, transfer(), login(), TyviToiminto::Laheta));
    EXPECT_EQ(relay.server.requests().size(), 1u);
    const QByteArray longAnswer = "virhe " + QByteArray(600, 'x');
    const struct {
        QByteArray answer;
    } cases[] = {{"003"}, {"003jo"}, {"Kirjautuminen epäonnistui"}, {""}, {longAnswer}};
    for (const auto& c : cases) {
        relay.server.enqueue(ScriptedResponse::text(200, c.answer));
        EXPECT_FALSE(TyviLahetys(database, transfer(), login(), TyviToiminto::Laheta));
        EXPECT_EQ(prompts.last().prompt,
                  u"Virhetilanne\r\n\r\n"_s + QString::fromUtf8(c.answer).left(500));
    }
    EXPECT_EQ(logRows(), 0);
}

TEST_F(TyviTransfer, CheckPostsTheRecordsAloneAndLogsNothing) {
    relay.server.enqueue(ScriptedResponse::text(200, "Tarkistus OK: virheitä 0"));
    shell::EfilingTransfer t = transfer();
    t.postdataALV = u"000:VSRALVKV\r\n999:1"_s;
    EXPECT_FALSE(TyviLahetys(database, t, login(), TyviToiminto::Tarkista));
    const auto requests = relay.server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, QByteArray("/tyvi/testi_ilmoitin_fi.php"));
    const std::vector<std::pair<QString, QString>> expected{
        {u"records"_s, u"000:VSRTASKV<br>053:2026<br>999:1<br>000:VSRALVKV<br>999:1"_s}};
    EXPECT_EQ(pairsOf(requests[0].body), expected);
    EXPECT_EQ(prompts.last().prompt,
              u"Aineiston tarkistus verottajan Ilmoitin.fi -palvelussa.\r\n\r\nTarkistus OK: "
              "virheitä 0"_s);
    EXPECT_EQ(logRows(), 0);
}

TEST_F(TyviTransfer, TwoReturnsAreLoggedEachWithItsOwnText) {
    relay.server.enqueue(ScriptedResponse::text(200, "000"));
    shell::EfilingTransfer t = transfer();
    t.kausiALV = u"2026-05"_s;
    t.jaksoALV = u"Kuukausi"_s;
    t.lomakenumeroALV = u"4001"_s;
    t.lomakeALV = u"VSRALVKV"_s;
    t.postdataALV = u"000:VSRALVKV\r\n999:1"_s;
    ASSERT_TRUE(TyviLahetys(database, t, login(), TyviToiminto::Laheta));
    const auto employer = HaeTyviLahetykset(database, u"1001"_s);
    const auto vat = HaeTyviLahetykset(database, u"4001"_s);
    ASSERT_EQ(employer.size(), 1);
    ASSERT_EQ(vat.size(), 1);
    EXPECT_EQ(HaeTyviTallennettuAineisto(database, vat[0].id), u"000:VSRALVKV\r\n999:1"_s);
    EXPECT_EQ(HaeTyviTallennettuAineisto(database, employer[0].id),
              u"000:VSRTASKV\r\n053:2026\r\n999:1"_s);
}

TEST(TyviText, TwoTextsJoinOnlyWhenBothHaveText) {
    const struct {
        const char *first, *second, *sent;
    } cases[] = {{"a\r\n", "", "a"},          {"", " b\r\n", " b\r\n"},
                 {" a \r\n", "\r\nb ", "a\r\nb"}, {"", "", ""},
                 {"\r\n", "b", "b"}};
    for (const auto& c : cases)
        EXPECT_EQ(lahetettavaAineisto(QString::fromLatin1(c.first), QString::fromLatin1(c.second)),
                  QString::fromLatin1(c.sent))
            << c.first << "|" << c.second;
}

TEST(TyviText, AnswersAreReadByTheirStatus) {
    const struct {
        const char* answer;
        TyviVastaus kind;
        const char* message;
    } cases[] = {
        {"000 OK 000 tallennettu", TyviVastaus::Hyvaksytty, "OK tallennettu"},
        {"000", TyviVastaus::Hyvaksytty, "000"},
        {"003 jo", TyviVastaus::SamaJakso,
         "003 jo\r\n\r\nTallennetaanko uusi ilmoitus samalta jaksolta?"},
        {"003", TyviVastaus::Virhe, "Virhetilanne\r\n\r\n003"},
        {" 000", TyviVastaus::Virhe, "Virhetilanne\r\n\r\n 000"},
        {"", TyviVastaus::Virhe, "Virhetilanne\r\n\r\n"},
    };
    for (const auto& c : cases) {
        const TyviVastausLuku read = lueTyviVastaus(QString::fromUtf8(c.answer));
        EXPECT_EQ(read.kind, c.kind) << c.answer;
        EXPECT_EQ(read.message, QString::fromUtf8(c.message)) << c.answer;
    }
}

TEST(TyviText, ButtonsAskForTheMissingBoxesInTheirOrders) {
    const struct {
        TyviLogin login;
        const char *send, *check;
    } cases[] = {
        {{}, "Merkitse Y-tunnus, Salasana, KATSO -tunnus, Käyttäjätunnus",
         "Merkitse y-tunnus, salasana"},
        {{u"1"_s, {}, {}, {}, true}, "Merkitse Salasana, KATSO -tunnus, Käyttäjätunnus",
         "Merkitse salasana"},
        {{u"1"_s, {}, {}, u"p"_s, true}, "Merkitse KATSO -tunnus, Käyttäjätunnus", ""},
        {{u"1"_s, u"k"_s, u"u"_s, u"p"_s, true}, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(puuttuvatLahetykselta(c.login), QString::fromUtf8(c.send));
        EXPECT_EQ(puuttuvatTarkistukselta(c.login), QString::fromUtf8(c.check));
    }
}

class TyviWindow : public TyviTransfer {};

TEST_F(TyviWindow, SendWithMissingBoxesStaysAndAFilledOneSendsAndOpensThePages) {
    frmTyvi window;
    std::vector<QUrl> opened;
    window.openBrowser = [&](const QUrl& url) { opened.push_back(url); };
    int shown = 0;
    window.showModal = [&] {
        ++shown;
        window.cmdLaheta_Click();
        EXPECT_TRUE(window.result().isEmpty());
        EXPECT_EQ(prompts.last().prompt,
                  u"Merkitse Y-tunnus, Salasana, KATSO -tunnus, Käyttäjätunnus"_s);
        window.naytaKirjautuminen(login());
        window.cmdLaheta_Click();
        return 0;
    };
    relay.server.enqueue(ScriptedResponse::text(200, "000 OK"));
    window.TyviLahetys(transfer());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(window.result(), u"OK"_s);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString(), u"https://relay.example/tyvi/index.php"_s);
    EXPECT_EQ(logRows(), 1);
    // The login was kept, the password protected.
    const QString file = tyviAsetustiedosto();
    EXPECT_EQ(core::LueTiedostoAsetus(file, u"Ytunnus"_s), u"1234567-1"_s);
    const QString stored = core::LueTiedostoAsetus(file, u"Salasana"_s);
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(u"p&ss"_s));
    const TyviLogin back = lueTyviKirjautuminen();
    EXPECT_EQ(back.salasana, u"p&ss=ä+%"_s);
    EXPECT_EQ(back.kayttajatunnus, u"Käyttäjä+1"_s);
    EXPECT_TRUE(back.tallennaSalasana);
    // A form's text in the page never carries the password.
    EXPECT_FALSE(opened[0].toString().contains(u"ss"_s));
}

TEST_F(TyviWindow, CancelSendsNothingAndAClearedPasswordBoxIsNotKept) {
    frmTyvi window;
    window.openBrowser = [](const QUrl&) { ADD_FAILURE() << "no browser"; };
    window.showModal = [&] {
        window.cmdPeruuta_Click();
        return 0;
    };
    window.TyviLahetys(transfer());
    EXPECT_TRUE(relay.server.requests().empty());
    EXPECT_FALSE(QFile::exists(tyviAsetustiedosto()));

    relay.server.enqueue(ScriptedResponse::text(200, "Tarkistettu"));
    window.showModal = [&] {
        window.naytaKirjautuminen({u"1234567-1"_s, {}, {}, u"salainen"_s, true});
        window.CheckTallennaSalasana->setChecked(false);
        window.cmdTesti_Click();
        return 0;
    };
    window.TyviLahetys(transfer());
    EXPECT_EQ(relay.server.requests().size(), 1u);
    EXPECT_EQ(core::LueTiedostoAsetus(tyviAsetustiedosto(), u"Salasana"_s), QString());
    const TyviLogin back = lueTyviKirjautuminen();
    EXPECT_TRUE(back.salasana.isEmpty());
    EXPECT_FALSE(back.tallennaSalasana);
    EXPECT_EQ(logRows(), 0);
}

TEST_F(TyviWindow, LayoutsShowTheirButtons) {
    frmTyvi window;
    window.setSendLayout(false);
    EXPECT_TRUE(window.cmdLaheta->isHidden());
    EXPECT_TRUE(window.cmdTesti->isHidden());
    EXPECT_FALSE(window.cmdNaytaLahetettavat->isHidden());
    EXPECT_EQ(window.Text0[0]->text(), u"Kalvento: relay.example/tyvi"_s);
    EXPECT_TRUE(window.Text0[0]->isReadOnly());
    EXPECT_EQ(window.Text0[2]->echoMode(), QLineEdit::Password);
    window.CheckNaytaSalasana->setChecked(true);
    EXPECT_EQ(window.Text0[2]->echoMode(), QLineEdit::Normal);
    std::vector<QUrl> opened;
    window.openBrowser = [&](const QUrl& url) { opened.push_back(url); };
    window.cmdNaytaLahetettavat_Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path(), u"/tyvi/index.php"_s);
}

class TyviLog : public EfilingCompany {};

TEST_F(TyviLog, RowsOfAFormComeByPeriodDescendingThenNewestFirst) {
    const QDateTime t0(QDate(2026, 3, 1), QTime(10, 0));
    const struct {
        const char *kausi, *numero, *text;
        int minutes;
    } rows[] = {{"2025", "1001", "a", 0},   {"2026-02", "1001", "b", 5},
                {"2026-02", "1001", "c'\"", 9}, {"2026-01", "1001", "d", 1},
                {"2026-03", "4001", "e", 0}};
    for (const auto& r : rows)
        lisaaTyviLahetys(database, {QString(), QString::fromLatin1(r.kausi), u"Kuukausi"_s,
                                    QString::fromLatin1(r.numero), u"L"_s,
                                    t0.addSecs(60 * r.minutes), u"1234567-1"_s, u"h"_s,
                                    QString::fromLatin1(r.text)});
    const auto listed = HaeTyviLahetykset(database, u"1001"_s);
    ASSERT_EQ(listed.size(), 4);
    QStringList texts;
    for (const auto& row : listed) texts << HaeTyviTallennettuAineisto(database, row.id);
    EXPECT_EQ(texts, (QStringList{u"c'\""_s, u"b"_s, u"d"_s, u"a"_s}));
    EXPECT_EQ(listed[0].lahetysaika, t0.addSecs(540));
    EXPECT_EQ(lahetysaikaTeksti(listed[0].lahetysaika), u"1.3.2026 10:09:00"_s);
    EXPECT_TRUE(HaeTyviLahetykset(database, u"9999"_s).isEmpty());
    EXPECT_EQ(HaeTyviTallennettuAineisto(database, u"9999"_s), QString());
    EXPECT_EQ(HaeTyviTallennettuAineisto(database, u"x"_s), QString());
}

}  // namespace
}  // namespace kx::test
