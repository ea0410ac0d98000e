// The pay import windows offscreen: what they show when they open, a file
// read into the grid with its column widths, the paste guard, window 2's
// payment kinds and pay-type links kept per company, the buttons that save,
// compute and delete a batch, and the menu commands that open them.

#include "common/typing.h"
#include "core/context.h"
#include "core/files.h"
#include "core/locale_settings.h"
#include "core/settings_texts.h"
#include "dispatch/dispatcher.h"
#include "dispatch/openers.h"
#include "imports_fixture.h"
#include "payroll/imports/pay_import_window.h"
#include "payroll/inputs/input_openers.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

using namespace Qt::StringLiterals;
namespace im = kx::payroll::imports;
namespace ui = kx::platform::ui;

namespace {

class ImportWindows : public kx::test::ImportWindowCompany {
  protected:
    QString file(const char* name, const QByteArray& bytes) {
        const QString p = folder.file(QString::fromLatin1(name));
        kx::test::writeFileBytes(p, bytes);
        return p;
    }
    static void key(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(target, &press);
    }
};

// The window drawn; under xvfb-run with KX_SCREENSHOT_DIR set, the picture
// is saved there too.
void picture(QWidget& w, const char* name) {
    w.show();
    QCoreApplication::processEvents();
    const QPixmap shot = w.grab();
    EXPECT_FALSE(shot.isNull());
    const QString dir = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (!dir.isEmpty()) shot.save(QDir(dir).filePath(QString::fromLatin1(name)));
}

}  // namespace

TEST_F(ImportWindows, Window1ReadsAFileSizesItsColumnsAndKeepsThePath) {
    ui::ScriptedPrompts prompts;
    const QString path =
        file("palkat.csv",
             "P\xe4iv\xe4ys;Henkil\xf6tunnus;Nimi;Palkkalajinro;Selite;Tili;Kp;Kpl;A-hinta\r\n"
             "31.01.2025;010190-002R;Tekij\xe4 Teppo;1;Tunnit;4000;;12,5;10\r\n"
             "31.01.2025;010190-002R;Tekij\xe4 Teppo;2;Lomaraha;4000;;1\n"
             "31.01.2025;150585-123L;Toinen;1;Kuu;;;1;2000;x;20\r\n"
             "31.01.2025;150585-123L;Seitsem\xe4n;1;kentt\xe4\xe4;;\r\n");
    {
        im::frmPalkkojenTuonti1 window;
        window.Form_Load();
        EXPECT_EQ(window.windowTitle(), u"Palkkojen tuonti 1"_s);
        EXPECT_EQ(window.vaSpread_Input->rowCount(), 1000);
        // The row's nine fields and the four of a new person's tax card.
        EXPECT_EQ(window.vaSpread_Input->columnCount(), 13);
        EXPECT_EQ(window.vaSpread_Input->text(10, 0), u"Verolask.tapa"_s);
        EXPECT_EQ(window.vaSpread_Input->text(4, 0), u"Palkkalajinro"_s);
        EXPECT_EQ(window.cmdLaske->toolTip(),
                  u"Laske yksitellen / uudelleen viimeisen maksupäivän palkat."_s);
        EXPECT_EQ(window.Combo1, nullptr);
        window.txtFilename->setText(path);
        window.cmdImport->click();
        EXPECT_TRUE(prompts.shown().empty());
        ASSERT_EQ(window.vaSpread_Input->rowCount(), 3);  // the header and 7 fields are skipped
        EXPECT_EQ(window.vaSpread_Input->text(3, 1), u"Tekijä Teppo"_s);
        EXPECT_EQ(window.vaSpread_Input->text(8, 1), u"12,5000"_s);
        EXPECT_EQ(window.vaSpread_Input->text(9, 2), QString());  // eight fields: no price
        EXPECT_EQ(window.vaSpread_Input->text(9, 3), u"2000,0000"_s);
        // The longer of the header and the longest text as the grid shows it:
        // 0.85 x a length above 5, else 2 x.
        const struct {
            int column;
            double width;
        } widths[] = {{1, 8.5}, {3, 10.2}, {4, 11.05}, {6, 8}, {7, 4}, {8, 5.95}, {9, 7.65}};
        for (const auto& w : widths)
            EXPECT_NEAR(window.vaSpread_Input->columnWidthChars(w.column), w.width, 0.1)
                << "column " << w.column;
        EXPECT_EQ(window.gridRows().size(), 3u);
        picture(window, "palkkojen_tuonti_1.png");
        window.close();
    }
    EXPECT_EQ(kx::core::LueTiedostoAsetus(im::importSettingsFile(im::ImportKind::PayRows),
                                          u"FileName1"_s),
              path);
    im::frmPalkkojenTuonti1 again;
    again.Form_Load();
    EXPECT_EQ(again.txtFilename->text(), path);  // the company's path of last time
    again.cmdOhje->click();
    EXPECT_TRUE(prompts.last().prompt.startsWith(
        u"Palkat voi tuoda tiedostosta. Sarakkeiden erottimena on tab tai ; tai |.\r\n\r\n"_s));
    EXPECT_TRUE(prompts.last().prompt.endsWith(u"kohdasta 'Laskentaperuste'.\r\n\r\n"_s));
    EXPECT_EQ(prompts.last().title, u"Palkkojen tuonti"_s);
}

// A pay-row file exported as UTF-8 without the byte-order mark (as
// spreadsheets save CSV) used to be read as Windows-1252: "Ylityö 50 %"
// came into the grid as "YlityÃ¶ 50 %" and was stored and printed so. The
// file typed into the window reads the same in each encoding.
TEST_F(ImportWindows, Window1ReadsAUtf8FileAsWellAsTheCodePage) {
    ui::ScriptedPrompts prompts;
    const QString line = u"31.01.2025;010190-002R;Tekijä Teppo;1;Ylityö 50 %;4000;;12,5;10\r\n"_s;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"utf8.csv", line.toUtf8()},
        {"bom.csv", "\xEF\xBB\xBF" + line.toUtf8()},
        {"cp1252.csv", kx::core::encodeWindows1252(line)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(c.name, c.bytes);
        im::frmPalkkojenTuonti1 window;
        window.Form_Load();
        ASSERT_TRUE(kx::test::activate(window));
        window.txtFilename->setFocus();
        kx::test::press(Qt::Key_A, Qt::ControlModifier);
        kx::test::typeText(path);
        kx::test::click(window.cmdImport);
        EXPECT_TRUE(prompts.shown().empty()) << prompts.last().prompt.toStdString();
        ASSERT_EQ(window.vaSpread_Input->rowCount(), 1);
        EXPECT_EQ(window.vaSpread_Input->text(3, 1), u"Tekijä Teppo"_s);
        EXPECT_EQ(window.vaSpread_Input->text(5, 1), u"Ylityö 50 %"_s);
        window.close();
    }
}

TEST_F(ImportWindows, Window1ReadingMessages) {
    const QString empty = file("tyhja.csv", QByteArray());
    const struct {
        QString path;
        QString message;
        QString title;
    } cases[] = {
        {file("pilkut.csv", "31.01.2025,010190-002R,Nimi,1,Selite,,,1,2\r\n"),
         u"Tietojen luku epäonnistui. Tiedot on esitettävä riveittäin ja rivillä olevt tiedot on "
         "erotettava Tab -merkeillä (Ascii koodi 9) tai puolipisteillä eli ;'\n\nTiedoston alku:\n"
         "31.01.2025,010190-002R,Nimi,1,Selite,,,1,2\n"_s,
         u"Palkkojen tuonti"_s},
        {empty, u"Tiedostoa '"_s + empty + u"' ei löydy."_s, ui::applicationTitle()},
        {folder.file(u"puuttuu.csv"_s),
         u"Tiedostoa '"_s + folder.file(u"puuttuu.csv"_s) + u"' ei löydy."_s,
         ui::applicationTitle()},
    };
    for (const auto& c : cases) {
        ui::ScriptedPrompts prompts;
        im::frmPalkkojenTuonti1 window;
        window.Form_Load();
        window.txtFilename->setText(c.path);
        window.cmdImport_Click();
        ASSERT_EQ(prompts.shown().size(), 1u) << c.path.toStdString();
        EXPECT_EQ(prompts.last().prompt, c.message);
        EXPECT_EQ(prompts.last().title, c.title);
        EXPECT_EQ(prompts.last().style, ui::style::Information);
    }
    // The comma file left the grid empty; the empty file is left where it is.
    EXPECT_TRUE(QFile::exists(empty));
}

// Regression: a field the grid could not hold (a quantity of twenty digits,
// a percentage of letters) was left out of its row without a word, and the
// row went on to be paid one piece. Such a line is left out whole and named
// with its column, beside the lines without a date, and the count of rows
// read is told.
TEST_F(ImportWindows, Window1LeavesOutAndNamesTheLinesOfFieldsItCannotHold) {
    ui::ScriptedPrompts prompts;
    const QString path =
        file("virheet.csv",
             "31.01.2025;010190-002R;Tekij\xe4 Teppo;1;Tunnit;;;12345678901234567890;10\r\n"
             "31.01.2025;010190-002R;Tekij\xe4 Teppo;1;Tunnit;;;2;10\r\n"
             "31.02.2025;010190-002R;Tekij\xe4 Teppo;1;Tunnit;;;2;10\r\n"
             "31.01.2025;150585-123L;Toinen;1;Kuu;;;1;2000;KUMULATIIVINEN;y\r\n");
    im::frmPalkkojenTuonti1 window;
    window.Form_Load();
    ASSERT_TRUE(kx::test::activate(window));
    kx::test::click(window.txtFilename);
    kx::test::press(Qt::Key_A, Qt::ControlModifier);
    kx::test::typeText(path);
    kx::test::click(window.cmdImport);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(
        prompts.last().prompt,
        u"Tiedostosta luettiin 1 riviä. Rivejä jätettiin pois virheellisten tietojen vuoksi 3 "
        "kpl:\n\nRivi 1/Sarake 8. Kpl: '12345678901234567890' virheellinen.\nRivi 3/Sarake "
        "1. Päiväys: '31.02.2025' virheellinen.\nRivi 4/Sarake 11. Peruspros: 'y' "
        "virheellinen."_s);
    EXPECT_EQ(prompts.last().style, ui::style::Exclamation);
    ASSERT_EQ(window.vaSpread_Input->rowCount(), 1);
    EXPECT_EQ(window.vaSpread_Input->text(8, 1), u"2,0000"_s);
    window.close();
}

TEST_F(ImportWindows, PastesOnlyFromTheFirstCell) {
    ui::ScriptedPrompts prompts;
    im::frmPalkkojenTuonti1 window;
    window.Form_Load();
    QGuiApplication::clipboard()->setText(u"31.01.2025\t010190-002R\n31.01.2025\t150585-123L"_s);
    window.vaSpread_Input->setActiveCell(1, 2);
    key(window.vaSpread_Input, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, u"Liitä tiedot riviltä 1 ja sarakkeelta 1 alkaen."_s);
    EXPECT_EQ(prompts.last().title, u"Tietojen tuonti leiketaulusta"_s);
    EXPECT_EQ(window.vaSpread_Input->lastDataRow(), 0);
    window.vaSpread_Input->setActiveCell(1, 1);
    key(window.vaSpread_Input, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(window.vaSpread_Input->text(2, 2), u"150585-123L"_s);
    EXPECT_EQ(window.gridRows().size(), 2u);
}

TEST_F(ImportWindows, Window2ListsPayTypesByTaxabilityAndKeepsKindAndLinks) {
    run("DELETE FROM Koodit WHERE KoodiNimi = 'SUORITUSLAJI'");
    run("INSERT INTO Koodit (KoodiNimi, KoodiTeksti) VALUES ('SUORITUSLAJI', ' H = Työkorvaus ' & "
        "Chr(13) & Chr(10) & '8 = Urheilija')");
    const char* types[][3] = {
        {"20", "Päiväraha (otsikko)", "PÄIVÄRAHA"}, {"21", "Kokopäiväraha", "KOKOPÄIVÄRAHA"},
        {"22", "Osapäiväraha", "OSAPÄIVÄRAHA"},     {"23", "", "RAHAPALKKA"},
        {"24", "Tuplana", "ATERIAKORVAUS"},         {"24", "Tuplana", "ATERIAKORVAUS"}};
    for (const auto& t : types)
        db.execute(
            u"INSERT INTO Palkkalajit (PalkkalajiNro, Palkkalaji, Verollisuus) VALUES (?, ?, ?)"_s,
            {kx::platform::Value(t[0]), kx::platform::Value(t[1]), kx::platform::Value(t[2])});
    const auto entries = [](const QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    };
    ui::ScriptedPrompts prompts;
    const QString fees = file("ottelut.txt",
                              "010190-002R\tTekij\xe4\t\t\t\t\t5.1.2025\tOttelu 1\t\t\t\t\t\t50,00"
                              "\t\t\t12,60\t\t\t\t\t\t\r\n");
    qlonglong doubled = 0;
    {
        im::frmPalkkojenTuonti2 window;
        window.Form_Load();
        EXPECT_EQ(window.windowTitle(), u"Palkkojen tuonti 2"_s);
        EXPECT_EQ(window.vaSpread_Input->rowCount(), 100);
        EXPECT_EQ(window.vaSpread_Input->columnCount(), 24);
        EXPECT_EQ(window.vaSpread_Input->text(23, 0), u"Osapvraha"_s);
        EXPECT_EQ(entries(window.Combo1), (QStringList{u"H = Työkorvaus"_s, u"8 = Urheilija"_s}));
        EXPECT_EQ(entries(window.Combo2[0]),
                  (QStringList{u"1  Kuukausipalkka"_s,
                               u"2  Lomaraha"_s}));  // neither "rahapalkka" nor the nameless
        EXPECT_EQ(entries(window.Combo2[2]), QStringList{u"9  Kilometrikorvaus"_s});
        EXPECT_EQ(entries(window.Combo2[3]), QStringList{u"21  Kokopäiväraha"_s});
        EXPECT_EQ(entries(window.Combo2[4]), QStringList{u"22  Osapäiväraha"_s});
        EXPECT_EQ(entries(window.Combo2[5]), (QStringList{u"24  Tuplana"_s, u"24  Tuplana"_s}));
        EXPECT_EQ(window.Text1[4]->text(), u"Osapäiväraha"_s);
        EXPECT_EQ(window.Text2[4]->text(), u"OSAPÄIVARAHA"_s);
        doubled = window.Combo2[5]->itemData(0).toLongLong();

        window.txtFilename->setText(fees);
        window.cmdImport->click();
        ASSERT_EQ(window.vaSpread_Input->rowCount(), 1);
        EXPECT_EQ(window.vaSpread_Input->text(14, 1), u"50,00"_s);
        EXPECT_EQ(window.vaSpread_Input->model()->data(window.vaSpread_Input->model()->index(0, 13),
                                                       Qt::TextAlignmentRole),
                  QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter));
        EXPECT_EQ(window.vaSpread_Input->columnWidthChars(24), 0.0);  // no header, no data

        window.Combo1->setEditText(u"H = Työkorvaus"_s);
        window.Combo2[0]->setCurrentIndex(0);
        window.Combo2[2]->setCurrentIndex(0);
        window.Combo2[5]->setCurrentIndex(1);
        window.Combo2[3]->setEditText(u"99  Poistettu"_s);
        EXPECT_EQ(window.link(0).palkkalajiId, window.Combo2[0]->itemData(0).toLongLong());
        EXPECT_FALSE(window.link(3).palkkalajiId.has_value());
        EXPECT_FALSE(window.link(1).palkkalajiId.has_value());
        picture(window, "palkkojen_tuonti_2.png");
        window.close();
    }
    im::frmPalkkojenTuonti2 again;
    again.Form_Load();
    EXPECT_EQ(again.txtFilename->text(), fees);
    EXPECT_EQ(again.Combo1->currentText(), u"H = Työkorvaus"_s);
    EXPECT_EQ(again.Combo2[0]->currentIndex(), 0);
    EXPECT_EQ(again.Combo2[1]->currentText(), QString());
    // A link whose pay type is gone stays as text with no entry chosen; of
    // two entries of one text the first is chosen.
    EXPECT_EQ(again.Combo2[3]->currentIndex(), -1);
    EXPECT_EQ(again.Combo2[3]->currentText(), u"99  Poistettu"_s);
    EXPECT_EQ(again.Combo2[5]->currentIndex(), 0);
    EXPECT_EQ(again.link(5).palkkalajiId, doubled);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(ImportWindows, Window2AsksAboutABadIdentityCodeAndSavesTheFees) {
    for (const char* t :
         {"('20', 'Matkalippu', 'MATKAKORVAUS')", "('21', 'Päiväraha', 'KOKOPÄIVÄRAHA')",
          "('22', 'Osapäiväraha', 'OSAPÄIVÄRAHA')", "('23', 'Ateria', 'ATERIAKORVAUS')"})
        run(u"INSERT INTO Palkkalajit (PalkkalajiNro, Palkkalaji, Verollisuus) VALUES "_s +
            QString::fromUtf8(t));
    run("INSERT INTO Maksutiedot (Maksupv, Kuukausi, Veropaivia, Ajalta) VALUES (Date(), 3, 31, "
        "'Tammikuu')");
    run("UPDATE Yhtio SET Vuosi = Year(Date())");
    employee(1, u"010190-002R"_s, u"Veromuoto"_s, u"'KAUSITTAINEN'"_s);
    employee(2, u"150585-123L"_s, u"Veromuoto"_s, u"'KAUSITTAINEN'"_s);
    const QByteArray good =
        "010190-002R;Tekij\xe4;;;;;5.1.2025;Ottelu 1;;;;;;50,00;;;12,60;;;;;;\r\n";
    const QByteArray other = "150585-123L;Toinen;;;;;5.1.2025;Ottelu 2;;;;;;30,00;;;;;;;;;\r\n";
    const QByteArray bad = "010190-003R;Virhe;;;;;5.1.2025;Ottelu 3;;;;;;10,00;;;;;;;;;\r\n";
    const QString path = file("ottelut.csv", good + other + good + other + bad + other);

    ui::ScriptedPrompts prompts;
    im::frmPalkkojenTuonti2 window;
    window.Form_Load();
    window.txtFilename->setText(path);
    prompts.answer(ui::answer::No);
    window.cmdImport_Click();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt,
              u"Rivi 5/Sarake 1. Henkilötunnus: '010190-003R' virheellinen.\n\nJatketaanko?"_s);
    EXPECT_EQ(prompts.last().style, ui::style::YesNo | ui::style::Information);
    EXPECT_EQ(window.vaSpread_Input->rowCount(), 5);  // lines 1 to 4 and the new row, empty
    EXPECT_EQ(window.gridRows().size(), 4u);

    prompts.clear();
    prompts.answer(ui::answer::Yes);
    window.cmdImport_Click();
    EXPECT_EQ(window.vaSpread_Input->rowCount(), 6);
    // Only the first two: the rest are the save's.
    window.vaSpread_Input->setRowCount(2);
    for (int i = 0; i < 6; ++i) window.Combo2[i]->setCurrentIndex(0);
    window.Combo2[5]->setEditText(u"23  Atria"_s);
    prompts.clear();
    window.cmdSaveToDB->click();
    EXPECT_EQ(prompts.last().prompt,
              u"Merkitse mihin palkkalajeihin tuotavat tiedot liitetään.\r\n\r\nTarkista kohdat: "
              "\r\nATERIAKORVAUS"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat"_s), 0);

    window.Combo2[5]->setCurrentIndex(0);
    prompts.clear();
    window.cmdSaveToDB->click();
    EXPECT_EQ(prompts.last().prompt,
              u"Palkkojen muodostus valmis.\r\nUusia palkkoja 2 kpl\r\nErittelyrivejä 3 kpl"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkat WHERE Kuukausi = 3"_s), 2);
}

TEST_F(ImportWindows, TheMenuCommandsOpenOneWindowEach) {
    kx::dispatch::resetOpeners();
    kx::dispatch::installDispatcher();
    kx::payroll::inputs::registerPayrollInputWindows();
    const auto open = [](const QString& command) {
        kx::shell::CommandArguments args;
        args.otsikko = u"Palkanlaskenta"_s;
        args.commandText = command;
        kx::dispatch::SuoritaToiminto(args);
    };
    const auto shown = [](const char* name) {
        QWidget* found = nullptr;
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible()) {
                found = w;
                ++count;
            }
        return count == 1 ? found : nullptr;
    };
    ui::ScriptedPrompts prompts;
    open(u"FUNCTION=PALKKOJEN_TUONTI_1"_s);
    ASSERT_TRUE(shown("frmPalkkojenTuonti1"));
    open(u"FUNCTION=PALKKOJEN_TUONTI_2"_s);
    QWidget* second = shown("frmPalkkojenTuonti2");
    ASSERT_TRUE(second);
    open(u"FUNCTION=PALKKOJEN_TUONTI"_s);
    EXPECT_EQ(shown("frmPalkkojenTuonti2"), second);  // the same window again
    EXPECT_TRUE(prompts.shown().empty());
    kx::dispatch::findOpener(u"frmPalkkojenTuonti1"_s)->unload();
    kx::dispatch::findOpener(u"frmPalkkojenTuonti2"_s)->unload();
    QApplication::processEvents();
    kx::dispatch::resetOpeners();
}
