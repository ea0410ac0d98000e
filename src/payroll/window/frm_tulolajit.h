#pragma once

// "Tulorekisteri - Tulolajit": the income register's income types to pick
// from by typing part of a code or a name.

#include "payroll/window/code_list_picker.h"

namespace kx::payroll {

class frmTulolajit : public CodeListPicker {
    Q_OBJECT
  public:
    explicit frmTulolajit(QWidget* parent = nullptr);
};

}  // namespace kx::payroll
