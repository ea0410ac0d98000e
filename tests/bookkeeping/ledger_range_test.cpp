// The date range of a posting from a sister program: the criteria dialog
// with its single date row, the transfer button, the bound condition and
// the end date as the voucher date.

#include "bookkeeping/journal/ledger_range.h"
#include "common/test_support.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "dispatch/RptRajaus.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

using namespace Qt::Literals::StringLiterals;
using kx::dispatch::RptRajaus;

namespace {

class LedgerRange : public ::testing::Test {
  protected:
    void SetUp() override {
        kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        // The window file stands in the working folder, as the program keeps it.
        kx::core::TyoKansio = folder_.path();
        kx::core::IkkunaTiedosto = folder_.file("kx4700.wnd");
    }
    void TearDown() override {
        RptRajaus::unload();
        kx::core::resetContext();
    }
    // Runs the look-up with the dialog worked by work once it shows.
    kx::platform::report::SqlCondition run(const QString& caption, const QString& script,
                                           QString& voucherDate,
                                           const std::function<void(RptRajaus&)>& work) {
        QTimer::singleShot(0, [&] {
            RptRajaus* d = RptRajaus::loaded();
            if (!d) return;
            work(*d);
            // A refused date keeps the dialog open: close it so the test goes on.
            if (d->isVisible()) d->cmdCancel_Click();
        });
        return kx::bookkeeping::HaeReskontraRajaus(caption, script, script.mid(11), voucherDate);
    }
    kx::test::TempFolder folder_;
    kx::platform::ui::ScriptedPrompts prompts;
};

TEST_F(LedgerRange, GivesTheBoundRangeAndTheEndDate) {
    struct Case {
        const char* what;
        QString from, to;
        QString sql;
        QString voucherDate;
    };
    const QString sales = u"Myynnin kirjaus"_s, script = u"SELECTDATE=Laskut.Toimituspv"_s;
    const Case cases[] = {
        {"both dates", u"01.03.2026"_s, u"31.03.2026"_s,
         u"[Laskut].[Toimituspv] >= ? AND [Laskut].[Toimituspv] < ?"_s, u"31.3.2026"_s},
        {"start only", u"01.03.2026"_s, QString(), u"[Laskut].[Toimituspv] >= ?"_s, QString()},
        {"no dates", QString(), QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString voucherDate = u"15.02.2026"_s;
        QString button;
        const auto condition = run(sales, script, voucherDate, [&](RptRajaus& d) {
            button = d.CmdToWindow->text();
            d.Text1[0]->setText(c.from);
            d.Text2[0]->setText(c.to);
            d.CmdToWindow_Click();
        });
        for (const auto& p : prompts.shown()) ADD_FAILURE() << p.prompt.toStdString();
        prompts.clear();
        EXPECT_EQ(button, u"Tiedonsiirto"_s);
        EXPECT_EQ(condition.jetSql, c.sql);
        EXPECT_EQ(condition.parameters.size(), c.sql.count(u'?'));
        EXPECT_EQ(voucherDate, c.voucherDate);
    }

    // Closing without the button leaves the voucher date alone.
    QString voucherDate = u"15.02.2026"_s;
    const auto closed =
        run(sales, script, voucherDate, [](RptRajaus& d) { d.cmdCancel_Click(); });
    EXPECT_TRUE(closed.jetSql.isEmpty());
    EXPECT_EQ(voucherDate, u"15.02.2026"_s);

    kx::core::KieliKoodi = u"UK"_s;
    QString button;
    run(sales, script, voucherDate, [&](RptRajaus& d) {
        button = d.CmdToWindow->text();
        d.cmdCancel_Click();
    });
    EXPECT_EQ(button, u"Data transfer"_s);
}

TEST_F(LedgerRange, EachKindOpensWithTheRangeItLastUsed) {
    const QString sales = u"Myynnin kirjaus"_s, salesScript = u"SELECTDATE=Laskut.Toimituspv"_s;
    const QString buys = u"Ostojen kirjaus"_s, buysScript = u"SELECTDATE=Ostolask.Toimituspv"_s;
    QString voucherDate;
    run(sales, salesScript, voucherDate, [](RptRajaus& d) {
        d.Text1[0]->setText(u"01.03.2026"_s);
        d.Text2[0]->setText(u"31.03.2026"_s);
        d.CmdToWindow_Click();
    });
    QString from, to;
    const auto shown = [&](RptRajaus& d) {
        from = d.Text1[0]->text();
        to = d.Text2[0]->text();
        d.cmdCancel_Click();
    };
    run(sales, salesScript, voucherDate, shown);
    EXPECT_EQ(from, u"1.3.2026"_s);
    EXPECT_EQ(to, u"31.3.2026"_s);
    run(buys, buysScript, voucherDate, shown);
    EXPECT_EQ(from, QString());
    EXPECT_EQ(to, QString());
    // A dialog closed without the transfer keeps what was remembered.
    run(sales, salesScript, voucherDate, [](RptRajaus& d) {
        d.Text1[0]->setText(u"01.01.2026"_s);
        d.cmdCancel_Click();
    });
    run(sales, salesScript, voucherDate, shown);
    EXPECT_EQ(from, u"1.3.2026"_s);
}

}  // namespace
