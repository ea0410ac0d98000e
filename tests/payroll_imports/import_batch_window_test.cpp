// The import buttons on the demo payroll company with the pay slip window
// open: "Tallenna" makes the batch's pays, "Laske" computes them as "laske"
// of the pay slip window does, "Poista maksuerä" removes them, and the open
// pay slip window reads its pays again after each.

#include "dispatch/openers.h"
#include "payroll/demo_company.h"
#include "payroll/imports/pay_import_window.h"
#include "payroll/window/palkkaformi.h"
#include "payroll/window/payroll_openers.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <map>

using namespace Qt::StringLiterals;
namespace im = kx::payroll::imports;
namespace ui = kx::platform::ui;
using kx::platform::Value;

namespace {

class ImportBatchWindow : public kx::test::DemoPayrollCompany {
  protected:
    ImportBatchWindow() : DemoPayrollCompany(QLocale(QLocale::Finnish, QLocale::Finland)) {}
    void TearDown() override {
        if (const auto* opener = kx::dispatch::findOpener(u"Palkkaformi"_s)) opener->unload();
        QCoreApplication::processEvents();
        kx::dispatch::resetOpeners();
        DemoPayrollCompany::TearDown();
    }
    kx::payroll::Palkkaformi* openPaySlip() {
        kx::payroll::registerPayrollOpeners();
        kx::dispatch::OpenRequest request;
        request.target = u"Palkkaformi"_s;
        kx::dispatch::findOpener(u"Palkkaformi"_s)->open(request);
        return kx::payroll::palkkaformiWindow();
    }
    // The sums a calculation stores, of every pay of the imported batch.
    std::map<qlonglong, QString> batchSums() {
        std::map<qlonglong, QString> out;
        kx::platform::db::Recordset rs = database.openRecordset(
            u"SELECT PalkkaId, Brutto, Verollinen, Ennakonpidatys, KmKorvaus, Elakevakuutus, "
            "TyottVakuutus, Maksetaan FROM Palkat WHERE Maksupv = #2025-11-28# ORDER BY PalkkaId"_s,
            kx::platform::db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList sums;
            for (int i = 1; i < rs.fieldCount(); ++i) sums << rs.value(i).toText();
            out[rs.value(0).toInt()] = sums.join(u'|');
        }
        return out;
    }
    static qint64 listed(kx::payroll::Palkkaformi* w) { return w->Data2.recordset().recordCount(); }
    ui::ScriptedPrompts prompts;
};

}  // namespace

TEST_F(ImportBatchWindow, SaveComputeAndDeleteABatchWithThePaySlipWindowOpen) {
    kx::payroll::Palkkaformi* paySlip = openPaySlip();
    ASSERT_TRUE(paySlip);
    const qint64 before = listed(paySlip);

    im::frmPalkkojenTuonti1 window;
    window.Form_Load();
    const char* rows[][9] = {
        {"28.11.2025", "150190-123N", "Aalto Aino", "100", "Kuukausipalkka", "", "", "1", "3000"},
        {"28.11.2025", "150190-123N", "Aalto Aino", "310", "Km", "", "", "20", "0,5"},
        {"28.11.2025", "100270-234N", "Berg Bertta", "100", "Kuukausipalkka", "", "", "1", "2500"},
        {"28.11.2025", "050560-345V", "Ceder Carl", "110", "Tunnit", "", "", "10", "18"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 9; ++c)
            window.vaSpread_Input->setText(c + 1, r + 1, QString::fromLatin1(rows[r][c]));
    window.cmdSaveToDB->click();
    ASSERT_EQ(prompts.last().prompt,
              u"Palkkojen muodostus valmis.\r\nUusia palkkoja 3 kpl\r\nErittelyrivejä 4 kpl"_s);
    EXPECT_EQ(listed(paySlip), before + 3);  // read again

    prompts.clear();
    window.cmdLaske->click();
    EXPECT_EQ(prompts.last().prompt, u"Palkkojen laskenta valmis."_s);
    const std::map<qlonglong, QString> computed = batchSums();
    ASSERT_EQ(computed.size(), 3u);
    for (const auto& [id, sums] : computed) EXPECT_FALSE(sums.startsWith(u"0|"_s)) << id;

    // "laske" pressed on each pay in the pay slip window stores the same.
    paySlip->Toolbar1_ButtonClick(u"ensimmainen"_s);
    if (paySlip->button(u"lukitse"_s)->isChecked()) {
        paySlip->button(u"lukitse"_s)->setToolTip(u"Vapauta"_s);
        paySlip->Toolbar1_ButtonClick(u"lukitse"_s);
    }
    int pressed = 0;
    for (qint64 i = 0; i < listed(paySlip); ++i) {
        if (computed.count(paySlip->Text1[0]->text().toLongLong())) {
            paySlip->Toolbar1_ButtonClick(u"laske"_s);
            ++pressed;
        }
        paySlip->Toolbar1_ButtonClick(u"seuraava"_s);
    }
    EXPECT_EQ(pressed, 3);
    EXPECT_EQ(batchSums(), computed);

    prompts.clear();
    prompts.type(u"28.11.2025"_s);
    prompts.type(u"1"_s);
    window.cmdPoistaMaksuera->click();
    EXPECT_EQ(prompts.last().prompt, u"Palkanmaksuerä 28.11.2025 1 poistettu!"_s);
    EXPECT_TRUE(batchSums().empty());
    EXPECT_EQ(listed(paySlip), before);
}
