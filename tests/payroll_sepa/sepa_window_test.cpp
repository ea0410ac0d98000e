// The salary payment window: its lists and defaults, the stamp of the file
// name, saving and showing the file, what it remembers, and its menu command.

#include "common/fresh_home.h"
#include "common/kill_child.h"
#include "common/screenshot.h"
#include "common/typing.h"
#include "core/booked_file.h"
#include "core/date_entry.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "dispatch/dispatcher.h"
#include "dispatch/openers.h"
#include "payroll/paid_pays.h"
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
#include <QRegularExpression>
#include <optional>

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

    // The second batch over the old file: the question says that what the
    // old file paid stays paid; No keeps the old one.
    w.Combo2->setCurrentIndex(1);
    w.Combo2_Click();
    EXPECT_EQ(w.txtMaksetaan->text(), u"20,00"_s);
    prompts.answer(ui::answer::No);
    w.Command1->click();
    EXPECT_EQ(prompts.last().prompt,
              u"Entinen tiedosto "_s + fileName() +
                  u" maksaa maksupäivän 1.4.2024 maksuerän 1 palkat. Tiedosto korvataan uudella, "
                  "mutta sen maksamat palkat pysyvät merkittyinä maksetuiksi.\r\n\r\n"
                  "Poistetaanko entinen tiedosto "_s +
                  fileName() + u"?"_s);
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

namespace kx::test {
namespace {

// What the salary files on disk pay, read back from the files themselves.
struct FileOnDisk {
    QString path;
    int transfers = 0;
    platform::Money total;  // the sum of its transfers
};

// The salary file was written first and recorded in Palkkamaksut in a later
// transaction: a kill in between left a complete file the program did not
// know of, and with the date-and-time names the next opening made a file
// under a new name that paid every pay of it again (in a kill series, 31
// of 200 kills left pays paid twice). A temporary file a kill left in the
// payment folder stayed there for good. Now the file and its record are one.
class SalarySaveKill : public SalaryWindow {
  protected:
    // The points a save is killed at, in the order it reaches them.
    enum Point { AtStart, Written, Recorded, Committed, Placed };
    static constexpr Point kPoints[] = {AtStart, Written, Recorded, Committed, Placed};

    void SetUp() override {
        SalaryWindow::SetUp();
        // The user's choice: the folder of the files and the stamp box ticked.
        const QString settings = core::TyoPolku(core::YhtionTiedosto(u"SEPAPalkat.txt"_s));
        core::TallennaTiedostoAsetus(settings, u"Tiedostonimi"_s, fileName());
        core::TallennaTiedostoAsetus(settings, u"TNPaivays"_s, u"1"_s);
        // The child opens the company itself: no connection crosses the fork.
        db = platform::db::Database();
    }
    void TearDown() override {
        core::setBookedFileHook({});
        payroll::sepa::setSalarySaveHook({});
        SalaryWindow::TearDown();
    }
    // The window opened as the user opens it, its clock the given seconds
    // after the fixed one, so that each opening stamps a name of its own.
    static void openAt(SEPAPalkat& w, int second) {
        w.clock = [second] { return clock().addSecs(second); };
        w.Form_Load();
    }
    // One save of batch 1 of 1.4.2024 in a child, killed at the point given
    // (none: it runs to its end); under the name given, or the stamped one.
    ChildEnd save(int second, std::optional<Point> at, const QString& name = {}) {
        return runKilledChild([&] {
            if (at) {
                const Point point = *at;
                core::setBookedFileHook([point](core::BookedFileStage s) {
                    if ((s == core::BookedFileStage::Written && point == Written) ||
                        (s == core::BookedFileStage::Committed && point == Committed))
                        killThisProcess();
                });
                payroll::sepa::setSalarySaveHook([point](payroll::sepa::SalarySaveStage s) {
                    using Stage = payroll::sepa::SalarySaveStage;
                    if ((s == Stage::Settled && point == AtStart) ||
                        (s == Stage::Recorded && point == Recorded) ||
                        (s == Stage::Placed && point == Placed))
                        killThisProcess();
                });
            }
            // Not shown: the painting threads of the parent do not cross the
            // fork, so the child goes through the window's handlers.
            SEPAPalkat w;
            openAt(w, second);
            if (!name.isEmpty()) {
                w.Text0->setText(name);
                prompts.answer(ui::answer::Yes);  // "Poistetaanko entinen tiedosto ..."
            }
            w.Combo1->setEditText(u"1.4.2024"_s);
            w.Combo1_Click();
            w.Command1->click();
            ::_exit(prompts.last().prompt.startsWith(u"Tiedot on tallennettu tiedostoon "_s) ? 0
                                                                                             : 3);
        });
    }
    // The next opening of the window, which settles what a kill left.
    void reopen(int second) {
        SEPAPalkat w;
        openAt(w, second);
    }
    QStringList hiddenFiles() const {
        QStringList out;
        for (const QString& n : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden))
            if (n.startsWith(u'.')) out << n;
        return out;
    }
    std::vector<FileOnDisk> filesOnDisk() const {
        std::vector<FileOnDisk> out;
        static const QRegularExpression amount(u"<InstdAmt Ccy=\"EUR\">([0-9.]+)</InstdAmt>"_s);
        for (const QString& n : QDir(folder.path()).entryList({u"*.xml"_s}, QDir::Files)) {
            FileOnDisk f{folder.file(n), 0, {}};
            const QString text = QString::fromLatin1(readFileBytes(f.path));
            for (auto m = amount.globalMatch(text); m.hasNext();) {
                ++f.transfers;
                f.total += *platform::Money::parse(m.next().captured(1));
            }
            out.push_back(f);
        }
        return out;
    }
    // What must hold after a kill once the window was opened again: every
    // file on disk is recorded as paying just what it pays, every file
    // recorded is on disk, no temporary file is left, and no pay is paid
    // more than its net. Once complete, every pay of the batch is paid in
    // full.
    void expectPaidOnce(const std::string& where, bool complete) {
        SCOPED_TRACE(where);
        db = platform::db::Database::open(path);
        EXPECT_EQ(hiddenFiles(), QStringList());
        QSet<QString> onDisk;
        for (const FileOnDisk& f : filesOnDisk()) {
            onDisk.insert(f.path);
            platform::db::Recordset rs = db.openRecordset(
                u"SELECT COUNT(*), SUM(Summa) FROM Palkkamaksut WHERE Tiedosto = ?"_s,
                platform::db::RecordsetType::Snapshot, {platform::Value(f.path)});
            EXPECT_EQ(rs.value(0).toInt(), f.transfers) << f.path.toStdString();
            EXPECT_EQ(rs.value(0).toInt() ? rs.value(1).toMoney() : platform::Money(), f.total)
                << f.path.toStdString();
        }
        for (platform::db::Recordset rs =
                 db.openRecordset(u"SELECT DISTINCT Tiedosto FROM Palkkamaksut"_s,
                                  platform::db::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            EXPECT_TRUE(onDisk.contains(rs.value(0).toText()))
                << rs.value(0).toText().toStdString();
        for (platform::db::Recordset rs = db.openRecordset(
                 u"SELECT PalkkaId, Maksetaan FROM Palkat WHERE Maksupv = #2024-04-01# AND "
                 "Kuukausi = 1"_s,
                 platform::db::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext()) {
            const platform::Money paid = payroll::paidPay(db, rs.value(0).toInt()).paid;
            EXPECT_LE(paid, rs.value(1).toMoney()) << "pay " << rs.value(0).toInt();
            if (complete) {
                EXPECT_EQ(paid, rs.value(1).toMoney()) << "pay " << rs.value(0).toInt();
            }
        }
        db = platform::db::Database();
    }
};

TEST_F(SalarySaveKill, AKillAtAnyPointOfTheSaveLeavesTheFileAndItsRecordTogether) {
    const QByteArray pristine = readFileBytes(path);
    int second = 0;
    for (const Point point : kPoints) {
        const std::string at = "killed at point " + std::to_string(int(point));
        // From the start: no file, nothing paid.
        writeFileBytes(path, pristine);
        for (const QString& n : QDir(folder.path()).entryList({u"*.xml"_s}, QDir::Files))
            QFile::remove(folder.file(n));
        // The batch's first file, killed; the next opening settles; a
        // save under the next stamped name pays what is still unpaid.
        // After a kill past the commit the file is there and pays all: the
        // next save finds nothing left to pay.
        const int nextSave = point >= Committed ? 3 : 0;
        ASSERT_TRUE(save(++second, point).killed) << at;
        reopen(++second);
        expectPaidOnce(at + ", first file", false);
        EXPECT_EQ(save(++second, std::nullopt).exitCode, nextSave) << at;
        expectPaidOnce(at + ", first file saved again", true);
        // Her pay corrected: 65,07 more to pay, by a file of its own.
        db = platform::db::Database::open(path);
        run(u"UPDATE Palkat SET Maksetaan = Maksetaan + 65.07 WHERE HenkiloId = 1 AND "
            "Maksupv = #2024-04-01# AND Kuukausi = 1"_s);
        db = platform::db::Database();
        ASSERT_TRUE(save(++second, point).killed) << at;
        reopen(++second);
        expectPaidOnce(at + ", correction", false);
        EXPECT_EQ(save(++second, std::nullopt).exitCode, nextSave) << at;
        expectPaidOnce(at + ", correction saved again", true);
        // One file paid the batch and one the correction, whichever save
        // wrote them.
        EXPECT_EQ(filesOnDisk().size(), 2u) << at;
        // Bertta's pay moved to batch 2, and the batch's file saved again
        // under its own name: killed, the file and its record stay the old
        // ones or both become the new ones.
        db = platform::db::Database::open(path);
        const QString first = scalar(u"SELECT Tiedosto FROM Palkkamaksut WHERE PalkkaId = 2"_s);
        run(u"UPDATE Palkat SET Kuukausi = 2 WHERE PalkkaId = 2"_s);
        db = platform::db::Database();
        ASSERT_FALSE(first.isEmpty()) << at;
        ASSERT_TRUE(save(++second, point, first).killed) << at;
        reopen(++second);
        expectPaidOnce(at + ", saved again under its name", false);
        EXPECT_EQ(save(++second, std::nullopt, first).exitCode, 0) << at;
        expectPaidOnce(at + ", saved again under its name to the end", true);
        db = platform::db::Database::open(path);
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Palkkamaksut WHERE PalkkaId = 2"_s), u"0"_s) << at;
        db = platform::db::Database();
    }
}

// The temporary file a cut write left in the payment folder stayed there
// for good; the folder is cleaned at the window's opening, as the working
// folder is at the start, while a file a live write holds would stay.
TEST_F(SalarySaveKill, ATemporaryFileLeftInThePaymentFolderIsRemovedAtTheOpening) {
    const QString left = folder.file(u".Palkat.xml.kxsave-abc123.tmp"_s);
    writeFileBytes(left, "<Document>");
    reopen(1);
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_EQ(hiddenFiles(), QStringList());
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

// After a paid pay was changed elsewhere while the window stayed open, the
// window still listed the pays as they were ("Maksetaan yhteensä" of the
// whole batch), and only the save showed the "(korjaus)" the file really
// paid. A save whose file would differ from the list shows the new list and
// saves nothing; the next save writes what is now shown.
TEST_F(SalaryWindow, AListMadeBeforeAPayChangedIsShownAnewBeforeAnythingIsSaved) {
    SEPAPalkat w;
    load(w);
    ASSERT_TRUE(activate(w));
    const QString pA = QDir::toNativeSeparators(folder.file("pA.xml"));
    const QString pB = QDir::toNativeSeparators(folder.file("pB.xml"));
    const auto typeName = [&](const QString& file) {
        click(w.Text0);
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(file + u'\t');
    };
    typeName(pA);
    w.Combo1->setFocus();
    typeText(u"1.4.2024\n"_s);
    ASSERT_EQ(w.txtMaksetaan->text(), u"1500,00"_s);
    const struct {
        const char* name;
        const char* change;       // made in the pay window meanwhile
        const char* listedAfter;  // the total shown at the refused save
        QString file;             // the file then saved
        const char* saved;        // what it pays
    } cases[] = {
        {"a pay changed before the first file", "Maksetaan = 1065.57", "1565,07", pA,
         "<NbOfTxs>2</NbOfTxs>\r\n<CtrlSum>1565.07</CtrlSum>"},
        {"the same pay changed after it was paid", "Maksetaan = 1130.64", "65,07", pB,
         "<NbOfTxs>1</NbOfTxs>\r\n<CtrlSum>65.07</CtrlSum>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file == pB) {
            // The list of the next file, made before her pay changed again:
            // all is paid.
            typeName(pB);
            EXPECT_EQ(w.vaSpread2->rowCount(), 0);
        }
        run(u"UPDATE Palkat SET "_s + QString::fromLatin1(c.change) +
            u" WHERE HenkiloId = 1 AND Kuukausi = 1 AND Maksupv = #2024-04-01#"_s);
        prompts.clear();
        click(w.Command1);
        EXPECT_EQ(prompts.last().prompt, payroll::sepa::kListChangedMessage);
        EXPECT_FALSE(QFile::exists(c.file));
        EXPECT_EQ(w.txtMaksetaan->text(), QString::fromLatin1(c.listedAfter));
        // Saved once seen.
        prompts.clear();
        click(w.Command1);
        EXPECT_EQ(prompts.last().prompt, u"Tiedot on tallennettu tiedostoon "_s + c.file);
        EXPECT_TRUE(readFileBytes(c.file).contains(c.saved));
        EXPECT_EQ(w.txtMaksetaan->text(), QString::fromLatin1(c.listedAfter));
    }
}

// pA.xml paid pays 1 and 2; pay 2 then moved to batch 2 (or to another
// date, or set to 0,00), and pA.xml saved again under its own name paid pay
// 1 only, yet Palkkamaksut still said pA.xml paid pay 2: the file of its new
// batch refused it ("... on jo maksettu aiemmilla maksuaineistoilla: Berg
// Bertta. Keskeytys!") and no file paid it. A file saved again records
// exactly what it pays now.
TEST_F(SalaryWindow, AFileSavedAgainRecordsExactlyWhatItPaysNow) {
    db.close();
    const QByteArray pristine = readFileBytes(path);
    db = platform::db::Database::open(path);
    const struct {
        const char* name;
        const char* change;  // of Berg's pay 2
        const char* date;    // where the pay went: its own file pays it there
        const char* batch;
    } cases[] = {
        {"moved to batch 2", "Kuukausi = 2", "1.4.2024", "2"},
        {"moved to another date", "Maksupv = #2024-04-02#", "2.4.2024", "1"},
        {"set to nothing", "Maksetaan = 0", nullptr, nullptr},
    };
    const QString pA = QDir::toNativeSeparators(folder.file("pA.xml"));
    const QString pB = QDir::toNativeSeparators(folder.file("pB.xml"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.close();
        writeFileBytes(path, pristine);
        QFile::remove(pA);
        QFile::remove(pB);
        db = platform::db::Database::open(path);
        SEPAPalkat w;
        load(w);
        ASSERT_TRUE(activate(w));
        const auto saveAs = [&](const QString& file, const QString& date, const QString& batch) {
            click(w.Text0);
            press(Qt::Key_A, Qt::ControlModifier);
            typeText(file + u'\t');
            w.Combo1->setFocus();
            press(Qt::Key_A, Qt::ControlModifier);
            typeText(date + u'\n');
            w.Combo2->setFocus();
            press(Qt::Key_A, Qt::ControlModifier);
            typeText(batch + u'\n');
            prompts.clear();
            if (QFile::exists(file)) prompts.answer(ui::answer::Yes);  // "Poistetaanko entinen ..."
            click(w.Command1);
            return prompts.last().prompt;
        };
        const QString saved = u"Tiedot on tallennettu tiedostoon "_s;
        ASSERT_EQ(saveAs(pA, u"1.4.2024"_s, u"1"_s), saved + pA);
        ASSERT_EQ(scalar(u"SELECT COUNT(*) FROM Palkkamaksut WHERE Tiedosto = '"_s + pA + u"'"_s),
                  u"2"_s);
        run(u"UPDATE Palkat SET "_s + QString::fromLatin1(c.change) + u" WHERE PalkkaId = 2"_s);
        // Saved again: it pays her pay alone, and records that alone.
        ASSERT_EQ(saveAs(pA, u"1.4.2024"_s, u"1"_s), saved + pA);
        EXPECT_TRUE(
            readFileBytes(pA).contains("<NbOfTxs>1</NbOfTxs>\r\n<CtrlSum>1000.50</CtrlSum>"));
        EXPECT_EQ(scalar(u"SELECT PalkkaId & '|' & Summa FROM Palkkamaksut WHERE Tiedosto = '"_s +
                         pA + u"'"_s),
                  u"1|1000.5"_s);
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Palkkamaksut WHERE PalkkaId = 2"_s), u"0"_s);
        if (!c.date) continue;
        // Where the pay went, its own file pays it.
        ASSERT_EQ(saveAs(pB, QString::fromLatin1(c.date), QString::fromLatin1(c.batch)),
                  saved + pB);
        EXPECT_TRUE(readFileBytes(pB).contains(">499.50</InstdAmt>"));
        EXPECT_EQ(scalar(u"SELECT Tiedosto & '|' & Summa FROM Palkkamaksut WHERE PalkkaId = 2"_s),
                  pB + u"|499.5"_s);
    }
}

}  // namespace
}  // namespace kx::test
