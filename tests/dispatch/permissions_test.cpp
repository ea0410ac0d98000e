// The refusals for users of the hosted remote service: a sub-user is kept
// from the commands that work on the whole company database or its files,
// while the main user reaches them.

#include "dispatch/permissions.h"
#include "dispatch_fixture.h"

using namespace kx;

namespace {

const QString kMainUserOnly =
    QStringLiteral("Tätä toimintaa voi käyttää etäkäytössä vain pääkäyttäjän oikeuksilla.");

struct RemoteCase {
    const char* name;
    QString commandText;
    QString refusal;  // what the sub-user is told
    QString reached;  // the main user's first request ({folder}: the working folder)
};

class SubUserRefusals : public test::DispatchTest,
                        public ::testing::WithParamInterface<RemoteCase> {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        core::EtaPalvelu = true;
        core::TietokantaPolku = folder + QStringLiteral("Laskut001.mdb");
        record({"frmConversionKP", "frmBackup", "HaeYhtiolista", "KPitoYhtiot", "KorjaaTietokanta",
                "CompactForm", "PaivitaTietokanta", "TarkistaKirjoitussuojaus", "frmDBConversion",
                "frmSQLDbConversion", "frmSQLScript"});
    }
};

TEST_P(SubUserRefusals, SubUserIsRefusedAndTheMainUserIsNot) {
    const RemoteCase& c = GetParam();
    shell::PalveluKayttaja = true;
    runText("Komento", c.commandText);
    EXPECT_EQ(messages(), QStringList({c.refusal}));
    // The company administration fills its list before it asks; nothing
    // else is touched for a refused sub-user.
    for (const QString& line : opened)
        EXPECT_TRUE(line.startsWith("HaeYhtiolista")) << line.toStdString();

    prompts().clear();
    opened.clear();
    shell::PalveluKayttaja = false;
    runText("Komento", c.commandText);
    EXPECT_FALSE(messages().contains(c.refusal));
    QString reached = c.reached;
    reached.replace(QStringLiteral("{folder}"), folder);
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened.first(), reached);
}

INSTANTIATE_TEST_SUITE_P(
    Dispatcher, SubUserRefusals,
    ::testing::Values(
        RemoteCase{"Transfer", "FUNCTION=KONVERSIO",
                   "Vain yrityksen pääkäyttäjä voi tehdä tietojen siirron nettipalveluun.",
                   "frmConversionKP Modeless"},
        RemoteCase{"Backup", "FUNCTION=BACKUP",
                   "Tietojen varmistuskopiointi. Toiminta ei ole käytettävissä etäyhteydellä "
                   "alikäyttäjäoikeuksilla.",
                   "frmBackup Modal"},
        RemoteCase{"CompanyAdministration", "FUNCTION=KPYHTIÖTIETOJEN YLLÄPITO", kMainUserOnly,
                   "HaeYhtiolista Run"},
        // The maintenance commands below used to be open to every user.
        RemoteCase{"Rebuild", "FUNCTION=DBREPAIR", kMainUserOnly,
                   "KorjaaTietokanta Run arg={folder}Laskut001.mdb"},
        RemoteCase{"Compaction", "FUNCTION=COMPACT", kMainUserOnly,
                   "CompactForm Run procedure=CompactStart"},
        RemoteCase{"StructureUpdate", "FUNCTION=DATABASEUPDATE", kMainUserOnly,
                   "PaivitaTietokanta Run arg={folder}Laskut001.mdb"},
        RemoteCase{"FilesCheck", "FUNCTION=FILESCHECK", kMainUserOnly,
                   "TarkistaKirjoitussuojaus Run arg={folder}"},
        RemoteCase{"ServerConversion", "FUNCTION=SQLKONVERSIO", kMainUserOnly,
                   "frmDBConversion Modeless"},
        RemoteCase{"ServerAdministration", "FUNCTION=SQLHALLINTA", kMainUserOnly,
                   "frmSQLDbConversion Modeless"},
        RemoteCase{"ServerStatements", "FUNCTION=SQLSKRIPTI", kMainUserOnly,
                   "frmSQLScript Modeless"}),
    [](const ::testing::TestParamInfo<RemoteCase>& info) { return std::string(info.param.name); });

using RepairRefusal = test::DispatchTest;

TEST_F(RepairRefusal, SubUserIsRefusedTheRepairAndTheMainUserGetsIt) {
    core::EtaPalvelu = true;
    shell::PalveluKayttaja = true;
    runText("Tietokannan korjaus", "FUNCTION=DATABASESERVICES");
    EXPECT_EQ(messages(), QStringList({kMainUserOnly}));

    prompts().clear();
    shell::PalveluKayttaja = false;
    runText("Tietokannan korjaus", "FUNCTION=DATABASESERVICES");
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Tämän toiminnan avulla")));
}

// The refusals that depend on the remote-service mode itself.
TEST(RemoteRefusals, ByModeAndUser) {
    using dispatch::Command;
    const dispatch::RemoteUser local{false, false, false};
    const dispatch::RemoteUser mainUser{true, false, false};
    const dispatch::RemoteUser subUser{true, true, false};
    const dispatch::RemoteUser updating{true, false, true};
    struct Row {
        Command command;
        dispatch::RemoteUser user;
        bool refused;
    };
    const Row rows[] = {
        {Command::CheckUpdate, local, false},    {Command::CheckUpdate, mainUser, true},
        {Command::CheckUpdate, updating, false}, {Command::UserControl, local, true},
        {Command::UserControl, mainUser, false}, {Command::UserControl, subUser, true},
        {Command::EmailSettings, local, false},  {Command::EmailSettings, mainUser, true},
        {Command::Backup, mainUser, false},      {Command::Backup, subUser, true},
        {Command::Backup, local, false},         {Command::Compact, local, false},
        {Command::Tilastot, subUser, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(dispatch::refusalFor(r.command, r.user).has_value(), r.refused)
            << int(r.command) << " etaPalvelu=" << r.user.etaPalvelu
            << " palveluKayttaja=" << r.user.palveluKayttaja;
}

}  // namespace
