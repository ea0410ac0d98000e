// The pay slip window offscreen on the demo payroll company: opening on the
// last pay, the lock of older pays, a new pay from the employee pick to its
// stored sums, the pay check, the pay rows, and the openings it refuses.

#include "payroll/window/palkkaformi.h"
#include "common/key_steps.h"
#include "common/test_support.h"
#include "core/context.h"
#include "core/database.h"
#include "core/locale_settings.h"
#include "demo_company.h"
#include "dispatch/handover.h"
#include "payroll/pay_math.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/frm_etsi.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <memory>

using namespace kx::payroll;
using namespace Qt::StringLiterals;
using kx::platform::Money;
using kx::platform::Value;
namespace db = kx::platform::db;
namespace ui = kx::platform::ui;

namespace {

class PaySlipWindow : public kx::test::DemoPayrollCompany {
  protected:
    // A system in another language: the boxes stay Finnish.
    PaySlipWindow() : DemoPayrollCompany(QLocale(QLocale::English, QLocale::UnitedStates)) {}
    void TearDown() override {
        window.reset();
        DemoPayrollCompany::TearDown();
    }
    void run(const QString& sql) { database.execute(sql); }
    QString payRow(std::int64_t id) {
        db::Recordset rs = database.openRecordset("SELECT * FROM Palkat WHERE PalkkaId = ?",
                                                  db::RecordsetType::Snapshot, {Value(id)});
        QStringList parts;
        for (int i = 0; i < rs.fieldCount(); ++i) parts << rs.value(i).toText();
        return parts.join(u'|');
    }
    bool openWindow() {
        window = std::make_unique<Palkkaformi>();
        if (!window->open()) return false;
        window->Form_Activate();
        return true;
    }
    void pick(const char* name) {
        QComboBox* box = window->Combo1[0];
        const int at = box->findText(QString::fromUtf8(name));
        ASSERT_GE(at, 0) << name;
        box->setCurrentIndex(at);
        window->Combo1_Click(0);
    }
    // A cell typed by the user: the keys go to the grid, then to its
    // editor, and Enter ends the edit.
    void typeCell(int col, int row, const QString& text) {
        ASSERT_TRUE(kx::test::activate(*window));
        window->Grid1->setActiveCell(col, row);
        window->Grid1->setFocus();
        kx::test::typeText(text + u'\n');
    }
    bool locked() const { return window->button("lukitse")->isChecked(); }
    std::int64_t shownPay() const { return window->Text1[0]->text().toLongLong(); }

    ui::ScriptedPrompts prompts;
    std::unique_ptr<Palkkaformi> window;
};

}  // namespace

TEST_F(PaySlipWindow, OpensOnTheLastPayReleasedAndOlderPaysLocked) {
    ASSERT_TRUE(openWindow());
    EXPECT_EQ(shownPay(), one("SELECT MAX(PalkkaId) FROM Palkat").toInt());
    EXPECT_FALSE(locked());
    EXPECT_FALSE(window->Text2[4]->isReadOnly());  // the withholding is editable
    EXPECT_TRUE(window->Text2[0]->isReadOnly());   // the money pay is computed only
    EXPECT_EQ(window->Grid1->text(4, 1), "100");
    EXPECT_EQ(window->Grid1->text(4, 2), "310");
    EXPECT_EQ(window->Grid1->text(5, 2), "Kilometrikorvaus");
    EXPECT_EQ(window->Text2[0]->text(), formatSum(*Money::parse(u"3200")));

    // The lists: the code table's with an empty first entry, the fixed one.
    EXPECT_TRUE(window->Combo1[5]->itemText(0).isEmpty());
    EXPECT_EQ(window->Combo1[5]->itemText(1), "3 = Osaomistaja");
    EXPECT_EQ(window->Combo1[2]->itemText(1), "KUMULATIIVINEN");
    EXPECT_EQ(window->Combo1[6]->count(), 18);
    EXPECT_EQ(window->Combo1[3]->count(), 12);

    window->Form_KeyDown(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(shownPay(), 1);
    window->Form_KeyDown(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(shownPay(), 2);
    window->Toolbar1_ButtonClick("ensimmainen");
    EXPECT_EQ(shownPay(), 1);
    EXPECT_TRUE(locked());
    EXPECT_TRUE(window->Text2[4]->isReadOnly());
    EXPECT_EQ(window->button("lukitse")->toolTip(), "Vapauta");
    window->Toolbar1_ButtonClick("lukitse");
    EXPECT_FALSE(locked());
    EXPECT_EQ(window->lblLukitus->text(), "Lukitus vapautettu");
    EXPECT_FALSE(window->Text2[4]->isReadOnly());
    // Released by hand, moving keeps it released.
    window->Toolbar1_ButtonClick("viimeinen");
    window->Toolbar1_ButtonClick("edellinen");
    EXPECT_FALSE(locked());
}

// The hints of the start and end marks, the batch number, the batch help
// and the copy of the previous pay, which the window lacked or worded
// otherwise.
TEST_F(PaySlipWindow, TheBoxesAndButtonsGiveTheirHints) {
    ASSERT_TRUE(openWindow());
    const std::pair<QWidget*, QString> hints[] = {
        {window->chkAlkupalkka,
         u"Merkitse ruksi työsuhteen 1. palkkaan ja merkitse kohtaan "
         "'Ajalta - alkupv' työsuhteen alkamispäivä."_s},
        {window->chkLoppupalkka,
         u"Merkitse ruksi työsuhteen viimeiseen palkkaan ja merkitse "
         "työsuhteen päättymispäivä kohtaan 'Ansaintakauden "
         "päättymispäivä'."_s},
        {window->Text3[1],
         u"Merkitse 1 ensimmäiselle saman maksupäivän erälle ja 2 toiselle "
         "tämän saman maksupäivän maksuerälle"_s},
        {window->cmdOhjeMaksuera, u"Ohje: Maksuerä, Perusteeton etu ja takaisinperintä"_s},
        {window->cmdTuopalkka, u"Tuo palkansaajan edellinen palkkaerittely"_s},
        // The recovery's boxes had no hints.
        {window->Text3[9], u"Takaisinperinän alkuperäinen maksupäivä "_s},
        {window->Text3[10], u"Takaisinperintään kohdistuva ennakonpidätys"_s},
    };
    for (const auto& [widget, hint] : hints)
        EXPECT_EQ(widget->toolTip(), hint) << widget->objectName().toStdString();
    // Their captions give the hint too.
    const std::pair<QLineEdit*, QString> captions[] = {
        {window->Text3[9], u"Takaisinperinän alkuperäinen maksupäivä"_s},
        {window->Text3[10], u"Takaisinperintään kohdistuva ennakonpidätys"_s}};
    for (const auto& [box, hint] : captions) {
        QLabel* caption = nullptr;
        for (QLabel* l : box->parentWidget()->findChildren<QLabel*>())
            if (l->buddy() == box) caption = l;
        ASSERT_NE(caption, nullptr) << box->objectName().toStdString();
        EXPECT_EQ(caption->toolTip(), hint) << caption->text().toStdString();
    }
}

// The pay-row grid's hints, as the mouse resting over a cell shows them: the
// pay-type column gave none, and an income type with a recovery or an
// unjustified-benefit suffix was named without what the suffix means.
TEST_F(PaySlipWindow, TheGridsHintsFollowTheCellUnderTheMouse) {
    ASSERT_TRUE(openWindow());
    kx::platform::grid::SpreadGrid* grid = window->Grid1;
    const auto hintAt = [&](int col, int row) {
        // A hint hides a moment after it is told to.
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        const QPoint at = grid->cellRect(col, row).center() - grid->viewport()->pos();
        QTest::mouseMove(grid->viewport(), at);
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const struct {
        const char* typed;  // into column 6 of row 1 first; empty: nothing
        int col, row;
        QString hint;
    } cases[] = {
        {"", 4, 1, u"Palkkalajin haku luettelosta = Control-Enter"_s},
        {"", 4, 3, u"Palkkalajin haku luettelosta = Control-Enter"_s},
        {"", 6, 1, u"201 Aikapalkka"_s},
        {"", 6, 3, u"Tulolajin haku luettelosta = Control-Enter"_s},
        {"", 6, 4, QString()},
        {"", 5, 1, QString()},
        {"201512", 6, 1, u"201 Aikapalkka - 512 Takaisinperintä, netto"_s},
        {"201359", 6, 1, u"201 Aikapalkka - 359 Perusteeton etu"_s},
        {"201777", 6, 1, u"201 Aikapalkka"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        if (*c.typed) {
            typeCell(6, 1, QString::fromLatin1(c.typed));
            ASSERT_EQ(grid->text(6, 1), QString::fromLatin1(c.typed));
        }
        EXPECT_EQ(hintAt(c.col, c.row), c.hint) << c.col << ',' << c.row;
    }
}

TEST_F(PaySlipWindow, EmployeePickSetsTheHealthInsuranceRateByAgeAndMethod) {
    ASSERT_TRUE(openWindow());
    window->Toolbar1_ButtonClick("uusi");
    EXPECT_TRUE(window->Combo1[0]->currentText().isEmpty());
    const struct {
        const char* name;
        const char* rate;
    } cases[] = {{"Forsman Frida", "0"},      // 15 in the payment month
                 {"Dahl Doris", "0"},         // 68
                 {"Ilola Iiris", "0"},        // TYÖKORVAUS EI SOTUA
                 {"Aalto Aino", "1,87"},      // 35: the company's rate
                 {"Eskola Eemeli", "1,87"}};  // 17, born in the new century
    for (const auto& c : cases) {
        pick(c.name);
        EXPECT_EQ(window->Text1[7]->text(), QString::fromUtf8(c.rate)) << c.name;
    }
    EXPECT_EQ(window->Text1[1]->text(), "5");
    EXPECT_EQ(window->Text1[5]->text(), "15000");  // the income limit as a plain number
    EXPECT_EQ(window->Text1[3]->text(), "10");
    EXPECT_EQ(window->Text3[0]->text(), "28.11.2025");  // from the start data
    EXPECT_EQ(window->Text3[4]->text(), "marraskuu 2025");
    // The method's words count only in capitals.
    window->Combo1[2]->setEditText(QString::fromUtf8("kumulatiivinen ei sotu"));
    window->Combo1_Click(2);
    EXPECT_EQ(window->Text1[7]->text(), "1,87");
    window->Combo1[2]->setEditText(QString::fromUtf8("KUMULATIIVINEN EI SOTU"));
    window->Combo1_Click(2);
    EXPECT_EQ(window->Text1[7]->text(), "0");
}

TEST_F(PaySlipWindow, RefreshTakesTheListsFromTheWorkingFoldersTexts) {
    ASSERT_TRUE(openWindow());
    QFile bank(folder.file("pankit.txt"));
    ASSERT_TRUE(bank.open(QIODevice::WriteOnly));
    bank.write(" OP\r\nNORDEA \r\n");
    bank.close();
    window->FormDataRefresh();
    EXPECT_EQ(window->Combo1[1]->property("tag").toString(), "pankit.txt");
    ASSERT_EQ(window->Combo1[1]->count(), 2);  // no empty first entry
    EXPECT_EQ(window->Combo1[1]->itemText(0), "OP");
    EXPECT_EQ(window->Combo1[1]->itemText(1), "NORDEA");
    // A missing text leaves its list empty.
    EXPECT_EQ(window->Combo1[2]->count(), 0);
    EXPECT_EQ(window->Combo1[4]->property("tag").toString(), "elake.txt");
}

TEST_F(PaySlipWindow, EmployeeGoneSinceTheListWasFilledCopiesNothing) {
    ASSERT_TRUE(openWindow());
    window->Toolbar1_ButtonClick("uusi");
    run("DELETE FROM Palkansaajat WHERE HenkiloId = 3");
    prompts.clear();
    pick("Ceder Carl");
    EXPECT_TRUE(window->Text1[1]->text().isEmpty());
    EXPECT_TRUE(window->Text1[3]->text().isEmpty());
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_TRUE(prompts.last().prompt.contains("Ceder Carl"));
}

TEST_F(PaySlipWindow, NewPayWithTwoRowsIsCalculatedStoredAndShownAgain) {
    ASSERT_TRUE(openWindow());
    window->Toolbar1_ButtonClick("uusi");
    const std::int64_t id = shownPay();
    ASSERT_GT(id, 2);
    pick("Aalto Aino");
    typeCell(4, 1, "100");
    EXPECT_EQ(window->Grid1->text(5, 1), "Kuukausipalkka");
    EXPECT_EQ(window->Grid1->text(6, 1), "201");
    typeCell(9, 1, "1");
    typeCell(10, 1, "3000");
    typeCell(4, 2, "310");
    typeCell(9, 2, "10");
    typeCell(10, 2, "0,5");
    window->Toolbar1_ButtonClick("laske");

    EXPECT_EQ(one("SELECT COUNT(*) FROM Erittely WHERE PalkkaId = ?", {Value(id)}).toInt(), 2);
    EXPECT_EQ(one("SELECT Brutto FROM Palkat WHERE PalkkaId = ?", {Value(id)}).toMoney(),
              *Money::parse(u"3000"));
    EXPECT_EQ(one("SELECT KmKorvaus FROM Palkat WHERE PalkkaId = ?", {Value(id)}).toMoney(),
              *Money::parse(u"5"));
    EXPECT_EQ(one("SELECT HenkiloId FROM Palkat WHERE PalkkaId = ?", {Value(id)}).toInt(), 1);
    EXPECT_EQ(one("SELECT Nimi FROM Palkat WHERE PalkkaId = ?", {Value(id)}).toText(),
              "Aalto Aino");
    const Money withheld =
        one("SELECT Ennakonpidatys FROM Palkat WHERE PalkkaId = ?", {Value(id)}).toMoney();
    const Money net = one("SELECT Maksetaan FROM Palkat WHERE PalkkaId = ?", {Value(id)}).toMoney();
    EXPECT_GT(withheld, Money());
    EXPECT_GT(net, Money());
    // Calculating again stores the same pay.
    const QString stored = payRow(id);
    window->Toolbar1_ButtonClick("laske");
    EXPECT_EQ(payRow(id), stored);

    // An edit left in a box is written when the window closes.
    window->Text3[4]->setText("marraskuu");
    kx::platform::DataControl::setDataChanged(window->Text3[4], true);
    window->close();
    EXPECT_EQ(one("SELECT Ajalta FROM Palkat WHERE PalkkaId = ?", {Value(id)}).toText(),
              "marraskuu");
    window.reset();
    ASSERT_TRUE(openWindow());
    EXPECT_EQ(shownPay(), id);
    EXPECT_EQ(window->Text2[0]->text(), formatSum(*Money::parse(u"3000")));
    EXPECT_EQ(window->Text2[4]->text(), formatSum(withheld));
    EXPECT_EQ(window->Text2[12]->text(), formatSum(net));
    EXPECT_EQ(window->Combo1[0]->currentText(), "Aalto Aino");
    EXPECT_EQ(window->Grid1->text(4, 2), "310");
}

// Pay rows typed as a person types them into a new pay: a pay type and Tab
// fill the row from the pay type and store it; a typed quantity and price
// give the amount and the pay's sums when the cell is left; Tab leaves the
// grid only from the amount below the rows, Shift+Tab from the first pay
// type. The stored rows and the sums are read back from the database.
TEST_F(PaySlipWindow, TypedPayRowsAreStoredAndSummed) {
    struct Case {
        const char* name;
        QStringList keys;     // playSteps, from row 1's pay type
        QStringList prompts;  // shown, in order
        QStringList rows;     // pay type|Kpl|Amk|Mk of the stored rows, in order
        const char* brutto;   // the pay's sums in its boxes afterwards; "" not computed
        const char* km;
        const char* focus;  // "grid col,row", "withholding" or "name"
    };
    const Case cases[] = {
        {"a pay type and Tab fill the row and store it",
         {"100\t"},
         {},
         {"100|1.00|0.00|0.00"},
         "0",
         "0",
         "grid 5,1"},
        {"a quantity and a price typed give the amount and the sums",
         {"100\t\t\t\t\t1\t3000\t"},
         {},
         {"100|1.00|3000.00|3000.00"},
         "3000",
         "0",
         "grid 11,1"},
        {"Tab from the amount goes on to the next row's pay type",
         {"100\t\t\t\t\t1\t3000\t\t310\t\t\t\t\t10\t0,5\t"},
         {},
         {"100|1.00|3000.00|3000.00", "310|10.00|0.50|5.00"},
         "3000",
         "5",
         "grid 11,2"},
        {"Tab from the amount below the rows goes to the withholding",
         {"100\t\t\t\t\t1\t3000\t\t", "<Down>", "\t\t\t\t\t\t\t\t"},
         {},
         {"100|1.00|3000.00|3000.00"},
         "3000",
         "0",
         "withholding"},
        {"Shift+Tab from the first pay type goes to the name",
         {"<Backtab>"},
         {},
         {},
         "",
         "",
         "name"},
        {"an unknown pay type is refused and the cell emptied",
         {"999\t"},
         {"Palkkalajia ' 999' ei löydy!"},
         {},
         "",
         "",
         "grid 5,1"},
    };
    ASSERT_TRUE(openWindow());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->Toolbar1_ButtonClick("uusi");
        const std::int64_t id = shownPay();
        pick("Aalto Aino");
        ASSERT_TRUE(kx::test::activate(*window));
        window->Grid1->setActiveCell(4, 1);
        window->Grid1->setFocus();
        prompts.clear();
        kx::test::playSteps(c.keys);
        QStringList shown;
        for (const auto& m : prompts.shown()) shown << m.prompt;
        EXPECT_EQ(shown, c.prompts);
        QStringList rows;
        for (db::Recordset rs = database.openRecordset(
                 "SELECT t.PalkkalajiNro, e.Kpl, e.Amk, e.Mk FROM Erittely e JOIN Palkkalajit t "
                 "ON t.PalkkalajiId = e.PalkkalajiId WHERE e.PalkkaId = ? ORDER BY e.RiviNro",
                 db::RecordsetType::Snapshot, {Value(id)});
             !rs.eof(); rs.moveNext())
            rows << QStringList{rs.value(0).toText(),
                                Money::fromReal(rs.value(1).toDouble()).toText(2),
                                Money::fromReal(rs.value(2).toDouble()).toText(2),
                                rs.value(3).toMoney().toText(2)}
                        .join(u'|');
        EXPECT_EQ(rows, c.rows);
        const auto sum = [](const char* amount) {
            return *amount ? formatSum(*Money::parse(QString::fromUtf8(amount))) : QString();
        };
        EXPECT_EQ(window->Text2[0]->text(), sum(c.brutto));
        EXPECT_EQ(window->Text2[7]->text(), sum(c.km));
        QWidget* focus = QApplication::focusWidget();
        const QString at =
            focus == window->Text2[4] ? u"withholding"_s
            : focus && (focus == window->Combo1[0] || window->Combo1[0]->isAncestorOf(focus))
                ? u"name"_s
            : focus && (focus == window->Grid1 || window->Grid1->isAncestorOf(focus))
                ? u"grid %1,%2"_s.arg(window->Grid1->activeColumn()).arg(window->Grid1->activeRow())
                : u"elsewhere"_s;
        EXPECT_EQ(at, QString::fromUtf8(c.focus));
        window->Toolbar1_ButtonClick("tallenna");
    }
}

TEST_F(PaySlipWindow, UnknownPayTypeIsRefusedAndTheCellPutBack) {
    ASSERT_TRUE(openWindow());
    const struct {
        int row;
        const char* after;  // the stored row's pay type, or empty for a new row
    } cases[] = {{3, ""}, {1, "100"}};
    for (const auto& c : cases) {
        prompts.clear();
        typeCell(4, c.row, "999");
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_EQ(prompts.shown()[0].prompt, QString::fromUtf8("Palkkalajia ' 999' ei löydy!"));
        EXPECT_EQ(window->Grid1->text(4, c.row), QString::fromLatin1(c.after)) << c.row;
    }
    EXPECT_EQ(one("SELECT COUNT(*) FROM Erittely WHERE PalkkaId = 2").toInt(), 2);
    EXPECT_EQ(one("SELECT PalkkalajiId FROM Erittely WHERE PalkkaId = 2 AND RiviNro = 1").toInt(),
              1);
}

TEST_F(PaySlipWindow, BadBoxesRefuseTheWrite) {
    ASSERT_TRUE(openWindow());
    const std::int64_t id = shownPay();
    const QString before = payRow(id);
    const struct {
        int box;  // of Text3
        const char* text;
        const char* message;
    } cases[] = {{0, "32.13.2025", "Päivämäärä on virheellinen."},
                 {2, "kolme", "Numerotieto on virheellinen."}};
    for (const auto& c : cases) {
        QLineEdit* e = window->Text3[c.box];
        const QString old = e->text();
        e->setText(QString::fromUtf8(c.text));
        kx::platform::DataControl::setDataChanged(e, true);
        window->Toolbar1_ButtonClick("tallenna");
        EXPECT_EQ(window->data2Tag, "Virhe") << c.text;
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_EQ(prompts.last().prompt, QString::fromUtf8(c.message));
        window->Toolbar1_ButtonClick("laske");
        EXPECT_EQ(payRow(id), before) << c.text;
        e->setText(old);
    }
    // Closing after a refused write asks first; No keeps the window.
    window->Text3[0]->setText("32.13.2025");
    kx::platform::DataControl::setDataChanged(window->Text3[0], true);
    window->Toolbar1_ButtonClick("tallenna");
    prompts.answer(ui::answer::No);
    EXPECT_FALSE(window->Form_QueryUnload());
    EXPECT_EQ(prompts.last().prompt, QString::fromUtf8("Suljetaanko tallentamatta tietoja."));
    prompts.answer(ui::answer::Yes);
    EXPECT_TRUE(window->Form_QueryUnload());
}

TEST_F(PaySlipWindow, BoxesTakeTheCharactersOfTheirKind) {
    ASSERT_TRUE(openWindow());
    const struct {
        QLineEdit* box;
        const char* typed;
        const char* kept;
    } cases[] = {{window->Text1[3], "1a2,5-x", "12,5-"},
                 {window->Text3[5], "1.2b.2025-", "1.2.2025"},
                 {window->Text3[0], "1.2b", "1.2b"},      // the mandatory date is not filtered
                 {window->Text1[10], "1 2-3x", "1 2-3"},  // the blank always passes
                 {window->Text3[4], "lokakuu 1", "lokakuu 1"}};
    for (const auto& c : cases) {
        c.box->clear();
        for (const QChar ch : QString::fromUtf8(c.typed)) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(c.box, &press);
        }
        EXPECT_EQ(c.box->text(), QString::fromUtf8(c.kept)) << c.typed;
    }
    // While the bank list comes from the code table Ctrl+Enter opens nothing.
    EXPECT_EQ(window->Combo1[1]->property("tag").toString(), "C Pankit");
    const int windows = QApplication::topLevelWidgets().size();
    window->Combo1_KeyDown(1, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

TEST_F(PaySlipWindow, DeletedRowIsRemovedAndTheRowsRenumbered) {
    run("INSERT INTO Erittely (RiviNro, PalkkaId, PalkkalajiId, Selitys, Kpl, Amk, Mk) VALUES "
        "(3, 2, 4, 'Kiinteä lisä', 1, 100, 100)");
    ASSERT_TRUE(openWindow());
    ASSERT_EQ(shownPay(), 2);
    ASSERT_EQ(window->Grid1->lastDataRow(), 3);
    window->Grid1->setActiveCell(4, 2);
    prompts.answer(ui::answer::Yes);
    window->Toolbar1_ButtonClick("poistarivi");
    EXPECT_FALSE(window->Grid1->isRowVisible(2));
    // The deletion recalculates the pay, whose check removes the stored row
    // and clears the grid's mark.
    EXPECT_TRUE(window->gridTag.isEmpty());
    window->Toolbar1_ButtonClick("tallenna");
    db::Recordset rows = database.openRecordset(
        "SELECT RiviNro, Selitys FROM Erittely WHERE PalkkaId = 2 ORDER BY RiviNro",
        db::RecordsetType::Snapshot);
    ASSERT_FALSE(rows.eof());
    EXPECT_EQ(rows.value(0).toInt(), 1);
    rows.moveNext();
    EXPECT_EQ(rows.value(0).toInt(), 3);
    EXPECT_EQ(rows.value(1).toText(), QString::fromUtf8("Kiinteä lisä"));
    rows.moveNext();
    EXPECT_TRUE(rows.eof());
    // The pay's sums lost the deleted kilometre allowance.
    EXPECT_EQ(one("SELECT KmKorvaus FROM Palkat WHERE PalkkaId = 2").toMoney(), Money());
    window->Toolbar1_ButtonClick("ensimmainen");
    window->Toolbar1_ButtonClick("viimeinen");
    EXPECT_EQ(one("SELECT MAX(RiviNro) FROM Erittely WHERE PalkkaId = 2").toInt(), 2);
    EXPECT_EQ(window->Grid1->text(5, 2), QString::fromUtf8("Kiinteä lisä"));
}

TEST_F(PaySlipWindow, SixtyStoredRowsFillSixtyGridRows) {
    run("DELETE FROM Erittely WHERE PalkkaId = 2");
    for (int r = 1; r <= 60; ++r)
        database.execute(
            "INSERT INTO Erittely (RiviNro, PalkkaId, PalkkalajiId, Selitys, Kpl, Amk, "
            "Mk) VALUES (?, 2, 1, 'Rivi', 1, 10, 10)",
            {Value(r)});
    ASSERT_TRUE(openWindow());
    EXPECT_EQ(window->Grid1->rowCount(), 60);
    EXPECT_EQ(window->Grid1->lastDataRow(), 60);
    EXPECT_EQ(window->Grid1->text(12, 60), "60");
}

// A company without pays: the window shows its first pay from the start
// data without storing it. Closed untouched, or left for a new pay, it
// leaves no pay behind; the first change of any kind stores it with the
// start data and the change, once.
TEST_F(PaySlipWindow, TheFirstPayIsStoredOnlyWhenTheUserChangesIt) {
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* pays;  // HenkiloId|Maksupv|Kuukausi|Veropaivia|Tyopaivia|Ajalta, by key
        int rows;          // pay rows stored with the pay
    };
    const Case cases[] = {
        {"closed untouched", [] {}, "", 0},
        {"locked and released",
         [this] {
             window->Toolbar1_ButtonClick("lukitse");
             window->Toolbar1_ButtonClick("lukitse");
         },
         "", 0},
        // The new pay, closed as it came, used to stay as an empty pay with
        // only its date; nothing of it is kept.
        {"a new pay instead, closed untouched", [this] { window->Toolbar1_ButtonClick("uusi"); },
         "", 0},
        {"an employee picked", [this] { pick("Aalto Aino"); }, "1|28.11.2025|1|30|21|marraskuu", 0},
        {"the period text typed",
         [this] {
             window->Text3[4]->setText("joulukuu");
             kx::platform::DataControl::setDataChanged(window->Text3[4], true);
         },
         "~|28.11.2025|1|30|21|joulukuu", 0},
        {"an employee picked and a pay row typed",
         [this] {
             pick("Aalto Aino");
             typeCell(4, 1, "100");
         },
         "1|28.11.2025|1|30|21|marraskuu", 1},
        {"a bad payment date typed",
         [this] {
             window->Text3[0]->setText("32.13.2025");
             kx::platform::DataControl::setDataChanged(window->Text3[0], true);
         },
         "", 0},
        {"saved", [this] { window->Toolbar1_ButtonClick("tallenna"); },
         "~|28.11.2025|1|30|21|marraskuu", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run("DELETE FROM Erittely");
        run("DELETE FROM Palkat");
        run("UPDATE Maksutiedot SET Maksupv = #11/28/2025#, Kuukausi = 1, Veropaivia = 30, "
            "Tyopaivia = 21, Ajalta = 'marraskuu'");
        ASSERT_TRUE(openWindow());
        EXPECT_EQ(window->Text3[0]->text(), "28.11.2025");
        EXPECT_EQ(window->Text3[2]->text(), "30");
        EXPECT_EQ(window->Text3[4]->text(), "marraskuu");
        EXPECT_EQ(window->Text1[6]->text(), "1");
        EXPECT_EQ(one("SELECT COUNT(*) FROM Palkat").toInt(), 0);
        c.act();
        window->close();
        window.reset();
        QStringList pays;
        db::Recordset rs = database.openRecordset(
            "SELECT HenkiloId, Maksupv, Kuukausi, Veropaivia, Tyopaivia, Ajalta, PalkkaId FROM "
            "Palkat ORDER BY PalkkaId",
            db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < 6; ++i)
                cells << (rs.value(i).isNull() ? u"~"_s
                          : i == 1             ? rs.value(i).toDate().toString(u"dd.MM.yyyy"_s)
                                               : rs.value(i).toText());
            pays << cells.join(u'|');
        }
        EXPECT_EQ(pays.join(u'\n'), QString::fromUtf8(c.pays));
        EXPECT_EQ(
            one("SELECT COUNT(*) FROM Erittely e JOIN Palkat p ON p.PalkkaId = e.PalkkaId").toInt(),
            c.rows);
        EXPECT_EQ(one("SELECT COUNT(*) FROM Erittely").toInt(), c.rows);
    }
    // Start data without a payment date: the window says so and closes
    // again, leaving no pay either.
    run("DELETE FROM Erittely");
    run("DELETE FROM Palkat");
    run("UPDATE Maksutiedot SET Maksupv = NULL");
    prompts.clear();
    EXPECT_FALSE(openWindow());
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_TRUE(prompts.shown()[0].prompt.startsWith(
        QString::fromUtf8("Palkanmaksun aloitustiedoista puuttuu maksupäivä.")));
    // Regression: the window told it twice, and neither time where the date
    // is entered.
    int told = 0;
    for (const auto& shown : prompts.shown())
        if (shown.prompt.contains(u"puuttuu maksupäivä"_s)) ++told;
    EXPECT_EQ(told, 1);
    EXPECT_EQ(prompts.shown()[0].prompt,
              u"Palkanmaksun aloitustiedoista puuttuu maksupäivä. Merkitse maksupäivä kohdassa "
              "'Perustiedot' / 'Palkanmaksun aloitustiedot'.\r\n\r\nKeskeytys!"_s);
    window.reset();
    EXPECT_EQ(one("SELECT COUNT(*) FROM Palkat").toInt(), 0);
}

// Regression: saving next year's rates makes it the company's year, and the
// window then showed no pay of last year, or refused to open while the start
// data was still last December's; those pays could be neither corrected nor
// paid. The window lists the pays from the year before the company's on.
TEST_F(PaySlipWindow, NextYearsRatesLeaveLastYearsPaysInReach) {
    run("UPDATE Yhtio SET Vuosi = 2026");
    run("UPDATE Maksutiedot SET Maksupv = #12/15/2025#");
    ASSERT_TRUE(openWindow()) << (prompts.shown().empty() ? ""
                                                          : prompts.last().prompt.toStdString());
    EXPECT_EQ(shownPay(), 2);
    EXPECT_EQ(window->Text3[0]->text(), "31.10.2025");
    window->Toolbar1_ButtonClick("ensimmainen");
    EXPECT_EQ(shownPay(), 1);
    window.reset();
    // Two years back they are out of the list.
    run("UPDATE Yhtio SET Vuosi = 2027");
    run("UPDATE Maksutiedot SET Maksupv = #1/15/2027#");
    ASSERT_TRUE(openWindow());
    EXPECT_NE(window->Text3[0]->text(), "31.10.2025");
}

// Regression: a pay that a payment file had paid and the income register
// had been told of changed without a word when its hours were typed over.
// The first change of such a pay asks; No puts the pay back as it was paid,
// Yes lets the change through and the calculation tells the difference to
// pay and the report to correct.
TEST_F(PaySlipWindow, APaidAndReportedPayChangesOnlyAfterAQuestion) {
    run("INSERT INTO Palkkamaksut (PalkkaId, Tiedosto, Summa) VALUES (2, '/tmp/palkat.xml', "
        "2100.57)");
    run("UPDATE Palkat SET TRviite = 'TR-1' WHERE PalkkaId = 2");
    ASSERT_TRUE(openWindow());
    ASSERT_EQ(shownPay(), 2);
    // The report is corrected where a single pay's report is sent.
    const QString report =
        u"Palkka on ilmoitettu tulorekisteriin (viite TR-1). Korjaa ilmoitus korvaavalla "
        "ilmoituksella: 'Tulorekisteri' / 'Palkkatietoilmoitus', palkka luettelosta 'Palkat' ja "
        "hiiren oikealla näppäimellä 'Lähetä korvaava ilmoitus'."_s;
    const QString question =
        u"Palkka on jo maksettu: "_s + formatSum(*Money::parse(u"2100.57")) +
        u" € maksuaineistolla /tmp/palkat.xml. Jos maksettava määrä "
        "muuttuu, erotus on maksettava palkansaajalle: seuraava maksuaineisto maksaa vain "
        "erotuksen.\r\n\r\n"_s +
        report + u"\r\n\r\nMuutetaanko maksettua palkkaa?"_s;
    // No: the typed quantity goes back, nothing is written.
    prompts.answer(ui::answer::No);
    typeCell(9, 2, "80");
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.shown()[0].prompt, question);
    EXPECT_EQ(prompts.shown()[0].title, u"Maksettu palkka"_s);
    // Regression: Ei was asked twice, the amount that had followed the typed
    // quantity calculating the put-back pay again.
    int asked = 0;
    for (const auto& m : prompts.shown()) asked += m.prompt == question;
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window->Grid1->text(9, 2), "75,0000");
    EXPECT_EQ(one("SELECT Kpl FROM Erittely WHERE PalkkaId = 2 AND RiviNro = 2").toInt(), 75);
    EXPECT_EQ(one("SELECT Maksetaan FROM Palkat WHERE PalkkaId = 2").toMoney(),
              *Money::parse(u"2100.57"));
    // Yes: asked once, stored and calculated; 5 km more at 0,59 is 2,95 more
    // tax-free.
    prompts.clear();
    prompts.answer(ui::answer::Yes);
    typeCell(9, 2, "80");
    QStringList shown;
    for (const auto& m : prompts.shown()) shown << m.prompt;
    ASSERT_EQ(shown.size(), 2) << shown.join(u"\n"_s).toStdString();
    EXPECT_EQ(shown[0], question);
    EXPECT_EQ(shown[1],
              u"Maksettu "_s + formatSum(*Money::parse(u"2100.57")) + u" €, maksettava nyt "_s +
                  formatSum(*Money::parse(u"2103.52")) +
                  u" €. Erotus 2,95 € on maksettava: tee "
                  "palkan maksupäivälle uusi maksuaineisto, joka maksaa vain erotuksen.\r\n\r\n"_s +
                  report);
    EXPECT_EQ(one("SELECT Maksetaan FROM Palkat WHERE PalkkaId = 2").toMoney(),
              *Money::parse(u"2103.52"));
    // The next change of the same pay asks no more.
    prompts.clear();
    typeCell(9, 2, "75");
    for (const auto& m : prompts.shown()) EXPECT_NE(m.prompt, question);
    // Shown again, deleting it asks first; No keeps it.
    window->Toolbar1_ButtonClick("ensimmainen");
    window->Toolbar1_ButtonClick("viimeinen");
    prompts.clear();
    prompts.answer(ui::answer::Yes);
    prompts.answer(ui::answer::No);
    window->Toolbar1_ButtonClick("poista");
    EXPECT_EQ(prompts.last().prompt, question);
    EXPECT_EQ(one("SELECT COUNT(*) FROM Palkat WHERE PalkkaId = 2").toInt(), 1);
}

TEST_F(PaySlipWindow, OpeningsRefused) {
    const struct {
        const char* change;
        const char* message;
    } cases[] = {
        {"UPDATE Yhtio SET Vuosi = 1999", "Tarkista yhtiötietoihin merkitty vuosiluku 1999"},
        {"UPDATE Maksutiedot SET Maksupv = NULL",
         "Palkanmaksun aloitustiedoista puuttuu maksupäivä."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const QString saved = kx::core::TietokantaPolku;
        run("UPDATE Yhtio SET Vuosi = 2024");
        run("UPDATE Maksutiedot SET Maksupv = #11/28/2025#");
        run(QString::fromUtf8(c.change));
        prompts.clear();
        EXPECT_FALSE(openWindow());
        EXPECT_TRUE(kx::dispatch::LatausKeskeytetty);
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_TRUE(prompts.shown()[0].prompt.startsWith(QString::fromUtf8(c.message)))
            << prompts.shown()[0].prompt.toStdString();
        window.reset();
    }
}

TEST_F(PaySlipWindow, PensionLowerLimitOfTwelveHundredReadsAsTodaysLimit) {
    const struct {
        const char* stored;
        const char* after;
    } cases[] = {{"1200", "60.57"}, {"0", "60.57"}, {"1200.01", "1200.01"}, {"59", "59"}};
    for (const auto& c : cases) {
        run(QStringLiteral("UPDATE Yhtio SET TELRaja = %1").arg(QString::fromLatin1(c.stored)));
        ASSERT_TRUE(openWindow());
        EXPECT_EQ(one("SELECT TELRaja FROM Yhtio").toMoney(),
                  *Money::parse(QString::fromLatin1(c.after)))
            << c.stored;
        window.reset();
    }
}

// The account box used to drop letters as the old domestic account numbers'
// filter did: an IBAN typed into a pay lost its "FI" and the salary file
// refused it. It takes an IBAN now and checks it as every account box does;
// a wrong one is refused, named, and kept in the box. A good one, typed with
// blanks or without, is kept in the groups of four that every window shows
// (the pay kept its machine form instead, so the same account showed
// another way in the pay than in the employee register).
TEST_F(PaySlipWindow, TheAccountBoxTakesAnIbanAndRefusesAWrongOne) {
    ASSERT_TRUE(openWindow());
    ASSERT_TRUE(kx::test::activate(*window));
    QLineEdit* account = window->Text1[2];
    const auto typeAccount = [&](const QString& keys) {
        kx::test::click(account);
        kx::test::press(Qt::Key_A, Qt::ControlModifier);
        kx::test::typeText(keys + u'\t');
        QApplication::processEvents();
    };
    for (const QString& typed : {u"FI21 1234 5600 0007 85"_s, u"fi2112345600000785"_s}) {
        SCOPED_TRACE(typed.toStdString());
        prompts.clear();
        typeAccount(typed);
        EXPECT_EQ(account->text(), u"FI21 1234 5600 0007 85"_s);
        EXPECT_TRUE(prompts.shown().empty()) << prompts.last().prompt.toStdString();
        window->Toolbar1_ButtonClick("tallenna");
        EXPECT_EQ(
            one("SELECT TiliNro FROM Palkat WHERE PalkkaId = ?", {Value(shownPay())}).toText(),
            u"FI21 1234 5600 0007 85"_s);
    }

    typeAccount(u"FI21 1234 5600 0007 86"_s);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_TRUE(prompts.last().prompt.contains(u"virheellinen"_s))
        << prompts.last().prompt.toStdString();
    // The refused account does not stay in the box, as in the register's
    // fields: the stored one comes back, and the focus stays for the
    // correction.
    EXPECT_EQ(account->text(), u"FI21 1234 5600 0007 85"_s);
    EXPECT_EQ(QApplication::focusWidget(), account);
    // Nor does a save take it.
    window->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(one("SELECT TiliNro FROM Palkat WHERE PalkkaId = ?", {Value(shownPay())}).toText(),
              u"FI21 1234 5600 0007 85"_s);
}

// A new pay took the employee's account "FI10 1234 5600 0002 07" and kept
// it, at its save, as "FI1012345600000207": the same account showed one way
// in the older pays and the register and another in the new one. The pay
// takes the account in the form every window shows it in, also from an
// employee whose account is stored without blanks.
TEST_F(PaySlipWindow, ANewPayKeepsTheEmployeesAccountInItsShownForm) {
    for (const char* stored : {"FI10 1234 5600 0002 07", "FI1012345600000207"}) {
        SCOPED_TRACE(stored);
        run(QStringLiteral("UPDATE Palkansaajat SET Pankkitili = '%1' WHERE Nimi = 'Berg Bertta'")
                .arg(QString::fromLatin1(stored)));
        ASSERT_TRUE(openWindow());
        ASSERT_TRUE(kx::test::activate(*window));
        window->Toolbar1_ButtonClick("uusi");
        kx::test::click(window->Combo1[0]->lineEdit());
        kx::test::typeText(u"Berg Bertta\t"_s);
        EXPECT_EQ(window->Text1[2]->text(), u"FI10 1234 5600 0002 07"_s);
        window->Toolbar1_ButtonClick("tallenna");
        EXPECT_EQ(window->Text1[2]->text(), u"FI10 1234 5600 0002 07"_s);
        EXPECT_EQ(
            one("SELECT TiliNro FROM Palkat WHERE PalkkaId = ?", {Value(shownPay())}).toText(),
            u"FI10 1234 5600 0002 07"_s);
        window->close();
        window.reset();
    }
}

// Picking the employee again, as a user does to take a changed card or
// account into the pay, used to move the pay into the start data's batch and
// days without a word. It asks now; "No" copies the employee's data only.
TEST_F(PaySlipWindow, PickingTheEmployeeAgainAsksBeforeMovingThePayToAnotherBatch) {
    const std::int64_t last = one("SELECT MAX(PalkkaId) FROM Palkat").toInt();
    const std::int64_t batch = one("SELECT Kuukausi FROM Maksutiedot").toInt() + 5;
    run(u"UPDATE Palkat SET Kuukausi = %1 WHERE PalkkaId = %2"_s.arg(batch).arg(last));
    ASSERT_TRUE(openWindow());
    ASSERT_EQ(shownPay(), last);
    const QString name = window->Combo1[0]->currentText();
    const QString payDate = window->Text3[0]->text();
    prompts.clear();
    prompts.answer(ui::answer::No);
    pick(name.toUtf8().constData());
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_TRUE(prompts.shown().front().prompt.startsWith(u"Palkka on maksuerässä "_s +
                                                          QString::number(batch)))
        << prompts.shown().front().prompt.toStdString();
    EXPECT_EQ(window->Text3[1]->text(), QString::number(batch));
    EXPECT_EQ(window->Text3[0]->text(), payDate);
    prompts.answer(ui::answer::Yes);
    pick(name.toUtf8().constData());
    EXPECT_EQ(window->Text3[1]->text(), one("SELECT Kuukausi FROM Maksutiedot").toText());
}

// Regression: a name no employee has, typed into a new pay's name box,
// ended in "Virhetilanne: Henkilötietoa ei loydy ..." at the calculation and
// left a pay of nobody behind when the window closed. The name is refused
// naming it and the box, the box shows the pay's name again, and the new pay
// is left as it came, so closing takes it away. The whole name of an
// employee typed, in any case, picks the employee as the list does.
TEST_F(PaySlipWindow, ANameNoEmployeeHasIsRefusedAndLeavesNoPay) {
    ASSERT_TRUE(openWindow());
    const int pays = one("SELECT COUNT(*) FROM Palkat").toInt();
    ASSERT_TRUE(kx::test::activate(*window));
    const QString refused =
        u"Palkansaajaa 'Tuntematon Henkilö' ei löydy palkansaajista (kohta 'Nimi'). Valitse "
        "palkansaaja listasta tai lisää hänet kohdassa 'Perustiedot' / 'Palkansaajat'."_s;
    for (const char* leave : {"laske", "tallenna"}) {
        SCOPED_TRACE(leave);
        window->Toolbar1_ButtonClick("uusi");
        prompts.clear();
        window->Combo1[0]->lineEdit()->setFocus();
        kx::test::typeText(u"Tuntematon Henkilö"_s);
        window->Toolbar1_ButtonClick(QString::fromLatin1(leave));
        QStringList shown;
        for (const auto& m : prompts.shown()) shown << m.prompt;
        EXPECT_EQ(shown, QStringList{refused});
        EXPECT_EQ(window->Combo1[0]->currentText(), QString());
        EXPECT_EQ(one("SELECT COUNT(*) FROM Palkat WHERE Nimi = 'Tuntematon Henkilö'").toInt(), 0);
    }
    // Typed whole, a listed name is the employee's pick.
    window->Combo1[0]->lineEdit()->setFocus();
    prompts.clear();
    kx::test::typeText(u"aalto aino"_s);
    window->Toolbar1_ButtonClick("tallenna");
    EXPECT_TRUE(prompts.shown().empty() || prompts.last().prompt != refused);
    EXPECT_EQ(window->Combo1[0]->currentText(), u"Aalto Aino"_s);
    EXPECT_EQ(one("SELECT COUNT(*) FROM Palkat WHERE HenkiloId = 1 AND PalkkaId = " +
                  window->Text1[0]->text())
                  .toInt(),
              1);
    window->close();
    // Only the employee's pay stays of the pays "uusi" added.
    EXPECT_EQ(one("SELECT COUNT(*) FROM Palkat").toInt(), pays + 1);
}

// Regression: on a paid pay nobody touched, a click into its withholding,
// Ctrl+F, a name and "Etsi seuraava" asked "Palkka on jo maksettu: …
// Muutetaanko maksettua palkkaa?": the sum box leaving the focus counted as
// changed though its text was as shown. Finding writes nothing and asks
// nothing; the pays stay as they were paid.
TEST_F(PaySlipWindow, FindingFromAPaidPayAsksNothingAndChangesNothing) {
    run("INSERT INTO Palkkamaksut (PalkkaId, Tiedosto, Summa) VALUES (1, '/tmp/palkat.xml', "
        "1000)");
    run("INSERT INTO Palkkamaksut (PalkkaId, Tiedosto, Summa) VALUES (2, '/tmp/palkat.xml', "
        "2100.57)");
    run("UPDATE Palkat SET TRviite = 'TR-1'");
    const QString before = payRow(1) + u'\n' + payRow(2);
    ASSERT_TRUE(openWindow());
    ASSERT_EQ(shownPay(), 2);
    const auto nameOf = [this](int id) {
        return one(u"SELECT Nimi FROM Palkat WHERE PalkkaId = "_s + QString::number(id)).toText();
    };
    const struct {
        const char* name;
        QLineEdit* box;  // clicked before Ctrl+F
        int found;
    } cases[] = {
        {"from the withholding", window->Text2[4], 1},
        {"from the other deduction", window->Text2[9], 1},
        {"from the account", window->Text1[2], 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each find starts from the last pay, the one not locked.
        window->Toolbar1_ButtonClick(u"viimeinen"_s);
        ASSERT_EQ(shownPay(), 2);
        ASSERT_TRUE(kx::test::activate(*window));
        ASSERT_FALSE(c.box->isReadOnly());
        QTest::mouseClick(c.box, Qt::LeftButton);
        ASSERT_TRUE(c.box->hasFocus());
        // The name typed into the find dialog once it is up, and its
        // "Etsi seuraava" clicked.
        const QString name = nameOf(c.found);
        auto poll = std::make_shared<std::function<void()>>();
        auto tries = std::make_shared<int>(500);
        *poll = [name, poll, tries] {
            if (auto* dialog =
                    qobject_cast<kx::runtime::frmEtsi*>(QApplication::activeModalWidget())) {
                QTest::keyClick(dialog->Text1, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(dialog->Text1, name);
                QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
                return;
            }
            if (--*tries > 0) QTimer::singleShot(20, *poll);
        };
        QTimer::singleShot(0, *poll);
        QTest::keyClick(c.box, Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(shownPay(), c.found);
        QStringList asked;
        for (const auto& m : prompts.shown()) asked << m.prompt;
        EXPECT_TRUE(asked.isEmpty()) << asked.join(u"\n"_s).toStdString();
    }
    EXPECT_EQ(payRow(1) + u'\n' + payRow(2), before);
}
