// Saving the tax-card table into the employees, the web-service account file
// and the connection log.

#include "taxcard_inputs_fixture.h"

#include "common/typing.h"
#include "core/settings_texts.h"
#include "payroll/inputs/taxcard_save.h"
#include "platform/datacontrol/data_control.h"
#include "runtime/katre_account.h"
#include "runtime/send_log.h"

#include <QFile>
#include <QLineEdit>

using namespace Qt::StringLiterals;
namespace in = kx::payroll::inputs;
namespace col = kx::payroll::inputs::taxcol;
namespace ui = kx::platform::ui;

namespace {

class TaxCardSave : public kx::test::TaxCardCompany {
  protected:
    in::TaxCardRow filled(const QString& hetu, const QString& base, const QString& from) {
        in::TaxCardRow row = tableRow(u"n"_s, hetu);
        row[col::UusiPerus] = base;
        row[col::UusiLisa] = u"40,00"_s;
        row[col::UusiTuloraja] = u"25000,50"_s;
        row[col::UusiAlkPv] = from;
        return row;
    }
    QString employeeRow(int id) {
        kx::platform::db::Recordset rs =
            db.openRecordset(u"SELECT * FROM Palkansaajat WHERE HenkiloId = ?"_s,
                             kx::platform::db::RecordsetType::Snapshot, {kx::platform::Value(id)});
        QStringList parts;
        for (int i = 0; i < rs.fieldCount(); ++i) parts << rs.value(i).toText();
        return parts.join(u'|');
    }
    QString taxColumns(int id) {
        kx::platform::db::Recordset rs = db.openRecordset(
            u"SELECT Perusprosentti, Lisaprosentti, Tuloraja, VerolaskAlkPv FROM Palkansaajat "
            "WHERE HenkiloId = ?"_s,
            kx::platform::db::RecordsetType::Snapshot, {kx::platform::Value(id)});
        return rs.value(0).toText() + u'|' + rs.value(1).toText() + u'|' + rs.value(2).toText() +
               u'|' + rs.value(3).toText();
    }
};

}  // namespace

TEST_F(TaxCardSave, StoresWholeRowsIntoTheFourColumnsOnly) {
    employee(1, kx::test::kHetuA, u"Veromuoto, Perusprosentti"_s, u"'KAUSITTAINEN', 10"_s);
    employee(2, kx::test::kHetuB);
    employee(3, kx::test::kHetuB);  // the same code: only the first is written
    employee(4, kx::test::kHetuC);
    employee(5, u"221299-789V"_s);
    storedPay(1, "2025-01-15", "1000", 14, "100");
    const QString payBefore = payRow(1);
    const QString otherBefore = employeeRow(4);
    in::TaxCardTable table{
        filled(kx::test::kHetuA, u"18,50"_s, u"01.02.2025"_s),
        filled(u"virhe"_s, u"1,00"_s, u"01.02.2025"_s),
        filled(kx::test::kHetuB, u"12,00"_s, u"01.01.2025"_s),
        filled(kx::test::kHetuB, u"13,00"_s, u"01.01.2025"_s),
        filled(kx::test::kHetuC, QString(), u"01.01.2025"_s),  // an empty cell
        filled(u"221299-789V"_s, u"9,00"_s, u"1.2.x"_s),       // no date: Yes skips it
        filled(u"010203A2226"_s, u"9,00"_s, u"01.02.2024"_s),  // no such employee
    };
    ui::ScriptedPrompts prompts;
    prompts.answer(ui::answer::Yes);
    const in::TaxCardSaveResult r =
        in::saveTaxCards(db, table, in::TaxCardWindow::Veroprosentit, {}, QDate(2025, 3, 3));
    EXPECT_FALSE(r.endedEarly);
    EXPECT_EQ(r.stored, 3);
    EXPECT_EQ(taxColumns(1), u"18.5|40|25000.5|2025-02-01"_s);
    EXPECT_EQ(taxColumns(2), u"13|40|25000.5|2025-01-01"_s);  // once for each row of the code
    EXPECT_EQ(taxColumns(3), u"|||"_s);
    EXPECT_EQ(employeeRow(4), otherBefore);
    EXPECT_EQ(taxColumns(5), u"|||"_s);
    EXPECT_TRUE(employeeRow(1).contains(u"KAUSITTAINEN"_s));
    EXPECT_EQ(payRow(1), payBefore);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].prompt,
              u"Päiväys 1.2.x virheellinen, rivillä 6\r\n\r\nJatketaanko?"_s);
    EXPECT_EQ(in::taxCardSaveSummary(in::TaxCardWindow::Veroprosentit, r.stored),
              u"Verokortit 3 kpl tallennettiin palkansaajatietoihin."_s);
}

TEST_F(TaxCardSave, AFutureYearStopsTheSaveAndKeepsTheRowsBefore) {
    employee(1, kx::test::kHetuA);
    employee(2, kx::test::kHetuB);
    employee(3, kx::test::kHetuC);
    const in::TaxCardTable table{filled(kx::test::kHetuA, u"18,00"_s, u"01.02.2025"_s),
                                 filled(kx::test::kHetuB, u"19,00"_s, u"01.02.2026"_s),
                                 filled(kx::test::kHetuC, u"20,00"_s, u"01.02.2025"_s)};
    for (const auto window : {in::TaxCardWindow::Veroprosentit, in::TaxCardWindow::Verokortit}) {
        run("UPDATE Palkansaajat SET Perusprosentti = NULL");
        const QString file = folder.file(u"vk.txt"_s);
        kx::test::writeFileBytes(file, "data_updated_to_db=0\r\n");
        ui::ScriptedPrompts prompts;
        const in::TaxCardSaveResult r =
            in::saveTaxCards(db, table, window, file, QDate(2025, 12, 20));
        EXPECT_TRUE(r.endedEarly);
        EXPECT_EQ(r.stored, 1);
        EXPECT_EQ(taxColumns(1).section(u'|', 0, 0), u"18"_s);
        EXPECT_EQ(taxColumns(3).section(u'|', 0, 0), QString());
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().prompt,
                  window == in::TaxCardWindow::Veroprosentit
                      ? u"Verokorttien vuosi ei voi olla tuleva vuosi. Tee tallennus tietokantaan "
                        "vuodenvaihteen jälkeen."_s
                      : u"Verkkorttien vuosi ei voi olla tuleva vuosi. Tee tallennus tietokantaan "
                        "vuoden 2026 tammikuun lopussa."_s);
        EXPECT_EQ(kx::core::LueTiedostoAsetus(file, u"data_updated_to_db"_s), u"0"_s);
    }
}

TEST_F(TaxCardSave, TheDirectTransferSaveRunsOncePerRetrieval) {
    employee(1, kx::test::kHetuA);
    const in::TaxCardTable table{filled(kx::test::kHetuA, u"18,00"_s, u"01.02.2025"_s)};
    const QString file = folder.file(u"vk.txt"_s);
    kx::test::writeFileBytes(file, "retrieval_id=R\r\ndata_updated_to_db=0\r\n");
    ui::ScriptedPrompts prompts;
    EXPECT_EQ(
        in::saveTaxCards(db, table, in::TaxCardWindow::Verokortit, file, QDate(2025, 3, 3)).stored,
        1);
    EXPECT_EQ(kx::core::LueTiedostoAsetus(file, u"data_updated_to_db"_s), u"1"_s);
    EXPECT_TRUE(prompts.shown().empty());
    run("UPDATE Palkansaajat SET Perusprosentti = 1");
    const in::TaxCardSaveResult again =
        in::saveTaxCards(db, table, in::TaxCardWindow::Verokortit, file, QDate(2025, 3, 3));
    EXPECT_TRUE(again.refused);
    EXPECT_EQ(taxColumns(1).section(u'|', 0, 0), u"1"_s);
    EXPECT_EQ(prompts.last().prompt, u"Noudetut verokortit on jo tallennettu tietokantaan."_s);
}

TEST_F(TaxCardSave, TheAccountKeepsNoClearPassword) {
    const QString file = folder.file(u"katre_lahetys001.txt"_s);
    // A plain value of an earlier version is read, and written back protected.
    kx::test::writeFileBytes(file, "Ilmoittamistapa=2\r\nKäyttäjätunnus=x\r\nSalasana=vanha\r\n");
    kx::runtime::KatreAccount read = kx::runtime::readKatreAccount(file);
    EXPECT_EQ(read.password, u"vanha"_s);
    EXPECT_TRUE(read.savePassword);
    EXPECT_TRUE(read.plainPasswordRead);
    read.user = kx::test::kYtunnus;
    kx::runtime::writeKatreAccount(file, read);
    const QByteArray bytes = kx::test::readFileBytes(file);
    EXPECT_FALSE(bytes.contains("vanha"));
    EXPECT_TRUE(bytes.contains("Ilmoittamistapa=2"));
    EXPECT_TRUE(kx::test::ownerOnly(file));
    const kx::runtime::KatreAccount again = kx::runtime::readKatreAccount(file);
    EXPECT_EQ(again.password, u"vanha"_s);
    EXPECT_EQ(again.user, kx::test::kYtunnus);
    EXPECT_FALSE(again.plainPasswordRead);
    // Unticked: an empty value, and the next opening shows the box unticked.
    kx::runtime::KatreAccount unticked = again;
    unticked.savePassword = false;
    kx::runtime::writeKatreAccount(file, unticked);
    EXPECT_EQ(kx::core::LueTiedostoAsetus(file, u"Salasana"_s), QString());
    EXPECT_EQ(kx::core::LueTiedostoAsetus(file, u"TallennaSalasana"_s), u"0"_s);
    const kx::runtime::KatreAccount empty = kx::runtime::readKatreAccount(file);
    EXPECT_TRUE(empty.password.isEmpty());
    EXPECT_FALSE(empty.savePassword);
}

TEST_F(TaxCardSave, TheLogStampsItsLinesAndPutsLargeFilesAside) {
    const QDateTime moment(QDate(2025, 3, 3), QTime(9, 15, 7));
    QString box;
    kx::runtime::SendLog log(
        folder.path(), u"verokorttihaku.log"_s, [&](const QString& line) { box += line; },
        [&] { return moment; }, kx::runtime::SendLog::Rotation::HoursAndSeconds);
    const QString aside = folder.file(u"verokorttihaku_20250303_0907.log"_s);
    for (const auto& [size, rotated] : {std::pair{60000, false}, std::pair{60001, true}}) {
        QFile::remove(aside);
        kx::test::writeFileBytes(log.filePath(), QByteArray(size, 'x'));
        log.TextToLog(u"rivi"_s);
        EXPECT_EQ(QFile::exists(aside), rotated) << size;
        const QByteArray line = "03.03.2025 09.15.07 - rivi\r\n";
        EXPECT_EQ(QFileInfo(log.filePath()).size(), rotated ? line.size() : size + line.size());
        EXPECT_TRUE(kx::test::readFileBytes(log.filePath()).endsWith(line));
    }
    // A second rotation at the same hour and second finds the name taken:
    // the entry goes on to the old file.
    kx::test::writeFileBytes(log.filePath(), QByteArray(60001, 'y'));
    log.TextToLog(u"toinen"_s);
    EXPECT_GT(QFileInfo(log.filePath()).size(), 60001);
    EXPECT_TRUE(box.endsWith(u"03.03.2025 09.15.07 - toinen\r\n"_s));
}

// The tax-card fetch writes the cards of employees a window may show: one
// open on such an employee used to refuse its next save as another user's
// change, the address being typed lost. It reads the employee again now.
TEST_F(TaxCardSave, AnOpenEmployeeWindowShowsTheSavedCardAndKeepsItsTyping) {
    employee(1, kx::test::kHetuA);
    kx::platform::DataControl window;
    window.setDatabaseName(path);
    window.setRecordSource(u"SELECT * FROM Palkansaajat ORDER BY HenkiloId"_s);
    window.refresh();
    QLineEdit base, address;
    window.bind(&base, u"Perusprosentti"_s);
    window.bind(&address, u"Lahiosoite"_s);
    window.showRecord();
    ASSERT_TRUE(kx::test::activate(address));
    kx::test::typeText(u"Uusikatu 3"_s);
    ASSERT_TRUE(kx::platform::DataControl::dataChanged(&address));
    ui::ScriptedPrompts prompts;
    in::saveTaxCards(db, {filled(kx::test::kHetuA, u"18,50"_s, u"01.02.2025"_s)},
                     in::TaxCardWindow::Veroprosentit, {}, QDate(2025, 3, 3));
    EXPECT_FALSE(base.text().isEmpty());
    EXPECT_EQ(address.text(), u"Uusikatu 3"_s);
    window.updateRecord();
    EXPECT_EQ(taxColumns(1), u"18.5|40|25000.5|2025-02-01"_s);
    EXPECT_EQ(db.openRecordset(u"SELECT Lahiosoite FROM Palkansaajat WHERE HenkiloId = 1"_s,
                               kx::platform::db::RecordsetType::Snapshot)
                  .value(0)
                  .toText(),
              u"Uusikatu 3"_s);
}
