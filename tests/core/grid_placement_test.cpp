/*
 * Saves column widths from one window and restores them into a second, once per locale, through a
 * settings file in a temporary folder. The folder, file name and locales are process-wide state,
 * so they are set before a window is built and put back after the loop.
 */
#include "core/context.h"
#include "core/ini_settings.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "platform/grid/spread_grid.h"

#include "common/test_support.h"

#include <QLabel>
#include <QLocale>
#include <QWidget>

#include <gtest/gtest.h>

using namespace kx::core;
using kx::platform::Money;
using kx::platform::grid::SpreadGrid;
using kx::test::TempFolder;

namespace {

// The register window as placement sees it: Grid1, the label that says its
// widths changed (tag: the VAT mode) and the label naming the section.
struct RegisterWindow {
    RegisterWindow() {
        window.setObjectName(QStringLiteral("Main_sub"));
        grid = new SpreadGrid(&window);
        grid->setObjectName(QStringLiteral("Grid1"));
        grid->setColumnCount(6);
        grid->setRowCount(3);
        grid->setNumberCell(3, -1, 2, Money(), Money::fromUnits(1000000), true);
        // Written as the locale of the moment writes it, as the windows do.
        grid->setText(3, 1, QStringLiteral("1234") + QLocale().decimalPoint() + u'5');
        auto* changed = new QLabel(QStringLiteral("True"), &window);
        changed->setObjectName(QStringLiteral("lblGridColWidthChanged"));
        changed->setProperty("tag", QStringLiteral("1"));
        auto* setup = new QLabel(QStringLiteral("[Invoices]"), &window);
        setup->setObjectName(QStringLiteral("lblDBSetup"));
    }
    QWidget window;
    // Owned by window as its Qt parent, so it is not deleted here and is valid only while window
    // lives.
    SpreadGrid* grid;
};

}  // namespace

TEST(GridPlacement, TheWidthsOfGrid1AreSavedAndRestoredWhateverTheLocale) {
    struct Case {
        QLocale locale;
        // The text expected for 1234.5 after the restore, with the locale's own group and decimal
        // marks.
        const char* amount;
    };
    const Case cases[] = {
        {QLocale::c(), "1,234.50"},
        {QLocale(QLocale::Finnish, QLocale::Finland), "1\u00A0234,50"},
        {QLocale(QLocale::German, QLocale::Germany), "1.234,50"},
    };
    // Index 0 is column 1. The fractions bring the decimal mark into play, and the zero must come
    // back as zero.
    const double widths[] = {5, 8.5, 12, 20.12, 0, 3};
    for (const Case& c : cases) {
        TempFolder dir;
        TyoKansio = dir.path();
        IkkunaTiedosto = dir.file("kx4700_testi.wnd");
        setUserLocale(c.locale);
        // Must precede RegisterWindow, whose constructor takes the decimal mark from the default
        // locale.
        QLocale::setDefault(c.locale);

        RegisterWindow first;
        for (int col = 1; col <= 6; ++col) first.grid->setColumnWidthChars(col, widths[col - 1]);
        TallennaIkkunanSijainti(QStringLiteral("[Invoices]"), &first.window);
        QString path = IkkunaTiedosto, section = QStringLiteral("[Invoices]");
        const QString saved = LueAsetus(path, section, QStringLiteral("Grid1ColWidth1"));
        EXPECT_FALSE(saved.contains(u',')) << saved.toStdString();

        RegisterWindow second;
        // Differs from the saved 5, so the check below can tell a kept width from a restored one.
        second.grid->setColumnWidthChars(1, 2);
        LueIkkunanSijainti(QStringLiteral("[Invoices]"), &second.window);
        EXPECT_DOUBLE_EQ(second.grid->columnWidthChars(1), 2)
            << "column 1 keeps the window's width";
        for (int col = 2; col <= 6; ++col)
            EXPECT_DOUBLE_EQ(second.grid->columnWidthChars(col), first.grid->columnWidthChars(col))
                << c.locale.name().toStdString() << " column " << col;
        // The tolerance is half a pixel in characters: with a zero 8 pixels wide it is 0.0625, so
        // 161 pixels, or 20.125, passes.
        EXPECT_NEAR(second.grid->columnWidthChars(4), 20.12,
                    0.5 / second.grid->fontMetrics().horizontalAdvance(u'0'));
        // Restoring also gave the grid the locale's number characters.
        EXPECT_EQ(second.grid->text(3, 1), QString::fromUtf8(c.amount))
            << c.locale.name().toStdString();
    }
    // EXPECT failures do not leave the test, so this runs even after one; otherwise the German
    // locale of the last pass would stay set for later tests.
    resetContext();
    setUserLocale(std::nullopt);
    QLocale::setDefault(QLocale::c());
}
