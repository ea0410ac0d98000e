// The payroll output windows on a copy of the payroll kind's demo company:
// each opens, lists and builds what the demo holds.

#include "common/test_support.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "dispatch/handover.h"
#include "payroll/outputs/frm_palkkaerittely_em.h"
#include "payroll/outputs/pension_windows.h"
#include "payroll/outputs/salary_file_window.h"
#include "payroll/outputs/tyel_tilitys.h"
#include "platform/db/database_file.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

class DemoCompany : public ::testing::Test {
  protected:
    void SetUp() override {
        const QString ext = platform::db::databaseExtension();
        const QString copy = folder.file(u"Palkat001"_s + ext);
        ASSERT_TRUE(QFile::copy(dataPath(u"demo/PALKA_demo"_s + ext), copy));
        QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        core::TietokantaPolku = copy;
        core::TyoKansio = folder.path();
        core::OhjelmaKoodi = u"PALKA"_s;
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        // The user's own sending option is not read from the real store.
        config = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", folder.file(u"config"_s).toUtf8());
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", config);
        core::resetContext();
        core::setUserLocale(std::nullopt);
    }
    TempFolder folder;
    QByteArray config;
    platform::ui::ScriptedPrompts prompts;
};

TEST_F(DemoCompany, EveryOutputWindowOpensAndBuildsOnTheDemo) {
    payroll::outputs::frmPalkkaerittelyEM mail;
    mail.Form_Load();
    EXPECT_FALSE(dispatch::LatausKeskeytetty);
    EXPECT_GT(mail.Combo1->count(), 0);
    EXPECT_GT(mail.vaSpread1->rowCount(), 0);

    payroll::outputs::TYELTilitys tyel;
    tyel.today = [] { return QDate(2025, 11, 5); };
    tyel.Form_Load();
    EXPECT_TRUE(tyel.MuodostaTyelAineisto());
    EXPECT_TRUE(tyel.HaeData().startsWith(u"K"_s));
    EXPECT_GT(tyel.vaSpread1->rowCount(), 1);

    payroll::outputs::Maksumaar lm03;
    lm03.Form_Load();
    lm03.Text0(0)->setText(folder.path());
    lm03.Text0(2)->setText(u"31.10.2025"_s);
    prompts.clear();
    lm03.Command1->click();
    ASSERT_FALSE(prompts.shown().empty());
    // The demo's company record has no bank account of its own yet.
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Kaikki määrittelytiedot"_s));

    payroll::outputs::Toistuvaissuoritukset recurring;
    recurring.Form_Load();
    EXPECT_EQ(recurring.Text0(4)->text(), u"Palkkademo Oy"_s);

    payroll::outputs::FrmTel tel;
    tel.Form_Load();
    tel.TxtKohdevuosi->setText(u"2025"_s);
    prompts.clear();
    tel.Command1->click();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, u"Ei löytynyt yhtään TEL-palkkaa! Tarkista kohdevuosi."_s);

    payroll::outputs::FrmLel lel;
    lel.Form_Load();
    EXPECT_EQ(lel.TxtYhtio->text(), u"Palkkademo Oy"_s);
}

}  // namespace
}  // namespace kx::test
