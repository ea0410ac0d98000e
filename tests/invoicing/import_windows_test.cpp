// The three import windows on the fixture company: rows read from a file
// into their grids, the missing and empty file, the paste guard, the column
// that order handling shows, the pick list of a name pattern, and the stores
// they hand the grid to.

#include "imports_fixture.h"

#include "core/context.h"
#include "invoicing/imports/frm_import.h"
#include "invoicing/imports/frm_import_data.h"
#include "invoicing/imports/frm_import_inv.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace kx::invoicing::imports;
namespace ui = kx::platform::ui;

namespace {

class ImportWindows : public kx::test::ImportsDb {
  protected:
    void SetUp() override {
        ImportsDb::SetUp();
        if (IsSkipped()) return;
        if (server()) GTEST_SKIP() << "the windows open the company by its file";
        runFixture(QStringLiteral("tilaukset.sql"));
        kx::core::OhjelmaKoodi = QStringLiteral("LASKU");
        kx::core::TietokantaPolku = target;
        kx::core::TyoKansio = QFileInfo(target).absolutePath() + u'/';
        kx::core::IkkunaTiedosto = kx::core::TyoKansio + QStringLiteral("ikkunat.txt");
    }
    void TearDown() override {
        kx::core::resetContext();
        ImportsDb::TearDown();
    }
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = kx::core::TyoKansio + name;
        kx::test::writeFileBytes(path, bytes);
        return path;
    }
    static QStringList gridRows(kx::platform::grid::SpreadGrid* g, int cols) {
        QStringList out;
        for (int r = 1; r <= g->rowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c <= cols; ++c) cells << g->text(c, r);
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_P(ImportWindows, OrderWindowReadsAFileAndStoresTheRows) {
    frmImportInv w;
    w.Form_Load();
    EXPECT_EQ(w.vaSpread_Input->rowCount(), 100);
    // Not a company whose order handling is on: the second name column is hidden.
    EXPECT_EQ(w.vaSpread_Input->columnWidthChars(15), 0);
    // Windows-1252, lines ending in LF, a heading that is no order row.
    const QString path =
        file(QStringLiteral("tilaukset.txt"),
             "Tilauspv;Nimi;Katuosoite;Postinumero;Postitoimipaikka;S\xe4hk\xf6posti;"
             "Yhteyshenkil\xf6;Puhelin;Tuotekoodi;Selite;Yksikk\xf6;A-hinta;M\xe4\xe4r\xe4\n"
             "20.12.2026;Beta Oy;;;;;;;T1;;;;2\n"
             ";J\xe4rvinen Oy;Kyl\xe4tie 1;;;;;;T2;;;;1\n");
    w.txtFilename->setText(path);
    ui::ScriptedPrompts prompts;
    w.cmdImport_Click(1);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(gridRows(w.vaSpread_Input, 15),
              QStringList(
                  {"20.12.2026|Beta Oy|||||||T1||||2||", "|Järvinen Oy|Kylätie 1||||||T2||||1||"}));
    EXPECT_EQ(w.txtKausi->text(), QStringLiteral("20.12.2026"));

    prompts.answer(ui::answer::Ok);
    prompts.type(QStringLiteral("20.12.2026"));
    w.cmdSaveToDB_Click();
    EXPECT_EQ(w.vaSpread_Input->text(14, 1), QStringLiteral("102"));
    EXPECT_EQ(w.vaSpread_Input->text(14, 2), QStringLiteral("103"));
    EXPECT_EQ(rows("SELECT Laskunro, As_nro, Viitteemme2 FROM Laskut WHERE Laskunro > 1200 "
                   "ORDER BY Laskunro",
                   {0, 1}),
              QStringList({"1201|102|20.12.2026", "1202|103|20.12.2026"}));
    EXPECT_TRUE(prompts.last().prompt.startsWith(QStringLiteral("Lisättiin laskuja 2 kpl.")));
}

// The second name column shows where the company's order handling is on,
// whatever the company is called.
TEST_P(ImportWindows, OrderHandlingShowsTheSecondNameColumn) {
    kx::core::IniTiedosto = kx::core::TyoKansio + QStringLiteral("kx4700.ini");
    kx::test::writeFileBytes(kx::core::IniTiedosto, "[Tilaustenkasittely]\r\nTuonti Oy=1\r\n");
    frmImportInv w;
    w.Form_Load();
    EXPECT_GT(w.vaSpread_Input->columnWidthChars(15), 0);
}

TEST_P(ImportWindows, AnEmptyFileIsMissingAndStays) {
    frmImportInv w;
    w.Form_Load();
    const QString path = file(QStringLiteral("tyhja.txt"), QByteArray());
    w.txtFilename->setText(path);
    ui::ScriptedPrompts prompts;
    w.cmdImport_Click(1);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, "Tiedostoa '" + path + "' ei löydy.");
    EXPECT_EQ(w.vaSpread_Input->rowCount(), 100);
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_P(ImportWindows, PasteOnlyFromTheFirstCell) {
    frmImportInv w;
    w.Form_Load();
    ui::ScriptedPrompts prompts;
    struct Case {
        int col, row;
        int key;
        Qt::KeyboardModifiers mods;
        bool stopped;
    } cases[] = {
        {1, 1, Qt::Key_V, Qt::ControlModifier, false},
        {1, 2, Qt::Key_V, Qt::ControlModifier, true},
        {2, 1, Qt::Key_Insert, Qt::ShiftModifier, true},
        {2, 1, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, false},
    };
    for (const Case& c : cases) {
        prompts.clear();
        w.vaSpread_Input->setActiveCell(c.col, c.row);
        kx::platform::grid::KeyDownEvent e{c.key, c.mods};
        w.vaSpread_Input->events().keyDown(e);
        EXPECT_EQ(e.keyCode == 0, c.stopped) << c.col << "," << c.row;
        EXPECT_EQ(prompts.shown().size(), c.stopped ? 1u : 0u);
        if (c.stopped) {
            EXPECT_EQ(prompts.last().prompt,
                      QStringLiteral("Liitä tiedot riviltä 1 ja sarakkeelta 1 alkaen."));
            EXPECT_EQ(prompts.last().title, QStringLiteral("Tietojen tuonti leiketaulusta"));
        }
    }
}

TEST_P(ImportWindows, ProductWindowChecksAFileAndOffersAPatternsMatches) {
    frmImport w;
    w.Form_Load();
    file(QStringLiteral("hinnat1.ovt"),
         kx::test::readFileBytes(kx::test::fixturePath("invoicing/imports/hinnat.ovt")));
    file(QStringLiteral("hinnat2.ovt"),
         kx::test::readFileBytes(kx::test::fixturePath("invoicing/imports/hinnat.ovt")));
    QString caption;
    QStringList offered;
    w.pickFile = [&](const QString& c, const QStringList& names) {
        caption = c;
        offered = names;
        return names.last();
    };
    w.txtFilename[1]->setText(kx::core::TyoKansio + QStringLiteral("hinnat*.ovt"));
    ui::ScriptedPrompts prompts;
    w.cmdSave_Click(1);
    // The store button's pick list names what it picks: a file.
    EXPECT_EQ(caption, QStringLiteral("Tiedoston valinta"));
    EXPECT_EQ(offered, QStringList({"hinnat1.ovt", "hinnat2.ovt"}));
    EXPECT_EQ(gridRows(w.vaSpread_Input, 9),
              QStringList({"ABC123||||M|12,40||X|", "P2||||kpl|||X|", "XYZ9||||KPL|5,50||X|"}));
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.last().title, QStringLiteral("Tietojen tuonti tietokantaan"));
    EXPECT_TRUE(prompts.last().prompt.startsWith("Tiedosto " + kx::core::TyoKansio +
                                                 "hinnat*.ovt\n\nTietokantaan lisättiin tietoja"));
    EXPECT_EQ(w.ProgressBar1->value(), w.ProgressBar1->maximum());
    EXPECT_TRUE(w.cmdSave[0]->isEnabled());
    EXPECT_FALSE(w.cmdCancel->isEnabled());
    w.cmdHelp_Click();
    EXPECT_TRUE(prompts.last().prompt.startsWith(
        QStringLiteral("Tuotetiedot voidaan tuoda tekstitiedostosta")));
}

TEST_P(ImportWindows, CustomerWindowReadsAndStores) {
    frmImportData w;
    w.Form_Load();
    w.txtFilename->setText(file(QStringLiteral("asiakkaat.txt"),
                                "Beta Oy\tBetakatu 2\t00500\r\nO'Neil & Co\tKatu 1\r\n"));
    ui::ScriptedPrompts prompts;
    w.cmdSave_Click(1);
    EXPECT_EQ(gridRows(w.vaSpread_Input, 3),
              QStringList({"Beta Oy|Betakatu 2|00500", "O'Neil & Co|Katu 1|"}));
    prompts.answer(ui::answer::Ok);
    w.cmdSaveToDB_Click();
    EXPECT_EQ(prompts.last().prompt,
              QStringLiteral("Lisättiin 1 kpl.\r\nTarkistettiin ja päivitettiin 1 kpl.\r\n"
                             "Tarkistettiin, ei muutoksia 0 kpl."));
    EXPECT_EQ(rows("SELECT Asiakasnum, Nimi, Postinro FROM Asiakk WHERE Asiakasnum > 101 ORDER BY "
                   "Asiakasnum",
                   {0}),
              QStringList({"102|Beta Oy|00500", "103|O'Neil & Co|"}));
}

KX_BACKENDS(ImportWindows);

}  // namespace
