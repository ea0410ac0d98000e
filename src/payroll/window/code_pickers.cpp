// The payroll's code columns in the register windows: Control-Enter in a
// field bound to "Tulolaji" picks from the income register's income types,
// in one bound to "Ammattikoodi" from the classification of occupations.

#include "payroll/window/code_pickers.h"
#include "dispatch/command_call.h"
#include "payroll/window/frm_tulolajit.h"
#include "platform/datacontrol/data_control.h"
#include "register/fields/column_behaviours.h"
#include "register/register_window.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace {

QLineEdit* field(QWidget* window, int index) {
    auto* w = qobject_cast<reg::RegisterWindow*>(window);
    return w ? w->text1(index) : nullptr;
}

bool pickIncomeType(QWidget* window, int index) {
    QLineEdit* box = field(window, index);
    if (!box) return false;
    frmTulolajit picker(window);
    picker.Text1->setText(box->text());
    picker.exec();
    if (picker.tag().isEmpty()) return true;
    box->setText(picker.tag().left(64));
    platform::DataControl::setDataChanged(box, true);
    return true;
}

bool pickOccupation(QWidget* window, int) {
    // The occupation list is not shipped yet: say so rather than do nothing.
    dispatch::showNotBuilt(window->windowTitle(), u"frmAmmattiluokitus"_s);
    return true;
}

}  // namespace

void registerPayrollColumnBehaviours() {
    reg::ColumnBehaviour income;
    income.controlEnter = pickIncomeType;
    reg::registerColumnBehaviour(u"Tulolaji"_s, income);
    reg::ColumnBehaviour occupation;
    occupation.controlEnter = pickOccupation;
    reg::registerColumnBehaviour(u"Ammattikoodi"_s, occupation);
}

}  // namespace kx::payroll
