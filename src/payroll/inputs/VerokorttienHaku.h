#pragma once

// "Verokorttien suorasiirto": the tax cards of the current employees in two
// phases through the relay, a direct-transfer request and a later retrieval,
// and their save into the employees.

#include "payroll/inputs/taxcard_window_base.h"

class QComboBox;

namespace kx::payroll::inputs {

class VerokorttienHaku : public TaxCardWindowBase {
    Q_OBJECT
  public:
    explicit VerokorttienHaku(QWidget* parent = nullptr);

    void cmdGet_Click();
    void cmdGetById_Click();

    QComboBox* cboVuosi = nullptr;
    QPushButton* cmdGet = nullptr;
    QPushButton* cmdGetById = nullptr;

  protected:
    QString helpText() const override;
    void afterLoad() override;
    void afterSave(int stored) override;

  private:
    void hae_verokortit(const QString& retrievalId);
};

}  // namespace kx::payroll::inputs
