// The payroll's code columns in the register windows: Control-Enter in a
// field bound to "Tulolaji" picks from the income register's income types,
// in one bound to "Ammattikoodi" from the classification of occupations.

#include "payroll/window/code_pickers.h"
#include "payroll/window/frm_ammattiluokitus.h"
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

// The picker opens over the field's text (presetWhen says when it is
// searched for) and writes the first keep characters of the chosen line.
template <class Picker>
bool pickInto(QWidget* window, int index, bool (*presetWhen)(const QString&), int keep) {
    QLineEdit* box = field(window, index);
    if (!box) return false;
    Picker picker(window);
    if (presetWhen(box->text())) picker.Text1->setText(box->text());
    picker.exec();
    if (picker.tag().isEmpty()) return true;
    box->setText(picker.tag().left(keep));
    platform::DataControl::setDataChanged(box, true);
    return true;
}

bool pickIncomeType(QWidget* window, int index) {
    return pickInto<frmTulolajit>(
        window, index, [](const QString&) { return true; }, 64);
}

bool pickOccupation(QWidget* window, int index) {
    // Only a whole five-digit code is searched for: a part of one would
    // select some other occupation.
    return pickInto<frmAmmattiluokitus>(
        window, index, [](const QString& text) { return text.size() == 5; }, 5);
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
