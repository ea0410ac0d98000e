// Menu commands run through SuoritaToiminto against a menu text, with
// recording openers for some targets and none for others.

#include "core/files.h"
#include "dispatch/filters.h"
#include "dispatch_fixture.h"

#include <QWidget>

using namespace kx;
namespace answer = kx::platform::ui::answer;

namespace {

const QString kUndefined = QStringLiteral("Toimintaa ei ole määritelty.");

QString notBuilt(const QString& caption, const QString& target) {
    return caption +
           QStringLiteral(
               "\n\nTätä ohjelman osaa ei ole vielä rakennettu: ikkuna tai "
               "toiminto ") +
           target + QStringLiteral(" puuttuu.");
}

struct Case {
    const char* name;
    QString caption;
    QStringList opened;  // the requests the openers saw, in order
    QStringList shown;   // every message shown, in order
    QString kind = QStringLiteral("LASKU");
    std::optional<int> modal;
    std::optional<QString> criterion;
    std::optional<QString> openCaption;
    std::optional<QString> commandText;
    QList<int> answers;
    bool asMenuItem = true;  // the caption is also the item's menu line
};

// Targets that are built in these tests; everything else is not.
const QStringList kBuilt = {"AvaaLomake",          "frmBackup",  "PIlmoitusKatre",
                            "PaivitaPalkkakaudet", "frmUpdate",  "TilikaudenVaihto",
                            "Laskujen_muodostus",  "Vesilaskut", "frmPalkkaerittelyEM",
                            "SEPAOstolaskut"};

class CommandTable : public test::DispatchTest, public ::testing::WithParamInterface<Case> {};

TEST_P(CommandTable, RunsTheCommandItNames) {
    const Case& c = GetParam();
    useMenuText(core::readTextFile(test::fixturePath("dispatch/menu_commands.txt")));
    record(kBuilt);
    core::OhjelmaKoodi = c.kind;
    for (int a : c.answers) prompts().answer(a);

    shell::CommandArguments args;
    args.otsikko = c.caption;
    if (c.asMenuItem) args.menuKey = c.caption;
    args.modal = c.modal;
    args.criterion = c.criterion;
    args.openCaption = c.openCaption;
    args.commandText = c.commandText;
    dispatch::SuoritaToiminto(args);

    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(messages(), c.shown);
}

const QString kPaySlips = QStringLiteral("frmPalkkaerittelyEM Load tag=PALKKAERITTELY.RPT");

INSTANTIATE_TEST_SUITE_P(
    Dispatcher, CommandTable,
    ::testing::Values(
        Case{"EditOpensTheRegisterWindow", "Asiakkaat", {"AvaaLomake Modeless"}, {}},
        // The key in capitals gives no Function value, and two lines match
        // no whole-text keyword.
        Case{"EditKeyInCapitalsIsNotAnEdit", "Asiakkaat isolla", {}, {kUndefined}},
        Case{"BackupInSmallLetters", "Varmistus", {"frmBackup Modal"}, {}},
        Case{"BackupWithASecondLineIsUnknown", "Varmistus ja muuta", {}, {kUndefined}},
        Case{"KatreSelectsItsFirstTab",
             "Tulorekisteri",
             {"PaivitaPalkkakaudet Run", "PIlmoitusKatre Modeless tab=0"},
             {}},
        Case{"KatreEriSelectsTheSecondTab",
             "Tulorekisteri erillis",
             {"PaivitaPalkkakaudet Run", "PIlmoitusKatre Modeless tab=1"},
             {}},
        Case{"CheckUpdateWithoutItsPrefix", "Ohjelman päivitys", {"frmUpdate Modal"}, {}},
        Case{"VuodenvaihtoAloneIsUnknown", "Vuodenvaihto", {}, {kUndefined}},
        Case{"Vuodenvaihto1ChangesThePeriod", "Tilikauden vaihto", {"TilikaudenVaihto Run"}, {}},
        // A digit caption is a company item whatever its lines say; without
        // a company list its file is missing and no other file is found.
        Case{"DigitCaptionIsACompanyItem",
             "2. Toinen Oy",
             {},
             {"Tietokantaa ei löydy."},
             "LASKU",
             {},
             {},
             {},
             QStringLiteral("FUNCTION=BACKUP")},
        Case{"HandedLinesAreNotLookedUp",
             "Asiakkaat",
             {"frmBackup Modal"},
             {},
             "LASKU",
             {},
             {},
             {},
             QStringLiteral("FUNCTION=BACKUP")},
        Case{"VerkkolaskutRunsTheRetiredItem",
             "Verkkolaskut",
             {},
             {notBuilt("Verkkolaskujen lähetys (poistuva ohjelma)", "REPORT")}},
        Case{"StandardInvoicesCancelled",
             "Vakiolaskujen tallennus",
             {},
             {"Vakiolaskujen tallennus tapahtuu normaalisti laskujen tallennusikkunalta. Käytä "
              "suoraa vakiolaskujen ylläpitoa vain poikkeustapauksissa."},
             "LASKU",
             {},
             {},
             {},
             {},
             {answer::Cancel}},
        Case{"StandardInvoicesConfirmed",
             "Vakiolaskujen tallennus",
             {"AvaaLomake Modeless"},
             {"Vakiolaskujen tallennus tapahtuu normaalisti laskujen tallennusikkunalta. Käytä "
              "suoraa vakiolaskujen ylläpitoa vain poikkeustapauksissa."},
             "LASKU",
             {},
             {},
             {},
             {},
             {answer::Ok}},
        Case{"InvoiceBatchOfWaterBilling",
             "Laskujen muodostus",
             {"Vesilaskut Modeless"},
             {},
             "VESIL"},
        Case{"InvoiceBatchOfRentBilling",
             "Laskujen muodostus",
             {"Vesilaskut Modeless"},
             {},
             "VUOKR"},
        Case{"InvoiceBatchOfMembers",
             "Laskujen muodostus",
             {"Laskujen_muodostus Modeless"},
             {},
             "JASEN"},
        Case{"InvoiceBatchOfContracts",
             "Laskujen muodostus",
             {"Laskujen_muodostus Modeless"},
             {},
             "SOPIM"},
        Case{"LayoutThatIsNoFormDefinition", "Asiakasluettelo", {}, {kUndefined}},
        Case{"PayRowsUpgradeThePayPeriodsFirst",
             "Palkkatiedot",
             {"PaivitaPalkkakaudet Run", "AvaaLomake Modeless"},
             {}},
        Case{"PayRowsInSmallLettersDoNot", "Palkkatiedot pienellä", {"AvaaLomake Modeless"}, {}},
        // The company administration hands over a criterion on the company
        // name; the name's apostrophe stays inside the text.
        Case{"CriterionWithAnApostrophe",
             "Yhtiön nimi- ja tilikausitiedot",
             {"AvaaLomake Modal modal=1 criterion=[Yhtiön Nimi] = 'Matin''s Oy'"},
             {},
             "LASKU",
             1,
             dispatch::textCriterion("[Yhtiön Nimi]", "Matin's Oy"),
             QStringLiteral("Määrittelyt"),
             {},
             {},
             false},
        Case{"PaySlipsByMailFirstVariant",
             "Palkkaerittelyt sähköpostitse",
             {kPaySlips, "frmPalkkaerittelyEM Modeless choice=0"},
             {}},
        Case{"PaySlipsCaptionThatNamesNoVariant",
             "Palkkaerittelyt kaikille",
             {kPaySlips, "unload frmPalkkaerittelyEM"},
             {"Valikon määrittely virheellinen. Tämä toiminta ei ole käytettävissä."}},
        Case{"SepaPaymentsMode",
             "Ostolaskujen maksu",
             {"SEPAOstolaskut Modeless caption=Ostolaskujen maksaminen (SEPA) tag= "
              "button=Maksa laskut"},
             {}},
        Case{"SepaBookingMode",
             "Ostolaskujen kirjaus",
             {"SEPAOstolaskut Modeless caption=Ostoreskontra - maksujen kirjaus tag=KIRJAUS "
              "button=Kirjaa maksut"},
             {}},
        Case{"ColourThemesDoNothing", "Värit", {}, {}},
        Case{"InvoicesFromDeliveriesDoNothing", "Laskut toimituksista", {}, {}},
        Case{"EmployerPaymentsDoNothing", "Työnantajasuoritukset", {}, {}},
        Case{"UnregisteredTargetIsNamed",
             "Käyttötilastot",
             {},
             {notBuilt("Käyttötilastot", "frmTilastot")}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

using DispatcherEdit = test::DispatchTest;

TEST_F(DispatcherEdit, EditLeavesTheDefinitionForTheWindow) {
    useMenuText(core::readTextFile(test::fixturePath("dispatch/menu_commands.txt")));
    record({"AvaaLomake"});
    click("Asiakkaat");
    EXPECT_EQ(dispatch::LomakeMaarittely, QStringLiteral("Asiakk.fld"));
}

// The fourth argument names a window that is open already (here in other
// capitals): it is brought forward and nothing new opens.
TEST_F(DispatcherEdit, OpenWindowIsBroughtForward) {
    useMenuText(core::readTextFile(test::fixturePath("dispatch/menu_commands.txt")));
    record({"AvaaLomake"});
    QWidget open;
    open.setWindowTitle(QStringLiteral("Yhtiön määrittelyt"));
    open.show();
    shell::CommandArguments args;
    args.otsikko = QStringLiteral("Yhtiön nimi- ja tilikausitiedot");
    args.modal = 1;
    args.criterion = QStringLiteral("uusi");
    args.openCaption = QStringLiteral("YHTIÖN MÄÄRITTELYT");
    dispatch::SuoritaToiminto(args);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u'|').toStdString();
    EXPECT_TRUE(open.isVisible());
    EXPECT_TRUE(messages().isEmpty());
}

}  // namespace
