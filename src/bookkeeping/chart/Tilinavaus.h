#pragma once

// The chart-of-accounts window: main groups, five group levels and accounts
// in one grid, rows added and removed with Alt+Insert and Alt+Delete, and
// the chart saved in one transaction from the menu or the close question.

#include "bookkeeping/chart/chart_rows.h"
#include "platform/db/database.h"

#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::bookkeeping {

class Tilinavaus : public QWidget {
    Q_OBJECT
  public:
    explicit Tilinavaus(QWidget* parent = nullptr);
    ~Tilinavaus() override;

    // Loads the chart; false (LatausKeskeytetty set) when it could not.
    bool Form_Load();
    void MnuAddRow_Click();
    void MnuDeleteRow_Click();
    void MnuTallenna_Click();
    void MnuHelp_Click();

    // The grid's rows 1 to the last one holding data, as the save reads them.
    ChartRows gridRows() const;
    bool english() const { return english_; }

    platform::grid::SpreadGrid* Spread1 = nullptr;
    QMenuBar* menuBar = nullptr;
    QMenu* MnuAction = nullptr;
    QAction* MnuAddRow = nullptr;
    QAction* MnuDeleteRow = nullptr;
    QAction* MnuPrint = nullptr;
    QAction* MnuTallenna = nullptr;
    QAction* MnuEnd = nullptr;
    QMenu* HlpMenu = nullptr;
    QAction* MnuHelp = nullptr;
    QLabel* Panel3D2 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void setUpGrid();
    void showRows(const ChartRows& rows);
    void writeRow(int gridRow, const ChartGridRow& row);
    bool check(ChartRows& rows);
    // Runs the check and the save; true when the changes were kept.
    bool save();

    platform::db::Database TilitKanta;
    bool english_ = false;
    bool dropLowNumbers_ = true;
    bool saving_ = false;
};

// Registers "YhtionValinta": with "Tilit" it opens the chart window.
void registerChartOpener();

}  // namespace kx::bookkeeping
