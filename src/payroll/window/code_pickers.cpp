// The payroll's columns in the register windows: Control-Enter in a field
// bound to "Tulolaji" picks from the income register's income types, in one
// bound to "Ammattikoodi" from the classification of occupations, and both
// fields and their labels say so when the pointer rests on them. The
// employer's and the employees' identifiers and accounts are checked where
// they are typed, since every payment file and filing carries them.

#include "payroll/window/code_pickers.h"
#include "core/hetu_ytunnus.h"
#include "payroll/window/frm_ammattiluokitus.h"
#include "payroll/window/frm_tulolajit.h"
#include "payroll/contributions.h"
#include "platform/datacontrol/data_control.h"
#include "platform/ui/prompt.h"
#include "register/fields/column_behaviours.h"
#include "register/register_window.h"

#include <QDate>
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

// The payer is a company (business ID) or a private employer (personal
// identity code).
bool badPayerId(const QString& text) {
    const QString id = text.trimmed();
    if (id.isEmpty() || (id.size() == 11 && core::HetuOk(id))) return false;
    return !core::YtunnusOk(id);
}

// The pay slip window shows the pays from this year on and refuses to open
// on a year before 2000 or more than two years ahead.
bool badPayrollYear(const QString& text) {
    const QString typed = text.trimmed();
    if (typed.isEmpty()) return false;
    bool number = false;
    const int year = typed.toInt(&number);
    const int last = QDate::currentDate().year() + 2;
    if (number && year >= 2000 && year <= last) return false;
    platform::ui::MsgBox(u"Palkanmaksuvuosi "_s + typed +
                             u" on virheellinen. Merkitse vuosi väliltä 2000 - "_s +
                             QString::number(last) + u"."_s,
                         platform::ui::style::Information, u"Tarkistus"_s);
    return true;
}

void refuse(const QString& column, const QString& definition, bool (*check)(const QString&)) {
    reg::ColumnBehaviour b;
    b.definition = definition;
    b.refuses = check;
    reg::registerColumnBehaviour(column, b);
}

}  // namespace

void registerPayrollColumnBehaviours() {
    reg::ColumnBehaviour income;
    income.controlEnter = pickIncomeType;
    income.hint = u"Paina Control-Enter = Hae Tulorekisterin tulolaji"_s;
    reg::registerColumnBehaviour(u"Tulolaji"_s, income);
    reg::ColumnBehaviour occupation;
    occupation.controlEnter = pickOccupation;
    occupation.hint = u"Paina Control-Enter = Ammattikoodin haku"_s;
    reg::registerColumnBehaviour(u"Ammattikoodi"_s, occupation);

    refuse(u"LYTunnus"_s, u"PYHTIO.FLD"_s, badPayerId);
    refuse(u"YTunnus"_s, u"PYHTIO.FLD"_s, badPayerId);
    refuse(u"Vuosi"_s, u"PYHTIO.FLD"_s, badPayrollYear);
    // A new employee of a TyEL employer starts with the TyEL pension system,
    // which the pay then takes from the employee; a pay without one takes
    // no pension or unemployment contribution.
    reg::ColumnBehaviour pension;
    pension.definition = u"PALKANSAAJAT.FLD"_s;
    pension.newRecordValue = [](platform::db::Database& db) -> std::optional<platform::Value> {
        if (std::optional<QString> system = newEmployeePensionSystem(db)) return platform::Value(*system);
        return std::nullopt;
    };
    reg::registerColumnBehaviour(u"Elmperinta"_s, pension);
    // A typed employee is numbered as an imported one: the lists sorted by
    // the number would otherwise put him before everyone else.
    reg::ColumnBehaviour number;
    number.definition = u"PALKANSAAJAT.FLD"_s;
    number.newRecordValue = [](platform::db::Database& db) -> std::optional<platform::Value> {
        return platform::Value(nextEmployeeNumber(db));
    };
    reg::registerColumnBehaviour(u"HenkiloNro"_s, number);
}

}  // namespace kx::payroll
