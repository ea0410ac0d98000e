#pragma once

// The payroll kind's road and month: a newcomer's steps in the payroll
// program, as keys and clicks, and the windows they reach.

#include "common/grid_typing.h"
#include "common/key_steps.h"
#include "payroll/imports/VerokorttienTaydennys.h"
#include "payroll/imports/pay_import_window.h"
#include "payroll/window/palkkaformi.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "platform/windows1252.h"
#include "road.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QMdiSubWindow>
#include <QPushButton>

namespace kx::test::palka {

using namespace Qt::Literals::StringLiterals;

class PalkaRoad : public kx::test::Road {
  protected:
    // The first record goes into the empty table's own first record; each
    // later one after "Lisää uusi".
    static void nextRecord(kx::reg::RegisterWindow* w, bool first) {
        if (!first) pressButton(w, u"uusi"_s);
    }
    // A click on the toolbar button of the pay slip window.
    static void pressTool(kx::payroll::Palkkaformi* w, const char* key) {
        QAction* a = w->button(QString::fromLatin1(key));
        ASSERT_NE(a, nullptr) << key;
        reach(w);
        click(w->Toolbar1->widgetForAction(a));
    }
    // A click on the grid's cell, then the keys.
    static void typeInCell(kx::platform::grid::SpreadGrid* grid, int col, int row,
                           const QStringList& steps) {
        reach(grid);
        kx::test::clickCell(*grid, col, row);
        kx::test::playSteps(steps);
    }
    static void typeIntoBox(QWidget* box, const QString& keys) {
        reach(box);
        click(box);
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(keys);
    }
    // A pay-row file written in the program's own encoding, then read into
    // "Palkkojen tuonti 1" from the menu: its name typed, "Tuo" clicked.
    // The file is written as the program's own code page, or as a
    // spreadsheet exports it: UTF-8 without the byte-order mark.
    enum class Encoding { Windows1252, Utf8 };
    kx::payroll::imports::frmPalkkojenTuonti1* importFile(
        const QString& name, const QString& rows, Encoding encoding = Encoding::Windows1252) {
        const QString path = folder() + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return nullptr;
        f.write(encoding == Encoding::Utf8 ? rows.toUtf8() : kx::platform::encodeWindows1252(rows));
        f.close();
        choose({u"Palkanlaskenta"_s, u"Palkkojen tuonti 1"_s});
        auto* import = front<kx::payroll::imports::frmPalkkojenTuonti1>();
        if (!import) return nullptr;
        typeIntoBox(import->txtFilename, path);
        click(import->cmdImport);
        return import;
    }
    // The import's save clicked again, and in the grid of the missing cards
    // that it opens the first person's card typed and saved: a fixed income
    // limit, 18 % up to 30000,00 a year and 38 % above. Whether the grid
    // came is returned through the flag.
    void saveImportTypingTheCard(kx::payroll::imports::frmPalkkojenTuonti1* import, bool* typed,
                                 const char* picture = nullptr) {
        onWindow<kx::payroll::imports::VerokorttienTaydennys>(
            [picture](kx::payroll::imports::VerokorttienTaydennys& grid) {
                kx::test::clickCell(*grid.Grid1, 3, 1);
                typeText(u"KIINTEÄ TULORAJA\n"_s);
                kx::test::clickCell(*grid.Grid1, 4, 1);
                typeText(u"18\t38\t30000\n"_s);
                if (picture) kx::test::keepPicture(grid, picture, QSize(900, 420));
                click(grid.cmdTallenna);
            },
            typed);
        reach(import->cmdSaveToDB);
        prompts().answer(kx::platform::ui::answer::Ok);
        click(import->cmdSaveToDB);
    }
    // A child window closed by its frame's close button, as the user
    // closes it; a window of its own by its own.
    static void closeWindowFrame(QWidget* w) {
        ASSERT_NE(w, nullptr);
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            frame->close();
        else
            w->close();
        QApplication::processEvents();
    }
    static QByteArray fileBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The road's batch 3: a new person from a pay-row file, through to his
    // bank file.
    void importANewPersonAndPayHim();

    // The pay date of the road: the 15th of this month, so that this year's
    // company record shows it and the month's reports find it.
    const QDate today = QDate::currentDate();
    const QDate payDay = QDate(today.year(), today.month(), 15);
    const QString payDayText = payDay.toString(u"d.M.yyyy"_s);
    const QString monthStart = QDate(today.year(), today.month(), 1).toString(u"d.M.yyyy"_s);
    const QString monthEnd =
        QDate(today.year(), today.month(), payDay.daysInMonth()).toString(u"d.M.yyyy"_s);
};

}  // namespace kx::test::palka
