// The pay slip toolbar offscreen on the demo payroll company, with scripted
// answers: the lock question, a new pay's start data, deleting pays, the
// orders of the list, the print's date check, the preview of the shown pay
// and a cancelled printer choice, and the rows a typed pay type fills by its
// calculation method, a garnishment among them.

#include "common/test_support.h"
#include "core/files.h"
#include "demo_company.h"
#include "dispatch/RptRajaus.h"
#include "dispatch/dispatcher.h"
#include "dispatch/openers.h"
#include "dispatch/report_road.h"
#include "dispatch/report_runner.h"
#include "payroll/pay_math.h"
#include "payroll/window/palkkaformi.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/grid/spread_grid.h"
#include "platform/report/preview_window.h"
#include "platform/report/report.h"
#include "platform/ui/prompt.h"
#include "shell/shell_context.h"
#include "shell/shell_hooks.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <memory>

using namespace kx::payroll;
using namespace Qt::StringLiterals;
using kx::platform::Value;
namespace ui = kx::platform::ui;

namespace {

class PaySlipToolbar : public kx::test::DemoPayrollCompany {
  protected:
    PaySlipToolbar() : DemoPayrollCompany(QLocale(QLocale::Finnish, QLocale::Finland)) {}
    void TearDown() override {
        window.reset();
        DemoPayrollCompany::TearDown();
    }
    void openWindow() {
        window = std::make_unique<Palkkaformi>();
        ASSERT_TRUE(window->open());
        window->Form_Activate();
    }
    std::int64_t shownPay() const { return window->Text1[0]->text().toLongLong(); }
    int count(const QString& sql) { return one(sql).toInt(); }
    bool locked() const { return window->button("lukitse")->isChecked(); }

    ui::ScriptedPrompts prompts;
    std::unique_ptr<Palkkaformi> window;
};

TEST_F(PaySlipToolbar, LockQuestionYesReleasesAndNoRunsTheCommandLocked) {
    openWindow();
    const int pays = count(u"SELECT COUNT(*) FROM Palkat"_s);
    window->Toolbar1_ButtonClick(u"ensimmainen"_s);
    ASSERT_TRUE(locked());
    prompts.answer(ui::answer::Yes);
    window->Toolbar1_ButtonClick(u"UUSI"_s);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().prompt.startsWith(
        u"Tiedot on lukittu. Haluatko poistaa lukituksen muutosten tekemiseksi?\r\n\r\n"
        u"Lukitus palautuu ennalleen"_s));
    EXPECT_EQ(prompts.last().style, ui::style::YesNo | ui::style::Information);
    EXPECT_FALSE(locked());
    EXPECT_EQ(window->lblLukitus->text(), u"Lukitus vapautettu"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat"_s), pays);

    window->Toolbar1_ButtonClick(u"lukitse"_s);
    ASSERT_TRUE(locked());
    prompts.answer(ui::answer::No);
    window->Toolbar1_ButtonClick(u"uusi"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat"_s), pays + 1);
    EXPECT_FALSE(locked());  // the new pay releases the window
}

TEST_F(PaySlipToolbar, NewPayTakesTheStartDataAndItsBatchNumberRule) {
    const struct {
        const char16_t* kuukausi;
        const char16_t* shown;
    } cases[] = {{u"0", u"1"}, {u"100", u"1"}, {u"Null", u"1"}, {u"12", u"12"}};
    for (const auto& c : cases) {
        database.execute(u"UPDATE Maksutiedot SET Kuukausi = "_s + QString::fromUtf16(c.kuukausi));
        openWindow();
        window->Toolbar1_ButtonClick(u"uusi"_s);
        EXPECT_EQ(window->Text3[1]->text(), QString::fromUtf16(c.shown))
            << QString::fromUtf16(c.kuukausi).toStdString();
        EXPECT_EQ(window->Text3[0]->text(), u"28.11.2025"_s);
        EXPECT_EQ(window->Text3[2]->text(), u"30"_s);
        EXPECT_EQ(window->Text3[4]->text(), u"marraskuu 2025"_s);
        window.reset();
    }
}

// "uusi" writes the new pay at once, as its rows need its key; a pay left
// as it came used to stay behind as an empty pay (and a second press added
// another). It is taken away when the window is closed or the user moves on.
TEST_F(PaySlipToolbar, AnUntouchedNewPayIsNotLeftBehind) {
    const int pays = count(u"SELECT COUNT(*) FROM Palkat"_s);
    openWindow();
    window->Toolbar1_ButtonClick(u"uusi"_s);
    const std::int64_t added = shownPay();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat"_s), pays + 1);
    window->Toolbar1_ButtonClick(u"uusi"_s);
    EXPECT_EQ(shownPay(), added);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat"_s), pays + 1);
    window->close();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat"_s), pays);
    window.reset();

    openWindow();
    const std::int64_t last = shownPay();
    window->Toolbar1_ButtonClick(u"uusi"_s);
    window->Toolbar1_ButtonClick(u"edellinen"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat"_s), pays);
    EXPECT_EQ(shownPay(), last);
    EXPECT_TRUE(prompts.shown().empty()) << prompts.last().prompt.toStdString();
}

TEST_F(PaySlipToolbar, DeletingAPayTakesItsRowsAndAFailedDeleteLosesNothing) {
    openWindow();
    const std::int64_t last = shownPay();
    ASSERT_GT(count(u"SELECT COUNT(*) FROM Erittely WHERE PalkkaId = "_s + QString::number(last)),
              0);
    prompts.answer(ui::answer::No);
    window->Toolbar1_ButtonClick(u"poista"_s);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Poistetaanko palkka: 2 "_s));
    EXPECT_EQ(prompts.last().style,
              ui::style::YesNo | ui::style::Exclamation | ui::style::DefaultButton2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat"_s), 2);

    prompts.answer(ui::answer::Yes);
    window->Toolbar1_ButtonClick(u"poista"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Erittely WHERE PalkkaId = "_s + QString::number(last)),
              0);
    EXPECT_NE(shownPay(), last);  // the previous pay is shown

    // The only pay left, with a delete that fails: the pay and its rows stay
    // and the failure is told.
    prompts.clear();
    prompts.answer(ui::answer::Yes);
    prompts.answer(ui::answer::Ok);
    database.execute(u"DROP TABLE Erittely"_s);
    window->Toolbar1_ButtonClick(u"poista"_s);
    EXPECT_EQ(prompts.shown().size(), 2u);  // the question, then the failure
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat"_s), 1);
}

TEST_F(PaySlipToolbar, TheOnlyPayDeletedEmptiesTheList) {
    database.execute(u"DELETE FROM Erittely WHERE PalkkaId = 1"_s);
    database.execute(u"DELETE FROM Palkat WHERE PalkkaId = 1"_s);
    openWindow();
    prompts.answer(ui::answer::Yes);
    window->Toolbar1_ButtonClick(u"poista"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Erittely"_s), 0);
}

TEST_F(PaySlipToolbar, SortingTwiceKeepsThePayShown) {
    openWindow();
    window->Toolbar1_ButtonClick(u"ensimmainen"_s);
    const std::int64_t shown = shownPay();
    QAction* sort = window->button(u"lajittele"_s);
    EXPECT_EQ(sort->toolTip(), u"Lajittele nimen mukaan"_s);
    EXPECT_TRUE(window->lajittelu->text().isEmpty());
    window->Toolbar1_ButtonClick(u"lajittele"_s);
    EXPECT_EQ(shownPay(), shown);
    EXPECT_EQ(sort->toolTip(), u"Lajittele maksupäivän mukaan"_s);
    EXPECT_EQ(window->lajittelu->text(), u"Lajittelu: Nimi  "_s);
    window->Toolbar1_ButtonClick(u"lajittele"_s);
    EXPECT_EQ(shownPay(), shown);
    EXPECT_EQ(sort->toolTip(), u"Lajittele nimen mukaan"_s);
    EXPECT_EQ(window->lajittelu->text(), u"Lajittelu: Maksupäivä  "_s);
    // Any other tooltip: nothing happens.
    sort->setToolTip(u"muu"_s);
    window->Toolbar1_ButtonClick(u"lajittele"_s);
    EXPECT_EQ(window->lajittelu->text(), u"Lajittelu: Maksupäivä  "_s);
}

TEST_F(PaySlipToolbar, PrintWithoutAPaymentDateAsksForIt) {
    openWindow();
    window->Text3[0]->setText(QString());
    for (const char16_t* key : {u"tulosta", u"esikatsele", u"email"}) {
        prompts.clear();
        window->Toolbar1_ButtonClick(QString::fromUtf16(key));
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().prompt, u"Merkitse palkan maksupäivä."_s);
        EXPECT_EQ(prompts.last().title, u"Tulostus"_s);
    }
}

// The pay slip commands run the payroll menu's "Palkkaerittelyt
// palkansaajille" through the dispatcher and the report road.
class PaySlipPrint : public PaySlipToolbar {
  protected:
    void SetUp() override {
        PaySlipToolbar::SetUp();
        kx::dispatch::resetOpeners();
        kx::dispatch::installDispatcher();
        kx::dispatch::registerReportRoad();
        kx::dispatch::TulostusKopiot = 0;
        kx::shell::ValikkoTeksti =
            kx::core::readTextFile(kx::test::dataPath(u"menus/PALKA/Menu1.txt"_s));
    }
    void TearDown() override {
        QList<QPointer<QWidget>> previews;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<kx::platform::report::PreviewWindow*>(w)) previews << w;
        for (const QPointer<QWidget>& w : previews) delete w.data();
        kx::dispatch::RptRajaus::unload();
        kx::dispatch::resetOpeners();
        kx::shell::resetShellHooks();
        kx::shell::resetShellContext();
        PaySlipToolbar::TearDown();
    }
    static QList<kx::platform::report::PreviewWindow*> previews() {
        QList<kx::platform::report::PreviewWindow*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<kx::platform::report::PreviewWindow*>(w); p && p->isVisible())
                found << p;
        return found;
    }
    // The texts of a document's band rows.
    static QStringList texts(const kx::platform::report::Document& document) {
        QStringList all;
        for (const auto& row : document.rows())
            for (const auto& cell : row.cells) all << cell.text;
        return all;
    }
};

TEST_F(PaySlipPrint, ThePreviewShowsTheShownPayOnly) {
    // The demo company's two pays share their payment date: the date alone
    // would preview both.
    ASSERT_EQ(count(u"SELECT COUNT(*) FROM Palkat WHERE Maksupv = "
                    "(SELECT Maksupv FROM Palkat WHERE PalkkaId = 2)"_s),
              2);
    openWindow();
    ASSERT_EQ(shownPay(), 2);
    // The band rows name the pay by the account it is paid to.
    const QString name =
        u"tilille "_s + one(u"SELECT TiliNro FROM Palkat WHERE PalkkaId = 2"_s).toText();
    const QString other =
        u"tilille "_s + one(u"SELECT TiliNro FROM Palkat WHERE PalkkaId = 1"_s).toText();
    ASSERT_NE(name, other);
    window->Toolbar1_ButtonClick(u"esikatsele"_s);
    EXPECT_TRUE(prompts.shown().empty()) << prompts.last().prompt.toStdString();
    ASSERT_EQ(previews().size(), 1);
    kx::platform::report::PreviewWindow* preview = previews().first();
    EXPECT_EQ(preview->windowTitle(), Palkkaformi::kPaySlipReport);
    EXPECT_EQ(preview->document().pageCount(), 1);  // a page a pay
    const QStringList shown = texts(preview->document());
    EXPECT_TRUE(shown.contains(name)) << shown.join(u'|').toStdString();
    EXPECT_FALSE(shown.contains(other)) << shown.join(u'|').toStdString();
    // The criteria the window prepared are gone with the command.
    EXPECT_EQ(kx::dispatch::RptRajaus::loaded(), nullptr);

    // The other pay of the same date previews alone too.
    window->Toolbar1_ButtonClick(u"ensimmainen"_s);
    ASSERT_EQ(shownPay(), 1);
    window->Toolbar1_ButtonClick(u"esikatsele"_s);
    ASSERT_EQ(previews().size(), 2);
    for (kx::platform::report::PreviewWindow* p : previews()) {
        if (p == preview) continue;
        EXPECT_EQ(p->document().pageCount(), 1);
        EXPECT_TRUE(texts(p->document()).contains(other));
        EXPECT_FALSE(texts(p->document()).contains(name));
    }
}

TEST_F(PaySlipPrint, ACancelledPrinterChoiceRunsNothingAndLeavesNoCriteria) {
    openWindow();
    ASSERT_EQ(shownPay(), 2);
    // The printer dialog is modal: it is cancelled from its own event loop.
    int dialogs = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&dialogs] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"CMDialog1"_s && w->isVisible()) {
                ++dialogs;
                static_cast<QDialog*>(w)->reject();
            }
    });
    poll.start(5);
    window->Toolbar1_ButtonClick(u"tulosta"_s);
    poll.stop();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(prompts.shown().empty()) << prompts.last().prompt.toStdString();
    EXPECT_EQ(kx::dispatch::RptRajaus::loaded(), nullptr);
    EXPECT_TRUE(previews().isEmpty());
    EXPECT_EQ(kx::dispatch::TulostusKopiot, 0);  // no copies chosen
}

TEST_F(PaySlipToolbar, TypedPayTypesFillTheRowByTheirMethod) {
    database.execute(
        u"UPDATE Palkansaajat SET Kuukausipalkka = 3200, Tuntipalkka = 20.25, "
        "Suojaosuus = 35 WHERE HenkiloId = 2"_s);
    database.execute(
        u"INSERT INTO Palkkalajit (PalkkalajiId, PalkkalajiNro, Palkkalaji, Verollisuus, "
        "Laskentatapa, Laskentaperuste) VALUES (90, '8', 'Iltalisä', 'RAHAPALKKA', "
        "'PROSLISÄ', 0.5)"_s);
    database.execute(
        u"INSERT INTO Palkkalajit (PalkkalajiId, PalkkalajiNro, Palkkalaji, Verollisuus, "
        "Laskentatapa) VALUES (91, '417', 'Ulosotto', 'MUU PIDÄTYS', 'ULOSOTTO')"_s);
    openWindow();
    auto* g = window->Grid1;
    g->setText(4, 3, u"7.5"_s);  // halves to the even number: 8
    window->Grid1_EditEnd(4, 3, true);
    EXPECT_EQ(g->text(4, 3), u"8"_s);
    EXPECT_EQ(g->text(5, 3), u"Iltalisä"_s);
    EXPECT_EQ(g->text(9, 3), u"1,0000"_s);
    EXPECT_EQ(g->text(10, 3), u"10,1200"_s);  // 20.25 × 0.5 = 10.125
    EXPECT_FALSE(g->text(1, 3).isEmpty());    // saved

    // Unknown in an unsaved row: the message with its blank, the cell empties.
    g->setText(4, 4, u"25"_s);
    window->Grid1_EditEnd(4, 4, true);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.last().prompt, u"Palkkalajia ' 25' ei löydy!"_s);
    EXPECT_TRUE(g->text(4, 4).isEmpty());
    // ... and in a saved row the stored number comes back.
    g->setText(4, 3, u"25"_s);
    window->Grid1_EditEnd(4, 3, true);
    EXPECT_EQ(g->text(4, 3), u"8"_s);

    // The garnishment: N = 3200 + 10.12 taxable less the withholding and the
    // contributions the calculation left in the boxes; P = 35 × 20.
    window->Text3[2]->setText(u"20"_s);
    prompts.clear();
    prompts.answer(ui::answer::Ok);
    g->setText(4, 4, u"417"_s);
    window->Grid1_EditEnd(4, 4, true);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().title, u"Ulosoton laskentaperusteet"_s);
    EXPECT_TRUE(prompts.last().prompt.contains(u"\n2*Suojaosuus = 1400,00\nUlosotto = 0,3333 * "_s))
        << prompts.last().prompt.toStdString();
    EXPECT_EQ(g->text(9, 4), u"0,3333"_s);
    EXPECT_FALSE(g->text(1, 4).isEmpty());
    if (const QByteArray shots = qgetenv("KX_SCREENSHOT_DIR"); !shots.isEmpty()) {
        window->resize(1200, 800);
        window->show();
        window->grab().save(QString::fromLocal8Bit(shots) + u"/palkkaformi_ulosotto.png"_s);
    }

    // A missing employee: the message, nothing saved.
    database.execute(u"DELETE FROM Palkansaajat WHERE HenkiloId = 2"_s);
    prompts.clear();
    g->setText(4, 5, u"8"_s);
    window->Grid1_EditEnd(4, 5, true);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Virhetilanne: Henkilötietoa ei loydy."_s));
    EXPECT_TRUE(g->text(1, 5).isEmpty());
}

TEST_F(PaySlipToolbar, HeaderSumsEscAndTheReductionFromThePaysOwnRows) {
    database.execute(
        u"INSERT INTO Palkkalajit (PalkkalajiId, PalkkalajiNro, Palkkalaji, Verollisuus, "
        "Laskentatapa) VALUES (92, '4', 'Kela-päiväraha', 'SAATU PÄIVÄRAHA', 'KIINTEÄ')"_s);
    database.execute(
        u"INSERT INTO Erittely (RiviNro, PalkkaId, PalkkalajiId, Kpl, Amk, Mk) VALUES "
        "(9, 2, 92, 1, 1000, 1000)"_s);
    openWindow();
    ASSERT_EQ(shownPay(), 2);
    const auto enter = [](QLineEdit* box) {
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(box, &in);
    };
    const auto leave = [](QLineEdit* box) {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(box, &out);
    };
    const struct {
        const char16_t* typed;
        const char* value;
    } sums[] = {{u"1.234,56", "1234.56"}, {u"1 234,56", "1234.56"}, {u"12.5", "12.5"}, {u"", "0"}};
    for (const auto& c : sums) {
        QLineEdit* box = window->Text2[5];  // "Ay-jäsenmaksu"
        enter(box);
        box->setText(QString::fromUtf16(c.typed));
        leave(box);
        EXPECT_EQ(box->text(), formatSum(*kx::platform::Money::parse(QString::fromLatin1(c.value))))
            << QString::fromUtf16(c.typed).toStdString();
    }
    // Esc in the payment date puts back its text on entry.
    QLineEdit* date = window->Text3[0];
    const QString before = date->text();
    enter(date);
    date->setText(u"31.1"_s);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(date, &esc);
    EXPECT_EQ(date->text(), before);
    // "Sv-maksu%": the reduction from this pay's received daily allowance.
    QLineEdit* rate = window->Text1[7];
    enter(rate);
    rate->setText(u"2"_s);
    kx::platform::DataControl::setDataChanged(rate, true);
    leave(rate);
    EXPECT_EQ(window->Text2[15]->text(), formatSum(*kx::platform::Money::parse(u"20")));
}

}  // namespace
