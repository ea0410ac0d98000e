// The two VAT windows offscreen: what they gather from their boxes and show
// from the builders and the stand-in relay, the periods and a filed return,
// the saves and their questions, the test caption, the kept password.

#include "common/screenshot.h"
#include "common/typing.h"
#include "core/context.h"
#include "core/files.h"
#include "core/locale_settings.h"
#include "core/settings_texts.h"
#include "dispatch/openers.h"
#include "filings/filing_openers.h"
#include "filings/vat/vat_account.h"
#include "filings/vat/vat_periods.h"
#include "filings/vat/vat_return.h"
#include "filings/vat/vat_settings.h"
#include "filings/vat/windows/ALV_ilmoitus_VeroAPI.h"
#include "filings/vat/windows/Kausiveroilmoitus.h"
#include "filings/vat/windows/KausiveroilmoitusALV_VeroAPI.h"
#include "filings/vat/windows/frmAlvilmoitus.h"
#include "filings/vat_company.h"
#include "filings/vat_period_cases.h"
#include "filings/vat_relay_standin.h"
#include "platform/grid/spread_grid.h"
#include "platform/secrets/secrets.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings::vat;
namespace db = kx::platform::db;

const char kPeriods[] =
    R"({"FilingPeriod":[)"
    R"({"Period":"2024-03-31","Frequency":"VATQUARTER","StartDate":"2024-01-01","EndDate":"2024-03-31","Status":"Processed","DueDate":"2024-05-12"},)"
    R"({"Period":"2024-06-30","Frequency":"VATQUARTER","StartDate":"2024-04-01","EndDate":"2024-06-30","Status":"Processed"},)"
    R"({"Period":"2024-09-30","Frequency":"VATQUARTER","StartDate":"2024-07-01","EndDate":"2024-09-30","Status":"Open"},)"
    R"({"Period":"2024-12-31","Frequency":"VATQUARTER","StartDate":"2024-10-01","EndDate":"2024-12-31","Status":"Open"}]})";
const char kFiled[] =
    R"({"Status":"Processed","SubmittedDate":"2024-04-12","VATOnCashBasis":false,)"
    R"("VATOnDomesticSales":{"24Percent":21798.61,"14Percent":0},)"
    R"("DeductibleTax":{"DeductibleVAT":1059.5,"FileVATRelief":false},)"
    R"("TaxPayableOrNegativeTaxThatQualifiesForRefund":20739.11,)"
    R"("SalesPurchasesImports":{"SalesOfGoodsToEUMemberStates":500}})";

class VatWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        core::TyoKansio = folder.path();
        platform::secrets::setKeyFolder(folder.path() + u"keys/"_s);
        setVatSettings(standInVatSettings());
    }
    void TearDown() override {
        core::resetContext();
        platform::secrets::setKeyFolder(QString());
    }
    void bookkeeping() {
        const QString path = folder.file(u"KP012024.mdb"_s);
        companyFromTemplate(
            u"KIRJA"_s, path,
            {u"INSERT INTO [Määrittelyt] ([Yhtiön nimi], [YTunnus], [Yhteyshenkilo], [Puhelin], "
             u"[Saldoreskontra]) "
             "VALUES ('Testi Oy', '7654321-0', 'Maija', '0401234567', 0)"_s,
             u"INSERT INTO Tilit (Tilinumero, Tilikoodi) VALUES ('2939', Null), ('2940', Null)"_s,
             u"INSERT INTO [Päiväkirja] ([Tosite], [Päiväys], [Tili], [Tyvikoodi], [Vienti mk]) "
             u"VALUES "
             "(1, #05/10/2024#, '2939', '301', -240.00), (2, #05/12/2024#, '2940', '307', 100.00)"_s});
        core::TietokantaPolku = path;
        core::OhjelmaKoodi = u"KIRJA"_s;
    }
    void sales() {
        const QString path = folder.file(u"Laskut001.mdb"_s);
        companyFromTemplate(
            u"LASKU"_s, path,
            {u"DELETE FROM Yhtio"_s,
             u"INSERT INTO Yhtio (Nimi, YTunnus, Yhteyshenkilo, Puhelin) VALUES "
             "('Myynti Oy', '7654321-0', 'Liisa', '0401234567')"_s,
             u"INSERT INTO Asiakk (Asiakasnum, Nimi, YTunnus) VALUES (1, 'Käufer GmbH', "
             u"'DE123456789'), "
             "(2, 'Belfast Ltd', 'XI123456789')"_s,
             u"INSERT INTO Laskut (Laskunro, As_nro, Paivays, Laskutyyppi, ALV_netto) VALUES "
             "(1, 1, #05/03/2026#, 'EU-TAVARA', 1000.00), (2, 2, #05/04/2026#, 'EU-PALVELU', 250.00)"_s});
        core::TietokantaPolku = path;
        core::OhjelmaKoodi = u"LASKU"_s;
    }

    // The bookkeeping company without its business id, and its May 2024
    // return fetched in the window.
    // The return window shown on 15 June 2024, May chosen.
    void openedForMay(KausiveroilmoitusALV_VeroAPI& w) {
        w.tanaan = QDate(2024, 6, 15);
        w.Form_Load();
        w.InitForm(u"Kausiveroilmoitus"_s);
        ASSERT_TRUE(activate(w));
        w.ComboKohdekausiALV->setCurrentIndex(4);
    }
    void fetchedWithoutBusinessId(KausiveroilmoitusALV_VeroAPI& w) {
        bookkeeping();
        {
            db::Database company = db::Database::open(core::TietokantaPolku);
            company.execute(u"UPDATE [Määrittelyt] SET [YTunnus] = Null"_s);
        }
        w.tanaan = QDate(2024, 6, 15);
        w.Form_Load();
        w.InitForm(u"Kausiveroilmoitus"_s);
        ASSERT_TRUE(activate(w));
        EXPECT_EQ(w.txtAineistonY->text(), QString());
        w.ComboKohdekausiALV->setCurrentIndex(4);
        click(w.cmdNayta);
        ASSERT_EQ(w.vaSpread2->text(3, 1), u"VSRALVKV"_s);
        ASSERT_EQ(w.vaSpread2->text(1, 6), u"010"_s);
    }
    // The refusal of such a return up to its last line, which says what was
    // not done.
    const QString kNoBusinessId =
        u"Alv-ilmoituksesta puuttuu yhtiön Y-tunnus (010 Maksajan Y-tunnus).\n\n"
        "Merkitse Y-tunnus kohdassa 'Yhtiöt' / 'Yhtiön nimi- ja tilikausitiedot' tai kenttään "
        "'Alv-ilmoituksen Y-tunnus' ja hae tiedot uudelleen kirjanpidosta.\n\n"_s;

    TempFolder folder;
    VatRelayStandIn relay;
    platform::ui::ScriptedPrompts prompts;
};

// The dispatcher's rows reach the windows: the periodic return prepared with
// the command's InitForm text.
TEST_F(VatWindows, TheCommandsOpenTheirWindows) {
    bookkeeping();
    dispatch::resetOpeners();
    filings::registerFilingWindows();
    for (const QString target : {u"KausiveroilmoitusALV_VeroAPI"_s, u"ALV_ilmoitus_VeroAPI"_s}) {
        SCOPED_TRACE(target.toStdString());
        const dispatch::Opener* opener = dispatch::findOpener(target);
        ASSERT_TRUE(opener);
        dispatch::OpenRequest request;
        request.target = target;
        if (target.startsWith(u"Kausivero"_s)) request.initForm = u"Kausiveroilmoitus"_s;
        opener->open(request);
        QWidget* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == target && w->isVisible()) shown = w;
        ASSERT_TRUE(shown);
        if (auto* periodic = qobject_cast<KausiveroilmoitusALV_VeroAPI*>(shown))
            EXPECT_EQ(periodic->IlmoitusTyyppi, u"Kausiveroilmoitus"_s);
        opener->unload();
    }
    dispatch::resetOpeners();
}

TEST_F(VatWindows, ThePeriodListsStartFromToday) {
    bookkeeping();
    const VatPeriodCase cases[] = {
        {QDate(2025, 1, 15), 0, u"Marraskuu"_s, {u"2023"_s, u"2024"_s, u"2025"_s}, u"2024"_s},
        {QDate(2025, 3, 15), 0, u"Tammikuu"_s, {u"2023"_s, u"2024"_s, u"2025"_s}, u"2025"_s},
        {QDate(2025, 1, 15), 1, u"Loka-Joulukuu"_s, {u"2023"_s, u"2024"_s}, u"2024"_s},
        {QDate(2025, 1, 15), 2, QString(), {u"2023"_s, u"2024"_s}, u"2024"_s},
        {QDate(2025, 2, 15), 2, QString(), {u"2024"_s, u"2025"_s}, u"2025"_s},
    };
    for (const VatPeriodCase& c : cases) expectVatPeriodDefaults<KausiveroilmoitusALV_VeroAPI>(c);
}

TEST_F(VatWindows, TheReturnIsFetchedSavedAndSent) {
    bookkeeping();
    KausiveroilmoitusALV_VeroAPI w;
    w.tanaan = QDate(2024, 6, 15);
    w.Form_Load();
    w.InitForm(u"Kausiveroilmoitus"_s);
    EXPECT_EQ(w.windowTitle(), u"Omavero, alv-ilmoitus"_s);
    EXPECT_EQ(w.txtAineistonY->text(), u"7654321-0"_s);
    EXPECT_EQ(w.txtLahettajanY->text(), u"7654321-0"_s);
    // The default file lies in the working folder.
    EXPECT_EQ(w.Text0->text(), folder.file(u"Kausiveroilmoitus.txt"_s));
    EXPECT_EQ(w.vaSpread2->rowCount(), 33);
    w.ComboKohdekausiALV->setCurrentIndex(4);
    w.cmdNayta->click();
    EXPECT_EQ(w.vaSpread2->text(3, 1), u"VSRALVKV"_s);
    EXPECT_EQ(w.vaSpread2->text(3, 8), u"5"_s);
    EXPECT_EQ(w.vaSpread2->text(3, 18), u"140,00"_s);

    w.cmdTallenna->click();
    const QByteArray bytes = readFileBytes(folder.file(u"Kausiveroilmoitus.txt"_s));
    EXPECT_TRUE(bytes.startsWith("000:VSRALVKV\r\n198:"));
    EXPECT_TRUE(bytes.endsWith("\r\n308:140,00\r\n999:1\r\n"));
    EXPECT_EQ(prompts.last().prompt, u"Alv-ilmoitus - tiedosto muodostettu.\n\nTiedostonimi "_s +
                                         folder.file(u"Kausiveroilmoitus.txt"_s));
    // Told as done (it came with the warning triangle).
    EXPECT_EQ(prompts.last().style, platform::ui::style::Information);
    // An existing file is replaced only when the user agrees.
    prompts.answer(platform::ui::answer::No);
    writeFileBytes(folder.file(u"Kausiveroilmoitus.txt"_s), "entinen");
    w.cmdTallenna->click();
    EXPECT_EQ(readFileBytes(folder.file(u"Kausiveroilmoitus.txt"_s)), "entinen");

    w.txtPassword->setText(u"salainen"_s);
    w.cmdSendByVeroAPI->click();
    EXPECT_EQ(prompts.last().prompt, u"Alv-ilmoitus 2024-05 lähetetty."_s);
    EXPECT_TRUE(w.txtTransferlog->toPlainText().contains(u" - VeroAPI - FileVATReturn\n"_s));
    EXPECT_EQ(fieldOf(relay.lastFields(), u"kausi"_s), "05");

    // A record cut short is not sent.
    const auto requests = relay.server.requests().size();
    w.vaSpread2->setText(3, 33, QString());
    w.cmdSendByVeroAPI->click();
    EXPECT_EQ(prompts.last().prompt, u"Lähettäviä tietoja ei löydy."_s);
    EXPECT_EQ(relay.server.requests().size(), requests);

    // While a test box is ticked the caption says so, and so does every line.
    w.chkTest->setChecked(true);
    EXPECT_EQ(w.windowTitle(), u"Omavero, alv-ilmoitus - TESTI"_s);
    w.cmdNayta->click();
    w.cmdSendByVeroAPI->click();
    EXPECT_EQ(prompts.last().prompt, u"Testi - Alv-ilmoitus 2024-05 lähetetty."_s);
    keepPicture(w, "KausiveroilmoitusALV_VeroAPI.png", QSize(1280, 760));
}

// A negative tax in a line other than 308 (a VAT settlement whose rows took
// the VAT accounts' codes made 301 negative) was told by the e-filing window
// only; "Omavero, alv-ilmoitus" showed it without a word. Both tell it once.
TEST_F(VatWindows, ANegativeTaxIsToldByBothReturnWindows) {
    bookkeeping();
    {
        db::Database company = db::Database::open(core::TietokantaPolku);
        company.execute(
            u"INSERT INTO [Päiväkirja] ([Tosite], [Päiväys], [Tili], [Tyvikoodi], "
            "[Vienti mk]) VALUES (3, #05/31/2024#, '2939', '301', 500.00)"_s);
    }
    const QString told =
        negativeAmountMessage(u"Suoritettava vero, normaali verokanta"_s, u"-260,00"_s);
    KausiveroilmoitusALV_VeroAPI omavero;
    filings::vat::Kausiveroilmoitus efiling;
    for (KausiveroilmoitusALV_VeroAPI* w :
         {&omavero, static_cast<KausiveroilmoitusALV_VeroAPI*>(&efiling)}) {
        SCOPED_TRACE(w->metaObject()->className());
        w->tanaan = QDate(2024, 6, 15);
        w->Form_Load();
        w->InitForm(u"Kausiveroilmoitus"_s);
        ASSERT_TRUE(activate(*w));
        w->ComboKohdekausiALV->setCurrentIndex(4);
        prompts.clear();
        click(w->cmdNayta);
        EXPECT_EQ(w->vaSpread2->text(3, 11), u"-260,00"_s);
        int times = 0;
        for (const auto& shown : prompts.shown()) times += shown.prompt == told;
        EXPECT_EQ(times, 1);
        w->close();
    }
}

// A negative margin-scheme tax was told in words of our own where the user
// expects the ones the return's instructions use: the message is the one of
// the return, word for word, with the window's return type as its title.
TEST_F(VatWindows, ANegativeMarginTaxIsToldInTheReturnsOwnWords) {
    bookkeeping();
    {
        db::Database company = db::Database::open(core::TietokantaPolku);
        company.execute(
            u"INSERT INTO [Päiväkirja] ([Tosite], [Päiväys], [Tili], [Tyvikoodi], "
            "[Vienti mk]) VALUES (3, #05/20/2024#, '2939', '332', 50.00)"_s);
    }
    KausiveroilmoitusALV_VeroAPI w;
    ASSERT_NO_FATAL_FAILURE(openedForMay(w));
    prompts.clear();
    click(w.cmdNayta);
    const QString told =
        u"Negatiivinen marginaalivero on jätetty vähentämättä maksettavasta verosta. "
        "Negatiivisen marginaaliveron voi vähentää vain saman verokannan marginaaliverosta "
        "seuraavina kuukausina.\n\n"
        "Kirjaa negatiivinen marginaalivero manuaalisesti siten, että se tulee "
        "vähennettäväksi seuraavien kuukausien laskennassa.\n\n"
        "Katso lisätietoa käyttöohjeesta."_s;
    int times = 0;
    for (const auto& shown : prompts.shown()) {
        if (shown.prompt != told) continue;
        ++times;
        EXPECT_EQ(shown.title, w.IlmoitusTyyppi);
        EXPECT_EQ(shown.style, platform::ui::style::Information);
    }
    EXPECT_EQ(times, 1);
    EXPECT_FALSE(w.IlmoitusTyyppi.isEmpty());
}

// A company without a business id used to get a return file without one,
// which the tax administration refuses, and no word of it.
TEST_F(VatWindows, AReturnWithoutTheBusinessIdIsNotWritten) {
    const QString file = folder.file(u"Kausiveroilmoitus.txt"_s);
    KausiveroilmoitusALV_VeroAPI w;
    ASSERT_NO_FATAL_FAILURE(fetchedWithoutBusinessId(w));
    prompts.clear();
    click(w.cmdTallenna);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.last().prompt, kNoBusinessId + u"Tiedostoa ei tallennettu."_s);
    EXPECT_FALSE(QFile::exists(file));
    // An older file stays as it was, unasked.
    writeFileBytes(file, "entinen");
    prompts.clear();
    click(w.cmdTallenna);
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(readFileBytes(file), "entinen");

    // The id typed into its box and the figures fetched again: the file is written.
    // (A business ID its check takes: the box refuses any other.)
    click(w.txtAineistonY);
    typeText(u"7654321-2"_s);
    click(w.cmdNayta);
    prompts.answer(platform::ui::answer::Yes);  // the older file is replaced
    click(w.cmdTallenna);
    EXPECT_EQ(prompts.last().prompt,
              u"Alv-ilmoitus - tiedosto muodostettu.\n\nTiedostonimi "_s + file);
    EXPECT_TRUE(readFileBytes(file).contains("\r\n010:7654321-2\r\n"));
}

// A mistyped business ID for the return (its check mark wrong) was taken
// without a word, and the file was written with "010:1234567-8", which the
// tax administration refuses. It is refused where typed with the business
// ID check's message, the box has the company's ID back, and neither a save
// with the box not left nor a fetch files the refused one.
TEST_F(VatWindows, AWrongBusinessIdIsRefusedWhereTypedAndNeverFiled) {
    bookkeeping();
    const QString file = folder.file(u"Kausiveroilmoitus.txt"_s);
    KausiveroilmoitusALV_VeroAPI w;
    ASSERT_NO_FATAL_FAILURE(openedForMay(w));
    click(w.txtAineistonY);
    w.txtAineistonY->selectAll();
    prompts.clear();
    typeText(u"1234567-8\t"_s);
    QApplication::processEvents();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Y-tunnuksen tarkistemerkki väärin."_s))
        << prompts.last().prompt.toStdString();
    EXPECT_EQ(prompts.last().title, u"Y-tunnuksen tarkistus"_s);
    EXPECT_EQ(w.txtAineistonY->text(), u"7654321-0"_s);
    EXPECT_EQ(QApplication::focusWidget(), w.txtAineistonY);

    // Typed again and saved at once, the box not left (as a shortcut saves):
    // the save checks it, tells it and writes nothing; a fetch fetches nothing.
    w.txtAineistonY->selectAll();
    typeText(u"1234567-8"_s);
    prompts.clear();
    w.cmdTallenna->click();
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_TRUE(prompts.shown().front().prompt.startsWith(u"Y-tunnuksen tarkistemerkki väärin."_s));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(QApplication::focusWidget(), w.txtAineistonY);
    prompts.clear();
    w.cmdNayta->click();
    EXPECT_FALSE(prompts.shown().empty());
    EXPECT_NE(w.vaSpread2->text(3, 1), u"VSRALVKV"_s);

    // Escape gives back the company's ID; fetched and saved, the file has it.
    press(Qt::Key_Escape);
    EXPECT_EQ(w.txtAineistonY->text(), u"7654321-0"_s);
    click(w.cmdNayta);
    click(w.cmdTallenna);
    const QByteArray bytes = readFileBytes(file);
    EXPECT_TRUE(bytes.contains("\r\n010:7654321-0\r\n"));
    EXPECT_FALSE(bytes.contains("1234567-8"));
}

// The settings without the software producer's business ID.
void withoutProducer() {
    filings::vat::VatSettings settings = standInVatSettings();
    settings.producerId.clear();
    setVatSettings(settings);
}

// The figures fetched and saved with clicks; the file's bytes.
QByteArray fetchAndSave(platform::ui::ScriptedPrompts& prompts, QPushButton* fetch,
                        QPushButton* save, const QString& file) {
    click(fetch);
    EXPECT_TRUE(save->isEnabled());
    prompts.clear();
    click(save);
    return readFileBytes(file);
}

// The save's word of a file without field 014 (the software code).
const QString kNoSoftwareCode =
    u"Tiedostosta puuttuu kenttä 014 (Ohjelmiston koodi), koska ohjelmiston tuottajan "
    "y-tunnusta ei ole merkitty. Tiedostoa ei voi sellaisenaan jättää verohallintoon: merkitse "
    "tunnus kohtaan Asetukset › Verkkopalvelujen asetukset › Ohjelmiston tuottajan y-tunnus ja "
    "tallenna tiedosto uudelleen."_s;

// Without the software producer's business ID the return file was saved
// without field 014 and told as done, though the tax administration refuses
// it. The file is still written, and the save says what it lacks.
TEST_F(VatWindows, AReturnSavedWithoutTheProducerSaysField014IsMissing) {
    withoutProducer();
    bookkeeping();
    KausiveroilmoitusALV_VeroAPI w;
    w.tanaan = QDate(2024, 6, 15);
    w.Form_Load();
    w.InitForm(u"Kausiveroilmoitus"_s);
    w.ComboKohdekausiALV->setCurrentIndex(4);
    const QString file = folder.file(u"Kausiveroilmoitus.txt"_s);
    const QByteArray bytes = fetchAndSave(prompts, w.cmdNayta, w.cmdTallenna, file);
    EXPECT_TRUE(bytes.endsWith("\r\n308:140,00\r\n999:1\r\n")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("014:"));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, u"Alv-ilmoitus - tiedosto muodostettu.\n\nTiedostonimi "_s +
                                         file + u"\n\n"_s + kNoSoftwareCode);
    EXPECT_EQ(prompts.last().style, platform::ui::style::Exclamation);
}

// The EU sales summary saved without the producer: the same word.
TEST_F(VatWindows, AnEuSummarySavedWithoutTheProducerSaysField014IsMissing) {
    withoutProducer();
    sales();
    ALV_ilmoitus_VeroAPI w;
    w.tanaan = QDate(2026, 6, 15);
    w.Form_Load();
    w.Combo1->setCurrentText(u"5"_s);
    const QString file = folder.file(u"Alv_ilmoitus.txt"_s);
    const QByteArray bytes = fetchAndSave(prompts, w.cmdNayta, w.cmdTallenna, file);
    EXPECT_TRUE(bytes.endsWith("\r\n009:2\r\n999:1\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\r\n014:\r\n")) << bytes.toStdString();
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.last().prompt, u"Alv:n yhteenvetoilmoitus muodostettu.\n\nTiedostonimi "_s +
                                         file + u"\n\n"_s + kNoSoftwareCode);
}

// A company without a business id had its return sent through the relay all
// the same, for the tax administration to refuse. The send stops before the
// network with the save's word, and with the id typed the return goes out.
TEST_F(VatWindows, AReturnWithoutTheBusinessIdIsNotSent) {
    KausiveroilmoitusALV_VeroAPI w;
    ASSERT_NO_FATAL_FAILURE(fetchedWithoutBusinessId(w));
    click(w.txtLahettajanY);
    typeText(u"7654321-0"_s);
    click(w.txtPassword);
    typeText(u"salainen"_s);
    const auto before = relay.server.requests().size();
    prompts.clear();
    click(w.cmdSendByVeroAPI);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.last().prompt, kNoBusinessId + u"Ilmoitusta ei lähetetty."_s);
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(relay.server.requests().size(), before);
    EXPECT_FALSE(w.txtTransferlog->toPlainText().contains(u"FileVATReturn"_s));

    // The id typed into its box and the figures fetched again: the return is sent.
    click(w.txtAineistonY);
    typeText(u"7654321-2"_s);
    click(w.cmdNayta);
    click(w.cmdSendByVeroAPI);
    EXPECT_EQ(prompts.last().prompt, u"Alv-ilmoitus 2024-05 lähetetty."_s);
    EXPECT_GT(relay.server.requests().size(), before);
    EXPECT_TRUE(w.txtTransferlog->toPlainText().contains(u" - VeroAPI - FileVATReturn\n"_s));
}

TEST_F(VatWindows, ThePeriodsAndAFiledReturnFillTheirGrids) {
    bookkeeping();
    relay.setQueryAnswer(u"GETVATPeriods"_s, kPeriods);
    relay.setQueryAnswer(u"GETFiledVATReturn"_s, kFiled);
    KausiveroilmoitusALV_VeroAPI w;
    w.tanaan = QDate(2025, 1, 15);
    w.Form_Load();
    w.InitForm(u"Kausiveroilmoitus"_s);
    w.comboVuosiLahetetyt->setCurrentText(u"2024"_s);
    w.cmdHaekaudet->click();
    ASSERT_EQ(w.vaSpread1->rowCount(), 12);
    EXPECT_EQ(w.vaSpread1->text(3, 1), u"2024-03"_s);
    EXPECT_EQ(w.vaSpread1->text(4, 1), u"VATQUARTER"_s);
    EXPECT_EQ(w.vaSpread1->text(5, 1), u"01.01. - 31.03.2024"_s);
    EXPECT_EQ(w.vaSpread1->text(8, 1), u"Käsitelty"_s);
    EXPECT_EQ(w.vaSpread1->text(8, 3), u"Open"_s);
    EXPECT_TRUE(w.vaSpread1->text(3, 5).isEmpty());
    w.vaSpread1_Row(1);
    ASSERT_EQ(w.vaSpread3->rowCount(), 24);
    EXPECT_EQ(w.vaSpread3->text(2, 1), u"Tila"_s);
    EXPECT_EQ(w.vaSpread3->text(3, 1), u"Käsitelty"_s);
    EXPECT_EQ(w.vaSpread3->text(2, 2), u"Lähetyspäivä"_s);
    EXPECT_EQ(w.vaSpread3->text(3, 3), QString());  // not on a cash basis
    EXPECT_EQ(w.vaSpread3->text(2, 4), u"Suoritettava vero 24% verokanta"_s);
    const QString grouped =
        platform::Money::parse(u"21798.61"_s)->format(core::userLocale(), 2, true);
    EXPECT_EQ(w.vaSpread3->text(3, 4), grouped);
    EXPECT_EQ(w.vaSpread3->text(2, 18), u"Tavaran myynti muihin EU-maihin"_s);
    // The same period again is read from the kept answer.
    const auto requests = relay.server.requests().size();
    w.vaSpread1_Row(1);
    EXPECT_EQ(relay.server.requests().size(), requests);
    w.vaSpread1_Row(5);
    EXPECT_EQ(prompts.last().prompt,
              u"Tämän kuukauden ilmoitusta ei ole vielä lähetetty tai tietoa ei löydy."_s);
    w.SSTab1->setCurrentIndex(1);
    keepPicture(w, "KausiveroilmoitusALV_VeroAPI_periods.png", QSize(1280, 760));
}

// An error object of the relay is an error for every query, whatever it
// holds besides: a period list inside it fills no grid, and a list of sent
// summaries that is one fills no list; the error text is shown and logged.
TEST_F(VatWindows, AnErrorObjectIsShownForEveryQueryAndFillsNothing) {
    bookkeeping();
    relay.setQueryAnswer(u"GETVATPeriods"_s,
                         readFileBytes(fixturePath(u"vat_relay/periods_error_1040.json"_s)));
    {
        KausiveroilmoitusALV_VeroAPI w;
        w.tanaan = QDate(2025, 1, 15);
        w.Form_Load();
        w.InitForm(u"Kausiveroilmoitus"_s);
        w.comboVuosiLahetetyt->setCurrentText(u"2024"_s);
        w.cmdHaekaudet->click();
        const QString error =
            u"Virhekoodi: 1040\r\nSelite: Toiminta ei sallittu\r\nLisäkoodi: "
            "1040\r\nLisätieto: \r\nValtuus puuttuu"_s;
        EXPECT_EQ(prompts.last().prompt, error);
        EXPECT_EQ(w.vaSpread1->rowCount(), 0);
        EXPECT_FALSE(w.txtTransferlog->toPlainText().contains(u"haettiin"_s));
    }
    sales();
    relay.setQueryAnswer(u"getdata"_s,
                         readFileBytes(fixturePath(u"vat_relay/list_error_1040.json"_s)));
    ALV_ilmoitus_VeroAPI eu;
    eu.tanaan = QDate(2026, 6, 15);
    eu.Form_Load();
    eu.chkTest->setChecked(false);
    ASSERT_TRUE(activate(eu));
    click(eu.txtPassword);
    typeText(u"salainen"_s);
    eu.cmdHaeIlmoitukset->click();
    EXPECT_EQ(prompts.last().prompt,
              u"Virhetilanne: 1040 - Toiminta ei sallittu. Yrityksen vastuuhenkilön on lisättävä "
              "lähettävälle yritykselle valtuus hoitaa veroasiointia. Valtuus lisätään Suomi.fi-"
              "valtuuksien verkkosivuilla."_s);
    EXPECT_TRUE(eu.txtTransferlog->toPlainText().contains(
        u"Virhetilanne: 1040 - Toiminta ei sallittu\n"_s));
    EXPECT_NE(eu.vaSpread1->text(1, 1), u"Y-tunnus"_s);
}

// The rate rows of a filed return name the rates in force in its period:
// 24 % until August 2024 and 25,5 % after, 14 % until 2025 and 13,5 % after.
TEST(VatReturnLabels, TheRatesFollowThePeriod) {
    const struct {
        const char* key;
        const char* span;
        const char* label;
    } cases[] = {
        {"24Percent", "01.01. - 31.03.2024", "Suoritettava vero 24% verokanta"},
        {"24Percent", "01.07. - 30.09.2024", "Suoritettava vero 24% ja 25,5% verokanta"},
        {"24Percent", "01.09. - 30.09.2024", "Suoritettava vero 25,5% verokanta"},
        {"14Percent", "01.12. - 31.12.2025", "Suoritettava vero 14% verokanta"},
        {"14Percent", "01.01. - 31.01.2026", "Suoritettava vero 13,5% verokanta"},
        {"14Percent", "01.01. - 31.12.2026", "Suoritettava vero 13,5% verokanta"},
        {"10Percent", "01.01. - 31.01.2026", "Suoritettava vero 10% verokanta"},
        {"14Percent", "", "Suoritettava vero 14% verokanta"},  // no period: as the table
    };
    const kx::runtime::JsonValue labels = vatReturnLabels();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.span);
        const auto [start, end] = periodSpanDates(QString::fromLatin1(c.span));
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(rateLabelForPeriod(key, labels[key].toText(), start, end),
                  QString::fromUtf8(c.label));
    }
}

// A relief tax whose relief leaves the money range is refused in words, and
// the relief stays at zero.
TEST_F(VatWindows, AReliefBeyondTheMoneyRangeIsRefused) {
    bookkeeping();
    KausiveroilmoitusALV_VeroAPI w;
    w.Form_Load();
    w.InitForm(u"Kausiveroilmoitus"_s);
    w.txtAlarajaLV->setText(u"20000"_s);
    w.txtAlarajaVero->setText(u"1000"_s);
    w.laskeAlarajahuojennus();
    EXPECT_EQ(w.txtAlarajaMaara->text(),
              platform::Money::parse(u"666.67"_s)->format(core::userLocale(), 2));
    w.txtAlarajaVero->setText(u"900000000000000"_s);
    w.laskeAlarajahuojennus();
    EXPECT_EQ(prompts.last().prompt, u"Numeroarvo 900000000000000 virheellinen!"_s);
    EXPECT_EQ(w.txtAlarajaMaara->text(), platform::Money().format(core::userLocale(), 2));
}

// The VAT return's settings (KP..FLD) and its login (KP..fld) are one
// settings file, read and written in either letter case; saving the login
// used to make an empty twin of the other case first, so the working folder
// ended with both files side by side.
TEST_F(VatWindows, TheLoginAndTheReturnsSettingsStayInOneFile) {
    bookkeeping();
    const QString settings = core::TyoPolku(core::YhtionTiedosto(u"KAUSIVERO.FLD"_s));
    const QString login = core::TyoPolku(core::YhtionTiedosto(u"TyviElma.fld"_s));
    ASSERT_NE(QFileInfo(settings).fileName(), QFileInfo(login).fileName());
    core::TallennaTiedostoAsetus(settings, u"Tiedostonimi"_s, u"alv.txt"_s);
    writeVatAccount(login, VatAccount{u"1234567-1"_s, u"salainen"_s, true});
    const QStringList files =
        QDir(core::TyoKansio).entryList({u"*.fld"_s}, QDir::Files | QDir::CaseSensitive);
    const QStringList upper =
        QDir(core::TyoKansio).entryList({u"*.FLD"_s}, QDir::Files | QDir::CaseSensitive);
    EXPECT_EQ(files.size() + upper.size(), 1) << (files + upper).join(u", "_s).toStdString();
    EXPECT_EQ(readVatAccount(login).user, u"1234567-1"_s);
    EXPECT_EQ(readVatAccount(settings).password, u"salainen"_s);
    EXPECT_EQ(core::LueTiedostoAsetus(login, u"Tiedostonimi"_s), u"alv.txt"_s);
}

TEST_F(VatWindows, TheStoredPasswordIsKeptProtected) {
    bookkeeping();
    const QString file = core::TyoPolku(core::YhtionTiedosto(u"TyviElma.fld"_s));
    writeFileBytes(file, "K\xE4ytt\xE4j\xE4tunnus=1234567-1\r\nSalasana=vanha\r\n");
    {
        KausiveroilmoitusALV_VeroAPI w;
        w.Form_Load();
        w.InitForm(u"Kausiveroilmoitus"_s);
        EXPECT_EQ(w.txtLahettajanY->text(), u"1234567-1"_s);
        EXPECT_EQ(w.txtPassword->text(), u"vanha"_s);
        EXPECT_TRUE(w.CheckTallennaSalasana->isChecked());
        // The plain value is gone from the file at once.
        EXPECT_FALSE(readFileBytes(file).contains("vanha"));
        w.chkMaksuperusteinen->setChecked(true);
        w.close();
    }
    EXPECT_EQ(readVatAccount(file).password, u"vanha"_s);
    db::Database database = db::Database::open(core::TietokantaPolku);
    EXPECT_EQ(
        database.openRecordset(u"SELECT Saldoreskontra FROM [Määrittelyt]"_s).value(0).toText(),
        u"1"_s);
}

// The payment-basis box goes back into the company record only when the
// user changed it: a window closed with the box as it was read leaves the
// record as it was, an empty value included.
TEST_F(VatWindows, ThePaymentBasisIsWrittenOnlyWhenTheBoxWasChanged) {
    struct Case {
        const char* stored;  // the record's value before, "-" for Null
        bool click;          // the user clicks the box
        const char* after;
    };
    const Case cases[] = {
        {"-", false, "-"}, {"0", false, "0"}, {"1", false, "1"},
        {"-", true, "1"},  {"0", true, "1"},  {"1", true, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.click ? " clicked" : " left"));
        bookkeeping();
        const QString stored = QString::fromLatin1(c.stored);
        {
            db::Database database = db::Database::open(core::TietokantaPolku);
            database.execute(u"UPDATE [Määrittelyt] SET Saldoreskontra = "_s +
                             (stored == u"-"_s ? u"Null"_s : stored));
        }
        {
            KausiveroilmoitusALV_VeroAPI w;
            w.Form_Load();
            w.InitForm(u"Kausiveroilmoitus"_s);
            ASSERT_EQ(w.chkMaksuperusteinen->isChecked(), stored == u"1"_s);
            if (c.click) w.chkMaksuperusteinen->click();
            w.close();
        }
        db::Database database = db::Database::open(core::TietokantaPolku, {.readOnly = true});
        db::Recordset rs = database.openRecordset(u"SELECT Saldoreskontra FROM [Määrittelyt]"_s);
        EXPECT_EQ(rs.value(0).isNull() ? u"-"_s : rs.value(0).toText(),
                  QString::fromLatin1(c.after));
    }
}

TEST_F(VatWindows, TheEuSummaryIsBuiltListedAndShown) {
    sales();
    writeFileBytes(folder.file(u"test.cnf"_s), "1");
    relay.setQueryAnswer(
        u"getdata"_s,
        R"([[{"company_id":"7654321-0","report_name":"VSRALVYV","period":"2026-05","period_length":"1",)"
        R"("send_timestamp":"2026-06-10 12:00:00","contents":"000:VSRALVYV\n102:DE\n210:1000,00\n999:1",)"
        R"("tamoresult":{"AcceptedTimestamp":"2026-06-10T12:00:01"}}]])");
    ALV_ilmoitus_VeroAPI w;
    w.tanaan = QDate(2026, 6, 15);
    w.Form_Load();
    // The test box is ticked on load, and the window says so.
    EXPECT_TRUE(w.chkTest->isChecked());
    EXPECT_EQ(w.windowTitle(), u"ALV-yhteenvetoilmoitus (VeroAPI) - TESTI"_s);
    EXPECT_TRUE(w.txtTransferlog->toPlainText().contains(u"Testi - Testilähetys on valittu"_s));
    w.chkTest->setChecked(false);
    EXPECT_EQ(w.Combo1->currentText(), u"5"_s);
    EXPECT_EQ(w.Combo2->currentText(), u"2026"_s);
    EXPECT_EQ(w.Text1->text(), u"07/2026"_s);
    w.Combo1->setCurrentText(u"12"_s);
    EXPECT_EQ(w.Text1->text(), u"02/2027"_s);
    w.Combo1->setCurrentText(u"11"_s);
    EXPECT_EQ(w.Text1->text(), u"01/2027"_s);
    w.Combo1->setCurrentText(u"5"_s);
    EXPECT_EQ(w.Text0->text(), folder.file(u"Alv_ilmoitus.txt"_s));
    EXPECT_FALSE(w.cmdTallenna->isEnabled());

    w.cmdNayta->click();
    EXPECT_EQ(w.vaSpread1->rowCount(), 22);
    EXPECT_TRUE(w.cmdTallenna->isEnabled());
    writeFileBytes(folder.file(u"Alv_ilmoitus.txt"_s), "entinen");
    prompts.answer(platform::ui::answer::Cancel);
    w.cmdTallenna->click();
    EXPECT_EQ(prompts.last().title, u"Tallennus"_s);
    EXPECT_EQ(readFileBytes(folder.file(u"Alv_ilmoitus.txt"_s)), "entinen");
    prompts.answer(platform::ui::answer::Ok);
    w.cmdTallenna->click();
    EXPECT_TRUE(
        readFileBytes(folder.file(u"Alv_ilmoitus.txt"_s)).endsWith("\r\n009:2\r\n999:1\r\n"));

    w.txtPassword->setText(u"salainen"_s);
    w.cmdLaheta->click();
    EXPECT_EQ(prompts.last().prompt, u"Alv-yhteenvetoilmoitus 2026-05 lähetetty."_s);
    keepPicture(w, "ALV_ilmoitus_VeroAPI.png", QSize(900, 800));

    w.cmdHaeIlmoitukset->click();
    ASSERT_EQ(w.vaSpread1->rowCount(), 1);
    EXPECT_EQ(w.vaSpread1->text(3, 1), u"2026-05"_s);
    EXPECT_EQ(w.vaSpread1->text(8, 1), u"Siirretty käsittelyyn: 2026-06-10T12:00:01"_s);
    // The list is no record: nothing to save until the next build.
    EXPECT_FALSE(w.cmdTallenna->isEnabled());
    w.showSentRecord(1);
    ASSERT_TRUE(w.details);
    EXPECT_TRUE(w.details->isVisible());
    EXPECT_EQ(w.details->vaSpread3->rowCount(), 4);
    EXPECT_EQ(w.details->vaSpread3->text(2, 2), u"Maatunnus"_s);
    EXPECT_EQ(w.details->Text1->toPlainText(), u"Siirretty käsittelyyn: 2026-06-10T12:00:01"_s);
    keepPicture(*w.details, "frmAlvilmoitus.png", QSize(540, 420));
}

}  // namespace
}  // namespace kx::test
