// The bookkeeping commands and the template company.

#include "dispatch/template_company.h"
#include "dispatch_fixture.h"
#include "shell/MDIForm1.h"

#include <QLabel>

using namespace kx;

namespace {

TEST(TemplateCompany, IsKnownByTheFileNameAlone) {
    struct Row {
        const char* path;
        bool isTemplate;
    };
    const Row rows[] = {
        {"/home/kirjanpito/Malli012.mdb", true},
        {"/home/kirjanpito/TEMPLATE001.MDB", true},
        {"Malli012.mdb", true},
        {"/home/malli/KP012024.mdb", false},
        {"/home/Template/KP012024.mdb", false},
        {"/home/kirjanpito/KP012024.mdb", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(dispatch::isTemplateCompany(QString::fromUtf8(r.path)), r.isTemplate) << r.path;
}

class BookkeepingCommands : public test::DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        core::OhjelmaKoodi = QStringLiteral("KIRJA");
        record({"Kirjaus", "YhtionValinta"});
    }
    void useTemplate() { core::TietokantaPolku = folder + QStringLiteral("Malli012.mdb"); }
};

TEST_F(BookkeepingCommands, JournalEntryStopsAtTheTemplateNotice) {
    useTemplate();
    runText("Kirjaus", "FUNCTION=KIRJAUS");
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(prompts().shown().size(), 1u);
    EXPECT_EQ(prompts().last().prompt,
              QStringLiteral("Voit muokata malliyhtiön tilikarttaa (kohta 'Tilinavaus ja "
                             "tilimuutokset') ja voit tulostaa\n tiliraportteja, mutta "
                             "malliyhtiölle ei voi tehdä kirjauksia.\n\nAvaa tarvittaessa "
                             "varsinaista kirjanpitoa varten uusi yhtiö kohdassa "
                             "'Yhtiöt'/'Yhtiötietojen ylläpito'"));
    EXPECT_EQ(prompts().last().title, QStringLiteral("Kirjanpito"));
}

TEST_F(BookkeepingCommands, ChartOfAccountsGoesOnAfterTheNotice) {
    useTemplate();
    runText("Tilikartta", "FUNCTION=TILINAVAUS");
    EXPECT_EQ(opened, QStringList({"YhtionValinta Run arg=Tilit"}));
    ASSERT_EQ(prompts().shown().size(), 1u);
    EXPECT_TRUE(prompts().last().prompt.startsWith(
        QStringLiteral("Voit muokata malliyhtiön tilikarttaa ja voit tulostaa\n")));
}

TEST_F(BookkeepingCommands, OrdinaryCompanyOpensTheVoucherWindow) {
    core::TietokantaPolku = folder + QStringLiteral("KP012024.mdb");
    runText("Kirjaus", "FUNCTION=JOURNAL_ENTRY");
    EXPECT_EQ(opened, QStringList({"Kirjaus Modeless"}));
    EXPECT_TRUE(messages().isEmpty());
}

// The voucher window drops a grid layout that does not fit and says so in
// its tag; it is opened once more, and only once.
TEST_F(BookkeepingCommands, VoucherWindowAnsweringVirheReopensOnce) {
    core::TietokantaPolku = folder + QStringLiteral("KP012024.mdb");
    onOpen["Kirjaus"] = [](const dispatch::OpenRequest&) {
        dispatch::OpenResult result;
        result.tag = QStringLiteral("Virhe");
        return result;
    };
    runText("Kirjaus", "FUNCTION=KIRJAUS");
    EXPECT_EQ(opened, QStringList({"Kirjaus Modeless", "unload Kirjaus", "Kirjaus Modeless"}));
}

TEST_F(BookkeepingCommands, VoucherWindowThatFailsToLoadIsUnloaded) {
    core::TietokantaPolku = folder + QStringLiteral("KP012024.mdb");
    onOpen["Kirjaus"] = [](const dispatch::OpenRequest&) {
        dispatch::OpenResult result;
        result.latausKeskeytetty = true;
        return result;
    };
    runText("Kirjaus", "FUNCTION=KIRJAUS");
    EXPECT_EQ(opened, QStringList({"Kirjaus Modeless", "unload Kirjaus"}));
}

TEST_F(BookkeepingCommands, CancelledPeriodChangeLeavesTheStatusLine) {
    shell::MDIForm1 window;
    window.setStatusText(QStringLiteral("ennallaan"));
    record({"TilikaudenVaihto"});
    runText("Tilikauden vaihto", "FUNCTION=PERIOD_SELECT");
    EXPECT_EQ(opened, QStringList({"TilikaudenVaihto Run"}));
    EXPECT_EQ(window.StatusBar1->text(), QStringLiteral("ennallaan"));
    EXPECT_TRUE(messages().isEmpty());
}

}  // namespace
