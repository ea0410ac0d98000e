// The pay slip window open on a pay of one batch while the pay import saves
// and computes another batch: the window goes on showing its own pay as the
// database holds it, and closing it writes nothing nobody typed.

#include "common/grid_typing.h"
#include "dispatch/openers.h"
#include "payroll/demo_company.h"
#include "payroll/imports/pay_import_window.h"
#include "payroll/window/palkkaformi.h"
#include "payroll/window/payroll_openers.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

using namespace Qt::StringLiterals;
namespace im = kx::payroll::imports;
namespace ui = kx::platform::ui;
using kx::test::click;
using kx::test::press;
using kx::test::typeText;

namespace {

class ImportWithPayOpen : public kx::test::DemoPayrollCompany {
  protected:
    ImportWithPayOpen() : DemoPayrollCompany(QLocale(QLocale::Finnish, QLocale::Finland)) {}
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
    static void tool(kx::payroll::Palkkaformi* w, const char* key) {
        QAction* a = w->button(QString::fromLatin1(key));
        ASSERT_NE(a, nullptr) << key;
        click(w->Toolbar1->widgetForAction(a));
    }
    // The fields of a pay that a run of another batch must leave alone.
    QString payOf(const QString& id) {
        kx::platform::db::Recordset rs = database.openRecordset(
            u"SELECT Maksupv, Kuukausi, Ajalta, Ajalta_pv1, Kausi_pv2, Brutto FROM Palkat WHERE PalkkaId = ?"_s,
            kx::platform::db::RecordsetType::Snapshot,
            {kx::platform::Value(std::int64_t(id.toLongLong()))});
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i) out << rs.value(i).toText();
        return out.join(u'|');
    }
    ui::ScriptedPrompts prompts;
};

}  // namespace

// A batch run never changes the pay an open window holds as its own: the
// window reads the pay again as stored, marks nothing as changed, and
// closing it leaves the pay in its own batch (a pay moved into the computed
// batch, with its payment date and periods, was written on closing).
TEST_F(ImportWithPayOpen, TheOpenPayKeepsItsOwnBatchWhenTheImportComputesAnother) {
    kx::payroll::Palkkaformi* paySlip = openPaySlip();
    ASSERT_TRUE(paySlip);
    ASSERT_TRUE(kx::test::activate(*paySlip));
    // A pay of her own, apart from the import: a new pay, her name, a
    // monthly salary, computed; then its batch typed as 2 and saved.
    ASSERT_NO_FATAL_FAILURE(tool(paySlip, "uusi"));
    click(paySlip->Combo1[0]->lineEdit());
    typeText(u"Aalto Aino\n"_s);
    kx::test::clickCell(*paySlip->Grid1, 4, 1);
    typeText(u"100\t\t\t\t\t1\t3000\t"_s);
    ASSERT_NO_FATAL_FAILURE(tool(paySlip, "laske"));
    click(paySlip->Text3[1]);
    press(Qt::Key_End);
    press(Qt::Key_Backspace);
    typeText(u"2\t"_s);
    ASSERT_NO_FATAL_FAILURE(tool(paySlip, "tallenna"));
    const QString ownId = paySlip->Text1[0]->text();
    const QString stored = payOf(ownId);
    ASSERT_TRUE(stored.startsWith(u"2025-11-28|2|"_s)) << stored.toStdString();

    // The import file of November's pays, read, saved and computed.
    const QString file = folder.file("marraskuu.csv");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "28.11.2025;150190-123N;Aalto Aino;100;Kuukausipalkka;;;1;3000\r\n"
            "28.11.2025;100270-234N;Berg Bertta;100;Kuukausipalkka;;;1;2500\r\n");
    }
    im::frmPalkkojenTuonti1 window;
    window.Form_Load();
    ASSERT_TRUE(kx::test::activate(window));
    click(window.txtFilename);
    press(Qt::Key_A, Qt::ControlModifier);
    typeText(file);
    click(window.cmdImport);
    click(window.cmdSaveToDB);
    ASSERT_EQ(prompts.last().prompt,
              u"Palkkojen muodostus valmis.\r\nUusia palkkoja 2 kpl\r\nErittelyrivejä 2 kpl"_s);
    click(window.cmdLaske);
    ASSERT_EQ(prompts.last().prompt, u"Palkkojen laskenta valmis."_s);

    // The window shows its own pay, as stored, with nothing marked changed.
    EXPECT_EQ(paySlip->Text1[0]->text(), ownId);
    EXPECT_EQ(paySlip->Text3[0]->text(), u"28.11.2025"_s);
    EXPECT_EQ(paySlip->Text3[1]->text(), u"2"_s);
    // Told of the import's pays, the window has them in its list: the last
    // pay it shows is the import's last.
    ASSERT_NO_FATAL_FAILURE(tool(paySlip, "viimeinen"));
    EXPECT_EQ(paySlip->Text1[0]->text(),
              QString::number(one(u"SELECT MAX(PalkkaId) FROM Palkat"_s).toInt()));
    EXPECT_EQ(paySlip->Combo1[0]->currentText(), u"Berg Bertta"_s);
    window.close();
    paySlip->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(payOf(ownId), stored);
    EXPECT_EQ(
        one(u"SELECT COUNT(*) FROM Palkat WHERE Maksupv = #2025-11-28# AND Kuukausi = 1"_s).toInt(),
        2);
}
