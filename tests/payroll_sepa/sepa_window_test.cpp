// The salary payment window: its lists and defaults, the stamp of the file
// name, saving and showing the file, what it remembers, and its menu command.

#include "common/screenshot.h"
#include "common/fresh_home.h"
#include "common/typing.h"
#include "core/date_entry.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "dispatch/dispatcher.h"
#include "dispatch/openers.h"
#include "payroll/sepa/SEPAPalkat.h"
#include "payroll_sepa/sepa_fixture.h"
#include "platform/grid/spread_grid.h"
#include "runtime/frm_editor.h"
#include "shell/shell_hooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
namespace ui = kx::platform::ui;

namespace kx::test {
namespace {

using payroll::sepa::SEPAPalkat;

class SalaryWindow : public SalaryRun {
  protected:
    void SetUp() override {
        SalaryRun::SetUp();
        // Six pay dates; the newest is Monday 1.4.2024, with two batches.
        salary(1, u"Aalto Aino"_s, u"1.4.2024"_s, 1, u"1000.50"_s, u"NORDEA"_s,
               u"FI09 1234 5600 0007 10"_s);
        salary(2, u"Berg Bertta"_s, u"1.4.2024"_s, 1, u"499.50"_s, u"OKOYFIHH"_s,
               u"FI79 5000 0123 0000 43"_s);
        salary(1, u"Aalto Aino"_s, u"1.4.2024"_s, 2, u"20"_s, u"NORDEA"_s, u"FI0912345600000710"_s);
        for (const QString& date :
             {u"2.3.2024"_s, u"1.3.2024"_s, u"15.2.2024"_s, u"1.2.2024"_s, u"1.1.2024"_s})
            salary(1, u"Aalto Aino"_s, date, 1, u"100"_s, u"NORDEA"_s, u"FI0912345600000710"_s);
        salary(1, u"Aalto Aino"_s, u"5.4.2024"_s, 1, u"0"_s, u"NORDEA"_s, u"FI0912345600000710"_s);
    }
    void load(SEPAPalkat& w) {
        w.clock = [] { return clock(); };
        w.Form_Load();
    }
    QString fileName() const { return QDir::toNativeSeparators(folder.file("Palkat.xml")); }
    // The file's name typed over the one shown, then the pay date 1.4.2024.
    void typeFileAndDate(SEPAPalkat& w) {
        click(w.Text0);
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(fileName() + u'\t');
        w.Combo1->setFocus();
        typeText(u"1.4.2024\n"_s);
    }
};

TEST_F(SalaryWindow, ListsTheFiveLatestDatesAndTheBatchWithItsPays) {
    SEPAPalkat w;
    load(w);
    QStringList dates;
    for (int i = 0; i < w.Combo1->count(); ++i) dates << w.Combo1->itemText(i);
    EXPECT_EQ(dates, QStringList({u"1.4.2024"_s, u"2.3.2024"_s, u"1.3.2024"_s, u"15.2.2024"_s,
                                  u"1.2.2024"_s}));
    EXPECT_EQ(w.Combo1->currentText(), QString());
    EXPECT_EQ(w.vaSpread2->rowCount(), 0);
    EXPECT_TRUE(w.Text0->text().endsWith(u"Palkat.xml"_s));

    w.Combo1->setCurrentIndex(0);
    w.Combo1_Click();
    EXPECT_EQ(w.txtErapv->text(), u"29.3.2024"_s);  // Monday: the Friday before
    ASSERT_EQ(w.Combo2->count(), 2);
    EXPECT_EQ(w.Combo2->currentText(), u"1"_s);
    EXPECT_EQ(w.vaSpread2->rowCount(), 2);
    EXPECT_EQ(w.vaSpread2->text(1, 0), u"Nimi"_s);
    EXPECT_EQ(w.vaSpread2->text(9, 0), u"Henkilötunnus "_s);
    EXPECT_EQ(w.vaSpread2->text(1, 2), u"Berg Bertta"_s);
    EXPECT_EQ(w.vaSpread2->text(2, 1), u"29.03.2024"_s);
    EXPECT_EQ(w.vaSpread2->text(5, 1), u"NDEAFIHH"_s);  // from the account's bank
    EXPECT_EQ(w.txtMaksetaan->text(), u"1500,00"_s);
    EXPECT_TRUE(prompts.shown().empty());
    keepPicture(w, "sepa_palkat.png", QSize(1200, 420));

    // A date that is not one empties the grid and its total and keeps the
    // rest.
    w.Combo1->setEditText(u"ei päivä"_s);
    w.Combo1_Click();
    EXPECT_EQ(w.vaSpread2->rowCount(), 0);
    EXPECT_EQ(w.txtMaksetaan->text(), QString());
    EXPECT_EQ(w.txtErapv->text(), u"29.3.2024"_s);
}

TEST_F(SalaryWindow, SavesAsksBeforeOverwritingAndShowsTheFile) {
    SEPAPalkat w;
    load(w);
    w.Text0->setText(fileName());
    w.Combo1->setCurrentIndex(0);
    w.Combo1_Click();
    w.Command1->click();
    EXPECT_EQ(prompts.last().prompt, u"Tiedot on tallennettu tiedostoon "_s + fileName());
    QFile file(fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    EXPECT_EQ(painProblems(saved), QString());
    EXPECT_TRUE(saved.contains("<NbOfTxs>2</NbOfTxs>"));

    // The second batch over the old file: No keeps the old one.
    w.Combo2->setCurrentIndex(1);
    w.Combo2_Click();
    EXPECT_EQ(w.txtMaksetaan->text(), u"20,00"_s);
    prompts.answer(ui::answer::No);
    w.Command1->click();
    EXPECT_EQ(prompts.last().prompt, u"Poistetaanko entinen tiedosto "_s + fileName() + u"?"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved);
    file.close();

    // The view shows the file on disk, not a new build.
    w.Command2->click();
    runtime::frmEditor* viewer = w.findChild<runtime::frmEditor*>();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->windowTitle(), u"XML lähdekoodi"_s);
    EXPECT_TRUE(viewer->txtEdit2->isReadOnly());
    EXPECT_EQ(viewer->txtEdit2->toPlainText().remove(u'\r').trimmed(),
              QString::fromUtf8(saved).remove(u'\r').trimmed());
    viewer->close();

    // A missing file is built and saved first, then shown.
    QFile::remove(fileName());
    w.Command2->click();
    EXPECT_TRUE(QFile::exists(fileName()));
}

TEST_F(SalaryWindow, TheStampComesAndGoesAndTheNameIsRemembered) {
    {
        SEPAPalkat w;
        load(w);
        w.Text0->setText(fileName());
        w.CheckLisaaPaivays->setChecked(true);
        w.CheckLisaaPaivays_Click();
        EXPECT_EQ(w.Text0->text(),
                  QDir::toNativeSeparators(folder.file("Palkat240328_140506.xml")));
        w.CheckLisaaPaivays->setChecked(false);
        w.CheckLisaaPaivays_Click();
        EXPECT_EQ(w.Text0->text(), fileName());
        w.CheckLisaaPaivays->setChecked(true);
        w.CheckLisaaPaivays_Click();
        w.close();
    }
    const QString settings = core::TyoPolku(core::YhtionTiedosto(u"SEPAPalkat.txt"_s));
    EXPECT_EQ(core::LueTiedostoAsetus(settings, u"TNPaivays"_s), u"1"_s);
    SEPAPalkat again;
    again.clock = [] { return clock().addDays(1); };
    again.Form_Load();
    // Reopened with the box ticked, the stamp is renewed.
    EXPECT_TRUE(again.CheckLisaaPaivays->isChecked());
    EXPECT_EQ(again.Text0->text(),
              QDir::toNativeSeparators(folder.file("Palkat240329_140506.xml")));
}

TEST_F(SalaryWindow, ABadDueDateIsPointedOut) {
    SEPAPalkat w;
    load(w);
    w.txtErapv->setText(u"31.2."_s);
    w.txtErapv_LostFocus();
    EXPECT_EQ(prompts.last().prompt, u"Anna Eräpäivä muodossa pp.kk.vvvv"_s);
    EXPECT_EQ(w.txtErapv->text(), u"31.2."_s);
}

// The due date box took only full dates and let the focus move on after a
// refused one. A short date typed is completed as in every date box; a
// refused one stays with the focus to be corrected.
TEST_F(SalaryWindow, ADueDateTypedShortIsCompletedAndARefusedOneKeepsTheFocus) {
    SEPAPalkat w;
    load(w);
    ASSERT_TRUE(activate(w));
    const int year = QDate::currentDate().year();
    const QString yy = QString::number(year % 100).rightJustified(2, u'0');
    const struct {
        QString typed, shown;
        bool refused;
    } cases[] = {{u"5.4."_s, u"5.4.%1"_s.arg(year), false},
                 {u"0604"_s + yy, u"6.4.%1"_s.arg(year), false},
                 {u"31.2."_s, u"31.2."_s, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        core::resetDateEntryReference();
        prompts.clear();
        click(w.txtErapv);
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(c.typed + u'\t');
        QApplication::processEvents();
        EXPECT_EQ(w.txtErapv->text(), c.shown);
        EXPECT_EQ(!prompts.shown().empty() &&
                      prompts.last().prompt == u"Anna Eräpäivä muodossa pp.kk.vvvv"_s,
                  c.refused);
        EXPECT_EQ(QApplication::focusWidget() == w.txtErapv, c.refused);
    }
}

// In a home without a documents folder the proposed file's folder was
// missing and the first save failed; the folder proposed exists, and the
// file is saved there at the first click.
TEST_F(SalaryWindow, InAHomeWithoutDocumentsTheProposedFileIsSavedAtTheFirstClick) {
    FreshHome home;
    SEPAPalkat w;
    load(w);
    ASSERT_TRUE(activate(w));
    const QString proposed = QDir::toNativeSeparators(home.path() + u"Documents/Palkat.xml"_s);
    EXPECT_EQ(w.Text0->text(), proposed);
    EXPECT_TRUE(QFileInfo(home.path() + u"Documents"_s).isDir());
    w.Combo1->setCurrentIndex(0);
    w.Combo1_Click();
    prompts.clear();
    click(w.Command1);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.last().prompt, u"Tiedot on tallennettu tiedostoon "_s + proposed);
    EXPECT_TRUE(QFile::exists(proposed));
}

TEST_F(SalaryWindow, TheMenuCommandOpensOneWindow) {
    dispatch::resetOpeners();
    dispatch::installDispatcher();
    payroll::sepa::registerSepaSalaryWindow();
    const auto open = [] {
        shell::CommandArguments args;
        args.otsikko = u"Maksuaineiston luonti (SEPA)"_s;
        args.commandText = u"FUNCTION=SEPA_PALKAT"_s;
        dispatch::SuoritaToiminto(args);
    };
    const auto windows = [] {
        QList<QWidget*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"SEPAPalkat" && w->isVisible()) found << w;
        return found;
    };
    open();
    open();
    ASSERT_EQ(windows().size(), 1);
    EXPECT_EQ(windows().front()->windowTitle(), u"Maksuaineiston luonti - palkat (SEPA)"_s);
    auto* w = qobject_cast<SEPAPalkat*>(windows().front());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Combo1->count(), 5);
    w->close();
    delete w;
    dispatch::resetOpeners();
}

}  // namespace
}  // namespace kx::test
namespace kx::test {
namespace {

// Each opening with the stamp box unticked used to cut the digits and "_" at
// the end of the saved name's stem, so a name such as "palkat_3.xml" came
// back as "palkat.xml" at the next try. Unticked, the name stays as saved.
TEST_F(SalaryWindow, AnUntickedStampLeavesTheSavedNameAsItIs) {
    const QString name = QDir::toNativeSeparators(folder.file("palkat_3.xml"));
    for (int opening = 0; opening < 3; ++opening) {
        SEPAPalkat w;
        load(w);
        if (opening == 0) {
            EXPECT_FALSE(w.CheckLisaaPaivays->isChecked());
            w.Text0->setText(name);
        }
        EXPECT_EQ(w.Text0->text(), name) << opening;
        w.close();
    }
}

// A pay without an account used to stop the list with "Palkansaajan BIC
// tunnus  on virheellinen", naming nobody; the list showed the pays before
// it and the total stayed the previous batch's. Now every pay is listed,
// each one that cannot be paid is named with what it lacks, and the total
// is that of the list.
TEST_F(SalaryWindow, APayWithoutAnAccountIsNamedAndTheTotalIsTheLists) {
    salary(3, u"Cedergren Carl"_s, u"1.4.2024"_s, 1, u"300"_s, QString(), QString());
    SEPAPalkat w;
    load(w);
    ASSERT_TRUE(activate(w));
    w.Combo1->setFocus();
    typeText(u"1.4.2024\n"_s);
    EXPECT_EQ(w.Combo2->currentText(), u"1"_s);
    EXPECT_EQ(prompts.last().prompt,
              u"Palkansaajan Cedergren Carl pankkitilin numero puuttuu\r\n\r\nKeskeytys!"_s);
    EXPECT_EQ(w.vaSpread2->rowCount(), 3);
    EXPECT_EQ(w.txtMaksetaan->text(), u"1800,00"_s);  // 1000,50 + 499,50 + 300,00
    // Batch 2 of the same day: its own list and total.
    w.Combo2->setFocus();
    press(Qt::Key_A, Qt::ControlModifier);
    typeText(u"2\n"_s);
    EXPECT_EQ(w.vaSpread2->rowCount(), 1);
    EXPECT_EQ(w.txtMaksetaan->text(), u"20,00"_s);
}

// After a paid pay was corrected, the list shown when the batch was chosen
// was built for the name in the box, the earlier file's, and listed both
// pays in full; a new name typed then left the list as it was, and the file
// saved paid only the difference. The list and its total follow the name:
// what the file of that name pays, before anything is saved.
TEST_F(SalaryWindow, ANameTypedAfterTheBatchListsWhatThatFilePays) {
    {
        SEPAPalkat w;
        load(w);
        ASSERT_TRUE(activate(w));
        typeFileAndDate(w);
        EXPECT_EQ(w.txtMaksetaan->text(), u"1500,00"_s);
        click(w.Command1);
        EXPECT_EQ(prompts.last().prompt, u"Tiedot on tallennettu tiedostoon "_s + fileName());
        w.close();
    }
    // Her hours corrected: 100,00 more to pay.
    run(u"UPDATE Palkat SET Maksetaan = 1100.50 WHERE HenkiloId = 1 AND Kuukausi = 1 AND "
        "Maksetaan = 1000.50"_s);
    SEPAPalkat w;
    load(w);
    ASSERT_EQ(w.Text0->text(), fileName());  // the name of last time
    ASSERT_TRUE(activate(w));
    w.Combo1->setFocus();
    typeText(u"1.4.2024\n"_s);
    // Saved again under its own name, the file replaces what it paid.
    EXPECT_EQ(w.vaSpread2->rowCount(), 2);
    EXPECT_EQ(w.txtMaksetaan->text(), u"1600,00"_s);

    const QString correction = QDir::toNativeSeparators(folder.file("korjaus.xml"));
    click(w.Text0);
    press(Qt::Key_A, Qt::ControlModifier);
    typeText(correction + u'\t');
    ASSERT_EQ(w.vaSpread2->rowCount(), 1);
    EXPECT_EQ(w.vaSpread2->text(1, 1), u"Aalto Aino"_s);
    EXPECT_EQ(w.vaSpread2->text(3, 1), u"maaliskuu 2024 (korjaus)"_s);
    EXPECT_EQ(w.vaSpread2->text(4, 1), u"100,00"_s);
    EXPECT_EQ(w.txtMaksetaan->text(), u"100,00"_s);
    // The stamp box renames the file: the list is that file's too.
    click(w.CheckLisaaPaivays);
    EXPECT_EQ(w.txtMaksetaan->text(), u"100,00"_s);
    const QString stamped = w.Text0->text();
    click(w.Command1);
    EXPECT_EQ(prompts.last().prompt, u"Tiedot on tallennettu tiedostoon "_s + stamped);
    QFile file(stamped);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_TRUE(saved.contains("<NbOfTxs>1</NbOfTxs>\r\n<CtrlSum>100.00</CtrlSum>"));
    EXPECT_TRUE(saved.contains(">100.00</InstdAmt>"));
    EXPECT_EQ(w.txtMaksetaan->text(), u"100,00"_s);
}

// A company BIC of the right length but not a BIC ("ND3AFIHH", stored
// before the forms checked it) went into the salary file, which the bank's
// schema refuses, and the pays were kept as paid by that file. The file is
// now checked against its schema as it is written: a refused one is not
// saved, nothing is kept as paid, and the message names the field, its line
// and the value to mend.
TEST_F(SalaryWindow, AFileTheSchemaRefusesIsNotSavedAndPaysNothing) {
    run(u"UPDATE Yhtio SET BIC = 'ND3AFIHH'"_s);
    SEPAPalkat w;
    load(w);
    ASSERT_TRUE(activate(w));
    typeFileAndDate(w);
    prompts.clear();
    click(w.Command1);
    QStringList told;
    for (const auto& s : prompts.shown()) told << s.prompt;
    ASSERT_FALSE(told.isEmpty());
    const QString last = told.last();
    EXPECT_TRUE(last.startsWith(u"Maksutiedosto ei vastaa pankin skeemaa pain.001.001.03:"_s))
        << last.toStdString();
    EXPECT_TRUE(last.contains(u"Kenttä BIC (rivi "_s)) << last.toStdString();
    EXPECT_TRUE(last.contains(u"arvo 'ND3AFIHH' ei ole sallittu."_s)) << last.toStdString();
    EXPECT_TRUE(
        last.endsWith(u"Maksutiedostoa ei tallennettu eikä palkkoja merkitty maksetuiksi."_s));
    EXPECT_FALSE(told.contains(u"Tiedot on tallennettu tiedostoon "_s + fileName()));
    EXPECT_FALSE(QFile::exists(fileName()));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Palkkamaksut"_s), u"0"_s);

    // The BIC mended, the same file is saved, valid, and pays both.
    run(u"UPDATE Yhtio SET BIC = 'NDEAFIHH'"_s);
    click(w.Command1);
    EXPECT_EQ(prompts.last().prompt, u"Tiedot on tallennettu tiedostoon "_s + fileName());
    QFile file(fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(painProblems(file.readAll()), QString());
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Palkkamaksut"_s), u"2"_s);
}

}  // namespace
}  // namespace kx::test
