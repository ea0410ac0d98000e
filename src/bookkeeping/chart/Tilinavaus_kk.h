#pragma once

// Last period's profit-and-loss figures by month: the accounts and their
// groups in rows, the period's months in columns, figures typed, imported
// from the previous period's database or saved back to the accounts.

#include "bookkeeping/chart/month_figures.h"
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

class Tilinavaus_kk : public QWidget {
    Q_OBJECT
  public:
    explicit Tilinavaus_kk(QWidget* parent = nullptr);
    ~Tilinavaus_kk() override;

    // Loads the grid; false (LatausKeskeytetty set) when the result is a
    // failure text.
    bool Form_Load();
    QString LueTilit_kk();
    QString Nayta_EdKauden_Kk_luvut();
    bool TallennaTilit();
    void TuoEdellKausi_Click();
    void MnuTallenna_Click();

    MonthRows gridRows() const;
    const MonthLayout& layout() const { return layout_; }

    platform::grid::SpreadGrid* Spread1 = nullptr;
    QMenu* MnuAction = nullptr;
    QAction* TuoEdellKausi = nullptr;
    QAction* MnuTallenna = nullptr;
    QAction* MnuEnd = nullptr;
    QLabel* Panel3D2 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void showRows(const MonthRows& rows);
    void writeMonths(const MonthRows& rows);

    MonthLayout layout_;
    bool english_ = false;
};

void registerMonthFiguresOpener();

}  // namespace kx::bookkeeping
