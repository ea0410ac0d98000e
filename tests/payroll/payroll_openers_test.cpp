// The dispatcher reaches the payroll upgrades and the pay slip window by the
// names its commands and the structure update use.

#include "payroll/window/payroll_openers.h"
#include "core/context.h"
#include "core/database.h"
#include "dispatch/openers.h"
#include "payroll_fixture.h"
#include "platform/ui/prompt.h"

using kx::platform::Value;
namespace db = kx::platform::db;
namespace ui = kx::platform::ui;

namespace {

class PayrollOpeners : public kx::test::PayrollCompany {
  protected:
    void SetUp() override {
        PayrollCompany::SetUp();
        kx::core::TietokantaTyyppi = 0;
        kx::core::TietokantaPolku = path;
        kx::payroll::registerPayrollOpeners();
    }
    void TearDown() override {
        for (const char* name : {"Palkkaformi", "PaivitaPalkkakaudet", "PaivitaTulolajit"})
            kx::dispatch::unregisterOpener(QString::fromLatin1(name));
        kx::core::resetContext();
        PayrollCompany::TearDown();
    }
    kx::dispatch::OpenResult runRoutine(const char* name) {
        const kx::dispatch::Opener* opener = kx::dispatch::findOpener(QString::fromLatin1(name));
        EXPECT_NE(opener, nullptr) << name;
        if (!opener) return {};
        kx::dispatch::OpenRequest request;
        request.target = QString::fromLatin1(name);
        request.show = kx::dispatch::ShowKind::Run;
        return opener->open(request);
    }
    ui::ScriptedPrompts prompts;
};

}  // namespace

TEST_F(PayrollOpeners, TheUpgradesRunOnTheCurrentCompany) {
    run("INSERT INTO Palkat (Maksupv, Ajalta_pv1, Ajalta_pv2) VALUES (#3/31/2025#, #3/1/2025#, "
        "#3/31/2025#)");
    runRoutine("PaivitaPalkkakaudet");
    EXPECT_EQ(db.openRecordset("SELECT Kausi_pv1 FROM Palkat", db::RecordsetType::Snapshot)
                  .value(0)
                  .toDate(),
              QDate(2025, 3, 1));

    prompts.answer(ui::answer::Ok);
    EXPECT_TRUE(runRoutine("PaivitaTulolajit").accepted);
    EXPECT_EQ(db.openRecordset("SELECT Tulolaji FROM Palkkalajit WHERE PalkkalajiNro = '1'",
                               db::RecordsetType::Snapshot)
                  .value(0)
                  .toText(),
              "201 Aikapalkka");
    EXPECT_NE(kx::dispatch::findOpener("Palkkaformi"), nullptr);
}
