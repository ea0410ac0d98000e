#pragma once

// "Veroprosenttien haku (Vero API)": the withholding percentages of the
// current employees, asked one at a time from the tax administration's REST
// interface through the relay, and saved into the employees.

#include "payroll/inputs/taxcard_window_base.h"

class QComboBox;
class QRadioButton;

namespace kx::payroll::inputs {

class VeroprosenttiHaku : public TaxCardWindowBase {
    Q_OBJECT
  public:
    explicit VeroprosenttiHaku(QWidget* parent = nullptr);

    void cmdGet_Click();
    void txtSearch_Change();
    void txtSearch_KeyDown(int keyCode);

    QLineEdit* txtPvm = nullptr;
    QComboBox* Combo1 = nullptr;
    std::array<QRadioButton*, 3> optionRajaus{};
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdGet = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QString helpText() const override;
    void afterLoad() override;
    void afterSave(int stored) override;

  private:
    int searchRow_ = 1;
};

}  // namespace kx::payroll::inputs
