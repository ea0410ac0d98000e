#pragma once

// "Tilastokeskus ammattiluokitus": Statistics Finland's Classification of
// Occupations 2010 to pick a five-digit occupation from by typing part of a
// code or a name. A major group's line is never handed back.

#include "payroll/window/code_list_picker.h"

namespace kx::payroll {

class frmAmmattiluokitus : public CodeListPicker {
    Q_OBJECT
  public:
    explicit frmAmmattiluokitus(QWidget* parent = nullptr);
};

}  // namespace kx::payroll
