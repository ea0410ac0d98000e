#pragma once

// "Kalvento ohjelmat - käyttötilasto": the counts of the usage statistics by
// company database and by program kind for a chosen date range.

#include "admin/statistics/usage_statistics.h"

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::admin::statistics {

// The text the company column shows for a database that could not be read.
inline constexpr char16_t kUnreadableDatabase[] = u"Tietokantaa ei voi lukea";

class frmTilastot : public QWidget {
    Q_OBJECT
  public:
    explicit frmTilastot(QWidget* parent = nullptr);
    ~frmTilastot() override;

    // Today's date for the presets; tests set their own day.
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    void Form_Load();
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    void Aikavali(const QDate& reference, int months);
    void HaeKayttoTilastot();
    void cmdNaytaKaikki_Click();
    void Option2_Click(int index);
    void Option1_Click(int index);
    void cmdDatePicker_Click(int box);

    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtDateFrom = nullptr;
    QLineEdit* txtDateTo = nullptr;
    QToolButton* cmdDatePicker1 = nullptr;
    QToolButton* cmdDatePicker2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    std::array<QRadioButton*, 3> Option2{};
    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    QPushButton* cmdHae = nullptr;
    QPushButton* cmdNaytaKaikki = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;
    platform::grid::SpreadGrid* vaSpread2 = nullptr;

  private:
    void buildControls();
    void showResult();
    SumLevel level() const;

    std::vector<CompanyRow> companies_;
    DateRange range_;
    QString tag_;
};

}  // namespace kx::admin::statistics
