// The two windows of the e-filing API page offscreen: the commands open
// them, the period defaults, the fetch with hidden rows and warnings, the
// save, the send and the listing against the stand-in page, the viewer.

#include "common/screenshot.h"
#include "core/context.h"
#include "core/files.h"
#include "core/company.h"
#include "core/settings_texts.h"
#include "dispatch/openers.h"
#include "filings/apitamo_standin.h"
#include "filings/efiling/stored_password.h"
#include "filings/filing_openers.h"
#include "filings/vat/windows/ALV_ilmoitus.h"
#include "filings/vat/windows/Kausiveroilmoitus.h"
#include "filings/vat/windows/frmAlvilmoitus.h"
#include "filings/vat_company.h"
#include "filings/vat_period_cases.h"
#include "filings/vat_journal.h"
#include "platform/grid/spread_grid.h"
#include "platform/secrets/secrets.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QGroupBox>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings::vat;

const QByteArray kListing =
    R"([{"company_id":"7654321-0","report_name":"VSRALVKV","period":"2024-05","period_length":"K",)"
    R"("send_timestamp":"2024-06-12 09:05","contents":"000:VSRALVKV\r\n301:250,00\r\n333:1\r\n999:1",)"
    R"("tamoresult":"Vastaanotettu {ok}"},{"company_id":"7654321-0","period":"2024-04",)"
    R"("contents":"000:VSRALVKV\n999:1","tamoresult":"Hyv\u00e4ksytty"}])";

class EfilingApiWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        core::TyoKansio = folder.path();
        platform::secrets::setKeyFolder(folder.path() + u"keys/"_s);
        setVatSettings(standInApiSettings());
        const QString path = folder.file(u"KP012024.mdb"_s);
        companyFromTemplate(u"KIRJA"_s, path, kJournal);
        core::TietokantaPolku = path;
        core::OhjelmaKoodi = u"KIRJA"_s;
    }
    void TearDown() override {
        core::resetContext();
        platform::secrets::setKeyFolder(QString());
    }
    // The VAT window opened for the May 2024 return (July's defaults).
    void open(Kausiveroilmoitus& w) {
        w.tanaan = QDate(2024, 7, 15);
        w.Form_Load();
        w.InitForm(u"Kausiveroilmoitus"_s);
        w.txtPassword->setText(u"p&ss+wörd"_s);
    }

    TempFolder folder;
    ApiTamoStandIn relay{QByteArray("p&ss+w\xf6rd")};
    platform::ui::ScriptedPrompts prompts;
};

TEST_F(EfilingApiWindows, TheCommandsOpenTheirWindows) {
    dispatch::resetOpeners();
    filings::registerFilingWindows();
    const struct Case {
        QString target;
        QString caption;
    } cases[] = {
        {u"Kausiveroilmoitus"_s,
         u"Sähköinen veroilmoitus oma-aloitteisista veroista - Arvonlisävero"_s},
        {u"ALV_ilmoitus"_s, u"ALV-yhteenvetoilmoitus"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const dispatch::Opener* opener = dispatch::findOpener(c.target);
        ASSERT_TRUE(opener);
        dispatch::OpenRequest request;
        request.target = c.target;
        if (c.target.startsWith(u"Kausivero"_s)) request.initForm = u"Kausiveroilmoitus"_s;
        opener->open(request);
        QWidget* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == c.target && w->isVisible()) shown = w;
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->windowTitle(), c.caption);
        opener->unload();
    }
    dispatch::resetOpeners();
}

TEST_F(EfilingApiWindows, ThePeriodDefaultsFollowTheLength) {
    const VatPeriodCase cases[] = {
        {QDate(2025, 1, 10), 0, u"Marraskuu"_s, {u"2023"_s, u"2024"_s, u"2025"_s}, u"2024"_s},
        {QDate(2025, 1, 10), 1, u"Loka-Joulukuu"_s, {u"2023"_s, u"2024"_s}, u"2024"_s},
        {QDate(2025, 1, 10), 2, QString(), {u"2023"_s, u"2024"_s}, u"2024"_s},
        {QDate(2025, 3, 15), 0, u"Tammikuu"_s, {u"2023"_s, u"2024"_s, u"2025"_s}, u"2025"_s},
        {QDate(2025, 3, 15), 1, u"Loka-Joulukuu"_s, {u"2023"_s, u"2024"_s}, u"2024"_s},
        {QDate(2025, 3, 15), 2, QString(), {u"2024"_s, u"2025"_s}, u"2025"_s},
        {QDate(2025, 5, 15), 0, u"Maaliskuu"_s, {u"2023"_s, u"2024"_s, u"2025"_s}, u"2025"_s},
        {QDate(2025, 5, 15), 1, u"Tammi-Maaliskuu"_s, {u"2024"_s, u"2025"_s}, u"2025"_s},
        {QDate(2025, 5, 15), 2, QString(), {u"2024"_s, u"2025"_s}, u"2025"_s},
    };
    for (const VatPeriodCase& c : cases) expectVatPeriodDefaults<Kausiveroilmoitus>(c);
}

TEST_F(EfilingApiWindows, TheReturnIsFetchedWithEmptyRowsHiddenSavedAndSent) {
    Kausiveroilmoitus w;
    open(w);
    ASSERT_EQ(w.vaSpread2->rowCount(), 32);
    EXPECT_FALSE(w.frameAlarajahuojennus->isVisibleTo(&w));
    EXPECT_EQ(w.SSTab1->tabText(1), u"Yhteyspäiväkirja"_s);
    w.ComboKohdekausiALV->setCurrentIndex(4);
    w.cmdNayta->click();
    EXPECT_EQ(w.vaSpread2->text(3, 1), u"VSRALVKV"_s);
    EXPECT_TRUE(w.vaSpread2->isRowVisible(11));   // 301 250,00
    EXPECT_FALSE(w.vaSpread2->isRowVisible(12));  // 302 empty
    EXPECT_FALSE(w.vaSpread2->isRowVisible(31));  // 337 not on cash basis

    w.cmdTallenna->click();
    const QByteArray bytes = readFileBytes(folder.file(u"Kausiveroilmoitus.txt"_s));
    EXPECT_TRUE(bytes.startsWith("000:VSRALVKV\r\n198:"));
    EXPECT_TRUE(bytes.endsWith("\r\n308:130,00\r\n311:500,00\r\n999:1"));
    EXPECT_EQ(prompts.last().prompt, u"Alv-ilmoitus - tiedosto muodostettu.\n\nTiedostonimi "_s +
                                         folder.file(u"Kausiveroilmoitus.txt"_s));

    w.chkKorjausilmoitus->setChecked(true);  // fetches with the first reason
    w.cmdSendApiTamoPKI_Click();
    const FormFields fields = relay.lastFields();
    EXPECT_EQ(fieldOf(fields, u"period"_s), "2024-05");
    EXPECT_EQ(fieldOf(fields, u"period_length"_s), "K");
    EXPECT_EQ(fieldOf(fields, u"add"_s), "1");
    EXPECT_TRUE(fieldOf(fields, u"xml"_s).contains("\r\n332:1\r\n999:1"));
    EXPECT_EQ(fieldOf(fields, u"password"_s), QByteArray("p&ss+w\xf6rd"));
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_TRUE(w.txtTransferlog->toPlainText().endsWith(u" - Alv-ilmoitus lähetetty.\n"_s));

    // A failed login is shown as the EU window shows it.
    w.txtPassword->setText(u"väärä"_s);
    w.cmdSendApiTamoPKI_Click();
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Kirjautuminen epäonnistui"_s));

    // Without the record's own box the empty record is refused, nothing sent.
    const auto requests = relay.server.requests().size();
    w.chkALV->setChecked(false);
    w.ComboKohdekausiALV->setCurrentIndex(11);
    w.cmdSendApiTamoPKI_Click();
    EXPECT_EQ(prompts.last().prompt, u"Lähetettäviä tietoja ei löydy."_s);
    EXPECT_EQ(relay.server.requests().size(), requests);

    // Closing keeps the login and the file name; the password only when asked.
    w.CheckTallennaSalasana->setChecked(false);
    w.close();
    const QString login = folder.file(core::YhtionTiedosto(u"TyviElma.fld"_s));
    EXPECT_EQ(core::LueTiedostoAsetus(login, u"Käyttäjätunnus"_s), u"7654321-0"_s);
    EXPECT_EQ(core::LueTiedostoAsetus(login, u"Salasana"_s), QString());
    EXPECT_EQ(core::LueTiedostoAsetus(login, u"Tiedostonimi"_s), w.Text0->text());
}

// This window's own send went out without the company's business id too;
// it stops before the network as the relay window's send does.
TEST_F(EfilingApiWindows, AReturnWithoutTheBusinessIdIsNotSent) {
    {
        platform::db::Database company = platform::db::Database::open(core::TietokantaPolku);
        company.execute(u"UPDATE [Määrittelyt] SET [YTunnus] = Null"_s);
    }
    Kausiveroilmoitus w;
    open(w);
    w.txtLahettajanY->setText(u"7654321-0"_s);
    w.ComboKohdekausiALV->setCurrentIndex(4);
    w.cmdNayta->click();
    ASSERT_EQ(w.vaSpread2->text(3, 1), u"VSRALVKV"_s);
    const auto before = relay.server.requests().size();
    prompts.clear();
    w.cmdSendApiTamoPKI_Click();
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_TRUE(prompts.last().prompt.startsWith(
        u"Alv-ilmoituksesta puuttuu yhtiön Y-tunnus (010 Maksajan Y-tunnus)."_s))
        << prompts.last().prompt.toStdString();
    EXPECT_TRUE(prompts.last().prompt.endsWith(u"Ilmoitusta ei lähetetty."_s));
    EXPECT_EQ(relay.server.requests().size(), before);
    // With the id the same return goes out.
    w.txtAineistonY->setText(u"7654321-0"_s);
    w.cmdNayta->click();
    w.cmdSendApiTamoPKI_Click();
    EXPECT_GT(relay.server.requests().size(), before);
    EXPECT_TRUE(fieldOf(relay.lastFields(), u"xml"_s).contains("\r\n010:7654321-0\r\n"));
}

TEST_F(EfilingApiWindows, ANegativeAmountIsWarnedAfterTheFetch) {
    core::TietokantaPolku.clear();
    const QString path = folder.file(u"KP022024.mdb"_s);
    companyFromTemplate(
        u"KIRJA"_s, path,
        kJournal + QStringList{u"INSERT INTO [Päiväkirja] ([Tosite], [Päiväys], [Tili], "
                               "[Tyvikoodi], [Vienti mk]) VALUES (19, #11/10/2024#, '2939', "
                               "'306', 40.00)"_s});
    core::TietokantaPolku = path;
    Kausiveroilmoitus w;
    w.tanaan = QDate(2025, 1, 15);
    w.Form_Load();
    w.InitForm(u"Kausiveroilmoitus"_s);
    ASSERT_EQ(w.ComboKohdekausiALV->currentText(), u"Marraskuu"_s);
    prompts.clear();
    w.cmdNayta->click();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Arvonlisävero - Vero EU-palveluostoista: "_s));
    EXPECT_EQ(prompts.last().title, u"Kausiveroilmoitus"_s);
}

TEST_F(EfilingApiWindows, TheListingFillsTheSentReturnsAndTheViewer) {
    relay.setListing(kListing);
    Kausiveroilmoitus w;
    open(w);
    w.ComboKohdekausiALV->setCurrentIndex(2);
    w.cmdHaeIlmoitukset->click();
    EXPECT_EQ(fieldOf(relay.lastFields(), u"period"_s), "2024-03");
    EXPECT_EQ(fieldOf(relay.lastFields(), u"period_length"_s), "K");
    EXPECT_EQ(fieldOf(relay.lastFields(), u"getdata"_s), "1");
    ASSERT_EQ(w.vaSpreadLahetetyt->rowCount(), 2);
    EXPECT_EQ(w.vaSpreadLahetetyt->text(3, 1), u"2024-05"_s);
    EXPECT_EQ(w.vaSpreadLahetetyt->text(6, 1), u"Korjaus"_s);
    EXPECT_EQ(w.vaSpreadLahetetyt->text(8, 1), u"Vastaanotettu {ok}"_s);
    EXPECT_EQ(w.vaSpreadLahetetyt->text(8, 2), u"Hyväksytty"_s);
    EXPECT_EQ(w.vaSpreadLahetetyt->text(9, 2), u"Näytä"_s);
    w.naytaLahetetty(1);
    ASSERT_TRUE(w.details);
    ASSERT_EQ(w.details->vaSpread3->rowCount(), 4);
    EXPECT_EQ(w.details->vaSpread3->text(1, 3), u"333"_s);
    EXPECT_EQ(w.details->vaSpread3->text(2, 3), u"Verotarkastuksessa saatu ohjaus"_s);
    EXPECT_EQ(w.details->Text1->toPlainText(), u"Vastaanotettu {ok}"_s);
    w.naytaLahetetty(2);
    EXPECT_EQ(w.details->vaSpread3->rowCount(), 2);
    keepPicture(*w.details, "frmAlvilmoitus_api.png", QSize(520, 420));
    w.ComboKohdekausiALV->setCurrentIndex(4);
    w.cmdNayta->click();
    keepPicture(w, "Kausiveroilmoitus.png", QSize(1280, 760));
}

// The one password reader of both settings files: a plain value left by an
// earlier version is read and at once written back protected.
TEST_F(EfilingApiWindows, APlainStoredPasswordIsReadAndRewrittenProtected) {
    for (const QString name : {u"TyviElma.fld"_s, u"Alv_ilmoitus.fld"_s}) {
        SCOPED_TRACE(name.toStdString());
        const QString file = folder.file(core::YhtionTiedosto(name));
        core::TallennaTiedostoAsetus(file, u"Salasana"_s, u"p&ss+wörd"_s);
        EXPECT_EQ(filings::efiling::lueSalasana(file), u"p&ss+wörd"_s);
        const QString stored = core::LueTiedostoAsetus(file, u"Salasana"_s);
        EXPECT_TRUE(platform::secrets::isProtected(stored));
        EXPECT_FALSE(stored.contains(u"p&ss"_s));
        EXPECT_EQ(filings::efiling::lueSalasana(file), u"p&ss+wörd"_s);
    }
    // Both windows' captions say when the test box is ticked.
    Kausiveroilmoitus vat;
    open(vat);
    vat.chkTest->setChecked(true);
    EXPECT_TRUE(vat.windowTitle().endsWith(u" - TESTI"_s));
    ALV_ilmoitus eu;
    eu.chkTest->setChecked(true);
    EXPECT_EQ(eu.windowTitle(), u"ALV-yhteenvetoilmoitus - TESTI"_s);
}

TEST_F(EfilingApiWindows, TheLoginHelpNamesTheSettings) {
    VatSettings s = standInApiSettings();
    s.authorisationService = u"Valtuutus"_s;
    s.makerWebAddress = u"https://kalvento.invalid"_s;
    s.supportEmail = u"tuki@kalvento.invalid"_s;
    const QStringList paragraphs = Kausiveroilmoitus::kirjautumisohje(s).split(u"\r\n\r\n"_s);
    ASSERT_EQ(paragraphs.size(), 6);
    EXPECT_TRUE(paragraphs[3].contains(u"hae varmenne Valtuutus -palvelussa"_s));
    EXPECT_EQ(paragraphs[4], u"Lisätietoja on nettisivulla https://kalvento.invalid"_s);
    EXPECT_TRUE(paragraphs[5].endsWith(u"tuki@kalvento.invalid"_s));
}

TEST_F(EfilingApiWindows, TheEuSummaryIsSentAndListed) {
    core::resetContext();
    core::TyoKansio = folder.path();
    const QString path = folder.file(u"Laskut001.mdb"_s);
    companyFromTemplate(
        u"LASKU"_s, path,
        {u"DELETE FROM Yhtio"_s,
         u"INSERT INTO Yhtio (Nimi, YTunnus, Yhteyshenkilo, Puhelin) VALUES "
         "('Vienti Oy', '7654321-0', 'Liisa', '0401234567')"_s,
         u"INSERT INTO Asiakk (Asiakasnum, Nimi, YTunnus) VALUES (1, 'Acheteur SA', "
         "'FR12345678901')"_s,
         u"INSERT INTO Laskut (Laskunro, As_nro, Paivays, Laskutyyppi, ALV_netto) VALUES "
         "(1, 1, #05/03/2026#, 'EU-TAVARA', 800.00)"_s});
    core::TietokantaPolku = path;
    core::OhjelmaKoodi = u"LASKU"_s;
    ALV_ilmoitus w;
    w.tanaan = QDate(2026, 6, 10);
    w.Form_Load();
    w.txtPassword->setText(u"p&ss+wörd"_s);
    w.cmdLaheta_Click();
    const FormFields fields = relay.lastFields();
    EXPECT_EQ(fieldOf(fields, u"form"_s), "VSRALVYV");
    EXPECT_EQ(fieldOf(fields, u"period"_s), "2026-05");
    EXPECT_EQ(fieldOf(fields, u"period_length"_s), "1");
    EXPECT_EQ(fieldOf(fields, u"add"_s), "1");
    EXPECT_TRUE(w.txtTransferlog->toPlainText().endsWith(u" - Alv-ilmoitus lähetetty.\n"_s));
    EXPECT_TRUE(w.recordComplete());

    relay.setListing(kListing);
    w.cmdHaeIlmoitukset_Click();
    EXPECT_FALSE(w.recordComplete());
    ASSERT_EQ(w.vaSpread1->rowCount(), 2);
    EXPECT_EQ(w.vaSpread1->text(3, 0), u"Jakso"_s);
    EXPECT_EQ(w.vaSpread1->text(3, 2), u"2024-04"_s);
    EXPECT_EQ(w.vaSpread1->text(9, 1), u"Näytä"_s);
    keepPicture(w, "ALV_ilmoitus.png", QSize(900, 760));
}

}  // namespace
}  // namespace kx::test
