// The pay slip window's finding of pays, copying of the previous pay, the
// cost-centre picker, the average hourly earnings of typed pay types and the
// help buttons, offscreen on the demo payroll company with pays of the
// test's own.

#include "core/context.h"
#include "core/database.h"
#include "core/locale_settings.h"
#include "demo_company.h"
#include "dispatch/handover.h"
#include "payroll/help_texts.h"
#include "payroll/window/frm_tulolajit.h"
#include "payroll/window/kphaku.h"
#include "payroll/window/plhaku.h"
#include "payroll/window/palkkaformi.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/register_window.h"
#include "runtime/frm_editor.h"
#include "runtime/frm_etsi.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace kx::payroll;
using kx::platform::Value;
namespace db = kx::platform::db;
namespace ui = kx::platform::ui;

namespace {

// Runs what the user does in the modal window that the next step opens.
void whileModal(std::function<void()> act) {
    QTimer::singleShot(0, [act = std::move(act)] { act(); });
}

void key(QWidget* to, int code) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier,
                    code >= 0x20 && code < 0x7f ? QString(QChar(code)) : QString());
    QApplication::sendEvent(to, &press);
}

class PaySlipFinding : public kx::test::DemoPayrollCompany {
  protected:
    PaySlipFinding() : DemoPayrollCompany(QLocale(QLocale::Finnish, QLocale::Finland)) {}
    void TearDown() override {
        window.reset();
        // The shared find dialog forgets this test's criterion.
        kx::reg::registerFindDialog().reject();
        DemoPayrollCompany::TearDown();
    }
    std::int64_t pay(int henkilo, QDate date) {
        database.execute(
            u"INSERT INTO Palkat (HenkiloId, Nimi, Maksupv, Kuukausi) "
            "SELECT HenkiloId, Nimi, ?, 1 FROM Palkansaajat WHERE HenkiloId = ?"_s,
            {Value(date), Value(henkilo)});
        return one(u"SELECT MAX(PalkkaId) FROM Palkat"_s).toInt();
    }
    void row(std::int64_t palkkaId, int rivi, int laji, double kpl, double amk,
             const char* kp = "") {
        database.execute(
            u"INSERT INTO Erittely (RiviNro, PalkkaId, PalkkalajiId, Selitys, Kp, Kpl, "
            "Amk, Mk) VALUES (?, ?, ?, 'Rivi', ?, ?, ?, ?)"_s,
            {Value(rivi), Value(palkkaId), Value(laji), Value(kp), Value(kpl), Value(amk),
             Value(kx::platform::Money::fromReal(kpl * amk))});
    }
    void openWindow() {
        window = std::make_unique<Palkkaformi>();
        ASSERT_TRUE(window->open());
        window->Form_Activate();
    }
    std::int64_t shownPay() const { return window->Text1[0]->text().toLongLong(); }
    void showPay(std::int64_t id) {
        window->Toolbar1_ButtonClick(u"ensimmainen"_s);
        while (shownPay() != id) {
            const std::int64_t before = shownPay();
            window->Toolbar1_ButtonClick(u"seuraava"_s);
            ASSERT_NE(shownPay(), before) << "no pay " << id;
        }
    }
    // The find command with the typed text, or cancelled.
    void find(const std::optional<QString>& typed) {
        whileModal([typed] {
            kx::runtime::frmEtsi& dialog = kx::reg::registerFindDialog();
            if (!typed) return dialog.reject();
            dialog.Text1->setText(*typed);
            dialog.OKButton->click();
        });
        window->Form_KeyDown(Qt::Key_F, Qt::ControlModifier);
    }
    void f3(bool back = false) {
        window->Form_KeyDown(Qt::Key_F3, back ? Qt::ShiftModifier : Qt::NoModifier);
    }

    ui::ScriptedPrompts prompts;
    std::unique_ptr<Palkkaformi> window;
};

}  // namespace

TEST_F(PaySlipFinding, FindByNameThenStepWithWrapAround) {
    // Demo pays 1 (Aalto) and 2 (Berg), then 3 Aalto, 4 Ceder, 5 Aalto.
    const std::int64_t a2 = pay(1, QDate(2025, 11, 28));
    const std::int64_t c1 = pay(3, QDate(2025, 11, 28));
    const std::int64_t a3 = pay(1, QDate(2025, 11, 28));
    openWindow();
    showPay(2);
    find(u"aal"_s);
    EXPECT_EQ(shownPay(), a2);
    const std::pair<bool, std::int64_t> steps[] = {
        {false, 1}, {false, a3}, {true, 1}, {true, a2}, {true, a3}};
    for (const auto& [forwards, expected] : steps) {
        f3(!forwards);
        EXPECT_EQ(shownPay(), expected);
    }
    // The only pay of its employee stays shown.
    find(u"Ceder"_s);
    EXPECT_EQ(shownPay(), c1);
    f3();
    EXPECT_EQ(shownPay(), c1);
    f3(true);
    EXPECT_EQ(shownPay(), c1);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(PaySlipFinding, FindsThatMoveNothing) {
    database.execute(u"INSERT INTO Palkansaajat (HenkiloId, Nimi) VALUES (40, 'O''Brien Pat')"_s);
    database.execute(u"INSERT INTO Palkansaajat (HenkiloId, Nimi) VALUES (41, 'Obrien%')"_s);
    const std::int64_t brien = pay(40, QDate(2025, 11, 28));
    pay(2, QDate(2025, 11, 28));
    openWindow();
    showPay(1);
    // No find yet: nothing to repeat.
    f3();
    EXPECT_EQ(shownPay(), 1);
    // Nobody by the name; an employee without pays; a cancelled dialog.
    find(u"Zeta"_s);
    EXPECT_EQ(shownPay(), 1);
    find(u"Obrien%"_s);
    EXPECT_EQ(shownPay(), 1);
    find(std::nullopt);
    f3();
    EXPECT_EQ(shownPay(), 1);
    // The apostrophe is searched as written; an empty text takes the first
    // employee by name.
    find(u"O'B"_s);
    EXPECT_EQ(shownPay(), brien);
    find(u""_s);
    EXPECT_EQ(shownPay(), 1);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(PaySlipFinding, CopyTakesTheLatestEarlierPayAndCalculates) {
    const std::int64_t first = pay(3, QDate(2025, 10, 31));
    const std::int64_t second = pay(3, QDate(2025, 10, 31));
    row(first, 1, 1, 1, 1000);
    row(second, 1, 1, 1, 2500);
    row(second, 2, 999, 5, 5);  // a pay type since removed
    row(second, 3, 16, 10, 0.5, "10");
    const std::int64_t target = pay(3, QDate(2025, 11, 28));
    // A row left deleted in the grid but still stored.
    row(target, 1, 4, 1, 77);
    openWindow();
    showPay(target);
    prompts.answer(ui::answer::Yes);
    window->Grid1->setActiveCell(4, 1);
    window->Toolbar1_ButtonClick(u"poistarivi"_s);
    window->cmdTuopalkka->click();
    db::Recordset rs = database.openRecordset(
        u"SELECT RiviNro, PalkkalajiId, Kp, Mk FROM Erittely WHERE PalkkaId = ? ORDER BY RiviNro"_s,
        db::RecordsetType::Snapshot, {Value(target)});
    QStringList rows;
    for (; !rs.eof(); rs.moveNext())
        rows << rs.value(0).toText() + u'/' + rs.value(1).toText() + u'/' + rs.value(2).toText() +
                    u'/' + rs.value(3).toMoney().toText(2);
    EXPECT_EQ(rows, (QStringList{u"1/1//2500.00"_s, u"3/16/10/5.00"_s}));
    EXPECT_EQ(window->Grid1->text(4, 2), QString());
    EXPECT_EQ(window->Grid1->text(3, 2), QString::number(target));
    EXPECT_EQ(one(u"SELECT Brutto FROM Palkat WHERE PalkkaId = ?"_s, {Value(target)}).toMoney(),
              *kx::platform::Money::parse(u"2500"));
    EXPECT_TRUE(window->tag.isEmpty());
    // Now the pay has rows of its own.
    prompts.clear();
    window->cmdTuopalkka->click();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt,
              u"Palkansaajan edellistä palkkaa ei voi tuoda, koska "
              "erittelyriveille on tallennettu tietoja."_s);
}

TEST_F(PaySlipFinding, CopyRefusesTheSameDateAndGrowsPastFiftyRows) {
    const std::int64_t same = pay(4, QDate(2025, 11, 28));
    row(same, 1, 1, 1, 100);
    const std::int64_t also = pay(4, QDate(2025, 11, 28));
    const std::int64_t many = pay(5, QDate(2025, 10, 31));
    for (int r = 1; r <= 55; ++r) row(many, r, 4, 1, r);
    const std::int64_t target = pay(5, QDate(2025, 11, 28));
    openWindow();
    showPay(also);
    // An older pay opens locked, and the copy waits for the release.
    EXPECT_FALSE(window->cmdTuopalkka->isEnabled());
    window->Toolbar1_ButtonClick(u"lukitse"_s);
    ASSERT_TRUE(window->cmdTuopalkka->isEnabled());
    window->cmdTuopalkka->click();
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.last().prompt,
              u"Palkansaajan edellistä palkkaa ei voi tuoda, koska "
              "edellinen maksupäivä puuttuu tai on virheellinen."_s);
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Erittely WHERE PalkkaId = ?"_s, {Value(also)}).toInt(), 0);
    showPay(target);
    window->cmdTuopalkka->click();
    EXPECT_GE(window->Grid1->rowCount(), 55);
    EXPECT_EQ(window->Grid1->text(10, 55), u"55,0000"_s);
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Erittely WHERE PalkkaId = ?"_s, {Value(target)}).toInt(),
              55);
}

TEST_F(PaySlipFinding, CostCentrePicker) {
    database.execute(u"DELETE FROM Kustannuspaikat"_s);
    openWindow();
    showPay(2);
    // No pay type in the row: nothing happens.
    window->Grid1->setActiveCell(8, 5);
    window->KPHakuGridi();
    EXPECT_EQ(window->kpHaku(), nullptr);
    // No cost centres: no list, the row unchanged.
    window->Grid1->setActiveCell(8, 1);
    window->KPHakuGridi();
    EXPECT_EQ(window->kpHaku(), nullptr);
    EXPECT_EQ(window->Grid1->text(8, 1), u"91"_s);

    for (const char* kp : {"100", "110", "200", "A1"})
        database.execute(u"INSERT INTO Kustannuspaikat (KpNro, KpNimi) VALUES (?, 'Paikka')"_s,
                         {Value(kp)});
    // Esc chooses nothing.
    whileModal([this] { key(window->kpHaku()->Grid1, Qt::Key_Escape); });
    window->KPHakuGridi();
    ASSERT_NE(window->kpHaku(), nullptr);
    EXPECT_EQ(window->Grid1->text(8, 1), u"91"_s);
    KPHaku& list = *window->kpHaku();
    EXPECT_EQ(list.windowTitle(), u"Kustannuspaikat"_s);
    EXPECT_EQ(list.Grid1->text(1, 0), u"KP"_s);
    // The jump search from the first row.
    list.setCurrentRow(1);
    const std::pair<const char*, int> jumps[] = {{"1", 2}, {"1", 1}, {"3", 1}, {"a", 4}, {"2", 3}};
    for (const auto& [typed, at] : jumps) {
        list.EtsiKPaikka(QString::fromLatin1(typed));
        EXPECT_EQ(list.currentRow(), at) << typed;
    }
    // Enter chooses the row the cursor is on; the row is written.
    whileModal([&list] {
        key(list.Grid1, Qt::Key_1);
        key(list.Grid1, Qt::Key_Return);
    });
    window->KPHakuGridi();
    EXPECT_EQ(window->Grid1->text(8, 1), u"110"_s);
    EXPECT_EQ(one(u"SELECT Kp FROM Erittely WHERE PalkkaId = 2 AND RiviNro = 1"_s).toText(),
              u"110"_s);
    // The next opening starts there; its close box leaves no result.
    whileModal([&list] {
        EXPECT_EQ(list.Grid1->activeRow(), 2);
        list.close();
    });
    window->Grid1->setActiveCell(8, 2);
    const QString before = window->Grid1->text(8, 2);
    window->KPHakuGridi();
    EXPECT_EQ(window->Grid1->text(8, 2), before);
    if (const QByteArray shots = qgetenv("KX_SCREENSHOT_DIR"); !shots.isEmpty()) {
        list.show();
        list.grab().save(QString::fromLocal8Bit(shots) + u"/kphaku.png"_s);
        list.hide();
    }
    // A cell being edited: the edit ends and no list opens.
    window->Grid1->setActiveCell(8, 1);
    window->Grid1->setEditMode(true);
    window->KPHakuGridi();
    EXPECT_FALSE(window->Grid1->isEditing());
    EXPECT_FALSE(list.isVisible());
}

TEST_F(PaySlipFinding, PayTypeAndIncomeTypePickersFillTheRow) {
    openWindow();
    showPay(2);
    // Esc: "0", nothing written; the list stays loaded, hidden.
    window->Grid1->setActiveCell(4, 3);
    whileModal([this] { key(window->plHaku()->Grid1, Qt::Key_Escape); });
    window->PLajiHakuGridi();
    ASSERT_NE(window->plHaku(), nullptr);
    PlHaku& list = *window->plHaku();
    EXPECT_EQ(list.tag(), u"0"_s);
    EXPECT_TRUE(window->Grid1->text(4, 3).isEmpty());
    EXPECT_EQ(list.windowTitle(), u"Palkkalajit"_s);
    EXPECT_EQ(list.Grid1->text(1, 0), u"PLaji"_s);
    EXPECT_EQ(list.Grid1->text(2, 0), u"Selite"_s);
    // Enter on row 3 picks its number, processed as if typed; the next
    // opening starts on row 3.
    const QString third = list.Grid1->text(1, 3);
    whileModal([&list] {
        list.Grid1->setActiveCell(1, 3);
        key(list.Grid1, Qt::Key_Return);
    });
    window->PLajiHakuGridi();
    EXPECT_EQ(list.tag(), third);
    EXPECT_EQ(window->Grid1->text(4, 3), third);
    EXPECT_FALSE(window->Grid1->text(1, 3).isEmpty());  // saved
    whileModal([&list] {
        EXPECT_EQ(list.Grid1->activeRow(), 3);
        list.close();  // the close box cancels
    });
    window->Grid1->setActiveCell(4, 4);
    window->PLajiHakuGridi();
    EXPECT_EQ(list.tag(), u"0"_s);
    EXPECT_TRUE(window->Grid1->text(4, 4).isEmpty());
    if (const QByteArray shots = qgetenv("KX_SCREENSHOT_DIR"); !shots.isEmpty()) {
        list.show();
        list.grab().save(QString::fromLocal8Bit(shots) + u"/plhaku.png"_s);
        list.hide();
    }

    // The income type of row 1 from its list, searched by part of a name.
    window->Grid1->setActiveCell(6, 1);
    whileModal([] {
        auto* picker = qobject_cast<frmTulolajit*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->windowTitle(), u"Tulorekisteri - Tulolajit"_s);
        picker->Text1->setText(u"kilometrikorvaus (verovapaa"_s);
        picker->Command1->click();
    });
    window->TLajiHakuGridi();
    EXPECT_EQ(window->Grid1->text(6, 1), u"311"_s);
    EXPECT_EQ(one(u"SELECT Tulolaji FROM Erittely WHERE PalkkaId = 2 AND RiviNro = 1"_s).toText(),
              u"311"_s);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(PaySlipFinding, TypedPayTypesPaidAtTheAverage) {
    // Hourly pay of the previous quarter and of the credit year before the
    // pay of 28.11.2025: 1.7.-30.9.2025 and 1.4.2024-31.3.2025.
    const std::int64_t summer = pay(2, QDate(2025, 8, 15));
    row(summer, 1, 2, 100, 16);
    const std::int64_t spring = pay(2, QDate(2024, 6, 14));
    row(spring, 1, 2, 100, 15);
    // Pay type 100 is a monthly salary: its default price, the employee's
    // monthly salary, is the multiplier of the average.
    database.execute(u"UPDATE Palkansaajat SET Kuukausipalkka = 2 WHERE HenkiloId = 2"_s);
    openWindow();
    showPay(2);
    window->Grid1->setText(4, 3, u"100"_s);  // the role KTA, the unit price times the average
    window->Grid1_EditEnd(4, 3, true);
    EXPECT_EQ(window->Grid1->text(10, 3), u"32,0000"_s);
    window->Grid1->setText(4, 4, u"140"_s);  // KTA/VUOSILOMA
    window->Grid1_EditEnd(4, 4, true);
    EXPECT_EQ(window->Grid1->text(10, 4), u"15,0000"_s);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(PaySlipFinding, HelpButtons) {
    openWindow();
    if (const QByteArray shots = qgetenv("KX_SCREENSHOT_DIR"); !shots.isEmpty()) {
        window->show();
        window->grab().save(QString::fromLocal8Bit(shots) + u"/palkkaformi.png"_s);
    }
    window->cmdVakpoikkOhje->click();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, vakuutuspoikkeusOhje());
    EXPECT_EQ(prompts.last().style, ui::style::OkOnly | ui::style::Information);
    bool seen = false;
    whileModal([&seen] {
        auto* viewer = qobject_cast<kx::runtime::frmEditor*>(QApplication::activeModalWidget());
        ASSERT_NE(viewer, nullptr);
        seen = true;
        EXPECT_EQ(viewer->windowTitle(), kMaksueraOhjeOtsikko);
        EXPECT_TRUE(viewer->txtEdit2->isReadOnly());
        EXPECT_EQ(viewer->txtEdit2->textCursor().position(), 0);
        EXPECT_TRUE(viewer->txtEdit2->toPlainText().startsWith(u"MAKSUERÄN NUMEROINTI\n\nSaman"_s));
        viewer->close();
    });
    window->cmdOhjeMaksuera->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(prompts.shown().size(), 1u);
}
