// A salary payment file's name used again: the monthly file under the
// default name, the stamped name at each save, and what the overwrite
// question tells of the file it replaces.

#include "common/test_support.h"
#include "common/typing.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "payroll/paid_pays.h"
#include "payroll/sepa/SEPAPalkat.h"
#include "payroll_sepa/sepa_fixture.h"
#include "platform/grid/spread_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
namespace ui = kx::platform::ui;

namespace kx::test {
namespace {

using payroll::sepa::SEPAPalkat;

// December's and January's pays of three employees, batch 1 each.
class SalaryFileName : public SalaryRun {
  protected:
    void SetUp() override {
        SalaryRun::SetUp();
        const char* const december[] = {"1000.50", "499.50", "300"};
        const char* const january[] = {"1010.50", "509.50", "310"};
        const QString names[] = {u"Aalto Aino"_s, u"Berg Bertta"_s, u"Cedergren Carl"_s};
        const QString accounts[] = {u"FI09 1234 5600 0007 10"_s, u"FI79 5000 0123 0000 43"_s,
                                    u"FI0912345600000710"_s};
        for (int i = 0; i < 3; ++i) {
            salary(i + 1, names[i], u"31.12.2026"_s, 1, QString::fromLatin1(december[i]),
                   u"NORDEA"_s, accounts[i]);
            salary(i + 1, names[i], u"29.1.2027"_s, 1, QString::fromLatin1(january[i]), u"NORDEA"_s,
                   accounts[i]);
        }
    }
    void open(SEPAPalkat& w) {
        w.clock = [] { return clock(); };
        w.Form_Load();
    }
    // The file on disk with its rows for the pays of the date as an earlier
    // version recorded them: without their date and batch.
    void recordedWithoutDateAndBatch(const QString& file, const QString& isoDate) {
        run(u"INSERT INTO Palkkamaksut (PalkkaId, Tiedosto, Summa) SELECT PalkkaId, '"_s + file +
            u"', Maksetaan FROM Palkat WHERE Maksupv = #"_s + isoDate + u"# ORDER BY PalkkaId"_s);
        writeFileBytes(file, "<Document/>");
    }
    QString fileName(const char* name = "Palkat.xml") const {
        return QDir::toNativeSeparators(folder.file(QString::fromLatin1(name)));
    }
    void typeName(SEPAPalkat& w, const QString& name) {
        click(w.Text0);
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(name + u'\t');
    }
    // The pay date and batch typed into their boxes, each with Enter.
    void choose(const QString& date, const QString& batch, SEPAPalkat& w) {
        w.Combo1->setFocus();
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(date + u'\n');
        w.Combo2->setFocus();
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(batch + u'\n');
    }
    // Tallenna clicked, a question about the old file answered Kyllä: what
    // the window said.
    QStringList save(SEPAPalkat& w) {
        prompts.clear();
        if (QFile::exists(w.Text0->text())) prompts.answer(ui::answer::Yes);
        click(w.Command1);
        QStringList told;
        for (const auto& p : prompts.shown()) told << p.prompt;
        return told;
    }
    // Every pay with a net is paid it once: never twice, none left unpaid.
    void expectEveryPayPaidOnce() {
        for (platform::db::Recordset rs =
                 db.openRecordset(u"SELECT PalkkaId, Maksetaan FROM Palkat WHERE Maksetaan > 0"_s,
                                  platform::db::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            EXPECT_EQ(payroll::paidPay(db, rs.value(0).toInt()).paid, rs.value(1).toMoney())
                << "pay " << rs.value(0).toInt();
    }
    QString saved(const QString& file) const {
        return u"Tiedot on tallennettu tiedostoon "_s + file;
    }
    QString replacedQuestion(const QString& file, const QString& paid) const {
        return u"Entinen tiedosto "_s + file + u" maksaa maksupäivän "_s + paid +
               u" palkat. Tiedosto korvataan uudella, mutta sen maksamat palkat pysyvät "
               "merkittyinä maksetuiksi.\r\n\r\nPoistetaanko entinen tiedosto "_s +
               file + u"?"_s;
    }
};

// December's file was made as Palkat.xml; January's saved under the same
// name with Kyllä to "Poistetaanko entinen tiedosto" wiped all three of
// December's payments, and 31.12.2026 then listed December's pays to pay in
// full again. A file saved again replaces only what it paid for the same pay
// date and batch; December's stay paid, and the question says so. January's
// file redone before it is sent still records exactly what it pays.
TEST_F(SalaryFileName, JanuarysFileUnderDecembersNameLeavesDecemberPaid) {
    SEPAPalkat w;
    open(w);
    ASSERT_TRUE(activate(w));
    const QString file = fileName();
    typeName(w, file);
    choose(u"31.12.2026"_s, u"1"_s, w);
    EXPECT_EQ(w.txtMaksetaan->text(), u"1800,00"_s);
    ASSERT_EQ(save(w), QStringList{saved(file)});

    choose(u"29.1.2027"_s, u"1"_s, w);
    EXPECT_EQ(w.txtMaksetaan->text(), u"1830,00"_s);
    EXPECT_EQ(save(w),
              QStringList({replacedQuestion(file, u"31.12.2026 maksuerän 1"_s), saved(file)}));
    EXPECT_TRUE(readFileBytes(file).contains("<NbOfTxs>3</NbOfTxs>\r\n<CtrlSum>1830.00</CtrlSum>"));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Palkkamaksut"_s), u"6"_s);
    expectEveryPayPaidOnce();

    // December is paid: nothing of it is listed to pay again.
    prompts.clear();
    choose(u"31.12.2026"_s, u"1"_s, w);
    EXPECT_EQ(prompts.last().prompt,
              u"Maksupäivän 31.12.2026 maksuerän 1 palkat on jo maksettu aiemmilla "
              "maksuaineistoilla: Aalto Aino, Berg Bertta, Cedergren Carl.\r\n\r\nKeskeytys!"_s);
    EXPECT_EQ(w.vaSpread2->rowCount(), 0);

    // January's file, not yet sent, redone after his pay was corrected and
    // hers moved to batch 2: the question is the plain one, and the file
    // records what it pays now; her pay goes with the file of batch 2.
    run(u"UPDATE Palkat SET Maksetaan = 320 WHERE HenkiloId = 3 AND Maksupv = #2027-01-29#"_s);
    run(u"UPDATE Palkat SET Kuukausi = 2 WHERE HenkiloId = 2 AND Maksupv = #2027-01-29#"_s);
    choose(u"29.1.2027"_s, u"1"_s, w);
    EXPECT_EQ(w.txtMaksetaan->text(), u"1330,50"_s);
    EXPECT_EQ(save(w),
              QStringList({u"Poistetaanko entinen tiedosto "_s + file + u"?"_s, saved(file)}));
    EXPECT_TRUE(readFileBytes(file).contains("<NbOfTxs>2</NbOfTxs>\r\n<CtrlSum>1330.50</CtrlSum>"));
    const QString second = fileName("Palkat2.xml");
    typeName(w, second);
    choose(u"29.1.2027"_s, u"2"_s, w);
    EXPECT_EQ(w.txtMaksetaan->text(), u"509,50"_s);
    EXPECT_EQ(save(w), QStringList{saved(second)});
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Palkkamaksut"_s), u"6"_s);
    expectEveryPayPaidOnce();
}

// Rows recorded before the pay date and batch were kept with them (as a
// file of an earlier version has them after its update) count as of their
// pay's date and batch: December's stay paid when January's file takes the
// name, and January's are replaced when January's file is redone.
TEST_F(SalaryFileName, RowsWithoutTheirDateAndBatchCountAsTheirPays) {
    const QString file = fileName();
    const struct {
        const char* name;
        const char* recordedFor;  // the pay date of the rows recorded without it
        QString question;
        const char* keptWithout;  // how many of those rows stay
    } cases[] = {
        {"December's rows", "2026-12-31", replacedQuestion(file, u"31.12.2026 maksuerän 1"_s), "3"},
        {"January's rows", "2027-01-29", u"Poistetaanko entinen tiedosto "_s + file + u"?"_s, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(u"DELETE FROM Palkkamaksut"_s);
        recordedWithoutDateAndBatch(file, QString::fromLatin1(c.recordedFor));
        SEPAPalkat w;
        open(w);
        ASSERT_TRUE(activate(w));
        typeName(w, file);
        choose(u"29.1.2027"_s, u"1"_s, w);
        ASSERT_EQ(save(w), QStringList({c.question, saved(file)}));
        EXPECT_TRUE(
            readFileBytes(file).contains("<NbOfTxs>3</NbOfTxs>\r\n<CtrlSum>1830.00</CtrlSum>"));
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Palkkamaksut WHERE Maksupv IS NULL"_s),
                  QString::fromLatin1(c.keptWithout));
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Palkkamaksut WHERE Maksupv = #2027-01-29# AND "
                         "Kuukausi = 1"_s),
                  u"3"_s);
        // With December's rows kept, every pay of both months is paid once.
        if (*c.keptWithout == '3') expectEveryPayPaidOnce();
        w.close();
    }
}

// A pay moved since its row was recorded without its date and batch takes
// the ones it has now, and used to count as a save of another batch: the
// rows of the file's other pays before it were then kept as paid, and the
// file redone left them out. Such rows are of the one save that recorded
// them; the moved pay stays paid by it, the others are paid by the redone
// file once.
TEST_F(SalaryFileName, APayMovedSinceItsRowWithoutDateLeavesTheOthersToTheRedoneFile) {
    const QString file = fileName();
    recordedWithoutDateAndBatch(file, u"2027-01-29"_s);
    run(u"UPDATE Palkat SET Kuukausi = 2 WHERE HenkiloId = 2 AND Maksupv = #2027-01-29#"_s);
    SEPAPalkat w;
    open(w);
    ASSERT_TRUE(activate(w));
    typeName(w, file);
    choose(u"29.1.2027"_s, u"1"_s, w);
    EXPECT_EQ(w.txtMaksetaan->text(), u"1320,50"_s);
    EXPECT_EQ(save(w).value(1), saved(file));
    EXPECT_TRUE(readFileBytes(file).contains("<NbOfTxs>2</NbOfTxs>\r\n<CtrlSum>1320.50</CtrlSum>"));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Palkkamaksut"_s), u"3"_s);
    for (platform::db::Recordset rs = db.openRecordset(
             u"SELECT PalkkaId, Maksetaan FROM Palkat WHERE Maksupv = #2027-01-29#"_s,
             platform::db::RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        EXPECT_EQ(payroll::paidPay(db, rs.value(0).toInt()).paid, rs.value(1).toMoney())
            << "pay " << rs.value(0).toInt();
}

// With "Lisää tiedoston nimeen päivä ja kelloaika" ticked, a second
// Tallenna in the same window reused the stamped name of the first save and
// asked to overwrite it. Each save under a stamped name takes a new stamp,
// when the list is made, so the list is the one of the name saved; a save
// within the same second steps the stamp on.
TEST_F(SalaryFileName, EachSaveWithTheStampTakesANewName) {
    const QString settings = core::TyoPolku(core::YhtionTiedosto(u"SEPAPalkat.txt"_s));
    core::TallennaTiedostoAsetus(settings, u"Tiedostonimi"_s, fileName());
    core::TallennaTiedostoAsetus(settings, u"TNPaivays"_s, u"1"_s);
    int seconds = 0;
    SEPAPalkat w;
    w.clock = [&seconds] { return clock().addSecs(seconds); };
    w.Form_Load();
    ASSERT_TRUE(activate(w));
    ASSERT_TRUE(w.CheckLisaaPaivays->isChecked());
    const QString december = fileName("Palkat240328_140506.xml");
    EXPECT_EQ(w.Text0->text(), december);
    choose(u"31.12.2026"_s, u"1"_s, w);
    ASSERT_EQ(save(w), QStringList{saved(december)});

    // A minute later, January: a new name, no question, December's file
    // stays as it was.
    seconds = 60;
    choose(u"29.1.2027"_s, u"1"_s, w);
    const QString january = fileName("Palkat240328_140606.xml");
    EXPECT_EQ(w.Text0->text(), january);
    EXPECT_EQ(w.txtMaksetaan->text(), u"1830,00"_s);
    EXPECT_EQ(save(w), QStringList{saved(january)});
    EXPECT_TRUE(
        readFileBytes(december).contains("<NbOfTxs>3</NbOfTxs>\r\n<CtrlSum>1800.00</CtrlSum>"));
    EXPECT_TRUE(
        readFileBytes(january).contains("<NbOfTxs>3</NbOfTxs>\r\n<CtrlSum>1830.00</CtrlSum>"));
    expectEveryPayPaidOnce();

    // Tallenna again at once: the next second's name, whose list has
    // nothing left to pay, and nothing is written.
    const QStringList told = save(w);
    const QString next = fileName("Palkat240328_140607.xml");
    EXPECT_EQ(w.Text0->text(), next);
    EXPECT_EQ(told, QStringList{u"Maksupäivän 29.1.2027 maksuerän 1 palkat on jo maksettu "
                                "aiemmilla maksuaineistoilla: Aalto Aino, Berg Bertta, "
                                "Cedergren Carl.\r\n\r\nKeskeytys!"_s});
    EXPECT_FALSE(QFile::exists(next));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Palkkamaksut"_s), u"6"_s);
}

// A pay's refused account was named bare: an IBAN kept without blanks as
// "FI2857000010123457", and a domestic account first in a box of its own
// ("Pankkitili 570000-1012346 virheellinen") and then with the IBAN reason
// of a country "57". Each is named once, an IBAN in groups of four as the
// grid shows it.
TEST_F(SalaryFileName, ARefusedAccountIsNamedAsTheGridShowsIt) {
    const struct {
        const char* kept;  // the pay's account
        const char* named;
    } cases[] = {
        {"FI2857000010123457", "FI28 5700 0010 1234 57"},
        {"fi83 5700 0010 1234 55", "FI83 5700 0010 1234 55"},
        {"570000-1012346", "570000-1012346"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        run(u"UPDATE Palkat SET TiliNro = '"_s + QString::fromLatin1(c.kept) +
            u"' WHERE HenkiloId = 3"_s);
        SEPAPalkat w;
        open(w);
        ASSERT_TRUE(activate(w));
        prompts.clear();
        // The date alone: its first batch is listed.
        w.Combo1->setFocus();
        typeText(u"29.1.2027\n"_s);
        ASSERT_EQ(w.Combo2->currentText(), u"1"_s);
        QStringList told;
        for (const auto& p : prompts.shown()) told << p.prompt;
        EXPECT_EQ(told, QStringList{u"Palkansaajan Cedergren Carl IBAN numero "_s +
                                    QString::fromLatin1(c.named) +
                                    u" on virheellinen\r\n\r\nKeskeytys!"_s});
        EXPECT_EQ(w.vaSpread2->text(6, 3), QString::fromLatin1(c.named));
        w.close();
    }
}

}  // namespace
}  // namespace kx::test
